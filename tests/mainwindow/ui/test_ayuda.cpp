// The Help menu's windows and the splash of start-up, in the whole program.
#include "Dialogos.h"
#include "ProgramaPrueba.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {
// Looks the window up by object name at any depth below the main window; nullptr when it has not
// been created or is already deleted.
QDialog* Ventana(QWidget& v, const char* nombre) {
    return v.findChild<QDialog*>(nombre);
}
// Matches the caption exactly, so a mnemonic mark in it would make this return nullptr.
QPushButton* Continuar(QDialog* d) {
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == "Continuar") return b;
    return nullptr;
}
} // namespace

TEST(Ayuda, TheSplashShowsItsStepsAndGoesWhenTheMainWindowIsShown) {
    App();
    const auto carpeta = CarpetaConEjemplo("w_presentacion");
    UiGuion ui;
    // Started by hand and not through ProgramaPrueba, whose constructor already runs Inicia:
    // AlPresentar has to be set before that call.
    arranque::Programa p;
    std::vector<std::string> pasos;
    // Turns null when the splash is destroyed, which lets the test tell a deleted window from a
    // hidden one.
    QPointer<QWidget> presentacion;
    // Runs during Inicia, once for each step shown; the texts gathered are compared afterwards, so
    // a missing, extra or reordered step fails.
    p.AlPresentar = [&](QWidget& w) {
        presentacion = &w;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle().toStdString(), "Acerca de OMBREX...");
        EXPECT_FALSE(w.findChild<QPushButton*>("seguir")->isVisible());
        pasos.push_back(w.findChild<QLabel*>("Estado")->text().toStdString());
    };
    // -1 is the result ProgramaPrueba also takes as a successful start.
    ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString((carpeta / "ejemplo.red").string())}),
              -1);
    EXPECT_EQ(pasos, (std::vector<std::string>{"Inicializando variables...", "Abriendo bases de datos..."}));
    EXPECT_TRUE(presentacion.isNull());
    EXPECT_TRUE(p.ventana->isVisible());
}

TEST(Ayuda, AboutFromTheMenuLeadsToTheInformationAndThenTheCredits) {
    ProgramaPrueba prog("w_acerca");
    ASSERT_TRUE(prog.iniciado);
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("acerca")->trigger();
    QDialog* about = Ventana(v, "about");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle().toStdString(), "Acerca de OMBREX...");
    ASSERT_NE(Continuar(about), nullptr);
    EXPECT_TRUE(Continuar(about)->isVisible());
    Continuar(about)->click();
    EXPECT_FALSE(about->isVisible());
    // A QPointer, because this window may delete itself when closed; the check after the click
    // accepts either a deleted or a hidden window.
    QPointer<QDialog> about2 = Ventana(v, "about2");
    ASSERT_NE(about2, nullptr);
    EXPECT_TRUE(about2->isVisible());
    // The credits must not exist yet: only the second "Continuar" creates them.
    EXPECT_EQ(Ventana(v, "creditos"), nullptr);
    Continuar(about2)->click();
    EXPECT_TRUE(about2.isNull() || !about2->isVisible());
    QDialog* creditos = Ventana(v, "creditos");
    ASSERT_NE(creditos, nullptr);
    EXPECT_TRUE(creditos->isVisible());
    EXPECT_EQ(creditos->windowTitle().toStdString(), "Creditos");
    creditos->findChild<QDialogButtonBox*>()->buttons().front()->click();
    EXPECT_FALSE(creditos->isVisible());

    // The information window of start-up stops the chain.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogos::InformacionInicio(&v);
    QDialog* inicio = Ventana(v, "about2");
    ASSERT_NE(inicio, nullptr);
    Continuar(inicio)->click();
    EXPECT_FALSE(creditos->isVisible());
}

// The information window, reached from "Acerca de OMBREX...", shows both of
// its fixed sentences whole, each followed by the project's own team, and no
// sentence left hanging on a colon at its end.
TEST(Ayuda, TheInformationWindowNamesTheTeamAfterBothSentences) {
    ProgramaPrueba prog("w_informacion");
    ASSERT_TRUE(prog.iniciado);
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("acerca")->trigger();
    QDialog* about = Ventana(v, "about");
    ASSERT_NE(about, nullptr);
    Continuar(about)->click();
    QPointer<QDialog> about2 = Ventana(v, "about2");
    ASSERT_NE(about2, nullptr);
    ASSERT_TRUE(about2->isVisible());
    QStringList lineas;
    // Labels come in the order of the object tree, not by their place on screen. The check that
    // the team follows each sentence relies on that order.
    for (QLabel* l : about2->findChildren<QLabel*>())
        if (l->isVisibleTo(about2)) lineas << l->text();
    const QString todo = lineas.join('\n');
    const QString equipo = "Equipo del proyecto Ombrex";
    // Compared with whole label texts, so every character counts, including the two blanks after
    // "Manual.".
    const QString frases[] = {
        QString::fromUtf8("Este software de simulación hidráulica y gestión ha sido desarrollado con la "
                          "colaboración de las siguientes entidades:"),
        QString::fromUtf8("Consulte en el menú Ayuda / Información las características generales del paquete, "
                          "y en el archivo LEAME.TXT los cambios no incluidos en la última edición del "
                          "Manual.  Para cualquier aclaración o sugerencia dirigirse a:")};
    for (const QString& frase : frases) {
        const auto i = lineas.indexOf(frase);
        ASSERT_GE(i, 0) << todo.toStdString();
        // Keeps the index of the next line in range when the sentence is the last label.
        ASSERT_LT(i + 1, lineas.size()) << todo.toStdString();
        EXPECT_EQ(lineas[i + 1], equipo) << todo.toStdString();
    }
    EXPECT_TRUE(lineas.contains(QString::fromUtf8("El número máximo de cada tipo de nodos y elementos se puede "
                                                  "consultar y modificar en el archivo OMBREX.INI, que se "
                                                  "suministra junto con la aplicación")))
        << todo.toStdString();
    // last() needs a list that is not empty, which the sentences found above guarantee.
    EXPECT_FALSE(lineas.last().endsWith(':')) << todo.toStdString();
    about2->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Información..." and "Novedades..." show their window modeless, the main
// window staying usable, each with its one button; the command chosen again
// brings the same window forward, with no second copy, and the button hides it.
TEST(Ayuda, InformationAndNewsAreModelessAndTheCommandBringsTheSameWindowForward) {
    ProgramaPrueba prog("w_novedades");
    ASSERT_TRUE(prog.iniciado);
    VentanaPrincipal& v = prog.Ventana();
    // `orden` is the key of the menu action, `nombre` the object name of its window, and `botones`
    // the captions of all its push buttons.
    const struct {
        const char* orden;
        const char* nombre;
        QString titulo;
        std::vector<std::string> botones;
    } casos[] = {
        {"Info", "infor", QString::fromUtf8("Información"), {"Aceptar"}},
        {"notast", "notas", "Novedades de Ombrex 1.2", {"Cancelar"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        // A window shown modally is closed at once: the test goes on.
        bool modal = false;
        // If the command opened a modal window, this would fire inside that window's own event
        // loop and end it, letting trigger() return. For a modeless one it fires in the
        // processEvents below and finds no modal widget. Either way it runs while `modal` is still
        // in scope.
        QTimer::singleShot(0, [&] {
            if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                modal = true;
                m->done(0);
            }
        });
        v.Accion(c.orden)->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(modal);
        QDialog* d = Ventana(v, c.nombre);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->isVisible());
        EXPECT_FALSE(d->isModal());
        EXPECT_EQ(d->windowTitle(), c.titulo);
        std::vector<std::string> botones;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            botones.push_back(b->text().toStdString());
        // The whole list is compared, so an extra button fails as well as a wrong caption.
        EXPECT_EQ(botones, c.botones);

        // The user goes back to the main window, then chooses the command again.
        v.activateWindow();
        QCoreApplication::processEvents();
        // Without this, the window could still be active from its first showing, and the check
        // after the second command would prove nothing.
        ASSERT_EQ(QApplication::activeWindow(), &v);
        v.Accion(c.orden)->trigger();
        QCoreApplication::processEvents();
        // Counts hidden windows too, so a second copy is noticed even if it is not on screen.
        EXPECT_EQ(v.findChildren<QDialog*>(c.nombre).size(), 1);
        EXPECT_EQ(QApplication::activeWindow(), d);
        // No name is needed: the list of captions above has shown that there is just one push
        // button.
        d->findChild<QPushButton*>()->click();
        EXPECT_FALSE(d->isVisible());
    }
}
