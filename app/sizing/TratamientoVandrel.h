#pragma once
// The Vandrel data treatment: the read tables become a tree the engine can
// walk (node i the downstream node of line i, NudoArriba the index of the
// line above), with design flows, the supply's reference head, static
// pressures and the yearly cost of a metre of pumping head. Its findings are
// treatment codes, reported together (which cancels the run).
namespace ombrex::Trat_Datos {

void TrataDatos();

// NudoArriba of every connected line back to the upstream node number.
void RestauraNudosArriba();
void CalculaPresionesEstaticas();

// Standard normal quantile of p from the table (p unchanged).
float InversaNormal(float p);

float ProbabilidadNudo(int i);
float CaudalMedioNudo(int i);
float VarianzaNudo(int i);

// The steps, for the tests.
void OrdenaNudos();
void EnlazaLineas();
// False when some line cannot be reached from the supply line (code 1000).
bool OrdenaLineasDesdeCabecera();
void CalculaCaudalesDiseno();
void CompruebaAlturaCabecera();
void CalculaCosteBombeo();

} // namespace ombrex::Trat_Datos
