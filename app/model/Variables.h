#pragma once
// The program-wide settings: defaults of new nodes and elements, drawing
// options and calculation parameters. They are loaded from and saved to the
// settings database (BaseDatosInicializacion); the values written here are the
// factory values, the same rows the shipped Var.mdb holds in VarOriginal.
#include <array>
#include <cstdint>
#include <string>

namespace ombrex {

struct VariablesPrograma {
    // Label prefixes of new Ids, each held in 4 characters: junction, reservoir,
    // pond, hydrant, regulated pressure, known consumption, double condition,
    // no condition, emitter, pipe, valve, pump, drip lateral.
    std::array<std::string, 13> PrEti{"NU  ", "EMB ", "BAL ", "HID ", "PRG ", "CC  ", "DC  ",
                                      "SC  ", "EMS ", "TU  ", "VALV", "BOM ", "GOT "};

    // Colours as red + 256·green + 65536·blue.
    std::int32_t colordefondo = 16777215;  // white
    std::int32_t colordelineas = 10485760; // dark blue
    std::int32_t colordebombas = 192;      // dark red
    std::int32_t colordevalvulas = 32768;  // green
    std::int32_t colordeelesk = 8388736;   // purple
    std::int32_t ColordeSeleccion = 33023; // orange
    std::int32_t colordegoteros = 8421376; // teal

    float DefAlt = 20;    // pressure head of new regulated-pressure and double-condition nodes, mca
    float DefP1 = 5;      // irrigated area of new consumption nodes and hydrants, ha
    float DefP2 = 0.6f;   // fictitious continuous flow, l/(s·ha)
    float DefP3 = 0.75f;  // efficiency
    float DefPte = 1.5f;  // slope of new ponds
    float DefSec = 1000;  // bottom area of new ponds, m2
    float DefNM = 5;      // maximum level of new ponds, m
    float DefNmin = 0.5f; // minimum level of new ponds, m
    float defNI = 4;      // initial level of new ponds, m
    float defPR = 30;     // set pressure of new hydrants, mca
    float defCL = 10000;  // hydrant loss coefficient, s2/m5
    float defKs = 20000;  // plot loss coefficient, s2/m5
    float defN = 2;       // plot exponent
    std::array<float, 4> DefBo{0.15f, -2000, 0, 60}; // new pumps: diameter (m), A, B, C of H = A·Q² + B·Q + C
    std::array<float, 4> Defval{
        0.1f, 4000, 30, 0.01f}; // new valves: diameter (m), open Ks, set pressure (mca), limit flow (m3/s)

    std::int16_t groslin = 1;   // line width 1..3
    std::int16_t groscircu = 2; // node size: 1 small, 2 medium, 3 large
    std::int16_t ApertAutom = 1;
    std::int16_t PerdidasBifurcaciones = 0;
    std::int16_t Flechicas = 0;

    std::array<float, 3> DefGot{0.0136f, 0.000007f,
                                0.5f}; // new drip laterals: diameter (m), roughness (m), spacing (m)

    // Calculation parameters.
    float maxiter = 50;
    float tipoerror = 1; // 1 heads, 2 flows
    float maxresiduo = 0.001f;
    float errordinam = 0.001f;
    float tipoini = 2;  // start from a velocity (pumps from their curves)
    float valorini = 1; // m/s
    float relaja = 1;
    float condicion = 1000;
    float viscosidad = 0.001002f; // water at 20 °C, kg/(m·s)
    float densidad = 998.2f;      // kg/m3
    float tipoperdidas = 9;       // laminar + Colebrook
    float DefCota = 0;            // elevation of new nodes, m
    float DefDota = 0;            // allocation of new consumption nodes, m3/s
    float DefDiam = 0.1f;         // inner diameter of new pipes, m
    float DefRugo = 0.0001f;      // absolute roughness of new pipes and laterals, m
    // New emitters: elevation (stored), then the diameter and roughness that follow DefDiam and DefRugo.
    std::array<float, 3> DefEmi{0, 0.1f, 0.0001f};
    float presiondevapor = 0.239f; // water at 20 °C, m of water column

    bool operator==(const VariablesPrograma&) const = default;
};

// The one instance the program works with.
VariablesPrograma& Variables();

} // namespace ombrex
