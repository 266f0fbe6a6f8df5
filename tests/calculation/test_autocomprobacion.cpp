// The check of a solved answer: a network with a valve of each kind, a pump,
// a regulated hydrant, a closed pipe and a check valve, solved by the real
// solver (the answer keeps every law), then each fault written into the
// solver's arrays as a wrong success would leave it, which the check must
// lay at the element's door.
#include "Autocomprobacion.h"
#include "BibliotecaVorsol.h"
#include "CodigosTipo.h"
#include "AbrePrueba.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "ficheros_red.h"
#include "ModeloAcceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;
namespace A = Autocomprobacion;

namespace {

// R1 (100 m) – T1 – N1. N1 – V1 reducing (40 m) – N2 – T2 – C1 (10 l/s).
// N1 – V2 sustaining (20 m) – N3 – T3 – C2 (5 l/s). N1 – V3 flow-limiting
// (4 l/s) – N4 – T4 – R2 (60 m). N1 – T5 – hydrant H1 (8 l/s, regulated).
// N1 – T6 (closed) – N5 – T7 – N2. R3 (10 m) – B1 – N6 – T8, with a check
// valve – N1. Every node at elevation 0.
void RedDeValvulas() {
    RedVacia(20);
    AjustesSolver();
    const int r1 = Embalse("R1", 100), r2 = Embalse("R2", 60), r3 = Embalse("R3", 10);
    const int n1 = Union("N1", 0), n2 = Union("N2", 0), n3 = Union("N3", 0), n4 = Union("N4", 0),
              n5 = Union("N5", 0), n6 = Union("N6", 0);
    const int c1 = ConsumoConocido("C1", 0, 0.010f), c2 = ConsumoConocido("C2", 0, 0.005f);
    const int h1 = Hidrante("H1", 0, 0.008f);
    auto& h = red().Hidrantes[h1];
    h.Regulación = 1;
    h.Ks = 1e4f;
    h.N = 2;
    Tubo("T1", T::Embalse, r1, T::NodoUnion, n1, 200);
    Valvula("V1", T::NodoUnion, n1, T::NodoUnion, n2, 0, 40);
    Tubo("T2", T::NodoUnion, n2, T::NodoConsumoConocido, c1);
    Valvula("V2", T::NodoUnion, n1, T::NodoUnion, n3, 1, 20);
    Tubo("T3", T::NodoUnion, n3, T::NodoConsumoConocido, c2);
    Valvula("V3", T::NodoUnion, n1, T::NodoUnion, n4, 2, 0.004f);
    Tubo("T4", T::NodoUnion, n4, T::Embalse, r2);
    Tubo("T5", T::NodoUnion, n1, T::Hidrante, h1, 50, 0.1f);
    Tubo("T6", T::NodoUnion, n1, T::NodoUnion, n5);
    red().Conducciones[6].Cerrado = 1;
    Tubo("T7", T::NodoUnion, n5, T::NodoUnion, n2);
    Bomba("B1", T::Embalse, r3, T::NodoUnion, n6, -2000, 0, 120);
    Tubo("T8", T::NodoUnion, n6, T::NodoUnion, n1);
    red().Conducciones[8].ValvAntirretorno = 1;
    for (int i = 1; i <= 3; ++i)
        red().ValvulasRegulacion[i].Estado = 2;
}

struct Caso {
    const char* nombre;
    A::Matriz matriz;
    int fila;
    std::function<void(ArgumentosSolver&)> falta;
};

bool Nombra(const std::vector<A::Falta>& f, A::Matriz m, int fila) {
    for (const A::Falta& x : f)
        if (x.matriz == m && x.fila == fila) return true;
    return false;
}

std::string Lista(const std::vector<A::Falta>& f) {
    std::string s;
    for (const A::Falta& x : f)
        s += A::Etiqueta(x) + ": " + x.motivo + "; ";
    return s;
}

// Each fault written into a copy of the sound answer is laid at its
// element's door. The refusal names the element Juzga lists first, and
// builds no reason for it; a sound answer has none.
void NombraCadaFalta(const ArgumentosSolver& solucion, const std::vector<Caso>& casos) {
    EXPECT_FALSE(A::PrimeraFalta(solucion).has_value());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArgumentosSolver a = solucion;
        c.falta(a);
        const std::vector<A::Falta> f = A::Juzga(a);
        EXPECT_TRUE(Nombra(f, c.matriz, c.fila)) << Lista(f);
        const std::optional<A::Falta> primera = A::PrimeraFalta(a);
        ASSERT_TRUE(primera.has_value()) << Lista(f);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(primera->matriz, f.front().matriz) << Lista(f);
        EXPECT_EQ(primera->fila, f.front().fila) << Lista(f);
        EXPECT_EQ(primera->motivo, "");
    }
}

} // namespace

TEST(Autocomprobacion, EachElementOffItsLawIsNamedAndASoundAnswerPasses) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"autocomprobacion_"};
    vorsol16::Descarga();
    RedDeValvulas();
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    const ArgumentosSolver solucion = Argumentos();
    vorsol16::Descarga();
    const auto& v = solucion.LAS_VALVULAS;
    // The answer is what the network asks of each element.
    EXPECT_EQ(v(1, 11), 1.0f); // V1 holds 40 m
    EXPECT_EQ(v(2, 11), 2.0f); // V2's inlet well above its set
    EXPECT_EQ(v(3, 11), 1.0f); // V3 limits the flow to R2
    EXPECT_GT(solucion.LAS_BOMBAS(1, 4), 0.0f);
    EXPECT_TRUE(A::Juzga(solucion).empty()) << Lista(A::Juzga(solucion));

    // Heads of an element's ends in the answer.
    auto h = [](const ArgumentosSolver& a, const MatrizF& m, int fila, int extremo) {
        return a.NODOS(static_cast<int>(m(fila, extremo)), 2);
    };
    const std::vector<Caso> casos = {
        {"a passive reducing valve with its outlet above its set", A::Matriz::Valvulas, 1,
         [&](ArgumentosSolver& a) {
             a.LAS_VALVULAS(1, 11) = 2;
             a.LAS_VALVULAS(1, 10) = h(a, a.LAS_VALVULAS, 1, 2) - 5;
         }},
        {"a controlling reducing valve off its set", A::Matriz::Valvulas, 1,
         [](ArgumentosSolver& a) { a.LAS_VALVULAS(1, 10) += 0.5f; }},
        {"a valve in none of its states", A::Matriz::Valvulas, 2, [](ArgumentosSolver& a) { a.LAS_VALVULAS(2, 11) = 0; }},
        {"a passive valve carrying water against its head", A::Matriz::Valvulas, 2,
         [](ArgumentosSolver& a) { a.LAS_VALVULAS(2, 4) = -0.005f; }},
        {"a passive sustaining valve with its inlet below its set", A::Matriz::Valvulas, 2,
         [&](ArgumentosSolver& a) { a.LAS_VALVULAS(2, 10) = h(a, a.LAS_VALVULAS, 2, 1) + 3; }},
        {"a closed valve under a forward head that would open it", A::Matriz::Valvulas, 3,
         [](ArgumentosSolver& a) {
             a.LAS_VALVULAS(3, 11) = 3;
             a.LAS_VALVULAS(3, 4) = 0;
         }},
        {"a passive flow-limiting valve above its limit", A::Matriz::Valvulas, 3,
         [&](ArgumentosSolver& a) {
             a.LAS_VALVULAS(3, 11) = 2;
             const float dh = h(a, a.LAS_VALVULAS, 3, 1) - h(a, a.LAS_VALVULAS, 3, 2);
             a.LAS_VALVULAS(3, 4) = std::sqrt(dh / a.LAS_VALVULAS(3, 9));
         }},
        // On its open law, half a percent over its limit: more than the
        // solver's flow tolerance.
        {"a passive flow-limiting valve just above its limit", A::Matriz::Valvulas, 3,
         [&](ArgumentosSolver& a) {
             a.LAS_VALVULAS(3, 11) = 2;
             const float dh = h(a, a.LAS_VALVULAS, 3, 1) - h(a, a.LAS_VALVULAS, 3, 2);
             a.LAS_VALVULAS(3, 4) = std::sqrt(dh / a.LAS_VALVULAS(3, 9));
             a.LAS_VALVULAS(3, 10) = a.LAS_VALVULAS(3, 4) / 1.005f;
         }},
        // Its outlet held at its set 5 m above its inlet, with no flow: the
        // heads would send the water back through it.
        {"a reducing valve controlling at no flow against its heads", A::Matriz::Valvulas, 1,
         [&](ArgumentosSolver& a) {
             const int salida = static_cast<int>(a.LAS_VALVULAS(1, 2));
             a.NODOS(salida, 2) = h(a, a.LAS_VALVULAS, 1, 1) + 5;
             a.LAS_VALVULAS(1, 10) = a.NODOS(salida, 2);
             a.LAS_VALVULAS(1, 4) = 0;
         }},
        {"a pipe off its friction law", A::Matriz::Tubos, 2, [](ArgumentosSolver& a) { a.LOS_TUBOS(2, 4) *= 1.2f; }},
        {"a closed pipe carrying water", A::Matriz::Tubos, 6, [](ArgumentosSolver& a) { a.LOS_TUBOS(6, 4) = 0.002f; }},
        {"a check valve passing water backwards", A::Matriz::Tubos, 8,
         [](ArgumentosSolver& a) { a.LOS_TUBOS(8, 4) = -0.01f; }},
        {"a pump off its curve", A::Matriz::Bombas, 1, [](ArgumentosSolver& a) { a.LAS_BOMBAS(1, 4) *= 0.8f; }},
        {"a pump shut with a forward head under its shut-off head", A::Matriz::Bombas, 1,
         [](ArgumentosSolver& a) { a.LAS_BOMBAS(1, 4) = 0; }},
        {"a regulated hydrant below its set", A::Matriz::Hidrantes, 1,
         [](ArgumentosSolver& a) { a.HIDR_REG(1, 1) = 0.3f; }},
        {"a closed hydrant taking water", A::Matriz::Hidrantes, 1, [](ArgumentosSolver& a) { a.HIDR_REG(1, 3) = 0; }},
        {"a closed hydrant taking water and a pump off its curve", A::Matriz::Hidrantes, 1,
         [](ArgumentosSolver& a) {
             a.HIDR_REG(1, 3) = 0;
             a.LAS_BOMBAS(1, 4) *= 0.8f;
         }},
        // C1 (node 10) drawing 5 l/s more than its pipe brings it.
        {"a consumer off its balance", A::Matriz::Nodos, 10, [](ArgumentosSolver& a) { a.NODOS(10, 3) += 0.005f; }},
        // R2 (node 8) giving back what V3 sends it, and as much again.
        {"a reservoir off its balance", A::Matriz::Nodos, 8, [](ArgumentosSolver& a) { a.NODOS(8, 3) *= 2; }},
        // Water lost between the pump and the check valve's pipe.
        {"a junction off its balance", A::Matriz::Nodos, 6,
         [](ArgumentosSolver& a) { a.LAS_BOMBAS(1, 4) += 0.003f; }},
    };
    NombraCadaFalta(solucion, casos);

    // The refusal names the element by its label.
    EXPECT_EQ(A::Mensaje({A::Matriz::Valvulas, 1, ""}),
              "El cálculo no es válido: la válvula V1 queda fuera de su ley de funcionamiento.");
    EXPECT_EQ(A::Mensaje({A::Matriz::Tubos, 8, ""}),
              "El cálculo no es válido: la conducción T8 queda fuera de su ley de funcionamiento.");
    EXPECT_EQ(A::Mensaje({A::Matriz::Bombas, 1, ""}),
              "El cálculo no es válido: la bomba B1 queda fuera de su ley de funcionamiento.");
    EXPECT_EQ(A::Mensaje({A::Matriz::Hidrantes, 1, ""}),
              "El cálculo no es válido: el hidrante H1 queda fuera de su ley de funcionamiento.");
    EXPECT_EQ(A::Mensaje({A::Matriz::Nodos, 10, ""}),
              "El cálculo no es válido: el nodo C1 queda fuera de su ley de funcionamiento.");
}

// An emitter gives water: R1 (60 m) – T1 – N1 – TE1, the emitter's own pipe
// (elevation 10 m). Its outflow turned into an inflow, with the node
// balances kept, is laid at the emitter's door.
TEST(Autocomprobacion, AnEmitterTakingWaterInIsNamed) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"autocomprobacion_emisor_"};
    vorsol16::Descarga();
    RedVacia(20);
    AjustesSolver();
    const int r1 = Embalse("R1", 60), n1 = Union("N1", 0);
    Tubo("T1", T::Embalse, r1, T::NodoUnion, n1, 200);
    Emisor("TE1", T::NodoUnion, n1, 10, 2e5f, 2);
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    ArgumentosSolver a = Argumentos();
    vorsol16::Descarga();
    EXPECT_TRUE(A::Juzga(a).empty()) << Lista(A::Juzga(a));
    const int e = a.NumeracionNodos(T::Emisor, 1), r = a.NumeracionNodos(T::Embalse, 1);
    ASSERT_GT(a.NODOS(e, 3), 0.001f);
    a.NODOS(e, 3) = -a.NODOS(e, 3);
    a.NODOS(r, 3) = -a.NODOS(r, 3);
    for (int i = 1; i <= 2; ++i)
        a.LOS_TUBOS(i, 4) = -a.LOS_TUBOS(i, 4);
    const std::vector<A::Falta> f = A::Juzga(a);
    EXPECT_TRUE(Nombra(f, A::Matriz::Emisores, 1)) << Lista(f);
    EXPECT_EQ(A::Mensaje({A::Matriz::Emisores, 1, ""}),
              "El cálculo no es válido: el emisor TE1 está por encima de la altura piezométrica que le llega: "
              "por él entraría agua en la red.");
}

// An emitter standing above the head that reaches it: R1 (20 m) – T1 – N1 –
// TE1 at 40 m. The calculation is refused saying so, and naming the emitter
// by its pipe.
TEST(Autocomprobacion, AnEmitterAboveTheHeadItReceivesIsRefusedSayingSo) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"autocomprobacion_emisor_alto_"};
    vorsol16::Descarga();
    RedVacia(20);
    AjustesSolver();
    const int r1 = Embalse("R1", 20), n1 = Union("N1", 0);
    Tubo("T1", T::Embalse, r1, T::NodoUnion, n1, 200);
    Emisor("TE1", T::NodoUnion, n1, 40, 2e5f, 2);
    Calculo::CalculaRegimenPermanente();
    vorsol16::Descarga();
    EXPECT_EQ(EstadoCalc().MS, A::Rechazo) << ui.Ultimo();
    EXPECT_EQ(ui.Ultimo(), "El cálculo no es válido: el emisor TE1 está por encima de la altura piezométrica que "
                           "le llega: por él entraría agua en la red.");
}

// With tee losses on, the pipes and pumps are judged with the tee losses the
// solver adds from the answer's flows. R1 (80 m) – B1 – N1; N1 – T1 – N2;
// N1 – T2 – C1 (10 l/s); N2 – T3 – C2 (8 l/s); N2 – T4 – C3 (5 l/s): N1 (the
// pump's outlet) and N2 are tees, whose losses here come to centimetres.
TEST(Autocomprobacion, WithTeeLossesPipesAndPumpsAreJudgedWithThem) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"autocomprobacion_tes_"};
    vorsol16::Descarga();
    RedVacia(20);
    AjustesSolver();
    ajustes().PerdidasBifurcaciones = 1;
    const int r1 = Embalse("R1", 80);
    const int n1 = Union("N1", 0), n2 = Union("N2", 0);
    const int c1 = ConsumoConocido("C1", 0, 0.010f), c2 = ConsumoConocido("C2", 0, 0.008f),
              c3 = ConsumoConocido("C3", 0, 0.005f);
    Bomba("B1", T::Embalse, r1, T::NodoUnion, n1, -2000, 0, 40);
    Tubo("T1", T::NodoUnion, n1, T::NodoUnion, n2, 200, 0.1f);
    Tubo("T2", T::NodoUnion, n1, T::NodoConsumoConocido, c1, 150, 0.08f);
    Tubo("T3", T::NodoUnion, n2, T::NodoConsumoConocido, c2, 150, 0.08f);
    Tubo("T4", T::NodoUnion, n2, T::NodoConsumoConocido, c3, 150, 0.06f);
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    const ArgumentosSolver solucion = Argumentos();
    vorsol16::Descarga();
    EXPECT_TRUE(A::Juzga(solucion).empty()) << Lista(A::Juzga(solucion));
    // The same answer without its tee losses is off the laws.
    ArgumentosSolver sinTes = solucion;
    sinTes.PARAM_A[7] = 0;
    EXPECT_FALSE(A::Juzga(sinTes).empty());
    const std::vector<Caso> casos = {
        {"a pipe between two tees off its law", A::Matriz::Tubos, 1,
         [](ArgumentosSolver& a) { a.LOS_TUBOS(1, 4) *= 1.2f; }},
        {"a pipe from a tee off its law", A::Matriz::Tubos, 4,
         [](ArgumentosSolver& a) { a.LOS_TUBOS(4, 4) *= 0.8f; }},
        {"a pump at a tee off its curve", A::Matriz::Bombas, 1,
         [](ArgumentosSolver& a) { a.LAS_BOMBAS(1, 4) *= 0.8f; }},
    };
    NombraCadaFalta(solucion, casos);
}

// The ponds of an extended-period step follow the NODOS rows in the node
// numbers, and the hydrants follow the ponds. A pond's level in BALSAS is
// where the step ends, not always the head its last solution used: a pipe
// to a pond is not judged on its law; a pipe to a hydrant is, at the
// hydrant's head.
TEST(Autocomprobacion, AStepIsJudgedWithItsPondsBeforeItsHydrants) {
    ArgumentosSolver a;
    a.PARAM_A.Redimensiona(22);
    a.PARAM_B.Redimensiona(8);
    a.PARAM_A[1] = 9;
    a.PARAM_A[3] = 1;
    a.PARAM_A[8] = 1;  // one node row
    a.PARAM_A[9] = 1;  // one hydrant
    a.PARAM_A[11] = 2; // two pipes
    a.PARAM_B[1] = 0.001f;
    a.PARAM_B[2] = 1000;
    a.PARAM_B[3] = 9.81f;
    a.PARAM_B[4] = 0.001f;
    a.PARAM_B[5] = 0.001f;
    a.NODOS.Redimensiona(1, 4);
    a.NODOS(1, 1) = 1;
    a.NODOS(1, 2) = 100;
    a.NODOS(1, 3) = -0.1f; // the node gives both pipes' flow
    a.LOS_TUBOS.Redimensiona(2, 12);
    a.PSING.Redimensiona(1, 3);
    // 100 m of 0.2 m pipe, 1E-4 m roughness, 50 l/s, from the node to pond 1
    // (node 2) and to the hydrant (node 3): a loss of 1.170 m (Colebrook–White).
    for (int i = 1; i <= 2; ++i) {
        a.LOS_TUBOS(i, 1) = 1;
        a.LOS_TUBOS(i, 2) = static_cast<float>(i + 1);
        a.LOS_TUBOS(i, 3) = 0.2f;
        a.LOS_TUBOS(i, 4) = 0.05f;
        a.LOS_TUBOS(i, 9) = 100;
        a.LOS_TUBOS(i, 10) = 0.0001f;
        a.LOS_TUBOS(i, 12) = -1;
    }
    a.HIDR_REG.Redimensiona(1, 8);
    a.HIDR_REG(1, 1) = 100 - 1.1702f;
    a.HIDR_REG(1, 2) = a.HIDR_REG(1, 3) = 0.05f;
    MatrizF balsas(1, 5);
    balsas(1, 1) = 60; // where the step ended
    EXPECT_TRUE(A::Juzga(a, {&balsas, 1}).empty()) << Lista(A::Juzga(a, {&balsas, 1}));
    a.HIDR_REG(1, 1) = 98;
    const auto f = A::Juzga(a, {&balsas, 1});
    EXPECT_TRUE(Nombra(f, A::Matriz::Tubos, 2)) << Lista(f);
    EXPECT_FALSE(Nombra(f, A::Matriz::Tubos, 1)) << Lista(f);
}

// A regulated hydrant of 10 l/s (loss 1E5·Q², elevation 50 m, change-over
// head 60 m) judged alone: short of its demand it discharges by its law, and
// a little short, within the band the flow tolerance gives its demand, it
// is still on its law and right; it regulates at its demand only at or
// above its change-over head.
TEST(Autocomprobacion, ARegulatedHydrantIsRightRegulatingOrOnItsLaw) {
    ArgumentosSolver a;
    a.PARAM_A.Redimensiona(22);
    a.PARAM_B.Redimensiona(8);
    a.PARAM_A[1] = 9;
    a.PARAM_A[3] = 1;
    a.PARAM_A[9] = 1; // one hydrant, no other element
    a.PARAM_B[1] = 0.001f;
    a.PARAM_B[2] = 1000;
    a.PARAM_B[3] = 9.81f;
    a.PARAM_B[4] = 0.0001f;
    a.PARAM_B[5] = 0.0001f;
    a.PSING.Redimensiona(1, 3);
    a.HIDR_REG.Redimensiona(1, 8);
    const float qdem = 0.01f, k = 1e5f, z = 50;
    a.HIDR_REG(1, 3) = qdem;
    a.HIDR_REG(1, 4) = k;
    a.HIDR_REG(1, 7) = z;
    auto ley = [&](float q) { return z + k * q * q; };
    const struct {
        const char* caso;
        float q, h;
        bool bien;
    } casos[] = {
        {"99.5 % of its demand, on its law", 0.995f * qdem, ley(0.995f * qdem), true},
        {"99.9 % of its demand, on its law", 0.999f * qdem, ley(0.999f * qdem), true},
        {"99.5 % of its demand, 0.5 m below its law", 0.995f * qdem, ley(0.995f * qdem) - 0.5f, false},
        {"95 % of its demand, on its law", 0.95f * qdem, ley(0.95f * qdem), true},
        {"95 % of its demand with the head to regulate", 0.95f * qdem, ley(qdem) + 1, false},
        {"its demand at its change-over head", qdem, ley(qdem), true},
        {"its demand 5 m above its change-over head", qdem, ley(qdem) + 5, true},
        {"its demand 1 m below its change-over head", qdem, ley(qdem) - 1, false},
        {"102 % of its demand", 1.02f * qdem, ley(qdem) + 5, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        a.HIDR_REG(1, 1) = c.h;
        a.HIDR_REG(1, 2) = c.q;
        // The hydrant alone: no element brings it the water it gives.
        std::vector<A::Falta> f = A::Juzga(a);
        std::erase_if(f, [](const A::Falta& x) { return x.matriz == A::Matriz::Nodos; });
        EXPECT_EQ(f.empty(), c.bien) << Lista(f);
    }
}

namespace {

// A valve's end pressures in the results taken.
float PresionEntrada(const RegValvulaRegulacion& v) {
    return Calculo::AlturaNodoActual(v.TipoNodoInicial, v.IndNodoInicial) -
           modelo::CotaNodo(v.TipoNodoInicial, v.IndNodoInicial);
}
float PresionSalida(const RegValvulaRegulacion& v) {
    return Calculo::AlturaNodoActual(v.TipoNodoFinal, v.IndNodoFinal) -
           modelo::CotaNodo(v.TipoNodoFinal, v.IndNodoFinal);
}

struct CasoRed {
    const char* red;
    std::function<void()> ajuste;     // what the user sets before "Calcular"
    std::function<bool()> equivocada; // the wrong answer the solver gives these networks
};

} // namespace

// Networks whose solver answer is a success with an element off its law:
// each such answer is refused. An answer of the solver that is right (or
// a failure) is no concern here: the wrong one must never be taken.
TEST(Autocomprobacion, KnownWrongSuccessesAreRefused) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"autocomprobacion_redes_"};
    auto valvula = [](int i) -> const RegValvulaRegulacion& { return red().ValvulasRegulacion[i]; };
    auto buscaValvula = [](const std::string& id) {
        for (int i = 1; i <= red().NumValvulasRegulacion; ++i)
            if (red().ValvulasRegulacion[i].Id.Recortado() == id) return i;
        return 0;
    };
    const std::vector<CasoRed> casos = {
        // "Recalcular" right after opening: V1 in none of its states.
        {"arranque-tibio-vrp.red", [] { Opciones().Recalcular = true; },
         [&] {
             const int e = valvula(buscaValvula("V1")).Estado;
             return e < 1 || e > 3;
         }},
        // A node hundreds of kilometres below the vacuum, a pipe far off its law.
        {"vrp-vsp-vacio.red", [] { ajustes().condicion = 0.01f; },
         [] {
             for (int i = 1; i <= red().NumNodosUnion; ++i)
                 if (red().NodosUnion[i].AlturaPiezomCalc < -1000) return true;
             for (int i = 1; i <= red().NumNodosConsumoConocido; ++i)
                 if (red().NodosConsumoConocido[i].AltPiezCalc < -1000) return true;
             return false;
         }},
        // V1 "controlling" at no flow with its outlet below its set.
        {"dos-vrp-un-nodo.red", [] {},
         [&] {
             const auto& v = valvula(buscaValvula("V1"));
             return v.Estado == 1 && PresionSalida(v) < v.PresiónConsigna - 0.1f;
         }},
        // A passive reducing valve with its outlet far above its set.
        {"vrp-caudal-minimo.red", [] {},
         [&] {
             for (int i = 1; i <= red().NumValvulasRegulacion; ++i) {
                 const auto& v = valvula(i);
                 if (v.Tipo == 0 && v.Estado == 2 && PresionSalida(v) > v.PresiónConsigna + 1) return true;
             }
             return false;
         }},
        // A passive flow-limiting valve passing water backwards.
        {"vlq-pasiva-inversa.red", [] {},
         [&] {
             for (int i = 1; i <= red().NumValvulasRegulacion; ++i)
                 if (valvula(i).Tipo == 2 && valvula(i).Estado == 2 && valvula(i).Caudal < -1e-4f) return true;
             return false;
         }},
        // A passive sustaining valve with its inlet below its set.
        {"vsp-pasiva-bajo-consigna.red", [] {},
         [&] {
             const auto& v = valvula(buscaValvula("V1"));
             return v.Estado == 2 && PresionEntrada(v) < v.PresiónConsigna - 1;
         }},
    };
    for (const CasoRed& c : casos) {
        SCOPED_TRACE(c.red);
        // The solver's own answer, taken without the check.
        vorsol16::Descarga();
        ASSERT_TRUE(AbreCalculo(c.red, ui));
        c.ajuste();
        Autocomprobacion::Activa() = false;
        Calculo::CalculaRegimenPermanente();
        Autocomprobacion::Activa() = true;
        const bool equivocada = EstadoCalc().MS == 0 && c.equivocada();
        // The same, as "Calcular" does it.
        vorsol16::Descarga();
        ASSERT_TRUE(AbreCalculo(c.red, ui));
        c.ajuste();
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        std::printf("%s: solver %s, program status %d %s\n", c.red, equivocada ? "wrong success" : "sound",
                    EstadoCalc().MS, ui.dichos.empty() ? "" : ui.Ultimo().c_str());
        if (EstadoCalc().MS == 0) {
            EXPECT_FALSE(c.equivocada()) << "a wrong answer taken as a success";
        }
        if (equivocada) {
            EXPECT_EQ(EstadoCalc().MS, A::Rechazo);
            EXPECT_EQ(ui.Ultimo().rfind("El cálculo no es válido: ", 0), 0u) << ui.Ultimo();
        }
    }
    vorsol16::Descarga();
}
