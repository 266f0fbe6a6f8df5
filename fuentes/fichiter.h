#pragma once
// The iteration log "iterac.dat": one block of fixed-format lines per Newton
// iteration, so that a user can see where a calculation converges slowly.
#include <cstdio>
#include <string>

namespace solver::fichiter {

// Fixed-width fields of the log. A value that does not fit fills its field with '*'.
std::string CampoI(int w, long long v);     // integer, right-aligned
std::string CampoF(int w, int d, double v); // fixed point, d decimals
std::string CampoE(int w, int d, double v); // 0.ddddE±ee

// What one block shows.
struct DatosBloque {
    int iteracion = 0;
    float maxRes = 0;
    int nodMaxRes = 1; // position in the unknown vector
    int nn = 0, nbr = 0, ngelesd = 0;
    float errh = 0;
    int nodMaxH = 1; // head position
    float errCaud = 0;
    int ordenElemMaxQ = 0; // number shown for the element of the largest flow change
    double tiempo = 0;     // seconds of clock 1 so far
};

// The block's text: 8 or 9 lines and an empty line, in Windows-1252, '\n' ends.
std::string Bloque(const DatosBloque& d);

// The open log ("iterac.dat" in the current folder), null when closed.
std::FILE*& Unidad53();
// Creates "iterac.dat" anew; false when it cannot be created (the run goes on without a log).
bool AbreLog();
// Closes the log; closing a closed log does nothing.
void CierraLog();
// Writes text to the log when it is open.
void EscribeLog(const std::string& texto);

// Writes the block of the iteration just finished (after the error measures),
// with clock 1 stopped while writing.
void GUARDAR_ITERACION(int iteracion);

} // namespace solver::fichiter
