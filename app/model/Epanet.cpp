#include "Epanet.h"

#include "Capacidad.h"
#include "FicheroSeguro.h"
#include "FormatoNumero.h"
#include "Texto.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <system_error>
#include <unistd.h>

namespace ombrex::Epanet {

namespace {

constexpr const char* FinLinea = "\r\n";

// EPANET splits items on blanks and reads numbers with a point: a comma in an
// Id would be taken for a decimal separator by the user's eye, so it becomes a
// point as well.
std::string IdTexto(const std::string& id) {
    std::string s = id;
    for (char& c : s)
        if (c == ',') c = '.';
    // The stored field is blank padded to 10 characters; keep that layout.
    return texto::Rellena(texto::Recorta(s), AnchoId);
}

// The general format of a single: at most seven significant digits. Scaled
// values (l/s, mm) are scaled in double first, so 0.1 mm stays 0.1.
std::string General(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return std::string(buf, r.ptr);
}

std::string Numero(double v) {
    std::string t = General(v);
    return (v < 0 ? "" : " ") + t + " ";
}

std::string Entero(int v) {
    return (v < 0 ? "" : " ") + formato::Entero(v) + " ";
}

class Lineas {
  public:
    Lineas& Id(const std::string& id) {
        // Every item is separated from the next by a blank, also when an Id
        // fills its 10 characters.
        if (!l_.empty() && l_.back() != ' ') l_ += ' ';
        l_ += IdTexto(id);
        return *this;
    }
    Lineas& Num(double v) {
        if (!l_.empty() && l_.back() != ' ' && v < 0) l_ += ' ';
        l_ += Numero(v);
        return *this;
    }
    Lineas& Ent(int v) {
        if (!l_.empty() && l_.back() != ' ' && v < 0) l_ += ' ';
        l_ += Entero(v);
        return *this;
    }
    void Fin(std::string& salida) {
        salida += l_;
        salida += FinLinea;
        l_.clear();
    }

  private:
    std::string l_;
};

void Linea(std::string& s, const std::string& t) {
    s += t;
    s += FinLinea;
}

// EPANET takes a line whose first item begins with "[" for a section header
// and refuses the whole file for an unknown one; an Id it cannot read as one
// item (with a blank or ";", opening with a quote) is refused too. A blank Id
// is no item at all: the line would be read under its next item's name.
bool IdAdmitido(const std::string& id) {
    const std::string t = texto::Recorta(id);
    return !t.empty() && t.front() != '[' && t.front() != '"' && t.find_first_of(" \t;") == std::string::npos;
}

bool EnBlanco(const std::string& id) {
    return texto::Recorta(id).empty();
}

// The Id of a node of an exported kind (for an emitter node, its pipe's);
// empty for the kinds left out (no-condition and double-condition nodes) and
// for a reference that does not hold.
std::string IdNodoDeTipoExportado(const Red& r, int tipo, int indice) {
    switch (tipo) {
    case CodigoTipoNodo::NodoUnion:
        return indice >= 1 && indice <= r.NumNodosUnion ? r.NodosUnion[indice].Id.str() : "";
    case CodigoTipoNodo::Embalse:
        return indice >= 1 && indice <= r.NumEmbalses ? r.Embalses[indice].Id.str() : "";
    case CodigoTipoNodo::Balsa:
        return indice >= 1 && indice <= r.NumBalsas ? r.Balsas[indice].Id.str() : "";
    case CodigoTipoNodo::NodoPresionRegulada:
        return indice >= 1 && indice <= r.NumNodosPresionRegulada ? r.NodosPresionRegulada[indice].Id.str()
                                                                  : "";
    case CodigoTipoNodo::NodoConsumoConocido:
        return indice >= 1 && indice <= r.NumNodosConsumoConocido ? r.NodosConsumoConocido[indice].Id.str()
                                                                  : "";
    case CodigoTipoNodo::Hidrante:
        return indice >= 1 && indice <= r.NumHidrantes ? r.Hidrantes[indice].Id.str() : "";
    case CodigoTipoNodo::Emisor:
        if (indice >= 1 && indice <= r.NumEmisores) {
            const int c = r.Emisores[indice].IndConduccion;
            if (c >= 1 && c <= r.NumConducciones) return r.Conducciones[c].Id.str();
        }
        return "";
    default:
        return "";
    }
}

// The Id under which a node appears in the export; empty when it is left out.
std::string IdNodoExportado(const Red& r, int tipo, int indice) {
    const std::string id = IdNodoDeTipoExportado(r, tipo, indice);
    return IdAdmitido(id) ? id : std::string();
}

bool Positivo(float v) {
    return std::isfinite(v) && v > 0;
}

} // namespace

bool EsHazenWilliams(int ley) {
    return ley == 2 || ley == 3;
}
bool EsDarcyWeisbach(int ley) {
    return ley == 8 || ley == 9;
}

Exportacion Genera(const Red& r, const Ajustes& a, const std::string& rutaMapa,
                   const std::string& fechaHora) {
    Exportacion e;
    const int ley = static_cast<int>(std::lround(a.tipoperdidas));
    const bool hw = EsHazenWilliams(ley);
    e.leyNoAdmitida = !hw && !EsDarcyWeisbach(ley);
    e.perdidas = hw ? "H-W" : "D-W";
    std::string& s = e.inp;
    Lineas l;

    Linea(s, "[TITLE]");
    Linea(s, fechaHora);
    Linea(s, "");

    Linea(s, "[JUNCTIONS]");
    // A node or pipe whose Id EPANET would refuse is left out and named: by
    // its Id, or by its kind and number when it has none.
    auto admitido = [&](const std::string& id, const std::string& plural, int i) {
        if (IdAdmitido(id)) return true;
        if (EnBlanco(id))
            e.sinId.push_back(plural + ", número " + std::to_string(i));
        else
            e.idsNoAdmitidos.push_back(texto::Recorta(id));
        return false;
    };
    namespace N = CodigoTipoNodo;
    auto nodo = [&](const std::string& id, int tipo, int i) { return admitido(id, NETS::PluralNodo(tipo), i); };
    for (int i = 1; i <= r.NumNodosUnion; ++i) {
        if (!nodo(r.NodosUnion[i].Id, N::NodoUnion, i)) continue;
        l.Id(r.NodosUnion[i].Id).Num(r.NodosUnion[i].Cota).Ent(0).Ent(1);
        l.Fin(s);
    }
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        const auto& n = r.NodosConsumoConocido[i];
        if (!nodo(n.Id, N::NodoConsumoConocido, i)) continue;
        l.Id(n.Id).Num(n.Cota).Num(n.Demanda * 1000.0).Ent(1);
        l.Fin(s);
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        const auto& n = r.Hidrantes[i];
        if (!nodo(n.Id, N::Hidrante, i)) continue;
        l.Id(n.Id).Num(n.Cota).Num(n.Demanda * 1000.0).Ent(1);
        l.Fin(s);
    }
    Linea(s, "");

    Linea(s, "[TANKS]");
    for (int i = 1; i <= r.NumBalsas; ++i) {
        if (!nodo(r.Balsas[i].Id, N::Balsa, i)) continue;
        l.Id(r.Balsas[i].Id).Num(r.Balsas[i].Cota + r.Balsas[i].NivInicial);
        l.Fin(s);
    }
    for (int i = 1; i <= r.NumEmbalses; ++i) {
        if (!nodo(r.Embalses[i].Id, N::Embalse, i)) continue;
        l.Id(r.Embalses[i].Id).Num(r.Embalses[i].Lámina);
        l.Fin(s);
    }
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i) {
        const auto& n = r.NodosPresionRegulada[i];
        if (!nodo(n.Id, N::NodoPresionRegulada, i)) continue;
        l.Id(n.Id).Num(n.Cota + n.AlturaPresión);
        l.Fin(s);
    }
    // An emitter node goes under its pipe's Id: that pipe names it when
    // refused, and the emitter is named too when that Id is blank.
    for (int i = 1; i <= r.NumEmisores; ++i) {
        const std::string propio = IdNodoDeTipoExportado(r, N::Emisor, i);
        const int c = r.Emisores[i].IndConduccion;
        if (c >= 1 && c <= r.NumConducciones && EnBlanco(propio))
            e.sinId.push_back(NETS::PluralNodo(N::Emisor) + ", número " + std::to_string(i));
        const std::string id = IdNodoExportado(r, N::Emisor, i);
        if (id.empty()) continue;
        l.Id(id).Num(r.Emisores[i].Cota);
        l.Fin(s);
    }
    Linea(s, "");

    Linea(s, "[PIPES]");
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& c = r.Conducciones[i];
        if (!admitido(c.Id, NETS::PluralElemento(CodigoTipoElemento::Conduccion), i)) continue;
        const std::string ini = IdNodoExportado(r, c.TipoNodoInicial, c.IndNodoInicial);
        const std::string fin = IdNodoExportado(r, c.TipoNodoFinal, c.IndNodoFinal);
        // EPANET refuses the whole file for one pipe that names a missing node
        // or has no length, diameter or roughness.
        if (ini.empty() || fin.empty() || !Positivo(c.Longitud) || !Positivo(c.DiametroInterior) ||
            !Positivo(c.Rugosidad)) {
            e.omitidas.push_back(texto::Recorta(c.Id.str()));
            continue;
        }
        l.Id(c.Id).Id(ini).Id(fin).Num(c.Longitud).Num(c.DiametroInterior * 1000.0f);
        l.Num(hw ? static_cast<double>(c.Rugosidad) : c.Rugosidad * 1000.0);
        l.Fin(s);
    }
    Linea(s, "");
    // Not in the file: named in the message, since without them EPANET may
    // find parts of the network cut off from every source.
    for (int i = 1; i <= r.NumBombas; ++i)
        e.bombas.push_back(texto::Recorta(r.Bombas[i].Id.str()));
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i)
        e.valvulas.push_back(texto::Recorta(r.ValvulasRegulacion[i].Id.str()));
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i)
        e.ramales.push_back(texto::Recorta(r.ConsumosEnRuta[i].Id.str()));

    // Every junction names pattern 1: a constant one.
    Linea(s, "[PATTERNS]");
    Linea(s, "1 1");
    Linea(s, "");

    Linea(s, "[OPTIONS]");
    Linea(s, "UNITS SI");
    Linea(s, "HEADLOSS " + e.perdidas);
    Linea(s, "MAP \"" + rutaMapa + "\"");
    Linea(s, "");
    Linea(s, "[END]");

    std::string& m = e.map;
    Linea(m, "[COORDINATES]");
    Linea(m, "");
    auto coord = [&](const std::string& id, float x, float y) {
        if (id.empty() || !IdAdmitido(id)) return;
        l.Id(id).Num(x).Num(y);
        l.Fin(m);
    };
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        coord(r.NodosUnion[i].Id, r.NodosUnion[i].X, r.NodosUnion[i].Y);
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        coord(r.NodosConsumoConocido[i].Id, r.NodosConsumoConocido[i].X, r.NodosConsumoConocido[i].Y);
    for (int i = 1; i <= r.NumHidrantes; ++i)
        coord(r.Hidrantes[i].Id, r.Hidrantes[i].X, r.Hidrantes[i].Y);
    for (int i = 1; i <= r.NumBalsas; ++i)
        coord(r.Balsas[i].Id, r.Balsas[i].X, r.Balsas[i].Y);
    for (int i = 1; i <= r.NumEmbalses; ++i)
        coord(r.Embalses[i].Id, r.Embalses[i].X, r.Embalses[i].Y);
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i)
        coord(r.NodosPresionRegulada[i].Id, r.NodosPresionRegulada[i].X, r.NodosPresionRegulada[i].Y);
    for (int i = 1; i <= r.NumEmisores; ++i)
        coord(IdNodoExportado(r, CodigoTipoNodo::Emisor, i), r.Emisores[i].X, r.Emisores[i].Y);
    Linea(m, "[END]");
    return e;
}

const char* const MotivoMismoFichero = "el fichero de mapa no puede ser el fichero de Epanet";

namespace {

// The text into the temporary made for it; on failure (a full disk, a limit
// on the size of files) `motivo` gives the system's reason.
bool EscribeTemporal(const std::filesystem::path& t, const std::string& texto, std::string& motivo) {
    const int fd = ::open(t.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    int e = fd < 0 ? errno : 0;
    const char* p = texto.data();
    std::size_t resta = texto.size();
    while (e == 0 && resta > 0) {
        const ssize_t n = ::write(fd, p, resta);
        if (n < 0) {
            if (errno != EINTR) e = errno;
            continue;
        }
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0 && e == 0) e = errno;
    if (e == 0) return true;
    motivo = std::string("error de escritura: ") + std::strerror(e);
    return false;
}

} // namespace

bool Escribe(const Exportacion& e, const std::filesystem::path& inp, const std::filesystem::path& map,
             std::string* error) {
    namespace fs = std::filesystem;
    std::string motivo;
    auto falla = [&](const fs::path& p, std::initializer_list<fs::path> temporales) {
        for (const fs::path& t : temporales)
            DescartaTemporalSeguro(t);
        if (error) *error = p.string() + (motivo.empty() ? "" : "\n" + motivo);
        return false;
    };
    auto escribe = [&](const fs::path& t, const std::string& texto) {
        return EscribeTemporal(t, texto, motivo);
    };
    // One file cannot hold both texts.
    if (MismoFichero(inp, map)) {
        motivo = MotivoMismoFichero;
        return falla(map, {});
    }
    // Both files are written in full before either replaces its old one, and
    // they replace them together: a failed export leaves both old files.
    const fs::path ti = CreaTemporalSeguro(inp, &motivo);
    if (ti.empty()) return falla(inp, {});
    const fs::path tm = CreaTemporalSeguro(map, &motivo);
    if (tm.empty()) return falla(map, {ti});
    if (!escribe(ti, e.inp)) return falla(inp, {ti, tm});
    if (!escribe(tm, e.map)) return falla(map, {ti, tm});
    std::size_t cual = 0;
    if (!ConfirmaTemporalesSeguros({{ti, inp}, {tm, map}}, &motivo, &cual))
        return falla(cual ? map : inp, {});
    return true;
}

namespace {
void AnadeLista(std::string& t, const std::string& cabecera, const std::vector<std::string>& ids,
                const char* separador = ", ") {
    if (ids.empty()) return;
    if (!t.empty()) t += "\n\n";
    t += cabecera;
    for (std::size_t i = 0; i < ids.size(); ++i)
        t += (i ? separador : "") + ids[i];
}
} // namespace

std::string Aviso(const Exportacion& e) {
    std::string t;
    AnadeLista(t,
               "No se han exportado estos nodos y conducciones, pues Epanet no admitiría su identificador "
               "(empieza por «[» o por comillas, o lleva espacios o «;»):\n",
               e.idsNoAdmitidos);
    AnadeLista(t,
               "No se han exportado estos nodos y conducciones, pues no tienen identificador y Epanet no "
               "los admitiría:\n",
               e.sinId, "; ");
    AnadeLista(t,
               "No se han exportado estas conducciones, pues Epanet no las admitiría (nodo extremo no "
               "exportado o longitud, diámetro o rugosidad no positivos):\n",
               e.omitidas);
    const std::string motivo = " (la exportación no las incluye; sin ellas, Epanet puede encontrar partes "
                               "de la red aisladas):\n";
    AnadeLista(t, "No se han exportado estas bombas" + motivo, e.bombas);
    AnadeLista(t, "No se han exportado estas válvulas de regulación" + motivo, e.valvulas);
    AnadeLista(t,
               "No se han exportado estos ramales de goteo (la exportación no los incluye; sin ellos, Epanet "
               "puede encontrar partes de la red aisladas):\n",
               e.ramales);
    if (e.leyNoAdmitida) {
        if (!t.empty()) t += "\n\n";
        t += "Epanet no dispone de la ley de pérdidas de esta red; el fichero se ha exportado con "
             "Darcy-Weisbach.";
    }
    return t;
}

} // namespace ombrex::Epanet
