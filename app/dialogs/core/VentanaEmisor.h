#pragma once
// The emitter dialog ("Emisor"): the emitter node and its own pipe edited
// together. The pipe's Id is the emitter's.
#include "Kit.h"
#include "Red.h"

namespace ombrex::dialogos {

// The emitter's Id check on box `id` (trimmed and upper-cased first), for the
// pipe `era` being edited: the Id must be given, be made of label characters,
// belong to no other element (drip laterals included) and to no node of the
// kinds 0 … 7. The unchanged own Id passes. A refusal beeps and warns (no red
// mark) and puts the focus on the box.
bool VerificaIdEmis(kit::Formulario& f, kit::Caja& id, int era, const Red& r = red());

} // namespace ombrex::dialogos
