#pragma once
// The dialog kit: what every property dialog is made of, without Qt.
//
// A dialog is a plain struct that mirrors its controls (texts, captions,
// enabled/visible state, the red mark of a refused box, the box that has the
// focus and the tab brought forward) plus a controller that fills it, reacts
// to its events and, on "Aceptar", checks and stores. The Qt form copies the
// struct into its widgets (under QSignalBlocker, so a copy raises no event)
// and hands each user event to the controller; tests drive the controller
// alone with a scripted user (UiGuion).
//
//   struct MiFormulario : kit::Formulario { kit::Caja valor{"valor"}; ... };
//   kit::Cambia(f.valor, "12,5");                 // a change typed: clears the red mark
//   auto v = kit::Numero(f.valor);                // NUMEROS::LeeNumero, finite single
//   if (!v) return kit::Rechaza(f, f.valor, "Número no válido");
//   f.valor.texto = kit::Texto(3.5f);             // "3,5": seven significant digits
//
// Rules the dialogs share:
// - Numbers come in only through NUMEROS::LeeNumero; a text that does not read
//   (or reads beyond single precision) is refused. They go out through
//   kit::Texto (mascara::General) or the masks a dialog names.
// - Nothing stored is NaN or infinite: a derived value that is not finite
//   refuses the box it came from.
// - A choice the program makes (a list entry, an option, a check box) runs its
//   reaction once, explicitly, from the controller; the form never raises it
//   a second time.
// - Refusals go through kit::Rechaza: beep, warning "Ombrex", red text,
//   focus, tab forward; its variants leave out the mark, the beep or use the
//   information icon.
#include "InterfazUsuario.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ombrex::kit {

// One text box (or any control holding a text) of a dialog.
struct Caja {
    Caja() = default;
    explicit Caja(std::string n, int tab = -1) : nombre(std::move(n)), pestana(tab) {}

    std::string texto;
    bool habilitada = true;
    bool visible = true;
    bool roja = false;  // text painted red by a refusal, until the next change
    bool gris = false;  // background in the button-face colour (a disabled look)
    std::string nombre; // the control's name: what the focus names
    int pestana = -1;   // the tab that holds it; -1 outside any tab
};

// What every dialog struct carries besides its controls.
struct Formulario {
    bool Visible = false;
    std::string Titulo;
    std::string foco; // name of the control that has the focus ("" none set)
    int pestana = -1; // tab brought forward, -1 when the dialog has none
};

// How a refusal shows.
enum class Forma {
    Marca,       // beep, warning, red text, focus, tab forward
    SinMarca,    // beep and warning only (an Id refused, a derived value)
    SoloMensaje, // the warning alone: no beep, no mark
    Informacion, // beep and an information message, no mark
};

// The one refusal routine. Always answers false, so a check can end with
// `return kit::Rechaza(...)`. `c` may be null for a refusal that names no box.
bool Rechaza(Formulario& f, Caja* c, const std::string& mensaje, Forma forma = Forma::Marca);
inline bool Rechaza(Formulario& f, Caja& c, const std::string& mensaje, Forma forma = Forma::Marca) {
    return Rechaza(f, &c, mensaje, forma);
}

// A change of the box's text, by the user or the program: the red mark goes.
void Cambia(Caja& c, std::string texto);
// A text a catalogue filler chose, put into its box only when it differs (so
// an unchanged box keeps its mark); PonNumero writes a number as the dialogs
// write numbers.
void Pon(Caja& c, const std::string& texto);
void PonNumero(Caja& c, const std::string& texto);

// Empty text / empty after trimming (a "blank" box).
inline bool Vacia(const Caja& c) {
    return c.texto.empty();
}
bool EnBlanco(const Caja& c);

// The box read through NUMEROS::LeeNumero: nothing when it is not a number or
// not a finite single.
std::optional<float> Numero(const Caja& c);
std::optional<float> Numero(std::string_view texto);

// The plain text of a single: seven significant digits, decimal comma.
std::string Texto(float v);
// A stored value where -1 means "not given": empty for -1.
std::string TextoOpcional(float v);

// Id and comment boxes trim their text on every change; a box with a width
// (the control's maximum length) keeps at most that many characters.
std::string Recorta(std::string_view s);
std::string Corta(std::string_view s, int caracteres);

// The label rule: every character's Windows-1252 code in 45-57, 65-122 or
// 192-255; a character with no such code fails.
bool CaracteresIdValidos(std::string_view id);

// A comment box whose text the network file cannot hold (a character with no
// Windows-1252 code) is refused, as the Ids are.
bool ComentarioAdmitido(Formulario& f, Caja& c);

// Whether a float result may be stored.
bool Finito(float v);

// The after-store step of every dialog that edits the network: with
// "Automático" on, calculate again and show again the colour-code, floating
// legend and results windows that were open; otherwise drop valid results and
// close the colour-code, draw and critical-case windows. Reads and leaves
// leyenda::Leyenda().EstaLeyendaOculta as the legend dialog expects.
void MuestraLeyendas();
// The results no longer match the network: close the result windows, drop the
// results and redraw the map in plain colours (nothing without valid results
// or without nodes). Answers whether it did.
bool SueltaResultados();

} // namespace ombrex::kit
