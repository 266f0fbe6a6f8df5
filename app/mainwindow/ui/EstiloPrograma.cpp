#include "EstiloPrograma.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleOption>

namespace ombrex {

EstiloPrograma::EstiloPrograma(const QString& base) : QProxyStyle(base) {
    setObjectName("EstiloPrograma");
}

QIcon EstiloPrograma::standardIcon(StandardPixmap cual, const QStyleOption* opcion, const QWidget* widget) const {
    // The arrows point the other way in a right-to-left layout: one icon each way.
    const bool derechaAIzquierda = opcion ? opcion->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    const int clave = static_cast<int>(cual) * 2 + (derechaAIzquierda ? 1 : 0);
    const auto it = iconos_.constFind(clave);
    if (it != iconos_.cend()) return *it;
    const QIcon icono = QProxyStyle::standardIcon(cual, opcion, widget);
    iconos_.insert(clave, icono);
    return icono;
}

void EstiloPrograma::polish(QApplication* app) {
    iconos_.clear();
    QProxyStyle::polish(app);
}

void InstalaEstiloPrograma() {
    if (!qApp || qobject_cast<EstiloPrograma*>(QApplication::style())) return;
    QApplication::setStyle(new EstiloPrograma(QApplication::style()->name()));
}

} // namespace ombrex
