// Every form and dialog of the program, as the program builds it, at the
// default font: no label, caption, check box, option button, push button or
// frame title cut or covered, no check box over a frame's title, no window
// narrower than its title. One table of forms: a new form is one more row.
#include "Asistente.h"
#include "BasesCatalogo.h"
#include "DialogosElementos.h"
#include "DialogosVandrel.h"
#include "DialogosVandrelQt.h"
#include "FormularioComentarios.h"
#include "VentanaMapa.h"
#include "Dimensionado.h"
#include "PaginasQt.h"
#include "RevisaClement.h"
#include "ProgramaPrueba.h"
#include "Red.h"
#include "TextosEnteros.h"
#include "VentanaGoteo.h"
#include "VentanaNodos.h"
#include "VentanaPrincipal.h"

#include <QAction>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QSet>
#include <QTimer>
#include <map>
#include <memory>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// Qt's own dialogs (file, colour, font) are not the program's forms: closed unread.
bool DialogoDeQt(const QWidget* w) {
    return qobject_cast<const QFileDialog*>(w) || qobject_cast<const QColorDialog*>(w) ||
           qobject_cast<const QFontDialog*>(w) || qobject_cast<const QMessageBox*>(w) ||
           w->inherits("QPrintDialog") || w->inherits("QPageSetupDialog");
}

bool EsVentana(const QWidget* w) {
    const Qt::WindowType t = w->windowType();
    return w->isWindow() && (t == Qt::Window || t == Qt::Dialog || t == Qt::Tool) && w->isVisible();
}

QList<QWidget*> Ventanas() {
    QList<QWidget*> v;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (EsVentana(w)) v << w;
    return v;
}

void Cierra(QWidget* w) {
    if (!w || !w->isVisible()) return;
    w->close();
    if (w && w->isVisible()) w->hide();
}

// A button of the window by its name or its text (without its "&").
QAbstractButton* Boton(QWidget* w, const QString& nombre) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->objectName() == nombre || QString(b->text()).remove('&').trimmed() == nombre) return b;
    return nullptr;
}

// Presses a button of `w` (or triggers its menu item) by name or text and
// says whether it was there and enabled.
bool Pulsa(QWidget* w, const QString& nombre) {
    if (QAbstractButton* b = Boton(w, nombre); b && b->isEnabled()) {
        b->click();
        return true;
    }
    for (QAction* a : w->findChildren<QAction*>())
        if ((a->objectName() == nombre || QString(a->text()).remove('&').trimmed() == nombre) && a->isEnabled()) {
            a->trigger();
            return true;
        }
    ADD_FAILURE() << "nothing to press: " << nombre.toStdString() << " in " << w->windowTitle().toStdString();
    return false;
}

// What one form showed: the windows read and the faults found.
struct Revision {
    QStringList vistas;
    std::vector<std::string> fallos;
};

// `mueve(w, ventana, n)` is asked each time the window `w` is the one to act
// on: `ventana` counts the case's windows in the order they came up, `n` the
// visits to this one, both from 0. It may press what opens the next window
// and say so (true), or leave it (false), and the window is closed.
using Mueve = std::function<bool(QWidget*, int, int)>;

// How long the windows a form left up may take to go: only a guard against
// a hang, far beyond what the busiest run takes.
constexpr int kEsperaMaximaMs = 120000;

// Opens a form with `abre` as the program does, reads every window it brings
// up, walks on with `mueve`, and closes what is left.
Revision Revisa(const std::function<void()>& abre, const Mueve& mueve) {
    Revision r;
    QList<QPointer<QWidget>> antes, leidas, ocupadas;
    QList<const QWidget*> orden; // compared, never read: a deleted window keeps its place
    for (QWidget* w : Ventanas())
        antes << w;
    auto esta = [](QList<QPointer<QWidget>>& l, QWidget* w) {
        l.removeAll(nullptr);
        return l.contains(w);
    };
    auto lee = [&](QWidget* w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        r.vistas << w->windowTitle();
        for (const std::string& f : TextosCortadosEnPestanas(w))
            r.fallos.push_back("\"" + w->windowTitle().toStdString() + "\": " + f);
    };
    QTimer t;
    t.setInterval(5);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // A window hidden and shown again is read again.
        leidas.removeAll(nullptr);
        for (auto it = leidas.begin(); it != leidas.end();)
            it = (*it)->isVisible() ? std::next(it) : leidas.erase(it);
        QList<QWidget*> candidatas;
        if (QWidget* m = QApplication::activeModalWidget())
            candidatas << m;
        else
            candidatas = Ventanas();
        for (QWidget* w : candidatas) {
            if (!w->isVisible() || esta(ocupadas, w) || esta(antes, w)) continue;
            ocupadas << w;
            if (DialogoDeQt(w)) {
                QTimer::singleShot(0, w, [w] { Cierra(w); });
                continue;
            }
            if (!esta(leidas, w)) {
                leidas << w;
                lee(w);
            }
            if (!orden.contains(w)) orden << w;
            const int ventana = static_cast<int>(orden.indexOf(w));
            QPointer<QWidget> p(w);
            QTimer::singleShot(0, [&, p, ventana] {
                if (!p) return;
                const int n = p->property("visitas").toInt();
                p->setProperty("visitas", n + 1);
                const bool sigue = mueve && n < 20 && mueve(p, ventana, n);
                ocupadas.removeAll(p);
                if (!sigue) Cierra(p);
            });
            break;
        }
    });
    t.start();
    abre();
    // The modeless windows it left up, and what they open, until none is
    // left: the timer takes one window a turn, however slowly its turns come.
    const QDeadlineTimer limite(kEsperaMaximaMs);
    for (int i = 0; !limite.hasExpired(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        ocupadas.removeAll(nullptr);
        bool quedan = !ocupadas.isEmpty();
        for (QWidget* w : Ventanas())
            quedan = quedan || !esta(antes, w);
        if (!quedan && i > 20) break;
    }
    t.stop();
    for (QWidget* w : Ventanas())
        if (!esta(antes, w)) {
            ADD_FAILURE() << "left open: " << w->windowTitle().toStdString();
            w->hide();
        }
    return r;
}

struct Formulario {
    const char* nombre;
    std::function<void(VentanaPrincipal&)> abre;
    int ventanas = 1; // windows it shows at least, its own included
    Mueve mueve = {};
    bool titulo = true; // its caption is looked at too
};

// Presses the buttons named on the case's first window, one per visit, then leaves it.
Mueve PulsaEnOrden(QStringList botones) {
    return [botones](QWidget* w, int ventana, int n) {
        return ventana == 0 && n < botones.size() && Pulsa(w, botones[n]);
    };
}

// The menu item or tool-bar button by its name.
std::function<void(VentanaPrincipal&)> Menu(const char* nombre) {
    return [nombre](VentanaPrincipal& v) {
        QAction* a = v.Accion(nombre);
        ASSERT_NE(a, nullptr) << nombre;
        ASSERT_TRUE(a->isEnabled()) << nombre;
        a->trigger();
    };
}

// A free spot of the map for a new node.
constexpr float X = 13.0f, Y = 17.0f;

// A new element of `tipo` from the first junction to the second, as the map hands it over.
NuevoElementoMapa Entre(int tipo) {
    const Red& r = red();
    NuevoElementoMapa n;
    n.Tipo = tipo;
    n.TipoNodoInicial = n.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
    n.IndNodoInicial = 1;
    n.IndNodoFinal = 2;
    if (r.NumNodosUnion >= 2) {
        n.IdNodoInicial = QString::fromStdString(r.NodosUnion[1].Id.str()).trimmed().toStdString();
        n.IdNodoFinal = QString::fromStdString(r.NodosUnion[2].Id.str()).trimmed().toStdString();
    } else {
        ADD_FAILURE() << "the example has fewer than two junctions";
    }
    n.Longitud = 100;
    return n;
}

// The program's forms that need no results.
std::vector<Formulario> FormulariosSinResultados() {
    namespace N = CodigoTipoNodo;
    namespace E = CodigoTipoElemento;
    auto nodo = [](int modo) { return [modo](VentanaPrincipal&) { Nodos::CreaNodoSegunModo(modo, X, Y); }; };
    auto existente = [](int tipo) {
        return [tipo](VentanaPrincipal&) {
            const Red& r = red();
            int k = 1;
            // A pipe that is an emitter's own opens the emitter dialog.
            if (tipo == E::Conduccion)
                while (k <= r.NumConducciones && r.Conducciones[k].TipoNodoFinal == N::Emisor)
                    ++k;
            dialogos::MuestraDatosElemento(tipo, k);
        };
    };
    // The dialog of a new element of `tipo` the map opens between the first two junctions.
    auto nuevo = [](int tipo) {
        return [tipo](VentanaPrincipal&) { dialogos::CreaElemento(Entre(tipo)); };
    };
    auto emisor = [](VentanaPrincipal&) {
        const Red& r = red();
        for (int k = 1; k <= r.NumConducciones; ++k)
            if (r.Conducciones[k].TipoNodoFinal == N::Emisor) return dialogos::MuestraDatosElemento(E::Conduccion, k);
        ADD_FAILURE() << "the example has no emitter";
    };
    return {
        {"Preferencias (cada pestaña)", Menu("Preferencias")},
        {"Nodo de unión", [](VentanaPrincipal&) { Nodos::sacaventananodo(1, N::NodoUnion, 1); }},
        {"Embalse", nodo(52)},
        {"Balsa", nodo(51)},
        {"Nodo de presión regulada", nodo(2)},
        {"Nodo de consumo conocido", nodo(4)},
        {"Hidrante regulador", nodo(50)},
        {"Nodo sin condición", nodo(7)},
        {"Nodo de doble condición", nodo(6)},
        {"Conducción y sus elementos singulares", existente(E::Conduccion), 2,
         PulsaEnOrden({"Añadir_Modificar"})},
        {"Válvula de regulación", existente(E::ValvulaRegulacion)},
        {"Bomba y su ajuste de curva", existente(E::Bomba), 2, PulsaEnOrden({"Command1"})},
        {"Emisor", emisor},
        {"Modular consumos", Menu("Modular")},
        {"Abrir/Cerrar hidrantes", Menu("AbrirCerrar")},
        {"Comentario nuevo", [](VentanaPrincipal& v) {
             mapa::ComentarioNuevo(X, Y, v.Mapa()->vista.MapXMax, v.Mapa()->vista.MapYMax,
                                   [](const std::string&) {}, &v);
         }},
        {"Escala y desplazamiento", Menu("Escala"), 2, PulsaEnOrden({"Desplazar origen"})},
        {"Búsqueda", Menu("Buscar")},
        {"Acerca de, información de inicio y créditos", Menu("acerca"), 3, [](QWidget* w, int, int n) {
             // "Continuar" of the about window, then of the start-up information.
             return n == 0 && w->objectName() != "creditos" && Pulsa(w, "Continuar");
         }},
        {"Información", Menu("Info")},
        {"Novedades", Menu("notast")},
        {"Unir redes", Menu("mnuUnirRedes")},
        {"Bases de datos", Menu("BaseDatos"), 5,
         [cuenta = std::make_shared<int>(0)](QWidget* w, int, int) {
             // The list of catalogues comes back after each one.
             const QStringList b = {"Goteros", "Accesorios", QString::fromUtf8("Válvulas"), "Emisores"};
             return w->objectName() == "BD" && *cuenta < 4 && Pulsa(w, b[(*cuenta)++]);
         }},
        {"Demanda aleatoria y sorteos encadenados", Menu("DemandaAleatoria"), 2, PulsaEnOrden({"Encadenados"})},
        {"Alarmas", Menu("Configuracion")},
        {"Evolución temporal y patrones", Menu("tb:reloj"), 2, PulsaEnOrden({"Patrones"})},
        {"Grupos de diseño inverso", Menu("GruposDisInv")},
        {"Selección de dimensionado", Menu("Dimensionar")},
        {"Predimensionado Kelvora", Menu("ExporKel")},
        {"Elemento sin característica", nuevo(E::Elesk)},
        {"Ramal de goteo", [](VentanaPrincipal&) { Goteo::creagotero(Entre(E::ConsumoEnRuta)); }},
        // The stretch editor, as the map opens it on the lateral's first point.
        {"Tramo de ramal de goteo", [](VentanaPrincipal&) { Goteo::PuntoGotero(N::NodoUnion, 1, X, Y); }},
    };
}

// The sizing's windows: every wizard page in both modes (the Vandrel
// materials page carries its database's path in its caption), the Kelvora
// variant, and the Vandrel options with the dialogs they open.
std::vector<Formulario> FormulariosDimensionado() {
    using asistente::Pagina;
    auto pagina = [](Pagina pg, int modo) {
        return [pg, modo](VentanaPrincipal& v) {
            asistente::InstalaVentanasAsistente(&v);
            varsdi1::CargaAsistente();
            auto& d = dimensionado();
            d.ModoExportacion = static_cast<std::int16_t>(modo);
            d.RutaFicheroMateriales = catalogos::RutaTrabajo(catalogos::kTuberias).string();
            auto& m = asistente::paginas().matKel;
            m.contador = 1000;
            asistente::PreparaMat(m);
            asistente::GanchosPaginas().Modal(pg);
        };
    };
    std::vector<Formulario> t;
    const std::pair<Pagina, const char*> paginas[] = {
        {Pagina::TitulKel, "título"},         {Pagina::DatosKel, "datos"},   {Pagina::ConfiKel, "configuración"},
        {Pagina::DisenKel, "criterios de diseño"}, {Pagina::EconoKel, "datos económicos"}, {Pagina::MatKel, "materiales"}};
    for (const auto& [pg, nombre] : paginas) {
        static std::vector<std::string> nombres;
        nombres.push_back(std::string("Página de ") + nombre + " (Kelvora)");
        t.push_back({nombres.back().c_str(), pagina(pg, 0)});
        nombres.push_back(std::string("Página de ") + nombre + " (Vandrel)");
        t.push_back({nombres.back().c_str(), pagina(pg, -1)});
    }
    t.push_back({"Variante Kelvora", [](VentanaPrincipal&) { GanchosAsistente().EligeVarianteKelvora(); }});
    t.push_back({"Opciones de Vandrel y sus diálogos",
                 [](VentanaPrincipal& v) {
                     dimensionado().ModoExportacion = -1;
                     vandrel::MuestraOpciones(&v);
                 },
                 4,
                 [](QWidget* w, int ventana, int n) {
                     const char* b[] = {"Determinar Tuberías Instaladas", "Forzar rugosidades en tuberías",
                                        "Establecer longitudes equivalentes en tuberías"};
                     return ventana == 0 && n < 3 && Pulsa(w, QString::fromUtf8(b[n]));
                 }});
    t.push_back({"Garantía de suministro", [](VentanaPrincipal&) { asistente::LlamaSelectiva(); }});
    t.push_back({"Caudales de Clèment", [](VentanaPrincipal&) { GanchosClement().MuestraCaudalesClement(); }});
    t.push_back({"Presentación de Vandrel", [](VentanaPrincipal&) { vandrel::GanchosSeleccion().Presentacion(); }});
    return t;
}

// The forms over a calculated network.
std::vector<Formulario> FormulariosConResultados() {
    return {
        {"Resultados y su filtro", Menu("Listado"), 2, PulsaEnOrden({"mnuFiltrar"})},
        {"Código de colores", Menu("CodigoColores")},
        // The floating legends keep their strip's width: their captions are not looked at.
        {"Leyenda de nodos", Menu("LeyendaNodos"), 1, {}, false},
        {"Leyenda de elementos", Menu("LeyendaElementos"), 1, {}, false},
    };
}

class TextosDeFormularios : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(prog.iniciado) << ui.Ultimo(); }
    ProgramaPrueba prog{"w_textos"};
    UiGuion& ui = prog.ui;
};

void RevisaTabla(VentanaPrincipal& v, const std::vector<Formulario>& tabla) {
    for (const Formulario& f : tabla) {
        SCOPED_TRACE(f.nombre);
        Revision r = Revisa([&] { f.abre(v); }, f.mueve);
        if (!f.titulo)
            r.fallos.erase(std::remove_if(r.fallos.begin(), r.fallos.end(),
                                          [](const std::string& s) { return s.find("título cortado") != std::string::npos; }),
                           r.fallos.end());
        EXPECT_GE(r.vistas.size(), f.ventanas) << r.vistas.join(" | ").toStdString();
        std::string fallos;
        for (const auto& s : r.fallos)
            fallos += "\n  " + s;
        EXPECT_TRUE(r.fallos.empty()) << r.vistas.join(" | ").toStdString() << fallos;
    }
}

TEST_F(TextosDeFormularios, NingunTextoCortadoALaFuentePorDefecto) {
    VentanaPrincipal& v = prog.Ventana();
    RevisaTabla(v, FormulariosSinResultados());
    RevisaTabla(v, FormulariosDimensionado());
    v.Calcular();
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    RevisaTabla(v, FormulariosConResultados());
}

} // namespace
