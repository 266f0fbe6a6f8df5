// Where the keyboard goes around the program's message boxes and the search
// dialog: a message belongs to the window the user is working in, which has
// the keyboard back once the message is closed, with the focus in the field
// the message is about.
#include "EligeEnDialogo.h"
#include "CriticosForm.h"
#include "EvolucionForm.h"
#include "EvolucionPrograma.h"
#include "FormulariosMapa.h"
#include "ProgramaPrueba.h"
#include "SorteosForm.h"
#include "UiQt.h"
#include "VentanaLeyenda.h"
#include "VentanaResultados.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QToolBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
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

// The next file dialog chooses `ruta`; answers the window that owns it.
void EligeFichero(const std::filesystem::path& ruta, QWidget*& dueno) {
    Cuando("QFileDialog", [ruta, &dueno](QWidget* w) {
        auto* d = static_cast<QFileDialog*>(w);
        dueno = d->parentWidget() ? d->parentWidget()->window() : nullptr;
        EligeEnDialogo(d, QString::fromStdString(ruta.string()));
        static_cast<QDialog*>(d)->accept();
    });
}

// A file dialog opened in a window of its own (not the main one) belongs to
// that window; the message that follows it is that window's too, and that
// window has the keyboard afterwards, also when no message follows.
TEST(Foco, AfterAFileDialogTheMessageAndTheKeyboardGoBackToTheWindowThatOpenedIt) {
    ProgramaPrueba prog("w_foco_ficheros");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    MensajesDelPrograma mensajes(&v);
    const auto existente = prog.carpeta / "existente.txt";
    std::ofstream(existente) << "x";
    struct Caso {
        const char* camino;
        std::filesystem::path ruta;
        QString mensaje; // empty: none follows
        // Opens the window and gives its command; answers the window.
        std::function<QWidget*()> orden;
    };
    QWidget* resultados = nullptr;
    auto guardarResultados = [&]() -> QWidget* {
        v.Accion("Listado")->trigger();
        resultados = Resuls::Resultados();
        if (!resultados->isVisible()) return nullptr;
        resultados->findChild<QAction*>("guardar")->trigger();
        return resultados;
    };
    const Caso casos[] = {
        {"Resultados, Guardar over a file", existente,
         QString::fromUtf8("El fichero %1 ya existe.¿Desea reemplazarlo?").arg(QString::fromStdString(existente.string())),
         guardarResultados},
        {"Resultados, Guardar to a new file", prog.carpeta / "nuevos.txt", {}, guardarResultados},
        {"Alarmas, Guardar over a file", existente,
         QString::fromUtf8("El fichero %1 ya existe. ¿Deseas reemplazarlo?").arg(QString::fromStdString(existente.string())),
         [&]() -> QWidget* {
             QWidget* alarmas = nullptr;
             // The window is modal: the command is given from inside it.
             Cuando("ombrex::AlarmasForm", [&alarmas](QWidget* w) {
                 alarmas = w;
                 for (QAction* a : w->findChild<QToolBar*>()->actions())
                     if (a->text() == "Guardar") a->trigger();
                 // The answer given, the window is put away.
                 QTimer::singleShot(0, w, [w] { static_cast<QDialog*>(w)->reject(); });
             });
             v.Accion("Configuracion")->trigger();
             return alarmas;
         }},
        {"Evolución temporal, Exportar", prog.carpeta / "estados.xlsx",
         QString::fromUtf8("Esta operación puede llevar varios segundos."), [&]() -> QWidget* {
             v.Accion("tb:reloj")->trigger();
             auto* f = v.findChild<EvoluForm*>();
             if (!f) return nullptr;
             CincoIntervalos(f);
             auto* c = v.findChild<CriticosForm*>();
             if (!c || !c->isVisible()) return nullptr;
             c->activateWindow();
             QCoreApplication::processEvents();
             c->exportar->trigger();
             return c;
         }},
    };
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.camino);
        QWidget* duenoDialogo = nullptr;
        QWidget* duenoMensaje = nullptr;
        QString texto;
        EligeFichero(c.ruta, duenoDialogo);
        QWidget* activa = nullptr;
        if (!c.mensaje.isEmpty())
            Cuando("QMessageBox", [&duenoMensaje, &texto](QWidget* w) {
                auto* m = static_cast<QMessageBox*>(w);
                duenoMensaje = m->parentWidget();
                texto = m->text();
                if (QAbstractButton* no = m->button(QMessageBox::No)) no->click();
                else QTest::keyClick(m, Qt::Key_Return);
            });
        QWidget* ventana = c.orden();
        ASSERT_NE(ventana, nullptr);
        QCoreApplication::processEvents();
        activa = QApplication::activeWindow();
        EXPECT_EQ(duenoDialogo, ventana);
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(texto, c.mensaje);
            EXPECT_EQ(duenoMensaje, ventana) << (duenoMensaje ? duenoMensaje->objectName().toStdString() : "none");
        }
        if (ventana->isVisible()) {
            EXPECT_EQ(activa, ventana);
        }
        ventana->hide();
        v.activateWindow();
        QCoreApplication::processEvents();
    }
}

// A message that follows another at once belongs to the same window, also
// before the window manager has made that window active again.
TEST(Foco, AMessageThatFollowsAnotherFindsTheSameOwner) {
    ProgramaPrueba prog("w_foco_seguidos");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    MensajesDelPrograma mensajes(&v);
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), f);
    std::vector<QWidget*> duenos;
    std::function<void(int)> cierra = [&](int quedan) {
        Cuando("QMessageBox", [&, quedan](QWidget* w) {
            duenos.push_back(w->parentWidget());
            // The next one is awaited before this one closes.
            if (quedan > 1) cierra(quedan - 1);
            QTest::keyClick(w, Qt::Key_Return);
        });
    };
    cierra(3);
    // Three messages of the window in a row, no event handled between them.
    for (int i = 0; i < 3; ++i)
        Ui().Mensaje("Aviso", "Ombrex", Icono::Aviso);
    ASSERT_EQ(duenos.size(), 3u);
    for (QWidget* d : duenos)
        EXPECT_EQ(d, f) << (d ? d->objectName().toStdString() : "none");
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), f);
    f->hide();
}

// "Resultados" asked for by the user (its menu item, its tool button) takes
// the keyboard; shown by the program after a calculation, it leaves the
// focus where it was.
TEST(Foco, ResultadosOnTheUsersCommandIsActiveAndShownByTheProgramItIsNot) {
    ProgramaPrueba prog("w_foco_resultados");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    QWidget* r = Resuls::Resultados();
    // Hidden or left up behind the main window.
    for (const auto& [orden, oculta] : {std::pair{"Listado", true}, std::pair{"tb:TabRes", true},
                                        std::pair{"Listado", false}, std::pair{"tb:TabRes", false}}) {
        SCOPED_TRACE(orden);
        SCOPED_TRACE(oculta);
        if (oculta) r->hide();
        v.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &v);
        v.Accion(orden)->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(r->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), r);
    }
    // Left up, the next calculation brings it back by itself.
    v.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &v);
    v.Accion("calcula")->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(r->isVisible()) << prog.ui.Ultimo();
    EXPECT_EQ(QApplication::activeWindow(), &v);
}

// "Código de colores" opened with its key gives the keyboard back, once
// Escape closes it, to the window it was opened from: "Resultados", or the
// main window.
TEST(Foco, CodigoDeColoresGivesTheKeyboardBackToTheWindowItCameFrom) {
    ProgramaPrueba prog("w_foco_leyenda");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    QWidget* r = Resuls::Resultados();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    const auto tecla = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        if (!w) w = QApplication::activeWindow();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, static_cast<Qt::Key>(k), m);
        QCoreApplication::processEvents();
    };
    for (const bool desdeResultados : {true, false, true}) {
        SCOPED_TRACE(desdeResultados ? "from Resultados" : "from the main window");
        d->hide();
        v.activateWindow();
        QCoreApplication::processEvents();
        if (desdeResultados) v.Accion("Listado")->trigger();
        QCoreApplication::processEvents();
        QWidget* origen = desdeResultados ? r : static_cast<QWidget*>(&v);
        ASSERT_EQ(QApplication::activeWindow(), origen);
        tecla(Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), d);
        tecla(Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), origen)
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    }
}

// "&Aplicar" of "Sorteos aleatorios" (Alt+A) leaves the window up for the next
// draw with the keyboard: a second Alt+A draws again, with "Automático" and
// without it, rather than open the main window's "&Alarmas" menu.
TEST(Foco, SorteosAleatoriosKeepsTheKeyboardAfterAplicar) {
    ProgramaPrueba prog("w_foco_sorteo");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const auto altA = [] {
        QWidget* w = QApplication::focusWidget();
        if (!w) w = QApplication::activeWindow();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_A, Qt::AltModifier);
        // The button's click comes once its pressed look has been shown.
        QTest::qWait(250);
    };
    for (const bool automatico : {false, true}) {
        SCOPED_TRACE(automatico ? "Automático" : "without Automático");
        if (v.Accion("aut")->isChecked() != automatico) v.Accion("aut")->trigger();
        v.activateWindow();
        QCoreApplication::processEvents();
        v.Accion("DemandaAleatoria")->trigger();
        QCoreApplication::processEvents();
        auto* s = v.findChild<SorteoForm*>();
        ASSERT_TRUE(s && s->isVisible());
        ASSERT_EQ(QApplication::activeWindow(), s);
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            ASSERT_NO_FATAL_FAILURE(altA());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu of the main window opened";
            if (QWidget* m = QApplication::activePopupWidget()) m->close();
            EXPECT_TRUE(s->isVisible());
            EXPECT_EQ(QApplication::activeWindow(), s)
                << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                 : "none");
            EXPECT_EQ(estado().ModoResultados, automatico ? 1 : 0) << prog.ui.Ultimo();
        }
        s->Command1->click();
    }
}

} // namespace
