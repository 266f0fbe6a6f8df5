#pragma once
// A network pipe found again in the pipe catalogue: its commercial pipe
// reference and price.
#include "Red.h"

namespace ombrex::dao {
class BaseDatos;
}

namespace ombrex::KORBA {

// Both outputs 0, then: the first "MATERIAL" row whose maker and description
// are the pipe's (trimmed) and whose "coefrugosidad" is its roughness × 1000;
// the first class of that material whose "Descripcion" is the pipe's class;
// the first commercial pipe of that class whose "Referencia", read as a
// number, is its nominal diameter × 1000. On a full match the outputs take
// its "IDRefTub" and "Precio/ml". `b` is the program's open pipe catalogue
// unless given; a catalogue that is not open or cannot be read gives 0 and 0.
void LeeTuberiaCatalogo(int indice, long long& referencia, double& precio, const Red& r = red());
void LeeTuberiaCatalogo(int indice, long long& referencia, double& precio, dao::BaseDatos& b,
                        const Red& r = red());

} // namespace ombrex::KORBA
