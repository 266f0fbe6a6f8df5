// "Calcular" from the program on a network whose source cannot give every
// hydrant the pressure its demand needs: the hydrants short of it deliver
// less on their law, those at or below their elevation nothing, and the
// calculation succeeds instead of ending at the iteration limit.
#include "EstadoCalculo.h"
#include "ProgramaPrueba.h"
#include "Red.h"
#include "VentanaPrincipal.h"

#include <QAction>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

TEST(HidrantesPrograma, CalcularWithHydrantsShortOfPressureSucceeds) {
    ProgramaPrueba prog("w_hidrantes_cortos");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const std::string nombre = "hidrantes-cortos-todos-regulados.red";
    const fs::path ruta = prog.carpeta / nombre;
    fs::copy_file(fs::path(OMBREX_TEST_DATA_DIR) / "calculation" / nombre, ruta,
                  fs::copy_options::overwrite_existing);
    fs::permissions(ruta, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    prog.AbreConElMenu(ruta);
    ASSERT_EQ(red().NumHidrantes, 86) << prog.ui.Ultimo();
    prog.ui.dichos.clear();
    v.Accion("calcula")->trigger();
    EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
    EXPECT_EQ(EstadoCalc().MS, 0);
    ASSERT_EQ(estado().ModoResultados, 1);
    const Red& r = red();
    int secos = 0, cortos = 0;
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        const auto& h = r.Hidrantes[i];
        EXPECT_GE(h.ConsumoCalc, 0.0f) << i;
        EXPECT_LE(h.ConsumoCalc, h.Demanda * 1.0001f) << i;
        if (h.ConsumoCalc == 0.0f) {
            ++secos;
            EXPECT_LE(h.AltPiezCalc, h.Cota + 1e-3f) << i;
        } else if (h.ConsumoCalc < h.Demanda * 0.999f) {
            ++cortos;
        }
    }
    EXPECT_GT(secos, 0);
    EXPECT_GT(cortos, 0);
}
