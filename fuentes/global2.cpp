#include "global2.h"

#include "vorsol16.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace solver::GLOBAL2 {

namespace {

// Moves the hydrant under the node cursor to the front of the list `destino`
// and leaves the cursor on its old predecessor, so that a loop over the
// source list goes on with the member that followed it.
void MoverHidrante(TP_NODO_GRAFO* destino) {
    TP_NODO_GRAFO* n = PNODO_ACTUAL;
    TP_NODO_GRAFO* AUX_NODO = n->A2;
    AUX_NODO->P2 = n->P2;
    if (n->P2 != nullptr) n->P2->A2 = AUX_NODO;
    n->P2 = destino->P2;
    if (destino->P2 != nullptr) destino->P2->A2 = n;
    destino->P2 = n;
    n->A2 = destino;
    PNODO_ACTUAL = AUX_NODO;
}

// |Q|^e for the hydrant's power term. A reverse flow would give a NaN with a
// fractional exponent; the magnitude keeps the law defined on both sides.
float PotenciaHidrante(float q, float e) {
    return std::pow(std::fabs(q), e);
}

} // namespace

bool ELEMENTO_CERRADO() {
    const auto t = PELEMT_ACTUAL->TIPO_ELEMT;
    if (t >= 17 && t <= 20) return false;
    if (t >= 4 && t <= 6) return !VR_PASIVA();
    return (t >= 7 && t <= 10) || t == 11 || t == 12 || t == 16 || t == 13;
}

void ASIGNA_BR2() {
    // The validation of the input keeps the branch numbers within the branch
    // slots; the guard only protects the hydrant and valve slots behind them.
    if (NBR >= NET) return;
    TP_ELEMT_GRAFO* e = PELEMT_ACTUAL;
    NBR += 1;
    LUGAR_INCOGNITA[NN + NBR].DATO = &e->DATOS_ES(4);
    e->DATOS_ES(8) = static_cast<float>(NBR);
    PELEMT_ANT = e->A2;
    if (PELEMT_ANT != nullptr) PELEMT_ANT->P2 = e->P2;
    if (e->P2 != nullptr) e->P2->A2 = PELEMT_ANT;
    ULT_PBR->P2 = e;
    e->A2 = ULT_PBR;
    e->P2 = nullptr;
    ULT_PBR = e;
}

// ---- Hydrants ---------------------------------------------------------------------
// A hydrant whose regulator is not given has b = n = 0; at rest (Q = 0) its
// power |Q|^(n-1) is infinite, and b times it would be NaN where the term is
// plainly 0. Without a power term (b = 0) the term is 0 whatever the power.
void ASIGNA_INVKC_HREG() {
    TP_VISTA& h = PNODO_ACTUAL->DATOS_ES;
    const float q = h(2);
    const float potencia = h(5) == 0.0f ? 0.0f : h(5) * PotenciaHidrante(q, h(6) - 1.0f);
    PNODO_ACTUAL->OTROS_DATOS[1] = h(4) * q + potencia;
}

void ASIGNA_INVKD_HREG() {
    TP_VISTA& h = PNODO_ACTUAL->DATOS_ES;
    const float q = h(2);
    const float potencia = h(5) == 0.0f ? 0.0f : h(6) * h(5) * PotenciaHidrante(q, h(6) - 1.0f);
    PNODO_ACTUAL->OTROS_DATOS[3] = 2.0f * h(4) * q + potencia;
}

bool FUERA_DE_LEY_HREG(float TOLH) {
    TP_VISTA& h = PNODO_ACTUAL->DATOS_ES;
    const float q = h(2), aq = std::fabs(q);
    // b·|Q|^n, finite at Q = 0 whatever n (its slope need not be).
    const float potencia = h(5) == 0.0f ? 0.0f : h(5) * PotenciaHidrante(q, h(6));
    const float ley = h(4) * q * aq + std::copysign(potencia, q);
    // The head half a per cent of its flow makes along its law (Q times the
    // slope 2·a·Q + n·b·Q^(n−1)), and the rounding of the heads themselves.
    const float paso = 0.005f * (2.0f * h(4) * q * q + h(6) * potencia);
    const float redondeo = 5e-7f * (std::fabs(h(1)) + std::fabs(h(7)));
    return !(std::fabs(h(1) - h(7) - ley) < TOLH + redondeo + paso);
}

void ACTUALIZA_QHSREG() {
    INICIO_BUCLE_HIDSREG();
    while (HAY_OTRO_HSREG())
        PNODO_ACTUAL->OTROS_DATOS[2] = PNODO_ACTUAL->DATOS_ES(2);
}

void CAMBIO_HSREG_A_HCREG() {
    ++CAMBIOS_HIDRANTES;
    const float qdem = QDEMHR();
    PNODO_ACTUAL->DATOS_ES(2) = qdem;
    PNODO_ACTUAL->OTROS_DATOS[2] = qdem;
    MoverHidrante(PHCREG);
    NHIDSREG -= 1;
}

void CAMBIO_HSREG_A_HCERR() {
    ++CAMBIOS_HIDRANTES;
    PNODO_ACTUAL->DATOS_ES(2) = 0.0f;
    PNODO_ACTUAL->OTROS_DATOS[2] = 0.0f;
    MoverHidrante(PHCERR);
    NHIDSREG -= 1;
}

namespace {

// The flow a hydrant's law gives at the pressure p > 0, no more than its
// demand: the root of a·Q² + b·Q^n = p, which grows with Q.
float CaudalDeSuLey(TP_VISTA& h, float p) {
    const double qdem = std::max(0.0f, h(3)), a = h(4), b = h(5), n = h(6);
    const auto ley = [&](double q) { return a * q * q + (b != 0.0 ? b * std::pow(q, n) : 0.0); };
    if (!(p > 0.0f) || qdem == 0.0) return 0.0f;
    if (ley(qdem) <= p) return static_cast<float>(qdem);
    double lo = 0.0, hi = qdem;
    for (int k = 0; k < 60 && hi - lo > 1e-12 * qdem; ++k) {
        const double m = 0.5 * (lo + hi);
        (ley(m) < p ? lo : hi) = m;
    }
    return static_cast<float>(0.5 * (lo + hi));
}

} // namespace

void CAMBIO_HCERR_A_HSREG() {
    ++CAMBIOS_HIDRANTES;
    // A hydrant comes back on its law at the pressure it stands at: from no
    // flow at all its law's slope (n·b·Q^(n-1), 0 at Q = 0 for n > 1) would
    // hold its head at its elevation whatever its pipes can bring. One
    // without a law comes back holding its node at its elevation, taking
    // what its pipe brings there: its whole demand at once would swing the
    // heads of its neighbours, and theirs its own, for good.
    TP_VISTA& h = PNODO_ACTUAL->DATOS_ES;
    h(2) = HIDRANTE_SIN_LEY() ? 0.0f : CaudalDeSuLey(h, ALTPIEZ_HR() - COTA_HREG());
    MoverHidrante(PHSREG);
    NHIDSREG += 1;
}

void CAMBIO_HCREG_A_HSREG() {
    ++CAMBIOS_HIDRANTES;
    ASIGNA_INVKC_HREG();
    ASIGNA_INVKD_HREG();
    MoverHidrante(PHSREG);
    NHIDSREG += 1;
}

// ---- Pumps ------------------------------------------------------------------------
void CERRAR_BOMBA_QNEG() {
    PELEMT_ACTUAL->TIPO_ELEMT = 16;
    COL(4) = 0.0f;
}

void ABRIR_BOMBA_QNEG() {
    PELEMT_ACTUAL->TIPO_ELEMT = 2;
}

// ---- Regulating valves ------------------------------------------------------------------
namespace {

// The node's slot is lent to the valve's flow while the valve controls.
void PrestarNodo(TP_NODO_GRAFO* nodo) {
    const int n = nodo->IP1;
    AUX_INCOGNITA[n].DATO = LUGAR_INCOGNITA[n].DATO;
    LUGAR_INCOGNITA[n].DATO = &COL(4);
}

void DevolverNodoSiControla(TP_NODO_GRAFO* nodo) {
    if (COL(11) == 1.0f) {
        const int n = nodo->IP1;
        LUGAR_INCOGNITA[n].DATO = AUX_INCOGNITA[n].DATO;
    }
}

// A controlling reducing valve lends its outlet's slot to its flow. One node
// holds one head: where an earlier reducing valve already holds the same
// outlet, the higher set holds it and the other valve starts closed (its
// outlet stands above its set), so that no slot is lent twice and no valve
// "controls" with a flow that no equation solves.
void ReductoraSujetaSuSalida(TP_ELEMT_GRAFO* v) {
    TP_ELEMT_GRAFO* otra = nullptr;
    for (TP_ELEMT_GRAFO* w = PVAREP->P3; w != v && otra == nullptr; w = w->P3) {
        PELEMT_ACTUAL = w;
        if (w->NODO_F == v->NODO_F && VR_CONTROLANDO()) otra = w;
    }
    PELEMT_ACTUAL = v;
    if (otra != nullptr) {
        const float mia = ALREG();
        PELEMT_ACTUAL = otra;
        const float suya = ALREG();
        if (suya >= mia) {
            v->NODO_F->DATOS_ES(1) = suya;
            PELEMT_ACTUAL = v;
            COL(4) = 0.0f;
            COL(11) = 3.0f;
            return;
        }
        DevolverNodoSiControla(otra->NODO_F);
        COL(4) = 0.0f;
        COL(11) = 3.0f;
        PELEMT_ACTUAL = v;
        v->NODO_F->DATOS_ES(1) = mia;
    }
    PrestarNodo(v->NODO_F);
}

} // namespace

void CONTROLAR_VRP() {
    TP_ELEMT_GRAFO* e = PELEMT_ACTUAL;
    COL(11) = 1.0f;
    const float alreg = ALREG();
    e->NODO_F->DATOS_ES(1) = alreg;
    COL(6) = e->NODO_I->DATOS_ES(1) - alreg;
    PrestarNodo(e->NODO_F);
}

void CONTROLAR_VSP() {
    TP_ELEMT_GRAFO* e = PELEMT_ACTUAL;
    COL(11) = 1.0f;
    const float alreg = ALREG();
    e->NODO_I->DATOS_ES(1) = alreg;
    COL(6) = alreg - e->NODO_F->DATOS_ES(1);
    PrestarNodo(e->NODO_I);
}

void CONTROLAR_VLQ() {
    COL(11) = 1.0f;
    COL(4) = QLIM();
}

void PASIVIZAR_VRP(float HNODO) {
    TP_ELEMT_GRAFO* e = PELEMT_ACTUAL;
    DevolverNodoSiControla(e->NODO_F);
    e->NODO_F->DATOS_ES(1) = HNODO;
    COL(6) = e->NODO_I->DATOS_ES(1) - HNODO;
    COL(11) = 2.0f;
}

void PASIVIZAR_VSP(float HNODO) {
    TP_ELEMT_GRAFO* e = PELEMT_ACTUAL;
    DevolverNodoSiControla(e->NODO_I);
    e->NODO_I->DATOS_ES(1) = HNODO;
    COL(6) = HNODO - e->NODO_F->DATOS_ES(1);
    COL(11) = 2.0f;
}

void PASIVIZAR_VLQ() {
    COL(11) = 2.0f;
}

void CERRAR_VRP() {
    DevolverNodoSiControla(PELEMT_ACTUAL->NODO_F);
    COL(4) = 0.0f;
    COL(11) = 3.0f;
}

void CERRAR_VSP() {
    DevolverNodoSiControla(PELEMT_ACTUAL->NODO_I);
    COL(4) = 0.0f;
    COL(11) = 3.0f;
}

void CERRAR_VLQ() {
    COL(4) = 0.0f;
    COL(11) = 3.0f;
}

// ---- Group unknowns of the inverse analysis ------------------------------------------------
void CAMBIAR_INCOGNITA_MELES() {
    TP_NODO_GRAFO* nodo = PDC->P2;
    for (TP_INCOG_MELES* cab : {INCOG_MELESD, INCOG_MELESR}) {
        for (TP_INCOG_MELES* g = cab->SIG_G; g != nullptr && nodo != nullptr; g = g->SIG_G) {
            LUGAR_INCOGNITA[nodo->IP1].DATO = g->INCOG;
            nodo = nodo->P2;
        }
    }
}

void COMPLETAR_INCOG_MELES() {
    const float minimos[2] = {0.001f, 0.0f};
    int i = 0;
    for (TP_INCOG_MELES* cab : {INCOG_MELESD, INCOG_MELESR}) {
        TP_INCOG_MELES* g = cab->SIG_G;
        while (g != nullptr) {
            if (*g->INCOG < 0.0f) *g->INCOG = minimos[i];
            const float v = *g->INCOG;
            TP_INCOG_MELES* ultimo = g;
            for (TP_INCOG_MELES* m = g->SIG_EL; m != nullptr; m = m->SIG_EL) {
                *m->INCOG = v;
                ultimo = m;
            }
            g = ultimo->SIG_G;
        }
        ++i;
    }
}

} // namespace solver::GLOBAL2

// ====================================================================================
// Construction of the graph
// ====================================================================================
namespace solver::GLOBAL2 {

namespace {

// What the graph owns besides its arrays: one block for all work vectors, the
// solver-owned cells of the unknowns without a caller cell, the tee records
// and the group records. Each block is sized before any pointer into it is
// handed out, so the pointers stay valid for the whole run.
std::vector<float> trabajo;
std::size_t trabajo_usado = 0;
std::vector<float> celdas;
std::size_t celdas_usadas = 0;
std::vector<TP_TES> tes;
std::size_t tes_usados = 0;
std::vector<TP_INCOG_MELES> grupos;
std::size_t grupos_usados = 0;
// The caller's arrays of the last graph built (where each starts and how
// many values it holds), and a copy of them kept by GUARDA_ENTRADA.
std::vector<std::pair<float*, std::size_t>> zonasEntrada;
std::vector<float> copiaEntrada;

float* NuevoTrabajo(int n) {
    float* p = trabajo.data() + trabajo_usado;
    trabajo_usado += static_cast<std::size_t>(n);
    return p;
}
float* NuevaCelda() {
    return &celdas[celdas_usadas++];
}
TP_TES* NuevaTe() {
    TP_TES* t = &tes[tes_usados++];
    *t = TP_TES{};
    return t;
}
TP_INCOG_MELES* NuevoGrupo() {
    return &grupos[grupos_usados++];
}

template <class T> void Libera(std::vector<T>& v) {
    v.clear();
}
// Clears an array of records whose members all default to zero.
template <class T, std::size_t N> void ANulo(T (&a)[N]) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memset(static_cast<void*>(a), 0, sizeof a);
}
template <class T> void Devuelve(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

// A caller's matrix: 1-based, by columns.
struct Matriz {
    float* a = nullptr;
    std::int32_t filas = 0;
    std::int32_t columnas = 0;
    float& operator()(int i, int k) const {
        CompruebaIndice(i, 1, filas);
        CompruebaIndice(k, 1, columnas);
        return a[static_cast<std::ptrdiff_t>(k - 1) * filas + (i - 1)];
    }
    TP_VISTA Vista(int i, int primera, int largo) const {
        return TP_VISTA{&(*this)(i, primera), filas, largo};
    }
};

// Tails of the element lists while they are built, by head.
TP_ELEMT_GRAFO* cola[22];
TP_ELEMT_GRAFO*& Cola(TP_ELEMT_GRAFO* cabeza) {
    return cola[cabeza - cabeceras::elementos];
}

void AnadeP2(TP_ELEMT_GRAFO* cabeza, TP_ELEMT_GRAFO* e) {
    TP_ELEMT_GRAFO*& ult = Cola(cabeza);
    ult->P2 = e;
    e->A2 = ult;
    e->P2 = nullptr;
    ult = e;
}
void AnadeP3(TP_ELEMT_GRAFO* cabeza, TP_ELEMT_GRAFO* e) {
    TP_ELEMT_GRAFO*& ult = Cola(cabeza);
    ult->P3 = e;
    e->A3 = ult;
    e->P3 = nullptr;
    ult = e;
}
// Takes the element out of the kind list of which it is the last member.
void QuitaUltimoP3(TP_ELEMT_GRAFO* cabeza) {
    TP_ELEMT_GRAFO*& ult = Cola(cabeza);
    ult = ult->A3;
    ult->P3 = nullptr;
}

struct Entrada {
    std::int32_t *SGELESD, *SGELESR, *PARAM_A;
    float* PARAM_B;
    Matriz NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, LOS_ELESK, LOS_MELESD, LOS_MELESR, LOS_CRUTA,
        NODOS_CR, ELEM_CR, PSING;
};

bool EnRango(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v >= lo && v <= hi;
}

// ---- Checks (nothing is built until they all pass) ---------------------------------------

// Parameters and counts. MS stays 0 when they are sound.
void CompruebaParametros(Entrada& e, std::int32_t& MS, std::int32_t& INFMS) {
    const std::int32_t* A = e.PARAM_A;
    const float* B = e.PARAM_B;
    VIS = B[0];
    DEN = B[1];
    G = B[2];
    PA1 = A[0];
    if (PA1 < 1 || PA1 > 9) {
        MS = -15;
        INFMS = PA1;
        return;
    }
    MNI = A[1];
    TIPOERROR = A[2];
    if (TIPOERROR != 1 && TIPOERROR != 2) {
        MS = -16;
        INFMS = TIPOERROR;
        return;
    }
    TOL = B[3];
    TOL2 = B[4];
    if (TIPOERROR == 2)
        TOLCAUD = TOL2;
    else
        TOLH = TOL2;
    TIPOINICIO = A[3];
    if (TIPOINICIO < 1 || TIPOINICIO > 3) {
        MS = -17;
        INFMS = TIPOINICIO;
        return;
    }
    VALINICIO = B[5];
    RELAX = B[6];
    CONDICION = B[7];
    ITERDAT = A[4] != 0;
    CALCULO_INICIAL = A[5] != 0;
    REDUCTORAS_AL_REVES = A[5] == 2;
    CALCULAR_TES = A[6] != 0;

    // Row counts: none negative, the element count their sum, and every slot
    // number within 32 bits.
    for (int k = 8; k <= 22; ++k)
        if (A[k - 1] < 0) {
            MS = MS_ENTRADA_NO_VALIDA;
            return;
        }
    NUMNODOS = A[7];
    NUMHIDR_REG = A[8];
    NUMELEMT = A[9];
    NUMTUB = A[10];
    NUMBOMBAS = A[11];
    NUMVALV = A[12];
    NUMELESK = A[13];
    NUMMELESD = A[14];
    NUMMELESR = A[15];
    DIMPSING = A[16];
    NGELESD = A[17];
    NGELESR = A[18];
    NUMCRUTA = A[19];
    NNODOS_CR = A[20];
    NELEM_CR = A[21];
    const long long suma =
        static_cast<long long>(NUMTUB) + NUMCRUTA + NUMBOMBAS + NUMVALV + NUMELESK + NUMMELESD + NUMMELESR;
    const long long nn = static_cast<long long>(NUMNODOS) + NUMHIDR_REG;
    const long long slots = nn + NUMELEMT + NUMHIDR_REG + NUMVALV;
    constexpr long long limite = 1LL << 28;
    if (suma != NUMELEMT || slots > limite || NNODOS_CR > limite || NELEM_CR > limite || DIMPSING > limite) {
        MS = MS_ENTRADA_NO_VALIDA;
        return;
    }
    // Groups come with their elements, and elements with their groups.
    if ((NGELESD > 0) != (NUMMELESD > 0) || (NGELESR > 0) != (NUMMELESR > 0) || NGELESD > NUMMELESD ||
        NGELESR > NUMMELESR) {
        MS = MS_ENTRADA_NO_VALIDA;
        return;
    }
    // Every matrix with rows needs an address.
    const std::pair<const void*, std::int32_t> matrices[] = {
        {e.NODOS.a, NUMNODOS},       {e.HIDR_REG.a, NUMHIDR_REG}, {e.LOS_TUBOS.a, NUMTUB},
        {e.LAS_BOMBAS.a, NUMBOMBAS}, {e.LAS_VALVULAS.a, NUMVALV}, {e.LOS_ELESK.a, NUMELESK},
        {e.LOS_MELESD.a, NUMMELESD}, {e.LOS_MELESR.a, NUMMELESR}, {e.LOS_CRUTA.a, NUMCRUTA},
        {e.NODOS_CR.a, NNODOS_CR},   {e.ELEM_CR.a, NELEM_CR},     {e.PSING.a, DIMPSING},
        {e.SGELESD, NGELESD},        {e.SGELESR, NGELESR}};
    for (const auto& [p, n] : matrices)
        if (n > 0 && p == nullptr) {
            MS = MS_ENTRADA_NO_VALIDA;
            return;
        }
    NN = static_cast<std::int32_t>(nn);
    NET = NUMELEMT;
    NPSING = DIMPSING;
    NTHIDREG = NUMHIDR_REG;
    NBOMBAS = NUMBOMBAS;
    e.NODOS.filas = NUMNODOS;
    e.HIDR_REG.filas = NUMHIDR_REG;
    e.LOS_TUBOS.filas = NUMTUB;
    e.LAS_BOMBAS.filas = NUMBOMBAS;
    e.LAS_VALVULAS.filas = NUMVALV;
    e.LOS_ELESK.filas = NUMELESK;
    e.LOS_MELESD.filas = NUMMELESD;
    e.LOS_MELESR.filas = NUMMELESR;
    e.LOS_CRUTA.filas = NUMCRUTA;
    e.NODOS_CR.filas = NNODOS_CR;
    e.ELEM_CR.filas = NELEM_CR;
    e.PSING.filas = DIMPSING;
}

// Node types (−19), counting the four kinds.
void CompruebaNodos(const Entrada& e, std::int32_t& MS, std::int32_t& INFMS) {
    for (int i = 1; i <= NUMNODOS; ++i) {
        switch (TRUNCA(e.NODOS(i, 1))) {
        case 1:
            ++NAC;
            break;
        case 2:
            ++NCC;
            break;
        case 3:
            ++NDC;
            break;
        case 4:
            ++NSC;
            break;
        default:
            MS = -19;
            INFMS = i;
            return;
        }
    }
}

// Singular-loss rows of pipes and group elements (−21); a row outside PSING
// is no loss type at all.
void CompruebaPerdidas(const Entrada& e, std::int32_t& MS, std::int32_t& INFMS) {
    for (const Matriz* m : {&e.LOS_TUBOS, &e.LOS_MELESD, &e.LOS_MELESR}) {
        for (int i = 1; i <= m->filas; ++i) {
            const std::int32_t j1 = TRUNCA((*m)(i, 11));
            const std::int32_t j2 = TRUNCA((*m)(i, 12));
            if (j2 < j1) continue;
            if (j1 == INT32_MIN) {
                MS = MS_ENTRADA_NO_VALIDA;
                return;
            }
            for (std::int64_t j = j1; j <= j2; ++j) {
                if (j < 1 || j > DIMPSING) {
                    MS = MS_ENTRADA_NO_VALIDA;
                    return;
                }
                const std::int32_t t = TRUNCA(e.PSING(static_cast<int>(j), 1));
                if (t <= 1 || t >= 6) {
                    MS = -21;
                    INFMS = i;
                    return;
                }
                if (t == 2) break;
            }
        }
    }
}

// Element ends within the graph's nodes, counted per node; then the first
// node that no element reaches (−22).
void CompruebaConexiones(const Entrada& e, std::vector<std::int32_t>& extremos, std::int32_t& MS,
                         std::int32_t& INFMS) {
    extremos.assign(static_cast<std::size_t>(NN) + 1, 0);
    for (const Matriz* m : {&e.LOS_TUBOS, &e.LOS_CRUTA, &e.LAS_BOMBAS, &e.LAS_VALVULAS, &e.LOS_ELESK,
                            &e.LOS_MELESD, &e.LOS_MELESR}) {
        for (int i = 1; i <= m->filas; ++i) {
            for (int k = 1; k <= 2; ++k) {
                const std::int32_t n = TRUNCA((*m)(i, k));
                if (!EnRango(n, 1, NN)) {
                    MS = MS_ENTRADA_NO_VALIDA;
                    return;
                }
                ++extremos[static_cast<std::size_t>(n)];
            }
        }
    }
    for (int i = 1; i <= NN; ++i)
        if (extremos[static_cast<std::size_t>(i)] == 0) {
            MS = -22;
            INFMS = i;
            return;
        }
}

// Whether row i of a pipe or group-element matrix is closed by one of its
// singular losses (the rows were checked before).
bool CerradoPorPerdida(const Matriz& m, int i, const Matriz& PSING) {
    const std::int32_t j1 = TRUNCA(m(i, 11)), j2 = TRUNCA(m(i, 12));
    for (std::int32_t j = j1; j <= j2; ++j)
        if (TRUNCA(PSING(static_cast<int>(j), 1)) == 2) return true;
    return false;
}

// Refuses (MS_NODO_SOLO_LATERALES, INFMS the node) the first node of unknown
// head that drip laterals reach and that other elements join to nothing else:
// every element end there a lateral, or the only other ways closed pipes or
// pipes to nodes from which no open way leads to a known head. In the nodal
// system a lateral is a known flow, never a conductance, so nothing sets the
// head of such a node, and the system it gives is singular. A node that one
// lateral alone reaches is its dead end, or is refused with the lateral's
// class (-27), as a regulated hydrant at a lateral's end is; a regulated
// hydrant, whose law may set its head, counts as a head here.
void CompruebaNodosDeLaterales(const Entrada& e, const std::vector<std::int32_t>& extremos, std::int32_t& MS,
                               std::int32_t& INFMS) {
    if (NUMCRUTA == 0) return;
    const auto n = static_cast<std::size_t>(NN) + 1;
    std::vector<std::int32_t> deLaterales(n, 0);
    for (int i = 1; i <= NUMCRUTA; ++i)
        for (int k = 1; k <= 2; ++k)
            ++deLaterales[static_cast<std::size_t>(TRUNCA(e.LOS_CRUTA(i, k)))];
    // The sets of nodes that open elements other than laterals join.
    std::vector<std::size_t> raiz(n);
    for (std::size_t i = 0; i < n; ++i)
        raiz[i] = i;
    const auto busca = [&](std::size_t x) {
        while (raiz[x] != x)
            x = raiz[x] = raiz[raiz[x]];
        return x;
    };
    for (const Matriz* m : {&e.LOS_TUBOS, &e.LAS_BOMBAS, &e.LAS_VALVULAS, &e.LOS_ELESK, &e.LOS_MELESD,
                            &e.LOS_MELESR}) {
        const bool conPerdidas = m == &e.LOS_TUBOS || m == &e.LOS_MELESD || m == &e.LOS_MELESR;
        for (int i = 1; i <= m->filas; ++i) {
            if (conPerdidas && CerradoPorPerdida(*m, i, e.PSING)) continue;
            raiz[busca(static_cast<std::size_t>(TRUNCA((*m)(i, 1))))] =
                busca(static_cast<std::size_t>(TRUNCA((*m)(i, 2))));
        }
    }
    std::vector<char> conAltura(n, 0);
    for (int i = 1; i <= NN; ++i) {
        const std::int32_t t = i <= NUMNODOS ? TRUNCA(e.NODOS(i, 1)) : 1;
        if (t == 1 || t == 3) conAltura[busca(static_cast<std::size_t>(i))] = 1;
    }
    for (int i = 1; i <= NUMNODOS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (TRUNCA(e.NODOS(i, 1)) == 1 || extremos[k] < 2 || deLaterales[k] == 0) continue;
        if (deLaterales[k] == extremos[k] || !conAltura[busca(k)]) {
            MS = MS_NODO_SOLO_LATERALES;
            INFMS = i;
            return;
        }
    }
}

// Below this a diameter's fourth and fifth powers, and the reciprocal of a
// length, leave single precision: the laws would give 0, infinities or NaN.
constexpr float MINIMO_FISICO = 1e-6f;

bool TodoFinito(const Matriz& m) {
    for (int k = 1; k <= m.columnas; ++k)
        for (int i = 1; i <= m.filas; ++i)
            if (!std::isfinite(m(i, k))) return false;
    return true;
}

// Everything else the builder relies on: finite values, kind codes, branch
// numbers, drip lateral sub-ranges and group starts.
bool CompruebaResto(const Entrada& e) {
    // A NaN or an infinity anywhere in the input (a level, a demand, a
    // coefficient, a set point, a tolerance) would only show as an iteration
    // that never converges.
    for (int k = 0; k < 8; ++k)
        if (!std::isfinite(e.PARAM_B[k])) return false;
    for (const Matriz* m : {&e.NODOS, &e.HIDR_REG, &e.LOS_TUBOS, &e.LAS_BOMBAS, &e.LAS_VALVULAS, &e.LOS_ELESK,
                            &e.LOS_MELESD, &e.LOS_MELESR, &e.LOS_CRUTA, &e.NODOS_CR, &e.ELEM_CR, &e.PSING})
        if (!TodoFinito(*m)) return false;
    // The laws divide by the fluid's properties, and by the diameters and
    // lengths of pipes and group elements (the unknown diameter of a group
    // element is given its start value by the builder), and the velocities of
    // pumps and valves by their areas.
    if (!(VIS > 0.0f) || !(DEN > 0.0f) || !(G > 0.0f)) return false;
    for (const Matriz* m : {&e.LOS_TUBOS, &e.LOS_MELESD, &e.LOS_MELESR})
        for (int i = 1; i <= m->filas; ++i)
            if ((m != &e.LOS_MELESD && !((*m)(i, 3) >= MINIMO_FISICO)) || !((*m)(i, 9) >= MINIMO_FISICO))
                return false;
    for (const Matriz* m : {&e.LAS_BOMBAS, &e.LAS_VALVULAS})
        for (int i = 1; i <= m->filas; ++i)
            if (!((*m)(i, 3) >= MINIMO_FISICO)) return false;
    for (int i = 1; i <= NUMVALV; ++i)
        if (!EnRango(TRUNCA(e.LAS_VALVULAS(i, 12)), 0, 2)) return false;
    for (int i = 1; i <= NUMELESK; ++i)
        if (!EnRango(TRUNCA(e.LOS_ELESK(i, 13)), 1, 4)) return false;

    // Branch numbers from an earlier calculation: each names its own slot, and
    // the pipes that may still become branches fit behind the highest.
    if (!CALCULO_INICIAL) {
        std::vector<bool> usado(static_cast<std::size_t>(NET) + 1, false);
        std::int64_t maximo = 0, candidatas = 0;
        auto rama = [&](std::int32_t b) {
            if (!EnRango(b, 1, NET) || usado[static_cast<std::size_t>(b)]) return false;
            usado[static_cast<std::size_t>(b)] = true;
            maximo = std::max<std::int64_t>(maximo, b);
            return true;
        };
        for (int i = 1; i <= NUMBOMBAS; ++i)
            if (!rama(TRUNCA(e.LAS_BOMBAS(i, 8)))) return false;
        for (const Matriz* m : {&e.LOS_TUBOS, &e.LOS_MELESD, &e.LOS_MELESR}) {
            for (int i = 1; i <= m->filas; ++i) {
                const std::int32_t b = TRUNCA((*m)(i, 8));
                if (b >= 1) {
                    if (!rama(b)) return false;
                } else if (b == 0 && m == &e.LOS_TUBOS) {
                    ++candidatas;
                }
            }
        }
        if (maximo + candidatas > NET) return false;
    }

    // Drip laterals: consecutive, disjoint runs of sub-nodes and sub-elements,
    // one sub-node more than sub-elements, stretches the laws can take.
    std::vector<bool> subn(static_cast<std::size_t>(NNODOS_CR) + 1, false);
    std::vector<bool> sube(static_cast<std::size_t>(NELEM_CR) + 1, false);
    for (int i = 1; i <= NUMCRUTA; ++i) {
        const std::int32_t e1 = TRUNCA(e.LOS_CRUTA(i, 3)), e2 = TRUNCA(e.LOS_CRUTA(i, 4));
        const std::int32_t n1 = TRUNCA(e.LOS_CRUTA(i, 5)), n2 = TRUNCA(e.LOS_CRUTA(i, 7));
        if (!EnRango(e1, 1, NELEM_CR) || !EnRango(e2, e1, NELEM_CR) || !EnRango(n1, 1, NNODOS_CR) ||
            !EnRango(n2, n1, NNODOS_CR) ||
            static_cast<std::int64_t>(n2) - n1 != static_cast<std::int64_t>(e2) - e1 + 1)
            return false;
        for (int k = n1; k <= n2; ++k) {
            if (subn[static_cast<std::size_t>(k)]) return false;
            subn[static_cast<std::size_t>(k)] = true;
        }
        double total = 0.0;
        for (int j = e1; j <= e2; ++j) {
            if (sube[static_cast<std::size_t>(j)]) return false;
            sube[static_cast<std::size_t>(j)] = true;
            // The stretch editor takes no other: a length and a diameter the
            // laws can divide by (and a length the march can walk in bounded
            // time), emitters with a spacing, a coefficient that takes water
            // out and an exponent of 0 or more.
            if (!(e.ELEM_CR(j, 6) > 0.0f) || !(e.ELEM_CR(j, 6) <= LONGITUD_MAX_TRAMO_CR) || !(e.ELEM_CR(j, 4) >= MINIMO_FISICO) || !(e.ELEM_CR(j, 2) > 0.0f) ||
                !(e.ELEM_CR(j, 1) >= 0.0f) || !(e.ELEM_CR(j, 3) >= 0.0f))
                return false;
            total += e.ELEM_CR(j, 6);
        }
        if (!(total <= LONGITUD_MAX_CR)) return false;
    }

    // Group starts: the first at row 1, strictly ascending, none beyond the rows.
    const std::pair<const std::int32_t*, std::int32_t> tablas[] = {{e.SGELESD, NGELESD},
                                                                   {e.SGELESR, NGELESR}};
    const std::int32_t filas[] = {NUMMELESD, NUMMELESR};
    for (int t = 0; t < 2; ++t) {
        const auto [sg, ng] = tablas[t];
        for (int g = 1; g <= ng; ++g) {
            const std::int32_t s = sg[g - 1];
            if (g == 1 ? s != 1 : (s <= sg[g - 2] || s > filas[t])) return false;
        }
    }
    return true;
}

// ---- Building --------------------------------------------------------------------------

void AnadeExtremo(TP_ELEMT_GRAFO* el, int n, bool inicial) {
    TP_NODO_GRAFO* nodo = &NODOS_GRAFO[n];
    if (inicial) {
        el->NODO_I = nodo;
        if (nodo->ULT_ELEM_I == nullptr)
            nodo->P1ER_ELEM_I = el;
        else
            nodo->ULT_ELEM_I->SIG_ELEM_I = el;
        nodo->ULT_ELEM_I = el;
    } else {
        el->NODO_F = nodo;
        if (nodo->ULT_ELEM_F == nullptr)
            nodo->P1ER_ELEM_F = el;
        else
            nodo->ULT_ELEM_F->SIG_ELEM_F = el;
        nodo->ULT_ELEM_F = el;
    }
    nodo->NUM_ELEM += 1;
}

// Steps common to every element row: its place in the graph, its row view,
// its node chains and the list of all elements.
TP_ELEMT_GRAFO* NuevoElemento(int& IELEMT, const Matriz& m, int i, int largo) {
    IELEMT += 1;
    TP_ELEMT_GRAFO* el = &ELEMENTOS_GRAFO[IELEMT];
    el->DATOS_ES = m.Vista(i, 1, largo);
    AnadeExtremo(el, TRUNCA(m(i, 1)), true);
    AnadeExtremo(el, TRUNCA(m(i, 2)), false);
    TP_ELEMT_GRAFO*& ult = Cola(PELEMT_GRAFO);
    ult->P1 = el;
    el->A1 = ult;
    ult = el;
    return el;
}

void ConLey(TP_ELEMT_GRAFO* el) {
    NK += 1;
    el->I_KBR = NK;
}

void HazRama(TP_ELEMT_GRAFO* el, std::int32_t b) {
    AnadeP2(PBR, el);
    LUGAR_INCOGNITA[NN + b].DATO = &el->DATOS_ES(4);
}

// Branch or not, as an earlier calculation left it (pipes and group elements).
void RamaSegunColumna8(TP_ELEMT_GRAFO* el) {
    const std::int32_t b = TRUNCA(el->DATOS_ES(8));
    if (b < 1) {
        AnadeP2(PTIPOK1, el);
    } else {
        NBR = std::max(NBR, b);
        HazRama(el, b);
    }
}

// Closed and check valves among the singular losses of a pipe or group element.
void PerdidasSingulares(TP_ELEMT_GRAFO* el, TP_ELEMT_GRAFO* lista, const Matriz& PSING) {
    const std::int32_t j1 = TRUNCA(el->DATOS_ES(11)), j2 = TRUNCA(el->DATOS_ES(12));
    for (std::int32_t j = j1; j <= j2; ++j) {
        PPERD[j].DATO = PSING.Vista(j, 1, 3);
        const std::int32_t t = TRUNCA(PSING(j, 1));
        if (t == 2) {
            QuitaUltimoP3(el->TIPO_ELEMT == 12 ? PVANTIRR : lista);
            AnadeP3(PVCERR, el);
            el->TIPO_ELEMT = 11;
            return;
        }
        if (t == 3 && el->TIPO_ELEMT != 12) {
            QuitaUltimoP3(lista);
            AnadeP3(PVANTIRR, el);
            el->TIPO_ELEMT = 12;
        }
    }
}

void Grupos(TP_INCOG_MELES* cabeza, const std::int32_t* sg, std::int32_t ng, std::int32_t filas,
            const Matriz& m, int columna) {
    if (ng == 0) return;
    TP_INCOG_MELES* prev = cabeza;
    TP_INCOG_MELES* gprimero = cabeza;
    for (int g = 1; g <= ng; ++g) {
        const int s = sg[g - 1];
        const int fin = g < ng ? sg[g] - 1 : filas;
        TP_INCOG_MELES* M = NuevoGrupo();
        prev->SIG_EL = nullptr;
        prev->SIG_G = M;
        gprimero->SIG_G = M;
        M->INCOG = &m(s, columna);
        prev = gprimero = M;
        for (int r = s + 1; r <= fin; ++r) {
            M = NuevoGrupo();
            prev->SIG_EL = M;
            M->INCOG = &m(r, columna);
            prev = M;
        }
    }
    prev->SIG_EL = nullptr;
    prev->SIG_G = nullptr;
    gprimero->SIG_G = nullptr;
}

// Fills the tee candidate from the element chains of a three-element node;
// false when one of them cannot be a tee branch.
bool LlenaTe(TP_NODO_GRAFO* nodo, TP_TES* te) {
    int J = 0;
    auto toma = [&](TP_ELEMT_GRAFO* el, bool sale) {
        const std::int32_t t = el->TIPO_ELEMT;
        const std::ptrdiff_t numero = el - ELEMENTOS_GRAFO.data() + 1;
        // Laterals are known by their rows: their type is only set later.
        const bool lateral = numero > NUMTUB && numero <= NUMTUB + NUMCRUTA;
        if ((t >= 7 && t <= 10) || lateral || el->OTROS_DATOS == nullptr || J >= 3) return false;
        TP_EL_TES& b = te->ELEM[J];
        b.D = &el->DATOS_ES(3);
        b.Q = &el->DATOS_ES(4);
        b.KS = &el->OTROS_DATOS[3];
        b.Q_SALE = sale;
        for (int K = 0; K < J; ++K)
            if (*te->ELEM[J].D > *te->ELEM[K].D) std::swap(te->ELEM[J], te->ELEM[K]);
        ++J;
        return true;
    };
    for (TP_ELEMT_GRAFO* el = nodo->P1ER_ELEM_I; el != nullptr; el = el->SIG_ELEM_I)
        if (!toma(el, true)) return false;
    for (TP_ELEMT_GRAFO* el = nodo->P1ER_ELEM_F; el != nullptr; el = el->SIG_ELEM_F)
        if (!toma(el, false)) return false;
    return J == 3;
}

// Class of a drip lateral by its end nodes; 0 when no class takes it.
int ClaseLateral(const TP_NODO_GRAFO* ni, const TP_NODO_GRAFO* nf) {
    const int TI = ni->TIPO_NODO, TF = nf->TIPO_NODO;
    if (TI < 1 || TI > 4) return 0;
    if (TI != 1 && ni->NUM_ELEM == 1) return 0;
    const bool muerto = nf->NUM_ELEM == 1;
    const bool altura = TI == 1 || TI == 3;
    switch (TF) {
    case 1:
        return altura ? 1 : 4;
    case 2:
        return muerto ? (altura ? 2 : 3) : 4;
    case 3:
        return muerto ? 0 : (altura ? 1 : 4);
    case 4:
        return muerto ? 0 : 4;
    default:
        return 0;
    }
}

} // namespace

void CREA_ESTRUCTURA_DATOS(std::int32_t* SGELESD, std::int32_t* SGELESR, std::int32_t* PARAM_A,
                           float* PARAM_B, float* NODOS, float* HIDR_REG, float* LOS_TUBOS, float* LAS_BOMBAS,
                           float* LAS_VALVULAS, float* LOS_ELESK, float* LOS_MELESD, float* LOS_MELESR,
                           float* LOS_CRUTA, float* NODOS_CR, float* ELEM_CR, float* PSING, std::int32_t& MS,
                           std::int32_t& INFMS) {
    LIBERAR_GRAFO();
    MS = 0;
    INFMS = 0;
    NBR = 0;
    if (++GENERACION_LEY == 0) GENERACION_LEY = 1;
    if (PARAM_A == nullptr || PARAM_B == nullptr) {
        MS = MS_ENTRADA_NO_VALIDA;
        return;
    }
    Entrada e{SGELESD,
              SGELESR,
              PARAM_A,
              PARAM_B,
              {NODOS, 0, 3},
              {HIDR_REG, 0, 7},
              {LOS_TUBOS, 0, 12},
              {LAS_BOMBAS, 0, 12},
              {LAS_VALVULAS, 0, 12},
              {LOS_ELESK, 0, 13},
              {LOS_MELESD, 0, 12},
              {LOS_MELESR, 0, 12},
              {LOS_CRUTA, 0, 9},
              {NODOS_CR, 0, 3},
              {ELEM_CR, 0, 6},
              {PSING, 0, 3}};

    // Checks, in the order of their status codes; nothing is built before
    // they all pass, so a refused call leaves nothing to release.
    CompruebaParametros(e, MS, INFMS);
    if (MS != 0) return;
    CompruebaNodos(e, MS, INFMS);
    if (MS != 0) return;
    CompruebaPerdidas(e, MS, INFMS);
    if (MS != 0) return;
    if (static_cast<std::int64_t>(NUMELESK) + NSC + NGELESD + NGELESR != NDC) {
        MS = -18;
        return;
    }
    {
        std::vector<std::int32_t> extremos;
        CompruebaConexiones(e, extremos, MS, INFMS);
        if (MS != 0) return;
        CompruebaNodosDeLaterales(e, extremos, MS, INFMS);
        if (MS != 0) return;
        if (!CompruebaResto(e)) {
            MS = MS_ENTRADA_NO_VALIDA;
            return;
        }
        zonasEntrada.clear();
        for (const Matriz* m : {&e.NODOS, &e.HIDR_REG, &e.LOS_TUBOS, &e.LAS_BOMBAS, &e.LAS_VALVULAS, &e.LOS_ELESK,
                                &e.LOS_MELESD, &e.LOS_MELESR, &e.LOS_CRUTA, &e.NODOS_CR, &e.ELEM_CR, &e.PSING})
            if (m->a && m->filas > 0)
                zonasEntrada.emplace_back(m->a, static_cast<std::size_t>(m->filas) *
                                                    static_cast<std::size_t>(m->columnas));
        // Storage, sized once.
        std::size_t n_trabajo =
            4u * static_cast<std::size_t>(NUMTUB + NUMCRUTA + NUMBOMBAS + NUMVALV + NUMHIDR_REG) +
            6u * static_cast<std::size_t>(NUMMELESD + NUMMELESR) + 2u * static_cast<std::size_t>(NNODOS_CR) +
            13u * static_cast<std::size_t>(NELEM_CR);
        trabajo.assign(n_trabajo, 0.0f);
        celdas.assign(static_cast<std::size_t>(NDC) + static_cast<std::size_t>(NUMCRUTA), 0.0f);
        std::size_t candidatas = 0;
        if (CALCULAR_TES)
            for (int i = 1; i <= NN; ++i)
                candidatas += extremos[static_cast<std::size_t>(i)] == 3;
        tes.resize(CALCULAR_TES ? candidatas + 1 : 0);
        grupos.resize(static_cast<std::size_t>(NUMMELESD + NUMMELESR));
    }

    // Step 6: graph arrays.
    NODOS_GRAFO.Crea(NN);
    ELEMENTOS_GRAFO.Crea(NET);
    PPERD.Crea(NPSING);
    const int nslots = NN + NET + NTHIDREG + NUMVALV;
    LUGAR_INCOGNITA.Crea(nslots);
    AUX_INCOGNITA.Crea(nslots);
    for (int j = 1; j <= NPSING; ++j)
        PPERD[j].DATO = e.PSING.Vista(j, 1, 3);

    // Step 7: ordinary nodes (their types were counted by the checks).
    TP_NODO_GRAFO* ult_nodo = PNODOS_GRAFO;
    TP_NODO_GRAFO* colas_nodos[5] = {nullptr, PAC, PCC, PDC, PSC};
    for (int i = 1; i <= NUMNODOS; ++i) {
        TP_NODO_GRAFO* N = &NODOS_GRAFO[i];
        ult_nodo->P1 = N;
        ult_nodo = N;
        N->IP1 = i;
        N->TIPO_NODO = TRUNCA(e.NODOS(i, 1));
        N->DATOS_ES = e.NODOS.Vista(i, 2, 2);
        switch (N->TIPO_NODO) {
        case 1:
            LUGAR_INCOGNITA[i].DATO = &N->DATOS_ES(2);
            break;
        case 2:
        case 4:
            LUGAR_INCOGNITA[i].DATO = &N->DATOS_ES(1);
            break;
        default:
            break;
        }
        TP_NODO_GRAFO*& cola_tipo = colas_nodos[N->TIPO_NODO];
        cola_tipo->P2 = N;
        cola_tipo = N;
    }

    // Step 8: regulated hydrants.
    NHIDSREG = 0;
    TP_NODO_GRAFO* colas_hid[3] = {PHCREG, PHSREG, PHCERR};
    for (int h = 1; h <= NUMHIDR_REG; ++h) {
        const int I = NUMNODOS + h;
        TP_NODO_GRAFO* N = &NODOS_GRAFO[I];
        ult_nodo->P1 = N;
        ult_nodo = N;
        N->IP1 = I;
        N->TIPO_NODO = 5;
        N->DATOS_ES = e.HIDR_REG.Vista(h, 1, 7);
        N->OTROS_DATOS = NuevoTrabajo(4);
        TP_VISTA& d = N->DATOS_ES;
        const float q = d(3);
        N->OTROS_DATOS[0] = d(7) + d(4) * q * q + d(5) * std::pow(std::fabs(q), d(6));
        LUGAR_INCOGNITA[I].DATO = &d(1);
        LUGAR_INCOGNITA[I + NTHIDREG + NET].DATO = &d(2);
        int lista;
        if (CALCULO_INICIAL) {
            lista = 0;
        } else if (!(d(1) < 0.0f)) {
            // From the last answer: at or below its elevation a hydrant
            // delivers nothing, and starting it on its law there would hold
            // its head at its elevation in the first system.
            lista = d(1) >= N->OTROS_DATOS[0] ? 0 : d(1) > d(7) ? 1 : 2;
        } else {
            lista = 2;
        }
        if (lista == 0) {
            d(2) = q;
            N->OTROS_DATOS[2] = q;
        } else if (lista == 1) {
            NHIDSREG += 1;
            // A hydrant that was closed, or whose demand has changed, starts
            // from the flow its law gives at its last pressure, not from no
            // flow, where its law has no slope.
            if (!(d(2) > 0.0f && d(2) <= q)) d(2) = CaudalDeSuLey(d, d(1) - d(7));
        } else {
            d(2) = 0.0f;
            N->OTROS_DATOS[2] = 0.0f;
        }
        colas_hid[lista]->P2 = N;
        N->A2 = colas_hid[lista];
        colas_hid[lista] = N;
    }

    // Step 9: element storage and list heads.
    NK = 0;
    PNODOS_CR.Crea(NNODOS_CR);
    PELEM_CR.Crea(NELEM_CR);
    for (int k = 0; k < 22; ++k)
        cola[k] = &cabeceras::elementos[k];
    int IELEMT = 0;

    // Step 10 onwards, array by array.
    for (int i = 1; i <= NUMTUB; ++i) {
        TP_ELEMT_GRAFO* el = NuevoElemento(IELEMT, e.LOS_TUBOS, i, 12);
        el->TIPO_ELEMT = 1;
        ConLey(el);
        el->OTROS_DATOS = NuevoTrabajo(4);
        if (CALCULO_INICIAL) {
            el->DATOS_ES(8) = 0.0f;
            AnadeP2(PTIPOK1, el);
        } else {
            RamaSegunColumna8(el);
        }
        AnadeP3(PPASSP, el);
        PerdidasSingulares(el, PPASSP, e.PSING);
    }

    for (int i = 1; i <= NUMCRUTA; ++i) {
        TP_ELEMT_GRAFO* el = NuevoElemento(IELEMT, e.LOS_CRUTA, i, 9);
        el->OTROS_DATOS = NuevoTrabajo(4);
        AnadeP2(PTIPOCR, el);
        // Sub-nodes: each knows the sub-element that ends at it and the one that starts at it.
        const int k1 = TRUNCA(e.LOS_CRUTA(i, 5)), kL = TRUNCA(e.LOS_CRUTA(i, 7));
        int m = TRUNCA(e.LOS_CRUTA(i, 3));
        PNODOS_CR[k1].DATO1 = e.NODOS_CR.Vista(k1, 1, 3);
        PNODOS_CR[k1].DATO2 = NuevoTrabajo(2);
        PNODOS_CR[k1].DATO2[0] = 0.0f;
        for (int k = k1 + 1; k <= kL; ++k) {
            PNODOS_CR[k].DATO1 = e.NODOS_CR.Vista(k, 1, 3);
            PNODOS_CR[k].DATO2 = NuevoTrabajo(2);
            PNODOS_CR[k - 1].DATO2[1] = static_cast<float>(m);
            PNODOS_CR[k].DATO2[0] = static_cast<float>(m);
            ++m;
        }
        PNODOS_CR[kL].DATO2[1] = 0.0f;
        int n = k1;
        for (int j = TRUNCA(e.LOS_CRUTA(i, 3)); j <= TRUNCA(e.LOS_CRUTA(i, 4)); ++j, ++n) {
            PELEM_CR[j].DATO1 = e.ELEM_CR.Vista(j, 1, 6);
            float* w = PELEM_CR[j].DATO2 = NuevoTrabajo(13);
            w[12] = 0.0f;
            w[0] = static_cast<float>(n);
            w[1] = static_cast<float>(n + 1);
            const float d = e.ELEM_CR(j, 4);
            w[8] = (PI / 4.0f) * (d * d);
            w[9] = (e.NODOS_CR(n, 3) - e.NODOS_CR(n + 1, 3)) / e.ELEM_CR(j, 6);
        }
    }

    for (int i = 1; i <= NUMBOMBAS; ++i) {
        TP_ELEMT_GRAFO* el = NuevoElemento(IELEMT, e.LAS_BOMBAS, i, 11);
        el->TIPO_ELEMT = 2;
        if (TRUNCA(e.LAS_BOMBAS(i, 12)) == 0) {
            el->TIPO_ELEMT = 13;
            el->DATOS_ES(4) = 0.0f;
        }
        ConLey(el);
        el->OTROS_DATOS = NuevoTrabajo(4);
        std::int32_t b;
        if (CALCULO_INICIAL) {
            NBR += 1;
            b = NBR;
            el->DATOS_ES(8) = static_cast<float>(NBR);
        } else {
            b = TRUNCA(el->DATOS_ES(8));
            NBR = std::max(NBR, b);
        }
        HazRama(el, b);
        AnadeP3(PBOMBA, el);
    }

    NVAREP = NVASOP = NVALIQ = 0;
    const int primera_valvula = IELEMT + 1;
    for (int i = 1; i <= NUMVALV; ++i) {
        TP_ELEMT_GRAFO* el = NuevoElemento(IELEMT, e.LAS_VALVULAS, i, 11);
        const int clase = TRUNCA(e.LAS_VALVULAS(i, 12));
        el->TIPO_ELEMT = 4 + clase;
        ConLey(el);
        el->OTROS_DATOS = NuevoTrabajo(4);
        AnadeP2(PTIPOK1, el);
        if (clase == 0) {
            ++NVAREP;
            AnadeP3(PVAREP, el);
            if (CALCULO_INICIAL && el->NODO_F->TIPO_NODO == 1) {
                el->DATOS_ES(11) = 2.0f;
            } else if (CALCULO_INICIAL) {
                el->DATOS_ES(11) = 1.0f;
                el->NODO_F->DATOS_ES(1) = el->DATOS_ES(10);
            }
        } else {
            clase == 1 ? ++NVASOP : ++NVALIQ;
            AnadeP3(clase == 1 ? PVASOP : PVALIQ, el);
            if (CALCULO_INICIAL) el->DATOS_ES(11) = 2.0f;
        }
    }
    {
        const int base = NN + NET + NTHIDREG;
        int r = 0, s = 0, l = 0;
        for (int i = 1; i <= NUMVALV; ++i) {
            TP_ELEMT_GRAFO* el = &ELEMENTOS_GRAFO[primera_valvula + i - 1];
            int slot;
            switch (el->TIPO_ELEMT) {
            case 4:
                slot = base + ++r;
                break;
            case 5:
                slot = base + NVAREP + ++s;
                break;
            default:
                slot = base + NVAREP + NVASOP + ++l;
                break;
            }
            LUGAR_INCOGNITA[slot].DATO = &el->DATOS_ES(4);
        }
    }

    for (int i = 1; i <= NUMELESK; ++i) {
        TP_ELEMT_GRAFO* el = NuevoElemento(IELEMT, e.LOS_ELESK, i, 12);
        const int clase = TRUNCA(e.LOS_ELESK(i, 13));
        el->TIPO_ELEMT = 6 + clase;
        AnadeP2(PTIPOSK, el);
        TP_ELEMT_GRAFO* const listas[4] = {PELESK, PELESD, PELESL, PELESR};
        AnadeP3(listas[clase - 1], el);
    }

    // Group elements, then the lists of their groups (steps 15 and 16).
    struct Grupo {
        const Matriz& m;
        const std::int32_t* sg;
        std::int32_t ng;
        int tipo;
        TP_ELEMT_GRAFO* lista;
        TP_INCOG_MELES* cabeza;
        int columna;
        float inicio;
    };
    const Grupo tiposgrupo[2] = {{e.LOS_MELESD, SGELESD, NGELESD, 14, PMELESD, INCOG_MELESD, 3, 1.0f},
                                 {e.LOS_MELESR, SGELESR, NGELESR, 15, PMELESR, INCOG_MELESR, 10, 0.001f}};
    for (const Grupo& gr : tiposgrupo) {
        int g = 1;
        for (int i = 1; i <= gr.m.filas; ++i) {
            TP_ELEMT_GRAFO* el = NuevoElemento(IELEMT, gr.m, i, 12);
            el->TIPO_ELEMT = gr.tipo;
            ConLey(el);
            el->OTROS_DATOS = NuevoTrabajo(6);
            if (CALCULO_INICIAL) {
                NBR += 1;
                el->DATOS_ES(8) = static_cast<float>(NBR);
                HazRama(el, NBR);
            } else {
                RamaSegunColumna8(el);
            }
            AnadeP3(gr.lista, el);
            PerdidasSingulares(el, gr.lista, e.PSING);
            el->DATOS_ES(gr.columna) = gr.inicio;
            if (g < gr.ng && i == gr.sg[g]) ++g;
            el->OTROS_DATOS[5] = static_cast<float>(g);
        }
        Grupos(gr.cabeza, gr.sg, gr.ng, gr.m.filas, gr.m, gr.columna);
    }

    // Step 17: the lists are closed by construction (every append leaves a null link).
    ULT_PBR = Cola(PBR);
    NSK = NET - NK - NUMCRUTA;
    NELCAES = NBOMBAS + NUMVALV;

    // Step 18 was checked before building. Step 19: tees and the extra unknowns.
    TP_TES* cola_tes = PTES;
    TP_TES* PTES_PROV = CALCULAR_TES ? NuevaTe() : nullptr;
    int IDC = 1;
    PELEMT_ACTUAL = PTIPOSK->P2;
    PNODO_ACTUAL = PSC->P2;
    for (int I = 1; I <= NN; ++I) {
        TP_NODO_GRAFO* N = &NODOS_GRAFO[I];
        if (N->NUM_ELEM == 3 && CALCULAR_TES) {
            if (LlenaTe(N, PTES_PROV)) {
                cola_tes->SIG_TE = PTES_PROV;
                cola_tes = PTES_PROV;
                PTES_PROV = NuevaTe();
            } else {
                *PTES_PROV = TP_TES{};
            }
        }
        if (N->TIPO_NODO == 3) {
            if (IDC <= NGELESD + NGELESR) {
                LUGAR_INCOGNITA[I].DATO = NuevaCelda();
            } else if (IDC <= NGELESD + NGELESR + NSC) {
                LUGAR_INCOGNITA[I].DATO = &PNODO_ACTUAL->DATOS_ES(2);
                PNODO_ACTUAL = PNODO_ACTUAL->P2;
            } else {
                LUGAR_INCOGNITA[I].DATO = &PELEMT_ACTUAL->DATOS_ES(4);
                PELEMT_ACTUAL = PELEMT_ACTUAL->P2;
            }
            ++IDC;
        }
    }
    if (cola_tes != nullptr) cola_tes->SIG_TE = nullptr;
    PELEMT_ACTUAL = nullptr;
    PNODO_ACTUAL = nullptr;

    // Step 20: classes of the drip laterals.
    {
        int I = 0;
        INICIO_BUCLE_CRUTA();
        while (HAY_ELEMT_CRUTA()) {
            ++I;
            TP_ELEMT_GRAFO* el = PELEMT_ACTUAL;
            const int clase = ClaseLateral(el->NODO_I, el->NODO_F);
            if (clase == 0) {
                MS = -27;
                return;
            }
            el->DATOS_ES(8) = static_cast<float>(clase);
            el->TIPO_ELEMT = 16 + clase;
            TP_ELEMT_GRAFO* const listas[4] = {PCRHH, PCRHV, PCRHINCOGV, PCROTROS};
            AnadeP3(listas[clase - 1], el);
            const int k1 = TRUNCA(e.LOS_CRUTA(I, 5)), kL = TRUNCA(e.LOS_CRUTA(I, 7));
            e.NODOS_CR(k1, 1) = el->NODO_I->DATOS_ES(1) - e.NODOS_CR(k1, 3);
            if (clase == 1 || clase == 4) {
                e.NODOS_CR(kL, 1) = el->NODO_F->DATOS_ES(1) - e.NODOS_CR(kL, 3);
            } else {
                LUGAR_INCOGNITA[el->NODO_F->IP1].DATO = NuevaCelda();
                e.NODOS_CR(kL, 2) = el->NODO_F->DATOS_ES(2);
            }
        }
        PELEMT_ACTUAL = nullptr;
    }

    // Step 22: controlling valves hold their node's head; their flow is solved in its place.
    // A valve at a node of known head cannot hold it, whatever state it was left in.
    for (TP_ELEMT_GRAFO* cabeza : {PVAREP, PVASOP})
        for (TP_ELEMT_GRAFO* v = cabeza->P3; v != nullptr; v = v->P3) {
            PELEMT_ACTUAL = v;
            if (VR_CONTROLANDO() && VR_SUJETA_ALTURA_CONOCIDA(v)) COL(11) = 2.0f;
        }
    if (CALCULO_INICIAL) {
        for (TP_ELEMT_GRAFO* v = PVAREP->P3; v != nullptr; v = v->P3)
            if (!VR_SUJETA_ALTURA_CONOCIDA(v)) ReductoraSujetaSuSalida(v);
        for (int I = 1; I <= NN; ++I)
            *LUGAR_INCOGNITA[I].DATO = 0.0f;
    } else {
        for (TP_ELEMT_GRAFO* v = PVAREP->P3; v != nullptr; v = v->P3) {
            PELEMT_ACTUAL = v;
            if (VR_CONTROLANDO()) ReductoraSujetaSuSalida(v);
        }
        for (TP_ELEMT_GRAFO* v = PVASOP->P3; v != nullptr; v = v->P3) {
            PELEMT_ACTUAL = v;
            if (VR_CONTROLANDO()) PrestarNodo(v->NODO_I);
        }
    }
    PELEMT_ACTUAL = nullptr;
}

void GUARDA_ENTRADA(std::vector<float>& copia) {
    std::size_t n = 0;
    for (const auto& [p, k] : zonasEntrada)
        n += k;
    copia.resize(n);
    n = 0;
    for (const auto& [p, k] : zonasEntrada) {
        std::copy(p, p + k, copia.begin() + static_cast<std::ptrdiff_t>(n));
        n += k;
    }
}

void RESTITUYE_ENTRADA(const std::vector<float>& copia) {
    std::size_t n = 0;
    for (const auto& [p, k] : zonasEntrada) {
        if (n + k > copia.size()) return;
        std::copy(copia.begin() + static_cast<std::ptrdiff_t>(n), copia.begin() + static_cast<std::ptrdiff_t>(n + k),
                  p);
        n += k;
    }
}

void GUARDA_ENTRADA() {
    GUARDA_ENTRADA(copiaEntrada);
}

void RESTITUYE_ENTRADA() {
    RESTITUYE_ENTRADA(copiaEntrada);
}

void DEVOLVER_MEMORIA() {
    LIBERAR_GRAFO();
    Devuelve(copiaEntrada);
    Devuelve(trabajo);
    Devuelve(celdas);
    Devuelve(tes);
    Devuelve(grupos);
    NODOS_GRAFO.Devuelve();
    ELEMENTOS_GRAFO.Devuelve();
    PPERD.Devuelve();
    LUGAR_INCOGNITA.Devuelve();
    AUX_INCOGNITA.Devuelve();
    PNODOS_CR.Devuelve();
    PELEM_CR.Devuelve();
}

void LIBERAR_GRAFO() {
    Libera(trabajo);
    trabajo_usado = 0;
    Libera(celdas);
    celdas_usadas = 0;
    Libera(tes);
    tes_usados = 0;
    Libera(grupos);
    grupos_usados = 0;
    NODOS_GRAFO.Libera();
    ELEMENTOS_GRAFO.Libera();
    PPERD.Libera();
    LUGAR_INCOGNITA.Libera();
    AUX_INCOGNITA.Libera();
    PNODOS_CR.Libera();
    PELEM_CR.Libera();
    // Every member of a record defaults to zero (null, false), so each
    // array of headers is cleared at one stroke: record by record, a small
    // network's solve spent 3 % of its time starting the clearing over.
    ANulo(cabeceras::nodos);
    ANulo(cabeceras::elementos);
    ANulo(cabeceras::grupos);
    cabeceras::tes = TP_TES{};
    ULT_PBR = nullptr;
    PNODO_ACTUAL = nullptr;
    PELEMT_ACTUAL = nullptr;
    PELEMT_ANT = nullptr;
    INCOG_ACTUAL = nullptr;
    PTE_ACTUAL = nullptr;
    NN = NET = NPSING = NK = NSK = NBR = NBR0 = 0;
    NAC = NCC = NDC = NSC = NTHIDREG = NHIDSREG = 0;
    NVAREP = NVASOP = NVALIQ = NVALVPAS = NBOMBAS = NELCAES = 0;
    NUMMELESD = NUMMELESR = NGELESD = NGELESR = NNODOS_CR = NELEM_CR = 0;
    NUMNODOS = NUMHIDR_REG = NUMELEMT = NUMTUB = NUMBOMBAS = NUMVALV = 0;
    NUMELESK = DIMPSING = NUMCRUTA = 0;
    CAMBIO_BOMBA = false;
}

} // namespace solver::GLOBAL2
