// "Opciones > Modular consumos..." over results on show, as a user does it:
// "Calcular", "Resultados", the colour code, then the demands scaled by 1,5.
// No window then shows a demand beside heads calculated for another one:
// with "Automático" the network is calculated again, without it the results
// are dropped.
#include "DialogosNodos.h"
#include "MenusInformacion.h"
#include "Module3.h"
#include "ParametrosCalculo.h"
#include "ProgramaPrueba.h"
#include "VentanaLeyenda.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"
#include "noveda.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Automatico, ModularEnPrograma, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Automatico" : "SinAutomatico"; });

} // namespace
