/*
 * Checks the writer and the reader of Kelvora network files against golden texts and against each
 * other. Golden() joins the text blocks for one flow option, and the tests write a file in the
 * work folder, read it back and compare the result. Writer and reader both work on the shared
 * state behind dimensionado(), so a test sets it up with ExportacionTresLineas before anything
 * else and takes a copy wherever it must compare later. A read that succeeds returns 0 and may
 * change the variant in that state; a refused one has to leave the state as it was.
 */
#include "KelvoraPrueba.h"
#include "UiGuion.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// The part common to both options, with %Q standing where the option number goes. The titles hold
// the byte ED, the "í" of the 8-bit code page. After the heading come the supply row with its
// level of 100, the three lines, and a row of zeros.
const std::string kComun =
    "\"VERSION 1.0\"\r\n"
    "\"Corto\",\"Sub\",\"red.red\",100,3,%Q,0,1,\"m3/sg\",\"ON\",\"Inic\",\"Definidos\",\"Definidos\","
    "\"T\xEDtulo 1\",\"T\xEDtulo 2\",0\r\n"
    "0,0,100,0,0,0\r\n"
    "0,1,50,1000,0,0\r\n"
    "1,2,45.5,250.5,0.0125,0\r\n"
    "1,3,40,300,0.02,0\r\n"
    "0,0,0,0,0,0\r\n";
// Present only with option 3. The 0.95 is the supply guarantee, and the four single numbers after
// that row are the areas of entries 0 to 3 of the line table.
const std::string kClement = "0.001,16,0.95\r\n0\r\n0\r\n5\r\n7.5\r\n";
// These rows close the file, so a tail added to Golden() comes straight after them.
const std::string kMateriales = "\"D\",0,1\r\n"
                                "0,0,0,0,0\r\n"
                                "1,0.1,0.2,0,16\r\n"
                                "0,0,\"\"\r\n0,0\r\n0,0,\"\"\r\n"
                                "1,0.007,\"PE\"\r\n0,0\r\n16,2\r\n0,0,\"\"\r\n0,0,\"\"\r\n0.1,100,\"110\"\r\n"
                                "0.2,400,\"200\"\r\n"
                                "0,0\r\n2,10000\r\n"
                                "0,\"\",0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                                "1,20,0,0,0,0,0.5,2\r\n"
                                "20,0.12,12,0,0,0,0,0,0,3000,0.6\r\n";

std::string Golden(int opcion) {
    std::string s = kComun;
    // The placeholder must stay in kComun: without it find gives npos and replace throws. Option 3
    // turns "100,3,%Q,0" into "100,3,3,0".
    s.replace(s.find("%Q"), 2, std::to_string(opcion));
    return s + (opcion == 3 ? kClement : "") + kMateriales;
}

fs::path Ruta(const char* nombre) {
    return fs::path(OMBREX_TEST_WORK_DIR) / nombre;
}

struct Locale {
    // The C library's own formatting must not leak in: a Spanish locale writes "2,5".
    // The one the test program found is put back.
    Locale() : encontrado(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "es_ES.UTF-8"); }
    ~Locale() { std::setlocale(LC_ALL, encontrado.c_str()); }
    // A copy, because a later setlocale call may overwrite the text the first one pointed to. As a
    // member it is initialised before the constructor's body changes the locale.
    const std::string encontrado;
};

TEST(FicheroKelvora, GoldenFilesWithPointsUnderASpanishLocale) {
    // Has to outlive the writes below; its destructor restores the locale even when an ASSERT
    // leaves the test early.
    Locale l;
    for (int opcion : {1, 3}) {
        SCOPED_TRACE(opcion);
        ExportacionTresLineas(opcion);
        const fs::path p = Ruta("golden.red");
        UiGuion ui;
        ASSERT_TRUE(varsdi1::EscribeFicheroKelvora(p.string()));
        EXPECT_EQ(LeeTodo(p), Golden(opcion));
        EXPECT_TRUE(ui.dichos.empty());
    }
}

TEST(FicheroKelvora, RoundTripAndVariantSwitch) {
    ExportacionTresLineas(3);
    // Copied before reading, since the reader writes into the same object that was exported.
    const DatosDimensionado escrito = dimensionado();
    const fs::path p = Ruta("ida.red");
    UiGuion ui;
    ASSERT_TRUE(varsdi1::EscribeFicheroKelvora(p.string()));

    // Read back with the other variant: 8 limit rows do not fit, the second try does.
    dimensionado().VarianteKelvora = 1;
    ASSERT_EQ(varsdi1::LeeFicheroKelvoraComparacion(p.string()), 0) << ui.Ultimo();
    const auto& d = dimensionado();
    EXPECT_EQ(d.VarianteKelvora, 2);
    EXPECT_EQ(d.NumLineasImportado, 3);
    EXPECT_EQ(d.NivelCabeceraImportado, 100.0f);
    EXPECT_EQ(d.LineasImportadas.NudoAguasAbajo, escrito.Lineas.NudoAguasAbajo);
    EXPECT_EQ(d.LineasImportadas.CotaAguasAbajo, escrito.Lineas.CotaAguasAbajo);
    // The file carries four areas for a table of five entries, so the last one stays 0 in the
    // imported copy.
    EXPECT_EQ(d.LineasImportadas.SuperficieAguasAbajo, (std::vector<float>{0, 0, 5, 7.5f, 0}));
    // Stored in the file with an 8-bit "í" and handed back as UTF-8.
    EXPECT_EQ(d.TituloGeneral1, "Título 1");
    EXPECT_EQ(d.GarantiaSuministro, 0.95f);
    EXPECT_EQ(d.DiametroComercial, escrito.DiametroComercial);
    EXPECT_EQ(d.ReferenciaComercial, escrito.ReferenciaComercial);
    EXPECT_EQ(d.CoeficienteCoste, escrito.CoeficienteCoste);
    EXPECT_TRUE(ui.dichos.empty());

    // Written in the complete variant (8 limit rows) and read as a demonstration file.
    dimensionado() = escrito;
    dimensionado().NumFilasMateriales = 8;
    ASSERT_TRUE(varsdi1::EscribeFicheroKelvora(p.string()));
    dimensionado().VarianteKelvora = 2;
    ASSERT_EQ(varsdi1::LeeFicheroKelvoraComparacion(p.string()), 0);
    EXPECT_EQ(dimensionado().VarianteKelvora, 1);
}

// Block D's areas go into the current line table, not only into the imported copy.
TEST(FicheroKelvora, BlockDAreasGoIntoTheCurrentLineTable) {
    ExportacionTresLineas(3);
    const fs::path p = Ruta("areas.red");
    UiGuion ui;
    ASSERT_TRUE(varsdi1::EscribeFicheroKelvora(p.string()));
    // Values unlike those in the file show what the read replaces: the first four become 0, 0, 5
    // and 7.5, while the 9 has no counterpart in the file and stays.
    dimensionado().Lineas.SuperficieAguasAbajo = {1, 2, 3, 4, 9};
    ASSERT_EQ(varsdi1::LeeFicheroKelvoraComparacion(p.string()), 0) << ui.Ultimo();
    EXPECT_EQ(dimensionado().Lineas.SuperficieAguasAbajo, (std::vector<float>{0, 0, 5, 7.5f, 9}));
    EXPECT_EQ(dimensionado().LineasImportadas.SuperficieAguasAbajo, (std::vector<float>{0, 0, 5, 7.5f, 0}));
}

TEST(FicheroKelvora, OneExtraNumberIsToleratedTwoAreNot) {
    ExportacionTresLineas(1);
    const std::string bien = Golden(1);
    const fs::path p = Ruta("extra.red");
    struct {
        // Text put after a complete file, and whether the file must still be read with it.
        std::string cola;
        bool leido;
    } casos[] = {{"", true}, {"5\r\n", true}, {"5,6\r\n", false}, {"\"x\"\r\n", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cola);
        Escribe(p, bien + c.cola);
        dimensionado().VarianteKelvora = 2;
        // Taken after the variant is set, so a refusal must also leave the variant at 2, whatever
        // was tried in between.
        const DatosDimensionado antes = dimensionado();
        UiGuion ui;
        EXPECT_EQ(varsdi1::LeeFicheroKelvoraComparacion(p.string()) == 0, c.leido);
        if (!c.leido) {
            EXPECT_EQ(ui.Ultimo(), "El fichero no está en formato Kelvora.");
            EXPECT_TRUE(dimensionado() == antes);
        }
    }
}

// A value beyond single range is refused rather than kept as infinite (the
// next export could not write it back).
TEST(FicheroKelvora, AValueBeyondSingleRangeIsRefused) {
    ExportacionTresLineas(3);
    std::string s = Golden(3);
    // Overwrites the five characters "0.001" that open the option 3 block. The largest single is
    // about 3.4e38, so 1e39 does not fit.
    s.replace(s.find(kClement), 5, "1e39");
    const fs::path p = Ruta("fuera.red");
    Escribe(p, s);
    UiGuion ui;
    EXPECT_NE(varsdi1::LeeFicheroKelvoraComparacion(p.string()), 0);
    EXPECT_EQ(ui.Ultimo(), "El fichero no está en formato Kelvora.");
}

TEST(FicheroKelvora, NotKelvoraAndMissingFiles) {
    ExportacionTresLineas(1);
    const fs::path p = Ruta("otro.red");
    std::string s = Golden(1);
    // A wrong heading is told apart from a damaged body: its message names the file, the other one
    // does not.
    s.replace(s.find("VERSION 1.0"), 11, "VERSION 2.0");
    Escribe(p, s);
    UiGuion ui;
    EXPECT_NE(varsdi1::LeeFicheroKelvoraComparacion(p.string()), 0);
    EXPECT_EQ(ui.Ultimo(), "El fichero '" + p.string() + "' no está en formato Kelvora.");

    EXPECT_NE(varsdi1::LeeFicheroKelvoraComparacion(Ruta("no-existe.red").string()), 0);
    // Guards the index below, as size() - 2 would wrap round with fewer than two messages. The
    // messages are counted from the end because the first case left its own in the same list.
    ASSERT_GE(ui.dichos.size(), 2u);
    EXPECT_EQ(ui.dichos[ui.dichos.size() - 2].texto,
              "Ha habido un error en la lectura de la red en formato Kelvora");
    EXPECT_EQ(ui.dichos[ui.dichos.size() - 2].titulo, "Fichero Kelvora");
    EXPECT_EQ(ui.Ultimo(), "No se ha creado el fichero KELVORA");
    EXPECT_EQ(dimensionado().ExportacionAbortada, -1);
}

TEST(FicheroKelvora, ATextWithAQuoteFailsTheWriteAndKeepsTheOldFile) {
    ExportacionTresLineas(1);
    const fs::path p = Ruta("comillas.red");
    Escribe(p, "antiguo");
    // Texts stand between quotes in the file, so a quote inside one cannot be written.
    dimensionado().TituloResumido = "dice \"hola\"";
    UiGuion ui;
    EXPECT_FALSE(varsdi1::EscribeFicheroKelvora(p.string()));
    EXPECT_EQ(LeeTodo(p), "antiguo");
    ASSERT_EQ(ui.dichos.size(), 2u);
    // Tests only how the message begins; the reason that follows the path is left open.
    EXPECT_EQ(ui.dichos[0].texto.rfind("Error al guardar.\n\r" + p.string() + "\n\r", 0), 0u)
        << ui.dichos[0].texto;
    EXPECT_EQ(ui.Ultimo(), "No se ha creado el fichero KELVORA");

    // With a valid title again, the missing folder is what makes this write fail.
    dimensionado().TituloResumido = "bien";
    EXPECT_FALSE(varsdi1::EscribeFicheroKelvora((Ruta("no-hay-carpeta") / "x.red").string()));
}

// Every prefix of a returned file, and every byte replaced: read or refused,
// never a crash, and a refusal leaves the tables as they were.
TEST(FicheroKelvora, CutOrCorruptedFilesAreReadOrRefusedWhole) {
    ExportacionTresLineas(3);
    const std::string bien = Retorno(Golden(3), "Opti", 3, 1, 1);
    const fs::path p = Ruta("roto.red");
    UiGuion ui;
    int leidos = 0;
    // One trial: write the content, read it from variant 2, then count it as read or demand an
    // unchanged state. The export is rebuilt at the end because a successful read alters the
    // tables. An ASSERT in here leaves the lambda, not the test.
    auto prueba = [&](const std::string& contenido) {
        Escribe(p, contenido);
        dimensionado().VarianteKelvora = 2;
        const DatosDimensionado antes = dimensionado();
        if (varsdi1::LeeFicheroKelvoraComparacion(p.string()) == 0)
            ++leidos;
        else
            ASSERT_TRUE(dimensionado() == antes);
        ExportacionTresLineas(3);
    };
    // The intact file goes first; if it were refused, the refusals below would prove nothing.
    prueba(bien);
    ASSERT_EQ(leidos, 1) << ui.Ultimo();
    for (std::size_t n = 0; n < bien.size(); n += 1)
        prueba(bien.substr(0, n));
    // A digit can change a value, a quote can unbalance a text and a line break can split a row.
    for (std::size_t i = 0; i < bien.size(); i += 1)
        for (char c : {'9', '"', '\n'}) {
            std::string s = bien;
            s[i] = c;
            prueba(s);
        }
    // Some damaged files must be read too, so that both outcomes are exercised.
    EXPECT_GT(leidos, 1);
}

} // namespace
