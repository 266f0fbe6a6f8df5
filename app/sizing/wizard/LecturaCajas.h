#pragma once
// The wizard's and the Vandrel dialogs' box readers: the sizing parsers
// (their beep and message), then the box painted red and focused on a
// refusal, or painted back on a good reading.
#include "Kit.h"
#include "nudoline.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace ombrex::asistente {

inline bool Marca(kit::Formulario& f, kit::Caja& c) {
    c.roja = true;
    f.foco = c.nombre;
    if (c.pestana >= 0) f.pestana = c.pestana;
    return false;
}

// The double a single's shortest text stands for: a box holding "0,15" gives
// 0.15 to a double field, not the single's 0.15000000596….
inline double Doble(float x) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, x);
    double d = x;
    std::from_chars(b, r.ptr, d);
    return d;
}

// A non-negative number; `v` keeps its value on a refusal.
template <class T> bool LeeDecimal(kit::Formulario& f, kit::Caja& c, T& v) {
    int bandera = 1;
    float x = 0;
    nudoline::LeeDecimalPositivo(c.texto, x, bandera);
    if (bandera == 2) return Marca(f, c);
    c.roja = false;
    v = static_cast<T>(Doble(x));
    return true;
}

// A non-negative whole number within an int16.
inline bool LeeEntero(kit::Formulario& f, kit::Caja& c, std::int16_t& v) {
    int bandera = 1;
    std::int16_t x = 0;
    nudoline::LeeEnteroPositivo(c.texto, x, bandera);
    if (bandera == 2) return Marca(f, c);
    c.roja = false;
    v = x;
    return true;
}

} // namespace ombrex::asistente
