#pragma once
// The nodal system of a solver run: assembly of the linearised (KC) and Newton
// (KD) matrices into compressed columns (one slot per entry, values side by
// side in column order), refilled before every Newton iteration through the
// slots kept at the first assembly, and their solution with the sparse LU kit
// after the rows of the hydrants without regulation and of the passive
// regulating valves are added.
#include <cstdint>
#include <vector>

namespace solver::MATRIZ3 {

// Right-hand side of the assembled rows, product and residual (1-based: slot 0
// unused), in double precision as the coefficients are: a node's coefficients
// times heads of 100-250 m are terms of ~10^3 m³/s whose single-precision sum
// would leave the residual a rounding floor far above the tolerances.
inline std::vector<double> TI_ENSAMBLAJE, TI_PRODUCTO, RESIDUO;
// Right-hand side on the way into a solution, solution or correction on the way out (1-based).
inline std::vector<double> INCOG;
// Order of the last system solved (NN + NBR + NHIDSREG + passive valves).
inline std::int32_t N_SISTEMA = 0;

// Builds the structure and the first (linearised) system.
void CREAR_MATRICES_CON_DATOS_KC();
// Forgets the factors and pivot orders kept from earlier calls: a call from
// outside starts with none, so that its answer does not depend on what ran
// before it (a kept pivot order rounds otherwise than a fresh one). What
// depends on the matrices' pattern alone stays: the structures of the
// reductions and the kit's analyses, each taken up only by its own pattern.
void OLVIDA_LLAMADAS_ANTERIORES();
// Refills both value sets and the right-hand side before a Newton iteration.
void CALCULAR_MATRICES_KCD();
// Solves the first system; on a kit failure MS takes its flag and INCOG keeps the right-hand side.
void RESUELVE_SISTEMA_KC(std::int32_t& MS);
// Solves the Newton system for the correction of the unknowns.
void RESUELVE_SISTEMA_KD(std::int32_t& MS, std::int32_t ITERACION);
void HALLAR_TI_PRODUCTO();
void HALLAR_RESIDUO();
// Releases INCOG (its consumer is done with it).
void LIBERAR_INCOG();
// Releases everything of the module (clean-up of a run).
void LIBERAR_MATRICES();

// Counters of the kit for benchmarks: fresh analyses, analyses taken up again
// for their pattern, fresh factorisations (of them, those made as a refactor
// that a fresh factorisation would match bit for bit), refactors.
struct Cuentas {
    int analisis = 0, analisisReusados = 0, frescas = 0, frescasPorRefactorizacion = 0, refactorizaciones = 0;
};
Cuentas CuentasKit();

} // namespace solver::MATRIZ3
