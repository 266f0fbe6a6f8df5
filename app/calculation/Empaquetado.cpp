// The network model as the solver's argument arrays, and the results back.
#include "Calculo.h"

#include "Enganches.h"
#include "EstadoCalculo.h"
#include "InterfazUsuario.h"
#include "ModeloAcceso.h"
#include "ParametrosCalculo.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ombrex {

// One block, created at the first call, is shared by packing, solving and collecting. Sizes,
// numbering and rows left by one step are what the next one works on, which is why the order of
// the steps matters.
ArgumentosSolver& Argumentos() {
    static ArgumentosSolver a;
    return a;
}

// Room for the nine node kinds 0 to 8, each as wide as the largest kind. Any earlier numbering is
// lost and each cell starts at 0, which is no valid solver number.
void ArgumentosSolver::RedimensionaNumeracion(int maxIndice) {
    MaxIndiceNumeracion = maxIndice > 0 ? maxIndice : 0;
    Numeracion.assign(static_cast<std::size_t>(9) * static_cast<std::size_t>(MaxIndiceNumeracion), 0);
}

// Kinds follow one another in blocks: with MaxIndiceNumeracion 10, kind 2 and index 3 give 2 * 10
// + 2 = 22. Anything outside the table throws, so a pipe end without a proper node stops the
// packing instead of reading a neighbour's number.
std::size_t ArgumentosSolver::PosicionNumeracion(int tipo, int indice) const {
    if (tipo < 0 || tipo > 8 || indice < 1 || indice > MaxIndiceNumeracion)
        throw std::out_of_range("NumeracionNodos(" + std::to_string(tipo) + ", " + std::to_string(indice) +
                                ")");
    return static_cast<std::size_t>(tipo) * static_cast<std::size_t>(MaxIndiceNumeracion) +
           static_cast<std::size_t>(indice - 1);
}

std::int32_t& ArgumentosSolver::NumeracionNodos(int tipo, int indice) {
    return Numeracion[PosicionNumeracion(tipo, indice)];
}

std::int32_t ArgumentosSolver::NumeracionNodos(int tipo, int indice) const {
    return Numeracion[PosicionNumeracion(tipo, indice)];
}

} // namespace ombrex

namespace ombrex::Calculo {

namespace {

namespace T = CodigoTipoNodo;

int Redondea(float v) {
    return static_cast<int>(std::lround(v));
}

// Rows of NODOS_CR and ELEM_CR of all drip laterals.
int FilasNodosRuta() {
    auto& m = modelo::R();
    int n = 0;
    // Both end nodes of a lateral get a row besides its subnodes, and the elements lie between the
    // rows: 5 subnodes take 7 node rows and 6 element rows.
    for (int i = 1; i <= m.NumConsumosEnRuta; ++i)
        n += m.ConsumosEnRuta[i].NumSubnodos + 2;
    return n;
}
int FilasElementosRuta() {
    auto& m = modelo::R();
    int n = 0;
    for (int i = 1; i <= m.NumConsumosEnRuta; ++i)
        n += m.ConsumosEnRuta[i].NumSubnodos + 1;
    return n;
}

// Fills the node arrays; `recalculo` starts from the previous results. An
// extended-period instant (`instante`) leaves the ponds out of NODOS (the
// step takes them in BALSAS and numbers them after its NODOS rows, before
// the hydrants), gives NODOS a fourth column and HIDR_REG an eighth, and
// starts every hydrant from its last head.
// `soloValores` keeps the numbering and the sizes of the packing before and
// rewrites every value of the node arrays.
void Empaqueta(bool recalculo, bool instante, bool soloValores = false) {
    auto& m = modelo::R();
    ArgumentosSolver& a = Argumentos();
    // Hydrants have their own matrix, HIDR_REG, and are not counted here. Of 20 nodes with 3
    // hydrants and 2 ponds, a steady run has 17 rows and an instant 15.
    const int filas = modelo::NumNodos() - m.NumHidrantes - (instante ? m.NumBalsas : 0);
    if (!soloValores) {
        a.RedimensionaNumeracion(
            std::max({m.NumNodosUnion, m.NumEmbalses, m.NumBalsas, m.NumNodosPresionRegulada,
                      m.NumNodosConsumoConocido, m.NumHidrantes, m.NumNodosSinCondicion,
                      m.NumNodosDobleCondicion, m.NumEmisores}));
        a.NODOS.Redimensiona(std::max(filas, 1), instante ? 4 : 3);
        DimensionaHidrantes(instante ? 8 : 7);
    }

    int k = 0;
    // Appends one row and records its number. The code tells what is known at the node: 1 the
    // head, 2 the demand, 3 both, 4 neither; an unknown value is just the solver's starting point.
    // The order of the loops below is the numbering itself, so RecogeResultadosNodos,
    // NodoPorDebajoDe and OrdenTipos have to change with it.
    auto fila = [&](int tipo, int indice, float codigo, float altura, float consumo) {
        ++k;
        a.NODOS(k, 1) = codigo;
        a.NODOS(k, 2) = altura;
        a.NODOS(k, 3) = consumo;
        if (!soloValores) a.NumeracionNodos(tipo, indice) = k;
    };
    for (int i = 1; i <= m.NumNodosUnion; ++i) {
        const auto& n = m.NodosUnion[i];
        fila(T::NodoUnion, i, 2, recalculo ? n.AlturaPiezomCalc : n.Cota, 0);
    }
    for (int i = 1; i <= m.NumEmbalses; ++i) {
        const auto& n = m.Embalses[i];
        fila(T::Embalse, i, 1, n.Lámina, recalculo ? n.ConsumoCalc : 0);
    }
    for (int i = 1; i <= m.NumBalsas && !instante; ++i) {
        const auto& n = m.Balsas[i];
        fila(T::Balsa, i, 1, n.Cota + n.NivInicial, recalculo ? n.ConsumoCalc : 0);
    }
    for (int i = 1; i <= m.NumNodosPresionRegulada; ++i) {
        const auto& n = m.NodosPresionRegulada[i];
        fila(T::NodoPresionRegulada, i, 1, n.Cota + n.AlturaPresión, recalculo ? n.ConsumoCalc : 0);
    }
    for (int i = 1; i <= m.NumNodosConsumoConocido; ++i) {
        const auto& n = m.NodosConsumoConocido[i];
        fila(T::NodoConsumoConocido, i, 2, recalculo ? n.AltPiezCalc : n.Cota, n.Demanda);
    }
    for (int i = 1; i <= m.NumNodosDobleCondicion; ++i) {
        const auto& n = m.NodosDobleCondicion[i];
        fila(T::NodoDobleCondicion, i, 3, n.Cota + n.AlturaPresión, n.Demanda);
    }
    for (int i = 1; i <= m.NumNodosSinCondicion; ++i) {
        const auto& n = m.NodosSinCondicion[i];
        fila(T::NodoSinCondicion, i, 4, recalculo ? n.AltPiezCalc : n.Cota, recalculo ? n.ConsumoCalc : 0);
    }
    for (int i = 1; i <= m.NumEmisores; ++i) {
        const auto& n = m.Emisores[i];
        fila(T::Emisor, i, 1, n.Cota, recalculo ? n.ConsumoCalc : 0);
    }
    // The ponds have no NODOS row at an instant but still need numbers, because pipe rows refer to
    // their end nodes by number.
    for (int i = 1; i <= m.NumBalsas && instante && !soloValores; ++i)
        a.NumeracionNodos(T::Balsa, i) = filas + i;
    // In the example of 20 nodes, an instant numbers the ponds 16 and 17 and the hydrants from 18;
    // a steady run has 17 rows and also starts the hydrants at 18.
    const int primerHidrante = filas + (instante ? m.NumBalsas : 0);
    for (int i = 1; i <= m.NumHidrantes; ++i) {
        const auto& h = m.Hidrantes[i];
        FilaHidrante(i, recalculo || instante ? h.AltPiezCalc : h.Cota);
        if (!soloValores) a.NumeracionNodos(T::Hidrante, i) = primerHidrante + i;
    }
}

// The cells of a pipe row a pass can change: its last results (the start of
// the next solve). The rest of the row and its singular losses stay as the
// series' first packing wrote them.
void ValoresTubo(MatrizF& mat, int fila, const RegConduccion& c, bool grupoDiametro) {
    mat(fila, 4) = c.CaudalCalc;
    mat(fila, 5) = c.Velocidad;
    mat(fila, 6) = c.PérdidaCarga;
    // A stored Reynolds number of 0 is replaced by a small positive start value, ten times smaller
    // for the pipes of a diameter group.
    mat(fila, 7) = c.Reynolds != 0.0f ? c.Reynolds : (grupoDiametro ? 0.0001f : 0.001f);
    mat(fila, 8) = c.Rama;
}

// Pipe row in its matrix, with its singular losses appended to PSING.
void FilaTubo(MatrizF& mat, int fila, const RegConduccion& c, bool grupoDiametro) {
    // Needs the node numbering of Empaqueta and a PSING already sized by
    // DimensionaPerdidasSingulares, since rows are appended to it without growing it.
    ArgumentosSolver& a = Argumentos();
    mat(fila, 1) = a.NumeracionNodos(c.TipoNodoInicial, c.IndNodoInicial);
    mat(fila, 2) = a.NumeracionNodos(c.TipoNodoFinal, c.IndNodoFinal);
    mat(fila, 3) = c.DiametroInterior;
    ValoresTubo(mat, fila, c, grupoDiametro);
    mat(fila, 9) = c.Longitud;
    mat(fila, 10) = c.Rugosidad;
    // Provisionally the first PSING row this pipe would use; the test at the end corrects it when
    // the pipe adds none.
    mat(fila, 11) = static_cast<float>(a.DIMPSING + 1);
    auto singular = [&](float tipo, float coef, float exponente) {
        ++a.DIMPSING;
        a.PSING(a.DIMPSING, 1) = tipo;
        a.PSING(a.DIMPSING, 2) = coef;
        a.PSING(a.DIMPSING, 3) = exponente;
    };
    if (c.Cerrado == 1) singular(2, 0, 0);
    if (c.ValvAntirretorno == 1) singular(3, 0, 0);
    // Fittings and valve share one row with their summed coefficient: a valve of 0.5 and two
    // fittings of 0.3 give 1.1. A valve coefficient of -1 adds 0 to the sum but still takes a row,
    // just as DimensionaPerdidasSingulares counts it.
    if (c.NumAccesorios != 0 || c.KsVálvula != 0.0f) {
        float k = c.KsVálvula == -1.0f ? 0.0f : c.KsVálvula;
        for (int j = 1; j <= c.NumAccesorios; ++j)
            k += c.Accesorios[j].Ks * static_cast<float>(c.Accesorios[j].Num);
        singular(4, k, 0);
    }
    for (int j = 1; j <= c.NumPérdidas; ++j) {
        const RegPerdida& p = c.Pérdidas[j];
        singular(5, p.Ks * static_cast<float>(p.Num), p.Nexp);
    }
    // Columns 11 and 12 are the first and last PSING rows of the pipe. With 4 rows used before, a
    // pipe adding two gets 5 and 6; one adding none gets 0 and -1, a range over which a loop from
    // first to last does nothing.
    if (mat(fila, 11) > static_cast<float>(a.DIMPSING)) {
        mat(fila, 11) = 0;
        mat(fila, 12) = -1;
    } else {
        mat(fila, 12) = static_cast<float>(a.DIMPSING);
    }
}

// Element results below the negligible threshold are stored as 0.
void Desprecia(float& v) {
    if (std::fabs(v) < ValorDespreciable()) v = 0.0f;
}

} // namespace

// A configured threshold of 0 becomes 0.000001; otherwise the strict comparison in Desprecia would
// clear nothing.
float ValorDespreciable() {
    const float v = modelo::ValorDespreciable();
    return v == 0.0f ? 0.000001f : v;
}

void PreparaParametros() {
    auto& m = modelo::R();
    const Ajustes& p = ajustes();
    const OpcionesCalculo& o = Opciones();
    ArgumentosSolver& a = Argumentos();
    a.PARAM_B.Redimensiona(8);
    a.PARAM_B[1] = p.viscosidad;
    a.PARAM_B[2] = p.densidad;
    a.PARAM_B[3] = 9.81f;
    a.PARAM_B[4] = p.maxresiduo;
    a.PARAM_B[5] = p.errordinam;
    a.PARAM_B[6] = p.valorini;
    a.PARAM_B[7] = p.relaja;
    a.PARAM_B[8] = p.condicion;

    // Resized only when the size differs, so cells not set here, such as 18 and 19 from the group
    // preparation, survive a repeated call.
    if (a.PARAM_A.Ultimo() != 22) a.PARAM_A.Redimensiona(22);
    a.PARAM_A[1] = Redondea(p.tipoperdidas);
    a.PARAM_A[2] = Redondea(p.maxiter);
    a.PARAM_A[3] = Redondea(p.tipoerror);
    a.PARAM_A[4] = Redondea(p.tipoini);
    a.PARAM_A[5] = o.CrearFicheroIteraciones ? 1 : 0;
    a.PARAM_A[6] = o.Recalcular ? 0 : 1;
    a.PARAM_A[7] = p.PerdidasBifurcaciones == 1 ? 1 : 0;
    // All nodes but the hydrants, ponds included. NodoPorDebajoDe starts the hydrant numbers right
    // after this count.
    a.PARAM_A[8] = m.NumNodosUnion + m.NumEmbalses + m.NumBalsas + m.NumNodosPresionRegulada +
                   m.NumNodosConsumoConocido + m.NumNodosDobleCondicion + m.NumNodosSinCondicion +
                   m.NumEmisores;
    a.PARAM_A[9] = m.NumHidrantes;
    a.PARAM_A[10] = modelo::NumElementos();
    a.PARAM_A[12] = m.NumBombas;
    a.PARAM_A[13] = m.NumValvulasRegulacion;
    a.PARAM_A[14] = m.NumElesks;
    a.PARAM_A[20] = m.NumConsumosEnRuta;
    a.PARAM_A[21] = FilasNodosRuta();
    a.PARAM_A[22] = FilasElementosRuta();
}

void DimensionaHidrantes(int columnas) {
    auto& m = modelo::R();
    ArgumentosSolver& a = Argumentos();
    // Without hydrants a single filler row keeps the matrix from being empty. Otherwise it is
    // resized only when its shape changes, so an eighth column, which FilaHidrante does not write,
    // keeps its content from one packing to the next.
    if (m.NumHidrantes == 0) {
        a.HIDR_REG.Redimensiona(1, columnas);
        for (int k = 1; k <= 7; ++k)
            a.HIDR_REG(1, k) = 7.0f;
    } else if (a.HIDR_REG.Filas() != m.NumHidrantes || a.HIDR_REG.Columnas() != columnas) {
        a.HIDR_REG.Redimensiona(m.NumHidrantes, columnas);
    }
}

void FilaHidrante(int i, float altura) {
    const auto& h = modelo::R().Hidrantes[i];
    MatrizF& mat = Argumentos().HIDR_REG;
    // A hydrant without regulation passes zeros for Ks, KsParc and N, whatever its record holds.
    const bool regula = h.Regulación != 0;
    mat(i, 1) = altura;
    mat(i, 2) = h.ConsumoCalc;
    mat(i, 3) = h.Demanda;
    mat(i, 4) = regula ? h.Ks : 0.0f;
    mat(i, 5) = regula ? h.KsParc : 0.0f;
    mat(i, 6) = regula ? h.N : 0.0f;
    mat(i, 7) = h.Cota;
}

void EmpaquetaNodos() {
    Empaqueta(false, false);
}
void EmpaquetaNodosRecalculo() {
    Empaqueta(true, false);
}
void EmpaquetaNodosEvolucion(bool recalculo) {
    Empaqueta(recalculo, true);
}

// Only the unknown side of each node is taken back: the head where the demand was given, the
// consumption where the head was given, both for nodes without a condition. The rows are read in
// the steady order, with the ponds inside NODOS, so the packing must not have been that of an
// instant.
void RecogeResultadosNodos() {
    auto& m = modelo::R();
    const ArgumentosSolver& a = Argumentos();
    int k = 0;
    for (int i = 1; i <= m.NumNodosUnion; ++i)
        m.NodosUnion[i].AlturaPiezomCalc = a.NODOS(++k, 2);
    for (int i = 1; i <= m.NumEmbalses; ++i)
        m.Embalses[i].ConsumoCalc = a.NODOS(++k, 3);
    for (int i = 1; i <= m.NumBalsas; ++i)
        m.Balsas[i].ConsumoCalc = a.NODOS(++k, 3);
    for (int i = 1; i <= m.NumNodosPresionRegulada; ++i)
        m.NodosPresionRegulada[i].ConsumoCalc = a.NODOS(++k, 3);
    for (int i = 1; i <= m.NumNodosConsumoConocido; ++i)
        m.NodosConsumoConocido[i].AltPiezCalc = a.NODOS(++k, 2);
    // Both values of these nodes are input, so nothing is read, but their rows must be passed over
    // or the later kinds would read the wrong ones.
    k += m.NumNodosDobleCondicion;
    for (int i = 1; i <= m.NumNodosSinCondicion; ++i) {
        ++k;
        m.NodosSinCondicion[i].AltPiezCalc = a.NODOS(k, 2);
        m.NodosSinCondicion[i].ConsumoCalc = a.NODOS(k, 3);
    }
    for (int i = 1; i <= m.NumEmisores; ++i)
        m.Emisores[i].ConsumoCalc = a.NODOS(++k, 3);
    for (int i = 1; i <= m.NumHidrantes; ++i) {
        m.Hidrantes[i].AltPiezCalc = a.HIDR_REG(i, 1);
        m.Hidrantes[i].ConsumoCalc = a.HIDR_REG(i, 2);
    }
}

// Returns the solver number of the first node whose pressure head is under the limit, or 0 when
// there is none. A head of 52 at elevation 45 leaves 7, which is under a limit of 10. Reservoirs,
// ponds, regulated nodes and emitters are not tested.
int NodoPorDebajoDe(float limite) {
    const auto& m = modelo::R();
    const ArgumentosSolver& a = Argumentos();
    // The rows in the order RecogeResultadosNodos reads them.
    int k = 0;
    // Advances the row at each call, so it has to be called exactly once per node.
    const auto bajo = [&](float cota) { return a.NODOS(++k, 2) - cota < limite; };
    for (int i = 1; i <= m.NumNodosUnion; ++i)
        if (bajo(m.NodosUnion[i].Cota)) return k;
    k += m.NumEmbalses + m.NumBalsas + m.NumNodosPresionRegulada;
    for (int i = 1; i <= m.NumNodosConsumoConocido; ++i)
        if (bajo(m.NodosConsumoConocido[i].Cota)) return k;
    for (int i = 1; i <= m.NumNodosDobleCondicion; ++i) {
        ++k;
        if (m.NodosDobleCondicion[i].AlturaPresión < limite) return k;
    }
    for (int i = 1; i <= m.NumNodosSinCondicion; ++i)
        if (bajo(m.NodosSinCondicion[i].Cota)) return k;
    // Hydrant numbers come from PARAM_A[8], not from k, so the emitter rows in between need no
    // counting; PreparaParametros must have run.
    for (int i = 1; i <= m.NumHidrantes; ++i)
        if (a.HIDR_REG(i, 1) - m.Hidrantes[i].Cota < limite) return a.PARAM_A[8] + i;
    return 0;
}

// Counts the rows FilaTubo will append, condition by condition, and the two must be changed
// together. A closed pipe with a check valve, some fittings and 3 further losses takes 1 + 1 + 1 +
// 3 = 6 rows. It has to run before EmpaquetaElementos.
void DimensionaPerdidasSingulares() {
    auto& m = modelo::R();
    int n = 0;
    for (int i = 1; i <= m.NumConducciones; ++i) {
        const auto& c = m.Conducciones[i];
        if (c.Cerrado == 1) ++n;
        if (c.ValvAntirretorno == 1) ++n;
        if (c.KsVálvula != 0.0f || c.NumAccesorios != 0) ++n;
        n += c.NumPérdidas;
    }
    Argumentos().PSING.Redimensiona(std::max(n, 1), 3);
}

namespace {

// An element's end nodes by their solver numbers.
template <class E> void Extremos(MatrizF& mat, int fila, const E& el) {
    const ArgumentosSolver& a = Argumentos();
    mat(fila, 1) = a.NumeracionNodos(el.TipoNodoInicial, el.IndNodoInicial);
    mat(fila, 2) = a.NumeracionNodos(el.TipoNodoFinal, el.IndNodoFinal);
}
// A Reynolds number of 0 (never calculated) starts the solver from 0.001.
float Reynolds(float r) {
    return r != 0.0f ? r : 0.001f;
}

void FilasBombasYValvulas(bool instante);

} // namespace

// Turns the elements into solver rows and comes after the node packing, which gives the end
// numbers. Pipes are counted by design group first, because the three pipe matrices need their
// sizes before any row is written; each empty matrix still gets one row.
void EmpaquetaElementos() {
    auto& m = modelo::R();
    ArgumentosSolver& a = Argumentos();
    const bool instante = estado().ModoCalculo == 2;

    a.NUMTUB = a.NUMMELESD = a.NUMMELESR = 0;
    for (int i = 1; i <= m.NumConducciones; ++i) {
        const int g = m.Conducciones[i].GrupoDiseñoInverso;
        if (g == 0)
            ++a.NUMTUB;
        else if (g > 0)
            ++a.NUMMELESD;
        else
            ++a.NUMMELESR;
    }
    a.LOS_TUBOS.Redimensiona(std::max(a.NUMTUB, 1), 12);
    a.LOS_MELESD.Redimensiona(std::max(a.NUMMELESD, 1), 12);
    a.LOS_MELESR.Redimensiona(std::max(a.NUMMELESR, 1), 12);
    // At an instant the pump matrix is kept while its row count fits, so that column 12, the
    // running state, is not lost; FilasBombasYValvulas leaves that column alone then too.
    if (!instante || a.LAS_BOMBAS.Filas() != std::max<int>(m.NumBombas, 1))
        a.LAS_BOMBAS.Redimensiona(std::max<int>(m.NumBombas, 1), 12);
    a.LAS_VALVULAS.Redimensiona(std::max<int>(m.NumValvulasRegulacion, 1), 12);
    a.LOS_ELESK.Redimensiona(std::max<int>(m.NumElesks, 1), 13);
    a.LOS_CRUTA.Redimensiona(std::max<int>(m.NumConsumosEnRuta, 1), 9);
    a.NODOS_CR.Redimensiona(std::max(FilasNodosRuta(), 1), 3);
    a.ELEM_CR.Redimensiona(std::max(FilasElementosRuta(), 1), 6);
    // PSING is filled again from its first row; without the reset the losses would be appended
    // behind those of the previous packing.
    a.DIMPSING = 0;

    // One row counter per matrix, so rows keep the pipe order within their matrix.
    // RecogeResultadosElementos counts the same way to find each pipe's row again.
    int ft = 0, fd = 0, fr = 0;
    for (int i = 1; i <= m.NumConducciones; ++i) {
        const auto& c = m.Conducciones[i];
        if (c.GrupoDiseñoInverso == 0)
            FilaTubo(a.LOS_TUBOS, ++ft, c, false);
        else if (c.GrupoDiseñoInverso > 0)
            FilaTubo(a.LOS_MELESD, ++fd, c, true);
        else
            FilaTubo(a.LOS_MELESR, ++fr, c, false);
    }

    FilasBombasYValvulas(instante);

    for (int i = 1; i <= m.NumElesks; ++i) {
        const auto& s = m.Elesks[i];
        MatrizF& mat = a.LOS_ELESK;
        Extremos(mat, i, s);
        mat(i, 3) = s.Diámetro;
        mat(i, 4) = s.Caudal;
        mat(i, 5) = s.Velocidad;
        mat(i, 6) = s.PérdidaCarga;
        mat(i, 7) = Reynolds(s.Reynolds);
        mat(i, 9) = s.Longitud;
        mat(i, 10) = s.Rugosidad;
        mat(i, 13) = s.Tipo;
    }
    int fe = 0;
    int siguiente = 1; // first NODOS_CR row of the next lateral
    for (int i = 1; i <= m.NumConsumosEnRuta; ++i) {
        const auto& r = m.ConsumosEnRuta[i];
        const int n = r.NumSubnodos;
        const int f = siguiente, l = f + n + 1;
        siguiente = l + 1;
        MatrizF& mat = a.LOS_CRUTA;
        Extremos(mat, i, r);
        // Columns 3 and 4 are the first and last ELEM_CR rows, 5 and 7 the first and last NODOS_CR
        // rows. A lateral has one element row fewer than node rows, hence the shift by i: with 3
        // and 2 subnodes, the second lateral has node rows 6 to 9 and element rows 5 to 7.
        mat(i, 3) = static_cast<float>(f - i + 1);
        mat(i, 4) = static_cast<float>(l - i);
        mat(i, 5) = static_cast<float>(f);
        mat(i, 7) = static_cast<float>(l);
        mat(i, 9) = r.LongitudTotal;
        a.NODOS_CR(f, 3) = modelo::CotaNodo(r.TipoNodoInicial, r.IndNodoInicial);
        for (int j = 1; j <= n; ++j)
            a.NODOS_CR(f + j, 3) = r.Subnodos[j].Cota;
        a.NODOS_CR(l, 3) = modelo::CotaNodo(r.TipoNodoFinal, r.IndNodoFinal);
        for (int k = 1; k <= n + 1; ++k) {
            const RegSubelementoRuta& s = r.Subelementos[k];
            // Runs on across the laterals, in step with the element range computed above.
            ++fe;
            a.ELEM_CR(fe, 1) = s.CoefEmisor;
            a.ELEM_CR(fe, 2) = s.EspacioEmisores;
            a.ELEM_CR(fe, 3) = s.ExpEmisor;
            a.ELEM_CR(fe, 4) = s.DiametroInterior;
            a.ELEM_CR(fe, 6) = s.Longitud;
        }
    }
}

namespace {

// Pump and valve rows: every cell the packing fills.
void FilasBombasYValvulas(bool instante) {
    auto& m = modelo::R();
    ArgumentosSolver& a = Argumentos();

    for (int i = 1; i <= m.NumBombas; ++i) {
        const auto& b = m.Bombas[i];
        MatrizF& mat = a.LAS_BOMBAS;
        Extremos(mat, i, b);
        mat(i, 3) = b.Diámetro;
        mat(i, 4) = b.Caudal;
        mat(i, 5) = b.Velocidad;
        mat(i, 6) = b.PérdidaCarga;
        mat(i, 7) = Reynolds(b.Reynolds);
        mat(i, 8) = b.Rama;
        mat(i, 9) = b.A;
        mat(i, 10) = b.B;
        mat(i, 11) = b.C;
        // Outside an instant every pump counts as running. At an instant the cell keeps the state
        // it already holds.
        if (!instante) mat(i, 12) = 1;
    }
    for (int i = 1; i <= m.NumValvulasRegulacion; ++i) {
        const auto& v = m.ValvulasRegulacion[i];
        MatrizF& mat = a.LAS_VALVULAS;
        Extremos(mat, i, v);
        mat(i, 3) = v.Diámetro;
        mat(i, 4) = v.Caudal;
        mat(i, 5) = v.Velocidad;
        mat(i, 6) = v.PérdidaCarga;
        mat(i, 7) = Reynolds(v.Reynolds);
        mat(i, 8) = v.Rama;
        mat(i, 9) = v.Ks;
        // A pressure set point becomes a head by adding the elevation of the node it controls, the
        // final one for type 0 and the initial one for type 1: 30 at elevation 120 gives 150. Type
        // 2 passes its flow limit unchanged.
        switch (v.Tipo) {
        case 0:
            mat(i, 10) = v.PresiónConsigna + modelo::CotaNodo(v.TipoNodoFinal, v.IndNodoFinal);
            break;
        case 1:
            mat(i, 10) = v.PresiónConsigna + modelo::CotaNodo(v.TipoNodoInicial, v.IndNodoInicial);
            break;
        case 2:
            mat(i, 10) = v.CaudalLímite;
            break;
        default:
            mat(i, 10) = 0;
            break;
        }
        mat(i, 11) = v.Estado;
        mat(i, 12) = v.Tipo;
    }
}

} // namespace

// Finds a connected part of the network whose only known heads are emitters. Nodes are merged into
// sets along the open elements of the packed matrices; the first set found with an emitter and no
// other reference is returned as ascending solver numbers, and an empty result means there is
// none. It needs complete node and element packing.
std::vector<int> NodosSoloConEmisores() {
    const auto& m = modelo::R();
    const ArgumentosSolver& a = Argumentos();
    if (m.NumEmisores == 0 || a.Numeracion.empty() || m.NumEmisores > a.MaxIndiceNumeracion) return {};
    // The counts are capped by the real matrix sizes, as an empty kind still has one filler row
    // and the parameters may belong to another packing.
    const int filas = std::min(a.PARAM_A[8], a.NODOS.Filas());
    // Nodes past the NODOS rows are a step's ponds (references), then the hydrants.
    const int hidrantes = std::min(a.PARAM_A[9], a.HIDR_REG.Filas());
    const int balsas = a.ModoNumeracion == 2 ? m.NumBalsas : 0;
    const int total = filas + balsas + hidrantes;
    std::vector<int> padre(static_cast<std::size_t>(total) + 1);
    for (int i = 0; i <= total; ++i)
        padre[static_cast<std::size_t>(i)] = i;
    // Follows the parents to the root of the set and shortens the path on the way: in the chain 1,
    // 2, 3, 4 a search from 1 links 1 directly to 3.
    const auto raiz = [&](int n) {
        while (padre[static_cast<std::size_t>(n)] != n)
            n = padre[static_cast<std::size_t>(n)] = padre[static_cast<std::size_t>(padre[static_cast<std::size_t>(n)])];
        return n;
    };
    const auto une = [&](float x, float y) {
        const int i = static_cast<int>(x), j = static_cast<int>(y);
        // End numbers outside 1 to total are ignored, so a filler or unnumbered row joins nothing.
        if (i >= 1 && i <= total && j >= 1 && j <= total) padre[static_cast<std::size_t>(raiz(i))] = raiz(j);
    };
    const auto cerrado = [&](const MatrizF& t, int i) {
        // Type 2 is the row FilaTubo writes for a closed pipe. The range 0 to -1 of a pipe without
        // losses ends the loop at once.
        for (int k = static_cast<int>(t(i, 11)); k >= 1 && k <= static_cast<int>(t(i, 12)) && k <= a.PSING.Filas();
             ++k)
            if (static_cast<int>(a.PSING(k, 1)) == 2) return true;
        return false;
    };
    for (const auto& [t, n] : {std::pair{&a.LOS_TUBOS, a.PARAM_A[11]}, std::pair{&a.LOS_MELESD, a.PARAM_A[15]},
                               std::pair{&a.LOS_MELESR, a.PARAM_A[16]}})
        for (int i = 1; i <= n && i <= t->Filas(); ++i)
            if (!cerrado(*t, i)) une((*t)(i, 1), (*t)(i, 2));
    // A stopped pump, with 0 in column 12, does not connect its ends. The valves and the other
    // elements below connect theirs whatever their state.
    for (int i = 1; i <= a.PARAM_A[12] && i <= a.LAS_BOMBAS.Filas(); ++i)
        if (a.LAS_BOMBAS(i, 12) != 0) une(a.LAS_BOMBAS(i, 1), a.LAS_BOMBAS(i, 2));
    for (const auto& [t, n] : {std::pair{&a.LAS_VALVULAS, a.PARAM_A[13]}, std::pair{&a.LOS_ELESK, a.PARAM_A[14]},
                               std::pair{&a.LOS_CRUTA, a.PARAM_A[20]}})
        for (int i = 1; i <= n && i <= t->Filas(); ++i)
            une((*t)(i, 1), (*t)(i, 2));

    std::vector<char> emisor(static_cast<std::size_t>(total) + 1, 0);
    for (int i = 1; i <= m.NumEmisores; ++i) {
        // Emitters carry code 1 in NODOS like reservoirs, so they must be marked apart or they
        // would count as a reference themselves.
        const int n = a.NumeracionNodos(T::Emisor, i);
        if (n >= 1 && n <= filas) emisor[static_cast<std::size_t>(n)] = 1;
    }
    // Every set that holds a known head other than an emitter's is fed.
    std::vector<char> referencia(static_cast<std::size_t>(total) + 1, 0), conEmisor = referencia;
    for (int n = 1; n <= total; ++n) {
        // Past the NODOS rows the ponds are known heads and the hydrants are not; testing the
        // position first also avoids reading NODOS beyond its end.
        const bool conocida = n > filas ? n <= filas + balsas : a.NODOS(n, 1) == 1 || a.NODOS(n, 1) == 3;
        if (emisor[static_cast<std::size_t>(n)]) conEmisor[static_cast<std::size_t>(raiz(n))] = 1;
        else if (conocida) referencia[static_cast<std::size_t>(raiz(n))] = 1;
    }
    for (int n = 1; n <= total; ++n) {
        const int r = raiz(n);
        if (!conEmisor[static_cast<std::size_t>(r)] || referencia[static_cast<std::size_t>(r)]) continue;
        std::vector<int> isla;
        for (int k = 1; k <= total; ++k)
            if (raiz(k) == r) isla.push_back(k);
        return isla;
    }
    return {};
}

// ActualizaEmpaquetado rewrites neither laterals nor Elesks and takes row i of LOS_TUBOS for pipe
// i, which holds only while no pipe sits in a design group.
bool EmpaquetadoReutilizable() {
    const auto& m = modelo::R();
    if (m.NumConsumosEnRuta > 0 || m.NumElesks > 0) return false;
    for (int i = 1; i <= m.NumConducciones; ++i)
        if (m.Conducciones[i].GrupoDiseñoInverso != 0) return false;
    return true;
}

// Refreshes values within an existing steady packing and keeps numbering, matrix sizes and PSING.
// It requires EmpaquetadoReutilizable and unchanged nodes, pipe ends and singular losses since
// that packing.
void ActualizaEmpaquetado(bool recalculo) {
    auto& m = modelo::R();
    ArgumentosSolver& a = Argumentos();
    Empaqueta(recalculo, false, true);
    for (int i = 1; i <= m.NumConducciones; ++i)
        ValoresTubo(a.LOS_TUBOS, i, m.Conducciones[i], false);
    FilasBombasYValvulas(false);
}

// Marks a series as running for the lifetime of this object. PaqueteDeSerie is cleared at both
// ends, so a packing from outside the series is not taken for its own.
SerieEmpaquetada::SerieEmpaquetada() {
    Argumentos().SerieEnCurso = true;
    Argumentos().PaqueteDeSerie = false;
}

// Also runs when an exception ends the series. Objects must not be nested: the inner one would end
// the outer series.
SerieEmpaquetada::~SerieEmpaquetada() {
    Argumentos().SerieEnCurso = false;
    Argumentos().PaqueteDeSerie = false;
}

// Copies the solver's rows back to the model. Node results must have been collected first, since
// the laterals use calculated heads, and rows sorted by group must have been put back, since pipes
// are matched to rows by counting.
void RecogeResultadosElementos() {
    auto& m = modelo::R();
    const ArgumentosSolver& a = Argumentos();

    int ft = 0, fd = 0, fr = 0;
    for (int i = 1; i <= m.NumConducciones; ++i) {
        auto& c = m.Conducciones[i];
        const MatrizF* mat;
        int f;
        if (c.GrupoDiseñoInverso == 0) {
            mat = &a.LOS_TUBOS;
            f = ++ft;
        } else if (c.GrupoDiseñoInverso > 0) {
            mat = &a.LOS_MELESD;
            f = ++fd;
        } else {
            mat = &a.LOS_MELESR;
            f = ++fr;
        }
        c.CaudalCalc = (*mat)(f, 4);
        c.Velocidad = (*mat)(f, 5);
        c.PérdidaCarga = (*mat)(f, 6);
        c.Reynolds = (*mat)(f, 7);
        c.Rama = (*mat)(f, 8);
        // The solver's answer for a design pipe: the diameter in a diameter group, the roughness
        // in a roughness group. The other property stays as entered.
        if (c.GrupoDiseñoInverso > 0) c.DiametroInterior = (*mat)(f, 3);
        if (c.GrupoDiseñoInverso < 0) c.Rugosidad = (*mat)(f, 10);
        Desprecia(c.CaudalCalc);
        Desprecia(c.Velocidad);
        Desprecia(c.PérdidaCarga);
    }

    const bool instante = estado().ModoCalculo == 2;
    for (int i = 1; i <= m.NumBombas; ++i) {
        auto& b = m.Bombas[i];
        const MatrizF& mat = a.LAS_BOMBAS;
        b.Caudal = mat(i, 4);
        b.Velocidad = mat(i, 5);
        b.PérdidaCarga = mat(i, 6);
        b.Reynolds = mat(i, 7);
        b.Rama = mat(i, 8);
        Desprecia(b.Caudal);
        Desprecia(b.Velocidad);
        Desprecia(b.PérdidaCarga);
        const float q = b.Caudal;
        // Power is a quadratic in the flow: coefficients 0.1, 2 and 5 with a flow of 10 give 10 +
        // 20 + 5 = 35.
        b.Potencia = b.DatosCurva[10] * q * q + b.DatosCurva[9] * q + b.DatosCurva[8];
        // At zero flow the quadratic still gives its constant term, so a pump stopped at this
        // instant is set to 0 explicitly.
        if (instante && LlamaGancho(Ganchos().BombaParadaEnInstante, false, i)) b.Potencia = 0.0f;
    }
    for (int i = 1; i <= m.NumValvulasRegulacion; ++i) {
        auto& v = m.ValvulasRegulacion[i];
        const MatrizF& mat = a.LAS_VALVULAS;
        v.Estado = static_cast<std::int16_t>(Redondea(mat(i, 11)));
        v.Caudal = mat(i, 4);
        v.Velocidad = mat(i, 5);
        v.PérdidaCarga = mat(i, 6);
        v.Reynolds = mat(i, 7);
        v.Rama = mat(i, 8);
        Desprecia(v.Caudal);
        Desprecia(v.Velocidad);
        Desprecia(v.PérdidaCarga);
    }
    for (int i = 1; i <= m.NumElesks; ++i) {
        auto& s = m.Elesks[i];
        const MatrizF& mat = a.LOS_ELESK;
        s.Diámetro = mat(i, 3);
        s.Longitud = mat(i, 9);
        s.Rugosidad = mat(i, 10);
        s.KsCalc = mat(i, 12);
        s.Estado = static_cast<std::int16_t>(Redondea(mat(i, 11)));
        s.Caudal = mat(i, 4);
        s.Velocidad = mat(i, 5);
        s.PérdidaCarga = mat(i, 6);
        s.Reynolds = mat(i, 7);
        Desprecia(s.Caudal);
        Desprecia(s.Velocidad);
        Desprecia(s.PérdidaCarga);
    }
    int siguiente = 1; // first NODOS_CR row of the next lateral
    for (int i = 1; i <= m.NumConsumosEnRuta; ++i) {
        auto& r = m.ConsumosEnRuta[i];
        const int n = r.NumSubnodos;
        const int f = siguiente;
        siguiente += n + 2;
        // Heads come from the model, not from the matrices, and are therefore right only after
        // RecogeResultadosNodos.
        const float hs = AlturaNodo(r.TipoNodoInicial, r.IndNodoInicial);
        const float he = AlturaNodo(r.TipoNodoFinal, r.IndNodoFinal);
        for (int j = 1; j <= n; ++j) {
            r.Subnodos[j].CaudalCalc = a.NODOS_CR(f + j, 2);
            r.Subnodos[j].PresionCalc = a.NODOS_CR(f + j, 1);
        }
        auto altura = [&](int j) { return r.Subnodos[j].Cota + r.Subnodos[j].PresionCalc; };
        for (int k = 1; k <= n + 1; ++k) {
            RegSubelementoRuta& s = r.Subelementos[k];
            // The network's end nodes bound the first and last stretch. With 2 subnodes the losses
            // are hs - h1, h1 - h2 and h2 - he, which add up to the lateral's total hs - he.
            const float arriba = k == 1 ? hs : altura(k - 1);
            const float abajo = k == n + 1 ? he : altura(k);
            s.PerdidaCargaCalc = arriba - abajo;
            // The flows at the two ends lie in matrix rows without a subnode, so they are read
            // from NODOS_CR. Without subnodes the single stretch takes this branch, and f + 1 is
            // then the final row.
            if (k == 1) {
                s.CaudalEntrada = a.NODOS_CR(f, 2);
                s.CaudalSalida = a.NODOS_CR(f + 1, 2);
            } else if (k == n + 1) {
                s.CaudalEntrada = a.NODOS_CR(f + n, 2);
                s.CaudalSalida = a.NODOS_CR(f + n + 1, 2);
            } else {
                s.CaudalEntrada = r.Subnodos[k - 1].CaudalCalc;
                s.CaudalSalida = r.Subnodos[k].CaudalCalc;
            }
            s.VelocidadCalc = s.CaudalEntrada / (s.DiametroInterior * s.DiametroInterior * 3.14159f / 4.0f);
        }
        r.PérdidaCarga = hs - he;
        // What enters and does not leave was emitted: 0.50 in and 0.10 out make 0.40.
        r.CaudalEmitido = r.Subelementos[1].CaudalEntrada - r.Subelementos[n + 1].CaudalSalida;
    }
}

// The end nodes' rows count as well. With laterals of 3 and 2 subnodes, the second starts at row 1
// + 5 = 6, and UltimoSubnodoRuta gives 5 + 4 = 9 for its end.
int PrimerSubnodoRuta(int i) {
    auto& m = modelo::R();
    int f = 1;
    for (int j = 1; j < i; ++j)
        f += m.ConsumosEnRuta[j].NumSubnodos + 2;
    return f;
}

int UltimoSubnodoRuta(int i) {
    auto& m = modelo::R();
    int l = 0;
    for (int j = 1; j <= i; ++j)
        l += m.ConsumosEnRuta[j].NumSubnodos + 2;
    return l;
}

// Checks both kinds, diameter first, and reports the first declared group without pipes. Pipes
// numbered above the declared count mark the kind as used but are not counted in any group.
bool GruposDisenoInversoCompletos() {
    const auto& m = modelo::R();
    for (const bool diametro : {true, false}) {
        const int n = diametro ? m.NumGruposDiametro : m.NumGruposRugosidad;
        std::vector<int> tamano(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
        bool alguna = false;
        for (int i = 1; i <= m.NumConducciones; ++i) {
            const int g = m.Conducciones[i].GrupoDiseñoInverso;
            const int k = diametro ? g : -g;
            if (k <= 0) continue;
            alguna = true;
            if (k <= n) ++tamano[static_cast<std::size_t>(k)];
        }
        // Without any pipe in a group of the kind the declared count is dropped by
        // the packing; one group takes every pipe of the kind.
        if (!alguna || n < 2) continue;
        for (int g = 1; g <= n; ++g)
            if (tamano[static_cast<std::size_t>(g)] == 0) {
                Ui().Pita();
                MsgBox(std::string("El grupo de diseño inverso por ") +
                           (diametro ? "diámetro " : "rugosidad ") + std::to_string(g) +
                           " no tiene ninguna conducción.",
                       Icono::Aviso);
                return false;
            }
    }
    return true;
}

// Runs after EmpaquetaElementos, which sets NUMMELESD. Without design pipes the count in the model
// itself is set to 0. The group list follows pipe order, the same order as the unsorted rows of
// LOS_MELESD.
void PreparaGruposDiametro() {
    auto& m = modelo::R();
    ArgumentosSolver& a = Argumentos();
    if (a.NUMMELESD == 0) m.NumGruposDiametro = 0;
    a.PARAM_A[18] = m.NumGruposDiametro;
    std::vector<int> grupos;
    for (int i = 1; i <= m.NumConducciones; ++i)
        if (m.Conducciones[i].GrupoDiseñoInverso > 0) grupos.push_back(m.Conducciones[i].GrupoDiseñoInverso);
    a.SGELESD = PrimerasFilasGrupos(grupos, m.NumGruposDiametro);
}

void PreparaGruposRugosidad() {
    auto& m = modelo::R();
    ArgumentosSolver& a = Argumentos();
    if (a.NUMMELESR == 0) m.NumGruposRugosidad = 0;
    a.PARAM_A[19] = m.NumGruposRugosidad;
    std::vector<int> grupos;
    // Roughness groups are negative in the pipes; the sign is dropped so that they count from 1
    // like the diameter groups.
    for (int i = 1; i <= m.NumConducciones; ++i)
        if (m.Conducciones[i].GrupoDiseñoInverso < 0) grupos.push_back(-m.Conducciones[i].GrupoDiseñoInverso);
    a.SGELESR = PrimerasFilasGrupos(grupos, m.NumGruposRugosidad);
}

namespace {
// One group number per matrix row, in packing order: pipes with 2, 0, -1 and 1 give {2, 1} for
// diameters and {1} for roughness.
std::vector<int> GruposDeFilas(bool diametro) {
    auto& m = modelo::R();
    std::vector<int> grupos;
    for (int i = 1; i <= m.NumConducciones; ++i) {
        const int g = m.Conducciones[i].GrupoDiseñoInverso;
        if (diametro && g > 0) grupos.push_back(g);
        if (!diametro && g < 0) grupos.push_back(-g);
    }
    return grupos;
}
} // namespace

void OrdenaGruposDiametro() {
    ArgumentosSolver& a = Argumentos();
    // An empty order array is the sign that no rows were moved, and RestituyeFilasDiametro relies
    // on it. Clearing it first keeps the order of an earlier run from being applied; with fewer
    // than two groups there is nothing to sort.
    a.OrdenFilasDiametro.Redimensiona(0);
    if (modelo::R().NumGruposDiametro >= 2)
        OrdenaFilasPorGrupo(a.LOS_MELESD, GruposDeFilas(true), a.OrdenFilasDiametro);
}

void OrdenaGruposRugosidad() {
    ArgumentosSolver& a = Argumentos();
    a.OrdenFilasRugosidad.Redimensiona(0);
    if (modelo::R().NumGruposRugosidad >= 2)
        OrdenaFilasPorGrupo(a.LOS_MELESR, GruposDeFilas(false), a.OrdenFilasRugosidad);
}

// Belongs between the solve and RecogeResultadosElementos, so that the rows are back in pipe order
// when they are read.
void RestituyeFilasDiametro() {
    ArgumentosSolver& a = Argumentos();
    if (a.OrdenFilasDiametro.Ultimo() > 0) RestituyeFilas(a.LOS_MELESD, a.OrdenFilasDiametro);
}

void RestituyeFilasRugosidad() {
    ArgumentosSolver& a = Argumentos();
    if (a.OrdenFilasRugosidad.Ultimo() > 0) RestituyeFilas(a.LOS_MELESR, a.OrdenFilasRugosidad);
}

// Given heads are built from the input, the others come from the last results. A pond uses its
// initial level here, and a kind not listed gives 0.
float AlturaNodo(int tipo, int indice) {
    auto& m = modelo::R();
    switch (tipo) {
    case T::NodoUnion:
        return m.NodosUnion[indice].AlturaPiezomCalc;
    case T::Embalse:
        return m.Embalses[indice].Lámina;
    case T::Balsa:
        return m.Balsas[indice].Cota + m.Balsas[indice].NivInicial;
    case T::NodoPresionRegulada:
        return m.NodosPresionRegulada[indice].Cota + m.NodosPresionRegulada[indice].AlturaPresión;
    case T::NodoConsumoConocido:
        return m.NodosConsumoConocido[indice].AltPiezCalc;
    case T::Hidrante:
        return m.Hidrantes[indice].AltPiezCalc;
    case T::NodoSinCondicion:
        return m.NodosSinCondicion[indice].AltPiezCalc;
    case T::NodoDobleCondicion:
        return m.NodosDobleCondicion[indice].Cota + m.NodosDobleCondicion[indice].AlturaPresión;
    case T::Emisor:
        return m.Emisores[indice].Cota;
    default:
        return 0.0f;
    }
}

// Differs from AlturaNodo for ponds alone, which use the current level that changes during an
// extended-period run.
float AlturaNodoActual(int tipo, int indice) {
    auto& m = modelo::R();
    if (tipo == T::Balsa) return m.Balsas[indice].Cota + m.Balsas[indice].NivActual;
    return AlturaNodo(tipo, indice);
}

// Pressure as a height of water above the node's elevation. Reservoirs give 0, emitters reach the
// default and give 0 too, and ponds give their current level.
float PresionNodo(int tipo, int indice) {
    auto& m = modelo::R();
    switch (tipo) {
    case T::NodoUnion:
        return m.NodosUnion[indice].AlturaPiezomCalc - m.NodosUnion[indice].Cota;
    case T::Embalse:
        return 0.0f;
    case T::Balsa:
        return m.Balsas[indice].NivActual;
    case T::NodoPresionRegulada:
        return m.NodosPresionRegulada[indice].AlturaPresión;
    case T::NodoConsumoConocido:
        return m.NodosConsumoConocido[indice].AltPiezCalc - m.NodosConsumoConocido[indice].Cota;
    case T::Hidrante:
        return m.Hidrantes[indice].AltPiezCalc - m.Hidrantes[indice].Cota;
    case T::NodoSinCondicion:
        return m.NodosSinCondicion[indice].AltPiezCalc - m.NodosSinCondicion[indice].Cota;
    case T::NodoDobleCondicion:
        return m.NodosDobleCondicion[indice].AlturaPresión;
    default:
        return 0.0f;
    }
}

// Compares the height the pump requires at its inlet, a quadratic in the flow, with what the inlet
// node offers. Coefficients 2, 0 and 0.05 at flow 10 require 7; an inlet pressure of -4 and a
// vapour pressure of 0.24 leave 6.099, so the pump cavitates. Three zero coefficients mean no
// curve, and no cavitation is reported.
bool CavitaBomba(int p) {
    const auto& b = modelo::R().Bombas[p];
    const float a = b.DatosCurva[1], bb = b.DatosCurva[2], c = b.DatosCurva[3];
    if (a == 0.0f && bb == 0.0f && c == 0.0f) return false;
    const float q = b.Caudal;
    const float hs = PresionNodo(b.TipoNodoInicial, b.IndNodoInicial);
    return a + bb * q + c * q * q > hs + 10.339f - ajustes().presiondevapor;
}

} // namespace ombrex::Calculo

namespace ombrex::MDIMain {

namespace {
// Kinds in the order of a numbering, and their counts.
std::vector<int> OrdenTipos(int modo) {
    // Has to mirror the order in which Empaqueta numbers the nodes. In mode 2 the ponds (2) stand
    // after the NODOS kinds and just before the hydrants (5).
    if (modo == 2) return {0, 1, 3, 4, 8, 2, 5};
    return {0, 1, 2, 3, 4, 7, 6, 8, 5};
}
} // namespace

// Walks the kinds and subtracts their counts: with 5 junctions and 2 reservoirs, number 6 is
// reservoir 1. A number outside the range leaves both outputs untouched, so callers must preset
// them.
void TipoDeNodo(int numero, int& tipo, int& indice) {
    int base = 0;
    for (int t : OrdenTipos(Argumentos().ModoNumeracion)) {
        const int n = modelo::NumNodosDeTipo(t);
        if (numero > base && numero <= base + n) {
            tipo = t;
            indice = numero - base;
            return;
        }
        base += n;
    }
}

std::string OrdenDeNodo(int numero) {
    int tipo = -1, indice = 0;
    TipoDeNodo(numero, tipo, indice);
    if (tipo < 0) return std::string();
    return modelo::IdNodo(tipo, indice);
}

} // namespace ombrex::MDIMain

namespace ombrex::ApoyoEmisores {

namespace {

// The count of a pipe's singular losses is stored in 16 bits.
constexpr int kMaxPerdidas = 32767;

void QuitaUltimaPerdida(RegConduccion& c) {
    if (c.NumPérdidas <= 0) return;
    c.NumPérdidas = static_cast<std::int16_t>(c.NumPérdidas - 1);
    // The array is not shrunk to size 0; the elements beyond NumPérdidas simply do not count, and
    // AgregaPerdidaEmisor reuses the room.
    if (c.NumPérdidas > 0) c.Pérdidas.RedimensionaConservando(c.NumPérdidas);
}

} // namespace

// Each emitter must point at a pipe that ends in that very emitter, or its loss would land on a
// foreign pipe. As a pipe has one final node, passing this check also means that no two emitters
// share a pipe.
bool TuberiasPropiasEmisores() {
    auto& m = modelo::R();
    for (int i = 1; i <= m.NumEmisores; ++i) {
        const int k = m.Emisores[i].IndConduccion;
        const bool existe = k >= 1 && k <= m.NumConducciones;
        if (existe && m.Conducciones[k].TipoNodoFinal == CodigoTipoNodo::Emisor &&
            m.Conducciones[k].IndNodoFinal == i)
            continue;
        Ui().Pita();
        MsgBox(existe ? "La conducción " + m.Conducciones[k].Id.Recortado() +
                            " figura como propia de un emisor en el que no termina."
                      : "El emisor " + std::to_string(i) + " no tiene conducción propia.",
               Icono::Aviso);
        return false;
    }
    return true;
}

bool CabenPerdidasEmisores() {
    auto& m = modelo::R();
    std::vector<int> nuevas(static_cast<std::size_t>(std::max(m.NumConducciones, 0)) + 1, 0);
    for (int i = 1; i <= m.NumEmisores; ++i) {
        const int k = m.Emisores[i].IndConduccion;
        if (k < 1 || k > m.NumConducciones) continue; // the packing refuses it on its own
        const RegConduccion& c = m.Conducciones[k];
        // Emitters pointing at the same pipe are added up: with 32766 losses the first still fits
        // and the second, making 32768, is refused. Nothing has been changed in the model at this
        // point.
        if (c.NumPérdidas + ++nuevas[static_cast<std::size_t>(k)] > kMaxPerdidas) {
            Ui().Pita();
            MsgBox("No se pueden añadir más pérdidas singulares a la conducción " + c.Id.Recortado() +
                       " (como máximo 32767).",
                   Icono::Aviso);
            return false;
        }
    }
    return true;
}

// Appends the emitter's law as the last singular loss of its pipe, so it must precede the counting
// and packing of losses. The pipe index is not checked here; TuberiasPropiasEmisores does that.
// The returned index lets Guarda undo exactly this addition.
int AgregaPerdidaEmisor(int i) {
    auto& m = modelo::R();
    const RegEmisor& e = m.Emisores[i];
    RegConduccion& c = m.Conducciones[e.IndConduccion];
    if (c.NumPérdidas < 0 || c.NumPérdidas >= kMaxPerdidas)
        throw std::length_error("pérdidas singulares de la conducción " + c.Id.Recortado());
    const int n = c.NumPérdidas + 1;
    if (c.Pérdidas.Ultimo() < n) c.Pérdidas.RedimensionaConservando(n);
    c.NumPérdidas = static_cast<std::int16_t>(n);
    c.Pérdidas[n] = RegPerdida{1, e.KsEmisor, e.NEmisor};
    return e.IndConduccion;
}

// Removes whatever loss is last in the pipe, so no other loss may have been appended since
// AgregaPerdidaEmisor.
void QuitaPerdidaEmisor(int i) {
    auto& m = modelo::R();
    QuitaUltimaPerdida(m.Conducciones[m.Emisores[i].IndConduccion]);
}

void AgregaPerdidasEmisores() {
    for (int i = 1; i <= modelo::R().NumEmisores; ++i)
        AgregaPerdidaEmisor(i);
}

void QuitaPerdidasEmisores() {
    for (int i = 1; i <= modelo::R().NumEmisores; ++i)
        QuitaPerdidaEmisor(i);
}

Guarda::Guarda() {
    const int n = modelo::R().NumEmisores;
    try {
        for (int i = 1; i <= n; ++i)
            tubos_.push_back(AgregaPerdidaEmisor(i));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the losses
        // recorded so far are taken off here before the error goes on.
        Quita();
        throw;
    }
}

Guarda::~Guarda() {
    // An exception must not leave a destructor, least of all while another one is already
    // unwinding the stack, so it ends here.
    try {
        Quita();
    } catch (...) {
    }
}

void Guarda::Quita() {
    // Exactly the pipes that received a loss, last first, whatever the
    // emitters point at by now.
    auto& m = modelo::R();
    while (!tubos_.empty()) {
        const int k = tubos_.back();
        tubos_.pop_back();
        // The network may have changed while the losses were in place; an index that no longer
        // exists is skipped.
        if (m.Conducciones.Valido(k)) QuitaUltimaPerdida(m.Conducciones[k]);
    }
}

} // namespace ombrex::ApoyoEmisores
