/*
 * Builds networks in memory and turns them into bytes, so that reading code can be tested against
 * known contents. RedLlena starts from RedCompleta and gives its records recognisable values;
 * EscribeVersion lays a network and its settings out in the layout a VersionPrueba names and
 * returns the bytes, which EscribeFichero can put on disk. RedVacia gives a network to read into,
 * and ComoLeida adjusts the expected one to what a read returns. Record arrays are used from index
 * 1 up to their count; the range and colour tables start at 0.
 */
#pragma once
// Helpers of the network-file tests: a network that fills every stored field,
// and a writer of the older layouts the program reads but never writes.
#include "Ajustes.h"
#include "Module3.h"
#include "RedPrueba.h"
#include "ficheros_binario.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace ombrex::prueba {

// Binary mode keeps the bytes as they are, with no line-end translation, and truncation replaces
// whatever an earlier write left at the path.
inline void EscribeFichero(const std::filesystem::path& p, const std::string& datos) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(datos.data(), static_cast<std::streamsize>(datos.size()));
}

inline std::string LeeFicheroEntero(const std::filesystem::path& p) {
    // A file that cannot be opened gives an empty string, because the iterator over its stream is
    // already at the end.
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// An empty network with room for `max` records of every kind, as a reader wants it.
inline Red RedVacia(int max = 10) {
    Red r;
    Capacidades(r, max);
    Module3::IniciaRed(r);
    return r;
}

// Every field the file stores, with values that tell them apart.
inline Red RedLlena() {
    // The counts of nodes and elements come from RedCompleta and stay as they are. Index 1 of each
    // kind is written directly below, so RedCompleta must supply at least one record of every kind
    // touched here.
    Red r = RedCompleta();
    // No negative coordinates: those are moved on reading.
    r.Embalses[1].X = 10;
    r.Balsas[1].X = 20;
    float k = 1;
    // Each call gives the next quarter: 1.25, 1.5, 1.75 and so on. No two fields filled this way
    // share a value, so two fields swapped by a reader show up, and quarters are exact in a float,
    // so equality still holds after a round trip.
    auto sig = [&] { return k += 0.25f; };
    for (int i = 1; i <= r.NumNodosUnion; ++i) {
        r.NodosUnion[i].AlturaPiezomCalc = sig();
        r.NodosUnion[i].Comentario = "unión ñ";
    }
    r.Embalses[1].ConsumoCalc = sig();
    r.Embalses[1].Comentario = "embalse";
    auto& b = r.Balsas[1];
    b.Sección = sig(), b.Pendiente = sig(), b.NivMax = sig(), b.NivMin = sig(), b.NivInicial = sig();
    b.ConsumoCalc = sig();
    auto& p = r.NodosPresionRegulada[1];
    p.AlturaPresión = sig(), p.ConsumoCalc = sig();
    p.Comentario = "presión";
    auto& c = r.NodosConsumoConocido[1];
    c.Dotación = sig(), c.Demanda = sig(), c.DemandaAnterior = sig(), c.Probabilidad = sig();
    c.SuperfRegada = sig(), c.CaudalFicticio = sig(), c.Rendimiento = sig(), c.GradosLibertad = sig();
    c.Regulación = 1, c.PresiónConsigna = sig(), c.TipoSorteo = 1, c.TipoProb = -1, c.AltPiezCalc = sig();
    auto& h = r.Hidrantes[1];
    h.Dotación = sig(), h.Demanda = sig(), h.DemandaAnterior = sig(), h.PresiónConsigna = sig();
    h.Ks = sig(), h.N = sig(), h.KsParc = sig(), h.Probabilidad = sig(), h.SuperficieRegada = sig();
    h.CaudalFicticio = sig(), h.Rendimiento = sig(), h.GradosLibertad = sig();
    // TipoSorteo and TipoProb are 0 and 1 here against 1 and -1 in the consumption node above, so
    // the two kinds can be told apart by these fields too.
    h.Regulación = 1, h.TipoSorteo = 0, h.TipoProb = 1, h.AltPiezCalc = sig(), h.ConsumoCalc = sig();
    r.NodosSinCondicion[1].AltPiezCalc = sig();
    r.NodosSinCondicion[1].ConsumoCalc = sig();
    auto& d = r.NodosDobleCondicion[1];
    d.AlturaPresión = sig(), d.Dotación = sig(), d.Demanda = sig();
    auto& e = r.Emisores[1];
    e.ConsumoCalc = sig();
    e.FabEmisor = "Fabricante E";
    e.TipoEmisor = "Tipo E";

    for (int i = 1; i <= r.NumConducciones; ++i) {
        auto& t = r.Conducciones[i];
        // Only pipe 2 is closed, and below only pipe 1 belongs to a design group (2, the others
        // -1), so both values of each are present once there are two pipes.
        t.CaudalCalc = sig(), t.Cerrado = static_cast<std::int16_t>(i == 2), t.Comentario = "tubo";
        t.DiametroInterior = sig(), t.DiametroNominal = sig(), t.Fabricante = "Fab", t.Longitud = 50;
        t.Material = "PVC", t.GrupoDiseñoInverso = static_cast<std::int16_t>(i == 1 ? 2 : -1);
        t.ValvAntirretorno = 1, t.TipoVálvula = "Mariposa", t.PorcentajeCierre = sig(), t.KsVálvula = sig();
        t.PérdidaCarga = sig(), t.Rugosidad = sig(), t.Timbraje = "PN10", t.Velocidad = sig();
    }
    auto& t1 = r.Conducciones[1];
    // The count and the array size are set together, because the writer loops up to the count. The
    // same holds for the accessories and losses below.
    t1.NumVertices = 2;
    t1.Vertices.Redimensiona(2);
    // The third value stays at 0: EscribeVersion stores only X and Y of a vertex.
    t1.Vertices[1] = {10, 5, 0};
    t1.Vertices[2] = {20, 15, 0};
    t1.NumAccesorios = 1;
    t1.Accesorios.Redimensiona(1);
    t1.Accesorios[1].Ks = 0.5f, t1.Accesorios[1].Num = 2, t1.Accesorios[1].Parámetro = "DN100";
    t1.Accesorios[1].Tipo = "Codo 90º", t1.Accesorios[1].Valor = 3;
    t1.NumPérdidas = 2;
    t1.Pérdidas.Redimensiona(2);
    t1.Pérdidas[1] = {1, 10, 2};
    t1.Pérdidas[2] = {2, 20, 1.85f};

    auto& v = r.ValvulasRegulacion[1];
    v.Tipo = 2, v.PresiónConsigna = sig(), v.CaudalLímite = sig(), v.Ks = sig(), v.Diámetro = sig();
    v.Caudal = sig(), v.Velocidad = sig(), v.PérdidaCarga = sig(), v.Comentario = "válvula";
    auto& bo = r.Bombas[1];
    bo.Diámetro = sig(), bo.A = -500, bo.B = 0, bo.C = 50, bo.Caudal = sig(), bo.Velocidad = sig();
    bo.PérdidaCarga = sig(), bo.Comentario = "bomba";
    for (int i = 1; i <= 10; ++i)
        bo.DatosCurva[i] = sig();
    auto& es = r.Elesks[1];
    es.Tipo = 3, es.Diámetro = sig(), es.Longitud = sig(), es.Rugosidad = sig(), es.Caudal = sig();
    es.Velocidad = sig(), es.PérdidaCarga = sig(), es.Comentario = "elesk";
    auto& g = r.ConsumosEnRuta[1];
    g.LongitudTotal = sig(), g.PérdidaCarga = sig(), g.Comentario = "gotero";
    // Two subnodes cut the line into three stretches, so the loop after this one runs to 3. The
    // line that RedCompleta builds must have that shape already, since nothing is resized here.
    for (int i = 1; i <= 2; ++i) {
        g.Subnodos[i].CaudalCalc = sig();
        g.Subnodos[i].PresionCalc = sig();
    }
    for (int i = 1; i <= 3; ++i) {
        auto& s = g.Subelementos[i];
        s.CoefEmisor = sig(), s.EspacioEmisores = sig(), s.ExpEmisor = sig(), s.DiametroInterior = sig();
        s.Reservado = sig(), s.Longitud = sig(), s.Fabricante = "FabT", s.Material = "PE";
        s.Rugosidad = sig(), s.DiametroNominal = sig(), s.PerdidaCargaCalc = sig(), s.CaudalSalida = sig();
        s.CaudalEntrada = sig(), s.FabEmisor = "FabEm", s.TipoEmisor = "Gotero 2 l/h";
    }

    auto& vi = r.Vista;
    vi.MapXMax = 1000, vi.MapYMax = 500, vi.XVis = 800, vi.YVis = 400, vi.Scr = 80;
    vi.ScaleTop = 450, vi.ScaleHeight = -400, vi.ScaleLeft = 10, vi.ScaleWidth = 800;
    vi.PosicionVertical = 3, vi.PosicionHorizontal = 4;
    for (int f = 0; f < 7; ++f)
        for (int w = 0; w < 4; ++w) {
            r.RangosNodos[f][w] = sig();
            r.RangosElementos[f][w] = sig();
        }
    for (int cl = 0; cl < 5; ++cl)
        for (int w = 0; w < 4; ++w) {
            // The value encodes its own position: class 3, column 2 holds 3002 for nodes and 6002
            // for elements. A reader that swaps the two indices is found out.
            r.ColoresLeyendaNodos[cl][w] = 1000 * cl + w;
            r.ColoresLeyendaElementos[cl][w] = 2000 * cl + w;
        }
    r.NumComentarios = 2;
    // The annotation arrays run in parallel, one entry per annotation, so all of them are resized
    // to NumComentarios before any entry is assigned.
    for (auto* a : {&r.TamanoComentarios, &r.SubrayadoComentarios, &r.TachadoComentarios,
                    &r.NegritaComentarios, &r.VisibleComentarios})
        a->Redimensiona(2);
    r.ColorComentarios.Redimensiona(2);
    r.FuenteComentarios.Redimensiona(2);
    r.XComentarios.Redimensiona(2);
    r.YComentarios.Redimensiona(2);
    r.TextoComentarios.Redimensiona(2);
    r.TamanoComentarios[1] = 12, r.NegritaComentarios[1] = 1, r.VisibleComentarios[1] = 1;
    r.ColorComentarios[1] = Variante{3, 255, ""};
    r.FuenteComentarios[1] = Variante{8, 0, "Arial"};
    r.XComentarios[1] = 100, r.YComentarios[1] = 200, r.TextoComentarios[1] = "Sector norte";
    // The second annotation sets neither colour nor font, so those entries keep what the resize
    // gave them, beside a first one that has both.
    r.TamanoComentarios[2] = 8, r.SubrayadoComentarios[2] = 1, r.TachadoComentarios[2] = 1;
    r.XComentarios[2] = 5, r.YComentarios[2] = 6, r.TextoComentarios[2] = "Caseta";
    r.NumGruposDiametro = 3;
    r.NumGruposRugosidad = 2;
    return r;
}

// What reading gives back for a network written from `r`: the file does not
// hold the annotations or a pond's current level.
inline void ComoLeida(Red& r) {
    // Changes r in place, so it is meant for the expected network and not for the one that was
    // read. The nine node kinds get the annotation mark; pipes, pumps, valves and the other
    // elements are left alone.
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        r.NodosUnion[i].Anotacion = MarcaAnotacionNodo;
    for (int i = 1; i <= r.NumEmbalses; ++i)
        r.Embalses[i].Anotacion = MarcaAnotacionNodo;
    for (int i = 1; i <= r.NumBalsas; ++i) {
        r.Balsas[i].Anotacion = MarcaAnotacionNodo;
        // The level at the start is stored, so it is also the current level of a pond that has
        // just been read.
        r.Balsas[i].NivActual = r.Balsas[i].NivInicial;
    }
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i) {
        r.NodosPresionRegulada[i].Anotacion = MarcaAnotacionNodo;
    }
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        r.NodosConsumoConocido[i].Anotacion = MarcaAnotacionNodo;
    for (int i = 1; i <= r.NumHidrantes; ++i)
        r.Hidrantes[i].Anotacion = MarcaAnotacionNodo;
    for (int i = 1; i <= r.NumEmisores; ++i)
        r.Emisores[i].Anotacion = MarcaAnotacionNodo;
    for (int i = 1; i <= r.NumNodosSinCondicion; ++i)
        r.NodosSinCondicion[i].Anotacion = MarcaAnotacionNodo;
    for (int i = 1; i <= r.NumNodosDobleCondicion; ++i)
        r.NodosDobleCondicion[i].Anotacion = MarcaAnotacionNodo;
}

// A writer of the layouts of other versions, for the reading tests.
struct VersionPrueba {
    // Compared only with whole numbers. The default, 35, takes the plain layout with drip lines,
    // their maker texts, pump curves, vapour pressure and groups.
    float version = 35;
    bool listas = true; // variant layout: with text lists
    // Counts from 1, with 0 for none, and has no effect in layouts without extra points. It must
    // not exceed the number of pipes plus one; beyond that the blank pipe would never be placed
    // and the pipe loop would read past the last real one.
    int extraEn = 0;    // variant with extra points: one whose pipe stands at this position
};

inline std::string EscribeVersion(const Red& r, const Ajustes& a, const VersionPrueba& vp) {
    binario::Escritor E;
    const double w = vp.version;
    // Two families share the numbering: these five versions are the variant, all others the plain
    // layout. The flags below therefore cannot be a simple "from version n on". For example, 36
    // has single coordinates, a pump curve and groups but no vapour pressure, while 38 has double
    // coordinates, extra points, vapour pressure and groups but no curve.
    const bool var = w == 31 || w == 32 || w == 36 || w == 37 || w == 38;
    const bool dobles = var && w >= 37;
    const bool extras = var && (w == 32 || w >= 37);
    const bool listas = var && vp.listas;
    // 0 writes no emitter records, 1 writes them without texts (version 30 only) and 2 adds maker
    // and type.
    const int emis = var ? 2 : w == 30 ? 1 : (w >= 33 && w <= 35) ? 2 : 0;
    // Version 34 has the drip lines but not the texts of their stretches, which start after it.
    // The variant has neither, so the drip lines of r do not reach its bytes.
    const bool goteros = !var && w >= 34, textosTramo = !var && w > 34;
    const bool curva = var ? w == 36 : w >= 35, vapor = var ? w >= 37 : w >= 35,
               grupos = var ? w >= 36 : w >= 35;
    // Coordinates and heights go through here, since they alone change width: double in versions
    // 37 and 38, single elsewhere. The other real fields of a node are single in every layout.
    auto co = [&](float v) { dobles ? E.Doble(v) : E.Single(v); };
    auto lista = [&] {
        if (listas) E.Single(1);
    };
    // The end shared by the node records that have an identifier. The list mark goes before the
    // texts and the list text after them; without lists only the two fixed-width texts remain.
    auto idc = [&](const auto& n, int ancho, int anchoC) {
        lista();
        E.Texto(n.Id.str(), ancho);
        E.Texto(n.Comentario.str(), anchoC);
        if (listas) E.Texto("texto de lista", 40);
    };
    // The version goes first, because the layout of everything after it depends on it.
    E.Single(vp.version);
    const auto& v = r.Vista;
    for (float f : {v.MapXMax, v.MapYMax, v.XVis, v.YVis})
        E.Single(f);
    E.Entero16(v.Scr);
    for (float f :
         {v.ScaleTop, v.ScaleHeight, v.ScaleLeft, v.ScaleWidth, v.PosicionVertical, v.PosicionHorizontal})
        E.Single(f);
    // The node records follow in this same order, emitters last. Counts are stored in 16 bits, so
    // none may exceed 32767.
    for (int n :
         {r.NumNodosUnion, r.NumEmbalses, r.NumBalsas, r.NumNodosPresionRegulada, r.NumNodosConsumoConocido,
          r.NumHidrantes, r.NumNodosSinCondicion, r.NumNodosDobleCondicion, r.NumEmisores})
        E.Entero16(static_cast<std::int16_t>(n));
    // Layouts with extra points hold this count even when it is 0; leaving it out would shift
    // everything that follows.
    if (extras) E.Entero16(vp.extraEn ? 1 : 0);
    for (int i = 1; i <= r.NumNodosUnion; ++i) {
        const auto& n = r.NodosUnion[i];
        co(n.X), co(n.Y), co(n.Cota), E.Single(n.AlturaPiezomCalc);
        idc(n, 10, 20);
        // Only junctions carry this value, after their list text, and version 31 lacks it even
        // with lists.
        if (listas && w != 31) E.Entero16(7);
    }
    for (int i = 1; i <= r.NumEmbalses; ++i) {
        const auto& n = r.Embalses[i];
        co(n.X), co(n.Y), co(n.Lámina), E.Single(n.ConsumoCalc);
        idc(n, 10, 20);
    }
    for (int i = 1; i <= r.NumBalsas; ++i) {
        const auto& n = r.Balsas[i];
        co(n.X), co(n.Y), co(n.Cota);
        for (float f : {n.Sección, n.Pendiente, n.NivMax, n.NivMin, n.NivInicial, n.ConsumoCalc})
            E.Single(f);
        idc(n, 10, 20);
    }
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i) {
        const auto& n = r.NodosPresionRegulada[i];
        co(n.X), co(n.Y), co(n.Cota), E.Single(n.AlturaPresión), E.Single(n.ConsumoCalc);
        // The identifier is narrower in the plain layout, 6 against 10, and the comment is 15 wide
        // instead of 20. Both differ from the other node kinds.
        idc(n, var ? 10 : 6, 15);
    }
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        const auto& n = r.NodosConsumoConocido[i];
        co(n.X), co(n.Y), co(n.Cota);
        for (float f : {n.Dotación, n.Demanda, n.DemandaAnterior, n.Probabilidad, n.SuperfRegada,
                        n.CaudalFicticio, n.Rendimiento, n.GradosLibertad})
            E.Single(f);
        E.Entero16(n.Regulación), E.Single(n.PresiónConsigna), E.Entero16(n.TipoSorteo),
            E.Entero16(n.TipoProb);
        E.Single(n.AltPiezCalc);
        idc(n, 10, 20);
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        const auto& n = r.Hidrantes[i];
        co(n.X), co(n.Y), co(n.Cota);
        for (float f :
             {n.Dotación, n.Demanda, n.DemandaAnterior, n.PresiónConsigna, n.Ks, n.N, n.KsParc,
              n.Probabilidad, n.SuperficieRegada, n.CaudalFicticio, n.Rendimiento, n.GradosLibertad})
            E.Single(f);
        E.Entero16(n.Regulación), E.Entero16(n.TipoSorteo), E.Entero16(n.TipoProb);
        E.Single(n.AltPiezCalc), E.Single(n.ConsumoCalc);
        idc(n, 10, 20);
    }
    for (int i = 1; i <= r.NumNodosSinCondicion; ++i) {
        const auto& n = r.NodosSinCondicion[i];
        co(n.X), co(n.Y), co(n.Cota), E.Single(n.AltPiezCalc), E.Single(n.ConsumoCalc);
        idc(n, 10, 20);
    }
    for (int i = 1; i <= r.NumNodosDobleCondicion; ++i) {
        const auto& n = r.NodosDobleCondicion[i];
        co(n.X), co(n.Y), co(n.Cota), E.Single(n.AlturaPresión), E.Single(n.Dotación), E.Single(n.Demanda);
        idc(n, 10, 20);
    }
    if (emis)
        for (int i = 1; i <= r.NumEmisores; ++i) {
            const auto& n = r.Emisores[i];
            // Unlike the nodes above, an emitter starts with its consumption and pipe index, has
            // its coordinates after them, and stores neither identifier nor comment.
            E.Single(n.ConsumoCalc), E.Entero16(n.IndConduccion), co(n.X), co(n.Y), co(n.Cota);
            if (emis == 2) E.Texto(n.FabEmisor.str(), 20), E.Texto(n.TipoEmisor.str(), 20);
            if (listas) lista(), E.Texto("texto de lista", 40);
        }
    if (extras && vp.extraEn) {
        // The extra point names the position of the blank pipe written further down, so both must
        // use the same extraEn.
        E.Single(1), E.Entero16(static_cast<std::int16_t>(vp.extraEn)), co(1), co(2), co(3), E.Entero16(0);
        if (listas) lista(), E.Texto("texto de lista", 40);
    }
    // Used for real pipes and for the blank one alike, so both have the same fields in the same
    // order.
    auto tubo = [&](const RegConduccion& t) {
        E.Single(t.CaudalCalc), E.Entero16(t.Cerrado), E.Texto(t.Comentario.str(), 20);
        E.Single(t.DiametroInterior), E.Single(t.DiametroNominal), E.Texto(t.Id.str(), 10);
        E.Texto(t.Fabricante.str(), 15), E.Single(t.Longitud), E.Texto(t.Material.str(), 15);
        E.Entero16(t.IndNodoFinal), E.Entero16(t.IndNodoInicial), E.Entero16(t.NumVertices);
        for (int k = 1; k <= t.NumVertices; ++k)
            co(t.Vertices[k].X), co(t.Vertices[k].Y);
        E.Entero16(t.GrupoDiseñoInverso), E.Entero16(t.Cerrado), E.Entero16(t.ValvAntirretorno);
        E.Texto(t.TipoVálvula.str(), 15), E.Single(t.PorcentajeCierre), E.Single(t.KsVálvula);
        // Both counts come before either list, whereas the vertex count above stands right before
        // its vertices.
        E.Entero16(t.NumAccesorios), E.Entero16(t.NumPérdidas);
        for (int k = 1; k <= t.NumAccesorios; ++k) {
            const auto& c = t.Accesorios[k];
            E.Single(c.Ks), E.Entero16(c.Num), E.Texto(c.Parámetro.str(), 15), E.Texto(c.Tipo.str(), 25);
            E.Single(c.Valor);
        }
        for (int k = 1; k <= t.NumPérdidas; ++k)
            E.Single(t.Pérdidas[k].Ks), E.Entero16(t.Pérdidas[k].Num), E.Single(t.Pérdidas[k].Nexp);
        E.Single(t.PérdidaCarga), E.Single(t.Rugosidad), E.Entero16(t.TipoNodoFinal),
            E.Texto(t.Timbraje.str(), 8);
        E.Entero16(t.TipoNodoInicial), E.Single(t.Velocidad);
        if (listas) lista(), E.Texto("texto de lista", 40);
    };
    // The blank pipe counts as a stored one, so the total must include it.
    const int guardados = r.NumConducciones + (extras && vp.extraEn ? 1 : 0);
    E.Entero16(static_cast<std::int16_t>(guardados));
    // pos walks the stored positions and i the real pipes, moving on only when one is written.
    // With 3 pipes and extraEn = 2, positions 1 to 4 hold pipe 1, the blank one, pipe 2 and pipe
    // 3.
    for (int pos = 1, i = 1; pos <= guardados; ++pos) {
        if (extras && pos == vp.extraEn)
            tubo(RegConduccion{});
        else
            tubo(r.Conducciones[i++]);
    }
    if (goteros) {
        E.Entero16(static_cast<std::int16_t>(r.NumConsumosEnRuta));
        for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
            const auto& g = r.ConsumosEnRuta[i];
            E.Texto(g.Comentario.str(), 20), E.Texto(g.Id.str(), 10), E.Single(g.LongitudTotal);
            E.Entero16(g.IndNodoFinal), E.Entero16(g.IndNodoInicial), E.Entero16(g.NumSubnodos);
            for (int k = 1; k <= g.NumSubnodos; ++k) {
                const auto& s = g.Subnodos[k];
                // Written as single without going through co: drip lines exist only in the plain
                // layout, which has no double coordinates.
                for (float f : {s.X, s.Y, s.Cota, s.CaudalCalc, s.PresionCalc})
                    E.Single(f);
            }
            // One stretch more than subnodes: 2 subnodes give 3 stretches. The number is not
            // stored, so it has to follow from NumSubnodos.
            for (int k = 1; k <= g.NumSubnodos + 1; ++k) {
                const auto& s = g.Subelementos[k];
                for (float f : {s.CoefEmisor, s.EspacioEmisores, s.ExpEmisor, s.DiametroInterior, s.Reservado,
                                s.Longitud})
                    E.Single(f);
                E.Texto(s.Fabricante.str(), 15), E.Texto(s.Material.str(), 15);
                for (float f :
                     {s.Rugosidad, s.DiametroNominal, s.PerdidaCargaCalc, s.CaudalSalida, s.CaudalEntrada})
                    E.Single(f);
                if (textosTramo) E.Texto(s.FabEmisor.str(), 20), E.Texto(s.TipoEmisor.str(), 20);
            }
            E.Entero16(g.TipoNodoFinal), E.Entero16(g.TipoNodoInicial), E.Single(g.PérdidaCarga);
        }
    }
    E.Entero16(static_cast<std::int16_t>(r.NumBombas));
    for (int i = 1; i <= r.NumBombas; ++i) {
        const auto& b = r.Bombas[i];
        for (float f : {b.A, b.B, b.C, b.Caudal})
            E.Single(f);
        E.Texto(b.Comentario.str(), 20), E.Single(b.Diámetro), E.Texto(b.Id.str(), 10);
        E.Entero16(b.IndNodoFinal), E.Entero16(b.IndNodoInicial), E.Single(b.PérdidaCarga);
        E.Entero16(b.TipoNodoFinal), E.Entero16(b.TipoNodoInicial), E.Single(b.Velocidad);
        // Ten values with no count before them; their presence depends on the version alone.
        if (curva)
            for (int k = 1; k <= 10; ++k)
                E.Single(b.DatosCurva[k]);
        if (listas) lista(), E.Texto("texto de lista", 40);
    }
    E.Entero16(static_cast<std::int16_t>(r.NumValvulasRegulacion));
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        const auto& v = r.ValvulasRegulacion[i];
        E.Single(v.CaudalLímite), E.Single(v.Caudal), E.Texto(v.Comentario.str(), 20), E.Single(v.Diámetro);
        E.Texto(v.Id.str(), 10), E.Single(v.Ks), E.Entero16(v.IndNodoFinal), E.Entero16(v.IndNodoInicial);
        E.Single(v.PérdidaCarga), E.Single(v.PresiónConsigna), E.Entero16(v.TipoNodoFinal),
            E.Entero16(v.Tipo);
        E.Entero16(v.TipoNodoInicial), E.Single(v.Velocidad);
        if (listas) lista(), E.Texto("texto de lista", 40);
    }
    E.Entero16(static_cast<std::int16_t>(r.NumElesks));
    for (int i = 1; i <= r.NumElesks; ++i) {
        const auto& e = r.Elesks[i];
        E.Single(e.Caudal), E.Texto(e.Comentario.str(), 20), E.Single(e.Diámetro), E.Texto(e.Id.str(), 10);
        E.Single(e.Longitud), E.Entero16(e.IndNodoFinal), E.Entero16(e.IndNodoInicial),
            E.Single(e.PérdidaCarga);
        E.Single(e.Rugosidad), E.Entero16(e.TipoNodoFinal), E.Entero16(e.Tipo), E.Entero16(e.TipoNodoInicial);
        E.Single(e.Velocidad);
        if (listas) lista(), E.Texto("texto de lista", 40);
    }
    for (float f : {a.maxiter, a.tipoerror, a.maxresiduo, a.errordinam, a.tipoini, a.valorini, a.relaja,
                    a.condicion, a.viscosidad, a.densidad})
        E.Single(f);
    // Stands between the density and tipoperdidas, so in layouts without it tipoperdidas comes
    // straight after the density.
    if (vapor) E.Single(a.presiondevapor);
    E.Single(a.tipoperdidas);
    if (!var) {
        // The column is the outer loop, so the first index varies fastest: [0][0], [1][0] up to
        // [6][0], then [0][1]. The node table is complete before the element table starts.
        for (int w2 = 0; w2 < 4; ++w2)
            for (int f = 0; f < 7; ++f)
                E.Single(r.RangosNodos[f][w2]);
        for (int w2 = 0; w2 < 4; ++w2)
            for (int f = 0; f < 7; ++f)
                E.Single(r.RangosElementos[f][w2]);
        // Here the two tables are interleaved instead, a node colour and then the element colour
        // of the same cell, both as doubles.
        for (int w2 = 0; w2 < 4; ++w2)
            for (int cl = 0; cl < 5; ++cl)
                E.Doble(r.ColoresLeyendaNodos[cl][w2]), E.Doble(r.ColoresLeyendaElementos[cl][w2]);
        // A fixed 0, whatever r.NumComentarios holds; no annotation of r is written by this
        // function.
        E.Entero16(0);
        if (grupos) E.Entero32(r.NumGruposDiametro), E.Entero32(r.NumGruposRugosidad);
    } else {
        // Versions 31 and 32 have 7 rows per table and later variants 8, which gives 2 * 4 * 7 =
        // 56 or 2 * 4 * 8 = 64 values. They are all 9, so the ranges of r cannot be expected back
        // from a variant.
        const int filas = w <= 32 ? 7 : 8;
        for (int k = 0; k < 2 * 4 * filas; ++k)
            E.Single(9);
        // The colours are not those of r either: 32 tagged integers from 0 to 31.
        for (int k = 0; k < 32; ++k)
            E.EscribeVariante(binario::Variante::DeEntero32(k));
        if (grupos) E.Entero32(r.NumGruposDiametro), E.Entero32(r.NumGruposRugosidad);
        // Version 38 ends with a longer block, where the 16-bit 0 sits after 25 values and a text
        // and has 5 more values behind it. The other variants end with that 0 alone.
        if (w == 38) {
            for (int k = 0; k < 25; ++k)
                E.Single(1);
            E.Texto("", 40), E.Entero16(0);
            for (int k = 0; k < 5; ++k)
                E.Single(1);
        } else {
            E.Entero16(0);
        }
    }
    return E.Datos();
}

} // namespace ombrex::prueba
