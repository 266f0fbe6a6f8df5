// Regulating valves in whole steady-state runs where the water would have to
// cross them against their own law: backwards through a passive valve, or
// round a loop through a bypass and back through the valve. Each case ends
// with every valve on its law: closed with no flow, controlling at its set
// value with the flow it regulates, or passive with the loss K·Q·|Q| falling
// along the flow.
#include "vorsol16.h"

#include "carpeta_propia.h"
#include "red_vorsol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using prueba_vorsol::Red;
using prueba_vorsol::RedDeFabrica;

enum Clase { reductora = 0, sostenedora = 1, limitadora = 2 };
enum Estado { controlando = 1, pasiva = 2, cerrada = 3 };

// The valve's law with the heads and flow the run left: nothing passes a
// closed valve; a controlling one holds its set value and never lifts the
// water; a passive one loses K·Q·|Q| along its flow.
::testing::AssertionResult EnSuLey(const Red& r, int v) {
    const int ni = static_cast<int>(r.Val(v, 1)), nf = static_cast<int>(r.Val(v, 2));
    const double h1 = r.H(ni), h2 = r.H(nf), q = r.Val(v, 4), k = r.Val(v, 9), ajuste = r.Val(v, 10);
    const int clase = static_cast<int>(r.Val(v, 12)), estado = static_cast<int>(r.Val(v, 11));
    const std::string datos = "class " + std::to_string(clase) + ", state " + std::to_string(estado) +
                              ", Q " + std::to_string(q) + ", H1 " + std::to_string(h1) + ", H2 " +
                              std::to_string(h2);
    switch (estado) {
    case cerrada:
        if (q != 0.0) return ::testing::AssertionFailure() << "closed with flow: " << datos;
        return ::testing::AssertionSuccess();
    case controlando: {
        if (q < -1e-7 || h2 > h1 + 1e-3) return ::testing::AssertionFailure() << "lifts the water: " << datos;
        const double fijo = clase == reductora ? h2 : clase == sostenedora ? h1 : q;
        const double tol = clase == limitadora ? 1e-6 : 1e-3;
        if (std::fabs(fijo - ajuste) > tol)
            return ::testing::AssertionFailure() << "off its set value " << ajuste << ": " << datos;
        return ::testing::AssertionSuccess();
    }
    case pasiva: {
        const double ley = k * q * std::fabs(q);
        if (std::fabs(h1 - h2 - ley) > 1e-3 + 0.01 * std::fabs(ley))
            return ::testing::AssertionFailure() << "loss " << h1 - h2 << " against K·Q·|Q| " << ley << ": "
                                                 << datos;
        return ::testing::AssertionSuccess();
    }
    default:
        return ::testing::AssertionFailure() << "no state: " << datos;
    }
}

struct Caso {
    const char* nombre;
    std::function<void(Red&)> construye; // the valve is the only one, row 1
    Estado esperado;
    std::function<void(const Red&)> comprueba = nullptr;
};

// Reservoir R1 (100 m) – T1 – JA; the valve JA → JB; JB – T3 – a consumption
// of 5 l/s; with or without a pipe T2 from JA to JB beside the valve.
void Derivacion(Red& r, Clase clase, float ajuste, bool bypass) {
    r.Nodo(1, 100.0f, 0.0f);   // 1 R1
    r.Nodo(2, 0.0f, 0.0f);     // 2 JA
    r.Nodo(2, 0.0f, 0.0f);     // 3 JB
    r.Nodo(2, 0.0f, 0.005f);   // 4 K1
    r.Tubo(1, 2, 0.2f, 200.0f, 1e-5f);
    r.Valvula(2, 3, 0.1f, 1652.0f, ajuste, clase);
    if (bypass) r.Tubo(2, 3, 0.1f, 300.0f, 1e-5f);
    r.Tubo(3, 4, 0.1f, 100.0f, 1e-5f);
}

// Reservoir RALTO (100 m) – T1 – J2; the valve from J1 (its inlet) to J2
// (its outlet); J1 – T2 – reservoir RBAJO (90 m): the water runs backwards
// through the valve.
void AlReves(Red& r, Clase clase, float ajuste) {
    r.Nodo(1, 100.0f, 0.0f); // 1 RALTO
    r.Nodo(2, 0.0f, 0.0f);   // 2 J2
    r.Nodo(2, 0.0f, 0.0f);   // 3 J1
    r.Nodo(1, 90.0f, 0.0f);  // 4 RBAJO
    r.Tubo(1, 2, 0.2f, 500.0f, 1e-5f);
    r.Valvula(3, 2, 0.2f, 100.0f, ajuste, clase);
    r.Tubo(3, 4, 0.2f, 500.0f, 1e-5f);
}

// Reservoir R1 (100 m) – T1 – J1 – T3 – K1 (5 l/s); J1 – sustaining valve
// (70 m) – J2 – sustaining valve (65 m) – J3 – T2 – a closed hydrant at 50 m:
// a sector at rest behind two valves, its only reference head through them.
void HidranteCerrado(Red& r) {
    r.Nodo(1, 100.0f, 0.0f);   // 1 R1
    r.Nodo(2, 0.0f, 0.0f);     // 2 J1
    r.Nodo(2, 0.0f, 0.0f);     // 3 J2
    r.Nodo(2, 0.0f, 0.0f);     // 4 J3
    r.Nodo(2, 0.0f, 0.005f);   // 5 K1
    const int h = r.Hidrante(0.0f, 0.0f, 1.0e5f, 50.0f);
    r.Tubo(1, 2, 0.2f, 300.0f, 1e-5f);
    r.Valvula(2, 3, 0.2f, 1652.0f, 70.0f, sostenedora);
    r.Valvula(3, 4, 0.2f, 1652.0f, 65.0f, sostenedora);
    r.Tubo(4, r.NodoHidrante(h), 0.2f, 40.0f, 1e-5f);
    r.Tubo(2, 5, 0.1f, 200.0f, 1e-5f);
}

// Reservoir R1 (100 m) – T1 – JA; two reducing valves from JA into JB, the
// first set at `primera`, the second at `segunda`; JB – T2 – a consumption
// of 5 l/s. One node holds one head.
void DosReductorasUnaSalida(Red& r, float primera, float segunda) {
    r.Nodo(1, 100.0f, 0.0f); // 1 R1
    r.Nodo(2, 0.0f, 0.0f);   // 2 JA
    r.Nodo(2, 0.0f, 0.0f);   // 3 JB
    r.Nodo(2, 0.0f, 0.005f); // 4 K1
    r.Tubo(1, 2, 0.2f, 200.0f, 1e-5f);
    r.Valvula(2, 3, 0.1f, 1652.0f, primera, reductora);
    r.Valvula(2, 3, 0.1f, 1652.0f, segunda, reductora);
    r.Tubo(3, 4, 0.1f, 100.0f, 1e-5f);
}

} // namespace

TEST(VorsolValvulas, NoValvePassesWaterAgainstItsLaw) {
    const Caso casos[] = {
        // A reducing valve whose outlet side keeps the reservoir's head through
        // the bypass: closing it leaves that side a known head, so it closes
        // rather than carry the loop's water back up to its inlet.
        {"reducing valve with a bypass", [](Red& r) { Derivacion(r, reductora, 60.0f, true); }, cerrada,
         [](const Red& r) {
             EXPECT_GT(r.H(3), 98.0f);
             EXPECT_NEAR(r.Tub(2, 4), 0.005f, 1e-5f); // all the water goes round by the bypass
         }},
        // Without the bypass the valve is the outlet side's only way to a
        // reference head: it may not close, and controls.
        {"reducing valve alone", [](Red& r) { Derivacion(r, reductora, 60.0f, false); }, controlando,
         [](const Red& r) {
             EXPECT_NEAR(r.H(3), 60.0f, 1e-3f);
             EXPECT_NEAR(r.Val(1, 4), 0.005f, 1e-6f);
         }},
        // A sustaining valve asked to hold its inlet above what the reservoir
        // gives it there: with the bypass beside it, it closes (alone, see
        // below).
        {"sustaining valve with a bypass", [](Red& r) { Derivacion(r, sostenedora, 150.0f, true); }, cerrada,
         [](const Red& r) { EXPECT_NEAR(r.Tub(2, 4), 0.005f, 1e-5f); }},
        // Backwards through a passive valve: the head would have to rise along
        // the flow, and the valve closes; the reservoirs' sides stand still.
        {"sustaining valve, reverse head", [](Red& r) { AlReves(r, sostenedora, 20.0f); }, cerrada,
         [](const Red& r) {
             EXPECT_NEAR(r.H(2), 100.0f, 1e-4f);
             EXPECT_NEAR(r.H(3), 90.0f, 1e-4f);
         }},
        {"flow-limiting valve, reverse head", [](Red& r) { AlReves(r, limitadora, 0.05f); }, cerrada,
         [](const Red& r) {
             EXPECT_NEAR(r.H(2), 100.0f, 1e-4f);
             EXPECT_NEAR(r.H(3), 90.0f, 1e-4f);
         }},
        {"reducing valve, reverse head", [](Red& r) { AlReves(r, reductora, 120.0f); }, cerrada},
        // With nothing drawn behind it the valve is at rest, and its outlet
        // must still stand at its set head, not at the reservoir's.
        {"reducing valve at rest before a dead end",
         [](Red& r) {
             Derivacion(r, reductora, 60.0f, false);
             r.nodos[3][2] = 0.0f;
         },
         controlando,
         [](const Red& r) {
             EXPECT_NEAR(r.H(3), 60.0f, 1e-3f);
             EXPECT_NEAR(r.H(4), 60.0f, 1e-3f);
             EXPECT_NEAR(r.Val(1, 4), 0.0f, 1e-7f);
         }},
        // Two reducing valves into one node: the higher set holds it and
        // the other, its outlet above its set, closes; neither "controls"
        // with no flow at a head that is not its set.
        {"two reducing valves into one node, the second set higher",
         [](Red& r) { DosReductorasUnaSalida(r, 50.0f, 60.0f); }, cerrada,
         [](const Red& r) {
             EXPECT_EQ(r.Val(2, 11), static_cast<float>(controlando));
             EXPECT_TRUE(EnSuLey(r, 2));
             EXPECT_NEAR(r.H(3), 60.0f, 1e-3f);
             EXPECT_NEAR(r.Val(2, 4), 0.005f, 1e-6f);
         }},
        {"two reducing valves into one node, the first set higher",
         [](Red& r) { DosReductorasUnaSalida(r, 60.0f, 50.0f); }, controlando,
         [](const Red& r) {
             EXPECT_EQ(r.Val(2, 11), static_cast<float>(cerrada));
             EXPECT_TRUE(EnSuLey(r, 2));
             EXPECT_NEAR(r.H(3), 60.0f, 1e-3f);
             EXPECT_NEAR(r.Val(1, 4), 0.005f, 1e-6f);
         }},
        // Both valves at rest before the closed hydrant: nothing flows
        // behind them and the hydrant stands at the head they pass.
        {"sustaining valves before a closed hydrant", HidranteCerrado, pasiva,
         [](const Red& r) {
             EXPECT_EQ(r.Val(2, 11), static_cast<float>(pasiva));
             EXPECT_TRUE(EnSuLey(r, 2));
             EXPECT_NEAR(r.Val(2, 4), 0.0f, 1e-7f);
             EXPECT_NEAR(r.Hid(1, 2), 0.0f, 1e-7f);
             EXPECT_NEAR(r.Hid(1, 1), r.H(2), 1e-3f);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Red r = RedDeFabrica();
        c.construye(r);
        r.Calcula();
        ASSERT_EQ(r.MS, 0) << r.INFMS;
        EXPECT_EQ(r.Val(1, 11), static_cast<float>(c.esperado));
        EXPECT_TRUE(EnSuLey(r, 1));
        if (c.comprueba) c.comprueba(r);
    }
    // Alone, the sustaining valve closes all the same: passive it would keep
    // its inlet below its set. What it alone fed is left without a reference
    // head, and the run says so.
    {
        SCOPED_TRACE("sustaining valve alone");
        const CarpetaPropia carpeta;
        Red r = RedDeFabrica();
        Derivacion(r, sostenedora, 150.0f, false);
        r.Calcula();
        EXPECT_EQ(r.MS, -24);
        EXPECT_EQ(r.Val(1, 11), static_cast<float>(cerrada));
    }
}
