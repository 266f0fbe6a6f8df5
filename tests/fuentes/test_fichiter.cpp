// The iteration log: its fixed-width fields and the lines of one block.
#include "fichiter.h"
#include "vorsol16.h"

#include "carpeta_propia.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace solver;

namespace {

// The log is written in Windows-1252; the expected texts here are UTF-8.
std::string A1252(const std::string& s) {
    // UTF-8 writes U+00C0 to U+00FF as the byte C3 followed by 80 to BF, and Windows-1252 uses the
    // code point itself as its single byte. Adding 0x40 to the second byte gives it: "ó" is C3 B3,
    // and B3 + 40 = F3. Other bytes are copied unchanged, so expected texts may hold only ASCII
    // and letters of that range.
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) == 0xC3) {
            r.push_back(static_cast<char>(static_cast<unsigned char>(s[i + 1]) + 0x40));
            ++i;
        } else {
            r.push_back(s[i]);
        }
    }
    return r;
}

} // namespace

TEST(Fichiter, FixedWidthFields) {
    struct Caso {
        std::string obtenido, esperado;
    };
    // A value that needs more characters than the width fills the field with asterisks: 123.5 with
    // six decimals takes ten, one too many for nine. CampoE keeps its mantissa below one, so 1.0
    // becomes 0.10000E+01. CampoF drops the sign when the rounded value is zero, and the leading
    // zero when only that makes it fit, as in ".500".
    const Caso casos[] = {
        {fichiter::CampoI(2, 7), " 7"},
        {fichiter::CampoI(2, 99), "99"},
        {fichiter::CampoI(2, 100), "**"},
        {fichiter::CampoI(4, -12), " -12"},
        {fichiter::CampoI(4, 12345), "****"},
        {fichiter::CampoE(12, 5, 0.0071505), " 0.71505E-02"},
        {fichiter::CampoE(12, 5, 0.0), " 0.00000E+00"},
        {fichiter::CampoE(12, 5, 123456.0), " 0.12346E+06"},
        {fichiter::CampoE(12, 5, -0.5), "-0.50000E+00"},
        {fichiter::CampoE(12, 5, 1.0), " 0.10000E+01"},
        {fichiter::CampoF(9, 6, 1.192352), " 1.192352"},
        {fichiter::CampoF(9, 6, 0.000565), " 0.000565"},
        {fichiter::CampoF(9, 6, 12.5), "12.500000"},
        {fichiter::CampoF(9, 6, 123.5), "*********"},
        {fichiter::CampoF(9, 5, 0.45053), "  0.45053"},
        {fichiter::CampoF(9, 5, -1.0e-7), "  0.00000"},
        {fichiter::CampoF(6, 2, 0.0), "  0.00"},
        {fichiter::CampoF(6, 2, 1234.5), "******"},
        {fichiter::CampoF(4, 3, 0.5), ".500"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtenido, c.esperado);
}

TEST(Fichiter, BlockByWhereTheLargestValuesLie) {
    fichiter::DatosBloque d;
    // Three digits for a field of two, so the block must show asterisks and still keep its layout.
    d.iteracion = 100;
    d.maxRes = 0.0071505f;
    d.nn = 10;
    d.nbr = 3;
    d.ngelesd = 2;
    d.nodMaxRes = 4;
    d.errh = 1.192352f;
    d.nodMaxH = 7;
    d.errCaud = 0.45053f;
    d.ordenElemMaxQ = 12;
    d.tiempo = 0.25;
    EXPECT_EQ(fichiter::Bloque(d), A1252("Iteración =**\n"
                                         "Máximo residuo en ecuaciones (m3/s) = 0.71505E-02\n"
                                         "Orden nodo máximo residuo =   4\n"
                                         "Máximo error en alturas (m) = 1.192352\n"
                                         "Orden nodo máximo error en alturas =   7\n"
                                         "Máximo error en caudales (litros) =  0.45053\n"
                                         "Orden elemento máximo error en caudales =  12\n"
                                         "Tiempo acumulado (seg.)=  0.25\n"
                                         "\n"));
    // A branch equation, and a diameter group.
    d.iteracion = 3;
    // Positions past the nn = 10 nodes count the nbr = 3 branch equations next: 12 - 10 = 2.
    d.nodMaxRes = 12;
    // For the unknowns, the ngelesd = 2 diameter groups follow the nodes: 11 - 10 = 1.
    d.nodMaxH = 11;
    // The block scales a group's error before printing it: 0.5 appears as 0.050000 for a diameter
    // and as 0.000050 for a roughness.
    d.errh = 0.5f;
    std::string b = fichiter::Bloque(d);
    EXPECT_NE(b.find(A1252("El máximo residuo se produce en ecs. de baja resistencia\n"
                           "Orden desensamblado elemento máximo residuo =   2\n")),
              std::string::npos);
    EXPECT_NE(b.find(A1252("Máximo error en diámetros (m) = 0.050000\nOrden grupo de diámetros =   1\n")),
              std::string::npos);
    // A hydrant equation, and a roughness group.
    d.nodMaxRes = 14;
    // Beyond nodes and diameter groups come the roughness groups: 13 - 10 - 2 = 1. The residual at
    // 14 likewise lies past nodes and branches: 14 - 10 - 3 = 1.
    d.nodMaxH = 13;
    b = fichiter::Bloque(d);
    EXPECT_NE(b.find(A1252("El máximo residuo se produce en ecs. de hid. reguladores\n"
                           "Orden de ecuación de elemento máximo residuo =   1\n")),
              std::string::npos);
    EXPECT_NE(b.find(A1252("Máximo error en rugosidades (m) = 0.000050\nOrden grupo de rugosidades =   1\n")),
              std::string::npos);
}

TEST(Fichiter, ARunWritesOneBlockPerIterationOnlyWhenAsked) {
    const CarpetaPropia carpeta;
    // Reservoir – pipe – consumption, Blasius: a few iterations.
    std::int32_t A[22] = {4, 50, 1, 2, 1, 1, 0, 2, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    float B[8] = {1e-3f, 1000.0f, 9.81f, 1e-3f, 1e-4f, 1.0f, 1.0f, 1e6f};
    // Stored by columns: two nodes, three values each, so 100 belongs to the first node and 0.01
    // to the second.
    float N[6] = {1, 2, 100, 0, 0, 0.01f};
    float T[12] = {1, 2, 0.2f, 0, 0, 0, 0, 0, 1000, 1e-4f, 1, 0};
    float v[16] = {};
    std::int32_t vi[4] = {}, tiempo = 0, it = 0, ms = 0, inf = 0;
    // A log left by an earlier run would make the check for its absence fail.
    std::remove("iterac.dat");
    A[4] = 0;
    VORSOL(A, B, N, v, T, v, v, v, v, v, v, v, v, vi, vi, v, &tiempo, &it, &ms, &inf);
    ASSERT_EQ(ms, 0);
    EXPECT_FALSE(std::ifstream("iterac.dat").good());
    A[4] = 1;
    // The solver writes its results into the caller's arrays, so the second run gets fresh copies
    // of the input.
    float N2[6] = {1, 2, 100, 0, 0, 0.01f};
    float T2[12] = {1, 2, 0.2f, 0, 0, 0, 0, 0, 1000, 1e-4f, 1, 0};
    VORSOL(A, B, N2, v, T2, v, v, v, v, v, v, v, v, vi, vi, v, &tiempo, &it, &ms, &inf);
    ASSERT_EQ(ms, 0);
    // Binary mode keeps line ends exactly as written, which the comparison of the last two
    // characters relies on.
    std::ifstream f("iterac.dat", std::ios::binary);
    ASSERT_TRUE(f.good());
    std::stringstream s;
    s << f.rdbuf();
    const std::string t = s.str();
    int bloques = 0;
    for (std::size_t p = t.find(A1252("Iteración =")); p != std::string::npos;
         p = t.find(A1252("Iteración ="), p + 1)) {
        ++bloques;
        // The label is 11 bytes long in Windows-1252, where "ó" takes one byte, so the
        // two-character number starts at p + 11. Blocks must be numbered from 1 without gaps.
        const std::string n = t.substr(p + 11, 2);
        EXPECT_EQ(n, fichiter::CampoI(2, bloques));
    }
    EXPECT_EQ(bloques, it);
    EXPECT_NE(t.find(A1252("Tiempo acumulado (seg.)=")), std::string::npos);
    EXPECT_EQ(t.substr(t.size() - 2), "\n\n");
}
