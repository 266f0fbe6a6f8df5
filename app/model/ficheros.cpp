/*
 * Loads the initialisation file into the network and program state, sizes the network's arrays
 * from it, and hands out unused labels. Lee parses the whole file with LectorLibre into an
 * Inicializacion, so a refused file leaves the model untouched; after that the values are copied
 * and DimensionaRed allocates by them. The label functions collect the labels in use as normalised
 * keys and advance the caller's counter until a candidate is free. Two small helpers mark the node
 * annotations and map a node type to an index.
 */
#include "ficheros.h"

#include "Carpetas.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Texto.h"
#include "lista_libre.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

namespace ombrex::ficheros {
namespace {

// Free-format reading: items separated by commas, blanks or line ends; a text
// runs to the next comma or line end unless quoted; "." is the decimal point.
class LectorLibre {
  public:
    explicit LectorLibre(std::string s) : s_(std::move(s)) {}

    // The next number; false when the file ends or the item is not a number.
    // The item is consumed either way.
    bool Numero(double& v) {
        while (p_ < s_.size() && (Blanco(s_[p_]) || FinLinea(s_[p_])))
            ++p_;
        if (p_ >= s_.size()) return false;
        std::string item;
        if (s_[p_] == '"') {
            item = Entrecomillado();
        } else {
            while (p_ < s_.size() && s_[p_] != ',' && !Blanco(s_[p_]) && !FinLinea(s_[p_]))
                item += s_[p_++];
        }
        // Stepping past the delimiter before judging the item lets reading go on after a bad
        // number, which the optional tail in Lee relies on.
        Delimitador();
        return NumeroConPunto(item, v);
    }

    // The next text item (a label); false only at the end of the file.
    bool Texto(std::string& t) {
        // Line ends are not skipped here, unlike in Numero: after "10," at the end of a line the
        // label reads as empty and the next line stays intact.
        while (p_ < s_.size() && Blanco(s_[p_]))
            ++p_;
        if (p_ >= s_.size()) return false;
        if (s_[p_] == '"') {
            t = Entrecomillado();
        } else {
            std::size_t a = p_;
            // Blanks do not end a text, so a label of several words stays whole.
            while (p_ < s_.size() && s_[p_] != ',' && !FinLinea(s_[p_]))
                ++p_;
            t = texto::Recorta(std::string_view(s_).substr(a, p_ - a));
        }
        Delimitador();
        return true;
    }

  private:
    static bool Blanco(char c) { return c == ' ' || c == '\t'; }
    static bool FinLinea(char c) { return c == '\r' || c == '\n'; }

    std::string Entrecomillado() {
        ++p_;
        std::size_t a = p_;
        // A quote left open ends with its line, so it cannot swallow the lines that follow.
        while (p_ < s_.size() && s_[p_] != '"' && !FinLinea(s_[p_]))
            ++p_;
        std::string t = s_.substr(a, p_ - a);
        if (p_ < s_.size() && s_[p_] == '"') ++p_;
        // Whatever follows the closing quote up to the delimiter is dropped.
        while (p_ < s_.size() && s_[p_] != ',' && !FinLinea(s_[p_]))
            ++p_;
        return t;
    }

    // Blanks, then one comma or one line end.
    void Delimitador() {
        while (p_ < s_.size() && Blanco(s_[p_]))
            ++p_;
        if (p_ >= s_.size()) return;
        if (s_[p_] == ',') {
            ++p_;
        } else if (s_[p_] == '\r') {
            ++p_;
            // CR and LF count as one line end; a leftover LF would be taken by the next Texto as
            // an empty label.
            if (p_ < s_.size() && s_[p_] == '\n') ++p_;
        } else if (s_[p_] == '\n') {
            ++p_;
        }
    }

    std::string s_;
    // Position of the next unread character; it never passes s_.size().
    std::size_t p_ = 0;
};

// NaN fails the first comparison, and the limits given by the callers keep the later casts to int
// in range.
bool EsEntero(double v, double minimo, double maximo) {
    return v == std::floor(v) && v >= minimo && v <= maximo;
}

// Everything the file gives, read in full before any of it reaches the model.
struct Inicializacion {
    float VersionRed = 0;
    std::array<int, 14> Capacidades{};
    int MaxVertices = 0, MaxIntervalos = 0;
    TablaColores Nodos{}, Elementos{};
    // Here 0 means not read; Lee replaces it with a default before returning.
    int MaxConsignas = 0, MaxVerticesSeleccion = 0, ReservaEntera = 0;
    float ReservaReal = 0;
};

// Parses by position. The first unreadable or out-of-range item in the compulsory part gives
// nullopt, whereas the tail falls back to defaults.
std::optional<Inicializacion> Lee(const std::filesystem::path& fichero) {
    std::string contenido;
    if (!LeeFicheroEntero(fichero, contenido)) return std::nullopt;
    LectorLibre l(std::move(contenido));
    Inicializacion ini;
    double v = 0;
    std::string etiqueta;

    if (!l.Numero(v) || std::fabs(v) > FLT_MAX || !l.Texto(etiqueta)) return std::nullopt;
    ini.VersionRed = static_cast<float>(v);
    // The label after each number is read and thrown away, so the order of the lines decides which
    // capacity is set, not their wording.
    for (int& cap : ini.Capacidades) {
        if (!l.Numero(v) || !EsEntero(v, 1, CapacidadMaxima) || !l.Texto(etiqueta)) return std::nullopt;
        cap = static_cast<int>(v);
    }
    // These two may be 0, unlike the fourteen capacities above.
    for (int* m : {&ini.MaxVertices, &ini.MaxIntervalos}) {
        if (!l.Numero(v) || !EsEntero(v, 0, CapacidadMaxima) || !l.Texto(etiqueta)) return std::nullopt;
        *m = static_cast<int>(v);
    }
    // Forty numbers without labels, in pairs of node colour and element colour. The class runs
    // fastest: the first five pairs fill classes 0 to 4 of variable 0, and the sixth pair starts
    // variable 1.
    for (int var = 0; var < 4; ++var) {
        for (int clase = 0; clase < 5; ++clase) {
            if (!l.Numero(v)) return std::nullopt;
            ini.Nodos[static_cast<std::size_t>(clase)][static_cast<std::size_t>(var)] = v;
            if (!l.Numero(v)) return std::nullopt;
            ini.Elementos[static_cast<std::size_t>(clase)][static_cast<std::size_t>(var)] = v;
        }
    }

    // Optional tail: what cannot be read keeps its default. Capacities that no
    // array could take count as unreadable.
    if (l.Numero(v) && EsEntero(v, 1, CapacidadMaxima)) ini.MaxConsignas = static_cast<int>(v);
    // Read even when the number before it was refused, so that the next number is looked for after
    // this label. At the end of the file these reads simply fail and the fields stay 0.
    l.Texto(etiqueta);
    if (l.Numero(v) && EsEntero(v, 1, CapacidadMaxima)) ini.MaxVerticesSeleccion = static_cast<int>(v);
    l.Texto(etiqueta);
    // The limits are those of a signed 16-bit integer.
    if (l.Numero(v) && EsEntero(v, -32768, 32767)) ini.ReservaEntera = static_cast<int>(v);
    l.Texto(etiqueta);
    if (l.Numero(v) && std::fabs(v) <= FLT_MAX) ini.ReservaReal = static_cast<float>(v);
    l.Texto(etiqueta);

    // A 0 written in the file for either Reserva field ends up as the default too, since it cannot
    // be told from a missing one.
    if (ini.MaxConsignas == 0) ini.MaxConsignas = 25;
    if (ini.MaxVerticesSeleccion == 0) ini.MaxVerticesSeleccion = 50;
    if (ini.ReservaEntera == 0) ini.ReservaEntera = 50;
    if (ini.ReservaReal == 0) ini.ReservaReal = 0.000001f;
    return ini;
}

} // namespace

bool LeeFicheroInicializacion(Red& r, EstadoPrograma& e) {
    return LeeFicheroInicializacion(carpetas::Programa() / "ombrex.ini", r, e);
}

bool LeeFicheroInicializacion(const std::filesystem::path& fichero, Red& r, EstadoPrograma& e) {
    std::optional<Inicializacion> ini = Lee(fichero);
    if (!ini) {
        Ui().Pita();
        MsgBox("No se pudo leer el fichero de inicialización", Icono::Aviso, "Error");
        return false;
    }
    r.VersionRed = ini->VersionRed;
    // The order must match that of the capacities in the file, because entry k receives
    // Capacidades[k]. Swapping two lines would exchange two limits without an error.
    int* const capacidades[14] = {&r.MaxNodosUnion,
                                  &r.MaxEmbalses,
                                  &r.MaxBalsas,
                                  &r.MaxNodosPresionRegulada,
                                  &r.MaxNodosConsumoConocido,
                                  &r.MaxHidrantes,
                                  &r.MaxEmisores,
                                  &r.MaxNodosSinCondicion,
                                  &r.MaxNodosDobleCondicion,
                                  &r.MaxConducciones,
                                  &r.MaxConsumosEnRuta,
                                  &r.MaxValvulasRegulacion,
                                  &r.MaxBombas,
                                  &r.MaxElesks};
    for (std::size_t k = 0; k < 14; ++k)
        *capacidades[k] = ini->Capacidades[k];
    r.MaxVertices = ini->MaxVertices;
    r.MaxIntervalos = ini->MaxIntervalos;
    r.ColoresLeyendaNodos = ini->Nodos;
    r.ColoresLeyendaElementos = ini->Elementos;
    r.MaxConsignas = ini->MaxConsignas;
    r.MaxVerticesSeleccion = ini->MaxVerticesSeleccion;
    r.ReservaEntera = ini->ReservaEntera;
    r.ReservaReal = ini->ReservaReal;

    // These text settings do not come from the file; each successful load puts them back to fixed
    // values.
    e.ColorTextoNodos = RGB(255, 0, 0);
    e.ColorTextoElementos = RGB(0, 255, 255);
    e.FuenteNodos = "Arial";
    e.FuenteElementos = "Arial";
    e.TamanoFuenteNodos = 10;
    e.TamanoFuenteElementos = 9;
    e.ColorSelectorComentarios = RGB(255, 0, 0);

    // Must follow the assignments above, as the array sizes are taken from the Max fields just
    // set.
    DimensionaRed(r);
    return true;
}

// Gives each array and its copy the same size, so an element index valid in one is valid in the
// other. A new kind of element needs its pair added here.
void DimensionaRed(Red& r) {
    r.Consignas.Redimensiona(r.MaxConsignas);
    r.CopiaConsignas.Redimensiona(r.MaxConsignas);
    r.TextosConsignas.Redimensiona(r.MaxConsignas);

    // Generic because each pair holds a different record type.
    auto dimensiona = [](auto& a, auto& copia, int max) {
        a.Redimensiona(max);
        copia.Redimensiona(max);
    };
    dimensiona(r.NodosUnion, r.CopiaNodosUnion, r.MaxNodosUnion);
    dimensiona(r.Embalses, r.CopiaEmbalses, r.MaxEmbalses);
    dimensiona(r.Balsas, r.CopiaBalsas, r.MaxBalsas);
    dimensiona(r.NodosPresionRegulada, r.CopiaNodosPresionRegulada, r.MaxNodosPresionRegulada);
    dimensiona(r.NodosConsumoConocido, r.CopiaNodosConsumoConocido, r.MaxNodosConsumoConocido);
    dimensiona(r.Hidrantes, r.CopiaHidrantes, r.MaxHidrantes);
    dimensiona(r.Emisores, r.CopiaEmisores, r.MaxEmisores);
    dimensiona(r.NodosSinCondicion, r.CopiaNodosSinCondicion, r.MaxNodosSinCondicion);
    dimensiona(r.NodosDobleCondicion, r.CopiaNodosDobleCondicion, r.MaxNodosDobleCondicion);
    dimensiona(r.Conducciones, r.CopiaConducciones, r.MaxConducciones);
    dimensiona(r.ConsumosEnRuta, r.CopiaConsumosEnRuta, r.MaxConsumosEnRuta);
    dimensiona(r.ValvulasRegulacion, r.CopiaValvulasRegulacion, r.MaxValvulasRegulacion);
    dimensiona(r.Bombas, r.CopiaBombas, r.MaxBombas);
    dimensiona(r.Elesks, r.CopiaElesks, r.MaxElesks);
}

// Walks the arrays themselves and not the Num counts, so slots not yet in use get the mark as
// well.
void MarcaAnotacionesNodos(Red& r) {
    auto marca = [](auto& a) {
        for (auto& n : a)
            n.Anotacion = MarcaAnotacionNodo;
    };
    marca(r.NodosUnion);
    marca(r.Embalses);
    marca(r.Balsas);
    marca(r.NodosPresionRegulada);
    marca(r.NodosConsumoConocido);
    marca(r.Hidrantes);
    marca(r.Emisores);
    marca(r.NodosSinCondicion);
    marca(r.NodosDobleCondicion);
}

namespace {

using Claves = std::unordered_set<std::string>;

// Slots count from 1. The second limit guards against a count larger than the array, which would
// otherwise be read past its end.
template <class R> void AnadeClaves(Claves& c, const Arreglo1<R>& a, int num) {
    for (int i = 1; i <= num && i <= a.Ultimo(); ++i)
        c.insert(texto::Clave(a[i].Id.str()));
}

// An emitter adds the label of the conduit it refers to; one whose conduit index is not valid adds
// nothing.
void AnadeClavesEmisores(Claves& c, const Red& r) {
    for (int e = 1; e <= r.NumEmisores && e <= r.Emisores.Ultimo(); ++e) {
        const int p = r.Emisores[e].IndConduccion;
        if (r.Conducciones.Valido(p)) c.insert(texto::Clave(r.Conducciones[p].Id.str()));
    }
}

// Labels are compared trimmed and upper-cased, as the look-ups compare them,
// so that "nu3" stops "NU3" from being handed out.
std::string Libre(std::string_view prefijo, int& contador, const Claves& usadas) {
    // The counter belongs to the caller and keeps its new value, so the next call carries on from
    // there. With prefix "NU", counter 2 and "NU3" taken, the result is "NU4" and the counter is
    // left at 4.
    for (;;) {
        // Past the largest counter the series starts again rather than overflow.
        contador = contador < std::numeric_limits<int>::max() ? contador + 1 : 1;
        std::string candidato = texto::Recorta(std::string(prefijo) + std::to_string(contador));
        if (!usadas.contains(texto::Clave(candidato))) return candidato;
    }
}

} // namespace

// Node labels are unique across all the node arrays together, not within each kind. Elements are
// not looked at here, so a junction and a pump may share a label.
std::string IdNodoLibre(std::string_view prefijo, int& contador, const Red& r) {
    Claves usadas;
    AnadeClaves(usadas, r.NodosUnion, r.NumNodosUnion);
    AnadeClaves(usadas, r.Embalses, r.NumEmbalses);
    AnadeClaves(usadas, r.Balsas, r.NumBalsas);
    AnadeClaves(usadas, r.NodosPresionRegulada, r.NumNodosPresionRegulada);
    AnadeClaves(usadas, r.NodosConsumoConocido, r.NumNodosConsumoConocido);
    AnadeClaves(usadas, r.Hidrantes, r.NumHidrantes);
    AnadeClaves(usadas, r.NodosSinCondicion, r.NumNodosSinCondicion);
    AnadeClaves(usadas, r.NodosDobleCondicion, r.NumNodosDobleCondicion);
    AnadeClavesEmisores(usadas, r);
    return Libre(prefijo, contador, usadas);
}

std::string IdElementoLibre(std::string_view prefijo, int& contador, const Red& r) {
    Claves usadas;
    AnadeClaves(usadas, r.Conducciones, r.NumConducciones);
    AnadeClaves(usadas, r.Bombas, r.NumBombas);
    // Emitters count on both sides: their conduit labels are barred for new nodes as well as for
    // new elements.
    AnadeClavesEmisores(usadas, r);
    AnadeClaves(usadas, r.ValvulasRegulacion, r.NumValvulasRegulacion);
    AnadeClaves(usadas, r.Elesks, r.NumElesks);
    AnadeClaves(usadas, r.ConsumosEnRuta, r.NumConsumosEnRuta);
    return Libre(prefijo, contador, usadas);
}

// Types 3 to 7 are reordered: 3 gives 4, 4 gives 5, 5 gives 3, 6 gives 7 and 7 gives 6. The others
// keep their number, and a type outside 0 to 8 gives -1, which the caller must test before
// indexing with it.
int IndicePrEtiNodo(int tipo) {
    static constexpr int indices[9] = {0, 1, 2, 4, 5, 3, 7, 6, 8};
    return tipo >= 0 && tipo <= 8 ? indices[tipo] : -1;
}

} // namespace ombrex::ficheros
