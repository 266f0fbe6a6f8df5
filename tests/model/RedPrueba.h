#pragma once
// A small network with every node and element kind, for the model tests.
#include "Red.h"
#include "ficheros.h"

namespace ombrex::prueba {

inline void Capacidades(Red& r, int max) {
    for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosPresionRegulada,
                   &r.MaxNodosConsumoConocido, &r.MaxHidrantes, &r.MaxEmisores, &r.MaxNodosSinCondicion,
                   &r.MaxNodosDobleCondicion, &r.MaxConducciones, &r.MaxConsumosEnRuta,
                   &r.MaxValvulasRegulacion, &r.MaxBombas, &r.MaxElesks})
        *m = max;
    r.MaxConsignas = 25;
    ficheros::DimensionaRed(r);
}

template <class E> E Extremos(int ti, int ii, int tf, int iff, const char* id) {
    E e;
    e.TipoNodoInicial = static_cast<std::int16_t>(ti);
    e.IndNodoInicial = static_cast<std::int16_t>(ii);
    e.TipoNodoFinal = static_cast<std::int16_t>(tf);
    e.IndNodoFinal = static_cast<std::int16_t>(iff);
    e.Id = id;
    return e;
}

// Nodes: junctions NU1 (0,0,100) and NU2 (30,40,100); reservoir EMB1 (Lámina 130);
// pond BAL1; regulated-pressure PRG1; known-consumption CC1; hydrant HID1;
// no-condition SC1; double-condition DC1; emitter 1 owning pipe 3 "EMS1".
// Elements: pipes TU1 (NU1→NU2), TU2 (NU2→HID1), EMS1 (CC1→emitter 1);
// valve VALV1 (EMB1→NU1); pump BOM1 (BAL1→NU1); elesk ESK1 (PRG1→SC1);
// drip lateral GOT1 (DC1→NU2) with two sub-nodes.
inline Red RedCompleta() {
    Red r;
    Capacidades(r, 10);
    auto nodo = [](auto& n, float x, float y, float z, const char* id) {
        n.X = x;
        n.Y = y;
        n.Cota = z;
        n.Id = id;
    };
    nodo(r.NodosUnion[1], 0, 0, 100, "NU1");
    nodo(r.NodosUnion[2], 30, 40, 100, "NU2");
    r.NumNodosUnion = 2;
    r.Embalses[1].X = -10;
    r.Embalses[1].Y = 5;
    r.Embalses[1].Lámina = 130;
    r.Embalses[1].Id = "EMB1";
    r.NumEmbalses = 1;
    nodo(r.Balsas[1], -20, 0, 90, "BAL1");
    r.NumBalsas = 1;
    nodo(r.NodosPresionRegulada[1], 50, 0, 95, "PRG1");
    r.NumNodosPresionRegulada = 1;
    nodo(r.NodosConsumoConocido[1], 60, 10, 96, "CC1");
    r.NumNodosConsumoConocido = 1;
    nodo(r.Hidrantes[1], 70, 20, 97, "HID1");
    r.NumHidrantes = 1;
    nodo(r.NodosSinCondicion[1], 80, 30, 98, "SC1");
    r.NumNodosSinCondicion = 1;
    nodo(r.NodosDobleCondicion[1], 90, 40, 99, "DC1");
    r.NumNodosDobleCondicion = 1;
    r.Emisores[1].X = 65;
    r.Emisores[1].Y = 15;
    r.Emisores[1].Cota = 96;
    r.Emisores[1].IndConduccion = 3;
    r.Emisores[1].KsEmisor = 2.5f;
    r.Emisores[1].NEmisor = 0.5f;
    r.NumEmisores = 1;

    r.Conducciones[1] = Extremos<RegConduccion>(0, 1, 0, 2, "TU1");
    r.Conducciones[2] = Extremos<RegConduccion>(0, 2, 5, 1, "TU2");
    r.Conducciones[3] = Extremos<RegConduccion>(4, 1, 8, 1, "EMS1");
    r.NumConducciones = 3;
    r.ValvulasRegulacion[1] = Extremos<RegValvulaRegulacion>(1, 1, 0, 1, "VALV1");
    r.NumValvulasRegulacion = 1;
    r.Bombas[1] = Extremos<RegBomba>(2, 1, 0, 1, "BOM1");
    r.NumBombas = 1;
    r.Elesks[1] = Extremos<RegElesk>(3, 1, 6, 1, "ESK1");
    r.NumElesks = 1;
    r.ConsumosEnRuta[1] = Extremos<RegConsumoEnRuta>(7, 1, 0, 2, "GOT1");
    r.ConsumosEnRuta[1].NumSubnodos = 2;
    r.ConsumosEnRuta[1].Subnodos.Redimensiona(2);
    r.ConsumosEnRuta[1].Subnodos[1] = {60, 40, 99, 0, 0};
    r.ConsumosEnRuta[1].Subnodos[2] = {45, 40, 99, 0, 0};
    r.ConsumosEnRuta[1].Subelementos.Redimensiona(3);
    r.NumConsumosEnRuta = 1;
    return r;
}

} // namespace ombrex::prueba
