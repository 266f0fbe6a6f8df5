// The drip-lateral dialog and the drawing of a new lateral.
#include "VentanaGoteo.h"

#include "Ajustes.h"
#include "Elementos.h"
#include "Enganches.h"
#include "KORBA.h"
#include "Texto.h"
#include "ficheros.h"
#include "noveda.h"

#include <cmath>
#include <utility>

namespace ombrex::dialogos {

namespace {
// Label passed to the undo store. The stretch editor's writes and the dialog's own store share one
// undo point, so it covers both.
const char* const AccionGoteo = "Cambios en Ventana Gotero";
// Element code of a lateral. TipoElementoActual holds K for a lateral already in the network and
// -K for one just drawn and not yet stored; Completo tells the two cases apart by that sign.
constexpr int K = CodigoTipoElemento::ConsumoEnRuta;

// The stretches of a lateral in use: 1 … NumSubnodos + 1, within the list.
int Tramos(const RegConsumoEnRuta& g) {
    // A lateral with n sub-nodes has n + 1 stretches, but its list may hold fewer. With 4
    // sub-nodes and 3 stored stretches this gives 3, so loops up to it stay inside the list.
    return std::min<int>(g.NumSubnodos + 1, g.Subelementos.Ultimo());
}

std::array<std::string, 6> Fila(int j, const RegSubelementoRuta& s) {
    return {std::to_string(j),      s.Fabricante.Recortado(), s.Material.Recortado(),
            kit::Texto(s.Longitud), kit::Texto(s.ExpEmisor),  kit::Texto(s.CoefEmisor)};
}

std::array<std::string, 6> Cabeceras() {
    std::array<std::string, 6> c;
    for (std::size_t j = 0; j < c.size(); ++j)
        c[j] = CabecerasGoteo[j];
    return c;
}
} // namespace

// One instance, built on the first call and used from then on. The drawing relies on this: start
// node, mode and undo flag set by one call are read by later ones.
ControlGoteo& VentanaGoteo() {
    static ControlGoteo c;
    return c;
}

void InvierteGotero(RegConsumoEnRuta& g) {
    InvierteExtremos(g);
    const int n = std::min<int>(g.NumSubnodos, g.Subnodos.Ultimo());
    // Without sub-nodes there is a single stretch, so exchanging the ends is the whole reversal.
    if (n <= 0) return;
    // The loops read from a copy because they overwrite positions that are still to be read. With
    // 2 sub-nodes and 3 stretches, sub-nodes 1 and 2 change places, stretches 1 and 3 do too, and
    // stretch 2 stays.
    const Arreglo1<RegSubnodoRuta> nodos = g.Subnodos;
    for (int k = 1; k <= n; ++k)
        g.Subnodos[k] = nodos[n + 1 - k];
    const int t = Tramos(g);
    const Arreglo1<RegSubelementoRuta> tramos = g.Subelementos;
    for (int k = 1; k <= t; ++k)
        g.Subelementos[k] = tramos[t + 1 - k];
}

// Cuts the stretch buffer back to one element. The point count NumSubNodosNuevos is not touched
// here.
void ControlGoteo::VaciaDibujo(EstadoPrograma& e) {
    e.SubelementoEnEdicion.Redimensiona(1);
}

void ControlGoteo::PuntoDeshacer() {
    // The flag makes later calls do nothing until an opening clears it, so the state kept is the
    // one from before the first write.
    if (deshacerTomado_) return;
    deshacerTomado_ = true;
    LlamaGancho(Ganchos().GuardaEstado, std::string(AccionGoteo));
}

// ---------------------------------------------------------------- opening

void ControlGoteo::Carga(const RegConsumoEnRuta& g, int donde) {
    const Red& r = red();
    f.Text1.gris = f.Text4.gris = f.longitud.gris = false;
    kit::Cambia(f.Text1, g.Id.Recortado());
    kit::Cambia(f.Text2, g.Comentario.Recortado());
    f.empieza = noveda::IdNodo(g.TipoNodoInicial, g.IndNodoInicial, r);
    f.acaba = noveda::IdNodo(g.TipoNodoFinal, g.IndNodoFinal, r);
    kit::Cambia(f.longitud, kit::Texto(g.LongitudTotal));
    kit::Cambia(f.Text4, std::to_string(g.NumSubnodos + 1));
    f.filas.assign(1, Cabeceras());
    const int t = Tramos(g);
    // Mode 2 repeats stretch 1 in every row, since one description applies to the whole lateral.
    // Otherwise row j shows stretch j, and a row beyond the stored stretches shows only its
    // number: with 3 sub-nodes and 2 stored stretches, rows 3 and 4 are bare.
    for (int j = 1; j <= g.NumSubnodos + 1; ++j) {
        const int de = donde == 2 ? 1 : j;
        f.filas.push_back(de <= t ? Fila(j, g.Subelementos[de])
                                  : std::array<std::string, 6>{std::to_string(j)});
    }
}

void ControlGoteo::SacaVentanaGotero(int donde, int indice) {
    Red& r = red();
    if (indice < 1 || indice > r.NumConsumosEnRuta || !r.ConsumosEnRuta.Valido(indice)) return;
    // VerModificar keeps `fila` set while the stretch editor is open, so a mode 1 call arriving
    // then is a refresh of the visible dialog. It must not clear the undo flag, or the same
    // opening would take a second undo point.
    const bool refresco = donde == 1 && fila != 0;
    // Mode 2 follows the stretch editor's store, which took the undo point.
    if (!refresco && donde != 2) deshacerTomado_ = false;
    dedonde = donde;
    const RegConsumoEnRuta& g = r.ConsumosEnRuta[indice];
    const bool seleccion = donde == 2 || donde == 4;
    f.Text1.habilitada = !seleccion;
    f.Titulo = seleccion ? std::string("Elemento Consumo en Ruta") : "Gotero " + g.Id.str();
    IndiceElementoActual = indice;
    r.TipoElementoActual = K;
    // The end nodes are shown again as stored, or blank in mode 4, so a pending exchange has to be
    // dropped with them, on a refresh too.
    camgo = 0;
    // The count is the lateral's own: it is never typed.
    f.Text4.habilitada = false;
    f.longitud.habilitada = donde == 1;
    // A selection has no common values to show. The boxes start empty, and Parcial reads an empty
    // comment as "leave each lateral's own".
    if (donde == 4) {
        for (kit::Caja* c : {&f.Text1, &f.Text2, &f.Text4, &f.longitud})
            kit::Cambia(*c, "");
        f.empieza.clear();
        f.acaba.clear();
        f.Text1.gris = f.Text4.gris = f.longitud.gris = true;
        VentanaSubnodos().Vacia();
        f.filas.assign(1, Cabeceras());
        f.filas.push_back({"1"});
    } else {
        Carga(g, donde);
    }
    // After a stretch has changed, the box proposes the sum of the stretches instead of the stored
    // total: 10, 12.5 and 10 give 32.5. The record takes it only when the dialog is accepted.
    // Returning here leaves `fila` set, so a further call is again a refresh.
    if (refresco) {
        float suma = 0;
        for (int j = 1; j <= Tramos(g); ++j)
            suma += g.Subelementos[j].Longitud;
        kit::Cambia(f.longitud, kit::Texto(suma));
        return;
    }
    // All stretches count as equal to the first in mode 2: 4 sub-nodes and a first stretch of 2.5
    // m show 12.5 m. AlmacenaDatosEnGotero uses the same rule for each selected lateral.
    if (donde == 2 && Tramos(g) >= 1)
        kit::Cambia(f.longitud,
                    kit::Texto(static_cast<float>(g.NumSubnodos + 1) * g.Subelementos[1].Longitud));
    fila = 0;
    f.CommandButton1Habilitado = donde != 2;
    f.Visible = true;
    f.foco = "Command1";
    if (Muestra) Muestra();
}

void ControlGoteo::AbreDesdeMapa(int donde, int indice) {
    Red& r = red();
    if (indice < 1 || indice > r.NumConsumosEnRuta) return;
    IndiceElementoActual = indice;
    r.TipoElementoActual = K;
    switch (donde) {
    case 2:
        // SacaVentanaGotero does not clear the flag in mode 2, and the stretch editor writes
        // before the dialog appears, so the opening has to clear it here.
        deshacerTomado_ = false;
        dedonde = 2;
        fila = 0;
        VentanaSubnodos().Rellena(2, 1);
        break;
    case 4:
        VentanaSubnodos().Rellena(4, 1);
        SacaVentanaGotero(4, indice);
        break;
    default:
        SacaVentanaGotero(1, indice);
        break;
    }
}

// ---------------------------------------------------------------- events

void ControlGoteo::EligeFila(int filaGrid, bool todas) {
    // No row is chosen for a click on the header row, a row outside the grid or a selection of the
    // whole grid; VerModificar then only shows its message.
    fila = 0;
    if (todas) return;
    if (filaGrid > 0 && filaGrid < static_cast<int>(f.filas.size())) fila = filaGrid;
}

void ControlGoteo::VerModificar() {
    if (fila == 0) {
        MsgBox("Debe seleccionar una sola linea del cuadro.", Icono::Ninguno);
        return;
    }
    ControlSubnodos& s = VentanaSubnodos();
    s.Rellena(dedonde, fila);
    s.f.Visible = true;
    if (s.Muestra) s.Muestra();
    // Cleared only once the modal editor has closed. While it is set, SacaVentanaGotero(1, …)
    // refreshes instead of opening; left set, the next opening would be taken for a refresh and
    // never show the dialog.
    fila = 0;
}

// Only the names on screen change places here; the network is reversed by InvierteGotero when the
// dialog is accepted. A second click brings camgo from 1 back to 0 and cancels the reversal.
void ControlGoteo::Inver() {
    camgo = 1 - camgo;
    std::swap(f.empieza, f.acaba);
}

void ControlGoteo::CambiaTexto(kit::Caja& c, std::string texto) {
    // The box is recognised by its address, so `c` must be a box of this form for the Id and
    // comment limits to apply.
    if (&c == &f.Text1) texto = kit::Corta(kit::Recorta(texto), AnchoId);
    if (&c == &f.Text2) texto = kit::Corta(kit::Recorta(texto), AnchoComentario);
    kit::Cambia(c, std::move(texto));
}

// ---------------------------------------------------------------- storing

void ControlGoteo::AlmacenaDatosEnGotero(int indic, float reslon) {
    Red& r = red();
    EstadoPrograma& e = estado();
    RegConsumoEnRuta& g = r.ConsumosEnRuta[indic];
    // A selection shares everything here but the Id, which each lateral keeps.
    if (dedonde != 2) g.Id = texto::Clave(f.Text1.texto);
    if (kit::EnBlanco(f.Text2)) kit::Cambia(f.Text2, "=");
    g.Comentario = kit::Recorta(f.Text2.texto);
    // A new lateral takes its geometry and stretches from the drawing buffers: n points and n + 1
    // stretches. Each copy loop also stops at the end of its buffer, leaving the remaining entries
    // as the resize made them.
    if (dedonde == 3) {
        const int n = e.NumSubNodosNuevos;
        g.LongitudTotal = reslon;
        g.NumSubnodos = static_cast<std::int16_t>(n);
        g.Subnodos.Redimensiona(n);
        g.Subelementos.Redimensiona(n + 1);
        for (int k = 1; k <= n && k <= e.SubNodosEnEdicion.Ultimo(); ++k) {
            const RegSubnodoRuta& p = e.SubNodosEnEdicion[k];
            g.Subnodos[k].X = p.X, g.Subnodos[k].Y = p.Y, g.Subnodos[k].Cota = p.Cota;
        }
        for (int k = 1; k <= n + 1 && k <= e.SubelementoEnEdicion.Ultimo(); ++k) {
            RegSubelementoRuta s = e.SubelementoEnEdicion[k];
            // The calculated results are cleared, as no calculation has included this lateral yet.
            s.PerdidaCargaCalc = s.CaudalEntrada = s.CaudalSalida = s.VelocidadCalc = 0;
            g.Subelementos[k] = s;
        }
    }
    // The total follows each lateral's own count and the first stretch of the one shown, not
    // `reslon`. At 2.5 m per stretch, laterals with 3 and 9 sub-nodes get 10 m and 25 m.
    if (dedonde == 2) {
        const RegConsumoEnRuta& mostrado = r.ConsumosEnRuta[IndiceElementoActual];
        if (mostrado.Subelementos.Ultimo() >= 1)
            g.LongitudTotal = static_cast<float>(g.NumSubnodos + 1) * mostrado.Subelementos[1].Longitud;
    }
    // The reversal must follow the copy, since it reorders the arrays just filled. The drawing
    // buffer is emptied last because the copy reads it.
    if (camgo == 1) InvierteGotero(g);
    VaciaDibujo(e);
}

// Every check comes before PuntoDeshacer, so a refused dialog takes no undo point and leaves the
// network unchanged. The modes differ only in what they store afterwards.
bool ControlGoteo::Completo() {
    Red& r = red();
    const bool nuevo = r.TipoElementoActual == -K;
    kit::Cambia(f.Text1, texto::Clave(f.Text1.texto));
    if (dedonde != 2 && !VerificaIdElem(f, f.Text1, r.TipoElementoActual, IndiceElementoActual, r)) {
        f.foco = f.Text1.nombre;
        return false;
    }
    const auto lon = kit::Numero(f.longitud);
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negatives.
    if (!lon || !(*lon > 0)) return kit::Rechaza(f, nullptr, "Longitud no válida", kit::Forma::SinMarca);
    if (*lon > LongitudMaximaRamal)
        return kit::Rechaza(f, nullptr, TextoLongitudMaximaRamal, kit::Forma::SinMarca);
    const auto num = kit::Numero(f.Text4);
    if (!num || !(*num > 0) || *num != std::floor(*num))
        return kit::Rechaza(f, nullptr, "Número de Subelementos no válido", kit::Forma::SinMarca);
    if (nuevo && SinCapacidad(r.NumConsumosEnRuta, r.MaxConsumosEnRuta, K)) return false;
    PuntoDeshacer();
    switch (dedonde) {
    case 2:
        PorSeleccion(r, K, r.NumConsumosEnRuta, [&](int i) { AlmacenaDatosEnGotero(i, *lon); });
        break;
    case 3: {
        // Storing turns TipoElementoActual from -K into K, so accepting again cannot add the same
        // lateral twice.
        if (!nuevo) break;
        const int i = r.NumConsumosEnRuta + 1;
        // A lateral's annotations are not kept in the network file: a new one has none.
        RegConsumoEnRuta n = RegistroNuevo<RegConsumoEnRuta>(nuevo_);
        n.Anotacion.clear();
        n.Anotacion2.clear();
        r.ConsumosEnRuta[i] = std::move(n);
        // The record is in place before the count includes it, and AlmacenaDatosEnGotero then
        // fills it through its index.
        r.NumConsumosEnRuta = i;
        IndiceElementoActual = i;
        r.TipoElementoActual = K;
        AlmacenaDatosEnGotero(i, *lon);
        estado().ModoResultados = 0;
        LlamaGancho(Ganchos().DibujaMapa);
        break;
    }
    default: {
        RegConsumoEnRuta& g = r.ConsumosEnRuta[IndiceElementoActual];
        g.Id = f.Text1.texto;
        if (kit::EnBlanco(f.Text2)) kit::Cambia(f.Text2, "=");
        g.Comentario = kit::Recorta(f.Text2.texto);
        // Only the total takes the typed length. The stretches keep their own lengths, which are
        // set in the stretch editor.
        g.LongitudTotal = *lon;
        if (camgo == 1) InvierteGotero(g);
        VaciaDibujo(estado());
        estado().ModoResultados = 0;
        LlamaGancho(Ganchos().DibujaMapa);
        break;
    }
    }
    estado().RedModificada = true;
    return true;
}

// Stores only what was filled in: an empty comment box keeps each lateral's comment, while a
// pending exchange reverses every selected lateral. Ids and lengths are not touched.
void ControlGoteo::Parcial() {
    Red& r = red();
    PuntoDeshacer();
    PorSeleccion(r, K, r.NumConsumosEnRuta, [&](int i) {
        RegConsumoEnRuta& g = r.ConsumosEnRuta[i];
        if (!kit::Vacia(f.Text2)) g.Comentario = kit::Corta(f.Text2.texto, AnchoComentario);
        if (camgo == 1) InvierteGotero(g);
    });
    estado().RedModificada = true;
}

void ControlGoteo::Aceptar() {
    KORBA::GuardaVisibilidadVentanas();
    bool ok = kit::ComentarioAdmitido(f, f.Text2);
    if (ok && dedonde == 4)
        Parcial();
    else if (ok)
        ok = Completo();
    // A refusal leaves the dialog open with HayErrorDatos at 1 for the user to correct. The chosen
    // row is dropped in either case.
    HayErrorDatos = ok ? 0 : 1;
    if (ok) f.Visible = false;
    kit::MuestraLeyendas();
    fila = 0;
}

// Nothing is restored here: stretches already written by the stretch editor stay in the network
// and go back only through the undo point.
void ControlGoteo::Cancelar() {
    VaciaDibujo(estado());
    f.Visible = false;
    fila = 0;
}

// ---------------------------------------------------------------- drawing

bool ControlGoteo::EmpiezaDibujo() {
    const Red& r = red();
    return !SinCapacidad(r.NumConsumosEnRuta, r.MaxConsumosEnRuta, K);
}

bool ControlGoteo::PuntoDibujo(int tipoInicial, int indInicial, float x, float y) {
    EstadoPrograma& e = estado();
    tipoIni_ = tipoInicial, indIni_ = indInicial;
    // At the vertex limit the point is ignored with a beep. The result is still true, because
    // false would abandon the whole lateral.
    if (e.NumSubNodosNuevos >= red().MaxVertices) {
        Ui().Pita();
        return true;
    }
    const int n = ++e.NumSubNodosNuevos;
    // There is one more stretch than points, the last one running to the end node. Both resizes
    // keep the points and stretches already described.
    e.SubelementoEnEdicion.RedimensionaConservando(n + 1);
    e.SubNodosEnEdicion.RedimensionaConservando(n);
    e.SubNodosEnEdicion[n] = RegSubnodoRuta{};
    // The position must be stored before PreparaFormSubnodos, which reads it back to measure the
    // stretch.
    e.SubNodosEnEdicion[n].X = x;
    e.SubNodosEnEdicion[n].Y = y;
    ControlSubnodos& s = VentanaSubnodos();
    s.f.Text1.habilitada = true;
    PreparaFormSubnodos(1);
    // Cleared before the modal editor opens, so the result is true only if this showing was
    // accepted.
    s.Aceptado = false;
    s.f.Visible = true;
    if (s.Muestra) s.Muestra();
    return s.Aceptado;
}

bool ControlGoteo::FinDibujo(int tipoInicial, int indInicial, int tipoFinal, int indFinal) {
    EstadoPrograma& e = estado();
    tipoIni_ = tipoInicial, indIni_ = indInicial, tipoFin_ = tipoFinal, indFin_ = indFinal;
    // The drawing ends with this click, whether or not the last stretch is accepted.
    e.EstaElementoIniciado = false;
    ControlSubnodos& s = VentanaSubnodos();
    // The end node has its own elevation, so the box shows it locked; for an intermediate point it
    // can be edited.
    s.f.Text1.habilitada = false;
    kit::Cambia(s.f.Text1, kit::Texto(noveda::CotaNodo(tipoFinal, indFinal)));
    PreparaFormSubnodos(2);
    s.Aceptado = false;
    s.f.Visible = true;
    if (s.Muestra) s.Muestra();
    return s.Aceptado;
}

// Prepares the editor for the stretch ending at the newest point (vienede 1) or at the end node
// (2). With 3 points placed, 1 measures from point 2 to point 3, and 2 from point 3 to the end
// node.
void ControlGoteo::PreparaFormSubnodos(int vienede) {
    const Red& r = red();
    EstadoPrograma& e = estado();
    ControlSubnodos& s = VentanaSubnodos();
    const int n = e.NumSubNodosNuevos;
    // The previous point P: the start node, or the point before.
    const int previo = vienede == 1 ? n - 1 : n;
    float px = noveda::XNodo(tipoIni_, indIni_), py = noveda::YNodo(tipoIni_, indIni_),
          pz = noveda::CotaNodo(tipoIni_, indIni_);
    // With no earlier point, P stays the start node.
    if (previo >= 1 && previo <= e.SubNodosEnEdicion.Ultimo()) {
        const RegSubnodoRuta& p = e.SubNodosEnEdicion[previo];
        px = p.X, py = p.Y, pz = p.Cota;
    }
    float qx = 0, qy = 0, qz = 0;
    if (vienede == 1) {
        const RegSubnodoRuta& q = e.SubNodosEnEdicion[n];
        qx = q.X, qy = q.Y;
        // Elevations are absolute: the new point stands at the elevation the
        // editor shows, or level with P while the box holds no number.
        const auto cota = kit::Numero(s.f.Text1);
        if (!cota) kit::Cambia(s.f.Text1, kit::Texto(pz));
        qz = cota.value_or(pz);
    } else {
        qx = noveda::XNodo(tipoFin_, indFin_), qy = noveda::YNodo(tipoFin_, indFin_);
        qz = noveda::CotaNodo(tipoFin_, indFin_);
    }
    const float dx = qx - px, dy = qy - py, dz = qz - pz;
    // The proposed length is the straight distance including the rise: offsets of 3, 4 and 12 m
    // give 13 m.
    kit::Cambia(s.f.Text5, kit::Texto(std::sqrt(dx * dx + dy * dy + dz * dz)));
    // The first stretch has no predecessor in this drawing. It starts from the last stretch of the
    // network's last lateral, or from the defaults when there is none.
    const bool primero = (vienede == 1 && n == 1) || (vienede == 2 && n == 0);
    if (primero) {
        const int u = r.NumConsumosEnRuta;
        const RegConsumoEnRuta* ultimo =
            u >= 1 && r.ConsumosEnRuta.Valido(u) ? &r.ConsumosEnRuta[u] : nullptr;
        if (ultimo && Tramos(*ultimo) >= 1)
            s.DesdePlantilla(ultimo->Subelementos[Tramos(*ultimo)], true);
        else
            s.Defectos();
    } else {
        // The stretch just before the one being described serves as template. With n = 3 that is
        // stretch 2 for a new point and stretch 3 for the end node.
        const int t = vienede == 1 ? n - 1 : n;
        if (t >= 1 && t <= e.SubelementoEnEdicion.Ultimo())
            s.DesdePlantilla(e.SubelementoEnEdicion[t], false);
    }
    // The stretch editor takes its mode from `dedonde`; 3 directs it to the drawing buffers rather
    // than to a lateral of the network.
    dedonde = 3;
    fila = 0;
}

void ControlGoteo::PreparaFormGoteo() {
    const EstadoPrograma& e = estado();
    const int n = e.NumSubNodosNuevos;
    f.Text1.habilitada = true;
    f.filas.assign(1, Cabeceras());
    float suma = 0;
    for (int j = 1; j <= n + 1; ++j) {
        // A stretch the buffer does not hold gets a bare row number and adds nothing to the total.
        if (j > e.SubelementoEnEdicion.Ultimo()) {
            f.filas.push_back({std::to_string(j)});
            continue;
        }
        const RegSubelementoRuta& s = e.SubelementoEnEdicion[j];
        f.filas.push_back(Fila(j, s));
        suma += s.Longitud;
    }
    kit::Cambia(f.longitud, kit::Texto(suma));
}

void ControlGoteo::creagotero(const NuevoElementoMapa& nuevo) {
    Red& r = red();
    const EstadoPrograma& e = estado();
    if (SinCapacidad(r.NumConsumosEnRuta, r.MaxConsumosEnRuta, K)) return;
    nuevo_ = nuevo;
    // The negative code makes Completo add a record on acceptance. Until then the network holds no
    // lateral for this drawing, so cancelling has none to remove.
    r.TipoElementoActual = -K;
    camgo = 0;
    deshacerTomado_ = false;
    f.empieza = noveda::IdNodo(nuevo.TipoNodoInicial, nuevo.IndNodoInicial, r);
    f.acaba = noveda::IdNodo(nuevo.TipoNodoFinal, nuevo.IndNodoFinal, r);
    const int n = e.NumSubNodosNuevos;
    PreparaFormGoteo();
    kit::Cambia(f.Text4, std::to_string(n + 1));
    // Count and length both come from the drawn stretches, so neither can be typed.
    f.Text4.habilitada = f.longitud.habilitada = false;
    f.Text1.gris = f.Text4.gris = f.longitud.gris = false;
    int contador = 0;
    kit::Cambia(f.Text1, ficheros::IdElementoLibre(ajustes().PrEti[12].Recortado(), contador, r));
    kit::Cambia(f.Text2, "");
    f.Titulo = "Consumo en Ruta";
    dedonde = 3;
    fila = 0;
    f.CommandButton1Habilitado = true;
    f.Visible = true;
    f.foco = "Command1";
    if (Muestra) Muestra();
}

} // namespace ombrex::dialogos

namespace ombrex::Goteo {
void SacaVentanaGotero(int donde, int indice) {
    dialogos::VentanaGoteo().SacaVentanaGotero(donde, indice);
}
void AbreDesdeMapa(int donde, int indice) {
    dialogos::VentanaGoteo().AbreDesdeMapa(donde, indice);
}
// The drawing runs EmpiezaGotero, PuntoGotero for each point, FinGotero and then creagotero. A
// false from any of the first three means the lateral does not go on.
bool EmpiezaGotero() {
    return dialogos::VentanaGoteo().EmpiezaDibujo();
}
bool PuntoGotero(int tipoInicial, int indInicial, float x, float y) {
    return dialogos::VentanaGoteo().PuntoDibujo(tipoInicial, indInicial, x, y);
}
bool FinGotero(int tipoInicial, int indInicial, int tipoFinal, int indFinal) {
    return dialogos::VentanaGoteo().FinDibujo(tipoInicial, indInicial, tipoFinal, indFinal);
}
void creagotero(const NuevoElementoMapa& nuevo) {
    dialogos::VentanaGoteo().creagotero(nuevo);
}
} // namespace ombrex::Goteo
