// Ponds that run dry within an interval, through the real step library: the
// run ends at the moment a pond's level reaches its bottom, names the pond,
// and shows that instant; a step is never lengthened by a pond's swing.
#include "Calculo.h"
#include "EvolucionPrueba.h"
#include "LeyEstado.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "ficheros_red.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <regex>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

#ifdef OMBREX_DRALIV_DIR

bool Dijo(const UiGuion& ui, const std::string& texto) {
    for (const auto& d : ui.dichos)
        if (d.texto == texto) return true;
    return false;
}

bool DijoAlgo(const UiGuion& ui, const std::string& trozo) {
    for (const auto& d : ui.dichos)
        if (d.texto.find(trozo) != std::string::npos) return true;
    return false;
}


// The water of a pond above its bottom with `nivel` metres in it (m³), and
// the level that holds `v`: its cone, in double precision.
struct Cono {
    double t, zf; // wall tangent; height of the bottom above the apex
    explicit Cono(const RegBalsa& b)
        : t(std::tan(b.Pendiente * 3.14159265358979 / 180.0)), zf(std::sqrt(b.Sección / 3.14159265358979) / t) {}
    double Volumen(double nivel) const {
        const double z = zf + nivel;
        return 3.14159265358979 / 3.0 * t * t * (z * z * z - zf * zf * zf);
    }
    double Nivel(double v) const {
        return std::cbrt(zf * zf * zf + 3.0 * v / (3.14159265358979 * t * t)) - zf;
    }
};

// Own fine-step integration of the ponds' levels, independent of the step
// library: every `dt` seconds the steady calculation at the ponds' levels
// (each pond a known head) gives their flows, and the volumes advance by the
// mean of the flows at both ends of the step (Heun). Levels at every
// `inct`; the first pond to reach its bottom and when.
struct Referencia {
    std::vector<std::vector<double>> niveles; // [instant][pond], instant 0 the start
    int seca = 0;
    double momento = -1;
    bool fallida = false; // a steady calculation of the integration failed
};

Referencia IntegraFino(int n, double inct, double dt) {
    Red& r = red();
    const int nb = r.NumBalsas;
    std::vector<Cono> conos;
    std::vector<double> v(static_cast<std::size_t>(nb) + 1, 0.0);
    for (int i = 1; i <= nb; ++i) {
        conos.emplace_back(r.Balsas[i]);
        v[static_cast<std::size_t>(i)] = conos.back().Volumen(r.Balsas[i].NivInicial);
    }
    Referencia ref;
    auto caudales = [&](const std::vector<double>& vol) {
        for (int i = 1; i <= nb; ++i)
            r.Balsas[i].NivInicial =
                static_cast<float>(std::max(0.0, conos[static_cast<std::size_t>(i - 1)].Nivel(vol[static_cast<std::size_t>(i)])));
        EstadoCalc().MS = 0;
        // The reference only needs the flows of the solver's steady answer
        // at the ponds' levels: it takes them with the check of every
        // answer off, so that a verdict on the answer (the program's run
        // gives it, and the test compares that run's messages) never ends
        // the integration; a calculation that fails still does.
        Autocomprobacion::Activa() = false;
        Calculo::CalculaRegimenPermanente();
        Autocomprobacion::Activa() = true;
        ref.fallida = ref.fallida || EstadoCalc().MS < 0;
        std::vector<double> q(static_cast<std::size_t>(nb) + 1, 0.0);
        for (int i = 1; i <= nb; ++i)
            q[static_cast<std::size_t>(i)] = r.Balsas[i].ConsumoCalc;
        return q;
    };
    std::vector<float> inicial;
    for (int i = 1; i <= nb; ++i)
        inicial.push_back(r.Balsas[i].NivInicial);
    auto niveles = [&] {
        std::vector<double> l;
        for (int i = 1; i <= nb; ++i)
            l.push_back(conos[static_cast<std::size_t>(i - 1)].Nivel(v[static_cast<std::size_t>(i)]));
        ref.niveles.push_back(l);
    };
    niveles();
    const int pasos = static_cast<int>(std::lround(inct / dt));
    for (int k = 1; k <= n && ref.seca == 0 && !ref.fallida; ++k) {
        for (int p = 0; p < pasos && ref.seca == 0 && !ref.fallida; ++p) {
            const auto q1 = caudales(v);
            auto w = v;
            for (int i = 1; i <= nb; ++i)
                w[static_cast<std::size_t>(i)] += q1[static_cast<std::size_t>(i)] * dt;
            const auto q2 = caudales(w);
            for (int i = 1; i <= nb; ++i) {
                const auto u = static_cast<std::size_t>(i);
                const double media = 0.5 * (q1[u] + q2[u]);
                if (v[u] + media * dt < 0.0 && ref.seca == 0) {
                    ref.seca = i;
                    ref.momento = (k - 1) * inct + p * dt + v[u] / -media;
                }
            }
            if (ref.seca != 0) break;
            for (int i = 1; i <= nb; ++i)
                v[static_cast<std::size_t>(i)] += 0.5 * (q1[static_cast<std::size_t>(i)] + q2[static_cast<std::size_t>(i)]) * dt;
        }
        if (ref.seca == 0) niveles();
    }
    for (int i = 1; i <= nb; ++i)
        r.Balsas[i].NivInicial = r.Balsas[i].NivActual = inicial[static_cast<std::size_t>(i - 1)];
    estado().ModoResultados = 0;
    return ref;
}

// What the run named empty: the pond's Id and the instant, or none.
std::optional<std::pair<std::string, int>> Vacia(const UiGuion& ui) {
    static const std::regex patron("La balsa (.*) se ha quedado vacía en el instante ([0-9]+)\\.");
    std::smatch m;
    for (const auto& d : ui.dichos)
        if (std::regex_match(d.texto, m, patron)) return std::make_pair(m[1].str(), std::stoi(m[2].str()));
    return std::nullopt;
}

class BalsaSeca : public PruebaEvolucion {
  protected:
    // A network of tests/data/calculation, for a run through the real library.
    void Abre(const char* nombre) {
        Real();
        UiGuion ui;
        ASSERT_TRUE(ficheros::AbreRed(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / nombre)
                        .correcta)
            << ui.Ultimo();
    }
    // An empty network for a run through the real library.
    void Real() {
        draliv::SustituyeDraliv(nullptr);
        draliv::SustituyeMirvatel(nullptr);
        draliv::Descarga();
        RedVacia(80);
        Red& r = red();
        for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosPresionRegulada,
                       &r.MaxNodosConsumoConocido, &r.MaxHidrantes, &r.MaxEmisores, &r.MaxNodosSinCondicion,
                       &r.MaxNodosDobleCondicion, &r.MaxConducciones, &r.MaxConsumosEnRuta,
                       &r.MaxValvulasRegulacion, &r.MaxBombas, &r.MaxElesks})
            *m = 80;
        r.MaxConsignas = 25;
        r.MaxIntervalos = 100;
        ficheros::DimensionaRed(r);
    }
    // The known-consumption nodes open, and the first `hidrantes` hydrants.
    void Abiertos(int hidrantes) {
        MatrizPatron& p = patrones().PatronApertura;
        for (int i = 1; i <= p.Filas(); ++i)
            for (int j = 1; j <= p.Columnas(); ++j)
                p(i, j) = i <= red().NumNodosConsumoConocido + hidrantes ? 1 : 0;
    }
    // OMBREX_LIB_DIR_PRUEBAS=<folder>: the tables run on another build's
    // step library, to set its figures beside this one's.
    std::unique_ptr<Entorno> bibliotecas_ = std::make_unique<Entorno>(
        "OMBREX_LIB_DIR", std::getenv("OMBREX_LIB_DIR_PRUEBAS") ? std::getenv("OMBREX_LIB_DIR_PRUEBAS")
                                                                : OMBREX_DRALIV_DIR);
};

// Every node of the state shown balances: what its pipes bring equals what it
// gives (a pond: minus its flow into it), within `relativa` of all the water
// that moves or `minimo` (m³/s), whichever is larger.
void CompruebaBalance(double relativa = 1e-3, double minimo = 0.0) {
    const Red& r = red();
    std::map<std::pair<int, int>, double> neto;
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& c = r.Conducciones[i];
        neto[{c.TipoNodoInicial, c.IndNodoInicial}] -= c.CaudalCalc;
        neto[{c.TipoNodoFinal, c.IndNodoFinal}] += c.CaudalCalc;
    }
    namespace T = CodigoTipoNodo;
    // Within the solver's own tolerance, against all the water that moves.
    double escala = 1e-6;
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        escala += std::fabs(r.NodosConsumoConocido[i].Demanda);
    for (int i = 1; i <= r.NumHidrantes; ++i)
        escala += std::fabs(r.Hidrantes[i].ConsumoCalc);
    for (int i = 1; i <= r.NumBalsas; ++i)
        escala += std::fabs(r.Balsas[i].ConsumoCalc);
    const double tol = std::max(relativa * escala, minimo);
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        EXPECT_NEAR((neto[{T::NodoUnion, i}]), 0.0, tol) << r.NodosUnion[i].Id.Recortado();
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        EXPECT_NEAR((neto[{T::NodoConsumoConocido, i}]), r.NodosConsumoConocido[i].Demanda, tol)
            << r.NodosConsumoConocido[i].Id.Recortado();
    for (int i = 1; i <= r.NumHidrantes; ++i)
        EXPECT_NEAR((neto[{T::Hidrante, i}]), r.Hidrantes[i].ConsumoCalc, tol) << r.Hidrantes[i].Id.Recortado();
    for (int i = 1; i <= r.NumBalsas; ++i)
        EXPECT_NEAR((neto[{T::Balsa, i}]), r.Balsas[i].ConsumoCalc, tol) << r.Balsas[i].Id.Recortado();
}

// One pond, 205 m² at its bottom, 28,3° walls, 1,83 m of water (about
// 423 m³). Feeding its known-consumption nodes alone (0,095 m³/s, fixed) it
// runs dry some 4 450 s into the first interval of 6 300 s; with ten hydrants
// open too (0,237 m³/s) after about 1 800 s, more than its cone holds above
// its apex over the whole interval: that step once ended advising a lower
// conditioning coefficient.
TEST_F(BalsaSeca, APondRunningDryEndsTheRunAtThatMomentAndShowsIt) {
    const struct {
        int hidrantes;
        int instante60; // the interval of 60 s in which it runs dry
    } casos[] = {{0, 75}, {10, 30}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hidrantes);
        SetUp();
        Abre("balsa-se-vacia.red");
        Red& r = red();
        ASSERT_EQ(r.NumBalsas, 1);
        Intervalos(4, 6300.0f);
        Abiertos(c.hidrantes);
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        int mostrados = 0;
        Temporal::Ventanas().MuestraEstados = [&](int n) { mostrados = n; };
        const RegBalsa inicial = r.Balsas[1];
        ASSERT_TRUE(evolu().Ejecutar());

        EXPECT_TRUE(Dijo(ui, "La balsa B1 se ha quedado vacía en el instante 1.")) << ui.Ultimo();
        EXPECT_FALSE(DijoAlgo(ui, "coeficiente de condicionado")) << ui.Ultimo();
        EXPECT_FALSE(DijoAlgo(ui, "situación estacionaria"));
        EXPECT_FALSE(DijoAlgo(ui, "Error en la rutina"));
        EXPECT_TRUE(DijoAlgo(ui, "Sólo se han completado 1 pases de los 4 necesarios."));
        EXPECT_EQ(mostrados, 1);
        ASSERT_EQ(Alarmas::EstadosRed().NuAl, 1);
        ASSERT_TRUE(Alarmas::LeeCasoMalo(1));
        const RegBalsa& b = r.Balsas[1];
        EXPECT_GE(b.NivActual, 0.0f);
        EXPECT_LT(b.NivActual, 0.001f);
        EXPECT_LT(b.ConsumoCalc, 0.0f);
        CompruebaBalance();
        const float momento = Temporal::Evolucion().INCT;

        if (c.hidrantes == 0) {
            // Against the cone's own volume: the nodes' demands are fixed, so
            // the pond gives the same flow all along.
            const double pi = 3.14159265358979, tg = std::tan(inicial.Pendiente * pi / 180.0);
            const double zFondo = std::sqrt(inicial.Sección / pi) / tg, zInicio = zFondo + inicial.NivInicial;
            const double volumen = pi / 3.0 * tg * tg * (std::pow(zInicio, 3) - std::pow(zFondo, 3));
            const double esperado = volumen / -b.ConsumoCalc;
            EXPECT_NEAR(momento, esperado, 0.002 * esperado);
        }

        // The same run over intervals of 60 s: the level reaches the bottom
        // in the interval that holds that moment, at nearly the same moment,
        // and the instants before it balance.
        SetUp();
        Abre("balsa-se-vacia.red");
        Intervalos(100, 60.0f);
        Abiertos(c.hidrantes);
        UiGuion fino;
        fino.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(evolu().Ejecutar());
        const int k = c.instante60;
        ASSERT_TRUE(Dijo(fino, "La balsa B1 se ha quedado vacía en el instante " + std::to_string(k) + "."))
            << fino.Ultimo();
        EXPECT_NEAR(60.0f * static_cast<float>(k - 1) + Temporal::Evolucion().INCT, momento, 0.003f * momento);
        for (int j = 1; j <= k; j += k / 3) {
            ASSERT_TRUE(Alarmas::LeeCasoMalo(j));
            CompruebaBalance();
        }
    }
}

// With its alarm set, the pond's own message names it: the level at its
// bottom is below its least level.
TEST_F(BalsaSeca, WithTheLevelAlarmSetThePondsOwnMessageNamesIt) {
    Abre("balsa-se-vacia.red");
    red().Balsas[1].NivMin = 0.2f;
    Intervalos(4, 6300.0f);
    Abiertos(10);
    UiGuion ui;
    ASSERT_TRUE(evolu().AaA && evolu().NivBa);
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_TRUE(Dijo(ui, "El nivel de la balsa B1\n\r está fuera de sus límites")) << ui.Ultimo();
    EXPECT_FALSE(DijoAlgo(ui, "coeficiente de condicionado"));
    EXPECT_FALSE(DijoAlgo(ui, "se ha quedado vacía"));
}

// Three ponds exchanging water with every outlet closed but four hydrants:
// B1 (66 m² at its bottom) gives more than it holds above its bottom within
// 4 620 s. The swing of its level once lengthened the step to 8 252 s and the
// run ended in "Error en la rutina de cálculo".
TEST_F(BalsaSeca, ThreePondsTheSwingNeverLengthensTheStep) {
    Abre("tres-balsas.red");
    Red& r = red();
    ASSERT_EQ(r.NumBalsas, 3);
    Intervalos(3, 4620.0f);
    MatrizPatron& p = patrones().PatronApertura;
    for (int i = 1; i <= p.Filas(); ++i)
        for (int j = 1; j <= p.Columnas(); ++j)
            p(i, j) = (148 >> (i - 1)) & 1;
    evolu().AaA = false;
    UiGuion ui;
    ui.respuestas.push_back(Respuesta::Si);
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_TRUE(Dijo(ui, "La balsa B1 se ha quedado vacía en el instante 1.")) << ui.Ultimo();
    EXPECT_FALSE(DijoAlgo(ui, "Error en la rutina"));
    EXPECT_FALSE(DijoAlgo(ui, "coeficiente de condicionado"));
    EXPECT_LE(Temporal::Evolucion().INCT, 4620.0f);
    ASSERT_TRUE(Alarmas::LeeCasoMalo(1));
    EXPECT_GE(r.Balsas[1].NivActual, 0.0f);
    EXPECT_LT(r.Balsas[1].NivActual, 0.001f);
    CompruebaBalance();
}


// The largest departures from the integration met: of a dry moment, in
// intervals; of a level, in its change over the interval (plus 5 cm).
double& DesvioMomento() {
    static double d = 0;
    return d;
}
double& DesvioNivel() {
    static double d = 0;
    return d;
}

// Pond `b` holds what the program takes as no water: within 1 cm of its
// bottom or, a cone without a bottom area, less than a litre.
bool VaciaComoLaPrograma(const RegBalsa& b) {
    return b.NivActual < 0.01f || (b.Sección == 0.0f && Cono(b).Volumen(b.NivActual) < 1e-3);
}

// A run checked against the fine-step integration: a pond is named empty
// only when the state shown holds it within 1 cm of its bottom, at the
// moment the integration empties it; a run that names none reaches its last
// instant (or stops on a steady situation, its flows stopped under the
// step's rule); the levels of every whole instant agree with the integration
// within what the step's trapezoidal rule leaves over a whole interval.
// The program over a quarter of the interval: the ponds' levels at the end
// of each whole interval, and the moment it names a pond empty (-1: none).
struct Cuarto {
    std::vector<std::vector<double>> niveles; // [instant - 1][pond]
    double momento = -1;
};

void ComparaConReferencia(const UiGuion& ui, const Referencia& ref, int n, float inct,
                          const std::function<Cuarto()>& cuarto = {}) {
    Red& r = red();
    const auto vacia = Vacia(ui);
    const int mostrados = Alarmas::EstadosRed().NuAl;
    for (const auto& d : ui.dichos)
        EXPECT_EQ(d.texto.find("Error"), std::string::npos) << d.titulo << ": " << d.texto;
    const bool estacionaria = DijoAlgo(ui, "situación estacionaria");
    // Where the run is farther from the integration than the bound, the
    // same run over a quarter of the interval tells the trapezoid's own
    // error, which shrinks with the interval, from a fault, which does not.
    std::optional<Cuarto> q;
    const auto enCuarto = [&]() -> const Cuarto* {
        if (!cuarto) return nullptr;
        if (!q) q = cuarto();
        return &*q;
    };
    double momento = -1;
    int b = 0;
    std::vector<int> vacias; // the ponds empty in the state shown
    if (vacia) {
        for (int i = 1; i <= r.NumBalsas; ++i)
            if (r.Balsas[i].Id.Recortado() == vacia->first) b = i;
        ASSERT_NE(b, 0);
        ASSERT_EQ(mostrados, vacia->second);
        ASSERT_TRUE(Alarmas::LeeCasoMalo(mostrados));
        EXPECT_LT(std::fabs(r.Balsas[b].NivActual), 0.01f) << vacia->first;
        momento = (vacia->second - 1) * static_cast<double>(inct) + Temporal::Evolucion().INCT;
        for (int i = 1; i <= r.NumBalsas; ++i)
            if (VaciaComoLaPrograma(r.Balsas[i])) vacias.push_back(i);
    }
    const int completos =
        std::min<int>(vacia || estacionaria ? mostrados - 1 : mostrados, static_cast<int>(ref.niveles.size()) - 1);
    std::vector<std::vector<double>> niveles; // the run's, [instant - 1][pond]
    std::vector<std::string> ids;
    for (int i = 1; i <= r.NumBalsas; ++i)
        ids.push_back(r.Balsas[i].Id.Recortado());
    for (int k = 1; k <= completos; ++k) {
        ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
        niveles.emplace_back();
        for (int i = 1; i <= r.NumBalsas; ++i)
            niveles.back().push_back(r.Balsas[i].NivActual);
    }
    if (vacia) {
        if (ref.seca != 0) {
            // The step's flows fall evenly over it: where the pond's flow
            // bends within the interval that leaves up to a fifth of it.
            // Another pond may be named where both run dry within what the
            // program takes as empty: it names the one it found first.
            if (ref.seca != b) {
                EXPECT_TRUE(std::find(vacias.begin(), vacias.end(), ref.seca) != vacias.end())
                    << "named " << vacia->first << " at " << momento << " s, the integration empties "
                    << ids[static_cast<std::size_t>(ref.seca - 1)] << " at " << ref.momento << " s; it holds "
                    << r.Balsas[ref.seca].NivActual << " m in the state shown";
            }
            const double desvio = std::fabs(momento - ref.momento);
            bool metodo = false;
            if (desvio > 0.2 * inct)
                if (const Cuarto* c = enCuarto(); c && c->momento >= 0)
                    metodo = std::fabs(c->momento - ref.momento) <= 0.5 * desvio;
            if (!metodo) {
                EXPECT_NEAR(momento, ref.momento, 0.2 * inct);
            }
            DesvioMomento() = std::max(DesvioMomento(), desvio / inct);
        } else {
            // The integration keeps water in it past that moment only when
            // its flow falls within the interval more than the rule takes.
            EXPECT_GT(ref.niveles.size(), static_cast<std::size_t>(vacia->second - 1));
        }
    } else if (estacionaria) {
        EXPECT_TRUE(Alarmas::EstadosRed().UltimoIntervalo > 0.0f);
    } else {
        if (ref.seca != 0) {
            EXPECT_GT(ref.momento, n * static_cast<double>(inct) * 0.95);
        }
        EXPECT_EQ(mostrados, n) << ui.Ultimo();
    }
    for (int k = 1; k <= completos; ++k) {
        for (std::size_t u = 0; u < ids.size(); ++u) {
            const auto uk = static_cast<std::size_t>(k);
            const double cambio = std::fabs(ref.niveles[uk][u] - ref.niveles[uk - 1][u]);
            const double desvio = std::fabs(niveles[uk - 1][u] - ref.niveles[uk][u]);
            DesvioNivel() = std::max(DesvioNivel(), desvio / (0.05 + cambio));
            // The trapezoidal rule over a whole interval leaves up to about
            // a third of the level's change where its flow bends within it,
            // and some centimetres where it turns back.
            const double cota = 0.05 + 0.4 * cambio;
            bool metodo = false;
            if (desvio > cota)
                if (const Cuarto* c = enCuarto(); c && c->niveles.size() >= uk) {
                    const double d4 = std::fabs(c->niveles[uk - 1][u] - ref.niveles[uk][u]);
                    metodo = d4 <= 0.25 * desvio && d4 <= cota;
                }
            if (!metodo) {
                EXPECT_LE(desvio, cota) << ids[u] << " instante " << k;
            }
        }
    }
}

// Pond BA (5 m of water) feeds pond BB through two 300 mm pipes. As BB
// fills, BA gives less: over 2 h its start flow would take more than it
// holds, and the run once named it empty while it held 2 m and gave 56 l/s.
TEST_F(BalsaSeca, APondFeedingAnotherIsNamedEmptyOnlyAtItsBottom) {
    Abre("balsa-en-balsa.red");
    ASSERT_EQ(red().NumBalsas, 2);
    const Referencia ref = IntegraFino(8, 7200.0, 20.0);
    SetUp();
    Abre("balsa-en-balsa.red");
    Intervalos(8, 7200.0f);
    evolu().AaA = false;
    UiGuion ui;
    ui.respuestas.push_back(Respuesta::Si);
    ASSERT_TRUE(evolu().Ejecutar());
    ComparaConReferencia(ui, ref, 8, 7200.0f);
    // BA meets BB's level within the second interval: a steady situation.
    EXPECT_TRUE(Dijo(ui, "Se ha alcanzado una situación estacionaria en el instante 2.")) << ui.Ultimo();
    EXPECT_FALSE(Vacia(ui));
}

// The water all the ponds hold at the state shown (m³).
double AguaEnBalsas() {
    double v = 0;
    for (int i = 1; i <= red().NumBalsas; ++i)
        v += Cono(red().Balsas[i]).Volumen(red().Balsas[i].NivActual);
    return v;
}

// Ponds joined only to each other, flat bottoms and cones, that meet within
// an interval or long before its end, or where one runs dry into the others:
// whatever the interval, every state shown holds the water they had (one
// trapezoid over a whole day once left two with nine times as much; a pond
// named empty once took 0,81 % of the water with it; two ponds that answer
// within minutes, over intervals of more than a day, once ran out of pieces
// and had their first instant refused), no level is below a bottom, a pond
// named empty is at its bottom, and where they have met they stand at their
// common level.
TEST_F(BalsaSeca, PondsThatOnlyExchangeWaterKeepItWhateverTheInterval) {
    const struct {
        const char* red;
        int n;
        float inct;
        double comun;      // the level both end at (m; 0: not reached)
        const char* vacia; // the pond named empty, or none
    } casos[] = {
        {"dos-balsas-100m2.red", 8, 86400.0f, 3.44, nullptr},
        {"dos-balsas-100m2.red", 8, 7200.0f, 0.0, nullptr},
        {"dos-balsas-100m2.red", 8, 60.0f, 0.0, nullptr},
        {"dos-balsas-100m2.red", 2, 1e6f, 3.44, nullptr},
        {"dos-conos-5m-1m.red", 8, 7200.0f, 3.98, nullptr},
        {"dos-conos-5m-1m.red", 4, 1e6f, 3.98, nullptr},
        {"dos-conos-2m-0.5m.red", 8, 7200.0f, 1.60, nullptr},
        {"balsa-en-balsa.red", 8, 7200.0f, 0.0, nullptr},
        {"balsa-en-balsa.red", 2, 1.2e5f, 0.0, nullptr},
        {"balsa-en-balsa.red", 8, 1e6f, 0.0, nullptr},
        {"agua-al-vaciarse-una-balsa.red", 5, 19856.9f, 0.0, "B2"},
        {"balsa-se-vacia-hacia-un-cono.red", 7, 1132.18f, 0.0, "B1"},
        {"balsa-empinada-se-vacia.red", 4, 468.133f, 0.0, "B3"},
        {"tres-balsas-en-intervalos-de-un-dia.red", 4, 94714.7734f, 0.0, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.red) + " " + std::to_string(c.n) + " x " + std::to_string(c.inct));
        SetUp();
        Abre(c.red);
        const int nb = red().NumBalsas;
        ASSERT_GE(nb, 2);
        const double agua = AguaEnBalsas();
        Intervalos(c.n, c.inct);
        evolu().AaA = false;
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(evolu().Ejecutar());
        const auto vacia = Vacia(ui);
        EXPECT_EQ(vacia ? vacia->first : "", c.vacia ? c.vacia : "") << ui.Ultimo();
        for (const char* mal : {"Error", "no cuadra", "coeficiente"})
            EXPECT_FALSE(DijoAlgo(ui, mal)) << ui.Ultimo();
        const int mostrados = Alarmas::EstadosRed().NuAl;
        ASSERT_GE(mostrados, 1);
        for (int k = 1; k <= mostrados; ++k) {
            ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
            EXPECT_NEAR(AguaEnBalsas(), agua, 0.005 * agua) << "instante " << k;
            for (int i = 1; i <= nb; ++i)
                EXPECT_GE(red().Balsas[i].NivActual, 0.0f) << "instante " << k;
            CompruebaBalance();
        }
        std::printf("[ balsas ] %s %d x %g s: %d estados,", c.red, c.n, static_cast<double>(c.inct), mostrados);
        for (int i = 1; i <= nb; ++i)
            std::printf(" %s %.4f m,", red().Balsas[i].Id.Recortado().c_str(),
                        static_cast<double>(red().Balsas[i].NivActual));
        std::printf(" agua %.1f de %.1f m³\n", AguaEnBalsas(), agua);
        for (int i = 1; i <= nb; ++i) {
            const std::string id = red().Balsas[i].Id.Recortado();
            if (c.comun > 0.0) {
                EXPECT_NEAR(red().Balsas[i].NivActual, c.comun, 0.01) << id;
            }
            if (c.vacia && id == c.vacia) {
                EXPECT_LT(red().Balsas[i].NivActual, 0.01f) << id;
            }
        }
    }
}

// Ponds named empty are at their bottom in the state shown: B1 with 2,96 m
// once was, drawn in a swing to the head of its junction, and so was a cone
// of needle walls (its 5 m hold a few cm³) shown at 5 m. B1 runs dry neither
// in the integration nor at shorter intervals. Networks of the random table
// once lost: two ponds that meet 400 s into the interval, whose halves stopped
// where the steady calculation does not converge (B1 2 mm below B2); a cone
// named empty against a first guess that drew the other two ponds far past
// their meeting, the instant then refused; a cone whose last litre the
// steady calculation does not solve, the run ended in "Se ha superado el
// máximo número de iteraciones". Ponds that only drain into others, where the
// step's answers jump from a pond with a few centimetres left to one drawn
// below its bottom: a small pond into a cone and a wide-walled one of 25 cm
// into two others once had their instant refused ("no cuadra"); the pond of
// 2,4 m² at its bottom into a wide one and a cone was named empty with its
// last 0,15 m³ given to none. Two ponds draining into a third over steps cut
// in seven pieces, each piece's level within its tolerance of its water: the
// pieces' departures once added up and the fourth instant was refused. A
// cone left with less than a litre where the longer steps do not converge
// once ended the run in "Se ha superado el máximo número de iteraciones";
// then it was named empty with its last 0,3 l/s climbing 9,6 cm into the
// other pond: its level meets the other's 9,6 cm above its bottom, where the
// two end at a steady situation.
TEST_F(BalsaSeca, APondNamedEmptyIsShownAtItsBottom) {
    const struct {
        const char* red;
        int n;
        float inct;
        bool seca;
    } casos[] = {{"balsa-vacia-con-2.96m.red", 4, 2309.6f, false},
                 {"balsa-aguja.red", 4, 600.0f, true},
                 {"dos-balsas-se-igualan-en-medio-paso.red", 4, 777.54834f, false},
                 {"cono-junto-a-dos-balsas-que-se-igualan.red", 4, 2238.17822f, false},
                 {"cono-con-menos-de-un-litro.red", 4, 1542.91357f, true},
                 {"balsa-se-vacia-hacia-un-cono.red", 7, 1132.18f, true},
                 {"balsa-empinada-se-vacia.red", 4, 468.133f, true},
                 {"agua-al-vaciarse-una-balsa.red", 5, 19856.9f, true},
                 {"tres-balsas-paso-en-trozos.red", 4, 1788.40259f, false},
                 {"cono-vacio-cuando-el-paso-no-converge.red", 4, 1777.75171f, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        SetUp();
        Abre(c.red);
        evolu().AaA = false;
        const Referencia ref = IntegraFino(c.n, c.inct, c.inct / 120.0);
        SetUp();
        Abre(c.red);
        Intervalos(c.n, c.inct);
        evolu().AaA = false;
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(evolu().Ejecutar());
        EXPECT_FALSE(DijoAlgo(ui, "no cuadra")) << ui.Ultimo();
        EXPECT_FALSE(DijoAlgo(ui, "iteraciones")) << ui.Ultimo();
        const auto vacia = Vacia(ui);
        EXPECT_EQ(vacia.has_value(), c.seca) << ui.Ultimo();
        // Where the integration empties a pond too, which one and when are
        // judged against it.
        if (vacia && ref.seca == 0) {
            ASSERT_TRUE(Alarmas::LeeCasoMalo(Alarmas::EstadosRed().NuAl));
            for (int i = 1; i <= red().NumBalsas; ++i) {
                if (red().Balsas[i].Id.Recortado() == vacia->first) {
                    EXPECT_LT(red().Balsas[i].NivActual, 0.01f);
                }
            }
        } else {
            ComparaConReferencia(ui, ref, c.n, c.inct);
        }
    }
}

// The largest departures of a run's states from one answer: of a pipe's law
// (m), the states with water running uphill, and of a pond's change of water
// from its flows (above 1: beyond what they allow).
struct Juicio {
    double ley = 0, cambio = 0;
    int cuestaArriba = 0;
    std::string donde; // the first state and pipe or pond that fails
};

// Every state the run shows (intervals of `inct`, the last one as long as the
// run says where it stopped early on a dry pond or a steady situation):
// flows against heads within 1 cm, none uphill, and each pond's water
// against its flows.
Juicio JuzgaEstados(const UiGuion& ui, float inct) {
    Juicio j;
    const int mostrados = Alarmas::EstadosRed().NuAl;
    const bool corto = Vacia(ui) || DijoAlgo(ui, "situación estacionaria");
    BalsasDelEstado antes;
    for (int k = 1; k <= mostrados; ++k) {
        if (!Alarmas::LeeCasoMalo(k)) {
            ADD_FAILURE() << "instante " << k;
            break;
        }
        const LeyDelEstado ley = LeyEnTubos();
        const bool mal = ley.cuestaArriba || ley.desvio > 0.01;
        EXPECT_FALSE(mal) << "instante " << k << ", " << ley.tubo << (ley.cuestaArriba ? " cuesta arriba, " : ", ")
                          << ley.desvio << " m";
        if (mal && j.donde.empty()) j.donde = "instante " + std::to_string(k) + " " + ley.tubo;
        j.ley = std::max(j.ley, ley.desvio);
        j.cuestaArriba += ley.cuestaArriba ? 1 : 0;
        const BalsasDelEstado ahora = TomaBalsas();
        if (k > 1) {
            const double dt = k == mostrados && corto ? Temporal::Evolucion().INCT : inct;
            int b = 0;
            const double fuera = CambioFueraDeCaudales(antes, ahora, dt, &b);
            EXPECT_LE(fuera, 1.0) << "instante " << k << ", balsa " << b;
            if (fuera > 1.0 && j.donde.empty())
                j.donde = "instante " + std::to_string(k) + " balsa " + red().Balsas[b].Id.Recortado();
            j.cambio = std::max(j.cambio, fuera);
        }
        antes = ahora;
    }
    return j;
}

// Every state a run shows is one answer: its pipes carry the flows that the
// heads of their ends give (the ponds at the levels shown), and each pond's
// water changes from one state to the next as its flows at both say. Two
// ponds levelling in a chain or round a junction once froze a millimetre
// apart with 1,6 l/s running from the lower into the higher over twenty
// states (their flows crossed within each step and the levels never moved):
// they end, levelled, at a steady situation. The state where a pond runs dry
// once showed the heads of a moment before (a needle cone named empty with
// 134 l/s against 3 m, a cone with 1,7 l/s against 0,62 m). Ponds that run
// dry within a later instant once had that instant refused ("no cuadra",
// "Error en la rutina de cálculo"), and a pond was named empty while a cone
// beside it ran dry first.
TEST_F(BalsaSeca, EveryStateShownIsOneAnswerOfItsLevels) {
    const struct {
        const char* red;
        int n;
        float inct;
        const char* vacia; // the pond named empty, or none
        int instante;      // the instant it is named in
        double momento;    // when from the start (s), as runs at a quarter or a
                           // sixteenth of the interval find it (0: not judged)
        bool estacionaria; // the ponds end levelled, at a steady situation
    } casos[] = {
        {"nivelacion-en-cadena-se-congela.red", 20, 14916.6f, nullptr, 0, 0.0, true},
        {"nivelacion-en-pareja-se-congela.red", 6, 110964.0f, nullptr, 0, 0.0, true},
        {"balsa-aguja.red", 4, 600.0f, "BA", 1, 0.0, false},
        {"cono-se-vacia-alturas-de-antes.red", 4, 607353.0f, "B2", 1, 0.0, false},
        {"balsa-se-vacia-rechazada.red", 4, 647.098f, "B2", 4, 2371.0, false},
        {"nivelacion-balsa-se-vacia-rechazada.red", 7, 323393.0f, "B1", 1, 179727.0, false},
        {"cono-se-vacia-antes-que-otra.red", 4, 2011.4f, "B1", 1, 435.5, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.red) + " " + std::to_string(c.n) + " x " + std::to_string(c.inct));
        SetUp();
        Abre(c.red);
        Intervalos(c.n, c.inct);
        evolu().AaA = false;
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(evolu().Ejecutar());
        for (const char* mal : {"no cuadra", "Error", "iteraciones", "coeficiente"})
            EXPECT_FALSE(DijoAlgo(ui, mal)) << ui.Ultimo();
        const auto vacia = Vacia(ui);
        const bool estacionaria = DijoAlgo(ui, "situación estacionaria");
        if (c.vacia) {
            EXPECT_EQ(vacia ? vacia->first + " " + std::to_string(vacia->second) : std::string("ninguna"),
                      std::string(c.vacia) + " " + std::to_string(c.instante))
                << ui.Ultimo();
            if (vacia && c.momento > 0.0) {
                const double momento = (vacia->second - 1) * static_cast<double>(c.inct) + Temporal::Evolucion().INCT;
                EXPECT_NEAR(momento, c.momento, 0.005 * c.momento);
            }
        } else {
            EXPECT_FALSE(vacia) << ui.Ultimo();
        }
        EXPECT_EQ(estacionaria, c.estacionaria) << ui.Ultimo();
        const int mostrados = Alarmas::EstadosRed().NuAl;
        EXPECT_GE(mostrados, 1) << ui.Ultimo();
        const Juicio j = JuzgaEstados(ui, c.inct);
        std::printf("[ un estado ] %s %d x %g s: %d estados, %s%s; ley %.4f m, %d cuesta arriba, cambio %.2f\n",
                    c.red, c.n, static_cast<double>(c.inct), mostrados,
                    vacia ? ("vacía " + vacia->first + " en " + std::to_string(vacia->second) + " a los " +
                             std::to_string((vacia->second - 1) * static_cast<double>(c.inct) + Temporal::Evolucion().INCT) + " s")
                                .c_str()
                          : "ninguna vacía",
                    estacionaria ? ", estacionaria" : "", j.ley, j.cuestaArriba, j.cambio);
    }
}

// A small steep pond and a cone round a junction meet within the first
// interval of 3 973 s, a few minutes into it. Each piece of the step once
// threw their levels past each other (the flow turned within it), so that
// the pieces never found the meeting: the first state showed them a third of
// a millimetre apart with 0,28 l/s running between them, and the three after
// it the same levels with the same flow. They end levelled, at the steady
// situation, and every state shown is one answer.
TEST_F(BalsaSeca, PondsThatMeetWithinAPieceEndLevelledAndSteady) {
    Real();
    namespace T = CodigoTipoNodo;
    const int j = Union("J1", 80.0f);
    const int b1 = Balsa("B1", 109.722473f, 4.17799807f, 39.6677246f, 0.532925904f);
    const int b2 = Balsa("B2", 106.746552f, 3.88752007f, 27.6392078f, 0.0f);
    for (const int b : {b1, b2})
        red().Balsas[b].NivMin = 0.0f;
    Tubo("T1", T::Balsa, b1, T::NodoUnion, j, 145.51239f, 0.35033673f);
    Tubo("T2", T::Balsa, b2, T::NodoUnion, j, 721.522583f, 0.227053598f);
    const double agua = AguaEnBalsas();
    Intervalos(4, 3973.27832f);
    evolu().AaA = false;
    UiGuion ui;
    ui.respuestas.push_back(Respuesta::Si);
    ASSERT_TRUE(evolu().Ejecutar());
    for (const char* mal : {"no cuadra", "Error", "iteraciones", "coeficiente"})
        EXPECT_FALSE(DijoAlgo(ui, mal)) << ui.Ultimo();
    EXPECT_FALSE(Vacia(ui)) << ui.Ultimo();
    EXPECT_TRUE(DijoAlgo(ui, "situación estacionaria en el instante 1")) << ui.Ultimo();
    const Juicio juicio = JuzgaEstados(ui, 3973.27832f);
    EXPECT_LE(juicio.cambio, 1.0) << juicio.donde;
    ASSERT_TRUE(Alarmas::LeeCasoMalo(Alarmas::EstadosRed().NuAl));
    EXPECT_NEAR(AguaEnBalsas(), agua, 0.005 * agua);
    const auto& p = red().Balsas;
    EXPECT_NEAR(p[b1].Cota + p[b1].NivActual, p[b2].Cota + p[b2].NivActual, 1e-3);
    EXPECT_LT(std::fabs(p[b1].ConsumoCalc), 1e-4);
}

// Three ponds round a junction that feeds 21,7 l/s, two of them cones, over
// four intervals of 2 027 s: a pond's flow stops and turns within the first
// step while the consumption draws the ponds down. The pieces of the step
// once took that turn whole, and B3 ended 0,49 m from a fine step
// integration; the levels follow it.
TEST_F(BalsaSeca, PondsMeetingWhileTheyFeedAConsumptionFollowTheFineIntegration) {
    const struct {
        const char* id;
        float cota, nivel, pendiente, seccion, longitud, diametro;
    } balsas[] = {{"B1", 101.477631f, 3.27454782f, 64.7999573f, 0.0f, 76.4013062f, 0.266282439f},
                  {"B2", 107.814301f, 4.21706629f, 47.2893982f, 272.091888f, 315.266846f, 0.289770365f},
                  {"B3", 106.149628f, 0.954540372f, 61.3181267f, 0.0f, 104.633865f, 0.171625659f}};
    const float demanda = 0.0217384696f, inct = 2026.62671f;
    const auto construye = [&] {
        Real();
        namespace T = CodigoTipoNodo;
        const int j = Union("J1", 80.0f);
        const int c = ConsumoConocido("C1", 80.0f, demanda);
        red().NodosConsumoConocido[c].DemandaAnterior = demanda;
        Tubo("TC", T::NodoUnion, j, T::NodoConsumoConocido, c, 20.0f, 0.3f);
        for (const auto& d : balsas) {
            const int b = Balsa(d.id, d.cota, d.nivel, d.pendiente, d.seccion);
            red().Balsas[b].NivMin = 0.0f;
            Tubo(std::string("T") + (d.id + 1), T::Balsa, b, T::NodoUnion, j, d.longitud, d.diametro);
        }
    };
    construye();
    const Referencia ref = IntegraFino(4, inct, inct / 120.0);
    ASSERT_FALSE(ref.fallida);
    SetUp();
    construye();
    Intervalos(4, inct);
    evolu().AaA = false;
    UiGuion ui;
    ui.respuestas.push_back(Respuesta::Si);
    ASSERT_TRUE(evolu().Ejecutar());
    ComparaConReferencia(ui, ref, 4, inct);
    const Juicio juicio = JuzgaEstados(ui, inct);
    EXPECT_LE(juicio.cambio, 1.0) << juicio.donde;
}

// Three ponds round a junction that feeds 20,6 l/s over four intervals of
// 1 452 s; B1 runs dry some 770 s into the fourth (5 125 s from the start,
// by a fine step integration), while the cone B3 fills slowly and then turns
// to give. The search for that moment takes the length in chained steps,
// each once starting from the level the one before ended at, up to a
// millimetre of its surface off the cone's water: over the chain the cone's
// level no longer held its water and the instant was refused ("El nivel de
// la balsa B3 no cuadra…"). B1 is named empty at that moment.
TEST_F(BalsaSeca, AConeBesideAPondRunningDryHoldsItsWaterOverTheChainedSteps) {
    Real();
    namespace T = CodigoTipoNodo;
    const int j = Union("J1", 80.0f);
    const int c = ConsumoConocido("C1", 80.0f, 0.0206385553f);
    red().NodosConsumoConocido[c].DemandaAnterior = 0.0206385553f;
    Tubo("TC", T::NodoUnion, j, T::NodoConsumoConocido, c, 20.0f, 0.3f);
    const struct {
        const char* id;
        float cota, nivel, pendiente, seccion, longitud, diametro;
    } balsas[] = {{"B1", 102.064102f, 1.1103996f, 44.0856552f, 184.717041f, 335.278992f, 0.273578554f},
                  {"B2", 97.8505478f, 3.72114587f, 29.2649918f, 180.389542f, 50.2650452f, 0.225208402f},
                  {"B3", 98.3688889f, 1.59931397f, 43.8936005f, 0.0f, 443.585663f, 0.287503779f}};
    for (const auto& d : balsas) {
        const int b = Balsa(d.id, d.cota, d.nivel, d.pendiente, d.seccion);
        red().Balsas[b].NivMin = 0.0f;
        Tubo(std::string("T") + (d.id + 1), T::Balsa, b, T::NodoUnion, j, d.longitud, d.diametro);
    }
    const float inct = 1451.85852f;
    Intervalos(4, inct);
    evolu().AaA = false;
    UiGuion ui;
    ui.respuestas.push_back(Respuesta::Si);
    ASSERT_TRUE(evolu().Ejecutar());
    for (const char* mal : {"no cuadra", "Error", "iteraciones", "coeficiente"})
        EXPECT_FALSE(DijoAlgo(ui, mal)) << ui.Ultimo();
    ASSERT_TRUE(Dijo(ui, "La balsa B1 se ha quedado vacía en el instante 4.")) << ui.Ultimo();
    const double momento = 3.0 * inct + Temporal::Evolucion().INCT;
    EXPECT_NEAR(momento, 5125.4, 0.02 * inct);
    const Juicio juicio = JuzgaEstados(ui, inct);
    EXPECT_LE(juicio.cambio, 1.0) << juicio.donde;
}

// Three ponds, round a junction or in a chain, over long intervals; within
// the first step a pond's flow stops as two of them meet, and the piece of
// the step ends there. The flows at that stop run against some start flows:
// taken for a turn within the piece, the piece was halved again and again,
// each half ending at the same stop, until the pieces were spent and the
// step refused ("Error en la rutina de cálculo", or "El nivel de la balsa …
// no cuadra … en el instante 1"). Every instant runs, the water stays, and
// every state shown is one answer.
TEST_F(BalsaSeca, APieceEndingWhereAPondsFlowStopsIsNotCutForTheStop) {
    struct DatosBalsa {
        float cota, nivel, pendiente, seccion, longitud, diametro;
    };
    const struct {
        const char* nombre;
        bool enCadena;
        int n;
        float inct;
        DatosBalsa balsas[3];
    } casos[] = {
        {"unión, 7 x 99 332 s",
         false,
         7,
         99331.7734f,
         {{100.354034f, 2.95847678f, 78.1401978f, 112.890038f, 477.484833f, 0.0915021375f},
          {95.42276f, 2.04399586f, 25.992363f, 0.0f, 574.061462f, 0.278767854f},
          {96.7138824f, 2.54211211f, 36.1964493f, 1.49663639f, 685.089539f, 0.303267211f}}},
        {"cadena, 4 x 191 677 s",
         true,
         4,
         191677.375f,
         {{100.187225f, 0.560539246f, 53.6438599f, 7.61638308f, 179.374191f, 0.173871562f},
          {101.229767f, 3.08387828f, 34.0211678f, 121.801765f, 296.759644f, 0.236785606f},
          {104.421265f, 3.28632498f, 46.3185539f, 3.43997836f, 53.6237335f, 0.348536283f}}},
        {"cadena, 6 x 339 944 s",
         true,
         6,
         339943.781f,
         {{99.0392761f, 0.308165669f, 46.6517067f, 0.886636138f, 679.933899f, 0.271140367f},
          {100.257751f, 0.676642418f, 80.1941681f, 5.63567352f, 316.361908f, 0.35830307f},
          {108.790581f, 4.56406498f, 70.9672546f, 12.6315384f, 717.14679f, 0.129718348f}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SetUp();
        Real();
        namespace T = CodigoTipoNodo;
        const int j = caso.enCadena ? 0 : Union("J1", 80.0f);
        for (int i = 0; i < 3; ++i) {
            const DatosBalsa& d = caso.balsas[i];
            const int b = Balsa("B" + std::to_string(i + 1), d.cota, d.nivel, d.pendiente, d.seccion);
            red().Balsas[b].NivMin = 0.0f;
            const std::string id = "T" + std::to_string(i + 1);
            if (!caso.enCadena)
                Tubo(id, T::Balsa, b, T::NodoUnion, j, d.longitud, d.diametro);
            else if (b > 1)
                Tubo(id, T::Balsa, b - 1, T::Balsa, b, d.longitud, d.diametro);
        }
        const double agua = AguaEnBalsas();
        Intervalos(caso.n, caso.inct);
        evolu().AaA = false;
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(evolu().Ejecutar());
        for (const char* mal : {"no cuadra", "Error", "iteraciones", "coeficiente"})
            EXPECT_FALSE(DijoAlgo(ui, mal)) << ui.Ultimo();
        const int mostrados = Alarmas::EstadosRed().NuAl;
        EXPECT_TRUE(mostrados == caso.n || DijoAlgo(ui, "situación estacionaria") || Vacia(ui)) << ui.Ultimo();
        for (int k = 1; k <= mostrados; ++k) {
            ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
            EXPECT_NEAR(AguaEnBalsas(), agua, 0.005 * agua) << "instante " << k;
        }
        const Juicio juicio = JuzgaEstados(ui, caso.inct);
        EXPECT_LE(juicio.ley, 0.01) << juicio.donde;
        EXPECT_EQ(juicio.cuestaArriba, 0) << juicio.donde;
        EXPECT_LE(juicio.cambio, 1.0) << juicio.donde;
    }
}

// Seeded random networks of two or three ponds round a junction that also
// feeds a known consumption; cones (no bottom area) among them. Besides the
// integration, every state shown is one answer: flows against the heads of
// each pipe's ends, and each pond's water against its flows. The seed and
// the count come from OMBREX_SEMILLA_BALSAS and OMBREX_REDES_BALSAS.
TEST_F(BalsaSeca, RandomPondNetworksAgainstAFineStepIntegration) {
    const char* semilla = std::getenv("OMBREX_SEMILLA_BALSAS");
    const char* cuantas = std::getenv("OMBREX_REDES_BALSAS");
    std::mt19937 azar(semilla ? static_cast<unsigned>(std::strtoul(semilla, nullptr, 10)) : 3505u);
    const int redes = cuantas ? std::atoi(cuantas) : 6;
    int secas = 0, sinReferencia = 0, sinLey = 0, sinCambio = 0;
    double peorLey = 0, peorCambio = 0;
    for (int caso = 0; caso < redes; ++caso) {
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        struct DatosBalsa {
            float cota, nivel, pendiente, seccion, longitud, diametro;
        };
        const int nb = 2 + (u(azar) < 0.5f ? 1 : 0);
        std::vector<DatosBalsa> balsas;
        for (int i = 0; i < nb; ++i)
            balsas.push_back({95.0f + 15.0f * u(azar), 0.3f + 4.0f * u(azar), 25.0f + 40.0f * u(azar),
                              u(azar) < 0.3f ? 0.0f : 5.0f + 300.0f * u(azar), 50.0f + 500.0f * u(azar),
                              0.1f + 0.2f * u(azar)});
        const float demanda = u(azar) < 0.3f ? 0.0f : 0.04f * u(azar);
        const float inct = 600.0f + 1800.0f * u(azar);
        // OMBREX_DESDE_BALSAS: the first network run (the earlier ones are
        // drawn only), to look into one network of a seed.
        if (const char* desde = std::getenv("OMBREX_DESDE_BALSAS"); desde && caso < std::atoi(desde)) continue;
        SCOPED_TRACE("caso " + std::to_string(caso));
        auto construye = [&] {
            namespace T = CodigoTipoNodo;
            const int j = Union("J1", 80.0f);
            const int c = ConsumoConocido("C1", 80.0f, demanda);
            red().NodosConsumoConocido[c].DemandaAnterior = demanda;
            Tubo("TC", T::NodoUnion, j, T::NodoConsumoConocido, c, 20.0f, 0.3f);
            for (int i = 0; i < nb; ++i) {
                const auto& d = balsas[static_cast<std::size_t>(i)];
                const int b = Balsa("B" + std::to_string(i + 1), d.cota, d.nivel, d.pendiente, d.seccion);
                red().Balsas[b].NivMin = 0.0f;
                Tubo("T" + std::to_string(i + 1), T::Balsa, b, T::NodoUnion, j, d.longitud, d.diametro);
            }
        };
        SetUp();
        Real();
        construye();
        Referencia ref = IntegraFino(4, inct, inct / 120.0);
        // A pond it empties within its first ten steps runs dry faster than
        // those steps tell which pond goes first: it is integrated again ten
        // times finer.
        if (ref.seca != 0 && ref.momento < 10.0 * inct / 120.0) {
            SetUp();
            Real();
            construye();
            ref = IntegraFino(4, inct, inct / 1200.0);
        }
        if (ref.fallida) {
            // The steady calculation refused a state the integration reached:
            // no reference for this network.
            ++sinReferencia;
            continue;
        }
        SetUp();
        Real();
        construye();
        Intervalos(4, inct);
        evolu().AaA = false;
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(evolu().Ejecutar());
        if (Vacia(ui)) ++secas;
        const Juicio j = JuzgaEstados(ui, inct);
        sinLey += j.ley > 0.01 || j.cuestaArriba > 0 ? 1 : 0;
        sinCambio += j.cambio > 1.0 ? 1 : 0;
        peorLey = std::max(peorLey, j.ley);
        peorCambio = std::max(peorCambio, j.cambio);
        if (!j.donde.empty()) std::printf("[ balsas ] caso %d: %s\n", caso, j.donde.c_str());
        const auto cuarto = [&] {
            SetUp();
            Real();
            construye();
            Intervalos(16, inct / 4.0f);
            evolu().AaA = false;
            UiGuion fino;
            fino.respuestas.push_back(Respuesta::Si);
            Cuarto c;
            if (!evolu().Ejecutar()) return c;
            const auto v = Vacia(fino);
            const int hechos = Alarmas::EstadosRed().NuAl;
            for (int k = 4; k <= hechos && !(v && k == hechos); k += 4) {
                if (!Alarmas::LeeCasoMalo(k)) break;
                c.niveles.emplace_back();
                for (int i = 1; i <= red().NumBalsas; ++i)
                    c.niveles.back().push_back(red().Balsas[i].NivActual);
            }
            if (v) c.momento = (v->second - 1) * static_cast<double>(inct) / 4.0 + Temporal::Evolucion().INCT;
            return c;
        };
        ComparaConReferencia(ui, ref, 4, inct, cuarto);
    }
    std::printf("[ balsas ] %d redes (%d sin referencia), %d con una balsa vacía; desvío del momento %.3f "
                "intervalos, del nivel %.3f; %d fuera de la ley de sus tubos (peor %.4f m), %d con niveles "
                "contra sus caudales (peor %.2f)\n",
                redes, sinReferencia, secas, DesvioMomento(), DesvioNivel(), sinLey, peorLey, sinCambio,
                peorCambio);
}


// Seeded random levelling networks: two or three ponds, flat or cones, small
// and wide, steep and gentle, that only exchange water through pipes (round
// a junction, or one pond after another), over intervals from a minute to
// 1E6 s. Every run reaches its last instant or stops on a lawful event (a
// pond named empty, a steady situation); every state shown holds the water
// the ponds had within 0,5 %, balances at every node, shows no pond a
// centimetre below its bottom, carries in every pipe the flow the heads of
// its ends give (none uphill), and moves each pond's water as its flows at
// both ends of the instant say. The seed and the count come from
// OMBREX_SEMILLA_NIVELACION and OMBREX_REDES_NIVELACION.
TEST_F(BalsaSeca, RandomLevellingPondsKeepTheirWaterAtAnyInterval) {
    const char* semilla = std::getenv("OMBREX_SEMILLA_NIVELACION");
    const char* cuantas = std::getenv("OMBREX_REDES_NIVELACION");
    std::mt19937 azar(semilla ? static_cast<unsigned>(std::strtoul(semilla, nullptr, 10)) : 2718u);
    const int redes = cuantas ? std::atoi(cuantas) : 8;
    int rechazos = 0, perdidas = 0, secas = 0, estacionarias = 0, sinLey = 0, sinCambio = 0;
    double peorLey = 0, peorCambio = 0, peorAgua = 0;
    for (int caso = 0; caso < redes; ++caso) {
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        struct DatosBalsa {
            float cota, nivel, pendiente, seccion, longitud, diametro;
        };
        const int nb = 2 + (u(azar) < 0.5f ? 1 : 0);
        const bool enCadena = u(azar) < 0.3f;
        std::vector<DatosBalsa> balsas;
        for (int i = 0; i < nb; ++i)
            balsas.push_back({95.0f + 15.0f * u(azar), 0.2f + 4.8f * u(azar), 25.0f + 60.0f * u(azar),
                              u(azar) < 0.3f ? 0.0f : 0.5f * std::exp(6.4f * u(azar)), 50.0f + 750.0f * u(azar),
                              0.05f + 0.31f * u(azar)});
        const int n = 4 + static_cast<int>(4.0f * u(azar)) % 4;
        const float inct = 60.0f * std::exp(9.7f * u(azar)); // 60 s to 1E6 s
        if (const char* desde = std::getenv("OMBREX_DESDE_NIVELACION"); desde && caso < std::atoi(desde)) continue;
        SCOPED_TRACE("caso " + std::to_string(caso) + ", " + std::to_string(n) + " x " + std::to_string(inct) + " s");
        SetUp();
        Real();
        namespace T = CodigoTipoNodo;
        const int j = enCadena ? 0 : Union("J1", 80.0f);
        for (int i = 0; i < nb; ++i) {
            const auto& d = balsas[static_cast<std::size_t>(i)];
            const int b = Balsa("B" + std::to_string(i + 1), d.cota, d.nivel, d.pendiente, d.seccion);
            red().Balsas[b].NivMin = 0.0f;
            const std::string id = "T" + std::to_string(i + 1);
            if (!enCadena)
                Tubo(id, T::Balsa, b, T::NodoUnion, j, d.longitud, d.diametro);
            else if (b > 1)
                Tubo(id, T::Balsa, b - 1, T::Balsa, b, d.longitud, d.diametro);
        }
        const double agua = AguaEnBalsas();
        Intervalos(n, inct);
        evolu().AaA = false;
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(evolu().Ejecutar());
        const auto vacia = Vacia(ui);
        const bool estacionaria = DijoAlgo(ui, "situación estacionaria");
        const int mostrados = Alarmas::EstadosRed().NuAl;
        bool rechazada = !vacia && !estacionaria && mostrados != n;
        for (const char* mal : {"no cuadra", "Error", "iteraciones", "coeficiente"})
            rechazada = rechazada || DijoAlgo(ui, mal);
        const std::string primero = ui.dichos.empty() ? std::string() : ui.dichos.front().texto;
        EXPECT_FALSE(rechazada) << primero;
        rechazos += rechazada ? 1 : 0;
        secas += vacia ? 1 : 0;
        estacionarias += estacionaria ? 1 : 0;
        bool perdida = false;
        for (int k = 1; k <= mostrados; ++k) {
            ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
            const double ahora = AguaEnBalsas();
            EXPECT_NEAR(ahora, agua, 0.005 * agua) << "instante " << k;
            perdida = perdida || !(std::fabs(ahora - agua) <= 0.005 * agua);
            peorAgua = std::max(peorAgua, std::fabs(ahora - agua) / agua);
            for (int i = 1; i <= nb; ++i)
                EXPECT_GT(red().Balsas[i].NivActual, -0.01f) << red().Balsas[i].Id.Recortado() << " instante " << k;
            // The solver's residual test is the nodes' mean: with a few
            // nodes and nearly level ponds one node may keep a few
            // thousandths of the flows, and ponds that have met a fraction
            // of a millilitre a second.
            CompruebaBalance(5e-3, 1e-6);
        }
        perdidas += perdida ? 1 : 0;
        if (vacia) {
            for (int i = 1; i <= nb; ++i) {
                if (red().Balsas[i].Id.Recortado() == vacia->first) {
                    EXPECT_LT(red().Balsas[i].NivActual, 0.01f);
                }
            }
        }
        // Flows against heads, and levels against flows.
        const Juicio juicio = JuzgaEstados(ui, inct);
        sinLey += juicio.ley > 0.01 || juicio.cuestaArriba > 0 ? 1 : 0;
        sinCambio += juicio.cambio > 1.0 ? 1 : 0;
        peorLey = std::max(peorLey, juicio.ley);
        peorCambio = std::max(peorCambio, juicio.cambio);
        if (rechazada || perdida || !juicio.donde.empty())
            std::printf("[ nivelación ] caso %d: %s %s\n", caso, primero.c_str(), juicio.donde.c_str());
    }
    std::printf("[ nivelación ] %d redes: %d rechazadas, %d con agua perdida (peor %.3f %%), %d con una balsa "
                "vacía, %d estacionarias; %d fuera de la ley de sus tubos (peor %.4f m), %d con niveles contra "
                "sus caudales (peor %.2f)\n",
                redes, rechazos, perdidas, 100.0 * peorAgua, secas, estacionarias, sinLey, peorLey, sinCambio,
                peorCambio);
}

// Every consumer open over six intervals of an hour, B1 the only source. The
// flow-limiting valve, passive with its water running forward, once closed on
// an iterate whose outlet stood a few centimetres above its inlet: the cold
// start then cycled through closed, passive and controlling and the run
// stopped at the first instant ("Se ha superado el máximo número de
// iteraciones"), where a start from a steady answer ran all six. Cold and
// from a steady "Calcular" with "Recalcular" on: all six instants (each one
// passed the check after every success), B1 dry at the sixth, the same heads.
TEST_F(BalsaSeca, TheColdStartRunsWhatAStartFromASteadyAnswerRuns) {
    std::vector<std::vector<float>> alturas[2];
    for (const bool tibio : {false, true}) {
        SCOPED_TRACE(tibio ? "Recalcular" : "cold");
        SetUp();
        Abre("evolucion-arranque-frio.red");
        if (tibio) {
            Opciones().Recalcular = true;
            estado().ModoCalculo = 0;
            Calculo::CalculaRegimenPermanente();
            ASSERT_EQ(EstadoCalc().MS, 0);
            estado().ModoCalculo = 0;
        }
        Intervalos(6, 3600.0f);
        Abiertos(red().NumHidrantes);
        evolu().AaA = false;
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(evolu().Ejecutar());
        Opciones().Recalcular = false;
        EXPECT_FALSE(DijoAlgo(ui, "iteraciones")) << ui.Ultimo();
        EXPECT_TRUE(Dijo(ui, "La balsa B1 se ha quedado vacía en el instante 6.")) << ui.Ultimo();
        ASSERT_EQ(Alarmas::EstadosRed().NuAl, 6) << ui.Ultimo();
        for (int k = 1; k <= 6; ++k) {
            SCOPED_TRACE("instante " + std::to_string(k));
            ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
            std::vector<float> h;
            for (int i = 1; i <= red().NumNodosUnion; ++i)
                h.push_back(red().NodosUnion[i].AlturaPiezomCalc);
            alturas[tibio ? 1 : 0].push_back(h);
        }
        Temporal::CierraEstados();
    }
    ASSERT_EQ(alturas[0].size(), alturas[1].size());
    for (std::size_t k = 0; k < alturas[0].size(); ++k)
        for (std::size_t i = 0; i < alturas[0][k].size(); ++i)
            EXPECT_NEAR(alturas[0][k][i], alturas[1][k][i], 0.01f) << "instante " << k + 1 << ", nodo " << i + 1;
}

#endif

} // namespace
