/*
 * Checks the text, visibility and enabled state of the rows in the information menus for nodes and
 * elements. Each test takes its own network from RedConResultados, so its edits do not reach the
 * others. MenuNodo or MenuElemento builds a list of items from a kind, an index starting at 1 and
 * a SituacionMenu; De picks one row by name, and On or Off states what it should be. A menu is a
 * snapshot: after the network changes it has to be built again.
 */
#include "RedResultados.h"
#include "MenusInformacion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::mapa;

namespace {

// The defaulted comparison covers all three fields, so a row with the right caption still fails if
// it is hidden or disabled.
struct Estado {
    std::string caption;
    bool visible, habilitado;
    bool operator==(const Estado&) const = default;
};
// Lets the test library print a mismatch as text such as "Cota" visible activo; it is found by
// argument lookup because it shares the namespace of Estado.
std::ostream& operator<<(std::ostream& o, const Estado& e) {
    return o << '"' << e.caption << '"' << (e.visible ? " visible" : " oculto")
             << (e.habilitado ? " activo" : " inactivo");
}

// Returns the first row of that name. A missing row records a failure and yields an empty, hidden,
// disabled state, so a check that a row is hidden cannot pass just because the row does not exist.
Estado De(const std::vector<ItemMenu>& m, const std::string& nombre) {
    for (const ItemMenu& i : m)
        if (i.Nombre == nombre) return {i.Caption, i.Visible, i.Habilitado};
    ADD_FAILURE() << "no item " << nombre;
    return {};
}

// The first flag says whether results exist. The second stands for the draw view, in which these
// menus give nothing, and the third brings out the energy row of a pump.
const SituacionMenu ConRes{true, false, false, false};
const SituacionMenu SinRes{false, false, false, false};

Estado On(const std::string& c) {
    return {c, true, true};
}
// A row without a value stays visible but disabled, which differs from a hidden row.
Estado Off(const std::string& c) {
    return {c, true, false};
}

} // namespace

TEST(MenuNodo, RowsByKindWithAndWithoutResults) {
    const Red r = prueba::RedConResultados();
    struct Caso {
        int tipo;
        SituacionMenu s;
        Estado cons, piez, pres;
    };
    // What is known before a calculation depends on the kind: a reservoir shows its 150 m without
    // results, while a junction has to wait for them. With results the first junction shows 130,5
    // m of piezometric head, and less its elevation of 100 m that leaves the 30,5 mca of pressure.
    // A hydrant changes from its demand, 0,015, to the consumption found, 0,012. Trailing blanks
    // in the captions count in the comparison, and the node without condition has none.
    const Caso casos[] = {
        {CodigoTipoNodo::NodoUnion, SinRes, On("Consumo      nulo"), Off("Alt. Piez. no calculada "),
         Off("Alt. Pres. no calculada ")},
        {CodigoTipoNodo::NodoUnion, ConRes, On("Consumo      nulo"), On("Alt. Piez.      130,5 m"),
         On("Alt. Pres.      30,5 mca")},
        {CodigoTipoNodo::Embalse, SinRes, Off("Consumo no calculado"), On("Alt. Piez.      150 m"),
         On("Alt. Pres.      0mca")},
        {CodigoTipoNodo::Embalse, ConRes, On("Consumo     -0,05 m3/s"), On("Alt. Piez.      150 m"),
         On("Alt. Pres.      0mca")},
        {CodigoTipoNodo::Balsa, SinRes, Off("Consumo no calculado"), On("Alt. Piez.      142,5 m"),
         On("Alt. Pres.      2,5 mca")},
        {CodigoTipoNodo::NodoPresionRegulada, SinRes, Off("Consumo no calculado"),
         On("Alt. Piez.      85,0 m"), On("Alt. Pres.      35,0 mca")},
        {CodigoTipoNodo::NodoConsumoConocido, SinRes, On("Consumo     0,004 m3/s"),
         Off("Alt. Piez. no calculada "), Off("Alt. Pres. no calculada ")},
        {CodigoTipoNodo::Hidrante, SinRes, On("Demanda    0,015 m3/s"), Off("Alt. Piez. no calculada "),
         Off("Alt. Pres. no calculada ")},
        {CodigoTipoNodo::Hidrante, ConRes, On("Consumo     0,012 m3/s"), On("Alt. Piez.      125,123 m"),
         On("Alt. Pres.      25,123 mca")},
        {CodigoTipoNodo::NodoSinCondicion, SinRes, Off("Consumo no calculado"),
         Off("Alt. Piez. no calculada"), Off("Alt. Pres. no calculada")},
        {CodigoTipoNodo::NodoDobleCondicion, SinRes, On("Consumo     0,002 m3/s"),
         On("Alt. Piez.      15,0 m"), On("Alt. Pres.      5,0 mca")},
        {CodigoTipoNodo::Emisor, SinRes, Off("Consumo no calculado"), On("Alt. Piez.      12,0 m"),
         On("Alt. Pres.     nula")},
    };
    for (const Caso& c : casos) {
        const auto m = MenuNodo(c.tipo, 1, c.s, r);
        // Stops the test when no menu came back, since the lines below dereference it.
        ASSERT_TRUE(m) << c.tipo;
        EXPECT_EQ(De(*m, "cons"), c.cons) << c.tipo;
        EXPECT_EQ(De(*m, "altpiez"), c.piez) << c.tipo;
        EXPECT_EQ(De(*m, "altpres"), c.pres) << c.tipo;
        EXPECT_FALSE(De(*m, "compl").visible);
        EXPECT_FALSE(De(*m, "graevo").visible); // shown only by the state browser
    }
    const auto m = MenuNodo(CodigoTipoNodo::NodoUnion, 1, SinRes, r);
    EXPECT_EQ(De(*m, "Nodo_num"), On("Nodo           TU2"));
    EXPECT_EQ(De(*m, "Cota"), On("Cota            100 m"));
    // A pressure head below zero keeps its sign.
    EXPECT_EQ(De(*MenuNodo(CodigoTipoNodo::NodoUnion, 2, ConRes, r), "altpres"),
              On("Alt. Pres.      -4,75 mca"));
    // The time-graph items a kind offers.
    EXPECT_FALSE(De(*m, "graevo_consumo").visible);
    EXPECT_TRUE(De(*m, "graevo_presion").visible);
    EXPECT_TRUE(De(*MenuNodo(CodigoTipoNodo::Balsa, 1, SinRes, r), "graevo_nivel").visible);
}

TEST(MenuNodo, StaleIndexOrDrawViewGiveNothing) {
    const Red r = prueba::RedConResultados();
    EXPECT_FALSE(MenuNodo(CodigoTipoNodo::NodoUnion, 99, ConRes, r));
    EXPECT_FALSE(MenuNodo(12, 1, ConRes, r));
    // Index 1 of this kind gives a menu in the test above, so the second flag alone accounts for
    // the empty result.
    EXPECT_FALSE(MenuNodo(CodigoTipoNodo::NodoUnion, 1, {true, true, false, false}, r));
    EXPECT_FALSE(MenuElemento(CodigoTipoElemento::Conduccion, 99, ConRes, r));
    EXPECT_FALSE(MenuElemento(CodigoTipoElemento::Conduccion, 1, {true, true, false, false}, r));
}

TEST(MenuElemento, PipeAndValve) {
    Red r = prueba::RedConResultados();
    auto m = *MenuElemento(CodigoTipoElemento::Conduccion, 1, ConRes, r);
    EXPECT_EQ(De(m, "Elem_num"), On("Conducción    TUB1"));
    EXPECT_EQ(De(m, "Ni"), On("Nodo inicial     TU2"));
    EXPECT_EQ(De(m, "nf"), On("Nodo final       TU10"));
    EXPECT_EQ(De(m, "lo"), On("Longitud         250,5 m"));
    EXPECT_EQ(De(m, "Di"), On("Diám. int.        0,2 m"));
    // Small values go to exponent notation and keep the decimal comma.
    EXPECT_EQ(De(m, "ru"), On("Rugosidad      1,5E-06"));
    EXPECT_EQ(De(m, "pc"), On("Pérd. Carga    1,235 m"));
    EXPECT_EQ(De(m, "Ca"), On("Caudal            0,0123 m3/s"));
    EXPECT_EQ(De(m, "vel"), On("Velocidad        0,39 m/s"));
    // These nine rows have to be present in the menu, as De fails on an unknown name, but they
    // stay hidden in the plain results view.
    for (const char* n : {"pcma", "pcme", "pcmi", "cama", "came", "cami", "vema", "veme", "vemi"})
        EXPECT_FALSE(De(m, n).visible) << n;

    // A positive group makes the diameter the unknown of the pipe, and -1 below makes it the
    // roughness. The row of such an unknown stays enabled while it says "no calculado"; the loss,
    // flow and velocity rows are disabled.
    r.Conducciones[1].GrupoDiseñoInverso = 2;
    m = *MenuElemento(CodigoTipoElemento::Conduccion, 1, SinRes, r);
    EXPECT_EQ(De(m, "Di"), On("Diám. int. no calculado"));
    EXPECT_EQ(De(m, "pc"), Off("Pérd. Carga no calculada"));
    EXPECT_EQ(De(m, "Ca"), Off("Caudal no calculado"));
    EXPECT_EQ(De(m, "vel"), Off("Velocidad no calculada"));
    r.Conducciones[1].GrupoDiseñoInverso = -1;
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::Conduccion, 1, SinRes, r), "ru"),
              On("Rugosidad no calculada"));

    const std::string valvula = "Válvula" + std::string(12, ' ');
    // Valves 1 to 4 are named V0 to V3. The state is added to the name only with results, and the
    // blanks before it differ: one before "(Pasiva)", two before the other states.
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::ValvulaRegulacion, 1, ConRes, r), "Elem_num"),
              On(valvula + "V0"));
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::ValvulaRegulacion, 2, ConRes, r), "Elem_num"),
              On(valvula + "V1  (Regulando)"));
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::ValvulaRegulacion, 3, ConRes, r), "Elem_num"),
              On(valvula + "V2 (Pasiva)"));
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::ValvulaRegulacion, 4, ConRes, r), "Elem_num"),
              On(valvula + "V3  (Cerrada)"));
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::ValvulaRegulacion, 4, SinRes, r), "Elem_num"),
              On(valvula + "V3"));
    m = *MenuElemento(CodigoTipoElemento::ValvulaRegulacion, 3, ConRes, r); // Tipo 2: flow-limiting
    // Row names are places in the menu, not contents: for this valve "Di" holds the flow limit and
    // "lo" a loss coefficient, where a pipe has its diameter and length.
    EXPECT_EQ(De(m, "Di"), On("Caudal Límite  0 m3/s"));
    EXPECT_EQ(De(m, "lo"), On("Ks val.abierta  0 s2/m"));
}

TEST(MenuElemento, PumpHeadPowerAndEnergy) {
    Red r = prueba::RedConResultados();
    auto m = *MenuElemento(CodigoTipoElemento::Bomba, 1, ConRes, r);
    // The name is filled with blanks to ten characters: "B1" and eight more. The captions of the
    // drip lateral do the same with "GOT1" and six.
    EXPECT_EQ(De(m, "Elem_num"), On("Bomba" + std::string(12, ' ') + "B1        "));
    EXPECT_EQ(De(m, "lo"), On("A                   0,0"));
    EXPECT_EQ(De(m, "pc"), On("Alt. impulsion   40,5 m"));
    EXPECT_EQ(De(m, "pcma"), On("Potencia no calculada")); // a power curve with a zero coefficient
    EXPECT_FALSE(De(m, "pcme").visible);

    // With these three coefficients different from zero the power can be shown; with a zero among
    // them the row said it was not calculated.
    r.Bombas[1].DatosCurva[8] = r.Bombas[1].DatosCurva[9] = r.Bombas[1].DatosCurva[10] = 1;
    // Setting the third flag makes the energy row visible; under ConRes it was hidden for the same
    // pump.
    m = *MenuElemento(CodigoTipoElemento::Bomba, 1, {true, false, true, false}, r);
    EXPECT_EQ(De(m, "pcma"), On("Potencia" + std::string(9, ' ') + "12,345 Kw"));
    EXPECT_EQ(De(m, "pcme"), On("Energía" + std::string(10, ' ') + "1234,5 Kw * h"));
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::Bomba, 2, {true, false, true, false}, r), "pcme"),
              On("Energía no calculada"));

    // The sign of the loss decides the reading. A positive loss means the pump adds no head, so
    // the heading turns into a warning and the "pc" row changes from a pumping head to a loss of
    // 3,0 m.
    r.Bombas[1].PérdidaCarga = 3;
    m = *MenuElemento(CodigoTipoElemento::Bomba, 1, ConRes, r);
    EXPECT_EQ(De(m, "Elem_num"), On("¡Desbordamiento de la bomba !"));
    EXPECT_EQ(De(m, "pc"), On("Pérd. Carga    3,0 m"));
    // Without results the stored loss of 3 is not shown, although it is still in the record.
    m = *MenuElemento(CodigoTipoElemento::Bomba, 1, SinRes, r);
    EXPECT_EQ(De(m, "pcma"), Off("Potencia no calculada"));
    EXPECT_EQ(De(m, "pc"), Off("Pérd. Carga no calculada"));
}

TEST(MenuElemento, ElementWithoutCharacteristic) {
    Red r = prueba::RedConResultados();
    // Active (negative loss) after a calculation: headed as a pump, no velocity.
    r.Elesks[1].Tipo = 1;
    auto m = *MenuElemento(CodigoTipoElemento::Elesk, 1, ConRes, r);
    EXPECT_EQ(De(m, "Elem_num"), On("Elemento  Bomba "));
    EXPECT_FALSE(De(m, "lo").visible);
    EXPECT_EQ(De(m, "pc"), On("Alt. Impulsión   12,346 m"));
    EXPECT_TRUE(De(m, "Ca").visible);
    EXPECT_FALSE(De(m, "vel").visible);
    // Passive, solving for its length, without results.
    r.Elesks[2].Tipo = 3;
    m = *MenuElemento(CodigoTipoElemento::Elesk, 2, SinRes, r);
    EXPECT_EQ(De(m, "lo"), On("Longitud no calculada"));
    EXPECT_EQ(De(m, "Di"), On("Diámetro        0,15 m"));
    EXPECT_FALSE(De(m, "pc").visible);
    EXPECT_FALSE(De(m, "Ca").visible);
    // In a passive element Tipo chooses the unknown: 1 the Ks, 2 the diameter, 3 the length and 4
    // the roughness. With 1 the "lo" row carries the Ks and the diameter row is hidden.
    r.Elesks[2].Tipo = 1;
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::Elesk, 2, SinRes, r), "lo"), On("Ks no calculada"));
    EXPECT_FALSE(De(*MenuElemento(CodigoTipoElemento::Elesk, 2, SinRes, r), "Di").visible);
}

TEST(MenuElemento, DripLateral) {
    Red r = prueba::RedConResultados();
    auto m = *MenuElemento(CodigoTipoElemento::ConsumoEnRuta, 1, SinRes, r);
    EXPECT_EQ(De(m, "Elem_num"), On("Elem.Cons.Ruta  GOT1      "));
    EXPECT_EQ(De(m, "Ni"), On("Nodo inicial" + std::string(9, ' ') + "TU2       "));
    EXPECT_EQ(De(m, "lo"), On("Longitud" + std::string(13, ' ') + "90 m"));
    // The first two result rows stay enabled without a value, while the three after them are
    // disabled.
    EXPECT_EQ(De(m, "Di"), On("Pérd. Carga no calculada"));
    EXPECT_EQ(De(m, "ru"), On("Caudal  inicial no calculado"));
    EXPECT_EQ(De(m, "pc"), Off("Caudal  final no calculado"));
    EXPECT_EQ(De(m, "Ca"), Off("Velocidad inicial no calculada"));
    EXPECT_EQ(De(m, "vel"), Off("Velocidad final no calculada"));

    m = *MenuElemento(CodigoTipoElemento::ConsumoEnRuta, 1, ConRes, r);
    EXPECT_EQ(De(m, "Di"), On("Pérd. Carga" + std::string(8, ' ') + "0,37 m"));
    // Flows of a lateral are given in litres per hour: 1080,0 l/h is 0,0003 m3/s, at 3 600 000 l/h
    // for each m3/s.
    EXPECT_EQ(De(m, "ru"), On("Caudal inicial" + std::string(6, ' ') + "1080,0 l/h"));
    EXPECT_EQ(De(m, "pc"), On("Caudal final" + std::string(8, ' ') + "0,0 l/h"));
    EXPECT_EQ(De(m, "vel"), On("Velocidad final" + std::string(3, ' ') + "0,0 m/s"));
    // A last stretch without a diameter has no final velocity.
    r.ConsumosEnRuta[1].Subelementos[3].DiametroInterior = 0;
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::ConsumoEnRuta, 1, ConRes, r), "vel"),
              Off("Velocidad final no calculada"));
}

TEST(MenuElemento, PassiveElementSolvingForDiameterOrRoughnessAndTheValveSetPoint) {
    Red r = prueba::RedConResultados();
    // The same 0,15 m is a result here, so it disappears under SinRes; with Tipo 3 it was given
    // data and showed without results.
    r.Elesks[2].Tipo = 2;
    auto m = *MenuElemento(CodigoTipoElemento::Elesk, 2, ConRes, r);
    EXPECT_EQ(De(m, "Elem_num"), On("Elemento        KPAS"));
    EXPECT_EQ(De(m, "Di"), On("Diámetro        0,15 m"));
    EXPECT_EQ(De(m, "pc"), On("Pérd. Carga    0,5 m"));
    EXPECT_TRUE(De(m, "vel").visible);
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::Elesk, 2, SinRes, r), "Di"), On("Diámetro no calculado"));
    r.Elesks[2].Tipo = 4;
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::Elesk, 2, ConRes, r), "ru"), On("Rugosidad =     0,001"));
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::Elesk, 2, SinRes, r), "ru"), On("Rugosidad no calculada"));
    // For the first valve the "Di" row holds the pressure set point, which is input data and so
    // shows without results.
    EXPECT_EQ(De(*MenuElemento(CodigoTipoElemento::ValvulaRegulacion, 1, SinRes, r), "Di"),
              On("P. Consigna    0 mca"));
}
