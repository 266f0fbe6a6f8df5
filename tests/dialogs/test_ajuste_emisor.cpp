/*
 * Checks the fit of an emitter's table of pressures and flows to the law H = Ks·Q^n, and the texts
 * that show it. The first tests call the fit and the masks directly; the fixture then goes through
 * MuestraKsN, which reads a table from a database and fills the two boxes. The last two run the
 * same path on the shipped emitter catalogue, opened read-only.
 */
#include "AjusteEmisor.h"
#include "BaseFicticia.h"
#include "BasesCatalogo.h"
#include "MascarasAlmohadilla.h"
#include "UiGuion.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::dialogos;
namespace fs = std::filesystem;

namespace {

// Each pair is pressure, then flow; the factor turns the flow into m3/s, 0.001 for l/s.
ZZtRAVEN::TablaEmisor Tabla(std::vector<std::pair<float, float>> filas, float factor = 0.001f) {
    return {std::move(filas), factor};
}

// Flow doubles while pressure goes up four times, so n = 2. One atm counts as 10 m: 10 / 0.001² =
// 1E+07, and the tolerance is too tight for 10.33 m.
TEST(AjusteEmisor, TwoPointsGiveTheExactLaw) {
    const auto l = AjusteTablaEmisor(Tabla({{1, 1}, {4, 2}})); // atm, l/s
    ASSERT_TRUE(l);
    EXPECT_NEAR((*l)[1], 2.0f, 1e-5f);
    EXPECT_NEAR((*l)[0] / 1e7f, 1.0f, 1e-4f);
    EXPECT_EQ(TextoN((*l)[1]), "2,0000000");
}

// An exponent needs two different flows, and a power law cannot pass through a zero or negative
// value. A factor of 0 marks a unit that was not recognised.
TEST(AjusteEmisor, UndefinedLawsGiveNothing) {
    struct Caso {
        const char* que;
        ZZtRAVEN::TablaEmisor t;
    } casos[] = {
        {"one row", Tabla({{1, 1}})},
        {"no rows", Tabla({})},
        {"one distinct flow", Tabla({{1, 1}, {2, 1}})},
        {"zero flow", Tabla({{1, 0}, {4, 2}})},
        {"negative pressure", Tabla({{-1, 1}, {4, 2}})},
        {"zero pressure", Tabla({{0, 1}, {4, 2}})},
        {"unknown unit", Tabla({{1, 1}, {4, 2}}, 0.0f)},
    };
    for (const auto& c : casos)
        EXPECT_FALSE(AjusteTablaEmisor(c.t)) << c.que;
}

TEST(AjusteEmisor, MasksWithoutLeadingZero) {
    EXPECT_EQ(TextoKs(0.5f), ",50");
    EXPECT_EQ(TextoKs(1234.567f), "1234,57");
    EXPECT_EQ(TextoN(0.5f), ",5000000");
    EXPECT_EQ(TextoN(-0.25f), "-,2500000");
}

// Solving the law for Q gives the exponent 1/n and the coefficient Ks^(-1/n), here 1E+07^(-0,5) =
// 3,16E-4.
TEST(AjusteEmisor, DripperLawFromKsAndN) {
    // H = 1E+07·Q²  ⇔  Q = 3,16E-4·H^0,5
    EXPECT_EQ(TextoX(2.0f), "0,5");
    EXPECT_EQ(TextoX(3.0f), "0,333");
    EXPECT_EQ(TextoX(0.0f), "0");
    EXPECT_EQ(TextoKd(1e7f, 2.0f), "3,16E-4");
    EXPECT_EQ(TextoKd(0.0f, 2.0f), "0");
    EXPECT_EQ(TextoKd(5.0f, 0.0f), "0"); // no law: nothing infinite is shown
    EXPECT_EQ(mascara::Cientifico(1234), "1,23E3");
    // The mantissa rounds to 10,00 at two decimals, so it is carried into the exponent instead of
    // showing "10E0".
    EXPECT_EQ(mascara::Cientifico(9.996), "1E1");
    EXPECT_EQ(mascara::Cientifico(-0.5), "-5E-1");
    EXPECT_EQ(mascara::Cientifico(1), "1E0");
}

// Inside these tests Tabla is the inherited method that writes a database table; it hides the free
// helper above.
class TablasEmisor : public prueba::BaseFicticia {
  protected:
    UiGuion ui;
    kit::Formulario f;
    kit::Caja ks{"Text5"}, n{"Text6"};
};

// 60 l/min and 3,6 m3/h are both 1 l/s, so the three tables must agree. The extra columns are
// decoys: fitting the 99 and 1 of TablaSeg would give another law.
TEST_F(TablasEmisor, TheSameLawInEachFlowUnit) {
    // H = 1E+07·Q² (Q in m3/s) written in l/s, l/min and m3/h.
    Tabla("TablaSeg", {"P (Atm)", "Q (l/seg)", "Q (m3/h)"}, {{"1", "1", "99"}, {"4", "2", "1"}});
    Tabla("TablaMin", {"P (Atm)", "Alcance (m)", "Q (l/min)"}, {{"1", "5", "60"}, {"4", "5", "120"}});
    Tabla("TablaHora", {"P (Atm)", "Q (m3/h)"}, {{"1", "3,6"}, {"4", "7,2"}});
    for (const char* t : {"TablaSeg", "TablaMin", "TablaHora"}) {
        EXPECT_TRUE(MuestraKsN(f, ks, n, b, t)) << t;
        EXPECT_NEAR(*kit::Numero(ks) / 1e7f, 1.0f, 1e-3f) << t;
        EXPECT_NEAR(*kit::Numero(n), 2.0f, 1e-4f) << t;
    }
    EXPECT_TRUE(ui.dichos.empty());
}

TEST_F(TablasEmisor, NoneAndUnfittableTablesShowZeros) {
    Tabla("Tabla0", {"P (Atm)", "Q (m3/h)"}, {});
    Tabla("TablaOtra", {"P (Atm)", "Q (gal/h)"}, {{"1", "1"}, {"4", "2"}});
    Tabla("TablaUna", {"P (Atm)", "Q (l/seg)"}, {{"1", "1"}, {"4", "1"}});
    // Filled with "5" so that the zeros below can only come from the call.
    ks.texto = n.texto = "5";
    EXPECT_FALSE(MuestraKsN(f, ks, n, b, "Tabla0"));
    EXPECT_EQ(ks.texto, "0");
    EXPECT_EQ(n.texto, "0");
    EXPECT_TRUE(ui.dichos.empty());
    // Unlike Tabla0, which stands for no table and stays silent, these two are reported with their
    // name.
    for (const char* t : {"TablaOtra", "TablaUna"}) {
        ks.texto = n.texto = "5";
        EXPECT_FALSE(MuestraKsN(f, ks, n, b, t));
        EXPECT_EQ(ks.texto, "0");
        EXPECT_EQ(n.texto, "0");
        EXPECT_EQ(ui.Ultimo(), std::string(NoAjusteKsN) + t);
        EXPECT_EQ(ui.dichos.back().titulo, "Ombrex");
    }
    EXPECT_THROW(MuestraKsN(f, ks, n, b, "TablaNoHay"), dao::ErrorBd);
}

TEST(AjusteEmisor, TheShippedSprinklerFitsItsTable) {
    dao::OpcionesApertura op;
    op.soloLectura = true;
    auto b = dao::BaseDatos::Abre(catalogos::RutaEnviada(catalogos::kEmisores), op);
    ZZtRAVEN::Lista tipos, tablas;
    ZZtRAVEN::LlenaTiposEmisor(tipos, tablas, b, "Fabricante B", false);
    const int i = tipos.Busca("Aspersor 4,8 mm");
    // Fatal, because a negative index cast to size_t would read far outside the list; the same
    // index serves both tipos and tablas.
    ASSERT_GE(i, 0);
    const auto t = ZZtRAVEN::LeeTablaEmisor(b, tablas.entradas[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(t);
    const auto l = AjusteTablaEmisor(*t);
    ASSERT_TRUE(l);
    EXPECT_GT((*l)[1], 1.5f); // a nozzle: H grows about as Q²
    EXPECT_LT((*l)[1], 2.5f);
}

// The example's sprinkler guns take this type: its fit is the law they store.
TEST(AjusteEmisor, TheShippedGunFitsTheExampleLaw) {
    dao::OpcionesApertura op;
    op.soloLectura = true;
    auto b = dao::BaseDatos::Abre(catalogos::RutaEnviada(catalogos::kEmisores), op);
    UiGuion ui;
    kit::Formulario f;
    kit::Caja ks{"Text5"}, n{"Text6"};
    ASSERT_TRUE(MuestraKsN(f, ks, n, b, "TablaCanon20"));
    // Near 4,4E6 a float moves in steps of 0,5, so this text pins the fit to its last step.
    EXPECT_EQ(ks.texto, "4399999,50");
    EXPECT_EQ(n.texto, "2,0000000");
    EXPECT_TRUE(ui.dichos.empty());
}

} // namespace

