#include "funciones.h"

#include "disparo.h"
#include "global2.h"
#include "integrales.h"

#include <cmath>

namespace solver::FUNCIONES {

namespace G2 = GLOBAL2;

namespace {

float Potencia(float base, float exponente) {
    return std::pow(base, exponente);
}

// |v|^m with the sign of v: friction acts against the flow, so where the
// flow turns at the end of a lateral fed from both ends (a velocity ratio
// below 0) the friction term keeps its magnitude and changes its sign.
float PotenciaSigno(float v, float m) {
    return std::copysign(Potencia(std::fabs(v), m), v);
}

} // namespace

void CARGA_SUBELEMENTO(std::int32_t I_) {
    I = I_;
    AREA = G2::AREA_CR(I);
    Y = G2::Y_CR(I);
    M = G2::M_CR(I);
    V = G2::VEL1CR(I);
    const float d = G2::DIAMCR(I);
    const float fi0 = G2::FI0_CR(I);
    // The stored slope is positive where the stretch descends, and descending
    // raises the pressure downstream: in H, where friction makes the pressure
    // fall as the velocity ratio falls, the slope term carries the opposite
    // sign.
    SG = -G2::PEND_CR(I) * d * 2.0f * G2::G / (Potencia(V, M) * fi0);
    CG = G2::CGCR(I);
    VG = G2::VEL2CR(I) / G2::VEL1CR(I);
    L = G2::LONG_CR(I);
    K = G2::CCR(I) / G2::EECR(I);
    const float inv = 1.0f / Y;
    X0 = Potencia(Potencia(2.0f, 1.0f - 2.0f * inv) * Potencia(G2::PI, inv) * G2::G *
                      Potencia(d, 2.0f * inv + 1.0f) / (Potencia(V, M - inv) * fi0 * Potencia(K, inv)),
                  Y / (Y + 1.0f));
}

void TRATAR_PRIMER_SUBELEMCR() {
    CARGA_SUBELEMENTO(G2::PRIMER_SUBECR());
    PRI = G2::PNI();
    PRF = G2::PNF();
}

void ACTUALIZAR_SUBELEMENTO() {
    AREAANT = AREA;
    YANT = Y;
    MANT = M;
    SGANT = SG;
    CGANT = CG;
    VGANT = VG;
    KANT = K;
    VANT = V;
    X0ANT = X0;
    CARGA_SUBELEMENTO(I + 1);
}

float H(float v) {
    return (Y + 1.0f) * (SG * v + Potencia(std::fabs(v), M + 1.0f) / (M + 1.0f)) + CG;
}

float HANT(float v) {
    return (YANT + 1.0f) * (SGANT * v + Potencia(std::fabs(v), MANT + 1.0f) / (MANT + 1.0f)) + CGANT;
}

float PRESION(float v) {
    const float a = Y / (Y + 1.0f);
    return Potencia(AREA * V / (X0 * K) * Potencia(H(v), a), 1.0f / Y);
}

float PRESIONANT(float v) {
    const float a = YANT / (YANT + 1.0f);
    return Potencia(AREAANT * VANT / (X0ANT * KANT) * Potencia(HANT(v), a), 1.0f / YANT);
}

// ---- Integrands --------------------------------------------------------------------

double G1INT(float& v) {
    return Potencia(H(v), -(Y / (Y + 1.0f)));
}

double G2INT(float& v) {
    const float a = Y / (Y + 1.0f);
    return (SG * (M + 1.0f) + PotenciaSigno(v, M)) * (Y / V) * v / Potencia(H(v), a + 1.0f);
}

double G3INT(float& v) {
    const float a = Y / (Y + 1.0f);
    return -(Y / (Y + 1.0f)) / Potencia(H(v), a + 1.0f);
}

// ---- Residuals ------------------------------------------------------------------------

double G1() {
    return (AREA * V / X0) * Potencia(H(1.0f), Y / (Y + 1.0f)) - K * Potencia(PRI, Y);
}

double GNI() {
    return INTEGRALES::INTEGRAL_AJUSTADA(VG, 1.0f, G1INT, INTEGRAL_OK) - L / X0;
}

double GI1() {
    return PRESIONANT(VGANT) - PRESION(1.0f);
}

double G2N1() {
    return (AREA * V / X0) * Potencia(H(VG), Y / (Y + 1.0f)) - K * Potencia(PRF, Y);
}

// ---- Jacobian entries ---------------------------------------------------------------------

double DG1DV0() {
    const float h1 = H(1.0f);
    const float inv = 1.0f / Y;
    return ((M - inv) / (inv + 1.0f) + 1.0f - SG * M * Y / h1) * Potencia(h1, Y / (Y + 1.0f)) * AREA / X0;
}

double DG1DC0() {
    const float h1 = H(1.0f);
    return AREA * V * (Y / (Y + 1.0f)) * Potencia(h1, Y / (Y + 1.0f)) / (h1 * X0);
}

double DGNIDVI1() {
    const float inv = 1.0f / Y;
    return INTEGRALES::INTEGRAL(VG, 1.0f, G2INT, INTEGRAL_OK) + VG / (Potencia(H(1.0f), Y / (Y + 1.0f)) * V) -
           (M - inv) * L / ((1.0f + inv) * X0 * V);
}

double DGNIDCI1() {
    return INTEGRALES::INTEGRAL(VG, 1.0f, G3INT, INTEGRAL_OK);
}

double DGNIDVI() {
    return -Potencia(HANT(VGANT), -(YANT / (YANT + 1.0f))) * AREA / (VANT * AREAANT);
}

double DGI1DVI1() {
    const float hp = HANT(VGANT);
    const float inv = 1.0f / YANT;
    return ((MANT - inv) / (1.0f + inv) + 1.0f -
            (SGANT * (MANT + 1.0f) + PotenciaSigno(VGANT, MANT)) * YANT * VGANT / hp) *
           PRESIONANT(VGANT) / (YANT * VANT);
}

double DGI1DCI1() {
    return PRESIONANT(VGANT) / ((YANT + 1.0f) * HANT(VGANT));
}

double DGI1DVI() {
    const float hp = HANT(VGANT);
    const float h1 = H(1.0f);
    const float inv = 1.0f / Y;
    return (PotenciaSigno(VGANT, MANT) + SGANT) * PRESIONANT(VGANT) / (hp * VANT) * AREA / AREAANT -
           (1.0f + (M - inv) / (inv + 1.0f) - SG * M * Y / h1) * PRESION(1.0f) / (Y * V);
}

double DGI1DCI() {
    return -PRESION(1.0f) / (H(1.0f) * (Y + 1.0f));
}

double DG2NDVN() {
    return -Potencia(H(VG), -(Y / (Y + 1.0f))) / V;
}

double DG2N1DVN1() {
    const float hg = H(VG);
    const float inv = 1.0f / Y;
    return ((M - inv) / (1.0f + inv) + 1.0f - (SG * (M + 1.0f) + PotenciaSigno(VG, M)) * Y * VG / hg) *
           Potencia(hg, Y / (Y + 1.0f)) * AREA / X0;
}

double DG2N1DCN1() {
    const float hg = H(VG);
    return AREA * V * Y * Potencia(hg, Y / (Y + 1.0f)) / (X0 * hg * (Y + 1.0f));
}

double DG2N1DVN() {
    const float hg = H(VG);
    return (PotenciaSigno(VG, M) + SG) * AREA * Y * Potencia(hg, Y / (Y + 1.0f)) / (X0 * hg);
}

// ---- Integration constant ----------------------------------------------------------------

// On a stretch that runs downhill far enough the slope term outweighs
// friction and this lies above the usual start of 1; with flow through the
// stretch's end it lies below 0.
float PISO_CG() {
    // The least of SG·v + |v|^(M+1)/(M+1) on [VG, 1]: at an end, or where its
    // slope SG + |v|^M·sign(v) is 0 (one point above 0 when SG < 0, one
    // below 0 when SG > 0).
    const float lo = std::fmin(VG, 1.0f);
    const auto f = [](float v) { return SG * v + Potencia(std::fabs(v), M + 1.0f) / (M + 1.0f); };
    float menor = std::fmin(f(lo), f(1.0f));
    if (SG != 0.0f) {
        const float v = std::copysign(Potencia(std::fabs(SG), 1.0f / M), -SG);
        if (v > lo && v < 1.0f) menor = std::fmin(menor, f(v));
    }
    return -(Y + 1.0f) * menor;
}

void CALCULO_CINI(std::int32_t I_, std::int32_t& MS) {
    CARGA_SUBELEMENTO(I_);
    const float piso = PISO_CG();
    // Newton starts from 1 unless that leaves the profile without pressure;
    // then from as far above the floor as the floor lies above 0.
    float c = std::fmax(1.0f, 2.0f * piso);
    std::int32_t contador = 0;
    do {
        contador += 1;
        if (contador >= MAX_CORRECCIONES_CINI) {
            MS = -26;
            return;
        }
        CG = c;
        INTEGRAL_OK = true;
        const float i1 = INTEGRALES::INTEGRAL_AJUSTADA(VG, 1.0f, G1INT, INTEGRAL_OK);
        const float i3 = INTEGRALES::INTEGRAL(VG, 1.0f, G3INT, INTEGRAL_OK);
        c = CG + (L / X0 - i1) / i3;
        // A step past the floor goes half way to it instead.
        if (std::isfinite(c) && c <= piso) c = piso + 0.5f * (CG - piso);
        // A state the laws do not hold for (no flow at the inlet, H not
        // positive over the stretch) gives no constant.
        if (!INTEGRAL_OK || !std::isfinite(c)) {
            MS = -26;
            return;
        }
    } while (std::fabs(c - CG) > 0.01f);
    G2::ASIGNA_CGCR(I_, c);
}

// ---- Pressures at the sub-nodes ---------------------------------------------------------------

namespace {

// Pressures along the current lateral, marched from its inlet with its solved
// inlet flow (for a dead end, that flow in double precision that delivers the
// end's flow): the inner sub-nodes, and the last one when its end is a dead
// end (whose head it then sets). The flow delivered at the end stays the one the
// network was balanced with. Where the march loses its pressure (a lateral
// without a pressurised answer) the sub-nodes beyond get none.
void Presiones(bool finAbierto) {
    const std::int32_t primero = G2::PRIMER_SUBNCR();
    const std::int32_t ultimo = G2::ULTIMO_SUBNCR();
    for (std::int32_t k = primero + 1; k <= ultimo - 1; ++k)
        G2::ASIGNA_PSUBN(k, 0.0f);
    if (finAbierto) G2::ASIGNA_PSUBN(ultimo, 0.0f);
    const double q0 = G2::CAUDCR_NI(G2::PRIMER_SUBECR());
    const DISPARO::Recorrido r = DISPARO::RECORRE(q0, G2::PNI(), true, false, finAbierto);
    if (!finAbierto) return;
    const double q = DISPARO::ENTRADA_FIN_ABIERTO(r);
    if (q != q0) DISPARO::RECORRE(q, G2::PNI(), true, false, true);
}

void FinAbierto() {
    Presiones(true);
    G2::ASIGNA_HNFCR();
    G2::ASIGNA_DH(G2::ALT_PIEZ_NI() - G2::ALT_PIEZ_NF());
}

} // namespace

void HALLAR_P_CRUTA() {
    G2::INICIO_BUCLE_CRHV();
    while (G2::HAY_ELEMT_CRHV())
        FinAbierto();
    G2::INICIO_BUCLE_CRHINCOGV();
    while (G2::HAY_ELEMT_CRHINCOGV())
        FinAbierto();
    G2::INICIO_BUCLE_CRHH();
    while (G2::HAY_ELEMT_CRHH())
        Presiones(false);
    G2::INICIO_BUCLE_CROTROS();
    while (G2::HAY_ELEMT_CROTROS())
        Presiones(false);
}

} // namespace solver::FUNCIONES
