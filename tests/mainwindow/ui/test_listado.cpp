// The results listing as a user meets it: the example network, "Calcular",
// "Listado numérico...", the kind filter, saving as text and as a workbook.
#include "Arranque.h"
#include "Comun.h"
#include "FicheroSeguro.h"
#include "GuardaResultados.h"
#include "KORBA.h"
#include "Mascaras.h"
#include "UiGuion.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"

#include <QAction>
#include <QTableView>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

std::vector<std::string> Columna(QTableView* v, int c) {
    std::vector<std::string> r;
    for (int f = 2; f < v->model()->rowCount(); ++f)
        r.push_back(v->model()->index(f, c).data().toString().toStdString());
    return r;
}

} // namespace

TEST(Listado, ExampleCalculatedListedFilteredAndSaved) {
    App();
    const auto carpeta = CarpetaConEjemplo("w_listado");
    const auto red_ = carpeta / "ejemplo.red";
    UiGuion ui;
    arranque::Programa p;
    p.mostrar = true;
    ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(red_.string())}), -1);
    VentanaPrincipal& v = *p.ventana;
    v.resize(1280, 900);
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    QAction* listado = v.Accion("Listado");
    ASSERT_TRUE(listado->isEnabled());
    listado->trigger();
    Resuls::VentanaResultados* w = Resuls::Resultados();
    ASSERT_TRUE(w->isVisible());

    // Every hydrant row shows the model's head and pressure.
    const auto ids = Columna(w->RejillaNodos(), 0), cabezas = Columna(w->RejillaNodos(), 1);
    int hidrantes = 0;
    for (int i = 1; i <= red().NumHidrantes; ++i) {
        const auto& h = red().Hidrantes[i];
        const auto k = std::find(ids.begin(), ids.end(), h.Id.str());
        ASSERT_NE(k, ids.end()) << h.Id.str();
        EXPECT_EQ(cabezas[static_cast<std::size_t>(k - ids.begin())], mascara::F0a4(h.AltPiezCalc));
        ++hidrantes;
    }
    EXPECT_GT(hidrantes, 0);

    // The filter without hydrants removes them.
    Resuls::FiltroResultados()[5] = 0;
    Resuls::MuestraResultados();
    EXPECT_EQ(w->RejillaNodos()->model()->rowCount(), static_cast<int>(ids.size()) + 2 - hidrantes);
    Resuls::FiltroResultados().fill(1);

    // Saved as a results file and as a workbook.
    std::string elegido = (carpeta / "r.sal").string();
    w->PideFichero = [&] { return elegido; };
    w->Guardar();
    std::string s;
    ASSERT_TRUE(LeeFicheroEntero(carpeta / "r.sal", s));
    EXPECT_EQ(s, Resuls::TextoFicheroResultados(Resuls::Tablas()));
    elegido = (carpeta / "r.xlsx").string();
    w->Guardar();
    EXPECT_TRUE(std::filesystem::exists(carpeta / "r.xlsx"));
    w->grab().save(QString::fromStdString((carpeta / "listado.png").string()));

    // A new calculation redraws the map and refills the window it shows again.
    v.Accion("calcula")->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(KORBA::VisibilidadVentanas().ResultadosVisible);
    w->PideFichero = nullptr;
    w->Cerrar();
    p.ventana.reset();
}
