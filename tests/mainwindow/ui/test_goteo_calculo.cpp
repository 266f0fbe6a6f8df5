// Drip laterals drawn on the example through the map, of the classes the
// solver tells apart by the lateral's ends, and calculated with the calculate
// button: the results shown, and the inlet flow and the end pressure as a
// fine-step integration of the same lateral gives them.
#include "BalancePrograma.h"
#include "DialogosGoteo.h"
#include "FormulariosMapa.h"
#include "MapaPrueba.h"
#include "Module3.h"
#include "NETS.h"
#include "VentanaConduccion.h"
#include "VentanaGoteo.h"
#include "VentanaNodos.h"
#include "noveda.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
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
    int tipo, indice;
};

// What the user types into the stretch editor; an empty text keeps the box
// as it opened.
struct Tramo {
    const char* kd;
    const char* x;
    const char* espacio;
    const char* diametro;      // mm
    const char* longitud;      // m
    const char* emisor = "";   // an emitter type chosen in the catalogue ("Fabricante A")
    const char* cota = "";     // the elevation of the sub-node that ends the stretch
};

struct GoteoCalculo : MapaEnPrograma {
    GoteoCalculo() : MapaEnPrograma("w_gotcal_") {}
    void TearDown() override {
        MapaEnPrograma::TearDown();
        dialogos::VentanaGoteo().Muestra = nullptr;
        dialogos::VentanaSubnodos().Muestra = nullptr;
        dialogos::VentanaNodos().Muestra = nullptr;
        dialogos::VentanaConduccion().Muestra = nullptr;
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
    // A tool already chosen stays chosen (choosing it again would drop it).
    Nodo Coloca(const char* herramienta, int tipo, float x, float y) {
        if (!p.ventana->Accion(herramienta)->isChecked()) Accion(herramienta);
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

    // A lateral drawn from `a` to `b` with the lateral tool, through the
    // points given (map coordinates); each stretch and its dialog accepted.
    // Answers its index, 0 when none was made.
    int Dibuja(Nodo a, Nodo b, const Tramo& t, const std::vector<std::pair<float, float>>& puntos = {}) {
        auto& s = dialogos::VentanaSubnodos();
        auto& g = dialogos::VentanaGoteo();
        s.Muestra = [&] {
            if (*t.emisor) {
                s.EligeFabricanteEmisor(s.f.FabriEmisor.Busca("Fabricante A"));
                const int k = s.f.TipoEmisor.Busca(t.emisor);
                EXPECT_GE(k, 0) << t.emisor;
                s.EligeTipoEmisor(k);
            }
            const std::pair<kit::Caja*, const char*> cajas[] = {
                {&s.f.Text9, t.kd}, {&s.f.Text6, t.x}, {&s.f.Text2, t.espacio},
                {&s.f.Text4, t.diametro}, {&s.f.Text5, t.longitud}};
            for (const auto& [caja, texto] : cajas)
                if (*texto) s.CambiaTexto(*caja, texto);
            if (*t.cota && s.f.Text1.habilitada) s.CambiaTexto(s.f.Text1, t.cota);
            s.Aceptar();
            if (s.f.Visible) s.Cancelar(); // a refusal would keep it open
        };
        g.Muestra = [&] {
            g.Aceptar();
            if (g.f.Visible) g.Cancelar();
        };
        const int antes = red().NumConsumosEnRuta;
        if (!p.ventana->Accion("tb:egoteo")->isChecked()) Accion("tb:egoteo");
        PulsaNodo(a);
        for (const auto& [x, y] : puntos)
            Clic(x, y);
        PulsaNodo(b);
        s.Muestra = nullptr;
        g.Muestra = nullptr;
        return red().NumConsumosEnRuta == antes + 1 ? antes + 1 : 0;
    }

    // A lateral of two stretches from N3 to a new junction, through a point
    // beside their midpoint.
    int DibujaConUnPunto(const Tramo& t) {
        const Nodo a = PorId("N3"), b = Coloca("tb:nu", T::NodoUnion, 850, 760);
        const float xa = noveda::XNodo(a.tipo, a.indice), ya = noveda::YNodo(a.tipo, a.indice);
        const float xb = noveda::XNodo(b.tipo, b.indice), yb = noveda::YNodo(b.tipo, b.indice);
        const float d = p.ventana->Mapa()->vista.EscalaMapa().Ancho * 0.03f;
        return Dibuja(a, b, t, {{(xa + xb) / 2 + d, (ya + yb) / 2 + d}});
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


// The lateral integrated stretch by stretch from its start, each stretch
// with the law of its mean Reynolds number as the program left it.
Extremo IntegraLateral(const RegConsumoEnRuta& l, double cotaI, double cotaF, double p0, double q0) {
    const Ajustes& aj = ajustes();
    Extremo e{p0, q0};
    const int n = l.NumSubnodos + 1;
    for (int k = 1; k <= n; ++k) {
        const RegSubelementoRuta& s = l.Subelementos[k];
        const double z0 = k == 1 ? cotaI : l.Subnodos[k - 1].Cota;
        const double z1 = k == n ? cotaF : l.Subnodos[k].Cota;
        const double area = 3.1415927 * 0.25 * s.DiametroInterior * s.DiametroInterior;
        // The mean of the sizes of its end Reynolds numbers: a stretch fed
        // from both ends carries flow both ways.
        const double re = aj.densidad * (std::fabs(s.CaudalEntrada) + std::fabs(s.CaudalSalida)) * 0.5 / area *
                          s.DiametroInterior / aj.viscosidad;
        e = Integra(s, z0, z1, e.p, e.q, re);
    }
    return e;
}

// Lateral i from a to b as its integration gives it: the inlet flow that
// meets its end (the flow leaving at a dead end, the pressure between two
// heads; water may enter at either end, so the flow may be negative), and
// then the program's inlet flow and its end pressure or end flow, to 1 %.
void ComoLaIntegracion(const char* nombre, int i, Nodo a, Nodo b, bool caudalAlFinal) {
    const RegConsumoEnRuta& l = red().ConsumosEnRuta[i];
    const double cotaI = noveda::CotaNodo(a.tipo, a.indice), cotaF = noveda::CotaNodo(b.tipo, b.indice);
    const double p0 = Altura(a) - cotaI, pFin = Altura(b) - cotaF;
    const double qEntra = l.Subelementos[1].CaudalEntrada, qSale = l.Subelementos[l.NumSubnodos + 1].CaudalSalida;
    const double q0 = Dispara(-0.01, 0.01, [&](double q) {
        const Extremo e = IntegraLateral(l, cotaI, cotaF, p0, q);
        return caudalAlFinal ? e.q - qSale : e.p - pFin;
    });
    const Extremo e = IntegraLateral(l, cotaI, cotaF, p0, q0);
    std::printf("%s: inlet %.6g l/s (integration %.6g), end pressure %.6g m (integration %.6g), "
                "end flow %.6g l/s (integration %.6g)\n",
                nombre, qEntra * 1000, q0 * 1000, pFin, e.p, qSale * 1000, e.q * 1000);
    const double escala = std::max(std::fabs(q0), std::fabs(e.q));
    EXPECT_NEAR(qEntra, q0, 0.01 * escala);
    if (caudalAlFinal)
        EXPECT_NEAR(pFin, e.p, std::max(0.01 * std::fabs(e.p), 0.05));
    else
        EXPECT_NEAR(qSale, e.q, 0.01 * escala);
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
        EXPECT_GT(l.Subelementos[1].CaudalEntrada, 0.0f);
        EXPECT_TRUE(NodosEquilibrados());
        ComoLaIntegracion(c.nombre, i, a, b, c.clase == 2 || c.clase == 3);
        p.ventana.reset();
    }
}

} // namespace

namespace {

// Laterals as users draw them, calculated with the calculate button: each
// calculates, says nothing, leaves every node balanced and agrees with its
// integration.
TEST_F(GoteoCalculo, ALateralWithABendBetweenTwoTrunkJunctions) {
    // N2 -> a point off the trunk -> N4; in each stretch editor "Gotero 2
    // l/h" chosen, 40 mm typed, the sub-node given an elevation of 90.
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    const Nodo a = PorId("N2"), b = PorId("N4");
    ASSERT_GT(a.indice, 0);
    ASSERT_GT(b.indice, 0);
    const float xa = noveda::XNodo(a.tipo, a.indice), ya = noveda::YNodo(a.tipo, a.indice);
    const float xb = noveda::XNodo(b.tipo, b.indice), yb = noveda::YNodo(b.tipo, b.indice);
    const float d = p.ventana->Mapa()->vista.EscalaMapa().Ancho * 0.03f;
    const int i = Dibuja(a, b, Tramo{"", "", "", "40", "", "Gotero 2 l/h", "90"}, {{(xa + xb) / 2 + d, (ya + yb) / 2 + d}});
    ASSERT_GT(i, 0) << ui.Ultimo();
    const RegConsumoEnRuta& l = red().ConsumosEnRuta[i];
    ASSERT_EQ(l.NumSubnodos, 1);
    EXPECT_EQ(l.Subnodos[1].Cota, 90.0f);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(l.Subelementos[k].TipoEmisor.Recortado(), "Gotero 2 l/h") << k;
        EXPECT_NEAR(l.Subelementos[k].CoefEmisor, 1.76e-7f, 0.01e-7f) << k;
    }
    EXPECT_TRUE(Calcula()) << ui.Ultimo();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_TRUE(NodosEquilibrados());
    ComoLaIntegracion("a bend between N2 and N4", i, a, b, false);
}

TEST_F(GoteoCalculo, ASlowLateralBetweenTwoPondsWhoseLawFlipsCalculates) {
    // BALSA (head 143) to a new pond of elevation 140 at levels 2,82 and
    // 3,19, one level stretch of 50 m, 13,6 mm inner, "Gotero 2 l/h" every
    // 0,5 m. Under the laminar law the answer's mean Reynolds number lies
    // above 2 300, under Blasius below: the lateral keeps the law of the mean
    // of the two, and calculates as the integration under that law.
    for (const char* nivel : {"2,82", "3,19"}) {
        SCOPED_TRACE(nivel);
        ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
        const Nodo alta = PorId("BALSA");
        const Nodo otra = ColocaBalsa(alta, 150, "140", nivel);
        ASSERT_GT(otra.indice, 0);
        const int i = Dibuja(alta, otra, Tramo{"1,76E-7", "0,5", "0,5", "13,6", "50"});
        ASSERT_GT(i, 0) << ui.Ultimo();
        EXPECT_TRUE(Calcula()) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        EXPECT_TRUE(NodosEquilibrados());
        const RegConsumoEnRuta& l = red().ConsumosEnRuta[i];
        const RegSubelementoRuta& s = l.Subelementos[1];
        const double p0 = Altura(alta) - 140.0, pFin = Altura(otra) - 140.0;
        const double area = 3.1415927 * 0.25 * s.DiametroInterior * s.DiametroInterior;
        struct Respuesta {
            double q0, qFin, rey;
        };
        // The integration's answer under the law of a mean Reynolds number.
        const auto bajo = [&](double reynoldsDeLaLey) {
            const double q0 = Dispara(-0.01, 0.01, [&](double q) {
                return Integra(s, 140.0, 140.0, p0, q, reynoldsDeLaLey).p - pFin;
            });
            const Extremo e = Integra(s, 140.0, 140.0, p0, q0, reynoldsDeLaLey);
            return Respuesta{q0, e.q, 0.5 * (std::fabs(q0) + std::fabs(e.q)) / area * s.DiametroInterior / 1.0e-6};
        };
        const Respuesta laminar = bajo(1000), blasius = bajo(5000);
        ASSERT_GT(laminar.rey, 2530.0);
        ASSERT_LT(blasius.rey, 2070.0);
        const Respuesta& ref = 0.5 * (laminar.rey + blasius.rey) <= 2300.0 ? laminar : blasius;
        std::printf("level %s: inlet %.6g l/s (integration %.6g), end flow %.6g l/s (%.6g)\n", nivel,
                    s.CaudalEntrada * 1000, ref.q0 * 1000, s.CaudalSalida * 1000, ref.qFin * 1000);
        const double escala = std::max(std::fabs(ref.q0), std::fabs(ref.qFin));
        EXPECT_NEAR(s.CaudalEntrada, ref.q0, 0.01 * escala);
        EXPECT_NEAR(s.CaudalSalida, ref.qFin, 0.01 * escala);
        p.ventana.reset();
    }
}

TEST_F(GoteoCalculo, LateralsBetweenTwoJunctionsOpenedFromTheirFilesCalculate) {
    // Each network opened as it was saved, with the results it carries: two
    // junctions, each fed by a reservoir through 10 m of 300 mm, and a
    // lateral between them: 93,6 m of 39,6 mm climbing 11,5 m; 5,07 m of
    // 27,1 mm near a mean Reynolds number of 100 000; 42,2 m of 18,8 mm
    // between heads 12 mm apart. Each calculates, balances, and the first
    // gives the inlet and end flows of its integration.
    const char* redes[] = {"lateral-sube-entre-dos-cabezas", "lateral-corto-ancho",
                           "lateral-lento-cabezas-casi-iguales"};
    for (const std::string nombre : redes) {
        SCOPED_TRACE(nombre);
        const auto ruta = carpeta / (nombre + ".red");
        std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / (nombre + ".red"),
                                   ruta, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta.string())}), -1) << ui.Ultimo();
        ASSERT_EQ(red().NumConsumosEnRuta, 1);
        EXPECT_TRUE(Calcula()) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        EXPECT_TRUE(NodosEquilibrados());
        const RegConsumoEnRuta& l = red().ConsumosEnRuta[1];
        const Nodo a{l.TipoNodoInicial, l.IndNodoInicial}, b{l.TipoNodoFinal, l.IndNodoFinal};
        if (nombre == redes[0] && estado().ModoResultados == 1) ComoLaIntegracion(nombre.c_str(), 1, a, b, false);
        estado().RedModificada = false;
        p.ventana.reset();
    }
}

TEST_F(GoteoCalculo, ALateralDrawnFromTheLowerHead) {
    // From a new pond 8 m below BALSA's head up to BALSA: water enters at
    // the end the lateral was drawn to.
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    const Nodo alta = PorId("BALSA");
    const Nodo baja = ColocaBalsa(alta, 150, "133", "2");
    ASSERT_GT(baja.indice, 0);
    const int i = Dibuja(baja, alta, Tramo{"1,76E-7", "0,5", "0,5", "40", "150"});
    ASSERT_GT(i, 0) << ui.Ultimo();
    EXPECT_TRUE(Calcula()) << ui.Ultimo();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_TRUE(NodosEquilibrados());
    EXPECT_LT(red().ConsumosEnRuta[i].Subelementos[1].CaudalSalida, 0.0f);
    ComoLaIntegracion("from the lower head", i, baja, alta, false);
}

TEST_F(GoteoCalculo, ALateralWhoseEditorIsAcceptedAsItOpens) {
    // The first lateral of the example: its stretch editor opens with no
    // emitter ("<Ninguno>", Kd 0, x 0). A dead end of such a stretch is a
    // pipe that gives no water: it carries nothing.
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    ASSERT_EQ(red().NumConsumosEnRuta, 0);
    const Nodo a = PorId("N3"), b = Coloca("tb:nu", T::NodoUnion, 850, 760);
    const int i = Dibuja(a, b, Tramo{"", "", "", "", ""});
    ASSERT_GT(i, 0) << ui.Ultimo();
    const RegSubelementoRuta& s = red().ConsumosEnRuta[i].Subelementos[1];
    EXPECT_EQ(s.TipoEmisor.Recortado(), "<Ninguno>");
    EXPECT_EQ(s.CoefEmisor, 0.0f);
    EXPECT_EQ(s.ExpEmisor, 0.0f);
    EXPECT_TRUE(Calcula()) << ui.Ultimo();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_TRUE(NodosEquilibrados());
    EXPECT_EQ(s.CaudalEntrada, 0.0f);
    EXPECT_NEAR(Altura(b), Altura(a), 1e-3f);
}

TEST_F(GoteoCalculo, TheSmallSectorOfANewNetworkEndsWithEveryNodeBalanced) {
    // "Cerr&ar red", "Red &Nueva"; a pond (elevation 20, initial level 2); a
    // junction NU1 joined to it by a pipe whose dialog is accepted as it
    // opens; a junction NU2 and a lateral NU1 -> NU2 of "Gotero 2 l/h" every
    // 0,5 m, 16 mm, 100 m. The pipe must carry what the lateral takes.
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    ui.respuestas = {Respuesta::No};
    Accion("cierrared");
    Cuando("escala", [](QWidget* w) { w->close(); });
    Accion("nuevared");
    ASSERT_EQ(red().NumConducciones, 0) << ui.Ultimo();
    const auto& m = *p.ventana->Mapa();
    const mapa::Escala& e = m.vista.EscalaMapa();
    const float x0 = e.Izquierda + e.Ancho * 0.2f, y0 = e.Arriba + e.Alto * 0.5f, paso = e.Ancho * 0.1f;
    auto& d = dialogos::VentanaNodos();
    d.Muestra = [&] {
        d.CambiaTexto(d.f.Text3[2], "20");
        d.CambiaTexto(d.f.ba[4], "2");
        d.Aceptar();
        if (d.f.Visible) d.Cancelar();
    };
    const Nodo balsa = Coloca("tb:balsa", T::Balsa, x0, y0);
    d.Muestra = nullptr;
    const Nodo nu1 = Coloca("tb:nu", T::NodoUnion, x0 + paso, y0);
    const Nodo nu2 = Coloca("tb:nu", T::NodoUnion, x0 + 2 * paso, y0);
    ASSERT_EQ(balsa.indice, 1);
    ASSERT_EQ(nu2.indice, 2);
    auto& c = dialogos::VentanaConduccion();
    c.Muestra = [&] {
        c.Aceptar();
        if (c.f.Visible) c.Cancelar();
    };
    Accion("tb:etubo");
    // A pond is drawn above its point.
    Clic(x0, y0 + std::fabs(e.Alto / static_cast<float>(m.AreaMapa().height())) * 10);
    Clic(x0 + paso, y0);
    c.Muestra = nullptr;
    ASSERT_EQ(red().NumConducciones, 1) << ui.Ultimo();
    const int i = Dibuja(nu1, nu2, Tramo{"1,76E-7", "0,5", "0,5", "16", "100"});
    ASSERT_GT(i, 0) << ui.Ultimo();
    EXPECT_TRUE(Calcula()) << ui.Ultimo();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_TRUE(NodosEquilibrados());
    const float entra = red().ConsumosEnRuta[i].Subelementos[1].CaudalEntrada;
    EXPECT_GT(entra, 1.4e-4f);
    EXPECT_NEAR(red().Conducciones[1].CaudalCalc, entra, 1e-3f * entra);
    ComoLaIntegracion("the small sector", i, nu1, nu2, true);
}

} // namespace

namespace {

TEST_F(GoteoCalculo, TwoLateralsInARowAreRefusedNamingTheNodeBetweenThem) {
    // N3 -> a new junction J1 -> a new junction J2, J1 joined only by the two
    // laterals: nothing sets its head. The calculation names it and shows no
    // results.
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    const Nodo n3 = PorId("N3");
    const Nodo j1 = Coloca("tb:nu", T::NodoUnion, 850, 760);
    const Nodo j2 = Coloca("tb:nu", T::NodoUnion, 900, 760);
    ASSERT_GT(Dibuja(n3, j1, kDos), 0) << ui.Ultimo();
    ASSERT_GT(Dibuja(j1, j2, kDos), 0) << ui.Ultimo();
    EXPECT_FALSE(Calcula());
    std::string id = noveda::IdNodo(j1.tipo, j1.indice);
    id.erase(id.find_last_not_of(' ') + 1);
    EXPECT_EQ(id, "NU1");
    EXPECT_EQ(ui.Ultimo(), "El nodo NU1 sólo está unido a ramales de goteo. Únalo al resto de la red con una conducción");
}

TEST_F(GoteoCalculo, ANodeWithAPipeThatBringsItNoWaterIsRefusedSayingOnlyLateralsFeedIt) {
    // N3 -> a new junction J1 by a lateral; J1 also has a pipe, whose dialog
    // is accepted as it opens: to a new junction J2 joined to nothing else,
    // or closed, to N2. Water reaches J1 only through the lateral, and the
    // message says so without asking for the pipe it already has.
    const std::pair<const char*, bool> casos[] = {{"a pipe to a junction with nothing else", false},
                                                  {"a closed pipe to N2", true}};
    for (const auto& [que, cerrada] : casos) {
        SCOPED_TRACE(que);
        ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
        const Nodo n3 = PorId("N3");
        const Nodo j1 = Coloca("tb:nu", T::NodoUnion, 850, 760);
        const Nodo otro = cerrada ? PorId("N2") : Coloca("tb:nu", T::NodoUnion, 900, 760);
        auto& c = dialogos::VentanaConduccion();
        c.Muestra = [&] {
            c.Aceptar();
            if (c.f.Visible) c.Cancelar();
        };
        const int tubos = red().NumConducciones;
        Accion("tb:etubo");
        PulsaNodo(j1);
        PulsaNodo(otro);
        c.Muestra = nullptr;
        ASSERT_EQ(red().NumConducciones, tubos + 1) << ui.Ultimo();
        if (cerrada) red().Conducciones[tubos + 1].Cerrado = 1;
        ASSERT_GT(Dibuja(n3, j1, kDos), 0) << ui.Ultimo();
        EXPECT_FALSE(Calcula());
        EXPECT_EQ(ui.Ultimo(), "Al nodo NU1 sólo le puede llegar agua por ramales de goteo: ningún otro camino "
                               "abierto se la trae desde un nodo de altura conocida");
        p.ventana.reset();
    }
}

TEST_F(GoteoCalculo, ANodeWhoseOnlyPipeLetsWaterOnlyLeaveItIsRefusedNamingIt) {
    // NLAT is joined by laterals and by the pipe TW38 to N4, whose check
    // valve lets water only leave NLAT: at the heads the laterals give it,
    // nothing brings water to NLAT but the laterals.
    const auto ruta = carpeta / "lateral-tras-antirretorno.red";
    std::filesystem::copy_file(
        std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / "lateral-tras-antirretorno.red", ruta);
    ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta.string())}), -1) << ui.Ultimo();
    ASSERT_GT(red().NumConsumosEnRuta, 0);
    EXPECT_FALSE(Calcula());
    EXPECT_EQ(ui.Ultimo(), "Al nodo NLAT sólo le puede llegar agua por ramales de goteo: ningún otro camino "
                           "abierto se la trae desde un nodo de altura conocida");
}

TEST_F(GoteoCalculo, AStretchAFileMayHoldAndTheEditorRefusesIsNotCalculated) {
    // A stretch of diameter 0, or with an emitter exponent below 0, as a
    // network file may bring it: refused as a pipe of diameter 0 is, with
    // no results shown, the stretch of diameter 0 named. A lateral longer
    // in all than the editors take is refused naming it and the bound.
    const char* const largo = "La longitud total del ramal de goteo GOT1 no puede superar los 10000 m";
    const struct {
        const char* que;
        std::function<void(RegConsumoEnRuta&)> cambia;
        const char* mensaje;
    } casos[] = {
        {"diameter 0", [](RegConsumoEnRuta& g) { g.Subelementos[1].DiametroInterior = 0.0f; },
         "El tramo 1 del ramal de goteo GOT1 tiene un diámetro interior nulo"},
        {"exponent below 0", [](RegConsumoEnRuta& g) { g.Subelementos[1].ExpEmisor = -0.5f; },
         "Error en la rutina de cálculo"},
        {"a length of 1E12 m", [](RegConsumoEnRuta& g) { g.Subelementos[1].Longitud = 1e12f; }, largo},
        {"two stretches of 5 000 m and 5 000,5 m",
         [](RegConsumoEnRuta& g) {
             g.Subelementos[1].Longitud = 5000.0f, g.Subelementos[2].Longitud = 5000.5f;
         },
         largo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
        const int i = DibujaConUnPunto(kDos);
        ASSERT_GT(i, 0) << ui.Ultimo();
        ASSERT_EQ(red().ConsumosEnRuta[i].NumSubnodos, 1);
        ASSERT_EQ(red().ConsumosEnRuta[i].Id.Recortado(), "GOT1");
        c.cambia(red().ConsumosEnRuta[i]);
        EXPECT_FALSE(Calcula());
        EXPECT_EQ(ui.Ultimo(), c.mensaje);
        p.ventana.reset();
    }
}

// The lateral's length typed in its windows as the user types it: a stretch
// that takes the lateral past 10 000 m in all is refused in the stretch
// editor, and so is such a total typed in the lateral's dialog; the lateral
// at 10 000 m is taken.
TEST_F(GoteoCalculo, ALateralsTotalLengthTypedInItsWindows) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    // Two stretches of 4 000 m, emitters every 0,5 m.
    const int i = DibujaConUnPunto(Tramo{"1,76E-7", "0,5", "0,5", "40", "4000"});
    ASSERT_GT(i, 0) << ui.Ultimo();
    ASSERT_EQ(red().ConsumosEnRuta[i].NumSubnodos, 1);
    const std::string id = red().ConsumosEnRuta[i].Id.Recortado();
    // The program's own windows again, as Dibuja left them.
    dialogos::ConectaDialogosGoteo(p.ventana.get());
    ui.dichos.clear();

    bool editado = false, visto = false;
    const auto enGoteo = [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->objectName(), "Goteo");
        visto = true;
        Cuando("SubNodos", [&](QWidget* e) {
            auto* lon = e->findChild<QLineEdit*>("Text5");
            ASSERT_NE(lon, nullptr);
            EXPECT_EQ(lon->text(), "4000");
            Escribe(lon, "6000,5");
            e->findChild<QPushButton*>("Command1")->click();
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(ui.Ultimo(), dialogos::TextoLongitudMaximaRamal);
            EXPECT_EQ(red().ConsumosEnRuta[i].Subelementos[1].Longitud, 4000.0f);
            Escribe(lon, "6000");
            e->findChild<QPushButton*>("Command1")->click();
            editado = !e->isVisible();
            if (e->isVisible()) e->findChild<QPushButton*>("Command2")->click();
        });
        auto* grid = d->findChild<QTableWidget*>("MSFlexGrid1");
        ASSERT_NE(grid, nullptr);
        emit grid->cellClicked(0, 0);
        d->findChild<QPushButton*>("CommandButton1")->click();
        ASSERT_TRUE(editado) << ui.Ultimo();
        auto* total = d->findChild<QLineEdit*>("long");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text(), "10000");
        const std::size_t dichos = ui.dichos.size();
        Escribe(total, "10000,5");
        d->findChild<QPushButton*>("Command1")->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui.dichos.size(), dichos + 1);
        EXPECT_EQ(ui.Ultimo(), dialogos::TextoLongitudMaximaRamal);
        Escribe(total, "10000");
        d->findChild<QPushButton*>("Command1")->click();
        EXPECT_FALSE(d->isVisible()) << ui.Ultimo();
        if (d->isVisible()) d->findChild<QPushButton*>("Command2")->click();
    };
    // "Buscar" with "&Mostrar datos" opens the lateral's dialog.
    p.ventana->Accion("Buscar")->trigger();
    auto* b = p.ventana->findChild<mapa::DialogoBusqueda*>();
    ASSERT_NE(b, nullptr);
    QTimer::singleShot(0, enGoteo);
    b->cualo->setText(QString::fromStdString(id));
    b->elemento->setChecked(true);
    b->mostrar->setChecked(true);
    b->Buscar();
    b->hide();
    ASSERT_TRUE(visto);
    const RegConsumoEnRuta& g = red().ConsumosEnRuta[i];
    EXPECT_EQ(g.Subelementos[1].Longitud, 6000.0f);
    EXPECT_EQ(g.Subelementos[2].Longitud, 4000.0f);
    EXPECT_EQ(g.LongitudTotal, 10000.0f);
}

} // namespace
