/*
 * Builds the right-click menus of the map as lists of captions and states, shows them and acts on
 * the item chosen. Both entry points go through Saca, which takes one snapshot of the program
 * state and branches on it. In the draw view it stores the kind in the network and calls the
 * linked draw callback. Otherwise MenuNodo or MenuElemento turns network data into items, the
 * pop-up returns the name of the chosen one, and a graph item is passed on to the GraficoEvolucion
 * link. All links live in one shared EnlacesMenus, which other code has to fill before they take
 * effect.
 */
#include "MenusInformacion.h"

#include "Etiquetas.h"
#include "Mascaras.h"
#include "NUMEROS.h"
#include "Texto.h"
#include "noveda.h"

#include <QMenu>
#include <QPoint>
#include <cmath>

namespace ombrex::mapa {

using mascara::F0a3;
using mascara::F0a4;
using mascara::F0a5;
using mascara::General;

namespace {

// n must not be negative: the cast would turn it into an enormous length.
std::string Blancos(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

ItemMenu Si(const std::string& nombre, const std::string& caption) {
    return {nombre, caption, true, true, {}};
}
ItemMenu Apagado(const std::string& nombre, const std::string& caption) {
    return {nombre, caption, true, false, {}};
}
// The item stays in the list under its name but is not shown, so a menu keeps the same items in
// the same order whatever the kind.
ItemMenu Oculto(const std::string& nombre, const std::string& caption) {
    return {nombre, caption, false, false, {}};
}

} // namespace

// VistaSorteo can only be true together with Resultados, as it tests the same mode plus
// ModoCalculo. The result is a copy, so one menu is built from one fixed state.
SituacionMenu SituacionActual() {
    const EstadoPrograma& e = estado();
    SituacionMenu s;
    s.Resultados = e.ModoResultados == 1;
    s.VistaSorteo = e.ModoResultados == 1 && e.ModoCalculo == 1;
    s.EvolucionEnCurso = e.EvolucionEnCurso;
    s.GraficosEvolucion = EnlacesMenusInformacion().GraficosEvolucion;
    return s;
}

// The single instance is created at the first call and lives until the program ends, so references
// to its members stay valid. Its callbacks start empty and must be tested before use.
EnlacesMenus& EnlacesMenusInformacion() {
    static EnlacesMenus e;
    return e;
}

// Gives eleven items for an existing node: Id, elevation, consumption, two heads, the hidden compl
// line, then the graph submenu and its four entries. Only captions and flags vary with the kind. A
// quantity that is input data for the kind is shown in any mode; one that needs a calculation is
// greyed until there are results.
std::optional<std::vector<ItemMenu>> MenuNodo(int tipo, int indice, const SituacionMenu& s, const Red& r) {
    if (s.VistaSorteo) return std::nullopt;
    bool existe = false;
    // The visitor ignores the node and only records that it was called. The switch below indexes
    // the arrays directly, so this test must come first.
    ConNodo(r, tipo, indice, [&](const auto&) { existe = true; });
    if (!existe) return std::nullopt;
    const bool res = s.Resultados;
    std::vector<ItemMenu> m;
    m.push_back(Si("Nodo_num", alinear("Nodo", noveda::IdNodo(tipo, indice, r))));
    m.push_back(Si("Cota", alinear("Cota", General(noveda::CotaNodo(tipo, indice, r)) + " m")));

    ItemMenu cons, piez, pres;
    auto consumo = [](float q) { return Si("cons", alinear("Consumo", F0a5(q) + " m3/s")); };
    auto cabeza = [](float h) { return Si("altpiez", alinear("Alt. Piez.", F0a3(h) + " m")); };
    auto presion = [](float p) { return Si("altpres", alinear("Alt. Pres.", F0a3(p) + " mca")); };
    const ItemMenu sinConsumo = Apagado("cons", "Consumo no calculado");
    // The texts of junctions, known-consumption nodes and hydrants end in a blank.
    const ItemMenu sinPiez = Apagado("altpiez", "Alt. Piez. no calculada ");
    const ItemMenu sinPres = Apagado("altpres", "Alt. Pres. no calculada ");
    switch (tipo) {
    // A junction has no consumption, so that line is constant. Its pressure head is the calculated
    // piezometric head minus the elevation: 85.5 m at an elevation of 60 m gives 25.5 mca.
    case CodigoTipoNodo::NodoUnion: {
        const auto& n = r.NodosUnion[indice];
        cons = Si("cons", "Consumo      nulo");
        piez = res ? cabeza(n.AlturaPiezomCalc) : sinPiez;
        pres = res ? presion(n.AlturaPiezomCalc - n.Cota) : sinPres;
        break;
    }
    case CodigoTipoNodo::Embalse: {
        const auto& n = r.Embalses[indice];
        cons = res ? consumo(n.ConsumoCalc) : sinConsumo;
        piez = Si("altpiez", alinear("Alt. Piez.", General(n.Lámina) + " m"));
        pres = Si("altpres", alinear("Alt. Pres.", std::string("0") + "mca"));
        break;
    }
    // The sum runs the other way here: the level is known, so the piezometric head is elevation
    // plus level, for example 60 + 3.5 = 63.5 m, and neither line waits for results.
    case CodigoTipoNodo::Balsa: {
        const auto& n = r.Balsas[indice];
        cons = res ? consumo(n.ConsumoCalc) : sinConsumo;
        piez = cabeza(n.Cota + n.NivActual);
        pres = presion(n.NivActual);
        break;
    }
    case CodigoTipoNodo::NodoPresionRegulada: {
        const auto& n = r.NodosPresionRegulada[indice];
        cons = res ? consumo(n.ConsumoCalc) : sinConsumo;
        piez = cabeza(n.Cota + n.AlturaPresión);
        pres = presion(n.AlturaPresión);
        break;
    }
    case CodigoTipoNodo::NodoConsumoConocido: {
        const auto& n = r.NodosConsumoConocido[indice];
        cons = consumo(n.Demanda);
        piez = res ? cabeza(n.AltPiezCalc) : sinPiez;
        pres = res ? presion(n.AltPiezCalc - n.Cota) : sinPres;
        break;
    }
    // Before there are results the line falls back to the demand and changes its label to say so.
    case CodigoTipoNodo::Hidrante: {
        const auto& n = r.Hidrantes[indice];
        cons = res ? consumo(n.ConsumoCalc) : Si("cons", alinear("Demanda", F0a5(n.Demanda) + " m3/s"));
        piez = res ? cabeza(n.AltPiezCalc) : sinPiez;
        pres = res ? presion(n.AltPiezCalc - n.Cota) : sinPres;
        break;
    }
    // Nothing here is input data, so all three lines are greyed without results. The greyed head
    // texts are written out because the shared ones end in a blank.
    case CodigoTipoNodo::NodoSinCondicion: {
        const auto& n = r.NodosSinCondicion[indice];
        cons = res ? consumo(n.ConsumoCalc) : sinConsumo;
        piez = res ? cabeza(n.AltPiezCalc) : Apagado("altpiez", "Alt. Piez. no calculada");
        pres = res ? presion(n.AltPiezCalc - n.Cota) : Apagado("altpres", "Alt. Pres. no calculada");
        break;
    }
    case CodigoTipoNodo::NodoDobleCondicion: {
        const auto& n = r.NodosDobleCondicion[indice];
        cons = consumo(n.Demanda);
        piez = cabeza(n.Cota + n.AlturaPresión);
        pres = presion(n.AlturaPresión);
        break;
    }
    // The pressure is taken as zero, so the piezometric head equals the elevation and only the
    // flow has to be calculated. A kind without a case of its own also lands here and is read from
    // Emisores.
    default: { // emitter
        const auto& n = r.Emisores[indice];
        cons = res ? consumo(n.ConsumoCalc) : sinConsumo;
        piez = cabeza(n.Cota);
        pres = Si("altpres", "Alt. Pres.     nula");
        break;
    }
    }
    m.push_back(cons);
    m.push_back(piez);
    m.push_back(pres);
    m.push_back(Oculto("compl", "compl"));

    // The time-graph submenu: which variables a kind offers.
    static const bool grafs[9][4] = {
        // consumo, presion, pie, nivel
        {false, true, true, false}, {true, false, false, false}, {true, false, true, true},
        {true, true, true, false},  {true, true, true, false},   {true, false, true, false},
        {true, true, true, true},   {true, true, true, true},    {true, false, false, false}};
    // The kind is the row number, so the rows must follow the kind codes and a new kind needs a
    // new row.
    const bool* g = grafs[tipo];
    // The submenu must come before its entries, because MuestraMenu attaches entries to the last
    // submenu it met.
    ItemMenu sub = Oculto("graevo", "Gráfico de evolución");
    sub.Visible = s.GraficosEvolucion;
    sub.Habilitado = s.GraficosEvolucion;
    m.push_back(sub);
    // Entries are always enabled; the row only decides which are shown. A row of {true, false,
    // true, true} shows Altura Piez., Consumo and Nivel and hides Presión.
    auto item = [&](const char* nombre, const char* caption, bool visible) {
        ItemMenu i{nombre, caption, visible, true, "graevo"};
        m.push_back(i);
    };
    item("graevo_pie", "Altura Piez.", g[2]);
    item("graevo_consumo", "Consumo", g[0]);
    item("graevo_nivel", "Nivel", g[3]);
    item("graevo_presion", "Presión", g[1]);
    return m;
}

// Fills nine fixed slots by kind, then appends nine statistic lines and the graph submenu with its
// three entries, 22 items for an existing element. The slot names are only positions: a valve puts
// its Ks in the length slot, a drip lateral its head loss in the diameter slot.
std::optional<std::vector<ItemMenu>> MenuElemento(int tipo, int indice, const SituacionMenu& s,
                                                  const Red& r) {
    if (s.VistaSorteo) return std::nullopt;
    bool existe = false;
    ConElemento(r, tipo, indice, [&](const auto&) { existe = true; });
    if (!existe) return std::nullopt;
    const bool res = s.Resultados;
    // The nine slots from Elem_num to vel, then the nine statistic slots.
    std::vector<ItemMenu> m = {Si("Elem_num", ""), Si("Ni", ""), Si("nf", ""), Si("lo", ""), Si("Di", ""),
                               Si("ru", ""),       Si("pc", ""), Si("Ca", ""), Si("vel", "")};
    auto slot = [&](int i) -> ItemMenu& { return m[static_cast<std::size_t>(i)]; };
    // These indices must match the order of the vector above.
    enum { ElemNum, Ni, Nf, Lo, Di, Ru, Pc, Ca, Vel };
    // Rewrites the whole slot, so a later call replaces an earlier one; the pump and Elesk cases
    // rely on this. A hidden slot is also disabled, whatever habilitado says.
    auto pon = [&](int i, const std::string& caption, bool visible = true, bool habilitado = true) {
        slot(i).Caption = caption;
        slot(i).Visible = visible;
        slot(i).Habilitado = visible && habilitado;
    };
    auto extremos = [&](const auto& e) {
        pon(Ni, alinear("Nodo inicial", noveda::IdNodo(e.TipoNodoInicial, e.IndNodoInicial, r)));
        pon(Nf, alinear("Nodo final", noveda::IdNodo(e.TipoNodoFinal, e.IndNodoFinal, r)));
    };
    auto resultados = [&](float pc, float q, float v) {
        if (res) {
            pon(Pc, alinear("Pérd. Carga", F0a3(pc) + " m"));
            pon(Ca, alinear("Caudal", F0a5(q) + " m3/s"));
            pon(Vel, alinear("Velocidad", F0a3(v) + " m/s"));
        } else {
            pon(Pc, "Pérd. Carga no calculada", true, false);
            pon(Ca, "Caudal no calculado", true, false);
            pon(Vel, "Velocidad no calculada", true, false);
        }
    };
    ItemMenu pcma = Oculto("pcma", "pcma"), pcme = Oculto("pcme", "pcme");

    switch (tipo) {
    case CodigoTipoElemento::Conduccion: {
        const auto& c = r.Conducciones[indice];
        pon(ElemNum, alinear("Conducción", c.Id.str()));
        extremos(c);
        pon(Lo, alinear("Longitud", General(c.Longitud) + " m"));
        // The sign of GrupoDiseñoInverso tells which property has to be calculated: positive the
        // diameter, negative the roughness, zero neither. Without results, a group of 3 shows the
        // roughness but reports the diameter as not calculated; with results both are shown.
        pon(Di, !res && c.GrupoDiseñoInverso > 0 ? "Diám. int. no calculado"
                                                 : alinear("Diám. int.", General(c.DiametroInterior) + " m"));
        pon(Ru, !res && c.GrupoDiseñoInverso < 0 ? "Rugosidad no calculada"
                                                 : alinear("Rugosidad", General(c.Rugosidad)));
        resultados(c.PérdidaCarga, c.CaudalCalc, c.Velocidad);
        break;
    }
    case CodigoTipoElemento::ValvulaRegulacion: {
        const auto& v = r.ValvulasRegulacion[indice];
        const std::string cabeza = "Válvula" + Blancos(12) + texto::Recorta(v.Id.str());
        // The state is a result, so this plain title stays when there are no results or Estado is
        // not 1, 2 or 3.
        std::string titulo = alinear("Válvula", v.Id.str());
        if (res && v.Estado == 1) titulo = cabeza + "  (Regulando)";
        if (res && v.Estado == 2) titulo = cabeza + " (Pasiva)";
        if (res && v.Estado == 3) titulo = cabeza + "  (Cerrada)";
        pon(ElemNum, titulo);
        extremos(v);
        pon(Lo, alinear("Ks val.abierta", General(v.Ks) + " s2/m"));
        pon(Di, v.Tipo == 2 ? alinear("Caudal Límite", General(v.CaudalLímite) + " m3/s")
                            : alinear("P. Consigna", General(v.PresiónConsigna) + " mca"));
        pon(Ru, alinear("Diám. int.", General(v.Diámetro) + " m"));
        resultados(v.PérdidaCarga, v.Caudal, v.Velocidad);
        break;
    }
    case CodigoTipoElemento::Bomba: {
        const auto& b = r.Bombas[indice];
        // A pump that lifts water has a negative head loss, so a positive one is reported as
        // overload: the warning takes the place of the Id, and the loss line stays a loss.
        const bool desborda = res && b.PérdidaCarga > 0;
        pon(ElemNum, desborda ? "¡Desbordamiento de la bomba !" : "Bomba" + Blancos(12) + b.Id.str());
        extremos(b);
        pon(Lo, alinear("A", F0a5(b.A)));
        pon(Di, alinear("B", F0a4(b.B)));
        pon(Ru, alinear("C", F0a3(b.C)));
        resultados(b.PérdidaCarga, b.Caudal, b.Velocidad);
        // Has to follow resultados, whose loss text it replaces. A loss of -35.2 becomes a
        // delivery head of 35.2 m.
        if (res && !desborda) {
            // The head as the loss text shows it, without its sign.
            float h = 0;
            int ok = 0;
            NUMEROS::LeeNumero(F0a3(b.PérdidaCarga), ok, h);
            pon(Pc, alinear("Alt. impulsion", General(std::fabs(h)) + " m"));
        }
        if (res) {
            // All three curve values must be non-zero for the power to count as calculated; a
            // single zero gives the other text.
            const bool curva = b.DatosCurva[8] != 0 && b.DatosCurva[9] != 0 && b.DatosCurva[10] != 0;
            pcma = Si("pcma",
                      curva ? "Potencia" + Blancos(9) + F0a3(b.Potencia) + " Kw" : "Potencia no calculada");
            // Outside an extended-period run the energy line stays hidden.
            if (s.EvolucionEnCurso)
                pcme = Si("pcme", b.Energia == 0 ? "Energía no calculada"
                                                 : "Energía" + Blancos(10) + F0a3(b.Energia) + " Kw * h");
        } else {
            pcma = Apagado("pcma", "Potencia no calculada");
        }
        break;
    }
    case CodigoTipoElemento::Elesk: {
        const auto& k = r.Elesks[indice];
        // A negative loss marks an element that acts as a pump. The Ks, length, diameter and
        // roughness lines then stay hidden, and with results the loss is shown as a delivery head
        // without its sign and the velocity is left out.
        const bool neg = k.PérdidaCarga < 0;
        pon(Lo, "", false);
        pon(Di, "", false);
        pon(Ru, "", false);
        const std::string lon = alinear("Longitud", General(k.Longitud) + " m");
        const std::string dia = alinear("Diámetro", General(k.Diámetro) + " m");
        const std::string rug = alinear("Rugosidad", General(k.Rugosidad));
        if (!neg) {
            // Tipo tells which quantity is the unknown: 1 Ks, 2 the diameter, 3 the length, 4 the
            // roughness. The unknown needs results, the other data do not. Type 1 shows Ks alone;
            // slots not filled here stay hidden by the calls above.
            switch (k.Tipo) {
            case 1:
                pon(Lo, res ? alinear("Ks", General(k.KsCalc)) : "Ks no calculada");
                break;
            case 2:
                pon(Lo, lon);
                pon(Ru, rug);
                pon(Di, res ? dia : "Diámetro no calculado");
                break;
            case 3:
                pon(Di, dia);
                pon(Ru, rug);
                pon(Lo, res ? lon : "Longitud no calculada");
                break;
            case 4:
                pon(Di, dia);
                pon(Lo, lon);
                pon(Ru, res ? alinear("Rugosidad =", General(k.Rugosidad)) : "Rugosidad no calculada");
                break;
            default:
                break;
            }
        }
        pon(ElemNum, res && neg ? "Elemento  Bomba " : alinear("Elemento", k.Id.str()));
        extremos(k);
        // These lines disappear without results, where the other kinds show a text saying so.
        if (!res) {
            pon(Pc, "", false);
            pon(Ca, "", false);
            pon(Vel, "", false);
        } else {
            pon(Pc, neg ? alinear("Alt. Impulsión", F0a3(std::fabs(k.PérdidaCarga)) + " m")
                        : alinear("Pérd. Carga", F0a3(k.PérdidaCarga) + " m"));
            pon(Ca, alinear("Caudal", F0a5(k.Caudal) + " m3/s"));
            pon(Vel, neg ? "" : alinear("Velocidad", F0a3(k.Velocidad) + " m/s"), !neg);
        }
        break;
    }
    default: { // drip lateral
        const auto& g = r.ConsumosEnRuta[indice];
        pon(ElemNum, "Elem.Cons.Ruta" + Blancos(2) + g.Id.str());
        pon(Ni, "Nodo inicial" + Blancos(9) + noveda::IdNodo(g.TipoNodoInicial, g.IndNodoInicial, r));
        pon(Nf, "Nodo final" + Blancos(11) + noveda::IdNodo(g.TipoNodoFinal, g.IndNodoFinal, r));
        pon(Lo, "Longitud" + Blancos(13) + General(g.LongitudTotal) + " m");
        const int n = g.NumSubnodos;
        // n subnodes split the lateral into n + 1 stretches numbered from 1. With 20 subnodes, the
        // inlet values come from stretch 1 and the outlet values from stretch 21; if either is
        // missing, the results count as not calculated.
        const bool tramos = g.Subelementos.Valido(1) && g.Subelementos.Valido(n + 1);
        if (res && tramos) {
            const RegSubelementoRuta& a = g.Subelementos[1];
            const RegSubelementoRuta& z = g.Subelementos[n + 1];
            pon(Di, "Pérd. Carga" + Blancos(8) + F0a3(g.PérdidaCarga) + " m");
            // From m3/s to l/h: 0.001 m3/s gives 3600 l/h.
            pon(Ru, "Caudal inicial" + Blancos(6) + F0a3(a.CaudalEntrada * 1000.0f * 3600.0f) + " l/h");
            pon(Pc, "Caudal final" + Blancos(8) + F0a3(z.CaudalSalida * 1000.0f * 3600.0f) + " l/h");
            pon(Ca, alinear("Velocidad inicial", F0a3(a.VelocidadCalc) + " m/s"));
            // The outlet velocity is flow over pipe section: 0.001 m3/s through a diameter of 0.05
            // m is 0.001 / 0.0019635, about 0.509 m/s. The test keeps a zero diameter out of the
            // division.
            if (z.DiametroInterior > 0)
                pon(Vel, "Velocidad final" + Blancos(3) +
                             F0a3(z.CaudalSalida / (z.DiametroInterior * z.DiametroInterior * 3.14159f / 4)) +
                             " m/s");
            else // no diameter, no velocity
                pon(Vel, "Velocidad final no calculada", true, false);
        } else {
            pon(Di, "Pérd. Carga no calculada");
            pon(Ru, "Caudal  inicial no calculado");
            pon(Pc, "Caudal  final no calculado", true, false);
            pon(Ca, "Velocidad inicial no calculada", true, false);
            pon(Vel, "Velocidad final no calculada", true, false);
        }
        break;
    }
    }
    m.push_back(pcma);
    m.push_back(pcme);
    // With pcma and pcme these make the nine lines that the draw view uses for its statistics;
    // here they are never shown.
    for (const char* n : {"pcmi", "cama", "came", "cami", "vema", "veme", "vemi"})
        m.push_back(Oculto(n, n));
    ItemMenu sub = Oculto("graevo2", "Gráfico de evolución");
    sub.Visible = sub.Habilitado = s.GraficosEvolucion;
    m.push_back(sub);
    m.push_back({"graevo2_ca", "Caudal", true, true, "graevo2"});
    m.push_back({"graevo2_PerdCar", "Pérdida Carga", true, true, "graevo2"});
    m.push_back({"graevo2_vel", "Velocidad", true, true, "graevo2"});
    return m;
}

namespace {

// Answers the name of the item chosen ("" when none).
std::string MuestraMenu(const std::vector<ItemMenu>& items, const QPoint& donde, QWidget* padre) {
    QMenu menu(padre);
    menu.setObjectName("MenuInformacion");
    QMenu* sub = nullptr;
    for (const ItemMenu& i : items) {
        if (i.Nombre == "graevo" || i.Nombre == "graevo2") {
            sub = menu.addMenu(QString::fromStdString(i.Caption));
            sub->setObjectName(QString::fromStdString(i.Nombre));
            sub->menuAction()->setVisible(i.Visible);
            sub->setEnabled(i.Habilitado);
            continue;
        }
        // An item that names a submenu goes to the last one created, or to the main menu when none
        // has appeared yet. The name itself is not compared.
        QMenu* destino = i.Submenu.empty() || !sub ? &menu : sub;
        QAction* a = destino->addAction(QString::fromStdString(i.Caption));
        a->setObjectName(QString::fromStdString(i.Nombre));
        a->setVisible(i.Visible);
        a->setEnabled(i.Habilitado);
        // The information lines keep their blanks lined up.
        QFont f("Courier New");
        f.setStyleHint(QFont::Monospace);
        a->setFont(f);
    }
    // Blocks until the user picks a line or closes the menu, which gives null. The action belongs
    // to the local menu, so its name is copied out before the menu is destroyed.
    const QAction* elegida = menu.exec(donde);
    return elegida ? elegida->objectName().toStdString() : std::string();
}

// The variable of a time-graph item; "" for any other item.
std::string VariableGrafico(const std::string& item) {
    // The names must match those given by MenuNodo and MenuElemento. A graph item without a pair
    // here yields an empty variable, and choosing it does nothing.
    static const std::pair<const char*, const char*> v[] = {{"graevo_pie", "alturapiezometrica"},
                                                            {"graevo_consumo", "consumo"},
                                                            {"graevo_nivel", "nivel"},
                                                            {"graevo_presion", "presion"},
                                                            {"graevo2_ca", "caudal"},
                                                            {"graevo2_PerdCar", "perdidacarga"},
                                                            {"graevo2_vel", "velocidad"}};
    for (const auto& [n, var] : v)
        if (item == n) return var;
    return {};
}

} // namespace

// The chosen name is dropped, which suits menus whose lines only inform.
void MuestraMenuInformacion(const std::vector<ItemMenu>& items, const QPoint& donde, QWidget* padre) {
    MuestraMenu(items, donde, padre);
}

namespace {

// The draw view hands the menu over to the draw statistics; otherwise the
// items of (kind, index) pop up, and a stale index shows nothing.
template <class M>
void Saca(bool nodo, int& tipoActual, int tipo, int indice, const std::function<void(int)>& sorteo, M menu,
          const QPoint& donde, QWidget* padre) {
    const SituacionMenu s = SituacionActual();
    if (s.VistaSorteo) {
        // The callback receives only the index, so the kind must be stored before the call; the
        // draw menus read it back from the network.
        tipoActual = tipo;
        if (sorteo) sorteo(indice);
        return;
    }
    // The network is passed explicitly because a function pointer does not carry default
    // arguments.
    if (auto m = menu(tipo, indice, s, red())) {
        const std::string variable = VariableGrafico(MuestraMenu(*m, donde, padre));
        const auto& g = EnlacesMenusInformacion().GraficoEvolucion;
        if (!variable.empty() && g) g(nodo, tipo, indice, variable);
    }
}

} // namespace

// TipoNodoActual goes in by reference and is changed only in the draw view.
void SacaMenuContextualNodo(int tipo, int indice, const QPoint& donde, QWidget* padre) {
    Saca(true, red().TipoNodoActual, tipo, indice, EnlacesMenusInformacion().PreparaMenuNodoSorteo, MenuNodo,
         donde, padre);
}

void SacaMenuContextualElemento(int tipo, int indice, const QPoint& donde, QWidget* padre) {
    Saca(false, red().TipoElementoActual, tipo, indice, EnlacesMenusInformacion().PreparaMenuElementoSorteo,
         MenuElemento, donde, padre);
}

} // namespace ombrex::mapa
