/*
 * Installs itself as the program's user interface for as long as it lives, so that code under test
 * talks to it instead of a person. Messages and questions go into one list in the order they came,
 * while status, progress and busy calls overwrite the last value. A test fills the answer queue
 * beforehand and reads the public fields afterwards.
 */
#pragma once
// A scripted user for tests: records what the system said and answers
// questions from a queue (default: the first button's answer).
#include "InterfazUsuario.h"

#include <deque>
#include <string>
#include <vector>

namespace ombrex {

class UiGuion : public InterfazUsuario {
  public:
    struct Dicho {
        std::string texto, titulo;
        Icono icono;
        bool pregunta;
        std::optional<Respuesta> predeterminada{}; // a question's default button
    };

    // Nested instances must be destroyed in reverse order, as each puts back the interface it
    // found.
    UiGuion() { previo_ = EstableceUi(this); }
    ~UiGuion() override { EstableceUi(previo_); }
    // A copy would put back previo_ a second time on its own destruction.
    UiGuion(const UiGuion&) = delete;
    UiGuion& operator=(const UiGuion&) = delete;

    void Mensaje(const std::string& texto, const std::string& titulo, Icono icono) override {
        dichos.push_back({texto, titulo, icono, false, std::nullopt});
    }
    Respuesta Pregunta(const std::string& texto, const std::string& titulo, Botones botones, Icono icono,
                       std::optional<Respuesta> predeterminada = std::nullopt) override {
        dichos.push_back({texto, titulo, icono, true, predeterminada});
        if (!respuestas.empty()) {
            // The queued answer is returned unchecked, even one that `botones` does not offer.
            Respuesta r = respuestas.front();
            respuestas.pop_front();
            return r;
        }
        // `predeterminada` is recorded but does not sway this answer.
        return botones == Botones::Aceptar || botones == Botones::AceptarCancelar ? Respuesta::Aceptar
                                                                                  : Respuesta::Si;
    }
    void Pita() override { ++pitidos; }
    void TextoEstado(const std::string& texto) override { estado = texto; }
    void Progreso(int valor, int maximo) override {
        progreso = valor;
        progresoMax = maximo;
    }
    void Ocupado(bool si) override { ocupado = si; }
    // Gives the same result at each call until the test changes `detener`.
    bool ProcesaEventos() override { return detener; }

    // The last thing said, or "" when nothing was.
    std::string Ultimo() const { return dichos.empty() ? std::string() : dichos.back().texto; }

    std::vector<Dicho> dichos;
    std::deque<Respuesta> respuestas;
    int pitidos = 0;
    std::string estado;
    int progreso = 0, progresoMax = 0;
    bool ocupado = false;
    bool detener = false;

  private:
    InterfazUsuario* previo_ = nullptr;
};

} // namespace ombrex
