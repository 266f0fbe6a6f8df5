// The catalogue maintenance windows in the program: a new closure table is
// created from the valve catalogue, its Cd typed in the grid, a valve type
// naming it added to "Valvulas", and leaving the maintenance window gives
// the pipe dialog's valve-type list the new type.
#include "BasesCatalogo.h"
#include "ProgramaPrueba.h"
#include "VentanaConduccion.h"
#include "VentanasCatalogo.h"
#include "ZZtRAVEN.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// The whole caption must match, with its "&" mnemonics and runs of spaces, and hidden buttons are
// passed over. With no match the test is marked failed but goes on, so callers must allow for
// null.
QPushButton* Boton(QWidget* w, const QString& texto) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == texto && b->isVisible()) return b;
    ADD_FAILURE() << "no button " << texto.toStdString();
    return nullptr;
}

// The click runs its handlers before returning, so whatever must answer a window opened by the
// button has to be set up before this call. A missing button is reported by the search and nothing
// is clicked.
void Pulsa(QWidget* w, const char* texto) {
    if (QPushButton* b = Boton(w, QString::fromUtf8(texto))) b->click();
}

// The cell is made current before the value is set, so going to another row first makes the grid
// leave the old one, which is when an edited row is written.
void PonCelda(dialogos::RejillaCatalogo* g, int fila, int col, const char* texto) {
    g->setCurrentIndex(g->modelo->index(fila, col));
    g->modelo->setData(g->modelo->index(fila, col), QString::fromUtf8(texto), Qt::EditRole);
}

TEST(VentanasCatalogo, NewValveTableReachesThePipeDialog) {
    ProgramaPrueba prog("w_ventanas_catalogo");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const auto& carpeta = prog.carpeta;
    QAction* a = v.Accion("BaseDatos");
    ASSERT_TRUE(a->isEnabled());

    // "BDValvulas3" comes up twice: first to browse the tables, then for the table just named. The
    // heading tells them apart, so the inner handler takes only the second.
    auto nuevaTabla = [](QWidget* w) {
        return w->findChild<QLabel*>("cabecera")->text().startsWith("Nueva Tabla");
    };
    // Each handler is set before the click that opens its window, so the code reads inside out:
    // the click at the end of a block sets off the handler written above it.
    Cuando("BD", [&](QWidget* bd) {
        Cuando("BDValvulas", [&](QWidget* b) {
            Cuando("BDValvulas3", [&](QWidget* t) {
                Cuando("BDNombreTabla", [&](QWidget* n) {
                    Cuando(
                        "BDValvulas3",
                        [&](QWidget* t2) {
                            auto* g = t2->findChild<dialogos::RejillaCatalogo*>("DBGrid1");
                            EXPECT_EQ(g->modelo->rowCount(), 12); // eleven rows and the new one
                            // Row 10 is the eleventh and last filled row; row 11 is the empty one
                            // for adding.
                            EXPECT_EQ(g->modelo->data(g->modelo->index(10, 0), Qt::DisplayRole).toString(), "100");
                            PonCelda(g, 0, 1, "0,9");
                            // Moving to row 1 leaves row 0, so "0,9" is written here; row 1 is
                            // still being edited when "&Aceptar" is pressed.
                            PonCelda(g, 1, 1, "0,8");
                            t2->grab().save(QString::fromStdString((carpeta / "rejilla.png").string()));
                            Cuando("BD", [&](QWidget* bd2) {
                                Cuando("BDValvulas", [&](QWidget* b2) {
                                    Cuando("BDEdicion", [&](QWidget* e) {
                                        auto* g2 = e->findChild<dialogos::RejillaCatalogo*>("DBGrid1");
                                        // The empty last row, where typing adds a record. The
                                        // index is taken once, because the row count grows when
                                        // the record is written and both cells must go to the same
                                        // row.
                                        const int n = g2->modelo->rowCount() - 1;
                                        PonCelda(g2, n, 0, "Nueva");
                                        PonCelda(g2, n, 1, "Tabla10");
                                        Cuando("BD", [&](QWidget* bd3) { Pulsa(bd3, "&Salir"); });
                                        Pulsa(e, "&Aceptar");
                                    });
                                    Pulsa(b2, "Añadir/&Modificar      Válvulas");
                                });
                                Pulsa(bd2, " &Válvulas");
                            });
                            Pulsa(t2, "&Aceptar");
                        },
                        nuevaTabla);
                    // This runs before the grid handler above, which waits for the window that
                    // accepting the name brings up.
                    n->findChild<QLineEdit*>("Text1")->setText("tabla10");
                    Pulsa(n, "Aceptar");
                });
                Pulsa(t, "Tabla &Nueva");
            });
            Pulsa(b, "&Ver/Modificar    Tabla");
        });
        Pulsa(bd, " &Válvulas");
    });
    // The whole chain of windows runs inside this call; the checks below count on it having ended.
    a->trigger();
    EXPECT_EQ(dialogos::VentanaCatalogoActiva(), nullptr);

    // Written to the working catalogue.
    dao::BaseDatos bd = catalogos::AbreCatalogo(catalogos::kValvulas);
    dao::Recordset r = bd.AbreTabla("Tabla10");
    EXPECT_EQ(r.Texto("Cd"), "0,9");
    dao::Recordset vs = bd.AbreTabla("Valvulas", "Tipo", dao::Valor("Nueva"));
    // Stops here if the type was not found, since the next check reads a field of the current
    // record.
    ASSERT_FALSE(vs.Eof());
    EXPECT_EQ(vs.Texto("Datos"), "Tabla10");

    // The pipe dialog offers it.
    auto& c = dialogos::VentanaConduccion();
    std::vector<std::string> tipos;
    // The list is copied while the dialog is up, then the dialog is cancelled so that pipe 1 is
    // not edited by the test.
    c.Muestra = [&] {
        tipos = c.f.TipoValvula.entradas;
        c.Cancelar();
    };
    Conducciones::SacaVentanaConduccion(1, 1);
    EXPECT_NE(std::find(tipos.begin(), tipos.end(), "Nueva"), tipos.end());
}

} // namespace

namespace {

// The edit windows of the two master tables: the valve catalogue's "&Aceptar"
// with its mnemonic, the accessory catalogue's "Aceptar" without one.
TEST(VentanasCatalogo, TheMasterTableEditWindowsAceptar) {
    ProgramaPrueba prog("w_aceptar_maestras");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    // Captions are written exactly as on the buttons, spaces and "&" included, because the search
    // compares the whole text.
    const struct {
        const char *catalogo, *ventana, *abre, *aceptar;
    } casos[] = {{" &Válvulas", "BDValvulas", "Añadir/&Modificar      Válvulas", "&Aceptar"},
                 {" &Accesorios", "BDAccesorios", "Aña&dir/Modificar  Acc", "Aceptar"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.ventana);
        QStringList botones;
        QString titulo;
        Cuando("BD", [&](QWidget* bd) {
            Cuando(k.ventana, [&](QWidget* b) {
                Cuando("BDEdicion", [&](QWidget* e) {
                    titulo = e->windowTitle();
                    // Gathers every button, visible or not, so that a second, hidden accept button
                    // would be counted too.
                    for (auto* x : e->findChildren<QPushButton*>())
                        botones << x->text();
                    Cuando("BD", [&](QWidget* bd2) { Pulsa(bd2, "&Salir"); });
                    Pulsa(e, "&Cancelar");
                });
                Pulsa(b, k.abre);
            });
            Pulsa(bd, k.catalogo);
        });
        v.Accion("BaseDatos")->trigger();
        EXPECT_TRUE(titulo.startsWith(QString::fromUtf8("Modificación Base Datos de"))) << titulo.toStdString();
        EXPECT_TRUE(botones.contains(QString::fromUtf8(k.aceptar))) << botones.join("|").toStdString();
        // One accept button in either spelling: the valves give 0 + 1 and the accessories 1 + 0.
        // The check before it would still pass if both were there.
        EXPECT_EQ(botones.count("Aceptar") + botones.count("&Aceptar"), 1) << botones.join("|").toStdString();
    }
}


TEST(VentanasCatalogo, ACellItsColumnRefusesKeepsTheRowInEditAndWritesNothing) {
    App();
    const auto carpeta = CarpetaNueva("w_rejilla_rechazo");
    // The work folder is set before the catalogues are restored and opened, so the order of these
    // steps matters.
    setenv("OMBREX_WORK_DIR", (carpeta / "trabajo").c_str(), 1);
    ASSERT_EQ(ZZtRAVEN::RestauraBasesDatos(true), 0);
    UiGuion ui;
    dao::BaseDatos bd = catalogos::AbreCatalogo(catalogos::kValvulas);
    // Declared after the database its model is bound to, so it is destroyed first.
    dialogos::RejillaCatalogo g;
    ASSERT_TRUE(g.modelo->Enlaza(&bd, "TablaMariposa", true));
    // This count includes the empty last row, whose index is therefore filas - 1.
    const int filas = g.modelo->rowCount();
    const QString antes = g.modelo->data(g.modelo->index(0, 1), Qt::DisplayRole).toString();
    g.setCurrentIndex(g.modelo->index(0, 1));
    g.modelo->setData(g.modelo->index(0, 1), "123456789", Qt::EditRole); // nine characters in a column of eight
    // Tries to leave the refused row. The checks below expect one message, the cursor back on row
    // 0 and that row still in edit.
    g.setCurrentIndex(g.modelo->index(1, 1));
    EXPECT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos.back().titulo, "Atención");
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_EQ(g.modelo->FilaEnEdicion(), 0);
    // A separate recordset reads what is stored, not the text pending in the grid; it must be
    // queried again later to see the mended value.
    dao::Recordset r = bd.AbreTabla("TablaMariposa");
    EXPECT_EQ(QString::fromStdString(r.Lee(1).TextoO("")), antes);
    // Mended, the row is written when the cursor leaves it.
    g.modelo->setData(g.modelo->index(0, 1), "0,7", Qt::EditRole);
    g.setCurrentIndex(g.modelo->index(1, 1));
    // -1 means that no row is being edited.
    EXPECT_EQ(g.modelo->FilaEnEdicion(), -1);
    r.Reconsulta();
    EXPECT_EQ(r.Texto("Cd"), "0,7");
    // The empty last row adds one; Delete removes the current row.
    g.modelo->setData(g.modelo->index(filas - 1, 0), "110", Qt::EditRole);
    // Writes the new row without moving the cursor. With 12 rows at first, index 11 is filled and
    // the count becomes 13; deleting that row brings it back to 12.
    ASSERT_TRUE(g.modelo->Escribe());
    EXPECT_EQ(g.modelo->rowCount(), filas + 1);
    // Setting data did not move the cursor, and the deletion acts on the current row, so the added
    // one is selected first.
    g.setCurrentIndex(g.modelo->index(filas - 1, 0));
    g.EliminaRegistroActual();
    EXPECT_EQ(g.modelo->rowCount(), filas);
    g.modelo->Suelta();
}

} // namespace

namespace {

TEST(VentanasCatalogo, TheDripperAndEmitterBrowseWindowsShowTheChosenMakersTable) {
    ProgramaPrueba prog("w_ventanas_catalogo_examinar");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    // Values are copied out because the windows have been left by the time they are checked. The
    // defaults fail the checks if a window never came up.
    struct Visto {
        QString cabecera;
        int columnas = 0;
        bool soloLectura = false;
    };
    Visto goteros, emisores;
    auto mira = [](QWidget* w, Visto& v) {
        auto* g = w->findChild<dialogos::RejillaCatalogo*>("DBGrid1");
        v.cabecera = w->findChild<QLabel*>("cabecera")->text();
        v.columnas = g->modelo->columnCount();
        v.soloLectura = !g->modelo->Editable();
    };
    Cuando("BD", [&](QWidget* bd) {
        Cuando("BDGoteros", [&](QWidget* b) {
            mira(b, goteros);
            // Leaving the dripper window brings the catalogue menu back, so its next handler is
            // set before "&Salir" is pressed below.
            Cuando("BD", [&](QWidget* bd2) {
                Cuando("BDEmisores", [&](QWidget* e) {
                    mira(e, emisores);
                    Cuando("BD", [&](QWidget* bd3) { Pulsa(bd3, "&Salir"); });
                    Pulsa(e, "&Salir");
                });
                Pulsa(bd2, " &Emisores");
            });
            Pulsa(b, "&Salir");
        });
        Pulsa(bd, " &Goteros");
    });
    prog.Ventana().Accion("BaseDatos")->trigger();
    EXPECT_EQ(goteros.cabecera, "Tabla: Fabricante A");
    EXPECT_EQ(goteros.columnas, 10);
    EXPECT_TRUE(goteros.soloLectura);
    EXPECT_EQ(emisores.cabecera, "Fabricante: Fabricante A");
    EXPECT_EQ(emisores.columnas, 5);
    EXPECT_TRUE(emisores.soloLectura);
}

} // namespace
