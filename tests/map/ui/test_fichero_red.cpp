/*
 * Checks that a network saved to disk can be opened again and drawn, that the small coordinate and
 * parity helpers keep their edge cases, and that file values no integer can hold still convert.
 * The first two tests work on the shared network returned by red(), so each calls Capacidades
 * first to drop what an earlier test left there. The first test runs as a chain: fill the model,
 * save it, wipe it, open the file, hand the result to the window, then draw it through a recording
 * painter and into an image. The last test uses local objects and leaves the shared network alone.
 */
#include "AplicacionQt.h"
#include "Module3.h"
#include "RangosRed.h"
#include "Red.h"
#include "RedMapaModelo.h"
#include "UiGuion.h"
#include "VentanaMapa.h"
#include "ficheros.h"
#include "ficheros_red.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <limits>

using namespace ombrex;
using namespace ombrex::mapa;
namespace T = CodigoTipoNodo;

namespace {

// Assigning a fresh Red clears the old counts and records; the maxima are then set before
// DimensionaRed, which has to find them when it makes room for the records.
void Capacidades(Red& r) {
    r = Red{};
    r.MaxNodosUnion = r.MaxEmbalses = r.MaxBalsas = r.MaxNodosPresionRegulada = r.MaxNodosConsumoConocido =
        30;
    r.MaxHidrantes = r.MaxEmisores = r.MaxNodosSinCondicion = r.MaxNodosDobleCondicion = 30;
    r.MaxConducciones = r.MaxConsumosEnRuta = r.MaxValvulasRegulacion = r.MaxBombas = r.MaxElesks = 30;
    r.MaxVertices = 20;
    r.MaxConsignas = 5;
    r.MaxIntervalos = 5;
    r.MaxVerticesSeleccion = 20;
    ficheros::DimensionaRed(r);
}

} // namespace

TEST(FicheroRed, UnaRedGuardadaSeAbreYSeDibujaEnUnaImagen) {
    prueba::AplicacionQt();
    UiGuion ui;
    Red& r = red();
    Capacidades(r);
    // Records are numbered from 1: the count is raised first and the new count is the index, so
    // the first reservoir is Embalses[1].
    auto& e = r.Embalses[++r.NumEmbalses];
    e.Id = "EMB1", e.X = 100, e.Y = 500, e.Lámina = 120;
    for (int i = 1; i <= 3; ++i) {
        auto& n = r.NodosUnion[++r.NumNodosUnion];
        n.Id = "NU" + std::to_string(i);
        // The junctions stand at X = 300, 500 and 700, to the right of the reservoir at 100.
        n.X = 100.0f + 200.0f * static_cast<float>(i), n.Y = 500, n.Cota = 90;
    }
    auto& h = r.Hidrantes[++r.NumHidrantes];
    h.Id = "HID1", h.X = 700, h.Y = 200, h.Cota = 85, h.Demanda = h.Dotación = 0.01f;
    // Returns a pointer into the pipe array so that a pipe can be altered after it is added; it
    // holds only while that array is not resized.
    auto tubo = [&](const char* id, int ti, int ii, int tf, int fi) {
        auto& c = r.Conducciones[++r.NumConducciones];
        c.Id = id;
        c.TipoNodoInicial = static_cast<std::int16_t>(ti), c.IndNodoInicial = static_cast<std::int16_t>(ii);
        c.TipoNodoFinal = static_cast<std::int16_t>(tf), c.IndNodoFinal = static_cast<std::int16_t>(fi);
        c.Longitud = 200, c.DiametroInterior = 0.2f, c.TipoVálvula = "<Ninguna>";
        return &c;
    };
    tubo("TU1", T::Embalse, 1, T::NodoUnion, 1);
    tubo("TU2", T::NodoUnion, 1, T::NodoUnion, 2);
    auto* t3 = tubo("TU3", T::NodoUnion, 2, T::NodoUnion, 3);
    t3->NumVertices = 1;
    // The vertex array needs its room before element 1 is written; NumVertices alone does not
    // provide it.
    t3->Vertices.Redimensiona(1);
    t3->Vertices[1] = RegVertice{500, 600, 0};
    t3->Cerrado = 1;
    tubo("TU4", T::NodoUnion, 3, T::Hidrante, 1);
    r.Vista.MapXMax = 900, r.Vista.MapYMax = 700, r.Vista.XVis = 900, r.Vista.YVis = 700, r.Vista.Scr = 100;
    const auto ruta = std::filesystem::current_path() / "prueba_mapa.red";
    ASSERT_TRUE(ficheros::GuardaRed(ruta)) << ui.Ultimo();

    // Wiping the model between saving and opening makes the checks below depend on the file, not
    // on records still in memory.
    Capacidades(r);
    ASSERT_TRUE(ficheros::AbreRed(ruta).correcta) << ui.Ultimo();
    ASSERT_EQ(r.NumConducciones, 4);
    leyenda::ActivaLeyendaRedNueva();
    VentanaMapa v;
    v.ajustes.VerValoresNodos = v.ajustes.VerValoresElementos = true;
    v.MuestraRed();
    // The window was built with its own view, so 900 can only have come through the file and
    // MuestraRed.
    EXPECT_EQ(v.vista.MapXMax, 900);
    PintorGrabador p(800, 600);
    p.EstableceEscala(v.vista.EscalaMapa());
    const RedMapa rm = DesdeModelo();
    DibujoMapa d(p, rm, v.ajustes, leyenda::Leyenda(), EstadoVista{}, Twips::De(p.EscalaActual(), 800, 600));
    d.Dibuja();
    const auto textos = p.Textos();
    // The labels are expected in alphabetical order, not in the order the records were added; an
    // extra label fails the comparison as well as a missing one.
    EXPECT_EQ(textos,
              (std::vector<std::string>{"EMB1", "HID1", "NU1", "NU2", "NU3", "TU1", "TU2", "TU3", "TU4"}));
    int cerrados = 0;
    for (const auto& z : p.trazos)
        if (z.tipo == Trazo::Icono && z.tira == Tira::R17x13 && z.celda == 0) ++cerrados;
    // TU3 is the one pipe saved with Cerrado set, so one closed symbol is expected among four
    // pipes.
    EXPECT_EQ(cerrados, 1);
    const QImage img = v.RenderizaImagen(QSize(900, 700));
    EXPECT_TRUE(img.save(QDir::current().filePath("red_abierta.png")));
}

TEST(FicheroRed, LineaXYEsImparEIniciamatrices) {
    Red& r = red();
    Capacidades(r);
    r.NumNodosUnion = 2;
    r.NodosUnion[2].X = 7, r.NodosUnion[2].Y = 8;
    r.NumEmisores = 1;
    r.TipoNodoActual = T::NodoUnion;
    EXPECT_EQ(lineaX(2), 7);
    EXPECT_EQ(lineaY(2), 8);
    // The arrays have room for 30 junctions, but the count is 2: index 3 is refused by the count,
    // not by the storage.
    EXPECT_FALSE(lineaX(3));
    r.TipoNodoActual = T::Emisor;
    // Index 1 is within NumEmisores, yet this kind of node gives no coordinate.
    EXPECT_FALSE(lineaX(1));
    EXPECT_TRUE(EsImpar(3));
    // In C++ -3 % 2 is -1, not 1; negative odd numbers are expected to count as not odd.
    EXPECT_FALSE(EsImpar(-3));
    EXPECT_FALSE(EsImpar(4));
    iniciamatrices();
    EXPECT_EQ(r.NumNodosUnion, 0);
    EXPECT_EQ(r.NumEmisores, 1); // left to the next reset
}

// Whatever a file holds where the map takes whole numbers (scroll positions,
// a comment's colour), the conversion stays defined.
TEST(FicheroRed, ValoresFueraDeRangoParaLaVista) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float pos : {nan, 1e30f, -1e30f}) {
        ombrex::VistaMapa m;
        m.MapXMax = 1000, m.MapYMax = 800, m.XVis = 500, m.YVis = 400, m.Scr = 50;
        m.PosicionHorizontal = pos;
        m.PosicionVertical = pos;
        mapa::VistaMapa v;
        v.MapXMax = 1000;
        v.MapYMax = 800;
        v.VistaCompleta();
        VistaDesdeModelo(v, m);
        // Even 1e30 ends at 0 and not at the far end of the scroll range: a position out of range
        // is dropped, not clamped.
        EXPECT_EQ(v.ValorH(), 0);
        EXPECT_EQ(v.ValorV(), 0);
    }
    Red r;
    r.NumComentarios = 1;
    r.TextoComentarios.Redimensiona(1);
    r.ColorComentarios.Redimensiona(1);
    for (double numero : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300}) {
        r.ColorComentarios[1] = Variante{5, numero, {}};
        const auto m = DesdeModelo(r);
        ASSERT_EQ(m.Comentarios.size(), 1u);
        // The comment itself survives; its colour alone falls back to 0.
        EXPECT_EQ(m.Comentarios[0].Color, 0u);
    }
}
