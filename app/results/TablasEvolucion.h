#pragma once
// The time-evolution tables of an extended-period run ("Tablas para
// gráficos"): one variable for many nodes or elements, or every variable of
// one node or element, one row per saved instant. The window's controls are
// plain fields here; a thin Qt form shows them. Every build decodes the
// saved instants into a scratch copy of the network, so the live network and
// what the map and results window show stay as they were.
#include "BandasAlarma.h"
#include "GraficoEvolucion.h"
#include "Red.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ombrex::evolucion {

// The grid: row 0 the headers, column 0 the time labels; cells as text.
struct Rejilla {
    int Rows = 0, Cols = 0;
    std::vector<std::string> Celdas; // row-major
    std::vector<char> Marcada;       // per column: painted as selected (navy, white text)
    bool AlineadaAbajo = false;      // the hydrant table: centred at the cell's bottom
    void Dimensiona(int filas, int columnas);
    std::string& operator()(int r, int c) { return Celdas[Pos(r, c)]; }
    const std::string& operator()(int r, int c) const { return Celdas[Pos(r, c)]; }

  private:
    std::size_t Pos(int r, int c) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(Cols) + static_cast<std::size_t>(c);
    }
};

// Where the instants are: the states file and the offset of each instant
// (1-based), and how many the tables show.
struct FuenteEstados {
    std::filesystem::path Ruta;
    std::vector<std::int64_t> Posiciones;
    int Pases = 0;
    // The last run's: "dfg251.tmp", PosicionesEstados, PasesReales.
    static FuenteEstados Actual();
};

// The short time label of a state's caption (the clock time, and from the
// second day on the day count), by the caption's length in characters.
std::string EtiquetaInstante(const std::string& caption);

// A quick-graph request from the map: the item and the variable key
// ("presion", "alturapiezometrica", "consumo", "nivel", "caudal",
// "perdidacarga", "velocidad"). A node index of 0 means an element.
struct PeticionGrafico {
    bool PideGrafico = false;
    int TipoNodo = 0, IndNodo = 0, TipoElemento = 0, IndElemento = 0;
    std::string Variable;
};

// Which alarm bands go with a graph.
struct RegBandasEnGrafico {
    bool AlarmaVelocidad = false, AlarmaCarga = false, AlarmaVelocidadBombas = false,
         AlarmaVelocidadValvulas = false, AlarmaPresion = false, AlarmaCaudal = false;
};

// Clears the selection flag of every node and element (the drip laterals
// too) and empties the selection lists, before a quick graph covers the
// whole network.
void DeseleccionaTodo(Red& r);

enum class TipoTabla { NodoFijo, VariableFija, ElementoFijo };

// The units of a header or variable: "(m)", "(m/s)", "(m3/s)" or "".
std::string UnidadDe(const std::string& texto);

class TablasParaGraficos {
  public:
    explicit TablasParaGraficos(const Red& vivo = red());

    FuenteEstados Fuente = FuenteEstados::Actual();
    const RegBandasAlarma* Bandas = &BandasAlarma();
    // The interval length of the run, for the footnote, and the seconds to
    // the last instant when it came sooner (0: a whole interval).
    std::string TextoIntervalo, UnidadIntervalo;
    float UltimoIntervalo = 0;

    // Controls.
    TipoTabla Tipo = TipoTabla::VariableFija;
    bool Option1Activo = true, Option3Activo = true, Option5Activo = false;
    bool AlcanceSeleccion = false; // the tables cover only the items flagged on the map
    std::string Label1 = "Variable:", Label3;
    bool Combo3Visible = false;
    std::vector<std::string> Combo1, Combo3;
    int Combo1Indice = -1, Combo3Indice = -1;
    Rejilla Tabla;
    std::vector<std::string> ColsSel, CopiaColsSel; // sorted as text
    std::string UltimaEleccionCombo1, UltimaEleccionCombo3;
    int ColumnaSeleccionada = 0, FilaSeleccionada = 0;
    PeticionGrafico Peticion;
    RegBandasEnGrafico BandasEnGrafico;
    // Set when a build met a states file that does not fit the network.
    bool FicheroErroneo = false;

    // The window's load and its re-initialisation.
    void Carga();
    void Inicializacion_formulario();
    void MiraSiExisteSeleccion();
    void Arranca();
    void EligeCombo1(int indice);
    void EligeCombo3(int indice);
    void EligeTipo(TipoTabla t);
    void EligeAlcance(bool seleccion);
    void Cancelar();

    // The grid.
    void Click(int fila, int columna);
    void DobleClick();
    void BorraTodoLoSeleccionado();
    void OrdenaRejilla();
    void OrdenaFilas(int columna);
    bool ColumnaSeleccionadaEn(int c) const;

    // The builders; false (after the message, grid emptied) on a bad file.
    bool Option2ValueTrue();
    bool ConstruyeTablaFija();

    // "Ver Gráfico": the graph of the selected columns, or nothing after a warning.
    std::unique_ptr<OmbrexGraph> PreparaElGrafico();
    void MarcaBandasAlarma(const std::vector<std::string>& titulos);
    std::string NotaAlPie() const;

    // The quick graph of one item's variable: the fixed table built and the
    // column selected; the graph, or nothing.
    std::unique_ptr<OmbrexGraph> GraficoRapido(const PeticionGrafico& p);

    const std::string& TextoCombo1() const;
    const std::string& TextoCombo3() const;

  private:
    bool EnAlcance(std::uint8_t sel) const { return !AlcanceSeleccion || sel == 1; }
    void MeCagonTo();
    void Pinta(int c, bool marcada);
    void Esquina();
    const Red& vivo_;
};

} // namespace ombrex::evolucion
