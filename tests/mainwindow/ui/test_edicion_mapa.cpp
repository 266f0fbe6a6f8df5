// Editing the example network as a user does, through canvas events on the
// offscreen map: a junction, a pipe through two points, a rectangle, copy and
// paste with a text, a drag, a deletion, undo and redo, a comment; then save
// as and reopen.
#include "EligeEnDialogo.h"
#include "Arranque.h"
#include "Comentarios.h"
#include "Comun.h"
#include "DialogoEmisor.h"
#include "DialogosElementos.h"
#include "DialogosNodos.h"
#include "DigitalizacionPrueba.h"
#include "EdicionRed.h"
#include "FormularioComentarios.h"
#include "FormulariosMapa.h"
#include "MapaPrueba.h"
#include "Module3.h"
#include "Prefijos.h"
#include "ReferenciasRed.h"
#include "UiGuion.h"
#include "VentanaMapa.h"
#include "basedato.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

struct EdicionMapa : MapaEnPrograma {
    EdicionMapa() : MapaEnPrograma("w_edicion_") {}

    // A spot of the map clear of the example's items (a band near its
    // top-left corner), and a step between points placed there.
    struct Hueco {
        float x, y, paso;
    };
    static Hueco Libre(const mapa::Escala& s) {
        return {s.Izquierda + s.Ancho * 0.05f, s.Arriba + s.Alto * 0.9f, s.Ancho * 0.03f};
    }

    // A junction placed at (x, y) with the junction tool: its number.
    int NuevaUnion(float x, float y) {
        Accion("tb:nu");
        Clic(x, y);
        return red().NumNodosUnion;
    }

    // Everything a map tool places: nodes of every kind, comments, the drawn
    // points of an element, a waiting emitter.
    static int Colocado() {
        const Red& r = red();
        const EstadoPrograma& e = estado();
        int n = r.NumComentarios + e.NumVerticesNuevos + e.NumSubNodosNuevos + e.EstaEmisorPendiente;
        for (int t = 0; t <= 8; ++t)
            n += Module3::NumNodosDeTipo(t, r);
        return n;
    }

    // A press at pixel `pulsa` of the map picture, dragged to pixel `suelta`
    // and released there. Answers the name of the modal window or menu the
    // gesture opened, which is closed at once; "" when none opened.
    std::string PulsaYSuelta(QPointF pulsa, QPointF suelta, Qt::MouseButton boton = Qt::LeftButton) {
        std::string abierta;
        QTimer::singleShot(0, [&abierta] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) w = QApplication::activePopupWidget();
            if (!w) return;
            abierta = w->objectName().toStdString();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
        QWidget* l = p.ventana->Mapa()->Lienzo();
        auto envia = [&](QEvent::Type t, QPointF q, Qt::MouseButton b, Qt::MouseButtons bs) {
            QMouseEvent e(t, q, l->mapToGlobal(q), b, bs, Qt::NoModifier);
            QCoreApplication::sendEvent(l, &e);
        };
        envia(QEvent::MouseButtonPress, pulsa, boton, boton);
        if (suelta != pulsa) envia(QEvent::MouseMove, suelta, Qt::NoButton, boton);
        envia(QEvent::MouseButtonRelease, suelta, boton, Qt::NoButton);
        QCoreApplication::processEvents();
        return abierta;
    }

    // A view zoomed in once and scrolled into the map: none of its edges is
    // an edge of the map, so that a point off the picture is a point of the
    // map out of sight on every side.
    void VistaAumentada() {
        mapa::VentanaMapa& m = *p.ventana->Mapa();
        m.vista.VistaCompleta();
        m.MuestraVistaActual();
        Accion("ZoomIn");
        for (QScrollBar* b : m.findChildren<QScrollBar*>())
            b->setValue(500);
        QCoreApplication::processEvents();
        const mapa::Escala s = m.vista.EscalaMapa();
        ASSERT_LT(m.vista.Scr, 100);
        ASSERT_GT(s.Izquierda, 0);
        ASSERT_GT(s.Arriba + s.Alto, 0);
        ASSERT_LT(s.Izquierda + s.Ancho, m.vista.MapXMax);
        ASSERT_LT(s.Arriba, m.vista.MapYMax);
    }

    // A pixel well inside the picture with no node or element near it.
    QPointF PixelLibre() {
        mapa::VentanaMapa& m = *p.ventana->Mapa();
        const double w = m.Lienzo()->width(), h = m.Lienzo()->height();
        RatonPx(QEvent::MouseMove, {w / 2, h / 2}, Qt::NoButton); // the hit tests' reach at this view
        for (double fy = 0.3; fy <= 0.71; fy += 0.05)
            for (double fx = 0.3; fx <= 0.71; fx += 0.05) {
                bool libre = true;
                for (QPointF d : {QPointF(0, 0), QPointF(-40, 0), QPointF(40, 0), QPointF(0, -40), QPointF(0, 40)}) {
                    const QPointF q = m.AMapa(QPointF(w * fx, h * fy) + d);
                    int t = 0;
                    const float x = static_cast<float>(q.x()), y = static_cast<float>(q.y());
                    libre = libre && m.editor.pisonodo(t, x, y) == 0 && m.editor.pisoelem(t, x, y) == 0;
                }
                if (libre) return {w * fx, h * fy};
            }
        ADD_FAILURE() << "no free spot in the view";
        return {w / 2, h / 2};
    }

    // The nodes of every kind inside a box, bounds included.
    static int NodosDentro(float x1, float y1, float x2, float y2) {
        int n = 0;
        for (int t = 0; t <= 8; ++t)
            for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i) {
                const float x = noveda::XNodo(t, i), y = noveda::YNodo(t, i);
                n += std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y &&
                     y <= std::max(y1, y2);
            }
        return n;
    }

    // The position of every node of every kind, in order.
    static std::vector<float> Nodos() {
        std::vector<float> v;
        for (int t = 0; t <= 8; ++t)
            for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i) {
                v.push_back(noveda::XNodo(t, i));
                v.push_back(noveda::YNodo(t, i));
            }
        return v;
    }

    // An emitter placed at (x, y) with its pipe from node (tipo, i), the
    // emitter tool on; the dialog that opens is closed with `boton`.
    // Answers the Id the dialog proposed.
    std::string ColocaEmisor(float x, float y, int tipo, int i, const char* boton) {
        std::string visto;
        QTimer::singleShot(0, [&] {
            QWidget* d = dialogos::FormEmisor();
            ASSERT_NE(d, nullptr);
            if (d->isVisible()) visto = d->findChild<QLineEdit*>("Text1")->text().toStdString();
            EXPECT_TRUE(d->findChild<QPushButton*>("EmisorDestruir")->isVisibleTo(d));
            EXPECT_FALSE(d->findChild<QPushButton*>("EmisorCancelar")->isVisibleTo(d));
            d->findChild<QPushButton*>(boton)->click();
            if (d->isVisible()) d->findChild<QPushButton*>("EmisorDestruir")->click(); // do not hang
        });
        Clic(x, y);
        EXPECT_EQ(estado().EstaEmisorPendiente, 1);
        Clic(noveda::XNodo(tipo, i), noveda::YNodo(tipo, i));
        return visto;
    }

    // "Deshacer", labelled with `accion`, gives back the network saved as
    // `antes`; "Rehacer" the one saved as `despues` (compared as saved).
    void DeshaceYRehace(const std::string& accion, const std::string& antes, const std::string& despues) {
        VentanaPrincipal& v = *p.ventana;
        EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Deshacer " + accion);
        Accion("Deshacer");
        EXPECT_TRUE(ficheros::BytesRed(red(), ajustes()) == antes);
        EXPECT_EQ(v.Accion("Rehacer")->text().toStdString(), "Rehacer " + accion);
        Accion("Rehacer");
        EXPECT_TRUE(ficheros::BytesRed(red(), ajustes()) == despues);
    }

    // The pipe dialog the next click opens ("A&brir al crear") is accepted as proposed.
    static void AceptaTuboAlAbrirse() {
        QTimer::singleShot(0, [] {
            QDialog* d = dialogos::FormConduccion();
            ASSERT_NE(d, nullptr);
            if (d->isVisible()) d->findChild<QPushButton*>("propeleok")->click();
            if (d->isVisible()) d->reject(); // a refusal would keep it open: do not hang
        });
    }
};

} // namespace

TEST_F(EdicionMapa, AUserEditsTheExampleThroughTheMap) {
    p.mostrar = true;
    ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString((carpeta / "ejemplo.red").string())}), -1)
        << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    v.resize(1200, 900);
    QCoreApplication::processEvents();
    v.Mapa()->DibujaMapa();
    Red& r = red();
    const int uniones = r.NumNodosUnion, tubos = r.NumConducciones;
    const mapa::Escala s = v.Mapa()->vista.EscalaMapa();
    const auto [x0, y0, paso] = Libre(s);

    // A junction.
    ASSERT_EQ(NuevaUnion(x0, y0), uniones + 1);
    const float xn = r.NodosUnion[uniones + 1].X, yn = r.NodosUnion[uniones + 1].Y;
    EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Deshacer Creación de Nodo de Unión");

    // A pipe from it through two points to junction 1.
    Accion("tb:etubo");
    Clic(xn, yn);
    Clic(x0 + paso, y0 - paso);
    Clic(x0 + 2 * paso, y0 - paso);
    // The end node opens the pipe dialog, accepted as proposed.
    AceptaTuboAlAbrirse();
    Clic(r.NodosUnion[1].X, r.NodosUnion[1].Y);
    ASSERT_EQ(r.NumConducciones, tubos + 1) << ui.Ultimo();
    EXPECT_EQ(r.Conducciones[tubos + 1].NumVertices, 2);
    EXPECT_EQ(r.Conducciones[tubos + 1].IndNodoFinal, 1);

    // A rectangle round the new junction alone.
    Accion("tb:sele");
    Arrastra(xn - paso / 2, yn - paso / 2, xn + paso / 2, yn + paso / 2);
    ASSERT_EQ(r.NumNodosSeleccionados, 1);
    EXPECT_TRUE(v.Accion("Copiar")->isEnabled());

    // Copy, and paste with the text "A".
    Accion("Copiar");
    EXPECT_TRUE(v.Accion("Pegar")->isEnabled());
    v.Mapa()->editor.enlaces.PidePrefijoPegar = [] { prefijos::AceptaPegar(estado(), "A"); };
    ui.respuestas = {Respuesta::Si};
    Accion("Pegar");
    ASSERT_EQ(r.NumNodosUnion, uniones + 2);
    const RegNodoUnion& pegado = r.NodosUnion[uniones + 2];
    EXPECT_EQ(pegado.Id.Recortado().rfind("ANU", 0), 0u) << pegado.Id.Recortado();
    EXPECT_TRUE(v.Mapa()->editor.CajaVisible);
    // The box on the screen, in its own colour.
    const QImage caja = v.Mapa()->grab().toImage();
    EXPECT_TRUE(caja.save(QString::fromStdString((carpeta / "caja.png").string())));
    EXPECT_GT(PixelesDeColor(caja, qRgb(0, 192, 192)), 50);

    // Drag the pasted copy by its box.
    const MarcoSeleccion m = v.Mapa()->editor.caja;
    const float xa = pegado.X;
    Arrastra(m.Left + m.Width / 2, m.Top - m.Height / 2, m.Left + m.Width / 2 + paso, m.Top - m.Height / 2);
    EXPECT_NEAR(r.NodosUnion[uniones + 2].X, xa + paso, paso * 0.05f);

    // Delete the selection; undo and redo.
    ui.respuestas = {Respuesta::Si};
    Accion("tb:borra");
    EXPECT_EQ(r.NumNodosUnion, uniones + 1);
    EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Deshacer Eliminar Selección");
    Accion("Deshacer");
    EXPECT_EQ(r.NumNodosUnion, uniones + 2);
    EXPECT_EQ(v.Accion("Rehacer")->text().toStdString(), "Rehacer Eliminar Selección");
    Accion("Rehacer");
    EXPECT_EQ(r.NumNodosUnion, uniones + 1);

    // A comment placed in the comment mode.
    v.Mapa()->editor.enlaces.PonComentario = [&](float x, float y) {
        mapa::ControlComentarios c(r, v.Mapa()->vista.MapXMax, v.Mapa()->vista.MapYMax);
        ASSERT_TRUE(c.Nuevo(x, y));
        mapa::CamposComentario f = c.Campos();
        f.Texto = "Sector norte";
        EXPECT_EQ(c.Aceptar(f, r), mapa::ControlComentarios::Resultado::Aceptado);
    };
    const int comentarios = r.NumComentarios;
    Accion("tb:texto");
    Clic(x0 + 3 * paso, y0);
    ASSERT_EQ(r.NumComentarios, comentarios + 1);

    // Save as, close, reopen: the same network.
    const std::string antes = ficheros::BytesRed(red(), ajustes());
    const auto copia = carpeta / "editada.red";
    v.comandos.enlaces.DialogoGuardar = [&](const DialogoFichero&) { return copia.string(); };
    ASSERT_TRUE(v.comandos.GuardaComo());
    ASSERT_TRUE(v.comandos.CierraRed());
    v.comandos.enlaces.DialogoAbrir = [&](const DialogoFichero&) { return copia.string(); };
    ASSERT_TRUE(v.comandos.AbreRed());
    EXPECT_EQ(ficheros::BytesRed(red(), ajustes()), antes);
    EXPECT_EQ(r.NumNodosUnion, uniones + 1);
    EXPECT_EQ(r.NumConducciones, tubos + 1);
}

// The map hands nodes to the node dialog: a double click on a hydrant opens
// it on that hydrant, and the hydrant tool creates one where it is clicked.
TEST_F(EdicionMapa, TheMapOpensAndCreatesNodesThroughTheNodeDialog) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    Red& r = red();
    const int h = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h, 0);

    std::string visto;
    QTimer::singleShot(0, [&] {
        dialogos::DialogoNodos* d = dialogos::FormNodos();
        ASSERT_NE(d, nullptr);
        if (d->isVisible()) visto = d->id->text().toStdString();
        d->Command2->click();
    });
    // A double click comes after the press and release of its first click.
    Clic(r.Hidrantes[h].X, r.Hidrantes[h].Y);
    v.Mapa()->editor.DobleClic(r.Hidrantes[h].X, r.Hidrantes[h].Y);
    EXPECT_EQ(visto, "H3");

    const int hidrantes = r.NumHidrantes;
    const mapa::Escala s = v.Mapa()->vista.EscalaMapa();
    const float x = Libre(s).x, y = Libre(s).y;
    QTimer::singleShot(0, [&] {
        dialogos::DialogoNodos* d = dialogos::FormNodos();
        ASSERT_NE(d, nullptr);
        for (QLineEdit* e : {d->cons[0], d->cons[1]}) {
            e->setText("0,01");
            emit e->textEdited(e->text());
        }
        d->Command1->click();
        if (d->isVisible()) d->Command2->click(); // a refusal would keep it open: do not hang
    });
    Accion("tb:hireg");
    Clic(x, y);
    ASSERT_EQ(r.NumHidrantes, hidrantes + 1) << ui.Ultimo();
    EXPECT_NEAR(r.Hidrantes[hidrantes + 1].X, x, s.Ancho * 0.01f);
}

// The opening tools act on the consumer clicked: the tap closes an open
// hydrant and opens it again; the probability tool steps its opening type.
TEST_F(EdicionMapa, TheOpeningToolsActOnTheClickedHydrant) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    Red& r = red();
    const int h = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h, 0);
    const float demanda = r.Hidrantes[h].Demanda;
    ASSERT_GT(demanda, 0.0f);

    Accion("tb:grifo");
    Clic(r.Hidrantes[h].X, r.Hidrantes[h].Y);
    EXPECT_EQ(r.Hidrantes[h].Demanda, 0.0f) << ui.Ultimo();
    Clic(r.Hidrantes[h].X, r.Hidrantes[h].Y);
    EXPECT_EQ(r.Hidrantes[h].Demanda, demanda);

    const int tipo = r.Hidrantes[h].TipoProb;
    Accion("tb:CambiaProb");
    Clic(r.Hidrantes[h].X, r.Hidrantes[h].Y);
    EXPECT_NE(r.Hidrantes[h].TipoProb, tipo);
    EXPECT_TRUE(estado().RedModificada);
}

// The tap over a rectangle selection walks it in list order: a hydrant forced
// open stops the walk with the warning, the consumers before it stay toggled,
// those after it untouched, and the selection stays.
TEST_F(EdicionMapa, TheTapOverASelectionStopsAtTheFirstForcedHydrant) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    Red& r = red();
    ASSERT_GE(r.NumHidrantes, 3);
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        r.NodosConsumoConocido[i].TipoProb = 0;
    for (int i = 1; i <= r.NumHidrantes; ++i)
        r.Hidrantes[i].TipoProb = 0;
    const int forzado = 2;
    r.Hidrantes[forzado].TipoProb = 1;
    const Red antes = r;

    // Every node of the example in one rectangle.
    const mapa::Escala s = pv->Mapa()->vista.EscalaMapa();
    Accion("tb:sele");
    Arrastra(s.Izquierda + s.Ancho * 0.005f, s.Arriba + s.Alto * 0.005f, s.Izquierda + s.Ancho * 0.995f,
             s.Arriba + s.Alto * 0.995f);
    const int seleccionados = r.NumNodosSeleccionados;
    ASSERT_GE(seleccionados, r.NumHidrantes);
    ui.respuestas.push_back(Respuesta::Si);
    Accion("tb:grifo");

    EXPECT_EQ(ui.Ultimo(), "Hay algún Hidrante Regulador  abierto o cerrado incondicionalmente.\n\r"
                           "Debe abrirlo con el botón Abrir/Cerrar Incondicional");
    auto alternada = [](float demanda, float anterior) {
        return demanda != 0 ? 0.0f : anterior != 0 ? anterior : demanda;
    };
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        EXPECT_EQ(r.NodosConsumoConocido[i].Demanda, alternada(antes.NodosConsumoConocido[i].Demanda,
                                                               antes.NodosConsumoConocido[i].DemandaAnterior))
            << i;
    EXPECT_EQ(r.Hidrantes[1].Demanda,
              alternada(antes.Hidrantes[1].Demanda, antes.Hidrantes[1].DemandaAnterior));
    EXPECT_NE(r.Hidrantes[1].Demanda, antes.Hidrantes[1].Demanda);
    for (int i = forzado; i <= r.NumHidrantes; ++i)
        EXPECT_EQ(r.Hidrantes[i].Demanda, antes.Hidrantes[i].Demanda) << i;
    EXPECT_EQ(r.NumNodosSeleccionados, seleccionados);
}

// The emitter tool: an empty point, then a hydrant; the emitter dialog opens
// on the new pair in creation mode, and its "&Cancelar" removes the pair. A
// second pair is accepted and kept.
TEST_F(EdicionMapa, TheEmitterToolPlacesAPairThroughTheEmitterDialog) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    Red& r = red();
    const int h = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h, 0);
    const int emisores = r.NumEmisores, tubos = r.NumConducciones;
    const mapa::Escala s = v.Mapa()->vista.EscalaMapa();
    const float x = Libre(s).x, y = Libre(s).y;
    auto coloca = [&](const char* boton) { return ColocaEmisor(x, y, CodigoTipoNodo::Hidrante, h, boton); };
    Accion("tb:nemis");
    EXPECT_EQ(coloca("EmisorDestruir"), "EMS1");
    EXPECT_EQ(r.NumEmisores, emisores);
    EXPECT_EQ(r.NumConducciones, tubos);
    EXPECT_EQ(estado().EstaEmisorPendiente, 0);
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_EQ(estado().ModoMapa, 10); // still the emitter tool, for the next one

    EXPECT_EQ(coloca("EmisorAceptar"), "EMS1");
    ASSERT_EQ(r.NumEmisores, emisores + 1) << ui.Ultimo();
    const RegEmisor& e = r.Emisores[emisores + 1];
    EXPECT_NEAR(e.X, x, s.Ancho * 0.01f);
    EXPECT_EQ(r.Conducciones[e.IndConduccion].IndNodoInicial, h);
    EXPECT_EQ(e.TipoEmisor.Recortado(), r.Emisores[emisores].TipoEmisor.Recortado());
}

// A move of a selection is an edit of its own: after a pipe and then a move,
// "Deshacer" takes back the move and keeps the pipe.
TEST_F(EdicionMapa, UndoAfterAPipeAndAMoveTakesBackTheMoveAlone) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    Red& r = red();
    const int uniones = r.NumNodosUnion, tubos = r.NumConducciones;
    const mapa::Escala s = v.Mapa()->vista.EscalaMapa();
    const auto [x0, y0, paso] = Libre(s);

    // A junction on a free spot, and a pipe from it to junction 1 through its dialog.
    ASSERT_EQ(NuevaUnion(x0, y0), uniones + 1);
    const int j = uniones + 1;
    const float xn = r.NodosUnion[j].X, yn = r.NodosUnion[j].Y;
    Accion("tb:etubo");
    Clic(xn, yn);
    AceptaTuboAlAbrirse();
    Clic(r.NodosUnion[1].X, r.NodosUnion[1].Y);
    ASSERT_EQ(r.NumConducciones, tubos + 1) << ui.Ultimo();

    // The new junction alone in a rectangle, its box dragged east.
    Accion("tb:sele");
    Arrastra(xn - paso / 2, yn - paso / 2, xn + paso / 2, yn + paso / 2);
    ASSERT_EQ(r.NumNodosSeleccionados, 1);
    Clic(xn, yn); // a press inside the selection shows its box
    ASSERT_TRUE(v.Mapa()->editor.CajaVisible);
    const MarcoSeleccion m = v.Mapa()->editor.caja;
    Arrastra(m.Left + m.Width / 2, m.Top - m.Height / 2, m.Left + m.Width / 2 + paso, m.Top - m.Height / 2);
    ASSERT_NEAR(r.NodosUnion[j].X, xn + paso, paso * 0.05f);
    EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Deshacer Mover Selección");

    Accion("Deshacer");
    EXPECT_EQ(r.NodosUnion[j].X, xn);
    EXPECT_EQ(r.NodosUnion[j].Y, yn);
    EXPECT_EQ(r.NumConducciones, tubos + 1);
    EXPECT_EQ(r.NumNodosUnion, uniones + 1);
    EXPECT_EQ(v.Accion("Rehacer")->text().toStdString(), "Rehacer Mover Selección");
}

// A pipe drawn without its dialog is an edit of its own: "Deshacer" takes
// back the pipe and keeps the junction made before it; "Rehacer" gives the
// pipe back.
TEST_F(EdicionMapa, UndoAfterAPipeDrawnWithoutItsDialogTakesBackThePipeAlone) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    Red& r = red();
    ajustes().ApertAutom = 0; // "A&brir al crear" off
    const int uniones = r.NumNodosUnion, tubos = r.NumConducciones;
    const auto [x0, y0, paso] = Libre(v.Mapa()->vista.EscalaMapa());
    ASSERT_EQ(NuevaUnion(x0, y0), uniones + 1);
    const RegNodoUnion& j = r.NodosUnion[uniones + 1];
    const std::string conUnion = ficheros::BytesRed(r, ajustes());

    Accion("tb:etubo");
    Clic(j.X, j.Y);
    Clic(x0 + paso, y0 - paso);
    Clic(r.NodosUnion[1].X, r.NodosUnion[1].Y);
    ASSERT_EQ(r.NumConducciones, tubos + 1) << ui.Ultimo();
    DeshaceYRehace("Creación de Conducción", conUnion, ficheros::BytesRed(r, ajustes()));
}

// "Deshacer" right after an emitter is created gives back the network of
// before it, not the emitter with a blank law; "Rehacer" brings it back as
// the dialog left it. An emitter abandoned in its dialog leaves nothing,
// the undo item of the edit before included.
TEST_F(EdicionMapa, UndoAfterCreatingAnEmitterGivesBackTheNetworkOfBefore) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    Red& r = red();
    const int h = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h, 0);
    const int emisores = r.NumEmisores, tubos = r.NumConducciones, uniones = r.NumNodosUnion;
    const auto [x0, y0, paso] = Libre(v.Mapa()->vista.EscalaMapa());
    ASSERT_EQ(NuevaUnion(x0, y0), uniones + 1);
    const std::string antes = ficheros::BytesRed(r, ajustes());

    Accion("tb:nemis");
    ColocaEmisor(x0 + paso, y0, CodigoTipoNodo::Hidrante, h, "EmisorDestruir");
    EXPECT_EQ(r.NumEmisores, emisores);
    EXPECT_TRUE(ficheros::BytesRed(r, ajustes()) == antes);
    EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Deshacer Creación de Nodo de Unión");

    ColocaEmisor(x0 + paso, y0, CodigoTipoNodo::Hidrante, h, "EmisorAceptar");
    ASSERT_EQ(r.NumEmisores, emisores + 1) << ui.Ultimo();
    ASSERT_EQ(r.NumConducciones, tubos + 1);
    ASSERT_GT(r.Emisores[emisores + 1].KsEmisor, 0);
    DeshaceYRehace("Cambios en Ventana Nodo Emisor", antes, ficheros::BytesRed(r, ajustes()));
}

// Closing a network leaves none of its map comments behind: the next new
// network, database import or digitisation starts without them and saves
// none of them.
TEST_F(EdicionMapa, TheNextNetworkStartsWithoutTheCommentsOfTheOneClosed) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    const auto bd = carpeta / "red.mdb";
    std::string error;
    ASSERT_TRUE(basedato::EscribeBaseDatosRed(bd, red(), false, &error)) << error;
    const auto puntos = carpeta / "puntos.dig";
    std::ofstream(puntos) << "N1,100,200,10\nN2,500,150,12\n";
    auto eligeFichero = [](const std::filesystem::path& f) {
        Cuando("QFileDialog", [f](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            EligeEnDialogo(d, QString::fromStdString(f.string()));
            static_cast<QDialog*>(d)->accept();
        });
    };
    struct Camino {
        const char* nombre;
        std::function<void()> abre;
    };
    const Camino caminos[] = {
        {"Red Nueva",
         [&] {
             Cuando("escala", [](QWidget* w) { w->close(); }); // its scale taken as proposed
             Accion("nuevared");
         }},
        {"Importar base de datos",
         [&] {
             eligeFichero(bd);
             Accion("ImporDBAccess");
         }},
        {"Abrir Digitalización", [&] { Digitaliza(v, puntos); }},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        // A comment on the open network, which is then closed unsaved.
        v.Mapa()->editor.enlaces.PonComentario = [&](float x, float y) {
            mapa::ControlComentarios cc(red(), v.Mapa()->vista.MapXMax, v.Mapa()->vista.MapYMax);
            ASSERT_TRUE(cc.Nuevo(x, y));
            mapa::CamposComentario f = cc.Campos();
            f.Texto = "Nota A";
            EXPECT_EQ(cc.Aceptar(f, red()), mapa::ControlComentarios::Resultado::Aceptado);
        };
        const int comentarios = red().NumComentarios;
        QCoreApplication::processEvents();
        v.Mapa()->DibujaMapa();
        const mapa::Escala s = v.Mapa()->vista.EscalaMapa();
        Accion("tb:sele"); // the comment tool chosen afresh, whatever the last network left on
        Accion("tb:texto");
        Clic(s.Izquierda + s.Ancho * 0.5f, s.Arriba + s.Alto * 0.5f);
        ASSERT_EQ(red().NumComentarios, comentarios + 1);
        ui.respuestas = {Respuesta::No};
        Accion("cierrared");
        ASSERT_FALSE(estado().EstaRedAbierta);
        EXPECT_EQ(red().NumComentarios, 0);

        c.abre();
        ASSERT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
        EXPECT_EQ(red().NumComentarios, 0);
        EXPECT_EQ(ficheros::BytesRed(red(), ajustes()).find("Nota A"), std::string::npos);
    }
}

// The valve dialog stays open beside the map: a click on a pipe meanwhile
// does not make its own valve's Id look taken.
TEST_F(EdicionMapa, TheValveDialogAcceptsItsValveAfterAClickOnAPipe) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    Red& r = red();
    const int iv = noveda::BuscaElementoPorId("VRP1");
    ASSERT_GT(iv, 0);
    const RegValvulaRegulacion& val = r.ValvulasRegulacion[iv];
    auto medio = [](int ti, int ii, int tf, int jf) {
        return std::pair{(noveda::XNodo(ti, ii) + noveda::XNodo(tf, jf)) / 2,
                         (noveda::YNodo(ti, ii) + noveda::YNodo(tf, jf)) / 2};
    };
    const auto [xv, yv] = medio(val.TipoNodoInicial, val.IndNodoInicial, val.TipoNodoFinal, val.IndNodoFinal);
    // The pipe that feeds the valve.
    int it = 0;
    for (int i = 1; i <= r.NumConducciones && !it; ++i)
        if (r.Conducciones[i].TipoNodoFinal == val.TipoNodoInicial &&
            r.Conducciones[i].IndNodoFinal == val.IndNodoInicial && r.Conducciones[i].NumVertices == 0)
            it = i;
    ASSERT_GT(it, 0);
    const RegConduccion& t = r.Conducciones[it];
    const auto [xt, yt] = medio(t.TipoNodoInicial, t.IndNodoInicial, t.TipoNodoFinal, t.IndNodoFinal);

    Clic(xv, yv);
    v.Mapa()->editor.DobleClic(xv, yv);
    auto* d = v.findChild<QDialog*>("valvus");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    Clic(xt, yt);
    ASSERT_EQ(r.TipoElementoActual, CodigoTipoElemento::Conduccion);
    // Nothing is touched: the valve as the example holds it is accepted.
    const RegValvulaRegulacion antes = r.ValvulasRegulacion[iv];
    ui.dichos.clear();
    d->findChild<QPushButton*>("b1")->click();
    EXPECT_FALSE(d->isVisible()) << ui.Ultimo();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_EQ(r.ValvulasRegulacion[iv].Id.Recortado(), "VRP1");
    EXPECT_EQ(r.ValvulasRegulacion[iv].Ks, antes.Ks);
    EXPECT_EQ(r.ValvulasRegulacion[iv].Diámetro, antes.Diámetro);
    EXPECT_EQ(r.ValvulasRegulacion[iv].PresiónConsigna, antes.PresiónConsigna);
    EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Deshacer Cambios en Ventana Válvula");
}

// The pipe dialog's notes on the chosen catalogue pipe ("Diámetro interior
// = …", "Espesor = …") go with that pipe: the first pipe drawn on a new
// network, which has no catalogue pipe to follow, shows none of the last
// network's.
TEST_F(EdicionMapa, TheFirstPipeOfANewNetworkShowsNoNotesOfTheLastOne) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    Red& r = red();
    // The notes the pipe dialog shows, read once it is up; then it is cancelled.
    auto notas = [](QString& leidas) {
        QTimer::singleShot(0, [&leidas] {
            QDialog* d = dialogos::FormConduccion();
            if (!d || !d->isVisible()) return;
            QStringList l;
            for (const QLabel* e : d->findChildren<QLabel*>())
                if (e->isVisible() && (e->text().startsWith(QString::fromUtf8("Diámetro ")) ||
                                       e->text().startsWith("Espesor")))
                    l << e->text();
            leidas = l.join(" / ");
            d->reject();
        });
    };
    // A 125 mm catalogue pipe of the example, opened by a double click on its middle.
    int k = 0;
    for (int i = 1; i <= r.NumConducciones && !k; ++i)
        if (r.Conducciones[i].DiametroNominal == 0.125f && r.Conducciones[i].NumVertices == 0) k = i;
    ASSERT_GT(k, 0);
    const RegConduccion& t = r.Conducciones[k];
    const float xm = (noveda::XNodo(t.TipoNodoInicial, t.IndNodoInicial) + noveda::XNodo(t.TipoNodoFinal, t.IndNodoFinal)) / 2;
    const float ym = (noveda::YNodo(t.TipoNodoInicial, t.IndNodoInicial) + noveda::YNodo(t.TipoNodoFinal, t.IndNodoFinal)) / 2;
    QString antes = "(no dialog)";
    Clic(xm, ym);
    notas(antes);
    {
        QWidget* l = p.ventana->Mapa()->Lienzo();
        const QPointF q = Px(xm, ym);
        QMouseEvent e(QEvent::MouseButtonDblClick, q, l->mapToGlobal(q), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(l, &e);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(antes.toStdString(), "Diámetro interior = 110,2 / Espesor = 7,4");

    // "Cerr&ar red" (nothing to save), then "Red &Nueva" with its scale dialog taken as proposed.
    ui.respuestas = {Respuesta::No};
    Accion("cierrared");
    ASSERT_TRUE(p.ventana->Accion("nuevared")->isEnabled()) << ui.Ultimo();
    Cuando("escala", [](QWidget* w) { w->close(); });
    Accion("nuevared");
    ASSERT_EQ(r.NumConducciones, 0);
    const auto [x0, y0, paso] = Libre(p.ventana->Mapa()->vista.EscalaMapa());
    const int a = NuevaUnion(x0, y0);
    Clic(x0 + 3 * paso, y0);
    const int b = r.NumNodosUnion;
    ASSERT_EQ(b, 2);
    Accion("tb:etubo");
    Clic(r.NodosUnion[a].X, r.NodosUnion[a].Y);
    QString despues = "(no dialog)";
    notas(despues);
    Clic(r.NodosUnion[b].X, r.NodosUnion[b].Y);
    QCoreApplication::processEvents();
    EXPECT_EQ(despues.toStdString(), "");
}

// A rectangle selection shows on its box, dash-dotted, the elements it takes
// only in part: a valve with one end inside, and a pipe with both ends inside
// but a vertex outside; a pipe with a vertex and one end inside is not drawn.
TEST_F(EdicionMapa, ARectangleShowsItsPartlySelectedElementsDashDotted) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    Red& r = red();
    const int iv = noveda::BuscaElementoPorId("VRP1");
    ASSERT_GT(iv, 0);
    const RegValvulaRegulacion& val = r.ValvulasRegulacion[iv];
    int it = 0; // the straight pipe that feeds the valve
    for (int i = 1; i <= r.NumConducciones && !it; ++i)
        if (r.Conducciones[i].TipoNodoFinal == val.TipoNodoInicial &&
            r.Conducciones[i].IndNodoFinal == val.IndNodoInicial && r.Conducciones[i].NumVertices == 0)
            it = i;
    ASSERT_GT(it, 0);
    RegConduccion& t = r.Conducciones[it];
    const float xa = noveda::XNodo(t.TipoNodoInicial, t.IndNodoInicial),
                ya = noveda::YNodo(t.TipoNodoInicial, t.IndNodoInicial);
    const float xb = noveda::XNodo(val.TipoNodoInicial, val.IndNodoInicial),
                yb = noveda::YNodo(val.TipoNodoInicial, val.IndNodoInicial);
    const float xc = noveda::XNodo(val.TipoNodoFinal, val.IndNodoFinal),
                yc = noveda::YNodo(val.TipoNodoFinal, val.IndNodoFinal);
    const float lon = std::hypot(xb - xa, yb - ya);
    ASSERT_GT(lon, 0);
    // The pipe bent through one vertex far to its side.
    const float xv = (xa + xb) / 2 - 2 * (yb - ya), yv = (ya + yb) / 2 + 2 * (xb - xa);
    t.NumVertices = 1;
    t.Vertices.RedimensionaConservando(1);
    t.Vertices[1].X = xv;
    t.Vertices[1].Y = yv;
    v.Mapa()->DibujaMapa();

    // Dash-dotted segments drawn on the shown box.
    auto trazos = [&] {
        mapa::PintorGrabador g;
        v.Mapa()->editor.DibujaCaja(g);
        std::vector<mapa::Trazo> l;
        for (const auto& x : g.trazos)
            if (x.tipo == mapa::Trazo::Linea && x.estilo == mapa::EstiloPluma::PuntoRaya) l.push_back(x);
        return l;
    };
    const float tol = lon * 1e-3f;
    auto une = [&](const std::vector<mapa::Trazo>& l, float x1, float y1, float x2, float y2) {
        for (const auto& x : l)
            if ((std::fabs(x.x1 - x1) < tol && std::fabs(x.y1 - y1) < tol && std::fabs(x.x2 - x2) < tol &&
                 std::fabs(x.y2 - y2) < tol) ||
                (std::fabs(x.x1 - x2) < tol && std::fabs(x.y1 - y2) < tol && std::fabs(x.x2 - x1) < tol &&
                 std::fabs(x.y2 - y1) < tol))
                return true;
        return false;
    };
    auto elegido = [&](int tipo, int indice) {
        for (int i = 1; i <= r.NumElementosSeleccionados; ++i)
            if (TipoPar(r.ElementosSeleccionados, i) == tipo && IndicePar(r.ElementosSeleccionados, i) == indice)
                return true;
        return false;
    };
    auto rectangulo = [&](float x1, float y1, float x2, float y2) {
        Accion("tb:sele");
        Arrastra(x1, y1, x2, y2);
        ASSERT_GT(r.NumNodosSeleccionados, 0);
        Clic((x1 + x2) / 2, (y1 + y2) / 2); // a press inside the selection shows its box
        ASSERT_TRUE(v.Mapa()->editor.CajaVisible);
    };

    // The valve's start alone.
    const float m = std::min(lon, std::hypot(xc - xb, yc - yb)) / 4;
    rectangulo(xb - m, yb - m, xb + m, yb + m);
    {
        const auto l = trazos();
        EXPECT_FALSE(elegido(CodigoTipoElemento::ValvulaRegulacion, iv));
        EXPECT_TRUE(une(l, xb, yb, xc, yc)) << "the valve with one end selected";
        EXPECT_FALSE(une(l, xa, ya, xv, yv) || une(l, xv, yv, xb, yb)) << "the pipe with a vertex and one end";
    }
    v.Mapa()->editor.QuitaSeleccion();

    // Both ends of the bent pipe, its vertex outside.
    const float izq = std::min(xa, xb) - m, der = std::max(xa, xb) + m;
    const float abajo = std::min(ya, yb) - m, arriba = std::max(ya, yb) + m;
    ASSERT_FALSE(izq < xv && xv < der && abajo < yv && yv < arriba);
    rectangulo(izq, abajo, der, arriba);
    {
        const auto l = trazos();
        EXPECT_FALSE(elegido(CodigoTipoElemento::Conduccion, it));
        EXPECT_TRUE(une(l, xa, ya, xv, yv) && une(l, xv, yv, xb, yb)) << "the pipe with a vertex outside";
        EXPECT_TRUE(une(l, xb, yb, xc, yc)) << "the valve with one end selected";
    }
}

namespace {

// The example shown whole, as the program draws it at its fixed size.
VentanaPrincipal* MapaEntero(VentanaPrincipal* v) {
    if (!v) return nullptr;
    mapa::VentanaMapa& m = *v->Mapa();
    m.vista.VistaCompleta();
    m.MuestraVistaActual();
    m.DibujaMapa();
    return v;
}

} // namespace

// The border round the map picture is a drawing margin, not map: a click in
// it acts at the nearest point of the visible window. At the whole-map view
// a junction clicked in any strip or corner lies on the map's extent, which
// the scale dialog then accepts as it proposes it; a pipe vertex and a
// comment keep to the window as well, and a zoom box dragged into the corner
// strip is carried out with its left at the window's.
TEST_F(EdicionMapa, ClicksInThePictureBorderActAtTheEdgeOfTheVisibleWindow) {
    VentanaPrincipal* pv = MapaEntero(AbreEjemplo());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    mapa::VentanaMapa& m = *v.Mapa();
    Red& r = red();
    const mapa::Escala s = m.vista.EscalaMapa();
    const float xmax = m.vista.MapXMax, ymax = m.vista.MapYMax;
    ASSERT_FLOAT_EQ(s.Izquierda, 0);
    ASSERT_FLOAT_EQ(s.Ancho, xmax);
    const double w = m.Lienzo()->width(), h = m.Lienzo()->height(), b = m.MargenMapa() / 2;
    ASSERT_GE(b, 2);
    // The nearest point of the visible window to a pixel.
    auto cercano = [&](QPointF px) {
        const QPointF q = m.AMapa(px);
        return QPointF(std::clamp<double>(q.x(), s.Izquierda, s.Izquierda + s.Ancho),
                       std::clamp<double>(q.y(), s.Arriba + s.Alto, s.Arriba));
    };
    auto sobre = [&](float x, float y, QPointF e) {
        EXPECT_NEAR(x, e.x(), 0.01);
        EXPECT_NEAR(y, e.y(), 0.01);
        EXPECT_TRUE(x >= 0 && x <= xmax && y >= 0 && y <= ymax) << x << ", " << y;
    };

    // Junctions: the four corners and the four strips.
    const QPointF pixeles[] = {{w - 0.5, 0.5}, {0.5, h - 0.5}, {0.5, 0.5}, {w - 0.5, h - 0.5},
                               {b, h / 2},     {w - b, h / 3}, {w / 3, b}, {w / 2, h - b}};
    Accion("tb:nu");
    for (const QPointF& px : pixeles) {
        SCOPED_TRACE("pixel " + std::to_string(px.x()) + ", " + std::to_string(px.y()));
        const int antes = r.NumNodosUnion, pitidos = ui.pitidos;
        ClicPx(px);
        ASSERT_EQ(r.NumNodosUnion, antes + 1);
        EXPECT_EQ(ui.pitidos, pitidos);
        sobre(r.NodosUnion[antes + 1].X, r.NodosUnion[antes + 1].Y, cercano(px));
    }
    // "Escala..." takes its own proposal: the extent stays, nothing is said.
    ui.dichos.clear();
    Cuando("escala", [](QWidget* w) {
        for (QPushButton* a : w->findChildren<QPushButton*>())
            if (a->text() == "Aceptar") a->click();
        if (w->isVisible()) static_cast<QDialog*>(w)->reject(); // refused: do not hang
    });
    Accion("Escala");
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_FLOAT_EQ(m.vista.MapXMax, xmax);
    EXPECT_FLOAT_EQ(m.vista.MapYMax, ymax);
    ASSERT_EQ(m.vista.Scr, 100);

    // A pipe from junction 1 through a vertex clicked in the bottom strip.
    Accion("tb:etubo");
    Clic(r.NodosUnion[1].X, r.NodosUnion[1].Y);
    ASSERT_TRUE(estado().EstaElementoIniciado);
    ClicPx({w / 4, h - b});
    ASSERT_EQ(estado().NumVerticesNuevos, 1);
    sobre(estado().VerticesNuevos[1].X, estado().VerticesNuevos[1].Y, cercano({w / 4, h - b}));
    m.editor.CancelaCreacion();

    // A comment clicked in the top strip.
    std::vector<QPointF> comentarios;
    m.editor.enlaces.PonComentario = [&](float x, float y) { comentarios.emplace_back(x, y); };
    Accion("tb:texto");
    ClicPx({w / 4, b});
    ASSERT_EQ(comentarios.size(), 1u);
    sobre(static_cast<float>(comentarios[0].x()), static_cast<float>(comentarios[0].y()),
          cercano({w / 4, b}));

    // A zoom box from the middle into the bottom-left corner's strip.
    Accion("tb:zoommas");
    const int pitidos = ui.pitidos;
    RatonPx(QEvent::MouseButtonPress, {w / 2, h / 2}, Qt::LeftButton);
    RatonPx(QEvent::MouseMove, {w / 4, h * 3 / 4}, Qt::LeftButton);
    RatonPx(QEvent::MouseMove, {b, h - b}, Qt::LeftButton);
    RatonPx(QEvent::MouseButtonRelease, {b, h - b}, Qt::NoButton);
    EXPECT_EQ(ui.pitidos, pitidos);
    EXPECT_LT(m.vista.Scr, 100);
    const mapa::Escala z = m.vista.EscalaMapa();
    EXPECT_GE(z.Izquierda, 0);
    EXPECT_GE(z.Arriba + z.Alto, 0);
}

// A box dropped off the picture is refused with a beep: left of the map, on
// the vertical scroll bar right of it, or on the title bar above it. The
// release ends the drag all the same: the box is back where it was, the
// selection has not moved, and a later move with no button down leaves the
// box in its place.
TEST_F(EdicionMapa, ARefusedDropOfTheSelectionBoxEndsTheDrag) {
    VentanaPrincipal* pv = MapaEntero(AbreEjemplo());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    mapa::EditorMapa& ed = m.editor;
    Red& r = red();
    const float x = r.NodosUnion[1].X, y = r.NodosUnion[1].Y, d = m.vista.EscalaMapa().Ancho * 0.02f;
    Accion("tb:sele");
    Arrastra(x - d, y - d, x + d, y + d);
    ASSERT_GT(r.NumNodosSeleccionados, 0);
    Clic(x, y); // a press inside the selection shows its box
    ASSERT_TRUE(ed.CajaVisible);
    const MarcoSeleccion antes = ed.caja;
    // Where the box's outline is drawn: its leftmost and topmost points.
    auto esquina = [&] {
        mapa::PintorGrabador g;
        ed.DibujaCaja(g);
        QPointF e(1e30, -1e30);
        for (const auto& t : g.trazos)
            if (t.tipo == mapa::Trazo::Linea && t.estilo == mapa::EstiloPluma::Continua)
                e = {std::min<double>(e.x(), std::min(t.x1, t.x2)),
                     std::max<double>(e.y(), std::max(t.y1, t.y2))};
        return e;
    };

    const double w = m.Lienzo()->width(), h = m.Lienzo()->height();
    const QPointF fuera[] = {{-20, h / 2}, {w + 8, h / 2}, {w / 2, -10}};
    for (const QPointF& px : fuera) {
        SCOPED_TRACE("pixel " + std::to_string(px.x()) + ", " + std::to_string(px.y()));
        const int pitidos = ui.pitidos;
        Raton(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        Raton(QEvent::MouseMove, x - d, y, Qt::LeftButton);
        RatonPx(QEvent::MouseMove, px, Qt::LeftButton);
        RatonPx(QEvent::MouseButtonRelease, px, Qt::NoButton);
        EXPECT_EQ(ui.pitidos, pitidos + 1);
        EXPECT_FALSE(ed.ArrastrandoCaja);
        EXPECT_FLOAT_EQ(ed.caja.Left, antes.Left);
        EXPECT_FLOAT_EQ(ed.caja.Top, antes.Top);
        EXPECT_FLOAT_EQ(r.NodosUnion[1].X, x);
        EXPECT_FLOAT_EQ(r.NodosUnion[1].Y, y);
        RatonPx(QEvent::MouseMove, {w / 2, h / 2}, Qt::NoButton);
        const QPointF e = esquina();
        EXPECT_NEAR(e.x(), antes.Left, d * 1e-3);
        EXPECT_NEAR(e.y(), antes.Top, d * 1e-3);
    }
}

// The selection rectangle and the zoom box released off the picture, left of
// the map: the release beeps and ends the drag, and a later move with no
// button down draws no outline.
TEST_F(EdicionMapa, ARefusedReleaseEndsTheRectangleAndZoomDrags) {
    VentanaPrincipal* pv = MapaEntero(AbreEjemplo());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    mapa::EditorMapa& ed = m.editor;
    const double w = m.Lienzo()->width(), h = m.Lienzo()->height();
    auto punteadas = [&] {
        mapa::PintorGrabador g;
        ed.DibujaBandas(g);
        int n = 0;
        for (const auto& t : g.trazos)
            if (t.tipo == mapa::Trazo::Linea && t.estilo == mapa::EstiloPluma::Punteada) ++n;
        return n;
    };
    for (const char* herramienta : {"tb:sele", "tb:zoommas"}) {
        SCOPED_TRACE(herramienta);
        const double escala = m.vista.EscalaMapa().Ancho;
        Accion(herramienta);
        const int pitidos = ui.pitidos;
        RatonPx(QEvent::MouseButtonPress, {w / 2, h / 2}, Qt::LeftButton);
        RatonPx(QEvent::MouseMove, {w / 4, h / 2}, Qt::LeftButton);
        ASSERT_GT(punteadas(), 0);
        RatonPx(QEvent::MouseMove, {-20, h / 2}, Qt::LeftButton);
        RatonPx(QEvent::MouseButtonRelease, {-20, h / 2}, Qt::NoButton);
        EXPECT_EQ(ui.pitidos, pitidos + 1);
        EXPECT_FALSE(ed.SeleccionEnCurso);
        EXPECT_FALSE(ed.ZoomEnCurso);
        RatonPx(QEvent::MouseMove, {w / 3, h / 3}, Qt::NoButton);
        EXPECT_EQ(punteadas(), 0);
        EXPECT_EQ(red().NumNodosSeleccionados, 0);
        EXPECT_DOUBLE_EQ(m.vista.EscalaMapa().Ancho, escala);
    }
}

// A release off the picture to the right (on the vertical scroll bar) or above
// it (on the title bar) is no point of the map: every tool that places
// something beeps and places nothing, opens no dialog, and a pipe being drawn
// stays in progress.
TEST_F(EdicionMapa, AReleaseRightOfOrAboveThePicturePlacesNothing) {
    VentanaPrincipal* pv = MapaEntero(AbreEjemplo());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    const Red& r = red();
    const double w = m.Lienzo()->width(), h = m.Lienzo()->height();
    const auto [x0, y0, paso] = Libre(m.vista.EscalaMapa());
    const QPointF pulsa = Px(x0, y0);
    const QPointF fuera[] = {{w + 8, h / 2}, {w / 2, -10}, {w + 8, -10}};
    // The pipe starts at junction 1 before its releases.
    const char* const herramientas[] = {"tb:nu", "tb:hireg", "tb:nemis", "tb:texto", "tb:etubo"};
    for (const char* herramienta : herramientas) {
        Accion(herramienta);
        const bool tubo = std::string(herramienta) == "tb:etubo";
        if (tubo) {
            Clic(r.NodosUnion[1].X, r.NodosUnion[1].Y);
            ASSERT_TRUE(estado().EstaElementoIniciado);
        }
        for (const QPointF& px : fuera) {
            SCOPED_TRACE(std::string(herramienta) + " released at pixel " + std::to_string(px.x()) + ", " +
                         std::to_string(px.y()));
            const int antes = Colocado(), pitidos = ui.pitidos;
            EXPECT_EQ(PulsaYSuelta(pulsa, px), "");
            EXPECT_EQ(Colocado(), antes);
            EXPECT_EQ(ui.pitidos, pitidos + 1);
            EXPECT_EQ(estado().EstaElementoIniciado, tubo);
        }
    }
}

// The zoom box and the selection rectangle dragged off the picture to the
// right or above stop at the edge of the visible window, while dragged and
// when released there: the zoom gives a window inside the map's extent, the
// rectangle selects the nodes inside it up to that edge.
TEST_F(EdicionMapa, ZoomAndRectangleDraggedRightOfOrAboveThePictureStopAtTheWindowsEdge) {
    VentanaPrincipal* pv = MapaEntero(AbreEjemplo());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    mapa::EditorMapa& ed = m.editor;
    EstadoPrograma& e = estado();
    const double w = m.Lienzo()->width(), h = m.Lienzo()->height();
    const QPointF pulsa(w / 3, h * 2 / 3);
    const QPointF fuera[] = {{w + 8, h / 3}, {w * 2 / 3, -10}, {w + 8, -10}};
    for (const char* herramienta : {"tb:sele", "tb:zoommas"}) {
        for (const QPointF& px : fuera) {
            SCOPED_TRACE(std::string(herramienta) + " to pixel " + std::to_string(px.x()) + ", " +
                         std::to_string(px.y()));
            MapaEntero(pv);
            const mapa::Escala s = m.vista.EscalaMapa();
            const float xmax = s.Izquierda + s.Ancho, ymax = s.Arriba;
            const float tol = s.Ancho * 1e-5f;
            if (!pv->Accion(herramienta)->isChecked()) Accion(herramienta);
            const int pitidos = ui.pitidos;
            RatonPx(QEvent::MouseButtonPress, pulsa, Qt::LeftButton);
            RatonPx(QEvent::MouseMove, (pulsa + px) / 2, Qt::LeftButton);
            RatonPx(QEvent::MouseMove, px, Qt::LeftButton);
            const QPointF fin = ed.ZoomEnCurso ? QPointF(ed.XFinZoom, ed.YFinZoom)
                                               : QPointF(e.XFinRectangulo, e.YFinRectangulo);
            EXPECT_LE(fin.x(), xmax + tol);
            EXPECT_LE(fin.y(), ymax + tol);
            RatonPx(QEvent::MouseButtonRelease, px, Qt::NoButton);
            EXPECT_EQ(ui.pitidos, pitidos);
            if (std::string(herramienta) == "tb:zoommas") {
                const mapa::Escala z = m.vista.EscalaMapa();
                EXPECT_LT(m.vista.Scr, 100);
                EXPECT_LE(z.Izquierda + z.Ancho, m.vista.MapXMax + tol) << "right of the extent";
                EXPECT_LE(z.Arriba, m.vista.MapYMax + tol) << "above the extent";
            } else {
                const QPointF p0 = m.AMapa(pulsa);
                // The rectangle's far corner at the window's edge, where the pointer left it.
                const float xf = px.x() > w ? xmax : static_cast<float>(m.AMapa(px).x());
                const float yf = px.y() < 0 ? ymax : static_cast<float>(m.AMapa(px).y());
                EXPECT_NEAR(e.XFinRectangulo, xf, tol * 100);
                EXPECT_NEAR(e.YFinRectangulo, yf, tol * 100);
                EXPECT_LE(ed.caja.Left + ed.caja.Width, m.vista.MapXMax + tol);
                EXPECT_LE(ed.caja.Top, m.vista.MapYMax + tol);
                EXPECT_EQ(red().NumNodosSeleccionados,
                          NodosDentro(static_cast<float>(p0.x()), static_cast<float>(p0.y()), xf, yf));
                ed.QuitaSeleccion();
            }
        }
    }
}

// "Deshacer" (Ctrl+Z) after a change of the view gives back the view the user
// had before it, and "Rehacer" the changed view: after "Escala..." with a new
// extent, from the whole map and from a zoomed and scrolled view, and after a
// zoom box. "Cancelar" in the scale dialog leaves the view as it was.
TEST_F(EdicionMapa, UndoAndRedoGiveBackTheViewOfTheScaleDialogAndOfAZoom) {
    VentanaPrincipal* pv = MapaEntero(AbreEjemplo());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    mapa::VentanaMapa& m = *v.Mapa();
    ASSERT_EQ(v.Accion("Deshacer")->shortcut(), QKeySequence("Ctrl+Z"));
    const double w = m.Lienzo()->width(), h = m.Lienzo()->height();
    struct Vista {
        float xmax, ymax, xvis, yvis;
        int scr, barraH, barraV;
        mapa::Escala s;
    };
    auto vista = [&] {
        const mapa::VistaMapa& t = m.vista;
        return Vista{t.MapXMax, t.MapYMax, t.XVis, t.YVis, t.Scr, t.ValorH(), t.ValorV(), t.EscalaMapa()};
    };
    auto texto = [](const Vista& a) {
        std::ostringstream o;
        o << "extent " << a.xmax << " x " << a.ymax << ", visible " << a.xvis << " x " << a.yvis << " at "
          << a.scr << " %, bars " << a.barraH << "/" << a.barraV << ", window X " << a.s.Izquierda << " to "
          << a.s.Izquierda + a.s.Ancho << ", Y " << a.s.Arriba + a.s.Alto << " to " << a.s.Arriba;
        return o.str();
    };
    auto igual = [&](const Vista& a, const Vista& b) -> ::testing::AssertionResult {
        auto cerca = [](float p, float q) {
            return std::fabs(p - q) <= 1e-4f * std::max(1.0f, std::fabs(q));
        };
        if (cerca(a.xmax, b.xmax) && cerca(a.ymax, b.ymax) && cerca(a.xvis, b.xvis) &&
            cerca(a.yvis, b.yvis) && a.scr == b.scr && a.barraH == b.barraH && a.barraV == b.barraV &&
            cerca(a.s.Izquierda, b.s.Izquierda) && cerca(a.s.Arriba, b.s.Arriba) &&
            cerca(a.s.Ancho, b.s.Ancho) && cerca(a.s.Alto, b.s.Alto))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << texto(a) << "\n  expected " << texto(b);
    };
    // "Escala..." with 2000 typed as X and Y, closed by the button named.
    auto escala = [&](const char* boton) {
        Cuando("escala", [boton](QWidget* d) {
            auto* e = static_cast<mapa::DialogoEscala*>(d);
            Escribe(e->Text1, "2000");
            Escribe(e->Text2, "2000");
            for (QPushButton* b : e->findChildren<QPushButton*>())
                if (b->text() == boton) b->click();
            if (e->isVisible()) e->reject(); // refused: do not hang
        });
        Accion("Escala");
    };
    auto zoom = [&] {
        if (!v.Accion("tb:zoommas")->isChecked()) Accion("tb:zoommas");
        RatonPx(QEvent::MouseButtonPress, {w / 5, h / 5}, Qt::LeftButton);
        RatonPx(QEvent::MouseMove, {w / 3, h / 3}, Qt::LeftButton);
        RatonPx(QEvent::MouseMove, {w / 2, h / 2}, Qt::LeftButton);
        RatonPx(QEvent::MouseButtonRelease, {w / 2, h / 2}, Qt::NoButton);
    };
    struct Caso {
        const char* nombre;
        bool aumentada; // from a view zoomed in once and scrolled
        std::function<void()> cambio;
        bool cambia;
    } casos[] = {
        {"Escala, whole map", false, [&] { escala("Aceptar"); }, true},
        {"Escala, zoomed and scrolled", true, [&] { escala("Aceptar"); }, true},
        {"Escala cancelled", false, [&] { escala("Cancelar"); }, false},
        {"zoom box", false, zoom, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MapaEntero(&v);
        if (c.aumentada) {
            Accion("ZoomIn");
            for (QScrollBar* b : m.findChildren<QScrollBar*>())
                b->setValue(b->orientation() == Qt::Horizontal ? 300 : 600);
        }
        const Vista antes = vista();
        const std::string deshacer = v.Accion("Deshacer")->text().toStdString();
        c.cambio();
        const Vista despues = vista();
        if (!c.cambia) {
            EXPECT_TRUE(igual(despues, antes));
            EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), deshacer);
            continue;
        }
        ASSERT_FALSE(igual(despues, antes));
        Accion("Deshacer");
        EXPECT_TRUE(igual(vista(), antes)) << "after Deshacer";
        Accion("Rehacer");
        EXPECT_TRUE(igual(vista(), despues)) << "after Rehacer";
        Accion("Deshacer"); // the example's extent for the next case
    }
}

// A node pulled in from the outer part of the border is drawn at the edge of
// the visible window, beyond the reach of the pointer over the border: a
// click there acts on the node or element drawn at that edge. Three junction
// clicks make one junction; the delete tool, the right button and a double
// click act on it; the delete tool reaches a pipe drawn along the edge.
TEST_F(EdicionMapa, AClickInTheOuterBorderActsOnWhatIsDrawnAtTheEdge) {
    VentanaPrincipal* pv = MapaEntero(AbreEjemplo());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    Red& r = red();
    const double h = m.Lienzo()->height();
    ASSERT_GE(m.MargenMapa(), 8);
    const int uniones = r.NumNodosUnion;
    Accion("tb:nu");
    for (double x : {2.0, 2.0, 4.0})
        ClicPx({x, h / 2});
    ASSERT_EQ(r.NumNodosUnion, uniones + 1);
    const int j = uniones + 1;
    EXPECT_FLOAT_EQ(r.NodosUnion[j].X, 0);
    const std::string id = r.NodosUnion[j].Id.Recortado();

    // Two junctions on the left edge and a pipe between them along it.
    ClicPx({2, h / 5});
    ClicPx({2, h * 2 / 5});
    ASSERT_EQ(r.NumNodosUnion, uniones + 3);
    const int tubos = r.NumConducciones;
    Accion("tb:etubo");
    Clic(r.NodosUnion[j + 1].X, r.NodosUnion[j + 1].Y);
    AceptaTuboAlAbrirse();
    Clic(r.NodosUnion[j + 2].X, r.NodosUnion[j + 2].Y);
    ASSERT_EQ(r.NumConducciones, tubos + 1) << ui.Ultimo();
    const std::string tubo = r.Conducciones[tubos + 1].Id.Recortado();

    // The delete tool, cancelled at its question.
    Accion("tb:borra");
    for (const auto& [px, pregunta] : {std::pair{QPointF(2, h / 2), "el nodo " + id},
                                       std::pair{QPointF(2, h * 3 / 10), "el elemento " + tubo}}) {
        ui.dichos.clear();
        ui.respuestas = {Respuesta::Cancelar};
        EXPECT_EQ(PulsaYSuelta(px, px), "");
        EXPECT_EQ(ui.Ultimo(), "¿Realmente desea eliminar " + pregunta + "?");
    }
    // The right button: the node's information menu.
    Accion("tb:nu");
    std::string nodo;
    QTimer::singleShot(0, [&nodo] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            if (QAction* a = menu->findChild<QAction*>("Nodo_num"))
                nodo = a->text().simplified().toStdString();
    });
    EXPECT_EQ(PulsaYSuelta({2, h / 2}, {2, h / 2}, Qt::RightButton), "MenuInformacion");
    EXPECT_EQ(nodo, "Nodo " + id);
    // A double click: the node dialog on that junction.
    std::string visto;
    QTimer::singleShot(0, [&] {
        dialogos::DialogoNodos* d = dialogos::FormNodos();
        ASSERT_NE(d, nullptr);
        if (d->isVisible()) visto = d->id->text().toStdString();
        d->Command2->click();
    });
    ClicPx({2, h / 2});
    QWidget* l = m.Lienzo();
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(2, h / 2), l->mapToGlobal(QPointF(2, h / 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(l, &doble);
    EXPECT_EQ(visto, id);
    EXPECT_EQ(r.NumNodosUnion, uniones + 3);
}

// The left and bottom strips pull a click in to X = 0 or Y = 0, which a
// comment's and an emitter's own dialogs refuse: there the two tools beep
// and place nothing, and open no dialog.
TEST_F(EdicionMapa, CommentsAndEmittersAreNotPlacedOnTheMapsLeftOrBottomEdge) {
    VentanaPrincipal* pv = MapaEntero(AbreEjemplo());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    const double w = m.Lienzo()->width(), h = m.Lienzo()->height(), b = m.MargenMapa() / 2;
    for (const char* herramienta : {"tb:texto", "tb:nemis"}) {
        Accion(herramienta);
        for (const QPointF& px : {QPointF(b, h / 4), QPointF(w / 4, h - b), QPointF(b, h - b)}) {
            SCOPED_TRACE(std::string(herramienta) + " at pixel " + std::to_string(px.x()) + ", " +
                         std::to_string(px.y()));
            const int antes = Colocado(), pitidos = ui.pitidos;
            EXPECT_EQ(PulsaYSuelta(px, px), "");
            EXPECT_EQ(Colocado(), antes);
            EXPECT_EQ(ui.pitidos, pitidos + 1);
        }
    }
}

// Escape is the key of the comment window's "Cancelar": while a new comment
// is placed that button is off and Escape leaves the window as it is, the
// close box still closing it; while the comments are edited Escape cancels.
TEST_F(EdicionMapa, EscapeInTheCommentWindowDoesWhatItsCancelarDoes) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    struct Visto {
        bool cancelar = false, trasEscape = false, trasCierre = true;
    };
    auto mira = [](Visto& v) {
        return [&v](QWidget* w) {
            auto* d = qobject_cast<mapa::DialogoComentarios*>(w);
            ASSERT_NE(d, nullptr);
            v.cancelar = d->cancelar->isEnabled();
            QWidget* f = d->focusWidget();
            QTest::keyClick(f ? f : d, Qt::Key_Escape);
            v.trasEscape = d->isVisible();
            d->close(); // the close box
            v.trasCierre = d->isVisible();
            if (d->isVisible()) d->reject(); // do not hang
        };
    };
    Visto nuevo;
    Cuando("Coments", mira(nuevo));
    Accion("tb:texto");
    const mapa::Escala e = m.vista.EscalaMapa();
    Clic(e.Izquierda + e.Ancho / 2, e.Arriba + e.Alto / 2);
    EXPECT_FALSE(nuevo.cancelar);
    EXPECT_TRUE(nuevo.trasEscape);
    EXPECT_FALSE(nuevo.trasCierre);

    // One comment to edit.
    Red& r = red();
    mapa::ControlComentarios c(r, m.vista.MapXMax, m.vista.MapYMax);
    ASSERT_TRUE(c.Nuevo(m.vista.MapXMax / 3, m.vista.MapYMax / 3));
    mapa::CamposComentario campos = c.Campos();
    campos.Texto = "Sector norte";
    ASSERT_EQ(c.Aceptar(campos, r), mapa::ControlComentarios::Resultado::Aceptado);
    Visto edicion;
    Cuando("Coments", mira(edicion));
    Accion("Comentarios");
    EXPECT_TRUE(edicion.cancelar);
    EXPECT_FALSE(edicion.trasEscape);
}

// At a view zoomed in and scrolled, the map goes on beyond the picture on
// every side. A selection box dropped off the picture, on any side, goes back
// with a beep and nothing moves; a tool that places something, released off
// the picture, beeps and places nothing, and a pipe being drawn stays in
// progress.
TEST_F(EdicionMapa, AtAZoomedViewAReleaseOffThePictureOnAnySideMovesAndPlacesNothing) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    ASSERT_NO_FATAL_FAILURE(VistaAumentada());
    mapa::VentanaMapa& m = *pv->Mapa();
    mapa::EditorMapa& ed = m.editor;
    Red& r = red();
    const double w = m.Lienzo()->width(), h = m.Lienzo()->height();
    // Left (as on the desktop beside the window), below (on the status bar),
    // the corner between them, right (the scroll bar), above (the title bar).
    const QPointF fuera[] = {{-20, h / 2}, {w / 2, h + 8}, {-20, h + 8}, {w + 8, h / 2}, {w / 2, -10}};

    // A junction on a free spot of the view: the start of the pipe below and
    // the selection further down.
    Accion("tb:nu");
    ClicPx(PixelLibre());
    const int j = r.NumNodosUnion;
    const float x = r.NodosUnion[j].X, y = r.NodosUnion[j].Y;
    ASSERT_TRUE(m.vista.puntoVisible(x, y));

    const QPointF pulsa = PixelLibre();
    const char* const herramientas[] = {"tb:nu", "tb:hireg", "tb:nemis", "tb:texto", "tb:etubo"};
    for (const char* herramienta : herramientas) {
        Accion(herramienta);
        const bool tubo = std::string(herramienta) == "tb:etubo";
        if (tubo) {
            Clic(x, y);
            ASSERT_TRUE(estado().EstaElementoIniciado);
        }
        for (const QPointF& px : fuera) {
            SCOPED_TRACE(std::string(herramienta) + " released at pixel " + std::to_string(px.x()) + ", " +
                         std::to_string(px.y()));
            const int antes = Colocado(), pitidos = ui.pitidos;
            EXPECT_EQ(PulsaYSuelta(pulsa, px), "");
            EXPECT_EQ(Colocado(), antes);
            EXPECT_EQ(ui.pitidos, pitidos + 1);
            EXPECT_EQ(estado().EstaElementoIniciado, tubo);
        }
        if (tubo) ed.CancelaCreacion();
    }

    // The junction alone in a rectangle, its box dragged off the picture.
    const float d = m.vista.EscalaMapa().Ancho * 0.02f;
    Accion("tb:sele");
    Arrastra(x - d, y - d, x + d, y + d);
    ASSERT_EQ(r.NumNodosSeleccionados, 1);
    Clic(x, y); // a press inside the selection shows its box
    ASSERT_TRUE(ed.CajaVisible);
    const MarcoSeleccion antes = ed.caja;
    const std::vector<float> nodos = Nodos();
    const std::string deshacer = pv->Accion("Deshacer")->text().toStdString();
    for (const QPointF& px : fuera) {
        SCOPED_TRACE("box dropped at pixel " + std::to_string(px.x()) + ", " + std::to_string(px.y()));
        const int pitidos = ui.pitidos;
        Raton(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        Raton(QEvent::MouseMove, x - d, y, Qt::LeftButton);
        RatonPx(QEvent::MouseMove, px, Qt::LeftButton);
        RatonPx(QEvent::MouseButtonRelease, px, Qt::NoButton);
        EXPECT_EQ(ui.pitidos, pitidos + 1);
        EXPECT_FALSE(ed.ArrastrandoCaja);
        EXPECT_FLOAT_EQ(ed.caja.Left, antes.Left);
        EXPECT_FLOAT_EQ(ed.caja.Top, antes.Top);
        EXPECT_EQ(Nodos(), nodos);
        EXPECT_EQ(pv->Accion("Deshacer")->text().toStdString(), deshacer);
    }
}

// At a zoomed and scrolled view a point off the picture on any side is a point
// of the map out of sight, not a negative one. The zoom box and the selection
// rectangle dragged there stop at the edge of the visible window and end
// there when released, with no beep: the zoom shows part of the window it was
// dragged in, the rectangle selects the nodes it covers up to that edge (the
// status bar below the map and the desktop left of it as much as the scroll
// bar right of it).
TEST_F(EdicionMapa, AtAZoomedViewTheZoomBoxAndTheRectangleEndAtThePicturesEdgeOnEverySide) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    mapa::EditorMapa& ed = m.editor;
    EstadoPrograma& e = estado();
    const double w = m.Lienzo()->width(), h = m.Lienzo()->height();
    const QPointF pulsa(w / 2, h / 2);
    struct Caso {
        const char* lado;
        QPointF px;
    } const casos[] = {{"left", {-20, h * 0.2}},
                       {"below", {w * 0.2, h + 8}},
                       {"left and below", {-20, h + 8}},
                       {"right", {w + 8, h * 0.8}},
                       {"above", {w * 0.8, -10}}};
    int seleccionados = 0;
    for (const char* herramienta : {"tb:sele", "tb:zoommas"}) {
        const bool zoom = std::string(herramienta) == "tb:zoommas";
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(herramienta) + " released " + c.lado);
            ASSERT_NO_FATAL_FAILURE(VistaAumentada());
            const mapa::Escala s = m.vista.EscalaMapa();
            const float izq = s.Izquierda, der = s.Izquierda + s.Ancho, arriba = s.Arriba,
                        abajo = s.Arriba + s.Alto, tol = s.Ancho * 1e-4f;
            const int scr = m.vista.Scr;
            if (!pv->Accion(herramienta)->isChecked()) Accion(herramienta);
            const int pitidos = ui.pitidos;
            RatonPx(QEvent::MouseButtonPress, pulsa, Qt::LeftButton);
            RatonPx(QEvent::MouseMove, (pulsa + c.px) / 2, Qt::LeftButton);
            RatonPx(QEvent::MouseMove, c.px, Qt::LeftButton);
            const QPointF fin =
                zoom ? QPointF(ed.XFinZoom, ed.YFinZoom) : QPointF(e.XFinRectangulo, e.YFinRectangulo);
            EXPECT_GE(fin.x(), izq - tol);
            EXPECT_LE(fin.x(), der + tol);
            EXPECT_GE(fin.y(), abajo - tol);
            EXPECT_LE(fin.y(), arriba + tol);
            RatonPx(QEvent::MouseButtonRelease, c.px, Qt::NoButton);
            EXPECT_EQ(ui.pitidos, pitidos);
            if (zoom) {
                EXPECT_FALSE(ed.ZoomEnCurso);
                // Inside the window it was dragged in, but for the step of
                // the scroll bars that place the new window.
                const mapa::Escala z = m.vista.EscalaMapa();
                const float px = m.vista.MapXMax / 1000, py = m.vista.MapYMax / 1000;
                EXPECT_LT(m.vista.Scr, scr);
                EXPECT_GE(z.Izquierda, izq - px);
                EXPECT_LE(z.Izquierda + z.Ancho, der + px);
                EXPECT_LE(z.Arriba, arriba + py);
                EXPECT_GE(z.Arriba + z.Alto, abajo - py);
            } else {
                EXPECT_FALSE(ed.SeleccionEnCurso);
                // The far corner at the window's edge where the pointer left it.
                const QPointF p0 = m.AMapa(pulsa), q = m.AMapa(c.px);
                const float xf = c.px.x() < 0 ? izq : c.px.x() > w ? der : static_cast<float>(q.x());
                const float yf = c.px.y() < 0 ? arriba : c.px.y() > h ? abajo : static_cast<float>(q.y());
                EXPECT_NEAR(e.XFinRectangulo, xf, tol * 10);
                EXPECT_NEAR(e.YFinRectangulo, yf, tol * 10);
                const int n = NodosDentro(static_cast<float>(p0.x()), static_cast<float>(p0.y()), xf, yf);
                EXPECT_EQ(red().NumNodosSeleccionados, n);
                seleccionados += n;
                ed.QuitaSeleccion();
            }
        }
    }
    EXPECT_GT(seleccionados, 0) << "no rectangle covered a node";
}

// The border strip pulls a drop in to the edge of the visible window, and at
// the whole map that is the map's edge: a box grabbed at one node and dropped
// there would carry the other node past the extent (right, above) or to a
// negative coordinate (left, below). It goes back with a beep and nothing
// moves. A node already outside the extent does not hold back a move.
TEST_F(EdicionMapa, ABoxDropThatWouldCarryANodeOutOfTheMapGoesBack) {
    VentanaPrincipal* pv = MapaEntero(AbreEjemplo());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    mapa::EditorMapa& ed = m.editor;
    Red& r = red();
    const auto [x0, y0, paso] = Libre(m.vista.EscalaMapa());
    // b east of a and below it.
    const int a = NuevaUnion(x0, y0);
    Clic(x0 + paso, y0 - paso);
    const int b = r.NumNodosUnion;
    ASSERT_EQ(b, a + 1);
    const float xa = r.NodosUnion[a].X, ya = r.NodosUnion[a].Y;
    const float xb = r.NodosUnion[b].X, yb = r.NodosUnion[b].Y;
    Accion("tb:sele");
    Arrastra(xa - paso / 2, yb - paso / 2, xb + paso / 2, ya + paso / 2);
    ASSERT_EQ(r.NumNodosSeleccionados, 2);
    Clic(xa, ya);
    ASSERT_TRUE(ed.CajaVisible);
    const MarcoSeleccion antes = ed.caja;
    const std::vector<float> nodos = Nodos();
    const std::string deshacer = pv->Accion("Deshacer")->text().toStdString();
    const double w = m.Lienzo()->width(), h = m.Lienzo()->height(), borde = m.MargenMapa() / 2;
    struct Caso {
        const char* nombre;
        QPointF agarre; // the node the box is grabbed at
        QPointF suelta; // the pixel it is dropped at
    } casos[] = {
        {"right strip", {xa, ya}, {w - borde, h / 2}},
        {"top strip", {xb, yb}, {w / 2, borde}},
        {"left strip", {xb, yb}, {borde, h / 2}},
        {"bottom strip", {xa, ya}, {w / 2, h - borde}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int pitidos = ui.pitidos;
        const float gx = static_cast<float>(c.agarre.x()), gy = static_cast<float>(c.agarre.y());
        Raton(QEvent::MouseButtonPress, gx, gy, Qt::LeftButton);
        Raton(QEvent::MouseMove, gx + paso / 4, gy, Qt::LeftButton);
        RatonPx(QEvent::MouseMove, c.suelta, Qt::LeftButton);
        RatonPx(QEvent::MouseButtonRelease, c.suelta, Qt::NoButton);
        EXPECT_EQ(ui.pitidos, pitidos + 1);
        EXPECT_FALSE(ed.ArrastrandoCaja);
        EXPECT_FLOAT_EQ(ed.caja.Left, antes.Left);
        EXPECT_FLOAT_EQ(ed.caja.Top, antes.Top);
        EXPECT_EQ(Nodos(), nodos);
        EXPECT_EQ(pv->Accion("Deshacer")->text().toStdString(), deshacer);
    }

    // As read from a file, junction b lies past the extent; the box moved
    // east carries it further out and a with it, inside.
    const float xmax = m.vista.MapXMax;
    m.vista.MapXMax = (xa + xb) / 2;
    const int pitidos = ui.pitidos;
    Arrastra(xa, ya, xa + paso / 4, ya);
    EXPECT_EQ(ui.pitidos, pitidos);
    EXPECT_NEAR(r.NodosUnion[a].X, xa + paso / 4, paso * 0.05f);
    EXPECT_NEAR(r.NodosUnion[b].X, xb + paso / 4, paso * 0.05f);
    m.vista.MapXMax = xmax;
}

// Escape and the dialog's close box do what "Cancelar" does: the window the
// preview wrote while the user typed is not left in the view. The same next
// step ("Zoom In" at the whole map, a page of the horizontal scroll bar at a
// zoomed view) then gives the same window.
TEST_F(EdicionMapa, EscapeAndTheCloseBoxOfTheScaleDialogDoWhatCancelarDoes) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    mapa::VentanaMapa& m = *pv->Mapa();
    auto vista = [&] {
        const mapa::Escala s = m.vista.EscalaMapa();
        return std::vector<float>{m.vista.MapXMax, m.vista.MapYMax, m.vista.XVis, m.vista.YVis,
                                  static_cast<float>(m.vista.Scr), s.Izquierda, s.Arriba, s.Ancho, s.Alto};
    };
    auto texto = [](const std::vector<float>& v) {
        std::ostringstream o;
        for (float f : v)
            o << f << " ";
        return o.str();
    };
    const char* const cierres[] = {"Cancelar", "Escape", "close box"};
    for (bool aumentada : {false, true}) {
        std::vector<float> siguiente; // after "Cancelar" and the next step
        for (const char* cierre : cierres) {
            SCOPED_TRACE(std::string(cierre) + (aumentada ? ", zoomed view" : ", whole map"));
            MapaEntero(pv);
            if (aumentada) {
                ASSERT_NO_FATAL_FAILURE(VistaAumentada());
            }
            const std::vector<float> antes = vista();
            Cuando("escala", [cierre](QWidget* d) {
                auto* e = static_cast<mapa::DialogoEscala*>(d);
                Escribe(e->Text1, "2000");
                Escribe(e->Text2, "2000");
                if (std::string(cierre) == "Cancelar")
                    e->can->click();
                else if (std::string(cierre) == "Escape")
                    QTest::keyClick(e, Qt::Key_Escape);
                else
                    e->close();
                if (e->isVisible()) e->reject(); // do not hang
            });
            Accion("Escala");
            EXPECT_EQ(texto(vista()), texto(antes)) << "as the dialog closed";
            if (aumentada) {
                for (QScrollBar* b : m.findChildren<QScrollBar*>())
                    if (b->orientation() == Qt::Horizontal) b->triggerAction(QAbstractSlider::SliderPageStepAdd);
            } else {
                Accion("ZoomIn");
            }
            if (std::string(cierre) == "Cancelar") {
                siguiente = vista();
            } else {
                EXPECT_EQ(texto(vista()), texto(siguiente)) << "after the next step";
            }
        }
    }
}

// A refused "Aceptar" in "Escala..." ("Existen nodos en la zona recortada")
// then "Cancelar" leaves the nodes, the view and the last undo as they were:
// after a move, "Deshacer" still takes back the move. With an origin shift
// accepted before it, the network is not left shifted.
TEST_F(EdicionMapa, ARefusedScaleLeavesTheNodesTheViewAndTheUndoAsTheyWere) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    ASSERT_NO_FATAL_FAILURE(VistaAumentada());
    mapa::VentanaMapa& m = *pv->Mapa();
    mapa::EditorMapa& ed = m.editor;
    Red& r = red();

    // A junction on a free spot of the view, moved east with its box.
    Accion("tb:nu");
    ClicPx(PixelLibre());
    const int j = r.NumNodosUnion;
    const float x = r.NodosUnion[j].X, y = r.NodosUnion[j].Y;
    const float d = m.vista.EscalaMapa().Ancho * 0.02f;
    Accion("tb:sele");
    Arrastra(x - d, y - d, x + d, y + d);
    ASSERT_EQ(r.NumNodosSeleccionados, 1);
    Clic(x, y);
    ASSERT_TRUE(ed.CajaVisible);
    Arrastra(x, y, x + d, y);
    ASSERT_NEAR(r.NodosUnion[j].X, x + d, d * 0.05f);
    ASSERT_EQ(pv->Accion("Deshacer")->text().toStdString(), "Deshacer Mover Selección");
    ed.QuitaSeleccion();

    auto vista = [&] {
        const mapa::Escala s = m.vista.EscalaMapa();
        std::ostringstream o;
        o << m.vista.MapXMax << " x " << m.vista.MapYMax << ", visible " << m.vista.XVis << " x " << m.vista.YVis
          << " at " << m.vista.Scr << " %, window " << s.Izquierda << " " << s.Arriba << " " << s.Ancho << " "
          << s.Alto;
        return o.str();
    };
    for (bool desplaza : {false, true}) {
        SCOPED_TRACE(desplaza ? "after an origin shift" : "no shift");
        const std::vector<float> nodos = Nodos();
        const std::string antes = vista();
        const std::string deshacer = pv->Accion("Deshacer")->text().toStdString();
        ui.dichos.clear();
        bool rechazado = false, desplazado = false;
        Cuando("escala", [&](QWidget* w) {
            auto* e = static_cast<mapa::DialogoEscala*>(w);
            if (desplaza) {
                Cuando("ombrex::mapa::DialogoDesplaza", [](QWidget* s) {
                    const auto cajas = s->findChildren<QLineEdit*>();
                    for (QLineEdit* c : cajas)
                        Escribe(c, "1");
                    for (QPushButton* b : s->findChildren<QPushButton*>())
                        if (b->text() == "Aceptar") b->click();
                    if (s->isVisible()) static_cast<QDialog*>(s)->reject(); // refused: do not hang
                });
                e->despla->click();
                desplazado = e->Control().DesplazamientoPendiente == -1;
            }
            Escribe(e->Text1, "10");
            Escribe(e->Text2, "10");
            for (QPushButton* b : e->findChildren<QPushButton*>())
                if (b->text() == "Aceptar") b->click();
            rechazado = e->isVisible();
            e->can->click();
            if (e->isVisible()) e->reject(); // do not hang
        });
        Accion("Escala");
        EXPECT_TRUE(rechazado);
        EXPECT_EQ(desplazado, desplaza) << ui.Ultimo();
        EXPECT_EQ(ui.Ultimo(), "Existen nodos en la zona recortada");
        EXPECT_EQ(Nodos(), nodos);
        EXPECT_EQ(vista(), antes);
        if (!desplaza) {
            // The shift dialog's own "Aceptar" takes its undo point.
            EXPECT_EQ(pv->Accion("Deshacer")->text().toStdString(), deshacer);
            Accion("Deshacer");
            EXPECT_EQ(r.NodosUnion[j].X, x);
            EXPECT_EQ(r.NodosUnion[j].Y, y);
        }
    }
}

// Ctrl+S on a network never saved, its menu item disabled, does what the
// tool-bar button whose tip names the key does: "&Guardar como...", whose
// dialog asks for the file the network is written to. Once the network has
// its file, the key saves it there without asking.
TEST_F(EdicionMapa, CtrlSOnANewNetworkAsksForItsFileAsTheButtonDoes) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    ui.respuestas = {Respuesta::No};
    Accion("cierrared");
    Cuando("escala", [](QWidget* w) { w->close(); });
    Accion("nuevared");
    const auto [x0, y0, paso] = Libre(v.Mapa()->vista.EscalaMapa());
    NuevaUnion(x0, y0);
    ASSERT_EQ(red().NumNodosUnion, 1);
    ASSERT_FALSE(v.Accion("guardared")->isEnabled());
    const auto fichero = carpeta / "nueva.red";
    int preguntas = 0;
    v.comandos.enlaces.DialogoGuardar = [&](const DialogoFichero&) {
        ++preguntas;
        return fichero.string();
    };
    // The key as the keyboard sends it, to the window the user works in.
    const auto ctrlS = [&] {
        v.activateWindow();
        QCoreApplication::processEvents();
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w ? w : &v, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    ctrlS();
    EXPECT_EQ(preguntas, 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(fichero)) << ui.Ultimo();
    EXPECT_TRUE(v.Accion("guardared")->isEnabled());
    NuevaUnion(x0 + paso, y0);
    ASSERT_TRUE(estado().RedModificada);
    ctrlS();
    EXPECT_EQ(preguntas, 1);
    EXPECT_FALSE(estado().RedModificada);
    std::ifstream f(fichero, std::ios::binary);
    const std::string escrito((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(escrito, ficheros::BytesRed(red(), ajustes()));
}

// Every menu item and key that acts on the network first drops an element or
// an emitter half made, as the tool-bar buttons do. A pipe begun at a new
// junction that "Deshacer" (Ctrl+Z) takes away is not completed from another
// node: the next click on a node begins a pipe there. An emitter waiting for
// its pipe is not written by Ctrl+S, nor after a click that missed a node.
// Every file saved opens again whole, without a word.
TEST_F(EdicionMapa, UndoRedoAndSaveDropAnElementHalfMade) {
    std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "mainwindow" /
                                   "reductora-con-derivacion.red",
                               carpeta / "ejemplo.red", std::filesystem::copy_options::overwrite_existing);
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    Red& r = red();
    ajustes().ApertAutom = 1; // "A&brir al crear": the pipe dialog would open at the end click
    const int uniones = r.NumNodosUnion, tubos = r.NumConducciones, emisores = r.NumEmisores;
    const int jb = noveda::BuscaNodoPorId("JB");
    ASSERT_GT(jb, 0);
    ASSERT_EQ(r.TipoNodoActual, CodigoTipoNodo::NodoUnion);
    const auto [x0, y0, paso] = Libre(v.Mapa()->vista.EscalaMapa());
    const auto tecla = [&](Qt::Key k) {
        v.activateWindow();
        QCoreApplication::processEvents();
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w ? w : &v, k, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    // What the save wrote opens again as it is, with nothing said.
    const auto abreLoGuardado = [&] {
        Red l;
        for (int* m : {&l.MaxNodosUnion, &l.MaxEmbalses, &l.MaxBalsas, &l.MaxNodosPresionRegulada,
                       &l.MaxNodosConsumoConocido, &l.MaxHidrantes, &l.MaxEmisores, &l.MaxNodosSinCondicion,
                       &l.MaxNodosDobleCondicion, &l.MaxConducciones, &l.MaxConsumosEnRuta,
                       &l.MaxValvulasRegulacion, &l.MaxBombas, &l.MaxElesks})
            *m = 500;
        Ajustes a;
        ficheros::FinIlegible fin;
        std::ifstream f(carpeta / "ejemplo.red", std::ios::binary);
        const std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_NO_THROW(ficheros::LeeRedBytes(d, l, a, nullptr, true, &fin));
        EXPECT_FALSE(fin.Alguno()) << ficheros::MensajeFinIlegible(carpeta / "ejemplo.red", fin);
        return l;
    };
    bool dialogoTubo = false;
    // A pipe dialog the next click would open is noted and closed.
    const auto notaDialogo = [&] {
        QTimer::singleShot(0, [&dialogoTubo] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d->objectName() != "propele") return;
            dialogoTubo = true;
            static_cast<QDialog*>(d)->reject();
        });
    };

    for (const Qt::Key k : {Qt::Key_Z, Qt::Key_Y}) {
        SCOPED_TRACE(k == Qt::Key_Z ? "Ctrl+Z" : "Ctrl+Y");
        ASSERT_EQ(NuevaUnion(x0, y0), uniones + 1);
        if (k == Qt::Key_Y) {
            Accion("Deshacer");
            ASSERT_EQ(r.NumNodosUnion, uniones);
        }
        Accion("tb:etubo");
        Clic(x0, y0);
        if (k == Qt::Key_Y) {
            // The junction comes back by "Rehacer" after the pipe tool began at JB.
            Clic(r.NodosUnion[jb].X, r.NodosUnion[jb].Y);
        }
        ASSERT_TRUE(estado().EstaElementoIniciado);
        tecla(k);
        EXPECT_FALSE(estado().EstaElementoIniciado);
        EXPECT_EQ(r.NumNodosUnion, k == Qt::Key_Z ? uniones : uniones + 1);
        // The next node clicked begins a pipe; no dialog, nothing stored.
        notaDialogo();
        Clic(r.NodosUnion[jb].X, r.NodosUnion[jb].Y);
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialogoTubo);
        EXPECT_EQ(r.NumConducciones, tubos);
        EXPECT_TRUE(estado().EstaElementoIniciado);
        EXPECT_EQ(v.Mapa()->editor.IndNodoInicialNuevo, jb);
        tecla(Qt::Key_S);
        EXPECT_FALSE(estado().EstaElementoIniciado);
        EXPECT_TRUE(ficheros::ReferenciasRotas(r).empty());
        EXPECT_EQ(abreLoGuardado().NumConducciones, tubos);
        if (k == Qt::Key_Y) Accion("Deshacer");
    }

    // The emitter tool: a waiting emitter, a click beside every node, Ctrl+S.
    for (const bool fallo : {false, true}) {
        SCOPED_TRACE(fallo ? "after a click that missed a node" : "right after the emitter");
        ui.dichos.clear();
        if (estado().ModoMapa != 10) Accion("tb:nemis");
        Clic(x0 + paso, y0);
        ASSERT_EQ(estado().EstaEmisorPendiente, 1);
        ASSERT_EQ(r.NumEmisores, emisores + 1);
        if (fallo) {
            Clic(x0 + 2 * paso, y0);
            EXPECT_EQ(ui.Ultimo(), "La conducción asociada al Nodo Emisor debe finalizar en un nodo.");
        }
        tecla(Qt::Key_S);
        EXPECT_EQ(estado().EstaEmisorPendiente, 0);
        EXPECT_EQ(r.NumEmisores, emisores);
        const Red l = abreLoGuardado();
        EXPECT_EQ(l.NumEmisores, emisores);
        EXPECT_EQ(l.NumConducciones, tubos);
    }
}

// A pipe begun at a node whose place in its array another node takes
// meanwhile is completed from the node the user began at, wherever it is
// now; from a node that is gone it is not completed at all.
TEST_F(EdicionMapa, ADrawnPipeStartsAtTheNodeClickedWhateverItsPlaceNow) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    Red& r = red();
    ajustes().ApertAutom = 0;
    const int uniones = r.NumNodosUnion, tubos = r.NumConducciones;
    const auto [x0, y0, paso] = Libre(v.Mapa()->vista.EscalaMapa());
    ASSERT_EQ(NuevaUnion(x0, y0), uniones + 1);
    Clic(x0 + paso, y0); // the junction tool still on
    ASSERT_EQ(r.NumNodosUnion, uniones + 2);
    const std::string segunda = r.NodosUnion[uniones + 2].Id.Recortado();
    mapa::EditorMapa& ed = v.Mapa()->editor;
    Accion("tb:etubo");
    Clic(x0 + paso, y0);
    ASSERT_EQ(ed.IndNodoInicialNuevo, uniones + 2);
    // The first junction taken out from under the drawing: the second moves down one place.
    Nodos::ActualizaIndiceNodosElementos(CodigoTipoNodo::NodoUnion, uniones + 1, r);
    Nodos::borranodoviejo(CodigoTipoNodo::NodoUnion, uniones + 1, r);
    Clic(r.NodosUnion[1].X, r.NodosUnion[1].Y);
    ASSERT_EQ(r.NumConducciones, tubos + 1) << ui.Ultimo();
    const RegConduccion& c = r.Conducciones[tubos + 1];
    EXPECT_EQ(noveda::IdNodo(c.TipoNodoInicial, c.IndNodoInicial).substr(0, segunda.size()), segunda);
    EXPECT_EQ(c.IndNodoInicial, uniones + 1);

    // Now the node begun at goes: nothing is stored, and the user is told.
    ui.dichos.clear();
    ASSERT_EQ(NuevaUnion(x0 + 2 * paso, y0), uniones + 2);
    Accion("tb:etubo");
    Clic(x0 + 2 * paso, y0);
    Nodos::ActualizaIndiceNodosElementos(CodigoTipoNodo::NodoUnion, uniones + 2, r);
    Nodos::borranodoviejo(CodigoTipoNodo::NodoUnion, uniones + 2, r);
    Clic(r.NodosUnion[1].X, r.NodosUnion[1].Y);
    EXPECT_EQ(r.NumConducciones, tubos + 1);
    EXPECT_EQ(ui.Ultimo(), "El nodo inicial del elemento ya no existe. Seleccione de nuevo el nodo inicial.");
    EXPECT_FALSE(estado().EstaElementoIniciado);
    EXPECT_TRUE(ficheros::ReferenciasRotas(r).empty());
}
