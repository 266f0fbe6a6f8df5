#pragma once
// The shared state behind the result colouring of the map: which variable each
// side shows, the six class bounds and the automatic flag of every variable,
// and the five class colours. Alive while the program runs.
#include <array>
#include <cstdint>

namespace ombrex::leyenda {

// Colours are held as the system stores them: red + 256 green + 65536 blue.
using ColorRGB = std::uint32_t;
constexpr ColorRGB RGB(int r, int g, int b) {
    return static_cast<ColorRGB>(r) | (static_cast<ColorRGB>(g) << 8) | (static_cast<ColorRGB>(b) << 16);
}
constexpr int Rojo(ColorRGB c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int Verde(ColorRGB c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int Azul(ColorRGB c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr ColorRGB Gris = RGB(128, 128, 128);
constexpr ColorRGB Negro = RGB(0, 0, 0);

// Node variables.
enum VariableNodo : int { Consumo = 0, AltPiezom = 1, Presion = 2, Cota = 3 };
// Element variables.
enum VariableElemento : int { Caudal = 0, Velocidad = 1, PerdCarga = 2, Diametro = 3 };

constexpr int FilaAutomatico = 6;

// [row 0..6][variable 0..3]: rows 0..5 bounds, row 6 1 = automatic.
using TablaRangos = std::array<std::array<float, 4>, 7>;
// [class 0..4][variable 0..3].
using TablaColores = std::array<std::array<double, 4>, 5>;
// [row 0..6][statistic 0..2] of the chained-draw view.
using TablaClasesSorteo = std::array<std::array<float, 3>, 7>;

struct RegPosicionVentanasLeyenda {
    std::int32_t TopLeyenda = 0, LeftLeyenda = 0;
    std::int32_t TopLeyendaElementos = 0, LeftLeyendaElementos = 0;
    std::int32_t TopLeyendaNodos = 0, LeftLeyendaNodos = 0;
};

struct EstadoLeyenda {
    std::int16_t VariableLeyendaNodos = Presion;
    std::int16_t VariableLeyendaElementos = Velocidad;
    TablaRangos RangosNodos{};
    TablaRangos RangosElementos{};
    TablaColores ColoresLeyendaNodos{};
    TablaColores ColoresLeyendaElementos{};
    TablaClasesSorteo ClasesSorteoConsumo{}, ClasesSorteoAlturaPiezometrica{}, ClasesSorteoPresion{};
    TablaClasesSorteo ClasesSorteoCaudal{}, ClasesSorteoVelocidad{}, ClasesSorteoPerdidaUnitaria{};
    std::int16_t EstadisticaElegida = 1;
    bool LeyendaCargada = false;
    // The dialog and the two floating legends were open: a redraw that hides
    // them shows them again.
    bool LeyendaVisible = false, LeyendaNodosVisible = false, LeyendaElementosVisible = false;
    // The program, not the user, unloads the dialog: its unload keeps LeyendaVisible.
    bool CierreLeyendaPorPrograma = false;
    // The dialog was hidden when an edit began; the after-store step shows it
    // again only when it was not.
    bool EstaLeyendaOculta = false;
    bool CodigoColoresPorPrograma = false;
    // The user picked another variable: the next redraw leaves the result
    // windows alone once.
    bool CambioVariableLeyenda = false;
    RegPosicionVentanasLeyenda PosicionVentanasLeyenda{};
    // The floating legends closed by the program rather than by their close box.
    bool CierreLeyendaNodosPorPrograma = false, CierreLeyendaElementosPorPrograma = false;
    // The dialog was visible when the last state was loaded; a view switch is to show it again.
    bool LeyendaVisibleCaso = false, MostrarLeyendaTrasVista = true;
    // Whole-run bounds over the saved states of a run (rows as in the range tables),
    // and whether the state browser puts them in force for every state it loads.
    TablaRangos RangosEvolucionNodos{}, RangosEvolucionElementos{};
    bool RangosEvolucionActivos = false;

    EstadoLeyenda();
};

// Yellow, green, cyan, magenta, red from the lowest class to the highest.
constexpr std::array<ColorRGB, 5> ColoresPorDefecto = {RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 255, 255),
                                                       RGB(255, 0, 255), RGB(255, 0, 0)};

// A network was opened or created: automatic bounds everywhere, pressure on the
// nodes, velocity on the elements and the default colours.
void ActivaParaRedNueva(EstadoLeyenda& e);
void ColoresPorDefectoNodos(EstadoLeyenda& e);
void ColoresPorDefectoElementos(EstadoLeyenda& e);

// The places of the legend windows count only when all six are non-zero.
bool PosicionesGuardadas(const RegPosicionVentanasLeyenda& p);

// The program-wide legend state.
EstadoLeyenda& Leyenda();

} // namespace ombrex::leyenda
