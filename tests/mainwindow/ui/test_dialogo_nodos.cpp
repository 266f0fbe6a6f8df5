// The node dialog as a user meets it on the example network: "Buscar" with
// "&Mostrar datos" on a hydrant opens it, the allocation and the bar are
// changed and accepted, "Modular consumos..." scales every demand, and the
// values survive "Guardar como..." and opening the copy again; every node of
// both shipped examples takes its dialog's "Aceptar" unchanged.
#include "Arranque.h"
#include "Comun.h"
#include "DialogoEmisor.h"
#include "DialogosNodos.h"
#include "FormulariosMapa.h"
#include "MapaPrueba.h"
#include "Module3.h"
#include "Texto.h"
#include "UiGuion.h"
#include "noveda.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

TEST(DialogoNodosEnPrograma, BuscarEditarModularGuardarYReabrir) {
    App();
    const auto carpeta = CarpetaConEjemplo("w_dialogo_nodos");
    const auto fichero = carpeta / "ejemplo.red";
    UiGuion ui;
    arranque::Programa p;
    p.mostrar = true;
    ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(fichero.string())}), -1) << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    const auto copia = carpeta / "copia.red";
    v.comandos.enlaces.DialogoGuardar = [&](const DialogoFichero&) { return copia.string(); };
    v.comandos.enlaces.DialogoAbrir = [&](const DialogoFichero&) { return copia.string(); };

    const int h = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h, 0);
    ASSERT_EQ(red().TipoNodoActual, CodigoTipoNodo::Hidrante);
    ASSERT_GT(red().Hidrantes[h].Demanda, 0.0f);

    // "Buscar", node, "&Mostrar datos": the dialog opens modally on the hydrant.
    v.Accion("Buscar")->trigger();
    auto* b = v.findChild<mapa::DialogoBusqueda*>();
    ASSERT_NE(b, nullptr);
    b->cualo->setText("h3");
    b->nodo->setChecked(true);
    b->mostrar->setChecked(true);
    bool visto = false;
    QTimer::singleShot(0, [&] {
        dialogos::DialogoNodos* d = dialogos::FormNodos();
        ASSERT_NE(d, nullptr);
        visto = d->isVisible();
        EXPECT_EQ(d->windowTitle(), "Nodo Hidrante Regulador");
        EXPECT_EQ(d->id->text(), "H3");
        // The closed kind box shows every kind's whole name at the default
        // font, and leaves the Id's label and box clear.
        for (int k = 0; k < d->tn->count(); ++k) {
            QStyleOptionComboBox o;
            o.initFrom(d->tn);
            o.editable = false;
            o.frame = true;
            o.currentText = d->tn->itemText(k);
            const QRect campo =
                d->tn->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, d->tn);
            // The label is drawn one pixel in from each side of the field.
            EXPECT_LE(d->tn->fontMetrics().horizontalAdvance(o.currentText), campo.width() - 2)
                << o.currentText.toStdString();
        }
        for (QLabel* l : d->findChildren<QLabel*>()) {
            if (l->buddy() == d->id) {
                EXPECT_FALSE(l->geometry().intersects(d->tn->geometry()));
            }
        }
        EXPECT_FALSE(d->id->geometry().intersects(d->tn->geometry()));
        EXPECT_LE(d->id->geometry().right(), d->width());
        Escribe(d->cons[0], "0,02");
        d->ci->setValue(80);
        EXPECT_EQ(d->cons[1]->text(), "0,016");
        d->Command1->click();
        if (d->isVisible()) d->Command2->click(); // a refusal would keep it open: do not hang
    });
    b->Buscar();
    b->hide();
    EXPECT_TRUE(visto);
    EXPECT_FLOAT_EQ(red().Hidrantes[h].Dotación, 0.02f);
    EXPECT_FLOAT_EQ(red().Hidrantes[h].Demanda, 0.016f);
    EXPECT_TRUE(estado().RedModificada);

    // "Modular consumos..." by 1,5.
    v.Accion("Modular")->trigger();
    dialogos::DialogoModular* m = dialogos::FormModular();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    Escribe(m->fa, "1,5");
    m->findChild<QPushButton*>("vale")->click();
    EXPECT_FALSE(m->isVisible());
    EXPECT_FLOAT_EQ(red().Hidrantes[h].Dotación, 0.03f);
    EXPECT_FLOAT_EQ(red().Hidrantes[h].Demanda, 0.024f);

    // Save as, close, open the copy: the values are kept.
    ASSERT_TRUE(v.comandos.GuardaComo());
    ui.respuestas = {Respuesta::No};
    ASSERT_TRUE(v.comandos.CierraRed());
    ASSERT_TRUE(v.comandos.AbreRed());
    const int h2 = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h2, 0);
    EXPECT_FLOAT_EQ(red().Hidrantes[h2].Dotación, 0.03f);
    EXPECT_FLOAT_EQ(red().Hidrantes[h2].Demanda, 0.024f);
    EXPECT_FLOAT_EQ(red().Hidrantes[h2].DemandaAnterior, 0.024f);
    p.ventana.reset();
}

class EjemplosEnPrograma : public MapaEnPrograma {
  protected:
    EjemplosEnPrograma() : MapaEnPrograma("w_ejemplos_") {}
};

// Each shipped example opened as the user opens it, and every node of it
// double-clicked on the map: its dialog (the emitter's for an emitter) takes
// "Aceptar" without a change, says nothing and closes. A closed hydrant of
// the first example is the one exception its dialog makes: it is opened with
// "Abrir/Cerrar Hidrantes", and its dialog says so.
TEST_F(EjemplosEnPrograma, EveryNodeDialogOfBothExamplesAcceptsItsValuesUnchanged) {
    namespace T = CodigoTipoNodo;
    const fs::path dimensionable = carpeta / "dimensionable.red";
    fs::copy_file(OMBREX_DIMENSIONABLE_RED, dimensionable);
    for (bool segundo : {false, true}) {
        SCOPED_TRACE(segundo ? "dimensionable.red" : "ejemplo.red");
        if (!segundo) {
            ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
        } else {
            // "Cerr&ar red" without saving the accepted dialogs, then "&Abrir...".
            ui.respuestas = {Respuesta::No};
            ASSERT_TRUE(p.ventana->comandos.CierraRed());
            p.ventana->comandos.enlaces.DialogoAbrir = [&](const DialogoFichero&) {
                return dimensionable.string();
            };
            ASSERT_TRUE(p.ventana->comandos.AbreRed()) << ui.Ultimo();
            QCoreApplication::processEvents();
            p.ventana->Mapa()->DibujaMapa();
        }
        int cerrados = 0;
        for (int tipo = T::NodoUnion; tipo <= T::Emisor; ++tipo) {
            for (int i = 1; i <= Module3::NumNodosDeTipo(tipo); ++i) {
                const std::string id = texto::Recorta(noveda::IdNodo(tipo, i));
                SCOPED_TRACE("tipo " + std::to_string(tipo) + " " + id);
                const bool cerrado = tipo == T::Hidrante && red().Hidrantes[i].Demanda == 0.0f;
                cerrados += cerrado;
                QWidget* abierto = nullptr;
                std::string idMostrado;
                bool sigue = true;
                ui.dichos.clear();
                QTimer::singleShot(0, [&] {
                    abierto = QApplication::activeModalWidget();
                    if (!abierto) return;
                    if (auto* d = qobject_cast<dialogos::DialogoNodos*>(abierto))
                        idMostrado = d->id->text().toStdString();
                    for (QPushButton* b : abierto->findChildren<QPushButton*>())
                        if (b->isVisible() && b->text().remove('&') == "Aceptar") {
                            b->click();
                            break;
                        }
                    sigue = abierto->isVisible();
                    if (sigue) abierto->close(); // a refusal keeps it open: do not hang
                });
                // The first click, then the double click, on the node's symbol:
                // the kinds drawn above their point are hit there.
                const bool centrado = tipo == T::NodoUnion || tipo == T::NodoConsumoConocido || tipo == T::Hidrante;
                const QPointF q = Px(noveda::XNodo(tipo, i), noveda::YNodo(tipo, i)) - QPointF(0, centrado ? 0 : 6);
                ClicPx(q);
                QWidget* l = p.ventana->Mapa()->Lienzo();
                QMouseEvent e(QEvent::MouseButtonDblClick, q, l->mapToGlobal(q), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
                QCoreApplication::sendEvent(l, &e);
                ASSERT_NE(abierto, nullptr) << "no dialog";
                if (tipo == T::Emisor) {
                    EXPECT_EQ(abierto, dialogos::FormEmisor()) << abierto->windowTitle().toStdString();
                } else {
                    EXPECT_EQ(idMostrado, id) << abierto->windowTitle().toStdString();
                }
                if (cerrado) {
                    EXPECT_TRUE(sigue);
                    EXPECT_EQ(ui.Ultimo().rfind("Demanda no válida. Los nodos de consumo se cierran con", 0), 0u)
                        << ui.Ultimo();
                } else {
                    EXPECT_FALSE(sigue) << abierto->windowTitle().toStdString() << ": " << ui.Ultimo();
                    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
                }
            }
        }
        EXPECT_EQ(cerrados, segundo ? 0 : 6);
    }
}

} // namespace

