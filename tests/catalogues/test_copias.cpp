#include "BasesCatalogo.h"
#include "Carpetas.h"
#include "ZZtRAVEN.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::catalogos;
namespace fs = std::filesystem;

namespace {

// Each test gets its own work folder; the program folder is the build's.
class Copias : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* e = std::getenv("OMBREX_WORK_DIR")) previo = e;
        trabajo =
            fs::temp_directory_path() / ("ombrex_cat_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(trabajo);
        ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
    }
    void TearDown() override {
        CierraCatalogoTuberias();
        if (previo.empty())
            ::unsetenv("OMBREX_WORK_DIR");
        else
            ::setenv("OMBREX_WORK_DIR", previo.c_str(), 1);
        fs::remove_all(trabajo);
    }
    static long Filas(const char* fichero, const char* tabla) {
        return AbreCatalogo(fichero).AbreTabla(tabla).RecuentoRegistros();
    }
    static void AnadeAccesorio(const char* fichero, const char* tipo) {
        dao::BaseDatos b = AbreCatalogo(fichero);
        dao::Recordset r = b.AbreTabla("Accesorios");
        r.Nuevo();
        r.Asigna("Accesorio", tipo);
        r.Asigna("Parámetro", "<Ninguno>");
        r.Asigna("Valor", "-");
        r.Asigna("Número", "1");
        r.Asigna("k", "0,5");
        r.Actualiza();
    }
    fs::path trabajo;
    std::string previo;
};

TEST_F(Copias, FirstStartSeedsAndRestores) {
    EXPECT_EQ(ZZtRAVEN::RestauraBasesDatos(true), 0);
    for (const char* f : kGuardadas) {
        EXPECT_TRUE(fs::exists(trabajo / f)) << f;
        EXPECT_TRUE(fs::exists(trabajo / kCarpetaCopias / f)) << f;
    }
    for (const char* f : {kEmiAcce, kEmiPerd, kEmiAcce2, kEmiPerd2})
        EXPECT_TRUE(fs::exists(trabajo / f)) << f;
    // The start-up pipe catalogue, opened with its password setting.
    AbreCatalogoTuberias();
    EXPECT_GT(Tuberias().TablaTubComerc.RecuentoRegistros(), 0);
    EXPECT_EQ(Tuberias().TablaMaterial.Texto("Descripcion"), "PE 100");
    // The shipped set is never touched.
    EXPECT_FALSE(fs::exists(carpetas::Programa() / kCarpetaCopias));
}

TEST_F(Copias, UserEditSurvivesARestart) {
    ZZtRAVEN::RestauraBasesDatos(true);
    AbreCatalogoTuberias();
    const long antes = Filas(kGoteros, "Fabricante A");
    {
        dao::BaseDatos g = AbreCatalogo(kGoteros);
        dao::Recordset r = g.AbreTabla("Fabricante A");
        r.Nuevo();
        r.Asigna("Material", "PE 40");
        r.Asigna("Timbraje", "PN 4");
        r.Asigna("DNominal", "40");
        r.Asigna("DInterior", "34,2");
        r.Asigna("Espesor", "2,9");
        r.Asigna("DExterior", "40");
        r.Asigna("Rugosidad", "0,007");
        r.Actualiza();
    }
    std::string error;
    ASSERT_TRUE(ZZtRAVEN::GuardaCopiaBasesDatos(true, &error)) << error;
    EXPECT_FALSE(EstaAbiertoCatalogoTuberias()); // the exit closes it before copying

    // An interrupted run leaves the working file damaged with a journal beside it.
    {
        std::ofstream(trabajo / kGoteros, std::ios::trunc) << "dañado";
        std::ofstream(trabajo / "goteros.mdb-journal") << "diario";
    }
    EXPECT_EQ(ZZtRAVEN::RestauraBasesDatos(true), 0);
    EXPECT_FALSE(fs::exists(trabajo / "goteros.mdb-journal"));
    EXPECT_EQ(Filas(kGoteros, "Fabricante A"), antes + 1);
    dao::Recordset r = AbreCatalogo(kGoteros).AbreTabla("Fabricante A", "DNominal", "40");
    EXPECT_EQ(r.Texto("DInterior"), "34,2");
}

TEST_F(Copias, NothingIsReplacedWithoutTheInstanceLock) {
    EXPECT_EQ(ZZtRAVEN::RestauraBasesDatos(false), 0);
    EXPECT_FALSE(fs::exists(trabajo / kTuberias));
    ZZtRAVEN::RestauraBasesDatos(true);
    AnadeAccesorio(kLisAcce, "Codo");
    std::string error;
    EXPECT_FALSE(ZZtRAVEN::GuardaCopiaBasesDatos(false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(AbreCatalogo(kLisAcce).AbreTabla("Accesorios").RecuentoRegistros(), 1);
    EXPECT_EQ(dao::BaseDatos::Abre(RutaCopia(kLisAcce)).AbreTabla("Accesorios").RecuentoRegistros(), 0);
}

TEST_F(Copias, MissingCopyFallsBackToTheShippedFile) {
    ZZtRAVEN::RestauraBasesDatos(true);
    {
        dao::BaseDatos v = AbreCatalogo(kValvulas);
        v.Ejecuta("DELETE FROM Valvulas WHERE Tipo = ?", {dao::Valor("Esfera")});
    }
    ASSERT_TRUE(ZZtRAVEN::GuardaCopiaBasesDatos(true));
    EXPECT_EQ(Filas(kValvulas, "Valvulas"), 3);
    fs::remove(RutaCopia(kValvulas));
    // A sound working file is kept; a damaged one without its copy gives way to the shipped file.
    ZZtRAVEN::RestauraBasesDatos(true);
    EXPECT_EQ(Filas(kValvulas, "Valvulas"), 3);
    std::ofstream(trabajo / kValvulas, std::ios::trunc) << "roto";
    ZZtRAVEN::RestauraBasesDatos(true);
    EXPECT_EQ(Filas(kValvulas, "Valvulas"), 4);
}

// An emptied working file opens as an empty database and passes the engine's
// check: it must neither replace the good copy at exit nor survive a start;
// and a damaged copy must not undo the edits of a sound working file.
TEST_F(Copias, AnEmptiedFileIsNoCatalogue) {
    ZZtRAVEN::RestauraBasesDatos(true);
    ASSERT_TRUE(ZZtRAVEN::GuardaCopiaBasesDatos(true));
    std::ofstream(trabajo / kTuberias, std::ios::trunc).close();
    EXPECT_TRUE(dao::EsBaseDatosValida(trabajo / kTuberias));
    EXPECT_FALSE(EsCatalogoValido(kTuberias, trabajo / kTuberias));
    std::string error;
    EXPECT_FALSE(ZZtRAVEN::GuardaCopiaBasesDatos(true, &error));
    EXPECT_GT(fs::file_size(RutaCopia(kTuberias)), 0u);
    EXPECT_EQ(ZZtRAVEN::RestauraBasesDatos(true), 0);
    EXPECT_GT(Filas(kTuberias, "TUB_COMERC"), 0);

    AnadeAccesorio(kLisAcce, "Codo");
    std::ofstream(RutaCopia(kLisAcce), std::ios::trunc).close();
    EXPECT_EQ(ZZtRAVEN::RestauraBasesDatos(true), 0);
    EXPECT_EQ(Filas(kLisAcce, "Accesorios"), 1);
}

TEST_F(Copias, ADamagedFileNeverReplacesAGoodCopy) {
    ZZtRAVEN::RestauraBasesDatos(true);
    AnadeAccesorio(kLisAcce, "Codo");
    ASSERT_TRUE(ZZtRAVEN::GuardaCopiaBasesDatos(true));
    // The working pipe catalogue is damaged during the run: the exit keeps the good copy.
    std::ofstream(trabajo / kTuberias, std::ios::trunc) << "SQLite format 3 y nada más";
    std::string error;
    EXPECT_FALSE(ZZtRAVEN::GuardaCopiaBasesDatos(true, &error));
    EXPECT_NE(error.find("Tuberias.mdb"), std::string::npos);
    EXPECT_TRUE(dao::EsBaseDatosValida(RutaCopia(kTuberias)));
    // A damaged good copy gives way to the shipped file at start-up.
    std::ofstream(RutaCopia(kValvulas), std::ios::trunc) << "roto";
    EXPECT_EQ(ZZtRAVEN::RestauraBasesDatos(true), 0);
    EXPECT_EQ(Filas(kValvulas, "Valvulas"), 4);
    EXPECT_GT(Filas(kTuberias, "TUB_COMERC"), 0);
    EXPECT_EQ(Filas(kLisAcce, "Accesorios"), 1); // the other good copies are kept
}

TEST_F(Copias, EmitterListsStartAsCopiesOfThePipeLists) {
    ZZtRAVEN::RestauraBasesDatos(true);
    AnadeAccesorio(kLisAcce, "Codo");
    AnadeAccesorio(kEmiAcce2, "Curva");
    ASSERT_TRUE(ZZtRAVEN::GuardaCopiaBasesDatos(true));
    ZZtRAVEN::RestauraBasesDatos(true);
    EXPECT_EQ(Filas(kEmiAcce, "Accesorios"), 1);
    EXPECT_EQ(Filas(kEmiAcce2, "Accesorios"), 0); // emitter lists are not saved
}

TEST_F(Copias, WorkingListsEmptyAndPassBetweenWindows) {
    ZZtRAVEN::RestauraBasesDatos(true);
    using ZZtRAVEN::VentanaListas;
    // Emptying lists that hold nothing deletes nothing and fails nothing.
    ZZtRAVEN::VaciaListasAccesoriosPerdidas(VentanaListas::Conduccion);
    AnadeAccesorio(kLisAcce, "Codo");
    AnadeAccesorio(kLisAcce, "Curva");
    {
        dao::BaseDatos p = AbreCatalogo(kLisPerd);
        p.Ejecuta("INSERT INTO Perdidas VALUES (?, ?, ?)",
                  {dao::Valor("2"), dao::Valor("1500"), dao::Valor("2")});
    }
    // The dialog's lists go to its singular-element editor and come back.
    ASSERT_TRUE(ZZtRAVEN::CopiaListas(VentanaListas::Conduccion, VentanaListas::ModifElementos));
    EXPECT_EQ(Filas(kLisAcce2, "Accesorios"), 2);
    EXPECT_EQ(Filas(kLisPerd2, "Perdidas"), 1);
    {
        // A window empties the lists it holds open.
        dao::BaseDatos a = AbreCatalogo(kLisAcce), p = AbreCatalogo(kLisPerd);
        dao::Recordset ra = a.AbreTabla("Accesorios"), rp = p.AbreTabla("Perdidas");
        ZZtRAVEN::VaciaListasAccesoriosPerdidas(ra, rp);
        EXPECT_EQ(ra.RecuentoRegistros(), 0);
    }
    EXPECT_EQ(Filas(kLisAcce, "Accesorios"), 0);
    EXPECT_EQ(Filas(kLisPerd, "Perdidas"), 0);
    ZZtRAVEN::VaciaListasAccesoriosPerdidas(VentanaListas::ModifElementos);
    EXPECT_EQ(Filas(kLisAcce2, "Accesorios"), 0);
    EXPECT_EQ(Filas(kLisPerd2, "Perdidas"), 0);
}

} // namespace
