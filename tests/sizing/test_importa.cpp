/*
 * Checks the import of a sized network from Kelvora: what it writes to the pipes, and that every
 * refusal leaves the network as it was. Importacion does the common work: it exports the
 * three-line network, turns the text into an answer, reopens the same network and sets the hooks
 * for the dialogs. A test may then change the open network or the file, and calls Importa with the
 * user's answers in the order they are asked. An undo point marks an import that went through;
 * SinCambios confirms one that did not.
 */
#include "ImportaKelvora.h"
#include "KelvoraPrueba.h"
#include "UiGuion.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

const char* const kNoEsLaRed = "La red en formato Kelvora importada no es la red Ombrex actual.";

// A file of this test's own: the tests of a program may run side by side.
fs::path Propio(const std::string& nombre) {
    // Puts the running test's name in front, for example "StatesInicAndOpti_retorno.red". Two
    // Importacion objects in one test therefore share their files, and the later one overwrites
    // them.
    return fs::path(OMBREX_TEST_WORK_DIR) /
           (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + nombre);
}

// The three-line network open, and Kelvora's answer for it at `ruta`.
struct Importacion {
    fs::path ruta = Propio("retorno.red");
    std::vector<std::string> puntos; // undo points, with pipe 1's diameter at the time
    UiGuion ui;

    // `estado` is the calculation stage the answer claims, `material` and `clase` the indices
    // given to its lines, and `opcion` the flow option of the export. `ajusta` changes the network
    // before it is written, so the file and the open network both carry the change.
    Importacion(const std::string& estado, int material = 1, int clase = 1, int opcion = 1,
                const std::string& comentario = "", const std::function<void()>& ajusta = {}) {
        ExportacionTresLineas(opcion);
        for (int i = 1; i <= red().NumConducciones; ++i)
            red().Conducciones[i].Comentario = comentario;
        if (ajusta) {
            ajusta();
            // The line table was built before the adjustment; it is made again so that the file
            // describes the changed network.
            nudoline::CreaTablaLineas();
        }
        const fs::path inic = Propio("inic.red");
        varsdi1::EscribeFicheroKelvora(inic.string());
        // "Inic" is the exported file just as it is, not yet calculated. The other stages need the
        // results that Retorno adds.
        Escribe(ruta, estado == "Inic" ? LeeTodo(inic) : Retorno(LeeTodo(inic), estado, 3, material, clase));
        // What the user then has open: the same network, fresh state.
        const Red abierta = red();
        // This empties the global network, so the copy above must be taken first and put back
        // after.
        RedVaciaDim();
        red() = abierta;
        // Holds `this` and reads `ruta` when the import asks for a file, so a test can rewrite the
        // file after construction. The object must stay alive while importing, and the last one
        // built owns the hooks.
        GanchosAsistente().DialogoAbrir = [this](const std::string&, const std::string&, const std::string&) {
            return std::optional<std::string>(ruta.string());
        };
        GanchosAsistente().EligeVarianteKelvora = [] { return 2; };
        // Notes pipe 1's diameter at the moment of the undo point. The old value there proves that
        // the point was taken before any pipe was written.
        Ganchos().GuardaEstado = [this](const std::string& a) {
            puntos.push_back(a + " " + std::to_string(red().Conducciones[1].DiametroInterior));
        };
    }
    void Importa(std::initializer_list<Respuesta> respuestas) {
        ui.respuestas = respuestas;
        varsdi1::ImportaRedKelvora();
    }
    // Unchanged means all three together: pipes still at the starting 0.3, no undo point, and the
    // network not marked as modified.
    bool SinCambios() const {
        for (int i = 1; i <= red().NumConducciones; ++i)
            if (red().Conducciones[i].DiametroInterior != 0.3f) return false;
        return puntos.empty() && !estado().RedModificada;
    }
};

TEST(ImportaKelvora, PredimensionedPipesLandAsOneUndoableChange) {
    Importacion im("Pred");
    im.Importa({Respuesta::Si, Respuesta::Si});
    // The one entry reads "Dimensionado Kelvora 0.300000": a single undo point, still with the old
    // diameter.
    ASSERT_EQ(im.puntos, (std::vector<std::string>{"Dimensionado Kelvora " + std::to_string(0.3f)}))
        << im.ui.Ultimo();
    for (int i = 1; i <= 3; ++i) {
        const auto& c = red().Conducciones[i];
        // 0.1 is the diameter Retorno gives when none is passed. The material, class and roughness
        // checked below belong to the indices in the file.
        EXPECT_EQ(c.DiametroInterior, 0.1f);
        EXPECT_EQ(c.Material.Recortado(), "PE");
        EXPECT_EQ(c.Timbraje.Recortado(), "16");
        EXPECT_EQ(c.Fabricante.Recortado(), "<Ninguno>");
        EXPECT_EQ(c.DiametroNominal, -1.0f);
        EXPECT_EQ(c.Rugosidad, 0.007f);
    }
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_EQ(im.ui.Ultimo(),
              "Se han importado los diámetros óptimos de las tuberías \n\rdesde el fichero '" +
                  im.ruta.string() +
                  "' obtenidos en la etapa de \n\rPredimensionado con el programa KELVORA  (Versión "
                  "Demo).");
}

// Each case spoils one condition of an import that would otherwise succeed, and expects the
// message for that condition.
TEST(ImportaKelvora, RefusalsChangeNothing) {
    struct Caso {
        const char* nombre;
        std::function<void(Importacion&)> prepara;
        std::initializer_list<Respuesta> respuestas;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"element without characteristic",
         [](Importacion&) { ++red().NumElesks; },
         {},
         "Red con tuberías sin condición no válida."},
        {"not branched",
         [](Importacion&) { red().Embalses[1].Id = "9"; },
         {},
         "Esta red no ha sido optimizada con el programa Kelvora."},
        {"open dialog cancelled",
         [](Importacion&) {
             GanchosAsistente().DialogoAbrir = [](auto&, auto&, auto&) {
                 return std::optional<std::string>();
             };
         },
         {},
         "No se ha importado el fichero en formato Kelvora."},
        {"DemCoKel cancelled",
         [](Importacion&) { GanchosAsistente().EligeVarianteKelvora = [] { return 0; }; },
         {},
         "No se ha importado el fichero %R en formato KELVORA."},
        {"fewer lines than the file",
         [](Importacion&) {
             // The file describes three lines, but the open network now has two pipes and one node
             // fewer.
             red().NumConducciones = 2;
             red().NumNodosConsumoConocido = 1;
         },
         {},
         kNoEsLaRed},
        {"answer No",
         [](Importacion&) {},
         {Respuesta::Si, Respuesta::No},
         "No se han importado los diámetros óptimos de las tuberías \n\robtenidos con el programa Kelvora."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Importacion im("Pred");
        // Runs after the constructor, which would otherwise overwrite both the network and the
        // hooks changed here.
        c.prepara(im);
        im.Importa(c.respuestas);
        std::string m = c.mensaje;
        // "%R" in an expected message stands for the file's path, which is known only once the
        // object exists.
        if (auto p = m.find("%R"); p != std::string::npos) m.replace(p, 2, im.ruta.string());
        EXPECT_EQ(im.ui.Ultimo(), m);
        EXPECT_TRUE(im.SinCambios());
    }
}

// For a file length of 2 m the margin is 0.1 m: 2.2 is 0.2 away and refused, 2.09 is 0.09 away and
// accepted. A changed demand passes as long as the line flow agrees.
TEST(ImportaKelvora, CheckToleratesFivePercentOfTheFileValue) {
    struct Caso {
        const char* nombre;
        std::function<void()> cambia;
        bool importa;
    } casos[] = {
        {"length 2.2 against 2", [] { red().Conducciones[2].Longitud = 2.2f; }, false},
        {"length 2.09 against 2", [] { red().Conducciones[2].Longitud = 2.09f; }, true},
        {"demand 50 % off, line flow equal", [] { red().NodosConsumoConocido[1].Demanda *= 1.5f; }, true},
        {"elevation 10 % off", [] { red().NodosConsumoConocido[1].Cota *= 1.1f; }, false},
        {"head level off", [] { red().Embalses[1].Lámina = 120; }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The file's line 2 is 2 m long.
        Importacion im("Pred", 1, 1, 1, "", [] { red().Conducciones[2].Longitud = 2; });
        // Changes only the open network, since the file is already written; this is how the two
        // come to differ.
        c.cambia();
        im.Importa({Respuesta::Si, Respuesta::Si});
        // The undo point tells whether the import went through.
        EXPECT_EQ(im.puntos.size(), c.importa ? 1u : 0u) << im.ui.Ultimo();
        if (!c.importa) {
            EXPECT_EQ(im.ui.Ultimo(), kNoEsLaRed);
        }
    }
}

TEST(ImportaKelvora, NegativeElevationsMatchThemselves) {
    // The file is written from the same network: a negative elevation must pass its own check.
    Importacion im("Pred", 1, 1, 1, "", [] { red().NodosConsumoConocido[1].Cota = -12.5f; });
    // Makes sure the negative elevation survived the reopening; otherwise the import below would
    // prove nothing.
    EXPECT_EQ(red().NodosConsumoConocido[1].Cota, -12.5f);
    im.Importa({Respuesta::Si, Respuesta::Si});
    // The margin has to be taken without the sign. Five percent of -12.5 is -0.625, and even a
    // difference of 0 is greater than that, so equal elevations would be refused.
    EXPECT_EQ(im.puntos.size(), 1u) << im.ui.Ultimo();
}

TEST(ImportaKelvora, OutOfRangeIndicesAreRefusedBeforeAnyWrite) {
    // Material and class count from 1. The pairs try a material that is too high, a class that is
    // too high, and a material below the first.
    for (auto [material, clase] : {std::pair{5, 1}, {1, 2}, {0, 1}}) {
        SCOPED_TRACE(std::to_string(material) + "/" + std::to_string(clase));
        Importacion im("Pred", material, clase);
        im.Importa({Respuesta::Si, Respuesta::Si});
        EXPECT_EQ(im.ui.Ultimo(), "El fichero no está en formato Kelvora.");
        EXPECT_TRUE(im.SinCambios());
    }
}

// What the pipe dialog would refuse for a diameter or a roughness stops the
// import with its message, before any pipe is written.
TEST(ImportaKelvora, ValuesThePipeDialogRefusesStopTheImport) {
    // 1e300 is a valid double but far beyond what a float, the type of the pipe's diameter, can
    // hold. The last two cases keep a good diameter, so the roughness alone is at fault.
    struct Caso {
        const char* diametro;
        const char* rugosidad; // replaces the material's 0.007
        const char* mensaje;
    } casos[] = {
        {"0", "0.007", "Diámetro interior no válido"},
        {"-0.5", "0.007", "Diámetro interior no válido"},
        {"1e300", "0.007", "Diámetro interior no válido"},
        {"0.1", "0", "Rugosidad no válida"},
        {"0.1", "-1", "Rugosidad no válida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.diametro) + " / " + c.rugosidad);
        Importacion im("Pred");
        // The constructor left the exported text in this file, so a new answer with another
        // diameter can be made from it.
        std::string s = Retorno(LeeTodo(Propio("inic.red")), "Pred", 3, 1, 1, c.diametro);
        // Replaces the first ",0.007,", seven characters with both commas, which are put back
        // around the new value. For the diameter cases the text stays the same.
        s.replace(s.find(",0.007,"), 7, std::string(",") + c.rugosidad + ",");
        Escribe(im.ruta, s);
        im.Importa({Respuesta::Si, Respuesta::Si});
        EXPECT_EQ(im.ui.Ultimo(), c.mensaje);
        EXPECT_TRUE(im.SinCambios());
    }
}

TEST(ImportaKelvora, StatesInicAndOpti) {
    {
        Importacion im("Inic");
        im.Importa({Respuesta::No});
        EXPECT_EQ(im.ui.Ultimo(),
                  "El estado de cálculo de la red en formato Kelvora importada es 'INIC'.\n\rEsta red "
                  "no ha sido optimizada con el programa Kelvora.");
        EXPECT_TRUE(im.SinCambios());
    }
    {
        // One used segment per line: the optimised pipe (position 2 of class 1) is taken.
        Importacion im("Opti");
        // The first answer goes to a question asked before the stage question. Si to the stage
        // question then picks the optimised diameters.
        im.Importa({Respuesta::No, Respuesta::Si});
        // The stage question defaults to the predimensioned diameters; the
        // questions before it keep the first button.
        const auto opti = std::find_if(im.ui.dichos.begin(), im.ui.dichos.end(), [](const auto& d) {
            return d.texto.rfind("El estado de cálculo de la red en formato KELVORA es 'OPTI'", 0) == 0;
        });
        ASSERT_NE(opti, im.ui.dichos.end());
        EXPECT_EQ(opti->predeterminada, Respuesta::No);
        for (auto d = im.ui.dichos.begin(); d != opti; ++d)
            EXPECT_EQ(d->predeterminada, std::nullopt) << d->texto;
        EXPECT_EQ(im.puntos.size(), 1u);
        // The optimised diameter is 0.2 and the predimensioned one 0.1, so the value shows which
        // of the two was used.
        EXPECT_EQ(red().Conducciones[2].DiametroInterior, 0.2f);
        EXPECT_EQ(im.ui.dichos.back().icono, Icono::Aviso);
    }
    {
        Importacion im("Opti");
        std::string s = LeeTodo(im.ruta);
        // Line 1 gets a second used segment.
        const std::string seg = "2,10,0,1,1\r\n0,0,0,0,0\r\n";
        s.replace(s.find(seg), seg.size(), "2,10,0,1,1\r\n1,5,0,1,1\r\n");
        Escribe(im.ruta, s);
        // The third answer is to the extra question that the split line brings up. No drops the
        // import; Si, further down, takes the predimensioned diameters instead.
        im.Importa({Respuesta::No, Respuesta::Si, Respuesta::No});
        EXPECT_EQ(
            im.ui.Ultimo(),
            "No se han importado los diámetros óptimos de las tuberías obtenidos con el programa Kelvora.");
        EXPECT_TRUE(im.SinCambios());
        Importacion otra("Opti");
        // Building `otra` wrote a fresh answer over the same path, so the edited text has to be
        // written again.
        Escribe(otra.ruta, s);
        otra.Importa({Respuesta::No, Respuesta::Si, Respuesta::Si});
        EXPECT_EQ(red().Conducciones[2].DiametroInterior, 0.1f); // predimensioned
    }
}

TEST(ImportaKelvora, LineFlowCheckLeavesCommentsAsTheyWere) {
    // Exported with flow option 2 and the comment "1,5" on each pipe.
    Importacion im("Pred", 1, 1, 2, "1,5");
    // Pipe 3 now has a comment that is not a number, so the open network no longer agrees with the
    // file and the import must stop.
    red().Conducciones[3].Comentario = "a b";
    im.Importa({Respuesta::Si});
    EXPECT_EQ(im.ui.Ultimo(), kNoEsLaRed);
    // The refusal must leave the user's comment exactly as typed, even though the check has worked
    // through the network by then.
    EXPECT_EQ(red().Conducciones[3].Comentario.Recortado(), "a b");
    EXPECT_TRUE(im.SinCambios());
}

} // namespace
