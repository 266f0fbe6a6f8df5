/*
 * Gathers the calculated results of the network records into one list per variable and node kind,
 * from which the class bounds are taken, and carries the range tables and class colours between
 * the network model and the legend state. Each recalculation keeps the same order: settle which
 * side holds the valid tables, read the records, compute the bounds in the legend state, then
 * write the tables back. Leaving out the last step would lose the new bounds at the next
 * synchronisation, which copies the model over the legend.
 */
#include "RangosRed.h"

#include <cmath>

namespace ombrex::leyenda {

// The record arrays are read from index 1 up to their counter. A kind without a meaningful value
// for a variable pushes nothing, so that it cannot pull the bounds towards a made-up zero.
EntradaRangos EntradaDesdeRed(const Red& r) {
    EntradaRangos d;
    d.NumNodos = CuentasNodos(r);
    for (int i = 1; i <= r.NumNodosUnion; ++i) {
        const auto& n = r.NodosUnion[i];
        d.AlturaPiezometrica[NodoUnion].push_back(n.AlturaPiezomCalc);
        // Pressure is the calculated head less the elevation: a head of 85 over an elevation of 60
        // gives 25.
        d.Presion[NodoUnion].push_back(n.AlturaPiezomCalc - n.Cota);
        d.Cota[NodoUnion].push_back(n.Cota);
    }
    for (int i = 1; i <= r.NumEmbalses; ++i) {
        const auto& n = r.Embalses[i];
        d.Consumo[Embalse].push_back(n.ConsumoCalc);
        // The one stored level of this kind stands for both head and elevation, so no pressure is
        // listed.
        d.AlturaPiezometrica[Embalse].push_back(n.Lámina);
        d.Cota[Embalse].push_back(n.Lámina);
    }
    for (int i = 1; i <= r.NumBalsas; ++i) {
        const auto& n = r.Balsas[i];
        d.Consumo[Balsa].push_back(n.ConsumoCalc);
        // Head is the elevation plus the current level, 100 + 3.5 = 103.5, while the elevation
        // list takes 100 alone.
        d.AlturaPiezometrica[Balsa].push_back(n.Cota + n.NivActual);
        d.Cota[Balsa].push_back(n.Cota);
    }
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i) {
        const auto& n = r.NodosPresionRegulada[i];
        d.Consumo[NodoPresionRegulada].push_back(n.ConsumoCalc);
        // This kind stores the pressure, so the head is derived by adding the elevation, the
        // reverse of the junction nodes above.
        d.AlturaPiezometrica[NodoPresionRegulada].push_back(n.AlturaPresión + n.Cota);
        d.Presion[NodoPresionRegulada].push_back(n.AlturaPresión);
        d.Cota[NodoPresionRegulada].push_back(n.Cota);
    }
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        const auto& n = r.NodosConsumoConocido[i];
        d.Consumo[NodoConsumoConocido].push_back(n.Demanda);
        d.AlturaPiezometrica[NodoConsumoConocido].push_back(n.AltPiezCalc);
        d.Presion[NodoConsumoConocido].push_back(n.AltPiezCalc - n.Cota);
        d.Cota[NodoConsumoConocido].push_back(n.Cota);
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        const auto& n = r.Hidrantes[i];
        d.Consumo[Hidrante].push_back(n.ConsumoCalc);
        d.AlturaPiezometrica[Hidrante].push_back(n.AltPiezCalc);
        d.Presion[Hidrante].push_back(n.AltPiezCalc - n.Cota);
        d.Cota[Hidrante].push_back(n.Cota);
    }
    for (int i = 1; i <= r.NumNodosSinCondicion; ++i) {
        const auto& n = r.NodosSinCondicion[i];
        d.Consumo[NodoSinCondicion].push_back(n.ConsumoCalc);
        d.AlturaPiezometrica[NodoSinCondicion].push_back(n.AltPiezCalc);
        d.Presion[NodoSinCondicion].push_back(n.AltPiezCalc - n.Cota);
        d.Cota[NodoSinCondicion].push_back(n.Cota);
    }
    for (int i = 1; i <= r.NumNodosDobleCondicion; ++i) {
        const auto& n = r.NodosDobleCondicion[i];
        d.Consumo[NodoDobleCondicion].push_back(n.Demanda);
        d.AlturaPiezometrica[NodoDobleCondicion].push_back(n.AlturaPresión + n.Cota);
        d.Presion[NodoDobleCondicion].push_back(n.AlturaPresión);
        d.Cota[NodoDobleCondicion].push_back(n.Cota);
    }
    for (int i = 1; i <= r.NumEmisores; ++i) {
        const auto& n = r.Emisores[i];
        d.Consumo[Emisor].push_back(n.ConsumoCalc);
        // The head listed is the elevation itself. The pressure would come out as zero for all of
        // them, and it is left out.
        d.AlturaPiezometrica[Emisor].push_back(n.Cota);
        d.Cota[Emisor].push_back(n.Cota);
    }
    // All element kinds go through here, which keeps the four lists equally long and in the same
    // order. Flow, velocity and head loss count by magnitude, so a flow of -0.2 enters as 0.2.
    auto elemento = [&](float q, float v, float h, float diam) {
        d.Caudal.push_back(std::fabs(q));
        d.Velocidad.push_back(std::fabs(v));
        d.PerdidaCarga.push_back(std::fabs(h));
        d.Diametro.push_back(diam);
    };
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& t = r.Conducciones[i];
        elemento(t.CaudalCalc, t.Velocidad, t.PérdidaCarga, t.DiametroInterior);
    }
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
        const auto& g = r.ConsumosEnRuta[i];
        // Velocity and diameter come from the first subelement. Without subelements both enter as
        // 0, and index 1 is not touched.
        const bool tramo = g.Subelementos.Ultimo() >= 1;
        elemento(g.CaudalEmitido, tramo ? g.Subelementos[1].VelocidadCalc : 0.0f, g.PérdidaCarga,
                 tramo ? g.Subelementos[1].DiametroInterior : 0.0f);
    }
    for (int i = 1; i <= r.NumBombas; ++i) {
        const auto& b = r.Bombas[i];
        elemento(b.Caudal, b.Velocidad, b.PérdidaCarga, b.Diámetro);
    }
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        const auto& v = r.ValvulasRegulacion[i];
        elemento(v.Caudal, v.Velocidad, v.PérdidaCarga, v.Diámetro);
    }
    for (int i = 1; i <= r.NumElesks; ++i) {
        const auto& v = r.Elesks[i];
        elemento(v.Caudal, v.Velocidad, v.PérdidaCarga, v.Diámetro);
    }
    return d;
}

void TomaTablas(EstadoLeyenda& e, const Red& r) {
    e.RangosNodos = r.RangosNodos;
    e.RangosElementos = r.RangosElementos;
    e.ColoresLeyendaNodos = r.ColoresLeyendaNodos;
    e.ColoresLeyendaElementos = r.ColoresLeyendaElementos;
}

void DevuelveTablas(const EstadoLeyenda& e, Red& r) {
    r.RangosNodos = e.RangosNodos;
    r.RangosElementos = e.RangosElementos;
    r.ColoresLeyendaNodos = e.ColoresLeyendaNodos;
    r.ColoresLeyendaElementos = e.ColoresLeyendaElementos;
}

// The model wins as soon as one colour component in either table differs from 0. Only the colours
// are tested; the range tables simply follow them in the same direction.
void SincronizaConRed(EstadoLeyenda& e, Red& r) {
    bool vacias = true;
    for (const auto& fila : r.ColoresLeyendaNodos)
        for (double c : fila)
            if (c != 0) vacias = false;
    for (const auto& fila : r.ColoresLeyendaElementos)
        for (double c : fila)
            if (c != 0) vacias = false;
    if (vacias)
        DevuelveTablas(e, r);
    else
        TomaTablas(e, r);
}

// The model's tables are taken first, so that whatever ActivaParaRedNueva leaves untouched comes
// from this network and not from the one shown before.
void ActivaLeyendaRedNueva(Red& r, EstadoLeyenda& e) {
    TomaTablas(e, r);
    ActivaParaRedNueva(e);
    DevuelveTablas(e, r);
}

void CalculaRangosAutomaticos(Red& r, EstadoLeyenda& e, const EstadoPrograma& p) {
    SincronizaConRed(e, r);
    // Read once and used for both sides, nodes and elements.
    const EntradaRangos d = EntradaDesdeRed(r);
    CalculaRangosNodos(e, d, p.EvolucionEnCurso);
    CalculaRangosElementos(e, d, p.EvolucionEnCurso);
    DevuelveTablas(e, r);
}

// Works on the program's shared legend, network and state. It repeats the synchronise, compute and
// write-back order because it may run without its element counterpart.
void CalculaRangosNodosRed() {
    EstadoLeyenda& e = Leyenda();
    SincronizaConRed(e, red());
    CalculaRangosNodos(e, EntradaDesdeRed(red()), estado().EvolucionEnCurso);
    DevuelveTablas(e, red());
}

void CalculaRangosElementosRed() {
    EstadoLeyenda& e = Leyenda();
    SincronizaConRed(e, red());
    CalculaRangosElementos(e, EntradaDesdeRed(red()), estado().EvolucionEnCurso);
    DevuelveTablas(e, red());
}

} // namespace ombrex::leyenda
