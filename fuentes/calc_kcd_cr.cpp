#include "calc_kcd_cr.h"

#include "caudruta.h"
#include "funciones.h"
#include "global2.h"

#include <cmath>

namespace solver::CALC_KCD {

namespace G2 = GLOBAL2;

namespace {

float Reynolds(std::int32_t i, float velocidad) {
    return G2::DIAMCR(i) * (G2::DEN * velocidad) / G2::VIS;
}

// Emitter outflow per metre of stretch i at pressure p.
float SalidaPorMetro(std::int32_t i, float p) {
    return G2::CCR(i) / G2::EECR(i) * std::pow(p, G2::Y_CR(i));
}

// Outlet of stretch i at flow q, then its inlet at flow qEntrada, its
// friction law and its constant.
void CierraTramo(std::int32_t i, float q, float qEntrada, std::int32_t& MS) {
    const float a = G2::AREA_CR(i);
    // A stretch without inflow has no profile to estimate.
    if (!(qEntrada > 0.0f)) {
        MS = -26;
        return;
    }
    G2::ASIGNA_VEL2CR(i, q / a);
    G2::ASIGNA_REY2CR(i, Reynolds(i, G2::VEL2CR(i)));
    G2::ASIGNA_VEL1CR(i, qEntrada / a);
    G2::ASIGNA_CAUDCR_NI(i, qEntrada);
    G2::ASIGNA_REY1CR(i, Reynolds(i, G2::VEL1CR(i)));
    bool cambio = false;
    CAUDRUTA::CALC_F0_M(i, cambio);
    FUNCIONES::CALCULO_CINI(i, MS);
}

} // namespace

void ESTIMA_SALIDA_UNIFORME(std::int32_t& MS) {
    const std::int32_t primero = G2::PRIMER_SUBECR();
    const std::int32_t ultimo = G2::ULTIMO_SUBECR();
    // Down a slope the pressure rises along the lateral: the outflow is taken
    // at the pressure half the fall adds to the inlet's, so that a lateral
    // running steeply downhill, or one fed at no pressure, starts its
    // solution from a flow of the right size. Level or rising, the inlet's.
    const float caida = G2::CR_N1(G2::PRIMER_SUBNCR(), 3) - G2::CR_N1(G2::ULTIMO_SUBNCR(), 3);
    // Before the first heads are known the inlet may stand at no pressure at
    // all: the estimate then takes a metre, so that the lateral starts with
    // some flow for its solution to correct. A pressure below 0 has no
    // emitter law and gives no estimate.
    float p = G2::PNI() + 0.5f * std::fmax(caida, 0.0f);
    if (G2::PNI() >= 0.0f) p = std::fmax(p, PRESION_MIN_ESTIMACION_CR);
    const float q = SalidaPorMetro(primero, p);
    float caudal = G2::CAUDCR_NF(ultimo);
    for (std::int32_t i = ultimo; i >= primero; --i) {
        const float salida = caudal;
        caudal = caudal + G2::LONG_CR(i) * q;
        CierraTramo(i, salida, caudal, MS);
        if (MS < 0) return;
    }
}

void ESTIMA_BALANCE_ENERGIA(std::int32_t& MS) {
    const std::int32_t primero = G2::PRIMER_SUBECR();
    const std::int32_t ultimo = G2::ULTIMO_SUBECR();
    const float g = G2::G;
    const float f = F_ESTIMACION_CR;
    const float lt = G2::LONG();
    const float q1 = SalidaPorMetro(primero, G2::PNI());
    const float qn = SalidaPorMetro(ultimo, G2::PNF());
    const float qm = (q1 + qn) * 0.5f;
    const double af = G2::AREA_CR(primero);
    const double al = G2::AREA_CR(ultimo);
    double c2 = 1.0 / (2.0 * g * af * af) - 1.0 / (2.0 * g * al * al);
    double c1 = qm * lt / (g * af * af);
    double c0 = G2::DH_ELEM() + static_cast<double>(qm) * qm * lt * lt / (2.0 * g * af * af);
    double x = 0.0;
    for (std::int32_t i = ultimo; i >= primero; --i) {
        const double li = G2::LONG_CR(i);
        const double di = G2::DIAMCR(i);
        const double ai = G2::AREA_CR(i);
        const double den = 2.0 * g * di * ai * ai;
        c2 -= f * li / den;
        c1 -= f * qm * ((li + x) * (li + x) - x * x) / den;
        c0 -= f * static_cast<double>(qm) * qm * ((li + x) * (li + x) * (li + x) - x * x * x) / (3.0 * den);
        x += li;
    }
    const double disc = c1 * c1 - 4.0 * c2 * c0;
    // No quadratic at all (and a NaN anywhere fails the same test): no
    // estimate.
    if (c2 == 0.0 || !std::isfinite(c2) || !std::isfinite(c1) || !std::isfinite(c0)) {
        MS = -26;
        return;
    }
    double qFin = disc >= 0.0 ? (c2 > 0.0 ? (-c1 + std::sqrt(disc)) / (2.0 * c2) : (-c1 - std::sqrt(disc)) / (2.0 * c2))
                              : -1.0;
    // The balance assumes the water runs from the start to the end. With no
    // such root the heads are too close for that: the lateral is fed from
    // both ends, and the estimate turns the flow half way along it.
    if (!(qFin >= 0.0)) qFin = -0.5 * static_cast<double>(qm) * lt;
    x = 0.0;
    double caudal = qFin;
    for (std::int32_t i = ultimo; i >= primero; --i) {
        const double salida = caudal;
        x += G2::LONG_CR(i);
        caudal = x * x * (q1 - qn) / (2.0 * lt) + qn * x + qFin;
        CierraTramo(i, static_cast<float>(salida), static_cast<float>(caudal), MS);
        if (MS < 0) return;
    }
}

namespace {

// The estimate of the current lateral. One that cannot be built does not stop
// the run: the lateral is then solved by marching (CAUDRUTA).
void Estima(bool presionFinal) {
    std::int32_t ms = 0;
    if (presionFinal)
        ESTIMA_BALANCE_ENERGIA(ms);
    else
        ESTIMA_SALIDA_UNIFORME(ms);
    G2::PELEMT_ACTUAL->CR_SIN_ESTIMACION = ms < 0;
}

} // namespace

// Laterals between equal heads are estimated like any other: they are fed
// from both ends.
void INICIALIZA_CONSUMO_EN_RUTA(std::int32_t& MS) {
    MS = 0;
    G2::INICIO_BUCLE_CRHV();
    while (G2::HAY_ELEMT_CRHV())
        Estima(false);
    G2::INICIO_BUCLE_CRHINCOGV();
    while (G2::HAY_ELEMT_CRHINCOGV())
        Estima(false);
    G2::INICIO_BUCLE_CRHH();
    while (G2::HAY_ELEMT_CRHH())
        Estima(true);
    G2::INICIO_BUCLE_CROTROS();
    while (G2::HAY_ELEMT_CROTROS())
        Estima(true);
}

void REINICIALIZA_CONSUMO_EN_RUTA(std::int32_t& MS) {
    (void)MS;
    G2::INICIO_BUCLE_CRHINCOGV();
    while (G2::HAY_ELEMT_CRHINCOGV()) {
        G2::ACTUALIZA_PNI();
        Estima(false);
    }
    G2::INICIO_BUCLE_CROTROS();
    while (G2::HAY_ELEMT_CROTROS()) {
        G2::ACTUALIZA_PNI();
        G2::ACTUALIZA_PNF();
        Estima(true);
    }
}

} // namespace solver::CALC_KCD
