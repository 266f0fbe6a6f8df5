/*
 * Finds the catalogue databases in their three folders, checks and opens them, and keeps the pipe
 * catalogue open for the whole program. The open catalogue and its password live in function-level
 * statics, shared by all callers. AbreCatalogoTuberias must succeed before Tuberias is used, and a
 * password must be set before the opening it is meant for.
 */
#include "BasesCatalogo.h"

#include "Carpetas.h"
#include "EsquemaBd.h"
#include "Texto.h"
#include "VarMdb.h"

#include <optional>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace ombrex::catalogos {
namespace {

std::string& Clave() {
    static std::string c = "QZRWT";
    return c;
}

std::optional<CatalogoTuberias>& Abierto() {
    static std::optional<CatalogoTuberias> c;
    return c;
}

bool EsTuberias(std::string_view fichero) {
    return texto::Mayusculas(fichero) == texto::Mayusculas(kTuberias);
}

} // namespace

fs::path RutaTrabajo(std::string_view fichero) {
    return dao::BuscaFichero(carpetas::Trabajo(), fichero);
}
fs::path RutaCopia(std::string_view fichero) {
    return dao::BuscaFichero(carpetas::Trabajo() / kCarpetaCopias, fichero);
}
fs::path RutaEnviada(std::string_view fichero) {
    return dao::BuscaFichero(carpetas::Programa(), fichero);
}

std::optional<fs::path> BaseDelPrograma(const fs::path& ruta) {
    struct stat buscado {};
    // stat follows symbolic links, and device plus inode identify the file itself, so another name
    // for the same file is recognised. A path that cannot be read gives nothing.
    if (::stat(ruta.c_str(), &buscado) != 0) return std::nullopt;
    for (const char* f :
         {kTuberias, kGoteros, kValvulas, kAccesorios, kEmisores, kLisAcce, kLisPerd, kLisAcce2, kLisPerd2,
          kEmiAcce, kEmiPerd, kEmiAcce2, kEmiPerd2, BaseDatosInicializacion::kFicheroVar})
        for (const fs::path& p : {RutaEnviada(f), RutaTrabajo(f), RutaCopia(f)}) {
            struct stat st {};
            // The answer is the program's own path, not the one passed in. For each name the
            // shipped file is tried first, then the working one, then the good copy.
            if (::stat(p.c_str(), &st) == 0 && st.st_dev == buscado.st_dev && st.st_ino == buscado.st_ino)
                return p;
        }
    return std::nullopt;
}

bool EsCatalogoValido(std::string_view fichero, const fs::path& ruta) {
    const std::string f = texto::Mayusculas(fichero);
    // Stays empty for names that match none of the lists below, which leaves the schema check
    // without required tables.
    std::vector<std::string> tablas;
    if (f == texto::Mayusculas(kTuberias))
        tablas = {"MATERIAL", "TIMBRAJES", "TUB_COMERC"};
    else if (f == texto::Mayusculas(kValvulas))
        tablas = {"Valvulas"};
    else if (f == texto::Mayusculas(kAccesorios))
        tablas = {"Accesorios"};
    else
        for (const char* a : {kLisAcce, kLisAcce2, kEmiAcce, kEmiAcce2})
            if (f == texto::Mayusculas(a)) tablas = {"Accesorios"};
    for (const char* p : {kLisPerd, kLisPerd2, kEmiPerd, kEmiPerd2})
        if (f == texto::Mayusculas(p)) tablas = {"Perdidas"};
    // The emitter and drip-lateral catalogues hold one table per maker, named
    // by the user: any table will do.
    return dao::CumpleEsquema(ruta, RutaEnviada(fichero), tablas);
}

const std::string& ClaveTuberias() {
    return Clave();
}
void EstableceClaveTuberias(std::string clave) {
    // Takes effect at the next opening; a catalogue already open is not reopened.
    Clave() = std::move(clave);
}

dao::BaseDatos AbreCatalogo(std::string_view fichero, bool soloLectura) {
    dao::OpcionesApertura op;
    op.soloLectura = soloLectura;
    if (EsTuberias(fichero)) op.conexion = ";pwd=" + ClaveTuberias();
    return dao::BaseDatos::Abre(RutaTrabajo(fichero), op);
}

void AbreCatalogoTuberias() {
    // Everything is opened in a local first. If a table fails and throws, the catalogue held
    // before, if there was one, stays as it was.
    CatalogoTuberias c;
    c.BaseTuberias = AbreCatalogo(kTuberias);
    c.TablaMaterial = c.BaseTuberias.AbreTabla("MATERIAL");
    c.TablaTimbrajes = c.BaseTuberias.AbreTabla("TIMBRAJES");
    c.TablaTubComerc = c.BaseTuberias.AbreTabla("TUB_COMERC");
    Abierto() = std::move(c);
}

void CierraCatalogoTuberias() {
    // Members are destroyed in reverse order, so the record sets go before the database they came
    // from.
    Abierto().reset();
}
bool EstaAbiertoCatalogoTuberias() {
    return Abierto().has_value();
}

CatalogoTuberias& Tuberias() {
    // Throws instead of opening the catalogue on demand. The reference returned must not be used
    // after CierraCatalogoTuberias.
    if (!Abierto())
        throw dao::ErrorBd(dao::ErrorBd::Codigo::Estado, "El catálogo de tuberías no está abierto");
    return *Abierto();
}

} // namespace ombrex::catalogos
