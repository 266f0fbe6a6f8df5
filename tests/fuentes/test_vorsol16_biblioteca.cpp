// The steady-state library as the main program loads it: by path, one entry
// point, every argument by address.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using Vorsol = void (*)(std::int32_t*, float*, float*, float*, float*, float*, float*, float*, float*, float*,
                        float*, float*, float*, std::int32_t*, std::int32_t*, float*, std::int32_t*,
                        std::int32_t*, std::int32_t*, std::int32_t*);

// Loads the library afresh for each test. RTLD_NOW binds the symbols at load, so an unresolved
// function fails here and not in the middle of a run; RTLD_LOCAL keeps them out of the global
// scope.
struct Biblioteca : ::testing::Test {
    void* h = nullptr;
    Vorsol vorsol = nullptr;
    void SetUp() override {
        h = dlopen((std::string(OMBREX_LIB_DIR) + "/libvorsol16.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(h, nullptr) << dlerror();
        vorsol = reinterpret_cast<Vorsol>(dlsym(h, "vorsol"));
        ASSERT_NE(vorsol, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the handle may still be null.
        if (h != nullptr) dlclose(h);
    }
};

} // namespace

TEST_F(Biblioteca, SoloExportaVorsol) {
    EXPECT_EQ(dlsym(h, "VORSOL"), nullptr);
    EXPECT_EQ(dlsym(h, "_ZN6solver6VORSOLEPiPfS1_S1_S1_S1_S1_S1_S1_S1_S1_S1_S1_S0_S0_S1_S0_S0_S0_S0_"),
              nullptr);
}

TEST_F(Biblioteca, ComprobacionesDeLosParametros) {
    // Slot 1 is checked first, then 3, then 4.
    struct C {
        std::int32_t a1, a3, a4;
        std::int32_t ms, infms;
    };
    // infms brings back the refused value itself. In the third case slot 1 passes with 9 and slot
    // 3 stops the run with -16 and its 3; in the fourth, 1 and 2 pass and slot 4 gives -17 and 7.
    for (const C& c : {C{0, 3, 0, -15, 0}, C{10, 1, 1, -15, 10}, C{9, 3, 0, -16, 3}, C{1, 2, 7, -17, 7}}) {
        std::array<std::int32_t, 22> A{};
        A[0] = c.a1;
        A[2] = c.a3;
        A[3] = c.a4;
        std::array<float, 8> B{1e-3f, 1000, 9.81f, 1e-6f, 1e-4f, 1000, 1, 1e6f};
        float vacio = 0;
        // ms and infms start at 99, which no case expects, so a code left unwritten fails the
        // checks.
        std::int32_t ivacio = 0, tiempo = -7, it = -7, ms = 99, infms = 99;
        vorsol(A.data(), B.data(), &vacio, &vacio, &vacio, &vacio, &vacio, &vacio, &vacio, &vacio, &vacio,
               &vacio, &vacio, &ivacio, &ivacio, &vacio, &tiempo, &it, &ms, &infms);
        EXPECT_EQ(ms, c.ms);
        EXPECT_EQ(infms, c.infms);
        EXPECT_EQ(tiempo, -7); // written only when a run reaches its end
    }
}

TEST_F(Biblioteca, EntradaQueNoSeSostiene) {
    // Three nodes, two pipes, and a pipe end at node 9.
    std::array<std::int32_t, 22> A{};
    A[0] = 1;
    A[1] = 20;
    A[2] = 1;
    A[3] = 1;
    A[5] = 1;
    A[7] = 3;
    A[9] = 2;
    A[10] = 2;
    std::array<float, 8> B{1e-3f, 1000, 9.81f, 1e-6f, 1e-4f, 1000, 1, 1e6f};
    float nodos[9] = {1, 2, 2, 100, 0, 0, 0, 0.01f, 0.01f};
    // Tables go in column by column: for two pipes the starts are 1 and 2, the ends 2 and 9, then
    // both diameters.
    float tubos[24] = {1, 2, 2, 9, 0.2f, 0.2f};
    // With two rows, column i counted from 0 begins at 2 * i, so this fills elements 16 to 19.
    for (int i = 8; i < 10; ++i)
        tubos[2 * i] = tubos[2 * i + 1] = 1000;
    float vacio = 0;
    std::int32_t ivacio = 0, tiempo = 0, it = 0, ms = 99, infms = 99;
    vorsol(A.data(), B.data(), nodos, &vacio, tubos, &vacio, &vacio, &vacio, &vacio, &vacio, &vacio, &vacio,
           &vacio, &ivacio, &ivacio, &vacio, &tiempo, &it, &ms, &infms);
    EXPECT_EQ(ms, -35);
    EXPECT_EQ(infms, 0);
}
