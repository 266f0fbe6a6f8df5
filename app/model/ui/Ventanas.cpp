#include "Ventanas.h"

#include "FiltroFichero.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ombrex::VENTANA {

void CentraVentana(QWidget* w) {
    w->adjustSize();
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect pantalla = s->geometry(), libre = s->availableGeometry();
    // The frame the window system adds around it: known once it was shown,
    // else the one of the window it belongs to.
    QMargins marco;
    const QWidget* conMarco = w->isVisible() || !w->parentWidget() ? w : w->parentWidget()->window();
    if (conMarco->isVisible()) {
        const QRect f = conMarco->frameGeometry(), g = conMarco->geometry();
        marco = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    }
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
    w->move(x, y);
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
