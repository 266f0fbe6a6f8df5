#pragma once
// Small branched networks built in code for the sizing tests, and the state
// they start from.
#include "Asistente.h"
#include "Dimensionado.h"
#include "RedPrueba.h"

#include <string>

namespace ombrex::prueba {

namespace T = CodigoTipoNodo;

// An empty network with room for `cap` records of every kind; the sizing
// state, hooks and program flags at their start values.
inline void RedVaciaDim(int cap = 300) {
    RedVacia(cap);
    GanchosAsistente() = EnganchesAsistente{};
    dimensionado() = DatosDimensionado{};
}

inline int Consumo(const std::string& id, float cota, float demanda, float superficie = 0) {
    Red& r = red();
    auto& n = r.NodosConsumoConocido[++r.NumNodosConsumoConocido];
    n.Id = id;
    n.Cota = cota;
    n.Demanda = demanda;
    n.SuperfRegada = superficie;
    return r.NumNodosConsumoConocido;
}
inline int Tubo(int ti, int ii, int tf, int fi, float longitud = 100, const std::string& comentario = "") {
    Red& r = red();
    auto& c = r.Conducciones[++r.NumConducciones];
    c.Id = "T" + std::to_string(r.NumConducciones);
    c.TipoNodoInicial = static_cast<std::int16_t>(ti);
    c.IndNodoInicial = static_cast<std::int16_t>(ii);
    c.TipoNodoFinal = static_cast<std::int16_t>(tf);
    c.IndNodoFinal = static_cast<std::int16_t>(fi);
    c.Longitud = longitud;
    c.DiametroInterior = 0.3f;
    c.Comentario = comentario;
    return r.NumConducciones;
}
inline int Bomba(int ti, int ii, int tf, int fi) {
    Red& r = red();
    auto& b = r.Bombas[++r.NumBombas];
    b.TipoNodoInicial = static_cast<std::int16_t>(ti);
    b.IndNodoInicial = static_cast<std::int16_t>(ii);
    b.TipoNodoFinal = static_cast<std::int16_t>(tf);
    b.IndNodoFinal = static_cast<std::int16_t>(fi);
    return r.NumBombas;
}

// Reservoir 0 (level 100) → junction 1 → known consumptions 2 and 3: three lines.
inline void RedTresLineas() {
    RedVaciaDim(20);
    const int e = Embalse("0", 100);
    const int u = Union("1", 50);
    const int c2 = Consumo("2", 45.5f, 0.0125f, 5);
    const int c3 = Consumo("3", 40, 0.02f, 7.5f);
    Tubo(T::Embalse, e, T::NodoUnion, u, 1000);
    Tubo(T::NodoUnion, u, T::NodoConsumoConocido, c2, 250.5f);
    Tubo(T::NodoUnion, u, T::NodoConsumoConocido, c3, 300);
}

} // namespace ombrex::prueba
