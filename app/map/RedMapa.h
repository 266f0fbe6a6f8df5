#pragma once
// What the map draws of a network: one plain picture of the records, taken
// afresh for every redraw so that drawing never reaches into live arrays
// while they change. Indices stay 1-based as in the records.
#include "CodigosTipo.h"

#include <array>
#include <string>
#include <vector>

namespace ombrex::mapa {

// Node and element kinds: the model's own codes.
using TipoNodo = CodigoTipoNodo::TipoNodo;
using TipoElemento = CodigoTipoElemento::TipoElemento;
using enum CodigoTipoNodo::TipoNodo;
using enum CodigoTipoElemento::TipoElemento;

// Draw statistics come as (maximum, mean, minimum): index 0, 1, 2.
using Estadistica = std::array<float, 3>;

struct NodoMapa {
    float X = 0, Y = 0, Cota = 0; // reservoirs: Cota is their Lámina
    std::string Id, Comentario;   // an emitter answers its own pipe's Id
    bool Seleccionado = false;
    float Dotacion = 0, Demanda = 0, Probabilidad = -1, Superficie = 0, CaudalFicticio = 0;
    float PresionConsigna = 0;
    int Regulacion = 0, TipoProb = 0;
    float AlturaCalc = 0;    // AlturaPiezomCalc of a junction, AltPiezCalc of the others
    float ConsumoCalc = 0;   // result flow
    float NivActual = 0;     // pond
    float NivInicial = 0;    // pond
    float AlturaPresion = 0; // regulated-pressure and double-condition nodes
    Estadistica EstPresion{}, EstConsumo{};
    int IndConduccion = 0; // emitter: its own pipe
};

struct PuntoMapa {
    float X = 0, Y = 0;
};

struct SubnodoMapa {
    float X = 0, Y = 0, Cota = 0, CaudalCalc = 0, PresionCalc = 0;
};

struct TramoMapa {
    float Longitud = 0, DiametroInterior = 0, Rugosidad = 0;
    std::string Material;
    float PerdidaCargaCalc = 0, VelocidadCalc = 0;
};

struct ElementoMapa {
    int TipoNodoInicial = 0, IndNodoInicial = 0, TipoNodoFinal = 0, IndNodoFinal = 0;
    std::string Id, Comentario;
    bool Seleccionado = false;
    std::vector<PuntoMapa> Vertices;     // pipes
    std::vector<SubnodoMapa> Subnodos;   // drip laterals
    std::vector<TramoMapa> Subelementos; // drip laterals: NumSubnodos + 1 stretches
    float Longitud = 0, Diametro = 0, DiametroNominal = -1, Rugosidad = 0;
    std::string Material, Timbraje, TipoValvula = "<Ninguna>";
    int Cerrado = 0, ValvAntirretorno = 0, GrupoDisenoInverso = 0, NumAccesorios = 0, NumPerdidas = 0;
    int Tipo = 0;                                      // valve: 0 reducing, 1 sustaining, 2 flow-limiting
    float Caudal = 0, Velocidad = 0, PerdidaCarga = 0; // results (lateral: CaudalEmitido)
    Estadistica EstCaudal{}, EstVelocidad{}, EstPerdida{};
};

struct ComentarioMapa {
    std::string Texto;
    float X = 0, Y = 0;
    bool Visible = true;
    std::string Fuente = "Arial";
    float Tamano = 10;
    bool Negrita = false, Tachado = false, Subrayado = false;
    unsigned Color = 0xFFFFFF;
};

struct RedMapa {
    std::array<std::vector<NodoMapa>, 9> Nodos;
    std::vector<ElementoMapa> Tubos, Valvulas, Bombas, Elesks, Goteros;
    std::vector<ComentarioMapa> Comentarios;

    int NumNodos() const;
    // Node i (1-based) of a kind, or nullptr.
    const NodoMapa* Nodo(int tipo, int i) const;
    const std::vector<ElementoMapa>& Elementos(int tipo) const;
    std::vector<ElementoMapa>& Elementos(int tipo);
};

// Position of a node; (0, 0) for a reference that names no node.
PuntoMapa PosicionNodo(const RedMapa& r, int tipo, int i);
// The middle point of an element: the middle vertex or sub-node, the midpoint
// of the two middle ones, or the midpoint of its end nodes.
PuntoMapa PuntoMedio(const RedMapa& r, int tipoElemento, const ElementoMapa& e);
PuntoMapa MedioExtremos(const RedMapa& r, const ElementoMapa& e);

} // namespace ombrex::mapa
