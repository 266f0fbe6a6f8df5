// The inverse-design groups dialog, driven through its controller.
#include "DisInvers.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// Pipes T1 to T5 share the same two end nodes, so nothing but their group numbers sets them apart
// in these tests.
class Grupos : public ::testing::Test {
  protected:
    void SetUp() override {
        RedVacia();
        // GoogleTest builds a new fixture for each test, so these hooks, which capture this, have
        // to be set again every time.
        Ganchos().GuardaEstado = [this](const std::string& s) { deshacer += s + ";"; };
        Ganchos().DibujaMapa = [this] { ++dibujos; };
        const int e = Embalse("E1", 60);
        const int j = Union("N1", 0);
        // Creation order matters: T1 becomes pipe 1 and T5 pipe 5, and the tests index the network
        // by those numbers.
        for (const char* id : {"T1", "T2", "T3", "T4", "T5"})
            Tubo(id, T::Embalse, e, T::NodoUnion, j);
    }
    // Reads the groups stored in the network, not the dialog's working copy. A positive number is
    // a diameter group, a negative one a roughness group and 0 means none. Pipes count from 1, so
    // pipe i lands at position i - 1.
    std::vector<int> Grupo() const {
        std::vector<int> g;
        for (int i = 1; i <= red().NumConducciones; ++i)
            g.push_back(red().Conducciones[i].GrupoDiseñoInverso);
        return g;
    }
    UiGuion ui;
    // Constructed before SetUp fills the network, so tests prepare the stored groups first and
    // then call Inicializar to load them.
    DisInvers d;
    std::string deshacer;
    int dibujos = 0;
};

TEST_F(Grupos, OpeningRefusesANetworkWithoutPipesAndDropsResults) {
    estado().ModoResultados = 1;
    EXPECT_TRUE(DisInvers::PuedeAbrir());
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(dibujos, 1);
    // Zeroing the count is enough to make the network look empty, although the pipe entries are
    // still there.
    red().NumConducciones = 0;
    EXPECT_FALSE(DisInvers::PuedeAbrir());
    EXPECT_EQ(ui.Ultimo(), "No hay conducciones en esta red");
    EXPECT_EQ(ui.pitidos, 1);
}

TEST_F(Grupos, ListsFollowTheWorkingGroups) {
    red().Conducciones[2].GrupoDiseñoInverso = 1;
    red().Conducciones[4].GrupoDiseñoInverso = -1;
    d.Inicializar();
    EXPECT_EQ(d.Conduc, (std::vector<std::string>{"T1        ", "T3        ", "T5        "}));
    EXPECT_EQ(d.CalcDiam, (std::vector<std::string>{"T2        "}));
    EXPECT_EQ(d.CalcRugo, (std::vector<std::string>{"T4        "}));
    EXPECT_FALSE(d.CDiam || d.CRug || d.Dev1 || d.Dev2);
    d.FocoConduc();
    EXPECT_TRUE(d.CDiam && d.CRug && !d.Dev1 && !d.Dev2);
    d.FocoCalcRugo();
    EXPECT_TRUE(!d.CDiam && !d.CRug && !d.Dev1 && d.Dev2);
    // The lookup needs the blank-padded text exactly as listed; the bare name finds nothing and
    // gives 0, which is no valid pipe number.
    EXPECT_EQ(d.IndiceTuboSabiendoCadena("T3        "), 3);
    EXPECT_EQ(d.IndiceTuboSabiendoCadena("T3"), 0);

    // Arguments are zero-based positions in the visible list, not pipe numbers. Conduc holds T1,
    // T3, T5, so 0 and 2 pick T1 and T5, and CalcDiam comes out in pipe order.
    d.HallarDiametro({0, 2}); // T1 and T5 into diameter group 1
    EXPECT_EQ(d.CalcDiam, (std::vector<std::string>{"T1        ", "T2        ", "T5        "}));
    d.Devolver1({1}); // T2 back
    d.SubeRugosidad();
    EXPECT_EQ(d.Text2, "2");
    EXPECT_EQ(d.GruposRugosidad, 2);
    EXPECT_TRUE(d.CalcRugo.empty());
    // After T2 went back, Conduc holds T2 and T3, so position 0 is T2; it is stored as -2 because
    // roughness group 2 is showing.
    d.HallarRugosidad({0}); // T2 into roughness group 2
    EXPECT_EQ(std::vector<int>(d.GrupoTubo.begin(), d.GrupoTubo.end()), (std::vector<int>{1, -2, 0, -1, 1}));
    // Nothing reaches the network before "Aceptar".
    EXPECT_EQ(Grupo(), (std::vector<int>{0, 1, 0, -1, 0}));
    ASSERT_TRUE(d.Aceptar());
    EXPECT_EQ(Grupo(), (std::vector<int>{1, -2, 0, -1, 1}));
    EXPECT_EQ(red().NumGruposDiametro, 1);
    EXPECT_EQ(red().NumGruposRugosidad, 2);
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_EQ(deshacer, "Cambios en Grupos de Diseño Inverso;");
    EXPECT_EQ(dibujos, 1);
}

TEST_F(Grupos, BrowsingCreatesEmptyGroupsThatAcceptRemoves) {
    d.Inicializar();
    EXPECT_EQ(d.GruposDiametro, 1); // a reset network carries 1
    d.HallarDiametro({0});          // T1 into group 1
    // Stepping up past the last group creates one, so two steps take the count from 1 to 3;
    // stepping down keeps the empty groups.
    d.SubeDiametro();
    d.SubeDiametro();
    EXPECT_EQ(d.GruposDiametro, 3);
    d.BajaDiametro();
    d.BajaDiametro();
    d.BajaDiametro(); // stays at 1
    EXPECT_EQ(d.Text1, "1");
    // The answer is queued beforehand because Aceptar asks its question during the call.
    ui.respuestas.push_back(Respuesta::Cancelar);
    EXPECT_FALSE(d.Aceptar());
    EXPECT_EQ(ui.dichos.back().texto,
              "Ha creado grupos que no contienen elementos ¿Confirma que desea eliminar estos grupos?");
    EXPECT_EQ(Grupo(), (std::vector<int>{0, 0, 0, 0, 0})); // stays open, nothing stored
    ui.respuestas.push_back(Respuesta::Aceptar);
    EXPECT_TRUE(d.Aceptar());
    EXPECT_EQ(red().NumGruposDiametro, 1);
    EXPECT_EQ(red().NumGruposRugosidad, 0);
    EXPECT_EQ(Grupo(), (std::vector<int>{1, 0, 0, 0, 0}));
}

TEST_F(Grupos, EmptiedMiddleGroupRenumbersTheOnesAbove) {
    red().NumGruposDiametro = 3;
    red().NumGruposRugosidad = 3;
    for (int i = 1; i <= 3; ++i)
        red().Conducciones[i].GrupoDiseñoInverso = static_cast<std::int16_t>(i);
    red().Conducciones[4].GrupoDiseñoInverso = -1;
    red().Conducciones[5].GrupoDiseñoInverso = -3;
    d.Inicializar();
    d.CambiaText1("2");
    d.Devolver1({0}); // group 2 now empty
    ui.respuestas.push_back(Respuesta::Aceptar);
    ASSERT_TRUE(d.Aceptar());
    // Diameter group 3 moves down to 2 once T2 leaves. Roughness group 2 was empty from the start,
    // so -3 becomes -2 in the same way.
    EXPECT_EQ(Grupo(), (std::vector<int>{1, 0, 2, -1, -2}));
    EXPECT_EQ(red().NumGruposDiametro, 2);
    EXPECT_EQ(red().NumGruposRugosidad, 2);
}

TEST_F(Grupos, NoGroupsLeftAsksNothing) {
    red().Conducciones[1].GrupoDiseñoInverso = 1;
    red().NumGruposDiametro = 1;
    d.Inicializar();
    // T1 was the only grouped pipe, so both counts drop to 0 without the question about empty
    // groups.
    d.Devolver1({0});
    ASSERT_TRUE(d.Aceptar());
    EXPECT_TRUE(ui.dichos.empty());
    EXPECT_EQ(red().NumGruposDiametro, 0);
    EXPECT_EQ(red().NumGruposRugosidad, 0);
}

TEST_F(Grupos, CancelLeavesEveryPipeAsItWas) {
    red().Conducciones[1].GrupoDiseñoInverso = 1;
    d.Inicializar();
    // T1 is already grouped, so these positions are T2, T3 and T4. Returning T1 next leaves
    // working groups 0, 1, 1, 1, 0, none of which may show in the network.
    d.HallarDiametro({0, 1, 2});
    d.Devolver1({0});
    // "Cancelar" only hides the dialog: the controller is dropped.
    EXPECT_EQ(Grupo(), (std::vector<int>{1, 0, 0, 0, 0}));
}

} // namespace
