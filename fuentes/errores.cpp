#include "errores.h"

#include "global2.h"
#include "matriz3.h"
#include "vareg.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace solver::ERRORES {

namespace G = GLOBAL2;

namespace {
std::size_t Z(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

float KValvula() {
    return G::CALCULAR_TES ? G::KDV() + G::KS_TES() : G::KDV();
}

// Whether v takes the place of the largest value so far: a greater one does,
// and so does a NaN (no comparison with it holds, so it would never show in
// the maxima and the iteration log would print the finite rest); the first
// NaN stays.
bool Supera(float v, float maximo) {
    return v > maximo || (std::isnan(v) && !std::isnan(maximo));
}

// The flow of the element under the cursor. A drip lateral's fourth column
// is the row of its last stretch, not a flow: its flow is the one at its
// inlet, and its size, for the mean flow that scales the node residuals, the
// larger of what enters at its start and what leaves at its end (water may
// enter at either end). Counted as a whole number of m³/s, a lateral would
// swell the mean flow until any residual passed the tolerance.
float Caudal() {
    if (!G::ES_CAUDCR()) return G::CAUDAL_ACTUAL();
    return G::CAUDCR_NI(G::PRIMER_SUBECR());
}
float Magnitud() {
    if (!G::ES_CAUDCR()) return std::fabs(G::CAUDAL_ACTUAL());
    return std::max(std::fabs(G::CAUDCR_NI(G::PRIMER_SUBECR())), std::fabs(G::CAUDCR_NF(G::ULTIMO_SUBECR())));
}
// The change of a head between two iterations. A head is kept in single
// precision, so it cannot settle closer than one step of its last bit; above
// 1 024 m that step (0,12 mm, 1 mm above 8 192 m) is more than a head
// tolerance of 0,1 mm, and a head that had found its answer and flickered by
// that step never passed the test. A change of no more than that step is none.
float CambioAltura(float ahora, float antes) {
    const float d = std::fabs(ahora - antes);
    const float mayor = std::max(std::fabs(ahora), std::fabs(antes));
    if (!std::isfinite(mayor)) return d;
    // The next float above a finite non-negative one is the next bit pattern
    // (what nextafter toward infinity gives, without its call).
    const float siguiente = std::bit_cast<float>(std::bit_cast<std::uint32_t>(mayor) + 1u);
    return d <= siguiente - mayor ? 0.0f : d;
}
// The change `d` of the flow of the pipe branch under the cursor beyond what
// its end heads' last bits give it: its flow follows their difference through
// its Newton conductance, and a head that has found its answer still flickers
// by a step of its last bit (see CambioAltura), which, across a branch of
// next to no loss, moves its flow by a fair share of itself.
float CambioRama(float d) {
    const auto paso = [](float h) {
        const float a = std::fabs(h);
        return std::isfinite(a) ? PASO_ULTIMO_BIT(a) : 0.0f;
    };
    const float parpadeo = std::fabs(G::KD()) * 2.0f * (paso(G::ALT_PIEZ_NI()) + paso(G::ALT_PIEZ_NF()));
    return std::isfinite(parpadeo) ? std::max(0.0f, d - parpadeo) : d;
}
// The residual measure of the iteration before (negative: none yet in this
// run), and how many iterations in a row moved no head beyond its last bit
// while the residual went no lower than half of the one before.
float medidaAnterior = -1.0f;
std::int32_t sinAvance = 0;
constexpr std::int32_t kSinAvance = 3;
} // namespace

void INICIALIZA_VARIABLES() {
    medidaAnterior = -1.0f;
    sinAvance = 0;
    MAX_RES_ANT = 1.0f;
    INCOGNITAS_SIN_CAMBIO = false;
    ALT_PIEZ_ANTERIOR.assign(Z(G::NN) + 1, 0.0f);
    CAUDAL_ANTERIOR.assign(Z(G::NET) + 1, 0.0f);
    DGELESD_ANT.assign(Z(G::NGELESD) + 1, 0.0f);
    RGELESR_ANT.assign(Z(G::NGELESR) + 1, 0.0f);
    PASO_RUGOSIDAD.assign(Z(G::NGELESR) + 1, 0.0f);
    PERDIDA_GRUPO_ANT.clear();
    CAUDAL_GRUPO_ANT.clear();
}

void LIBERAR_ANTERIORES() {
    for (auto* v : {&ALT_PIEZ_ANTERIOR, &CAUDAL_ANTERIOR, &DGELESD_ANT, &RGELESR_ANT, &PASO_RUGOSIDAD,
                    &PERDIDA_GRUPO_ANT})
        std::vector<float>().swap(*v);
}

void GUARDAR_PARA_COMPARAR() {
    std::size_t i = 0;
    G::INICIO_BUCLE_NODOS();
    while (G::HAY_OTRO_NODO())
        if (++i < ALT_PIEZ_ANTERIOR.size()) ALT_PIEZ_ANTERIOR[i] = G::ALT_PIEZ_ACTUAL();
    i = 0;
    G::INICIO_BUCLE_ELEMT();
    while (G::HAY_ELEMT())
        if (++i < CAUDAL_ANTERIOR.size()) CAUDAL_ANTERIOR[i] = Caudal();
    i = 0;
    G::INICIO_BUCLE_GELESD();
    while (G::HAY_GRUPOSD())
        if (++i < DGELESD_ANT.size()) DGELESD_ANT[i] = G::DGELESD_ACTUAL();
    i = 0;
    G::INICIO_BUCLE_GELESR();
    while (G::HAY_GRUPOSR())
        if (++i < RGELESR_ANT.size()) RGELESR_ANT[i] = G::RGELESR_ACTUAL();
    PERDIDA_GRUPO_ANT.clear();
    CAUDAL_GRUPO_ANT.clear();
    G::INICIO_BUCLE_MELESR();
    while (G::HAY_ELEMT_MELESR()) {
        PERDIDA_GRUPO_ANT.push_back(G::DH_ELEM());
        CAUDAL_GRUPO_ANT.push_back(G::CAUDAL_ACTUAL());
    }
    G::ACTUALIZA_QHSREG();
}

// The residual beyond what the heads' last bits can reach (the balances) or
// excuse (no other row), into MAX_RES_FUERA_DE_BIT and, where flows give a
// scale, RES_ADIM_FUERA_DE_BIT.
template <typename Residuo>
void MideFueraDelUltimoBit(const Residuo& res, float maxOtras, float QMEDIO) {
    // A node balance cannot come closer than the flows its heads' last bits
    // give: each element's flow follows its end heads through its Newton
    // conductance, and a head that has found its answer still flickers by a
    // step of its last bit (see CambioAltura). Across a pipe of a few
    // millimetres of loss high above the datum that step moves the flow by
    // more than the balance's tolerance, the Newton correction to the head
    // is below the step, and the balance stays where it is pass after pass.
    // What lies beyond that reach is measured apart.
    static std::vector<float> alcance;
    alcance.assign(Z(G::NN) + 1, 0.0f);
    const auto paso = [](float h) {
        const float a = std::fabs(h);
        return std::isfinite(a) ? PASO_ULTIMO_BIT(a) : 0.0f;
    };
    G::INICIO_BUCLE_ELEMT();
    while (G::HAY_ELEMT()) {
        // Drip laterals and elements without work values (those without
        // characteristic) have no Newton conductance of their own here.
        const G::TP_ELEMT_GRAFO* e = G::PELEMT_ACTUAL;
        if (!e->OTROS_DATOS || G::ES_CAUDCR()) continue;
        const float mueve = std::fabs(G::KD()) * (paso(G::ALT_PIEZ_NI()) + paso(G::ALT_PIEZ_NF()));
        if (!std::isfinite(mueve)) continue;
        for (const G::TP_NODO_GRAFO* n : {e->NODO_I, e->NODO_F})
            if (n && n->IP1 >= 1 && n->IP1 <= G::NN) alcance[Z(n->IP1)] += mueve;
    }
    float SUMFUERA = 0.0f;
    MAX_RES_FUERA_DE_BIT = 0.0f;
    for (std::int32_t i = 1; i <= G::NN; ++i) {
        const float v = std::fabs(res(i)), fuera = v > alcance[Z(i)] ? v : 0.0f;
        SUMFUERA += fuera;
        if (Supera(fuera, MAX_RES_FUERA_DE_BIT)) MAX_RES_FUERA_DE_BIT = fuera;
    }
    if (Supera(maxOtras, MAX_RES_FUERA_DE_BIT)) MAX_RES_FUERA_DE_BIT = maxOtras;
    if (!NO_RES_ADIM) RES_ADIM_FUERA_DE_BIT = (SUMFUERA / static_cast<float>(G::NN)) / QMEDIO;
}

void CALCULO_ERRORES() {
    const auto& R = MATRIZ3::RESIDUO;
    auto res = [&](std::int32_t i) { return i >= 0 && Z(i) < R.size() ? static_cast<float>(R[Z(i)]) : 0.0f; };
    // 1. Largest scaled residual; the first of equal values stays.
    MAX_RES = 0.0f;
    NODMAXRES = 1;
    float SUMRES = 0.0f;
    // The largest of the rows that are no node balance (branch, hydrant and
    // valve laws), which no head's last bit excuses.
    float maxOtras = 0.0f;
    auto candidato = [&maxOtras](float v, std::int32_t pos) {
        if (Supera(v, MAX_RES)) {
            MAX_RES = v;
            NODMAXRES = pos;
        }
        if (pos > G::NN && Supera(v, maxOtras)) maxOtras = v;
    };
    for (std::int32_t i = 1; i <= G::NN; ++i) {
        const float v = std::fabs(res(i));
        SUMRES += v;
        candidato(v, i);
    }
    std::int32_t r = 0;
    G::INICIO_BUCLE_BR();
    while (G::HAY_ELEMT_BR()) {
        ++r;
        float s = G::KC();
        if (G::ES_BOMBA()) {
            if (s == 0.0f) continue;
            s = 1.0f / s;
        }
        candidato(std::fabs(s * res(G::NN + G::IBR())), G::NN + r);
    }
    std::int32_t pos = G::NN + G::NBR;
    G::INICIO_BUCLE_HIDSREG();
    while (G::HAY_OTRO_HSREG()) {
        ++pos;
        candidato(std::fabs(G::KC_HREG() * res(pos)), pos);
    }
    for (G::TP_ELEMT_GRAFO* cabeza : {G::PVAREP, G::PVASOP, G::PVALIQ})
        for (G::TP_ELEMT_GRAFO* v = cabeza->P3; v; v = v->P3) {
            G::PELEMT_ACTUAL = v;
            if (!G::VR_PASIVA()) continue;
            ++pos;
            const float p = KValvula() * G::CAUDAL_ACTUAL();
            if (p == 0.0f) continue;
            candidato(std::fabs(p * res(pos)), pos);
        }
    // 2. Head change.
    ERRH = 0.0f;
    NODMAXH = 1;
    auto cambioH = [](float v, std::int32_t p) {
        if (Supera(v, ERRH)) {
            ERRH = v;
            NODMAXH = p;
        }
    };
    std::int32_t i = 0;
    G::INICIO_BUCLE_NODOS();
    while (G::HAY_OTRO_NODO()) {
        ++i;
        if (Z(i) < ALT_PIEZ_ANTERIOR.size())
            cambioH(CambioAltura(G::ALT_PIEZ_ACTUAL(), ALT_PIEZ_ANTERIOR[Z(i)]), i);
    }
    std::int32_t g = 0;
    G::INICIO_BUCLE_GELESD();
    while (G::HAY_GRUPOSD()) {
        ++g;
        if (Z(g) < DGELESD_ANT.size())
            cambioH(10.0f * std::fabs(G::DGELESD_ACTUAL() - DGELESD_ANT[Z(g)]), G::NN + g);
    }
    // A roughness that swings about its value (its change turns back on the
    // last one's, by less than a hundredth of itself) is measured by the
    // loss it moves along its group's pipes. Where the node's head hardly
    // depends on the roughness (a pipe of little loss) the roughness the
    // balances give swings so from pass to pass, by far more than its
    // single-precision bits, while moving no head a millimetre, and a fixed
    // scale would keep such a run from ever converging. One still on its
    // way keeps the fixed scale, however small its steps: a roughness that
    // creeps moves the heads little per pass and much in all. On a pipe of
    // some metres of loss at a fraction of a millimetre of roughness both
    // measures are alike. The loss is the one the pass moved along each
    // pipe, or the one it moved the pipe off its law, not the one the swing
    // would move at the pipe's flow: where the pipe that feeds the node
    // loses a fraction of a metre, its end heads' last bits set the
    // roughness to a ten-thousandth of itself, and another pipe of the group
    // losing tens of metres would at its flow move a millimetre with each
    // swing, though its flow takes the swing up and its loss moves by less
    // than the tolerance. A pipe whose flow the node's demand holds, between
    // heads the rest of the network holds, takes nothing up: its law moves
    // off by the whole loss the swing moves at its flow, while no head and
    // no flow moves.
    static std::vector<float> efecto, movida, pasoGrupo;
    efecto.assign(Z(G::NGELESR) + 1, 0.0f);
    movida.assign(Z(G::NGELESR) + 1, 0.0f);
    pasoGrupo.assign(Z(G::NGELESR) + 1, 0.0f);
    g = 0;
    G::INICIO_BUCLE_GELESR();
    while (G::HAY_GRUPOSR())
        if (++g; Z(g) < RGELESR_ANT.size()) pasoGrupo[Z(g)] = G::RGELESR_ACTUAL() - RGELESR_ANT[Z(g)];
    std::size_t tubo = 0;
    G::INICIO_BUCLE_MELESR();
    while (G::HAY_ELEMT_MELESR()) {
        const std::int32_t grupo = G::GRMELES();
        const std::size_t t = tubo++;
        if (grupo < 1 || grupo > G::NGELESR) continue;
        const bool antes = t < PERDIDA_GRUPO_ANT.size() && t < CAUDAL_GRUPO_ANT.size();
        const float dh = antes ? G::DH_ELEM() - PERDIDA_GRUPO_ANT[t] : 0.0f;
        movida[Z(grupo)] = std::max(movida[Z(grupo)], std::fabs(dh));
        const float kc = G::KC(), p = G::P();
        if (!(kc > 0.0f) || !(p > -1.0f)) continue;
        // The flow's roughness derivative over its head derivative.
        const float e = G::KRUG() * (p + 2.0f) / kc;
        if (!std::isfinite(e)) continue;
        efecto[Z(grupo)] = std::max(efecto[Z(grupo)], std::fabs(e));
        if (!antes) continue;
        // How far the pass moved the pipe off its law: the loss the
        // roughness's change moves at the flow, less what the changes of the
        // flow and of the loss took up. A pipe whose flow the node's demand
        // holds takes up nothing.
        const float dq = G::CAUDAL_ACTUAL() - CAUDAL_GRUPO_ANT[t];
        const float ley = std::fabs((p + 2.0f) / kc * dq - e * pasoGrupo[Z(grupo)] - dh);
        if (std::isfinite(ley)) movida[Z(grupo)] = std::max(movida[Z(grupo)], ley);
    }
    constexpr float kVaiven = 0.01f, kEscalaFija = 10000.0f;
    g = 0;
    G::INICIO_BUCLE_GELESR();
    while (G::HAY_GRUPOSR()) {
        ++g;
        if (Z(g) >= RGELESR_ANT.size() || Z(g) >= PASO_RUGOSIDAD.size()) continue;
        const float k = G::RGELESR_ACTUAL(), antes = RGELESR_ANT[Z(g)], paso = k - antes;
        const bool vaiven = efecto[Z(g)] > 0.0f && paso * PASO_RUGOSIDAD[Z(g)] < 0.0f &&
                            std::fabs(paso) <= kVaiven * std::max(std::fabs(k), std::fabs(antes));
        PASO_RUGOSIDAD[Z(g)] = paso;
        cambioH(vaiven ? movida[Z(g)] : kEscalaFija * std::fabs(paso), G::NN + G::NGELESD + g);
    }
    // 3. Flow change.
    ERRCAUD = 0.0f;
    ELMAXQ = 1;
    ERRCAUD_RAMAS = 0.0f;
    float SUMDCAU = 0.0f, QSUMA = 0.0f, SUMDRAMAS = 0.0f;
    auto cambioQ = [&](float d, std::int32_t p) {
        SUMDCAU += d;
        if (Supera(d, ERRCAUD)) {
            ERRCAUD = d;
            ELMAXQ = p;
        }
    };
    i = 0;
    G::INICIO_BUCLE_ELEMT();
    while (G::HAY_ELEMT()) {
        ++i;
        const float q = Caudal();
        QSUMA += Magnitud();
        if (Z(i) >= CAUDAL_ANTERIOR.size()) continue;
        const float d = std::fabs(q - CAUDAL_ANTERIOR[Z(i)]);
        cambioQ(d, i);
        // A flow that did not move has no flicker to take off.
        if (d != 0.0f && G::ES_BR() && !G::ES_BOMBA()) {
            const float dr = CambioRama(d);
            SUMDRAMAS += dr;
            if (Supera(dr, ERRCAUD_RAMAS)) ERRCAUD_RAMAS = dr;
        }
    }
    ERRCAUD_RAMAS = 1000.0f * ERRCAUD_RAMAS;
    std::int32_t k = 0;
    G::INICIO_BUCLE_HIDSREG();
    while (G::HAY_OTRO_HSREG()) {
        ++k;
        const float q = G::CONSUMO_ACTUAL();
        QSUMA += std::fabs(q);
        cambioQ(std::fabs(q - G::CAUDHR_ANT()), G::NET + k);
    }
    ERRCAUD = 1000.0f * ERRCAUD;
    // 4. Relative measures.
    // Flows a rounding's size from zero (a pump at rest against its
    // shut-off head before closed outlets leaves 1E-23 m³/s) are no flow to
    // measure against: the absolute measures judge such a network. A sum
    // that is not a number is still measured, so that it never converges.
    constexpr float kSinCaudal = 1e-12f; // m³/s
    const float QMEDIO = QSUMA / static_cast<float>(G::NET + G::NHIDSREG);
    if (QMEDIO <= kSinCaudal || !(G::NET + G::NHIDSREG > 0)) {
        NO_RES_ADIM = true;
    } else {
        NO_RES_ADIM = false;
        RES_ADIM = (SUMRES / static_cast<float>(G::NN)) / QMEDIO;
    }
    const float medida = NO_RES_ADIM ? MAX_RES : RES_ADIM;
    const bool quieta = ERRH == 0.0f && medidaAnterior >= 0.0f && medida >= 0.5f * medidaAnterior;
    sinAvance = quieta ? sinAvance + 1 : 0;
    medidaAnterior = medida;
    // Only a stalled residual is judged by what lies beyond its heads' last
    // bits (see HA_CONVERGIDO): the reach is measured then, not at every
    // iteration of every run.
    if (sinAvance >= kSinAvance) MideFueraDelUltimoBit(res, maxOtras, QMEDIO);
    if (QSUMA <= kSinCaudal) {
        NO_ERRCADIM = true;
    } else {
        NO_ERRCADIM = false;
        ERRCADIM = SUMDCAU / QSUMA;
        ERRCADIM_RAMAS = SUMDRAMAS / QSUMA;
    }
}

bool HA_CONVERGIDO(std::int32_t ITERACION) {
    SOLO_MUEVEN_RAMAS = false;
    G::INICIO_BUCLE_HIDSREG();
    while (G::HAY_OTRO_HSREG())
        // One taking water in is to close at the next pass, not an answer;
        // nor is one whose flow has not yet found its law (no head change
        // measures the flow of a hydrant on its law).
        if (G::CONSUMO_ACTUAL() < 0.0f ||
            (G::HIDRANTE_SIN_LEY() ? G::CONSUMO_ACTUAL() > G::QDEMHR()
                                   : G::HHRCAMBIO() <= G::ALTPIEZ_HR() || G::FUERA_DE_LEY_HREG(G::TOLH)))
            return false;
    G::INICIO_BUCLE_HIDCREG();
    while (G::HAY_OTRO_HCREG())
        if (G::QDEMHR() != 0.0f && G::ALTPIEZ_HR() < G::HHRCAMBIO()) return false;
    G::INICIO_BUCLE_HIDCERR();
    while (G::HAY_OTRO_HIDCERR())
        if (G::ALTPIEZ_HR() > G::COTA_HREG()) return false;
    // A cold start gives pumps and valves three passes to find their states.
    // It gives them to group values too: a group starts far from its value
    // (a diameter of 1 m, a roughness of 1 mm) and its first correction is
    // often put back to the floor, from which the early, halved steps are
    // so small that its change passes the head tolerance long before it has
    // moved.
    if (G::CALCULO_INICIAL && ITERACION <= 3 && (G::NELCAES != 0 || G::NGELESD != 0 || G::NGELESR != 0))
        return false;
    // Where for some iterations in a row no head moved beyond its last bit
    // and the residual stayed where it was (it did not come down to half),
    // a balance within the flows that flicker gives it is the closest the
    // heads can hold: only what lies beyond it is weighed. A residual still
    // coming down is waited for.
    const bool enElUltimoBit =
        sinAvance >= kSinAvance &&
        (NO_RES_ADIM ? MAX_RES_FUERA_DE_BIT < 0.01f * G::TOL : RES_ADIM_FUERA_DE_BIT < G::TOL);
    const bool R = INCOGNITAS_SIN_CAMBIO || enElUltimoBit ||
                   (NO_RES_ADIM ? MAX_RES < 0.01f * G::TOL : RES_ADIM < G::TOL);
    const auto F = [](float tol) { return NO_ERRCADIM ? ERRCAUD < 0.01f * tol : ERRCADIM < tol; };
    // The consumption of a no-condition node and the flow of an element
    // without characteristic are unknowns that no head change measures: a
    // design that holds them is judged on its flows too (to the same
    // tolerance), or it could stop while they still move, its pipes off
    // their laws. So is the flow of a pipe branch: a line between two
    // heads has no head to move while its flow finds its law. A change
    // below the absolute measure of a network without flow is none, also
    // where next to no flow is left to measure it against.
    const bool ramas = ERRCAUD_RAMAS < 0.01f * G::TOLH || (!NO_ERRCADIM && ERRCADIM_RAMAS < G::TOLH);
    if (G::TIPOERROR == 1) {
        const bool resto =
            R && ERRH < G::TOLH && (G::NSC + G::NSK == 0 || F(G::TOLH)) && !VALVREG::CAMBIO_VALV;
        SOLO_MUEVEN_RAMAS = resto && !ramas;
        return resto && ramas;
    }
    return R && F(G::TOLCAUD) && !VALVREG::CAMBIO_VALV;
}

} // namespace solver::ERRORES
