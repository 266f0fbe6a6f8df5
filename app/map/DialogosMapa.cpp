/*
 * Turns typed text into a new map extent and view, an origin shift, or a located node or element.
 * A shift takes two stages: ControlDesplaza checks it and leaves it pending in ControlEscala,
 * whose Aceptar later moves the network. ControlEscala writes its previews straight into the
 * shared view, so Abre has to run first to save the window that Cancelar puts back.
 * ControlBusqueda only reads the network and returns the point to mark.
 */
#include "DialogosMapa.h"

#include "InterfazUsuario.h"
#include "NUMEROS.h"
#include "Texto.h"

#include <cmath>

namespace ombrex::mapa {

bool LeeNumeroMapa(const std::string& texto, float& valor) {
    int estado = 0;
    NUMEROS::LeeNumero(texto, estado, valor);
    // Only status 1 counts as a valid number. The sign and range are left to the callers, since a
    // shift may be negative but an extent may not.
    return estado == 1;
}

bool ControlEscala::Abre(bool avisa) {
    // Saved before the node count is tested, because a false result only concerns the shift button
    // and the dialog can still be cancelled.
    xVisPrevio_ = vista_.XVis;
    yVisPrevio_ = vista_.YVis;
    abierto_ = true;
    if (red_.NumNodos() < 2) {
        if (avisa) Ui().Pita();
        return false;
    }
    return true;
}

std::optional<ControlEscala::Previa> ControlEscala::VistaPrevia(const std::string& tx, const std::string& ty,
                                                                int p) {
    float x = 0, y = 0;
    if (!LeeNumeroMapa(tx, x) || !LeeNumeroMapa(ty, y) || x <= 0 || y <= 0) return std::nullopt;
    Previa r{};
    // The longer side of the extent fills 3000 twips and the other keeps the proportion: 200 by
    // 100 gives a box of 3000 by 1500.
    if (y > x) {
        r.AnchoMapa = 3000 * x / y;
        r.AltoMapa = 3000;
    } else {
        r.AnchoMapa = 3000;
        r.AltoMapa = 3000 * y / x;
    }
    // The root makes p a percentage of area: at 25 raiz is 0.5, so an extent of 200 by 100 shows
    // 100 by 50 and the window box is 1500 by 750.
    const float raiz = std::sqrt(static_cast<float>(p) / 100.0f);
    vista_.YVis = y * raiz;
    vista_.XVis = x * raiz;
    const float m = std::fmax(x, y);
    r.AnchoVentana = 3000 * vista_.XVis / m;
    r.AltoVentana = 3000 * vista_.YVis / m;
    return r;
}

bool ControlEscala::HayNodosFuera(float x, float y) const {
    return HayNodosFuera(x, y, 0, 0);
}

bool ControlEscala::HayNodosFuera(float x, float y, float dx, float dy) const {
    // A node exactly on the edge is inside. With a limit of 100 and a pending dx of 30, a node at
    // X 120 counts as 90 and passes.
    for (const auto& tipo : red_.Nodos)
        for (const auto& n : tipo)
            if (n.X - dx > x || n.Y - dy > y) return true;
    return false;
}

ControlEscala::Resultado ControlEscala::Aceptar(const std::string& tx, const std::string& ty, int p) {
    float x = 0, y = 0;
    if (!LeeNumeroMapa(tx, x) || x <= 0) {
        MsgBox("Máximo valor de la Coordenada X no válido");
        return Resultado::XNoValida;
    }
    if (!LeeNumeroMapa(ty, y) || y <= 0) {
        MsgBox("Máximo valor de la Coordenada Y no válido");
        return Resultado::YNoValida;
    }
    // A refusal leaves everything as it was: the network unshifted (a
    // "Cancelar" after it must not find it moved) and the user's last undo
    // point in place. So a pending shift is only counted in the check, and
    // applied, with the undo point, once the new extent stands.
    const bool desplaza = DesplazamientoPendiente == -1;
    // The initial scale skips this check.
    if (EscalaInicial != 1 &&
        HayNodosFuera(x, y, desplaza ? DesplazamientoX : 0, desplaza ? DesplazamientoY : 0)) {
        MsgBox("Existen nodos en la zona recortada");
        return Resultado::NodosFuera;
    }
    if (desplaza) {
        // Cleared first so that one shift is applied once. The hook receives the shift for the
        // rest of the program, while red_ is this object's own copy and has to be moved
        // separately.
        DesplazamientoPendiente = 0;
        if (e_.DesplazaRed) e_.DesplazaRed(DesplazamientoX, DesplazamientoY);
        DesplazaRedMapa(red_, DesplazamientoX, DesplazamientoY);
        vista_.MapXMax -= DesplazamientoX;
        vista_.MapYMax -= DesplazamientoY;
    }
    // The preview has written its window into the view while the user typed:
    // the undo point keeps the view the dialog was opened on.
    if (abierto_) {
        vista_.XVis = xVisPrevio_;
        vista_.YVis = yVisPrevio_;
    }
    if (red_.NumNodos() > 0 && e_.GuardaEstado) e_.GuardaEstado("Cambios en Ventana Escala");
    if (EscalaInicial == 1) {
        vista_.ExtensionInicial(x, y);
        EscalaInicial = 0;
    } else {
        if (e_.MarcaModificada) e_.MarcaModificada();
        vista_.MapXMax = x;
        vista_.MapYMax = y;
    }
    Ui().Ocupado(true);
    vista_.BarraVerticalActiva = 0;
    vista_.PonValorH(0);
    vista_.PonValorV(0);
    vista_.BarraVerticalActiva = 1;
    vista_.BarrasActivas = p != 100;
    vista_.XVis = vista_.MapXMax * static_cast<float>(p) / 100.0f;
    vista_.YVis = vista_.MapYMax * static_cast<float>(p) / 100.0f;
    // With both scroll values at zero the window starts at the left edge and the top of the map;
    // the negative height makes Y grow upwards. For an extent of 1000 by 800 and p at 50, it
    // covers X from 0 to 500 and Y from 800 down to 400.
    vista_.EstableceEscala({0, vista_.MapYMax, vista_.XVis, -vista_.YVis});
    vista_.Scr = p;
    Ui().Ocupado(false);
    if (vista_.Redibuja) vista_.Redibuja();
    return Resultado::Aceptado;
}

void ControlEscala::Cancelar() {
    // Dropping the flag is enough to forget a shift, because no coordinate moves before Aceptar.
    // Abre must have run, or the zeros the saved sizes start with would go into the view.
    DesplazamientoPendiente = 0;
    vista_.XVis = xVisPrevio_;
    vista_.YVis = yVisPrevio_;
}

ControlDesplaza::Resultado ControlDesplaza::Aceptar(const std::string& tdx, const std::string& tdy) {
    float dx = 0, dy = 0;
    if (!LeeNumeroMapa(tdx, dx)) {
        Ui().Pita();
        MsgBox("Número no válido");
        return Resultado::DxNoValido;
    }
    if (!LeeNumeroMapa(tdy, dy)) {
        Ui().Pita();
        MsgBox("Número no válido");
        return Resultado::DyNoValido;
    }
    // Uses the same subtraction as DesplazaRedMapa. A coordinate of 40 allows a shift of 40, which
    // lands on 0, but not one of 50, which would give -10.
    auto negativo = [&](float x, float y) { return x - dx < 0 || y - dy < 0; };
    for (const auto& tipo : red_.Nodos)
        for (const auto& n : tipo)
            if (negativo(n.X, n.Y)) {
                Ui().Pita();
                MsgBox("No se puede desplazar el origen, pues quedarían nodos con coordenadas negativas");
                return Resultado::NodosNegativos;
            }
    // Vertices need their own pass: a pipe can bend beyond its end nodes, so valid nodes do not
    // prove that the whole pipe stays positive.
    for (const auto& t : red_.Tubos)
        for (const auto& v : t.Vertices)
            if (negativo(v.X, v.Y)) {
                Ui().Pita();
                MsgBox("No se puede desplazar el origen, pues quedarían tubos (o tramos de tubos)  con "
                       "coordenadas "
                       "negativas");
                return Resultado::TubosNegativos;
            }
    for (const auto& g : red_.Goteros)
        for (const auto& s : g.Subnodos)
            if (negativo(s.X, s.Y)) {
                Ui().Pita();
                MsgBox("No se puede desplazar el origen, pues quedarían goteros (o tramos de goteros)\n\r" +
                       std::string(26, ' ') + "con coordenadas negativas ");
                return Resultado::GoterosNegativos;
            }
    if (e_.GuardaEstado) e_.GuardaEstado("Desplazar Origen");
    escala_.DesplazamientoX = dx;
    escala_.DesplazamientoY = dy;
    // Nothing moves here. The value -1 is what ControlEscala::Aceptar compares with, and it must
    // be set together with both distances.
    escala_.DesplazamientoPendiente = -1;
    return Resultado::Aceptado;
}

int BuscaNodoPorId(const RedMapa& red, const std::string& id, int& tipo) {
    // Both sides go through Clave, so " n12 " finds "N12".
    const std::string clave = texto::Clave(id);
    for (int t = 0; t <= 8; ++t) {
        const auto& v = red.Nodos[static_cast<std::size_t>(t)];
        for (std::size_t i = 0; i < v.size(); ++i)
            if (texto::Clave(v[i].Id) == clave) {
                tipo = t;
                // Indices are 1-based, which leaves 0 free for "not found"; tipo is then left
                // unchanged. If an Id occurs twice, the lowest type and then the lowest position
                // wins.
                return static_cast<int>(i + 1);
            }
    }
    return 0;
}

int BuscaElementoPorId(const RedMapa& red, const std::string& id, int& tipo) {
    const std::string clave = texto::Clave(id);
    // The order of this list decides which element is returned when two types share an Id.
    for (int t : {Conduccion, ValvulaRegulacion, Bomba, Elesk, ConsumoEnRuta}) {
        const auto& v = red.Elementos(t);
        for (std::size_t i = 0; i < v.size(); ++i)
            if (texto::Clave(v[i].Id) == clave) {
                tipo = t;
                return static_cast<int>(i + 1);
            }
    }
    return 0;
}

std::optional<ControlBusqueda::Hallado> ControlBusqueda::Buscar(const std::string& id, bool nodo,
                                                                bool senalar) {
    // Checked on the trimmed text, so an entry of spaces gets this message instead of a failed
    // search.
    if (texto::Recorta(id).empty()) {
        Ui().Pita();
        MsgBox("Es necesario introducir el identificativo del nodo o elemento", Icono::Informacion);
        return std::nullopt;
    }
    int tipo = 0;
    const int i = nodo ? BuscaNodoPorId(red_, id, tipo) : BuscaElementoPorId(red_, id, tipo);
    if (i == 0) {
        MsgBox(std::string("No se encontró el") + (nodo ? " nodo nº " : " elemento nº ") + id);
        return std::nullopt;
    }
    Hallado h{nodo, tipo, i, {}};
    if (nodo) {
        h.Punto = PosicionNodo(red_, tipo, i);
        // The data window opens only when the user did not ask to point at the map; the two
        // requests exclude each other.
        if (!senalar && e_.MuestraDatosNodo) e_.MuestraDatosNodo(tipo, i);
    } else {
        const auto& e = red_.Elementos(tipo)[static_cast<std::size_t>(i - 1)];
        // A pipe that ends in an emitter is marked midway between its ends; other elements use
        // PuntoMedio.
        const bool propioDeEmisor = tipo == Conduccion && e.TipoNodoFinal == Emisor;
        h.Punto = propioDeEmisor ? MedioExtremos(red_, e) : PuntoMedio(red_, tipo, e);
        if (!senalar && e_.MuestraDatosElemento) e_.MuestraDatosElemento(tipo, i);
    }
    if (senalar && !vista_.puntoVisible(h.Punto.X, h.Punto.Y)) vista_.centrapunto(h.Punto.X, h.Punto.Y);
    return h;
}

// Subtracts, so a positive dx moves the origin right and every coordinate down by dx. Nodes,
// vertices and sub-nodes must move together, or pipes and laterals would come apart from their
// nodes.
void DesplazaRedMapa(RedMapa& red, float dx, float dy) {
    for (auto& tipo : red.Nodos)
        for (auto& n : tipo) {
            n.X -= dx;
            n.Y -= dy;
        }
    for (auto& t : red.Tubos)
        for (auto& v : t.Vertices) {
            v.X -= dx;
            v.Y -= dy;
        }
    for (auto& g : red.Goteros)
        for (auto& s : g.Subnodos) {
            s.X -= dx;
            s.Y -= dy;
        }
}

} // namespace ombrex::mapa
