#pragma once
// The colour-code dialog without its widgets: it reads and checks the bound
// boxes of the form, stores bounds, automatic flags and colours into the
// legend state (and the model's copy of the tables), switches sides between
// automatic and manual bounds, changes variables and, in the chained-draw
// view, the statistic shown. The Qt form maps its controls onto the
// `FormularioLeyenda` and calls these handlers.
#include "FormularioLeyenda.h"
#include "Red.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombrex::leyenda {

// What the handlers ask of the windows; an unset one does nothing.
struct AccionesLeyenda {
    std::function<void()> DibujaMapa;
    std::function<void()> RefrescaLeyendaNodos;      // the floating node legend, when open
    std::function<void()> RefrescaLeyendaElementos;  // the floating element legend, when open
    std::function<void()> MuestraLeyendaNodos;       // refreshes and shows it
    std::function<void()> MuestraLeyendaElementos;
    std::function<bool()> ResultadosVisible;         // the results window is shown
    std::function<void()> LlenaTablasSorteo;         // refills its grids with the statistic chosen
    std::function<void(bool)> HabilitaMenuLeyenda;   // the main window's "Leyenda" entry
};

// A bound box: side (false nodes, true elements) and index 0..5.
struct CajaErronea {
    bool Elementos = false;
    int Indice = 0;
    bool operator==(const CajaErronea&) const = default;
};

class ControladorLeyenda {
  public:
    ControladorLeyenda(FormularioLeyenda& f, EstadoLeyenda& l, Red& r, EstadoPrograma& p, AccionesLeyenda a = {});

    // The entries of the two lists in the current calculation mode.
    std::vector<std::string> EntradasNodos() const;
    std::vector<std::string> EntradasElementos() const;

    // The window is loaded: variables, statistic and both sides brought in.
    void Carga();
    // The window is unloaded (also by its close box).
    void Descarga();
    // Whether the window is shown (a variable change stores the "Auto" choices only then).
    void PonVisible(bool v) { visible_ = v; }

    // Reads and checks the manual boxes; stores them only when all are numbers
    // in ascending order. On refusal the faulty box is in `Erronea` (a
    // non-number) and the user was told.
    bool CogeManual();
    // "Aceptar": true when stored (the map was redrawn).
    bool Aceptar();
    // "Cancelar": true when the window is to be hidden and unloaded.
    bool Cancelar();
    // "M&ostrar" / "Mo&strar": "Aceptar", then the floating legend shown.
    bool MostrarNodos();
    bool MostrarElementos();

    void AutoNodos();
    void ManualNodos();
    void AutoElementos();
    void ManualElementos();

    // A list entry picked; false when refused (the list is back on the variable shown).
    bool CambiaVariableNodos(int variable);
    bool CambiaVariableElementos(int variable);

    // A bound box edited: its text is stored in the form and no longer red.
    void CambiaCaja(bool elementos, int i, const std::string& texto);

    // A statistic option picked (chained-draw view).
    void CambiaEstadistica(int i);

    // The draw legend of each side into the form.
    void PonInterEncadenaSorteo();
    void PonInterEncadenaSorteoEles();

    // The box shown red, if any.
    const std::optional<CajaErronea>& Erronea() const { return erronea_; }
    bool Iniciado() const { return iniciado_; }

  private:
    struct Lado;
    Lado LadoNodos();
    Lado LadoElementos();
    void Auto(Lado& s);
    void Manual(Lado& s);
    bool CambiaVariable(Lado& s, int variable);
    void PonInterEncadenado(Lado& s);
    bool LeeCajas(bool soloManual, std::array<float, 6>& n, std::array<float, 6>& e);
    void Publica();
    int EstadisticaOpcion() const;

    FormularioLeyenda& f_;
    EstadoLeyenda& l_;
    Red& r_;
    EstadoPrograma& p_;
    AccionesLeyenda a_;
    std::optional<CajaErronea> erronea_;
    bool iniciado_ = false, visible_ = false;
};

// S(x): the plain text of a single, up to seven significant digits, decimal comma.
std::string TextoSimple(float v);

// The statistic the map's labels print: -1 the current results (not the
// chained-draw view or no valid results), 1 the mean while the dialog is not
// loaded, else the dialog's option.
int EstadisticaMostrada(const EstadoPrograma& p = estado(), const EstadoLeyenda& l = Leyenda(),
                        const FormularioLeyenda& f = FormularioColores());

// ---- Whole-run bounds over the saved states --------------------------------
// Folds the current bounds into the whole-run tables; n = 1 starts them.
void AmpliaRangosEvolucion(EstadoLeyenda& l, int n);
// Spaces rows 1 to 4 evenly between rows 0 and 5.
void RellenaRangosEvolucion(EstadoLeyenda& l);
// Copies the whole-run bounds into the range tables of every automatic variable.
void AplicaRangosEvolucion(EstadoLeyenda& l);
// Over states 1..n: `leeEstado(k)` loads state k and recomputes its automatic
// bounds into l (false: skipped); then the inner rows are filled.
void CalculaRangosEvolucion(EstadoLeyenda& l, int n, const std::function<bool(int)>& leeEstado);

} // namespace ombrex::leyenda

namespace ombrex::leyenda {

// What a floating legend shows: its title, six bound texts and five colours.
struct ContenidoFlotante {
    std::string Titulo;
    std::array<std::string, 6> Textos{};
    std::array<ColorRGB, 5> Colores{};
    bool operator==(const ContenidoFlotante&) const = default;
};

// The titles of the floating legends; a leading "\n" puts the text on the
// title's second line. Nothing for a variable outside 0..3.
std::optional<std::string> TituloLeyendaNodos(int variable);
std::optional<std::string> TituloLeyendaElementos(int variable, int modoCalculo);

// Refreshes a floating legend from the dialog's form: the title follows the
// variable; the texts and colours are copied unless the side's first box is
// empty, which keeps the old ones.
void ActualizaFlotante(ContenidoFlotante& c, const FormularioLeyenda& f, bool elementos, int variable,
                       int modoCalculo);

// What the status bar shows while the mouse is over the node legend: the map
// point under the legend's top-left corner, "x , y" in plain text.
std::string TextoPosicionLeyenda(float x, float y);

} // namespace ombrex::leyenda

namespace ombrex::leyenda {

// Restored range tables reach the dialog: each side in "Manual" shows the
// current variable's rows 0 to 5 as plain text and its colours.
void RestauraCajasManuales(FormularioLeyenda& f, const EstadoLeyenda& l);

} // namespace ombrex::leyenda
