#pragma once
// The user's settings: display preferences, label prefixes, defaults of new
// items and calculation parameters. They live in the settings database; until
// one is installed, the factory values below hold.
//
//   ombrex::ajustes()                    the program-wide settings
//   ombrex::EstableceFuenteAjustes(&f)   installs the settings database
//   ombrex::CargaPreferencias()          what a network reset runs
//
// Names are the settings' own keys. Colours are red + 256·green + 65536·blue.
// The factory values are those of the shipped database's VarOriginal rows.
#include "TextoFijo.h"

#include <array>

namespace ombrex {

struct Ajustes {
    // label prefixes of new items, by PrEti index (not by node kind):
    // 0 junction, 1 reservoir, 2 pond, 3 hydrant, 4 regulated pressure,
    // 5 known consumption, 6 double condition, 7 no condition, 8 emitter,
    // 9 pipe, 10 regulating valve, 11 pump, 12 drip lateral
    std::array<TextoFijo<4>, 13> PrEti{"NU", "EMB", "BAL", "HID",  "PRG", "CC", "DC",
                                       "SC", "EMS", "TU",  "VALV", "BOM", "GOT"};

    // map colours
    long colordefondo = 16777215;  // white
    long colordelineas = 10485760; // dark blue
    long colordebombas = 192;      // dark red
    long colordevalvulas = 32768;  // green
    long colordeelesk = 8388736;   // purple
    long ColordeSeleccion = 33023; // orange
    long colordegoteros = 8421376; // teal

    // defaults of new nodes
    float DefAlt = 20;    // pressure head of regulated-pressure and double-condition nodes (mca)
    float DefP1 = 5;      // irrigated area (ha)
    float DefP2 = 0.6f;   // fictitious continuous flow (l/s ha)
    float DefP3 = 0.75f;  // efficiency
    float DefPte = 1.5f;  // pond wall slope
    float DefSec = 1000;  // pond bottom area (m2)
    float DefNM = 5;      // pond maximum level
    float DefNmin = 0.5f; // pond minimum level
    float defNI = 4;      // pond initial level
    float defPR = 30;     // hydrant set pressure (mca)
    float defCL = 10000;  // hydrant loss coefficient ("Ks Hidrante")
    float defKs = 20000;  // plot loss coefficient ("Ks Parcela")
    float defN = 2;       // plot exponent ("N Parcela")
    std::array<float, 4> DefBo{0.15f, -2000, 0, 60}; // pump: diameter (m), A, B, C
    std::array<float, 4> Defval{0.1f, 4000, 30,
                                0.01f}; // valve: diameter (m), open Ks, set pressure, limit flow

    // switches
    int groslin = 1;   // line width 1 … 3
    int groscircu = 2; // node size 1 small, 2 medium, 3 large
    int ApertAutom = 1;
    int PerdidasBifurcaciones = 0;
    int Flechicas = 0;

    std::array<float, 3> DefGot{0.0136f, 0.000007f, 0.5f}; // lateral: diameter (m), roughness, spacing (m)

    // calculation parameters
    float maxiter = 50;
    float tipoerror = 1; // 1 heads, 2 flows
    float maxresiduo = 0.001f;
    float errordinam = 0.001f;
    float tipoini = 2; // 1 Reynolds, 2 velocity (pumps excepted), 3 Reynolds (pumps excepted)
    float valorini = 1;
    float relaja = 1;
    float condicion = 1000;
    float viscosidad = 0.001002f; // water at 20 °C, kg/m s
    float densidad = 998.2f;      // kg/m3
    float tipoperdidas = 9;       // laminar + Colebrook
    float DefCota = 0;
    float DefDota = 0;
    float DefDiam = 0.1f;
    float DefRugo = 0.0001f;
    std::array<float, 3> DefEmi{0, 0.1f, 0.0001f}; // elevation; entries 1 and 2 follow DefDiam, DefRugo
    float presiondevapor = 0.239f;                 // water at 20 °C, m
};

// Where the settings come from. The settings database implements it.
class FuenteAjustes {
  public:
    virtual ~FuenteAjustes() = default;
    // Both report their own failures to the user and answer false.
    virtual bool CargaPreferencias(Ajustes& a) = 0;
    virtual bool CargaParametrosCalculo(Ajustes& a) = 0;
};

Ajustes& ajustes();
// Installs `f` (not owned) and returns the previous one; nullptr: factory values only.
FuenteAjustes* EstableceFuenteAjustes(FuenteAjustes* f);
// Reload from the installed source; without one the settings stay as they are.
bool CargaPreferencias();
bool CargaParametrosCalculo();

} // namespace ombrex
