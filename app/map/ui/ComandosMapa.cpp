#include "ComandosMapa.h"

#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Red.h"
#include "Texto.h"
#include "TextoVista.h"
#include "VentanaMapa.h"
#include "Ventanas.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <thread>

namespace ombrex::mapa {

FicheroEntradaVisor& EntradaVisor() {
    static FicheroEntradaVisor e;
    return e;
}

bool ImprimeMapaEn(VentanaMapa& mapa, QPrinter& impresora) {
    // The copies are drawn here, one per page: passed on to the printer as
    // well, each copy would come out that many times again.
    const int copias = std::max(1, impresora.copyCount());
    impresora.setCopyCount(1);
    Ui().Ocupado(true);
    const bool ok = mapa.Imprime(impresora, copias);
    Ui().Ocupado(false);
    // The user's choice is what the next print dialog proposes.
    impresora.setCopyCount(copias);
    if (!ok)
        Ui().Mensaje(
            "Ocurrió un error durante la impresión.\n\rVerifique que la impresora está encendida y bien "
            "conectada al ordenador.\n\rNo se pudo escribir en la impresora.",
            "Ombrex", Icono::Ninguno);
    mapa.DibujaMapa();
    return ok;
}

void ImprimeMapa(VentanaMapa& mapa, QPrinter& impresora, int nodos, QWidget* padre) {
    if (nodos == 0) {
        Ui().Pita();
        return;
    }
    impresora.setCollateCopies(true);
    QPrintDialog dlg(&impresora, padre);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // The file entry stays out while a printer exists; with none it is the only way to print.
    dlg.setOption(QAbstractPrintDialog::PrintToFile, QPrinterInfo::availablePrinters().isEmpty());
    if (dlg.exec() != QDialog::Accepted) return;
    ImprimeMapaEn(mapa, impresora);
}

void AjustaPagina(QPrinter& impresora, QWidget* padre) {
    QPageSetupDialog dlg(&impresora, padre);
    dlg.exec();
}

bool LeeTextoVisor(const std::string& fichero, LineasVista& lineas, std::string* error) {
    std::string contenido;
    if (!LeeFicheroVista(fichero, contenido, error)) return false;
    // Results files and alarm reports are written in Windows-1252.
    LineasVista::Forma forma;
    forma.win1252 = true;
    lineas = LineasVista(std::move(contenido), forma);
    return true;
}

namespace {

// Fills a text box from the event loop, so that the program answers while a
// large file goes in; the status bar's progress shows how far it is. Each
// turn puts in pieces of whole lines, bounded in lines and in bytes (a block
// of the box costs as much as many bytes), until its time is up.
class RellenoVista : public QObject {
  public:
    RellenoVista(QPlainTextEdit* caja, LineasVista lineas)
        : QObject(caja), caja_(caja), lineas_(std::move(lineas)) {
        setObjectName("RellenoVista");
        // A zero timer rather than a posted call: a turn comes once the
        // window's own events (the user's, its drawing) are done, never
        // two turns in a row ahead of them.
        connect(&turnos_, &QTimer::timeout, this, [this] { Turno(); });
        turnos_.start(0);
        // While it fills, the box's scroll range needs no layout: after each
        // edit the box would otherwise lay out its last lines again, to know
        // how far it scrolls, and lines as wide as a shown line gets take
        // longer to lay out than the pieces take to go in.
        centrado_ = caja_->centerOnScroll();
        caja_->setCenterOnScroll(true);
    }
    ~RellenoVista() override { Ui().Progreso(0, 0); }

    // Stops the fill, the box as it was before it (while the box is whole).
    void Para() {
        turnos_.stop();
        caja_->setCenterOnScroll(centrado_);
        deleteLater();
    }

  private:
    void Turno() {
        // The box's scroll range as it was, in a turn of its own: it lays
        // out the last lines.
        if (lineas_.Terminado()) {
            Para();
            return;
        }
        QElapsedTimer t;
        t.start();
        while (PonPieza(caja_, lineas_) && !lineas_.Terminado() && t.elapsed() < kTurnoVistaMs) {
        }
        Ui().Progreso(static_cast<int>(lineas_.Dados() * 100 / std::max<std::size_t>(1, lineas_.Tamano())),
                      100);
    }

    QPlainTextEdit* caja_;
    LineasVista lineas_;
    QTimer turnos_;
    bool centrado_ = false;
};

// The threads that take apart the documents of closed boxes.
constexpr const char* kSueltaVista = "SueltaVista";

// Waits for every document still being taken apart: before the
// application's fonts go, which those documents still hold, and before the
// process ends (a test program keeps its application to the very end).
void EsperaSueltas() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    for (QThread* h : app->findChildren<QThread*>(kSueltaVista, Qt::FindDirectChildrenOnly)) {
        if (!h->isRunning() && !h->isFinished()) h->start();
        h->wait();
        delete h;
    }
}

// Takes `doc` (without a parent, and no longer in any box) apart on a
// thread of its own. It starts from the event loop, once the box that
// showed it is gone whole: the box's own parts let go of it first.
void SueltaDocumento(QTextDocument* doc) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        delete doc;
        return;
    }
    static const bool registrado = [app] {
        qAddPostRoutine(EsperaSueltas);
        QObject::connect(app, &QCoreApplication::aboutToQuit, EsperaSueltas);
        std::atexit(EsperaSueltas);
        return true;
    }();
    (void)registrado;
    QThread* h = QThread::create([doc] { delete doc; });
    h->setObjectName(kSueltaVista);
    h->setParent(app);
    doc->moveToThread(h);
    QObject::connect(h, &QThread::finished, h, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        h, [h] { h->start(QThread::LowPriority); }, Qt::QueuedConnection);
}

// A read-only box whose text, however long, never holds the window when
// the box goes: a document of a million lines takes a second to take apart.
class CajaVista : public QPlainTextEdit {
  public:
    explicit CajaVista(QWidget* padre) : QPlainTextEdit(padre) {
        setReadOnly(true);
        setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    ~CajaVista() override {
        QTextDocument* doc = document();
        doc->setParent(nullptr);
        setDocument(nullptr); // an empty one in its place
        SueltaDocumento(doc);
    }
};

} // namespace

QPlainTextEdit* NuevaCajaVista(QWidget* padre) {
    return new CajaVista(padre);
}

void EnSegundoPlano(const std::function<void()>& trabajo) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        trabajo();
        return;
    }
    // The window keeps drawing and its timers run; what the user does
    // waits until the work is done, as it would for a dialog.
    QEventLoop bucle;
    std::exception_ptr fallo;
    std::thread hilo([&] {
        try {
            trabajo();
        } catch (...) {
            fallo = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &bucle, [&bucle] { bucle.quit(); }, Qt::QueuedConnection);
    });
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
    hilo.join();
    if (fallo) std::rethrow_exception(fallo);
}

bool PonPieza(QPlainTextEdit* caja, LineasVista& lineas) {
    std::string pieza;
    if (!lineas.Siguiente(pieza, kLineasPiezaVista, kBytesPiezaVista)) return false;
    // The box's last line is its empty last block: each piece goes on there.
    QTextCursor c(caja->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QString::fromUtf8(pieza.data(), static_cast<qsizetype>(pieza.size())));
    return true;
}

void PonTextoVista(QPlainTextEdit* caja, LineasVista lineas) {
    // A fill still going on belongs to the text this one replaces.
    for (QObject* r : caja->findChildren<QObject*>("RellenoVista", Qt::FindDirectChildrenOnly)) {
        static_cast<RellenoVista*>(r)->Para();
        delete r;
    }
    caja->clear();
    // A read-only box needs no undo history of what goes in.
    caja->document()->setUndoRedoEnabled(false);
    // The first piece at once: a short text is then all there, a long one
    // shows its beginning while the rest goes in.
    const bool puesta = PonPieza(caja, lineas);
    // The caret where the view is, at the start: left at the end of what
    // went in, the box would lay out the lines about it when it takes the
    // focus, and keys would move from there.
    caja->moveCursor(QTextCursor::Start);
    if (!puesta || lineas.Terminado()) return;
    new RellenoVista(caja, std::move(lineas));
}

bool RellenandoVista(QPlainTextEdit* caja) {
    return caja->findChild<QObject*>("RellenoVista", Qt::FindDirectChildrenOnly) != nullptr;
}

namespace {

QPointer<QDialog>& VisorGlobal() {
    static QPointer<QDialog> v;
    return v;
}

// The dialogs' filter texts as the file dialog takes them.
QString Filtro(const QString& vb) {
    const QStringList p = vb.split('|', Qt::SkipEmptyParts);
    QStringList r;
    for (int i = 0; i + 1 < p.size(); i += 2)
        r << p[i];
    return r.join(";;");
}

void AbreVisor(const QString& tituloDialogo, const QString& filtro, const QString& caption, QWidget* padre) {
    Ui().TextoEstado("Especificar un fichero de entrada...");
    auto& e = EntradaVisor();
    QString inicio = QString::fromStdString(estado().UltimoDirectorio);
    if (!e.TituloFicheroEntrada.empty())
        inicio = QDir(inicio).filePath(QString::fromStdString(e.TituloFicheroEntrada));
    const QString f = VENTANA::NombreAbrir(padre, tituloDialogo, inicio, Filtro(filtro));
    if (f.isEmpty()) {
        Ui().TextoEstado("Listo");
        return;
    }
    estado().UltimoDirectorio = QFileInfo(f).absolutePath().toStdString();
    AbreEnVisor(f.toStdString(), caption, padre);
}

} // namespace

void AbreEnVisor(const std::string& fichero, const QString& caption, QWidget* padre) {
    Ui().TextoEstado("Leyendo fichero de entrada...");
    auto& e = EntradaVisor();
    e.FicheroEntrada = fichero;
    e.TituloFicheroEntrada = QFileInfo(QString::fromStdString(fichero)).fileName().toStdString();
    // Read and counted away from the window's thread: a file as large as
    // the bound takes long enough to be felt.
    const QPointer<QWidget> ventana(padre);
    LineasVista lineas;
    std::string error;
    bool leido = false;
    EnSegundoPlano([&] { leido = LeeTextoVisor(fichero, lineas, &error); });
    if (padre && !ventana) return;
    if (!leido) {
        MsgBox("No se pudo leer el fichero " + fichero + "\n" + error);
        return;
    }
    MuestraEnVisor(caption + QString::fromStdString(e.TituloFicheroEntrada), std::move(lineas), padre);
}

void MuestraEnVisor(const QString& titulo, LineasVista lineas, QWidget* padre) {
    auto& v = VisorGlobal();
    // A viewer closed in this very turn is on its way out: a new one.
    if (!v || !v->isVisible()) {
        v = new QDialog(padre);
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->setObjectName("resul2");
        new QVBoxLayout(v);
        v->resize(700, 500);
    }
    v->setWindowTitle(titulo);
    // Each text in a box of its own: the old box lets its text go without
    // holding the window, however long it was.
    delete v->findChild<QPlainTextEdit*>("Text1");
    QPlainTextEdit* t = NuevaCajaVista(v);
    t->setObjectName("Text1");
    t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    v->layout()->addWidget(t);
    PonTextoVista(t, std::move(lineas));
    v->show();
    v->raise();
    v->activateWindow();
}

QWidget* Visor() {
    return VisorGlobal();
}

void AbreResultados(QWidget* padre) {
    AbreVisor(
        "Abrir resultados",
        "Ficheros de resultados (*.sal)|*.sal|Ficheros de texto (*.txt)|*.txt|Todos los ficheros (*.*)|*.*|",
        "Resultados ", padre);
}

void AbreInformeAlarmas(QWidget* padre) {
    AbreVisor("Abrir informe de alarmas",
              "Ficheros informe de alarmas (*.ifa)|*.ifa|Ficheros de texto (*.txt)|*.txt|Todos los ficheros "
              "(*.*)|*.*|",
              "Informe de alarmas ", padre);
}

void AlternaFondo(VentanaMapa& mapa, const std::function<void(const QString&)>& caption, QWidget* padre) {
    if (mapa.HayFondo()) {
        if (caption) caption("Insertar &fondo");
        mapa.QuitaFondo();
        return;
    }
    Ui().TextoEstado("Especificar un fichero de fondo...");
    const QString f = VENTANA::NombreAbrir(
        padre, "Insertar fondo...", QString(),
        Filtro("Mapa de bits (*.bmp)|*.bmp|Archivos GIF (*.gif)|*.gif|Archivos JPEG (*.jpg)|*.jpg|"));
    if (f.isEmpty() || !QFileInfo(f).isFile()) return;
    if (caption) caption("Quitar &fondo");
    mapa.PonFondo(f);
}

} // namespace ombrex::mapa
