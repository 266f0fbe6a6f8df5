#include "ComandosMapa.h"

#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Red.h"
#include "Texto.h"
#include "VentanaMapa.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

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

std::string LeeTextoVisor(const std::string& fichero, bool* ok, std::string* error) {
    std::string contenido;
    const bool leido = LeeFicheroEntero(fichero, contenido, error);
    if (ok) *ok = leido;
    std::istringstream f(contenido);
    std::string texto, linea;
    while (f && std::getline(f, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        texto += linea;
        texto += "\r\n";
    }
    return texto;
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
    bool ok = false;
    std::string error;
    const std::string t = LeeTextoVisor(e.FicheroEntrada, &ok, &error);
    if (!ok) {
        MsgBox("No se pudo leer el fichero " + e.FicheroEntrada + "\n" + error);
        return;
    }
    // Results files and alarm reports are written in Windows-1252.
    MuestraEnVisor(caption + QFileInfo(f).fileName(), QString::fromStdString(texto::DesdeWin1252(t)), padre);
}

} // namespace

void MuestraEnVisor(const QString& titulo, const QString& texto, QWidget* padre) {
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
    QString limpio = texto;
    limpio.replace("\r\n", "\n");
    v->findChild<QPlainTextEdit*>("Text1")->setPlainText(limpio);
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
