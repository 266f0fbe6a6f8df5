// "Di&mensionar Red" with the built-in sizing, driven from the program's menu
// through every page of the wizard as the user goes through them.
#include "EligeEnDialogo.h"
#include "CodigosTipo.h"
#include "ProgramaPrueba.h"
#include "Texto.h"
#include "VentanaPrincipal.h"
#include "ficheros_red.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

namespace T = CodigoTipoNodo;

// A tank at 100 m feeding 33 l/s through five lines to nodes at 19,8 to
// 39,3 m; node 5 hangs from node 3 (a junction) and node 3 from node 1.
void GuardaRedCincoNudos(const fs::path& ruta) {
    Red r;
    r.NodosUnion.Redimensiona(10);
    r.NodosConsumoConocido.Redimensiona(10);
    r.Embalses.Redimensiona(10);
    r.Conducciones.Redimensiona(10);
    auto& e = r.Embalses[++r.NumEmbalses];
    e.Id = "0";
    e.X = 100;
    e.Y = 900;
    e.Lámina = 100;
    auto consumo = [&](const char* id, float x, float y, float cota, float demanda) {
        auto& n = r.NodosConsumoConocido[++r.NumNodosConsumoConocido];
        n.Id = id;
        n.X = x;
        n.Y = y;
        n.Cota = cota;
        n.Dotación = n.Demanda = n.DemandaAnterior = demanda;
        n.PresiónConsigna = -1; // not regulated
        return r.NumNodosConsumoConocido;
    };
    const int n1 = consumo("1", 200, 800, 19.79f, 0.0025f);
    const int n2 = consumo("2", 200, 400, 22.86f, 0.01146f);
    const int n4 = consumo("4", 900, 800, 36.66f, 0.01138f);
    const int n5 = consumo("5", 600, 200, 39.34f, 0.00793f);
    auto& u = r.NodosUnion[++r.NumNodosUnion];
    u.Id = "3";
    u.X = 600;
    u.Y = 600;
    u.Cota = 22.18f;
    auto tubo = [&](int ti, int ii, int tf, int fi, float longitud) {
        auto& c = r.Conducciones[++r.NumConducciones];
        c.Id = "P" + std::to_string(r.NumConducciones);
        c.TipoNodoInicial = static_cast<std::int16_t>(ti);
        c.IndNodoInicial = static_cast<std::int16_t>(ii);
        c.TipoNodoFinal = static_cast<std::int16_t>(tf);
        c.IndNodoFinal = static_cast<std::int16_t>(fi);
        c.Longitud = longitud;
        c.DiametroInterior = 0.1f;
        c.Rugosidad = 0.0000015f;
        c.TipoVálvula = "<Ninguna>";
    };
    tubo(T::Embalse, 1, T::NodoConsumoConocido, n1, 69);
    tubo(T::NodoConsumoConocido, n1, T::NodoConsumoConocido, n2, 410);
    tubo(T::NodoConsumoConocido, n1, T::NodoUnion, 1, 767);
    tubo(T::NodoConsumoConocido, n1, T::NodoConsumoConocido, n4, 1429);
    tubo(T::NodoUnion, 1, T::NodoConsumoConocido, n5, 1067);
    auto& vista = r.Vista;
    vista.MapXMax = vista.XVis = 1100;
    vista.MapYMax = vista.YVis = 1100;
    vista.Scr = 100;
    vista.ScaleTop = vista.MapYMax;
    vista.ScaleWidth = vista.MapXMax;
    vista.ScaleHeight = -vista.MapYMax;
    ASSERT_TRUE(ficheros::GuardaRed(ruta, r));
}

QAbstractButton* Boton(QWidget* w, const QString& texto) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && QString(b->text()).remove('&').trimmed() == texto) return b;
    return nullptr;
}

// A click made once the timer that saw the window has returned: the window it
// opens runs its own event loop, in which that timer must go on.
void Pulsa(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    QTimer::singleShot(0, b, [b] { b->click(); });
}

void Intro(QWidget* w) {
    QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &pulsa);
    QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &suelta);
}

// The 5-node network whose sizing once stopped on "El diámetro 686.747 de la
// línea 1 es mayor que los intervalos definidos." is sized from the menu with
// 20 m at every node: the run ends well, its report shows node 5 served and
// no stop, and the pipes come into the network.
TEST(DimensionadoPrograma, TheFiveNodeNetworkIsSizedFromTheMenuWithoutAStop) {
    ProgramaPrueba prog("w_dimensionado_cinco");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const fs::path ruta = prog.carpeta / "cinco.red";
    GuardaRedCincoNudos(ruta);
    prog.ui.respuestas = {Respuesta::No};
    ASSERT_TRUE(v.comandos.CierraRed());
    v.comandos.enlaces.DialogoAbrir = [&](const DialogoFichero&) { return ruta.string(); };
    ASSERT_TRUE(v.comandos.AbreRed()) << prog.ui.Ultimo();
    ASSERT_EQ(red().NumConducciones, 5);
    prog.ui.dichos.clear();
    prog.ui.respuestas.clear();

    const fs::path entrada = prog.carpeta / "entrada.txt", informe = prog.carpeta / "informe.txt";
    std::vector<std::string> vistas;
    // Windows answered (a deleted one drops out: its address may come back).
    std::vector<QPointer<QWidget>> respondidas;
    auto hechas = [&](QWidget* w) {
        return std::find(respondidas.begin(), respondidas.end(), w) != respondidas.end();
    };
    bool titulo = false;
    // Each window of the course, answered as it comes up.
    auto* t = new QTimer;
    t->setInterval(5);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    QObject::connect(t, &QTimer::timeout, [&] {
        if (std::chrono::steady_clock::now() > limite) {
            t->stop();
            ADD_FAILURE() << "the course stopped after: " << (vistas.empty() ? "" : vistas.back());
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
            return;
        }
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            // The first form of the run is not modal.
            for (QWidget* x : QApplication::topLevelWidgets())
                if (x->isVisible() && x->windowTitle() == "Predimensionado VANDREL") w = x;
        }
        if (!w || !w->isVisible()) return;
        const QString nombre = w->windowTitle();
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            vistas.push_back("fichero: " + nombre.toStdString());
            if (d->acceptMode() == QFileDialog::AcceptOpen)
                EligeEnDialogo(d, d->directory().filePath("Tuberias.mdb"));
            else
                EligeEnDialogo(d, QString::fromStdString((nombre.contains("resultados") ? informe : entrada).string()));
            QTimer::singleShot(0, d, [d] { static_cast<QDialog*>(d)->accept(); });
            return;
        }
        if (hechas(w) && nombre != "Datos de la red para VANDREL") return;
        vistas.push_back(nombre.toStdString());
        if (nombre == QString::fromUtf8("Selección de Dimensionado")) {
            respondidas.emplace_back(w);
            Boton(w, "Dimensionado VANDREL")->click();
            Pulsa(Boton(w, "Aceptar"));
        } else if (nombre == "VANDREL") {
            respondidas.emplace_back(w);
            Pulsa(Boton(w, "Aceptar"));
        } else if (nombre == "Predimensionado VANDREL") {
            respondidas.emplace_back(w);
            Pulsa(w->findChild<QPushButton*>("continuar_exportarRed"));
        } else if (nombre == "Datos de la red para VANDREL") {
            // The title, then Enter: the files are asked for, and the page
            // waits for "Siguiente >".
            if (!titulo) {
                titulo = true;
                auto* caja = w->findChild<QLineEdit*>("Text1");
                caja->setText("Red de prueba");
                emit caja->textEdited(caja->text());
                QTimer::singleShot(0, caja, [caja] { Intro(caja); });
                return;
            }
            if (Boton(w, "Corregir datos") == nullptr) return;
            respondidas.emplace_back(w);
            Pulsa(Boton(w, "Siguiente >"));
        } else if (nombre == QString::fromUtf8("Configuración de la Red") || nombre == "Datos Económicos") {
            respondidas.emplace_back(w);
            Pulsa(Boton(w, "Siguiente >"));
        } else if (nombre == QString::fromUtf8("Criterios de Diseño")) {
            respondidas.emplace_back(w);
            Boton(w, QString::fromUtf8("PMIN común en todos los nudos"))->click();
            auto* caja = w->findChild<QLineEdit*>("TextPmin1(2)");
            caja->setText("20");
            emit caja->textEdited("20");
            Pulsa(Boton(w, "Siguiente >"));
        } else if (nombre.startsWith("Materiales VANDREL")) {
            respondidas.emplace_back(w);
            for (const char* m : {"PE 100", "PVC-U"})
                for (QCheckBox* c : w->findChildren<QCheckBox*>())
                    if (c->text().remove('&').trimmed() == m && !c->isChecked()) c->click();
            Pulsa(Boton(w, "Aceptar"));
        } else if (QAbstractButton* s = Boton(w, "Siguiente >")) {
            // The options page: nothing more for this network.
            respondidas.emplace_back(w);
            Pulsa(s);
        } else {
            ADD_FAILURE() << "unexpected window " << nombre.toStdString();
            w->close();
        }
    });
    t->start();
    v.Accion("Dimensionar")->trigger();
    while (t->isActive() && !fs::exists(informe) && prog.ui.Ultimo().find("No se ha") == std::string::npos)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int i = 0; i < 100 && prog.ui.Ultimo() != "El Dimensionado Vandrel ha finalizado con éxito."; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    t->stop();
    delete t;

    std::string dichos;
    for (const auto& d : prog.ui.dichos)
        dichos += d.texto + " | ";
    std::string curso;
    for (const auto& x : vistas)
        curso += x + " > ";
    ASSERT_EQ(prog.ui.Ultimo(), "El Dimensionado Vandrel ha finalizado con éxito.") << dichos << "\n" << curso;
    EXPECT_EQ(dichos.find("es mayor que los intervalos definidos"), std::string::npos) << dichos;
    EXPECT_EQ(dichos.find("La base de datos seleccionada no satisface"), std::string::npos) << dichos;
    // The input file offers PE 100's widest pipe: its 591,4 mm, shown as the
    // top of the material's interval and kept, is within it.
    std::ifstream e(entrada, std::ios::binary);
    std::stringstream se;
    se << e.rdbuf();
    EXPECT_NE(se.str().find("\r\n  1            1              591,4       630               85,46 \r\n"),
              std::string::npos);
    std::ifstream f(informe, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string texto = texto::DesdeWin1252(s.str());
    // Node 5's row: line 5 from node 3, at least 20 m of dynamic pressure.
    std::istringstream filas(texto);
    std::string fila;
    bool vista = false;
    while (std::getline(filas, fila)) {
        std::istringstream campos(fila);
        std::vector<std::string> c;
        for (std::string x; campos >> x;)
            c.push_back(x);
        if (c.size() == 9 && c[0] == "5" && c[1] == "3" && c[2] == "5") {
            vista = true;
            std::string dinamica = c[8];
            for (char& k : dinamica)
                if (k == ',') k = '.';
            EXPECT_GE(std::stod(dinamica), 20.0) << fila;
        }
    }
    EXPECT_TRUE(vista) << texto;
    // The sized pipes are in the network: none left at its 100 mm start.
    for (int i = 1; i <= red().NumConducciones; ++i)
        EXPECT_NE(red().Conducciones[i].DiametroInterior, 0.1f) << i;
}

} // namespace
