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
QDialog* Ventana(QWidget& v, const char* nombre) {
    return v.findChild<QDialog*>(nombre);
}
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
    arranque::Programa p;
    std::vector<std::string> pasos;
    QPointer<QWidget> presentacion;
    p.AlPresentar = [&](QWidget& w) {
        presentacion = &w;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle().toStdString(), "Acerca de OMBREX...");
        EXPECT_FALSE(w.findChild<QPushButton*>("seguir")->isVisible());
        pasos.push_back(w.findChild<QLabel*>("Estado")->text().toStdString());
    };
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
    QPointer<QDialog> about2 = Ventana(v, "about2");
    ASSERT_NE(about2, nullptr);
    EXPECT_TRUE(about2->isVisible());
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

// The information window names no collaborating entities and no contact,
// so it leads to neither: every sentence it shows is complete.
TEST(Ayuda, TheInformationWindowHasNoLeadInToNothing) {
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
    QString texto;
    for (QLabel* l : about2->findChildren<QLabel*>())
        texto += l->text() + "\n";
    texto = texto.trimmed();
    EXPECT_FALSE(texto.contains("entidades")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("dirigirse")) << texto.toStdString();
    EXPECT_FALSE(texto.endsWith(':')) << texto.toStdString();
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("El número máximo de cada tipo de nodos y elementos")))
        << texto.toStdString();
    EXPECT_TRUE(
        texto.endsWith(QString::fromUtf8("los cambios no incluidos en la última edición del Manual.")))
        << texto.toStdString();
    about2->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Ayuda, NewsHasTheButtonCancelar) {
    ProgramaPrueba prog("w_novedades");
    ASSERT_TRUE(prog.iniciado);
    std::vector<std::string> botones;
    std::string titulo;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        titulo = w->windowTitle().toStdString();
        for (QPushButton* b : w->findChildren<QPushButton*>())
            botones.push_back(b->text().toStdString());
        static_cast<QDialog*>(w)->done(0);
    });
    prog.Ventana().Accion("notast")->trigger();
    EXPECT_EQ(titulo, "Novedades de Ombrex 1.2");
    EXPECT_EQ(botones, (std::vector<std::string>{"Cancelar"}));
}
