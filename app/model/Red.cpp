/*
 * Holds the two program-wide instances, each built on first use.
 */
#include "Red.h"

namespace ombrex {

Red& red() {
    static Red r;
    return r;
}

EstadoPrograma& estado() {
    static EstadoPrograma e;
    return e;
}

} // namespace ombrex
