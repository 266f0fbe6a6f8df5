// A chained draw series run from the main window as a user runs it: the
// summary line is on the series window while the run pauses on it.
#include "EstadoCalculo.h"
#include "ProgramaPrueba.h"
#include "Red.h"
#include "Sorteos.h"
#include "SorteosForm.h"
#include "VentanaResultados.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <filesystem>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// A series of 3 passes of 100 hydrants % run from the window "Sorteos
// aleatorios" through its button, as the user runs it.
void CorreSerie(VentanaPrincipal& v, SorteoForm& sorteo) {
    QTimer::singleShot(0, [&v] {
        auto* f = v.findChild<SorencaForm*>();
        ASSERT_NE(f, nullptr);
        Escribe(f->t1, "3");
        Escribe(f->t2, "100");
        f->anade->click();
        f->Emp->click();
        if (f->isVisible()) f->hide(); // do not hang
    });
    sorteo.encadena->click();
}

TEST(SeriePrograma, TheSummaryIsShownDuringThePauseAfterTheLastPass) {
    ProgramaPrueba prog("w_serie");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    sorteos::Series().clear();
    v.Accion("tb:dado")->trigger();
    auto* sorteo = v.findChild<SorteoForm*>();
    ASSERT_NE(sorteo, nullptr) << prog.ui.Ultimo();
    ASSERT_TRUE(sorteo->isVisible());

    // The pause reads what the window shows, in place of waiting.
    std::string visto;
    bool visible = false, unaLinea = false;
    sorteos::EnlacesEncadenados().Espera = [&](double) {
        if (auto* f = v.findChild<SorencaForm*>()) {
            visto = f->La->text().toStdString();
            visible = f->isVisible() && f->La->isVisible();
            // The summary is one line, whole in its label as the window lays it out.
            f->layout()->activate();
            QLabel* la = f->La;
            unaLinea = !la->wordWrap() &&
                       la->contentsRect().width() >= la->fontMetrics().horizontalAdvance(la->text()) &&
                       f->width() >= la->geometry().right();
        }
    };
    CorreSerie(v, *sorteo);
    EXPECT_TRUE(visible);
    EXPECT_EQ(visto.rfind("Número de pases: 3         Número de éxitos: ", 0), 0u) << visto;
    EXPECT_TRUE(unaLinea) << visto;
    sorteos::Series().clear();
}

// After a series the keyboard is the main window's, not the last legend's
// the run showed: Alt+F opens the file menu at once.
TEST(SeriePrograma, TheMainWindowHasTheKeyboardAfterTheSeries) {
    ProgramaPrueba prog("w_serie_teclado");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    sorteos::Series().clear();
    sorteos::EnlacesEncadenados().Espera = [](double) {};
    v.activateWindow();
    v.Accion("tb:dado")->trigger();
    auto* sorteo = v.findChild<SorteoForm*>();
    ASSERT_NE(sorteo, nullptr) << prog.ui.Ultimo();
    CorreSerie(v, *sorteo);
    sorteo->hide();
    QCoreApplication::processEvents();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    QWidget* activa = QApplication::activeWindow();
    EXPECT_EQ(activa, &v) << (activa ? activa->objectName().toStdString() + " " + activa->windowTitle().toStdString()
                                     : std::string("none"));
    sorteos::Series().clear();
}

// With distinct probabilities and a hydrant whose probability is not set,
// every pass asks about it and, answered "Cancelar", runs undrawn.
TEST(SeriePrograma, AnUnsetProbabilityIsAskedAtEveryPass) {
    ProgramaPrueba prog("w_serie_prob");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    ASSERT_GE(red().NumHidrantes, 1);
    // Every other point drawable with its own probability.
    for (int i = 1; i <= red().NumNodosConsumoConocido; ++i)
        red().NodosConsumoConocido[i].Probabilidad = 0.5f;
    for (int i = 1; i <= red().NumHidrantes; ++i)
        red().Hidrantes[i].Probabilidad = 0.5f;
    red().Hidrantes[1].Probabilidad = -1;
    const std::string pregunta = "No está activada la probabilidad del hidrante " +
                                 red().Hidrantes[1].Id.Recortado() + "\n\r¿Desea abrir este hidrante?";
    sorteos::Series().clear();
    sorteos::EnlacesEncadenados().Espera = [](double) {};
    for (int i = 0; i < 3; ++i)
        prog.ui.respuestas.push_back(Respuesta::Cancelar);
    v.Accion("tb:dado")->trigger();
    auto* sorteo = v.findChild<SorteoForm*>();
    ASSERT_NE(sorteo, nullptr) << prog.ui.Ultimo();
    QTimer::singleShot(0, [&] {
        auto* f = v.findChild<SorencaForm*>();
        ASSERT_NE(f, nullptr);
        f->ProDi->click();
        Escribe(f->t1, "3");
        Escribe(f->t2, "50");
        f->anade->click();
        f->Emp->click();
        if (f->isVisible()) f->hide(); // do not hang
    });
    sorteo->encadena->click();
    sorteo->hide();
    int preguntas = 0;
    for (const auto& d : prog.ui.dichos)
        if (d.pregunta && d.texto == pregunta) ++preguntas;
    EXPECT_EQ(preguntas, 3);
    EXPECT_EQ(EstadoCalc().PasTot, 3);
    sorteos::Series().clear();
}

// The series window comes up where the program places its secondary windows
// (centred across the screen, a little above its middle), wherever the main
// window stands.
TEST(SeriePrograma, TheSeriesWindowIsPlacedOnTheScreenNotOnTheMainWindow) {
    ProgramaPrueba prog("w_serie_sitio");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const QScreen* s = v.screen();
    ASSERT_NE(s, nullptr);
    const QRect libre = s->availableGeometry();
    v.showNormal();
    v.setGeometry(libre.left() + 20, libre.top() + 20, libre.width() / 2, libre.height() / 2);
    v.Accion("tb:dado")->trigger();
    auto* sorteo = v.findChild<SorteoForm*>();
    ASSERT_NE(sorteo, nullptr) << prog.ui.Ultimo();
    QRect marco;
    QTimer::singleShot(0, [&] {
        auto* f = v.findChild<SorencaForm*>();
        ASSERT_NE(f, nullptr);
        marco = f->frameGeometry();
        f->hide();
    });
    sorteo->encadena->click();
    sorteo->hide();
    ASSERT_FALSE(marco.isEmpty());
    EXPECT_TRUE(libre.contains(marco)) << marco.x() << "," << marco.y();
    const QRect p = s->geometry();
    EXPECT_NEAR(marco.x(), p.x() + (p.width() - marco.width()) / 2, 1);
    EXPECT_NEAR(marco.y(), p.y() + static_cast<int>(p.height() * 0.85 / 2) - marco.height() / 2, 1);
}

} // namespace

// A series of 100 passes at 40 % run from the window on a network whose
// cold start alone, from nothing, isolates a sector in passes that the start
// from the pass before calculates: "Calcular" without "Recalcular", then the
// series, goes as far as with "Recalcular" and counts the same successes and
// failures, instead of stopping early on "Conjunto de nodos sin altura
// piezométrica de referencia" without statistics.
TEST(SeriePrograma, ASeriesGoesAsFarWithoutRecalcularAsWithIt) {
    ProgramaPrueba prog("w_serie_frio");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const std::filesystem::path ruta = prog.carpeta / "sostenedora-redondeo-azar.red";
    std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / "sostenedora-redondeo-azar.red",
                               ruta, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(ruta, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    struct Cuenta {
        int pases = 0, validos = 0, errores = 0;
        bool aislados = false;
    } cuenta[2];
    for (const bool recalcular : {true, false}) {
        SCOPED_TRACE(recalcular ? "Recalcular" : "sin Recalcular");
        prog.AbreConElMenu(ruta);
        if (v.Accion("recalcula")->isChecked() != recalcular) v.Accion("recalcula")->trigger();
        v.Accion("calcula")->trigger();
        ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
        sorteos::Series().clear();
        sorteos::EnlacesEncadenados().Espera = [](double) {};
        sorteos::ReiniciaAleatorio();
        v.Accion("tb:dado")->trigger();
        auto* sorteo = v.findChild<SorteoForm*>();
        ASSERT_NE(sorteo, nullptr) << prog.ui.Ultimo();
        QTimer::singleShot(0, [&v] {
            auto* f = v.findChild<SorencaForm*>();
            ASSERT_NE(f, nullptr);
            Escribe(f->t1, "100");
            Escribe(f->t2, "40");
            f->anade->click();
            f->Emp->click();
            if (f->isVisible()) f->hide(); // do not hang
        });
        // A refusal naming nodes without reference head opens their window.
        Cuenta& c = cuenta[recalcular];
        Resuls::MostrarModal() = [&c](QDialog&) { c.aislados = true; };
        sorteo->encadena->click();
        Resuls::MostrarModal() = [](QDialog& d) { d.exec(); };
        sorteo->hide();
        c.pases = EstadoCalc().PasTot;
        c.validos = EstadoCalc().NumSorteosValidos;
        c.errores = EstadoCalc().NumErroresCalculo;
        sorteos::Series().clear();
        if (recalcular) v.Accion("recalcula")->trigger();
    }
    EXPECT_EQ(cuenta[0].pases, cuenta[1].pases);
    EXPECT_EQ(cuenta[0].validos, cuenta[1].validos);
    EXPECT_EQ(cuenta[0].errores, cuenta[1].errores);
    EXPECT_EQ(cuenta[0].aislados, cuenta[1].aislados);
    std::printf("[ serie ] sin Recalcular %d pases, %d válidos, %d errores; con Recalcular %d pases, %d válidos, %d "
                "errores\n",
                cuenta[0].pases, cuenta[0].validos, cuenta[0].errores, cuenta[1].pases, cuenta[1].validos,
                cuenta[1].errores);
}
