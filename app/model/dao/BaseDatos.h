#pragma once
// A small database layer in the manner of the system's data access objects,
// over SQLite: databases, record sets, fields, table definitions, moves and
// finds, add/edit/update/delete and transactions.
//
// Values reach SQL only as bound parameters. Table and field names are taken
// only when the database's schema has them (matched without regard to case,
// accented letters included) and are then quoted as identifiers; a new table
// has its own name check. Errors are raised as ErrorBd, whose texts never hold
// a password.
#include "Valor.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex::dao {

class ErrorBd : public std::runtime_error {
  public:
    enum class Codigo {
        NoSeAbre,       // missing file, not a database, cannot be created
        Bloqueada,      // in use by another (exclusive) opening
        NoEncontrado,   // a table or field the schema lacks; a key without a row
        NombreNoValido, // a new table or field name that may not be used
        SinRegistro,    // no current record (BOF/EOF, deleted)
        NoActualizable, // read-only database or query record set
        ValorNoValido,  // a value the field refuses (type, size, zero length)
        UsoNulo,        // Null read as text or number
        Estado,         // Update without Edit/AddNew, transaction misuse, closed object
        Sql,            // any other engine error
        Pendiente,      // a -wal or an interrupted write that cannot be taken in here
    };
    ErrorBd(Codigo c, const std::string& texto) : std::runtime_error(texto), codigo_(c) {}
    Codigo codigo() const { return codigo_; }

  private:
    Codigo codigo_;
};

enum class TipoCampo {
    Texto,  // text of at most `tamano` characters
    Single, // single-precision real
    Doble,  // double-precision real
    Entero, // 16-bit whole number
    Largo,  // 32-bit whole number
    Otro,   // a column this layer did not create: values pass unchanged
};

struct DefCampo {
    std::string nombre;
    TipoCampo tipo = TipoCampo::Texto;
    int tamano = 50;                 // texts only
    bool permiteLongitudCero = true; // texts only: "" accepted
};

struct OpcionesApertura {
    bool exclusiva = false;
    bool soloLectura = false;
    // Read-only, for a file nobody changes while it is open (an import): the
    // engine writes nothing beside it, whatever its journal mode, and needs
    // no right on its folder.
    bool inmutable = false;
    // Connect string such as ";pwd=...". Accepted for compatibility with the
    // system's databases; the files carry no password, and it is never kept,
    // logged or shown.
    std::string conexion;
};

class Recordset;
class Cursor;
struct Conexion;

class BaseDatos {
  public:
    BaseDatos() = default;
    ~BaseDatos();
    BaseDatos(BaseDatos&&) noexcept;
    BaseDatos& operator=(BaseDatos&&) noexcept;
    BaseDatos(const BaseDatos&) = delete;
    BaseDatos& operator=(const BaseDatos&) = delete;

    // Opens an existing database file (ErrorBd NoSeAbre or Bloqueada).
    static BaseDatos Abre(const std::filesystem::path& fichero, const OpcionesApertura& op = {});
    // Opens a database to read one committed state of it, as every reader of
    // the engine sees it: read-only, inside a read transaction begun here
    // (EnTransaccion) that the caller ends with ConfirmaTransaccion; every
    // read in between sees that one state, whatever other connections commit
    // meanwhile. Changes committed to a -wal file are seen; an interrupted
    // write (a hot journal) is undone first, as the engine undoes it, where
    // the file may be written. Where the folder is read-only and the engine
    // cannot open the file so, it is read as it lies on disk, but only when no
    // -wal and no interrupted write lies beside it; otherwise ErrorBd
    // Pendiente says why (also for an interrupted write nobody may undo).
    static BaseDatos AbreInstantanea(const std::filesystem::path& fichero);
    // Creates a new, empty database; refuses an existing file.
    static BaseDatos Crea(const std::filesystem::path& fichero);

    bool EstaAbierta() const;
    bool EsSoloLectura() const;
    const std::filesystem::path& Fichero() const;
    void Cierra();

    // User tables, by name without regard to case; the engine's own tables
    // ("sqlite_…", "MSys…") are never listed.
    std::vector<std::string> Tablas() const;
    bool ExisteTabla(std::string_view nombre) const;
    // The schema's spelling of a table name (ErrorBd NoEncontrado when absent).
    std::string NombreTabla(std::string_view nombre) const;
    // The fields of a table in column order.
    std::vector<DefCampo> Campos(std::string_view tabla) const;

    // Creates a table from field definitions. The name must be new, must not
    // begin with "sqlite_" or "MSys", and like each field name may hold no
    // control character, ".", "!", "`", "[" or "]" and no leading blank.
    void CreaTabla(std::string_view nombre, const std::vector<DefCampo>& campos);

    // An updatable record set over a whole table, in row order.
    Recordset AbreTabla(std::string_view tabla);
    // The same, limited to the rows whose `campo` matches `valor` as text.
    Recordset AbreTabla(std::string_view tabla, std::string_view campo, const Valor& valor);
    // A read-only record set over a query. The statement is the program's own
    // text; whatever comes from outside goes in `parametros` (the ? marks).
    Recordset AbreConsulta(std::string_view sql, const std::vector<Valor>& parametros = {});
    // The same query read forward only, row by row (see Cursor).
    Cursor AbreCursor(std::string_view sql, const std::vector<Valor>& parametros = {});
    // Runs a statement of the program's own; returns the rows changed.
    long long Ejecuta(std::string_view sql, const std::vector<Valor>& parametros = {});

    void IniciaTransaccion();
    void ConfirmaTransaccion();
    void DeshaceTransaccion();
    bool EnTransaccion() const;

  private:
    std::shared_ptr<Conexion> c_;
};

class Recordset {
  public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool Bof() const;
    bool Eof() const;
    void MuevePrimero();
    void MueveSiguiente();
    void MueveAnterior();
    void MueveUltimo();
    long RecuentoRegistros() const;

    int NumCampos() const;
    const DefCampo& Campo(int i) const; // 0-based column order
    // Column of a field name without regard to case (ErrorBd NoEncontrado).
    int IndiceCampo(std::string_view nombre) const;
    bool TieneCampo(std::string_view nombre) const;

    // The current record's value (or the edit buffer's while editing).
    Valor Lee(std::string_view campo) const;
    Valor Lee(int i) const;
    // Shorthand: Lee(campo).Texto().
    std::string Texto(std::string_view campo) const { return Lee(campo).Texto(); }

    // Sets a value in the edit buffer; the field's type, size and zero-length
    // rule are enforced here (ErrorBd ValorNoValido).
    void Asigna(std::string_view campo, const Valor& v);
    void Asigna(int i, const Valor& v);

    void Nuevo();     // AddNew
    void Edita();     // Edit the current record
    void Actualiza(); // Update: writes the buffer
    void CancelaActualizacion();
    void Borra(); // Delete the current record
    bool EnEdicion() const;

    // Finds the first / next record whose field matches the value as text;
    // SinCoincidencia() tells when none did (the position is then unchanged).
    bool BuscaPrimero(std::string_view campo, const Valor& v);
    bool BuscaSiguiente(std::string_view campo, const Valor& v);
    bool SinCoincidencia() const;

    bool EsActualizable() const;
    // Reads the rows again from the database and goes to the first.
    void Reconsulta();
    void Cierra();
    bool EstaAbierto() const;

    struct Datos; // the layer's own

  private:
    friend class BaseDatos;
    std::unique_ptr<Datos> d_;
};

// A read-only query read forward, one row at a time: only the current row is
// held, so reading a table of millions of rows takes no more memory than one
// of them. It stands on the first row when opened.
class Cursor {
  public:
    Cursor();
    ~Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // No current row: the query gave no more.
    bool Fin() const;
    // To the next row (ErrorBd SinRegistro past the last).
    void Siguiente();
    int NumCampos() const;
    // A value of the current row, by 0-based column (ErrorBd SinRegistro at
    // the end, NoEncontrado for a column the query lacks).
    Valor Lee(int i) const;

    struct Datos; // the layer's own

  private:
    friend class BaseDatos;
    std::unique_ptr<Datos> d_;
};

// Quotes a name as an SQL identifier. Only for names already checked against
// the schema or by CreaTabla.
std::string CitaIdentificador(std::string_view nombre);

// The file `nombre` in `carpeta`, found without regard to letter case when the
// exact spelling is absent; the exact path when neither exists.
std::filesystem::path BuscaFichero(const std::filesystem::path& carpeta, std::string_view nombre);

// True when the file opens as a database and passes the engine's quick
// integrity check.
bool EsBaseDatosValida(const std::filesystem::path& fichero);

// Makes a database about to be replaced ready for it: the engine first
// finishes with it (an interrupted write, a hot journal, is undone and
// commits still in a -wal are taken into the file), and only then are its
// side files (-journal, -wal, -shm) removed, so that the old file is whole
// without them should the replacement fail. A file that is not a database, or
// has no side files, only loses them. False, with the reason in `motivo` and
// nothing removed, when another program holds the database (the engine finds
// it busy or locked, or keeps a -wal for another connection) or the engine
// cannot finish with it.
bool AsientaBaseDatos(const std::filesystem::path& fichero, std::string* motivo = nullptr);

// Replaces `destino` by a copy of the database `origen`: the copy goes to a
// temporary file beside the target (a link's target) and is renamed over it,
// and the target's SQLite side files (-journal, -wal, -shm) are removed. The caller must be
// the only user of the target. False (and the old target kept) on failure.
bool CopiaBaseDatos(const std::filesystem::path& origen, const std::filesystem::path& destino,
                    std::string* error = nullptr);

} // namespace ombrex::dao
