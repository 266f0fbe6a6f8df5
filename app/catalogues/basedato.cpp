/*
 * Writes a network to a SQLite database file and reads one back. The column arrays at the top
 * describe the format for both directions: EscritorTabla takes values in exactly that order, and
 * LectorTabla asks only for the columns marked as read. An export fills a temporary file in one
 * transaction and puts it in the target's place once it is complete. An import reads one snapshot
 * in a fixed order, nodes before the elements that name them, and accessories and losses last.
 * Refusals travel as exceptions up to EscribeBaseDatosRed and ImportaRedAccess, which turn them
 * into a result and a reason.
 */
#include "basedato.h"

#include "BaseDatos.h"
#include "Capacidad.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Module3.h"
#include "Texto.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace ombrex::basedato {

using dao::Valor;

namespace {

// ---------------------------------------------------------------- the format

constexpr Columna Real(const char* n, Lectura l = Lectura::Lee) {
    // Written for every row. In the default mode Lee a Null, a text or a value that is not finite
    // refuses the file on reading; SiPresente lets a Null through.
    return {n, Tipo::Single, 0, false, Escritura::Siempre, l};
}
constexpr Columna Corto(const char* n, Lectura l = Lectura::Lee) {
    return {n, Tipo::Entero, 0, false, Escritura::Siempre, l};
}
// The size works in both directions: the writer refuses a longer text and the reader cuts one to
// it. Without `vacio` an empty text refuses the export, which is how an element end without a name
// is caught.
constexpr Columna Texto(const char* n, int tamano, bool vacio = false) {
    return {n, Tipo::Texto, tamano, vacio, Escritura::Siempre, Lectura::Lee};
}
constexpr Columna Comentario(const char* n = "Comentario") {
    return Texto(n, AnchoComentario, true);
}
constexpr Columna Id(const char* n = "Id") {
    return Texto(n, AnchoId);
}
// Written as Null when the export leaves the results out, so the columns of the file are the same
// either way. They are read back only where the mode is SiPresente.
constexpr Columna Resultado(const char* n, Lectura l = Lectura::Ignora) {
    return {n, Tipo::Single, 0, false, Escritura::Resultados, l};
}

// In this array and the ones after it, the order is both the column order of the created table and
// the order in which the writer must give the values. A new column needs its Pon call at the same
// place in the chain, and a read in LectorRedBd if it is to come back.
constexpr Columna kVis[] = {Real("MapXMax"), Real("MapYMax"), Real("XVis"), Real("YVis"),
                            Real("Scr"),     Real("A"),       Real("B"),    Real("C"),
                            Real("D"),       Real("E"),       Real("G")};

constexpr Columna kNodosUnion[] = {Id(),         Real("X"),    Real("Y"),
                                   Real("Cota"), Comentario(), Resultado("AlturaPiezomCalc")};

constexpr Columna kEmbalses[] = {Id(),           Real("X"),    Real("Y"),
                                 Real("Lámina"), Comentario(), Resultado("ConsumoCalc")};

// NivActual is written but not read: on import the current level starts again from NivInicial.
constexpr Columna kBalsas[] = {Id(),
                               Real("X"),
                               Real("Y"),
                               Real("Cota"),
                               Real("Sección"),
                               Real("Pendiente"),
                               Real("NivMax"),
                               Real("NivMin"),
                               Real("NivInicial"),
                               Real("NivActual", Lectura::Ignora),
                               Comentario(),
                               Resultado("ConsumoCalc")};

constexpr Columna kPresionRegulada[] = {
    Id(), Real("X"), Real("Y"), Real("Cota"), Real("AlturaPresión"), Comentario(), Resultado("ConsumoCalc")};

// The irrigated area is called "SuperfRegada" here and "SuperficieRegada" in the hydrants' table,
// which is why both Consumo helpers take that column's name as an argument. AltPiezCalc is read
// back for this kind and ignored for hydrants.
constexpr Columna kConsumoConocido[] = {Id(),
                                        Real("X"),
                                        Real("Y"),
                                        Real("Cota"),
                                        Real("Dotación"),
                                        Real("Demanda"),
                                        Real("DemandaAnterior"),
                                        Real("SuperfRegada"),
                                        Real("CaudalFicticio"),
                                        Real("Rendimiento"),
                                        Real("GradosLibertad"),
                                        Real("TipoSorteo"),
                                        Real("TipoProb"),
                                        Real("Probabilidad"),
                                        Real("Regulación"),
                                        Real("PresiónConsigna"),
                                        Comentario(),
                                        Resultado("AltPiezCalc", Lectura::SiPresente)};

constexpr Columna kHidrantes[] = {Id(),
                                  Real("X"),
                                  Real("Y"),
                                  Real("Cota"),
                                  Real("Dotación"),
                                  Real("Demanda"),
                                  Real("DemandaAnterior"),
                                  Real("SuperficieRegada"),
                                  Real("CaudalFicticio"),
                                  Real("Rendimiento"),
                                  Real("GradosLibertad"),
                                  Real("TipoSorteo"),
                                  Real("TipoProb"),
                                  Real("Probabilidad"),
                                  Real("Regulación"),
                                  Real("PresiónConsigna"),
                                  Real("Ks"),
                                  Real("N"),
                                  Real("KsParc"),
                                  Comentario(),
                                  Resultado("ConsumoCalc"),
                                  Resultado("AltPiezCalc")};

constexpr Columna kSinCondicion[] = {Id(),
                                     Real("X"),
                                     Real("Y"),
                                     Real("Cota"),
                                     Comentario(),
                                     Resultado("ConsumoCalc"),
                                     Resultado("AltPiezCalc")};

// The given pressure head is input, written for every row; files written
// without it (Null) still read.
constexpr Columna kDobleCondicion[] = {Id(),
                                       Real("X"),
                                       Real("Y"),
                                       Real("Cota"),
                                       Real("Dotación"),
                                       Real("Demanda"),
                                       Real("Altura de presión", Lectura::SiPresente),
                                       Comentario()};

// "Elemento" tells which pipe owns the row, but reading ignores it: rows are dealt out to the
// pipes by position and count, so their stored order matters.
constexpr Columna kPerdidas[] = {Corto("Num"), Real("Ks"), Real("Nexp"), Corto("Elemento", Lectura::Ignora)};

// Blank accessory texts are kept: networks translated from the previous
// generation carry them.
constexpr Columna kAccesorios[] = {
    Texto("Tipo", 25, true),           Texto("Parámetro", 15, true), Real("Valor"), Corto("Num"), Real("Ks"),
    Corto("Elemento", Lectura::Ignora)};

// Cerrado, ValvAntirretorno, the two counts and GrupoDiseñoInverso are Single columns that the
// reader takes through Corto, so each must fit in 16 bits. TipoVálvula may not be empty, unlike
// the maker, material and class texts.
constexpr Columna kConducciones[] = {Id(),
                                     Id("Nodo inicial"),
                                     Id("Nodo final"),
                                     Real("Longitud"),
                                     Real("Diámetro interior"),
                                     Real("Diámetro nominal"),
                                     Texto("Fabricante", 15, true),
                                     Texto("Material", 15, true),
                                     Texto("Timbraje", 8, true),
                                     Real("Rugosidad"),
                                     Real("Cerrado"),
                                     Real("ValvAntirretorno"),
                                     Texto("TipoVálvula", 15),
                                     Real("PorcentajeCierre"),
                                     Real("KsVálvula"),
                                     Real("NumAccesorios"),
                                     Real("NumPérdidas"),
                                     Real("GrupoDiseñoInverso"),
                                     Comentario(),
                                     Resultado("CaudalCalc"),
                                     Resultado("Velocidad"),
                                     Resultado("PérdidaCarga")};

constexpr Columna kBombas[] = {Id(),
                               Id("Nodo inicial"),
                               Id("Nodo final"),
                               Real("Diámetro"),
                               Real("A"),
                               Real("B"),
                               Real("C"),
                               Comentario(),
                               Resultado("Caudal", Lectura::SiPresente),
                               Resultado("Velocidad", Lectura::SiPresente),
                               Resultado("PérdidaCarga", Lectura::SiPresente)};

// Estado stands after the results but is not one of them: it is written in every export, and a
// Null in it refuses the file. The same holds for the last column of kElesk.
constexpr Columna kValvulas[] = {Id(),
                                 Id("Nodo inicial"),
                                 Id("Nodo final"),
                                 Corto("Tipo"),
                                 Real("Diámetro"),
                                 Real("Presión consigna"),
                                 Real("Caudal límite"),
                                 Real("Ks"),
                                 Comentario(),
                                 Resultado("Caudal", Lectura::SiPresente),
                                 Resultado("Velocidad", Lectura::SiPresente),
                                 Resultado("PérdidaCarga", Lectura::SiPresente),
                                 Real("Estado")};

// An emitter and its own pipe share one row. There is only a "Nodo Origen" because the other end
// of that pipe is the emitter itself, and the Id is the pipe's label.
constexpr Columna kEmisores[] = {Id(),
                                 Real("X"),
                                 Real("Y"),
                                 Real("Cota"),
                                 Texto("Fab Emisor", 20, true),
                                 Texto("Tipo Emisor", 20, true),
                                 Real("Ks Emisor"),
                                 Real("N Emisor"),
                                 Id("Nodo Origen"),
                                 Real("Longitud"),
                                 Real("Diámetro Nominal"),
                                 Real("Diámetro Interior"),
                                 Texto("Fab Tubo", 15, true),
                                 Texto("Material Tubo", 15, true),
                                 Texto("Timbraje Tubo", 8, true),
                                 Real("Rugosidad Tubo"),
                                 Corto("Cerrado"),
                                 Corto("Valv Antirretorno"),
                                 Texto("Tipo Válvula", 15),
                                 Real("Porcentaje Cierre"),
                                 Real("Ks Válvula"),
                                 Corto("Num Accesorios"),
                                 Corto("Num Pérdidas"),
                                 Resultado("Caudal"),
                                 Resultado("Velocidad"),
                                 Resultado("Pérdida Carga"),
                                 Resultado("Consumo Calc"),
                                 Comentario()};

constexpr Columna kElesk[] = {Id(),
                              Id("Nodo inicial"),
                              Id("Nodo final"),
                              Corto("Tipo"),
                              Real("Diámetro"),
                              Real("Longitud"),
                              Real("Rugosidad"),
                              Comentario(),
                              Resultado("Caudal", Lectura::SiPresente),
                              Resultado("Velocidad", Lectura::SiPresente),
                              Resultado("PérdidaCarga", Lectura::SiPresente),
                              Real("Estado")};

constexpr const char* kTVis = "Vis";
constexpr const char* kTNodosUnion = "Nodos de unión";
constexpr const char* kTEmbalses = "Embalses";
constexpr const char* kTBalsas = "Balsas";
constexpr const char* kTPresionRegulada = "Presión regulada";
constexpr const char* kTConsumoConocido = "Consumo conocido";
constexpr const char* kTHidrantes = "Hidrantes";
constexpr const char* kTSinCondicion = "Sin condición";
constexpr const char* kTDobleCondicion = "Doble condición";
constexpr const char* kTPerdidas = "Pérdidas";
constexpr const char* kTAccesorios = "Accesorios";
constexpr const char* kTConducciones = "Conducciones";
constexpr const char* kTBombas = "Bombas";
constexpr const char* kTValvulas = "Válvulas";
constexpr const char* kTEmisores = "Emisores";
constexpr const char* kTElesk = "Elesk";

// The 16 must match the number of entries: a forgotten table would leave a blank entry at the end,
// which Tabla and the creation loop would then run into. Apart from Vis, which is made first,
// tables are created in this order.
const std::array<TablaRed, 16> kTablas{{
    {kTVis, kVis},
    {kTNodosUnion, kNodosUnion},
    {kTEmbalses, kEmbalses},
    {kTBalsas, kBalsas},
    {kTPresionRegulada, kPresionRegulada},
    {kTConsumoConocido, kConsumoConocido},
    {kTHidrantes, kHidrantes},
    {kTSinCondicion, kSinCondicion},
    {kTDobleCondicion, kDobleCondicion},
    {kTPerdidas, kPerdidas},
    {kTAccesorios, kAccesorios},
    {kTConducciones, kConducciones},
    {kTBombas, kBombas},
    {kTValvulas, kValvulas},
    {kTEmisores, kEmisores},
    {kTElesk, kElesk},
}};

// A file that is no network database, or one that fails a check.
struct Rechazo : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string EnTabla(const TablaRed& t, const Columna& c) {
    return "'" + std::string(c.nombre) + "' de la tabla '" + t.nombre + "'";
}

// ---------------------------------------------------------------- writer

// The rows of one table, each built column by column in the table's order:
// a value given for any other column than the next one is a fault of this
// file, caught by the tests.
class EscritorTabla {
  public:
    // Builds the INSERT once for all rows, with a marker for each column. For the losses it names
    // Num, Ks, Nexp and Elemento and ends in VALUES (?, ?, ?, ?). Values are bound, so no text of
    // the network becomes part of the statement.
    EscritorTabla(dao::BaseDatos& db, const TablaRed& t, bool conResultados)
        : db_(db), t_(t), res_(conResultados) {
        std::string cols, marcas;
        for (const Columna& c : t.columnas) {
            if (!cols.empty()) {
                cols += ", ";
                marcas += ", ";
            }
            cols += dao::CitaIdentificador(c.nombre);
            marcas += "?";
        }
        sql_ = "INSERT INTO " + dao::CitaIdentificador(t.nombre) + " (" + cols + ") VALUES (" + marcas + ")";
        fila_.reserve(t.columnas.size());
    }

    // The number of values already in the row is the index of the column due next. A misspelt,
    // skipped or surplus column therefore throws at once instead of shifting values into their
    // neighbours.
    EscritorTabla& Pon(const char* nombre, const Valor& v) {
        if (fila_.size() >= t_.columnas.size() || std::strcmp(t_.columnas[fila_.size()].nombre, nombre) != 0)
            throw std::logic_error(std::string("columna fuera de orden: ") + nombre);
        const Columna& c = t_.columnas[fila_.size()];
        // The Null goes in without looking at the value, so a result that is not finite cannot
        // refuse an export made without results.
        if (c.escritura == Escritura::Resultados && !res_) {
            fila_.emplace_back();
            return *this;
        }
        Comprueba(c, v);
        fila_.push_back(v);
        return *this;
    }
    EscritorTabla& Pon(const char* nombre, float v) { return Pon(nombre, Valor(v)); }
    EscritorTabla& Pon(const char* nombre, std::int16_t v) { return Pon(nombre, Valor(static_cast<int>(v))); }
    EscritorTabla& Pon(const char* nombre, int v) { return Pon(nombre, Valor(v)); }
    EscritorTabla& Pon(const char* nombre, const std::string& v) { return Pon(nombre, Valor(v)); }
    // A text trimmed of its padding.
    EscritorTabla& Recortado(const char* nombre, std::string_view v) {
        return Pon(nombre, Valor(texto::Recorta(v)));
    }

    // An incomplete row is an error of the calling code, not of the network, hence logic_error and
    // not Rechazo. Clearing the row sets the next expected column back to the first, so one writer
    // serves a whole table.
    void Guarda() {
        if (fila_.size() != t_.columnas.size())
            throw std::logic_error(std::string("fila incompleta en la tabla ") + t_.nombre);
        db_.Ejecuta(sql_, fila_);
        fila_.clear();
    }

  private:
    // Refuses the whole export on the first bad value rather than storing it cut or changed. A
    // text is measured against the column size; everything else must be finite, so a NaN or an
    // infinity left by a calculation is caught here under its column's name.
    void Comprueba(const Columna& c, const Valor& v) const {
        if (c.tipo == Tipo::Texto) {
            const std::string s = v.Texto();
            if (texto::Longitud(s) > c.tamano)
                throw Rechazo("el campo " + EnTabla(t_, c) + " es demasiado pequeño para el texto '" + s +
                              "'");
            if (s.empty() && !c.vacioValido)
                throw Rechazo("el campo " + EnTabla(t_, c) + " no puede ser una cadena de longitud cero");
        } else if (!std::isfinite(v.Numero())) {
            throw Rechazo("valor no numérico en el campo " + EnTabla(t_, c));
        }
    }

    dao::BaseDatos& db_;
    // Refers to an entry of the static kTablas, which outlives every writer.
    const TablaRed& t_;
    bool res_;
    std::string sql_;
    std::vector<Valor> fila_;
};

// The size and the permission for empty texts are filled in for text columns only; numbers keep
// the defaults of DefCampo.
dao::DefCampo Definicion(const Columna& c) {
    dao::DefCampo d;
    d.nombre = c.nombre;
    switch (c.tipo) {
    case Tipo::Texto:
        d.tipo = dao::TipoCampo::Texto;
        d.tamano = c.tamano;
        d.permiteLongitudCero = c.vacioValido;
        break;
    case Tipo::Single:
        d.tipo = dao::TipoCampo::Single;
        break;
    case Tipo::Entero:
        d.tipo = dao::TipoCampo::Entero;
        break;
    }
    return d;
}

void CreaTablaRed(dao::BaseDatos& db, const TablaRed& t) {
    std::vector<dao::DefCampo> campos;
    for (const Columna& c : t.columnas)
        campos.push_back(Definicion(c));
    db.CreaTabla(t.nombre, campos);
}

// The trimmed label of an element end; an end that addresses no node has none
// and the row is refused.
std::string Extremo(const Red& r, int tipo, int indice) {
    return texto::Recorta(noveda::IdNodo(tipo, indice, r));
}

class EscritorRed {
  public:
    EscritorRed(dao::BaseDatos& db, const Red& r, bool res) : db(db), r(r), res(res) {}

    // Missing labels are looked for before anything is created. EscribeConducciones must come
    // before EscribeEmisores: it sets up the accessory and loss writers that the emitters go on
    // using, and its rows have to stand first in those two tables.
    void Escribe() {
        SinIdVacio();
        CreaTablaRed(db, Tabla(kTVis));
        EscribeVis();
        for (const TablaRed& t : Tablas())
            if (std::strcmp(t.nombre, kTVis) != 0) CreaTablaRed(db, t);
        // The empty function says that the kind has no columns of its own between the elevation
        // and the comment.
        Nodos(kTNodosUnion, r.NodosUnion, r.NumNodosUnion, [](EscritorTabla&, const auto&) {});
        Nodos(kTEmbalses, r.Embalses, r.NumEmbalses, [](EscritorTabla&, const auto&) {});
        Nodos(kTBalsas, r.Balsas, r.NumBalsas, [](EscritorTabla& f, const RegBalsa& n) {
            f.Pon("Sección", n.Sección)
                .Pon("Pendiente", n.Pendiente)
                .Pon("NivMax", n.NivMax)
                .Pon("NivMin", n.NivMin)
                .Pon("NivInicial", n.NivInicial)
                .Pon("NivActual", n.NivActual);
        });
        Nodos(kTPresionRegulada, r.NodosPresionRegulada, r.NumNodosPresionRegulada,
              [](EscritorTabla& f, const RegNodoPresionRegulada& n) {
                  f.Pon("AlturaPresión", n.AlturaPresión);
              });
        Nodos(kTConsumoConocido, r.NodosConsumoConocido, r.NumNodosConsumoConocido,
              [](EscritorTabla& f, const RegNodoConsumoConocido& n) {
                  Consumo(f, n, "SuperfRegada", n.SuperfRegada);
              });
        Nodos(kTHidrantes, r.Hidrantes, r.NumHidrantes, [](EscritorTabla& f, const RegHidrante& n) {
            Consumo(f, n, "SuperficieRegada", n.SuperficieRegada);
            f.Pon("Ks", n.Ks).Pon("N", n.N).Pon("KsParc", n.KsParc);
        });
        Nodos(kTSinCondicion, r.NodosSinCondicion, r.NumNodosSinCondicion,
              [](EscritorTabla&, const auto&) {});
        Nodos(kTDobleCondicion, r.NodosDobleCondicion, r.NumNodosDobleCondicion,
              [](EscritorTabla& f, const RegNodoDobleCondicion& n) {
                  f.Pon("Dotación", n.Dotación)
                      .Pon("Demanda", n.Demanda)
                      .Pon("Altura de presión", n.AlturaPresión);
              });
        EscribeConducciones();
        Elementos(kTBombas, r.Bombas, r.NumBombas, [](EscritorTabla& f, const RegBomba& b) {
            f.Pon("Diámetro", b.Diámetro).Pon("A", b.A).Pon("B", b.B).Pon("C", b.C);
        });
        Elementos(kTValvulas, r.ValvulasRegulacion, r.NumValvulasRegulacion,
                  [](EscritorTabla& f, const RegValvulaRegulacion& v) {
                      f.Pon("Tipo", v.Tipo)
                          .Pon("Diámetro", v.Diámetro)
                          .Pon("Presión consigna", v.PresiónConsigna)
                          .Pon("Caudal límite", v.CaudalLímite)
                          .Pon("Ks", v.Ks);
                  });
        Elementos(kTElesk, r.Elesks, r.NumElesks, [](EscritorTabla& f, const RegElesk& e) {
            f.Pon("Tipo", e.Tipo)
                .Pon("Diámetro", e.Diámetro)
                .Pon("Longitud", e.Longitud)
                .Pon("Rugosidad", e.Rugosidad);
        });
        EscribeEmisores();
    }

  private:
    dao::BaseDatos& db;
    const Red& r;
    bool res;

    EscritorTabla Tabla_(const char* nombre) { return EscritorTabla(db, Tabla(nombre), res); }

    // Every label is a key of the file: the first node or element without
    // one is named, so that the network can be mended.
    void SinIdVacio() const {
        auto falta = [](const std::string& plural, int i) {
            return Rechazo("hay un componente sin identificador: " + plural + ", número " +
                           std::to_string(i));
        };
        // Covers the node kinds from NodoUnion to NodoDobleCondicion. An emitter carries the label
        // of its pipe, so emitters are covered by the pass over all pipes below.
        for (int tipo = CodigoTipoNodo::NodoUnion; tipo <= CodigoTipoNodo::NodoDobleCondicion; ++tipo)
            for (int i = 1; i <= Module3::NumNodosDeTipo(tipo, r); ++i)
                if (texto::Recorta(noveda::IdNodo(tipo, i, r)).empty())
                    throw falta(NETS::PluralNodo(tipo), i);
        // This runs before Cuenta has checked any count, so the loop also stops at the array's own
        // end. A count that is too large is refused later, when its table is written.
        auto elementos = [&](const auto& a, int n, int tipo) {
            for (int i = 1; i <= n && i <= a.Ultimo(); ++i)
                if (a[i].Id.Recortado().empty()) throw falta(NETS::PluralElemento(tipo), i);
        };
        elementos(r.Conducciones, r.NumConducciones, CodigoTipoElemento::Conduccion);
        elementos(r.ValvulasRegulacion, r.NumValvulasRegulacion, CodigoTipoElemento::ValvulaRegulacion);
        elementos(r.Bombas, r.NumBombas, CodigoTipoElemento::Bomba);
        elementos(r.Elesks, r.NumElesks, CodigoTipoElemento::Elesk);
    }

    // Arrays are used from 1 to Ultimo(), so a count equal to Ultimo() is still good. Checked
    // before each loop that trusts the count.
    template <class A> static void Cuenta(const A& a, int n, const char* que) {
        if (n < 0 || n > a.Ultimo()) throw Rechazo(std::string("número de ") + que + " no válido");
    }

    void EscribeVis() {
        const VistaMapa& v = r.Vista;
        auto f = Tabla_(kTVis);
        // The file's letters stand for fields of the view: A to D are ScaleTop, ScaleHeight,
        // ScaleLeft and ScaleWidth, E and G the two bar positions. LeeVis undoes the same pairing,
        // so a change here needs one there.
        f.Pon("MapXMax", v.MapXMax)
            .Pon("MapYMax", v.MapYMax)
            .Pon("XVis", v.XVis)
            .Pon("YVis", v.YVis)
            .Pon("Scr", v.Scr)
            .Pon("A", v.ScaleTop)
            .Pon("B", v.ScaleHeight)
            .Pon("C", v.ScaleLeft)
            .Pon("D", v.ScaleWidth)
            .Pon("E", v.PosicionVertical)
            .Pon("G", v.PosicionHorizontal)
            .Guarda();
    }

    // Both consumption kinds have these fields under the same names except the irrigated area, so
    // its column name and value are passed in. The caller must be at "Dotación", the column after
    // the elevation.
    template <class N> static void Consumo(EscritorTabla& f, const N& n, const char* superficie, float sup) {
        f.Pon("Dotación", n.Dotación)
            .Pon("Demanda", n.Demanda)
            .Pon("DemandaAnterior", n.DemandaAnterior)
            .Pon(superficie, sup)
            .Pon("CaudalFicticio", n.CaudalFicticio)
            .Pon("Rendimiento", n.Rendimiento)
            .Pon("GradosLibertad", n.GradosLibertad)
            .Pon("TipoSorteo", n.TipoSorteo)
            .Pon("TipoProb", n.TipoProb)
            .Pon("Probabilidad", n.Probabilidad)
            .Pon("Regulación", n.Regulación)
            .Pon("PresiónConsigna", n.PresiónConsigna);
    }

    // Id, X, Y, the elevation (a reservoir's water level), the kind's own
    // columns, the comment and the results after it: every node table.
    template <class A, class F> void Nodos(const char* tabla, const A& a, int n, F propios) {
        Cuenta(a, n, tabla);
        auto f = Tabla_(tabla);
        for (int i = 1; i <= n; ++i) {
            const auto& x = a[i];
            f.Recortado("Id", x.Id.str()).Pon("X", x.X).Pon("Y", x.Y);
            // Chosen at compile time by what the record has: one with a member Lámina writes it in
            // place of Cota.
            if constexpr (requires { x.Lámina; })
                f.Pon("Lámina", x.Lámina);
            else
                f.Pon("Cota", x.Cota);
            propios(f, x);
            f.Recortado("Comentario", x.Comentario.str());
            // Each result is written if the record has such a member. The order of these three
            // lines must agree with the arrays: a hydrant has ConsumoCalc and then AltPiezCalc. A
            // member whose column is not in the table makes Pon throw.
            if constexpr (requires { x.AlturaPiezomCalc; }) f.Pon("AlturaPiezomCalc", x.AlturaPiezomCalc);
            if constexpr (requires { x.ConsumoCalc; }) f.Pon("ConsumoCalc", x.ConsumoCalc);
            if constexpr (requires { x.AltPiezCalc; }) f.Pon("AltPiezCalc", x.AltPiezCalc);
            f.Guarda();
        }
    }

    // The common frame of pumps, valves and Elesk rows: label and two ends, the kind's own
    // columns, then comment and results. Estado comes last for the records that have it.
    template <class A, class F> void Elementos(const char* tabla, const A& a, int n, F propios) {
        Cuenta(a, n, tabla);
        auto f = Tabla_(tabla);
        for (int i = 1; i <= n; ++i) {
            const auto& x = a[i];
            f.Recortado("Id", x.Id.str())
                .Pon("Nodo inicial", Extremo(r, x.TipoNodoInicial, x.IndNodoInicial))
                .Pon("Nodo final", Extremo(r, x.TipoNodoFinal, x.IndNodoFinal));
            propios(f, x);
            f.Recortado("Comentario", x.Comentario.str())
                .Pon("Caudal", x.Caudal)
                .Pon("Velocidad", x.Velocidad)
                .Pon("PérdidaCarga", x.PérdidaCarga);
            if constexpr (requires { x.Estado; }) f.Pon("Estado", x.Estado);
            f.Guarda();
        }
    }

    // A pipe's accessories and losses, owned by pipe `i` (emitter pipes counted).
    void Singulares(EscritorTabla& acc, EscritorTabla& per, const RegConduccion& c, int i) {
        // Each count is compared with its list before a row is written, so a count larger than the
        // list refuses the export instead of reading past its end.
        if (c.NumAccesorios < 0 || c.NumAccesorios > c.Accesorios.Ultimo() || c.NumPérdidas < 0 ||
            c.NumPérdidas > c.Pérdidas.Ultimo())
            throw Rechazo("lista de accesorios o pérdidas incompleta en la conducción " + c.Id.Recortado());
        for (int j = 1; j <= c.NumAccesorios; ++j) {
            const RegAccesorio& a = c.Accesorios[j];
            acc.Recortado("Tipo", a.Tipo.str())
                .Recortado("Parámetro", a.Parámetro.str())
                .Pon("Valor", a.Valor)
                .Pon("Num", a.Num)
                .Pon("Ks", a.Ks)
                .Pon("Elemento", i)
                .Guarda();
        }
        for (int j = 1; j <= c.NumPérdidas; ++j) {
            const RegPerdida& p = c.Pérdidas[j];
            per.Pon("Num", p.Num).Pon("Ks", p.Ks).Pon("Nexp", p.Nexp).Pon("Elemento", i).Guarda();
        }
    }

    // Emitter pipes go with their emitters; their accessory and loss rows
    // follow those of every ordinary pipe.
    void EscribeConducciones() {
        Cuenta(r.Conducciones, r.NumConducciones, kTConducciones);
        auto f = Tabla_(kTConducciones);
        // These two writers are members because EscribeEmisores appends to the same tables
        // afterwards. Until this point they hold nothing and must not be used.
        acc_.emplace(Tabla_(kTAccesorios));
        per_.emplace(Tabla_(kTPerdidas));
        for (int i = 1; i <= r.NumConducciones; ++i) {
            const RegConduccion& c = r.Conducciones[i];
            // The pipe number still counts the emitter pipes passed over. With pipe 2 of 3
            // belonging to an emitter, the rows of pipes 1 and 3 come first, with Elemento 1 and
            // 3, and those of pipe 2 follow when the emitters are written.
            if (c.TipoNodoFinal == CodigoTipoNodo::Emisor) continue;
            Singulares(*acc_, *per_, c, i);
            f.Recortado("Id", c.Id.str())
                .Pon("Nodo inicial", Extremo(r, c.TipoNodoInicial, c.IndNodoInicial))
                .Pon("Nodo final", Extremo(r, c.TipoNodoFinal, c.IndNodoFinal))
                .Pon("Longitud", c.Longitud)
                .Pon("Diámetro interior", c.DiametroInterior)
                .Pon("Diámetro nominal", c.DiametroNominal)
                .Recortado("Fabricante", c.Fabricante.str())
                .Recortado("Material", c.Material.str())
                .Recortado("Timbraje", c.Timbraje.str())
                .Pon("Rugosidad", c.Rugosidad)
                .Pon("Cerrado", c.Cerrado)
                .Pon("ValvAntirretorno", c.ValvAntirretorno)
                .Pon("TipoVálvula", c.TipoVálvula.str())
                .Pon("PorcentajeCierre", c.PorcentajeCierre)
                .Pon("KsVálvula", c.KsVálvula)
                .Pon("NumAccesorios", c.NumAccesorios)
                .Pon("NumPérdidas", c.NumPérdidas)
                .Pon("GrupoDiseñoInverso", c.GrupoDiseñoInverso)
                .Recortado("Comentario", c.Comentario.str())
                .Pon("CaudalCalc", c.CaudalCalc)
                .Pon("Velocidad", c.Velocidad)
                .Pon("PérdidaCarga", c.PérdidaCarga)
                .Guarda();
        }
    }

    void EscribeEmisores() {
        Cuenta(r.Emisores, r.NumEmisores, kTEmisores);
        auto f = Tabla_(kTEmisores);
        for (int a = 1; a <= r.NumEmisores; ++a) {
            const RegEmisor& e = r.Emisores[a];
            // The position, the emitter's own data and its consumption come from the emitter; the
            // label, comment, lengths, valve data and flow come from the pipe it points to. The
            // index is tested against both the count and the array before it is used.
            const int b = e.IndConduccion;
            if (b < 1 || b > r.NumConducciones || b > r.Conducciones.Ultimo())
                throw Rechazo("el emisor " + std::to_string(a) + " no tiene conducción propia");
            const RegConduccion& c = r.Conducciones[b];
            // Appends to the rows left by the ordinary pipes. The reader takes pipes first and
            // emitters second, so its cursors meet the rows in this same order.
            Singulares(*acc_, *per_, c, b);
            f.Recortado("Id", c.Id.str())
                .Pon("X", e.X)
                .Pon("Y", e.Y)
                .Pon("Cota", e.Cota)
                .Pon("Fab Emisor", e.FabEmisor.str())
                .Pon("Tipo Emisor", e.TipoEmisor.str())
                .Pon("Ks Emisor", e.KsEmisor)
                .Pon("N Emisor", e.NEmisor)
                .Pon("Nodo Origen", Extremo(r, c.TipoNodoInicial, c.IndNodoInicial))
                .Pon("Longitud", c.Longitud)
                .Pon("Diámetro Nominal", c.DiametroNominal)
                .Pon("Diámetro Interior", c.DiametroInterior)
                .Pon("Fab Tubo", c.Fabricante.str())
                .Pon("Material Tubo", c.Material.str())
                .Pon("Timbraje Tubo", c.Timbraje.str())
                .Pon("Rugosidad Tubo", c.Rugosidad)
                .Pon("Cerrado", c.Cerrado)
                .Pon("Valv Antirretorno", c.ValvAntirretorno)
                .Pon("Tipo Válvula", c.TipoVálvula.str())
                .Pon("Porcentaje Cierre", c.PorcentajeCierre)
                .Pon("Ks Válvula", c.KsVálvula)
                .Pon("Num Accesorios", c.NumAccesorios)
                .Pon("Num Pérdidas", c.NumPérdidas)
                .Pon("Caudal", c.CaudalCalc)
                .Pon("Velocidad", c.Velocidad)
                .Pon("Pérdida Carga", c.PérdidaCarga)
                .Pon("Consumo Calc", e.ConsumoCalc)
                .Pon("Comentario", c.Comentario.str())
                .Guarda();
        }
    }

    // Empty until EscribeConducciones fills them, since an EscritorTabla cannot be made without
    // its table.
    std::optional<EscritorTabla> acc_, per_;
};

// Refused as a network file is: the process may not write it, or nobody may
// (the superuser passes every access test).
bool SoloLectura(const fs::path& p) {
    std::error_code ec;
    const auto st = fs::status(p, ec);
    // A path with nothing there is not read-only, so a new file can be made. Something that is no
    // regular file also gives false and is left to the later steps.
    if (ec || !fs::is_regular_file(st)) return false;
    using fs::perms;
    return EsSoloLectura(p) || (st.permissions() & (perms::owner_write | perms::group_write |
                                                    perms::others_write)) == perms::none;
}

// The engine's side files of a database (its journals).
void BorraLados(const fs::path& p) {
    // The suffix is added to the full name, as SQLite does: "red.mdb" has "red.mdb-wal". A missing
    // side file is the normal case, so the result of the removal is not looked at.
    for (const char* lado : {"-journal", "-wal", "-shm"}) {
        fs::path s = p;
        s += lado;
        std::error_code ec;
        fs::remove(s, ec);
    }
}

// ---------------------------------------------------------------- reader

// The schema's spelling of a table of the format. It must be a plain table:
// reading a view, a virtual table or a generated column would run whatever
// the file defines there. The engine says what each name is.
std::string TablaPlana(dao::BaseDatos& db, const char* nombre) {
    const std::string clave = texto::Mayusculas(nombre);
    // Limited to the schema 'main', the file itself, so temporary or attached tables are not taken
    // for part of the network.
    dao::Recordset s = db.AbreConsulta("SELECT type, name FROM pragma_table_list WHERE schema = 'main'");
    std::string hallada;
    for (s.MuevePrimero(); !s.Eof(); s.MueveSiguiente()) {
        // Compared in upper case, while the name returned is the file's own spelling. The loop
        // goes on after a hit, so a later entry whose name matches as well must also be a plain
        // table, or the file is refused.
        if (texto::Mayusculas(s.Lee(1).TextoO("")) != clave) continue;
        if (s.Lee(0).TextoO("") != "table") throw Rechazo(std::string("'") + nombre + "' no es una tabla");
        if (hallada.empty()) hallada = s.Lee(1).Texto();
    }
    if (hallada.empty()) throw Rechazo(std::string("falta la tabla '") + nombre + "'");
    return hallada;
}

// The columns of a plain table, in order; a generated (or hidden) one refuses it.
std::vector<std::string> ColumnasPlanas(dao::BaseDatos& db, const std::string& tabla) {
    dao::Recordset s = db.AbreConsulta("SELECT name, hidden FROM pragma_table_xinfo(?)", {Valor(tabla)});
    std::vector<std::string> r;
    for (s.MuevePrimero(); !s.Eof(); s.MueveSiguiente()) {
        // "hidden" is 0 for an ordinary column and something else for hidden and generated ones.
        // One such column refuses the table, even if the format would not read it.
        if (s.Lee(1).Numero() != 0) throw Rechazo("la tabla '" + tabla + "' tiene columnas calculadas");
        r.push_back(s.Lee(0).TextoO(""));
    }
    return r;
}

// One table of the file, read row by row through the columns the format
// says are read. Rows are read one at a time, straight into the model: only
// the current one is held.
class LectorTabla {
  public:
    // At most `limite` rows are taken, in stored order: what a hostile file
    // holds beyond that is never read.
    // Only the columns the format reads are asked for, a text no longer than
    // its field (a longer one is cut, as storing it would cut it).
    LectorTabla(dao::BaseDatos& db, const char* nombre, long long limite)
        : t_(Tabla(nombre)), db_(db), limite_(limite) {
        const std::string tabla = TablaPlana(db, nombre);
        const std::vector<std::string> columnas = ColumnasPlanas(db, tabla);
        std::string lista;
        int n = 0;
        // Maps each column of the format to its place in the SELECT, with -1 for those not asked
        // for. For the losses Num, Ks and Nexp get 0, 1 and 2, and Elemento keeps -1.
        idx_.assign(t_.columnas.size(), -1);
        for (std::size_t k = 0; k < t_.columnas.size(); ++k) {
            const Columna& c = t_.columnas[k];
            if (c.lectura == Lectura::Ignora) continue;
            const std::string clave = texto::Mayusculas(c.nombre);
            auto it = std::find_if(columnas.begin(), columnas.end(),
                                   [&](const std::string& x) { return texto::Mayusculas(x) == clave; });
            // A column in mode SiPresente must exist too; only its value may be Null. Columns the
            // file has beyond the format are passed over without complaint.
            if (it == columnas.end()) throw Rechazo("falta la columna " + EnTabla(t_, c));
            const std::string col = dao::CitaIdentificador(*it);
            if (!lista.empty()) lista += ", ";
            lista += c.tipo == Tipo::Texto ? "substr(" + col + ", 1, " + std::to_string(c.tamano) + ")" : col;
            idx_[k] = n++;
        }
        desde_ = " FROM " + dao::CitaIdentificador(tabla);
        // SQL promises no row order without ORDER BY. The accessories and losses are matched to
        // their pipes by position, so rows must come back in the order in which they were
        // inserted.
        rs_ = db.AbreCursor("SELECT " + lista + desde_ + " ORDER BY rowid LIMIT ?", {Valor(limite)});
    }

    // The rows it will give, counted without reading them.
    long long Filas() const {
        // The inner LIMIT stops the count, so a table with millions of rows costs no more than
        // `limite_` of them.
        dao::Recordset n =
            db_.AbreConsulta("SELECT count(*) FROM (SELECT 1" + desde_ + " LIMIT ?)", {Valor(limite_)});
        return n.Lee(0).Entero();
    }
    // The cursor already stands on the first row when the reader has been built, so loops test Fin
    // before they read and call Siguiente after it.
    bool Fin() const { return rs_.Fin(); }
    void Siguiente() { rs_.Siguiente(); }

    float Real(const char* nombre) const { return Numero(Celda(nombre, Lectura::Lee)); }
    std::int16_t Corto(const char* nombre) const { return Entero16(Celda(nombre, Lectura::Lee)); }
    // For columns declared SiPresente. A Null gives nothing and the caller leaves the field as it
    // was; a value that is there goes through the same checks as in Real.
    std::optional<float> Presente(const char* nombre) const {
        const auto& [c, v] = Celda(nombre, Lectura::SiPresente);
        if (v.EsNulo()) return std::nullopt;
        return Numero({c, v});
    }
    // A Null refuses the file, but an empty text is let through; only Id insists on content.
    std::string Texto(const char* nombre) const {
        const auto& [c, v] = Celda(nombre, Lectura::Lee);
        if (v.EsNulo()) throw Rechazo("valor nulo en la columna " + EnTabla(t_, *c));
        return v.Texto();
    }
    std::string Recortado(const char* nombre) const { return texto::Recorta(Texto(nombre)); }
    // A label: never empty, as nothing could name the component afterwards.
    std::string Id() const {
        // Only the test trims: the label is returned as it was read, and comparisons later go
        // through texto::Clave.
        std::string id = Texto("Id");
        if (texto::Recorta(id).empty())
            throw Rechazo(std::string("identificador vacío en la tabla '") + t_.nombre + "'");
        return id;
    }

  private:
    using Dato = std::pair<const Columna*, Valor>;

    // Names are matched exactly against the format, not against the file, whose spelling was
    // settled in the constructor. Asking in another mode than the declared one is an error of the
    // calling code; without that test an ignored column would lead to index -1.
    Dato Celda(const char* nombre, Lectura l) const {
        for (std::size_t k = 0; k < t_.columnas.size(); ++k) {
            const Columna& c = t_.columnas[k];
            if (std::strcmp(c.nombre, nombre) != 0) continue;
            if (c.lectura != l) throw std::logic_error(std::string("columna leída de otro modo: ") + nombre);
            return {&c, rs_.Lee(idx_[k])};
        }
        throw std::logic_error(std::string("columna desconocida: ") + nombre);
    }
    // SQLite can keep a text or a Null in a column declared as a number, so the stored value
    // itself is examined. Each case has its own message naming the column, and the numeric
    // conversions below all start here.
    double Finito(const Dato& d) const {
        const auto& [c, v] = d;
        if (v.EsNulo()) throw Rechazo("valor nulo en la columna " + EnTabla(t_, *c));
        if (!v.EsNumero()) throw Rechazo("texto en la columna numérica " + EnTabla(t_, *c));
        const double x = v.Numero();
        if (!std::isfinite(x)) throw Rechazo("valor no finito en la columna " + EnTabla(t_, *c));
        return x;
    }
    // The range is tested on the double, because converting a value beyond the float range is
    // undefined. 1e39 is refused, as the largest float is about 3.4e38; a value in range just
    // loses digits.
    float Numero(const Dato& d) const {
        const double x = Finito(d);
        if (std::fabs(x) > std::numeric_limits<float>::max())
            throw Rechazo("desbordamiento en la columna " + EnTabla(t_, *d.first));
        return static_cast<float>(x);
    }
    std::int16_t Entero16(const Dato& d) const {
        // Called for its checks alone: Null, text and values that are not finite are refused
        // before the integer is taken. A number such as 40000 passes here and fails the range
        // test, since 16 bits end at 32767.
        Finito(d);
        const long long n = d.second.Entero();
        if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
            throw Rechazo("desbordamiento en la columna " + EnTabla(t_, *d.first));
        return static_cast<std::int16_t>(n);
    }

    // Refers to the static kTablas, so the reader can be returned by value from Hasta without
    // leaving a dangling reference.
    const TablaRed& t_;
    dao::BaseDatos& db_;
    long long limite_;
    std::string desde_;
    dao::Cursor rs_;
    std::vector<int> idx_;
};

// Two nodes of one label, compared as the look-up compares them: an element
// that names it could not be told which of them it joins.
struct IdRepetido : Rechazo {
    // Derives from Rechazo but has a handler of its own in ImportaRedAccess, which takes the label
    // from `id` instead of the general text.
    explicit IdRepetido(std::string id) : Rechazo("identificador repetido"), id(std::move(id)) {}
    std::string id;
};

// The labels of the nodes read so far, for the element ends. A label is
// refused when it comes again, in any kind.
class IndiceNodos {
  public:
    // Stores the kind and the 1-based index under the label's key. try_emplace leaves an existing
    // entry alone and reports false, which is the sign of a repeated label.
    template <class A> void Anade(int tipo, const A& a, int n) {
        for (int i = 1; i <= n; ++i)
            if (!m_.try_emplace(texto::Clave(a[i].Id.str()), tipo, i).second)
                throw IdRepetido(a[i].Id.Recortado());
    }
    // An emitter's label (its pipe's) counts among the node labels, as the
    // look-ups count it; no element end names an emitter, so it is not found
    // by Busca.
    void AnadeEmisor(const std::string& id) {
        // Refused when the label is already that of a node or was added here before; the insertion
        // itself reports the second case.
        const std::string clave = texto::Clave(id);
        if (m_.count(clave) || !emisores_.insert(clave).second) throw IdRepetido(texto::Recorta(id));
    }
    // The result is the pair of kind and index that an element stores for its end. A name no node
    // has refuses the whole file, so no element is left with an open end.
    std::pair<int, int> Busca(const std::string& id) const {
        auto it = m_.find(texto::Clave(id));
        if (it == m_.end()) throw Rechazo("nodo '" + id + "' desconocido");
        return it->second;
    }

  private:
    std::unordered_map<std::string, std::pair<int, int>> m_;
    std::unordered_set<std::string> emisores_;
};

class LectorRedBd {
  public:
    LectorRedBd(dao::BaseDatos& db, Red& r) : db(db), r(r) {}

    // The order is required. Elements look their ends up among the nodes, so all node kinds come
    // first. Emitters append pipes after the ordinary ones, and the accessory and loss rows can be
    // dealt out only when every pipe has stated how many it owns.
    void Lee() {
        LeeVis();
        Nodos(kTNodosUnion, CodigoTipoNodo::NodoUnion, r.NodosUnion, r.NumNodosUnion, r.MaxNodosUnion,
              [](const LectorTabla&, RegNodoUnion&) {});
        Nodos(kTEmbalses, CodigoTipoNodo::Embalse, r.Embalses, r.NumEmbalses, r.MaxEmbalses,
              [](const LectorTabla&, RegEmbalse&) {});
        Nodos(kTBalsas, CodigoTipoNodo::Balsa, r.Balsas, r.NumBalsas, r.MaxBalsas,
              [](const LectorTabla& t, RegBalsa& n) {
                  n.Sección = t.Real("Sección");
                  n.Pendiente = t.Real("Pendiente");
                  n.NivMax = t.Real("NivMax");
                  n.NivMin = t.Real("NivMin");
                  n.NivInicial = t.Real("NivInicial");
                  // The stored current level is not read; a pond starts from its initial level.
                  n.NivActual = n.NivInicial;
              });
        Nodos(kTPresionRegulada, CodigoTipoNodo::NodoPresionRegulada, r.NodosPresionRegulada,
              r.NumNodosPresionRegulada, r.MaxNodosPresionRegulada,
              [](const LectorTabla& t, RegNodoPresionRegulada& n) {
                  n.AlturaPresión = t.Real("AlturaPresión");
              });
        Nodos(kTConsumoConocido, CodigoTipoNodo::NodoConsumoConocido, r.NodosConsumoConocido,
              r.NumNodosConsumoConocido, r.MaxNodosConsumoConocido,
              [](const LectorTabla& t, RegNodoConsumoConocido& n) {
                  Consumo(t, n, n.SuperfRegada, "SuperfRegada");
                  // Files exported without results hold Null here, and the node then keeps the
                  // value it had.
                  if (auto v = t.Presente("AltPiezCalc")) n.AltPiezCalc = *v;
              });
        Nodos(kTHidrantes, CodigoTipoNodo::Hidrante, r.Hidrantes, r.NumHidrantes, r.MaxHidrantes,
              [](const LectorTabla& t, RegHidrante& n) {
                  Consumo(t, n, n.SuperficieRegada, "SuperficieRegada");
                  n.Ks = t.Real("Ks");
                  n.N = t.Real("N");
                  n.KsParc = t.Real("KsParc");
              });
        Nodos(kTSinCondicion, CodigoTipoNodo::NodoSinCondicion, r.NodosSinCondicion, r.NumNodosSinCondicion,
              r.MaxNodosSinCondicion, [](const LectorTabla&, RegNodoSinCondicion&) {});
        Nodos(kTDobleCondicion, CodigoTipoNodo::NodoDobleCondicion, r.NodosDobleCondicion,
              r.NumNodosDobleCondicion, r.MaxNodosDobleCondicion,
              [](const LectorTabla& t, RegNodoDobleCondicion& n) {
                  n.Dotación = t.Real("Dotación");
                  n.Demanda = t.Real("Demanda");
                  if (auto v = t.Presente("Altura de presión")) n.AlturaPresión = *v;
              });
        LeeConducciones();
        Elementos(kTValvulas, r.ValvulasRegulacion, r.NumValvulasRegulacion, r.MaxValvulasRegulacion,
                  [](const LectorTabla& t, RegValvulaRegulacion& v) {
                      v.Tipo = t.Corto("Tipo");
                      v.Diámetro = t.Real("Diámetro");
                      v.PresiónConsigna = t.Real("Presión consigna");
                      v.CaudalLímite = t.Real("Caudal límite");
                      v.Ks = t.Real("Ks");
                      v.Estado = t.Corto("Estado");
                  });
        Elementos(kTBombas, r.Bombas, r.NumBombas, r.MaxBombas, [](const LectorTabla& t, RegBomba& b) {
            b.Diámetro = t.Real("Diámetro");
            b.A = t.Real("A");
            b.B = t.Real("B");
            b.C = t.Real("C");
        });
        Elementos(kTElesk, r.Elesks, r.NumElesks, r.MaxElesks, [](const LectorTabla& t, RegElesk& e) {
            e.Tipo = t.Corto("Tipo");
            e.Diámetro = t.Real("Diámetro");
            e.Longitud = t.Real("Longitud");
            e.Rugosidad = t.Real("Rugosidad");
            e.Estado = t.Corto("Estado");
        });
        LeeEmisores();
        LeeSingulares();
    }

    // Kept apart from the network while reading. ImportaRedAccess copies it into r.Vista only
    // after every check has passed, so a refused file does not move the user's view.
    VistaMapa vista;

  private:
    dao::BaseDatos& db;
    Red& r;
    IndiceNodos nodos;
    long long accesorios = 0, perdidas = 0; // rows the pipes ask for
    // Bytes of one accessory and of one loss in the network file.
    static constexpr long long kBytesAccesorio = 50, kBytesPerdida = 10;

    // A kind's table read up to one row past its capacity, and refused then.
    static LectorTabla Hasta(dao::BaseDatos& db, const char* tabla, int maximo, int ultimo) {
        // Takes the smaller of the capacity and the array's bound, then allows one row more so
        // that an excess can be seen. With room for 10 the count stops at 11, and 11 refuses the
        // file before a row is stored.
        const int cabe = std::min(maximo, ultimo);
        LectorTabla t(db, tabla, static_cast<long long>(cabe) + 1);
        if (t.Filas() > cabe) throw Mas(tabla);
        return t;
    }
    static Rechazo Mas(const char* tabla) {
        return Rechazo(std::string("la tabla '") + tabla + "' tiene más filas que la capacidad");
    }

    void LeeVis() {
        LectorTabla t(db, kTVis, 1);
        if (t.Fin()) throw Rechazo("la tabla 'Vis' no tiene filas");
        // Starts from the view in use, so a field without a column in the file keeps its present
        // value.
        vista = r.Vista;
        vista.MapXMax = t.Real("MapXMax");
        vista.MapYMax = t.Real("MapYMax");
        vista.XVis = t.Real("XVis");
        vista.YVis = t.Real("YVis");
        const std::int16_t scr = t.Corto("Scr");
        vista.ScaleTop = t.Real("A");
        vista.ScaleHeight = t.Real("B");
        vista.ScaleLeft = t.Real("C");
        vista.ScaleWidth = t.Real("D");
        // The bars they are given to hold 0 … 1000 and 1 … 100.
        const float e = std::nearbyint(t.Real("E")), g = std::nearbyint(t.Real("G"));
        // The two bar positions were rounded before this test, so 1000.4 passes as 1000 and 1000.6
        // is refused as 1001. The checks come before the three values are stored in the view.
        if (e < 0 || e > 1000 || g < 0 || g > 1000 || scr < 1 || scr > 100)
            throw Rechazo("valor de la tabla 'Vis' fuera de su intervalo");
        vista.Scr = scr;
        vista.PosicionVertical = e;
        vista.PosicionHorizontal = g;
    }

    // Reads what the writer's Consumo stores. The area comes as a reference to the caller's field,
    // since the two kinds name both the member and the column differently.
    template <class N> static void Consumo(const LectorTabla& t, N& n, float& superficie, const char* col) {
        n.Dotación = t.Real("Dotación");
        n.Demanda = t.Real("Demanda");
        n.DemandaAnterior = t.Real("DemandaAnterior");
        superficie = t.Real(col);
        n.CaudalFicticio = t.Real("CaudalFicticio");
        n.Rendimiento = t.Real("Rendimiento");
        n.GradosLibertad = t.Real("GradosLibertad");
        n.TipoSorteo = t.Corto("TipoSorteo");
        n.TipoProb = t.Corto("TipoProb");
        n.Probabilidad = t.Real("Probabilidad");
        n.Regulación = t.Corto("Regulación");
        n.PresiónConsigna = t.Real("PresiónConsigna");
    }

    // The count of a kind is set only once its table is read in full.
    template <class A, class F>
    void Nodos(const char* tabla, int tipo, A& a, int& cuenta, int maximo, F propios) {
        LectorTabla t = Hasta(db, tabla, maximo, a.Ultimo());
        int n = 0;
        for (; !t.Fin(); t.Siguiente()) {
            // Rows fill the array from index 1. Hasta has already made sure that there are no more
            // rows than the array can take, so the index needs no test here.
            auto& x = a[++n];
            x.Id = t.Id();
            x.X = t.Real("X");
            x.Y = t.Real("Y");
            if constexpr (requires { x.Lámina; })
                x.Lámina = t.Real("Lámina");
            else
                x.Cota = t.Real("Cota");
            propios(t, x);
            x.Comentario = t.Texto("Comentario");
        }
        cuenta = n;
        // The whole kind is entered at once, after its rows, so a label repeated within the table
        // or used by an earlier kind is found before any element is read.
        nodos.Anade(tipo, a, n);
    }

    // Without a name for the second end only the first is set, and the caller must fill in the
    // other. Emitter pipes use this, as they end at the emitter itself.
    template <class E> void Extremos(const LectorTabla& t, E& e, const char* inicial, const char* final_) {
        const auto [ti, ii] = nodos.Busca(t.Texto(inicial));
        e.TipoNodoInicial = static_cast<std::int16_t>(ti);
        e.IndNodoInicial = static_cast<std::int16_t>(ii);
        if (final_) {
            const auto [tf, jf] = nodos.Busca(t.Texto(final_));
            e.TipoNodoFinal = static_cast<std::int16_t>(tf);
            e.IndNodoFinal = static_cast<std::int16_t>(jf);
        }
    }

    template <class A, class F> void Elementos(const char* tabla, A& a, int& cuenta, int maximo, F propios) {
        LectorTabla t = Hasta(db, tabla, maximo, a.Ultimo());
        int n = 0;
        for (; !t.Fin(); t.Siguiente()) {
            auto& x = a[++n];
            x.Id = t.Id();
            // Labels of ends are resolved while the row is read, so all node tables must have been
            // entered in `nodos` by now.
            Extremos(t, x, "Nodo inicial", "Nodo final");
            propios(t, x);
            x.Comentario = t.Texto("Comentario");
            // A result stored as Null leaves the element's own value in place; the three are
            // tested one by one, so a row may have some of them and lack others.
            if (auto v = t.Presente("Caudal")) x.Caudal = *v;
            if (auto v = t.Presente("Velocidad")) x.Velocidad = *v;
            if (auto v = t.Presente("PérdidaCarga")) x.PérdidaCarga = *v;
        }
        cuenta = n;
    }

    // Accessory and loss rows belong to the pipes by position: each pipe, the
    // emitters' after the others, takes as many as it counts from where the
    // previous one stopped. Only the rows asked for are read, and no more
    // than a network file holds: what the import lets in must open again
    // once saved.
    void Cuentas(RegConduccion& c, std::int16_t numAcc, std::int16_t numPer) {
        // Only notes the counts; the rows are read by LeeSingulares. A negative count is refused
        // first, because it would lower the running totals and let later pipes past the limit.
        if (numAcc < 0 || numPer < 0)
            throw Rechazo("número de accesorios o pérdidas no válido en la conducción " + c.Id.Recortado());
        c.NumAccesorios = numAcc;
        c.NumPérdidas = numPer;
        accesorios += numAcc;
        perdidas += numPer;
        // The totals are 64-bit and tested after each pipe, before memory is set aside for any
        // list. A network asking for 1000 accessories and 200 losses stands at 50000 + 2000 =
        // 52000 bytes.
        if (accesorios * kBytesAccesorio + perdidas * kBytesPerdida > static_cast<long long>(kLimiteLectura))
            throw Rechazo("más accesorios y pérdidas de los que admite un fichero de red");
    }

    void LeeSingulares() {
        // The limits are the totals the pipes asked for, so surplus rows in the file are never
        // fetched. A total of 0 gives a reader that is at its end from the start.
        LectorTabla acc(db, kTAccesorios, accesorios), per(db, kTPerdidas, perdidas);
        auto falta = [] { return Rechazo("faltan filas en las tablas 'Accesorios' o 'Pérdidas'"); };
        for (int i = 1; i <= r.NumConducciones; ++i) {
            RegConduccion& c = r.Conducciones[i];
            c.Accesorios.Redimensiona(c.NumAccesorios);
            // The cursor moves with j and is not set back between pipes. With counts 2, 0 and 1
            // the first pipe takes rows 1 and 2, the second none and the third row 3.
            for (int j = 1; j <= c.NumAccesorios; ++j, acc.Siguiente()) {
                if (acc.Fin()) throw falta();
                RegAccesorio& a = c.Accesorios[j];
                a.Ks = acc.Real("Ks");
                a.Tipo = acc.Texto("Tipo");
                a.Parámetro = acc.Texto("Parámetro");
                a.Valor = acc.Real("Valor");
                a.Num = acc.Corto("Num");
            }
            // The losses have a cursor of their own, so both tables advance independently of each
            // other. Running out of rows in either one refuses the file.
            c.Pérdidas.Redimensiona(c.NumPérdidas);
            for (int j = 1; j <= c.NumPérdidas; ++j, per.Siguiente()) {
                if (per.Fin()) throw falta();
                RegPerdida& p = c.Pérdidas[j];
                p.Ks = per.Real("Ks");
                p.Num = per.Corto("Num");
                p.Nexp = per.Real("Nexp");
            }
        }
    }

    void LeeConducciones() {
        LectorTabla t = Hasta(db, kTConducciones, r.MaxConducciones, r.Conducciones.Ultimo());
        int n = 0;
        for (; !t.Fin(); t.Siguiente()) {
            RegConduccion& c = r.Conducciones[++n];
            Extremos(t, c, "Nodo inicial", "Nodo final");
            c.Id = t.Id();
            nodos.AnadeEmisor(c.Id.str());
            c.Longitud = t.Real("Longitud");
            c.DiametroInterior = t.Real("Diámetro interior");
            c.DiametroNominal = t.Real("Diámetro nominal");
            c.Fabricante = t.Recortado("Fabricante");
            c.Material = t.Recortado("Material");
            c.Timbraje = t.Recortado("Timbraje");
            c.Rugosidad = t.Real("Rugosidad");
            c.Cerrado = t.Corto("Cerrado");
            c.ValvAntirretorno = t.Corto("ValvAntirretorno");
            c.TipoVálvula = t.Texto("TipoVálvula");
            c.PorcentajeCierre = t.Real("PorcentajeCierre");
            c.KsVálvula = t.Real("KsVálvula");
            // Adds this pipe to the totals that later limit the accessory and loss readers.
            Cuentas(c, t.Corto("NumAccesorios"), t.Corto("NumPérdidas"));
            c.GrupoDiseñoInverso = t.Corto("GrupoDiseñoInverso");
            c.Comentario = t.Texto("Comentario");
        }
        // Set once all rows are in. LeeEmisores counts on from this number, so the ordinary pipes
        // must be complete before it runs.
        r.NumConducciones = n;
    }

    // Each emitter appends its own pipe after the ordinary ones, within the
    // pipes' capacity.
    void LeeEmisores() {
        LectorTabla t = Hasta(db, kTEmisores, r.MaxEmisores, r.Emisores.Ultimo());
        // Emitters and ordinary pipes share one array, so having room for the emitters is not
        // enough: each one also needs a free place among the pipes, tested before it is appended.
        const int cabenTubos = std::min(r.MaxConducciones, r.Conducciones.Ultimo());
        int i = 0;
        for (; !t.Fin(); t.Siguiente()) {
            if (r.NumConducciones >= cabenTubos) throw Mas(kTConducciones);
            RegEmisor& e = r.Emisores[++i];
            e.X = t.Real("X");
            e.Y = t.Real("Y");
            e.Cota = t.Real("Cota");
            e.FabEmisor = t.Texto("Fab Emisor");
            e.TipoEmisor = t.Texto("Tipo Emisor");
            e.KsEmisor = t.Real("Ks Emisor");
            e.NEmisor = t.Real("N Emisor");
            // Links emitter and pipe both ways. With 8 ordinary pipes the first emitter gets pipe
            // 9: its IndConduccion is 9, and the pipe ends in kind Emisor with index 1. A network
            // whose emitter pipes stood among the others therefore comes back with its pipes
            // renumbered.
            const int b = ++r.NumConducciones;
            RegConduccion& c = r.Conducciones[b];
            e.IndConduccion = static_cast<std::int16_t>(b);
            Extremos(t, c, "Nodo Origen", nullptr);
            c.TipoNodoFinal = CodigoTipoNodo::Emisor;
            c.IndNodoFinal = static_cast<std::int16_t>(i);
            c.Id = t.Id();
            nodos.AnadeEmisor(c.Id.str());
            c.Longitud = t.Real("Longitud");
            c.DiametroInterior = t.Real("Diámetro Interior");
            c.DiametroNominal = t.Real("Diámetro Nominal");
            c.Rugosidad = t.Real("Rugosidad Tubo");
            c.Fabricante = t.Texto("Fab Tubo");
            c.Material = t.Texto("Material Tubo");
            c.Timbraje = t.Texto("Timbraje Tubo");
            c.ValvAntirretorno = t.Corto("Valv Antirretorno");
            c.Cerrado = t.Corto("Cerrado");
            c.TipoVálvula = t.Texto("Tipo Válvula");
            c.PorcentajeCierre = t.Real("Porcentaje Cierre");
            c.KsVálvula = t.Real("Ks Válvula");
            Cuentas(c, t.Corto("Num Accesorios"), t.Corto("Num Pérdidas"));
            c.Comentario = t.Texto("Comentario");
        }
        r.NumEmisores = i;
    }
};

// The database has no place for the numbers of inverse-design groups: each
// kind gets at least as many as its pipes name (roughness groups negative),
// or pipes of different groups would be designed as one.
void CuentaGruposDisenoInverso(Red& r) {
    // Pipes in groups 3, -2 and 5 give at least 5 diameter groups and 2 roughness groups; 0
    // belongs to none. The group is held as an int, so changing its sign cannot overflow 16 bits.
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const int g = r.Conducciones[i].GrupoDiseñoInverso;
        if (g > 0) r.NumGruposDiametro = std::max(r.NumGruposDiametro, g);
        if (g < 0) r.NumGruposRugosidad = std::max(r.NumGruposRugosidad, -g);
    }
}

void VaciaCuentas(Red& r) {
    // Only the counts are cleared. The records stay in their arrays but no longer belong to the
    // network, which is enough to make it empty for code that goes by the counts.
    for (int* n : {&r.NumNodosUnion, &r.NumEmbalses, &r.NumBalsas, &r.NumNodosPresionRegulada,
                   &r.NumNodosConsumoConocido, &r.NumHidrantes, &r.NumEmisores, &r.NumNodosSinCondicion,
                   &r.NumNodosDobleCondicion, &r.NumConducciones, &r.NumConsumosEnRuta,
                   &r.NumValvulasRegulacion, &r.NumBombas, &r.NumElesks})
        *n = 0;
}

// Far above any network the capacities allow; a larger file is not one.
constexpr std::uintmax_t kTamanoMaximo = 512u << 20;

bool EsAccess(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    // The signature is the 15 characters that follow the first four bytes, so 20 bytes are enough
    // to tell. A shorter file or one that cannot be opened gives false and is left to the steps
    // that follow.
    char cab[20] = {};
    if (!f.read(cab, sizeof cab)) return false;
    const std::string_view firma(cab + 4, 15);
    return firma == "Standard Jet DB" || firma == "Standard ACE DB";
}

} // namespace

std::span<const TablaRed> Tablas() {
    return kTablas;
}

// The match is exact, accents and case included, which is why callers in this file use the kT
// constants. The reference points into static storage and stays good.
const TablaRed& Tabla(std::string_view nombre) {
    for (const TablaRed& t : kTablas)
        if (nombre == t.nombre) return t;
    throw std::out_of_range("tabla desconocida: " + std::string(nombre));
}

bool EscribeBaseDatosRed(const fs::path& ruta, const Red& r, bool conResultados, std::string* error) {
    // Declared outside the try so that the handler can remove it. An empty path means that there
    // is nothing of ours to remove.
    fs::path tmp;
    try {
        if (SoloLectura(ruta)) throw Rechazo("el fichero es de sólo lectura");
        // An empty file opens as an empty database.
        std::string motivo;
        tmp = CreaTemporalSeguro(ruta, &motivo);
        if (tmp.empty()) throw Rechazo(motivo);
        {
            // The inner block ends the connection before the file is moved: the database is
            // committed, closed and destroyed by then. An exception on the way out also destroys
            // it before the handler deletes the file.
            dao::BaseDatos db = dao::BaseDatos::Abre(tmp);
            db.IniciaTransaccion();
            EscritorRed(db, r, conResultados).Escribe();
            db.ConfirmaTransaccion();
            db.Cierra();
        }
        // Whatever the engine left beside the temporary file goes now, while its name is known, as
        // only the main file is put in place.
        BorraLados(tmp);
        // A journal left beside the old file would be replayed into the new
        // one; through a link, the old file is the link's target. They go
        // before the new file takes its place (a kill between the two would
        // leave the new file with the old one's journal), once the engine has
        // put back into the old file what it still needed from them, so that
        // it stays whole should the replacement fail. A database another
        // program holds is not replaced, and nothing of it is touched.
        if (!dao::AsientaBaseDatos(DestinoReal(ruta), &motivo)) throw Rechazo(motivo);
        const fs::path escrito = tmp;
        // Cleared before the replacement, so from here on the handler leaves the written file
        // alone whatever ConfirmaTemporalSeguro returns.
        tmp.clear();
        if (!ConfirmaTemporalSeguro(escrito, ruta, &motivo)) throw Rechazo(motivo);
        return true;
    } catch (const std::exception& e) {
        if (!tmp.empty()) {
            std::error_code ec;
            fs::remove(tmp, ec);
            BorraLados(tmp);
        }
        // Every std::exception ends here, whether a refused value, a database error or a column
        // given out of order, and the caller gets its text.
        if (error) *error = e.what();
        return false;
    }
}

bool ExportaRedAccess(const fs::path& ruta, const Red& r, bool conResultados) {
    // EscribeBaseDatosRed makes this test as well; doing it first gives the user the usual
    // read-only message and skips the other questions about the network.
    if (SoloLectura(ruta)) {
        MsgBox(ficheros::MensajeSoloLectura);
        return false;
    }
    // The file is written all the same (a merge without prefixes gives such
    // a network, sound in itself); the user learns what to mend first.
    if (const auto ids = IdsNodoRepetidos(r); !ids.empty()) MsgBox(MensajeIdsRepetidos(ids), Icono::Aviso);
    Ui().Ocupado(true);
    std::string error;
    const bool ok = EscribeBaseDatosRed(ruta, r, conResultados, &error);
    // Reached after a failed write too, since EscribeBaseDatosRed reports its failures by the
    // result, so the busy sign does not stay on behind the message box.
    Ui().Ocupado(false);
    if (!ok) {
        MsgBox(std::string(ficheros::MensajeErrorGuardar) + "\n" + ruta.string() + "\n" + error);
        return false;
    }
    // Imported back, the network lacks them and their ends may stand alone:
    // the user hears which were left out.
    std::vector<std::string> ramales;
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i)
        ramales.push_back(texto::Recorta(r.ConsumosEnRuta[i].Id.str()));
    if (!ramales.empty()) MsgBox(MensajeRamalesNoExportados(ramales), Icono::Aviso);
    return true;
}

Importacion ImportaRedAccess(const fs::path& ruta, Red& r, const Ajustes& a, std::string* motivo) {
    // Every return except Correcta goes through here. Zeroing the counts means that a file refused
    // halfway leaves an empty network, not a partial one; what `r` held before the call is gone
    // either way.
    auto falla = [&](Importacion i, const std::string& por) {
        VaciaCuentas(r);
        if (motivo) *motivo = por;
        return i;
    };
    std::error_code ec;
    // The form with an error code does not throw, so a missing or unreadable file gets its own
    // reason. The size is tested before the file is opened as a database.
    const auto tam = fs::file_size(ruta, ec);
    if (ec) return falla(Importacion::NoEsRed, "no se puede leer el fichero");
    if (tam > kTamanoMaximo) return falla(Importacion::NoEsRed, "fichero demasiado grande");
    // Asked before the engine sees the file, so that an Access database gets a result of its own
    // instead of a general refusal.
    if (EsAccess(ruta)) return falla(Importacion::Access, "base de datos de Access");
    try {
        // One committed state, read whole: what another program commits
        // meanwhile waits for the end of this read, and what it left
        // unfinished is undone first.
        dao::BaseDatos db = dao::BaseDatos::AbreInstantanea(ruta);
        LectorRedBd lector(db, r);
        lector.Lee();
        db.ConfirmaTransaccion();
        db.Cierra();
        // The rows were sound one by one; this asks whether they make a plausible network with the
        // given settings. The groups and the view are set only after it, on data that has passed.
        if (!ficheros::CompruebaRedGuardada(r, a)) return falla(Importacion::NoEsRed, "red no plausible");
        CuentaGruposDisenoInverso(r);
        r.Vista = lector.vista;
        return Importacion::Correcta;
    } catch (const IdRepetido& e) {
        // Hands over the bare label, not a sentence, which is the form MensajeIdRepetido takes.
        // This handler must stay above the one for std::exception, which would catch the same
        // error.
        return falla(Importacion::IdRepetido, e.id);
    } catch (const dao::ErrorBd& e) {
        // A database in use or with changes it cannot take in is a network
        // all the same: the user is told why it is not read.
        using C = dao::ErrorBd::Codigo;
        // Only these two codes mean that the database may be readable later; any other database
        // error counts as a file that is no network.
        const bool pendiente = e.codigo() == C::Pendiente || e.codigo() == C::Bloqueada;
        return falla(pendiente ? Importacion::Pendiente : Importacion::NoEsRed, e.what());
    } catch (const std::exception& e) {
        return falla(Importacion::NoEsRed, e.what());
    }
}

std::string MensajeEstructura(const std::string& ruta) {
    return "El fichero " + ruta + " no tiene la estructura adecuada.\n" +
           "Verifique que esta base de datos fue creada con OMBREX";
}

std::string MensajePendiente(const std::string& ruta, const std::string& motivo) {
    return "No se puede importar el fichero " + ruta + ".\n" + motivo;
}

std::string MensajeIdRepetido(const std::string& ruta, const std::string& id) {
    return MensajeEstructura(ruta) + "\nEn el fichero hay al menos dos nodos con identificadores " + id + ".";
}

std::vector<std::string> IdsNodoRepetidos(const Red& r) {
    std::unordered_map<std::string, int> veces;
    std::vector<std::string> repetidos;
    // An emitter's label is its pipe's, and counts among the node labels.
    for (int tipo = CodigoTipoNodo::NodoUnion; tipo <= CodigoTipoNodo::Emisor; ++tipo)
        for (int i = 1; i <= Module3::NumNodosDeTipo(tipo, r); ++i) {
            // A label is listed when its count reaches exactly 2, so three nodes called A give one
            // entry. Counting goes by the look-up key, and the entry shows the trimmed spelling of
            // the second node.
            const std::string id = texto::Recorta(noveda::IdNodo(tipo, i, r));
            if (++veces[texto::Clave(id)] == 2) repetidos.push_back(id);
        }
    return repetidos;
}

std::string MensajeIdsRepetidos(const std::vector<std::string>& ids) {
    std::string lista;
    // Shows the first ten labels so that the box stays readable: with 12 repeated labels the list
    // has ten and ends in ", ...". The list must not be empty, or the sentence would name nothing.
    for (std::size_t k = 0; k < ids.size() && k < 10; ++k)
        lista += (k ? ", " : "") + ids[k];
    if (ids.size() > 10) lista += ", ...";
    return "Hay nodos que comparten identificador: " + lista + ".\n" +
           "La base de datos se escribe, pero no se podrá importar mientras esos identificadores no sean "
           "distintos.";
}

// Names every branch without a limit, since this is where the user learns what the exported file
// lacks.
std::string MensajeRamalesNoExportados(const std::vector<std::string>& ids) {
    std::string t = "No se han exportado estos ramales de goteo (la base de datos no los admite; sin ellos, la "
                    "red importada puede tener nodos aislados):\n";
    for (std::size_t k = 0; k < ids.size(); ++k)
        t += (k ? ", " : "") + ids[k];
    return t;
}

std::string MensajeAccess(const std::string& ruta) {
    return "El fichero " + ruta + " es una base de datos de Access (Jet).\n" +
           "Sólo se leen las bases de datos de red que escribe OMBREX.";
}

} // namespace ombrex::basedato
