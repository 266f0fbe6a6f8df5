// Before every test of the program tests: the windows an earlier test left
// behind are gone, the program-wide state is as a new process has it, and the
// work and user data folders are the program's own again.
#include "EstadoInicial.h"
#include "ReinicioPorPrueba.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <optional>
#include <string>

namespace ombrex::prueba {

namespace {

// An environment variable as the process had it before the first test.
struct Variable {
    const char* nombre;
    bool leida = false;
    std::optional<std::string> valor;

    void Restaura() {
        if (!leida) {
            leida = true;
            if (const char* v = std::getenv(nombre)) valor = v;
            return;
        }
        if (valor)
            setenv(nombre, valor->c_str(), 1);
        else
            unsetenv(nombre);
    }
};

void ReiniciaPrograma() {
    if (QApplication::instance()) {
        // A window with no owner outlives the main window of its test.
        QList<QPointer<QWidget>> sueltas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) sueltas << w;
        for (const QPointer<QWidget>& w : sueltas)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ReiniciaEstadoNucleo();
    static Variable variables[] = {Variable{"OMBREX_WORK_DIR", false, std::nullopt},
                                   Variable{"XDG_DATA_HOME", false, std::nullopt}};
    for (Variable& v : variables)
        v.Restaura();
}

[[maybe_unused]] const bool instalado = InstalaReinicio(&ReiniciaPrograma);

} // namespace

} // namespace ombrex::prueba
