// The node dialog's "Aceptar": the checks of one node, of a selection, and the
// writes that follow only when every check has passed.
#include "VentanaNodos.h"

#include "Capacidad.h"
#include "Enganches.h"
#include "EstadoLeyenda.h"
#include "KORBA.h"
#include "Module3.h"
#include "Red.h"
#include "Texto.h"
#include "TiposNodo.h"
#include "ficheros_red.h"

#include <cmath>

namespace ombrex::dialogos {

namespace T = CodigoTipoNodo;
using kit::Caja;
using kit::EnBlanco;
using kit::Numero;
using kit::Vacia;

namespace {

// Checks what was typed in the node dialog and stores it in the network in two phases. Aceptar
// sends modes 2 and 4 to ModificaNodosSeleccion and the others to ModificaNodoMostrado. The check
// methods parse the boxes into a Plan, whose hay... flags say which values a selection edit may
// write; some values are taken from the working set w instead, which the stores read directly. A
// refusal ends the path before the GuardaEstado hook and the first write. EscribeUno and
// EscribeSeleccion then write without looking at the ranges again.
const char* const AccionNodo = "Cambios en Ventana Nodo";
const char* const NoValido = "Número no válido";
const char* const Pendiente = "La pendiente debe ser mayor de 0º y menor de 90º";

// Compares the key of every node label but one with `clave` without building a text per node.
bool MismaClave(const std::string& guardado, const std::string& clave) {
    // Spaces at both ends are skipped by moving two indexes, so the usual comparison builds no
    // string. Only the stored label is raised to upper case here, which means `clave` must already
    // be a key made by texto::Clave. For example " p12 " against "P12" leaves three bytes, and p
    // becomes P before the test.
    std::size_t a = 0, b = guardado.size();
    while (a < b && guardado[a] == ' ')
        ++a;
    while (b > a && guardado[b - 1] == ' ')
        --b;
    if (b - a < clave.size()) return false;
    // Labels are mostly ASCII: compare those bytes directly, fall back for the rest.
    if (b - a == clave.size()) {
        bool ascii = true;
        for (std::size_t i = 0; i < clave.size(); ++i) {
            const unsigned char g = static_cast<unsigned char>(guardado[a + i]);
            // A byte of 0x80 or above belongs to a non-ASCII character, whose upper case cannot be
            // had by subtracting 32, so the decision is left to texto::Clave.
            if (g >= 0x80) {
                ascii = false;
                break;
            }
            const char m = (g >= 'a' && g <= 'z') ? static_cast<char>(g - 32) : static_cast<char>(g);
            if (m != clave[i]) return false;
        }
        if (ascii) return true;
    }
    return texto::Clave(guardado) == clave;
}

} // namespace

// ------------------------------------------------------------------ Aceptar

void ControlNodos::Aceptar() {
    if (!ficheros::TextoGuardable(f.etiq.texto)) {
        Rechaza(f.etiq, ficheros::MensajeComentarioNoGuardable);
        return;
    }
    if (dedonde == 2 || dedonde == 4)
        ModificaNodosSeleccion(f.tn);
    else
        ModificaNodoMostrado();
    // Both branches set HayErrorDatos to 0 before their checks, so a value left here comes from
    // this run, and the dialog then stays open with its boxes as they are.
    if (HayErrorDatos == 0) f.Visible = false;
}

bool ControlNodos::ComprobarIdNodo() {
    const std::string id = f.id.texto;
    auto refusa = [&](const char* m) { return Rechaza(f.id, m, kit::Forma::SinMarca); };
    if (id.empty()) return refusa("Todo nodo debe tener un identificador");
    if (!kit::CaracteresIdValidos(id))
        return refusa("El identificador del nodo sólo puede contener caracteres alfanuméricos");
    const std::string clave = texto::Clave(id);
    const Red& r = red();
    bool repetido = false;
    // Walks the node kinds by their codes, so a kind is searched only if its code lies between
    // NodoUnion and NodoDobleCondicion. An id is therefore unique across these kinds, not just
    // within one.
    for (int k = T::NodoUnion; k <= T::NodoDobleCondicion && !repetido; ++k) {
        const int n = Module3::NumNodosDeTipo(k, r);
        for (int i = 1; i <= n && !repetido; ++i) {
            // The slot the dialog shows is skipped, otherwise storing a node without renaming it
            // would be refused as a duplicate of itself.
            if (k == tiponodo && i == indicenodo) continue;
            ConNodoConId(r, k, i, [&](const auto& x) { repetido = MismaClave(x.Id.str(), clave); });
        }
    }
    // An emitter shows its own pipe's label: a node may not take it either.
    for (int i = 1; i <= r.NumEmisores && !repetido; ++i) {
        const int c = r.Emisores[i].IndConduccion;
        if (r.Conducciones.Valido(c)) repetido = MismaClave(r.Conducciones[c].Id.str(), clave);
    }
    if (repetido) return refusa("Ya existe algún nodo con ese identificador");
    return true;
}

bool ControlNodos::ComprobarDatosComunesNodo(Plan& p) {
    // The box itself is rewritten trimmed and in upper case, because EscribeUno later takes the id
    // from the box and not from the Plan.
    kit::Cambia(f.id, texto::Mayusculas(kit::Recorta(f.id.texto)));
    bool bien = ComprobarIdNodo();
    // A refused Id does not stop the coordinates: a wrong one gives a second message.
    const auto x = Numero(f.Text3[0]);
    // Coordinates must be zero or more, whereas the elevation only has to be a number: -3 is
    // refused here and accepted as an elevation.
    if (!x || *x < 0) {
        Rechaza(f.Text3[0], " Valor de la Coordenada no válida");
        return false;
    }
    const auto y = Numero(f.Text3[1]);
    if (!y || *y < 0) {
        Rechaza(f.Text3[1], " Valor de la Coordenada no válida");
        return false;
    }
    const auto cota = Numero(f.Text3[2]);
    if (!cota) {
        Rechaza(f.Text3[2], " Valor de la Cota no válida");
        return false;
    }
    // The three values reach the Plan together, after all of them have been read. That also
    // happens when the id was refused, so success must be judged by the result or by
    // HayErrorDatos, not by a filled Plan.
    p.x = *x;
    p.y = *y;
    p.cota = *cota;
    return bien;
}

// Set pressure of a known-consumption node: -1 when blank and not regulated.
bool ControlNodos::CompruebaPresionConsumo(Plan& p) {
    // The flag matters in mode 4, where EscribeSeleccion writes the set pressure only if the box
    // held something; the other modes store regulacion[0] in any case.
    p.hayRegulacion[0] = !Vacia(f.reg[0]);
    if (EnBlanco(f.reg[0]) && !f.Regula) {
        p.regulacion[0] = -1;
        return true;
    }
    const auto v = Numero(f.reg[0]);
    if (!v || *v < 0) return Rechaza(f.reg[0], "Presión de consigna no válida");
    p.regulacion[0] = *v;
    return true;
}

// The demand of an outlet: 0 closes it, which only the open/close tool does.
bool ControlNodos::CompruebaDemanda(bool hidrante, Plan& p) {
    const auto d = Numero(f.cons[1]);
    if (!d) return Rechaza(f.cons[1], "Demanda no válida");
    if (*d == 0) {
        Rechaza(std::string(hidrante ? "Los hidrantes" : "Los nodos de consumo") +
                    " se cierran con\n\rla herramienta Abrir/Cerrar Hidrantes",
                kit::Forma::Informacion);
        CambiaCi(100);
        return false;
    }
    p.demanda = *d;
    return true;
}

// The four regulation rows of a hydrant in a selection: each tested when its
// box is not blank or "Regulación" is ticked; otherwise -1.
bool ControlNodos::CompruebaFilasRegulacion(Plan& p, bool todas) {
    // `positivo` chooses the lower bound of a row: true asks for more than 0, false also accepts
    // 0. So 0 passes in the second row and is refused in the other three. The row order is the one
    // the stores use for regulacion: set pressure, Ks, KsParc, N.
    struct Fila {
        bool positivo;
        const char* mensaje;
    };
    // The one-node store and the selection stores name the hydrant's Ks differently.
    const Fila filas[4] = {{true, "Presión de consigna no válida"},
                           {false, todas ? "Ks de Hidrante no válido" : "Ks Hidrante no válido"},
                           {true, "Ks Parcela no válido"},
                           {true, "N Parcela no válida"}};
    for (std::size_t i = 0; i < 4; ++i) {
        Caja& c = f.reg[i];
        p.hayRegulacion[i] = !Vacia(c);
        // Without a data option there is no demand to work a blank plot
        // coefficient out from: each hydrant keeps its own.
        if (i == 2 && dedonde == 4 && !p.hayOpcion && EnBlanco(c)) {
            // With the flag off EscribeSeleccion does not touch KsParc. regulacion[2] is not
            // assigned in this case, and CompruebaLimitesHidrantes returns on the same blank box
            // before reading it.
            p.hayRegulacion[i] = false;
            continue;
        }
        if (!todas && EnBlanco(c) && !f.Regula) {
            p.regulacion[i] = -1;
            continue;
        }
        const auto v = Numero(c);
        if (!v || (filas[i].positivo ? *v <= 0 : *v < 0)) return Rechaza(c, filas[i].mensaje);
        p.regulacion[i] = *v;
    }
    return true;
}

// The opening boxes of a selection edit that are not empty. Their refusals
// leave the legend flag as it was.
bool ControlNodos::CompruebaApertura(Plan& p) {
    static const char* const mensajes[3] = {"Superficie regada no válida", "Caudal ficticio no válido",
                                            "El rendimiento debe estar entre 0 y 1"};
    for (std::size_t i = 0; i < 3; ++i) {
        p.hayApertura[i] = !Vacia(f.pr[i]);
        if (!p.hayApertura[i]) continue;
        const auto v = Numero(f.pr[i]);
        // All three must be above 0 and only the third has an upper bound: 0.85 and 1 pass as
        // efficiency, 1.2 is refused.
        if (!v || *v <= 0 || (i == 2 && *v > 1))
            return Rechaza(f.pr[i], mensajes[i], kit::Forma::Marca, false);
        p.apertura[i] = *v;
    }
    return true;
}

// One node (modes 1 and 3): the kind's own boxes.
bool ControlNodos::CompruebaUno(int tipo, Plan& p) {
    switch (tipo) {
    case T::Balsa: {
        for (std::size_t i = 0; i < 5; ++i) {
            const auto v = Numero(f.ba[i]);
            if (!v || *v < 0) return Rechaza(f.ba[i], NoValido);
            p.balsa[i] = *v;
        }
        // The loop above lets 0 through, so the slope needs its own test with both ends excluded:
        // 45 passes, 0 and 90 do not.
        if (!(p.balsa[0] > 0 && p.balsa[0] < 90)) return Rechaza(f.ba[0], Pendiente);
        const float max = p.balsa[2], min = p.balsa[3], ini = p.balsa[4];
        // The initial level must lie between the other two, ends included. With maximum 4 and
        // minimum 1, an initial 2.5 passes and 5 is refused.
        if (!(min <= ini && ini <= max))
            return Rechaza("Los niveles máximo, mínimo e inicial no son lógicos", kit::Forma::SoloMensaje);
        return true;
    }
    case T::NodoPresionRegulada: {
        const auto v = Numero(f.Text4);
        if (!v) return Rechaza(f.Text4, NoValido);
        p.altura = *v;
        return true;
    }
    case T::NodoDobleCondicion: {
        const auto d = Numero(f.cons[0]);
        if (!d) return Rechaza(f.cons[0], NoValido);
        const auto q = Numero(f.cons[1]);
        if (!q) return Rechaza(f.cons[1], NoValido);
        const auto h = Numero(f.Text4);
        if (!h) return Rechaza(f.Text4, NoValido);
        p.dotacion = *d;
        p.demanda = *q;
        p.altura = *h;
        return true;
    }
    case T::NodoConsumoConocido: {
        // The test is on the exact text "0". It skips Calcula and sets the working degrees of
        // freedom to -1, but the demand is still tested afterwards, so a zero ends in the message
        // about the open/close tool unless the pressure is refused first. A text such as "0.0"
        // goes through Calcula.
        if (f.cons[1].texto == "0") {
            w.GradosLibertad = -1;
            f.Proba.clear();
        } else if (!Calcula()) {
            return false;
        }
        return CompruebaPresionConsumo(p) && CompruebaDemanda(false, p);
    }
    case T::Hidrante: {
        if (!Calcula()) return false;
        if (f.Regula) {
            if (!CompruebaFilasRegulacion(p, true)) return false;
        } else {
            p.regulacion = {-1, -1, -1, -1};
        }
        return CompruebaDemanda(true, p);
    }
    default:
        return true;
    }
}

// A selection (modes 2 and 4): the checks every selected node of the kind shares.
bool ControlNodos::CompruebaSeleccion(int tipo, Plan& p) {
    // Mode 2 writes the shared data in full, while mode 4 takes an empty box as "leave each node
    // as it is" and records that in the hay... flags.
    const bool parcial = dedonde == 4;
    p.hayComentario = !parcial || !EnBlanco(f.etiq);
    p.hayOpcion = f.DotaDato || f.GLDato;
    switch (tipo) {
    case T::Balsa:
        for (std::size_t i = 0; i < 5; ++i) {
            p.hayBalsa[i] = !parcial || !Vacia(f.ba[i]);
            if (!p.hayBalsa[i]) continue;
            const auto v = Numero(f.ba[i]);
            if (!v || *v < 0) return Rechaza(f.ba[i], NoValido);
            p.balsa[i] = *v;
        }
        if (p.hayBalsa[0] && !(p.balsa[0] > 0 && p.balsa[0] < 90)) return Rechaza(f.ba[0], Pendiente);
        return true;
    case T::NodoPresionRegulada: {
        p.hayAltura = !parcial || !Vacia(f.Text4);
        if (!p.hayAltura) return true;
        const auto v = Numero(f.Text4);
        if (!v) return Rechaza(f.Text4, NoValido);
        p.altura = *v;
        return true;
    }
    case T::NodoDobleCondicion: {
        // Allocation and demand share one condition and are written as a pair: in mode 4 both need
        // DotaDato ticked and a demand box that is not empty.
        p.hayDotacion = p.hayDemanda = !parcial || (f.DotaDato && !Vacia(f.cons[1]));
        if (!parcial || f.DotaDato) {
            const auto d = Numero(f.cons[0]);
            if (!d) return Rechaza(f.cons[0], NoValido);
            const auto q = Numero(f.cons[1]);
            if (!q) return Rechaza(f.cons[1], NoValido);
            p.dotacion = *d;
            p.demanda = *q;
        }
        p.hayAltura = !parcial || !Vacia(f.Text4);
        if (p.hayAltura) {
            const auto h = Numero(f.Text4);
            if (!h) return Rechaza(f.Text4, NoValido);
            p.altura = *h;
        }
        return true;
    }
    case T::NodoConsumoConocido:
        if (!Calcula()) return false;
        if (!CompruebaPresionConsumo(p)) return false;
        // A full edit ends here, so hayDotacion and hayDemanda keep the values Plan starts with;
        // the assignments below serve mode 4 alone.
        if (!parcial) return CompruebaDemanda(false, p);
        if (p.hayOpcion && !CompruebaDemanda(false, p)) return false;
        p.hayDotacion = p.hayOpcion && !Vacia(f.cons[0]);
        p.hayDemanda = p.hayOpcion && !Vacia(f.cons[1]);
        return CompruebaApertura(p);
    case T::Hidrante:
        if (!Calcula()) return false;
        // The regulation rows go first because CompruebaLimitesHidrantes, last in this chain,
        // works with the regulacion values they leave.
        if (!CompruebaFilasRegulacion(p, false)) return false;
        if (!parcial) return CompruebaDemanda(true, p);
        if (p.hayOpcion && !CompruebaDemanda(true, p)) return false;
        p.hayDotacion = p.hayOpcion && !Vacia(f.cons[0]);
        p.hayDemanda = p.hayOpcion && !Vacia(f.cons[1]);
        return CompruebaApertura(p) && CompruebaLimitesHidrantes(p);
    default:
        return true;
    }
}

// Mode 4 on hydrants with "Regulación" ticked and no data option: a typed
// plot coefficient is bounded by each hydrant's own set pressure / demand ^ N.
bool ControlNodos::CompruebaLimitesHidrantes(const Plan& p) {
    if (p.hayOpcion || !f.Regula || EnBlanco(f.reg[2])) return true;
    const Red& r = red();
    const float ksParc = p.regulacion[2];
    for (int k = 1; k <= r.NumNodosSeleccionados; ++k) {
        if (TipoPar(r.NodosSeleccionados, k) != T::Hidrante) continue;
        const int i = IndicePar(r.NodosSeleccionados, k);
        if (!r.Hidrantes.Valido(i)) continue;
        const auto& h = r.Hidrantes[i];
        if (h.Demanda == 0) continue;
        // A value typed for the whole selection replaces the hydrant's own and a blank box leaves
        // it, so one coefficient can pass for one hydrant and fail for the next.
        const float pc = EnBlanco(f.reg[0]) ? h.PresiónConsigna : p.regulacion[0];
        const float n = EnBlanco(f.reg[3]) ? h.N : p.regulacion[3];
        // For a set pressure of 30, a demand of 4 and N = 0.5 the power is 2 and the limit 15: a
        // coefficient of 15 passes and 16 is refused. An infinite or undefined limit is ignored.
        // The first hydrant that fails ends the check of the whole selection.
        const float limite = pc / std::pow(h.Demanda, n);
        if (std::isfinite(limite) && ksParc > limite)
            return Rechaza(f.reg[2], "Para N Parcela = " + kit::Texto(n) + "\n\r" +
                                         "Ks Parcela debe ser menor de " + kit::Texto(limite));
    }
    return true;
}

void ControlNodos::ModificaNodoMostrado() {
    KORBA::GuardaVisibilidadVentanas();
    HayErrorDatos = 0;
    int tipo = f.tn;
    // A consumption node without a data option would store a stale allocation.
    if ((tipo == T::NodoConsumoConocido || tipo == T::Hidrante) && !f.DotaDato && !f.GLDato) ClickDotaDato();
    Plan p;
    // A refused Id still lets the coordinates be checked: HayErrorDatos says whether anything was refused.
    ComprobarDatosComunesNodo(p);
    if (HayErrorDatos || !CompruebaUno(tipo, p)) return;

    Red& r = red();
    const bool nuevo = dedonde == 3;
    const bool mueve = !nuevo && tipo != tiponodo;
    int* n = ContadorNodos(tipo, r);
    if (!n) return;
    // A new node and one that changes kind both take one more slot in the target kind. With a
    // capacity of 100 and 99 nodes the new one gets slot 100; with 100 nodes it is refused. The
    // test comes before GuardaEstado, so a refusal records no state.
    if ((nuevo || mueve) && *n >= CapacidadNodos(tipo, r)) {
        leyenda::Leyenda().EstaLeyendaOculta = false;
        // Set by hand because this refusal does not pass through Rechaza; Aceptar reads it to keep
        // the dialog open.
        HayErrorDatos = 1;
        NETS::AvisoCapacidad(CapacidadNodos(tipo, r), NETS::PluralNodo(tipo));
        return;
    }
    // Called after the last check and before the first write, so that the hook runs on the network
    // as it was.
    LlamaGancho(Ganchos().GuardaEstado, std::string(AccionNodo));
    int indice = indicenodo;
    if (nuevo) {
        // Slots are numbered from 1, so the raised counter is itself the index of the new node.
        // VaciaRanura follows because EscribeUno sets only the fields the dialog edits.
        indice = ++*n;
        VaciaRanura(tipo, indice, r);
    } else if (mueve) {
        // MueveNodo needs the old pair, so tiponodo and indicenodo are changed only after it; from
        // then on the dialog points to the new slot.
        indice = MueveNodo(tiponodo, indicenodo, tipo, r);
        VaciaRanura(tipo, indice, r);
        // The selection lists name the old pair.
        LlamaGancho(Ganchos().QuitaSeleccion);
        tiponodo = tipo;
        indicenodo = indice;
    }
    EscribeUno(tipo, indice, p);
    estado().ModoResultados = 0;
    estado().RedModificada = true;
    LlamaGancho(Ganchos().DibujaMapa);
    kit::MuestraLeyendas();
}

void ControlNodos::ModificaNodosSeleccion(int tipo) {
    HayErrorDatos = 0;
    Plan p;
    const auto cota = Numero(f.Text3[2]);
    p.hayCota = dedonde == 2 || !Vacia(f.Text3[2]);
    if (p.hayCota && !cota) {
        Rechaza(f.Text3[2], "Valor de la Cota no válida");
        return;
    }
    if (cota) p.cota = *cota;
    if (!CompruebaSeleccion(tipo, p)) return;

    Red& r = red();
    LlamaGancho(Ganchos().GuardaEstado, std::string(AccionNodo));
    // The selection can mix kinds, and only the pairs of the edited kind are written.
    for (int k = 1; k <= r.NumNodosSeleccionados; ++k)
        if (TipoPar(r.NodosSeleccionados, k) == tipo)
            EscribeSeleccion(tipo, IndicePar(r.NodosSeleccionados, k), p);
    estado().RedModificada = true;
    // Results stay: the nodes are painted again in one pass over the map.
    LlamaGancho(Ganchos().DibujaMapa);
}

// ------------------------------------------------------------------ writes

void ControlNodos::EscribeUno(int tipo, int indice, const Plan& p) {
    Red& r = red();
    const std::string id = kit::Recorta(f.id.texto);
    std::string comentario = kit::Recorta(f.etiq.texto);
    if (comentario.empty()) comentario = "!";
    const std::int16_t sorteo = f.DotaDato ? 0 : 1;
    // What a known-consumption node and a hydrant share.
    auto salida = [&](auto& n, float& superficie) {
        // The surface is passed separately because the two records name that field differently,
        // SuperfRegada and SuperficieRegada. The demand comes from the Plan, while allocation,
        // surface, fictitious flow, efficiency, probability and degrees of freedom come from w, so
        // the working set must still be the one just checked.
        n.Cota = p.cota;
        n.Dotación = w.Dotacion;
        n.Demanda = n.DemandaAnterior = p.demanda;
        superficie = w.Superficie;
        n.CaudalFicticio = w.CaudalFicticio;
        n.Rendimiento = w.Rendimiento;
        n.Probabilidad = w.Probabilidad;
        n.GradosLibertad = w.GradosLibertad;
        n.Regulación = f.Regula ? 1 : 0;
        n.PresiónConsigna = p.regulacion[0];
        n.TipoSorteo = sorteo;
    };
    ConNodoConId(r, tipo, indice, [&](auto& n) {
        n.X = p.x;
        n.Y = p.y;
        n.Id = id;
        n.Comentario = comentario;
    });
    switch (tipo) {
    case T::NodoUnion:
        r.NodosUnion[indice].Cota = p.cota;
        break;
    case T::Embalse:
        r.Embalses[indice].Lámina = p.cota;
        break;
    case T::Balsa: {
        auto& b = r.Balsas[indice];
        b.Cota = p.cota;
        b.Pendiente = p.balsa[0];
        b.Sección = p.balsa[1];
        b.NivMax = p.balsa[2];
        b.NivMin = p.balsa[3];
        b.NivInicial = b.NivActual = p.balsa[4];
        break;
    }
    case T::NodoPresionRegulada:
        r.NodosPresionRegulada[indice].Cota = p.cota;
        r.NodosPresionRegulada[indice].AlturaPresión = p.altura;
        break;
    case T::NodoConsumoConocido: {
        auto& c = r.NodosConsumoConocido[indice];
        salida(c, c.SuperfRegada);
        break;
    }
    case T::Hidrante: {
        auto& h = r.Hidrantes[indice];
        salida(h, h.SuperficieRegada);
        h.Ks = p.regulacion[1];
        h.KsParc = p.regulacion[2];
        h.N = p.regulacion[3];
        break;
    }
    case T::NodoSinCondicion:
        r.NodosSinCondicion[indice].Cota = p.cota;
        break;
    case T::NodoDobleCondicion: {
        auto& d = r.NodosDobleCondicion[indice];
        d.Cota = p.cota;
        d.Dotación = p.dotacion;
        d.Demanda = p.demanda;
        d.AlturaPresión = p.altura;
        break;
    }
    default:
        break;
    }
}

void ControlNodos::EscribeSeleccion(int tipo, int indice, const Plan& p) {
    Red& r = red();
    const int* n = ContadorNodos(tipo, r);
    if (!n || indice < 1 || indice > *n) return; // a stale pair of the selection
    const bool parcial = dedonde == 4;
    std::string comentario = kit::Recorta(f.etiq.texto);
    // Only a junction gets the empty-comment mark in a selection.
    if (tipo == T::NodoUnion && comentario.empty()) comentario = "!";
    if (p.hayComentario) ConNodoConId(r, tipo, indice, [&](auto& n) { n.Comentario = comentario; });
    if (p.hayCota) {
        if (tipo == T::Embalse)
            r.Embalses[indice].Lámina = p.cota;
        else
            ConNodo(r, tipo, indice, [&](auto& n) {
                // The test is made at compile time for each record type, so a kind with no Cota
                // field compiles and is left alone.
                if constexpr (requires { n.Cota; }) n.Cota = p.cota;
            });
    }
    auto consumo = [&](auto& n, float& superficie) {
        if (p.hayDotacion) n.Dotación = w.Dotacion;
        if (p.hayDemanda) n.Demanda = n.DemandaAnterior = p.demanda;
        // Pointers to the three fields in the order of p.apertura, so one loop serves them: mode 2
        // copies the working values, mode 4 only the boxes that were typed.
        float* apertura[3] = {&superficie, &n.CaudalFicticio, &n.Rendimiento};
        const float trabajo[3] = {w.Superficie, w.CaudalFicticio, w.Rendimiento};
        for (std::size_t i = 0; i < 3; ++i) {
            if (!parcial)
                *apertura[i] = trabajo[i];
            else if (p.hayApertura[i])
                *apertura[i] = p.apertura[i];
        }
        if (!parcial || p.hayOpcion) {
            n.Probabilidad = w.Probabilidad;
            n.GradosLibertad = w.GradosLibertad;
        }
        // In mode 4 the tick can only turn regulation on; left unticked, it keeps what each node
        // had.
        if (!parcial)
            n.Regulación = f.Regula ? 1 : 0;
        else if (f.Regula)
            n.Regulación = 1;
        if (!parcial || p.hayRegulacion[0]) n.PresiónConsigna = p.regulacion[0];
    };
    switch (tipo) {
    case T::Balsa: {
        auto& b = r.Balsas[indice];
        // Same order as p.balsa; changing one without the other would store a value in the wrong
        // field.
        float* campos[5] = {&b.Pendiente, &b.Sección, &b.NivMax, &b.NivMin, &b.NivInicial};
        for (std::size_t i = 0; i < 5; ++i)
            if (p.hayBalsa[i]) *campos[i] = p.balsa[i];
        b.NivActual = b.NivInicial;
        break;
    }
    case T::NodoPresionRegulada:
        if (p.hayAltura) r.NodosPresionRegulada[indice].AlturaPresión = p.altura;
        break;
    case T::NodoDobleCondicion: {
        auto& d = r.NodosDobleCondicion[indice];
        if (p.hayDotacion) {
            d.Dotación = p.dotacion;
            d.Demanda = p.demanda;
        }
        if (p.hayAltura) d.AlturaPresión = p.altura;
        break;
    }
    case T::NodoConsumoConocido: {
        auto& c = r.NodosConsumoConocido[indice];
        consumo(c, c.SuperfRegada);
        if (f.DotaDato)
            c.TipoSorteo = 0;
        else if (f.GLDato)
            c.TipoSorteo = 1;
        break;
    }
    case T::Hidrante: {
        auto& h = r.Hidrantes[indice];
        consumo(h, h.SuperficieRegada);
        // Row 0, the set pressure, belongs to consumo, so the three pointers answer to rows 1 to 3
        // and are read with i - 1.
        float* campos[3] = {&h.Ks, &h.KsParc, &h.N};
        for (std::size_t i = 1; i < 4; ++i)
            if (!parcial || p.hayRegulacion[i]) *campos[i - 1] = p.regulacion[i];
        // Every hydrant keeps its own data option in a full selection edit.
        if (parcial) {
            if (f.DotaDato)
                h.TipoSorteo = 0;
            else if (f.GLDato)
                h.TipoSorteo = 1;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace ombrex::dialogos
