#pragma once
// The user interface of the program: message boxes, the status line, the
// progress bar and the busy pointer, for core code that speaks through Ui().
#include "InterfazUsuario.h"

#include <QPointer>
#include <QString>

class QWidget;
class QLabel;
class QProgressBar;

namespace ombrex {

QString Q(const std::string& s);
std::string S(const QString& s);

class UiQt : public InterfazUsuario {
  public:
    QPointer<QWidget> padre;
    QPointer<QLabel> estado;
    QPointer<QProgressBar> progreso;

    void Mensaje(const std::string& texto, const std::string& titulo, Icono icono) override;
    Respuesta Pregunta(const std::string& texto, const std::string& titulo, Botones botones, Icono icono,
                       std::optional<Respuesta> predeterminada = std::nullopt) override;
    void Pita() override;
    void TextoEstado(const std::string& texto) override;
    void Progreso(int valor, int maximo) override;
    void Ocupado(bool si) override;
    bool ProcesaEventos() override;

    // The owner of a message box: the window the user is working in
    // (VENTANA::VentanaDelUsuario), else the main window `padre`.
    QWidget* Dueno() const;

  private:
    int ocupado_ = 0;
};

} // namespace ombrex
