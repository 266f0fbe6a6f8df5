// The replay program: a step dumped by the dump library, replayed by the
// console program with the index-checked solver, gives what the extended-period
// library gives in a fresh process; damaged step files end with a message.
#include "CarpetaPrueba.h"
#include "comprueba_indices.h"
#include "global2.h"
#include "vepalla.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using prueba_herramientas::Lee;

// A field of the step file, written in the C form whatever the locale; NaN
// when it does not read whole as a number.
double Real(const std::string& t) {
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() ? v : std::nan("");
}

void Escribe(const fs::path& p, const std::string& s) {
    std::ofstream f(p, std::ios::binary);
    f << s;
}

// Runs a program in the current folder; its exit code, or -1 when it did not
// end normally (a signal: a crash).
int Ejecuta(const std::string& orden) {
    const int r = std::system((orden + " > salida.txt 2> errores.txt").c_str());
    if (r == -1 || !WIFEXITED(r)) return -1;
    return WEXITSTATUS(r);
}

// A step of a network with a pump, a pressure-reducing valve, a pond and a
// singular loss, in the extended-period layout (NODOS ×4, HIDR_REG ×8).
struct Paso {
    float INCT = 1800.0f;
    std::int32_t NUMBALSAS = 1;
    std::array<std::int32_t, 22> A{};
    std::array<float, 8> B{1.0e-3f, 1000.0f, 9.81f, 1.0e-3f, 1.0e-4f, 1.0f, 1.0f, 1.0e6f};
    std::vector<float> NODOS, HIDR_REG = std::vector<float>(8, 0.0f), LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS,
                              BALSAS, PSING;
    std::int32_t TIEMPO = 0, ITERACIONES = 0, MS = 0, INFMS = 0;

    static std::vector<float> PorColumnas(const std::vector<std::vector<float>>& filas, std::size_t cols) {
        std::vector<float> m(std::max<std::size_t>(1, filas.size()) * cols, 0.0f);
        for (std::size_t i = 0; i < filas.size(); ++i)
            for (std::size_t k = 0; k < filas[i].size(); ++k)
                m[k * filas.size() + i] = filas[i][k];
        return m;
    }

    Paso() {
        // 1 reservoir 50 m; 2 pump outlet; 3 junction drawing 10 l/s; 4 valve
        // inlet drawing 2 l/s; 5 after the valve drawing 3 l/s; pond (node 6)
        // at 62 m over an apex at 58 m.
        const std::vector<std::vector<float>> nodos = {
            {1, 50, 0, 0}, {2, 0, 0, 0}, {2, 0, 0.01f, 0}, {2, 0, 0.002f, 0}, {2, 0, 0.003f, 0}};
        const std::vector<std::vector<float>> tubos = {
            {2, 3, 0.2f, 0, 0, 0, 0, 0, 500, 1e-4f, 1, 0},
            {3, 4, 0.15f, 0, 0, 0, 0, 0, 300, 1e-4f, 1, 1},
            {3, 6, 0.15f, 0, 0, 0, 0, 0, 200, 1e-4f, 1, 0},
        };
        const std::vector<std::vector<float>> bombas = {
            {1, 2, 0.2f, 0, 0, 0, 0, 1, -2000.0f, 0.0f, 30.0f, 1}};
        const std::vector<std::vector<float>> valvulas = {{4, 5, 0.1f, 0, 0, 0, 0, 0, 5.0f, 40.0f, 2.0f, 0}};
        NODOS = PorColumnas(nodos, 4);
        LOS_TUBOS = PorColumnas(tubos, 12);
        LAS_BOMBAS = PorColumnas(bombas, 12);
        LAS_VALVULAS = PorColumnas(valvulas, 12);
        BALSAS = PorColumnas({{62.0f, 0.0f, 0.0f, 1.5f, 58.0f}}, 5);
        PSING = PorColumnas({{4, 3.0f, 2.0f}}, 3);
        A = {1, 50, 1, 2, 0, 1, 0, 5, 0, 5, 3, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    }
};

using FnPaso = void (*)(float*, std::int32_t*, std::int32_t*, float*, float*, float*, float*, float*, float*,
                        float*, float*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);

FnPaso Carga(const char* lib, const char* nombre) {
    void* h = dlopen(lib, RTLD_NOW | RTLD_LOCAL);
    return h == nullptr ? nullptr : reinterpret_cast<FnPaso>(dlsym(h, nombre));
}

void Vuelca(Paso& p) {
    const FnPaso mirvatel = Carga(MIRVATEL_LIB, "mirvatel");
    ASSERT_NE(mirvatel, nullptr);
    mirvatel(&p.INCT, &p.NUMBALSAS, p.A.data(), p.B.data(), p.NODOS.data(), p.HIDR_REG.data(),
             p.LOS_TUBOS.data(), p.LAS_BOMBAS.data(), p.LAS_VALVULAS.data(), p.BALSAS.data(), p.PSING.data(),
             &p.TIEMPO, &p.ITERACIONES, &p.MS, &p.INFMS);
}

std::vector<std::vector<std::string>> Registros(const std::string& s) {
    std::vector<std::vector<std::string>> v;
    std::istringstream is(s);
    for (std::string l; std::getline(is, l);) {
        std::istringstream ls(l);
        std::vector<std::string> r;
        for (std::string t; ls >> t;)
            r.push_back(t);
        v.push_back(r);
    }
    return v;
}

class Replay : public prueba_herramientas::CarpetaTemporal {};

} // namespace

#if defined(KALVET16T_EXE) && defined(DRALIV_DIRECTO_EXE)

TEST_F(Replay, ReplayEqualsTheLibraryInAFreshProcess) {
    Paso p;
    Vuelca(p);
    ASSERT_TRUE(fs::exists("vepalla.txt"));
    ASSERT_EQ(Ejecuta(std::string("'") + KALVET16T_EXE + "'"), 0) << Lee("errores.txt");
    ASSERT_EQ(Ejecuta(std::string("'") + DRALIV_DIRECTO_EXE + "' '" + DRALIV_LIB + "'"), 0)
        << Lee("errores.txt");
    const auto replay = Registros(Lee("venpaca.txt"));
    const auto directo = Registros(Lee("venpaca_directo.txt"));
    // First record, nodes, pipes, pump, valve, pond, loss.
    ASSERT_EQ(replay.size(), 1u + 5u + 3u + 1u + 1u + 1u + 1u);
    ASSERT_EQ(replay.size(), directo.size());
    ASSERT_EQ(replay[0].size(), 4u);
    EXPECT_EQ(replay[0][2], "0") << "MS";
    for (std::size_t k = 1; k < 4; ++k)
        EXPECT_EQ(replay[0][k], directo[0][k]) << k; // TIEMPO aside
    for (std::size_t r = 1; r < replay.size(); ++r) {
        ASSERT_EQ(replay[r].size(), directo[r].size()) << r;
        for (std::size_t k = 0; k < replay[r].size(); ++k) {
            const double a = Real(replay[r][k]);
            const double b = Real(directo[r][k]);
            EXPECT_LE(std::fabs(a - b), 5e-6 * std::max(std::fabs(a), std::fabs(b)) + 1e-30)
                << "record " << r + 1 << " value " << k + 1 << ": " << replay[r][k] << " vs "
                << directo[r][k];
        }
    }
    // The step really ran: the pond moved and the pump carries flow.
    EXPECT_NE(replay[11][0], "62.0000");
    EXPECT_GT(Real(replay[9][3]), 0.0);
    // Fixed-width fields: 12 for integers, 15 for reals.
    const std::string texto = Lee("venpaca.txt");
    EXPECT_EQ(texto.find("\r\n"), 48u);
}

TEST_F(Replay, DamagedStepFilesEndWithAMessage) {
    Paso p;
    Vuelca(p);
    const std::string bueno = Lee("vepalla.txt");
    const std::string kalvet = std::string("'") + KALVET16T_EXE + "'";

    // Missing file.
    fs::remove("vepalla.txt");
    EXPECT_EQ(Ejecuta(kalvet), 1);
    EXPECT_NE(Lee("errores.txt").find("vepalla.txt"), std::string::npos);

    const struct {
        std::string texto;
        const char* mensaje;
    } casos[] = {
        {bueno.substr(0, bueno.size() / 2), "incompleto"},
        {bueno.substr(0, 40), "incompleto"},
        {std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00\x00\x00", 10) + bueno, "no es un número"},
        {" 1800.00\r\n -5\r\n" + bueno.substr(bueno.find("\n", bueno.find("\n") + 1) + 1), "NUMBALSAS = -5"},
    };
    for (const auto& c : casos) {
        Escribe("vepalla.txt", c.texto);
        fs::remove("venpaca.txt");
        EXPECT_EQ(Ejecuta(kalvet), 1) << c.mensaje;
        EXPECT_NE(Lee("errores.txt").find(c.mensaje), std::string::npos) << Lee("errores.txt");
        EXPECT_FALSE(fs::exists("venpaca.txt"));
    }
}

TEST_F(Replay, AnIndexOutOfRangeEndsWithAMessage) {
    // A pipe whose end node is no node of the network.
    Paso p;
    p.LOS_TUBOS[1] = 99.0f; // pipe 2, initial node
    Vuelca(p);
    const int rc = Ejecuta(std::string("'") + KALVET16T_EXE + "'");
    // Either the solver's input check refuses the step (a status in the
    // results) or the index check stops the replay with file and line.
    if (rc == 0) {
        const auto r = Registros(Lee("venpaca.txt"));
        ASSERT_FALSE(r.empty());
        EXPECT_LT(std::stoi(r[0][2]), 0);
        EXPECT_NE(Lee("salida.txt").find("MS"), std::string::npos);
    } else {
        EXPECT_EQ(rc, 3);
        EXPECT_NE(Lee("errores.txt").find("línea"), std::string::npos);
    }
}

TEST(IndicesComprobados, AnAccessOutOfBoundsReportsTheCallersLine) {
    ASSERT_TRUE(solver::CompruebaIndicesActiva());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(solver::GLOBAL2::APUNTAR_AL_NODO(7), ::testing::ExitedWithCode(3),
                "Índice fuera de límites: 7 no está en 1..0 \\(.*test_replay.cpp, línea [0-9]+\\)");
    EXPECT_EXIT(solver::CompruebaIndice(0, 1, 5), ::testing::ExitedWithCode(3), "0 no está en 1..5");
}

#endif
