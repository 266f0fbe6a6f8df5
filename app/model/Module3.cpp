/*
 * Resets the network to empty and answers how many nodes it has or can hold. IniciaRed runs the
 * Vacia functions over the live arrays and their clipboard twins, then refreshes the annotations,
 * preferences and coordinate shift. Each Vacia function names the fields it clears, so a field
 * added to a record keeps its old value through a reset until it is named there too. The counting
 * functions read only the counts and capacities, never the records.
 */
#include "Module3.h"

#include "Ajustes.h"
#include "ficheros.h"

#include <utility>

namespace ombrex::Module3 {

void VaciaNodoUnion(RegNodoUnion& n) {
    n.X = n.Y = n.Cota = n.AlturaPiezomCalc = 0;
    n.Id.Blanquea();
    n.Comentario.Blanquea();
}

void VaciaEmbalse(RegEmbalse& n) {
    n.X = n.Y = n.Lámina = n.ConsumoCalc = 0;
    n.Id.Blanquea();
    n.Comentario.Blanquea();
}

void VaciaBalsa(RegBalsa& n) {
    n.X = n.Y = n.Cota = n.Sección = n.Pendiente = 0;
    n.NivMax = n.NivMin = n.NivInicial = n.NivActual = n.ConsumoCalc = 0;
    n.Id.Blanquea();
    n.Comentario.Blanquea();
}

void VaciaNodoPresionRegulada(RegNodoPresionRegulada& n) {
    n.X = n.Y = n.Cota = n.AlturaPresión = n.ConsumoCalc = 0;
    n.Id.Blanquea();
    n.Comentario.Blanquea();
}

void VaciaNodoConsumoConocido(RegNodoConsumoConocido& n) {
    n.X = n.Y = n.Cota = 0;
    // Input data and values carried over from earlier work, such as DemandaAnterior, are cleared
    // together, so a reused slot starts with no previous demand.
    n.Dotación = n.Demanda = n.DemandaAnterior = n.Probabilidad = 0;
    n.SuperfRegada = n.CaudalFicticio = n.Rendimiento = n.GradosLibertad = 0;
    n.Regulación = 0;
    n.PresiónConsigna = 0;
    n.TipoSorteo = n.TipoProb = 0;
    n.AltPiezCalc = 0;
    n.Id.Blanquea();
    n.Comentario.Blanquea();
}

void VaciaHidrante(RegHidrante& n) {
    n.X = n.Y = n.Cota = 0;
    n.Dotación = n.Demanda = n.DemandaAnterior = n.PresiónConsigna = 0;
    n.Ks = n.N = n.KsParc = 0;
    n.Probabilidad = n.SuperficieRegada = n.CaudalFicticio = n.Rendimiento = n.GradosLibertad = 0;
    n.Regulación = n.TipoSorteo = n.TipoProb = 0;
    n.AltPiezCalc = n.ConsumoCalc = 0;
    n.Id.Blanquea();
    n.Comentario.Blanquea();
}

// The discharge law goes too: a reused slot must not inherit the last
// emitter's coefficient once the network file carries it.
void VaciaEmisor(RegEmisor& n) {
    n.X = n.Y = n.Cota = 0;
    // Pipes are numbered from 1, so 0 ties the emitter to no pipe.
    n.IndConduccion = 0;
    n.ConsumoCalc = 0;
    n.KsEmisor = n.NEmisor = 0;
}

void VaciaNodoSinCondicion(RegNodoSinCondicion& n) {
    n.X = n.Y = n.Cota = n.AltPiezCalc = n.ConsumoCalc = 0;
    n.Id.Blanquea();
    n.Comentario.Blanquea();
}

void VaciaNodoDobleCondicion(RegNodoDobleCondicion& n) {
    n.X = n.Y = n.Cota = n.AlturaPresión = n.Dotación = n.Demanda = 0;
    n.Id.Blanquea();
    n.Comentario.Blanquea();
}

// The lists stay allocated; their counts go to 0.
void VaciaConduccion(RegConduccion& c) {
    // Kind and index are cleared as a pair, because an index means something only within the array
    // of its kind. Index 0 matches no node, as nodes count from 1.
    c.TipoNodoInicial = c.TipoNodoFinal = c.IndNodoInicial = c.IndNodoFinal = 0;
    c.NumVertices = 0;
    c.Longitud = c.DiametroInterior = c.DiametroNominal = c.Rugosidad = 0;
    c.Fabricante.Blanquea();
    c.Timbraje.Blanquea();
    c.Material.Blanquea();
    c.Id.Blanquea();
    c.Comentario.Blanquea();
    c.Cerrado = c.ValvAntirretorno = c.GrupoDiseñoInverso = 0;
    c.CaudalCalc = c.Velocidad = c.PérdidaCarga = 0;
    c.PorcentajeCierre = c.KsVálvula = 0;
    // With the counts at 0, whatever the lists still hold is no longer in use; readers must go by
    // the count and not by the size of the list.
    c.NumAccesorios = c.NumPérdidas = 0;
    // The accumulated sums and extremes go with the results, so figures from an earlier pipe in
    // this slot cannot mix with new ones.
    c.SumaVelocidad = c.MaxVelocidad = c.MinVelocidad = 0;
    c.SumaCaudal = c.MaxCaudal = c.MinCaudal = 0;
    c.SumaPerdidaUnitaria = c.MaxPerdidaUnitaria = c.MinPerdidaUnitaria = 0;
    c.Seleccionado = 0;
    c.Anotacion.clear();
    c.Anotacion2.clear();
    // The one text here that is reset to "0" and not to blank.
    c.TipoVálvula = "0";
}

void VaciaConsumoEnRuta(RegConsumoEnRuta& c) {
    c.TipoNodoInicial = c.TipoNodoFinal = c.IndNodoInicial = c.IndNodoFinal = 0;
    // As with a pipe's vertices, only the count is reset; the subnodes themselves are not touched
    // here.
    c.NumSubnodos = 0;
    c.LongitudTotal = 0;
    c.Id.Blanquea();
    c.Comentario.Blanquea();
    c.PérdidaCarga = 0;
    c.MaxCaudal = c.SumaCaudal = c.MinCaudal = 0;
    c.MaxVelocidad = c.MinVelocidad = c.SumaVelocidad = 0;
    c.Seleccionado = 0;
    c.Anotacion.clear();
    c.Anotacion2.clear();
}

namespace {

// Blanks the arrays over their whole range and not just up to the count, so slots left behind by
// earlier deletions are cleaned as well. The cost therefore depends on the size of the arrays, not
// on how many records are in use. The clipboard twin gets the same treatment, which leaves nothing
// to paste from the previous network.
template <class R, class F> void Vacia(Arreglo1<R>& a, int& num, Arreglo1<R>& copia, int& numCopia, F vacia) {
    num = 0;
    for (R& x : a)
        vacia(x);
    numCopia = 0;
    for (R& x : copia)
        vacia(x);
}

} // namespace

void IniciaRed(Red& r) {
    // One group, not zero, is the empty state; a new InstantaneaRed starts with the same value.
    r.NumGruposDiametro = 1;
    r.NumGruposRugosidad = 1;

    // The array, its count, the clipboard array, its count and the blanking function must all
    // belong to the same kind. The compiler checks the record types but not the two counts, which
    // are plain integers.
    Vacia(r.NodosUnion, r.NumNodosUnion, r.CopiaNodosUnion, r.NumCopiaNodosUnion, VaciaNodoUnion);
    Vacia(r.Embalses, r.NumEmbalses, r.CopiaEmbalses, r.NumCopiaEmbalses, VaciaEmbalse);
    Vacia(r.Balsas, r.NumBalsas, r.CopiaBalsas, r.NumCopiaBalsas, VaciaBalsa);
    Vacia(r.NodosPresionRegulada, r.NumNodosPresionRegulada, r.CopiaNodosPresionRegulada,
          r.NumCopiaNodosPresionRegulada, VaciaNodoPresionRegulada);
    Vacia(r.NodosConsumoConocido, r.NumNodosConsumoConocido, r.CopiaNodosConsumoConocido,
          r.NumCopiaNodosConsumoConocido, VaciaNodoConsumoConocido);
    Vacia(r.Hidrantes, r.NumHidrantes, r.CopiaHidrantes, r.NumCopiaHidrantes, VaciaHidrante);
    Vacia(r.Emisores, r.NumEmisores, r.CopiaEmisores, r.NumCopiaEmisores, VaciaEmisor);
    Vacia(r.NodosSinCondicion, r.NumNodosSinCondicion, r.CopiaNodosSinCondicion, r.NumCopiaNodosSinCondicion,
          VaciaNodoSinCondicion);
    Vacia(r.NodosDobleCondicion, r.NumNodosDobleCondicion, r.CopiaNodosDobleCondicion,
          r.NumCopiaNodosDobleCondicion, VaciaNodoDobleCondicion);
    Vacia(r.Conducciones, r.NumConducciones, r.CopiaConducciones, r.NumCopiaConducciones, VaciaConduccion);
    Vacia(r.ConsumosEnRuta, r.NumConsumosEnRuta, r.CopiaConsumosEnRuta, r.NumCopiaConsumosEnRuta,
          VaciaConsumoEnRuta);

    // Runs once the node slots are blank, so the marking applies to the emptied network.
    ficheros::MarcaAnotacionesNodos(r);
    // Called without r, so emptying any network, not just the default one, reloads the
    // preferences.
    CargaPreferencias();
    // The shift and the coordinates read with it are dropped together, so that the next network
    // does not start with those of the last.
    r.XMinimaLeida = 0;
    r.YMinimaLeida = 0;
    r.XLeidas.clear();
    r.YLeidas.clear();
}

int NumNodos(const Red& r) {
    // Pipes, laterals, valves and pumps do not count, so a network with only those still gives 0.
    // A new node kind has to be added both here and in CuentaYCapacidad.
    return r.NumNodosUnion + r.NumEmbalses + r.NumBalsas + r.NumNodosPresionRegulada +
           r.NumNodosConsumoConocido + r.NumHidrantes + r.NumEmisores + r.NumNodosSinCondicion +
           r.NumNodosDobleCondicion;
}

namespace {
// The count and the capacity of one node kind; {0, 0} for any other value.
std::pair<int, int> CuentaYCapacidad(int tipo, const Red& r) {
    // Count and capacity sit side by side in one switch so that the two public queries cannot
    // disagree on which kinds exist.
    switch (tipo) {
    case CodigoTipoNodo::NodoUnion:
        return {r.NumNodosUnion, r.MaxNodosUnion};
    case CodigoTipoNodo::Embalse:
        return {r.NumEmbalses, r.MaxEmbalses};
    case CodigoTipoNodo::Balsa:
        return {r.NumBalsas, r.MaxBalsas};
    case CodigoTipoNodo::NodoPresionRegulada:
        return {r.NumNodosPresionRegulada, r.MaxNodosPresionRegulada};
    case CodigoTipoNodo::NodoConsumoConocido:
        return {r.NumNodosConsumoConocido, r.MaxNodosConsumoConocido};
    case CodigoTipoNodo::Hidrante:
        return {r.NumHidrantes, r.MaxHidrantes};
    case CodigoTipoNodo::NodoSinCondicion:
        return {r.NumNodosSinCondicion, r.MaxNodosSinCondicion};
    case CodigoTipoNodo::NodoDobleCondicion:
        return {r.NumNodosDobleCondicion, r.MaxNodosDobleCondicion};
    case CodigoTipoNodo::Emisor:
        return {r.NumEmisores, r.MaxEmisores};
    default:
        return {0, 0};
    }
}
} // namespace

int NumNodosDeTipo(int tipo, const Red& r) {
    return CuentaYCapacidad(tipo, r).first;
}

int MaxNodosDeTipo(int tipo, const Red& r) {
    return CuentaYCapacidad(tipo, r).second;
}

void VaciaContadoresCopia(Red& r) {
    // Only the counts change: the copied records stay in their slots, unlike in IniciaRed, which
    // blanks them. The clipboard counts of pipes and laterals are left as they are.
    r.NumCopiaNodosUnion = r.NumCopiaEmbalses = r.NumCopiaBalsas = 0;
    r.NumCopiaNodosPresionRegulada = r.NumCopiaNodosConsumoConocido = r.NumCopiaHidrantes = 0;
    r.NumCopiaEmisores = r.NumCopiaNodosSinCondicion = r.NumCopiaNodosDobleCondicion = 0;
}

} // namespace ombrex::Module3
