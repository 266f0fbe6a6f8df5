// The time-evolution tables and their graph as the user meets them after a
// run: where the windows come up, what they belong to (so that the window
// system keeps them above the main window, also after a message), the focus
// given back to the main window, and the fonts of the graph's workbook.
#include "CriticosForm.h"
#include "EvolucionForm.h"
#include "EvolucionPrograma.h"
#include "ProgramaPrueba.h"
#include "SorteosForm.h"
#include "VentanaEvolucion.h"

#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <cstdio>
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
    if (marco.height() <= s->availableGeometry().height() * 0.85)
        EXPECT_NEAR(marco.y(), p.y() + static_cast<int>(p.height() * 0.85 / 2) - marco.height() / 2, 1);
}

// The window the window system keeps it above.
const QWindow* Dueno(const QWidget* w) {
    return w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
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
        static_cast<QFileDialog*>(w)->selectFile(QString::fromStdString(libro.string()));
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

    g->close();
    evolucion::CierraTablas();
    v.Accion("tb:QuitLeyCo")->trigger();
    estado().RedModificada = false;
    v.Accion("cierrared")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
