#include "EdicionRed.h"
#include "Portapapeles.h"
#include "TiposNodo.h"

namespace ombrex::dialogos {

int MueveNodo(int tipo, int indice, int nuevo, Red& r) {
    Nodos::borranodoviejo(tipo, indice, r);
    int* n = ContadorNodos(nuevo, r);
    const int nueva = ++*n;
    // The moved node's ends first, then the ends of the later nodes of its old kind.
    Module3::CambiaNodoEnElementos(tipo, indice, nuevo, nueva, r);
    Nodos::ActualizaIndiceNodosElementos(tipo, indice, r);
    return nueva;
}

} // namespace ombrex::dialogos
