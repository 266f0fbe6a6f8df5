/*
 * Ties ".red" files to the program on the user's desktop, once. The start-up step first consumes
 * the first-run flag in the settings database, then builds a desktop entry and a MIME description
 * as text and writes both below the user's data folder. The two texts must carry the same MIME
 * type, since that is what links the file pattern to the program. A failure ends in a message and
 * does not stop the start-up.
 */
#include "RegistraFichero.h"

#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "VarMdb.h"

#include <cstdlib>
#include <system_error>

namespace ombrex::RegistraFichero {

const char* const MensajeFallo =
    "Es posible que no se hayan podido registrar en el sistema los ficheros *.red.";

std::filesystem::path CarpetaDatosUsuario() {
    // A variable that is set but empty counts as unset. With neither variable usable the path is
    // empty, which RegistraFicherosRed refuses before it touches the disk.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return x;
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local" / "share";
    return {};
}

namespace {
// Desktop entry quoting: the whole argument in double quotes with \, ", `, $ escaped.
std::string Cita(const std::string& s) {
    // For example, a program at /opt/a$b becomes "/opt/a\$b", quotes included; a path with blanks
    // stays one argument.
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}
} // namespace

std::string EntradaEscritorio(const std::filesystem::path& programa) {
    // The program insists on a decimal comma: the entry starts it with a
    // Spanish numeric locale whatever the desktop's.
    std::string s;
    s += "[Desktop Entry]\n";
    s += "Type=Application\n";
    s += "Name=Ombrex\n";
    s += "Comment=Redes a Presión\n";
    s += "Exec=env LC_NUMERIC=es_ES.UTF-8 " + Cita(programa.string()) + " %f\n";
    s += "Terminal=false\n";
    s += "Categories=Science;Engineering;\n";
    s += "MimeType=" + std::string(TipoMime) + ";\n";
    return s;
}

std::string TipoMimeXml() {
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    s += "  <mime-type type=\"" + std::string(TipoMime) + "\">\n";
    s += "    <comment>" + std::string(Descripcion) + "</comment>\n";
    s += "    <glob pattern=\"*.red\"/>\n";
    s += "    <glob pattern=\"*.RED\"/>\n";
    s += "  </mime-type>\n";
    s += "</mime-info>\n";
    return s;
}

bool RegistraFicherosRed(const std::filesystem::path& datos, const std::filesystem::path& programa) {
    if (datos.empty()) return false;
    std::error_code ec;
    const auto apps = datos / "applications";
    const auto mime = datos / "mime" / "packages";
    // The error codes are not looked at: if a folder is missing, the write into it fails and gives
    // the result.
    std::filesystem::create_directories(apps, ec);
    std::filesystem::create_directories(mime, ec);
    bool ok = EscribeFicheroSeguro(apps / "ombrex.desktop", EntradaEscritorio(programa));
    // The write stands to the left of && so that the second file is attempted even when the first
    // failed.
    ok = EscribeFicheroSeguro(mime / "ombrex-red.xml", TipoMimeXml()) && ok;
    return ok;
}

bool EsPrimeraVez() {
    namespace B = BaseDatosInicializacion;
    try {
        B::AbreVar();
        const std::string v = B::LeeVariableTabla("OtrasVariables", "PrimeraVez");
        // The flag is cleared before any registration is tried, so a failed one is not repeated at
        // the next start.
        B::EscribeVariableTabla("OtrasVariables", "PrimeraVez", "no");
        B::CierraVar();
        return v == "si";
    } catch (...) {
        // An error while reading or writing the flag counts as "not the first run"; the database
        // is closed if it was left open.
        if (B::EstaAbiertaVar()) B::CierraVar();
        return false;
    }
}

void RegistraSiPrimeraVez(const std::filesystem::path& programa) {
    if (!EsPrimeraVez()) return;
    if (!RegistraFicherosRed(CarpetaDatosUsuario(), programa)) MsgBox(MensajeFallo, Icono::Informacion);
}

} // namespace ombrex::RegistraFichero
