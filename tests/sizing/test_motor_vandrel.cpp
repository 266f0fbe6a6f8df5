// The whole Vandrel sizing run on the sizable example: input files of every
// supply and flow kind, the run's stops, the report and the pipes it brings in.
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "DatosVandrel.h"
#include "EjecucionVandrel.h"
#include "Enganches.h"
#include "EntradaVandrel.h"
#include "ErroresVandrel.h"
#include "FuncAux.h"
#include "EscritorVandrel.h"
#include "FicheroSeguro.h"
#include "InformeVandrel.h"
#include "LectorVandrel.h"
#include "Mascaras.h"
#include "Predimen.h"
#include "Texto.h"
#include "TratamientoVandrel.h"
#include "UiGuion.h"
#include "VandrelPrueba.h"

#include <algorithm>
#include <charconv>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

std::string Dichos(const UiGuion& ui) {
    std::string s;
    for (const auto& d : ui.dichos)
        s += d.texto + " | ";
    return s;
}

// What a sizing may change of the network's pipes.
std::vector<std::tuple<float, float, float, std::string, std::string>> Tubos() {
    std::vector<std::tuple<float, float, float, std::string, std::string>> t;
    for (int i = 1; i <= red().NumConducciones; ++i) {
        const auto& c = red().Conducciones[i];
        t.emplace_back(c.DiametroInterior, c.DiametroNominal, c.Rugosidad, c.Material.str(), c.Timbraje.str());
    }
    return t;
}

// A tank at 100 m feeding 33 l/s through five lines; node 5 is fed from the
// tank through lines 1, 3 and 5, and the first commercial pipes of lines 3
// and 5 are of one size. 20 m asked at every node.
void RedCincoNudos() {
    RedVaciaDim(20);
    namespace T = CodigoTipoNodo;
    const int e = Embalse("0", 100);
    const int n1 = Consumo("1", 19.79f, 0.0025f);
    const int n2 = Consumo("2", 22.86f, 0.01146f);
    const int n3 = Union("3", 22.18f);
    const int n4 = Consumo("4", 36.66f, 0.01138f);
    const int n5 = Consumo("5", 39.34f, 0.00793f);
    Tubo(T::Embalse, e, T::NodoConsumoConocido, n1, 69);
    Tubo(T::NodoConsumoConocido, n1, T::NodoConsumoConocido, n2, 410);
    Tubo(T::NodoConsumoConocido, n1, T::NodoUnion, n3, 767);
    Tubo(T::NodoConsumoConocido, n1, T::NodoConsumoConocido, n4, 1429);
    Tubo(T::NodoUnion, n3, T::NodoConsumoConocido, n5, 1067);
}

// The wizard's values for a minimum pressure at every node.
void PminEnTodos(float p) {
    auto& d = dimensionado();
    d.PminExtremosActiva = 0;
    d.PminTodosActiva = -1;
    d.PminTodos = p;
}

// The sizing's node index of a node number.
std::size_t NudoDim(int numero) {
    const auto& v = vandrel();
    for (int i = 1; i <= v.NumLineasDim(); ++i)
        if (v.NudosDim[static_cast<std::size_t>(i)].NumNudo == numero) return static_cast<std::size_t>(i);
    return 0;
}

class Vandrel : public ::testing::Test {
  protected:
    void Ejemplo(const std::string& nombre) {
        RedVaciaDim();
        ejemplo::ConstruyeRedDimensionable(red());
        carpeta = CarpetaVandrel(nombre);
        fs::remove(carpeta / "informe.txt");
        fs::remove(carpeta / "ErrTrat.txt");
        PreparaVandrel(carpeta);
        GanchosAsistente().DialogoGuardar = [this](auto&, auto&, auto&) {
            ++dialogos;
            return dialogos <= cancelaciones ? std::nullopt
                                             : std::optional<std::string>((carpeta / "informe.txt").string());
        };
        Ganchos().GuardaEstado = [this](const std::string& a) { deshacer.push_back(a); };
    }
    void TearDown() override { Ganchos().GuardaEstado = nullptr; }

  public:
    // Reads the file the writer makes and sizes it; the codes must be none.
    void Dimensiona() {
        const std::optional<std::string> texto = ombrex::Vandrel::TextoFicheroEntrada();
        ASSERT_TRUE(texto) << Dichos(ui);
        Ent_Datos::LeeFicheroDatos(*texto);
        ASSERT_TRUE(vandrel().ErroresLectura.empty()) << vandrel().ErroresLectura.front();
        ASSERT_FALSE(vandrel().HayErrorEstructural) << Dichos(ui);
        Trat_Datos::TrataDatos();
        ASSERT_TRUE(vandrel().ErroresTratamiento.empty()) << vandrel().ErroresTratamiento.front();
        Predimen::Predimensiona();
        ASSERT_EQ(dimensionado().ExportacionAbortada, 0) << Dichos(ui);
    }
    // Every node with a minimum pressure gets it, by the engine's own heads.
    void Servidos() {
        const auto& v = vandrel();
        for (int i = 1; i <= v.NumLineasDim(); ++i) {
            const auto ii = static_cast<std::size_t>(i);
            if (v.NudosDim[ii].PresionMinima > 0) {
                EXPECT_GE(v.PresionDinamica[ii], v.NudosDim[ii].PresionMinima - 0.01f) << v.NudosDim[ii].NumNudo;
            }
        }
    }
#ifdef OMBREX_LIB_DIR_PRUEBA
    // The report brings the sized pipes into the network, which the real
    // steady-state library then calculates.
    void CalculaConLosTubos() {
        ASSERT_TRUE(Resul_Predimensionado::EscribeInforme((carpeta / "informe.txt").string())) << Dichos(ui);
        Entorno lib("OMBREX_LIB_DIR", OMBREX_LIB_DIR_PRUEBA);
        Entorno trabajo("OMBREX_WORK_DIR", carpeta.string());
        vorsol16::Descarga();
        estado().ModoCalculo = 0;
        Calculo::CalculaRegimenPermanente();
        vorsol16::Descarga();
        ASSERT_EQ(estado().ModoResultados, 1) << Dichos(ui);
    }
#endif
    fs::path carpeta;
    UiGuion ui;
    int dialogos = 0, cancelaciones = 0;
    std::vector<std::string> deshacer;
};

TEST_F(Vandrel, EverySupplyAndFlowKindReadsBackAndIsSized) {
    struct Caso {
        const char* que;
        std::function<void(DatosDimensionado&)> pon;
    };
    auto bombeo = [](DatosDimensionado& d) {
        d.TipoPresionCabecera = "I";
        d.CotaAspiracion = 60;
        d.RendimientoBombeo = 70;
        d.CosenoFi = 0.9f;
        d.HorasBombeo = {500, 1000, 1500, 0};
        d.CaudalBombeo = {0.05f, 0.05f, 0.05f, 0};
        d.CostePotencia = 2;
        d.PrecioEnergia = 0.1f;
    };
    const Caso casos[] = {
        {"gravity, demands", [](DatosDimensionado&) {}},
        {"gravity, line flows",
         [](DatosDimensionado& d) {
             d.OpcionCaudales = 2;
             for (int j = 1; j < d.Lineas.Filas() - 1; ++j)
                 d.Lineas.CaudalLinea[static_cast<std::size_t>(j)] = 0.0125f;
         }},
        {"gravity, Clément",
         [](DatosDimensionado& d) {
             d.OpcionCaudales = 3;
             d.JornadaRiego = 18;
             d.GarantiaSuministro = 0.95f;
             d.GarantiaGlobal = -1;
         }},
        {"gravity, selective Clément",
         [](DatosDimensionado& d) {
             d.OpcionCaudales = 3;
             d.JornadaRiego = 18;
             d.GarantiaGlobal = 0;
             d.GarantiasSelectivas = {{}, {95, 3}, {90, 8}};
             d.NumGarantiasSelectivas = 2;
         }},
        {"pumped into a tank", bombeo},
        {"direct injection",
         [&](DatosDimensionado& d) {
             bombeo(d);
             d.InyeccionDirecta = -1;
             d.CotaCabeceraInyeccion = 105;
         }},
        {"direct injection with a head pressure",
         [&](DatosDimensionado& d) {
             bombeo(d);
             d.InyeccionDirecta = -1;
             d.CotaCabeceraInyeccion = 105;
             d.PresionCabeceraInyeccion = 45;
             d.GradoSeguridadTimbrajes = 5;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Ejemplo("variantes");
        c.pon(dimensionado());
        Dimensiona();
        if (HasFatalFailure()) return;
        Servidos();
        const std::string informe = Resul_Predimensionado::TextoInforme();
        EXPECT_NE(informe.find("COSTE TOTAL del sistema al año_____"), std::string::npos);
        const bool bombeado = dimensionado().TipoPresionCabecera == "I";
        EXPECT_EQ(informe.find("Potencia del grupo elevador =") != std::string::npos, bombeado);
        if (!bombeado) {
            EXPECT_FLOAT_EQ(vandrel().CosteTotalAnual, vandrel().AmortizacionAnual);
        }
    }
}

TEST_F(Vandrel, NamesWithBlanksAndLongFlowsStayInTheirRows) {
    Ejemplo("filas");
    auto& d = dimensionado();
    d.OpcionCaudales = 2;
    for (int j = 1; j < d.Lineas.Filas() - 1; ++j)
        d.Lineas.CaudalLinea[static_cast<std::size_t>(j)] = 0.0125f;
    auto& c = red().Conducciones[30];
    c.Instalada = -1;
    c.DiametroInterior = 0.1016f;
    c.DiametroNominal = -1;
    c.Rugosidad = 0.0000015f;
    red().Conducciones[2].RugosidadForzada = -1;
    red().Conducciones[2].Rugosidad = 0.0015f;
    const std::string texto = *ombrex::Vandrel::TextoFicheroEntrada();
    EXPECT_NE(texto.find("  1           \"PE 100\"        ,007      \"Fabricante A\"\r\n"), std::string::npos);
    // The installed row: a 15-digit flow, then "---" on the same line.
    const auto p = texto.find("\r\n  64  ", texto.find("[TINSTALADAS]"));
    ASSERT_NE(p, std::string::npos);
    const std::string fila = texto.substr(p + 2, texto.find("\r\n", p + 2) - p - 2);
    EXPECT_NE(fila.find(" ,0125000001862645  ---"), std::string::npos) << fila;
    EXPECT_NE(texto.find("1,5 "), std::string::npos);
    Ent_Datos::LeeFicheroDatos(texto);
    EXPECT_TRUE(vandrel().ErroresLectura.empty());
    const auto& v = vandrel();
    EXPECT_EQ(v.Material(1).Denominacion, "PE 100");
    EXPECT_NEAR(v.Material(1).Rugosidad, 0.000007, 1e-12);
    EXPECT_EQ(v.LineasDim.back().Referencia, "---");
    EXPECT_NEAR(v.LineasDim.back().Caudal, 0.0125f, 1e-9);
    EXPECT_NEAR(v.LineasDim[2].Rugosidad, 0.0015, 1e-9); // forced 1,5 mm
}

TEST_F(Vandrel, ARunSizesReportsAndBringsThePipesInOnce) {
    Ejemplo("ejecucion");
    cancelaciones = 1;
    int redibujos = 0;
    GanchosAsistente().ValoresEnElementos = [] { return true; };
    Ganchos().DibujaMapa = [&] { ++redibujos; };
    ombrex::Vandrel::EjecutaDimensionado();
    Ganchos().DibujaMapa = nullptr;
    GanchosAsistente().ValoresEnElementos = nullptr;
    ASSERT_EQ(ui.Ultimo(), "El Dimensionado Vandrel ha finalizado con éxito.") << Dichos(ui);
    const std::vector<std::string> esperados = {
        "Se ha creado el fichero de entrada a Vandrel en la ruta \n\r" + (carpeta / "entrada.txt").string() +
            ".\n\r¿Desea continuar con el dimensionado?",
        "Es necesario dar el nombre del fichero de texto \n\rpara la salida de resultados de Vandrel",
        "El Dimensionado Vandrel ha finalizado con éxito.",
    };
    std::vector<std::string> dichos;
    for (const auto& x : ui.dichos)
        dichos.push_back(x.texto);
    EXPECT_EQ(dichos, esperados) << Dichos(ui);
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(deshacer, std::vector<std::string>{"Dimensionado Vandrel"});
    EXPECT_EQ(redibujos, 1);
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_TRUE(fs::exists(carpeta / "informe.txt"));
    const auto& t = red().Conducciones[1];
    EXPECT_GT(t.DiametroInterior, 0.2f);
    EXPECT_EQ(t.Material.str().substr(0, 2), "PE");
}

// The input file, its report and the error files are in the 8-bit code page of
// the program's other text files, and the reader takes the input file back.
TEST_F(Vandrel, TheSizingFilesAreInTheEightBitCodePage) {
    Ejemplo("codigo");
    dimensionado().TituloGeneral1 = "Año de riego: Peña";
    GanchosAsistente().ValoresEnElementos = [] { return true; };
    ombrex::Vandrel::EjecutaDimensionado();
    GanchosAsistente().ValoresEnElementos = nullptr;
    // The run read its own file back: the reader took "[DISEÑO]" and the title.
    ASSERT_EQ(ui.Ultimo(), "El Dimensionado Vandrel ha finalizado con éxito.") << Dichos(ui);
    std::string entrada, informe;
    ASSERT_TRUE(LeeFicheroEntero(carpeta / "entrada.txt", entrada));
    ASSERT_TRUE(LeeFicheroEntero(carpeta / "informe.txt", informe));
    EXPECT_NE(entrada.find("[DISE\xD1O]"), std::string::npos);
    EXPECT_NE(entrada.find("A\xF1o de riego: Pe\xF1" "a"), std::string::npos);
    EXPECT_EQ(entrada.find("\xC3"), std::string::npos);
    EXPECT_NE(informe.find("Alimentaci\xF3n por gravedad"), std::string::npos);
    EXPECT_EQ(informe.find("\xC3"), std::string::npos);

    // Read again from disk: no code, no structural fault.
    ASSERT_TRUE(Ent_Datos::AbreFicheroDatos((carpeta / "entrada.txt").string()));
    Ent_Datos::LeeFicheroDatos();
    EXPECT_TRUE(vandrel().ErroresLectura.empty()) << vandrel().ErroresLectura.front();
    EXPECT_FALSE(vandrel().HayErrorEstructural);
}

TEST_F(Vandrel, StopsLeaveTheNetworkAsItWas) {
    struct Caso {
        const char* que;
        std::function<void(Vandrel&)> pon;
        const char* aviso;
    };
    const Caso casos[] = {
        {"declined after the input file", [](Vandrel& t) { t.ui.respuestas.push_back(Respuesta::No); }, nullptr},
        {"a probability of 0 in Clément mode",
         [](Vandrel&) {
             dimensionado().OpcionCaudales = 3;
             red().NodosConsumoConocido[2].Probabilidad = 0;
         },
         "La probabilidad de apertura del nodo de Consumo Conocido 14 es nula."},
        {"a tank too low", [](Vandrel&) { dimensionado().NivelCabecera = 110; }, "ErrTrat.txt"},
        {"a cost law that cannot be fitted",
         [](Vandrel&) { dimensionado().PrecioComercial[3][1][1] = 0; },
         "No se puede ajustar la ley de precios del material PVC-U."},
        {"the options window cancels",
         [](Vandrel&) {
             GanchosAsistente().MuestraOpcionesVandrel = [] { varsdi1::CancelaAsistente(); };
         },
         "No se ha completado el dimensionado VANDREL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Ejemplo("paradas");
        const auto antes = Tubos();
        estado().RedModificada = false;
        c.pon(*this);
        ui.dichos.clear();
        ombrex::Vandrel::EjecutaDimensionado();
        EXPECT_EQ(Tubos(), antes);
        EXPECT_TRUE(deshacer.empty());
        EXPECT_FALSE(estado().RedModificada);
        EXPECT_FALSE(fs::exists(carpeta / "informe.txt"));
        if (c.aviso) {
            EXPECT_NE(Dichos(ui).find(c.aviso), std::string::npos) << Dichos(ui);
        }
        if (c.aviso && std::string(c.aviso) == "ErrTrat.txt") {
            EXPECT_TRUE(fs::exists(carpeta / "ErrTrat.txt"));
        }
        GanchosAsistente().MuestraOpcionesVandrel = nullptr;
    }
    EXPECT_TRUE(fs::exists(carpeta / "entrada.txt"));
}

// With every pipe installed there is nothing to size: the run says so and
// still reports the network's pressures, changing nothing.
TEST_F(Vandrel, EveryPipeInstalledStillGivesAReport) {
    Ejemplo("instaladas");
    for (int i = 1; i <= red().NumConducciones; ++i)
        red().Conducciones[i].Instalada = -1;
    const auto antes = Tubos();
    ombrex::Vandrel::EjecutaDimensionado();
    EXPECT_NE(Dichos(ui).find("Debe existir alguna línea a dimensionar."), std::string::npos);
    EXPECT_EQ(ui.Ultimo(), "El Dimensionado Vandrel ha finalizado con éxito.") << Dichos(ui);
    std::string informe;
    ASSERT_TRUE(LeeFicheroEntero(carpeta / "informe.txt", informe));
    EXPECT_NE(texto::DesdeWin1252(informe).find("Pmin de la red (Dinámica) ="), std::string::npos);
    EXPECT_EQ(informe.find("---- TUBERIAS ----"), std::string::npos);
    EXPECT_EQ(Tubos(), antes);
    EXPECT_TRUE(deshacer.empty());
}

TEST_F(Vandrel, AMissingCataloguePipeBringsNothingIn) {
    Ejemplo("falta");
    Dimensiona();
    const auto antes = Tubos();
    vandrel().LineasDim[5].Referencia = "999";
    EXPECT_FALSE(Resul_Predimensionado::EscribeInforme((carpeta / "informe.txt").string()));
    EXPECT_NE(Dichos(ui).find("No se encuentra en la base de datos la tubería 999 de la línea "), std::string::npos);
    EXPECT_EQ(Tubos(), antes);
    EXPECT_TRUE(deshacer.empty());
}

TEST_F(Vandrel, TheSizedExampleMeetsItsMinimumsInTheSteadyCalculation) {
#ifndef OMBREX_LIB_DIR_PRUEBA
    GTEST_SKIP() << "no steady-state library";
#else
    Ejemplo("permanente");
    Dimensiona();
    Servidos();
    std::map<int, float> alturas;
    const auto& v = vandrel();
    for (int i = 1; i <= v.NumLineasDim(); ++i)
        alturas[v.NudosDim[static_cast<std::size_t>(i)].NumNudo] = v.AlturaNudo[static_cast<std::size_t>(i)];
    CalculaConLosTubos();
    if (HasFatalFailure()) return;
    const Red& r = red();
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        const auto& n = r.NodosConsumoConocido[i];
        const int numero = std::stoi(n.Id.str());
        EXPECT_GE(n.AltPiezCalc - n.Cota, 25 - 0.05f) << numero;
        EXPECT_NEAR(n.AltPiezCalc, alturas[numero], 0.05f) << numero;
    }
    for (int i = 1; i <= r.NumNodosUnion; ++i) {
        const auto& n = r.NodosUnion[i];
        EXPECT_NEAR(n.AlturaPiezomCalc, alturas[std::stoi(n.Id.str())], 0.05f) << n.Id.str();
    }
#endif
}

// Lines 3 and 5 start at one commercial size and node 5 is short: neither may
// grow past the other, and the top line is already at the catalogue's largest
// pipe. The line above node 5 grows first, then node 5's own line.
TEST_F(Vandrel, ANodeFedByLinesOfOneSizeIsServedFromBelowTheTopLine) {
    RedCincoNudos();
    carpeta = CarpetaVandrel("cinco");
    PreparaVandrel(carpeta, {1, 3}, 20);
    PminEnTodos(20);
    Dimensiona();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(ui.dichos.empty()) << Dichos(ui);
    Servidos();
    const auto& v = vandrel();
    const std::size_t n5 = NudoDim(5);
    ASSERT_GT(n5, 0u);
    EXPECT_GE(v.AlturaNudo[n5], 39.34f + 20);
    const std::string informe = Resul_Predimensionado::TextoInforme();
    EXPECT_NE(informe.find("COSTE TOTAL del sistema al año_____"), std::string::npos);
}

// The materials page shows each material's diameter interval as a single and
// hands back the number shown. Kept as shown, the intervals offer every pipe
// the catalogue's own intervals do, PE 100's 591,4 mm at the top of its
// interval as well (the catalogue's single is a hair above 591,4).
TEST_F(Vandrel, TheDiameterIntervalsAsShownOfferEveryPipeOfTheCatalogue) {
    RedCincoNudos();
    carpeta = CarpetaVandrel("intervalos");
    PreparaVandrel(carpeta, {1, 2, 3, 4, 5}, 20);
    if (HasFatalFailure()) return;
    auto diametros = [&] {
        const std::optional<std::string> texto = ombrex::Vandrel::TextoFicheroEntrada();
        return texto ? texto->substr(texto->find("[DIAMETROS-PRECIOS]")) : Dichos(ui);
    };
    const std::string catalogo = diametros();
    auto& d = dimensionado();
    for (int m = 1; m <= 5; ++m)
        for (double* x : {&d.DiametroMinimoMaterial[static_cast<std::size_t>(m)],
                          &d.DiametroMaximoMaterial[static_cast<std::size_t>(m)]}) {
            std::string mostrado = mascara::General(static_cast<float>(*x));
            std::replace(mostrado.begin(), mostrado.end(), ',', '.');
            std::from_chars(mostrado.data(), mostrado.data() + mostrado.size(), *x);
        }
    EXPECT_EQ(d.DiametroMaximoMaterial[1], 591.4);
    const std::string mostrados = diametros();
    EXPECT_EQ(mostrados, catalogo);
    EXPECT_NE(mostrados.find("\r\n  1            1              591,4       630               85,46 \r\n"),
              std::string::npos)
        << mostrados;
    EXPECT_TRUE(ui.dichos.empty()) << Dichos(ui);
}

// The head every node would have with, on every line, the largest pipe of a
// class rated for the line's static pressure (the widest such pipe of any
// material), by the sizing's own loss function; false when some node would
// then still lack its minimum.
bool ElMayorTuboSirve() {
    const auto& v = vandrel();
    const int n = v.NumLineasDim();
    std::vector<float> h(static_cast<std::size_t>(n + 1), 0.0f);
    h[0] = v.CotaOrigen + v.PresionCabeceraDim;
    for (std::size_t o = 1; o < v.OrdenLineas.size(); ++o) {
        const int l = v.OrdenLineas[o];
        const auto& linea = v.LineasDim[static_cast<std::size_t>(l)];
        const int arriba = linea.NudoArriba;
        const float pst = std::max(v.PresionEstatica[static_cast<std::size_t>(l)],
                                   v.PresionEstatica[static_cast<std::size_t>(arriba)]);
        const float preq = v.MargenFijo != 0 ? pst + v.MargenSeguridad
                                             : pst * (1 + Predimen::CoeficienteMargenLongitud(l));
        const float c = v.MargenFijo != 0 ? 0 : Predimen::CoeficienteMargenDiametro(l);
        float D = 0;
        double k = linea.Rugosidad;
        for (int m = 1; m <= v.NumMaterialesDim(); ++m)
            for (const auto& t : v.Material(m).Timbrajes)
                if ((v.MargenFijo != 0 ? t.PresMax : t.PresMax - t.Holgura * (1 + c)) >= preq) {
                    if (t.Diametros.size() >= 2 && t.Diametros.back().Diametro > D) {
                        D = t.Diametros.back().Diametro;
                        k = linea.Rugosidad != 0 ? linea.Rugosidad : v.Material(m).Rugosidad;
                    }
                    break;
                }
        if (D == 0) return false;
        float f = 0.02f;
        h[static_cast<std::size_t>(l)] = h[static_cast<std::size_t>(arriba)] -
                                         Func_Aux::PerdidaCargaUnitaria(linea.Caudal, D, f, k) *
                                             (linea.Longitud + linea.LongEquiv) * (1 + v.CoefPerdidasMenores);
        const auto& nudo = v.NudosDim[static_cast<std::size_t>(l)];
        if (nudo.PresionMinima > 0 && h[static_cast<std::size_t>(l)] < nudo.Cota + nudo.PresionMinima) return false;
    }
    return true;
}

// Random branched networks under a tank at 100 m, nodes at 15 to 40 m, 20 m
// asked at every node, the shipped catalogue. Each one the widest rated pipes
// would serve (here all of them) is sized
// without a stop, every node gets its minimum by the sizing's heads and in the
// steady calculation of the network with the pipes brought in, and every node
// balances there.
TEST_F(Vandrel, RandomTreesTheCatalogueCanServeAreSizedAndServed) {
#ifndef OMBREX_LIB_DIR_PRUEBA
    GTEST_SKIP() << "no steady-state library";
#else
    namespace T = CodigoTipoNodo;
    std::mt19937 azar(34);
    auto uniforme = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(azar); };
    int sizadas = 0;
    for (int caso = 0; caso < 100 && sizadas < 30; ++caso) {
        SCOPED_TRACE("network " + std::to_string(caso));
        const int n = 3 + static_cast<int>(azar() % 7);
        std::vector<int> padre(static_cast<std::size_t>(n + 1), 0), hijos(padre);
        for (int i = 2; i <= n; ++i) {
            // Mostly off a recent node: long paths as well as wide fans.
            const int desde = std::max(1, i - 3);
            padre[static_cast<std::size_t>(i)] = desde + static_cast<int>(azar() % static_cast<unsigned>(i - desde));
            ++hijos[static_cast<std::size_t>(padre[static_cast<std::size_t>(i)])];
        }
        RedVaciaDim(20);
        std::vector<std::pair<int, int>> nudos(static_cast<std::size_t>(n + 1), {T::Embalse, Embalse("0", 100)});
        for (int i = 1; i <= n; ++i) {
            const std::string id = std::to_string(i);
            const float cota = uniforme(15, 40);
            if (hijos[static_cast<std::size_t>(i)] > 0 && azar() % 3 == 0) {
                nudos[static_cast<std::size_t>(i)] = {T::NodoUnion, Union(id, cota)};
            } else {
                const int c = Consumo(id, cota, uniforme(0.001f, 0.015f));
                auto& nc = red().NodosConsumoConocido[c];
                nc.Dotación = nc.Demanda;
                nc.PresiónConsigna = -1; // not regulated
                nudos[static_cast<std::size_t>(i)] = {T::NodoConsumoConocido, c};
            }
        }
        for (int i = 1; i <= n; ++i) {
            const auto [ta, ia] = nudos[static_cast<std::size_t>(padre[static_cast<std::size_t>(i)])];
            const auto [tb, ib] = nudos[static_cast<std::size_t>(i)];
            Tubo(ta, ia, tb, ib, uniforme(50, 1500));
        }
        carpeta = CarpetaVandrel("azar");
        PreparaVandrel(carpeta, {1, 3}, 20);
        if (HasFatalFailure()) return;
        PminEnTodos(20);
        ui.dichos.clear();
        const std::optional<std::string> texto = ombrex::Vandrel::TextoFicheroEntrada();
        ASSERT_TRUE(texto) << Dichos(ui);
        Ent_Datos::LeeFicheroDatos(*texto);
        ASSERT_TRUE(vandrel().ErroresLectura.empty()) << vandrel().ErroresLectura.front();
        Trat_Datos::TrataDatos();
        // A tank too low for some node: the treatment's own stop, not ours.
        if (!vandrel().ErroresTratamiento.empty() || dimensionado().ExportacionAbortada != 0) continue;
        if (!ElMayorTuboSirve()) continue;
        ++sizadas;
        Predimen::Predimensiona();
        ASSERT_EQ(dimensionado().ExportacionAbortada, 0) << Dichos(ui);
        EXPECT_TRUE(ui.dichos.empty()) << Dichos(ui);
        Servidos();

        CalculaConLosTubos();
        if (HasFatalFailure()) return;
        const Red& r = red();
        // Flow into every node less flow out of it: its demand. A wide pipe's
        // flow comes from a head loss of millimetres between single-precision
        // heads near 100 m, hence the tenth of a litre a second.
        std::map<std::pair<int, int>, double> saldo;
        for (int i = 1; i <= r.NumConducciones; ++i) {
            const auto& c = r.Conducciones[i];
            saldo[{c.TipoNodoInicial, c.IndNodoInicial}] -= c.CaudalCalc;
            saldo[{c.TipoNodoFinal, c.IndNodoFinal}] += c.CaudalCalc;
        }
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
            const auto& nc = r.NodosConsumoConocido[i];
            EXPECT_GE(nc.AltPiezCalc - nc.Cota, 20 - 0.05f) << nc.Id.str();
            EXPECT_NEAR((saldo[{T::NodoConsumoConocido, i}]), nc.Demanda, 1e-4) << nc.Id.str();
        }
        for (int i = 1; i <= r.NumNodosUnion; ++i) {
            const auto& nu = r.NodosUnion[i];
            EXPECT_GE(nu.AlturaPiezomCalc - nu.Cota, 20 - 0.05f) << nu.Id.str();
            EXPECT_NEAR((saldo[{T::NodoUnion, i}]), 0, 1e-4) << nu.Id.str();
        }
        if (HasFailure()) return;
    }
    EXPECT_EQ(sizadas, 30);
#endif
}

// A small file cut after every line, and every line garbled: never a crash or a hang.
TEST_F(Vandrel, CutOrGarbledFilesNeverBreakTheRun) {
    Entrada e;
    e.nudos = {{1, 50, 0, 0}, {2, 45, 0.01f, 20}, {3, 40, 0.01f, 20}};
    e.lineas = {{1, 0, 1, 500}, {2, 1, 2, 300}, {3, 1, 3, 300}};
    e.instaladas = "4 3 4 100 150 0 0 0 160\n";
    e.nudos.push_back({4, 38, 0.005f, 15});
    const std::string texto = e.Texto();
    std::vector<std::string> lineas;
    for (std::size_t p = 0, q; p < texto.size(); p = q + 1) {
        q = texto.find('\n', p);
        lineas.push_back(texto.substr(p, q - p));
    }
    auto corre = [&](const std::string& t) {
        RedVaciaDim(5);
        dimensionado().RutaFicheroExportacion = (CarpetaVandrel("cortes") / "entrada.txt").string();
        dimensionado().ModoExportacion = -1;
        UiGuion guion;
        Ent_Datos::LeeFicheroDatos(t);
        if (dimensionado().ExportacionAbortada || vandrel().HayErrorEstructural) return;
        Trat_Datos::TrataDatos();
        if (dimensionado().ExportacionAbortada) return;
        Predimen::Predimensiona();
        if (!dimensionado().ExportacionAbortada) Resul_Predimensionado::TextoInforme();
    };
    const char* basuras[] = {"", "[", "1 2 3 4 5 6 7 8 9 10", "-1e39 x ; [NUDOS]", "\"abierta 1 2"};
    std::string parcial;
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        corre(parcial);
        parcial += lineas[k] + "\n";
        for (const char* b : basuras) {
            std::string t;
            for (std::size_t j = 0; j < lineas.size(); ++j)
                t += (j == k ? std::string(b) : lineas[j]) + "\n";
            corre(t);
        }
    }
    corre(parcial);
    EXPECT_TRUE(vandrel().ErroresLectura.empty());
    EXPECT_EQ(dimensionado().ExportacionAbortada, 0);
}

} // namespace
