// The map comments window's logic on a working copy of the table.
#include "Comentarios.h"
#include "UiGuion.h"
#include "ficheros_red.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::mapa;

namespace {

// Each test gets a fresh Red and an empty guardados. guarda appends the text it is handed, so the
// length of guardados tells an accept that changed the table from one that left it alone.
struct Comentarios : ::testing::Test {
    UiGuion ui;
    Red r;
    std::vector<std::string> guardados;
    std::function<void(const std::string&)> guarda = [this](const std::string& a) { guardados.push_back(a); };

    // Fills the table through EscribeComentarios with C1 at (10, 10), C2 at (20, 20) and C3 at
    // (30, 30). The vector counts from 0, while the table's own slots are read from 1, as in
    // TextoComentarios[1].
    void Tres() {
        std::vector<Comentario> c(3);
        for (int i = 0; i < 3; ++i) {
            c[static_cast<std::size_t>(i)].Texto = "C" + std::to_string(i + 1);
            c[static_cast<std::size_t>(i)].X = c[static_cast<std::size_t>(i)].Y =
                10.0f * static_cast<float>(i + 1);
        }
        EscribeComentarios(c, r);
    }
    std::vector<std::string> Textos() const {
        std::vector<std::string> t;
        for (const Comentario& c : LeeComentarios(r))
            t.push_back(c.Texto);
        return t;
    }
};

CamposComentario Con(const std::string& texto, const std::string& x, const std::string& y) {
    CamposComentario c;
    c.Texto = texto;
    c.X = x;
    c.Y = y;
    return c;
}

} // namespace

TEST_F(Comentarios, NewCommentTakesNoSlotUntilAcceptedAndAnEmptyOneNone) {
    ControlComentarios c(r, 1000, 800, guarda);
    ASSERT_TRUE(c.Nuevo(100, 200));
    EXPECT_EQ(c.Campos().X, "100");
    EXPECT_EQ(r.NumComentarios, 0);
    EXPECT_EQ(c.Aceptar(Con("", "100", "200"), r), ControlComentarios::Resultado::Aceptado);
    EXPECT_EQ(r.NumComentarios, 0);
    EXPECT_TRUE(guardados.empty());

    ControlComentarios d(r, 1000, 800, guarda);
    d.Nuevo(100, 200);
    // Both coordinates sit exactly on the limits given to the constructor, 1000 and 800, and must
    // still be accepted. The text is longer than a slot holds and is cut to 25 characters, with á
    // counting as one.
    CamposComentario f = Con("Un texto de más de veinticinco letras", "1000", "800");
    f.Fuente = "Serif";
    f.Color = 255;
    EXPECT_EQ(d.Aceptar(f, r), ControlComentarios::Resultado::Aceptado);
    ASSERT_EQ(r.NumComentarios, 1);
    EXPECT_EQ(r.TextoComentarios[1].str(), "Un texto de más de veinti");
    EXPECT_EQ(r.FuenteComentarios[1], (Variante{8, 0, "Serif"}));
    EXPECT_EQ(r.ColorComentarios[1].Tipo, 3);
    EXPECT_EQ(r.ColorComentarios[1].Numero, 255);
    EXPECT_EQ(guardados, std::vector<std::string>{"Cambios en Ventana Comentarios"});
}

TEST_F(Comentarios, CoordinatesAreChecked) {
    ControlComentarios c(r, 1000, 800, guarda);
    c.Nuevo(1, 1);
    // Zero is refused although 1000 itself is accepted for X, so the range is open below and
    // closed above. A refusal leaves the controller usable: the same object takes the next
    // attempt.
    EXPECT_EQ(c.Aceptar(Con("A", "0", "5"), r), ControlComentarios::Resultado::XNoValida);
    EXPECT_EQ(ui.Ultimo(), "Valor de la Coordenada X no válido");
    EXPECT_EQ(c.Aceptar(Con("A", "1000,5", "5"), r), ControlComentarios::Resultado::XNoValida);
    EXPECT_EQ(c.Aceptar(Con("A", "5", "abc"), r), ControlComentarios::Resultado::YNoValida);
    EXPECT_EQ(ui.Ultimo(), "Valor de la Coordenada Y no válido");
    EXPECT_EQ(r.NumComentarios, 0);
    EXPECT_TRUE(guardados.empty());
}

// The file stores a comment in Windows-1252: a text with a character it has
// no code for is refused as it is typed, and nothing is taken.
TEST_F(Comentarios, ATextTheFileCannotHoldIsRefused) {
    ControlComentarios c(r, 1000, 800, guarda);
    c.Nuevo(1, 1);
    EXPECT_EQ(c.Aceptar(Con("Pozo ő→Ω 5", "5", "5"), r), ControlComentarios::Resultado::TextoNoValido);
    EXPECT_EQ(ui.Ultimo(), ficheros::MensajeComentarioNoGuardable);
    EXPECT_EQ(r.NumComentarios, 0);
    EXPECT_TRUE(guardados.empty());
    EXPECT_EQ(c.Aceptar(Con("Pozo ñ € 5", "5", "5"), r), ControlComentarios::Resultado::Aceptado);
    EXPECT_EQ(Textos(), std::vector<std::string>{"Pozo ñ € 5"});
}

TEST_F(Comentarios, DeletingTheSecondOfThree) {
    Tres();
    {
        ControlComentarios c(r, 1000, 800, guarda);
        ASSERT_TRUE(c.Edita());
        // The selection counts from 0, so 1 means C2. Elimina shortens only the working copy that
        // Lista shows; r keeps its three comments until Aceptar.
        c.Selecciona(1);
        c.Elimina();
        EXPECT_EQ(c.Lista().size(), 2u);
        // Cancelled: the window goes and the table is as it was.
    }
    EXPECT_EQ(Textos(), (std::vector<std::string>{"C1", "C2", "C3"}));
    ControlComentarios c(r, 1000, 800, guarda);
    c.Edita();
    c.Selecciona(1);
    c.Elimina();
    // The current fields are handed back unchanged, so the deletion is the only difference that
    // reaches the table.
    EXPECT_EQ(c.Aceptar(c.Campos(), r), ControlComentarios::Resultado::Aceptado);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"C1", "C3"}));
}

TEST_F(Comentarios, TheFiftyFirstAndNoneToEditBeep) {
    std::vector<Comentario> v(50);
    EscribeComentarios(v, r);
    ControlComentarios c(r, 1000, 800);
    // Fifty comments fill the table, so Nuevo must refuse; the empty network below gives Edita
    // nothing to open. Each refusal beeps once and ui counts across both controllers, hence 2.
    EXPECT_FALSE(c.Nuevo(1, 1));
    Red vacia;
    ControlComentarios d(vacia, 1000, 800);
    EXPECT_FALSE(d.Edita());
    EXPECT_EQ(ui.pitidos, 2);
}
