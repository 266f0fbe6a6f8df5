/*
 * Opens or closes a consumer node of the network, and steps its TipoProb through a cycle of three
 * values. Both commands reach the node through the pointers DeNodo returns, and keep the flow of a
 * closed node in DemandaAnterior so that it can be opened again. Each calls the GuardaEstado hook
 * before it touches the node. The toggle ends in TrasApertura, which recalculates or drops the
 * results, while the cycle just resets the results mode and redraws.
 */
#include "AperturaMapa.h"

#include "Calculo.h"
#include "Enganches.h"
#include "EstadoLeyenda.h"
#include "InterfazUsuario.h"
#include "KORBA.h"
#include "Kit.h"
#include "ParametrosCalculo.h"
#include "Red.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ombrex::vmapa {

namespace {

namespace T = CodigoTipoNodo;

// The opening fields of a consumer, or nothing for another kind or a stale index.
struct Apertura {
    float* Demanda = nullptr;
    float* DemandaAnterior = nullptr;
    std::int16_t* TipoProb = nullptr;
};

// The pointers aim into the network's own arrays, so writing through them changes the node itself.
// They are all set or all null, which lets a caller test just one. Indices start at 1.
Apertura DeNodo(int tipo, int indice) {
    Red& r = red();
    if (tipo == T::NodoConsumoConocido && indice >= 1 && indice <= r.NumNodosConsumoConocido) {
        auto& n = r.NodosConsumoConocido[indice];
        return {&n.Demanda, &n.DemandaAnterior, &n.TipoProb};
    }
    if (tipo == T::Hidrante && indice >= 1 && indice <= r.NumHidrantes) {
        auto& n = r.Hidrantes[indice];
        return {&n.Demanda, &n.DemandaAnterior, &n.TipoProb};
    }
    return {};
}

// Needs non-null pointers. The test keeps a second close from overwriting the saved flow with 0: a
// demand of 5 becomes 0 with 5 saved, and closing again changes nothing.
void Cierra(const Apertura& a) {
    if (*a.Demanda != 0) {
        *a.DemandaAnterior = *a.Demanda;
        *a.Demanda = 0;
    }
}

// The result windows on screen before a change: the automatic
// recalculation after it shows them again.
struct VentanasAntes {
    bool Leyenda = false, Nodos = false, Elementos = false, Resultados = false;
};

// Calling an empty std::function throws, so an unset hook counts as a window not on screen.
bool EnPantalla(const std::function<bool()>& f) {
    return f && f();
}

VentanasAntes AnotaVentanas() {
    const auto& v = KORBA::VentanasKorba();
    return {EnPantalla(v.LeyendaVisible), EnPantalla(v.LeyendaNodosEnPantalla),
            EnPantalla(v.LeyendaElementosEnPantalla), EnPantalla(v.ResultadosEnPantalla)};
}

template <class F> void Llama(const F& f) {
    if (f) f();
}

// After an open or close: recalculated with "Automático", the windows as they
// were; else the results are dropped.
void TrasApertura(const VentanasAntes& antes) {
    if (!Opciones().Automatico) {
        kit::SueltaResultados();
        return;
    }
    MDIMain::calcula_Click();
    // A toggle has put ModoResultados at 0 by now, so 1 means that the recalculation produced
    // results to show.
    if (estado().ModoResultados != 1 || !(antes.Leyenda || antes.Nodos || antes.Elementos)) return;
    const auto& v = KORBA::VentanasKorba();
    leyenda::Leyenda().CodigoColoresPorPrograma = true;
    Llama(v.CodigoColores);
    Llama(antes.Leyenda ? v.MuestraLeyenda : v.OcultaLeyenda);
    if (antes.Elementos) Llama(v.MuestraLeyendaElementos);
    if (antes.Nodos) Llama(v.MuestraLeyendaNodos);
    if (antes.Resultados) Llama(v.MuestraResultados);
}

} // namespace

void abrir_cerrar_hidrantes(int tipo, int indice) {
    const Apertura a = DeNodo(tipo, indice);
    if (a.TipoProb && *a.TipoProb != 0) {
        MsgBox(std::string(
                   tipo == T::Hidrante
                       ? "El nodo Hidrante Regulador pulsado está abierto o cerrado incondicionalmente."
                       : "El nodo de Consumo Conocido pulsado está abierto o cerrado incondicionalmente.") +
                   "\n\rDebe abrirlo con el botón Abrir/Cerrar Incondicional",
               Icono::Aviso);
        return;
    }
    const VentanasAntes antes = AnotaVentanas();
    KORBA::GuardaVisibilidadVentanas();
    LlamaGancho(Ganchos().GuardaEstado, std::string("Abrir/Cerrar Hidrante"));
    // With both values at 0 there is no flow to restore, so the network is not marked as modified.
    if (a.Demanda && (*a.Demanda != 0 || *a.DemandaAnterior != 0)) {
        if (*a.Demanda == 0)
            *a.Demanda = *a.DemandaAnterior;
        else
            Cierra(a);
        estado().ModoResultados = 0;
        estado().RedModificada = true;
        LlamaGancho(Ganchos().DibujaMapa);
    }
    TrasApertura(antes);
    leyenda::Leyenda().EstaLeyendaOculta = false;
}

void cambiar_tipo_probabilidad(int tipo, int indice) {
    KORBA::GuardaVisibilidadVentanas();
    LlamaGancho(Ganchos().GuardaEstado, std::string("Cambiar Tipo de Probabilidad de Hidrante"));
    const Apertura a = DeNodo(tipo, indice);
    if (!a.TipoProb) return;
    // The cycle is 0, 1, -1, 0. A demand of 5 stays 5 at 1, is saved and zeroed at -1, and comes
    // back as 5 at 0.
    switch (*a.TipoProb) {
    case 0:
        *a.TipoProb = 1;
        if (*a.DemandaAnterior != 0) *a.Demanda = *a.DemandaAnterior;
        break;
    case 1:
        *a.TipoProb = -1;
        Cierra(a);
        break;
    case -1:
        *a.TipoProb = 0;
        if (*a.Demanda == 0 && *a.DemandaAnterior > 0) *a.Demanda = *a.DemandaAnterior;
        break;
    // An unknown value leaves before the network is marked as modified.
    default:
        return;
    }
    estado().ModoResultados = 0;
    estado().RedModificada = true;
    LlamaGancho(Ganchos().DibujaMapa);
    kit::MuestraLeyendas();
}

} // namespace ombrex::vmapa
