// Every kind of node and element a map tool creates, drawn on the example as
// a user draws it and joined to its network, each dialog's controller
// accepting as it shows it (or with what a user types where the opening
// values are refused),
// and calculated with the calculate button: the results are shown, nothing
// is said and every node balances; a double-condition node needs a partner
// that takes its extra condition, and alone it is refused with the solver's
// message.
#include "BalancePrograma.h"
#include "DisInversForm.h"
#include "Kit.h"
#include "MapaPrueba.h"
#include "Module3.h"
#include "VentanaBomba.h"
#include "VentanaConduccion.h"
#include "VentanaElesk.h"
#include "VentanaEmisor.h"
#include "VentanaGoteo.h"
#include "VentanaNodos.h"
#include "VentanaValvulas.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

namespace T = CodigoTipoNodo;

struct Nodo {
    int tipo = -1, indice = 0;
};

struct TiposMapa : MapaEnPrograma {
    TiposMapa() : MapaEnPrograma("w_tipos_") {}
    using MapaEnPrograma::Accion;
    using MapaEnPrograma::Clic;
    void TearDown() override {
        MapaEnPrograma::TearDown();
        dialogos::VentanaNodos().Muestra = nullptr;
        dialogos::VentanaConduccion().Muestra = nullptr;
        dialogos::VentanaBomba().Muestra = nullptr;
        dialogos::VentanaValvulas().Muestra = nullptr;
        dialogos::VentanaElesk().Muestra = nullptr;
        dialogos::VentanaEmisor().Muestra = nullptr;
        dialogos::VentanaGoteo().Muestra = nullptr;
        dialogos::VentanaSubnodos().Muestra = nullptr;
    }

    // The example opened, every dialog a tool opens accepted as it opens
    // (after `antes`, which types what the case needs); a refusal is noted
    // and the dialog cancelled, so nothing hangs.
    bool Abre() {
        if (!AbreEjemplo()) return false;
        rechazos.clear();
        auto acepta = [this](auto& c, const char* nombre, auto aceptar) {
            return [this, &c, nombre, aceptar] {
                if (antes) antes();
                aceptar();
                if (c.f.Visible) {
                    rechazos.push_back(std::string(nombre) + ": " + ui.Ultimo());
                    c.Cancelar();
                }
            };
        };
        auto& n = dialogos::VentanaNodos();
        n.Muestra = acepta(n, "nodo", [&n] { n.Aceptar(); });
        auto& t = dialogos::VentanaConduccion();
        t.Muestra = acepta(t, "conducción", [&t] { t.Aceptar(); });
        auto& b = dialogos::VentanaBomba();
        b.Muestra = acepta(b, "bomba", [&b] { b.Aceptar(); });
        auto& v = dialogos::VentanaValvulas();
        v.Muestra = [f = acepta(v, "válvula", [&v] { v.Aceptar(); })](bool) { f(); };
        auto& k = dialogos::VentanaElesk();
        k.Muestra = acepta(k, "elesk", [&k] { k.Aceptar(); });
        auto& e = dialogos::VentanaEmisor();
        e.Muestra = acepta(e, "emisor", [&e] { e.Aceptar(); });
        auto& s = dialogos::VentanaSubnodos();
        s.Muestra = acepta(s, "tramo", [&s] { s.Aceptar(); });
        auto& g = dialogos::VentanaGoteo();
        g.Muestra = acepta(g, "goteo", [&g] { g.Aceptar(); });
        return true;
    }

    Nodo PorId(const char* id) {
        const int i = noveda::BuscaNodoPorId(id);
        return {red().TipoNodoActual, i};
    }
    // Where a user clicks a node: on its symbol, which for the larger kinds
    // stands above the node's point.
    float X(Nodo n) const { return noveda::XNodo(n.tipo, n.indice); }
    float Y(Nodo n) const {
        const float y = noveda::YNodo(n.tipo, n.indice);
        const bool encima = n.tipo == T::Embalse || n.tipo == T::Balsa || n.tipo == T::NodoPresionRegulada ||
                            n.tipo == T::NodoSinCondicion || n.tipo == T::NodoDobleCondicion ||
                            n.tipo == T::Emisor;
        if (!encima) return y;
        const auto& m = *p.ventana->Mapa();
        return y + std::fabs(m.vista.EscalaMapa().Alto / static_cast<float>(m.AreaMapa().height())) * 10;
    }
    // A step on the map: a few hundredths of its width.
    float Paso() const { return p.ventana->Mapa()->vista.EscalaMapa().Ancho * 0.03f; }

    // A node of the kind the tool places, `dx`, `dy` steps from N3; its index
    // 0 when none was placed.
    Nodo Coloca(const char* herramienta, int tipo, float dx, float dy) {
        const Nodo n3 = PorId("N3");
        const int antes_ = Module3::NumNodosDeTipo(tipo, red());
        if (tipo == T::NodoDobleCondicion)
            // Below the example's reservoir, with a pressure and a dotation
            // a designer asks for.
            antes = [] {
                auto& c = dialogos::VentanaNodos();
                c.CambiaTexto(c.f.Text3[2], "-50");
                c.CambiaTexto(c.f.Text4, "20");
                c.CambiaTexto(c.f.cons[0], "0,005");
            };
        // A consumption node opens with no demand, which its dialog refuses:
        // the user types a dotation and a demand.
        if (tipo == T::NodoConsumoConocido || tipo == T::Hidrante)
            antes = [] {
                auto& c = dialogos::VentanaNodos();
                for (kit::Caja* k : {&c.f.cons[0], &c.f.cons[1]})
                    c.CambiaTexto(*k, "0,01");
            };
        Accion(herramienta);
        Clic(X(n3) + dx * Paso(), Y(n3) + dy * Paso());
        antes = nullptr;
        const int ahora = Module3::NumNodosDeTipo(tipo, red());
        return {tipo, ahora == antes_ + 1 ? ahora : 0};
    }
    // An element drawn straight from `a` to `b` with the tool.
    void Une(const char* herramienta, Nodo a, Nodo b) {
        Accion(herramienta);
        Clic(X(a), Y(a));
        Clic(X(b), Y(b));
    }
    // A node placed and joined to N3 by a pipe.
    Nodo ColocaYUne(const char* herramienta, int tipo, float dx, float dy) {
        const Nodo n = Coloca(herramienta, tipo, dx, dy);
        if (n.indice) Une("tb:etubo", PorId("N3"), n);
        return n;
    }
    // The node's dialog, opened with a double click, gets what `escribe` types.
    void Edita(Nodo n, std::function<void(dialogos::ControlNodos&)> escribe) {
        Accion("tb:SeleccionIndividual");
        antes = [&] { escribe(dialogos::VentanaNodos()); };
        Clic(X(n), Y(n));
        p.ventana->Mapa()->editor.DobleClic(X(n), Y(n));
        antes = nullptr;
    }
    // The last pipe put into a diameter group through "Grupos de diseño
    // inverso", its dialog driven as a user drives it.
    void AGrupoDiametro() {
        bool hecho = false;
        Cuando("ombrex::DisInversForm", [&](QWidget* w) {
            auto* d = static_cast<DisInversForm*>(w);
            QListWidget* l = d->Conduc;
            l->clearSelection();
            if (l->count() > 0) l->item(l->count() - 1)->setSelected(true);
            QFocusEvent foco(QEvent::FocusIn);
            QCoreApplication::sendEvent(l, &foco);
            d->CDiam->click();
            hecho = d->CalcDiam->count() == 1;
            d->Fale->click();
            if (d->isVisible()) d->reject();
        });
        Accion("tb:GrupDisInv");
        EXPECT_TRUE(hecho);
    }

    // "Calcular" on the tool bar: whether results are shown.
    bool Calcula() {
        ui.dichos.clear();
        Accion("tb:calcu");
        return estado().ModoResultados != 0;
    }

    std::function<void()> antes;
    std::vector<std::string> rechazos;
};

struct Caso {
    const char* nombre;
    // Draws the kind; false when a tool placed nothing.
    std::function<bool(TiposMapa&)> dibuja;
    // What the calculation says; nullptr: nothing, and results shown.
    const char* dicho = nullptr;
};

bool Nodo_(TiposMapa& t, const char* herramienta, int tipo, float dx = 1, float dy = 1) {
    return t.ColocaYUne(herramienta, tipo, dx, dy).indice > 0;
}

TEST_F(TiposMapa, EveryKindAMapToolCreatesCalculates) {
    const Caso casos[] = {
        {"junction", [](TiposMapa& t) { return Nodo_(t, "tb:nu", T::NodoUnion); }},
        {"known-consumption node", [](TiposMapa& t) { return Nodo_(t, "tb:ncc", T::NodoConsumoConocido); }},
        {"hydrant", [](TiposMapa& t) { return Nodo_(t, "tb:hireg", T::Hidrante); }},
        {"reservoir", [](TiposMapa& t) { return Nodo_(t, "tb:embalse", T::Embalse); }},
        {"pond", [](TiposMapa& t) { return Nodo_(t, "tb:balsa", T::Balsa); }},
        {"regulated-pressure node",
         [](TiposMapa& t) { return Nodo_(t, "tb:npres", T::NodoPresionRegulada); }},
        {"emitter",
         [](TiposMapa& t) {
             const int antes = red().NumEmisores;
             const Nodo n3 = t.PorId("N3");
             t.Accion("tb:nemis");
             t.Clic(t.X(n3) + t.Paso(), t.Y(n3) + t.Paso());
             t.Clic(t.X(n3), t.Y(n3));
             return red().NumEmisores == antes + 1;
         }},
        {"pipe",
         [](TiposMapa& t) {
             const int antes = red().NumConducciones;
             return Nodo_(t, "tb:nu", T::NodoUnion) && red().NumConducciones == antes + 1;
         }},
        {"pump",
         [](TiposMapa& t) {
             const Nodo u = t.Coloca("tb:hireg", T::Hidrante, 1, 1);
             const int antes = red().NumBombas;
             t.Une("tb:ebomba", t.PorId("N3"), u);
             return u.indice && red().NumBombas == antes + 1;
         }},
        {"valve",
         [](TiposMapa& t) {
             const Nodo u = t.Coloca("tb:hireg", T::Hidrante, 1, 1);
             const int antes = red().NumValvulasRegulacion;
             t.Une("tb:evalv", t.PorId("N3"), u);
             return u.indice && red().NumValvulasRegulacion == antes + 1;
         }},
        {"drip lateral",
         [](TiposMapa& t) {
             // To a junction at N3's elevation, its stretch editor accepted
             // as it opens (no emitter yet: "<Ninguno>", Kd 0, x 0).
             const Nodo n3 = t.PorId("N3");
             const Nodo u = t.Coloca("tb:nu", T::NodoUnion, 3, 0);
             if (!u.indice) return false;
             const std::string cota = kit::Texto(noveda::CotaNodo(n3.tipo, n3.indice));
             t.Edita(u, [cota](dialogos::ControlNodos& c) { c.CambiaTexto(c.f.Text3[2], cota); });
             const int antes = red().NumConsumosEnRuta;
             t.Une("tb:egoteo", n3, u);
             return red().NumConsumosEnRuta == antes + 1;
         },
         nullptr},
        {"double-condition node with a no-condition node",
         [](TiposMapa& t) {
             // The reservoir feeds the no-condition node, which feeds the
             // double-condition one.
             const int antes = red().NumConducciones;
             const Nodo s = t.Coloca("tb:nsc", T::NodoSinCondicion, 1, 1);
             t.Une("tb:etubo", t.PorId("ABREV"), s);
             const Nodo d = t.Coloca("tb:ndc", T::NodoDobleCondicion, 2, 2);
             t.Une("tb:etubo", s, d);
             if (!d.indice) return false;
             // A head the network can give: one it could only give with
             // water below the vacuum elsewhere is refused.
             auto& n = red().NodosDobleCondicion[d.indice];
             n.Cota = 90;
             n.AlturaPresión = 40;
             return s.indice && red().NumConducciones == antes + 2;
         }},
        {"double-condition node behind an element without characteristic",
         [](TiposMapa& t) {
             const Nodo d = t.Coloca("tb:ndc", T::NodoDobleCondicion, 1, 1);
             const int antes = red().NumElesks;
             t.Une("tb:esk", t.PorId("N3"), d);
             return d.indice && red().NumElesks == antes + 1;
         }},
        {"double-condition node behind a diameter group",
         [](TiposMapa& t) {
             const Nodo d = t.Coloca("tb:ndc", T::NodoDobleCondicion, 1, 1);
             if (!d.indice) return false;
             t.Une("tb:etubo", t.PorId("ABREV"), d);
             t.AGrupoDiametro();
             return red().NumGruposDiametro == 1 &&
                    red().Conducciones[red().NumConducciones].GrupoDiseñoInverso == 1;
         }},
        {"lone double-condition node", [](TiposMapa& t) { return Nodo_(t, "tb:ndc", T::NodoDobleCondicion); },
         "Número de nodos mal asignado para el análisis inverso"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(Abre()) << ui.Ultimo();
        ui.dichos.clear();
        EXPECT_TRUE(c.dibuja(*this)) << ui.Ultimo();
        EXPECT_EQ(rechazos, std::vector<std::string>{});
        EXPECT_EQ(ui.Ultimo(), "");
        if (c.dicho) {
            EXPECT_FALSE(Calcula());
            EXPECT_EQ(ui.Ultimo(), c.dicho);
        } else {
            EXPECT_TRUE(Calcula()) << ui.Ultimo();
            EXPECT_EQ(ui.Ultimo(), "");
            EXPECT_TRUE(NodosEquilibrados());
        }
        p.ventana.reset();
    }
}

} // namespace

namespace {

// A reducing valve with a pipe path beside it, drawn as a user draws it: a
// reservoir at 100 m feeds JA; the valve from JA to JB holds 10 m of
// pressure; JA also reaches JB through JM; JB feeds a consumption of 5 l/s;
// every node at 50 m. The outlet keeps the reservoir's head through the
// bypass, so the valve closes rather than carry water back up to its inlet,
// and the consumption gets the bypass's pressure.
TEST_F(TiposMapa, ReducingValveWithABypassClosesRatherThanLiftTheWater) {
    ASSERT_TRUE(Abre()) << ui.Ultimo();
    // The reservoir's head typed into its dialog; the tool is picked afresh
    // for each node (picking it again while it is on turns it off).
    antes = [] {
        auto& c = dialogos::VentanaNodos();
        c.CambiaTexto(c.f.Text3[2], "100");
    };
    const Nodo r1 = Coloca("tb:embalse", T::Embalse, 1, 1);
    const Nodo ja = Coloca("tb:nu", T::NodoUnion, 2, 1);
    Accion("tb:SeleccionIndividual");
    const Nodo jm = Coloca("tb:nu", T::NodoUnion, 2.5f, 2);
    Accion("tb:SeleccionIndividual");
    const Nodo jb = Coloca("tb:nu", T::NodoUnion, 3, 1);
    Accion("tb:SeleccionIndividual");
    const Nodo k1 = Coloca("tb:ncc", T::NodoConsumoConocido, 4, 1);
    ASSERT_TRUE(r1.indice && ja.indice && jm.indice && jb.indice && k1.indice);
    // A junction is placed without its dialog: it is opened on the map.
    for (const Nodo& n : {ja, jm, jb})
        Edita(n, [](dialogos::ControlNodos& c) { c.CambiaTexto(c.f.Text3[2], "50"); });
    EXPECT_EQ(red().Embalses[r1.indice].Lámina, 100.0f);
    for (const Nodo& n : {ja, jm, jb})
        EXPECT_EQ(red().NodosUnion[n.indice].Cota, 50.0f);
    Edita(k1, [](dialogos::ControlNodos& c) {
        c.CambiaTexto(c.f.Text3[2], "50");
        c.CambiaTexto(c.f.cons[0], "0,005");
        c.CambiaTexto(c.f.cons[1], "0,005");
    });
    const int tubos = red().NumConducciones, valvulas = red().NumValvulasRegulacion;
    Une("tb:etubo", r1, ja);
    antes = [] {
        auto& v = dialogos::VentanaValvulas();
        v.EligeTipo(0);
        v.CambiaTexto(v.f.Text1, "10");
        v.CambiaTexto(v.f.Text5, "0,1");
        v.CambiaTexto(v.f.Text2, "1652");
    };
    Une("tb:evalv", ja, jb);
    antes = nullptr;
    for (const auto& [a, b] : {std::pair{ja, jm}, std::pair{jm, jb}, std::pair{jb, k1}}) {
        Accion("tb:SeleccionIndividual");
        Une("tb:etubo", a, b);
    }
    ASSERT_EQ(red().NumConducciones, tubos + 4);
    ASSERT_EQ(red().NumValvulasRegulacion, valvulas + 1);
    EXPECT_EQ(rechazos, std::vector<std::string>{});
    const auto& c = red().NodosConsumoConocido[k1.indice];
    ASSERT_EQ(c.Demanda, 0.005f);
    ASSERT_EQ(c.Cota, 50.0f);

    ASSERT_TRUE(Calcula()) << ui.Ultimo();
    EXPECT_EQ(ui.Ultimo(), "");
    const auto& v = red().ValvulasRegulacion[valvulas + 1];
    EXPECT_EQ(v.PresiónConsigna, 10.0f);
    EXPECT_EQ(v.Estado, 3) << "flow " << v.Caudal;
    EXPECT_EQ(v.Caudal, 0.0f);
    // What the bypass leaves: more than the 10 m the valve would hold.
    EXPECT_GT(c.AltPiezCalc - c.Cota, 10.0f);
    EXPECT_GT(red().NodosUnion[jb.indice].AlturaPiezomCalc, 60.5f);
}

} // namespace

namespace {

// Two regulated-pressure nodes placed with the map tool and named in their
// dialog with labels that share their first six characters, saved with
// "G&uardar red" and opened again: each comes back under its whole label.
TEST_F(TiposMapa, RegulatedPressureLabelsComeBackWholeFromTheFile) {
    ASSERT_TRUE(Abre()) << ui.Ultimo();
    const char* ids[] = {"PRESION001", "PRESION002"};
    for (int k = 0; k < 2; ++k) {
        antes = [id = ids[k]] {
            auto& c = dialogos::VentanaNodos();
            c.CambiaTexto(c.f.id, id);
        };
        EXPECT_GT(Coloca("tb:npres", T::NodoPresionRegulada, 1.0f + static_cast<float>(k), 1).indice, 0)
            << ui.Ultimo();
        Accion("tb:SeleccionIndividual"); // the tool is picked afresh for the next one
    }
    EXPECT_EQ(rechazos, std::vector<std::string>{});
    ui.dichos.clear();
    Accion("guardared");
    EXPECT_EQ(ui.Ultimo(), "");
    EXPECT_FALSE(estado().RedModificada);
    ASSERT_TRUE(p.ventana->comandos.CierraRed());
    p.ventana->comandos.enlaces.DialogoAbrir = [this](const DialogoFichero&) {
        return (carpeta / "ejemplo.red").string();
    };
    ASSERT_TRUE(p.ventana->comandos.AbreRed()) << ui.Ultimo();
    const Nodo a = PorId("PRESION001");
    EXPECT_EQ(a.tipo, T::NodoPresionRegulada);
    const Nodo b = PorId("PRESION002");
    EXPECT_EQ(b.tipo, T::NodoPresionRegulada);
    EXPECT_GT(a.indice, 0);
    EXPECT_GT(b.indice, 0);
    EXPECT_NE(a.indice, b.indice);
    EXPECT_EQ(noveda::BuscaNodoPorId("PRESIO"), 0);
    p.ventana.reset();
}

// A comment the network file cannot hold is refused where it is typed, as a
// label is: the node dialog stays open on it and the node keeps its comment;
// what the file holds is taken.
TEST_F(TiposMapa, ACommentTheFileCannotHoldIsRefusedInTheNodeDialog) {
    ASSERT_TRUE(Abre()) << ui.Ultimo();
    const Nodo n3 = PorId("N3");
    ASSERT_EQ(n3.tipo, T::NodoUnion);
    const std::string antes_ = red().NodosUnion[n3.indice].Comentario.str();
    Edita(n3, [](dialogos::ControlNodos& c) { c.CambiaTexto(c.f.etiq, "Pozo ő→Ω 5"); });
    EXPECT_EQ(rechazos,
              (std::vector<std::string>{std::string("nodo: ") + ficheros::MensajeComentarioNoGuardable}));
    EXPECT_EQ(red().NodosUnion[n3.indice].Comentario.str(), antes_);
    rechazos.clear();
    Edita(n3, [](dialogos::ControlNodos& c) { c.CambiaTexto(c.f.etiq, "Pozo ñ € 5"); });
    EXPECT_EQ(rechazos, std::vector<std::string>{});
    EXPECT_EQ(red().NodosUnion[n3.indice].Comentario.Recortado(), "Pozo ñ € 5");
    p.ventana.reset();
}

} // namespace
