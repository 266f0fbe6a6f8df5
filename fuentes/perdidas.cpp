#include "perdidas.h"

#include "global2.h"

namespace solver::PERDIDAS {

namespace G = GLOBAL2;

void CALCULO_PERDIDAS() {
    G::INICIO_BUCLE_ELEMT();
    while (G::HAY_ELEMT())
        G::ASIGNA_DH(G::ALT_PIEZ_NI() - G::ALT_PIEZ_NF());
}

} // namespace solver::PERDIDAS

namespace solver::CAUDALES {

namespace G = GLOBAL2;

void CALCULO_CAUDALES() {
    G::INICIO_BUCLE_TIPOK1();
    while (G::HAY_ELEMT_TIPOK1()) {
        // Controlling and passive valves keep the flow their unknown gave them.
        if (G::ES_VAREG() && !G::VR_CERRADA()) continue;
        G::ASIGNA_CAUDAL_ACTUAL(G::KC() * G::DH_ELEM());
    }
}

} // namespace solver::CAUDALES
