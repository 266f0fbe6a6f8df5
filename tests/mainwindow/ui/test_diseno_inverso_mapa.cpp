// Inverse design drawn as a user draws it: a double-condition node, a pipe
// to it from the example's reservoir, from one of its consumption nodes or
// from the reservoir of a new network, the pipe put in a diameter group
// through its dialog, and "Calcular". The diameter found must carry the node's demand
// with the head the node asks: its listed loss agrees with Colebrook-White
// for that diameter, flow and length, also in a network without pumps or
// valves, where nothing else holds the iteration for its first passes.
#include "Comun.h"
#include "DialogosElementos.h"
#include "DialogosNodos.h"
#include "DisInversForm.h"
#include "MapaPrueba.h"
#include "Red.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

struct DisenoInversoMapa : MapaEnPrograma {
    DisenoInversoMapa() : MapaEnPrograma("w_disinv_") {}
};

// Head loss (m) of a full pipe by Colebrook-White, water at 20 degrees.
double Colebrook(double D, double Q, double L, double eps) {
    const double nu = 0.001002 / 998.2, v = Q / (3.14159265358979 * D * D / 4), Re = v * D / nu;
    double f = 0.02;
    for (int i = 0; i < 100; ++i) {
        const double s = -2 * std::log10(eps / (3.7 * D) + 2.51 / (Re * std::sqrt(f)));
        f = 1 / (s * s);
    }
    return f * L / D * v * v / (2 * 9.81);
}

struct Caso {
    const char* nombre;
    int tipoOrigen; // 1 the example's reservoir, 3 its node ABREV, 0 a new network's own reservoir
    float cota, presion;
};

TEST_F(DisenoInversoMapa, AGroupDiameterCarriesTheDemandWithTheHeadAsked) {
    const Caso casos[] = {
        {"consumo", 3, -50.0f, 20.0f},
        {"embalse", 1, 60.0f, 20.0f},
        {"red nueva", 0, 60.0f, 20.0f},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        SetUp();
        ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
        VentanaPrincipal& v = *p.ventana;
        Red& r = red();
        float xo = 0, yo = 0;
        // Reservoirs, ponds and double-condition nodes are drawn above their
        // point: a click just above it takes them, as it takes a centred node.
        auto encima = [&v] { return std::fabs(v.Mapa()->vista.EscalaMapa().Alto) * 0.004f; };
        auto aceptaNodo = [] {
            Cuando("Nodos", [](QWidget*) {
                dialogos::DialogoNodos* d = dialogos::FormNodos();
                d->Command1->click();
                if (d->isVisible()) d->Command2->click();
            });
        };
        if (k.tipoOrigen == 0) {
            // A network of its own: a reservoir alone, without pumps or valves.
            ui.respuestas = {Respuesta::No};
            Accion("cierrared");
            ASSERT_FALSE(estado().EstaRedAbierta);
            Cuando("escala", [](QWidget* w) { w->close(); });
            Accion("tb:nuevo");
            ASSERT_TRUE(estado().EstaRedAbierta);
            const mapa::Escala n = v.Mapa()->vista.EscalaMapa();
            xo = n.Izquierda + n.Ancho * 0.3f, yo = n.Arriba + n.Alto * 0.5f;
            aceptaNodo();
            Accion("tb:embalse");
            Clic(xo, yo);
            ASSERT_EQ(r.NumEmbalses, 1) << ui.Ultimo();
            r.Embalses[1].Lámina = 100.0f;
            xo = r.Embalses[1].X, yo = r.Embalses[1].Y;
        }
        if (k.tipoOrigen == 1) xo = r.Embalses[1].X, yo = r.Embalses[1].Y;
        if (k.tipoOrigen == 3)
            for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
                if (r.NodosConsumoConocido[i].Id.Recortado() == "ABREV")
                    xo = r.NodosConsumoConocido[i].X, yo = r.NodosConsumoConocido[i].Y;
        const mapa::Escala s = v.Mapa()->vista.EscalaMapa();
        // A spot clear of the example, beside the source.
        const float xd = xo + s.Ancho * 0.04f, yd = yo + s.Alto * 0.06f;

        // The double-condition node, its dialog accepted as it opens.
        const int dcs = r.NumNodosDobleCondicion;
        aceptaNodo();
        Accion("tb:ndc");
        Clic(xd, yd);
        ASSERT_EQ(r.NumNodosDobleCondicion, dcs + 1) << ui.Ultimo();
        RegNodoDobleCondicion& dc = r.NodosDobleCondicion[dcs + 1];
        dc.Cota = k.cota;
        dc.AlturaPresión = k.presion;
        dc.Dotación = 0.005f;
        dc.Demanda = 0.0045f;

        // The pipe from the source straight to it.
        const int tubos = r.NumConducciones;
        Accion("tb:etubo");
        Clic(xo, yo + encima());
        QTimer::singleShot(0, [] {
            QDialog* d = dialogos::FormConduccion();
            ASSERT_NE(d, nullptr);
            if (d->isVisible()) d->findChild<QPushButton*>("propeleok")->click();
            if (d->isVisible()) d->reject();
        });
        Clic(dc.X, dc.Y + encima());
        ASSERT_EQ(r.NumConducciones, tubos + 1)
            << ui.Ultimo() << " " << xo << "," << yo << " " << dc.X << "," << dc.Y << " v" << estado().NumVerticesNuevos
            << " " << s.Izquierda << " " << s.Arriba << " " << s.Ancho << " " << s.Alto;
        const int t = tubos + 1;
        const std::string id = r.Conducciones[t].Id.Recortado();

        // Into diameter group 1 through the groups' dialog.
        Cuando("DisInvers", [&id](QWidget* w) {
            auto* f = static_cast<DisInversForm*>(w);
            QListWidgetItem* item = nullptr;
            for (int i = 0; i < f->Conduc->count(); ++i)
                if (f->Conduc->item(i)->text().trimmed().toStdString() == id) item = f->Conduc->item(i);
            ASSERT_NE(item, nullptr) << id;
            item->setSelected(true);
            QFocusEvent foco(QEvent::FocusIn);
            QCoreApplication::sendEvent(f->Conduc, &foco);
            f->CDiam->click();
            f->Fale->click();
        });
        v.Accion("GruposDisInv")->trigger();
        ASSERT_EQ(r.Conducciones[t].GrupoDiseñoInverso, 1);

        Accion("calcula");
        ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
        const RegConduccion& c = r.Conducciones[t];
        const double D = c.DiametroInterior, Q = std::fabs(c.CaudalCalc), L = c.Longitud;
        const double cw = Colebrook(D, Q, L, c.Rugosidad);
        EXPECT_NEAR(Q, 0.0045, 0.0045 * 0.001);
        EXPECT_GT(D, 0.01);
        // The head tolerance stops a group diameter a little short: about 1,5 %
        // of loss for a few centimetres.
        EXPECT_NEAR(std::fabs(c.PérdidaCarga), cw, cw * 0.02) << "D " << D << " L " << L;
        TearDown();
    }
}

} // namespace
