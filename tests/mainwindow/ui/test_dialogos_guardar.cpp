// Every save dialog of the program, reached by its command: a name typed
// without an extension is written with the extension of the type chosen in
// the dialog, so that the matching open dialog lists it.
#include "EligeEnDialogo.h"
#include "CriticosForm.h"
#include "DigitalizacionPrueba.h"
#include "EvolucionForm.h"
#include "EvolucionPrograma.h"
#include "PatronForm.h"
#include "ProgramaPrueba.h"
#include "VentanaEvolucion.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>
#include <fstream>
#include <functional>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// The next file dialog answered with `nombre` in `carpeta`; says whether it came.
void Responde(const std::filesystem::path& carpeta, const char* nombre, bool* visto) {
    // Call this before the command that opens the dialog. The folder and name are copied into the
    // handler, but `visto` is a bare pointer, so the caller's flag must outlive the answer.
    Cuando("QFileDialog", [carpeta, nombre, visto](QWidget* w) {
        *visto = true;
        auto* d = static_cast<QFileDialog*>(w);
        EligeEnDialogo(d, QString::fromStdString((carpeta / nombre).string()));
        // `QFileDialog` makes `accept()` protected while `QDialog` has it public; the call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(d)->accept();
    });
}

QAction* Accion(QWidget* w, const char* nombre) {
    // A missing action is recorded as a failure without stopping the test, and null is returned,
    // so callers check the pointer before triggering it.
    auto* a = w->findChild<QAction*>(nombre);
    EXPECT_NE(a, nullptr) << nombre;
    return a;
}

struct Caso {
    // Also forms the test's name and its folder names, so it must be unique among the cases and
    // hold only letters, digits or underscores.
    const char* orden;
    const char* escrito; // what the bare name "noche" becomes
    // Brings the program to the command and gives it; the dialog is answered.
    std::function<void(ProgramaPrueba&, const std::filesystem::path&)> da;
};

class DialogosGuardar : public ::testing::TestWithParam<Caso> {};

// The pattern window, from the run dialog's "&Patrones"; `f` works in it.
void EnPatrones(VentanaPrincipal& v, std::function<void(QDialog*)> f) {
    v.Accion("tb:reloj")->trigger();
    auto* evolu = v.findChild<EvoluForm*>();
    // A failed assertion here returns from this helper alone; the test body goes on and then fails
    // on the file that was not written.
    ASSERT_TRUE(evolu && evolu->isVisible());
    bool visto = false;
    // Registered before the click, because `visto` is checked as soon as `click()` returns. For
    // the same reason `f` and `visto` can be captured by reference.
    Cuando("ombrex::PatronForm", [&](QWidget* w) {
        visto = true;
        f(static_cast<QDialog*>(w));
        // `f` leaves the pattern window open, so it is dismissed here once the work in it is done.
        static_cast<QDialog*>(w)->reject();
    });
    evolu->Command1->click();
    evolu->hide();
    EXPECT_TRUE(visto);
}

TEST_P(DialogosGuardar, ABareNameTakesTheExtensionOfTheTypeChosen) {
    const Caso& c = GetParam();
    ProgramaPrueba prog(std::string("w_guardar_") + c.orden);
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    // A folder apart from the program's own, so that a file found in it comes from the path typed
    // in the dialog. For "Consignas" it is "w_guardar_Consignas_salida", where "noche.con" is
    // expected.
    const auto carpeta = CarpetaNueva(std::string("w_guardar_") + c.orden + "_salida");
    c.da(prog, carpeta);
    EXPECT_TRUE(std::filesystem::is_regular_file(carpeta / c.escrito)) << prog.ui.Ultimo();
    // The extension has to replace the bare name: a save that left "noche" as well would pass the
    // check above.
    EXPECT_FALSE(std::filesystem::exists(carpeta / "noche"));
}

INSTANTIATE_TEST_SUITE_P(
    Ordenes, DialogosGuardar,
    ::testing::Values(
        Caso{"GuardarComo", "noche.red",
             [](ProgramaPrueba& p, const std::filesystem::path& carpeta) {
                 bool visto = false;
                 Responde(carpeta, "noche", &visto);
                 p.Ventana().Accion("salvared")->trigger();
                 EXPECT_TRUE(visto);
             }},
        // A digitised network has no file yet: closing it asks for one.
        Caso{"CerrarRedDigitalizada", "noche.red",
             [](ProgramaPrueba& p, const std::filesystem::path& carpeta) {
                 VentanaPrincipal& v = p.Ventana();
                 // Set before closing the network the program starts with, so that a question
                 // about it is answered with No.
                 p.ui.respuestas = {Respuesta::No};
                 ASSERT_TRUE(v.comandos.CierraRed());
                 const auto puntos = p.carpeta / "puntos.dig";
                 std::ofstream(puntos) << "N1,100,200,10\nN2,500,150,12\n";
                 Digitaliza(v, puntos);
                 ASSERT_TRUE(estado().EstaRedAbierta) << p.ui.Ultimo();
                 ASSERT_TRUE(estado().RedModificada);
                 // This time the answer is Yes, which leads on to the file dialog; its handler is
                 // put in place before the close is triggered.
                 p.ui.respuestas = {Respuesta::Si};
                 bool visto = false;
                 Responde(carpeta, "noche", &visto);
                 v.Accion("cierrared")->trigger();
                 EXPECT_TRUE(visto);
                 EXPECT_FALSE(estado().EstaRedAbierta);
             }},
        Caso{"PatronApertura", "noche.evt",
             [](ProgramaPrueba& p, const std::filesystem::path& carpeta) {
                 EnPatrones(p.Ventana(), [&](QDialog* patron) {
                     bool visto = false;
                     Responde(carpeta, "noche", &visto);
                     if (QAction* a = Accion(patron, "guardar")) a->trigger();
                     EXPECT_TRUE(visto);
                 });
             }},
        Caso{"Consignas", "noche.con",
             [](ProgramaPrueba& p, const std::filesystem::path& carpeta) {
                 EnPatrones(p.Ventana(), [&](QDialog* patron) {
                     bool visto = false;
                     // The handlers nest as the windows do: this one waits for the set-point
                     // window, and only inside it is the file dialog's answer prepared.
                     Cuando("ConsignasEvolucion", [&](QWidget* w) {
                         Responde(carpeta, "noche", &visto);
                         if (QAction* a = Accion(w, "guardar")) a->trigger();
                         static_cast<QDialog*>(w)->reject();
                     });
                     // The text is compared with its mnemonic "&" included. If no button matches,
                     // nothing opens and `visto` stays false, which fails the check below.
                     for (QPushButton* b : patron->findChildren<QPushButton*>())
                         if (b->text() == "C&onsignas") b->click();
                     EXPECT_TRUE(visto);
                 });
             }},
        // The state browser's "Exportar..." after a time run, the text type chosen.
        Caso{"ExportarEvolucion", "noche.txt",
             [](ProgramaPrueba& p, const std::filesystem::path& carpeta) {
                 VentanaPrincipal& v = p.Ventana();
                 v.Accion("tb:reloj")->trigger();
                 auto* f = v.findChild<EvoluForm*>();
                 ASSERT_TRUE(f && f->isVisible());
                 CincoIntervalos(f);
                 auto* c = v.findChild<CriticosForm*>();
                 ASSERT_TRUE(c && c->isVisible());
                 bool visto = false;
                 // `Responde` leaves the dialog's type as it is, so this case has its own handler,
                 // which picks the text filter before giving the name.
                 Cuando("QFileDialog", [&](QWidget* w) {
                     visto = true;
                     auto* d = static_cast<QFileDialog*>(w);
                     d->selectNameFilter("Fichero de texto (*.txt)");
                     EligeEnDialogo(d, QString::fromStdString((carpeta / "noche").string()));
                     static_cast<QDialog*>(d)->accept();
                 });
                 c->exportar->trigger();
                 EXPECT_TRUE(visto);
                 evolucion::CierraTablas();
                 v.Accion("tb:QuitLeyCo")->trigger();
                 // Objects passed to `deleteLater()` wait for an event loop; this deletes them
                 // now, while the program they belong to still exists.
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             }}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.orden); });

} // namespace
