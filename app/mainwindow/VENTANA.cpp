#include "VENTANA.h"

#include "Texto.h"

#include <cmath>
#include <system_error>

namespace ombrex::VENTANA {

const char* const MensajeSeparadorDecimal =
    "Su Sistema Operativo tiene asignado el punto (.) como separador decimal.\n\r"
    "Debe establecer la coma (,) como separador decimal para poder utilizar OMBREX,\n\r"
    "tanto en Número como en Moneda de la Configuración Regional de su Sistema Operativo.";

bool EsFicheroRed(const std::string& nombre) {
    // The last three characters (not bytes), then trimmed.
    std::size_t i = nombre.size();
    int n = 0;
    // Steps back over whole UTF-8 characters. The dot is not required: "mapared" passes, while
    // "mapa.Red" does not, nor does "mapa.red " with a final blank, whose last three characters
    // trim to "ed".
    while (i > 0 && n < 3) {
        --i;
        if ((static_cast<unsigned char>(nombre[i]) & 0xC0) != 0x80) ++n;
    }
    const std::string cola = texto::Recorta(nombre.substr(i));
    return cola == "red" || cola == "RED";
}

bool ExisteFichero(const std::filesystem::path& ruta) {
    std::error_code ec;
    return !ruta.empty() && std::filesystem::is_regular_file(ruta, ec);
}

std::string TituloDeRuta(const std::string& ruta) {
    const auto p = ruta.find_last_of("/\\");
    return p == std::string::npos ? ruta : ruta.substr(p + 1);
}

std::string CarpetaDeRuta(const std::string& ruta) {
    const auto p = ruta.find_last_of("/\\");
    if (p == std::string::npos) return "";
    // A separator at the very start is the root and is kept: "/a.red" gives "/", "x/a.red" gives
    // "x".
    return p == 0 ? ruta.substr(0, 1) : ruta.substr(0, p);
}

bool SeparadorDecimalEsComa(bool (*convierte)(const std::string&, double&)) {
    double v = 0;
    if (!convierte || !convierte("1,2", v)) return false;
    // A conversion that stops at the comma gives 1 and one that skips it gives 12; both fail the
    // comparison.
    return std::fabs(v - 1.2) < 1e-9;
}

} // namespace ombrex::VENTANA
