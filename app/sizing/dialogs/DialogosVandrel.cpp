/*
 * Holds the logic behind the sizing dialogs, apart from their windows: the target choice, the
 * options, and the editing of pipe flags, equivalent lengths, grouped hydrants, Clément flows and
 * guarantees. The editing dialogs share one cycle. Loading keeps a copy of the values in the form,
 * applying or moving an entry writes at once to red() or dimensionado() and refills the list, and
 * cancelling writes the copy back. A form must therefore be loaded before it can be cancelled.
 */
#include "DialogosVandrel.h"

#include "Asistente.h"
#include "LecturaCajas.h"
#include "Mascaras.h"
#include "Red.h"
#include "Texto.h"

#include <algorithm>
#include <cmath>

namespace ombrex::vandrel {

using asistente::LeeDecimal;
using asistente::Marca;

EnganchesSeleccion& GanchosSeleccion() {
    static EnganchesSeleccion g;
    return g;
}

namespace {

// "###0.00" and "###0.0000".
std::string F2(double v) {
    return mascara::Decimales(v, 2, 2);
}
std::string F4(double v) {
    return mascara::Decimales(v, 4, 4);
}

// The record whose 10-character Id begins the entry.
template <class A> int PorId(const A& arreglo, int n, const std::string& entrada) {
    // A short entry is padded to AnchoId so that it can equal the untrimmed stored Id. Whatever
    // follows the Id in the entry, such as a length, plays no part. 0 means not found, since
    // records count from 1.
    const std::string id = texto::Rellena(texto::Izquierda(entrada, AnchoId), AnchoId);
    for (int i = 1; i <= n; ++i)
        if (arreglo[i].Id.str() == id) return i;
    return 0;
}
// The first record whose trimmed Id equals `id`.
template <class A> int PorIdRecortado(const A& arreglo, int n, const std::string& id) {
    for (int i = 1; i <= n; ++i)
        if (arreglo[i].Id.Recortado() == id) return i;
    return 0;
}

// A sorted list box: text order without regard to case.
void Ordena(std::vector<std::string>& v) {
    // Stable, so entries that differ only in case keep the order in which they were added.
    std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        return texto::Mayusculas(a) < texto::Mayusculas(b);
    });
}

// A whole count of hydrants, 1 … 32767, after the reader has passed it as a
// non-negative number: refused red and focused, without a message.
bool Cuenta(kit::Formulario& f, kit::Caja& c, float v, std::int16_t& n, int minimo) {
    // Tested before the cast, because a value such as 40000 does not fit the 16-bit count; 2.5
    // fails the floor test. The minimum is 1 for grouped hydrants and 0 for guarantees.
    if (v != std::floor(v) || v < static_cast<float>(minimo) || v > 32767) return Marca(f, c);
    n = static_cast<std::int16_t>(v);
    return true;
}

// A value box, then a count box: both read, or the first refused one marked.
bool LeeValorYCuenta(kit::Formulario& f, kit::Caja& valor, float& x, kit::Caja& cuenta, std::int16_t& n,
                     int minimo) {
    float v = 0;
    // The second box is read only if the first passed. x may be set although the count is refused,
    // so callers read into locals and store them only on success.
    return LeeDecimal(f, valor, x) && LeeDecimal(f, cuenta, v) && Cuenta(f, cuenta, v, n, minimo);
}

} // namespace

// ------------------------------------------------ target choice and options

void PreparaSelecciona(FormSelecciona& f) {
    f.Titulo = "Selección de Dimensionado";
    f.vandrel = false;
}

// ModoExportacion is set before the hooks run, so they can rely on it: -1 for Vandrel, 0
// otherwise. Presentacion runs for Vandrel alone and comes first; Predimensionado runs for both.
// Clearing ExportacionAbortada removes the mark that CancelaOpciones leaves.
void AceptaSelecciona(FormSelecciona& f) {
    auto& d = dimensionado();
    d.ExportacionAbortada = 0;
    f.Visible = false;
    d.ModoExportacion = f.vandrel ? -1 : 0;
    if (f.vandrel && GanchosSeleccion().Presentacion) GanchosSeleccion().Presentacion();
    if (GanchosSeleccion().Predimensionado) GanchosSeleccion().Predimensionado();
}

void CancelaSelecciona(FormSelecciona& f) {
    dimensionado().ModoExportacion = f.vandrel ? -1 : 0;
    varsdi1::CancelaAsistente();
}

void ActivaOpciones(FormOpciones& f) {
    const auto& d = dimensionado();
    f.Titulo = "Otros Datos para Vandrel";
    // Depends on the mode stored by the target choice, so that dialog has to be answered first.
    f.hidrantes = d.OpcionCaudales == 3 && d.ModoExportacion == -1;
    f.foco = "Siguiente";
}

void CancelaOpciones(FormOpciones&) {
    dimensionado().ExportacionAbortada = -1;
    varsdi1::CancelaAsistente();
}

// ------------------------------------------------------- two-list dialogs

namespace {

// A reference, so one pair of lists can both read and write either flag: -1 puts a pipe on the
// right, any other value on the left.
std::int16_t& Bandera(RegConduccion& c, bool rugosidades) {
    return rugosidades ? c.RugosidadForzada : c.Instalada;
}

} // namespace

void CargaDosListas(FormDosListas& f, bool rugosidades) {
    f = FormDosListas{};
    f.rugosidades = rugosidades;
    f.Titulo = rugosidades ? "Rugosidad en Conducciones" : "Tuberías Instaladas";
    f.textoIzquierda = rugosidades ? "Tuberías con rugosidad modificable" : "Tuberías para dimensionar";
    f.textoDerecha = rugosidades ? "Tuberías con rugosidad forzada" : "Tuberías instaladas";
    Red& r = red();
    // Slot 0 is filler, so copia[i] belongs to pipe i.
    f.copia.assign(1, 0);
    for (int i = 1; i <= r.NumConducciones; ++i)
        f.copia.push_back(Bandera(r.Conducciones[i], rugosidades));
    RellenaDosListas(f);
}

// Rebuilds both lists from the network's flags, which also drops the selections. Each entry starts
// with the untrimmed Id, by which Pasa finds the pipe again.
void RellenaDosListas(FormDosListas& f) {
    f.izquierda = {};
    f.derecha = {};
    const Red& r = red();
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& c = r.Conducciones[i];
        std::string e;
        if (f.rugosidades) {
            // An installed pipe keeps everything, its roughness too.
            if (c.Instalada == -1) continue;
            e = c.Id.str() + "- " + mascara::General(c.Rugosidad);
        } else {
            // The diameter is stored in metres and shown in millimetres: 0.2 appears as 200.
            e = c.Id.str() + "- (" + F2(static_cast<double>(c.DiametroInterior) * 1000) + " mm)";
        }
        const std::int16_t b = f.rugosidades ? c.RugosidadForzada : c.Instalada;
        (b == -1 ? f.derecha : f.izquierda).entradas.push_back(e);
    }
}

namespace {

void Pasa(FormDosListas& f, const Lista& desde, std::int16_t valor) {
    Red& r = red();
    // Several entries can move at once. The refill has to wait for the end of the loop, because
    // desde is one of the lists that it empties.
    for (int i : desde.elegidas)
        if (i >= 0 && i < static_cast<int>(desde.entradas.size()))
            if (int k = PorId(r.Conducciones, r.NumConducciones, desde.entradas[static_cast<std::size_t>(i)]))
                Bandera(r.Conducciones[k], f.rugosidades) = valor;
    RellenaDosListas(f);
}

} // namespace

void PasaDerecha(FormDosListas& f) {
    Pasa(f, f.izquierda, -1);
}
void PasaIzquierda(FormDosListas& f) {
    Pasa(f, f.derecha, 0);
}

// Puts back only the flag this dialog edits. The copy goes by position, so pipes must not be
// added, removed or reordered while the dialog is open.
void CancelaDosListas(FormDosListas& f) {
    Red& r = red();
    for (int i = 1; i <= r.NumConducciones && i < static_cast<int>(f.copia.size()); ++i)
        Bandera(r.Conducciones[i], f.rugosidades) = f.copia[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------- equivalent lengths

namespace {

void RellenaLongitudes(FormLongitudes& f) {
    f.lista.entradas.clear();
    const Red& r = red();
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& c = r.Conducciones[i];
        f.lista.entradas.push_back(c.Id.str() + "- (" + F2(c.Longitud) + " m). Long. Eq.= " +
                                   F2(c.LongitudEquivalente) + " m");
    }
}

} // namespace

void CargaLongitudes(FormLongitudes& f) {
    f = FormLongitudes{};
    f.Titulo = "Longitudes Equivalentes en Conducciones";
    const Red& r = red();
    f.copia.assign(1, 0);
    for (int i = 1; i <= r.NumConducciones; ++i)
        f.copia.push_back(r.Conducciones[i].LongitudEquivalente);
    RellenaLongitudes(f);
}

// Fills the label with the trimmed Id, by which AplicaLongitud later finds the pipe, and the box
// with its current value. An index outside the list, such as -1 for no selection, is ignored.
void EligeLongitud(FormLongitudes& f, int entrada) {
    if (entrada < 0 || entrada >= static_cast<int>(f.lista.entradas.size())) return;
    const Red& r = red();
    if (int k = PorId(r.Conducciones, r.NumConducciones, f.lista.entradas[static_cast<std::size_t>(entrada)])) {
        const auto& c = r.Conducciones[k];
        f.conduccion = c.Id.Recortado();
        f.longitud = texto::Recorta(mascara::General(c.Longitud)) + " m";
        kit::Cambia(f.equivalente, mascara::General(c.LongitudEquivalente));
    }
    RellenaLongitudes(f);
}

// The box is read before anything is changed, so a refused number leaves the pipe and the list as
// they were.
void AplicaLongitud(FormLongitudes& f) {
    float v = 0;
    if (!LeeDecimal(f, f.equivalente, v)) return;
    Red& r = red();
    // Before a pipe is chosen the label is empty and no pipe has an empty Id.
    if (int k = PorIdRecortado(r.Conducciones, r.NumConducciones, f.conduccion); k && !f.conduccion.empty())
        r.Conducciones[k].LongitudEquivalente = v;
    RellenaLongitudes(f);
}

void CancelaLongitudes(FormLongitudes& f) {
    Red& r = red();
    for (int i = 1; i <= r.NumConducciones && i < static_cast<int>(f.copia.size()); ++i)
        r.Conducciones[i].LongitudEquivalente = f.copia[static_cast<std::size_t>(i)];
}

// ------------------------------------------------------ grouped hydrants

namespace {

template <class R> std::string EntradaHidrante(const R& n) {
    // A count below 2 is no group, and the Id stands alone.
    if (n.NumHidrantesAgrupados < 2) return n.Id.str();
    return n.Id.str() + "- (" + std::to_string(n.NumHidrantesAgrupados) +
           " hidrantes, Varianza = " + mascara::General(n.VarianzaCaudal) + ")";
}

// Two tables merge into one sorted list, so a list position says nothing about the record;
// EligeHidrante has to search by Id.
void RellenaHidrantes(FormHidrantes& f) {
    f.lista.entradas.clear();
    const Red& r = red();
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        f.lista.entradas.push_back(EntradaHidrante(r.NodosConsumoConocido[i]));
    for (int i = 1; i <= r.NumHidrantes; ++i)
        f.lista.entradas.push_back(EntradaHidrante(r.Hidrantes[i]));
    Ordena(f.lista.entradas);
}

} // namespace

void CargaHidrantes(FormHidrantes& f) {
    f = FormHidrantes{};
    f.Titulo = "Hidrantes Múltiples Agrupados";
    const Red& r = red();
    // These copies have no filler slot: record i is kept at i - 1, which CancelaHidrantes relies
    // on.
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        f.copiaConsumos.emplace_back(r.NodosConsumoConocido[i].NumHidrantesAgrupados,
                                     r.NodosConsumoConocido[i].VarianzaCaudal);
    for (int i = 1; i <= r.NumHidrantes; ++i)
        f.copiaHidrantes.emplace_back(r.Hidrantes[i].NumHidrantesAgrupados, r.Hidrantes[i].VarianzaCaudal);
    RellenaHidrantes(f);
}

void EligeHidrante(FormHidrantes& f, int entrada) {
    if (entrada < 0 || entrada >= static_cast<int>(f.lista.entradas.size())) return;
    const Red& r = red();
    // A reference into the list that RellenaHidrantes clears, so it must not be used after the
    // refill.
    const std::string& e = f.lista.entradas[static_cast<std::size_t>(entrada)];
    auto muestra = [&](const auto& n) {
        f.nodo = n.Id.Recortado();
        kit::Cambia(f.numero, std::to_string(n.NumHidrantesAgrupados));
        kit::Cambia(f.varianza, mascara::General(n.VarianzaCaudal));
    };
    // For an Id present in both tables the known-consumption record is shown, while AplicaHidrante
    // writes to both.
    if (int k = PorId(r.NodosConsumoConocido, r.NumNodosConsumoConocido, e))
        muestra(r.NodosConsumoConocido[k]);
    else if (int h = PorId(r.Hidrantes, r.NumHidrantes, e))
        muestra(r.Hidrantes[h]);
    RellenaHidrantes(f);
}

void AplicaHidrante(FormHidrantes& f) {
    float varianza = 0;
    std::int16_t n = 0;
    // Both boxes must pass before either value is stored, so a record cannot end up with a new
    // variance and an old count.
    if (!LeeValorYCuenta(f, f.varianza, varianza, f.numero, n, 1)) return;
    if (f.nodo.empty()) return;
    Red& r = red();
    if (int k = PorIdRecortado(r.NodosConsumoConocido, r.NumNodosConsumoConocido, f.nodo)) {
        r.NodosConsumoConocido[k].NumHidrantesAgrupados = n;
        r.NodosConsumoConocido[k].VarianzaCaudal = varianza;
    }
    if (int h = PorIdRecortado(r.Hidrantes, r.NumHidrantes, f.nodo)) {
        r.Hidrantes[h].NumHidrantesAgrupados = n;
        r.Hidrantes[h].VarianzaCaudal = varianza;
    }
    // With nodo empty, another Apply stores nothing until an entry is chosen again.
    f.nodo.clear();
    kit::Cambia(f.numero, "");
    kit::Cambia(f.varianza, "");
    RellenaHidrantes(f);
}

void CancelaHidrantes(FormHidrantes& f) {
    Red& r = red();
    for (int i = 1; i <= r.NumNodosConsumoConocido && i <= static_cast<int>(f.copiaConsumos.size()); ++i) {
        r.NodosConsumoConocido[i].NumHidrantesAgrupados = f.copiaConsumos[static_cast<std::size_t>(i - 1)].first;
        r.NodosConsumoConocido[i].VarianzaCaudal = f.copiaConsumos[static_cast<std::size_t>(i - 1)].second;
    }
    for (int i = 1; i <= r.NumHidrantes && i <= static_cast<int>(f.copiaHidrantes.size()); ++i) {
        r.Hidrantes[i].NumHidrantesAgrupados = f.copiaHidrantes[static_cast<std::size_t>(i - 1)].first;
        r.Hidrantes[i].VarianzaCaudal = f.copiaHidrantes[static_cast<std::size_t>(i - 1)].second;
    }
}

// ----------------------------------------------------- Clément line flows

namespace {

// Left unsorted, so that a list position is also the index in LineasClement, as EligeClement
// requires.
void RellenaClement(FormClement& f) {
    f.lista.entradas.clear();
    for (const auto& l : dimensionado().LineasClement)
        f.lista.entradas.push_back(std::to_string(l.NumLinea) + "- (" + F4(l.CaudalNominalLinea) +
                                   " m3/s). Q línea = " + F4(l.Caudal) + " m3/s");
}

} // namespace

void CargaClement(FormClement& f) {
    f = FormClement{};
    f.Titulo = "Caudales de Clèment";
    for (const auto& l : dimensionado().LineasClement)
        f.copia.push_back(l.Caudal);
    RellenaClement(f);
}

void EligeClement(FormClement& f, int entrada) {
    const auto& lineas = dimensionado().LineasClement;
    if (entrada < 0 || entrada >= static_cast<int>(lineas.size())) return;
    const auto& l = lineas[static_cast<std::size_t>(entrada)];
    f.linea = std::to_string(l.NumLinea);
    f.acumulado = mascara::General(l.CaudalNominalLinea) + " m3/s";
    kit::Cambia(f.caudal, F4(l.Caudal));
    RellenaClement(f);
}

// Finds the line by its number as text, the form the label holds, and changes the first match.
// LineasClement is a working copy: the engine's line gets the flow only when
// PreguntaRevisarCaudalesClement copies it back after the dialog.
void AplicaClement(FormClement& f) {
    // Before a line is chosen there is nothing to apply to.
    if (f.linea.empty()) return;
    float v = 0;
    if (!LeeDecimal(f, f.caudal, v)) return;
    for (auto& l : dimensionado().LineasClement)
        if (std::to_string(l.NumLinea) == f.linea) {
            l.Caudal = v;
            break;
        }
    RellenaClement(f);
}

// The loaded flows return to the working copy, so the later copy back to the engine changes
// nothing.
void CancelaClement(FormClement& f) {
    auto& lineas = dimensionado().LineasClement;
    for (std::size_t i = 0; i < lineas.size() && i < f.copia.size(); ++i)
        lineas[i].Caudal = f.copia[i];
}

// -------------------------------------------------- selective guarantee

namespace {

void RellenaGarantias(FormGarantias& f) {
    const auto& d = dimensionado();
    f.lista.entradas.clear();
    // The count, not the vector's size, tells how many rows are valid, because BorraGarantias
    // leaves the old rows in place. Slot 0 is filler.
    for (int i = 1; i <= d.NumGarantiasSelectivas && i < static_cast<int>(d.GarantiasSelectivas.size()); ++i) {
        const auto& g = d.GarantiasSelectivas[static_cast<std::size_t>(i)];
        f.lista.entradas.push_back("Desde " + std::to_string(g.NumHidrantesMinimo) + " hidr. - " +
                                   mascara::General(g.Garantia) + " %");
    }
    // Sorted as text, Desde 100 stands before Desde 20; GarantiasSelectivas itself keeps the order
    // of entry.
    Ordena(f.lista.entradas);
}

} // namespace

void ActivaGarantias(FormGarantias& f) {
    const auto& d = dimensionado();
    f.Titulo = "Garantía de Suministro Selectiva";
    f.copiaCuenta = d.NumGarantiasSelectivas;
    f.copia = d.GarantiasSelectivas;
    RellenaGarantias(f);
}

void AgregaGarantia(FormGarantias& f) {
    float garantia = 0;
    std::int16_t n = 0;
    if (!LeeValorYCuenta(f, f.garantia, garantia, f.hidrantes, n, 0)) return;
    auto& d = dimensionado();
    ++d.NumGarantiasSelectivas;
    // One more than the count, for the filler slot. After BorraGarantias the count goes from 0 to
    // 1 and the size to 2, which drops the rows left behind.
    d.GarantiasSelectivas.resize(static_cast<std::size_t>(d.NumGarantiasSelectivas) + 1);
    d.GarantiasSelectivas[static_cast<std::size_t>(d.NumGarantiasSelectivas)] = {garantia, n};
    RellenaGarantias(f);
    kit::Cambia(f.garantia, "");
    kit::Cambia(f.hidrantes, "");
    f.foco = f.garantia.nombre;
}

void BorraGarantias(FormGarantias& f) {
    dimensionado().NumGarantiasSelectivas = 0;
    f.lista = {};
}

// Count and rows go back together, which undoes a clearing as well as additions.
void CancelaGarantias(FormGarantias& f) {
    auto& d = dimensionado();
    d.NumGarantiasSelectivas = f.copiaCuenta;
    d.GarantiasSelectivas = f.copia;
}

} // namespace ombrex::vandrel
