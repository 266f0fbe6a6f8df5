/*
 * Sorts 1-based vectors and tables. For a table, the key line is copied out and sorted, then whole
 * lines are swapped until they match it, with one comparison deciding both order and look-up. The
 * numeric half sorts an index beside a rounded copy of its keys, so the caller's keys keep their
 * places. Vectors need n + 1 entries, since index 0 is skipped.
 */
#include "Alfabetico.h"

#include "Texto.h"

#include <cmath>
#include <utility>

namespace ombrex::Alfabetico {

std::string ClaveTexto(std::string_view t) {
    return texto::Mayusculas(t);
}

// Texts compare by their keys, character by character and not by numeric value: "b10" comes before
// "B2" because '1' precedes '2'.
int Compara(const Celda& a, const Celda& b) {
    const bool na = std::holds_alternative<double>(a), nb = std::holds_alternative<double>(b);
    if (na && nb) {
        const double x = std::get<double>(a), y = std::get<double>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (na) return -1;
    if (nb) return 1;
    const std::string x = ClaveTexto(std::get<std::string>(a));
    const std::string y = ClaveTexto(std::get<std::string>(b));
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Repeats passes over neighbours until one makes no swap; with n below 2 the first pass already
// ends it.
void OrdenaVector(std::vector<Celda>& v, int n) {
    bool cambio = true;
    while (cambio) {
        cambio = false;
        for (int i = 1; i < n; ++i)
            if (Compara(v[i], v[i + 1]) > 0) {
                std::swap(v[i], v[i + 1]);
                cambio = true;
            }
    }
}

void IntercambiaElementos(std::vector<Celda>& v, int a, int b) {
    std::swap(v[a], v[b]);
}

void OrdenaVectorSeleccion(std::vector<Celda>& v, int n) {
    for (int a = 1; a < n; ++a) {
        int menor = a;
        for (int k = a + 1; k <= n; ++k)
            if (Compara(v[k], v[menor]) < 0) menor = k;
        IntercambiaElementos(v, a, menor);
    }
}

int BuscaEnFila(const Tabla& t, int n, const Celda& valor) {
    int r = 0;
    for (int j = 1; j <= n; ++j)
        if (Compara(t(1, j), valor) == 0) r = j;
    return r;
}

int BuscaEnColumna(const Tabla& t, int m, const Celda& valor) {
    int r = 0;
    for (int i = 1; i <= m; ++i)
        if (Compara(t(i, 1), valor) == 0) r = i;
    return r;
}

void IntercambiaColumnas(Tabla& t, int m, int j1, int j2) {
    for (int i = 1; i <= m; ++i)
        std::swap(t(i, j1), t(i, j2));
}

void IntercambiaFilas(Tabla& t, int n, int i1, int i2) {
    for (int j = 1; j <= n; ++j)
        std::swap(t(i1, j), t(i2, j));
}

// Note the argument order: n counts the second index and m the first, the reverse of Tabla's
// constructor.
void OrdenaTabla(Tabla& t, int n, int m, bool porSegundoIndice) {
    const int lineas = porSegundoIndice ? n : m;
    std::vector<Celda> clave(static_cast<std::size_t>(lineas) + 1);
    for (int k = 1; k <= lineas; ++k)
        clave[k] = porSegundoIndice ? t(1, k) : t(k, 1);
    OrdenaVector(clave, lineas);
    for (int k = 1; k <= lineas; ++k) {
        if (porSegundoIndice) {
            // The last match matters with repeated keys: equal lines already placed lie before k,
            // so the last one is at k or later and no finished line is moved away.
            const int j = BuscaEnFila(t, n, clave[k]);
            if (j > 0 && j != k) IntercambiaColumnas(t, m, j, k);
        } else {
            const int i = BuscaEnColumna(t, m, clave[k]);
            if (i > 0 && i != k) IntercambiaFilas(t, n, i, k);
        }
    }
}

} // namespace ombrex::Alfabetico

namespace ombrex::NETS {

namespace {
// Partitions bajo..alto around its first key and returns the pivot's final position. Keys 5 3 8 1
// become 5 3 1 8 after one swap, then 1 3 5 8, returning 3. Each swap is repeated in indice to
// keep positions paired with keys.
int OrdenaRapido(std::vector<int>& k, int bajo, int alto, std::vector<int>& indice) {
    const int pivote = k[bajo];
    int i = bajo + 1, j = alto;
    while (i <= j) {
        while (i <= j && k[i] <= pivote)
            ++i;
        while (j > bajo && k[j] > pivote)
            --j;
        if (i <= j) {
            std::swap(k[i], k[j]);
            std::swap(indice[i], indice[j]);
            ++i;
            --j;
        }
    }
    k[bajo] = k[j];
    k[j] = pivote;
    std::swap(indice[bajo], indice[j]);
    return j;
}
} // namespace

void OrdenaIndice(std::vector<int>& indice, const std::vector<float>& claves, int n) {
    indice.assign(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> k(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        indice[i] = i;
        // Keys that round alike count as equal: 1.6 and 2.4 both become 2, so their relative order
        // is not assured.
        k[i] = static_cast<int>(std::lround(claves[i]));
    }
    if (n < 2) return;
    std::vector<std::pair<int, int>> pila{{1, n}};
    while (!pila.empty()) {
        auto [bajo, alto] = pila.back();
        if (bajo >= alto) {
            pila.pop_back();
            continue;
        }
        const int p = OrdenaRapido(k, bajo, alto, indice);
        const int L = p - bajo, R = alto - p;
        if (L < R) {
            if (R <= 1) {
                pila.pop_back();
                continue;
            }
            // The larger part replaces the current range and the smaller goes on top to be sorted
            // first, which keeps the stack shallow. Parts of one entry are already in place and
            // are not pushed.
            pila.back() = {p + 1, alto};
            if (L > 1) pila.push_back({bajo, p - 1});
        } else {
            if (L <= 1) {
                pila.pop_back();
                continue;
            }
            pila.back() = {bajo, p - 1};
            if (R >= 2) pila.push_back({p + 1, alto});
        }
    }
}

void OrdenaSeleccion(std::vector<float>& v, int n) {
    for (int i = 1; i < n; ++i) {
        int menor = i;
        for (int k = i + 1; k <= n; ++k)
            if (v[k] < v[menor]) menor = k;
        std::swap(v[i], v[menor]);
    }
}

} // namespace ombrex::NETS
