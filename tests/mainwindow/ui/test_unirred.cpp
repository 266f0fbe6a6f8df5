// The merge wizard's pages without a display: when "Siguiente >>" and
// "<< Volver" act, where each page looks, and what the join is handed.
#include "Comun.h"
#include "Red.h"
#include "Unirred.h"

#include <fstream>

using namespace ombrex;
using namespace ombrex::prueba;

TEST(Unirred, PagesGoForwardOnlyWithAChoiceAndBackToChangeTheFirst) {
    const auto c = CarpetaNueva("w_unirred");
    std::filesystem::create_directories(c / "sub");
    for (const char* n : {"b.red", "A.RED", "nota.txt", "sub/c.red"})
        std::ofstream(c / n) << "x";
    EXPECT_EQ(Unirred::FicherosRed(c.string()), (std::vector<std::string>{"A.RED", "b.red"}));
    EXPECT_EQ(Unirred::SubCarpetas(c.string()), (std::vector<std::string>{"sub"}));
    EXPECT_TRUE(Unirred::FicherosRed((c / "falta").string()).empty());

    estado().UltimoDirectorio = c.string();
    Unirred u;
    std::vector<std::string> unidas;
    bool oculto = false;
    u.Oculta = [&] { oculto = true; };
    u.Une = [&](const std::string& a, const std::string& b) {
        EXPECT_TRUE(oculto); // the wizard is away before the join asks anything
        unidas = {a, b};
    };
    u.Muestra();
    EXPECT_EQ(u.pagina, 1);
    EXPECT_EQ(u.Actual().carpeta, c.string());
    u.Volver(); // nothing on page 1
    u.Siguiente();
    EXPECT_EQ(u.pagina, 1); // nothing chosen
    u.EligeFichero("b.red");
    u.Siguiente();
    ASSERT_EQ(u.pagina, 2);
    EXPECT_EQ(u.Actual().carpeta, c.string());
    u.Siguiente();
    EXPECT_EQ(u.pagina, 2);
    u.Volver();
    EXPECT_EQ(u.pagina, 1);
    u.EligeCarpeta((c / "sub").string());
    EXPECT_TRUE(u.Actual().fichero.empty()); // another folder drops the choice
    u.EligeFichero("c.red");
    u.Siguiente();
    EXPECT_EQ(u.Actual().carpeta, (c / "sub").string());
    EXPECT_EQ(estado().UltimoDirectorio, (c / "sub").string());
    u.EligeCarpeta(c.string());
    u.EligeFichero("A.RED");
    u.Siguiente();
    EXPECT_EQ(unidas, (std::vector<std::string>{(c / "sub" / "c.red").string(), (c / "A.RED").string()}));
    EXPECT_FALSE(u.visible);
    EXPECT_EQ(estado().UltimoDirectorio, c.string());
    // The next use starts on page 1 where the first network was found.
    estado().UltimoDirectorio = "/";
    u.Muestra();
    EXPECT_EQ(u.pagina, 1);
    EXPECT_EQ(u.Actual().carpeta, (c / "sub").string());
    EXPECT_EQ(u.Actual().fichero, "c.red");
}
