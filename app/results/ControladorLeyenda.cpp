/*
 * Keeps a legend dialog, its stored tables and the network model in step, for nodes and elements
 * alike. Carga fills the boxes and colours from the state; edits then live in the form until
 * CogeManual or Aceptar has checked them and moved them into the state. Publica hands the tables
 * back to the model and has to run before the redraw hooks. Automatic bounds come from the
 * network, from the whole-run scale or, when ModoCalculo is 1, from class tables per statistic.
 * The free functions at the end build that whole-run scale and the texts of the floating legends.
 */
#include "ControladorLeyenda.h"

#include "Estadistic.h"
#include "InterfazUsuario.h"
#include "LeyendaEncadenado.h"
#include "NUMEROS.h"
#include "RangosAutomaticos.h"
#include "RangosRed.h"

#include <algorithm>
#include <charconv>

namespace ombrex::leyenda {

namespace {

// A hook left unset is skipped: calling an empty std::function would throw std::bad_function_call.
template <class F, class... A> void Llama(const std::function<F>& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

// Column of a variable in the tables, held to 0..3 so that a bad index cannot reach outside them:
// -1 gives column 0 and 7 gives column 3.
std::size_t Col(int v) {
    return static_cast<std::size_t>(std::clamp(v, 0, 3));
}

// Valor keeps the number unrounded while Texto holds its rounded form. LeeCajas reads Texto, so
// after Aceptar the stored bound is the rounded one.
void Caja(CajaLimite& c, float v) {
    c.Valor = v;
    c.Texto = TextoLimite(v);
}

} // namespace

// One side of the dialog: its boxes, choices and tables.
struct ControladorLeyenda::Lado {
    // Everything but this flag is a reference into the form, the state or the hooks. A Lado can
    // therefore be built afresh for each call and thrown away, and what is written through it
    // stays; it must not outlive the controller.
    bool elementos;
    std::array<CajaLimite, 6>& cajas;
    std::array<ColorRGB, 5>& colores;
    bool& autoSel;
    std::int16_t& listaVar;
    std::int16_t& var;
    TablaRangos& rangos;
    TablaRangos& evolucion;
    TablaColores& tablaColores;
    const std::function<void()>& refresca;
};

// The values follow the order of Lado's fields. Several neighbours share a type (rangos and
// evolucion, listaVar and var), so a swap would compile and mix up the tables.
ControladorLeyenda::Lado ControladorLeyenda::LadoNodos() {
    return {false,          f_.LimitesNodos,        f_.ColoresNodos,
            f_.NodosAuto,   f_.VariableNodos,       l_.VariableLeyendaNodos,
            l_.RangosNodos, l_.RangosEvolucionNodos, l_.ColoresLeyendaNodos,
            a_.RefrescaLeyendaNodos};
}

ControladorLeyenda::Lado ControladorLeyenda::LadoElementos() {
    return {true,
            f_.LimitesElementos,
            f_.ColoresElementos,
            f_.ElementosAuto,
            f_.VariableElementos,
            l_.VariableLeyendaElementos,
            l_.RangosElementos,
            l_.RangosEvolucionElementos,
            l_.ColoresLeyendaElementos,
            a_.RefrescaLeyendaElementos};
}

ControladorLeyenda::ControladorLeyenda(FormularioLeyenda& f, EstadoLeyenda& l, Red& r, EstadoPrograma& p,
                                       AccionesLeyenda a)
    : f_(f), l_(l), r_(r), p_(p), a_(std::move(a)) {}

// With ModoCalculo 1 the list has three entries, and CambiaVariable takes its highest accepted
// index from this size: index 3 is then refused.
std::vector<std::string> ControladorLeyenda::EntradasNodos() const {
    if (p_.ModoCalculo == 1) return {"Consumo", "Alt. Piezom.", "Presión"};
    return {"Consumo", "Alt. Piezom.", "Presión", "Cota"};
}

std::vector<std::string> ControladorLeyenda::EntradasElementos() const {
    if (p_.ModoCalculo == 1) return {"Caudal", "Velocidad", "Pérd.C./Lon."};
    return {"Caudal", "Velocidad", "Pérd. Carga", "Diámetro"};
}

// Any choice outside 0..2 counts as statistic 1, which keeps the result usable as a column of the
// class tables.
int ControladorLeyenda::EstadisticaOpcion() const {
    return f_.Estadistica < 0 || f_.Estadistica > 2 ? 1 : f_.Estadistica;
}

void ControladorLeyenda::Publica() {
    // The painters take the tables from the model before every redraw.
    DevuelveTablas(l_, r_);
}

// Brings the state into the form when the dialog loads. The order matters: tables first, then the
// variable indices put in range, then the two sides, which read both.
void ControladorLeyenda::Carga() {
    // The model's tables, once a network put its own there.
    bool hay = false;
    // Node colours that are all zero mean that the model holds no tables yet; the state then keeps
    // its own instead of being overwritten with zeros.
    for (const auto& fila : r_.ColoresLeyendaNodos)
        for (double c : fila)
            hay = hay || c != 0;
    if (hay) TomaTablas(l_, r_);
    l_.LeyendaCargada = true;
    // While this is false CambiaVariable neither publishes nor redraws, so a half-filled dialog
    // does not reach the map.
    iniciado_ = false;
    if (p_.ModoCalculo == 1) {
        // The fourth variable has no entry in the lists of this mode, so a stored 3 falls back to
        // 0 and not to the nearest entry, 2.
        if (l_.VariableLeyendaNodos > 2) l_.VariableLeyendaNodos = 0;
        if (l_.VariableLeyendaElementos > 2) l_.VariableLeyendaElementos = 0;
    }
    l_.VariableLeyendaNodos = static_cast<std::int16_t>(std::clamp<int>(l_.VariableLeyendaNodos, 0, 3));
    l_.VariableLeyendaElementos = static_cast<std::int16_t>(std::clamp<int>(l_.VariableLeyendaElementos, 0, 3));
    f_.Estadistica = std::clamp<int>(l_.EstadisticaElegida, 0, 2);
    // Selecting each list's entry brings its variable in; nothing typed yet to check.
    for (Lado s : {LadoNodos(), LadoElementos()}) {
        s.listaVar = s.var;
        if (p_.ModoCalculo == 1) {
            PonInterEncadenado(s);
        } else {
            // The row FilaAutomatico holds, per variable, 1 for automatic bounds; any other value
            // means bounds typed by the user.
            if (s.rangos[FilaAutomatico][Col(s.var)] == 1)
                Auto(s);
            else
                Manual(s);
            // Auto and Manual leave the boxes alone in some modes, for instance Manual when
            // ModoResultados is not 1, so they are filled here in any case.
            for (std::size_t i = 0; i < 6; ++i)
                Caja(s.cajas[i], s.rangos[i][Col(s.var)]);
            // The stored colours have the last word: during an evolution Auto puts the default
            // ones in the form without storing them.
            for (std::size_t k = 0; k < 5; ++k)
                s.colores[k] = static_cast<ColorRGB>(s.tablaColores[k][Col(s.var)]);
        }
    }
    iniciado_ = true;
    Publica();
}

void ControladorLeyenda::Descarga() {
    // Saved before the dialog goes, since the next Carga takes its statistic from here.
    l_.EstadisticaElegida = static_cast<std::int16_t>(EstadisticaOpcion());
    // A closing by the user also turns the legend off; one by the program leaves LeyendaVisible as
    // it was. The flag serves for a single closing and is cleared next.
    if (!l_.CierreLeyendaPorPrograma) l_.LeyendaVisible = false;
    l_.CierreLeyendaPorPrograma = false;
    l_.LeyendaCargada = false;
    iniciado_ = false;
    visible_ = false;
}

// Turns the box texts into numbers, leaving out the automatic sides when soloManual is set; their
// entries in n and e stay as the caller had them. The first unreadable box stops the reading with
// a message and is remembered in erronea_.
bool ControladorLeyenda::LeeCajas(bool soloManual, std::array<float, 6>& n, std::array<float, 6>& e) {
    const bool leeN = !soloManual || !f_.NodosAuto, leeE = !soloManual || !f_.ElementosAuto;
    auto lee = [&](const CajaLimite& c, bool elementos, int i, float& v) {
        const auto x = NUMEROS::LeeNumero(c.Texto);
        if (x) {
            v = *x;
            return true;
        }
        Ui().Pita();
        MsgBox("Número no válido", Icono::Aviso);
        erronea_ = CajaErronea{elementos, i};
        return false;
    };
    // Box by box, node before element, as the user reads them.
    for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (leeN && !lee(f_.LimitesNodos[k], false, i, n[k])) return false;
        if (leeE && !lee(f_.LimitesElementos[k], true, i, e[k])) return false;
    }
    return true;
}

// Checks and stores the typed bounds of the manual sides under the state's current variables. Both
// sides are checked before either is stored, so an error in the elements leaves the node bounds
// unchanged too. Automatic sides are neither checked nor stored.
bool ControladorLeyenda::CogeManual() {
    std::array<float, 6> n{}, e{};
    if (!LeeCajas(true, n, e)) return false;
    auto ascienden = [](const std::array<float, 6>& b) {
        // Equal neighbours pass: 0, 10, 10, 20, 30, 40 is accepted, while 0, 10, 9, 20, 30, 40 is
        // refused at the second pair.
        for (std::size_t j = 0; j < 5; ++j)
            if (b[j] > b[j + 1]) return false;
        return true;
    };
    if (!f_.NodosAuto && !ascienden(n)) {
        Ui().Pita();
        MsgBox("La escala de valores en nodos no es correcta", Icono::Aviso);
        return false;
    }
    if (!f_.ElementosAuto && !ascienden(e)) {
        Ui().Pita();
        MsgBox("La escala de valores en elementos no es correcta", Icono::Aviso);
        return false;
    }
    // Stored only now: refused bounds never reach the painters or the file.
    for (std::size_t i = 0; i < 6; ++i) {
        if (!f_.NodosAuto) l_.RangosNodos[i][Col(l_.VariableLeyendaNodos)] = n[i];
        if (!f_.ElementosAuto) l_.RangosElementos[i][Col(l_.VariableLeyendaElementos)] = e[i];
    }
    return true;
}

// Moves the whole form into the state, publishes it and redraws. False means that some box was
// refused; the range tables are then as they were before the call.
bool ControladorLeyenda::Aceptar() {
    p_.RedModificada = true;
    // Must come before CogeManual, which stores the bounds in the column of these variables.
    l_.VariableLeyendaNodos = static_cast<std::int16_t>(std::clamp<int>(f_.VariableNodos, 0, 3));
    l_.VariableLeyendaElementos = static_cast<std::int16_t>(std::clamp<int>(f_.VariableElementos, 0, 3));
    // CogeManual may already have stored the manual bounds when the second reading, which takes in
    // the automatic boxes as well, fails; these copies undo that.
    const TablaRangos antesN = l_.RangosNodos, antesE = l_.RangosElementos;
    if (!CogeManual()) return false;
    std::array<float, 6> n{}, e{};
    if (!LeeCajas(false, n, e)) {
        l_.RangosNodos = antesN;
        l_.RangosElementos = antesE;
        return false;
    }
    const auto vn = Col(l_.VariableLeyendaNodos), ve = Col(l_.VariableLeyendaElementos);
    l_.RangosNodos[FilaAutomatico][vn] = f_.NodosAuto ? 1.0f : 0.0f;
    l_.RangosElementos[FilaAutomatico][ve] = f_.ElementosAuto ? 1.0f : 0.0f;
    // An automatic side stores the bounds as shown, rounded by their picture.
    for (std::size_t i = 0; i < 6; ++i) {
        l_.RangosNodos[i][vn] = n[i];
        l_.RangosElementos[i][ve] = e[i];
    }
    for (std::size_t k = 0; k < 5; ++k) {
        l_.ColoresLeyendaNodos[k][vn] = f_.ColoresNodos[k];
        l_.ColoresLeyendaElementos[k][ve] = f_.ColoresElementos[k];
    }
    Publica();
    Llama(a_.DibujaMapa);
    Llama(a_.RefrescaLeyendaNodos);
    Llama(a_.RefrescaLeyendaElementos);
    return true;
}

// With ModoResultados 0 nothing happens and the answer is false. Otherwise the legend is marked
// hidden and its menu hook gets false; typed text still in the boxes is not stored.
bool ControladorLeyenda::Cancelar() {
    if (p_.ModoResultados == 0) return false;
    l_.LeyendaVisible = false;
    Llama(a_.HabilitaMenuLeyenda, false);
    return true;
}

// Accepts the form first, so the floating legend opens on stored bounds; a refused box keeps it
// from opening.
bool ControladorLeyenda::MostrarNodos() {
    if (p_.ModoResultados != 1 || !Aceptar()) return false;
    l_.LeyendaNodosVisible = true;
    Llama(a_.MuestraLeyendaNodos);
    return true;
}

bool ControladorLeyenda::MostrarElementos() {
    if (p_.ModoResultados != 1 || !Aceptar()) return false;
    l_.LeyendaElementosVisible = true;
    Llama(a_.MuestraLeyendaElementos);
    return true;
}

// Makes a side automatic and computes its bounds. Outside ModoCalculo 1 they go to the range table
// and from there to the boxes; in ModoCalculo 1 they go from the class table to the boxes, and the
// range table is left alone until Aceptar.
void ControladorLeyenda::Auto(Lado& s) {
    // A negative list entry means nothing is selected, and the variable stays as it is.
    if (s.listaVar >= 0) s.var = static_cast<std::int16_t>(std::clamp<int>(s.listaVar, 0, 3));
    const auto v = Col(s.var);
    if (p_.ModoCalculo != 1) {
        if (p_.EvolucionEnCurso) {
            // The whole-run scale, row 0 included: after "Manual" row 0 may
            // still hold a typed lower bound above the whole run's.
            for (std::size_t i = 0; i < 6; ++i) {
                s.rangos[i][v] = s.evolucion[i][v];
                Caja(s.cajas[i], s.rangos[i][v]);
            }
            s.colores = ColoresPorDefecto;
        } else {
            const EntradaRangos d = EntradaDesdeRed(r_);
            if (s.elementos)
                CalculaRangoElemento(l_, s.var, d);
            else
                CalculaRangoNodo(l_, s.var, d);
            // The ranges are computed in any case, but boxes and colours change just while results
            // are shown.
            if (p_.ModoResultados == 1) {
                for (std::size_t i = 0; i < 6; ++i)
                    Caja(s.cajas[i], s.rangos[i][v]);
                s.colores = ColoresPorDefecto;
                // The defaults also go into the colour table, so the loops in Carga and
                // CambiaVariable that read it back after Auto show the same colours.
                for (std::size_t k = 0; k < 5; ++k)
                    s.tablaColores[k][v] = s.colores[k];
            }
        }
    } else {
        const int e = EstadisticaOpcion();
        // Stays null, and the boxes untouched, if the side has no class table for its variable. A
        // row of the table is a bound, a column a statistic.
        const TablaClasesSorteo* t = nullptr;
        if (s.elementos) {
            if (s.var == Caudal) Estadistic::CalculaClasesCaudal(r_, l_, e);
            if (s.var == Velocidad) Estadistic::CalculaClasesVelocidad(r_, l_, e);
            if (s.var == PerdCarga) Estadistic::CalculaClasesPerdidaUnitaria(r_, l_, e);
            t = Estadistic::ClasesElementos(l_, s.var);
        } else {
            if (s.var == AltPiezom) Estadistic::CalculaClasesAlturaPiezometrica(r_, l_, e);
            if (s.var == Presion) Estadistic::CalculaClasesPresion(r_, l_, e);
            if (s.var == Consumo) Estadistic::CalculaClasesConsumo(r_, l_, e);
            t = Estadistic::ClasesNodos(l_, s.var);
        }
        if (t)
            for (std::size_t i = 0; i < 6; ++i)
                Caja(s.cajas[i], (*t)[i][static_cast<std::size_t>(e)]);
    }
    s.autoSel = true;
}

// Makes a side manual and shows the stored bounds again, over whatever the boxes held.
void ControladorLeyenda::Manual(Lado& s) {
    s.autoSel = false;
    if (p_.ModoResultados == 1)
        for (std::size_t i = 0; i < 6; ++i)
            Caja(s.cajas[i], s.rangos[i][Col(s.var)]);
}

void ControladorLeyenda::AutoNodos() {
    Lado s = LadoNodos();
    Auto(s);
}
void ControladorLeyenda::ManualNodos() {
    Lado s = LadoNodos();
    Manual(s);
}
void ControladorLeyenda::AutoElementos() {
    Lado s = LadoElementos();
    Auto(s);
}
void ControladorLeyenda::ManualElementos() {
    Lado s = LadoElementos();
    Manual(s);
}

// Changes the variable of one side. The typed bounds belong to the old variable, so they are
// checked and stored before s.var changes; if they are refused, the change is refused too.
bool ControladorLeyenda::CambiaVariable(Lado& s, int variable) {
    const int maximo = static_cast<int>(s.elementos ? EntradasElementos().size() : EntradasNodos().size()) - 1;
    // The tests run from left to right: an index out of range stores nothing, whereas with
    // ModoResultados other than 1 the typed bounds have already been stored when the change is
    // refused.
    if (variable < 0 || variable > maximo || !CogeManual() || p_.ModoResultados != 1) {
        // The list goes back to the variable whose boxes are shown.
        s.listaVar = s.var;
        return false;
    }
    // The automatic choice of both sides is noted under the variables still current; after the
    // next assignment it would land in the new variable's column.
    if (visible_) {
        l_.RangosNodos[FilaAutomatico][Col(l_.VariableLeyendaNodos)] = f_.NodosAuto ? 1.0f : 0.0f;
        l_.RangosElementos[FilaAutomatico][Col(l_.VariableLeyendaElementos)] = f_.ElementosAuto ? 1.0f : 0.0f;
    }
    s.var = static_cast<std::int16_t>(variable);
    s.listaVar = s.var;
    const auto v = Col(s.var);
    if (p_.ModoCalculo == 1) {
        PonInterEncadenado(s);
    } else {
        // The new variable brings its own automatic or manual choice, which may differ from that
        // of the one just left.
        if (s.rangos[FilaAutomatico][v] == 1)
            Auto(s);
        else
            Manual(s);
        for (std::size_t i = 0; i < 6; ++i)
            Caja(s.cajas[i], s.rangos[i][v]);
        for (std::size_t k = 0; k < 5; ++k)
            s.colores[k] = static_cast<ColorRGB>(s.tablaColores[k][v]);
    }
    if (iniciado_) {
        l_.CambioVariableLeyenda = true;
        Publica();
        Llama(a_.DibujaMapa);
        Llama(s.refresca);
    }
    return true;
}

bool ControladorLeyenda::CambiaVariableNodos(int variable) {
    Lado s = LadoNodos();
    return CambiaVariable(s, variable);
}

bool ControladorLeyenda::CambiaVariableElementos(int variable) {
    Lado s = LadoElementos();
    return CambiaVariable(s, variable);
}

// Takes an edit of one box. The text is kept even when it is no number, and Valor then keeps its
// last readable number. Any edit of the box in error clears the mark; LeeCajas judges the new text
// later.
void ControladorLeyenda::CambiaCaja(bool elementos, int i, const std::string& texto) {
    if (i < 0 || i > 5) return;
    auto& c = (elementos ? f_.LimitesElementos : f_.LimitesNodos)[static_cast<std::size_t>(i)];
    c.Texto = texto;
    if (const auto x = NUMEROS::LeeNumero(texto)) c.Valor = *x;
    if (erronea_ && *erronea_ == CajaErronea{elementos, i}) erronea_.reset();
}

// Fills one side when ModoCalculo is 1, for the chosen statistic. A variable with an empty name
// keeps its boxes and its automatic choice, and just its colours are refreshed.
void ControladorLeyenda::PonInterEncadenado(Lado& s) {
    const int e = EstadisticaOpcion();
    const char* nombre = s.elementos ? NombreEncadenadoElementos(s.var) : NombreEncadenadoNodos(s.var);
    const auto v = Col(s.var);
    if (*nombre) {
        TablaClasesSorteo* t = const_cast<TablaClasesSorteo*>(s.elementos ? Estadistic::ClasesElementos(l_, s.var)
                                                                           : Estadistic::ClasesNodos(l_, s.var));
        // The class table has a flag per statistic, while the range table has one per variable;
        // the latter is copied into the column in use.
        if (t) (*t)[FilaAutomatico][static_cast<std::size_t>(e)] = s.rangos[FilaAutomatico][v];
        if (s.rangos[FilaAutomatico][v] != 1) {
            Manual(s);
            // The variable's own bounds, as plain text.
            for (std::size_t i = 0; i < 6; ++i) {
                s.cajas[i].Valor = s.rangos[i][v];
                s.cajas[i].Texto = TextoSimple(s.rangos[i][v]);
            }
        } else {
            // Auto computes the classes and sets the choice; the bounds that LeyendaEncadenado
            // then reads from the network replace the ones Auto put in the boxes.
            Auto(s);
            LeyendaEncadenado le;
            le.Media = static_cast<std::int16_t>(e);
            le.VariableRepresentable = nombre;
            le.ObtieneValores(r_);
            const auto b = le.Valores();
            for (std::size_t i = 0; i < 6; ++i)
                Caja(s.cajas[i], b[i]);
        }
    }
    for (std::size_t k = 0; k < 5; ++k)
        s.colores[k] = static_cast<ColorRGB>(s.tablaColores[k][v]);
}

void ControladorLeyenda::PonInterEncadenaSorteo() {
    Lado s = LadoNodos();
    PonInterEncadenado(s);
}

void ControladorLeyenda::PonInterEncadenaSorteoEles() {
    Lado s = LadoElementos();
    PonInterEncadenado(s);
}

// Changes the statistic and fills the automatic sides again, since their bounds depend on it;
// typed bounds stay. The tables are published before the map and legends are redrawn.
void ControladorLeyenda::CambiaEstadistica(int i) {
    if (p_.ModoResultados == 0 || i < 0 || i > 2) return;
    f_.Estadistica = i;
    // The painters and the grids read the statistic from here while the dialog is loaded.
    l_.EstadisticaElegida = static_cast<std::int16_t>(i);
    if (f_.NodosAuto) PonInterEncadenaSorteo();
    if (f_.ElementosAuto) PonInterEncadenaSorteoEles();
    Publica();
    Llama(a_.DibujaMapa);
    Llama(a_.RefrescaLeyendaNodos);
    Llama(a_.RefrescaLeyendaElementos);
    // Refilling the result tables is left out while they are not visible. The hook is tested
    // before the call because its answer is needed, which Llama does not return.
    if (a_.ResultadosVisible && a_.ResultadosVisible()) {
        Ui().Ocupado(true);
        Llama(a_.LlenaTablasSorteo);
        Ui().Ocupado(false);
    }
}

// Seven significant digits, with a decimal comma and a capital E: 12.5 gives "12,5" and 1e10 gives
// "1E+10". The longest such text is far shorter than the buffer, so the conversion's error code is
// not consulted.
std::string TextoSimple(float v) {
    char buf[32];
    const auto fin = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    std::string s(buf, fin.ptr);
    for (char& c : s) {
        if (c == '.') c = ',';
        if (c == 'e') c = 'E';
    }
    return s;
}

// Answers -1 when no statistic applies. With the dialog not loaded the answer is 1, whatever the
// form still holds.
int EstadisticaMostrada(const EstadoPrograma& p, const EstadoLeyenda& l, const FormularioLeyenda& f) {
    if (p.ModoResultados != 1 || p.ModoCalculo != 1) return -1;
    if (!l.LeyendaCargada) return 1;
    return f.Estadistica < 0 || f.Estadistica > 2 ? 1 : f.Estadistica;
}

// Widens the whole-run scale with the bounds of the n-th state read. The first state replaces what
// an earlier run left, automatic flag included; later ones can only lower row 0 or raise row 5.
// After 2..8 and then 1..6 the scale is 1..8.
void AmpliaRangosEvolucion(EstadoLeyenda& l, int n) {
    auto amplia = [n](const TablaRangos& r, TablaRangos& ev) {
        for (std::size_t v = 0; v < 4; ++v) {
            if (n <= 1) {
                ev[0][v] = r[0][v];
                ev[5][v] = r[5][v];
                ev[FilaAutomatico][v] = r[FilaAutomatico][v];
            } else {
                if (r[5][v] > ev[5][v]) ev[5][v] = r[5][v];
                if (r[0][v] < ev[0][v]) ev[0][v] = r[0][v];
            }
        }
    };
    amplia(l.RangosNodos, l.RangosEvolucionNodos);
    amplia(l.RangosElementos, l.RangosEvolucionElementos);
}

// Puts the four inner bounds at equal steps, once both ends are final: ends 0 and 50 give a step
// of 10 and the bounds 10, 20, 30, 40.
void RellenaRangosEvolucion(EstadoLeyenda& l) {
    for (TablaRangos* t : {&l.RangosEvolucionNodos, &l.RangosEvolucionElementos})
        for (std::size_t v = 0; v < 4; ++v) {
            const float d = ((*t)[5][v] - (*t)[0][v]) / 5.0f;
            for (std::size_t k = 1; k <= 4; ++k)
                (*t)[k][v] = (*t)[0][v] + static_cast<float>(k) * d;
        }
}

// Variables with typed bounds keep them. The automatic ones take the whole column, flag row
// included, so the scale must have been widened and filled before.
void AplicaRangosEvolucion(EstadoLeyenda& l) {
    auto aplica = [](TablaRangos& r, const TablaRangos& ev) {
        for (std::size_t v = 0; v < 4; ++v)
            if (r[FilaAutomatico][v] == 1)
                for (std::size_t i = 0; i <= FilaAutomatico; ++i)
                    r[i][v] = ev[i][v];
    };
    aplica(l.RangosNodos, l.RangosEvolucionNodos);
    aplica(l.RangosElementos, l.RangosEvolucionElementos);
}

// Reads states 1 to n and builds the scale from them, without applying it to the current ranges.
// The bounds are taken from l right after leeEstado answers true, so that call has to leave the
// state's bounds there.
void CalculaRangosEvolucion(EstadoLeyenda& l, int n, const std::function<bool(int)>& leeEstado) {
    Ui().Ocupado(true);
    int leidos = 0;
    // Only states that were read are counted: if state 1 fails and state 2 is read, state 2 counts
    // as the first and resets the scale.
    for (int k = 1; k <= n; ++k)
        if (leeEstado && leeEstado(k)) AmpliaRangosEvolucion(l, ++leidos);
    RellenaRangosEvolucion(l);
    Ui().Ocupado(false);
}

} // namespace ombrex::leyenda

namespace ombrex::leyenda {

// No value for an unknown variable, which lets ActualizaFlotante keep the title it had.
std::optional<std::string> TituloLeyendaNodos(int variable) {
    switch (variable) {
    case Consumo:
        return "Consumo (m3/s)";
    case AltPiezom:
        return "\nAlt. Piez. (m)";
    case Presion:
        return "\nPresión (m)";
    case Cota:
        return "\nCota (m)";
    default:
        return std::nullopt;
    }
}

std::optional<std::string> TituloLeyendaElementos(int variable, int modoCalculo) {
    switch (variable) {
    case Caudal:
        return " Caudal   (m3/s)";
    case Velocidad:
        return "\nVeloc (m/s)";
    case PerdCarga:
        return modoCalculo == 1 ? "P. Carga/L. (m)" : "\nP. Carga (m)";
    case Diametro:
        return "\nDiám (m)";
    default:
        return std::nullopt;
    }
}

// Copies title, bounds and colours from the form to a floating legend. The texts are taken as the
// boxes show them, not formatted again.
void ActualizaFlotante(ContenidoFlotante& c, const FormularioLeyenda& f, bool elementos, int variable,
                       int modoCalculo) {
    if (const auto t = elementos ? TituloLeyendaElementos(variable, modoCalculo) : TituloLeyendaNodos(variable))
        c.Titulo = *t;
    const auto& cajas = elementos ? f.LimitesElementos : f.LimitesNodos;
    // An empty first box is taken as a form not filled yet: the legend keeps its earlier texts and
    // colours, though the title may already have changed.
    if (cajas[0].Texto.empty()) return;
    for (std::size_t i = 0; i < 6; ++i)
        c.Textos[i] = cajas[i].Texto;
    c.Colores = elementos ? f.ColoresElementos : f.ColoresNodos;
}

std::string TextoPosicionLeyenda(float x, float y) {
    return TextoSimple(x) + " , " + TextoSimple(y);
}

} // namespace ombrex::leyenda

namespace ombrex::leyenda {

// Puts the stored bounds and colours back in the boxes of the manual sides, dropping edits that
// were not stored. Automatic sides are left as they are.
void RestauraCajasManuales(FormularioLeyenda& f, const EstadoLeyenda& l) {
    auto lado = [](std::array<CajaLimite, 6>& cajas, std::array<ColorRGB, 5>& colores, const TablaRangos& r,
                   const TablaColores& c, int var) {
        const auto v = Col(var);
        for (std::size_t i = 0; i < 6; ++i) {
            cajas[i].Valor = r[i][v];
            cajas[i].Texto = TextoSimple(r[i][v]);
        }
        for (std::size_t k = 0; k < 5; ++k)
            colores[k] = static_cast<ColorRGB>(c[k][v]);
    };
    if (!f.NodosAuto)
        lado(f.LimitesNodos, f.ColoresNodos, l.RangosNodos, l.ColoresLeyendaNodos, l.VariableLeyendaNodos);
    if (!f.ElementosAuto)
        lado(f.LimitesElementos, f.ColoresElementos, l.RangosElementos, l.ColoresLeyendaElementos,
             l.VariableLeyendaElementos);
}

} // namespace ombrex::leyenda
