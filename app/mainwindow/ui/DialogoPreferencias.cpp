/*
 * Builds the preferences dialog over a form model and its controller: user input is stored in the
 * model or passed to the controller, and Carga copies the model back into the widgets. Where a
 * change may show elsewhere in the form or close it, the handler ends in Tras, which reloads the
 * widgets and closes the dialog once the model is no longer Visible. Carga blocks the signals of
 * each widget it sets, so that loading is not taken for an edit. AbrePreferencias keeps the dialog
 * between openings and runs the controller's Abre, then Carga, then the modal loop.
 */
#include "DialogoPreferencias.h"

#include "VentanaFluidos.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrex::dialogos {

namespace {

// Reads the bytes as UTF-8, the encoding toStdString writes on the way back.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The settings' colours are red + 256·green + 65536·blue.
QColor AColor(long c) {
    // Red is the low byte: 33023 = 255 + 256·128 gives red 255, green 128, blue 0. Bits above the
    // lowest 24 are masked off.
    return QColor(static_cast<int>(c & 0xff), static_cast<int>((c >> 8) & 0xff), static_cast<int>((c >> 16) & 0xff));
}
// Undoes AColor; the alpha of the colour is dropped.
long DeColor(const QColor& c) {
    return c.red() + 256L * c.green() + 65536L * c.blue();
}

// A layout gives a label the advances of its text and no more, and the label
// clips its text to that room: a glyph drawn past them (a final "o", "r") is
// cut. On a screen whose fonts are hinted the drawn text runs longer than its
// measured advances, the more the longer it is ("Tolerancia adimensional del
// residuo" lost its last letter): the label asks for room that grows with
// its text.
class EtiquetaHolgada : public QLabel {
  public:
    using QLabel::QLabel;
    // Both hints are widened: a layout short of room may shrink the label to its minimum hint, and
    // the last letter would be cut again.
    QSize sizeHint() const override { return Holgada(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return Holgada(QLabel::minimumSizeHint()); }

  private:
    QSize Holgada(QSize s) const {
        // In a caption with a buddy '&' only marks the shortcut letter and takes no room, so it is
        // not measured. The copy is needed because remove() changes the string it is called on.
        const int largo = fontMetrics().horizontalAdvance(QString(text()).remove('&'));
        // Whole-number division: a text 200 pixels long gets 3 + 6 = 9 extra pixels, an empty one
        // gets 3.
        s.rwidth() += 3 + largo / 30;
        return s;
    }
};

// With a buddy, the letter after '&' becomes a shortcut that takes the focus to that widget;
// without one there is no shortcut. The label has no parent until a layout places it.
QLabel* Etiqueta(const QString& t, QWidget* compa = nullptr) {
    auto* l = new EtiquetaHolgada(t);
    l->setTextFormat(Qt::PlainText);
    if (compa) l->setBuddy(compa);
    return l;
}

QFont FuenteQt(const preferencias::FuenteEtiquetas& fu) {
    QFont f(Q(fu.Nombre.empty() ? std::string("Arial") : fu.Nombre));
    f.setPointSize(fu.Tamano > 0 ? fu.Tamano : 9);
    f.setBold(fu.Negrita);
    f.setUnderline(fu.Subrayado);
    f.setStrikeOut(fu.Tachado);
    return f;
}

// Becomes null by itself when the dialog is destroyed, for instance with its parent window, and
// AbrePreferencias then builds another.
QPointer<DialogoPreferencias> formPreferencias;

} // namespace

// ------------------------------------------------------------------ preview

class MuestraColores : public QWidget {
  public:
    // The preview keeps a reference to the form, not a copy: the form must outlive it, and an
    // update() is enough to show values just changed.
    explicit MuestraColores(const preferencias::FormularioPreferencias& f) : f_(f) {
        setObjectName("pifo");
        setMinimumSize(260, 230);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const auto& c = f_.ColoresPreferencias;
        p.fillRect(rect(), AColor(c[4]));
        // The sample lines are drawn as thick as the chosen groslin, so the preview shows
        // thickness and colour together.
        const int w = f_.groslin;
        auto linea = [&](long color, int y) {
            p.setPen(QPen(AColor(color), w));
            p.drawLine(20, y, width() - 20, y);
        };
        // The positions match the colour buttons of "Visualización". Index 4 is the background,
        // already painted, so the lines jump from 3 to 5; index 6 is the colour shown beside
        // "Goteros".
        linea(c[0], 20);
        linea(c[1], 45);
        linea(c[2], 70);
        linea(c[3], 95);
        linea(c[5], 120);
        linea(c[6], 145);
        auto texto = [&](bool nodos, const char* t, int y) {
            // The fonts come from the controller and not from f_. They are asked for at each
            // painting, so a newly chosen one appears with the next update().
            const auto fu = preferencias::ControlPreferencias::FuenteActual(nodos);
            p.setFont(FuenteQt(fu));
            p.setPen(AColor(fu.Color));
            p.drawText(10, y, QString::fromUtf8(t));
        };
        texto(true, "Nodos", 180);
        texto(false, "Elementos", 210);
    }

  private:
    const preferencias::FormularioPreferencias& f_;
};

// ------------------------------------------------------------------ the form

QLineEdit* DialogoPreferencias::Caja(kit::Caja& caja) {
    // Makes the edit box of one model box and records the pair in cajas, through which Carga later
    // refreshes text and colour. The address of the model box is kept, so that box must stay in
    // place as long as the dialog lives. The widget gets its parent when a layout takes it.
    auto* e = new QLineEdit;
    e->setObjectName(Q(caja.nombre));
    e->setFixedWidth(90);
    cajas[e] = &caja;
    // textEdited comes only from the user's typing, not from setText, so Carga cannot set off this
    // handler. Tras then shows the text and red mark that the model holds after the change.
    connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) {
        c_.CambiaTexto(*cajas[e], t.toStdString());
        Tras();
    });
    return e;
}

// Creates the widgets and their connections but loads no values: the dialog must go through Carga
// before it is shown. The controller is held by reference and has to outlive the dialog.
DialogoPreferencias::DialogoPreferencias(preferencias::ControlPreferencias& c, QWidget* padre)
    : QDialog(padre), c_(c) {
    setObjectName("frmOptions");
    setWindowTitle("Preferencias");
    setModal(true);
    auto& f = c_.f;
    auto U = [](const char* s) { return QString::fromUtf8(s); };

    tbsOptions = new QTabWidget;
    tbsOptions->setObjectName("tbsOptions");
    // A grid of (caption, box, unit) rows inside a titled frame.
    auto marco = [&](const char* titulo, std::initializer_list<std::tuple<const char*, kit::Caja*, const char*>> filas) {
        auto* g = new QGroupBox(U(titulo));
        auto* l = new QGridLayout(g);
        int fila = 0;
        // Rows are filled from 0 without gaps, so a caller that adds a widget below uses the
        // number of entries as its row.
        for (auto [t, caja, unidad] : filas) {
            QLineEdit* e = Caja(*caja);
            l->addWidget(Etiqueta(U(t), e), fila, 0);
            l->addWidget(e, fila, 1);
            if (unidad && *unidad) l->addWidget(Etiqueta(U(unidad)), fila, 2);
            ++fila;
        }
        return g;
    };
    auto pagina = [&](const char* titulo, const char* ayuda) {
        auto* w = new QWidget;
        // Tabs are numbered in the order of these calls, from 0 "Nodos" to 5 "Visualización".
        // VisiblePanel receives that number and Carga selects the tab f.pestana by it, so moving a
        // page changes what both mean.
        const int i = tbsOptions->addTab(w, U(titulo));
        if (ayuda) tbsOptions->setTabToolTip(i, U(ayuda));
        return w;
    };

    // "Nodos"
    {
        QWidget* w = pagina("Nodos", "Valores por defecto para nodos");
        auto* l = new QGridLayout(w);
        l->addWidget(marco("", {{"&Cota", &f.t1, "metros"}, {"D&otación", &f.t2, "m3 / s"},
                                {"A&lt. presión", &f.T3, "mca"}}),
                     0, 0);
        l->addWidget(marco("Apertura", {{"Super&f. regada (ha)", &f.tpr[0], ""},
                                        {"Ca&ud. fict. cont. (l/sha)", &f.tpr[1], ""},
                                        {"Rendimien&to", &f.tpr[2], ""}}),
                     1, 0);
        l->addWidget(marco("Balsas", {{"&Pendiente", &f.ba[0], ""},
                                      {"&Sección (m2)", &f.ba[1], ""},
                                      {"Niv.Má&x", &f.ba[2], ""},
                                      {"Ni&v.Min", &f.ba[3], ""},
                                      {"Niv.&Inic", &f.ba[4], ""}}),
                     0, 1);
        l->addWidget(marco("Regulación hidrantes", {{"Pr&esión consigna (mca)", &f.reg[0], ""},
                                                    {"Ks &Hidrante (s2/m5)", &f.reg[1], ""},
                                                    {"Parcela: &Ks ", &f.reg[2], ""},
                                                    {"&N", &f.reg[3], ""}}),
                     1, 1);
    }
    // "Elementos"
    {
        QWidget* w = pagina("Elementos", "Valores por defecto para elementos");
        auto* l = new QGridLayout(w);
        QGroupBox* con = marco("Conducciones", {{"D&iámetro (m)", &f.Diame, ""}, {"Rugo&sidad", &f.Rugo, ""}});
        aperauto = new QCheckBox(U("A&brir al crear"));
        aperauto->setObjectName("aperauto");
        // The two entries took rows 0 and 1, so the check box goes in row 2 across both columns.
        // The cast holds because marco gives its frames a QGridLayout.
        static_cast<QGridLayout*>(con->layout())->addWidget(aperauto, 2, 0, 1, 2);
        connect(aperauto, &QCheckBox::toggled, this, [this](bool si) { c_.f.aperauto = si; });
        l->addWidget(con, 0, 0);
        QGroupBox* bom = marco("Bombas", {{"Diá&metro brida", &f.tbo[0], "m"},
                                          {"A=", &f.tbo[1], ""},
                                          {"B=", &f.tbo[2], ""},
                                          {"C=", &f.tbo[3], ""}});
        ajustar = new QPushButton(U("Aj&ustar"));
        ajustar->setObjectName("ajustar");
        static_cast<QGridLayout*>(bom->layout())->addWidget(ajustar, 4, 1);
        // The controller works on the model alone; without Tras the boxes would go on showing the
        // values from before the adjustment.
        connect(ajustar, &QPushButton::clicked, this, [this] {
            c_.Ajustar();
            Tras();
        });
        l->addWidget(bom, 1, 0);
        l->addWidget(marco("Válvulas", {{"Diáme&tro", &f.tval[0], "m"},
                                        {"&Ks válv. abierta", &f.tval[1], "s2/m5"},
                                        {"&Presión consig", &f.tval[2], "mca"},
                                        {"Cauda&l límite", &f.tval[3], "m3/s"}}),
                     0, 1);
        l->addWidget(marco("Emisores", {{"&Cota", &f.temi[0], "m"},
                                        {"Diámetro", &f.temi[1], "m"},
                                        {"Rugos&idad", &f.temi[2], ""}}),
                     1, 1);
        l->addWidget(marco("Goteros", {{"Diametro", &f.Text10[0], "m"},
                                       {"Rugosidad", &f.Text10[1], ""},
                                       {"Dist. entre emisores", &f.Text10[2], "m"}}),
                     2, 0, 1, 2);
    }
    // "Parámetros"
    {
        QWidget* w = pagina("Parámetros", "Parámetros para el cálculo");
        auto* l = new QGridLayout(w);
        l->addWidget(marco("", {{"&Máximo número de iteraciones", &f.Text1, ""},
                                {"&Tolerancia adimensional del residuo", &f.Text3, ""},
                                {"&Valor de inicialización", &f.Text6, ""},
                                {"&Coeficiente de relajación", &f.Text7, ""},
                                {"C&oeficiente de condicionado", &f.Text8, ""}}),
                     0, 0, 2, 1);
        auto* err = new QGroupBox(U("Error dinámico"));
        auto* le = new QHBoxLayout(err);
        ed = new QComboBox;
        ed->setObjectName("ed");
        ed->addItems({"En alturas", "En caudales"});
        le->addWidget(ed);
        le->addWidget(Caja(f.Text4));
        // The position in the list is the stored value, 0 for "En alturas" and 1 for "En
        // caudales", so the order of the items must not change. activated answers only to the
        // user, not to setCurrentIndex.
        connect(ed, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { c_.f.ed = i; });
        l->addWidget(err, 0, 1);
        auto* ini = new QGroupBox(U("Tipo inicialización"));
        auto* li = new QHBoxLayout(ini);
        tin = new QComboBox;
        tin->setObjectName("tin");
        tin->addItems({"N. Reynolds", "Velocidad (excepto bombas)", "N. Reynolds (ex. bombas)"});
        li->addWidget(tin);
        // Stored by position too: "Velocidad (excepto bombas)" is 1.
        connect(tin, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { c_.f.tin = i; });
        l->addWidget(ini, 1, 1);
        fichite = new QCheckBox("Crear fichero de iteraciones");
        fichite->setObjectName("fichite");
        connect(fichite, &QCheckBox::toggled, this, [this](bool si) { c_.f.fichite = si; });
        l->addWidget(fichite, 2, 0);
    }
    // "Características"
    {
        QWidget* w = pagina("Características", nullptr);
        auto* l = new QGridLayout(w);
        QGroupBox* flu = marco("Datos del fluido", {{"&Viscosidad", &f.Text2, "Kg / m s"},
                                                    {"D&ensidad", &f.Text5, "Kg / m3"},
                                                    {"Presion  Vapor a 25º", &f.Text9, ""}});
        auto* gl = static_cast<QGridLayout*>(flu->layout());
        fluidos = new QPushButton("...");
        fluidos->setObjectName("fluidos");
        fluidos->setFixedWidth(30);
        gl->addWidget(Etiqueta(U("&Base de datos de fluidos"), fluidos), 3, 0, 1, 2);
        gl->addWidget(fluidos, 3, 2);
        connect(fluidos, &QPushButton::clicked, this, [this] {
            fluidos::ValoresFluido v;
            // The values count only when AbreFluidos answers true; otherwise the fluid boxes keep
            // what they had.
            if (AbreFluidos(this, v)) c_.PonFluido(v.viscosidad, v.densidad, v.vapor);
            Tras();
        });
        l->addWidget(flu, 0, 0);
        auto* per = new QGroupBox(U("Formulación para cálculo de pérdidas"));
        auto* lp = new QVBoxLayout(per);
        // Runs parallel to perdidas and kCodigosPerdidas: entry i gives the caption, and the code
        // at i is what gets stored. Reordering one list alone would tie a caption to another
        // formula.
        const char* nombres[] = {"&Laminar",  "&Hazen-Williams",  "La&minar + Hazen-Williams", "Blasi&us",
                                 "Ma&nning", "Darcy-&Weisbach", "Laminar + &Colebrook"};
        for (std::size_t i = 0; i < perdidas.size(); ++i) {
            perdidas[i] = new QRadioButton(U(nombres[i]));
            perdidas[i]->setObjectName(QString("Option%1").arg(preferencias::kCodigosPerdidas[i]));
            lp->addWidget(perdidas[i]);
            const int codigo = preferencias::kCodigosPerdidas[i];
            connect(perdidas[i], &QRadioButton::toggled, this, [this, codigo](bool si) {
                // A change of choice sends toggled twice, false from the button left and true from
                // the one taken; only the second may store its code.
                if (si) c_.f.tipoperdidas = codigo;
            });
        }
        auto* otras = new QRadioButton(U("&Otras monómicas"));
        otras->setEnabled(false);
        lp->addWidget(otras);
        l->addWidget(per, 0, 1, 2, 1);
        perbifu = new QCheckBox(U("Pérdidas en bi&furcaciones"));
        perbifu->setObjectName("perbifu");
        // Goes through the controller instead of writing the model directly. Carga then sets the
        // box from f.perbifu, so it shows what the controller left there, and its signal blocker
        // keeps this handler from calling itself.
        connect(perbifu, &QCheckBox::toggled, this, [this](bool si) {
            c_.PonBifurcaciones(si);
            Tras();
        });
        l->addWidget(perbifu, 1, 0);
    }
    // "Etiquetas"
    {
        QWidget* w = pagina("Etiquetas", "Denominación de nodos y elementos");
        auto* v = new QVBoxLayout(w);
        auto* g = new QGroupBox(U("Prefijos de etiquetas de nodos y elementos"));
        auto* l = new QGridLayout(g);
        // In the order of f.eti. The last entry, index 12, is the one without the four-character
        // limit below.
        const char* nombres[] = {"&Nodos de unión",     "&Embalses",  "&Balsas",     "&Hidrantes", "&Presión regulada",
                                 "&Consumo conocido", "D&oble condición", "&Sin condición", "E&misores",
                                 "Co&nducciones",      "&Válvulas",  "B&ombas",     "Consumo en ruta"};
        for (std::size_t i = 0; i < f.eti.size(); ++i) {
            QLineEdit* e = Caja(f.eti[i]);
            e->setFixedWidth(60);
            // The drip-lateral box has no input limit; its prefix is cut when stored.
            if (i < 12) e->setMaxLength(4);
            // Seven rows to a block, each block two columns wide: i = 8, "Emisores", falls in row
            // 1 with its caption in column 2 and its box in column 3.
            const int fila = static_cast<int>(i % 7), col = static_cast<int>(i / 7) * 2;
            l->addWidget(Etiqueta(U(nombres[i]), e), fila, col);
            l->addWidget(e, fila, col + 1);
        }
        v->addWidget(g);
        v->addStretch();
    }
    // "Visualización"
    {
        QWidget* w = pagina("Visualización", "Parámetros de visualización");
        auto* l = new QGridLayout(w);
        auto* col = new QGroupBox("Colores");
        auto* lc = new QVBoxLayout(col);
        // Caption i belongs to ColoresPreferencias[i], and the same index goes to EligeColor, so
        // the order here must follow that array.
        const char* nombres[] = {"Conducciones", "Valvulas", "Bombas", "Els. sin C.P.", "Fondo", "Selección"};
        for (std::size_t i = 0; i < colores.size(); ++i) {
            colores[i] = new QPushButton(U(nombres[i]));
            colores[i]->setFlat(true);
            colores[i]->setStyleSheet("text-align: left;");
            colores[i]->setObjectName(QString("color%1").arg(i));
            lc->addWidget(colores[i]);
            const int indice = static_cast<int>(i);
            connect(colores[i], &QPushButton::clicked, this, [this, indice] {
                // The dialog opens on the colour the form holds now, read at the click and not
                // when the button was made.
                const QColor q = QColorDialog::getColor(
                    AColor(c_.f.ColoresPreferencias[static_cast<std::size_t>(indice)]), this);
                // A cancelled dialog changes nothing.
                if (q.isValid()) c_.EligeColor(indice, DeColor(q));
                Tras();
            });
        }
        // "Goteros" shows its colour but has no colour dialog.
        auto* goteros = new QHBoxLayout;
        muestraGoteros = new QLabel;
        goteros->addWidget(muestraGoteros);
        goteros->addWidget(Etiqueta("Goteros"), 1);
        lc->addLayout(goteros);
        lc->addStretch();
        l->addWidget(col, 0, 0, 2, 1);
        auto* gro = new QGroupBox(U("Grosor de líneas"));
        auto* lg = new QVBoxLayout(gro);
        for (std::size_t i = 0; i < grosor.size(); ++i) {
            grosor[i] = new QRadioButton(QString::number(i + 1));
            grosor[i]->setObjectName(QString("optc%1").arg(i + 1));
            lg->addWidget(grosor[i]);
            const int g = static_cast<int>(i) + 1;
            // The stored thickness is the number on the button, index plus one. The signal of the
            // button being switched off is skipped; for the other one Tras reloads the form and
            // repaints the preview.
            connect(grosor[i], &QRadioButton::toggled, this, [this, g](bool si) {
                if (!si) return;
                c_.f.groslin = g;
                Tras();
            });
        }
        FleSen = new QCheckBox("Flechas de sentido");
        FleSen->setObjectName("FleSen");
        connect(FleSen, &QCheckBox::toggled, this, [this](bool si) { c_.f.FleSen = si; });
        lg->addWidget(FleSen);
        l->addWidget(gro, 0, 1);
        auto* tam = new QGroupBox(U("Tamaño de nodos"));
        auto* lt = new QVBoxLayout(tam);
        const char* tamanos[] = {"&Pequeño", "&Mediano", "&Grande"};
        for (std::size_t i = 0; i < tamano.size(); ++i) {
            tamano[i] = new QRadioButton(U(tamanos[i]));
            lt->addWidget(tamano[i]);
            // Sizes count from 1, so "Mediano" stores 2. No reload follows, as the preview draws
            // nothing that depends on the node size.
            const int t = static_cast<int>(i) + 1;
            connect(tamano[i], &QRadioButton::toggled, this, [this, t](bool si) {
                if (si) c_.f.groscircu = t;
            });
        }
        l->addWidget(tam, 1, 1);
        pifo = new MuestraColores(f);
        l->addWidget(pifo, 0, 2, 2, 1);
        fuenteNodos = new QPushButton("Fuente &nodos");
        fuenteElementos = new QPushButton("Fuente &els.");
        connect(fuenteNodos, &QPushButton::clicked, this, [this] { EligeFuente(true); });
        connect(fuenteElementos, &QPushButton::clicked, this, [this] { EligeFuente(false); });
        l->addWidget(fuenteNodos, 2, 0);
        l->addWidget(fuenteElementos, 2, 1);
    }
    // Connected only after the pages exist: adding the first tab already sends currentChanged,
    // when pifo has not been created yet.
    connect(tbsOptions, &QTabWidget::currentChanged, this, [this](int i) {
        c_.VisiblePanel(i);
        pifo->update();
    });
    // Ctrl+Tab steps the tabs wherever the focus is ("Aceptar" holds it on
    // opening), after the last back to the first.
    auto* siguiente = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // From the last of the six tabs, (5 + 1) % 6 = 0. The step goes through setCurrentIndex, so
    // the controller hears of it through currentChanged as with a click.
    connect(siguiente, &QShortcut::activated, this,
            [this] { tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count()); });

    // "Configuración"
    auto* conf = new QGroupBox(U("Configuración"));
    auto* lcf = new QGridLayout(conf);
    Command4 = new QPushButton("...");
    Command4->setObjectName("Command4");
    Command4->setFixedWidth(36);
    Command5 = new QPushButton("...");
    Command5->setObjectName("Command5");
    Command5->setFixedWidth(36);
    lcf->addWidget(Command4, 0, 0);
    // The button shows only "...", so its shortcut letter has to come from this caption, with the
    // button as buddy.
    lcf->addWidget(Etiqueta(U("&Definir estos parametros como predeterminados"), Command4), 0, 1);
    lcf->addWidget(Command5, 1, 0);
    lcf->addWidget(Etiqueta(U("&Recuperar los valores que originalmente ofrecía Ombrex."), Command5), 1, 1);
    // This button and the next act on the model through the controller, and the reload brings the
    // result into all the tabs, not just the visible one.
    connect(Command4, &QPushButton::clicked, this, [this] {
        c_.DefinePredeterminados();
        Tras();
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        c_.RecuperaOriginales();
        Tras();
    });

    cmdOK = new QPushButton("Aceptar");
    cmdOK->setObjectName("cmdOK");
    // Enter pressed in an edit box then counts as "Aceptar".
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancelar");
    cmdCancel->setObjectName("cmdCancel");
    cmdApply = new QPushButton("&Aplicar");
    cmdApply->setObjectName("cmdApply");
    // Aceptar does not close the window by itself: Tras does so only if f.Visible has become
    // false. Otherwise the dialog stays open, with the red marks and the focus the model asks for.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        c_.Aceptar();
        Tras();
    });
    connect(cmdApply, &QPushButton::clicked, this, [this] {
        c_.Aplicar();
        Tras();
    });
    // Takes the same way out as Escape, so the controller is told of the cancellation in one
    // place.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    botones->addWidget(cmdApply);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(tbsOptions);
    raiz->addWidget(conf);
    raiz->addLayout(botones);
}

// Works on a copy of the current font, changed by two dialogs in turn, and hands it to the
// controller only at the end. Cancelling the first leaves everything as it was; cancelling the
// second keeps the old colour but still takes the new font.
void DialogoPreferencias::EligeFuente(bool nodos) {
    auto fu = preferencias::ControlPreferencias::FuenteActual(nodos);
    bool ok = false;
    const QFont q = QFontDialog::getFont(&ok, FuenteQt(fu), this);
    // A cancelled font dialog changes nothing.
    if (!ok) return;
    const QColor color =
        QColorDialog::getColor(AColor(fu.Color), this, QString::fromUtf8("Color del texto"));
    fu.Nombre = q.family().toStdString();
    // pointSize() is -1 for a font measured in pixels; the former size is kept then.
    fu.Tamano = q.pointSize() > 0 ? q.pointSize() : fu.Tamano;
    fu.Negrita = q.bold();
    fu.Subrayado = q.underline();
    fu.Tachado = q.strikeOut();
    if (color.isValid()) fu.Color = DeColor(color);
    preferencias::ControlPreferencias::EligeFuente(nodos, fu);
    // No widget that Carga fills shows the font, so repainting the preview is enough and Tras is
    // not needed.
    pifo->update();
}

// Makes the widgets match the model. It runs after each typed character as well as on opening, so
// it must neither set off the handlers nor disturb the box being typed in.
void DialogoPreferencias::Carga() {
    const auto& f = c_.f;
    for (auto it = cajas.begin(); it != cajas.end(); ++it) {
        QLineEdit* e = it.key();
        const kit::Caja& c = *it.value();
        // Holds until the end of this turn of the loop, then the box sends its signals again.
        const QSignalBlocker b(e);
        // setText moves the cursor to the end, so writing an unchanged text would throw the user
        // out of the middle of a number at each key.
        if (e->text() != Q(c.texto)) e->setText(Q(c.texto));
        e->setStyleSheet(c.roja ? "color: red;" : "");
    }
    // Runs a setter with the widget's signals blocked. Inside this lambda f is the setter; in the
    // lambdas passed to it, f is the form.
    auto pon = [](auto* w, auto f) {
        const QSignalBlocker b(w);
        f(w);
    };
    pon(aperauto, [&](QCheckBox* w) { w->setChecked(f.aperauto); });
    pon(fichite, [&](QCheckBox* w) { w->setChecked(f.fichite); });
    pon(perbifu, [&](QCheckBox* w) { w->setChecked(f.perbifu); });
    pon(FleSen, [&](QCheckBox* w) { w->setChecked(f.FleSen); });
    pon(ed, [&](QComboBox* w) { w->setCurrentIndex(f.ed); });
    pon(tin, [&](QComboBox* w) { w->setCurrentIndex(f.tin); });
    for (std::size_t i = 0; i < perdidas.size(); ++i)
        pon(perdidas[i], [&](QRadioButton* w) {
            // Qt refuses to uncheck the marked button of an exclusive group. With exclusivity off
            // for a moment each button takes its own state, so a code that matches none of them
            // leaves them all unmarked.
            w->setAutoExclusive(false);
            w->setChecked(f.tipoperdidas == preferencias::kCodigosPerdidas[i]);
            w->setAutoExclusive(true);
        });
    // Here the group does the clearing: groslin 3 marks the button at index 2, which unmarks the
    // former one. That one's signals are not blocked, but its handler ignores a false.
    for (std::size_t i = 0; i < grosor.size(); ++i)
        pon(grosor[i], [&](QRadioButton* w) { w->setChecked(f.groslin == static_cast<int>(i) + 1); });
    for (std::size_t i = 0; i < tamano.size(); ++i)
        pon(tamano[i], [&](QRadioButton* w) { w->setChecked(f.groscircu == static_cast<int>(i) + 1); });
    auto muestra = [](long color) {
        QPixmap p(14, 14);
        p.fill(AColor(color));
        return p;
    };
    for (std::size_t i = 0; i < colores.size(); ++i) colores[i]->setIcon(QIcon(muestra(f.ColoresPreferencias[i])));
    // Index 6 has a label instead of a button, so the loop above does not reach it.
    muestraGoteros->setPixmap(muestra(f.ColoresPreferencias[6]));
    // With the signal blocked the page still changes, but the handler that calls VisiblePanel does
    // not run.
    pon(tbsOptions, [&](QTabWidget* w) { w->setCurrentIndex(f.pestana); });
    // The box is found by its name in the model; an empty foco leaves the focus where it is.
    if (!f.foco.empty())
        for (auto it = cajas.begin(); it != cajas.end(); ++it)
            if (it.value()->nombre == f.foco) it.key()->setFocus();
    pifo->update();
}

// The common end of the handlers that go through the controller and may alter or close the form.
// It closes with accept() and not reject(), which would report a cancellation to the controller
// after an "Aceptar".
void DialogoPreferencias::Tras() {
    Carga();
    if (!c_.f.Visible) accept();
}

// "Cancelar", Escape and the window's close button all arrive here. The controller cancels first,
// then the base class hides the dialog and ends exec().
void DialogoPreferencias::reject() {
    c_.Cancelar();
    QDialog::reject();
}

// Null until the first AbrePreferencias, and again if the dialog has been destroyed.
DialogoPreferencias* FormPreferencias() {
    return formPreferencias;
}

void AbrePreferencias(QWidget* padre, int pestana) {
    auto& c = preferencias::Preferencias();
    // Closing only hides the dialog, so later calls reuse it; `padre` counts only in the call that
    // creates it.
    if (!formPreferencias) formPreferencias = new DialogoPreferencias(c, padre);
    // Must come before Carga, or the widgets would show the model as the previous opening left it.
    c.Abre(pestana);
    formPreferencias->Carga();
    // Each opening begins a fresh window: no stale red marks or focus.
    c.f.foco.clear();
    // After Carga, which may itself put the focus in a box.
    formPreferencias->cmdOK->setFocus();
    // Returns once the dialog is closed. The result is not needed, since the controller has
    // already dealt with accepting or cancelling.
    formPreferencias->exec();
}

} // namespace ombrex::dialogos
