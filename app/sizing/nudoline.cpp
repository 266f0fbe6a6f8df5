/*
 * Checks that the drawn network is a tree that can be sized, and turns its pipes into the line
 * table. CompruebaRedRamificada goes first and judges by counts; CreaTablaLineas relies on the
 * single head and single pump it guarantees, fills row i from pipe i, and checks labels and
 * connections on the way. A refusal shows its message at once and comes back as 0 or as a changed
 * flag, so callers need not report it again. Rows written before a refusal stay in the table,
 * which is complete only after a return of 1.
 */
#include "nudoline.h"

#include "Asistente.h"
#include "Dimensionado.h"
#include "InterfazUsuario.h"
#include "NUMEROS.h"
#include "Red.h"
#include "noveda.h"

#include <cmath>
#include <string_view>

namespace ombrex::nudoline {
namespace {

namespace T = CodigoTipoNodo;
using varsdi1::Salto;

void Rechaza(const std::string& mensaje) {
    Ui().Pita();
    MsgBox(mensaje, Icono::Aviso);
}

// Drops the space character wherever it stands, inside the text too: "1 2" becomes "12". Tabs and
// other blanks are kept.
std::string SinBlancos(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += c;
    return r;
}

// A whole number: its integer part equals it in single precision.
bool EsEntero(float v) {
    // 12.0 passes and 12.5 does not. From 8388608 upwards a float has no fractional part left, so
    // this test sets no limit on size and the callers add their own range.
    return std::trunc(v) == v;
}

const char* Paquete() {
    return dimensionado().ModoExportacion == 0 ? "Kelvora" : "Vandrel";
}

// Kind and index of the head node: the reservoir, else the pond, else the
// regulated-pressure node (the composition check leaves exactly one).
void NudoCabecera(int& tipo, int& indice) {
    const Red& r = red();
    // Elements count from 1, so the only head is number 1 of its kind.
    indice = 1;
    tipo = r.NumEmbalses > 0 ? T::Embalse : r.NumBalsas > 0 ? T::Balsa : T::NodoPresionRegulada;
}

// A reservoir gives its level directly, a pond its elevation plus initial level, a regulated node
// its elevation plus pressure head: a pond at 100 with 3.5 of water gives 103.5. Another kind of
// node or an invalid index gives 0.
float NivelDe(int tipo, int indice) {
    float nivel = 0;
    const Red& r = red();
    if (tipo == T::Embalse && r.Embalses.Valido(indice)) nivel = r.Embalses[indice].Lámina;
    if (tipo == T::Balsa && r.Balsas.Valido(indice))
        nivel = r.Balsas[indice].Cota + r.Balsas[indice].NivInicial;
    if (tipo == T::NodoPresionRegulada && r.NodosPresionRegulada.Valido(indice))
        nivel = r.NodosPresionRegulada[indice].Cota + r.NodosPresionRegulada[indice].AlturaPresión;
    return nivel;
}

const std::string kSentido = "En Kelvora en cada línea el nudo aguas arriba y el nudo aguas abajo son ";

} // namespace

// Stops at the first failing condition, so the user sees one message at a time. The order matters:
// the head can be identified only once the count below has shown that there is exactly one.
int CompruebaRedRamificada() {
    const Red& r = red();
    auto& d = dimensionado();
    const std::string p = Paquete();
    auto falla = [](const std::string& m) {
        Rechaza(m);
        return 0;
    };
    if (r.NumNodosSinCondicion > 0) return falla(p + " no permite nudos sin condición");
    if (r.NumNodosDobleCondicion > 0) return falla(p + " no permite nudos de doble condición");
    if (r.NumEmisores > 0) return falla(p + " no permite nudos emisor");
    if (r.NumValvulasRegulacion > 0) return falla(p + " no permite el uso de válvulas.");
    if (r.NumElesks > 0) return falla(p + " no permite el uso de tuberías sin condición.");
    if (r.NumEmbalses + r.NumBalsas + r.NumNodosPresionRegulada != 1)
        return falla("Número de nudos de cabecera no válido. " + p + " sólo permite un nudo de cabecera");
    int tipo = 0, indice = 0, ok = 1;
    NudoCabecera(tipo, indice);
    // The check only ever clears ok, which is why it starts at 1. It has already shown its own
    // message, so the return is silent.
    CompruebaIdCabecera(noveda::IdNodo(tipo, indice), ok);
    if (ok == 0) return 0;
    if (r.NumBombas > 1)
        return falla("Número de bombas no válido. " + p + " sólo permite tener " + Salto +
                     "una bomba, que debe estar en la cabecera");
    if (r.NumBombas == 1) {
        // Since there is a single head, a start node of one of these three kinds has to be that
        // head.
        const int inicio = r.Bombas[1].TipoNodoInicial;
        if (inicio != T::Embalse && inicio != T::Balsa && inicio != T::NodoPresionRegulada)
            return falla(p + " sólo permite tener una bomba, que debe estar en la cabecera");
    }
    const int lineas = r.NumConducciones + r.NumElesks;
    // The cap keeps the cast within 16 bits: 40000 lines would be stored as 32767. The limit test
    // that follows uses the uncapped count.
    d.NumLineas = static_cast<std::int16_t>(lineas > 32767 ? 32767 : lineas);
    if (lineas > kMaxLineas)
        return falla(p + " sólo permite redes ramificadas de hasta " + std::to_string(kMaxLineas) +
                     " líneas.");
    const int nudos = r.NumNodosUnion + r.NumEmbalses + r.NumBalsas + r.NumNodosPresionRegulada +
                      r.NumNodosConsumoConocido + r.NumHidrantes + r.NumNodosSinCondicion +
                      r.NumNodosDobleCondicion + r.NumEmisores;
    // A tree has one node more than it has links, and the pump is a link too: 10 pipes and a pump
    // need 12 nodes. A surplus means separate pieces, a shortage means a loop.
    if (nudos != lineas + r.NumBombas + 1) return falla("La red no es estrictamente ramificada.");
    return 1;
}

int CreaTablaLineas() {
    const Red& r = red();
    auto& d = dimensionado();
    TablaLineas& t = d.Lineas;
    const int n = r.NumConducciones;
    // Rows are used from 1 to n, so the table has to be larger than n.
    t.Redimensiona(n + 2);

    // The head, and the pump's outlet when there is a pump.
    int tipo = 0, indice = 0;
    std::string salidaBomba;
    const bool bomba = r.NumBombas == 1;
    if (bomba) {
        tipo = r.Bombas[1].TipoNodoInicial;
        indice = r.Bombas[1].IndNodoInicial;
        // With a pump, the label of its outlet is kept because the pipe leaving it will be treated
        // as leaving the head.
        salidaBomba = noveda::IdNodo(r.Bombas[1].TipoNodoFinal, r.Bombas[1].IndNodoFinal);
    } else {
        NudoCabecera(tipo, indice);
    }
    d.NivelCabecera = NivelDe(tipo, indice);
    // With a pump the two head pressure fields are left as they were; without one they are reset
    // here.
    if (!bomba) {
        d.TipoPresionCabecera = "D";
        d.PresionCabecera = 0;
    }

    for (int i = 1; i <= n; ++i) {
        const auto& c = r.Conducciones[i];
        const auto fila = static_cast<std::size_t>(i);
        int ok = 1;
        const std::string idInicio = noveda::IdNodo(c.TipoNodoInicial, c.IndNodoInicial);
        std::int16_t numero = 0;
        // The pump gets no row. If it runs from the head to node 5, the pipe that starts at 5 is
        // stored as starting at 0. Without a pump the head's own label reads as zero and gives the
        // same result through the branch below.
        if (bomba && idInicio == salidaBomba) {
            t.NudoAguasArriba[fila] = 0;
        } else {
            CompruebaIdNudo(idInicio, numero, ok);
            if (ok == 0) return 0;
            t.NudoAguasArriba[fila] = numero;
        }

        const int opcion = d.OpcionCaudales;
        const int tf = c.TipoNodoFinal, fi = c.IndNodoFinal;
        if (tf == T::NodoUnion) {
            t.CotaAguasAbajo[fila] = noveda::CotaNodo(tf, fi);
            // Options 1 and 3 take demands from the network and clear the line flow; 3 also fills
            // the irrigated area. Option 2 is handled further down. A junction consumes nothing,
            // so its figures are zero.
            if (opcion == 1 || opcion == 3) {
                t.DemandaAguasAbajo[fila] = 0;
                t.CaudalLinea[fila] = 0;
            }
            if (opcion == 3) t.SuperficieAguasAbajo[fila] = 0;
        } else if (tf == T::NodoConsumoConocido || tf == T::Hidrante) {
            // Demand and area stay zero if the index is not valid, and the elevation of the row is
            // then not written.
            float demanda = 0, superficie = 0;
            if (tf == T::NodoConsumoConocido && r.NodosConsumoConocido.Valido(fi)) {
                const auto& nd = r.NodosConsumoConocido[fi];
                t.CotaAguasAbajo[fila] = nd.Cota;
                demanda = nd.Demanda;
                superficie = nd.SuperfRegada;
            } else if (tf == T::Hidrante && r.Hidrantes.Valido(fi)) {
                const auto& nd = r.Hidrantes[fi];
                t.CotaAguasAbajo[fila] = nd.Cota;
                demanda = nd.Demanda;
                superficie = nd.SuperficieRegada;
            }
            if (opcion == 1 || opcion == 3) {
                t.DemandaAguasAbajo[fila] = demanda;
                t.CaudalLinea[fila] = 0;
            }
            if (opcion == 3) t.SuperficieAguasAbajo[fila] = superficie;
        } else {
            // A pipe ending in any other kind of node is refused. The direction in which it was
            // drawn counts: the same pipe with its ends swapped would have the head upstream and
            // pass this point.
            const char* que = tf == T::Embalse ? "El embalse" : (tf == T::Balsa ? "La balsa " : "El nudo ");
            std::string m;
            if (tf == T::Embalse)
                m = std::string("En Kelvora en cada línea el nudo aguas arriba y el nudo aguas abajo ") +
                    Salto + "son según el SENTIDO DE CIRCULACIÓN DEL AGUA.  " + que + Salto +
                    " no se puede localizar como nudo aguas abajo de ninguna línea.";
            else if (tf == T::Balsa)
                m = kSentido + Salto + "según el SENTIDO DE CIRCULACIÓN DEL AGUA.  " + que + Salto +
                    "no se puede localizar como nudo aguas abajo de ninguna línea.";
            else
                m = kSentido + Salto + "según el SENTIDO DE CIRCULACIÓN DEL AGUA.  " + que + Salto +
                    "presión de regulación no se puede localizar como nudo aguas abajo de ninguna línea.";
            Rechaza(m);
            return 0;
        }

        CompruebaIdNudo(noveda::IdNodo(tf, fi), numero, ok);
        if (ok == 0) return 0;
        t.NudoAguasAbajo[fila] = numero;
        // At most one line may arrive at each node, which makes the way upstream unique for the
        // walk below. With pipes 1 to 4 and 2 to 4, the second is refused when it finds 4 in an
        // earlier row.
        for (int j = 1; j < i; ++j)
            if (t.NudoAguasAbajo[static_cast<std::size_t>(j)] == numero) {
                Rechaza(
                    kSentido + Salto + "según el SENTIDO DE CIRCULACIÓN DEL AGUA.  El nudo " +
                    std::to_string(numero) + " " + Salto +
                    "es nudo aguas abajo de dos líneas, y Kelvora no permite tener dos líneas con el mismo " +
                    Salto + "nudo aguas abajo.");
                return 0;
            }
        t.LongitudLinea[fila] = c.Longitud;
        if (opcion == 2) {
            t.DemandaAguasAbajo[fila] = 0;
            float q = 0;
            int bandera = 1;
            // Under option 2 the flow of each line is read from the comment text of its pipe, and
            // one that is not a number stops the whole table. The demand is zeroed because the
            // line flow is given directly.
            LeeCaudalLinea(c.Comentario.str(), q, bandera);
            if (bandera == 0) return 0;
            t.CaudalLinea[fila] = q;
        }
    }

    // Counting nodes and lines lets a detached loop through; the head must be
    // left by one line only, and every line must reach it going upstream.
    int deCabecera = 0;
    for (int i = 1; i <= n; ++i)
        if (t.NudoAguasArriba[static_cast<std::size_t>(i)] == 0) ++deCabecera;
    // Only an excess is refused here. If no line leaves the head, the walk below fails at its
    // first line, since no path can arrive at 0.
    if (deCabecera > 1) {
        Rechaza(
            "El nudo de cabecera siempre llevará el identificativo de cero y nunca podrá salir más de una "
            "línea de él.");
        return 0;
    }
    for (int i = 1; i <= n; ++i) {
        std::int32_t arriba = t.NudoAguasArriba[static_cast<std::size_t>(i)];
        int pasos = 0;
        while (arriba != 0) {
            int siguiente = 0;
            for (int j = 1; j <= n && siguiente == 0; ++j)
                if (t.NudoAguasAbajo[static_cast<std::size_t>(j)] == arriba) siguiente = j;
            // No feeding line means a piece cut off from the head. More than n steps means that
            // some line was visited twice, so the walk is going round a loop and would not end.
            if (siguiente == 0 || ++pasos > n) {
                Rechaza("La red no es estrictamente ramificada.");
                return 0;
            }
            arriba = t.NudoAguasArriba[static_cast<std::size_t>(siguiente)];
        }
    }
    return 1;
}

// On failure it sets ok to 0 and on success leaves it alone, so the caller must start it at 1.
void CompruebaIdCabecera(const std::string& id, int& ok) {
    int estado = 0;
    float v = 0;
    NUMEROS::LeeNumero(SinBlancos(id), estado, v);
    if (estado == 1 && v == 0) return;
    Rechaza(std::string("Etiqueta identificadora de nudo de cabecera no válido.") + Salto +
            "Éste debe ser cero para Kelvora.");
    ok = 0;
}

// Writes numero only on success and ok only on failure. Zero is accepted because the head itself
// comes through here as the upstream node of a pipe; 999 passes, while 1000, -1 and 12.5 are
// refused.
void CompruebaIdNudo(const std::string& id, std::int16_t& numero, int& ok) {
    int estado = 0;
    float v = 0;
    NUMEROS::LeeNumero(SinBlancos(id), estado, v);
    if (estado == 1 && EsEntero(v) && v >= 0 && v <= 999) {
        numero = static_cast<std::int16_t>(v);
        return;
    }
    Rechaza(std::string("Etiqueta identificadora de nudo no válido.  Kelvora sólo permite como ") + Salto +
            "como identificadores de los nudos números positivos menores de 1000.");
    ok = 0;
}

// Also rewrites the caller's text without its spaces, which is why the readers below hand it a
// copy.
void LeeNumeroSinEspacios(std::string& texto, int& estado, float& valor) {
    texto = SinBlancos(texto);
    NUMEROS::LeeNumero(texto, estado, valor);
}

// Zero is accepted. On failure valor keeps its previous content and bandera becomes 2; success
// does not touch bandera, so the caller must set it beforehand.
void LeeDecimalPositivo(const std::string& texto, float& valor, int& bandera) {
    std::string copia = texto;
    int estado = 0;
    float v = 0;
    LeeNumeroSinEspacios(copia, estado, v);
    if (estado == 1 && v >= 0) {
        valor = v;
        return;
    }
    Rechaza("Número no válido.  Éste debe ser un nº decimal positivo");
    bandera = 2;
}

// Same contract as LeeDecimalPositivo, for whole numbers. The range is tested before the cast,
// which could not hold a larger value.
void LeeEnteroPositivo(const std::string& texto, std::int16_t& valor, int& bandera) {
    std::string copia = texto;
    int estado = 0;
    float v = 0;
    LeeNumeroSinEspacios(copia, estado, v);
    // Above 32767 the number has no place in the field: refused like any other.
    if (estado == 1 && EsEntero(v) && v >= 0 && v <= 32767) {
        valor = static_cast<std::int16_t>(v);
        return;
    }
    Rechaza("Número no válido.  Éste debe ser un nº entero positivo");
    bandera = 2;
}

// Accepts any number, negative ones included, and marks failure with 0 instead of the 2 of the
// readers above; CreaTablaLineas tests for that 0.
void LeeCaudalLinea(const std::string& texto, float& valor, int& bandera) {
    std::string copia = texto;
    int estado = 0;
    float v = 0;
    LeeNumeroSinEspacios(copia, estado, v);
    if (estado == 1) {
        valor = v;
        return;
    }
    Rechaza("El caudal de línea no es válido.  Este debe ser un número decimal y no un string");
    bandera = 0;
}

} // namespace ombrex::nudoline
