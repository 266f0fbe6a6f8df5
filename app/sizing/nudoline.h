#pragma once
// The checks every sizing path runs first: the network must be strictly
// branched, with one head of Id 0 and numeric node Ids, within the packages'
// limits; then its line table (dimensionado().Lineas), one row per pipe, is
// built. Also the number readers of the wizard's boxes.
//
// Every refusal beeps and shows its warning ("Ombrex") once; the network is
// never changed. Callers set OpcionCaudales (and ModoExportacion) first and
// run CreaTablaLineas only when CompruebaRedRamificada passed.
#include <cstdint>
#include <string>

namespace ombrex::nudoline {

// 1 when the network may be exported, 0 when it was refused. Sets NumLineas.
int CompruebaRedRamificada();
// Builds rows 1 … NumConducciones of the line table, NivelCabecera and, without
// a pump, the head pressure "D" 0; then checks that at most one line leaves the
// head and that every line reaches it going upstream. 1 on success, 0 refused.
int CreaTablaLineas();

// Leaves ok alone when the Id reads as the number 0, else warns and sets it to 0.
void CompruebaIdCabecera(const std::string& id, int& ok);
// The node number 0 … 999 of an Id, or a warning and ok = 0.
void CompruebaIdNudo(const std::string& id, std::int16_t& numero, int& ok);

// Removes every blank from the text (in place) and reads it; estado 1 when valid.
void LeeNumeroSinEspacios(std::string& texto, int& estado, float& valor);
// Readers of the wizard's boxes. On a bad text they beep, warn and set the flag
// (2, or 0 for the line flow); the value is then left alone.
void LeeDecimalPositivo(const std::string& texto, float& valor, int& bandera);
void LeeEnteroPositivo(const std::string& texto, std::int16_t& valor, int& bandera);
void LeeCaudalLinea(const std::string& texto, float& valor, int& bandera);

} // namespace ombrex::nudoline
