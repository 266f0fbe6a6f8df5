// The program: the main window on the network named on the command line.
#include "Arranque.h"
#include "UiQt.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ombrex");
    ombrex::arranque::InstalaTraduccionQt();
    ombrex::UiQt ui;
    ombrex::InterfazUsuario* previa = ombrex::EstableceUi(&ui);
    int codigo = 0;
    {
        ombrex::arranque::Programa p;
        // The arguments Qt leaves once it has taken its own.
        QStringList argumentos;
        for (int i = 0; i < argc; ++i)
            argumentos << QString::fromLocal8Bit(argv[i]);
        const int r = ombrex::arranque::Inicia(p, argumentos);
        if (r >= 0) {
            codigo = r;
        } else {
            ui.padre = p.ventana.get();
            ui.estado = p.ventana->Estado();
            ui.progreso = p.ventana->Progreso();
            codigo = QApplication::exec();
        }
    }
    ombrex::EstableceUi(previa);
    return codigo;
}
