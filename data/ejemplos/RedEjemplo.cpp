#include "RedEjemplo.h"

#include "RangosRed.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ombrex::ejemplo {

namespace {

namespace T = CodigoTipoNodo;

struct Constructor {
    Red& r;
    int pipes = 0;

    int Union(const std::string& id, float x, float y, float cota) {
        auto& n = r.NodosUnion[++r.NumNodosUnion];
        n.Id = id;
        n.X = x;
        n.Y = y;
        n.Cota = cota;
        return r.NumNodosUnion;
    }
    int Hidrante(const std::string& id, float x, float y, float cota, float dotacion, bool abierto) {
        auto& n = r.Hidrantes[++r.NumHidrantes];
        n.Id = id;
        n.X = x;
        n.Y = y;
        n.Cota = cota;
        n.Dotación = dotacion;
        n.Demanda = abierto ? dotacion : 0.0f;
        n.DemandaAnterior = dotacion;
        n.PresiónConsigna = 25.0f;
        // Opening data as the node dialog works it out from the open demand:
        // 5 ha at 0,6 l/s ha with efficiency 0,75; no regulator data given.
        n.SuperficieRegada = 5.0f;
        n.CaudalFicticio = 0.6f;
        n.Rendimiento = 0.75f;
        n.GradosLibertad = 1000.0f * n.DemandaAnterior * n.Rendimiento / (n.SuperficieRegada * n.CaudalFicticio);
        n.Probabilidad = std::fabs(1.0f / n.GradosLibertad);
        n.TipoSorteo = 0;
        n.Ks = n.KsParc = n.N = -1.0f;
        return r.NumHidrantes;
    }
    int Consumo(const std::string& id, float x, float y, float cota, float demanda) {
        auto& n = r.NodosConsumoConocido[++r.NumNodosConsumoConocido];
        n.Id = id;
        n.X = x;
        n.Y = y;
        n.Cota = cota;
        n.Dotación = n.Demanda = n.DemandaAnterior = demanda;
        // No opening data given: no probability, and no set pressure.
        n.SuperfRegada = n.CaudalFicticio = n.Rendimiento = -1.0f;
        n.GradosLibertad = n.Probabilidad = -1.0f;
        n.PresiónConsigna = -1.0f;
        return r.NumNodosConsumoConocido;
    }
    int Tubo(const std::string& id, int ti, int ii, int tf, int fi, float longitud, float dn, float di,
             const char* timbraje = "PN 10") {
        auto& c = r.Conducciones[++r.NumConducciones];
        c.Id = id;
        c.TipoNodoInicial = static_cast<std::int16_t>(ti);
        c.IndNodoInicial = static_cast<std::int16_t>(ii);
        c.TipoNodoFinal = static_cast<std::int16_t>(tf);
        c.IndNodoFinal = static_cast<std::int16_t>(fi);
        c.Longitud = longitud;
        c.DiametroNominal = dn;
        c.DiametroInterior = di;
        c.Rugosidad = 0.00002f; // PE, 0.02 mm
        c.Fabricante = "Fabricante A";
        c.Material = "PE 100";
        c.Timbraje = timbraje;
        c.TipoVálvula = "<Ninguna>";
        return r.NumConducciones;
    }
    int Emisor(const std::string& id, int ti, int ii, float x, float y, float cota) {
        const int e = ++r.NumEmisores;
        auto& em = r.Emisores[e];
        em.X = x;
        em.Y = y;
        em.Cota = cota;
        // A sprinkler gun of the catalogue, about 3 l/s at 40 m, with the law
        // h = Ks·Q^N its table's fit gives (the dialog shows and stores it so).
        em.KsEmisor = 4399999.5f;
        em.NEmisor = 2.0f;
        em.FabEmisor = "Fabricante C";
        em.TipoEmisor = "Cañón 20 mm";
        em.IndConduccion = static_cast<std::int16_t>(Tubo(id, ti, ii, T::Emisor, e, 25.0f, 0.05f, 0.0452f));
        r.Conducciones[em.IndConduccion].Comentario = "#"; // as a pipe placed with its emitter
        return e;
    }
};

} // namespace

void ConstruyeRedEjemplo(Red& r) {
    Constructor c{r};

    // Pumping station: river intake, pump, rising main to the pond.
    auto& emb = r.Embalses[++r.NumEmbalses];
    emb.Id = "RIO";
    emb.X = 150;
    emb.Y = 1450;
    emb.Lámina = 100.0f;
    const int salida = c.Union("EB1", 250, 1450, 100.0f);
    auto& b = r.Bombas[++r.NumBombas];
    b.Id = "BOMBA1";
    b.TipoNodoInicial = T::Embalse;
    b.IndNodoInicial = 1;
    b.TipoNodoFinal = T::NodoUnion;
    b.IndNodoFinal = static_cast<std::int16_t>(salida);
    b.Diámetro = 0.25f;
    b.A = -1500.0f; // H = 62 - 1500 Q²  (m, m3/s)
    b.B = 0.0f;
    b.C = 62.0f;
    // Shaft power P = 20 + 500 Q - 500 Q² (kW, m3/s): about 65 kW at 0,1 m3/s.
    b.DatosCurva[8] = 20.0f;
    b.DatosCurva[9] = 500.0f;
    b.DatosCurva[10] = -500.0f;

    auto& bal = r.Balsas[++r.NumBalsas];
    bal.Id = "BALSA";
    bal.X = 700;
    bal.Y = 1450;
    bal.Cota = 140.0f;
    bal.Sección = 2500.0f;
    bal.Pendiente = 45.0f; // wall slope (degrees)
    bal.NivMin = 0.5f;
    bal.NivMax = 5.0f;
    bal.NivInicial = bal.NivActual = 3.0f;
    c.Tubo("IMP", T::NodoUnion, salida, T::Balsa, 1, 450, 0.315f, 0.2776f, "PN 16");

    // Main from the pond southwards, with a branch east and west at each junction.
    const float ys[] = {1200, 950, 700, 450};
    const float cotas[] = {96, 93, 90, 88};
    int anterior = 0, tipoAnterior = T::Balsa, indiceAnterior = 1;
    int h = 0, t = 0;
    for (int k = 0; k < 4; ++k) {
        const int nu = c.Union("N" + std::to_string(k + 1), 700, ys[k], cotas[k]);
        c.Tubo("P" + std::to_string(++t), tipoAnterior, indiceAnterior, T::NodoUnion, nu, 250,
               k < 2 ? 0.4f : 0.315f, k < 2 ? 0.3526f : 0.2776f);
        tipoAnterior = T::NodoUnion;
        indiceAnterior = nu;
        anterior = nu;
        for (int lado : {-1, 1}) {
            int ti = T::NodoUnion, ii = nu;
            for (int j = 1; j <= 3; ++j) {
                const float x = 700.0f + static_cast<float>(lado * 200 * j);
                const float cota = cotas[k] - 0.8f * static_cast<float>(j) + (lado > 0 ? 0.5f : 0.0f);
                // One hydrant in four is closed at the start.
                const bool abierto = (h % 4) != 3;
                const int hi = c.Hidrante("H" + std::to_string(++h), x, ys[k] - 40.0f, cota, 0.006f, abierto);
                const float dn = j == 1 ? 0.16f : (j == 2 ? 0.125f : 0.11f);
                const float di = j == 1 ? 0.1416f : (j == 2 ? 0.1106f : 0.0968f);
                c.Tubo("P" + std::to_string(++t), ti, ii, T::Hidrante, hi, 200, dn, di);
                ti = T::Hidrante;
                ii = hi;
            }
        }
    }

    // South sector behind a pressure-reducing valve.
    const int nv = c.Union("NV", 700, 300, 86.0f);
    c.Tubo("P" + std::to_string(++t), T::NodoUnion, anterior, T::NodoUnion, nv, 150, 0.2f, 0.1766f);
    const int ns = c.Union("NS", 700, 200, 85.0f);
    auto& v = r.ValvulasRegulacion[++r.NumValvulasRegulacion];
    v.Id = "VRP1";
    v.TipoNodoInicial = T::NodoUnion;
    v.IndNodoInicial = static_cast<std::int16_t>(nv);
    v.TipoNodoFinal = T::NodoUnion;
    v.IndNodoFinal = static_cast<std::int16_t>(ns);
    v.Tipo = 0; // reducing
    v.PresiónConsigna = 35.0f;
    v.Diámetro = 0.15f;
    // Open-valve loss of a DN150 globe-type reducing valve (about 4.9 velocity
    // heads), above the least Ks the valve dialog admits for that bore.
    v.Ks = 800.0f;
    for (int lado : {-1, 1}) {
        const int hi = c.Hidrante("H" + std::to_string(++h), 700.0f + static_cast<float>(lado * 250), 120,
                                  84.0f, 0.008f, true);
        c.Tubo("P" + std::to_string(++t), T::NodoUnion, ns, T::Hidrante, hi, 260, 0.125f, 0.1106f);
    }

    // Known consumptions: a farmstead and a cattle trough.
    const int cc1 = c.Consumo("GRANJA", 40, 1250, 94.0f, 0.0015f);
    c.Tubo("P" + std::to_string(++t), T::Hidrante, 3, T::NodoConsumoConocido, cc1, 180, 0.063f, 0.0554f);
    const int cc2 = c.Consumo("ABREV", 1450, 950, 91.0f, 0.001f);
    c.Tubo("P" + std::to_string(++t), T::Hidrante, 12, T::NodoConsumoConocido, cc2, 150, 0.063f, 0.0554f);

    // Sprinkler guns at the end of three branches.
    c.Emisor("CAN1", T::Hidrante, 6, 1450, 1250, 94.0f);
    c.Emisor("CAN2", T::Hidrante, 15, 40, 560, 86.5f);
    c.Emisor("CAN3", T::Hidrante, 24, 1450, 330, 86.0f);

    // Automatic legend ranges and the default class colours, as a new network has.
    leyenda::ActivaLeyendaRedNueva(r);

    // Map view: the whole network with a margin.
    float xMax = 0, yMax = 0;
    auto extiende = [&](float x, float y) {
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
    };
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        extiende(r.NodosUnion[i].X, r.NodosUnion[i].Y);
    for (int i = 1; i <= r.NumHidrantes; ++i)
        extiende(r.Hidrantes[i].X, r.Hidrantes[i].Y);
    for (int i = 1; i <= r.NumEmisores; ++i)
        extiende(r.Emisores[i].X, r.Emisores[i].Y);
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        extiende(r.NodosConsumoConocido[i].X, r.NodosConsumoConocido[i].Y);
    extiende(r.Balsas[1].X, r.Balsas[1].Y);
    auto& vista = r.Vista;
    vista.MapXMax = xMax * 1.15f;
    vista.MapYMax = yMax * 1.15f;
    vista.XVis = vista.MapXMax;
    vista.YVis = vista.MapYMax;
    vista.Scr = 100;
    vista.ScaleLeft = 0;
    vista.ScaleTop = vista.MapYMax;
    vista.ScaleWidth = vista.XVis;
    vista.ScaleHeight = -vista.YVis;
}

} // namespace ombrex::ejemplo
