/*
 * Creates the shared sizing data, with its defaults, on first use.
 */
#include "DatosVandrel.h"

namespace ombrex {

DatosVandrel& vandrel() {
    static DatosVandrel d;
    return d;
}

} // namespace ombrex
