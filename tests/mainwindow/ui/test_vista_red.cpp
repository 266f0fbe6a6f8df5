// What the main window shows of a network once it is opened or imported, what
// the results listing reads of the element dialogs, and when the result
// windows stay above the others.
#include "KORBA.h"
#include "ProgramaPrueba.h"
#include "TablasResultados.h"
#include "VentanaElesk.h"
#include "VentanaLeyenda.h"
#include "VentanaResultados.h"

#include <QAction>
#include <QDialog>

using namespace ombrex;
using namespace ombrex::prueba;

TEST(VistaRed, OpenAndImportsNameUnderTheCursorAndHideElementValues) {
    ProgramaPrueba prog("w_vista_red");
    ASSERT_TRUE(prog.iniciado);
    VentanaPrincipal& v = prog.Ventana();
    auto& l = v.comandos.enlaces;
    std::string ruta;
    l.DialogoAbrir = [&](const DialogoFichero&) { return ruta; };
    l.DialogoDigitalizacion = [](const std::string&, NETS::OpcionesDigitalizacion&) { return true; };
    l.EscalaRedNueva = [] {};
    const auto anterior = prog.carpeta / "anterior.red";
    std::filesystem::copy_file(std::string(OMBREX_TEST_DATA_DIR) + "/model/red_anterior.txt", anterior);
    struct Caso {
        const char* accion;
        std::string ruta;
        bool valoresNodos;
    } casos[] = {
        {"openred", (prog.carpeta / "ejemplo.red").string(), false},
        {"openred", anterior.string(), true}, // the previous generation's text network
        {"M1OpenInput", std::string(OMBREX_TEST_DATA_DIR) + "/model/digitalizacion.dig", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta);
        prog.ui.respuestas = {Respuesta::No};
        ASSERT_TRUE(v.comandos.CierraRed());
        prog.ui.respuestas.clear();
        for (const char* n : {"vvelementos", "tb:vve"})
            v.Accion(n)->setChecked(true);
        for (const char* n : {"SenalarNumeros", "flechas"})
            v.Accion(n)->setChecked(false);
        v.Accion("vvnodos")->setChecked(!c.valoresNodos);
        ruta = c.ruta;
        v.Accion(c.accion)->trigger();
        ASSERT_TRUE(estado().EstaRedAbierta) << prog.ui.Ultimo();
        EXPECT_TRUE(v.Accion("SenalarNumeros")->isChecked());
        EXPECT_FALSE(v.Accion("vvelementos")->isChecked());
        EXPECT_FALSE(v.Accion("tb:vve")->isChecked());
        EXPECT_TRUE(v.Accion("flechas")->isChecked());
        EXPECT_EQ(v.Accion("vvnodos")->isChecked(), c.valoresNodos);
        EXPECT_EQ(v.Accion("tb:vvn")->isChecked(), c.valoresNodos);
    }
}

TEST(VistaRed, ResultsListingFollowsTheKsChoiceOfTheElementWithoutCharacteristic) {
    ProgramaPrueba prog("w_ks_elesk");
    ASSERT_TRUE(prog.iniciado);
    const auto& ks = Resuls::EntornoTablas().OpcionKsElesk;
    ASSERT_TRUE(ks);
    int& opcion = dialogos::VentanaElesk().f.Opcion;
    const int antes = opcion;
    for (int o = 0; o <= 4; ++o) {
        opcion = o;
        EXPECT_EQ(ks(), o == 1) << o;
    }
    opcion = antes;
}

TEST(VistaRed, ResultWindowsStayOnTopOnlyWhenNoEditingWindowIsShownAtTheirFirstShowing) {
    ProgramaPrueba prog("w_encima");
    ASSERT_TRUE(prog.iniciado);
    VentanaPrincipal& v = prog.Ventana();
    EXPECT_TRUE(KORBA::NingunaVentanaEdicionAbierta());
    auto* edicion = new QDialog(&v);
    edicion->setObjectName("propele"); // the pipe dialog
    edicion->show();
    EXPECT_FALSE(KORBA::NingunaVentanaEdicionAbierta());
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    auto* r = v.findChild<Resuls::VentanaResultados*>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->isVisible());
    EXPECT_FALSE(r->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    edicion->hide();
    EXPECT_TRUE(KORBA::NingunaVentanaEdicionAbierta());
    v.Accion("CodigoColores")->trigger();
    auto* d = v.findChild<Resuls::DialogoLeyenda*>();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Only the first showing decides.
    r->hide();
    r->show();
    EXPECT_FALSE(r->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
