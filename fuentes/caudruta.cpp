#include "caudruta.h"

#include "disparo.h"
#include "funciones.h"
#include "global2.h"
#include "ma28.h"

#include <cmath>
#include <limits>
#include <vector>

namespace solver::CAUDRUTA {

namespace G2 = GLOBAL2;
namespace F = FUNCIONES;

namespace {

// Nearest whole number (halves away from zero); false for a value that is no
// Reynolds number at all (not finite or beyond any range).
bool Entero(float x, std::int64_t& r) {
    if (!(std::fabs(x) < 1.0e15f)) return false;
    r = std::llround(x);
    return true;
}

struct Ley {
    float m = 0;
    float fi0 = 0;
};

// The law of a whole Reynolds number; a negative one has none.
bool Regimen(std::int64_t r, float d, Ley& ley) {
    if (r < 0) return false;
    const float nud = NU_CR / d;
    if (r <= 2300)
        ley = {1.0f, 64.0f * nud};
    else if (r <= 100000)
        ley = {1.75f, 0.316f * std::pow(nud, 0.25f)};
    else
        ley = {1.828f, 0.13f * std::pow(nud, 0.172f)};
    return true;
}

void PonLey(std::int32_t i, const Ley& ley) {
    G2::ASIGNA_FI0_CR(i, ley.fi0);
    G2::ASIGNA_M_CR(i, ley.m);
}

float Reynolds(std::int32_t i, float velocidad) {
    return G2::DIAMCR(i) * (G2::DEN * velocidad) / G2::VIS;
}

} // namespace

bool LEY_DE(std::int64_t r, float d, float& m, float& fi0) {
    Ley ley;
    if (!Regimen(r, d, ley)) return false;
    m = ley.m;
    fi0 = ley.fi0;
    return true;
}

void CALC_F0_M(std::int32_t I, bool& CAMBIO) {
    CAMBIO = false;
    const float d = G2::DIAMCR(I);
    std::int64_t r = -1;
    // Where the flow runs back towards the start the Reynolds numbers are
    // below 0: the law is that of their sizes (friction acts either way, and
    // where the water turns inside the stretch the signed mean would say
    // nothing of it).
    const bool hayR = Entero((std::fabs(G2::REY1CR(I)) + std::fabs(G2::REY2CR(I))) * 0.5f, r);
    Ley ley;
    if (hayR && Regimen(r, d, ley) && G2::M_CR(I) != ley.m) CAMBIO = true;
    if (CAMBIO) {
        float& congelado = G2::CR_E2(I, 13);
        if (congelado == 0.0f) {
            std::int64_t r1 = 0;
            if (Entero(G2::REYM1(I), r1) && r == r1) {
                // The law alternates between two regimes: settle it at the
                // mean of the two alternating numbers for good.
                congelado = (G2::REYM1(I) + G2::REYM2(I)) * 0.5f;
                std::int64_t r2 = 0;
                Ley ley2;
                if (Entero(congelado, r2) && Regimen(r2, d, ley2) && G2::M_CR(I) != ley2.m)
                    PonLey(I, ley2);
                else
                    CAMBIO = false;
            } else {
                PonLey(I, ley);
            }
        } else if (!DISPARO::EN_BANDA(G2::M_CR(I), ley.m, r)) {
            // The flow has left the frozen law for good, beyond the band
            // round the boundary where neither law may fit: it takes its own.
            congelado = 0.0f;
            PonLey(I, ley);
        } else {
            CAMBIO = false;
        }
    }
    const auto maxi = std::numeric_limits<std::int32_t>::max();
    G2::ASIGNA_REYM(I, !hayR ? -1 : r > maxi ? maxi : r < -maxi ? -maxi : static_cast<std::int32_t>(r));
}

RESULTADO_PASO DECIDE_PASO(float ERR, float ERRANT, bool CAMBIO) {
    if (ERR < 0.01f && !CAMBIO) return PASO_CONVERGIDO;
    if (std::fabs(ERR - ERRANT) < 1.0e-4f) return PASO_ESTANCADO;
    return PASO_SIGUE;
}

bool ENSAMBLA_SISTEMA_CR(bool presionFinal, std::int32_t* irn, std::int32_t* icn, double* a, double* rhs) {
    const std::int32_t n = G2::NSUBELCR();
    const std::int32_t nz = N_ENTRADAS(n, presionFinal);
    const std::int32_t nIncog = N_INCOGNITAS(n, presionFinal);
    const auto pon = [&](std::int32_t e, std::int32_t fila, std::int32_t col, double v) {
        irn[e - 1] = fila;
        icn[e - 1] = col;
        a[e - 1] = v;
    };
    F::INTEGRAL_OK = true;
    F::TRATAR_PRIMER_SUBELEMCR();
    pon(1, 1, 1, F::DG1DV0());
    pon(2, 1, 2, F::DG1DC0());
    rhs[0] = -F::G1();
    for (std::int32_t j = 2; j <= n; ++j) {
        pon(7 * j - 11, n + j - 1, 2 * j - 3, F::DGNIDVI1());
        pon(7 * j - 10, n + j - 1, 2 * j - 2, F::DGNIDCI1());
        rhs[n + j - 2] = -F::GNI();
        F::ACTUALIZAR_SUBELEMENTO();
        pon(7 * j - 9, n + j - 1, 2 * j - 1, F::DGNIDVI());
        pon(7 * j - 8, j, 2 * j - 3, F::DGI1DVI1());
        pon(7 * j - 7, j, 2 * j - 2, F::DGI1DCI1());
        pon(7 * j - 6, j, 2 * j - 1, F::DGI1DVI());
        pon(7 * j - 5, j, 2 * j, F::DGI1DCI());
        rhs[j - 1] = -F::GI1();
    }
    pon(7 * n - 4, 2 * n, 2 * n - 1, F::DGNIDVI1());
    pon(7 * n - 3, 2 * n, 2 * n, F::DGNIDCI1());
    if (presionFinal) pon(7 * n - 2, 2 * n, 2 * n + 1, F::DG2NDVN());
    rhs[2 * n - 1] = -F::GNI();
    if (presionFinal) {
        pon(7 * n - 1, 2 * n + 1, 2 * n - 1, F::DG2N1DVN1());
        pon(7 * n, 2 * n + 1, 2 * n, F::DG2N1DCN1());
        pon(7 * n + 1, 2 * n + 1, 2 * n + 1, F::DG2N1DVN());
        rhs[2 * n] = -F::G2N1();
    }
    if (!F::INTEGRAL_OK) return false;
    for (std::int32_t e = 0; e < nz; ++e)
        if (!std::isfinite(a[e])) return false;
    for (std::int32_t k = 0; k < nIncog; ++k)
        if (!std::isfinite(rhs[k])) return false;
    return true;
}

void RESUELVE_UN_ELEMCR(bool presionFinal, std::int32_t& MS) {
    const std::int32_t n = G2::NSUBELCR();
    const std::int32_t nIncog = N_INCOGNITAS(n, presionFinal);
    const std::int32_t nz = N_ENTRADAS(n, presionFinal);
    const std::int32_t primero = G2::PRIMER_SUBECR();
    const std::int32_t ultimo = G2::ULTIMO_SUBECR();
    // The lateral's work arrays live while it is being solved.
    std::vector<std::int32_t> irn(static_cast<std::size_t>(nz)), icn(static_cast<std::size_t>(nz));
    std::vector<double> a(static_cast<std::size_t>(nz)), d(static_cast<std::size_t>(nIncog));
    // Fraction of the Newton correction taken: halved after a step whose
    // largest correction did not fall, doubled back towards the whole step
    // after one that did. On a steep lateral the whole step can circle the
    // answer for ever; a shorter one walks into it.
    double fraccion = 1.0;
    const auto D = [&](std::int32_t k) { return fraccion * d[static_cast<std::size_t>(k - 1)]; };
    const auto DEntera = [&](std::int32_t k) { return d[static_cast<std::size_t>(k - 1)]; };

    float errant = -1.0f;
    for (std::int32_t paso = 1;; ++paso) {
        if (paso > MAX_ITER_CR ||
            !ENSAMBLA_SISTEMA_CR(presionFinal, irn.data(), icn.data(), a.data(), d.data())) {
            MS = -25;
            return;
        }
        {
            ma28::Factorizacion f;
            const int flag = ma28::MA28AD(f, nIncog, nz, a.data(), irn.data(), icn.data(), ma28::UMA28);
            if (flag < 0) {
                MS = flag;
                return;
            }
            ma28::MA28CD(f, d.data(), 1);
        }
        for (const double x : d)
            if (!std::isfinite(x)) {
                MS = -25;
                return;
            }

        // New inlet velocities and constants; a stretch driven to a reverse
        // inflow is left without flow.
        for (std::int32_t j = 1; j <= n; ++j) {
            const std::int32_t i = primero + j - 1;
            const float q = G2::AREA_CR(i) * static_cast<float>(G2::VEL1CR(i) + D(2 * j - 1));
            G2::ASIGNA_CAUDCR_NI(i, q);
            const float cgAnt = G2::CGCR(i);
            G2::ASIGNA_CGCR(i, static_cast<float>(cgAnt + D(2 * j)));
            if (q >= 0.0f) {
                G2::ASIGNA_VEL1CR(i, static_cast<float>(G2::VEL1CR(i) + D(2 * j - 1)));
                G2::ASIGNA_REY1CR(i, Reynolds(i, G2::VEL1CR(i)));
            } else {
                G2::ASIGNA_CAUDCR_NI(i, 0.0f);
                G2::ASIGNA_VEL1CR(i, 0.0f);
                G2::ASIGNA_REY1CR(i, 0.0f);
            }
        }
        if (presionFinal) {
            // Between two heads the end may take water in as well: a lateral
            // fed from both ends has its outlet velocity, and Reynolds
            // number, below 0 (the law takes the mean's size).
            const float v2 = static_cast<float>(G2::VEL2CR(ultimo) + D(2 * n + 1));
            G2::ASIGNA_VEL2CR(ultimo, v2);
            G2::ASIGNA_REY2CR(ultimo, Reynolds(ultimo, v2));
            G2::ASIGNA_CAUDCR_NF(ultimo, G2::AREA_CR(ultimo) * v2);
        }

        // Outlet velocities from the flows at the joins, friction laws, and
        // the largest correction.
        float err = static_cast<float>(std::fabs(DEntera(1)));
        bool cambio = false;
        for (std::int32_t j = 2; j <= n; ++j) {
            const std::int32_t i = primero + j - 2;
            G2::ASIGNA_VEL2CR(i, G2::CAUDCR_NF(i) / G2::AREA_CR(i));
            G2::ASIGNA_REY2CR(i, Reynolds(i, G2::VEL2CR(i)));
            CALC_F0_M(i, cambio);
            if (cambio) {
                F::CALCULO_CINI(i, MS);
                if (MS < 0) return;
            }
            err = std::max(err, static_cast<float>(std::fabs(DEntera(j))));
        }
        // A constant pushed to or below the one at which its stretch's profile
        // loses all pressure goes half way back to that bound instead. With
        // flow through the stretch's end the bound lies below 0, so a
        // negative constant can be the answer and is kept.
        for (std::int32_t j = 1; j <= n; ++j) {
            const std::int32_t i = primero + j - 1;
            if (!(G2::VEL1CR(i) > 0.0f)) continue;
            F::CARGA_SUBELEMENTO(i);
            const float piso = F::PISO_CG();
            if (std::isfinite(piso) && G2::CGCR(i) <= piso) {
                const float previo = static_cast<float>(G2::CGCR(i) - D(2 * j));
                G2::ASIGNA_CGCR(i, previo > piso ? piso + 0.5f * (previo - piso) : piso + 0.01f * (1.0f + std::fabs(piso)));
            }
        }
        CALC_F0_M(ultimo, cambio);
        if (cambio) {
            F::CALCULO_CINI(ultimo, MS);
            if (MS < 0) return;
        }
        for (std::int32_t j = n + 1; j <= nIncog; ++j)
            err = std::max(err, static_cast<float>(std::fabs(DEntera(j))));

        const RESULTADO_PASO r = DECIDE_PASO(err, errant, cambio);
        if (r == PASO_CONVERGIDO) return;
        if (r == PASO_ESTANCADO) {
            MS = -25;
            return;
        }
        fraccion = errant >= 0.0f && err >= errant ? std::max(fraccion * 0.5, FRACCION_MIN_CR) : std::min(1.0, fraccion * 2.0);
        errant = err;
    }
}

namespace {

// The Newton solution needs emitters on every stretch (its scales divide by
// their coefficient and exponent) and a first estimate to start from.
bool NewtonAplicable() {
    if (G2::PELEMT_ACTUAL->CR_SIN_ESTIMACION) return false;
    for (std::int32_t i = G2::PRIMER_SUBECR(); i <= G2::ULTIMO_SUBECR(); ++i)
        if (!(G2::CCR(i) > 0.0f && G2::EECR(i) > 0.0f && G2::Y_CR(i) > 0.0f && G2::DIAMCR(i) > 0.0f &&
              G2::LONG_CR(i) > 0.0f))
            return false;
    return true;
}

// The law of each stretch's last answer, by row of ELEM_CR, where that
// answer's mean Reynolds number lay in the band round a boundary of the laws
// (0 elsewhere). Laid out anew by RESUELVE_ELEMCR1 for every run.
std::vector<float> LeyRespuesta;

// Whether mean Reynolds number r lies in the band round a boundary of law m.
bool EnBandaDe(float m, std::int64_t r) {
    return DISPARO::EN_BANDA(m, 1.0f, r) || DISPARO::EN_BANDA(m, 1.75f, r) || DISPARO::EN_BANDA(m, 1.828f, r);
}

// A lateral whose ends follow the heads is solved afresh in every global
// iteration, from a new estimate. Where a stretch's flow lies in the band
// round a boundary, the lateral may have an answer under either law: taken
// afresh each time (and Newton's steps may cross the band on their way), the
// law could change at every iteration and the heads never settle. Each such
// stretch takes the law of its last answer again, and the lateral is marched
// under it, which keeps a law while its flow stays in the band. True when a
// law was taken.
bool TomaLeyesDeLaRespuesta() {
    bool alguna = false;
    for (std::int32_t i = G2::PRIMER_SUBECR(); i <= G2::ULTIMO_SUBECR(); ++i) {
        const auto j = static_cast<std::size_t>(i);
        const float m = j < LeyRespuesta.size() ? LeyRespuesta[j] : 0.0f;
        if (m == 0.0f) continue;
        alguna = true;
        if (m == G2::M_CR(i)) continue;
        float mm = 0, fi0 = 0;
        const std::int64_t tipico = m == 1.0f ? 1000 : m == 1.75f ? 50000 : 200000;
        if (LEY_DE(tipico, G2::DIAMCR(i), mm, fi0)) PonLey(i, {mm, fi0});
    }
    return alguna;
}

void GuardaLeyesDeLaRespuesta() {
    for (std::int32_t i = G2::PRIMER_SUBECR(); i <= G2::ULTIMO_SUBECR(); ++i) {
        const auto j = static_cast<std::size_t>(i);
        if (j >= LeyRespuesta.size()) continue;
        std::int64_t r = -1;
        const bool hayR = Entero((std::fabs(G2::REY1CR(i)) + std::fabs(G2::REY2CR(i))) * 0.5f, r);
        LeyRespuesta[j] = hayR && EnBandaDe(G2::M_CR(i), r) ? G2::M_CR(i) : 0.0f;
    }
}

// The current lateral: the Newton solution where it converges to an answer
// whose laws fit its flows and that the march confirms; otherwise the march
// itself. A lateral whose ends follow the heads (fed from a junction) may
// have no pressurised answer while the heads are still being found: it then
// carries nothing for that iteration and is counted, and the run fails only
// if it still has none when the iterations end.
void ResuelveLateral(bool presionFinal, bool segunAlturas, std::int32_t& MS) {
    const auto resuelto = [&] {
        if (segunAlturas) GuardaLeyesDeLaRespuesta();
    };
    if (segunAlturas) {
        // Without an answer under those laws, Newton starts from the
        // estimate's own.
        std::vector<Ley> estimadas;
        for (std::int32_t i = G2::PRIMER_SUBECR(); i <= G2::ULTIMO_SUBECR(); ++i)
            estimadas.push_back({G2::M_CR(i), G2::FI0_CR(i)});
        if (TomaLeyesDeLaRespuesta()) {
            if (DISPARO::RESUELVE(presionFinal)) return resuelto();
            for (std::int32_t i = G2::PRIMER_SUBECR(); i <= G2::ULTIMO_SUBECR(); ++i)
                PonLey(i, estimadas[static_cast<std::size_t>(i - G2::PRIMER_SUBECR())]);
        }
    }
    // Newton's convergence is an absolute 0.01 m/s on the velocities, a large
    // share of the flow of a slow lateral: an answer the march does not
    // confirm is taken on from where it stands, and then confirmed or left
    // to the march.
    for (int intento = 0; intento < INTENTOS_NEWTON_CR && NewtonAplicable(); ++intento) {
        std::int32_t ms = 0;
        RESUELVE_UN_ELEMCR(presionFinal, ms);
        if (ms < 0) break;
        bool leyes = true;
        for (std::int32_t i = G2::PRIMER_SUBECR(); leyes && i <= G2::ULTIMO_SUBECR(); ++i)
            leyes = DISPARO::LEY_VALIDA(i);
        if (leyes && DISPARO::VERIFICA(presionFinal)) return resuelto();
    }
    if (DISPARO::RESUELVE(presionFinal)) return resuelto();
    if (!segunAlturas) {
        MS = -25;
        return;
    }
    ++SIN_RESPUESTA;
    for (std::int32_t k = G2::PRIMER_SUBNCR(); k <= G2::ULTIMO_SUBNCR(); ++k)
        if (presionFinal || k < G2::ULTIMO_SUBNCR()) G2::ASIGNA_CAUDCR(k, 0.0f);
}

} // namespace

void RESUELVE_ELEMCR1(std::int32_t& MS) {
    SIN_RESPUESTA = 0;
    LeyRespuesta.assign(static_cast<std::size_t>(G2::NELEM_CR) + 1, 0.0f);
    G2::INICIO_BUCLE_CRHV();
    while (G2::HAY_ELEMT_CRHV()) {
        ResuelveLateral(false, false, MS);
        if (MS < 0) return;
    }
    G2::INICIO_BUCLE_CRHINCOGV();
    while (G2::HAY_ELEMT_CRHINCOGV()) {
        ResuelveLateral(false, true, MS);
        if (MS < 0) return;
    }
    G2::INICIO_BUCLE_CRHH();
    while (G2::HAY_ELEMT_CRHH()) {
        ResuelveLateral(true, false, MS);
        if (MS < 0) return;
    }
    G2::INICIO_BUCLE_CROTROS();
    while (G2::HAY_ELEMT_CROTROS()) {
        ResuelveLateral(true, true, MS);
        if (MS < 0) return;
    }
}

void RESUELVE_ELEMCR2(std::int32_t& MS) {
    SIN_RESPUESTA = 0;
    G2::INICIO_BUCLE_CRHINCOGV();
    while (G2::HAY_ELEMT_CRHINCOGV()) {
        ResuelveLateral(false, true, MS);
        if (MS < 0) return;
    }
    G2::INICIO_BUCLE_CROTROS();
    while (G2::HAY_ELEMT_CROTROS()) {
        ResuelveLateral(true, true, MS);
        if (MS < 0) return;
    }
}

} // namespace solver::CAUDRUTA
