// Curve point lists and chart data shared by the pump and curve-fit dialogs.
#include "Curvas.h"

namespace ombrex::dialogos {

std::string LineaPunto(const PuntoCurva& p, const std::string& letra) {
    return "Q = " + kit::Texto(p.Q) + "; " + letra + " = " + kit::Texto(p.Y);
}

// Both boxes are read and checked before the list is touched, so a refusal leaves the points and
// the typed texts as they were. On success the boxes are emptied and the focus returns to the
// flow, ready for the next point.
bool AnadePunto(kit::Formulario& f, kit::Caja& q, kit::Caja& v, ListaPuntos& l, const std::string& letra,
                const std::function<bool(float)>& caudalValido, const std::string& mensajeCaudal,
                const std::function<bool(float)>& valorValido, const std::string& mensajeValor) {
    const auto caudal = kit::Numero(q);
    if (!caudal || !caudalValido(*caudal)) return kit::Rechaza(f, q, mensajeCaudal);
    const auto valor = kit::Numero(v);
    if (!valor || !valorValido(*valor)) return kit::Rechaza(f, v, mensajeValor);
    if (static_cast<int>(l.p.size()) >= MaxPuntosCurva)
        return kit::Rechaza(f, q, MasDeMaxPuntos, kit::Forma::SinMarca);
    l.p.push_back({*caudal, *valor});
    // Points and lines must grow and shrink together, since a line's position is its point's
    // index.
    l.lineas.push_back(LineaPunto(l.p.back(), letra));
    kit::Cambia(q, "");
    kit::Cambia(v, "");
    f.foco = q.nombre;
    return true;
}

void SeleccionaPunto(ListaPuntos& l, int i, kit::Caja& q, kit::Caja& v) {
    if (i < 0 || i >= static_cast<int>(l.p.size())) return;
    l.seleccion = i;
    l.eliminar = true;
    kit::Cambia(q, kit::Texto(l.p[static_cast<std::size_t>(i)].Q));
    kit::Cambia(v, kit::Texto(l.p[static_cast<std::size_t>(i)].Y));
}

void EliminaPunto(ListaPuntos& l, kit::Formulario& f, kit::Caja& q, kit::Caja& v) {
    const int i = l.seleccion < 0 ? 0 : l.seleccion;
    if (i < static_cast<int>(l.p.size())) {
        l.p.erase(l.p.begin() + i);
        l.lineas.erase(l.lineas.begin() + i);
    }
    // The later points have moved down one place, so the old index would name another point.
    l.seleccion = -1;
    l.eliminar = false;
    kit::Cambia(q, "");
    kit::Cambia(v, "");
    f.foco = q.nombre;
}

void EliminaTodos(ListaPuntos& l, kit::Formulario& f, kit::Caja& q, kit::Caja& v) {
    l.p.clear();
    l.lineas.clear();
    l.seleccion = -1;
    l.eliminar = false;
    kit::Cambia(q, "");
    kit::Cambia(v, "");
    f.foco = q.nombre;
}

std::vector<PuntoCurva> Muestras(const std::function<float(float)>& y, float fin, int n) {
    std::vector<PuntoCurva> m;
    m.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The step divides by n - 1, so n must be at least 2. With fin = 100 and n = 51 the step
        // is 2 and sample 50 falls on 100.
        const float q = static_cast<float>(i) * (fin / static_cast<float>(n - 1));
        const float v = y(q);
        // A value that is not finite is drawn as 0, keeping the number of samples at n.
        m.push_back({q, kit::Finito(v) ? v : 0.0f});
    }
    return m;
}

} // namespace ombrex::dialogos
