#include "Ventanas.h"

#include "FiltroFichero.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ombrex::VENTANA {

namespace {

// The frame the window system draws around a window, as far as Qt knows it:
// nothing before the window was first framed.
QMargins Marco(const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

} // namespace

void CentraVentana(QWidget* w) {
    w->adjustSize();
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect pantalla = s->geometry(), libre = s->availableGeometry();
    // The window's own frame once it was framed (still known while it is
    // hidden); before that, the frame of another window of its kind the
    // window manager framed (of its type, resizable or not as it is: the
    // borders differ, and a maximised window has lost them), else that of
    // the window it belongs to.
    const auto fija = [](const QWidget* v) { return v->minimumSize() == v->maximumSize(); };
    QMargins marco = Marco(w);
    for (const QWidget* otra : QApplication::topLevelWidgets())
        if (marco.isNull() && otra != w && otra->windowType() == w->windowType() && fija(otra) == fija(w) &&
            !(otra->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            marco = Marco(otra);
    if (marco.isNull() && w->parentWidget()) marco = Marco(w->parentWidget()->window());
    // Larger than the free area: made to fit it.
    const int anchoLibre = libre.width() - marco.left() - marco.right();
    const int altoLibre = libre.height() - marco.top() - marco.bottom();
    if (w->width() > anchoLibre || w->height() > altoLibre)
        w->resize(std::max(w->minimumWidth(), std::min(w->width(), anchoLibre)),
                  std::max(w->minimumHeight(), std::min(w->height(), altoLibre)));
    const int ancho = w->width() + marco.left() + marco.right();
    const int alto = w->height() + marco.top() + marco.bottom();
    int x = pantalla.left() + (pantalla.width() - ancho) / 2;
    int y = pantalla.top() + static_cast<int>(pantalla.height() * 0.85 / 2) - alto / 2;
    x = std::max(libre.left(), std::min(x, libre.left() + libre.width() - ancho));
    y = std::max(libre.top(), std::min(y, libre.top() + libre.height() - alto));
    // Placed by its inside: a frame position given to move() is taken for the
    // frame or for the inside depending on whether Qt still knows the frame
    // of a window that was hidden, and the window would land a title bar off.
    w->setGeometry(QRect(QPoint(x + marco.left(), y + marco.top()), w->size()));
}

QString NombreGuardar(QWidget* padre, const QString& titulo, const QString& inicio, const QString& filtros,
                      QString* tipoElegido, QFileDialog::Options opciones) {
    QString tipo;
    const QString f = QFileDialog::getSaveFileName(padre, titulo, inicio, filtros, &tipo, opciones);
    if (tipoElegido) *tipoElegido = tipo;
    if (f.isEmpty()) return f;
    // A single type offered is the one chosen, whatever the dialog reports.
    if (tipo.isEmpty() && !filtros.contains(";;")) tipo = filtros;
    return QString::fromStdString(ConExtensionFiltro(f.toStdString(), tipo.toStdString()));
}

} // namespace ombrex::VENTANA
