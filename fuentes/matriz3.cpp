#include "matriz3.h"

#include "calc_kcd.h"
#include "global2.h"
#include "ma28.h"
#include "reduccion.h"
#include "vorsol16.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace solver::MATRIZ3 {

namespace G = GLOBAL2;

namespace {

// The matrices' values are kept by slot: the row and both values of slot s
// are FILA[s], VKC[s] and VKD[s], so that a column is read from consecutive
// memory rather than by following links across the heap (on large networks
// the walks were memory-bound). Slot 0 is no entry: a link holding 0 is one
// not made yet. The structure itself, sorted columns that entries are
// inserted into as the iterations make new ones, is a list of TP_ELEMENTO
// per column. After the first assembly the slots are renumbered in column
// order (Compila), and each entry then knows the slots that follow it in its
// column and the column's last entry then. An entry the iterations add later
// takes the next free slot. One that starts a new column is walked by the
// links; most others go at the end of their column (the rows of new branches
// come after every node row), and the walk goes on from the last entry by the
// links; one put before others has the slots put in order again.
constexpr std::int32_t NO_COMPILADO = -1;

struct TP_ELEMENTO {
    std::int32_t NUMFILA = 0;
    std::int32_t SLOT = 0;
    // Entries from this one to the last of its column when the slots were put
    // in order, on consecutive slots; NO_COMPILADO (an entry made since): the
    // column is to be walked by its links.
    std::int32_t LARGO = 0;
    TP_ELEMENTO* SIGFILA = nullptr;
    // That last entry: any entry after it came later, and is reached by links.
    TP_ELEMENTO* ULTIMO = nullptr;
};

// Entries live in blocks that never move, so links to them stay valid while the
// structure grows during the iterations. The blocks are kept from run to run
// (every entry is written whole when it is handed out): a network solved again
// and again takes no new memory for its matrices.
class Almacen {
  public:
    TP_ELEMENTO* Nuevo(std::int32_t fila, std::int32_t slot) {
        if (usados_ == TAM) {
            if (siguiente_ == bloques_.size()) bloques_.push_back(std::make_unique<TP_ELEMENTO[]>(TAM));
            actual_ = bloques_[siguiente_++].get();
            usados_ = 0;
        }
        TP_ELEMENTO* e = &actual_[usados_++];
        *e = TP_ELEMENTO{fila, slot, NO_COMPILADO, nullptr, nullptr};
        return e;
    }
    // Hands the blocks out again from the first.
    void Libera() {
        siguiente_ = 0;
        usados_ = TAM;
        actual_ = nullptr;
    }
    // Every entry handed out since the last Libera.
    template <class F> void ParaCada(F&& f) {
        for (std::size_t b = 0; b < siguiente_; ++b) {
            const std::size_t n = bloques_[b].get() == actual_ ? usados_ : TAM;
            for (std::size_t i = 0; i < n; ++i)
                f(bloques_[b][i]);
        }
    }

  private:
    static constexpr std::size_t TAM = 8192;
    std::vector<std::unique_ptr<TP_ELEMENTO[]>> bloques_;
    std::size_t siguiente_ = 0, usados_ = TAM;
    TP_ELEMENTO* actual_ = nullptr;
};

// Links of an element to its entries, as slots.
using Enlaces4 = std::array<std::int32_t, 4>;
using Enlaces5 = std::array<std::int32_t, 5>;
using Enlaces3 = std::array<std::int32_t, 3>;

struct Modulo {
    Almacen almacen;
    // Row and values by slot (slot 0: no entry).
    std::vector<std::int32_t> FILA;
    std::vector<double> VKC, VKD;
    // The slots are to be put in column order before the next walk (after the
    // first assembly, or after an entry was put before others).
    bool sucio = false;
    std::vector<TP_ELEMENTO*> COL_ORIGINAL, COLUMNA_KCD; // 1 … NN+NK
    std::vector<TP_ELEMENTO*> COL_GELESD, COL_GELESR, COL_VAREP, COL_VASOP;
    std::vector<TP_ELEMENTO*> COL_AC;        // free-standing column of each known-head node, by order number
    std::vector<TP_ELEMENTO*> COL_PRESTADAS; // columns lent to double-condition nodes
    std::vector<Enlaces4> COEF_NK;
    std::vector<Enlaces5> COEF_NBR;
    std::vector<Enlaces3> COEF_GD, COEF_GR;
    std::vector<std::int32_t> ORDEN_DC;
    std::vector<std::int32_t> aBorrar; // the zeroing list (slots)
    // Row of each branch as the last assembly met them, negative for a pump
    // (kept in the system): the solution marks the eliminated ones without
    // walking the branch list again.
    std::vector<std::int32_t> ramas;
    TP_ELEMENTO* ELEM_KCD = nullptr;
    bool EXISTE = false;
    bool creado = false;
    // Work of Compila, kept for its room.
    std::vector<std::int32_t> nueva, filaN;
    std::vector<double> kcN, kdN;
    // Coordinate lists of one solution, kept so that their room is reused.
    std::vector<int> ifil, icol;
    std::vector<double> vnz;
    // Branch unknowns, eliminated before the kit sees the system.
    std::vector<char> eliminable;
    // Kept from call to call (see LIBERAR_MATRICES).
    REDUCCION::Reductor sistemaKC, sistemaKD;
    // Sizes of the network of the last call.
    std::array<std::int32_t, 5> tamanos{};
};

Modulo modulo;

Modulo& M() {
    return modulo;
}

void VaciaSlots(Modulo& m) {
    m.FILA.assign(1, 0);
    m.VKC.assign(1, 0.0);
    m.VKD.assign(1, 0.0);
    m.sucio = false;
}

TP_ELEMENTO* NuevaEntrada(std::int32_t fila, double kc, double kd) {
    Modulo& m = M();
    const auto slot = static_cast<std::int32_t>(m.FILA.size());
    m.FILA.push_back(fila);
    m.VKC.push_back(kc);
    m.VKD.push_back(kd);
    return m.almacen.Nuevo(fila, slot);
}

// Puts the slots in column order: each column's entries, as its list holds
// them, on consecutive slots, and the links and the zeroing list renumbered.
// Entries no column reaches any more (cut off a column) go last.
void Compila() {
    Modulo& m = M();
    const std::size_t ns = m.FILA.size();
    m.nueva.assign(ns, -1);
    m.nueva[0] = 0;
    std::int32_t pos = 1;
    auto coloca = [&](TP_ELEMENTO* cabeza) {
        if (cabeza == nullptr || m.nueva[static_cast<std::size_t>(cabeza->SLOT)] >= 0) return;
        std::int32_t largo = 0;
        TP_ELEMENTO* ultimo = cabeza;
        for (TP_ELEMENTO* e = cabeza; e; e = e->SIGFILA) {
            ++largo;
            ultimo = e;
        }
        for (TP_ELEMENTO* e = cabeza; e; e = e->SIGFILA) {
            m.nueva[static_cast<std::size_t>(e->SLOT)] = pos++;
            e->LARGO = largo--;
            e->ULTIMO = ultimo;
        }
    };
    for (auto* v : {&m.COL_ORIGINAL, &m.COL_AC, &m.COL_PRESTADAS, &m.COL_VAREP, &m.COL_VASOP, &m.COL_GELESD,
                    &m.COL_GELESR, &m.COLUMNA_KCD})
        for (TP_ELEMENTO* c : *v)
            coloca(c);
    for (std::size_t s = 1; s < ns; ++s)
        if (m.nueva[s] < 0) m.nueva[s] = pos++;
    m.almacen.ParaCada([&](TP_ELEMENTO& e) { e.SLOT = m.nueva[static_cast<std::size_t>(e.SLOT)]; });
    m.filaN.resize(ns);
    m.kcN.resize(ns);
    m.kdN.resize(ns);
    for (std::size_t s = 0; s < ns; ++s) {
        const auto t = static_cast<std::size_t>(m.nueva[s]);
        m.filaN[t] = m.FILA[s];
        m.kcN[t] = m.VKC[s];
        m.kdN[t] = m.VKD[s];
    }
    m.FILA.swap(m.filaN);
    m.VKC.swap(m.kcN);
    m.VKD.swap(m.kdN);
    auto renumera = [&](auto& enlaces) {
        for (auto& en : enlaces)
            for (std::int32_t& s : en)
                s = m.nueva[static_cast<std::size_t>(s)];
    };
    renumera(m.COEF_NK);
    renumera(m.COEF_NBR);
    renumera(m.COEF_GD);
    renumera(m.COEF_GR);
    for (std::int32_t& s : m.aBorrar)
        s = m.nueva[static_cast<std::size_t>(s)];
    m.sucio = false;
}

void CompilaSiHaceFalta() {
    if (M().sucio) Compila();
}

// Calls f(slot) for each entry of the column that starts at `cabeza`, in order.
template <class F> inline void ParaColumna(const TP_ELEMENTO* cabeza, F&& f) {
    if (cabeza == nullptr) return;
    if (cabeza->LARGO != NO_COMPILADO) {
        for (std::int32_t s = cabeza->SLOT, fin = cabeza->SLOT + cabeza->LARGO; s < fin; ++s)
            f(s);
        for (const TP_ELEMENTO* e = cabeza->ULTIMO->SIGFILA; e; e = e->SIGFILA)
            f(e->SLOT);
    } else {
        for (const TP_ELEMENTO* e = cabeza; e; e = e->SIGFILA)
            f(e->SLOT);
    }
}

// Find or make the entry of row `fila` in the column whose head is `cabeza`.
TP_ELEMENTO* Busca(TP_ELEMENTO*& cabeza, std::int32_t fila) {
    Modulo& m = M();
    TP_ELEMENTO* e = cabeza;
    if (e == nullptr || fila < e->NUMFILA) {
        m.ELEM_KCD = NuevaEntrada(fila, 0, 0);
        m.ELEM_KCD->SIGFILA = e;
        cabeza = m.ELEM_KCD;
        m.EXISTE = false;
        return m.ELEM_KCD;
    }
    while (true) {
        if (e->NUMFILA == fila) {
            m.ELEM_KCD = e;
            m.EXISTE = true;
            return e;
        }
        if (e->SIGFILA == nullptr || e->SIGFILA->NUMFILA > fila) {
            TP_ELEMENTO* n = NuevaEntrada(fila, 0, 0);
            n->SIGFILA = e->SIGFILA;
            e->SIGFILA = n;
            // Put before others, the new entry breaks the column's run of
            // consecutive slots: they are put in order again before the
            // next walk (at the end, it is reached from the last entry).
            if (n->SIGFILA != nullptr) m.sucio = true;
            m.ELEM_KCD = n;
            m.EXISTE = false;
            return n;
        }
        e = e->SIGFILA;
    }
}

TP_ELEMENTO* BUSCAR_M(std::int32_t fila, std::int32_t col) {
    return Busca(M().COL_ORIGINAL[static_cast<std::size_t>(col)], fila);
}

void APUNTAR_PARA_BORRAR() {
    Modulo& m = M();
    m.aBorrar.push_back(m.ELEM_KCD->SLOT);
}

double& KC(std::int32_t s) {
    return M().VKC[static_cast<std::size_t>(s)];
}
double& KD(std::int32_t s) {
    return M().VKD[static_cast<std::size_t>(s)];
}

// Add v to the KC value at (r, c) of the original columns; the entry's slot.
std::int32_t Suma(std::int32_t r, std::int32_t c, double v) {
    TP_ELEMENTO* e = BUSCAR_M(r, c);
    if (M().EXISTE) {
        KC(e->SLOT) += v;
    } else {
        KC(e->SLOT) = v;
        APUNTAR_PARA_BORRAR();
    }
    return e->SLOT;
}

// Set both values of (r, c) to v.
TP_ELEMENTO* FijaEntrada(std::int32_t r, std::int32_t c, float v) {
    TP_ELEMENTO* e = BUSCAR_M(r, c);
    KC(e->SLOT) = v;
    KD(e->SLOT) = v;
    return e;
}
std::int32_t Fija(std::int32_t r, std::int32_t c, float v) {
    return FijaEntrada(r, c, v)->SLOT;
}

TP_ELEMENTO* Suelta(std::int32_t fila, float v, TP_ELEMENTO* sig = nullptr) {
    TP_ELEMENTO* e = NuevaEntrada(fila, v, v);
    e->SIGFILA = sig;
    return e;
}

std::int32_t NI() {
    return G::PELEMT_ACTUAL->NODO_I->IP1;
}
std::int32_t NF() {
    return G::PELEMT_ACTUAL->NODO_F->IP1;
}

double& TI(std::int32_t i) {
    return TI_ENSAMBLAJE[static_cast<std::size_t>(i)];
}

// A known head H at node `col` moves to the right-hand side over the entries of its original column.
void CabezaADerecha(std::int32_t col, float H) {
    for (TP_ELEMENTO* e = M().COL_ORIGINAL[static_cast<std::size_t>(col)]; e; e = e->SIGFILA)
        TI(e->NUMFILA) -= static_cast<double>(H) * KC(e->SLOT);
}

// The four links of an element of PTIPOK1, made when missing.
Enlaces4& EnlacesNK(std::int32_t I) {
    Modulo& m = M();
    if (static_cast<std::size_t>(I) >= m.COEF_NK.size())
        m.COEF_NK.resize(static_cast<std::size_t>(I) + 1, Enlaces4{});
    return m.COEF_NK[static_cast<std::size_t>(I)];
}

void ConsumosYRutas() {
    G::INICIO_BUCLE_CC();
    while (G::HAY_OTRO_CC())
        TI(G::ORDEN_NODO()) = -G::CONSUMO_ACTUAL();
    G::INICIO_BUCLE_DC();
    while (G::HAY_OTRO_DC())
        TI(G::ORDEN_NODO()) = -G::CONSUMO_ACTUAL();
    auto rhh = [] {
        TI(NI()) -= G::CAUDCR_NI(G::PRIMER_SUBECR());
        TI(NF()) += G::CAUDCR_NF(G::ULTIMO_SUBECR());
    };
    auto rhv = [] {
        TI(NI()) -= G::CAUDCR_NI(G::PRIMER_SUBECR());
        TI(NF()) = G::CAUDCR_NF(G::ULTIMO_SUBECR());
    };
    G::INICIO_BUCLE_CRHH();
    while (G::HAY_ELEMT_CRHH())
        rhh();
    G::INICIO_BUCLE_CRHV();
    while (G::HAY_ELEMT_CRHV())
        rhv();
    G::INICIO_BUCLE_CRHINCOGV();
    while (G::HAY_ELEMT_CRHINCOGV())
        rhv();
    G::INICIO_BUCLE_CROTROS();
    while (G::HAY_ELEMT_CROTROS())
        rhh();
}

// Pressure-reducing valves hold their final node, pressure-sustaining ones
// their initial node, at the set head while controlling. Every valve that
// does not control first gives its node its own column back, and only then
// does every controlling valve take its node's: where two valves meet at one
// node, one controlling and the other not, the node keeps the controlling
// valve's column whatever their order in the list. A valve at a node of
// known head never controls, and leaves that node its consumption's column.
void ColumnasDeValvulas() {
    Modulo& m = M();
    for (const bool controlando : {false, true}) {
        std::size_t v = 0;
        G::INICIO_BUCLE_VAREP();
        while (G::HAY_ELEMT_VAREP()) {
            const auto nf = static_cast<std::size_t>(NF());
            if (G::VR_CONTROLANDO() != controlando || G::VR_SUJETA_ALTURA_CONOCIDA(G::PELEMT_ACTUAL)) {
                ++v;
                continue;
            }
            if (controlando) {
                m.COLUMNA_KCD[nf] = m.COL_VAREP[v];
                CabezaADerecha(NF(), G::ALREG());
            } else {
                m.COLUMNA_KCD[nf] = m.COL_ORIGINAL[nf];
            }
            ++v;
        }
        v = 0;
        G::INICIO_BUCLE_VASOP();
        while (G::HAY_ELEMT_VASOP()) {
            const auto ni = static_cast<std::size_t>(NI());
            if (G::VR_CONTROLANDO() != controlando || G::VR_SUJETA_ALTURA_CONOCIDA(G::PELEMT_ACTUAL)) {
                ++v;
                continue;
            }
            if (controlando) {
                m.COLUMNA_KCD[ni] = m.COL_VASOP[v];
                CabezaADerecha(NI(), G::ALREG());
            } else {
                m.COLUMNA_KCD[ni] = m.COL_ORIGINAL[ni];
            }
            ++v;
        }
    }
    G::INICIO_BUCLE_VALIQ();
    while (G::HAY_ELEMT_VALIQ())
        if (G::VR_CONTROLANDO()) {
            TI(NI()) -= G::QLIM();
            TI(NF()) += G::QLIM();
        }
}

// The entries of a group element in its group's column.
void EnlacesDeGrupo(std::vector<TP_ELEMENTO*>& columnas, std::vector<Enlaces3>& coef) {
    Modulo& m = M();
    const auto g = static_cast<std::size_t>(G::GRMELES());
    Enlaces3 en{};
    auto busca = [&](std::int32_t fila) {
        TP_ELEMENTO* e = Busca(columnas[g], fila);
        if (!m.EXISTE) {
            KC(e->SLOT) = 0;
            APUNTAR_PARA_BORRAR();
        }
        return e->SLOT;
    };
    if (!G::ES_BR()) {
        en[0] = busca(NI());
        en[1] = busca(NF());
    }
    en[2] = busca(G::NN + (G::ES_BR() ? G::IBR() : 0));
    coef.push_back(en);
}

void RellenaGrupo(std::vector<TP_ELEMENTO*>& columnas, Enlaces3& en, float k) {
    Modulo& m = M();
    if (!G::ES_BR()) {
        if (!en[0]) {
            const auto g = static_cast<std::size_t>(G::GRMELES());
            for (int t = 0; t < 2; ++t) {
                TP_ELEMENTO* e = Busca(columnas[g], t == 0 ? NI() : NF());
                if (!m.EXISTE) APUNTAR_PARA_BORRAR();
                en[static_cast<std::size_t>(t)] = e->SLOT;
            }
        }
        KD(en[0]) += k;
        KD(en[1]) -= k;
    } else {
        // A group element promoted to a branch during the iterations has its row there now.
        const std::int32_t fila = G::NN + G::IBR();
        if (!en[2] || m.FILA[static_cast<std::size_t>(en[2])] != fila) {
            TP_ELEMENTO* e = Busca(columnas[static_cast<std::size_t>(G::GRMELES())], fila);
            en[2] = e->SLOT;
            if (!m.EXISTE) {
                KC(en[2]) = 0;
                APUNTAR_PARA_BORRAR();
            }
        }
        KD(en[2]) = k / G::KD();
    }
}

// The Newton conductance of a pipe-like element: the law's tangent, or its
// secant when the element swings between the two flow directions.
float KdDe(float kc, float p) {
    return G::PELEMT_ACTUAL->SECANTE ? kc : kc / (p + 2.0f);
}
float KdDe(float kc) {
    return KdDe(kc, G::P());
}

// The branch equation of a pipe-like branch: its conductance at its own flow
// where it has one (CALC_KCD::LEY_RAMA), otherwise the element's.
void FilaDeRama(Enlaces5& en) {
    float kc = G::KC(), p = G::P();
    if (!CALC_KCD::LEY_RAMA(kc, p)) p = G::P();
    const float kd = KdDe(kc, p);
    G::ASIGNA_KD(kd);
    KC(en[4]) = -1.0f / kc;
    KD(en[4]) = -1.0f / kd;
}

void Dimensiona(std::vector<double>& v, std::size_t n) {
    v.assign(n, 0.0);
}

} // namespace

void OLVIDA_LLAMADAS_ANTERIORES() {
    Modulo& m = M();
    m.sistemaKC.Olvida();
    m.sistemaKD.Olvida();
}

void CREAR_MATRICES_CON_DATOS_KC() {
    LIBERAR_MATRICES();
    Modulo& m = M();
    m.creado = true;
    // The patterns kept for a network solved again and again are of no use
    // to another one, and would only hold its memory.
    const std::array<std::int32_t, 5> tamanos{G::NN, G::NET, G::NK, G::NTHIDREG, G::NUMVALV};
    if (tamanos != m.tamanos) {
        m.sistemaKC.OlvidaGuardadas();
        m.sistemaKD.OlvidaGuardadas();
        m.tamanos = tamanos;
    }
    // Room for every branch number the graph may hand out (at most one per element).
    const auto ncol = static_cast<std::size_t>(G::NN + std::max(G::NK, G::NET)) + 1;
    m.COL_ORIGINAL.assign(ncol, nullptr);
    m.COLUMNA_KCD.assign(ncol, nullptr);
    m.COL_GELESD.assign(static_cast<std::size_t>(G::NGELESD) + 1, nullptr);
    m.COL_GELESR.assign(static_cast<std::size_t>(G::NGELESR) + 1, nullptr);
    m.COL_AC.assign(static_cast<std::size_t>(G::NN) + 1, nullptr);
    m.COEF_NK.assign(static_cast<std::size_t>(G::NK) + 1, Enlaces4{});
    m.COEF_NBR.assign(ncol - static_cast<std::size_t>(G::NN), Enlaces5{});
    m.COEF_GD.clear();
    m.COEF_GR.clear();
    m.aBorrar.clear();
    m.aBorrar.reserve(static_cast<std::size_t>(G::NK) * 8);
    const std::size_t nti = ncol + static_cast<std::size_t>(G::NTHIDREG + G::NUMVALV);
    Dimensiona(TI_ENSAMBLAJE, nti);
    Dimensiona(TI_PRODUCTO, nti);
    Dimensiona(RESIDUO, nti);

    // 2. Elements with a known law and no flow unknown of their own.
    G::INICIO_BUCLE_TIPOK1();
    while (G::HAY_ELEMT_TIPOK1()) {
        const float kc = G::KC();
        const std::int32_t ni = NI(), nf = NF();
        Enlaces4& en = EnlacesNK(G::I_KBR());
        en[0] = Suma(ni, ni, kc);
        en[1] = Suma(nf, nf, kc);
        en[2] = Suma(ni, nf, -kc);
        en[3] = Suma(nf, ni, -kc);
    }
    // 4. Branches.
    m.ramas.clear();
    G::INICIO_BUCLE_BR();
    while (G::HAY_ELEMT_BR()) {
        const std::int32_t b = G::IBR(), B = G::NN + b, ni = NI(), nf = NF();
        m.ramas.push_back(G::ES_BOMBA() ? -B : B);
        if (G::ES_BOMBA_CERRADA()) {
            Fija(ni, B, 1.0f);
            Fija(nf, B, -1.0f);
            Fija(B, B, 1.0f);
            continue;
        }
        Enlaces5 en{};
        en[0] = Fija(ni, B, 1.0f);
        en[1] = Fija(B, ni, 1.0f);
        en[2] = Fija(B, nf, -1.0f);
        en[3] = Fija(nf, B, -1.0f);
        en[4] = BUSCAR_M(B, B)->SLOT;
        if (G::ES_BOMBA()) {
            KC(en[4]) = G::KC();
            TI(B) = -G::BOMB_C();
        } else {
            KC(en[4]) = -1.0f / G::KC();
        }
        if (static_cast<std::size_t>(b) >= m.COEF_NBR.size())
            m.COEF_NBR.resize(static_cast<std::size_t>(b) + 1, Enlaces5{});
        m.COEF_NBR[static_cast<std::size_t>(b)] = en;
    }
    // 5. A dead-end final node of a drip lateral reads the lateral's last flow.
    auto corta = [&] {
        TP_ELEMENTO* e = FijaEntrada(NF(), NF(), 1.0f);
        e->SIGFILA = nullptr;
    };
    G::INICIO_BUCLE_CRHV();
    while (G::HAY_ELEMT_CRHV())
        corta();
    G::INICIO_BUCLE_CRHINCOGV();
    while (G::HAY_ELEMT_CRHINCOGV())
        corta();
    // 6.
    for (std::size_t i = 1; i < ncol; ++i)
        m.COLUMNA_KCD[i] = m.COL_ORIGINAL[i];
    // 7, 8.
    ConsumosYRutas();
    // 9. Known heads: their column carries the node's consumption.
    G::INICIO_BUCLE_AC();
    while (G::HAY_OTRA_AC()) {
        const std::int32_t n = G::ORDEN_NODO();
        CabezaADerecha(n, G::ALT_PIEZ_ACTUAL());
        m.COL_AC[static_cast<std::size_t>(n)] = Suelta(n, 1.0f);
        m.COLUMNA_KCD[static_cast<std::size_t>(n)] = m.COL_AC[static_cast<std::size_t>(n)];
    }
    // 10. Double-condition nodes.
    m.ORDEN_DC.assign(1, 0);
    {
        std::int32_t d = 0;
        G::INICIO_BUCLE_DC();
        while (G::HAY_OTRO_DC()) {
            ++d;
            m.ORDEN_DC.push_back(G::ORDEN_NODO());
            if (d > G::NGELESD + G::NGELESR) CabezaADerecha(G::ORDEN_NODO(), G::ALT_PIEZ_ACTUAL());
        }
    }
    // 11, 12. Unknowns lent to double-condition nodes.
    {
        std::size_t d = static_cast<std::size_t>(G::NGELESD + G::NGELESR);
        auto columnaDC = [&](TP_ELEMENTO* col) {
            ++d;
            m.COL_PRESTADAS.push_back(col);
            if (d < m.ORDEN_DC.size()) m.COLUMNA_KCD[static_cast<std::size_t>(m.ORDEN_DC[d])] = col;
        };
        G::INICIO_BUCLE_SC();
        while (G::HAY_OTRO_SC())
            columnaDC(Suelta(G::ORDEN_NODO(), 1.0f));
        G::INICIO_BUCLE_TIPOSK();
        while (G::HAY_ELEMT_TIPOSK()) {
            TP_ELEMENTO* fin = Suelta(NF(), -1.0f);
            columnaDC(Suelta(NI(), 1.0f, fin));
        }
    }
    // 13, 14. Regulating valves' own columns.
    m.COL_VAREP.clear();
    G::INICIO_BUCLE_VAREP();
    while (G::HAY_ELEMT_VAREP())
        m.COL_VAREP.push_back(Suelta(NI(), 1.0f, Suelta(NF(), -1.0f)));
    m.COL_VASOP.clear();
    G::INICIO_BUCLE_VASOP();
    while (G::HAY_ELEMT_VASOP())
        m.COL_VASOP.push_back(Suelta(NI(), 1.0f, Suelta(NF(), -1.0f)));
    // 13 to 15.
    ColumnasDeValvulas();
    // 16, 17. Group elements.
    G::INICIO_BUCLE_MELESD();
    while (G::HAY_ELEMT_MELESD())
        EnlacesDeGrupo(m.COL_GELESD, m.COEF_GD);
    G::INICIO_BUCLE_MELESR();
    while (G::HAY_ELEMT_MELESR())
        EnlacesDeGrupo(m.COL_GELESR, m.COEF_GR);
    m.sucio = true;
}

void CALCULAR_MATRICES_KCD() {
    Modulo& m = M();
    // 1.
    for (const std::int32_t s : m.aBorrar) {
        m.VKC[static_cast<std::size_t>(s)] = 0.0;
        m.VKD[static_cast<std::size_t>(s)] = 0.0;
    }
    // 2.
    G::INICIO_BUCLE_TIPOK1();
    while (G::HAY_ELEMT_TIPOK1()) {
        const float kc = G::KC();
        const float kd = KdDe(kc);
        G::ASIGNA_KD(kd);
        Enlaces4& en = EnlacesNK(G::I_KBR());
        if (!en[0]) {
            // An element that joined the list after the first assembly.
            const std::int32_t ni = NI(), nf = NF();
            en[0] = Suma(ni, ni, 0.0f);
            en[1] = Suma(nf, nf, 0.0f);
            en[2] = Suma(ni, nf, 0.0f);
            en[3] = Suma(nf, ni, 0.0f);
        }
        KC(en[0]) += kc;
        KD(en[0]) += kd;
        KC(en[1]) += kc;
        KD(en[1]) += kd;
        KC(en[2]) -= kc;
        KD(en[2]) -= kd;
        KC(en[3]) -= kc;
        KD(en[3]) -= kd;
    }
    // 3.
    std::fill(TI_ENSAMBLAJE.begin(),
              TI_ENSAMBLAJE.begin() +
                  std::min<std::size_t>(TI_ENSAMBLAJE.size(), static_cast<std::size_t>(G::NN + G::NBR) + 1),
              0.0);
    // 4, 5.
    std::int32_t pos = 0;
    m.ramas.clear();
    G::INICIO_BUCLE_BR();
    while (G::HAY_ELEMT_BR()) {
        ++pos;
        const std::int32_t b = G::IBR(), B = G::NN + b;
        m.ramas.push_back(G::ES_BOMBA() ? -B : B);
        if (static_cast<std::size_t>(b) >= m.COEF_NBR.size())
            m.COEF_NBR.resize(static_cast<std::size_t>(b) + 1, Enlaces5{});
        Enlaces5& en = m.COEF_NBR[static_cast<std::size_t>(b)];
        if (pos <= G::NBR0) {
            if (G::ES_BOMBA_CERRADA()) continue;
            if (!en[4]) continue;
            if (G::ES_BOMBA_QNEG()) {
                KC(en[4]) = KD(en[4]) = 1.0f;
                KC(en[1]) = KD(en[1]) = 0.0f;
                KC(en[2]) = KD(en[2]) = 0.0f;
            } else if (G::ES_BOMBA()) {
                KC(en[4]) = G::KC();
                KD(en[4]) = G::KD();
                KC(en[1]) = KD(en[1]) = 1.0f;
                KC(en[2]) = KD(en[2]) = -1.0f;
                TI(B) = -G::BOMB_C();
            } else {
                FilaDeRama(en);
            }
        } else {
            const std::int32_t ni = NI(), nf = NF();
            if (!en[4] || m.FILA[static_cast<std::size_t>(en[4])] != B) {
                en[0] = Fija(ni, B, 1.0f);
                en[1] = Fija(B, ni, 1.0f);
                en[2] = Fija(B, nf, -1.0f);
                en[3] = Fija(nf, B, -1.0f);
                en[4] = BUSCAR_M(B, B)->SLOT;
            }
            FilaDeRama(en);
            m.COLUMNA_KCD[static_cast<std::size_t>(B)] = m.COL_ORIGINAL[static_cast<std::size_t>(B)];
        }
    }
    // 6.
    ConsumosYRutas();
    // 7.
    G::INICIO_BUCLE_AC();
    while (G::HAY_OTRA_AC())
        CabezaADerecha(G::ORDEN_NODO(), G::ALT_PIEZ_ACTUAL());
    G::INICIO_BUCLE_DC();
    while (G::HAY_OTRO_DC())
        CabezaADerecha(G::ORDEN_NODO(), G::ALT_PIEZ_ACTUAL());
    // 8, 9.
    ColumnasDeValvulas();
    // 10, 11.
    std::size_t i = 0;
    G::INICIO_BUCLE_MELESD();
    while (G::HAY_ELEMT_MELESD() && i < m.COEF_GD.size())
        RellenaGrupo(m.COL_GELESD, m.COEF_GD[i++], G::KDIAM());
    for (std::int32_t g = 1; g <= G::NGELESD && static_cast<std::size_t>(g) < m.ORDEN_DC.size(); ++g)
        m.COLUMNA_KCD[static_cast<std::size_t>(m.ORDEN_DC[static_cast<std::size_t>(g)])] =
            m.COL_GELESD[static_cast<std::size_t>(g)];
    i = 0;
    G::INICIO_BUCLE_MELESR();
    while (G::HAY_ELEMT_MELESR() && i < m.COEF_GR.size())
        RellenaGrupo(m.COL_GELESR, m.COEF_GR[i++], G::KRUG());
    for (std::int32_t g = 1; g <= G::NGELESR && static_cast<std::size_t>(G::NGELESD + g) < m.ORDEN_DC.size();
         ++g)
        m.COLUMNA_KCD[static_cast<std::size_t>(m.ORDEN_DC[static_cast<std::size_t>(G::NGELESD + g)])] =
            m.COL_GELESR[static_cast<std::size_t>(g)];
}

namespace {

// Passive valves in the order of the added rows: reducing, sustaining, limiting.
template <class F> void ParaValvulasPasivas(F&& f) {
    std::int32_t v = 0, j = 0;
    auto paso = [&] {
        ++v;
        if (G::VR_PASIVA()) f(++j, v);
    };
    G::INICIO_BUCLE_VAREP();
    while (G::HAY_ELEMT_VAREP())
        paso();
    G::INICIO_BUCLE_VASOP();
    while (G::HAY_ELEMT_VASOP())
        paso();
    G::INICIO_BUCLE_VALIQ();
    while (G::HAY_ELEMT_VALIQ())
        paso();
}

std::int32_t CuentaPasivas() {
    std::int32_t n = 0;
    ParaValvulasPasivas([&](std::int32_t, std::int32_t) { ++n; });
    return n;
}

// A valve's flow at a rounding's size either side of zero: at rest.
constexpr float kCaudalNulo = 1e-12f; // m³/s

// Whether a controlling valve holds the node's head at its set, the node's
// column lent to the valve's flow.
bool Sujeto(const G::TP_NODO_GRAFO* n) {
    if (n->TIPO_NODO == 1 || n->TIPO_NODO == 3) return false;
    const Modulo& m = M();
    const auto i = static_cast<std::size_t>(n->IP1);
    return i < m.COLUMNA_KCD.size() && m.COLUMNA_KCD[i] != m.COL_ORIGINAL[i];
}
// Whether a node's head is an unknown of the system: neither a known head
// nor held by a controlling valve. A passive valve's row that took the
// column of a held node would read the controlling valve's flow as that
// node's head: the first system then gives both valves the flow that makes
// it equal the head at the valve's other end, some hundred m³/s, and the
// iterations start from heads kilometres below the ground.
bool Libre(const G::TP_NODO_GRAFO* n) {
    return n->TIPO_NODO != 1 && n->TIPO_NODO != 3 && !Sujeto(n);
}

float KValvula() {
    return G::CALCULAR_TES ? G::KDV() + G::KS_TES() : G::KDV();
}

void Resuelve(bool newton, std::int32_t& MS) {
    Modulo& m = M();
    const std::int32_t nnb = G::NN + G::NBR;
    if (m.COLUMNA_KCD.empty() || static_cast<std::size_t>(nnb) >= m.COLUMNA_KCD.size()) {
        MS = estado::ENTRADA_NO_VALIDA; // branch numbers beyond the elements: nothing to solve
        return;
    }
    const std::int32_t nvp = CuentaPasivas();
    G::NVALVPAS = nvp;
    const std::int32_t n = nnb + G::NHIDSREG + nvp;
    N_SISTEMA = n;
    INCOG.assign(static_cast<std::size_t>(n) + 1, 0.0);
    if (RESIDUO.size() < static_cast<std::size_t>(n) + 1) {
        RESIDUO.resize(static_cast<std::size_t>(n) + 1, 0.0);
        TI_PRODUCTO.resize(static_cast<std::size_t>(n) + 1, 0.0);
        TI_ENSAMBLAJE.resize(static_cast<std::size_t>(n) + 1, 0.0);
    }
    // The lists keep their length from the last solution: entries are
    // written over it and appended past it, and the lists cut to the count
    // at the end, so that a system of the same size writes without growing.
    std::size_t nz = 0;
    auto pon = [&](std::int32_t i, std::int32_t j, double v) __attribute__((always_inline)) {
        if (nz < m.ifil.size()) {
            m.ifil[nz] = i;
            m.icol[nz] = j;
            m.vnz[nz] = v;
        } else {
            m.ifil.push_back(i);
            m.icol.push_back(j);
            m.vnz.push_back(v);
        }
        ++nz;
    };
    // 2. The assembled columns.
    CompilaSiHaceFalta();
    const double* valores = newton ? m.VKD.data() : m.VKC.data();
    const std::int32_t* filas = m.FILA.data();
    for (std::int32_t c = 1; c <= nnb; ++c) {
        ParaColumna(m.COLUMNA_KCD[static_cast<std::size_t>(c)], [&](std::int32_t s) {
            if (valores[s] != 0.0) pon(filas[s], c, valores[s]);
        });
        INCOG[static_cast<std::size_t>(c)] =
            newton ? RESIDUO[static_cast<std::size_t>(c)] : TI_ENSAMBLAJE[static_cast<std::size_t>(c)];
    }
    // 3. Hydrants without regulation.
    {
        std::int32_t k = 0;
        G::INICIO_BUCLE_HIDSREG();
        while (G::HAY_OTRO_HSREG()) {
            const std::int32_t r = G::ORDEN_NODO(), h = nnb + (++k);
            pon(r, h, 1.0);
            pon(h, r, 1.0);
            pon(h, h, -static_cast<double>(newton ? G::INVKD_HREG() : G::INVKC_HREG()));
            INCOG[static_cast<std::size_t>(h)] =
                newton ? RESIDUO[static_cast<std::size_t>(h)] : static_cast<double>(G::COTA_HREG());
        }
    }
    // 4. Hydrants with regulation deliver their demand.
    if (!newton) {
        G::INICIO_BUCLE_HIDCREG();
        while (G::HAY_OTRO_HCREG())
            INCOG[static_cast<std::size_t>(G::ORDEN_NODO())] -= static_cast<double>(G::QDEMHR());
    }
    // 5. Passive valves.
    const std::int32_t base = nnb + G::NHIDSREG;
    ParaValvulasPasivas([&](std::int32_t j, std::int32_t) {
        const std::int32_t v = base + j;
        const G::TP_NODO_GRAFO* ni = G::PELEMT_ACTUAL->NODO_I;
        const G::TP_NODO_GRAFO* nf = G::PELEMT_ACTUAL->NODO_F;
        const float K = KValvula(), Q = G::CAUDAL_ACTUAL();
        double& rhs = INCOG[static_cast<std::size_t>(v)];
        rhs = 0.0;
        pon(ni->IP1, v, 1.0);
        pon(nf->IP1, v, -1.0);
        if (Libre(ni))
            pon(v, ni->IP1, 1.0);
        else if (!newton)
            rhs = -static_cast<double>(G::ALT_PIEZ_NI());
        if (Libre(nf))
            pon(v, nf->IP1, -1.0);
        else if (!newton)
            rhs += static_cast<double>(G::ALT_PIEZ_NF());
        // The loss K·Q·|Q| falls along the flow whichever way it runs, so
        // a valve passing water backwards shows the head it would have to
        // create, and its closing tests see it.
        const float aQ = std::fabs(Q);
        if (!Libre(ni) && !Libre(nf) && K > 0.0f) {
            // Between two known heads (a reservoir's, a pond's, a
            // controlling valve's set) no head in its row is an unknown:
            // its flow is its law's at those heads, and the row gives it
            // that flow whatever it holds now. At the start flow, the first
            // system would give it that head difference over the start
            // flow's loss, hundreds of times its law's flow; at no flow,
            // Newton's row would be empty. The chord of the law from the
            // present flow to the law's flow gives the law's flow in one step.
            const float dh = G::ALT_PIEZ_NI() - G::ALT_PIEZ_NF();
            const float ley = std::copysign(std::sqrt(std::fabs(dh) / K), dh);
            float d = 0.0f;
            if (!newton)
                d = ley != 0.0f ? -K * std::fabs(ley) : -K * aQ;
            else if (ley != Q)
                d = -K * (ley * std::fabs(ley) - Q * aQ) / (ley - Q);
            else
                d = -2.0f * K * aQ;
            if (d == 0.0f) d = -1.0f; // at rest between equal heads: no step
            pon(v, v, static_cast<double>(d));
            if (newton) rhs = RESIDUO[static_cast<std::size_t>(v)];
            return;
        }
        if (newton && aQ <= kCaudalNulo && K > 0.0f && (Sujeto(ni) || Sujeto(nf))) {
            // At rest beside a node a controlling valve holds, Newton's row
            // has no flow term: it pins the free end's head to the held
            // one's, and the flow is whatever the free end's balance is left
            // with there, metres below where it stood: m³/s through both
            // valves, heads a kilometre off in the next step, and the two
            // valves going round their states to the iteration limit. The
            // chord of the law from no flow to the law's flow at the heads
            // as they stand gives the row a slope, and the step that flow.
            const float dh = G::ALT_PIEZ_NI() - G::ALT_PIEZ_NF();
            const float ley = std::copysign(std::sqrt(std::fabs(dh) / K), dh);
            float d = ley != Q ? -K * (ley * std::fabs(ley) - Q * aQ) / (ley - Q) : 0.0f;
            if (d == 0.0f) d = -1.0f; // at rest between equal heads: no step
            pon(v, v, static_cast<double>(d));
            rhs = RESIDUO[static_cast<std::size_t>(v)];
        } else if (newton) {
            pon(v, v, static_cast<double>(-2.0f * K * aQ));
            rhs = RESIDUO[static_cast<std::size_t>(v)];
        } else {
            pon(v, v, static_cast<double>(-K * aQ));
        }
    });
    m.ifil.resize(nz);
    m.icol.resize(nz);
    m.vnz.resize(nz);
    // 6, 7. Pipe branches are eliminated into the node block. Pumps keep
    // their rows, and so do the hydrants without regulation and the passive
    // valves: their state changes turn on the sign of a flow at rest, which
    // the elimination's rounding must not decide.
    m.eliminable.assign(static_cast<std::size_t>(n) + 1, 0);
    if (m.ramas.size() == static_cast<std::size_t>(G::NBR)) {
        for (const std::int32_t B : m.ramas)
            if (B > 0) m.eliminable[static_cast<std::size_t>(B)] = 1;
    } else {
        G::INICIO_BUCLE_BR();
        while (G::HAY_ELEMT_BR())
            if (!G::ES_BOMBA()) m.eliminable[static_cast<std::size_t>(G::NN + G::IBR())] = 1;
    }
    const int flag =
        (newton ? m.sistemaKD : m.sistemaKC).Resuelve(n, m.ifil, m.icol, m.vnz, m.eliminable, INCOG);
    if (flag < 0) MS = flag;
}

} // namespace

void RESUELVE_SISTEMA_KC(std::int32_t& MS) {
    Resuelve(false, MS);
}

void RESUELVE_SISTEMA_KD(std::int32_t& MS, std::int32_t /*ITERACION*/) {
    Resuelve(true, MS);
}

void HALLAR_TI_PRODUCTO() {
    Modulo& m = M();
    const std::int32_t nnb = G::NN + G::NBR;
    const std::size_t need = static_cast<std::size_t>(nnb + G::NHIDSREG + G::NUMVALV) + 1;
    if (TI_PRODUCTO.size() < need) {
        TI_PRODUCTO.resize(need, 0.0);
        RESIDUO.resize(need, 0.0);
        TI_ENSAMBLAJE.resize(need, 0.0);
    }
    if (static_cast<std::size_t>(nnb) >= m.COLUMNA_KCD.size()) return; // the solution refuses such a system
    std::fill(TI_PRODUCTO.begin(), TI_PRODUCTO.begin() + nnb + 1, 0.0);
    CompilaSiHaceFalta();
    const double* kc = m.VKC.data();
    const std::int32_t* filas = m.FILA.data();
    double* producto = TI_PRODUCTO.data();
    for (std::int32_t c = 1; c <= nnb; ++c) {
        const double x = *G::LUGAR_INCOGNITA[c].DATO;
        ParaColumna(m.COLUMNA_KCD[static_cast<std::size_t>(c)],
                    [&](std::int32_t s) { producto[filas[s]] += kc[s] * x; });
    }
    std::int32_t k = 0;
    G::INICIO_BUCLE_HIDSREG();
    while (G::HAY_OTRO_HSREG()) {
        const std::int32_t r = G::ORDEN_NODO(), h = nnb + (++k);
        const double q = G::CONSUMO_ACTUAL();
        TI_PRODUCTO[static_cast<std::size_t>(r)] += q;
        TI_PRODUCTO[static_cast<std::size_t>(h)] =
            static_cast<double>(G::ALTPIEZ_HR()) - static_cast<double>(G::INVKC_HREG()) * q;
    }
}

void HALLAR_RESIDUO() {
    const std::int32_t nnb = G::NN + G::NBR;
    if (static_cast<std::size_t>(nnb) >= M().COLUMNA_KCD.size()) return;
    for (std::int32_t i = 1; i <= nnb; ++i)
        RESIDUO[static_cast<std::size_t>(i)] =
            TI_ENSAMBLAJE[static_cast<std::size_t>(i)] - TI_PRODUCTO[static_cast<std::size_t>(i)];
    std::int32_t k = 0;
    G::INICIO_BUCLE_HIDSREG();
    while (G::HAY_OTRO_HSREG()) {
        const std::int32_t h = nnb + (++k);
        RESIDUO[static_cast<std::size_t>(h)] =
            static_cast<double>(G::COTA_HREG()) - TI_PRODUCTO[static_cast<std::size_t>(h)];
    }
    G::INICIO_BUCLE_HIDCREG();
    while (G::HAY_OTRO_HCREG())
        RESIDUO[static_cast<std::size_t>(G::ORDEN_NODO())] -= G::QDEMHR();
    const std::int32_t base = nnb + G::NHIDSREG;
    ParaValvulasPasivas([&](std::int32_t j, std::int32_t) {
        const double Q = G::CAUDAL_ACTUAL(), K = KValvula();
        RESIDUO[static_cast<std::size_t>(G::PELEMT_ACTUAL->NODO_I->IP1)] -= Q;
        RESIDUO[static_cast<std::size_t>(G::PELEMT_ACTUAL->NODO_F->IP1)] += Q;
        // A node a controlling valve holds stands at its set, given it
        // when the valve took control, after the loss was last taken, and
        // no unknown of this step moves it: the loss is taken at the heads
        // as they stand.
        const G::TP_ELEMT_GRAFO* e = G::PELEMT_ACTUAL;
        const float dh =
            Sujeto(e->NODO_I) || Sujeto(e->NODO_F) ? G::ALT_PIEZ_NI() - G::ALT_PIEZ_NF() : G::DH_ELEM();
        RESIDUO[static_cast<std::size_t>(base + j)] = K * Q * std::fabs(Q) - static_cast<double>(dh);
    });
}

void LIBERAR_INCOG() {
    INCOG.clear();
}

void LIBERAR_MATRICES() {
    Modulo& m = M();
    // Emptied, with their room kept for the next run, as the graph keeps its
    // own: the entries' blocks, the columns, links and lists.
    m.almacen.Libera();
    VaciaSlots(m);
    for (auto* v : {&m.COL_ORIGINAL, &m.COLUMNA_KCD, &m.COL_GELESD, &m.COL_GELESR, &m.COL_VAREP, &m.COL_VASOP,
                    &m.COL_AC, &m.COL_PRESTADAS})
        v->clear();
    m.COEF_NK.clear();
    m.COEF_NBR.clear();
    m.COEF_GD.clear();
    m.COEF_GR.clear();
    m.ORDEN_DC.clear();
    m.aBorrar.clear();
    TI_ENSAMBLAJE.clear();
    TI_PRODUCTO.clear();
    RESIDUO.clear();
    INCOG.clear();
    // The two systems keep their analysis for the next call: a network solved
    // again and again (the random draws) keeps its pattern, and is only refactored.
    m.creado = false;
}

Cuentas CuentasKit() {
    Modulo& m = M();
    const ma28::Factorizacion &kc = m.sistemaKC.kit, &kd = m.sistemaKD.kit;
    return {kc.Analisis() + kd.Analisis(), kc.AnalisisReusados() + kd.AnalisisReusados(),
            kc.Frescas() + kd.Frescas(), kc.FrescasPorRefactorizacion() + kd.FrescasPorRefactorizacion(),
            kc.Refactorizaciones() + kd.Refactorizaciones()};
}

} // namespace solver::MATRIZ3
