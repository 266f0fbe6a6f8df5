#include "ComandosMapa.h"

#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Red.h"
#include "Texto.h"
#include "TextoVista.h"
#include "VentanaMapa.h"

#include <QDialog>
#include <QElapsedTimer>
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
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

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
        QTimer::singleShot(0, this, [this] { Turno(); });
    }
    ~RellenoVista() override { Ui().Progreso(0, 0); }

  private:
    void Turno() {
        QElapsedTimer t;
        t.start();
        do {
            if (!PonPieza(caja_, lineas_)) {
                deleteLater();
                return;
            }
        } while (t.elapsed() < kTurnoVistaMs);
        Ui().Progreso(static_cast<int>(lineas_.Dados() * 100 / std::max<std::size_t>(1, lineas_.Tamano())), 100);
        QTimer::singleShot(0, this, [this] { Turno(); });
    }

    QPlainTextEdit* caja_;
    LineasVista lineas_;
};

} // namespace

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
    for (QObject* r : caja->findChildren<QObject*>("RellenoVista", Qt::FindDirectChildrenOnly))
        delete r;
    caja->clear();
    // A read-only box needs no undo history of what goes in.
    caja->document()->setUndoRedoEnabled(false);
    // The first piece at once: a short text is then all there, a long one
    // shows its beginning while the rest goes in.
    if (!PonPieza(caja, lineas) || lineas.Terminado()) return;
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
    const QString f = QFileDialog::getOpenFileName(padre, tituloDialogo, inicio, Filtro(filtro));
    if (f.isEmpty()) {
        Ui().TextoEstado("Listo");
        return;
    }
    estado().UltimoDirectorio = QFileInfo(f).absolutePath().toStdString();
    Ui().TextoEstado("Leyendo fichero de entrada...");
    e.FicheroEntrada = f.toStdString();
    e.TituloFicheroEntrada = QFileInfo(f).fileName().toStdString();
    LineasVista lineas;
    std::string error;
    if (!LeeTextoVisor(e.FicheroEntrada, lineas, &error)) {
        MsgBox("No se pudo leer el fichero " + e.FicheroEntrada + "\n" + error);
        return;
    }
    MuestraEnVisor(caption + QFileInfo(f).fileName(), std::move(lineas), padre);
}

} // namespace

void MuestraEnVisor(const QString& titulo, LineasVista lineas, QWidget* padre) {
    auto& v = VisorGlobal();
    if (!v) {
        v = new QDialog(padre);
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->setObjectName("resul2");
        auto* l = new QVBoxLayout(v);
        auto* t = new QPlainTextEdit(v);
        t->setObjectName("Text1");
        t->setReadOnly(true);
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        l->addWidget(t);
        v->resize(700, 500);
    }
    v->setWindowTitle(titulo);
    PonTextoVista(v->findChild<QPlainTextEdit*>("Text1"), std::move(lineas));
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
    const QString f = QFileDialog::getOpenFileName(
        padre, "Insertar fondo...", QString(),
        Filtro("Mapa de bits (*.bmp)|*.bmp|Archivos GIF (*.gif)|*.gif|Archivos JPEG (*.jpg)|*.jpg|"));
    if (f.isEmpty() || !QFileInfo(f).isFile()) return;
    if (caption) caption("Quitar &fondo");
    mapa.PonFondo(f);
}

} // namespace ombrex::mapa
