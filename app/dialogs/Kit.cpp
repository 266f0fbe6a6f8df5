/*
 * Holds what the property dialogs have in common: refusing a box, changing its text, converting
 * numbers both ways, and bringing the results up to date after a store. The box functions alter
 * only the structs they are given. SueltaResultados and MuestraLeyendas work instead on the shared
 * program and legend state, reaching the windows through hooks and callbacks.
 */
#include "Kit.h"

#include "Calculo.h"
#include "Enganches.h"
#include "EstadoLeyenda.h"
#include "KORBA.h"
#include "Mascaras.h"
#include "Module3.h"
#include "NUMEROS.h"
#include "ParametrosCalculo.h"
#include "Texto.h"
#include "ficheros_red.h"

#include <cmath>

namespace ombrex::kit {

bool Rechaza(Formulario& f, Caja* c, const std::string& mensaje, Forma forma) {
    if (forma != Forma::SoloMensaje) Ui().Pita();
    if (forma == Forma::Marca && c) {
        c->roja = true;
        f.foco = c->nombre;
        // A box outside any tab has -1 and leaves the current tab in front.
        if (c->pestana >= 0) f.pestana = c->pestana;
    }
    MsgBox(mensaje, forma == Forma::Informacion ? Icono::Informacion : Icono::Aviso);
    return false;
}

void Cambia(Caja& c, std::string texto) {
    c.texto = std::move(texto);
    c.roja = false;
}

void Pon(Caja& c, const std::string& texto) {
    if (c.texto != texto) Cambia(c, texto);
}

void PonNumero(Caja& c, const std::string& texto) {
    // The raw text is compared first, so a box already holding "12,50" keeps it; otherwise "12,50"
    // is written as "12,5". Text that is not a number goes in unchanged.
    if (texto == c.texto) return;
    const auto v = Numero(texto);
    Pon(c, v ? Texto(*v) : texto);
}

bool EnBlanco(const Caja& c) {
    return texto::Recorta(c.texto).empty();
}

std::optional<float> Numero(std::string_view texto) {
    auto v = NUMEROS::LeeNumero(texto);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<float> Numero(const Caja& c) {
    return Numero(c.texto);
}

std::string Texto(float v) {
    return mascara::General(v);
}

std::string TextoOpcional(float v) {
    return v == -1.0f ? std::string() : Texto(v);
}

std::string Recorta(std::string_view s) {
    return texto::Recorta(s);
}

std::string Corta(std::string_view s, int caracteres) {
    return texto::Izquierda(s, caracteres);
}

bool CaracteresIdValidos(std::string_view id) {
    // A character with no Windows-1252 code comes back as '?', which the rule refuses too.
    for (unsigned char c : texto::AWin1252(id)) {
        // The ranges take in more than letters and digits: "-", ".", "/" and "_" pass, while a
        // space (32) or a comma (44) fails.
        const bool valido = (c >= 45 && c <= 57) || (c >= 65 && c <= 122) || c >= 192;
        if (!valido) return false;
    }
    return true;
}

bool ComentarioAdmitido(Formulario& f, Caja& c) {
    return ficheros::TextoGuardable(c.texto) || Rechaza(f, c, ficheros::MensajeComentarioNoGuardable);
}

bool Finito(float v) {
    return std::isfinite(v);
}

bool SueltaResultados() {
    if (estado().ModoResultados != 1 || Module3::NumNodos() == 0) return false;
    leyenda::Leyenda().CierreLeyendaPorPrograma = true;
    LlamaGancho(Ganchos().CierraVentanasResultados);
    // Reset after the windows close and before the redraw, so the map is drawn without results.
    estado().ModoResultados = 0;
    LlamaGancho(Ganchos().DibujaMapa);
    return true;
}

namespace {
// A callback that is not set is skipped.
template <class F> void Llama(const F& f) {
    if (f) f();
}
} // namespace

void MuestraLeyendas() {
    const auto& v = KORBA::VentanasKorba();
    auto& ley = leyenda::Leyenda();
    if (Opciones().Automatico) {
        MDIMain::calcula_Click();
        const bool flotantes = ley.LeyendaNodosVisible || ley.LeyendaElementosVisible;
        // Windows come back only if the calculation left valid results and a legend was in use.
        if (estado().ModoResultados == 1 && (!ley.EstaLeyendaOculta || flotantes)) {
            ley.CodigoColoresPorPrograma = true;
            Llama(v.CodigoColores);
            if (!ley.EstaLeyendaOculta)
                Llama(v.MuestraLeyenda);
            else
                Llama(v.OcultaLeyenda);
            if (ley.LeyendaElementosVisible) Llama(v.MuestraLeyendaElementos);
            if (ley.LeyendaNodosVisible) Llama(v.MuestraLeyendaNodos);
            if (LlamaGancho(Ganchos().ResultadosVisible, false)) Llama(v.MuestraResultados);
        }
        // Set last, because the tests above still read the earlier value.
        ley.EstaLeyendaOculta = true;
        return;
    }
    // Without "Automático" the flag records whether there were results to drop.
    if (!SueltaResultados()) {
        ley.EstaLeyendaOculta = false;
        return;
    }
    ley.EstaLeyendaOculta = true;
}

} // namespace ombrex::kit
