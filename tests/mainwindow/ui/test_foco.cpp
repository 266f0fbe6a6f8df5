// Where the keyboard goes around the program's message boxes and the search
// dialog: a message belongs to the window the user is working in, which has
// the keyboard back once the message is closed, with the focus in the field
// the message is about.
#include "EvolucionForm.h"
#include "FormulariosMapa.h"
#include "ProgramaPrueba.h"
#include "SorteosForm.h"
#include "UiQt.h"
#include "VentanaLeyenda.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// The program's own message boxes in place of the scripted user's.
struct MensajesDelPrograma {
    explicit MensajesDelPrograma(QWidget* principal) {
        ui.padre = principal;
        previo = EstableceUi(&ui);
    }
    ~MensajesDelPrograma() { EstableceUi(previo); }
    UiQt ui;
    InterfazUsuario* previo;
};

// Keys as the keyboard sends them: to the focus, else to the active window,
// else (no window of the program has the keyboard) nowhere.
void Teclea(const QString& texto) {
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (w) QTest::keyClicks(w, texto);
}

// The next message box, closed with Return; answers its owner.
void CierraMensaje(QWidget*& dueno, QString& texto) {
    Cuando("QMessageBox", [&dueno, &texto](QWidget* w) {
        auto* m = static_cast<QMessageBox*>(w);
        dueno = m->parentWidget();
        texto = m->text();
        QTest::keyClick(m, Qt::Key_Return);
        if (m->isVisible()) m->close(); // do not hang
    });
}

// A message raised by a window the user works in: owned by it, and once it
// is closed the window has the keyboard again, the text typed next going into
// the field the message is about. Each path opens its window from the main
// window as the user does, raises the message and answers the field.
TEST(Foco, AMessageBelongsToTheWindowItCameFromAndTheTypingGoesOnThere) {
    ProgramaPrueba prog("w_foco_mensajes");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    MensajesDelPrograma mensajes(&v);
    struct Caso {
        const char* camino;
        QString mensaje;
        // Opens the window, raises the message; answers the window and the
        // field the typing goes into (none: the window itself).
        std::function<std::pair<QWidget*, QLineEdit*>()> provoca;
        QString tecleado, esperado; // typed after the message, what the field then holds
    };
    const Caso casos[] = {
        {"Búsqueda, empty Id", QString::fromUtf8("Es necesario introducir el identificativo del nodo o elemento"),
         [&]() -> std::pair<QWidget*, QLineEdit*> {
             v.Accion("Buscar")->trigger();
             auto* b = v.findChild<mapa::DialogoBusqueda*>();
             if (!b) return {};
             QCoreApplication::processEvents();
             b->cmdBuscar->click();
             return {b, b->cualo};
         },
         "H2", "H2"},
        {"run dialog, interval length 0", QString::fromUtf8("Amplitud del intervalo no válida"),
         [&]() -> std::pair<QWidget*, QLineEdit*> {
             v.Accion("tb:reloj")->trigger();
             auto* f = v.findChild<EvoluForm*>();
             if (!f) return {};
             QCoreApplication::processEvents();
             f->Text1_1->clear();
             f->Text1_1->setFocus();
             QTest::keyClick(f->Text1_1, Qt::Key_0);
             return {f, f->Text1_1};
         },
         "5", "05"},
        {"Sorteos aleatorios, En caudal", QString::fromUtf8("Opción no implementada"),
         [&]() -> std::pair<QWidget*, QLineEdit*> {
             v.Accion("DemandaAleatoria")->trigger();
             auto* s = v.findChild<SorteoForm*>();
             if (!s) return {};
             QCoreApplication::processEvents();
             Elige(s->NumCau, "En caudal");
             return {s, nullptr};
         },
         "", ""},
        {"Código de colores, refused bound", QString::fromUtf8("Número no válido"),
         [&]() -> std::pair<QWidget*, QLineEdit*> {
             v.Accion("calcula")->trigger();
             v.Accion("CodigoColores")->trigger();
             Resuls::DialogoLeyenda* d = Resuls::Leyenda();
             if (!d->isVisible()) return {};
             QCoreApplication::processEvents();
             d->Manual(false)->click();
             QLineEdit* c = d->Limite(false, 2);
             Escribe(c, "x");
             d->BotonAceptar()->click();
             return {d, c};
         },
         "5", "x5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.camino);
        QWidget* dueno = nullptr;
        QString texto;
        CierraMensaje(dueno, texto);
        const auto [ventana, campo] = c.provoca();
        ASSERT_NE(ventana, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(texto, c.mensaje);
        EXPECT_EQ(dueno, ventana) << (dueno ? dueno->objectName().toStdString() : "none");
        EXPECT_EQ(QApplication::activeWindow(), ventana);
        if (campo) {
            EXPECT_EQ(QApplication::focusWidget(), campo);
            Teclea(c.tecleado);
            EXPECT_EQ(campo->text(), c.esperado);
        }
        ventana->hide();
        v.activateWindow();
        QCoreApplication::processEvents();
    }
}

// A question asked while a window is up is that window's too, and the
// window is active again after the answer; with no window of the program
// active the main window owns it.
TEST(Foco, AQuestionBelongsToTheActiveWindowElseToTheMainWindow) {
    ProgramaPrueba prog("w_foco_pregunta");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    MensajesDelPrograma mensajes(&v);
    QDialog d(&v);
    d.setObjectName("abierta");
    d.show();
    d.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &d);
    QWidget* dueno = nullptr;
    QString texto;
    CierraMensaje(dueno, texto);
    EXPECT_EQ(Ui().Pregunta("¿Sí?", "Ombrex", Botones::SiNo, Icono::Pregunta, Respuesta::No), Respuesta::No);
    QCoreApplication::processEvents();
    EXPECT_EQ(dueno, &d);
    EXPECT_EQ(QApplication::activeWindow(), &d);
    d.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(mensajes.ui.Dueno(), &v);
}

// Every command that shows "Búsqueda" leaves the focus on "&Buscar", also
// after the user typed an Id and moved to the main window meanwhile.
TEST(Foco, BusquedaOpensWithTheFocusOnBuscarEveryTime) {
    ProgramaPrueba prog("w_foco_busqueda");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    for (const char* orden : {"Buscar", "tb:busca", "Buscar"}) {
        SCOPED_TRACE(orden);
        v.activateWindow();
        QCoreApplication::processEvents();
        v.Accion(orden)->trigger();
        QCoreApplication::processEvents();
        auto* b = v.findChild<mapa::DialogoBusqueda*>();
        ASSERT_TRUE(b && b->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), b);
        EXPECT_EQ(QApplication::focusWidget(), b->cmdBuscar);
        EXPECT_TRUE(b->cualo->text().isEmpty());
        // The user types an Id and leaves the dialog up.
        b->cualo->setFocus();
        QTest::keyClicks(b->cualo, "N1");
    }
}

} // namespace
