// The chained draw series the benches measure: a network of irrigation-district
// size built in code (443 drawable hydrants, 4 reservoirs, 454 pipes), 1,000
// passes at 40 % open, a velocity band tested after every pass, the alarmed
// passes saved as critical cases and the others folded into the statistics,
// through the solver library found in a given folder as the program finds it.
#pragma once

#include "BibliotecaVorsol.h"
#include "ConfiguracionAlarmas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "Sorteos.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ombrex::banco {

inline constexpr int HidrantesSerie = 443, EmbalsesSerie = 4, TubosSerie = 454, PasesSerie = 1000;

inline void Red443() {
    namespace T = CodigoTipoNodo;
    Red& r = red();
    r = Red{};
    r.Embalses.Redimensiona(EmbalsesSerie);
    r.Hidrantes.Redimensiona(HidrantesSerie);
    r.Conducciones.Redimensiona(TubosSerie);
    r.ReservaReal = 0.000001f;
    for (int e = 1; e <= EmbalsesSerie; ++e) {
        r.Embalses[e].Lámina = 160;
        r.Embalses[e].Id = "E" + std::to_string(e);
    }
    r.NumEmbalses = EmbalsesSerie;
    for (int h = 1; h <= HidrantesSerie; ++h) {
        auto& n = r.Hidrantes[h];
        n.Id = "H" + std::to_string(h);
        n.Cota = static_cast<float>(h % 40);
        n.Demanda = n.DemandaAnterior = n.Dotación = 0.003f;
        n.PresiónConsigna = 20;
        n.Probabilidad = 0.4f;
    }
    r.NumHidrantes = HidrantesSerie;
    auto tubo = [&](int ti, int ii, int fi, float d) {
        auto& c = r.Conducciones[++r.NumConducciones];
        c.TipoNodoInicial = static_cast<std::int16_t>(ti);
        c.IndNodoInicial = static_cast<std::int16_t>(ii);
        c.TipoNodoFinal = T::Hidrante;
        c.IndNodoFinal = static_cast<std::int16_t>(fi);
        c.Longitud = 150;
        c.DiametroInterior = d;
        c.Rugosidad = 0.00002f;
        c.Id = "P" + std::to_string(r.NumConducciones);
    };
    // A tree of hydrants, wider pipes near its root.
    tubo(T::Embalse, 1, 1, 0.8f);
    for (int h = 2; h <= HidrantesSerie; ++h) {
        const int profundidad = static_cast<int>(std::log2(h));
        tubo(T::Hidrante, h / 2, h,
             profundidad <= 2   ? 0.7f
             : profundidad <= 4 ? 0.45f
             : profundidad <= 6 ? 0.3f
                                : 0.15f);
    }
    for (int e = 2; e <= EmbalsesSerie; ++e)
        tubo(T::Embalse, e, 100 * (e - 1), 0.3f);
    // A few loops.
    for (int k = 1; r.NumConducciones < TubosSerie; ++k)
        tubo(T::Hidrante, 200 + 20 * k, 201 + 20 * k, 0.1f);
}

// The program's state for a series, the library looked for in `libreria`
// (loaded afresh at its first call). The velocity band tops at `maxima`
// (m/s): at 0.8 every pass of the series is alarmed and saved as a critical
// case, at 10 none is and every pass goes into the statistics.
inline void PreparaSerie(const std::string& libreria, float maxima = 0.8f) {
    const auto trabajo = std::filesystem::temp_directory_path() / "ombrex_bench_sorteos";
    std::filesystem::create_directories(trabajo);
    ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
    ::setenv("OMBREX_LIB_DIR", libreria.c_str(), 1);
    vorsol16::Descarga();
    Ganchos() = Enganches{};
    EstadoCalc() = EstadoCalculo{};
    estado() = EstadoPrograma{};
    Opciones() = OpcionesCalculo{};
    sorteos::InstalaGanchos();
    auto& a = Alarmas::EstadoAlarm();
    a = {};
    a.Configuracion.Activa[Alarmas::VelocidadTubos] = 1;
    a.Configuracion.Minimo[Alarmas::VelocidadTubos] = 0.0f;
    a.Configuracion.Maximo[Alarmas::VelocidadTubos] = maxima;
    a.Formulario.GuardarCasosCriticos = true;
    Red443();
}

// The series' 1,000 passes from the generator's start.
inline sorteos::ResultadoSerie CorreSerie() {
    sorteos::ReiniciaAleatorio();
    return sorteos::EjecutaSeries(std::vector<sorteos::Serie>(PasesSerie / 100, sorteos::Serie{100, 40}),
                                  {true, true});
}

} // namespace ombrex::banco
