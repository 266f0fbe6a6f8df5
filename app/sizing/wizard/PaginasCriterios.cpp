// The flow configuration and design criteria pages.
#include "Asistente.h"
#include "Dimensionado.h"
#include "InterfazUsuario.h"
#include "LecturaCajas.h"
#include "PaginasAsistente.h"
#include "Red.h"

namespace ombrex::asistente {
namespace {

// Mode 0 is Kelvora; the code below treats any other value as Vandrel. The mode is read again at
// each call, so a change of mode takes effect without reloading the pages.
bool Kelvora() {
    return dimensionado().ModoExportacion == 0;
}

// Greys or enables the whole Clèment frame. The selective guarantee has a second condition: with
// `si` true in Kelvora mode it still ends up disabled, while the other controls are enabled.
void Habilita(FormConfi& f, bool si) {
    f.marco.habilitada = si;
    for (auto& e : f.etiqueta)
        e.habilitada = si;
    for (auto& e : f.unidad)
        e.habilitada = si;
    f.ficticio.habilitada = si;
    f.jornada.habilitada = si;
    f.garantia.habilitada = si;
    f.global.habilitada = si;
    f.selectiva.habilitada = si && !Kelvora();
}

// Both options are written together, so exactly one of the pair is chosen afterwards.
// SiguienteConfi depends on this: it tests only `global` and takes the other case as selective.
void Elige(Opcion& si, Opcion& no) {
    si.elegida = true;
    no.elegida = false;
}

} // namespace

// ---------------------------------------------------------------- ConfiKel

void PreparaConfi(FormConfi& f) {
    f.foco.clear();
    f.Titulo = "Configuración de la Red";
    f.caudales = {Opcion{"Caudales de consumo"}, Opcion{"Caudales de línea"},
                  Opcion{"Caudales equivalentes de Clèment"}};
    f.caudales[0].elegida = true;
    f.marco.texto = "Clèment";
    f.etiqueta = {Etiqueta{"Caudal ficticio continuo :"}, Etiqueta{"Jornada de riego :"},
                  Etiqueta{"Garantía de suministro :"}};
    f.unidad = {Etiqueta{"m3/(s · Ha)"}, Etiqueta{"horas/día"}, Etiqueta{"%"}};
    f.ficticio = kit::Caja("Text1");
    f.jornada = kit::Caja("Text2");
    f.garantia = kit::Caja("Text3");
    f.jornada.texto = "16";
    // The text is set directly and not through CambiaGarantia, which would choose the global
    // option and lose the choice kept from the run before.
    f.garantia.texto = "95";
    // Which guarantee option is chosen survives from the run before.
    const bool selectiva = f.selectiva.elegida;
    f.global = {"Glo&bal", true, true, !selectiva};
    f.selectiva = {"&Selectiva...", true, true, selectiva};
    // Consumption flows are the initial choice, and the frame serves only the third option.
    // EligeCaudales enables it when that option is picked.
    Habilita(f, false);
    f.datos_mal = 1;
}

// Chooses one of three flow options, 0 to 2; an index outside that range changes nothing. The
// frame is enabled only for option 2, the one whose boxes SiguienteConfi reads.
void EligeCaudales(FormConfi& f, int i) {
    if (i < 0 || i > 2) return;
    for (std::size_t k = 0; k < 3; ++k)
        f.caudales[k].elegida = static_cast<int>(k) == i;
    Habilita(f, i == 2);
    if (i == 1)
        MsgBox("Los caudales de línea se muestran en el apartado ETIQUETA del elemento correspondiente. Si desea "
               "redefinir la red de Ombrex (identificativos, caudales de línea...) cancele el proceso de "
               "dimensionado, redefina la red y vuelva a comenzar el proceso.",
               Icono::Aviso);
    // A selective choice can survive from an earlier Vandrel run, but in Kelvora mode that option
    // is disabled. Without this line it would stay chosen and SiguienteConfi would skip the
    // guarantee box.
    if (i == 2 && Kelvora()) Elige(f.global, f.selectiva);
}

// Editing the percentage implies a global guarantee. If the selective option stayed chosen,
// SiguienteConfi would leave the new text unread.
void CambiaGarantia(FormConfi& f, std::string texto) {
    kit::Cambia(f.garantia, std::move(texto));
    Elige(f.global, f.selectiva);
}

bool EligeSelectiva(FormConfi& f) {
    if (Kelvora() || !f.selectiva.habilitada) return false;
    Elige(f.selectiva, f.global);
    return true;
}

void EligeGlobal(FormConfi& f) {
    if (f.global.habilitada) Elige(f.global, f.selectiva);
}

// The boxes are read in screen order and each value is stored as soon as it is read. A refusal
// therefore keeps the earlier values, sets datos_mal to 0 and holds the user on the page.
Paso SiguienteConfi(FormConfi& f) {
    auto& d = dimensionado();
    int opcion = 1;
    for (int k = 0; k < 3; ++k)
        if (f.caudales[static_cast<std::size_t>(k)].elegida) opcion = k + 1;
    // Stored as 1 to 3, one more than the index of the option: Clèment is index 2 on the page and
    // 3 here. PreparaDisenPorCaudales compares against this numbering, where 2 means line flows.
    d.OpcionCaudales = static_cast<std::int16_t>(opcion);
    // Options 1 and 2 leave the Clèment fields of dimensionado() as they were, so those fields
    // have a meaning only when OpcionCaudales is 3.
    if (opcion != 3) return Paso::Sigue;
    f.datos_mal = 1;
    for (kit::Caja* c : {&f.ficticio, &f.jornada, &f.garantia})
        c->roja = false;
    float v = 0;
    if (!LeeDecimal(f, f.ficticio, v)) {
        f.datos_mal = 0;
        return Paso::Queda;
    }
    d.CaudalFicticioContinuo = v;
    if (!LeeDecimal(f, f.jornada, v)) {
        f.datos_mal = 0;
        return Paso::Queda;
    }
    d.JornadaRiego = v;
    // With the selective guarantee the percentage box is not read and GarantiaSuministro keeps its
    // former value. GarantiaGlobal tells the two cases apart: 0 for selective, -1 for global.
    if (!f.global.elegida) {
        d.GarantiaGlobal = 0;
        return Paso::Sigue;
    }
    if (!LeeDecimal(f, f.garantia, v)) {
        f.datos_mal = 0;
        return Paso::Queda;
    }
    // The box holds a percentage and the field a fraction: the initial 95 is stored as 0.95.
    d.GarantiaSuministro = v / 100;
    d.GarantiaGlobal = -1;
    return Paso::Sigue;
}

Paso CancelaConfi(FormConfi& f) {
    f.foco = "continuar_exportarRed";
    varsdi1::CancelaAsistente();
    return Paso::Cancela;
}

// ---------------------------------------------------------------- DisenKel

namespace {

// `bombeo` does more than grey the frame: SiguienteDisen reads the pumping boxes only when it is
// true. The two injection boxes are left out here because they follow the injection tick, in
// MarcaInyeccion.
void HabilitaBombeo(FormDisen& f, bool si) {
    f.bombeo = si;
    for (kit::Caja* c : {&f.rendimiento, &f.coseno, &f.aspiracion})
        c->habilitada = si;
    for (auto& c : f.horas)
        c.habilitada = si;
    for (auto& c : f.caudal)
        c.habilitada = si;
    f.inyeccion.habilitada = si;
}

// Shows the label and box of the option that is both chosen and enabled, and hides the others.
// `mostrada` becomes its index, or -1 when no option qualifies, so it must be tested before it is
// used as an index.
void OpcionElegidaIni(FormDisen& f) {
    f.mostrada = -1;
    for (std::size_t i = 0; i < 3; ++i) {
        const bool ver = f.pmin[i].elegida && f.pmin[i].habilitada;
        f.etiquetaPmin[i].visible = ver;
        f.cajaPmin[i].visible = ver;
        if (ver) f.mostrada = static_cast<int>(i);
    }
}

void Concretos(FormDisen& f) {
    const bool si = f.concretos.elegida;
    f.pminNudo.visible = si;
    f.nudo.visible = si;
    f.mas.visible = si;
}

} // namespace

void CargaDisen(FormDisen& f) {
    f = FormDisen{};
    f.Titulo = "Criterios de Diseño";
    f.dato = {"&Dato", true, true, true};
    f.incognita = {"&Incógnita"};
    f.pmin = {Opcion{"P&MIN común en todos los nudos de consumo"}, Opcion{"PMIN común en todos los nudos e&xtremos"},
              Opcion{"PMIN común en t&odos los nudos"}};
    f.pmin[0].elegida = true;
    for (auto& e : f.etiquetaPmin)
        e.texto = "Pmin (m):";
    f.informacion = {"Información", false};
    f.concretos = {"PMIN en nudos concre&tos"};
    f.mas = {"Má&s"};
    // Zeros count as valid readings, so untouched boxes pass SiguienteDisen. That matters for the
    // injection boxes, which are read there even when direct injection is not ticked.
    for (kit::Caja* c : {&f.rendimiento, &f.coseno, &f.aspiracion, &f.cotaInyeccion, &f.presionInyeccion})
        c->texto = "0";
    for (auto& c : f.horas)
        c.texto = "0";
    for (auto& c : f.caudal)
        c.texto = "0";
    f.inyeccion = {"Inyección Directa"};
}

// Sets the head frame for one of three cases: no pump, a pump in Kelvora mode, or a pump in
// Vandrel mode. Only the second offers the choice between known and unknown pressure, and only the
// third enables the pumping frame.
void PreparaDisen(FormDisen& f) {
    f.foco.clear();
    auto& d = dimensionado();
    const int bombas = red().NumBombas;
    f.label11.visible = true;
    f.dato.visible = f.incognita.visible = false;
    f.cabecera.habilitada = true;
    f.cotaInyeccion.habilitada = f.presionInyeccion.habilitada = false;
    f.label2.habilitada = true;
    if (bombas == 0) {
        f.marcoCabecera.texto = "Presión en cabecera de la red ";
        d.TipoPresionCabecera = "D";
        f.label2.texto = "Presión de cabecera:";
        f.label11.texto = "La presión en cabecera es dato.";
        // Without a pump the box just displays the pressure already held in dimensionado(). It is
        // disabled, and SiguienteDisen does not read it back.
        kit::Cambia(f.cabecera, kit::Texto(d.PresionCabecera));
        f.cabecera.habilitada = false;
        HabilitaBombeo(f, false);
        f.inyeccion.elegida = false;
    } else if (Kelvora()) {
        f.marcoCabecera.texto = "Presión en la aspiración de la bomba ";
        f.label2.texto = "Presión de cabecera:";
        f.label11.visible = false;
        f.dato = {"&Dato", true, true, true};
        f.incognita = {"&Incógnita", true, true, false};
        d.TipoPresionCabecera = "D";
        kit::Cambia(f.cabecera, "0");
        HabilitaBombeo(f, false);
        f.inyeccion.elegida = false;
    } else {
        f.marcoCabecera.texto = "Datos de la alimentación";
        f.label2.texto = "Cota de Depósito:";
        f.label11.texto = "La presión en cabecera es incógnita";
        d.TipoPresionCabecera = "I";
        kit::Cambia(f.cabecera, "0");
        HabilitaBombeo(f, true);
        f.inyeccion.elegida = false;
    }
    // Row numbering starts over, so the next PulsaMas writes row 1 again. The table itself is not
    // cleared here.
    f.filas = 0;
    for (auto& c : f.cajaPmin)
        kit::Cambia(c, "");
    kit::Cambia(f.pminNudo, "");
    kit::Cambia(f.nudo, "");
    kit::Cambia(f.seguridad, "0");
    kit::Cambia(f.vmin, "0,50");
    kit::Cambia(f.vmax, "2,00");
    // The tick for specific nodes is not reset above, so the visibility of its boxes is taken from
    // its current state.
    Concretos(f);
}

void PreparaDisenPorCaudales(FormDisen& f) {
    const bool lineas = dimensionado().OpcionCaudales == 2;
    f.informacion.visible = lineas;
    // All three are enabled first, so the consumption option comes back when the user returns from
    // line flows to another configuration. Its `elegida` mark is kept meanwhile, and
    // OpcionElegidaIni can then show its box again.
    for (auto& o : f.pmin)
        o.habilitada = true;
    OpcionElegidaIni(f);
    if (lineas) {
        // With line flows the consumption nodes cannot be told apart.
        f.pmin[0].habilitada = false;
        f.etiquetaPmin[0].visible = false;
        f.cajaPmin[0].visible = false;
        if (f.mostrada == 0) f.mostrada = -1;
    }
}

// Ignores an index outside 0 to 2 and a disabled option, such as the consumption one under line
// flows. Otherwise the focus moves to the box that has just appeared.
void EligePmin(FormDisen& f, int i) {
    if (i < 0 || i > 2 || !f.pmin[static_cast<std::size_t>(i)].habilitada) return;
    for (std::size_t k = 0; k < 3; ++k)
        f.pmin[k].elegida = static_cast<int>(k) == i;
    OpcionElegidaIni(f);
    if (f.mostrada >= 0) f.foco = f.cajaPmin[static_cast<std::size_t>(f.mostrada)].nombre;
}

void EligeCabecera(FormDisen& f, bool incognita) {
    auto& d = dimensionado();
    f.dato.elegida = !incognita;
    f.incognita.elegida = incognita;
    // The unknown case returns early and leaves the pumping frame as it is. Choosing a known
    // pressure goes on to disable that frame and drop direct injection.
    if (incognita) {
        f.label2.texto = "Presión probable de cabecera:";
        d.TipoPresionCabecera = "I";
        return;
    }
    f.label2.texto = "Presión de cabecera:";
    d.TipoPresionCabecera = "D";
    HabilitaBombeo(f, false);
    f.inyeccion.elegida = false;
    f.cotaInyeccion.habilitada = f.presionInyeccion.habilitada = false;
}

// Unticking hides the boxes but leaves the rows already added in the table. SiguienteDisen zeroes
// them if the page is left unticked.
void MarcaConcretos(FormDisen& f, bool si) {
    f.concretos.elegida = si;
    Concretos(f);
    dimensionado().PminNudosConcretos = si ? "On" : "";
    if (si) {
        kit::Cambia(f.pminNudo, "");
        kit::Cambia(f.nudo, "");
        f.foco = f.pminNudo.nombre;
    }
}

// With direct injection the head value comes from the elevation and pressure boxes, so these are
// enabled in exchange for the head box. SiguienteDisen makes the matching substitution.
void MarcaInyeccion(FormDisen& f, bool si) {
    f.inyeccion.elegida = si;
    f.cotaInyeccion.habilitada = f.presionInyeccion.habilitada = si;
    f.label2.habilitada = !si;
    f.cabecera.habilitada = !si;
}

bool PulsaMas(FormDisen& f) {
    f.foco = f.pminNudo.nombre;
    float pmin = 0;
    std::int16_t nudo = 0;
    // Both boxes are read before anything is stored. A refusal of either leaves `filas` and the
    // table unchanged.
    if (!LeeDecimal(f, f.pminNudo, pmin)) return false;
    if (!LeeEntero(f, f.nudo, nudo)) return false;
    auto& d = dimensionado();
    // Incremented before use, so added rows start at 1. For the first one `filas` is 1 and the
    // table needs at least 3 rows: 0, the new row 1 and row 2 after it.
    ++f.filas;
    // The table grows as rows are added; row filas + 1 stays the closing row.
    if (static_cast<int>(d.TablaPminNudos.size()) < f.filas + 2)
        d.TablaPminNudos.resize(static_cast<std::size_t>(f.filas) + 2);
    auto& fila = d.TablaPminNudos[static_cast<std::size_t>(f.filas)];
    fila[1] = nudo;
    fila[2] = pmin;
    // The boxes must be emptied once the row is stored: SiguienteDisen takes any text left in them
    // as a pending row and would add the same node twice.
    kit::Cambia(f.pminNudo, "");
    kit::Cambia(f.nudo, "");
    return true;
}

void PulsaInformacion() {
    const std::string s = "\n\r";
    MsgBox("Se ha elegido la modalidad de configuración de la red por 'Caudales de línea'.Por lo cual el" + s +
               (Kelvora() ? "programa Kelvora NO puede reconocer los nudos de consumo, puesto que "
                          : "programa Vandrel NO puede reconocer los nudos de consumo, puesto que ") +
               s + "no es taxativo el cumplimiento del principio de continuidad de los caudales." + s +
               "En este caso se debe optar como criterios de diseño a introducir las restricciones " + s +
               "de PMIN en nudos concretos.",
           Icono::Informacion);
}

Paso SiguienteDisen(FormDisen& f) {
    auto& d = dimensionado();
    const bool bomba = red().NumBombas > 0;
    // With a pump the pressure type is settled again here: unknown in Vandrel mode, and by the
    // chosen option in Kelvora mode. Without a pump it stays "D" from PreparaDisen.
    if (bomba) {
        const bool incognita = !Kelvora() || f.incognita.elegida;
        d.TipoPresionCabecera = incognita ? "I" : "D";
        f.label2.texto = incognita ? "Presión probable de cabecera:" : "Presión de cabecera:";
    }
    if (f.concretos.elegida) {
        // A row typed but not yet added with the button is added now. Text in just one of the two
        // boxes is enough to try it, and a refusal keeps the page open.
        if (!f.pminNudo.texto.empty() || !f.nudo.texto.empty())
            if (!PulsaMas(f)) return Paso::Queda;
        d.NumNudosPmin = static_cast<std::int16_t>(f.filas);
    } else {
        d.NumNudosPmin = 0;
        // Covers rows 0 to `filas` + 1, so the closing row is zeroed too. With two rows added,
        // rows 0 to 3 are cleared.
        const std::size_t filas = static_cast<std::size_t>(f.filas) + 2;
        if (d.TablaPminNudos.size() < filas) d.TablaPminNudos.resize(filas);
        for (std::size_t r = 0; r < filas; ++r)
            d.TablaPminNudos[r][1] = d.TablaPminNudos[r][2] = 0;
    }
    // The `||` stops at the first refusal, so only one box is marked at a time. A good minimum
    // velocity is already stored when the maximum is refused.
    if (!LeeDecimal(f, f.vmin, d.VelocidadMinimaDiseno) || !LeeDecimal(f, f.vmax, d.VelocidadMaximaDiseno))
        return Paso::Queda;
    if (bomba && !LeeDecimal(f, f.cabecera, d.PresionCabecera)) return Paso::Queda;
    if (f.seguridad.texto.empty())
        d.GradoSeguridadTimbrajes = 0;
    else if (!LeeDecimal(f, f.seguridad, d.GradoSeguridadTimbrajes))
        return Paso::Queda;
    // All the common minimums are switched off before the loop, which activates one at most. If
    // its box is refused, all of them remain off until the page is accepted.
    d.PminConsumoActiva = d.PminConsumo = d.PminExtremosActiva = d.PminExtremos = 0;
    d.PminTodosActiva = 0;
    d.PminTodos = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // A chosen option with an empty box is not an error: it means that no common minimum
        // pressure applies.
        if (!f.pmin[i].elegida || f.cajaPmin[i].texto.empty()) continue;
        float v = 0;
        if (!LeeDecimal(f, f.cajaPmin[i], v)) return Paso::Queda;
        if (i == 0) d.PminConsumoActiva = 1, d.PminConsumo = v;
        if (i == 1) d.PminExtremosActiva = 1, d.PminExtremos = v;
        if (i == 2) d.PminTodosActiva = 1, d.PminTodos = v;
        break;
    }
    if (f.bombeo) {
        float v = 0;
        if (!LeeDecimal(f, f.rendimiento, v)) return Paso::Queda;
        // 100 itself is accepted. The value is kept as a percentage, unlike in Kelvora mode, where
        // SiguienteEcono stores a fraction.
        if (v > 100) return kit::Rechaza(f, f.rendimiento, "El rendimiento debe estar entre 0 y 100 %."), Paso::Queda;
        d.RendimientoBombeo = v;
        if (!LeeDecimal(f, f.coseno, v)) return Paso::Queda;
        if (v > 1) return kit::Rechaza(f, f.coseno, "El coseno de Fi debe estar entre 0 y 1."), Paso::Queda;
        d.CosenoFi = v;
        for (std::size_t i = 0; i < 4; ++i)
            if (!LeeDecimal(f, f.horas[i], d.HorasBombeo[i])) return Paso::Queda;
        for (std::size_t i = 0; i < 4; ++i)
            if (!LeeDecimal(f, f.caudal[i], d.CaudalBombeo[i])) return Paso::Queda;
        if (!LeeDecimal(f, f.aspiracion, d.CotaAspiracion)) return Paso::Queda;
        d.InyeccionDirecta = f.inyeccion.elegida ? -1 : 0;
        if (!LeeDecimal(f, f.cotaInyeccion, d.CotaCabeceraInyeccion) ||
            !LeeDecimal(f, f.presionInyeccion, d.PresionCabeceraInyeccion))
            return Paso::Queda;
        // Replaces the head value read from its box earlier in this method, so it must come after
        // that reading. An elevation of 120 and a pressure of 35 give 155.
        if (d.InyeccionDirecta == -1) d.PresionCabecera = d.CotaCabeceraInyeccion + d.PresionCabeceraInyeccion;
    }
    return Paso::Sigue;
}

Paso CancelaDisen(FormDisen& f) {
    f.foco = "continuar_exportarRed";
    varsdi1::CancelaAsistente();
    return Paso::Cancela;
}

} // namespace ombrex::asistente
