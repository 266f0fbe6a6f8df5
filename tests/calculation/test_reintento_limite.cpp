// A cold start that reaches the iteration limit is made again with the
// valves waiting for the hydrants; where that fails too, the call fails as
// its first start did. That failure is given back from a copy kept before
// the second start, except with the iterations' file asked for, where the
// first start is made again so that the file is its own: both ways must give
// the caller the same status, iteration count and arrays, bit for bit.
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "CodigosTipo.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "RedDeValvulas.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// What a failed call leaves the caller: its status and the arrays as bytes.
struct Fallo {
    std::array<std::int32_t, 3> estado{};
    std::vector<std::vector<unsigned char>> matrices;
};

Fallo Calcula(unsigned semilla, bool ficheroIteraciones) {
    vorsol16::Descarga();
    RedDeValvulas(semilla);
    Opciones().Recalcular = false;
    Opciones().CrearFicheroIteraciones = ficheroIteraciones;
    Calculo::CalculaRegimenPermanente();
    Opciones().CrearFicheroIteraciones = false;
    const EstadoCalculo& e = EstadoCalc();
    Fallo f;
    f.estado = {e.MS, e.INFMS, e.ITERACION};
    ArgumentosSolver& a = Argumentos();
    for (MatrizF* m : {&a.NODOS, &a.HIDR_REG, &a.LOS_TUBOS, &a.LAS_BOMBAS, &a.LAS_VALVULAS, &a.LOS_ELESK,
                       &a.LOS_MELESD, &a.LOS_MELESR, &a.LOS_CRUTA, &a.NODOS_CR, &a.ELEM_CR, &a.PSING}) {
        const auto n = static_cast<std::size_t>(m->Filas()) * static_cast<std::size_t>(m->Columnas());
        std::vector<unsigned char> b(n * sizeof(float));
        if (n > 0) std::memcpy(b.data(), m->data(), b.size());
        f.matrices.push_back(std::move(b));
    }
    return f;
}

} // namespace

// A network of the benchmark's kind whose cold starts all reach the limit,
// with the valves judged as always and waiting for the hydrants, each start
// leaving other values in the arrays.
TEST(ReintentoLimite, TheFailureGivenBackIsTheFirstStartsAsMadeAgain) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"reintento_limite_"};
    const Fallo guardado = Calcula(2587, false), repetido = Calcula(2587, true);
    ASSERT_EQ(repetido.estado[0], -23) << ui.Ultimo();
    ASSERT_EQ(repetido.estado[2], 50);
    EXPECT_EQ(guardado.estado, repetido.estado);
    ASSERT_EQ(guardado.matrices.size(), repetido.matrices.size());
    for (std::size_t k = 0; k < guardado.matrices.size(); ++k)
        EXPECT_TRUE(guardado.matrices[k] == repetido.matrices[k]) << "array " << k;
}
