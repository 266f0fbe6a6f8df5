/*
 * Turns the text of a sizing data file into the shared record that vandrel() returns, reporting
 * problems by code number. LeeFicheroDatos resets the state, cuts the text into trimmed upper-case
 * lines, hands the body of each bracketed section it knows to that section's reader, then runs
 * checks across sections. Flags in L() let the readers notice repeated or misplaced sections:
 * nodes come before pipes and minimum pressures, materials before pressure classes, and these
 * before diameters. Readers use the flow unit and flow option as they stand when a row is read, so
 * section order in the file matters. The default material and the price laws are worked out only
 * when the error list is empty.
 */
#include "LectorVandrel.h"

#include "Asistente.h"
#include "DatosVandrel.h"
#include "ErroresVandrel.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "NUMEROS.h"
#include "Texto.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <unordered_set>
#include <vector>

namespace ombrex::Ent_Datos {
namespace {

using Errores::MuestraErrorDatos;

// State of one read. LeeFicheroDatos replaces it whole at the start, carrying over just the text,
// so no flag survives from an earlier file.
struct Lectura {
    std::string contenido;
    std::vector<std::string> mayusculas; // cut at ";", trimmed, upper case
    // Read flags of the sections.
    bool diseno = false, economicos = false, alimentacion = false, nudos = false, tuberias = false,
         instaladas = false, presiones = false, materiales = false, timbrajes = false, diametros = false;
    // Set once a pressure-class row names a known material; the row may still have other errors.
    bool timbrajeValido = false;
    // These tell a value written as 0 or NO from one that was never given, which the stored number
    // alone cannot show.
    bool impulsionDada = false, inyeccionDada = false, aspiracionDada = false, cabeceraDada = false;
};

// One instance shared by all readers, so two reads cannot be in progress at once.
Lectura& L() {
    static Lectura l;
    return l;
}

std::string Recorta(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n'))
        --b;
    return s.substr(a, b - a);
}

// Works byte by byte; in the default "C" locale only a to z change. The cast matters because
// toupper is undefined for a negative char.
std::string Mayusculas(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A number field: 0 when missing, not a number or not finite.
float Real(const std::string& campo) {
    // A bad field and a written 0 look the same to the callers, which is why their checks for a
    // required value test for 0.
    const std::optional<float> v = NUMEROS::LeeNumero(campo);
    return v && std::isfinite(*v) ? *v : 0.0f;
}

// A whole-number field: read as a real and rounded half to even. False when
// the value lies outside int16 (the field's own code applies; the value is 0).
bool Entero(const std::string& campo, std::int16_t& valor) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. Text that is no number gives 0
    // and true, so the caller still has to check the range it needs.
    const double r = std::nearbyint(static_cast<double>(Real(campo)));
    if (r < -32768.0 || r > 32767.0) {
        valor = 0;
        return false;
    }
    valor = static_cast<std::int16_t>(r);
    return true;
}

// The number its leading characters spell ("12abc" 12, "" 0).
float Inicial(const std::string& campo) {
    // Takes a sign, digits, one comma or point, and more digits, then lets Real convert that part.
    // An exponent is not included: "1e3" gives 1.
    std::size_t n = 0;
    if (n < campo.size() && (campo[n] == '+' || campo[n] == '-')) ++n;
    while (n < campo.size() && std::isdigit(static_cast<unsigned char>(campo[n])))
        ++n;
    if (n < campo.size() && (campo[n] == ',' || campo[n] == '.')) {
        ++n;
        while (n < campo.size() && std::isdigit(static_cast<unsigned char>(campo[n])))
            ++n;
    }
    return Real(campo.substr(0, n));
}

// Rounds like Entero but gives 0 for a value outside int16 without telling the caller.
std::int16_t EnteroInicial(const std::string& campo) {
    const double r = std::nearbyint(static_cast<double>(Inicial(campo)));
    return r < -32768.0 || r > 32767.0 ? std::int16_t{0} : static_cast<std::int16_t>(r);
}

// The index counts file lines from 0 and is not checked. The reference holds until LeeLineas
// refills the list.
const std::string& Texto(int i) {
    return L().mayusculas[static_cast<std::size_t>(i)];
}

bool Vacia(int i) {
    return Texto(i).empty();
}

// ---------------------------------------------------------------- [NUDOS] …

bool ExisteNudo(int numero) {
    // Node 0 needs no row in the node table, so a line may start from it. Table rows count from 1.
    if (numero == 0) return true;
    const auto& v = vandrel();
    for (int i = 1; i <= v.NumNudosDim(); ++i)
        if (v.NudosDim[static_cast<std::size_t>(i)].NumNudo == numero) return true;
    return false;
}

// Checks one pipe against the nodes read and the pipes before it. `abajo` must not yet hold this
// pipe's own downstream node, or the pipe would clash with itself.
void CompruebaLinea(const RegLineaDim& l, const std::unordered_set<int>& abajo) {
    const auto& v = vandrel();
    if (l.NumLinea <= 0) MuestraErrorDatos(300);
    if (l.NudoArriba == l.NudoAbajo) MuestraErrorDatos(310);
    if (l.NudoArriba != 0 && !ExisteNudo(l.NudoArriba)) MuestraErrorDatos(315);
    if (!ExisteNudo(l.NudoAbajo)) MuestraErrorDatos(315);
    // No node may be fed by two pipes: after 0 to 1 and 1 to 2, a pipe 3 to 2 is reported.
    if (abajo.count(l.NudoAbajo)) MuestraErrorDatos(320);
    if (l.Longitud <= 0) MuestraErrorDatos(325);
    // Only option 2 takes the flows from the pipes. Caudal has already been converted to m3/s, so
    // the limit of 20 equals 72000 m3/h in the file.
    if (v.OpcionCaudalesDim == 2) {
        if (l.Caudal <= 0)
            MuestraErrorDatos(330);
        else if (l.Caudal > 20)
            MuestraErrorDatos(345);
    }
}

// Reads lines a to b-1 as nodes. `siguiente` tells that another section follows; the checks on the
// section as a whole run only then. A row with errors is still added.
void LeeNudos(int a, int b, bool siguiente) {
    auto& v = vandrel();
    if (L().nudos) MuestraErrorDatos(10);
    L().nudos = true;
    // A second section replaces the rows of the first.
    v.NudosDim.assign(1, RegNudoDim{});
    std::set<int> vistos;
    bool hayConsumo = false;
    // Taken once here, so a unit given further down the file does not rescale these rows.
    const float f = v.FactorUnidadCaudal;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string& t = Texto(i);
        RegNudoDim n;
        // A number outside int16 arrives as 0, which the test for numbers below 1 also catches.
        if (!Entero(Campo(t, 1), n.NumNudo)) MuestraErrorDatos(200);
        n.Cota = Real(Campo(t, 2));
        if (!Entero(Campo(t, 3), n.NumHidrantesNudo)) MuestraErrorDatos(215);
        if (n.NumNudo < 1) MuestraErrorDatos(200);
        if (n.Cota > 4000) MuestraErrorDatos(210);
        if (n.NumHidrantesNudo < 0) MuestraErrorDatos(215);
        if (!vistos.insert(n.NumNudo).second) MuestraErrorDatos(205);
        // With option 2 the demand columns are not read at all, since the flows come with the
        // pipes.
        if (v.OpcionCaudalesDim != 2) {
            const float c4 = Real(Campo(t, 4)), c5 = Real(Campo(t, 5)), c6 = Real(Campo(t, 6));
            if (c4 < 0 || (v.OpcionCaudalesDim == 3 && (c5 < 0 || c6 < 0))) MuestraErrorDatos(220);
            if (n.NumHidrantesNudo > 1) {
                n.HidranteUnico = 0;
                n.DotacionMedia = c4 * f;
                // A variance scales with the square of the unit: in l/s the factor is 0.001, so
                // this column is multiplied by 0.000001.
                n.Varianza = c5 * f * f;
                n.DotacionTotal = c6 * f;
                // The mean cannot exceed the total. Code 235 is for a positive mean with a total
                // of 0, code 240 for the other cases.
                if (n.DotacionMedia > n.DotacionTotal)
                    MuestraErrorDatos(n.DotacionMedia > 0 && n.DotacionTotal == 0 ? 235 : 240);
                // A quantity that stays between 0 and T has a variance of at most T*T/4. With a
                // total of 2 m3/s the limit is 1.
                if (n.Varianza > 0.25f * n.DotacionTotal * n.DotacionTotal) MuestraErrorDatos(245);
                if (n.DotacionMedia > 20 || n.DotacionTotal > 20) MuestraErrorDatos(250);
            } else if (n.NumHidrantesNudo == 1) {
                n.HidranteUnico = -1;
                n.Dotacion = c4 * f;
                if (v.OpcionCaudalesDim == 3) n.GradosLibertad = c5;
                if (n.Dotacion > 1) MuestraErrorDatos(225);
                // Degrees of freedom are required only for option 3, and only when the hydrant has
                // a demand.
                if (v.OpcionCaudalesDim == 3 && n.Dotacion != 0 && n.GradosLibertad < 1) MuestraErrorDatos(255);
            }
            if (n.DotacionMedia > 0 || n.Dotacion > 0) hayConsumo = true;
        }
        v.NudosDim.push_back(n);
    }
    // Starts as the identity, each position holding its own index, with entry 0 included so that
    // it lines up with NudosDim.
    v.PosicionNudos.resize(v.NudosDim.size());
    for (std::size_t i = 0; i < v.PosicionNudos.size(); ++i)
        v.PosicionNudos[i] = static_cast<std::int16_t>(i);
    if (!siguiente) return;
    if (v.NumNudosDim() == 0)
        MuestraErrorDatos(25);
    else if (v.OpcionCaudalesDim != 2 && !hayConsumo)
        MuestraErrorDatos(230);
}

// Numbers of lines and downstream nodes read so far.
std::set<int>& NumerosLineas() {
    // Shared by the sized and the installed pipes, so a number may not repeat across the two
    // sections. LeeFicheroDatos clears it.
    static std::set<int> s;
    return s;
}
// Also shared by both pipe sections and cleared before each read. It lives outside Lectura, so
// resetting L() does not empty it.
std::unordered_set<int>& NudosAbajo() {
    static std::unordered_set<int> s;
    return s;
}

// Common end of both pipe readers: both kinds go into one list, in file order. The pipe is added
// even when a check reports an error.
void AnadeLinea(RegLineaDim l) {
    auto& v = vandrel();
    if (!NumerosLineas().insert(l.NumLinea).second) MuestraErrorDatos(305);
    CompruebaLinea(l, NudosAbajo());
    // Must come after CompruebaLinea, which would otherwise find this pipe's own node and report
    // 320 for every pipe.
    NudosAbajo().insert(l.NudoAbajo);
    v.LineasDim.push_back(std::move(l));
}

// Reads the four columns that both pipe sections share; the callers read the rest, whose columns
// differ.
void LeeLineaComun(const std::string& t, RegLineaDim& l) {
    if (!Entero(Campo(t, 1), l.NumLinea)) MuestraErrorDatos(300);
    if (!Entero(Campo(t, 2), l.NudoArriba) || !Entero(Campo(t, 3), l.NudoAbajo)) MuestraErrorDatos(315);
    l.Longitud = Real(Campo(t, 4));
}

void LeeTuberias(int a, int b, bool siguiente) {
    auto& v = vandrel();
    if (L().tuberias) MuestraErrorDatos(10);
    if (!L().nudos) MuestraErrorDatos(20);
    L().tuberias = true;
    int filas = 0;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string& t = Texto(i);
        RegLineaDim l;
        LeeLineaComun(t, l);
        l.LongEquiv = Real(Campo(t, 5));
        // From millimetres to metres: 0.1 in the file becomes 0.0001.
        l.Rugosidad = Real(Campo(t, 6)) / 1000.0;
        l.Caudal = Real(Campo(t, 7)) * v.FactorUnidadCaudal;
        AnadeLinea(std::move(l));
        ++filas;
    }
    if (!siguiente) return;
    // In this record -1 stands for yes and 0 for no.
    if (filas == 0) {
        v.HayTuberiasDim = 0;
        MuestraErrorDatos(30);
    } else {
        v.HayTuberiasDim = -1;
    }
}

// Has no check on the section as a whole. A repeated section is reported and its pipes join the
// earlier ones, but without nodes the rows are skipped, as their ends could not be checked.
void LeeTInstaladas(int a, int b, bool) {
    auto& v = vandrel();
    if (L().instaladas) {
        MuestraErrorDatos(10);
    } else if (!L().nudos) {
        MuestraErrorDatos(20);
        return;
    }
    L().instaladas = true;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string& t = Texto(i);
        RegLineaDim l;
        l.Instalada = -1;
        LeeLineaComun(t, l);
        l.Diametro = Real(Campo(t, 5)) / 1000.0f;
        l.LongEquiv = Real(Campo(t, 6));
        l.Rugosidad = Real(Campo(t, 7)) / 1000.0;
        l.Caudal = Real(Campo(t, 8)) * v.FactorUnidadCaudal;
        l.Referencia = Campo(t, 9);
        // Copied first because AnadeLinea takes over the contents of `l`.
        const float d = l.Diametro;
        const double k = l.Rugosidad;
        AnadeLinea(std::move(l));
        if (d > 3) MuestraErrorDatos(350);
        // A roughness of 0 is accepted here: BuscaMaterialPorDefecto later fills in that of the
        // default material. The upper limit is 0.01 m, or 10 mm.
        if (k != 0 && (k < 0 || k > 0.01)) MuestraErrorDatos(154);
        if (d == 0) MuestraErrorDatos(335);
        v.HayTuberiasInstaladas = -1;
    }
}

// Adds a minimum pressure to nodes already read, so it returns at once when there was no node
// section. A number that no node carries changes nothing.
void LeePresionesMinimas(int a, int b, bool) {
    auto& v = vandrel();
    if (L().presiones) {
        MuestraErrorDatos(10);
    } else if (!L().nudos) {
        MuestraErrorDatos(20);
        return;
    }
    L().presiones = true;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string& t = Texto(i);
        std::int16_t numero = 0;
        const bool ok = Entero(Campo(t, 1), numero);
        const float p = Real(Campo(t, 2));
        if (p < 0 || p > 200) MuestraErrorDatos(275);
        if (!ok) continue;
        for (int k = 1; k <= v.NumNudosDim(); ++k)
            if (v.NudosDim[static_cast<std::size_t>(k)].NumNudo == numero)
                v.NudosDim[static_cast<std::size_t>(k)].PresionMinima = p;
    }
}

// ---------------------------------------------------------------- [DISEÑO] …

std::string Clave(int i) {
    // Keys are told apart by their first four characters, so the rest of the word does not matter.
    // A shorter line gives a shorter key.
    return Texto(i).substr(0, 4);
}

// Moves the row just appended to its place by ascending Limite; the coefficients must not fall as
// the limits rise. With rows 0.2/0.05 and 0.4/0.10, a new 0.3/0.08 goes between them, while
// 0.3/0.12 is reported with `codigo` and stays last. Row 0 is unused.
void ColocaMargen(std::vector<FilaMargen>& filas, int codigo) {
    const int n = static_cast<int>(filas.size()) - 1;
    if (n <= 1) return;
    // A copy, since pop_back destroys the row it comes from.
    const FilaMargen nueva = filas[static_cast<std::size_t>(n)];
    for (int k = 1; k <= n - 1; ++k) {
        const FilaMargen& fk = filas[static_cast<std::size_t>(k)];
        if (nueva.Limite < fk.Limite) {
            if (nueva.Coeficiente <= fk.Coeficiente &&
                (k == 1 || nueva.Coeficiente >= filas[static_cast<std::size_t>(k - 1)].Coeficiente)) {
                filas.pop_back();
                filas.insert(filas.begin() + k, nueva);
                return;
            }
            MuestraErrorDatos(codigo);
        }
    }
}

// The value holds a diameter limit, a length limit and a percentage for each. A lone diameter
// number with no percentage is instead a fixed margin: "5" makes row {0.005, 0}, so MargenFijo
// becomes -1 and MargenSeguridad 5.
void LeeMargen(const std::string& valor) {
    auto& v = vandrel();
    const float a = Real(Campo(valor, 1)) / 1000.0f;
    // Text after the number, such as a unit, is ignored in this field.
    const float b = Inicial(Campo(valor, 2));
    if (a == 0 && b == 0) {
        v.MargenFijo = -1;
        v.MargenSeguridad = 0;
        return;
    }
    if (a != 0) v.MargenesDiametro.push_back({a, Real(Campo(valor, 3)) / 100.0f});
    if (b != 0) v.MargenesLongitud.push_back({b, Real(Campo(valor, 4)) / 100.0f});
    const int nd = static_cast<int>(v.MargenesDiametro.size()) - 1;
    const int nl = static_cast<int>(v.MargenesLongitud.size()) - 1;
    // Once there is a second diameter row or any length row, the margin comes from the tables and
    // is no longer fixed.
    if (nd != 1 || nl > 0) {
        v.MargenFijo = 0;
        ColocaMargen(v.MargenesDiametro, 140);
        ColocaMargen(v.MargenesLongitud, 142);
    } else if (v.MargenesDiametro[1].Coeficiente == 0) {
        v.MargenFijo = -1;
        // Multiplying by 1000 undoes the division above, so this margin stays in the file's own
        // unit. A negative one becomes 0.
        v.MargenSeguridad = std::max(0.0f, a * 1000.0f);
    }
}

// Keeps the rows by falling guarantee; a lower guarantee may not have a smaller hydrant limit.
// After 0.95/50, a new 0.99/10 takes row 1 and pushes 0.95/50 to row 2. After 0.99/10, a new
// 0.95/5 is reported with 135.
void LeeGarantia(const std::string& valor) {
    auto& v = vandrel();
    FilaGarantia g;
    g.Garantia = Real(Campo(valor, 1)) / 100.0f;
    g.LimiteHidrantes = EnteroInicial(Campo(valor, 2));
    v.GarantiasDim.push_back(g);
    const int n = static_cast<int>(v.GarantiasDim.size()) - 1;
    if (g.Garantia > 1 || g.Garantia <= 0) {
        MuestraErrorDatos(130);
        return;
    }
    if (n <= 1) return;
    if (g.Garantia != 0 && g.LimiteHidrantes == 0) {
        MuestraErrorDatos(135);
        return;
    }
    // `llevada` is the row still looking for a place. Each swap puts it in the table and picks up
    // the row it displaces.
    FilaGarantia llevada = g;
    for (int k = 1; k <= n - 1; ++k) {
        FilaGarantia& fk = v.GarantiasDim[static_cast<std::size_t>(k)];
        if (llevada.Garantia > fk.Garantia) std::swap(llevada, fk);
        if (llevada.Garantia < fk.Garantia && llevada.LimiteHidrantes < fk.LimiteHidrantes) {
            MuestraErrorDatos(135);
            break;
        }
    }
    // Runs after an early break too, so the row being carried is never lost.
    v.GarantiasDim[static_cast<std::size_t>(n)] = llevada;
}

void LeeDiseno(int a, int b, bool siguiente) {
    auto& v = vandrel();
    if (L().diseno) MuestraErrorDatos(10);
    // The pumping flows of the supply section are converted with the unit set here, so that
    // section has to come later.
    if (L().alimentacion) MuestraErrorDatos(110);
    L().diseno = true;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string clave = Clave(i);
        const std::string valor = ValorClave(Texto(i));
        const float x = Real(Campo(valor, 1));
        if (clave == "UNID") {
            std::int16_t c = 0;
            Entero(Campo(valor, 1), c);
            static const char* const unidades[] = {"m3/s", "m3/min", "m3/h", "l/s", "l/min", "l/h"};
            // Factors to m3/s, in the order of the names above: 3600 m3/h times 1/3600 is 1.
            static const float factores[] = {1.0f, 1.0f / 60, 1.0f / 3600, 1.0f / 1000, 1.0f / 60000,
                                             1.0f / 3600000};
            if (c >= 1 && c <= 6) {
                v.CodigoUnidadCaudal = c;
                v.UnidadCaudalDim = unidades[c - 1];
                v.FactorUnidadCaudal = factores[c - 1];
            } else {
                // An unknown code leaves the unit as it was.
                MuestraErrorDatos(115);
            }
        } else if (clave == "GRAV") {
            // A zero, missing or negative value keeps the default, as for the viscosity below.
            if (x > 0) v.Gravedad = x;
        } else if (clave == "VISC") {
            if (x > 0) v.ViscosidadCinematica = x;
        } else if (clave == "PESO") {
            v.PesoEspecifico = x;
        } else if (clave == "CAUD") {
            std::int16_t c = 0;
            Entero(Campo(valor, 1), c);
            if (c < 1 || c > 3) {
                c = 1;
                MuestraErrorDatos(120);
            }
            v.OpcionCaudalesDim = c;
        } else if (clave == "NHJR") {
            v.JornadaRiegoDim = x;
        } else if (clave == "GARA") {
            LeeGarantia(valor);
        } else if (clave == "MARG") {
            LeeMargen(valor);
        } else if (clave == "V_MA") {
            v.VMaxima = x;
            // Compared with VMinima as it stands now, which is the default unless its own line
            // came first.
            if (x > 10 || x < v.VMinima) MuestraErrorDatos(145);
        } else if (clave == "V_MI") {
            v.VMinima = x;
            if (x < 0.1f || x > v.VMaxima) MuestraErrorDatos(145);
        } else if (clave == "COEF") {
            v.CoefPerdidasMenores = std::max(0.0f, x / 100.0f);
        }
    }
    // Only option 3 needs the length of the irrigation day and at least one guarantee row.
    if (!siguiente || v.OpcionCaudalesDim != 3) return;
    if (v.JornadaRiegoDim <= 0 || v.JornadaRiegoDim > 24) MuestraErrorDatos(125);
    if (v.GarantiasDim.size() <= 1) MuestraErrorDatos(130);
}

void LeeDatosEconomicos(int a, int b, bool siguiente) {
    auto& v = vandrel();
    if (L().economicos) MuestraErrorDatos(10);
    L().economicos = true;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string clave = Clave(i);
        const std::string valor = ValorClave(Texto(i));
        const float x = Real(Campo(valor, 1));
        if (clave == "PERI") {
            v.PeriodoAmortizacionDim = x;
        } else if (clave == "TASA") {
            v.TasaInteresDim = x / 100.0f;
        } else if (clave == "TARI") {
            v.TarifaDim = valor;
        } else if (clave == "C_PO") {
            v.CostePotenciaDim = x;
            if (x < 0) MuestraErrorDatos(510);
        } else if (clave == "C_EN") {
            v.CosteEnergiaDim = x;
            if (x < 0) MuestraErrorDatos(515);
        } else if (clave == "INC_") {
            v.IncrementoAnualEnergiaDim = x / 100.0f;
            if (v.IncrementoAnualEnergiaDim > 0.25f || v.IncrementoAnualEnergiaDim < 0) MuestraErrorDatos(520);
        } else if (clave == "DISC") {
            v.DiscriminacionHorariaDim = valor;
        } else if (clave == "RECA") {
            // Filled from entry 1 to 4; LeeAlimentacion reads them again when it checks the
            // pumping hours.
            auto& r = v.RecargosDescuentosDim;
            for (int k = 1; k <= 4; ++k) {
                r[static_cast<std::size_t>(k)] = Real(Campo(valor, k)) / 100.0f;
                // Squaring tests both signs at once: anything beyond 200 % either way is reported.
                if (r[static_cast<std::size_t>(k)] * r[static_cast<std::size_t>(k)] > 4) MuestraErrorDatos(525);
            }
            if (r[1] < 0 || r[2] < 0 || r[4] > 0) MuestraErrorDatos(530);
        }
    }
    if (!siguiente) return;
    if (v.PeriodoAmortizacionDim < 1 || v.PeriodoAmortizacionDim > 200) MuestraErrorDatos(500);
    if (v.TasaInteresDim < 0 || v.TasaInteresDim > 1) MuestraErrorDatos(505);
}

// Reads the supply data and then, if another section follows, checks that they agree. The
// surcharges used at the end come from LeeDatosEconomicos and are taken as they are at that
// moment.
void LeeAlimentacion(int a, int b, bool siguiente) {
    auto& v = vandrel();
    auto& l = L();
    v.HayCotaDeposito = 0;
    v.HayPresionCabecera = 0;
    if (l.alimentacion) MuestraErrorDatos(10);
    l.alimentacion = true;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string clave = Clave(i);
        const std::string valor = ValorClave(Texto(i));
        const float x = Real(Campo(valor, 1));
        if (clave == "IMPU") {
            if (valor == "SI" || valor == "NO") {
                v.ImpulsionDim = valor == "SI" ? -1 : 0;
                l.impulsionDada = true;
            } else {
                MuestraErrorDatos(400);
            }
        } else if (clave == "INYE") {
            if (valor == "SI" || valor == "NO") {
                v.InyeccionDirectaDim = valor == "SI" ? -1 : 0;
                l.inyeccionDada = true;
            } else {
                MuestraErrorDatos(405);
            }
        } else if (clave == "COTA") {
            const std::string& t = Texto(i);
            // The first letter after "COTA" that is A, C or D chooses the level. In "COTA
            // ASPIRACION: 95" the space is skipped and A stores 95 as the suction level. Any other
            // character is reported and the search goes on.
            for (std::size_t c = 4; c < t.size(); ++c) {
                const char ch = t[c];
                if (ch == ' ') continue;
                if (ch == 'A') {
                    v.CotaAspiracionDim = x;
                    l.aspiracionDada = true;
                } else if (ch == 'C') {
                    v.CotaCabeceraDim = x;
                    l.cabeceraDada = true;
                } else if (ch == 'D') {
                    v.CotaDepositoDim = x;
                    v.HayCotaDeposito = -1;
                } else {
                    MuestraErrorDatos(410);
                    continue;
                }
                // Stops at the first letter recognised; without it, later letters of the same word
                // would set other levels too.
                break;
            }
            if (x > 4000) MuestraErrorDatos(440);
        } else if (clave == "PRES") {
            v.PresionCabeceraDim = x;
            v.HayPresionCabecera = -1;
        } else if (clave == "PERD") {
            v.PerdidasImpulsionDim = x;
        } else if (clave == "REND") {
            v.RendimientoBombeoDim = x / 100.0f;
            if (v.RendimientoBombeoDim < 0.2f || v.RendimientoBombeoDim > 1) MuestraErrorDatos(445);
        } else if (clave == "COSE") {
            v.CosenoFiDim = x;
            if (x > 1 || x < 0.5f) MuestraErrorDatos(450);
        } else if (clave == "HORA") {
            float suma = 0;
            for (int k = 1; k <= 4; ++k) {
                const float h = Real(Campo(valor, k));
                v.HorasBombeoDim[static_cast<std::size_t>(k)] = h;
                if (h < 0) MuestraErrorDatos(460);
                suma += h;
            }
            // 8760 is the number of hours in a year of 365 days.
            if (suma > 8760) MuestraErrorDatos(455);
        } else if (clave == "BOMB") {
            // Starts from 0 so that a repeated line does not add to the first. The volume uses the
            // hours already read, so the HORA line has to come before this one.
            v.VolumenBombeoAnual = 0;
            for (int k = 1; k <= 4; ++k) {
                const auto ik = static_cast<std::size_t>(k);
                v.CaudalBombeoDim[ik] = Real(Campo(valor, k)) * v.FactorUnidadCaudal;
                // m3/s times 3600 times hours gives m3: 0.1 m3/s over 1000 hours is 360000 m3.
                v.VolumenBombeoAnual += v.CaudalBombeoDim[ik] * 3600 * v.HorasBombeoDim[ik];
            }
        }
    }
    if (!siguiente) return;
    // Without a clear SI or NO it is unknown which set of rules applies, so the rest is skipped.
    if (!l.impulsionDada) {
        MuestraErrorDatos(400);
        return;
    }
    if (v.ImpulsionDim == -1) {
        if (!l.aspiracionDada) MuestraErrorDatos(415);
        if (!l.inyeccionDada) {
            MuestraErrorDatos(405);
        } else if (v.InyeccionDirectaDim == 0) {
            if (v.HayCotaDeposito && v.CotaDepositoDim - v.PerdidasImpulsionDim - v.CotaAspiracionDim <= 0)
                MuestraErrorDatos(430);
        } else if (!l.cabeceraDada || v.CotaCabeceraDim <= 0) {
            MuestraErrorDatos(420);
        } else if (v.PresionCabeceraDim < 0) {
            MuestraErrorDatos(425);
        }
        if (v.RendimientoBombeoDim == 0 || v.CosenoFiDim == 0) MuestraErrorDatos(470);
        if (v.VolumenBombeoAnual == 0) MuestraErrorDatos(475);
        const auto& h = v.HorasBombeoDim;
        const auto& r = v.RecargosDescuentosDim;
        // Hours in the fourth period select the four-period limits, which add up to 8760.
        if (h[4] != 0) {
            if (h[1] > 1494 || h[2] > 2490 || h[3] > 1992 || h[4] > 2784) MuestraErrorDatos(460);
        } else if (r[1] > 0) {
            if (h[1] > 1460) MuestraErrorDatos(460);
            // With a discount in period 3, periods 2 and 3 have their own limits; otherwise they
            // share 7300, the sum of 4380 and 2920. Together with the 1460 of period 1 that is
            // again 8760.
            if ((r[3] < 0 && (h[3] > 2920 || h[2] > 4380)) || (r[3] >= 0 && h[2] + h[3] > 7300))
                MuestraErrorDatos(460);
        }
    } else if (v.CotaDepositoDim <= 0) {
        MuestraErrorDatos(435);
    }
}

// ---------------------------------------------------------------- catalogue

void LeeMateriales(int a, int b, bool siguiente) {
    auto& v = vandrel();
    if (L().materiales) MuestraErrorDatos(10);
    L().materiales = true;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string& t = Texto(i);
        RegMaterialDim m;
        if (!Entero(Campo(t, 1), m.IdMaterial)) MuestraErrorDatos(150);
        m.Denominacion = Campo(t, 2);
        m.Rugosidad = Real(Campo(t, 3)) / 1000.0;
        m.Fabricante = Campo(t, 4);
        if (m.IdMaterial <= 0) MuestraErrorDatos(150);
        if (m.Rugosidad == 0) MuestraErrorDatos(152);
        if (m.Rugosidad < 0 || m.Rugosidad > 0.01) MuestraErrorDatos(154);
        // A repeated number is reported but the material is still added. Unlike the node table,
        // this list has no unused entry 0.
        for (const auto& x : v.MaterialesDim)
            if (x.IdMaterial == m.IdMaterial) {
                MuestraErrorDatos(156);
                break;
            }
        v.MaterialesDim.push_back(std::move(m));
    }
    if (siguiente && v.MaterialesDim.empty()) MuestraErrorDatos(50);
}

// Attaches each pressure class to its material. Without a materials section the rows are still
// read, and each then fails with 168.
void LeeTimbrajes(int a, int b, bool siguiente) {
    auto& v = vandrel();
    if (L().timbrajes) {
        MuestraErrorDatos(10);
    } else if (!L().materiales) {
        MuestraErrorDatos(20);
    }
    L().timbrajes = true;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string& t = Texto(i);
        std::int16_t idMaterial = 0;
        Entero(Campo(t, 2), idMaterial);
        RegTimbrajeDim c;
        if (!Entero(Campo(t, 1), c.IdTimbraje)) MuestraErrorDatos(160);
        c.PresMax = Real(Campo(t, 3));
        c.Holgura = Real(Campo(t, 4));
        bool encontrado = false;
        for (auto& m : v.MaterialesDim) {
            if (m.IdMaterial != idMaterial) continue;
            encontrado = true;
            L().timbrajeValido = true;
            if (c.IdTimbraje < 1) MuestraErrorDatos(160);
            if (c.PresMax == 0) MuestraErrorDatos(162);
            for (const auto& e : m.Timbrajes) {
                if (e.IdTimbraje == c.IdTimbraje) MuestraErrorDatos(164);
                if (e.PresMax == c.PresMax && e.Holgura == c.Holgura) MuestraErrorDatos(166);
            }
            // Keeps the classes by ascending PresMax; equal values go after those already there.
            // With 6 and 16 present, 10 goes between them.
            const auto pos = std::find_if(m.Timbrajes.begin(), m.Timbrajes.end(),
                                          [&](const RegTimbrajeDim& e) { return e.PresMax > c.PresMax; });
            m.Timbrajes.insert(pos, c);
        }
        if (!encontrado) MuestraErrorDatos(168);
    }
    if (siguiente && !L().timbrajeValido) MuestraErrorDatos(55);
}

// Attaches each diameter to a class of a material. Rows whose material or class is unknown are
// skipped and do not count in NumDiametrosLeidos.
void LeeDiametros(int a, int b, bool siguiente) {
    auto& v = vandrel();
    if (L().diametros) {
        MuestraErrorDatos(10);
    } else if (!L().timbrajes) {
        MuestraErrorDatos(20);
    }
    L().diametros = true;
    for (int i = a; i < b; ++i) {
        if (Vacia(i)) continue;
        const std::string& t = Texto(i);
        std::int16_t idMaterial = 0, idTimbraje = 0;
        Entero(Campo(t, 1), idMaterial);
        Entero(Campo(t, 2), idTimbraje);
        const auto m = std::find_if(v.MaterialesDim.begin(), v.MaterialesDim.end(),
                                    [&](const RegMaterialDim& x) { return x.IdMaterial == idMaterial; });
        if (m == v.MaterialesDim.end()) {
            MuestraErrorDatos(176);
            continue;
        }
        const auto c = std::find_if(m->Timbrajes.begin(), m->Timbrajes.end(),
                                    [&](const RegTimbrajeDim& x) { return x.IdTimbraje == idTimbraje; });
        if (c == m->Timbrajes.end()) {
            MuestraErrorDatos(174);
            continue;
        }
        RegDiametroDim d;
        d.Diametro = Real(Campo(t, 3)) / 1000.0f;
        d.Referencia = Campo(t, 4);
        d.Precio = Real(Campo(t, 5));
        ++v.NumDiametrosLeidos;
        if (d.Diametro <= 0 || d.Diametro > 3000) MuestraErrorDatos(172);
        // The reference "0" may repeat; any other must be unique within its own pressure class.
        if (d.Referencia != "0")
            for (const auto& e : c->Diametros)
                if (e.Referencia == d.Referencia) {
                    MuestraErrorDatos(170);
                    break;
                }
        const auto pos = std::find_if(c->Diametros.begin(), c->Diametros.end(),
                                      [&](const RegDiametroDim& e) { return e.Diametro > d.Diametro; });
        c->Diametros.insert(pos, std::move(d));
    }
    if (siguiente && v.NumDiametrosLeidos == 0) MuestraErrorDatos(60);
}

// ---------------------------------------------------------------- frame

void LeeLineas() {
    // Empty lines are kept, so an index matches the line's place in the file. A newline at the
    // very end adds no extra line.
    auto& l = L();
    l.mayusculas.clear();
    const std::string& c = l.contenido;
    std::size_t p = 0;
    while (p < c.size()) {
        std::size_t e = c.find('\n', p);
        if (e == std::string::npos) e = c.size();
        std::string linea = c.substr(p, e - p);
        p = e + 1;
        for (char& ch : linea)
            if (ch == '\t' || ch == '\r' || ch == '\0') ch = ' ';
        // The cut is made at the first semicolon, even one inside quotes.
        if (const auto q = linea.find(';'); q != std::string::npos) linea.resize(q);
        l.mayusculas.push_back(Mayusculas(Recorta(linea)));
    }
}

void LeeSecciones() {
    using Lector = void (*)(int, int, bool);
    // A null reader marks a section that is known but whose content is not read. Names are
    // compared by the four characters after the bracket.
    struct Seccion {
        const char* nombre;
        Lector lector;
    };
    static const Seccion secciones[] = {
        {"TITU", nullptr},         {"DISE", LeeDiseno},       {"DATO", LeeDatosEconomicos},
        {"ALIM", LeeAlimentacion}, {"NUDO", LeeNudos},        {"TUBE", LeeTuberias},
        {"TINS", LeeTInstaladas},  {"PRES", LeePresionesMinimas}, {"MATE", LeeMateriales},
        {"TIMB", LeeTimbrajes},    {"DIAM", LeeDiametros},    {"VRPS", nullptr},
    };
    const int n = static_cast<int>(L().mayusculas.size());
    std::vector<std::string> vistas;
    bool abierta = false;
    for (int i = 0; i < n; ++i) {
        const std::string& t = Texto(i);
        if (t.empty()) continue;
        if (t[0] != '[') {
            if (!abierta) MuestraErrorDatos(15);
            continue;
        }
        abierta = true;
        const std::string nombre = t.substr(1, 4);
        // The repeat is reported, but the section's reader is still called.
        if (std::find(vistas.begin(), vistas.end(), nombre) != vistas.end()) MuestraErrorDatos(10);
        vistas.push_back(nombre);
        int fin = i + 1;
        while (fin < n && (Texto(fin).empty() || Texto(fin)[0] != '['))
            ++fin;
        // False for the last section of the file, whose reader then leaves out its closing checks.
        // A header with a null reader also counts as a following section.
        const bool siguiente = fin < n;
        const auto s = std::find_if(std::begin(secciones), std::end(secciones),
                                    [&](const Seccion& x) { return nombre == x.nombre; });
        if (s == std::end(secciones))
            MuestraErrorDatos(105);
        else if (s->lector)
            s->lector(i + 1, fin, siguiente);
    }
}

// Checks what no single reader can: sections that never appeared and figures that depend on
// several of them.
void CompruebaSecciones() {
    auto& v = vandrel();
    const auto& l = L();
    if (!l.tuberias) {
        // Code 45 when there are nodes but no pipes, code 40 when both are absent.
        MuestraErrorDatos(l.nudos ? 45 : 40);
        v.HayTuberiasDim = 0;
    }
    if (v.NumDiametrosLeidos == 0) MuestraErrorDatos(60);
    if (!l.alimentacion) MuestraErrorDatos(400);
    if (!l.economicos) MuestraErrorDatos(550);
    if (v.ImpulsionDim == -1) {
        if (v.CostePotenciaDim < 0) MuestraErrorDatos(510);
        if (v.CosteEnergiaDim < 0) MuestraErrorDatos(515);
    }
    // When every node is fed by exactly one pipe and the source is node 0, the counts agree: 0 to
    // 1, 1 to 2 and 1 to 3 make three pipes and three nodes. Installed pipes count too.
    if (v.NumNudosDim() != v.NumLineasDim()) MuestraErrorDatos(555);
}

} // namespace

// Gives field k, counted from 1, or "" when there are fewer. Quotes keep spaces together: in 12
// "PVC 10" 0,5 the second field is PVC 10. An unclosed quote runs to the end of the text.
std::string Campo(const std::string& texto, int k) {
    std::size_t p = 0;
    for (int i = 1;; ++i) {
        while (p < texto.size() && (texto[p] == ' ' || texto[p] == '\t'))
            ++p;
        if (p >= texto.size()) return "";
        std::size_t fin;
        std::string campo;
        if (texto[p] == '"') {
            fin = texto.find('"', p + 1);
            if (fin == std::string::npos) fin = texto.size();
            campo = texto.substr(p + 1, fin - p - 1);
            // Steps over the closing quote, which would otherwise open the next field.
            if (fin < texto.size()) ++fin;
        } else {
            fin = p;
            while (fin < texto.size() && texto[fin] != ' ' && texto[fin] != '\t')
                ++fin;
            campo = texto.substr(p, fin - p);
        }
        if (i == k) return campo;
        p = fin;
    }
}

// Cuts at the first colon, so the value may contain others. Without a colon the value is empty and
// its numbers read as 0.
std::string ValorClave(const std::string& linea) {
    const auto p = linea.find(':');
    return p == std::string::npos ? std::string() : Recorta(linea.substr(p + 1));
}

void ValoresPorDefecto() {
    vandrel() = DatosVandrel{};
}

// Only loads and converts the text; LeeFicheroDatos() must follow to interpret it. On failure it
// shows the reason, cancels the assistant and returns false.
bool AbreFicheroDatos(const std::string& ruta) {
    std::string motivo;
    L().contenido.clear();
    if (LeeFicheroEntero(ruta, L().contenido, &motivo)) {
        // The file is in the 8-bit code page its writer uses.
        L().contenido = texto::DesdeWin1252(L().contenido);
        return true;
    }
    MsgBox("No se pudo leer el fichero " + ruta + varsdi1::Salto + motivo, Icono::Error);
    varsdi1::CancelaAsistente();
    return false;
}

// For text already in memory; no code page conversion is done here.
void LeeFicheroDatos(const std::string& contenido) {
    L().contenido = contenido;
    LeeFicheroDatos();
}

void LeeFicheroDatos() {
    // Taken out first, since the reset on the next line would wipe the text along with the flags.
    std::string contenido = std::move(L().contenido);
    L() = Lectura{};
    L().contenido = std::move(contenido);
    NumerosLineas().clear();
    NudosAbajo().clear();
    ValoresPorDefecto();
    LeeLineas();
    LeeSecciones();
    CompruebaSecciones();
    Errores::EscribeErroresLectura();
    // Both steps rely on complete data, so after any error the default material and the price laws
    // keep their initial values.
    if (vandrel().ErroresLectura.empty()) {
        BuscaMaterialPorDefecto();
        AjustaLeyPrecios();
    }
    L().contenido.clear();
}

// Picks the first material with at least one diameter in some pressure class; 0 means there is
// none. Installed pipes read with roughness 0 then take that material's value, while sized pipes
// are left as they are.
void BuscaMaterialPorDefecto() {
    auto& v = vandrel();
    v.MaterialPorDefecto = 0;
    for (int m = 1; m <= v.NumMaterialesDim() && v.MaterialPorDefecto == 0; ++m)
        for (const auto& c : v.Material(m).Timbrajes)
            if (!c.Diametros.empty()) {
                v.MaterialPorDefecto = m;
                break;
            }
    if (v.MaterialPorDefecto == 0) return;
    const double k = v.Material(v.MaterialPorDefecto).Rugosidad;
    for (auto& l : v.LineasDim)
        if (l.Instalada == -1 && l.Rugosidad == 0) l.Rugosidad = k;
}

// Fits price = b * D^a for each pressure class of the default material, as a straight line through
// the logarithms. With 0.1 m at 10 and 0.2 m at 40, a = ln 4 / ln 2 = 2 and b = 10 / 0.01 = 1000.
// BuscaMaterialPorDefecto must have run before.
void AjustaLeyPrecios() {
    auto& v = vandrel();
    v.ExponentePrecio.clear();
    v.CoeficientePrecio.clear();
    if (v.MaterialPorDefecto == 0) return;
    for (const auto& c : v.Material(v.MaterialPorDefecto).Timbrajes) {
        double sx = 0, sy = 0, sxy = 0, sxx = 0;
        bool valida = true;
        std::set<float> distintos;
        for (const auto& d : c.Diametros) {
            // Logarithms need positive numbers, so one such row drops the fit for the whole class.
            if (!(d.Diametro > 0) || !(d.Precio > 0)) valida = false;
            if (!valida) break;
            distintos.insert(d.Diametro);
            const double x = std::log(static_cast<double>(d.Diametro)), y = std::log(static_cast<double>(d.Precio));
            sx += x;
            sy += y;
            sxy += x * y;
            sxx += x * x;
        }
        double a = 0, b = 0;
        // Two different diameters are the least that fix a slope. Counting them directly does not
        // depend on rounding, which could leave `den` slightly above 0 when all are equal.
        if (valida && distintos.size() >= 2) {
            const double n = static_cast<double>(c.Diametros.size());
            const double den = sxx - sx * sx / n;
            if (den > 0) {
                a = (sxy - sx * sy / n) / den;
                // The line's intercept is ln b, hence the exponential.
                b = std::exp(sy / n - a * sx / n);
                if (!std::isfinite(a) || !std::isfinite(b)) a = b = 0;
            }
        }
        // Stored even when no fit was possible, as 0 and 0, so that entry i of both lists belongs
        // to class i.
        v.ExponentePrecio.push_back(a);
        v.CoeficientePrecio.push_back(b);
    }
}

} // namespace ombrex::Ent_Datos
