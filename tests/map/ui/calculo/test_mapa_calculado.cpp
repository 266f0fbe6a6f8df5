#include "Ajustes.h"
#include "AplicacionQt.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "Enganches.h"
#include "EnlaceCalculo.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "RangosRed.h"
#include "Red.h"
#include "RedMapaModelo.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "VentanaMapa.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::mapa;
namespace T = CodigoTipoNodo;

namespace {

QApplication& App() {
    return prueba::AplicacionQt();
}

using prueba::Entorno;
using prueba::RedVacia;

int Union(const char* id, float x, float y, float cota) {
    Red& r = red();
    auto& n = r.NodosUnion[++r.NumNodosUnion];
    n.Id = id, n.X = x, n.Y = y, n.Cota = cota;
    return r.NumNodosUnion;
}

int Hidrante(const char* id, float x, float y, float cota, float q) {
    Red& r = red();
    auto& n = r.Hidrantes[++r.NumHidrantes];
    n.Id = id, n.X = x, n.Y = y, n.Cota = cota;
    n.Demanda = n.Dotación = q;
    n.PresiónConsigna = 20;
    n.Ks = 1000, n.KsParc = 1000, n.N = 2;
    return r.NumHidrantes;
}

void Tubo(const char* id, int ti, int ii, int tf, int fi, float longitud, float d) {
    Red& r = red();
    auto& c = r.Conducciones[++r.NumConducciones];
    c.Id = id;
    c.TipoNodoInicial = static_cast<std::int16_t>(ti), c.IndNodoInicial = static_cast<std::int16_t>(ii);
    c.TipoNodoFinal = static_cast<std::int16_t>(tf), c.IndNodoFinal = static_cast<std::int16_t>(fi);
    c.Longitud = longitud, c.DiametroInterior = d, c.Rugosidad = 0.0001f;
    c.TipoVálvula = "<Ninguna>";
}

// A reservoir feeding a branched network of junctions and hydrants.
void RedRamificada() {
    Red& r = red();
    auto& e = r.Embalses[++r.NumEmbalses];
    e.Id = "EMB1", e.X = 100, e.Y = 900, e.Lámina = 150;
    const int a = Union("NU1", 300, 900, 100);
    const int b = Union("NU2", 600, 900, 98);
    const int c = Union("NU3", 600, 500, 95);
    const int h1 = Hidrante("HID1", 900, 900, 97, 0.012f);
    const int h2 = Hidrante("HID2", 900, 500, 94, 0.010f);
    const int h3 = Hidrante("HID3", 600, 200, 92, 0.008f);
    Tubo("TU1", T::Embalse, 1, T::NodoUnion, a, 400, 0.3f);
    Tubo("TU2", T::NodoUnion, a, T::NodoUnion, b, 300, 0.25f);
    Tubo("TU3", T::NodoUnion, b, T::Hidrante, h1, 300, 0.1f);
    Tubo("TU4", T::NodoUnion, b, T::NodoUnion, c, 400, 0.2f);
    Tubo("TU5", T::NodoUnion, c, T::Hidrante, h2, 300, 0.1f);
    Tubo("TU6", T::NodoUnion, c, T::Hidrante, h3, 300, 0.1f);
    // A pipe drawn from the hydrant back towards its junction carries flow
    // against its own direction.
    r.Vista.MapXMax = 1100, r.Vista.MapYMax = 1100, r.Vista.XVis = 1100, r.Vista.YVis = 1100;
}

} // namespace

TEST(MapaCalculado, UnCalculoTerminaEnUnMapaColoreadoConFlechas) {
    App();
    Entorno lib("OMBREX_LIB_DIR", OMBREX_LIB_DIR_PRUEBA);
    Entorno trabajo("OMBREX_WORK_DIR", std::filesystem::current_path().string());
    RedVacia();
    RedRamificada();
    leyenda::ActivaLeyendaRedNueva();
    vorsol16::Descarga();
    UiGuion ui;
    VentanaMapa mapa;
    mapa.resize(900, 900);
    mapa.MuestraRed();
    ConectaCalculo(&mapa);
    ajustes().Flechicas = 1; // "Ver flechas de sentido"
    ajustes().groslin = 2;
    estado().ModoCalculo = 0;
    Calculo::CalculaRegimenPermanente();
    ASSERT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    ASSERT_EQ(estado().ModoResultados, 1);
    // The automatic bounds run from the lowest to the highest velocity of the pipes.
    float vmin = 1e9f, vmax = 0;
    for (int i = 1; i <= red().NumConducciones; ++i) {
        vmin = std::min(vmin, std::fabs(red().Conducciones[i].Velocidad));
        vmax = std::max(vmax, std::fabs(red().Conducciones[i].Velocidad));
    }
    EXPECT_GT(vmin, 0.1f); // every pipe carries flow
    EXPECT_GT(vmax, vmin);
    // The map shows it: the recorded drawing has class colours and arrow strokes.
    PintorGrabador p(900, 900);
    p.EstableceEscala(mapa.vista.EscalaMapa());
    EstadoVista ev;
    ev.ModoResultados = 1;
    const RedMapa rm = DesdeModelo();
    leyenda::EstadoLeyenda ley;
    leyenda::TomaTablas(ley, red());
    ley.VariableLeyendaNodos = leyenda::Leyenda().VariableLeyendaNodos;
    ley.VariableLeyendaElementos = leyenda::Leyenda().VariableLeyendaElementos;
    AjustesMapa aj;
    DibujoMapa d(p, rm, aj, ley, ev, Twips::De(p.EscalaActual(), 900, 900));
    d.Dibuja();
    int lineas = 0, clases = 0;
    for (const auto& t : p.trazos)
        if (t.tipo == Trazo::Linea) {
            ++lineas;
            for (auto c : leyenda::ColoresPorDefecto)
                if (t.color == c) ++clases;
        }
    EXPECT_EQ(lineas, 6 * 3); // every pipe: its line and the two strokes of its arrow
    EXPECT_EQ(clases, lineas);
    // The slowest pipe (the main, TU1) is in the lowest class, the fastest (TU3) in the highest.
    EXPECT_EQ(p.trazos[1].color, leyenda::ColoresPorDefecto[0]);
    int i = 0;
    for (const auto& t : p.trazos)
        if (t.tipo == Trazo::Linea && ++i == 7) {
            EXPECT_EQ(t.color, leyenda::ColoresPorDefecto[4]);
        }
    // And the window's own picture is no longer the plain view: a class colour is on it.
    const QImage img = mapa.Imagen();
    img.save(QDir::current().filePath("mapa_resultados.png"));
    bool amarillo = false, rojo = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) < 20) amarillo = true;
            if (qRed(c) > 240 && qGreen(c) < 20 && qBlue(c) < 20) rojo = true;
        }
    EXPECT_TRUE(amarillo);
    EXPECT_TRUE(rojo);
    vorsol16::Descarga();
}
