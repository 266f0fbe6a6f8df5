#pragma once
// The steady-state calculation: packing the network model into the solver's
// arguments, calling vorsol, reporting its status and taking the results back.
#include "ArgumentosSolver.h"
#include "Arreglo1.h"
#include "MatrizF.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ombrex::Calculo {

// The whole calculation; callers set Estado().ModoCalculo (0 or 1) first.
void CalculaRegimenPermanente();
// The failures after which the solver makes a cold start again from other
// first states: the iteration limit and a set without reference head.
bool FalloDeArranque(int ms);

// Parameter slots that do not depend on the element packing.
void PreparaParametros();

// False, after naming it, when an inverse-design group the network declares
// holds no pipe while others do (the solver cannot take an empty group).
bool GruposDisenoInversoCompletos();

// Node numbering and node arrays, from the data or from the previous results.
void EmpaquetaNodos();
void EmpaquetaNodosRecalculo();
// The same in the extended-period order (ponds out of NODOS).
void EmpaquetaNodosEvolucion(bool recalculo);
void RecogeResultadosNodos();
// The solver number of the first node the run's answer, still in the
// solver's arrays, puts below `limite` metres of pressure (a double-condition
// node by the pressure asked); 0 when none is.
int NodoPorDebajoDe(float limite);
// The first pipe of an inverse-design group whose value the run's answer,
// still in the solver's arrays, leaves where no pipe can be: a roughness at
// or below 0 (where the solver holds a group that asks for less) or above a
// tenth of the bore, a bore at or below 1 mm. Empty when none; `diametro`
// tells which kind of group it belongs to.
std::string TuboDeGrupoNoFisico(bool* diametro = nullptr);
// HIDR_REG with `columnas` columns (one row of 7s without hydrants), and the
// row of hydrant i starting from head `altura`.
void DimensionaHidrantes(int columnas);
void FilaHidrante(int i, float altura);

// Element arrays and the singular-loss table.
void DimensionaPerdidasSingulares();
void EmpaquetaElementos();

// The draw series' packing: between the passes of one series only the
// consumptions drawn and the last results change, so a pass after the first
// rewrites those cells over the arrays of the first packing and leaves the
// numbering, the sizes and the singular-loss table (emitter losses
// included: every pass adds the same) as they are. Networks whose packing
// the solver changes in other cells (drip laterals, inverse-design groups,
// elements of unknown characteristic) are packed afresh every pass.
bool EmpaquetadoReutilizable();
void ActualizaEmpaquetado(bool recalculo);
// Marks the span of one series (the first calculation in it packs afresh).
class SerieEmpaquetada {
  public:
    SerieEmpaquetada();
    ~SerieEmpaquetada();
    SerieEmpaquetada(const SerieEmpaquetada&) = delete;
    SerieEmpaquetada& operator=(const SerieEmpaquetada&) = delete;
};
void RecogeResultadosElementos();

// A set of the packed network's nodes cut off from every reservoir, pond and
// node of set head, whose only known heads are emitters: water would reach it
// only through a sprinkler, backwards. Its solver node numbers, in number
// order, emitters included; empty when every such set holds another known
// head. Closed pipes and pumps that are off cut the network.
std::vector<int> NodosSoloConEmisores();

// Inverse-design groups: the group tables, and the group rows into group
// order before the solver and back into pipe order after it.
void PreparaGruposDiametro();
void PreparaGruposRugosidad();
void OrdenaGruposDiametro();
void OrdenaGruposRugosidad();
void RestituyeFilasDiametro();
void RestituyeFilasRugosidad();

// Moves the first `grupos.size()` rows of `m` into group order (groups in
// increasing number, rows of one group in their order) and records in
// `orden` the group-order position of every row.
void OrdenaFilasPorGrupo(MatrizF& m, const std::vector<int>& grupos, Arreglo1<std::int32_t>& orden);
// Inverse of OrdenaFilasPorGrupo: row i becomes the row at position orden(i).
void RestituyeFilas(MatrizF& m, const Arreglo1<std::int32_t>& orden);
// First row of each group g = 1..numGrupos given the group of each row; a
// single 1 with fewer than two groups.
Arreglo1<std::int32_t> PrimerasFilasGrupos(const std::vector<int>& grupos, int numGrupos);

// Heads and pressures of a node from its record.
float AlturaNodo(int tipo, int indice);       // pond at its initial level
float AlturaNodoActual(int tipo, int indice); // pond at its current level
float PresionNodo(int tipo, int indice);
// Cavitation test of pump p.
bool CavitaBomba(int p);

// First and last NODOS_CR rows of drip lateral i.
int PrimerSubnodoRuta(int i);
int UltimoSubnodoRuta(int i);

// Magnitude below which a returned element flow, velocity or head loss is stored as 0.
float ValorDespreciable();

} // namespace ombrex::Calculo

namespace ombrex::MDIMain {

// Reports the solver status of the last call (Estado().MS, INFMS).
void mensajerror();
// Model node of a solver node number in the numbering of the last packing;
// both outputs unchanged for a number outside every range.
void TipoDeNodo(int numero, int& tipo, int& indice);
// The node's 10-character label as stored; "" outside every range.
std::string OrdenDeNodo(int numero);

// Menu commands "Calcular", "Recalcular" and "Automático". From the tool
// bar's button the refusals put "Pulse el botón Quitar Colores." on a line of its own.
void calcula_Click(bool desdeBarra = false);
void recalcula_Click();
void aut_Click();

} // namespace ombrex::MDIMain

namespace ombrex::ApoyoEmisores {

// The emitters' discharge laws as one extra singular loss on each emitter's own pipe.
void AgregaPerdidasEmisores();
void QuitaPerdidasEmisores();
// Adds emitter i's loss and returns the pipe that received it; throws
// std::length_error when that pipe's list is full.
int AgregaPerdidaEmisor(int i);
void QuitaPerdidaEmisor(int i);
// False, after saying which pipe, when some emitter's pipe has no room left
// for one more singular loss.
bool CabenPerdidasEmisores();
// False, after saying which, when an emitter's own pipe is missing or does
// not end at that emitter (its law would act on a stranger pipe).
bool TuberiasPropiasEmisores();

// Adds the emitter losses and removes them when it goes out of scope, on
// every way out.
class Guarda {
  public:
    Guarda();
    ~Guarda();
    // Removes them now (once).
    void Quita();
    Guarda(const Guarda&) = delete;
    Guarda& operator=(const Guarda&) = delete;

  private:
    std::vector<int> tubos_; // the pipe of every loss put on, in order
};

} // namespace ombrex::ApoyoEmisores
