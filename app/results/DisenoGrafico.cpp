#include "DisenoGrafico.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ombrex::evolucion {

std::vector<std::string> LineasEtiqueta(const std::string& texto) {
    // "1 día, 00:00:00": the day and the clock, each whole, one above the other.
    const auto coma = texto.find(", ");
    const auto dia = texto.find(" día");
    if (coma == std::string::npos || dia == std::string::npos || dia > coma) return {texto};
    return {texto.substr(0, coma + 1), texto.substr(coma + 2)};
}

RotulosTiempo ColocaRotulos(const std::vector<std::string>& etiquetas, double anchoEje,
                            const std::function<double(const std::string&)>& ancho, double linea) {
    RotulosTiempo r;
    const int n = static_cast<int>(etiquetas.size());
    if (n == 0) return r;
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
    int paso = std::max(1, static_cast<int>(std::ceil(linea / porInstante)));
    while (paso < n && !cabe(paso))
        ++paso;
    r.Paso = paso;
    for (int i = 1; i <= n; i += paso) {
        r.Instantes.push_back(i);
        r.Alto = std::max(r.Alto, anchos[static_cast<std::size_t>(i - 1)]);
    }
    return r;
}

FilasLeyenda ColocaLeyenda(const std::vector<double>& anchos, double anchoDisponible, double separacion,
                           int maxFilas) {
    FilasLeyenda r;
    double ocupado = 0;
    for (std::size_t i = 0; i < anchos.size(); ++i) {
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
    return r;
}

std::vector<int> ColoresSeries(const std::vector<std::string>& titulos) {
    std::vector<int> r(titulos.size());
    int siguiente = 0;
    for (std::size_t i = 0; i < titulos.size(); ++i) {
        // The lower limit of a band follows its upper one under the same title.
        const bool segundaDeBanda = i > 0 && titulos[i].find("Alarma") != std::string::npos &&
                                    titulos[i] == titulos[i - 1] && (i < 2 || r[i - 2] != r[i - 1]);
        r[i] = segundaDeBanda ? r[i - 1] : siguiente++;
    }
    return r;
}

namespace {

// Strong hues and dark shades first, the lighter ones after; any two at
// least 30 apart in L*a*b*, none so light that it fades on the white page.
constexpr std::array<Rgb, 20> Paleta{{{0, 0, 200},     {220, 0, 0},     {0, 150, 0},     {255, 128, 0},
                                      {150, 0, 200},   {0, 180, 200},   {130, 70, 0},    {255, 60, 200},
                                      {128, 128, 0},   {0, 0, 0},       {100, 150, 255}, {140, 220, 0},
                                      {128, 0, 64},    {128, 128, 128}, {230, 190, 0},   {0, 90, 90},
                                      {0, 0, 96},      {128, 192, 128}, {224, 128, 128}, {224, 160, 224}}};

} // namespace

Rgb ColorSerie(int k) {
    const int n = static_cast<int>(Paleta.size());
    return Paleta[static_cast<std::size_t>(((k % n) + n) % n)];
}

int ColoresDistintos() {
    return static_cast<int>(Paleta.size());
}

double DiferenciaColor(const Rgb& a, const Rgb& b) {
    const auto lab = [](const Rgb& c) {
        const auto lineal = [](int v) {
            const double x = v / 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        const double r = lineal(c.r), g = lineal(c.g), b = lineal(c.b);
        const double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
        const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
        const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
        return std::array<double, 3>{116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
    };
    const auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

FormaMarcador MarcadorSerie(int orden) {
    static constexpr FormaMarcador formas[] = {FormaMarcador::Rombo,     FormaMarcador::Cuadrado,
                                               FormaMarcador::Triangulo, FormaMarcador::Aspa,
                                               FormaMarcador::Estrella,  FormaMarcador::Circulo,
                                               FormaMarcador::Mas};
    return formas[static_cast<std::size_t>(orden) % std::size(formas)];
}

} // namespace ombrex::evolucion
