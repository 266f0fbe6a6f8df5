#pragma once
// The one channel through which core code talks to the user. The program
// implements it with Qt; tests install a scripted one.
#include <optional>
#include <string>

namespace ombrex {

enum class Icono { Ninguno, Informacion, Aviso, Error, Pregunta };
enum class Botones { Aceptar, SiNo, SiNoCancelar, AceptarCancelar };
enum class Respuesta { Aceptar, Cancelar, Si, No };

class InterfazUsuario {
  public:
    virtual ~InterfazUsuario() = default;
    virtual void Mensaje(const std::string& texto, const std::string& titulo, Icono icono) = 0;
    // `predeterminada`: the button that Enter presses; none given leaves the
    // window system's choice (the first button).
    virtual Respuesta Pregunta(const std::string& texto, const std::string& titulo, Botones botones, Icono icono,
                               std::optional<Respuesta> predeterminada = std::nullopt) = 0;
    virtual void Pita() = 0;
    virtual void TextoEstado(const std::string& texto) = 0;
    // maximo 0 hides the progress bar.
    virtual void Progreso(int valor, int maximo) = 0;
    virtual void Ocupado(bool si) = 0;
    // Lets pending window events run; returns true when the user asked to stop.
    virtual bool ProcesaEventos() = 0;
};

// The program-wide interface; a silent one until something is installed.
InterfazUsuario& Ui();
// Installs `ui` (not owned) and returns the previous one; nullptr restores the silent one.
InterfazUsuario* EstableceUi(InterfazUsuario* ui);

// Shorthand for the common box titled "Ombrex".
void MsgBox(const std::string& texto, Icono icono = Icono::Aviso, const std::string& titulo = "Ombrex");

} // namespace ombrex
