#pragma once
// The previous generation's text network: read into its generic tables of
// numbers, then translated into the typed arrays of the model.
#include "Ajustes.h"
#include "Red.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace ombrex {

// Generic rows of the previous generation (1-based through the accessors).
struct TablasVersionAnterior {
    struct Nodo {
        double X = 0;
        float Y = 0;
        std::array<float, 5> Col{}; // columns 1 … 5: condition code, then its data
        std::int32_t Numero = 0;
        std::string Comentario;
    };
    struct Elemento {
        std::array<float, 20> Col{}; // columns 1 … 20
        std::int32_t Numero = 0;
        std::string Comentario;
    };
    std::vector<Nodo> Nodos;
    std::vector<Elemento> Elementos;
    // The previous generation's calculation exchange: the node row and the
    // element row of each calculation row (positions from 1).
    std::vector<std::int16_t> OrdenNodosCalculoAnterior;
    std::vector<std::int16_t> OrdenElementosCalculoAnterior;
    // What each calculation row holds: a node's kind and its two values
    // (columns 1 … 3) and its height; an element's columns 1 … 20. Rows a
    // position names but these lack are not there to change.
    std::vector<std::array<float, 3>> NodosCalculoAnterior;
    std::vector<float> CotasCalculoAnterior;
    std::vector<std::array<float, 20>> ElementosCalculoAnterior;

    int NumNodosVersionAnterior() const { return static_cast<int>(Nodos.size()); }
    int NumElementosVersionAnterior() const { return static_cast<int>(Elementos.size()); }
    float ColNodo(int fila, int col) const {
        return Nodos.at(static_cast<std::size_t>(fila - 1)).Col.at(static_cast<std::size_t>(col - 1));
    }
    float ColElemento(int fila, int col) const {
        return Elementos.at(static_cast<std::size_t>(fila - 1)).Col.at(static_cast<std::size_t>(col - 1));
    }
};

// The program-wide tables (emptied when the map window closes a network).
TablasVersionAnterior& tablasVersionAnterior();

namespace NETS {

// Reads and translates a previous-generation network into `r` (emptied first)
// and its calculation parameters into `a`. On failure: beep, the message
// "No se pudo abrir ...", `r` left empty, false.
bool LeeRedVersionAnterior(const std::filesystem::path& ruta, Red& r = red(), Ajustes& a = ajustes(),
                           TablasVersionAnterior& t = tablasVersionAnterior());

// The same from the file's text; throws std::runtime_error with the cause on failure.
void LeeTextoVersionAnterior(const std::string& contenido, Red& r, Ajustes& a, TablasVersionAnterior& t);

// Numbers of the tables. The first free node number: from the larger of the
// two row counts upward, the first that no node and no element row (rows 1 up
// to that count) bears.
std::int16_t PrimerNumeroNodoLibre(const TablasVersionAnterior& t = tablasVersionAnterior());
// The first free element number, from the element count upward.
std::int16_t PrimerNumeroElementoLibre(const TablasVersionAnterior& t = tablasVersionAnterior());
// Whether a row other than `fila`, with a condition code (column 1) other
// than 0, bears `numero`.
bool ExisteNumeroNodo(int fila, std::int32_t numero,
                      const TablasVersionAnterior& t = tablasVersionAnterior());
bool ExisteNumeroElemento(int fila, std::int32_t numero,
                          const TablasVersionAnterior& t = tablasVersionAnterior());

// The first calculation position (from 1) of a node or element row; 0 when
// the row has none.
std::int16_t BuscaNodoCalculo(int fila, const TablasVersionAnterior& t = tablasVersionAnterior());
std::int16_t BuscaElementoCalculo(int fila, const TablasVersionAnterior& t = tablasVersionAnterior());
std::int16_t PosicionElementoCalculo(int fila, const TablasVersionAnterior& t = tablasVersionAnterior());

// Bring a row's calculation exchange up to the row as it now stands. An
// element: its diameter, length and roughness (columns 4, 3 and 5) into
// columns 4, 5 and 11 of its calculation row. A node, by its condition code:
// the calculation kind, its values and its height. A row without a
// calculation position changes nothing.
void ActualizaElementoCalculo(int fila, TablasVersionAnterior& t = tablasVersionAnterior());
void ActualizaNodoCalculo(int fila, TablasVersionAnterior& t = tablasVersionAnterior());

} // namespace NETS

namespace ficheros {

// The tables as a previous-generation text network (the view, the rows and
// the calculation parameters; no view line), one record a line, values
// separated by blanks, numbers with "." and every "," of a comment turned
// into "."; Windows-1252 bytes, lines ended by CR LF.
std::string TextoRedVersionAnterior(const TablasVersionAnterior& t = tablasVersionAnterior(),
                                    const Red& r = red(), const Ajustes& a = ajustes());

// Appends the typed records made from the tables to `r`. Throws
// std::runtime_error when an array would overflow its capacity or an emitter
// names an element row that does not exist.
void TraduceRedVersionAnterior(const TablasVersionAnterior& t, Red& r = red());

} // namespace ficheros
} // namespace ombrex
