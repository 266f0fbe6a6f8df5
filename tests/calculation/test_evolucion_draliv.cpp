// The example network over a day through the real extended-period library:
// the pump fills the pond until a rule stops it, and the dumped last instant
// replays in kalvet16t to the same values.
#include "EvolucionPrueba.h"
#include "RedEjemplo.h"
#include "UiGuion.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

#ifdef OMBREX_DRALIV_DIR

std::vector<std::vector<double>> Filas(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::vector<std::vector<double>> filas;
    std::string linea;
    while (std::getline(f, linea)) {
        std::istringstream is(linea);
        is.imbue(std::locale::classic());
        std::vector<double> v;
        double x;
        while (is >> x)
            v.push_back(x);
        filas.push_back(v);
    }
    return filas;
}

// The example network for a run through the real step library.
void EjemploConDraliv() {
    draliv::SustituyeDraliv(nullptr);
    draliv::SustituyeMirvatel(nullptr);
    draliv::Descarga();
    RedVacia(80);
    red().MaxIntervalos = 100;
    red().MaxConsignas = 25;
    ejemplo::ConstruyeRedEjemplo(red());
}

TEST_F(PruebaEvolucion, ExampleNetworkOverADayThroughDraliv) {
    UiGuion ui;
    Entorno bibliotecas("OMBREX_LIB_DIR", OMBREX_DRALIV_DIR);
    EjemploConDraliv();
    Red& r = red();
    ASSERT_EQ(r.NumBombas, 1);
    ASSERT_EQ(r.NumBalsas, 1);

    // Hourly instants; every hydrant irrigates from 09:00 to 17:00 and one in
    // four also at night; the pump may always run, and stops while the pond
    // is above 3,4 m.
    Intervalos(24);
    MatrizPatron& p = patrones().PatronApertura;
    const int nk = r.NumNodosConsumoConocido;
    for (int i = 1; i <= r.NumHidrantes; ++i)
        for (int j = 1; j <= 24; ++j)
            p(nk + i, j) = (j >= 10 && j <= 17) || i % 4 == 2 ? 1 : 0;
    r.Consignas.Redimensiona(25);
    r.TextosConsignas.Redimensiona(25);
    r.Consignas[1] = {0, 0, "BOMBA1", 0, "BALSA", 0, 1, 3.4f};
    r.NumConsignas = 1;

    EXPECT_FALSE(evolu().PulsaEjecutar(false)); // a mouse click: dump the last instant
    ASSERT_TRUE(evolu().Ejecutar());
    for (const auto& d : ui.dichos)
        ADD_FAILURE() << d.titulo << ": " << d.texto;
    ASSERT_TRUE(ui.dichos.empty());
    ASSERT_EQ(Alarmas::EstadosRed().NuAl, 24);

    std::vector<float> nivel, energia, potencia;
    for (int k = 1; k <= 24; ++k) {
        ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
        nivel.push_back(r.Balsas[1].NivActual);
        energia.push_back(r.Bombas[1].Energia);
        potencia.push_back(r.Bombas[1].Potencia);
    }
    int paradas = 0, marchas = 0;
    for (int k = 0; k < 24; ++k) {
        const float antes = k == 0 ? 0.0f : energia[static_cast<std::size_t>(k - 1)];
        const float p_k = potencia[static_cast<std::size_t>(k)];
        EXPECT_NEAR(energia[static_cast<std::size_t>(k)] - antes, p_k, 1e-3f * std::max(1.0f, p_k)) << k + 1;
        if (p_k == 0.0f) {
            ++paradas;
        } else {
            ++marchas;
            EXPECT_GT(p_k, 20.0f);
        }
    }
    EXPECT_GT(paradas, 0);
    EXPECT_GT(marchas, 0);
    // The pond fills while only the pump works, and the levels move.
    EXPECT_GT(nivel[0], 3.0f);
    EXPECT_GT(nivel[3], nivel[0]);
    EXPECT_LT(nivel[16], nivel[8]);
    // The rule held: the pump ran no instant after one ending above 3,4 m.
    for (std::size_t k = 1; k < 24; ++k)
        if (nivel[k - 1] > 3.4f) {
            EXPECT_EQ(potencia[k], 0.0f) << k + 1;
        }

    // Replay of the dumped last instant.
    ASSERT_TRUE(std::filesystem::exists(carpeta_ / "vepalla.txt"));
    const std::string orden = "cd '" + carpeta_.string() + "' && '" OMBREX_KALVET16T "' > kalvet.txt 2>&1";
    ASSERT_EQ(std::system(orden.c_str()), 0);
    const auto filas = Filas(carpeta_ / "venpaca.txt");
    const int nn = r.NumNodosUnion + r.NumEmbalses + r.NumNodosConsumoConocido + r.NumEmisores;
    const int balsa = 1 + nn + r.NumHidrantes + r.NumConducciones + r.NumBombas + r.NumValvulasRegulacion;
    ASSERT_GT(static_cast<int>(filas.size()), balsa);
    EXPECT_EQ(filas[0].at(2), 0.0); // MS
    ASSERT_TRUE(Alarmas::LeeCasoMalo(24));
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        EXPECT_NEAR(filas[static_cast<std::size_t>(i)].at(1), r.NodosUnion[i].AlturaPiezomCalc, 1e-3) << i;
    EXPECT_NEAR(filas[static_cast<std::size_t>(balsa)].at(0), r.Balsas[1].Cota + r.Balsas[1].NivActual, 1e-3);
}

TEST_F(PruebaEvolucion, ExampleNetworkWithFewOrNoOutletsOpenRunsTheWholeDay) {
    // With few outlets open, or none, the sector behind the reducing valve
    // stands at rest; every instant must solve all the same.
    struct Caso {
        const char* nombre;
        bool (*abierto)(const std::string& id, int instante);
    };
    const Caso casos[] = {
        {"every outlet from 09:00 to 17:00, at night only the farmstead and the first two hydrants",
         [](const std::string& id, int j) { return (j >= 10 && j <= 17) || id == "GRANJA" || id == "H1" || id == "H2"; }},
        {"every outlet closed all day", [](const std::string&, int) { return false; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        UiGuion ui;
        Entorno bibliotecas("OMBREX_LIB_DIR", OMBREX_DRALIV_DIR);
        EjemploConDraliv();
        Red& r = red();
        Intervalos(24);
        MatrizPatron& p = patrones().PatronApertura;
        const int nk = r.NumNodosConsumoConocido;
        for (int j = 1; j <= 24; ++j) {
            for (int i = 1; i <= nk; ++i)
                p(i, j) = c.abierto(r.NodosConsumoConocido[i].Id.Recortado(), j) ? 1 : 0;
            for (int i = 1; i <= r.NumHidrantes; ++i)
                p(nk + i, j) = c.abierto(r.Hidrantes[i].Id.Recortado(), j) ? 1 : 0;
        }
        r.Consignas.Redimensiona(25);
        r.TextosConsignas.Redimensiona(25);
        r.Consignas[1] = {0, 0, "BOMBA1", 0, "BALSA", 0, 1, 3.4f};
        r.NumConsignas = 1;

        EXPECT_TRUE(evolu().Ejecutar());
        for (const auto& d : ui.dichos)
            ADD_FAILURE() << d.titulo << ": " << d.texto;
        EXPECT_EQ(Alarmas::EstadosRed().NuAl, 24);
        // At night the valve holds its sector at rest at its set head.
        if (!Alarmas::LeeCasoMalo(3)) {
            ADD_FAILURE() << "instant 3 was not saved";
            continue;
        }
        const auto& v = r.ValvulasRegulacion[1];
        EXPECT_EQ(v.Estado, 1);
        EXPECT_EQ(v.Caudal, 0.0f);
    }
}

#endif

} // namespace
