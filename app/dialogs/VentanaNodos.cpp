/*
 * Drives the node dialog: fills the form fields in f from a network record or from the default
 * settings, reacts to edits, and works out demand, probability and regulation values into w. An
 * opener first lays the form out for the kind, then fills the boxes, and shows the dialog last,
 * because showing may block until it is hidden. Boxes are filled through the same handlers that
 * serve user edits, so allocation, opening bar and demand stay linked whichever side changes. One
 * controller object serves the whole program, so flags such as PoneDatosRegula carry over from one
 * opening to the next unless an opener resets them.
 */
#include "VentanaNodos.h"

#include "Ajustes.h"
#include "Capacidad.h"
#include "Enganches.h"
#include "EstadoLeyenda.h"
#include "FormatoNumero.h"
#include "KORBA.h"
#include "Module3.h"
#include "Red.h"
#include "Texto.h"
#include "TiposNodo.h"
#include "ficheros.h"
#include "noveda.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ombrex::dialogos {

namespace T = CodigoTipoNodo;
using kit::Caja;
using kit::EnBlanco;
using kit::Numero;
using kit::Vacia;

namespace {

// Shown in place of a figure when the probability is -1, the mark for not computed.
const char* const NoActiva = "Probabilidad no activa";

// Compares text, not value: a blank box or "0.0" does not count as zero here.
bool EsCero(const Caja& c) {
    return c.texto == "0";
}

std::string TextoProbabilidad(float p) {
    return "Probabilidad = " + formato::Fijo(p, 3);
}

const char* const DemandaCerrada = "Demanda no válida. Los nodos de consumo se cierran con\n\r"
                                   "               la herramienta Abrir/Cerrar Hidrantes";

} // namespace

// The static local is built on the first call and every caller gets the same object.
ControlNodos& VentanaNodos() {
    static ControlNodos c;
    return c;
}

ControlNodos::ControlNodos() {
    // Load of the form: item 0 of the kind list.
    f.tn = 0;
    cambiatiponodo();
}

// Returns the refusal result so that a check can report and leave in one statement. HayErrorDatos
// is only raised here; Calcula does not lower it, so its return value is what tells whether the
// current run passed.
bool ControlNodos::Rechaza(Caja& c, const std::string& mensaje, kit::Forma forma, bool leyenda) {
    if (leyenda) ombrex::leyenda::Leyenda().EstaLeyendaOculta = false;
    HayErrorDatos = 1;
    return kit::Rechaza(f, c, mensaje, forma);
}

// For faults that come from several boxes together: no box is passed on, hence the null pointer.
bool ControlNodos::Rechaza(const std::string& mensaje, kit::Forma forma) {
    leyenda::Leyenda().EstaLeyendaOculta = false;
    HayErrorDatos = 1;
    return kit::Rechaza(f, nullptr, mensaje, forma);
}

// ------------------------------------------------------------------ layout

void ControlNodos::cambiatiponodo() {
    // Everything that depends on the kind goes back to a common base before the switch, so each
    // case states only its differences. A field changed in a case but missing from this base would
    // leak into the next kind shown.
    f.EtiquetaCota = "Cota (m)=";
    const int k = f.tn;
    f.Frame1 = {true, 735, 120, 2600, 1815};
    f.Frame2 = {false, 735, 2865, 2900, 1815};
    f.Frame3 = {false, 2700, 120, 2600, 1950};
    f.Frame4 = {false, 2685, 2865, 2900, 1950};
    // Takes the same rectangle as Frame2. No kind may show both: the pond shows Frame2, the two
    // consumption kinds show Frame5.
    f.Frame5 = {false, 735, 2865, 2900, 1815};
    f.Frame6 = {false, 1200, 2865, 2300, 735};
    f.RegulaVisible = false;
    f.FilasKsVisibles = true;
    f.calcVisible = f.GLDatoVisible = f.gLiVisible = true;
    f.Alto = 3600;
    f.TopBotones = 2700;
    f.Icono = k + 1;
    switch (k) {
    case T::NodoUnion:
        f.Titulo = "Nodo de Unión";
        break;
    case T::Embalse:
        f.Titulo = "Nodo Embalse";
        f.EtiquetaCota = "Lámina (m)=";
        break;
    case T::Balsa:
        f.Titulo = "Nodo Balsa";
        f.Frame2.visible = true;
        break;
    case T::NodoPresionRegulada:
        f.Titulo = "Nodo de Presión Regulada";
        f.Frame6.visible = true;
        break;
    case T::NodoConsumoConocido:
    // Both consumption kinds share the tall layout; only the hydrant adds the rows for the Ks and
    // N coefficients.
    case T::Hidrante:
        f.Titulo = k == T::Hidrante ? "Nodo Hidrante Regulador" : "Nodo de Consumo Conocido";
        f.Alto = 5625;
        f.TopBotones = 4825;
        f.Frame3.visible = f.Frame5.visible = f.Frame4.visible = true;
        f.RegulaVisible = true;
        f.FilasKsVisibles = k == T::Hidrante;
        break;
    case T::NodoSinCondicion:
        f.Titulo = "Nodo sin Condición";
        break;
    case T::NodoDobleCondicion:
        f.Titulo = "Nodo de Doble Condición";
        f.Alto = 4200;
        f.TopBotones = 3300;
        // Here Frame3 moves to the right-hand column and Frame6 to the lower left, so both
        // rectangles are replaced whole instead of just being made visible.
        f.Frame3 = {true, 1200, 2850, 2600, 1950};
        f.calcVisible = f.GLDatoVisible = f.gLiVisible = false;
        f.Frame6 = {true, 2650, 105, 2670, 735};
        break;
    default:
        break;
    }
}

void ControlNodos::EligeTipo(int tipo) {
    // The list is locked in modes 2 and 4, and a pick is then ignored. An accepted pick changes
    // the layout only: box contents and tiponodo stay as they were.
    if (tipo < T::NodoUnion || tipo > T::NodoDobleCondicion || !f.tnHabilitada) return;
    f.tn = tipo;
    cambiatiponodo();
}

// ------------------------------------------------------------------ handlers

void ControlNodos::scrolldemanda() {
    // Demand = allocation x bar / 100: an allocation of 2 with the bar at 75 gives 1.5. If the
    // allocation is not a number, the demand stays as it is. The write goes straight to
    // kit::Cambia because CambiaTexto calls back here for this box and would recurse without end.
    if (auto a = Numero(f.cons[0]))
        kit::Cambia(f.cons[1], kit::Texto(*a * static_cast<float>(f.ci) / 100.0f));
}

// Single way in for box changes, from the user or from the fillers. Id and comment are trimmed
// first and then cut, so outer blanks do not use up the permitted width.
void ControlNodos::CambiaTexto(Caja& c, std::string texto) {
    if (&c == &f.id) {
        texto = kit::Corta(kit::Recorta(texto), AnchoId);
    } else if (&c == &f.etiq) {
        texto = kit::Corta(kit::Recorta(texto), AnchoComentario);
    }
    kit::Cambia(c, std::move(texto));
    if (&c == &f.cons[0] || &c == &f.cons[1]) {
        // The demand follows the allocation and the bar: a demand typed by hand is replaced at once.
        scrolldemanda();
        // This path only switches the calculation off; moving the bar through CambiaCi can switch
        // it on again.
        if (EsCero(f.cons[1])) f.calcHabilitado = false;
    }
}

void ControlNodos::CambiaCi(int valor) {
    // Values outside 0 to 100 are pulled to the nearer end, so callers may pass a raw percentage.
    f.ci = valor < 0 ? 0 : (valor > 100 ? 100 : valor);
    scrolldemanda();
    // Must follow scrolldemanda, since it reads the demand text just recomputed.
    f.calcHabilitado = f.ci != 0 && !EsCero(f.cons[1]);
}

void ControlNodos::ClickRegula(bool marcado) {
    f.Regula = marcado;
    f.RegulacionHabilitada = marcado;
}

// The two data options exclude each other, so each click clears the other flag. Both can still be
// off after a selection is opened, and Calcula then skips the demand part.
void ControlNodos::ClickDotaDato() {
    f.DotaDato = true;
    f.GLDato = false;
}

void ControlNodos::ClickGLDato() {
    f.GLDato = true;
    f.DotaDato = false;
}

void ControlNodos::TeclaKsParcela() {
    // With 1, Calcula checks the plot coefficient in the box against its limit; with 0 it writes
    // the limit into the box itself.
    PoneDatosRegula = 1;
}

void ControlNodos::Cancelar() {
    f.Visible = false;
}

void ControlNodos::Ayuda_Click() {
    // Indexed by kind. The last two topics are not in ascending order: kind 6 opens 40 and kind 7
    // opens 39.
    static const int temas[] = {33, 34, 35, 36, 37, 38, 40, 39};
    if (Ayuda && f.tn >= 0 && f.tn <= 7) Ayuda(temas[f.tn]);
}

// ------------------------------------------------------------------ openers

void ControlNodos::Abre() {
    f.foco = "Command1"; // activation: the focus goes to "Aceptar"
    // Set before Muestra, which returns only when the dialog is hidden; setting it afterwards
    // would mark a closed dialog as visible.
    f.Visible = true;
    if (Muestra) Muestra();
}

void ControlNodos::sacaventananodo(int donde, int tipo, int indice) {
    indicenodo = indice;
    tiponodo = tipo;
    dedonde = donde;
    // Mode 2 and mode 4 (a selection) keep the kind fixed.
    f.tnHabilitada = donde != 2 && donde != 4;
    if (tipo >= T::NodoUnion && tipo <= T::NodoDobleCondicion) {
        // A stale index (a record removed since) opens nothing: its store would write past the count.
        if (donde != 4 && (indice < 1 || indice > *ContadorNodos(tipo, red()))) return;
        // The boxes have to be complete before Abre, which may not return until the user has
        // finished.
        Rellena(donde, tipo, indice);
        Abre();
    } else if (tipo == T::Emisor) {
        int conduccion = 0; // mode 4: the emitter dialog keeps its current pipe
        if (donde != 4) {
            const Red& r = red();
            // An index with no emitter behind it is passed on as pipe 0.
            conduccion = r.Emisores.Valido(indice) ? r.Emisores[indice].IndConduccion : 0;
        }
        if (AbreEmisor) AbreEmisor(donde, conduccion);
    }
}

// Loads a record into the boxes. In mode 4 there is no single record to show, so pon replaces each
// text with a blank.
void ControlNodos::Rellena(int donde, int tipo, int indice) {
    const Red& r = red();
    f.tn = tipo;
    // The layout comes first, as it depends on f.tn and resets labels and visibility.
    cambiatiponodo();
    const bool parcial = donde == 4;
    auto pon = [&](Caja& c, const std::string& t) { CambiaTexto(c, parcial ? std::string() : t); };
    std::string id, comentario;
    float x = 0, y = 0;
    ConNodoConId(r, tipo, indice, [&](const auto& n) {
        id = n.Id.Recortado();
        comentario = n.Comentario.Recortado();
        x = n.X;
        y = n.Y;
    });
    pon(f.id, id);
    pon(f.etiq, comentario);
    pon(f.Text3[0], kit::Texto(x));
    pon(f.Text3[1], kit::Texto(y));
    pon(f.Text3[2], kit::Texto(noveda::CotaNodo(tipo, indice, r)));
    // Id and coordinates belong to one node, so a selection shows them grey and locked; mode 2
    // locks them without the grey. The elevation, Text3[2], is left out of this list on purpose of
    // the loop and keeps its state.
    for (Caja* c : {&f.id, &f.Text3[0], &f.Text3[1]}) {
        c->gris = parcial;
        c->habilitada = donde != 2 && donde != 4;
    }
    switch (tipo) {
    case T::Balsa:
        // A selection enters even when the index is not valid, because the five boxes must still
        // be blanked; the empty record only supplies values that pon discards.
        if (r.Balsas.Valido(indice) || parcial) {
            const RegBalsa b = r.Balsas.Valido(indice) ? r.Balsas[indice] : RegBalsa{};
            const float v[5] = {b.Pendiente, b.Sección, b.NivMax, b.NivMin, b.NivInicial};
            for (int i = 0; i < 5; ++i)
                pon(f.ba[static_cast<std::size_t>(i)], kit::Texto(v[i]));
        }
        break;
    case T::NodoPresionRegulada:
        if (r.NodosPresionRegulada.Valido(indice))
            pon(f.Text4, kit::Texto(r.NodosPresionRegulada[indice].AlturaPresión));
        break;
    case T::NodoConsumoConocido:
    case T::Hidrante:
        RellenaConsumo(donde, tipo, indice);
        break;
    case T::NodoDobleCondicion:
        if (parcial) {
            CambiaTexto(f.cons[0], "");
            CambiaTexto(f.cons[1], "");
            CambiaTexto(f.Text4, "");
            CambiaCi(0);
            f.DotaDato = false;
        } else if (r.NodosDobleCondicion.Valido(indice)) {
            const auto& n = r.NodosDobleCondicion[indice];
            CambiaTexto(f.Text4, kit::Texto(n.AlturaPresión));
            CambiaTexto(f.cons[0], kit::Texto(n.Dotación));
            CambiaTexto(f.cons[1], kit::Texto(n.Demanda));
            // The bar is set last because it fixes the demand shown: 1.5 out of 2 gives 75, and
            // CambiaCi recomputes 1.5 from it. A zero allocation has no percentage and would
            // divide by zero.
            if (n.Dotación != 0) CambiaCi(static_cast<int>(std::lround(n.Demanda * 100.0f / n.Dotación)));
            ClickDotaDato();
        }
        break;
    default:
        break;
    }
}

// Fills what the known consumption node and the hydrant have in common, then the hydrant's own
// coefficients.
void ControlNodos::RellenaConsumo(int donde, int tipo, int indice) {
    const Red& r = red();
    const bool hidrante = tipo == T::Hidrante;
    if (donde == 4) {
        for (Caja* c : {&f.cons[0], &f.cons[1], &f.pr[0], &f.pr[1], &f.pr[2], &f.gLi, &f.reg[0]})
            CambiaTexto(*c, "");
        if (hidrante)
            for (int i = 1; i <= 3; ++i)
                CambiaTexto(f.reg[static_cast<std::size_t>(i)], "");
        CambiaCi(0);
        // With neither option chosen, Calcula leaves the demand values in w untouched.
        f.DotaDato = f.GLDato = false;
        f.Proba = NoActiva;
        ClickRegula(false);
        return;
    }
    // The fields both kinds share, read the same way.
    float dot = 0, dem = 0, sup = -1, qf = -1, ren = -1, gl = -1, p = -1, pc = -1;
    int sorteo = 0, regula = 0;
    // Generic because the two record types are unrelated and even name the irrigated area
    // differently, which is why the area comes in as an argument.
    auto lee = [&](const auto& n, float superficie) {
        dot = n.Dotación;
        dem = n.Demanda;
        sup = superficie;
        qf = n.CaudalFicticio;
        ren = n.Rendimiento;
        gl = n.GradosLibertad;
        p = n.Probabilidad;
        pc = n.PresiónConsigna;
        sorteo = n.TipoSorteo;
        regula = n.Regulación;
    };
    if (hidrante) {
        if (!r.Hidrantes.Valido(indice)) return;
        lee(r.Hidrantes[indice], r.Hidrantes[indice].SuperficieRegada);
    } else {
        if (!r.NodosConsumoConocido.Valido(indice)) return;
        lee(r.NodosConsumoConocido[indice], r.NodosConsumoConocido[indice].SuperfRegada);
        f.calcHabilitado = !EsCero(f.cons[1]);
    }
    CambiaTexto(f.cons[0], kit::Texto(dot));
    CambiaTexto(f.cons[1], kit::Texto(dem));
    if (dot != 0) {
        // A demand above its allocation, or negative, puts the bar at an end.
        const float pc100 = dem * 100.0f / dot;
        // Rounding NaN or infinity to an integer has no defined result, so a ratio that overflows
        // becomes 0. Otherwise a demand of 3 over an allocation of 2 gives 150, held at 100.
        CambiaCi(std::isfinite(pc100) ? static_cast<int>(std::lround(std::clamp(pc100, 0.0f, 100.0f))) : 0);
    }
    // Any draw type other than 0 means that the degrees of freedom are the given datum and the
    // allocation is derived from them.
    if (sorteo != 0)
        ClickGLDato();
    else
        ClickDotaDato();
    // -1 stands for a value not given, the same mark Calcula stores for a blank optional box.
    CambiaTexto(f.pr[0], kit::TextoOpcional(sup));
    CambiaTexto(f.pr[1], kit::TextoOpcional(qf));
    CambiaTexto(f.pr[2], kit::TextoOpcional(ren));
    CambiaTexto(f.gLi, kit::TextoOpcional(gl));
    // The exact comparison works because -1 is assigned as a mark and is not the result of
    // arithmetic.
    f.Proba = p == -1.0f ? NoActiva : TextoProbabilidad(p);
    CambiaTexto(f.reg[0], kit::TextoOpcional(pc));
    if (hidrante) {
        const auto& h = r.Hidrantes[indice];
        CambiaTexto(f.reg[1], kit::TextoOpcional(h.Ks));
        CambiaTexto(f.reg[2], kit::TextoOpcional(h.KsParc));
        CambiaTexto(f.reg[3], kit::TextoOpcional(h.N));
    }
    ClickRegula(regula != 0);
}

// Prepares the dialog for a node that does not exist yet; the network's counter is not raised
// here.
void ControlNodos::CreaNodo(int tipo, float x, float y) {
    Red& r = red();
    const int* n = ContadorNodos(tipo, r);
    // Union nodes are not created this way, and a kind without a counter has nowhere to be stored.
    if (!n || tipo == T::NodoUnion) return;
    // A full table only beeps, before the form has been touched.
    if (*n >= CapacidadNodos(tipo, r)) {
        Ui().Pita();
        return;
    }
    r.TipoNodoActual = -1;
    f.tn = tipo;
    cambiatiponodo();
    const Ajustes& a = ajustes();
    CambiaTexto(f.Text3[0], kit::Texto(x));
    CambiaTexto(f.Text3[1], kit::Texto(y));
    CambiaTexto(f.Text3[2], kit::Texto(a.DefCota));
    switch (tipo) {
    case T::Balsa: {
        const float v[5] = {a.DefPte, a.DefSec, a.DefNM, a.DefNmin, a.defNI};
        for (int i = 0; i < 5; ++i)
            CambiaTexto(f.ba[static_cast<std::size_t>(i)], kit::Texto(v[i]));
        break;
    }
    case T::NodoPresionRegulada:
        CambiaTexto(f.Text4, kit::Texto(a.DefAlt));
        CambiaTexto(f.cons[0], kit::Texto(a.DefDota));
        // The bar at 100 also writes the demand box, making the demand equal to the default
        // allocation.
        CambiaCi(100);
        break;
    case T::NodoConsumoConocido:
    case T::Hidrante:
        CambiaTexto(f.cons[0], kit::Texto(a.DefDota));
        CambiaTexto(f.reg[0], kit::Texto(a.defPR));
        CambiaTexto(f.pr[0], kit::Texto(a.DefP1));
        CambiaTexto(f.pr[1], kit::Texto(a.DefP2));
        CambiaTexto(f.pr[2], kit::Texto(a.DefP3));
        if (tipo == T::Hidrante) {
            CambiaTexto(f.reg[1], kit::Texto(a.defCL));
            CambiaTexto(f.reg[2], kit::Texto(a.defKs));
            CambiaTexto(f.reg[3], kit::Texto(a.defN));
        }
        CambiaCi(100);
        // The text belongs to the node shown before; a probability appears again once Calcula has
        // run.
        f.Proba.clear();
        // After a selection edit neither option is chosen; a new outlet must
        // not store the allocation that edit left behind.
        ClickDotaDato();
        break;
    case T::NodoSinCondicion:
        CambiaTexto(f.Text4, "0");
        break;
    case T::NodoDobleCondicion:
        CambiaTexto(f.Text4, kit::Texto(a.DefAlt));
        CambiaTexto(f.cons[0], kit::Texto(a.DefDota));
        CambiaCi(100);
        break;
    default:
        break;
    }
    int contador = 0;
    // The proposed id is built from the trimmed prefix that the settings hold for this kind.
    CambiaTexto(f.id,
                ficheros::IdNodoLibre(
                    texto::Recorta(a.PrEti[static_cast<std::size_t>(ficheros::IndicePrEtiNodo(tipo))].str()),
                    contador));
    // A selection edit left these disabled and grey.
    f.tnHabilitada = true;
    for (Caja* c : {&f.id, &f.Text3[0], &f.Text3[1]}) {
        c->habilitada = true;
        c->gris = false;
    }
    // Mode 3 marks a new node, and the index is the slot after the last one: with 4 ponds it is 5.
    // These must be set before Abre, since the dialog may run to its end inside that call.
    dedonde = 3;
    indicenodo = *n + 1;
    tiponodo = tipo;
    Abre();
}

// ------------------------------------------------------------------ computation

bool ControlNodos::Calcula() {
    // Works in two stages: the demand data according to the option chosen, then the regulation of
    // a hydrant. Each stage writes to w only after its boxes have been read and checked, so an
    // unreadable box leaves that stage's values as they were.
    float demanda = w.Demanda;
    bool hayDemanda = false;
    if (f.DotaDato) {
        const auto dot = Numero(f.cons[0]);
        if (!dot) return Rechaza(f.cons[0], "Dotación no válida");
        const auto dem = Numero(f.cons[1]);
        // A zero demand would make the degrees of freedom 0 and the probability infinite.
        if (!dem || *dem == 0) return Rechaza(f.cons[1], DemandaCerrada);
        // A blank box is accepted and gives -1; a filled one must be above 0 and, if hastaUno is
        // set, not above 1.
        auto opcional = [&](Caja& c, float& v, bool hastaUno, const char* msg) {
            if (EnBlanco(c)) {
                v = -1;
                return true;
            }
            const auto x = Numero(c);
            if (!x || *x <= 0 || (hastaUno && *x > 1)) return Rechaza(c, msg);
            v = *x;
            return true;
        };
        float sup = -1, qf = -1, ren = -1;
        if (!opcional(f.pr[0], sup, false, "Superficie regada no válida")) return false;
        if (!opcional(f.pr[1], qf, false, "Caudal ficticio no válido")) return false;
        if (!opcional(f.pr[2], ren, true, "El rendimiento debe estar entre 0 y 1")) return false;
        float gl = -1, p = -1;
        // The probability needs all three opening values; with one missing, both results keep the
        // mark -1.
        if (sup != -1 && qf != -1 && ren != -1) {
            // For example, demand 1, efficiency 0.5, area 50 and fictitious flow 5 give 500 / 250
            // = 2 degrees of freedom and a probability of 0.5.
            gl = 1000.0f * *dem * ren / (sup * qf);
            // The product of two very small values can underflow to 0, which makes the quotient
            // infinite.
            if (!kit::Finito(gl)) return Rechaza(f.pr[0], "Superficie regada no válida");
            p = std::fabs(1.0f / gl);
        }
        w.Dotacion = *dot;
        w.Demanda = demanda = *dem;
        w.Superficie = sup;
        w.CaudalFicticio = qf;
        w.Rendimiento = ren;
        w.GradosLibertad = gl;
        w.Probabilidad = p;
        hayDemanda = true;
        if (gl == -1) {
            CambiaTexto(f.gLi, "");
            f.Proba = NoActiva;
        } else {
            CambiaTexto(f.gLi, kit::Texto(std::fabs(gl)));
            f.Proba = TextoProbabilidad(p);
            // Written as a negation so that NaN is refused too; exactly 1 passes. By now w and the
            // boxes already hold the computed figures, and they stay after the refusal.
            if (!(p <= 1))
                return Rechaza("La probabilidad de apertura es mayor que 1.\n\r"
                               "Modifique la dotación y/o los valores de Apertura\n\r"
                               "para que den valores de probabilidad válidos",
                               kit::Forma::SinMarca);
        }
    } else if (f.GLDato) {
        // With the degrees of freedom as datum none of the opening values may be blank, since the
        // allocation is computed from them.
        const auto sup = Numero(f.pr[0]);
        if (!sup || *sup <= 0) return Rechaza(f.pr[0], "Superficie regada no válida");
        const auto qf = Numero(f.pr[1]);
        if (!qf || *qf <= 0) return Rechaza(f.pr[1], "Caudal ficticio no válido");
        const auto ren = Numero(f.pr[2]);
        if (!ren || *ren <= 0 || *ren > 1) return Rechaza(f.pr[2], "El rendimiento debe estar entre 0 y 1");
        const auto gl = Numero(f.gLi);
        if (!gl || *gl <= 0) return Rechaza(f.gLi, "Grado de libertad no válido");
        const float p = 1.0f / *gl;
        // Inverse of the formula in the other option: area 50, flow 5, efficiency 0.5 and 2
        // degrees of freedom give p = 0.5 and 250 / 250 = 1.
        const float dot = *qf * *sup / (p * *ren * 1000.0f);
        if (!kit::Finito(p) || !kit::Finito(dot)) return Rechaza(f.gLi, "Grado de libertad no válido");
        // This write also recomputes the demand box from the bar, so the demand must be read after
        // it. With an allocation of 1 and the bar at 75 it reads 0.75; with the bar at 0 it is
        // refused.
        CambiaTexto(f.cons[0], kit::Texto(dot));
        const auto dem = Numero(f.cons[1]);
        if (!dem || *dem <= 0) return Rechaza(f.cons[1], "Demanda no válida");
        w.Dotacion = dot;
        w.Demanda = demanda = *dem;
        w.Superficie = *sup;
        w.CaudalFicticio = *qf;
        w.Rendimiento = *ren;
        w.GradosLibertad = *gl;
        w.Probabilidad = p;
        hayDemanda = true;
        f.Proba = TextoProbabilidad(p);
        if (!(p <= 1))
            return Rechaza("La probabilidad de apertura es mayor que 1.\n\r"
                           "Modifique la dotación y/o los valores de Apertura\n\r"
                           "para que den valores de probabilidad válidos",
                           kit::Forma::SinMarca);
    }
    // The other kinds, and a hydrant without regulation, are finished here and leave the
    // regulation values in w as they were.
    if (f.tn != T::Hidrante || !f.Regula) return true;

    const auto pc = Numero(f.reg[0]);
    if (!pc || *pc < 0) return Rechaza(f.reg[0], "Presión de consigna no válida");
    const auto n = Numero(f.reg[3]);
    if (!n || *n <= 0) return Rechaza(f.reg[3], "N Parcela no válida");
    const auto ks = Numero(f.reg[1]);
    if (!ks || *ks < 0) return Rechaza(f.reg[1], "Ks  de Hidrante no válida");
    w.PresionConsigna = *pc;
    w.NParcela = *n;
    w.KsHidrante = *ks;
    // A blank plot coefficient switches to automatic filling. That lasts beyond this run: later
    // calculations overwrite the box with the new limit until TeclaKsParcela or a map opening in
    // mode 1 or 2 sets the flag back to 1.
    if (EnBlanco(f.reg[2])) PoneDatosRegula = 0;
    // Without a data option (a selection edit) there is no demand to bound
    // the plot coefficient with: each hydrant's own is used by the store.
    if (!hayDemanda) {
        if (EnBlanco(f.reg[2])) return true;
        const auto kp = Numero(f.reg[2]);
        if (!kp) return Rechaza(f.reg[2], "Ks de Parcela no válida");
        w.KsParcela = *kp;
        return true;
    }
    // Largest plot coefficient for which Ks x demand^N does not exceed the set pressure: 20 with
    // demand 2 and N 2 gives 20 / 4 = 5.
    const float limite = *pc / std::pow(demanda, *n);
    if (PoneDatosRegula == 0) {
        // The power can overflow or underflow, and the limit must be a usable number before it is
        // stored as the coefficient.
        if (!kit::Finito(limite)) return Rechaza(f.reg[3], "N Parcela no válida");
        w.KsParcela = limite;
        CambiaTexto(f.reg[2], kit::Texto(limite));
        return true;
    }
    const auto kp = Numero(f.reg[2]);
    if (!kp) return Rechaza(f.reg[2], "Ks de Parcela no válida");
    // The limit itself is accepted: with a limit of 5, a 5 passes and a 6 is refused.
    if (*kp > limite)
        return Rechaza(f.reg[2], "Para N Parcela = " + kit::Texto(*n) + "\n\r" +
                                     "Ks Parcela debe ser menor de " + kit::Texto(limite));
    w.KsParcela = *kp;
    return true;
}

void ControlNodos::calc_Click() {
    // The result can be dropped because Calcula has already reported any refusal through Rechaza.
    Calcula();
}

} // namespace ombrex::dialogos

namespace ombrex::Nodos {

// Plain forwarding: unlike AbreDesdeMapa, it changes neither PoneDatosRegula nor the current node
// kind.
void sacaventananodo(int donde, int tipo, int indice) {
    dialogos::VentanaNodos().sacaventananodo(donde, tipo, indice);
}
void AbreDesdeMapa(int donde, int tipo, int indice) {
    auto& c = dialogos::VentanaNodos();
    // Mode 4 is left out, so a selection keeps the flag from the previous use.
    if (donde == 1 || donde == 2) c.PoneDatosRegula = 1;
    // Set before opening, because the call below may not return until the dialog is hidden.
    red().TipoNodoActual = tipo;
    c.sacaventananodo(donde, tipo, indice);
}
void CreaNodoSegunModo(int modoMapa, float x, float y) {
    namespace T = CodigoTipoNodo;
    int tipo = -1;
    switch (modoMapa) {
    case 2:
        tipo = T::NodoPresionRegulada;
        break;
    case 4:
        tipo = T::NodoConsumoConocido;
        break;
    case 6:
        tipo = T::NodoDobleCondicion;
        break;
    case 7:
        tipo = T::NodoSinCondicion;
        break;
    case 50:
        tipo = T::Hidrante;
        break;
    case 51:
        tipo = T::Balsa;
        break;
    case 52:
        tipo = T::Embalse;
        break;
    default:
        // Leaving here keeps the initial -1 from ever reaching CreaNodo.
        return;
    }
    dialogos::VentanaNodos().CreaNodo(tipo, x, y);
}
// This and the creators below fix the kind themselves and do not look at the map mode; the
// capacity check and the defaults are those of CreaNodo.
void Crea_Embalse(float x, float y) {
    dialogos::VentanaNodos().CreaNodo(CodigoTipoNodo::Embalse, x, y);
}
void Crea_balsa(float x, float y) {
    dialogos::VentanaNodos().CreaNodo(CodigoTipoNodo::Balsa, x, y);
}
void Crea_presion_regulada(float x, float y) {
    dialogos::VentanaNodos().CreaNodo(CodigoTipoNodo::NodoPresionRegulada, x, y);
}
void Crea_Consumo_conocido(float x, float y) {
    dialogos::VentanaNodos().CreaNodo(CodigoTipoNodo::NodoConsumoConocido, x, y);
}
void Crea_Hidrante(float x, float y) {
    dialogos::VentanaNodos().CreaNodo(CodigoTipoNodo::Hidrante, x, y);
}
// Creates the same kind as map mode 7.
void crea_altura_consumo_desconocidos(float x, float y) {
    dialogos::VentanaNodos().CreaNodo(CodigoTipoNodo::NodoSinCondicion, x, y);
}
// Creates the same kind as map mode 6, with default head and allocation and the bar at 100.
void crea_altura_consumo_conocidos(float x, float y) {
    dialogos::VentanaNodos().CreaNodo(CodigoTipoNodo::NodoDobleCondicion, x, y);
}

} // namespace ombrex::Nodos
