/*
 * Parses pipe catalogues in Kelvora format into the shared tables of dimensionado() and fits a
 * price law to them. The data comes either as an index with one file per material or as a single
 * file holding everything; reading the index decides which and records each material's path. Each
 * reader fills a copy and stores it only after its checks pass, while a failure shows a message
 * and cancels the wizard. The price fit comes last, since it needs the classes, pipes and chosen
 * materials already in place.
 */
#include "Porlen.h"

#include "Asistente.h"
#include "BaseDatos.h"
#include "CamposKelvora.h"
#include "Dimensionado.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Texto.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>

namespace ombrex::varsdi1 {
namespace {

namespace fs = std::filesystem;

const std::string kBusque =
    "Busque la localización de este fichero Porlen y vuelva a exportar la red en formato Kelvora";
const std::string kNoEncontrado = "El fichero Porlen necesario para crear la red en formato Kelvora no se "
                                  "encuentra en la ruta proporcionada";

void Rechaza(const std::string& ruta) {
    MsgBox("El fichero '" + ruta + "' no está en formato Kelvora.", Icono::Aviso);
    CancelaAsistente();
}

// For a file that could not be read at all; Rechaza is for one that was read but has the wrong
// content.
void NoSeEncuentra(const std::string& texto) {
    AvisoFichero(texto);
    CancelaAsistente();
}

// The classes and pipes of material m, as both layouts give them after T.
bool LeeClases(kelvora::Lector& L, DatosDimensionado& c, int m, std::int16_t T) {
    const auto im = static_cast<std::size_t>(m);
    c.VaciaClasesMaterial(m);
    c.NumTimbrajesMaterial[im] = T;
    c.DimensionaClases(m, T);
    // The layout has two runs: first a pipe count and a pressure for every class, then the pipes
    // of all classes in the same order. The counts must therefore be stored before any pipe can be
    // read.
    for (int j = 1; j <= T; ++j) {
        std::int16_t D = 0;
        if (!L.Cuenta(D, 3, 0)) return false;
        c.NumDiametrosTimbraje[im][static_cast<std::size_t>(j)] = D;
        if (!L.Entero(c.PresionTimbraje[im][static_cast<std::size_t>(j)])) return false;
    }
    // Each pipe takes three fields: diameter, reference and price. A class announcing 4 pipes
    // needs at least 12 fields still to come, otherwise the read fails.
    for (std::size_t j = 1; j <= static_cast<std::size_t>(T); ++j) {
        const int D = c.NumDiametrosTimbraje[im][j];
        // Sized only once the fields are there: counts alone never size a table.
        if (static_cast<std::size_t>(D) * 3 > L.Restantes()) return false;
        c.DimensionaDiametros(m, static_cast<int>(j), D);
        for (std::size_t k = 1; k <= static_cast<std::size_t>(D); ++k) {
            double mm = 0;
            if (!L.Doble(mm) || !L.Texto(c.ReferenciaComercial[im][j][k]) ||
                !L.Doble(c.PrecioComercial[im][j][k]))
                return false;
            // Diameters arrive in millimetres and are kept in metres here, 110 as 0.11, so the
            // limits and the price law are in metres too.
            c.DiametroComercial[im][j][k] = mm / 1000.0;
        }
    }
    return true;
}

// The four limits of material m from its classes and pipes; a material
// without pipes gets 0 to 0.
void Limites(DatosDimensionado& c, int m) {
    const auto im = static_cast<std::size_t>(m);
    const int T = c.NumTimbrajesMaterial[im];
    // The minimum starts from the first pipe because 0 would be below every real diameter; the
    // maximum can start from 0.
    double minimo = En(c.DiametroComercial, m, 1, 1), maximo = 0;
    float presion = 0;
    for (int j = 1; j <= T; ++j) {
        presion = std::max(presion, static_cast<float>(En(c.PresionTimbraje, m, j)));
        for (int k = 1; k <= En(c.NumDiametrosTimbraje, m, j); ++k) {
            const double di = En(c.DiametroComercial, m, j, k);
            if (di < minimo) minimo = di;
            if (di > maximo) maximo = di;
        }
    }
    c.DiametroMinimoMaterial[im] = minimo;
    c.DiametroMaximoMaterial[im] = maximo;
    c.TimbrajeMinimoMaterial[im] = 0;
    c.TimbrajeMaximoMaterial[im] = presion;
}

bool Abre(const std::string& ruta, std::string& bytes) {
    // An empty path counts as a file not found, without trying to open it.
    return !ruta.empty() && LeeFicheroEntero(ruta, bytes);
}

} // namespace

std::string RutaMaterialPorlen(const std::string& indice, const std::string& nombre) {
    // The name is trimmed and cut to 8 characters, then looked up in the index's own folder. Names
    // with a separator or ".." give an empty path, which callers treat as no file.
    const std::string corto = texto::Izquierda(texto::Recorta(nombre), 8);
    if (corto.empty() || corto.find_first_of("/\\") != std::string::npos ||
        corto.find("..") != std::string::npos)
        return {};
    return dao::BuscaFichero(fs::path(indice).parent_path(), corto).string();
}

bool LeeIndicePorlen(const std::string& ruta) {
    std::string bytes;
    if (!Abre(ruta, bytes)) {
        NoSeEncuentra(kNoEncontrado + "." + Salto + kBusque);
        return false;
    }
    DatosDimensionado c = dimensionado();
    c.VaciaMateriales();
    kelvora::Lector L(bytes);
    // Until the variant is known the file may be a one-file form: mistyped
    // fields are noted, not refused.
    std::int16_t M = 0;
    bool malo = !L.Entero(M) || M < 0 || M > kMaxMateriales;
    // An impossible count is kept within the tables so the loop can still run: -1 reads no
    // materials, and one above the maximum reads kMaxMateriales. The bad count itself stays noted
    // in malo.
    const int leidos = std::clamp<int>(M, 0, kMaxMateriales);
    c.NumMateriales = static_cast<std::int16_t>(leidos);
    for (std::size_t m = 1; m <= static_cast<std::size_t>(leidos); ++m) {
        std::string fichero;
        // The results of these reads are ignored on purpose; L.error is looked at once after the
        // loop.
        L.Texto(c.FabricanteMaterial[m]);
        L.Texto(c.DescripcionMaterial[m]);
        L.Texto(fichero);
        L.Doble(c.RugosidadMaterial[m]);
        L.Texto(c.MarcaMaterial[m]);
        c.FicheroPorlenMaterial[m] = RutaMaterialPorlen(ruta, fichero);
    }
    malo = malo || L.error;
    std::error_code ec;
    const std::string primero = leidos > 0 ? c.FicheroPorlenMaterial[1] : std::string();
    // The first material's file decides: if it exists the variant is 1, one file per material,
    // otherwise 2. An index without materials also gives 2. With the error code, a failed query
    // counts as no file and does not throw.
    c.VarianteKelvora =
        static_cast<std::int16_t>(!primero.empty() && fs::is_regular_file(primero, ec) ? 1 : 2);
    // Bad fields are refused only for variant 1. For variant 2 the function returns true with
    // whatever was read, so its material list is provisional until LeeFicheroPorlen reads the file
    // in full.
    if (c.VarianteKelvora == 1 && malo) {
        Rechaza(ruta);
        return false;
    }
    dimensionado() = std::move(c);
    return true;
}

bool LeeFicheroPorlen(const std::string& ruta) {
    std::string bytes;
    if (!Abre(ruta, bytes)) {
        NoSeEncuentra(kNoEncontrado + Salto + kBusque);
        return false;
    }
    DatosDimensionado c = dimensionado();
    c.VaciaMateriales();
    kelvora::Lector L(bytes);
    std::int16_t M = 0;
    bool bien = L.Entero(M) && M >= 0 && M <= kMaxMateriales;
    if (bien) {
        c.NumMateriales = M;
        c.NumFilasMateriales = M;
        for (std::size_t m = 1; m <= static_cast<std::size_t>(M); ++m) {
            // Every material in the file counts as chosen, in file order.
            c.MaterialesElegidos[m] = static_cast<std::int16_t>(m);
            bien = bien && L.Texto(c.FabricanteMaterial[m]) && L.Texto(c.DescripcionMaterial[m]) &&
                   L.Doble(c.RugosidadMaterial[m]) && L.Texto(c.MarcaMaterial[m]);
        }
        // The descriptions of all materials come before the first class block, hence a second
        // loop. Once bien is false nothing more is read.
        for (int m = 1; bien && m <= M; ++m) {
            std::int16_t T = 0;
            bien = L.Cuenta(T, 2, 0) && LeeClases(L, c, m, T);
        }
    }
    if (!bien) {
        Rechaza(ruta);
        return false;
    }
    for (int m = 1; m <= M; ++m)
        Limites(c, m);
    dimensionado() = std::move(c);
    return true;
}

// Replaces the classes, pipes and limits of material m alone; the list and the other materials
// stay, so it can be called once per material after the index.
bool LeeMaterialPorlen(const std::string& ruta, int m) {
    std::string bytes;
    if (!Abre(ruta, bytes)) {
        NoSeEncuentra("--" + kNoEncontrado + ".  " + kBusque);
        return false;
    }
    DatosDimensionado c = dimensionado();
    kelvora::Lector L(bytes);
    std::int32_t primero = 0;
    std::int16_t T = 0;
    // The order matters: m is checked before it indexes a table, and the first integer has to be
    // consumed to reach T although its value is not used. An m out of range is refused with the
    // same message as a bad file.
    const bool bien =
        m >= 1 && m <= kMaxMateriales && L.Entero(primero) && L.Cuenta(T, 2, 0) && LeeClases(L, c, m, T);
    if (!bien) {
        Rechaza(ruta);
        return false;
    }
    Limites(c, m);
    dimensionado() = std::move(c);
    return true;
}

// Fits price = a · diameter^b for each class by least squares on the logarithms. Diameters 0.1 and
// 0.2 with prices 10 and 40 give b = ln 4 / ln 2 = 2 and a = 10 / 0.01 = 1000.
bool AjustaLeyCostes() {
    auto& d = dimensionado();
    // The first chosen material is the reference unless material 3 is also chosen, which then
    // takes its place: choosing 1, 3 and 5 gives 3.
    std::int16_t r = En(d.MaterialesElegidos, 1);
    for (int i = 0; i <= d.NumMateriales; ++i)
        if (En(d.MaterialesElegidos, i) == 3) r = 3;
    const int T = std::max<int>(0, En(d.NumTimbrajesMaterial, r));
    std::vector<double> b(static_cast<std::size_t>(T) + 1, 0.0), a(static_cast<std::size_t>(T) + 1, 0.0);
    for (int j = 1; j <= T; ++j) {
        const int n = En(d.NumDiametrosTimbraje, r, j);
        double sx = 0, sy = 0, sxy = 0, sxx = 0;
        std::set<double> distintos;
        for (int k = 1; k <= n; ++k) {
            const double di = En(d.DiametroComercial, r, j, k), precio = En(d.PrecioComercial, r, j, k);
            // Logarithms need values above 0. Written as a negation, the test also catches NaN.
            // One bad pipe in any class ends the whole fit.
            if (!(di > 0) || !(precio > 0)) return false;
            const double x = std::log(di), y = std::log(precio);
            sx += x;
            sy += y;
            sxy += x * y;
            sxx += x * x;
            distintos.insert(di);
        }
        // With a single distinct diameter the divisor of the slope would be zero. This also stops
        // a class without pipes before the divisions by n.
        if (distintos.size() < 2) return false;
        const double mx = sx / n, my = sy / n;
        const auto f = static_cast<std::size_t>(j);
        b[f] = (sxy / n - my * mx) / (sxx / n - mx * mx);
        a[f] = std::exp(my - b[f] * mx);
    }
    // Stored only after every class has been fitted, so a false result leaves the previous law and
    // reference material untouched.
    d.MaterialReferencia = r;
    d.ExponenteCoste = std::move(b);
    d.CoeficienteCoste = std::move(a);
    return true;
}

} // namespace ombrex::varsdi1
