/*
 * Holds the pointer to the current user interface and forwards message boxes to it. The pointer
 * starts at a silent object and is never null, so callers of Ui() need no check.
 */
#include "InterfazUsuario.h"

namespace ombrex {
namespace {

class UiMuda : public InterfazUsuario {
  public:
    void Mensaje(const std::string&, const std::string&, Icono) override {}
    Respuesta Pregunta(const std::string&, const std::string&, Botones b, Icono,
                       std::optional<Respuesta> = std::nullopt) override {
        // Answers yes or accept at once, whatever default button was passed.
        return b == Botones::Aceptar || b == Botones::AceptarCancelar ? Respuesta::Aceptar : Respuesta::Si;
    }
    void Pita() override {}
    void TextoEstado(const std::string&) override {}
    void Progreso(int, int) override {}
    void Ocupado(bool) override {}
    bool ProcesaEventos() override { return false; }
};

UiMuda muda;
InterfazUsuario* actual = &muda;

} // namespace

InterfazUsuario& Ui() {
    return *actual;
}

InterfazUsuario* EstableceUi(InterfazUsuario* ui) {
    InterfazUsuario* previo = actual;
    actual = ui ? ui : &muda;
    // The silent object is reported as nullptr, so handing the result back to this function
    // restores the earlier state.
    return previo == &muda ? nullptr : previo;
}

void MsgBox(const std::string& texto, Icono icono, const std::string& titulo) {
    Ui().Mensaje(texto, titulo, icono);
}

} // namespace ombrex
