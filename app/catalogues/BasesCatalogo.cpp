#include "BasesCatalogo.h"

#include "Carpetas.h"
#include "Texto.h"

#include <optional>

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

const std::string& ClaveTuberias() {
    return Clave();
}
void EstableceClaveTuberias(std::string clave) {
    Clave() = std::move(clave);
}

dao::BaseDatos AbreCatalogo(std::string_view fichero, bool soloLectura) {
    dao::OpcionesApertura op;
    op.soloLectura = soloLectura;
    if (EsTuberias(fichero)) op.conexion = ";pwd=" + ClaveTuberias();
    return dao::BaseDatos::Abre(RutaTrabajo(fichero), op);
}

void AbreCatalogoTuberias() {
    CatalogoTuberias c;
    c.BaseTuberias = AbreCatalogo(kTuberias);
    c.TablaMaterial = c.BaseTuberias.AbreTabla("MATERIAL");
    c.TablaTimbrajes = c.BaseTuberias.AbreTabla("TIMBRAJES");
    c.TablaTubComerc = c.BaseTuberias.AbreTabla("TUB_COMERC");
    Abierto() = std::move(c);
}

void CierraCatalogoTuberias() {
    Abierto().reset();
}
bool EstaAbiertoCatalogoTuberias() {
    return Abierto().has_value();
}

CatalogoTuberias& Tuberias() {
    if (!Abierto())
        throw dao::ErrorBd(dao::ErrorBd::Codigo::Estado, "El catálogo de tuberías no está abierto");
    return *Abierto();
}

} // namespace ombrex::catalogos
