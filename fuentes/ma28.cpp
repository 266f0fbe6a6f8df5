// Sparse LU on SuiteSparse KLU (BTF + AMD ordering, threshold partial pivoting).
#include "ma28.h"

#include <suitesparse/klu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace solver::ma28 {

namespace {
// A pivot of the row-scaled matrix at or below this is a zero pivot: it is what
// rounding leaves of an exactly singular block.
constexpr double PIVOTE_NULO = 1e-13;
// A refactor whose reciprocal condition falls this far below that of the last
// fresh factorisation has pivots grown poor for the kept order.
constexpr double CAIDA_RCOND = 1e-3;
} // namespace

// The symbolic analysis of a pattern (block triangular form and fill-reducing
// ordering), shared between the pattern in use, the patterns set aside and
// the analyses kept by pattern.
using Simbolico = std::shared_ptr<klu_symbolic>;

Simbolico Comparte(klu_symbolic* s) {
    return Simbolico(s, [](klu_symbolic* p) {
        klu_common c;
        klu_defaults(&c);
        klu_free_symbolic(&p, &c);
    });
}

struct LiberaNumericoKlu {
    void operator()(klu_numeric* p) const {
        klu_common c;
        klu_defaults(&c);
        klu_free_numeric(&p, &c);
    }
};
using NumericoPropio = std::unique_ptr<klu_numeric, LiberaNumericoKlu>;

// An analysis kept for the compressed pattern it was made of: it depends on
// that pattern alone, so that the same pattern met again, in this call or in
// a later one, takes it up instead of being analysed afresh. Beside it, the
// last factors left of that pattern: a pivot order that is refactorised and
// taken only where a fresh factorisation of the new values would choose
// that same order (see ComoFresca).
struct AnalisisGuardado {
    int n = 0;
    std::vector<int> ap, ai;
    Simbolico simbolico;
    unsigned uso = 0;
    NumericoPropio reserva;
    // Refactorisations of the kept order that were not the fresh order, in
    // a row, and the fresh factorisations since they were last tried. Where
    // the values move the pivot order from one call to the next (the random
    // draws pick off the diagonal where their demands put the weight), a
    // refactor to be thrown away only adds to the fresh factorisation; either
    // way the factors taken are the fresh ones, bit for bit.
    int noComoFresca = 0, sinProbar = 0;
    static constexpr int FALLOS_SEGUIDOS = 2, PRUEBA_CADA = 8;
    // The coordinate entries these compressed columns were built from, and
    // where each landed (none when they were the union with another pattern).
    std::vector<int> irn, icn, destino;
    // Entries met as a part of these columns (the iterations drop the
    // entries whose value falls to zero), and where each landed.
    struct Parte {
        std::vector<int> irn, icn, destino;
    };
    std::vector<Parte> partes;
    static constexpr std::size_t MAX_PARTES = 4;
};

// Whether v holds the k integers of a.
bool Iguales(const std::vector<int>& v, const int* a, std::size_t k) {
    return v.size() == k && std::memcmp(v.data(), a, k * sizeof(int)) == 0;
}

// One pattern with its analysis and factors.
struct Patron {
    Simbolico simbolico;
    klu_numeric* numerico = nullptr;
    // Kept pattern, as the caller gave it, and where each entry lands in the
    // compressed columns.
    int n = 0;
    std::vector<int> irn, icn, destino;
    std::vector<int> ap, ai;
    // The entries it was analysed for (irn, icn may be a subset given later).
    std::vector<int> irnAnalizado, icnAnalizado;
    bool patron = false;
    double rcondFresca = 0.0;
};

// The pattern in use, and the patterns met before it.
struct Datos : Patron {
    klu_common comun{};
    std::vector<double> ax;
    // Places of ax the last values went to, while ax belongs to the pattern in use.
    std::vector<int> cargados;
    bool axValido = false;
    std::vector<char> marca;
    int analisis = 0, frescas = 0, refactorizaciones = 0;
    // A network solved again and again (the random draws) goes through the
    // same few patterns in every call, as valves and hydrants change state and
    // their rows come and go: each pattern left is kept with its analysis and
    // factors, so that it is refactored when it comes back instead of being
    // analysed afresh. The least recently left go first.
    std::vector<Patron> guardados;
    static constexpr std::size_t MAX_GUARDADOS = 8;
    // The analyses kept by pattern, the least recently used going first. They
    // outlive the factors: a network solved call after call (the random
    // draws) meets the same patterns in every call.
    std::vector<AnalisisGuardado> analisisGuardados;
    static constexpr std::size_t MAX_ANALISIS = 8;
    // Spare factors are kept for this many analyses at most (the most recently
    // used): each holds a whole factorisation's room.
    static constexpr std::size_t MAX_RESERVAS = 4;
    unsigned reloj = 0;
    int reusados = 0, comoFrescas = 0;
    // Room of the check's bookkeeping.
    std::vector<int> inversaAnalisis, pivote, lugar, diagonal, inversa;
    // Room of the building of compressed columns.
    std::vector<int> porFilaInicio, porFila, siguiente;

    // Block triangular form on (the default): independent blocks are solved
    // apart, so a block with a zero right-hand side gets exact zeros.
    Datos() { klu_defaults(&comun); }
    ~Datos() {
        LiberaFactores();
        LiberaGuardados();
        analisisGuardados.clear();
    }

    AnalisisGuardado* Guardado(const Simbolico& s) {
        if (!s) return nullptr;
        for (AnalisisGuardado& g : analisisGuardados)
            if (g.simbolico == s) return &g;
        return nullptr;
    }
    // Lets factors go: they stay as their analysis's spare while the
    // analysis is kept; otherwise they are freed.
    void Suelta(klu_numeric*& f, const Simbolico& s) {
        if (!f) return;
        AnalisisGuardado* g = Guardado(s);
        if (g) {
            g->reserva.reset(f);
            // Only the most recently used analyses keep a spare.
            std::vector<AnalisisGuardado*> con;
            for (AnalisisGuardado& a : analisisGuardados)
                if (a.reserva) con.push_back(&a);
            if (con.size() > MAX_RESERVAS)
                (*std::min_element(con.begin(), con.end(), [](auto* x, auto* y) {
                    return x->uso < y->uso;
                }))->reserva.reset();
        } else {
            klu_free_numeric(&f, &comun);
        }
        f = nullptr;
    }
    void LiberaNumerico() { Suelta(numerico, simbolico); }
    void LiberaFactores() {
        LiberaNumerico();
        simbolico.reset();
        patron = false;
    }
    void Libera(Patron& p) {
        Suelta(p.numerico, p.simbolico);
        p.simbolico.reset();
    }
    void LiberaGuardados() {
        for (Patron& p : guardados)
            Libera(p);
        guardados.clear();
    }
    // Sets the pattern in use aside (its compressed columns stay, for the
    // union with the next one).
    void Guarda() {
        if (!patron || !numerico) return;
        if (guardados.size() == MAX_GUARDADOS) {
            Libera(guardados.front());
            guardados.erase(guardados.begin());
        }
        guardados.push_back(static_cast<const Patron&>(*this));
        simbolico.reset();
        numerico = nullptr;
        patron = false;
    }
};

Factorizacion::Factorizacion() : d_(std::make_unique<Datos>()) {}
Factorizacion::~Factorizacion() = default;
int Factorizacion::Analisis() const {
    return d_->analisis;
}
int Factorizacion::Frescas() const {
    return d_->frescas;
}
int Factorizacion::Refactorizaciones() const {
    return d_->refactorizaciones;
}
int Factorizacion::AnalisisReusados() const {
    return d_->reusados;
}
int Factorizacion::FrescasPorRefactorizacion() const {
    return d_->comoFrescas;
}

namespace {

// Smallest pivot magnitude of the factors (the diagonal of U, row-scaled).
double PivoteMinimo(const Datos& d) {
    const auto* u = static_cast<const double*>(d.numerico->Udiag);
    double m = HUGE_VAL;
    for (int k = 0; k < d.n; ++k)
        m = std::min(m, std::fabs(u[k]));
    return m;
}

int FlagDeEstado(int estado) {
    switch (estado) {
    case KLU_SINGULAR:
        return NUMERICA_SINGULAR;
    case KLU_OUT_OF_MEMORY:
    case KLU_TOO_LARGE:
        return SIN_MEMORIA;
    default:
        return NUMERICA_SINGULAR;
    }
}

// Builds the compressed columns of a new pattern (rows sorted in each column),
// checking ranges and duplicates. Returns 0 or a flag.
int ConstruyePatron(Datos& d, int n, int nz, const int* irn, const int* icn) {
    d.axValido = false;
    for (int k = 0; k < nz; ++k)
        if (irn[k] < 1 || irn[k] > n || icn[k] < 1 || icn[k] > n) return INDICE_FUERA;
    // Bucket by row, then walk the rows in order into the columns, which leaves
    // every column's rows ascending.
    std::vector<int>& fp = d.porFilaInicio;
    fp.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int k = 0; k < nz; ++k)
        ++fp[static_cast<std::size_t>(irn[k])];
    for (int i = 0; i < n; ++i)
        fp[static_cast<std::size_t>(i) + 1] += fp[static_cast<std::size_t>(i)];
    std::vector<int>& porFila = d.porFila;
    porFila.resize(static_cast<std::size_t>(nz));
    std::vector<int>& sig = d.siguiente;
    sig.assign(fp.begin(), fp.end() - 1);
    for (int k = 0; k < nz; ++k)
        porFila[static_cast<std::size_t>(sig[static_cast<std::size_t>(irn[k] - 1)]++)] = k;
    d.ap.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int k = 0; k < nz; ++k)
        ++d.ap[static_cast<std::size_t>(icn[k])];
    for (int j = 0; j < n; ++j)
        d.ap[static_cast<std::size_t>(j) + 1] += d.ap[static_cast<std::size_t>(j)];
    d.ai.assign(static_cast<std::size_t>(nz), 0);
    d.destino.assign(static_cast<std::size_t>(nz), 0);
    sig.assign(d.ap.begin(), d.ap.end() - 1);
    for (int t = 0; t < nz; ++t) {
        const int k = porFila[static_cast<std::size_t>(t)];
        const auto c = static_cast<std::size_t>(icn[k] - 1);
        const int p = sig[c]++;
        // Rows arrive ascending within a column: a duplicate is the entry just before.
        if (p > d.ap[c] && d.ai[static_cast<std::size_t>(p) - 1] == irn[k] - 1) return DUPLICADOS;
        d.ai[static_cast<std::size_t>(p)] = irn[k] - 1;
        d.destino[static_cast<std::size_t>(k)] = p;
    }
    d.n = n;
    d.irn.assign(irn, irn + nz);
    d.icn.assign(icn, icn + nz);
    d.irnAnalizado = d.irn;
    d.icnAnalizado = d.icn;
    return 0;
}

// The places of the pattern that take no entry hold zeros. A kept pattern
// is the union of the patterns met, so many places take none; only the
// places the last values went to can hold anything else, and only those are
// cleared before the new values go in.
void CargaValores(Datos& d, int nz, const double* a) {
    const auto tam = static_cast<std::size_t>(d.ap.back());
    if (!d.axValido || d.ax.size() != tam) {
        d.ax.assign(tam, 0.0);
    } else {
        for (int p : d.cargados)
            d.ax[static_cast<std::size_t>(p)] = 0.0;
    }
    d.axValido = true;
    d.cargados.assign(d.destino.begin(), d.destino.begin() + nz);
    for (int k = 0; k < nz; ++k)
        d.ax[static_cast<std::size_t>(d.destino[static_cast<std::size_t>(k)])] = a[k];
}

bool MismoPatron(const Patron& d, int n, int nz, const int* irn, const int* icn) {
    const auto bytes = static_cast<std::size_t>(nz) * sizeof(int);
    return d.patron && d.n == n && static_cast<int>(d.irn.size()) == nz && d.numerico &&
           std::memcmp(d.irn.data(), irn, bytes) == 0 && std::memcmp(d.icn.data(), icn, bytes) == 0;
}

// Structurally singular (no matching of all rows to columns) or only numerically.
int FlagDeSingular(Datos& d) {
    const auto n = static_cast<std::size_t>(d.n);
    std::vector<int> pareja(n), trabajo(5 * n);
    double hecho = 0.0;
    const int rango =
        btf_maxtrans(d.n, d.n, d.ap.data(), d.ai.data(), 0.0, &hecho, pareja.data(), trabajo.data());
    return rango < d.n ? ESTRUCTURAL_SINGULAR : NUMERICA_SINGULAR;
}

// Column k (of block b) of the factor L below its unit diagonal, read where
// the factors keep it: each block's columns lie in one array of doubles, a
// column's row numbers (block-local, in pivot order) first, padded to whole
// doubles, then its values. This is how KLU lays out its factors; reading
// them in place spares the copy klu_extract makes of the whole factor at every
// check, which on a large network is most of the check's time.
struct ColumnaL {
    const int* filas;
    const double* valores;
    int largo;
};
ColumnaL Columna(const klu_numeric* f, int b, int k) {
    const auto* lu = static_cast<const double*>(f->LUbx[b]) + f->Lip[k];
    const int largo = f->Llen[k];
    const std::size_t enteros =
        (static_cast<std::size_t>(largo) * sizeof(int) + sizeof(double) - 1) / sizeof(double);
    return {reinterpret_cast<const int*>(lu), lu + enteros, largo};
}

// Whether the factors in d.numerico, refactorised in their own pivot order,
// are those a fresh factorisation of the same values makes. A fresh
// factorisation goes column by column through each block of the analysis;
// the candidates of a column are its rows not yet pivotal, and it takes as
// pivot the column's "diagonal" row (the one the analysis placed there, or
// the one an earlier off-diagonal pivot left in its place) when that is at
// least tol times the largest candidate, and otherwise the largest. A
// refactor in a given order does the same arithmetic in the same order as the
// factorisation that chose it, so where the refactorised values show that
// rule choosing that very order in every column, the factors are the fresh
// factorisation's, bit for bit. The values are read as L stores them (each
// candidate over its column's pivot), and every comparison must hold by a
// margin of that quotient's rounding: a pivot on the diagonal row with every
// other candidate within 1/tol of it; a pivot off it larger than every other
// candidate (ties are left to the fresh factorisation, whose order among
// equals the stored factors do not show) and the diagonal row, when it is a
// candidate, below tol of it. No pivot may be near zero (a fresh
// factorisation refuses those).
bool ComoFresca(Datos& d) {
    const klu_numeric* f = d.numerico;
    const klu_symbolic* s = d.simbolico.get();
    if (f == nullptr || s == nullptr || f->n != d.n || PivoteMinimo(d) <= PIVOTE_NULO) return false;
    const auto n = static_cast<std::size_t>(d.n);
    const double tol = d.comun.tol, margen = 1.0 - 4.0 * DBL_EPSILON;
    const double cotaDiagonal = margen / tol, cotaOtras = margen, cotaDiagonalFallida = tol * margen;
    // Every pivot on the diagonal (the order the analysis gave): every entry
    // of L within 1/tol.
    if (std::memcmp(f->Pnum, s->P, n * sizeof(int)) == 0) {
        for (int b = 0; b < s->nblocks; ++b)
            for (int k = s->R[b]; s->R[b + 1] - s->R[b] > 1 && k < s->R[b + 1]; ++k) {
                const ColumnaL c = Columna(f, b, k);
                for (int p = 0; p < c.largo; ++p)
                    if (!(std::fabs(c.valores[p]) <= cotaDiagonal)) return false;
            }
        return true;
    }
    // By block, in block-local rows: the analysis's row of each place, the
    // pivot row kept for each column and the column each row pivots, and the
    // rule's bookkeeping of the diagonal row of each column (negative codes
    // -i-2: row i not yet pivotal, the diagonal of column i).
    auto& inversaAnalisis = d.inversaAnalisis;
    inversaAnalisis.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        inversaAnalisis[static_cast<std::size_t>(s->P[i])] = static_cast<int>(i);
    d.pivote.resize(n);
    d.lugar.resize(n);
    d.diagonal.resize(n);
    d.inversa.resize(n);
    for (int b = 0; b < s->nblocks; ++b) {
        const int k1 = s->R[b], nk = s->R[b + 1] - k1;
        if (nk == 1) continue;
        int* piv = d.pivote.data() + k1;
        int* lugar = d.lugar.data() + k1;
        int* diag = d.diagonal.data() + k1;
        int* inv = d.inversa.data() + k1;
        for (int k = 0; k < nk; ++k) {
            const int fila = inversaAnalisis[static_cast<std::size_t>(f->Pnum[k1 + k])] - k1;
            if (fila < 0 || fila >= nk) return false;
            piv[k] = fila;
            lugar[fila] = k;
            diag[k] = k;
            inv[k] = -k - 2;
        }
        for (int k = 0; k < nk; ++k) {
            const int dr = diag[k], pv = piv[k];
            if (inv[pv] >= 0) return false;
            const bool enDiagonal = pv == dr;
            const int filaDiagonal = inv[dr] < 0 ? lugar[dr] : -1;
            const ColumnaL c = Columna(f, b, k1 + k);
            for (int p = 0; p < c.largo; ++p) {
                const double a = std::fabs(c.valores[p]);
                if (enDiagonal
                        ? !(a <= cotaDiagonal)
                        : !(a < cotaOtras) || (c.filas[p] == filaDiagonal && !(a < cotaDiagonalFallida)))
                    return false;
            }
            // An off-diagonal pivot leaves the diagonal row, still a
            // candidate, as the diagonal of the column the pivot row held.
            if (!enDiagonal && inv[dr] < 0) {
                const int kbar = -inv[pv] - 2;
                diag[kbar] = dr;
                inv[dr] = -kbar - 2;
            }
            diag[k] = pv;
            inv[pv] = k;
        }
    }
    return true;
}

// Refactorises the values in a kept pivot order where the check above shows
// it to be the order a fresh factorisation would choose: the factors in use,
// or the spare left of the same pattern by an earlier call. True when the
// factors so made are taken.
bool RefactorizaComoFresca(Datos& d) {
    AnalisisGuardado* g = d.Guardado(d.simbolico);
    if (g != nullptr && g->noComoFresca >= AnalisisGuardado::FALLOS_SEGUIDOS) {
        if (++g->sinProbar < AnalisisGuardado::PRUEBA_CADA) return false;
        g->sinProbar = 0;
    }
    if (!d.numerico && g != nullptr && g->reserva) d.numerico = g->reserva.release();
    if (!d.numerico) return false;
    if (!klu_refactor(d.ap.data(), d.ai.data(), d.ax.data(), d.simbolico.get(), d.numerico, &d.comun) ||
        d.comun.status != KLU_OK || !ComoFresca(d)) {
        if (g != nullptr) ++g->noComoFresca;
        return false;
    }
    if (g != nullptr) g->noComoFresca = 0;
    klu_rcond(d.simbolico.get(), d.numerico, &d.comun);
    d.rcondFresca = d.comun.rcond;
    ++d.comoFrescas;
    return true;
}

int FactorizaFresca(Datos& d) {
    ++d.frescas;
    if (RefactorizaComoFresca(d)) return 0;
    d.LiberaNumerico();
    d.numerico = klu_factor(d.ap.data(), d.ai.data(), d.ax.data(), d.simbolico.get(), &d.comun);
    if (!d.numerico) return d.comun.status == KLU_SINGULAR ? FlagDeSingular(d) : FlagDeEstado(d.comun.status);
    if (PivoteMinimo(d) <= PIVOTE_NULO) {
        d.LiberaNumerico();
        return FlagDeSingular(d);
    }
    klu_rcond(d.simbolico.get(), d.numerico, &d.comun);
    d.rcondFresca = d.comun.rcond;
    return 0;
}

// Maps the entries into the kept pattern; false when one is not in it or two
// fall on the same place (then the call is not a refactor of the kept order).
bool Subpatron(Datos& d, int nz, const int* irn, const int* icn) {
    const auto z = static_cast<std::size_t>(nz);
    AnalisisGuardado* g = d.Guardado(d.simbolico);
    if (g != nullptr)
        for (const AnalisisGuardado::Parte& parte : g->partes)
            if (Iguales(parte.irn, irn, z) && Iguales(parte.icn, icn, z)) {
                d.destino = parte.destino;
                d.irn = parte.irn;
                d.icn = parte.icn;
                return true;
            }
    const auto bytes = static_cast<std::size_t>(d.ap.back());
    d.marca.assign(bytes, 0);
    std::vector<int> destino(static_cast<std::size_t>(nz));
    for (int k = 0; k < nz; ++k) {
        if (irn[k] < 1 || irn[k] > d.n || icn[k] < 1 || icn[k] > d.n) return false;
        const auto c = static_cast<std::size_t>(icn[k] - 1);
        const auto ini = d.ai.begin() + d.ap[c], fin = d.ai.begin() + d.ap[c + 1];
        const auto it = std::lower_bound(ini, fin, irn[k] - 1);
        if (it == fin || *it != irn[k] - 1) return false;
        const auto p = static_cast<std::size_t>(it - d.ai.begin());
        if (d.marca[p]) return false;
        d.marca[p] = 1;
        destino[static_cast<std::size_t>(k)] = static_cast<int>(p);
    }
    d.destino.swap(destino);
    d.irn.assign(irn, irn + nz);
    d.icn.assign(icn, icn + nz);
    if (g != nullptr) {
        if (g->partes.size() == AnalisisGuardado::MAX_PARTES) g->partes.erase(g->partes.begin());
        g->partes.push_back({d.irn, d.icn, d.destino});
    }
    return true;
}

// Takes up a pattern met before with exactly these entries (those last given
// or those it was analysed for); the one in use is set aside in its place.
// Only the same entries: a larger pattern, of another network, would hide a
// singular block that the pattern's own analysis sets apart.
bool Recupera(Datos& d, int n, int nz, const int* irn, const int* icn) {
    d.axValido = false;
    const auto bytes = static_cast<std::size_t>(nz) * sizeof(int);
    for (Patron& g : d.guardados) {
        if (MismoPatron(g, n, nz, irn, icn)) {
            std::swap(static_cast<Patron&>(d), g);
            return true;
        }
        if (g.patron && g.numerico && g.n == n && static_cast<int>(g.irnAnalizado.size()) == nz &&
            std::memcmp(g.irnAnalizado.data(), irn, bytes) == 0 &&
            std::memcmp(g.icnAnalizado.data(), icn, bytes) == 0) {
            std::swap(static_cast<Patron&>(d), g);
            if (Subpatron(d, nz, irn, icn)) return true;
            std::swap(static_cast<Patron&>(d), g);
        }
    }
    return false;
}

// The analysis of the compressed pattern in use: the one kept for it, or a
// fresh one, then kept. Null when the analysis fails (comun says why).
Simbolico Analiza(Datos& d) {
    for (AnalisisGuardado& g : d.analisisGuardados)
        if (g.n == d.n && g.ap == d.ap && g.ai == d.ai) {
            g.uso = ++d.reloj;
            ++d.reusados;
            return g.simbolico;
        }
    ++d.analisis;
    Simbolico s = Comparte(klu_analyze(d.n, d.ap.data(), d.ai.data(), &d.comun));
    if (!s) return s;
    auto& lista = d.analisisGuardados;
    if (lista.size() == Datos::MAX_ANALISIS)
        lista.erase(std::min_element(lista.begin(), lista.end(),
                                     [](const auto& x, const auto& y) { return x.uso < y.uso; }));
    lista.push_back({d.n, d.ap, d.ai, s, ++d.reloj, {}, 0, 0, {}, {}, {}, {}});
    return s;
}

// Takes up the compressed columns and the analysis kept for these very
// coordinate entries, as ConstruyePatron and Analiza would make them.
bool TomaPatronGuardado(Datos& d, int n, int nz, const int* irn, const int* icn) {
    const auto z = static_cast<std::size_t>(nz);
    for (AnalisisGuardado& g : d.analisisGuardados) {
        if (g.n != n || g.irn.empty() || !Iguales(g.irn, irn, z) || !Iguales(g.icn, icn, z)) continue;
        d.axValido = false;
        d.n = n;
        d.ap = g.ap;
        d.ai = g.ai;
        d.destino = g.destino;
        d.irn = g.irn;
        d.icn = g.icn;
        d.irnAnalizado = g.irn;
        d.icnAnalizado = g.icn;
        g.uso = ++d.reloj;
        ++d.reusados;
        d.simbolico = g.simbolico;
        return true;
    }
    return false;
}

// Keeps with the analysis in use the coordinate entries its columns were
// built from.
void AnotaEntradas(Datos& d) {
    AnalisisGuardado* g = d.Guardado(d.simbolico);
    if (g == nullptr || !g->irn.empty()) return;
    g->irn = d.irn;
    g->icn = d.icn;
    g->destino = d.destino;
}

// Adds the kept pattern's entries to the new one (as zeros).
void UnePatron(Datos& d, const std::vector<int>& apViejo, const std::vector<int>& aiViejo) {
    d.axValido = false;
    const std::size_t n = static_cast<std::size_t>(d.n);
    std::vector<int> ap(n + 1, 0), ai;
    ai.reserve(d.ai.size() + aiViejo.size());
    std::vector<int> nuevoDe(d.ai.size());
    for (std::size_t c = 0; c < n; ++c) {
        int p = d.ap[c], q = apViejo[c];
        const int pf = d.ap[c + 1], qf = apViejo[c + 1];
        while (p < pf || q < qf) {
            if (q >= qf ||
                (p < pf && d.ai[static_cast<std::size_t>(p)] <= aiViejo[static_cast<std::size_t>(q)])) {
                if (q < qf && d.ai[static_cast<std::size_t>(p)] == aiViejo[static_cast<std::size_t>(q)]) ++q;
                nuevoDe[static_cast<std::size_t>(p)] = static_cast<int>(ai.size());
                ai.push_back(d.ai[static_cast<std::size_t>(p++)]);
            } else {
                ai.push_back(aiViejo[static_cast<std::size_t>(q++)]);
            }
        }
        ap[c + 1] = static_cast<int>(ai.size());
    }
    for (int& x : d.destino)
        x = nuevoDe[static_cast<std::size_t>(x)];
    d.ap.swap(ap);
    d.ai.swap(ai);
}

// A fresh analysis and factorisation of these entries (with the kept pattern
// added when `union_`; if that fails, again on the entries alone, whose flag decides).
int Fresca(Datos& d, int n, int nz, const double* a, const int* irn, const int* icn, bool union_) {
    std::vector<int> apViejo, aiViejo;
    if (union_) {
        apViejo = d.ap;
        aiViejo = d.ai;
    }
    d.LiberaFactores();
    if (!union_ && TomaPatronGuardado(d, n, nz, irn, icn)) {
        CargaValores(d, nz, a);
    } else {
        if (const int r = ConstruyePatron(d, n, nz, irn, icn); r != 0) return r;
        if (union_ && apViejo.size() == d.ap.size())
            UnePatron(d, apViejo, aiViejo);
        else
            union_ = false;
        CargaValores(d, nz, a);
        d.simbolico = Analiza(d);
        if (!d.simbolico) return FlagDeEstado(d.comun.status);
        if (!union_) AnotaEntradas(d);
    }
    if (d.simbolico->structural_rank >= 0 && d.simbolico->structural_rank < n) {
        d.LiberaFactores();
        return union_ ? Fresca(d, n, nz, a, irn, icn, false) : ESTRUCTURAL_SINGULAR;
    }
    d.patron = true;
    const int r = FactorizaFresca(d);
    if (r != 0) {
        d.LiberaFactores();
        if (union_) return Fresca(d, n, nz, a, irn, icn, false);
    }
    return r;
}

} // namespace

int MA28AD(Factorizacion& f, int n, int nz, const double* a, const int* irn, const int* icn, double u) {
    Datos& d = *f.d();
    d.comun.tol = u;
    if (n < 1) {
        d.LiberaFactores();
        return ORDEN_NO_VALIDO;
    }
    if (nz < 1) {
        d.LiberaFactores();
        return SIN_ENTRADAS;
    }
    // The kept order serves when the entries are those of the last call, or
    // any subset of the kept pattern (entries whose value fell to zero are not
    // passed, and come back later), or those of a pattern met before.
    if (MismoPatron(d, n, nz, irn, icn) ||
        (d.patron && d.numerico && d.n == n && Subpatron(d, nz, irn, icn)) || Recupera(d, n, nz, irn, icn)) {
        CargaValores(d, nz, a);
        ++d.refactorizaciones;
        if (klu_refactor(d.ap.data(), d.ai.data(), d.ax.data(), d.simbolico.get(), d.numerico, &d.comun) &&
            d.comun.status == KLU_OK && PivoteMinimo(d) > PIVOTE_NULO &&
            klu_rcond(d.simbolico.get(), d.numerico, &d.comun) &&
            d.comun.rcond >= CAIDA_RCOND * d.rcondFresca)
            return 0;
        // Poor or failed refactor: fresh pivots on the kept analysis; when that
        // fails too, a fresh factorisation on exactly these entries decides the flag.
        if (FactorizaFresca(d) == 0) return 0;
        d.LiberaFactores();
        return Fresca(d, n, nz, a, irn, icn, false);
    }
    // A new pattern: analysed together with the kept one, so that the
    // iterations that drop and regain entries keep one order.
    const bool union_ = d.patron && d.n == n;
    d.Guarda();
    return Fresca(d, n, nz, a, irn, icn, union_);
}

void MA28CD(Factorizacion& f, double* rhs, int mtype) {
    Datos& d = *f.d();
    if (!d.numerico) return;
    if (mtype == 1)
        klu_solve(d.simbolico.get(), d.numerico, d.n, 1, rhs, &d.comun);
    else
        klu_tsolve(d.simbolico.get(), d.numerico, d.n, 1, rhs, &d.comun);
}

void Libera(Factorizacion& f) {
    f.d()->LiberaFactores();
    f.d()->LiberaGuardados();
}

void LiberaGuardados(Factorizacion& f) {
    f.d()->LiberaGuardados();
}

} // namespace solver::ma28
