#pragma once
// The label-prefix dialogs "Texto para etiquetas": what their buttons store.
// The forms only show the boxes (4 characters for a merge, 2 for a paste).
#include "Red.h"

#include <string>

namespace ombrex::prefijos {

inline constexpr int MaxPrefijoUnir = 4;
inline constexpr int MaxPrefijoPegar = 2;

// Caption of each box of the merge dialog.
std::string RotuloUnir(const std::string& rutaRed);

// The texts typed, cut to their maximum length in characters (the boxes
// allow no more); blanks are kept.
std::string Corta(const std::string& t, int maximo);

struct PrefijosUnir {
    std::string PrefijoUno, PrefijoDos;
};
// "&Aceptar" of the merge dialog: 0 when both texts are stored; 1 or 2 when
// that box's text has characters the network file cannot hold (the user is
// told, with the comment boxes' message, and nothing is stored).
int AceptaUnir(PrefijosUnir& p, const std::string& uno, const std::string& dos);

// "&Aceptar" of the paste dialog: a non-empty text becomes the two-character
// prefix (one character is followed by a blank); an empty one means no prefix.
void AceptaPegar(EstadoPrograma& e, const std::string& t);
// "&Cancelar" of the paste dialog.
void CancelaPegar(EstadoPrograma& e);

} // namespace ombrex::prefijos
