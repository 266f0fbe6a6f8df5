// What the main window shows of a network once it is opened or imported, what
// the results listing reads of the element dialogs, and when the result
// windows stay above the others.
#include "EligeEnDialogo.h"
#include "FormulariosMapa.h"
#include "KORBA.h"
#include "ProgramaPrueba.h"
#include "TablasResultados.h"
#include "VentanaElesk.h"
#include "VentanaLeyenda.h"
#include "VentanaMapa.h"
#include "VentanaResultados.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <fstream>

using namespace ombrex;
using namespace ombrex::prueba;

// Each case starts with the switches set to the opposite of what it expects, so a check passes
// only if opening or importing really moved them. The three cases run in one program, each on a
// network opened after the previous one was closed.
TEST(VistaRed, OpenAndImportsNameUnderTheCursorAndHideElementValues) {
    ProgramaPrueba prog("w_vista_red");
    ASSERT_TRUE(prog.iniciado);
    VentanaPrincipal& v = prog.Ventana();
    auto& l = v.comandos.enlaces;
    std::string ruta;
    // The lambda holds ruta by reference, so giving ruta a new value before each trigger is enough
    // to change the file that the dialog link answers with.
    l.DialogoAbrir = [&](const DialogoFichero&) { return ruta; };
    // Answering true accepts the import and leaves the options as the caller passed them.
    l.DialogoDigitalizacion = [](LineasVista, NETS::OpcionesDigitalizacion&) { return true; };
    l.EscalaRedNueva = [] {};
    l.EscalaDigitalizacion = [] {};
    const auto anterior = prog.carpeta / "anterior.red";
    std::filesystem::copy_file(std::string(OMBREX_TEST_DATA_DIR) + "/model/red_anterior.txt", anterior);
    struct Caso {
        const char* accion;
        std::string ruta;
        bool valoresNodos;
    } casos[] = {
        {"openred", (prog.carpeta / "ejemplo.red").string(), false},
        {"openred", anterior.string(), true}, // the previous generation's text network
        // The import ends with the node values off, whatever the reader set.
        {"M1OpenInput", std::string(OMBREX_TEST_DATA_DIR) + "/model/digitalizacion.dig", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta);
        // The No is there for a question asked while closing. It is cleared afterwards so that an
        // unused answer cannot serve a question raised by the opening.
        prog.ui.respuestas = {Respuesta::No};
        ASSERT_TRUE(v.comandos.CierraRed());
        prog.ui.respuestas.clear();
        for (const char* n : {"vvelementos", "tb:vve"})
            v.Accion(n)->setChecked(true);
        for (const char* n : {"SenalarNumeros", "flechas"})
            v.Accion(n)->setChecked(false);
        // For example, the text network expects true, so the switch starts at false and the
        // opening has to turn it on.
        v.Accion("vvnodos")->setChecked(!c.valoresNodos);
        ruta = c.ruta;
        v.Accion(c.accion)->trigger();
        ASSERT_TRUE(estado().EstaRedAbierta) << prog.ui.Ultimo();
        EXPECT_TRUE(v.Accion("SenalarNumeros")->isChecked());
        EXPECT_FALSE(v.Accion("vvelementos")->isChecked());
        EXPECT_FALSE(v.Accion("tb:vve")->isChecked());
        EXPECT_TRUE(v.Accion("flechas")->isChecked());
        EXPECT_EQ(v.Accion("vvnodos")->isChecked(), c.valoresNodos);
        // The menu action, the toolbar action and the map's own setting must agree, so the same
        // expected value is checked in all three.
        EXPECT_EQ(v.Accion("tb:vvn")->isChecked(), c.valoresNodos);
        EXPECT_EQ(v.Mapa()->ajustes.VerValoresNodos != 0, c.valoresNodos);
    }
}

namespace {

// Returns the first button below w whose whole text matches, or null after recording a failure.
// The failure does not stop the test, so callers must check the pointer before clicking.
QPushButton* Boton(QWidget* w, const char* texto) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(texto)) return b;
    ADD_FAILURE() << "no button " << texto;
    return nullptr;
}

} // namespace

// Digitised points far beyond 1000 m: the scale dialog after the import
// proposes the extent the points were read into, and accepted as proposed
// every point lies on the map.
TEST(VistaRed, DigitisedPointsLieOnTheMapWhoseExtentTheScaleDialogProposes) {
    // Unlike the first test, this one leaves the dialog links alone and drives the dialogs
    // themselves: file choice, import options, then scale.
    ProgramaPrueba prog("w_digitaliza_escala");
    ASSERT_TRUE(prog.iniciado);
    VentanaPrincipal& v = prog.Ventana();
    const auto puntos = prog.carpeta / "puntos.dig";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import reads it. The largest coordinates are 5000 and 3000, and the
    // untranslated proposals are 1.15 times those: 5750 and 3450.
    std::ofstream(puntos) << "N1,100,200,10\nN2,5000,1500,12\nN3,2500,3000,11\nN4,4000,50,9\n";
    struct Caso {
        bool traslacion, arribaIzquierda;
        const char *x, *y; // the boxes' proposal
    } casos[] = {
        {false, false, "5750", "3450"},
        // Moved to the origin: 5750 - 100 + 100 / 20 and 3450 - 50 + 50 / 20.
        {true, false, "5655", "3402,5"},
        {false, true, "5750", "3450"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        prog.ui.respuestas = {Respuesta::No};
        ASSERT_TRUE(v.comandos.CierraRed());
        prog.ui.respuestas.clear();
        // The handlers have to be in place before the import is triggered, because the checks
        // after the trigger read what they stored.
        Cuando("QFileDialog", [&puntos](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            EligeEnDialogo(d, QString::fromStdString(puntos.string()));
            // accept() is protected in QFileDialog but public in QDialog, so the call goes through
            // the base. Being virtual, it still runs the file dialog's version.
            static_cast<QDialog*>(d)->accept();
        });
        Cuando(
            "QDialog",
            [&c](QWidget* w) {
                for (QCheckBox* b : w->findChildren<QCheckBox*>())
                    if (b->text() == QString::fromUtf8("Traslación al origen")) b->setChecked(c.traslacion);
                // The ampersand marks the keyboard shortcut and is part of what text() returns, so
                // the comparison needs it.
                for (QRadioButton* b : w->findChildren<QRadioButton*>())
                    if (b->text() == "Esquina &superior izquierda") b->setChecked(c.arribaIzquierda);
                if (QPushButton* b = Boton(w, "Aceptar")) b->click();
            },
            [](QWidget* w) { return w->windowTitle() == QString::fromUtf8("Digitalización"); });
        QString x, y;
        // These start at the opposite of the expected values, so the checks also fail if the scale
        // dialog never appears.
        bool cancelar = true, desplazar = false;
        int barra = 0;
        Cuando("escala", [&](QWidget* w) {
            auto* d = static_cast<mapa::DialogoEscala*>(w);
            // Everything is read before the click on Aceptar, while the dialog still shows its
            // proposal.
            x = d->Text1->text();
            y = d->Text2->text();
            cancelar = d->can->isEnabled();
            desplazar = d->despla->isEnabled();
            barra = d->sca->value();
            if (QPushButton* b = Boton(w, "Aceptar")) b->click();
        });
        v.Accion("M1OpenInput")->trigger();
        ASSERT_TRUE(estado().EstaRedAbierta) << prog.ui.Ultimo();
        EXPECT_EQ(x.toStdString(), c.x);
        EXPECT_EQ(y.toStdString(), c.y);
        EXPECT_FALSE(cancelar);
        EXPECT_TRUE(desplazar);
        EXPECT_EQ(barra, 100);

        const auto& vista = v.Mapa()->vista;
        EXPECT_FLOAT_EQ(vista.XVis, vista.MapXMax); // the whole map in the window
        EXPECT_FLOAT_EQ(vista.YVis, vista.MapYMax);
        const Red& r = red();
        ASSERT_EQ(r.NumNodosUnion, 4);
        // Nodes are numbered from 1, so the last index is NumNodosUnion itself.
        for (int i = 1; i <= r.NumNodosUnion; ++i) {
            const auto& n = r.NodosUnion[i];
            SCOPED_TRACE(n.Id.Recortado());
            EXPECT_GE(n.X, 0.0f);
            EXPECT_LE(n.X, vista.MapXMax);
            EXPECT_GE(n.Y, 0.0f);
            EXPECT_LE(n.Y, vista.MapYMax);
        }
    }

    // "Escala..." later on offers its "Cancelar" again.
    bool cancelar = false;
    Cuando("escala", [&cancelar](QWidget* w) {
        auto* d = static_cast<mapa::DialogoEscala*>(w);
        cancelar = d->can->isEnabled();
        d->can->click();
    });
    // The same dialog opened from the menu must have its cancel button enabled, whereas during the
    // import it was disabled.
    v.Accion("Escala")->trigger();
    EXPECT_TRUE(cancelar);
    prog.ui.respuestas = {Respuesta::No};
    EXPECT_TRUE(v.comandos.CierraRed());
}

TEST(VistaRed, ResultsListingFollowsTheKsChoiceOfTheElementWithoutCharacteristic) {
    ProgramaPrueba prog("w_ks_elesk");
    ASSERT_TRUE(prog.iniciado);
    // The listing asks through this callable, so the test first makes sure that one is installed.
    const auto& ks = Resuls::EntornoTablas().OpcionKsElesk;
    ASSERT_TRUE(ks);
    // A reference into the dialog's own form: writing opcion changes what ks() reads. The old
    // value is put back at the end for the same reason.
    int& opcion = dialogos::VentanaElesk().f.Opcion;
    const int antes = opcion;
    for (int o = 0; o <= 4; ++o) {
        opcion = o;
        // Of the values 0 to 4 only 1 may give true.
        EXPECT_EQ(ks(), o == 1) << o;
    }
    opcion = antes;
}

TEST(VistaRed, ResultWindowsStayOnTopOnlyWhenNoEditingWindowIsShownAtTheirFirstShowing) {
    ProgramaPrueba prog("w_encima_edicion");
    ASSERT_TRUE(prog.iniciado);
    VentanaPrincipal& v = prog.Ventana();
    EXPECT_TRUE(KORBA::NingunaVentanaEdicionAbierta());
    // The main window is the parent, so Qt deletes this dialog along with it.
    auto* edicion = new QDialog(&v);
    edicion->setObjectName("propele"); // the pipe dialog
    edicion->show();
    EXPECT_FALSE(KORBA::NingunaVentanaEdicionAbierta());
    v.Accion("calcula")->trigger();
    // The results table is opened only once the calculation has put the program in results mode.
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    auto* r = v.findChild<Resuls::VentanaResultados*>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->isVisible());
    // The table was first shown while the pipe dialog was visible, so it must not have the flag.
    EXPECT_FALSE(r->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    edicion->hide();
    // The dialog is hidden but still exists, so what counts is being visible.
    EXPECT_TRUE(KORBA::NingunaVentanaEdicionAbierta());
    v.Accion("CodigoColores")->trigger();
    // The legend gets its first showing with no editing window visible, the opposite of the
    // table's situation.
    auto* d = v.findChild<Resuls::DialogoLeyenda*>();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Only the first showing decides.
    r->hide();
    r->show();
    // No editing window is visible by now, so a decision taken again at this second showing would
    // have set the flag.
    EXPECT_FALSE(r->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
