/*
 * Holds the state and the actions of the dialog that sets up and starts an extended-period run.
 * The total time, the interval length and the number of intervals are kept consistent by
 * PonInterEvo and CambiaDeslizador, which call each other. PulsaEjecutar fixes which interval is
 * to be dumped and calls Ejecutar, which checks everything in CompruebaEjecucion before Lanza
 * changes the network and hands over to Temporal. The dialog is a single shared object, and it
 * works on the live network of red().
 */
#include "Evolu.h"

#include "BibliotecaDraliv.h"
#include "Calculo.h"
#include "Carpetas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "NUMEROS.h"
#include "PatronApertura.h"
#include "Red.h"
#include "Temporal.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace ombrex {

DialogoEvolucion& evolu() {
    static DialogoEvolucion d;
    return d;
}

void DialogoEvolucion::Carga() {
    // Each entry indexes SegundosUnidad: [0] is the unit of the total time, [1] that of the
    // interval.
    Unids = {3, 3};
    // At least 1, because the clamp below needs an upper limit that is not under its lower one.
    NumIntMax = std::max(red().MaxIntervalos, 1);
    NumInt = std::clamp(NumInt, 1, NumIntMax);
}

// Puts all members back to their defaults except NivBa and the Ejecutando hook, which are carried
// over, then takes the limits from the current network again.
void DialogoEvolucion::Reinicia() {
    DialogoEvolucion nuevo;
    nuevo.NivBa = NivBa;
    nuevo.Ejecutando = std::move(Ejecutando);
    *this = std::move(nuevo);
    Carga();
}

// With Op1 the total time gives the number of intervals; with Op2 the number gives the total,
// written back into its box. TInt, in seconds, is set in both cases before anything else is
// checked.
bool DialogoEvolucion::PonInterEvo() {
    const auto amplitud = NUMEROS::LeeNumero(Text1[1]);
    if (!amplitud || *amplitud <= 0.0f) {
        MsgBox("Amplitud del intervalo no válida", Icono::Aviso);
        return false;
    }
    TInt = *amplitud * static_cast<float>(SegundosUnidad[static_cast<std::size_t>(Unids[1])]);
    if (Op1) {
        const auto total = NUMEROS::LeeNumero(Text1[0]);
        if (!total || *total <= 0.0f) {
            MsgBox("Tiempo total no válido", Icono::Aviso);
            return false;
        }
        const double segundos =
            static_cast<double>(*total) * SegundosUnidad[static_cast<std::size_t>(Unids[0])];
        // Only whole intervals count: 40000 s in steps of 7200 s give 5.
        const double n = std::floor(segundos / static_cast<double>(TInt));
        const int maximo = std::max(red().MaxIntervalos, 1);
        if (n > maximo) {
            // Converting a double beyond the int range is undefined, so the figure for the message
            // is capped first.
            NumIntT = n > 2147483647.0 ? 2147483647 : static_cast<int>(n);
            Ui().Pita();
            MsgBox("Para esta simulación son necesarios " + formato::Entero(NumIntT) + " intervalos" +
                       "\n\r" + "y el número máximo está limitado a " + formato::Entero(maximo),
                   Icono::Aviso);
            return false;
        }
        NumIntT = static_cast<int>(n);
        // A total below one interval gives 0, which the slider shows as its
        // minimum; "Ejecutar" then asks for more than one interval.
        CambiaDeslizador(std::max(NumIntT, 1), false);
        return true;
    }
    if (Op2) {
        NumIntT = NumInt;
        // Four intervals of 1800 s shown in a unit of 3600 s give 4 x 1800 / 3600 = 2.
        Text1[0] = formato::Fijo(
            static_cast<double>(NumIntT) * TInt / SegundosUnidad[static_cast<std::size_t>(Unids[0])], 3);
        return true;
    }
    return false;
}

// Accepts 0:00 to 24:00, so 24:00 passes and 24:30 does not. HIni and Mini change only when both
// boxes are valid.
bool DialogoEvolucion::ValeHoraInicial() {
    auto entero = [](const std::string& t) -> std::optional<int> {
        const auto v = NUMEROS::LeeNumero(t);
        // The upper bound keeps the conversion to int within range; the real limits are tested
        // below.
        if (!v || *v < 0.0f || *v != std::floor(*v) || *v > 1000.0f) return std::nullopt;
        return static_cast<int>(*v);
    };
    const auto h = entero(HI[0]), m = entero(HI[1]);
    if (!h || !m || *h > 24 || *m > 59 || (*h == 24 && *m != 0)) {
        Ui().Pita();
        MsgBox("Hora de inicio no válida", Icono::Aviso);
        return false;
    }
    HIni = *h;
    Mini = *m;
    return true;
}

// Under Op1 a drag does not last: dragging to 5 while the total gives 3 intervals runs
// PonInterEvo, which calls back with 3 and arrastrando false. That false ends the exchange,
// provided Op1 and Op2 are not both set.
void DialogoEvolucion::CambiaDeslizador(int valor, bool arrastrando) {
    NumInt = std::clamp(valor, 1, std::max(NumIntMax, 1));
    Label1 = formato::Entero(NumInt);
    if (arrastrando || Op2) PonInterEvo();
}

// Without shiftCtrl it only sets Terpin and returns false, with no run started. With it the result
// is true even if Ejecutar refused, so it does not tell whether the run took place.
bool DialogoEvolucion::PulsaEjecutar(bool shiftCtrl, const std::optional<std::string>& respuesta) {
    if (!shiftCtrl) {
        Terpin = NumInt;
        return false;
    }
    // A cancelled box or an answer that is no whole number dumps nothing.
    Terpin.reset();
    if (respuesta) {
        const auto v = NUMEROS::LeeNumero(*respuesta);
        // An answer of 2.5 leaves Terpin empty; the size limit keeps the conversion within int.
        if (v && *v == std::floor(*v) && std::fabs(*v) < 1e9f) Terpin = static_cast<int>(*v);
    }
    Ejecutar();
    return true;
}

// Stops at the first problem, after its message. Besides checking, it stores the start time
// through ValeHoraInicial.
bool DialogoEvolucion::CompruebaEjecucion() {
    const Red& r = red();
    if (NumInt == 1) {
        MsgBox("El número de intervalos ha de ser mayor que 1", Icono::Aviso);
        return false;
    }
    const bool necesario = Patron::Necesario(r);
    const MatrizPatron& p = patrones().PatronApertura;
    if (necesario && !patrones().Existe) {
        MsgBox("El Patrón de Evolución Temporal no ha sido configurado.", Icono::Aviso);
        return false;
    }
    if (!ValeHoraInicial()) return false;
    if (necesario) {
        // The rows must match exactly, while spare columns are accepted: a pattern of 24 intervals
        // serves a run of 12.
        const int items = Patron::NumItems(r);
        if (p.Filas() != items) {
            MsgBox("El Patrón de Evolución Temporal tiene " + formato::Entero(p.Filas()) +
                       " filas y la red " + formato::Entero(items) +
                       " nodos de consumo conocido, hidrantes y bombas.",
                   Icono::Aviso);
            return false;
        }
        if (p.Columnas() < NumInt) {
            MsgBox("El Patrón de Evolución Temporal tiene " + formato::Entero(p.Columnas()) +
                       " intervalos y la simulación " + formato::Entero(NumInt) + ".",
                   Icono::Aviso);
            return false;
        }
    }
    if (const std::string balsa = Temporal::CompruebaBalsas(); !balsa.empty()) {
        MsgBox(balsa, Icono::Aviso);
        return false;
    }
    // The libraries are found before anything changes.
    std::string error;
    // The second library is required only if Terpin names an interval of this run; with 10
    // intervals and Terpin 12 it is not looked for.
    if (!draliv::Draliv(&error) ||
        (Terpin && *Terpin >= 1 && *Terpin <= NumInt && !draliv::Mirvatel(&error))) {
        Ui().Pita();
        MsgBox(error, Icono::Error);
        return false;
    }
    return true;
}

// The hook gets its closing false even when Lanza throws, so the dialog does not stay in its
// running state. True means that Lanza returned, not that the results are good.
bool DialogoEvolucion::Ejecutar() {
    if (!CompruebaEjecucion()) return false;
    if (Ejecutando) Ejecutando(true);
    try {
        Lanza();
    } catch (...) {
        if (Ejecutando) Ejecutando(false);
        throw;
    }
    if (Ejecutando) Ejecutando(false);
    return true;
}

void DialogoEvolucion::Lanza() {
    Red& r = red();
    // The browser of an earlier run puts its copies back first.
    LlamaGancho(Temporal::Ventanas().CierraEstados);
    // Results shown since the command (a calculation, a draw series) go too,
    // and the redraw without them closes their windows: the run replaces them.
    if (estado().ModoResultados == 1) {
        // Cleared before the redraw, which reads this mode to decide what to show.
        estado().ModoResultados = 0;
        LlamaGancho(Ganchos().DibujaMapa);
    }
    // Has to stand between the return of the earlier copies and the demand changes below; any
    // later, the copies would hold the run's demands instead of the user's.
    Temporal::GuardaCopias();
    // Every consumer open.
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        r.NodosConsumoConocido[i].Demanda = r.NodosConsumoConocido[i].DemandaAnterior;
    for (int i = 1; i <= r.NumHidrantes; ++i)
        r.Hidrantes[i].Demanda = r.Hidrantes[i].DemandaAnterior;
    std::error_code ec;
    // The error code overload does not throw, so a file that is absent or cannot be removed does
    // not stop the run.
    std::filesystem::remove(carpetas::Trabajo() / "aislados.txt", ec);
    estado().EvolucionEnCurso = true;
    // Starts the pumps at zero so that energy from an earlier calculation does not enter this
    // run's figures.
    for (int i = 1; i <= r.NumBombas; ++i)
        r.Bombas[i].Energia = 0.0f;
    Alarmas::EstadosRed().TextoIntervalo = Text1[1];
    Alarmas::EstadosRed().UnidadIntervalo = NombresUnidad[static_cast<std::size_t>(Unids[1])];
    Temporal::EjecutaEvolucionTemporal();
}

} // namespace ombrex
