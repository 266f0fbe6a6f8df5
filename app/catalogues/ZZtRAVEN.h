#pragma once
// Catalogue backup and restore, and the working lists of accessories and
// singular losses that the pipe and emitter dialogs edit.
#include "BaseDatos.h"

#include <string>

namespace ombrex::ZZtRAVEN {

// Start-up: makes the working catalogues from the good copies in "SEG-BdD"
// (seeding that folder from the shipped set the first time), each missing or
// damaged copy replaced by the shipped file, then the emitter working lists from the
// pipe working lists. Only with the single-instance lock held: a second
// instance must never replace files the first one has open. Reports nothing;
// returns the number of copies that failed (their targets are left as they
// were).
int RestauraBasesDatos(bool cerrojoInstanciaTenido);

// Orderly exit: closes the pipe catalogue and copies the working catalogues
// and the pipe working lists into "SEG-BdD". Stops at the first failing copy
// or damaged working file (that file and the later ones keep their previous
// good copies) and returns false with
// the reason in `error`. Only with the single-instance lock held.
bool GuardaCopiaBasesDatos(bool cerrojoInstanciaTenido, std::string* error = nullptr);

// The four windows that edit working lists, and their files.
enum class VentanaListas { Conduccion, ModifElementos, Emisor, ModifElEmi };
struct FicherosListas {
    const char* accesorios; // table "Accesorios"
    const char* perdidas;   // table "Perdidas"
};
FicherosListas Listas(VentanaListas v);

// Empties the two working lists bound to a window: the record sets it holds
// open, or its two files.
void VaciaListasAccesoriosPerdidas(dao::Recordset& accesorios, dao::Recordset& perdidas);
void VaciaListasAccesoriosPerdidas(VentanaListas v);

// Copies a window's two working lists over another's (the singular-element
// editors work on a copy of their dialog's lists). Both windows must have
// closed their lists. False when a copy failed.
bool CopiaListas(VentanaListas de, VentanaListas a);

} // namespace ombrex::ZZtRAVEN
