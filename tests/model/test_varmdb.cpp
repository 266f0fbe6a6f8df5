/*
 * Drives the settings database through its life in a throwaway work folder: seeding from the
 * shipped copy, loading into an Ajustes, saving back, factory restore, repair and failure. The
 * bulk routines open and close the database themselves and report failures as messages, which a
 * UiGuion collects for counting; the single-key routines need AbreVar first and throw. Several
 * tests alter rows directly with Ejecuta and then look at what a load or save makes of them. The
 * process environment, the open database and the global settings are shared, so what a test
 * changes there is put back before the next.
 */
#include "BaseDatos.h"
#include "Carpetas.h"
#include "FormatoNumero.h"
#include "Texto.h"
#include "UiGuion.h"
#include "VarMdb.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

using namespace ombrex;
namespace bdi = ombrex::BaseDatosInicializacion;
namespace fs = std::filesystem;

namespace {

// Every test works on its own work folder, seeded from the shipped Var.mdb.
class VarMdb : public ::testing::Test {
  protected:
    // The variable must point to the new folder before the first database call, since that decides
    // where the work copy goes. Process number and test name keep folders apart when tests run at
    // the same time, and emptying the folder stops a leftover Var.mdb from being taken for the
    // seed.
    void SetUp() override {
        if (const char* e = std::getenv("OMBREX_WORK_DIR")) previo = e;
        trabajo =
            fs::temp_directory_path() / ("ombrex_var_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(trabajo);
        ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
        ASSERT_TRUE(fs::exists(carpetas::Programa() / "Var.mdb")) << "the build makes the shipped databases";
    }
    void TearDown() override {
        // Closed first, while its file still exists; the folder goes last.
        bdi::CierraVar();
        if (previo.empty())
            ::unsetenv("OMBREX_WORK_DIR");
        else
            ::setenv("OMBREX_WORK_DIR", previo.c_str(), 1);
        fs::remove_all(trabajo);
    }
    static void Ejecuta(const std::string& sql, const std::vector<dao::Valor>& p = {}) {
        bdi::AbreBaseVar().Ejecuta(sql, p);
    }
    // Values unlike every factory value, to see what a load changed.
    static Ajustes Raros() {
        // A new setting has to be set here too: left at its factory value, it would look loaded
        // even when a load skips it.
        Ajustes v;
        v.PrEti.fill(TextoFijo<4>("????"));
        v.colordefondo = v.colordelineas = v.colordebombas = v.colordevalvulas = v.colordeelesk =
            v.ColordeSeleccion = v.colordegoteros = -7;
        for (float* f :
             {&v.DefAlt,   &v.DefP1,   &v.DefP2,     &v.DefP3,      &v.DefPte,        &v.DefSec,
              &v.DefNM,    &v.DefNmin, &v.defNI,     &v.defPR,      &v.defCL,         &v.defKs,
              &v.defN,     &v.maxiter, &v.tipoerror, &v.maxresiduo, &v.errordinam,    &v.tipoini,
              &v.valorini, &v.relaja,  &v.condicion, &v.viscosidad, &v.densidad,      &v.tipoperdidas,
              &v.DefCota,  &v.DefDota, &v.DefDiam,   &v.DefRugo,    &v.presiondevapor})
            *f = -7;
        v.DefBo.fill(-7);
        v.Defval.fill(-7);
        v.DefGot.fill(-7);
        v.DefEmi.fill(-7);
        v.groslin = v.groscircu = v.ApertAutom = v.PerdidasBifurcaciones = v.Flechicas = -7;
        return v;
    }
    // Every stored value as text, and the two emitter defaults that are not stored.
    static std::vector<std::pair<std::string, std::string>> Todo(const Ajustes& a) {
        auto t = bdi::TextosGuardados(a);
        t.emplace_back("DefEmi(1)", formato::Corto(a.DefEmi[1]));
        t.emplace_back("DefEmi(2)", formato::Corto(a.DefEmi[2]));
        return t;
    }
    static bool CargaTodo(Ajustes& v) { return bdi::CargaPreferencias(v) && bdi::CargaParametrosCalculo(v); }

    fs::path trabajo;
    std::string previo;
};

TEST_F(VarMdb, LoadAllChangeSaveReload) {
    UiGuion ui;
    EXPECT_FALSE(fs::exists(bdi::RutaVar()));
    // Starting from values of -7, a match with the factory values can only come from the load.
    Ajustes v = Raros();
    ASSERT_TRUE(CargaTodo(v));
    EXPECT_TRUE(fs::exists(bdi::RutaVar())); // seeded into the work folder
    EXPECT_EQ(Todo(v), Todo(Ajustes{}));     // the shipped current values are the factory values
    EXPECT_FALSE(bdi::EstaAbiertaVar());     // bulk routines close after themselves

    // The changes include a negative number and some so small that a fixed handful of decimals
    // would turn them to 0, such as 0.0000015.
    v.PrEti[9] = "TUB ";
    v.colordefondo = 12345;
    v.DefP2 = 0.45f;
    v.Defval[3] = 0.0125f;
    v.groslin = 3;
    v.maxiter = 99;
    v.maxresiduo = 1e-5f;
    v.DefRugo = 0.0000015f;
    v.DefEmi[0] = -3.25f;
    v.DefGot[1] = 0.00002f;
    v.presiondevapor = 0.3241f;
    ASSERT_TRUE(bdi::GuardaPreferencias(v));

    Ajustes w = Raros();
    ASSERT_TRUE(CargaTodo(w));
    // The load sets DefEmi[2] in w from the new DefRugo, 0.0000015, while v still holds the
    // factory figure, so v is brought in line before comparing.
    v.DefEmi[1] = v.DefDiam; // these two follow DefDiam and DefRugo and are not stored
    v.DefEmi[2] = v.DefRugo;
    EXPECT_EQ(Todo(w), Todo(v));
    EXPECT_TRUE(ui.dichos.empty());
    // Numbers are stored with the decimal comma.
    bdi::AbreVar();
    EXPECT_EQ(bdi::LeeVariable("DefP2"), "0,45");
    EXPECT_EQ(bdi::LeeVariable("PrEti(9)"), "TUB ");
    // The program folder's shipped copy is never written.
    dao::OpcionesApertura soloLectura;
    soloLectura.soloLectura = true;
    dao::BaseDatos enviada = dao::BaseDatos::Abre(carpetas::Programa() / "Var.mdb", soloLectura);
    dao::Recordset r = enviada.AbreTabla("VarInicializacion", "variable", "DefP2");
    // The work copy holds 0,45 by now, so 0,6 here shows that the save went to the work folder
    // alone.
    EXPECT_EQ(r.Texto("valor"), "0,6");
}

TEST_F(VarMdb, FactoryRestoreReturnsFactoryValues) {
    UiGuion ui;
    Ajustes v;
    v.DefAlt = 55;
    v.tipoperdidas = 2;
    ASSERT_TRUE(bdi::GuardaPreferencias(v));
    // A row that VarOriginal does not have: restoring must drop it, which rewriting the known keys
    // would not do.
    Ejecuta("INSERT INTO VarInicializacion VALUES ('Sobrante', 'x')");
    ASSERT_TRUE(bdi::RestauraValoresOriginales());

    auto filas = [](const char* tabla) {
        // A multiset ignores row order but counts repeats, so a key restored twice would show as a
        // difference.
        std::multiset<std::pair<std::string, std::string>> s;
        dao::BaseDatos b = bdi::AbreBaseVar();
        dao::Recordset r = b.AbreTabla(tabla);
        for (; !r.Eof(); r.MueveSiguiente())
            s.insert({r.Texto("variable"), r.Texto("valor")});
        return s;
    };
    EXPECT_EQ(filas("VarInicializacion"), filas("VarOriginal"));
    Ajustes w = Raros();
    ASSERT_TRUE(CargaTodo(w));
    EXPECT_EQ(Todo(w), Todo(Ajustes{}));
}

// A damaged working Var.mdb is put right once at start-up, not reported by
// every read of every start.
TEST_F(VarMdb, ADamagedWorkingCopyIsRepairedWithOneMessage) {
    UiGuion ui;
    ASSERT_TRUE(bdi::SiembraVar());
    EXPECT_TRUE(ui.dichos.empty());
    for (const char* danado : {"", "roto"}) {
        ui.dichos.clear();
        // The temporary stream is closed at the end of this statement, so the damage is on disk
        // before SiembraVar looks. One round leaves an empty file, the other four bytes that are
        // no database.
        std::ofstream(bdi::RutaVar(), std::ios::trunc) << danado;
        EXPECT_TRUE(bdi::SiembraVar());
        ASSERT_EQ(ui.dichos.size(), 1u);
        EXPECT_EQ(ui.Ultimo(), bdi::MensajeVarRepuesta);
        Ajustes v;
        EXPECT_TRUE(bdi::CargaPreferencias(v));
        EXPECT_EQ(ui.dichos.size(), 1u);
    }
}

TEST_F(VarMdb, MissingKeyStopsTheLoadWithTheMessage) {
    UiGuion ui;
    // Keys are loaded in a fixed order, and this one lies between PerdidasBifurcaciones and
    // DefGot, so its loss splits the load into a part done and a part not reached.
    Ejecuta("DELETE FROM VarInicializacion WHERE variable = ?", {dao::Valor("Flechicas")});
    Ejecuta("UPDATE VarInicializacion SET valor = ? WHERE variable = ?",
            {dao::Valor("3"), dao::Valor("groslin")});
    Ajustes v = Raros();
    // A failed load is not undone: v keeps what was read before the missing key, a mix of stored
    // values and old ones that a caller must not take for a complete set.
    EXPECT_FALSE(bdi::CargaPreferencias(v));
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto, "Se ha producido un error al acceder a la base de datos Var.mdb");
    EXPECT_EQ(ui.dichos[0].titulo, "Ombrex");
    EXPECT_EQ(ui.dichos[0].icono, Icono::Error);
    const Ajustes f;
    // Loaded up to PerdidasBifurcaciones ...
    EXPECT_EQ(v.PrEti, f.PrEti);
    EXPECT_EQ(v.colordegoteros, f.colordegoteros);
    EXPECT_EQ(v.Defval, f.Defval);
    EXPECT_EQ(v.groslin, 3);
    EXPECT_EQ(v.PerdidasBifurcaciones, f.PerdidasBifurcaciones);
    // ... and not beyond.
    EXPECT_EQ(v.Flechicas, -7);
    EXPECT_EQ(v.DefGot[0], -7);
    EXPECT_FALSE(bdi::EstaAbiertaVar());

    // The single-key routines report nothing and throw.
    bdi::AbreVar();
    EXPECT_THROW(bdi::LeeVariable("Flechicas"), dao::ErrorBd);
    // Writing changes an existing row and does not add one, so a missing key is an error here too.
    EXPECT_THROW(bdi::EscribeVariable("Flechicas", "1"), dao::ErrorBd);
    EXPECT_THROW(bdi::LeeVariableTabla("NoHay", "PrimeraVez"), dao::ErrorBd);
    EXPECT_EQ(ui.dichos.size(), 1u);
}

TEST_F(VarMdb, BadValuesAndPrefixWidths) {
    UiGuion ui;
    // Seven letters and one letter against a width of four: a stored prefix is cut or padded and
    // does not make the load fail.
    Ejecuta("UPDATE VarInicializacion SET valor = ? WHERE variable = ?",
            {dao::Valor("TUBERIA"), dao::Valor("PrEti(9)")});
    Ejecuta("UPDATE VarInicializacion SET valor = ? WHERE variable = ?",
            {dao::Valor("X"), dao::Valor("PrEti(0)")});
    Ejecuta("UPDATE VarInicializacion SET valor = ? WHERE variable = ?",
            {dao::Valor("mucho"), dao::Valor("relaja")});
    Ajustes v = Raros();
    EXPECT_TRUE(bdi::CargaPreferencias(v));
    EXPECT_EQ(v.PrEti[9].str(), "TUBE");
    EXPECT_EQ(v.PrEti[0].str(), "X   ");
    EXPECT_FALSE(bdi::CargaParametrosCalculo(v));
    EXPECT_EQ(v.condicion, -7); // after the bad key: unchanged
    EXPECT_EQ(v.valorini, 1);   // before it: loaded
    EXPECT_EQ(ui.Ultimo(), bdi::kMensajeError);
}

TEST_F(VarMdb, FailedSaveLeavesTheDatabaseAsItWas) {
    UiGuion ui;
    Ejecuta("DELETE FROM VarInicializacion WHERE variable = ?", {dao::Valor("presiondevapor")});
    Ajustes v;
    v.DefAlt = 77;
    // A save is all or nothing: one missing row makes it fail, and DefAlt still reads 20
    // afterwards, not 77.
    EXPECT_FALSE(bdi::GuardaPreferencias(v));
    EXPECT_EQ(ui.Ultimo(), bdi::kMensajeError);
    bdi::AbreVar();
    EXPECT_EQ(bdi::LeeVariable("DefAlt"), "20");
}

TEST_F(VarMdb, SingleKeysAndStartFlags) {
    EXPECT_THROW(bdi::LeeVariable("DefAlt"), dao::ErrorBd); // not open
    bdi::AbreVar();
    EXPECT_EQ(bdi::LeeVariableTabla("OtrasVariables", "PrimeraVez"), "si");
    EXPECT_EQ(bdi::LeeVariableTabla("otrasvariables", "MostrarAbout2"), "si");
    bdi::EscribeVariableTabla("OtrasVariables", "PrimeraVez", "no");
    bdi::EscribeVariable("DefCota", "12,5");
    bdi::CierraVar();
    bdi::AbreVar();
    EXPECT_EQ(bdi::LeeVariableTabla("OtrasVariables", "PrimeraVez"), "no");
    EXPECT_EQ(bdi::LeeVariable("DefCota"), "12,5");
    // A key with a quote is a value like any other.
    EXPECT_THROW(bdi::LeeVariable("x' OR '1'='1"), dao::ErrorBd);
    EXPECT_EQ(bdi::ClaveVar(), "qzrwt");
}

// The checks the preferences dialog applies before it stores anything.
TEST_F(VarMdb, FactoryValuesPassThePreferenceChecks) {
    const Ajustes f;
    EXPECT_EQ(f.maxiter, std::floor(f.maxiter));
    EXPECT_GE(f.maxiter, 1);
    EXPECT_LE(f.maxiter, 99);
    // These have to be above zero; the next three may also be zero.
    for (float x :
         {f.maxresiduo, f.errordinam, f.valorini, f.relaja,   f.viscosidad, f.densidad,  f.presiondevapor,
          f.DefSec,     f.DefNM,      f.defKs,    f.DefBo[0], f.DefEmi[1],  f.DefEmi[2], f.Defval[0],
          f.Defval[1],  f.Defval[3],  f.DefDiam,  f.DefRugo,  f.DefGot[0],  f.DefGot[1], f.DefGot[2]})
        EXPECT_GT(x, 0);
    EXPECT_GE(f.condicion, 0);
    EXPECT_GE(f.DefNmin, 0);
    EXPECT_GE(f.defNI, 0);
    EXPECT_LE(f.DefNmin, f.DefNM);
    EXPECT_LE(f.DefNmin, f.defNI);
    EXPECT_LE(f.defNI, f.DefNM);
    EXPECT_EQ(f.tipoperdidas, 9);
    EXPECT_TRUE(f.tipoerror == 1 || f.tipoerror == 2);
    EXPECT_TRUE(f.tipoini >= 1 && f.tipoini <= 3);
    EXPECT_TRUE(f.groslin >= 1 && f.groslin <= 3);
    EXPECT_TRUE(f.groscircu >= 1 && f.groscircu <= 3);
    EXPECT_TRUE(f.DefP3 > 0 && f.DefP3 <= 1);
    EXPECT_EQ(f.DefEmi[1], f.DefDiam);
    EXPECT_EQ(f.DefEmi[2], f.DefRugo);
    for (const auto& p : f.PrEti)
        EXPECT_FALSE(p.Recortado().empty());
    // Water at 20 °C; vapour pressure in metres of water column; absolute roughness in metres.
    EXPECT_NEAR(f.densidad, 998.2, 0.1);
    EXPECT_NEAR(f.viscosidad, 1.002e-3, 1e-6);
    // 2339 Pa over 998.2 x 9.81 gives about 0.2389 m, and the factory figure may be off by 2 mm.
    EXPECT_NEAR(f.presiondevapor, 2339.0 / (998.2 * 9.81), 0.002);
    EXPECT_EQ(f.maxresiduo, 1e-3f);
    EXPECT_LT(f.DefRugo, 0.01f);
}

TEST_F(VarMdb, IsTheSourceOfTheProgramSettings) {
    UiGuion ui;
    Ejecuta("UPDATE VarInicializacion SET valor = ? WHERE variable = ?",
            {dao::Valor("NUDO"), dao::Valor("PrEti(0)")});
    Ejecuta("UPDATE VarInicializacion SET valor = ? WHERE variable = ?",
            {dao::Valor("0,0002"), dao::Valor("DefRugo")});
    // ajustes() is shared by the whole process, so its content and the previous source are kept
    // and put back at the end. The checks between are EXPECT, which go on after a failure; an
    // ASSERT would leave the function before the restoring lines.
    const Ajustes antes = ajustes();
    FuenteAjustes* previa = EstableceFuenteAjustes(&bdi::Fuente());
    EXPECT_TRUE(CargaPreferencias());
    EXPECT_TRUE(CargaParametrosCalculo());
    EXPECT_EQ(ajustes().PrEti[0].str(), "NUDO");
    EXPECT_EQ(ajustes().DefRugo, 0.0002f);
    // DefEmi[2] is not stored, so this value was derived from DefRugo during the load.
    EXPECT_EQ(ajustes().DefEmi[2], 0.0002f);
    EstableceFuenteAjustes(previa);
    ajustes() = antes;
}

TEST_F(VarMdb, FluidsTableHoldsWater) {
    dao::BaseDatos b = bdi::AbreBaseVar();
    dao::Recordset r = b.AbreTabla("Fluidos");
    ASSERT_GE(r.RecuentoRegistros(), 5);
    // Limits that the first row passes; after that each row is compared with the one before, so
    // the table has to run from cold to warm.
    double rhoAnterior = 1e9, pvAnterior = 0;
    for (; !r.Eof(); r.MueveSiguiente()) {
        double rho = r.Lee("densidad").Numero(), mu = r.Lee("viscosidad").Numero();
        double pv = r.Lee("PresionDeVapor").Numero();
        EXPECT_TRUE(rho > 950 && rho < 1001) << r.Texto("Fluido");
        EXPECT_TRUE(mu > 4e-4 && mu < 2e-3);
        EXPECT_LT(rho, rhoAnterior); // warmer water is lighter ...
        EXPECT_GT(pv, pvAnterior);   // ... and boils sooner
        rhoAnterior = rho;
        pvAnterior = pv;
    }
    // The loop has left the recordset at its end, yet the search finds the row and makes it the
    // current one for the two reads below.
    ASSERT_TRUE(r.BuscaPrimero("Fluido", "Agua a 20 ºC"));
    const Ajustes f;
    EXPECT_NEAR(r.Lee("viscosidad").Numero(), f.viscosidad, 1e-6);
    EXPECT_NEAR(r.Lee("PresionDeVapor").Numero(), f.presiondevapor, 1e-3);
    // A fluid is added with its texts as typed, an apostrophe included.
    r.Nuevo();
    r.Asigna("Fluido", "Agua d'riego");
    r.Asigna("densidad", "1000");
    r.Asigna("viscosidad", "0,001");
    r.Asigna("PresionDeVapor", "cualquiera");
    r.Actualiza();
    // A second recordset sees the new row once Actualiza has stored it, and the field name matches
    // in lower case as well.
    EXPECT_TRUE(b.AbreTabla("Fluidos").BuscaPrimero("fluido", "Agua d'riego"));
}

} // namespace
