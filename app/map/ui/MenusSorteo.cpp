/*
 * Builds the node and element menus of the draw view, whose lines give the maximum, mean and
 * minimum of the results, and hooks them into the map's right click. ConectaMenusSorteo stores two
 * callbacks in the shared links. When one runs, it takes the kind that the right click left in the
 * network, has the matching builder make the items for the index, and pops them up at the cursor.
 * Both builders reuse the item names of the ordinary information menus, and AlineaTextoMenu spaces
 * many of the labels from their values. An empty list means that nothing is shown.
 */
#include "MenusSorteo.h"

#include "Mascaras.h"
#include "Module3.h"
#include "Texto.h"
#include "noveda.h"

#include <QCursor>
#include <map>

namespace ombrex::mapa {

using mascara::F0a3;
using mascara::F0a4;
using mascara::F0a5;
using mascara::General;

namespace {

// Counts the characters of a UTF-8 text, not its bytes, so that accents do not upset the padding:
// "Válvula" has 8 bytes but 7 characters.
std::size_t Caracteres(const std::string& s) {
    std::size_t n = 0;
    // Continuation bytes have 10 as their top two bits and are skipped; any other byte starts a
    // character.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Change to the padding width of a label, in characters. The key must equal the trimmed label byte
// for byte, including the two blanks in "Velocidad  máxima", so a reworded label needs its entry
// reworded too or it falls back to 0, as "Nodo final" does.
int Correccion(const std::string& etiqueta) {
    static const std::map<std::string, int> tabla = {
        {"Conducción", -2},
        {"Diám. int", 1},
        {"Longitud", 1},
        {"Nodo inicial", -1},
        {"Rugosidad", -1},
        {"Pérd.Carga/Long. máxima", -9},
        {"Pérd.Carga/Long. media", -8},
        {"Pérd.Carga/Long. mínima", -9},
        {"Caudal máximo", -4},
        {"Caudal medio", -3},
        {"Caudal mínimo", -4},
        {"Velocidad  máxima", -7},
        {"Velocidad  media", -6},
        {"Velocidad  mínima", -7},
        {"Presión máxima", -27},
        {"Presión media", -26},
        {"Presión mínima", -27},
        {"Pérd. Carga máxima", -7},
        {"Pérd. Carga media", -6},
        {"Pérd. Carga mínima", -7},
        {"Consumo máximo", -20},
        {"Consumo medio", -19},
        {"Consumo mínimo", -20},
        {"Bomba", 2},
        {"A", 5},
        {"B", 5},
        {"C", 5},
        {"Pres. Consigna", -3},
        {"Ks valvula abierta", -5},
        {"Caudal Límite", -3},
    };
    const auto it = tabla.find(etiqueta);
    return it == tabla.end() ? 0 : it->second;
}

ItemMenu Linea(const char* nombre, const std::string& caption, bool visible = true, bool habilitado = true) {
    return {nombre, caption, visible, habilitado, {}};
}

// Three statistic lines (maximum, mean, minimum) under one label stem.
void Tres(std::vector<ItemMenu>& m, const char* const nombres[3], const std::string& etiquetas0,
          const std::string& etiquetas1, const std::string& etiquetas2, float max, float media, float min,
          std::string (*formato)(double), const std::string& unidad) {
    // Names, labels and values must all run in the order maximum, mean, minimum. The unit is
    // joined to the number before alignment, so it has to bring its own leading blank.
    m.push_back(Linea(nombres[0], AlineaTextoMenu(etiquetas0, formato(max) + unidad)));
    m.push_back(Linea(nombres[1], AlineaTextoMenu(etiquetas1, formato(media) + unidad)));
    m.push_back(Linea(nombres[2], AlineaTextoMenu(etiquetas2, formato(min) + unidad)));
}

std::string G(double v) {
    return General(static_cast<float>(v));
}

// A text padded with blanks to `ancho` characters.
std::string Relleno(const std::string& s, std::size_t ancho) {
    // A text already at or over the width comes back whole; it is never cut.
    const std::size_t n = Caracteres(s);
    return n >= ancho ? s : s + std::string(ancho - n, ' ');
}

} // namespace

// Pads the label to 44 characters, plus one for every two narrow letters, rounded up, plus the
// correction of that label. "Longitud" has two narrow letters (i and t) and a correction of 1, so
// the width is 44 + 1 + 1 = 46; less its own 8 characters, 38 blanks go before the value.
std::string AlineaTextoMenu(const std::string& etiqueta, const std::string& valor) {
    // Trimming comes first, because the character count and the table lookup both depend on the
    // exact label.
    const std::string e = texto::Recorta(etiqueta);
    const std::string v = texto::Recorta(valor);
    int estrechas = 0;
    for (char c : e)
        if (c == 'i' || c == 'l' || c == 'j' || c == 't' || c == 'f') ++estrechas;
    const int largo = 44 + (estrechas + 1) / 2 + Correccion(e);
    const int blancos = largo - static_cast<int>(Caracteres(e));
    // A label longer than its width gets no blanks; without the test a negative count would be
    // cast to an enormous size.
    return e + std::string(static_cast<std::size_t>(blancos > 0 ? blancos : 0), ' ') + v;
}

// The list is empty for an index outside 1 to the number of nodes of that kind, or for a kind
// without a case below. Otherwise it has six items, three of them statistics.
std::vector<ItemMenu> MenuNodoSorteo(int tipo, int indice, const Red& r) {
    namespace T = CodigoTipoNodo;
    std::vector<ItemMenu> m;
    if (indice < 1 || indice > Module3::NumNodosDeTipo(tipo, r)) return m;
    m.push_back(
        Linea("Nodo_num", "Nodo                   " + texto::Recorta(noveda::IdNodo(tipo, indice, r))));
    m.push_back(
        Linea("Cota", "Cota                     " + General(noveda::CotaNodo(tipo, indice, r)) + " m"));
    static const char* const tres[3] = {"cons", "altpiez", "altpres"};
    // Kinds that show a fixed value first use the cons line for it, so their statistics move down
    // one line and take in compl.
    static const char* const tresCompl[3] = {"altpiez", "altpres", "compl"};
    auto presion = [&](const char* const nombres[3], float max, float media, float min) {
        Tres(m, nombres, "Presión máxima", "Presión media", "Presión mínima", max, media, min, F0a4, " mca");
    };
    // Tres does not fit here because the mean has a format of its own, F0a5. The flag g chooses
    // General for the two extremes, otherwise F0a4.
    auto consumo = [&](const char* const nombres[3], float max, float media, float min, bool g) {
        m.push_back(Linea(nombres[0], AlineaTextoMenu("Consumo máximo", (g ? G(max) : F0a4(max)) + " m3/s")));
        m.push_back(Linea(nombres[1], AlineaTextoMenu("Consumo medio", F0a5(media) + " m3/s")));
        m.push_back(Linea(nombres[2], AlineaTextoMenu("Consumo mínimo", (g ? G(min) : F0a4(min)) + " m3/s")));
    };
    bool compl_ = false;
    switch (tipo) {
    case T::NodoUnion: {
        const auto& n = r.NodosUnion[indice];
        // The Suma field goes in as the mean and is printed as it stands; no division takes place
        // in this code.
        presion(tres, n.MaxPresion, n.SumaPresion, n.MinPresion);
        break;
    }
    case T::Embalse: {
        const auto& n = r.Embalses[indice];
        consumo(tres, n.MaxConsumo, n.SumaConsumo, n.MinConsumo, true);
        break;
    }
    case T::Balsa: {
        const auto& n = r.Balsas[indice];
        consumo(tres, n.MaxConsumo, n.SumaConsumo, n.MinConsumo, true);
        break;
    }
    case T::NodoPresionRegulada: {
        const auto& n = r.NodosPresionRegulada[indice];
        // This head is fixed by the data: elevation plus set pressure, for example 60 + 25 = 85 m.
        m.push_back(Linea("cons", "Alt. Piez.               " + F0a3(n.Cota + n.AlturaPresión) + " m"));
        consumo(tresCompl, n.MaxConsumo, n.SumaConsumo, n.MinConsumo, true);
        compl_ = true;
        break;
    }
    case T::NodoConsumoConocido: {
        const auto& n = r.NodosConsumoConocido[indice];
        m.push_back(Linea("cons", "Consumo             " + F0a5(n.Demanda) + " m3/s"));
        presion(tresCompl, n.MaxPresion, n.SumaPresion, n.MinPresion);
        compl_ = true;
        break;
    }
    case T::Hidrante: {
        const auto& n = r.Hidrantes[indice];
        m.push_back(Linea("cons", "Consumo             " + F0a5(n.Demanda) + " m3/s"));
        presion(tresCompl, n.MaxPresion, n.SumaPresion, n.MinPresion);
        compl_ = true;
        break;
    }
    case T::Emisor: {
        const auto& n = r.Emisores[indice];
        consumo(tres, n.MaxConsumo, n.SumaConsumo, n.MinConsumo, false);
        break;
    }
    default:
        // A fresh list drops the Id and elevation lines already added, so the callback finds it
        // empty and shows no menu.
        return {};
    }
    // Keeps the sixth place filled for kinds whose statistics did not reach it.
    if (!compl_) m.push_back(Linea("compl", "", false, false));
    return m;
}

namespace {

// The end-node lines of an element.
template <class E> void Extremos(std::vector<ItemMenu>& m, const E& e, const Red& r) {
    m.push_back(Linea("Ni", AlineaTextoMenu("Nodo inicial", texto::Recorta(noveda::IdNodo(
                                                                e.TipoNodoInicial, e.IndNodoInicial, r)))));
    m.push_back(Linea("nf", AlineaTextoMenu("Nodo final", texto::Recorta(noveda::IdNodo(
                                                              e.TipoNodoFinal, e.IndNodoFinal, r)))));
}

// Item names of each group of three lines. They say where a group sits, not what it holds: the
// pump menu puts losses under PCV, flows under PC and velocities under CA.
const char* const PC[3] = {"pcma", "pcme", "pcmi"};
const char* const CA[3] = {"cama", "came", "cami"};
const char* const VE[3] = {"vema", "veme", "vemi"};
const char* const PCV[3] = {"pc", "Ca", "vel"};

void Caudales(std::vector<ItemMenu>& m, const char* const nombres[3], float max, float media, float min) {
    Tres(m, nombres, "Caudal máximo", "Caudal medio", "Caudal mínimo", max, media, min, F0a5, " m3/s");
}
void Velocidades(std::vector<ItemMenu>& m, const char* const nombres[3], float max, float media, float min) {
    Tres(m, nombres, "Velocidad  máxima", "Velocidad  media", "Velocidad  mínima", max, media, min, F0a3,
         " m/s");
}
void Perdidas(std::vector<ItemMenu>& m, const char* const nombres[3], float max, float media, float min) {
    Tres(m, nombres, "Pérd. Carga máxima", "Pérd. Carga media", "Pérd. Carga mínima", max, media, min, F0a3,
         " m");
}
void PerdidasUnitarias(std::vector<ItemMenu>& m, float max, float media, float min) {
    Tres(m, PC, "Pérd.Carga/Long. máxima", "Pérd.Carga/Long. media", "Pérd.Carga/Long. mínima", max, media,
         min, F0a3, "");
}
// Keeps the places of the three single-result lines, so that the statistics that follow hold the
// same positions for each kind.
void Ocultos(std::vector<ItemMenu>& m, bool pcHabilitado) {
    m.push_back(Linea("pc", "", false, pcHabilitado));
    m.push_back(Linea("Ca", "", false));
    m.push_back(Linea("vel", "", false));
}

} // namespace

// Each case checks the index against the count of its kind before it reads the array; a bad index
// or a kind without a case gives an empty list. A valid element gives 18 items with the same names
// in the same order, from Elem_num to vemi.
std::vector<ItemMenu> MenuElementoSorteo(int tipo, int indice, const Red& r) {
    namespace E = CodigoTipoElemento;
    std::vector<ItemMenu> m;
    switch (tipo) {
    case E::Conduccion: {
        if (indice < 1 || indice > r.NumConducciones) return m;
        const auto& t = r.Conducciones[indice];
        m.push_back(Linea("Elem_num", AlineaTextoMenu("Conducción", t.Id.Recortado())));
        Extremos(m, t, r);
        m.push_back(Linea("lo", AlineaTextoMenu("Longitud", General(t.Longitud) + " m")));
        m.push_back(Linea("Di", AlineaTextoMenu("Diám. int", General(t.DiametroInterior) + " m")));
        m.push_back(Linea("ru", AlineaTextoMenu("Rugosidad", General(t.Rugosidad))));
        Ocultos(m, true);
        PerdidasUnitarias(m, t.MaxPerdidaUnitaria, t.SumaPerdidaUnitaria, t.MinPerdidaUnitaria);
        Caudales(m, CA, t.MaxCaudal, t.SumaCaudal, t.MinCaudal);
        Velocidades(m, VE, t.MaxVelocidad, t.SumaVelocidad, t.MinVelocidad);
        break;
    }
    case E::ValvulaRegulacion: {
        if (indice < 1 || indice > r.NumValvulasRegulacion) return m;
        const auto& v = r.ValvulasRegulacion[indice];
        std::string nombre;
        // Titles with a state carry their own blanks; only a valve in some other state goes
        // through AlineaTextoMenu.
        switch (v.Estado) {
        case 1:
            nombre = "Válvula   ( Regulando )               " + v.Id.Recortado();
            break;
        case 3:
            nombre = "Válvula   ( Cerrada )                    " + v.Id.Recortado();
            break;
        case 2:
            nombre = "Válvula   ( Pasiva )                      " + v.Id.Recortado();
            break;
        default:
            nombre = AlineaTextoMenu("Válvula", v.Id.Recortado());
            break;
        }
        m.push_back(Linea("Elem_num", nombre));
        Extremos(m, v, r);
        m.push_back(Linea("lo", AlineaTextoMenu("Ks valvula abierta", General(v.Ks))));
        // Type 2 is set by a flow limit, the other types by a pressure.
        m.push_back(Linea("Di", v.Tipo == 2
                                    ? AlineaTextoMenu("Caudal Límite", General(v.CaudalLímite) + "m3/s")
                                    : AlineaTextoMenu("Pres. Consigna", General(v.PresiónConsigna) + "mca")));
        m.push_back(Linea("ru", AlineaTextoMenu("Diám. int", General(v.Diámetro) + " m")));
        Ocultos(m, false);
        Perdidas(m, PC, v.MaxPerdidaCarga, v.SumaPerdidaCarga, v.MinPerdidaCarga);
        Caudales(m, CA, v.MaxCaudal, v.SumaCaudal, v.MinCaudal);
        Velocidades(m, VE, v.MaxVelocidad, v.SumaVelocidad, v.MinVelocidad);
        break;
    }
    case E::Bomba: {
        if (indice < 1 || indice > r.NumBombas) return m;
        const auto& b = r.Bombas[indice];
        m.push_back(Linea("Elem_num", AlineaTextoMenu("Bomba", b.Id.Recortado())));
        Extremos(m, b, r);
        m.push_back(Linea("lo", AlineaTextoMenu("A", F0a5(b.A))));
        m.push_back(Linea("Di", AlineaTextoMenu("B", F0a4(b.B))));
        m.push_back(Linea("ru", AlineaTextoMenu("C", F0a3(b.C))));
        // A pump has four groups (loss, flow, velocity and power) where the other kinds have
        // three. Its groups therefore start three lines earlier, in the places the others leave
        // hidden, and power takes the last three.
        Perdidas(m, PCV, b.MaxPerdidaCarga, b.SumaPerdidaCarga, b.MinPerdidaCarga);
        Caudales(m, PC, b.MaxCaudal, b.SumaCaudal, b.MinCaudal);
        Velocidades(m, CA, b.MaxVelocidad, b.SumaVelocidad, b.MinVelocidad);
        // A maximum power of zero hides all three power lines but leaves them in the list.
        const bool potencia = b.MaxPotencia != 0;
        // The width counts characters, so "Potencia Máxima" with 15 gets 24 blanks to reach 39.
        m.push_back(Linea("vema", Relleno("Potencia Máxima", 39) + F0a3(b.MaxPotencia) + " Kw", potencia));
        m.push_back(Linea("veme", Relleno("Potencia Media", 40) + F0a3(b.SumaPotencia) + " Kw", potencia));
        m.push_back(Linea("vemi", Relleno("Potencia Mínima", 39) + F0a3(b.MinPotencia) + " Kw", potencia));
        break;
    }
    case E::ConsumoEnRuta: {
        if (indice < 1 || indice > r.NumConsumosEnRuta) return m;
        const auto& g = r.ConsumosEnRuta[indice];
        m.push_back(Linea("Elem_num", AlineaTextoMenu("Conducción", g.Id.Recortado())));
        Extremos(m, g, r);
        m.push_back(Linea("lo", AlineaTextoMenu("Longitud", General(g.LongitudTotal) + " m")));
        m.push_back(Linea("Di", "", false, false));
        m.push_back(Linea("ru", "", false, false));
        m.push_back(Linea("pc", "", false, true));
        m.push_back(Linea("Ca", "", false, false));
        m.push_back(Linea("vel", "", false));
        PerdidasUnitarias(m, g.MaxPerdidaUnitaria, g.SumaPerdidaUnitaria, g.MinPerdidaUnitaria);
        // Litres per hour, in single precision as the flows are held.
        auto lh = [](float q) { return static_cast<double>(q * 1000.0f * 3600.0f); };
        // The flows here are converted by lh before formatting: 0.000002 m3/s is printed as about
        // 7.2 l/h.
        m.push_back(Linea("cama", Relleno("Caudal máximo emitido", 37) + F0a5(lh(g.MaxCaudal)) + " l/h"));
        m.push_back(Linea("came", Relleno("Caudal medio emitido", 38) + F0a5(lh(g.SumaCaudal)) + " l/h"));
        m.push_back(Linea("cami", Relleno("Caudal mínimo emitido", 37) + F0a5(lh(g.MinCaudal)) + " l/h"));
        Velocidades(m, VE, g.MaxVelocidad, g.SumaVelocidad, g.MinVelocidad);
        break;
    }
    default:
        break;
    }
    return m;
}

// Must run before the first right click in the draw view, as until then the links are empty and
// the click shows nothing. The callbacks keep padre as a plain pointer, so the widget has to
// outlive them; a second call replaces both callbacks.
void ConectaMenusSorteo(QWidget* padre) {
    EnlacesMenus& e = EnlacesMenusInformacion();
    e.PreparaMenuNodoSorteo = [padre](int indice) {
        // The kind is read when the callback runs, not when it is installed, because the right
        // click stores it just before the call.
        const auto m = MenuNodoSorteo(red().TipoNodoActual, indice);
        // A stale index gives no items and so no pop-up. The callback receives no position, hence
        // the cursor's.
        if (!m.empty()) MuestraMenuInformacion(m, QCursor::pos(), padre);
    };
    e.PreparaMenuElementoSorteo = [padre](int indice) {
        const auto m = MenuElementoSorteo(red().TipoElementoActual, indice);
        if (!m.empty()) MuestraMenuInformacion(m, QCursor::pos(), padre);
    };
}

} // namespace ombrex::mapa
