// The time-evolution tables and their graph as the user meets them after a
// run: where the windows come up, what they belong to (so that the window
// system keeps them above the main window, also after a message), the focus
// given back to the main window, the picture of the chart, and the fonts and
// markers of the graph's workbook.
#include "EligeEnDialogo.h"
#include "CriticosForm.h"
#include "DisenoGrafico.h"
#include "EvolucionForm.h"
#include "EvolucionPrograma.h"
#include "EjeValoresPrueba.h"
#include "ProgramaPrueba.h"
#include "SorteosForm.h"
#include "VentanaEvolucion.h"
#include "VentanaMapa.h"

#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <QWindow>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// Placed as the program places its secondary windows: centred across the
// screen, a little above its middle, the whole frame in the free area.
void ColocadaEnPantalla(const QWidget* w, const char* que) {
    SCOPED_TRACE(que);
    const QScreen* s = w->screen();
    ASSERT_NE(s, nullptr);
    const QRect marco = w->frameGeometry();
    EXPECT_TRUE(s->availableGeometry().contains(marco))
        << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
    const QRect p = s->geometry();
    EXPECT_NEAR(marco.x(), p.x() + (p.width() - marco.width()) / 2, 1);
    if (marco.height() <= s->availableGeometry().height() * 0.85) {
        EXPECT_NEAR(marco.y(), p.y() + static_cast<int>(p.height() * 0.85 / 2) - marco.height() / 2, 1);
    }
}

// The window the window system keeps it above.
const QWindow* Dueno(const QWidget* w) {
    return w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
}

// What the window system is told of a window: it belongs to the main window
// (X11 passes the owner on only for a dialog's kind of window, so a plain
// window is let fall behind it), a frame with the maximise and close boxes
// but no minimise box, and a size the user can change.
void DelPrincipalSinMinimizar(const QWidget* w, const QWidget* principal, const char* que) {
    SCOPED_TRACE(que);
    EXPECT_EQ(w->windowType(), Qt::Dialog);
    EXPECT_EQ(Dueno(w), principal->windowHandle());
    const Qt::WindowFlags f = w->windowFlags();
    EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_LT(w->minimumWidth(), w->maximumWidth());
    EXPECT_LT(w->minimumHeight(), w->maximumHeight());
}

// Twips of a design in pixels of the screen.
int Px(int twips) {
    return static_cast<int>(std::lround(twips * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 1440.0));
}

// A right click on the map at (x, y) and, in its menu, "Gráfico de
// evolución" and then `item`, chosen with the keys as the user would.
bool GraficoDesdeElMapa(VentanaPrincipal& v, float x, float y, const char* item) {
    mapa::VentanaMapa* m = v.Mapa();
    const mapa::Escala& s = m->vista.EscalaMapa();
    const QRectF a = m->AreaMapa();
    const QPointF q(a.left() + (x - s.Izquierda) / s.Ancho * a.width(),
                    a.top() + (y - s.Arriba) / s.Alto * a.height());
    // The menu runs its own event loop from the press: the timer, polling
    // that loop, lives as long as this call.
    bool elegido = false;
    QTimer t;
    t.setInterval(5);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->objectName() != "MenuInformacion") return;
        t.stop();
        auto* sub = menu->findChild<QMenu*>("graevo");
        QAction* accion = sub ? sub->findChild<QAction*>(item) : nullptr;
        if (!accion || !sub->menuAction()->isVisible() || !accion->isVisible()) {
            menu->close();
            return;
        }
        menu->setActiveAction(sub->menuAction());
        QTest::keyClick(menu, Qt::Key_Right);
        sub->setActiveAction(accion);
        QTest::keyClick(sub, Qt::Key_Return);
        elegido = true;
    });
    t.start();
    QWidget* l = m->Lienzo();
    QMouseEvent abajo(QEvent::MouseButtonPress, q, l->mapToGlobal(q), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(l, &abajo);
    QMouseEvent arriba(QEvent::MouseButtonRelease, q, l->mapToGlobal(q), Qt::RightButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(l, &arriba);
    QCoreApplication::processEvents();
    return elegido;
}

std::string Contenido(const std::string& libro, const char* parte) {
    std::string orden = "unzip -p '" + libro + "' " + parte;
    std::string r;
    if (FILE* f = popen(orden.c_str(), "r")) {
        char b[4096];
        for (size_t n; (n = fread(b, 1, sizeof b, f)) > 0;)
            r.append(b, n);
        pclose(f);
    }
    return r;
}

// The font properties a chart element of the workbook carries, from its
// tag to the end of its text properties.
std::string Fuente(const std::string& xml, const std::string& elemento) {
    const auto i = xml.find("<" + elemento + ">");
    if (i == std::string::npos) return {};
    const auto f = xml.find("</" + elemento + ">", i);
    const std::string trozo = xml.substr(i, f - i);
    std::smatch m;
    std::string r;
    for (const char* patron : {R"x(sz="(\d+)")x", R"x( b="(\d)")x", R"x(typeface="([^"]+)")x"})
        if (std::regex_search(trozo, m, std::regex(patron))) r += std::string(" ") + m[1].str();
    return r;
}

// The labels of a chart's time axis as drawn, by their place from the left:
// the texts that stand upright (the value axis' numbers, the titles and the
// legend lie flat), without the invisible marks that keep repeated ones apart.
std::map<double, QString> EtiquetasEje(const QGraphicsScene* escena) {
    std::map<double, QString> r;
    for (const QGraphicsItem* i : escena->items())
        if (const auto* t = dynamic_cast<const QGraphicsTextItem*>(i);
            t && t->isVisible() && t->rotation() != 0 && !t->toPlainText().isEmpty())
            r[t->sceneBoundingRect().center().x()] = t->toPlainText().remove(QChar(0x200B)).replace('\n', ' ');
    return r;
}

// The places of those labels on the page, left to right.
std::vector<QRectF> CajasEje(const QGraphicsScene* escena) {
    std::map<double, QRectF> r;
    for (const QGraphicsItem* i : escena->items())
        if (const auto* t = dynamic_cast<const QGraphicsTextItem*>(i);
            t && t->isVisible() && t->rotation() != 0 && !t->toPlainText().isEmpty())
            r[t->sceneBoundingRect().center().x()] = t->sceneBoundingRect();
    std::vector<QRectF> v;
    for (const auto& [x, caja] : r)
        v.push_back(caja);
    return v;
}

// The texts lying across below the plot, on the page: the axis' title and
// the legend's entries, as drawn.
std::vector<QString> TextosBajoElGrafico(const QChart* chart) {
    std::map<std::pair<int, double>, QString> r; // by row, then from the left
    for (const QGraphicsItem* i : chart->scene()->items())
        if (const auto* t = dynamic_cast<const QGraphicsTextItem*>(i);
            t && t->isVisible() && t->rotation() == 0 && !t->toPlainText().isEmpty() &&
            t->sceneBoundingRect().top() > chart->plotArea().bottom() &&
            chart->geometry().contains(t->sceneBoundingRect()))
            r[{static_cast<int>(t->sceneBoundingRect().top() / 4), t->sceneBoundingRect().left()}] = t->toPlainText();
    std::vector<QString> v;
    for (const auto& [donde, texto] : r)
        v.push_back(texto);
    return v;
}

// How far from the left a widget's picture reaches: one past its rightmost
// pixel that is not white.
int AnchoDibujado(QWidget* w) {
    const QImage im = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int derecha = -1;
    for (int y = 0; y < im.height(); ++y)
        for (int x = im.width() - 1; x > derecha; --x)
            if (im.pixel(x, y) != qRgb(255, 255, 255)) {
                derecha = x;
                break;
            }
    return derecha + 1;
}

// The graph, the tables and the run's colours closed, then the network, so
// that the next test starts from a closed program.
void CierraTodo(VentanaPrincipal& v, evolucion::VentanaGrafico* g) {
    g->close();
    evolucion::CierraTablas();
    v.Accion("tb:QuitLeyCo")->trigger();
    estado().RedModificada = false;
    v.Accion("cierrared")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The marker of every series of a workbook's chart, symbol and size.
std::vector<std::string> Marcadores(const std::string& xml) {
    std::vector<std::string> r;
    const std::regex marcador(R"x(<c:marker><c:symbol val="(\w+)"/>(?:<c:size val="(\d+)"/>)?)x");
    for (auto i = xml.find("<c:ser>"); i != std::string::npos; i = xml.find("<c:ser>", i + 1)) {
        const std::string serie = xml.substr(i, xml.find("</c:ser>", i) - i);
        std::smatch m;
        r.push_back(std::regex_search(serie, m, marcador) ? m[1].str() + " " + m[2].str() : "");
    }
    return r;
}

TEST(VentanasGraficos, TablesAndGraphComeUpPlacedAboveTheMainWindowWhichKeepsTheFocus) {
    ProgramaPrueba prog("w_graficos_ventanas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    CincoIntervalos(f);
    ASSERT_TRUE(v.findChild<CriticosForm*>());

    v.Accion("ResEvolucion")->trigger();
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    ASSERT_TRUE(t && t->isVisible());
    ColocadaEnPantalla(t, "tablas");
    EXPECT_EQ(Dueno(t), v.windowHandle());

    // "&Ver Gráfico" with no column chosen: the message, and the window stays
    // the main window's, in front of it.
    const auto dichos = prog.ui.dichos.size();
    t->Command1->click();
    ASSERT_EQ(prog.ui.dichos.size(), dichos + 1);
    EXPECT_NE(prog.ui.Ultimo().find("No existen datos seleccionados"), std::string::npos);
    EXPECT_EQ(t->Grafico(), nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(Dueno(t), v.windowHandle());

    // A column chosen: the graph comes up placed, the main window's, and the
    // main window has the focus back without coming over it.
    emit t->Rejilla->clicked(t->Rejilla->model()->index(0, 1));
    t->Command1->click();
    evolucion::VentanaGrafico* g = t->Grafico();
    ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
    QCoreApplication::processEvents();
    EXPECT_TRUE(g->isVisible());
    ColocadaEnPantalla(g, "grafico");
    EXPECT_EQ(Dueno(g), v.windowHandle());
    EXPECT_FALSE(g->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QApplication::activeWindow(), &v);

    // "Fichero de Excel": the chart of the workbook in the window's fonts.
    const auto libro = prog.carpeta / "grafico.xlsx";
    bool visto = false;
    Cuando("QFileDialog", [&](QWidget* w) {
        visto = true;
        EligeEnDialogo(static_cast<QFileDialog*>(w), QString::fromStdString(libro.string()));
        static_cast<QDialog*>(w)->accept();
    });
    g->fichExc->trigger();
    ASSERT_TRUE(visto);
    ASSERT_TRUE(std::filesystem::exists(libro)) << prog.ui.Ultimo();
    const std::string xml = Contenido(libro.string(), "xl/charts/chart1.xml");
    ASSERT_FALSE(xml.empty());
    // Title 34 points, the category axis' title 20, neither bold, in Times New Roman.
    EXPECT_EQ(Fuente(xml, "c:title"), " 3400 0 Times New Roman");
    const auto ejeX = xml.find("<c:catAx>");
    ASSERT_NE(ejeX, std::string::npos);
    EXPECT_EQ(Fuente(xml.substr(ejeX), "c:title"), " 2000 0 Times New Roman");

    g->close();
    evolucion::CierraTablas();
    v.Accion("tb:QuitLeyCo")->trigger();
    EXPECT_FALSE(estado().EvolucionEnCurso);
    estado().RedModificada = false;
    v.Accion("cierrared")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The tables of "Resultados en evolución" for `variable` under "Variable
// fija", its first `columnas` items chosen, and "&Ver Gráfico".
evolucion::VentanaGrafico* GraficoDe(VentanaPrincipal& v, const char* variable, int columnas) {
    v.Accion("ResEvolucion")->trigger();
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    if (!t || !t->isVisible()) return nullptr;
    t->Option2->click();
    const int i = t->Combo1->findText(QString::fromUtf8(variable));
    if (i < 0) return nullptr;
    t->Combo1->setCurrentIndex(i);
    emit t->Combo1->activated(i);
    const QAbstractItemModel* m = t->Rejilla->model();
    if (m->columnCount() <= columnas) return nullptr;
    for (int c = 1; c <= columnas; ++c)
        emit t->Rejilla->clicked(m->index(0, c));
    t->Command1->click();
    QCoreApplication::processEvents();
    return t->Grafico();
}

// A run of five intervals through the stand-in solver, then the graph of the
// first `columnas` items of `variable`.
evolucion::VentanaGrafico* TrasCincoIntervalos(VentanaPrincipal& v, const char* variable, int columnas) {
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    EXPECT_TRUE(f && f->isVisible());
    if (!f) return nullptr;
    CincoIntervalos(f);
    return GraficoDe(v, variable, columnas);
}

// The alarms of the kinds `tipos` switched on in the window that the run
// dialog's "Configurar" shows, and accepted there; the run goes on past them.
void ActivaAlarmas(EvoluForm* f, std::vector<int> tipos, const char* minimo, const char* maximo) {
    bool aceptada = false;
    QTimer::singleShot(0, [&] {
        auto* a = qobject_cast<AlarmasForm*>(QApplication::activeModalWidget());
        if (!a) return;
        for (int k : tipos) {
            a->Al[k]->setChecked(true);
            a->Mini[k]->setText(minimo);
            a->Maxi[k]->setText(maximo);
        }
        a->Aceptar->click();
        aceptada = !a->isVisible();
    });
    f->Command2->click();
    ASSERT_TRUE(aceptada);
    evolu().Avis = false;
    evolu().Igno = true;
}

// Every way to the time-evolution windows gives a window of the main
// window's, above it with a maximise box and no minimise box: the tables
// from "Resultados en evolución" at their design size, the graph from
// "&Ver Gráfico" and from the map's menu, a second time while one is open.
// The graph comes up in front, the main window keeping the focus, and Escape
// leaves it open, as its menus offer no such key.
TEST(VentanasGraficos, TablesAndEveryGraphBelongToTheMainWindowWithoutAMinimiseBox) {
    ProgramaPrueba prog("w_graficos_dueno");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    CincoIntervalos(f);

    v.Accion("ResEvolucion")->trigger();
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    ASSERT_TRUE(t && t->isVisible());
    DelPrincipalSinMinimizar(t, &v, "Resultados en evolución");
    // Opened at the design's 8355 x 6090 twips (Qt opens a window at most two
    // thirds of the screen wide and high: the offscreen screen is small); no
    // smaller than 5775 x 3500, nor than its controls need.
    const auto medidas = [](QSize s) { return std::pair(s.width(), s.height()); };
    EXPECT_EQ(medidas(t->size()), medidas(QSize(Px(8355), Px(6090)).boundedTo(t->screen()->size() * 2 / 3)));
    EXPECT_EQ(medidas(t->minimumSize()),
              medidas(QSize(Px(5775), Px(3500)).expandedTo(t->layout()->totalMinimumSize())));

    // The first junction's pressure, from the map; each time a graph of its own.
    const RegNodoUnion& n = red().NodosUnion[1];
    const std::string rapido = "Nodos de Unión : " + texto::Recorta(n.Id.str());
    const struct {
        const char* camino;
        std::function<void()> abre;
        std::string titulo;
    } caminos[] = {
        {"&Ver Gráfico",
         [&] {
             emit t->Rejilla->clicked(t->Rejilla->model()->index(0, 1));
             t->Command1->click();
         },
         ""},
        {"Gráfico de evolución → Presión", [&] { EXPECT_TRUE(GraficoDesdeElMapa(v, n.X, n.Y, "graevo_presion")); },
         rapido},
        {"otra vez, con el gráfico abierto",
         [&] {
             t->Grafico()->Titulo("");
             EXPECT_TRUE(GraficoDesdeElMapa(v, n.X, n.Y, "graevo_presion"));
         },
         rapido},
    };
    for (const auto& c : caminos) {
        SCOPED_TRACE(c.camino);
        c.abre();
        QCoreApplication::processEvents();
        evolucion::VentanaGrafico* g = t->Grafico();
        ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
        if (!c.titulo.empty()) {
            EXPECT_EQ(g->Grafico().TituloGrafico, c.titulo);
        }
        EXPECT_TRUE(g->isVisible());
        DelPrincipalSinMinimizar(g, &v, "grafico");
        EXPECT_EQ(QApplication::activeWindow(), &v);
        QTest::keyClick(g, Qt::Key_Escape);
        EXPECT_TRUE(g->isVisible());
    }

    CierraTodo(v, t->Grafico());
}

// A day of hourly instants graphed from "&Ver Gráfico": the chart is laid
// out on the printed page and shown as a picture of a fixed width, every
// label of its time axis whole at the size the window opens with and the
// picture the same once the window grows; the graph comes up without being
// activated, the main window keeping the focus.
TEST(VentanasGraficos, ADayOfInstantsIsShownAsThePagePictureWithEveryLabelWholeAndWithoutTheFocus) {
    ProgramaPrueba prog("w_graficos_pagina");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    // A network that allows a day's run of 24 hourly intervals.
    red().MaxIntervalos = std::max(red().MaxIntervalos, 24);
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    // The ponds kept at their level: a day's pumping would overflow them.
    PasoFalso quieto;
    quieto.subida = quieto.bajada = 0;
    Intervalos(f, 24, quieto);
    v.Accion("ResEvolucion")->trigger();
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    ASSERT_TRUE(t && t->isVisible());

    emit t->Rejilla->clicked(t->Rejilla->model()->index(0, 1));
    t->Command1->click();
    evolucion::VentanaGrafico* g = t->Grafico();
    ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
    QCoreApplication::processEvents();
    ASSERT_TRUE(g->isVisible());
    EXPECT_TRUE(g->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(QApplication::activeWindow(), &v);

    // The instants labelled on the time axis, left to right: each one whole,
    // from the first instant on at an even step of at most two hours.
    ASSERT_EQ(g->Grafico().NumeroDeIntervalos, 24);
    std::vector<int> rotulados;
    for (const auto& [x, texto] : EtiquetasEje(g->Chart()->scene())) {
        int instante = 0;
        for (int i = 1; i <= 24 && !instante; ++i)
            if (texto == QString::fromStdString(evolucion::TextoDato(g->Grafico().ObtieneDato(i, 1))))
                instante = i;
        EXPECT_NE(instante, 0) << "etiqueta cortada: " << texto.toStdString();
        rotulados.push_back(instante);
    }
    ASSERT_GE(rotulados.size(), 2u);
    const int paso = rotulados[1] - rotulados[0];
    EXPECT_EQ(rotulados.front(), 1);
    EXPECT_TRUE(paso == 1 || paso == 2) << paso;
    for (std::size_t k = 0; k < rotulados.size(); ++k)
        EXPECT_EQ(rotulados[k], 1 + static_cast<int>(k) * paso);
    EXPECT_GT(rotulados.back() + paso, 24);

    QWidget* caja = g->centralWidget();
    const int ancho = AnchoDibujado(caja);
    EXPECT_GT(ancho, caja->width() / 2);
    g->resize(g->width() + 600, g->height() + 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(AnchoDibujado(caja), ancho);

    CierraTodo(v, g);
}

// Two columns graphed and saved as a workbook after each line type of the
// menu: with markers every series has a visible marker of its own shape and
// size 10, without them none.
TEST(VentanasGraficos, TheWorkbookChartCarriesAVisibleMarkerOfSizeTenPerSeries) {
    ProgramaPrueba prog("w_graficos_marcadores");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    CincoIntervalos(f);
    v.Accion("ResEvolucion")->trigger();
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    ASSERT_TRUE(t && t->isVisible());
    emit t->Rejilla->clicked(t->Rejilla->model()->index(0, 1));
    emit t->Rejilla->clicked(t->Rejilla->model()->index(0, 2));
    t->Command1->click();
    evolucion::VentanaGrafico* g = t->Grafico();
    ASSERT_NE(g, nullptr) << prog.ui.Ultimo();

    const struct {
        QAction* tipo;
        const char* libro;
        std::vector<std::string> marcadores;
    } casos[] = {
        {g->conMarcadores, "con.xlsx", {"diamond 10", "square 10"}},
        {g->sinMarcadores, "sin.xlsx", {"none ", "none "}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.libro);
        c.tipo->trigger();
        const auto libro = prog.carpeta / c.libro;
        Cuando("QFileDialog", [&](QWidget* w) {
            EligeEnDialogo(static_cast<QFileDialog*>(w), QString::fromStdString(libro.string()));
            static_cast<QDialog*>(w)->accept();
        });
        g->fichExc->trigger();
        ASSERT_TRUE(std::filesystem::exists(libro)) << prog.ui.Ultimo();
        EXPECT_EQ(Marcadores(Contenido(libro.string(), "xl/charts/chart1.xml")), c.marcadores);
    }

    CierraTodo(v, g);
}

// "Velocidad" as the variable, one pipe graphed: the bands are those of the
// kinds whose stored Ids hold the pipe's title. The example's pipe "P1" is
// within its valve's Id "VRP1", so the valves' band comes too.
TEST(VentanasGraficos, AVelocityGraphOfAPipeCarriesTheBandsOfTheIdsThatHoldItsTitle) {
    ProgramaPrueba prog("w_graficos_bandas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    // Alarms on pipe and valve velocities, set in the alarm window that
    // "Configurar" shows and accepted there.
    bool aceptada = false;
    QTimer::singleShot(0, [&] {
        auto* a = qobject_cast<AlarmasForm*>(QApplication::activeModalWidget());
        if (!a) return;
        for (int k : {0, 3}) {
            a->Al[k]->setChecked(true);
            a->Mini[k]->setText("0,3");
            a->Maxi[k]->setText("2,5");
        }
        a->Aceptar->click();
        aceptada = !a->isVisible();
    });
    f->Command2->click();
    ASSERT_TRUE(aceptada);
    // The run goes on past its alarms without asking.
    evolu().Avis = false;
    evolu().Igno = true;
    CincoIntervalos(f);

    v.Accion("ResEvolucion")->trigger();
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    ASSERT_TRUE(t && t->isVisible());
    t->Option2->click();
    const int velocidad = t->Combo1->findText("Velocidad");
    ASSERT_GE(velocidad, 0);
    t->Combo1->setCurrentIndex(velocidad);
    emit t->Combo1->activated(velocidad);
    // The column of pipe "P1", chosen by a click on its heading row.
    const QAbstractItemModel* m = t->Rejilla->model();
    int columna = -1;
    for (int c = 0; c < m->columnCount() && columna < 0; ++c)
        if (m->index(0, c).data().toString().trimmed() == "P1") columna = c;
    ASSERT_GE(columna, 0);
    emit t->Rejilla->clicked(m->index(0, columna));
    t->Command1->click();
    evolucion::VentanaGrafico* g = t->Grafico();
    ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
    std::vector<QString> nombres;
    for (QAbstractSeries* s : g->Chart()->series())
        if (!s->property("continuacion").toBool()) nombres.push_back(s->name());
    const auto hay = [&](const char* n) {
        return std::count(nombres.begin(), nombres.end(), QString::fromUtf8(n));
    };
    EXPECT_EQ(hay("P1 "), 1);
    EXPECT_EQ(hay("Alarma Velocidad"), 2);
    EXPECT_EQ(hay("Alarma Velocidad Válvulas"), 2);
    EXPECT_EQ(hay("Alarma Velocidad Bombas"), 0);

    CierraTodo(v, g);
}

} // namespace

namespace {

// Runs past a day graphed from "&Ver Gráfico": the time axis carries labels
// spread over the whole run at an even step, each drawn whole with the text
// of the tables (a day's label on two lines), none over another, and the
// plot keeps a third of the page.
TEST(VentanasGraficos, RunsPastADayLabelTheWholeTimeAxisWithTheTablesTexts) {
    const struct {
        int intervalos;
        const char* horas; // the interval's length
        int ultimo;        // the instant that must carry the last label (0: any)
    } casos[] = {{48, "1", 0}, {30, "1", 0}, {12, "2", 12}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.intervalos) + " x " + c.horas + " h");
        ProgramaPrueba prog("w_graficos_dias_" + std::to_string(c.intervalos));
        ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
        VentanaPrincipal& v = prog.Ventana();
        red().MaxIntervalos = std::max(red().MaxIntervalos, c.intervalos);
        v.Accion("tb:reloj")->trigger();
        auto* f = v.findChild<EvoluForm*>();
        ASSERT_TRUE(f && f->isVisible());
        evolu().Text1[1] = c.horas;
        PasoFalso quieto;
        quieto.subida = quieto.bajada = 0;
        Intervalos(f, c.intervalos, quieto);
        evolucion::VentanaGrafico* g = GraficoDe(v, "Presión", 1);
        ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
        const evolucion::OmbrexGraph& d = g->Grafico();
        ASSERT_EQ(d.NumeroDeIntervalos, c.intervalos);

        std::vector<int> rotulados;
        bool dia = false;
        for (const auto& [x, texto] : EtiquetasEje(g->Chart()->scene())) {
            int instante = 0;
            for (int i = 1; i <= c.intervalos && !instante; ++i)
                if (texto == QString::fromStdString(evolucion::TextoDato(d.ObtieneDato(i, 1)))) instante = i;
            EXPECT_NE(instante, 0) << "etiqueta cortada: " << texto.toStdString();
            dia = dia || texto.contains(QString::fromUtf8("día"));
            rotulados.push_back(instante);
        }
        ASSERT_GE(rotulados.size(), 4u) << rotulados.size() << " labels";
        const int paso = rotulados[1] - rotulados[0];
        EXPECT_EQ(rotulados.front(), 1);
        for (std::size_t k = 0; k < rotulados.size(); ++k)
            EXPECT_EQ(rotulados[k], 1 + static_cast<int>(k) * paso);
        EXPECT_GT(rotulados.back() + paso, c.intervalos);
        EXPECT_TRUE(dia);
        if (c.ultimo) {
            EXPECT_EQ(rotulados.back(), c.ultimo);
        }
        const std::vector<QRectF> cajas = CajasEje(g->Chart()->scene());
        for (std::size_t k = 0; k < cajas.size(); ++k) {
            EXPECT_TRUE(g->Chart()->geometry().contains(cajas[k]));
            if (k > 0) {
                EXPECT_LE(cajas[k - 1].right(), cajas[k].left() + 0.5);
            }
        }
        EXPECT_GE(g->Chart()->plotArea().height(), evolucion::VentanaGrafico::TamanoPagina().height() / 3);
        CierraTodo(v, g);
    }
}

// Many series graphed from "&Ver Gráfico": the legend gives every series'
// title whole, in as many rows as it needs, each series in a colour of its
// own (a band's two limits share theirs; the palette's colours hold for 20),
// and the plot keeps a third of the page. Every column of the example's
// pressures still fits.
TEST(VentanasGraficos, ALegendOfManySeriesKeepsEveryTitleWholeAndEachSeriesItsOwnColour) {
    const struct {
        int columnas;
        bool banda; // the pressure alarm's band pair
    } casos[] = {{13, false}, {30, false}, {14, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.columnas) + (c.banda ? " + band" : ""));
        ProgramaPrueba prog("w_graficos_leyenda_" + std::to_string(c.columnas));
        ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
        VentanaPrincipal& v = prog.Ventana();
        v.Accion("tb:reloj")->trigger();
        auto* f = v.findChild<EvoluForm*>();
        ASSERT_TRUE(f && f->isVisible());
        if (c.banda) ActivaAlarmas(f, {4}, "1", "200");
        CincoIntervalos(f);
        evolucion::VentanaGrafico* g = GraficoDe(v, "Presión", c.columnas);
        ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
        const evolucion::OmbrexGraph& d = g->Grafico();
        ASSERT_EQ(d.NumeroDeSeries, 1 + c.columnas + (c.banda ? 2 : 0));

        std::vector<QString> titulos;
        for (int s = 2; s <= d.NumeroDeSeries; ++s) {
            const QString t = QString::fromStdString(d.ObtieneTitulo(s)).trimmed();
            if (std::find(titulos.begin(), titulos.end(), t) == titulos.end()) titulos.push_back(t);
        }
        std::vector<QString> vistos;
        for (const QString& t : TextosBajoElGrafico(g->Chart())) {
            EXPECT_FALSE(t.contains("...") || t.contains(QChar(0x2026))) << t.toStdString();
            if (std::find(titulos.begin(), titulos.end(), t.trimmed()) != titulos.end()) vistos.push_back(t.trimmed());
        }
        EXPECT_EQ(vistos, titulos) << vistos.size() << " of " << titulos.size() << " titles shown";
        EXPECT_GE(g->Chart()->plotArea().height(), evolucion::VentanaGrafico::TamanoPagina().height() / 3);

        if (static_cast<int>(titulos.size()) <= evolucion::ColoresDistintos()) {
            // Any two series of different titles are told apart by their colour.
            std::vector<std::pair<QString, QColor>> colores;
            for (QAbstractSeries* s : g->Chart()->series())
                colores.emplace_back(s->name(), static_cast<QLineSeries*>(s)->pen().color());
            double menor = 1e9;
            for (const auto& [n1, c1] : colores)
                for (const auto& [n2, c2] : colores)
                    if (n1 != n2)
                        menor = std::min(menor, evolucion::Diferencia2000(evolucion::Rgb{c1.red(), c1.green(), c1.blue()},
                                                                          evolucion::Rgb{c2.red(), c2.green(), c2.blue()}));
            EXPECT_GE(menor, 20) << "closest colours (CIEDE2000)";
        }
        CierraTodo(v, g);
    }
}

// Graphs from "&Ver Gráfico" after runs of a day and of two: every gridline
// of the value axis carries its number whole (none shortened to "...", none
// hidden), every series is named in the legend, and the plot keeps a third
// of the page.
TEST(VentanasGraficos, EveryGridlineCarriesItsNumberAndEverySeriesItsName) {
    const struct {
        const char* variable;
        int columnas, horas;
    } casos[] = {{"Velocidad", 26, 48}, {"Presión", 30, 24}, {"Presión", 30, 48}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.variable) + " " + std::to_string(c.columnas) + " x " + std::to_string(c.horas) + " h");
        ProgramaPrueba prog("w_graficos_ejes_" + std::to_string(c.columnas) + "_" + std::to_string(c.horas));
        ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
        VentanaPrincipal& v = prog.Ventana();
        red().MaxIntervalos = std::max(red().MaxIntervalos, c.horas);
        v.Accion("tb:reloj")->trigger();
        auto* f = v.findChild<EvoluForm*>();
        ASSERT_TRUE(f && f->isVisible());
        evolu().Text1[1] = "1";
        Intervalos(f, c.horas);
        evolucion::VentanaGrafico* g = GraficoDe(v, c.variable, c.columnas);
        ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
        const QChart* chart = g->Chart();
        const QRectF trazado = chart->plotArea();

        QValueAxis* eje = nullptr;
        for (QAbstractAxis* a : chart->axes(Qt::Vertical))
            eje = qobject_cast<QValueAxis*>(a);
        ASSERT_TRUE(eje);
        int ocultos = 0;
        const auto numeros = NumerosEje(chart, &ocultos);
        for (const auto& [texto, y] : numeros) {
            bool numero = false;
            QLocale(QLocale::Spanish, QLocale::Spain).toDouble(texto, &numero);
            EXPECT_TRUE(numero) << "«" << texto.toStdString() << "»";
        }
        EXPECT_EQ(ocultos, 0);
        EXPECT_EQ(static_cast<int>(numeros.size()), eje->tickCount());

        const evolucion::OmbrexGraph& d = g->Grafico();
        QStringList titulos;
        for (int s = 2; s <= d.NumeroDeSeries; ++s)
            if (!titulos.contains(QString::fromStdString(d.ObtieneTitulo(s))))
                titulos << QString::fromStdString(d.ObtieneTitulo(s));
        EXPECT_EQ(g->EntradasLeyenda(), titulos) << g->EntradasLeyenda().size() << " of " << titulos.size();
        EXPECT_GE(trazado.height(), evolucion::VentanaGrafico::TamanoPagina().height() / 3);
        CierraTodo(v, g);
    }
}

namespace {

// A run of the example calculated by the solver, `n` intervals of `horas`
// hours, as the run dialog starts it.
void CorridaReal(VentanaPrincipal& v, int n, const char* horas) {
    red().MaxIntervalos = std::max(red().MaxIntervalos, n);
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    evolu().Text1[1] = horas;
    IntervalosReales(f, n);
    ASSERT_TRUE(estado().EvolucionEnCurso) << v.windowTitle().toStdString();
}

// "&Ver Gráfico" of `variable` under "Variable fija" for the items whose Ids
// are `ids`.
evolucion::VentanaGrafico* GraficoDeIds(VentanaPrincipal& v, const char* variable, const QStringList& ids) {
    v.Accion("ResEvolucion")->trigger();
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    if (!t || !t->isVisible()) return nullptr;
    t->Option2->click();
    const int i = t->Combo1->findText(QString::fromUtf8(variable));
    if (i < 0) return nullptr;
    t->Combo1->setCurrentIndex(i);
    emit t->Combo1->activated(i);
    const QAbstractItemModel* m = t->Rejilla->model();
    int elegidas = 0;
    for (int c = 1; c < m->columnCount(); ++c)
        if (ids.contains(m->index(0, c).data().toString().trimmed())) {
            emit t->Rejilla->clicked(m->index(0, c));
            ++elegidas;
        }
    if (elegidas != ids.size()) return nullptr;
    t->Command1->click();
    QCoreApplication::processEvents();
    return t->Grafico();
}

} // namespace

// Two days of hourly flows of eight pipes of the example (0,0015 to 0,009 m³/s)
// under "&Escala" > "Logarítmica": the decades' gridlines carry 0,001 and
// 0,01, whole, each at its own gridline.
TEST(VentanasGraficos, TheLogarithmicScaleNumbersEveryDecadeWhole) {
    ProgramaPrueba prog("w_graficos_logaritmica");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    CorridaReal(v, 48, "1");
    evolucion::VentanaGrafico* g =
        GraficoDeIds(v, "Caudal", {"P4", "P7", "P14", "P18", "P21", "P25", "P28", "P32"});
    ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
    QAction* logaritmica = nullptr;
    for (QAction* a : g->menuBar()->actions())
        if (a->menu())
            for (QAction* b : a->menu()->actions())
                if (b->menu() && b->text() == "&Escala")
                    for (QAction* c : b->menu()->actions())
                        if (c->text() == QString::fromUtf8("Logarítmica")) logaritmica = c;
    ASSERT_EQ(logaritmica, g->logaritmica);
    logaritmica->trigger();
    ASSERT_TRUE(g->logaritmica->isChecked()) << prog.ui.Ultimo();
    // Qt Charts' own numbers of that axis are switched off: those shown are the window's.
    const auto numeros = NumerosEje(g->Chart());
    QStringList textos;
    for (const auto& [texto, y] : numeros) {
        textos << texto;
        const QLocale es(QLocale::Spanish, QLocale::Spain);
        const QPointF en = g->Chart()->mapToPosition(QPointF(0, es.toDouble(texto)), g->Chart()->series().front());
        EXPECT_NEAR(y, en.y(), 2) << texto.toStdString();
    }
    EXPECT_EQ(textos, (QStringList{"0,001", "0,01"}));
    CierraTodo(v, g);
}

// Two days of hourly pressures of 24 nodes of the example: the linear axis
// takes as many gridlines as their numbers have room for (each its height and
// a small gap between two gridlines): no finer step of 1, 2, 2,5 or 5 times a
// power of ten would fit, and every number is whole.
TEST(VentanasGraficos, ManyPressuresGetAsManyNumbersAsFit) {
    ProgramaPrueba prog("w_graficos_24_presiones");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    CorridaReal(v, 48, "1");
    evolucion::VentanaGrafico* g = GraficoDe(v, "Presión", 24);
    ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
    const evolucion::OmbrexGraph& d = g->Grafico();
    double minimo = HUGE_VAL, maximo = -HUGE_VAL;
    for (int s = 2; s <= d.NumeroDeSeries; ++s)
        for (int i = 1; i <= d.NumeroDeIntervalos; ++i) {
            double x;
            if (evolucion::EsNumero(d.ObtieneDato(i, s), x)) {
                minimo = std::min(minimo, x);
                maximo = std::max(maximo, x);
            }
        }
    int ocultos = 0;
    const auto numeros = NumerosEje(g->Chart(), &ocultos);
    EXPECT_EQ(ocultos, 0);
    ASSERT_GE(numeros.size(), 2u);
    QStringList textos;
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    for (const auto& [texto, y] : numeros) {
        bool numero = false;
        es.toDouble(texto, &numero);
        EXPECT_TRUE(numero) << "«" << texto.toStdString() << "»";
        textos << texto;
    }
    double altoNumero = 0;
    for (const QGraphicsItem* i : g->Chart()->scene()->items())
        if (const auto* t = dynamic_cast<const QGraphicsTextItem*>(i); t && t->isVisible() && t->toPlainText() == textos[0])
            altoNumero = t->boundingRect().height();
    ASSERT_GT(altoNumero, 0);
    const double paso = (es.toDouble(textos.back()) - es.toDouble(textos.front())) / (textos.size() - 1);
    const PasoFino f = PasoMasFino(paso, minimo, maximo, g->Chart()->plotArea().height());
    EXPECT_TRUE(f.marcas > 7 || f.separacion < altoNumero + 4)
        << minimo << " .. " << maximo << ": " << textos.join(" ").toStdString() << "; by " << f.paso << ", "
        << f.marcas << " numbers " << f.separacion << " apart, each " << altoNumero << " high";
    CierraTodo(v, g);
}

// "Archivo" > "Exportar" > "Fichero de texto (datos)" and "Fichero de
// Excel" onto an existing file ask first, as "Resultados" does: No leaves
// the file as it was, Yes replaces it.
TEST(VentanasGraficos, BothExportsAskBeforeReplacingAFile) {
    ProgramaPrueba prog("w_graficos_reemplazo");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    evolucion::VentanaGrafico* g = TrasCincoIntervalos(v, "Presión", 2);
    ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
    const auto leido = [](const std::filesystem::path& p) {
        std::ifstream s(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(s), {});
    };
    const struct {
        QAction* accion;
        std::filesystem::path fichero;
    } casos[] = {{g->fichTex, prog.carpeta / "datos.txt"}, {g->fichExc, prog.carpeta / "libro.xlsx"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.accion->text().toStdString());
        for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
            std::ofstream(c.fichero) << "viejo";
            bool visto = false;
            Cuando("QFileDialog", [&](QWidget* w) {
                visto = true;
                EligeEnDialogo(static_cast<QFileDialog*>(w), QString::fromStdString(c.fichero.string()));
                static_cast<QDialog*>(w)->accept();
            });
            prog.ui.dichos.clear();
            prog.ui.respuestas = {r};
            c.accion->trigger();
            ASSERT_TRUE(visto);
            ASSERT_EQ(prog.ui.dichos.size(), 1u);
            EXPECT_TRUE(prog.ui.dichos[0].pregunta);
            EXPECT_EQ(prog.ui.dichos[0].texto, "El fichero " + c.fichero.string() + " ya existe.¿Desea reemplazarlo?");
            EXPECT_EQ(prog.ui.dichos[0].titulo, "Ombrex");
            if (r == Respuesta::No) {
                EXPECT_EQ(leido(c.fichero), "viejo");
            } else {
                EXPECT_NE(leido(c.fichero), "viejo");
                EXPECT_GT(std::filesystem::file_size(c.fichero), 20u);
            }
        }
    }
    CierraTodo(v, g);
}

// "Líneas con marcadores" on a graph of one column: at every point a marker
// 10 points across, as the workbook's, on the page picture that the window
// shows, copies and prints; "Líneas sin marcadores" takes them away.
TEST(VentanasGraficos, MarkersAreTenPointsAcrossOnThePagePicture) {
    ProgramaPrueba prog("w_graficos_tam_marcador");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    evolucion::VentanaGrafico* g = TrasCincoIntervalos(v, "Presión", 1);
    ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
    const double dpi = evolucion::VentanaGrafico::TamanoPagina().width() / (261.0 / 25.4);
    // How tall the series' colour stands in the column through each point.
    const auto altos = [&] {
        const QImage im = g->Imagen().convertToFormat(QImage::Format_RGB32);
        auto* serie = static_cast<QLineSeries*>(g->Chart()->series().at(0));
        const QColor color = serie->pen().color();
        const auto suyo = [&](int x, int y) {
            // Nearer the series' colour than the white page.
            const QColor p = QColor::fromRgb(im.pixel(x, y));
            const auto lejos = [&](const QColor& a) {
                return std::abs(p.red() - a.red()) + std::abs(p.green() - a.green()) + std::abs(p.blue() - a.blue());
            };
            return lejos(color) < lejos(Qt::white);
        };
        std::vector<int> r;
        for (const QPointF& q : serie->points()) {
            const QPoint c = g->Chart()->mapToPosition(q, serie).toPoint();
            int arriba = c.y(), abajo = c.y();
            while (arriba > 0 && suyo(c.x(), arriba - 1))
                --arriba;
            while (abajo + 1 < im.height() && suyo(c.x(), abajo + 1))
                ++abajo;
            r.push_back(abajo - arriba + 1);
        }
        return r;
    };
    g->conMarcadores->trigger();
    for (int alto : altos())
        EXPECT_NEAR(alto, 10 * dpi / 72, 2.5);
    g->sinMarcadores->trigger();
    for (int alto : altos())
        EXPECT_LT(alto, 10 * dpi / 72 / 2);
    CierraTodo(v, g);
}

// The rectangle that holds every pixel that is not white.
QRect Dibujado(const QImage& imagen) {
    const QImage im = imagen.convertToFormat(QImage::Format_RGB32);
    QRect r;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (im.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
    return r;
}

// A graph printed: on A4 across its drawing is as large as on the page
// picture it is laid out on, and sits within that page's margins; a Letter
// sheet, narrower than the layout, takes it smaller and whole.
TEST(VentanasGraficos, PrintedAtTheLaidOutSizeShrinkingOnlyToFitTheSheet) {
    // The test command installs poppler-utils; without pdftoppm the printed
    // page cannot be read back, and a skip would hide that nothing was checked.
    ASSERT_EQ(std::system("command -v pdftoppm >/dev/null 2>&1"), 0)
        << "pdftoppm is missing: scripts/deps.sh --pruebas installs poppler-utils";
    ProgramaPrueba prog("w_graficos_impreso");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    CincoIntervalos(f);
    evolucion::VentanaGrafico* g = GraficoDe(v, "Presión", 3);
    ASSERT_NE(g, nullptr) << prog.ui.Ultimo();
    const double dpi = evolucion::VentanaGrafico::TamanoPagina().width() / (261.0 / 25.4);
    const QRect pantalla = Dibujado(g->Imagen());
    ASSERT_FALSE(pantalla.isEmpty());
    const double ancho = pantalla.width() / dpi * 25.4, alto = pantalla.height() / dpi * 25.4;
    const struct {
        QPageSize::PageSizeId hoja;
        const char* nombre;
    } casos[] = {{QPageSize::A4, "a4"}, {QPageSize::Letter, "carta"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto pdf = prog.carpeta / (std::string(c.nombre) + ".pdf"), png = prog.carpeta / c.nombre;
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(QString::fromStdString(pdf.string()));
        impresora.setPageSize(QPageSize(c.hoja));
        impresora.setPageOrientation(QPageLayout::Landscape);
        ASSERT_TRUE(g->ImprimeEn(impresora));
        ASSERT_EQ(std::system(("pdftoppm -r 96 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'").c_str()), 0);
        const QImage hoja(QString::fromStdString(png.string() + ".png"));
        ASSERT_FALSE(hoja.isNull());
        const QRect impreso = Dibujado(hoja);
        const double mm = 25.4 / 96;
        if (c.hoja == QPageSize::A4) {
            EXPECT_NEAR(impreso.width() * mm / ancho, 1, 0.01) << impreso.width() * mm << " mm";
            EXPECT_NEAR(impreso.height() * mm / alto, 1, 0.01) << impreso.height() * mm << " mm";
            // Where the page's margins put it: 18 mm in, 19 mm down.
            EXPECT_NEAR(impreso.left() * mm, 18 + pantalla.left() / dpi * 25.4, 1);
            EXPECT_NEAR(impreso.top() * mm, 19 + pantalla.top() / dpi * 25.4, 1);
        } else {
            // Smaller, in the same proportions: nothing of it cut off.
            EXPECT_LT(impreso.width() * mm, ancho);
            EXPECT_NEAR(impreso.width() * mm / ancho, impreso.height() * mm / alto, 0.01);
            EXPECT_GT(impreso.left(), 0);
            EXPECT_LT(impreso.right(), hoja.width() - 1);
        }
    }
    CierraTodo(v, g);
}

} // namespace
