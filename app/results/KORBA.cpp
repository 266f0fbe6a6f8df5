/*
 * Joins the legend state, the network and the windows, reaching the windows through callbacks that
 * may be unset. Around a map redraw, AnotaVentanasVisibles and GuardaVisibilidadVentanas record
 * what is on screen, and RestauraVisibilidadVentanas uses the remembered flags to bring windows
 * back. The other routines mostly work on the network's records, counted from 1: they look up Ids,
 * drop an unfinished element, clear comments and keep a copy of the legend ranges.
 */
#include "KORBA.h"

#include "ControladorLeyenda.h"
#include "EdicionRed.h"
#include "RangosRed.h"
#include "Texto.h"

#include <cmath>

namespace ombrex::KORBA {

namespace {
// One slot for each table: a second save replaces the first.
TablaRangos copiaRangosNodos{}, copiaRangosElementos{};

// Calling an empty std::function throws, so a callback that was not set is skipped.
template <class F> void Llama(const F& f) {
    if (f) f();
}
} // namespace

Ventanas& VentanasKorba() {
    static Ventanas v;
    return v;
}

Visibilidad& VisibilidadVentanas() {
    static Visibilidad v;
    return v;
}

bool ContieneGuion(const std::string& t) {
    return t.find('-') != std::string::npos;
}

std::string QuitaSufijoGuion(const std::string& t) {
    const auto p = t.rfind('-');
    return p == std::string::npos ? t : t.substr(0, p);
}

namespace {
// The caller's text stays cut even when nothing is found: "12-3-A" becomes "12-3", and that is
// what is compared.
template <class A> int BuscaPorId(std::string& t, const A& arr, int n) {
    t = QuitaSufijoGuion(t);
    for (int i = 1; i <= n && arr.Valido(i); ++i)
        if (arr[i].Id.str() == t) return i;
    return 0;
}
} // namespace

int BuscaConduccionPorId(std::string& t, const Red& r) {
    return BuscaPorId(t, r.Conducciones, r.NumConducciones);
}
int BuscaConsumoConocidoPorId(std::string& t, const Red& r) {
    return BuscaPorId(t, r.NodosConsumoConocido, r.NumNodosConsumoConocido);
}
int BuscaHidrantePorId(std::string& t, const Red& r) {
    return BuscaPorId(t, r.Hidrantes, r.NumHidrantes);
}

void GuardaVisibilidadVentanas() {
    const auto& v = VentanasKorba();
    // Without a callback the window counts as hidden.
    leyenda::Leyenda().EstaLeyendaOculta = !(v.LeyendaVisible && v.LeyendaVisible());
}

void RestauraVisibilidadVentanas() {
    leyenda::EstadoLeyenda& f = leyenda::Leyenda();
    const auto& v = VentanasKorba();
    const bool evolucion = estado().EvolucionEnCurso;
    if (f.LeyendaVisible) {
        Llama(v.CodigoColores);
        Llama(v.MuestraLeyenda);
    }
    // During an evolution with the colour-code window closed, the command is still run to bring
    // the form up to date; since it may show the window, that is hidden again afterwards. The flag
    // is raised only for the call and then put back.
    auto conLeyendaOculta = [&] {
        if ((v.LeyendaVisible && v.LeyendaVisible()) || !evolucion) return;
        const bool antes = f.EstaLeyendaOculta;
        f.EstaLeyendaOculta = true;
        Llama(v.CodigoColores);
        f.EstaLeyendaOculta = antes;
        Llama(v.OcultaLeyenda);
    };
    if (f.LeyendaNodosVisible) {
        conLeyendaOculta();
        Llama(v.MuestraLeyendaNodos);
    }
    if (f.LeyendaElementosVisible) {
        conLeyendaOculta();
        Llama(v.MuestraLeyendaElementos);
    }
    if (VisibilidadVentanas().ResultadosVisible) Llama(v.MuestraResultados);
}

bool NingunaVentanaEdicionAbierta() {
    const auto& f = VentanasKorba().VentanaEdicionVisible;
    return !(f && f());
}

void CancelaCreacionEnCurso(Red& r, EstadoPrograma& e) {
    if (!e.EstaElementoIniciado) return;
    e.EstaElementoIniciado = false;
    Llama(VentanasKorba().CursorNormal);
    // A pending emitter already has a record in the network, which is given back; for anything
    // else the editing counts and lists are reset.
    if (e.EstaEmisorPendiente) {
        e.EstaEmisorPendiente = 0;
        // The waiting emitter's slot is left as an empty record.
        if (r.NumEmisores > 0) {
            // NumEmisores is also the slot's index, so the record is cleared before the count
            // drops.
            if (r.Emisores.Valido(r.NumEmisores)) r.Emisores[r.NumEmisores] = RegistroVacio<RegEmisor>();
            --r.NumEmisores;
        }
        r.TipoElementoActual = -1;
        r.TipoNodoActual = -8;
    } else {
        e.NumVerticesNuevos = 0;
        e.NumSubNodosNuevos = 0;
        e.SubNodosEnEdicion.Redimensiona(0);
        e.SubelementoEnEdicion.Redimensiona(1);
    }
    Llama(VentanasKorba().DibujaMapa);
}

void GuardaRangosLeyenda(const Red& r) {
    copiaRangosNodos = r.RangosNodos;
    copiaRangosElementos = r.RangosElementos;
}

void RestauraRangosLeyenda(Red& r) {
    r.RangosNodos = copiaRangosNodos;
    r.RangosElementos = copiaRangosElementos;
    // A loaded dialog's manual sides show what was restored.
    if (!leyenda::Leyenda().LeyendaCargada) return;
    // The tables go into a copy of the legend state, so the boxes are refilled without changing
    // the live state here.
    leyenda::EstadoLeyenda restaurada = leyenda::Leyenda();
    leyenda::TomaTablas(restaurada, r);
    leyenda::RestauraCajasManuales(leyenda::FormularioColores(), restaurada);
}

void LimpiaComentariosExclamacion(Red& r) {
    auto limpia = [](auto& arr, int n) {
        // Blanks around the mark are ignored, so " ! " is emptied too, while "! x" stays.
        for (int i = 1; i <= n && arr.Valido(i); ++i)
            if (texto::Recorta(arr[i].Comentario.str()) == "!") arr[i].Comentario = "";
    };
    limpia(r.NodosUnion, r.NumNodosUnion);
    limpia(r.Hidrantes, r.NumHidrantes);
    limpia(r.NodosConsumoConocido, r.NumNodosConsumoConocido);
}

VentanasMostradas& VentanasMostradasKorba() {
    static VentanasMostradas v;
    return v;
}

void AnotaVentanasVisibles() {
    const VentanasMostradas& v = VentanasMostradasKorba();
    const auto mostrada = [](const std::function<bool()>& f) { return f && f(); };
    leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    // These overwrite the flags that RestauraVisibilidadVentanas reads, so the call belongs before
    // it, while the windows are still on screen.
    l.LeyendaVisible = mostrada(v.Leyenda);
    l.LeyendaNodosVisible = mostrada(v.LeyendaNodos);
    l.LeyendaElementosVisible = mostrada(v.LeyendaElementos);
    VisibilidadVentanas().ResultadosVisible = mostrada(v.Resultados);
}

} // namespace ombrex::KORBA
