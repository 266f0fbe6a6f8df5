#include "UiQt.h"

#include "Ventanas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

namespace ombrex {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string S(const QString& s) {
    return s.toUtf8().toStdString();
}

namespace {
QMessageBox::Icon IconoQt(Icono i) {
    switch (i) {
    case Icono::Informacion:
        return QMessageBox::Information;
    case Icono::Aviso:
        return QMessageBox::Warning;
    case Icono::Error:
        return QMessageBox::Critical;
    case Icono::Pregunta:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// After its message the window is active again: the window manager would
// otherwise hand the focus to whichever window it likes, and the user's next
// keys (the text after a refused one, Escape) would go there. A message that
// follows at once finds the same owner, before the activation is granted.
void Reactiva(const QPointer<QWidget>& w) {
    VENTANA::Devuelve(w);
}

// A message of a program that has no window of its own (a refusal at start,
// when another instance already runs) has nothing of the program's to come up
// by: the window manager would leave it behind the window the user was in, the
// other instance's maximised one. It stays above the others and takes the
// keyboard, so that the user sees why nothing else opened.
// Another instance started at the same moment maps its windows after the
// message and the window manager hands them the keyboard, while the message
// stays in front: for a while after it came up, the message asks for the
// keyboard back whenever it loses it, so that the keys the user presses at
// what is in front go to it.
class RetomaTeclado : public QObject {
  public:
    explicit RetomaTeclado(QMessageBox& b) : QObject(&b), b_(b) {
        desde_.start();
        b.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowDeactivate && veces_ < kVeces && desde_.elapsed() < kPlazoMs) {
            ++veces_;
            QTimer::singleShot(kEsperaMs, &b_, [b = &b_] {
                if (!b->isVisible()) return;
                b->raise();
                b->activateWindow();
            });
        }
        return false;
    }

  private:
    // The other instance's start-up: its splash, its main window and its information window.
    static constexpr int kVeces = 6;
    static constexpr qint64 kPlazoMs = 60000;
    static constexpr int kEsperaMs = 100;
    QMessageBox& b_;
    QElapsedTimer desde_;
    int veces_ = 0;
};

void AlFrenteSinDueno(QMessageBox& b, const QWidget* dueno) {
    if (dueno) return;
    b.setWindowFlag(Qt::WindowStaysOnTopHint);
    new RetomaTeclado(b);
    QTimer::singleShot(0, &b, [&b] {
        b.raise();
        b.activateWindow();
    });
}

// Message texts break lines with LF CR or CR LF pairs; a dialog wants one LF.
QString Lineas(const std::string& t) {
    QString s = Q(t);
    s.replace("\n\r", "\n").replace("\r\n", "\n").replace('\r', '\n');
    return s;
}
} // namespace

void UiQt::Mensaje(const std::string& texto, const std::string& titulo, Icono icono) {
    const QPointer<QWidget> dueno = Dueno();
    QMessageBox b(IconoQt(icono), Q(titulo), Lineas(texto), QMessageBox::Ok, dueno);
    AlFrenteSinDueno(b, dueno);
    b.exec();
    Reactiva(dueno);
}

Respuesta UiQt::Pregunta(const std::string& texto, const std::string& titulo, Botones botones, Icono icono,
                         std::optional<Respuesta> predeterminada) {
    QMessageBox::StandardButtons bs;
    switch (botones) {
    case Botones::Aceptar:
        bs = QMessageBox::Ok;
        break;
    case Botones::SiNo:
        bs = QMessageBox::Yes | QMessageBox::No;
        break;
    case Botones::SiNoCancelar:
        bs = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Botones::AceptarCancelar:
        bs = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    }
    const QPointer<QWidget> dueno = Dueno();
    QMessageBox b(IconoQt(icono), Q(titulo), Lineas(texto), bs, dueno);
    AlFrenteSinDueno(b, dueno);
    if (predeterminada) {
        switch (*predeterminada) {
        case Respuesta::Si:
            b.setDefaultButton(QMessageBox::Yes);
            break;
        case Respuesta::No:
            b.setDefaultButton(QMessageBox::No);
            break;
        case Respuesta::Aceptar:
            b.setDefaultButton(QMessageBox::Ok);
            break;
        case Respuesta::Cancelar:
            b.setDefaultButton(QMessageBox::Cancel);
            break;
        }
    }
    const int r = b.exec();
    Reactiva(dueno);
    switch (r) {
    case QMessageBox::Yes:
        return Respuesta::Si;
    case QMessageBox::No:
        return Respuesta::No;
    case QMessageBox::Ok:
        return Respuesta::Aceptar;
    default:
        return Respuesta::Cancelar;
    }
}

QWidget* UiQt::Dueno() const {
    if (QWidget* w = VENTANA::VentanaDelUsuario()) return w;
    return padre;
}

void UiQt::Pita() {
    QApplication::beep();
}

void UiQt::TextoEstado(const std::string& texto) {
    if (estado) estado->setText(Q(texto));
}

void UiQt::Progreso(int valor, int maximo) {
    if (!progreso) return;
    progreso->setVisible(maximo > 0);
    progreso->setMaximum(maximo > 0 ? maximo : 1);
    progreso->setValue(valor);
}

void UiQt::Ocupado(bool si) {
    if (si) {
        if (ocupado_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (ocupado_ > 0 && --ocupado_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

bool UiQt::ProcesaEventos() {
    QApplication::processEvents();
    return false;
}

} // namespace ombrex
