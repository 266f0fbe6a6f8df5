#include "ModulaConsumos.h"

#include "Calculo.h"
#include "Enganches.h"
#include "EstadoLeyenda.h"
#include "KORBA.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "Texto.h"

#include <cmath>

namespace ombrex::dialogos {

namespace {

// After the demands changed, no result of the demands before stays on show:
// with "Automático" the network is calculated again and the colour code and
// the floating legends shown are refreshed; without it the results shown are
// dropped. True when the map was drawn again on the way.
bool TrasCambiarDemandas() {
    if (Opciones().Automatico) {
        MDIMain::calcula_Click();
        const auto& v = KORBA::VentanasKorba();
        const auto& ley = leyenda::Leyenda();
        const bool leyendaVisible = v.LeyendaVisible && v.LeyendaVisible();
        if (leyendaVisible || ley.LeyendaNodosVisible || ley.LeyendaElementosVisible) {
            if (v.CodigoColores) v.CodigoColores();
            if (ley.LeyendaElementosVisible && v.MuestraLeyendaElementos) v.MuestraLeyendaElementos();
            if (ley.LeyendaNodosVisible && v.MuestraLeyendaNodos) v.MuestraLeyendaNodos();
        }
        return true;
    }
    return kit::SueltaResultados();
}

// The state browser of an extended-period run holds an instant's demands in
// the records, the network's own put aside until it closes: it is closed
// first (its results are of the demands before), so that the change and the
// undo point are made on the network's own demands, and none is lost.
void AntesDeCambiarDemandas() {
    if (estado().EvolucionEnCurso) kit::SueltaResultados();
}

} // namespace

ControlModular& VentanaModular() {
    static ControlModular c;
    return c;
}

ControlAbrirCerrar& VentanaAbrirCerrar() {
    static ControlAbrirCerrar c;
    return c;
}

void ControlModular::Abre() {
    f.Visible = true;
    if (Muestra) Muestra();
}

bool ControlModular::vale_Click() {
    Red& r = red();
    const auto fa = kit::Numero(f.fa);
    if (!fa || *fa <= 0) return kit::Rechaza(f, f.fa, "Número no válido");
    const float k = *fa;
    // A factor that makes any demand overflow would store infinities: refused whole.
    bool finito = true;
    auto prueba = [&](float v) { finito = finito && std::isfinite(v * k); };
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        const auto& n = r.NodosConsumoConocido[i];
        for (float v : {n.Dotación, n.Demanda, n.DemandaAnterior})
            prueba(v);
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        const auto& n = r.Hidrantes[i];
        for (float v : {n.Dotación, n.Demanda, n.DemandaAnterior})
            prueba(v);
    }
    for (int i = 1; i <= r.NumNodosDobleCondicion; ++i) {
        prueba(r.NodosDobleCondicion[i].Dotación);
        prueba(r.NodosDobleCondicion[i].Demanda);
    }
    if (!finito) return kit::Rechaza(f, f.fa, "Número no válido");
    if (!estado().EstaRedAbierta) {
        f.Visible = false;
        return true;
    }
    AntesDeCambiarDemandas();
    LlamaGancho(Ganchos().GuardaEstado, std::string("Cambios en la Modulación de Consumos"));
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        auto& n = r.NodosConsumoConocido[i];
        n.Dotación *= k;
        n.Demanda *= k;
        n.DemandaAnterior *= k;
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        auto& n = r.Hidrantes[i];
        n.Dotación *= k;
        n.Demanda *= k;
        n.DemandaAnterior *= k;
    }
    for (int i = 1; i <= r.NumNodosDobleCondicion; ++i) {
        auto& n = r.NodosDobleCondicion[i];
        n.Dotación *= k;
        n.Demanda *= k;
    }
    estado().RedModificada = true;
    f.Visible = false;
    // The heads shown were calculated for the demands before.
    TrasCambiarDemandas();
    return true;
}

ControlAbrirCerrar::ControlAbrirCerrar() {
    // Load of the form: the caption follows the option chosen.
    f.Actua = f.a ? "Abrir" : "Cerrar";
}

void ControlAbrirCerrar::Abre() {
    kit::Cambia(f.nuh, "");
    f.Visible = true;
    if (Muestra) Muestra();
}

void ControlAbrirCerrar::ClickA(bool abrir) {
    f.a = abrir;
    f.Actua = f.a ? "Abrir" : "Cerrar";
}

void ControlAbrirCerrar::ClickB() {
    f.a = false;
    f.Actua = "Aceptar";
}

bool ControlAbrirCerrar::Actua_Click() {
    // The window may stay up after the network closed: no outlet is found then.
    const bool abierta = estado().EstaRedAbierta;
    Red& r = red();
    const std::string clave = texto::Clave(f.nuh.texto);
    auto busca = [&](auto& a, int n) {
        for (int i = 1; abierta && i <= n; ++i)
            if (texto::Clave(a[i].Id.str()) == clave) return i;
        return 0;
    };
    float* demanda = nullptr;
    float* anterior = nullptr;
    if (int i = busca(r.NodosConsumoConocido, r.NumNodosConsumoConocido)) {
        demanda = &r.NodosConsumoConocido[i].Demanda;
        anterior = &r.NodosConsumoConocido[i].DemandaAnterior;
    } else if (int j = busca(r.Hidrantes, r.NumHidrantes)) {
        demanda = &r.Hidrantes[j].Demanda;
        anterior = &r.Hidrantes[j].DemandaAnterior;
    }
    if (!demanda) {
        if (f.aviso) {
            Ui().Pita();
            MsgBox("No existe el hidrante " + texto::Mayusculas(f.nuh.texto));
        }
        return false;
    }
    AntesDeCambiarDemandas();
    // Only an Id that names an outlet takes an undo point.
    LlamaGancho(Ganchos().GuardaEstado, std::string("Abrir/Cerrar Hidrante"));
    bool cambiado = false;
    if (f.a && *anterior != 0) {
        cambiado = *demanda != *anterior;
        *demanda = *anterior;
    } else if (!f.a && *demanda != 0) {
        *anterior = *demanda;
        *demanda = 0;
        cambiado = true;
    }
    estado().RedModificada = true;
    kit::Cambia(f.nuh, "");
    if (!TrasCambiarDemandas() && cambiado) {
        // The outlet is painted again in its new state.
        LlamaGancho(Ganchos().DibujaMapa);
    }
    return true;
}

} // namespace ombrex::dialogos
