// Every way a network comes in (the network file, the previous generation's
// text network, digitisation, the network database, the merge) lets in
// exactly what the network file opens once saved: negative coordinates pass,
// and are stored as read; what the open would refuse after a save is refused.
#include "CarpetaEfimera.h"
#include "FicherosPrueba.h"
#include "UiGuion.h"
#include "basedato.h"
#include "digitaliza.h"
#include "ficheros_red.h"
#include "fusion.h"

#include <charconv>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ombrex;
namespace fs = std::filesystem;

namespace {

enum class Via { Red, Anterior, Digitalizacion, BaseDatos, Union };

std::string Num(float v) {
    char b[32];
    return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}

// Junctions NU1 at (x, y) and NU2 at (100, y2), one pipe between them with
// a bend at NU2's height, a map comment above NU1.
Red Red2(float x, float y, float y2) {
    Red r = prueba::RedVacia();
    r.NumNodosUnion = 2;
    r.NodosUnion[1].X = x, r.NodosUnion[1].Y = y, r.NodosUnion[1].Id = "NU1";
    r.NodosUnion[2].X = 100, r.NodosUnion[2].Y = y2, r.NodosUnion[2].Id = "NU2";
    r.NumConducciones = 1;
    r.Conducciones[1] = prueba::Extremos<RegConduccion>(0, 1, 0, 2, "T1");
    r.Conducciones[1].Longitud = 50;
    r.Conducciones[1].NumVertices = 1;
    r.Conducciones[1].Vertices.Redimensiona(1);
    r.Conducciones[1].Vertices[1] = {x / 2 + 50, y2, 0};
    r.NumComentarios = 1;
    for (auto* c : {&r.XComentarios, &r.YComentarios})
        c->Redimensiona(1);
    r.XComentarios[1] = x, r.YComentarios[1] = y2;
    r.Vista.MapXMax = 1000, r.Vista.MapYMax = 500, r.Vista.XVis = 1000, r.Vista.YVis = 500;
    return r;
}

// Every coordinate a network file stores, as stored: the map's extent and
// visible extent, the nodes, the pipe bends and the map comments.
std::vector<float> Coordenadas(const fs::path& f) {
    Red r = prueba::RedVacia();
    Ajustes a;
    ficheros::LeeRedBytes(prueba::LeeFicheroEntero(f), r, a, nullptr, false);
    std::vector<float> c = {r.Vista.MapXMax, r.Vista.MapYMax, r.Vista.XVis, r.Vista.YVis};
    CadaPosicionNodo(r, [&](float x, float y) { c.insert(c.end(), {x, y}); });
    for (int i = 1; i <= r.NumConducciones; ++i)
        for (int v = 1; v <= r.Conducciones[i].NumVertices; ++v)
            c.insert(c.end(), {r.Conducciones[i].Vertices[v].X, r.Conducciones[i].Vertices[v].Y});
    for (int i = 1; i <= r.NumComentarios; ++i)
        c.insert(c.end(), {r.XComentarios[i], r.YComentarios[i]});
    return c;
}

// The same two junctions as the previous generation wrote them.
std::string Anterior(float x, float y, float y2) {
    return "1000.5, 500, 1000, 500, 100\n2\n1 " + Num(x) + " " + Num(y) + " 5 0 95 0 0 1 A\n2 100 " +
           Num(y2) +
           " 5 0 90 0 0 2 B\n1\n1 1 2 50 0.2 0.0001 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 21 T\n"
           "50, 1, 0.001, 0.01\n2, 1, 1, 0.0001\n0.001, 1000, 8\n";
}

// Brings the network in by `via`; true when it was let in. `abierto` is the
// network file that was opened, when one was.
bool Entra(Via via, const fs::path& dir, float x, float y, float y2, Red& r, Ajustes& a, fs::path& abierto) {
    Red origen = Red2(x, y, y2);
    switch (via) {
    case Via::Red: {
        prueba::EscribeFichero(dir / "red.red", ficheros::BytesRed(origen, a));
        abierto = dir / "red.red";
        return ficheros::AbreRed(dir / "red.red", r, a).correcta;
    }
    case Via::Anterior:
        prueba::EscribeFichero(dir / "anterior.red", Anterior(x, y, y2));
        return ficheros::AbreRed(dir / "anterior.red", r, a).correcta;
    case Via::Digitalizacion:
        return NETS::ImportaNodosDeTexto("NU1," + Num(x) + "," + Num(y) + ",0\nNU2,100," + Num(y2) + ",0\n",
                                         dir / "puntos.dig", {}, r)
            .correcta;
    case Via::BaseDatos: {
        if (!basedato::EscribeBaseDatosRed(dir / "red.mdb", origen, false)) return false;
        return basedato::ImportaRedAccess(dir / "red.mdb", r, a) == basedato::Importacion::Correcta;
    }
    case Via::Union: {
        Red otra = prueba::RedVacia();
        otra.NumNodosUnion = 1;
        otra.NodosUnion[1].X = 500, otra.NodosUnion[1].Y = 400, otra.NodosUnion[1].Id = "N";
        prueba::EscribeFichero(dir / "uno.red", ficheros::BytesRed(origen, a));
        prueba::EscribeFichero(dir / "dos.red", ficheros::BytesRed(otra, a));
        if (!proceso::UneRedes(dir / "uno.red", dir / "dos.red", dir / "union.red", "A", "B",
                               prueba::RedVacia(10)))
            return false;
        abierto = dir / "union.red";
        return ficheros::AbreRed(dir / "union.red", r, a).correcta;
    }
    }
    return false;
}

TEST(EntradasRed, EachWayInLetsInWhatTheNetworkFileOpensAfterASave) {
    const prueba::CarpetaEfimera carpeta("ombrex_entradas_");
    const fs::path& dir = carpeta.ruta;
    struct Caso {
        const char* nombre;
        float x, y, y2;
        bool entra;
    } casos[] = {
        {"X negativa", -50, 10, 100, true},
        {"Y negativa", 10, -50, 100, true},
        {"X e Y negativas", -50, -50, 100, true},
        // The smallest shift would have put the junction at 0 just above 0.
        {"Y negativa junto a cero", 10, -9.5e-10f, 0, true},
        // Shifts whose sums are not exact in single precision.
        {"Y negativa lejana", 10, -1234.56f, 1200, true},
        {"X negativa lejana", -1234.56f, 10, 1199.99f, true},
        {"Y negativa de un milímetro", 0.3f, -0.001f, 0.7f, true},
        {"Y diminuta", 10, 1e-20f, 100, false},
    };
    for (const Caso& c : casos)
        for (Via via : {Via::Red, Via::Anterior, Via::Digitalizacion, Via::BaseDatos, Via::Union}) {
            SCOPED_TRACE(std::string(c.nombre) + ", vía " + std::to_string(static_cast<int>(via)));
            fs::remove_all(dir);
            fs::create_directories(dir);
            UiGuion ui;
            Red r = prueba::RedVacia();
            Ajustes a;
            fs::path abierto;
            ASSERT_EQ(Entra(via, dir, c.x, c.y, c.y2, r, a, abierto), c.entra) << ui.Ultimo();
            if (!c.entra) {
                EXPECT_EQ(Module3::NumNodos(r), 0);
                // The database import leaves its message to the command.
                if (via == Via::BaseDatos) continue;
                ASSERT_FALSE(ui.dichos.empty());
                // The file is of this version: the refusal does not say otherwise.
                EXPECT_EQ(ui.Ultimo().find("versión"), std::string::npos) << ui.Ultimo();
                continue;
            }
            EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
            // An import keeps the coordinates as read; the network file moves
            // them by a shift it takes off again on saving.
            EXPECT_NEAR(r.NodosUnion[1].X + std::min(r.XMinimaLeida, 0.0f), c.x, 1e-5);
            EXPECT_NEAR(r.NodosUnion[1].Y + std::min(r.YMinimaLeida, 0.0f), c.y, 1e-5);
            ASSERT_TRUE(ficheros::GuardaRed(dir / "guardada.red", r, a)) << ui.Ultimo();
            // Saved with no edit, every coordinate is stored as it came in.
            const std::vector<float> guardadas = Coordenadas(dir / "guardada.red");
            if (!abierto.empty()) {
                EXPECT_EQ(guardadas, Coordenadas(abierto));
            }
            ASSERT_GE(guardadas.size(), 8u);
            EXPECT_EQ(guardadas[4], c.x);
            EXPECT_EQ(guardadas[5], c.y);
            EXPECT_EQ(guardadas[6], 100);
            EXPECT_EQ(guardadas[7], c.y2);
            Red l = prueba::RedVacia();
            Ajustes b;
            ASSERT_TRUE(ficheros::AbreRed(dir / "guardada.red", l, b).correcta) << ui.Ultimo();
            EXPECT_TRUE(ficheros::CompruebaRed(l, b));
            // Saved again, the file is the same: the shift came off exactly.
            const std::string guardada = prueba::LeeFicheroEntero(dir / "guardada.red");
            ASSERT_TRUE(ficheros::GuardaRed(dir / "otra.red", l, b));
            EXPECT_TRUE(prueba::LeeFicheroEntero(dir / "otra.red") == guardada);
        }
}

// The shift leaves the lowest point at 1e-10 or above, in single precision.
TEST(EntradasRed, TheShiftLeavesTheLowestPointWhereTheTestPassesIt) {
    for (float minimo : {-1e-30f, -9.5e-10f, -1e-10f, -1.0f, -50.0f, -123456.7f, -1e14f}) {
        SCOPED_TRACE(minimo);
        const float s = ficheros::DesplazamientoLectura(minimo);
        EXPECT_TRUE(ficheros::ValorPlausible(static_cast<float>(minimo + static_cast<double>(s))));
        EXPECT_TRUE(ficheros::ValorPlausible(static_cast<float>(0 + static_cast<double>(s))));
    }
}

} // namespace
