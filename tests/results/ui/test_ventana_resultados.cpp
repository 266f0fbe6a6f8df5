/*
 * Drives the results window through its own widgets: showing, filtering, saving, printing,
 * pointing at a row on the map, and listing nodes that a calculation finds cut off. The fixture
 * resets the shared network, program state, filter and visibility flags, then wires a map to the
 * window that Resultados() hands out. Callbacks answer in place of the file and printer dialogs,
 * so no user is needed. The window is shared while the map and callbacks belong to one test, so
 * TearDown unhooks them.
 */
#include "AplicacionQt.h"
#include "BibliotecaVorsol.h"
#include "FicheroSeguro.h"
#include "GuardaResultados.h"
#include "KORBA.h"
#include "RedPrueba.h"
#include "RedResultados.h"
#include "UiGuion.h"
#include "VentanaMapa.h"
#include "VentanaResultados.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::Resuls;
namespace fs = std::filesystem;

namespace {

QApplication& App() {
    return prueba::AplicacionQt();
}

// Old content is deleted first, so a file left by an earlier run cannot satisfy a check such as
// fs::exists. Tests that run at the same time need different names.
fs::path Carpeta(const std::string& nombre) {
    fs::path p = fs::current_path() / nombre;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The labels of a grid as the window shows them.
std::vector<std::string> Etiquetas(QTableView* v) {
    std::vector<std::string> r;
    // Rows 0 and 1 hold the headings, so the labels start at row 2 and entry k of the result
    // belongs to grid row k + 2.
    for (int f = 2; f < v->model()->rowCount(); ++f)
        r.push_back(v->model()->index(f, 0).data().toString().toStdString());
    return r;
}

// Counts page objects by searching the raw PDF bytes. The page tree node, /Type /Pages, contains
// the same text, so 12 characters are compared to leave it out.
int Paginas(const fs::path& pdf) {
    std::string s;
    LeeFicheroEntero(pdf, s);
    int n = 0;
    for (std::size_t i = s.find("/Type /Page"); i != std::string::npos; i = s.find("/Type /Page", i + 1))
        if (s.compare(i, 12, "/Type /Pages") != 0) ++n;
    return n;
}

struct Ventana_ : ::testing::Test {
    // Declared first because members are built in order: the application must exist before the map
    // widget below.
    QApplication& app = App();
    UiGuion ui;
    mapa::VentanaMapa mapa;
    void SetUp() override {
        red() = prueba::RedConResultados();
        estado() = EstadoPrograma{};
        estado().ModoResultados = 1;
        estado().TipoResultados = 1;
        FiltroResultados().fill(1);
        KORBA::VisibilidadVentanas() = {};
        mapa.resize(600, 600);
        mapa.vista.MapXMax = mapa.vista.MapYMax = mapa.vista.XVis = mapa.vista.YVis = 1000;
        mapa.vista.VistaCompleta();
        ConectaResultados(nullptr, &mapa);
    }
    // Runs before the fixture's members are destroyed, so the map is disconnected while it still
    // exists. The callbacks go too, since the tests' lambdas hold references to locals that are
    // already gone.
    void TearDown() override {
        Resultados()->hide();
        Resultados()->PideFichero = nullptr;
        Resultados()->PideImpresora = nullptr;
        ConectaResultados(nullptr, nullptr);
    }
};

} // namespace

TEST_F(Ventana_, ShowsTheSortedGridsAndTheFilterRemovesAKind) {
    MuestraResultados();
    VentanaResultados* v = Resultados();
    ASSERT_TRUE(v->isVisible());
    EXPECT_TRUE(KORBA::VisibilidadVentanas().ResultadosVisible);
    EXPECT_EQ(v->RejillaNodos()->model()->rowCount(), 10 + 2);
    EXPECT_EQ(v->RejillaElementos()->model()->rowCount(), 15 + 2);
    // Labels are padded with spaces to ten characters, so the searches below must use the padded
    // form.
    EXPECT_EQ(v->RejillaNodos()->model()->index(2, 0).data().toString(), "CC1       ");
    EXPECT_EQ(v->RejillaNodos()->model()->index(0, 2).data().toString(), QString::fromUtf8("Presión"));
    const auto n = Etiquetas(v->RejillaNodos());
    EXPECT_NE(std::find(n.begin(), n.end(), "H1        "), n.end());

    // The filter dialog: hydrants cleared and accepted.
    DialogoFiltro d;
    EXPECT_TRUE(d.Casilla(5)->isChecked());
    d.Casilla(5)->setChecked(false);
    d.findChild<QPushButton*>("Aceptar")->click();
    EXPECT_EQ(FiltroResultados()[5], 0);
    MuestraResultados();
    const auto m = Etiquetas(v->RejillaNodos());
    EXPECT_EQ(std::find(m.begin(), m.end(), "H1        "), m.end());
    EXPECT_EQ(v->RejillaNodos()->model()->rowCount(), 9 + 2);

    // Closing keeps its place for the next showing.
    v->move(123, 77);
    v->Cerrar();
    EXPECT_FALSE(KORBA::VisibilidadVentanas().ResultadosVisible);
    MuestraResultados();
    EXPECT_EQ(v->pos(), QPoint(123, 77));

    // Without results nothing is shown.
    v->Cerrar();
    estado().ModoResultados = 0;
    MuestraResultados();
    EXPECT_FALSE(v->isVisible());
}

TEST_F(Ventana_, SavesTextAndWorkbook) {
    MuestraResultados();
    VentanaResultados* v = Resultados();
    const fs::path d = Carpeta("guarda_ventana");
    fs::path elegido = d / "r.sal";
    // elegido is captured by reference, so assigning it later changes the answer of the same
    // callback; an empty string stands for a cancelled dialog.
    v->PideFichero = [&] { return elegido.string(); };
    v->Guardar();
    EXPECT_EQ(TextoFicheroResultados(Tablas()), [&] {
        std::string s;
        LeeFicheroEntero(d / "r.sal", s);
        return s;
    }());
    EXPECT_EQ(estado().UltimoDirectorio, d.string());
    elegido = d / "r.xls";
    v->Guardar();
    EXPECT_TRUE(fs::exists(d / "r.xlsx"));
    // A cancelled dialog writes nothing.
    elegido.clear();
    v->Guardar();
}

// "Guardar" onto a file nobody may write: refused at once, with the reason,
// without first asking whether to replace it; the file stays.
TEST_F(Ventana_, SavingOverAReadOnlyFileIsRefusedBeforeTheQuestion) {
    MuestraResultados();
    VentanaResultados* v = Resultados();
    const fs::path d = Carpeta("guarda_solo_lectura");
    fs::path elegido;
    v->PideFichero = [&] { return elegido.string(); };
    for (const char* nombre : {"r.sal", "r.xlsx"}) {
        SCOPED_TRACE(nombre);
        elegido = d / nombre;
        std::ofstream(elegido) << "viejo";
        fs::permissions(elegido, fs::perms(0444));
        ui.dichos.clear();
        v->findChild<QAction*>("guardar")->trigger();
        ASSERT_EQ(ui.dichos.size(), 1u);
        EXPECT_FALSE(ui.dichos[0].pregunta) << ui.dichos[0].texto;
        EXPECT_EQ(ui.dichos[0].texto,
                  "No se pudo escribir el fichero " + elegido.string() + "\n" + MotivoSoloLectura);
        std::string s;
        LeeFicheroEntero(elegido, s);
        EXPECT_EQ(s, "viejo");
        // Made writable again because some platforms refuse to delete a read-only file, and
        // Carpeta clears this folder on the next run.
        fs::permissions(elegido, fs::perms(0644));
    }
}

TEST_F(Ventana_, ThreeCopiesPrintThreeTimesThePages) {
    MuestraResultados();
    const fs::path d = Carpeta("imprime");
    auto imprime = [&](int copias, const std::string& nombre) {
        // Returning true accepts the print job, with the PDF file and copy count set here. nombre
        // is held by reference, so Imprimir has to run before imprime returns.
        Resultados()->PideImpresora = [&, copias](QPrinter& p, int& c) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString((d / nombre).string()));
            c = copias;
            return true;
        };
        Resultados()->Imprimir();
        return Paginas(d / nombre);
    };
    const int una = imprime(1, "una.pdf");
    EXPECT_GE(una, 1);
    // The copies appear as repeated pages in one file: if one copy takes 2 pages, three must take
    // 6.
    EXPECT_EQ(imprime(3, "tres.pdf"), 3 * una);
}

TEST_F(Ventana_, PointingOutCircledTheRowAndCentresAnOffScreenPoint) {
    MuestraResultados();
    VentanaResultados* v = Resultados();
    const auto e = Etiquetas(v->RejillaElementos());
    const int fila = static_cast<int>(std::find(e.begin(), e.end(), "TUB1      ") - e.begin()) + 2;
    // Off: nothing.
    v->Senala(true, fila, 1);
    EXPECT_TRUE(mapa.Circulos().empty());
    v->AccionSenalar()->setChecked(true);
    // With pointing switched on, the label column and a heading row still draw no circle; it takes
    // a value cell in a data row.
    v->Senala(true, fila, 0);
    v->Senala(true, 1, 1);
    EXPECT_TRUE(mapa.Circulos().empty());
    v->Senala(true, fila, 1);
    ASSERT_EQ(mapa.Circulos().size(), 1u);
    EXPECT_EQ(mapa.Circulos()[0], QPointF(20, 30));
    // A point outside the visible window moves the view onto it.
    mapa.vista.PonValorH(1000);
    mapa.vista.Scr = 10;
    mapa.vista.XVis = mapa.vista.YVis = 100;
    mapa.vista.PonValorH(999);
    // Makes sure the point starts out of sight; otherwise the later visibility check would pass
    // even if the view had not moved.
    ASSERT_FALSE(mapa.vista.puntoVisible(20, 30));
    v->Senala(true, fila, 1);
    EXPECT_TRUE(mapa.vista.puntoVisible(20, 30));
    ASSERT_EQ(mapa.Circulos().size(), 1u); // the centring redrew the map
    EXPECT_EQ(mapa.Circulos()[0], QPointF(20, 30));
}

#ifdef OMBREX_LIB_DIR_PRUEBA
// A calculation that ends with -24 lists and circles the cut-off nodes.
TEST(NodosAislados, TheRealSolverListsAndCirclesACutOffNode) {
    App();
    prueba::Entorno lib("OMBREX_LIB_DIR", OMBREX_LIB_DIR_PRUEBA);
    const fs::path trabajo = Carpeta("aislados_trabajo");
    prueba::Entorno dir("OMBREX_WORK_DIR", trabajo.string());
    prueba::RedVacia();
    vorsol16::Descarga();
    namespace T = CodigoTipoNodo;
    const int e = prueba::Embalse("EMB1", 150);
    const int a = prueba::Union("NU1", 100);
    const int b = prueba::Union("NU2", 100);
    const int c = prueba::Union("nu3", 100);
    // TU1 ties NU1 to the reservoir, while TU2 joins NU2 and nu3 just to one another, so those two
    // have no path to a fixed head.
    prueba::Tubo("TU1", T::Embalse, e, T::NodoUnion, a);
    prueba::Tubo("TU2", T::NodoUnion, b, T::NodoUnion, c); // fed by nothing
    red().NodosUnion[b].X = 40;
    red().NodosUnion[b].Y = 60;
    UiGuion ui;
    mapa::VentanaMapa mapa;
    ConectaResultados(nullptr, &mapa);
    std::vector<std::string> lista;
    std::size_t marcas = 0;
    // Reads the list and the map marks while the dialog exists, then returns without running it.
    // It captures locals by reference, so the normal version is put back before the test ends.
    MostrarModal() = [&](QDialog& d) {
        auto* l = d.findChild<QListWidget*>("List1");
        for (int i = 0; i < l->count(); ++i)
            lista.push_back(l->item(i)->text().toStdString());
        marcas = mapa.MarcasNodos().size();
    };
    estado().ModoCalculo = 0;
    Calculo::CalculaRegimenPermanente();
    EXPECT_EQ(EstadoCalc().MS, -24);
    EXPECT_EQ(lista, (std::vector<std::string>{"NU2       ", "nu3       "}));
    EXPECT_EQ(marcas, 2u);
    EXPECT_EQ(ui.dichos.front().texto, "Conjunto de nodos sin altura piezométrica de referencia");
    MostrarModal() = [](QDialog& d) { d.exec(); };
    ConectaResultados(nullptr, nullptr);
    vorsol16::Descarga();
}
#endif

TEST_F(Ventana_, ProgramClosingKeepsTheWindowForTheNextRedrawAndPlayBlocksTheFilter) {
    MuestraResultados();
    // Hides the window but leaves its flag set, unlike Cerrar, and RestauraVisibilidadVentanas
    // then shows it again.
    CierraResultadosPorPrograma();
    EXPECT_FALSE(Resultados()->isVisible());
    EXPECT_TRUE(KORBA::VisibilidadVentanas().ResultadosVisible);
    KORBA::RestauraVisibilidadVentanas();
    EXPECT_TRUE(Resultados()->isVisible());

    estado().EvolucionEnCurso = true;
    EnlacesVentanaResultados().ReproduciendoEstados = [] { return true; };
    Resultados()->Filtrar();
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_TRUE(Resultados()->isVisible());
    // SetUp does not reset these links, so the test must, or playback would still be reported in
    // the next one.
    EnlacesVentanaResultados() = {};
}
