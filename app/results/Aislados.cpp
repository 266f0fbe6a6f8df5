#include "Aislados.h"

#include "Alfabetico.h"
#include "FicheroSeguro.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace ombrex::Aislados {

std::vector<std::string>& Lista() {
    static std::vector<std::string> l;
    return l;
}

namespace {

// The message of a reading that stopped: description, then its number.
void Falla(std::vector<std::string>& lista, const std::string& descripcion, int numero) {
    Ui().Pita();
    lista.clear();
    MsgBox("Error en fichero" + descripcion + formato::Entero(numero), Icono::Aviso);
}

bool Separador(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

// The error number of a failure to open or read: the ones the file
// functions have always given for a missing file, a path or a refused access.
int NumeroError(int e) {
    switch (e) {
    case ENOENT:
        return 53;
    case EACCES:
    case EPERM:
        return 75;
    default:
        return 57;
    }
}

} // namespace

std::vector<std::string> LeeAislados(const std::string& fichero, const Enlaces& e) {
    std::vector<std::string>& lista = Lista();
    lista.clear();
    std::string contenido, error;
    errno = 0;
    if (!LeeFicheroEntero(fichero, contenido, &error)) {
        Falla(lista, error, NumeroError(errno));
        return lista;
    }
    std::size_t i = 0;
    const std::size_t n = contenido.size();
    while (true) {
        while (i < n && Separador(contenido[i]))
            ++i;
        if (i >= n) break;
        std::size_t j = i;
        while (j < n && !Separador(contenido[j]))
            ++j;
        int numero = 0;
        const auto r = std::from_chars(contenido.data() + i, contenido.data() + j, numero);
        int tipo = -1, indice = 0;
        if (r.ec == std::errc() && r.ptr == contenido.data() + j && e.TipoDeNodo)
            e.TipoDeNodo(numero, tipo, indice);
        if (tipo < 0) {
            // Not a number of the failed calculation's numbering.
            Falla(lista, "Número de nodo no válido", 13);
            return lista;
        }
        if (e.MarcaNodo) e.MarcaNodo(tipo, indice);
        lista.push_back(e.OrdenDeNodo ? e.OrdenDeNodo(numero) : std::string());
        i = j;
    }
    std::stable_sort(lista.begin(), lista.end(), [](const std::string& a, const std::string& b) {
        return Alfabetico::ClaveTexto(a) < Alfabetico::ClaveTexto(b);
    });
    return lista;
}

} // namespace ombrex::Aislados
