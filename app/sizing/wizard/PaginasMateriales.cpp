// The economic data and materials pages.
#include "Asistente.h"
#include "Dimensionado.h"
#include "InterfazUsuario.h"
#include "LecturaCajas.h"
#include "MaterialesVandrel.h"
#include "PaginasAsistente.h"
#include "Porlen.h"
#include "Red.h"

namespace ombrex::asistente {
namespace {

bool Kelvora() {
    return dimensionado().ModoExportacion == 0;
}

// What a tariff entry puts on the page: `potencia` goes to the box of that name and `precio` to
// the energy price box, columna[3].
struct Tarifa {
    float potencia, precio;
};
// Rows follow the order of kTarifas. The fifth entry there, the custom one, has no row here, so it
// must be told apart before indexing.
constexpr std::array<Tarifa, 4> kValoresTarifa{{{52, 12.18f}, {76, 10.49f}, {73, 9.88f}, {69, 9.54f}}};
// One row per entry of kTiposHorarios except the custom one, and one column per `recargo` box.
// Negative values are discounts, which is why SiguienteEcono does not read these boxes with
// LeeDecimal.
constexpr std::array<std::array<float, 4>, 4> kValoresTipo{
    {{20, 20, 20, 0}, {40, 0, 0, 0}, {70, 0, -43, 0}, {100, 0, -43, -43}}};

} // namespace

// The position in the list is the index into the value tables, so entries must keep the same order
// in both. The chosen text itself is also stored in dimensionado().
const std::array<const char*, 5> kTarifas{"R0 (Baja Tensión)", "R1 (Hasta 36 KV)", "R2 (De 36 a 72,5 KV)",
                                          "R3( Mayor de 72,5 KV)", "<Personalizada>"};
const std::array<const char*, 5> kTiposHorarios{"Tipo 1 - Simple (Pot < 50KW)", "Tipo 2 - Doble",
                                                "Tipo 3 - Triple Normal", "Tipo 4 - Triple + Festivos",
                                                "<Personalizada>"};

// ---------------------------------------------------------------- EconoKel

void PreparaEcono(FormEcono& f) {
    const auto& d = dimensionado();
    f = FormEcono{};
    f.Titulo = "Datos Económicos";
    f.etiqueta = {Etiqueta{"&Periodo de amortización:"}, Etiqueta{"&Tasa de interés:"},
                  Etiqueta{"&Rendimiento del bombeo:"}, Etiqueta{"Pr&ecio base del Kwh:"},
                  Etiqueta{"&Nº de horas de funcionamiento:"}};
    f.potencia.texto = "76,00";
    f.incremento.texto = "0,00";
    for (auto& c : f.recargo)
        c.texto = "0";
    f.columna[0].texto = "20,00";
    f.columna[1].texto = "12";
    f.columna[3].texto = "12";
    // In Kelvora mode a head pressure other than 0 stands for pumping. At 0 the efficiency, price
    // and hours boxes are disabled but still read by SiguienteEcono, so they need valid texts all
    // the same.
    if (Kelvora()) {
        const bool bombeo = d.PresionCabecera != 0;
        f.columna[2].texto = bombeo ? "60" : "100";
        f.columna[4].texto = "3000,00";
        for (std::size_t i : {2u, 3u, 4u})
            f.columna[i].habilitada = f.etiqueta[i].habilitada = bombeo;
        f.potencia.habilitada = f.incremento.habilitada = false;
        for (auto& c : f.recargo)
            c.habilitada = false;
        return;
    }
    // In Vandrel mode the efficiency was entered on the design criteria page and is only shown
    // here. This box and the hours box stay disabled, and SiguienteEcono does not read them.
    f.columna[2].texto = kit::Texto(static_cast<float>(d.RendimientoBombeo));
    f.columna[4].texto = "";
    const bool bomba = red().NumBombas > 0;
    f.columna[2].habilitada = f.etiqueta[2].habilitada = false;
    f.columna[4].habilitada = f.etiqueta[4].habilitada = false;
    f.columna[3].habilitada = f.etiqueta[3].habilitada = bomba;
    // Without a pump the tariff lists stay at -1 and the surcharge boxes keep their zeros, which
    // SiguienteEcono reads as valid numbers.
    f.tarifasHabilitadas = f.horariaHabilitada = bomba;
    f.potencia.habilitada = f.incremento.habilitada = bomba;
    for (auto& c : f.recargo)
        c.habilitada = bomba;
    if (bomba) {
        // The lists are set to their second entry, then the first, so that
        // the first is in force with its values.
        EligeTarifa(f, 1);
        EligeTarifa(f, 0);
        EligeTipo(f, 1);
        EligeTipo(f, 0);
    }
}

void EligeTarifa(FormEcono& f, int i) {
    if (i < 0 || i > 4) return;
    f.tarifa = i;
    // Entry 4 is the custom tariff: the boxes are emptied and unlocked for typing. The test also
    // keeps index 4 away from kValoresTarifa, which has four rows. Entry 1 fills in 76 and 10.49
    // and locks both boxes.
    const bool propia = i == 4;
    kit::Cambia(f.potencia, propia ? "" : kit::Texto(kValoresTarifa[static_cast<std::size_t>(i)].potencia));
    kit::Cambia(f.columna[3], propia ? "" : kit::Texto(kValoresTarifa[static_cast<std::size_t>(i)].precio));
    f.potenciaBloqueada = f.precioBloqueado = !propia;
}

void EligeTipo(FormEcono& f, int i) {
    if (i < 0 || i > 4) return;
    f.tipo = i;
    const bool propia = i == 4;
    // Works like EligeTarifa, over the four surcharge boxes: entry 2 writes 70, 0, -43 and 0 and
    // locks them, while entry 4 empties and unlocks them.
    for (std::size_t k = 0; k < 4; ++k)
        kit::Cambia(f.recargo[k], propia ? "" : kit::Texto(kValoresTipo[static_cast<std::size_t>(i)][k]));
    f.recargosBloqueados = !propia;
}

void ResaltaEcono(FormEcono& f, int campo) {
    if (campo < 1 || campo > 5) return;
    const auto antes = static_cast<std::size_t>(f.resaltado - 1);
    // The old highlight is removed before the new one is set. In the opposite order, highlighting
    // the same field again would leave it unmarked. `resaltado` counts from 1, hence the
    // subtraction.
    f.etiqueta[antes].roja = f.columna[antes].roja = false;
    const auto ahora = static_cast<std::size_t>(campo - 1);
    f.etiqueta[ahora].roja = f.columna[ahora].roja = true;
    f.resaltado = campo;
}

Paso SiguienteEcono(FormEcono& f) {
    auto& d = dimensionado();
    // Red marks both the highlighted field and a refused box, so it is cleared first; any red left
    // afterwards comes from this reading.
    for (std::size_t i = 0; i < 5; ++i)
        f.etiqueta[i].roja = f.columna[i].roja = false;
    const bool k = Kelvora();
    double tasa = 0;
    if (!LeeDecimal(f, f.columna[0], d.PeriodoAmortizacion) || !LeeDecimal(f, f.columna[1], tasa))
        return Paso::Queda;
    // The page asks for a percentage and the field holds a fraction: 12 becomes 0.12.
    d.TasaInteres = tasa / 100;
    if (k) {
        double r = 0;
        if (!LeeDecimal(f, f.columna[2], r)) return Paso::Queda;
        // With no head pressure the efficiency is 1 whatever the box says; otherwise 60 becomes
        // 0.6. The box is read first in both cases, so a bad text is refused even when its value
        // is not used.
        d.RendimientoBombeo = d.PresionCabecera == 0 ? 1.0 : r / 100;
    }
    if (!LeeDecimal(f, f.columna[3], d.PrecioEnergia)) return Paso::Queda;
    if (k && !LeeDecimal(f, f.columna[4], d.HorasFuncionamiento)) return Paso::Queda;
    if (!LeeDecimal(f, f.potencia, d.CostePotencia) || !LeeDecimal(f, f.incremento, d.IncrementoAnualEnergia))
        return Paso::Queda;
    for (std::size_t i = 0; i < 4; ++i) {
        // The reader strips blanks from the string it is given, so it works on a copy and the box
        // keeps the text as typed.
        std::string t = f.recargo[i].texto;
        int estado = 0;
        float v = 0;
        nudoline::LeeNumeroSinEspacios(t, estado, v);
        // These boxes bypass LeeDecimal because they may hold negative values, so the beep, the
        // red box and the message are given here. Surcharges read before the bad one are already
        // stored.
        if (estado != 1) {
            Ui().Pita();
            Marca(f, f.recargo[i]);
            MsgBox("Valor no válido en la Discriminación Horaria", Icono::Aviso);
            return Paso::Queda;
        }
        f.recargo[i].roja = false;
        d.RecargosDescuentos[i] = v;
    }
    // Both indices are -1 when no list entry was set, as in Kelvora mode or without a pump, so
    // they are tested before indexing.
    d.TarifaElectrica = f.tarifa >= 0 ? kTarifas[static_cast<std::size_t>(f.tarifa)] : "";
    d.DiscriminacionHoraria = f.tipo >= 0 ? kTiposHorarios[static_cast<std::size_t>(f.tipo)] : "";
    return Paso::Sigue;
}

Paso CancelaEcono(FormEcono& f) {
    f.foco = "continuar_exportarRed";
    varsdi1::CancelaAsistente();
    return Paso::Cancela;
}

// ---------------------------------------------------------------- MatKel

void PreparaMat(FormMat& f) {
    f.foco.clear();
    auto& d = dimensionado();
    const bool k = Kelvora();
    f.Titulo = k ? "Materiales KELVORA" : "Materiales VANDREL (" + d.RutaFicheroMateriales + ")";
    f.marco.texto = k ? "Materiales KELVORA" : "Materiales VANDREL";
    f.unidadDiametro.texto = k ? "m" : "mm";
    f.eleg_ult = 0;
    f.mas_de_8materiales = 0;
    for (std::size_t i = 0; i < f.material.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        // The page has ten option controls but uses eight at most. With 5 materials in the list,
        // the first five are shown and the rest are hidden.
        const bool hay = n <= 8 && n <= f.enLista;
        f.material[i] = {hay ? En(d.DescripcionMaterial, n) : std::string(), hay, true, false};
    }
    f.ancha = false;
    f.intervalos.visible = false;
    f.restablecer = {"&Restablecer Materiales", false, true};
    for (kit::Caja* c : {&f.dmin, &f.dmax, &f.pmin, &f.pmax})
        kit::Cambia(*c, "");
    // The caller decides through `contador` whether the chosen materials and their intervals are
    // wiped. It must be set to 0 beforehand to clear them; a count of 1 to 8 keeps them.
    if (f.contador == 0 || f.contador == 1000) {
        f.contador = 0;
        for (int i = 1; i <= kMaxMateriales; ++i) {
            const auto j = static_cast<std::size_t>(i);
            d.MaterialesElegidos[j] = 0;
            d.DiametroMinimoMaterial[j] = d.DiametroMaximoMaterial[j] = 0;
            d.TimbrajeMinimoMaterial[j] = 0;
            d.TimbrajeMaximoMaterial[j] = 0;
        }
    }
}

namespace {

// The four boxes into material m's interval; false when a box was refused.
bool LeeIntervalo(FormMat& f, int m) {
    auto& d = dimensionado();
    const auto j = static_cast<std::size_t>(m);
    // All four values go to locals first and are stored together, so a refusal in any box leaves
    // the material's interval as it was.
    double dmin = 0, dmax = 0;
    std::int16_t pmin = 0, pmax = 0;
    if (!LeeDecimal(f, f.dmin, dmin) || !LeeDecimal(f, f.dmax, dmax) || !LeeEntero(f, f.pmin, pmin) ||
        !LeeEntero(f, f.pmax, pmax))
        return false;
    d.DiametroMinimoMaterial[j] = dmin;
    d.DiametroMaximoMaterial[j] = dmax;
    d.TimbrajeMinimoMaterial[j] = pmin;
    d.TimbrajeMaximoMaterial[j] = pmax;
    return true;
}

} // namespace

Paso MarcaMaterial(FormMat& f, int k) {
    if (k < 1 || k > 8) return Paso::Queda;
    auto& caja = f.material[static_cast<std::size_t>(k - 1)];
    if (!caja.visible || !caja.habilitada) return Paso::Queda;
    f.ancha = true;
    f.intervalos.visible = true;
    f.restablecer.visible = true;
    auto rechaza = [&] {
        caja.elegida = false;
        f.mas_de_8materiales = 0;
        return Paso::Queda;
    };
    // `contador` is the number of materials already chosen, so the ninth tick is the one turned
    // away.
    if (f.contador + 1 > 8) {
        MsgBox("El número máximo de materiales a elegir es 8.", Icono::Informacion);
        f.mas_de_8materiales = 1;
        return rechaza();
    }
    // The boxes still show the interval of the material ticked before, perhaps edited. It has to
    // be saved before they are overwritten below; if it is refused, the new tick is undone. The
    // first tick has nothing to save.
    if (f.contador != 0 && !LeeIntervalo(f, f.eleg_ult)) return rechaza();
    auto& d = dimensionado();
    ++f.contador;
    f.eleg_ult = k;
    // Holds material numbers in the order they were ticked, from index 1. Ticking 3 and then 1
    // gives 3 at index 1 and 1 at index 2.
    d.MaterialesElegidos[static_cast<std::size_t>(f.contador)] = static_cast<std::int16_t>(k);
    // A material file or database that fails has cancelled the wizard with its message.
    if (Kelvora()) {
        if (!varsdi1::LeeMaterialPorlen(En(d.FicheroPorlenMaterial, k), k)) return Paso::Cancela;
        f.intervalos.texto = "Intervalos de definición del " + En(d.FabricanteMaterial, k);
    } else {
        if (!Vandrel::CargaMaterial(k)) return Paso::Cancela;
        f.intervalos.texto = "Intervalos de definición del " + En(d.DescripcionMaterial, k);
    }
    // The boxes now belong to material k. Whatever the user leaves in them is read back at the
    // next tick or by AceptaMat, through `eleg_ult`.
    kit::Cambia(f.dmin, kit::Texto(static_cast<float>(En(d.DiametroMinimoMaterial, k))));
    kit::Cambia(f.dmax, kit::Texto(static_cast<float>(En(d.DiametroMaximoMaterial, k))));
    kit::Cambia(f.pmin, kit::Texto(static_cast<float>(En(d.TimbrajeMinimoMaterial, k))));
    kit::Cambia(f.pmax, kit::Texto(En(d.TimbrajeMaximoMaterial, k)));
    caja.elegida = true;
    // A ticked material is locked, so it cannot be counted twice or unticked on its own.
    // RestableceMateriales is the way to start the choice again.
    caja.habilitada = false;
    return Paso::Queda;
}

void RestableceMateriales(FormMat& f) {
    // Must come before the call: PreparaMat clears the tables only when it finds the count at 0 or
    // 1000.
    f.contador = 0;
    PreparaMat(f);
}

Paso AceptaMat(FormMat& f) {
    if (f.contador == 0) {
        MsgBox("Es necesario elegir al menos un material.", Icono::Informacion);
        return Paso::Queda;
    }
    // The last material ticked has its interval only in the boxes until now, since earlier ones
    // were saved by the tick that followed them.
    if (!LeeIntervalo(f, f.eleg_ult)) return Paso::Queda;
    auto& d = dimensionado();
    d.NumFilasMateriales = 8;
    // From here on NumMateriales counts the chosen materials, not those in the list; `enLista`
    // keeps the list's own count for the page.
    d.NumMateriales = static_cast<std::int16_t>(f.contador);
    PreparaMat(f); // the tables stay filled: contador is not 0 here
    // Reset only after PreparaMat has run, so the accepted tables survive this call and the next
    // PreparaMat starts from an empty choice.
    f.contador = 0;
    return Paso::Sigue;
}

Paso CancelaMat(FormMat& f) {
    f.contador = 0;
    PreparaMat(f);
    varsdi1::CancelaAsistente();
    return Paso::Cancela;
}

} // namespace ombrex::asistente
