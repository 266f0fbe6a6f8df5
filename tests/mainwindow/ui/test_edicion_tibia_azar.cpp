// Networks opened in the program (the example, or one of the calculation
// tests' networks with regulating valves) and edited as a user edits them:
// the map editor's tools, the dialogs, cut, copy/paste, deletion, "Deshacer"
// and "Rehacer". "Calcular" after every edit, with "Recalcular" on for the
// networks of odd seed; after every calculation the network, as a save
// writes it, is opened from its file into a fresh model and calculated there
// cold. Every file opens, and the two sides answer or refuse alike, their
// answers within the solver's tolerance. A seeded table:
// OMBREX_SEMILLA_EDICION_TIBIA is the first network's seed and
// OMBREX_REDES_EDICION_TIBIA the count of networks.
#include "../../model/FicherosPrueba.h"
#include "ArgumentosSolver.h"
#include "Calculo.h"
#include "EdicionAzar.h"
#include "EstadoInicial.h"
#include "ReferenciasRed.h"
#include "RespuestaRed.h"
#include "VentanaResultados.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

constexpr int EdicionesPorRed = 10;

// Over the whole table, for the closing lines.
struct Cuentas {
    int redes = 0, calculos = 0, tibios = 0, soloFrio = 0, soloTibio = 0, ambosRehusan = 0, difieren = 0,
        noAbren = 0;
    double maxH = 0;
    std::vector<std::string> casos; // every one-sided refusal and every answer apart
};
Cuentas& Tabla() {
    static Cuentas c;
    return c;
}

// One side's outcome of "Calcular": its answer, or what it said instead.
struct Resultado {
    bool responde = false;
    std::string dicho;
    RespuestaRed respuesta;
};

// The program-wide state a calculation reads or writes, kept aside while the
// cold side uses a fresh model, and put back after it.
struct ModeloAparte {
    Red r = red();
    EstadoPrograma ep = estado();
    Ajustes a = ajustes();
    leyenda::EstadoLeyenda l = leyenda::Leyenda();
    Deshacer_Rehacer::InstantaneaRed d = Deshacer_Rehacer::BufferDeshacer(),
                                     h = Deshacer_Rehacer::BufferRehacer();
    EstadoCalculo ec = EstadoCalc();
    OpcionesCalculo o = Opciones();
    Enganches g = Ganchos();
    ArgumentosSolver arg = Argumentos();
    ~ModeloAparte() {
        red() = std::move(r);
        estado() = std::move(ep);
        ajustes() = std::move(a);
        leyenda::Leyenda() = std::move(l);
        Deshacer_Rehacer::BufferDeshacer() = std::move(d);
        Deshacer_Rehacer::BufferRehacer() = std::move(h);
        EstadoCalc() = std::move(ec);
        Opciones() = std::move(o);
        Ganchos() = std::move(g);
        Argumentos() = std::move(arg);
    }
};

class EdicionTibiaAzar : public EdicionAzar, public ::testing::WithParamInterface<std::uint64_t> {
  protected:
    EdicionTibiaAzar() : EdicionAzar("w_edicion_tibia_", GetParam() * 7919 + 5) {}

    // What "Calcular" just gave, as the user sees it.
    Resultado Toma(int ms) {
        Resultado r;
        r.responde = ms == 0 && estado().ModoResultados == 1;
        if (r.responde)
            r.respuesta = TomaRespuesta();
        else
            r.dicho = ui.dichos.empty() ? "(sin mensaje, estado " + std::to_string(ms) + ")" : ui.Ultimo();
        return r;
    }
    Resultado Calcula() {
        ui.dichos.clear();
        EstadoCalc().MS = 1000; // not a state the solver gives: a command that refused before it
        Accion("calcula");
        return Toma(EstadoCalc().MS);
    }
    // The network saved to a file of its own, opened into a fresh model and
    // calculated there, with "Recalcular" off, as after reopening it; the
    // program's own model is untouched. `abre` says whether the file opened whole.
    Resultado CalculaReabierta(bool& abre) {
        const auto ruta = carpeta / "reabierta.red";
        EscribeFichero(ruta, Fichero());
        ModeloAparte aparte;
        red() = Red{};
        Capacidades(red(), 4000);
        estado() = EstadoPrograma{};
        EstadoCalc() = EstadoCalculo{};
        Ganchos() = Enganches{}; // no window sees the fresh model
        Opciones().Recalcular = false;
        ui.dichos.clear();
        abre = ficheros::AbreRed(ruta).correcta && ui.dichos.empty() &&
               ficheros::ReferenciasRotas(red()).empty();
        if (!abre)
            return {false,
                    "no abre: " + (ui.dichos.empty() ? std::string("referencias rotas") : ui.Ultimo()),
                    {}};
        EstadoCalc().MS = 1000;
        MDIMain::calcula_Click();
        return Toma(EstadoCalc().MS);
    }
};

TEST_P(EdicionTibiaAzar, TheWarmAnswerIsTheOneOfTheNetworkReopened) {
    // The random networks of every kind are mostly refused alike (inverse
    // design groups left without pipes): networks that calculate show more.
    static const char* const redes[] = {"",
                                        "arranque-tibio-reductora.red",
                                        "arranque-tibio-sostenedora.red",
                                        "arranque-tibio-limitadora.red",
                                        "serie-tibia-reductora.red",
                                        "serie-tibia-limitadora.red",
                                        "recalcular-limitadora-pase9.red",
                                        "recalcular-reductora-sin-caudal-pase6.red"};
    const std::string caso = redes[azar.E(0, 7)];
    if (!caso.empty()) {
        std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / caso,
                                   carpeta / "ejemplo.red",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(carpeta / "ejemplo.red", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
    VentanaPrincipal* pv = AbreYMuestra();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    ajustes().ApertAutom = azar.P(0.5) ? 1 : 0;
    const bool recalcular = GetParam() % 2 == 1;
    if (v.Accion("recalcula")->isChecked() != recalcular) Accion("recalcula");
    ASSERT_EQ(Opciones().Recalcular, recalcular);
    Resuls::MostrarModal() = [](QDialog&) {};
    Cuentas& t = Tabla();
    ++t.redes;
    const std::string nombre = (caso.empty() ? "ejemplo" : caso) + std::string(", semilla ") +
                               std::to_string(GetParam()) +
                               (recalcular ? ", con Recalcular" : ", sin Recalcular");
    for (int k = 0; k < EdicionesPorRed; ++k) {
        std::string orden;
        if (azar.P(0.25)) {
            const char* a = azar.P(0.6) ? "Deshacer" : "Rehacer";
            if (v.Accion(a)->isEnabled()) {
                ui.respuestas = {Respuesta::Si};
                Accion(a);
                orden = a;
            }
        } else {
            orden = Orden();
        }
        Accion("tb:sele"); // what is still half made is dropped
        if (orden.empty()) continue;
        const std::string donde = nombre + ", edición " + std::to_string(k + 1) + " (" + orden + ")";
        SCOPED_TRACE(donde);
        const Resultado tibio = Calcula();
        bool abre = true;
        const Resultado frio = CalculaReabierta(abre);
        ++t.calculos;
        if (recalcular) ++t.tibios;
        if (!abre) {
            ++t.noAbren;
            ADD_FAILURE() << "the saved network " << frio.dicho;
            continue;
        }
        if (tibio.responde != frio.responde) {
            ++(frio.responde ? t.soloTibio : t.soloFrio);
            t.casos.push_back(donde + ": rehusada " + (frio.responde ? "en el programa" : "al reabrirla") +
                              ": " + (frio.responde ? tibio.dicho : frio.dicho));
            ADD_FAILURE() << t.casos.back();
        } else if (!tibio.responde) {
            ++t.ambosRehusan;

        } else {
            const auto [h, q] = DiferenciaRespuestas(tibio.respuesta, frio.respuesta);
            t.maxH = std::max(t.maxH, h);
            if (h > kTolAltura || q > kTolCaudal) {
                ++t.difieren;
                std::ostringstream s;
                s << donde << ": alturas a " << h << " m, caudales a " << q << " de la tolerancia";
                t.casos.push_back(s.str());
                ADD_FAILURE() << s.str();
            }
        }
    }
    Resuls::MostrarModal() = [](QDialog& d) { d.exec(); };
    p.ventana.reset();
}

std::vector<std::uint64_t> Redes() {
    const char* semilla = std::getenv("OMBREX_SEMILLA_EDICION_TIBIA");
    const char* cuantas = std::getenv("OMBREX_REDES_EDICION_TIBIA");
    const std::uint64_t primera = semilla ? std::strtoull(semilla, nullptr, 10) : 4501;
    const int n = cuantas ? std::atoi(cuantas) : 4;
    std::vector<std::uint64_t> v;
    for (int k = 0; k < n; ++k)
        v.push_back(primera + static_cast<std::uint64_t>(k));
    return v;
}

INSTANTIATE_TEST_SUITE_P(Semillas, EdicionTibiaAzar, ::testing::ValuesIn(Redes()));

class InformeEdicionTibia : public ::testing::Environment {
  public:
    void TearDown() override {
        const Cuentas& t = Tabla();
        if (t.redes == 0) return;
        std::cout << "[ edición tibia ] " << t.redes << " redes, " << t.calculos << " cálculos (" << t.tibios
                  << " con Recalcular); rehusados solo al reabrir " << t.soloFrio << ", solo en el programa "
                  << t.soloTibio << ", por ambos " << t.ambosRehusan << "; respuestas distintas "
                  << t.difieren << " (mayor diferencia de alturas " << t.maxH << " m); ficheros que no abren "
                  << t.noAbren << "\n";
        for (const std::string& c : t.casos)
            std::cout << "[ edición tibia ]   " << c << "\n";
    }
};
const auto* const informe = ::testing::AddGlobalTestEnvironment(new InformeEdicionTibia);

} // namespace
