/*
 * Builds the tables of an extended-period run, one row per saved instant, and turns their marked
 * columns into a graph. The choices of scope, table type and combo entries lead to a rebuild, in
 * which each saved record is read into a scratch copy of the network and the wanted values are
 * formatted into the grid. The live network decides which items are listed; the scratch copy
 * supplies their values. The marks in the grid and the column list ColsSel describe one selection
 * and must change together. A graph needs a built table and at least one selected column.
 */
#include "TablasEvolucion.h"

#include "Alfabetico.h"
#include "EstadosGuardados.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "Mascaras.h"
#include "NUMEROS.h"
#include "Temporal.h"
#include "Texto.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>

namespace ombrex::evolucion {

// Discards all former content: cells become empty, column marks are cleared and the alignment flag
// goes back to false. Whoever wants that flag must set it after the grid is built.
void Rejilla::Dimensiona(int filas, int columnas) {
    Rows = filas;
    Cols = columnas;
    Celdas.assign(static_cast<std::size_t>(filas) * static_cast<std::size_t>(columnas), {});
    Marcada.assign(static_cast<std::size_t>(columnas), 0);
    AlineadaAbajo = false;
}

FuenteEstados FuenteEstados::Actual() {
    FuenteEstados f;
    f.Ruta = Alarmas::RutaEstados();
    f.Posiciones = Alarmas::EstadosRed().PosicionesEstados;
    f.Pases = Temporal::Evolucion().PasesReales;
    return f;
}

namespace {

// The last n characters of a UTF-8 text (none for n <= 0).
std::string Derecha(const std::string& s, int n) {
    // Lengths here are in characters, not bytes, so an accented letter is never cut in half.
    const int l = texto::Longitud(s);
    if (n <= 0) return {};
    if (n >= l) return s;
    // Skip l - n characters.
    int saltar = l - n;
    std::size_t i = 0;
    while (saltar > 0 && i < s.size()) {
        ++i;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the two bytes of "ó" count as
        // a single step.
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --saltar;
    }
    return s.substr(i);
}

} // namespace

std::string EtiquetaInstante(const std::string& caption) {
    const std::string c = texto::Recorta(caption);
    const int l = texto::Longitud(c);
    // The number of leading characters dropped depends on the whole length: a caption of 30 loses
    // 23 and keeps 7, one of 33 loses 18 and keeps 15, one of 40 loses 22 and keeps 18. A caption
    // of 23 or fewer leaves nothing, since Derecha returns an empty text for zero or negative
    // counts.
    const int quita = l <= 31 ? 23 : (l <= 34 ? 18 : 22);
    return texto::Recorta(Derecha(c, l - quita));
}

// Matches the full variable names only. Any other text, the shortened "Pérd. Carga" included,
// gives an empty unit.
std::string UnidadDe(const std::string& t) {
    if (t == "Presión") return "(m)";
    if (t == "Velocidad") return "(m/s)";
    if (t == "Caudal" || t == "Consumo") return "(m3/s)";
    if (t == "Nivel" || t == "Altura Piez." || t == "Pérdida Carga") return "(m)";
    return {};
}

namespace {

// The kinds of item a table lists.
enum Clase { Union, Embalse, Balsa, PresReg, Consumo, Hidrante, Emisor, Tubo, Valvula, Bomba };

// Indexed by Clase, so the order must match the enumeration. These texts are also the entries of
// the first combo, and ClaseDeNombre turns them back into a kind.
constexpr const char* NombresClase[] = {"Nodos de Unión",
                                        "Embalses",
                                        "Balsas",
                                        "Nodos Presión regulada",
                                        "Nodos Consumo conocido",
                                        "Hidrantes Reguladores",
                                        "Emisores",
                                        "Conducciones",
                                        "Válvulas",
                                        "Bombas"};

int ClaseDeNombre(const std::string& t) {
    for (int k = 0; k <= Bomba; ++k)
        if (t == NombresClase[k]) return k;
    return -1;
}

// Loops over a kind run from 1 to this count; an unknown kind counts 0 and is therefore skipped.
int Cuenta(const Red& r, int c) {
    switch (c) {
    case Union:
        return r.NumNodosUnion;
    case Embalse:
        return r.NumEmbalses;
    case Balsa:
        return r.NumBalsas;
    case PresReg:
        return r.NumNodosPresionRegulada;
    case Consumo:
        return r.NumNodosConsumoConocido;
    case Hidrante:
        return r.NumHidrantes;
    case Emisor:
        return r.NumEmisores;
    case Tubo:
        return r.NumConducciones;
    case Valvula:
        return r.NumValvulasRegulacion;
    case Bomba:
        return r.NumBombas;
    }
    return 0;
}

// Expects an index between 1 and Cuenta for the same kind, as it is not checked here.
std::uint8_t Sel(const Red& r, int c, int i) {
    switch (c) {
    case Union:
        return r.NodosUnion[i].Seleccionado;
    case Embalse:
        return r.Embalses[i].Seleccionado;
    case Balsa:
        return r.Balsas[i].Seleccionado;
    case PresReg:
        return r.NodosPresionRegulada[i].Seleccionado;
    case Consumo:
        return r.NodosConsumoConocido[i].Seleccionado;
    case Hidrante:
        return r.Hidrantes[i].Seleccionado;
    case Emisor:
        return r.Emisores[i].Seleccionado;
    case Tubo:
        return r.Conducciones[i].Seleccionado;
    case Valvula:
        return r.ValvulasRegulacion[i].Seleccionado;
    case Bomba:
        return r.Bombas[i].Seleccionado;
    }
    return 0;
}

// The stored 10-character Id; an emitter shows its own pipe's.
std::string IdDe(const Red& r, int c, int i) {
    switch (c) {
    case Union:
        return r.NodosUnion[i].Id.str();
    case Embalse:
        return r.Embalses[i].Id.str();
    case Balsa:
        return r.Balsas[i].Id.str();
    case PresReg:
        return r.NodosPresionRegulada[i].Id.str();
    case Consumo:
        return r.NodosConsumoConocido[i].Id.str();
    case Hidrante:
        return r.Hidrantes[i].Id.str();
    case Emisor: {
        const int t = r.Emisores[i].IndConduccion;
        // An emitter whose pipe index lies outside the array gets a blank label of the normal Id
        // width.
        return t >= 1 && t <= r.Conducciones.Ultimo() ? r.Conducciones[t].Id.str()
                                                      : std::string(AnchoId, ' ');
    }
    case Tubo:
        return r.Conducciones[i].Id.str();
    case Valvula:
        return r.ValvulasRegulacion[i].Id.str();
    case Bomba:
        return r.Bombas[i].Id.str();
    }
    return {};
}

// The variables and the kinds that carry them, in column order.
struct VariableTabla {
    const char* Nombre;
    std::vector<int> Clases;
};
// A variable is offered only when one of its kinds has an item in scope. The order of the kinds
// gives the column order before OrdenaRejilla sorts by header.
const std::vector<VariableTabla>& Variables() {
    static const std::vector<VariableTabla> v = {
        {"Presión", {Union, Consumo, Hidrante, PresReg}},
        {"Altura Piez.", {Union, Consumo, Hidrante, PresReg, Balsa}},
        {"Consumo", {Embalse, Balsa, PresReg, Consumo, Hidrante, Emisor}},
        {"Velocidad", {Tubo, Valvula, Bomba}},
        {"Caudal", {Tubo, Valvula, Bomba}},
        {"Nivel", {Balsa}},
        {"Pérdida Carga", {Tubo, Valvula, Bomba}},
    };
    return v;
}

// The columns of a fixed table of each kind.
const std::vector<std::string>& ColumnasFijas(int c) {
    // Indexed by Clase like NombresClase. An entry at position k fills grid column k + 1, which
    // ColumnaPedida relies on.
    static const std::vector<std::string> v[] = {
        {"Presión", "Altura Piez."},
        {"Consumo"},
        {"Nivel", "Altura Piez.", "Consumo"},
        {"Presión", "Consumo", "Altura Piez."},
        {"Presión", "Altura Piez.", "Consumo"},
        {"Presión", "Altura Piez.", "Consumo"},
        {"Consumo"},
        {"Velocidad", "Caudal", "Pérdida Carga"},
        {"Velocidad", "Caudal", "Pérdida Carga"},
        {"Velocidad", "Caudal", "Pérdida Carga"},
    };
    // There is no range check, so callers first reject the -1 of ClaseDeNombre.
    return v[c];
}

// The values follow the order of the names in VarDe, which casts the position found straight to
// Var; a new variable has to be added at the same place in both.
enum Var { VPresion, VAltura, VConsumo, VVelocidad, VCaudal, VNivel, VPerdida, VNinguna };
Var VarDe(const std::string& t) {
    static const char* n[] = {"Presión", "Altura Piez.", "Consumo",      "Velocidad",
                              "Caudal",  "Nivel",        "Pérdida Carga"};
    for (int k = 0; k < 7; ++k)
        if (t == n[k]) return static_cast<Var>(k);
    return VNinguna;
}

// The value of variable v of item (c, i), in single precision as the records hold it.
float Valor(const Red& r, Var v, int c, int i) {
    // Within each kind the last alternative takes every variable not tested before it: a junction
    // gives its head for anything other than pressure. Only the combinations listed in Variables
    // and ColumnasFijas should be asked for.
    switch (c) {
    case Union: {
        const auto& n = r.NodosUnion[i];
        return v == VPresion ? n.AlturaPiezomCalc - n.Cota : n.AlturaPiezomCalc;
    }
    case Embalse:
        return r.Embalses[i].ConsumoCalc;
    case Balsa: {
        const auto& n = r.Balsas[i];
        // For a level of 3.5 over an elevation of 100, VNivel gives 3.5 and VAltura 103.5;
        // anything else gives the consumption.
        return v == VNivel ? n.NivActual : (v == VAltura ? n.Cota + n.NivActual : n.ConsumoCalc);
    }
    case PresReg: {
        const auto& n = r.NodosPresionRegulada[i];
        // The record holds the pressure here, so the head is the sum; the two kinds below hold the
        // head and subtract instead.
        return v == VPresion ? n.AlturaPresión : (v == VAltura ? n.AlturaPresión + n.Cota : n.ConsumoCalc);
    }
    case Consumo: {
        const auto& n = r.NodosConsumoConocido[i];
        return v == VPresion ? n.AltPiezCalc - n.Cota : (v == VAltura ? n.AltPiezCalc : n.Demanda);
    }
    case Hidrante: {
        const auto& n = r.Hidrantes[i];
        return v == VPresion ? n.AltPiezCalc - n.Cota : (v == VAltura ? n.AltPiezCalc : n.ConsumoCalc);
    }
    case Emisor:
        return r.Emisores[i].ConsumoCalc;
    case Tubo: {
        const auto& e = r.Conducciones[i];
        return v == VVelocidad ? e.Velocidad : (v == VCaudal ? e.CaudalCalc : e.PérdidaCarga);
    }
    case Valvula: {
        const auto& e = r.ValvulasRegulacion[i];
        return v == VVelocidad ? e.Velocidad : (v == VCaudal ? e.Caudal : e.PérdidaCarga);
    }
    case Bomba: {
        const auto& e = r.Bombas[i];
        return v == VVelocidad ? e.Velocidad : (v == VCaudal ? e.Caudal : e.PérdidaCarga);
    }
    }
    return 0;
}

// Reads the saved instants one after another into a scratch copy of the
// network. The first record that cannot be read, or that describes another
// network, gives the reader's message once and ends the reading.
class LectorInstantes {
  public:
    LectorInstantes(const FuenteEstados& f, const Red& vivo)
        : f_(f), copia_(vivo), longitud_(Alarmas::LongitudRegistro(copia_)),
          datos_(static_cast<std::size_t>(longitud_), '\0') {
        // The program's own work file, read by seeking; only ever a regular file.
        std::error_code ec;
        // The error code form does not throw when the path is missing. The stream then stays
        // closed and the first Lee reports the failure.
        if (std::filesystem::is_regular_file(f.Ruta, ec)) fichero_.open(f.Ruta, std::ios::binary);
    }
    // Instant i (1-based); false after the message.
    bool Lee(int i, std::string& etiqueta) {
        // Position 0 of the list is not used, since instants count from 1. The range tests come
        // before the indexing and protect it.
        bool ok = fichero_.is_open() && i >= 1 && static_cast<std::size_t>(i) < f_.Posiciones.size() &&
                  f_.Posiciones[static_cast<std::size_t>(i)] >= 0;
        if (ok) {
            // A short read leaves the stream in a failed state, in which seekg would not move, so
            // the state is cleared first.
            fichero_.clear();
            fichero_.seekg(static_cast<std::streamoff>(f_.Posiciones[static_cast<std::size_t>(i)]));
            // The buffer goes back to the full record length, because the previous read may have
            // shrunk it.
            datos_.resize(static_cast<std::size_t>(longitud_));
            fichero_.read(datos_.data(), static_cast<std::streamsize>(longitud_));
            // Keeps only the bytes really read, so a truncated record reaches the reader with its
            // true length and not padded with old data.
            datos_.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, fichero_.gcount())));
            std::string titulo;
            ok = Alarmas::LeeRegistroEstado(datos_, copia_, titulo);
            if (ok) etiqueta = EtiquetaInstante(titulo);
        }
        if (!ok) MsgBox(Alarmas::MensajeEstadoAjeno, Icono::Aviso);
        return ok;
    }
    // The same object is returned each time and the next Lee overwrites it, so values must be
    // taken out before reading on.
    const Red& Copia() const { return copia_; }

  private:
    // Members are initialised in this order: the record length is computed from the copy, and the
    // buffer is sized from the length, so reordering them would break the constructor. The source
    // is held by reference and must outlive the reader.
    const FuenteEstados& f_;
    Red copia_;
    std::int64_t longitud_;
    std::string datos_;
    std::ifstream fichero_;
};

// One data column of a variable table: the kind and the 1-based record index of the item it shows.
struct Item {
    int Clase, Indice;
};

// Gives the insertion point that keeps the list in text order, where "10" comes before "2".
std::vector<std::string>::iterator PosicionOrdenada(std::vector<std::string>& l, const std::string& t) {
    return std::lower_bound(l.begin(), l.end(), t);
}

// The length the pipes graphed under these Ids share: a head-loss band in
// metres holds for them all only then. Nothing when one is no pipe or two
// lengths differ.
std::optional<float> LongitudComun(const Red& r, const std::vector<std::string>& ids) {
    std::optional<float> comun;
    for (const std::string& x : ids) {
        const std::string id = texto::Recorta(x);
        std::optional<float> l;
        // The search stops at the first pipe with this trimmed Id, so both padded Ids and graph
        // titles ending in a blank can be passed.
        for (int i = 1; i <= r.NumConducciones && !l; ++i)
            if (r.Conducciones[i].Id.Recortado() == id) l = r.Conducciones[i].Longitud;
        // Lengths are compared exactly. With pipes of 200, 200 and 150 the third one ends the
        // search with no result, and an empty list also gives none.
        if (!l || (comun && *comun != *l)) return std::nullopt;
        comun = l;
    }
    return comun;
}

} // namespace

// The interval texts are read once, here, and NotaAlPie later works from these fields.
TablasParaGraficos::TablasParaGraficos(const Red& vivo) : vivo_(vivo) {
    TextoIntervalo = Alarmas::EstadosRed().TextoIntervalo;
    UnidadIntervalo = Alarmas::EstadosRed().UnidadIntervalo;
    UltimoIntervalo = Alarmas::EstadosRed().UltimoIntervalo;
}

const std::string& TablasParaGraficos::TextoCombo1() const {
    // Having no valid choice gives a reference to a static empty text, which stays valid after the
    // return.
    static const std::string vacio;
    return Combo1Indice >= 0 && Combo1Indice < static_cast<int>(Combo1.size())
               ? Combo1[static_cast<std::size_t>(Combo1Indice)]
               : vacio;
}

const std::string& TablasParaGraficos::TextoCombo3() const {
    static const std::string vacio;
    return Combo3Indice >= 0 && Combo3Indice < static_cast<int>(Combo3.size())
               ? Combo3[static_cast<std::size_t>(Combo3Indice)]
               : vacio;
}

void TablasParaGraficos::Esquina() {
    if (Tabla.Rows > 0 && Tabla.Cols > 0) Tabla(0, 0) = "Instante";
}

void TablasParaGraficos::Carga() {
    Label1 = "Variable:";
    ColsSel.clear();
    Inicializacion_formulario();
}

// Switches the scope to the selection when a single item is marked. Kinds that no table lists,
// such as Elesks, count too, so the scope can be the selection although nothing in it can be
// shown.
void TablasParaGraficos::MiraSiExisteSeleccion() {
    AlcanceSeleccion = false;
    const Red& r = vivo_;
    auto mira = [&](const auto& a, int n) {
        for (int i = 1; i <= n && !AlcanceSeleccion; ++i)
            if (a[i].Seleccionado == 1) AlcanceSeleccion = true;
    };
    mira(r.NodosUnion, r.NumNodosUnion);
    mira(r.Embalses, r.NumEmbalses);
    mira(r.Balsas, r.NumBalsas);
    mira(r.NodosPresionRegulada, r.NumNodosPresionRegulada);
    mira(r.NodosConsumoConocido, r.NumNodosConsumoConocido);
    mira(r.Hidrantes, r.NumHidrantes);
    mira(r.NodosSinCondicion, r.NumNodosSinCondicion);
    mira(r.NodosDobleCondicion, r.NumNodosDobleCondicion);
    mira(r.Emisores, r.NumEmisores);
    mira(r.Conducciones, r.NumConducciones);
    mira(r.ValvulasRegulacion, r.NumValvulasRegulacion);
    mira(r.Bombas, r.NumBombas);
    mira(r.Elesks, r.NumElesks);
    mira(r.ConsumosEnRuta, r.NumConsumosEnRuta);
}

// Only switches options off, when the selection holds no item of the node or element kinds.
// Callers going back to the whole network must first set both options to true.
void TablasParaGraficos::MeCagonTo() {
    if (AlcanceSeleccion) {
        auto alguno = [&](std::initializer_list<int> clases) {
            for (int c : clases)
                for (int i = 1; i <= Cuenta(vivo_, c); ++i)
                    if (Sel(vivo_, c, i) == 1) return true;
            return false;
        };
        if (!alguno({Union, Embalse, Balsa, PresReg, Consumo, Hidrante, Emisor})) Option1Activo = false;
        if (!alguno({Tubo, Valvula, Bomba})) Option3Activo = false;
    }
    EligeTipo(TipoTabla::VariableFija);
}

// The scope has to be known before the options and lists are worked out from it. The remembered
// choices are cleared so that an entry with the same name as before is built again instead of
// being skipped.
void TablasParaGraficos::Inicializacion_formulario() {
    Ui().Ocupado(true);
    UltimaEleccionCombo1.clear();
    UltimaEleccionCombo3.clear();
    Esquina();
    MiraSiExisteSeleccion();
    Option5Activo = AlcanceSeleccion;
    // The whole network offers every table type again, as its option's own choice does.
    if (!AlcanceSeleccion) Option1Activo = Option3Activo = true;
    MeCagonTo();
    // Needed because EligeTipo does nothing when the type is already the current one. If the type
    // did change, the lists are filled a second time and EligeCombo1 stops early at the unchanged
    // name.
    Arranca();
    Ui().Ocupado(false);
}

// Fills the first combo with what has at least one item in scope, then chooses its first entry,
// and that choice builds the table.
void TablasParaGraficos::Arranca() {
    Combo1.clear();
    Combo1Indice = -1;
    auto presente = [&](int c) {
        for (int i = 1; i <= Cuenta(vivo_, c); ++i)
            if (EnAlcance(Sel(vivo_, c, i))) return true;
        return false;
    };
    if (Tipo == TipoTabla::VariableFija) {
        Combo3Visible = false;
        Combo3.clear();
        Combo3Indice = -1;
        for (const VariableTabla& v : Variables())
            if (std::any_of(v.Clases.begin(), v.Clases.end(), presente)) Combo1.push_back(v.Nombre);
    } else {
        Combo3Visible = true;
        // The ranges depend on Clase keeping the node kinds from Union to Emisor together,
        // followed by the element kinds from Tubo to Bomba.
        const int desde = Tipo == TipoTabla::NodoFijo ? Union : Tubo;
        const int hasta = Tipo == TipoTabla::NodoFijo ? Emisor : Bomba;
        for (int c = desde; c <= hasta; ++c)
            if (presente(c)) Combo1.push_back(NombresClase[c]);
    }
    if (!Combo1.empty()) {
        EligeCombo1(0);
    } else {
        Label3.clear();
        Combo3.clear();
        Combo3Indice = -1;
    }
}

void TablasParaGraficos::EligeCombo1(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Combo1.size())) return;
    // The index is stored before the repeat test, so it fits a refilled list even when the table
    // itself need not be rebuilt.
    Combo1Indice = indice;
    const std::string t = Combo1[static_cast<std::size_t>(indice)];
    if (t == UltimaEleccionCombo1) return;
    UltimaEleccionCombo1 = t;
    Ui().Ocupado(true);
    Ui().ProcesaEventos();
    // Column numbers belong to the grid on show, so the selection is dropped before another grid
    // replaces it.
    BorraTodoLoSeleccionado();
    if (Tipo == TipoTabla::VariableFija) {
        // Columns are sorted only after a successful build; a failed one leaves an empty grid.
        if (Option2ValueTrue()) OrdenaRejilla();
        Ui().Ocupado(false);
        return;
    }
    // ConstruyeTablaFija takes the kind from this label, so it must be set before the second combo
    // makes its choice.
    Label3 = t;
    Combo3.clear();
    Combo3Indice = -1;
    UltimaEleccionCombo3.clear();
    const int c = ClaseDeNombre(t);
    if (c >= 0)
        for (int i = 1; i <= Cuenta(vivo_, c); ++i)
            if (EnAlcance(Sel(vivo_, c, i))) {
                // The list keeps its entries sorted without regard to case.
                std::string id = IdDe(vivo_, c, i);
                const std::string clave = Alfabetico::ClaveTexto(id);
                // Inserting after equal keys keeps items with the same key in record order.
                auto pos = std::upper_bound(
                    Combo3.begin(), Combo3.end(), clave,
                    [](const std::string& k, const std::string& e) { return k < Alfabetico::ClaveTexto(e); });
                Combo3.insert(pos, std::move(id));
            }
    // The first item is chosen at once, which builds its table.
    if (!Combo3.empty()) EligeCombo3(0);
    Ui().Ocupado(false);
}

void TablasParaGraficos::EligeCombo3(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Combo3.size())) return;
    Combo3Indice = indice;
    const std::string& t = Combo3[static_cast<std::size_t>(indice)];
    if (t == UltimaEleccionCombo3) return;
    UltimaEleccionCombo3 = t;
    Ui().Ocupado(true);
    Ui().ProcesaEventos();
    ConstruyeTablaFija();
    Ui().Ocupado(false);
}

// Choosing the current type changes nothing. A real change clears the selection and refills the
// lists, so a caller that needs a rebuild regardless calls Arranca itself.
void TablasParaGraficos::EligeTipo(TipoTabla t) {
    if (t == Tipo && !Combo1.empty()) return;
    const bool cambio = t != Tipo;
    Tipo = t;
    if (!cambio) return;
    Ui().Ocupado(true);
    BorraTodoLoSeleccionado();
    Label1 = t == TipoTabla::NodoFijo ? "Tipo de nodo:"
                                      : (t == TipoTabla::ElementoFijo ? "Tipo de  elemento:" : "Variable:");
    UltimaEleccionCombo1.clear();
    Arranca();
    Ui().Ocupado(false);
}

// Clearing both remembered choices forces a rebuild even if the first entry keeps its name, since
// the items behind it may differ under the new scope.
void TablasParaGraficos::EligeAlcance(bool seleccion) {
    UltimaEleccionCombo1.clear();
    UltimaEleccionCombo3.clear();
    AlcanceSeleccion = seleccion;
    if (!seleccion) Option1Activo = Option3Activo = true;
    MeCagonTo();
    Esquina();
    Arranca();
}

void TablasParaGraficos::Cancelar() {
    BorraTodoLoSeleccionado();
    Option1Activo = Option3Activo = true;
    EligeTipo(TipoTabla::VariableFija);
}

// ---------------------------------------------------------------- builders

namespace {

// Fills the grid from the instants: `cabecera` the headers of columns 1..,
// `celda(r, k)` the value of column k at the instant just read.
template <class Celda>
bool Construye(Rejilla& g, const FuenteEstados& f, const Red& vivo, const std::vector<std::string>& cabecera,
               Celda&& celda) {
    // Row 0 holds headers and column 0 the instants: 24 instants and 3 headers give a grid of 25
    // by 4.
    const int cols = 1 + static_cast<int>(cabecera.size());
    const int pases = std::max(0, f.Pases);
    // The table is built aside and moved into place only when every instant has been read, so a
    // half-filled grid is never shown.
    Rejilla nueva;
    nueva.Dimensiona(pases + 1, cols);
    nueva(0, 0) = "Instante";
    for (int k = 1; k < cols; ++k)
        nueva(0, k) = cabecera[static_cast<std::size_t>(k - 1)];
    // One reader serves all rows, so the file is opened and the network copied once per table.
    LectorInstantes lector(f, vivo);
    for (int i = 1; i <= pases; ++i) {
        std::string etiqueta;
        if (!lector.Lee(i, etiqueta)) {
            // No table is left on the grid.
            g.Dimensiona(0, 0);
            return false;
        }
        nueva(i, 0) = std::move(etiqueta);
        // The grid column is one ahead of the index passed to the callback, because column 0 is
        // the label.
        for (int k = 1; k < cols; ++k)
            nueva(i, k) = mascara::General(celda(lector.Copia(), k - 1));
    }
    g = std::move(nueva);
    return true;
}

} // namespace

// Builds one column per item in scope that carries the chosen variable. The items come from the
// live network, and their values from the record with the same index in each instant's copy.
bool TablasParaGraficos::Option2ValueTrue() {
    const Var v = VarDe(TextoCombo1());
    const auto& vars = Variables();
    const auto it = std::find_if(vars.begin(), vars.end(),
                                 [&](const VariableTabla& x) { return TextoCombo1() == x.Nombre; });
    // Both lists grow in step, so that the header at position k always belongs to the item at
    // position k.
    std::vector<Item> items;
    std::vector<std::string> cabecera;
    if (it != vars.end())
        for (int c : it->Clases)
            for (int i = 1; i <= Cuenta(vivo_, c); ++i)
                if (EnAlcance(Sel(vivo_, c, i))) {
                    items.push_back({c, i});
                    cabecera.push_back(IdDe(vivo_, c, i));
                }
    // The callback runs before this call returns, so holding the local lists by reference is
    // sound. A failed read is remembered in FicheroErroneo, which GraficoRapido tests later.
    FicheroErroneo = !Construye(Tabla, Fuente, vivo_, cabecera, [&](const Red& r, int k) {
        const Item& m = items[static_cast<std::size_t>(k)];
        return Valor(r, v, m.Clase, m.Indice);
    });
    return !FicheroErroneo;
}

// Shows all variables of a single item over time. Nothing is built when Label3 names no kind, as
// happens after Arranca finds no entries.
bool TablasParaGraficos::ConstruyeTablaFija() {
    BorraTodoLoSeleccionado();
    const int c = ClaseDeNombre(Label3);
    if (c < 0) return false;
    // The item is found by comparing its Id with the combo text as stored, blanks included; the
    // first match is taken. If none matches, the index stays 0 and the columns are filled with
    // zeros.
    int indice = 0;
    const std::string& id = TextoCombo3();
    for (int i = 1; i <= Cuenta(vivo_, c) && indice == 0; ++i)
        if (IdDe(vivo_, c, i) == id) indice = i;
    const std::vector<std::string>& cabecera = ColumnasFijas(c);
    FicheroErroneo = !Construye(Tabla, Fuente, vivo_, cabecera, [&](const Red& r, int k) {
        return indice ? Valor(r, VarDe(cabecera[static_cast<std::size_t>(k)]), c, indice) : 0.0f;
    });
    // Set after the build, since replacing the grid resets the flag.
    Tabla.AlineadaAbajo = c == Hidrante;
    return !FicheroErroneo;
}

// ---------------------------------------------------------------- the grid

bool TablasParaGraficos::ColumnaSeleccionadaEn(int c) const {
    return c >= 0 && c < Tabla.Cols && Tabla.Marcada[static_cast<std::size_t>(c)];
}

void TablasParaGraficos::Pinta(int c, bool marcada) {
    if (c >= 0 && c < Tabla.Cols) Tabla.Marcada[static_cast<std::size_t>(c)] = marcada;
}

void TablasParaGraficos::BorraTodoLoSeleccionado() {
    // The selection stores column numbers as text. Pinta ignores those beyond the present grid, so
    // this also works after the grid has shrunk.
    for (const std::string& s : ColsSel)
        Pinta(std::stoi(s), false);
    ColsSel.clear();
}

void TablasParaGraficos::OrdenaRejilla() {
    // The data columns in ascending order of their headers, without regard to
    // case; equal headers end as the table sort leaves them (each place takes
    // the last column still holding its key).
    const int n = Tabla.Cols - 1;
    // With fewer than two data columns there is nothing to sort.
    if (n < 2) return;
    std::vector<std::string> clave(static_cast<std::size_t>(n) + 1);
    for (int j = 1; j <= n; ++j)
        clave[static_cast<std::size_t>(j)] = Alfabetico::ClaveTexto(Tabla(0, j));
    std::vector<std::string> ordenadas(clave.begin() + 1, clave.end());
    std::sort(ordenadas.begin(), ordenadas.end());
    // Maps each key to the places that hold it now, which spares a search through the headers at
    // every step.
    std::unordered_map<std::string, std::set<int>> posiciones;
    for (int j = 1; j <= n; ++j)
        posiciones[clave[static_cast<std::size_t>(j)]].insert(j);
    std::vector<int> columna(static_cast<std::size_t>(n) + 1); // place -> original column
    std::iota(columna.begin(), columna.end(), 0);
    // Fills the places from left to right by swapping. Headers C, A, B have the sorted keys A, B,
    // C: place 1 takes column 2, giving A, C, B; place 2 then takes the B now at place 3, giving
    // A, B, C. The array columna ends as 2, 3, 1 after its fixed 0.
    for (int k = 1; k <= n; ++k) {
        const std::string& g = ordenadas[static_cast<std::size_t>(k - 1)];
        std::set<int>& sg = posiciones[g];
        const int j = *sg.rbegin();
        if (j == k) continue;
        // The set for the key now at place k must be looked up before the swap, as afterwards that
        // place holds another key.
        std::set<int>& sh = posiciones[clave[static_cast<std::size_t>(k)]];
        std::swap(columna[static_cast<std::size_t>(j)], columna[static_cast<std::size_t>(k)]);
        std::swap(clave[static_cast<std::size_t>(j)], clave[static_cast<std::size_t>(k)]);
        sh.erase(k);
        sh.insert(j);
        sg.erase(j);
        sg.insert(k);
    }
    // The cells are moved once, after the final order is known. Column 0 maps to itself, so the
    // instants stay at the left.
    std::vector<std::string> celdas(Tabla.Celdas.size());
    std::vector<char> marcada(Tabla.Marcada.size());
    for (int r = 0; r < Tabla.Rows; ++r)
        for (int k = 0; k <= n; ++k)
            celdas[static_cast<std::size_t>(r * Tabla.Cols + k)] =
                std::move(Tabla(r, columna[static_cast<std::size_t>(k)]));
    // The marks travel with their columns, but ColsSel is not renumbered. The callers therefore
    // clear the selection before sorting.
    for (int k = 0; k <= n; ++k)
        marcada[static_cast<std::size_t>(k)] =
            Tabla.Marcada[static_cast<std::size_t>(columna[static_cast<std::size_t>(k)])];
    Tabla.Celdas.swap(celdas);
    Tabla.Marcada.swap(marcada);
}

// Sorts the data rows in ascending order of one column, keeping the header in place. A grid with
// fewer than two data rows is left alone.
void TablasParaGraficos::OrdenaFilas(int columna) {
    if (columna < 0 || columna >= Tabla.Cols || Tabla.Rows < 3) return;
    const int filas = Tabla.Rows - 1;
    std::vector<float> num(static_cast<std::size_t>(filas) + 1);
    bool numerica = true;
    for (int r = 1; r <= filas && numerica; ++r) {
        // One cell that does not read as a number makes the whole column sort as text. As numbers
        // 9 comes before 10; as text "10" would come before "9".
        auto v = NUMEROS::LeeNumero(Tabla(r, columna));
        if (v)
            num[static_cast<std::size_t>(r)] = *v;
        else
            numerica = false;
    }
    // A column headed "Etiqueta" is sorted by number even so, with its unreadable cells counting
    // as 0.
    if (!numerica && Tabla(0, columna) == "Etiqueta")
        for (int r = 1; r <= filas; ++r)
            num[static_cast<std::size_t>(r)] = NUMEROS::LeeNumero(Tabla(r, columna)).value_or(0.0f);
    const bool porNumero = numerica || Tabla(0, columna) == "Etiqueta";
    std::vector<std::string> clave;
    if (!porNumero) {
        clave.resize(static_cast<std::size_t>(filas) + 1);
        for (int r = 1; r <= filas; ++r)
            clave[static_cast<std::size_t>(r)] = Alfabetico::ClaveTexto(Tabla(r, columna));
    }
    std::vector<int> orden(static_cast<std::size_t>(filas));
    std::iota(orden.begin(), orden.end(), 1);
    // A stable sort keeps rows with equal values in their previous order, so sorting by one column
    // and then by another retains the first order within ties.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        if (porNumero) return num[static_cast<std::size_t>(a)] < num[static_cast<std::size_t>(b)];
        return clave[static_cast<std::size_t>(a)] < clave[static_cast<std::size_t>(b)];
    });
    // The rows moved, not copied: the label column goes with its row.
    const auto ancho = static_cast<std::size_t>(Tabla.Cols);
    std::vector<std::string> celdas(Tabla.Celdas.size());
    // The header row is moved first, as the loop below starts at row 1.
    std::move(Tabla.Celdas.begin(), Tabla.Celdas.begin() + static_cast<std::ptrdiff_t>(ancho),
              celdas.begin());
    for (int r = 1; r <= filas; ++r) {
        // The array orden says which old row comes to each place: a 3 at its start makes old row 3
        // the new row 1.
        const auto desde = Tabla.Celdas.begin() +
                           static_cast<std::ptrdiff_t>(
                               static_cast<std::size_t>(orden[static_cast<std::size_t>(r - 1)]) * ancho);
        std::move(desde, desde + static_cast<std::ptrdiff_t>(ancho),
                  celdas.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * ancho));
    }
    Tabla.Celdas.swap(celdas);
}

namespace {

// A column of the selection as text, in the list's text order.
void Anade(std::vector<std::string>& l, int c) {
    // The text order also sets the order of the graph's series: columns 2 and 10 are kept as "10",
    // "2".
    const std::string t = std::to_string(c);
    l.insert(PosicionOrdenada(l, t), t);
}
void Quita(std::vector<std::string>& l, int c) {
    const auto it = std::find(l.begin(), l.end(), std::to_string(c));
    if (it != l.end()) l.erase(it);
}

// Finds the grid column of a requested variable within the fixed table of a kind. For "Balsas" and
// "consumo" the variable is third in the list, so the result is 3. An unknown table or variable,
// or one the kind lacks, gives 0, the corner column, which selects nothing.
int ColumnaPedida(const std::string& tabla, const std::string& variable) {
    const int c = ClaseDeNombre(tabla);
    if (c < 0) return 0;
    static const std::pair<const char*, const char*> claves[] = {
        {"presion", "Presión"},           {"alturapiezometrica", "Altura Piez."},
        {"consumo", "Consumo"},           {"nivel", "Nivel"},
        {"velocidad", "Velocidad"},       {"caudal", "Caudal"},
        {"perdidacarga", "Pérdida Carga"}};
    for (const auto& [k, nombre] : claves)
        if (variable == k) {
            const auto& cols = ColumnasFijas(c);
            const auto it = std::find(cols.begin(), cols.end(), nombre);
            return it == cols.end() ? 0 : static_cast<int>(it - cols.begin()) + 1;
        }
    return 0;
}

} // namespace

void TablasParaGraficos::Click(int fila, int columna) {
    ColumnaSeleccionada = columna;
    FilaSeleccionada = fila;
    // With a graph request pending, the clicked cell is replaced by the header of the requested
    // variable, so the arguments no longer matter.
    if (Peticion.PideGrafico) {
        ColumnaSeleccionada = ColumnaPedida(Label3, Peticion.Variable);
        FilaSeleccionada = 0;
    }
    const int c = ColumnaSeleccionada, r = FilaSeleccionada;
    if (Tabla.Rows < 1 || c < 0 || c >= Tabla.Cols) return;
    // A click on a data header toggles its column, in the marks and in the list together.
    if (r == 0 && c > 0) {
        if (ColumnaSeleccionadaEn(c)) {
            Pinta(c, false);
            Quita(ColsSel, c);
        } else {
            Pinta(c, true);
            Anade(ColsSel, c);
        }
    } else if (r == 0 && c == 0) {
        // The corner clears the selection but keeps a copy, which DobleClick puts back if the same
        // gesture turns out to be a double click.
        CopiaColsSel = ColsSel;
        for (const std::string& s : ColsSel)
            Pinta(std::stoi(s), false);
        ColsSel.clear();
    }
}

// Depends on Click having run first, as it takes the row and column stored there. Only the header
// row reacts.
void TablasParaGraficos::DobleClick() {
    const int c = ColumnaSeleccionada, r = FilaSeleccionada;
    if (r != 0 || c < 0 || c >= Tabla.Cols) return;
    if (c > 0) {
        // The click of the same gesture toggled the column: put it back.
        const std::string t = std::to_string(c);
        if (std::find(ColsSel.begin(), ColsSel.end(), t) != ColsSel.end()) {
            Quita(ColsSel, c);
            Pinta(c, false);
        } else {
            Pinta(c, true);
            Anade(ColsSel, c);
        }
        // Sorting rows leaves the columns where they are, so the selection remains valid.
        OrdenaFilas(c);
        return;
    }
    // The corner: the table again in saved order, with the selection put aside.
    if (Tipo == TipoTabla::VariableFija) {
        BorraTodoLoSeleccionado();
        if (Option2ValueTrue()) OrdenaRejilla();
    } else {
        ConstruyeTablaFija();
    }
    // The table has been rebuilt in its usual column order, so the saved numbers are applied to it
    // directly. Numbers outside the grid are ignored by Pinta.
    for (const std::string& s : CopiaColsSel)
        Pinta(std::stoi(s), true);
    ColsSel = CopiaColsSel;
    CopiaColsSel.clear();
}

// ---------------------------------------------------------------- graph

void TablasParaGraficos::MarcaBandasAlarma(const std::vector<std::string>& titulos) {
    // Works in two stages: first it notes which alarm bands suit the graphed variable and kinds,
    // then it drops those that are not active. Starting from an empty record keeps bands of an
    // earlier graph from remaining.
    BandasEnGrafico = {};
    RegBandasEnGrafico& b = BandasEnGrafico;
    const std::string& t = TextoCombo1();
    const RegBandasAlarma& a = *Bandas;
    // In a fixed table the titles name variables, so the text is searched within them. The short
    // form "Pérd. Carga" is the one to look for, because PreparaElGrafico shortens the header
    // before calling.
    auto contiene = [&](const char* s) {
        return std::any_of(titulos.begin(), titulos.end(),
                           [&](const std::string& x) { return x.find(s) != std::string::npos; });
    };
    // A title (the item's Id and one blank) found within the stored, blank-
    // padded Id of an item of that kind.
    auto esDe = [&](int clase) {
        for (const std::string& x : titulos)
            for (int i = 1; i <= Cuenta(vivo_, clase); ++i)
                if (IdDe(vivo_, clase, i).find(x) != std::string::npos) return true;
        return false;
    };
    if (Tipo == TipoTabla::VariableFija) {
        if (t == "Presión") b.AlarmaPresion = true;
        if (t == "Velocidad") {
            b.AlarmaVelocidad = esDe(Tubo);
            b.AlarmaVelocidadValvulas = esDe(Valvula);
            b.AlarmaVelocidadBombas = esDe(Bomba);
        }
        // Head loss per length, scaled by the length of the pipes graphed.
        if (t == "Pérdida Carga" && LongitudComun(vivo_, titulos)) b.AlarmaCarga = true;
    } else {
        if (t == "Conducciones") {
            b.AlarmaVelocidad = contiene("Velocidad");
            b.AlarmaCarga = contiene("Pérd. Carga");
        }
        if (t == "Válvulas") b.AlarmaVelocidadValvulas = contiene("Velocidad");
        if (t == "Bombas") b.AlarmaVelocidadBombas = contiene("Velocidad");
        if (t == "Nodos Consumo conocido") b.AlarmaPresion = contiene("Presión");
        if (t == "Hidrantes Reguladores") {
            b.AlarmaPresion = contiene("Presión");
            b.AlarmaCaudal = contiene("Consumo");
        }
        if (t == "Emisores") b.AlarmaCaudal = contiene("Consumo");
    }
    // The positions in Activa, 0 velocity, 1 head loss, 2 pump velocity, 3 valve velocity, 4
    // pressure and 5 flow, are the same as the band types PreparaElGrafico uses for the limits.
    b.AlarmaVelocidad = b.AlarmaVelocidad && a.Activa[0] != 0;
    b.AlarmaCarga = b.AlarmaCarga && a.Activa[1] != 0;
    b.AlarmaVelocidadBombas = b.AlarmaVelocidadBombas && a.Activa[2] != 0;
    b.AlarmaVelocidadValvulas = b.AlarmaVelocidadValvulas && a.Activa[3] != 0;
    b.AlarmaPresion = b.AlarmaPresion && a.Activa[4] != 0;
    b.AlarmaCaudal = b.AlarmaCaudal && a.Activa[5] != 0;
}

std::string TablasParaGraficos::NotaAlPie() const {
    const std::string p = "El tiempo entre dos intervalos consecutivos es de " + TextoIntervalo + " ";
    std::string nota;
    if (UnidadIntervalo == "Cuartos de hora") {
        nota = p + "cuarto/s de hora.";
    } else {
        // Drops the last letter of the plural unit and appends "/s.", so "Horas" would read
        // "Hora/s."; an empty unit is not cut.
        const std::string u = texto::Longitud(UnidadIntervalo) > 0
                                  ? texto::Izquierda(UnidadIntervalo, texto::Longitud(UnidadIntervalo) - 1)
                                  : std::string();
        nota = p + u + "/s.";
    }
    // A run that ended within its last interval (a pond ran dry, a steady
    // situation) reached its last instant sooner: the graph says when. Its
    // only instant, when it has one, came that long after the start.
    if (UltimoIntervalo > 0.0f) {
        // Rounds to tenths of a second: 37.26 becomes 372.6, then 373, then 37.3.
        const std::string segundos =
            formato::Corto(std::round(static_cast<double>(UltimoIntervalo) * 10.0) / 10.0);
        // Two rows mean the header and a single instant, which has no previous one to be measured
        // from.
        nota += Tabla.Rows == 2 ? "\nEl único instante llegó antes: " + segundos + " segundos después del comienzo."
                                : "\nEl último instante llegó antes: " + segundos + " segundos después del anterior.";
    }
    return nota;
}

// Checks the selection, derives titles and alarm bands, and then fills a new graph that the caller
// owns. It returns null, after telling the user, when nothing can be drawn.
std::unique_ptr<OmbrexGraph> TablasParaGraficos::PreparaElGrafico() {
    const std::string S = "\r\n\n\t";
    const int filas = Tabla.Rows - 1;
    if (ColsSel.empty() || Tabla.Rows < 1) {
        Ui().Pita();
        MsgBox("GRÁFICOS :" + S + "*  No existen datos seleccionados." + S +
                   "*  Es necesaria una selección para trazar un gráfico.",
               Icono::Aviso);
        return nullptr;
    }
    std::vector<int> cols;
    for (const std::string& s : ColsSel)
        cols.push_back(std::stoi(s));
    // With the label column as the only choice there is nothing to draw, so the selection is
    // dropped. When other columns are chosen too, the next test removes just the label columns and
    // carries on.
    if (cols.size() == 1 && Tabla(0, cols[0]) == "Etiqueta") {
        Ui().Pita();
        MsgBox("GRÁFICOS :" + S + "*  El campo 'Etiqueta' no es numérico." + S +
                   "*  No se puede trazar ninguna gráfica con él.",
               Icono::Aviso);
        BorraTodoLoSeleccionado();
        Esquina();
        Arranca();
        return nullptr;
    }
    if (std::any_of(cols.begin(), cols.end(), [&](int c) { return Tabla(0, c) == "Etiqueta"; })) {
        Ui().Pita();
        MsgBox("GRÁFICOS :" + S + "*  Existe un campo NO numérico seleccionado." + S +
                   "*  No se realizará ninguna gráfica con el campo 'Etiqueta'.",
               Icono::Aviso);
        cols.erase(std::remove_if(cols.begin(), cols.end(), [&](int c) { return Tabla(0, c) == "Etiqueta"; }),
                   cols.end());
    }
    std::vector<std::string> titulos;
    for (int c : cols) {
        std::string h = Tabla(0, c);
        // The unit is looked up before the header is shortened, as UnidadDe does not know the
        // short form. In a variable table the headers are Ids, and the unit goes into the graph
        // title instead.
        const std::string unidad = Tipo == TipoTabla::VariableFija ? std::string() : UnidadDe(h);
        // The shortened name is written into the grid as well as into the series title.
        if (h == "Pérdida Carga") Tabla(0, c) = h = "Pérd. Carga";
        titulos.push_back(texto::Recorta(h) + " " + unidad);
    }
    const std::string titulo = Tipo == TipoTabla::VariableFija
                                   ? TextoCombo1() + " " + UnidadDe(TextoCombo1())
                                   : texto::Recorta(Label3) + " : " + texto::Recorta(TextoCombo3());

    // Must follow the loop above, since the bands are chosen from the finished titles.
    MarcaBandasAlarma(titulos);
    struct Banda {
        bool si;
        const char* titulo;
        int tipo;
    };
    const RegBandasEnGrafico& b = BandasEnGrafico;
    // This order is the order of the band series in the graph. The type number picks the limits
    // and is unrelated to the position in the list.
    const Banda bandas[] = {{b.AlarmaCarga, "Alarma Carga", 1},
                            {b.AlarmaCaudal, "Alarma Caudal", 5},
                            {b.AlarmaPresion, "Alarma Presión", 4},
                            {b.AlarmaVelocidadBombas, "Alarma Velocidad Bombas", 2},
                            {b.AlarmaVelocidad, "Alarma Velocidad", 0},
                            {b.AlarmaVelocidadValvulas, "Alarma Velocidad Válvulas", 3}};
    int nb = 0;
    for (const Banda& x : bandas)
        nb += x.si ? 1 : 0;
    // Head loss per length becomes head loss over the length of the pipes graphed.
    const float longitud =
        b.AlarmaCarga
            ? LongitudComun(vivo_, Tipo == TipoTabla::VariableFija ? titulos : std::vector{TextoCombo3()})
                  .value_or(1.0f)
            : 1.0f;

    auto g = std::make_unique<OmbrexGraph>();
    g->NumeroDeIntervalos = filas;
    // One series for the instants, one per column and two per band: 2 columns with 1 band make 5.
    g->NumeroDeSeries = 1 + static_cast<int>(cols.size()) + 2 * nb;
    g->Optimizado = false;
    g->Dimensiona();
    // Series 1 holds the instants, so the first column goes to series 2.
    for (std::size_t k = 0; k < cols.size(); ++k)
        g->AsignaTitulo(static_cast<int>(k) + 2, titulos[k]);
    for (int r = 1; r <= filas; ++r) {
        g->AsignaDato(r, 1, texto::Recorta(Tabla(r, 0)));
        for (std::size_t k = 0; k < cols.size(); ++k) {
            auto v = NUMEROS::LeeNumero(Tabla(r, cols[k]));
            // A cell that is not a number becomes an empty value, and the row keeps its place on
            // the time axis.
            g->AsignaDato(r, static_cast<int>(k) + 2, v ? Dato(*v) : Dato{});
        }
    }
    // The bands start right after the data: with 2 columns, the first takes series 4 for its
    // maximum and 5 for its minimum.
    int s = 2 + static_cast<int>(cols.size());
    for (const Banda& x : bandas) {
        if (!x.si) continue;
        // Only the head-loss band is scaled: a limit of 0.02 over a pipe of 150 becomes 3.
        const float escala = x.tipo == 1 ? longitud : 1.0f;
        const float mx = Bandas->Maximo[static_cast<std::size_t>(x.tipo)] * escala;
        const float mn = Bandas->Minimo[static_cast<std::size_t>(x.tipo)] * escala;
        g->AsignaTitulo(s, x.titulo);
        g->AsignaTitulo(s + 1, x.titulo);
        // The limit is repeated at every instant, which draws it as a horizontal line.
        for (int r = 1; r <= filas; ++r) {
            g->AsignaDato(r, s, mx);
            g->AsignaDato(r, s + 1, mn);
        }
        s += 2;
    }
    g->TituloGrafico = titulo;
    g->NotaAlPie = NotaAlPie();
    // With the remembered choices cleared, picking the same combo entry again rebuilds the table.
    UltimaEleccionCombo1.clear();
    UltimaEleccionCombo3.clear();
    return g;
}

// Draws one variable of one item by going through the same choices a user would make: table type,
// kind, item, column, graph. Each step fills the list the next one searches, so the order is
// fixed. It returns null when a step finds nothing.
std::unique_ptr<OmbrexGraph> TablasParaGraficos::GraficoRapido(const PeticionGrafico& p) {
    Peticion = p;
    Peticion.PideGrafico = true;
    Inicializacion_formulario();
    int clase = -1, indice = 0;
    if (p.IndNodo != 0) {
        // Translates node type codes 0 to 8 into Clase; -1 marks the two types that have no table.
        static const int deTipo[9] = {Union, Embalse, Balsa, PresReg, Consumo, Hidrante, -1, -1, Emisor};
        if (p.TipoNodo >= 0 && p.TipoNodo <= 8) clase = deTipo[p.TipoNodo];
        indice = p.IndNodo;
        EligeTipo(TipoTabla::NodoFijo);
    } else if (p.IndElemento != 0) {
        // Element types 1, 2 and 3 become Tubo, Valvula and Bomba, which are consecutive in Clase.
        if (p.TipoElemento >= 1 && p.TipoElemento <= 3) clase = Tubo + p.TipoElemento - 1;
        indice = p.IndElemento;
        EligeTipo(TipoTabla::ElementoFijo);
    }
    // The index is checked against the record count before IdDe uses it.
    if (clase < 0 || indice < 1 || indice > Cuenta(vivo_, clase)) return nullptr;
    const auto e = std::find(Combo1.begin(), Combo1.end(), NombresClase[clase]);
    // The kind can be absent from the list when the scope is the selection and none of its items
    // is in it.
    if (e == Combo1.end()) return nullptr;
    EligeCombo1(static_cast<int>(e - Combo1.begin()));
    const auto i = std::find(Combo3.begin(), Combo3.end(), IdDe(vivo_, clase, indice));
    if (i == Combo3.end()) return nullptr;
    EligeCombo3(static_cast<int>(i - Combo3.begin()));
    // Without a readable table there is no column to select, and the reader has already shown its
    // message.
    if (FicheroErroneo) return nullptr;
    // The pending request makes Click select the requested column. Building the table cleared the
    // selection, so the toggle switches the column on.
    Click(0, 0);
    return PreparaElGrafico();
}

} // namespace ombrex::evolucion

namespace ombrex::evolucion {

// Clears the flag in every record of each kind, and then the lists of selected nodes and elements
// with their counters, so that flags, lists and counters agree.
void DeseleccionaTodo(Red& r) {
    auto limpia = [](auto& a, int n) {
        for (int i = 1; i <= n; ++i)
            a[i].Seleccionado = 0;
    };
    limpia(r.NodosUnion, r.NumNodosUnion);
    limpia(r.Embalses, r.NumEmbalses);
    limpia(r.Balsas, r.NumBalsas);
    limpia(r.NodosPresionRegulada, r.NumNodosPresionRegulada);
    limpia(r.NodosConsumoConocido, r.NumNodosConsumoConocido);
    limpia(r.Hidrantes, r.NumHidrantes);
    limpia(r.Emisores, r.NumEmisores);
    limpia(r.NodosSinCondicion, r.NumNodosSinCondicion);
    limpia(r.NodosDobleCondicion, r.NumNodosDobleCondicion);
    limpia(r.Conducciones, r.NumConducciones);
    limpia(r.ValvulasRegulacion, r.NumValvulasRegulacion);
    limpia(r.Bombas, r.NumBombas);
    limpia(r.Elesks, r.NumElesks);
    limpia(r.ConsumosEnRuta, r.NumConsumosEnRuta);
    r.NodosSeleccionados.clear();
    r.NumNodosSeleccionados = 0;
    r.ElementosSeleccionados.clear();
    r.NumElementosSeleccionados = 0;
}

} // namespace ombrex::evolucion
