// The keyboard in the program's menus and windows, with keys as the user
// presses them: menu letters two items share, the main window's menu-bar
// letters in its tool windows, and the way Tab goes round a window.
#include "Asistente.h"
#include "EvolucionForm.h"
#include "Module3.h"
#include "PatronForm.h"
#include "ProgramaPrueba.h"
#include "SorteosForm.h"
#include "VentanaLeyenda.h"
#include "VentanaResultados.h"
#include "VentanasCatalogo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest/QTest>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

constexpr int kEsperaMaximaMs = 120000;

// The window is the user's active window, as after the user's click or the
// window manager's choice; false when it never becomes so.
bool Activa(QWidget* w) {
    w->activateWindow();
    // A tool window counts as active while its owner is: wait for the window itself.
    QDeadlineTimer limite(kEsperaMaximaMs);
    while (QApplication::activeWindow() != w->window() && !limite.hasExpired())
        QTest::qWait(5);
    return QApplication::activeWindow() == w->window();
}

// A key typed where the focus is in the active window.
void Teclea(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* destino = QApplication::activePopupWidget();
    if (!destino) destino = QApplication::focusWidget();
    if (!destino) destino = QApplication::activeWindow();
    ASSERT_NE(destino, nullptr);
    QTest::keyClick(destino, k, m);
}

QString Titulo(QWidget* w) {
    auto* m = qobject_cast<QMenu*>(w);
    return m ? m->title() : w ? QString("(") + w->metaObject()->className() + ")" : QString();
}

void CierraMenus() {
    while (QWidget* p = QApplication::activePopupWidget())
        p->close();
    QCoreApplication::processEvents();
}

// ---- Letters two items of a menu share ----------------------------------------

struct Letras {
    const char* teclas;   // typed after Alt+F
    const char* menu;     // the menu open after them
    const char* resaltado; // its highlighted item
};

class LetrasCompartidas : public ::testing::TestWithParam<Letras> {};

TEST_P(LetrasCompartidas, ASharedLetterOnlyMovesTheHighlight) {
    const Letras& c = GetParam();
    ProgramaPrueba prog(std::string("w_letras_") + c.teclas);
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    ASSERT_TRUE(Activa(&v));
    Teclea(Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(Titulo(QApplication::activePopupWidget()), "&Fichero");
    for (const char* t = c.teclas; *t; ++t)
        Teclea(static_cast<Qt::Key>(QChar(*t).toUpper().unicode()));
    auto* abierto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(abierto, nullptr);
    EXPECT_EQ(abierto->title(), QString::fromUtf8(c.menu));
    ASSERT_NE(abierto->activeAction(), nullptr);
    EXPECT_EQ(abierto->activeAction()->text(), QString::fromUtf8(c.resaltado));
    CierraMenus();
    EXPECT_TRUE(estado().EstaRedAbierta);
}

INSTANTIATE_TEST_SUITE_P(
    Fichero, LetrasCompartidas,
    ::testing::Values(
        // "I&mportar" (a submenu) and "Di&mensionar Red": nothing opens.
        Letras{"m", "&Fichero", "I&mportar"}, Letras{"mm", "&Fichero", "Di&mensionar Red"},
        Letras{"mmm", "&Fichero", "I&mportar"},
        // Two plain items, "G&uardar red" and "&Unir Redes", as Qt already had them.
        Letras{"uu", "&Fichero", "&Unir Redes..."},
        // A letter of one submenu alone opens it.
        Letras{"x", "E&xportar", "&Base de datos Access..."}),
    [](const auto& i) { return std::string(i.param.teclas); });

// Alt+F, M, M, Return runs "Di&mensionar Red", not the first item of "I&mportar".
TEST(LetraCompartidaIntro, ReturnRunsTheHighlightedItem) {
    ProgramaPrueba prog("w_letras_intro");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    int dimensionado = 0, ficheros = 0;
    auto previo = GanchosAsistente().MuestraSeleccionDimensionado;
    GanchosAsistente().MuestraSeleccionDimensionado = [&] { ++dimensionado; };
    v.comandos.enlaces.DialogoAbrir = [&](const DialogoFichero&) {
        ++ficheros;
        return std::string();
    };
    ASSERT_TRUE(Activa(&v));
    Teclea(Qt::Key_F, Qt::AltModifier);
    Teclea(Qt::Key_M);
    Teclea(Qt::Key_M);
    Teclea(Qt::Key_Return);
    CierraMenus();
    GanchosAsistente().MuestraSeleccionDimensionado = previo;
    EXPECT_EQ(dimensionado, 1);
    EXPECT_EQ(ficheros, 0);
    EXPECT_TRUE(estado().EstaRedAbierta);
    EXPECT_GT(Module3::NumNodos(), 0);
}

// ---- The main window's letters in its tool windows -------------------------------

// Any of the main window's menus open.
bool MenuPrincipalAbierto(VentanaPrincipal& v) {
    QWidget* p = QApplication::activePopupWidget();
    for (QAction* a : v.menuBar()->actions())
        if (p && a->menu() == p) return true;
    return false;
}

TEST(LetrasPropias, OnlyTheToolWindowsOwnLettersAct) {
    ProgramaPrueba prog("w_letras_propias");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    QAction* nodos = v.Accion("MostrarNodos");

    // "Resultados": its "&Archivo" at every Alt+A, never the main "&Alarmas".
    v.Accion("Listado")->trigger();
    QWidget* r = Resuls::Resultados();
    ASSERT_TRUE(r->isVisible());
    ASSERT_TRUE(Activa(r));
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        Teclea(Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(Titulo(QApplication::activePopupWidget()), "&Archivo");
        CierraMenus();
        ASSERT_TRUE(Activa(r));
    }
    // A letter only the main window has ("&Ver", "&Opciones") opens nothing.
    for (Qt::Key k : {Qt::Key_V, Qt::Key_O, Qt::Key_C}) {
        ASSERT_TRUE(Activa(r));
        Teclea(k, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << Titulo(QApplication::activePopupWidget()).toStdString();
        CierraMenus();
    }
    // Its own second menu.
    Teclea(Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(Titulo(QApplication::activePopupWidget()), "&Mapa");
    CierraMenus();
    // The main window's function keys go on working here.
    ASSERT_TRUE(Activa(r));
    const bool antes = nodos->isChecked();
    Teclea(Qt::Key_F5);
    EXPECT_NE(nodos->isChecked(), antes);
    Teclea(Qt::Key_F5);
    EXPECT_EQ(nodos->isChecked(), antes);
    r->close();

    // "Código de colores": Alt+O presses its "M&ostrar"; Alt+E, Alt+V open nothing.
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    ASSERT_TRUE(Activa(d));
    for (Qt::Key k : {Qt::Key_V, Qt::Key_F, Qt::Key_Y}) {
        Teclea(k, Qt::AltModifier);
        EXPECT_FALSE(MenuPrincipalAbierto(v)) << Titulo(QApplication::activePopupWidget()).toStdString();
        CierraMenus();
    }
    int mostrar = 0;
    QObject::connect(d->BotonMostrar(false), &QPushButton::clicked, d, [&] { ++mostrar; });
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(Activa(d));
        Teclea(Qt::Key_O, Qt::AltModifier);
        EXPECT_FALSE(MenuPrincipalAbierto(v)) << Titulo(QApplication::activePopupWidget()).toStdString();
        CierraMenus();
        // The button's press shows as pressed for a moment before it acts.
        for (int i = 0; i < 200 && mostrar < vez; ++i)
            QTest::qWait(10);
        EXPECT_EQ(mostrar, vez);
    }

    // The floating legend has no letters: the main window's stay out.
    QWidget* ln = Resuls::LeyendaNodos();
    ASSERT_TRUE(ln->isVisible());
    ASSERT_TRUE(Activa(ln));
    for (Qt::Key k : {Qt::Key_F, Qt::Key_A, Qt::Key_E}) {
        Teclea(k, Qt::AltModifier);
        EXPECT_FALSE(MenuPrincipalAbierto(v)) << Titulo(QApplication::activePopupWidget()).toStdString();
        CierraMenus();
    }
    // In the main window itself its letters still act.
    ASSERT_TRUE(Activa(&v));
    Teclea(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(Titulo(QApplication::activePopupWidget()), "&Alarmas");
    CierraMenus();
}

// A letter of the main menu bar that the tool window does not own is dropped
// there: "Código de colores" has no A or R of its own, and neither its
// quantity list nor a bound takes them for typed letters.
TEST(LetrasPropias, AMainLetterTheWindowDoesNotOwnIsNotTyped) {
    ProgramaPrueba prog("w_letras_ajenas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    ASSERT_TRUE(Activa(d));
    d->Manual(false)->click();
    QComboBox* lista = d->ListaNodos();
    QLineEdit* limite = d->Limite(false, 1);
    ASSERT_TRUE(limite->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{lista, limite}) {
        for (Qt::Key k : {Qt::Key_A, Qt::Key_R}) {
            SCOPED_TRACE(w->metaObject()->className());
            SCOPED_TRACE(QKeySequence(k).toString().toStdString());
            ASSERT_TRUE(Activa(d));
            w->setFocus();
            const QString antes = lista->currentText(), limiteAntes = limite->text();
            Teclea(k, Qt::AltModifier);
            EXPECT_FALSE(MenuPrincipalAbierto(v)) << Titulo(QApplication::activePopupWidget()).toStdString();
            CierraMenus();
            EXPECT_EQ(lista->currentText(), antes);
            EXPECT_EQ(limite->text(), limiteAntes);
        }
    }
    // Its own letter still acts: "M&ostrar".
    int mostrar = 0;
    QObject::connect(d->BotonMostrar(false), &QPushButton::clicked, d, [&] { ++mostrar; });
    ASSERT_TRUE(Activa(d));
    limite->setFocus();
    Teclea(Qt::Key_O, Qt::AltModifier);
    for (int i = 0; i < 200 && mostrar < 1; ++i)
        QTest::qWait(10);
    EXPECT_EQ(mostrar, 1);
}

// ---- Tab goes as the window reads --------------------------------------------------

// The widgets the focus visits from `desde`, with `n` presses of Tab.
std::vector<QWidget*> Tabula(QWidget* ventana, QWidget* desde, int n) {
    if (!Activa(ventana)) {
        ADD_FAILURE() << "the window never became active";
        return {};
    }
    desde->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> r{QApplication::focusWidget()};
    for (int i = 0; i < n; ++i) {
        Teclea(Qt::Key_Tab);
        r.push_back(QApplication::focusWidget());
    }
    return r;
}

std::vector<QString> Nombres(const std::vector<QWidget*>& ws) {
    std::vector<QString> r;
    for (QWidget* w : ws) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!w)
            r.push_back("-");
        else if (b)
            r.push_back(b->text());
        else
            r.push_back(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                  : w->objectName());
    }
    return r;
}

TEST(Tabulacion, SorteosAleatoriosTheBarAndTheButtonRowInOrder) {
    ProgramaPrueba prog("w_tab_sorteo");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("DemandaAleatoria")->trigger();
    auto* s = v.findChild<SorteoForm*>();
    ASSERT_TRUE(s && s->isVisible()) << prog.ui.Ultimo();
    s->cant->setObjectName("cant");
    s->NumCau->setObjectName("NumCau");
    // From "Cancelar", the last, round to the bar and along the window.
    const auto visto = Nombres(Tabula(s, s->Command1, 8));
    const std::vector<QString> esperado = {"Cancelar", "cant", "NumCau",
                                           QString::fromUtf8("Probabilidades &homogéneas"),
                                           "Encadenados", "&Aplicar", "Aceptar", "Cancelar", "cant"};
    EXPECT_EQ(visto, esperado);

    // The arrow keys move the bar: up raises the percentage of open points.
    s->cant->setFocus(Qt::TabFocusReason);
    const int antes = s->cant->value();
    ASSERT_GT(antes, -100);
    Teclea(Qt::Key_Up);
    EXPECT_EQ(s->cant->value(), antes - 1);
    EXPECT_EQ(s->Label1->text(), QString::number(-(antes - 1)) + " %");
    Teclea(Qt::Key_Down);
    Teclea(Qt::Key_Down);
    EXPECT_EQ(s->cant->value(), antes + 1);
    s->Command1->click();
}

TEST(Tabulacion, ConsignasTheActionFrameTopToBottomThenTheCondition) {
    ProgramaPrueba prog("w_tab_consignas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* evolu = v.findChild<EvoluForm*>();
    ASSERT_TRUE(evolu && evolu->isVisible());
    std::vector<QString> visto, esperado;
    Cuando("ombrex::PatronForm", [&](QWidget* patron) {
        Cuando("ConsignasEvolucion", [&](QWidget* w) {
            auto* c = static_cast<ConsignasForm*>(w);
            for (int k = 0; k < 7; ++k)
                c->Combo[static_cast<std::size_t>(k)]->setObjectName(QString("Combo%1").arg(k + 1));
            c->Text1->setObjectName("Text1");
            esperado = Nombres({c->Combo[2], c->Combo[0], c->Combo[1], c->Combo[3], c->Combo[4], c->Combo[5],
                                c->Combo[6], c->Text1});
            visto = Nombres(Tabula(c, c->Combo[2], 7));
            // After the frames: what lies below them, down to "Cancelar" and round.
            const auto abajo = Tabula(c, c->Text1, 8);
            const std::vector<QWidget*> abajoEsperado = {c->Text1,    c->Text2,    c->Command1,
                                                        c->List1,    c->Command2, c->Command3,
                                                        c->Command4, c->Command5, c->Combo[2]};
            EXPECT_EQ(abajo, abajoEsperado);
            c->reject();
        });
        for (QPushButton* b : patron->findChildren<QPushButton*>())
            if (b->text() == "C&onsignas") b->click();
        static_cast<QDialog*>(patron)->reject();
    });
    evolu->Command1->click();
    evolu->hide();
    EXPECT_EQ(visto, esperado);
}

// The four browse windows: the lists above the grid come before it.
struct Catalogo {
    const char* boton;  // in "Modificación de Bases de Datos"
    const char* ventana;
    std::vector<const char*> listas;
};

class TabulacionCatalogo : public ::testing::TestWithParam<Catalogo> {};

TEST_P(TabulacionCatalogo, TheListsComeBeforeTheGrid) {
    const Catalogo& c = GetParam();
    ProgramaPrueba prog(std::string("w_tab_") + c.ventana);
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    std::vector<QString> visto, esperado;
    Cuando("BD", [&](QWidget* bd) {
        Cuando(c.ventana, [&](QWidget* w) {
            QPushButton* salir = nullptr;
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->text() == "&Salir") salir = b;
            ASSERT_NE(salir, nullptr);
            // From "&Salir", the last, round to the lists, then the grid.
            const auto pasos = Tabula(w, salir, static_cast<int>(c.listas.size()) + 1);
            visto = Nombres(pasos);
            esperado = {"&Salir"};
            for (const char* l : c.listas)
                esperado.push_back(l);
            esperado.push_back("DBGrid1");
            Cuando("BD", [&](QWidget* bd2) { static_cast<QDialog*>(bd2)->reject(); });
            salir->click();
        });
        for (auto* b : bd->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(c.boton)) b->click();
    });
    v.Accion("BaseDatos")->trigger();
    EXPECT_EQ(visto, esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, TabulacionCatalogo,
    ::testing::Values(Catalogo{" &Goteros", "BDGoteros", {"Fabri"}},
                      Catalogo{" &Accesorios", "BDAccesorios", {"TipoTabla"}},
                      Catalogo{" &Válvulas", "BDValvulas", {"TipoValvula"}},
                      Catalogo{" &Emisores", "BDEmisores", {"FabriEmisor", "TablaDelEmisor"}}),
    [](const auto& i) { return std::string(i.param.ventana); });

} // namespace
