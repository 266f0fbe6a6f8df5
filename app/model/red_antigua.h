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

} // namespace NETS

namespace ficheros {

// Appends the typed records made from the tables to `r`. Throws
// std::runtime_error when an array would overflow its capacity or an emitter
// names an element row that does not exist.
void TraduceRedVersionAnterior(const TablasVersionAnterior& t, Red& r = red());

} // namespace ficheros
} // namespace ombrex
