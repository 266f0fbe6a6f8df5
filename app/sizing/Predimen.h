#pragma once
// The Vandrel predimensioning run: the critical-path sizing of a branched
// network. Path by path (least head to spare per metre of new pipe first) it
// plans a uniform gradient, takes the least-cost continuous diameters for the
// head available (a Lagrange multiplier over the class's price law), turns
// them into commercial pipes, raises lines that run too fast and buys missing
// head at least extra cost per metre gained. A pumped supply without a given
// head is first sized for least yearly cost of pipes and energy.
//
// Works on vandrel() after the data treatment. A stop (catalogue unable to
// serve a line, no price law) warns, cancels the wizard and leaves
// ExportacionAbortada set. Buying head for a short node never stops the run:
// a raise the catalogue cannot serve is passed over, and a node no line can
// help is left short for the report to show.
namespace ombrex::Predimen {

void Predimensiona();

// The steps, for the tests.
bool BuscaCaminoCritico();
void CalculaAlturasObjetivo();
// False (warned and cancelled) when no class of the default material has a
// usable price law; `economico` also asks for an exponent above 0.
bool EligeLeyPrecios(bool economico);
void DiametrosEconomicos();
void CalculaPresionCabecera();
// At most `pasadas` passes (the run allows 100).
void DiametrosContinuos(int pasadas = 100);
void AsignaDiametrosComerciales();
void EligeTuboComercial(int linea);
int BuscaMaterialesCandidatos(float objetivo, float presion);
float CoeficienteMargenDiametro(int linea);
float CoeficienteMargenLongitud(int linea);
void CorrigeVelocidades();
void CalculaAlturasCamino(int s);
void CorrigePresiones();
void CalculaAlturasRed();
void CalculaCostes();

// Head loss of a line with diameter D and material m (its own roughness when
// it has one), updating its friction factor.
float PerdidaLinea(int linea, float D, int m);
// Sets the run's arrays and factors as a run starts them.
void IniciaEstado();

} // namespace ombrex::Predimen
