// A drip lateral drawn on the offscreen map of the example as a user draws
// it: the lateral tool, a hydrant, two points, another hydrant; each stretch
// and the new lateral's dialog accepted as their controllers show them; a
// double click opens it again; save as and reopen give the same network.
#include "MapaPrueba.h"
#include "NETS.h"
#include "VentanaGoteo.h"
#include "ficheros_red.h"

#include <QAction>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

struct GoteoMapa : MapaEnPrograma {
    GoteoMapa() : MapaEnPrograma("w_goteo_") {}
    void TearDown() override {
        MapaEnPrograma::TearDown();
        dialogos::VentanaGoteo().Muestra = nullptr;
        dialogos::VentanaSubnodos().Muestra = nullptr;
    }
};

TEST_F(GoteoMapa, DrawnThroughTheMapReopenedAndSavedEqual) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    Red& r = red();
    int a = 0, b = 0;
    for (int i = 1; i <= r.NumHidrantes && !b; ++i)
        for (int j = i + 1; j <= r.NumHidrantes && !b; ++j)
            if (NETS::CuentaElementosEntreNodos(5, i, 5, j, r) == 0) a = i, b = j;
    ASSERT_GT(b, 0);
    const int antes = r.NumConsumosEnRuta;
    auto& s = dialogos::VentanaSubnodos();
    auto& g = dialogos::VentanaGoteo();
    int tramos = 0;
    s.Muestra = [&] {
        ++tramos;
        if (s.f.Text1.habilitada) s.CambiaTexto(s.f.Text1, "90");
        s.Aceptar();
    };
    g.Muestra = [&] {
        g.CambiaTexto(g.f.Text2, "por el mapa");
        g.Aceptar();
    };
    const float xa = r.Hidrantes[a].X, ya = r.Hidrantes[a].Y, xb = r.Hidrantes[b].X, yb = r.Hidrantes[b].Y;
    v.Accion("tb:egoteo")->trigger();
    Clic(xa, ya);
    // Clear of the pipes: off the line between the two hydrants.
    const float d = v.Mapa()->vista.EscalaMapa().Ancho * 0.03f;
    Clic(xa + (xb - xa) / 3 + d, ya + (yb - ya) / 3 + d);
    Clic(xa + 2 * (xb - xa) / 3 + d, ya + 2 * (yb - ya) / 3 + d);
    Clic(xb, yb);
    EXPECT_EQ(tramos, 3);
    ASSERT_EQ(r.NumConsumosEnRuta, antes + 1) << ui.Ultimo();
    const RegConsumoEnRuta dibujado = r.ConsumosEnRuta[antes + 1];
    EXPECT_EQ(dibujado.NumSubnodos, 2);
    EXPECT_EQ(dibujado.IndNodoInicial, a);
    EXPECT_EQ(dibujado.IndNodoFinal, b);
    EXPECT_EQ(dibujado.Subnodos[1].Cota, 90.0f);
    EXPECT_EQ(dibujado.Comentario.Recortado(), "por el mapa");
    EXPECT_EQ(estado().NumSubNodosNuevos, 0);
    EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Deshacer Cambios en Ventana Gotero");

    // A double click on its first stretch opens it in its dialog.
    v.Accion("tb:SeleccionIndividual")->trigger();
    std::string visto;
    g.Muestra = [&] {
        visto = g.f.Text1.texto;
        g.Cancelar();
    };
    const float xm = (xa + dibujado.Subnodos[1].X) / 2, ym = (ya + dibujado.Subnodos[1].Y) / 2;
    Clic(xm, ym);
    v.Mapa()->editor.DobleClic(xm, ym);
    EXPECT_EQ(visto, dibujado.Id.Recortado());

    const std::string bytes = ficheros::BytesRed(red(), ajustes());
    const auto copia = carpeta / "goteo.red";
    v.comandos.enlaces.DialogoGuardar = [&](const DialogoFichero&) { return copia.string(); };
    ASSERT_TRUE(v.comandos.GuardaComo());
    ASSERT_TRUE(v.comandos.CierraRed());
    v.comandos.enlaces.DialogoAbrir = [&](const DialogoFichero&) { return copia.string(); };
    ASSERT_TRUE(v.comandos.AbreRed());
    EXPECT_EQ(ficheros::BytesRed(red(), ajustes()), bytes);
    ASSERT_EQ(r.NumConsumosEnRuta, antes + 1);
    EXPECT_EQ(r.ConsumosEnRuta[antes + 1], dibujado);
}

} // namespace
