#pragma once
// What the colour-code dialog shows, as a plain struct: each bound box's text
// and the number it was filled from, the class colours, the chosen variables,
// range options and statistic. The dialog binds its controls to it; the
// colour-code command fills it from the legend state.
#include "EstadoLeyenda.h"

#include <array>
#include <string>

namespace ombrex::leyenda {

struct CajaLimite {
    std::string Texto; // as shown ("0.0###", or "0,00E+00" when long)
    float Valor = 0;   // the number it was written from; classes compare with this
    bool operator==(const CajaLimite&) const = default;
};

struct FormularioLeyenda {
    // Six bounds of the node classes and of the element classes.
    std::array<CajaLimite, 6> LimitesNodos{}, LimitesElementos{};
    // Five class colours of each side.
    std::array<ColorRGB, 5> ColoresNodos{}, ColoresElementos{};
    std::int16_t VariableNodos = Presion, VariableElementos = Velocidad;
    // "Auto" (true) or "Manual" of each side's range frame.
    bool NodosAuto = true, ElementosAuto = true;
    // Statistic option of the draw view: 0 "&Max", 1 "M&ed", 2 "Mi&n"; -1 outside it.
    int Estadistica = -1;
    // The three statistic options can be chosen (chained draws only).
    bool EstadisticasHabilitadas = false;
    bool operator==(const FormularioLeyenda&) const = default;
};

// The program-wide form the colour-code dialog binds.
FormularioLeyenda& FormularioColores();

// What the colour-code command reads besides the legend state.
struct SituacionColores {
    int ModoResultados = 0, ModoCalculo = 0;
    bool EvolucionEnCurso = false;
    bool Visible = false; // the form is shown now
};

// The colour-code command: brings the form up to date with the results,
// the calculation mode and the chosen variables. True when the form is to
// be shown. Nothing without valid results.
bool CodigoColores(FormularioLeyenda& f, EstadoLeyenda& l, const SituacionColores& s);

// The "Auto" choice of the dialog's node side: the form's while the dialog is
// loaded, else what loading it would choose (the node variable's automatic flag).
bool NodosAutoEnDialogo(const EstadoLeyenda& l = Leyenda(), const FormularioLeyenda& f = FormularioColores());

// A bound's text: "0.0###" with the system's comma, rewritten as "0,00E+00"
// when that text is 9 characters or longer.
std::string TextoLimite(float v);

} // namespace ombrex::leyenda
