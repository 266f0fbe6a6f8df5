// A file with records whose references do not hold, opened from "Abrir": the
// records are named, the network counts as changed, so "Cerrar red" offers
// to save it, and the saved network opens at the very place the first
// opening showed, with nothing more to leave out.
#include "EligeEnDialogo.h"
#include "../../model/FicherosPrueba.h"
#include "ProgramaPrueba.h"
#include "Red.h"
#include "ficheros_red.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// The file dialog of the command answers `ruta`.
void DialogoFichero(const std::string& ruta) {
    // The lambda keeps its own copy of `ruta`: callers pass a temporary string, gone by the time
    // the dialog appears. Register it before triggering the command that opens the dialog.
    Cuando("QFileDialog", [ruta](QWidget* w) {
        auto* d = static_cast<QFileDialog*>(w);
        EligeEnDialogo(d, QString::fromStdString(ruta));
        // QFileDialog declares accept() protected, so it is called through QDialog, where it is
        // public; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog*>(d)->accept();
    });
}

// Node coordinates in the order they are visited. Two results are compared with ==, so a changed
// order fails just as a moved node does.
std::vector<std::pair<float, float>> Posiciones() {
    std::vector<std::pair<float, float>> v;
    CadaPosicionNodo(red(), [&](float x, float y) { v.emplace_back(x, y); });
    return v;
}

// Records of three kinds: an emitter without its pipe holding the lowest
// coordinates, a pipe starting at an emitter, a layout with text lists
// naming a junction it lacks.
TEST(AperturaIncompleta, ANetworkOpenedWithoutSomeRecordsOffersToSaveAndOpensAgainWhereItWas) {
    ProgramaPrueba prog("w_apertura_incompleta");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    UiGuion& ui = prog.ui;
    // Copies, not references: closing and opening in the loop replace what red() gives, while each
    // case must start from the same example.
    const Red ejemplo = red();
    const Ajustes aj = ajustes();
    ASSERT_GT(ejemplo.NumEmisores, 0);
    const int tuboEmisor = ejemplo.Emisores[1].IndConduccion;
    const std::string etiquetaEmisor = ejemplo.Conducciones[tuboEmisor].Id.Recortado();
    const struct {
        const char* fichero;
        std::function<std::string()> datos;
        std::string nombrado;
    } casos[] = {
        {"emisor_abajo.red",
         [&] {
             Red r = ejemplo;
             const int n = r.NumEmisores + 1;
             // Records are counted from 1, so the new one takes index n, and the array grows only
             // when n lies past its last index.
             if (r.Emisores.Ultimo() < n) r.Emisores.RedimensionaConservando(n);
             r.Emisores[n] = r.Emisores[1];
             r.Emisores[n].IndConduccion = 0;
             // Below both zero and the lowest coordinate: a minimum of 40 gives -182.5, one of -10
             // gives -192.5. The record left out is thus the outermost one, and a map placed
             // differently once it is gone fails the last comparison of positions.
             r.Emisores[n].X = std::min(ficheros::MinimoX(r), 0.0f) - 182.5f;
             r.Emisores[n].Y = std::min(ficheros::MinimoY(r), 0.0f) - 182.5f;
             r.NumEmisores = n;
             return ficheros::BytesRed(r, aj);
         },
         "Nodo emisor número " + std::to_string(ejemplo.NumEmisores + 1)},
        {"tubo_desde_emisor.red",
         [&] {
             Red r = ejemplo;
             const int n = r.NumConducciones + 1;
             if (r.Conducciones.Ultimo() < n) r.Conducciones.RedimensionaConservando(n);
             r.Conducciones[n] = r.Conducciones[1];
             r.Conducciones[n].Id = "TXE";
             r.Conducciones[n].NumVertices = 0;
             // Type and index go together: index 1 now means emitter 1, whose pipe's label the
             // expected message quotes.
             r.Conducciones[n].TipoNodoInicial = CodigoTipoNodo::Emisor;
             r.Conducciones[n].IndNodoInicial = 1;
             r.NumConducciones = n;
             return ficheros::BytesRed(r, aj);
         },
         "Conducción TXE: empieza en el nodo emisor de la conducción " + etiquetaEmisor +
             ", que sólo admite su propia conducción"},
        {"listas.red",
         [&] {
             Red r = RedLlena();
             r.NumConsumosEnRuta = 0;
             // One past the last junction: with 5 junctions the pipe would start at number 6.
             r.Conducciones[1].IndNodoInicial = static_cast<std::int16_t>(r.NumNodosUnion + 1);
             return EscribeVersion(r, aj, {37, true, 0});
         },
         "Conducción TU1: su nodo inicial no existe"},
    };
    // Searches whatever has been said since the last clear, so each step empties `dichos` before
    // the command it checks.
    auto dicho = [&ui](const std::string& parte) {
        return std::any_of(ui.dichos.begin(), ui.dichos.end(),
                           [&](const auto& d) { return d.texto.find(parte) != std::string::npos; });
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        const std::filesystem::path ruta = prog.carpeta / c.fichero;
        EscribeFichero(ruta, c.datos());
        // Each round begins with a network open, the example or the one the previous case left. An
        // answer the command did not need is cleared afterwards, so it cannot serve a later
        // question.
        ui.respuestas = {Respuesta::No};
        v.Accion("cierrared")->trigger();
        ASSERT_FALSE(estado().EstaRedAbierta);
        ui.respuestas.clear();
        ui.dichos.clear();

        DialogoFichero(ruta.string());
        v.Accion("openred")->trigger();
        ASSERT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
        EXPECT_TRUE(dicho("La red se ha abierto sin estos componentes")) << ui.Ultimo();
        EXPECT_TRUE(dicho(c.nombrado)) << ui.Ultimo();
        EXPECT_TRUE(estado().RedModificada);
        const auto vistas = Posiciones();

        ui.dichos.clear();
        // Yes saves the network without the faulty records, and opening `ruta` again below reads
        // that result.
        ui.respuestas = {Respuesta::Si};
        v.Accion("cierrared")->trigger();
        ASSERT_FALSE(estado().EstaRedAbierta) << ui.Ultimo();
        EXPECT_TRUE(dicho("¿Desea guardar los cambios antes de cerrar?"));
        ui.respuestas.clear();
        ui.dichos.clear();

        DialogoFichero(ruta.string());
        v.Accion("openred")->trigger();
        ASSERT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
        // The message of the first opening contains this piece too, so it would be found here had
        // `dichos` not been cleared.
        EXPECT_FALSE(dicho("se ha abierto sin")) << ui.Ultimo();
        EXPECT_FALSE(estado().RedModificada);
        EXPECT_EQ(Posiciones(), vistas);
    }
}

} // namespace
