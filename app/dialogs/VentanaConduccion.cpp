// The pipe dialog: opening, the catalogue chain, checks and stores.
#include "VentanaConduccion.h"

#include "Ajustes.h"
#include "BasesCatalogo.h"
#include "Capacidad.h"
#include "Elementos.h"
#include "Enganches.h"
#include "FormatoNumero.h"
#include "KORBA.h"
#include "NUMEROS.h"
#include "Red.h"
#include "Texto.h"
#include "ficheros.h"
#include "noveda.h"

#include <cmath>
#include <memory>
#include <utility>

namespace ombrex::dialogos {

using ZZtRAVEN::Ninguna;
using ZZtRAVEN::Ninguno;

namespace {
// The sign carries meaning when this code goes into the network's TipoElementoActual: K for a pipe
// that exists, -K while a pipe drawn on the map waits to be stored. AnadeNueva tests for the
// second.
constexpr int K = CodigoTipoElemento::Conduccion;

std::string Rec(std::string_view s) {
    return texto::Recorta(s);
}

// A catalogue database opened for one step; a failure is told and answers null.
std::unique_ptr<dao::BaseDatos> AbreOAvisa(const char* fichero) {
    try {
        // Both the opening and its failure end here, so callers must be ready for a null pointer:
        // LlenaListas skips its step, the stores refuse the change and FilasDeConduccion works
        // without the database.
        return std::make_unique<dao::BaseDatos>(catalogos::AbreCatalogo(fichero, true));
    } catch (const std::exception& e) {
        MsgBox(e.what());
        return nullptr;
    }
}

// A cell of the lists read as a number; what does not read is 0.
float Lee(const std::string& s) {
    const auto v = NUMEROS::LeeNumero(Rec(s));
    return v && kit::Finito(*v) ? *v : 0.0f;
}

// The value is rounded and then held within the 16-bit range before the cast, since converting a
// float outside that range is undefined. A cell of 40000 gives 32767, and an unreadable one gives
// 0 through Lee.
std::int16_t Cuenta(const std::string& s) {
    const float v = std::nearbyint(Lee(s));
    return static_cast<std::int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

// The selected pipes; an emitter's own pipe belongs to the emitter dialog.
template <class F> void PorTuberiaSeleccionada(const Red& r, F&& hace) {
    PorSeleccion(r, K, r.NumConducciones, [&](int i) {
        if (r.Conducciones[i].TipoNodoFinal != CodigoTipoNodo::Emisor) hace(i);
    });
}

// The direction reversed: ends exchanged and the vertices in reverse order.
void InvierteConduccion(RegConduccion& c) {
    InvierteExtremos(c);
    const int n = c.NumVertices;
    // Vertices count from 1, so j pairs with n + 1 - j. With 5 vertices, 1 swaps with 5 and 2 with
    // 4, and the third stays; with none or one the loop does not run.
    for (int j = 1; j <= n / 2; ++j)
        std::swap(c.Vertices[j], c.Vertices[n + 1 - j]);
}

// The nominal diameter to store: the chosen catalogue entry in metres, -1
// for an own diameter or a catalogue option without an entry.
float DiametroNominalElegido(const ZZtRAVEN::MarcoTuberia& m) {
    // The list shows millimetres and the pipe stores metres, so an entry "110" gives 0.11.
    // CargaCampos reads the -1 back as "own diameter".
    if (!m.datab || m.diam.seleccion < 0) return -1;
    const auto v = NUMEROS::LeeNumero(Rec(m.diam.Texto()));
    return v ? *v / 1000.0f : -1.0f;
}
} // namespace

// ---------------------------------------------------------------- rows

ListasSingulares FilasDeConduccion(const RegConduccion& c, dao::BaseDatos* accesorios) {
    ListasSingulares l;
    // Needed for the fallback of each row, which turns the stored Ks back into the dimensionless k
    // as Ks · 19.62 · a². With a = 0.01 and Ks = 100 that is 100 · 19.62 · 0.0001 = 0.1962.
    const float a = AreaTubo(c.DiametroInterior);
    // Records count from 1. The second limit keeps the loop inside the array when the stored count
    // is larger than what the array holds; the losses below are read the same way.
    for (int i = 1; i <= c.NumAccesorios && i <= c.Accesorios.Ultimo(); ++i) {
        const RegAccesorio& x = c.Accesorios[i];
        FilaAccesorio f;
        f.Accesorio = Rec(x.Tipo.str());
        f.Parametro = Rec(x.Parámetro.str());
        const bool sin = f.Parametro == Ninguno;
        // An accessory without a parameter has no value to show, so the cell gets a dash, and the
        // look-up is told so through the same flag.
        f.Valor = sin ? "-" : kit::Texto(x.Valor);
        f.Numero = formato::Entero(x.Num);
        std::optional<std::string> k;
        // A null database and a look-up that throws both leave k empty, so one bad row neither
        // stops the others nor keeps the dialog from opening.
        if (accesorios) {
            try {
                k = ZZtRAVEN::KAccesorio(*accesorios, f.Accesorio, f.Valor, sin);
            } catch (const std::exception&) {
            }
        }
        // A row gone from the catalogue keeps the pipe's own loss.
        f.k = k ? Rec(*k) : kit::Texto(static_cast<float>(x.Ks * 19.62f * a * a));
        l.Accesorios.push_back(std::move(f));
    }
    for (int i = 1; i <= c.NumPérdidas && i <= c.Pérdidas.Ultimo(); ++i) {
        const RegPerdida& p = c.Pérdidas[i];
        l.Perdidas.push_back({formato::Entero(p.Num), kit::Texto(p.Ks), kit::Texto(p.Nexp)});
    }
    return l;
}

// Turns the list rows into records for a pipe of inner diameter D, in metres. Everything is built
// in local arrays and handed over at the end, so a false return leaves the caller's arrays and
// counts as they were, with the reason in error.
bool ConvierteFilas(const ListasSingulares& l, float D, Arreglo1<RegAccesorio>& acc, std::int16_t& numAcc,
                    Arreglo1<RegPerdida>& per, std::int16_t& numPer, std::string& error) {
    Arreglo1<RegAccesorio> a;
    a.Redimensiona(static_cast<int>(l.Accesorios.size()));
    int i = 0;
    for (const FilaAccesorio& f : l.Accesorios) {
        RegAccesorio& x = a[++i];
        x.Tipo = f.Accesorio;
        x.Parámetro = f.Parametro;
        x.Valor = Lee(f.Valor);
        x.Num = Cuenta(f.Numero);
        // The k of the list does not depend on the pipe but Ks does, so the rows must be converted
        // again for each different diameter. A diameter that gives no Ks rejects the whole list.
        const auto ks = KsAccesorio(Lee(f.k), D);
        if (!ks) {
            error = "Diámetro interior no válido";
            return false;
        }
        x.Ks = *ks;
    }
    // The losses carry their own Ks, need no diameter and cannot fail; cells that do not read
    // become 0.
    Arreglo1<RegPerdida> p;
    p.Redimensiona(static_cast<int>(l.Perdidas.size()));
    i = 0;
    for (const FilaPerdida& f : l.Perdidas) {
        RegPerdida& x = p[++i];
        x.Ks = Lee(f.Ks);
        x.Num = Cuenta(f.Numero);
        x.Nexp = Lee(f.N);
    }
    // Reached only when each row has been converted. The counts are set together with the arrays,
    // as the readers rely on both agreeing.
    acc = std::move(a);
    per = std::move(p);
    numAcc = static_cast<std::int16_t>(l.Accesorios.size());
    numPer = static_cast<std::int16_t>(l.Perdidas.size());
    return true;
}

// Label of the roughness box for the head-loss formula in use. Values outside the cases give an
// empty text, which callers take as "leave the label as it is".
std::string TextoPerdidas(int t) {
    switch (t) {
    case 2:
    case 3:
        return "CH  Hazen-Williams";
    case 1:
        return "Laminar";
    case 4:
        return "C  Blasius";
    case 8:
    case 9:
        return "Metros";
    case 5:
        return "n  Manning";
    default:
        return "";
    }
}

// ---------------------------------------------------------------- lists and chain

ControlConduccion& VentanaConduccion() {
    // One dialog serves the whole program and is built on first use. Its fields outlive each
    // opening, which is why both openers must reset the flags, lists and notes of the pipe shown
    // before.
    static ControlConduccion c;
    return c;
}

// Runs one step on the pipe catalogue, opening it first if needed. An exception from the opening
// or from the step itself is shown to the user and becomes false, so none reaches the chain of
// lists.
bool ControlConduccion::Catalogo(const std::function<void(catalogos::CatalogoTuberias&)>& hace) {
    try {
        if (!catalogos::EstaAbiertoCatalogoTuberias()) catalogos::AbreCatalogoTuberias();
        hace(catalogos::Tuberias());
        return true;
    } catch (const std::exception& e) {
        MsgBox(e.what());
        return false;
    }
}

void ControlConduccion::LlenaListas() {
    ZZtRAVEN::MarcoTuberia m;
    // Filled in a local frame, so a step that fails halfway does not leave a partial list of
    // makers in fabricantes_.
    if (Catalogo([&](catalogos::CatalogoTuberias& c) { ZZtRAVEN::LlenaFabricantesTuberia(m, c); }))
        fabricantes_ = m.Fabri;
    // Without a catalogue the list still gets one entry, already selected. The dialog can then be
    // used with an own diameter, and LlenaListasSiVacias does not try the catalogue again at each
    // opening.
    if (fabricantes_.entradas.empty()) {
        fabricantes_ = ZZtRAVEN::Lista{{Ninguno}, 0, true};
    }
    if (auto v = AbreOAvisa(catalogos::kValvulas)) {
        try {
            ZZtRAVEN::LlenaTiposValvula(tiposValvula_, *v);
        } catch (const std::exception& e) {
            MsgBox(e.what());
        }
    }
    if (tiposValvula_.entradas.empty()) tiposValvula_ = ZZtRAVEN::Lista{{Ninguna}, 0, true};
    // The form works on copies, because an opening may add the pipe's own maker or valve type to
    // its lists. The originals keep only what the catalogues gave.
    f.m.Fabri = fabricantes_;
    f.TipoValvula = tiposValvula_;
}

void ControlConduccion::LlenaListasSiVacias() {
    if (fabricantes_.entradas.empty() || tiposValvula_.entradas.empty()) LlenaListas();
}

// Brings back to the boxes what a catalogue step left in the frame f.m. The frame must hold the
// boxes' current texts before such a step, or an older text would replace what the user typed.
void ControlConduccion::Sincroniza() {
    kit::PonNumero(f.Text4, f.m.Text4);
    kit::PonNumero(f.rugo, f.m.rugo);
    kit::Pon(f.Material2, f.m.Material2);
    kit::Pon(f.Timbrado2, f.m.Timbrado2);
}

// First link of the chain maker, material, rating, diameter: each link refills the next list and
// goes on if that list has a selection. The loaders pass false, so that showing a pipe does not
// count as the user choosing a maker.
void ControlConduccion::TrasFabricante(bool usuario) {
    if (usuario) fabricanteElegido_ = true;
    f.m.Text4 = f.Text4.texto, f.m.rugo = f.rugo.texto;
    f.m.Material2 = f.Material2.texto, f.m.Timbrado2 = f.Timbrado2.texto;
    // With this entry there is no material to wait for, so the three lists are filled in one step
    // and the chain jumps straight to the diameter.
    const bool fuera = Rec(f.m.Fabri.Texto()) == Ninguno;
    Catalogo([&](catalogos::CatalogoTuberias& c) {
        ZZtRAVEN::LlenaMaterialesTuberia(f.m, c);
        if (fuera) {
            ZZtRAVEN::LlenaTimbrajesTuberia(f.m, c);
            ZZtRAVEN::LlenaDiametrosTuberia(f.m, c, ajustes().DefDiam);
        }
    });
    Sincroniza();
    if (fuera) {
        if (f.m.diam.seleccion >= 0) TrasDiametro();
    } else if (f.m.Material.seleccion >= 0) {
        TrasMaterial();
    } else {
        // No material is selected, so the lists that hang from it are emptied; otherwise they
        // would still offer the ratings and diameters of the previous maker.
        f.m.Timbrado.Vacia();
        f.m.diam.Vacia();
    }
}

void ControlConduccion::TrasMaterial() {
    Catalogo([&](catalogos::CatalogoTuberias& c) { ZZtRAVEN::LlenaTimbrajesTuberia(f.m, c); });
    Sincroniza();
    // A rating selected by the refill carries the chain on to the diameters. With none, the
    // diameters of the previous material must go.
    if (f.m.Timbrado.seleccion >= 0)
        TrasTimbraje();
    else
        f.m.diam.Vacia();
}

void ControlConduccion::TrasTimbraje() {
    f.m.Text4 = f.Text4.texto;
    Catalogo(
        [&](catalogos::CatalogoTuberias& c) { ZZtRAVEN::LlenaDiametrosTuberia(f.m, c, ajustes().DefDiam); });
    Sincroniza();
    if (f.m.diam.seleccion >= 0) TrasDiametro();
}

// End of the chain: the catalogue data of the chosen diameter go into the frame and from there to
// the boxes. This overwrites the inner diameter and roughness shown, so code that loads a stored
// pipe must write its own values afterwards.
void ControlConduccion::TrasDiametro() {
    f.m.Text4 = f.Text4.texto, f.m.rugo = f.rugo.texto;
    Catalogo(
        [&](catalogos::CatalogoTuberias& c) { ZZtRAVEN::ActualizaDatosTuberia(f.m, c, ajustes().DefRugo); });
    Sincroniza();
    // The options' own reactions.
    if (f.m.propio) {
        f.Text4Habilitada = true;
        f.diamHabilitada = false;
    } else {
        MuestraListas();
        f.Text4Habilitada = false;
        f.diamHabilitada = true;
    }
}

// Visibility is more than looks here. Completo and Parcial take material and rating from the lists
// when both are visible, and from the text boxes Material2 and Timbrado2 otherwise.
void ControlConduccion::MuestraListas() {
    f.m.Material.visible = f.m.Timbrado.visible = true;
}

void ControlConduccion::EligeFabricante(int i) {
    if (i < 0 || i >= static_cast<int>(f.m.Fabri.entradas.size())) return;
    f.m.Fabri.seleccion = i;
    TrasFabricante(true);
}

void ControlConduccion::EligeMaterial(int i) {
    if (i < 0 || i >= static_cast<int>(f.m.Material.entradas.size())) return;
    f.m.Material.seleccion = i;
    // Choosing a material counts as choosing the maker too, because Completo stores maker,
    // material and rating together under this one flag.
    fabricanteElegido_ = true;
    TrasMaterial();
}

void ControlConduccion::EligeTimbraje(int i) {
    if (i < 0 || i >= static_cast<int>(f.m.Timbrado.entradas.size())) return;
    f.m.Timbrado.seleccion = i;
    fabricanteElegido_ = true;
    TrasTimbraje();
}

// Leaves fabricanteElegido_ alone, as the diameter is stored whatever that flag says. CargaCampos
// relies on this when it selects the stored diameter.
void ControlConduccion::EligeDiametro(int i) {
    if (i < 0 || i >= static_cast<int>(f.m.diam.entradas.size())) return;
    f.m.diam.seleccion = i;
    TrasDiametro();
}

void ControlConduccion::ClickDatab() {
    // Without a catalogue maker there are no commercial diameters to offer, so the click falls
    // back to the own diameter.
    if (Rec(f.m.Fabri.Texto()) == Ninguno || f.m.Fabri.seleccion < 0) {
        ClickPropio();
        return;
    }
    f.m.datab = true, f.m.propio = false;
    MuestraListas();
    f.Text4Habilitada = false;
    f.diamHabilitada = true;
    // Goes through the catalogue again, so that the boxes show the data of the selected diameter
    // and not what was typed under the own-diameter option.
    if (f.m.diam.seleccion >= 0) TrasDiametro();
}

void ControlConduccion::ClickPropio() {
    f.m.datab = false, f.m.propio = true;
    f.Text4Habilitada = true;
    f.diamHabilitada = false;
}

// Choosing a type restarts the closure: blank and disabled for no valve, "0" for any other. It
// also marks the valve as touched, so loaders must write the stored closure and clear the mark
// after calling it.
void ControlConduccion::EligeTipoValvula(int i) {
    if (i < 0 || i >= static_cast<int>(f.TipoValvula.entradas.size())) return;
    f.TipoValvula.seleccion = i;
    valvulaTocada_ = true;
    const bool ninguna = Rec(f.TipoValvula.Texto()) == Ninguna;
    f.CierreHabilitado = !ninguna;
    kit::Cambia(f.Cierre, ninguna ? "" : "0");
}

// Only the ends on the form change places; the pipe is turned when it is stored, if cambi is 1. A
// second call brings cambi back to 0 and the pipe keeps its direction.
void ControlConduccion::Inver() {
    cambi = 1 - cambi;
    std::swap(f.empieza, f.acaba);
}

// The box is recognised by its address, so it must be the form's own and not a copy. Id and
// comment are trimmed and cut to their stored widths; material and rating are only cut.
void ControlConduccion::CambiaTexto(kit::Caja& c, std::string texto) {
    if (&c == &f.Text1) texto = kit::Corta(kit::Recorta(texto), AnchoId);
    if (&c == &f.Text2) texto = kit::Corta(kit::Recorta(texto), AnchoComentario);
    if (&c == &f.Material2) texto = kit::Corta(texto, 15);
    if (&c == &f.Timbrado2) texto = kit::Corta(texto, 8);
    if (&c == &f.Cierre) valvulaTocada_ = true;
    kit::Cambia(c, std::move(texto));
}

void ControlConduccion::Anadir_Modificar() {
    if (AbreEditor) AbreEditor();
}

// Runs after the fields are loaded, and again at each activation, so it must give the same result
// when repeated.
void ControlConduccion::Activa() {
    f.foco = botonAceptar_;
    const bool ninguna = Rec(f.TipoValvula.Texto()) == Ninguna;
    f.CierreHabilitado = !ninguna;
    // CargaCampos writes the stored closure even for a pipe without a valve; this blanks it again.
    if (ninguna) kit::Cambia(f.Cierre, "");
    if (perdidasEntreParentesis_) {
        const std::string tp = TextoPerdidas(static_cast<int>(ajustes().tipoperdidas));
        if (!tp.empty()) f.tperd = "(" + tp + ")";
    }
}

// ---------------------------------------------------------------- openers

void ControlConduccion::SacaVentanaConduccion(int donde, int indice) {
    // Opens the dialog on an existing pipe. With donde 2 or 4 the change goes to the selected
    // pipes: 2 starts from the data of pipe indice and writes the whole form, 4 starts blank and
    // writes only what gets filled in. An index outside the network opens nothing.
    Red& r = red();
    if (indice < 1 || indice > r.NumConducciones) return;
    LlenaListasSiVacias();
    Ui().Ocupado(true);
    dedonde = donde;
    IndiceElementoActual = indice;
    r.TipoElementoActual = K;
    const RegConduccion& c = r.Conducciones[indice];
    const bool seleccion = donde == 2 || donde == 4;
    f.Titulo = seleccion ? std::string("Elemento Conducción") : "Elemento " + c.Id.str();
    // Must come before Activa, which sets the closure box and the label from the valve type and
    // texts loaded here.
    CargaCampos(donde, c);
    Ui().Ocupado(false);
    f.Visible = true;
    Activa();
    if (Muestra) Muestra();
}

void ControlConduccion::CargaCampos(int donde, const RegConduccion& c) {
    const Red& r = red();
    f.Text1.habilitada = donde != 2 && donde != 4;
    const std::string tp = TextoPerdidas(static_cast<int>(ajustes().tipoperdidas));
    if (!tp.empty()) f.tperd = tp;
    cambi = 0;
    // Flags of the previous opening. The "Fuera" pair says that the stored maker or valve is not
    // in the catalogue, the other pair that the user has chosen one; Completo combines them to
    // decide what to write.
    fabricanteFuera_ = fabricanteElegido_ = valvulaFuera_ = valvulaTocada_ = false;
    f.m.Fabri = fabricantes_;
    f.TipoValvula = tiposValvula_;
    f.listas = {};
    // The chosen commercial pipe's notes belong to it: a pipe without one
    // shows none, not the last one the dialog showed.
    f.m.Label3.clear();
    f.m.Label4.clear();
    // Blank form for a change over the selection. Parcial reads each blank box, each selection of
    // -1 and each unset option as "leave the pipes' value", so nothing may be preset here.
    if (donde == 4) {
        kit::Cambia(f.Text1, "");
        f.Text1Gris = true;
        for (kit::Caja* x : {&f.Text2, &f.longitud, &f.Material2, &f.Timbrado2, &f.Text4, &f.rugo, &f.Cierre})
            kit::Cambia(*x, "");
        f.empieza.clear();
        f.acaba.clear();
        f.m.Fabri.seleccion = -1;
        f.m.Material.visible = f.m.Timbrado.visible = false;
        f.TipoValvula.seleccion = -1;
        f.m.diam.seleccion = -1;
        f.m.datab = f.m.propio = false;
        f.diamHabilitada = false;
        f.Text4Habilitada = true;
        f.check3d1 = f.Check3d3 = false;
    } else {
        f.Text1Gris = false;
        kit::Cambia(f.Text1, c.Id.Recortado());
        kit::Cambia(f.Text2, c.Comentario.Recortado());
        f.empieza = noveda::IdNodo(c.TipoNodoInicial, c.IndNodoInicial, r);
        f.acaba = noveda::IdNodo(c.TipoNodoFinal, c.IndNodoFinal, r);
        kit::Cambia(f.longitud, kit::Texto(c.Longitud));
        // Maker: one outside the catalogue is an entry of this opening only.
        const std::string fab = c.Fabricante.Recortado();
        // A maker that is not found is added, so that the form can show it. The flag then makes
        // Completo keep the stored maker, material and rating unless the user picks another.
        int i = f.m.Fabri.Busca(fab);
        if (i < 0) {
            fabricanteFuera_ = true;
            f.m.Fabri.AnadeDistinto(fab);
            i = f.m.Fabri.Busca(fab);
        }
        f.m.Fabri.seleccion = i;
        // There is no catalogue chain to run for this maker, so the dependent lists are emptied
        // and hidden, and the text boxes take over.
        if (fabricanteFuera_) {
            f.m.Material.Vacia();
            f.m.Timbrado.Vacia();
            f.m.diam.Vacia();
            f.m.Material.visible = f.m.Timbrado.visible = false;
        } else {
            TrasFabricante(false);
        }
        // Material comes before rating, because selecting a material refills the ratings. An entry
        // already selected by the chain is skipped, which saves running the later steps twice.
        if (!fabricanteFuera_ && fab != Ninguno) {
            const int im = f.m.Material.Busca(c.Material.Recortado());
            if (im >= 0 && im != f.m.Material.seleccion) {
                f.m.Material.seleccion = im;
                TrasMaterial();
            }
            const int it = f.m.Timbrado.Busca(c.Timbraje.Recortado());
            if (it >= 0 && it != f.m.Timbrado.seleccion) {
                f.m.Timbrado.seleccion = it;
                TrasTimbraje();
            }
        } else {
            f.m.Material.visible = f.m.Timbrado.visible = false;
            kit::Cambia(f.Material2, c.Material.Recortado());
            kit::Cambia(f.Timbrado2, c.Timbraje.Recortado());
        }
        // Valve type, likewise.
        const std::string tv = c.TipoVálvula.Recortado();
        int iv = f.TipoValvula.Busca(tv);
        // A stored type missing from the catalogue is shown as an extra entry. A blank one is not
        // added and falls to the first entry of the list.
        if (iv < 0 && !tv.empty()) {
            valvulaFuera_ = true;
            f.TipoValvula.AnadeDistinto(tv);
            iv = f.TipoValvula.Busca(tv);
        }
        if (iv < 0) iv = f.TipoValvula.entradas.empty() ? -1 : 0;
        if (iv >= 0) EligeTipoValvula(iv);
        // EligeTipoValvula has just marked the valve as touched, but the user has done nothing
        // yet. Left set, the mark would make Completo look up a type that the catalogue lacks, and
        // refuse the change.
        valvulaTocada_ = false;
        // Diameter.
        if (c.DiametroNominal == -1) {
            f.m.datab = false, f.m.propio = true;
            f.databHabilitada = Rec(f.m.Fabri.Texto()) != Ninguno;
            f.diamHabilitada = false;
            f.Text4Habilitada = true;
        } else {
            f.m.datab = true, f.m.propio = false;
            f.databHabilitada = f.diamHabilitada = true;
            f.Text4Habilitada = false;
            // The stored metres go back to the millimetres of the list, 0.11 to 110, and the first
            // entry with that number is taken. If none matches, the selection left by the chain
            // stays.
            const float dn = c.DiametroNominal * 1000.0f;
            for (std::size_t k = 0; k < f.m.diam.entradas.size(); ++k)
                if (const auto v = NUMEROS::LeeNumero(Rec(f.m.diam.entradas[k])); v && *v == dn) {
                    if (static_cast<int>(k) != f.m.diam.seleccion) EligeDiametro(static_cast<int>(k));
                    break;
                }
        }
        // The stored values the chain would otherwise overwrite.
        kit::Cambia(f.Text4, kit::Texto(c.DiametroInterior * 1000.0f));
        kit::Cambia(f.rugo, kit::Texto(c.Rugosidad));
        kit::Cambia(f.Cierre, kit::Texto(c.PorcentajeCierre));
        f.check3d1 = c.Cerrado != 0;
        f.Check3d3 = c.ValvAntirretorno != 0;
        // The database may be null here; the rows then show the k worked out from the pipe's own
        // Ks.
        auto acc = AbreOAvisa(catalogos::kAccesorios);
        f.listas = FilasDeConduccion(c, acc.get());
    }
}

// Opens the dialog for a pipe just drawn on the map, proposing the data of the last pipe. Nothing
// is added to the network until Completo stores it. A full network stops it before any field
// changes.
void ControlConduccion::creatubo(const NuevoElementoMapa& nuevo) {
    Red& r = red();
    if (SinCapacidad(r.NumConducciones, r.MaxConducciones, K)) return;
    LlenaListasSiVacias();
    nuevo_ = nuevo;
    r.TipoElementoActual = -K;
    cambi = 0;
    // Neither 2 nor 4, so Aceptar goes to Completo, which writes a single pipe and checks its Id.
    dedonde = 3;
    IndiceElementoActual = 0;
    fabricanteFuera_ = fabricanteElegido_ = valvulaFuera_ = valvulaTocada_ = false;
    f.m.Fabri = fabricantes_;
    f.TipoValvula = tiposValvula_;
    f.listas = {};
    // A new network's first pipe has no commercial pipe to describe.
    f.m.Label3.clear();
    f.m.Label4.clear();
    f.Titulo = "Tuberías";
    f.Text1.habilitada = true;
    f.Text1Gris = false;
    const std::string tp = TextoPerdidas(static_cast<int>(ajustes().tipoperdidas));
    if (!tp.empty()) f.tperd = tp;
    f.empieza = nuevo.IdNodoInicial;
    f.acaba = nuevo.IdNodoFinal;
    kit::Cambia(f.longitud, kit::Texto(nuevo.Longitud));
    int contador = 0;
    kit::Cambia(f.Text1, nuevo.IdPropuesto.empty()
                             ? ficheros::IdElementoLibre(ajustes().PrEti[9].Recortado(), contador, r)
                             : nuevo.IdPropuesto);
    kit::Cambia(f.Text2, "");
    f.check3d1 = f.Check3d3 = false;
    if (!f.TipoValvula.entradas.empty()) EligeTipoValvula(0);
    kit::Cambia(f.Cierre, "");
    // The last pipe's material, or the defaults.
    const RegConduccion* ultima = nullptr;
    // Searches from the newest pipe back and passes over the emitters' own pipes. The pointer
    // stays null when there is no other pipe, and the defaults are used.
    for (int i = r.NumConducciones; i >= 1 && !ultima; --i)
        if (r.Conducciones[i].TipoNodoFinal != CodigoTipoNodo::Emisor) ultima = &r.Conducciones[i];
    // Own-diameter branch: the form copies the texts of the last pipe instead of running the
    // catalogue chain, and the diameter list gets only a "0" entry while it is disabled.
    if (!ultima || ultima->DiametroNominal == -1) {
        f.m.Fabri.seleccion = f.m.Fabri.entradas.empty() ? -1 : 0;
        f.m.Material.visible = f.m.Timbrado.visible = false;
        f.m.diam.Vacia();
        f.m.diam.AnadeDistinto("0");
        f.m.diam.seleccion = 0;
        kit::Cambia(f.Material2, ultima ? ultima->Material.Recortado() : "");
        kit::Cambia(f.Timbrado2, ultima ? ultima->Timbraje.Recortado() : "");
        if (ultima) {
            const std::string fab = ultima->Fabricante.Recortado();
            if (f.m.Fabri.Busca(fab) < 0) {
                fabricanteFuera_ = true;
                f.m.Fabri.AnadeDistinto(fab);
            }
            f.m.Fabri.seleccion = f.m.Fabri.Busca(fab);
        }
        ClickPropio();
        f.databHabilitada = Rec(f.m.Fabri.Texto()) != Ninguno;
        // The default diameter is held in metres, like the pipe's, and the box shows millimetres.
        kit::Cambia(f.Text4,
                    kit::Texto(ultima ? ultima->DiametroInterior * 1000.0f : ajustes().DefDiam * 1000.0f));
        kit::Cambia(f.rugo, kit::Texto(ultima ? ultima->Rugosidad : ajustes().DefRugo));
    } else {
        // Catalogue branch: the chain is replayed with the last pipe's choices in order, maker,
        // material, rating and diameter, since each one refills the list where the next is looked
        // up.
        const int i = f.m.Fabri.Busca(ultima->Fabricante.Recortado());
        if (i >= 0) {
            f.m.Fabri.seleccion = i;
            TrasFabricante(false);
            const int im = f.m.Material.Busca(ultima->Material.Recortado());
            if (im >= 0 && im != f.m.Material.seleccion) EligeMaterial(im);
            const int it = f.m.Timbrado.Busca(ultima->Timbraje.Recortado());
            if (it >= 0 && it != f.m.Timbrado.seleccion) EligeTimbraje(it);
            const float dn = ultima->DiametroNominal * 1000.0f;
            for (std::size_t k = 0; k < f.m.diam.entradas.size(); ++k)
                if (const auto v = NUMEROS::LeeNumero(Rec(f.m.diam.entradas[k])); v && *v == dn) {
                    EligeDiametro(static_cast<int>(k));
                    break;
                }
        }
        fabricanteElegido_ = true;
        f.m.datab = true, f.m.propio = false;
        f.databHabilitada = f.diamHabilitada = true;
        f.Text4Habilitada = false;
        // Written after the chain, which has put the catalogue's values in these two boxes; the
        // last pipe may have had others.
        kit::Cambia(f.Text4, kit::Texto(ultima->DiametroInterior * 1000.0f));
        kit::Cambia(f.rugo, kit::Texto(ultima->Rugosidad));
    }
    f.Visible = true;
    Activa();
    if (Muestra) Muestra();
}

// ---------------------------------------------------------------- checks and stores

bool ControlConduccion::CompruebaId() {
    if (dedonde == 2) return true; // the Id is not written over a selection
    // The Id is normalised in the box before the check, and Completo stores it through the same
    // conversion, so the text checked is the text stored.
    kit::Cambia(f.Text1, texto::Clave(f.Text1.texto));
    return VerificaIdElem(f, f.Text1, red().TipoElementoActual, IndiceElementoActual, red());
}

bool ControlConduccion::AnadeNueva() const {
    return red().TipoElementoActual == -K;
}

std::vector<int> ControlConduccion::Seleccionadas() const {
    std::vector<int> v;
    // An emitter's own pipe is left out even when selected. The result may be empty, and then the
    // stores change no pipe.
    PorTuberiaSeleccionada(red(), [&](int i) { v.push_back(i); });
    return v;
}

// Values read from the boxes. Each "hay" flag tells a box left blank from one holding a value, and
// di stays in millimetres, as typed, until it is used.
struct ControlConduccion::Plan {
    bool hayLong = false, hayDi = false, hayRugo = false, hayCierre = false;
    float longitud = 0, di = 0, rugosidad = 0;
    int cierre = 0;
};

bool ControlConduccion::CompruebaCierre(bool parcial, int& cierre, bool& hay) {
    const bool ninguna = Rec(f.TipoValvula.Texto()) == Ninguna && f.TipoValvula.seleccion >= 0;
    // In a partial change a blank closure is accepted and the caller's value, 0 from Plan, stays
    // untouched.
    hay = !parcial || !kit::Vacia(f.Cierre);
    if (!hay) return true;
    const auto v = kit::Numero(f.Cierre);
    // Without a valve the closure is not used, so an unreadable text passes and counts as 0.
    if (!ninguna && (!v || *v < 0 || *v > 100))
        return kit::Rechaza(f, f.Cierre, "Porcentaje de cierre no válido");
    const float c = v ? *v : 0.0f;
    // A fraction is not accepted, but the box is corrected for the next try: 12.7 is refused and
    // becomes 12.
    if (c != std::trunc(c)) {
        kit::Rechaza(f, nullptr, "Porcentajes de cierre sólo números enteros", kit::Forma::SinMarca);
        f.foco.clear();
        kit::Cambia(f.Cierre, formato::Entero(static_cast<long long>(std::trunc(c))));
        return false;
    }
    if (c == 100 && !(parcial && cierre100Parcial_))
        return kit::Rechaza(f, f.Cierre, "No se permite que el porcentaje de cierre sea 100");
    // Only a warning: from 95 up to 99 the value is still accepted.
    if (c >= 95 && avisaCierreAlto_) {
        Ui().Pita();
        MsgBox("Con un porcentaje de cierre tan alto es posible que no se llegue a una convergencia");
    }
    cierre = static_cast<int>(c);
    return true;
}

// Stores the whole form in the new pipe, the pipe shown or each selected one. Checks, look-ups and
// conversions come first, so a refusal returns before the undo point and leaves the pipes as they
// were.
bool ControlConduccion::Completo() {
    Red& r = red();
    // Read once at the start, because storing a new pipe turns TipoElementoActual from -K to K and
    // AnadeNueva would then answer false.
    const bool nuevo = AnadeNueva();
    if (!CompruebaId()) return false;
    Plan p;
    bool hay = false;
    if (!CompruebaCierre(false, p.cierre, hay)) return false;
    const auto lon = kit::Numero(f.longitud);
    // Written as "not greater than 0" so that a NaN is refused as well; the two checks below do
    // the same.
    if (!lon || !(*lon > 0)) return kit::Rechaza(f, f.longitud, "Longitud no válida");
    const auto di = kit::Numero(f.Text4);
    if (!di || !(*di > 0)) return kit::Rechaza(f, f.Text4, "Diámetro interior no válido");
    const auto rg = kit::Numero(f.rugo);
    if (!rg || !(*rg > 0)) return kit::Rechaza(f, f.rugo, "Rugosidad no válida");
    if (!CompruebaMas(false)) return false;
    const float D = *di / 1000.0f;

    // Every look-up and conversion before anything is written.
    const std::string tipoValvula = f.TipoValvula.Texto();
    // False only for a valve type outside the catalogue that the user has not touched. The pipe
    // then keeps its stored type, closure and Ks, which could not be worked out again.
    const bool guardaValvula = !(valvulaFuera_ && !valvulaTocada_);
    const bool conValvula = Rec(tipoValvula) != Ninguna;
    float ksValvula = 0;
    if (guardaValvula && conValvula) {
        auto v = AbreOAvisa(catalogos::kValvulas);
        std::string error = "El coeficiente de descarga de la válvula " + Rec(tipoValvula) +
                            " para un cierre del " + formato::Entero(p.cierre) +
                            " % no se encuentra en la base de datos o no es válido";
        // A catalogue that does not open counts as a coefficient not found, and the change is
        // refused with the text prepared above.
        const auto ks = v ? KsValvula(*v, tipoValvula, p.cierre, D, error) : std::nullopt;
        if (!ks) return kit::Rechaza(f, nullptr, error, kit::Forma::SinMarca);
        ksValvula = *ks;
    }
    Arreglo1<RegAccesorio> acc;
    Arreglo1<RegPerdida> per;
    std::int16_t nAcc = 0, nPer = 0;
    std::string error;
    if (!ConvierteFilas(f.listas, D, acc, nAcc, per, nPer, error)) return kit::Rechaza(f, f.Text4, error);
    if (nuevo && SinCapacidad(r.NumConducciones, r.MaxConducciones, K)) return false;
    if (!nuevo && dedonde != 2 && (IndiceElementoActual < 1 || IndiceElementoActual > r.NumConducciones))
        return false;

    // From here on nothing is refused. The undo point must be taken before the first write to hold
    // the earlier state.
    PuntoDeshacer();
    if (kit::EnBlanco(f.Text2)) kit::Cambia(f.Text2, comentarioVacio_);
    const bool listas = f.m.Material.visible && f.m.Timbrado.visible;
    const bool guardaFabricante = !(fabricanteFuera_ && !fabricanteElegido_);
    const float dn = DiametroNominalElegido(f.m);
    // The same writer serves the new, the single and the selected pipes. It uses only values
    // already checked, so it cannot stop halfway through a selection.
    auto escribe = [&](RegConduccion& c) {
        if (dedonde != 2) c.Id = texto::Clave(f.Text1.texto);
        c.Comentario = kit::Recorta(f.Text2.texto);
        c.Cerrado = f.check3d1 ? 1 : 0;
        c.ValvAntirretorno = f.Check3d3 ? 1 : 0;
        c.Longitud = *lon;
        c.Rugosidad = *rg;
        c.DiametroInterior = D;
        c.DiametroNominal = dn;
        if (guardaFabricante) {
            c.Fabricante = f.m.Fabri.Texto();
            if (listas) {
                c.Material = f.m.Material.Texto();
                c.Timbraje = f.m.Timbrado.Texto();
            } else {
                const std::string m = kit::Recorta(f.Material2.texto), t = kit::Recorta(f.Timbrado2.texto);
                // An empty box is stored as the "none" word, not as a blank text.
                c.Material = m.empty() ? std::string(Ninguno) : m;
                c.Timbraje = t.empty() ? std::string(Ninguno) : t;
            }
        }
        if (guardaValvula) {
            c.TipoVálvula = tipoValvula;
            c.PorcentajeCierre = conValvula ? static_cast<float>(p.cierre) : 0.0f;
            c.KsVálvula = conValvula ? ksValvula : 0.0f;
        }
        c.Accesorios = acc;
        c.NumAccesorios = nAcc;
        c.Pérdidas = per;
        c.NumPérdidas = nPer;
        // Each pipe is turned with respect to its own direction, so in a selection every pipe
        // written is reversed.
        if (cambi == 1) InvierteConduccion(c);
    };
    if (dedonde == 2) {
        for (int i : Seleccionadas()) {
            escribe(r.Conducciones[i]);
            EscribeMas(i);
        }
    } else {
        if (nuevo) {
            // The new record takes its ends and vertices from the drawing. Vertices count from 1
            // in the pipe and from 0 in the drawing, hence j - 1. Once it is in place, index and
            // type describe an existing pipe, and the common writer below fills in the rest.
            const int i = ++r.NumConducciones;
            auto c = RegistroNuevo<RegConduccion>(nuevo_);
            c.NumVertices = static_cast<std::int16_t>(nuevo_.Vertices.size());
            c.Vertices.Redimensiona(c.NumVertices);
            for (int j = 1; j <= c.NumVertices; ++j)
                c.Vertices[j] = nuevo_.Vertices[static_cast<std::size_t>(j - 1)];
            r.Conducciones[i] = std::move(c);
            IndiceElementoActual = i;
            r.TipoElementoActual = K;
        }
        escribe(r.Conducciones[IndiceElementoActual]);
        EscribeMas(IndiceElementoActual);
    }
    estado().ModoResultados = 0;
    estado().RedModificada = true;
    LlamaGancho(Ganchos().DibujaMapa);
    return true;
}

// Changes only what was filled in, over the selected pipes. The new values are worked out for all
// of them first, so that one pipe that fails leaves the whole selection unchanged.
bool ControlConduccion::Parcial() {
    Red& r = red();
    Plan p;
    bool hayCierre = false;
    if (!CompruebaCierre(true, p.cierre, hayCierre)) return false;
    // Reads an optional box: a blank one succeeds with hay false, and a filled one must be a
    // number above 0. The calls below stop at the first failure, so one message is shown.
    auto lee = [&](kit::Caja& c, const char* m, bool& hay, float& v) {
        hay = !kit::Vacia(c);
        if (!hay) return true;
        const auto x = kit::Numero(c);
        if (!x || !(*x > 0)) return kit::Rechaza(f, c, m);
        v = *x;
        return true;
    };
    if (!lee(f.longitud, "Longitud no válida", p.hayLong, p.longitud) ||
        !lee(f.Text4, "Diámetro interior no válido", p.hayDi, p.di) ||
        !lee(f.rugo, "Rugosidad no válida", p.hayRugo, p.rugosidad) || !CompruebaMas(true))
        return false;

    // Look-ups and conversions of every pipe before any is written.
    const bool tipoElegido = f.TipoValvula.seleccion >= 0;
    const std::string tipoValvula = f.TipoValvula.Texto();
    const bool conValvula = tipoElegido && Rec(tipoValvula) != Ninguna;
    // The discharge coefficient depends on type and closure and is looked up once; the Ks also
    // depends on the diameter and is worked out for each pipe in the loop.
    std::optional<float> cd;
    if (conValvula) {
        auto v = AbreOAvisa(catalogos::kValvulas);
        std::string error = "El coeficiente de descarga de la válvula " + Rec(tipoValvula) +
                            " para un cierre del " + formato::Entero(p.cierre) +
                            " % no se encuentra en la base de datos o no es válido";
        if (v) cd = CdValvula(*v, tipoValvula, p.cierre, error);
        if (!cd) return kit::Rechaza(f, nullptr, error, kit::Forma::SinMarca);
    }
    struct Cambio {
        int i;
        float ksValvula;
        Arreglo1<RegAccesorio> acc;
        Arreglo1<RegPerdida> per;
        std::int16_t nAcc, nPer;
    };
    std::vector<Cambio> cambios;
    // With both lists empty the pipes keep their own rows. One row in either list replaces both,
    // so adding only a loss clears the accessories.
    const bool conFilas = !f.listas.Accesorios.empty() || !f.listas.Perdidas.empty();
    std::string error;
    bool ok = true;
    for (int i : Seleccionadas()) {
        if (!ok) break;
        // A typed diameter, 150 giving 0.15, applies to all the pipes; otherwise each one is
        // worked out with its own stored diameter.
        const float D = p.hayDi ? p.di / 1000.0f : r.Conducciones[i].DiametroInterior;
        Cambio c{i, 0, {}, {}, 0, 0};
        if (conValvula) {
            const auto ks = KsDeCd(*cd, D);
            if (!ks) {
                error = "Diámetro interior no válido";
                ok = false;
                break;
            }
            c.ksValvula = *ks;
        }
        if (conFilas && !ConvierteFilas(f.listas, D, c.acc, c.nAcc, c.per, c.nPer, error)) {
            ok = false;
            break;
        }
        cambios.push_back(std::move(c));
    }
    if (!ok) return kit::Rechaza(f, nullptr, error, kit::Forma::SinMarca);

    PuntoDeshacer();
    const bool listas = f.m.Material.visible && f.m.Timbrado.visible;
    const float dn = DiametroNominalElegido(f.m);
    for (Cambio& x : cambios) {
        RegConduccion& c = r.Conducciones[x.i];
        if (!kit::EnBlanco(f.Text2)) c.Comentario = kit::Recorta(f.Text2.texto);
        // The two checks can only switch on. Left unset they mean "no change", so a partial change
        // cannot open a closed pipe.
        if (f.check3d1) c.Cerrado = 1;
        if (f.Check3d3) c.ValvAntirretorno = 1;
        if (p.hayLong) c.Longitud = p.longitud;
        if (p.hayRugo) c.Rugosidad = p.rugosidad;
        if (p.hayDi) c.DiametroInterior = p.di / 1000.0f;
        if (f.m.datab) c.DiametroNominal = dn;
        // The text is empty while no maker has been chosen, and the pipes then keep theirs.
        if (!f.m.Fabri.Texto().empty()) c.Fabricante = f.m.Fabri.Texto();
        if (listas) {
            c.Material = f.m.Material.Texto();
            c.Timbraje = f.m.Timbrado.Texto();
        } else {
            if (!kit::EnBlanco(f.Material2)) c.Material = kit::Recorta(f.Material2.texto);
            if (!kit::EnBlanco(f.Timbrado2)) c.Timbraje = kit::Recorta(f.Timbrado2.texto);
        }
        if (tipoElegido) {
            c.TipoVálvula = tipoValvula;
            // A valve chosen with the closure left blank is stored as 0 % closed, the same value
            // the coefficient was looked up with.
            c.PorcentajeCierre = conValvula ? static_cast<float>(hayCierre ? p.cierre : 0) : 0.0f;
            c.KsVálvula = conValvula ? x.ksValvula : 0.0f;
        }
        if (conFilas) {
            // The rows can be moved because each pipe has its own set, converted for its diameter.
            c.Accesorios = std::move(x.acc);
            c.Pérdidas = std::move(x.per);
            c.NumAccesorios = x.nAcc;
            c.NumPérdidas = x.nPer;
        }
        if (cambi == 1) InvierteConduccion(c);
        EscribeMas(x.i);
    }
    estado().RedModificada = true;
    LlamaGancho(Ganchos().DibujaMapa);
    return true;
}

void ControlConduccion::PuntoDeshacer() {
    LlamaGancho(Ganchos().GuardaEstado, std::string(accion_));
}

void ControlConduccion::Aceptar() {
    KORBA::GuardaVisibilidadVentanas();
    const bool admitido = kit::ComentarioAdmitido(f, f.Text2);
    Ui().Ocupado(true);
    // A comment that is not admitted stops here before either store runs. Only mode 4 writes
    // partially.
    const bool ok = admitido && (dedonde == 4 ? Parcial() : Completo());
    Ui().Ocupado(false);
    HayErrorDatos = ok ? 0 : 1;
    // On a refusal the form stays open with all that was typed, and HayErrorDatos tells the
    // caller. On success the lists are made visible and the rows dropped, ready for the next
    // opening.
    if (ok) {
        f.Visible = false;
        MuestraListas();
        f.listas = {};
    }
    kit::MuestraLeyendas();
}

// The pipes are written only on accepting, so there is nothing to restore in them, not even after
// Inver; it is enough to tidy the form and hide it.
void ControlConduccion::Cancelar() {
    MuestraListas();
    f.listas = {};
    f.Visible = false;
}

void ControlConduccion::Ayuda_Click() {
    if (Ayuda) Ayuda(temaAyuda_);
}

} // namespace ombrex::dialogos

namespace ombrex::Conducciones {
void SacaVentanaConduccion(int donde, int indice) {
    dialogos::VentanaConduccion().SacaVentanaConduccion(donde, indice);
}
void creatubo(const NuevoElementoMapa& nuevo) {
    dialogos::VentanaConduccion().creatubo(nuevo);
}
} // namespace ombrex::Conducciones
