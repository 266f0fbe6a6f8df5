// The export to EPANET: the layout of both files, the pipes EPANET would
// refuse, the replacement of existing files, and EPANET's own engine
// (epanet-js, installed by scripts/deps.sh) reading the files and agreeing
// with our calculation.
#include "Arranque.h"
#include "Calculo.h"
#include "ComandosRed.h"
#include "Comun.h"
#include "Enganches.h"
#include "Epanet.h"
#include "EstadoCalculo.h"
#include "FicheroSeguro.h"
#include "ParametrosCalculo.h"
#include "RedEjemplo.h"
#include "RedPrueba.h"
#include "Texto.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "ficheros_red.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QAction>

using namespace ombrex;
namespace T = CodigoTipoNodo;

namespace {

// The calculation tests' empty network, with room for the largest fixture here.
void RedVacia() {
    prueba::RedVacia(40);
}

template <class A> int Anade(A& arr, int& n, const std::string& id, float x, float y) {
    auto& e = arr[++n];
    e.Id = id;
    e.X = x;
    e.Y = y;
    return n;
}

int Tubo(const std::string& id, int ti, int ii, int tf, int fi, float l, float d, float rug) {
    Red& r = red();
    auto& c = r.Conducciones[++r.NumConducciones];
    c.Id = id;
    c.TipoNodoInicial = static_cast<std::int16_t>(ti);
    c.IndNodoInicial = static_cast<std::int16_t>(ii);
    c.TipoNodoFinal = static_cast<std::int16_t>(tf);
    c.IndNodoFinal = static_cast<std::int16_t>(fi);
    c.Longitud = l;
    c.DiametroInterior = d;
    c.Rugosidad = rug;
    return r.NumConducciones;
}

std::vector<std::string> Lineas(const std::string& s) {
    std::vector<std::string> v;
    std::size_t a = 0;
    while (a < s.size()) {
        const auto b = s.find("\r\n", a);
        if (b == std::string::npos) {
            v.push_back(s.substr(a));
            break;
        }
        v.push_back(s.substr(a, b - a));
        a = b + 2;
    }
    return v;
}

// The lines of one section, up to its blank line.
std::vector<std::string> Seccion(const std::string& s, const std::string& cabecera) {
    const auto l = Lineas(s);
    std::vector<std::string> r;
    bool dentro = false;
    for (const auto& x : l) {
        if (x == cabecera) {
            dentro = true;
            continue;
        }
        if (dentro && x.empty()) break;
        if (dentro) r.push_back(x);
    }
    return r;
}

std::vector<std::string> Items(const std::string& linea) {
    std::istringstream s(linea);
    std::vector<std::string> v;
    std::string t;
    while (s >> t)
        v.push_back(t);
    return v;
}

bool HayEpanet() {
    return std::string(OMBREX_NODE).size() > 0 &&
           std::filesystem::exists(std::filesystem::path(OMBREX_EPANET_DIR) / "node_modules" / "epanet-js");
}

// Runs EPANET on the input file: node Id → head; `codigo` 0 solved, 2 file
// refused, 3 read but without a hydraulic solution.
std::map<std::string, double> EjecutaEpanet(const std::filesystem::path& inp, int& codigo,
                                            std::string& salida) {
    const std::string orden = std::string("cd '") + OMBREX_EPANET_DIR + "' && '" + OMBREX_NODE +
                              "' carga_inp.js '" + inp.string() + "' 2>&1";
    std::map<std::string, double> alturas;
    FILE* f = popen(orden.c_str(), "r");
    codigo = -1;
    if (!f) return alturas;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), f))
        salida += buf.data();
    const int st = pclose(f);
    codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream s(salida);
    std::string id, h;
    // EPANET prints C-form numbers; the C library would read them in the locale's form.
    while (s >> id >> h) {
        double v = 0;
        std::from_chars(h.data(), h.data() + h.size(), v);
        alturas[id] = v;
    }
    return alturas;
}

} // namespace

TEST(Epanet, LayoutOfEveryExportedKind) {
    RedVacia();
    Red& r = red();
    const int nu = Anade(r.NodosUnion, r.NumNodosUnion, "12", 1, 2);
    r.NodosUnion[nu].Cota = 100.5f;
    const int cc = Anade(r.NodosConsumoConocido, r.NumNodosConsumoConocido, "CC,1", 3, 4);
    r.NodosConsumoConocido[cc].Cota = 90;
    r.NodosConsumoConocido[cc].Demanda = 0.0015f;
    const int h = Anade(r.Hidrantes, r.NumHidrantes, "HIDRANTE10", 5, 6); // fills its 10 characters
    r.Hidrantes[h].Cota = 80;
    r.Hidrantes[h].Demanda = 0.01f;
    const int b = Anade(r.Balsas, r.NumBalsas, "B1", 7, 8);
    r.Balsas[b].Cota = 200;
    r.Balsas[b].NivInicial = 3;
    const int e = Anade(r.Embalses, r.NumEmbalses, "E1", 9, 10);
    r.Embalses[e].Lámina = 150;
    const int pr = Anade(r.NodosPresionRegulada, r.NumNodosPresionRegulada, "PR1", 11, 12);
    r.NodosPresionRegulada[pr].Cota = 50;
    r.NodosPresionRegulada[pr].AlturaPresión = 20;
    const int sc = Anade(r.NodosSinCondicion, r.NumNodosSinCondicion, "SC1", 13, 14);
    Tubo("TUBERIA001", T::Embalse, e, T::NodoUnion, nu, 120, 0.2f, 0.0001f);
    Tubo("T2", T::NodoUnion, nu, T::Hidrante, h, 80, 0.15f, 0.0001f);
    Tubo("T3", T::NodoUnion, nu, T::NodoSinCondicion, sc, 80, 0.15f, 0.0001f);   // end left out
    Tubo("T4", T::NodoUnion, nu, T::NodoConsumoConocido, cc, 0, 0.15f, 0.0001f); // no length
    const int em = ++r.NumEmisores;
    r.Emisores[em].Cota = 70;
    r.Emisores[em].X = 15;
    r.Emisores[em].Y = 16;
    r.Emisores[em].IndConduccion =
        static_cast<std::int16_t>(Tubo("EM1", T::Hidrante, h, T::Emisor, em, 10, 0.05f, 0.0001f));
    ajustes().tipoperdidas = 9;
    // Never exported, always named.
    r.Bombas[++r.NumBombas].Id = "BOM1";
    r.ValvulasRegulacion[++r.NumValvulasRegulacion].Id = "VR1";
    r.ConsumosEnRuta[++r.NumConsumosEnRuta].Id = "GOT1";

    const auto x = Epanet::Genera(r, ajustes(), "/tmp/mapa de red.map", "14/12/2026 10:00:00");
    const auto j = Seccion(x.inp, "[JUNCTIONS]");
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j[0], "12         100.5  0  1 ");
    EXPECT_EQ(j[1], "CC.1       90  1.5  1 "); // demand in l/s; a comma in an Id becomes a point
    EXPECT_EQ(Items(j[2]), (std::vector<std::string>{"HIDRANTE10", "80", "10", "1"}));
    const auto t = Seccion(x.inp, "[TANKS]");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(Items(t[0]), (std::vector<std::string>{"B1", "203"}));
    EXPECT_EQ(Items(t[1]), (std::vector<std::string>{"E1", "150"}));
    EXPECT_EQ(Items(t[2]), (std::vector<std::string>{"PR1", "70"}));
    EXPECT_EQ(Items(t[3]), (std::vector<std::string>{"EM1", "70"})); // the emitter under its pipe's Id
    const auto p = Seccion(x.inp, "[PIPES]");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(Items(p[0]), (std::vector<std::string>{"TUBERIA001", "E1", "12", "120", "200", "0.1"}));
    EXPECT_EQ(Items(p[1]), (std::vector<std::string>{"T2", "12", "HIDRANTE10", "80", "150", "0.1"}));
    EXPECT_EQ(Items(p[2])[2], "EM1");
    EXPECT_EQ(x.omitidas, (std::vector<std::string>{"T3", "T4"}));
    EXPECT_NE(Epanet::Aviso(x).find("T3, T4"), std::string::npos);
    EXPECT_NE(
        Epanet::Aviso(x).find("No se han exportado estas bombas (la exportación no las incluye; sin ellas, "
                              "Epanet puede encontrar partes de la red aisladas):\nBOM1"),
        std::string::npos);
    EXPECT_NE(
        Epanet::Aviso(x).find("No se han exportado estas válvulas de regulación (la exportación no las "
                              "incluye; sin ellas, Epanet puede encontrar partes de la red aisladas):\nVR1"),
        std::string::npos);
    EXPECT_NE(
        Epanet::Aviso(x).find("No se han exportado estos ramales de goteo (la exportación no los "
                              "incluye; sin ellos, Epanet puede encontrar partes de la red aisladas):\nGOT1"),
        std::string::npos);
    EXPECT_EQ(Seccion(x.inp, "[PATTERNS]"), (std::vector<std::string>{"1 1"}));
    EXPECT_EQ(Seccion(x.inp, "[OPTIONS]"),
              (std::vector<std::string>{"UNITS SI", "HEADLOSS D-W", "MAP \"/tmp/mapa de red.map\""}));
    EXPECT_EQ(Lineas(x.inp).back(), "[END]");
    EXPECT_EQ(Lineas(x.inp)[1], "14/12/2026 10:00:00");
    const auto m = Lineas(x.map);
    EXPECT_EQ(m.front(), "[COORDINATES]");
    EXPECT_EQ(Items(m[2]), (std::vector<std::string>{"12", "1", "2"}));
    EXPECT_EQ(Items(m[8]), (std::vector<std::string>{"EM1", "15", "16"}));
    EXPECT_EQ(m[9], "[END]");
    // Node kinds EPANET does not know are left out of the map as well.
    EXPECT_EQ(x.map.find("SC1"), std::string::npos);
}

// Ids EPANET cannot read as the first item of a line: the nodes and pipes
// that bear them are left out and named, the pipes that end at such a node
// too (as pipes to any node left out), and no data line opens with "[".
TEST(Epanet, IdsEpanetWouldRefuseAreLeftOut) {
    RedVacia();
    Red& r = red();
    const int e = Anade(r.Embalses, r.NumEmbalses, "E1", 0, 0);
    r.Embalses[e].Lámina = 100;
    const int a = Anade(r.NodosUnion, r.NumNodosUnion, "N1", 1, 1);
    const int b = Anade(r.NodosUnion, r.NumNodosUnion, "[N2", 2, 2);
    const int h = Anade(r.Hidrantes, r.NumHidrantes, "[H]", 3, 3);
    const int c = Anade(r.NodosUnion, r.NumNodosUnion, "N3]", 4, 4); // a "[" only opening the Id counts
    Tubo("T1", T::Embalse, e, T::NodoUnion, a, 100, 0.1f, 0.0001f);
    Tubo("T2", T::NodoUnion, a, T::NodoUnion, b, 100, 0.1f, 0.0001f);
    Tubo("[T3", T::NodoUnion, a, T::NodoUnion, c, 100, 0.1f, 0.0001f);
    Tubo("T4", T::NodoUnion, a, T::Hidrante, h, 100, 0.1f, 0.0001f);
    Tubo("T[5", T::NodoUnion, a, T::NodoUnion, c, 100, 0.1f, 0.0001f);
    const auto x = Epanet::Genera(r, ajustes(), "red.map", "");
    EXPECT_EQ(x.idsNoAdmitidos, (std::vector<std::string>{"[N2", "[H]", "[T3"}));
    EXPECT_EQ(x.omitidas, (std::vector<std::string>{"T2", "T4"}));
    const auto p = Seccion(x.inp, "[PIPES]");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(Items(p[0])[0], "T1");
    EXPECT_EQ(Items(p[1])[0], "T[5");
    for (const std::string& t : {x.inp, x.map})
        for (const std::string& l : Lineas(t))
            if (!l.empty() && l[0] == '[') {
                EXPECT_NE(l.back(), ' ') << l; // section headers only; data lines end with a blank
            }
    EXPECT_EQ(x.map.find("[N2"), std::string::npos);
    EXPECT_NE(Epanet::Aviso(x).find("identificador (empieza por «[» o por comillas, o lleva espacios o "
                                    "«;»):\n[N2, [H], [T3"),
              std::string::npos)
        << Epanet::Aviso(x);
}

// A blank Id is no item to EPANET: the nodes and pipes without one are left
// out and named by kind and number, the pipes that end at such a node as
// pipes to any node left out; neither file holds a line for them.
TEST(Epanet, NodesAndPipesWithoutAnIdAreLeftOutByKindAndNumber) {
    RedVacia();
    Red& r = red();
    const int e = Anade(r.Embalses, r.NumEmbalses, "E1", 0, 0);
    r.Embalses[e].Lámina = 100;
    const int a = Anade(r.NodosUnion, r.NumNodosUnion, "N1", 1, 1);
    const int b = Anade(r.NodosUnion, r.NumNodosUnion, "", 2, 2);
    const int h = Anade(r.Hidrantes, r.NumHidrantes, "   ", 3, 3);
    Anade(r.NodosPresionRegulada, r.NumNodosPresionRegulada, "", 4, 4); // left out, as the others
    Tubo("T1", T::Embalse, e, T::NodoUnion, a, 100, 0.1f, 0.0001f);
    Tubo("T2", T::NodoUnion, a, T::NodoUnion, b, 100, 0.1f, 0.0001f);
    Tubo("", T::NodoUnion, a, T::Embalse, e, 100, 0.1f, 0.0001f);
    Tubo("T4", T::Hidrante, h, T::NodoUnion, a, 100, 0.1f, 0.0001f);
    // An emitter whose own pipe has no Id.
    r.NumEmisores = 1;
    r.Emisores[1].X = 5;
    r.Emisores[1].Y = 5;
    r.Emisores[1].IndConduccion =
        static_cast<std::int16_t>(Tubo("", T::NodoUnion, a, T::Emisor, 1, 1, 0.02f, 0.0001f));
    const auto x = Epanet::Genera(r, ajustes(), "red.map", "");
    EXPECT_EQ(x.sinId,
              (std::vector<std::string>{"nodos de unión, número 2", "hidrantes reguladores, número 1",
                                        "nodos de presión regulada, número 1", "emisores, número 1",
                                        "conducciones, número 3", "conducciones, número 5"}));
    EXPECT_TRUE(x.idsNoAdmitidos.empty());
    EXPECT_EQ(x.omitidas, (std::vector<std::string>{"T2", "T4"}));
    EXPECT_EQ(Seccion(x.inp, "[JUNCTIONS]").size(), 1u);
    EXPECT_EQ(Seccion(x.inp, "[TANKS]").size(), 1u);
    const auto p = Seccion(x.inp, "[PIPES]");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Items(p[0])[0], "T1");
    EXPECT_EQ(Lineas(x.map).size(), 5u); // the header, a blank line, E1, N1 and "[END]"
    for (const std::string& t : {x.inp, x.map})
        for (const std::string& l : Lineas(t))
            EXPECT_TRUE(l.empty() || l[0] != ' ') << l;
    EXPECT_NE(
        Epanet::Aviso(x).find("No se han exportado estos nodos y conducciones, pues no tienen identificador "
                              "y Epanet no los admitiría:\nnodos de unión, número 2; hidrantes "
                              "reguladores, número 1; nodos de presión regulada, número 1; emisores, "
                              "número 1; conducciones, número 3; conducciones, número 5"),
        std::string::npos)
        << Epanet::Aviso(x);
}

TEST(Epanet, FrictionLawDecidesTheHeadlossOption) {
    RedVacia();
    Red& r = red();
    const int e = Anade(r.Embalses, r.NumEmbalses, "E", 0, 0);
    const int n = Anade(r.NodosUnion, r.NumNodosUnion, "N", 1, 0);
    Tubo("T", T::Embalse, e, T::NodoUnion, n, 100, 0.1f, 130);
    struct Caso {
        float ley;
        const char* opcion;
        const char* rugosidad;
        bool aviso;
    } casos[] = {{2, "HEADLOSS H-W", "130", false},
                 {3, "HEADLOSS H-W", "130", false},
                 {8, "HEADLOSS D-W", "130000", false},
                 {9, "HEADLOSS D-W", "130000", false},
                 {4, "HEADLOSS D-W", "130000", true}};
    for (const auto& c : casos) {
        ajustes().tipoperdidas = c.ley;
        const auto x = Epanet::Genera(r, ajustes(), "m.map", "");
        EXPECT_EQ(Seccion(x.inp, "[OPTIONS]")[1], c.opcion) << c.ley;
        EXPECT_EQ(Items(Seccion(x.inp, "[PIPES]")[0]).back(), c.rugosidad) << c.ley;
        EXPECT_EQ(x.leyNoAdmitida, c.aviso) << c.ley;
    }
}

TEST(Epanet, AnEmptyNetworkStillGivesBothFiles) {
    RedVacia();
    const auto x = Epanet::Genera(red(), ajustes(), "m.map", "");
    EXPECT_TRUE(Seccion(x.inp, "[JUNCTIONS]").empty());
    EXPECT_EQ(Lineas(x.inp).back(), "[END]");
    EXPECT_EQ(x.map, "[COORDINATES]\r\n\r\n[END]\r\n");
}

TEST(Epanet, ExistingFilesAreReplacedOnlyWhenBothAreWritten) {
    const auto d = prueba::CarpetaNueva("epanet_escribe");
    const auto inp = d / "red.inp", map = d / "red.map";
    std::ofstream(inp) << "viejo";
    Epanet::Exportacion x;
    x.inp = "nuevo inp";
    x.map = "nuevo map";
    std::string error;
    EXPECT_FALSE(Epanet::Escribe(x, inp, d / "no" / "existe.map", &error));
    EXPECT_NE(error.find("existe.map"), std::string::npos);
    std::ifstream f(inp);
    std::string s;
    std::getline(f, s);
    EXPECT_EQ(s, "viejo");
    EXPECT_TRUE(Epanet::Escribe(x, inp, map));
    std::ifstream g(inp);
    std::getline(g, s);
    EXPECT_EQ(s, "nuevo inp");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d), std::filesystem::directory_iterator()),
              2);
}

// A failed export leaves both old files as they were, whichever of the two
// cannot be put in place, and one file named twice is refused.
TEST(Epanet, AFailedExportLeavesBothOldFiles) {
    namespace fs = std::filesystem;
    const auto d = prueba::CarpetaNueva("epanet_ambos");
    Epanet::Exportacion x;
    x.inp = "nuevo inp";
    x.map = "nuevo map";
    auto lee = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    struct Caso {
        const char* que;
        std::string inp, map;          // names under d
        std::function<void()> prepara; // after the old files are there
        const char* fallido;           // the file the error names
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        // The map's name is a folder: its rename fails after the input file's.
        {"mapa carpeta", "red.inp", "carpeta", [&] { fs::create_directories(d / "carpeta"); }, "carpeta",
         "no se pudo sustituir el fichero"},
        {"mapa de sólo lectura", "red.inp", "red.map",
         [&] { fs::permissions(d / "red.map", fs::perms(0444)); }, "red.map", MotivoSoloLectura},
        {"entrada de sólo lectura", "red.inp", "red.map",
         [&] { fs::permissions(d / "red.inp", fs::perms(0444)); }, "red.inp", MotivoSoloLectura},
        {"el mismo nombre", "red.inp", "red.inp", [] {}, "red.inp", Epanet::MotivoMismoFichero},
        {"el mismo fichero por enlace", "red.inp", "enlace.map",
         [&] { fs::create_symlink("red.inp", d / "enlace.map"); }, "enlace.map", Epanet::MotivoMismoFichero},
        // A link to a file not there yet names the file the export would create.
        {"el mapa, enlace roto a la entrada", "nueva.inp", "enlace.map",
         [&] { fs::create_symlink("nueva.inp", d / "enlace.map"); }, "enlace.map",
         Epanet::MotivoMismoFichero},
        {"la entrada, enlace roto al mapa", "enlace.inp", "nuevo.map",
         [&] { fs::create_symlink("nuevo.map", d / "enlace.inp"); }, "nuevo.map", Epanet::MotivoMismoFichero},
        {"enlaces rotos al mismo fichero", "enlace.inp", "enlace.map",
         [&] {
             fs::create_symlink("nuevo", d / "enlace.inp");
             fs::create_symlink(d / "sub" / ".." / "nuevo", d / "enlace.map");
             fs::create_directories(d / "sub");
         },
         "enlace.map", Epanet::MotivoMismoFichero},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        for (const auto& e : fs::directory_iterator(d))
            fs::remove_all(e.path());
        std::ofstream(d / "red.inp") << "viejo inp";
        std::ofstream(d / "red.map") << "viejo map";
        c.prepara();
        std::vector<std::string> antes;
        for (const auto& e : fs::directory_iterator(d))
            antes.push_back(e.path().filename().string());
        std::sort(antes.begin(), antes.end());
        std::string error;
        EXPECT_FALSE(Epanet::Escribe(x, d / c.inp, d / c.map, &error));
        EXPECT_EQ(error.rfind((d / c.fallido).string() + "\n", 0), 0u) << error;
        EXPECT_NE(error.find(c.motivo), std::string::npos) << error;
        EXPECT_EQ(lee(d / "red.inp"), "viejo inp");
        EXPECT_EQ(lee(d / "red.map"), "viejo map");
        std::vector<std::string> despues;
        for (const auto& e : fs::directory_iterator(d))
            despues.push_back(e.path().filename().string());
        std::sort(despues.begin(), despues.end());
        EXPECT_EQ(despues, antes);
        fs::permissions(d / "red.inp", fs::perms(0644));
        fs::permissions(d / "red.map", fs::perms(0644));
    }
}

// A write that fails part way (a full disk, a limit on the size of files)
// gives the system's reason, and both old files stay.
TEST(Epanet, AFailedWriteSaysTheSystemsReason) {
    namespace fs = std::filesystem;
    const auto d = prueba::CarpetaNueva("epanet_limite");
    std::ofstream(d / "red.inp") << "viejo inp";
    std::ofstream(d / "red.map") << "viejo map";
    Epanet::Exportacion x;
    x.inp = std::string(5000, 'i');
    x.map = "nuevo map";
    const auto anterior = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    const rlimit corto{1000, lim.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &corto);
    std::string error;
    const bool ok = Epanet::Escribe(x, d / "red.inp", d / "red.map", &error);
    ::setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, anterior);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, (d / "red.inp").string() + "\nerror de escritura: " + std::strerror(EFBIG));
    std::string s;
    LeeFicheroEntero(d / "red.inp", s);
    EXPECT_EQ(s, "viejo inp");
    LeeFicheroEntero(d / "red.map", s);
    EXPECT_EQ(s, "viejo map");
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 2);
}

TEST(Epanet, EpanetLoadsTheExampleNetwork) {
    if (!HayEpanet()) GTEST_SKIP() << "epanet-js no está instalado (scripts/deps.sh)";
    const auto d = prueba::CarpetaNueva("epanet_ejemplo");
    ASSERT_TRUE(
        ficheros::LeeFicheroInicializacion(std::filesystem::path(OMBREX_SOURCE_DIR) / "data" / "ombrex.ini"));
    ficheros::VaciaParaLectura(red());
    ejemplo::ConstruyeRedEjemplo(red());
    const auto x = Epanet::Genera(red(), ajustes(), (d / "ejemplo.map").string(), "hoy");
    ASSERT_TRUE(Epanet::Escribe(x, d / "ejemplo.inp", d / "ejemplo.map"));
    int codigo = -1;
    std::string salida;
    const auto alturas = EjecutaEpanet(d / "ejemplo.inp", codigo, salida);
    // EPANET reads the files without an input error. The export leaves the
    // pump and the reducing valve out, so the sector behind the valve has no
    // source in EPANET: reading succeeds, solving may not.
    ASSERT_TRUE(codigo == 0 || codigo == 3) << salida;
    ASSERT_GT(red().NumValvulasRegulacion, 0);
    if (codigo == 3) return;
    // Every exported node is there, with a head.
    EXPECT_EQ(alturas.size(), static_cast<std::size_t>(red().NumNodosUnion + red().NumHidrantes +
                                                       red().NumNodosConsumoConocido + red().NumBalsas +
                                                       red().NumEmbalses + red().NumEmisores));
    EXPECT_DOUBLE_EQ(alturas.at("BALSA"), 143.0);
}

namespace {

// Reservoirs, a pond, a regulated-pressure node, junctions, known consumptions
// and hydrants that deliver their demand, joined by open pipes that all carry
// turbulent flow.
void RedExportable(float ley, float rugosidad) {
    RedVacia();
    Red& r = red();
    ajustes().tipoperdidas = ley;
    const int e = Anade(r.Embalses, r.NumEmbalses, "E1", 0, 0);
    r.Embalses[e].Lámina = 100;
    const int b = Anade(r.Balsas, r.NumBalsas, "B1", 600, 0);
    r.Balsas[b].Cota = 95;
    r.Balsas[b].NivInicial = r.Balsas[b].NivActual = 2;
    r.Balsas[b].NivMax = 5;
    const int pr = Anade(r.NodosPresionRegulada, r.NumNodosPresionRegulada, "PR1", 100, 100);
    r.NodosPresionRegulada[pr].Cota = 60;
    r.NodosPresionRegulada[pr].AlturaPresión = 20;
    int n[4];
    for (int i = 1; i <= 3; ++i) {
        n[i] =
            Anade(r.NodosUnion, r.NumNodosUnion, "N" + std::to_string(i), 150.0f * static_cast<float>(i), 0);
        r.NodosUnion[n[i]].Cota = 50 - 2.0f * static_cast<float>(i);
    }
    auto hid = [&](const char* id, float q) {
        const int h = Anade(r.Hidrantes, r.NumHidrantes, id, 0, 200);
        r.Hidrantes[h].Cota = 40;
        r.Hidrantes[h].Demanda = r.Hidrantes[h].Dotación = q;
        r.Hidrantes[h].PresiónConsigna = 5;
        return h;
    };
    auto cc = [&](const char* id, float q) {
        const int c = Anade(r.NodosConsumoConocido, r.NumNodosConsumoConocido, id, 0, 300);
        r.NodosConsumoConocido[c].Cota = 42;
        r.NodosConsumoConocido[c].Demanda = r.NodosConsumoConocido[c].Dotación = q;
        return c;
    };
    const int h1 = hid("H1", 0.012f), h2 = hid("H2", 0.016f);
    const int c1 = cc("C1", 0.006f), c2 = cc("C2", 0.008f);
    Tubo("T1", T::Embalse, e, T::NodoUnion, n[1], 300, 0.2f, rugosidad);
    Tubo("T2", T::NodoUnion, n[1], T::NodoUnion, n[2], 250, 0.15f, rugosidad);
    Tubo("T3", T::NodoUnion, n[2], T::Hidrante, h1, 120, 0.1f, rugosidad);
    Tubo("T4", T::NodoUnion, n[2], T::NodoConsumoConocido, c1, 150, 0.08f, rugosidad);
    Tubo("T5", T::NodoUnion, n[2], T::NodoUnion, n[3], 200, 0.1f, rugosidad);
    Tubo("T6", T::NodoUnion, n[3], T::Hidrante, h2, 100, 0.1f, rugosidad);
    Tubo("T7", T::NodoUnion, n[3], T::NodoConsumoConocido, c2, 90, 0.08f, rugosidad);
    Tubo("T8", T::Balsa, b, T::NodoUnion, n[3], 400, 0.1f, rugosidad);
    Tubo("T9", T::NodoUnion, n[1], T::NodoPresionRegulada, pr, 200, 0.1f, rugosidad);
}

// Our heads by Id after a steady calculation.
std::map<std::string, double> AlturasPropias() {
    std::map<std::string, double> h;
    const Red& r = red();
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        h[texto::Recorta(r.NodosUnion[i].Id.str())] = r.NodosUnion[i].AlturaPiezomCalc;
    for (int i = 1; i <= r.NumHidrantes; ++i)
        h[texto::Recorta(r.Hidrantes[i].Id.str())] = r.Hidrantes[i].AltPiezCalc;
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        h[texto::Recorta(r.NodosConsumoConocido[i].Id.str())] = r.NodosConsumoConocido[i].AltPiezCalc;
    return h;
}

void Compara(float ley, float rugosidad, bool relativa) {
    if (!HayEpanet()) GTEST_SKIP() << "epanet-js no está instalado (scripts/deps.sh)";
    UiGuion ui;
    RedExportable(ley, rugosidad);
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    for (int i = 1; i <= red().NumConducciones; ++i)
        ASSERT_GE(red().Conducciones[i].Reynolds, 4000.0f) << red().Conducciones[i].Id.str();
    for (int i = 1; i <= red().NumHidrantes; ++i)
        ASSERT_FLOAT_EQ(red().Hidrantes[i].ConsumoCalc, red().Hidrantes[i].Demanda);
    const auto propias = AlturasPropias();

    const auto d = prueba::CarpetaNueva("epanet_ley" + std::to_string(static_cast<int>(ley)));
    const auto x = Epanet::Genera(red(), ajustes(), (d / "red.map").string(), "");
    ASSERT_TRUE(Epanet::Escribe(x, d / "red.inp", d / "red.map"));
    int codigo = -1;
    std::string salida;
    const auto epanet = EjecutaEpanet(d / "red.inp", codigo, salida);
    ASSERT_EQ(codigo, 0) << salida;
    const double fuente = 100.0;
    for (const auto& [id, h] : propias) {
        ASSERT_TRUE(epanet.count(id)) << id << "\n" << salida;
        if (relativa) {
            // Head loss below the reservoir, within 3 %.
            const double nuestra = fuente - h, suya = fuente - epanet.at(id);
            EXPECT_NEAR(suya, nuestra, 0.03 * std::fabs(nuestra)) << id;
        } else {
            EXPECT_NEAR(epanet.at(id), h, 0.05) << id;
        }
    }
}

// The example network of folder `d` read as the program reads it, under the
// shipped initialisation file.
void LeeElEjemplo(const std::filesystem::path& d, UiGuion& ui) {
    ASSERT_TRUE(
        ficheros::LeeFicheroInicializacion(std::filesystem::path(OMBREX_SOURCE_DIR) / "data" / "ombrex.ini"));
    ficheros::VaciaParaLectura(red());
    ASSERT_TRUE(ficheros::AbreRed(d / "ejemplo.red").correcta) << ui.Ultimo();
}

// The trimmed Ids of the pipes that end at junction `nodo`, `salvo` aside:
// the export leaves them out with the junction.
std::vector<std::string> ConduccionesEnLaUnion(const Red& r, int nodo, int salvo = 0) {
    std::vector<std::string> ids;
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& c = r.Conducciones[i];
        if (i != salvo && ((c.TipoNodoInicial == T::NodoUnion && c.IndNodoInicial == nodo) ||
                           (c.TipoNodoFinal == T::NodoUnion && c.IndNodoFinal == nodo)))
            ids.push_back(texto::Recorta(c.Id.str()));
    }
    return ids;
}

// Opens `fichero` in the program as main builds it, exports it to EPANET from the
// menu item into `d` (red.inp and red.map) and gives what the program said.
std::string ExportaDesdeElMenu(const std::filesystem::path& fichero, const std::filesystem::path& d,
                               UiGuion& ui) {
    arranque::Programa p;
    p.mostrar = true;
    EXPECT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(fichero.string())}), -1) << ui.Ultimo();
    if (!p.ventana) return {};
    std::vector<std::string> rutas{(d / "red.inp").string(), (d / "red.map").string()};
    p.ventana->comandos.enlaces.DialogoGuardar = [&rutas](const DialogoFichero&) {
        std::string s = rutas.front();
        rutas.erase(rutas.begin());
        return s;
    };
    p.ventana->Accion("epanet")->trigger();
    EXPECT_TRUE(rutas.empty());
    return ui.Ultimo();
}

} // namespace

TEST(Epanet, HeadsAgreeWithOursUnderHazenWilliams) {
    Compara(3, 130, false);
}

TEST(Epanet, HeadLossesAgreeWithOursUnderDarcyWeisbach) {
    Compara(9, 0.0001f, true);
}

// An Id that opens with "[" is a section header to EPANET, which then refuses
// the whole file: from the menu item, the export leaves such nodes and pipes
// out (and the pipes that end at them), names them, and EPANET reads the file.
TEST(Epanet, IdsEpanetWouldTakeForASectionAreLeftOutAndNamed) {
    if (!HayEpanet()) GTEST_SKIP() << "epanet-js no está instalado (scripts/deps.sh)";
    prueba::App();
    UiGuion ui;
    const auto d = prueba::CarpetaConEjemplo("epanet_corchete");
    ASSERT_NO_FATAL_FAILURE(LeeElEjemplo(d, ui));
    Red& r = red();
    ASSERT_GE(r.NumNodosUnion, 2);
    ASSERT_GE(r.NumConducciones, 2);
    r.NodosUnion[1].Id = "[N1";
    r.Conducciones[2].Id = "[T2]";
    // The pipes that end at the junction cannot be exported either.
    const auto aisladas = ConduccionesEnLaUnion(r, 1, 2);
    ASSERT_FALSE(aisladas.empty());
    ASSERT_TRUE(ficheros::GuardaRed(d / "corchete.red")) << ui.Ultimo();

    const std::string aviso = ExportaDesdeElMenu(d / "corchete.red", d, ui);
    EXPECT_NE(
        aviso.find("No se han exportado estos nodos y conducciones, pues Epanet no admitiría su "
                   "identificador (empieza por «[» o por comillas, o lleva espacios o «;»):\n[N1, [T2]"),
        std::string::npos)
        << aviso;
    for (const auto& id : aisladas)
        EXPECT_NE(aviso.find(id), std::string::npos) << id << "\n" << aviso;
    int codigo = -1;
    std::string salida;
    const auto alturas = EjecutaEpanet(d / "red.inp", codigo, salida);
    // Read without an input error (the sector behind the example's valve has no source in EPANET).
    EXPECT_TRUE(codigo == 0 || codigo == 3) << salida;
    EXPECT_EQ(alturas.count("[N1"), 0u);
}

// A junction without an Id (the digitisation import accepts one), exported
// from the menu item: it is left out and named by kind and number, the pipes
// at it too, and EPANET reads the file.
TEST(Epanet, AJunctionWithoutAnIdIsLeftOutFromTheMenu) {
    if (!HayEpanet()) GTEST_SKIP() << "epanet-js no está instalado (scripts/deps.sh)";
    prueba::App();
    UiGuion ui;
    const auto d = prueba::CarpetaConEjemplo("epanet_blanco");
    ASSERT_NO_FATAL_FAILURE(LeeElEjemplo(d, ui));
    Red& r = red();
    ASSERT_GE(r.NumNodosUnion, 2);
    const std::string id = texto::Recorta(r.NodosUnion[2].Id.str());
    r.NodosUnion[2].Id = "";
    const auto aisladas = ConduccionesEnLaUnion(r, 2);
    ASSERT_FALSE(aisladas.empty());
    ASSERT_TRUE(ficheros::GuardaRed(d / "blanco.red")) << ui.Ultimo();

    const std::string aviso = ExportaDesdeElMenu(d / "blanco.red", d, ui);
    EXPECT_NE(aviso.find("No se han exportado estos nodos y conducciones, pues no tienen identificador y "
                         "Epanet no los admitiría:\nnodos de unión, número 2"),
              std::string::npos)
        << aviso;
    for (const auto& t : aisladas)
        EXPECT_NE(aviso.find(t), std::string::npos) << t << "\n" << aviso;
    int codigo = -1;
    std::string salida;
    const auto alturas = EjecutaEpanet(d / "red.inp", codigo, salida);
    // Read without an input error (the sector behind the example's valve has no source in EPANET).
    EXPECT_TRUE(codigo == 0 || codigo == 3) << salida;
    EXPECT_FALSE(alturas.empty()) << salida;
    EXPECT_EQ(alturas.count(id), 0u);
}
