#include "ListasGoteo.h"

#include "BasesCatalogo.h"
#include "FormatoNumero.h"
#include "NUMEROS.h"
#include "Texto.h"

#include <algorithm>
#include <cmath>

namespace ombrex::ZZtRAVEN {

namespace {

std::string Desde(dao::BaseDatos& b, const std::string& tabla) {
    // A table name cannot be bound to a "?" parameter, so it is quoted as an identifier; the
    // material, a value, is always bound. The leading space separates it from the column list.
    return " FROM " + dao::CitaIdentificador(b.NombreTabla(tabla));
}

// A catalogue cell as a single: text cells are written with the decimal comma.
std::optional<float> Numero(const dao::Valor& v) {
    if (v.EsNulo()) return std::nullopt;
    if (v.EsNumero()) return v.Single();
    return NUMEROS::LeeNumero(texto::Recorta(v.Texto()));
}

// Numeric order of two list entries; an entry that is no number sorts after.
bool MenorNumerico(const std::string& a, const std::string& b) {
    const auto x = NUMEROS::LeeNumero(texto::Recorta(a));
    const auto y = NUMEROS::LeeNumero(texto::Recorta(b));
    if (x && y) return *x < *y;
    // Two entries that are not numbers compare as equivalent, which keeps the ordering consistent
    // for std::stable_sort and leaves them in their existing order.
    return x.has_value() && !y.has_value();
}

bool EsNingunoOVacio(const std::string& s) {
    const std::string r = texto::Recorta(s);
    // Empty counts as none because Lista::Texto() returns "" when nothing is selected.
    return r.empty() || r == Ninguno;
}

} // namespace

// ---- data tables ---------------------------------------------------

float FactorCaudal(std::string_view columna) {
    if (columna == "Q (l/seg)") return 0.001f;
    // 60000 is 1000 litres times 60 seconds: 60 l/min gives 0.001 m3/s, as does 3.6 m3/h with the
    // factor below. Names must match exactly, spaces included.
    if (columna == "Q (l/min)") return 1.0f / 60000.0f;
    if (columna == "Q (m3/h)") return 1.0f / 3600.0f;
    return 0.0f;
}

std::optional<TablaEmisor> LeeTablaEmisor(dao::BaseDatos& emisores, const std::string& tabla) {
    dao::Recordset r = emisores.AbreTabla(tabla);
    TablaEmisor t;
    int columnaQ = -1;
    for (int i = 0; i < r.NumCampos(); ++i)
        if (r.Campo(i).nombre.rfind('Q', 0) == 0) {
            columnaQ = i;
            break;
        }
    const int columnaP = r.IndiceCampo("P (Atm)");
    if (columnaQ >= 0) t.factor = FactorCaudal(r.Campo(columnaQ).nombre);
    for (r.MuevePrimero(); !r.Eof(); r.MueveSiguiente()) {
        const auto p = Numero(r.Lee(columnaP));
        // Without a flow column each row gets a flow of 0, so the pressures are still returned.
        // Flows stay in the column's own unit; the caller has to apply t.factor.
        const auto q = columnaQ >= 0 ? Numero(r.Lee(columnaQ)) : std::optional<float>(0.0f);
        // One unreadable cell rejects the whole table, whereas a table without rows yields an
        // empty but valid TablaEmisor.
        if (!p || !q) return std::nullopt;
        t.filas.emplace_back(*p, *q);
    }
    return t;
}

// ---- drip-lateral pipe lists ----------------------------------------------

dao::BaseDatos AbreGoteros() {
    return catalogos::AbreCatalogo(catalogos::kGoteros, true);
}

void LlenaFabricantesGotero(MarcoGotero& m, dao::BaseDatos& goteros) {
    m.Fabri.Vacia();
    m.Fabri.entradas = {Ninguno, Todos};
    for (const auto& t : goteros.Tablas())
        m.Fabri.entradas.push_back(t);
    m.Fabri.SeleccionaPrimero();
}

void LlenaMaterialesGotero(MarcoGotero& m, dao::BaseDatos& goteros) {
    m.Material.Vacia();
    const std::string fab = m.Fabri.Texto();
    if (EsNingunoOVacio(fab)) {
        m.Material.visible = false;
        m.Material2 = Ninguno;
        LlenaDiametrosGotero(m, goteros);
        return;
    }
    auto anade = [&](const std::string& tabla) {
        // DISTINCT and ORDER BY work within one table only. Across tables AnadeDistinto removes
        // the repeats, and materials new to a later table are appended after the earlier ones.
        dao::Recordset r = goteros.AbreConsulta("SELECT DISTINCT \"Material\"" + Desde(goteros, tabla) +
                                                " WHERE \"Material\" IS NOT NULL ORDER BY \"Material\"");
        for (; !r.Eof(); r.MueveSiguiente())
            m.Material.AnadeDistinto(r.Texto("Material"));
    };
    if (fab == Todos) {
        for (const auto& t : goteros.Tablas())
            anade(t);
    } else {
        anade(fab);
    }
    m.Material.SeleccionaPrimero();
}

void LlenaDiametrosGotero(MarcoGotero& m, dao::BaseDatos& goteros) {
    m.diam.Vacia();
    const std::string fab = m.Fabri.Texto();
    if (EsNingunoOVacio(fab)) {
        m.diam.entradas.emplace_back("0");
        m.diam.SeleccionaPrimero();
        return;
    }
    const std::string material = m.Material.Texto();
    auto anade = [&](const std::string& tabla) {
        // Equality, not LIKE: "_" and "%" in a material name are letters.
        dao::Recordset r = goteros.AbreConsulta("SELECT DISTINCT \"DNominal\"" + Desde(goteros, tabla) +
                                                    " WHERE \"Material\" = ? AND \"DNominal\" IS NOT NULL",
                                                {dao::Valor(material)});
        for (; !r.Eof(); r.MueveSiguiente())
            m.diam.AnadeDistinto(r.Texto("DNominal"));
    };
    if (fab == Todos) {
        for (const auto& t : goteros.Tablas())
            anade(t);
    } else {
        anade(fab);
    }
    // Sorted once all tables are in, by value rather than by text, so "90" comes before "110".
    std::stable_sort(m.diam.entradas.begin(), m.diam.entradas.end(), MenorNumerico);
    m.diam.SeleccionaPrimero();
}

bool ExisteMaterialGotero(dao::BaseDatos& goteros, const std::string& tabla, const std::string& material) {
    try {
        dao::Recordset r = goteros.AbreConsulta("SELECT 1" + Desde(goteros, tabla) + " WHERE \"Material\" = ? LIMIT 1",
                                                {dao::Valor(material)});
        return !r.Eof();
    } catch (const dao::ErrorBd&) {
        // A failed query, for instance on a table without a Material column, counts as "not here",
        // which lets a search over all tables carry on.
        return false;
    }
}

std::string BuscaFabricantePorMaterial(dao::BaseDatos& goteros, const std::string& material,
                                       const std::string* diametro) {
    for (const auto& t : goteros.Tablas()) {
        if (!ExisteMaterialGotero(goteros, t, material)) continue;
        // Without a diameter the first table that has the material is enough.
        if (!diametro) return t;
        dao::Recordset r = goteros.AbreConsulta("SELECT \"DNominal\"" + Desde(goteros, t) + " WHERE \"Material\" = ?",
                                                {dao::Valor(material)});
        const auto d = NUMEROS::LeeNumero(texto::Recorta(*diametro));
        for (; !r.Eof(); r.MueveSiguiente()) {
            const auto v = Numero(r.Lee("DNominal"));
            // Diameters are compared as numbers, so a different spelling of the same value still
            // matches. If the requested text is no number, no table matches and the result is "".
            if (d && v && *d == *v) return t;
        }
    }
    return {};
}

void ActualizaDatosGotero(MarcoGotero& m, dao::BaseDatos& goteros, float rugosidadDefecto) {
    const std::string fab = m.Fabri.Texto();
    const std::string material = m.Material.Texto();
    const std::string diam = m.diam.Texto();
    const bool fuera = EsNingunoOVacio(fab);
    m.datab = !fuera;
    m.propio = fuera;
    m.databHabilitada = m.diamHabilitada = !fuera;
    m.Label7Habilitada = m.EtiquetasVisibles = !fuera;
    if (fuera) {
        m.rugo = formato::Corto(rugosidadDefecto);
        // Only the roughness is written for a pipe outside the catalogue; Text4 and the label
        // texts stay as they are.
        return;
    }
    const std::string tabla = fab == Todos ? BuscaFabricantePorMaterial(goteros, material, &diam) : fab;
    if (tabla.empty()) return;
    dao::Recordset r = goteros.AbreConsulta("SELECT *" + Desde(goteros, tabla) + " WHERE \"Material\" = ?",
                                            {dao::Valor(material)});
    const auto d = NUMEROS::LeeNumero(texto::Recorta(diam));
    // The first row in ascending order of the nominal diameter that equals it.
    std::optional<float> mejor;
    for (; !r.Eof(); r.MueveSiguiente()) {
        const auto v = Numero(r.Lee("DNominal"));
        if (!d || !v || *v != *d) continue;
        // Once a row has matched, later ones are ignored, so the first match in the order of the
        // result fills the frame.
        if (mejor) continue;
        mejor = v;
        // The cell is divided by 1000, while the default above is written unscaled; a cell that is
        // null or no number leaves m.rugo unchanged.
        if (const auto rg = Numero(r.Lee("Rugosidad"))) m.rugo = formato::Corto(*rg / 1000.0f);
        m.Label4 = "Espesor = " + r.Lee("Espesor").TextoO("");
        const std::string dint = r.Lee("DInterior").TextoO("");
        const std::string dext = r.Lee("DExterior").TextoO("");
        m.Text4 = dint;
        const auto ve = NUMEROS::LeeNumero(texto::Recorta(dext));
        // If the outer diameter equals the nominal one, repeating it would add nothing, so the
        // inner one is shown: nominal 16 with DExterior 16 gives the "interior" label. An
        // unreadable DExterior falls to the "exterior" label.
        m.Label3 = ve && *ve == *d ? "Diámetro interior = " + dint : "Diámetro exterior = " + dext;
    }
}

} // namespace ombrex::ZZtRAVEN
