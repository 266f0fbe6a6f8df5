#include "FicheroSeguro.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace ombrex {

bool EsSoloLectura(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return false;
    // The kernel's answer covers the user, the groups and a read-only mount;
    // the superuser passes it on any file, so a file nobody may write (the
    // read-only mark the user gave it) is refused for every user alike.
    return ::access(p.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

namespace {

// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int Suelta() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

bool FallaLectura(std::string* error, int numero, const std::string& texto) {
    if (error) *error = texto;
    errno = numero;
    return false;
}

} // namespace

bool LeeFicheroEntero(const fs::path& origen, std::string& contenido, std::string* error,
                      std::uintmax_t limite) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer for ever.
    Descriptor d{::open(origen.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0) {
        const int e = errno ? errno : ENOENT;
        return FallaLectura(error, e, std::strerror(e));
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0) {
        const int e = errno;
        return FallaLectura(error, e, std::strerror(e));
    }
    if (S_ISDIR(st.st_mode)) return FallaLectura(error, EISDIR, MensajeEsCarpeta);
    if (!S_ISREG(st.st_mode)) return FallaLectura(error, ENODEV, MensajeNoEsFichero);
    auto demasiado = [&](std::uintmax_t tam) {
        return FallaLectura(error, EFBIG,
                            "El fichero ocupa " + std::to_string(tam) + " bytes; el máximo que se lee es " +
                                std::to_string(limite) + " bytes.");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > limite)
        return demasiado(static_cast<std::uintmax_t>(st.st_size));
    // Read straight into the string, sized for the whole file and one byte
    // more: one copy of the file however large, and a file that grew since
    // its size was taken shows it at once.
    const std::uintmax_t tope = limite < std::numeric_limits<std::size_t>::max()
                                    ? limite + 1
                                    : std::numeric_limits<std::size_t>::max();
    std::string leido;
    leido.resize(static_cast<std::size_t>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size) + 1, tope)));
    std::size_t n = 0;
    for (;;) {
        if (n == leido.size()) {
            // Still growing: more room, up to one byte past the bound.
            const std::uintmax_t mas = std::max<std::uintmax_t>(n, std::size_t{1} << 16);
            leido.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(n + mas, tope)));
        }
        const ssize_t r = ::read(d.fd, leido.data() + n, leido.size() - n);
        if (r < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            return FallaLectura(error, e, std::strerror(e));
        }
        if (r == 0) break;
        n += static_cast<std::size_t>(r);
        // A file that grows while it is read is held to the same bound.
        if (n > limite) return demasiado(n);
    }
    leido.resize(n);
    contenido = std::move(leido);
    return true;
}

fs::path DestinoReal(const fs::path& destino) {
    fs::path p = destino;
    std::error_code ec;
    for (int saltos = 0; saltos < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++saltos) {
        const fs::path t = fs::read_symlink(p, ec);
        if (ec) break;
        p = t.is_absolute() ? t : p.parent_path() / t;
    }
    return p;
}

namespace {

// A new name beside the target; O_EXCL makes it ours, and the mode given to
// open() lets the process's umask act on a new file as on any other.
int CreaTemporal(const fs::path& dir, const std::string& nombre, std::string& ruta) {
    static std::atomic<unsigned> contador{0};
    for (int intento = 0; intento < 100; ++intento) {
        std::string oculto(".");
        oculto.append(nombre)
            .append(".")
            .append(std::to_string(::getpid()))
            .append(".")
            .append(std::to_string(contador++));
        ruta = (dir / oculto).string();
        const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

namespace {

bool Falla(std::string* error, const std::string& que, int e) {
    if (error) *error = que + ": " + std::strerror(e);
    errno = e;
    return false;
}

fs::path Carpeta(const fs::path& destino) {
    return destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
}

} // namespace

namespace {

// The number a name holds from `i` up to (not including) `fin`: digits only,
// no sign, no leading zero; -1 when it is no such number or too large.
long long Numero(const std::string& s, std::size_t i, std::size_t fin) {
    if (i >= fin || fin - i > 18 || (s[i] == '0' && fin - i > 1)) return -1;
    long long n = 0;
    for (; i < fin; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// The process whose number a temporary of `nombre` carries, when `hallado` is
// one: "." + nombre + "." + pid + "." + n, or "." + nombre + ".anterior." +
// pid + "." + n, the former maybe followed by the database engine's
// "-journal", "-wal" or "-shm". 0 for any other name.
pid_t DuenoTemporal(const std::string& nombre, std::string hallado) {
    const std::string prefijo = "." + nombre + ".";
    if (hallado.compare(0, prefijo.size(), prefijo) != 0) return 0;
    std::size_t i = prefijo.size();
    bool anterior = false;
    if (hallado.compare(i, 9, "anterior.") == 0) {
        anterior = true;
        i += 9;
    }
    for (const char* lado : {"-journal", "-wal", "-shm"}) {
        const std::string l(lado);
        if (!anterior && hallado.size() > l.size() &&
            hallado.compare(hallado.size() - l.size(), l.size(), l) == 0) {
            hallado.resize(hallado.size() - l.size());
            break;
        }
    }
    const std::size_t punto = hallado.find('.', i);
    if (punto == std::string::npos) return 0;
    const long long pid = Numero(hallado, i, punto);
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || Numero(hallado, punto + 1, hallado.size()) < 0)
        return 0;
    return static_cast<pid_t>(pid);
}

// Removes what writes to `destino` left behind in processes that no longer
// run (killed while writing): their hidden temporaries, the database
// engine's side files of those, and the second names of old files kept for
// putting them back. A process that runs keeps its own, whoever it is; a
// name that is not exactly one of those, or not a plain file, is never
// touched. Name and number are not enough: a writer in another pid namespace
// (a container, a sandbox) shows a number that is free in this one, and a
// user may give a file such a name. So the file must also be the saver's own
// and have had no status change for `edad`, the time a rename or a new link
// also sets (an old file's second name counts from its making). Every age is
// the one a name had when the clean-up began: removing one name of a file
// sets the status time its other names show, and a stale group of names
// would otherwise go one name per write, ten minutes apart.
void RecogeTemporalesHuerfanos(const fs::path& destino, std::chrono::seconds edad) {
    const std::string nombre = destino.filename().string();
    if (nombre.empty()) return;
    struct timespec ahora {};
    if (::clock_gettime(CLOCK_REALTIME, &ahora) != 0) return;
    const uid_t usuario = ::geteuid();
    std::vector<fs::path> viejos;
    std::error_code ec;
    for (fs::directory_iterator it(Carpeta(destino), ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string hallado = it->path().filename().string();
        const pid_t pid = DuenoTemporal(nombre, hallado);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != usuario) continue;
        const long long transcurrido =
            (static_cast<long long>(ahora.tv_sec) - st.st_ctim.tv_sec) * 1000000000LL +
            (ahora.tv_nsec - st.st_ctim.tv_nsec);
        if (transcurrido < 0 || transcurrido < static_cast<long long>(edad.count()) * 1000000000LL) continue;
        viejos.push_back(it->path());
    }
    for (const fs::path& p : viejos)
        ::unlink(p.c_str());
}

} // namespace

std::chrono::seconds EdadTemporalHuerfano{600};

fs::path CreaTemporalSeguro(const fs::path& destinoPedido, std::string* error) {
    const fs::path destino = DestinoReal(destinoPedido);
    // A rename needs no right on the file it replaces: a file the user may
    // not write is refused here, before anything is written, by every writer.
    if (EsSoloLectura(destino)) {
        if (error) *error = MotivoSoloLectura;
        errno = EACCES;
        return {};
    }
    // A killed writer's full-size temporaries would otherwise stay for ever.
    RecogeTemporalesHuerfanos(destino, EdadTemporalHuerfano);
    std::string temporal;
    Descriptor d{CreaTemporal(Carpeta(destino), destino.filename().string(), temporal)};
    if (d.fd < 0) {
        Falla(error, "no se pudo crear el fichero temporal", errno);
        return {};
    }
    return temporal;
}

void DescartaTemporalSeguro(const fs::path& temporal) {
    if (!temporal.empty()) ::unlink(temporal.c_str());
}

namespace {

// Everything a temporary needs before it replaces `real` (a path with no
// link left to follow): the old file's owner, group and permissions, and its
// data on disk. Leaves the temporary where it is either way.
bool PreparaTemporal(const fs::path& temporal, const fs::path& real, std::string* error) {
    // The temporary is ours; a link put in its place is not followed.
    Descriptor d{::open(temporal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (d.fd < 0) return Falla(error, "no se pudo abrir el fichero temporal", errno);
    struct stat st {};
    if (::stat(real.c_str(), &st) == 0) {
        // The replaced file keeps its owner and group where the process may
        // give them; otherwise the new file is simply the saver's.
        if (::fchown(d.fd, st.st_uid, st.st_gid) != 0 && errno != EPERM)
            return Falla(error, "no se pudo conservar el propietario", errno);
        if (::fchmod(d.fd, st.st_mode & 07777) != 0)
            return Falla(error, "no se pudieron conservar los permisos", errno);
    }
    if (::fsync(d.fd) != 0) return Falla(error, "error de escritura", errno);
    if (::close(d.Suelta()) != 0) return Falla(error, "error de escritura", errno);
    return true;
}

// A rename reaches the disk with its folder.
void SincronizaCarpeta(const fs::path& real) {
    Descriptor carpeta{::open(Carpeta(real).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (carpeta.fd >= 0) ::fsync(carpeta.fd);
}

} // namespace

bool ConfirmaTemporalSeguro(const fs::path& temporal, const fs::path& destinoPedido, std::string* error) {
    const fs::path destino = DestinoReal(destinoPedido);
    auto falla = [&](const std::string& que, int e) {
        DescartaTemporalSeguro(temporal);
        return Falla(error, que, e);
    };
    if (!PreparaTemporal(temporal, destino, error)) {
        DescartaTemporalSeguro(temporal);
        return false;
    }
    if (::rename(temporal.c_str(), destino.c_str()) != 0)
        return falla("no se pudo sustituir el fichero", errno);
    SincronizaCarpeta(destino);
    return true;
}

bool MismoFichero(const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    if (fs::equivalent(a, b, ea)) return true;
    // A link is followed even where what it names does not exist yet: a save
    // through it creates that file, so it names the file a save there writes.
    const fs::path ca = fs::weakly_canonical(DestinoReal(fs::absolute(a, ea)), ea);
    const fs::path cb = fs::weakly_canonical(DestinoReal(fs::absolute(b, eb)), eb);
    return !ea && !eb && ca == cb;
}

namespace {

// A second name for the file at `real` (a hard link beside it, or a copy
// where the file system has none), so that it can be put back after it has
// been replaced. An empty path on failure, with the reason in `error`.
fs::path GuardaAnterior(const fs::path& real, std::string* error) {
    static std::atomic<unsigned> contador{0};
    const fs::path dir = Carpeta(real);
    for (int intento = 0; intento < 100; ++intento) {
        const fs::path copia = dir / ("." + real.filename().string() + ".anterior." +
                                      std::to_string(::getpid()) + "." + std::to_string(contador++));
        if (::link(real.c_str(), copia.c_str()) == 0) return copia;
        if (errno != EEXIST) break;
    }
    // No hard links here: a copy with the old file's mode.
    std::string contenido;
    if (!LeeFicheroEntero(real, contenido, error, UINTMAX_MAX)) return {};
    const fs::path copia = CreaTemporalSeguro(real, error);
    if (copia.empty()) return {};
    Descriptor d{::open(copia.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC)};
    const char* p = contenido.data();
    std::size_t resta = contenido.size();
    while (d.fd >= 0 && resta > 0) {
        const ssize_t n = ::write(d.fd, p, resta);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
    struct stat st {};
    if (d.fd < 0 || resta > 0 || ::stat(real.c_str(), &st) != 0 || ::fchmod(d.fd, st.st_mode & 07777) != 0 ||
        ::fsync(d.fd) != 0 || ::close(d.Suelta()) != 0) {
        const int e = errno;
        DescartaTemporalSeguro(copia);
        Falla(error, "no se pudo guardar una copia del fichero anterior", e);
        return {};
    }
    return copia;
}

} // namespace

bool ConfirmaTemporalesSeguros(const std::vector<TemporalDestino>& pares, std::string* error,
                               std::size_t* fallido) {
    const std::size_t n = pares.size();
    std::vector<fs::path> reales(n), anteriores(n); // anterior empty: no way back needed
    std::size_t hechos = 0;                         // renames done
    auto deshace = [&](std::size_t cual) {
        if (fallido) *fallido = cual;
        for (std::size_t k = hechos; k < n; ++k)
            DescartaTemporalSeguro(pares[k].temporal);
        for (std::size_t k = hechos; k-- > 0;) {
            if (anteriores[k].empty())
                ::unlink(reales[k].c_str());
            else
                ::rename(anteriores[k].c_str(), reales[k].c_str());
        }
        for (std::size_t k = hechos; k < n; ++k)
            DescartaTemporalSeguro(anteriores[k]);
        return false;
    };
    // Everything slow or able to fail comes first, while every old file is
    // still in place: each temporary gets its owner and mode and goes to disk,
    // and each old file but the last gets a second name to be put back by
    // (nothing after the last rename can fail).
    for (std::size_t i = 0; i < n; ++i) {
        reales[i] = DestinoReal(pares[i].destino);
        if (!PreparaTemporal(pares[i].temporal, reales[i], error)) return deshace(i);
        struct stat st {};
        if (i + 1 < n && ::stat(reales[i].c_str(), &st) == 0) {
            anteriores[i] = GuardaAnterior(reales[i], error);
            if (anteriores[i].empty()) return deshace(i);
        }
    }
    // The renames back to back: a writer killed between them leaves new and
    // old files side by side for as short a time as there can be.
    for (; hechos < n; ++hechos) {
        if (::rename(pares[hechos].temporal.c_str(), reales[hechos].c_str()) != 0) {
            Falla(error, "no se pudo sustituir el fichero", errno);
            return deshace(hechos);
        }
    }
    // Then each folder once to disk.
    std::vector<fs::path> carpetas;
    for (const fs::path& r : reales) {
        const fs::path c = Carpeta(r);
        if (std::find(carpetas.begin(), carpetas.end(), c) == carpetas.end()) {
            carpetas.push_back(c);
            SincronizaCarpeta(r);
        }
    }
    for (const fs::path& a : anteriores)
        DescartaTemporalSeguro(a);
    return true;
}

bool EscribeFicheroSeguro(const fs::path& destino, const std::string& contenido, std::string* error) {
    const fs::path temporal = CreaTemporalSeguro(destino, error);
    if (temporal.empty()) return false;
    auto falla = [&](const std::string& que, int e) {
        DescartaTemporalSeguro(temporal);
        return Falla(error, que, e);
    };
    {
        Descriptor d{::open(temporal.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC)};
        if (d.fd < 0) return falla("no se pudo abrir el fichero temporal", errno);
        const char* p = contenido.data();
        std::size_t resta = contenido.size();
        while (resta > 0) {
            const ssize_t n = ::write(d.fd, p, resta);
            if (n < 0) {
                if (errno == EINTR) continue;
                return falla("error de escritura", errno);
            }
            p += n;
            resta -= static_cast<std::size_t>(n);
        }
        if (::close(d.Suelta()) != 0) return falla("error de escritura", errno);
    }
    return ConfirmaTemporalSeguro(temporal, destino, error);
}

const char* const MotivoSoloLectura = "el fichero es de sólo lectura";
const char* const MensajeEsCarpeta = "Es una carpeta, no un fichero.";
const char* const MensajeNoEsFichero = "No es un fichero de datos.";

} // namespace ombrex
