// Random editing of a network opened in the program, as a user edits it:
// the map editor's tools, the dialogs (accepted as they stand), cut,
// copy/paste and deletion. What the seeded tables of edit sequences share.
#pragma once

#include "../../model/RedAleatoria.h"
#include "Comun.h"
#include "MapaPrueba.h"
#include "Module3.h"
#include "Prefijos.h"
#include "RedMapaModelo.h"
#include "VentanaMapa.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ombrex::prueba {

// A window a command opens is accepted as it stands; one that refuses is
// closed, so that nothing waits.
inline void AceptaVentanas() {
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

class EdicionAzar : public MapaEnPrograma {
  protected:
    EdicionAzar(std::string prefijo, std::uint64_t semilla)
        : MapaEnPrograma(std::move(prefijo)), azar(semilla) {}

    // The random network of seed `semilla` saved as the example and opened
    // as AbreYMuestra opens it; nullptr when it could not be saved or the
    // program did not start.
    VentanaPrincipal* AbreRedAzar(std::uint64_t semilla) {
        const RedAleatoria s = GeneraRedAleatoria(semilla);
        Red o = s.red;
        if (!ficheros::GuardaRed(carpeta / "ejemplo.red", o, s.ajustes)) return nullptr;
        return AbreYMuestra();
    }
    // The program on the example, the whole network in view, every window a
    // command opens answered; nullptr when the program did not start.
    VentanaPrincipal* AbreYMuestra() {
        VentanaPrincipal* v = AbreEjemplo();
        if (!v) return nullptr;
        mapa::VentanaMapa& m = *v->Mapa();
        m.vista.VistaCompleta();
        m.MuestraVistaActual();
        QCoreApplication::processEvents();
        QObject::connect(&vigia, &QTimer::timeout, AceptaVentanas);
        vigia.start(5);
        return v;
    }
    void TearDown() override {
        vigia.stop();
        MapaEnPrograma::TearDown();
    }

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
    std::pair<int, int> Nodo(int desde = CodigoTipoNodo::NodoUnion, int hasta = CodigoTipoNodo::Emisor) {
        std::vector<std::pair<int, int>> v;
        for (int t = desde; t <= hasta; ++t)
            for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i)
                v.emplace_back(t, i);
        if (v.empty()) return {0, 0};
        return v[static_cast<std::size_t>(azar.E(0, static_cast<int>(v.size()) - 1))];
    }
    // Where a click hits a node: the kinds drawn above their point are hit there.
    QPointF EnNodo(int t, int i) const {
        const bool centrado = t == CodigoTipoNodo::NodoUnion || t == CodigoTipoNodo::NodoConsumoConocido ||
                              t == CodigoTipoNodo::Hidrante;
        return Px(noveda::XNodo(t, i), noveda::YNodo(t, i)) - QPointF(0, centrado ? 0 : 6);
    }
    void ClicNodo(int t, int i) { ClicPx(EnNodo(t, i)); }

    // A rectangle round a node: what it catches is selected.
    bool Selecciona() {
        const auto [t, i] = Nodo(CodigoTipoNodo::NodoUnion, CodigoTipoNodo::NodoDobleCondicion);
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
            const auto [ta, ia] = Nodo(CodigoTipoNodo::NodoUnion, CodigoTipoNodo::NodoDobleCondicion);
            const auto [tb, ib] = Nodo(CodigoTipoNodo::NodoUnion, CodigoTipoNodo::NodoDobleCondicion);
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
            const auto [t, i] = Nodo(CodigoTipoNodo::NodoUnion, CodigoTipoNodo::NodoDobleCondicion);
            if (!i || !FormasEnPrueba().deshacerEmisorNuevo) return "";
            Accion("tb:nemis");
            const auto [x, y] = Punto();
            Clic(x, y);
            ClicNodo(t, i);
            return "emisor";
        }
        case 8: {
            const auto [t, i] = Nodo(CodigoTipoNodo::Hidrante, CodigoTipoNodo::Hidrante);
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
    QTimer vigia;
};

} // namespace ombrex::prueba
