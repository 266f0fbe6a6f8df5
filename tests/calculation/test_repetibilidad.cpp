// The same network and data give the same answer, bit for bit, whatever the
// solver library ran before: on a library loaded afresh, right after the same
// scenario, right after other networks were calculated and drawn, and after
// the library was loaded again. The library keeps, from call to call, what
// depends on the matrices' pattern alone, and may refactorise in a kept pivot
// order only where a fresh factorisation would choose that order.
#include "AbrePrueba.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "RedEjemplo.h"
#include "Sorteos.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// One answer as the solver wrote it into its arguments.
struct Paso {
    std::int32_t ms = 0, iteracion = 0;
    MatrizF nodos, hidrantes, tubos, bombas, valvulas;
    bool operator==(const Paso&) const = default;
};

Paso TomaPaso() {
    const ArgumentosSolver& a = Argumentos();
    const EstadoCalculo& e = EstadoCalc();
    return {e.MS, e.ITERACION, a.NODOS, a.HIDR_REG, a.LOS_TUBOS, a.LAS_BOMBAS, a.LAS_VALVULAS};
}

// A scenario: "Calcular" once, then a chained series with "Recalcular" off
// and one with it on; every call's answer, the series' counts and report,
// and the statistics the records hold at the end.
struct Escenario {
    std::vector<Paso> pasos;
    std::vector<int> cuentas;
    std::string informe;
    Arreglo1<RegConduccion> tubos;
    Arreglo1<RegHidrante> hidrantes;
    Arreglo1<RegNodoUnion> uniones;
    bool operator==(const Escenario&) const = default;
};

class Repetibilidad : public ::testing::Test {
  protected:
    void SetUp() override { vorsol16::Descarga(); }
    void TearDown() override {
        vorsol16::Descarga();
        sorteos::EnlacesEncadenados() = {};
        Ganchos() = Enganches{};
    }

    void Calcula() {
        estado().ModoCalculo = 0;
        Calculo::CalculaRegimenPermanente();
    }

    // The draw series of the scenario, every pass's answer kept.
    void Series(Escenario& s, bool recalcular) {
        Opciones().Recalcular = recalcular;
        sorteos::InstalaGanchos();
        auto alarmas = Ganchos().VerificaAlarmas;
        Ganchos().VerificaAlarmas = [&s, alarmas] {
            s.pasos.push_back(TomaPaso());
            return alarmas();
        };
        sorteos::EnlacesEncadenados() = {};
        Alarmas::EstadoAlarm() = {};
        Alarmas::EstadosRed() = {};
        leyenda::Leyenda() = leyenda::EstadoLeyenda{};
        sorteos::ReiniciaAleatorio();
        const auto r = sorteos::EjecutaSeries({{12, 15.3f}, {28, 42.5f}}, {true, false});
        const EstadoCalculo& e = EstadoCalc();
        s.cuentas.insert(s.cuentas.end(), {r.Terminada, e.PasTot, e.NumSorteosValidos, e.NumErroresCalculo});
        s.informe += e.InformeAlarmas;
        Ganchos() = Enganches{};
        Opciones().Recalcular = false;
    }

    Escenario Corre(const std::string& nombre) {
        Escenario s;
        if (!AbreCalculo(nombre, ui)) return s;
        AjustesSolver();
        Calcula();
        s.pasos.push_back(TomaPaso());
        Series(s, false);
        Series(s, true);
        const Red& r = red();
        s.tubos = r.Conducciones;
        s.hidrantes = r.Hidrantes;
        s.uniones = r.NodosUnion;
        return s;
    }

    // Other work for the library: other networks calculated, one that does
    // not converge, and a draw series of the example network.
    void OtrasRedes() {
        for (const char* otra :
             {"valvulas-azar-83.red", "arranque-tibio-limitadora.red", "tres-balsas.red"}) {
            if (!AbreCalculo(otra, ui)) return;
            AjustesSolver();
            Calcula();
        }
        ajustes().maxiter = 3;
        Calcula();
        RedVacia(80);
        AjustesSolver();
        ejemplo::ConstruyeRedEjemplo(red());
        Calcula();
        Escenario ejemplo;
        Series(ejemplo, false);
    }

    UiGuion ui;
    const TrabajoPropio trabajo{"repetibilidad_"};
};

TEST_F(Repetibilidad, TheSameScenarioGivesTheSameAnswersBitForBitWhateverRanBefore) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    for (const char* nombre :
         {"estado-entre-llamadas.red", "valvulas-azar-265.red", "serie-tibia-reductora.red"}) {
        SCOPED_TRACE(nombre);
        vorsol16::Descarga();
        const Escenario fresco = Corre(nombre);
        ASSERT_GT(fresco.pasos.size(), 1u);
        const Escenario otraVez = Corre(nombre);
        OtrasRedes();
        const Escenario tras = Corre(nombre);
        vorsol16::Descarga();
        const Escenario recargado = Corre(nombre);
        for (const auto& [cual, s] :
             {std::pair{"right after itself", &otraVez}, std::pair{"after other networks", &tras},
              std::pair{"after loading the library again", &recargado}}) {
            SCOPED_TRACE(cual);
            ASSERT_EQ(s->pasos.size(), fresco.pasos.size());
            for (std::size_t k = 0; k < fresco.pasos.size(); ++k)
                EXPECT_TRUE(s->pasos[k] == fresco.pasos[k])
                    << "call " << k << ": MS " << s->pasos[k].ms << " / " << fresco.pasos[k].ms;
            EXPECT_EQ(s->cuentas, fresco.cuentas);
            EXPECT_EQ(s->informe, fresco.informe);
            EXPECT_TRUE(*s == fresco);
        }
        std::printf("[ repetible ] %s: %zu calls, counts", nombre, fresco.pasos.size());
        for (int c : fresco.cuentas)
            std::printf(" %d", c);
        std::printf("\n");
    }
}

} // namespace
