#include "Ventanas.h"

#include "FiltroFichero.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <optional>

#ifdef OMBREX_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace ombrex::VENTANA {

namespace {

// The frame the window system draws around a window, as far as Qt knows it:
// nothing before the window was first framed.
QMargins Marco(const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

#ifdef OMBREX_XCB
xcb_atom_t Atomo(xcb_connection_t* c, const char* nombre) {
    const xcb_intern_atom_cookie_t ck = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nombre)), nombre);
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, ck, nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The frame the window manager will draw around `w`, asked of it before the
// window is first shown (the desktop's "request frame extents"): the window
// manager answers on the window, from its kind, its hints and its fixed or
// free size, without showing it. Nothing where no window manager answers.
std::optional<QMargins> MarcoPedido(QWidget* w) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    // The window's hints as they will be shown: its kind and its size limits.
    if (QLayout* l = w->layout()) l->activate();
    const auto ventana = static_cast<xcb_window_t>(w->winId());
    const xcb_atom_t pide = Atomo(c, "_NET_REQUEST_FRAME_EXTENTS"), marco = Atomo(c, "_NET_FRAME_EXTENTS");
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* pantalla = setup ? xcb_setup_roots_iterator(setup).data : nullptr;
    if (pide == XCB_ATOM_NONE || marco == XCB_ATOM_NONE || !pantalla) return std::nullopt;
    xcb_delete_property(c, ventana, marco);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = ventana;
    ev.type = pide;
    xcb_send_event(c, 0, pantalla->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    // The answer comes within a few milliseconds; a window manager that does
    // not know the request never answers, and the frame is guessed.
    for (int vez = 0; vez < 40; ++vez) {
        const xcb_get_property_cookie_t ck = xcb_get_property(c, 0, ventana, marco, XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t* r = xcb_get_property_reply(c, ck, nullptr);
        std::optional<QMargins> m;
        if (r && r->format == 32 && xcb_get_property_value_length(r) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            // Left, right, top, bottom.
            m = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                         static_cast<int>(v[3]));
        }
        std::free(r);
        if (m) return m;
        QThread::msleep(5);
    }
    return std::nullopt;
}
#else
std::optional<QMargins> MarcoPedido(QWidget*) {
    return std::nullopt;
}
#endif

// The window a dialog or a message has just been given back to. It stays the
// user's window until the user presses a key or a button, or the program
// brings up another window of its own: only then do the window manager's
// choices count again.
class Devuelta : public QObject {
  public:
    QPointer<QWidget> ventana;

    void Pon(QWidget* w) {
        ventana = w;
        if (!w) return;
        if (!vigilando_) qApp->installEventFilter(this);
        vigilando_ = true;
    }
    void Quita() {
        ventana.clear();
        if (vigilando_) qApp->removeEventFilter(this);
        vigilando_ = false;
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Quita();
            break;
        case QEvent::Show:
            if (o->isWidgetType()) {
                const auto* w = static_cast<QWidget*>(o);
                // Not the modal boxes and dialogs, which the rule already
                // answers for while they are up, nor menus and tips.
                if (w->isWindow() && w != ventana && !w->isModal() && w->windowType() != Qt::Popup &&
                    w->windowType() != Qt::ToolTip)
                    Quita();
            }
            break;
        default:
            break;
        }
        return false;
    }

  private:
    bool vigilando_ = false;
};

Devuelta* UltimaDevuelta() {
    static QPointer<Devuelta> d;
    if (!d && qApp) {
        d = new Devuelta;
        d->setParent(qApp);
    }
    return d;
}

} // namespace

QWidget* VentanaDelUsuario() {
    // While a modal window is up the user can work nowhere else. A window
    // already hidden (the one that closed just before its message) is no one's.
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) return m->window();
    if (Devuelta* d = UltimaDevuelta())
        if (d->ventana && d->ventana->isVisible()) return d->ventana;
    if (QWidget* w = QApplication::activeWindow(); w && w->isVisible()) return w->window();
    return nullptr;
}

void Devuelve(QWidget* w) {
    if (!w || !w->isVisible()) return;
    w = w->window();
    w->activateWindow();
    if (Devuelta* d = UltimaDevuelta()) d->Pon(w);
}

QString NombreAbrir(QWidget* padre, const QString& titulo, const QString& inicio, const QString& filtros) {
    const QPointer<QWidget> dueno = padre;
    const QString f = QFileDialog::getOpenFileName(padre, titulo, inicio, filtros);
    Devuelve(dueno);
    return f;
}

void CentraVentana(QWidget* w) {
    // A maximised window keeps the whole screen the user gave it.
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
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
    // Never framed yet: the window manager says what frame it will draw.
    if (marco.isNull())
        if (const auto pedido = MarcoPedido(w)) marco = *pedido;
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
    const QPointer<QWidget> dueno = padre;
    const QString f = QFileDialog::getSaveFileName(padre, titulo, inicio, filtros, &tipo, opciones);
    Devuelve(dueno);
    if (tipoElegido) *tipoElegido = tipo;
    if (f.isEmpty()) return f;
    // A single type offered is the one chosen, whatever the dialog reports.
    if (tipo.isEmpty() && !filtros.contains(";;")) tipo = filtros;
    return QString::fromStdString(ConExtensionFiltro(f.toStdString(), tipo.toStdString()));
}

} // namespace ombrex::VENTANA
