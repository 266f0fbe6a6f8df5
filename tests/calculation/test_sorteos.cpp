// Random-demand draws: the single draw and its window, the series table and
// its file, and chained series run through the stand-in solver.
#include "BibliotecaVorsol.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "RedPrueba.h"
#include "Sorteos.h"
#include "UiGuion.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;
namespace S = ombrex::sorteos;

namespace {

// Random numbers from a list (then 0.5).
struct Numeros {
    // The lambda holds this, so the object must stay where it was built and outlive the draws that
    // read from it. A draw consumes the list from the front; once it is empty the source gives 0.5
    // for as long as it is asked, so a short list never stops a draw.
    explicit Numeros(std::deque<float> v) : cola(std::move(v)) {
        S::EstableceFuenteAleatoria([this] {
            if (cola.empty()) return 0.5f;
            const float x = cola.front();
            cola.pop_front();
            return x;
        });
    }
    // Takes the lambda out before cola is destroyed. The source is a single global one: a second
    // Numeros replaces the first, and its end clears the source without putting the first one
    // back, so a test needing its list again must build another.
    ~Numeros() { S::EstableceFuenteAleatoria(nullptr); }
    std::deque<float> cola;
};

// Fixture for the single draws. The network, the random generator and the series table are
// globals, so SetUp starts them afresh for each test, and ui takes the program's messages in
// dichos and answers its questions from respuestas.
class Sorteo : public ::testing::Test {
  protected:
    void SetUp() override {
        RedVacia(120);
        S::ReiniciaAleatorio();
        S::Series().clear();
    }
    // A hydrant of nominal demand `d`, drawable unless `tipoProb` says otherwise.
    int Punto(float d, int tipoProb = 0, float prob = 0.5f) {
        // The name follows the index, H1 for the first and H2 for the next, and the expected
        // messages and reports below quote those names. It also keeps names unique within one
        // network.
        const int h = Hidrante("H" + std::to_string(red().NumHidrantes + 1), 10, d);
        auto& n = red().Hidrantes[h];
        // DemandaAnterior is the demand a draw opens the point with, while Demanda is the current
        // one, 0 when closed. Both start at d, so a new point counts as open until a draw or the
        // test closes it.
        n.DemandaAnterior = d;
        // Type 0 takes part in the draw, 1 is always open and -1 always closed.
        n.TipoProb = static_cast<std::int16_t>(tipoProb);
        n.Probabilidad = prob;
        return h;
    }
    // Counts the points of one type whose current demand is above 0. A point opened with a nominal
    // demand of 0 is therefore not counted. Records run from index 1.
    int Abiertos(int tipoProb = 0) const {
        int n = 0;
        for (int i = 1; i <= red().NumHidrantes; ++i)
            if (red().Hidrantes[i].TipoProb == tipoProb && red().Hidrantes[i].Demanda > 0) ++n;
        return n;
    }
    UiGuion ui;
};

TEST_F(Sorteo, TheGeneratorGivesNumbersBelowOneAndTheSameSequenceAfterEachStart) {
    std::vector<float> a;
    for (int i = 0; i < 1000; ++i) {
        const float x = S::Aleatorio();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        a.push_back(x);
    }
    // SetUp had restarted the generator before the first number was taken, so the list begins at
    // the start of the sequence and the restart here must reproduce it from its first number, with
    // exact equality.
    S::ReiniciaAleatorio();
    for (float x : a)
        ASSERT_EQ(S::Aleatorio(), x);
}

TEST_F(Sorteo, HomogeneousDrawOpensTheWantedNumber) {
    // The share is taken of the drawable and always open points together, and the always open ones
    // are then subtracted. With 10 and 2 at 50 %, 6 of 12 are to be open, so 4 are drawn. With 98
    // and 2 at 29 %, 29 of 100 less 2 gives 27; a careless 0.29 × 100 falls just under 29 in
    // double precision and would lose one when truncated. With 3 at 66.7 %, 2.001 gives 2.
    struct Caso {
        int sorteables, abiertos;
        double p;
        int abre;
    } casos[] = {{10, 2, 50, 4}, {10, 0, 0, 0}, {10, 0, 100, 10}, {98, 2, 29, 27}, {3, 0, 66.7, 2}};
    for (const auto& c : casos) {
        RedVacia(120);
        for (int i = 0; i < c.sorteables; ++i)
            Punto(0.01f);
        for (int i = 0; i < c.abiertos; ++i)
            Punto(0.02f, 1);
        EXPECT_EQ(S::SorteoHomogeneo(red(), c.p, false), S::Resultado::Hecho);
        EXPECT_EQ(Abiertos(), c.abre) << c.sorteables << " " << c.p;
        EXPECT_EQ(Abiertos(1), c.abiertos);
    }
}

TEST_F(Sorteo, TheSmallestKeysOpenAndEqualKeysGoToTheFirst) {
    for (int i = 0; i < 4; ++i)
        Punto(0.01f);
    // Each drawable point takes one key in index order. Half of four points is two: H4 opens with
    // 0.1, and of the equal 0.2 keys H2 goes before H3.
    Numeros n({0.7f, 0.2f, 0.2f, 0.1f});
    S::SorteoHomogeneo(red(), 50, false);
    EXPECT_EQ(red().Hidrantes[4].Demanda, 0.01f);
    EXPECT_EQ(red().Hidrantes[2].Demanda, 0.01f);
    EXPECT_EQ(red().Hidrantes[3].Demanda, 0.0f);
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.0f);
    // Forty points whose keys run in no order, with ties, at several shares:
    // exactly the points of the smallest keys open, the first of equals first.
    for (const double p : {10.0, 25.0, 50.0, 77.5, 97.5}) {
        RedVacia(120);
        std::deque<float> claves;
        for (int i = 0; i < 40; ++i) {
            Punto(0.01f);
            // As 17 and 23 share no factor, points i and i + 23 get the same key and no others do,
            // which makes 17 tied pairs among the 40. Dividing by 32 is exact in float, so ties
            // stay exact, and the largest key is 22/32, below 1.
            claves.push_back(static_cast<float>((i * 17) % 23) / 32.0f);
        }
        const std::vector<float> k(claves.begin(), claves.end());
        Numeros numeros(claves);
        S::SorteoHomogeneo(red(), p, true);
        // No point is always open here, so the total is also the number drawn: 4, 10, 20, 31 and
        // 39 for the five shares. The count comes from the program; what the loop below works out
        // independently is which points it must fall on.
        const int n = S::TotalAbiertos(40, p);
        for (int i = 0; i < 40; ++i) {
            int antes = 0; // points that go before point i
            for (int j = 0; j < 40; ++j)
                if (k[static_cast<std::size_t>(j)] < k[static_cast<std::size_t>(i)] ||
                    (k[static_cast<std::size_t>(j)] == k[static_cast<std::size_t>(i)] && j < i))
                    ++antes;
            EXPECT_EQ(red().Hidrantes[i + 1].Demanda, antes < n ? 0.01f : 0.0f) << p << " % point " << i;
        }
    }
}

// A draw closes a point by setting its demand to 0, but leaves alone one whose nominal demand is
// 0, unless it is chosen. At 0 % neither point is chosen: the first keeps 0.3 and the second,
// which has a nominal demand, is closed. At 50 % the first has the smaller key and is written with
// its nominal value.
TEST_F(Sorteo, APointWithoutNominalDemandKeepsItsDemand) {
    const int h = Punto(0.0f);
    red().Hidrantes[h].Demanda = 0.3f; // not closed by the draw
    Punto(0.01f);
    Numeros n({0.9f, 0.1f});
    S::SorteoHomogeneo(red(), 0, false);
    EXPECT_EQ(red().Hidrantes[h].Demanda, 0.3f);
    EXPECT_EQ(red().Hidrantes[2].Demanda, 0.0f);
    // Chosen, it opens with its nominal 0.
    Numeros m({0.1f, 0.9f});
    S::SorteoHomogeneo(red(), 50, false);
    EXPECT_EQ(red().Hidrantes[h].Demanda, 0.0f);
}

TEST_F(Sorteo, ARefusedSingleDrawChangesNothingWhileAChainedPassOpensNone) {
    for (int i = 0; i < 4; ++i)
        Punto(0.01f);
    for (int i = 0; i < 3; ++i)
        Punto(0.02f, 1);
    const Red antes = red();
    // 10 % of the 7 points is 0.7, which counts as 0 in total, fewer than the 3 always open. A
    // single draw refuses with a message and a beep, before any hydrant is altered.
    EXPECT_EQ(S::SorteoHomogeneo(red(), 10, false), S::Resultado::Rechazado);
    EXPECT_EQ(ui.Ultimo(),
              "No puede haber en total 0 nodos abiertos,\n\rporque ya hay 3 nodos siempre abiertos");
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_TRUE(red().Hidrantes == antes.Hidrantes);
    EXPECT_EQ(S::SorteoProbabilidadesDistintas(red(), 10, false), S::Resultado::Rechazado);
    EXPECT_TRUE(red().Hidrantes == antes.Hidrantes);

    ui.dichos.clear();
    // The same impossible share in a chained pass must not stop the series with a message: the
    // drawable points are all closed, the three always open ones stay as they are, and the draw
    // counts as done.
    EXPECT_EQ(S::SorteoHomogeneo(red(), 10, true), S::Resultado::Hecho);
    EXPECT_TRUE(ui.dichos.empty());
    EXPECT_EQ(Abiertos(), 0);
    EXPECT_EQ(Abiertos(1), 3);
}

TEST_F(Sorteo, NothingDrawableChangesNothingAndDrawsNoMap) {
    Punto(0.01f, 1);
    int mapas = 0;
    Ganchos().DibujaMapa = [&] { ++mapas; };
    EXPECT_EQ(S::SorteoHomogeneo(red(), 50, false), S::Resultado::SinSorteables);
    EXPECT_EQ(mapas, 0);
    // With one drawable and one always open point, 50 % of 2 is already met by the latter. There
    // is nothing to open, yet the draw counts as made and the map is redrawn once.
    Punto(0.01f);
    S::SorteoHomogeneo(red(), 50, false);
    EXPECT_EQ(mapas, 1);
}

TEST_F(Sorteo, TheRouletteSkipsOpenedAndWeightlessSlots) {
    // Weights 1, 0, -2 (counts 0), 3: cumulative 1, 1, 1, 4.
    Punto(0.01f, 0, 1);
    Punto(0.01f, 0, 0);
    Punto(0.01f, 0, -2);
    Punto(0.01f, 0, 3);
    {
        // r = 0 takes the first slot of weight; the next r = 0 must not take it again.
        Numeros n({0.0f, 0.0f});
        // 50 % of the four points asks for two, with one random number for each. Both numbers
        // being 0, the second can only reach point 4 if point 1 no longer takes part and points 2
        // and 3 are passed over.
        EXPECT_EQ(S::SorteoProbabilidadesDistintas(red(), 50, false), S::Resultado::Hecho);
        EXPECT_GT(red().Hidrantes[1].Demanda, 0);
        EXPECT_GT(red().Hidrantes[4].Demanda, 0);
        EXPECT_EQ(Abiertos(), 2);
    }
    {
        // r above every remaining slot (as rounding can leave it): the last slot of weight.
        Numeros n({0.9999999f});
        S::SorteoProbabilidadesDistintas(red(), 25, false);
        EXPECT_GT(red().Hidrantes[4].Demanda, 0);
        // Exactly one open also shows that the draw closed point 1, left open by the block before.
        EXPECT_EQ(Abiertos(), 1);
    }
    {
        // More to open than slots of weight: the draw stops when none is left.
        S::SorteoProbabilidadesDistintas(red(), 100, false);
        // All four are asked for, but only points 1 and 4 have weight, so two open whatever random
        // numbers come.
        EXPECT_EQ(Abiertos(), 2);
    }
}

TEST_F(Sorteo, AnUnsetProbabilityStopsTheDrawWithAQuestion) {
    Punto(0.01f);
    const int h = Punto(0.01f, -1, -1.0f); // always closed, still stops the draw
    std::vector<std::pair<int, int>> abiertos;
    S::Enlaces().AbreNodo = [&](int t, int i) { abiertos.emplace_back(t, i); };
    // One answer for each of the two draws. Accepting calls AbreNodo with the hydrant's type and
    // index, but the draw is still refused and not resumed; cancelling refuses it without opening
    // anything, so the list of opened nodes stays at one.
    ui.respuestas = {Respuesta::Aceptar, Respuesta::Cancelar};
    const Red antes = red();
    EXPECT_EQ(S::SorteoProbabilidadesDistintas(red(), 100, false), S::Resultado::Rechazado);
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto,
              "No está activada la probabilidad del hidrante H2\n\r¿Desea abrir este hidrante?");
    EXPECT_EQ(ui.dichos[0].icono, Icono::Ninguno);
    EXPECT_EQ(abiertos, (std::vector<std::pair<int, int>>{{T::Hidrante, h}}));
    S::SorteoProbabilidadesDistintas(red(), 100, false);
    EXPECT_EQ(abiertos.size(), 1u);
    EXPECT_TRUE(red().Hidrantes == antes.Hidrantes);
    // The link is global and its lambda refers to the local list, so it must be cleared before the
    // test returns.
    S::Enlaces() = {};
}

TEST_F(Sorteo, TheWindowCountsAndLabels) {
    for (int i = 0; i < 98; ++i)
        Punto(0.01f);
    for (int i = 0; i < 2; ++i)
        Punto(0.01f, 1);
    Punto(0.01f, -1);
    // Points 1 to 98 are the drawable ones, so this leaves 40 of them open, 42 with the two always
    // open.
    for (int i = 41; i <= 98; ++i)
        red().Hidrantes[i].Demanda = 0;
    S::FormularioSorteo f;
    S::LlenaFormulario(red(), f);
    EXPECT_EQ(f.Label2, "Nodos incondicionalmente abiertos: 2");
    EXPECT_EQ(f.Label3, "Nodos incondicionalmente cerrados: 1");
    EXPECT_EQ(f.Label4, "Nodos \"sorteables\": 98");
    // The bar holds the percentage with its sign changed: 42 open of 100 gives -42. The always
    // closed point is left out of the 100, which is why 58 and not 59 are shown as closed.
    EXPECT_EQ(f.cant, -42);
    EXPECT_EQ(f.Label5, "Nodos abiertos: 42\n\r\n\rNodos cerrados: 58");
    S::CambiaBarra(f, -29);
    EXPECT_EQ(f.Label1, "29 %");
    EXPECT_EQ(f.Label5, "Nodos a abrir: 29\n\r\n\rNodos a cerrar: 71");
    S::SorteoHomogeneo(red(), S::Porcentaje(f), false);
    EXPECT_EQ(Abiertos() + Abiertos(1), 29);

    RedVacia();
    Punto(0.01f, -1);
    S::LlenaFormulario(red(), f);
    // With only an always closed point the total behind the percentage is 0, and the bar must
    // still get a defined position.
    EXPECT_EQ(f.cant, 0);
}

TEST_F(Sorteo, TheOpenerRefusesNetworksThatCannotBeDrawn) {
    EXPECT_EQ(S::MotivoSinSorteo(red()), "No hay hidrantes en esta red");
    Punto(0.01f);
    EXPECT_EQ(S::MotivoSinSorteo(red()), "");
    // The hydrant is still there, so the refusal now comes from NumElesks alone.
    red().NumElesks = 1;
    EXPECT_EQ(S::MotivoSinSorteo(red()), "No es posible efectuar sorteos en redes con diseño inverso");
}

// ---- Series ---------------------------------------------------------------------

TEST_F(Sorteo, SeriesFieldsAreCheckedBeforeAdding) {
    // The count must be a whole number from 1 to 100 and the percentage from 0 to 100, with
    // decimals allowed after a comma. Both ends of each range are accepted, and empty or
    // non-numeric text is refused.
    struct Caso {
        const char *n, *p;
        bool valida;
    } casos[] = {{"10", "50", true},   {"1", "0", true},     {"100", "100", true}, {"0", "50", false},
                 {"101", "50", false}, {"2,5", "50", false}, {"10", "-1", false},  {"10", "100,5", false},
                 {"", "50", false},    {"10", "x", false},   {"10", "12,5", true}};
    for (const auto& c : casos)
        EXPECT_EQ(S::SerieValida(c.n, c.p), c.valida) << c.n << " " << c.p;
    S::Serie s;
    ASSERT_TRUE(S::SerieValida("7", "12,5", &s));
    EXPECT_EQ(s, (S::Serie{7, 12.5f}));
    EXPECT_EQ(S::LineaSerie(s), "Num = 7;   % = 12,5");
}

TEST_F(Sorteo, TheListTakesFortyNineSeriesAndDeletesInPlace) {
    for (int i = 1; i <= 49; ++i)
        ASSERT_TRUE(S::AnadeSerie({static_cast<std::int16_t>(i), 10}));
    EXPECT_FALSE(S::AnadeSerie({1, 10}));
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(S::Series().size(), 49u);
    S::Series() = {{1, 10}, {2, 20}, {3, 30}};
    // The position counts from 0, so 1 removes the second series and the others keep their order.
    S::EliminaSerie(1);
    EXPECT_EQ(S::Series(), (std::vector<S::Serie>{{1, 10}, {3, 30}}));
    S::EliminaSerie(-1); // nothing selected
    S::EliminaSerie(5);
    EXPECT_EQ(S::Series().size(), 2u);
}

TEST_F(Sorteo, TheSeriesFileRoundTripsAndRefusesWhatIsNotOne) {
    const std::vector<S::Serie> tres = {{10, 50}, {20, 33.3f}, {100, 0}};
    const std::string bytes = S::BytesSeries(tres, 35);
    ASSERT_EQ(bytes.size(), 24u);
    std::vector<S::Serie> leidas;
    ASSERT_TRUE(S::LeeBytesSeries(bytes, leidas));
    EXPECT_EQ(leidas, tres);

    // Every cut and every corrupted byte: either refused, or a table within bounds.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(S::LeeBytesSeries(bytes.substr(0, n), leidas)) << n;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (unsigned char x : {0x00, 0x7F, 0xFF}) {
            std::string b = bytes;
            b[i] = static_cast<char>(x);
            // The destination starts with a known table so that a refused read can be seen to
            // leave it untouched, while an accepted one must hold only counts from 1 to 100 and
            // percentages from 0 to 100.
            std::vector<S::Serie> v = tres;
            if (S::LeeBytesSeries(b, v))
                for (const auto& s : v)
                    ASSERT_TRUE(s.Num >= 1 && s.Num <= 100 && s.Porcentaje >= 0 && s.Porcentaje <= 100);
            else
                ASSERT_EQ(v, tres);
        }
    std::vector<S::Serie> muchas(51, S::Serie{1, 1});
    EXPECT_FALSE(S::LeeBytesSeries(S::BytesSeries(muchas, 35), leidas));
    EXPECT_FALSE(S::LeeBytesSeries(S::BytesSeries({{101, 10}}, 35), leidas));
    EXPECT_FALSE(S::LeeBytesSeries(S::BytesSeries({{10, 100.5f}}, 35), leidas));

    // Through the commands: a file that is not one says so and keeps the table.
    const std::string ruta = "series_" + std::to_string(::getpid()) + ".srt";
    S::Series() = tres;
    ASSERT_TRUE(S::GuardaSeries(ruta));
    S::Series().clear();
    ASSERT_TRUE(S::AbreSeries(ruta));
    EXPECT_EQ(S::Series(), tres);
    // Writing over it asks first; "No" keeps the old file.
    S::Series() = {{1, 1}};
    ui.respuestas = {Respuesta::No};
    EXPECT_FALSE(S::GuardaSeries(ruta));
    EXPECT_EQ(ui.Ultimo(), "El fichero " + ruta + " ya existe. ¿Desea reemplazarlo?");
    ASSERT_TRUE(S::AbreSeries(ruta));
    EXPECT_EQ(S::Series(), tres);
    // The unnamed stream is closed at the end of this statement, so the 10 bytes are on disk
    // before the next line opens the file. Opening for output has already emptied the old content.
    std::ofstream(ruta, std::ios::binary) << bytes.substr(0, 10);
    EXPECT_FALSE(S::AbreSeries(ruta));
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo abrir.", 0), 0u);
    EXPECT_EQ(S::Series(), tres);
    std::filesystem::remove(ruta);
}

TEST_F(Sorteo, AFailedSeriesWriteKeepsTheOldFile) {
    // The folder does not exist, so the file cannot be created and the command must return false
    // with a message naming the path.
    const std::string ruta = "no_existe_" + std::to_string(::getpid()) + "/x.srt";
    S::Series() = {{1, 1}};
    EXPECT_FALSE(S::GuardaSeries(ruta));
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo escribir el fichero " + ruta, 0), 0u);
}

// ---- Chained series through the stand-in solver ------------------------------------

class Serie : public Sorteo {
  protected:
    // The base goes first because it empties the network built on below. Unloading matters because
    // a library loaded by an earlier test would stay in use; by now the member lib has already set
    // OMBREX_LIB_DIR, so the next calculation loads from there.
    void SetUp() override {
        Sorteo::SetUp();
        vorsol16::Descarga();
        ::unsetenv("OMBREX_PRUEBA_MS");
        // The stand-in's recognisable values keep no law: they are judged
        // only where a test says so.
        Autocomprobacion::Activa() = false;
        S::InstalaGanchos();
        Alarmas::EstadoAlarm() = {};
        Alarmas::EstadosRed() = {};
        leyenda::Leyenda() = leyenda::EstadoLeyenda{};
        // Set after InstalaGanchos so that the hook in force is the test's own, which gathers the
        // listing for comparison with the report.
        Ganchos().AnadeListadoAlarmas = [this](const std::string& l) { listado += l; };
        S::EnlacesEncadenados() = {};
        S::EnlacesEncadenados().VistaEstadisticas = [this] { ++vistas; };
        S::EnlacesEncadenados().AbreCasosCriticos = [this] { ++navegador; };
        S::EnlacesEncadenados().MuestraHerramientaSorteo = [this] { ++herramienta; };
        // A reservoir feeding a junction and three hydrants.
        const int e = Embalse("EMB1", 80);
        const int j = Union("NU1", 20);
        Tubo("TU1", T::Embalse, e, T::NodoUnion, j);
        for (int i = 0; i < 3; ++i)
            Tubo("TH" + std::to_string(i + 1), T::NodoUnion, j, T::Hidrante, Punto(0.01f));
    }
    void TearDown() override {
        vorsol16::Descarga();
        ::unsetenv("OMBREX_PRUEBA_MS");
        // These links hold lambdas that point to the fixture, which is destroyed after TearDown,
        // so they are cleared here.
        S::EnlacesEncadenados() = {};
    }
    const TrabajoPropio trabajo{"sorteos_"};
    Entorno lib{"OMBREX_LIB_DIR", OMBREX_VORSOL_FALSO_DIR};
    std::string listado;
    int vistas = 0, navegador = 0, herramienta = 0;
};

TEST_F(Serie, AllValidPassesGiveTheSummaryTheStatisticsAndNoBreakdownLines) {
    const auto r = S::EjecutaSeries({{10, 100}}, {});
    ASSERT_TRUE(r.Terminada);
    EXPECT_EQ(r.Resumen, "Número de pases: 10         Número de éxitos: 10         Errores de cálculo: 0");
    EXPECT_EQ(EstadoCalc().NumSorteosValidos, 10);
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(estado().VistaSorteoEncadenado);
    EXPECT_EQ(estado().ModoCalculo, 1);
    // Stand-in: hydrant h at head 200 + h, elevation 10: pressure 190 + h in every pass.
    EXPECT_EQ(red().Hidrantes[2].MaxPresion, 192.0f);
    // Ten passes of 192 would add up to 1920; 192 shows that by the end of the series the field
    // holds the mean over the valid passes.
    EXPECT_FLOAT_EQ(red().Hidrantes[2].SumaPresion, 192.0f);
    EXPECT_EQ(
        EstadoCalc().InformeAlarmas,
        "\r\nDesglose de infracciones por componentes:\r\n\r\nNodos con presiones mínimas menores\r\n(en "
        "escenarios válidos):\r\n - Hidrante Regulador H1: 191 mca\r\n - Hidrante Regulador H2: 192 mca\r\n "
        "- "
        "Hidrante Regulador H3: 193 mca\r\n");
    EXPECT_EQ(listado, EstadoCalc().InformeAlarmas);
    // 193 is the highest pressure reached, that of the third hydrant.
    EXPECT_EQ(leyenda::Leyenda().ClasesSorteoPresion[5][0], 193.0f);
    EXPECT_EQ(leyenda::Leyenda().ClasesSorteoPresion[leyenda::FilaAutomatico][1], 1.0f);
}

TEST_F(Serie, AFailedPassIsReportedOnceAndAllFailedSaysSo) {
    ::setenv("OMBREX_PRUEBA_MS", "-23", 1);
    const auto r = S::EjecutaSeries({{2, 50}}, {});
    EXPECT_EQ(EstadoCalc().NumErroresCalculo, 2);
    EXPECT_EQ(EstadoCalc().InformeAlarmas.rfind("Pase 1 : Se ha superado", 0), 0u);
    EXPECT_NE(EstadoCalc().InformeAlarmas.find("\r\nPase 2 : Se ha superado"), std::string::npos);
    EXPECT_EQ(ui.Ultimo(), "Todos los casos han dado error");
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(vistas, 0);
    // A failed calculation does not end the series: both passes ran, so it counts as finished
    // although it has no results to show.
    EXPECT_TRUE(r.Terminada);
}

// A pass whose answer the solver calls a success but that leaves an
// element off its law is a failed pass, reported with the element's name,
// and counts neither as valid nor as alarmed.
TEST_F(Serie, APassOffItsLawIsAFailedPassNamingTheElement) {
    Autocomprobacion::Activa() = true;
    auto& al = Alarmas::EstadoAlarm();
    // A maximum of 1 would be exceeded by every pressure, all above 190. That NuAl still ends at 0
    // shows that a failed pass is not judged for alarms.
    al.Configuracion.Activa[Alarmas::PresionNodos] = 1;
    al.Configuracion.Maximo[Alarmas::PresionNodos] = 1;
    S::EjecutaSeries({{2, 100}}, {});
    EXPECT_EQ(EstadoCalc().NumErroresCalculo, 2);
    EXPECT_EQ(EstadoCalc().NumSorteosValidos, 0);
    EXPECT_EQ(Alarmas::EstadosRed().NuAl, 0);
    const std::string linea = " : El cálculo no es válido: la conducción TU1 queda fuera de su ley de funcionamiento.\r\n";
    EXPECT_EQ(EstadoCalc().InformeAlarmas.rfind("Pase 1" + linea, 0), 0u) << EstadoCalc().InformeAlarmas;
    EXPECT_NE(EstadoCalc().InformeAlarmas.find("Pase 2" + linea), std::string::npos);
    EXPECT_EQ(ui.Ultimo(), "Todos los casos han dado error");
}

TEST_F(Serie, IsolatedNodesEndTheSeriesWithoutAStatisticsView) {
    ::setenv("OMBREX_PRUEBA_MS", "-24", 1);
    // Saving is asked for so that a file of critical cases is in play: the early end, at pass 1 of
    // 5, must leave it closed.
    Alarmas::EstadoAlarm().Formulario.GuardarCasosCriticos = true;
    const auto r = S::EjecutaSeries({{5, 50}}, {true, true});
    EXPECT_FALSE(r.Terminada);
    EXPECT_EQ(EstadoCalc().PasTot, 1);
    EXPECT_EQ(vistas, 0);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(estado().ModoCalculo, 0);
    EXPECT_FALSE(estado().VistaSorteoEncadenado);
    EXPECT_FALSE(Alarmas::EstadoAlarm().Fichero.Abierto());
    EXPECT_EQ(EstadoCalc().InformeAlarmas.find("Desglose"), std::string::npos);
}

TEST_F(Serie, AlarmedPassesAreSavedAsCriticalCasesCaptionedWithTheirFirstLine) {
    auto& al = Alarmas::EstadoAlarm();
    al.Configuracion.Activa[Alarmas::PresionNodos] = 1;
    al.Configuracion.Minimo[Alarmas::PresionNodos] = 0;
    // The pressures are 191, 192 and 193, so a limit of 190 puts all three hydrants in alarm at
    // each pass. NuAl counts passes in alarm, not lines, and such a pass is not a valid one.
    al.Configuracion.Maximo[Alarmas::PresionNodos] = 190;
    al.Formulario.GuardarCasosCriticos = true;
    const auto r = S::EjecutaSeries({{3, 100}}, {true, true});
    // Every hydrant over 190 in every pass: three lines a pass, one case a pass.
    EXPECT_EQ(Alarmas::EstadosRed().NuAl, 3);
    EXPECT_EQ(EstadoCalc().NumSorteosValidos, 0);
    EXPECT_TRUE(r.CasosCriticos);
    EXPECT_EQ(navegador, 1);
    EXPECT_EQ(herramienta, 0);
    EXPECT_NE(EstadoCalc().InformeAlarmas.find(" - Hidrante Regulador H2: 3 infracciones\r\n"),
              std::string::npos);
    // No valid pass: no lowest-pressure lines.
    EXPECT_EQ(EstadoCalc().InformeAlarmas.find("mca\r\n", EstadoCalc().InformeAlarmas.find("válidos")),
              std::string::npos);
    // The saved state is read into a copy, which leaves the current network alone. Cases are
    // numbered from 1, so with three saved, 2 exists and 4 does not.
    Red copia = red();
    std::string titulo;
    ASSERT_TRUE(Alarmas::LeeEstado(2, copia, titulo));
    EXPECT_EQ(titulo, "Pase 2 -  Nodo H1:  Presión = 191 mca");
    EXPECT_FALSE(Alarmas::LeeEstado(4, copia, titulo));
}

TEST_F(Serie, OnlyAlarmedPassesWithoutSavingSaySoAndLeaveTheView) {
    auto& al = Alarmas::EstadoAlarm();
    al.Configuracion.Activa[Alarmas::PresionNodos] = 1;
    al.Configuracion.Maximo[Alarmas::PresionNodos] = 1;
    S::EnlacesEncadenados().DibujaMapa = [this] { ++vistas; };
    S::EjecutaSeries({{2, 100}}, {});
    EXPECT_EQ(ui.Ultimo(),
              "Solo hay casos críticos y no se han guardado. Si desea visualizarlos debe\n\raccionar la "
              "opcion : Guardar casos críticos de la pantalla de alarmas.");
    EXPECT_EQ(Alarmas::EstadosRed().NuAl, 2);
    EXPECT_EQ(estado().ModoCalculo, 0);
    EXPECT_EQ(vistas, 1); // the map redrawn, no statistics view
    EXPECT_EQ(navegador, 0);
}

TEST_F(Serie, AnUnsetProbabilityIsAskedAtEveryPassAndThePassRunsUndrawn) {
    red().Hidrantes[2].Probabilidad = -1;
    // One cancelled question for each of the five passes. A refused draw in a series does not end
    // it: the pass is calculated and counted with the demands already there.
    ui.respuestas = {Respuesta::Cancelar, Respuesta::Cancelar, Respuesta::Cancelar, Respuesta::Cancelar,
                     Respuesta::Cancelar};
    const Red antes = red();
    const auto r = S::EjecutaSeries({{5, 50}}, {false, false});
    int preguntas = 0;
    for (const auto& d : ui.dichos)
        if (d.pregunta && d.texto.rfind("No está activada la probabilidad", 0) == 0) ++preguntas;
    EXPECT_EQ(preguntas, 5);
    EXPECT_EQ(EstadoCalc().PasTot, 5);
    EXPECT_TRUE(r.Terminada);
    // Nothing was drawn: the demands are those the network had.
    for (int i = 1; i <= red().NumHidrantes; ++i)
        EXPECT_EQ(red().Hidrantes[i].Demanda, antes.Hidrantes[i].Demanda) << i;
}

TEST_F(Serie, AZeroPercentSeriesOpensNothingAndEveryPassIsDrawnAnew) {
    S::EjecutaSeries({{2, 0}}, {});
    EXPECT_EQ(Abiertos(), 0);
    // The first series opens all three hydrants and the second must close them again, so 0 only
    // comes out if each pass is drawn anew. PasTot spans both series but restarts with each run,
    // hence 2 and not 4.
    S::EjecutaSeries({{1, 100}, {1, 0}}, {});
    EXPECT_EQ(EstadoCalc().PasTot, 2);
    EXPECT_EQ(Abiertos(), 0);
}

} // namespace
