#include "incog.h"

#include "errores.h"
#include "global2.h"
#include "matriz3.h"
#include "vareg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace solver::ACTUALIZAR_INCOGNITAS {

namespace G = GLOBAL2;

namespace {

// Whether a flow that went from `antes` to `ahora` only flickered in its last
// bits: by no more than a few steps of the last bit of the larger of the two,
// or of the network's largest flow `escala` (a flow of next to none that
// swings by a few times itself moves by nothing any flow of the network
// could hold).
bool Parpadeo(float antes, float ahora, float escala) {
    constexpr float kPasos = 8.0f;
    const float mayor = std::max({std::fabs(antes), std::fabs(ahora), escala});
    if (!std::isfinite(mayor)) return false;
    const float paso = PASO_ULTIMO_BIT(mayor);
    return std::fabs(ahora - antes) <= kPasos * paso;
}

// The largest flow of an element.
float CaudalMayor() {
    float m = 0.0f;
    G::INICIO_BUCLE_ELEMT();
    while (G::HAY_ELEMT())
        if (!G::ES_CAUDCR()) m = std::max(m, std::fabs(G::CAUDAL_ACTUAL()));
    return m;
}

// Places the value of each position of the unknown vector, in the order of
// the linear system: nodes and branches, hydrants without regulation, then
// (after `entre`) the passive valves.
template <class F, class E> void Coloca(F&& pon, E&& entre) {
    const auto& X = MATRIZ3::INCOG;
    auto x = [&](std::int32_t i) {
        return static_cast<std::size_t>(i) < X.size() ? X[static_cast<std::size_t>(i)] : 0.0;
    };
    const std::int32_t nnb = G::NN + G::NBR;
    for (std::int32_t i = 1; i <= nnb; ++i)
        pon(G::LUGAR_INCOGNITA[i].DATO, x(i));
    std::int32_t pos = nnb;
    G::INICIO_BUCLE_HIDSREG();
    while (G::HAY_OTRO_HSREG()) {
        ++pos;
        pon(G::LUGAR_INCOGNITA[G::ORDEN_NODO() + G::NTHIDREG + G::NET].DATO, x(pos));
    }
    entre();
    std::int32_t v = 0;
    for (G::TP_ELEMT_GRAFO* cabeza : {G::PVAREP, G::PVASOP, G::PVALIQ})
        for (G::TP_ELEMT_GRAFO* e = cabeza->P3; e; e = e->P3) {
            ++v;
            G::PELEMT_ACTUAL = e;
            if (G::VR_PASIVA()) {
                ++pos;
                pon(G::LUGAR_INCOGNITA[G::NN + G::NET + G::NTHIDREG + v].DATO, x(pos));
            }
        }
    MATRIZ3::LIBERAR_INCOG();
}

// The share of the relaxed step `rd` that narrows no group diameter below
// half its present value (1 when the whole step does not).
double ParteDelPasoDeGrupos(double rd) {
    const auto& X = MATRIZ3::INCOG;
    const std::int32_t nnb = std::min<std::int32_t>(G::NN + G::NBR, static_cast<std::int32_t>(X.size()) - 1);
    double parte = 1.0;
    G::INICIO_BUCLE_GELESD();
    while (G::HAY_GRUPOSD()) {
        float* celda = G::INCOG_ACTUAL->INCOG;
        const double antes = G::DGELESD_ACTUAL();
        if (!(antes > 0.0) || !std::isfinite(antes)) continue;
        for (std::int32_t i = 1; i <= nnb; ++i) {
            if (G::LUGAR_INCOGNITA[i].DATO != celda) continue;
            const double paso = rd * X[static_cast<std::size_t>(i)];
            const double nuevo = antes + paso;
            if (!std::isfinite(paso) || paso == 0.0) break;
            if (nuevo < 0.5 * antes) parte = std::min(parte, -0.5 * antes / paso);
            break;
        }
    }
    return parte;
}

// A group bore beyond this (m) is no pipe's: the design's node head there
// hardly depends on it, and where that head still falls as the bore widens
// (a group pipe closing a loop that feeds the node from elsewhere) each
// Newton step asks for a wider bore, doubling on until the system can no
// longer be solved. The answer, where one exists, lies on the other side,
// where a narrower bore starves the node: from the start value such a
// group never turns back. It starts again there, from a bore that starves
// the node (CALIBRE_REINICIO), and climbs to the answer by at most
// doubling per step.
constexpr float CALIBRE_DESBOCADO = 10.0f;
constexpr float CALIBRE_REINICIO = 0.01f;
// The cells of the groups started again in this call.
std::vector<float*> desbocados;

// A roughness group moves by at most this factor per pass. The node's head
// depends on the roughness through a logarithm, and at the start, with the
// heads still far from their answer, a whole Newton step sends the
// roughness from 1 mm to below zero or to centimetres. Where the head does
// not fall steadily with the roughness (a group pipe on a loop: a rougher
// one turns water elsewhere and the node's head first rises, then falls) it
// lands past the turn, on a second roughness that gives the same head, one
// no pipe has; or it is held at zero on the rising side, short of the
// answer. Moving by a factor at a time keeps the iteration on the side of
// the turn it started from.
constexpr float RUGOSIDAD_FACTOR = 2.0f;
// Below this roughness (m), smoother than any pipe's, a step that asks for
// less goes to zero, where COMPLETAR_INCOG_MELES holds a group that no
// roughness satisfies; a rise from zero starts from RUGOSIDAD_ARRANQUE and
// then doubles.
constexpr float RUGOSIDAD_SUELO = 1e-6f;
constexpr float RUGOSIDAD_ARRANQUE = 1e-5f;
// A roughness group is started again once per call from the other end of
// what a pipe can have: from RUGOSIDAD_ARRANQUE when it runs past a tenth
// of its narrowest bore (past the turn), from that tenth when it is held at
// zero (the answer may lie past the turn, where the head falls again).
struct GrupoRugosidad {
    float* celda;
    float antes, techo;
};
std::vector<float*> rugosidadesDesdeAbajo, rugosidadesDesdeArriba;
// Each roughness group's value at the last pass and the step the Newton
// system asked of it there, to tell a step that turns back on the last.
struct PasoRugosidad {
    float* celda;
    float desde, paso;
    bool vuelta; // that step turned back on the one before
    int enteros; // whole steps in a row, that one the last
    // Once it swings: the values below and above the answer that bound it,
    // each with the step asked there (upwards below, downwards above).
    bool acotada;
    float abajo, pasoAbajo, arriba, pasoArriba;
};
std::vector<PasoRugosidad> pasosRugosidad;
// A step that turns back on the last one, which turned back on the one
// before, all within this share of the roughness, swings about the answer.
// One overshoot that the next step corrects is left alone.
constexpr float RUGOSIDAD_VAIVEN = 0.1f;
// A bounded roughness is put no nearer either bound than this share of
// their distance, so that the bounds close in from both sides.
constexpr float RUGOSIDAD_MARGEN = 0.1f;

// The roughness of group `g` whose Newton step asked `k`. Where the step
// swings (see RUGOSIDAD_VAIVEN), the point between the last two values
// where the step, taken as linear in the roughness, vanishes; from then on
// the answer is bounded by the last value below it and the last above (as
// the steps asked there say), and each pass takes the point between the
// bounds where the step, taken as linear, vanishes. Where the node's head
// responds to the roughness more strongly than the system's linearisation
// says (the pipe that sets the roughness loses centimetres, and its law
// hardly moves with it), each whole step lands as far past the answer on
// the other side, or farther, and the iteration swings between two values
// for ever; where the loss that sets it is a few of its end heads' last
// bits, the step asked from between the two values jumps to one of them,
// and the swing went on through the point between them.
float RugosidadEntreVaivenes(const GrupoRugosidad& g, float k, bool entero) {
    const float paso = k - g.antes;
    auto it = std::find_if(pasosRugosidad.begin(), pasosRugosidad.end(),
                           [&](const PasoRugosidad& p) { return p.celda == g.celda; });
    if (it == pasosRugosidad.end()) {
        pasosRugosidad.push_back({g.celda, g.antes, paso, false, entero ? 1 : 0, false, 0.0f, 0.0f, 0.0f, 0.0f});
        return k;
    }
    const PasoRugosidad ultimo = *it;
    const bool vuelta = paso * ultimo.paso < 0.0f;
    PasoRugosidad& p = *it;
    p.desde = g.antes;
    p.paso = paso;
    p.vuelta = vuelta;
    p.enteros = entero ? ultimo.enteros + 1 : 0;
    if (!std::isfinite(k)) return k;
    auto entre = [](float a, float pa, float b, float pb) {
        const float m = a - pa * (b - a) / (pb - pa);
        const float lo = a + RUGOSIDAD_MARGEN * (b - a), hi = b - RUGOSIDAD_MARGEN * (b - a);
        return std::isfinite(m) ? std::clamp(m, lo, hi) : 0.5f * (a + b);
    };
    if (p.acotada) {
        if (paso > 0.0f && g.antes > p.abajo && g.antes < p.arriba) {
            p.abajo = g.antes;
            p.pasoAbajo = paso;
        } else if (paso < 0.0f && g.antes > p.abajo && g.antes < p.arriba) {
            p.arriba = g.antes;
            p.pasoArriba = paso;
        }
        if (paso == 0.0f) return k;
        return entre(p.abajo, p.pasoAbajo, p.arriba, p.pasoArriba);
    }
    // A relaxed step turns back while the heads still come to their answer:
    // bounds taken from it, or from a whole step that turned back on it,
    // need not hold the roughness's, which the iteration then crept towards
    // a bound by ever smaller shares. The swing is judged on three whole
    // steps.
    if (p.enteros < 3 || !vuelta || !ultimo.vuelta || !(g.antes > 0.0f) || ultimo.desde == g.antes ||
        std::fabs(paso) > RUGOSIDAD_VAIVEN * g.antes ||
        std::fabs(ultimo.paso) > RUGOSIDAD_VAIVEN * ultimo.desde)
        return k;
    p.acotada = true;
    if (paso > 0.0f) {
        p.abajo = g.antes, p.pasoAbajo = paso, p.arriba = ultimo.desde, p.pasoArriba = ultimo.paso;
    } else {
        p.abajo = ultimo.desde, p.pasoAbajo = ultimo.paso, p.arriba = g.antes, p.pasoArriba = paso;
    }
    if (!(p.abajo < p.arriba)) p.acotada = false;
    const float m = g.antes - paso * (g.antes - ultimo.desde) / (paso - ultimo.paso);
    return std::isfinite(m) ? m : k;
}

// The share of the relaxed step `rd` that takes each roughness group where
// RugosidadEntreVaivenes puts it, for the whole step (1 where no group
// swings); `fuera` receives, by group, the value RugosidadEntreVaivenes
// gives where no share of the step reaches it (outside the step), NaN
// where the group is where the step put it. Where the roughness alone was put
// between its last two values, the heads and flows stayed those of the
// step past it: the next step, taken from them, went as far past on the
// other side, and the swing kept the heads moving by millimetres to the
// iteration limit.
double ParteDelPasoDeRugosidades(double rd, const std::vector<GrupoRugosidad>& grupos,
                                 std::vector<float>& fuera) {
    const auto& X = MATRIZ3::INCOG;
    const std::int32_t nnb = std::min<std::int32_t>(G::NN + G::NBR, static_cast<std::int32_t>(X.size()) - 1);
    double parte = 1.0;
    fuera.clear();
    for (const GrupoRugosidad& g : grupos) {
        float pedido = g.antes;
        for (std::int32_t i = 1; i <= nnb; ++i) {
            if (G::LUGAR_INCOGNITA[i].DATO != g.celda) continue;
            pedido = static_cast<float>(static_cast<double>(g.antes) + rd * X[static_cast<std::size_t>(i)]);
            break;
        }
        // COMPLETAR_INCOG_MELES holds a roughness at zero at least.
        if (pedido < 0.0f) pedido = 0.0f;
        const float k = RugosidadEntreVaivenes(g, pedido, rd == 1.0);
        fuera.push_back(std::numeric_limits<float>::quiet_NaN());
        if (k == pedido || !std::isfinite(k)) continue;
        const double paso = static_cast<double>(pedido) - static_cast<double>(g.antes);
        const double parcial = (static_cast<double>(k) - static_cast<double>(g.antes)) / paso;
        if (paso != 0.0 && parcial > 0.0 && parcial < 1.0)
            parte = std::min(parte, parcial);
        else
            fuera.back() = k;
    }
    return parte;
}

// The roughness groups with their present value and a tenth of the
// narrowest bore of their pipes.
std::vector<GrupoRugosidad> GruposRugosidad() {
    std::vector<GrupoRugosidad> grupos;
    G::INICIO_BUCLE_GELESR();
    while (G::HAY_GRUPOSR())
        grupos.push_back({G::INCOG_ACTUAL->INCOG, G::RGELESR_ACTUAL(), 0.0f});
    G::INICIO_BUCLE_MELESR();
    while (G::HAY_ELEMT_MELESR()) {
        const auto g = static_cast<std::size_t>(G::TRABAJO(6));
        if (g < 1 || g > grupos.size()) continue;
        float& techo = grupos[g - 1].techo;
        const float t = G::DIAM() / 10.0f;
        if (techo == 0.0f || t < techo) techo = t;
    }
    return grupos;
}

// The roughness of group `g` after a Newton step put it at `k` (already at
// zero where the step went below).
float RugosidadLimitada(const GrupoRugosidad& g, float k) {
    auto una = [](std::vector<float*>& hechos, float* p) {
        if (std::find(hechos.begin(), hechos.end(), p) != hechos.end()) return false;
        hechos.push_back(p);
        return true;
    };
    if (!std::isfinite(k) || !std::isfinite(g.antes)) return k;
    if (g.antes > 0.0f) {
        if (k > 0.0f)
            k = std::clamp(k, g.antes / RUGOSIDAD_FACTOR, g.antes * RUGOSIDAD_FACTOR);
        else if (g.antes > RUGOSIDAD_SUELO)
            k = g.antes / RUGOSIDAD_FACTOR;
    } else if (k > 0.0f) {
        k = std::min(k, RUGOSIDAD_ARRANQUE);
    } else if (g.techo > 0.0f && una(rugosidadesDesdeArriba, g.celda)) {
        k = g.techo;
    }
    // A group started again from the tenth of its bore stays at or below
    // it. The first steps from there are taken from the heads of the
    // roughness zero it left, not of its new value, and may ask for more
    // than twice the tenth though the node's head there stands above the
    // asked one: started again from below, it went back to zero and was
    // held there to the end. Kept at the tenth, the heads come to it and
    // the steps after turn back down.
    if (g.techo > 0.0f && k > g.techo) {
        if (std::find(rugosidadesDesdeArriba.begin(), rugosidadesDesdeArriba.end(), g.celda) !=
            rugosidadesDesdeArriba.end())
            k = g.techo;
        else if (una(rugosidadesDesdeAbajo, g.celda))
            k = RUGOSIDAD_ARRANQUE;
    }
    return k;
}

} // namespace

void GUARDAR_INCOGNITAS() {
    INCOGNITA_NO_FINITA = false;
    Coloca(
        [](float* p, double v) {
            if (!p) return;
            *p = static_cast<float>(v);
            if (!std::isfinite(*p)) INCOGNITA_NO_FINITA = true;
        },
        [] { G::CAMBIAR_INCOGNITA_MELES(); });
}

void RELAJACION_INCOGNITAS(std::int32_t ITERACION) {
    using ERRORES::MAX_RES;
    using ERRORES::MAX_RES_ANT;
    const bool cambio = VALVREG::CAMBIO_VALV || G::CAMBIO_BOMBA;
    float r;
    if (G::CALCULO_INICIAL) {
        if (MAX_RES < 0.05f && MAX_RES_ANT < 0.05f) G::RELAX = 1.0f;
        r = (ITERACION > 3 && !cambio) ? G::RELAX : 0.5f;
    } else {
        r = cambio ? 0.5f : 1.0f;
    }
    MAX_RES_ANT = MAX_RES;
    double rd = static_cast<double>(r);
    // Positions in the order of Coloca: the branches are NN + 1 … NN + NBR.
    const std::int32_t primeraRama = G::NN + 1, ultimaRama = G::NN + G::NBR;
    static std::vector<char> ramaCambiada;
    ramaCambiada.assign(static_cast<std::size_t>(G::NBR) + 1, 0);
    bool sinCambio = true;
    INCOGNITA_NO_FINITA = false;
    // A group value that went negative, even to minus infinity, is put back
    // to its floor by COMPLETAR_INCOG_MELES: a value is only judged once the
    // groups are complete.
    static std::vector<float*> noFinitos;
    noFinitos.clear();
    // A group diameter moves at most by a factor of 2 per iteration. Where
    // the asked head hardly depends on the diameter (a group pipe without
    // flow, or near the turn between two diameters that both give it) one
    // Newton step may throw it to kilometres or below zero, where the
    // conductances leave the range the system can be solved in; halving or
    // doubling on the way keeps the iteration where the laws are sound.
    static std::vector<std::pair<float*, float>> diametros;
    diametros.clear();
    G::INICIO_BUCLE_GELESD();
    while (G::HAY_GRUPOSD())
        diametros.emplace_back(G::INCOG_ACTUAL->INCOG, G::DGELESD_ACTUAL());
    static std::vector<GrupoRugosidad> rugosidades;
    rugosidades = GruposRugosidad();
    // A step that would narrow a group's bore below half is shortened as a
    // whole, every unknown by the same share, so that the heads and flows it
    // leaves are those of the bore it takes. The linearised system asks
    // there for a bore at or below zero, and cutting the bore's step alone
    // would leave the heads where it put them for that bore, those of a
    // shut group: the next step, taken from them, asks for a wider bore
    // than the answer's, and the next wider still, doubling on. A step that
    // would widen the bore beyond twice is cut alone: towards no loss the
    // heads it gives stay within the network's own, and the iteration comes
    // back down from them.
    rd *= ParteDelPasoDeGrupos(rd);
    if (ITERACION == 1) pasosRugosidad.clear();
    static std::vector<float> fuera;
    rd *= ParteDelPasoDeRugosidades(rd, rugosidades, fuera);
    const float escala = CaudalMayor();
    std::int32_t pos = 0;
    Coloca(
        [&](float* p, double c) {
            ++pos;
            if (!p) return;
            const float nuevo = static_cast<float>(static_cast<double>(*p) + rd * c);
            if (nuevo != *p) {
                if (pos >= primeraRama && pos <= ultimaRama)
                    ramaCambiada[static_cast<std::size_t>(pos - G::NN)] = Parpadeo(*p, nuevo, escala) ? 1 : 2;
                else if (!(pos < primeraRama && G::NODOS_GRAFO[pos].TIPO_NODO == 1 &&
                           Parpadeo(*p, nuevo, escala)))
                    sinCambio = false;
            }
            *p = nuevo;
            if (!std::isfinite(nuevo)) noFinitos.push_back(p);
        },
        [ITERACION] {
            G::COMPLETAR_INCOG_MELES();
            bool limitado = false;
            for (const auto& [p, antes] : diametros) {
                if (!(antes > 0.0f) || !std::isfinite(*p)) continue;
                const float d = std::clamp(*p, antes * 0.5f, antes * 2.0f);
                if (d != *p) {
                    *p = d;
                    limitado = true;
                }
            }
            if (limitado) G::COMPLETAR_INCOG_MELES();
            // A bore that runs away is started again from a narrow one, once
            // per group and call.
            if (ITERACION == 1) desbocados.clear();
            bool reinicio = false;
            for (const auto& celda : diametros) {
                float* p = celda.first;
                if (!(*p > CALIBRE_DESBOCADO) ||
                    std::find(desbocados.begin(), desbocados.end(), p) != desbocados.end())
                    continue;
                desbocados.push_back(p);
                *p = CALIBRE_REINICIO;
                reinicio = true;
            }
            if (reinicio) G::COMPLETAR_INCOG_MELES();
            if (ITERACION == 1) {
                rugosidadesDesdeAbajo.clear();
                rugosidadesDesdeArriba.clear();
            }
            bool rugosidad = false;
            for (std::size_t j = 0; j < rugosidades.size(); ++j) {
                const GrupoRugosidad& g = rugosidades[j];
                // A group put between its swings by a share of the whole
                // step stands there now, to the rounding of that share.
                const float k = RugosidadLimitada(g, std::isnan(fuera[j]) ? *g.celda : fuera[j]);
                if (k == *g.celda) continue;
                *g.celda = k;
                rugosidad = true;
            }
            if (rugosidad) G::COMPLETAR_INCOG_MELES();
        });
    for (const float* p : noFinitos)
        if (!std::isfinite(*p)) INCOGNITA_NO_FINITA = true;
    // The flow of a pipe branch (a pipe of negligible head loss) follows its
    // end heads through its own law, which in single precision swings it by a
    // few steps of its last bits from pass to pass while no head moves: that
    // is no change, nor is the same swing of the flow of a known-head node
    // (a pond fed by such a branch), the unknown in its place above. A
    // larger move is (a line between two heads finds its flow with no head
    // to move), and so is any move of a pump's flow, its own unknown.
    if (sinCambio) {
        G::INICIO_BUCLE_BR();
        while (sinCambio && G::HAY_ELEMT_BR()) {
            const char cambio = ramaCambiada[static_cast<std::size_t>(G::IBR())];
            if (cambio == 2 || (G::ES_BOMBA() && cambio != 0)) sinCambio = false;
        }
    }
    ERRORES::INCOGNITAS_SIN_CAMBIO = sinCambio;
}

} // namespace solver::ACTUALIZAR_INCOGNITAS
