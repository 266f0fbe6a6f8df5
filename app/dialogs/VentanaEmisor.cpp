/*
 * Edits an emitter through the pipe that feeds it: the inherited pipe dialog handles the pipe's
 * fields, and a frame adds the emitter's position, elevation, maker, type and Ks/N law. The dialog
 * is opened by pipe index, and the emitter is reached through the pipe's final node. On accepting,
 * the inherited store calls back for the Id check, the frame's checks, the undo point and the
 * writing of each emitter. A new emitter and its pipe are already in the network when the dialog
 * opens; `creando` records this, so that cancelling removes them and the undo point leaves them
 * out.
 */
#include "VentanaEmisor.h"

#include "AjusteEmisor.h"
#include "BasesCatalogo.h"
#include "CreaEmisor.h"
#include "Elementos.h"
#include "Enganches.h"
#include "Module3.h"
#include "NUMEROS.h"
#include "Texto.h"
#include "VentanaSingulares.h"
#include "noveda.h"

namespace ombrex::dialogos {

// `era` is the index of the emitter's pipe, not of the emitter. The Id must be free among the
// elements and also among the nodes; a refusal puts the focus on the box.
bool VerificaIdEmis(kit::Formulario& f, kit::Caja& id, int era, const Red& r) {
    // The box itself takes the normalised key, so the checks below work on the same text that the
    // user sees.
    kit::Cambia(id, texto::Clave(id.texto));
    auto rechaza = [&](const char* m) {
        f.foco = id.nombre;
        return kit::Rechaza(f, id, m, kit::Forma::SinMarca);
    };
    if (id.texto.empty()) return rechaza("Todo emisor debe tener un identificador");
    if (!kit::CaracteresIdValidos(id.texto))
        return rechaza("El identificador del emisor sólo puede contener caracteres alfanuméricos");
    // The emitter's pipe is an element like any other: the element check
    // passes its own unchanged Id and compares every other element.
    if (!VerificaIdElem(f, id, CodigoTipoElemento::Conduccion, era, r)) return false;
    // Passing through TextoId gives the typed Id the same form as the stored ones before they are
    // compared. A pipe that keeps its own Id is accepted here without the search through the
    // nodes.
    const std::string clave = texto::Clave(TextoId(id.texto).str());
    if (r.Conducciones.Valido(era) && era <= r.NumConducciones &&
        texto::Clave(r.Conducciones[era].Id.str()) == clave)
        return true;
    // Walks the node types by their numeric codes, so a type with a code outside these two bounds
    // would not be compared.
    for (int tipo = CodigoTipoNodo::NodoUnion; tipo <= CodigoTipoNodo::NodoDobleCondicion; ++tipo) {
        const int n = Module3::NumNodosDeTipo(tipo, r);
        for (int i = 1; i <= n; ++i)
            if (texto::Clave(noveda::IdNodo(tipo, i, r)) == clave)
                return rechaza("Ya existe algún nodo con ese identificador");
    }
    return true;
}

// Turns the selected emitters into the indices of their pipes, in selection order, since the store
// works on pipes. Other selected nodes are passed over.
std::vector<int> TubosDeEmisoresSeleccionados(const Red& r) {
    auto terminaEn = [&](int t, int e) {
        return t >= 1 && t <= r.NumConducciones && r.Conducciones.Valido(t) &&
               r.Conducciones[t].TipoNodoFinal == CodigoTipoNodo::Emisor &&
               r.Conducciones[t].IndNodoFinal == e;
    };
    std::vector<int> tubos;
    for (int k = 1; k <= r.NumNodosSeleccionados; ++k) {
        if (TipoPar(r.NodosSeleccionados, k) != CodigoTipoNodo::Emisor) continue;
        const int e = IndicePar(r.NodosSeleccionados, k);
        if (e < 1 || e > r.NumEmisores || !r.Emisores.Valido(e)) continue;
        // The emitter's own link is tried first and believed only if that pipe really ends at this
        // emitter. If emitter 3 points to pipe 7 but pipe 7 ends at emitter 5, the first pipe
        // ending at emitter 3 is used instead.
        int t = r.Emisores[e].IndConduccion;
        if (!terminaEn(t, e)) {
            t = 0;
            for (int i = 1; i <= r.NumConducciones; ++i)
                if (terminaEn(i, e)) {
                    t = i;
                    break;
                }
        }
        // An emitter without a pipe adds nothing, so the result can be shorter than the selection.
        if (t > 0) tubos.push_back(t);
    }
    return tubos;
}

void ControlMarcoEmisor::LlenaFabricantes() {
    m.FabriEmisor.Vacia();
    // The general entry goes in before the catalogue is read, so the list has a valid choice even
    // when the catalogue cannot be read.
    m.FabriEmisor.entradas.emplace_back(ZZtRAVEN::Todos);
    m.FabriEmisor.seleccion = 0;
    catalogos::ConCatalogo(catalogos::kEmisores, [&](dao::BaseDatos& b) {
        ZZtRAVEN::LlenaFabricantesEmisor(m.FabriEmisor, b, false);
    });
    TiposDe(m.FabriEmisor.Texto());
}

// The type list and the table list run in parallel: entry i of one belongs to entry i of the
// other. Both restart with their "none" entry, and their selections must move together.
void ControlMarcoEmisor::TiposDe(const std::string& fabricante) {
    m.TipoEmisor.entradas = {ZZtRAVEN::Ninguno};
    m.TablaDelEmisor.entradas = {ZZtRAVEN::TablaNinguno};
    m.TipoEmisor.seleccion = m.TablaDelEmisor.seleccion = 0;
    catalogos::ConCatalogo(catalogos::kEmisores, [&](dao::BaseDatos& b) {
        ZZtRAVEN::LlenaTiposEmisor(m.TipoEmisor, m.TablaDelEmisor, b, fabricante, false);
    });
}

void ControlMarcoEmisor::MuestraLey() {
    kit::Formulario nadie;
    kit::Formulario& ff = f ? *f : nadie;
    // Stays false when the catalogue could not be opened; the law boxes then show 0 instead of the
    // values of the type chosen before.
    bool leida = false;
    m.ListaEmisores = {};
    catalogos::ConCatalogo(catalogos::kEmisores, [&](dao::BaseDatos& b) {
        m.ListaEmisores = LeeTablaDatosEmisor(b, m.TablaDelEmisor.Texto());
        MuestraKsN(ff, m.Text5, m.Text6, b, m.TablaDelEmisor.Texto());
        leida = true;
    });
    if (!leida) {
        kit::Cambia(m.Text5, "0");
        kit::Cambia(m.Text6, "0");
    }
}

void ControlMarcoEmisor::EligeFabricante(int i) {
    if (i < 0 || i >= static_cast<int>(m.FabriEmisor.entradas.size())) return;
    m.FabriEmisor.seleccion = i;
    TiposDe(m.FabriEmisor.Texto());
    // The old type may not exist for the new maker, so the choice returns to entry 0, which also
    // refreshes the law shown.
    EligeTipo(0);
}

void ControlMarcoEmisor::EligeTipo(int i) {
    if (i < 0 || i >= static_cast<int>(m.TipoEmisor.entradas.size())) return;
    m.TipoEmisor.seleccion = m.TablaDelEmisor.seleccion = i;
    // From now on the maker, type and law in the frame are the user's or a catalogue match, and
    // Guarda may write them. Abre clears the flag when they must not be stored.
    guardaLey_ = true;
    MuestraLey();
}

void ControlMarcoEmisor::Abre(int donde, const RegEmisor& e) {
    m.posicionGris = donde == 2 || donde == 4;
    m.nox.habilitada = m.noy.habilitada = !m.posicionGris;
    if (donde == 4) {
        for (kit::Caja* c : {&m.nox, &m.noy, &m.text41, &m.Text5, &m.Text6})
            kit::Cambia(*c, "");
        // With no selection the lists give no text, and Guarda skips empty texts, so the selected
        // emitters keep their maker and type until one is chosen.
        m.FabriEmisor.seleccion = -1;
        m.TipoEmisor.seleccion = m.TablaDelEmisor.seleccion = -1;
        m.ListaEmisores = {};
        guardaLey_ = false;
        return;
    }
    kit::Cambia(m.nox, kit::Texto(e.X));
    kit::Cambia(m.noy, kit::Texto(e.Y));
    kit::Cambia(m.text41, kit::Texto(e.Cota));
    if (m.FabriEmisor.entradas.empty()) LlenaFabricantes();
    const std::string fab = texto::Recorta(e.FabEmisor.str());
    const std::string tipo = texto::Recorta(e.TipoEmisor.str());
    // A new emitter ("x") takes the first entries; a stored maker and type
    // are chosen again, so the law shown is the type's fit.
    const int iFab = fab == "x" ? 0 : m.FabriEmisor.Busca(fab);
    if (iFab >= 0) {
        m.FabriEmisor.seleccion = iFab;
        // The types must be loaded for this maker before the stored type is looked up, because the
        // index found is also used for the table list. A type found at entry 5 takes its law from
        // table entry 5.
        TiposDe(m.FabriEmisor.Texto());
        const int iTipo = tipo == "x" ? 0 : m.TipoEmisor.Busca(tipo);
        if (iTipo >= 0) {
            EligeTipo(iTipo);
            return;
        }
    }
    // Maker or type gone from the catalogue: the stored law stays.
    guardaLey_ = false;
    // The lists may already stand on the maker's entries if only the type was not found. With the
    // flag off Guarda ignores them, and the boxes show the emitter's own Ks and N.
    m.ListaEmisores = {};
    kit::Cambia(m.Text5, kit::Texto(e.KsEmisor));
    kit::Cambia(m.Text6, kit::Texto(e.NEmisor));
}

// Over a selection in mode 4 only the elevation is checked, and a blank one means "keep".
// Otherwise X and Y must be greater than 0, while the elevation may be any number, zero and
// negatives included.
bool ControlMarcoEmisor::Comprueba(kit::Formulario& ff, int donde) {
    if (donde == 4) {
        if (!kit::Vacia(m.text41) && !kit::Numero(m.text41))
            return kit::Rechaza(ff, m.text41, "Cota no válida");
        return true;
    }
    auto positivo = [](const kit::Caja& c) {
        const auto v = kit::Numero(c);
        return v && *v > 0;
    };
    if (!positivo(m.nox)) return kit::Rechaza(ff, m.nox, "Coordenada X no válida");
    if (!positivo(m.noy)) return kit::Rechaza(ff, m.noy, "Coordenada Y no válida");
    if (!kit::Numero(m.text41)) return kit::Rechaza(ff, m.text41, "Cota no válida");
    return true;
}

// Runs after Comprueba has passed. Mode 4 writes just the boxes that are filled in.
void ControlMarcoEmisor::Guarda(RegEmisor& e, int donde) const {
    auto valor = [](const kit::Caja& c) { return kit::Numero(c).value_or(0.0f); };
    if (donde == 4) {
        if (!kit::Vacia(m.text41)) e.Cota = valor(m.text41);
        if (!guardaLey_) return;
        if (!m.FabriEmisor.Texto().empty()) e.FabEmisor = m.FabriEmisor.Texto();
        if (!m.TipoEmisor.Texto().empty()) e.TipoEmisor = m.TipoEmisor.Texto();
        if (!kit::Vacia(m.Text5)) e.KsEmisor = valor(m.Text5);
        if (!kit::Vacia(m.Text6)) e.NEmisor = valor(m.Text6);
        return;
    }
    // In mode 2 each emitter keeps its own position; writing these boxes would place the whole
    // selection on one point.
    if (donde != 2) {
        e.X = valor(m.nox);
        e.Y = valor(m.noy);
    }
    e.Cota = valor(m.text41);
    if (!guardaLey_) return;
    e.FabEmisor = m.FabriEmisor.Texto();
    e.TipoEmisor = m.TipoEmisor.Texto();
    e.KsEmisor = valor(m.Text5);
    e.NEmisor = valor(m.Text6);
}

// ---------------------------------------------------------------- the dialog

ControlEmisor& VentanaEmisor() {
    static ControlEmisor c;
    return c;
}

ControlEmisor::ControlEmisor() {
    accion_ = "Cambios en Ventana Nodo Emisor";
    comentarioVacio_ = "#";
    botonAceptar_ = "EmisorAceptar";
    temaAyuda_ = 41;
    avisaCierreAlto_ = false;
    cierre100Parcial_ = true;
    rugoConBaseDatos_ = true;
    perdidasEntreParentesis_ = true;
}

void ControlEmisor::Rellena_y_Saca_Ventana_Emisor(int donde, int indice) {
    Red& r = red();
    const bool seleccion = donde == 2 || donde == 4;
    RegConduccion vacia;
    const RegConduccion* c = &vacia;
    const RegEmisor* e = nullptr;
    // `indice` is used only outside mode 4, which starts from an empty pipe and a default emitter.
    // All refusals come before the form is changed.
    if (donde != 4) {
        // Only a pipe that feeds an emitter opens it.
        if (indice < 1 || indice > r.NumConducciones || !r.Conducciones.Valido(indice)) return;
        c = &r.Conducciones[indice];
        const int k = c->IndNodoFinal;
        if (c->TipoNodoFinal != CodigoTipoNodo::Emisor || k < 1 || k > r.NumEmisores || !r.Emisores.Valido(k))
            return;
        e = &r.Emisores[k];
        IndiceElementoActual = indice;
    }
    // A flag left over from an earlier creation would make "Cancelar" delete a pair while an
    // existing emitter is being edited.
    if (donde != 3) creando = false;
    marco.f = &f;
    LlenaListasSiVacias();
    // The lists must be filled before Abre looks up the stored maker in them.
    if (marco.m.FabriEmisor.entradas.empty()) marco.LlenaFabricantes();
    Ui().Ocupado(true);
    dedonde = donde;
    f.Titulo = seleccion ? std::string("Emisor") : "Emisor " + c->Id.str();
    f.Text1Gris = seleccion;
    CargaCampos(donde, *c);
    Accesorios = donde != 4 && (c->NumAccesorios != 0 || c->NumPérdidas != 0);
    marco.Abre(donde, e ? *e : RegEmisor{});
    marco.m.nox.gris = marco.m.noy.gris = seleccion;
    Ui().Ocupado(false);
    f.Visible = true;
    Activa();
    if (Muestra) Muestra();
}

void ControlEmisor::AbreCreacion(int p) {
    // Set before opening, since mode 3 is the one mode that does not clear it.
    creando = true;
    Rellena_y_Saca_Ventana_Emisor(3, p);
}

void ControlEmisor::EligeFabricanteEmisor(int i) {
    marco.f = &f;
    marco.EligeFabricante(i);
}

void ControlEmisor::EligeTipoEmisor(int i) {
    marco.f = &f;
    marco.EligeTipo(i);
}

void ControlEmisor::ClickAccesorios() {
    // The editor works directly on the form's lists, so the flag is worked out again from them
    // afterwards.
    ModifElEmi().Abre(f.listas);
    Accesorios = !f.listas.Accesorios.empty() || !f.listas.Perdidas.empty();
}

bool ControlEmisor::CompruebaId() {
    return VerificaIdEmis(f, f.Text1, IndiceElementoActual);
}

bool ControlEmisor::CompruebaMas(bool parcial) {
    // A partial store checks by the rules of mode 4, where blank boxes are allowed.
    return marco.Comprueba(f, parcial ? 4 : dedonde);
}

std::vector<int> ControlEmisor::Seleccionadas() const {
    return TubosDeEmisoresSeleccionados();
}

void ControlEmisor::EscribeMas(int i) {
    Red& r = red();
    // The emitter is found through the pipe just written, so it is the right one in single and
    // selection stores alike. A node index out of range writes no emitter.
    const int k = r.Conducciones[i].IndNodoFinal;
    if (k >= 1 && k <= r.NumEmisores && r.Emisores.Valido(k)) marco.Guarda(r.Emisores[k], dedonde);
    IndiceElementoActual = i; // over a selection: the last emitter stored
}

void ControlEmisor::PuntoDeshacer() {
    Red& r = red();
    const int em = r.NumEmisores, p = r.NumConducciones;
    // The new pair, the last emitter and the last pipe, was stored with a
    // blank law before the dialog opened. Undone with it in, the emitter
    // would stay with that law: the undo point is the network without them,
    // as it was before the emitter was placed.
    const bool par = creando && em >= 1 && p >= 1 && r.Emisores.Valido(em) && r.Emisores[em].IndConduccion == p;
    if (!par) return ControlConduccion::PuntoDeshacer();
    // Only the counts are lowered and the records stay in their slots, so putting the counts back
    // restores the pair. With 5 emitters and 12 pipes the undo point is taken at 4 and 11, then
    // both return to 5 and 12. This works only because the pair is last in both arrays.
    r.NumEmisores = em - 1;
    r.NumConducciones = p - 1;
    ControlConduccion::PuntoDeshacer();
    r.NumEmisores = em;
    r.NumConducciones = p;
}

// Negative codes mark an element or node still being created; they turn positive on closing,
// whether the dialog was accepted or cancelled.
void ControlEmisor::TrasCerrar() {
    Accesorios = false;
    Red& r = red();
    if (r.TipoElementoActual < 0) r.TipoElementoActual = CodigoTipoElemento::Conduccion;
    if (r.TipoNodoActual == -CodigoTipoNodo::Emisor) r.TipoNodoActual = CodigoTipoNodo::Emisor;
}

void ControlEmisor::Aceptar() {
    ControlConduccion::Aceptar();
    if (HayErrorDatos != 0) return; // refused: the dialog stays, a new pair still with its "&Cancelar"
    // Cleared only after the store, because PuntoDeshacer reads it while the store runs.
    creando = false;
    TrasCerrar();
}

void ControlEmisor::Cancelar() {
    ControlConduccion::Cancelar();
    if (creando) {
        // The new pair goes as it came: nothing checked or stored, no undo point.
        creando = false;
        emisor::CancelaCreacionEmisor();
    }
    TrasCerrar();
    // Redrawn even when nothing was created, and after the removal, so that a cancelled pair
    // disappears from the map.
    LlamaGancho(Ganchos().DibujaMapa);
}

} // namespace ombrex::dialogos

namespace ombrex::emisor {

void Rellena_y_Saca_Ventana_Emisor(int donde, int indice) {
    dialogos::VentanaEmisor().Rellena_y_Saca_Ventana_Emisor(donde, indice);
}

void CreaEmisorYAbre(int tipo, int indice) {
    // The result is the index of the new pipe, which is what the dialog opens by. Without a new
    // pipe no dialog appears, but the map is still redrawn.
    const int p = CreaEmisor(tipo, indice);
    if (p > 0) dialogos::VentanaEmisor().AbreCreacion(p);
    LlamaGancho(Ganchos().DibujaMapa);
}

} // namespace ombrex::emisor
