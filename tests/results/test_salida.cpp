/*
 * Checks what becomes of the result grids once calculated: saved as a text file or a workbook,
 * laid out for printing, listed as isolated nodes, or pointed at on the drawing. Most tests build
 * a grid or workbook, write into a folder of their own and read the result back, the workbooks
 * through Python so that the writer is not judged by its own code. A UiGuion object stands in for
 * the user: it supplies queued answers and records messages and beeps, so it has to exist before
 * the call that talks to it. Failure cases check that an earlier file survives.
 */
#include "Aislados.h"
#include "FicheroSeguro.h"
#include "GuardaResultados.h"
#include "LibroExcel.h"
#include "RedResultados.h"
#include "Senalar.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace ombrex;
using namespace ombrex::Resuls;
namespace fs = std::filesystem;

namespace {

// Deletes and recreates the folder, so files from an earlier run cannot satisfy a check. Each test
// needs its own name, or it would wipe another's files.
fs::path Carpeta(const std::string& nombre) {
    fs::path p = fs::path(OMBREX_TEST_WORK_DIR) / nombre;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string Lee(const fs::path& p) {
    std::string s;
    LeeFicheroEntero(p, s);
    return s;
}

// Two small grids whose first fields show the zones.
TablasResultados Pequenas() {
    // Row 0 holds headings, row 1 units, and data starts at row 2. The node Ids have 13, 14 and 27
    // characters, on either side of the 14-column zones of the text file, and also serve as digits
    // that must stay text in a workbook.
    TablasResultados t;
    t.rN.Columnas = 5;
    t.rN.Filas = {{"Nodo", "Alt. Piez.", "Presión", "Consumo", "Cota"},
                  {"", "(m)", "(m)", "(m3/s)", "(m)"},
                  {"1234567890123", "1,5", "2", "0", "10"},
                  {"12345678901234", "x", "", "", ""},
                  {"123456789012345678901234567", "y", "", "", ""}};
    // This data row mixes Ids padded to ten characters, decimal commas, an exponent and a word in
    // a number column, so each format has to tell numbers from text.
    t.rE.Columnas = 9;
    t.rE.Filas = {
        {"Elemento", "N. Inic", "N. Fin", "Long.", "Diám.", "Rugos.", "P. Carga", "Caudal", "Velocidad"},
        {"", "", "", "(m)", "(m)", "", "(m)", "(m3/s)", "(m/s)"},
        {"TUBÑ      ", "N1        ", "N2        ", "12,5", "0,2", "0,0001", "-0,3", "VRP", "1E-05"}};
    return t;
}

} // namespace

TEST(FicheroResultados, FieldsStartAtTheNextZoneInWindows1252WithCrLf) {
    // The file has its own element headings: the grid's "P. Carga" comes out as "Perd. Carga" and
    // "Velocidad" as "Veloc".
    const std::string s = TextoFicheroResultados(Pequenas());
    // Zones start at columns 1, 15, 29, 43 and 57. A field of 13 characters leaves one blank
    // before column 15; one of 14 fills its zone, so the next field moves on to column 29. Widths
    // count characters: accented letters are one byte in Windows-1252, though two in the UTF-8 of
    // the grid.
    const std::string esperado =
        "\r\n"
        "Nodo          Alt. Piez.    Presi\xF3n       Consumo       Cota\r\n"
        "              (m)           (m)           (m3/s)        (m)\r\n"
        // 13 characters: the second field at column 15.
        "1234567890123 1,5           2             0             10\r\n"
        // 14 and 27 characters: the second field at column 29; empty fields keep their zones.
        "12345678901234              x                                         \r\n"
        "123456789012345678901234567 y                                         \r\n"
        "\r\n"
        "Elemento      N. Inic.      N. Fin.       Long.         Di\xE1m          Rugos.        Perd. Carga  "
        " "
        "Caudal        Veloc\r\n"
        "                                          (m)           (m)                         (m)           "
        "(m3/s)        (m/s)\r\n"
        // Element Ids of 10 characters: fields at columns 1, 15, 29 and 43.
        "TUB\xD1          N1            N2            12,5          0,2           0,0001        -0,3         "
        " "
        "VRP           1E-05\r\n";
    EXPECT_EQ(s, esperado);
}

TEST(FicheroResultados, ExtensionChoosesTheFormat) {
    // Only the extension of the last path component counts, in either case, so a folder called
    // a.xls does not turn r.sal into a workbook.
    EXPECT_EQ(RutaDestino("/tmp/x.XLS"), "/tmp/x.xlsx");
    EXPECT_EQ(RutaDestino("/tmp/x.xls"), "/tmp/x.xlsx");
    EXPECT_EQ(RutaDestino("/tmp/a.xls/r.sal"), "/tmp/a.xls/r.sal");
    EXPECT_TRUE(EsLibro("/tmp/x.XLSX"));
    EXPECT_FALSE(EsLibro("/tmp/a.xls/r.sal"));
    EXPECT_FALSE(EsLibro("/tmp/r.txt"));
}

TEST(FicheroResultados, SavingAsksBeforeReplacingAndKeepsTheOldFileOnFailure) {
    // The object is not passed to GuardaResultados; being alive is enough for it to receive the
    // questions and messages.
    UiGuion ui;
    const fs::path d = Carpeta("guarda");
    const fs::path f = d / "r.sal";
    // The file must exist beforehand, since the question is asked only about replacing one.
    EscribeFicheroSeguro(f, "viejo");
    // No leaves the file as it was.
    ui.respuestas.push_back(Respuesta::No);
    EXPECT_FALSE(GuardaResultados(Pequenas(), f.string()));
    EXPECT_EQ(Lee(f), "viejo");
    EXPECT_EQ(ui.dichos.back().texto, "El fichero " + f.string() + " ya existe.¿Desea reemplazarlo?");
    // Yes writes the new one whole.
    ui.respuestas.push_back(Respuesta::Si);
    EXPECT_TRUE(GuardaResultados(Pequenas(), f.string()));
    EXPECT_EQ(Lee(f), TextoFicheroResultados(Pequenas()));

    // A folder that refuses the write: the message, and the old file stays.
    if (geteuid() != 0) {
        // Permission bits do not stop root, so the refusal can be tried only as another user.
        EscribeFicheroSeguro(f, "viejo");
        // Only the folder loses write permission; the file itself stays writable. The save must
        // fail all the same, which shows it needs a new entry in the folder instead of overwriting
        // the old file in place.
        chmod(d.c_str(), 0555);
        ui.respuestas.push_back(Respuesta::Si);
        EXPECT_FALSE(GuardaResultados(Pequenas(), f.string()));
        // Permission comes back before the checks, because the next run's Carpeta has to empty
        // this folder.
        chmod(d.c_str(), 0755);
        EXPECT_EQ(Lee(f), "viejo");
        // rfind with position 0 is a prefix test; whatever follows the path in the message is left
        // open.
        EXPECT_EQ(ui.dichos.back().texto.rfind("No se pudo escribir el fichero " + f.string(), 0), 0u);
    }
    // A folder that does not exist.
    const fs::path g = d / "no" / "r.sal";
    // No answer is queued: there is no file to replace, so no question comes before the failure.
    EXPECT_FALSE(GuardaResultados(Pequenas(), g.string()));
    EXPECT_EQ(ui.dichos.back().texto.rfind("No se pudo escribir el fichero " + g.string(), 0), 0u);
    EXPECT_FALSE(fs::exists(g));
}

TEST(LibroResultados, RegionalNumbersOnly) {
    EXPECT_EQ(excel::NumeroRegional("12,5"), 12.5);
    EXPECT_EQ(excel::NumeroRegional("-0,3"), -0.3);
    EXPECT_EQ(excel::NumeroRegional("1E-05"), 1e-5);
    // The result is an optional, so a real 0 stays distinct from "not a number".
    EXPECT_EQ(excel::NumeroRegional("0"), 0.0);
    // The whole text must be a number: a decimal point, a unit, a blank at the end, or a comma
    // without digits on both sides makes it text.
    for (const char* t : {"", " ", "   ", "VRP", "0,0Kw", "12.5", "1080 l/h", "1,", ",5", "-", "1E", "12,5 "})
        EXPECT_FALSE(excel::NumeroRegional(t)) << t;
}

// The workbook read back by an independent reader.
TEST(LibroResultados, SheetsCellsAndFillsAsAReaderSeesThem) {
    UiGuion ui;
    if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0) GTEST_SKIP() << "no openpyxl";
    const fs::path d = Carpeta("libro");
    const fs::path elegido = d / "x.XLS";
    // The name asked for ends in .XLS, but the file written is x.xlsx and nothing appears under
    // the chosen name.
    ASSERT_TRUE(GuardaResultados(Pequenas(), elegido.string()));
    const fs::path f = d / "x.xlsx";
    ASSERT_TRUE(fs::exists(f));
    EXPECT_FALSE(fs::exists(elegido));
    const fs::path salida = d / "lectura.txt";
    // Writes the sheet names on the first line, then one line per cell as
    // sheet!cell=type:value:fill. The type separates the number 2 from a text of digits, and "-"
    // means no solid fill. Cells with neither value nor fill are skipped.
    const std::string guion = R"(
import openpyxl, sys
wb = openpyxl.load_workbook(sys.argv[1])
out = open(sys.argv[2], 'w', encoding='utf-8')
out.write('|'.join(wb.sheetnames) + '\n')
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and c.fill.fgColor.rgb in (None, '00000000'):
                continue
            fill = c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else '-'
            out.write('%s!%s=%s:%r:%s\n' % (ws.title, c.coordinate, type(c.value).__name__, c.value, fill))
)";
    const fs::path py = d / "lee.py";
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before Python opens it.
    std::ofstream(py) << guion;
    ASSERT_EQ(
        std::system(("/usr/bin/python3 " + py.string() + " " + f.string() + " " + salida.string()).c_str()),
        0);
    const std::string r = Lee(salida);
    EXPECT_EQ(r.substr(0, r.find('\n')), "Elementos|Nodos");
    auto tiene = [&](const std::string& linea) {
        // The added newline ties the match to the end of a line, so a longer fill or value cannot
        // pass for the expected one.
        EXPECT_NE(r.find(linea + "\n"), std::string::npos) << linea;
    };
    // The corner cell has a colour of its own; headings, units and Ids share another, and values
    // have none.
    tiene("Nodos!A1=str:'Nodo':FF00CCFF");
    tiene("Nodos!B1=str:'Alt. Piez.':FFFFFF99");
    tiene("Nodos!B2=str:'(m)':FFFFFF99");
    tiene("Nodos!A3=str:'1234567890123':FFFFFF99");
    tiene("Nodos!B3=float:1.5:-");
    tiene("Nodos!C3=int:2:-");
    tiene("Nodos!B4=str:'x':-");
    // The padding blanks of the Id are kept in the cell.
    tiene("Elementos!A3=str:'TUBÑ      ':FFFFFF99");
    tiene("Elementos!D3=float:12.5:-");
    tiene("Elementos!G3=float:-0.3:-");
    tiene("Elementos!H3=str:'VRP':-");
    tiene("Elementos!I3=float:1e-05:-");
    // Hoja1 must not turn up as an extra sheet or in any cell.
    EXPECT_EQ(r.find("Hoja1"), std::string::npos);
}

TEST(LibroResultados, AFailedWriteKeepsTheOldFile) {
    const fs::path d = Carpeta("libro_falla");
    const fs::path f = d / "no" / "x.xlsx";
    excel::Libro l;
    l.AnadeHoja("Nodos");
    std::string error;
    // The parent folder is missing. The failure is reported through the return value and the error
    // text, and no file is left behind.
    EXPECT_FALSE(l.Guarda(f.string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(f));
}

TEST(Impresion, ColumnsNeverCutACellAndKeepABlankBetweenCells) {
    const TablasResultados t = Pequenas();
    const auto n = LineasImpresas(t.rN, 10);
    // The longest Id has 27 characters, so column 0 is 28 wide; "Alt. Piez." has 10, so column 1
    // is 11. The other columns keep the minimum of 10.
    ASSERT_EQ(n.size(), 5u);
    // A column is as wide as its longest cell + 1 when that is more than 10.
    EXPECT_EQ(n[2], texto::Rellena("1234567890123", 28) + texto::Rellena("1,5", 11) +
                        texto::Rellena("2", 10) + texto::Rellena("0", 10) + texto::Rellena("10", 10));
    // The minimum is 9 here, yet the padded Ids count with their blanks as 10 characters and get
    // 11 places. Ñ counts as one character although it takes two bytes.
    const auto e = LineasImpresas(t.rE, 9);
    // A 10-character Id takes 11 places, so it never runs into the next cell.
    EXPECT_EQ(e[2].rfind("TUBÑ       N1         N2         12,5", 0), 0u);
}

TEST(Aislados, ListsAndMarksEveryNodeInTextOrder) {
    UiGuion ui;
    const fs::path d = Carpeta("aislados");
    const fs::path f = d / "aislados.txt";
    std::vector<std::pair<int, int>> marcas;
    Aislados::Enlaces e;
    // For an unknown number t and i are left as they came, and that is the sole sign of an invalid
    // node. LeeAislados must therefore start them at values it can recognise.
    e.TipoDeNodo = [](int n, int& t, int& i) {
        if (n < 1 || n > 4) return;
        t = n == 4 ? 8 : 0;
        i = n;
    };
    // The table has entries for 0 to 4 and no range check, so this may be called only once
    // TipoDeNodo has accepted the number.
    e.OrdenDeNodo = [](int n) {
        static const char* const ids[] = {"", "NU3       ", "nu1       ", "NU2       ", "EPIPE     "};
        return std::string(ids[n]);
    };
    e.MarcaNodo = [&](int t, int i) { marcas.emplace_back(t, i); };
    // Numbers may be separated by line ends of either kind or by commas, with blanks around them.
    EscribeFicheroSeguro(f, "   1\r\n2, 3\n  4\n");
    // The order ignores case: nu1 comes before NU2, whereas a plain byte comparison would put it
    // last.
    EXPECT_EQ(Aislados::LeeAislados(f.string(), e),
              (std::vector<std::string>{"EPIPE     ", "nu1       ", "NU2       ", "NU3       "}));
    // Marks follow the order of the file, not the sorted order of the list.
    EXPECT_EQ(marcas, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {8, 4}}));
    EXPECT_TRUE(ui.dichos.empty());

    // An empty file: an empty list, nothing said.
    EscribeFicheroSeguro(f, "");
    EXPECT_TRUE(Aislados::LeeAislados(f.string(), e).empty());
    EXPECT_TRUE(ui.dichos.empty());
    EXPECT_EQ(ui.pitidos, 0);

    // A number outside the numbering, or not a number: the marks drawn stay, the list empties.
    marcas.clear();
    // Node 1 is marked, 9 stops the reading, and 2 is never reached, hence a single mark and an
    // empty list.
    EscribeFicheroSeguro(f, "1\n9\n2\n");
    EXPECT_TRUE(Aislados::LeeAislados(f.string(), e).empty());
    EXPECT_EQ(marcas.size(), 1u);
    EXPECT_EQ(ui.Ultimo(), "Error en ficheroNúmero de nodo no válido13");
    EXPECT_EQ(ui.pitidos, 1);
    EscribeFicheroSeguro(f, "1\nxx\n");
    EXPECT_TRUE(Aislados::LeeAislados(f.string(), e).empty());
    // Text that is not a number gets the same message as a number outside the numbering.
    EXPECT_EQ(ui.Ultimo(), "Error en ficheroNúmero de nodo no válido13");

    // A missing file: the beep, the system's reason and its number.
    fs::remove(f);
    EXPECT_TRUE(Aislados::LeeAislados(f.string(), e).empty());
    // The counter runs through the whole test: one beep for the 9, one for xx and one for the
    // missing file.
    EXPECT_EQ(ui.pitidos, 3);
    EXPECT_EQ(ui.Ultimo().rfind("Error en fichero", 0), 0u);
    EXPECT_EQ(ui.Ultimo().substr(ui.Ultimo().size() - 2), "53");
}

TEST(Senalar, RowsPointAtTheirNodeOrElement) {
    const Red r = prueba::RedConResultados();
    // Data rows start at 2, after headings and units, and only column 1 points at anything.
    Rejilla n{5,
              {{"Nodo"},
               {""},
               {"TU10      ", "", "", "", ""},
               {"EPIPE     ", "", "", "", ""},
               {"ZZ", "", "", "", ""}}};
    // The rows are listed with fewer cells than the grid has columns; widening them gives each its
    // full five.
    for (auto& f : n.Filas)
        f.resize(5);
    auto p = PuntoSenalado(false, n, 2, 1, r);
    // Stops the test here, as reading through an empty optional below would be undefined.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->X, 100);
    EXPECT_EQ(p->Y, 50);
    p = PuntoSenalado(false, n, 3, 1, r); // an emitter by its pipe's label
    ASSERT_TRUE(p);
    EXPECT_EQ(p->X, 7);
    EXPECT_FALSE(PuntoSenalado(false, n, 4, 1, r)); // a label of nothing
    EXPECT_FALSE(PuntoSenalado(false, n, 2, 0, r)); // column 0
    EXPECT_FALSE(PuntoSenalado(false, n, 2, 2, r)); // column 2
    EXPECT_FALSE(PuntoSenalado(false, n, 1, 1, r)); // the unit row

    Rejilla e{9, {{"Elemento"}, {""}, {"TUB1"}, {"TUB2"}, {"V1"}, {"GOT1"}, {"GOT1 r2"}, {"GOTEROABCD r2"}}};
    for (auto& f : e.Filas)
        f.resize(9);
    // With an odd number of vertices the middle one is taken; with an even number, the point
    // halfway between the two central ones.
    p = PuntoSenalado(true, e, 2, 1, r); // 3 vertices: the second
    ASSERT_TRUE(p);
    EXPECT_EQ(p->X, 20);
    EXPECT_EQ(p->Y, 30);
    p = PuntoSenalado(true, e, 3, 1, r); // 4 vertices: between the second and the third
    ASSERT_TRUE(p);
    EXPECT_EQ(p->X, 20);
    EXPECT_EQ(p->Y, 30);
    p = PuntoSenalado(true, e, 4, 1, r); // a valve: the middle of its end nodes
    ASSERT_TRUE(p);
    EXPECT_EQ(p->X, 50);
    EXPECT_EQ(p->Y, 25);
    p = PuntoSenalado(true, e, 5, 1, r); // a lateral of 2 sub-nodes: between them
    ASSERT_TRUE(p);
    EXPECT_EQ(p->X, 45);
    EXPECT_EQ(p->Y, 25);
    EXPECT_FALSE(PuntoSenalado(true, e, 6, 1, r)); // a stretch of GOT1
    // A copy, because r is const. The first ten characters of "GOTEROABCD r2" are exactly the new
    // Id, while those of "GOT1 r2" still include the stretch's suffix.
    Red r2 = r;
    r2.ConsumosEnRuta[1].Id = "GOTEROABCD";
    EXPECT_TRUE(PuntoSenalado(true, e, 7, 1, r2)); // a stretch of a lateral with a 10-character Id
}

namespace {

// The XML of a workbook's part, read with the standard zip reader.
std::string ParteLibro(const fs::path& libro, const std::string& parte, const fs::path& carpeta) {
    const fs::path salida = carpeta / "parte.xml";
    // Removed first, so a failed extraction cannot hand back the part read by an earlier call.
    fs::remove(salida);
    const std::string orden =
        "/usr/bin/python3 -c \"import zipfile,sys; "
        "open(sys.argv[3],'wb').write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))\" " +
        libro.string() + " " + parte + " " + salida.string();
    // An empty string means the part could not be read.
    if (std::system(orden.c_str()) != 0) return {};
    return Lee(salida);
}

// The C library's numeric locale set to Spanish (decimal comma) while it
// lives; the one found is put back.
struct NumericoEspanol {
    // A null second argument only asks for the current locale. The answer is copied into a string
    // because a later setlocale call may overwrite the C library's buffer.
    NumericoEspanol() : encontrado(std::setlocale(LC_NUMERIC, nullptr)) {
        // setlocale returns null and changes nothing when the locale is not installed; puesto then
        // stays false.
        puesto = std::setlocale(LC_NUMERIC, "es_ES.UTF-8") != nullptr;
    }
    ~NumericoEspanol() { std::setlocale(LC_NUMERIC, encontrado.c_str()); }
    const std::string encontrado;
    bool puesto = false;
};

// Every numeric value of every XML part of a workbook that holds a comma: the
// <v> of number cells, chart data (<c:v> outside the text caches) and
// attributes that read as a number with a decimal comma (page margins...).
// The first line counts the numeric values seen.
const char* const kComasEnNumeros = R"(
import re, sys, zipfile
import xml.etree.ElementTree as ET
coma = re.compile(r'^[-+]?(\d+,\d*|,\d+)([eE][-+]?\d+)?$')
def local(t):
    return t.rsplit('}', 1)[-1]
vistos, malos = 0, []
z = zipfile.ZipFile(sys.argv[1])
for parte in z.namelist():
    if not parte.endswith(('.xml', '.rels')):
        continue
    def recorre(el, texto):
        global vistos
        tag = local(el.tag)
        for k, v in el.attrib.items():
            if coma.match(v):
                malos.append('%s: <%s %s="%s">' % (parte, tag, k, v))
        texto = texto or tag in ('strCache', 'strLit', 'multiLvlStrCache')
        if tag == 'c' and el.get('t') in ('s', 'str', 'inlineStr', 'e', 'b'):
            texto = True
        if tag == 'v' and not texto and el.text is not None:
            vistos += 1
            if ',' in el.text:
                malos.append('%s: <v>%s</v>' % (parte, el.text))
        for h in el:
            recorre(h, texto)
    recorre(ET.fromstring(z.read(parte)), False)
open(sys.argv[2], 'w', encoding='utf-8').write('%d\n' % vistos + ''.join(m + '\n' for m in malos))
)";

} // namespace

TEST(LibroResultados, AChartSheetOverTheDataColumns) {
    if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0) GTEST_SKIP() << "no openpyxl";
    // Written as on a Spanish desktop: the C library's numbers carry a decimal comma.
    const NumericoEspanol espanol;
    ASSERT_TRUE(espanol.puesto) << "es_ES.UTF-8 is not installed (scripts/deps.sh generates it)";
    const fs::path d = Carpeta("grafico");
    excel::Libro l;
    const int h = l.AnadeHoja("Datos");
    for (int f = 0; f < 3; ++f) {
        l.Texto(h, f, 0, "10:0" + std::to_string(f));
        // Column 1 holds 0, 1.5 and 3 and column 2 holds 2, 1 and 0, so only 1.5 needs a decimal
        // mark in the cells.
        l.Numero(h, f, 1, 1.5 * f);
        l.Numero(h, f, 2, 2.0 - f);
    }
    // A text with commas, which the scan must not report as a badly written number.
    l.Texto(h, 0, 3, "1,5 m, texto con comas");
    excel::Grafico g;
    g.Hoja = "Gráfico";
    g.HojaDatos = "Datos";
    // Rows count from 0 and the last is included, so the chart covers three points.
    g.FilaPrimera = 0;
    g.FilaUltima = 2;
    g.ConMarcadores = true;
    g.Titulo = "Presión (m)";
    g.TituloCategorias = "El tiempo entre dos intervalos consecutivos es de 1 Hora/s.";
    g.Series = {{"N1 ", 1, 5, 1.5f, false, false, std::nullopt},
                {"Alarma Presión", 2, 0, 0, true, false, std::nullopt}};
    l.AnadeGrafico(g);
    const fs::path f = d / "g.xlsx";
    ASSERT_TRUE(l.Guarda(f.string()));
    // No number in any part of the file holds a decimal comma; text may.
    const fs::path py = d / "comas.py";
    std::ofstream(py) << kComasEnNumeros;
    const fs::path comas = d / "comas.txt";
    ASSERT_EQ(
        std::system(("/usr/bin/python3 " + py.string() + " " + f.string() + " " + comas.string()).c_str()),
        0);
    const std::string r = Lee(comas);
    const std::string primera = r.substr(0, r.find('\n'));
    // Guards against an empty pass: had the scan seen no numbers, the check for commas would
    // succeed without proving anything.
    EXPECT_GE(std::atoi(primera.c_str()), 12) << r; // 6 cells and the chart's cached 2 x 3 values
    // Offending values are listed after the count, so output made of the count line alone means
    // there were none.
    EXPECT_EQ(r, primera + "\n") << r;
    EXPECT_NE(ParteLibro(f, "xl/worksheets/sheet1.xml", d).find("<v>1.5</v>"), std::string::npos);

    const fs::path salida = d / "lectura.txt";
    const std::string orden =
        "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
        "open(sys.argv[2],'w',encoding='utf-8').write('|'.join(wb.sheetnames)+'#'+"
        "str(len(wb.chartsheets)))\" " +
        f.string() + " " + salida.string();
    ASSERT_EQ(std::system(orden.c_str()), 0);
    // The chart is a sheet of its own, placed after the data and counted as one chart sheet.
    EXPECT_EQ(Lee(salida), "Datos|Gráfico#1");
}

TEST(LibroResultados, NonFiniteValuesAreEmptyCellsAndSinglesGoAsShown) {
    const fs::path d = Carpeta("finitos");
    excel::Libro l;
    const int h = l.AnadeHoja("Datos");
    l.Numero(h, 0, 0, std::nan(""));
    l.Numero(h, 0, 1, HUGE_VAL);
    // Widening a float to double exposes digits beyond its precision. ComoSeMuestra yields the
    // double for the seven digits shown, so the file holds 46.24043 and, for a third of 1e-7,
    // 3.333333E-08.
    l.Numero(h, 0, 2, excel::ComoSeMuestra(46.24043f));
    l.Numero(h, 0, 3, excel::ComoSeMuestra(1.0e-7f / 3.0f));
    const fs::path f = d / "f.xlsx";
    ASSERT_TRUE(l.Guarda(f.string()));
    const std::string x = ParteLibro(f, "xl/worksheets/sheet1.xml", d);
    // Must come first: the searches for absent text below would all succeed on an empty string.
    ASSERT_FALSE(x.empty());
    EXPECT_EQ(x.find("nan"), std::string::npos) << x;
    EXPECT_EQ(x.find("inf"), std::string::npos) << x;
    // Empty cells: nothing stored for them.
    EXPECT_EQ(x.find("r=\"A1\""), std::string::npos) << x;
    EXPECT_EQ(x.find("r=\"B1\""), std::string::npos) << x;
    EXPECT_NE(x.find("<c r=\"C1\"><v>46.24043</v></c>"), std::string::npos) << x;
    EXPECT_NE(x.find("<c r=\"D1\"><v>3.333333E-08</v></c>"), std::string::npos) << x;
}

TEST(LibroResultados, ACellTheWorkbookCannotHoldFailsTheWholeSaveAndLeavesNothing) {
    const fs::path d = Carpeta("celdas");
    const fs::path f = d / "x.xlsx";
    struct Caso {
        const char* que;
        // Puts the one cell that does not fit into an otherwise good sheet; motivo is then looked
        // for in the error text.
        std::function<void(excel::Libro&, int)> pon;
        const char* motivo;
    };
    // Indexes count from 0 and messages from 1: column index 16384 is column 16385, one past the
    // last, and row index 1048576 is row 1048577. A cell holds 32767 characters, one fewer than
    // the text given.
    const std::vector<Caso> casos = {
        {"texto largo", [](excel::Libro& l, int h) { l.Texto(h, 0, 0, std::string(32768, 'a')); }, "32767"},
        {"columna", [](excel::Libro& l, int h) { l.Numero(h, 0, 16384, 1.0); }, "columna 16385"},
        {"fila", [](excel::Libro& l, int h) { l.Texto(h, 1048576, 0, "a"); }, "fila 1048577"},
    };
    for (const Caso& c : casos) {
        // Rewritten for each case, so every save starts with an old file to preserve.
        std::ofstream(f) << "viejo";
        excel::Libro l;
        const int h = l.AnadeHoja("Datos");
        // A valid cell, which must not be saved on its own without the rejected one.
        l.Texto(h, 0, 1, "bien");
        c.pon(l, h);
        std::string error;
        // The cell calls themselves are not checked; the failure has to surface here, with its
        // reason.
        EXPECT_FALSE(l.Guarda(f.string(), &error)) << c.que;
        EXPECT_NE(error.find(c.motivo), std::string::npos) << c.que << ": " << error;
        EXPECT_EQ(Lee(f), "viejo") << c.que;
        // Counts everything in the folder: only x.xlsx may remain, so this test must keep no
        // helper files there.
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(d))
            ++n;
        EXPECT_EQ(n, 1u) << c.que; // no temporary left
    }
}
