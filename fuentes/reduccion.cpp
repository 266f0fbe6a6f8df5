#include "reduccion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace solver::REDUCCION {

namespace {

std::size_t Z(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

void Reductor::OlvidaGuardadas() {
    std::vector<FormaReduccion>().swap(guardadas_);
    ma28::LiberaGuardados(kit);
}

void Reductor::Olvida() {
    ma28::Libera(kit);
}

bool Reductor::Recupera(const std::vector<int>& ifil, const std::vector<int>& icol) {
    for (FormaReduccion& g : guardadas_)
        if (g.ifil_ == ifil && g.icol_ == icol && g.elim_ == mascara_) {
            std::swap(static_cast<FormaReduccion&>(*this), g);
            return true;
        }
    return false;
}

void Reductor::Divisibles(int n, const std::vector<double>& v, const std::vector<char>& eliminable,
                          const std::vector<int>& diag) {
    mascara_.assign(Z(n) + 1, 0);
    for (int i = 1; i <= n && Z(i) < eliminable.size(); ++i)
        mascara_[Z(i)] = eliminable[Z(i)] && diag[Z(i)] >= 0 && v[Z(diag[Z(i)])] != 0.0 &&
                         std::isfinite(v[Z(diag[Z(i)])]);
}

bool Reductor::Estructura(int n, const std::vector<int>& ifil, const std::vector<int>& icol,
                          const std::vector<double>& v, const std::vector<char>& eliminable) {
    const std::size_t nz = v.size();
    // Only an unknown with a diagonal entry that can be divided by, and whose
    // row and column meet no other eliminated unknown, is eliminated: its
    // elimination then touches kept unknowns only. With the entries of the
    // structure in use, only the diagonal values are to be looked at again.
    if (!ifil_.empty() && elim_.size() == Z(n) + 1 && ifil == ifil_ && icol == icol_) {
        Divisibles(n, v, eliminable, diagT_);
        if (mascara_ == previa_) return m_ < n;
    }
    diagNueva_.assign(Z(n) + 1, -1);
    for (std::size_t t = 0; t < nz; ++t)
        if (ifil[t] == icol[t]) diagNueva_[Z(ifil[t])] = static_cast<int>(t);
    Divisibles(n, v, eliminable, diagNueva_);
    previaNueva_ = mascara_;
    for (std::size_t t = 0; t < nz; ++t)
        if (ifil[t] != icol[t] && mascara_[Z(ifil[t])] && mascara_[Z(icol[t])])
            mascara_[Z(ifil[t])] = mascara_[Z(icol[t])] = 0;
    if ((ifil == ifil_ && icol == icol_ && mascara_ == elim_) || Recupera(ifil, icol)) {
        previa_ = previaNueva_;
        return m_ < n;
    }
    // The structure in use is set aside; a draw series meets a new pattern
    // in most passes, so the oldest one set aside lends its room to the new.
    if (!ifil_.empty()) {
        if (guardadas_.size() == MAX_GUARDADAS) {
            std::rotate(guardadas_.begin(), guardadas_.begin() + 1, guardadas_.end());
            std::swap(static_cast<FormaReduccion&>(*this), guardadas_.back());
        } else {
            guardadas_.push_back(std::move(static_cast<FormaReduccion&>(*this)));
        }
    }
    // The work vectors are written afresh by the next structure.
    diagT_.swap(diagNueva_);
    previa_.swap(previaNueva_);
    ifil_ = ifil;
    icol_ = icol;
    elim_.swap(mascara_);
    indice_.assign(Z(n) + 1, 0);
    m_ = 0;
    for (int i = 1; i <= n; ++i)
        if (!elim_[Z(i)]) indice_[Z(i)] = ++m_;
    if (m_ == n) return false;

    // The other entries of each eliminated column and row, grouped by unknown.
    iniC_.assign(Z(n) + 2, 0);
    iniR_.assign(Z(n) + 2, 0);
    for (std::size_t t = 0; t < nz; ++t) {
        if (ifil[t] == icol[t]) continue;
        if (elim_[Z(icol[t])]) ++iniC_[Z(icol[t]) + 1];
        if (elim_[Z(ifil[t])]) ++iniR_[Z(ifil[t]) + 1];
    }
    for (int i = 1; i <= n + 1; ++i) {
        iniC_[Z(i)] += iniC_[Z(i) - 1];
        iniR_[Z(i)] += iniR_[Z(i) - 1];
    }
    entC_.assign(Z(iniC_.back()), 0);
    entR_.assign(Z(iniR_.back()), 0);
    sigC_.assign(iniC_.begin(), iniC_.end() - 1);
    sigR_.assign(iniR_.begin(), iniR_.end() - 1);
    for (std::size_t t = 0; t < nz; ++t) {
        if (ifil[t] == icol[t]) continue;
        if (elim_[Z(icol[t])]) entC_[Z(sigC_[Z(icol[t])]++)] = static_cast<int>(t);
        if (elim_[Z(ifil[t])]) entR_[Z(sigR_[Z(ifil[t])]++)] = static_cast<int>(t);
    }

    // Every contribution to the reduced system, in a fixed order: the kept
    // entries, then the products of each elimination.
    cFil_.clear();
    cCol_.clear();
    auto aporta = [&](int r, int c) {
        cFil_.push_back(r);
        cCol_.push_back(c);
    };
    for (std::size_t t = 0; t < nz; ++t)
        if (!elim_[Z(ifil[t])] && !elim_[Z(icol[t])]) aporta(indice_[Z(ifil[t])], indice_[Z(icol[t])]);
    for (int k = 1; k <= n; ++k) {
        if (!elim_[Z(k)]) continue;
        for (int a = iniC_[Z(k)]; a < iniC_[Z(k) + 1]; ++a)
            for (int b = iniR_[Z(k)]; b < iniR_[Z(k) + 1]; ++b)
                aporta(indice_[Z(ifil[Z(entC_[Z(a)])])], indice_[Z(icol[Z(entR_[Z(b)])])]);
    }
    // One reduced entry per position: the contributions by column, each
    // row's slot in the column marked as it first turns up.
    const std::size_t L = cFil_.size();
    porCol_.assign(Z(m_) + 2, 0);
    for (std::size_t u = 0; u < L; ++u)
        ++porCol_[Z(cCol_[u]) + 1];
    for (int c = 1; c <= m_ + 1; ++c)
        porCol_[Z(c)] += porCol_[Z(c) - 1];
    orden_.assign(L, 0);
    for (std::size_t u = 0; u < L; ++u)
        orden_[Z(porCol_[Z(cCol_[u])]++)] = static_cast<int>(u);
    marca_.assign(Z(m_) + 1, 0);
    lugar_.assign(Z(m_) + 1, 0);
    slot_.assign(L, 0);
    rFil_.clear();
    rCol_.clear();
    for (std::size_t p = 0; p < L; ++p) {
        const auto u = Z(orden_[p]);
        const int r = cFil_[u], c = cCol_[u];
        if (marca_[Z(r)] != c) {
            marca_[Z(r)] = c;
            lugar_[Z(r)] = static_cast<int>(rFil_.size());
            rFil_.push_back(r);
            rCol_.push_back(c);
        }
        slot_[u] = lugar_[Z(r)];
    }
    return true;
}

int Reductor::Resuelve(int n, const std::vector<int>& ifil, const std::vector<int>& icol,
                       const std::vector<double>& v, const std::vector<char>& eliminable,
                       std::vector<double>& x) {
    const int nz = static_cast<int>(v.size());
    auto directo = [&] {
        const int flag = ma28::MA28AD(kit, n, nz, v.data(), ifil.data(), icol.data(), ma28::UMA28);
        if (flag >= 0) ma28::MA28CD(kit, x.data() + 1, 1);
        return flag;
    };
    if (!Estructura(n, ifil, icol, v, eliminable)) return directo();
    valores_.assign(rFil_.size(), 0.0);
    b_.assign(x.begin(), x.end());
    std::size_t s = 0;
    for (std::size_t t = 0; t < v.size(); ++t)
        if (!elim_[Z(ifil[t])] && !elim_[Z(icol[t])]) valores_[Z(slot_[s++])] += v[t];
    for (int k = 1; k <= n; ++k) {
        if (!elim_[Z(k)]) continue;
        const double d = v[Z(diagT_[Z(k)])];
        for (int a = iniC_[Z(k)]; a < iniC_[Z(k) + 1]; ++a) {
            const auto ta = Z(entC_[Z(a)]);
            const double f = v[ta] / d;
            b_[Z(ifil[ta])] -= f * x[Z(k)];
            for (int b = iniR_[Z(k)]; b < iniR_[Z(k) + 1]; ++b)
                valores_[Z(slot_[s++])] -= f * v[Z(entR_[Z(b)])];
        }
    }
    xr_.assign(Z(m_) + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        if (!elim_[Z(i)]) xr_[Z(indice_[Z(i)])] = b_[Z(i)];
    const int flag = ma28::MA28AD(kit, m_, static_cast<int>(valores_.size()), valores_.data(), rFil_.data(),
                                  rCol_.data(), ma28::UMA28);
    if (flag < 0) return flag;
    ma28::MA28CD(kit, xr_.data() + 1, 1);
    // Kept unknowns from the reduced solution, then each eliminated one from its row.
    for (int i = 1; i <= n; ++i)
        if (!elim_[Z(i)]) x[Z(i)] = xr_[Z(indice_[Z(i)])];
    for (int k = 1; k <= n; ++k) {
        if (!elim_[Z(k)]) continue;
        double r = b_[Z(k)];
        for (int b = iniR_[Z(k)]; b < iniR_[Z(k) + 1]; ++b) {
            const auto tb = Z(entR_[Z(b)]);
            r -= v[tb] * x[Z(icol[tb])];
        }
        x[Z(k)] = r / v[Z(diagT_[Z(k)])];
    }
    return 0;
}

} // namespace solver::REDUCCION
