#pragma once
// A branched network of n junctions for the benchmarks: a reservoir feeding a
// tree (junction i hangs from junction i / 2), and every tenth junction a
// hydrant, an emitter and a drip lateral to a known-consumption node. Arrays
// too small for it are grown; with `ids` every node and element is labelled.
#include "Red.h"

#include <string>

namespace ombrex::banco {

template <class T> void Asegura(Arreglo1<T>& a, int n) {
    if (a.Ultimo() < n) a.RedimensionaConservando(n);
}

inline void GeneraRedRamificada(Red& r, int n, bool ids = false) {
    namespace T = CodigoTipoNodo;
    const int extra = n / 10 + 1;
    Asegura(r.NodosUnion, n);
    Asegura(r.Embalses, 1);
    Asegura(r.Hidrantes, extra);
    Asegura(r.Emisores, extra);
    Asegura(r.NodosConsumoConocido, extra);
    Asegura(r.Conducciones, n + 2 * extra);
    Asegura(r.ConsumosEnRuta, extra);
    auto id = [&](const char* prefijo, int i) { return ids ? prefijo + std::to_string(i) : std::string(); };
    r.NumEmbalses = 1;
    r.Embalses[1].Lámina = 100;
    r.Embalses[1].Id = id("E", 1);
    auto tubo = [&](int ti, int ii, int tf, int fi) {
        auto& c = r.Conducciones[++r.NumConducciones];
        c.TipoNodoInicial = static_cast<std::int16_t>(ti);
        c.IndNodoInicial = static_cast<std::int16_t>(ii);
        c.TipoNodoFinal = static_cast<std::int16_t>(tf);
        c.IndNodoFinal = static_cast<std::int16_t>(fi);
        c.Longitud = 100;
        c.DiametroInterior = 0.2f;
        c.Rugosidad = 0.0001f;
        c.Id = id("P", r.NumConducciones);
        return r.NumConducciones;
    };
    for (int i = 1; i <= n; ++i) {
        r.NodosUnion[i].Cota = static_cast<float>(i % 50);
        r.NodosUnion[i].Id = id("N", i);
        ++r.NumNodosUnion;
        if (i == 1)
            tubo(T::Embalse, 1, T::NodoUnion, 1);
        else
            tubo(T::NodoUnion, i / 2, T::NodoUnion, i);
        if (i % 10 == 0) {
            const int h = ++r.NumHidrantes;
            r.Hidrantes[h].Demanda = 0.01f;
            r.Hidrantes[h].Id = id("H", h);
            tubo(T::NodoUnion, i, T::Hidrante, h);
            const int e = ++r.NumEmisores;
            r.Emisores[e].KsEmisor = 1e5f;
            r.Emisores[e].NEmisor = 2;
            r.Emisores[e].IndConduccion = static_cast<std::int16_t>(tubo(T::NodoUnion, i, T::Emisor, e));
            const int c = ++r.NumNodosConsumoConocido;
            r.NodosConsumoConocido[c].Id = id("C", c);
            auto& g = r.ConsumosEnRuta[++r.NumConsumosEnRuta];
            g.TipoNodoInicial = T::NodoUnion;
            g.IndNodoInicial = static_cast<std::int16_t>(i);
            g.TipoNodoFinal = T::NodoConsumoConocido;
            g.IndNodoFinal = static_cast<std::int16_t>(c);
            g.NumSubnodos = 3;
            g.Subnodos.Redimensiona(3);
            g.Subelementos.Redimensiona(4);
        }
    }
}

} // namespace ombrex::banco
