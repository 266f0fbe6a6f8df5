// Inverse designs by groups of pipes, read from their files: a diameter
// group whose bore runs away from its answer, a roughness group that crept to
// its value, and roughness groups that no roughness can satisfy.
#include "AbrePrueba.h"
#include "Autocomprobacion.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// The value every pipe of group `grupo` was given (bore for a positive group,
// roughness for a negative one); NaN when they differ or there is none.
float ValorGrupo(int grupo) {
    float v = std::nanf("");
    bool primero = true;
    for (int i = 1; i <= red().NumConducciones; ++i) {
        const auto& t = red().Conducciones[i];
        if (t.GrupoDiseñoInverso != grupo) continue;
        const float x = grupo > 0 ? t.DiametroInterior : t.Rugosidad;
        if (!primero && x != v) return std::nanf("");
        v = x;
        primero = false;
    }
    return v;
}

struct Caso {
    const char* fichero;
    int grupo;
    float valor, tolerancia;
};

} // namespace

// Designs with an answer, which the program refused or left at the iteration
// limit: a diameter group whose node head falls as the bore widens beyond
// its answer (from the start value the bore ran away until the system could
// not be solved, "Error en la rutina de cálculo"), and a roughness group
// that needed 62 iterations. Each is calculated within the factory limit,
// to its answer, every element on its law.
TEST(GruposInversos, DesignsWithAnAnswerAreCalculatedWithinTheLimit) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    const Caso casos[] = {
        {"grupo-diametro-con-respuesta.red", 1, 0.03389f, 0.0001f},
        {"grupo-rugosidad-lento.red", -1, 0.00496f, 0.00002f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        UiGuion ui;
        const TrabajoPropio trabajo{"grupos_inversos_"};
        vorsol16::Descarga();
        ASSERT_TRUE(AbreCalculo(c.fichero, ui));
        ASSERT_EQ(ajustes().maxiter, 50);
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        EXPECT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_LE(EstadoCalc().ITERACION, 50);
        EXPECT_NEAR(ValorGrupo(c.grupo), c.valor, c.tolerancia);
        EXPECT_TRUE(Autocomprobacion::Juzga(Argumentos()).empty());
    }
    vorsol16::Descarga();
}

// Roughness groups whose node asks for more head than even a smooth pipe
// gives: the solver holds the group at roughness 0, and the answer is
// refused saying so, whether the check would have refused a pipe of it or,
// within its slack, let it pass with the node 9 cm short of its head.
TEST(GruposInversos, ARoughnessGroupNoRoughnessSatisfiesIsRefusedSayingSo) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    const char* casos[][2] = {
        {"grupo-rugosidad-inalcanzable.red", "T24"},
        {"grupo-rugosidad-recortada.red", "T18"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        UiGuion ui;
        const TrabajoPropio trabajo{"grupos_inversos_"};
        vorsol16::Descarga();
        ASSERT_TRUE(AbreCalculo(c[0], ui));
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        EXPECT_EQ(EstadoCalc().MS, -34);
        EXPECT_EQ(ui.Ultimo(),
                  std::string("La rugosidad hallada para el elemento ") + c[1] +
                      " no es físicamente posible: ninguna rugosidad de su grupo da la altura pedida");
        EXPECT_EQ(estado().ModoResultados, 0);
    }
    vorsol16::Descarga();
}
