// The Vandrel windows, opened as the program opens them: texts whole, and
// "&Cancelar" putting the data back.
#include "AplicacionQt.h"
#include "Asistente.h"
#include "DialogosVandrelQt.h"
#include "PaginasQt.h"
#include "RedDim.h"
#include "RevisaClement.h"
#include "UiGuion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// Called at the start of both tests, because Qt needs its application object before any widget is
// created.
void App() {
    AplicacionQt();
}

// Compares the whole text, "&" included, and returns the first match or nullptr. Callers that
// click the result directly rely on the button being there.
QAbstractButton* Boton(QWidget* w, const QString& texto) {
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->text() == texto) return b;
    return nullptr;
}

// Once the next modal window is up: its texts checked whole, its picture
// saved, then `luego` acts on it.
void AlAbrirse(const std::string& nombre, std::function<void(QWidget*)> luego) {
    // The zero timer fires when an event loop next runs, which is the modal window's own loop.
    // This function must therefore be called before the window is opened, as the opening call
    // blocks. The name and the action are captured by value because this function has returned by
    // then.
    QTimer::singleShot(0, [nombre, luego] {
        QWidget* w = QApplication::activeModalWidget();
        // A failed assert leaves just this lambda, so `luego` is not run and nothing presses a
        // button.
        ASSERT_NE(w, nullptr) << nombre;
        for (auto* l : w->findChildren<QLabel*>())
            if (l->isVisible() && !l->wordWrap()) {
                // A label narrower than its size hint has its text cut off. Hidden and
                // word-wrapped labels are left out, since for them the width says nothing about
                // that.
                EXPECT_GE(l->width(), l->sizeHint().width()) << nombre << ": " << l->text().toStdString();
            }
        w->grab().save(QString::fromStdString(std::string(OMBREX_TEST_WORK_DIR) + "/" + nombre + ".png"));
        luego(w);
    });
}

TEST(VentanasVandrel, OptionsDialogsOpenAndCancelPutsTheDataBack) {
    App();
    RedTresLineas();
    Hidrante("H1", 10, 0.01f);
    UiGuion ui;
    varsdi1::CargaAsistente();
    auto& d = dimensionado();
    d.ModoExportacion = -1;
    // With flow option 3 the grouped hydrants choice is on, so the fourth button can be expected
    // enabled like the others.
    d.OpcionCaudales = 3;
    vandrel::InstalaVentanas(nullptr);
    // Each dialog in turn from the options page: one change, then "&Cancelar".
    const std::vector<QString> botones = {QString::fromUtf8("Determinar Tuberías Instaladas"),
                                          QString::fromUtf8("Forzar rugosidades en tuberías"),
                                          QString::fromUtf8("Establecer longitudes equivalentes en tuberías"),
                                          QString::fromUtf8("Hidrantes múltiples agrupados")};
    // Steps through the page by calling itself from inside the callbacks: 0 to 3 open a dialog
    // each, 4 presses "&Siguiente >". The lambdas refer to this variable, so it has to live until
    // MuestraOpciones returns.
    std::function<void(std::size_t)> siguiente = [&](std::size_t i) {
        AlAbrirse("opciones" + std::to_string(i), [&, i](QWidget* w) {
            if (i == botones.size()) return (void)Boton(w, "&Siguiente >")->click();
            QAbstractButton* b = Boton(w, botones[i]);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isEnabled());
            // Queued before the click below, because the click does not return until the dialog
            // has closed.
            AlAbrirse("dialogo" + std::to_string(i), [&, i](QWidget* dlg) {
                // The field the dialog edits, changed, then put back by "&Cancelar".
                auto& c = red().Conducciones[1];
                // Three of the dialogs edit a 16-bit field that one pointer can reach. The
                // equivalent length (i == 2) is a float, so the pointer is null and that case is
                // handled apart.
                std::int16_t* campo = i == 0   ? &c.Instalada
                                      : i == 1 ? &c.RugosidadForzada
                                      : i == 3 ? &red().Hidrantes[1].NumHidrantesAgrupados
                                               : nullptr;
                const std::int16_t antes = campo ? *campo : 0;
                // Written straight to the network while the dialog is open, not through its
                // widgets. The old value can then come back only from the copy the dialog took,
                // for example Instalada 0, then 5, then 0.
                if (campo) *campo = 5;
                if (i == 2) c.LongitudEquivalente = 9;
                Boton(dlg, "&Cancelar")->click();
                if (campo) {
                    EXPECT_EQ(*campo, antes) << i;
                }
                if (i == 2) {
                    EXPECT_EQ(c.LongitudEquivalente, 0.0f);
                }
                // Queued after "&Cancelar", so by the time it fires the options page is the active
                // modal window again.
                siguiente(i + 1);
            });
            b->click();
        });
    };
    // Only queues the first step; the next call opens the page and blocks until the last step has
    // closed it.
    siguiente(0);
    vandrel::MuestraOpciones(nullptr);
    EXPECT_EQ(d.ExportacionAbortada, 0);
    // Every dialog was opened from the page, which stayed until "&Siguiente >".
    for (std::size_t i = 0; i <= botones.size(); ++i)
        EXPECT_TRUE(std::filesystem::exists(std::string(OMBREX_TEST_WORK_DIR) + "/opciones" +
                                            std::to_string(i) + ".png"))
            << i;
}

TEST(VentanasVandrel, ChoiceGuaranteeAndClementWindows) {
    App();
    RedTresLineas();
    UiGuion ui;
    varsdi1::CargaAsistente();
    vandrel::InstalaVentanas(nullptr);
    auto& d = dimensionado();
    d.LineasClement = {{7, 0.0123f, 0.01f}};
    // The question about reviewing the flows must be answered Yes, or the window expected below
    // would not open.
    ui.respuestas = {Respuesta::Si};
    AlAbrirse("clement", [](QWidget* w) { Boton(w, "&Aceptar")->click(); });
    GanchosAsistente().PreguntaRevisarCaudalesClement();
    // Accepting with nothing edited must not disturb the flow, for instance by rounding it through
    // its text.
    EXPECT_EQ(d.LineasClement[0].Caudal, 0.01f);

    AlAbrirse("garantias", [](QWidget* w) { Boton(w, "&Cancelar")->click(); });
    asistente::LlamaSelectiva();

    AlAbrirse("seleccion", [](QWidget* w) { Boton(w, "&Cancelar")->click(); });
    GanchosAsistente().MuestraSeleccionDimensionado();
    EXPECT_EQ(ui.Ultimo(), "No se ha creado el fichero KELVORA");
}

} // namespace
