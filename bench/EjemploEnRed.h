// The example network built into the global network, its arrays sized with
// room to spare, as the benches measure it.
#pragma once

#include "Red.h"
#include "RedEjemplo.h"

namespace ombrex::banco {

inline void CargaEjemplo(Red& r) {
    r = Red{};
    r.NodosUnion.Redimensiona(80);
    r.Embalses.Redimensiona(80);
    r.Balsas.Redimensiona(80);
    r.NodosPresionRegulada.Redimensiona(80);
    r.NodosConsumoConocido.Redimensiona(80);
    r.Hidrantes.Redimensiona(80);
    r.Emisores.Redimensiona(80);
    r.NodosSinCondicion.Redimensiona(80);
    r.NodosDobleCondicion.Redimensiona(80);
    r.Conducciones.Redimensiona(80);
    r.ConsumosEnRuta.Redimensiona(80);
    r.ValvulasRegulacion.Redimensiona(80);
    r.Bombas.Redimensiona(80);
    r.Elesks.Redimensiona(80);
    r.ReservaReal = 0.000001f;
    ejemplo::ConstruyeRedEjemplo(r);
}

} // namespace ombrex::banco
