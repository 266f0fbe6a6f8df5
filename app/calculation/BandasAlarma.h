#pragma once
// The alarm configuration as the time graphs draw it: a copy of the alarm
// window's settings taken on its "Aceptar". Kinds 0 to 6: velocity in pipes,
// head loss per length in pipes, velocity in pumps, velocity in valves,
// pressure in nodes, flow delivered at nodes, velocity in drip laterals.
#include <array>
#include <cstdint>

namespace ombrex {

struct RegBandasAlarma {
    std::array<std::int32_t, 7> Activa{}; // non-zero: the kind is checked
    std::array<float, 7> Maximo{}, Minimo{};
    std::int16_t Desbordados = 0, NivelesBalsas = 0, Cavitacion = 0;
};

// The program-wide copy.
inline RegBandasAlarma& BandasAlarma() {
    static RegBandasAlarma b;
    return b;
}

} // namespace ombrex
