#include "compres.h"

#include "global2.h"

#include <cmath>

namespace solver::RESULTADOS {

namespace G = GLOBAL2;

namespace {

constexpr float PI = 3.1415927f;
// Fixed points that stop moving by less than their tolerance end at once; a
// diameter of a metre or more can flip by one float step for ever, so the
// loops have a cap and keep their last value when they reach it.
constexpr int MAX_PASOS = 200;

// Colebrook-White friction factor for this diameter, roughness and Reynolds
// number, iterated from `lambda` (at least one evaluation).
float Colebrook(float lambda, float k, float D, float Re) {
    for (int paso = 0; paso < MAX_PASOS; ++paso) {
        const float ant = lambda;
        const float l = std::log10(k / (3.7f * D) + 2.51f / (Re * std::sqrt(ant)));
        lambda = 0.25f / (l * l);
        if (std::fabs(lambda - ant) <= 1e-7f) break;
    }
    return lambda;
}

float DiametroDW(float lambda, float L, float Q, float dH) {
    return std::pow(8.0f * lambda * L * Q * Q / (PI * PI * G::G * std::fabs(dH)), 0.2f);
}

void DiametroDesconocido() {
    const float Q = G::CAUDAL_ACTUAL(), dH = G::DH_ELEM(), L = G::LONG(), k = G::RUG();
    if (Q == 0.0f || dH == 0.0f) return; // no flow or no loss: the diameter is not determined
    float lambda = 0.025f;
    float D = DiametroDW(lambda, L, Q, dH);
    float Dant = D + 10.0f;
    float V = 0.0f, Re = 0.0f;
    for (int paso = 0; paso < MAX_PASOS && std::fabs(D - Dant) > 1e-7f; ++paso) {
        Dant = D;
        V = std::fabs(Q) / (PI * D * D / 4.0f);
        Re = D * V * G::DEN / G::VIS;
        lambda = Colebrook(lambda, k, D, Re);
        D = DiametroDW(lambda, L, Q, dH);
    }
    G::ASIGNA_VEL(Q >= 0.0f ? V : -V);
    G::ASIGNA_REY(Re);
    G::ASIGNA_DIAM(D);
}

void LongitudDesconocida() {
    const float Q = G::CAUDAL_ACTUAL(), dH = G::DH_ELEM(), D = G::DIAM(), k = G::RUG();
    const float V = Q / (PI * D * D / 4.0f);
    const float Re = std::fabs(V) * D * G::DEN / G::VIS;
    G::ASIGNA_VEL(V);
    G::ASIGNA_REY(Re);
    if (Q == 0.0f) return; // no flow: the length is not determined
    const float lambda = Colebrook(0.025f, k, D, Re);
    G::ASIGNA_LONG(2.0f * G::G * std::fabs(dH) * D / (lambda * V * V));
}

void RugosidadDesconocida(std::int32_t& MS) {
    const float Q = G::CAUDAL_ACTUAL(), dH = G::DH_ELEM(), D = G::DIAM(), L = G::LONG();
    const float V = Q / (PI * D * D / 4.0f);
    const float Re = std::fabs(V) * D * G::DEN / G::VIS;
    G::ASIGNA_VEL(V);
    G::ASIGNA_REY(Re);
    if (Q == 0.0f || L == 0.0f) return; // the roughness is not determined
    const float lambda = PI * PI * G::G * std::fabs(dH) * std::pow(D, 5.0f) / (8.0f * L * Q * Q);
    const float s = std::sqrt(lambda);
    const float k = 3.7f * D * (std::pow(10.0f, -0.5f / s) - 2.51f / (Re * s));
    if (!(k > 0.0f) || k > D / 10.0f) MS = -34;
    G::ASIGNA_RUG(k);
}

} // namespace

void COMPLETAR_RESULTADOS(std::int32_t& MS) {
    auto velocidad = [] {
        const float D = G::DIAM();
        G::ASIGNA_VEL(4.0f * G::CAUDAL_ACTUAL() / (PI * D * D));
    };
    G::INICIO_BUCLE_TIPOK1();
    while (G::HAY_ELEMT_TIPOK1())
        velocidad();
    G::INICIO_BUCLE_BR();
    while (G::HAY_ELEMT_BR())
        velocidad();
    for (G::TP_ELEMT_GRAFO* cabeza : {G::PVAREP, G::PVASOP, G::PVALIQ})
        for (G::TP_ELEMT_GRAFO* v = cabeza->P3; v; v = v->P3) {
            G::PELEMT_ACTUAL = v;
            if (G::VR_CONTROLANDO()) G::ASIGNA_REY(G::VEL() * G::DIAM() * G::DEN / G::VIS);
        }
    // Elements without characteristic: active when they give head to the flow.
    auto pasivo = [] {
        if (G::DH_ELEM() * G::CAUDAL_ACTUAL() < 0.0f) {
            G::ASIGNA_SK_ACTIVO();
            return false;
        }
        G::ASIGNA_SK_PASIVO();
        return true;
    };
    G::INICIO_BUCLE_ELESK();
    while (G::HAY_ELEMT_ELESK())
        if (pasivo()) {
            const float Q = G::CAUDAL_ACTUAL();
            if (Q != 0.0f) G::ASIGNA_K(G::DH_ELEM() / (Q * Q));
        }
    G::INICIO_BUCLE_ELESD();
    while (G::HAY_ELEMT_ELESD())
        if (pasivo()) DiametroDesconocido();
    G::INICIO_BUCLE_ELESL();
    while (G::HAY_ELEMT_ELESL())
        if (pasivo()) LongitudDesconocida();
    G::INICIO_BUCLE_ELESR();
    while (G::HAY_ELEMT_ELESR())
        if (pasivo()) RugosidadDesconocida(MS);
}

} // namespace solver::RESULTADOS
