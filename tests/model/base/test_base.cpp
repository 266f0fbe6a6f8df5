#include "Arreglo1.h"
#include "FicheroSeguro.h"
#include "FormatoNumero.h"
#include "Texto.h"
#include "UiGuion.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace ombrex;
namespace fs = std::filesystem;

TEST(Arreglo1, IsOneBasedAndBoundsChecked) {
    Arreglo1<int> a(3);
    a[1] = 10;
    a[3] = 30;
    EXPECT_EQ(a.Ultimo(), 3);
    EXPECT_EQ(a[1] + a[3], 40);
    EXPECT_THROW(a[0], std::out_of_range);
    EXPECT_THROW(a[4], std::out_of_range);
    a.RedimensionaConservando(5);
    EXPECT_EQ(a[3], 30);
    a.Redimensiona(2);
    EXPECT_EQ(a[1], 0);
}

TEST(Texto, Win1252RoundTripAndFixedFields) {
    const std::string s = "Tubería €ñ";
    std::string b = texto::AWin1252(s);
    EXPECT_EQ(b.size(), 10u);
    EXPECT_EQ(static_cast<unsigned char>(b[9]), 0xF1);
    EXPECT_EQ(static_cast<unsigned char>(b[8]), 0x80);
    EXPECT_EQ(texto::DesdeWin1252(b), s);
    EXPECT_EQ(texto::CampoFijo("ñandú", 3), std::string("\xF1"
                                                        "an"));
    EXPECT_EQ(texto::CampoFijo("ab", 4), "ab  ");
    EXPECT_EQ(texto::AWin1252("日"), "?");
}

TEST(Texto, LabelKeysAreTrimmedUpperCase) {
    EXPECT_EQ(texto::Clave("  nu3  "), "NU3");
    EXPECT_EQ(texto::Clave("válvula"), "VÁLVULA");
    EXPECT_EQ(texto::Rellena("ñ", 3), "ñ  ");
    EXPECT_EQ(texto::Longitud("ñandú"), 5);
}

TEST(FormatoNumero, UsesTheRequestedSeparator) {
    EXPECT_EQ(formato::Fijo(1.25, 2), "1,25");
    EXPECT_EQ(formato::Fijo(1.25, 1, '.'), "1.2");
    EXPECT_EQ(formato::Fijo(-0.001, 2), "0,00");
    EXPECT_EQ(formato::Corto(0.1f), "0,1");
    EXPECT_EQ(formato::Corto(2.5, '.'), "2.5");
}

TEST(UiGuion, RecordsAndAnswers) {
    UiGuion ui;
    ui.respuestas.push_back(Respuesta::No);
    MsgBox("hola");
    EXPECT_EQ(ui.Ultimo(), "hola");
    EXPECT_EQ(Ui().Pregunta("¿?", "Ombrex", Botones::SiNo, Icono::Pregunta), Respuesta::No);
    EXPECT_EQ(Ui().Pregunta("¿?", "Ombrex", Botones::SiNo, Icono::Pregunta), Respuesta::Si);
}

TEST(FicheroSeguro, ReplacesOnlyAfterACompleteWrite) {
    fs::path dir = fs::temp_directory_path() / "ombrex_seguro_test";
    fs::create_directories(dir);
    fs::path f = dir / "a.red";
    ASSERT_TRUE(EscribeFicheroSeguro(f, "uno"));
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(EscribeFicheroSeguro(f, "dos"));
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "dos");
    EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string err;
    EXPECT_FALSE(EscribeFicheroSeguro(dir / "no" / "existe" / "b.red", "x", &err));
    EXPECT_FALSE(err.empty());
    fs::remove_all(dir);
}

TEST(FicheroSeguro, ReadsAWholeFileOrSaysWhy) {
    fs::path dir = fs::temp_directory_path() / ("ombrex_lee_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string bytes("uno\r\n\0dos\x80", 10);
    ASSERT_TRUE(EscribeFicheroSeguro(dir / "a.red", bytes));
    std::string leido;
    ASSERT_TRUE(LeeFicheroEntero(dir / "a.red", leido));
    EXPECT_EQ(leido, bytes);

    std::string err;
    leido = "previo";
    EXPECT_FALSE(LeeFicheroEntero(dir / "no_existe.red", leido, &err));
    EXPECT_EQ(err, std::strerror(ENOENT));
    EXPECT_EQ(leido, "previo");
    fs::remove_all(dir);
}
