#pragma once
// Placing an emitter on the map takes two clicks: an empty point makes the
// emitter (pending), a node then makes its own pipe from that node; the
// emitter dialog opens in creation mode on the new pair, and its creation
// cancel removes the pair again.
//
//   if (emisor::Crea_Emisor(x, y)) ...            // first click: pending
//   int p = emisor::CreaEmisor(tipo, indice);     // second: the pipe, 0 refused
//   emisor::CancelaCreacionEmisor();               // the dialog's "&Cancelar"
#include "Red.h"

namespace ombrex::emisor {

// First click at (x, y): appends the emitter at the default elevation and
// marks it pending. A click while one is pending only beeps; a full array of
// emitters or pipes is refused with the capacity warning before anything is
// appended. Answers whether the emitter was appended.
bool Crea_Emisor(float x, float y, Red& r = red(), EstadoPrograma& e = estado());

// Second click, on node (tipo, indice): appends the pending emitter's pipe
// from that node, with the emitter prefix's first free Id and the previous
// pipe's catalogue data (the defaults for the network's first pipe), and
// answers its index (0 when no emitter is pending or the array is full). The
// caller opens the emitter dialog in creation mode on it.
int CreaEmisor(int tipo, int indice, Red& r = red(), EstadoPrograma& e = estado());

// The creation cancel: the new pair (the last emitter and its pipe) removed
// as if never drawn, nothing checked or stored and no undo point; the network
// counts as changed and the map stays in emitter mode.
void CancelaCreacionEmisor(Red& r = red(), EstadoPrograma& e = estado());

} // namespace ombrex::emisor
