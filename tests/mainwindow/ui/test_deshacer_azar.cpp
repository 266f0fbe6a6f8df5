// Random networks of every kind opened in the program and edited on the map
// with a random sequence of commands, "A&brir al crear" on or off: after each
// command that changes the network, "Deshacer" gives back the saved file of
// before it and "Rehacer" the one after it, byte for byte. A seeded table:
// OMBREX_REDES_AZAR=n (or first:n) runs n networks instead of the few of
// every run.
#include "../../model/FicherosPrueba.h"
#include "../../model/RedAleatoria.h"
#include "Comun.h"
#include "MapaPrueba.h"
#include "Module3.h"
#include "Prefijos.h"
#include "RedMapaModelo.h"
#include "VentanaMapa.h"
#include "EdicionRed.h"
#include "NETS.h"
#include "ReferenciasRed.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <iostream>
#include <map>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

constexpr int OrdenesPorRed = 12;

// Where two saved files part, for the message.
std::string Desde(const std::string& a, const std::string& b) {
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    return "the files part at byte " + std::to_string(k) + " (" + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + " bytes)";
}

struct Veces {
    int hechas = 0, cambios = 0, fallos = 0;
};
// Over the whole table, for the closing line.
std::map<std::string, Veces>& Recuento() {
    static std::map<std::string, Veces> r;
    return r;
}

class DeshacerAzar : public MapaEnPrograma, public ::testing::WithParamInterface<std::uint64_t> {
  protected:
    DeshacerAzar() : MapaEnPrograma("w_deshacer_azar_"), azar(GetParam() * 7919 + 3) {}

    // The network as a save writes it: with the map's view, and on a copy
    // (the writer sets defaults).
    std::string Fichero() const {
        Red c = red();
        mapa::VistaAModelo(p.ventana->Mapa()->vista, c.Vista);
        return ficheros::BytesRed(c, ajustes());
    }

    // A point of the visible map, away from its edges.
    std::pair<float, float> Punto() {
        const mapa::Escala s = p.ventana->Mapa()->vista.EscalaMapa();
        return {s.Izquierda + s.Ancho * azar.F(0.05, 0.95), s.Arriba + s.Alto * azar.F(0.05, 0.95)};
    }
    // A node of the kinds given, at random: kind and index (0 when none).
    std::pair<int, int> Nodo(int desde = T::NodoUnion, int hasta = T::Emisor) {
        std::vector<std::pair<int, int>> v;
        for (int t = desde; t <= hasta; ++t)
            for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i)
                v.emplace_back(t, i);
        if (v.empty()) return {0, 0};
        return v[static_cast<std::size_t>(azar.E(0, static_cast<int>(v.size()) - 1))];
    }
    // Where a click hits a node: the kinds drawn above their point are hit there.
    QPointF EnNodo(int t, int i) const {
        const bool centrado = t == T::NodoUnion || t == T::NodoConsumoConocido || t == T::Hidrante;
        return Px(noveda::XNodo(t, i), noveda::YNodo(t, i)) - QPointF(0, centrado ? 0 : 6);
    }
    void ClicNodo(int t, int i) { ClicPx(EnNodo(t, i)); }

    // A rectangle round a node: what it catches is selected.
    bool Selecciona() {
        const auto [t, i] = Nodo(T::NodoUnion, T::NodoDobleCondicion);
        if (!i) return false;
        const float x = noveda::XNodo(t, i), y = noveda::YNodo(t, i), d = azar.F(5, 300);
        Accion("tb:sele");
        Arrastra(x - d, y - d, x + d, y + d);
        return red().NumNodosSeleccionados > 0;
    }

    // One command at random; answers its name.
    std::string Orden() {
        Red& r = red();
        ui.respuestas = {Respuesta::Si, Respuesta::Si, Respuesta::Si};
        switch (azar.E(0, 9)) {
        case 0: {
            Accion("tb:nu");
            const auto [x, y] = Punto();
            Clic(x, y);
            return "nodo de unión";
        }
        case 1:
        case 2: {
            const auto [ta, ia] = Nodo(T::NodoUnion, T::NodoDobleCondicion);
            const auto [tb, ib] = Nodo(T::NodoUnion, T::NodoDobleCondicion);
            if (!ia) return "";
            Accion("tb:etubo");
            ClicNodo(ta, ia);
            for (int k = azar.E(0, 2); k > 0; --k) {
                const auto [x, y] = Punto();
                Clic(x, y);
            }
            ClicNodo(tb, ib);
            return ajustes().ApertAutom == 1 ? "conducción con su diálogo" : "conducción dibujada";
        }
        case 3: {
            // "¿Realmente desea eliminar …?" has "Aceptar" and "Cancelar".
            ui.respuestas = {Respuesta::Aceptar};
            Accion("tb:borra");
            if (azar.P(0.5) && r.NumConducciones > 0) {
                const int k = azar.E(1, r.NumConducciones);
                const auto& c = r.Conducciones[k];
                // The middle of its first stretch, from its start node to its
                // first vertex (or its end node).
                const bool vertice = c.NumVertices > 0 && c.Vertices.Valido(1);
                const float x0 = noveda::XNodo(c.TipoNodoInicial, c.IndNodoInicial);
                const float y0 = noveda::YNodo(c.TipoNodoInicial, c.IndNodoInicial);
                const float x1 = vertice ? c.Vertices[1].X : noveda::XNodo(c.TipoNodoFinal, c.IndNodoFinal);
                const float y1 = vertice ? c.Vertices[1].Y : noveda::YNodo(c.TipoNodoFinal, c.IndNodoFinal);
                Clic((x0 + x1) / 2, (y0 + y1) / 2);
                return "borrar elemento";
            }
            const auto [t, i] = Nodo();
            if (i) ClicNodo(t, i);
            return "borrar nodo";
        }
        case 4:
            if (!Selecciona()) return "";
            Accion("tb:borra");
            return "borrar selección";
        case 5: {
            if (!Selecciona()) return "";
            Accion("Copiar");
            p.ventana->Mapa()->editor.enlaces.PidePrefijoPegar = [] { prefijos::AceptaPegar(estado(), "Ñ"); };
            Accion("Pegar");
            return "copiar y pegar";
        }
        case 6: {
            if (!Selecciona()) return "";
            const auto& ed = p.ventana->Mapa()->editor;
            const int t = TipoPar(r.NodosSeleccionados, 1), i = IndicePar(r.NodosSeleccionados, 1);
            ClicNodo(t, i); // a press inside the selection shows its box
            if (!ed.CajaVisible) return "";
            const MarcoSeleccion m = ed.caja;
            const auto [x, y] = Punto();
            Arrastra(m.Left + m.Width / 2, m.Top - m.Height / 2, x, y);
            return "mover selección";
        }
        case 7: {
            const auto [t, i] = Nodo(T::NodoUnion, T::NodoDobleCondicion);
            if (!i || !FormasEnPrueba().deshacerEmisorNuevo) return "";
            Accion("tb:nemis");
            const auto [x, y] = Punto();
            Clic(x, y);
            ClicNodo(t, i);
            return "emisor";
        }
        case 8: {
            const auto [t, i] = Nodo(T::Hidrante, T::Hidrante);
            if (!i) return "";
            Accion("tb:grifo");
            ClicNodo(t, i);
            return "abrir o cerrar hidrante";
        }
        default: {
            const auto [t, i] = Nodo();
            if (!i) return "";
            Accion("tb:sele");
            const QPointF q = EnNodo(t, i);
            ClicPx(q);
            QWidget* l = p.ventana->Mapa()->Lienzo();
            QMouseEvent e(QEvent::MouseButtonDblClick, q, l->mapToGlobal(q), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(l, &e);
            return "aceptar el diálogo del nodo";
        }
        }
    }

    Azar azar;
};

// A window a command opens is accepted as it stands; one that refuses is
// closed, so that nothing waits.
void AceptaVentanas() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    QPushButton* vale = nullptr;
    for (const char* n : {"EmisorAceptar", "propeleok"})
        if (!vale) vale = w->findChild<QPushButton*>(n);
    if (!vale)
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->text().remove('&') == "Aceptar") vale = b;
    if (vale) vale->click();
    if (!w->isVisible()) return;
    if (auto* d = w->findChild<QPushButton*>("EmisorDestruir")) d->click();
    if (w->isVisible()) w->close();
}

TEST_P(DeshacerAzar, EveryEditIsUndoneAndRedoneExactly) {
    const RedAleatoria s = GeneraRedAleatoria(GetParam());
    {
        Red o = s.red;
        ASSERT_TRUE(ficheros::GuardaRed(carpeta / "ejemplo.red", o, s.ajustes)) << ui.Ultimo();
    }
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    mapa::VentanaMapa& m = *v.Mapa();
    m.vista.VistaCompleta();
    m.MuestraVistaActual();
    QCoreApplication::processEvents();
    ajustes().ApertAutom = azar.P(0.3) || !FormasEnPrueba().deshacerTuberiaDibujada ? 1 : 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, AceptaVentanas);
    vigia.start(5);

    for (int k = 0; k < OrdenesPorRed; ++k) {
        const std::string antes = Fichero();
        const std::string orden = Orden();
        Accion("tb:sele"); // a pipe or an emitter left half-drawn is dropped
        if (orden.empty()) continue;
        SCOPED_TRACE("red " + std::to_string(GetParam()) + ", orden " + std::to_string(k + 1) + ": " + orden);
        Veces& c = Recuento()[orden];
        ++c.hechas;
        const std::string despues = Fichero();
        if (despues == antes) continue;
        ++c.cambios;
        const std::string punto = v.Accion("Deshacer")->text().toStdString();
        bool bien = v.Accion("Deshacer")->isEnabled();
        EXPECT_TRUE(bien) << "the network changed and there is nothing to undo";
        if (bien) {
            Accion("Deshacer");
            const std::string deshecho = Fichero();
            bien = deshecho == antes;
            EXPECT_TRUE(bien) << "\"" << punto << "\" does not give back the network of before: "
                              << Desde(antes, deshecho);
        }
        if (bien) {
            Accion("Rehacer");
            const std::string rehecho = Fichero();
            bien = rehecho == despues;
            EXPECT_TRUE(bien) << "\"Rehacer\" does not give back the network of after: " << Desde(despues, rehecho);
        }
        if (!bien) {
            ++c.fallos;
            break; // what follows would start from a network no one made
        }
    }
    vigia.stop();
    p.ventana.reset();
}

// The same networks edited with elements and emitters left half made and
// then "Deshacer", "Rehacer", "G&uardar red" or a deletion of the node begun
// at, before the next click on a node: after every command no record refers to
// a node or pipe that is not there, and every file saved opens again whole,
// without a word.
TEST_P(DeshacerAzar, AnElementHalfMadeNeverOutlivesTheNodeItBeganAt) {
    const RedAleatoria s = GeneraRedAleatoria(GetParam());
    {
        Red o = s.red;
        ASSERT_TRUE(ficheros::GuardaRed(carpeta / "ejemplo.red", o, s.ajustes)) << ui.Ultimo();
    }
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    m.vista.VistaCompleta();
    m.MuestraVistaActual();
    QCoreApplication::processEvents();
    ajustes().ApertAutom = azar.P(0.5) ? 1 : 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, AceptaVentanas);
    vigia.start(5);
    const auto guardadoAbre = [&](const std::string& donde) {
        Red l;
        prueba::Capacidades(l, 4000);
        Ajustes a;
        ficheros::FinIlegible fin;
        const std::string d = prueba::LeeFicheroEntero(carpeta / "ejemplo.red");
        bool abre = true;
        try {
            ficheros::LeeRedBytes(d, l, a, nullptr, true, &fin);
        } catch (const std::exception&) {
            abre = false;
        }
        ++Recuento()["guardado"].hechas;
        const bool bien = abre && !fin.Alguno() && ficheros::ReferenciasRotas(l).empty();
        if (!bien) ++Recuento()["guardado"].fallos;
        EXPECT_TRUE(bien) << donde << ": the saved file "
                          << (abre ? ficheros::MensajeFinIlegible(carpeta / "ejemplo.red", fin) : "does not open");
    };
    for (int k = 0; k < OrdenesPorRed; ++k) {
        ui.respuestas = {Respuesta::Si, Respuesta::Si, Respuesta::Si};
        std::string orden;
        if (azar.P(0.4)) {
            orden = Orden();
        } else {
            // Half made: a pipe, valve, pump or element without characteristic
            // begun at a node (a pipe perhaps through a point), or an emitter
            // waiting for its pipe (perhaps after a click beside every node).
            static const char* const herramientas[] = {"tb:etubo", "tb:evalv", "tb:ebomba", "tb:esk", "tb:nemis"};
            const char* h = herramientas[azar.E(0, 4)];
            const auto [t, i] = Nodo(T::NodoUnion, T::NodoDobleCondicion);
            if (!i) continue;
            Accion(h);
            if (std::string(h) == "tb:nemis") {
                const auto [x, y] = Punto();
                Clic(x, y);
                if (azar.P(0.5)) {
                    const auto [x2, y2] = Punto();
                    Clic(x2, y2);
                }
            } else {
                ClicNodo(t, i);
                if (std::string(h) == "tb:etubo" && azar.P(0.5)) {
                    const auto [x, y] = Punto();
                    Clic(x, y);
                }
            }
            static const char* const cortes[] = {"Deshacer", "Rehacer", "guardared", "borrar el nodo inicial"};
            const int c = azar.E(0, 3);
            orden = std::string(h + 3) + " y " + cortes[c];
            if (c == 3) {
                // The node begun at deleted through the menu-less way the
                // network allows: the model's own deletion, the drawing left on.
                if (Module3::NumNodosDeTipo(t) >= i && NETS::CuentaElementosDeNodo(t, i) == 0) {
                    Nodos::ActualizaIndiceNodosElementos(t, i);
                    Nodos::borranodoviejo(t, i);
                }
            } else {
                Accion(cortes[c]);
            }
            if (c == 2) guardadoAbre(orden);
            // The next click on a node, with the tool still on.
            const auto [t2, i2] = Nodo(T::NodoUnion, T::NodoDobleCondicion);
            if (i2) ClicNodo(t2, i2);
        }
        Accion("tb:sele"); // what is still half made is dropped
        if (orden.empty()) continue;
        SCOPED_TRACE("red " + std::to_string(GetParam()) + ", orden " + std::to_string(k + 1) + ": " + orden);
        Veces& v = Recuento()["a medias: " + orden];
        ++v.hechas;
        const auto rotas = ficheros::ReferenciasRotas(red());
        if (!rotas.empty()) ++v.fallos;
        EXPECT_TRUE(rotas.empty()) << "a record refers to a node or pipe that is not there:"
                                   << ficheros::ListaNombrada(rotas);
    }
    vigia.stop();
    ui.respuestas = {Respuesta::Si};
    Accion("guardared");
    guardadoAbre("at the end");
    p.ventana.reset();
}

std::vector<std::uint64_t> Redes() {
    const auto [primera, n] = SemillasAzar(2);
    std::vector<std::uint64_t> v;
    for (int k = 0; k < n; ++k)
        v.push_back(primera + static_cast<std::uint64_t>(k));
    return v;
}

INSTANTIATE_TEST_SUITE_P(Semillas, DeshacerAzar, ::testing::ValuesIn(Redes()));

// The counts of the table, by command, after the last network.
class InformeDeshacer : public ::testing::Environment {
  public:
    void TearDown() override {
        for (const auto& [orden, c] : Recuento())
            std::cout << "[ deshacer ] " << orden << ": " << c.hechas << " veces, " << c.cambios
                      << " con cambios, " << c.fallos << " fallos\n";
    }
};
const auto* const informe = ::testing::AddGlobalTestEnvironment(new InformeDeshacer);

} // namespace
