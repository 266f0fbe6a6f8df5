// The element dialogs' shared checks, coefficients and fits.
#include "Elementos.h"

#include "BaseDatos.h"
#include "Capacidad.h"
#include "FormatoNumero.h"
#include "Mascaras.h"
#include "NUMEROS.h"
#include "Texto.h"

#include <charconv>
#include <cmath>

namespace ombrex::dialogos {

// ---------------------------------------------------------------- Id check

namespace {

struct TextosId {
    const char* vacio;
    const char* caracter;
};

// Takes the kind without its sign; 1 and any unlisted kind get the pipe texts.
TextosId TextosDe(int tipo) {
    switch (tipo) {
    case 2:
        return {"Toda válvula debe tener un identificador",
                "El identificador de la válvula sólo puede contener caracteres alfanuméricos"};
    case 3:
        return {"Toda bomba debe tener un identificador",
                "El identificador de la bomba sólo puede contener caracteres alfanuméricos"};
    case 4:
        return {"Todo elemento debe tener un identificador",
                "El identificador del elemento sólo puede contener caracteres alfanuméricos"};
    case 5:
        return {"Todo ramal de goteo ha de tener un identificador",
                "El identificador del ramal de goteo sólo puede contener caracteres alfanuméricos"};
    default:
        return {"Toda conducción debe tener un identificador",
                "El identificador de la conducción sólo puede contener caracteres alfanuméricos"};
    }
}

// Records count from 1, so a saltado of 0 skips none. Stored Ids go through texto::Clave as the
// new one did, which keeps the comparison free of case and outer blanks.
template <class A> bool Repetido(const A& lista, int n, const std::string& clave, int saltado) {
    for (int i = 1; i <= n; ++i)
        if (i != saltado && texto::Clave(lista[i].Id.str()) == clave) return true;
    return false;
}

} // namespace

// Checks run from cheap to costly: empty text, characters, the element's own stored Id, then a
// scan of all five arrays. The first failure ends the check with its own message.
bool VerificaIdElem(kit::Formulario& f, kit::Caja& id, int tipo, int indice, const Red& r) {
    const int k = tipo < 0 ? -tipo : tipo;
    const TextosId t = TextosDe(k);
    // The normalised text stays in the box even when the Id is refused.
    kit::Cambia(id, texto::Clave(id.texto));
    auto rechaza = [&](const char* m) {
        f.foco = id.nombre;
        return kit::Rechaza(f, id, m, kit::Forma::SinMarca);
    };
    if (id.texto.empty()) return rechaza(t.vacio);
    if (!kit::CaracteresIdValidos(id.texto)) return rechaza(t.caracter);
    // The stored field holds ten characters: compare what would be stored.
    const std::string clave = texto::Clave(TextoId(id.texto).str());
    // Zero for an element being created, whose kind is negative: it has no stored Id to compare
    // with and no record to skip.
    const int propio = tipo >= 1 ? indice : 0;
    // An index means something only within its own array. While pump 7 is edited, only pump 7 is
    // skipped; pipe 7 is still compared.
    auto propioDe = [&](int kind) { return k == kind ? propio : 0; };
    auto suyo = [&](const auto& lista, int n) {
        return propio >= 1 && propio <= n && texto::Clave(lista[propio].Id.str()) == clave;
    };
    bool mismo = false;
    switch (k) {
    case 1:
        mismo = suyo(r.Conducciones, r.NumConducciones);
        break;
    case 2:
        mismo = suyo(r.ValvulasRegulacion, r.NumValvulasRegulacion);
        break;
    case 3:
        mismo = suyo(r.Bombas, r.NumBombas);
        break;
    case 4:
        mismo = suyo(r.Elesks, r.NumElesks);
        break;
    case 5:
        mismo = suyo(r.ConsumosEnRuta, r.NumConsumosEnRuta);
        break;
    default:
        break;
    }
    // An unchanged Id is accepted before the scan, so an element can be stored again under its old
    // label even if another already carries it.
    if (mismo) return true;
    if (Repetido(r.Conducciones, r.NumConducciones, clave, propioDe(1)) ||
        Repetido(r.ValvulasRegulacion, r.NumValvulasRegulacion, clave, propioDe(2)) ||
        Repetido(r.Bombas, r.NumBombas, clave, propioDe(3)) ||
        Repetido(r.Elesks, r.NumElesks, clave, propioDe(4)) ||
        Repetido(r.ConsumosEnRuta, r.NumConsumosEnRuta, clave, propioDe(5)))
        return rechaza("Ya existe algún elemento con ese identificador");
    return true;
}

// ---------------------------------------------------------------- records

bool SinCapacidad(int numero, int maximo, int tipo) {
    // numero is the count before the addition: with a maximum of 100, the call passes at 99 and
    // refuses at 100.
    if (numero < maximo) return false;
    Ui().Pita();
    NETS::AvisoCapacidad(maximo, NETS::PluralElemento(tipo));
    return true;
}

// ---------------------------------------------------------------- coefficients

float AreaTubo(float D) {
    // The product is formed in double and rounded once at the end. A diameter of 0.1 gives about
    // 0.007854.
    return static_cast<float>(3.1415926 * static_cast<double>(D) * static_cast<double>(D) / 4.0);
}

std::optional<float> KsAccesorio(float k, float D) {
    if (!(D > 0)) return std::nullopt;
    const float a = AreaTubo(D);
    // The head loss k·v²/(2g) with v = Q/A, written as a factor of Q²; 19.62 is 2·9.81. For k = 1
    // and D = 0.1 the result is about 826.
    const float ks = k / (19.62f * a * a);
    if (!kit::Finito(ks)) return std::nullopt;
    return ks;
}

std::optional<float> KsDeCd(float cd, float D) {
    if (!(D > 0)) return std::nullopt;
    if (cd == 0) return 1E+38f;
    const float a = AreaTubo(D);
    const float ac = a * cd;
    // Cd 1 gives 0, no loss at all. Cd 0.5 with D = 0.1 gives 0.75 / (19.62 · (0.007854 · 0.5)²),
    // about 2479.
    const float ks = (1.0f - cd * cd) / (19.62f * ac * ac);
    if (!kit::Finito(ks)) return std::nullopt;
    return ks;
}

std::optional<float> CdValvula(dao::BaseDatos& valvulas, const std::string& tipo, int cierre,
                               std::string& error) {
    // A closure of 37 gives rows 30 and 40 and a remainder of 7.
    const int c0 = cierre - cierre % 10, c1 = c0 + 10, resto = cierre - c0;
    // Written in advance so that each early return below already carries its reason. It is still
    // there after a success, so callers must test the result and not this text.
    error = "El coeficiente de descarga de la válvula " + texto::Recorta(tipo) + " para un cierre del " +
            formato::Entero(cierre) + " % no se encuentra en la base de datos o no es válido";
    try {
        dao::Recordset tipos = valvulas.AbreTabla("Valvulas", "Tipo", dao::Valor(tipo));
        if (tipos.Eof()) return std::nullopt;
        const dao::Valor datos = tipos.Lee("Datos");
        if (datos.EsNulo()) return std::nullopt;
        dao::Recordset tabla = valvulas.AbreTabla(texto::Recorta(datos.Texto()));
        // Reads the Cd of one closure row. The column may hold a number or a text; a text goes
        // through the same number reader as the boxes.
        auto cd = [&](int paso) -> std::optional<float> {
            if (!tabla.BuscaPrimero("Cierre", dao::Valor(formato::Entero(paso)))) return std::nullopt;
            const dao::Valor v = tabla.Lee("Cd");
            if (v.EsNulo()) return std::nullopt;
            const auto n = v.EsNumero() ? std::optional<float>(v.Single()) : NUMEROS::LeeNumero(v.Texto());
            if (!n || !(*n >= 0 && *n <= 1)) return std::nullopt;
            return n;
        };
        const auto cd0 = cd(c0);
        if (!cd0) return std::nullopt;
        // An exact multiple of ten needs only its own row, so 90 works without a row for 100,
        // whereas 91 to 99 need both.
        if (resto == 0) return cd0;
        const auto cd1 = cd(c1);
        if (!cd1) return std::nullopt;
        // With Cd 0.6 at 30 and 0.5 at 40, a closure of 37 gives 0.6 + 7 · (-0.1) / 10 = 0.53.
        return *cd0 + static_cast<float>(resto) * (*cd1 - *cd0) / 10.0f;
    } catch (const std::exception& e) {
        // Database errors end here as an ordinary refusal, with their detail added to the message.
        error += std::string(": ") + e.what();
        return std::nullopt;
    }
}

std::optional<float> KsValvula(dao::BaseDatos& valvulas, const std::string& tipo, int cierre, float D,
                               std::string& error) {
    const auto cd = CdValvula(valvulas, tipo, cierre, error);
    if (!cd) return std::nullopt;
    const auto ks = KsDeCd(*cd, D);
    // The Cd was found, so only the diameter or an overflow can have failed; this replaces the
    // catalogue message left by CdValvula.
    if (!ks) error = "Diámetro interior no válido";
    return ks;
}

// ---------------------------------------------------------------- fits

namespace {
// Flows are compared exactly, without a tolerance. Counting stops at hasta, so the result says
// "enough or not" and is not the full count.
int FlujosDistintos(const std::vector<PuntoCurva>& p, int hasta) {
    std::vector<float> vistos;
    for (const auto& x : p) {
        bool nuevo = true;
        for (float v : vistos)
            if (v == x.Q) nuevo = false;
        if (nuevo) vistos.push_back(x.Q);
        if (static_cast<int>(vistos.size()) >= hasta) break;
    }
    return static_cast<int>(vistos.size());
}
} // namespace

// Takes the means out of the sums and solves the remaining two equations for c1 and c2; c0 then
// follows from the means. The points (0, 10), (1, 9), (2, 6) give sxx = 2, sxx2 = 4, txy = -4 and
// so {10, 0, -1}, up to rounding.
std::optional<std::array<float, 3>> AjusteParabolico(const std::vector<PuntoCurva>& p) {
    if (FlujosDistintos(p, 3) < 3) return std::nullopt;
    float sx = 0, sx2 = 0, sx3 = 0, sx4 = 0, sy = 0, sxy = 0, sx2y = 0;
    for (const auto& q : p) {
        const float x = q.Q, y = q.Y, x2 = x * x;
        sx += x;
        sx2 += x2;
        sx3 += x2 * x;
        sx4 += x2 * x2;
        sy += y;
        sxy += x * y;
        sx2y += x2 * y;
    }
    const float n = static_cast<float>(p.size());
    const float sxx = sx2 - sx * sx / n;
    const float sxx2 = sx3 - sx * sx2 / n;
    const float sx2x2 = sx4 - sx2 * sx2 / n;
    const float txy = sxy - sx * sy / n;
    const float tx2y = sx2y - sx2 * sy / n;
    const float det = sx2x2 * sxx - sxx2 * sxx2;
    // Rounding in single precision can cancel the determinant even with three distinct flows.
    if (det == 0) return std::nullopt;
    const float c1 = (sx2x2 * txy - tx2y * sxx2) / det;
    const float c2 = (tx2y * sxx - txy * sxx2) / det;
    const float c0 = sy / n - c2 * sx2 / n - c1 * sx / n;
    if (!kit::Finito(c0) || !kit::Finito(c1) || !kit::Finito(c2)) return std::nullopt;
    return std::array<float, 3>{c0, c1, c2};
}

// Fits the straight line ln Y = ln Ks + e·ln Q: the slope is the exponent, and the intercept gives
// Ks through exp. The points (1, 2) and (2, 8) give Ks = 2 and exponent 2.
std::optional<std::array<float, 2>> AjustePotencial(const std::vector<PuntoCurva>& p) {
    if (FlujosDistintos(p, 2) < 2) return std::nullopt;
    double sx = 0, sy = 0, sxy = 0, sx2 = 0;
    for (const auto& q : p) {
        // Logarithms need values above zero; one bad point rejects the whole fit, and the negated
        // test catches NaN too.
        if (!(q.Q > 0) || !(q.Y > 0)) return std::nullopt;
        const double x = std::log(static_cast<double>(q.Q)), y = std::log(static_cast<double>(q.Y));
        sx += x;
        sy += y;
        sxy += x * y;
        sx2 += x * x;
    }
    const double n = static_cast<double>(p.size());
    const double den = n * sx2 - sx * sx;
    if (den == 0) return std::nullopt;
    const double e = (n * sxy - sx * sy) / den;
    const double ks = std::exp((sy - e * sx) / n);
    const float fks = static_cast<float>(ks), fe = static_cast<float>(e);
    if (!kit::Finito(fks) || !kit::Finito(fe)) return std::nullopt;
    return std::array<float, 2>{fks, fe};
}

// Tries three forms in turn: the general text, fixed decimals, then scientific notation. Digits
// are dropped only as far as the width demands.
std::string Texto8(float v) {
    std::string g = mascara::General(v);
    if (g.size() <= 8) return g;
    const double a = std::fabs(static_cast<double>(v));
    if (a >= 1e-3 && a < 1e7) {
        // Takes the most decimals that fit: -1234,568 has nine characters, so it becomes -1234,57.
        for (int d = 7; d >= 0; --d) {
            std::string s = mascara::Decimales(v, 0, d);
            if (s.size() <= 8) return s;
        }
    }
    // Scientific: as many mantissa digits as fit beside the exponent.
    for (int p = 6; p >= 0; --p) {
        char buf[48];
        auto [fin, ec] =
            std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, p);
        if (ec != std::errc{}) break;
        std::string s(buf, fin);
        for (char& c : s) {
            // std::to_chars writes a point and a small e; the dialogs' numbers use a decimal comma
            // and a capital E.
            if (c == '.') c = ',';
            if (c == 'e') c = 'E';
        }
        if (s.size() <= 8) return s;
    }
    return g.substr(0, 8);
}

} // namespace ombrex::dialogos
