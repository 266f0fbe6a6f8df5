// The windows with a fixed border, opened as the user opens them: each is
// held at the size its contents ask for (whatever the font), so that no text
// is cut and the window system offers no resizing; the secondary windows the
// program centres land at the same place at every opening.
#include "EligeEnDialogo.h"
#include "DigitalizacionPrueba.h"
#include "EvolucionForm.h"
#include "EvolucionPrograma.h"
#include "MapaPrueba.h"
#include "NETS.h"
#include "PatronForm.h"
#include "RedPrueba.h"
#include "SorteosForm.h"
#include "VentanaEvolucion.h"
#include "VentanaResultados.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

bool Es(const QWidget* w, const QString& nombre) {
    return w->windowTitle() == nombre || w->objectName() == nombre;
}

// When the program's window `nombre` (its title or its name) is up, modal or
// not, it goes to `f`, which leaves it closed.
void AlAparecer(const QString& nombre, std::function<void(QWidget*)> f) {
    auto* t = new QTimer;
    t->setInterval(5);
    auto vueltas = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, nombre, f, vueltas] {
        QWidget* encontrada = nullptr;
        if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible() && Es(m, nombre)) encontrada = m;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!encontrada && w->isVisible() && Es(w, nombre)) encontrada = w;
        if (!encontrada && ++*vueltas > 2000) {
            ADD_FAILURE() << "no window " << nombre.toStdString();
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        }
        if (!encontrada && *vueltas <= 2000) return;
        t->stop();
        t->deleteLater();
        if (encontrada) f(encontrada);
    });
    t->start();
}

QAbstractButton* Boton(QWidget* w, const QString& texto) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (QString(b->text()).remove('&').trimmed() == texto) return b;
    ADD_FAILURE() << "no button " << texto.toStdString() << " in " << w->windowTitle().toStdString();
    return nullptr;
}

void Pulsa(QWidget* w, const QString& texto) {
    if (QAbstractButton* b = Boton(w, texto)) b->click();
}

// A fixed border: the window system is told minimum = maximum, and that size
// is what its layout needs (not a size typed in pixels, which a larger font
// would overflow). Gives the size for the caller to compare.
QSize Fija(QWidget* w, const char* que) {
    SCOPED_TRACE(que);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto texto = [](QSize t) { return std::to_string(t.width()) + "x" + std::to_string(t.height()); };
    EXPECT_EQ(texto(w->minimumSize()), texto(w->maximumSize())) << "minimum and maximum";
    EXPECT_EQ(texto(w->size()), texto(w->minimumSize())) << "size and minimum";
    const QLayout* l = w->layout();
    if (!l) {
        ADD_FAILURE() << "no layout";
        return w->size();
    }
    const QSize pide = l->totalSizeHint();
    const int alto = l->hasHeightForWidth() ? l->totalHeightForWidth(w->width()) : pide.height();
    EXPECT_GE(w->width(), pide.width());
    EXPECT_GE(w->height(), alto);
    // Nor wider or taller than the contents ask, bar a title bar's caption.
    if (!l->hasHeightForWidth()) {
        EXPECT_EQ(w->height(), pide.height());
    }
    return w->size();
}

// Where the program centres a secondary window: across the screen and a
// little above its middle, by the frame.
void EnSuSitio(const QWidget* w, const char* que) {
    SCOPED_TRACE(que);
    const QScreen* s = w->screen();
    ASSERT_NE(s, nullptr);
    const QRect marco = w->frameGeometry(), p = s->geometry();
    EXPECT_NEAR(marco.x(), p.x() + (p.width() - marco.width()) / 2, 1) << marco.x() << "," << marco.y();
    EXPECT_NEAR(marco.y(), p.y() + static_cast<int>(p.height() * 0.85 / 2) - marco.height() / 2, 1)
        << marco.x() << "," << marco.y();
}

// Where the program's routine puts a window: centred as above, then moved
// into the screen's free area; and whole in it where its frame fits there.
void DondeLaRutina(const QWidget* w, const char* que) {
    SCOPED_TRACE(que);
    const QScreen* s = w->screen();
    ASSERT_NE(s, nullptr);
    const QRect marco = w->frameGeometry(), p = s->geometry(), libre = s->availableGeometry();
    int x = p.x() + (p.width() - marco.width()) / 2;
    int y = p.y() + static_cast<int>(p.height() * 0.85 / 2) - marco.height() / 2;
    x = std::max(libre.left(), std::min(x, libre.left() + libre.width() - marco.width()));
    y = std::max(libre.top(), std::min(y, libre.top() + libre.height() - marco.height()));
    EXPECT_NEAR(marco.x(), x, 1) << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
    EXPECT_NEAR(marco.y(), y, 1) << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
    if (marco.width() <= libre.width() && marco.height() <= libre.height()) {
        EXPECT_TRUE(libre.contains(marco));
    }
}

struct VentanasFijas : MapaEnPrograma {
    VentanasFijas() : MapaEnPrograma("w_fijas_") {}
    void TearDown() override {
        if (p.ventana) {
            estado().RedModificada = false;
            Accion("cierrared");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        MapaEnPrograma::TearDown();
    }
    // The main window off the screen's centre and smaller than it: a window
    // centred on it would not be where the program centres its windows.
    void ApartaPrincipal() {
        VentanaPrincipal& v = *p.ventana;
        const QRect libre = v.screen()->availableGeometry();
        v.showNormal();
        v.setGeometry(libre.left() + 20, libre.top() + 20, libre.width() / 2, libre.height() / 2);
        QCoreApplication::processEvents();
    }
};

// Every window with a fixed border, each from where the user opens it.
TEST_F(VentanasFijas, EachIsHeldAtTheSizeItsContentsNeed) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    std::map<std::string, QSize> vistas;
    auto mira = [&](const char* que) {
        return [&vistas, que](QWidget* w) {
            vistas[que] = Fija(w, que);
            w->hide();
        };
    };

    // "Demanda aleatoria..." and its "Encadenados".
    Accion("DemandaAleatoria");
    auto* sorteo = v.findChild<SorteoForm*>();
    ASSERT_TRUE(sorteo && sorteo->isVisible()) << ui.Ultimo();
    vistas["Sorteos aleatorios"] = Fija(sorteo, "Sorteos aleatorios");
    AlAparecer("Sorteos encadenados", mira("Sorteos encadenados"));
    sorteo->encadena->click();
    sorteo->hide();

    // "Configuración...": the report part shown and hidden, each at its own size.
    QSize sinInforme, conInforme, otraVez;
    AlAparecer("Alarmas", [&](QWidget* w) {
        sinInforme = Fija(w, "Alarmas");
        Pulsa(w, "Informe ---->");
        conInforme = Fija(w, "Alarmas con su informe");
        Pulsa(w, "Informe ---->");
        otraVez = Fija(w, "Alarmas sin su informe");
        Pulsa(w, "Cancelar");
    });
    Accion("Configuracion");
    EXPECT_GT(conInforme.width(), sinInforme.width());
    EXPECT_EQ(otraVez, sinInforme);

    // The results window's "Filtrar".
    Accion("calcula");
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    Accion("tb:TabRes");
    Resuls::VentanaResultados* res = Resuls::Resultados();
    ASSERT_TRUE(res && res->isVisible());
    AlAparecer("Filtro Para Tabla de Resultados", mira("Filtro Para Tabla de Resultados"));
    res->findChild<QAction*>("mnuFiltrar")->trigger();
    Accion("tb:QuitLeyCo");

    // The graph's "Título...", after a run and its tables.
    Accion("tb:reloj");
    auto* evolu = v.findChild<EvoluForm*>();
    ASSERT_TRUE(evolu && evolu->isVisible());
    CincoIntervalos(evolu);
    Accion("ResEvolucion");
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    ASSERT_TRUE(t && t->isVisible());
    emit t->Rejilla->clicked(t->Rejilla->model()->index(0, 1));
    t->Command1->click();
    evolucion::VentanaGrafico* g = t->Grafico();
    ASSERT_NE(g, nullptr) << ui.Ultimo();
    AlAparecer(QString::fromUtf8("Nombre del Gráfico"), mira("Nombre del Gráfico"));
    g->titulo->trigger();
    g->close();
    evolucion::CierraTablas();
    Accion("tb:QuitLeyCo");

    // "Di&mensionar Red" with the Vandrel target: its presentation, then the
    // wizard's first page, left.
    AlAparecer(QString::fromUtf8("Selección de Dimensionado"), [](QWidget* w) {
        Pulsa(w, "Dimensionado VANDREL");
        Pulsa(w, "Aceptar");
    });
    AlAparecer("VANDREL", [&](QWidget* w) {
        vistas["VANDREL"] = Fija(w, "VANDREL");
        Pulsa(w, "Aceptar");
    });
    AlAparecer("Predimensionado VANDREL", [](QWidget* w) { w->close(); });
    Accion("Dimensionar");
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    // "Calcular" on a network with two junctions fed by nothing.
    {
        namespace T = CodigoTipoNodo;
        const int a = Union("AISL1", 100), b = Union("AISL2", 100);
        red().NodosUnion[a].X = red().NodosUnion[b].X = 10;
        red().NodosUnion[a].Y = 10;
        red().NodosUnion[b].Y = 20;
        Tubo("TAISL", T::NodoUnion, a, T::NodoUnion, b);
        AlAparecer("Nodos Aislados", mira("Nodos Aislados"));
        Accion("calcula");
    }

    // The drip-lateral tool: the stretch editor on its first point.
    {
        Red& r = red();
        int a = 0, b = 0;
        for (int i = 1; i <= r.NumHidrantes && !b; ++i)
            for (int j = i + 1; j <= r.NumHidrantes && !b; ++j)
                if (NETS::CuentaElementosEntreNodos(5, i, 5, j, r) == 0) a = i, b = j;
        ASSERT_GT(b, 0);
        Accion("tb:egoteo");
        const float xa = r.Hidrantes[a].X, ya = r.Hidrantes[a].Y, xb = r.Hidrantes[b].X, yb = r.Hidrantes[b].Y;
        Clic(xa, ya);
        const float d = v.Mapa()->vista.EscalaMapa().Ancho * 0.03f;
        AlAparecer("SubNodos", mira("tramo de ramal"));
        Clic(xa + (xb - xa) / 3 + d, ya + (yb - ya) / 3 + d);
    }

    // "Abrir &Digitalización..." after the network is closed.
    {
        ui.respuestas = {Respuesta::No};
        estado().RedModificada = false;
        ASSERT_TRUE(v.comandos.CierraRed());
        ui.respuestas.clear();
        const auto puntos = carpeta / "puntos.dig";
        std::ofstream(puntos) << "N1,100,200,10\nN2,500,150,12\n";
        Cuando("QFileDialog", [puntos](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            EligeEnDialogo(d, QString::fromStdString(puntos.string()));
            static_cast<QDialog*>(d)->accept();
        });
        Cuando("digita", [&](QWidget* w) {
            vistas["Digitalización"] = Fija(w, "Digitalización");
            AceptaConBoton(w);
        });
        Cuando("escala", AceptaConBoton);
        Accion("M1OpenInput");
    }

    for (const char* que : {"Sorteos aleatorios", "Sorteos encadenados", "Filtro Para Tabla de Resultados",
                            "Nombre del Gráfico", "VANDREL", "Nodos Aislados", "tramo de ramal", "Digitalización"})
        EXPECT_TRUE(vistas.count(que)) << "not seen: " << que;
    EXPECT_FALSE(sinInforme.isEmpty());
}

// "Sorteos aleatorios" and "Alarmas" come up where the program centres its
// secondary windows, wherever the main window stands.
TEST_F(VentanasFijas, DrawAndAlarmWindowsArePlacedOnTheScreenNotOnTheMainWindow) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    ApartaPrincipal();
    Accion("DemandaAleatoria");
    auto* sorteo = v.findChild<SorteoForm*>();
    ASSERT_TRUE(sorteo && sorteo->isVisible()) << ui.Ultimo();
    EnSuSitio(sorteo, "Sorteos aleatorios");
    sorteo->hide();
    bool vista = false;
    AlAparecer("Alarmas", [&](QWidget* w) {
        vista = true;
        EnSuSitio(w, "Alarmas");
        Pulsa(w, "Cancelar");
    });
    Accion("Configuracion");
    EXPECT_TRUE(vista);
}

// The run dialog and its pattern window, opened again and again, land where
// they did the first time, at the program's centred place.
TEST_F(VentanasFijas, RunAndPatternWindowsLandAtTheSamePlaceAtEveryOpening) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    ApartaPrincipal();
    std::vector<QRect> evolu, patron;
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        Accion("tb:reloj");
        auto* f = v.findChild<EvoluForm*>();
        ASSERT_TRUE(f && f->isVisible()) << ui.Ultimo();
        QCoreApplication::processEvents();
        evolu.push_back(f->geometry());
        EnSuSitio(f, "evolución temporal");
        AlAparecer("Patron", [&](QWidget* w) {
            patron.push_back(w->geometry());
            EnSuSitio(w, "patrones");
            static_cast<QDialog*>(w)->reject();
        });
        Pulsa(f, "Patrones");
        f->hide();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(patron.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(evolu[i].topLeft(), evolu[0].topLeft()) << evolu[i].x() << "," << evolu[i].y();
        EXPECT_EQ(patron[i].topLeft(), patron[0].topLeft()) << patron[i].x() << "," << patron[i].y();
    }
}

// The windows the program centres, opened as the user opens them with the
// main window off the screen's centre: each comes up at the routine's place,
// not on the window it belongs to, and whole in the screen's free area.
TEST_F(VentanasFijas, CentredWindowsComeUpAtTheRoutinesPlaceNotOnTheirOwner) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    ApartaPrincipal();
    std::set<std::string> vistas;
    auto mira = [&](const char* que, bool cierra = true) {
        return [&vistas, que, cierra](QWidget* w) {
            QCoreApplication::processEvents();
            DondeLaRutina(w, que);
            vistas.insert(que);
            if (cierra) w->hide();
        };
    };

    // "Ayuda → Acerca de... → Continuar": the information window.
    Accion("acerca");
    auto* about = v.findChild<QDialog*>("about");
    ASSERT_TRUE(about && about->isVisible());
    Pulsa(about, "Continuar");
    auto* about2 = v.findChild<QDialog*>("about2");
    ASSERT_TRUE(about2 && about2->isVisible());
    mira("informacion")(about2);

    // The graph's "Título...".
    Accion("tb:reloj");
    auto* evolu = v.findChild<EvoluForm*>();
    ASSERT_TRUE(evolu && evolu->isVisible());
    CincoIntervalos(evolu);
    Accion("ResEvolucion");
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    ASSERT_TRUE(t && t->isVisible());
    emit t->Rejilla->clicked(t->Rejilla->model()->index(0, 1));
    t->Command1->click();
    evolucion::VentanaGrafico* g = t->Grafico();
    ASSERT_NE(g, nullptr) << ui.Ultimo();
    AlAparecer(QString::fromUtf8("Nombre del Gráfico"), mira("Nombre del Gráfico"));
    g->titulo->trigger();
    g->close();
    evolucion::CierraTablas();
    Accion("tb:QuitLeyCo");

    // "Calcular" on a network with two junctions fed by nothing.
    {
        namespace T = CodigoTipoNodo;
        const int a = Union("AISL1", 100), b = Union("AISL2", 100);
        red().NodosUnion[a].X = red().NodosUnion[b].X = 10;
        red().NodosUnion[a].Y = 10;
        red().NodosUnion[b].Y = 20;
        Tubo("TAISL", T::NodoUnion, a, T::NodoUnion, b);
        AlAparecer("Nodos Aislados", mira("Nodos Aislados"));
        Accion("calcula");
    }

    // The drip-lateral tool: the stretch editor on its first point.
    {
        Red& r = red();
        int a = 0, b = 0;
        for (int i = 1; i <= r.NumHidrantes && !b; ++i)
            for (int j = i + 1; j <= r.NumHidrantes && !b; ++j)
                if (NETS::CuentaElementosEntreNodos(5, i, 5, j, r) == 0) a = i, b = j;
        ASSERT_GT(b, 0);
        Accion("tb:egoteo");
        const float xa = r.Hidrantes[a].X, ya = r.Hidrantes[a].Y, xb = r.Hidrantes[b].X, yb = r.Hidrantes[b].Y;
        Clic(xa, ya);
        const float d = v.Mapa()->vista.EscalaMapa().Ancho * 0.03f;
        AlAparecer("SubNodos", mira("tramo de ramal"));
        Clic(xa + (xb - xa) / 3 + d, ya + (yb - ya) / 3 + d);
    }

    // "Abrir &Digitalización..." after the network is closed.
    {
        ui.respuestas = {Respuesta::No};
        estado().RedModificada = false;
        ASSERT_TRUE(v.comandos.CierraRed());
        ui.respuestas.clear();
        const auto puntos = carpeta / "puntos.dig";
        std::ofstream(puntos) << "N1,100,200,10\nN2,500,150,12\n";
        Cuando("QFileDialog", [puntos](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            EligeEnDialogo(d, QString::fromStdString(puntos.string()));
            static_cast<QDialog*>(d)->accept();
        });
        Cuando("digita", [&](QWidget* w) {
            mira("Digitalización", false)(w);
            AceptaConBoton(w);
        });
        Cuando("escala", AceptaConBoton);
        Accion("M1OpenInput");
    }

    for (const char* que :
         {"informacion", "Nombre del Gráfico", "Nodos Aislados", "tramo de ramal", "Digitalización"})
        EXPECT_TRUE(vistas.count(que)) << "not seen: " << que;
}

// The map's view dialogs, with the main window off the screen's centre:
// "Escala...", its "&Desplazar origen" and "Buscar" come up at the routine's
// place, not on the window they belong to.
TEST_F(VentanasFijas, ScaleShiftAndSearchComeUpAtTheRoutinesPlace) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    ApartaPrincipal();
    std::set<std::string> vistas;
    AlAparecer("escala", [&](QWidget* w) {
        QCoreApplication::processEvents();
        DondeLaRutina(w, "Escala");
        vistas.insert("Escala");
        AlAparecer("  Desplazamiento", [&](QWidget* d) {
            QCoreApplication::processEvents();
            DondeLaRutina(d, "Desplazamiento");
            vistas.insert("Desplazamiento");
            Pulsa(d, "Cancelar");
        });
        Pulsa(w, "Desplazar origen");
        Pulsa(w, "Cancelar");
    });
    Accion("Escala");
    Accion("Buscar");
    auto* bus = v.findChild<QDialog*>("bus");
    ASSERT_TRUE(bus && bus->isVisible());
    QCoreApplication::processEvents();
    DondeLaRutina(bus, "Búsqueda");
    bus->hide();
    for (const char* que : {"Escala", "Desplazamiento"})
        EXPECT_TRUE(vistas.count(que)) << "not seen: " << que;
}

// A maximised "Tablas para gráficos" asked for again from the menu stays
// maximised: the routine places only a window that is not.
TEST_F(VentanasFijas, MaximisedTablesStayMaximisedWhenAskedForAgain) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    Accion("tb:reloj");
    auto* evolu = v.findChild<EvoluForm*>();
    ASSERT_TRUE(evolu && evolu->isVisible());
    CincoIntervalos(evolu);
    Accion("ResEvolucion");
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    ASSERT_TRUE(t && t->isVisible());
    t->showMaximized();
    QCoreApplication::processEvents();
    const QSize maximo = t->size();
    ASSERT_TRUE(t->isMaximized());
    Accion("ResEvolucion");
    QCoreApplication::processEvents();
    EXPECT_TRUE(t->isVisible());
    EXPECT_TRUE(t->isMaximized());
    EXPECT_EQ(t->size(), maximo) << t->width() << "x" << t->height();
    // Put back to its normal state, it is centred again at its next asking.
    t->showNormal();
    QCoreApplication::processEvents();
    Accion("ResEvolucion");
    QCoreApplication::processEvents();
    EXPECT_FALSE(t->isMaximized());
    DondeLaRutina(t, "Tablas para gráficos");
    evolucion::CierraTablas();
}

} // namespace
