// The calculation clocks, on a fixed time source.
#include "reloj.h"

#include <gtest/gtest.h>

using namespace solver::RELOJ;

namespace {
double ahora = 0.0;
double Fuente() {
    return ahora;
}

struct Reloj : ::testing::Test {
    void SetUp() override {
        ahora = 10.0;
        FIJAR_FUENTE(&Fuente);
    }
    void TearDown() override { FIJAR_FUENTE(nullptr); }
};
} // namespace

TEST_F(Reloj, ParadasQueNoCuentan) {
    INICIALIZAR_RELOJ(1);
    ahora = 12.5;
    EXPECT_FLOAT_EQ(TIEMPO_RELOJ(1), 2.5f); // reading does not stop it
    ahora = 13.0;
    PARAR_RELOJ(1);
    ahora = 20.0; // writing a file: not counted
    EXPECT_FLOAT_EQ(TIEMPO_RELOJ(1), 3.0f);
    REACTIVAR_RELOJ(1);
    ahora = 21.0;
    EXPECT_FLOAT_EQ(TIEMPO_RELOJ(1), 4.0f);
    // The clocks are independent, and numbers outside 1..10 are ignored.
    INICIALIZAR_RELOJ(3);
    ahora = 22.0;
    EXPECT_FLOAT_EQ(TIEMPO_RELOJ(3), 1.0f);
    EXPECT_FLOAT_EQ(TIEMPO_RELOJ(1), 5.0f);
    INICIALIZAR_RELOJ(0);
    PARAR_RELOJ(11);
    EXPECT_EQ(TIEMPO_RELOJ(11), 0.0f);
    // A new start forgets the old total.
    INICIALIZAR_RELOJ(1);
    EXPECT_FLOAT_EQ(TIEMPO_RELOJ(1), 0.0f);
}

TEST(RelojDelSistema, TiempoDeProcesoQueAvanza) {
    FIJAR_FUENTE(nullptr);
    INICIALIZAR_RELOJ(2);
    volatile double x = 0;
    for (int i = 0; i < 2000000; ++i)
        x = x + 1.0 / (i + 1);
    EXPECT_GT(TIEMPO_RELOJ(2), 0.0f);
    EXPECT_LT(TIEMPO_RELOJ(2), 60.0f);
}
