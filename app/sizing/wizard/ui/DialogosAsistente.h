#pragma once
// The sizing wizard's file dialogs and the form DemCoKel, installed into the
// core's hooks (GanchosAsistente), and the main window's sizing commands.
//
// The page hooks (CargaPaginas, CargaEconoKel, OcultaPaginas) belong to the
// wizard's pages and are set where the pages are built.
#include <QString>

#include <string>

class QWidget;

namespace ombrex::asistente {

// Sets the dialog hooks, with `padre` as the dialogs' parent.
void InstalaDialogos(QWidget* padre);

// "&Dimensionado Kelvora...": the import of optimal diameters.
void ImportaKelvora(QWidget* padre);

// A filter of the system's form "text|pattern|text|pattern|" as Qt wants it:
// the texts (which name their patterns) joined by ";;".
QString FiltroQt(const std::string& filtro);

} // namespace ombrex::asistente
