// The example network through the packing and the real solver, in the states
// of few outlets open, judged against the double-precision reference.
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "RedEjemplo.h"
#include "RedPrueba.h"
#include "Sorteos.h"
#include "UiGuion.h"

#include "ArgumentosSolver.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "referencia_newton.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// Opens the hydrants and known consumptions named (their demand back to
// their allocation) and closes every other one.
void SoloAbiertos(const std::set<std::string>& abiertos) {
    Red& r = red();
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        auto& h = r.Hidrantes[i];
        h.Demanda = abiertos.count(h.Id.Recortado()) ? h.DemandaAnterior : 0.0f;
    }
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        auto& c = r.NodosConsumoConocido[i];
        c.Demanda = abiertos.count(c.Id.Recortado()) ? c.DemandaAnterior : 0.0f;
    }
}

referencia::Entrada EntradaDeArgumentos() {
    const ArgumentosSolver& a = Argumentos();
    return {a.PARAM_A.data(),   a.PARAM_B.data(),    a.NODOS.data(),        a.HIDR_REG.data(),
            a.LOS_TUBOS.data(), a.LAS_BOMBAS.data(), a.LAS_VALVULAS.data(), a.PSING.data()};
}

} // namespace

TEST(EjemploVorsol, FewOutletsOpenConvergeToTheReference) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"ejemplo_"};
    struct Caso {
        const char* nombre;
        std::set<std::string> abiertos;
        double porcentaje = -1; // a draw of this share instead of the list
    };
    const Caso casos[] = {
        {"all closed", {}},
        {"a draw of 5 %", {}, 5.0},
        {"H1 H2 H6 H8 H11 H12 H13 H18 H23 H24 ABREV",
         {"H1", "H2", "H6", "H8", "H11", "H12", "H13", "H18", "H23", "H24", "ABREV"}},
        {"H2 H4 H9 H10 H11 H15 H16 H17 H20 GRANJA ABREV",
         {"H2", "H4", "H9", "H10", "H11", "H15", "H16", "H17", "H20", "GRANJA", "ABREV"}},
    };
    for (const Caso& c : casos)
        for (const bool tibio : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (tibio ? ", recalculated" : ", cold start"));
            // The factory settings: a new user's first calculation.
            RedVacia(80);
            vorsol16::Descarga();
            ejemplo::ConstruyeRedEjemplo(red());
            if (tibio) {
                // "Recalcular" from the results of the example as shipped.
                Calculo::CalculaRegimenPermanente();
                ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
                Opciones().Recalcular = true;
            }
            if (c.porcentaje >= 0) {
                sorteos::ReiniciaAleatorio();
                SoloAbiertos({});
                ASSERT_EQ(sorteos::SorteoHomogeneo(red(), c.porcentaje, true), sorteos::Resultado::Hecho);
            } else {
                SoloAbiertos(c.abiertos);
            }
            Calculo::CalculaRegimenPermanente();
            if (EstadoCalc().MS != 0) {
                ADD_FAILURE() << "MS " << EstadoCalc().MS << ": " << ui.Ultimo();
                continue;
            }
            const referencia::Entrada en = EntradaDeArgumentos();
            const auto ref = referencia::Newton(en);
            ASSERT_TRUE(ref.convergida);
            EXPECT_LE(referencia::DiferenciaMaxima(en, ref), 1e-3);
            // The reducing valve holds its sector at its set head, at rest when
            // both of its hydrants are closed.
            EXPECT_EQ(Argumentos().LAS_VALVULAS(1, 11), 1.0f);
        }
    Opciones().Recalcular = false;
    vorsol16::Descarga();
}
