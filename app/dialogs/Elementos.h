#pragma once
// What the element dialogs share: the element Id check, the loss coefficients
// of an in-line valve and of an accessory, the least-squares fits of the pump
// curves and of a singular loss, and the short number text of the editors.
//
//   if (!dialogos::VerificaIdElem(f, f.Text1, red().TipoElementoActual, indice)) return;
//   auto ks = dialogos::KsValvula(valvulas, "Compuerta", 37, 0.1f, error);
//   auto c = dialogos::AjusteParabolico(puntos);   // {c0, c1, c2} or nothing
#include "Kit.h"
#include "NuevoElemento.h"
#include "Red.h"

#include <utility>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ombrex::dao {
class BaseDatos;
}

namespace ombrex::dialogos {

// ---------------------------------------------------------------- Id check

// The Id check of the element dialogs. `tipo` is the dialog's element kind
// (1 pipe, 2 regulating valve, 3 pump, 4 element without characteristic,
// 5 drip lateral), negative while a new element is being created; `indice`
// the edited element (ignored for a new one). The box is trimmed and
// upper-cased first. Labels are unique among all elements, drip laterals
// included (the edited one excepted). A refusal beeps and warns (no red mark)
// and puts the focus on the box.
bool VerificaIdElem(kit::Formulario& f, kit::Caja& id, int tipo, int indice, const Red& r = red());

// ---------------------------------------------------------------- records

// Calls hace(i) for every selected element of kind `tipo` whose index is one
// of the `n` records (a stale pair is passed over).
template <class F> void PorSeleccion(const Red& r, int tipo, int n, F&& hace) {
    for (int k = 1; k <= r.NumElementosSeleccionados; ++k)
        if (TipoPar(r.ElementosSeleccionados, k) == tipo) {
            const int i = IndicePar(r.ElementosSeleccionados, k);
            if (i >= 1 && i <= n) hace(i);
        }
}

// True when a kind has no room for one more element; the user then hears the
// beep and reads the capacity warning.
bool SinCapacidad(int numero, int maximo, int tipo);

// An empty record between the drawn ends, marked as new.
template <class R> R RegistroNuevo(const NuevoElementoMapa& n) {
    R x;
    x.TipoNodoInicial = static_cast<std::int16_t>(n.TipoNodoInicial);
    x.IndNodoInicial = static_cast<std::int16_t>(n.IndNodoInicial);
    x.TipoNodoFinal = static_cast<std::int16_t>(n.TipoNodoFinal);
    x.IndNodoFinal = static_cast<std::int16_t>(n.IndNodoFinal);
    x.Anotacion = x.Anotacion2 = MarcaAnotacionNodo;
    return x;
}

// The start and end of an element exchanged.
template <class R> void InvierteExtremos(R& x) {
    std::swap(x.TipoNodoInicial, x.TipoNodoFinal);
    std::swap(x.IndNodoInicial, x.IndNodoFinal);
}

// ---------------------------------------------------------------- coefficients

// The section of a pipe of inner diameter D (m), rounded to single precision.
float AreaTubo(float D);
// The pipe coefficient (loss = Ks·Q²) of one accessory whose catalogue k is
// the coefficient of the velocity head; nothing when D ≤ 0 or the result is
// not finite.
std::optional<float> KsAccesorio(float k, float D);
// The coefficient of an open-fraction discharge coefficient Cd: 1E+38 for a
// closed valve (Cd 0).
std::optional<float> KsDeCd(float cd, float D);

// Cd of a valve type at a whole closure percentage 0 … 99, interpolated
// between the 10 % rows of its data table in the valve catalogue. The type is
// a bound value; the data table it names is opened through the schema check.
// Nothing, with the reason in `error`, when a row is missing or its Cd is not
// a number in 0 … 1.
std::optional<float> CdValvula(dao::BaseDatos& valvulas, const std::string& tipo, int cierre,
                               std::string& error);
// KsVálvula of the pipe: CdValvula then KsDeCd. The messages are the user's.
std::optional<float> KsValvula(dao::BaseDatos& valvulas, const std::string& tipo, int cierre, float D,
                               std::string& error);

// ---------------------------------------------------------------- fits

struct PuntoCurva {
    float Q = 0, Y = 0;
};
inline constexpr int MaxPuntosCurva = 51;
inline constexpr const char* MasDeMaxPuntos = "No se admiten más de 51 puntos";
inline constexpr const char* AjusteImposible = "No es posible hacer el ajuste con estos puntos";

// y = c0 + c1·Q + c2·Q² by least squares, in single precision: {c0, c1, c2};
// nothing with fewer than three distinct flows or a result that is not finite.
std::optional<std::array<float, 3>> AjusteParabolico(const std::vector<PuntoCurva>& p);
// ΔH = Ks·Qⁿ through the logarithms: {Ks, n}; nothing with fewer than two
// distinct flows, a flow or ΔH not above 0, or a result that is not finite.
std::optional<std::array<float, 2>> AjustePotencial(const std::vector<PuntoCurva>& p);
// The value of each curve at Q.
inline float Parabola(const std::array<float, 3>& c, float q) {
    return c[0] + c[1] * q + c[2] * q * q;
}

// A number in at most eight characters, keeping its exponent ("1,23E+07").
std::string Texto8(float v);

} // namespace ombrex::dialogos
