#pragma once
// The preferences dialog ("Preferencias"): its controls as a plain struct and
// the controller that loads them from the settings, checks them in a fixed
// order and stores them all at once.
//
//   preferencias::ControlPreferencias c;
//   c.Abre(preferencias::Pestana::Parametros);  // loads, brings the tab forward
//   kit::Cambia(c.f.Text1, "60");
//   c.Aceptar();                               // checks, undo point, stores
//
// A refused field changes nothing: no setting, no undo point, no file. The
// label fonts are the exception the users know: they are set as soon as a
// font is chosen and survive "Cancelar".
#include "Kit.h"

#include <array>
#include <functional>
#include <string>

namespace ombrex::preferencias {

// Tabs, in the order of the tab strip.
enum Pestana { Nodos = 0, Elementos = 1, Parametros = 2, Caracteristicas = 3, Etiquetas = 4, Visualizacion = 5 };
inline constexpr int kNumPestanas = 6;

inline constexpr const char* kAccion = "Cambios en Ventana Preferencias";

template <std::size_t N> std::array<kit::Caja, N> Cajas(const char* nombre, int pestana) {
    std::array<kit::Caja, N> a;
    for (std::size_t i = 0; i < N; ++i)
        a[i] = kit::Caja(std::string(nombre) + "(" + std::to_string(i) + ")", pestana);
    return a;
}

struct FormularioPreferencias : kit::Formulario {
    FormularioPreferencias() {
        Titulo = "Preferencias";
        pestana = 0;
    }
    // "Nodos"
    kit::Caja t1{"t1", Nodos}, t2{"t2", Nodos}, T3{"T3", Nodos};
    std::array<kit::Caja, 3> tpr = Cajas<3>("tpr", Nodos);
    std::array<kit::Caja, 5> ba = Cajas<5>("ba", Nodos);
    std::array<kit::Caja, 4> reg = Cajas<4>("reg", Nodos);
    // "Elementos"
    kit::Caja Diame{"Diame", Elementos}, Rugo{"Rugo", Elementos};
    bool aperauto = false;
    std::array<kit::Caja, 4> tbo = Cajas<4>("tbo", Elementos);
    std::array<kit::Caja, 4> tval = Cajas<4>("tval", Elementos);
    std::array<kit::Caja, 3> temi = Cajas<3>("temi", Elementos);
    std::array<kit::Caja, 3> Text10 = Cajas<3>("Text10", Elementos);
    // "Parámetros"
    kit::Caja Text1{"Text1", Parametros}, Text3{"Text3", Parametros}, Text4{"Text4", Parametros},
        Text6{"Text6", Parametros}, Text7{"Text7", Parametros}, Text8{"Text8", Parametros};
    int ed = 0;  // 0 "En alturas", 1 "En caudales"
    int tin = 0; // 0 "N. Reynolds", 1 "Velocidad (excepto bombas)", 2 "N. Reynolds (ex. bombas)"
    bool fichite = false;
    // "Características"
    kit::Caja Text2{"Text2", Caracteristicas}, Text5{"Text5", Caracteristicas}, Text9{"Text9", Caracteristicas};
    int tipoperdidas = 0; // the head-loss option's code; 0 none selected
    bool perbifu = false;
    // "Etiquetas"
    std::array<kit::Caja, 13> eti = Cajas<13>("eti", Etiquetas);
    // "Visualización": the working colours (0 pipes, 1 valves, 2 pumps,
    // 3 elements without characteristic, 4 background, 5 selection, 6 laterals)
    std::array<long, 7> ColoresPreferencias{};
    int groslin = 1;   // 1 … 3
    bool FleSen = false;
    int groscircu = 2; // 1 small, 2 medium, 3 large
};

// The codes of the head-loss options, in the order of the frame.
inline constexpr std::array<int, 7> kCodigosPerdidas{1, 2, 3, 4, 5, 8, 9};

// A label font as the font and colour dialogs return it.
struct FuenteEtiquetas {
    std::string Nombre;
    int Tamano = 10;
    bool Negrita = false, Subrayado = false, Tachado = false;
    long Color = 0;
};

class ControlPreferencias {
  public:
    FormularioPreferencias f;

    // Called after every successful store (the main window keeps its arrows
    // check mark in step), and after "Aceptar" to redraw an open map.
    std::function<void()> Guardado;

    // The opener: a fresh window, the working colours from the settings, the
    // fields loaded and `tab` brought forward.
    void Abre(int tab);
    // Drops the result colours, redraws, loads every field from its setting.
    void PonValores();
    void VisiblePanel(int tab);
    void SiguientePestana(); // Ctrl+Tab, after the last the first

    void CambiaTexto(kit::Caja& c, std::string texto) { kit::Cambia(c, std::move(texto)); }
    // The bifurcation losses check box; becoming checked shows the note.
    void PonBifurcaciones(bool marcada);
    void EligeColor(int indice, long color);
    // Sets the label font at once (it is not part of the stored fields).
    static void EligeFuente(bool nodos, const FuenteEtiquetas& fuente);
    static FuenteEtiquetas FuenteActual(bool nodos);
    // The fluids window's choice into the three fluid boxes.
    void PonFluido(const std::string& viscosidad, const std::string& densidad, const std::string& vapor);
    // The curve fit's A, B and C into the default pump boxes.
    void PonAjusteBomba(float a, float b, float c);
    // "Aj&ustar": the curve-fit dialog on the default pump curve; its
    // "Aceptar" fills A, B and C.
    void Ajustar();

    // Checks every field and stores: 1 stored, 0 refused (nothing changed).
    int CogePreferencias();
    bool Aceptar(); // true: stored and the window hidden
    bool Aplicar();
    void Cancelar();
    // "&Definir estos parametros como predeterminados": after the question,
    // stores and, only when the store passed, writes the start-up defaults.
    bool DefinePredeterminados();
    // "&Recuperar los valores que originalmente ofrecía Ombrex.".
    bool RecuperaOriginales();

  private:
    void CargaColores();
};

// The one window of the program (created on first use, reset by each opener).
ControlPreferencias& Preferencias();

} // namespace ombrex::preferencias
