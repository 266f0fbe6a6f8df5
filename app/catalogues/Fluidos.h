#pragma once
// The fluids table of the settings database ("Base de Datos de Fluidos."):
// the list of fluids, the values of the chosen one, adding and deleting, and
// the three texts the preferences take on "Aceptar".
//
//   fluidos::ControlFluidos c;
//   if (!c.Abre()) return;        // the settings database's message was shown
//   c.Elige("Agua a 20 ºC");      // Text1, Text2, Text6 and "&Eliminar"
//   auto v = c.Acepta();          // viscosity, density, vapour pressure
//
// Names are passed to the database as values only; two fluids of one name
// are told apart by their order: the first one is chosen and deleted.
#include "BaseDatos.h"

#include <string>
#include <vector>

namespace ombrex::fluidos {

inline constexpr const char* kMensajeNoValido = "Fluido no válido.";

struct FormularioFluidos {
    std::vector<std::string> Lista; // DBList1: the column Fluido, in row order
    std::string elegido;            // the list's text
    std::string Text1, Text2, Text6; // density, viscosity, vapour pressure of the chosen fluid
    bool EliminarHabilitado = false;
    // frame "Nuevo fluido"
    bool MarcoVisible = false;
    std::string Text3, Text4, Text5, Text7; // name, density, viscosity, vapour pressure
};

struct ValoresFluido {
    std::string viscosidad, densidad, vapor;
};

class ControlFluidos {
  public:
    FormularioFluidos f;

    // Opens Var.mdb and reads the table; false (after the settings
    // database's message) when it cannot.
    bool Abre();
    void Elige(const std::string& nombre);
    // Asks, then deletes the first fluid of the chosen name.
    bool Elimina();
    void Agrega() { f.MarcoVisible = true; }
    void CancelaNuevo() { f.MarcoVisible = false; }
    // The frame's "Aceptar": checks and adds the new fluid.
    bool AceptaNuevo();
    // "Aceptar": the texts shown, for the preferences; closes the database.
    ValoresFluido Acepta();
    void Cancela();

  private:
    void Lee();
    dao::BaseDatos bd_;
};

} // namespace ombrex::fluidos
