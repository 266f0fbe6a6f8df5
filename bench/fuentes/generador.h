#pragma once
// Synthetic irrigation networks in the solver's argument arrays, for the
// benchmarks: branched collective networks (a reservoir or a pumping station,
// a main, sub-mains, hydrants with their demands, pressure-reducing valves at
// sub-main heads, commercial diameters and a sloping terrain) and looped
// networks (a grid of mains fed from two reservoirs). Deterministic for a seed.
#include <array>
#include <cstdint>
#include <vector>

namespace solver::banco {

// The factory settings of a new network: 50 passes, convergence by heads
// (TIPOERROR 1), tolerances 0.001, a start at 1 m/s, cold start, no
// relaxation; PARAM_B: viscosity, density, g, tolerances, start value,
// relaxation, conditioning.
inline constexpr std::array<float, 8> FABRICA_B = {1.0e-3f, 1000.0f, 9.81f, 1.0e-3f,
                                                   1.0e-3f, 1.0f,    1.0f,  1000.0f};

struct Red {
    std::array<std::int32_t, 22> PARAM_A{};
    std::array<float, 8> PARAM_B{};
    std::vector<float> NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, PSING;
    // Arrays the networks do not use: an address to pass all the same.
    std::vector<float> vacio = std::vector<float>(16, 0.0f);
    std::vector<std::int32_t> vacioEntero = std::vector<std::int32_t>(4, 0);

    std::int32_t nodos() const { return PARAM_A[7] + PARAM_A[8]; }
    std::int32_t elementos() const { return PARAM_A[9]; }

    // One steady-state run on these arrays (results written into them).
    struct Resultado {
        std::int32_t MS = 0, INFMS = 0, ITERACION = 0, TIEMPO = 0;
    };
    Resultado Calcula();
};

struct Opciones {
    bool estacionBombeo = false;      // pump from a low reservoir in place of a high one
    bool hidrantesReguladores = true; // hydrants as regulated-hydrant rows (else known consumptions)
    double fraccionAbiertos = 0.4;    // hydrants open (demanding)
    int valvulas = 0;                 // pressure-reducing valves at sub-main heads (0: one per 8 sub-mains)
};

// A branched network of about `nodos` graph nodes.
Red Ramificada(int nodos, std::uint64_t semilla, const Opciones& op = {});
// A looped network (grid of about `nodos` nodes, two reservoirs, demands at every junction).
Red Mallada(int nodos, std::uint64_t semilla);
// A rural looped network whose loops carry tiny flows: a `lado` × `lado` grid of
// pipes of one inner diameter `d` (m), 500–2,000 m long, roughness 0.012 mm,
// on flat ground at about 100 m, fed at a corner from one reservoir at 170 m
// through a 500 mm pipe, each junction taking a demand between `qMin` and
// `qMax` (m³/s); Colebrook-White in every pipe.
Red MalladaRural(double d, double qMin, double qMax, std::uint64_t semilla, int lado = 20);

} // namespace solver::banco
