#include "PintorQt.h"

#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <map>

namespace ombrex::mapa {

QColor AQColor(Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

PintorQt::PintorQt(QPaintDevice* d) : dev_(d), ancho_(d->width()), alto_(d->height()) {
    qp_.begin(d);
    qp_.setRenderHint(QPainter::Antialiasing, true);
    qp_.setRenderHint(QPainter::TextAntialiasing, true);
    escalaPx_ = d->logicalDpiX() > 0 ? d->logicalDpiX() / 96.0 : 1.0;
    if (escalaPx_ < 1) escalaPx_ = 1;
}

PintorQt::~PintorQt() {
    if (qp_.isActive()) qp_.end();
}

QRectF PintorQt::Interior() const {
    return QRectF(margen_, margen_, ancho_ - 2 * margen_, alto_ - 2 * margen_);
}

QPointF PintorQt::Dispositivo(float x, float y) const {
    const QRectF r = Interior();
    const double px = r.left() + (static_cast<double>(x) - escala_.Izquierda) / escala_.Ancho * r.width();
    const double py = r.top() + (static_cast<double>(y) - escala_.Arriba) / escala_.Alto * r.height();
    return {px, py};
}

QPen PintorQt::Pluma(Color c) const {
    QPen p(AQColor(c));
    p.setWidthF(grosor_ * escalaPx_);
    p.setCapStyle(Qt::RoundCap);
    switch (estilo_) {
    case EstiloPluma::Continua:
        p.setStyle(Qt::SolidLine);
        break;
    case EstiloPluma::Discontinua:
        p.setStyle(Qt::DashLine);
        break;
    case EstiloPluma::Punteada:
        p.setStyle(Qt::DotLine);
        break;
    case EstiloPluma::PuntoRaya:
        p.setStyle(Qt::DashDotLine);
        break;
    }
    return p;
}

void PintorQt::EstableceFuente(const Fuente& f) {
    fuente_ = QFont(QString::fromStdString(f.Nombre));
    fuente_.setPointSizeF(f.Tamano > 0 ? f.Tamano : 8);
    fuente_.setBold(f.Negrita);
    fuente_.setUnderline(f.Subrayado);
    fuente_.setStrikeOut(f.Tachado);
}

void PintorQt::Limpia(Color fondo) {
    qp_.fillRect(QRectF(0, 0, ancho_, alto_), AQColor(fondo));
}

void PintorQt::Linea(float x1, float y1, float x2, float y2, Color c) {
    qp_.setPen(Pluma(c));
    qp_.drawLine(Dispositivo(x1, y1), Dispositivo(x2, y2));
}

void PintorQt::Caja(float x1, float y1, float x2, float y2) {
    qp_.setPen(Pluma(pluma_));
    qp_.setBrush(solido_ ? QBrush(AQColor(relleno_)) : QBrush(Qt::NoBrush));
    qp_.drawRect(QRectF(Dispositivo(x1, y1), Dispositivo(x2, y2)).normalized());
}

void PintorQt::CajaLlena(float x1, float y1, float x2, float y2, Color c) {
    qp_.fillRect(QRectF(Dispositivo(x1, y1), Dispositivo(x2, y2)).normalized(), AQColor(c));
}

void PintorQt::Circulo(float x, float y, float radio) {
    qp_.setPen(Pluma(pluma_));
    qp_.setBrush(solido_ ? QBrush(AQColor(relleno_)) : QBrush(Qt::NoBrush));
    const double r = std::abs(radio / escala_.Ancho * Interior().width());
    qp_.drawEllipse(Dispositivo(x, y), r, r);
}

void PintorQt::Texto(float x, float y, const std::string& texto) {
    qp_.setPen(AQColor(colorTexto_));
    qp_.setFont(fuente_);
    const QPointF p = Dispositivo(x, y);
    const QFontMetricsF fm(fuente_, dev_);
    qp_.drawText(QPointF(p.x(), p.y() + fm.ascent()), QString::fromStdString(texto));
}

void PintorQt::Icono(float x, float y, Tira tira, int celda, bool invertida) {
    QImage img = ImagenIcono(tira, celda);
    if (img.isNull()) return;
    if (invertida) img.invertPixels(QImage::InvertRgb);
    const QPointF p = Dispositivo(x, y);
    qp_.drawImage(QRectF(p.x(), p.y(), img.width() * escalaPx_, img.height() * escalaPx_), img);
}

// ---------------------------------------------------------------- the artwork

namespace {

QImage Lienzo(int w, int h, QColor fondo) {
    QImage i(w, h, QImage::Format_ARGB32);
    i.fill(fondo);
    return i;
}

void Baldosa(QPainter& p, int w, int h) {
    p.fillRect(0, 0, w, h, QColor(192, 192, 192));
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(QColor(96, 96, 96));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
}

void AguaCuadriculada(QPainter& p, QRectF r) {
    p.fillRect(r, QColor(0, 96, 255));
    p.setPen(QColor(120, 180, 255));
    for (double x = r.left() + 2; x < r.right(); x += 4)
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    for (double y = r.top() + 2; y < r.bottom(); y += 4)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

void Deposito(QPainter& p) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    AguaCuadriculada(p, QRectF(8, 16, 24, 18));
    p.drawLine(QPointF(7, 8), QPointF(7, 34));
    p.drawLine(QPointF(7, 34), QPointF(33, 34));
    p.drawLine(QPointF(33, 34), QPointF(33, 8));
}

QImage Gr40(int celda) {
    QImage i = Lienzo(40, 40, Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    Baldosa(p, 40, 40);
    switch (celda) {
    case 0: { // regulated pressure: tank under a level mark
        Deposito(p);
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawPolygon(QPolygonF({QPointF(14, 8), QPointF(26, 8), QPointF(20, 15)}));
        break;
    }
    case 1: { // reservoir: water against a dam
        p.fillRect(QRectF(4, 12, 24, 24), QColor(0, 80, 230));
        p.setBrush(QColor(230, 130, 30));
        p.setPen(QPen(Qt::black, 1));
        p.drawPolygon(QPolygonF({QPointF(28, 8), QPointF(32, 8), QPointF(37, 36), QPointF(28, 36)}));
        break;
    }
    case 2: { // pond: trapezoidal basin
        QPainterPath path;
        path.addPolygon(QPolygonF({QPointF(4, 12), QPointF(36, 12), QPointF(29, 34), QPointF(11, 34)}));
        p.setClipPath(path);
        AguaCuadriculada(p, QRectF(4, 16, 32, 18));
        p.setClipping(false);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4, 12), QPointF(11, 34), QPointF(29, 34), QPointF(36, 12)}));
        break;
    }
    case 3: { // double condition: tank with a rising arrow
        Deposito(p);
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(QPointF(20, 32), QPointF(20, 8));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(14, 12), QPointF(26, 12), QPointF(20, 4)}));
        break;
    }
    case 4: { // no condition: tank with a question mark
        Deposito(p);
        QFont f("Arial");
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 0, 0));
        p.drawText(QRectF(8, 12, 24, 22), Qt::AlignCenter, "?");
        break;
    }
    default:
        break;
    }
    return i;
}

void Valvula(QPainter& p, QColor color, QColor letra, const char* l) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(0, 13), QPointF(20, 13));
    p.setBrush(color);
    p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(10, 13), QPointF(3, 18)}));
    p.drawPolygon(QPolygonF({QPointF(17, 8), QPointF(10, 13), QPointF(17, 18)}));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4, 3, 12, 10), 0, 180 * 16);
    QFont f("Arial");
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(letra);
    p.drawText(QRectF(12, 0, 8, 8), Qt::AlignCenter, l);
}

QImage Med20(int celda) {
    QImage i = Lienzo(20, 20, Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    switch (celda) {
    case 0:
    case 1: { // emitter: riser, head and spray
        const bool negro = celda == 0;
        p.fillRect(0, 0, 20, 20, negro ? Qt::black : Qt::white);
        p.setPen(QPen(negro ? QColor(0, 255, 255) : QColor(0, 0, 255), 1));
        for (int k = -2; k <= 2; ++k)
            p.drawLine(QPointF(10, 6), QPointF(10 + 4 * k, 1));
        p.fillRect(QRectF(9, 6, 2, 10), Qt::white);
        p.fillRect(QRectF(6, 16, 8, 3), negro ? QColor(255, 140, 0) : QColor(255, 0, 0));
        p.setBrush(QColor(0, 0, 255));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10, 6), 2.5, 2.5);
        break;
    }
    case 2:
    case 3: { // pump: casing with inlet and outlet
        Baldosa(p, 20, 20);
        if (celda == 3) {
            p.translate(20, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(0, 11), QPointF(10, 11));
        p.drawLine(QPointF(10, 5), QPointF(19, 5));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(10, 11), 5, 5);
        p.setBrush(QColor(192, 192, 192));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10, 11), 2, 2);
        break;
    }
    case 4:
        Valvula(p, QColor(0, 200, 0), QColor(255, 0, 0), "L");
        break;
    case 5:
        Valvula(p, QColor(255, 0, 0), QColor(255, 0, 0), "R");
        break;
    case 6:
        Valvula(p, QColor(0, 255, 255), QColor(0, 0, 255), "S");
        break;
    default:
        break;
    }
    return i;
}

QImage R17(int celda) {
    QImage i = Lienzo(17, 13, Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = celda == 0 ? QColor(255, 0, 0) : QColor(0, 255, 255);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(8.5, 6.5), QPointF(1, 12)}));
    p.drawPolygon(QPolygonF({QPointF(16, 1), QPointF(8.5, 6.5), QPointF(16, 12)}));
    if (celda == 0) {
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(8.5, 6.5), 2, 2);
    }
    return i;
}

QImage Pq10(int celda) {
    QImage i = Lienzo(10, 10, Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor rojo(255, 0, 0);
    switch (celda) {
    case 0:
        p.fillRect(0, 0, 10, 10, QColor(192, 192, 192));
        break;
    case 1:
        p.fillRect(QRectF(4, 0, 2, 10), rojo);
        p.fillRect(QRectF(0, 4, 10, 2), rojo);
        break;
    case 2:
        p.setPen(Qt::NoPen);
        p.setBrush(rojo);
        p.drawPolygon(QPolygonF({QPointF(0, 5), QPointF(10, 0), QPointF(10, 10)}));
        break;
    case 3: {
        QFont f("Arial");
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(rojo);
        p.drawText(QRectF(0, 0, 10, 10), Qt::AlignCenter, "?");
        break;
    }
    default:
        break;
    }
    return i;
}

QImage Goteo() {
    QImage i = Lienzo(20, 20, Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 160, 0), 2));
    p.drawLine(QPointF(0, 18), QPointF(20, 18));
    p.setPen(QPen(QColor(110, 110, 110), 2));
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 3; ++k)
        p.drawEllipse(QRectF(2 + 5 * k, 3, 7, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 255, 255));
    p.drawEllipse(QPointF(6, 13), 1.8, 2.2);
    p.drawEllipse(QPointF(14, 13), 1.8, 2.2);
    return i;
}

} // namespace

const QImage& ImagenIcono(Tira tira, int celda) {
    static std::map<std::pair<int, int>, QImage> cache;
    auto clave = std::make_pair(static_cast<int>(tira), celda);
    auto it = cache.find(clave);
    if (it != cache.end()) return it->second;
    QImage img;
    switch (tira) {
    case Tira::Gr40:
        img = (celda >= 0 && celda < 5) ? Gr40(celda) : QImage();
        break;
    case Tira::Med20:
        img = (celda >= 0 && celda < 7) ? Med20(celda) : QImage();
        break;
    case Tira::R17x13:
        img = (celda >= 0 && celda < 2) ? R17(celda) : QImage();
        break;
    case Tira::Pq10:
        img = (celda >= 0 && celda < 4) ? Pq10(celda) : QImage();
        break;
    case Tira::Goteo:
        img = celda == 0 ? Goteo() : QImage();
        break;
    }
    return cache.emplace(clave, img).first->second;
}

} // namespace ombrex::mapa
