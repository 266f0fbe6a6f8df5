// The Vandrel input reader: sections, tables, codes and the error files.
#include "DatosVandrel.h"
#include "EntradaVandrel.h"
#include "ErroresVandrel.h"
#include "FicheroSeguro.h"
#include "LectorVandrel.h"
#include "RedDim.h"
#include "UiGuion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// Three lines from the supply: 0-1, 1-2, 1-3.
Entrada Tres() {
    Entrada e;
    // Node rows are number, elevation, demand and minimum pressure; line rows are number, upstream
    // node, downstream node and length. Three lines join four nodes, counting the supply 0, which
    // is the balance code 555 checks.
    e.nudos = {{1, 50, 0, 0}, {2, 45, 0.01f, 20}, {3, 40, 0.01f, 20}};
    e.lineas = {{1, 0, 1, 500}, {2, 1, 2, 300}, {3, 1, 3, 300}};
    return e;
}

void Prepara(const std::string& nombre) {
    PreparaEntrada("lector_" + nombre);
}

// Asks for one code among several, since a single change to the input can raise more than one.
bool Tiene(const std::vector<std::int16_t>& v, int c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

// Reads `texto`; the codes collected and the structural messages shown.
struct Resultado {
    // Copied out of vandrel(), so it still holds this reading's codes after another one.
    std::vector<std::int16_t> codigos;
    std::vector<std::string> mensajes;
};
// The UiGuion lives only for this call, so the messages belong to this reading alone. The tables
// in vandrel() stay filled afterwards, and the tests look into them directly.
Resultado Lee(const std::string& texto) {
    UiGuion ui;
    Ent_Datos::LeeFicheroDatos(texto);
    Resultado r;
    r.codigos = vandrel().ErroresLectura;
    for (const auto& d : ui.dichos)
        r.mensajes.push_back(d.texto);
    return r;
}

TEST(LectorVandrel, AHandWrittenFileFillsTheTables) {
    Prepara("tablas");
    Entrada e = Tres();
    // The 10 is a percentage, kept as 0.1. The zero and the negative value are passed over without
    // a code.
    e.diseno += "COEF PERDIDAS MENORES: 10\nVISCOSIDAD CINEMATICA: 0\nGRAVEDAD: -3\n";
    e.instaladas = "4\t3  5 50 120 0 0 0 200 ; a comment\n";
    // The end node of the installed line. Its number leaves a gap after 3, so a node's number and
    // its place in the table differ.
    e.nudos.push_back({5, 35, 0.002f, 15});
    // Classes and diameters are written out of order, with a blank line among the rows, to show
    // that the reader sorts and skips. Quotes keep a name with blanks in one field, and decimals
    // take a comma with or without a leading zero.
    e.catalogo = "[MATERIALES]\n1 \"PE 100\" ,007 \"Hecho y bien\"\n2 PVC 0,0015 \"\"\n"
                 "[TIMBRAJES]\n2 1 160 16\n1 1 100 10\n3 2 100 10\n"
                 "[DIAMETROS-PRECIOS]\n1 1 200 200 10\n1 1 100 110 3\n\n1 1 150 160 6\n2 3 150 X 6\n";
    const Resultado r = Lee(e.Texto());
    // The streamed front() is evaluated only when the check fails, which is when the list has an
    // element.
    EXPECT_TRUE(r.codigos.empty()) << r.codigos.front();
    EXPECT_TRUE(r.mensajes.empty()) << r.mensajes.front();
    const auto& v = vandrel();
    ASSERT_EQ(v.NumNudosDim(), 4);
    ASSERT_EQ(v.NumLineasDim(), 4);
    EXPECT_FLOAT_EQ(v.CoefPerdidasMenores, 0.1f);
    EXPECT_DOUBLE_EQ(v.ViscosidadCinematica, 1.12e-6); // not above 0: default kept
    EXPECT_FLOAT_EQ(v.Gravedad, 9.81f);
    EXPECT_FLOAT_EQ(v.NudosDim[2].Dotacion, 0.01f);
    EXPECT_FLOAT_EQ(v.NudosDim[3].PresionMinima, 20);
    // The tables count from 1 and the installed line follows the three to be sized, hence index 4.
    const RegLineaDim& inst = v.LineasDim[4];
    // Flags use -1 for true and 0 for false.
    EXPECT_EQ(inst.Instalada, -1);
    EXPECT_EQ(inst.NudoArriba, 3);
    // Diameters are written in millimetres and kept in metres: 120 becomes 0.12.
    EXPECT_FLOAT_EQ(inst.Diametro, 0.12f);
    EXPECT_NEAR(inst.Rugosidad, 0.007 / 1000, 1e-12); // none given: the default material's
    EXPECT_EQ(inst.Referencia, "200");
    EXPECT_EQ(v.HayTuberiasDim, -1);
    EXPECT_EQ(v.HayTuberiasInstaladas, -1);
    ASSERT_EQ(v.NumMaterialesDim(), 2);
    EXPECT_EQ(v.Material(1).Denominacion, "PE 100");
    // The manufacturer is turned into capitals: "Hecho y bien" was written.
    EXPECT_EQ(v.Material(1).Fabricante, "HECHO Y BIEN");
    EXPECT_EQ(v.Material(2).Fabricante, "");
    // Classes by pressure, diameters by size.
    ASSERT_EQ(v.Material(1).Timbrajes.size(), 2u);
    // Class 1, rated 100, comes before class 2, rated 160, although it was written second.
    EXPECT_EQ(v.Timbraje(1, 1).IdTimbraje, 1);
    EXPECT_EQ(v.Timbraje(1, 2).IdTimbraje, 2);
    ASSERT_EQ(v.Timbraje(1, 1).Diametros.size(), 3u);
    // The 100 mm row, second in the file, is now first, and the 200 mm row that opened the table
    // is last.
    EXPECT_EQ(v.Diametro(1, 1, 1).Referencia, "110");
    EXPECT_FLOAT_EQ(v.Diametro(1, 1, 3).Diametro, 0.2f);
    EXPECT_EQ(v.MaterialPorDefecto, 1);
    // Class 1 has a law; class 2 (no diameters) none.
    ASSERT_EQ(v.ExponentePrecio.size(), 2u);
    EXPECT_GT(v.ExponentePrecio[0], 1.0);
    // The law is price = coefficient x diameter ^ exponent, with the diameter in metres. It is
    // fitted to 3 at 100 mm, 6 at 150 and 10 at 200, so at 0.15 it must come near 6 without having
    // to hit it.
    EXPECT_NEAR(v.CoeficientePrecio[0] * std::pow(0.15, v.ExponentePrecio[0]), 6, 0.5);
    EXPECT_EQ(v.CoeficientePrecio[1], 0.0);
}

// Each case starts from the valid three-line input, makes one change and expects the code that
// belongs to it. A new case needs a row in the table and nothing else, as long as its change works
// on a fresh Tres().
TEST(LectorVandrel, BadInputsGiveTheirCodes) {
    struct Caso {
        const char* que;
        std::function<void(Entrada&)> cambia;
        int codigo;
    };
    // Rows added at the end of the catalogue fall into [DIAMETROS-PRECIOS], its last section; a
    // class row has to be inserted before "[DIAM". The cases that replace text rely on "1 PE" and
    // ",007" being in the catalogue Entrada starts with, since replace throws when find gives
    // npos.
    const Caso casos[] = {
        {"unknown section", [](Entrada& e) { e.catalogo += "[OTRA]\n"; }, 105},
        {"design after supply", [](Entrada& e) { e.alimentacion += "[DISEÑO]\n"; }, 110},
        {"bad unit", [](Entrada& e) { e.diseno += "UNIDADES DE CAUDAL: 9\n"; }, 115},
        {"bad flow option", [](Entrada& e) { e.diseno += "CAUDALES DISEÑO: 7\n"; }, 120},
        {"speeds", [](Entrada& e) { e.diseno += "V_MAXIMA: 11\n"; }, 145},
        {"node 0", [](Entrada& e) { e.nudos[0].numero = 0; }, 200},
        {"node past int16", [](Entrada& e) { e.nudos[0].numero = 40000; }, 200},
        {"repeated node", [](Entrada& e) { e.nudos[1].numero = 3; }, 205},
        {"high node", [](Entrada& e) { e.nudos[0].cota = 4001; }, 210},
        {"negative demand", [](Entrada& e) { e.nudos[1].dotacion = -1; }, 220},
        {"big hydrant", [](Entrada& e) { e.nudos[1].dotacion = 2; }, 225},
        {"no demand", [](Entrada& e) { e.nudos[1].dotacion = e.nudos[2].dotacion = 0; }, 230},
        {"minimum pressure", [](Entrada& e) { e.nudos[1].pmin = 201; }, 275},
        {"line 0", [](Entrada& e) { e.lineas[1].numero = 0; }, 300},
        {"repeated line", [](Entrada& e) { e.lineas[1].numero = 3; }, 305},
        {"same ends", [](Entrada& e) { e.lineas[1].arriba = 2; }, 310},
        {"unknown node", [](Entrada& e) { e.lineas[1].arriba = 9; }, 315},
        {"meshed", [](Entrada& e) { e.lineas[2].abajo = 2; }, 320},
        {"no length", [](Entrada& e) { e.lineas[1].longitud = 0; }, 325},
        {"line flow missing", [](Entrada& e) { e.diseno += "CAUDALES DISEÑO: 2\n"; }, 330},
        {"installed without diameter", [](Entrada& e) { e.instaladas = "4 3 4 10 0 0 ,1 0 X\n"; }, 335},
        {"rough installed", [](Entrada& e) { e.instaladas = "4 3 4 10 100 0 11 0 X\n"; }, 154},
        {"no supply kind", [](Entrada& e) { e.alimentacion = "COTA DEPOSITO: 100\n"; }, 400},
        {"gravity without level", [](Entrada& e) { e.alimentacion = "IMPULSION: NO\nCOTA DEPOSITO: 0\n"; }, 435},
        {"bad elevation key", [](Entrada& e) { e.alimentacion += "COTA XDEPOSITO: 100\n"; }, 410},
        {"interest", [](Entrada& e) { e.economicos = "PERIODO AMORTIZACION: 20\nTASA INTERES: 120\n"; }, 505},
        {"period", [](Entrada& e) { e.economicos = "PERIODO AMORTIZACION: 0\n"; }, 500},
        {"surcharges", [](Entrada& e) { e.economicos += "RECARGOS/DESCUENTOS: -10 0 0 0\n"; }, 530},
        {"material id", [](Entrada& e) { e.catalogo.replace(e.catalogo.find("1 PE"), 4, "0 PE"); }, 150},
        {"rough material", [](Entrada& e) { e.catalogo.replace(e.catalogo.find(",007"), 4, "12"); }, 154},
        {"class of nothing", [](Entrada& e) { e.catalogo += "[VRPS]\n"; e.catalogo.insert(e.catalogo.find("[DIAM"), "5 7 100 1\n"); }, 168},
        {"repeated reference", [](Entrada& e) { e.catalogo += "1 1 120 110 4\n"; }, 170},
        {"bad diameter", [](Entrada& e) { e.catalogo += "1 1 0 1 4\n"; }, 172},
        {"unknown class", [](Entrada& e) { e.catalogo += "1 9 120 1 4\n"; }, 174},
        {"unknown material", [](Entrada& e) { e.catalogo += "9 1 120 1 4\n"; }, 176},
        {"nodes and lines", [](Entrada& e) { e.nudos.push_back({4, 30, 0.01f, 10}); }, 555},
    };
    for (const Caso& c : casos) {
        Prepara("codigos");
        Entrada e = Tres();
        c.cambia(e);
        const Resultado r = Lee(e.Texto());
        EXPECT_TRUE(Tiene(r.codigos, c.codigo)) << c.que;
        // Every reading with codes writes its file and cancels.
        EXPECT_EQ(dimensionado().ExportacionAbortada, -1) << c.que;
    }
}

TEST(LectorVandrel, StructuralErrorsAreShownAtOnce) {
    Prepara("estructura");
    {
        Entrada e = Tres();
        // A line before the first heading and a second [NUDOS] are faults of structure: they are
        // told by a message and by HayErrorEstructural. The stray line stands first in the text,
        // so its message is expected first.
        const std::string t = "sin seccion\n" + e.Texto() + "[NUDOS]\n1 50 1 0\n";
        const Resultado r = Lee(t);
        EXPECT_EQ(std::count(r.mensajes.begin(), r.mensajes.end(),
                             "Se han repetido secciones en el fichero de entrada de datos."),
                  2);
        EXPECT_EQ(r.mensajes.front(), "Debe definir los datos en secciones.");
        EXPECT_TRUE(vandrel().HayErrorEstructural);
    }
    {
        Entrada e = Tres();
        e.lineas.clear();
        e.nudos.clear();
        std::string t = e.Texto();
        // With no rows left, the invented heading leaves [TUBERIAS] empty at once. Both messages
        // are expected from the one reading, so the reader may not stop at the first thing it
        // misses.
        t.replace(t.find("[TUBERIAS]"), 10, "[TUBERIAS]\n[X]");
        const Resultado r = Lee(t);
        EXPECT_NE(std::find(r.mensajes.begin(), r.mensajes.end(), "Debe existir alguna línea a dimensionar."),
                  r.mensajes.end());
        EXPECT_NE(std::find(r.mensajes.begin(), r.mensajes.end(), "No se ha definido ningún nudo."),
                  r.mensajes.end());
    }
}

TEST(LectorVandrel, KeysTablesAndUnits) {
    Prepara("claves");
    Entrada e = Tres();
    // Guarantees and diameter margins are written out of order on purpose, to be sorted by hydrant
    // limit and by diameter.
    e.diseno = "UNIDADES DE CAUDAL: 4\nGARANTIA SUMINISTRO: 90 10\nGARANTIA SUMINISTRO: 95 5\n"
               "MARGEN SEG TIMBRAJES: 100 0 10 0\nMARGEN SEG TIMBRAJES: 300 0 20 0\n"
               "MARGEN SEG TIMBRAJES: 200 0 15 0\n";
    e.nudos[1].dotacion = 10; // l/s
    e.nudos[2].dotacion = 10;
    // Node 2 is listed twice and already has a minimum of 20 in its own row; the last value, 25,
    // must win.
    e.catalogo.insert(e.catalogo.find("[MATERIALES]"), "[PRESIONES MINIMAS]\n2 12\n2 25\n");
    const Resultado r = Lee(e.Texto());
    EXPECT_TRUE(r.codigos.empty());
    const auto& v = vandrel();
    EXPECT_FLOAT_EQ(v.NudosDim[2].Dotacion, 0.01f);
    EXPECT_FLOAT_EQ(v.NudosDim[2].PresionMinima, 25);
    // Two rows give size 3, because entry 0 is not one of the rows read; the margins below have 4
    // for the same reason.
    ASSERT_EQ(v.GarantiasDim.size(), 3u);
    // Sorted by limit, the 95 % for 5 hydrants comes before the 90 % for 10.
    EXPECT_FLOAT_EQ(v.GarantiasDim[1].Garantia, 0.95f);
    EXPECT_EQ(v.GarantiasDim[2].LimiteHidrantes, 10);
    EXPECT_EQ(v.MargenFijo, 0);
    ASSERT_EQ(v.MargenesDiametro.size(), 4u);
    // The 200 mm row was written last and now stands between 100 and 300, in metres; the 20 % of
    // the 300 mm row is kept as 0.2.
    EXPECT_FLOAT_EQ(v.MargenesDiametro[2].Limite, 0.2f);
    EXPECT_FLOAT_EQ(v.MargenesDiametro[3].Coeficiente, 0.2f);

    struct Caso {
        const char* diseno;
        int codigo;
    };
    // Once sorted, the guarantee must not rise with the number of hydrants, and here it goes from
    // 90 at 5 to 95 at 10. The margin must not fall as the diameter grows, and here it goes 10,
    // 25, 20. The last case asks for a guarantee above 100 %.
    for (const Caso c : {Caso{"GARANTIA SUMINISTRO: 95 10\nGARANTIA SUMINISTRO: 90 5\n", 135},
                         Caso{"MARGEN SEG TIMBRAJES: 100 0 10 0\nMARGEN SEG TIMBRAJES: 300 0 20 0\n"
                              "MARGEN SEG TIMBRAJES: 200 0 25 0\n",
                              140},
                         Caso{"GARANTIA SUMINISTRO: 120\n", 130}}) {
        Prepara("claves");
        Entrada m = Tres();
        m.diseno = c.diseno;
        EXPECT_TRUE(Tiene(Lee(m.Texto()).codigos, c.codigo)) << c.diseno;
    }
    // One fixed margin written as the input file writes it.
    Prepara("claves");
    Entrada m = Tres();
    // With the first number alone above zero the row is a fixed margin of 2, not a row of the
    // diameter table, and MargenFijo turns to -1.
    m.diseno = "MARGEN SEG TIMBRAJES:    2  0  0  0\n";
    EXPECT_TRUE(Lee(m.Texto()).codigos.empty());
    EXPECT_EQ(vandrel().MargenFijo, -1);
    EXPECT_FLOAT_EQ(vandrel().MargenSeguridad, 2);

    // Pumping hours 3000, 0, 0, 0 only count against a peak surcharge.
    for (const char* recargo : {"10", "0"}) {
        Prepara("claves");
        Entrada p = Tres();
        p.economicos += std::string("RECARGOS/DESCUENTOS: ") + recargo + " 0 0 0\n";
        p.alimentacion = "IMPULSION: SI\nINYECCION DIRECTA: NO\nCOTA ASPIRACION: 10\nRENDIMIENTO E.B.: 70\n"
                         "COSENO FI: ,9\nHORAS BOMBEO: 3000 0 0 0\nBOMBEO MEDIO EN CADA PERIODO: ,02 0 0 0\n";
        // Checks both ways: code 460 must appear with the surcharge of 10 and be absent with 0.
        // The std::string is needed because == on two char pointers would compare addresses.
        EXPECT_EQ(Tiene(Lee(p.Texto()).codigos, 460), std::string(recargo) == "10");
    }
}

TEST(LectorVandrel, TheReadingErrorsFileListsEachCodeOnce) {
    Prepara("fichero");
    Entrada e = Tres();
    e.lineas[1].numero = 3;                      // 305
    e.lineas.push_back({3, 2, 3, 10});           // 305 again, 320
    const Resultado r = Lee(e.Texto());
    // Number 3 is used by three lines, yet 305 is listed once. The added line feeds node 3 a
    // second time, which closes a mesh (320), and makes four lines for four nodes counting the
    // supply (555).
    ASSERT_EQ(r.codigos, (std::vector<std::int16_t>{305, 320, 555}));
    std::string texto;
    ASSERT_TRUE(LeeFicheroEntero(Errores::RutaErroresLectura(), texto));
    // In the 8-bit code page: "í" and "ú" are one byte each.
    EXPECT_EQ(texto, " 1 - Error 305 : Cada l\xEDnea debe tener un identificativo distinto.\r\n"
                     " 2 - Error 320 : La red definida es mallada.\r\n"
                     " 3 - Error 555 : El n\xFAmero de l\xEDneas no coincide con el n\xFAmero de nudos menos "
                     "1.\r\n");
    // The message that points to the file comes first and the closing notice second; the size
    // check guards both indexes.
    ASSERT_GE(r.mensajes.size(), 2u);
    EXPECT_EQ(r.mensajes[0], "Se ha detectado algún error. Para más información consulte el fichero " +
                                 Errores::RutaErroresLectura());
    EXPECT_EQ(r.mensajes[1], "No se ha completado el dimensionado VANDREL");
    // Fields count from 1. A quoted text is one field and loses its quotes, and an empty pair of
    // quotes still takes a place, so "d" is the third field.
    EXPECT_TRUE(Ent_Datos::Campo("a \"b c\"  d", 2) == "b c" && Ent_Datos::Campo("a \"\" d", 3) == "d");
}

} // namespace
