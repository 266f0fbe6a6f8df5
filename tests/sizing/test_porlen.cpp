/*
 * The tests write small pipe catalogues to disk, load them with the varsdi1 readers and check the
 * tables left in dimensionado(). Loading takes two steps: LeeIndicePorlen tells an index from a
 * one-file catalogue and leaves the answer in VarianteKelvora, then LeeMaterialPorlen loads a
 * single material's file or LeeFicheroPorlen the whole catalogue. The tables are shared between
 * tests, so each test starts with RedVaciaDim(), and UiGuion records the messages so that they can
 * be compared. The last test reads no file: it fills the tables by hand and fits the cost law to
 * them.
 */
#include "KelvoraPrueba.h"
#include "Porlen.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

fs::path Carpeta(const char* nombre) {
    const fs::path c = fs::path(OMBREX_TEST_WORK_DIR) / nombre;
    // Files left by an earlier run would otherwise still be found by the readers, so the folder is
    // emptied first. Each test uses a folder name of its own.
    fs::remove_all(c);
    fs::create_directories(c);
    return c;
}

// A one-file form: 2 materials; the first of 2 classes (3 and 2 pipes, PN 6 and 16), the second of 1.
const std::string kUnFichero = "2\r\n"
                               "\"PVC\",\"Policloruro\",0.0015,\"m\"\r\n"
                               "\"FUND\",\"Fundicion\",0.1,\"m\"\r\n"
                               "2\r\n3,6\r\n2,16\r\n"
                               "110,\"110\",10\r\n125,\"125\",12\r\n160,\"160\",20\r\n"
                               "90,\"90\",9\r\n200,\"200\",30\r\n"
                               "1\r\n1,10\r\n150,\"150\",40\r\n";

TEST(Porlen, IndexFindsMaterialFilesCutToEightCharacters) {
    const fs::path c = Carpeta("porlen1");
    Escribe(c / "INDICE",
            "2\r\n\"PVC\",\"d\",\"PVC16BAR\",0.0015,\"x\"\r\n\"FUN\",\"d\",\"FUNDICION\",0.1,\"x\"\r\n");
    Escribe(c / "pvc16bar", "0,1\r\n2,10\r\n110,\"110\",10\r\n160,\"160\",20\r\n");
    Escribe(c / "FUNDICIO", "0,1\r\n1,6\r\n150,\"150\",40\r\n");
    RedVaciaDim();
    UiGuion ui;
    ASSERT_TRUE(varsdi1::LeeIndicePorlen((c / "INDICE").string()));
    auto& d = dimensionado();
    EXPECT_EQ(d.VarianteKelvora, 1);
    // The index says "PVC16BAR" but the file on disk is in lower case; the path returned must
    // carry the spelling on disk. "FUNDICION" has nine letters and is found as "FUNDICIO".
    EXPECT_EQ(d.FicheroPorlenMaterial[1], (c / "pvc16bar").string());
    EXPECT_EQ(d.FicheroPorlenMaterial[2], (c / "FUNDICIO").string());
    ASSERT_TRUE(varsdi1::LeeMaterialPorlen(d.FicheroPorlenMaterial[1], 1));
    // Files give diameters in millimetres and the tables hold metres, so 110 becomes 0.11. Slot 0
    // is a filler, as materials, classes and pipes are numbered from 1.
    EXPECT_EQ(d.DiametroComercial[1][1], (std::vector<double>{0, 0.11, 0.16}));
    EXPECT_EQ(d.DiametroMinimoMaterial[1], 0.11);
    EXPECT_EQ(d.DiametroMaximoMaterial[1], 0.16);
    EXPECT_EQ(d.TimbrajeMaximoMaterial[1], 10.0f);
    EXPECT_TRUE(ui.dichos.empty());

    // Once the variant is known to be the complete one, a mistyped index is refused.
    Escribe(c / "INDICE",
            "2\r\n\"PVC\",\"d\",\"PVC16BAR\",\"rugosa\",\"x\"\r\n\"FUN\",\"d\",\"FUNDICION\",0.1,\"x\"\r\n");
    const DatosDimensionado antes = dimensionado();
    EXPECT_FALSE(varsdi1::LeeIndicePorlen((c / "INDICE").string()));
    EXPECT_EQ(ui.dichos.at(0).texto,
              "El fichero '" + (c / "INDICE").string() + "' no está en formato Kelvora.");
    // The refusal raises this flag, which is the one change allowed; it is cleared so that the
    // rest can be compared with the copy taken before.
    dimensionado().ExportacionAbortada = 0;
    EXPECT_TRUE(dimensionado() == antes);
    // A material file that is not there.
    ui.dichos.clear();
    EXPECT_FALSE(varsdi1::LeeMaterialPorlen((c / "NOESTA").string(), 2));
    EXPECT_EQ(ui.dichos.at(0).texto.rfind("--El fichero Porlen necesario", 0), 0u);

    // A file name that climbs out of the folder is never opened.
    EXPECT_EQ(varsdi1::RutaMaterialPorlen((c / "INDICE").string(), "../x"), "");
    EXPECT_EQ(varsdi1::RutaMaterialPorlen((c / "INDICE").string(), "a/b"), "");
}

TEST(Porlen, OneFileFormIsFirstReadAsAnIndex) {
    const fs::path c = Carpeta("porlen2");
    Escribe(c / "DEMO", kUnFichero);
    RedVaciaDim();
    UiGuion ui;
    // The index reader accepts this form too, and only records that it is variant 2; the tables
    // are filled by the second call.
    ASSERT_TRUE(varsdi1::LeeIndicePorlen((c / "DEMO").string()));
    EXPECT_EQ(dimensionado().VarianteKelvora, 2);
    ASSERT_TRUE(varsdi1::LeeFicheroPorlen((c / "DEMO").string()));
    const auto& d = dimensionado();
    EXPECT_EQ(d.NumMateriales, 2);
    EXPECT_EQ(d.NumFilasMateriales, 2);
    EXPECT_EQ(d.MaterialesElegidos[2], 2);
    EXPECT_EQ(d.NumTimbrajesMaterial[1], 2);
    EXPECT_EQ(d.NumDiametrosTimbraje[1], (std::vector<std::int16_t>{0, 3, 2}));
    EXPECT_EQ(d.DiametroComercial[1][1], (std::vector<double>{0, 0.11, 0.125, 0.16}));
    // The indices are material, class and pipe: the second pipe of the second class of PVC.
    EXPECT_EQ(d.ReferenciaComercial[1][2][2], "200");
    EXPECT_EQ(d.PrecioComercial[2][1][1], 40.0);
    // The range covers both classes: 90 mm and 200 mm come from the second one, although the first
    // is listed before it.
    EXPECT_EQ(d.DiametroMinimoMaterial[1], 0.09);
    EXPECT_EQ(d.DiametroMaximoMaterial[1], 0.2);
    // The lower pressure limit is 0 and not the lowest class, 6, whereas the upper limit is the
    // highest class, 16.
    EXPECT_EQ(d.TimbrajeMinimoMaterial[1], 0.0);
    EXPECT_EQ(d.TimbrajeMaximoMaterial[1], 16.0f);
    EXPECT_TRUE(ui.dichos.empty());
}

TEST(Porlen, BadFilesAreRefusedWholeAndCancelTheWizard) {
    const fs::path c = Carpeta("porlen3");
    struct {
        const char* nombre;
        std::string contenido;
    } casos[] = {
        {"mistyped pipe", std::string(kUnFichero).replace(kUnFichero.find("125,"), 4, "\"x\",")},
        {"cut", kUnFichero.substr(0, kUnFichero.size() - 10)},
        {"absurd class count", std::string(kUnFichero).replace(kUnFichero.find("2\r\n3,6"), 1, "30000")},
        {"more materials than the tables hold", "11\r\n" + kUnFichero.substr(3)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Escribe(c / "MAL", caso.contenido);
        RedVaciaDim();
        // The copy is taken before the read, so that a table filled in part before the error was
        // met would show up in the comparison below.
        const DatosDimensionado antes = dimensionado();
        UiGuion ui;
        EXPECT_FALSE(varsdi1::LeeFicheroPorlen((c / "MAL").string()));
        // A refusal gives two messages in this order: the reason, then the notice that no file was
        // created.
        ASSERT_EQ(ui.dichos.size(), 2u);
        EXPECT_EQ(ui.dichos[0].texto,
                  "El fichero '" + (c / "MAL").string() + "' no está en formato Kelvora.");
        EXPECT_EQ(ui.Ultimo(), "No se ha creado el fichero KELVORA");
        dimensionado().ExportacionAbortada = 0;
        EXPECT_TRUE(dimensionado() == antes);
    }
    RedVaciaDim();
    UiGuion ui;
    EXPECT_FALSE(varsdi1::LeeIndicePorlen((c / "NOESTA").string()));
    ASSERT_EQ(ui.dichos.size(), 2u);
    EXPECT_EQ(ui.dichos[0].titulo, "Fichero Kelvora");
    EXPECT_EQ(
        ui.dichos[0].texto.rfind("El fichero Porlen necesario para crear la red en formato Kelvora no se "
                                 "encuentra en la ruta proporcionada.\n\rBusque",
                                 0),
        0u);
    EXPECT_EQ(ui.Ultimo(), "No se ha creado el fichero KELVORA");
    EXPECT_EQ(dimensionado().ExportacionAbortada, -1);
}

TEST(Porlen, CostLawOfTheReferenceMaterial) {
    RedVaciaDim();
    auto& d = dimensionado();
    for (int m : {3, 5}) {
        d.NumTimbrajesMaterial[static_cast<std::size_t>(m)] = 1;
        d.DimensionaDiametros(m, 1, 2);
        d.NumDiametrosTimbraje[static_cast<std::size_t>(m)][1] = 2;
        d.DiametroComercial[static_cast<std::size_t>(m)][1] = {0, 0.1, 0.2};
        d.PrecioComercial[static_cast<std::size_t>(m)][1] = {0, 100, 400};
    }
    // Material 5 now costs 800 at 0.2 m against 400 for material 3, so the fitted exponent shows
    // which of them was used.
    d.PrecioComercial[5][1][2] = 800;
    struct {
        std::vector<std::int16_t> elegidos;
        int referencia;
    } casos[] = {{{0, 5, 3, 7}, 3}, {{0, 5, 7}, 5}};
    // Material 3 is taken even when 5 comes before it in the list; without 3 the choice falls on
    // 5. Material 7 has no pipes in the tables.
    for (const auto& c : casos) {
        // The lists carry the filler in slot 0, so the number of materials is one less than their
        // size.
        d.NumMateriales = static_cast<std::int16_t>(c.elegidos.size() - 1);
        std::copy(c.elegidos.begin(), c.elegidos.end(), d.MaterialesElegidos.begin());
        ASSERT_TRUE(varsdi1::AjustaLeyCostes());
        EXPECT_EQ(d.MaterialReferencia, c.referencia);
        ASSERT_EQ(d.ExponenteCoste.size(), 2u);
        EXPECT_EQ(d.ExponenteCoste[0], 0.0);
        // The law is price = C · D^a. For material 3 the price goes from 100 to 400 as the
        // diameter doubles, so a = log 4 / log 2 = 2 and C = 100 / 0.1² = 10000. For material 5
        // the ratio is 8, which gives a = 3 and C = 100 / 0.1³ = 100000.
        EXPECT_NEAR(d.ExponenteCoste[1], c.referencia == 3 ? 2.0 : 3.0, 1e-9);
        EXPECT_NEAR(d.CoeficienteCoste[1], c.referencia == 3 ? 10000.0 : 100000.0, 1e-6);
    }
    // One diameter only, or a price of 0: no law, nothing changed.
    d.DiametroComercial[5][1][2] = 0.1;
    const auto antes = d.CoeficienteCoste;
    EXPECT_FALSE(varsdi1::AjustaLeyCostes());
    EXPECT_EQ(d.CoeficienteCoste, antes);
    d.DiametroComercial[5][1][2] = 0.2;
    // A price of 0 has no logarithm, so it cannot enter the fit.
    d.PrecioComercial[5][1][1] = 0;
    EXPECT_FALSE(varsdi1::AjustaLeyCostes());
}

} // namespace
