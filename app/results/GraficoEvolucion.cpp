/*
 * Holds a graph's values column by column in one flat vector and turns them into scaled values,
 * text and a spreadsheet range. The counts are set first, Dimensiona then builds the tables, and
 * values and titles go in after that. Optimizacion is a switch that scales and unscales in turn,
 * remembering each factor and plain title; the text file gets the values as they stand at that
 * moment, scaled or not.
 */
#include "GraficoEvolucion.h"

#include "FicheroSeguro.h"
#include "Mascaras.h"
#include "Texto.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace ombrex::evolucion {

// There is no zero digit, so each step works on n - 1: 28 gives 'B' and leaves 1, which gives 'A',
// hence "AB"; 26 gives 'Z' and leaves 0.
std::string LetraColumna(int n) {
    if (n < 1 || n > MaxColumnasHoja) return {};
    std::string s;
    while (n > 0) {
        const int r = (n - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + r));
        n = (n - 1) / 26;
    }
    return s;
}

bool EsNumero(const Dato& d, double& v) {
    if (const float* f = std::get_if<float>(&d)) {
        v = *f;
        return true;
    }
    if (const double* x = std::get_if<double>(&d)) {
        v = *x;
        return true;
    }
    return false;
}

std::string GeneralDoble(double v) {
    return mascara::General(v, 15);
}

std::string TextoDato(const Dato& d) {
    if (const float* f = std::get_if<float>(&d)) return mascara::General(*f);
    if (const double* x = std::get_if<double>(&d)) return GeneralDoble(*x);
    if (const std::string* t = std::get_if<std::string>(&d)) return *t;
    return {};
}

namespace {

// 10^k read from its decimal text, as the factor is formed.
double PotenciaDiez(int k) {
    const std::string t = "1e" + std::to_string(k);
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

} // namespace

double FactorPotencia(const std::vector<Dato>& columna) {
    bool hay = false;
    double m = 0;
    for (const Dato& d : columna) {
        double v;
        if (!EsNumero(d, v) || std::isnan(v)) continue;
        // The first number is taken whatever its sign, so an all-negative column keeps a negative
        // maximum.
        if (!hay || v > m) m = v;
        hay = true;
    }
    if (!hay || m == 0) return 1;
    if (m > 0) {
        // Finds the first power strictly above the maximum: 250 and 100 both give 1000. From 1e307
        // upwards the factor stays at 1e307.
        for (int k = -323; k <= 307; ++k)
            if (PotenciaDiez(k) > m) return PotenciaDiez(k);
        return PotenciaDiez(307);
    }
    const double a = -m;
    int mejor = 0;
    bool encontrado = false;
    // Finds the last power strictly below the magnitude, which is then multiplied by ten: a
    // maximum of -250 finds 100 and gives 1000, while -100 finds 10 and gives 100.
    for (int k = -323; k <= 307; ++k)
        if (PotenciaDiez(k) < a) {
            mejor = k;
            encontrado = true;
        }
    if (!encontrado) return 1;
    return -PotenciaDiez(mejor) * -10;
}

// Pos uses the current NumeroDeIntervalos as its stride, so the counts must not change between
// this call and later accesses. Index 0 of the titles and factors is spare, hence the extra entry.
void OmbrexGraph::Dimensiona() {
    dimIntervalos_ = NumeroDeIntervalos;
    dimSeries_ = NumeroDeSeries;
    datos_.assign(static_cast<std::size_t>(std::max(0, NumeroDeSeries)) *
                      static_cast<std::size_t>(std::max(0, NumeroDeIntervalos)),
                  Dato{});
    titulos_.assign(static_cast<std::size_t>(std::max(0, NumeroDeSeries) + 1), {});
    titulosSinFactor_ = titulos_;
    factores_.assign(titulos_.size(), 0.0);
}

void OmbrexGraph::AsignaDato(int intervalo, int serie, Dato valor) {
    datos_.at(Pos(intervalo, serie)) = std::move(valor);
}

const Dato& OmbrexGraph::ObtieneDato(int intervalo, int serie) const {
    return datos_.at(Pos(intervalo, serie));
}

void OmbrexGraph::AsignaTitulo(int serie, std::string titulo) {
    titulos_.at(static_cast<std::size_t>(serie)) = std::move(titulo);
}

const std::string& OmbrexGraph::ObtieneTitulo(int serie) const {
    return titulos_.at(static_cast<std::size_t>(serie));
}

std::string OmbrexGraph::RangoExcel() const {
    return "a1:" + LetraColumna(NumeroDeSeries) + std::to_string(NumeroDeIntervalos);
}

void OmbrexGraph::Optimizacion() {
    const int n = dimIntervalos_;
    for (int s = 2; s <= dimSeries_; ++s) {
        const std::size_t si = static_cast<std::size_t>(s);
        if (Optimizado) {
            const double f = factores_[si];
            for (int i = 1; i <= n; ++i) {
                Dato& d = datos_[Pos(i, s)];
                double v;
                if (EsNumero(d, v)) d = v * f;
            }
            titulos_[si] = titulosSinFactor_[si];
        } else {
            // The factor depends on the whole unscaled column, so it is worked out before a value
            // changes.
            std::vector<Dato> columna(datos_.begin() + static_cast<std::ptrdiff_t>(Pos(1, s)),
                                      datos_.begin() + static_cast<std::ptrdiff_t>(Pos(1, s) + n));
            const double f = FactorPotencia(columna);
            for (int i = 1; i <= n; ++i) {
                Dato& d = datos_[Pos(i, s)];
                double v;
                if (EsNumero(d, v)) d = v / f;
            }
            factores_[si] = f;
            // Saved before the suffix is added, so that switching back restores the exact title.
            titulosSinFactor_[si] = titulos_[si];
            if (f != 1) titulos_[si] += " (x" + GeneralDoble(f) + ")";
        }
    }
    // Flipped after the loop, which reads it for every series.
    Optimizado = !Optimizado;
}

std::string OmbrexGraph::TextoFichero() const {
    std::string t;
    for (int i = 1; i <= dimIntervalos_; ++i) {
        for (int s = 1; s <= dimSeries_; ++s) {
            if (s > 1) t += '\t';
            // A gap adds nothing between its tabs, so later columns keep their place.
            t += TextoDato(datos_[Pos(i, s)]);
        }
        t += "\r\n";
    }
    return t;
}

bool OmbrexGraph::GuardaFicheroTexto(const std::string& nombreFichero, std::string* error) const {
    return EscribeFicheroSeguro(nombreFichero, texto::AWin1252(TextoFichero()), error);
}

} // namespace ombrex::evolucion
