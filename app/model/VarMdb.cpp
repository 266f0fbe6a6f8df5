/*
 * Loads and saves the program's settings in the tables of the Var.mdb database. Descriptor lists
 * tie each key name to a typed place inside an Ajustes; Carga turns stored text into that place
 * and Texto does the reverse, so loading and saving share the same keys. Loading, saving and
 * restoring each open the one shared connection, do their work and close it; on a database error
 * Falla closes it, tells the user and returns false. The functions that read or write a single
 * variable use that same connection and need AbreVar first.
 */
#include "VarMdb.h"

#include "Carpetas.h"
#include "EsquemaBd.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "Texto.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace ombrex {

namespace BaseDatosInicializacion {
namespace {

using dao::ErrorBd;

// Returned by reference so that EstableceClaveVar can replace it. A new value counts from the next
// opening; a connection already open is not touched.
std::string& Clave() {
    static std::string c = "qzrwt";
    return c;
}

// The one connection shared by this namespace; empty means closed.
std::optional<dao::BaseDatos>& Base() {
    static std::optional<dao::BaseDatos> b;
    return b;
}

dao::BaseDatos& Abierta() {
    auto& b = Base();
    if (!b || !b->EstaAbierta())
        throw ErrorBd(ErrorBd::Codigo::Estado, "La base de datos Var.mdb no está abierta");
    return *b;
}

// One settings key and where its value lives.
struct Clave_ {
    // `tipo` fixes what `dato` points at, and Carga and Texto cast on its word: Prefijo a
    // TextoFijo<4>, Color a long, Real a float, Entero16 an int. A wrong pairing compiles and
    // corrupts memory. The pointer borrows from the Ajustes, which must outlive the descriptor.
    std::string nombre;
    enum class Tipo { Prefijo, Color, Real, Entero16 } tipo;
    void* dato;
};
using Tipo = Clave_::Tipo;

// Builds the stored name of an array entry: "DefBo" and 2 give "DefBo(2)".
std::string Indice(const char* base, int i) {
    return std::string(base) + "(" + std::to_string(i) + ")";
}

void Prefijos(std::vector<Clave_>& k, Ajustes& v) {
    for (int i = 0; i < 13; ++i)
        k.push_back({Indice("PrEti", i), Tipo::Prefijo, &v.PrEti[static_cast<std::size_t>(i)]});
}
void Colores(std::vector<Clave_>& k, Ajustes& v) {
    k.push_back({"colordefondo", Tipo::Color, &v.colordefondo});
    k.push_back({"colordelineas", Tipo::Color, &v.colordelineas});
    k.push_back({"colordebombas", Tipo::Color, &v.colordebombas});
    k.push_back({"colordevalvulas", Tipo::Color, &v.colordevalvulas});
    k.push_back({"colordeelesk", Tipo::Color, &v.colordeelesk});
    k.push_back({"ColordeSeleccion", Tipo::Color, &v.ColordeSeleccion});
    k.push_back({"colordegoteros", Tipo::Color, &v.colordegoteros});
}
void DefectosNodos(std::vector<Clave_>& k, Ajustes& v) {
    // Only the first pair spells out its type; the rest take it from there. The names are the keys
    // as stored, so their uneven capitals must stay.
    for (auto [n, p] : {std::pair<const char*, float*>{"DefAlt", &v.DefAlt},
                        {"DefP1", &v.DefP1},
                        {"DefP2", &v.DefP2},
                        {"DefP3", &v.DefP3},
                        {"DefPte", &v.DefPte},
                        {"DefSec", &v.DefSec},
                        {"DefNM", &v.DefNM},
                        {"DefNmin", &v.DefNmin},
                        {"defNI", &v.defNI},
                        {"defPR", &v.defPR},
                        {"defCL", &v.defCL},
                        {"defKs", &v.defKs},
                        {"defN", &v.defN}})
        k.push_back({n, Tipo::Real, p});
    for (int i = 0; i < 4; ++i)
        k.push_back({Indice("DefBo", i), Tipo::Real, &v.DefBo[static_cast<std::size_t>(i)]});
    for (int i = 0; i < 4; ++i)
        k.push_back({Indice("Defval", i), Tipo::Real, &v.Defval[static_cast<std::size_t>(i)]});
}
void Interruptores(std::vector<Clave_>& k, Ajustes& v) {
    k.push_back({"groslin", Tipo::Entero16, &v.groslin});
    k.push_back({"groscircu", Tipo::Entero16, &v.groscircu});
    k.push_back({"ApertAutom", Tipo::Entero16, &v.ApertAutom});
    k.push_back({"PerdidasBifurcaciones", Tipo::Entero16, &v.PerdidasBifurcaciones});
    k.push_back({"Flechicas", Tipo::Entero16, &v.Flechicas});
}
void Goteros(std::vector<Clave_>& k, Ajustes& v) {
    for (int i = 0; i < 3; ++i)
        k.push_back({Indice("DefGot", i), Tipo::Real, &v.DefGot[static_cast<std::size_t>(i)]});
}
void ParametrosCalculo(std::vector<Clave_>& k, Ajustes& v) {
    for (auto [n, p] : {std::pair<const char*, float*>{"maxiter", &v.maxiter},
                        {"tipoerror", &v.tipoerror},
                        {"maxresiduo", &v.maxresiduo},
                        {"errordinam", &v.errordinam},
                        {"tipoini", &v.tipoini},
                        {"valorini", &v.valorini},
                        {"relaja", &v.relaja},
                        {"condicion", &v.condicion},
                        {"viscosidad", &v.viscosidad},
                        {"densidad", &v.densidad},
                        {"tipoperdidas", &v.tipoperdidas}})
        k.push_back({n, Tipo::Real, p});
}
void DefectosElementos(std::vector<Clave_>& k, Ajustes& v) {
    k.push_back({"DefCota", Tipo::Real, &v.DefCota});
    k.push_back({"DefDota", Tipo::Real, &v.DefDota});
    k.push_back({"DefDiam", Tipo::Real, &v.DefDiam});
    k.push_back({"DefRugo", Tipo::Real, &v.DefRugo});
    // Only entry 0 has a key of its own; CargaParametrosCalculo derives entries 1 and 2.
    k.push_back({"DefEmi(0)", Tipo::Real, &v.DefEmi[0]});
}
void Vapor(std::vector<Clave_>& k, Ajustes& v) {
    k.push_back({"presiondevapor", Tipo::Real, &v.presiondevapor});
}

std::vector<Clave_> ClavesPreferencias(Ajustes& v) {
    std::vector<Clave_> k;
    Prefijos(k, v);
    Colores(k, v);
    DefectosNodos(k, v);
    Interruptores(k, v);
    Goteros(k, v);
    return k;
}
std::vector<Clave_> ClavesCalculo(Ajustes& v) {
    std::vector<Clave_> k;
    ParametrosCalculo(k, v);
    DefectosElementos(k, v);
    Vapor(k, v);
    return k;
}
// Must cover the keys of both ClavesPreferencias and ClavesCalculo: a key that is loaded but
// absent here would never be saved. Its order is also the order of TextosGuardados.
std::vector<Clave_> ClavesGuardado(Ajustes& v) {
    std::vector<Clave_> k;
    Prefijos(k, v);
    Colores(k, v);
    DefectosNodos(k, v);
    Interruptores(k, v);
    ParametrosCalculo(k, v);
    DefectosElementos(k, v);
    Goteros(k, v);
    Vapor(k, v);
    return k;
}

[[noreturn]] void NoConvierte(const std::string& clave) {
    throw ErrorBd(ErrorBd::Codigo::ValorNoValido, "No coinciden los tipos de datos en '" + clave + "'");
}

// Converts the text of one key into its place; nothing changes when it fails.
void Carga(const Clave_& k, const std::string& texto) {
    switch (k.tipo) {
    case Tipo::Prefijo:
        *static_cast<TextoFijo<4>*>(k.dato) = texto;
        return;
    case Tipo::Color:
    case Tipo::Entero16: {
        auto n = dao::LeeNumeroTexto(texto);
        if (!n) NoConvierte(k.nombre);
        // Rounds to the nearest whole number, halves to the even one in the default rounding mode,
        // and tests the range afterwards: for an Entero16, 32767.4 becomes 32767 and passes, while
        // 32767.5 becomes 32768 and is refused.
        double r = std::nearbyint(*n);
        if (k.tipo == Tipo::Color) {
            // Held to 32 bits even where long is wider. Written as a negated "within range" so
            // that a NaN is refused too.
            if (!(r >= std::numeric_limits<std::int32_t>::min() &&
                  r <= std::numeric_limits<std::int32_t>::max()))
                NoConvierte(k.nombre);
            *static_cast<long*>(k.dato) = static_cast<long>(r);
        } else {
            if (!(r >= -32768 && r <= 32767)) NoConvierte(k.nombre);
            *static_cast<int*>(k.dato) = static_cast<int>(r);
        }
        return;
    }
    case Tipo::Real: {
        auto n = dao::LeeNumeroTexto(texto);
        // Tested as a double before narrowing, because converting a value beyond float's range is
        // undefined.
        if (!n || std::fabs(*n) > std::numeric_limits<float>::max()) NoConvierte(k.nombre);
        *static_cast<float*>(k.dato) = static_cast<float>(*n);
        return;
    }
    }
}

std::string Texto(const Clave_& k) {
    switch (k.tipo) {
    case Tipo::Prefijo:
        // The padded text, always four characters, not the trimmed one.
        return static_cast<const TextoFijo<4>*>(k.dato)->str();
    case Tipo::Color:
        return formato::Entero(*static_cast<const long*>(k.dato));
    case Tipo::Entero16:
        return formato::Entero(*static_cast<const int*>(k.dato));
    case Tipo::Real:
        return formato::Corto(*static_cast<const float*>(k.dato));
    }
    // Every kind has returned above; this serves only a value outside the enumeration.
    return {};
}

bool Falla() {
    // Closed before the message, so the database is not held open while the user reads it. Closing
    // does no harm when the opening itself was what failed.
    CierraVar();
    MsgBox(kMensajeError, Icono::Error, "Ombrex");
    return false;
}

bool CargaClaves(const std::vector<Clave_>& claves) {
    try {
        AbreVar();
        // One pass over the table (a network reset runs this); the first row of a key counts.
        std::map<std::string, dao::Valor> filas;
        // The recordset lives in the loop statement, so it is gone before CierraVar closes its
        // database. emplace ignores a name already present, which is what makes the first row
        // count.
        for (dao::Recordset r = Abierta().AbreTabla("VarInicializacion"); !r.Eof(); r.MueveSiguiente())
            filas.emplace(r.Lee("variable").TextoO(""), r.Lee("valor"));
        for (const auto& k : claves) {
            // Names are compared exactly, capitals included. Keys are loaded in list order
            // straight into the settings, so when one is missing or does not convert, those before
            // it already hold their new values.
            auto it = filas.find(k.nombre);
            if (it == filas.end())
                throw ErrorBd(ErrorBd::Codigo::NoEncontrado, "No hay registro actual ('" + k.nombre + "')");
            Carga(k, it->second.Texto());
        }
        CierraVar();
        return true;
    } catch (const ErrorBd&) {
        return Falla();
    }
}

} // namespace

fs::path RutaVar() {
    return carpetas::Trabajo() / kFicheroVar;
}

namespace {
fs::path VarEnviada() {
    return dao::BuscaFichero(carpetas::Programa(), kFicheroVar);
}
} // namespace

// Makes sure the working folder has a usable Var.mdb, and returns false only when a copy fails. An
// existing file is checked against the shipped one for the four tables; if it does not match, the
// shipped file is copied in its place and the user is told.
bool SiembraVar() {
    std::error_code ec;
    const fs::path destino = RutaVar();
    if (!fs::exists(destino, ec)) return dao::CopiaBaseDatos(VarEnviada(), destino);
    if (dao::CumpleEsquema(destino, VarEnviada(),
                           {"VarInicializacion", "VarOriginal", "OtrasVariables", "Fluidos"}))
        return true;
    // Left damaged, every later read would fail with a message of its own.
    if (!dao::CopiaBaseDatos(VarEnviada(), destino)) return false;
    MsgBox(MensajeVarRepuesta, Icono::Aviso);
    return true;
}

const std::string& ClaveVar() {
    return Clave();
}
void EstableceClaveVar(std::string clave) {
    Clave() = std::move(clave);
}

// Returns a connection of the caller's own, apart from the shared one, which AbreVar fills from
// here. A missing file is first copied from the shipped one.
dao::BaseDatos AbreBaseVar() {
    std::error_code ec;
    if (!fs::exists(RutaVar(), ec)) dao::CopiaBaseDatos(VarEnviada(), RutaVar());
    dao::OpcionesApertura op;
    op.conexion = ";pwd=" + ClaveVar();
    return dao::BaseDatos::Abre(RutaVar(), op);
}

void AbreVar() {
    // The new connection is opened before the old one is replaced, so if opening throws, the
    // shared one stays as it was.
    Base() = AbreBaseVar();
}
void CierraVar() {
    Base().reset();
}
bool EstaAbiertaVar() {
    return Base() && Base()->EstaAbierta();
}

std::string LeeVariableTabla(std::string_view tabla, std::string_view variable) {
    // Positions on the row whose `variable` matches; being at the end means there is none, which
    // is an error here and not an empty text.
    dao::Recordset r = Abierta().AbreTabla(tabla, "variable", dao::Valor(variable));
    if (r.Eof())
        throw ErrorBd(ErrorBd::Codigo::NoEncontrado,
                      "No hay registro actual ('" + std::string(variable) + "')");
    return r.Texto("valor");
}

void EscribeVariableTabla(std::string_view tabla, std::string_view variable, std::string_view valor) {
    dao::Recordset r = Abierta().AbreTabla(tabla, "variable", dao::Valor(variable));
    // Only changes rows that exist: an unknown variable throws and no row is added.
    if (r.Eof())
        throw ErrorBd(ErrorBd::Codigo::NoEncontrado,
                      "No hay registro actual ('" + std::string(variable) + "')");
    // The row must be put in edit mode before a field is assigned, and the change is written only
    // by Actualiza.
    r.Edita();
    r.Asigna("valor", dao::Valor(valor));
    r.Actualiza();
}

std::string LeeVariable(std::string_view variable) {
    return LeeVariableTabla("VarInicializacion", variable);
}
void EscribeVariable(std::string_view variable, std::string_view valor) {
    EscribeVariableTabla("VarInicializacion", variable, valor);
}

bool CargaPreferencias(Ajustes& v) {
    return CargaClaves(ClavesPreferencias(v));
}

bool CargaParametrosCalculo(Ajustes& v) {
    // Returns before the derived values are set, so a failed load leaves DefEmi(1) and DefEmi(2)
    // alone.
    if (!CargaClaves(ClavesCalculo(v))) return false;
    v.DefEmi[1] = v.DefDiam;
    v.DefEmi[2] = v.DefRugo;
    return true;
}

bool GuardaPreferencias(const Ajustes& v) {
    // The descriptors only read through their pointers here.
    auto claves = ClavesGuardado(const_cast<Ajustes&>(v));
    try {
        AbreVar();
        dao::BaseDatos& b = Abierta();
        // All keys are saved or none: a single missing row makes EscribeVariable throw and the
        // whole save is dropped. EscribeVariable works through the shared connection, the same one
        // this transaction is on.
        b.IniciaTransaccion();
        for (const auto& k : claves)
            EscribeVariable(k.nombre, Texto(k));
        b.ConfirmaTransaccion();
        CierraVar();
        return true;
    } catch (const ErrorBd&) {
        return Falla(); // closing rolls the open transaction back
    }
}

// The key and text pairs that GuardaPreferencias would write, made without opening the database.
std::vector<std::pair<std::string, std::string>> TextosGuardados(const Ajustes& v) {
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& k : ClavesGuardado(const_cast<Ajustes&>(v)))
        r.emplace_back(k.nombre, Texto(k));
    return r;
}

namespace {
class FuenteVarMdb final : public FuenteAjustes {
  public:
    // The qualified name is needed: unqualified, the call would find this method and recurse
    // without end.
    bool CargaPreferencias(Ajustes& a) override { return BaseDatosInicializacion::CargaPreferencias(a); }
    bool CargaParametrosCalculo(Ajustes& a) override {
        return BaseDatosInicializacion::CargaParametrosCalculo(a);
    }
};
} // namespace

FuenteAjustes& Fuente() {
    // Built on first use and kept until the program ends, so callers may hold the reference.
    static FuenteVarMdb f;
    return f;
}

bool RestauraValoresOriginales() {
    try {
        AbreVar();
        dao::BaseDatos& b = Abierta();
        // The delete and the refill stand or fall together; without the transaction, a failed
        // insert would leave the table empty and every later load would fail. Only the table
        // changes: settings already in memory keep their values until they are loaded again.
        b.IniciaTransaccion();
        b.Ejecuta("DELETE FROM VarInicializacion");
        b.Ejecuta("INSERT INTO VarInicializacion (variable, valor) SELECT variable, valor FROM VarOriginal");
        b.ConfirmaTransaccion();
        CierraVar();
        return true;
    } catch (const ErrorBd&) {
        return Falla();
    }
}

} // namespace BaseDatosInicializacion
} // namespace ombrex
