// The node dialog as a user meets it on the example network: "Buscar" with
// "&Mostrar datos" on a hydrant opens it, the allocation and the bar are
// changed and accepted, "Modular consumos..." scales every demand, and the
// values survive "Guardar como..." and opening the copy again.
#include "Arranque.h"
#include "Comun.h"
#include "DialogosNodos.h"
#include "FormulariosMapa.h"
#include "UiGuion.h"
#include "noveda.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace ombrex;
using namespace ombrex::prueba;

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

} // namespace
