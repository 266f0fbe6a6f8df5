#pragma once
// Fixtures of the extended-period tests: a work folder of each test's own
// (the cases of one program run side by side and the run writes its files
// there), a pond, and a stand-in for the solver step.
#include "Autocomprobacion.h"
#include "BibliotecaDraliv.h"
#include "Consignas.h"
#include "EstadosGuardados.h"
#include "Evolu.h"
#include "PatronApertura.h"
#include "RedPrueba.h"
#include "Temporal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace ombrex::prueba {

// The folder carries the process too: runs of a random table on several
// seeds at once each have their own. OMBREX_TRABAJO_PRUEBAS: another folder
// to put them in.
inline std::filesystem::path CarpetaDeLaPrueba() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* otra = std::getenv("OMBREX_TRABAJO_PRUEBAS");
    std::filesystem::path p =
        std::filesystem::path(otra ? otra : OMBREX_TEST_WORK_DIR) / "evolucion" /
        (std::string(info->test_suite_name()) + "." + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

inline int Balsa(const std::string& id, float cota, float nivel, float pendiente = 45.0f,
                 float seccion = 100.0f) {
    Red& r = red();
    auto& b = r.Balsas[++r.NumBalsas];
    b.Id = id;
    b.Cota = cota;
    b.Sección = seccion;
    b.Pendiente = pendiente;
    b.NivMin = 0.5f;
    b.NivMax = 50.0f;
    b.NivInicial = b.NivActual = nivel;
    return r.NumBalsas;
}

// The stand-in step: node k gets head 150 + k, a hydrant draws its demand, a
// running pump 0,1 m3/s, pump i branch number i, and every pond rises by
// `subida` while any pump runs and falls by `bajada` otherwise. It answers the status of `ms` for its
// call number and shortens the time step at call `acortaEn`.
struct PasoFalso {
    std::map<int, int> ms;
    std::map<int, float> descuadre; // m³ the step's pond volume says more at a call
    int acortaEn = 0;
    float subida = 0.3f, bajada = 0.1f;
    int llamadas = 0;
    std::vector<int> volcados; // instants dumped
    std::vector<std::int32_t> numNodos, numBalsas;
    std::vector<std::int32_t> arranques; // PARAM_A(6) of each call: 0 warm, 1 cold, 2 the last cold start
    std::vector<int> filasHidr, columnasHidr, filasBalsas;
    std::vector<float> primeraAltura; // NODOS(1, 2) as received
    std::vector<std::vector<float>> columna12;
};

inline PasoFalso& Falso() {
    static PasoFalso f;
    return f;
}

inline void DralivFalso(float* INCT, std::int32_t* NUMBALSAS, std::int32_t* PARAM_A, float*, float* NODOS,
                        float* HIDR_REG, float*, float* LAS_BOMBAS, float*, float* BALSAS, float*,
                        std::int32_t*, std::int32_t*, std::int32_t* MS, std::int32_t* INFMS) {
    PasoFalso& f = Falso();
    ArgumentosSolver& a = Argumentos();
    auto& t = Temporal::Evolucion();
    const Red& r = red();
    EXPECT_EQ(NODOS, a.NODOS.data());
    EXPECT_EQ(HIDR_REG, a.HIDR_REG.data());
    EXPECT_EQ(LAS_BOMBAS, a.LAS_BOMBAS.data());
    EXPECT_EQ(BALSAS, t.BALSAS.data());
    ++f.llamadas;
    f.numNodos.push_back(PARAM_A[7]);
    f.arranques.push_back(PARAM_A[5]);
    f.numBalsas.push_back(*NUMBALSAS);
    f.filasHidr.push_back(a.HIDR_REG.Filas());
    f.columnasHidr.push_back(a.HIDR_REG.Columnas());
    f.filasBalsas.push_back(t.BALSAS.Filas());
    f.primeraAltura.push_back(a.NODOS(1, 2));
    std::vector<float> c12;
    for (int i = 1; i <= a.LAS_BOMBAS.Filas(); ++i)
        c12.push_back(a.LAS_BOMBAS(i, 12));
    f.columna12.push_back(c12);
    *MS = f.ms.count(f.llamadas) ? f.ms[f.llamadas] : 0;
    *INFMS = 0;
    for (int k = 1; k <= PARAM_A[7]; ++k)
        a.NODOS(k, 2) = 150.0f + static_cast<float>(k);
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        a.HIDR_REG(i, 1) = 140.0f + static_cast<float>(i);
        a.HIDR_REG(i, 2) = a.HIDR_REG(i, 3);
    }
    bool marcha = false;
    for (int i = 1; i <= r.NumBombas; ++i) {
        const bool m = a.LAS_BOMBAS(i, 12) != 0.0f;
        a.LAS_BOMBAS(i, 4) = m ? 0.1f : 0.0f;
        a.LAS_BOMBAS(i, 8) = static_cast<float>(i); // its branch number, as a real step leaves one
        marcha = marcha || m;
    }
    for (int i = 1; i <= *NUMBALSAS; ++i) {
        // The step's volume for the pond is the water its new level holds
        // more (the run checks the two agree).
        const double tg = t.BALSAS(i, 4), z0 = t.BALSAS(i, 5), antes = t.BALSAS(i, 1) - z0;
        t.BALSAS(i, 1) += marcha ? f.subida : -f.bajada;
        const double despues = t.BALSAS(i, 1) - z0;
        t.BALSAS(i, 3) = static_cast<float>(3.1416 / 3.0 * tg * tg * (std::pow(despues, 3) - std::pow(antes, 3))) +
                         (f.descuadre.count(f.llamadas) ? f.descuadre[f.llamadas] : 0.0f);
        t.BALSAS(i, 2) = marcha ? -0.1f : 0.05f;
    }
    if (f.llamadas == f.acortaEn) *INCT /= 2.0f;
}

inline void MirvatelFalso(float*, std::int32_t*, std::int32_t*, float*, float*, float*, float*, float*,
                          float*, float*, float*, std::int32_t*, std::int32_t*, std::int32_t*,
                          std::int32_t*) {
    Falso().volcados.push_back(Temporal::Evolucion().IntervaloActual);
}

// A fresh network and run state, the stand-ins in place of the libraries
// and the work folder of this test.
class PruebaEvolucion : public ::testing::Test {
  protected:
    void SetUp() override {
        trabajo_.reset();
        carpeta_ = CarpetaDeLaPrueba();
        trabajo_ = std::make_unique<Entorno>("OMBREX_WORK_DIR", carpeta_.string());
        RedVacia();
        red().MaxIntervalos = 100;
        red().MaxConsignas = 25;
        red().VersionRed = 3;
        evolu() = DialogoEvolucion{};
        evolu().Carga();
        patrones() = Patrones{};
        Temporal::Evolucion() = Temporal::EstadoTemporal{};
        Temporal::Ventanas() = Temporal::VentanasEvolucion{};
        Alarmas::EstadosRed() = Alarmas::Estados{};
        Falso() = PasoFalso{};
        draliv::SustituyeDraliv(&DralivFalso);
        draliv::SustituyeMirvatel(&MirvatelFalso);
        // The stand-in's values keep no law: its instants are not judged.
        Autocomprobacion::Activa() = false;
    }
    void TearDown() override {
        draliv::SustituyeDraliv(nullptr);
        draliv::SustituyeMirvatel(nullptr);
        Autocomprobacion::Activa() = true;
        Ganchos() = Enganches{};
        trabajo_.reset();
        std::error_code ec;
        std::filesystem::remove_all(carpeta_, ec);
    }

    // Pond P1 filled by pump B1 from reservoir E1 through junction N1; hydrant
    // H1 and known consumption C1 on the pond; pipes T1 (N1-P1), T2 (P1-H1),
    // T3 (P1-C1).
    void RedBasica() {
        namespace T = CodigoTipoNodo;
        const int e = Embalse("E1", 100.0f);
        const int n = Union("N1", 100.0f);
        const int p = Balsa("P1", 120.0f, 4.0f);
        const int h = Hidrante("H1", 90.0f, 0.01f);
        const int c = ConsumoConocido("C1", 90.0f, 0.002f);
        red().Hidrantes[h].DemandaAnterior = 0.01f;
        red().NodosConsumoConocido[c].DemandaAnterior = 0.002f;
        Bomba("B1", T::Embalse, e, T::NodoUnion, n, -1000.0f, 0.0f, 60.0f);
        Tubo("T1", T::NodoUnion, n, T::Balsa, p);
        Tubo("T2", T::Balsa, p, T::Hidrante, h);
        Tubo("T3", T::Balsa, p, T::NodoConsumoConocido, c);
    }

    // The slider at n intervals ("&Número de intervalos" selected).
    void Deslizador(int n) {
        evolu().Op1 = false;
        evolu().Op2 = true;
        evolu().CambiaDeslizador(n, false);
    }

    // n intervals of `segundos`, every item open at every interval.
    void Intervalos(int n, float segundos = 3600.0f) {
        DialogoEvolucion& ev = evolu();
        ev.Op1 = false;
        ev.Op2 = true;
        ev.Unids[1] = 0;
        // The length as given, fraction and all (the run reads it back).
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.9g", static_cast<double>(segundos));
        ev.Text1[1] = texto;
        ev.CambiaDeslizador(n, false);
        ev.TInt = segundos;
        ev.Terpin.reset();
        if (Patron::Necesario()) {
            Patrones& p = patrones();
            p.PatronApertura = MatrizPatron{};
            p.PatronApertura.Dimensiona(Patron::NumItems(), n);
            for (int i = 1; i <= p.PatronApertura.Filas(); ++i)
                for (int j = 1; j <= n; ++j)
                    p.PatronApertura(i, j) = 1;
            p.PatronAperturaAnterior = p.PatronApertura;
            p.Existe = true;
        }
    }

    std::filesystem::path carpeta_;
    std::unique_ptr<Entorno> trabajo_;
};

} // namespace ombrex::prueba
