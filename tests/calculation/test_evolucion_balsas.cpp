// Ponds that run dry within an interval, through the real step library: the
// run ends at the moment a pond's level reaches its bottom, names the pond,
// and shows that instant; a step is never lengthened by a pond's swing.
#include "EvolucionPrueba.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "ficheros_red.h"

#include <cmath>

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

class BalsaSeca : public PruebaEvolucion {
  protected:
    // A network of tests/data/calculation, for a run through the real library.
    void Abre(const char* nombre) {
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
        UiGuion ui;
        ASSERT_TRUE(ficheros::AbreRed(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / nombre)
                        .correcta)
            << ui.Ultimo();
    }
    // The known-consumption nodes open, and the first `hidrantes` hydrants.
    void Abiertos(int hidrantes) {
        MatrizPatron& p = patrones().PatronApertura;
        for (int i = 1; i <= p.Filas(); ++i)
            for (int j = 1; j <= p.Columnas(); ++j)
                p(i, j) = i <= red().NumNodosConsumoConocido + hidrantes ? 1 : 0;
    }
    std::unique_ptr<Entorno> bibliotecas_ =
        std::make_unique<Entorno>("OMBREX_LIB_DIR", OMBREX_DRALIV_DIR);
};

// Every node of the state shown balances: what its pipes bring equals what it
// gives (a pond: minus its flow into it).
void CompruebaBalance() {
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
    const double tol = 1e-3 * escala;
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

#endif

} // namespace
