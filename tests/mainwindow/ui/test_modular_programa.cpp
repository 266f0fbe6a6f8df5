// "Opciones > Modular consumos..." over results on show, as a user does it:
// "Calcular", "Resultados", the colour code, then the demands scaled by 1,5.
// No window then shows a demand beside heads calculated for another one:
// with "Automático" the network is calculated again, without it the results
// are dropped.
#include "DialogosNodos.h"
#include "EvolucionPrograma.h"
#include "MenusInformacion.h"
#include "Module3.h"
#include "ParametrosCalculo.h"
#include "ProgramaPrueba.h"
#include "VentanaLeyenda.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"
#include "noveda.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// The results grid's node rows as shown: Id, head, pressure, consumption, elevation.
std::vector<std::vector<std::string>> FilasNodos() {
    std::vector<std::vector<std::string>> r;
    QTableView* t = Resuls::Resultados()->RejillaNodos();
    for (int f = 2; f < t->model()->rowCount(); ++f) {
        std::vector<std::string> fila;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            fila.push_back(t->model()->index(f, c).data().toString().toStdString());
        r.push_back(fila);
    }
    return r;
}

const std::vector<std::string>* Fila(const std::vector<std::vector<std::string>>& filas,
                                     const std::string& id) {
    for (const auto& f : filas)
        if (!f.empty() && QString::fromStdString(f[0]).trimmed().toStdString() == id) return &f;
    return nullptr;
}

// The captions of the map's information menu of every known-consumption node.
std::vector<std::string> MenusConsumo() {
    std::vector<std::string> r;
    for (int i = 1; i <= red().NumNodosConsumoConocido; ++i)
        if (auto m = mapa::MenuNodo(CodigoTipoNodo::NodoConsumoConocido, i, mapa::SituacionActual()))
            for (const auto& item : *m)
                if (item.Visible) r.push_back(item.Caption);
    return r;
}

class ModularEnPrograma : public ::testing::TestWithParam<bool> {};

TEST_P(ModularEnPrograma, NoDemandIsShownBesideTheHeadsOfTheDemandsBefore) {
    const bool automatico = GetParam();
    ProgramaPrueba prog(automatico ? "w_modular_aut" : "w_modular");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const fs::path ruta = prog.carpeta / "demandas.red";
    fs::copy_file(fs::path(OMBREX_TEST_DATA_DIR) / "mainwindow" / "demanda-modulada-tras-calculo.red", ruta);
    ASSERT_NO_FATAL_FAILURE(prog.AbreConElMenu(ruta));
    if (v.Accion("aut")->isChecked() != automatico) v.Accion("aut")->trigger();
    ASSERT_EQ(Opciones().Automatico, automatico);

    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    QWidget* resultados = Resuls::Resultados();
    ASSERT_TRUE(resultados->isVisible());
    v.Accion("CodigoColores")->trigger();
    QWidget* colores = Resuls::Leyenda();
    ASSERT_TRUE(colores->isVisible());
    const auto antes = FilasNodos();
    const int k1 = noveda::BuscaNodoPorId("K1");
    ASSERT_GT(k1, 0);
    ASSERT_EQ(red().TipoNodoActual, CodigoTipoNodo::NodoConsumoConocido);
    const float demanda = red().NodosConsumoConocido[k1].Demanda;
    const auto* filaAntes = Fila(antes, "K1");
    ASSERT_NE(filaAntes, nullptr);

    v.Accion("Modular")->trigger();
    dialogos::DialogoModular* m = dialogos::FormModular();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->isVisible());
    Escribe(m->fa, "1,5");
    m->findChild<QPushButton*>("vale")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m->isVisible());
    EXPECT_FLOAT_EQ(red().NodosConsumoConocido[k1].Demanda, demanda * 1.5f);
    EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Deshacer Cambios en la Modulación de Consumos");
    EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();

    if (!automatico) {
        // The results are dropped: their windows closed, the map without them,
        // and "Resultados" shows nothing until the next calculation.
        EXPECT_EQ(estado().ModoResultados, 0);
        EXPECT_FALSE(resultados->isVisible());
        EXPECT_FALSE(colores->isVisible());
        EXPECT_FALSE(v.Accion("tb:TabRes")->isEnabled());
        Resuls::MuestraResultados();
        EXPECT_FALSE(resultados->isVisible());
        EXPECT_FALSE(mapa::SituacionActual().Resultados);
        return;
    }
    // Calculated again: the grid, the colour code and the information menus
    // show what "Calcular" gives for the demands now.
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    EXPECT_TRUE(colores->isVisible());
    v.Accion("tb:TabRes")->trigger();
    ASSERT_TRUE(resultados->isVisible());
    const auto tras = FilasNodos();
    const auto menusTras = MenusConsumo();
    const auto* filaTras = Fila(tras, "K1");
    ASSERT_NE(filaTras, nullptr);
    EXPECT_NE((*filaTras)[1], (*filaAntes)[1]) << "K1's head is the one of the demand before";
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    EXPECT_EQ(tras, FilasNodos());
    EXPECT_EQ(menusTras, MenusConsumo());
}

// The outlets' demands (allocation, demand, demand put aside), in index order.
std::vector<std::array<float, 3>> Demandas() {
    std::vector<std::array<float, 3>> d;
    const Red& r = red();
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        const auto& n = r.NodosConsumoConocido[i];
        d.push_back({n.Dotación, n.Demanda, n.DemandaAnterior});
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        const auto& n = r.Hidrantes[i];
        d.push_back({n.Dotación, n.Demanda, n.DemandaAnterior});
    }
    return d;
}

// While the state browser of an extended-period run is up, the records hold
// an instant's demands, every outlet open. "Modular consumos" and
// "Abrir/Cerrar hidrantes" then change the network's own demands, once, and
// the browser, whose results are of the demands before, is closed: nothing of
// the change is lost when it closes, with "Automático" or without it.
TEST(DemandasBajoElNavegador, UnderTheStateBrowserTheNetworksOwnDemandsChange) {
    const struct {
        const char* orden;
        bool automatico;
    } casos[] = {{"Modular", false}, {"Modular", true}, {"AbrirCerrar", false}, {"AbrirCerrar", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.orden) + (caso.automatico ? ", Automático" : ""));
        ProgramaPrueba prog(std::string("w_modular_navegador_") + caso.orden);
        ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
        VentanaPrincipal& v = prog.Ventana();
        if (v.Accion("aut")->isChecked() != caso.automatico) v.Accion("aut")->trigger();
        // The expected demands: every one scaled by 1,5, or the first open
        // hydrant closed with its demand put aside.
        auto esperadas = Demandas();
        const int primerHidrante = red().NumNodosConsumoConocido;
        int cerrado = -1;
        for (std::size_t i = 0; i < esperadas.size(); ++i) {
            auto& e = esperadas[i];
            if (std::string(caso.orden) == "Modular") {
                for (float& x : e)
                    x *= 1.5f;
            } else if (cerrado < 0 && static_cast<int>(i) >= primerHidrante && e[1] != 0) {
                cerrado = static_cast<int>(i) - primerHidrante + 1;
                e[2] = e[1];
                e[1] = 0;
            }
        }
        CriticosForm* c = NavegadorTrasCincoIntervalos(v);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(estado().EvolucionEnCurso);
        if (std::string(caso.orden) == "Modular") {
            v.Accion("Modular")->trigger();
            dialogos::DialogoModular* m = dialogos::FormModular();
            ASSERT_TRUE(m && m->isVisible());
            Escribe(m->fa, "1,5");
            m->findChild<QPushButton*>("vale")->click();
        } else {
            ASSERT_GT(cerrado, 0);
            v.Accion("AbrirCerrar")->trigger();
            dialogos::DialogoAbrirCerrar* o = dialogos::FormAbrirCerrar();
            ASSERT_TRUE(o && o->isVisible());
            o->B->click();
            Escribe(o->nuh, QString::fromStdString(red().Hidrantes[cerrado].Id.Recortado()));
            o->Actua->click();
            o->hide();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
        EXPECT_EQ(v.findChild<CriticosForm*>(), nullptr) << "the state browser is still up";
        EXPECT_FALSE(estado().EvolucionEnCurso);
        EXPECT_EQ(estado().ModoResultados, caso.automatico ? 1 : 0);
        EXPECT_EQ(Demandas(), esperadas);
    }
}

INSTANTIATE_TEST_SUITE_P(Automatico, ModularEnPrograma, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Automatico" : "SinAutomatico"; });

} // namespace
