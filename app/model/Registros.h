#pragma once
// The records of the network model: one per node kind and element kind, with
// their sub-records, every field in its stored order.
//
// Conventions of this header (everyone codes against it):
// - Field names are the system's own, accents included (`Lámina`, `Dotación`,
//   `PérdidaCarga`, `GrupoDiseñoInverso`, ...): C++20 accepts them in identifiers.
// - single -> float, integer -> std::int16_t, byte -> std::uint8_t.
// - text(N) -> TextoFijo<N> (base/TextoFijo.h): always exactly N characters,
//   UTF-8, cut or blank-padded on assignment. `.str()` gives the padded value,
//   `.Recortado()` the trimmed one; compare labels with texto::Clave(...).
// - Variable texts (`Anotacion`, `Anotacion2`) -> std::string.
// - "list of R" -> Arreglo1<R> (1-based). Its length may exceed the count field
//   beside it (a reset zeroes the count and keeps the list); slots 1 … count
//   are the ones in use.
// - Numbered fixed groups (a pump's `DatosCurva` 1–10) -> ArregloFijo1<T, N>.
// - Reserved bytes -> std::array<std::uint8_t, n>; the drip lateral's second
//   reserved single is `ReservadoReal`.
// - Every record value-initialises to zero numbers and blank fixed texts.
#include "Arreglo1.h"
#include "ArregloFijo1.h"
#include "CodigosTipo.h"
#include "TextoFijo.h"

#include <array>
#include <cstdint>
#include <string>

namespace ombrex {

// Node and element kinds: CodigosTipo.h.

// Label and comment widths.
inline constexpr int AnchoId = 10;
inline constexpr int AnchoComentario = 20;
inline constexpr int AnchoComentarioPresionRegulada = 15;

using TextoId = TextoFijo<AnchoId>;
using TextoComentario = TextoFijo<AnchoComentario>;

// Written into the annotation of every node slot by a reset.
inline constexpr const char* MarcaAnotacionNodo = "-9Z8Y7X";

// ---------------------------------------------------------------- sub-records

struct RegVertice {
    float X = 0, Y = 0, Cota = 0;
    bool operator==(const RegVertice&) const = default;
};

struct RegAccesorio {
    TextoFijo<25> Tipo;
    TextoFijo<15> Parámetro;
    float Valor = 0;
    std::int16_t Num = 0;
    float Ks = 0;
    bool operator==(const RegAccesorio&) const = default;
};

struct RegPerdida {
    std::int16_t Num = 0;
    float Ks = 0;
    float Nexp = 0;
    bool operator==(const RegPerdida&) const = default;
};

struct RegSubelementoRuta {
    TextoFijo<20> TipoEmisor;
    TextoFijo<20> FabEmisor;
    float CoefEmisor = 0;
    float EspacioEmisores = 0;
    float ExpEmisor = 0;
    float DiametroInterior = 0;
    float Reservado = 0;
    float Longitud = 0;
    float Rugosidad = 0;
    TextoFijo<15> Fabricante;
    TextoFijo<15> Material;
    float DiametroNominal = 0;
    // results
    float PerdidaCargaCalc = 0;
    float CaudalEntrada = 0;
    float CaudalSalida = 0;
    float VelocidadCalc = 0;
    bool operator==(const RegSubelementoRuta&) const = default;
};

struct RegSubnodoRuta {
    float X = 0, Y = 0, Cota = 0;
    float CaudalCalc = 0;  // result
    float PresionCalc = 0; // result: pressure head
    bool operator==(const RegSubnodoRuta&) const = default;
};

// ---------------------------------------------------------------- nodes

struct RegNodoUnion { // kind 0
    float X = 0, Y = 0, Cota = 0;
    float AlturaPiezomCalc = 0;
    float SumaPresion = 0, MaxPresion = 0, MinPresion = 0;
    TextoId Id;
    TextoComentario Comentario;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion;
    bool operator==(const RegNodoUnion&) const = default;
};

struct RegEmbalse { // kind 1
    float X = 0, Y = 0;
    float Lámina = 0; // water-surface elevation: this kind's elevation field
    float ConsumoCalc = 0;
    float SumaConsumo = 0, MaxConsumo = 0, MinConsumo = 0;
    float ValorEvolucion = 0;
    TextoId Id;
    TextoComentario Comentario;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion;
    bool operator==(const RegEmbalse&) const = default;
};

struct RegBalsa { // kind 2
    float X = 0, Y = 0, Cota = 0;
    float Sección = 0;
    float Pendiente = 0;
    float NivMax = 0, NivMin = 0, NivInicial = 0;
    float NivActual = 0;
    float ConsumoCalc = 0;
    float SumaConsumo = 0, MaxConsumo = 0, MinConsumo = 0;
    float ValorEvolucion = 0;
    TextoId Id;
    TextoComentario Comentario;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion;
    bool operator==(const RegBalsa&) const = default;
};

struct RegNodoPresionRegulada { // kind 3
    float X = 0, Y = 0, Cota = 0;
    float AlturaPresión = 0;
    float ConsumoCalc = 0;
    float SumaConsumo = 0, MaxConsumo = 0, MinConsumo = 0;
    float ValorEvolucion = 0;
    TextoId Id;
    TextoFijo<AnchoComentarioPresionRegulada> Comentario; // 15, not 20
    std::uint8_t Seleccionado = 0;
    std::string Anotacion;
    bool operator==(const RegNodoPresionRegulada&) const = default;
};

struct RegNodoConsumoConocido { // kind 4
    float X = 0, Y = 0, Cota = 0;
    float Dotación = 0;
    float Demanda = 0;
    float DemandaAnterior = 0;
    float Probabilidad = 0;
    float SuperfRegada = 0;
    float CaudalFicticio = 0;
    float Rendimiento = 0;
    float GradosLibertad = 0;
    std::int16_t Regulación = 0;
    float PresiónConsigna = 0;
    std::int16_t TipoSorteo = 0;
    std::int16_t TipoProb = 0;
    float AltPiezCalc = 0;
    std::array<std::uint8_t, 12> Reservado{};
    float ValorEvolucion = 0;
    float SumaPresion = 0, MaxPresion = 0, MinPresion = 0;
    TextoId Id;
    TextoComentario Comentario;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion;
    std::int16_t NumHidrantesAgrupados = 0;
    float VarianzaCaudal = 0;
    bool operator==(const RegNodoConsumoConocido&) const = default;
};

struct RegHidrante { // kind 5
    float X = 0, Y = 0, Cota = 0;
    float Dotación = 0, Demanda = 0, DemandaAnterior = 0;
    float PresiónConsigna = 0;
    float Ks = 0;
    float N = 0;
    float KsParc = 0;
    float Probabilidad = 0, SuperficieRegada = 0, CaudalFicticio = 0, Rendimiento = 0, GradosLibertad = 0;
    std::int16_t Regulación = 0, TipoSorteo = 0, TipoProb = 0;
    float AltPiezCalc = 0;
    float ConsumoCalc = 0;
    float SumaConsumo = 0, MaxConsumo = 0, MinConsumo = 0;
    float ValorEvolucion = 0;
    float SumaPresion = 0, MaxPresion = 0, MinPresion = 0;
    TextoId Id;
    TextoComentario Comentario;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion;
    std::int16_t NumHidrantesAgrupados = 0;
    float VarianzaCaudal = 0;
    bool operator==(const RegHidrante&) const = default;
};

struct RegNodoSinCondicion { // kind 6
    float X = 0, Y = 0, Cota = 0;
    float AltPiezCalc = 0;
    float ConsumoCalc = 0;
    TextoId Id;
    TextoComentario Comentario;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion;
    bool operator==(const RegNodoSinCondicion&) const = default;
};

struct RegNodoDobleCondicion { // kind 7
    float X = 0, Y = 0, Cota = 0;
    float AlturaPresión = 0;
    float Dotación = 0;
    float Demanda = 0;
    TextoId Id;
    TextoComentario Comentario;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion;
    bool operator==(const RegNodoDobleCondicion&) const = default;
};

// Kind 8. No label of its own: it shows the label of its own pipe
// Conducciones[IndConduccion], whose end is (8, this emitter).
struct RegEmisor {
    float X = 0, Y = 0, Cota = 0;
    std::int16_t IndConduccion = 0;
    float ConsumoCalc = 0;
    float SumaConsumo = 0, MaxConsumo = 0, MinConsumo = 0;
    float ValorEvolucion = 0;
    float KsEmisor = 0, NEmisor = 0;
    TextoFijo<20> FabEmisor;
    TextoFijo<20> TipoEmisor;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion;
    bool operator==(const RegEmisor&) const = default;
};

// ---------------------------------------------------------------- elements

struct RegConduccion { // element kind 1; also every emitter's own pipe
    std::int16_t TipoNodoInicial = 0, TipoNodoFinal = 0, IndNodoInicial = 0, IndNodoFinal = 0;
    std::int16_t NumVertices = 0;
    Arreglo1<RegVertice> Vertices;
    float Longitud = 0;
    float DiametroInterior = 0;
    float DiametroNominal = 0;
    float Rugosidad = 0;
    TextoFijo<15> Fabricante;
    TextoFijo<8> Timbraje;
    TextoFijo<15> Material;
    TextoId Id;
    TextoComentario Comentario;
    std::int16_t Cerrado = 0;
    std::int16_t ValvAntirretorno = 0;
    std::int16_t GrupoDiseñoInverso = 0; // n > 0 diameter group n, n < 0 roughness group -n
    float CaudalCalc = 0, Velocidad = 0, PérdidaCarga = 0;
    float Reynolds = 0;
    TextoFijo<15> TipoVálvula;
    float PorcentajeCierre = 0;
    float KsVálvula = 0;
    std::int16_t NumAccesorios = 0, NumPérdidas = 0;
    Arreglo1<RegAccesorio> Accesorios;
    Arreglo1<RegPerdida> Pérdidas;
    float SumaVelocidad = 0, MaxVelocidad = 0, MinVelocidad = 0;
    float SumaCaudal = 0, MaxCaudal = 0, MinCaudal = 0;
    float SumaPerdidaUnitaria = 0, MaxPerdidaUnitaria = 0, MinPerdidaUnitaria = 0;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion, Anotacion2;
    float Rama = 0;
    std::int16_t Instalada = 0;
    float LongitudEquivalente = 0;
    std::int16_t RugosidadForzada = 0;
    bool operator==(const RegConduccion&) const = default;
};

struct RegValvulaRegulacion { // element kind 2
    std::int16_t TipoNodoInicial = 0, TipoNodoFinal = 0, IndNodoInicial = 0, IndNodoFinal = 0;
    std::int16_t Tipo = 0; // 0 reducing, 1 sustaining, 2 flow-limiting
    float PresiónConsigna = 0;
    float CaudalLímite = 0;
    float Ks = 0;
    float Diámetro = 0;
    TextoId Id;
    TextoComentario Comentario;
    float Caudal = 0, Velocidad = 0, PérdidaCarga = 0;
    float Reynolds = 0;
    float SumaVelocidad = 0, MaxVelocidad = 0, MinVelocidad = 0;
    float SumaCaudal = 0, MaxCaudal = 0, MinCaudal = 0;
    float SumaPerdidaCarga = 0, MaxPerdidaCarga = 0, MinPerdidaCarga = 0;
    std::int16_t Estado = 0; // 1 regulating, 2 passive, 3 closed
    std::uint8_t Seleccionado = 0;
    std::string Anotacion, Anotacion2;
    float Rama = 0;
    bool operator==(const RegValvulaRegulacion&) const = default;
};

struct RegBomba { // element kind 3
    std::int16_t TipoNodoInicial = 0, TipoNodoFinal = 0, IndNodoInicial = 0, IndNodoFinal = 0;
    float Diámetro = 0;
    float A = 0, B = 0, C = 0; // head curve A·Q² + B·Q + C
    TextoId Id;
    TextoComentario Comentario;
    float Caudal = 0, Velocidad = 0, PérdidaCarga = 0;
    float Reynolds = 0;
    float SumaVelocidad = 0, MaxVelocidad = 0, MinVelocidad = 0;
    float SumaCaudal = 0, MaxCaudal = 0, MinCaudal = 0;
    float SumaPerdidaCarga = 0, MaxPerdidaCarga = 0, MinPerdidaCarga = 0;
    float MaxPotencia = 0, SumaPotencia = 0, MinPotencia = 0; // maximum before sum
    std::uint8_t Seleccionado = 0;
    std::string Anotacion, Anotacion2;
    float Rama = 0;
    // 1-3 NPSH a + b·Q + c·Q² (all 0: no cavitation test); 4 largest flow of the
    // head curve; 5-7 efficiency curve; 8-10 power p8 + p9·Q + p10·Q² (kW).
    ArregloFijo1<float, 10> DatosCurva;
    float Potencia = 0;
    float Energia = 0;
    bool operator==(const RegBomba&) const = default;
};

struct RegElesk { // element kind 4
    std::int16_t TipoNodoInicial = 0, TipoNodoFinal = 0, IndNodoInicial = 0, IndNodoFinal = 0;
    std::int16_t Tipo = 0; // determined when passive: 1 Ks, 2 diameter, 3 length, 4 roughness
    float KsCalc = 0;
    float Diámetro = 0, Longitud = 0, Rugosidad = 0;
    TextoId Id;
    TextoComentario Comentario;
    float Caudal = 0, Velocidad = 0, PérdidaCarga = 0;
    float Reynolds = 0;
    std::int16_t Estado = 0; // 1 active, 0 passive
    std::uint8_t Seleccionado = 0;
    std::string Anotacion, Anotacion2;
    bool operator==(const RegElesk&) const = default;
};

struct RegConsumoEnRuta { // element kind 5, drip lateral
    std::int16_t TipoNodoInicial = 0, TipoNodoFinal = 0, IndNodoInicial = 0, IndNodoFinal = 0;
    Arreglo1<RegSubelementoRuta> Subelementos; // 1 … NumSubnodos + 1 from the start node
    std::int16_t NumSubnodos = 0;
    Arreglo1<RegSubnodoRuta> Subnodos; // 1 … NumSubnodos
    float LongitudTotal = 0;
    TextoId Id;
    TextoComentario Comentario;
    std::uint8_t Seleccionado = 0;
    std::string Anotacion, Anotacion2;
    std::array<std::uint8_t, 4> Reservado{};
    float CaudalEmitido = 0;
    float ReservadoReal = 0;
    float PérdidaCarga = 0;
    float MaxCaudal = 0, SumaCaudal = 0, MinCaudal = 0;
    float MaxVelocidad = 0, MinVelocidad = 0, SumaVelocidad = 0;
    float MaxPerdidaUnitaria = 0, SumaPerdidaUnitaria = 0, MinPerdidaUnitaria = 0;
    bool operator==(const RegConsumoEnRuta&) const = default;
};

// A value stored self-describing in the network file (a map comment's colour
// and font): `Tipo` is the OLE Automation variant code, 0 empty, 2 int16,
// 3 int32, 4 single, 5 double, 8 text, 11 boolean (-1 true, 0 false).
struct Variante {
    std::int16_t Tipo = 0;
    double Numero = 0; // codes 2, 3, 4, 5, 11
    std::string Texto; // code 8
    bool operator==(const Variante&) const = default;
};

// One set-point rule of an extended-period run.
struct RegConsigna {
    std::int16_t Accion = 0;       // 1 open or start
    std::int16_t TipoElemento = 0; // 0 pump, 1 known-consumption node, 2 hydrant, 3 pipe
    std::string IdElemento;
    std::int16_t TipoCondicion = 0; // 0 pond, 1 known-consumption node, 2 hydrant, 3 junction, 4 pipe
    std::string IdCondicion;
    std::int16_t Variable = 0;    // 0 level
    std::int16_t Comparacion = 0; // 1 greater, 0 less
    float Valor = 0;
    bool operator==(const RegConsigna&) const = default;
};

} // namespace ombrex
