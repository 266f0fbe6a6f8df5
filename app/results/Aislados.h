#pragma once
// The list of nodes cut off from every node of known head: the solver leaves
// their numbers in "aislados.txt" when a steady calculation ends with -24;
// each is circled on the map and listed by label in text order.
#include <functional>
#include <string>
#include <vector>

namespace ombrex::Aislados {

// What the reading needs of the calculation and the map.
struct Enlaces {
    // Node kind and index of a solver node number; both unchanged outside the numbering.
    std::function<void(int numero, int& tipo, int& indice)> TipoDeNodo;
    // The node's 10-character label.
    std::function<std::string(int numero)> OrdenDeNodo;
    // Circles the node on the map.
    std::function<void(int tipo, int indice)> MarcaNodo;
};

// Reads `fichero` (numbers separated by blanks, commas or line ends), marks
// every node and answers the labels in text order. Any failure stops the
// reading with a beep and the warning "Error en fichero" + description +
// number, and answers an empty list; marks already drawn stay.
std::vector<std::string> LeeAislados(const std::string& fichero, const Enlaces& e);

// The labels of the last reading (the window's list).
std::vector<std::string>& Lista();

} // namespace ombrex::Aislados
