// The step file written by the dump library and read by the replay program.
#include "CarpetaPrueba.h"
#include "vepalla.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using herramientas::PasoVepalla;

namespace {

using prueba_herramientas::CarpetaTemporal;
using prueba_herramientas::Lee;

std::vector<std::string> Lineas(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream is(s);
    for (std::string l; std::getline(is, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

// Equal to six significant digits.
void EsperaParecido(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) {
        EXPECT_TRUE(std::isnan(a) && std::isnan(b));
        return;
    }
    EXPECT_LE(std::fabs(a - b), 5e-6f * std::max(std::fabs(a), std::fabs(b)) + 1e-30f) << a << " vs " << b;
}

// Arguments of one step of a small network with every kind of block: two
// ordinary nodes, a hydrant, two pipes, a pump, a valve, two ponds and three
// singular-loss rows. Arrays are column-major with their full column counts.
struct Argumentos {
    float INCT = 3600.0f;
    std::int32_t NUMBALSAS = 2;
    std::int32_t PARAM_A[22] = {1, 50, 1, 1, 0, 1, 0, 2, 1, 3, 2, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    float PARAM_B[8] = {1.002e-3f, 998.2f, 9.81f, 1e-4f, 1e-3f, 0.1f, 1.0f, 1e-5f};
    std::vector<float> NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, BALSAS, PSING;
    std::int32_t TIEMPO = -7, ITERACIONES = -7, MS = -7, INFMS = -7;

    Argumentos() {
        const auto llena = [](std::vector<float>& m, int filas, int cols, float base) {
            m.resize(static_cast<std::size_t>(filas * cols));
            for (int k = 0; k < cols; ++k)
                for (int i = 0; i < filas; ++i)
                    m[static_cast<std::size_t>(k * filas + i)] =
                        base + static_cast<float>(i) * 0.5f + static_cast<float>(k) * 1.25f;
        };
        llena(NODOS, 2, 4, 1.0f);
        llena(HIDR_REG, 1, 8, 20.0f);
        llena(LOS_TUBOS, 2, 12, 100.0f);
        llena(LAS_BOMBAS, 1, 12, -3.5f);
        llena(LAS_VALVULAS, 1, 12, 0.001f);
        llena(BALSAS, 2, 5, 250.0f);
        llena(PSING, 3, 3, 2.0f);
        HIDR_REG[7] = 999.0f; // column 8 is not dumped
        NODOS[0] = 123456789.0f;
        NODOS[1] = -1.5e-7f;
    }
};

using FnMirvatel = void (*)(float*, std::int32_t*, std::int32_t*, float*, float*, float*, float*, float*,
                            float*, float*, float*, std::int32_t*, std::int32_t*, std::int32_t*,
                            std::int32_t*);

FnMirvatel CargaMirvatel() {
    void* h = dlopen(MIRVATEL_LIB, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) return nullptr;
    return reinterpret_cast<FnMirvatel>(dlsym(h, "mirvatel"));
}

void Llama(FnMirvatel f, Argumentos& a) {
    f(&a.INCT, &a.NUMBALSAS, a.PARAM_A, a.PARAM_B, a.NODOS.data(), a.HIDR_REG.data(), a.LOS_TUBOS.data(),
      a.LAS_BOMBAS.data(), a.LAS_VALVULAS.data(), a.BALSAS.data(), a.PSING.data(), &a.TIEMPO, &a.ITERACIONES,
      &a.MS, &a.INFMS);
}

bool LeeTexto(const std::string& s, PasoVepalla& p, std::string& error) {
    std::istringstream is(s);
    return herramientas::LeeVepalla(is, p, error);
}

// A valid step file of one node and nothing else, with the given
// replacements of whole records (record index from 0).
std::string PasoMinimo() {
    std::string s = " 60.0000\n 0\n";
    const int pa[22] = {1, 10, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int v : pa)
        s += " " + std::to_string(v) + "\n";
    for (int k = 0; k < 8; ++k)
        s += " 1.00000\n";
    s += " 1.00000 50.0000 0.00000 0.00000\n";
    return s;
}

std::string CambiaRegistro(std::string s, int registro, const std::string& nuevo) {
    auto v = Lineas(s);
    v[static_cast<std::size_t>(registro)] = nuevo;
    std::string r;
    for (const auto& l : v)
        r += l + "\n";
    return r;
}

} // namespace

TEST(TextoReal, SixSignificantDigitsFixedOrExponent) {
    const struct {
        float x;
        const char* texto;
    } casos[] = {
        {0.0f, "0.00000"},          {1.0f, "1.00000"},         {-2.5f, "-2.50000"},
        {0.1f, "0.100000"},         {0.05f, "5.00000E-02"},    {123456.0f, "123456."},
        {999999.0f, "999999."},     {1.0e6f, "1.00000E+06"},   {999999.9f, "1.00000E+06"},
        {1.0e-12f, "1.00000E-12"},  {3.4e38f, "3.40000E+38"},  {9.81f, "9.81000"},
        {1.002e-3f, "1.00200E-03"}, {-1234.5678f, "-1234.57"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(herramientas::TextoReal(c.x), c.texto) << c.x;
}

TEST_F(CarpetaTemporal, MirvatelWritesEveryBlockInOrderAndReadsBack) {
    FnMirvatel f = CargaMirvatel();
    ASSERT_NE(f, nullptr) << dlerror();
    Argumentos a;
    const Argumentos antes = a;
    Llama(f, a);

    // Nothing of the caller changes, the outputs included.
    EXPECT_EQ(a.TIEMPO, -7);
    EXPECT_EQ(a.MS, -7);
    EXPECT_EQ(a.NODOS, antes.NODOS);

    const auto lineas = Lineas(Lee("vepalla.txt"));
    // INCT, NUMBALSAS, 22 + 8 parameters, then 2 + 1 + 2 + 1 + 1 + 2 + 3 rows.
    ASSERT_EQ(lineas.size(), 2u + 22u + 8u + 12u);
    EXPECT_EQ(lineas[0], " 3600.00");
    EXPECT_EQ(lineas[1], " 2");
    EXPECT_EQ(lineas[2 + 7], " 2");  // PARAM_A(8)
    EXPECT_EQ(lineas[2 + 21], " 0"); // PARAM_A(22): all 22 are dumped
    EXPECT_EQ(lineas[24], " 1.00200E-03");
    for (const auto& l : lineas)
        EXPECT_EQ(l.find(','), std::string::npos) << l;
    // The hydrant row carries 7 values, not the 8th column.
    std::istringstream h(lineas[34]);
    int n = 0;
    for (std::string t; h >> t;)
        ++n;
    EXPECT_EQ(n, 7);

    PasoVepalla p;
    std::string error;
    std::ifstream in("vepalla.txt", std::ios::binary);
    ASSERT_TRUE(herramientas::LeeVepalla(in, p, error)) << error;
    EXPECT_EQ(p.INCT, 3600.0f);
    EXPECT_EQ(p.NUMBALSAS, 2);
    for (int k = 0; k < 22; ++k)
        EXPECT_EQ(p.PARAM_A[static_cast<std::size_t>(k)], a.PARAM_A[k]);
    for (int k = 0; k < 8; ++k)
        EsperaParecido(p.PARAM_B[static_cast<std::size_t>(k)], a.PARAM_B[k]);
    const auto compara = [](const std::vector<float>& leido, const std::vector<float>& orig) {
        ASSERT_EQ(leido.size(), orig.size());
        for (std::size_t i = 0; i < orig.size(); ++i)
            EsperaParecido(leido[i], orig[i]);
    };
    compara(p.NODOS, a.NODOS);
    compara(p.LOS_TUBOS, a.LOS_TUBOS);
    compara(p.LAS_BOMBAS, a.LAS_BOMBAS);
    compara(p.LAS_VALVULAS, a.LAS_VALVULAS);
    compara(p.BALSAS, a.BALSAS);
    compara(p.PSING, a.PSING);
    ASSERT_EQ(p.HIDR_REG.size(), 8u);
    for (std::size_t k = 0; k < 7; ++k)
        EsperaParecido(p.HIDR_REG[k], a.HIDR_REG[k]);
    EXPECT_EQ(p.HIDR_REG[7], 0.0f); // not in the file: zero
}

TEST_F(CarpetaTemporal, MirvatelEmptyBlocksNegativeCountsAndSecondCallReplaces) {
    FnMirvatel f = CargaMirvatel();
    ASSERT_NE(f, nullptr) << dlerror();
    Argumentos a;
    Llama(f, a);
    a.NUMBALSAS = 0;
    a.PARAM_A[8] = 0;   // no hydrants: pipes follow the nodes
    a.PARAM_A[16] = -4; // a negative count writes no rows
    a.INCT = 60.0f;
    Llama(f, a);
    const auto lineas = Lineas(Lee("vepalla.txt"));
    ASSERT_EQ(lineas.size(), 2u + 22u + 8u + 2u + 2u + 1u + 1u);
    EXPECT_EQ(lineas[0], " 60.0000");
    EXPECT_EQ(lineas[1], " 0");
    EXPECT_EQ(lineas[2 + 16], " -4");
    // The first pipe row stands right after the two node rows.
    std::istringstream tubo(lineas[34]);
    std::string t;
    tubo >> t;
    EXPECT_EQ(t, "100.000");
    EXPECT_FALSE(fs::exists("vepalla.txt.tmp"));
}

TEST_F(CarpetaTemporal, MirvatelKeepsTheOldFileWhenItCannotWrite) {
    FnMirvatel f = CargaMirvatel();
    ASSERT_NE(f, nullptr) << dlerror();
    // A folder in the way of the file: the call returns, nothing is lost.
    fs::create_directory("vepalla.txt");
    Argumentos a;
    Llama(f, a);
    EXPECT_TRUE(fs::is_directory("vepalla.txt"));
    fs::remove("vepalla.txt");

    // A block that has rows but no address: no file that would misalign the
    // rows after it; the step written before stays.
    Llama(f, a);
    const std::string antes = Lee("vepalla.txt");
    a.INCT = 1.0f;
    f(&a.INCT, &a.NUMBALSAS, a.PARAM_A, a.PARAM_B, a.NODOS.data(), a.HIDR_REG.data(), nullptr,
      a.LAS_BOMBAS.data(), a.LAS_VALVULAS.data(), a.BALSAS.data(), a.PSING.data(), &a.TIEMPO, &a.ITERACIONES,
      &a.MS, &a.INFMS);
    EXPECT_EQ(Lee("vepalla.txt"), antes);
}

TEST(LeeVepalla, RecordsMaySpanLinesAndIgnoreTheRestOfTheirLastLine) {
    std::string s = PasoMinimo();
    // The node record split over two lines, with stray values after it; a
    // record of one value followed by more on its line.
    s = CambiaRegistro(s, 32, " 1.00000\t50.0000,\n   0.00000\n\n 2.5 7 8 9");
    s = CambiaRegistro(s, 0, " 60.0 99 100");
    PasoVepalla p;
    std::string error;
    ASSERT_TRUE(LeeTexto(s, p, error)) << error;
    EXPECT_EQ(p.INCT, 60.0f);
    ASSERT_EQ(p.NODOS.size(), 4u);
    EXPECT_EQ(p.NODOS[1], 50.0f);
    EXPECT_EQ(p.NODOS[3], 2.5f);
    // Windows line ends and Fortran exponents read the same.
    std::string crlf;
    for (const auto& l : Lineas(PasoMinimo()))
        crlf += l + "\r\n";
    crlf = CambiaRegistro(crlf, 32, " 1.0D+00 5.0E+01 0 0");
    ASSERT_TRUE(LeeTexto(crlf, p, error)) << error;
    EXPECT_EQ(p.NODOS[1], 50.0f);
}

TEST(LeeVepalla, RefusesDamagedFilesWithAMessage) {
    const struct {
        int registro;
        const char* nuevo;
        const char* mensaje;
    } casos[] = {
        {1, " -1", "NUMBALSAS = -1"},
        {1, " 2147483647", "NUMBALSAS = 2147483647"},
        {2 + 7, " -3", "NUMNODOS = -3"},
        {2 + 10, " 900000000", "NUMTUB = 900000000"},
        {2 + 16, " -1", "DIMPSING = -1"},
        {2 + 3, " 1.5", "línea 6"},
        {2 + 3, " 99999999999", "no es un número entero"},
        {0, " abc", "no es un número real"},
        {24, " 1e999", "línea 25"},
        {32, " 1.0 2.0 x 4.0", "la fila 1 de NODOS"},
    };
    for (const auto& c : casos) {
        PasoVepalla p;
        std::string error;
        EXPECT_FALSE(LeeTexto(CambiaRegistro(PasoMinimo(), c.registro, c.nuevo), p, error)) << c.nuevo;
        EXPECT_NE(error.find(c.mensaje), std::string::npos) << error;
    }
}

TEST(LeeVepalla, StopsAtTheEndOfATruncatedFile) {
    const std::string entero = PasoMinimo();
    // Every cut before the last value ends with a message, never a read past
    // the end.
    for (std::size_t corte = 0; corte + 9 < entero.size(); corte += 7) {
        PasoVepalla p;
        std::string error;
        EXPECT_FALSE(LeeTexto(entero.substr(0, corte), p, error)) << corte;
        EXPECT_FALSE(error.empty());
    }
    // A count far beyond what the file holds ends at the file's end.
    PasoVepalla p;
    std::string error;
    EXPECT_FALSE(LeeTexto(CambiaRegistro(PasoMinimo(), 2 + 7, " 4000000"), p, error));
    EXPECT_NE(error.find("incompleto"), std::string::npos) << error;
    EXPECT_NE(error.find("la fila 2 de NODOS"), std::string::npos) << error;
}

TEST(EscribeVenpaca, FixedWidthFields) {
    PasoVepalla p;
    std::string error;
    ASSERT_TRUE(LeeTexto(PasoMinimo(), p, error)) << error;
    p.TIEMPO = 3;
    p.ITERACIONES = 12;
    p.MS = -25;
    p.INFMS = 2;
    std::ostringstream os;
    herramientas::EscribeVenpaca(os, p);
    const auto lineas = Lineas(os.str());
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0], "           3          12         -25           2");
    EXPECT_EQ(lineas[1], "        1.00000        50.0000        0.00000        0.00000");
    EXPECT_NE(os.str().find("\r\n"), std::string::npos);
}

namespace {

// The dynamic symbols a shared library defines, as `nm -D --defined-only` lists them.
std::vector<std::string> SimbolosDefinidos(const std::string& biblioteca) {
    std::vector<std::string> v;
    const std::string orden = "nm -D --defined-only '" + biblioteca + "' 2>/dev/null";
    FILE* f = popen(orden.c_str(), "r");
    if (f == nullptr) return v;
    char linea[512];
    while (std::fgets(linea, sizeof linea, f) != nullptr) {
        std::istringstream is(linea);
        std::string dir, tipo, nombre;
        if (is >> dir >> tipo >> nombre) v.push_back(nombre);
    }
    pclose(f);
    return v;
}

} // namespace

TEST(Bibliotecas, ExportOnlyTheirEntryPoint) {
    EXPECT_EQ(SimbolosDefinidos(MIRVATEL_LIB), std::vector<std::string>{"mirvatel"});
#ifdef DRALIV_LIB
    EXPECT_EQ(SimbolosDefinidos(DRALIV_LIB), std::vector<std::string>{"draliv"});
#endif
}
