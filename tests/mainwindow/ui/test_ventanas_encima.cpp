// Windows the user opens while the result windows are up come above them:
// every file dialog, viewer and dialog of the main window's menus, opened
// from its menu item after a calculation with the results tables and the
// colour legend shown; the result windows stay on top again once it is gone.
#include "EligeEnDialogo.h"
#include "ComandosMapa.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoCalculo.h"
#include "ProgramaPrueba.h"
#include "VentanaPrincipal.h"

#include <QAction>
#include <utility>
#include <QDialog>
#include <QFileDialog>
#include <QWindow>
#include <fstream>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

bool SiempreEncima(const QWidget* w) {
    const bool flag = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const QWindow* h = w->windowHandle();
    return flag || (h && h->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// The shown windows that stay above the others (tips and menus aside).
QList<QWidget*> Encima() {
    QList<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType t = w->windowType();
        if (w->isVisible() && t != Qt::ToolTip && t != Qt::Popup && SiempreEncima(w)) r << w;
    }
    return r;
}

// Both the widget and its native window hold the hint.
bool EncimaDelTodo(const QWidget* w) {
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && w->windowHandle() &&
           w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

TEST(VentanasEncima, WhatTheUserOpensComesAboveTheResultWindows) {
    ProgramaPrueba prog("w_encima");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    v.Accion("tb:leyco")->trigger();
    QCoreApplication::processEvents();
    const QList<QWidget*> resultados = Encima();
    ASSERT_GE(resultados.size(), 2);
    for (QWidget* w : resultados)
        ASSERT_TRUE(EncimaDelTodo(w)) << w->objectName().toStdString();

    EstadoCalc().InformeAlarmas = "Pase 1 : Presión mínima en hidrante H4\r\n";
    const std::string ifa = (prog.carpeta / "serie.ifa").string();
    ASSERT_TRUE(Alarmas::GuardaInforme(ifa));
    const std::string sal = (prog.carpeta / "tabla.sal").string();
    std::ofstream(sal) << "Nodo  Presion\nH4  31,2\n";

    struct Caso {
        const char* item;
        const char* ventana; // the modal window it shows first (class or name)
        std::string fichero; // chosen in it; else it is cancelled
        bool visor;          // a viewer follows
    };
    const Caso casos[] = {
        {"abreresul", "QFileDialog", sal, true},
        {"AbrirInforme", "QFileDialog", ifa, true},
        {"fondo", "QFileDialog", "", false},
        {"salvared", "QFileDialog", "", false},
        {"epanet", "QFileDialog", "", false},
        {"imprimir", "QPrintDialog", "", false},
        {"AjustarPagina", "QPageSetupDialog", "", false},
        {"Configuracion", "QDialog", "", false},
        {"InformeAlarmas", "QDialog", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        bool visto = false;
        Cuando(c.ventana, [&](QWidget* w) {
            visto = true;
            EXPECT_EQ(QApplication::activeModalWidget(), w);
            EXPECT_TRUE(Encima().isEmpty()) << Encima().first()->objectName().toStdString();
            for (QWidget* r : resultados)
                EXPECT_FALSE(SiempreEncima(r)) << r->objectName().toStdString();
            if (!c.fichero.empty()) {
                auto* d = static_cast<QFileDialog*>(w);
                EligeEnDialogo(d, QString::fromStdString(c.fichero));
                // Chosen as the user's click leaves it; accept() would check the
                // file again against a folder list still loading and may stop on
                // its own "not found" box.
                static_cast<QDialog*>(d)->done(QDialog::Accepted);
            } else {
                w->close();
            }
        });
        v.Accion(c.item)->trigger();
        EXPECT_TRUE(visto);
        if (c.visor) {
            QWidget* visor = mapa::Visor();
            ASSERT_NE(visor, nullptr);
            ASSERT_TRUE(visor->isVisible());
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::activeWindow(), visor);
            EXPECT_TRUE(Encima().isEmpty());
            visor->close();
        }
        // Gone: the result windows are on top again.
        QCoreApplication::processEvents();
        for (QWidget* r : resultados) {
            EXPECT_TRUE(r->isVisible()) << r->objectName().toStdString();
            EXPECT_TRUE(EncimaDelTodo(r)) << r->objectName().toStdString();
        }
    }

    // The about and news windows, modeless, also come up active above them.
    for (const auto& [item, nombre] : {std::pair{"acerca", "about"}, std::pair{"notast", "notas"}}) {
        SCOPED_TRACE(item);
        v.Accion(item)->trigger();
        QWidget* w = v.findChild<QWidget*>(nombre);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), w);
        EXPECT_TRUE(Encima().isEmpty());
        w->close();
        QCoreApplication::processEvents();
        for (QWidget* r : resultados)
            EXPECT_TRUE(EncimaDelTodo(r)) << r->objectName().toStdString();
    }
}
