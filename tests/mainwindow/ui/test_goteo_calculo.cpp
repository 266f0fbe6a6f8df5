// Drip laterals drawn on the example through the map, of the classes the
// solver tells apart by the lateral's ends, and calculated with the calculate
// button: the results shown, and the inlet flow and the end pressure as a
// fine-step integration of the same lateral gives them.
#include "MapaPrueba.h"
#include "Module3.h"
#include "NETS.h"
#include "VentanaGoteo.h"
#include "VentanaNodos.h"
#include "noveda.h"

#include <QAction>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

namespace T = CodigoTipoNodo;

struct Nodo {
    int tipo, indice;
};

// What the user types into the stretch editor; an empty text keeps the box
// as it opened.
struct Tramo {
    const char* kd;
    const char* x;
    const char* espacio;
    const char* diametro; // mm
    const char* longitud; // m
};

struct GoteoCalculo : MapaEnPrograma {
    GoteoCalculo() : MapaEnPrograma("w_gotcal_") {}
    void TearDown() override {
        MapaEnPrograma::TearDown();
        dialogos::VentanaGoteo().Muestra = nullptr;
        dialogos::VentanaSubnodos().Muestra = nullptr;
        dialogos::VentanaNodos().Muestra = nullptr;
    }

    // A pond placed with its tool at `dx` map units right of `junto`, its
    // dialog given an elevation and an initial level.
    Nodo ColocaBalsa(Nodo junto, float dx, const char* cota, const char* nivel) {
        auto& d = dialogos::VentanaNodos();
        d.Muestra = [&] {
            d.CambiaTexto(d.f.Text3[2], cota);
            d.CambiaTexto(d.f.ba[4], nivel);
            d.Aceptar();
            if (d.f.Visible) d.Cancelar();
        };
        Accion("tb:balsa");
        Clic(noveda::XNodo(junto.tipo, junto.indice) + dx, noveda::YNodo(junto.tipo, junto.indice));
        d.Muestra = nullptr;
        return {T::Balsa, Module3::NumNodosDeTipo(T::Balsa, red())};
    }
    // A junction placed with its tool at `dx` right of `junto`, its
    // elevation then typed into its dialog.
    Nodo ColocaUnion(Nodo junto, float dx, const char* cota) {
        Accion("tb:nu");
        Clic(noveda::XNodo(junto.tipo, junto.indice) + dx, noveda::YNodo(junto.tipo, junto.indice));
        const Nodo n{T::NodoUnion, Module3::NumNodosDeTipo(T::NodoUnion, red())};
        auto& d = dialogos::VentanaNodos();
        d.Muestra = [&] {
            d.CambiaTexto(d.f.Text3[2], cota);
            d.Aceptar();
            if (d.f.Visible) d.Cancelar();
        };
        Nodos::AbreDesdeMapa(1, n.tipo, n.indice);
        d.Muestra = nullptr;
        return n;
    }

    // A node of the kind a tool places, at (x, y).
    Nodo Coloca(const char* herramienta, int tipo, float x, float y) {
        Accion(herramienta);
        Clic(x, y);
        return {tipo, Module3::NumNodosDeTipo(tipo, red())};
    }
    Nodo PorId(const char* id) {
        const int i = noveda::BuscaNodoPorId(id);
        return {red().TipoNodoActual, i};
    }

    // A click on a node: reservoirs and ponds are drawn above their point.
    void PulsaNodo(Nodo n) {
        const bool encima = n.tipo == T::Embalse || n.tipo == T::Balsa;
        Clic(noveda::XNodo(n.tipo, n.indice), noveda::YNodo(n.tipo, n.indice) + (encima ? 20.0f : 0.0f));
    }

    // A lateral drawn straight from `a` to `b` with the lateral tool; its
    // stretch and its dialog accepted. Answers its index, 0 when none was made.
    int Dibuja(Nodo a, Nodo b, const Tramo& t) {
        auto& s = dialogos::VentanaSubnodos();
        auto& g = dialogos::VentanaGoteo();
        s.Muestra = [&] {
            const std::pair<kit::Caja*, const char*> cajas[] = {
                {&s.f.Text9, t.kd}, {&s.f.Text6, t.x}, {&s.f.Text2, t.espacio},
                {&s.f.Text4, t.diametro}, {&s.f.Text5, t.longitud}};
            for (const auto& [caja, texto] : cajas)
                if (*texto) s.CambiaTexto(*caja, texto);
            s.Aceptar();
            if (s.f.Visible) s.Cancelar(); // a refusal would keep it open
        };
        g.Muestra = [&] {
            g.Aceptar();
            if (g.f.Visible) g.Cancelar();
        };
        const int antes = red().NumConsumosEnRuta;
        Accion("tb:egoteo");
        PulsaNodo(a);
        PulsaNodo(b);
        s.Muestra = nullptr;
        g.Muestra = nullptr;
        return red().NumConsumosEnRuta == antes + 1 ? antes + 1 : 0;
    }

    // "Calcular" on the tool bar: whether results are shown, with what was said.
    bool Calcula() {
        ui.dichos.clear();
        Accion("tb:calcu");
        return estado().ModoResultados == 1;
    }
};

// The lateral integrated from its inlet with a fine step: outflow K·p^x per
// metre, friction FI0·V^M/(2gD) with the law of the stretch's mean Reynolds
// number, and the slope of its ends. Answers the outlet pressure and flow.
struct Extremo {
    double p, q;
};
Extremo Integra(const RegSubelementoRuta& s, double cotaI, double cotaF, double p0, double q0,
                double reynoldsMedio) {
    const double g = 9.81, nu = 1.01e-6, d = s.DiametroInterior;
    double fi0, m;
    if (reynoldsMedio <= 2300)
        fi0 = 64 * nu / d, m = 1.0;
    else if (reynoldsMedio <= 100000)
        fi0 = 0.316 * std::pow(nu / d, 0.25), m = 1.75;
    else
        fi0 = 0.13 * std::pow(nu / d, 0.172), m = 1.828;
    const double k = static_cast<double>(s.CoefEmisor) / s.EspacioEmisores, x = s.ExpEmisor;
    const double a = 3.1415927 * 0.25 * d * d, pend = (cotaI - cotaF) / s.Longitud;
    const auto deriv = [&](double pp, double qq, double& dp, double& dq) {
        dq = -k * std::pow(std::max(pp, 0.0), x);
        const double u = qq / a;
        dp = -std::copysign(fi0 * std::pow(std::fabs(u), m), u) / (2.0 * g * d) + pend;
    };
    const int pasos = 20000;
    const double h = s.Longitud / pasos;
    double p = p0, q = q0;
    for (int i = 0; i < pasos; ++i) {
        double dp1, dq1, dp2, dq2, dp3, dq3, dp4, dq4;
        deriv(p, q, dp1, dq1);
        deriv(p + 0.5 * h * dp1, q + 0.5 * h * dq1, dp2, dq2);
        deriv(p + 0.5 * h * dp2, q + 0.5 * h * dq2, dp3, dq3);
        deriv(p + h * dp3, q + h * dq3, dp4, dq4);
        p += h / 6.0 * (dp1 + 2 * dp2 + 2 * dp3 + dp4);
        q += h / 6.0 * (dq1 + 2 * dq2 + 2 * dq3 + dq4);
    }
    return {p, q};
}

// The inlet flow in [lo, hi] at which `objetivo` changes sign, by bisection.
double Dispara(double lo, double hi, const std::function<double(double)>& objetivo) {
    const bool bajo = objetivo(lo) > 0;
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (lo + hi);
        ((objetivo(mid) > 0) == bajo ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

float Altura(Nodo n) {
    const Red& r = red();
    switch (n.tipo) {
    case T::NodoUnion:
        return r.NodosUnion[n.indice].AlturaPiezomCalc;
    case T::Embalse:
        return r.Embalses[n.indice].Lámina;
    case T::Balsa:
        return r.Balsas[n.indice].Cota + r.Balsas[n.indice].NivInicial;
    case T::NodoConsumoConocido:
        return r.NodosConsumoConocido[n.indice].AltPiezCalc;
    default:
        return std::nanf("");
    }
}

// The example's real emitters: "Gotero 2 l/h" (Kd 1,76E-7, x 0,5) and a
// 4 l/h one, every 0,5 m.
constexpr Tramo kDos{"1,76E-7", "0,5", "0,5", "40", ""};
constexpr Tramo kCuatro{"3,52E-7", "0,5", "0,5", "40", ""};

struct Caso {
    const char* nombre;
    int clase;
    // The lateral's ends, placing what the case needs.
    std::function<std::pair<Nodo, Nodo>(GoteoCalculo&)> extremos;
    Tramo tramo;
};

TEST_F(GoteoCalculo, ALateralOfEachClassCalculatesAsAFineStepIntegrationOfIt) {
    const Caso casos[] = {
        {"class 3: N3 to a new junction at its end", 3,
         [](GoteoCalculo& t) { return std::pair{t.PorId("N3"), t.Coloca("tb:nu", T::NodoUnion, 850, 760)}; },
         kDos},
        {"class 3: N3 to a 23,5 mm lateral of 4 l/h", 3,
         [](GoteoCalculo& t) { return std::pair{t.PorId("N3"), t.Coloca("tb:nu", T::NodoUnion, 850, 760)}; },
         Tramo{"3,52E-7", "0,5", "0,5", "23,5", "200"}},
        {"class 4: between the trunk junctions N2 and N4", 4,
         [](GoteoCalculo& t) { return std::pair{t.PorId("N2"), t.PorId("N4")}; }, kCuatro},
        {"class 1: the pond BALSA to a new pond 8 m below its head", 1,
         [](GoteoCalculo& t) {
             const Nodo b = t.PorId("BALSA");
             return std::pair{b, t.ColocaBalsa(b, 150, "133", "2")};
         },
         Tramo{"1,76E-7", "0,5", "0,5", "40", "150"}},
        {"class 2: the pond BALSA to a new dead-end junction 20 m below it", 2,
         [](GoteoCalculo& t) {
             const Nodo b = t.PorId("BALSA");
             return std::pair{b, t.ColocaUnion(b, 150, "120")};
         },
         Tramo{"1,76E-7", "0,5", "0,5", "40", "150"}},
        {"class 2: the pond BALSA to a new dead-end junction 40 m below it, its length the map's", 2,
         [](GoteoCalculo& t) {
             const Nodo b = t.PorId("BALSA");
             return std::pair{b, t.ColocaUnion(b, 150, "100")};
         },
         kDos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
        const auto [a, b] = c.extremos(*this);
        ASSERT_GT(a.indice, 0);
        ASSERT_GT(b.indice, 0);
        const int i = Dibuja(a, b, c.tramo);
        ASSERT_GT(i, 0) << ui.Ultimo();
        EXPECT_TRUE(Calcula()) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        const RegConsumoEnRuta& l = red().ConsumosEnRuta[i];
        ASSERT_EQ(l.NumSubnodos, 0);
        const RegSubelementoRuta& s = l.Subelementos[1];
        const double cotaI = noveda::CotaNodo(a.tipo, a.indice), cotaF = noveda::CotaNodo(b.tipo, b.indice);
        const double p0 = Altura(a) - cotaI, pFin = Altura(b) - cotaF;
        const double qEntra = s.CaudalEntrada, qSale = s.CaudalSalida;
        EXPECT_GT(qEntra, 0.0);
        const Ajustes& aj = ajustes();
        const double area = 3.1415927 * 0.25 * s.DiametroInterior * s.DiametroInterior;
        const double re = aj.densidad * (qEntra + qSale) * 0.5 / area * s.DiametroInterior / aj.viscosidad;
        // The inlet flow that meets the lateral's end: its flow at a dead end,
        // its pressure between two heads.
        const bool caudalAlFinal = c.clase == 2 || c.clase == 3;
        const double q0 = Dispara(0.0, 0.01, [&](double q) {
            const Extremo e = Integra(s, cotaI, cotaF, p0, q, re);
            return caudalAlFinal ? e.q - qSale : e.p - pFin;
        });
        const Extremo e = Integra(s, cotaI, cotaF, p0, q0, re);
        std::printf("%s: inlet %.6g l/s (integration %.6g), end pressure %.6g m (integration %.6g), "
                    "end flow %.6g l/s\n",
                    c.nombre, qEntra * 1000, q0 * 1000, pFin, e.p, qSale * 1000);
        EXPECT_NEAR(qEntra, q0, 0.01 * q0);
        EXPECT_NEAR(pFin, e.p, 0.01 * std::abs(e.p));
        p.ventana.reset();
    }
}

} // namespace
