/*
 * Asks in a small modal dialog which version of Kelvora a file belongs to and gives the answer as
 * a number. Elige builds the dialog, runs it and reads Variante only after acceptance, so 0 stands
 * for no choice. The complete version is checked from the start, so accepting at once gives 1.
 */
#include "DemCoKel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrex {

DemCoKel::DemCoKel(QWidget* padre) : QDialog(padre) {
    setWindowTitle(" KELVORA");
    auto* marco = new QGroupBox(QString::fromUtf8("Fichero en formato "), this);
    Completa = new QRadioButton(QString::fromUtf8("&KELVORA  (versión completa)"), marco);
    Demostracion = new QRadioButton(QString::fromUtf8("KELV&ORA  (versión demostración)"), marco);
    Completa->setChecked(true);
    auto* opciones = new QVBoxLayout(marco);
    opciones->addWidget(Completa);
    opciones->addWidget(Demostracion);

    Siguiente = new QPushButton("Siguiente >", this);
    Cancelar = new QPushButton("Cancelar", this);
    Siguiente->setDefault(true);
    connect(Siguiente, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Siguiente);
    botones->addWidget(Cancelar);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(marco);
    todo->addLayout(botones);
}

int DemCoKel::Variante() const {
    // Both buttons share the parent marco, so Qt keeps them exclusive and testing one is enough.
    return Demostracion->isChecked() ? 2 : 1;
}

int DemCoKel::Elige(QWidget* padre) {
    DemCoKel f(padre);
    // Escape and the close box reject, like "Cancelar".
    return f.exec() == QDialog::Accepted ? f.Variante() : 0;
}

} // namespace ombrex
