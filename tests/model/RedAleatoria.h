#pragma once
// A random valid network holding every node and element kind, for the tables
// that take networks out of the program and back in (the network file, the
// network database, undo and redo): pipes of both loss laws, pumps with their
// curves, the three regulating valves, hydrants open, closed and regulated,
// emitters, drip laterals of several stretches with and without drippers,
// ponds, regulated-pressure nodes, elements without characteristic,
// inverse-design groups, map comments, labels with accents and "Ñ" of every
// length up to the longest, negative coordinates and values at their bounds.
#include "Ajustes.h"
#include "Azar.h"
#include "Module3.h"
#include "RedPrueba.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrex::prueba {

// Shapes of networks and edits that the program once lost: each one stays in
// the tables, and is switched off only while its mend is not in yet.
struct FormasAleatorias {
    // Regulated-pressure labels longer than six characters (two of them may
    // share their first six).
    bool etiquetasLargasPresion = true;
    // Free texts with characters outside Windows-1252 ("ő", "→", "Ω").
    bool textosFueraDe1252 = true;
    // Pipes in inverse-design groups of diameter and of roughness.
    bool gruposDisenoInverso = true;
    // A database imported in place of a network that had map comments.
    bool importacionTrasRedConComentarios = true;
    // Undo after a pipe drawn without its dialog, and after a new emitter.
    bool deshacerTuberiaDibujada = true;
    bool deshacerEmisorNuevo = true;
};

// The shapes the tables run: every one (a shape is switched off here only
// while its mend is not in yet).
inline FormasAleatorias FormasEnPrueba() {
    return {};
}

struct RedAleatoria {
    Red red;
    Ajustes ajustes;
    std::string forma; // what it holds, for the failure messages
};

namespace detalle_azar {

// Characters of labels: letters with and without accents, "Ñ", the signs the
// label check takes ("[" first too, as a section header of other programs).
inline const std::vector<std::string>& LetrasId() {
    static const std::vector<std::string> l = {"A", "B", "C", "N", "Ñ", "ñ", "Á", "É", "í", "Ó", "ú", "Ü",
                                               "ç", "x", "y", "z", "-", ".", "_", "[", "]", "^", "/", "`"};
    return l;
}
inline const std::vector<std::string>& LetrasTexto(bool fuera) {
    static const std::vector<std::string> l = {"a", "b", "Z", " ", "ñ", "Ñ", "á", "º", "ª", "€", "(",
                                               ")", "5", "9", ",", "¿", "?", "!", "ü", "Ç", "%", "-"};
    static const std::vector<std::string> f = [] {
        std::vector<std::string> v = l;
        for (const char* c : {"ő", "→", "Ω"})
            v.push_back(c);
        return v;
    }();
    return fuera ? f : l;
}

} // namespace detalle_azar

// Draws network number `semilla`. Labels are unique over all nodes and over
// all elements, without regard to letter case, as a valid network has them.
inline RedAleatoria GeneraRedAleatoria(std::uint64_t semilla, const FormasAleatorias& formas = FormasEnPrueba()) {
    namespace D = detalle_azar;
    namespace TN = CodigoTipoNodo;
    Azar a(semilla);
    RedAleatoria s;
    Red& r = s.red;
    Capacidades(r, 24);
    r.MaxVertices = 4;
    Ajustes& aj = s.ajustes;
    const bool hw = a.P(0.5);
    aj.tipoperdidas = hw ? 1.0f : 0.0f;
    aj.maxiter = static_cast<float>(a.P(0.2) ? 99 : a.E(1, 98));
    aj.tipoerror = static_cast<float>(a.E(1, 2));
    aj.maxresiduo = a.F(1e-4, 0.01);
    aj.errordinam = a.F(1e-3, 0.1);
    aj.tipoini = static_cast<float>(a.E(0, 1));
    aj.valorini = a.F(0, 5);
    aj.relaja = a.F(0.1, 1);
    aj.condicion = a.F(1e-4, 0.01);
    aj.viscosidad = a.F(0.0009, 0.0013);
    aj.densidad = a.F(990, 1010);
    aj.presiondevapor = a.F(0, 1);
    s.forma = std::string(hw ? "Hazen-Williams" : "Darcy-Weisbach");

    int numero = 0;
    const bool largasPresion = formas.etiquetasLargasPresion;
    // A label: letters (a "[" first now and then) and a unique number, 1 to
    // 10 characters; the number last keeps labels apart whatever the case.
    auto etiqueta = [&](int ancho) {
        const std::string n = std::to_string(++numero);
        const int libres = std::max(0, ancho - static_cast<int>(n.size()));
        const int letras = a.P(0.25) ? libres : a.E(0, libres);
        std::string id;
        for (int k = 0; k < letras; ++k) {
            const auto& l = D::LetrasId();
            std::string c = l[static_cast<std::size_t>(a.E(0, static_cast<int>(l.size()) - 1))];
            if (k == 0 && a.P(0.1)) c = "[";
            id += c;
        }
        return id + n;
    };
    auto frase = [&](int ancho) {
        std::string t;
        const int n = a.P(0.2) ? ancho : a.E(0, ancho);
        const auto& l = D::LetrasTexto(formas.textosFueraDe1252);
        for (int k = 0; k < n; ++k)
            t += l[static_cast<std::size_t>(a.E(0, static_cast<int>(l.size()) - 1))];
        // Texts are stored blank-padded: no blank of their own at either end.
        return texto::Recorta(t);
    };
    auto coord = [&] { return a.P(0.1) ? a.F(-200, 0) : a.F(0, 2000); };
    auto res = [&] { return a.P(0.3) ? 0.0f : a.F(-50, 150); };
    auto nodo = [&](auto& n) {
        n.X = coord();
        n.Y = coord();
        n.Id = etiqueta(10);
        n.Comentario = frase(20);
    };

    r.NumNodosUnion = a.E(2, 6);
    for (int i = 1; i <= r.NumNodosUnion; ++i) {
        auto& n = r.NodosUnion[i];
        nodo(n);
        n.Cota = a.F(0, 500);
        n.AlturaPiezomCalc = res();
    }
    r.NumEmbalses = a.E(1, 2);
    for (int i = 1; i <= r.NumEmbalses; ++i) {
        auto& n = r.Embalses[i];
        nodo(n);
        n.Lámina = a.F(0, 600);
        n.ConsumoCalc = res();
    }
    r.NumBalsas = a.E(0, 2);
    for (int i = 1; i <= r.NumBalsas; ++i) {
        auto& n = r.Balsas[i];
        nodo(n);
        n.Cota = a.F(0, 500), n.Sección = a.F(1, 5000), n.Pendiente = a.F(0, 3);
        n.NivMin = a.F(0, 1), n.NivMax = a.F(2, 10), n.NivInicial = a.F(n.NivMin, n.NivMax);
        n.NivActual = n.NivInicial;
        n.ConsumoCalc = res();
    }
    r.NumNodosPresionRegulada = a.E(0, 3);
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i) {
        auto& n = r.NodosPresionRegulada[i];
        nodo(n);
        if (!largasPresion) n.Id = etiqueta(6);
        n.Comentario = frase(15);
        n.Cota = a.F(0, 500), n.AlturaPresión = a.F(0, 80), n.ConsumoCalc = res();
    }
    if (largasPresion && r.NumNodosPresionRegulada >= 2 && a.P(0.5)) {
        // Two labels alike in their first six characters.
        r.NodosPresionRegulada[1].Id = "PRESION" + std::to_string(++numero);
        r.NodosPresionRegulada[2].Id = "PRESION" + std::to_string(++numero);
        s.forma += ", etiquetas de presión regulada iguales en seis caracteres";
    }
    auto demanda = [&](auto& n) {
        n.Dotación = a.F(0.0001, 0.02);
        n.Demanda = a.P(0.3) ? 0.0f : n.Dotación; // closed or open
        n.DemandaAnterior = n.Demanda == 0 ? n.Dotación : a.F(0, 0.02);
        n.Probabilidad = a.F(0, 1), n.CaudalFicticio = a.F(0, 2), n.Rendimiento = a.F(0.5, 1);
        n.GradosLibertad = a.F(0, 1);
        n.Regulación = static_cast<std::int16_t>(a.E(0, 1));
        n.PresiónConsigna = a.F(0, 60);
        n.TipoSorteo = static_cast<std::int16_t>(a.E(0, 1));
        n.TipoProb = static_cast<std::int16_t>(a.E(-1, 1));
    };
    r.NumNodosConsumoConocido = a.E(0, 3);
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        auto& n = r.NodosConsumoConocido[i];
        nodo(n);
        n.Cota = a.F(0, 500);
        demanda(n);
        n.SuperfRegada = a.F(0, 50), n.AltPiezCalc = res();
    }
    r.NumHidrantes = a.E(1, 4);
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        auto& n = r.Hidrantes[i];
        nodo(n);
        n.Cota = a.F(0, 500);
        demanda(n);
        n.Ks = a.F(0, 30000), n.N = a.F(1, 2), n.KsParc = a.F(0, 30000), n.SuperficieRegada = a.F(0, 50);
        n.AltPiezCalc = res(), n.ConsumoCalc = res();
    }
    r.NumNodosSinCondicion = a.E(0, 2);
    for (int i = 1; i <= r.NumNodosSinCondicion; ++i) {
        auto& n = r.NodosSinCondicion[i];
        nodo(n);
        n.Cota = a.F(0, 500), n.AltPiezCalc = res(), n.ConsumoCalc = res();
    }
    r.NumNodosDobleCondicion = a.E(0, 2);
    for (int i = 1; i <= r.NumNodosDobleCondicion; ++i) {
        auto& n = r.NodosDobleCondicion[i];
        nodo(n);
        n.Cota = a.F(0, 500), n.AlturaPresión = a.F(0, 80), n.Dotación = a.F(0, 0.02), n.Demanda = a.F(0, 0.02);
    }

    // Ends of elements: any node but an emitter.
    struct Ext {
        int t, i;
    };
    std::vector<Ext> nodos;
    for (int t = TN::NodoUnion; t <= TN::NodoDobleCondicion; ++t)
        for (int i = 1; i <= Module3::NumNodosDeTipo(t, r); ++i)
            nodos.push_back({t, i});
    auto extremos = [&](auto& e) {
        const int k = a.E(0, static_cast<int>(nodos.size()) - 1);
        int l = a.E(0, static_cast<int>(nodos.size()) - 2);
        if (l >= k) ++l;
        e.TipoNodoInicial = static_cast<std::int16_t>(nodos[static_cast<std::size_t>(k)].t);
        e.IndNodoInicial = static_cast<std::int16_t>(nodos[static_cast<std::size_t>(k)].i);
        e.TipoNodoFinal = static_cast<std::int16_t>(nodos[static_cast<std::size_t>(l)].t);
        e.IndNodoFinal = static_cast<std::int16_t>(nodos[static_cast<std::size_t>(l)].i);
        e.Id = etiqueta(10);
        e.Comentario = frase(20);
    };
    auto rugosidad = [&] { return hw ? a.F(90, 150) : a.F(1e-6, 2e-3); };
    int gruposD = 0, gruposR = 0;
    auto tubo = [&](RegConduccion& t, bool emisor) {
        t.Longitud = a.P(0.1) ? 0.01f : a.F(1, 3000);
        t.DiametroInterior = a.F(0.01, 1), t.DiametroNominal = a.P(0.2) ? -1.0f : a.F(0.01, 1.2);
        t.Rugosidad = rugosidad();
        t.Fabricante = frase(15), t.Material = frase(15), t.Timbraje = frase(8);
        t.Cerrado = static_cast<std::int16_t>(a.P(0.2));
        t.ValvAntirretorno = static_cast<std::int16_t>(a.P(0.2));
        t.TipoVálvula = a.P(0.5) ? std::string("<Ninguna>") : frase(15);
        t.PorcentajeCierre = a.P(0.3) ? 100.0f : a.F(0, 100), t.KsVálvula = a.F(0, 10);
        t.CaudalCalc = res(), t.Velocidad = res(), t.PérdidaCarga = res();
        if (!emisor && formas.gruposDisenoInverso && a.P(0.4)) {
            if (a.P(0.5))
                t.GrupoDiseñoInverso = static_cast<std::int16_t>(a.E(1, 3)), gruposD = std::max<int>(gruposD, t.GrupoDiseñoInverso);
            else
                t.GrupoDiseñoInverso = static_cast<std::int16_t>(-a.E(1, 3)),
                gruposR = std::max<int>(gruposR, -t.GrupoDiseñoInverso);
        }
        if (!emisor) {
            t.NumVertices = static_cast<std::int16_t>(a.E(0, r.MaxVertices));
            t.Vertices.Redimensiona(t.NumVertices);
            for (int v = 1; v <= t.NumVertices; ++v)
                t.Vertices[v] = {coord(), coord(), 0};
        }
        t.NumAccesorios = static_cast<std::int16_t>(a.E(0, 2));
        t.Accesorios.Redimensiona(t.NumAccesorios);
        for (int k = 1; k <= t.NumAccesorios; ++k)
            t.Accesorios[k] = {frase(25), frase(15), a.F(0, 10), static_cast<std::int16_t>(a.E(1, 5)),
                               a.F(0, 5)};
        t.NumPérdidas = static_cast<std::int16_t>(a.E(0, 2));
        t.Pérdidas.Redimensiona(t.NumPérdidas);
        for (int k = 1; k <= t.NumPérdidas; ++k)
            t.Pérdidas[k] = {static_cast<std::int16_t>(a.E(1, 4)), a.F(0, 5), a.F(1, 2)};
    };

    const int tubos = a.E(1, 8), emisores = a.E(0, 3);
    std::vector<bool> esEmisor(static_cast<std::size_t>(tubos), false);
    for (int k = 0; k < emisores; ++k)
        esEmisor.insert(esEmisor.begin() + a.E(0, static_cast<int>(esEmisor.size())), true);
    for (bool em : esEmisor) {
        auto& t = r.Conducciones[++r.NumConducciones];
        extremos(t);
        if (em) {
            const int e = ++r.NumEmisores;
            auto& n = r.Emisores[e];
            n.X = coord(), n.Y = coord(), n.Cota = a.F(0, 500), n.ConsumoCalc = res();
            n.IndConduccion = static_cast<std::int16_t>(r.NumConducciones);
            n.KsEmisor = a.F(0.1, 10), n.NEmisor = a.F(0.4, 1);
            n.FabEmisor = frase(20), n.TipoEmisor = frase(20);
            t.TipoNodoFinal = TN::Emisor;
            t.IndNodoFinal = static_cast<std::int16_t>(e);
        }
        tubo(t, em);
    }
    r.NumGruposDiametro = std::max(1, gruposD);
    r.NumGruposRugosidad = std::max(1, gruposR);
    if (gruposD + gruposR > 0) s.forma += ", grupos de diseño inverso";

    r.NumValvulasRegulacion = a.E(0, 3);
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        auto& v = r.ValvulasRegulacion[i];
        extremos(v);
        v.Tipo = static_cast<std::int16_t>(a.E(0, 2));
        v.PresiónConsigna = a.F(0, 80), v.CaudalLímite = a.F(0, 0.5), v.Ks = a.F(0, 10), v.Diámetro = a.F(0.02, 1);
        v.Caudal = res(), v.Velocidad = res(), v.PérdidaCarga = res();
    }
    r.NumBombas = a.E(0, 2);
    for (int i = 1; i <= r.NumBombas; ++i) {
        auto& b = r.Bombas[i];
        extremos(b);
        b.Diámetro = a.F(0.05, 1), b.A = a.F(-5000, -1), b.B = a.F(-50, 50), b.C = a.F(5, 150);
        for (int k = 1; k <= 10; ++k)
            b.DatosCurva[k] = a.F(0, 200);
        b.Caudal = res(), b.Velocidad = res(), b.PérdidaCarga = res();
    }
    r.NumElesks = a.E(0, 2);
    for (int i = 1; i <= r.NumElesks; ++i) {
        auto& e = r.Elesks[i];
        extremos(e);
        e.Tipo = static_cast<std::int16_t>(a.E(1, 4));
        e.Diámetro = a.F(0.01, 1), e.Longitud = a.F(0.1, 500), e.Rugosidad = rugosidad();
        e.Caudal = res(), e.Velocidad = res(), e.PérdidaCarga = res();
    }
    r.NumConsumosEnRuta = a.E(0, 2);
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
        auto& g = r.ConsumosEnRuta[i];
        extremos(g);
        g.NumSubnodos = static_cast<std::int16_t>(a.E(1, 3));
        g.Subnodos.Redimensiona(g.NumSubnodos);
        g.Subelementos.Redimensiona(g.NumSubnodos + 1);
        for (int k = 1; k <= g.NumSubnodos; ++k)
            g.Subnodos[k] = {coord(), coord(), a.F(0, 500), res(), res()};
        float total = 0;
        for (int k = 1; k <= g.NumSubnodos + 1; ++k) {
            auto& e = g.Subelementos[k];
            // A stretch with drippers, or a blind one.
            if (a.P(0.7)) {
                e.CoefEmisor = a.F(1e-7, 1e-5), e.ExpEmisor = a.F(0, 1), e.EspacioEmisores = a.F(0.2, 1.5);
                e.FabEmisor = frase(20), e.TipoEmisor = frase(20);
            }
            e.DiametroInterior = a.F(0.008, 0.03), e.Longitud = a.F(1, 200), e.Rugosidad = rugosidad();
            e.Fabricante = frase(15), e.Material = frase(15), e.DiametroNominal = a.F(0.01, 0.04);
            e.PerdidaCargaCalc = res(), e.CaudalSalida = res(), e.CaudalEntrada = res();
            total += e.Longitud;
        }
        g.LongitudTotal = total;
        g.PérdidaCarga = res();
    }

    // The map view, legend tables and comments.
    auto& v = r.Vista;
    v.MapXMax = a.F(2000, 5000), v.MapYMax = a.F(2000, 5000), v.XVis = a.F(100, 2000), v.YVis = a.F(100, 2000);
    v.Scr = static_cast<std::int16_t>(a.P(0.3) ? (a.P(0.5) ? 1 : 100) : a.E(1, 100));
    v.ScaleLeft = a.F(0, 1000), v.ScaleWidth = a.F(100, 2000), v.ScaleTop = a.F(100, 3000),
    v.ScaleHeight = -a.F(100, 2000);
    v.PosicionVertical = static_cast<float>(a.E(0, 1000)), v.PosicionHorizontal = static_cast<float>(a.E(0, 1000));
    for (int f = 0; f < 7; ++f)
        for (int w = 0; w < 4; ++w) {
            r.RangosNodos[f][w] = f == 6 ? static_cast<float>(a.E(0, 1)) : a.F(0, 100);
            r.RangosElementos[f][w] = f == 6 ? static_cast<float>(a.E(0, 1)) : a.F(0, 100);
        }
    for (int cl = 0; cl < 5; ++cl)
        for (int w = 0; w < 4; ++w) {
            r.ColoresLeyendaNodos[cl][w] = a.E(0, 0xFFFFFF);
            r.ColoresLeyendaElementos[cl][w] = a.E(0, 0xFFFFFF);
        }
    const int nc = a.E(0, 3);
    for (auto* c : {&r.TamanoComentarios, &r.SubrayadoComentarios, &r.TachadoComentarios,
                    &r.NegritaComentarios, &r.VisibleComentarios})
        c->Redimensiona(nc);
    r.ColorComentarios.Redimensiona(nc);
    r.FuenteComentarios.Redimensiona(nc);
    r.XComentarios.Redimensiona(nc);
    r.YComentarios.Redimensiona(nc);
    r.TextoComentarios.Redimensiona(nc);
    for (int k = 1; k <= nc; ++k) {
        r.TamanoComentarios[k] = static_cast<std::int16_t>(a.E(6, 30));
        r.SubrayadoComentarios[k] = static_cast<std::int16_t>(a.E(0, 1));
        r.TachadoComentarios[k] = static_cast<std::int16_t>(a.E(0, 1));
        r.NegritaComentarios[k] = static_cast<std::int16_t>(a.E(0, 1));
        r.VisibleComentarios[k] = static_cast<std::int16_t>(a.E(0, 1));
        if (a.P(0.5)) r.ColorComentarios[k] = Variante{3, static_cast<double>(a.E(0, 0xFFFFFF)), ""};
        if (a.P(0.5)) r.FuenteComentarios[k] = Variante{8, 0, a.P(0.5) ? "Arial" : "Times New Roman"};
        r.XComentarios[k] = coord(), r.YComentarios[k] = coord();
        r.TextoComentarios[k] = frase(25);
    }
    r.NumComentarios = nc;
    if (nc > 0) s.forma += ", comentarios";
    return s;
}

// Calls f on every free text and label the network file stores.
template <class F> void CadaTexto(Red& r, F f) {
    auto nodos = [&](auto& a, int n) {
        for (int i = 1; i <= n; ++i)
            f(a[i].Id), f(a[i].Comentario);
    };
    nodos(r.NodosUnion, r.NumNodosUnion);
    nodos(r.Embalses, r.NumEmbalses);
    nodos(r.Balsas, r.NumBalsas);
    nodos(r.NodosPresionRegulada, r.NumNodosPresionRegulada);
    nodos(r.NodosConsumoConocido, r.NumNodosConsumoConocido);
    nodos(r.Hidrantes, r.NumHidrantes);
    nodos(r.NodosSinCondicion, r.NumNodosSinCondicion);
    nodos(r.NodosDobleCondicion, r.NumNodosDobleCondicion);
    nodos(r.ValvulasRegulacion, r.NumValvulasRegulacion);
    nodos(r.Bombas, r.NumBombas);
    nodos(r.Elesks, r.NumElesks);
    for (int i = 1; i <= r.NumEmisores; ++i)
        f(r.Emisores[i].FabEmisor), f(r.Emisores[i].TipoEmisor);
    for (int i = 1; i <= r.NumConducciones; ++i) {
        auto& t = r.Conducciones[i];
        f(t.Id), f(t.Comentario), f(t.Fabricante), f(t.Material), f(t.Timbraje), f(t.TipoVálvula);
        for (int k = 1; k <= t.NumAccesorios; ++k)
            f(t.Accesorios[k].Tipo), f(t.Accesorios[k].Parámetro);
    }
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
        auto& g = r.ConsumosEnRuta[i];
        f(g.Id), f(g.Comentario);
        for (int k = 1; k <= g.NumSubnodos + 1; ++k) {
            auto& e = g.Subelementos[k];
            f(e.Fabricante), f(e.Material), f(e.FabEmisor), f(e.TipoEmisor);
        }
    }
    for (int k = 1; k <= r.NumComentarios; ++k)
        f(r.TextoComentarios[k]);
}

} // namespace ombrex::prueba
