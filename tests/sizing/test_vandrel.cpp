/*
 * Checks the lookup of commercial pipes and materials in a database, and the step that writes a
 * found pipe into the network. Two tests use the Tuberias.mdb found under the program folder, one
 * a small database it builds itself, and one a text file that is no database. The functions share
 * the state behind dimensionado(), above all RutaFicheroMateriales, so each test loads a network
 * and sets that path before its first lookup.
 */
#include "BaseDatos.h"
#include "Carpetas.h"
#include "MaterialesVandrel.h"
#include "RedDim.h"
#include "UiGuion.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

void UsaCatalogoEnviado() {
    // The path is assigned last, so nothing the network fixture does to the shared sizing state
    // can undo it.
    RedVaciaDim();
    Vandrel::CierraBaseMateriales();
    dimensionado().RutaFicheroMateriales = dao::BuscaFichero(carpetas::Programa(), "Tuberias.mdb").string();
}

// A materials database of our own: material 1 has a class whose pipes all cost
// 0 and then an offered class; material 2 offers nothing.
fs::path BaseDePrueba() {
    const fs::path p = fs::path(OMBREX_TEST_WORK_DIR) / "materiales.mdb";
    // A database left open by an earlier lookup has to be closed first, because Windows refuses to
    // delete an open file.
    Vandrel::CierraBaseMateriales();
    fs::remove(p);
    using dao::TipoCampo;
    dao::BaseDatos b = dao::BaseDatos::Crea(p);
    b.CreaTabla("MATERIAL", {{"IDMaterial", TipoCampo::Largo},
                             {"fabricante", TipoCampo::Texto},
                             {"Descripcion", TipoCampo::Texto},
                             {"coefrugosidad", TipoCampo::Doble}});
    b.CreaTabla("TIMBRAJES", {{"IDTimbraje", TipoCampo::Largo},
                              {"IDMaterial", TipoCampo::Largo},
                              {"Descripcion", TipoCampo::Texto},
                              {"PresionMax", TipoCampo::Entero}});
    b.CreaTabla("TUB_COMERC", {{"IDTimbraje", TipoCampo::Largo},
                               {"Referencia", TipoCampo::Texto},
                               {"DInterior", TipoCampo::Doble},
                               {"Precio/ml", TipoCampo::Doble}});
    // Values are assigned by position, so each row must list them in the column order given to
    // CreaTabla.
    auto fila = [&](const char* tabla, std::vector<dao::Valor> v) {
        dao::Recordset rs = b.AbreTabla(tabla);
        rs.Nuevo();
        for (int i = 0; i < static_cast<int>(v.size()); ++i)
            rs.Asigna(i, v[static_cast<std::size_t>(i)]);
        rs.Actualiza();
    };
    fila("MATERIAL", {1, "Hecho", "PE", 0.02});
    fila("MATERIAL", {2, "Otro", "Nada", 0.1});
    fila("TIMBRAJES", {7, 1, "Gratis", 60});
    fila("TIMBRAJES", {8, 1, "PN 10", 100});
    fila("TUB_COMERC", {7, "50", 45.0, 0.0});
    fila("TUB_COMERC", {8, "110 X", 100.0, 3.0});
    fila("TUB_COMERC", {8, "ABC", 150.0, 5.0});
    // If this row of price 0 counted, class 8 would have three diameters instead of two and the
    // material's minimum would be 0 instead of 100.
    fila("TUB_COMERC", {8, "63", 0.0, 0.0});
    return p;
}

TEST(MaterialesVandrel, ShippedCatalogueMatchesClassAndReference) {
    UsaCatalogoEnviado();
    UiGuion ui;
    // The first argument is the key of the pressure class, not of the material.
    const auto pvc = Vandrel::BuscaTuboComercial(14, "110");
    ASSERT_TRUE(pvc) << ui.Ultimo();
    EXPECT_FLOAT_EQ(*pvc->DiametroInterior, 0.1016f);
    EXPECT_FLOAT_EQ(*pvc->DiametroNominal, 0.110f);
    EXPECT_EQ(*pvc->Timbraje, "PN 10");
    EXPECT_EQ(*pvc->Material, "PVC-U");
    EXPECT_EQ(*pvc->Fabricante, "Fabricante B");
    EXPECT_FLOAT_EQ(*pvc->Rugosidad, 0.0000015f);
    // Blanks around the reference are ignored, and the same "110" in another class gives another
    // bore.
    const auto pe = Vandrel::BuscaTuboComercial(1, " 110 ");
    ASSERT_TRUE(pe);
    EXPECT_FLOAT_EQ(*pe->DiametroInterior, 0.1032f);
    EXPECT_FALSE(Vandrel::BuscaTuboComercial(14, "---"));

    ASSERT_TRUE(Vandrel::LeeListaMateriales());
    EXPECT_EQ(dimensionado().NumMateriales, 5);
    EXPECT_EQ(dimensionado().DescripcionMaterial[3], "PVC-U");
    // Material 3 is the position in the list just read, where entry 3 is PVC-U.
    ASSERT_TRUE(Vandrel::CargaMaterial(3));
    EXPECT_EQ(dimensionado().NumTimbrajesMaterial[3], 5);
    EXPECT_EQ(dimensionado().TimbrajeMaximoMaterial[3], 163.0f);
    EXPECT_TRUE(ui.dichos.empty());
}

TEST(MaterialesVandrel, ClassesWithoutOfferedPipesTakeNoSlot) {
    RedVaciaDim();
    dimensionado().RutaFicheroMateriales = BaseDePrueba().string();
    UiGuion ui;
    ASSERT_TRUE(Vandrel::CargaMaterial(1)) << ui.Ultimo();
    auto& d = dimensionado();
    EXPECT_EQ(d.NumTimbrajesMaterial[1], 1);
    // Slot 1 holds the class of pressure 100: the free class of 60, though stored first, was
    // passed over without leaving a gap.
    EXPECT_EQ(d.PresionTimbraje[1][1], 100);
    EXPECT_EQ(d.NumDiametrosTimbraje[1][1], 2);
    EXPECT_EQ(d.DiametroMinimoMaterial[1], 100.0);
    EXPECT_EQ(d.DiametroMaximoMaterial[1], 150.0);
    // A material without classes still loads successfully; its count and both diameter limits are
    // 0.
    ASSERT_TRUE(Vandrel::CargaMaterial(2));
    EXPECT_EQ(d.NumTimbrajesMaterial[2], 0);
    EXPECT_EQ(d.DiametroMinimoMaterial[2], 0.0);
    EXPECT_EQ(d.DiametroMaximoMaterial[2], 0.0);

    d.NumMateriales = 1;
    d.MaterialesElegidos[1] = 1;
    EXPECT_EQ(Vandrel::EsMaterialElegido(1), -1);
    EXPECT_EQ(Vandrel::EsMaterialElegido(2), 0);
    // The loaded diameters run from 100 to 150, so 120 is inside and 160 outside. Pressure 101
    // fails because the loaded class ends at 100.
    EXPECT_EQ(Vandrel::EsTuboElegido(1, 100, 120), -1);
    EXPECT_EQ(Vandrel::EsTuboElegido(1, 100, 160), 0);
    EXPECT_EQ(Vandrel::EsTimbrajeElegido(1, 101), 0);

    // Letter case is ignored. The nominal diameter comes from the number in the reference, "110 X"
    // giving 0.110 m, and is -1 when there is none, as in "ABC".
    EXPECT_FLOAT_EQ(*Vandrel::BuscaTuboComercial(8, "110 x")->DiametroNominal, 0.110f);
    EXPECT_EQ(*Vandrel::BuscaTuboComercial(8, "abc")->DiametroNominal, -1.0f);
    EXPECT_TRUE(ui.dichos.empty());
}

TEST(MaterialesVandrel, ABadDatabaseWarnsAndCancels) {
    RedVaciaDim();
    Vandrel::CierraBaseMateriales();
    // The file exists but holds plain text, so it is the opening that fails and not the search for
    // the file.
    const fs::path p = fs::path(OMBREX_TEST_WORK_DIR) / "no-es-base.mdb";
    { std::ofstream(p) << "texto"; }
    dimensionado().RutaFicheroMateriales = p.string();
    // Mode -1 gives the closing notice its VANDREL wording.
    dimensionado().ModoExportacion = -1;
    UiGuion ui;
    EXPECT_FALSE(Vandrel::CargaMaterial(1));
    ASSERT_EQ(ui.dichos.size(), 2u);
    EXPECT_EQ(ui.dichos[0].texto,
              "No se pudo abrir la base de datos o no tiene la estructura correcta.\r\n" + p.string());
    EXPECT_EQ(ui.dichos[0].icono, Icono::Ninguno);
    EXPECT_EQ(ui.Ultimo(), "No se ha completado el dimensionado VANDREL");
    EXPECT_EQ(dimensionado().NumTimbrajesMaterial[1], 0);
    EXPECT_FALSE(Vandrel::BuscaTuboComercial(8, "110"));
}

TEST(MaterialesVandrel, LinesFindTheirPipeByEndNodeNumber) {
    UsaCatalogoEnviado();
    RedTresLineas();
    // Set again because RedTresLineas has loaded another network since UsaCatalogoEnviado ran.
    dimensionado().RutaFicheroMateriales = dao::BuscaFichero(carpetas::Programa(), "Tuberias.mdb").string();
    const auto c = Vandrel::ImportaDiametroLinea(3, 14, "110");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Indice, 3);
    EXPECT_FALSE(Vandrel::ImportaDiametroLinea(9, 14, "110"));

    std::vector<std::string> puntos;
    // The hook must run before the pipe changes: it still sees the old bore of 0.3, which is what
    // makes the saved state useful for undoing.
    Ganchos().GuardaEstado = [&](const std::string& a) {
        puntos.push_back(a);
        EXPECT_EQ(red().Conducciones[3].DiametroInterior, 0.3f);
    };
    CambioTuberia fuera; // of a pipe the network does not have
    fuera.Indice = 99;
    // The unknown pipe 99 is skipped and left out of the count, while the valid change beside it
    // is still applied.
    EXPECT_EQ(AplicaCambiosTuberias({*c, fuera}, "Dimensionado"), 1);
    EXPECT_EQ(puntos, std::vector<std::string>{"Dimensionado"});
    EXPECT_FLOAT_EQ(red().Conducciones[3].DiametroInterior, 0.1016f);
    EXPECT_EQ(red().Conducciones[3].Timbraje.Recortado(), "PN 10");
    EXPECT_TRUE(estado().RedModificada);
    // An empty list changes nothing, so no state is saved for it either.
    EXPECT_EQ(AplicaCambiosTuberias({}, "Nada"), 0);
    EXPECT_EQ(puntos.size(), 1u);
}

} // namespace
