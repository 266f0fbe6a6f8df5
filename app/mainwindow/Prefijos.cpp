/*
 * Turns the texts typed in the prefix dialogs into stored values. Both accept functions cut their
 * input first, so what is tested or stored is already within its limit. The merge writes to the
 * caller's struct, the paste to the program state.
 */
#include "Prefijos.h"

#include "InterfazUsuario.h"
#include "Texto.h"
#include "VENTANA.h"
#include "ficheros_red.h"

namespace ombrex::prefijos {

std::string RotuloUnir(const std::string& rutaRed) {
    return "Prefijo para Etiquetas de " + VENTANA::TituloDeRuta(rutaRed);
}

// Counts UTF-8 lead bytes and stops at the first one beyond the limit, so no character is split:
// "añob" cut to 2 keeps the three bytes of "añ".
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

int AceptaUnir(PrefijosUnir& p, const std::string& uno, const std::string& dos) {
    const std::string a = Corta(uno, MaxPrefijoUnir), b = Corta(dos, MaxPrefijoUnir);
    // Such a character would be stored as "?", and two labels could meet there.
    for (int caja : {1, 2})
        if (!ficheros::TextoGuardable(caja == 1 ? a : b)) {
            MsgBox(ficheros::MensajeTextoNoGuardable);
            return caja;
        }
    p.PrefijoUno = a;
    p.PrefijoDos = b;
    return 0;
}

void AceptaPegar(EstadoPrograma& e, const std::string& t) {
    const std::string s = Corta(t, MaxPrefijoPegar);
    if (s.empty()) {
        // PrefijoPegar keeps its old text here, so the flag must be read before it.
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
