#pragma once
// What the network database gives back of a network: the expectation of the
// round-trip tests of the export and the import.
#include "Red.h"

namespace ombrex::prueba {

// What an import of `o` gives: ordinary pipes first, then the emitters' in
// emitter order; results read only where the format reads them; no drip
// laterals, vertices or inverse-design group of emitter pipes; a pond's
// current level its initial one.
inline Red Esperada(const Red& o, bool res) {
    Red r = o;
    int n = 0;
    for (int i = 1; i <= o.NumConducciones; ++i)
        if (o.Conducciones[i].TipoNodoFinal != CodigoTipoNodo::Emisor)
            r.Conducciones[++n] = o.Conducciones[i];
    for (int e = 1; e <= o.NumEmisores; ++e) {
        r.Conducciones[++n] = o.Conducciones[o.Emisores[e].IndConduccion];
        r.Conducciones[n].GrupoDiseñoInverso = 0;
        r.Emisores[e].IndConduccion = static_cast<std::int16_t>(n);
    }
    for (int i = 1; i <= n; ++i) {
        auto& c = r.Conducciones[i];
        c.CaudalCalc = c.Velocidad = c.PérdidaCarga = 0;
        c.NumVertices = 0;
        c.Vertices = {};
    }
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        r.NodosUnion[i].AlturaPiezomCalc = 0;
    for (int i = 1; i <= r.NumEmbalses; ++i)
        r.Embalses[i].ConsumoCalc = 0;
    for (int i = 1; i <= r.NumBalsas; ++i) {
        r.Balsas[i].ConsumoCalc = 0;
        r.Balsas[i].NivActual = r.Balsas[i].NivInicial;
    }
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i)
        r.NodosPresionRegulada[i].ConsumoCalc = 0;
    for (int i = 1; i <= r.NumHidrantes; ++i)
        r.Hidrantes[i].ConsumoCalc = r.Hidrantes[i].AltPiezCalc = 0;
    for (int i = 1; i <= r.NumNodosSinCondicion; ++i)
        r.NodosSinCondicion[i].ConsumoCalc = r.NodosSinCondicion[i].AltPiezCalc = 0;
    for (int i = 1; i <= r.NumEmisores; ++i)
        r.Emisores[i].ConsumoCalc = 0;
    // The database keeps a pump's fitted A, B, C, not the curve points and
    // power coefficients behind them.
    for (int i = 1; i <= r.NumBombas; ++i)
        r.Bombas[i].DatosCurva = {};
    if (!res) {
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
            r.NodosConsumoConocido[i].AltPiezCalc = 0;
        for (int i = 1; i <= r.NumBombas; ++i)
            r.Bombas[i].Caudal = r.Bombas[i].Velocidad = r.Bombas[i].PérdidaCarga = 0;
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i)
            r.ValvulasRegulacion[i].Caudal = r.ValvulasRegulacion[i].Velocidad =
                r.ValvulasRegulacion[i].PérdidaCarga = 0;
        for (int i = 1; i <= r.NumElesks; ++i)
            r.Elesks[i].Caudal = r.Elesks[i].Velocidad = r.Elesks[i].PérdidaCarga = 0;
    }
    r.NumConsumosEnRuta = 0;
    return r;
}

} // namespace ombrex::prueba
