/*
 * Builds a network's junction nodes from a free-format list of points. ImportaNodosTexto reads the
 * file and passes its text to ImportaNodosDeTexto, which empties the network, fills in the nodes,
 * rejects repeated labels, sets the map view, applies the optional shift and flip, and finally
 * checks the result as a stored network. Refusals go through Falla, which empties the network
 * again and ends the busy state.
 */
#include "digitaliza.h"

#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Texto.h"
#include "ficheros_red.h"
#include "lista_libre.h"

#include <cmath>
#include <unordered_map>

namespace ombrex::NETS {
namespace {

// The size is tested before narrowing, so a value such as 1e39, which no float can hold, is
// refused instead of converted.
bool Numero(ListaLibre& l, float& v) {
    double d = 0;
    if (!l.Numero(d) || std::fabs(d) > 3.4e38) return false;
    v = static_cast<float>(d);
    return true;
}

ResultadoDigitalizacion Falla(const std::filesystem::path& ruta, Red& r, bool idsRepetidos) {
    ResultadoDigitalizacion res;
    res.ErrorImportacionNodos = idsRepetidos;
    res.ErrorLecturaDigitalizacion = true;
    ficheros::VaciaParaLectura(r);
    // Repeated labels have already been reported by the caller, so this general message is kept
    // for the other failures.
    if (!idsRepetidos) {
        Ui().Pita();
        MsgBox("No se pudo abrir\n" + ruta.string() +
               "\nVerifique que la estructura del fichero es la indicada,\n"
               "que el separador decimal es el punto\ny que no tiene líneas en blanco.");
    }
    Ui().Ocupado(false);
    return res;
}

} // namespace

ResultadoDigitalizacion ImportaNodosDeTexto(const std::string& contenido, const std::filesystem::path& ruta,
                                            const OpcionesDigitalizacion& op, Red& r) {
    ficheros::VaciaParaLectura(r);
    estado().RedModificada = false;
    float mapX = 0, mapY = 0;
    ListaLibre l(contenido);
    int n = 0;
    while (!l.Fin()) {
        // Tested before the next point is read: a file with more points than MaxNodosUnion is
        // refused whole, not cut short.
        if (n >= r.MaxNodosUnion) return Falla(ruta, r, false);
        std::string id;
        float x = 0, y = 0, z = 0;
        if (op.IdNodo && !l.Texto(id)) return Falla(ruta, r, false);
        if (!Numero(l, x) || !Numero(l, y)) return Falla(ruta, r, false);
        if (op.CotaZ && !Numero(l, z)) return Falla(ruta, r, false);
        ++n;
        // Grows one slot at a time and keeps the nodes already read; the test above bounds the
        // growth.
        if (r.NodosUnion.Ultimo() < n) r.NodosUnion.RedimensionaConservando(n);
        auto& nodo = r.NodosUnion[n];
        nodo.X = x;
        nodo.Y = y;
        nodo.Cota = z;
        // Without labels in the file the third point becomes "NU3".
        nodo.Id = op.IdNodo ? id : "NU" + std::to_string(n);
        nodo.AlturaPiezomCalc = 0;
        nodo.Comentario = "(-)";
        if (x > mapX) mapX = x;
        if (y > mapY) mapY = y;
    }
    // Leaves a 15 % margin beyond the farthest point: a largest X of 1000 gives a map width of
    // 1150.
    mapX *= 1.15f;
    mapY *= 1.15f;
    r.NumNodosUnion = n;

    // The first node whose label comes again later names the pair.
    std::unordered_map<std::string, int> veces;
    for (int i = 1; i <= n; ++i)
        ++veces[r.NodosUnion[i].Id.Recortado()];
    for (int i = 1; i <= n; ++i) {
        const std::string id = r.NodosUnion[i].Id.Recortado();
        if (veces[id] > 1) {
            MsgBox("En el fichero hay al menos dos nodos con identificadores " + id + ".\n" +
                       "Esto no es admitido por OMBREX",
                   Icono::Aviso, "Atencion");
            return Falla(ruta, r, true);
        }
    }

    auto& v = r.Vista;
    v.MapXMax = mapX;
    v.MapYMax = mapY;
    v.XVis = mapX;
    v.YVis = mapY;
    v.ScaleLeft = 0;
    v.ScaleTop = 0;
    v.ScaleWidth = mapX;
    v.ScaleHeight = mapY;
    v.Scr = 100;
    v.PosicionVertical = 0;
    v.PosicionHorizontal = 0;
    // The shift comes before the flip because it changes MapYMax, which InvierteY reads.
    if (op.TraslacionAlOrigen) TrasladaAlOrigen(n, r);
    if (op.EsquinaSuperiorIzquierda) InvierteY(n, r);
    // A junction the network-file reader would refuse is refused here, so
    // that what is imported also opens again after it is saved.
    if (!ficheros::CompruebaRedGuardada(r, ajustes())) return Falla(ruta, r, false);
    estado().EstaRedAbierta = true;
    Ui().Ocupado(false);
    ResultadoDigitalizacion res;
    res.correcta = true;
    return res;
}

ResultadoDigitalizacion ImportaNodosTexto(const std::filesystem::path& ruta, const OpcionesDigitalizacion& op,
                                          Red& r) {
    Ui().Ocupado(true);
    std::string texto;
    if (!LeeFicheroEntero(ruta, texto)) return Falla(ruta, r, false);
    return ImportaNodosDeTexto(texto, ruta, op, r);
}

void TrasladaAlOrigen(int n, Red& r) {
    if (n <= 0) return;
    float xmin = r.NodosUnion[1].X, ymin = r.NodosUnion[1].Y;
    for (int i = 2; i <= n; ++i) {
        xmin = std::min(xmin, r.NodosUnion[i].X);
        ymin = std::min(ymin, r.NodosUnion[i].Y);
    }
    auto& v = r.Vista;
    // The margin is a twentieth of the span: with xmin 100 and MapXMax 1150, mx is 52.5 and the
    // leftmost node lands at X 52.5.
    const float mx = (v.MapXMax - xmin) / 20, my = (v.MapYMax - ymin) / 20;
    for (int i = 1; i <= n; ++i) {
        r.NodosUnion[i].X = r.NodosUnion[i].X - xmin + mx;
        r.NodosUnion[i].Y = r.NodosUnion[i].Y - ymin + my;
    }
    v.MapXMax = v.MapXMax - xmin + xmin / 20;
    v.MapYMax = v.MapYMax - ymin + ymin / 20;
}

// Mirrors within MapYMax, so with 1150 a Y of 1000 becomes 150; the map height must be set
// beforehand.
void InvierteY(int n, Red& r) {
    for (int i = 1; i <= n; ++i)
        r.NodosUnion[i].Y = r.Vista.MapYMax - r.NodosUnion[i].Y;
}

} // namespace ombrex::NETS
