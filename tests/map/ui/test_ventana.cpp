#include "AplicacionQt.h"
#include "RedEjemplo.h"
#include "VentanaMapa.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPaintEngine>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace ombrex::mapa;

namespace {

QApplication& App() {
    return ombrex::prueba::AplicacionQt();
}

void Prepara(VentanaMapa& v) {
    v.FuenteRed = [] { return prueba::RedDeEjemplo(); };
    v.vista.MapXMax = 1150;
    v.vista.MapYMax = 1000;
    v.vista.VistaCompleta();
    v.ajustes.VerValoresNodos = true;
    v.ajustes.VerValoresElementos = true;
}

} // namespace

TEST(VentanaMapa, RedDeEjemploSeDibujaEnUnaImagen) {
    App();
    VentanaMapa v;
    Prepara(v);
    QImage img = v.RenderizaImagen(QSize(1000, 850));
    ASSERT_FALSE(img.isNull());
    const QString salida = QDir::current().filePath("mapa.png");
    EXPECT_TRUE(img.save(salida));
    // Not a blank picture: pipes in white on the black background.
    int claros = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (qGray(img.pixel(x, y)) > 200) ++claros;
    EXPECT_GT(claros, 150);
}

#include "ComandosMapa.h"
#include "FormulariosMapa.h"
#include "UiGuion.h"

#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextDocument>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <vector>

TEST(VentanaMapa, ImprimirEnPdfDaElMapa) {
    App();
    ombrex::UiGuion ui;
    VentanaMapa v;
    Prepara(v);
    v.resize(900, 700);
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QDir::current().filePath("mapa.pdf");
    QFile::remove(pdf);
    impresora.setOutputFileName(pdf);
    impresora.setCopyCount(3);
    // The printer's own count while the map is drawn: copies left to it would
    // each be printed three times over.
    std::vector<int> cuentas;
    v.FuenteRed = [&] {
        cuentas.push_back(impresora.copyCount());
        return prueba::RedDeEjemplo();
    };
    ASSERT_TRUE(ImprimeMapaEn(v, impresora));
    EXPECT_TRUE(ui.dichos.empty());
    ASSERT_FALSE(cuentas.empty());
    EXPECT_EQ(cuentas.front(), 1);
    EXPECT_EQ(impresora.copyCount(), 3); // the next print dialog proposes the user's choice
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.startsWith("%PDF"));
    // Three copies, three pages.
    EXPECT_EQ(datos.count("/Type /Page\n") + datos.count("/Type /Page\r") + datos.count("/Type /Page "), 3)
        << datos.count("/Type /Page");
}

namespace {

// A printer whose pages go to a recorder of the circles drawn on them, in
// page pixels.
class MotorQueAnota : public QPaintEngine {
  public:
    MotorQueAnota() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawEllipse(const QRectF& r) override { elipses.push_back(r); }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }
    std::vector<QRectF> elipses;
};

class ImpresoraQueAnota : public QPrinter {
  public:
    QPaintEngine* paintEngine() const override { return &motor; }
    mutable MotorQueAnota motor;
};

} // namespace

// The printed page shows the map as the screen does: a junction is as large,
// against the map, on the page as in the map window, whose visible window
// lies within a border of the picture.
TEST(VentanaMapa, LosSimbolosImpresosGuardanSuTamanoEnElMapa) {
    App();
    ombrex::UiGuion ui;
    VentanaMapa v;
    Prepara(v);
    v.resize(816, 616);
    v.show();
    QCoreApplication::processEvents();
    v.DibujaMapa();
    ASSERT_GT(v.MargenMapa(), 0);
    ImpresoraQueAnota impresora;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    // The page goes to the recorder; the file is named so that nothing goes elsewhere.
    struct Borra {
        QString f;
        ~Borra() { QFile::remove(f); }
    } pdf{QDir::current().filePath("simbolos.pdf")};
    impresora.setOutputFileName(pdf.f);
    ASSERT_TRUE(ImprimeMapaEn(v, impresora)) << ui.Ultimo();
    const RedMapa r = prueba::RedDeEjemplo();
    const auto& u = r.Nodos[NodoUnion][0];
    // The page's circles at the first junction: its symbol is the smallest.
    const Escala s = v.vista.EscalaMapa();
    const double ancho = impresora.width();
    const QPointF c((u.X - s.Izquierda) / s.Ancho * ancho, (u.Y - s.Arriba) / s.Alto * impresora.height());
    double diametro = 0;
    for (const QRectF& e : impresora.motor.elipses)
        if (QLineF(e.center(), c).length() < 1 && (diametro == 0 || e.width() < diametro))
            diametro = e.width();
    ASSERT_GT(diametro, 0) << impresora.motor.elipses.size() << " circles";
    // On screen the junction is 100 twips (at 15 a pixel) across at the node-size factor.
    const double pantalla = 100.0 / 15.0 * FactorDeTamano(v.ajustes.groscircu, 1.0f);
    EXPECT_NEAR(diametro / ancho, pantalla / v.AreaMapa().width(), 0.002 * pantalla / v.AreaMapa().width());
}

TEST(VentanaMapa, CapturaDeLaVentanaConLaRed) {
    App();
    VentanaMapa v;
    Prepara(v);
    v.resize(1000, 850);
    v.show();
    QCoreApplication::processEvents();
    v.DibujaMapa();
    const QPixmap foto = v.grab();
    EXPECT_TRUE(foto.save(QDir::current().filePath("ventana.png")));
    // The window's picture and an image rendered offscreen at the same size agree.
    const QImage a = v.Imagen();
    const QImage b = v.RenderizaImagen(a.size());
    EXPECT_EQ(a, b);
}

TEST(VentanaMapa, CajaDeZoomConElRaton) {
    App();
    ombrex::UiGuion ui;
    VentanaMapa v;
    Prepara(v);
    v.resize(816, 616); // a picture of 800 × 600 pixels
    v.show();
    QCoreApplication::processEvents();
    v.ModoZoom(true);
    QWidget* l = v.Lienzo();
    ASSERT_EQ(l->size(), QSize(800, 600));
    auto raton = [&](QEvent::Type t, QPointF p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(t, p, l->mapToGlobal(p), b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(l, &e);
    };
    raton(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    raton(QEvent::MouseMove, {300, 250}, Qt::NoButton, Qt::LeftButton);
    raton(QEvent::MouseButtonRelease, {300, 250}, Qt::LeftButton, Qt::NoButton);
    EXPECT_LT(v.vista.Scr, 100);
    EXPECT_TRUE(v.vista.BarrasActivas);
    EXPECT_NE(ui.estado.find("Tamaño seleccionado: "), std::string::npos);
}

// The background picture is read as every chosen file is: a pipe or a
// device is refused at once instead of hanging the program.
TEST(VentanaMapa, UnFondoQueNoEsUnFicheroSeRechaza) {
    App();
    ombrex::UiGuion ui;
    VentanaMapa v;
    Prepara(v);
    const QString fifo = QDir::current().filePath("fondo_tuberia.bmp");
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.toStdString().c_str(), 0600), 0);
    EXPECT_FALSE(v.PonFondo(fifo));
    EXPECT_FALSE(v.PonFondo("/dev/zero"));
    QFile::remove(fifo);
}

TEST(VentanaMapa, FondoYBusquedaConCirculo) {
    App();
    ombrex::UiGuion ui;
    VentanaMapa v;
    Prepara(v);
    v.resize(600, 500);
    QImage fondo(100, 100, QImage::Format_RGB32);
    fondo.fill(QColor(0, 80, 0));
    const QString f = QDir::current().filePath("fondo.bmp");
    ASSERT_TRUE(fondo.save(f));
    QString caption;
    EXPECT_TRUE(v.PonFondo(f));
    // The picture covers the map, inside the narrow border around it.
    EXPECT_EQ(v.Imagen().pixel(20, 20), QColor(0, 80, 0).rgb());
    AlternaFondo(v, [&](const QString& c) { caption = c; });
    EXPECT_EQ(caption, "Insertar &fondo");
    EXPECT_FALSE(v.HayFondo());
    EXPECT_EQ(v.Imagen().pixel(5, 5), QColor(0, 0, 0).rgb());
    // A search marks the node with a circle over the picture.
    v.show();
    QCoreApplication::processEvents();
    DialogoBusqueda dlg(v);
    dlg.cualo->setText("nu3");
    dlg.Buscar();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    const QImage foto = v.Lienzo()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    foto.save(QDir::current().filePath("busqueda.png"));
    EXPECT_NE(foto, v.Imagen().convertToFormat(QImage::Format_RGB32));
}

TEST(VentanaMapa, DialogoDeEscalaSobreLaRed) {
    App();
    ombrex::UiGuion ui;
    VentanaMapa v;
    Prepara(v);
    float dx = 0, dy = 0;
    EnlacesDialogos l;
    l.DesplazaRed = [&](float x, float y) { dx = x, dy = y; };
    DialogoEscala dlg(v, l);
    EXPECT_TRUE(dlg.despla->isEnabled());
    dlg.Control().DesplazamientoX = 10;
    dlg.Control().DesplazamientoY = 20;
    dlg.Control().DesplazamientoPendiente = -1;
    dlg.Text1->setText("1000");
    dlg.Text2->setText("900,5");
    dlg.sca->setValue(50);
    ASSERT_TRUE(dlg.Aceptar()) << ui.Ultimo();
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 20);
    EXPECT_FLOAT_EQ(v.vista.MapYMax, 900.5f);
    EXPECT_EQ(v.vista.Scr, 50);
    dlg.Text2->setText("x");
    EXPECT_FALSE(dlg.Aceptar());
    EXPECT_EQ(ui.Ultimo(), "Máximo valor de la Coordenada Y no válido");
}

TEST(VentanaMapa, VisorDeFicheros) {
    App();
    {
        std::ofstream f("informe.ifa", std::ios::binary);
        f << "Pase 1 : alarma\nPase 2 : otra\r\n";
    }
    ombrex::LineasVista lineas;
    ASSERT_TRUE(LeeTextoVisor("informe.ifa", lineas));
    std::string texto;
    EXPECT_TRUE(lineas.Siguiente(texto, 10, 1000));
    EXPECT_EQ(texto, "Pase 1 : alarma\nPase 2 : otra\n");
    std::string error;
    EXPECT_FALSE(LeeTextoVisor("no_existe.ifa", lineas, &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
    MuestraEnVisor("Resultados a.sal", ombrex::LineasVista("uno\r\ndos"));
    MuestraEnVisor("Informe de alarmas b.ifa", ombrex::LineasVista("tres"));
    ASSERT_TRUE(Visor());
    EXPECT_EQ(Visor()->windowTitle(), "Informe de alarmas b.ifa");
    EXPECT_EQ(Visor()->findChild<QPlainTextEdit*>("Text1")->toPlainText(), "tres\n");
    Visor()->close();
}

// A text opened over a long one is in the viewer at once, in the viewer's
// fixed font, from its start; the old text (and, once the viewer closes, the
// new one) is taken apart away from the window's thread, which a million
// lines would hold for a second.
TEST(VentanaMapa, VisorSueltaElTextoAnteriorFueraDelHiloDeLaVentana) {
    App();
    std::string largo;
    for (int i = 0; i < 20000; ++i)
        largo += "Nudo " + std::to_string(i) + "\r\n";
    MuestraEnVisor("Resultados a.sal", ombrex::LineasVista(largo));
    auto* caja = Visor()->findChild<QPlainTextEdit*>("Text1");
    for (int i = 0; i < 100000 && RellenandoVista(caja); ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(caja->document()->blockCount(), 20001);
    // Filled, it shows its start and scrolls as any box does.
    EXPECT_EQ(caja->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(caja->centerOnScroll());

    // Where each document is taken apart.
    struct Suelta {
        std::atomic<bool> hecho{false}, fuera{false};
    };
    auto vigila = [](QTextDocument* doc, Suelta& s) {
        QObject::connect(doc, &QObject::destroyed, [&s] {
            s.fuera = QThread::currentThread() != QCoreApplication::instance()->thread();
            s.hecho = true;
        });
    };
    // Until the document is gone, however long a busy machine keeps its
    // thread waiting; the bound only keeps a thread that never ends from
    // holding the suite.
    auto espera = [](const Suelta& s) {
        const QDeadlineTimer limite(120000);
        while (!s.hecho && !limite.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    };
    Suelta viejo, nuevo;
    vigila(caja->document(), viejo);
    MuestraEnVisor("Informe de alarmas b.ifa", ombrex::LineasVista("tres\r\ncuatro"));
    ASSERT_TRUE(Visor());
    EXPECT_EQ(Visor()->windowTitle(), "Informe de alarmas b.ifa");
    caja = Visor()->findChild<QPlainTextEdit*>("Text1");
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->toPlainText(), "tres\ncuatro\n");
    EXPECT_EQ(caja->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
    EXPECT_EQ(caja->document()->defaultFont(), caja->font());
    EXPECT_FALSE(caja->document()->isUndoRedoEnabled());
    EXPECT_TRUE(caja->isReadOnly());
    EXPECT_EQ(caja->textCursor().position(), 0);
    espera(viejo);
    EXPECT_TRUE(viejo.hecho);
    EXPECT_TRUE(viejo.fuera);

    vigila(caja->document(), nuevo);
    Visor()->close();
    espera(nuevo);
    EXPECT_FALSE(Visor());
    EXPECT_TRUE(nuevo.hecho);
    EXPECT_TRUE(nuevo.fuera);
}

TEST(VentanaMapa, ImpresoraQueFallaSeAvisa) {
    App();
    ombrex::UiGuion ui;
    VentanaMapa v;
    Prepara(v);
    QPrinter impresora;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName("/carpeta_que_no_existe/mapa.pdf");
    EXPECT_FALSE(ImprimeMapaEn(v, impresora));
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(
        ui.dichos[0].texto.rfind("Ocurrió un error durante la impresión.\n\rVerifique que la impresora está "
                                 "encendida y bien conectada al ordenador.\n\r",
                                 0),
        0u);
    EXPECT_FALSE(ui.ocupado);
}

#include "ArgumentosSolver.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "Red.h"

// The alarm report goes with the results: a redraw in the plain view empties
// it and the alarm window's list, one in result colours keeps it, and so does
// the redraw a failed pass of a draw series makes before any pass gave results.
TEST(VentanaMapa, APlainRedrawEmptiesTheAlarmReportButNotDuringADrawSeries) {
    App();
    struct Caso {
        int modoResultados;
        bool serie;
        bool vacia;
    };
    const Caso casos[] = {{0, false, true}, {1, false, false}, {0, true, false}};
    for (const Caso& c : casos) {
        VentanaMapa v;
        Prepara(v);
        int listados = 0;
        ombrex::Ganchos().VaciaListadoAlarmas = [&] { ++listados; };
        ombrex::estado().ModoResultados = c.modoResultados;
        ombrex::Argumentos().SerieEnCurso = c.serie;
        ombrex::EstadoCalc().InformeAlarmas = "Pase 1 : Se ha superado el máximo número de iteraciones.\r\n";
        v.DibujaMapa();
        EXPECT_EQ(ombrex::EstadoCalc().InformeAlarmas.empty(), c.vacia) << c.modoResultados << c.serie;
        EXPECT_EQ(listados, c.vacia ? 1 : 0) << c.modoResultados << c.serie;
    }
    ombrex::Ganchos().VaciaListadoAlarmas = nullptr;
    ombrex::estado().ModoResultados = 0;
    ombrex::Argumentos().SerieEnCurso = false;
    ombrex::EstadoCalc().InformeAlarmas.clear();
}
