// The time-evolution windows offscreen: the tables window over its
// controller and the Qt Charts graph window with its commands and workbook.
#include "AplicacionQt.h"
#include "EvolucionFixture.h"
#include "FicheroSeguro.h"
#include "NUMEROS.h"
#include "EjeValoresPrueba.h"
#include "UiGuion.h"
#include "VentanaEvolucion.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QTableView>
#include <QTextDocument>
#include <QValueAxis>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

using namespace ombrex;
using namespace ombrex::evolucion;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

QApplication& AppEvolucion() {
    return AplicacionQt();
}

// A graph of `n` series of values 1.. over 4 intervals; series 3 holds a 0.
std::unique_ptr<OmbrexGraph> Grafico(int n, bool conCero = false, bool banda = false) {
    auto g = std::make_unique<OmbrexGraph>();
    g->NumeroDeIntervalos = 4;
    g->NumeroDeSeries = 1 + n + (banda ? 2 : 0);
    g->Dimensiona();
    for (int s = 2; s <= 1 + n; ++s)
        g->AsignaTitulo(s, "NU" + std::to_string(s - 1) + " ");
    if (banda) {
        g->AsignaTitulo(n + 2, "Alarma Presión");
        g->AsignaTitulo(n + 3, "Alarma Presión");
    }
    for (int i = 1; i <= 4; ++i) {
        g->AsignaDato(i, 1, "0" + std::to_string(i) + ":00:00");
        for (int s = 2; s <= g->NumeroDeSeries; ++s)
            g->AsignaDato(i, s, static_cast<float>(10 * s + i));
    }
    if (conCero) g->AsignaDato(2, 3, 0.0f);
    g->TituloGrafico = "Presión (m)";
    g->NotaAlPie = "El tiempo entre dos intervalos consecutivos es de 1 Hora/s.";
    return g;
}

std::vector<QString> Nombres(QChart* c) {
    std::vector<QString> v;
    // One legend entry per series: a stretch after a gap has none.
    for (QAbstractSeries* s : c->series())
        if (!s->property("continuacion").toBool()) v.push_back(s->name());
    return v;
}

// Whether the image shows `c` within a few pixels of `p`.
bool ColorCerca(const QImage& im, const QPointF& p, const QColor& c) {
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint q(static_cast<int>(p.x()) + dx, static_cast<int>(p.y()) + dy);
            if (!im.rect().contains(q)) continue;
            const QColor v = im.pixelColor(q);
            if (std::abs(v.red() - c.red()) + std::abs(v.green() - c.green()) + std::abs(v.blue() - c.blue()) < 30)
                return true;
        }
    return false;
}

std::string Unzip(const fs::path& f, const std::string& miembro) {
    const fs::path salida = f.parent_path() / "miembro.xml";
    const std::string orden = "unzip -p '" + f.string() + "' '" + miembro + "' > '" + salida.string() + "'";
    if (std::system(orden.c_str()) != 0) return {};
    std::string s;
    LeeFicheroEntero(salida, s);
    return s;
}

} // namespace

TEST(VentanaGraficoEvolucion, DrawsTheNamedSeriesIntoAnImage) {
    AppEvolucion();
    UiGuion ui;
    VentanaGrafico v(Grafico(2, false, true));
    v.resize(800, 600);
    EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Gráfico de Evolución Temporal."));
    EXPECT_EQ(Nombres(v.Chart()), (std::vector<QString>{"NU1 ", "NU2 ", QString::fromUtf8("Alarma Presión"),
                                                        QString::fromUtf8("Alarma Presión")}));
    int discontinuas = 0;
    for (QAbstractSeries* s : v.Chart()->series())
        if (static_cast<QLineSeries*>(s)->pen().style() == Qt::DashLine) ++discontinuas;
    EXPECT_EQ(discontinuas, 2);
    const QImage im = v.Imagen(QSize(800, 600));
    EXPECT_EQ(im.size(), QSize(800, 600));
    // Something besides the white page was drawn.
    bool color = false;
    for (int y = 0; y < im.height() && !color; y += 7)
        for (int x = 0; x < im.width() && !color; x += 7)
            color = im.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(color);
    EXPECT_TRUE(v.leyenda->isChecked());
    v.Leyenda();
    EXPECT_TRUE(v.EntradasLeyenda().isEmpty());
    v.Leyenda();
    // A band's two limits, one title and one colour, are one entry.
    EXPECT_EQ(v.EntradasLeyenda(), (QStringList{"NU1 ", "NU2 ", QString::fromUtf8("Alarma Presión")}));
}

// A value alone, the one state of a run or one between two gaps, has no line
// to show it: it is drawn where it stands, with or without the markers.
TEST(VentanaGraficoEvolucion, AValueAloneIsDrawnWithOrWithoutMarkers) {
    AppEvolucion();
    UiGuion ui;
    auto uno = std::make_unique<OmbrexGraph>();
    uno->NumeroDeIntervalos = 1;
    uno->NumeroDeSeries = 3;
    uno->Dimensiona();
    uno->AsignaTitulo(2, "BA ");
    uno->AsignaTitulo(3, "BB ");
    uno->AsignaDato(1, 1, "02:35:11");
    uno->AsignaDato(1, 2, 3.2f);
    uno->AsignaDato(1, 3, 1.4f);
    auto huecos = std::make_unique<OmbrexGraph>();
    huecos->NumeroDeIntervalos = 5;
    huecos->NumeroDeSeries = 2;
    huecos->Dimensiona();
    huecos->AsignaTitulo(2, "NU1 ");
    for (int i = 1; i <= 5; ++i) {
        huecos->AsignaDato(i, 1, "0" + std::to_string(i) + ":00:00");
        if (i != 2 && i != 4) huecos->AsignaDato(i, 2, static_cast<float>(10 + i));
    }
    struct Caso {
        const char* nombre;
        std::unique_ptr<OmbrexGraph> g;
        int solos; // the values alone
    };
    Caso casos[] = {{"one state", std::move(uno), 2}, {"between gaps", std::move(huecos), 3}};
    for (Caso& c : casos) {
        VentanaGrafico v(std::move(c.g));
        for (bool marcadores : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (marcadores ? ", markers" : ", no markers"));
            v.Marcadores(marcadores);
            const QImage im = v.Imagen();
            int solos = 0;
            for (QAbstractSeries* s : v.Chart()->series()) {
                auto* l = static_cast<QLineSeries*>(s);
                if (l->count() != 1) continue;
                ++solos;
                const QPointF q = v.Chart()->mapToPosition(l->at(0), s);
                EXPECT_TRUE(ColorCerca(im, q, l->pen().color())) << l->name().toStdString() << " at " << q.x()
                                                                 << ", " << q.y();
            }
            EXPECT_EQ(solos, c.solos);
        }
    }
}

// A band drawn with a graph of one state is a dashed line across the
// instant, as its legend shows it, never a marker.
TEST(VentanaGraficoEvolucion, TheBandOfAOneStateGraphIsADashedLineAsItsLegendShows) {
    AppEvolucion();
    UiGuion ui;
    auto g = std::make_unique<OmbrexGraph>();
    g->NumeroDeIntervalos = 1;
    g->NumeroDeSeries = 4;
    g->Dimensiona();
    g->AsignaTitulo(2, "H1 ");
    g->AsignaTitulo(3, "Alarma Presión");
    g->AsignaTitulo(4, "Alarma Presión");
    g->AsignaDato(1, 1, "00:00:00");
    g->AsignaDato(1, 2, 31.5f);
    g->AsignaDato(1, 3, 40.0f);
    g->AsignaDato(1, 4, 20.0f);
    VentanaGrafico v(std::move(g));
    for (bool marcadores : {false, true}) {
        SCOPED_TRACE(marcadores ? "markers" : "no markers");
        v.Marcadores(marcadores);
        const QImage im = v.Imagen();
        int bandas = 0;
        for (QAbstractSeries* s : v.Chart()->series()) {
            auto* l = static_cast<QLineSeries*>(s);
            if (!l->name().contains("Alarma")) continue;
            ++bandas;
            EXPECT_EQ(l->pen().style(), Qt::DashLine);
            ASSERT_EQ(l->count(), 2);
            EXPECT_EQ(l->at(0).y(), l->at(1).y());
            EXPECT_LT(l->at(0).x(), 0);
            EXPECT_GT(l->at(1).x(), 0);
            // Drawn where its line runs, away from the instant (dashes: somewhere along it).
            bool vista = false;
            for (double x = -0.45; x < -0.1; x += 0.02)
                vista = vista || ColorCerca(im, v.Chart()->mapToPosition(QPointF(x, l->at(0).y()), s),
                                            l->pen().color());
            EXPECT_TRUE(vista);
        }
        EXPECT_EQ(bandas, 2);
        EXPECT_EQ(v.EntradasLeyenda(), (QStringList{"H1 ", QString::fromUtf8("Alarma Presión")}));
    }
}

TEST(VentanaGraficoEvolucion, LogarithmicRefusedOnAZeroAndOptimiseRestoresTitles) {
    AppEvolucion();
    UiGuion ui;
    VentanaGrafico v(Grafico(2, true));
    EXPECT_FALSE(v.Logaritmica());
    EXPECT_EQ(ui.Ultimo(), "No es posible representar en escala logarítmica valores nulos o negativos.");
    EXPECT_TRUE(v.normal->isChecked());
    EXPECT_FALSE(v.logaritmica->isChecked());

    VentanaGrafico w(Grafico(2));
    EXPECT_TRUE(w.Logaritmica());
    EXPECT_TRUE(w.logaritmica->isChecked());
    bool log = false;
    for (QAbstractAxis* a : w.Chart()->axes())
        log = log || qobject_cast<QLogValueAxis*>(a);
    EXPECT_TRUE(log);
    w.Optimizar();
    EXPECT_TRUE(w.optimizar->isChecked());
    EXPECT_EQ(Nombres(w.Chart()).front(), "NU1  (x100)");
    w.Optimizar();
    EXPECT_FALSE(w.optimizar->isChecked());
    EXPECT_EQ(Nombres(w.Chart()).front(), "NU1 ");
    w.Titulo("");
    EXPECT_EQ(w.Chart()->title(), "");
}

TEST(VentanaGraficoEvolucion, WorkbookHoldsDataAndANativeLineChart) {
    AppEvolucion();
    UiGuion ui;
    const fs::path d = CarpetaEvolucion();
    VentanaGrafico v(Grafico(2, false, true));
    v.Logaritmica();
    v.Marcadores(true);
    const fs::path f = d / "g.xls";
    ASSERT_TRUE(v.ExportaExcel(f.string()));
    const fs::path x = d / "g.xlsx";
    ASSERT_TRUE(fs::exists(x));
    const std::string chart = Unzip(x, "xl/charts/chart1.xml");
    EXPECT_NE(chart.find("<c:lineChart>"), std::string::npos);
    EXPECT_NE(chart.find("<c:logBase val=\"10\"/>"), std::string::npos);
    EXPECT_NE(chart.find("dash"), std::string::npos);
    EXPECT_NE(chart.find("Datos"), std::string::npos);
    if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0) GTEST_SKIP() << "no openpyxl";
    const fs::path py = d / "lee.py", salida = d / "salida.txt";
    std::ofstream(py)
        << "import openpyxl, sys\n"
           "wb = openpyxl.load_workbook(sys.argv[1])\n"
           "ws = wb['Datos']\n"
           "open(sys.argv[2], 'w').write('%s|%r|%r|%r' % ('|'.join(wb.sheetnames), ws['A1'].value, "
           "ws['B1'].value, ws['D4'].value))\n";
    ASSERT_EQ(
        std::system(("/usr/bin/python3 " + py.string() + " " + x.string() + " " + salida.string()).c_str()),
        0);
    std::string s;
    LeeFicheroEntero(salida, s);
    EXPECT_EQ(s, "Datos|Gráfico|'01:00:00'|21|44");

    // The text file of the data.
    const fs::path t = d / "g.txt";
    ASSERT_TRUE(v.ExportaTexto(t.string()));
    std::string texto;
    LeeFicheroEntero(t, texto);
    EXPECT_EQ(texto.substr(0, texto.find('\n') + 1), "01:00:00\t21\t31\t41\t51\r\n");
}

TEST(VentanaTablasEvolucion, VerGraficoOpensTheGraphOfTheSelectedColumns) {
    AppEvolucion();
    UiGuion ui;
    Red r = RedEvolucion();
    const fs::path d = CarpetaEvolucion();
    const FuenteEstados f = EscribeInstantes(r, d / "dfg251.tmp", 24);
    Red& vivo = red();
    const Red guardada = vivo;
    vivo = r;
    {
        VentanaTablas v;
        v.Control().Fuente = f;
        v.Control().Carga();
        v.Muestra();
        EXPECT_EQ(v.Rejilla->model()->rowCount(), 25);
        EXPECT_EQ(v.Combo1->currentText(), QString::fromUtf8("Presión"));
        // A click on a header repaints without resetting the view, so the
        // double click of the same gesture still finds its cell.
        int reinicios = 0;
        QObject::connect(v.Rejilla->model(), &QAbstractItemModel::modelReset, [&] { ++reinicios; });
        const QModelIndex cabecera = v.Rejilla->model()->index(0, 3);
        emit v.Rejilla->clicked(cabecera);
        emit v.Rejilla->doubleClicked(cabecera);
        EXPECT_EQ(reinicios, 0);
        EXPECT_EQ(v.Control().ColsSel, std::vector<std::string>{});
        const std::vector<std::string> columna = {v.Control().Tabla(1, 3), v.Control().Tabla(24, 3)};
        EXPECT_LE(*NUMEROS::LeeNumero(columna[0]), *NUMEROS::LeeNumero(columna[1]));
        v.Control().Click(0, 1);
        v.Control().Click(0, 2);
        v.VerGrafico();
        ASSERT_TRUE(v.Grafico());
        EXPECT_EQ(Nombres(v.Grafico()->Chart()).size(), 2u);
        v.Grafico()->close();
        QApplication::processEvents();
        EXPECT_FALSE(v.Grafico());
        // The quick graph of a hydrant's delivered flow, the window hidden.
        PeticionGrafico p;
        p.TipoNodo = CodigoTipoNodo::Hidrante;
        p.IndNodo = 1;
        p.Variable = "consumo";
        v.GraficoRapido(p);
        ASSERT_TRUE(v.Grafico());
        EXPECT_EQ(Nombres(v.Grafico()->Chart()), (std::vector<QString>{"Consumo (m3/s)"}));
        EXPECT_TRUE(v.Control().Peticion.PideGrafico);
        v.Grafico()->close();
        QApplication::processEvents();
        EXPECT_FALSE(v.Control().Peticion.PideGrafico);
    }
    vivo = guardada;
}

TEST(VentanaGraficoEvolucion, ALongRunLabelsEvenlySpacedInstantsAndAGapSplitsTheLine) {
    AppEvolucion();
    UiGuion ui;
    auto g = std::make_unique<OmbrexGraph>();
    g->NumeroDeIntervalos = 100;
    g->NumeroDeSeries = 2;
    g->Dimensiona();
    g->AsignaTitulo(2, "NU1 ");
    for (int i = 1; i <= 100; ++i) {
        g->AsignaDato(i, 1, std::to_string(i));
        if (i != 50) g->AsignaDato(i, 2, static_cast<float>(i));
    }
    VentanaGrafico v(std::move(g));
    // The instants labelled: the first and every so many after it, fewer
    // than two dozen so that each is drawn whole on the page.
    QCategoryAxis* eje = nullptr;
    for (QAbstractAxis* a : v.Chart()->axes())
        if (auto* c = qobject_cast<QCategoryAxis*>(a)) eje = c;
    ASSERT_TRUE(eje);
    const QStringList etiquetas = eje->categoriesLabels();
    ASSERT_GE(etiquetas.size(), 5);
    EXPECT_LE(etiquetas.size(), 24);
    const double paso = eje->endValue(etiquetas[1]) - eje->endValue(etiquetas[0]);
    for (int j = 0; j < etiquetas.size(); ++j) {
        EXPECT_EQ(eje->endValue(etiquetas[j]), j * paso);
        EXPECT_EQ(QString(etiquetas[j]).remove(QChar(0x200B)), QString::number(1 + j * paso));
    }
    EXPECT_GT((etiquetas.size()) * paso, 99);
    EXPECT_EQ(v.Chart()->series().size(), 2);
    EXPECT_EQ(Nombres(v.Chart()), (std::vector<QString>{"NU1 "}));
    EXPECT_EQ(static_cast<QLineSeries*>(v.Chart()->series()[0])->count(), 49);
}

// With markers, every series carries the marker the workbook's chart gives
// it, in the same order of shapes.
TEST(VentanaGraficoEvolucion, TheSeriesMarkersAreTheWorkbooksShapesInOrder) {
    AppEvolucion();
    UiGuion ui;
    const fs::path d = CarpetaEvolucion();
    VentanaGrafico v(Grafico(8));
    EXPECT_TRUE(v.FormasMarcadores().empty());
    v.Marcadores(true);
    const fs::path x = d / "marcas.xlsx";
    ASSERT_TRUE(v.ExportaExcel(x.string()));
    const std::string chart = Unzip(x, "xl/charts/chart1.xml");
    std::vector<std::string> libro;
    const std::regex simbolo(R"x(<c:marker><c:symbol val="(\w+)"/><c:size val="10"/>)x");
    for (auto i = std::sregex_iterator(chart.begin(), chart.end(), simbolo); i != std::sregex_iterator(); ++i)
        libro.push_back((*i)[1].str());
    std::vector<std::string> pantalla;
    for (FormaMarcador f : v.FormasMarcadores()) {
        static const std::map<FormaMarcador, std::string> nombres{
            {FormaMarcador::Rombo, "diamond"}, {FormaMarcador::Cuadrado, "square"},
            {FormaMarcador::Triangulo, "triangle"}, {FormaMarcador::Aspa, "x"},
            {FormaMarcador::Estrella, "star"},   {FormaMarcador::Circulo, "circle"},
            {FormaMarcador::Mas, "plus"}};
        pantalla.push_back(nombres.at(f));
    }
    ASSERT_EQ(libro.size(), 8u);
    EXPECT_EQ(pantalla, libro);
}

// The workbook's chart draws every series in the colour the window gives
// it, a band's two limits in their shared one.
TEST(VentanaGraficoEvolucion, TheWorkbooksChartSharesTheWindowsColours) {
    AppEvolucion();
    UiGuion ui;
    const fs::path d = CarpetaEvolucion();
    VentanaGrafico v(Grafico(12, false, true));
    v.Marcadores(true);
    const fs::path x = d / "colores.xlsx";
    ASSERT_TRUE(v.ExportaExcel(x.string()));
    const std::string chart = Unzip(x, "xl/charts/chart1.xml");
    std::vector<QString> libro;
    const std::regex linea(R"x(<c:ser>.*?<c:spPr><a:ln[^>]*><a:solidFill><a:srgbClr val="([0-9A-F]{6})"/>)x");
    for (auto i = std::sregex_iterator(chart.begin(), chart.end(), linea); i != std::sregex_iterator(); ++i)
        libro.push_back(QString::fromStdString((*i)[1].str()));
    std::vector<QString> pantalla;
    for (QAbstractSeries* s : v.Chart()->series())
        pantalla.push_back(static_cast<QLineSeries*>(s)->pen().color().name().mid(1).toUpper());
    ASSERT_EQ(pantalla.size(), 14u);
    EXPECT_EQ(libro, pantalla);
    EXPECT_EQ(pantalla[12], pantalla[13]);
}

namespace {

// A run of `horas` hourly instants labelled as the tables label them, one
// series for each of `ids` with values from `valor(serie, instante)`.
std::unique_ptr<OmbrexGraph> Horas(int horas, const std::vector<std::string>& ids,
                                   const std::function<float(int, int)>& valor) {
    auto g = std::make_unique<OmbrexGraph>();
    g->NumeroDeIntervalos = horas;
    g->NumeroDeSeries = 1 + static_cast<int>(ids.size());
    g->Dimensiona();
    for (std::size_t k = 0; k < ids.size(); ++k)
        g->AsignaTitulo(static_cast<int>(k) + 2, ids[k]);
    for (int i = 1; i <= horas; ++i) {
        const int d = i / 24, h = i % 24;
        const std::string reloj = (h < 10 ? "0" : "") + std::to_string(h) + ":00:00";
        g->AsignaDato(i, 1, d == 0 ? reloj : std::to_string(d) + (d == 1 ? " día, " : " días, ") + reloj);
        for (std::size_t k = 0; k < ids.size(); ++k)
            g->AsignaDato(i, static_cast<int>(k) + 2, valor(static_cast<int>(k), i));
    }
    g->TituloGrafico = "Presión (m)";
    g->NotaAlPie = "El tiempo entre dos intervalos consecutivos es de 1 Hora/s.";
    return g;
}

// `n` Ids of 10 characters, the longest a node or element has, as the
// tables give them (a blank after).
std::vector<std::string> IdsLargos(int n, const char* raiz = "HIDRANTE") {
    std::vector<std::string> r;
    for (int k = 1; k <= n; ++k) {
        std::string id = raiz + std::to_string(k);
        while (id.size() < 10)
            id.insert(std::string(raiz).size(), "0");
        r.push_back(id + " ");
    }
    return r;
}

// The value axis' labels as laid out: the texts left of the plot.
QStringList RotulosValores(VentanaGrafico& v, int* ocultos = nullptr) {
    QStringList l;
    for (const auto& [texto, y] : NumerosEje(v.Chart(), ocultos))
        l << texto;
    return l;
}

} // namespace

// Every gridline of the value axis carries its number whole, also where the
// legend and the upright time labels bring the plot down to its floor of a
// third of the page: fewer gridlines where the numbers would not fit.
TEST(VentanaGraficoEvolucion, EveryValueGridlineCarriesItsWholeNumber) {
    AppEvolucion();
    UiGuion ui;
    const struct {
        const char* que;
        int horas;
        std::vector<std::string> ids;
        std::function<float(int, int)> valor;
    } casos[] = {
        {"48 h, 26 velocidades", 48, IdsLargos(26, "P"),
         [](int k, int i) { return 0.1f * static_cast<float>((k * 7 + i) % 29); }},
        {"16 series de Id de 10", 24, IdsLargos(16),
         [](int k, int i) { return 20.0f + static_cast<float>(k) + 0.5f * static_cast<float>(i % 5); }},
        {"48 h, 12 nudos y dos bandas, 45,4 a 46,6", 48,
         [] {
             std::vector<std::string> v = IdsLargos(12, "NU");
             for (const char* b : {"Alarma Presión", "Alarma Presión", "Alarma Presión Hidrantes",
                                   "Alarma Presión Hidrantes"})
                 v.push_back(b);
             return v;
         }(),
         [](int k, int i) {
             if (k >= 12) return k % 2 ? 45.5f : 46.5f;
             return 45.46f + 0.09f * static_cast<float>((k + i) % 12);
         }},
        {"48 h, 30 series", 48, IdsLargos(30),
         [](int k, int i) { return 10.0f + 4.0f * static_cast<float>(k) + static_cast<float>(i % 3); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        VentanaGrafico v(Horas(c.horas, c.ids, c.valor));
        QValueAxis* eje = nullptr;
        for (QAbstractAxis* a : v.Chart()->axes(Qt::Vertical))
            eje = qobject_cast<QValueAxis*>(a);
        ASSERT_TRUE(eje);
        int ocultos = 0;
        const QStringList rotulos = RotulosValores(v, &ocultos);
        EXPECT_EQ(ocultos, 0);
        ASSERT_EQ(rotulos.size(), eje->tickCount()) << rotulos.join(" | ").toStdString();
        const double paso = (eje->max() - eje->min()) / (eje->tickCount() - 1);
        const QLocale es(QLocale::Spanish, QLocale::Spain);
        for (int k = 0; k < rotulos.size(); ++k) {
            bool numero = false;
            const double x = es.toDouble(rotulos[k], &numero);
            EXPECT_TRUE(numero) << "«" << rotulos[k].toStdString() << "»";
            EXPECT_NEAR(x, eje->min() + k * paso, paso * 1e-6) << rotulos[k].toStdString();
        }
        EXPECT_GE(rotulos.size(), 2);
        EXPECT_GE(v.Chart()->plotArea().height(), VentanaGrafico::TamanoPagina().height() / 3);
        // The axis' numbers keep the chart's 24 points.
        EXPECT_EQ(eje->labelsFont().pointSizeF(), 24);
    }
}

// With 16 series and more, the linear axis takes as many gridlines as their
// numbers have room for: each needs its text's height and a small gap between
// two gridlines, no more, so no finer step would fit. Pressures of 40 to 110
// and of 35 to 58, which went by 100 and by 20 with the data in half the plot.
TEST(VentanaGraficoEvolucion, TheLinearAxisGivesEachNumberTheRoomItNeedsNoMore) {
    AppEvolucion();
    UiGuion ui;
    const struct {
        const char* que;
        float bajo, alto;
    } casos[] = {{"16 presiones de 40 a 110", 40, 110}, {"16 presiones de 35 a 58", 35, 58}};
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        VentanaGrafico v(Horas(48, IdsLargos(16), [&](int k, int i) {
            return c.bajo + (c.alto - c.bajo) * static_cast<float>((k * 5 + i) % 16) / 15.0f;
        }));
        int ocultos = 0;
        const QStringList rotulos = RotulosValores(v, &ocultos);
        EXPECT_EQ(ocultos, 0);
        ASSERT_GE(rotulos.size(), 2);
        double altoNumero = 0;
        for (const QGraphicsItem* i : v.Chart()->scene()->items())
            if (const auto* t = dynamic_cast<const QGraphicsTextItem*>(i);
                t && t->isVisible() && t->toPlainText() == rotulos[0])
                altoNumero = t->boundingRect().height();
        const double alto = v.Chart()->plotArea().height();
        const double paso = (es.toDouble(rotulos.back()) - es.toDouble(rotulos.front())) / (rotulos.size() - 1);
        // Each number has its room, and a finer step would leave one without.
        EXPECT_GE(alto / (rotulos.size() - 1), altoNumero);
        const PasoFino f = PasoMasFino(paso, c.bajo, c.alto, alto);
        EXPECT_TRUE(f.marcas > 7 || f.separacion < altoNumero + 4)
            << rotulos.join(" ").toStdString() << "; by " << f.paso << ", " << f.marcas << " numbers "
            << f.separacion << " apart, each " << altoNumero << " high";
    }
}

// The logarithmic axis writes every decade's number whole at its gridline,
// the lowest included (0,001 0,01 for flows of 0,0035 to 0,0069); where the
// decades are too close for all, every other one from the lowest. No number
// is shortened, hidden or rounded to another.
TEST(VentanaGraficoEvolucion, EveryLogarithmicDecadeCarriesItsWholeNumber) {
    AppEvolucion();
    UiGuion ui;
    const struct {
        const char* que;
        int horas;
        std::vector<std::string> ids;
        double minimo, maximo;
        QStringList todos; // the numbers, or empty where the room decides them
    } casos[] = {
        {"8 caudales de 0,0035 a 0,0069", 48, IdsLargos(8, "TUBERIA"), 0.0035, 0.0069, {"0,001", "0,01"}},
        {"30 series en 6 décadas", 48, IdsLargos(30), 0.002, 150, {}},
        {"16 series en 8 décadas", 24, IdsLargos(16), 2e-5, 900, {}},
    };
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const int n = static_cast<int>(c.ids.size());
        VentanaGrafico v(Horas(c.horas, c.ids, [&](int k, int i) {
            // From the least to the greatest, evenly in logarithm.
            const double t = static_cast<double>((k * 7 + i) % (n + 1)) / n;
            return static_cast<float>(c.minimo * std::pow(c.maximo / c.minimo, t));
        }));
        ASSERT_TRUE(v.Logaritmica());
        const QRectF trazado = v.Chart()->plotArea();
        QStringList vistos;
        for (const auto& [texto, y] : NumerosEje(v.Chart())) {
            vistos << texto;
            // On its decade's gridline.
            bool numero = false;
            const double x = es.toDouble(texto, &numero);
            ASSERT_TRUE(numero && x > 0) << "«" << texto.toStdString() << "»";
            EXPECT_NEAR(y, v.Chart()->mapToPosition(QPointF(0, x), v.Chart()->series().front()).y(), 2)
                << texto.toStdString();
        }
        const QString menor = es.toString(std::pow(10.0, std::floor(std::log10(c.minimo))), 'f',
                                          std::max(0, -static_cast<int>(std::floor(std::log10(c.minimo)))));
        ASSERT_FALSE(vistos.isEmpty());
        EXPECT_EQ(vistos.front(), menor) << vistos.join(" ").toStdString();
        if (!c.todos.isEmpty()) {
            EXPECT_EQ(vistos, c.todos);
        } else {
            // Every decade, or every other one (every third...) where the
            // decades stand closer than a number's height and a little.
            ASSERT_GE(vistos.size(), 2);
            const int paso = static_cast<int>(std::lround(std::log10(es.toDouble(vistos[1]) / es.toDouble(vistos[0]))));
            for (int k = 1; k < vistos.size(); ++k)
                EXPECT_NEAR(es.toDouble(vistos[k]) / es.toDouble(vistos[k - 1]), std::pow(10.0, paso),
                            1e-6 * std::pow(10.0, paso))
                    << vistos.join(" ").toStdString();
            const double decadas = std::ceil(std::log10(c.maximo)) - std::floor(std::log10(c.minimo));
            const double porDecada = trazado.height() / decadas;
            const double altoNumero = QFontMetricsF(QFont("Times New Roman", 24)).height();
            EXPECT_GE(paso * porDecada, altoNumero) << vistos.join(" ").toStdString();
            if (paso > 1) {
                EXPECT_LT((paso - 1) * porDecada, altoNumero + 4) << vistos.join(" ").toStdString();
            }
        }
    }
}

// Many series of 10-character Ids over a day and over two: every one named
// whole in the legend at the bottom, its text set smaller (no less than 12
// points) where 24 cannot hold them all; where even 12 cannot, the last entry
// says how many series go unnamed. The plot keeps a third of the page.
TEST(VentanaGraficoEvolucion, EverySeriesIsNamedInTheLegendOrCounted) {
    AppEvolucion();
    UiGuion ui;
    for (int horas : {24, 48})
        for (int n : {30, 40, 100}) {
            SCOPED_TRACE(std::to_string(n) + " series, " + std::to_string(horas) + " h");
            VentanaGrafico v(Horas(horas, IdsLargos(n), [](int k, int i) {
                return static_cast<float>(k + i % 4);
            }));
            const QStringList vistas = v.EntradasLeyenda();
            ASSERT_FALSE(vistas.isEmpty());
            int nombradas = static_cast<int>(vistas.size());
            if (vistas.back().startsWith("y ")) {
                --nombradas;
                EXPECT_EQ(vistas.back(), QString("y %1 series más sin nombrar").arg(n - nombradas));
            }
            if (n <= 40) {
                EXPECT_EQ(nombradas, n);
            }
            EXPECT_GE(nombradas, 30);
            for (int k = 0; k < nombradas; ++k)
                EXPECT_EQ(vistas[k], QString::fromStdString(IdsLargos(n)[static_cast<std::size_t>(k)]));
            // Each drawn whole below the plot, on the page, at 12 points or more.
            int enteras = 0;
            double puntos = 0;
            for (const QGraphicsItem* i : v.Chart()->scene()->items())
                if (const auto* t = dynamic_cast<const QGraphicsTextItem*>(i);
                    t && t->isVisible() && vistas.contains(t->toPlainText())) {
                    EXPECT_TRUE(v.Chart()->geometry().contains(t->sceneBoundingRect()))
                        << t->toPlainText().toStdString();
                    EXPECT_GE(t->sceneBoundingRect().top(), v.Chart()->plotArea().bottom());
                    EXPECT_GE(t->font().pointSizeF(), 12);
                    EXPECT_LE(t->font().pointSizeF(), 24);
                    puntos = t->font().pointSizeF();
                    ++enteras;
                }
            EXPECT_EQ(enteras, vistas.size());
            if (n == 30) {
                EXPECT_GT(puntos, 12) << "30 series need not the smallest size";
            }
            EXPECT_GE(v.Chart()->plotArea().height(), VentanaGrafico::TamanoPagina().height() / 3);
        }
}

// A long title from "&Título..." goes on a second line, whole, above the
// plot; the plot keeps its third, the value axis its numbers, the legend its
// entries; the copy draws the same page.
TEST(VentanaGraficoEvolucion, ALongTitleWrapsOntoASecondLine) {
    AppEvolucion();
    UiGuion ui;
    const std::string titulo =
        "Presiones en los hidrantes del sector norte durante la campaña de riego de julio";
    ASSERT_EQ(QString::fromStdString(titulo).size(), 80);
    VentanaGrafico v(Horas(48, IdsLargos(30), [](int k, int i) { return static_cast<float>(k + i % 4); }));
    v.PideTitulo = [&] { return std::optional<std::string>(titulo); };
    v.titulo->trigger();
    ASSERT_EQ(v.Grafico().TituloGrafico, titulo);
    const QGraphicsTextItem* t = nullptr;
    for (const QGraphicsItem* i : v.Chart()->scene()->items())
        if (const auto* x = dynamic_cast<const QGraphicsTextItem*>(i); x && x->isVisible() && x->font().pointSizeF() == 34)
            t = x;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->toPlainText(), QString::fromStdString(titulo));
    const QFontMetricsF m(t->font());
    EXPECT_GT(t->boundingRect().height(), 1.5 * m.height()) << "one line";
    EXPECT_LT(t->boundingRect().height(), 2.5 * m.height());
    EXPECT_TRUE(v.Chart()->geometry().contains(t->sceneBoundingRect()));
    EXPECT_LE(t->sceneBoundingRect().bottom(), v.Chart()->plotArea().top());
    EXPECT_GE(v.Chart()->plotArea().height(), VentanaGrafico::TamanoPagina().height() / 3);
    // The legend as without the title, or, where the second line leaves too
    // few rows for them even at 12 points, the first ones and the count of the rest.
    const QStringList vistas = v.EntradasLeyenda();
    ASSERT_FALSE(vistas.isEmpty());
    const qsizetype nombradas = vistas.back().startsWith("y ") ? vistas.size() - 1 : vistas.size();
    EXPECT_GE(nombradas, 25);
    if (nombradas < 30) {
        EXPECT_EQ(vistas.back(), QString("y %1 series más sin nombrar").arg(30 - nombradas));
    }
    QValueAxis* eje = nullptr;
    for (QAbstractAxis* a : v.Chart()->axes(Qt::Vertical))
        eje = qobject_cast<QValueAxis*>(a);
    ASSERT_TRUE(eje);
    EXPECT_EQ(RotulosValores(v).size(), eje->tickCount());
    for (const QString& r : RotulosValores(v))
        EXPECT_FALSE(r.contains(QChar(0x2026)));
}
