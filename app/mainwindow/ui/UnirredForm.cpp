/*
 * Puts a two-page wizard dialog over the controller c_, which holds the pages, their folders and
 * the chosen files. Clicks and selections go to the controller first; Refresca then rebuilds the
 * title, the folder label and both lists from the controller's current page. The controller hides
 * the form through its Oculta callback. The widgets hold no state of their own that must outlive a
 * refresh.
 */
#include "UnirredForm.h"

#include "UiQt.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

namespace ombrex {

namespace {
const char* const Arriba = "..";
}

UnirredForm::UnirredForm(QWidget* padre) : QDialog(padre) {
    setObjectName("Unirred");
    setWindowTitle("Unir Redes...");
    setModal(false);
    auto* g = new QGridLayout(this);
    titulo_ = new QLabel(this);
    titulo_->setObjectName("Titulo");
    QFont f = titulo_->font();
    f.setBold(true);
    titulo_->setFont(f);
    g->addWidget(titulo_, 0, 0, 1, 2);
    carpeta_ = new QLabel(this);
    carpeta_->setObjectName("Carpeta");
    carpeta_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(carpeta_, 1, 0, 1, 2);
    carpetas_ = new QListWidget(this);
    carpetas_->setObjectName("Dir");
    ficheros_ = new QListWidget(this);
    ficheros_->setObjectName("File");
    g->addWidget(carpetas_, 2, 0);
    g->addWidget(ficheros_, 2, 1);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    volver_ = new QPushButton("<< Volver", this);
    volver_->setObjectName("Volver");
    siguiente_ = new QPushButton("Siguiente >>", this);
    siguiente_->setObjectName("Siguiente");
    siguiente_->setDefault(true);
    fila->addWidget(volver_);
    fila->addWidget(siguiente_);
    g->addLayout(fila, 3, 0, 1, 2);
    resize(560, 360);

    // A folder is entered by a double click or Enter, as in a folder list.
    connect(carpetas_, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
        const std::filesystem::path actual(c_.Actual().carpeta);
        const std::string nombre = S(it->text());
        // From "/redes/a" the entry ".." leads to "/redes", and "b" leads to "/redes/a/b". The
        // parent of a bare relative name such as "redes" is empty, and the page then stays in its
        // present folder.
        std::filesystem::path nueva = nombre == Arriba ? actual.parent_path() : actual / nombre;
        if (nueva.empty()) nueva = actual;
        c_.EligeCarpeta(nueva.string());
        Refresca();
    });
    connect(ficheros_, &QListWidget::currentTextChanged, this,
            [this](const QString& t) { c_.EligeFichero(S(t)); });
    // Page 2 is put away, on page 1, before the prefixes and the result file are asked for.
    c_.Oculta = [this] {
        Refresca();
        hide();
    };
    connect(volver_, &QPushButton::clicked, this, [this] {
        c_.Volver();
        Refresca();
    });
    connect(siguiente_, &QPushButton::clicked, this, [this] {
        c_.Siguiente();
        // The call may have run Oculta, which refreshes and hides by itself, so the disk is listed
        // again only while the controller counts as visible.
        if (c_.visible) Refresca();
    });
}

void UnirredForm::Muestra() {
    c_.Muestra();
    Refresca();
    // Centres the form on its parent: a parent of 1000 x 700 at (100, 100) and a form of 560 x 360
    // give (599, 449) - (279, 179) = (320, 270).
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    show();
    raise();
}

void UnirredForm::Refresca() {
    const Unirred::Pagina& p = c_.Actual();
    titulo_->setText(c_.pagina == 1 ? "RUTA DE LA PRIMERA RED A UNIR" : "RUTA DE LA SEGUNDA RED A UNIR");
    carpeta_->setText(QDir::toNativeSeparators(Q(p.carpeta)));
    // Without the blockers, clear() and setCurrentRow() would emit currentTextChanged, and
    // EligeFichero would overwrite the page's chosen file while p is still being read.
    const QSignalBlocker b1(carpetas_), b2(ficheros_);
    carpetas_->clear();
    // A root folder such as "/" has no relative part and so gets no ".." entry.
    if (std::filesystem::path(p.carpeta).has_relative_path()) carpetas_->addItem(Arriba);
    for (const std::string& s : Unirred::SubCarpetas(p.carpeta))
        carpetas_->addItem(Q(s));
    ficheros_->clear();
    for (const std::string& s : Unirred::FicherosRed(p.carpeta)) {
        ficheros_->addItem(Q(s));
        if (s == p.fichero) ficheros_->setCurrentRow(ficheros_->count() - 1);
    }
}

} // namespace ombrex
