#pragma once
// Module data of a solver run: the network graph built from the caller's
// argument arrays, its lists, cursors, counts and parameters, and the small
// procedures through which every other solver routine reads and changes it.
//
// The graph never copies the caller's data: each node and element keeps a row
// view on its row of the caller's column-major matrix, so results written
// through the accessors land straight in the caller's arrays. Indices stay
// 1-based as the caller stores them. One run at a time: the library is not
// re-entrant, and everything here is built by CREA_ESTRUCTURA_DATOS and
// released by LIBERAR_GRAFO (through TERMINAR::SALIR) within one call.
//
// The accessors are inline: they run for every element in every pass of every
// Newton iteration and must cost a load and a store, nothing more.
#include "comprueba_indices.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <vector>

namespace solver {

// Integer-coded values stored in single-precision cells (node numbers, types,
// branch and row numbers) are read by truncation toward zero. A value outside
// the 32-bit range (or NaN) gives INT32_MIN, which every range check refuses.
inline std::int32_t TRUNCA(float x) {
    if (!(x > -2147483648.0f && x < 2147483648.0f)) return INT32_MIN;
    return static_cast<std::int32_t>(x);
}

// The step of the last bit of a finite non-negative float: the next float
// above it less itself. The next float above is the next bit pattern (what
// nextafter toward infinity gives, without its call, which the convergence
// tests make for every unknown of every iteration).
inline float PASO_ULTIMO_BIT(float a) {
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(a) + 1u) - a;
}

// A view on columns 1..largo of one row of a caller's matrix with `paso` rows.
struct TP_VISTA {
    float* base = nullptr;
    std::int32_t paso = 0;
    std::int32_t largo = 0;
    float& operator()(int k, const std::source_location& d = std::source_location::current()) const {
        CompruebaIndice(k, 1, largo, d);
        return base[static_cast<std::ptrdiff_t>(k - 1) * paso];
    }
};

// A solver-owned 1-based array. Emptying it keeps its storage for the next
// run: a solver called thousands of times on the same network would otherwise
// spend more time having fresh pages mapped than solving.
template <class T> class Vector1 {
  public:
    void Crea(int n) {
        v_.clear();
        v_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    void Libera() { v_.clear(); }
    void Devuelve() { std::vector<T>().swap(v_); }
    int Tamano() const { return static_cast<int>(v_.size()); }
    T& operator[](int i) {
        CompruebaIndice(i, 1, Tamano());
        return v_[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](int i) const {
        CompruebaIndice(i, 1, Tamano());
        return v_[static_cast<std::size_t>(i - 1)];
    }
    T* data() { return v_.data(); }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }

  private:
    std::vector<T> v_;
};

namespace GLOBAL2 {

struct TP_ELEMT_GRAFO;

struct TP_NODO_GRAFO {
    TP_ELEMT_GRAFO* P1ER_ELEM_I = nullptr;
    TP_ELEMT_GRAFO* P1ER_ELEM_F = nullptr;
    std::int32_t TIPO_NODO = 0;
    std::int32_t NUM_ELEM = 0;
    std::int32_t IP1 = 0;
    TP_VISTA DATOS_ES;            // node: NODOS(i, 2:3); regulated hydrant: HIDR_REG(h, 1:7)
    float* OTROS_DATOS = nullptr; // regulated hydrant: 4 work values
    TP_NODO_GRAFO* P1 = nullptr;
    TP_NODO_GRAFO* P2 = nullptr;
    TP_NODO_GRAFO* A2 = nullptr;
    bool MARCADO = false;
    bool AISLADO = false;
    // Tails of the two element chains, so the builder appends in O(1).
    TP_ELEMT_GRAFO* ULT_ELEM_I = nullptr;
    TP_ELEMT_GRAFO* ULT_ELEM_F = nullptr;
};

// The pipe law of an element at the inputs it was last evaluated for (see
// CALC_KCD): a Newton pass starts at the Reynolds number where the previous
// one ended, so the first evaluation of a pass repeats the last of the one before.
struct TP_CACHE_LEY {
    std::uint32_t GENERACION = 0; // run it belongs to; 0: empty
    std::int32_t TIPO = 0;
    float ENTRADAS[7] = {};
    float F = 0, P = 0, f = 0, p = 0;
};

// A pipe-like element's Newton linearisation at the state it was last
// computed from (see CALC_KCD): head loss, flow, Reynolds number and
// conductance on entry, with the law's inputs; and the Reynolds number,
// conductance and exponent it left. A pass that finds the element where the
// last one left it gets the same values without evaluating the law again.
struct TP_CACHE_KD {
    std::uint32_t GENERACION = 0; // run it belongs to; 0: empty
    std::int32_t TIPO = 0;
    float ENTRADAS[10] = {};
    float REY = 0, KC = 0, P = 0;
};

struct TP_ELEMT_GRAFO {
    TP_ELEMT_GRAFO* SIG_ELEM_I = nullptr;
    TP_ELEMT_GRAFO* SIG_ELEM_F = nullptr;
    TP_NODO_GRAFO* NODO_I = nullptr;
    TP_NODO_GRAFO* NODO_F = nullptr;
    std::int32_t TIPO_ELEMT = 0;
    std::int32_t I_KBR = 0;
    TP_VISTA DATOS_ES;
    float* OTROS_DATOS = nullptr; // 4 values (6 for group elements); null for types 7 to 10
    TP_ELEMT_GRAFO* P1 = nullptr;
    TP_ELEMT_GRAFO* P2 = nullptr;
    TP_ELEMT_GRAFO* P3 = nullptr;
    TP_ELEMT_GRAFO* A1 = nullptr;
    TP_ELEMT_GRAFO* A2 = nullptr;
    TP_ELEMT_GRAFO* A3 = nullptr;
    bool PUEDE_CERRAR = false;
    TP_CACHE_LEY LEY;
    TP_CACHE_KD KDC;
    // Head loss at the previous Newton pass, and whether this pass linearises
    // the element with its secant conductance (see CALC_KD).
    float DH_PASO_ANT = 0;
    bool SECANTE = false;
    // A drip lateral whose first estimate could not be built (its stretches
    // give no water, or no pressure to estimate from): it is solved by
    // marching without the Newton solution.
    bool CR_SIN_ESTIMACION = false;
};

struct TP_FILA_DATOS {
    TP_VISTA DATO;
};
struct TP_DATO {
    float* DATO = nullptr;
};
struct TP_2FILAS_DATOS {
    TP_VISTA DATO1;         // NODOS_CR(k, 1:3) or ELEM_CR(j, 1:6)
    float* DATO2 = nullptr; // work row: 2 values for a sub-node, 13 for a sub-element
};
struct TP_INCOG_MELES {
    TP_INCOG_MELES* SIG_G = nullptr;
    TP_INCOG_MELES* SIG_EL = nullptr;
    float* INCOG = nullptr;
};
struct TP_EL_TES {
    float* D = nullptr;
    float* Q = nullptr;
    float* KS = nullptr;
    bool Q_SALE = false;
};
struct TP_TES {
    TP_EL_TES ELEM[3]; // entry J is ELEM[J - 1]; descending diameter
    TP_TES* SIG_TE = nullptr;
};

// ---- Parameters -------------------------------------------------------------
inline std::int32_t PA1 = 0, MNI = 0, TIPOERROR = 0, TIPOINICIO = 0;
inline bool ITERDAT = false, CALCULO_INICIAL = false, CALCULAR_TES = false;
// PARAM_A(6) = 2: a cold start that may also be made again with the reducing
// valves that its first system runs backwards closed (see vorsol16.cpp).
inline bool REDUCTORAS_AL_REVES = false;
inline float VIS = 0, DEN = 0, G = 0, TOL = 0, TOL2 = 0, TOLH = 0, TOLCAUD = 0;
inline float VALINICIO = 0, RELAX = 0, CONDICION = 0;

// ---- Counts ----------------------------------------------------------------
inline std::int32_t NN = 0, NET = 0, NPSING = 0, NK = 0, NSK = 0, NBR = 0, NBR0 = 0;
inline std::int32_t NAC = 0, NCC = 0, NDC = 0, NSC = 0, NTHIDREG = 0, NHIDSREG = 0;
// A running count of hydrant state changes (a hydrant moved from one list
// to another): the driver compares it around a step to know whether that
// step changed any, so it is never reset.
inline std::int64_t CAMBIOS_HIDRANTES = 0;
inline std::int32_t NVAREP = 0, NVASOP = 0, NVALIQ = 0, NVALVPAS = 0, NBOMBAS = 0, NELCAES = 0;
inline std::int32_t NUMMELESD = 0, NUMMELESR = 0, NGELESD = 0, NGELESR = 0, NNODOS_CR = 0, NELEM_CR = 0;
inline std::int32_t NUMNODOS = 0, NUMHIDR_REG = 0, NUMELEMT = 0, NUMTUB = 0, NUMBOMBAS = 0, NUMVALV = 0;
inline std::int32_t NUMELESK = 0, DIMPSING = 0, NUMCRUTA = 0;
// Number of the current run (never 0), so that no element keeps a law value of an earlier run.
inline std::uint32_t GENERACION_LEY = 0;
// Set by CALC_KD when it closes or reopens a pump; read by the relaxation.
inline bool CAMBIO_BOMBA = false;

// ---- Arrays ------------------------------------------------------------------
inline Vector1<TP_NODO_GRAFO> NODOS_GRAFO;
inline Vector1<TP_ELEMT_GRAFO> ELEMENTOS_GRAFO;
inline Vector1<TP_FILA_DATOS> PPERD;
inline Vector1<TP_DATO> LUGAR_INCOGNITA; // NN + NET + NTHIDREG + NUMVALV slots
inline Vector1<TP_DATO> AUX_INCOGNITA;
inline Vector1<TP_2FILAS_DATOS> PNODOS_CR;
inline Vector1<TP_2FILAS_DATOS> PELEM_CR;

// ---- List heads (records that only carry the link to the first member) -------
// LIBERAR_GRAFO clears these arrays byte by byte: every member of a node,
// element and group record must default to zero (null, false).
namespace cabeceras {
inline TP_NODO_GRAFO nodos[8];
inline TP_ELEMT_GRAFO elementos[22];
inline TP_INCOG_MELES grupos[2];
inline TP_TES tes;
} // namespace cabeceras

inline TP_NODO_GRAFO* const PNODOS_GRAFO = &cabeceras::nodos[0];
inline TP_NODO_GRAFO* const PAC = &cabeceras::nodos[1];
inline TP_NODO_GRAFO* const PCC = &cabeceras::nodos[2];
inline TP_NODO_GRAFO* const PDC = &cabeceras::nodos[3];
inline TP_NODO_GRAFO* const PSC = &cabeceras::nodos[4];
inline TP_NODO_GRAFO* const PHCREG = &cabeceras::nodos[5];
inline TP_NODO_GRAFO* const PHSREG = &cabeceras::nodos[6];
inline TP_NODO_GRAFO* const PHCERR = &cabeceras::nodos[7];

inline TP_ELEMT_GRAFO* const PELEMT_GRAFO = &cabeceras::elementos[0];
inline TP_ELEMT_GRAFO* const PTIPOK1 = &cabeceras::elementos[1];
inline TP_ELEMT_GRAFO* const PBR = &cabeceras::elementos[2];
inline TP_ELEMT_GRAFO* const PTIPOSK = &cabeceras::elementos[3];
inline TP_ELEMT_GRAFO* const PTIPOCR = &cabeceras::elementos[4];
inline TP_ELEMT_GRAFO* const PPASSP = &cabeceras::elementos[5];
inline TP_ELEMT_GRAFO* const PVCERR = &cabeceras::elementos[6];
inline TP_ELEMT_GRAFO* const PVANTIRR = &cabeceras::elementos[7];
inline TP_ELEMT_GRAFO* const PBOMBA = &cabeceras::elementos[8];
inline TP_ELEMT_GRAFO* const PVAREP = &cabeceras::elementos[9];
inline TP_ELEMT_GRAFO* const PVASOP = &cabeceras::elementos[10];
inline TP_ELEMT_GRAFO* const PVALIQ = &cabeceras::elementos[11];
inline TP_ELEMT_GRAFO* const PELESK = &cabeceras::elementos[12];
inline TP_ELEMT_GRAFO* const PELESD = &cabeceras::elementos[13];
inline TP_ELEMT_GRAFO* const PELESL = &cabeceras::elementos[14];
inline TP_ELEMT_GRAFO* const PELESR = &cabeceras::elementos[15];
inline TP_ELEMT_GRAFO* const PMELESD = &cabeceras::elementos[16];
inline TP_ELEMT_GRAFO* const PMELESR = &cabeceras::elementos[17];
inline TP_ELEMT_GRAFO* const PCRHH = &cabeceras::elementos[18];
inline TP_ELEMT_GRAFO* const PCRHV = &cabeceras::elementos[19];
inline TP_ELEMT_GRAFO* const PCRHINCOGV = &cabeceras::elementos[20];
inline TP_ELEMT_GRAFO* const PCROTROS = &cabeceras::elementos[21];

inline TP_INCOG_MELES* const INCOG_MELESD = &cabeceras::grupos[0];
inline TP_INCOG_MELES* const INCOG_MELESR = &cabeceras::grupos[1];
inline TP_TES* const PTES = &cabeceras::tes;

// Last member of PBR (the head when it is empty).
inline TP_ELEMT_GRAFO* ULT_PBR = nullptr;

// ---- Cursors -------------------------------------------------------------------
inline TP_NODO_GRAFO* PNODO_ACTUAL = nullptr;
inline TP_ELEMT_GRAFO* PELEMT_ACTUAL = nullptr;
inline TP_ELEMT_GRAFO* PELEMT_ANT = nullptr;
inline TP_INCOG_MELES* INCOG_ACTUAL = nullptr;
inline TP_TES* PTE_ACTUAL = nullptr;

inline constexpr float PI = 3.1415927f;

// Status of input that breaks the rules of the argument arrays in a way no
// other status code names (a node or row number out of range, a count that
// does not add up, an unknown kind code).
inline constexpr std::int32_t MS_ENTRADA_NO_VALIDA = -35;

// Status of a node whose head is unknown and whose every element is a drip
// lateral (INFMS: the graph node). A lateral is a known flow taken from and
// put into its end nodes, never a conductance, so such a node has nothing
// that sets its head and the nodal system is singular. The dead end of one
// lateral is not one of them: its flow is what the lateral delivers there.
inline constexpr std::int32_t MS_NODO_SOLO_LATERALES = -28;

// Checks the argument arrays and builds the whole graph: parameters, nodes,
// hydrants, elements, singular losses, groups, tees, the extra unknowns of the
// inverse analysis, the drip-lateral classes and the unknowns of controlling
// valves. MS = 0 when the graph is complete; otherwise the status and INFMS of
// the first fault, with whatever was built left for LIBERAR_GRAFO. Every node
// number, row number and count is checked before anything is built.
void CREA_ESTRUCTURA_DATOS(std::int32_t* SGELESD, std::int32_t* SGELESR, std::int32_t* PARAM_A,
                           float* PARAM_B, float* NODOS, float* HIDR_REG, float* LOS_TUBOS, float* LAS_BOMBAS,
                           float* LAS_VALVULAS, float* LOS_ELESK, float* LOS_MELESD, float* LOS_MELESR,
                           float* LOS_CRUTA, float* NODOS_CR, float* ELEM_CR, float* PSING, std::int32_t& MS,
                           std::int32_t& INFMS);

// Empties everything the graph holds, heads, cursors and counts. Safe on a
// graph built only in part, or not at all, and on one already emptied. The
// storage itself is kept for the next run (memory stays flat over any number
// of runs); DEVOLVER_MEMORIA gives it back to the system.
void LIBERAR_GRAFO();
void DEVOLVER_MEMORIA();

// A copy of the caller's arrays as the last graph built found them, and the
// arrays given back those values: a start that is made again from the same
// call reads them as the first one did, whatever the start before wrote
// into them (heads and flows of a start that went astray may not even be
// finite, and the builder refuses those).
void GUARDA_ENTRADA();
void RESTITUYE_ENTRADA();
// The same with the copy held by the caller: the values a start wrote into
// the arrays (its results), to be given back once a later start has written
// over them.
void GUARDA_ENTRADA(std::vector<float>& copia);
void RESTITUYE_ENTRADA(const std::vector<float>& copia);

// ---- Cursor positioning -----------------------------------------------------
inline void APUNTAR_AL_ELEMT(int I, const std::source_location& d = std::source_location::current()) {
    CompruebaIndice(I, 1, ELEMENTOS_GRAFO.Tamano(), d);
    PELEMT_ACTUAL = ELEMENTOS_GRAFO.data() + (I - 1);
}
inline void APUNTAR_AL_NODO(int I, const std::source_location& d = std::source_location::current()) {
    CompruebaIndice(I, 1, NODOS_GRAFO.Tamano(), d);
    PNODO_ACTUAL = NODOS_GRAFO.data() + (I - 1);
}

// ---- Element data row (current element) ---------------------------------------
inline float& COL(int k) {
    return PELEMT_ACTUAL->DATOS_ES(k);
}
inline float& TRABAJO(int k) {
    return PELEMT_ACTUAL->OTROS_DATOS[k - 1];
}

inline std::int32_t NODO_I() {
    return TRUNCA(COL(1));
}
inline std::int32_t NODO_F() {
    return TRUNCA(COL(2));
}
inline float DIAM() {
    return COL(3);
}
inline std::int32_t PRIMER_SUBECR() {
    return TRUNCA(COL(3));
}
inline void ASIGNA_DIAM(float VALOR) {
    COL(3) = VALOR;
}
inline float CAUDAL_ACTUAL() {
    return COL(4);
}
inline std::int32_t ULTIMO_SUBECR() {
    return TRUNCA(COL(4));
}
inline void ASIGNA_CAUDAL_ACTUAL(float VALOR) {
    COL(4) = VALOR;
}
inline float VEL() {
    return COL(5);
}
inline std::int32_t PRIMER_SUBNCR() {
    return TRUNCA(COL(5));
}
inline void ASIGNA_VEL(float VALOR) {
    COL(5) = VALOR;
}
inline float DH_ELEM() {
    return COL(6);
}
inline void ASIGNA_DH(float VALOR) {
    COL(6) = VALOR;
}
inline float REY() {
    return COL(7);
}
inline std::int32_t ULTIMO_SUBNCR() {
    return TRUNCA(COL(7));
}
inline void ASIGNA_REY(float VALOR) {
    COL(7) = VALOR;
}
inline std::int32_t IBR() {
    return TRUNCA(COL(8));
}
inline float LONG() {
    return COL(9);
}
inline float KDV() {
    return COL(9);
}
inline float BOMB_A() {
    return COL(9);
}
inline void ASIGNA_LONG(float VALOR) {
    COL(9) = VALOR;
}
inline float RUG() {
    return COL(10);
}
inline float ALREG() {
    return COL(10);
}
inline float QLIM() {
    return COL(10);
}
inline float BOMB_B() {
    return COL(10);
}
inline void ASIGNA_RUG(float VALOR) {
    COL(10) = VALOR;
}
inline float BOMB_C() {
    return COL(11);
}
inline std::int32_t INICIO_PERD() {
    return TRUNCA(COL(11));
}
inline void ASIGNA_SK_ACTIVO() {
    COL(11) = 1.0f;
}
inline void ASIGNA_SK_PASIVO() {
    COL(11) = 0.0f;
}
inline std::int32_t FIN_PERD() {
    return TRUNCA(COL(12));
}
inline void ASIGNA_K(float VALOR) {
    COL(12) = VALOR;
}
inline std::int32_t NSUBELCR() {
    return TRUNCA(COL(4) - COL(3)) + 1;
}
inline float ALT_PIEZ_NI() {
    return PELEMT_ACTUAL->NODO_I->DATOS_ES(1);
}
inline float ALT_PIEZ_NF() {
    return PELEMT_ACTUAL->NODO_F->DATOS_ES(1);
}
inline std::int32_t I_KBR() {
    return PELEMT_ACTUAL->I_KBR;
}
inline void PERMITIR_CERRAR(bool PUEDE) {
    PELEMT_ACTUAL->PUEDE_CERRAR = PUEDE;
}
inline bool PUEDE_CERRAR() {
    return PELEMT_ACTUAL->PUEDE_CERRAR;
}
inline std::int32_t TIPO_ELEMT() {
    return PELEMT_ACTUAL->TIPO_ELEMT;
}

// ---- Element work values ---------------------------------------------------------
inline float KC() {
    return TRABAJO(1);
}
inline void ASIGNA_KC(float VALOR) {
    TRABAJO(1) = VALOR;
}
inline float P() {
    return TRABAJO(2);
}
inline void ASIGNA_P(float VALOR) {
    TRABAJO(2) = VALOR;
}
inline float KD() {
    return TRABAJO(3);
}
inline void ASIGNA_KD(float VALOR) {
    TRABAJO(3) = VALOR;
}
inline float KS_TES() {
    return TRABAJO(4);
}
inline float KDIAM() {
    return TRABAJO(5);
}
inline float KRUG() {
    return TRABAJO(5);
}
inline void ASIGNA_KDIAM(float VALOR) {
    TRABAJO(5) = VALOR;
}
inline void ASIGNA_KRUG(float VALOR) {
    TRABAJO(5) = VALOR;
}
inline std::int32_t GRMELES() {
    return TRUNCA(TRABAJO(6));
}

// ---- Node data and work values (current node) -------------------------------------
inline bool ES_AC() {
    return PNODO_ACTUAL->TIPO_NODO == 1;
}
inline bool ES_DC() {
    return PNODO_ACTUAL->TIPO_NODO == 3;
}
inline std::int32_t ORDEN_NODO() {
    return PNODO_ACTUAL->IP1;
}
inline std::int32_t TIPO_NODO() {
    return PNODO_ACTUAL->TIPO_NODO;
}
inline float ALT_PIEZ_ACTUAL() {
    return PNODO_ACTUAL->DATOS_ES(1);
}
inline float ALTPIEZ_HR() {
    return PNODO_ACTUAL->DATOS_ES(1);
}
inline void ASIGNA_ALT_PIEZ(float VALOR) {
    PNODO_ACTUAL->DATOS_ES(1) = VALOR;
}
inline float CONSUMO_ACTUAL() {
    return PNODO_ACTUAL->DATOS_ES(2);
}
inline void ASIGNA_CONSUMO(float VALOR) {
    PNODO_ACTUAL->DATOS_ES(2) = VALOR;
}
inline float QDEMHR() {
    return PNODO_ACTUAL->DATOS_ES(3);
}
inline float COTA_HREG() {
    return PNODO_ACTUAL->DATOS_ES(7);
}
inline float HHRCAMBIO() {
    return PNODO_ACTUAL->OTROS_DATOS[0];
}
inline float INVKC_HREG() {
    return PNODO_ACTUAL->OTROS_DATOS[1];
}
inline float KC_HREG() {
    return 1.0f / PNODO_ACTUAL->OTROS_DATOS[1];
}
inline float CAUDHR_ANT() {
    return PNODO_ACTUAL->OTROS_DATOS[2];
}
inline void ASIGNA_CAUDHR_ANT(float VALOR) {
    PNODO_ACTUAL->OTROS_DATOS[2] = VALOR;
}
inline float INVKD_HREG() {
    return PNODO_ACTUAL->OTROS_DATOS[3];
}
// A hydrant with neither term of its law (no regulator given): it holds its
// demand at any pressure of 0 or more and delivers less only at 0.
inline bool HIDRANTE_SIN_LEY() {
    return PNODO_ACTUAL->DATOS_ES(4) == 0.0f && PNODO_ACTUAL->DATOS_ES(5) == 0.0f;
}

// ---- Element type predicates ---------------------------------------------------------
inline bool ES_BOMBA() {
    const auto t = PELEMT_ACTUAL->TIPO_ELEMT;
    return t == 2 || t == 13 || t == 16;
}
inline bool ES_BOMBA_CERRADA() {
    return PELEMT_ACTUAL->TIPO_ELEMT == 13;
}
inline bool ES_BOMBA_QNEG() {
    return PELEMT_ACTUAL->TIPO_ELEMT == 16;
}
inline bool ES_VAREG() {
    const auto t = PELEMT_ACTUAL->TIPO_ELEMT;
    return t >= 4 && t <= 6;
}
inline bool ES_VAREP() {
    return PELEMT_ACTUAL->TIPO_ELEMT == 4;
}
inline bool ES_VASOP() {
    return PELEMT_ACTUAL->TIPO_ELEMT == 5;
}
inline bool ES_VALIQ() {
    return PELEMT_ACTUAL->TIPO_ELEMT == 6;
}
inline bool ES_VALCERR() {
    return PELEMT_ACTUAL->TIPO_ELEMT == 11;
}
inline bool ES_VALANTIRR() {
    return PELEMT_ACTUAL->TIPO_ELEMT == 12;
}
inline bool ES_TIPOSK() {
    const auto t = PELEMT_ACTUAL->TIPO_ELEMT;
    return t >= 7 && t <= 10;
}
inline bool ES_CAUDCR() {
    const auto t = PELEMT_ACTUAL->TIPO_ELEMT;
    return t >= 17 && t <= 20;
}
inline bool ES_BR() {
    return IBR() != 0;
}
inline bool VR_CONTROLANDO() {
    return TRUNCA(COL(11)) == 1;
}
inline bool VR_PASIVA() {
    return TRUNCA(COL(11)) == 2;
}
inline bool VR_CERRADA() {
    return TRUNCA(COL(11)) == 3;
}
// The node whose head a regulating valve holds while it controls: a
// reducing valve's outlet, a sustaining valve's inlet (none for a
// flow-limiting valve).
inline TP_NODO_GRAFO* VR_NODO_SUJETO(TP_ELEMT_GRAFO* v) {
    return v->TIPO_ELEMT == 4 ? v->NODO_F : v->TIPO_ELEMT == 5 ? v->NODO_I : nullptr;
}
// Whether that node keeps a head of its own (a reservoir, a pond, a node of
// known head): the valve cannot hold it, so it is open or closed, never
// controlling.
inline bool VR_SUJETA_ALTURA_CONOCIDA(TP_ELEMT_GRAFO* v) {
    const TP_NODO_GRAFO* n = VR_NODO_SUJETO(v);
    return n != nullptr && n->TIPO_NODO == 1;
}
bool ELEMENTO_CERRADO();

// ---- List walks ------------------------------------------------------------------------
// The start routine puts the cursor on the head record; the advance routine
// steps along the list's link and says whether the cursor names a member.
//
// The lists that hold most of a network (all elements or nodes, the branches,
// the elements of known law) run through their records in ascending order of
// address, with gaps. Followed link by link, a walk of a large network waits
// on memory at every record; their walks ask for the records a few places
// ahead while the current one is worked on. (A hint only: the address is not read.)
template <class T> inline void Anticipa(const T* p) {
    const auto delante = reinterpret_cast<std::uintptr_t>(p) + 8 * sizeof(T);
    __builtin_prefetch(reinterpret_cast<const char*>(delante));
    __builtin_prefetch(reinterpret_cast<const char*>(delante + 64));
}
template <class T> inline void NoAnticipa(const T*) {}

#define SOLVER_G2_BUCLE_DE(INICIO, HAY, CURSOR, CABEZA, ENLACE, ANTICIPA)                                    \
    inline void INICIO() {                                                                                   \
        CURSOR = CABEZA;                                                                                     \
    }                                                                                                        \
    inline bool HAY() {                                                                                      \
        if (CURSOR == nullptr) return false;                                                                 \
        CURSOR = CURSOR->ENLACE;                                                                             \
        if (CURSOR == nullptr) return false;                                                                 \
        ANTICIPA(CURSOR);                                                                                    \
        return true;                                                                                         \
    }
#define SOLVER_G2_BUCLE(INICIO, HAY, CURSOR, CABEZA, ENLACE)                                                 \
    SOLVER_G2_BUCLE_DE(INICIO, HAY, CURSOR, CABEZA, ENLACE, NoAnticipa)
#define SOLVER_G2_BUCLE_LARGO(INICIO, HAY, CURSOR, CABEZA, ENLACE)                                           \
    SOLVER_G2_BUCLE_DE(INICIO, HAY, CURSOR, CABEZA, ENLACE, Anticipa)

SOLVER_G2_BUCLE_LARGO(INICIO_BUCLE_ELEMT, HAY_ELEMT, PELEMT_ACTUAL, PELEMT_GRAFO, P1)
SOLVER_G2_BUCLE_LARGO(INICIO_BUCLE_BR, HAY_ELEMT_BR, PELEMT_ACTUAL, PBR, P2)
SOLVER_G2_BUCLE_LARGO(INICIO_BUCLE_TIPOK1, HAY_ELEMT_TIPOK1, PELEMT_ACTUAL, PTIPOK1, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_TIPOSK, HAY_ELEMT_TIPOSK, PELEMT_ACTUAL, PTIPOSK, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_CRUTA, HAY_ELEMT_CRUTA, PELEMT_ACTUAL, PTIPOCR, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_PASSP, HAY_ELEMT_PASSP, PELEMT_ACTUAL, PPASSP, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_BOMBAS, HAY_BOMBAS, PELEMT_ACTUAL, PBOMBA, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_VANTIRR, HAY_VANTIRR, PELEMT_ACTUAL, PVANTIRR, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_VCERR, HAY_ELEMT_VCERR, PELEMT_ACTUAL, PVCERR, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_VAREP, HAY_ELEMT_VAREP, PELEMT_ACTUAL, PVAREP, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_VASOP, HAY_ELEMT_VASOP, PELEMT_ACTUAL, PVASOP, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_VALIQ, HAY_ELEMT_VALIQ, PELEMT_ACTUAL, PVALIQ, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_ELESK, HAY_ELEMT_ELESK, PELEMT_ACTUAL, PELESK, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_ELESD, HAY_ELEMT_ELESD, PELEMT_ACTUAL, PELESD, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_ELESL, HAY_ELEMT_ELESL, PELEMT_ACTUAL, PELESL, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_ELESR, HAY_ELEMT_ELESR, PELEMT_ACTUAL, PELESR, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_MELESD, HAY_ELEMT_MELESD, PELEMT_ACTUAL, PMELESD, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_MELESR, HAY_ELEMT_MELESR, PELEMT_ACTUAL, PMELESR, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_CRHH, HAY_ELEMT_CRHH, PELEMT_ACTUAL, PCRHH, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_CRHV, HAY_ELEMT_CRHV, PELEMT_ACTUAL, PCRHV, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_CRHINCOGV, HAY_ELEMT_CRHINCOGV, PELEMT_ACTUAL, PCRHINCOGV, P3)
SOLVER_G2_BUCLE(INICIO_BUCLE_CROTROS, HAY_ELEMT_CROTROS, PELEMT_ACTUAL, PCROTROS, P3)
SOLVER_G2_BUCLE_LARGO(INICIO_BUCLE_NODOS, HAY_OTRO_NODO, PNODO_ACTUAL, PNODOS_GRAFO, P1)
SOLVER_G2_BUCLE(INICIO_BUCLE_AC, HAY_OTRA_AC, PNODO_ACTUAL, PAC, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_CC, HAY_OTRO_CC, PNODO_ACTUAL, PCC, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_DC, HAY_OTRO_DC, PNODO_ACTUAL, PDC, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_SC, HAY_OTRO_SC, PNODO_ACTUAL, PSC, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_HIDCERR, HAY_OTRO_HIDCERR, PNODO_ACTUAL, PHCERR, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_HIDSREG, HAY_OTRO_HSREG, PNODO_ACTUAL, PHSREG, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_HIDCREG, HAY_OTRO_HCREG, PNODO_ACTUAL, PHCREG, P2)
SOLVER_G2_BUCLE(INICIO_BUCLE_GELESD, HAY_GRUPOSD, INCOG_ACTUAL, INCOG_MELESD, SIG_G)
SOLVER_G2_BUCLE(INICIO_BUCLE_GELESR, HAY_GRUPOSR, INCOG_ACTUAL, INCOG_MELESR, SIG_G)
SOLVER_G2_BUCLE(INICIO_BUCLE_TES, HAY_OTRA_TE, PTE_ACTUAL, PTES, SIG_TE)
#undef SOLVER_G2_BUCLE
#undef SOLVER_G2_BUCLE_LARGO
#undef SOLVER_G2_BUCLE_DE

// Resumes a branch loop at the element under the cursor: the next HAY_ELEMT_BR
// delivers it again. False, and nothing changed, with an empty cursor.
inline bool CONTINUA_BUCLE_BR() {
    if (PELEMT_ACTUAL == nullptr) return false;
    PELEMT_ACTUAL = PELEMT_ACTUAL->A2;
    return true;
}
inline float DGELESD_ACTUAL() {
    return *INCOG_ACTUAL->INCOG;
}
inline float RGELESR_ACTUAL() {
    return *INCOG_ACTUAL->INCOG;
}

// ---- Singular losses ------------------------------------------------------------------
inline std::int32_t TIPO_PERD(int I) {
    return TRUNCA(PPERD[I].DATO(1));
}
inline float KDP(int I) {
    return PPERD[I].DATO(2);
}
inline float EXP_N(int I) {
    return PPERD[I].DATO(3);
}

// ---- Drip-lateral sub-elements and sub-nodes ------------------------------------------------
inline float& CR_E1(int I, int k) {
    return PELEM_CR[I].DATO1(k);
}
inline float& CR_E2(int I, int k) {
    return PELEM_CR[I].DATO2[k - 1];
}
inline float CCR(int I) {
    return CR_E1(I, 1);
}
inline float EECR(int I) {
    return CR_E1(I, 2);
}
inline float Y_CR(int I) {
    return CR_E1(I, 3);
}
inline float DIAMCR(int I) {
    return CR_E1(I, 4);
}
inline float CGCR(int I) {
    return CR_E1(I, 5);
}
inline float LONG_CR(int I) {
    return CR_E1(I, 6);
}
inline void ASIGNA_CGCR(int I, float VALOR) {
    CR_E1(I, 5) = VALOR;
}
inline float FI0_CR(int I) {
    return CR_E2(I, 3);
}
inline float M_CR(int I) {
    return CR_E2(I, 4);
}
inline float REY1CR(int I) {
    return CR_E2(I, 5);
}
inline float REY2CR(int I) {
    return CR_E2(I, 6);
}
inline float VEL1CR(int I) {
    return CR_E2(I, 7);
}
inline float VEL2CR(int I) {
    return CR_E2(I, 8);
}
inline float AREA_CR(int I) {
    return CR_E2(I, 9);
}
inline float PEND_CR(int I) {
    return CR_E2(I, 10);
}
inline float REYM1(int I) {
    return CR_E2(I, 11);
}
inline float REYM2(int I) {
    return CR_E2(I, 12);
}
inline void ASIGNA_FI0_CR(int I, float VALOR) {
    CR_E2(I, 3) = VALOR;
}
inline void ASIGNA_M_CR(int I, float VALOR) {
    CR_E2(I, 4) = VALOR;
}
inline void ASIGNA_REY1CR(int I, float VALOR) {
    CR_E2(I, 5) = VALOR;
}
inline void ASIGNA_REY2CR(int I, float VALOR) {
    CR_E2(I, 6) = VALOR;
}
inline void ASIGNA_VEL1CR(int I, float VALOR) {
    CR_E2(I, 7) = VALOR;
}
inline void ASIGNA_VEL2CR(int I, float VALOR) {
    CR_E2(I, 8) = VALOR;
}
inline void ASIGNA_REYM(int I, std::int32_t VALOR) {
    CR_E2(I, 11) = CR_E2(I, 12);
    CR_E2(I, 12) = static_cast<float>(VALOR);
}
inline float& CR_N1(int K, int k) {
    return PNODOS_CR[K].DATO1(k);
}
inline float CAUDCR_NI(int I) {
    return CR_N1(TRUNCA(CR_E2(I, 1)), 2);
}
inline void ASIGNA_CAUDCR_NI(int I, float VALOR) {
    CR_N1(TRUNCA(CR_E2(I, 1)), 2) = VALOR;
}
inline float CAUDCR_NF(int I) {
    return CR_N1(TRUNCA(CR_E2(I, 2)), 2);
}
inline void ASIGNA_CAUDCR_NF(int I, float VALOR) {
    CR_N1(TRUNCA(CR_E2(I, 2)), 2) = VALOR;
}
inline void ASIGNA_CAUDCR(int I, float VALOR) {
    CR_N1(I, 2) = VALOR;
}
inline void ASIGNA_PSUBN(int I, float VALOR) {
    CR_N1(I, 1) = VALOR;
}
inline void ASIGNA_PNF(int I, float VALOR) {
    CR_N1(TRUNCA(CR_E2(I, 2)), 1) = VALOR;
}
inline float PNI() {
    return CR_N1(PRIMER_SUBNCR(), 1);
}
inline float PNF() {
    return CR_N1(ULTIMO_SUBNCR(), 1);
}
inline void ACTUALIZA_PNI() {
    CR_N1(PRIMER_SUBNCR(), 1) = ALT_PIEZ_NI() - CR_N1(PRIMER_SUBNCR(), 3);
}
inline void ACTUALIZA_PNF() {
    CR_N1(ULTIMO_SUBNCR(), 1) = ALT_PIEZ_NF() - CR_N1(ULTIMO_SUBNCR(), 3);
}
inline void ASIGNA_HNFCR() {
    PELEMT_ACTUAL->NODO_F->DATOS_ES(1) = CR_N1(ULTIMO_SUBNCR(), 3) + CR_N1(ULTIMO_SUBNCR(), 1);
}

// ---- Branch promotion and state changes (global2.cpp) -----------------------------------
void ASIGNA_BR2();

void ASIGNA_INVKC_HREG();
void ASIGNA_INVKD_HREG();
// Whether the hydrant under the cursor, at its present head and flow,
// stands off its law H − z = a·Q² + b·Q^n by TOLH (m) or more beyond what
// half a per cent of its flow makes along the law.
bool FUERA_DE_LEY_HREG(float TOLH);
void ACTUALIZA_QHSREG();
void CAMBIO_HSREG_A_HCREG();
void CAMBIO_HSREG_A_HCERR();
void CAMBIO_HCERR_A_HSREG();
void CAMBIO_HCREG_A_HSREG();

void CERRAR_BOMBA_QNEG();
void ABRIR_BOMBA_QNEG();

void CONTROLAR_VRP();
void CONTROLAR_VSP();
void CONTROLAR_VLQ();
void PASIVIZAR_VRP(float HNODO);
void PASIVIZAR_VSP(float HNODO);
void PASIVIZAR_VLQ();
void CERRAR_VRP();
void CERRAR_VSP();
void CERRAR_VLQ();

void CAMBIAR_INCOGNITA_MELES();
void COMPLETAR_INCOG_MELES();

} // namespace GLOBAL2
} // namespace solver
