/*
 * Runs the preferences window as a form of text boxes and choices that is separate from the live
 * settings. Abre fills the form from the settings, and the user edits the copy. CogePreferencias
 * checks all of it and only then writes it back, so a refused form changes no setting. Aceptar,
 * Aplicar and DefinePredeterminados all go through that one step, the last also storing the values
 * for the next start. Label fonts are the exception, going straight to the program state.
 */
#include "Preferencias.h"

#include "Ajustes.h"
#include "Enganches.h"
#include "Module3.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "VarMdb.h"
#include "VentanaAjuste.h"

#include <cmath>

namespace ombrex::preferencias {

namespace {

enum class Regla { Numero, Positivo, NoNegativo, Iteraciones };

// A box whose text is not a number fails under every rule, so Numero only asks that it can be
// read.
bool Cumple(const kit::Caja& c, Regla r) {
    const auto v = kit::Numero(c);
    if (!v) return false;
    switch (r) {
    case Regla::Numero:
        return true;
    case Regla::Positivo:
        return *v > 0;
    case Regla::NoNegativo:
        return *v >= 0;
    case Regla::Iteraciones:
        // Whole numbers from 1 to 99: 12 passes, while 0, 12.5 and 100 are refused.
        return *v >= 1 && *v <= 99 && std::floor(*v) == *v;
    }
    return false;
}

// The box must already have passed Cumple, because an unreadable text gives an empty optional and
// dereferencing that is undefined.
float Lee(const kit::Caja& c) {
    return *kit::Numero(c);
}

template <std::size_t N> void PonCajas(std::array<kit::Caja, N>& cajas, const std::array<float, N>& v) {
    for (std::size_t i = 0; i < N; ++i) kit::Cambia(cajas[i], kit::Texto(v[i]));
}

template <std::size_t N> void LeeCajas(std::array<float, N>& v, const std::array<kit::Caja, N>& cajas) {
    for (std::size_t i = 0; i < N; ++i) v[i] = Lee(cajas[i]);
}

// Pointers into the given settings, so one list serves both reading and writing. The position in
// this list is the index in ColoresPreferencias and the one EligeColor receives; reordering it
// would swap colours between items.
std::array<long*, 7> Colores(Ajustes& a) {
    return {&a.colordelineas, &a.colordevalvulas, &a.colordebombas, &a.colordeelesk,
            &a.colordefondo,  &a.ColordeSeleccion, &a.colordegoteros};
}

} // namespace

ControlPreferencias& Preferencias() {
    static ControlPreferencias c;
    return c;
}

// The form gets its own copies, so a colour picked in the window reaches the settings only through
// CogePreferencias.
void ControlPreferencias::CargaColores() {
    const auto colores = Colores(ajustes());
    for (std::size_t i = 0; i < colores.size(); ++i) f.ColoresPreferencias[i] = *colores[i];
}

void ControlPreferencias::Abre(int tab) {
    // Each opening is a fresh window: "Crear fichero de iteraciones" and the
    // red marks start from the design state.
    f = FormularioPreferencias{};
    // Colours are loaded apart from the rest because PonValores does not touch them.
    CargaColores();
    PonValores();
    VisiblePanel(tab);
    f.Visible = true;
}

// Refills the boxes and choices from the settings, both on opening and after the original values
// are recovered. The colours and the chosen tab stay as they are.
void ControlPreferencias::PonValores() {
    // Cleared before the redraw so that the map is drawn with no result mode; Cancelar does not
    // bring the mode back.
    estado().ModoResultados = 0;
    LlamaGancho(Ganchos().DibujaMapa);
    const Ajustes& a = ajustes();
    kit::Cambia(f.t1, kit::Texto(a.DefCota));
    kit::Cambia(f.t2, kit::Texto(a.DefDota));
    kit::Cambia(f.T3, kit::Texto(a.DefAlt));
    PonCajas(f.tpr, {a.DefP1, a.DefP2, a.DefP3});
    PonCajas(f.ba, {a.DefPte, a.DefSec, a.DefNM, a.DefNmin, a.defNI});
    PonCajas(f.reg, {a.defPR, a.defCL, a.defKs, a.defN});
    kit::Cambia(f.Diame, kit::Texto(a.DefDiam));
    kit::Cambia(f.Rugo, kit::Texto(a.DefRugo));
    f.aperauto = a.ApertAutom == 1;
    PonCajas(f.tbo, a.DefBo);
    PonCajas(f.tval, a.Defval);
    PonCajas(f.temi, a.DefEmi);
    PonCajas(f.Text10, a.DefGot);
    kit::Cambia(f.Text1, kit::Texto(a.maxiter));
    kit::Cambia(f.Text3, kit::Texto(a.maxresiduo));
    kit::Cambia(f.Text4, kit::Texto(a.errordinam));
    kit::Cambia(f.Text6, kit::Texto(a.valorini));
    kit::Cambia(f.Text7, kit::Texto(a.relaja));
    kit::Cambia(f.Text8, kit::Texto(a.condicion));
    // Stored choices count from 1 and the form's from 0, so a stored 2 selects option 1 and
    // CogePreferencias adds the 1 back. A stored value out of range leaves the form's own choice
    // standing.
    if (a.tipoerror == 1 || a.tipoerror == 2) f.ed = static_cast<int>(a.tipoerror) - 1;
    if (a.tipoini >= 1 && a.tipoini <= 3) f.tin = static_cast<int>(a.tipoini) - 1;
    // Never stored: the window shows what this run uses.
    f.fichite = Opciones().CrearFicheroIteraciones;
    kit::Cambia(f.Text2, kit::Texto(a.viscosidad));
    kit::Cambia(f.Text5, kit::Texto(a.densidad));
    kit::Cambia(f.Text9, kit::Texto(a.presiondevapor));
    // Zero stands for a stored code that is not in kCodigosPerdidas. CogePreferencias then leaves
    // the stored code alone instead of overwriting it.
    f.tipoperdidas = 0;
    for (int c : kCodigosPerdidas)
        if (static_cast<float>(c) == a.tipoperdidas) f.tipoperdidas = c;
    // Goes through the same path as a click, so filling an unmarked form from a stored 1 also
    // shows the notice about junctions.
    PonBifurcaciones(a.PerdidasBifurcaciones == 1);
    for (std::size_t i = 0; i < f.eti.size(); ++i) kit::Cambia(f.eti[i], kit::Recorta(a.PrEti[i].str()));
    if (a.groslin >= 1 && a.groslin <= 3) f.groslin = a.groslin;
    f.FleSen = a.Flechicas == 1;
    if (a.groscircu >= 1 && a.groscircu <= 3) f.groscircu = a.groscircu;
}

// A tab number out of range is ignored and the current tab stays in front.
void ControlPreferencias::VisiblePanel(int tab) {
    if (tab >= 0 && tab < kNumPestanas) f.pestana = tab;
}

void ControlPreferencias::SiguientePestana() {
    // The remainder brings the last tab round to the first.
    f.pestana = (f.pestana + 1) % kNumPestanas;
}

void ControlPreferencias::PonBifurcaciones(bool marcada) {
    // Compared with the old mark before it is overwritten: the notice appears on going from off to
    // on, not when the mark is set again.
    const bool nueva = marcada && !f.perbifu;
    f.perbifu = marcada;
    if (nueva)
        MsgBox("Se contemplan pérdidas en bifurcaciones con tres conducciones, \n"
               "no se contemplan casos con cuatro o más.",
               Icono::Informacion);
}

void ControlPreferencias::EligeColor(int indice, long color) {
    // "Goteros" (6) has no colour dialog of its own.
    if (indice >= 0 && indice < 6) f.ColoresPreferencias[static_cast<std::size_t>(indice)] = color;
}

// Takes effect in the program state at once, without the checks or the undo point of
// CogePreferencias, and Cancelar does not revert it.
void ControlPreferencias::EligeFuente(bool nodos, const FuenteEtiquetas& fu) {
    EstadoPrograma& e = estado();
    if (nodos) {
        e.FuenteNodos = fu.Nombre;
        e.TamanoFuenteNodos = fu.Tamano;
        e.NegritaNodos = fu.Negrita;
        e.SubrayadoNodos = fu.Subrayado;
        e.TachadoNodos = fu.Tachado;
        e.ColorTextoNodos = fu.Color;
    } else {
        e.FuenteElementos = fu.Nombre;
        e.TamanoFuenteElementos = fu.Tamano;
        e.NegritaElementos = fu.Negrita;
        e.SubrayadoElementos = fu.Subrayado;
        e.TachadoElementos = fu.Tachado;
        e.ColorTextoElementos = fu.Color;
    }
}

FuenteEtiquetas ControlPreferencias::FuenteActual(bool nodos) {
    const EstadoPrograma& e = estado();
    if (nodos)
        return {e.FuenteNodos, e.TamanoFuenteNodos, e.NegritaNodos, e.SubrayadoNodos, e.TachadoNodos,
                e.ColorTextoNodos};
    return {e.FuenteElementos,    e.TamanoFuenteElementos, e.NegritaElementos,
            e.SubrayadoElementos, e.TachadoElementos,      e.ColorTextoElementos};
}

// The texts go in as they come; whether they are positive numbers is checked when the form is
// accepted.
void ControlPreferencias::PonFluido(const std::string& viscosidad, const std::string& densidad,
                                    const std::string& vapor) {
    kit::Cambia(f.Text2, viscosidad);
    kit::Cambia(f.Text5, densidad);
    kit::Cambia(f.Text9, vapor);
}

// Boxes 1 to 3 hold the coefficients A, B and C. Box 0 is the pump diameter, which the fit does
// not supply.
void ControlPreferencias::PonAjusteBomba(float a, float b, float c) {
    kit::Cambia(f.tbo[1], kit::Texto(a));
    kit::Cambia(f.tbo[2], kit::Texto(b));
    kit::Cambia(f.tbo[3], kit::Texto(c));
}

void ControlPreferencias::Ajustar() {
    auto& a = dialogos::VentanaAjuste();
    // Set before the window opens, since Abre returns only after the user has finished with it.
    a.RecibePreferencias = [this](float x, float y, float z) { PonAjusteBomba(x, y, z); };
    a.Abre(3);
    // The fit window is modal: once it is closed nothing more comes from it.
    a.RecibePreferencias = nullptr;
}

// Returns 1 when the whole form was taken over and 0 at the first value refused. Checking and
// writing are two separate passes, so that a fault in the last box cannot leave the settings half
// changed. A new numeric box needs a row in the table as well as its assignment below, because Lee
// relies on the check.
int ControlPreferencias::CogePreferencias() {
    struct Comprobacion {
        kit::Caja* caja; // null: the pond levels together
        Regla regla;
        const char* mensaje;
    };
    // The order of the rows decides which fault is reported first. The row without a box must
    // follow the five pond rows, because it reads three of those boxes without testing them again.
    const Comprobacion comprobaciones[] = {
        {&f.Text1, Regla::Iteraciones, "Número de iteraciones no válido"},
        {&f.Text3, Regla::Positivo, "Tolerancia no válida"},
        {&f.Text4, Regla::Positivo, "Error dinámico no válido"},
        {&f.Text6, Regla::Positivo, "Valor de inicialización no válido"},
        {&f.Text7, Regla::Positivo, "Coeficiente de relajación no válido"},
        {&f.Text8, Regla::NoNegativo, "Coeficiente de condicionado no válido"},
        {&f.Text2, Regla::Positivo, "Viscosidad no válida"},
        {&f.Text5, Regla::Positivo, "Densidad no válida"},
        {&f.Text9, Regla::Positivo, "Presión de Vapor no válida"},
        {&f.t1, Regla::Numero, "Valor de la Cota no válida"},
        {&f.t2, Regla::Numero, "Dotación no válida"},
        {&f.T3, Regla::Numero, "Altura de presión no válida"},
        {&f.tpr[0], Regla::Numero, "Parámetro no válido"},
        {&f.tpr[1], Regla::Numero, "Parámetro no válido"},
        {&f.tpr[2], Regla::Numero, "Parámetro no válido"},
        {&f.ba[0], Regla::Numero, "Pendiente no válida"},
        {&f.ba[1], Regla::Positivo, "Sección no válida"},
        {&f.ba[2], Regla::Positivo, "Nivel máximo no válido"},
        {&f.ba[3], Regla::NoNegativo, "Nivel mínimo no válido"},
        {&f.ba[4], Regla::NoNegativo, "Nivel inicial no válido"},
        {nullptr, Regla::Numero, "El nivel inicial debe estar entre el mínimo y el máximo"},
        {&f.reg[0], Regla::Numero, "Presión a regular no válida"},
        {&f.reg[1], Regla::Numero, "Caudal limitado no válido"},
        {&f.reg[2], Regla::Positivo, "Ks no válido"},
        {&f.reg[3], Regla::Numero, "N no válida"},
        {&f.tbo[0], Regla::Positivo, "Diámetro de bomba no válido"},
        {&f.tbo[1], Regla::Numero, "Coeficiente A de bomba no válido"},
        {&f.tbo[2], Regla::Numero, "Coeficiente B de bomba no válido"},
        {&f.tbo[3], Regla::Numero, "Coeficiente C de bomba no válido"},
        {&f.temi[0], Regla::Numero, "Cota no válida"},
        {&f.temi[1], Regla::Positivo, "Diámetro no válido"},
        {&f.temi[2], Regla::Positivo, "Rugosidad no válida"},
        {&f.tval[0], Regla::Positivo, "Diámetro no válido"},
        {&f.tval[1], Regla::Positivo, "Ks no válida"},
        {&f.tval[2], Regla::Numero, "Presión de consigna no válida"},
        {&f.tval[3], Regla::Positivo, "Caudal límite no válido"},
        {&f.Diame, Regla::Positivo, "Diámetro no válido"},
        {&f.Rugo, Regla::Positivo, "Rugosidad no válida"},
        {&f.Text10[0], Regla::Positivo, "Diámetro no válido"},
        {&f.Text10[1], Regla::Positivo, "Rugosidad del gotero no válida"},
        {&f.Text10[2], Regla::Positivo, "Distancia entre emisores de goteros no válida"},
    };
    for (const Comprobacion& c : comprobaciones) {
        if (c.caja) {
            if (Cumple(*c.caja, c.regla)) continue;
            kit::Rechaza(f, *c.caja, c.mensaje);
            return 0;
        }
        // The levels together mark no field: the message, and the ponds' tab forward.
        const float maximo = Lee(f.ba[2]), minimo = Lee(f.ba[3]), inicial = Lee(f.ba[4]);
        // With a minimum of 1 and a maximum of 4, an initial level of 3 passes, while 5 fails the
        // last comparison. Equal values are accepted, so all three may coincide.
        if (!(minimo <= maximo && minimo <= inicial && inicial <= maximo)) {
            kit::Rechaza(f, nullptr, c.mensaje, kit::Forma::Informacion);
            f.pestana = Nodos;
            return 0;
        }
    }

    // Taken after the checks and before the first write: a refused form does not replace the
    // existing undo point, and the snapshot still holds the old settings.
    LlamaGancho(Ganchos().GuardaEstado, std::string(kAccion));

    Ajustes& a = ajustes();
    for (std::size_t i = 0; i < f.eti.size(); ++i) a.PrEti[i] = kit::Recorta(f.eti[i].texto);
    if (f.tipoperdidas != 0) a.tipoperdidas = static_cast<float>(f.tipoperdidas);
    a.tipoerror = static_cast<float>(f.ed + 1);
    a.tipoini = static_cast<float>(f.tin + 1);
    a.maxiter = Lee(f.Text1);
    a.maxresiduo = Lee(f.Text3);
    a.errordinam = Lee(f.Text4);
    a.valorini = Lee(f.Text6);
    a.relaja = Lee(f.Text7);
    a.condicion = Lee(f.Text8);
    a.viscosidad = Lee(f.Text2);
    a.densidad = Lee(f.Text5);
    a.presiondevapor = Lee(f.Text9);
    a.DefCota = Lee(f.t1);
    a.DefDota = Lee(f.t2);
    a.DefAlt = Lee(f.T3);
    a.DefP1 = Lee(f.tpr[0]);
    a.DefP2 = Lee(f.tpr[1]);
    a.DefP3 = Lee(f.tpr[2]);
    a.DefPte = Lee(f.ba[0]);
    a.DefSec = Lee(f.ba[1]);
    a.DefNM = Lee(f.ba[2]);
    a.DefNmin = Lee(f.ba[3]);
    a.defNI = Lee(f.ba[4]);
    a.defPR = Lee(f.reg[0]);
    a.defCL = Lee(f.reg[1]);
    a.defKs = Lee(f.reg[2]);
    a.defN = Lee(f.reg[3]);
    LeeCajas(a.DefBo, f.tbo);
    LeeCajas(a.DefEmi, f.temi);
    LeeCajas(a.Defval, f.tval);
    a.Flechicas = f.FleSen ? 1 : 0;
    LeeCajas(a.DefGot, f.Text10);
    a.ApertAutom = f.aperauto ? 1 : 0;
    a.PerdidasBifurcaciones = f.perbifu ? 1 : 0;
    const auto colores = Colores(a);
    // Writes through the pointers, so each colour lands in the setting it was loaded from.
    for (std::size_t i = 0; i < colores.size(); ++i) *colores[i] = f.ColoresPreferencias[i];
    a.groslin = f.groslin;
    // The notice only informs; the chosen width is already stored and the remaining values are
    // still written.
    if (a.groslin == 2)
        MsgBox("La representación gráfica de las alarmas en los elementos\n"
               " no será posible con el grosor seleccionado",
               Icono::Informacion);
    else if (a.groslin == 3)
        MsgBox("La representación gráfica de las alarmas en los elementos \n"
               "no será posible con el grosor seleccionado",
               Icono::Informacion);
    a.groscircu = f.groscircu;
    a.DefDiam = Lee(f.Diame);
    a.DefRugo = Lee(f.Rugo);
    // The option holds until the program ends; it is never written anywhere.
    Opciones().CrearFicheroIteraciones = f.fichite;
    // Called once the settings are complete, so a listener sees the new values together; it may be
    // left unset.
    if (Guardado) Guardado();
    return 1;
}

// On a refused value the window stays open for correction. The redraw is skipped when the network
// has no nodes.
bool ControlPreferencias::Aceptar() {
    if (CogePreferencias() == 0) return false;
    if (Module3::NumNodos() > 0) LlamaGancho(Ganchos().DibujaMapa);
    f.Visible = false;
    return true;
}

// Takes the values over but neither hides the window nor asks for a redraw itself.
bool ControlPreferencias::Aplicar() {
    return CogePreferencias() == 1;
}

// Nothing has to be undone for unapplied edits, as they exist only in the form; values already
// taken over by Aplicar remain.
void ControlPreferencias::Cancelar() {
    f.Visible = false;
}

// The values are in force for this run before they are stored, so a false result from the storing
// step does not take them back. The window stays open in either case.
bool ControlPreferencias::DefinePredeterminados() {
    if (Ui().Pregunta("Va a aceptar estos valores y además serán los predeterminados \n"
                      "la próxima vez que inicie Ombrex, ¿desea continuar?",
                      "Ombrex", Botones::SiNo, Icono::Informacion) != Respuesta::Si)
        return false;
    // Only values that passed every check become the start-up defaults.
    if (CogePreferencias() == 0) return false;
    return BaseDatosInicializacion::GuardaPreferencias(ajustes());
}

bool ControlPreferencias::RecuperaOriginales() {
    if (Ui().Pregunta("Va a recuperar los valores originales que ofrecía Ombrex y además los configura \n"
                      "como predeterminados para la próxima vez que inicie la aplicación, ¿desea continuar?",
                      "Ombrex", Botones::SiNo, Icono::Informacion) != Respuesta::Si)
        return false;
    namespace bdi = BaseDatosInicializacion;
    // When the restoration fails, the settings in memory and the form are left untouched.
    if (!bdi::RestauraValoresOriginales()) return false;
    Ajustes& a = ajustes();
    // The calculation parameters are loaded only if the preferences were. The form is refilled
    // even after a failure, so it shows whatever the settings now hold.
    const bool bien = bdi::CargaPreferencias(a) && bdi::CargaParametrosCalculo(a);
    // Emitter diameter and roughness follow the general defaults, so they are copied after the
    // load has set those and before PonValores shows them.
    a.DefEmi[1] = a.DefDiam;
    a.DefEmi[2] = a.DefRugo;
    // The factory colours are already the settings' colours: the window's
    // working copy follows, or an "Aceptar" would put the old ones back.
    CargaColores();
    PonValores();
    return bien;
}

} // namespace ombrex::preferencias
