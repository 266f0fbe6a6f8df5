// Drip laterals without a display: the dialog (reversal, the stores of its
// modes, the count shown only), the stretch editor (both check tables, the
// copies of mode 2, mode 4, Kd and x from the emitter fit) and the drawing of
// a new lateral through the drawing controller, with the catalogues shipped.
#include "VentanaGoteo.h"

#include "AjusteEmisor.h"
#include "Ajustes.h"
#include "BasesCatalogo.h"
#include "CarpetaTrabajoPropia.h"
#include "Enganches.h"
#include "KORBA.h"
#include "NETS.h"
#include "RedEjemplo.h"
#include "RedPrueba.h"
#include "Texto.h"
#include "UiGuion.h"
#include "ZZtRAVEN.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

namespace fs = std::filesystem;

// Text fields are stored padded with blanks, so they are trimmed before they are compared.
std::string Rec(const std::string& s) {
    return texto::Recorta(s);
}

// A stretch with every field the editor writes set apart from the others.
RegSubelementoRuta Tramo(float longitud, const char* fab = "<Ninguno>") {
    // Sizes are in metres: the bore of 0.0136 appears in the editor as 13,6. A nominal diameter of
    // −1 means an own diameter, not one chosen from the catalogue.
    RegSubelementoRuta s;
    s.Longitud = longitud;
    s.EspacioEmisores = 0.5f;
    s.DiametroInterior = 0.0136f;
    s.Rugosidad = 0.00001f;
    s.CoefEmisor = 0.001f;
    s.ExpEmisor = 0.5f;
    s.Fabricante = fab;
    s.Material = "PE";
    s.DiametroNominal = -1;
    s.FabEmisor = "<Todos>";
    s.TipoEmisor = "<Ninguno>";
    return s;
}

// Lateral 1 has stretches of 10, 20 and 30 m, 60 m in all, divided by sub-nodes at elevations 101
// and 102. A lateral with n sub-nodes has n + 1 stretches, and stretch j ends at sub-node j, or at
// the end node if it is the last. The differing numbers show which record a value came from.
class Goteo : public ::testing::Test {
  protected:
    void SetUp() override {
        trabajo = carpeta_.emplace("ombrex_got_").ruta;
        ZZtRAVEN::RestauraBasesDatos(true);
        red() = prueba::RedCompleta();
        estado() = EstadoPrograma{};
        ajustes() = Ajustes{};
        red().MaxVertices = 10;
        RegConsumoEnRuta& g = red().ConsumosEnRuta[1];
        g.Subelementos[1] = Tramo(10);
        g.Subelementos[2] = Tramo(20);
        g.Subelementos[3] = Tramo(30);
        g.Subnodos[1].Cota = 101;
        g.Subnodos[2].Cota = 102;
        g.LongitudTotal = 60;
        g.Comentario = "ramal";
        // The controllers are assigned fresh values in place, so the references g and s held by
        // the fixture stay good.
        VentanaGoteo() = ControlGoteo{};
        VentanaSubnodos() = ControlSubnodos{};
        Ganchos().GuardaEstado = [this](const std::string& a) { puntos.push_back(a); };
    }
    void TearDown() override {
        // The hook writes into this fixture's list, so it is taken away before the fixture goes.
        Ganchos().GuardaEstado = nullptr;
        VentanaGoteo() = ControlGoteo{};
        VentanaSubnodos() = ControlSubnodos{};
        red() = Red{};
        estado() = EstadoPrograma{};
        carpeta_.reset();
    }
    // A second lateral NU1 → NU2 without sub-nodes, selected with lateral 1.
    void SegundoGoteroYSeleccion() {
        Red& r = red();
        r.ConsumosEnRuta[2] = prueba::Extremos<RegConsumoEnRuta>(0, 1, 0, 2, "GOT2");
        r.ConsumosEnRuta[2].Subelementos.Redimensiona(1);
        r.ConsumosEnRuta[2].Subelementos[1] = Tramo(50);
        r.ConsumosEnRuta[2].LongitudTotal = 50;
        r.ConsumosEnRuta[2].Comentario = "otro";
        r.NumConsumosEnRuta = 2;
        // A pipe is placed between the two laterals in the selection. Modes 2 and 4 must skip it
        // and still reach the second lateral.
        r.NumElementosSeleccionados = 0;
        AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, 5, 1);
        AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, 1, 1);
        AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, 5, 2);
    }
    std::optional<prueba::CarpetaTrabajoPropia> carpeta_;
    fs::path trabajo;
    UiGuion ui;
    std::vector<std::string> puntos;
    ControlGoteo& g = VentanaGoteo();
    ControlSubnodos& s = VentanaSubnodos();
};

// ------------------------------------------------------------------ the dialog

TEST_F(Goteo, OpensWithItsGridAndCountShownOnly) {
    g.AbreDesdeMapa(1, 1);
    EXPECT_EQ(g.f.Titulo, "Gotero GOT1      ");
    EXPECT_EQ(g.f.Text1.texto, "GOT1");
    EXPECT_EQ(g.f.empieza, "DC1       ");
    EXPECT_EQ(g.f.acaba, "NU2       ");
    // The count is not stored as such: it is the two sub-nodes plus one.
    EXPECT_EQ(g.f.Text4.texto, "3");
    EXPECT_FALSE(g.f.Text4.habilitada);
    EXPECT_TRUE(g.f.longitud.habilitada);
    // Row 0 holds the headings, so stretch j is in row j.
    ASSERT_EQ(g.f.filas.size(), 4u);
    const std::array<std::string, 6> cab{"",           " Fabricante", "   Material",
                                         "  Longitud", "    N     ",  "    Ks    "};
    EXPECT_EQ(g.f.filas[0], cab);
    // The columns after the number are maker, material, length, emitter spacing and emitter
    // coefficient. The heading names for the last two do not match these contents.
    const std::array<std::string, 6> fila2{"2", "<Ninguno>", "PE", "20", "0,5", "0,001"};
    EXPECT_EQ(g.f.filas[2], fila2);
    EXPECT_TRUE(g.f.CommandButton1Habilitado);
}

TEST_F(Goteo, ReversalTwiceChangesNothingOnceReversesEverything) {
    // This has to be a copy, since Aceptar writes into the very record it is compared with.
    const RegConsumoEnRuta antes = red().ConsumosEnRuta[1];
    g.AbreDesdeMapa(1, 1);
    g.Inver();
    EXPECT_EQ(g.f.empieza, "NU2       ");
    g.Inver();
    g.Aceptar();
    EXPECT_EQ(red().ConsumosEnRuta[1], antes);
    // Accepting records an undo point even when the values come out equal.
    ASSERT_EQ(puntos, std::vector<std::string>{"Cambios en Ventana Gotero"});

    g.AbreDesdeMapa(1, 1);
    g.Inver();
    g.Aceptar();
    const RegConsumoEnRuta& d = red().ConsumosEnRuta[1];
    EXPECT_EQ(d.TipoNodoInicial, antes.TipoNodoFinal);
    EXPECT_EQ(d.IndNodoInicial, antes.IndNodoFinal);
    EXPECT_EQ(d.TipoNodoFinal, antes.TipoNodoInicial);
    // A reversal mirrors both arrays around their middle. Sub-nodes 1 and 2 change places,
    // stretches 1 and 3 change places and stretch 2 stays, so the total length is unaffected.
    EXPECT_EQ(d.Subnodos[1], antes.Subnodos[2]);
    EXPECT_EQ(d.Subnodos[2], antes.Subnodos[1]);
    EXPECT_EQ(d.Subelementos[1], antes.Subelementos[3]);
    EXPECT_EQ(d.Subelementos[2], antes.Subelementos[2]);
    EXPECT_EQ(d.Subelementos[3], antes.Subelementos[1]);
    EXPECT_EQ(d.LongitudTotal, antes.LongitudTotal);
}

TEST_F(Goteo, ALateralWithoutSubnodesHasOneRowAndItsReversalOnlySwapsEnds) {
    SegundoGoteroYSeleccion();
    const RegConsumoEnRuta antes = red().ConsumosEnRuta[2];
    g.AbreDesdeMapa(1, 2);
    EXPECT_EQ(g.f.filas.size(), 2u);
    g.Inver();
    g.Aceptar();
    // The expected record is built from the old one by swapping the types and indexes of its ends.
    // With a single stretch there is nothing else to mirror, and comparing whole records shows
    // that nothing else moved.
    RegConsumoEnRuta esperado = antes;
    std::swap(esperado.TipoNodoInicial, esperado.TipoNodoFinal);
    std::swap(esperado.IndNodoInicial, esperado.IndNodoFinal);
    EXPECT_EQ(red().ConsumosEnRuta[2], esperado);
}

// The four texts typed into the dialog. The count box is disabled for the user, but CambiaTexto
// writes to it all the same, which lets its check be tested.
struct CasoGoteo {
    const char *id, *comentario, *longitud, *cuenta;
    const char* mensaje;
};
class RechazosGoteo : public Goteo, public ::testing::WithParamInterface<CasoGoteo> {};

TEST_P(RechazosGoteo, NothingStoredNoUndoPoint) {
    const CasoGoteo& c = GetParam();
    const Red antes = red();
    g.AbreDesdeMapa(1, 1);
    g.CambiaTexto(g.f.Text1, c.id);
    g.CambiaTexto(g.f.Text2, c.comentario);
    g.CambiaTexto(g.f.longitud, c.longitud);
    g.CambiaTexto(g.f.Text4, c.cuenta);
    g.Aceptar();
    EXPECT_EQ(ui.Ultimo(), c.mensaje);
    EXPECT_EQ(ui.pitidos, 1);
    // A refusal keeps the dialog open with HayErrorDatos at 1, and it comes before both the undo
    // point and the store.
    EXPECT_TRUE(g.f.Visible);
    EXPECT_EQ(g.HayErrorDatos, 1);
    EXPECT_TRUE(puntos.empty());
    EXPECT_EQ(red().ConsumosEnRuta[1], antes.ConsumosEnRuta[1]);
}

// Apart from the box under test, each row holds acceptable values, so its message has one possible
// cause. 10000,5 is just above the longest lateral allowed, and tu1 clashes with pipe TU1 although
// it is in small letters.
INSTANTIATE_TEST_SUITE_P(
    Casos, RechazosGoteo,
    ::testing::Values(CasoGoteo{"", "", "60", "3", "Todo ramal de goteo ha de tener un identificador"},
                      CasoGoteo{
                          "G 1", "", "60", "3",
                          "El identificador del ramal de goteo sólo puede contener caracteres alfanuméricos"},
                      CasoGoteo{"tu1", "", "60", "3", "Ya existe algún elemento con ese identificador"},
                      CasoGoteo{"GOT1", "", "0", "3", "Longitud no válida"},
                      CasoGoteo{"GOT1", "", "x", "3", "Longitud no válida"},
                      CasoGoteo{"GOT1", "", "10000,5", "3", TextoLongitudMaximaRamal},
                      CasoGoteo{"GOT1", "", "60", "2,5", "Número de Subelementos no válido"},
                      CasoGoteo{"GOT1", "", "60", "0", "Número de Subelementos no válido"},
                      CasoGoteo{"GOT1", "Pozo ő→Ω 5", "60", "3", ficheros::MensajeComentarioNoGuardable}),
    [](const ::testing::TestParamInfo<CasoGoteo>& i) { return "Caso" + std::to_string(i.index); });

TEST_F(Goteo, Mode1StoresIdCommentAndLengthNeverTheCount) {
    g.AbreDesdeMapa(1, 1);
    g.CambiaTexto(g.f.Text1, " got9 ");
    g.CambiaTexto(g.f.Text2, "");
    g.CambiaTexto(g.f.longitud, "61,5");
    g.CambiaTexto(g.f.Text4, "5"); // only a stale box could hold it: the count is the lateral's
    g.Aceptar();
    const RegConsumoEnRuta& d = red().ConsumosEnRuta[1];
    EXPECT_EQ(d.Id.Recortado(), "GOT9");
    // An empty comment on a lateral is stored as this sign.
    EXPECT_EQ(d.Comentario.Recortado(), "=");
    // Mode 1 stores the length as typed: 61.5, although the stretches still add up to 60.
    EXPECT_EQ(d.LongitudTotal, 61.5f);
    EXPECT_EQ(d.NumSubnodos, 2);
    EXPECT_FALSE(g.f.Visible);
    EXPECT_TRUE(estado().RedModificada);
}

TEST_F(Goteo, ViewWithoutARowAsksForOne) {
    g.AbreDesdeMapa(1, 1);
    int abierto = 0;
    // Counts how often the stretch editor is shown. It must stay at zero, since neither attempt
    // has a single row chosen.
    s.Muestra = [&] { ++abierto; };
    g.VerModificar();
    EXPECT_EQ(ui.Ultimo(), "Debe seleccionar una sola linea del cuadro.");
    EXPECT_EQ(ui.dichos.back().icono, Icono::Ninguno);
    g.EligeFila(2, true); // the whole grid chosen: no row
    g.VerModificar();
    EXPECT_EQ(abierto, 0);
}

// A stretch edited in mode 1 is stored at once; the dialog shows the stored
// values again and drops a pending reversal; Cancelar keeps the stretch; one
// undo point covers both.
TEST_F(Goteo, Mode1StretchStoredAtOnceAndTheDialogRefreshes) {
    // A comment and a reversal are left pending before the stretch is edited, to show that both
    // are dropped when the dialog reads the lateral again.
    g.AbreDesdeMapa(1, 1);
    g.CambiaTexto(g.f.Text2, "escrito");
    g.Inver();
    g.EligeFila(2);
    // The editor's part runs inside VerModificar, so it has to be set before that call. Sub-node 2
    // closes stretch 2, which is why its elevation of 102 is shown and can be changed.
    s.Muestra = [&] {
        EXPECT_EQ(s.f.Text5.texto, "20");
        EXPECT_EQ(s.f.Text1.texto, "102");
        EXPECT_TRUE(s.f.Text1.habilitada);
        s.CambiaTexto(s.f.Text5, "25");
        s.CambiaTexto(s.f.Text1, "103,5");
        s.Aceptar();
    };
    g.VerModificar();
    // Storing the stretch also clears the chosen row and the pending reversal, so a later Aceptar
    // cannot reverse the lateral by surprise.
    EXPECT_EQ(g.fila, 0);
    EXPECT_EQ(g.camgo, 0);
    EXPECT_EQ(g.f.Text2.texto, "ramal");
    EXPECT_EQ(g.f.empieza, "DC1       ");
    // 10 + 25 + 30 = 65, the total with the new length of stretch 2.
    EXPECT_EQ(g.f.longitud.texto, "65");
    EXPECT_EQ(g.f.filas[2][3], "25");
    EXPECT_EQ(red().ConsumosEnRuta[1].Subelementos[2].Longitud, 25.0f);
    EXPECT_EQ(red().ConsumosEnRuta[1].Subnodos[2].Cota, 103.5f);
    g.Cancelar();
    EXPECT_EQ(red().ConsumosEnRuta[1].Subelementos[2].Longitud, 25.0f);
    // Cancelar does not take the stretch back. Its undo point was recorded when it was stored, and
    // that is the way back.
    EXPECT_EQ(puntos.size(), 1u);
    // The last stretch shows the end node's elevation, disabled, and writes no sub-node.
    g.AbreDesdeMapa(1, 1);
    g.EligeFila(3);
    s.Muestra = [&] {
        EXPECT_FALSE(s.f.Text1.habilitada);
        EXPECT_EQ(s.f.Text1.texto, "100");
        s.Aceptar();
    };
    g.VerModificar();
    EXPECT_EQ(red().ConsumosEnRuta[1].Subnodos[2].Cota, 103.5f);
    g.Aceptar();
    // Opening the dialog again starts a new session with one undo point of its own, shared by its
    // stretch and its Aceptar.
    EXPECT_EQ(puntos.size(), 2u);
}

TEST_F(Goteo, Mode2CopiesTheStretchEverywhereAndTotalsEachLateral) {
    SegundoGoteroYSeleccion();
    int dialogo = 0;
    // In mode 2 the editor comes before the dialog. It opens on the first stretch of lateral 1,
    // hence 10 m and elevation 101.
    s.Muestra = [&] {
        EXPECT_EQ(s.f.Text5.texto, "10");
        EXPECT_EQ(s.f.Text1.texto, "101");
        s.CambiaTexto(s.f.Text5, "12");
        s.CambiaTexto(s.f.Text2, "0,75");
        s.CambiaTexto(s.f.Text1, "104");
        s.Aceptar();
    };
    g.Muestra = [&] {
        ++dialogo;
        EXPECT_EQ(g.dedonde, 2);
        EXPECT_FALSE(g.f.Text1.habilitada);
        EXPECT_FALSE(g.f.CommandButton1Habilitado);
        EXPECT_EQ(g.f.Titulo, "Elemento Consumo en Ruta");
        // By now the stretch has been copied to the laterals: three stretches of 12 m make 36.
        EXPECT_EQ(g.f.longitud.texto, "36");
        for (std::size_t j = 1; j < g.f.filas.size(); ++j)
            EXPECT_EQ(g.f.filas[j][3], "12");
        g.CambiaTexto(g.f.Text2, "");
        g.Aceptar();
    };
    g.AbreDesdeMapa(2, 1);
    EXPECT_EQ(dialogo, 1);
    const Red& r = red();
    for (int i : {1, 2}) {
        const RegConsumoEnRuta& d = r.ConsumosEnRuta[i];
        for (int j = 1; j <= d.NumSubnodos + 1; ++j) {
            EXPECT_EQ(d.Subelementos[j].Longitud, 12.0f);
            EXPECT_EQ(d.Subelementos[j].EspacioEmisores, 0.75f);
        }
        EXPECT_EQ(d.Comentario.Recortado(), "=");
        // Each lateral is totalled by its own number of stretches: 36 m for the first and 12 m for
        // the second.
        EXPECT_EQ(d.LongitudTotal, 12.0f * static_cast<float>(d.NumSubnodos + 1));
    }
    EXPECT_EQ(r.ConsumosEnRuta[1].Subnodos[2].Cota, 104.0f);
    EXPECT_EQ(r.ConsumosEnRuta[1].Id.Recortado(), "GOT1");
    EXPECT_EQ(r.ConsumosEnRuta[2].Id.Recortado(), "GOT2");
    // The copies of the stretch and the comments written by the dialog share one undo point,
    // although two windows took part.
    EXPECT_EQ(puntos.size(), 1u);
}

TEST_F(Goteo, Mode4EmptyBoxesKeepCommentsAndOnlyRetotal) {
    SegundoGoteroYSeleccion();
    // The wrong total makes the new sum visible: after accepting, it has to be 10 + 20 + 30 = 60.
    red().ConsumosEnRuta[1].LongitudTotal = 1; // not the sum of its stretches
    const Red antes = red();
    g.AbreDesdeMapa(4, 1);
    EXPECT_EQ(g.f.Text1.texto, "");
    EXPECT_TRUE(g.f.Text1.gris);
    EXPECT_FALSE(g.f.Text1.habilitada);
    EXPECT_EQ(s.f.Text5.texto, "");
    EXPECT_FALSE(s.f.m.Material.visible);
    EXPECT_EQ(s.f.m.Fabri.seleccion, -1);
    g.EligeFila(1);
    // The editor is accepted with its boxes empty. In mode 4 an empty box means leave as it is, so
    // no stretch may change.
    s.Muestra = [&] { s.Aceptar(); };
    g.VerModificar();
    g.Aceptar();
    EXPECT_EQ(red().ConsumosEnRuta[1].LongitudTotal, 60.0f);
    RegConsumoEnRuta esperado = antes.ConsumosEnRuta[1];
    esperado.LongitudTotal = 60;
    EXPECT_EQ(red().ConsumosEnRuta[1], esperado);
    // Lateral 2 already held its true total of 50, so adding up again leaves the whole record
    // equal.
    EXPECT_EQ(red().ConsumosEnRuta[2], antes.ConsumosEnRuta[2]);
    EXPECT_EQ(puntos.size(), 1u);
}

TEST_F(Goteo, Mode4AppliesFilledBoxesAndReversesEachLateral) {
    SegundoGoteroYSeleccion();
    const Red antes = red();
    g.AbreDesdeMapa(4, 1);
    g.EligeFila(1);
    s.Muestra = [&] {
        s.CambiaTexto(s.f.Text5, "8");
        // Zero is a typed value, not an empty box, so it must reach the sub-nodes as elevation 0.
        s.CambiaTexto(s.f.Text1, "0");
        // A catalogue pipe: its roughness (hidden box) goes to every stretch.
        s.EligeFabricante(s.f.m.Fabri.Busca("Fabricante A"));
        s.Aceptar();
    };
    g.VerModificar();
    g.CambiaTexto(g.f.Text2, "nuevo");
    // The reversal is asked for after the stretch edit, since an edit made in mode 1 drops a
    // pending one. Here it is applied to both laterals when the dialog is accepted.
    g.Inver();
    g.Aceptar();
    const RegConsumoEnRuta& d = red().ConsumosEnRuta[1];
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(d.Subelementos[j].Longitud, 8.0f);
        EXPECT_EQ(Rec(d.Subelementos[j].Fabricante.str()), "Fabricante A");
        EXPECT_EQ(Rec(d.Subelementos[j].Material.str()), s.f.m.Material.Texto());
        EXPECT_GT(d.Subelementos[j].DiametroNominal, 0.0f);
        // The store goes through the text of the box, so the expected float is read from the same
        // text.
        EXPECT_EQ(d.Subelementos[j].Rugosidad, *kit::Numero(s.f.rugo));
        EXPECT_EQ(d.Subelementos[j].CoefEmisor, 0.001f); // Kd left empty: kept
    }
    EXPECT_EQ(d.Subnodos[1].Cota, 0.0f);
    // Three stretches of 8 m.
    EXPECT_EQ(d.LongitudTotal, 24.0f);
    EXPECT_EQ(d.Comentario.Recortado(), "nuevo");
    EXPECT_EQ(d.TipoNodoInicial, antes.ConsumosEnRuta[1].TipoNodoFinal);
    EXPECT_EQ(red().ConsumosEnRuta[2].IndNodoFinal, antes.ConsumosEnRuta[2].IndNodoInicial);
}

// ------------------------------------------------------------------ stretch editor checks

struct CasoTramo {
    // modo is 1, 2 or 4, as in AbreDesdeMapa, and caja is the name of the box to spoil. "Text2+"
    // names no box: it asks for a length and a spacing to be typed together.
    int modo;
    const char* caja;
    const char* texto;
    const char* mensaje;
};
class RechazosTramo : public Goteo, public ::testing::WithParamInterface<CasoTramo> {};

TEST_P(RechazosTramo, RefusedBoxIsRedFocusedAndNothingStored) {
    const CasoTramo& c = GetParam();
    SegundoGoteroYSeleccion();
    const Red antes = red();
    // In modes 1 and 4 the dialog is opened first and a row chosen. Mode 2 shows the editor from
    // within AbreDesdeMapa, so it has to wait until Muestra is set.
    if (c.modo != 2) {
        g.AbreDesdeMapa(c.modo == 4 ? 4 : 1, 1);
        g.EligeFila(1);
    }
    kit::Caja* cajas[] = {&s.f.Text5, &s.f.Text9, &s.f.Text4, &s.f.Text6, &s.f.Text1, &s.f.Text2};
    s.Muestra = [&] {
        for (kit::Caja* k : cajas)
            if (k->nombre == c.caja) s.CambiaTexto(*k, c.texto);
        // Text2+ matched nothing in the loop, so the pair is typed here: a spacing of 12 in a
        // stretch of 10, where each value alone would be fine.
        if (c.modo == 4 && std::string(c.caja) == "Text2+")
            s.CambiaTexto(s.f.Text5, "10"), s.CambiaTexto(s.f.Text2, "12");
        s.Aceptar();
        EXPECT_TRUE(s.f.Visible);
        // Muestra returns with Aceptado still false. The caller has to read this as no edit, so
        // nothing is stored and in mode 2 the dialog does not open.
        EXPECT_FALSE(s.Aceptado);
    };
    if (c.modo == 2) {
        // The editor over the selection, opened on lateral 1's first stretch.
        g.Muestra = [] { FAIL() << "the dialog opened after a refusal"; };
        g.AbreDesdeMapa(2, 1);
    } else {
        g.VerModificar();
    }
    EXPECT_EQ(ui.Ultimo(), c.mensaje);
    EXPECT_EQ(ui.pitidos, 1);
    // The marker is turned back into the real box name, because the spacing box is the one that
    // gets the focus and turns red.
    const std::string caja = std::string(c.caja) == "Text2+" ? "Text2" : c.caja;
    EXPECT_EQ(s.f.foco, caja);
    for (kit::Caja* k : cajas) {
        if (k->nombre == caja) {
            EXPECT_TRUE(k->roja);
        }
    }
    EXPECT_TRUE(puntos.empty());
    EXPECT_EQ(red().ConsumosEnRuta[1], antes.ConsumosEnRuta[1]);
    EXPECT_EQ(red().ConsumosEnRuta[2], antes.ConsumosEnRuta[2]);
}

// Mode 1 and mode 4 have their own wording for this refusal. The two texts differ in one comma, so
// they are kept as separate constants.
const char* const Espacio1 = "La distancia entre los emisores no es válida. Asegurese de que ésta es menor "
                             "que la longitud del subelemento";
// This is the limit for one stretch. The limit for the whole lateral has its own message,
// TextoLongitudMaximaRamal.
const char* const LongitudMaxima =
    "Longitud no válida. La longitud del subelemento no puede superar los 10000 m";
const char* const Espacio4 = "La distancia entre los emisores no es válida. Asegurese de que ésta, es menor "
                             "que la longitud del subelemento";

// The lengths sit just past the limits. In mode 1, 9950,5 + 20 + 30 = 10 000,5; in modes 2 and 4
// the length goes to three stretches, and 3 × 3333,5 is 10 000,5 as well. Lateral 2, with one
// stretch, would have passed.
INSTANTIATE_TEST_SUITE_P(
    Casos, RechazosTramo,
    ::testing::Values(CasoTramo{1, "Text5", "0", "Longitud no válida"},
                      CasoTramo{1, "Text4", "-1", "Diámetro interior no válido"},
                      CasoTramo{1, "Text9", "-0,1", "Coeficiente del emisor no válido"},
                      CasoTramo{1, "Text6", "1,01", "Exponente de Pérdidas no válido"},
                      CasoTramo{1, "Text1", "-0,5", "La cota del nodo no es válida"},
                      CasoTramo{1, "Text2", "10,5", Espacio1}, // above the stretch's 10 m
                      CasoTramo{1, "Text5", "10000,5", LongitudMaxima},
                      // Lateral 1's other stretches hold 50 m: 10 000,5 m in all.
                      CasoTramo{1, "Text5", "9950,5", TextoLongitudMaximaRamal},
                      // Every stretch of both selected laterals: lateral 1 has three.
                      CasoTramo{2, "Text5", "3333,5", TextoLongitudMaximaRamal},
                      CasoTramo{4, "Text5", "3333,5", TextoLongitudMaximaRamal},
                      CasoTramo{4, "Text5", "x", "Longitud no válida"},
                      CasoTramo{4, "Text5", "1E12", LongitudMaxima},
                      CasoTramo{4, "Text9", "-1", "Coeficiente del emisor no válido"},
                      CasoTramo{4, "Text4", "0", "Diámetro interior no válido"},
                      CasoTramo{4, "Text6", "-0,1", "Exponente de Pérdidas no válido"},
                      CasoTramo{4, "Text1", "-0,5", "La cota del nodo no es válida."},
                      CasoTramo{4, "Text2", "0", Espacio4}, CasoTramo{4, "Text2+", "", Espacio4},
                      // No length typed: larger than lateral 1's 10 m stretch.
                      CasoTramo{4, "Text2", "15",
                                "La distancia entre los emisores no es válida para el elemento GOT1      "}),
    [](const ::testing::TestParamInfo<CasoTramo>& i) {
        // A GoogleTest case name may hold letters, digits and underscores but no plus sign, so the
        // marker becomes an L. The index keeps names apart where mode and box repeat.
        std::string caja = i.param.caja;
        if (caja.back() == '+') caja.back() = 'L';
        return "Modo" + std::to_string(i.param.modo) + "_" + caja + "_" + std::to_string(i.index);
    });

// The limits themselves are allowed. 9950 + 20 + 30 is exactly 10 000, the spacing may equal the
// length, the exponent may reach 1, and the coefficient and elevation may be 0.
TEST_F(Goteo, BoundaryValuesAreAccepted) {
    g.AbreDesdeMapa(1, 1);
    g.EligeFila(1);
    s.Muestra = [&] {
        s.CambiaTexto(s.f.Text5, "9950"); // the other stretches' 50 m: 10 000 m in all
        s.CambiaTexto(s.f.Text2, "9950"); // equal to the length
        s.CambiaTexto(s.f.Text6, "1");
        s.CambiaTexto(s.f.Text9, "0");
        s.CambiaTexto(s.f.Text1, "0");
        s.Aceptar();
    };
    g.VerModificar();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    const RegSubelementoRuta& t = red().ConsumosEnRuta[1].Subelementos[1];
    EXPECT_EQ(t.Longitud, 9950.0f);
    EXPECT_EQ(t.EspacioEmisores, 9950.0f);
    EXPECT_EQ(t.ExpEmisor, 1.0f);
    EXPECT_EQ(t.CoefEmisor, 0.0f);
    EXPECT_EQ(red().ConsumosEnRuta[1].Subnodos[1].Cota, 0.0f);

    // The longest stretch, the whole of a lateral of one stretch.
    SegundoGoteroYSeleccion();
    // With no other stretch in lateral 2, the limit of the stretch and that of the lateral meet at
    // 10 000 m.
    g.AbreDesdeMapa(1, 2);
    g.EligeFila(1);
    s.Muestra = [&] {
        s.CambiaTexto(s.f.Text5, "10000");
        s.Aceptar();
    };
    g.VerModificar();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_EQ(red().ConsumosEnRuta[2].Subelementos[1].Longitud, 10000.0f);
}

TEST_F(Goteo, Mode2SpacingAboveAStoredStretchNamesTheLateral) {
    SegundoGoteroYSeleccion();
    // A spacing of 4 fits lateral 1's stretches and the 10 m shown in the box, but not this stored
    // 3 m. The spacing is therefore compared with the stored lengths as well, although a length is
    // copied in the same edit.
    red().ConsumosEnRuta[2].Subelementos[1].Longitud = 3;
    g.Muestra = [] { FAIL() << "the dialog opened after a refusal"; };
    s.Muestra = [&] {
        s.CambiaTexto(s.f.Text2, "4");
        s.Aceptar();
    };
    g.AbreDesdeMapa(2, 1);
    EXPECT_EQ(ui.Ultimo(), "La distancia entre los emisores no es válida para el elemento GOT2      ");
}

// ------------------------------------------------------------------ emitter law

TEST_F(Goteo, ChoosingATypeFitsKsAndNThenXAndKd) {
    g.AbreDesdeMapa(1, 1);
    // The editor is filled directly, without going through VerModificar, so no row is chosen yet.
    s.Rellena(1, 1);
    s.EligeFabricanteEmisor(s.f.FabriEmisor.Busca("Fabricante B"));
    EXPECT_EQ(s.f.TipoEmisor.Texto(), "<Ninguno>");
    // Changing the maker resets the type, and with it the four boxes of the law go back to 0 until
    // a type is picked.
    for (auto* c : {&s.f.Text3, &s.f.Text7, &s.f.Text9, &s.f.Text6})
        EXPECT_EQ(c->texto, "0");
    s.EligeTipoEmisor(s.f.TipoEmisor.Busca("Aspersor 4,8 mm"));
    ASSERT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    const float ks = *kit::Numero(s.f.Text3), n = *kit::Numero(s.f.Text7);
    EXPECT_GT(ks, 0.0f);
    EXPECT_GT(n, 1.0f);
    // The fit yields Ks and N; the exponent and the Kd shown beside them are worked out from that
    // pair. Comparing with the same text functions ties the four boxes to one law.
    EXPECT_EQ(s.f.Text7.texto, TextoN(n));
    EXPECT_EQ(s.f.Text6.texto, TextoX(n));
    EXPECT_EQ(s.f.Text9.texto, TextoKd(ks, n));
    EXPECT_FALSE(s.f.DatosEmisor.filas.empty());
    EXPECT_EQ(s.f.DatosEmisor.columnas.front(), "P (Atm)");
    // Aceptar stores into the chosen row, which EligeFila would normally have set.
    g.fila = 1;
    s.Aceptar();
    const RegSubelementoRuta& t = red().ConsumosEnRuta[1].Subelementos[1];
    EXPECT_EQ(Rec(t.TipoEmisor.str()), "Aspersor 4,8 mm");
    EXPECT_EQ(Rec(t.FabEmisor.str()), "Fabricante B");
    // The stored float is the one read back from the box text, rounding included, so reopening
    // shows the same numbers.
    EXPECT_EQ(t.ExpEmisor, *kit::Numero(TextoX(n)));
    EXPECT_EQ(t.CoefEmisor, *kit::Numero(TextoKd(ks, n)));
}

// An emitter type or pipe gone from the catalogues: the stretch keeps them.
TEST_F(Goteo, AbsentCatalogueEntriesAreKept) {
    // t is a reference into the network, so these lines change the stored stretch itself; antes
    // then takes the copy for the comparison.
    RegSubelementoRuta& t = red().ConsumosEnRuta[1].Subelementos[1];
    t.FabEmisor = "Fabricante Z";
    t.TipoEmisor = "Boquilla 9";
    t.CoefEmisor = 0.5f;
    t.ExpEmisor = 0.5f;
    t.Fabricante = "Fabricante Q";
    t.Material = "PVC raro";
    t.DiametroNominal = 0.02f;
    const RegSubelementoRuta antes = t;
    g.AbreDesdeMapa(1, 1);
    g.EligeFila(1);
    s.Muestra = [&] {
        // The stored law is turned round for display. An exponent of 0.5 gives N = 1 / 0.5 = 2,
        // and a coefficient of 0.5 gives Ks = (1 / 0.5)² = 4.
        EXPECT_EQ(s.f.Text7.texto, TextoN(2));
        EXPECT_EQ(s.f.Text3.texto, TextoKs(4));
        s.Aceptar();
    };
    g.VerModificar();
    EXPECT_EQ(red().ConsumosEnRuta[1].Subelementos[1], antes);
}

TEST_F(Goteo, DatabWithoutADiameterStoresAnOwnDiameter) {
    g.AbreDesdeMapa(1, 1);
    g.EligeFila(1);
    s.Muestra = [&] {
        s.EligeFabricante(s.f.m.Fabri.Busca("Fabricante A"));
        // A catalogue maker is chosen but its diameter list is left without a selection, so there
        // is no nominal diameter to store and −1 is used.
        s.f.m.diam.seleccion = -1;
        s.Aceptar();
    };
    g.VerModificar();
    EXPECT_EQ(red().ConsumosEnRuta[1].Subelementos[1].DiametroNominal, -1.0f);
}

// ------------------------------------------------------------------ drawing

class Dibujo : public Goteo {
  protected:
    // The drawing as the map drives it: start, points, end, dialog.
    bool Dibuja(std::vector<std::pair<float, float>> puntosMapa, int ti, int ii, int tf, int iff) {
        EstadoPrograma& e = estado();
        // A refusal at any step ends the drawing here with false, and the later steps are not
        // called.
        if (!g.EmpiezaDibujo()) return false;
        // The flag is up while points are placed and comes down before the end node is handled, as
        // the map does it.
        e.EstaElementoIniciado = true;
        for (auto [x, y] : puntosMapa)
            if (!g.PuntoDibujo(ti, ii, x, y)) return false;
        e.EstaElementoIniciado = false;
        if (!g.FinDibujo(ti, ii, tf, iff)) return false;
        NuevoElementoMapa n;
        n.Tipo = 5;
        n.TipoNodoInicial = ti, n.IndNodoInicial = ii, n.TipoNodoFinal = tf, n.IndNodoFinal = iff;
        // This opens the dialog. Dibuja returns true afterwards even if the user cancels there, so
        // a test has to look at the network to know whether a lateral was stored.
        g.creagotero(n);
        e.NumSubNodosNuevos = 0;
        return true;
    }
    // Accepts the proposed values in both windows, for tests in which the typed values do not
    // matter.
    void AceptaTodo() {
        s.Muestra = [&] { s.Aceptar(); };
        g.Muestra = [&] { g.Aceptar(); };
    }
};

TEST_F(Dibujo, AStraightLateralInANetworkWithoutLaterals) {
    // With no lateral to copy from, the editor must propose its own starting values.
    red().NumConsumosEnRuta = 0;
    red().ConsumosEnRuta[1] = RegConsumoEnRuta{};
    red().NodosUnion[2].Cota = 112; // NU1 (0,0,100) → NU2 (30,40,112)
    s.Muestra = [&] {
        // The proposed length follows the slope: the square root of 30² + 40² + 12² = 2644 is
        // 51.41984.
        EXPECT_EQ(s.f.Text5.texto, "51,41984");
        // Without points, the first stretch is also the last. It ends at NU2, whose elevation is
        // shown but cannot be changed from here.
        EXPECT_FALSE(s.f.Text1.habilitada);
        EXPECT_EQ(s.f.Text1.texto, "112");
        EXPECT_EQ(s.f.Text2.texto, "0,5");
        EXPECT_EQ(s.f.Text4.texto, "13,6");
        EXPECT_EQ(s.f.rugo.texto, "7E-06");
        EXPECT_TRUE(s.f.m.propio);
        EXPECT_FALSE(s.f.m.datab);
        EXPECT_EQ(s.f.m.Fabri.Texto(), "<Ninguno>");
        EXPECT_EQ(s.f.Material2.texto, "<Ninguno>");
        s.Aceptar();
    };
    g.Muestra = [&] {
        EXPECT_EQ(g.f.Text1.texto, "GOT1");
        EXPECT_EQ(g.f.Text4.texto, "1");
        EXPECT_FALSE(g.f.Text4.habilitada);
        // For a lateral being drawn, the total comes from its stretches, so the box is disabled,
        // unlike in mode 1.
        EXPECT_FALSE(g.f.longitud.habilitada);
        EXPECT_EQ(g.f.longitud.texto, "51,41984");
        EXPECT_EQ(g.f.filas.size(), 2u);
        EXPECT_EQ(g.f.empieza, "NU1       ");
        g.Aceptar();
    };
    ASSERT_TRUE(Dibuja({}, 0, 1, 0, 2));
    ASSERT_EQ(red().NumConsumosEnRuta, 1);
    const RegConsumoEnRuta& d = red().ConsumosEnRuta[1];
    EXPECT_EQ(d.Id.Recortado(), "GOT1");
    EXPECT_EQ(d.Comentario.Recortado(), "=");
    EXPECT_EQ(d.NumSubnodos, 0);
    EXPECT_EQ(d.IndNodoFinal, 2);
    EXPECT_NEAR(d.LongitudTotal, 51.4198f, 1e-3f);
    EXPECT_EQ(d.Subelementos[1].DiametroNominal, -1.0f);
    EXPECT_FLOAT_EQ(d.Subelementos[1].DiametroInterior, 0.0136f);
    EXPECT_EQ(Rec(d.Subelementos[1].Material.str()), "<Ninguno>");
    EXPECT_EQ(puntos, std::vector<std::string>{"Cambios en Ventana Gotero"});
}

// Two points: each stretch starts from the one before; the elevation typed
// for a point is the point's (the proposed length climbs to it); the first
// stretch starts from the last stretch of the lateral with the highest index.
TEST_F(Dibujo, TwoPointsTemplatesElevationAndIdGot2) {
    // This spacing differs from those of the other stretches, so finding 0,3 in the first editor
    // shows which stretch served as the template.
    red().ConsumosEnRuta[1].Subelementos[3].EspacioEmisores = 0.3f;
    int tramo = 0;
    s.Muestra = [&] {
        ++tramo;
        if (tramo == 1) {
            EXPECT_TRUE(s.f.Text1.habilitada);
            EXPECT_EQ(s.f.Text1.texto, "100"); // no number yet: the start node's
            EXPECT_EQ(s.f.Text2.texto, "0,3"); // from GOT1's last stretch
            EXPECT_EQ(s.f.Material2.texto, "PE");
            s.CambiaTexto(s.f.Text1, "103");
            s.CambiaTexto(s.f.Text2, "0,4");
        }
        if (tramo == 2) {
            // P is point 1 (10,0,103); the box still shows 103.
            EXPECT_EQ(s.f.Text5.texto, "10");
            EXPECT_EQ(s.f.Text2.texto, "0,4");
            s.CambiaTexto(s.f.Text1, "100");
            // The proposal was made with the elevation shown at the click.
        }
        s.Aceptar();
    };
    g.Muestra = [&] {
        EXPECT_EQ(g.f.Text1.texto, "GOT2");
        EXPECT_EQ(g.f.Text4.texto, "3");
        EXPECT_EQ(g.f.filas.size(), 4u);
        g.CambiaTexto(g.f.Text2, "dibujado");
        g.Aceptar();
    };
    ASSERT_TRUE(Dibuja({{10, 0}, {20, 0}}, 0, 1, 0, 2));
    ASSERT_EQ(red().NumConsumosEnRuta, 2);
    const RegConsumoEnRuta& d = red().ConsumosEnRuta[2];
    EXPECT_EQ(d.NumSubnodos, 2);
    EXPECT_EQ(d.Subnodos[1].X, 10.0f);
    EXPECT_EQ(d.Subnodos[1].Cota, 103.0f);
    EXPECT_EQ(d.Subnodos[2].X, 20.0f);
    EXPECT_EQ(d.Subnodos[2].Cota, 100.0f);
    // Stretch 1 was proposed level with NU1 (the box showed its 100); stretch 2
    // from point 1 at 103 to point 2 at the 103 the box showed: level too.
    EXPECT_EQ(d.Subelementos[1].Longitud, 10.0f);
    EXPECT_EQ(d.Subelementos[2].Longitud, 10.0f);
    // From point 2 at (20, 0, 100) to NU2 at (30, 40, 100): 10 across, 40 up the map and no climb,
    // about 41.23 m.
    EXPECT_NEAR(d.Subelementos[3].Longitud, std::hypot(10.0f, 40.0f), 1e-4f);
    EXPECT_EQ(d.Subelementos[3].EspacioEmisores, 0.4f);
    EXPECT_NEAR(d.LongitudTotal, d.Subelementos[1].Longitud + 10 + d.Subelementos[3].Longitud, 1e-3f);
    EXPECT_EQ(d.Comentario.Recortado(), "dibujado");
    // Once the lateral is stored, the editing buffer is back to its single starting entry, ready
    // for the next drawing.
    EXPECT_EQ(estado().SubelementoEnEdicion.Ultimo(), 1);
}

// A lateral drawn through two points: each stretch is refused when the
// lateral so far would pass 10 000 m with it, and taken when typed shorter.
TEST_F(Dibujo, EachStretchIsRefusedThatTakesTheLateralPast10000m) {
    // Counts how often the editor is shown, once for each of the three stretches. A refused
    // Aceptar stays in the same editor and so does not add to it.
    int tramo = 0;
    s.Muestra = [&] {
        ++tramo;
        s.CambiaTexto(s.f.Text2, "0,5");
        if (tramo < 3) {
            s.CambiaTexto(s.f.Text5, "4000");
        } else {
            // 4000 + 4000 + 2000,5 passes the limit by half a metre, while 2000 makes exactly 10
            // 000 and is taken.
            s.CambiaTexto(s.f.Text5, "2000,5");
            s.Aceptar();
            EXPECT_TRUE(s.f.Visible);
            EXPECT_EQ(ui.Ultimo(), TextoLongitudMaximaRamal);
            EXPECT_EQ(s.f.foco, "Text5");
            s.CambiaTexto(s.f.Text5, "2000");
        }
        s.Aceptar();
    };
    g.Muestra = [&] { g.Aceptar(); };
    ASSERT_TRUE(Dibuja({{10, 0}, {20, 0}}, 0, 1, 0, 2));
    EXPECT_EQ(tramo, 3);
    // One message in all, so the first two stretches were accepted without complaint.
    EXPECT_EQ(ui.dichos.size(), 1u);
    ASSERT_EQ(red().NumConsumosEnRuta, 2);
    const RegConsumoEnRuta& d = red().ConsumosEnRuta[2];
    EXPECT_EQ(d.Subelementos[3].Longitud, 2000.0f);
    EXPECT_EQ(d.LongitudTotal, 10000.0f);
}

TEST_F(Dibujo, MaxVerticesOnlyBeeps) {
    // Two points fill the array. The third call still returns true, so the drawing goes on, but
    // the point is dropped with a beep.
    red().MaxVertices = 2;
    AceptaTodo();
    ASSERT_TRUE(g.EmpiezaDibujo());
    estado().EstaElementoIniciado = true;
    EXPECT_TRUE(g.PuntoDibujo(0, 1, 5, 5));
    EXPECT_TRUE(g.PuntoDibujo(0, 1, 6, 6));
    EXPECT_EQ(ui.pitidos, 0);
    EXPECT_TRUE(g.PuntoDibujo(0, 1, 7, 7));
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(estado().NumSubNodosNuevos, 2);
}

TEST_F(Dibujo, CancelAtTheThirdPointLeavesNothing) {
    int tramo = 0;
    s.Muestra = [&] {
        // The third editor belongs to the third point. The two stretches accepted before it have
        // to be dropped as well.
        if (++tramo == 3)
            s.Cancelar();
        else
            s.Aceptar();
    };
    g.Muestra = [] { FAIL() << "no dialog after a cancellation"; };
    const Red antes = red();
    EXPECT_FALSE(Dibuja({{10, 0}, {20, 0}, {30, 0}}, 0, 1, 0, 2));
    EXPECT_EQ(estado().NumSubNodosNuevos, 0);
    EXPECT_EQ(estado().SubelementoEnEdicion.Ultimo(), 1);
    EXPECT_EQ(red().NumConsumosEnRuta, antes.NumConsumosEnRuta);
    EXPECT_TRUE(puntos.empty());
}

TEST_F(Dibujo, CancelInTheDialogCreatesNothing) {
    s.Muestra = [&] { s.Aceptar(); };
    g.Muestra = [&] { g.Cancelar(); };
    // The drawing itself succeeded; it is the dialog that was cancelled, hence true here and no
    // new lateral below.
    ASSERT_TRUE(Dibuja({{10, 0}}, 0, 1, 0, 2));
    EXPECT_EQ(red().NumConsumosEnRuta, 1);
    EXPECT_EQ(estado().SubelementoEnEdicion.Ultimo(), 1);
}

// A stretch chosen again in the new lateral's grid: its entry and the total follow.
TEST_F(Dibujo, AStretchEditedAgainInTheNewDialog) {
    s.Muestra = [&] { s.Aceptar(); };
    g.Muestra = [&] {
        g.EligeFila(1);
        // The editor's script is replaced at this moment: the earlier one served the drawing, and
        // this one serves the second visit to stretch 1.
        s.Muestra = [&] {
            EXPECT_EQ(s.f.Text1.texto, "100");
            s.CambiaTexto(s.f.Text5, "40");
            s.CambiaTexto(s.f.Text1, "105");
            s.Aceptar();
        };
        g.VerModificar();
        EXPECT_EQ(g.f.filas[1][3], "40");
        g.Aceptar();
    };
    ASSERT_TRUE(Dibuja({{10, 0}}, 0, 1, 0, 2));
    const RegConsumoEnRuta& d = red().ConsumosEnRuta[2];
    EXPECT_EQ(d.Subelementos[1].Longitud, 40.0f);
    EXPECT_EQ(d.Subnodos[1].Cota, 105.0f);
    // Stretch 2 keeps the length proposed when it was drawn, about 44.72 m, although point 1 has
    // since been raised to 105. The total is 40 + 44.72.
    EXPECT_NEAR(d.LongitudTotal, 40.0f + std::hypot(20.0f, 40.0f), 1e-3f);
}

TEST_F(Dibujo, NoRoomForALateralRefusesAtTheStartAndAtTheStore) {
    red().MaxConsumosEnRuta = 1;
    EXPECT_FALSE(g.EmpiezaDibujo());
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_NE(ui.Ultimo().find("ramales de goteo"), std::string::npos);
    // Filled while the lateral was drawn: the dialog's store refuses too.
    red().MaxConsumosEnRuta = 2;
    s.Muestra = [&] { s.Aceptar(); };
    g.Muestra = [&] {
        // The counter is raised to the maximum while the dialog is open, to imitate a network that
        // filled up meanwhile. It is put back before Cancelar so that the final count means
        // something.
        red().NumConsumosEnRuta = 2;
        g.Aceptar();
        EXPECT_TRUE(g.f.Visible);
        red().NumConsumosEnRuta = 1;
        g.Cancelar();
    };
    ASSERT_TRUE(Dibuja({}, 0, 1, 0, 2));
    EXPECT_EQ(red().NumConsumosEnRuta, 1);
    EXPECT_TRUE(puntos.empty());
}

// Without goteros.mdb and Emisores.mdb: one warning each, the lists keep
// their head entries and a lateral of an own diameter without emitter type
// is still drawn and stored.
TEST_F(Dibujo, WithoutTheCataloguesALateralStillStores) {
    // The files are removed from this test's own work folder, and before LlenaListas, which is the
    // call expected to warn.
    fs::remove(trabajo / catalogos::kGoteros);
    fs::remove(trabajo / catalogos::kEmisores);
    red().NumConsumosEnRuta = 0;
    s.LlenaListas();
    ASSERT_EQ(ui.dichos.size(), 2u);
    for (const auto& d : ui.dichos) {
        EXPECT_EQ(d.titulo, "Ombrex");
        EXPECT_EQ(d.icono, Icono::Aviso);
    }
    EXPECT_EQ(s.f.m.Fabri.entradas, (std::vector<std::string>{"<Ninguno>", "<Todos>"}));
    EXPECT_EQ(s.f.FabriEmisor.entradas, std::vector<std::string>{"<Todos>"});
    EXPECT_EQ(s.f.TipoEmisor.Texto(), "<Ninguno>");
    EXPECT_EQ(s.f.Text3.texto, "0");
    AceptaTodo();
    ASSERT_TRUE(Dibuja({{10, 0}}, 0, 1, 0, 2));
    // The count is still two: drawing and storing the lateral brought no further message.
    EXPECT_EQ(ui.dichos.size(), 2u) << ui.Ultimo();
    ASSERT_EQ(red().NumConsumosEnRuta, 1);
    const RegSubelementoRuta& t = red().ConsumosEnRuta[1].Subelementos[2];
    EXPECT_EQ(Rec(t.TipoEmisor.str()), "<Ninguno>");
    EXPECT_EQ(t.DiametroNominal, -1.0f);
    EXPECT_FLOAT_EQ(t.DiametroInterior, 0.0136f);
}

TEST_F(Dibujo, CancelingTheCreationEmptiesTheBuffers) {
    AceptaTodo();
    // The flag is set by hand because this test skips EmpiezaDibujo; the cancel then finds an
    // element in progress.
    estado().EstaElementoIniciado = true;
    g.PuntoDibujo(0, 1, 3, 3);
    // One stretch has been accepted and the next has its entry ready, so the buffer ends at 2.
    ASSERT_EQ(estado().SubelementoEnEdicion.Ultimo(), 2);
    // The creation is cancelled through the general route, not from a drip window, and it still
    // has to empty the buffers of the lateral.
    KORBA::CancelaCreacionEnCurso();
    EXPECT_EQ(estado().NumSubNodosNuevos, 0);
    EXPECT_EQ(estado().SubelementoEnEdicion.Ultimo(), 1);
    EXPECT_EQ(estado().SubNodosEnEdicion.Ultimo(), 0);
}

// The example network: a lateral with two points drawn, saved and read back.
TEST_F(Dibujo, DrawnOnTheExampleSavedAndReopenedEqual) {
    Red& r = red();
    r = Red{};
    // The capacities are set before the example is built, since the fresh network replaces the one
    // prepared by SetUp.
    prueba::Capacidades(r, 60);
    r.MaxVertices = 100;
    ejemplo::ConstruyeRedEjemplo(r);
    // Two hydrants not yet joined.
    int a = 0, b = 0;
    // Takes the first pair of hydrants with no element between them; b stays 0 until one is found
    // and ends both loops. The 5 passed here is the node type of a hydrant, not the element type
    // of a lateral.
    for (int i = 1; i <= r.NumHidrantes && !b; ++i)
        for (int j = i + 1; j <= r.NumHidrantes && !b; ++j)
            if (NETS::CuentaElementosEntreNodos(5, i, 5, j, r) == 0) a = i, b = j;
    ASSERT_GT(b, 0);
    const int antes = r.NumConsumosEnRuta;
    s.Muestra = [&] {
        // The box is enabled for the two points and disabled for the last stretch, whose end is a
        // hydrant with its own elevation.
        if (s.f.Text1.habilitada) s.CambiaTexto(s.f.Text1, "101,25");
        s.EligeFabricanteEmisor(s.f.FabriEmisor.Busca("Fabricante A"));
        s.EligeTipoEmisor(s.f.TipoEmisor.Busca("Gotero 4 l/h"));
        s.EligeFabricante(s.f.m.Fabri.Busca("Fabricante A"));
        s.Aceptar();
    };
    g.Muestra = [&] { g.Aceptar(); };
    const float xa = r.Hidrantes[a].X, ya = r.Hidrantes[a].Y, xb = r.Hidrantes[b].X, yb = r.Hidrantes[b].Y;
    // The points stand at one and two thirds of the way. The first is moved 5 units in Y, so the
    // lateral is not straight.
    ASSERT_TRUE(Dibuja(
        {{xa + (xb - xa) / 3, ya + (yb - ya) / 3 + 5}, {xa + 2 * (xb - xa) / 3, ya + 2 * (yb - ya) / 3}}, 5,
        a, 5, b));
    ASSERT_EQ(r.NumConsumosEnRuta, antes + 1);
    // A copy is kept, so the lateral read back from the file is compared with what was drawn.
    const RegConsumoEnRuta dibujado = r.ConsumosEnRuta[antes + 1];
    EXPECT_EQ(dibujado.NumSubnodos, 2);
    EXPECT_EQ(Rec(dibujado.Subelementos[2].TipoEmisor.str()), "Gotero 4 l/h");
    EXPECT_GT(dibujado.Subelementos[2].CoefEmisor, 0.0f);
    EXPECT_GT(dibujado.Subelementos[3].DiametroNominal, 0.0f);
    const fs::path fichero = trabajo / "dibujado.red";
    ASSERT_TRUE(ficheros::GuardaRed(fichero, r));
    Red leida;
    prueba::Capacidades(leida, 60);
    ASSERT_TRUE(ficheros::AbreRed(fichero, leida).correcta);
    ASSERT_EQ(leida.NumConsumosEnRuta, antes + 1);
    // The whole record is compared, so sub-nodes, stretches, texts and floats all have to survive
    // the file without loss.
    EXPECT_EQ(leida.ConsumosEnRuta[antes + 1], dibujado);
}

} // namespace
