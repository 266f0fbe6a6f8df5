#include "Prefijos.h"

#include "Texto.h"
#include "VENTANA.h"

namespace ombrex::prefijos {

std::string RotuloUnir(const std::string& rutaRed) {
    return "Prefijo para Etiquetas de " + VENTANA::TituloDeRuta(rutaRed);
}

std::string Corta(const std::string& t, int maximo) {
    std::size_t i = 0;
    int n = 0;
    while (i < t.size()) {
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
            if (n == maximo) break;
            ++n;
        }
        ++i;
    }
    return t.substr(0, i);
}

void AceptaUnir(PrefijosUnir& p, const std::string& uno, const std::string& dos) {
    p.PrefijoUno = Corta(uno, MaxPrefijoUnir);
    p.PrefijoDos = Corta(dos, MaxPrefijoUnir);
}

void AceptaPegar(EstadoPrograma& e, const std::string& t) {
    const std::string s = Corta(t, MaxPrefijoPegar);
    if (s.empty()) {
        e.PegarConPrefijo = false;
        return;
    }
    e.PegarConPrefijo = true;
    e.PrefijoPegar = texto::Rellena(s, MaxPrefijoPegar);
}

void CancelaPegar(EstadoPrograma& e) {
    e.PegarConPrefijo = false;
}

} // namespace ombrex::prefijos
