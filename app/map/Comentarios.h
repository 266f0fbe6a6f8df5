#pragma once
// The map comments window "Comentarios": its logic over a working copy of the
// comment table, apart from its form so it runs without a display.
#include "Red.h"

#include <functional>
#include <string>
#include <vector>

namespace ombrex::mapa {

inline constexpr int MaxComentarios = 50;

struct Comentario {
    std::string Texto; // at most 25 characters once stored
    std::string Fuente = "Arial";
    int Tamano = 10;
    bool Negrita = false, Subrayado = false, Tachado = false;
    long Color = 0; // red + 256 green + 65536 blue
    float X = 0, Y = 0;
    bool Visible = true;
};

// What the window shows of one comment (the coordinates as typed).
struct CamposComentario {
    std::string Texto, X, Y;
    bool Visible = true;
    std::string Fuente = "Arial";
    int Tamano = 10;
    bool Negrita = false, Subrayado = false, Tachado = false;
    long Color = 0;
};

std::vector<Comentario> LeeComentarios(const Red& r);
// The table written back: NumComentarios and slots 1 … n (the font as text,
// code 8; the colour as a 32-bit number, code 3).
void EscribeComentarios(const std::vector<Comentario>& c, Red& r);

class ControlComentarios {
  public:
    // Opens on a copy of the network's table; nothing reaches the network
    // before "Aceptar".
    ControlComentarios(const Red& r, float mapXMax, float mapYMax,
                       std::function<void(const std::string&)> guardaEstado = {});

    // A new comment at a map point (the comment mode's click): false, after a
    // beep, when the table is full. No slot is taken until it is accepted.
    bool Nuevo(float x, float y);
    // Editing the existing comments: false, after a beep, when there are none.
    bool Edita();
    bool EsNuevo() const { return nuevo_; }

    // The texts of the list and the comment shown.
    std::vector<std::string> Lista() const;
    int Actual() const { return actual_; }
    CamposComentario Campos() const { return campos_; }
    void Selecciona(int i);
    // "&Eliminar": the comment shown leaves the list (applied on "Aceptar").
    void Elimina();

    enum class Resultado { Aceptado, XNoValida, YNoValida, TextoNoValido };
    // "Aceptar" with the fields as the window shows them. A refused X or Y
    // applies nothing (the window stays open with the field focused).
    Resultado Aceptar(const CamposComentario& c, Red& r);

  private:
    std::vector<Comentario> tabla_;
    float mapXMax_, mapYMax_;
    std::function<void(const std::string&)> guardaEstado_;
    bool nuevo_ = false;
    bool eliminado_ = false;
    int actual_ = 0;
    CamposComentario campos_;
};

} // namespace ombrex::mapa
