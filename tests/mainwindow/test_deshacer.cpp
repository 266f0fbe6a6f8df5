// The undo point and the undo and redo commands over the model's snapshots.
#include "Deshacer.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "ficheros.h"

#include <gtest/gtest.h>

using namespace ombrex;

namespace {

// Network, program state and options are global, so each test starts from fresh ones and leaves
// them reset. The two counters show whether a command asked for a redraw or a calculation.
struct Deshacer : ::testing::Test {
    menus::EstadoMenus m;
    int redibujos = 0, calculos = 0;
    void SetUp() override {
        red() = Red{};
        red().MaxNodosUnion = 10;
        ficheros::DimensionaRed(red());
        estado() = EstadoPrograma{};
        menus::VaciaEdicion(m);
        auto& e = Deshacer_Rehacer::Enlaces();
        e = {};
        e.Redibuja = [this] { ++redibujos; };
        e.Calcula = [this] { ++calculos; };
    }
    void TearDown() override {
        // The callbacks hold this fixture's address and must not outlive it.
        Deshacer_Rehacer::Enlaces() = {};
        Opciones().Automatico = false;
        red() = Red{};
        estado() = EstadoPrograma{};
    }
    // Slots count from 1 and the total becomes i, so junctions have to be added in order, without
    // gaps.
    static void Junction(int i) {
        red().NodosUnion[i].Id = "NU" + std::to_string(i);
        red().NumNodosUnion = i;
    }
};

} // namespace

TEST_F(Deshacer, LabelsAndStatesThroughUndoAndRedo) {
    Junction(1);
    // The state is saved before the edit: the snapshot holds one junction, and the edit that
    // follows takes the count to 0.
    Deshacer_Rehacer::GuardaEstado("Cortar", m);
    EXPECT_EQ(m.textoDeshacer, "Deshacer Cortar");
    EXPECT_EQ(m.textoRehacer, "Imposible Rehacer");
    EXPECT_TRUE(m.Habilitado(menus::clave::Deshacer));
    red().NumNodosUnion = 0;
    estado().ModoResultados = 1;
    Deshacer_Rehacer::DeshacerCambio(m);
    EXPECT_EQ(red().NumNodosUnion, 1);
    EXPECT_EQ(m.textoDeshacer, "Imposible Deshacer");
    EXPECT_EQ(m.textoRehacer, "Rehacer Cortar");
    EXPECT_FALSE(m.Habilitado(menus::clave::Deshacer));
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_EQ(redibujos, 1);
    // No GuardaEstado call saw the count of 0, so the undo itself has to keep the state it
    // replaces for this redo to bring back.
    Deshacer_Rehacer::RehacerCambio(m);
    EXPECT_EQ(red().NumNodosUnion, 0);
    EXPECT_EQ(m.textoDeshacer, "Deshacer Cortar");
    EXPECT_EQ(m.textoRehacer, "Imposible Rehacer");
    // Undo after a redo goes back to the state before the edit again.
    Deshacer_Rehacer::DeshacerCambio(m);
    EXPECT_EQ(red().NumNodosUnion, 1);
    // Nothing pending: the commands do nothing.
    Deshacer_Rehacer::DeshacerCambio(m);
    EXPECT_EQ(red().NumNodosUnion, 1);
}

TEST_F(Deshacer, TwoEditsKeepTheStateBetweenThemAndAutomaticRecalculates) {
    Junction(1);
    Deshacer_Rehacer::GuardaEstado("Creación de Nodo de Unión", m);
    Junction(2);
    Deshacer_Rehacer::GuardaEstado("Creación de Nodo de Unión", m);
    Junction(3);
    Opciones().Automatico = true;
    // Snapshots hold 1 and 2 junctions and the live network 3, so one undo gives 2. With
    // Automatico on, the calculation is called in place of the redraw.
    Deshacer_Rehacer::DeshacerCambio(m);
    EXPECT_EQ(red().NumNodosUnion, 2);
    EXPECT_EQ(calculos, 1);
    EXPECT_EQ(redibujos, 0);
    // A junction placed after the undo starts from an empty slot.
    EXPECT_EQ(red().NodosUnion[3].Id.Recortado(), "");
}
