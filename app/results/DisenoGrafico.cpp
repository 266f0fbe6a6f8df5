/*
 * Works out the geometry and colours of an evolution chart as plain numbers, with no drawing and
 * no state kept between calls. The caller passes in sizes and, where text matters, a function that
 * measures it, and gets back a small struct or list to draw from. Time labels, legend rows and
 * value axes are each solved separately by trying the roomiest or finest arrangement first and
 * giving way until it fits. Series colours take two steps: ColoresSeries turns titles into colour
 * numbers and ColorSerie turns a number into a palette entry. The Lab functions measure how far
 * apart two such colours look.
 */
#include "DisenoGrafico.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ombrex::evolucion {

std::vector<std::string> LineasEtiqueta(const std::string& texto) {
    // "1 día, 00:00:00": the day and the clock, each whole, one above the other.
    const auto coma = texto.find(", ");
    const auto dia = texto.find(" día");
    // A comma that comes before the day word is no day and clock separator, so such a label stays
    // whole. "2 días, 06:00:00" splits into "2 días," and "06:00:00": the comma stays on the first
    // line and the space after it is dropped.
    if (coma == std::string::npos || dia == std::string::npos || dia > coma) return {texto};
    return {texto.substr(0, coma + 1), texto.substr(coma + 2)};
}

RotulosTiempo ColocaRotulos(const std::vector<std::string>& etiquetas, double anchoEje,
                            const std::function<double(const std::string&)>& ancho, double linea) {
    RotulosTiempo r;
    const int n = static_cast<int>(etiquetas.size());
    if (n == 0) return r;
    // Each instant owns an equal share of the axis. The divisions below need anchoEje above zero.
    const double porInstante = anchoEje / n;
    std::vector<double> anchos(etiquetas.size());
    std::vector<int> lineas(etiquetas.size());
    double mayor = 0;
    int masLineas = 1;
    for (std::size_t i = 0; i < etiquetas.size(); ++i) {
        const std::vector<std::string> l = LineasEtiqueta(etiquetas[i]);
        for (const std::string& t : l)
            anchos[i] = std::max(anchos[i], ancho(t));
        lineas[i] = static_cast<int>(l.size());
        mayor = std::max(mayor, anchos[i]);
        masLineas = std::max(masLineas, lineas[i]);
    }
    // Across when every instant's label fits in its own share of the axis.
    if (mayor <= porInstante) {
        r.Paso = 1;
        for (int i = 1; i <= n; ++i)
            r.Instantes.push_back(i);
        // One label of two lines deepens the whole strip, since the labels share the same height.
        r.Alto = masLineas * linea;
        return r;
    }
    // Upright, each label as wide as its lines are high: the smallest step at
    // which every label clears its neighbour.
    r.Verticales = true;
    const auto cabe = [&](int paso) {
        for (int i = 0; i + paso < n; i += paso)
            if (paso * porInstante < (lineas[static_cast<std::size_t>(i)] +
                                      lineas[static_cast<std::size_t>(i + paso)]) * linea / 2)
                return false;
        return true;
    };
    // No smaller step could clear even one-line labels, so the search starts here. Which labels
    // become neighbours changes with the step, hence the test of each one in turn. At n or beyond
    // only the first instant is labelled.
    int paso = std::max(1, static_cast<int>(std::ceil(linea / porInstante)));
    while (paso < n && !cabe(paso))
        ++paso;
    r.Paso = paso;
    for (int i = 1; i <= n; i += paso) {
        r.Instantes.push_back(i);
        // Upright, a label's width becomes its depth; only the instants that carry a label count.
        r.Alto = std::max(r.Alto, anchos[static_cast<std::size_t>(i - 1)]);
    }
    return r;
}

FilasLeyenda ColocaLeyenda(const std::vector<double>& anchos, double anchoDisponible, double separacion,
                           int maxFilas, const std::function<double(int)>& anchoCuenta) {
    FilasLeyenda r;
    double ocupado = 0;
    for (std::size_t i = 0; i < anchos.size(); ++i) {
        // A row's first entry goes in without a width check, so an entry wider than the legend
        // still gets a row instead of blocking those after it.
        const bool cabeEnLaFila = !r.Filas.empty() && ocupado + separacion + anchos[i] <= anchoDisponible;
        if (!cabeEnLaFila) {
            if (static_cast<int>(r.Filas.size()) >= maxFilas) break;
            r.Filas.emplace_back();
            ocupado = anchos[i];
        } else {
            ocupado += separacion + anchos[i];
        }
        r.Filas.back().push_back(static_cast<int>(i));
        ++r.Mostradas;
    }
    r.SinMostrar = static_cast<int>(anchos.size()) - r.Mostradas;
    if (r.SinMostrar == 0 || !anchoCuenta) return r;
    // The count closes the last row, or a row of its own where one is left;
    // else the last entries shown give it their place.
    const auto anchoFila = [&](const std::vector<int>& f) {
        double a = 0;
        for (int k : f)
            a += anchos[static_cast<std::size_t>(k)];
        return a + (f.empty() ? 0 : (f.size() - 1) * separacion);
    };
    // The closing entry is measured again on each pass because its number grows as entries are
    // removed. Four entries of 40, 10 apart, in one row of 100 first show two; a count 30 wide
    // would need 90 + 10 + 30, so the second entry goes, and 40 + 10 + 30 fits with three entries
    // counted.
    while (r.Mostradas > 0) {
        const double cuenta = anchoCuenta(r.SinMostrar);
        if (anchoFila(r.Filas.back()) + separacion + cuenta <= anchoDisponible) break;
        // Entries are left over only once maxFilas rows are in use, so a row is free here only
        // after an earlier pass emptied the last one.
        if (static_cast<int>(r.Filas.size()) < maxFilas && cuenta <= anchoDisponible) {
            r.Filas.emplace_back();
            break;
        }
        r.Filas.back().pop_back();
        if (r.Filas.back().empty()) r.Filas.pop_back();
        --r.Mostradas;
        ++r.SinMostrar;
        // With no row left there is no closing entry either: the caller gets empty Filas and
        // SinMostrar holding the full count.
        if (r.Filas.empty()) return r;
    }
    // With maxFilas at zero the loop above does not run and Filas has no last row to add to.
    if (r.Mostradas == 0) return r;
    r.Filas.back().push_back(FilasLeyenda::Cuenta);
    return r;
}

std::string TextoSinNombrar(int k) {
    return "y " + std::to_string(k) + (k == 1 ? " serie más sin nombrar" : " series más sin nombrar");
}

EscalaValores MarcasValores(double minimo, double maximo, double alto, double altoRotulo, int maxMarcas) {
    EscalaValores r;
    // Written as a negated comparison so that NaN fails it too; the default scale from 0 to 1
    // comes back.
    if (!(minimo <= maximo) || !std::isfinite(minimo) || !std::isfinite(maximo)) return r;
    // The gridlines at the first step below the values and the first above;
    // a single value gets room on either side.
    const double margen = maximo > minimo ? 0 : std::max(1.0, std::fabs(maximo) * 0.1);
    // A lone 50 gets a margin of 5 and spans 45 to 55; a lone 3 gets the minimum margin of 1 and
    // spans 2 to 4. The span is therefore above zero for the logarithm below.
    const double bajo = minimo - margen, tope = maximo + margen;
    // Two gridlines at least a number's height apart.
    const int caben = std::max(
        2, std::min(maxMarcas, altoRotulo > 0 ? static_cast<int>(std::floor(alto / altoRotulo)) + 1 : maxMarcas));
    // Starts about a decade below the step that would just span the values, so the first step that
    // fits is also the smallest. For 3 to 47 with room for 7 gridlines the search begins at 0.1; a
    // step of 5 would need 11 gridlines, and 10 gives 0 to 50 with 6.
    double paso = std::pow(10.0, std::floor(std::log10((tope - bajo) / (caben - 1))) - 1);
    for (int intento = 0; intento < 64; ++intento) {
        for (const double m : {1.0, 2.0, 2.5, 5.0}) {
            const double p = m * paso;
            // The small tolerance keeps a value that lies on a gridline there: 0.3 / 0.1 comes out
            // just under 3, and floor alone would start the axis at 0.2.
            const double desde = std::floor(bajo / p + 1e-9) * p, hasta = std::ceil(tope / p - 1e-9) * p;
            const int marcas = static_cast<int>(std::lround((hasta - desde) / p)) + 1;
            if (marcas <= caben) {
                r.Desde = desde;
                r.Hasta = hasta;
                r.Marcas = std::max(2, marcas);
                // When both ends round onto the same multiple, one more step supplies the second
                // gridline.
                if (marcas < 2) r.Hasta = desde + p;
                // As many decimals as the step has.
                r.Decimales = 0;
                while (r.Decimales < 12 && std::fabs(p * std::pow(10.0, r.Decimales) -
                                                     std::round(p * std::pow(10.0, r.Decimales))) > 1e-6)
                    ++r.Decimales;
                return r;
            }
        }
        paso *= 10;
    }
    r.Desde = bajo;
    r.Hasta = tope;
    return r;
}

EscalaLogaritmica MarcasLogaritmicas(double minimo, double maximo, double alto, double altoRotulo) {
    EscalaLogaritmica r;
    if (!(minimo > 0) || !(minimo <= maximo) || !std::isfinite(maximo)) return r;
    // A value a hair off its power of ten (0,001 read from a single) is on it.
    constexpr double casi = 1e-6;
    r.Desde = static_cast<int>(std::floor(std::log10(minimo) + casi));
    // Values from 0.02 to 30 give decades -2 to 2. A lone 100 gives 2 to 3, as the axis needs some
    // height to divide by.
    r.Hasta = std::max(r.Desde + 1, static_cast<int>(std::ceil(std::log10(maximo) - casi)));
    const int decadas = r.Hasta - r.Desde;
    const double porDecada = alto / decadas;
    // With 8 decades on a height of 100 and numbers 30 high, steps 1 and 2 leave 12.5 and 25, so
    // every third decade is numbered.
    while (r.Paso < decadas && r.Paso * porDecada < altoRotulo)
        ++r.Paso;
    return r;
}

std::vector<int> DecadasNumeradas(const EscalaLogaritmica& e) {
    std::vector<int> r;
    // The lower limit of 1 keeps the loop moving if a scale arrives with Paso at zero.
    for (int k = e.Desde; k <= e.Hasta; k += std::max(1, e.Paso))
        r.push_back(k);
    return r;
}

int DecimalesDecada(int exponente) {
    return std::max(0, -exponente);
}

std::vector<int> ColoresSeries(const std::vector<std::string>& titulos) {
    std::vector<int> r(titulos.size());
    int siguiente = 0;
    for (std::size_t i = 0; i < titulos.size(); ++i) {
        // The lower limit of a band follows its upper one under the same title.
        const bool segundaDeBanda = i > 0 && titulos[i].find("Alarma") != std::string::npos &&
                                    titulos[i] == titulos[i - 1] && (i < 2 || r[i - 2] != r[i - 1]);
        // Comparing the two previous colours tells a finished pair from an open one, so four equal
        // alarm titles in a row get colours 0, 0, 1, 1 and not one shared colour. Equal titles
        // without "Alarma" stay separate.
        r[i] = segundaDeBanda ? r[i - 1] : siguiente++;
    }
    return r;
}

namespace {

// Colours told apart on a white page: strong hues first. Black is the one
// colour darker than L* 30, none lighter than L* 72 (it would fade on the
// page), and any two at least 20 apart in CIEDE2000.
constexpr std::array<Rgb, 20> Paleta{{{0, 0, 255},     {220, 0, 0},     {0, 150, 0},     {0, 0, 0},
                                      {15, 180, 255},  {240, 135, 225}, {225, 165, 15},  {0, 105, 105},
                                      {120, 90, 30},   {120, 90, 105},  {165, 180, 165}, {240, 150, 135},
                                      {105, 120, 225}, {240, 15, 120},  {0, 90, 30},     {195, 30, 255},
                                      {165, 180, 60},  {165, 165, 195}, {0, 165, 165},   {135, 0, 120}}};

} // namespace

Rgb ColorSerie(int k) {
    const int n = static_cast<int>(Paleta.size());
    // The remainder of a negative number is negative in C++, so it is shifted and reduced again:
    // -1 gives the last entry, 20 the first.
    return Paleta[static_cast<std::size_t>(((k % n) + n) % n)];
}

int ColoresDistintos() {
    return static_cast<int>(Paleta.size());
}

Lab ALab(const Rgb& c) {
    const auto lineal = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // The matrix below holds for linear light, so the sRGB curve is undone first. Dividing by the
    // white point then brings white to about 1 on each axis, which yields L 100 with a and b near
    // 0.
    const double r = lineal(c.r), g = lineal(c.g), b = lineal(c.b);
    const double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

double DiferenciaColor(const Rgb& a, const Rgb& b) {
    const Lab p = ALab(a), q = ALab(b);
    return std::hypot(p.L - q.L, p.a - q.a, p.b - q.b);
}

double Diferencia2000(const Lab& p, const Lab& q) {
    constexpr double pi = 3.14159265358979323846;
    const auto rad = [](double g) { return g * pi / 180; };
    const auto grados = [](double r) { return r * 180 / pi; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cm = (c1 + c2) / 2;
    // Stretches the a axis for dull colours: g is 0.5 at grey and falls towards 0 as chroma grows.
    const double c7 = std::pow(cm, 7), g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    const auto tono = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = grados(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = tono(p.b, a1), h2 = tono(q.b, a2);
    const double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        // Takes the short way round the hue circle: from 350 to 10 is 20 degrees, not -340.
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lm = (p.L + q.L) / 2, cmp = (c1p + c2p) / 2;
    // If one colour is grey its hue is 0, so the plain sum is already the other's hue. Otherwise
    // the mean must lie on the short arc: 350 and 10 average to 0, not 180.
    double hm = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180) hm = (h1 + h2) / 2;
        else if (h1 + h2 < 360) hm = (h1 + h2 + 360) / 2;
        else hm = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                     0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    const double giro = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double cmp7 = std::pow(cmp, 7), rc = 2 * std::sqrt(cmp7 / (cmp7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
    const double sc = 1 + 0.045 * cmp, sh = 1 + 0.015 * cmp * t;
    // Couples the chroma and hue differences for saturated blues; away from hue 275 `giro` fades
    // and the term vanishes.
    const double rt = -std::sin(rad(2 * giro)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

double Diferencia2000(const Rgb& a, const Rgb& b) {
    return Diferencia2000(ALab(a), ALab(b));
}

FormaMarcador MarcadorSerie(int orden) {
    static constexpr FormaMarcador formas[] = {FormaMarcador::Rombo,     FormaMarcador::Cuadrado,
                                               FormaMarcador::Triangulo, FormaMarcador::Aspa,
                                               FormaMarcador::Estrella,  FormaMarcador::Circulo,
                                               FormaMarcador::Mas};
    // `orden` must not be negative. The eighth series starts again at Rombo and is told from the
    // first by its colour.
    return formas[static_cast<std::size_t>(orden) % std::size(formas)];
}

} // namespace ombrex::evolucion
