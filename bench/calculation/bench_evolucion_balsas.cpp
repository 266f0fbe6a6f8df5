// The extended period of a network with ponds through the real step library:
// the example network (its pond filled by the pump under a set-point rule,
// 26 hydrants, three guns, a reducing valve, two known consumptions) with a
// second, night-storage pond on its main, over three days of hourly instants;
// the hydrants irrigate by day and one in four also at night.
// Counters: the instants stored, and both ponds' levels at the last one (the
// same figures on two builds say they ran the same calculation).
// The step library is the build's; OMBREX_LIB_DIR set in the environment
// names another one (an earlier build's, to compare).
#include "../EjemploEnRed.h"
#include "Ajustes.h"
#include "ArgumentosSolver.h"
#include "BibliotecaDraliv.h"
#include "Consignas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "EstadosGuardados.h"
#include "Evolu.h"
#include "ParametrosCalculo.h"
#include "PatronApertura.h"
#include "Red.h"
#include "Temporal.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace ombrex;

constexpr int Instantes = 72;

void Prepara() {
    const auto trabajo = std::filesystem::temp_directory_path() / "ombrex_bench_evolucion_balsas";
    std::filesystem::create_directories(trabajo);
    ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
    ::setenv("OMBREX_LIB_DIR", OMBREX_DRALIV_DIR, 0);
    draliv::SustituyeDraliv(nullptr);
    draliv::SustituyeMirvatel(nullptr);
    Ganchos() = Enganches{};
    EstadoCalc() = EstadoCalculo{};
    estado() = EstadoPrograma{};
    Opciones() = OpcionesCalculo{};
    ajustes() = Ajustes{};
    Argumentos() = ArgumentosSolver{};
    Red& r = red();
    banco::CargaEjemplo(r);
    r.MaxIntervalos = 100;
    r.MaxConsignas = 25;

    // The night-storage pond, 600 m² at its bottom, beside the main's
    // second junction through 400 m of 200 mm pipe.
    namespace T = CodigoTipoNodo;
    auto& b = r.Balsas[++r.NumBalsas];
    b.Id = "NOCTURNA";
    b.X = 500;
    b.Y = 950;
    b.Cota = 128.0f;
    b.Sección = 600.0f;
    b.Pendiente = 30.0f;
    b.NivMin = 0.0f;
    b.NivMax = 50.0f;
    b.NivInicial = b.NivActual = 2.0f;
    int n2 = 0;
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        if (r.NodosUnion[i].Id.Recortado() == "N2") n2 = i;
    auto& c = r.Conducciones[++r.NumConducciones];
    c.Id = "PN";
    c.TipoNodoInicial = T::Balsa;
    c.IndNodoInicial = static_cast<std::int16_t>(r.NumBalsas);
    c.TipoNodoFinal = T::NodoUnion;
    c.IndNodoFinal = static_cast<std::int16_t>(n2);
    c.Longitud = 400.0f;
    c.DiametroInterior = 0.2f;
    c.Rugosidad = 0.0001f;

    // The run dialog at 72 hourly intervals; the pump stops while the
    // main pond is above 3,4 m.
    DialogoEvolucion& ev = evolu();
    ev = DialogoEvolucion{};
    ev.Carga();
    ev.AaA = false;
    patrones() = Patrones{};
    Temporal::Evolucion() = Temporal::EstadoTemporal{};
    Temporal::Ventanas() = Temporal::VentanasEvolucion{};
    Alarmas::EstadosRed() = Alarmas::Estados{};
    ev.Op1 = false;
    ev.Op2 = true;
    ev.Unids[1] = 0;
    ev.Text1[1] = "3600";
    ev.CambiaDeslizador(Instantes, false);
    ev.TInt = 3600.0f;
    ev.Terpin.reset();
    Patrones& p = patrones();
    p.PatronApertura = MatrizPatron{};
    p.PatronApertura.Dimensiona(Patron::NumItems(), Instantes);
    const int nk = r.NumNodosConsumoConocido;
    for (int i = 1; i <= p.PatronApertura.Filas(); ++i)
        for (int j = 1; j <= Instantes; ++j) {
            const int hora = (j - 1) % 24 + 1;
            const bool hidrante = i > nk && i <= nk + r.NumHidrantes;
            p.PatronApertura(i, j) = !hidrante || (hora >= 10 && hora <= 17) || (i - nk) % 4 == 2 ? 1 : 0;
        }
    p.PatronAperturaAnterior = p.PatronApertura;
    p.Existe = true;
    r.Consignas.Redimensiona(25);
    r.TextosConsignas.Redimensiona(25);
    r.Consignas[1] = {0, 0, "BOMBA1", 0, "BALSA", 0, 1, 3.4f};
    r.NumConsignas = 1;
}

void BM_EvolucionBalsas(benchmark::State& state) {
    int guardados = 0;
    float nivel1 = 0, nivel2 = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prepara();
        state.ResumeTiming();
        if (!evolu().Ejecutar()) {
            state.SkipWithError("la evolución no se ha ejecutado");
            return;
        }
        state.PauseTiming();
        guardados = Alarmas::EstadosRed().NuAl;
        if (guardados > 0 && Alarmas::LeeCasoMalo(guardados)) {
            nivel1 = red().Balsas[1].NivActual;
            nivel2 = red().Balsas[2].NivActual;
        }
        state.ResumeTiming();
    }
    state.counters["instantes"] = guardados;
    state.counters["nivel_balsa"] = nivel1;
    state.counters["nivel_nocturna"] = nivel2;
    draliv::Descarga();
}
BENCHMARK(BM_EvolucionBalsas)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
