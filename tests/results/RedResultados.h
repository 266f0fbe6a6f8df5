/*
 * Fills one network with literal values, so that the text of a listing can be worked out by hand;
 * no calculation is run. The arrays get their size first, then each kind gets its count and its
 * records, and the network is returned by value. Elements refer to nodes by a type code and an
 * index, mostly junctions 1 and 2, so the order of the records matters as much as their contents.
 * Several values are chosen to differ in sign, letter case or last decimal, so that a field taken
 * by mistake shows up.
 */
#pragma once
// A small network with every node and element kind and results set in code,
// for the results listings.
#include "Red.h"

namespace ombrex::prueba {

inline Red RedConResultados() {
    // Records are numbered from 1 and every array is larger than its count, for example 4 places
    // for 2 junctions, so a listing has to stop at the Num fields.
    Red r;
    // Generic because each array holds a different record type, and by reference so that the
    // network's own array is resized.
    auto dim = [](auto& a, int n) { a.Redimensiona(n); };
    dim(r.NodosUnion, 4);
    dim(r.Embalses, 2);
    dim(r.Balsas, 2);
    dim(r.NodosPresionRegulada, 2);
    dim(r.NodosConsumoConocido, 2);
    dim(r.Hidrantes, 2);
    dim(r.NodosSinCondicion, 2);
    dim(r.NodosDobleCondicion, 2);
    dim(r.Emisores, 2);
    dim(r.Conducciones, 4);
    dim(r.Bombas, 3);
    dim(r.ValvulasRegulacion, 5);
    dim(r.Elesks, 3);
    dim(r.ConsumosEnRuta, 2);

    r.NumNodosUnion = 2;
    r.NodosUnion[1] = {};
    // In plain character order "TU10" comes before "TU2", the reverse of the index order used
    // here.
    r.NodosUnion[1].Id = "TU2";
    r.NodosUnion[1].Cota = 100;
    r.NodosUnion[1].AlturaPiezomCalc = 130.5f;
    r.NodosUnion[1].X = 0;
    r.NodosUnion[1].Y = 0;
    r.NodosUnion[2].Id = "TU10";
    r.NodosUnion[2].Cota = 90;
    // Head minus elevation is 85.25 - 90 = -4.75, a negative pressure; junction 1 gives 130.5 -
    // 100 = 30.5.
    r.NodosUnion[2].AlturaPiezomCalc = 85.25f; // below its elevation
    r.NodosUnion[2].X = 100;
    r.NodosUnion[2].Y = 50;

    r.NumEmbalses = 1;
    r.Embalses[1].Id = "EMB1";
    r.Embalses[1].Lámina = 150;
    r.Embalses[1].ConsumoCalc = -0.05f;
    // With negative flows the maximum is the one nearest zero: -0.01 is above -0.02, and -0.03 is
    // the minimum.
    r.Embalses[1].MaxConsumo = -0.01f;
    r.Embalses[1].SumaConsumo = -0.02f;
    r.Embalses[1].MinConsumo = -0.03f;

    r.NumBalsas = 1;
    // Lower case on purpose beside "EMB1": comparing the ids with or without regard to case can
    // give different orders.
    r.Balsas[1].Id = "emb2";
    r.Balsas[1].Cota = 140;
    r.Balsas[1].NivActual = 2.5f;
    r.Balsas[1].ConsumoCalc = -0.01f;

    r.NumNodosPresionRegulada = 1;
    r.NodosPresionRegulada[1].Id = "PR1";
    r.NodosPresionRegulada[1].Cota = 50;
    r.NodosPresionRegulada[1].AlturaPresión = 35;
    r.NodosPresionRegulada[1].ConsumoCalc = 0.003f;

    r.NumNodosConsumoConocido = 1;
    r.NodosConsumoConocido[1].Id = "CC1";
    r.NodosConsumoConocido[1].Cota = 80;
    // 120 - 80 gives a pressure of 40, the same as SumaPresion and halfway between the 35 and 45
    // of the extremes.
    r.NodosConsumoConocido[1].AltPiezCalc = 120;
    r.NodosConsumoConocido[1].Demanda = 0.004f;
    r.NodosConsumoConocido[1].MaxPresion = 45;
    r.NodosConsumoConocido[1].SumaPresion = 40;
    r.NodosConsumoConocido[1].MinPresion = 35;

    r.NumHidrantes = 1;
    r.Hidrantes[1].Id = "H1";
    r.Hidrantes[1].Cota = 100;
    // The pressure is about 25.12345, so it can be told from the 25 of SumaPresion, and its
    // decimals show how a listing rounds.
    r.Hidrantes[1].AltPiezCalc = 125.12345f;
    r.Hidrantes[1].ConsumoCalc = 0.012f;
    r.Hidrantes[1].Demanda = 0.015f;
    r.Hidrantes[1].MaxPresion = 30;
    r.Hidrantes[1].SumaPresion = 25;
    r.Hidrantes[1].MinPresion = 20;
    r.Hidrantes[1].MaxConsumo = 0.02f;
    r.Hidrantes[1].SumaConsumo = 0.01f;
    r.Hidrantes[1].MinConsumo = 0;

    r.NumNodosSinCondicion = 1;
    r.NodosSinCondicion[1].Id = "SC1";
    r.NodosSinCondicion[1].Cota = 10;
    r.NodosSinCondicion[1].AltPiezCalc = 20;
    r.NodosSinCondicion[1].ConsumoCalc = 0.001f;

    r.NumNodosDobleCondicion = 1;
    r.NodosDobleCondicion[1].Id = "DC1";
    r.NodosDobleCondicion[1].Cota = 10;
    r.NodosDobleCondicion[1].AlturaPresión = 5;
    r.NodosDobleCondicion[1].Demanda = 0.002f;

    // Pipes: TUB1 (3 vertices), TUB2 (4 vertices), EPIPE the emitter's own pipe.
    r.NumConducciones = 3;
    // References into the arrays are held from here on, so the arrays must already have their
    // final size.
    auto& t1 = r.Conducciones[1];
    t1.Id = "TUB1";
    t1.TipoNodoInicial = CodigoTipoNodo::NodoUnion;
    t1.IndNodoInicial = 1;
    t1.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
    t1.IndNodoFinal = 2;
    t1.Longitud = 250.5f;
    t1.DiametroInterior = 0.2f;
    t1.Rugosidad = 0.0000015f;
    t1.PérdidaCarga = 1.23456f;
    t1.CaudalCalc = 0.0123f;
    t1.Velocidad = 0.39f;
    t1.NumVertices = 3;
    t1.Vertices.Redimensiona(3);
    t1.Vertices[1] = {10, 10, 0};
    t1.Vertices[2] = {20, 30, 0};
    t1.Vertices[3] = {40, 40, 0};
    auto& t2 = r.Conducciones[2];
    // Takes over the end nodes, length and results of TUB1, so the two pipes differ in id and
    // vertices alone.
    t2 = t1;
    t2.Id = "TUB2";
    t2.NumVertices = 4;
    // An even number of vertices has no middle one. The midpoint between vertices 2 and 3 is (20,
    // 30), the same point as the middle vertex of TUB1.
    t2.Vertices.Redimensiona(4);
    t2.Vertices[1] = {0, 0, 0};
    t2.Vertices[2] = {10, 20, 0};
    t2.Vertices[3] = {30, 40, 0};
    t2.Vertices[4] = {90, 90, 0};
    auto& ep = r.Conducciones[3];
    ep.Id = "EPIPE";
    ep.TipoNodoInicial = CodigoTipoNodo::NodoUnion;
    ep.IndNodoInicial = 1;
    // The pipe names emitter 1, and that emitter names pipe 3 through IndConduccion. Both indices
    // have to change together.
    ep.TipoNodoFinal = CodigoTipoNodo::Emisor;
    ep.IndNodoFinal = 1;

    r.NumEmisores = 1;
    r.Emisores[1].IndConduccion = 3;
    r.Emisores[1].Cota = 12;
    r.Emisores[1].X = 7;
    r.Emisores[1].Y = 8;
    r.Emisores[1].ConsumoCalc = 0.0005f;
    r.Emisores[1].SumaConsumo = 0.0004f;

    r.NumBombas = 2;
    for (int i = 1; i <= 2; ++i) {
        auto& b = r.Bombas[i];
        b.Id = i == 1 ? "B1" : "B2";
        b.TipoNodoInicial = CodigoTipoNodo::Embalse;
        b.IndNodoInicial = 1;
        b.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
        b.IndNodoFinal = 1;
        b.Diámetro = 0.3f;
        b.PérdidaCarga = -40.5f;
        b.Caudal = 0.05f;
        b.Velocidad = 0.7f;
    }
    r.Bombas[1].Potencia = 12.345f;
    r.Bombas[1].Energia = 1234.5f;
    // This pump has zero power and energy although its flow is the same 0.05 as the first one's.
    r.Bombas[2].Potencia = 0;
    r.Bombas[2].Energia = 0;

    r.NumValvulasRegulacion = 4;
    for (int i = 1; i <= 4; ++i) {
        auto& v = r.ValvulasRegulacion[i];
        // The number in the id is i - 1, equal to Estado: V0 to V3 have states 0 to 3, and types
        // 0, 1, 2 and 0.
        v.Id = "V" + std::to_string(i - 1);
        v.TipoNodoInicial = CodigoTipoNodo::NodoUnion;
        v.IndNodoInicial = 1;
        v.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
        v.IndNodoFinal = 2;
        v.Tipo = static_cast<std::int16_t>((i - 1) % 3);
        v.Estado = static_cast<std::int16_t>(i - 1);
        v.Diámetro = 0.1f;
        v.PérdidaCarga = 2;
        v.Caudal = 0.01f;
        v.Velocidad = 1.2f;
    }

    r.NumElesks = 2;
    auto& ka = r.Elesks[1];
    ka.Id = "KACT";
    ka.TipoNodoInicial = CodigoTipoNodo::NodoUnion;
    ka.IndNodoInicial = 1;
    ka.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
    ka.IndNodoFinal = 2;
    ka.Estado = 1;
    // Negative here and positive in KPAS below, so both signs of the loss occur, one with each
    // value of Estado.
    ka.PérdidaCarga = -12.34567f;
    ka.Caudal = 0.02f;
    ka.Velocidad = 0.5f;
    auto& kp = r.Elesks[2];
    // Keeps the end nodes, flow and velocity of KACT; the fields that differ are set below.
    kp = ka;
    kp.Id = "KPAS";
    kp.Estado = 0;
    kp.PérdidaCarga = 0.5f;
    kp.Longitud = 10;
    kp.Diámetro = 0.15f;
    kp.Rugosidad = 0.001f;

    r.NumConsumosEnRuta = 1;
    auto& g = r.ConsumosEnRuta[1];
    g.Id = "GOT1";
    g.TipoNodoInicial = CodigoTipoNodo::NodoUnion;
    g.IndNodoInicial = 1;
    g.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
    g.IndNodoFinal = 2;
    g.LongitudTotal = 90;
    g.NumSubnodos = 2;
    g.Subnodos.Redimensiona(2);
    g.Subnodos[1] = {30, 15, 0, 0, 0};
    g.Subnodos[2] = {60, 35, 0, 0, 0};
    // Two subnodes cut the line into three pieces, and 3 x 30 makes the total length of 90.
    g.Subelementos.Redimensiona(3);
    for (int j = 1; j <= 3; ++j) {
        auto& s = g.Subelementos[j];
        s.Longitud = 30;
        s.DiametroInterior = 0.016f;
        s.PerdidaCargaCalc = 0.12345f;
        // Entry flows are 0.0003, 0.0002 and 0.0001. Each exit flow equals the next entry, and the
        // last exit is 0.
        s.CaudalEntrada = 0.0001f * static_cast<float>(4 - j);
        s.CaudalSalida = 0.0001f * static_cast<float>(3 - j);
        s.VelocidadCalc = 0.5f;
    }
    // Three times 0.12345 is 0.37035, so the last decimal tells this field from a sum over the
    // pieces.
    g.PérdidaCarga = 0.37036f;
    g.CaudalEmitido = 0.0003f;
    g.MaxCaudal = 0.0004f;
    g.SumaCaudal = 0.0003f;
    g.MinCaudal = 0.0002f;
    g.SumaVelocidad = 0.45f;
    g.SumaPerdidaUnitaria = 0.004f;
    return r;
}

} // namespace ombrex::prueba
