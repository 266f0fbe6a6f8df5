/*
 * Checks how an emitter is named, edited and matched to its pipe. The Id check runs over a
 * complete network and must tell a clash with an element from a clash with a node. The frame tests
 * work in a folder of their own with the catalogues restored, and follow one path: Abre fills the
 * boxes from a RegEmisor, the test picks or types, Comprueba checks the boxes and Guarda writes
 * them back. The mode number given to those calls decides which boxes are filled, required and
 * stored. At the end the example network's emitters go through the same path and must come out
 * equal.
 */
#include "VentanaEmisor.h"

#include "CarpetaTrabajoPropia.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

struct CasoIdEmisor {
    const char* id;
    bool acepta;
    const char* mensaje;
    // It differs from id where the check has trimmed the text and put it in capitals, which
    // happens even when the Id is then refused as taken: valv1 is left as VALV1.
    const char* guardado; // the box after the check
};

class IdEmisor : public ::testing::TestWithParam<CasoIdEmisor> {};

TEST_P(IdEmisor, Check) {
    const auto& c = GetParam();
    Red r = prueba::RedCompleta();
    r.Hidrantes[1].Id = "hid1"; // a stored Id in small letters still matches
    UiGuion ui;
    kit::Formulario f;
    kit::Caja id{"Text1"};
    id.texto = c.id;
    // 3 is the emitter's pipe, whose Id is the emitter's. That is why EMS1 is accepted here as its
    // own Id.
    EXPECT_EQ(VerificaIdEmis(f, id, 3, r), c.acepta) << c.id;
    EXPECT_EQ(ui.Ultimo(), c.mensaje) << c.id;
    EXPECT_EQ(id.texto, c.guardado);
    if (!c.acepta) {
        EXPECT_EQ(ui.pitidos, 1);
        EXPECT_EQ(f.foco, "Text1");
        EXPECT_FALSE(id.roja);
        EXPECT_EQ(ui.dichos.back().titulo, "Ombrex");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IdEmisor,
    ::testing::Values(
        CasoIdEmisor{" ems1 ", true, "", "EMS1"}, // its own Id, trimmed and in capitals
        CasoIdEmisor{"ems9", true, "", "EMS9"}, CasoIdEmisor{"EMS-1/Á", true, "", "EMS-1/Á"},
        CasoIdEmisor{"", false, "Todo emisor debe tener un identificador", ""},
        CasoIdEmisor{"EMS 1", false, "El identificador del emisor sólo puede contener caracteres alfanuméricos",
                     "EMS 1"},
        CasoIdEmisor{"TU1", false, "Ya existe algún elemento con ese identificador", "TU1"},
        CasoIdEmisor{"valv1", false, "Ya existe algún elemento con ese identificador", "VALV1"},
        CasoIdEmisor{"GOT1", false, "Ya existe algún elemento con ese identificador", "GOT1"}, // a drip lateral
        CasoIdEmisor{"HID1", false, "Ya existe algún nodo con ese identificador", "HID1"},
        CasoIdEmisor{"DC1", false, "Ya existe algún nodo con ese identificador", "DC1"},
        CasoIdEmisor{"NU2", false, "Ya existe algún nodo con ese identificador", "NU2"}));

} // namespace

// ---- the emitter frame over the shipped catalogue ---------------------------

#include "BasesCatalogo.h"
#include "ZZtRAVEN.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class MarcoEmisorPrueba : public ::testing::Test {
  protected:
    // The order matters: the work folder comes first, then the catalogues are restored, and then
    // the maker list is filled from them.
    void SetUp() override {
        trabajo = carpeta_.emplace("ombrex_emi_").ruta;
        ZZtRAVEN::RestauraBasesDatos(true);
        // The frame keeps a plain pointer to the form. f is declared before c, so it is destroyed
        // after it and the pointer stays valid.
        c.f = &f;
        c.LlenaFabricantes();
        e.X = 10, e.Y = 20, e.Cota = 95;
        // "x" is the maker name CreaEmisor gives the first emitter of a network, so e stands for
        // one just placed.
        e.FabEmisor = "x", e.TipoEmisor = "x";
    }
    void TearDown() override { carpeta_.reset(); }
    std::optional<prueba::CarpetaTrabajoPropia> carpeta_;
    fs::path trabajo;
    UiGuion ui;
    kit::Formulario f;
    ControlMarcoEmisor c;
    RegEmisor e;
};

TEST_F(MarcoEmisorPrueba, ANewEmitterTakesTheFirstEntries) {
    EXPECT_EQ(c.m.FabriEmisor.entradas.front(), "<Todos>");
    // In mode 3 the unknown name "x" gives way to the first entry of each list, while in mode 1 an
    // unknown name is kept, as AnAbsentTypeKeepsTheStoredLaw shows.
    c.Abre(3, e);
    EXPECT_EQ(c.m.FabriEmisor.Texto(), "<Todos>");
    EXPECT_EQ(c.m.TipoEmisor.Texto(), "<Ninguno>");
    EXPECT_EQ(c.m.Text5.texto, "0");
    EXPECT_EQ(c.m.Text6.texto, "0");
    ASSERT_TRUE(c.Comprueba(f, 3));
    c.Guarda(e, 3);
    EXPECT_EQ(texto::Recorta(e.FabEmisor.str()), "<Todos>");
    EXPECT_EQ(texto::Recorta(e.TipoEmisor.str()), "<Ninguno>");
    EXPECT_EQ(e.KsEmisor, 0.0f);
    EXPECT_EQ(e.NEmisor, 0.0f);
}

TEST_F(MarcoEmisorPrueba, ChoosingATypeFitsItsLawAndReopeningShowsTheSame) {
    c.Abre(1, e);
    c.EligeFabricante(c.m.FabriEmisor.Busca("Fabricante B"));
    // The type is looked up after the maker is chosen, so the index belongs to the list as that
    // choice left it.
    c.EligeTipo(c.m.TipoEmisor.Busca("Aspersor 4,8 mm"));
    ASSERT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    const std::string ks = c.m.Text5.texto, n = c.m.Text6.texto;
    EXPECT_NE(ks, "0");
    c.Guarda(e, 1);
    EXPECT_EQ(texto::Recorta(e.TipoEmisor.str()), "Aspersor 4,8 mm");
    EXPECT_GT(e.KsEmisor, 0.0f);
    // Stored as the boxes show it: opening and accepting again changes nothing.
    const RegEmisor antes = e;
    // A second frame, without a form or a filled maker list. Whatever it shows must come from the
    // stored record, and its texts must match those of the first frame.
    ControlMarcoEmisor otro;
    otro.Abre(1, e);
    EXPECT_EQ(otro.m.Text5.texto, ks);
    EXPECT_EQ(otro.m.Text6.texto, n);
    otro.Guarda(e, 1);
    EXPECT_EQ(e, antes);
}

TEST_F(MarcoEmisorPrueba, AnAbsentTypeKeepsTheStoredLaw) {
    // Neither name is expected in the catalogue, so the law shown has to come from the record,
    // with its decimals written with a comma.
    e.FabEmisor = "Fabricante Z", e.TipoEmisor = "Boquilla 9", e.KsEmisor = 12345.5f, e.NEmisor = 1.85f;
    c.Abre(1, e);
    EXPECT_EQ(c.m.Text5.texto, "12345,5");
    EXPECT_EQ(c.m.Text6.texto, "1,85");
    kit::Cambia(c.m.text41, "-3"); // any elevation passes
    ASSERT_TRUE(c.Comprueba(f, 1));
    c.Guarda(e, 1);
    EXPECT_EQ(texto::Recorta(e.FabEmisor.str()), "Fabricante Z");
    EXPECT_EQ(texto::Recorta(e.TipoEmisor.str()), "Boquilla 9");
    EXPECT_EQ(e.KsEmisor, 12345.5f);
    EXPECT_EQ(e.NEmisor, 1.85f);
    EXPECT_EQ(e.Cota, -3.0f);
    // Once the user picks a type, that type's law is stored.
    c.EligeTipo(0);
    c.Guarda(e, 1);
    EXPECT_EQ(texto::Recorta(e.TipoEmisor.str()), "<Ninguno>");
    EXPECT_EQ(e.KsEmisor, 0.0f);
}

TEST_F(MarcoEmisorPrueba, PositionChecksAndModes) {
    // Each row has one bad box and two good ones, so the message and the focus point to a single
    // cause. Zero is refused for X and Y, while an elevation is refused here for being empty.
    struct Caso {
        const char *x, *y, *z;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"0", "5", "1", "Coordenada X no válida", "nox"},
        {"5", "0", "1", "Coordenada Y no válida", "noy"},
        {"a", "5", "1", "Coordenada X no válida", "nox"},
        {"5", "5", "", "Cota no válida", "text41"},
    };
    c.Abre(1, e);
    for (const auto& k : casos) {
        kit::Cambia(c.m.nox, k.x);
        kit::Cambia(c.m.noy, k.y);
        kit::Cambia(c.m.text41, k.z);
        EXPECT_FALSE(c.Comprueba(f, 1)) << k.mensaje;
        EXPECT_EQ(ui.Ultimo(), k.mensaje);
        EXPECT_EQ(f.foco, k.foco);
    }
    // Mode 2 keeps X and Y; mode 4 writes only what was filled in.
    kit::Cambia(c.m.nox, "7");
    kit::Cambia(c.m.noy, "8");
    kit::Cambia(c.m.text41, "50");
    c.Guarda(e, 2);
    EXPECT_EQ(e.X, 10.0f);
    EXPECT_EQ(e.Y, 20.0f);
    EXPECT_EQ(e.Cota, 50.0f);
    e.FabEmisor = "Fabricante A", e.TipoEmisor = "Gotero 2 l/h", e.KsEmisor = 3, e.NEmisor = 2;
    const RegEmisor antes = e;
    c.Abre(4, e);
    EXPECT_TRUE(c.m.nox.texto.empty() && c.m.Text5.texto.empty());
    // Empty boxes pass in mode 4, although mode 1 has just refused an empty elevation.
    EXPECT_TRUE(c.Comprueba(f, 4));
    c.Guarda(e, 4);
    EXPECT_EQ(e, antes);
    // A box that was filled in is still checked in mode 4.
    kit::Cambia(c.m.text41, "x");
    EXPECT_FALSE(c.Comprueba(f, 4));
    kit::Cambia(c.m.text41, "12");
    ASSERT_TRUE(c.Comprueba(f, 4));
    c.Guarda(e, 4);
    EXPECT_EQ(e.Cota, 12.0f);
    EXPECT_EQ(e.KsEmisor, 3.0f);
}

TEST(EmisoresSeleccionados, EachEmitterFindsItsPipe) {
    Red r = prueba::RedCompleta();
    r.NumNodosSeleccionados = 0;
    r.NodosSeleccionados.clear();
    // Pipe 3 is the one that ends at emitter 1, so this back pointer is right and the first check
    // needs no search. The selected hydrant must be passed over.
    r.Emisores[1].IndConduccion = 3;
    auto selecciona = [&](int tipo, int i) {
        AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, tipo, i);
    };
    selecciona(CodigoTipoNodo::Hidrante, 1);
    selecciona(CodigoTipoNodo::Emisor, 1);
    EXPECT_EQ(TubosDeEmisoresSeleccionados(r), (std::vector<int>{3}));
    r.Emisores[1].IndConduccion = 1; // a stale back pointer: the pipe is searched
    EXPECT_EQ(TubosDeEmisoresSeleccionados(r), (std::vector<int>{3}));
    r.Conducciones[3].TipoNodoFinal = 0; // no pipe ends at it: skipped
    EXPECT_TRUE(TubosDeEmisoresSeleccionados(r).empty());
    selecciona(CodigoTipoNodo::Emisor, 99); // out of range
    EXPECT_TRUE(TubosDeEmisoresSeleccionados(r).empty());
}

} // namespace

#include "RedEjemplo.h"

namespace {

// The example's emitters open and are accepted without a change: their
// frame shows the stored law, whatever the catalogue holds.
TEST_F(MarcoEmisorPrueba, TheExampleEmittersAreAcceptedUnchanged) {
    Red r;
    prueba::Capacidades(r, 100);
    ejemplo::ConstruyeRedEjemplo(r);
    ASSERT_GT(r.NumEmisores, 0);
    for (int i = 1; i <= r.NumEmisores; ++i) {
        // A copy is edited so that the network's record stays as the reference. The comparison is
        // exact, so the box texts must read back to the same floats.
        RegEmisor em = r.Emisores[i];
        c.Abre(1, em);
        ASSERT_TRUE(c.Comprueba(f, 1)) << i << " " << ui.Ultimo();
        c.Guarda(em, 1);
        EXPECT_EQ(em, r.Emisores[i]) << i;
    }
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
}

} // namespace
