// "Recalcular" from the program as the user ticks it: "Cálculos > Recalcular"
// then "Calcular" right after opening a network with regulating valves, and
// an extended-period run with "Recalcular" on over a network never
// calculated, with its opening pattern and rules.
#include "ArgumentosSolver.h"
#include "Calculo.h"
#include "Consignas.h"
#include "EstadosGuardados.h"
#include "Evolu.h"
#include "EvolucionForm.h"
#include "MapaPrueba.h"
#include "ParametrosCalculo.h"
#include "PatronApertura.h"
#include "ProgramaPrueba.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"
#include "noveda.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

fs::path Dato(const std::string& nombre) {
    return fs::path(OMBREX_TEST_DATA_DIR) / "calculation" / nombre;
}

// Opens a copy of a case network with the open command.
void Abre(ProgramaPrueba& prog, const std::string& nombre) {
    const fs::path ruta = prog.carpeta / nombre;
    fs::copy_file(Dato(nombre), ruta, fs::copy_options::overwrite_existing);
    fs::permissions(ruta, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    prog.AbreConElMenu(ruta);
}

bool Dijo(const UiGuion& ui, const std::string& trozo) {
    for (const auto& d : ui.dichos)
        if (d.texto.find(trozo) != std::string::npos) return true;
    return false;
}

} // namespace

// Right after opening, the network's file holds no valve state: the
// calculation with "Recalcular" ticked starts cold and each valve is on its
// law (the reducing valve holds its outlet at its set, the flow-limiting one
// calculates instead of reaching the iteration limit).
TEST(RecalcularPrograma, RecalcularTickedThenCalcularRightAfterOpening) {
    ProgramaPrueba prog("w_recalcular_abrir");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    for (const char* nombre : {"arranque-tibio-reductora.red", "arranque-tibio-sostenedora.red",
                               "arranque-tibio-limitadora.red"}) {
        SCOPED_TRACE(nombre);
        Abre(prog, nombre);
        ASSERT_FALSE(v.Accion("recalcula")->isChecked()) << "the switch goes with the network closed";
        v.Accion("recalcula")->trigger();
        ASSERT_TRUE(v.Accion("recalcula")->isChecked());
        ASSERT_TRUE(Opciones().Recalcular);
        bool aislados = false;
        Resuls::MostrarModal() = [&](QDialog&) { aislados = true; };
        v.Accion("calcula")->trigger();
        Resuls::MostrarModal() = [](QDialog& d) { d.exec(); };
        EXPECT_FALSE(aislados);
        EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
        ASSERT_EQ(estado().ModoResultados, 1);
        const Red& r = red();
        const RegValvulaRegulacion& v1 = r.ValvulasRegulacion[1];
        EXPECT_GE(v1.Estado, 1);
        EXPECT_LE(v1.Estado, 3);
        if (v1.Tipo == 0 && v1.Estado == 1) {
            const float salida = Calculo::PresionNodo(v1.TipoNodoFinal, v1.IndNodoFinal);
            EXPECT_NEAR(salida, v1.PresiónConsigna, 0.01f);
        }
        if (v1.Estado == 1) {
            EXPECT_GT(v1.Caudal, 0.0f);
        }
    }
}

// "Evolución temporal" with "&Recalcular" on a network never calculated:
// every instant is saved, as with it off; once "Error en la rutina de
// cálculo" at the first instant.
TEST(RecalcularPrograma, EvolutionWithRecalcularOnANetworkNeverCalculated) {
    ProgramaPrueba prog("w_recalcular_evolucion");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    Abre(prog, "evolucion-recalcular-sin-calcular.red");
    v.Accion("recalcula")->trigger();
    ASSERT_TRUE(Opciones().Recalcular);

    red().MaxIntervalos = std::max(red().MaxIntervalos, 35);
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    EXPECT_TRUE(f->Check1->isChecked()) << "the run dialog's box follows the menu";

    DialogoEvolucion& ev = evolu();
    ev.Op1 = false;
    ev.Op2 = true;
    ev.CambiaDeslizador(35, false);
    ev.Text1[1] = "4200";
    ev.Unids[1] = 0;
    ev.AaA = false;
    std::ifstream fe(Dato("evolucion-recalcular-sin-calcular.evt"), std::ios::binary);
    std::ostringstream s;
    s << fe.rdbuf();
    MatrizPatron leido;
    ASSERT_TRUE(Patron::LeeEvt(s.str(), leido));
    ASSERT_EQ(leido.Filas(), Patron::NumItems());
    patrones().PatronApertura = patrones().PatronAperturaAnterior = leido;
    patrones().Existe = true;
    DialogoConsignas d;
    d.Abre();
    ASSERT_TRUE(d.Carga(Dato("evolucion-recalcular-sin-calcular.con"))) << prog.ui.Ultimo();
    d.Aceptar();
    ASSERT_GT(red().NumConsignas, 0);
    f->Muestra();
    prog.ui.respuestas = {Respuesta::Si};
    f->Star->click();
    EXPECT_FALSE(Dijo(prog.ui, "Error en la rutina de cálculo")) << prog.ui.Ultimo();
    EXPECT_FALSE(Dijo(prog.ui, "No se ha completado")) << prog.ui.Ultimo();
    EXPECT_TRUE(estado().EvolucionEnCurso);
    EXPECT_EQ(Alarmas::EstadosRed().NuAl, 35);
    EXPECT_TRUE(Opciones().Recalcular);
}

namespace {

class RecalcularEnMapa : public MapaEnPrograma {
  protected:
    RecalcularEnMapa() : MapaEnPrograma("w_recalcular_mapa_") {}
    // Opens a copy of a case network with the open command, its map drawn.
    void AbreCaso(const std::string& nombre) {
        VentanaPrincipal& v = *p.ventana;
        const fs::path ruta = carpeta / nombre;
        fs::copy_file(Dato(nombre), ruta, fs::copy_options::overwrite_existing);
        fs::permissions(ruta, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        ui.respuestas = {Respuesta::No};
        ASSERT_TRUE(v.comandos.CierraRed());
        v.comandos.enlaces.DialogoAbrir = [ruta](const DialogoFichero&) { return ruta.string(); };
        ASSERT_TRUE(v.comandos.AbreRed()) << ui.Ultimo();
        ui.respuestas.clear();
        QCoreApplication::processEvents();
        v.Mapa()->DibujaMapa();
        ui.dichos.clear();
    }
    // Every node's head and every valve's state.
    static std::pair<std::vector<float>, std::vector<int>> Toma() {
        const Red& r = red();
        std::vector<float> h;
        std::vector<int> e;
        for (int i = 1; i <= r.NumNodosUnion; ++i)
            h.push_back(r.NodosUnion[i].AlturaPiezomCalc);
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
            h.push_back(r.NodosConsumoConocido[i].AltPiezCalc);
        for (int i = 1; i <= r.NumHidrantes; ++i)
            h.push_back(r.Hidrantes[i].AltPiezCalc);
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i)
            e.push_back(r.ValvulasRegulacion[i].Estado);
        return {h, e};
    }
};

} // namespace

// The next pass of a draw from the answer of the one before, as a user makes
// it: "Recalcular" ticked, "Calcular", one consumer closed and another
// opened with the map's "Abrir/cerrar hidrantes" tool, "Calcular" again.
// The answer is the one "Calcular" gives that network from a cold start:
// the flow-limiting valve limits (a warm start left it passive over its
// limit), the reducing valve is passive (a warm start left it controlling at
// no flow against its heads), and no head stands metres off. Both networks
// have nothing open behind V2: the cold start decides its region at rest,
// and no warm start is run to be set aside.
TEST_F(RecalcularEnMapa, TheNextPassFromTheLastAnswerIsTheColdOne) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    const struct {
        const char* antes;
        const char* despues;
        const char* cierra;
        const char* abre;
    } casos[] = {
        {"recalcular-limitadora-pase9.red", "recalcular-limitadora-pase10.red", "K3", "K6"},
        {"recalcular-reductora-sin-caudal-pase6.red", "recalcular-reductora-sin-caudal-pase7.red", "K3", "K2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes);
        ASSERT_NO_FATAL_FAILURE(AbreCaso(c.despues));
        Accion("calcula");
        ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
        const auto frio = Toma();

        ASSERT_NO_FATAL_FAILURE(AbreCaso(c.antes));
        if (!v.Accion("recalcula")->isChecked()) Accion("recalcula");
        ASSERT_TRUE(Opciones().Recalcular);
        Accion("calcula");
        ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
        if (!v.Accion("tb:grifo")->isChecked()) Accion("tb:grifo");
        Red& r = red();
        for (const char* id : {c.cierra, c.abre}) {
            const int k = noveda::BuscaNodoPorId(id);
            ASSERT_GT(k, 0) << id;
            const float antes = r.NodosConsumoConocido[k].Demanda;
            Clic(r.NodosConsumoConocido[k].X, r.NodosConsumoConocido[k].Y);
            ASSERT_NE(r.NodosConsumoConocido[k].Demanda, antes) << id << " is opened or closed by the tool";
        }
        ui.dichos.clear();
        Accion("calcula");
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        ASSERT_EQ(estado().ModoResultados, 1);
        EXPECT_EQ(Argumentos().PARAM_A[6], 1) << "the cold start decides the region at rest behind V2";
        const auto tibio = Toma();
        EXPECT_EQ(tibio.second, frio.second);
        ASSERT_EQ(tibio.first.size(), frio.first.size());
        for (std::size_t i = 0; i < frio.first.size(); ++i)
            EXPECT_NEAR(tibio.first[i], frio.first[i], 0.01f) << "node " << i;
        Accion("recalcula");
        ASSERT_FALSE(Opciones().Recalcular);
    }
}

// The next pass of a draw as a user makes it, with "Recalcular" ticked or
// not: "Calcular" on the pass before, the demands of the next pass, and
// "Calcular" again. A region at rest behind two valves (every hydrant
// closed, or hydrants open behind a closed sustaining valve) shows the
// heads and valve states "Calcular" gives that network opened afresh, not
// ones 30 m (1,5 m) off kept from the pass before; a pass the
// cold start alone refuses ("Conjunto de nodos sin altura piezométrica de
// referencia") is calculated from the pass before, with "Recalcular" or
// without.
TEST_F(RecalcularEnMapa, TheNextPassGetsTheLawfulColdAnswerWithOrWithoutRecalcular) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    const struct {
        const char* antes;
        const char* despues;
        bool recalcular;
        bool frioCalcula; // "Calcular" on the next pass's file opened afresh answers
    } casos[] = {
        {"valvulas-en-reposo-pase25.red", "valvulas-en-reposo-pase26.red", true, true},
        {"valvulas-en-reposo-pase25.red", "valvulas-en-reposo-pase26.red", false, true},
        {"valvulas-en-fila-pase8.red", "valvulas-en-fila-pase9.red", true, true},
        {"arranque-frio-aisla-ramal-abiertos.red", "arranque-frio-aisla-ramal.red", false, false},
        {"arranque-frio-aisla-ramal-abiertos.red", "arranque-frio-aisla-ramal.red", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.despues) + (c.recalcular ? ", Recalcular" : ""));
        ASSERT_NO_FATAL_FAILURE(AbreCaso(c.despues));
        if (c.frioCalcula) {
            Accion("calcula");
            ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
        }
        const auto frio = Toma();
        const Red pase = red();

        ASSERT_NO_FATAL_FAILURE(AbreCaso(c.antes));
        if (v.Accion("recalcula")->isChecked() != c.recalcular) Accion("recalcula");
        ASSERT_EQ(Opciones().Recalcular, c.recalcular);
        Accion("calcula");
        ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
        Red& r = red();
        ASSERT_EQ(r.NumHidrantes, pase.NumHidrantes);
        for (int i = 1; i <= r.NumHidrantes; ++i)
            r.Hidrantes[i].Demanda = pase.Hidrantes[i].Demanda;
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
            r.NodosConsumoConocido[i].Demanda = pase.NodosConsumoConocido[i].Demanda;
        ui.dichos.clear();
        // A refusal naming nodes without reference head opens their window.
        bool aislados = false;
        Resuls::MostrarModal() = [&](QDialog&) { aislados = true; };
        Accion("calcula");
        Resuls::MostrarModal() = [](QDialog& d) { d.exec(); };
        EXPECT_FALSE(aislados);
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        ASSERT_EQ(estado().ModoResultados, 1);
        if (c.frioCalcula) {
            const auto siguiente = Toma();
            EXPECT_EQ(siguiente.second, frio.second);
            ASSERT_EQ(siguiente.first.size(), frio.first.size());
            for (std::size_t i = 0; i < frio.first.size(); ++i)
                EXPECT_NEAR(siguiente.first[i], frio.first[i], 0.01f) << "node " << i;
        }
        if (c.recalcular) Accion("recalcula");
        ASSERT_FALSE(Opciones().Recalcular);
    }
}
