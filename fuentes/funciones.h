#pragma once
// The physics of one stretch of a drip lateral: its scaled quantities, the
// closed-form pressure profile, the residuals that tie the stretches of a
// lateral together and the Jacobian entries of the lateral's inner Newton
// solution; the search for a stretch's integration constant; and the
// pressures at the sub-nodes once the lateral is solved.
//
// Along a stretch the emitters are smeared into a continuous outflow K·p^Y per
// metre. Written in the velocity ratio v (local over inlet velocity), the
// pressure has a first integral H(v), so only the stretch length needs a
// quadrature. Two sets of state are kept: the current stretch and the one
// before it along the lateral.
#include <cstdint>

namespace solver::FUNCIONES {

// ---- State of the current and the previous stretch ---------------------------------
inline std::int32_t I = 0; // row of ELEM_CR of the current stretch
inline float AREA = 0, Y = 0, M = 0, V = 0, VG = 0, SG = 0, CG = 0, K = 0, L = 0, X0 = 0;
inline float AREAANT = 0, YANT = 0, MANT = 0, VANT = 0, VGANT = 0, SGANT = 0, CGANT = 0, KANT = 0, X0ANT = 0;
inline float PRI = 0, PRF = 0; // pressures at the first and the last sub-node of the lateral

// Cleared when an integral of the current state does not settle or is not
// finite; the callers that integrate reset it and test it.
inline bool INTEGRAL_OK = true;

// Loads the state from stretch I_ (its solver row and its ELEM_CR row).
void CARGA_SUBELEMENTO(std::int32_t I_);

// The constant below which the current stretch's H(v) reaches 0 somewhere on
// [VG, 1], so that part of the stretch has no pressure: a constant must lie
// above it.
float PISO_CG();

// First stretch of the current lateral (PELEMT_ACTUAL), with PRI and PRF.
void TRATAR_PRIMER_SUBELEMCR();
// Next stretch; the current state becomes the previous one.
void ACTUALIZAR_SUBELEMENTO();

// H(v) and the pressure p(v) of the current and of the previous stretch.
float H(float v);
float HANT(float v);
float PRESION(float v);
float PRESIONANT(float v);

// ---- Integrands ------------------------------------------------------------------
double G1INT(float& v);
double G2INT(float& v);
double G3INT(float& v);

// ---- Residuals --------------------------------------------------------------------
double G1();
double GNI();
double GI1();
double G2N1();

// ---- Jacobian entries -----------------------------------------------------------------
double DG1DV0();
double DG1DC0();
double DGNIDVI1();
double DGNIDCI1();
double DGNIDVI();
double DGI1DVI1();
double DGI1DCI1();
double DGI1DVI();
double DGI1DCI();
double DG2NDVN();
double DG2N1DVN1();
double DG2N1DCN1();
double DG2N1DVN();

// Most corrections CALCULO_CINI makes (the 20th attempt fails).
inline constexpr std::int32_t MAX_CORRECCIONES_CINI = 20;

// Integration constant CG of stretch I_ from its length equation, by Newton's
// method from 1.0; stored in ELEM_CR column 5. MS = -26 when it does not
// converge within 19 corrections or the state is not one the laws hold for.
void CALCULO_CINI(std::int32_t I_, std::int32_t& MS);

// Pressures at the inner sub-nodes of every lateral (and, for laterals that end
// at a dead end, the end node's head), after the global iterations.
void HALLAR_P_CRUTA();

} // namespace solver::FUNCIONES
