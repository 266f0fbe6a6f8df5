#pragma once
// Small branched networks built in code for the sizing tests, and the state
// they start from.
#include "Asistente.h"
#include "Dimensionado.h"
#include "Enganches.h"
#include "Red.h"

#include <string>

namespace ombrex::prueba {

namespace T = CodigoTipoNodo;

// An empty network with room for `cap` records of every kind; the sizing
// state, hooks and program flags at their start values.
inline void RedVacia(int cap = 300) {
    Red& r = red();
    r = Red{};
    r.NodosUnion.Redimensiona(cap);
    r.Embalses.Redimensiona(cap);
    r.Balsas.Redimensiona(cap);
    r.NodosPresionRegulada.Redimensiona(cap);
    r.NodosConsumoConocido.Redimensiona(cap);
    r.Hidrantes.Redimensiona(cap);
    r.Emisores.Redimensiona(cap);
    r.NodosSinCondicion.Redimensiona(cap);
    r.NodosDobleCondicion.Redimensiona(cap);
    r.Conducciones.Redimensiona(cap);
    r.ConsumosEnRuta.Redimensiona(cap);
    r.ValvulasRegulacion.Redimensiona(cap);
    r.Bombas.Redimensiona(cap);
    r.Elesks.Redimensiona(cap);
    estado() = EstadoPrograma{};
    Ganchos() = Enganches{};
    GanchosAsistente() = EnganchesAsistente{};
    dimensionado() = DatosDimensionado{};
}

inline int Embalse(const std::string& id, float lamina) {
    Red& r = red();
    auto& n = r.Embalses[++r.NumEmbalses];
    n.Id = id;
    n.Lámina = lamina;
    return r.NumEmbalses;
}
inline int Union(const std::string& id, float cota) {
    Red& r = red();
    auto& n = r.NodosUnion[++r.NumNodosUnion];
    n.Id = id;
    n.Cota = cota;
    return r.NumNodosUnion;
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
inline int Hidrante(const std::string& id, float cota, float demanda, float superficie = 0) {
    Red& r = red();
    auto& n = r.Hidrantes[++r.NumHidrantes];
    n.Id = id;
    n.Cota = cota;
    n.Demanda = demanda;
    n.SuperficieRegada = superficie;
    return r.NumHidrantes;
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
    RedVacia();
    const int e = Embalse("0", 100);
    const int u = Union("1", 50);
    const int c2 = Consumo("2", 45.5f, 0.0125f, 5);
    const int c3 = Consumo("3", 40, 0.02f, 7.5f);
    Tubo(T::Embalse, e, T::NodoUnion, u, 1000);
    Tubo(T::NodoUnion, u, T::NodoConsumoConocido, c2, 250.5f);
    Tubo(T::NodoUnion, u, T::NodoConsumoConocido, c3, 300);
}

} // namespace ombrex::prueba
