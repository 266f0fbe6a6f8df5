/*
 * Connects the core's hooks for file dialogs and the Kelvora version to Qt windows. ImportaKelvora
 * installs the hooks before it starts the import, so they are in place when it runs. Filters go
 * out through FiltroQt and paths come back through Elegido.
 */
#include "DialogosAsistente.h"

#include "Asistente.h"
#include "DemCoKel.h"
#include "ImportaKelvora.h"
#include "Ventanas.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>

namespace ombrex::asistente {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::optional<std::string> Elegido(const QString& ruta) {
    // Qt returns an empty path when the user cancels; nullopt passes that on.
    if (ruta.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(ruta).toStdString();
}

} // namespace

QString FiltroQt(const std::string& filtro) {
    const QStringList partes = Q(filtro).split('|');
    QStringList textos;
    // With "A|*.a|B|*.b|" the split gives five parts, the last one empty; i takes 0 and 2 and the
    // result is "A;;B".
    for (int i = 0; i + 1 < partes.size(); i += 2)
        textos << partes[i];
    return textos.join(";;");
}

void InstalaDialogos(QWidget* padre) {
    // The hooks outlive this call; the QPointer they capture turns null if the parent is destroyed
    // first.
    QPointer<QWidget> p(padre);
    auto& g = GanchosAsistente();
    g.DialogoGuardar = [p](const std::string& titulo, const std::string& filtro, const std::string& carpeta) {
        // The core asks before replacing a file; a bare name takes the chosen
        // type's extension first.
        return Elegido(VENTANA::NombreGuardar(p, Q(titulo), Q(carpeta), FiltroQt(filtro)));
    };
    g.DialogoAbrir = [p](const std::string& titulo, const std::string& filtro, const std::string& carpeta) {
        return Elegido(QFileDialog::getOpenFileName(p, Q(titulo), Q(carpeta), FiltroQt(filtro)));
    };
    g.DialogoMateriales = [p](const std::string& titulo, const std::string& carpeta) {
        return Elegido(QFileDialog::getOpenFileName(p, Q(titulo), Q(carpeta)));
    };
    g.EligeVarianteKelvora = [p] { return DemCoKel::Elige(p); };
}

void ImportaKelvora(QWidget* padre) {
    InstalaDialogos(padre);
    varsdi1::ImportaRedKelvora();
}

} // namespace ombrex::asistente
