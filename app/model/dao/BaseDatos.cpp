#include "BaseDatos.h"

#include "FicheroSeguro.h"
#include "Texto.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace ombrex::dao {

using C = ErrorBd::Codigo;

struct Conexion {
    sqlite3* db = nullptr;
    fs::path fichero;
    bool soloLectura = false;
    bool enTransaccion = false;
    // Prepared statements kept for reuse: a table written row by row runs
    // the same few statements thousands of times.
    struct Preparada {
        sqlite3_stmt* st = nullptr;
        bool enUso = false;
    };
    std::unordered_map<std::string, Preparada> cache;
    // A read of a database in WAL mode that found no -wal beside it: the
    // engine made the -wal and its index for this read, and takes them away
    // again on closing where nobody else has the file open.
    bool recogeWal = false;
    // A read that found a -wal (another program's, maybe with a commit in
    // it) without its index: the engine made the index for this read. The
    // index goes on closing where nobody else has the file open; the -wal
    // stays as it was.
    bool recogeIndice = false;

    ~Conexion() { Cierra(); }
    void Cierra();

  private:
    static void RecogeLadosSinEscritura(const fs::path& fichero, bool conWal);
};

static std::string UriDe(const fs::path& fichero, const char* consulta);

void Conexion::Cierra() {
    for (auto& [sql, p] : cache)
        sqlite3_finalize(p.st);
    cache.clear();
    const bool habia = db != nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    enTransaccion = false;
    if (!habia) return;
    if (recogeIndice) {
        recogeIndice = false;
        // A read-only connection leaves the index it made beside a -wal it
        // cannot take in; made by another user, that index would keep the
        // owner from writing her own database.
        RecogeLadosSinEscritura(fichero, false);
    }
    if (!recogeWal) return;
    recogeWal = false;
    // Only an empty -wal: one that holds a commit is another program's.
    fs::path wal = fichero;
    wal += "-wal";
    std::error_code ec;
    if (fs::file_size(wal, ec) != 0 || ec) return;
    // The engine's own clean-up: the last connection that may write removes
    // both files on closing, and only when it is the only one open. On a file
    // this process may not write the engine opens a read-only connection,
    // which cannot take the lock that tells it so, and the files would stay.
    sqlite3* rw = nullptr;
    const bool puede = sqlite3_open_v2(UriDe(fichero, "?mode=rw").c_str(), &rw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
                       sqlite3_db_readonly(rw, "main") == 0;
    if (puede) {
        sqlite3_db_config(rw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(rw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_exec(rw, "PRAGMA query_only=1; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(rw);
    if (!puede) RecogeLadosSinEscritura(fichero, true);
}

namespace {

// True when no process but the caller holds a lock on the open file `fd`
// (none when the file is not there).
bool SinCerrojos(int fd) {
    if (fd < 0) return true;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 0;
    return ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type == F_UNLCK;
}

} // namespace

// Every connection of the engine to a database in WAL mode holds a lock on
// the file and on the -wal's index for as long as it is open; the last one
// to close finds neither held by another. That test is made here from a
// child process: its locks and the closing of its descriptors touch none of
// this process's own connections, whose locks it sees as any other's. The
// files (the -wal and its index, or with `conWal` false the index alone) are
// first moved to names of this process's own and the test made again: a
// connection that opens the database after the move finds them gone and
// starts afresh (from the -wal, where it stays), and one that came before it
// holds its lock still and gets them back. Where the child cannot be started
// or the file system has no hard links, both files stay.
void Conexion::RecogeLadosSinEscritura(const fs::path& fichero, bool conWal) {
    static std::atomic<unsigned> contador{0};
    const std::string base = fichero.string(), wal = base + "-wal", shm = base + "-shm";
    const std::string sufijo = "." + std::to_string(::getpid()) + "." + std::to_string(contador++);
    const fs::path carpeta = fichero.parent_path();
    const std::string walAparte = (carpeta / ("." + fichero.filename().string() + sufijo + "-wal")).string();
    const std::string shmAparte = (carpeta / ("." + fichero.filename().string() + sufijo + "-shm")).string();
    const pid_t hijo = ::fork();
    if (hijo < 0) return;
    if (hijo == 0) {
        // Only calls that are safe in the child of a process with threads.
        const int db = ::open(base.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        int indice = ::open(shm.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (db < 0 || !SinCerrojos(db) || !SinCerrojos(indice)) ::_exit(1);
        if (conWal) {
            if (::link(wal.c_str(), walAparte.c_str()) != 0) ::_exit(2);
            ::unlink(wal.c_str());
        }
        const bool conIndice = indice >= 0 && ::link(shm.c_str(), shmAparte.c_str()) == 0;
        if (conIndice) ::unlink(shm.c_str());
        struct stat st {};
        const bool libre = SinCerrojos(db) && SinCerrojos(indice) &&
                           (!conWal || (::stat(walAparte.c_str(), &st) == 0 && st.st_size == 0));
        if (!libre) {
            // Back under their names, unless a newer connection made its own.
            if (conWal && ::link(walAparte.c_str(), wal.c_str()) == 0) ::unlink(walAparte.c_str());
            if (conIndice && ::link(shmAparte.c_str(), shm.c_str()) == 0) ::unlink(shmAparte.c_str());
            ::_exit(3);
        }
        if (conWal) ::unlink(walAparte.c_str());
        if (conIndice) ::unlink(shmAparte.c_str());
        ::_exit(0);
    }
    int estado = 0;
    while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
    }
}

namespace {

[[noreturn]] void Lanza(sqlite3* db, int rc, const std::string& que) {
    int base = rc & 0xff;
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (base) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw ErrorBd(C::Bloqueada,
                      "La base de datos está bloqueada o en uso por otro usuario (" + que + ")");
    case SQLITE_READONLY:
        throw ErrorBd(C::NoActualizable, "No se puede actualizar. Base de datos u objeto de sólo lectura");
    case SQLITE_CONSTRAINT:
        throw ErrorBd(C::ValorNoValido, "El valor no es válido para el campo (" + msg + ")");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
        throw ErrorBd(C::NoSeAbre, "No se reconoce el formato de la base de datos (" + que + ")");
    default:
        throw ErrorBd(C::Sql, que + ": " + msg);
    }
}

// One prepared statement: taken from the connection's cache when it is
// there and free, and given back reset on scope exit.
class Sentencia {
  public:
    // `propia`: a statement of its own, never shared through the cache (one
    // that lives as long as a cursor).
    Sentencia(Conexion& c, std::string_view sql, bool propia = false) : db_(c.db) {
        if (!db_) throw ErrorBd(C::Estado, "La base de datos está cerrada");
        auto it = propia ? c.cache.end() : c.cache.find(std::string(sql));
        if (it != c.cache.end() && !it->second.enUso) {
            p_ = &it->second;
            p_->enUso = true;
            st_ = p_->st;
            return;
        }
        sqlite3* db = db_;
        const char* resto = nullptr;
        int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &st_, &resto);
        if (rc != SQLITE_OK) Lanza(db, rc, "Sentencia no válida");
        if (!st_) throw ErrorBd(C::Sql, "Sentencia vacía");
        // One statement per call: a second one hidden in the text is refused.
        for (const char* p = resto; p && p < sql.data() + sql.size(); ++p)
            if (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t' && *p != ';') {
                sqlite3_finalize(st_); // the destructor does not run for a throwing constructor
                throw ErrorBd(C::Sql, "Sólo se admite una sentencia");
            }
        if (!propia && it == c.cache.end() && c.cache.size() < 64) {
            p_ = &c.cache[std::string(sql)];
            p_->st = st_;
            p_->enUso = true;
        }
    }
    ~Sentencia() {
        if (p_) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
            p_->enUso = false;
        } else {
            sqlite3_finalize(st_);
        }
    }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    void Enlaza(int i, const Valor& v) {
        int rc = SQLITE_OK;
        const auto& d = v.Crudo();
        switch (d.index()) {
        case 0:
            rc = sqlite3_bind_null(st_, i);
            break;
        case 1:
            rc = sqlite3_bind_int64(st_, i, std::get<long long>(d));
            break;
        case 2:
            rc = sqlite3_bind_double(st_, i, std::get<float>(d));
            break;
        case 3:
            rc = sqlite3_bind_double(st_, i, std::get<double>(d));
            break;
        default: {
            const auto& s = std::get<std::string>(d);
            rc = sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK) Lanza(db_, rc, "Parámetro no válido");
    }
    void Enlaza(const std::vector<Valor>& vs) {
        if (static_cast<int>(vs.size()) != sqlite3_bind_parameter_count(st_))
            throw ErrorBd(C::Sql, "Número de parámetros incorrecto");
        for (std::size_t i = 0; i < vs.size(); ++i)
            Enlaza(static_cast<int>(i) + 1, vs[i]);
    }
    // True while there is a row.
    bool Paso() {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Lanza(db_, rc, "Error al acceder a los datos");
    }
    sqlite3_stmt* st() const { return st_; }

  private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    Conexion::Preparada* p_ = nullptr; // cached, or owned when null
};

void EjecutaSimple(Conexion& c, std::string_view sql) {
    Sentencia s(c, sql);
    while (s.Paso()) {
    }
}

std::string May(std::string_view s) {
    return texto::Mayusculas(s);
}

bool EsTablaDelMotor(std::string_view nombre) {
    std::string m = May(nombre);
    return m.rfind("SQLITE_", 0) == 0 || m.rfind("MSYS", 0) == 0;
}

DefCampo DesdeTipoDeclarado(std::string nombre, const char* decl) {
    DefCampo c;
    c.nombre = std::move(nombre);
    std::string u = decl ? May(decl) : std::string();
    auto tam = [&](int porDefecto) {
        auto a = u.find('('), b = u.find(')');
        if (a == std::string::npos || b == std::string::npos || b <= a + 1) return porDefecto;
        int n = 0;
        for (auto i = a + 1; i < b; ++i) {
            if (u[i] < '0' || u[i] > '9') return porDefecto;
            n = n * 10 + (u[i] - '0');
            if (n > 1000000) return porDefecto;
        }
        return n > 0 ? n : porDefecto;
    };
    if (u.rfind("TEXT", 0) == 0 || u.find("CHAR") != std::string::npos) {
        c.tipo = TipoCampo::Texto;
        c.tamano = tam(255);
        c.permiteLongitudCero = u.find("NONEMPTY") == std::string::npos;
    } else if (u.rfind("FLOAT", 0) == 0 || u.rfind("SINGLE", 0) == 0) {
        c.tipo = TipoCampo::Single;
    } else if (u.rfind("DOUBLE", 0) == 0 || u.rfind("REAL", 0) == 0) {
        c.tipo = TipoCampo::Doble;
    } else if (u.rfind("SMALLINT", 0) == 0) {
        c.tipo = TipoCampo::Entero;
    } else if (u.rfind("INT", 0) == 0 || u.rfind("LONG", 0) == 0) {
        c.tipo = TipoCampo::Largo;
    } else {
        c.tipo = TipoCampo::Otro;
    }
    return c;
}

Valor LeeColumna(sqlite3_stmt* st, int col, TipoCampo tipo) {
    int t = sqlite3_column_type(st, col);
    if (t == SQLITE_NULL) return Valor();
    switch (tipo) {
    case TipoCampo::Single:
        if (t == SQLITE_TEXT) break;
        return Valor(static_cast<float>(sqlite3_column_double(st, col)));
    case TipoCampo::Doble:
        if (t == SQLITE_TEXT) break;
        return Valor(sqlite3_column_double(st, col));
    case TipoCampo::Entero:
    case TipoCampo::Largo:
        if (t == SQLITE_INTEGER) return Valor(static_cast<long long>(sqlite3_column_int64(st, col)));
        break;
    default:
        break;
    }
    if (t == SQLITE_INTEGER) return Valor(static_cast<long long>(sqlite3_column_int64(st, col)));
    if (t == SQLITE_FLOAT) return Valor(sqlite3_column_double(st, col));
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    int n = sqlite3_column_bytes(st, col);
    return Valor(std::string(p ? p : "", p ? static_cast<std::size_t>(n) : 0));
}

// Jet's rule for object names, which also keeps brackets and dots out.
void CompruebaNombreNuevo(std::string_view nombre, const char* que) {
    auto falla = [&](const std::string& por) {
        throw ErrorBd(C::NombreNoValido, std::string("Nombre de ") + que + " no válido: " + por);
    };
    if (nombre.empty()) falla("vacío");
    if (texto::Longitud(nombre) > 64) falla("más de 64 caracteres");
    if (nombre.front() == ' ') falla("empieza por un espacio");
    for (unsigned char ch : nombre)
        if (ch < 32 || ch == 127 || ch == '.' || ch == '!' || ch == '`' || ch == '[' || ch == ']')
            falla("carácter no permitido");
}

bool Coincide(const Valor& a, const Valor& b) {
    if (a.EsNulo() || b.EsNulo()) return false;
    return a.Texto() == b.Texto();
}

} // namespace

std::string CitaIdentificador(std::string_view nombre) {
    std::string s = "\"";
    for (char ch : nombre) {
        if (ch == '"') s += '"';
        s += ch;
    }
    s += '"';
    return s;
}

// ---------------------------------------------------------------- BaseDatos

BaseDatos::~BaseDatos() {
    // Closing a database closes it for its record sets too, as it always has.
    if (c_) c_->Cierra();
}
BaseDatos::BaseDatos(BaseDatos&&) noexcept = default;
BaseDatos& BaseDatos::operator=(BaseDatos&& o) noexcept {
    if (this != &o) {
        if (c_) c_->Cierra();
        c_ = std::move(o.c_);
    }
    return *this;
}

// The URI of a file opened read-only as a file nobody changes meanwhile: the
// engine then writes nothing beside it (no journal, no -wal or -shm, whatever
// its journal mode) and needs no right on its folder. Every byte of the path
// but letters, digits, "-._~" and "/" is escaped, so no part of it can be
// taken for a query, a fragment or a host.
static std::string UriDe(const fs::path& fichero, const char* consulta) {
    std::error_code ec;
    fs::path abs = fs::absolute(fichero, ec);
    if (ec) abs = fichero;
    static const char* const hex = "0123456789ABCDEF";
    std::string u = "file://";
    for (unsigned char ch : abs.string()) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '.' || ch == '_' || ch == '~' || ch == '/') {
            u += static_cast<char>(ch);
        } else {
            u += '%';
            u += hex[ch >> 4];
            u += hex[ch & 15];
        }
    }
    return u + consulta;
}
static std::string UriInmutable(const fs::path& fichero) {
    return UriDe(fichero, "?mode=ro&immutable=1");
}

static std::shared_ptr<Conexion> AbreConexion(const fs::path& fichero, int flags, bool exclusiva,
                                              bool inmutable = false) {
    auto c = std::make_shared<Conexion>();
    c->fichero = fichero;
    if (inmutable) flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    c->soloLectura = (flags & SQLITE_OPEN_READONLY) != 0;
    const std::string nombre0 = inmutable ? UriInmutable(fichero) : fichero.string();
    int rc = sqlite3_open_v2(nombre0.c_str(), &c->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        c->Cierra();
        throw ErrorBd(C::NoSeAbre,
                      "No se puede abrir la base de datos '" + fichero.filename().string() + "'");
    }
    // The files come from outside: nothing stored in them may run as trusted code.
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(c->db, 250);
    const std::string nombre = fichero.filename().string();
    try {
        if (exclusiva) {
            EjecutaSimple(*c, "PRAGMA locking_mode=EXCLUSIVE");
            if (c->soloLectura) {
                EjecutaSimple(*c, "SELECT count(*) FROM sqlite_master");
            } else {
                EjecutaSimple(*c, "BEGIN EXCLUSIVE");
                EjecutaSimple(*c, "COMMIT");
            }
        }
        EjecutaSimple(*c, "SELECT count(*) FROM sqlite_master");
    } catch (const ErrorBd& e) {
        c->Cierra();
        if (e.codigo() == C::Bloqueada)
            throw ErrorBd(C::Bloqueada, "La base de datos '" + nombre + "' está en uso");
        throw ErrorBd(C::NoSeAbre, "No se reconoce el formato de la base de datos '" + nombre + "'");
    }
    return c;
}

BaseDatos BaseDatos::Abre(const fs::path& fichero, const OpcionesApertura& op) {
    std::error_code ec;
    if (!fs::is_regular_file(fichero, ec))
        throw ErrorBd(C::NoSeAbre, "No se encuentra el archivo '" + fichero.filename().string() + "'");
    // op.conexion (a password) is deliberately not looked at any further.
    BaseDatos b;
    b.c_ = AbreConexion(fichero, op.soloLectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, op.exclusiva,
                        op.inmutable);
    return b;
}

namespace {

// A read connection inside its read transaction, or the engine's extended
// code of what stopped it (the connection then closed).
std::shared_ptr<Conexion> AbreLectura(const fs::path& fichero, int flags, bool inmutable, bool soloConsulta,
                                      int& rc) {
    auto c = std::make_shared<Conexion>();
    c->fichero = fichero;
    c->soloLectura = true;
    // Always a URI of the whole path: no part of a file's name is taken for
    // an option of the opening.
    const std::string nombre = inmutable                          ? UriInmutable(fichero)
                               : (flags & SQLITE_OPEN_READWRITE) ? UriDe(fichero, "?mode=rw")
                                                                  : UriDe(fichero, "?mode=ro");
    if (inmutable) flags = SQLITE_OPEN_READONLY;
    rc = sqlite3_open_v2(nombre.c_str(), &c->db, flags | SQLITE_OPEN_URI, nullptr);
    auto paso = [&](const char* sql) {
        if (rc != SQLITE_OK) return;
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(c->db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) rc = sqlite3_extended_errcode(c->db);
        sqlite3_finalize(st);
    };
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(c->db, 1);
        sqlite3_db_config(c->db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(c->db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // A writer holds its lock for the moment of its commit only.
        sqlite3_busy_timeout(c->db, 2000);
    } else if (c->db) {
        rc = sqlite3_extended_errcode(c->db);
    }
    // Reading for a connection that may write: nothing it runs may change the file.
    if (soloConsulta) paso("PRAGMA query_only=1");
    // The first read takes the snapshot; the engine rolls back a hot journal
    // (where it may) or opens the -wal here.
    paso("BEGIN");
    paso("SELECT count(*) FROM sqlite_master");
    if (rc != SQLITE_OK) {
        c->Cierra();
        return nullptr;
    }
    c->enTransaccion = true;
    return c;
}

// True when a rollback journal beside `fichero` holds a write the engine
// would undo before reading: a journal of some length whose header was not
// cleared (a file the engine truncated or zeroed after a commit is no such).
bool HayDiarioCaliente(const fs::path& fichero) {
    fs::path j = fichero;
    j += "-journal";
    std::error_code ec;
    const auto tam = fs::file_size(j, ec);
    if (ec || tam == 0) return false;
    std::ifstream f(j, std::ios::binary);
    char primero = 0;
    // A journal that cannot be read is taken for one that holds a write.
    if (!f.get(primero)) return true;
    return primero != 0;
}

bool HayWal(const fs::path& fichero) {
    fs::path w = fichero;
    w += "-wal";
    std::error_code ec;
    const auto tam = fs::file_size(w, ec);
    return !ec && tam > 0;
}

} // namespace

BaseDatos BaseDatos::AbreInstantanea(const fs::path& pedido) {
    std::error_code ec;
    if (!fs::is_regular_file(pedido, ec))
        throw ErrorBd(C::NoSeAbre, "No se encuentra el archivo '" + pedido.filename().string() + "'");
    // Through a link, the database is the file it points to: its side files
    // and its folder are beside that file, and that file is what is opened.
    const fs::path fichero = DestinoReal(pedido);
    const std::string nombre = fichero.filename().string();
    BaseDatos b;
    int rc = SQLITE_OK;
    fs::path wal = fichero, shm = fichero;
    wal += "-wal";
    shm += "-shm";
    const bool habiaWal = fs::exists(wal, ec), habiaIndice = fs::exists(shm, ec);
    const bool sinLados = !habiaWal && !habiaIndice;
    b.c_ = AbreLectura(fichero, SQLITE_OPEN_READONLY, false, false, rc);
    if (b.c_) {
        b.c_->recogeWal = sinLados && fs::exists(wal, ec);
        b.c_->recogeIndice = habiaWal && !habiaIndice && fs::exists(shm, ec);
        return b;
    }
    const std::string interrumpida = "La base de datos '" + nombre +
                                     "' tiene una escritura interrumpida que hay que deshacer (el fichero '" +
                                     nombre + "-journal')";
    if (rc == SQLITE_READONLY_ROLLBACK) {
        // Only a connection that may write undoes it, as any reader of the
        // engine would; this one then reads and writes nothing more.
        b.c_ = AbreLectura(fichero, SQLITE_OPEN_READWRITE, false, true, rc);
        if (b.c_) return b;
        if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_PERM)
            throw ErrorBd(C::Pendiente, interrumpida + " y no se puede escribir en ella ni en su carpeta.");
    }
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw ErrorBd(C::Bloqueada, "La base de datos '" + nombre + "' está en uso");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw ErrorBd(C::NoSeAbre, "No se reconoce el formato de la base de datos '" + nombre + "'");
    default:
        break;
    }
    // A folder nobody may write: the engine cannot keep the -wal's index
    // beside the file. Read as it lies only when nothing beside it is part
    // of what it holds.
    const fs::path carpeta = fichero.parent_path().empty() ? fs::path(".") : fichero.parent_path();
    if (::access(carpeta.c_str(), W_OK) == 0)
        throw ErrorBd(C::NoSeAbre, "No se puede abrir la base de datos '" + nombre + "'");
    if (HayWal(fichero))
        throw ErrorBd(C::Pendiente, "La base de datos '" + nombre + "' tiene cambios sin incorporar en el fichero '" +
                                        nombre + "-wal' y su carpeta es de sólo lectura.");
    if (HayDiarioCaliente(fichero))
        throw ErrorBd(C::Pendiente, interrumpida + " y su carpeta es de sólo lectura.");
    b.c_ = AbreLectura(fichero, SQLITE_OPEN_READONLY, true, false, rc);
    if (b.c_) return b;
    throw ErrorBd(C::NoSeAbre, "No se reconoce el formato de la base de datos '" + nombre + "'");
}

BaseDatos BaseDatos::Crea(const fs::path& fichero) {
    std::error_code ec;
    if (fs::exists(fichero, ec))
        throw ErrorBd(C::NoSeAbre, "La base de datos '" + fichero.filename().string() + "' ya existe");
    BaseDatos b;
    b.c_ = AbreConexion(fichero, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
    return b;
}

bool BaseDatos::EstaAbierta() const {
    return c_ && c_->db;
}
bool BaseDatos::EsSoloLectura() const {
    return c_ && c_->soloLectura;
}
const fs::path& BaseDatos::Fichero() const {
    static const fs::path vacio;
    return c_ ? c_->fichero : vacio;
}
void BaseDatos::Cierra() {
    if (c_) c_->Cierra();
    c_.reset();
}

static Conexion& Db(const std::shared_ptr<Conexion>& c) {
    if (!c || !c->db) throw ErrorBd(C::Estado, "La base de datos está cerrada");
    return *c;
}

std::vector<std::string> BaseDatos::Tablas() const {
    Sentencia s(Db(c_), "SELECT name FROM sqlite_master WHERE type = 'table'");
    std::vector<std::string> r;
    while (s.Paso()) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.st(), 0));
        std::string n = p ? p : "";
        if (!EsTablaDelMotor(n)) r.push_back(std::move(n));
    }
    std::stable_sort(r.begin(), r.end(),
                     [](const std::string& a, const std::string& b) { return May(a) < May(b); });
    return r;
}

bool BaseDatos::ExisteTabla(std::string_view nombre) const {
    std::string m = May(nombre);
    for (const auto& t : Tablas())
        if (May(t) == m) return true;
    return false;
}

std::string BaseDatos::NombreTabla(std::string_view nombre) const {
    std::string m = May(nombre);
    for (const auto& t : Tablas())
        if (May(t) == m) return t;
    throw ErrorBd(C::NoEncontrado, "No se encuentra la tabla '" + std::string(nombre) + "'");
}

std::vector<DefCampo> BaseDatos::Campos(std::string_view tabla) const {
    std::string t = NombreTabla(tabla);
    Sentencia s(Db(c_), "SELECT name, type FROM pragma_table_info(?)");
    s.Enlaza(1, Valor(t));
    std::vector<DefCampo> r;
    while (s.Paso()) {
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(s.st(), 0));
        const auto* d = reinterpret_cast<const char*>(sqlite3_column_text(s.st(), 1));
        r.push_back(DesdeTipoDeclarado(n ? n : "", d));
    }
    return r;
}

void BaseDatos::CreaTabla(std::string_view nombre, const std::vector<DefCampo>& campos) {
    Conexion& db = Db(c_);
    if (c_->soloLectura)
        throw ErrorBd(C::NoActualizable, "No se puede actualizar. Base de datos de sólo lectura");
    CompruebaNombreNuevo(nombre, "tabla");
    if (EsTablaDelMotor(nombre))
        throw ErrorBd(C::NombreNoValido, "Nombre de tabla no válido: reservado para el motor de datos");
    {
        // Hidden tables count too: a new name may not shadow any existing one.
        Sentencia s(db, "SELECT name FROM sqlite_master");
        std::string m = May(nombre);
        while (s.Paso()) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.st(), 0));
            if (p && May(p) == m)
                throw ErrorBd(C::NombreNoValido, "La tabla '" + std::string(nombre) + "' ya existe");
        }
    }
    if (campos.empty()) throw ErrorBd(C::NombreNoValido, "Una tabla necesita al menos un campo");
    std::vector<std::string> vistos;
    std::string sql = "CREATE TABLE " + CitaIdentificador(nombre) + " (";
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const DefCampo& f = campos[i];
        CompruebaNombreNuevo(f.nombre, "campo");
        std::string m = May(f.nombre);
        if (std::find(vistos.begin(), vistos.end(), m) != vistos.end())
            throw ErrorBd(C::NombreNoValido, "El campo '" + f.nombre + "' está repetido");
        vistos.push_back(m);
        std::string q = CitaIdentificador(f.nombre);
        if (i) sql += ", ";
        sql += q + ' ';
        switch (f.tipo) {
        case TipoCampo::Texto: {
            if (f.tamano < 1 || f.tamano > 255)
                throw ErrorBd(C::NombreNoValido, "Tamaño no válido para el campo '" + f.nombre + "'");
            std::string n = std::to_string(f.tamano);
            sql += f.permiteLongitudCero ? "TEXT(" + n + ")" : "TEXT NONEMPTY(" + n + ")";
            sql += " CHECK (length(" + q + ") <= " + n;
            if (!f.permiteLongitudCero) sql += " AND " + q + " <> ''";
            sql += ")";
            break;
        }
        case TipoCampo::Single:
            sql += "FLOAT";
            break;
        case TipoCampo::Doble:
            sql += "DOUBLE";
            break;
        case TipoCampo::Entero:
            sql += "SMALLINT";
            break;
        case TipoCampo::Largo:
            sql += "INTEGER";
            break;
        case TipoCampo::Otro:
            sql += "BLOB";
            break;
        }
    }
    sql += ")";
    EjecutaSimple(db, sql);
}

long long BaseDatos::Ejecuta(std::string_view sql, const std::vector<Valor>& parametros) {
    Conexion& db = Db(c_);
    Sentencia s(db, sql);
    s.Enlaza(parametros);
    while (s.Paso()) {
    }
    return sqlite3_changes64(db.db);
}

void BaseDatos::IniciaTransaccion() {
    Conexion& db = Db(c_);
    if (c_->enTransaccion) throw ErrorBd(C::Estado, "Ya hay una transacción en curso");
    EjecutaSimple(db, "BEGIN");
    c_->enTransaccion = true;
}
void BaseDatos::ConfirmaTransaccion() {
    Conexion& db = Db(c_);
    if (!c_->enTransaccion) throw ErrorBd(C::Estado, "No hay ninguna transacción en curso");
    EjecutaSimple(db, "COMMIT");
    c_->enTransaccion = false;
}
void BaseDatos::DeshaceTransaccion() {
    Conexion& db = Db(c_);
    if (!c_->enTransaccion) throw ErrorBd(C::Estado, "No hay ninguna transacción en curso");
    c_->enTransaccion = false;
    EjecutaSimple(db, "ROLLBACK");
}
bool BaseDatos::EnTransaccion() const {
    return c_ && c_->enTransaccion;
}

// ---------------------------------------------------------------- Recordset

struct Recordset::Datos {
    std::shared_ptr<Conexion> c;
    std::string tabla;           // schema spelling; empty for a query
    std::string clave = "rowid"; // the row key's name that no column of the table shadows
    bool actualizable = false;
    std::vector<DefCampo> campos;
    std::vector<std::string> claves; // upper-cased names
    struct Fila {
        long long rowid = 0;
        std::vector<Valor> v;
    };
    std::vector<Fila> filas;
    long pos = 0;
    bool borrado = false; // the current record was deleted
    enum class Modo { Ninguno, Edicion, Alta } modo = Modo::Ninguno;
    std::vector<Valor> buf;
    std::vector<bool> cambiado;
    bool sinCoincidencia = false;
    // How to read the rows again.
    int filtroCampo = -1;
    Valor filtroValor;
    std::string sql;
    std::vector<Valor> parametros;

    Conexion& Db() const {
        if (!c || !c->db) throw ErrorBd(C::Estado, "La base de datos está cerrada");
        return *c;
    }
    long N() const { return static_cast<long>(filas.size()); }
    bool HayActual() const { return !borrado && pos >= 0 && pos < N(); }
    void ExigeActual() const {
        if (!HayActual()) throw ErrorBd(C::SinRegistro, "No hay registro activo");
    }
    std::string Columnas() const {
        std::string s = clave;
        for (const auto& f : campos)
            s += ", " + CitaIdentificador(f.nombre);
        return s;
    }
    Fila LeeFila(sqlite3_stmt* st) const {
        Fila f;
        f.rowid = sqlite3_column_int64(st, 0);
        f.v.reserve(campos.size());
        for (std::size_t i = 0; i < campos.size(); ++i)
            f.v.push_back(LeeColumna(st, static_cast<int>(i) + 1, campos[i].tipo));
        return f;
    }
    void Carga() {
        filas.clear();
        if (!tabla.empty()) {
            Sentencia s(Db(),
                        "SELECT " + Columnas() + " FROM " + CitaIdentificador(tabla) + " ORDER BY " + clave);
            while (s.Paso()) {
                Fila f = LeeFila(s.st());
                if (filtroCampo < 0 || Coincide(f.v[static_cast<std::size_t>(filtroCampo)], filtroValor))
                    filas.push_back(std::move(f));
            }
        } else {
            Sentencia s(Db(), sql);
            s.Enlaza(parametros);
            int n = sqlite3_column_count(s.st());
            campos.clear();
            for (int i = 0; i < n; ++i) {
                const char* nom = sqlite3_column_name(s.st(), i);
                campos.push_back(DesdeTipoDeclarado(nom ? nom : "", sqlite3_column_decltype(s.st(), i)));
            }
            while (s.Paso()) {
                Fila f;
                for (int i = 0; i < n; ++i)
                    f.v.push_back(LeeColumna(s.st(), i, campos[static_cast<std::size_t>(i)].tipo));
                filas.push_back(std::move(f));
            }
        }
        claves.clear();
        for (const auto& f : campos)
            claves.push_back(May(f.nombre));
        pos = 0;
        borrado = false;
        modo = Modo::Ninguno;
        sinCoincidencia = false;
    }
    Fila Relee(long long rowid) const {
        Sentencia s(Db(), "SELECT " + Columnas() + " FROM " + CitaIdentificador(tabla) + " WHERE " + clave +
                              " = ?");
        s.Enlaza(1, Valor(rowid));
        if (!s.Paso()) throw ErrorBd(C::SinRegistro, "El registro ha sido eliminado");
        return LeeFila(s.st());
    }
};

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

static Recordset::Datos& Abierto(const std::unique_ptr<Recordset::Datos>& d) {
    if (!d) throw ErrorBd(C::Estado, "El conjunto de registros está cerrado");
    return *d;
}

Recordset BaseDatos::AbreTabla(std::string_view tabla) {
    Db(c_);
    Recordset r;
    r.d_ = std::make_unique<Recordset::Datos>();
    auto& d = *r.d_;
    d.c = c_;
    d.tabla = NombreTabla(tabla);
    d.campos = Campos(d.tabla);
    // A column may itself be called "rowid": the key is then reached by another of its names.
    d.clave.clear();
    for (const char* alias : {"rowid", "_rowid_", "oid"}) {
        bool tapado = false;
        for (const auto& f : d.campos)
            tapado = tapado || May(f.nombre) == May(alias);
        if (!tapado) {
            d.clave = alias;
            break;
        }
    }
    if (d.clave.empty()) throw ErrorBd(C::Sql, "La tabla '" + d.tabla + "' no se puede abrir");
    d.actualizable = !c_->soloLectura;
    d.Carga();
    return r;
}

Recordset BaseDatos::AbreTabla(std::string_view tabla, std::string_view campo, const Valor& valor) {
    Recordset r = AbreTabla(tabla);
    auto& d = *r.d_;
    d.filtroCampo = r.IndiceCampo(campo);
    d.filtroValor = valor;
    d.Carga();
    return r;
}

Recordset BaseDatos::AbreConsulta(std::string_view sql, const std::vector<Valor>& parametros) {
    Db(c_);
    Recordset r;
    r.d_ = std::make_unique<Recordset::Datos>();
    auto& d = *r.d_;
    d.c = c_;
    d.sql = std::string(sql);
    d.parametros = parametros;
    {
        // Only reading statements make record sets.
        Sentencia s(*c_, sql);
        if (!sqlite3_stmt_readonly(s.st()))
            throw ErrorBd(C::Sql, "Una consulta de selección no puede modificar datos");
    }
    d.Carga();
    return r;
}

// ---------------------------------------------------------------- Cursor

struct Cursor::Datos {
    std::shared_ptr<Conexion> c;
    std::unique_ptr<Sentencia> s;
    std::vector<TipoCampo> tipos;
    bool fila = false;

    void Abierta() const {
        if (!c || !c->db) throw ErrorBd(C::Estado, "La base de datos está cerrada");
    }
};

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;

static const Cursor::Datos& Abierto(const std::unique_ptr<Cursor::Datos>& d) {
    if (!d) throw ErrorBd(C::Estado, "El cursor está cerrado");
    d->Abierta();
    return *d;
}

Cursor BaseDatos::AbreCursor(std::string_view sql, const std::vector<Valor>& parametros) {
    Conexion& db = Db(c_);
    Cursor r;
    r.d_ = std::make_unique<Cursor::Datos>();
    auto& d = *r.d_;
    d.c = c_;
    d.s = std::make_unique<Sentencia>(db, sql, true);
    sqlite3_stmt* st = d.s->st();
    if (!sqlite3_stmt_readonly(st))
        throw ErrorBd(C::Sql, "Una consulta de selección no puede modificar datos");
    d.s->Enlaza(parametros);
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i)
        d.tipos.push_back(DesdeTipoDeclarado("", sqlite3_column_decltype(st, i)).tipo);
    d.fila = d.s->Paso();
    return r;
}

bool Cursor::Fin() const {
    return !Abierto(d_).fila;
}
void Cursor::Siguiente() {
    Abierto(d_);
    if (!d_->fila) throw ErrorBd(C::SinRegistro, "No hay registro activo");
    d_->fila = d_->s->Paso();
}
int Cursor::NumCampos() const {
    return static_cast<int>(Abierto(d_).tipos.size());
}
Valor Cursor::Lee(int i) const {
    const auto& d = Abierto(d_);
    if (i < 0 || i >= static_cast<int>(d.tipos.size()))
        throw ErrorBd(C::NoEncontrado, "Elemento no encontrado en esta colección");
    if (!d.fila) throw ErrorBd(C::SinRegistro, "No hay registro activo");
    return LeeColumna(d.s->st(), i, d.tipos[static_cast<std::size_t>(i)]);
}

bool Recordset::Bof() const {
    const auto& d = Abierto(d_);
    return d.filas.empty() || d.pos < 0;
}
bool Recordset::Eof() const {
    const auto& d = Abierto(d_);
    return d.filas.empty() || d.pos >= d.N();
}
void Recordset::MuevePrimero() {
    auto& d = Abierto(d_);
    d.modo = Datos::Modo::Ninguno;
    d.pos = 0;
    d.borrado = false;
}
void Recordset::MueveUltimo() {
    auto& d = Abierto(d_);
    d.modo = Datos::Modo::Ninguno;
    d.pos = d.filas.empty() ? 0 : d.N() - 1;
    d.borrado = false;
}
void Recordset::MueveSiguiente() {
    auto& d = Abierto(d_);
    if (Eof()) throw ErrorBd(C::SinRegistro, "No hay registro activo");
    d.modo = Datos::Modo::Ninguno;
    // After a delete the slot already holds the next record.
    if (d.borrado)
        d.borrado = false;
    else
        ++d.pos;
}
void Recordset::MueveAnterior() {
    auto& d = Abierto(d_);
    if (Bof()) throw ErrorBd(C::SinRegistro, "No hay registro activo");
    d.modo = Datos::Modo::Ninguno;
    d.borrado = false;
    --d.pos;
}
long Recordset::RecuentoRegistros() const {
    return Abierto(d_).N();
}

int Recordset::NumCampos() const {
    return static_cast<int>(Abierto(d_).campos.size());
}
const DefCampo& Recordset::Campo(int i) const {
    const auto& d = Abierto(d_);
    if (i < 0 || i >= static_cast<int>(d.campos.size()))
        throw ErrorBd(C::NoEncontrado, "Elemento no encontrado en esta colección");
    return d.campos[static_cast<std::size_t>(i)];
}
int Recordset::IndiceCampo(std::string_view nombre) const {
    const auto& d = Abierto(d_);
    std::string m = May(nombre);
    for (std::size_t i = 0; i < d.claves.size(); ++i)
        if (d.claves[i] == m) return static_cast<int>(i);
    throw ErrorBd(C::NoEncontrado, "No se encuentra el campo '" + std::string(nombre) + "'");
}
bool Recordset::TieneCampo(std::string_view nombre) const {
    const auto& d = Abierto(d_);
    std::string m = May(nombre);
    return std::find(d.claves.begin(), d.claves.end(), m) != d.claves.end();
}

Valor Recordset::Lee(std::string_view campo) const {
    return Lee(IndiceCampo(campo));
}
Valor Recordset::Lee(int i) const {
    const auto& d = Abierto(d_);
    Campo(i);
    auto k = static_cast<std::size_t>(i);
    if (d.modo != Datos::Modo::Ninguno) return d.buf[k];
    d.ExigeActual();
    return d.filas[static_cast<std::size_t>(d.pos)].v[k];
}

static Valor Convierte(const DefCampo& f, const Valor& v) {
    if (v.EsNulo()) return v;
    auto fuera = [&] { return ErrorBd(C::ValorNoValido, "Desbordamiento en el campo '" + f.nombre + "'"); };
    switch (f.tipo) {
    case TipoCampo::Texto: {
        std::string s = v.Texto();
        if (texto::Longitud(s) > f.tamano)
            throw ErrorBd(C::ValorNoValido, "El campo '" + f.nombre +
                                                "' es demasiado pequeño para aceptar la cantidad de datos "
                                                "que intentó agregar");
        if (s.empty() && !f.permiteLongitudCero)
            throw ErrorBd(C::ValorNoValido,
                          "El campo '" + f.nombre + "' no puede ser una cadena de longitud cero");
        return Valor(std::move(s));
    }
    case TipoCampo::Single: {
        double x = v.Numero();
        if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<float>::max()) throw fuera();
        return Valor(static_cast<float>(x));
    }
    case TipoCampo::Doble: {
        double x = v.Numero();
        if (!std::isfinite(x)) throw fuera();
        return Valor(x);
    }
    case TipoCampo::Entero: {
        long long n = v.Entero();
        if (n < -32768 || n > 32767) throw fuera();
        return Valor(n);
    }
    case TipoCampo::Largo: {
        long long n = v.Entero();
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            throw fuera();
        return Valor(n);
    }
    case TipoCampo::Otro:
        break;
    }
    return v;
}

void Recordset::Asigna(std::string_view campo, const Valor& v) {
    Asigna(IndiceCampo(campo), v);
}
void Recordset::Asigna(int i, const Valor& v) {
    auto& d = Abierto(d_);
    const DefCampo& f = Campo(i);
    if (d.modo == Datos::Modo::Ninguno)
        throw ErrorBd(C::Estado, "Operación no válida sin una operación AddNew o Edit");
    auto k = static_cast<std::size_t>(i);
    d.buf[k] = Convierte(f, v);
    d.cambiado[k] = true;
}

void Recordset::Nuevo() {
    auto& d = Abierto(d_);
    if (!d.actualizable || d.tabla.empty())
        throw ErrorBd(C::NoActualizable, "No se puede actualizar. Base de datos u objeto de sólo lectura");
    d.Db();
    d.modo = Datos::Modo::Alta;
    d.buf.assign(d.campos.size(), Valor());
    d.cambiado.assign(d.campos.size(), false);
}

void Recordset::Edita() {
    auto& d = Abierto(d_);
    if (!d.actualizable || d.tabla.empty())
        throw ErrorBd(C::NoActualizable, "No se puede actualizar. Base de datos u objeto de sólo lectura");
    d.Db();
    d.ExigeActual();
    d.modo = Datos::Modo::Edicion;
    d.buf = d.filas[static_cast<std::size_t>(d.pos)].v;
    d.cambiado.assign(d.campos.size(), false);
}

void Recordset::Actualiza() {
    auto& d = Abierto(d_);
    Conexion& db = d.Db();
    if (d.modo == Datos::Modo::Ninguno)
        throw ErrorBd(C::Estado, "Operación no válida sin una operación AddNew o Edit");
    std::string cols, marcas, sets;
    std::vector<Valor> vals;
    for (std::size_t i = 0; i < d.campos.size(); ++i) {
        if (!d.cambiado[i]) continue;
        std::string q = CitaIdentificador(d.campos[i].nombre);
        if (!vals.empty()) {
            cols += ", ";
            marcas += ", ";
            sets += ", ";
        }
        cols += q;
        marcas += "?";
        sets += q + " = ?";
        vals.push_back(d.buf[i]);
    }
    const std::string t = CitaIdentificador(d.tabla);
    if (d.modo == Datos::Modo::Alta) {
        std::string sql = vals.empty() ? "INSERT INTO " + t + " DEFAULT VALUES"
                                       : "INSERT INTO " + t + " (" + cols + ") VALUES (" + marcas + ")";
        Sentencia s(db, sql);
        s.Enlaza(vals);
        s.Paso();
        long long id = sqlite3_last_insert_rowid(db.db);
        d.filas.push_back(d.Relee(id));
    } else {
        d.ExigeActual();
        auto& fila = d.filas[static_cast<std::size_t>(d.pos)];
        if (!vals.empty()) {
            vals.push_back(Valor(fila.rowid));
            Sentencia s(db, "UPDATE " + t + " SET " + sets + " WHERE " + d.clave + " = ?");
            s.Enlaza(vals);
            s.Paso();
        }
        fila = d.Relee(fila.rowid);
    }
    d.modo = Datos::Modo::Ninguno;
}

void Recordset::CancelaActualizacion() {
    auto& d = Abierto(d_);
    d.modo = Datos::Modo::Ninguno;
}

void Recordset::Borra() {
    auto& d = Abierto(d_);
    if (!d.actualizable || d.tabla.empty())
        throw ErrorBd(C::NoActualizable, "No se puede actualizar. Base de datos u objeto de sólo lectura");
    Conexion& db = d.Db();
    d.modo = Datos::Modo::Ninguno;
    d.ExigeActual();
    auto it = d.filas.begin() + d.pos;
    Sentencia s(db, "DELETE FROM " + CitaIdentificador(d.tabla) + " WHERE " + d.clave + " = ?");
    s.Enlaza(1, Valor(it->rowid));
    s.Paso();
    d.filas.erase(it);
    d.borrado = true;
}

bool Recordset::EnEdicion() const {
    return Abierto(d_).modo != Datos::Modo::Ninguno;
}

bool Recordset::BuscaPrimero(std::string_view campo, const Valor& v) {
    auto& d = Abierto(d_);
    auto k = static_cast<std::size_t>(IndiceCampo(campo));
    for (long i = 0; i < d.N(); ++i) {
        if (Coincide(d.filas[static_cast<std::size_t>(i)].v[k], v)) {
            d.modo = Datos::Modo::Ninguno;
            d.pos = i;
            d.borrado = false;
            d.sinCoincidencia = false;
            return true;
        }
    }
    d.sinCoincidencia = true;
    return false;
}

bool Recordset::BuscaSiguiente(std::string_view campo, const Valor& v) {
    auto& d = Abierto(d_);
    auto k = static_cast<std::size_t>(IndiceCampo(campo));
    long desde = d.borrado ? d.pos : d.pos + 1;
    for (long i = std::max(desde, 0L); i < d.N(); ++i) {
        if (Coincide(d.filas[static_cast<std::size_t>(i)].v[k], v)) {
            d.modo = Datos::Modo::Ninguno;
            d.pos = i;
            d.borrado = false;
            d.sinCoincidencia = false;
            return true;
        }
    }
    d.sinCoincidencia = true;
    return false;
}

bool Recordset::SinCoincidencia() const {
    return Abierto(d_).sinCoincidencia;
}
bool Recordset::EsActualizable() const {
    const auto& d = Abierto(d_);
    return d.actualizable && !d.tabla.empty();
}
void Recordset::Reconsulta() {
    Abierto(d_).Carga();
}
void Recordset::Cierra() {
    d_.reset();
}
bool Recordset::EstaAbierto() const {
    return d_ != nullptr;
}

// ---------------------------------------------------------------- files

fs::path BuscaFichero(const fs::path& carpeta, std::string_view nombre) {
    std::error_code ec;
    fs::path exacto = carpeta / fs::path(std::string(nombre));
    if (fs::exists(exacto, ec)) return exacto;
    std::string m = May(nombre);
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
        if (May(it->path().filename().string()) == m) return it->path();
    return exacto;
}

bool EsBaseDatosValida(const fs::path& fichero) {
    try {
        OpcionesApertura op;
        op.soloLectura = true;
        BaseDatos b = BaseDatos::Abre(fichero, op);
        Recordset r = b.AbreConsulta("PRAGMA quick_check");
        return r.RecuentoRegistros() == 1 && r.Lee(0).TextoO("") == "ok";
    } catch (const ErrorBd&) {
        return false;
    }
}

bool AsientaBaseDatos(const fs::path& fichero, std::string* motivo) {
    static const char* const kEnUsoPorOtroPrograma = "está en uso por otro programa.";
    const std::string nombre = fichero.filename().string();
    auto rehusa = [&](const std::string& por) {
        if (motivo) *motivo = "No se puede reemplazar la base de datos '" + nombre + "': " + por;
        return false;
    };
    auto lado = [&](const char* cual) {
        fs::path p = fichero;
        p += cual;
        return p;
    };
    auto borraLados = [&] {
        std::error_code ec;
        for (const char* cual : {"-journal", "-wal", "-shm"})
            fs::remove(lado(cual), ec);
    };
    std::error_code ec;
    bool conLados = false;
    for (const char* cual : {"-journal", "-wal", "-shm"})
        conLados = conLados || fs::exists(fs::symlink_status(lado(cual), ec));
    // Nothing beside it to finish, or nothing the engine reads there.
    if (!conLados || !fs::is_regular_file(fichero, ec)) {
        borraLados();
        return true;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(UriDe(fichero, "?mode=rw").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_busy_timeout(db, 250);
        // The first read undoes a hot journal and opens a -wal; the write
        // lock, taken and given back without a change, is refused while
        // another program is in the middle of a write.
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE; SELECT count(*) FROM sqlite_master; ROLLBACK", nullptr,
                          nullptr, nullptr);
        if (rc != SQLITE_OK) rc = sqlite3_extended_errcode(db);
    } else if (db) {
        rc = sqlite3_extended_errcode(db);
    }
    // The last connection's close copies a -wal into the file and removes it.
    sqlite3_close_v2(db);
    switch (rc & 0xff) {
    case SQLITE_OK:
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return rehusa(kEnUsoPorOtroPrograma);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        // Not a sound database: nothing of it is kept, its side files least.
        borraLados();
        return true;
    default:
        return rehusa("tiene cambios pendientes que no se pueden incorporar a ella.");
    }
    // A -wal the engine kept on closing is another connection's, still open.
    if (fs::exists(fs::symlink_status(lado("-wal"), ec))) return rehusa(kEnUsoPorOtroPrograma);
    borraLados();
    return true;
}

namespace {

// The bytes of `origen` into the temporary `copia`, with the original's
// permissions; 0, or the system's error number (a limit on the size of files
// is its own reason, not a generic input/output error).
int CopiaContenido(const fs::path& origen, const fs::path& copia) {
    const int de = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
    if (de < 0) return errno;
    const int a = ::open(copia.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    int e = a < 0 ? errno : 0;
    struct stat st {};
    if (e == 0 && ::fstat(de, &st) != 0) e = errno;
    std::vector<char> bloque(std::size_t{1} << 16);
    while (e == 0) {
        const ssize_t n = ::read(de, bloque.data(), bloque.size());
        if (n < 0) {
            if (errno != EINTR) e = errno;
            continue;
        }
        if (n == 0) break;
        for (ssize_t hecho = 0; e == 0 && hecho < n;) {
            const ssize_t w = ::write(a, bloque.data() + hecho, static_cast<std::size_t>(n - hecho));
            if (w < 0) {
                if (errno != EINTR) e = errno;
                continue;
            }
            hecho += w;
        }
    }
    if (e == 0 && ::fchmod(a, st.st_mode & 07777) != 0) e = errno;
    if (a >= 0 && ::close(a) != 0 && e == 0) e = errno;
    ::close(de);
    return e;
}

} // namespace

bool CopiaBaseDatos(const fs::path& origen, const fs::path& destino, std::string* error) {
    std::error_code ec;
    auto falla = [&](const std::string& t) {
        if (error) *error = t;
        return false;
    };
    if (!fs::is_regular_file(origen, ec))
        return falla("No se encuentra el archivo '" + origen.filename().string() + "'");
    std::string motivo;
    const fs::path tmp = CreaTemporalSeguro(destino, &motivo);
    if (tmp.empty()) return falla("No se puede copiar '" + origen.filename().string() + "': " + motivo);
    if (const int e = CopiaContenido(origen, tmp); e != 0) {
        DescartaTemporalSeguro(tmp);
        return falla("No se puede copiar '" + origen.filename().string() + "': " + std::strerror(e));
    }
    // The copy is written to later: a read-only original does not make it so.
    fs::permissions(tmp, fs::perms::owner_write, fs::perm_options::add, ec);
    // A journal left beside the old file would be replayed into the new one;
    // through a link, the old file is the link's target. What the old file
    // still needs from its journal is put back into it first, so that it is
    // whole should the replacement fail.
    if (!AsientaBaseDatos(DestinoReal(destino), &motivo)) {
        DescartaTemporalSeguro(tmp);
        return falla(motivo);
    }
    if (!ConfirmaTemporalSeguro(tmp, destino, &motivo))
        return falla("No se puede reemplazar '" + destino.filename().string() + "': " + motivo);
    return true;
}

} // namespace ombrex::dao
