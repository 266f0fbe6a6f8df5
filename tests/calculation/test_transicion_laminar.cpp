// Pipes at the jump of formulations 9 and 3 from the laminar law to the
// turbulent one at Reynolds number 2300: a head loss between the two laws'
// losses there holds the pipe at the jump, at the flow of that Reynolds
// number, in the solver's answer and in the check alike.
#include "AbrePrueba.h"
#include "Autocomprobacion.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "EvolucionPrueba.h"
#include "LeyEstado.h"
#include "LeyTubo.h"
#include "RedPrueba.h"
#include "SeriePrueba.h"
#include "Sorteos.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "ficheros_red.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// R1 – T1 (50 mm, 100 m) – N1 – T2 (200 mm, 10 m) – R2 at 100 m, N1 at 0 m:
// the flows about T1's jump (0,09 l/s) leave T2 laminar, with next to no
// loss, so that T1 takes nearly all of the difference between the two
// reservoirs, swept from below the jump's laminar loss to above its
// turbulent one. Every answer is the line's exact one, and the flow never
// falls as the difference rises.
TEST(TransicionLaminar, ALossBetweenTheTwoLawsHoldsThePipeAtTheJump) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"transicion_"};
    int enSalto = 0;
    for (const int formula : {9, 3})
        for (const float condicion : {0.0001f, 1000.0f}) {
            LeyTubo t1, t2;
            t1.d = 0.05;
            t1.l = 100;
            t2.d = 0.2;
            t2.l = 10;
            t1.formula = t2.formula = formula;
            t1.rug = t2.rug = formula == 3 ? 140 : 0.0001;
            const double hl = t1.PerdidaLaminarEnSalto(), ht = t1.PerdidaTurbulentaEnSalto();
            ASSERT_LT(hl, ht) << "the turbulent law lies above the laminar one at the jump";
            const double fracciones[] = {0.5, 0.95, 1.02, 1.25, 1.5, 1.75, 1.98, 2.1, 3.0};
            double anterior = 0;
            for (const double fr : fracciones) {
                // Below 1: a share of the laminar loss; 1 to 2: between the
                // two; above 2: a share of the turbulent loss.
                const double dh1 = fr <= 1 ? fr * hl : fr <= 2 ? hl + (fr - 1) * (ht - hl) : (fr - 1) * ht;
                const double q0 = CaudalConPerdida([&](double q) { return t1.Perdida(q); }, dh1);
                const double dh = dh1 + t2.Perdida(q0);
                const double q =
                    CaudalConPerdida([&](double x) { return t1.Perdida(x) + t2.Perdida(x); }, dh);
                SCOPED_TRACE("formula " + std::to_string(formula) + ", conditioning " +
                             std::to_string(condicion) + ", difference " + std::to_string(dh) + " m");
                vorsol16::Descarga();
                RedVacia();
                AjustesSolver();
                ajustes().tipoperdidas = static_cast<float>(formula);
                ajustes().condicion = condicion;
                const int r1 = Embalse("R1", static_cast<float>(100 + dh)), r2 = Embalse("R2", 100);
                const int n1 = Union("N1", 0);
                Tubo("T1", T::Embalse, r1, T::NodoUnion, n1, static_cast<float>(t1.l),
                     static_cast<float>(t1.d), static_cast<float>(t1.rug));
                Tubo("T2", T::NodoUnion, n1, T::Embalse, r2, static_cast<float>(t2.l),
                     static_cast<float>(t2.d), static_cast<float>(t2.rug));
                ui.dichos.clear();
                Calculo::CalculaRegimenPermanente();
                ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
                const Red& r = red();
                const double q1 = r.Conducciones[1].CaudalCalc, q2 = r.Conducciones[2].CaudalCalc;
                EXPECT_NEAR(q1, q, 0.005 * q + 1e-9);
                EXPECT_NEAR(q2, q, 0.005 * q + 1e-9);
                EXPECT_NEAR(r.NodosUnion[1].AlturaPiezomCalc, 100 + t2.Perdida(q), 0.001);
                EXPECT_GE(q1, anterior * (1 - 1e-4));
                anterior = q1;
                if (fr > 1 && fr < 2) {
                    EXPECT_NEAR(q1, t1.CaudalTransicion(), 0.005 * t1.CaudalTransicion());
                    ++enSalto;
                }
            }
        }
    vorsol16::Descarga();
    std::printf("[ salto ] %d answers at the jump\n", enSalto);
}

// The draws of a network whose pipe T81 carries about 0,1 l/s at a Reynolds
// number near 2000, in the series its users run (12 passes at 15,3 % and 28
// at 42,5 %): a pass whose T81 falls between the two laws stands it at the
// jump, and none is refused.
TEST(TransicionLaminar, NoPassOfADrawSeriesIsRefusedForAPipeAtTheJump) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"transicion_series_"};
    vorsol16::Descarga();
    ASSERT_TRUE(AbreCalculo("estado-entre-llamadas.red", ui));
    PreparaSerie();
    std::string rechazos;
    Ganchos().AnadeListadoAlarmas = [&](const std::string& l) {
        if (l.find("no es válido") != std::string::npos) rechazos += l;
    };
    sorteos::EjecutaSeries({{12, 15.3f}, {28, 42.5f}}, {});
    EXPECT_EQ(EstadoCalc().PasTot, 40);
    EXPECT_EQ(EstadoCalc().NumErroresCalculo, 0) << rechazos;
    Ganchos() = Enganches{};
    sorteos::EnlacesEncadenados() = {};
    vorsol16::Descarga();
}

// Answers whose last pass moved the loss of a pipe at the jump by up to the
// head tolerance, its flow moving with it a few per cent off the jump, on no
// law, while the same heads with that pipe at the jump's flow are lawful: a
// draw pass of a large network (T107, 3 % below the jump) and a plain
// network at factory tolerances (T26, 13 % above it, with the laminar
// side's loss). Each is calculated, the pipe at the flow of the transition
// Reynolds number, every element on its law. The check's allowance is what
// it was: with one end of that pipe moved 5 cm, out of the band between the
// two laws, the answer is refused on that pipe.
TEST(TransicionLaminar, APipeLeftNearTheJumpIsPutOnItAndNoFurther) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    const char* casos[][2] = {{"salto-rechazado-en-sorteo.red", "T107"}, {"salto-red-llana.red", "T26"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        UiGuion ui;
        const TrabajoPropio trabajo{"transicion_casos_"};
        vorsol16::Descarga();
        ASSERT_TRUE(AbreCalculo(c[0], ui, 600));
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        ArgumentosSolver& a = Argumentos();
        EXPECT_TRUE(Autocomprobacion::Juzga(a).empty());
        int fila = 0;
        for (int i = 1; i <= a.PARAM_A[11] && fila == 0; ++i)
            if (Autocomprobacion::Etiqueta({Autocomprobacion::Matriz::Tubos, i, {}}) == c[1]) fila = i;
        ASSERT_GT(fila, 0);
        LeyTubo t;
        t.d = a.LOS_TUBOS(fila, 3);
        t.vis = ajustes().viscosidad;
        t.den = ajustes().densidad;
        EXPECT_NEAR(std::fabs(a.LOS_TUBOS(fila, 4)), t.CaudalTransicion(), 1e-4 * t.CaudalTransicion());
        // The head of its initial node: a junction's, or a hydrant's after
        // the junctions.
        const int n = static_cast<int>(a.LOS_TUBOS(fila, 1));
        ASSERT_GE(n, 1);
        ASSERT_LE(n, a.NODOS.Filas() + a.HIDR_REG.Filas());
        float& altura = n <= a.NODOS.Filas() ? a.NODOS(n, 2) : a.HIDR_REG(n - a.NODOS.Filas(), 1);
        for (const float paso : {0.05f, -0.05f}) {
            const float antes = altura;
            altura = antes + paso;
            bool nombrada = false;
            for (const Autocomprobacion::Falta& f : Autocomprobacion::Juzga(a))
                nombrada = nombrada || Autocomprobacion::Etiqueta(f) == c[1];
            EXPECT_TRUE(nombrada) << "moved " << paso * 100 << " cm";
            altura = antes;
        }
    }
    vorsol16::Descarga();
}

#ifdef OMBREX_DRALIV_DIR

class TransicionLaminarEvolucion : public PruebaEvolucion {};

// Two ponds joined by two pipes level a few centimetres apart, their flow
// falling through the jump (0,87 l/s at the first instant): the run goes on
// to the steady situation where they meet, every instant on its law.
TEST_F(TransicionLaminarEvolucion, PondsLevellingThroughTheJumpRunToTheirMeeting) {
    draliv::SustituyeDraliv(nullptr);
    draliv::SustituyeMirvatel(nullptr);
    draliv::Descarga();
    const Entorno bibliotecas("OMBREX_LIB_DIR", OMBREX_DRALIV_DIR);
    UiGuion ui;
    ASSERT_TRUE(AbreCalculo("balsas-se-igualan-en-el-salto-laminar.red", ui));
    Red& r = red();
    r.MaxConsignas = 25;
    r.MaxIntervalos = 100;
    ASSERT_EQ(r.NumBalsas, 2);
    Autocomprobacion::Activa() = true;
    Intervalos(7, 2600.15f);
    evolu().AaA = false;
    ui.respuestas.push_back(Respuesta::Si);
    ASSERT_TRUE(evolu().Ejecutar());
    for (const auto& d : ui.dichos)
        for (const char* mal : {"iteraciones", "no es válido", "Error"})
            EXPECT_EQ(d.texto.find(mal), std::string::npos) << d.texto;
    const int estados = Alarmas::EstadosRed().NuAl;
    EXPECT_GE(estados, 2);
    // The flow only falls as the ponds come together.
    float antes = HUGE_VALF;
    for (int k = 1; k <= estados; ++k) {
        ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
        const float q =
            std::fabs(red().Conducciones[1].CaudalCalc) + std::fabs(red().Conducciones[2].CaudalCalc);
        EXPECT_LE(q, antes * 1.0001f) << "instante " << k;
        antes = q;
    }
    Temporal::CierraEstados();
}

// Seeded random pairs of ponds (flat bottoms and cones) joined by one pipe
// narrow enough that their flow falls through the jump as they level, run
// over a few intervals of 60 s to a day: every run goes to its last instant
// or to the steady situation where they meet, with every instant on its law;
// the ponds keep their water, and their levels come together without
// crossing; the pipe carries the flow the two levels shown give (never
// uphill), and each pond's water moves as its flows at both ends of the
// instant say. The seed and the count come from OMBREX_SEMILLA_NIVELACION
// and OMBREX_NIVELACIONES.
TEST_F(TransicionLaminarEvolucion, RandomPondsLevellingThroughTheJump) {
    const char* semilla = std::getenv("OMBREX_SEMILLA_NIVELACION");
    const char* cuantas = std::getenv("OMBREX_NIVELACIONES");
    const unsigned s0 = semilla ? static_cast<unsigned>(std::strtoul(semilla, nullptr, 10)) : 2300u;
    const int redes = cuantas ? std::atoi(cuantas) : 12;
    std::mt19937 azar(s0);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    // OMBREX_LIB_DIR_PRUEBAS=<folder>: another build's step library.
    const char* otra = std::getenv("OMBREX_LIB_DIR_PRUEBAS");
    const Entorno bibliotecas("OMBREX_LIB_DIR", otra ? otra : OMBREX_DRALIV_DIR);
    // The water a pond holds above its bottom at a level (m³).
    const auto agua = [](const RegBalsa& b, double nivel) {
        const double t = std::tan(b.Pendiente * LeyTubo::kPi / 180.0);
        const double zf = std::sqrt(b.Sección / LeyTubo::kPi) / t, z = zf + nivel;
        return LeyTubo::kPi / 3.0 * t * t * (z * z * z - zf * zf * zf);
    };
    int completas = 0, estacionarias = 0, sinLey = 0, sinCambio = 0;
    double peorLey = 0, peorCambio = 0;
    for (int caso = 0; caso < redes; ++caso) {
        // Bottoms within a metre and at least a metre of water: the common
        // level lies above both bottoms, and neither pond runs dry.
        const float cota1 = static_cast<float>(100 + u(azar)), cota2 = static_cast<float>(100 + u(azar));
        const float nivel1 = static_cast<float>(1 + 3 * u(azar)),
                    nivel2 = static_cast<float>(1 + 3 * u(azar));
        const float pendiente1 = static_cast<float>(20 + 50 * u(azar)),
                    pendiente2 = static_cast<float>(20 + 50 * u(azar));
        const float seccion1 = u(azar) < 0.3 ? 0.0f : static_cast<float>(20 + 300 * u(azar));
        const float seccion2 = u(azar) < 0.3 ? 0.0f : static_cast<float>(20 + 300 * u(azar));
        const float d = static_cast<float>(0.03 + 0.1 * u(azar)), l = static_cast<float>(100 + 900 * u(azar));
        const int n = 4 + static_cast<int>(5 * u(azar));
        const float inct = static_cast<float>(60 * std::pow(1440.0, u(azar)));
        SCOPED_TRACE("seed " + std::to_string(s0) + ", network " + std::to_string(caso));
        SetUp();
        draliv::SustituyeDraliv(nullptr);
        draliv::SustituyeMirvatel(nullptr);
        draliv::Descarga();
        RedVacia(10);
        Red& r = red();
        r.MaxIntervalos = 100;
        r.MaxConsignas = 25;
        const int b1 = Balsa("B1", cota1, nivel1, pendiente1, seccion1),
                  b2 = Balsa("B2", cota2, nivel2, pendiente2, seccion2);
        r.Balsas[b1].NivMin = r.Balsas[b2].NivMin = 0.0f;
        Tubo("T1", CodigoTipoNodo::Balsa, b1, CodigoTipoNodo::Balsa, b2, l, d);
        const double antes = agua(r.Balsas[b1], nivel1) + agua(r.Balsas[b2], nivel2);
        const double alto = std::max(cota1 + nivel1, cota2 + nivel2),
                     bajo = std::min(cota1 + nivel1, cota2 + nivel2);
        Autocomprobacion::Activa() = true;
        Intervalos(n, inct);
        evolu().AaA = false;
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(evolu().Ejecutar());
        bool estacionaria = false;
        for (const auto& x : ui.dichos) {
            estacionaria = estacionaria || x.texto.find("situación estacionaria") != std::string::npos;
            for (const char* mal : {"iteraciones", "no es válido", "Error", "no cuadra", "vacía"})
                EXPECT_EQ(x.texto.find(mal), std::string::npos) << x.texto;
        }
        const int estados = Alarmas::EstadosRed().NuAl;
        if (estacionaria) {
            ++estacionarias;
        } else {
            EXPECT_EQ(estados, n);
            if (estados == n) ++completas;
        }
        bool fueraLey = false, fueraCambio = false;
        BalsasDelEstado previo;
        for (int k = 1; k <= estados; ++k) {
            ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
            const LeyDelEstado ley = LeyEnTubos();
            EXPECT_FALSE(ley.cuestaArriba) << "instant " << k;
            EXPECT_LE(ley.desvio, 0.01) << "instant " << k;
            fueraLey = fueraLey || ley.cuestaArriba || ley.desvio > 0.01;
            peorLey = std::max(peorLey, ley.desvio);
            const BalsasDelEstado ahora = TomaBalsas();
            if (k > 1) {
                const double dt = k == estados && estacionaria ? Temporal::Evolucion().INCT : inct;
                const double fuera = CambioFueraDeCaudales(previo, ahora, dt);
                EXPECT_LE(fuera, 1.0) << "instant " << k;
                fueraCambio = fueraCambio || fuera > 1.0;
                peorCambio = std::max(peorCambio, fuera);
            }
            previo = ahora;
            const RegBalsa &p1 = red().Balsas[1], &p2 = red().Balsas[2];
            EXPECT_NEAR(agua(p1, p1.NivActual) + agua(p2, p2.NivActual), antes, 0.005 * antes)
                << "instant " << k;
            for (const RegBalsa* p : {&p1, &p2}) {
                EXPECT_LE(p->Cota + p->NivActual, alto + 0.01) << "instant " << k;
                EXPECT_GE(p->Cota + p->NivActual, bajo - 0.01) << "instant " << k;
            }
        }
        sinLey += fueraLey ? 1 : 0;
        sinCambio += fueraCambio ? 1 : 0;
        Temporal::CierraEstados();
    }
    std::printf("[ nivelacion ] seed %u: %d pairs, %d run to their end, %d to the steady situation; %d off "
                "their pipe's law (worst %.4f m), %d with levels against their flows (worst %.2f)\n",
                s0, redes, completas, estacionarias, sinLey, peorLey, sinCambio, peorCambio);
}

#endif

} // namespace
