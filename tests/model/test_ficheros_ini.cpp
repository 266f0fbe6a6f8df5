/*
 * Builds small initialisation files as text, feeds them to LeeFicheroInicializacion and checks
 * what lands in the network and program state. Obligatorio gives a sound text, Cambia damages one
 * place in it, and the fixture writes the result to a temporary file that is removed when the test
 * ends. A UiGuion stands in for the user interface, so the tests see messages and beeps as well as
 * values. A good file must fill the values and size the arrays; a bad one must be reported and
 * leave the network as it was. The last test reads the real file from the program folder.
 */
#include "Carpetas.h"
#include "UiGuion.h"
#include "ficheros.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace ombrex;
namespace fs = std::filesystem;

namespace {

// The order matters: the label at index k is written with the value 11 + k, so MaxEmisores at
// index 6 carries 17. The expected numbers in the tests come from this position.
const char* const kCapacidades[14] = {"MaxNodosUnion",
                                      "MaxEmbalses",
                                      "MaxBalsas",
                                      "MaxNodosPresionRegulada",
                                      "MaxNodosConsumoConocido",
                                      "MaxHidrantes",
                                      "MaxEmisores",
                                      "MaxNodosSinCondicion",
                                      "MaxNodosDobleCondicion",
                                      "MaxConducciones",
                                      "MaxConsumosEnRuta",
                                      "MaxValvulasRegulacion",
                                      "MaxBombas",
                                      "MaxElesks"};

// The mandatory part: version, fourteen capacities 11 … 24, vertices, intervals
// and forty colours numbered 1000 + 10·variable + class (nodes) and the same
// + 500 (elements).
std::string Obligatorio() {
    std::ostringstream s;
    s << "35.0, \"Versión de red\"\n";
    // The fourteen values all differ, so a capacity stored in a neighbour's field shows up as a
    // wrong number.
    for (int k = 0; k < 14; ++k)
        s << 11 + k << ", " << kCapacidades[k] << "\n";
    s << "300, MaxVertices\n200, MaxIntervalos\n";
    // Twenty lines, a node colour and an element colour on each. The last one, v = 3 and c = 4,
    // reads "1034 1534".
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 5; ++c)
            s << 1000 + 10 * v + c << " " << 1500 + 10 * v + c << "\n";
    return s.str();
}

// s with its first `de` replaced by `a`.
std::string Cambia(const std::string& s, const std::string& de, const std::string& a) {
    // If `de` is absent the test fails here, but the text comes back unchanged so that the test
    // can go on.
    const std::size_t p = s.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    return p == std::string::npos ? s : s.substr(0, p) + a + s.substr(p + de.size());
}

class FicheroIni : public ::testing::Test {
  protected:
    fs::path Escribe(const std::string& contenido) {
        // The name depends on the process alone, so a second call overwrites the first file: read
        // one before writing the next.
        fs::path p = fs::temp_directory_path() / ("ombrex_ini_" + std::to_string(::getpid()) + ".ini");
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned. Binary mode keeps CR LF as given.
        std::ofstream(p, std::ios::binary) << contenido;
        ficheros_.push_back(p);
        return p;
    }
    ~FicheroIni() override {
        // The same path may be listed several times; removing a file that is already gone is not
        // an error for fs::remove.
        for (auto& p : ficheros_)
            fs::remove(p);
    }
    UiGuion ui;
    Red r;
    EstadoPrograma e;
    std::vector<fs::path> ficheros_;
};

} // namespace

TEST_F(FicheroIni, ReadsEveryValueAndSizesTheArrays) {
    std::string f =
        Obligatorio() + "40, MaxConsignas\n60, MaxVerticesSeleccion\n70, ReservaEntera\n0.5, ReservaReal\n";
    ASSERT_TRUE(ficheros::LeeFicheroInicializacion(Escribe(f), r, e));
    EXPECT_TRUE(ui.dichos.empty());
    EXPECT_EQ(r.VersionRed, 35.0f);
    EXPECT_EQ(r.MaxNodosUnion, 11);
    EXPECT_EQ(r.MaxEmisores, 17);
    EXPECT_EQ(r.MaxNodosSinCondicion, 18);
    EXPECT_EQ(r.MaxConducciones, 20);
    EXPECT_EQ(r.MaxElesks, 24);
    EXPECT_EQ(r.NodosUnion.Ultimo(), 11);
    EXPECT_EQ(r.CopiaNodosUnion.Ultimo(), 11);
    EXPECT_EQ(r.Emisores.Ultimo(), 17);
    EXPECT_EQ(r.CopiaConsumosEnRuta.Ultimo(), 21);
    EXPECT_EQ(r.Elesks.Ultimo(), 24);
    EXPECT_EQ(r.MaxVertices, 300);
    EXPECT_EQ(r.MaxIntervalos, 200);
    EXPECT_EQ(r.ColoresLeyendaNodos[0][0], 1000);
    EXPECT_EQ(r.ColoresLeyendaElementos[0][0], 1500);
    // The first index is the class and the second the variable: 1000 + 10·3 + 4 = 1034.
    EXPECT_EQ(r.ColoresLeyendaNodos[4][3], 1034);
    EXPECT_EQ(r.ColoresLeyendaElementos[2][1], 1512);
    EXPECT_EQ(r.MaxConsignas, 40);
    EXPECT_EQ(r.Consignas.Ultimo(), 40);
    EXPECT_EQ(r.TextosConsignas.Ultimo(), 40);
    EXPECT_EQ(r.MaxVerticesSeleccion, 60);
    EXPECT_EQ(r.ReservaEntera, 70);
    EXPECT_EQ(r.ReservaReal, 0.5f);
    EXPECT_EQ(e.ColorTextoNodos, 255);
    EXPECT_EQ(e.ColorTextoElementos, 16776960);
    EXPECT_EQ(e.FuenteNodos, "Arial");
    EXPECT_EQ(e.TamanoFuenteElementos, 9);
}

// Three tails are tried: nothing, four zeros, and one zero followed by nothing. The labels a, b
// and c show that position decides, not the label.
TEST_F(FicheroIni, OptionalValuesMissingOrZeroTakeTheirDefaults) {
    for (const std::string& cola : {std::string(), std::string("0, MaxConsignas\n0, a\n0, b\n0, c\n"),
                                    std::string("0, MaxConsignas\n")}) {
        Red red;
        ASSERT_TRUE(ficheros::LeeFicheroInicializacion(Escribe(Obligatorio() + cola), red, e)) << cola;
        EXPECT_EQ(red.MaxConsignas, 25) << cola;
        EXPECT_EQ(red.MaxVerticesSeleccion, 50) << cola;
        EXPECT_EQ(red.ReservaEntera, 50) << cola;
        EXPECT_EQ(red.ReservaReal, 0.000001f) << cola;
        EXPECT_EQ(red.Consignas.Ultimo(), 25) << cola;
    }
}

TEST_F(FicheroIni, UnreadableFilesAreReportedAndLeaveTheModelAlone) {
    const std::string ok = Obligatorio();
    // Cuts before the last colour pair, leaving nineteen of the twenty.
    const std::string sinColor = ok.substr(0, ok.rfind("1034"));
    const std::string capacidadCero = Cambia(ok, "11, MaxNodosUnion", "0, MaxNodosUnion");
    const std::string capacidadEnorme = Cambia(ok, "24, MaxElesks", "40000, MaxElesks");
    const std::string capacidadNoEntera = Cambia(ok, "13, MaxBalsas", "13.5, MaxBalsas");
    const std::string letras = Cambia(ok, "300, MaxVertices", "abc, MaxVertices");
    // A comma inside a label shifts every later value: the colours run short.
    const std::string comaEnEtiqueta = Cambia(ok, "MaxBombas", "Max, Bombas");

    const std::pair<const char*, std::string> casos[] = {
        {"empty", ""},
        {"cut in the colours", sinColor},
        {"capacity 0", capacidadCero},
        {"capacity beyond 16 bits", capacidadEnorme},
        {"capacity not whole", capacidadNoEntera},
        {"letters for a number", letras},
        {"comma in a label", comaEnEtiqueta},
    };
    for (const auto& [nombre, contenido] : casos) {
        UiGuion guion;
        Red red;
        // A marker that none of the files holds, so finding 7 afterwards proves that the failed
        // reading did not write to the network.
        red.MaxNodosUnion = 7;
        EXPECT_FALSE(ficheros::LeeFicheroInicializacion(Escribe(contenido), red, e)) << nombre;
        EXPECT_EQ(guion.pitidos, 1) << nombre;
        ASSERT_EQ(guion.dichos.size(), 1u) << nombre;
        EXPECT_EQ(guion.dichos[0].texto, "No se pudo leer el fichero de inicialización");
        EXPECT_EQ(guion.dichos[0].titulo, "Error");
        EXPECT_EQ(red.MaxNodosUnion, 7) << nombre;
        EXPECT_EQ(red.NodosUnion.Ultimo(), 0) << nombre;
    }

    UiGuion guion;
    EXPECT_FALSE(
        ficheros::LeeFicheroInicializacion(fs::temp_directory_path() / "no-existe-ombrex.ini", r, e));
    EXPECT_EQ(guion.Ultimo(), "No se pudo leer el fichero de inicialización");
}

TEST_F(FicheroIni, LabelsMayBeQuotedAndLinesMayEndInCrLf) {
    std::string f;
    // The new label has a comma inside quotes. Without quotes it would shift the later values, as
    // in the comma case above; MaxEmisores still reading 17 shows that it does not.
    for (char c : Cambia(Obligatorio(), "MaxHidrantes", "\"Hidrantes, reguladores\"")) {
        if (c == '\n') f += '\r';
        f += c;
    }
    ASSERT_TRUE(ficheros::LeeFicheroInicializacion(Escribe(f), r, e));
    EXPECT_EQ(r.MaxHidrantes, 16);
    EXPECT_EQ(r.MaxEmisores, 17);
    EXPECT_EQ(r.ColoresLeyendaElementos[4][3], 1534);
}

TEST_F(FicheroIni, TheShippedFileReadsFromTheProgramFolder) {
    ASSERT_TRUE(fs::exists(carpetas::Programa() / "ombrex.ini")) << carpetas::Programa();
    ASSERT_TRUE(ficheros::LeeFicheroInicializacion(r, e));
    EXPECT_TRUE(ui.dichos.empty());
    EXPECT_GE(r.MaxNodosUnion, 1000);
    // The shipped capacities must allow at least as many pipes as junctions.
    EXPECT_GE(r.MaxConducciones, r.MaxNodosUnion);
    EXPECT_EQ(r.MaxConsignas, 25);
    EXPECT_EQ(r.ColoresLeyendaNodos[0][0], 65535);
    EXPECT_EQ(r.ColoresLeyendaElementos[4][3], 255);
}
