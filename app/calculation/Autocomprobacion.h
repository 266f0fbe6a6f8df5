#pragma once
// The check of every answer the solver reports as a success before it is
// shown, counted or stored: each element against the law the solver used,
// read from the solver's own arrays as the call left them. A flow is judged
// in flow terms, within the solver's residual tolerance (of its mean flow)
// plus 1 % of the element's flow, at heads taken within the solver's head
// tolerance; a regulating valve also by its state. Every node keeps its
// balance, drip laterals included, and an emitter gives water out of the
// network, never into it. Drip laterals and
// elements without characteristic have no law of their own here and are
// not judged, and no pressure is judged (an answer below the vacuum may be
// right).
#include "ArgumentosSolver.h"
#include "MatrizF.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrex::Autocomprobacion {

// The status the calculation control gives an answer the check refuses
// (never a solver status).
inline constexpr std::int32_t Rechazo = -40;

// Where the element lies in the solver's arrays.
// `Nodos`: the row is the node's solver number (a row of NODOS, a pond's or
// a hydrant's number after them). `Emisores`: the row is the emitter's
// index in the network (its node row of NODOS is found by the numbering).
enum class Matriz { Tubos, TubosGrupoDiametro, TubosGrupoRugosidad, Bombas, Valvulas, Hidrantes, Nodos, Emisores };

struct Falta {
    Matriz matriz = Matriz::Tubos;
    int fila = 0;       // its row in that matrix
    std::string motivo; // what it breaks, for logs and tests
};

// The ponds of an extended-period step: their rows of BALSAS follow the
// NODOS rows in the solver's node numbers, the hydrants follow them. A
// pond's level in BALSAS is where the step ends, not always the head its
// last solution used: an element at a pond is judged on its flow and state,
// not on its heads.
struct Balsas {
    const MatrizF* filas = nullptr;
    int numero = 0;
};

// Every element of the answer in `a` that is off its law; none for a sound
// answer. `a` as vorsol or draliv returned it with status 0.
std::vector<Falta> Juzga(const ArgumentosSolver& a, Balsas balsas = {});

// The element Juzga names first, without its reason (what a refusal
// shows): judged no further than that fault. None for a sound answer.
std::optional<Falta> PrimeraFalta(const ArgumentosSolver& a, Balsas balsas = {});

// The network's label of the element (model order of the packing of the
// program's model); "" when the model no longer holds it.
std::string Etiqueta(const Falta& f);

// The message that refuses an answer for the element of `f`.
std::string Mensaje(const Falta& f);

// Judges the program's arguments after a success: true when every element
// keeps its law; otherwise remembers the message of the first that does
// not (UltimoMensaje) and returns false.
bool Aceptable(Balsas balsas = {});
// Whether Aceptable judges at all: the driver's tests turn it off while a
// stand-in solver writes values that keep no law, to see where they land.
bool& Activa();
const std::string& UltimoMensaje();

} // namespace ombrex::Autocomprobacion
