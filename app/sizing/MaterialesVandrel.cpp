/*
 * Reads a three-level catalogue of materials, their pressure classes and each class's pipes, and
 * serves it in two ways. The two loaders fill the shared tables of dimensionado(), working on a
 * copy that replaces the original as the last step, so a database error halfway leaves no partial
 * material behind. The chosen-or-not tests then compare against the intervals kept in those
 * tables. The pipe lookups bypass the tables and query the database directly, over one connection
 * that all the functions share: loaders reopen it, lookups reuse it.
 */
#include "MaterialesVandrel.h"

#include "Asistente.h"
#include "BaseDatos.h"
#include "Dimensionado.h"
#include "InterfazUsuario.h"
#include "NUMEROS.h"
#include "Red.h"
#include "Texto.h"
#include "noveda.h"

#include <cctype>
#include <memory>

namespace ombrex::Vandrel {
namespace {

namespace T = CodigoTipoNodo;

// The single owner of the connection. Being static, it outlives each call, which lets a later
// lookup go on with the database a loader opened.
std::unique_ptr<dao::BaseDatos>& Base() {
    static std::unique_ptr<dao::BaseDatos> b;
    return b;
}

void FalloBase() {
    MsgBox("No se pudo abrir la base de datos o no tiene la estructura correcta.\r\n" +
               dimensionado().RutaFicheroMateriales,
           Icono::Ninguno);
    varsdi1::CancelaAsistente();
}

// The open database, opened afresh at RutaFicheroMateriales.
dao::BaseDatos& AbreBase() {
    dao::OpcionesApertura op;
    op.soloLectura = true;
    // The new database is opened before the old one is released, so when opening throws, the
    // earlier connection stays in place. When it succeeds the earlier object is destroyed, and any
    // reference or pointer to it is dead.
    Base() = std::make_unique<dao::BaseDatos>(dao::BaseDatos::Abre(dimensionado().RutaFicheroMateriales, op));
    return *Base();
}

dao::BaseDatos& BaseAbierta() {
    return Base() && Base()->EstaAbierta() ? *Base() : AbreBase();
}

// "IDMaterial" of every "MATERIAL" record, in table order (entry 0 unused).
std::vector<long long> IdsMateriales(dao::BaseDatos& b) {
    // The filler at entry 0 lets a position from 1 index the vector directly, and makes size() one
    // more than the number of materials.
    std::vector<long long> ids(1, 0);
    for (dao::Recordset rs = b.AbreTabla("MATERIAL"); !rs.Eof(); rs.MueveSiguiente())
        ids.push_back(rs.Lee("IDMaterial").Entero());
    return ids;
}

// The leading number of a reference ("110", "110 PN10" → 110), nullopt without one.
std::optional<float> NumeroInicial(const std::string& referencia) {
    const std::string r = texto::Recorta(referencia);
    std::size_t n = 0;
    // Takes digits, points and commas up to the first other character: "110 PN10" stops at the
    // blank with n = 3, while "PN10" gives n = 0 and so no number.
    while (n < r.size() && (std::isdigit(static_cast<unsigned char>(r[n])) || r[n] == '.' || r[n] == ','))
        ++n;
    int estado = 0;
    float v = 0;
    if (n == 0 || NUMEROS::LeeNumero(r.substr(0, n), estado, v) != 1) return std::nullopt;
    return v;
}

} // namespace

bool LeeListaMateriales() {
    try {
        dao::BaseDatos& b = AbreBase();
        DatosDimensionado c = dimensionado();
        int n = 0;
        // Records beyond kMaxMateriales are left out, so the pre-incremented n never passes the
        // last slot.
        for (dao::Recordset rs = b.AbreTabla("MATERIAL"); !rs.Eof() && n < kMaxMateriales;
             rs.MueveSiguiente()) {
            const auto i = static_cast<std::size_t>(++n);
            c.FabricanteMaterial[i] = rs.Lee("fabricante").TextoO("");
            c.DescripcionMaterial[i] = rs.Lee("Descripcion").TextoO("");
            c.RugosidadMaterial[i] = rs.Lee("coefrugosidad").Numero();
        }
        c.NumMateriales = static_cast<std::int16_t>(n);
        dimensionado() = std::move(c);
        return true;
    } catch (const dao::ErrorBd&) {
        FalloBase();
        return false;
    }
}

// A position outside 1 to kMaxMateriales returns false with no message and no cancelling. A
// position past the last record is no failure: the material's classes are emptied and the result
// is true.
bool CargaMaterial(int p) {
    if (p < 1 || p > kMaxMateriales) return false;
    try {
        dao::BaseDatos& b = AbreBase();
        DatosDimensionado c = dimensionado();
        const auto ip = static_cast<std::size_t>(p);
        c.VaciaClasesMaterial(p);
        const std::vector<long long> ids = IdsMateriales(b);
        if (ip < ids.size()) {
            int j = 0;
            for (dao::Recordset cl = b.AbreTabla("TIMBRAJES", "IDMaterial", dao::Valor(ids[ip])); !cl.Eof();
                 cl.MueveSiguiente()) {
                struct Tubo {
                    double d, precio;
                    std::string ref;
                };
                // The pipes are collected first because the class gets its slot, and its tables
                // their size, only once it is known how many are on offer.
                std::vector<Tubo> tubos;
                for (dao::Recordset tc = b.AbreTabla("TUB_COMERC", "IDTimbraje", cl.Lee("IDTimbraje"));
                     !tc.Eof(); tc.MueveSiguiente()) {
                    const double precio = tc.Lee("Precio/ml").Numero();
                    if (precio > 0)
                        tubos.push_back(
                            {tc.Lee("DInterior").Numero(), precio, tc.Lee("Referencia").TextoO("")});
                }
                // A class that offers no pipe takes no slot.
                if (tubos.empty() || j >= 32767) continue;
                // Slots are numbered without gaps: if the second of three classes has no priced
                // pipe, the first and third take j = 1 and 2. A slot is therefore not the record's
                // place in "TIMBRAJES". DimensionaClases runs again for each new slot and must
                // keep what earlier classes stored.
                ++j;
                c.DimensionaClases(p, j);
                c.PresionTimbraje[ip][static_cast<std::size_t>(j)] =
                    static_cast<std::int16_t>(cl.Lee("PresionMax").Entero());
                // The count is stored as a 16-bit integer, so pipes beyond 32767 are dropped and
                // not allowed to overflow it.
                const int D = static_cast<int>(std::min<std::size_t>(tubos.size(), 32767));
                c.DimensionaDiametros(p, j, D);
                c.NumDiametrosTimbraje[ip][static_cast<std::size_t>(j)] = static_cast<std::int16_t>(D);
                for (int k = 1; k <= D; ++k) {
                    const Tubo& t = tubos[static_cast<std::size_t>(k - 1)];
                    c.DiametroComercial[ip][static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = t.d;
                    c.PrecioComercial[ip][static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] =
                        t.precio;
                    c.ReferenciaComercial[ip][static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] =
                        t.ref;
                }
            }
            c.NumTimbrajesMaterial[ip] = static_cast<std::int16_t>(j);
        }
        // The minimum starts from a stored diameter because a start of 0 would never be beaten.
        // Classes with 100 and 150 mm and with 80 and 200 mm give an interval of 80 to 200. The
        // pressure interval runs from 0 to the highest class pressure.
        double minimo = En(c.DiametroComercial, p, 1, 1), maximo = 0;
        float presion = 0;
        for (int j = 1; j <= c.NumTimbrajesMaterial[ip]; ++j) {
            presion = std::max(presion, static_cast<float>(En(c.PresionTimbraje, p, j)));
            for (int k = 1; k <= En(c.NumDiametrosTimbraje, p, j); ++k) {
                minimo = std::min(minimo, En(c.DiametroComercial, p, j, k));
                maximo = std::max(maximo, En(c.DiametroComercial, p, j, k));
            }
        }
        c.DiametroMinimoMaterial[ip] = minimo;
        c.DiametroMaximoMaterial[ip] = maximo;
        c.TimbrajeMinimoMaterial[ip] = 0;
        c.TimbrajeMaximoMaterial[ip] = presion;
        dimensionado() = std::move(c);
        return true;
    } catch (const dao::ErrorBd&) {
        FalloBase();
        return false;
    }
}

// Looks for m among the first NumMateriales entries of the chosen list. The -1 stands for true,
// and the two tests below compare with exactly that value.
int EsMaterialElegido(int m) {
    const auto& d = dimensionado();
    for (int i = 1; i <= d.NumMateriales; ++i)
        if (En(d.MaterialesElegidos, i) == m) return -1;
    return 0;
}

// Both ends belong to the interval: with 0 to 16, a pressure of 16 is accepted and 20 is not. A
// material that is not chosen fails whatever the pressure.
int EsTimbrajeElegido(int m, double presion) {
    const auto& d = dimensionado();
    return EsMaterialElegido(m) == -1 && En(d.TimbrajeMinimoMaterial, m) <= presion &&
                   presion <= En(d.TimbrajeMaximoMaterial, m)
               ? -1
               : 0;
}

// The narrowest of the three tests: the material must be chosen and the pressure within its
// interval before the diameter counts. The diameter must be in the same unit as the stored limits.
int EsTuboElegido(int m, double presion, double diametroMm) {
    const auto& d = dimensionado();
    // The catalogue keeps its diameters as singles and the materials page shows
    // and reads the interval as singles, so both sides are compared as singles:
    // a bound kept as shown ("591,4") still takes the pipe it came from
    // (591.4000244… mm as a double).
    const auto simple = [](double x) { return static_cast<float>(x); };
    const float diametro = simple(diametroMm);
    return EsTimbrajeElegido(m, presion) == -1 && simple(En(d.DiametroMinimoMaterial, m)) <= diametro &&
                   diametro <= simple(En(d.DiametroMaximoMaterial, m))
               ? -1
               : 0;
}

std::optional<CambioTuberia> BuscaTuboComercial(int idTimbraje, const std::string& referencia) {
    try {
        dao::BaseDatos& b = BaseAbierta();
        // Both sides are trimmed and put in upper case, so case and outer blanks do not matter.
        // The loop stops at the first match, which makes table order decide between duplicates.
        const std::string buscada = texto::Mayusculas(texto::Recorta(referencia));
        std::optional<CambioTuberia> c;
        for (dao::Recordset tc = b.AbreTabla("TUB_COMERC", "IDTimbraje", dao::Valor(idTimbraje));
             !tc.Eof() && !c; tc.MueveSiguiente()) {
            const std::string ref = tc.Lee("Referencia").TextoO("");
            if (texto::Mayusculas(texto::Recorta(ref)) != buscada) continue;
            c = CambioTuberia{};
            c->DiametroInterior = static_cast<float>(tc.Lee("DInterior").Numero() / 1000.0);
            const std::optional<float> nominal = NumeroInicial(ref);
            // The catalogue holds millimetres and the result metres: "110 PN10" gives 0.11. The -1
            // marks an unknown nominal diameter and is not scaled.
            c->DiametroNominal = nominal ? *nominal / 1000.0f : -1.0f;
        }
        if (!c) return std::nullopt;
        // Climbs from the class to its material. A missing class or material record is not an
        // error: the pipe is still returned with its diameters, and the fields of the absent level
        // keep their defaults.
        dao::Recordset cl = b.AbreTabla("TIMBRAJES", "IDTimbraje", dao::Valor(idTimbraje));
        if (!cl.Eof()) {
            c->Timbraje = cl.Lee("Descripcion").TextoO("");
            dao::Recordset ma = b.AbreTabla("MATERIAL", "IDMaterial", cl.Lee("IDMaterial"));
            if (!ma.Eof()) {
                c->Material = ma.Lee("Descripcion").TextoO("");
                c->Fabricante = ma.Lee("fabricante").TextoO("");
                c->Rugosidad = static_cast<float>(ma.Lee("coefrugosidad").Numero() / 1000.0);
            }
        }
        return c;
    } catch (const dao::ErrorBd&) {
        FalloBase();
        return std::nullopt;
    }
}

// Goes through the pipes in index order and skips those ending in other node types. Ids that do
// not read as a number are passed over.
std::optional<CambioTuberia> ImportaDiametroLinea(int linea, int idTimbraje, const std::string& referencia) {
    const Red& r = red();
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& t = r.Conducciones[i];
        const int tf = t.TipoNodoFinal;
        if (tf != T::NodoUnion && tf != T::NodoConsumoConocido && tf != T::Hidrante) continue;
        const std::optional<float> numero =
            NUMEROS::LeeNumero(texto::Recorta(noveda::IdNodo(tf, t.IndNodoFinal)));
        if (!numero || *numero != static_cast<float>(linea)) continue;
        // The first pipe whose end node matches settles the search. If the reference is not in the
        // catalogue the result is nullopt, and later pipes are not tried.
        std::optional<CambioTuberia> c = BuscaTuboComercial(idTimbraje, referencia);
        if (c) c->Indice = i;
        return c;
    }
    return std::nullopt;
}

// The pointer does not pass ownership. It must not be kept across a loader call or
// CierraBaseMateriales, since both destroy the object behind it.
dao::BaseDatos* BaseMateriales() {
    return Base() && Base()->EstaAbierta() ? Base().get() : nullptr;
}

// Harmless when nothing is open. The next lookup or loader opens the database again by itself.
void CierraBaseMateriales() {
    Base().reset();
}

} // namespace ombrex::Vandrel
