#pragma once
// Opening patterns of an extended-period run: which known-consumption
// nodes, hydrants and pumps are open (running) at each interval, the pattern
// file ".evt", and the controller of the pattern window "Patrones de
// apertura" with its row picker.
#include "Red.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex {

// Rows = items (known-consumption nodes, hydrants, pumps, in array order),
// columns = intervals; both from 1; every cell 0 or 1.
class MatrizPatron {
  public:
    int Filas() const { return filas_; }
    int Columnas() const { return columnas_; }
    std::uint8_t& operator()(int fila, int columna);
    std::uint8_t operator()(int fila, int columna) const;
    // A new shape: the cells stay when the number of rows is unchanged
    // (columns beyond the old width start closed); otherwise all closed.
    void Dimensiona(int filas, int columnas);
    void Vacia();
    bool operator==(const MatrizPatron&) const = default;

  private:
    std::size_t Posicion(int fila, int columna) const;
    int filas_ = 0, columnas_ = 0;
    std::vector<std::uint8_t> celdas_;
};

struct Patrones {
    MatrizPatron PatronApertura, PatronAperturaAnterior;
    // Whether a pattern has been made since the network was opened.
    bool Existe = false;
};
Patrones& patrones();

namespace Patron {

// Items of network r: known-consumption nodes + hydrants + pumps.
int NumItems(const Red& r = red());
// Whether a run of r needs a pattern: not for ponds without any item.
bool Necesario(const Red& r = red());
// Row labels: the items' 10-character Ids.
std::vector<std::string> IdsFilas(const Red& r = red());
// The row picker's entries: "C. ", "H. ", "Bm. " + trimmed Id.
std::vector<std::string> PonMenuEmergente(const Red& r = red());

// The ".evt" file: version (single), rows and columns (int16), then the cells
// row after row.
std::string EscribeEvt(const MatrizPatron& p, float version);
// False for a file of the wrong length or without rows or columns; the
// cells read are normalised to 0 / 1.
bool LeeEvt(std::string_view datos, MatrizPatron& p);

// Saves a pattern or rules file the user chose: an existing file is
// replaced only after the question; a failed write says so and keeps the old
// file. `contenido` is only made once the write goes ahead.
bool GuardaFichero(const std::filesystem::path& ruta, const std::function<std::string()>& contenido);

// The read error of the network files, for a pattern or rules file.
void NoSePudoAbrir(const std::filesystem::path& ruta, int numero, const std::string& descripcion);
inline constexpr const char* FicheroNoValido =
    "La entrada ha sobrepasado el final del archivo o no es válida";

// The "Intervalo actual" text of a cell of column `columna` (from 1).
std::string TextoIntervalo(int columna, int hIni, int mIni, float tInt);

} // namespace Patron

// The pattern window's working state over the program-wide patterns.
class ControladorPatron {
  public:
    // "&Patrones" of the run dialog: false (after its message) when the
    // window cannot open.
    bool Abre();
    // Cell (row, column) as the grid shows it: "X" mode or colour mode.
    bool ModoX = true;
    int Sele = 0; // row picked by the last right click
    std::string HoraIni, HoraActu;

    // Button press on a cell: the "Intervalo actual" text.
    void PulsaCelda(int columna);
    // Toggles every cell of the rectangle between two cells (rows and
    // columns from 1; out-of-range parts are left alone).
    void InvierteRectangulo(int fila1, int columna1, int fila2, int columna2);
    // Row picker: copies item row `origen` (from 1) into row Sele.
    void CopiaFila(int origen);
    // "nuevo": after the question, every cell 0.
    void Nuevo();
    // "guardar" to `ruta` (chosen in the dialog): asks before replacing.
    bool Guarda(const std::filesystem::path& ruta);
    // "abrir" from `ruta`; may change the run dialog's number of intervals.
    bool Carga(const std::filesystem::path& ruta);
    void Aceptar();
    void Cancelar();
};

} // namespace ombrex
