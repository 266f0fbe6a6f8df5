#pragma once
// The Vandrel option dialogs without Qt: the target choice and the options
// page, the two-list dialogs (installed pipes, forced roughness), the
// select-and-edit dialogs (equivalent lengths, grouped hydrants, Clément line
// flows) and the selective guarantee intervals.
//
// Each dialog works on the live data and keeps a copy taken when it opens:
// "&Aceptar" keeps the changes, "&Cancelar" and the close box put the copy
// back. The list entries are rebuilt from the data after every change.
#include "Dimensionado.h"
#include "Kit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ombrex::vandrel {

// An entry list with its selection (indices into `entradas`).
struct Lista {
    std::vector<std::string> entradas;
    std::vector<int> elegidas;
};

// ------------------------------------------------ target choice and options

struct FormSelecciona : kit::Formulario {
    bool vandrel = false; // "Dimensionado VANDREL" chosen
};
void PreparaSelecciona(FormSelecciona& f);
// "&Aceptar": the mode of the run, the presentation (Vandrel), then the
// first wizard page through the hook.
void AceptaSelecciona(FormSelecciona& f);
void CancelaSelecciona(FormSelecciona& f);

struct FormOpciones : kit::Formulario {
    bool hidrantes = false; // "Hidrantes múltiples agrupados" enabled
};
void ActivaOpciones(FormOpciones& f);
// "&Cancelar" and the close box.
void CancelaOpciones(FormOpciones& f);

struct EnganchesSeleccion {
    std::function<void()> Presentacion;    // Vandrel00Presentacion, modal
    std::function<void()> Predimensionado; // MDIMain.predimen_Click
};
EnganchesSeleccion& GanchosSeleccion();

// ------------------------------------------------------- two-list dialogs

struct FormDosListas : kit::Formulario {
    bool rugosidades = false; // Vandrel80Rugosidades; false Vandrel50Instaladas
    std::string textoIzquierda, textoDerecha;
    Lista izquierda, derecha;
    std::vector<std::int16_t> copia; // the flag of every pipe, from 1
};
void CargaDosListas(FormDosListas& f, bool rugosidades);
void RellenaDosListas(FormDosListas& f);
// ">>>>>>>>>>" and "<<<<<<<<<<".
void PasaDerecha(FormDosListas& f);
void PasaIzquierda(FormDosListas& f);
void CancelaDosListas(FormDosListas& f);

// ---------------------------------------------------- equivalent lengths

struct FormLongitudes : kit::Formulario {
    Lista lista;
    std::string conduccion, longitud; // Label7, Label4
    kit::Caja equivalente{"Text1"};
    std::vector<float> copia;
};
void CargaLongitudes(FormLongitudes& f);
void EligeLongitud(FormLongitudes& f, int entrada);
void AplicaLongitud(FormLongitudes& f);
void CancelaLongitudes(FormLongitudes& f);

// ------------------------------------------------------ grouped hydrants

struct FormHidrantes : kit::Formulario {
    Lista lista; // sorted
    std::string nodo; // Label7
    kit::Caja numero{"Text2"}, varianza{"Text1"};
    std::vector<std::pair<std::int16_t, float>> copiaConsumos, copiaHidrantes;
};
void CargaHidrantes(FormHidrantes& f);
void EligeHidrante(FormHidrantes& f, int entrada);
void AplicaHidrante(FormHidrantes& f);
void CancelaHidrantes(FormHidrantes& f);

// ----------------------------------------------------- Clément line flows

struct FormClement : kit::Formulario {
    Lista lista;
    std::string linea, acumulado; // Label7, Label4
    kit::Caja caudal{"Text1"};
    std::vector<float> copia;
};
void CargaClement(FormClement& f);
void EligeClement(FormClement& f, int entrada);
void AplicaClement(FormClement& f);
void CancelaClement(FormClement& f);

// -------------------------------------------------- selective guarantee

struct FormGarantias : kit::Formulario {
    Lista lista; // sorted
    kit::Caja garantia{"Text1"}, hidrantes{"Text2"};
    std::int16_t copiaCuenta = 0;
    std::vector<GarantiaSelectiva> copia;
};
// Each activation: the list refilled and the copy taken.
void ActivaGarantias(FormGarantias& f);
void AgregaGarantia(FormGarantias& f);
void BorraGarantias(FormGarantias& f);
void CancelaGarantias(FormGarantias& f);

} // namespace ombrex::vandrel
