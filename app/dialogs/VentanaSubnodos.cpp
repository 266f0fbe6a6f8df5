// The drip-lateral stretch editor: filling, the emitter and conduit choices,
// the checks and the stores of its four modes.
#include "VentanaGoteo.h"

#include "AjusteEmisor.h"
#include "Ajustes.h"
#include "BasesCatalogo.h"
#include "Elementos.h"
#include "Enganches.h"
#include "NUMEROS.h"
#include "Texto.h"
#include "noveda.h"

#include <cmath>
#include <utility>

namespace ombrex::dialogos {

using catalogos::ConCatalogo;
using ZZtRAVEN::Ninguno;

namespace {
// Fills, checks and stores the data of one drip-lateral stretch, or of many, according to
// VentanaGoteo().dedonde. Rellena, Vacia, Defectos and DesdePlantilla load the boxes; the Elige
// methods apply a choice and refill the lists that depend on it. Aceptar checks before storing:
// mode 3 goes to GuardaDibujo, mode 4 to GuardaParcial and the rest to GuardaCompleto. origen_
// holds the stretch as loaded, and conservaTubo_ and conservaEmisor_ make Escribe keep its names
// when the catalogue no longer lists them. Boxes hold diameters in millimetres, records in metres.
constexpr int K = CodigoTipoElemento::ConsumoEnRuta;

std::string Rec(std::string_view s) {
    return texto::Recorta(s);
}

bool NingunoOVacio(const std::string& s) {
    const std::string r = Rec(s);
    return r.empty() || r == Ninguno;
}

// The list entry equal to `s` (trimmed on both sides), -1 none.
int Busca(const ZZtRAVEN::Lista& l, const std::string& s) {
    const std::string r = Rec(s);
    for (std::size_t i = 0; i < l.entradas.size(); ++i)
        if (Rec(l.entradas[i]) == r) return static_cast<int>(i);
    return -1;
}

// The diameter entry whose number is `metros` × 1000, -1 none.
int BuscaDiametro(const ZZtRAVEN::Lista& l, float metros) {
    // Records hold metres and the list millimetres, so 0.016 is sought as 16. The match is exact;
    // a miss makes PosicionaTubo keep the stored diameter.
    const float mm = metros * 1000.0f;
    for (std::size_t i = 0; i < l.entradas.size(); ++i)
        if (const auto v = NUMEROS::LeeNumero(Rec(l.entradas[i])); v && *v == mm) return static_cast<int>(i);
    return -1;
}

bool Elegible(const ZZtRAVEN::Lista& l, int i) {
    return i >= 0 && i < static_cast<int>(l.entradas.size());
}

// The stretches of a lateral in use.
int Tramos(const RegConsumoEnRuta& g) {
    // Each sub-node splits the lateral once more, so 3 sub-nodes mean 4 stretches. The array bound
    // caps the count when fewer records exist, which keeps loops over Subelementos inside it.
    return std::min<int>(g.NumSubnodos + 1, g.Subelementos.Ultimo());
}
} // namespace

ControlSubnodos& VentanaSubnodos() {
    static ControlSubnodos c;
    return c;
}

// ---------------------------------------------------------------- lists

void ControlSubnodos::LlenaListas() {
    f.m.Fabri.Vacia();
    f.m.Fabri.entradas = {Ninguno, ZZtRAVEN::Todos};
    ConCatalogo(catalogos::kGoteros, [&](dao::BaseDatos& b) { ZZtRAVEN::LlenaFabricantesGotero(f.m, b); });
    f.FabriEmisor.Vacia();
    f.FabriEmisor.entradas = {ZZtRAVEN::Todos};
    const bool emisores = ConCatalogo(catalogos::kEmisores, [&](dao::BaseDatos& b) {
        ZZtRAVEN::LlenaFabricantesEmisor(f.FabriEmisor, b, false);
    });
    // The first entries chosen, with their reactions, as a filler leaves a list
    // (a catalogue that could not be read is not asked again).
    EligeFabricante(0);
    if (emisores) {
        EligeFabricanteEmisor(0);
    } else {
        // Without the emitter catalogue the lists still need valid selections: the first maker and
        // one "none" entry in both the type and the table list, at the same index.
        f.FabriEmisor.seleccion = 0;
        f.TipoEmisor.entradas = {Ninguno};
        f.TablaDelEmisor.entradas = {ZZtRAVEN::TablaNinguno};
        f.TipoEmisor.seleccion = f.TablaDelEmisor.seleccion = 0;
        MuestraLey(nullptr);
    }
}

// ---------------------------------------------------------------- emitter

void ControlSubnodos::Deriva() {
    // Ks and N are the form in which the fit is shown, x and Kd what the stretch stores. Each
    // derived box changes only if its source box holds something; an unreadable number counts as
    // 0.
    const auto ks = kit::Numero(f.Text3), n = kit::Numero(f.Text7);
    if (!kit::Vacia(f.Text7)) kit::Cambia(f.Text6, TextoX(n.value_or(0)));
    if (!kit::Vacia(f.Text3)) kit::Cambia(f.Text9, TextoKd(ks.value_or(0), n.value_or(0)));
}

// The chosen type's table shown and its law fitted; with no catalogue, no law.
void ControlSubnodos::MuestraLey(dao::BaseDatos* b) {
    std::string tabla = Rec(f.TablaDelEmisor.Texto());
    if (tabla.empty()) tabla = ZZtRAVEN::TablaNinguno;
    // The old table and law are cleared before reading, so a failed read does not leave the law of
    // the previous type on show. Deriva runs in every case to bring x and Kd into line.
    f.DatosEmisor = {};
    kit::Cambia(f.Text3, "0");
    kit::Cambia(f.Text7, "0");
    if (b) {
        try {
            f.DatosEmisor = LeeTablaDatosEmisor(*b, tabla);
            MuestraKsN(f, f.Text3, f.Text7, *b, tabla);
        } catch (const std::exception& e) {
            MsgBox(e.what());
        }
    }
    Deriva();
}

void ControlSubnodos::EligeFabricanteEmisor(int i) {
    if (!Elegible(f.FabriEmisor, i)) return;
    f.FabriEmisor.seleccion = i;
    // A maker chosen now replaces the stored names, so Escribe must take them from the lists
    // again.
    conservaEmisor_ = false;
    // The maker's types, and the first ("<Ninguno>") chosen.
    f.TipoEmisor.entradas = {Ninguno};
    f.TablaDelEmisor.entradas = {ZZtRAVEN::TablaNinguno};
    // Type and table lists run in parallel: one index names both. They are given a valid first
    // entry before the catalogue is opened, in case it cannot be.
    f.TipoEmisor.seleccion = f.TablaDelEmisor.seleccion = 0;
    const bool abierto = ConCatalogo(catalogos::kEmisores, [&](dao::BaseDatos& b) {
        ZZtRAVEN::LlenaTiposEmisor(f.TipoEmisor, f.TablaDelEmisor, b, f.FabriEmisor.Texto(), false);
        f.TipoEmisor.seleccion = f.TablaDelEmisor.seleccion = 0;
        MuestraLey(&b);
    });
    if (!abierto) MuestraLey(nullptr);
}

void ControlSubnodos::EligeTipoEmisor(int i) {
    if (!Elegible(f.TipoEmisor, i)) return;
    f.TipoEmisor.seleccion = f.TablaDelEmisor.seleccion = i;
    conservaEmisor_ = false;
    if (!ConCatalogo(catalogos::kEmisores, [&](dao::BaseDatos& b) { MuestraLey(&b); })) MuestraLey(nullptr);
}

void ControlSubnodos::PosicionaEmisor(const RegSubelementoRuta& s, bool mostrarLeyGuardada) {
    const int iFab = Busca(f.FabriEmisor, s.FabEmisor.str());
    // The maker goes first because choosing it refills the type list searched next. An entry
    // already selected is not chosen again, which spares a catalogue read and the rewriting of the
    // boxes. Both choices clear conservaEmisor_, so it is set only after them.
    if (iFab >= 0 && iFab != f.FabriEmisor.seleccion) EligeFabricanteEmisor(iFab);
    const int iTipo = iFab >= 0 ? Busca(f.TipoEmisor, s.TipoEmisor.str()) : -1;
    if (iTipo >= 0) {
        if (iTipo != f.TipoEmisor.seleccion) EligeTipoEmisor(iTipo);
        conservaEmisor_ = false;
        return;
    }
    // Maker or type gone from the catalogue: the stretch keeps them, and Ks
    // and N show the law its Kd and x stand for.
    conservaEmisor_ = true;
    if (!mostrarLeyGuardada) return;
    const float x = s.ExpEmisor, kd = s.CoefEmisor;
    // Turns Kd and x back into N = 1/x and Ks = Kd^-N. For Kd = 2 and x = 0.5, N is 2 and Ks is
    // 0.25. A zero x shows 0 in both boxes; a Kd not above 0 does so for Ks alone.
    const float n = x != 0 ? 1.0f / x : 0.0f;
    const float ks = kd > 0 && n != 0
                         ? static_cast<float>(std::pow(static_cast<double>(kd), -static_cast<double>(n)))
                         : 0.0f;
    kit::Cambia(f.Text7, n != 0 && kit::Finito(n) ? TextoN(n) : "0");
    kit::Cambia(f.Text3, ks != 0 && kit::Finito(ks) ? TextoKs(ks) : "0");
}

// ---------------------------------------------------------------- conduit

void ControlSubnodos::Sincroniza() {
    // The catalogue fillers write into f.m, while the checks and stores read these boxes of f;
    // this copies the results across and has to follow a filler that changes them.
    kit::PonNumero(f.Text4, f.m.Text4);
    kit::PonNumero(f.rugo, f.m.rugo);
    kit::Pon(f.Material2, f.m.Material2);
}

// A pipe outside the catalogue: an own diameter and the default roughness;
// no catalogue is read.
void ControlSubnodos::FueraDeCatalogo() {
    f.m.Material.Vacia();
    f.m.Material.visible = false;
    f.m.Material2 = Ninguno;
    f.m.diam.entradas = {"0"};
    f.m.diam.seleccion = 0;
    f.m.datab = false, f.m.propio = true;
    f.m.databHabilitada = f.m.diamHabilitada = f.m.Label7Habilitada = f.m.EtiquetasVisibles = false;
    f.m.rugo = kit::Texto(ajustes().DefRugo);
    Sincroniza();
    f.propioHabilitado = f.Text4Habilitada = true;
}

void ControlSubnodos::TrasFabricante() {
    // The current texts go to f.m first, because Sincroniza later copies them back: without this
    // step, text typed since the last copy would be lost.
    f.m.Text4 = f.Text4.texto, f.m.rugo = f.rugo.texto, f.m.Material2 = f.Material2.texto;
    if (NingunoOVacio(f.m.Fabri.Texto())) return FueraDeCatalogo();
    f.propioHabilitado = false;
    f.m.databHabilitada = true;
    f.m.Material.visible = true;
    f.m.diam.Vacia();
    ConCatalogo(catalogos::kGoteros, [&](dao::BaseDatos& b) {
        ZZtRAVEN::LlenaMaterialesGotero(f.m, b);
        Sincroniza();
        // Material and diameter follow inside the same open catalogue, each step only if the one
        // before left a selection.
        if (f.m.Material.seleccion >= 0) TrasMaterial(b);
    });
}

void ControlSubnodos::TrasMaterial(dao::BaseDatos& b) {
    ZZtRAVEN::LlenaDiametrosGotero(f.m, b);
    if (f.m.diam.seleccion >= 0) TrasDiametro(b);
}

void ControlSubnodos::TrasDiametro(dao::BaseDatos& b) {
    f.m.Text4 = f.Text4.texto, f.m.rugo = f.rugo.texto;
    ZZtRAVEN::ActualizaDatosGotero(f.m, b, ajustes().DefRugo);
    Sincroniza();
    // The inner diameter can be typed only for an own pipe; for a catalogue pipe the diameter list
    // is the one enabled.
    f.Text4Habilitada = f.m.propio;
    f.m.diamHabilitada = f.m.datab;
    if (f.m.datab) f.m.Material.visible = true;
}

void ControlSubnodos::EligeFabricante(int i) {
    if (!Elegible(f.m.Fabri, i)) return;
    f.m.Fabri.seleccion = i;
    conservaTubo_ = false;
    TrasFabricante();
}

void ControlSubnodos::EligeMaterial(int i) {
    if (!Elegible(f.m.Material, i)) return;
    f.m.Material.seleccion = i;
    conservaTubo_ = false;
    ConCatalogo(catalogos::kGoteros, [&](dao::BaseDatos& b) { TrasMaterial(b); });
}

void ControlSubnodos::EligeDiametro(int i) {
    if (!Elegible(f.m.diam, i)) return;
    f.m.diam.seleccion = i;
    conservaTubo_ = false;
    if (NingunoOVacio(f.m.Fabri.Texto())) return FueraDeCatalogo();
    ConCatalogo(catalogos::kGoteros, [&](dao::BaseDatos& b) { TrasDiametro(b); });
}

void ControlSubnodos::ClickPropio() {
    f.m.propio = true, f.m.datab = false;
    conservaTubo_ = false;
    f.Text4Habilitada = true;
    f.m.diamHabilitada = f.m.Label7Habilitada = false;
}

void ControlSubnodos::ClickDatab() {
    // TrasFabricante and FueraDeCatalogo decide whether this choice is open; without a maker it is
    // disabled and the click is ignored.
    if (!f.m.databHabilitada) return;
    f.m.datab = true, f.m.propio = false;
    conservaTubo_ = false;
    f.m.Material.visible = true;
    f.Text4Habilitada = false;
    f.m.diamHabilitada = f.m.Label7Habilitada = true;
    const std::string fab = Rec(f.m.Fabri.Texto());
    if (fab == ZZtRAVEN::Todos || fab == Ninguno) {
        kit::Cambia(f.rugo, kit::Texto(ajustes().DefRugo));
    } else if (!fab.empty() && f.m.diam.seleccion >= 0) {
        ConCatalogo(catalogos::kGoteros, [&](dao::BaseDatos& b) { TrasDiametro(b); });
    }
}

void ControlSubnodos::CambiaTexto(kit::Caja& c, std::string texto) {
    if (&c == &f.Material2) texto = kit::Corta(texto, 15);
    kit::Cambia(c, std::move(texto));
}

// ---------------------------------------------------------------- filling

void ControlSubnodos::PosicionaTubo(const RegSubelementoRuta& s) {
    f.m.Material.visible = true;
    f.m.datab = true, f.m.propio = false;
    // Maker, material and diameter must be placed in this order, as each choice refills the list
    // of the next. Each also clears conservaTubo_, so that flag is worked out after all three; one
    // missing entry is enough for Escribe to copy the three fields from origen_.
    const int iFab = Busca(f.m.Fabri, s.Fabricante.str());
    if (iFab >= 0 && iFab != f.m.Fabri.seleccion) EligeFabricante(iFab);
    const int iMat = Busca(f.m.Material, s.Material.str());
    if (iMat >= 0 && iMat != f.m.Material.seleccion) EligeMaterial(iMat);
    const int iDiam = BuscaDiametro(f.m.diam, s.DiametroNominal);
    if (iDiam >= 0 && iDiam != f.m.diam.seleccion) EligeDiametro(iDiam);
    // A pipe not in the catalogue any more keeps its maker, material and diameter.
    conservaTubo_ = iFab < 0 || iMat < 0 || iDiam < 0;
    // Repeated because a choice made above may have switched to an own pipe or changed what is
    // enabled.
    f.m.datab = true, f.m.propio = false;
    f.m.Material.visible = true;
    f.Text4Habilitada = false;
    f.m.diamHabilitada = f.m.Label7Habilitada = true;
}

void ControlSubnodos::CajasDe(const RegSubelementoRuta& s) {
    kit::Cambia(f.Text4, kit::Texto(s.DiametroInterior * 1000.0f));
    kit::Cambia(f.rugo, kit::Texto(s.Rugosidad));
    kit::Cambia(f.Text5, kit::Texto(s.Longitud));
    kit::Cambia(f.Text9, kit::Texto(s.CoefEmisor));
    kit::Cambia(f.Text2, kit::Texto(s.EspacioEmisores));
    kit::Cambia(f.Text6, kit::Texto(s.ExpEmisor));
}

void ControlSubnodos::Rellena(int donde, int subel) {
    const Red& r = red();
    const EstadoPrograma& e = estado();
    ControlGoteo& g = VentanaGoteo();
    if (donde == 4) return;
    if (f.m.Fabri.entradas.empty() || f.FabriEmisor.entradas.empty()) LlenaListas();
    const RegConsumoEnRuta* lateral = nullptr;
    if (donde == 3) {
        if (subel < 1 || subel > e.SubelementoEnEdicion.Ultimo()) return;
        origen_ = e.SubelementoEnEdicion[subel];
    } else {
        const int i = g.IndiceElementoActual;
        if (i < 1 || i > r.NumConsumosEnRuta || !r.ConsumosEnRuta.Valido(i)) return;
        lateral = &r.ConsumosEnRuta[i];
        if (subel < 1 || subel > Tramos(*lateral)) return;
        origen_ = lateral->Subelementos[subel];
    }
    const RegSubelementoRuta s = origen_;
    conservaTubo_ = conservaEmisor_ = false;
    // A nominal diameter of -1 marks an own pipe, the value DiametroNominalElegido gives for it.
    // The maker is then selected directly, without EligeFabricante, so that its reactions do not
    // overwrite the boxes.
    if (s.DiametroNominal == -1) {
        f.m.Material.visible = false;
        kit::Cambia(f.Material2, s.Material.Recortado());
        f.m.Material2 = f.Material2.texto;
        const int iFab = Busca(f.m.Fabri, s.Fabricante.str());
        if (iFab >= 0) {
            f.m.Fabri.seleccion = iFab;
        } else {
            conservaTubo_ = true;
        }
        f.m.propio = true, f.m.datab = false;
        f.propioHabilitado = true;
        f.Text4Habilitada = true;
        f.m.diamHabilitada = f.m.Label7Habilitada = false;
    } else {
        PosicionaTubo(s);
    }
    // The order decides which values remain. In mode 3 the boxes are filled first, so placing a
    // different emitter recalculates x and Kd last; in the other modes CajasDe comes last and the
    // stored x and Kd win over the fitted ones.
    if (donde == 3) {
        CajasDe(s);
        PosicionaEmisor(s, false);
    } else {
        PosicionaEmisor(s, true);
        CajasDe(s);
    }
    // The elevation of the sub-node that ends the stretch; the last stretch
    // ends at the end node, whose elevation is only shown.
    const int nodos = donde == 3 ? e.NumSubNodosNuevos : lateral->NumSubnodos;
    // With 3 sub-nodes, stretches 1 to 3 end at the sub-node of the same number and stretch 4 at
    // the end node.
    if (subel > nodos) {
        f.Text1.habilitada = false;
        const float cota = donde == 3 ? noveda::CotaNodo(g.TipoFinalNuevo(), g.IndFinalNuevo())
                                      : noveda::CotaNodo(lateral->TipoNodoFinal, lateral->IndNodoFinal);
        kit::Cambia(f.Text1, kit::Texto(cota));
    } else {
        f.Text1.habilitada = true;
        const float cota = donde == 3
                               ? (subel <= e.SubNodosEnEdicion.Ultimo() ? e.SubNodosEnEdicion[subel].Cota : 0)
                               : (subel <= lateral->Subnodos.Ultimo() ? lateral->Subnodos[subel].Cota : 0);
        kit::Cambia(f.Text1, kit::Texto(cota));
    }
    f.Text1.gris = false;
    // Only mode 2 opens the window from here; the other modes just load the boxes.
    if (donde == 2) {
        Aceptado = false;
        f.Visible = true;
        if (Muestra) Muestra();
    }
}

void ControlSubnodos::Vacia() {
    if (f.m.Fabri.entradas.empty() || f.FabriEmisor.entradas.empty()) LlenaListas();
    // Empties the selections as well as the boxes: a blank box or a list with no text is what
    // GuardaParcial takes as leaving the stretches unchanged. With datab off too, nominal
    // diameters are kept.
    f.m.Fabri.seleccion = f.m.Material.seleccion = f.m.diam.seleccion = -1;
    f.FabriEmisor.seleccion = f.TipoEmisor.seleccion = f.TablaDelEmisor.seleccion = -1;
    f.DatosEmisor = {};
    f.m.Material.visible = false;
    kit::Cambia(f.Material2, "");
    f.m.Material2.clear();
    f.m.datab = f.m.propio = false;
    f.m.diamHabilitada = f.m.Label7Habilitada = false;
    f.m.EtiquetasVisibles = false;
    f.m.Label3.clear();
    f.m.Label4.clear();
    for (kit::Caja* c :
         {&f.Text4, &f.rugo, &f.Text5, &f.Text2, &f.Text3, &f.Text7, &f.Text9, &f.Text6, &f.Text1})
        kit::Cambia(*c, "");
    f.m.rugo.clear();
    f.m.Text4.clear();
    f.Text1.habilitada = true;
    f.Text1.gris = false;
    f.Text4Habilitada = true;
    conservaTubo_ = conservaEmisor_ = false;
}

void ControlSubnodos::Defectos() {
    if (f.m.Fabri.entradas.empty()) LlenaListas();
    const auto& a = ajustes();
    conservaTubo_ = false;
    EligeFabricante(0);
    f.m.Material.visible = false;
    kit::Cambia(f.Material2, Ninguno);
    f.m.Material2 = Ninguno;
    kit::Cambia(f.Text2, kit::Texto(a.DefGot[2]));
    ClickPropio();
    f.m.diam.SeleccionaPrimero();
    // These come after EligeFabricante and ClickPropio because choosing the first maker has
    // already written to the boxes, the general default roughness among them. DefGot holds the
    // diameter in metres, hence the factor 1000.
    kit::Cambia(f.Text4, kit::Texto(a.DefGot[0] * 1000.0f));
    kit::Cambia(f.rugo, kit::Texto(a.DefGot[1]));
    f.m.Label3.clear();
    f.m.Label4.clear();
}

void ControlSubnodos::DesdePlantilla(const RegSubelementoRuta& t, bool primero) {
    if (f.m.Fabri.entradas.empty()) LlenaListas();
    origen_ = t;
    conservaTubo_ = conservaEmisor_ = false;
    if (t.DiametroNominal == -1) {
        f.m.Material.visible = false;
        kit::Cambia(f.Material2, t.Material.Recortado());
        f.m.Material2 = f.Material2.texto;
        // For an own pipe only the first stretch takes the template's maker; later ones keep the
        // maker now selected in the list.
        if (primero) {
            const int iFab = Busca(f.m.Fabri, t.Fabricante.str());
            if (iFab >= 0)
                f.m.Fabri.seleccion = iFab;
            else
                conservaTubo_ = true;
        }
        f.m.propio = true, f.m.datab = false;
        f.Text4Habilitada = true;
        f.m.diamHabilitada = f.m.Label7Habilitada = false;
    } else {
        PosicionaTubo(t);
    }
    // The first stretch of a new lateral starts from the last stretch drawn before it.
    if (primero) {
        kit::Cambia(f.Text2, kit::Texto(t.EspacioEmisores));
        kit::Cambia(f.Text6, kit::Texto(t.ExpEmisor));
        kit::Cambia(f.Text9, kit::Texto(t.CoefEmisor));
    }
    // Written after PosicionaTubo so that the template's own diameter and roughness replace those
    // read from the catalogue.
    kit::Cambia(f.Text4, kit::Texto(t.DiametroInterior * 1000.0f));
    kit::Cambia(f.rugo, kit::Texto(t.Rugosidad));
    if (f.m.Fabri.Texto().empty()) f.m.Fabri.seleccion = Busca(f.m.Fabri, Ninguno);
    if (kit::EnBlanco(f.Material2)) {
        kit::Cambia(f.Material2, Ninguno);
        f.m.Material2 = Ninguno;
    }
}

// ---------------------------------------------------------------- checks

namespace {

// The longest stretch the editor takes (m): no lateral has one near it, and
// the march along a longer one would hold the calculation for minutes. The
// solver refuses longer ones in a file the same way (LONGITUD_MAX_TRAMO_CR).
constexpr float LongitudMaximaTramoRuta = 10000.0f;
const char* TextoLongitudMaxima() {
    return "Longitud no válida. La longitud del subelemento no puede superar los 10000 m";
}

} // namespace

bool ControlSubnodos::EspacioCabe(float esp) {
    const Red& r = red();
    bool cabe = true;
    PorSeleccion(r, K, r.NumConsumosEnRuta, [&](int i) {
        // A return here leaves only this callback, not the walk, so after the first misfit the
        // remaining laterals are passed over and only one message appears. A spacing of 0.5 fails
        // on a stretch of 0.4 and passes on one of 0.5.
        if (!cabe) return;
        const RegConsumoEnRuta& g = r.ConsumosEnRuta[i];
        for (int j = 1; j <= Tramos(g); ++j)
            if (esp > g.Subelementos[j].Longitud) {
                cabe = kit::Rechaza(f, f.Text2,
                                    "La distancia entre los emisores no es válida para el elemento " +
                                        g.Id.str());
                return;
            }
    });
    return cabe;
}

bool ControlSubnodos::RamalCabe(int donde, float lon) {
    const Red& r = red();
    const EstadoPrograma& e = estado();
    const ControlGoteo& g = VentanaGoteo();
    // The lateral's stretches with stretch `editado` at `lon`, summed as the
    // solver sums them.
    const auto total = [lon](const Arreglo1<RegSubelementoRuta>& tramos, int n, int editado) {
        // Counts the edited stretch at its new length and the others as stored: 100, 200 and 50
        // with the second set to 300 give 450. An edited index outside 1 to n adds nothing.
        double suma = editado >= 1 && editado <= n ? lon : 0.0;
        for (int j = 1; j <= n && j <= tramos.Ultimo(); ++j)
            if (j != editado) suma += tramos[j].Longitud;
        return suma;
    };
    bool cabe = true;
    if (donde == 3) {
        // The lateral being drawn: the stretch the store writes (as GuardaDibujo picks it).
        const int n = e.NumSubNodosNuevos;
        // Has to stay equal to the choice in GuardaDibujo, or the total would be checked with the
        // wrong stretch replaced.
        const int destino = g.fila != 0 ? g.fila : (e.EstaElementoIniciado && n > 0 ? n : n + 1);
        cabe = total(e.SubelementoEnEdicion, n + 1, destino) <= LongitudMaximaRamal;
    } else {
        const int i = g.IndiceElementoActual;
        if (donde != 4 && i >= 1 && i <= r.NumConsumosEnRuta && r.ConsumosEnRuta.Valido(i)) {
            const RegConsumoEnRuta& lateral = r.ConsumosEnRuta[i];
            const int t = donde == 2 && g.fila == 0 ? 1 : g.fila;
            cabe = total(lateral.Subelementos, Tramos(lateral), t) <= LongitudMaximaRamal;
        }
        // Modes 2 and 4: every stretch of every selected lateral takes the length.
        if (donde == 2 || donde == 4)
            PorSeleccion(r, K, r.NumConsumosEnRuta, [&](int k) {
                // The new length times the number of stretches, since each will take it: 4
                // stretches at 300 m add up to 1200 m.
                cabe = cabe && static_cast<double>(Tramos(r.ConsumosEnRuta[k])) * lon <= LongitudMaximaRamal;
            });
    }
    return cabe || kit::Rechaza(f, f.Text5, TextoLongitudMaximaRamal);
}

bool ControlSubnodos::Comprueba(int donde, float& lon, float& dint, float& kd, float& x, float& cota,
                                float& esp) {
    // The outputs are filled one by one as their boxes pass, so they are complete only when the
    // result is true. The length goes first because the spacing is compared with it.
    const auto vLon = kit::Numero(f.Text5);
    if (!vLon || !(*vLon > 0)) return kit::Rechaza(f, f.Text5, "Longitud no válida");
    if (*vLon > LongitudMaximaTramoRuta) return kit::Rechaza(f, f.Text5, TextoLongitudMaxima());
    if (!RamalCabe(donde, *vLon)) return false;
    lon = *vLon;
    const auto vDint = kit::Numero(f.Text4);
    // A diameter taken from the catalogue sits in a box that cannot be edited, so its refusal
    // carries no mark.
    if (!vDint || !(*vDint > 0))
        return kit::Rechaza(f, f.Text4, "Diámetro interior no válido",
                            f.Text4Habilitada ? kit::Forma::Marca : kit::Forma::SinMarca);
    dint = *vDint;
    const auto vKd = kit::Numero(f.Text9);
    if (!vKd || *vKd < 0) return kit::Rechaza(f, f.Text9, "Coeficiente del emisor no válido");
    kd = *vKd;
    const auto vX = kit::Numero(f.Text6);
    if (!vX || *vX < 0 || *vX > 1) return kit::Rechaza(f, f.Text6, "Exponente de Pérdidas no válido");
    x = *vX;
    const auto vCota = kit::Numero(f.Text1);
    if (!vCota || *vCota < 0) return kit::Rechaza(f, f.Text1, "La cota del nodo no es válida");
    cota = *vCota;
    const auto vEsp = kit::Numero(f.Text2);
    if (!vEsp || !(*vEsp > 0) || *vEsp > lon)
        return kit::Rechaza(
            f, f.Text2,
            "La distancia entre los emisores no es válida. Asegurese de que ésta es menor que la "
            "longitud del subelemento");
    esp = *vEsp;
    // Mode 2 writes the spacing to the whole selection, so every selected lateral is tested too;
    // the other modes have one stretch to satisfy.
    return donde != 2 || EspacioCabe(esp);
}

bool ControlSubnodos::CompruebaParcial() {
    // Blank and unreadable both give an empty optional, so the refusals test EnBlanco again to
    // tell a box left alone from a wrong one.
    auto lee = [](const kit::Caja& c) { return kit::EnBlanco(c) ? std::optional<float>() : kit::Numero(c); };
    const auto lon = lee(f.Text5);
    if (!kit::EnBlanco(f.Text5) && (!lon || !(*lon > 0)))
        return kit::Rechaza(f, f.Text5, "Longitud no válida");
    if (lon && *lon > LongitudMaximaTramoRuta) return kit::Rechaza(f, f.Text5, TextoLongitudMaxima());
    if (lon && !RamalCabe(4, *lon)) return false;
    if (!kit::EnBlanco(f.Text9)) {
        const auto v = kit::Numero(f.Text9);
        if (!v || *v < 0) return kit::Rechaza(f, f.Text9, "Coeficiente del emisor no válido");
    }
    if (!kit::EnBlanco(f.Text4)) {
        const auto v = kit::Numero(f.Text4);
        if (!v || !(*v > 0)) return kit::Rechaza(f, f.Text4, "Diámetro interior no válido");
    }
    if (!kit::EnBlanco(f.Text6)) {
        const auto v = kit::Numero(f.Text6);
        if (!v || *v < 0 || *v > 1) return kit::Rechaza(f, f.Text6, "Exponente de Pérdidas no válido");
    }
    if (!kit::EnBlanco(f.Text1)) {
        const auto v = kit::Numero(f.Text1);
        if (!v || *v < 0) return kit::Rechaza(f, f.Text1, "La cota del nodo no es válida.");
    }
    if (!kit::EnBlanco(f.Text2)) {
        const auto v = kit::Numero(f.Text2);
        // The spacing is compared with the length typed in this same edit, if there is one;
        // EspacioCabe then compares it with the stored stretches.
        if (!v || !(*v > 0) || (lon && *v > *lon))
            return kit::Rechaza(
                f, f.Text2,
                "La distancia entre los emisores no es válida. Asegurese de que ésta, es menor que "
                "la longitud del subelemento");
        if (!EspacioCabe(*v)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- stores

std::string ControlSubnodos::MaterialElegido() const {
    // The material is in the list while that is visible and in the Material2 box when it is
    // hidden; an empty text from either becomes Ninguno.
    if (f.m.Material.visible) {
        const std::string t = f.m.Material.Texto();
        return t.empty() ? std::string(Ninguno) : t;
    }
    const std::string t = Rec(f.Material2.texto);
    return t.empty() ? std::string(Ninguno) : t;
}

float ControlSubnodos::DiametroNominalElegido() const {
    // "Ba&se Datos" without a diameter entry stores an own diameter.
    if (!f.m.datab || f.m.diam.seleccion < 0) return -1;
    // The entry is in millimetres: 32 becomes 0.032. An entry that is no number gives -1 as well.
    const auto v = NUMEROS::LeeNumero(Rec(f.m.diam.Texto()));
    return v ? *v / 1000.0f : -1.0f;
}

void ControlSubnodos::Escribe(RegSubelementoRuta& s, float lon, float dint, float kd, float x,
                              float esp) const {
    s.EspacioEmisores = esp;
    s.DiametroInterior = dint / 1000.0f;
    s.ExpEmisor = x;
    s.Longitud = lon;
    s.CoefEmisor = kd;
    s.Rugosidad = kit::Numero(f.rugo).value_or(0.0f);
    // The two flags are independent: an emitter gone from the catalogue can keep its names while
    // the pipe takes new ones.
    if (conservaEmisor_) {
        s.FabEmisor = origen_.FabEmisor;
        s.TipoEmisor = origen_.TipoEmisor;
    } else {
        s.FabEmisor = f.FabriEmisor.Texto();
        s.TipoEmisor = f.TipoEmisor.Texto();
    }
    if (conservaTubo_) {
        s.Fabricante = origen_.Fabricante;
        s.Material = origen_.Material;
        s.DiametroNominal = origen_.DiametroNominal;
    } else {
        s.Fabricante = f.m.Fabri.Texto();
        s.Material = MaterialElegido();
        s.DiametroNominal = DiametroNominalElegido();
    }
}

void ControlSubnodos::Cierra() {
    // Call it after the store, since MaterialElegido and GuardaParcial look at this visibility to
    // find the material.
    f.m.Material.visible = true;
    f.Visible = false;
}

void ControlSubnodos::GuardaCompleto(int donde, float lon, float dint, float kd, float x, float cota,
                                     float esp) {
    Red& r = red();
    ControlGoteo& g = VentanaGoteo();
    const int i = g.IndiceElementoActual;
    // In mode 2 with no row chosen, the first stretch is the one edited.
    const int t = donde == 2 && g.fila == 0 ? 1 : g.fila;
    RegConsumoEnRuta& lateral = r.ConsumosEnRuta[i];
    g.PuntoDeshacer();
    // The last stretch ends at the end node and has no sub-node of its own, so with t =
    // NumSubnodos + 1 no elevation is written.
    if (t <= lateral.NumSubnodos && t <= lateral.Subnodos.Ultimo()) lateral.Subnodos[t].Cota = cota;
    Escribe(lateral.Subelementos[t], lon, dint, kd, x, esp);
    estado().RedModificada = true;
    Cierra();
    Aceptado = true;
    if (donde == 1) {
        g.SacaVentanaGotero(1, i);
        g.fila = 0;
        return;
    }
    // Mode 2: every stretch of every selected lateral becomes the stretch edited.
    const RegConsumoEnRuta modelo = lateral;
    // Works from a copy, so the pattern stays fixed although the edited lateral may itself be in
    // the selection. All sub-nodes take the elevation of the pattern's first sub-node; a pattern
    // without sub-nodes leaves them as they are.
    PorSeleccion(r, K, r.NumConsumosEnRuta, [&](int k) {
        RegConsumoEnRuta& o = r.ConsumosEnRuta[k];
        if (modelo.NumSubnodos > 0 && modelo.Subnodos.Ultimo() >= 1)
            for (int j = 1; j <= o.NumSubnodos && j <= o.Subnodos.Ultimo(); ++j)
                o.Subnodos[j].Cota = modelo.Subnodos[1].Cota;
        const RegSubelementoRuta& m = modelo.Subelementos[1];
        for (int j = 1; j <= Tramos(o); ++j) {
            RegSubelementoRuta& s = o.Subelementos[j];
            s.CoefEmisor = m.CoefEmisor, s.DiametroInterior = m.DiametroInterior;
            s.EspacioEmisores = m.EspacioEmisores, s.ExpEmisor = m.ExpEmisor;
            s.Longitud = m.Longitud, s.Rugosidad = m.Rugosidad;
            s.Fabricante = m.Fabricante, s.Material = m.Material, s.DiametroNominal = m.DiametroNominal;
            s.FabEmisor = m.FabEmisor, s.TipoEmisor = m.TipoEmisor;
        }
    });
    g.fila = 0;
    g.SacaVentanaGotero(2, i);
}

void ControlSubnodos::GuardaDibujo(float lon, float dint, float kd, float x, float cota, float esp) {
    // Writes only to the drawing arrays of EstadoPrograma, not to the network, so it takes no undo
    // point and does not set RedModificada.
    EstadoPrograma& e = estado();
    ControlGoteo& g = VentanaGoteo();
    const int n = e.NumSubNodosNuevos;
    int destino = 0;
    if (g.fila != 0) {
        if (g.fila <= n && g.fila <= e.SubNodosEnEdicion.Ultimo()) e.SubNodosEnEdicion[g.fila].Cota = cota;
        destino = g.fila;
    } else {
        // Only grows the array, and keeps the stretches already drawn.
        if (e.SubelementoEnEdicion.Ultimo() < n + 1) e.SubelementoEnEdicion.RedimensionaConservando(n + 1);
        // Once the element is started, the stretch that ends at sub-node n is written along with
        // its elevation; otherwise the next one is. With n = 2 that is stretch 2 or stretch 3.
        if (e.EstaElementoIniciado && n > 0) {
            e.SubNodosEnEdicion.RedimensionaConservando(n);
            e.SubNodosEnEdicion[n].Cota = cota;
            destino = n;
        } else {
            destino = n + 1;
        }
    }
    if (destino >= 1 && destino <= e.SubelementoEnEdicion.Ultimo())
        Escribe(e.SubelementoEnEdicion[destino], lon, dint, kd, x, esp);
    Cierra();
    Aceptado = true;
    if (!e.EstaElementoIniciado) g.PreparaFormGoteo();
    g.fila = 0;
}

void ControlSubnodos::GuardaParcial() {
    Red& r = red();
    ControlGoteo& g = VentanaGoteo();
    auto lee = [](const kit::Caja& c) { return kit::EnBlanco(c) ? std::optional<float>() : kit::Numero(c); };
    const auto lon = lee(f.Text5), esp = lee(f.Text2), cota = lee(f.Text1), rug = lee(f.rugo),
               x = lee(f.Text6), kd = lee(f.Text9), dint = lee(f.Text4);
    const std::string fab = f.m.Fabri.Texto();
    std::string material;
    // The material stays empty, and so unchanged in the stretches, unless the control in use, list
    // or box, holds something.
    if (f.m.Material.visible && !f.m.Material.Texto().empty())
        material = f.m.Material.Texto();
    else if (!f.m.Material.visible && !kit::EnBlanco(f.Material2))
        material = Rec(f.Material2.texto);
    const std::string fabEmisor = Rec(f.FabriEmisor.Texto()), tipoEmisor = Rec(f.TipoEmisor.Texto());
    g.PuntoDeshacer();
    PorSeleccion(r, K, r.NumConsumosEnRuta, [&](int i) {
        RegConsumoEnRuta& o = r.ConsumosEnRuta[i];
        if (cota)
            for (int j = 1; j <= o.NumSubnodos && j <= o.Subnodos.Ultimo(); ++j)
                o.Subnodos[j].Cota = *cota;
        // The stored total is added up again from all stretches, because with a blank length box
        // each keeps its own.
        float suma = 0;
        for (int j = 1; j <= Tramos(o); ++j) {
            RegSubelementoRuta& s = o.Subelementos[j];
            if (lon) s.Longitud = *lon;
            if (esp) s.EspacioEmisores = *esp;
            if (rug) s.Rugosidad = *rug;
            if (x) s.ExpEmisor = *x;
            if (kd) s.CoefEmisor = *kd;
            if (dint) s.DiametroInterior = *dint / 1000.0f;
            // Only the catalogue option changes the nominal diameter; with no diameter entry
            // selected it becomes -1, the mark of an own pipe.
            if (f.m.datab) s.DiametroNominal = DiametroNominalElegido();
            if (!fab.empty()) s.Fabricante = fab;
            if (!material.empty()) s.Material = material;
            if (!fabEmisor.empty()) s.FabEmisor = fabEmisor;
            if (!tipoEmisor.empty()) s.TipoEmisor = tipoEmisor;
            suma += s.Longitud;
        }
        o.LongitudTotal = suma;
    });
    estado().RedModificada = true;
    Cierra();
    Aceptado = true;
    g.fila = 0;
}

void ControlSubnodos::Aceptar() {
    const int donde = VentanaGoteo().dedonde;
    if (donde == 4) {
        if (!CompruebaParcial()) return;
        GuardaParcial();
        return;
    }
    float lon = 0, dint = 0, kd = 0, x = 0, cota = 0, esp = 0;
    if (!Comprueba(donde, lon, dint, kd, x, cota, esp)) return;
    if (donde == 3)
        GuardaDibujo(lon, dint, kd, x, cota, esp);
    else
        GuardaCompleto(donde, lon, dint, kd, x, cota, esp);
}

void ControlSubnodos::Cancelar() {
    ControlGoteo& g = VentanaGoteo();
    Aceptado = false;
    f.Visible = false;
    // With a row selected an existing stretch was being edited: cancelling drops that edit and
    // keeps the lateral.
    if (g.fila != 0) {
        g.fila = 0;
        return;
    }
    // A stretch being drawn: the whole lateral is abandoned.
    EstadoPrograma& e = estado();
    ControlGoteo::VaciaDibujo(e);
    e.NumSubNodosNuevos = 0;
}

} // namespace ombrex::dialogos
