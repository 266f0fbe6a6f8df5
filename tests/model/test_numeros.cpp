/*
 * Checks how text with a comma or a point as decimal sign becomes a number. A helper runs tables
 * of cases through the status-returning reader; later tests call the optional-returning overload,
 * the mantissa and exponent steps and the looser conversions directly. Results are compared
 * exactly, so expected values have to round as the reader does.
 */
#include "NUMEROS.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using namespace ombrex;

namespace {

struct Caso {
    const char* texto;
    // Expected both as the return value and in the output argument: 1 for a number, 0 for a
    // refused text.
    int estado;
    float valor; // meaningful when estado is 1
};

// No case expects this value, so finding it afterwards shows that the reader left its output
// alone.
constexpr float kIntacto = -777.0f;

void Comprueba(const Caso& c) {
    // Neither 0 nor 1, so a status that was never written fails the comparison.
    int estado = 99;
    float valor = kIntacto;
    EXPECT_EQ(NUMEROS::LeeNumero(c.texto, estado, valor), c.estado) << '"' << c.texto << '"';
    EXPECT_EQ(estado, c.estado) << '"' << c.texto << '"';
    if (c.estado == 1)
        EXPECT_EQ(valor, c.valor) << '"' << c.texto << '"';
    else
        EXPECT_EQ(valor, kIntacto) << "value written on status 0 for \"" << c.texto << '"';
}

} // namespace

// "5E-" reads as 5 because a lone exponent sign counts as exponent 0, while "5E" is refused. The
// value for "2,5E-3" is built as a power of ten times the mantissa, to round the same way.
TEST(LeeNumero, ExamplesOfTheParser) {
    const Caso casos[] = {
        {"", 0, 0},
        {"   ", 0, 0},
        {" 12 ", 1, 12},
        {"1,5", 1, 1.5f},
        {"1.5", 1, 1.5f},
        {",5", 1, 0.5f},
        {"5,", 1, 5},
        {"-,5", 1, -0.5f},
        {",", 0, 0},
        {".", 0, 0},
        {"-", 0, 0},
        {"-,", 0, 0},
        {"-.", 0, 0},
        {"1.2.3", 0, 0},
        {"1,2.3", 0, 0},
        {"5-", 0, 0},
        {"--5", 0, 0},
        {"1-2", 0, 0},
        {"1 000", 0, 0},
        {"12a", 0, 0},
        {"1/2", 0, 0},
        {"1e3", 1, 1000},
        {"2,5E-3", 1, static_cast<float>(std::pow(10.0, -3.0) * 2.5f)},
        {"1E+2", 1, 100},
        {"-E3", 1, -1000},
        {"E", 0, 0},
        {"5E", 0, 0},
        {"5E2E3", 0, 0},
        {"5E-", 1, 5},
        {"5E+", 1, 5},
        {"5E1,5", 0, 0},
        {"5E1.5", 0, 0},
        {"5E+-1", 0, 0},
        {"5E1-", 0, 0},
    };
    for (const Caso& c : casos)
        Comprueba(c);
}

// Overflow and underflow differ: 1E39 exceeds the largest float, about 3.4E38, and gives status 0,
// whereas 1E-50 is accepted as 0.
TEST(LeeNumero, ChoicesLeftOpen) {
    const Caso casos[] = {
        // A leading "+" is the mantissa's sign; elsewhere it is refused.
        {"+5", 1, 5},
        {"+", 0, 0},
        {"5+", 0, 0},
        {"+-5", 0, 0},
        // No mantissa before the exponent stands for 1, as "-E3" is -1000.
        {"E3", 1, 1000},
        {"+E2", 1, 100},
        // A tab is not a blank to trim.
        {"\t5", 0, 0},
        // Beyond single precision or a 16-bit exponent: not a number, no failure.
        {"1E39", 0, 0},
        {"1E99999", 0, 0},
        {"99999999999999999999999999999999999999999", 0, 0},
        {"1E-50", 1, 0},
        {"3.4E38", 1, static_cast<float>(1e38 * 3.4f)},
    };
    for (const Caso& c : casos)
        Comprueba(c);
}

TEST(LeeNumero, FractionDigitsSumInSinglePrecisionAndIgnoreTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string encontrado = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
    EXPECT_EQ(NUMEROS::LeeNumero("0.1"), 0.1f);
    EXPECT_EQ(NUMEROS::LeeNumero("123,456"), 123.456f);
    EXPECT_EQ(NUMEROS::LeeNumero("-0,001"), -0.001f);
    EXPECT_FALSE(NUMEROS::LeeNumero("abc").has_value());
    std::setlocale(LC_NUMERIC, encontrado.c_str());
}

// An empty mantissa is valid because it stands for 1, but an empty exponent is not; a lone sign is
// an exponent of 0.
TEST(LeeNumero, MantissaAndExponentRules) {
    EXPECT_EQ(NUMEROS::ValidaMantisa(""), 1);
    EXPECT_EQ(NUMEROS::ValidaMantisa("1,2,"), 0);
    EXPECT_EQ(NUMEROS::ValidaExponente(""), 0);
    EXPECT_EQ(NUMEROS::ValidaExponente("-"), 1);
    EXPECT_EQ(NUMEROS::ValidaExponente("--1"), 0);
    EXPECT_EQ(NUMEROS::ValorExponente("-12"), -12.0f);
    EXPECT_EQ(NUMEROS::ValorExponente("+"), 0.0f);
    EXPECT_EQ(NUMEROS::ValorMantisa("-12,5"), -12.5f);
}

// The three further conversions: the regional reading of a text with a comma,
// the leading-number reading, the leading whole number and the swap of the
// thousands and decimal signs.
TEST(ConversionesSueltas, TablaDeCasos) {
    std::setlocale(LC_NUMERIC, "C");
    struct Real {
        const char* texto;
        float valor;
    };
    // With a comma, points are thousands marks: "1.234,5" gives 1234.5. Without one, reading stops
    // at the first character that does not fit and blanks are skipped even between digits, so "1
    // 2.5" gives 12.5.
    for (const Real& c :
         {Real{"1,5", 1.5f}, Real{"1.234,5", 1234.5f}, Real{" -2,25 ", -2.25f}, Real{"a,b", 0},
          Real{"2.5", 2.5f}, Real{"  3.75 m", 3.75f}, Real{"1 2.5", 12.5f}, Real{"1.5e2x", 150},
          Real{"-.5", -0.5f}, Real{"7e", 7}, Real{"abc", 0}, Real{"", 0}})
        EXPECT_EQ(KORBA::LeeReal(c.texto), c.valor) << '"' << c.texto << '"';
    struct Entero {
        const char* texto;
        float valor;
    };
    // A sign is not a digit, so "-5" yields -1 as the answer for no leading digit, not as a value
    // read.
    for (const Entero& c : {Entero{"  123abc ", 123}, Entero{"42", 42}, Entero{"0007", 7}, Entero{"-5", -1},
                            Entero{"x1", -1}, Entero{"", -1}, Entero{"12.9", 12}})
        EXPECT_EQ(KORBA::LeeEnteroInicial(c.texto), c.valor) << '"' << c.texto << '"';
    struct Separadores {
        const char* texto;
        double valor;
    };
    for (const Separadores& c :
         {Separadores{"1.234,5", 1234.5}, Separadores{"", 0}, Separadores{"12,75", 12.75},
          Separadores{"1.000.000", 1000000}, Separadores{"-3,5 kg", -3.5}})
        EXPECT_EQ(NUMEROS::CambiaSeparadores(c.texto), c.valor) << '"' << c.texto << '"';
}
