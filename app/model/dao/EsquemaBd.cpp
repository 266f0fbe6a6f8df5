/*
 * Decides whether a database file holds the tables and fields expected of it. The file must first
 * pass the validity test, is then opened read-only, and its field names are compared in upper case
 * with those of a reference file. The first missing table or field ends the search, and an ErrorBd
 * raised along the way counts as a refusal.
 */
#include "EsquemaBd.h"

#include "BaseDatos.h"
#include "Texto.h"

#include <algorithm>

namespace ombrex::dao {
namespace {

std::vector<std::string> CamposEnMayusculas(const BaseDatos& b, const std::string& tabla) {
    std::vector<std::string> v;
    for (const DefCampo& c : b.Campos(tabla))
        v.push_back(texto::Mayusculas(c.nombre));
    return v;
}

} // namespace

bool CumpleEsquema(const std::filesystem::path& fichero, const std::filesystem::path& referencia,
                   const std::vector<std::string>& tablas) {
    if (!EsBaseDatosValida(fichero)) return false;
    try {
        OpcionesApertura op;
        op.soloLectura = true;
        BaseDatos b = BaseDatos::Abre(fichero, op);
        if (tablas.empty()) return !b.Tablas().empty();
        BaseDatos ref;
        try {
            ref = BaseDatos::Abre(referencia, op);
        } catch (const ErrorBd&) {
            // Without the shipped file only the tables can be asked for.
        }
        for (const std::string& t : tablas) {
            if (!b.ExisteTabla(t)) return false;
            // When the reference did not open or lacks this table, the existence test above is the
            // whole requirement for it.
            if (!ref.EstaAbierta() || !ref.ExisteTabla(t)) continue;
            const auto tiene = CamposEnMayusculas(b, t);
            for (const std::string& c : CamposEnMayusculas(ref, t))
                if (std::find(tiene.begin(), tiene.end(), c) == tiene.end()) return false;
        }
        return true;
    } catch (const ErrorBd&) {
        return false;
    }
}

} // namespace ombrex::dao
