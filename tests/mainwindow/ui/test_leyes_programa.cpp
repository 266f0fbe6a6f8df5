// Right answers calculated from the program as the user does it, with the
// open command and "Calcular" from its menu: none is refused by the check of
// every answer.
#include "Calculo.h"
#include "EstadoCalculo.h"
#include "LeyTubo.h"
#include "ProgramaPrueba.h"
#include "RedPrueba.h"
#include "VentanaPrincipal.h"
#include "ficheros_red.h"

#include <QAction>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// Opens a network of tests/data/calculation with "Abrir" and calculates it
// with "Calcular": the results are shown and nothing is said.
void AbreYCalcula(ProgramaPrueba& prog, const std::string& red) {
    const fs::path ruta = prog.carpeta / red;
    fs::copy_file(fs::path(OMBREX_TEST_DATA_DIR) / "calculation" / red, ruta);
    ASSERT_NO_FATAL_FAILURE(prog.AbreConElMenu(ruta));
    prog.Ventana().Accion("calcula")->trigger();
    EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
    ASSERT_EQ(EstadoCalc().MS, 0) << prog.ui.Ultimo();
    ASSERT_EQ(estado().ModoResultados, 1);
}

// Whether a regulated hydrant keeps its law: at its demand with the head to
// regulate, or short of it at the flow its head gives.
bool HidranteEnSuLey(const RegHidrante& h) {
    const auto ley = [&](double q) {
        return h.Ks * q * q + (h.KsParc != 0 ? h.KsParc * std::pow(q, static_cast<double>(h.N)) : 0.0);
    };
    const double q = h.ConsumoCalc, p = h.AltPiezCalc - h.Cota;
    const bool regula = std::fabs(q - h.Demanda) <= 0.01 * h.Demanda && p >= ley(h.Demanda) - 0.01;
    return regula || std::fabs(p - ley(q)) <= 0.01;
}

} // namespace

// A reservoir, one pipe and a regulated hydrant of 10 l/s whose head gives
// 99,5 %, 95 % and 102 % of it: short of its demand the hydrant discharges
// by its law (9,949 l/s at 99,992 m, 9,499 l/s), and beyond it regulates.
// So do the three ponds whose H6 stands 0,89 % short, and the pond whose H4
// stands 1,08 % short: every hydrant on its law, nothing refused.
TEST(LeyesPrograma, AHydrantJustShortOfItsDemandCalculatesOnItsLaw) {
    const struct {
        const char* red;
        float caudal; // l/s of the first hydrant; 0: not given
    } casos[] = {{"hidrante-al-99-5-por-ciento.red", 9.949f},
                 {"hidrante-al-95-por-ciento.red", 9.499f},
                 {"hidrante-al-102-por-ciento.red", 10.0f},
                 {"tres-balsas.red", 0},
                 {"balsa-se-vacia.red", 0}};
    ProgramaPrueba prog("w_leyes_hidrante");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        ASSERT_NO_FATAL_FAILURE(AbreYCalcula(prog, c.red));
        const Red& r = red();
        if (c.caudal > 0) EXPECT_NEAR(r.Hidrantes[1].ConsumoCalc * 1000, c.caudal, 0.002f);
        for (int i = 1; i <= r.NumHidrantes; ++i)
            if (r.Hidrantes[i].Regulación != 0 && r.Hidrantes[i].Demanda > 0)
                EXPECT_TRUE(HidranteEnSuLey(r.Hidrantes[i])) << r.Hidrantes[i].Id.Recortado();
    }
}

// Pond BA, 4 m above pond BB, feeds it through two pipes in a row, with the
// conditioning coefficient at 0,0001 and the error measured in heads (as the
// file has them): the line carries the flow its law gives for 4 m (about
// 134 l/s), not the 200 l/s a call that ended at its first iteration once
// left.
TEST(LeyesPrograma, APondFeedingAnotherAtLowConditioningCalculatesItsFlow) {
    ProgramaPrueba prog("w_leyes_balsas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    ASSERT_NO_FATAL_FAILURE(AbreYCalcula(prog, "balsa-en-balsa.red"));
    const Red& r = red();
    ASSERT_EQ(r.NumBalsas, 2);
    ASSERT_EQ(r.NumConducciones, 2);
    const double dh =
        (r.Balsas[1].Cota + r.Balsas[1].NivInicial) - (r.Balsas[2].Cota + r.Balsas[2].NivInicial);
    std::vector<LeyTubo> leyes;
    for (int i = 1; i <= 2; ++i) {
        const RegConduccion& t = r.Conducciones[i];
        LeyTubo ley;
        ley.d = t.DiametroInterior;
        ley.l = t.Longitud;
        ley.rug = t.Rugosidad;
        ley.vis = ajustes().viscosidad;
        ley.den = ajustes().densidad;
        leyes.push_back(ley);
    }
    const double q =
        CaudalConPerdida([&](double x) { return leyes[0].Perdida(x) + leyes[1].Perdida(x); }, std::fabs(dh));
    EXPECT_NEAR(q, 0.134, 0.002);
    for (int i = 1; i <= 2; ++i)
        EXPECT_NEAR(std::fabs(r.Conducciones[i].CaudalCalc), q, 0.005 * q)
            << r.Conducciones[i].Id.Recortado();
}
