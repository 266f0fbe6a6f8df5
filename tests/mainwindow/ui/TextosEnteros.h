#pragma once
// What a user reads of a form at the default font: every label, caption,
// check box, option button, push button and frame title whole (neither
// narrower nor lower than its text, nor clipped by the widgets it sits in),
// no two texts over each other, no check box or option button over a frame's
// title, and the window wide enough for its own title. Each fault is one line
// naming the widget and its text.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace ombrex::prueba {

// Room a title bar takes beside its caption: the window's icon and its
// buttons. A caption wider than the window less this room is cut.
constexpr int RecuadroTitulo = 110;

// The width a window needs for its caption to show whole in the title bar;
// a caption wider than the screen can show no more than the screen's width.
inline int AnchoParaTitulo(const QWidget* ventana) {
    QFont f = QApplication::font();
    f.setBold(true);
    const int ancho = QFontMetrics(f).horizontalAdvance(ventana->windowTitle()) + RecuadroTitulo;
    const QScreen* s = ventana->screen();
    return s ? std::min(ancho, s->availableGeometry().width()) : ancho;
}

namespace textos {

inline std::string Nombre(const QWidget* w, const QString& texto) {
    const QString clase = w->metaObject()->className();
    const QString n = w->objectName().isEmpty() ? clase : clase + " " + w->objectName();
    return (n + " \"" + texto + "\"").toStdString();
}

// The part of `r` (in `w`) in sight, in window coordinates: cut by `w` and
// every parent up to the window. A scroll area's contents are not cut by its
// viewport: they scroll.
inline QRect Visible(const QWidget* w, const QRect& r) {
    const QWidget* v = w->window();
    QRect visto = r.translated(w->mapTo(v, QPoint(0, 0)));
    for (const QWidget* p = w; p && p != v; p = p->parentWidget()) {
        visto &= p->rect().translated(p->mapTo(v, QPoint(0, 0)));
        const QWidget* padre = p->parentWidget();
        if (padre && qobject_cast<const QAbstractScrollArea*>(padre->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(padre->parentWidget())->viewport() == padre)
            return visto;
    }
    return visto & v->rect();
}

// A widget's text where it is drawn, in window coordinates; empty when the
// widget shows no text of the kinds looked at.
struct Texto {
    const QWidget* w;
    QString texto;
    QRect donde;  // where the whole text goes, in the window
    QRect visto;  // the part of it in sight, in the window
    bool cabe;    // the widget's own room holds it
};

// Shown: a text widget squeezed to nothing counts as cut, not as away.
inline bool MuestraTexto(const QWidget* w) {
    return w->isVisible();
}

// Ink of the text in the label's last column: the glyphs run on past its
// edge (their drawn width can pass what the font's advances add up to, and a
// layout gives a label no more than those).
inline bool TintaEnElBorde(QLabel* l, const QRect& cr) {
    if (cr.width() <= 0 || !(l->alignment() & Qt::AlignLeft)) return false;
    const QImage img = l->grab().toImage();
    const QColor fondo = l->palette().color(l->backgroundRole());
    // The widget's own last column: a label's margin may take the overflow.
    const int x = std::min(l->width(), img.width()) - 1;
    for (int y = std::max(0, cr.top()); y <= std::min(cr.bottom(), img.height() - 1); ++y) {
        const QColor c = img.pixelColor(x, y);
        if (std::abs(c.lightness() - fondo.lightness()) > 60) return true;
    }
    return false;
}

inline void Anade(std::vector<Texto>& v, const QWidget* w, const QString& t, const QRect& rect, bool cabe) {
    const QWidget* ventana = w->window();
    const QRect enVentana = rect.translated(w->mapTo(ventana, QPoint(0, 0)));
    v.push_back({w, t, enVentana, Visible(w, rect), cabe});
}

// Every text of the window, with where it is drawn.
inline std::vector<Texto> Textos(QWidget* ventana) {
    std::vector<Texto> v;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!MuestraTexto(w) || !w->isVisibleTo(ventana)) continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().trimmed().isEmpty() || !l->pixmap().isNull()) continue;
            const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            const bool rico = l->textFormat() == Qt::RichText ||
                              (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
            QSize hace;
            bool cabe = true;
            if (l->wordWrap()) {
                // Wrapped: as high as the text needs at this width, no word wider than it.
                QString llano = l->text();
                if (rico) {
                    QTextDocument d;
                    d.setHtml(l->text());
                    llano = d.toPlainText();
                }
                int palabra = 0;
                for (const QString& p : llano.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                    palabra = std::max(palabra, fm.horizontalAdvance(p));
                const int alto = l->heightForWidth(l->width());
                cabe = palabra <= cr.width() && (alto < 0 || alto <= l->height());
                hace = QSize(std::min(cr.width(), std::max(palabra, 1)),
                             std::max(1, alto < 0 ? cr.height() : alto - (l->height() - cr.height())));
            } else if (rico) {
                QTextDocument d;
                d.setDefaultFont(l->font());
                d.setDocumentMargin(0);
                d.setHtml(l->text());
                hace = d.size().toSize();
                cabe = hace.width() <= cr.width() && hace.height() <= cr.height();
            } else {
                hace = fm.size(l->buddy() ? Qt::TextShowMnemonic : 0, l->text());
                cabe = hace.width() <= cr.width() && hace.height() <= cr.height() && !TintaEnElBorde(l, cr);
            }
            const QRect r = QStyle::alignedRect(l->layoutDirection(),
                                                QStyle::visualAlignment(l->layoutDirection(), l->alignment()), hace, cr);
            Anade(v, w, l->text(), r, cabe);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (qobject_cast<QToolButton*>(b) || b->text().trimmed().isEmpty()) continue;
            const QSize t = fm.size(Qt::TextShowMnemonic, b->text());
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            o.icon = b->icon();
            o.iconSize = b->iconSize();
            QRect r;
            bool cabe = true;
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
                const bool caja = qobject_cast<QCheckBox*>(b);
                r = b->style()->subElementRect(caja ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                                &o, b);
                const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
                cabe = b->sizeHint().width() <= b->width() && t.width() + icono <= r.width() &&
                       t.height() <= b->height();
                r = QRect(r.left() + icono, r.top() + (r.height() - t.height()) / 2, t.width(), t.height());
            } else {
                auto* p = qobject_cast<QPushButton*>(b);
                if (p && p->isFlat()) o.features |= QStyleOptionButton::Flat;
                r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
                const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
                cabe = t.width() + icono <= r.width() && t.height() <= r.height();
                r = QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter, QSize(t.width() + icono, t.height()),
                                        r);
            }
            Anade(v, w, b->text(), r, cabe);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().trimmed().isEmpty()) continue;
            QStyleOptionGroupBox o;
            o.initFrom(g);
            o.text = g->title();
            o.textAlignment = g->alignment();
            o.lineWidth = 1;
            o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (g->isCheckable()) o.subControls |= QStyle::SC_GroupBoxCheckBox;
            if (g->isFlat()) o.features |= QStyleOptionFrame::Flat;
            const QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
            // Blanks at the title's end show nothing: they may fall outside.
            QString titulo = g->title();
            while (titulo.endsWith(' '))
                titulo.chop(1);
            const int t = fm.size(Qt::TextShowMnemonic, titulo).width();
            // Named with its room when cut: the title's place and the frame's.
            const bool cabe = r.width() >= t && g->rect().contains(r);
            Anade(v, w,
                  cabe ? g->title()
                       : QString("%1 (%2 px in %3..%4 of %5)").arg(g->title()).arg(t).arg(r.left()).arg(r.right()).arg(g->width()),
                  r, cabe);
        }
    }
    return v;
}

inline bool Antepasado(const QWidget* a, const QWidget* b) {
    for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a) return true;
    return false;
}

} // namespace textos

// The faults of one window as it stands (its current tab only).
inline std::vector<std::string> TextosCortados(QWidget* ventana) {
    std::vector<std::string> fallos;
    const auto v = textos::Textos(ventana);
    for (const auto& t : v) {
        if (!t.cabe)
            fallos.push_back("cortado: " + textos::Nombre(t.w, t.texto));
        else if (t.visto != t.donde)
            fallos.push_back("tapado por su marco: " + textos::Nombre(t.w, t.texto));
    }
    for (std::size_t i = 0; i < v.size(); ++i)
        for (std::size_t j = i + 1; j < v.size(); ++j) {
            const auto& a = v[i];
            const auto& b = v[j];
            if (textos::Antepasado(a.w, b.w) || textos::Antepasado(b.w, a.w)) {
                // A frame's title and what lies in the frame: only a check box
                // or an option button may not sit over the title.
                const auto& marco = textos::Antepasado(a.w, b.w) ? a : b;
                const auto& dentro = &marco == &a ? b : a;
                if (!qobject_cast<const QGroupBox*>(marco.w)) continue;
                const QRect caja = dentro.w->geometry().translated(
                    dentro.w->parentWidget()->mapTo(ventana, QPoint(0, 0)));
                if (caja.intersects(marco.visto))
                    fallos.push_back("sobre el título " + textos::Nombre(marco.w, marco.texto) + ": " +
                                     textos::Nombre(dentro.w, dentro.texto));
                continue;
            }
            if (a.visto.intersects(b.visto))
                fallos.push_back("encima: " + textos::Nombre(a.w, a.texto) + " y " + textos::Nombre(b.w, b.texto));
        }
    if (ventana->isWindow() && !ventana->windowTitle().isEmpty() &&
        ventana->width() < AnchoParaTitulo(ventana))
        fallos.push_back("título cortado: \"" + ventana->windowTitle().toStdString() + "\" en " +
                         std::to_string(ventana->width()) + " px");
    return fallos;
}

// The faults of a window on each of its tabs in turn; the tab shown is left as it was.
inline std::vector<std::string> TextosCortadosEnPestanas(QWidget* ventana) {
    std::vector<std::string> fallos = TextosCortados(ventana);
    for (QTabWidget* t : ventana->findChildren<QTabWidget*>()) {
        if (!t->isVisibleTo(ventana)) continue;
        const int antes = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == antes || !t->isTabEnabled(i)) continue;
            t->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (const auto& f : TextosCortados(ventana))
                fallos.push_back("[" + t->tabText(i).toStdString() + "] " + f);
        }
        t->setCurrentIndex(antes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // One fault seen on several tabs is said once.
    std::sort(fallos.begin(), fallos.end());
    fallos.erase(std::unique(fallos.begin(), fallos.end()), fallos.end());
    return fallos;
}

} // namespace ombrex::prueba
