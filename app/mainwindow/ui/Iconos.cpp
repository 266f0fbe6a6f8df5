#include "Iconos.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ombrex {

namespace {

void Pagina(QPainter& p, QRectF r) {
    QPainterPath c;
    c.moveTo(r.left(), r.top());
    c.lineTo(r.right() - 6, r.top());
    c.lineTo(r.right(), r.top() + 6);
    c.lineTo(r.right(), r.bottom());
    c.lineTo(r.left(), r.bottom());
    c.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(c);
}

void Lupa(QPainter& p, const QString& signo) {
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QRectF(3, 3, 16, 16));
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.drawLine(QPointF(17, 17), QPointF(27, 27));
    p.setPen(QPen(Qt::black, 2));
    if (!signo.isEmpty()) {
        p.drawLine(QPointF(7, 11), QPointF(15, 11));
        if (signo == "+") p.drawLine(QPointF(11, 7), QPointF(11, 15));
    }
}

void Flecha(QPainter& p, bool izquierda) {
    p.setPen(QPen(QColor(20, 90, 170), 3));
    QPainterPath c;
    if (izquierda) {
        c.moveTo(26, 24);
        c.cubicTo(26, 10, 16, 8, 7, 12);
    } else {
        c.moveTo(6, 24);
        c.cubicTo(6, 10, 16, 8, 25, 12);
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(c);
    p.setBrush(QColor(20, 90, 170));
    p.setPen(Qt::NoPen);
    QPolygonF t;
    if (izquierda)
        t << QPointF(3, 13) << QPointF(11, 6) << QPointF(11, 18);
    else
        t << QPointF(29, 13) << QPointF(21, 6) << QPointF(21, 18);
    p.drawPolygon(t);
}

void Letras(QPainter& p, const QString& t, QColor c = Qt::black) {
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(t.size() > 2 ? 10 : 14);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, t);
}

// A node symbol of the map as the edit bar shows it.
void Nodo(QPainter& p, int forma, QColor c) {
    p.setBrush(c);
    p.setPen(QPen(Qt::black, 1.5));
    const QRectF r(8, 8, 16, 16);
    switch (forma) {
    case 0:
        p.drawEllipse(r);
        break;
    case 1:
        p.drawRect(r);
        break;
    case 2: {
        QPolygonF t;
        t << QPointF(16, 6) << QPointF(26, 25) << QPointF(6, 25);
        p.drawPolygon(t);
        break;
    }
    default: {
        QPolygonF d;
        d << QPointF(16, 5) << QPointF(27, 16) << QPointF(16, 27) << QPointF(5, 16);
        p.drawPolygon(d);
        break;
    }
    }
}

void Linea(QPainter& p, QColor c, bool marca) {
    p.setPen(QPen(c, 3));
    p.drawLine(QPointF(4, 26), QPointF(28, 6));
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(QPointF(4, 26), 3, 3);
    p.drawEllipse(QPointF(28, 6), 3, 3);
    if (marca) {
        p.setBrush(c);
        p.drawRect(QRectF(12, 11, 8, 8));
    }
}

void Dibuja(QPainter& p, const QString& k) {
    p.setPen(QPen(Qt::black, 1.5));
    if (k == "nuevo") {
        Pagina(p, QRectF(7, 3, 18, 26));
    } else if (k == "abre") {
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(3, 9, 24, 17));
        p.drawRect(QRectF(3, 6, 10, 4));
    } else if (k == "guarda") {
        p.setBrush(QColor(50, 80, 160));
        p.drawRect(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.drawRect(QRectF(8, 18, 16, 10));
    } else if (k == "impr") {
        Pagina(p, QRectF(9, 3, 14, 10));
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(3, 12, 26, 11));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));
    } else if (k == "corta") {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(10, 4), QPointF(21, 20));
        p.drawLine(QPointF(22, 4), QPointF(11, 20));
        p.drawEllipse(QPointF(9, 24), 4, 4);
        p.drawEllipse(QPointF(23, 24), 4, 4);
    } else if (k == "copia") {
        Pagina(p, QRectF(4, 3, 15, 19));
        Pagina(p, QRectF(13, 10, 15, 19));
    } else if (k == "pega") {
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(5, 5, 18, 23));
        Pagina(p, QRectF(13, 11, 15, 18));
    } else if (k == "Deshacer") {
        Flecha(p, true);
    } else if (k == "Rehacer") {
        Flecha(p, false);
    } else if (k == "busca") {
        Lupa(p, "");
    } else if (k == "zoommas") {
        Lupa(p, "+");
    } else if (k == "zoommenos") {
        Lupa(p, "-");
    } else if (k == "dimensionar") {
        p.setBrush(QColor(250, 220, 120));
        p.drawRect(QRectF(3, 11, 26, 10));
        for (int x = 6; x < 28; x += 4)
            p.drawLine(QPointF(x, 11), QPointF(x, x % 8 == 2 ? 17 : 15));
    } else if (k == "dado") {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 4, 4);
        p.setBrush(Qt::black);
        for (QPointF c :
             {QPointF(10, 10), QPointF(16, 16), QPointF(22, 22), QPointF(22, 10), QPointF(10, 22)})
            p.drawEllipse(c, 2, 2);
    } else if (k == "reloj") {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(16, 16), QPointF(16, 8));
        p.drawLine(QPointF(16, 16), QPointF(22, 19));
    } else if (k == "calcu") {
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(6, 3, 20, 26));
        p.setBrush(QColor(160, 220, 160));
        p.drawRect(QRectF(9, 6, 14, 6));
        p.setBrush(Qt::white);
        for (int f = 0; f < 3; ++f)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(9 + c * 5, 15 + f * 4.5, 3.5, 3));
    } else if (k == "leyco" || k == "QuitLeyCo") {
        const QColor cs[] = {Qt::yellow, Qt::green, Qt::cyan, Qt::magenta, Qt::red};
        for (int i = 0; i < 5; ++i) {
            p.setBrush(cs[i]);
            p.drawRect(QRectF(6, 3 + i * 5, 20, 5));
        }
        if (k == "QuitLeyCo") {
            p.setPen(QPen(Qt::black, 3));
            p.drawLine(QPointF(4, 4), QPointF(28, 28));
        }
    } else if (k == "TabRes" || k == "TabResEvolucion") {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        for (int y = 11; y < 27; y += 5)
            p.drawLine(QPointF(3, y), QPointF(29, y));
        p.drawLine(QPointF(12, 5), QPointF(12, 27));
        if (k == "TabResEvolucion") {
            p.setPen(QPen(Qt::red, 2));
            p.drawLine(QPointF(13, 24), QPointF(18, 14));
            p.drawLine(QPointF(18, 14), QPointF(28, 19));
        }
    } else if (k == "alarmas") {
        QPolygonF t;
        t << QPointF(16, 3) << QPointF(29, 28) << QPointF(3, 28);
        p.setBrush(QColor(250, 200, 0));
        p.drawPolygon(t);
        Letras(p, "!");
    } else if (k == "vvn") {
        Letras(p, "N=", QColor(200, 0, 0));
    } else if (k == "vve") {
        Letras(p, "E=", QColor(0, 120, 150));
    } else if (k == "SeleccionIndividual") {
        QPolygonF a;
        a << QPointF(8, 4) << QPointF(8, 26) << QPointF(13, 21) << QPointF(17, 29) << QPointF(20, 27)
          << QPointF(16, 20) << QPointF(23, 20);
        p.setBrush(Qt::white);
        p.drawPolygon(a);
    } else if (k == "sele" || k == "sele2") {
        p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        if (k == "sele") {
            p.drawRect(QRectF(4, 6, 24, 20));
        } else {
            QPolygonF a;
            a << QPointF(4, 10) << QPointF(15, 4) << QPointF(28, 12) << QPointF(22, 28) << QPointF(8, 24);
            p.drawPolygon(a);
        }
    } else if (k == "texto") {
        Letras(p, "Aa");
    } else if (k == "borra") {
        p.setPen(QPen(QColor(200, 0, 0), 4));
        p.drawLine(QPointF(6, 6), QPointF(26, 26));
        p.drawLine(QPointF(26, 6), QPointF(6, 26));
    } else if (k == "grifo") {
        p.setBrush(QColor(60, 120, 200));
        p.drawRect(QRectF(4, 12, 18, 7));
        p.drawRect(QRectF(18, 12, 5, 14));
        p.drawRect(QRectF(8, 6, 10, 4));
    } else if (k == "CambiaProb") {
        Nodo(p, 0, Qt::white);
        Letras(p, "P");
    } else if (k == "nu") {
        Nodo(p, 0, QColor(255, 255, 255));
    } else if (k == "embalse") {
        Nodo(p, 1, QColor(40, 90, 220));
    } else if (k == "balsa") {
        Nodo(p, 1, QColor(110, 190, 255));
    } else if (k == "npres") {
        Nodo(p, 2, QColor(255, 160, 0));
    } else if (k == "ncc") {
        Nodo(p, 0, QColor(0, 180, 0));
    } else if (k == "hireg") {
        Nodo(p, 3, QColor(0, 200, 200));
    } else if (k == "ndc") {
        Nodo(p, 2, QColor(200, 0, 200));
    } else if (k == "nsc") {
        Nodo(p, 3, QColor(170, 170, 170));
    } else if (k == "nemis") {
        Nodo(p, 0, QColor(255, 80, 80));
    } else if (k == "etubo") {
        Linea(p, QColor(60, 60, 60), false);
    } else if (k == "egoteo") {
        Linea(p, QColor(0, 150, 0), false);
        p.setBrush(QColor(0, 150, 0));
        p.drawEllipse(QPointF(12, 19), 2, 2);
        p.drawEllipse(QPointF(20, 12), 2, 2);
    } else if (k == "ebomba") {
        Linea(p, QColor(60, 60, 60), false);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 7, 7);
        Letras(p, "B");
    } else if (k == "evalv") {
        Linea(p, QColor(60, 60, 60), false);
        QPolygonF v;
        v << QPointF(9, 10) << QPointF(23, 22) << QPointF(23, 10) << QPointF(9, 22);
        p.setBrush(Qt::white);
        p.drawPolygon(v);
    } else if (k == "esk") {
        Linea(p, QColor(60, 60, 60), true);
    } else if (k == "GrupDisInv") {
        Letras(p, "G");
    } else {
        Letras(p, k.left(2));
    }
}

} // namespace

QIcon IconoBoton(const QString& clave) {
    // Drawn once per session: a fresh picture would be scaled and cached
    // anew, under a name of its own, by every window that shows it.
    static QHash<QString, QIcon> hechos;
    const auto it = hechos.constFind(clave);
    if (it != hechos.cend()) return *it;
    QPixmap px(32, 32);
    px.fill(Qt::transparent);
    {
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        Dibuja(p, clave);
    }
    return *hechos.insert(clave, QIcon(px));
}

QPixmap FotoEstado(int numero) {
    // The same drawings as the buttons that start those commands, at the panel's size.
    static const char* const claves[] = {"", "nuevo", "abre", "guarda", "impr", "", "calcu"};
    QPixmap px(LadoFotoEstado, LadoFotoEstado);
    px.fill(Qt::transparent);
    if (numero < 1 || numero > 6 || !*claves[numero]) return px;
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(LadoFotoEstado / 32.0, LadoFotoEstado / 32.0);
    Dibuja(p, claves[numero]);
    return px;
}

} // namespace ombrex
