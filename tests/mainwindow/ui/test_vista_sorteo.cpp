// The windows of a chained draw series as the user meets them in the main
// window: the draw tool window and the critical-case browser live while the
// draw results do, "Mostrar nodos" is locked during the statistics view, a
// redraw without results empties the alarm report, and the results filter
// waits for the browser's play.
#include "ConfiguracionAlarmas.h"
#include "CriticosForm.h"
#include "EstadoCalculo.h"
#include "EvolucionPrograma.h"
#include "ProgramaPrueba.h"
#include "Red.h"
#include "Sorteos.h"
#include "SorteosForm.h"
#include "TablasResultados.h"
#include "FormularioLeyenda.h"
#include "VentanaLeyenda.h"
#include "VentanaMapa.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// The example's peak pipe velocity is about 1,9 m/s with every drawable
// hydrant open and about 2,15 m/s with half of them open: with this top of
// the band passes at 100 % are valid and passes at 50 % critical (or, for
// some draws, failed: fewer open hydrants may not converge).
const QString VelocidadLimite = "2";

class VistaSorteo : public ::testing::Test {
  protected:
    void SetUp() override {
        const Alarmas::EstadoAlarmas& a = Alarmas::EstadoAlarm();
        configuracion_ = a.Configuracion;
        formulario_ = a.Formulario;
        bandas_ = BandasAlarma();
        series_ = sorteos::Series();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nombre = std::string("w_vs_") + info->name();
        for (char& c : nombre)
            if (c == '/') c = '_';
        prog = std::make_unique<ProgramaPrueba>(nombre);
        ASSERT_TRUE(prog->iniciado) << prog->ui.Ultimo();
        // The summary's pause is not waited for.
        sorteos::EnlacesEncadenados().Espera = [](double) {};
    }
    void TearDown() override {
        prog.reset();
        Alarmas::EstadoAlarmas& a = Alarmas::EstadoAlarm();
        a.Configuracion = configuracion_;
        a.Formulario = formulario_;
        BandasAlarma() = bandas_;
        sorteos::Series() = series_;
        EstadoCalc().InformeAlarmas.clear();
    }

    VentanaPrincipal& V() { return prog->Ventana(); }
    static void Borrados() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The alarm window filled as the user fills it: the pipes' velocity from
    // 0 to `maximo` m/s, critical cases saved or not.
    void Alarmas(const QString& maximo, bool guardarCriticos) {
        bool hecho = false;
        Cuando("ombrex::AlarmasForm", [&](QWidget* w) {
            auto* a = static_cast<AlarmasForm*>(w);
            a->Al[0]->setChecked(true);
            Escribe(a->Mini[0], "0");
            Escribe(a->Maxi[0], maximo);
            a->GuCaCri->setChecked(guardarCriticos);
            a->Aceptar->click();
            hecho = true;
        });
        V().Accion("Configuracion")->trigger();
        ASSERT_TRUE(hecho);
    }

    // "dado", then "Encadenados", the series listed and "Aceptar".
    void Encadena(std::vector<sorteos::Serie> series) {
        sorteos::Series() = std::move(series);
        V().Accion("tb:dado")->trigger();
        auto* sorteo = V().findChild<SorteoForm*>();
        ASSERT_NE(sorteo, nullptr) << prog->ui.Ultimo();
        QTimer::singleShot(0, [this] {
            auto* f = V().findChild<SorencaForm*>();
            ASSERT_NE(f, nullptr);
            f->Rellena();
            f->Emp->click();
            if (f->isVisible()) f->hide(); // never hang the suite
        });
        sorteo->encadena->click();
        sorteo->hide();
    }

    // Valid passes and critical ones: the statistics view with the draw tool window.
    void VistaConCriticos() {
        Alarmas(VelocidadLimite, true);
        Encadena({{2, 100.0f}, {4, 50.0f}});
        ASSERT_GE(EstadoCalc().NumSorteosValidos, 2) << prog->ui.Ultimo();
        ASSERT_GE(Alarmas::EstadosRed().NuAl, 1);
        ASSERT_NE(Herramienta("correcto"), nullptr);
        ASSERT_EQ(estado().ModoCalculo, 1);
        // Back on the main window, "Quitar colores" is there to leave the view.
        ASSERT_TRUE(V().Accion("tb:QuitLeyCo")->isEnabled());
    }

    // A button of the draw tool window, while the window is shown.
    QAction* Herramienta(const char* clave) {
        auto* a = V().findChild<QAction*>(clave);
        auto* barra = a ? qobject_cast<QWidget*>(a->parent()) : nullptr;
        return barra && barra->window()->isVisible() ? a : nullptr;
    }
    // The button pressed, as the user presses it on its tool bar.
    void Pulsa(const char* clave) {
        QAction* a = Herramienta(clave);
        ASSERT_NE(a, nullptr) << clave;
        a->trigger();
    }

    std::unique_ptr<ProgramaPrueba> prog;

  private:
    Alarmas::ConfiguracionAlarmas configuracion_;
    Alarmas::FormularioAlarmas formulario_;
    RegBandasAlarma bandas_;
    std::vector<sorteos::Serie> series_;
};

// What the user does after the draw results are shown, and how the draw
// windows are to be found afterwards.
struct CasoFin {
    const char* nombre;
    std::function<void(VentanaPrincipal&)> accion;
};

class FinVistaSorteo : public VistaSorteo, public ::testing::WithParamInterface<CasoFin> {};

TEST_P(FinVistaSorteo, TheDrawToolWindowAndTheBrowserGoWithTheDrawResults) {
    VistaConCriticos();
    // The browser opened on the critical cases, then put away by "Resultados sorteo".
    Pulsa("critico");
    auto* c = V().findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible());
    EXPECT_EQ(c->windowTitle(), QString::fromUtf8("Casos críticos"));
    Pulsa("correcto");
    ASSERT_EQ(V().findChild<CriticosForm*>(), c);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(estado().ModoCalculo, 1);

    GetParam().accion(V());
    Borrados();
    EXPECT_EQ(V().findChild<QAction*>("correcto"), nullptr);
    EXPECT_EQ(V().findChild<QAction*>("critico"), nullptr);
    EXPECT_EQ(V().findChild<CriticosForm*>(), nullptr);
    EXPECT_FALSE(estado().VistaSorteoEncadenado);
    EXPECT_EQ(estado().ModoResultados, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, FinVistaSorteo,
    ::testing::Values(CasoFin{"QuitarColores", [](VentanaPrincipal& v) { v.Accion("tb:QuitLeyCo")->trigger(); }},
                      CasoFin{"CerrarRed",
                              [](VentanaPrincipal& v) {
                                  estado().RedModificada = false;
                                  v.Accion("cierrared")->trigger();
                                  ASSERT_FALSE(estado().EstaRedAbierta);
                              }},
                      CasoFin{"EvolucionTemporal",
                              [](VentanaPrincipal& v) {
                                  v.Accion("tb:reloj")->trigger();
                                  auto* f = v.findChild<EvoluForm*>();
                                  ASSERT_TRUE(f && f->isVisible());
                                  f->hide();
                              }},
                      CasoFin{"GruposDisenoInverso",
                              [](VentanaPrincipal& v) {
                                  bool visto = false;
                                  Cuando("DisInvers", [&](QWidget* w) {
                                      visto = true;
                                      w->close();
                                  });
                                  v.Accion("GruposDisInv")->trigger();
                                  ASSERT_TRUE(visto);
                              }}),
    [](const ::testing::TestParamInfo<CasoFin>& i) { return std::string(i.param.nombre); });

TEST_F(VistaSorteo, AnExtendedPeriodRunTakesTheDrawToolWindowAway) {
    // The run dialog stays open while a series gives its results.
    V().Accion("tb:reloj")->trigger();
    auto* f = V().findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    VistaConCriticos();
    CincoIntervalos(f);
    Borrados();
    auto* c = V().findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible());
    EXPECT_EQ(c->windowTitle(), QString::fromUtf8("Evolución temporal"));
    EXPECT_EQ(Herramienta("critico"), nullptr);
    EXPECT_EQ(V().findChild<QAction*>("critico"), nullptr);
    EXPECT_FALSE(estado().VistaSorteoEncadenado);
}

// A network whose passive valve closes a loop of two pipes to a node that
// draws nothing: a chained series at 60 % from the draw window, cold, once
// had passes refused on the valve for water left going round the loop.
// Every pass is calculated and the series ends on its statistics.
TEST_F(VistaSorteo, ASeriesOverALoopOfNegligibleLossRefusesNoPass) {
    const std::string nombre = "circulacion-sin-perdida.red";
    const std::filesystem::path ruta = prog->carpeta / nombre;
    std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / nombre, ruta);
    ASSERT_NO_FATAL_FAILURE(prog->AbreConElMenu(ruta));
    Encadena({{100, 60.0f}});
    EXPECT_EQ(EstadoCalc().PasTot, 100) << prog->ui.Ultimo();
    EXPECT_EQ(EstadoCalc().NumErroresCalculo, 0) << EstadoCalc().InformeAlarmas;
    EXPECT_EQ(EstadoCalc().NumSorteosValidos, 100);
    EXPECT_TRUE(estado().VistaSorteoEncadenado);
}

TEST_F(VistaSorteo, BackFromTheCriticalCasesTheResultsWindowListsTheDrawStatisticsAgain) {
    VistaConCriticos();
    V().Accion("tb:TabRes")->trigger();
    Resuls::VentanaResultados* r = Resuls::Resultados();
    ASSERT_TRUE(r->isVisible());
    EXPECT_EQ(Resuls::Tablas().it, "Valores medios del sorteo encadenado.");

    Pulsa("critico");
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(estado().ModoCalculo, 0);

    Pulsa("correcto");
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(estado().ModoResultados, 1);
    EXPECT_EQ(Resuls::Tablas().it, "Valores medios del sorteo encadenado.");
    auto* etiqueta = r->findChild<QLabel*>("it");
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->text(), "Valores medios del sorteo encadenado.");
    // And again to the cases: the browser hidden before comes back on case 1.
    Pulsa("critico");
    auto* c = V().findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible());
    EXPECT_EQ(c->Text1->text(), "1");
    EXPECT_NE(Herramienta("correcto"), nullptr);
}

// The browser opened from the draw tool window leaves that window's buttons
// free, so the user can go back to the statistics without moving a window;
// it stays on the screen, also when it comes back after "Resultados sorteo".
TEST_F(VistaSorteo, TheCriticalCaseBrowserLeavesTheDrawToolWindowsButtonsFree) {
    VistaConCriticos();
    QWidget* herramienta = qobject_cast<QWidget*>(Herramienta("critico")->parent())->window();
    // The two buttons the user presses (the tool bars' own extension buttons aside).
    QList<QToolButton*> botones;
    for (QToolButton* b : herramienta->findChildren<QToolButton*>())
        if (b->defaultAction() && !b->defaultAction()->objectName().isEmpty()) botones << b;
    ASSERT_EQ(botones.size(), 2);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Pulsa("critico");
        auto* c = V().findChild<CriticosForm*>();
        ASSERT_TRUE(c && c->isVisible());
        const QRect marco = c->frameGeometry();
        for (QToolButton* b : botones) {
            const QRect boton(b->mapToGlobal(QPoint(0, 0)), b->size());
            EXPECT_FALSE(marco.intersects(boton)) << b->text().toStdString();
        }
        EXPECT_TRUE(c->screen()->availableGeometry().contains(marco));
        Pulsa("correcto");
    }
}

// After "Calcular" with both floating legends shown from the colour-code
// dialog, the draw tool window of a chained run comes up whole, clear of the
// legends, in front of them, and on the screen; so does the browser its
// "Casos críticos" opens; and a legend shown anew while they are up goes
// below them.
TEST_F(VistaSorteo, TheDrawToolWindowComesUpWholeBesideTheLegends) {
    VentanaPrincipal& v = V();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog->ui.Ultimo();
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    d->BotonMostrar(false)->click();
    d->BotonMostrar(true)->click();
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == "Aceptar") b->click();
    Resuls::LeyendaFlotante* ln = Resuls::LeyendaNodos();
    Resuls::LeyendaFlotante* le = Resuls::LeyendaElementos();
    ASSERT_TRUE(ln->isVisible() && le->isVisible());

    VistaConCriticos();
    QWidget* herramienta = qobject_cast<QWidget*>(Herramienta("critico")->parent())->window();
    const auto vez = [](const QWidget* w) { return w->property("vezApilada").toULongLong(); };
    const auto mira = [&](const char* paso, QWidget* w) {
        SCOPED_TRACE(paso);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->isVisible());
        for (Resuls::LeyendaFlotante* l : {ln, le}) {
            if (!l->isVisible()) continue;
            EXPECT_FALSE(w->frameGeometry().intersects(l->frameGeometry())) << l->windowTitle().toStdString();
            EXPECT_GT(vez(w), vez(l)) << l->windowTitle().toStdString() << " in front";
        }
        EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()));
    };
    mira("draw tool window", herramienta);
    Pulsa("critico");
    auto* c = v.findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible());
    mira("browser", c);
    EXPECT_FALSE(c->frameGeometry().intersects(herramienta->frameGeometry()));
    // The node legend closed by its box and shown again with F11.
    ln->close();
    v.Accion("LeyendaNodos")->trigger();
    ASSERT_TRUE(ln->isVisible());
    mira("draw tool window after F11", herramienta);
    mira("browser after F11", c);
}

// "Mostrar nodos" during the statistics view, with the entry ticked or not before it.
class MostrarNodosSorteo : public VistaSorteo, public ::testing::WithParamInterface<bool> {};

TEST_P(MostrarNodosSorteo, TheEntryIsLockedDuringTheViewAndGivenBackAfterIt) {
    const bool marcado = GetParam();
    VentanaPrincipal& v = V();
    QAction* entrada = v.Accion("MostrarNodos");
    v.show();
    v.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(entrada->isEnabled() && entrada->isChecked());
    if (!marcado) {
        QTest::keyClick(&v, Qt::Key_F5);
        ASSERT_FALSE(entrada->isChecked()) << "F5 does not reach the window";
        ASSERT_EQ(v.Mapa()->ajustes.MostrarNodos, 0);
    }

    VistaConCriticos();
    EXPECT_FALSE(entrada->isEnabled());
    EXPECT_FALSE(entrada->isChecked());
    EXPECT_EQ(v.Mapa()->ajustes.MostrarNodos, 0);
    v.activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(&v, Qt::Key_F5);
    EXPECT_FALSE(entrada->isChecked());
    EXPECT_EQ(v.Mapa()->ajustes.MostrarNodos, 0);

    v.Accion("tb:QuitLeyCo")->trigger();
    EXPECT_TRUE(entrada->isEnabled());
    EXPECT_EQ(entrada->isChecked(), marcado);
    EXPECT_EQ(v.Mapa()->ajustes.MostrarNodos, marcado ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Antes, MostrarNodosSorteo, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Marcado" : "SinMarcar");
                         });

// The alarm report of a calculation, read from "Informe de Alarmas..." and
// saved from the alarm window, with the results still shown or dropped.
class InformeTrasRedibujo : public VistaSorteo, public ::testing::WithParamInterface<bool> {};

TEST_P(InformeTrasRedibujo, APlainRedrawEmptiesTheAlarmReport) {
    const bool quitaColores = GetParam();
    VentanaPrincipal& v = V();
    Alarmas("0,01", false);
    v.Accion("tb:calcu")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog->ui.Ultimo();
    ASSERT_NE(EstadoCalc().InformeAlarmas, "");
    if (quitaColores) v.Accion("tb:QuitLeyCo")->trigger();

    const auto fichero = prog->carpeta / "informe.ifa";
    v.comandos.enlaces.DialogoGuardar = [&](const DialogoFichero&) { return fichero.string(); };
    QString listado;
    Cuando("ombrex::AlarmasForm", [&](QWidget* w) {
        auto* a = static_cast<AlarmasForm*>(w);
        listado = a->Listado->toPlainText();
        a->GuardarInforme->click();
        a->Cancelar->click();
    });
    v.Accion("InformeAlarmas")->trigger();
    std::ifstream f(fichero, std::ios::binary);
    const std::string guardado((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (quitaColores) {
        EXPECT_EQ(listado, "");
        EXPECT_EQ(guardado, "\r\n");
        EXPECT_EQ(EstadoCalc().InformeAlarmas, "");
    } else {
        EXPECT_TRUE(listado.contains("Velocidad")) << listado.toStdString();
        EXPECT_GT(guardado.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Resultados, InformeTrasRedibujo, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "QuitarColores" : "Mostrados");
                         });

TEST_F(VistaSorteo, TheResultsFilterOnlyBeepsWhileTheRunsStatesPlay) {
    VentanaPrincipal& v = V();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    CincoIntervalos(f);
    auto* c = v.findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible());
    c->tabla->trigger();
    Resuls::VentanaResultados* r = Resuls::Resultados();
    ASSERT_TRUE(r->isVisible());
    QAction* filtrar = r->findChild<QAction*>("mnuFiltrar");
    ASSERT_NE(filtrar, nullptr);

    // The filter dialog, should it come up, is counted and closed: a refusal
    // that fails never holds up the suite.
    int filtros = 0;
    QObject guardia;
    auto filtra = [&] {
        QTimer::singleShot(50, &guardia, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && w->objectName() == "FiltroParaResultados") {
                ++filtros;
                w->close();
            }
        });
        filtrar->trigger();
    };
    c->play->trigger();
    ASSERT_TRUE(c->Rel->isActive());
    const int pitidos = prog->ui.pitidos;
    filtra();
    EXPECT_EQ(filtros, 0);
    EXPECT_EQ(prog->ui.pitidos, pitidos + 1);
    EXPECT_TRUE(r->isVisible());

    // Paused, the filter opens.
    c->pausa->trigger();
    ASSERT_FALSE(c->Rel->isActive());
    filtra();
    EXPECT_EQ(filtros, 1);
    EXPECT_TRUE(r->isVisible());
}

// Bounds typed into the colour-code dialog colour the statistics view: above
// every element value, every pipe with a value falls in the first class.
TEST_F(VistaSorteo, ManualBoundsOfTheColourCodeDialogColourTheStatistics) {
    VistaConCriticos();
    VentanaPrincipal& v = V();
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d && d->isVisible());
    const QImage antes = v.Mapa()->RenderizaImagen(QSize(1000, 800));
    d->Manual(true)->click();
    const char* limites[] = {"0", "1000", "2000", "3000", "4000", "5000"};
    for (int i = 0; i < 6; ++i)
        Escribe(d->Limite(true, i), limites[i]);
    d->BotonAceptar()->click();
    ASSERT_FALSE(leyenda::FormularioColores().ElementosAuto);
    // The element classes' colours: the second and third, which the automatic
    // bounds gave to some pipes, are gone; the first gained those pipes.
    auto pixeles = [](const QImage& img, int clase) {
        const auto& colores = leyenda::FormularioColores().ColoresElementos;
        const leyenda::ColorRGB c = colores[static_cast<std::size_t>(clase)];
        return PixelesDeColor(img, qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                        static_cast<int>((c >> 16) & 0xFF)));
    };
    const QImage despues = v.Mapa()->RenderizaImagen(QSize(1000, 800));
    ASSERT_GT(pixeles(antes, 1) + pixeles(antes, 2), 0);
    EXPECT_EQ(pixeles(despues, 1) + pixeles(despues, 2), 0);
    EXPECT_GT(pixeles(despues, 0), pixeles(antes, 0));
}

// An emitter's pressure is 0 and the draw legend's pressure bounds reach down
// to 0 on a network with emitters: at the end of a series, as after "Resultados
// sorteo", every emitter takes the colour of the lowest class, never the
// background's.
TEST_F(VistaSorteo, AtTheEndOfASeriesTheEmittersTakeTheColourOfPressureZero) {
    VentanaPrincipal& v = V();
    ASSERT_GT(red().NumEmisores, 0);
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog->ui.Ultimo();
    // The series ends on the statistics view, with valid and critical passes.
    VistaConCriticos();
    ASSERT_EQ(leyenda::Leyenda().VariableLeyendaNodos, 2); // "Presión"
    const auto& cajas = leyenda::FormularioColores().LimitesNodos;
    ASSERT_LE(cajas[0].Valor, 0.0f);
    const leyenda::ColorRGB c0 = leyenda::FormularioColores().ColoresNodos[0];
    const QRgb clase0 = qRgb(static_cast<int>(c0 & 0xFF), static_cast<int>((c0 >> 8) & 0xFF),
                             static_cast<int>((c0 >> 16) & 0xFF));
    // The centre of each emitter's circle on the map's picture.
    auto emisores = [&] {
        const mapa::VentanaMapa& m = *v.Mapa();
        const QImage& img = m.Imagen();
        const mapa::Escala& s = m.vista.EscalaMapa();
        const QRectF a = m.AreaMapa();
        std::vector<QRgb> c;
        for (int i = 1; i <= red().NumEmisores; ++i) {
            const auto& e = red().Emisores[i];
            const QPoint p(qRound(a.left() + (e.X - s.Izquierda) / s.Ancho * a.width()),
                           qRound(a.top() + (e.Y - s.Arriba) / s.Alto * a.height()));
            c.push_back(img.valid(p) ? img.pixel(p) | 0xFF000000u : 0u);
        }
        return c;
    };
    const std::vector<QRgb> todos(static_cast<std::size_t>(red().NumEmisores), clase0);
    EXPECT_EQ(emisores(), todos) << "at the end of the series";
    Pulsa("critico");
    Pulsa("correcto");
    EXPECT_EQ(emisores(), todos) << "after \"Resultados sorteo\"";
}

// What the map shows after a switch of view is what a fresh redraw gives:
// the statistics are classed against the bounds the colour-code dialog holds
// for them, not against those the critical case left in its boxes.
TEST_F(VistaSorteo, BackFromTheCriticalCasesTheMapIsColouredWithTheStatisticsBounds) {
    VistaConCriticos();
    VentanaPrincipal& v = V();
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d && d->isVisible());
    Pulsa("critico");
    Pulsa("correcto");
    ASSERT_TRUE(d->isVisible());
    ASSERT_EQ(estado().ModoCalculo, 1);
    const QImage mostrada = v.Mapa()->Imagen().copy();
    ASSERT_GT(mostrada.width() * mostrada.height(), 10000);
    v.Mapa()->DibujaMapa();
    const QImage redibujada = v.Mapa()->Imagen();
    ASSERT_EQ(mostrada.size(), redibujada.size());
    int distintos = 0;
    for (int y = 0; y < mostrada.height(); ++y)
        for (int x = 0; x < mostrada.width(); ++x)
            if (mostrada.pixel(x, y) != redibujada.pixel(x, y)) ++distintos;
    EXPECT_EQ(distintos, 0) << "of " << mostrada.width() << "x" << mostrada.height();
}

// The draw window goes with the network; its commands, reached without one,
// draw nothing, calculate nothing, ask nothing and open nothing, and say once
// that there is no network.
struct CasoSinRed {
    const char* nombre;
    std::function<void(SorteoForm&)> accion;
};

class SorteoSinRed : public VistaSorteo, public ::testing::WithParamInterface<CasoSinRed> {};

TEST_P(SorteoSinRed, TheDrawCommandsSayOnceThatThereIsNoNetwork) {
    VentanaPrincipal& v = V();
    Alarmas(VelocidadLimite, true);
    v.Accion("tb:dado")->trigger();
    auto* sorteo = v.findChild<SorteoForm*>();
    ASSERT_TRUE(sorteo && sorteo->isVisible()) << prog->ui.Ultimo();
    estado().RedModificada = false;
    v.Accion("cierrared")->trigger();
    ASSERT_FALSE(estado().EstaRedAbierta);
    EXPECT_FALSE(sorteo->isVisible());
    // The close empties the series: one put back for the chained commands.
    sorteos::Series() = {{5, 50.0f}};
    const int pasesAntes = EstadoCalc().PasTot;
    const std::size_t dichosAntes = prog->ui.dichos.size();

    GetParam().accion(*sorteo);
    Borrados();
    std::vector<std::string> dichos;
    for (std::size_t i = dichosAntes; i < prog->ui.dichos.size(); ++i)
        dichos.push_back(prog->ui.dichos[i].texto);
    EXPECT_EQ(dichos, std::vector<std::string>{"No existen nodos en esta red"});
    EXPECT_EQ(EstadoCalc().PasTot, pasesAntes);
    EXPECT_FALSE(Alarmas::EstadoAlarm().Fichero.Abierto());
    EXPECT_EQ(V().findChild<CriticosForm*>(), nullptr);
    EXPECT_EQ(V().findChild<QAction*>("critico"), nullptr);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_FALSE(estado().VistaSorteoEncadenado);
}

// The chained-draw window run as the user runs it; never left open.
void SerieSinRed(SorteoForm& sorteo, bool distintas) {
    QTimer::singleShot(0, [&sorteo, distintas] {
        auto* f = sorteo.parentWidget()->findChild<SorencaForm*>();
        ASSERT_NE(f, nullptr);
        f->Rellena();
        if (distintas) f->ProDi->click();
        f->Emp->click();
        if (f->isVisible()) f->hide();
    });
    sorteo.encadena->click();
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, SorteoSinRed,
    ::testing::Values(CasoSinRed{"Aplicar", [](SorteoForm& f) { f.Command3->click(); }},
                      CasoSinRed{"Encadenados", [](SorteoForm& f) { SerieSinRed(f, false); }},
                      CasoSinRed{"EncadenadosDistintas", [](SorteoForm& f) { SerieSinRed(f, true); }}),
    [](const ::testing::TestParamInfo<CasoSinRed>& i) { return std::string(i.param.nombre); });

} // namespace
