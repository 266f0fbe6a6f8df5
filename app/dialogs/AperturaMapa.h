#pragma once
// The two map modes that change a consumer's opening: open or close a known-
// consumption node or a hydrant (mode 13), and step its opening type through
// by probability, always open, always closed (mode 66). The map editor's
// click dispatch calls these with the node it hit.
namespace ombrex::vmapa {

// Opens a closed node or closes an open one; a node of an unconditional
// type is refused with a message. Other kinds change no demand.
void abrir_cerrar_hidrantes(int tipo, int indice);

// Steps the opening type: 0 -> 1 -> -1 -> 0, the demand following.
void cambiar_tipo_probabilidad(int tipo, int indice);

} // namespace ombrex::vmapa
