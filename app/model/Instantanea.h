#pragma once
// The undo and redo snapshots: the whole network content (every record 1 …
// count with its lists), the map view as the model holds it, the network-file
// version, the calculation options, the inverse-design group counts, the
// legend tables and the map comments. Whole records are kept, so an undo
// across a deletion or a paste gives every field back to its own node or
// element (an emitter's Ks and N, vertex elevations included).
#include "Ajustes.h"
#include "Red.h"

#include <array>
#include <vector>

namespace ombrex::Deshacer_Rehacer {

struct InstantaneaRed {
    float VersionRed = 0;
    VistaMapa Vista;
    std::vector<RegNodoUnion> NodosUnion;
    std::vector<RegEmbalse> Embalses;
    std::vector<RegBalsa> Balsas;
    std::vector<RegNodoPresionRegulada> NodosPresionRegulada;
    std::vector<RegNodoConsumoConocido> NodosConsumoConocido;
    std::vector<RegHidrante> Hidrantes;
    std::vector<RegNodoSinCondicion> NodosSinCondicion;
    std::vector<RegNodoDobleCondicion> NodosDobleCondicion;
    std::vector<RegEmisor> Emisores;
    std::vector<RegConduccion> Conducciones;
    std::vector<RegValvulaRegulacion> ValvulasRegulacion;
    std::vector<RegBomba> Bombas;
    std::vector<RegElesk> Elesks;
    std::vector<RegConsumoEnRuta> ConsumosEnRuta;
    // maxiter, tipoerror, maxresiduo, errordinam, tipoini, valorini, relaja,
    // condicion, viscosidad, densidad, presiondevapor, tipoperdidas
    std::array<float, 12> Opciones{};
    int NumGruposDiametro = 1, NumGruposRugosidad = 1;
    TablaRangos RangosNodos{}, RangosElementos{};
    TablaColores ColoresLeyendaNodos{}, ColoresLeyendaElementos{};
    int NumComentarios = 0;
    Arreglo1<std::int16_t> TamanoComentarios, SubrayadoComentarios, TachadoComentarios, NegritaComentarios;
    Arreglo1<Variante> ColorComentarios, FuenteComentarios;
    Arreglo1<float> XComentarios, YComentarios;
    Arreglo1<std::int16_t> VisibleComentarios;
    Arreglo1<TextoFijo<25>> TextoComentarios;
};

// The current state into a snapshot (its storage is reused).
void CopiaEstado(InstantaneaRed& b, const Red& r = red(), const Ajustes& a = ajustes());
// A snapshot back into the live network: every array keeps its capacity,
// slots past a restored count become empty records, and nothing is selected
// afterwards.
void RestauraEstado(const InstantaneaRed& b, Red& r = red(), Ajustes& a = ajustes());

// The two program-wide buffers.
InstantaneaRed& BufferDeshacer();
InstantaneaRed& BufferRehacer();

} // namespace ombrex::Deshacer_Rehacer
