// The map's pointers, drawn by the program: a cross-hair with a small sign of
// what a click will place or do.
#include "VentanaMapa.h"

#include <QPainter>
#include <QPixmap>
#include <map>

namespace ombrex::mapa {

namespace {

// Paints on a transparent 32 by 32 pixmap: the cross fills the upper left, from 0 to 16 both ways,
// and the sign starts at (15, 15), so it stays clear of the point being clicked. A pointer without
// a case of its own gets the bare cross.
QCursor Dibujado(Puntero p) {
    QPixmap px(32, 32);
    px.fill(Qt::transparent);
    QPainter q(&px);
    q.setRenderHint(QPainter::Antialiasing);
    // The hot spot's cross in black over white, visible on any background.
    for (const auto& [color, ancho] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        // White goes first and three pixels wide, so the one-pixel black line drawn next keeps a
        // light edge on both sides.
        q.setPen(QPen(color, ancho));
        q.drawLine(8, 0, 8, 16);
        q.drawLine(0, 8, 16, 8);
    }
    q.setPen(QPen(Qt::black, 1));
    const QRect signo(15, 15, 14, 14);
    switch (p) {
    case Puntero::Union:
        q.setBrush(Qt::red);
        q.drawEllipse(signo.adjusted(3, 3, -3, -3));
        break;
    case Puntero::Consumo:
        q.setBrush(QColor(0, 160, 255));
        q.drawEllipse(signo);
        break;
    case Puntero::PresionRegulada:
    case Puntero::DobleCondicion:
    case Puntero::SinCondicion:
    case Puntero::Balsa:
    case Puntero::Embalse: {
        // Every pointer of the five cases above needs an entry here, because at() throws
        // std::out_of_range for a missing one.
        static const std::map<Puntero, QColor> colores = {{Puntero::PresionRegulada, QColor(255, 200, 0)},
                                                          {Puntero::DobleCondicion, QColor(0, 200, 0)},
                                                          {Puntero::SinCondicion, QColor(200, 0, 200)},
                                                          {Puntero::Balsa, QColor(0, 120, 255)},
                                                          {Puntero::Embalse, QColor(0, 60, 160)}};
        q.setBrush(colores.at(p));
        q.drawRect(signo);
        break;
    }
    case Puntero::Borrar:
        q.setPen(QPen(Qt::red, 3));
        q.drawLine(signo.topLeft(), signo.bottomRight());
        q.drawLine(signo.topRight(), signo.bottomLeft());
        break;
    case Puntero::Emisor:
        q.setBrush(QColor(0, 200, 200));
        q.drawPolygon(QPolygon({QPoint(22, 15), QPoint(29, 29), QPoint(15, 29)}));
        break;
    case Puntero::Zoom:
        q.setBrush(Qt::white);
        q.drawEllipse(QRect(15, 15, 11, 11));
        q.drawLine(25, 25, 30, 30);
        q.drawLine(18, 20, 23, 20);
        q.drawLine(20, 18, 20, 23);
        break;
    default:
        break;
    }
    // The hot spot must stay where the two lines cross, at (8, 8).
    return QCursor(px, 8, 8);
}

} // namespace

QCursor CursorDe(Puntero p) {
    switch (p) {
    case Puntero::Normal:
        return QCursor(Qt::ArrowCursor);
    case Puntero::Cruz:
        return QCursor(Qt::CrossCursor);
    case Puntero::Texto:
        return QCursor(Qt::IBeamCursor);
    case Puntero::Ocupado:
        return QCursor(Qt::WaitCursor);
    default: {
        // Each drawn cursor is made on its first request and kept until the program ends; later
        // calls copy it from here. There is no lock, so calls belong on the window thread.
        static std::map<Puntero, QCursor> hechos;
        auto it = hechos.find(p);
        if (it == hechos.end()) it = hechos.emplace(p, Dibujado(p)).first;
        return it->second;
    }
    }
}

} // namespace ombrex::mapa
