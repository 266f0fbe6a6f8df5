// The regulating-valve dialog: opening, swap, checks and stores.
#include "VentanaValvulas.h"

#include "Ajustes.h"
#include "Capacidad.h"
#include "Elementos.h"
#include "Enganches.h"
#include "KORBA.h"
#include "Red.h"
#include "Texto.h"
#include "ficheros.h"
#include "noveda.h"

#include <utility>

namespace ombrex::dialogos {

namespace {
const char* const AccionValvula = "Cambios en Ventana Válvula";
const char* const Cambiada = "La válvula ha cambiado o ya no existe; no se han guardado los cambios.";
// Used with a sign: tipo_ == K means an existing valve is being edited, tipo_ == -K that the
// dialog holds one not yet in the network.
constexpr int K = CodigoTipoElemento::ValvulaRegulacion;

} // namespace

float KsMinimoValvula(float D) {
    const double a = 3.1415926 * static_cast<double>(D) * static_cast<double>(D) / 4.0;
    return static_cast<float>(1.0 / (19.62 * a * a));
}

// One instance is built on the first call and lives on, so its state survives between openings;
// both opening methods therefore reset camva and editadas_.
ControlValvulas& VentanaValvulas() {
    static ControlValvulas c;
    return c;
}

// Type 2 works with a flow limit, the others with a set pressure. -1 means no type chosen and
// makes Escribe leave the stored type alone.
void ControlValvulas::EligeTipo(int tipo) {
    f.tipos = tipo;
    const bool caudal = tipo == 2;
    f.Label3 = caudal ? "Caudal límite" : "Presión de consigna";
    f.Label4 = caudal ? "m3/s" : "m.c.a.";
}

// Only the labels and the flag change here; the record's ends are swapped in Escribe. Pressing
// twice returns camva to 0 and cancels the swap.
void ControlValvulas::Invierte() {
    camva = 1 - camva;
    std::swap(f.Label9, f.Label10);
}

void ControlValvulas::CambiaTexto(kit::Caja& c, std::string texto) {
    if (&c == &f.Text4) texto = kit::Corta(kit::Recorta(texto), AnchoId);
    if (&c == &f.Text3) texto = kit::Corta(kit::Recorta(texto), AnchoComentario);
    kit::Cambia(c, std::move(texto));
}

// Indices run from 1, and one out of range leaves the dialog untouched. donde 2 and 4 edit the
// whole selection, 2 starting from this valve's values and 4 from blank boxes; other values edit
// this valve alone.
void ControlValvulas::sacaventanavalvula(int donde, int indice) {
    Red& r = red();
    if (indice < 1 || indice > r.NumValvulasRegulacion) return;
    dedonde = donde;
    camva = 0;
    r.TipoElementoActual = tipo_ = K;
    const RegValvulaRegulacion& v = r.ValvulasRegulacion[indice];
    const bool seleccion = donde == 2 || donde == 4;
    f.Text4.habilitada = !seleccion;
    f.Titulo = seleccion ? std::string("Válvula") : "Válvula " + v.Id.str();
    // Keeps each index with its Id at opening, so SiguenIguales can tell at save time whether the
    // slot still holds the same valve.
    editadas_.clear();
    if (seleccion)
        PorSeleccion(r, K, r.NumValvulasRegulacion,
                     [&](int i) { editadas_.emplace_back(i, r.ValvulasRegulacion[i].Id.str()); });
    else
        editadas_.emplace_back(indice, v.Id.str());
    if (donde == 4) {
        for (kit::Caja* c : {&f.Text4, &f.Text3, &f.Text1, &f.Text2, &f.Text5})
            kit::Cambia(*c, "");
        f.Label9.clear();
        f.Label10.clear();
        EligeTipo(-1);
        f.Text4Gris = true;
    } else {
        f.Text4Gris = false;
        kit::Cambia(f.Text4, v.Id.Recortado());
        kit::Cambia(f.Text3, v.Comentario.Recortado());
        f.Label9 = noveda::IdNodo(v.TipoNodoInicial, v.IndNodoInicial, r);
        f.Label10 = noveda::IdNodo(v.TipoNodoFinal, v.IndNodoFinal, r);
        // A stored type outside 0 to 2 is shown as 0. This must come before Text1 is filled,
        // because f.tipos decides which of the two quantities is read.
        EligeTipo(v.Tipo >= 0 && v.Tipo <= 2 ? v.Tipo : 0);
        kit::Cambia(f.Text1, kit::Texto(f.tipos == 2 ? v.CaudalLímite : v.PresiónConsigna));
        kit::Cambia(f.Text2, kit::Texto(v.Ks));
        kit::Cambia(f.Text5, kit::Texto(v.Diámetro));
    }
    IndiceElementoActual = indice;
    f.Visible = true;
    if (Muestra) Muestra(false);
}

void ControlValvulas::creavalvula(const NuevoElementoMapa& nuevo) {
    Red& r = red();
    if (SinCapacidad(r.NumValvulasRegulacion, r.MaxValvulasRegulacion, K)) return;
    nuevo_ = nuevo;
    editadas_.clear();
    r.TipoElementoActual = tipo_ = -K;
    camva = 0;
    const Ajustes& a = ajustes();
    f.Text4.habilitada = true;
    f.Text4Gris = false;
    f.Titulo = "Válvula";
    f.Label9 = nuevo.IdNodoInicial;
    f.Label10 = nuevo.IdNodoFinal;
    EligeTipo(0);
    kit::Cambia(f.Text5, kit::Texto(a.Defval[0]));
    kit::Cambia(f.Text1, kit::Texto(a.Defval[2]));
    kit::Cambia(f.Text2, kit::Texto(a.Defval[1]));
    int contador = 0;
    kit::Cambia(f.Text4, nuevo.IdPropuesto.empty()
                             ? ficheros::IdElementoLibre(a.PrEti[10].Recortado(), contador, r)
                             : nuevo.IdPropuesto);
    kit::Cambia(f.Text3, "");
    // Any value but 2 and 4 would lead Aceptar to the single-valve path of GuardaCompleto, where
    // tipo_ == -K then adds the record.
    dedonde = 3;
    f.Visible = true;
    if (Muestra) Muestra(true);
}

bool ControlValvulas::SiguenIguales() {
    const Red& r = red();
    for (const auto& [i, id] : editadas_)
        if (i < 1 || i > r.NumValvulasRegulacion || r.ValvulasRegulacion[i].Id.str() != id) return false;
    return true;
}

// Diameter and Ks are checked as a pair because the lowest Ks allowed depends on the diameter:
// with 0.1, a Ks of 500 is refused. The negated comparisons also turn away NaN. v is filled only
// once both pass.
bool ControlValvulas::CompruebaKs(Valores& v, bool parcial) {
    const auto d = kit::Numero(f.Text5);
    if (!d || !(*d > 0)) return kit::Rechaza(f, f.Text5, "Diámetro no válido");
    const auto ks = kit::Numero(f.Text2);
    if (!ks || !(*ks > 1E-9f)) return kit::Rechaza(f, f.Text2, "Valor de Ks no válido");
    const float minimo = KsMinimoValvula(*d);
    if (!kit::Finito(minimo)) return kit::Rechaza(f, f.Text5, "Diámetro no válido");
    if (minimo > *ks)
        return kit::Rechaza(f, f.Text2,
                            std::string(parcial ? "" : " ") + "Para un diámetro de " + kit::Texto(*d) +
                                " m," + "Ks no puede ser inferior a " + kit::Texto(minimo));
    v.d = *d, v.ks = *ks, v.hayD = v.hayKs = true;
    return true;
}

bool ControlValvulas::CompruebaConsigna(Valores& v) {
    const auto c = kit::Numero(f.Text1);
    if (!c || !(*c > 0))
        return kit::Rechaza(f, f.Text1,
                            f.tipos == 2 ? "Caudal límite no válido" : "Presión de consigna no válida");
    v.consigna = *c, v.hayConsigna = true;
    return true;
}

// Copies the checked values into one record. With parcial set, the Id is never written and blank
// boxes leave their fields as they were.
void ControlValvulas::Escribe(RegValvulaRegulacion& x, const Valores& v, bool parcial) {
    if (!parcial && dedonde != 2) x.Id = texto::Clave(f.Text4.texto);
    if (v.hayD) x.Diámetro = v.d;
    if (v.hayKs) x.Ks = v.ks;
    if (f.tipos >= 0) {
        x.Tipo = static_cast<std::int16_t>(f.tipos);
        // Only the quantity that belongs to the chosen type is written; the other keeps its stored
        // value.
        if (v.hayConsigna) (f.tipos == 2 ? x.CaudalLímite : x.PresiónConsigna) = v.consigna;
    }
    // A full save stores "--" for a blank comment, while a partial one skips it and so keeps each
    // valve's own comment.
    if (!parcial && kit::EnBlanco(f.Text3)) kit::Cambia(f.Text3, "--");
    if (!kit::EnBlanco(f.Text3)) x.Comentario = kit::Recorta(f.Text3.texto);
    if (camva == 1) {
        InvierteExtremos(x);
    }
}

// Every check comes before the GuardaEstado hook and the first write, so a refused save leaves the
// valve records unchanged.
bool ControlValvulas::GuardaCompleto() {
    Red& r = red();
    const bool nuevo = tipo_ == -K;
    if (dedonde != 2 && !VerificaIdElem(f, f.Text4, tipo_, IndiceElementoActual, r)) return false;
    Valores v;
    if (!CompruebaKs(v, false) || !CompruebaConsigna(v)) return false;
    // Room was checked on opening, but the count may have changed while the dialog was open.
    if (nuevo && SinCapacidad(r.NumValvulasRegulacion, r.MaxValvulasRegulacion, K)) return false;
    if (!nuevo && !SiguenIguales()) return kit::Rechaza(f, nullptr, Cambiada, kit::Forma::SinMarca);
    LlamaGancho(Ganchos().GuardaEstado, std::string(AccionValvula));
    if (dedonde == 2) {
        for (const auto& [i, id] : editadas_)
            Escribe(r.ValvulasRegulacion[i], v, false);
    } else {
        if (nuevo) {
            // Slots start at 1, so the raised count is itself the new index: with 4 valves, the
            // new one goes to slot 5.
            const int i = ++r.NumValvulasRegulacion;
            auto x = RegistroNuevo<RegValvulaRegulacion>(nuevo_);
            r.ValvulasRegulacion[i] = std::move(x);
            IndiceElementoActual = i;
            // From here on the valve counts as existing, so another save would edit it rather than
            // add a second.
            r.TipoElementoActual = tipo_ = K;
        }
        Escribe(r.ValvulasRegulacion[IndiceElementoActual], v, false);
        // Escribe may have changed the Id, so the pair is taken again; with the old one
        // SiguenIguales would fail on the next save.
        editadas_.assign(1, {IndiceElementoActual, r.ValvulasRegulacion[IndiceElementoActual].Id.str()});
    }
    estado().ModoResultados = 0;
    estado().RedModificada = true;
    LlamaGancho(Ganchos().DibujaMapa);
    return true;
}

// Filling either Ks or diameter demands both, and choosing a type demands a set value even if that
// box is empty. The same values then go to every valve in editadas_.
bool ControlValvulas::GuardaParcial() {
    Red& r = red();
    Valores v;
    if ((!kit::Vacia(f.Text2) || !kit::Vacia(f.Text5)) && !CompruebaKs(v, true)) return false;
    if ((!kit::Vacia(f.Text1) || f.tipos >= 0) && !CompruebaConsigna(v)) return false;
    if (!SiguenIguales()) return kit::Rechaza(f, nullptr, Cambiada, kit::Forma::SinMarca);
    LlamaGancho(Ganchos().GuardaEstado, std::string(AccionValvula));
    for (const auto& [i, id] : editadas_)
        Escribe(r.ValvulasRegulacion[i], v, true);
    estado().RedModificada = true;
    return true;
}

// The comment check runs first, and a failure there skips saving. On any refusal the window stays
// open with its contents and HayErrorDatos is 1.
void ControlValvulas::Aceptar() {
    KORBA::GuardaVisibilidadVentanas();
    const bool ok =
        kit::ComentarioAdmitido(f, f.Text3) && (dedonde == 4 ? GuardaParcial() : GuardaCompleto());
    HayErrorDatos = ok ? 0 : 1;
    if (ok) f.Visible = false;
    kit::MuestraLeyendas();
}

// Valve records are written only through Aceptar, so hiding the window is enough to drop the
// edits.
void ControlValvulas::Cancelar() {
    f.Visible = false;
}

void ControlValvulas::Ayuda_Click() {
    if (Ayuda) Ayuda(44);
}

} // namespace ombrex::dialogos

namespace ombrex::Valvus {
void sacaventanavalvula(int donde, int indice) {
    dialogos::VentanaValvulas().sacaventanavalvula(donde, indice);
}
void creavalvula(const NuevoElementoMapa& nuevo) {
    dialogos::VentanaValvulas().creavalvula(nuevo);
}
} // namespace ombrex::Valvus
