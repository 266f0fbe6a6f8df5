/*
 * Drives the fluid chooser as a dialog would: a test sets or reads the fields of c.f and calls
 * Elige, Agrega, AceptaNuevo, Elimina or Acepta between them. The fixture opens the control before
 * each test and cancels it afterwards. Messages are read back from ui, and the answer to the
 * delete question has to be put there before the call. Values are handled as text with a decimal
 * comma, so the checks compare strings.
 */
#include "CarpetaTrabajoPropia.h"
#include "Fluidos.h"
#include "UiGuion.h"
#include "VarMdb.h"

#include <gtest/gtest.h>

using namespace ombrex;
namespace bdi = ombrex::BaseDatosInicializacion;

namespace {

// Each test on its own work folder, seeded from the shipped Var.mdb.
class Fluidos : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(c.Abre()); }
    // Also runs after a test whose last Abre failed, so Cancela has to accept a control that is
    // not open.
    void TearDown() override { c.Cancela(); }
    // Counts in the list on show, not in the table; to prove that a fluid was stored, reopen the
    // control first.
    long Cuantos(const std::string& nombre) {
        long n = 0;
        for (const auto& s : c.f.Lista) n += s == nombre;
        return n;
    }
    // Only fills the entry fields (Text3, 4, 5 and 7); nothing is stored until the caller runs
    // AceptaNuevo. Text1, 2 and 6 belong to the chosen fluid.
    void Nuevo(const std::string& nombre, const std::string& den, const std::string& vis, const std::string& pv) {
        c.Agrega();
        c.f.Text3 = nombre;
        c.f.Text4 = den;
        c.f.Text5 = vis;
        c.f.Text7 = pv;
    }
    // Declaration order matters: the folder is built before the control and destroyed after it.
    prueba::CarpetaTrabajoPropia trabajo{"ombrex_fluidos_"};
    UiGuion ui;
    fluidos::ControlFluidos c;
};

TEST_F(Fluidos, ChoosingShowsTheValuesAndAcceptingGivesThemInThePreferencesOrder) {
    ASSERT_FALSE(c.f.Lista.empty());
    EXPECT_FALSE(c.f.EliminarHabilitado);
    c.Elige("Agua a 20 ºC");
    EXPECT_EQ(c.f.Text1, "998,21");
    EXPECT_EQ(c.f.Text2, "0,001002");
    EXPECT_EQ(c.f.Text6, "0,2389");
    EXPECT_TRUE(c.f.EliminarHabilitado);
    const auto v = c.Acepta();
    EXPECT_EQ(v.viscosidad, "0,001002");
    EXPECT_EQ(v.densidad, "998,21");
    EXPECT_EQ(v.vapor, "0,2389");
}

TEST_F(Fluidos, AcceptingWithoutAChoiceGivesEmptyTextsAndAnEmptyChoiceDoesNothing) {
    c.Elige("");
    EXPECT_FALSE(c.f.EliminarHabilitado);
    const auto v = c.Acepta();
    EXPECT_EQ(v.viscosidad + v.densidad + v.vapor, "");
}

TEST_F(Fluidos, NewFluidsAreCheckedBeforeAnythingIsStored) {
    struct Caso {
        const char *nombre, *den, *vis, *pv;
        bool guarda;
    };
    const Caso casos[] = {
        {"Aceite", "1000", "0,001", "cualquier cosa", true},
        {"Salmuera", "mil", "0,001", "1", false},
        {"Salmuera", "1000", "", "1", false},
        {"", "1000", "0,001", "1", false},
        {"Salmuera", "1000", "0,001", "", false},
        {"Salmuera", "1000", "x", "1", false},
        // longer than the column: the table refuses it
        {"Salmuera", "1000,00000000000000000001", "0,001", "1", false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.nombre) + " " + k.den + " " + k.vis + " " + k.pv);
        const auto antes = c.f.Lista.size();
        // Without this, a refusal that gave no message would pass on the message left by the
        // previous row.
        ui.dichos.clear();
        Nuevo(k.nombre, k.den, k.vis, k.pv);
        EXPECT_EQ(c.AceptaNuevo(), k.guarda);
        EXPECT_EQ(c.f.Lista.size(), antes + (k.guarda ? 1 : 0));
        EXPECT_EQ(c.f.MarcoVisible, !k.guarda);
        EXPECT_EQ(ui.Ultimo(), k.guarda ? "" : fluidos::kMensajeNoValido);
    }
    c.Elige("Aceite");
    EXPECT_EQ(c.f.Text1, "1000");
    EXPECT_EQ(c.f.Text2, "0,001");
    EXPECT_EQ(c.f.Text6, "cualquier cosa");
    // Stored: a new opening reads it.
    c.Cancela();
    ASSERT_TRUE(c.Abre());
    EXPECT_EQ(Cuantos("Aceite"), 1);
}

TEST_F(Fluidos, ANameWithAnApostropheIsChosenAndDeleted) {
    // An apostrophe ends a string literal in SQL, so choosing and deleting by this name fail if it
    // is pasted raw into a query.
    Nuevo("Agua d'O'Brien", "1001", "0,002", "3");
    ASSERT_TRUE(c.AceptaNuevo());
    c.Elige("Agua d'O'Brien");
    EXPECT_EQ(c.f.Text1, "1001");
    ui.respuestas = {Respuesta::No};
    EXPECT_FALSE(c.Elimina());
    EXPECT_EQ(Cuantos("Agua d'O'Brien"), 1);
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(c.Elimina());
    EXPECT_EQ(Cuantos("Agua d'O'Brien"), 0);
    EXPECT_EQ(c.f.Text1 + c.f.Text2 + c.f.Text6, "");
    EXPECT_FALSE(c.f.EliminarHabilitado);
}

TEST_F(Fluidos, OfTwoEqualNamesTheFirstIsShownAndDeleted) {
    Nuevo("Doble", "1", "1", "1");
    ASSERT_TRUE(c.AceptaNuevo());
    Nuevo("Doble", "2", "2", "2");
    ASSERT_TRUE(c.AceptaNuevo());
    c.Elige("Doble");
    EXPECT_EQ(c.f.Text1, "1");
    ui.respuestas = {Respuesta::Si};
    // Deletes one row, not every row of that name: the count goes from 2 to 1 and the values left
    // are those of the second.
    ASSERT_TRUE(c.Elimina());
    EXPECT_EQ(Cuantos("Doble"), 1);
    c.Elige("Doble");
    EXPECT_EQ(c.f.Text1, "2");
}

TEST_F(Fluidos, ADamagedSettingsDatabaseGivesItsMessage) {
    c.Cancela();
    {
        std::FILE* fp = std::fopen(bdi::RutaVar().c_str(), "wb");
        ASSERT_NE(fp, nullptr);
        std::fputs("esto no es una base de datos", fp);
        std::fclose(fp);
    }
    EXPECT_FALSE(c.Abre());
    EXPECT_EQ(ui.Ultimo(), bdi::kMensajeError);
    EXPECT_TRUE(c.f.Lista.empty());
}

} // namespace
