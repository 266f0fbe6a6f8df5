/*
 * Runs a sizing from the wizard's choices to a written report. The options and the cost law are
 * settled first; then the input file is written and read back into the engine's tables, which the
 * later stages work on. A stage signals a stop through the shared ExportacionAbortada, tested
 * before the run moves on, so the order of the stages is fixed. A completed run, or one declined
 * once the input file exists, ends by resetting the wizard and emptying the engine's tables.
 */
#include "EjecucionVandrel.h"

#include "Asistente.h"
#include "DatosVandrel.h"
#include "Dimensionado.h"
#include "Enganches.h"
#include "EscritorVandrel.h"
#include "InformeVandrel.h"
#include "InterfazUsuario.h"
#include "LectorVandrel.h"
#include "Porlen.h"
#include "Predimen.h"
#include "Red.h"
#include "Texto.h"
#include "TratamientoVandrel.h"

#include <filesystem>
#include <system_error>

namespace ombrex::Vandrel {
namespace {

namespace fs = std::filesystem;
using varsdi1::Salto;

bool Abortada() {
    return dimensionado().ExportacionAbortada != 0;
}

// The report's path, asked until a name is accepted; nullopt only when no
// dialog is installed.
std::optional<std::string> PideInforme() {
    const auto& dialogo = GanchosAsistente().DialogoGuardar;
    if (!dialogo) return std::nullopt;
    for (;;) {
        Ui().Ocupado(false);
        const std::optional<std::string> ruta =
            dialogo("Guardar fichero de resultados de Vandrel",
                    "Ficheros de texto (*.txt)|*.txt|Todos los ficheros (*.*)|*.*|", estado().UltimoDirectorio);
        // A cancelled dialog and an empty name are treated alike: the starting folder is
        // forgotten, the warning shown and the dialog opened again, so the user can't leave the
        // loop without a name.
        if (!ruta || ruta->empty()) {
            estado().UltimoDirectorio.clear();
            varsdi1::AvisoFichero(std::string("Es necesario dar el nombre del fichero de texto ") + Salto +
                                  "para la salida de resultados de Vandrel");
            continue;
        }
        estado().UltimoDirectorio = fs::path(*ruta).parent_path().string();
        // With an error code, exists() reports failure by returning false instead of throwing, so
        // a path that can't be checked is accepted without the question.
        std::error_code ec;
        // The old report stays until the new one has been written whole.
        if (fs::exists(*ruta, ec) && Ui().Pregunta("El fichero " + *ruta + " ya existe." + "¿Desea reemplazarlo?",
                                                   "Ombrex", Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
            continue;
        return ruta;
    }
}

// The cost law of the chosen materials; a failure says which material and cancels.
bool LeyCostes() {
    if (varsdi1::AjustaLeyCostes()) return true;
    // The law is fitted on the first material chosen, or on position 3 when that is chosen.
    const auto& d = dimensionado();
    // Serves only to name the material in the message. With materials 2, 5 and 3 chosen it ends as
    // 3; with 2 and 5 it stays 2.
    int referencia = En(d.MaterialesElegidos, 1);
    for (int i = 1; i <= d.NumMateriales; ++i)
        if (En(d.MaterialesElegidos, i) == 3) referencia = 3;
    MsgBox("No se puede ajustar la ley de precios del material " +
               texto::Recorta(En(d.DescripcionMaterial, referencia)) + ".",
           Icono::Ninguno);
    varsdi1::CancelaAsistente();
    return false;
}

} // namespace

void AbreDimensionado() {
    varsdi1::CargaAsistente();
    if (GanchosAsistente().MuestraSeleccionDimensionado) GanchosAsistente().MuestraSeleccionDimensionado();
}

// Stops at the first zero found, known-consumption nodes before hydrants, so at most one message
// appears per call.
void CompruebaProbabilidades() {
    const Red& r = red();
    auto nula = [](const std::string& que, const std::string& id) {
        MsgBox(que + texto::Recorta(id) + " es nula.", Icono::Ninguno);
        dimensionado().ExportacionAbortada = -1;
    };
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        if (r.NodosConsumoConocido[i].Probabilidad == 0)
            return nula("La probabilidad de apertura del nodo de Consumo Conocido ", r.NodosConsumoConocido[i].Id.str());
    for (int i = 1; i <= r.NumHidrantes; ++i)
        if (r.Hidrantes[i].Probabilidad == 0)
            return nula("La probabilidad de apertura del nodo Hidrante Regulador ", r.Hidrantes[i].Id.str());
}

void EjecutaDimensionado() {
    auto& d = dimensionado();
    // A flag left up by an earlier cancelled run would end this one at the first test.
    d.ExportacionAbortada = 0;
    if (GanchosAsistente().MuestraOpcionesVandrel) GanchosAsistente().MuestraOpcionesVandrel();
    if (!Abortada() && d.OpcionCaudales == 3) CompruebaProbabilidades();
    // The cost law is tried only while nothing has stopped the run, so a cancel isn't followed by
    // a message about prices.
    if (Abortada() || !LeyCostes()) {
        Ui().Ocupado(false);
        return;
    }
    const std::string ruta = d.RutaFicheroExportacion;
    if (!EscribeFicheroEntrada(ruta)) return;
    if (Ui().Pregunta("Se ha creado el fichero de entrada a Vandrel en la ruta " + std::string(Salto) + ruta + "." +
                          Salto + "¿Desea continuar con el dimensionado?",
                      "Ombrex", Botones::SiNo, Icono::Ninguno) != Respuesta::Si) {
        FinalizaDimensionado();
        return;
    }
    Ui().Ocupado(true);
    d.ExportacionAbortada = 0;
    // Must come before the reading: data errors gather in vandrel(), and the codes or structural
    // flag of an earlier run would otherwise count against this file.
    vandrel() = DatosVandrel{};
    if (!Ent_Datos::AbreFicheroDatos(ruta)) {
        Ui().Ocupado(false);
        return;
    }
    Ent_Datos::LeeFicheroDatos();
    // The engine needs whole tables: any structural error but the one of a
    // network without lines to size ends the run here.
    if (!Abortada() && vandrel().HayErrorEstructural) varsdi1::CancelaAsistente();
    // Covers both a stop during the reading and the cancel just above, which is expected to have
    // raised the flag.
    if (Abortada()) {
        Ui().Ocupado(false);
        return;
    }
    Trat_Datos::TrataDatos();
    if (Abortada()) {
        Ui().Ocupado(false);
        FinalizaDimensionado();
        return;
    }
    Predimen::Predimensiona();
    if (Abortada()) {
        Ui().Ocupado(false);
        return;
    }
    const std::optional<std::string> informe = PideInforme();
    if (!informe) {
        varsdi1::CancelaAsistente();
        Ui().Ocupado(false);
        return;
    }
    Ui().Ocupado(true);
    // When the write fails the function returns before FinalizaDimensionado, so the wizard and the
    // engine's tables stay as they are.
    const bool escrito = Resul_Predimensionado::EscribeInforme(*informe);
    Ui().Ocupado(false);
    if (!escrito) return;
    MsgBox("El Dimensionado Vandrel ha finalizado con éxito.", Icono::Ninguno);
    FinalizaDimensionado();
}

void FinalizaDimensionado() {
    const auto& g = GanchosAsistente();
    if (g.ValoresEnElementos && g.ValoresEnElementos()) LlamaGancho(Ganchos().DibujaMapa);
    varsdi1::ReiniciaAsistente();
    auto& v = vandrel();
    // One blank entry stays at index 0, while the lists below go to length zero. The lists of
    // error codes aren't touched here; the next run clears them by replacing vandrel().
    v.LineasDim.assign(1, RegLineaDim{});
    v.MaterialesDim.clear();
    v.DesgloseEconomico.clear();
    v.NudosSinPresionMinima.clear();
    v.NudosSinConsumo.clear();
    v.PresionCabeceraCalculada = 0;
    v.PresionCabeceraDim = 0;
}

} // namespace ombrex::Vandrel
