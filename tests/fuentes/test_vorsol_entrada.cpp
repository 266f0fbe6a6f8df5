// Input the laws cannot take is refused before anything is built, and the
// caller's arrays come back as they went in.
#include "vorsol16.h"

#include "carpeta_propia.h"
#include "red_vorsol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

using prueba_vorsol::Red;

// Reservoir 1 (100 m) – pump – junction 2 – reducing valve – junction 3 –
// pipe – junction 4 drawing 0.01 m³/s.
Red BombaValvulaTubo() {
    Red r(4);
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.01f);
    // Links name their nodes by the order of the calls above, counted from 1, while the cases
    // below index rows from 0: nodos[3] is junction 4.
    r.Bomba(1, 2, 0.2f, -2.0e4f, 0.0f, 20.0f);
    r.Valvula(2, 3, 0.2f, 100.0f, 90.0f, 0);
    r.Tubo(3, 4, 0.2f, 1000.0f);
    return r;
}

bool MismosBytes(const std::vector<float>& a, const std::vector<float>& b) {
    // Bytes are compared because a NaN never equals itself, so == would report an untouched NaN as
    // changed. The sizes go first, which keeps memcmp from reading past the shorter vector.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

} // namespace

TEST(VorsolEntrada, WhatTheLawsCannotTakeIsRefusedUntouched) {
    CarpetaPropia carpeta;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    {
        // Without this run, a refusal below could come from the network itself and not from the
        // one value each case changes.
        Red r = BombaValvulaTubo();
        r.Calcula();
        ASSERT_EQ(r.MS, 0); // the fixture itself is sound
    }
    struct Caso {
        const char* que;
        std::function<void(Red&)> cambia;
    };
    // Two cases are not zero as written: 1e-40 lies below the smallest normal float, about
    // 1.2e-38, and 1e-30 squared is 1e-60, which a float area rounds to 0.
    const Caso casos[] = {
        {"pump diameter 0", [](Red& r) { r.bombas[0][2] = 0.0f; }},
        {"pump diameter NaN", [&](Red& r) { r.bombas[0][2] = nan; }},
        {"pump diameter denormal", [](Red& r) { r.bombas[0][2] = 1e-40f; }},
        {"valve diameter 0", [](Red& r) { r.valvulas[0][2] = 0.0f; }},
        {"pipe area underflows", [](Red& r) { r.tubos[0][2] = 1e-30f; }},
        {"reservoir level NaN", [&](Red& r) { r.nodos[0][1] = nan; }},
        {"demand infinite", [&](Red& r) { r.nodos[3][2] = inf; }},
        {"roughness NaN", [&](Red& r) { r.tubos[0][9] = nan; }},
        {"pump coefficient NaN", [&](Red& r) { r.bombas[0][8] = nan; }},
        {"set point NaN", [&](Red& r) { r.valvulas[0][9] = nan; }},
        {"tolerance NaN", [&](Red& r) { r.B[3] = nan; }},
        {"tolerance infinite", [&](Red& r) { r.B[4] = inf; }},
    };
    for (const Caso& c : casos) {
        Red r = BombaValvulaTubo();
        c.cambia(r);
        // What the caller passes, column by column, before the call.
        const auto nodos = Red::PorColumnas(r.nodos, 3), tubos = Red::PorColumnas(r.tubos, 12),
                   bombas = Red::PorColumnas(r.bombas, 12), valvulas = Red::PorColumnas(r.valvulas, 12);
        r.Calcula();
        // EXPECT and not ASSERT, so one failing case still lets its tables be compared and the
        // remaining cases run; c.que tells which one failed.
        EXPECT_EQ(r.MS, solver::estado::ENTRADA_NO_VALIDA) << c.que;
        EXPECT_TRUE(MismosBytes(r.NODOS, nodos)) << c.que;
        EXPECT_TRUE(MismosBytes(r.LOS_TUBOS, tubos)) << c.que;
        EXPECT_TRUE(MismosBytes(r.LAS_BOMBAS, bombas)) << c.que;
        EXPECT_TRUE(MismosBytes(r.LAS_VALVULAS, valvulas)) << c.que;
    }
}
