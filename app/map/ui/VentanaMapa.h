#pragma once
// The map window: the map picture with its scroll bars, the full redraw, the
// zoom box and zoom steps, the search circle, the background picture and the
// printing of the map. The main window hosts it in its MDI area.
#include "CierreMapa.h"
#include "DibujoMapa.h"
#include "EditorMapa.h"
#include "RedMapa.h"
#include "VistaMapa.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QScrollBar;
class QPrinter;

namespace ombrex::mapa {

// What a full redraw asks of the windows around the map; each does nothing
// until the main window wires it.
struct EnlacesMapa {
    std::function<void()> RestauraVisibilidadVentanas; // results view: legend and results windows again
    std::function<void()>
        FinDeResultados; // plain view: alarm report emptied, legend and results windows closed
    std::function<void(bool)> MenuLeyenda;                           // "Leyenda" enabled or not
    std::function<void(const std::string&)> GuardaEstado;            // undo point
    std::function<void(bool activo, bool marcado)> MenuMostrarNodos; // "Mostrar nodos"
};

class LienzoMapa;

class VentanaMapa : public QWidget {
    Q_OBJECT
  public:
    explicit VentanaMapa(QWidget* parent = nullptr);
    ~VentanaMapa() override;

    VistaMapa vista;
    AjustesMapa ajustes;
    // The editing of the map: mouse, selection, creation, deletion.
    EditorMapa editor;
    EnlacesMapa enlaces;
    EnlacesCierre enlacesCierre;
    // The network drawn; by default the program's network model.
    std::function<RedMapa()> FuenteRed;
    // A fresh picture of it (empty without a source).
    RedMapa RedActual() const { return FuenteRed ? FuenteRed() : RedMapa{}; }
    // The state that picks the view; by default the program state.
    std::function<EstadoVista()> FuenteEstado;

    // Opening a network: the view stored with it, or its whole extent.
    void MuestraRed();
    // Full redraw.
    void DibujaMapa();
    // After the view changed from outside (scale dialog, search): the scroll
    // bars follow it.
    void MuestraVistaActual();
    // The map drawn on an image of the given size, as the window would show it.
    QImage RenderizaImagen(QSize tamano);
    const QImage& Imagen() const { return cache_; }
    // Prints the visible window once per copy, each on its own page. False
    // when the printer failed (already reported).
    bool Imprime(QPrinter& impresora, int copias = 1);

    // Zoom steps and the zoom box mode (the main bar's "zoommas").
    void ZoomMas();
    void ZoomMenos();
    void ModoZoom(bool si);
    void centrapunto(float x, float y);
    // The search circle around a map point, until the next redraw.
    void circulin(float x, float y);
    // A red circle around a node at a map point (isolated nodes, alarms), until the next redraw.
    void MarcaNodo(float x, float y);
    const std::vector<QPointF>& MarcasNodos() const { return marcas_; }
    const std::vector<QPointF>& Circulos() const { return circulos_; }
    // The picture behind the map; false when it cannot be read (the map then
    // keeps the picture it had).
    bool PonFondo(const QString& fichero);
    void QuitaFondo() {
        hayFondo_ = false;
        DibujaMapa();
    }
    bool HayFondo() const { return hayFondo_; }

    // One new node painted on the cached picture (with its label when node
    // values are shown), without a full redraw.
    void PintaNodoNuevo(int tipo, int indice);
    // The conversion of twips at the picture's current size.
    Twips TwipsActuales() const;

    // Map point under a pixel of the picture.
    QPointF AMapa(QPointF px) const;
    // Where the visible window of the map lies on the picture: inside a
    // narrow border, so that nodes on the map's edges are drawn whole at the
    // whole-map zoom.
    QRectF AreaMapa() const;
    double MargenMapa() const;
    // A pixel of the picture's border, or off the picture, taken to the
    // nearest pixel of the visible window; left of the picture or below it,
    // a coordinate that would be negative on the map stays as it is.
    QPointF FueraDelBorde(QPointF px) const;
    // Where a release at a pixel lies: on the picture or off it.
    EditorMapa::Suelta LadoDeSuelta(QPointF px) const;
    static double MargenMapa(QSize picture);
    QWidget* Lienzo() const;

    // The file the save question writes to without asking; empty: a save dialog.
    std::string ficheroGuardado;
    // Set when the user cancelled the save question (the close-network command reads it).
    bool cierreRedCancelado = false;

  signals:
    void RatonPulsado(float x, float y, int boton, int mayusculas);
    void RatonMovido(float x, float y, int boton, int mayusculas);
    void RatonSoltado(float x, float y, int boton, int mayusculas);
    void DobleClic(float x, float y);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    friend class LienzoMapa;
    void EnlazaEditor();
    void Pinta(Pintor& p, const RedMapa& rm, const EstadoVista& ev, Twips tw, bool conFondo);
    void SincronizaBarras();
    void Coloca();
    EstadoVista Estado() const;

    LienzoMapa* lienzo_;
    QScrollBar* hs_;
    QScrollBar* vs_;
    QWidget* esquina_;
    QImage cache_;
    QImage fondo_;
    bool hayFondo_ = false;
    std::vector<QPointF> circulos_;
    std::vector<QPointF> marcas_;
    bool sincronizando_ = false;
    bool enVistaSorteo_ = false;
    int flechicasVisto_ = -99;

  public:
    // The user's "Mostrar nodos" kept while the chained-draw view hides the node symbols.
    int MostrarNodosGuardado = -1;
};

// The pointer shown for a map mode: drawn by the program itself.
QCursor CursorDe(Puntero p);

// The stored colours of the map window's load (black background, white pipes, …).
void ColoresDeFabrica(AjustesMapa& a);

} // namespace ombrex::mapa
