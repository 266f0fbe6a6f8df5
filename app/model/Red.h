#pragma once
// The network model: one program-wide instance of `Red` holding the fourteen
// typed arrays with their counts, capacities and clipboard twins, the
// selection and clipboard lists, the set-point rules and the legend tables;
// and, beside it, the program state flags (`EstadoPrograma`).
//
//   ombrex::red()     the network model        red().NodosUnion[i].Cota, red().NumConducciones
//   ombrex::estado()  the program state flags  estado().RedModificada
//
// Arrays are 1-based (Arreglo1): records in use are 1 … count, packed; the
// arrays are sized 1 … capacity once (ficheros::LeeFicheroInicializacion or
// ficheros::DimensionaRed) and never reallocated. Counts and capacities are
// `int` in memory and always stay within 0 … 32767, the range the files store.
// The model's procedures take the instance as an optional last argument, so a
// second network (a merge, an undo snapshot, a test) can be worked on too.
#include "Arreglo1.h"
#include "Registros.h"

#include <array>
#include <string>
#include <vector>

namespace ombrex {

// Capacities from the initialisation file lie in 1 … CapacidadMaxima.
inline constexpr int CapacidadMaxima = 32767;

// The eight values of the map's selection box noted at a copy.
struct MarcoSeleccion {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    float ScaleLeft = 0, ScaleTop = 0, ScaleWidth = 0, ScaleHeight = 0;
    bool operator==(const MarcoSeleccion&) const = default;
};

// The map view stored with a network.
struct VistaMapa {
    float MapXMax = 0, MapYMax = 0; // map extents (m)
    float XVis = 0, YVis = 0;       // visible part (map units)
    std::int16_t Scr = 100;         // zoom percentage, 1 … 100
    float ScaleTop = 0, ScaleHeight = 0, ScaleLeft = 0, ScaleWidth = 0;
    float PosicionVertical = 0, PosicionHorizontal = 0; // scroll bar values
    bool operator==(const VistaMapa&) const = default;
};

// A list of (kind, index) pairs stored flat: pair i (from 1) holds the kind at
// position 2i − 2 and the index at 2i − 1. Its count lives beside it.
using ListaPares = std::vector<int>;
inline int TipoPar(const ListaPares& l, int i) {
    return l.at(static_cast<std::size_t>(2 * i - 2));
}
inline int IndicePar(const ListaPares& l, int i) {
    return l.at(static_cast<std::size_t>(2 * i - 1));
}
inline void PonIndicePar(ListaPares& l, int i, int indice) {
    l.at(static_cast<std::size_t>(2 * i - 1)) = indice;
}
// Sets pair n + 1 (growing the list when needed) and raises the count n.
inline void AnadePar(ListaPares& l, int& n, int tipo, int indice) {
    const auto need = static_cast<std::size_t>(2 * (n + 1));
    if (l.size() < need) l.resize(need);
    l[need - 2] = tipo;
    l[need - 1] = indice;
    ++n;
}

// Legend tables: [row 0 … 6][variable 0 … 3] for ranges (rows 0-5 the class
// bounds, row 6 the automatic flag), [class 0 … 4][variable 0 … 3] for colours
// (red + 256·green + 65536·blue).
using TablaRangos = std::array<std::array<float, 4>, 7>;
using TablaColores = std::array<std::array<double, 4>, 5>;

struct Red {
    // ---- the fourteen arrays, in the order of the initialisation file
    Arreglo1<RegNodoUnion> NodosUnion, CopiaNodosUnion;
    int NumNodosUnion = 0, MaxNodosUnion = 0, NumCopiaNodosUnion = 0;

    Arreglo1<RegEmbalse> Embalses, CopiaEmbalses;
    int NumEmbalses = 0, MaxEmbalses = 0, NumCopiaEmbalses = 0;

    Arreglo1<RegBalsa> Balsas, CopiaBalsas;
    int NumBalsas = 0, MaxBalsas = 0, NumCopiaBalsas = 0;

    Arreglo1<RegNodoPresionRegulada> NodosPresionRegulada, CopiaNodosPresionRegulada;
    int NumNodosPresionRegulada = 0, MaxNodosPresionRegulada = 0, NumCopiaNodosPresionRegulada = 0;

    Arreglo1<RegNodoConsumoConocido> NodosConsumoConocido, CopiaNodosConsumoConocido;
    int NumNodosConsumoConocido = 0, MaxNodosConsumoConocido = 0, NumCopiaNodosConsumoConocido = 0;

    Arreglo1<RegHidrante> Hidrantes, CopiaHidrantes;
    int NumHidrantes = 0, MaxHidrantes = 0, NumCopiaHidrantes = 0;

    Arreglo1<RegEmisor> Emisores, CopiaEmisores;
    int NumEmisores = 0, MaxEmisores = 0, NumCopiaEmisores = 0;

    Arreglo1<RegNodoSinCondicion> NodosSinCondicion, CopiaNodosSinCondicion;
    int NumNodosSinCondicion = 0, MaxNodosSinCondicion = 0, NumCopiaNodosSinCondicion = 0;

    Arreglo1<RegNodoDobleCondicion> NodosDobleCondicion, CopiaNodosDobleCondicion;
    int NumNodosDobleCondicion = 0, MaxNodosDobleCondicion = 0, NumCopiaNodosDobleCondicion = 0;

    // Also the emitters' own pipes: MaxConducciones bounds both together.
    Arreglo1<RegConduccion> Conducciones, CopiaConducciones;
    int NumConducciones = 0, MaxConducciones = 0, NumCopiaConducciones = 0;

    Arreglo1<RegConsumoEnRuta> ConsumosEnRuta, CopiaConsumosEnRuta;
    int NumConsumosEnRuta = 0, MaxConsumosEnRuta = 0, NumCopiaConsumosEnRuta = 0;

    Arreglo1<RegValvulaRegulacion> ValvulasRegulacion, CopiaValvulasRegulacion;
    int NumValvulasRegulacion = 0, MaxValvulasRegulacion = 0, NumCopiaValvulasRegulacion = 0;

    Arreglo1<RegBomba> Bombas, CopiaBombas;
    int NumBombas = 0, MaxBombas = 0, NumCopiaBombas = 0;

    Arreglo1<RegElesk> Elesks, CopiaElesks;
    int NumElesks = 0, MaxElesks = 0, NumCopiaElesks = 0;

    // ---- selection (beside the Seleccionado byte of every record)
    ListaPares NodosSeleccionados;
    int NumNodosSeleccionados = 0;
    ListaPares ElementosSeleccionados;
    int NumElementosSeleccionados = 0;

    // ---- clipboard lists (the records sit in the Copia* twins at their old index)
    ListaPares NodosCopiados;
    int NumNodosCopiados = 0;
    ListaPares ElementosCopiados;
    int NumElementosCopiados = 0;
    MarcoSeleccion MarcoSeleccionCopiado;
    // The labels of both end nodes of every copied element (in pair order),
    // noted at the copy: an end whose node is not on the clipboard is found
    // again by its label when pasting.
    std::vector<std::array<std::string, 2>> EtiquetasExtremosCopiados;

    // ---- from the initialisation file
    float VersionRed = 0;
    int MaxVertices = 0;
    int MaxIntervalos = 0;
    TablaColores ColoresLeyendaNodos{};     // variables: 0 consumption, 1 head, 2 pressure, 3 elevation
    TablaColores ColoresLeyendaElementos{}; // 0 flow, 1 velocity, 2 head loss, 3 diameter
    int MaxConsignas = 0;
    int MaxVerticesSeleccion = 0;
    int ReservaEntera = 0;
    float ReservaReal = 0;

    // ---- set-point rules of extended-period runs (1 … MaxConsignas)
    Arreglo1<RegConsigna> Consignas, CopiaConsignas;
    Arreglo1<std::string> TextosConsignas;
    int NumConsignas = 0;

    // ---- legend ranges, stored in the network file
    TablaRangos RangosNodos{};
    TablaRangos RangosElementos{};

    // ---- map view and comments, stored in the network file
    VistaMapa Vista;
    int NumComentarios = 0;
    Arreglo1<std::int16_t> TamanoComentarios, SubrayadoComentarios, TachadoComentarios, NegritaComentarios;
    Arreglo1<Variante> ColorComentarios, FuenteComentarios;
    Arreglo1<float> XComentarios, YComentarios;
    Arreglo1<std::int16_t> VisibleComentarios;
    Arreglo1<TextoFijo<25>> TextoComentarios;

    // ---- further network state
    float XMinimaLeida = 0, YMinimaLeida = 0; // coordinate shift of the last network read
    // Every coordinate that shift moved, as its file stores it beside the value
    // it took in memory, in the order the writer walks them: a point not moved
    // since is written back exactly as it was stored (a shift there and back
    // in single precision need not give the stored value again).
    struct CoordenadaLeida {
        float enMemoria = 0, leida = 0;
    };
    std::vector<CoordenadaLeida> XLeidas, YLeidas;
    int NumGruposDiametro = 1, NumGruposRugosidad = 1; // inverse-design groups
    int TipoNodoActual = 0, TipoElementoActual = 0;    // kind found by the last look-up by label
};

// The nine node counts, in the order of the node kinds' codes (junctions
// first, emitters last), as the records and the solver number nodes.
inline std::array<int, 9> CuentasNodos(const Red& r) {
    return {r.NumNodosUnion,
            r.NumEmbalses,
            r.NumBalsas,
            r.NumNodosPresionRegulada,
            r.NumNodosConsumoConocido,
            r.NumHidrantes,
            r.NumNodosSinCondicion,
            r.NumNodosDobleCondicion,
            r.NumEmisores};
}

// Program state that is not the network itself.
struct EstadoPrograma {
    bool EstaRedAbierta = false;
    bool RedModificada = false;
    int ModoResultados = 0; // 1 while results are valid and shown
    int TipoResultados = 0;
    int ModoCalculo = 0; // 0 single steady run, 1 chained draws, 2 extended-period states
    int ModoMapa = 0;    // what a click on the map does (the map's codes)
    bool EvolucionEnCurso = false;
    bool VistaSorteoEncadenado = false;

    // map editing
    Arreglo1<RegVertice> VerticesNuevos; // intermediate vertices of the pipe being drawn
    int NumVerticesNuevos = 0;
    int NumSubNodosNuevos = 0;
    // The drip lateral being drawn: its points 1 … NumSubNodosNuevos (X, Y and
    // the elevation typed for each) and its stretches 1 … NumSubNodosNuevos + 1
    // as they are described; one blank stretch when no lateral is drawn.
    Arreglo1<RegSubnodoRuta> SubNodosEnEdicion;
    Arreglo1<RegSubelementoRuta> SubelementoEnEdicion{1};
    bool EstaElementoIniciado = false;
    int EstaEmisorPendiente = 0;
    bool SincronizandoRecalcular = false;
    float FactorTamanoNodo = 1;
    float XOrigenSeleccion = 0, YOrigenSeleccion = 0;
    float XInicioRectangulo = 0, YInicioRectangulo = 0, XFinRectangulo = 0, YFinRectangulo = 0;
    bool PegarConPrefijo = false;
    std::string PrefijoPegar;
    std::string UltimoDirectorio;

    // label appearance, set with the initialisation file
    long ColorTextoNodos = 0;
    long ColorTextoElementos = 0;
    std::string FuenteNodos, FuenteElementos;
    int TamanoFuenteNodos = 0, TamanoFuenteElementos = 0;
    bool NegritaNodos = false, SubrayadoNodos = false, TachadoNodos = false;
    bool NegritaElementos = false, SubrayadoElementos = false, TachadoElementos = false;
    long ColorSelectorComentarios = 0; // colour picker of the map-comments dialog
};

// Calls f(record) for node (tipo, indice) when the kind is 0 … 8 and the slot
// exists within the array; answers whether it did. RedT is Red or const Red.
template <class RedT, class F> bool ConNodo(RedT& r, int tipo, int indice, F&& f) {
    auto con = [&](auto& a) {
        if (!a.Valido(indice)) return false;
        f(a[indice]);
        return true;
    };
    switch (tipo) {
    case CodigoTipoNodo::NodoUnion:
        return con(r.NodosUnion);
    case CodigoTipoNodo::Embalse:
        return con(r.Embalses);
    case CodigoTipoNodo::Balsa:
        return con(r.Balsas);
    case CodigoTipoNodo::NodoPresionRegulada:
        return con(r.NodosPresionRegulada);
    case CodigoTipoNodo::NodoConsumoConocido:
        return con(r.NodosConsumoConocido);
    case CodigoTipoNodo::Hidrante:
        return con(r.Hidrantes);
    case CodigoTipoNodo::NodoSinCondicion:
        return con(r.NodosSinCondicion);
    case CodigoTipoNodo::NodoDobleCondicion:
        return con(r.NodosDobleCondicion);
    case CodigoTipoNodo::Emisor:
        return con(r.Emisores);
    default:
        return false;
    }
}

// Calls f(X, Y) for every node within the counts, the nine kinds in order.
// RedT is Red or const Red.
template <class RedT, class F> void CadaPosicionNodo(RedT& r, F&& f) {
    auto en = [&](auto& a, int n) {
        for (int i = 1; i <= n; ++i)
            f(a[i].X, a[i].Y);
    };
    en(r.NodosUnion, r.NumNodosUnion);
    en(r.Embalses, r.NumEmbalses);
    en(r.Balsas, r.NumBalsas);
    en(r.NodosPresionRegulada, r.NumNodosPresionRegulada);
    en(r.NodosConsumoConocido, r.NumNodosConsumoConocido);
    en(r.Hidrantes, r.NumHidrantes);
    en(r.NodosSinCondicion, r.NumNodosSinCondicion);
    en(r.NodosDobleCondicion, r.NumNodosDobleCondicion);
    en(r.Emisores, r.NumEmisores);
}

// The same for element (tipo, indice), kinds 1 … 5.
template <class RedT, class F> bool ConElemento(RedT& r, int tipo, int indice, F&& f) {
    auto con = [&](auto& a) {
        if (!a.Valido(indice)) return false;
        f(a[indice]);
        return true;
    };
    switch (tipo) {
    case CodigoTipoElemento::Conduccion:
        return con(r.Conducciones);
    case CodigoTipoElemento::ValvulaRegulacion:
        return con(r.ValvulasRegulacion);
    case CodigoTipoElemento::Bomba:
        return con(r.Bombas);
    case CodigoTipoElemento::Elesk:
        return con(r.Elesks);
    case CodigoTipoElemento::ConsumoEnRuta:
        return con(r.ConsumosEnRuta);
    default:
        return false;
    }
}

// The program-wide instances.
Red& red();
EstadoPrograma& estado();

// Colour number of an RGB triple.
constexpr long RGB(int r, int g, int b) {
    return r + 256L * g + 65536L * b;
}

} // namespace ombrex
