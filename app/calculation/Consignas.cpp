/*
 * Holds the rules that open or close a network element when a level, pressure or flow elsewhere is
 * above or below a value: the dialog that edits them, their text file, and the lookup of the items
 * they name. The dialog works directly on the live network, where rules and their sentences sit in
 * two parallel arrays counted from 1, and List1 mirrors the sentences from 0. Abre must come
 * first, since it fills the combos and takes the copy that Cancelar puts back. Lee and Escribe
 * know nothing of the network and only turn bytes into rules and back.
 */
#include "Consignas.h"

#include "Capacidad.h"
#include "FicheroSeguro.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "NUMEROS.h"
#include "PatronApertura.h"
#include "Texto.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>

namespace ombrex {

namespace {

// The position in each table is the code stored in the rule and in the file, so reordering would
// change the meaning of saved rules. ClaseElemento and ClaseCondicion must keep the same orders.
const char* const NombresElemento[] = {"Bomba", "Consumo Conocido", "Hidrante Regulador", "Conducción"};
const char* const NombresCondicion[] = {"Balsa", "Consumo Conocido", "Hidrante Regulador", "Nodo de Unión",
                                        "Conducción"};

// The text must match exactly, accents included. An empty or unknown one gives -1, which
// ClaseElemento and ClaseCondicion turn into Ninguna.
int Codigo(const char* const* nombres, int n, const std::string& s) {
    for (int i = 0; i < n; ++i)
        if (s == nombres[i]) return i;
    return -1;
}

// Calls f(array, count) for the items of a kind.
template <class F> void ConArreglo(const Red& r, ClaseConsigna c, F&& f) {
    // Each array has its own element type, so `f` has to be generic. For Ninguna it is not called
    // at all, and the callers return what they started with: an empty list or index 0.
    switch (c) {
    case ClaseConsigna::Bomba:
        f(r.Bombas, r.NumBombas);
        break;
    case ClaseConsigna::ConsumoConocido:
        f(r.NodosConsumoConocido, r.NumNodosConsumoConocido);
        break;
    case ClaseConsigna::Hidrante:
        f(r.Hidrantes, r.NumHidrantes);
        break;
    case ClaseConsigna::Conduccion:
        f(r.Conducciones, r.NumConducciones);
        break;
    case ClaseConsigna::Balsa:
        f(r.Balsas, r.NumBalsas);
        break;
    case ClaseConsigna::NodoUnion:
        f(r.NodosUnion, r.NumNodosUnion);
        break;
    case ClaseConsigna::Ninguna:
        break;
    }
}

// A line of the rules file, line end and trailing blanks removed.
class Lineas {
  public:
    // Keeps only a view, so the bytes must outlive this object.
    explicit Lineas(std::string_view d) : d_(d) {}
    std::optional<std::string> Siguiente() {
        // The end of the data gives nullopt while a blank line gives an empty string, a difference
        // Lee relies on. A line end at the very end of the file does not yield one more line.
        if (pos_ >= d_.size()) return std::nullopt;
        std::size_t fin = d_.find('\n', pos_);
        std::string_view l =
            d_.substr(pos_, fin == std::string_view::npos ? std::string_view::npos : fin - pos_);
        pos_ = fin == std::string_view::npos ? d_.size() : fin + 1;
        // Takes off the CR of a CR LF pair together with trailing blanks; leading blanks stay.
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ' || l.back() == '\t'))
            l.remove_suffix(1);
        return texto::DesdeWin1252(l);
    }

  private:
    std::string_view d_;
    std::size_t pos_ = 0;
};

// A rule's value as the writer leaves it (the shortest text of the single,
// decimal comma): read exactly, so that an unchanged file saves unchanged.
// Any other form is read as the user's typing is.
std::optional<float> ValorRegla(const std::string& linea) {
    std::string t = texto::Recorta(linea);
    for (char& c : t)
        if (c == ',') c = '.';
    float v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up: "0,35" becomes 0.35, but "1.234,5" turns into "1.234.5",
    // stops at the second point and falls through to LeeNumero. The finite test is needed because
    // from_chars also accepts "inf".
    if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v)) return v;
    return NUMEROS::LeeNumero(texto::Recorta(linea));
}

// An item of a line: leading blanks skipped, up to a comma.
std::string Item(const std::string& linea) {
    // For instance "  12, 5" gives "12", and a line of blanks gives an empty string.
    std::size_t i = linea.find_first_not_of(" \t");
    if (i == std::string::npos) return std::string();
    const std::size_t c = linea.find(',', i);
    return linea.substr(i, c == std::string::npos ? std::string::npos : c - i);
}

// Takes the optional line as it comes from Siguiente, so a missing line, a text that is not a
// number, 2.5 or a value out of range all end in the same nullopt. Limits of 16 bits are exact in
// a float, so the comparisons do not round.
std::optional<int> EnteroLinea(const std::optional<std::string>& l, int minimo, int maximo) {
    if (!l) return std::nullopt;
    const auto v = NUMEROS::LeeNumero(texto::Recorta(Item(*l)));
    if (!v || *v != std::floor(*v) || *v < static_cast<float>(minimo) || *v > static_cast<float>(maximo))
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace

// Any code outside 0 to 3, the -1 of a failed search included, gives Ninguna.
ClaseConsigna ClaseElemento(int tipoElemento) {
    constexpr ClaseConsigna c[] = {ClaseConsigna::Bomba, ClaseConsigna::ConsumoConocido,
                                   ClaseConsigna::Hidrante, ClaseConsigna::Conduccion};
    return tipoElemento >= 0 && tipoElemento < 4 ? c[tipoElemento] : ClaseConsigna::Ninguna;
}

// Not the same numbering as the elements': a pipe is 4 here and 3 there, so a code means nothing
// without knowing which side of the rule it comes from.
ClaseConsigna ClaseCondicion(int tipoCondicion) {
    constexpr ClaseConsigna c[] = {ClaseConsigna::Balsa, ClaseConsigna::ConsumoConocido,
                                   ClaseConsigna::Hidrante, ClaseConsigna::NodoUnion,
                                   ClaseConsigna::Conduccion};
    return tipoCondicion >= 0 && tipoCondicion < 5 ? c[tipoCondicion] : ClaseConsigna::Ninguna;
}

// Follows the network's order, so the text at position p of the list belongs to item p + 1.
std::vector<std::string> IdsConsigna(const Red& r, ClaseConsigna c) {
    std::vector<std::string> v;
    ConArreglo(r, c, [&](const auto& a, int n) {
        for (int i = 1; i <= n; ++i)
            v.push_back(a[i].Id.Recortado());
    });
    return v;
}

// Returns the index from 1, or 0 when there is no such item; with repeated names the first wins.
// Stored names are trimmed before comparing, so `id` must come without trailing blanks.
int BuscaConsigna(const Red& r, ClaseConsigna c, const std::string& id) {
    int encontrado = 0;
    ConArreglo(r, c, [&](const auto& a, int n) {
        for (int i = 1; i <= n && encontrado == 0; ++i)
            if (a[i].Id.Recortado() == id) encontrado = i;
    });
    return encontrado;
}

namespace ConsignasFichero {

// Writes the version, the count and nine lines per rule, so two rules take 20 lines. Lee finds the
// fields by position alone, which makes this order the file format.
std::string Escribe(const std::vector<RegConsigna>& reglas, const std::vector<std::string>& textos,
                    float version) {
    std::string s;
    auto linea = [&](const std::string& t) { s += texto::AWin1252(t) + "\r\n"; };
    linea(formato::Entero(std::lround(version)));
    // With no rules the file ends after the version, and Lee takes the missing count as none.
    if (!reglas.empty()) linea(formato::Entero(static_cast<long long>(reglas.size())));
    for (std::size_t i = 0; i < reglas.size(); ++i) {
        const RegConsigna& c = reglas[i];
        // A rule without a sentence still gets its blank line; leaving it out would shift all the
        // fields after it.
        linea(i < textos.size() ? textos[i] : std::string());
        linea(formato::Entero(c.Accion));
        linea(formato::Entero(c.TipoElemento));
        linea(c.IdElemento);
        linea(formato::Entero(c.TipoCondicion));
        linea(c.IdCondicion);
        linea(formato::Entero(c.Variable));
        linea(formato::Entero(c.Comparacion));
        // The shortest text that stands for the single, which ValorRegla reads back exactly.
        linea(formato::Corto(c.Valor));
    }
    return s;
}

// `reglas` and `textos` change only when it returns true. `excede` separates a file with more
// rules than `maximo` from one that is not valid, so that the caller can give the right message.
bool Lee(std::string_view datos, int maximo, std::vector<RegConsigna>& reglas,
         std::vector<std::string>& textos, bool& excede) {
    excede = false;
    Lineas l(datos);
    // The version has to be a whole number, but its value does not change how the rest is read.
    if (!EnteroLinea(l.Siguiente(), -32768, 32767)) return false;
    std::vector<RegConsigna> rs;
    std::vector<std::string> ts;
    const auto primera = l.Siguiente();
    if (primera && !texto::Recorta(*primera).empty()) {
        const auto n = EnteroLinea(primera, 0, 32767);
        if (!n) return false;
        // Checked before any rule is read, so a large count costs nothing.
        if (*n > maximo) {
            excede = true;
            return false;
        }
        for (int i = 0; i < *n; ++i) {
            const auto t = l.Siguiente();
            if (!t) return false;
            RegConsigna c;
            // The fields are read one statement at a time, in the order of Escribe. Past the end
            // each read gives nullopt, so the single check after them covers a file cut short
            // anywhere in the rule.
            const auto accion = EnteroLinea(l.Siguiente(), 0, 1);
            const auto tipoE = EnteroLinea(l.Siguiente(), 0, 3);
            const auto idE = l.Siguiente();
            const auto tipoC = EnteroLinea(l.Siguiente(), 0, 4);
            const auto idC = l.Siguiente();
            const auto variable = EnteroLinea(l.Siguiente(), 0, 1);
            const auto comparacion = EnteroLinea(l.Siguiente(), 0, 1);
            const auto valorLinea = l.Siguiente();
            // The ranges were applied while reading, so beyond this point the codes fit the name
            // tables and the 16-bit fields.
            if (!accion || !tipoE || !idE || !tipoC || !idC || !variable || !comparacion || !valorLinea)
                return false;
            const auto valor = ValorRegla(*valorLinea);
            if (!valor) return false;
            c.Accion = static_cast<std::int16_t>(*accion);
            c.TipoElemento = static_cast<std::int16_t>(*tipoE);
            c.IdElemento = *idE;
            c.TipoCondicion = static_cast<std::int16_t>(*tipoC);
            c.IdCondicion = *idC;
            c.Variable = static_cast<std::int16_t>(*variable);
            c.Comparacion = static_cast<std::int16_t>(*comparacion);
            c.Valor = *valor;
            rs.push_back(std::move(c));
            ts.push_back(*t);
        }
    }
    // Reached only after the last rule has been read in full; lines that follow it are ignored.
    reglas = std::move(rs);
    textos = std::move(ts);
    return true;
}

} // namespace ConsignasFichero

// Clears the sentences over the whole array, not just up to the old count. The rules themselves
// stay behind, out of reach with the count at 0.
void BorraConsignasRed(Red& r) {
    r.NumConsignas = 0;
    for (int i = 1; i <= r.TextosConsignas.Ultimo(); ++i)
        r.TextosConsignas[i].clear();
}

namespace {

// Room for MaxConsignas rules and texts.
void Dimensiona(Red& r) {
    // The arrays only grow and keep their contents. At least one place is made, even when the
    // network's limit is 0.
    const int m = std::max(r.MaxConsignas, 1);
    if (r.Consignas.Ultimo() < m) r.Consignas.RedimensionaConservando(m);
    if (r.TextosConsignas.Ultimo() < m) r.TextosConsignas.RedimensionaConservando(m);
}

} // namespace

// `k` is the combo's number from 1 to 7 and is not checked here. No selection, or one past the end
// of the list, gives an empty string, which callers use as the sign that nothing is chosen.
std::string DialogoConsignas::Elegido(int k) const {
    const std::vector<std::string>* listas[] = {&Combo1, &Combo2, &Combo3, &Combo4,
                                                &Combo5, &Combo6, &Combo7};
    const auto& l = *listas[k - 1];
    const int s = Sel[static_cast<std::size_t>(k - 1)];
    return s >= 0 && s < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(s)] : std::string();
}

// The old choice belongs to another kind of element, so the first item is selected, or -1 when
// there is none.
void DialogoConsignas::ActualizaCombo2() {
    Combo2 = IdsConsigna(red(), ClaseElemento(Codigo(NombresElemento, 4, Elegido(1))));
    Sel[1] = Combo2.empty() ? -1 : 0;
}

// The magnitude follows from the place: level for a Balsa, flow for a pipe, pressure for the rest.
// Combo6 therefore holds a single entry, and is emptied when no place is chosen.
void DialogoConsignas::ActualizaCombo5() {
    const int tipo = Codigo(NombresCondicion, 5, Elegido(4));
    Combo5 = IdsConsigna(red(), ClaseCondicion(tipo));
    Sel[4] = Combo5.empty() ? -1 : 0;
    Combo6 = {tipo == 0 ? "Nivel" : (tipo == 4 ? "Caudal" : "Presión")};
    if (tipo < 0) Combo6.clear();
    Sel[5] = Combo6.empty() ? -1 : 0;
    Label9 = tipo == 4 ? "m3/s" : "metros";
}

// Must run after the combos are up to date, since it joins their selected texts, for example
// "Abrir Bomba B1 si Nivel en Balsa D1 es mayor que 3 metros". This sentence is what the list and
// the file keep.
void DialogoConsignas::ActualizaConsigna() {
    Text2 = Elegido(3) + " " + Elegido(1) + " " + Elegido(2) + " si " + Elegido(6) + " en " + Elegido(4) +
            " " + Elegido(5) + " es " + Elegido(7) + " que " + Text1 +
            (Elegido(4) == "Conducción" ? " m3/s" : " metros");
}

void DialogoConsignas::Abre() {
    Red& r = red();
    Dimensiona(r);
    // Only kinds present in the network are offered, so a position in the combo is not the rule's
    // code: without pumps, "Conducción" is at 0 but its code is 3. That is why the codes are
    // searched by text.
    Combo1.clear();
    if (r.NumBombas > 0) Combo1.push_back("Bomba");
    if (r.NumConducciones > 0) Combo1.push_back("Conducción");
    if (r.NumNodosConsumoConocido > 0) Combo1.push_back("Consumo Conocido");
    if (r.NumHidrantes > 0) Combo1.push_back("Hidrante Regulador");
    Combo4.clear();
    if (r.NumBalsas > 0) Combo4.push_back("Balsa");
    if (r.NumNodosUnion > 0) Combo4.push_back("Nodo de Unión");
    if (r.NumNodosConsumoConocido > 0) Combo4.push_back("Consumo Conocido");
    if (r.NumHidrantes > 0) Combo4.push_back("Hidrante Regulador");
    if (r.NumConducciones > 0) Combo4.push_back("Conducción");
    // The choices of combos 2, 5 and 6 are provisional; the two calls below refill those lists and
    // set them, and only then can the sentence be built.
    Sel = {Combo1.empty() ? -1 : 0, 0, 0, Combo4.empty() ? -1 : 0, 0, 0, 0};
    ActualizaCombo2();
    ActualizaCombo5();
    ActualizaConsigna();
    // From here on edits go straight into the network, so this count and the two copies are the
    // only way back for Cancelar.
    numAnterior_ = r.NumConsignas;
    copia_.clear();
    textosCopia_.clear();
    List1.clear();
    for (int i = 1; i <= r.NumConsignas; ++i) {
        copia_.push_back(r.Consignas[i]);
        textosCopia_.push_back(r.TextosConsignas[i]);
        List1.push_back(r.TextosConsignas[i]);
    }
}

// A new kind of element reloads its names, and a new kind of place reloads names, magnitude and
// unit. The sentence comes last so that it shows the reloaded choices.
void DialogoConsignas::Elige(int k, int indice) {
    if (k < 1 || k > 7) return;
    Sel[static_cast<std::size_t>(k - 1)] = indice;
    if (k == 1) ActualizaCombo2();
    if (k == 4) ActualizaCombo5();
    ActualizaConsigna();
}

// A valid text is rewritten in its shortest form, which the sentence then takes. An invalid one
// stays as typed, marked red, and the sentence is not rebuilt.
bool DialogoConsignas::SaleText1() {
    const auto v = NUMEROS::LeeNumero(Text1);
    if (!v) {
        Ui().Pita();
        Text1Rojo = true;
        MsgBox("Valor no válido", Icono::Aviso);
        return false;
    }
    Text1 = formato::Corto(*v);
    Text1Rojo = false;
    ActualizaConsigna();
    return true;
}

// Adds the rule at the end of the network's arrays and of List1 together; when it returns false,
// no rule has been added.
bool DialogoConsignas::IncorporaConsigna() {
    Red& r = red();
    Dimensiona(r);
    if (r.NumConsignas + 1 > r.MaxConsignas) {
        NETS::AvisoCapacidad(r.MaxConsignas, "consignas");
        r.NumConsignas = r.MaxConsignas;
        return false;
    }
    // Read again here because the text may not have gone through SaleText1. An empty name means
    // that the combo has nothing to choose, and a rule needs both its element and its place.
    const auto v = NUMEROS::LeeNumero(Text1);
    if (!v || Elegido(2).empty() || Elegido(5).empty()) {
        Ui().Pita();
        MsgBox("Valor no válido", Icono::Aviso);
        return false;
    }
    RegConsigna c;
    c.Accion = Elegido(3) == "Abrir" ? 1 : 0;
    c.TipoElemento = static_cast<std::int16_t>(Codigo(NombresElemento, 4, Elegido(1)));
    c.IdElemento = Elegido(2);
    c.TipoCondicion = static_cast<std::int16_t>(Codigo(NombresCondicion, 5, Elegido(4)));
    c.IdCondicion = Elegido(5);
    // Pressure and flow share the 1; TipoCondicion tells them apart.
    c.Variable = Elegido(6) == "Nivel" ? 0 : 1;
    c.Comparacion = Elegido(7) == "mayor" ? 1 : 0;
    c.Valor = *v;
    // The count rises first because the arrays start at 1: the new count is the index of the new
    // rule.
    ++r.NumConsignas;
    r.Consignas[r.NumConsignas] = c;
    r.TextosConsignas[r.NumConsignas] = Text2;
    List1.push_back(Text2);
    return true;
}

// `fila` starts at 0, so it names rule fila + 1. With 4 rules and row 1, rules 3 and 4 move to 2
// and 3 and the count drops to 3; sentences move along to keep the arrays parallel.
void DialogoConsignas::BorraConsignaSeleccionada(int fila) {
    Red& r = red();
    if (fila < 0 || fila >= r.NumConsignas || fila >= static_cast<int>(List1.size())) return;
    for (int i = fila + 1; i < r.NumConsignas; ++i) {
        r.Consignas[i] = r.Consignas[i + 1];
        r.TextosConsignas[i] = r.TextosConsignas[i + 1];
    }
    --r.NumConsignas;
    List1.erase(List1.begin() + fila);
}

// Only the count and the list are emptied, so Cancelar can still bring the rules back from its
// copy. When asking, an empty set returns without a question.
void DialogoConsignas::BorraConsignas(bool preguntando) {
    Red& r = red();
    if (preguntando) {
        if (r.NumConsignas == 0) return;
        if (Ui().Pregunta("¿Realmente desea borrar las consignas?", "Ombrex", Botones::SiNo,
                          Icono::Pregunta) != Respuesta::Si)
            return;
    }
    List1.clear();
    r.NumConsignas = 0;
}

// The rules are already in the network; only the sentences are taken from the list again.
void DialogoConsignas::Aceptar() {
    Red& r = red();
    for (int i = 1; i <= r.NumConsignas && i <= static_cast<int>(List1.size()); ++i)
        r.TextosConsignas[i] = List1[static_cast<std::size_t>(i - 1)];
}

// Undoes everything since Abre, loading a file included. The arrays are given room first, and the
// copy is kept, so calling it twice gives the same result.
void DialogoConsignas::Cancelar() {
    Red& r = red();
    Dimensiona(r);
    r.NumConsignas = numAnterior_;
    for (int i = 1; i <= static_cast<int>(copia_.size()); ++i) {
        r.Consignas[i] = copia_[static_cast<std::size_t>(i - 1)];
        r.TextosConsignas[i] = textosCopia_[static_cast<std::size_t>(i - 1)];
    }
    List1 = textosCopia_;
}

bool DialogoConsignas::Guarda(const std::filesystem::path& ruta) {
    return Patron::GuardaFichero(ruta, [this] {
        Red& r = red();
        // Brings the network's sentences into line with the list before they are gathered, so
        // saving to a file also updates them in the network.
        Aceptar();
        std::vector<RegConsigna> reglas;
        std::vector<std::string> textos;
        for (int i = 1; i <= r.NumConsignas; ++i) {
            reglas.push_back(r.Consignas[i]);
            textos.push_back(r.TextosConsignas[i]);
        }
        return ConsignasFichero::Escribe(reglas, textos, r.VersionRed);
    });
}

// Replaces the present rules rather than adding to them. The file is read and checked in locals,
// so on failure the network and the list stay as they were.
bool DialogoConsignas::Carga(const std::filesystem::path& ruta) {
    Red& r = red();
    std::string datos, error;
    std::vector<RegConsigna> reglas;
    std::vector<std::string> textos;
    bool excede = false;
    if (!LeeFicheroEntero(ruta, datos, &error)) {
        Patron::NoSePudoAbrir(ruta, errno ? errno : ENOENT, error);
        return false;
    }
    // A negative limit counts as 0, so that only a file without rules is accepted then.
    if (!ConsignasFichero::Lee(datos, std::max(r.MaxConsignas, 0), reglas, textos, excede)) {
        if (excede) {
            NETS::AvisoCapacidad(r.MaxConsignas, "consignas");
        } else {
            Patron::NoSePudoAbrir(ruta, 62, Patron::FicheroNoValido);
        }
        return false;
    }
    // Lee has already held the number of rules to MaxConsignas, so after this call every index of
    // the loop exists.
    Dimensiona(r);
    r.NumConsignas = static_cast<int>(reglas.size());
    List1.clear();
    for (int i = 1; i <= r.NumConsignas; ++i) {
        r.Consignas[i] = reglas[static_cast<std::size_t>(i - 1)];
        r.TextosConsignas[i] = textos[static_cast<std::size_t>(i - 1)];
        List1.push_back(textos[static_cast<std::size_t>(i - 1)]);
    }
    return true;
}

} // namespace ombrex
