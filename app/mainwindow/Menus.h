#pragma once
// Which menu items and tool-bar buttons of the main window are enabled, as
// plain data: the window copies this state onto its actions after every
// command, and tests check the rules without a display.
#include <map>
#include <string>
#include <vector>

namespace ombrex::menus {

// Keys of the menu items and buttons whose enabling follows the program state.
namespace clave {
inline constexpr const char* NuevaRed = "nuevared";         // "Red &Nueva" and the button "nuevo"
inline constexpr const char* AbrirRed = "openred";          // "Abrir &Red..." and the button "abre"
inline constexpr const char* Digitalizacion = "digitaliza"; // "Abrir &Digitalización..."
inline constexpr const char* AbrirResultados = "abreresul"; // "Abrir R&esultados..."
inline constexpr const char* GuardarRed = "guardared";      // "G&uardar red"
inline constexpr const char* GuardarComo = "salvared";      // "&Guardar como..."
inline constexpr const char* Exportar = "export";           // "E&xportar"
inline constexpr const char* CerrarRed = "cierrared";       // "Cerr&ar red"
inline constexpr const char* Calcular = "calcula";          // "Calcular"
inline constexpr const char* Recalcular = "recalcula";      // "Recalcular"
inline constexpr const char* Automatico = "aut";            // "Automático"
inline constexpr const char* Fondo = "fondo";               // "Insertar &fondo..."
inline constexpr const char* MenuOpciones = "&Opciones";
inline constexpr const char* MenuVer = "&Ver";
inline constexpr const char* MenuCalculos = "&Cálculos";
inline constexpr const char* MenuAlarmas = "&Alarmas";
inline constexpr const char* MenuResultados = "&Resultados";
inline constexpr const char* MenuEdicion = "&Edición";
inline constexpr const char* MenuLeyenda = "Leyenda";
inline constexpr const char* Listas = "Combo";        // both label value lists
inline constexpr const char* Guarda = "guarda";       // main bar "guarda"
inline constexpr const char* Imprime = "impr";        // main bar "impr"
inline constexpr const char* BarraRed = "barra13a33"; // main bar positions 13 to 33
inline constexpr const char* TabRes = "TabRes";
inline constexpr const char* TabResEvolucion = "TabResEvolucion";
inline constexpr const char* Leyco = "leyco";
inline constexpr const char* QuitLeyCo = "QuitLeyCo";
inline constexpr const char* Deshacer = "Deshacer";
inline constexpr const char* Rehacer = "Rehacer";
inline constexpr const char* Copiar = "copia";
inline constexpr const char* Cortar = "corta";
inline constexpr const char* Pegar = "pega";
inline constexpr const char* BarraEdicion = "Toolbar2"; // visible, not enabled
} // namespace clave

struct EstadoMenus {
    std::map<std::string, bool> habilitado;
    bool barraEdicionVisible = false;
    bool flechasMarcadas = false; // "Ver flechas de sentido"
    std::string textoDeshacer = "Imposible Deshacer";
    std::string textoRehacer = "Imposible Rehacer";

    bool Habilitado(const std::string& k) const {
        auto it = habilitado.find(k);
        return it != habilitado.end() && it->second;
    }
    void Pon(const std::vector<std::string>& ks, bool si) {
        for (const auto& k : ks)
            habilitado[k] = si;
    }
};

// The main window's load.
void CargaVentana(EstadoMenus& m);
// A network is about to be created, opened or imported.
void ActivaMenusRed(EstadoMenus& m);
// The menus of a closed network (the exit command's reset and the map window's close).
void MenusRedCerrada(EstadoMenus& m);
// The main window's Activate: the menus that follow whether a network is
// open, and the result buttons.
void Activa(EstadoMenus& m, bool redAbierta, bool tablaEvolucion, bool tablaResultados, int modoResultados);
// "Quitar colores", "Leyenda de colores" and "Resultados" on exactly while
// results are shown on an open network. The activation above applies it,
// and so do the end of every calculation and every drawing of the map, so
// that no path leaves results on the map with these buttons off, or the
// buttons on over a plain map.
void BotonesResultados(EstadoMenus& m, bool redAbierta, int modoResultados);
// After a calculation.
void TrasCalculo(EstadoMenus& m, int modoResultados);
// "Cerr&ar red": undo, redo and the clipboard are emptied.
void VaciaEdicion(EstadoMenus& m);

} // namespace ombrex::menus
