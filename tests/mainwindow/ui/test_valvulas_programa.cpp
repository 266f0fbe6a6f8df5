// Regulating valves at rest, opened and calculated from the program as the
// user does it: a reducing valve before a dead end with no flow, and two
// sustaining valves in a row before a closed hydrant.
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "Carpetas.h"
#include "CodigosTipo.h"
#include "EstadoCalculo.h"
#include "ProgramaPrueba.h"
#include "RedPrueba.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <QAction>
#include <QDialog>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

namespace T = CodigoTipoNodo;

// Reservoir R1 (100 m) – T1 – J1, every node at 50 m. J1 – T2 – K1, 5 l/s.
// J1 – sustaining valve V1 (20 m) – J2 – sustaining valve V2 (15 m) – J3 –
// T3 – hydrant H1, closed. J1 – reducing valve V3 (20 m) – J4 – T4 – J5,
// which draws nothing.
void GuardaRedEnReposo(const fs::path& ruta) {
    Red r;
    r.NodosUnion.Redimensiona(10);
    r.NodosConsumoConocido.Redimensiona(10);
    r.Embalses.Redimensiona(10);
    r.Hidrantes.Redimensiona(10);
    r.Conducciones.Redimensiona(10);
    r.ValvulasRegulacion.Redimensiona(10);
    auto& e = r.Embalses[++r.NumEmbalses];
    e.Id = "R1";
    e.X = 100;
    e.Y = 500;
    e.Lámina = 100;
    auto junta = [&](const char* id, float x, float y) {
        auto& n = r.NodosUnion[++r.NumNodosUnion];
        n.Id = id;
        n.X = x;
        n.Y = y;
        n.Cota = 50;
        return r.NumNodosUnion;
    };
    const int j1 = junta("J1", 300, 500), j2 = junta("J2", 500, 600), j3 = junta("J3", 700, 600),
              j4 = junta("J4", 500, 400), j5 = junta("J5", 700, 400);
    auto& k = r.NodosConsumoConocido[++r.NumNodosConsumoConocido];
    k.Id = "K1";
    k.X = 300;
    k.Y = 800;
    k.Cota = 50;
    k.Dotación = k.Demanda = k.DemandaAnterior = 0.005f;
    k.PresiónConsigna = -1;
    auto& h = r.Hidrantes[++r.NumHidrantes];
    h.Id = "H1";
    h.X = 900;
    h.Y = 600;
    h.Cota = 50;
    h.Dotación = h.DemandaAnterior = 0.005f;
    h.Demanda = 0; // closed
    h.Regulación = 1;
    h.Ks = 1.0e4f;
    h.N = 2;
    auto tubo = [&](int ti, int ii, int tf, int fi, float longitud, float diametro) {
        auto& c = r.Conducciones[++r.NumConducciones];
        c.Id = "T" + std::to_string(r.NumConducciones);
        c.TipoNodoInicial = static_cast<std::int16_t>(ti);
        c.IndNodoInicial = static_cast<std::int16_t>(ii);
        c.TipoNodoFinal = static_cast<std::int16_t>(tf);
        c.IndNodoFinal = static_cast<std::int16_t>(fi);
        c.Longitud = longitud;
        c.DiametroInterior = diametro;
        c.Rugosidad = 0.00001f;
        c.TipoVálvula = "<Ninguna>";
    };
    tubo(T::Embalse, 1, T::NodoUnion, j1, 300, 0.2f);
    tubo(T::NodoUnion, j1, T::NodoConsumoConocido, 1, 200, 0.1f);
    tubo(T::NodoUnion, j3, T::Hidrante, 1, 40, 0.2f);
    tubo(T::NodoUnion, j4, T::NodoUnion, j5, 100, 0.1f);
    auto valvula = [&](int ii, int fi, int tipo, float presion) {
        auto& v = r.ValvulasRegulacion[++r.NumValvulasRegulacion];
        v.Id = "V" + std::to_string(r.NumValvulasRegulacion);
        v.TipoNodoInicial = v.TipoNodoFinal = T::NodoUnion;
        v.IndNodoInicial = static_cast<std::int16_t>(ii);
        v.IndNodoFinal = static_cast<std::int16_t>(fi);
        v.Tipo = static_cast<std::int16_t>(tipo);
        v.PresiónConsigna = presion;
        v.Diámetro = 0.2f;
        v.Ks = 1652;
        v.Estado = 2;
    };
    valvula(j1, j2, 1, 20);
    valvula(j2, j3, 1, 15);
    valvula(j1, j4, 0, 20);
    auto& vista = r.Vista;
    vista.MapXMax = vista.XVis = 1100;
    vista.MapYMax = vista.YVis = 1100;
    vista.Scr = 100;
    vista.ScaleTop = vista.MapYMax;
    vista.ScaleWidth = vista.MapXMax;
    vista.ScaleHeight = -vista.MapYMax;
    ASSERT_TRUE(ficheros::GuardaRed(ruta, r));
}

// "Calcular" from its menu item; whether the list of nodes left without a
// reference head came up (noted, not waited on).
bool CalculaConElMenu(VentanaPrincipal& v) {
    bool aislados = false;
    Resuls::MostrarModal() = [&](QDialog&) { aislados = true; };
    v.Accion("calcula")->trigger();
    Resuls::MostrarModal() = [](QDialog& d) { d.exec(); };
    return aislados;
}

// Opens a copy of a case network with the open command and calculates it
// from the menu; whether the list of nodes without reference head came up.
bool AbreYCalcula(ProgramaPrueba& prog, const char* nombre) {
    const fs::path ruta = prog.carpeta / nombre;
    fs::copy_file(fs::path(OMBREX_TEST_DATA_DIR) / "calculation" / nombre, ruta,
                  fs::copy_options::overwrite_existing);
    prog.AbreConElMenu(ruta);
    return CalculaConElMenu(prog.Ventana());
}

// The refusal of a set of nodes without reference head: its message, the
// list of those nodes, no results.
void EsperaSinReferencia(const ProgramaPrueba& prog, bool aislados) {
    EXPECT_EQ(prog.ui.Ultimo(), "Conjunto de nodos sin altura piezométrica de referencia");
    EXPECT_TRUE(aislados);
    EXPECT_EQ(estado().ModoResultados, 0);
}

} // namespace

// "Calcular" on the network: it calculates; the sustaining valves stay
// passive with nothing through them and the closed hydrant takes no water;
// the reducing valve holds its set pressure over the dead end behind it,
// whose static pressure the user reads to choose pipe classes.
TEST(ValvulasPrograma, ValvesAtRestCalculateAndTheReducingValveHoldsItsSet) {
    ProgramaPrueba prog("w_valvulas_reposo");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const fs::path ruta = prog.carpeta / "reposo.red";
    GuardaRedEnReposo(ruta);
    ASSERT_NO_FATAL_FAILURE(prog.AbreConElMenu(ruta));

    const bool aislados = CalculaConElMenu(v);
    EXPECT_FALSE(aislados);
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
    const Red& r = red();
    const float h1 = r.NodosUnion[1].AlturaPiezomCalc;
    EXPECT_GT(h1, 99.0f);
    for (int i : {1, 2}) {
        SCOPED_TRACE("V" + std::to_string(i));
        EXPECT_EQ(r.ValvulasRegulacion[i].Estado, 2);
        EXPECT_NEAR(r.ValvulasRegulacion[i].Caudal, 0.0f, 1e-7f);
    }
    EXPECT_EQ(r.Hidrantes[1].ConsumoCalc, 0.0f);
    EXPECT_NEAR(r.Hidrantes[1].AltPiezCalc, h1, 1e-3f);
    EXPECT_EQ(r.ValvulasRegulacion[3].Estado, 1);
    for (int j : {4, 5}) {
        SCOPED_TRACE("J" + std::to_string(j));
        EXPECT_NEAR(r.NodosUnion[j].AlturaPiezomCalc - r.NodosUnion[j].Cota, 20.0f, 1e-3f);
    }
}

#ifdef OMBREX_VORSOL_FALSO_DIR
// "Calcular" on an answer the solver calls a success but that leaves an
// element off its law (a stand-in solver's, whose values keep none): the
// program refuses it with the element's name and shows no results.
TEST(ValvulasPrograma, AnAnswerOffItsLawIsRefusedNamingTheElement) {
    ProgramaPrueba prog("w_valvulas_fuera_de_ley");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const fs::path ruta = prog.carpeta / "reposo.red";
    GuardaRedEnReposo(ruta);
    ASSERT_NO_FATAL_FAILURE(prog.AbreConElMenu(ruta));

    vorsol16::Descarga();
    {
        Entorno lib{"OMBREX_LIB_DIR", OMBREX_VORSOL_FALSO_DIR};
        Entorno ms{"OMBREX_PRUEBA_MS", "0"};
        v.Accion("calcula")->trigger();
        vorsol16::Descarga();
    }
    EXPECT_EQ(prog.ui.Ultimo(),
              "El cálculo no es válido: la conducción T1 queda fuera de su ley de funcionamiento.");
    EXPECT_EQ(EstadoCalc().MS, -40);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(red().NodosUnion[1].AlturaPiezomCalc, 0.0f);
    // The stand-in's note of what it received, in the work folder.
    for (const auto& f : fs::directory_iterator(carpetas::Trabajo()))
        if (f.path().filename().string().rfind("psing_recibido_", 0) == 0) fs::remove(f.path());
}
#endif

// Two reducing valves whose outlets meet at one node, opened with "Abrir" and
// calculated with "Calcular": the higher set holds the node, and the other
// valve, its outlet above its own set, closes. Neither shows "Regulando"
// with no flow at a head that is not its set.
TEST(ValvulasPrograma, TwoReducingValvesOnOneNodeTheHigherSetHoldsIt) {
    ProgramaPrueba prog("w_valvulas_dos_reductoras");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const fs::path ruta = prog.carpeta / "dos-reductoras.red";
    fs::copy_file(fs::path(OMBREX_TEST_DATA_DIR) / "calculation" / "dos-reductoras-un-nodo.red", ruta);
    ASSERT_NO_FATAL_FAILURE(prog.AbreConElMenu(ruta));

    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
    const Red& r = red();
    auto valvula = [&](const std::string& id) -> const RegValvulaRegulacion& {
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
            std::string s = r.ValvulasRegulacion[i].Id.str();
            s.erase(s.find_last_not_of(' ') + 1);
            if (s == id) return r.ValvulasRegulacion[i];
        }
        ADD_FAILURE() << "no valve " << id;
        return r.ValvulasRegulacion[1];
    };
    const auto &v1 = valvula("V1"), &v3 = valvula("V3");
    ASSERT_EQ(v1.TipoNodoFinal, v3.TipoNodoFinal);
    ASSERT_EQ(v1.IndNodoFinal, v3.IndNodoFinal);
    ASSERT_GT(v1.PresiónConsigna, v3.PresiónConsigna);
    EXPECT_EQ(v1.Estado, 1);
    EXPECT_GT(v1.Caudal, 1e-3f);
    EXPECT_EQ(v3.Estado, 3);
    EXPECT_EQ(v3.Caudal, 0.0f);
    const float presion = Calculo::AlturaNodoActual(v1.TipoNodoFinal, v1.IndNodoFinal) -
                          noveda::CotaNodo(v1.TipoNodoFinal, v1.IndNodoFinal);
    EXPECT_NEAR(presion, v1.PresiónConsigna, 2e-3f);
}

// Networks whose answer once left a valve off its law, opened with "Abrir"
// and calculated with "Calcular": a passive reducing valve on a trickle with
// its outlet held far above its set by its bypass closes, at the file's
// settings and at the factory ones; a passive flow-limiting valve that
// passed water back under a forward head of a fraction of a millimetre
// passes none: closed, or open at rest with one head on both sides, since
// the node a controlling valve holds beside it is a known head in its row
// and the step no longer sends it water to take back; a sustaining valve whose set stands above the reservoir closes,
// and the refusal of the nodes it alone fed, left without reference head,
// names the valve instead of listing the nodes.
TEST(ValvulasPrograma, ValvesOffTheirLawTakeALawfulState) {
    struct Caso {
        const char* red;
        const char* valvula;
        bool calcula;
        bool enReposo = false; // open at rest is as lawful as closed
    };
    const Caso casos[] = {
        {"vrp-caudal-minimo.red", "V1", true},
        {"vrp-caudal-minimo-fabrica.red", "V1", true},
        {"vlq-pasiva-inversa.red", "V3", true, true},
        {"vsp-pasiva-bajo-consigna.red", "V1", false},
    };
    ProgramaPrueba prog("w_valvulas_fuera_de_ley_casos");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.red);
        const bool aislados = AbreYCalcula(prog, c.red);
        if (::testing::Test::HasFatalFailure()) return;
        if (!c.calcula) {
            EXPECT_EQ(prog.ui.Ultimo(),
                      "Conjunto de nodos sin altura piezométrica de referencia: la válvula " +
                          std::string(c.valvula) + " lo separa del resto de la red");
            EXPECT_FALSE(aislados);
            EXPECT_EQ(estado().ModoResultados, 0);
            continue;
        }
        EXPECT_FALSE(aislados);
        if (estado().ModoResultados != 1) {
            ADD_FAILURE() << "no results: " << prog.ui.Ultimo();
            continue;
        }
        EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
        const Red& r = red();
        bool hallada = false;
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
            if (r.ValvulasRegulacion[i].Id.Recortado() != c.valvula) continue;
            hallada = true;
            const auto& v = r.ValvulasRegulacion[i];
            EXPECT_EQ(v.Caudal, 0.0f);
            if (c.enReposo && v.Estado == 2) {
                EXPECT_NEAR(Calculo::AlturaNodoActual(v.TipoNodoInicial, v.IndNodoInicial),
                            Calculo::AlturaNodoActual(v.TipoNodoFinal, v.IndNodoFinal), 1e-3f);
            } else {
                EXPECT_EQ(v.Estado, 3);
            }
        }
        EXPECT_TRUE(hallada) << c.valvula;
    }
}

// Loops whose pipes lose next to nothing, to a node that draws nothing,
// opened with "Abrir" and calculated with "Calcular" at the files'
// tightened settings: the program once refused them ("…queda fuera de su
// ley de funcionamiento"), its answer carrying water round the loop that no
// head difference drove. It shows an answer with none there.
TEST(ValvulasPrograma, LoopsWithoutLossCalculateWithNoWaterGoingRound) {
    const struct {
        const char* red;
        std::vector<std::string> secos;
    } casos[] = {
        {"tubos-paralelos-sin-consumo.red", {"T4", "T7"}},
        {"tubos-en-lazo-sin-consumo.red", {"T5", "T6"}},
        {"sostenedora-en-lazo-sin-perdida.red", {"T6", "T10", "V2"}},
    };
    ProgramaPrueba prog("w_valvulas_lazos");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        EXPECT_FALSE(AbreYCalcula(prog, c.red));
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
        ASSERT_EQ(estado().ModoResultados, 1);
        Red& r = red();
        for (const std::string& id : c.secos) {
            const int e = noveda::BuscaElementoPorId(id);
            ASSERT_GT(e, 0) << id;
            EXPECT_EQ(r.TipoElementoActual == CodigoTipoElemento::Conduccion ? r.Conducciones[e].CaudalCalc
                                                                            : r.ValvulasRegulacion[e].Caudal,
                      0.0f)
                << id;
        }
    }
}

// Opened with "Abrir" and calculated with "Calcular": a reducing valve
// ending at a pond and a sustaining valve starting at one calculate, the
// pond keeping its level and the dead end behind it standing at the pond's
// head; a flow-limiting valve into a pond behind another that controls
// calculates, passive below its limit (it was refused as a set without
// reference head); a branch whose only known head is an emitter (its pipe to the
// reservoir closed) is refused as a set without reference head, and its
// nodes are listed. The program once showed the first two with the pond at
// the valve's set and the last fed backwards through the sprinkler.
TEST(ValvulasPrograma, AValveAtAPondCalculatesAndABranchFedOnlyByAnEmitterIsRefused) {
    const struct {
        const char* red;
        bool calcula;
        const char* ciego; // a dead end at the pond's head, or ""
        const char* pasiva = ""; // a valve into the pond that ends passive, or ""
    } casos[] = {
        {"reductora-hacia-balsa.red", true, "J2"},
        {"sostenedora-desde-balsa.red", true, ""},
        {"limitadora-hacia-balsa.red", true, "", "VX4"},
        {"isla-alimentada-por-emisor.red", false, ""},
    };
    ProgramaPrueba prog("w_valvulas_en_balsas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        prog.ui.dichos.clear();
        const bool aislados = AbreYCalcula(prog, c.red);
        if (::testing::Test::HasFatalFailure()) return;
        if (!c.calcula) {
            EsperaSinReferencia(prog, aislados);
            continue;
        }
        EXPECT_FALSE(aislados);
        EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
        ASSERT_EQ(estado().ModoResultados, 1);
        const Red& r = red();
        for (int i = 1; i <= r.NumBalsas; ++i)
            EXPECT_EQ(Calculo::AlturaNodoActual(T::Balsa, i), r.Balsas[i].Cota + r.Balsas[i].NivInicial);
        const auto& b = r.Balsas[1];
        // A valve cannot hold a pond's head.
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
            const auto& v = r.ValvulasRegulacion[i];
            if ((v.Tipo == 0 && v.TipoNodoFinal == T::Balsa) ||
                (v.Tipo == 1 && v.TipoNodoInicial == T::Balsa)) {
                EXPECT_NE(v.Estado, 1) << v.Id.Recortado();
            }
        }
        if (*c.pasiva) {
            bool hallada = false;
            for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
                const auto& v = r.ValvulasRegulacion[i];
                if (v.Id.Recortado() != c.pasiva) continue;
                hallada = true;
                EXPECT_EQ(v.Estado, 2);
                EXPECT_GT(v.Caudal, 0.0f);
                EXPECT_LT(v.Caudal, v.CaudalLímite);
            }
            EXPECT_TRUE(hallada) << c.pasiva;
        }
        if (*c.ciego) {
            const int n = noveda::BuscaNodoPorId(c.ciego);
            ASSERT_GT(n, 0);
            EXPECT_NEAR(Calculo::AlturaNodoActual(r.TipoNodoActual, n), b.Cota + b.NivInicial, 1e-3);
        }
    }
}

// A reducing valve followed by a flow-limiting valve below its limit, on a
// long line, opened with "Abrir" and calculated with "Calcular": the program
// once ended at the iteration limit ("Se ha superado el máximo número de
// iteraciones…"). It shows the reducing valve holding its set and the
// flow-limiting one passive, passing what the hydrants behind it draw.
TEST(ValvulasPrograma, AReducingAndAFlowLimitingValveInARowCalculate) {
    ProgramaPrueba prog("w_valvulas_en_fila");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const fs::path ruta = prog.carpeta / "en-fila.red";
    fs::copy_file(fs::path(OMBREX_TEST_DATA_DIR) / "calculation" / "reductora-limitadora-en-fila.red", ruta);
    ASSERT_NO_FATAL_FAILURE(prog.AbreConElMenu(ruta));

    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
    const Red& r = red();
    ASSERT_EQ(r.NumValvulasRegulacion, 2);
    const RegValvulaRegulacion &v1 = r.ValvulasRegulacion[1], &v2 = r.ValvulasRegulacion[2];
    ASSERT_EQ(v1.Id.Recortado(), "V1");
    ASSERT_EQ(v2.Id.Recortado(), "V2");
    EXPECT_EQ(v1.Estado, 1);
    EXPECT_EQ(v2.Estado, 2);
    EXPECT_LT(v2.Caudal, v2.CaudalLímite);
    EXPECT_NEAR(v2.Caudal, 7.104e-3f, 1e-5f);
    const int h1 = noveda::BuscaNodoPorId("H1");
    ASSERT_GT(h1, 0);
    EXPECT_NEAR(Calculo::AlturaNodoActual(r.TipoNodoActual, h1), 95.281f, 0.01f);
}
