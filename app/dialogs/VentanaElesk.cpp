// The element-without-characteristic dialog: opening, options, checks and stores.
#include "VentanaElesk.h"

#include "Capacidad.h"
#include "Elementos.h"
#include "Enganches.h"
#include "KORBA.h"
#include "Red.h"
#include "Texto.h"
#include "ficheros.h"

namespace ombrex::dialogos {

namespace {
// Label of the undo point that the full and the partial store both take.
const char* const AccionElesk = "Cambios en Ventana Elemento Sin Característica Pasiva";
const char* const Titulo = "Elemento indeterminado";

// The two boxes of each option (first box first) and what each one holds.
enum Magnitud { Longitud, Rugosidad, Diametro };
struct Pareja {
    int primera, segunda;
    Magnitud m1, m2;
};
// Indexed by the option, which is also the stored kind, so the order of the rows must follow those
// numbers. Rows 0 and 1 have no boxes: -1 marks that and their magnitudes are fillers. Kind 3, for
// example, keeps the diameter in T(2) and the roughness in T(3).
constexpr Pareja Cajas[5] = {{-1, -1, Longitud, Longitud},
                             {-1, -1, Longitud, Longitud},
                             {0, 1, Longitud, Rugosidad},
                             {2, 3, Diametro, Rugosidad},
                             {4, 5, Diametro, Longitud}};

const char* Mensaje(Magnitud m) {
    switch (m) {
    case Longitud:
        return "Longitud no válida";
    case Rugosidad:
        return "Rugosidad no válida";
    default:
        return "Diámetro no válido";
    }
}

float Valor(const RegElesk& e, Magnitud m) {
    return m == Longitud ? e.Longitud : m == Rugosidad ? e.Rugosidad : e.Diámetro;
}
} // namespace

// One instance serves every opening, so the form keeps its texts and option from one opening to
// the next unless the opening code resets them.
ControlElesk& VentanaElesk() {
    static ControlElesk c;
    return c;
}

// Hides all six boxes, then shows the pair of the option; the texts are left alone. The range test
// also keeps the -1 of rows 0 and 1 from being cast to a huge index into T.
void ControlElesk::EligeOpcion(int opcion) {
    f.Opcion = opcion;
    for (auto& t : f.T)
        t.visible = false;
    if (opcion >= 2 && opcion <= 4) {
        f.T[static_cast<std::size_t>(Cajas[opcion].primera)].visible = true;
        f.T[static_cast<std::size_t>(Cajas[opcion].segunda)].visible = true;
    }
}

// The box is recognised by its address, so callers must pass the form's own box and not a copy.
// The option boxes go through without a width limit.
void ControlElesk::CambiaTexto(kit::Caja& c, std::string texto) {
    if (&c == &f.Text4) texto = kit::Corta(kit::Recorta(texto), AnchoId);
    if (&c == &f.Text3) texto = kit::Corta(kit::Recorta(texto), AnchoComentario);
    kit::Cambia(c, std::move(texto));
}

void ControlElesk::sacaventanaelesk(int donde, int indice) {
    Red& r = red();
    // An index out of range leaves the form and the current element as they were, and this holds
    // for the selection modes too.
    if (indice < 1 || indice > r.NumElesks) return;
    dedonde = donde;
    IndiceElementoActual = indice;
    r.TipoElementoActual = CodigoTipoElemento::Elesk;
    const RegElesk& e = r.Elesks[indice];
    // Modes 2 and 4 write to the whole selection, so the Id, which belongs to a single element, is
    // locked.
    const bool seleccion = donde == 2 || donde == 4;
    f.Text4.habilitada = !seleccion;
    f.Titulo = seleccion ? std::string(Titulo) : std::string(Titulo) + " " + e.Id.str();
    // In mode 4 a blank comment and option 0 mean "leave as stored", so the form has to open with
    // nothing filled in; otherwise accepting it untouched would overwrite the selection.
    if (donde == 4) {
        kit::Cambia(f.Text4, "");
        kit::Cambia(f.Text3, "");
        f.Text4Gris = true;
        for (auto& t : f.T)
            kit::Cambia(t, "");
        EligeOpcion(0);
    } else {
        f.Text4Gris = false;
        kit::Cambia(f.Text4, e.Id.Recortado());
        kit::Cambia(f.Text3, e.Comentario.Recortado());
        if (e.Tipo >= 1 && e.Tipo <= 4) {
            const Pareja& p = Cajas[e.Tipo];
            // Kind 1 has no boxes to fill. Kind 4 puts the diameter in T(4) and the length in
            // T(5).
            if (p.primera >= 0) {
                kit::Cambia(f.T[static_cast<std::size_t>(p.primera)], kit::Texto(Valor(e, p.m1)));
                kit::Cambia(f.T[static_cast<std::size_t>(p.segunda)], kit::Texto(Valor(e, p.m2)));
            }
            EligeOpcion(e.Tipo);
        } else {
            // A kind this dialog does not know: no option, and the store keeps it.
            EligeOpcion(0);
        }
    }
    f.Visible = true;
    f.foco = "Command1";
    if (Muestra) Muestra();
}

void ControlElesk::creaelesk(const NuevoElementoMapa& nuevo) {
    Red& r = red();
    if (SinCapacidad(r.NumElesks, r.MaxElesks, CodigoTipoElemento::Elesk)) return;
    nuevo_ = nuevo;
    // The negative code marks an element that is not stored yet. GuardaCompleto reads the sign to
    // decide whether to append a record, and turns it positive once it has done so.
    r.TipoElementoActual = -CodigoTipoElemento::Elesk;
    int contador = 0;
    f.Text4.habilitada = true;
    f.Text4Gris = false;
    f.Titulo = Titulo;
    kit::Cambia(f.Text4, ficheros::IdElementoLibre("ESK", contador, r));
    kit::Cambia(f.Text3, "");
    EligeOpcion(1);
    dedonde = 3;
    f.Visible = true;
    f.foco = "Command1";
    if (Muestra) Muestra();
}

// Options 0 and 1 need no values and leave `v` at zeros. The boxes are checked in table order and
// the first bad one ends the check; `v` may then be half filled, so callers must drop it on false.
bool ControlElesk::CompruebaValores(Valores& v) {
    if (f.Opcion < 2 || f.Opcion > 4) return true;
    const Pareja& p = Cajas[f.Opcion];
    for (auto [caja, m] : {std::pair{p.primera, p.m1}, std::pair{p.segunda, p.m2}}) {
        kit::Caja& c = f.T[static_cast<std::size_t>(caja)];
        const auto x = kit::Numero(c);
        // Written as a negated comparison so that a NaN is refused along with zero and negative
        // numbers.
        if (!x || !(*x > 0)) return kit::Rechaza(f, c, Mensaje(m));
        (m == Longitud ? v.longitud : m == Rugosidad ? v.rugosidad : v.diametro) = *x;
    }
    return true;
}

void ControlElesk::Escribe(RegElesk& e, const Valores& v, bool parcial) {
    if (!parcial || !kit::EnBlanco(f.Text3)) {
        if (!parcial && kit::EnBlanco(f.Text3)) kit::Cambia(f.Text3, "??");
        e.Comentario = kit::Recorta(f.Text3.texto);
    }
    // The property that the option solves for is set to 0 together with the kind, so no old value
    // stays behind: option 3 with diameter 0.2 and roughness 0.001 stores length 0.
    switch (f.Opcion) {
    case 1:
        e.Tipo = 1, e.Diámetro = e.Longitud = e.Rugosidad = 0;
        break;
    case 2:
        e.Tipo = 2, e.Diámetro = 0, e.Longitud = v.longitud, e.Rugosidad = v.rugosidad;
        break;
    case 3:
        e.Tipo = 3, e.Diámetro = v.diametro, e.Longitud = 0, e.Rugosidad = v.rugosidad;
        break;
    case 4:
        e.Tipo = 4, e.Diámetro = v.diametro, e.Longitud = v.longitud, e.Rugosidad = 0;
        break;
    default:
        break; // no option: the stored kind and values stay
    }
}

bool ControlElesk::GuardaCompleto() {
    Red& r = red();
    const bool nuevo = r.TipoElementoActual == -CodigoTipoElemento::Elesk;
    // Mode 2 skips the Id check because the Id is not written over a selection.
    if (dedonde != 2 && !VerificaIdElem(f, f.Text4, r.TipoElementoActual, IndiceElementoActual, r)) {
        f.foco = f.Text4.nombre;
        return false;
    }
    Valores v;
    if (!CompruebaValores(v)) return false;
    // Checked again here because the record is only appended now, not when the dialog opened. It
    // stands before the undo point so that a refusal leaves no undo step behind.
    if (nuevo && SinCapacidad(r.NumElesks, r.MaxElesks, CodigoTipoElemento::Elesk)) return false;
    LlamaGancho(Ganchos().GuardaEstado, std::string(AccionElesk));
    auto escribe = [&](int i) {
        RegElesk& e = r.Elesks[i];
        if (dedonde != 2) e.Id = texto::Clave(f.Text4.texto);
        Escribe(e, v, false);
    };
    if (dedonde == 2) {
        PorSeleccion(r, CodigoTipoElemento::Elesk, r.NumElesks, escribe);
    } else {
        // The record is first built from the drawn data and put in its slot; the common lambda
        // then writes the Id and the form's values over it, as for an existing element.
        if (nuevo) {
            const int i = ++r.NumElesks;
            auto e = RegistroNuevo<RegElesk>(nuevo_);
            r.Elesks[i] = std::move(e);
            IndiceElementoActual = i;
            // From here on the element counts as stored, so another store would edit it instead of
            // appending a second one.
            r.TipoElementoActual = CodigoTipoElemento::Elesk;
        }
        escribe(IndiceElementoActual);
    }
    estado().ModoResultados = 0;
    estado().RedModificada = true;
    LlamaGancho(Ganchos().DibujaMapa);
    return true;
}

// Mode 4: no Id is written, and with option 0 each element keeps its kind and values. Once an
// option is chosen, both of its boxes must hold valid values, which then go to the whole
// selection.
bool ControlElesk::GuardaParcial() {
    Red& r = red();
    Valores v;
    if (!CompruebaValores(v)) return false;
    LlamaGancho(Ganchos().GuardaEstado, std::string(AccionElesk));
    PorSeleccion(r, CodigoTipoElemento::Elesk, r.NumElesks, [&](int i) { Escribe(r.Elesks[i], v, true); });
    estado().RedModificada = true;
    return true;
}

void ControlElesk::Aceptar() {
    KORBA::GuardaVisibilidadVentanas();
    // The comment is checked first, and a refusal there skips the store altogether. On any refusal
    // the form stays open with what was typed.
    const bool ok =
        kit::ComentarioAdmitido(f, f.Text3) && (dedonde == 4 ? GuardaParcial() : GuardaCompleto());
    HayErrorDatos = ok ? 0 : 1;
    if (ok) f.Visible = false;
    kit::MuestraLeyendas();
}

void ControlElesk::Cancelar() {
    f.Visible = false;
}

void ControlElesk::Ayuda_Click() {
    if (Ayuda) Ayuda(45);
}

} // namespace ombrex::dialogos

namespace ombrex::Elesk {
void sacaventanaelesk(int donde, int indice) {
    dialogos::VentanaElesk().sacaventanaelesk(donde, indice);
}
void creaelesk(const NuevoElementoMapa& nuevo) {
    dialogos::VentanaElesk().creaelesk(nuevo);
}
} // namespace ombrex::Elesk
