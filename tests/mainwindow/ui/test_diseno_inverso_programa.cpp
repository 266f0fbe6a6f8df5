// Inverse designs opened on the program's command line and calculated with
// "Calcular" as a user does: each has an answer, and the program shows it,
// every node balanced, the double-condition node's demand arriving at its
// asked head.
#include "Arranque.h"
#include "BalancePrograma.h"
#include "Calculo.h"
#include "CarpetaEfimera.h"
#include "Comun.h"
#include "Module3.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "VentanaPrincipal.h"

#include <QAction>
#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

struct Diseno {
    const char* fichero;
    float presionMinima; // every node with a pressure of its own lies above it (m)
    std::function<void()> respuesta;
    // The residual one node may hold, in multiples of the solver's tolerance
    // times the mean flow: the solver bounds the mean of the nodes', and at
    // the factory tolerance a design's residual may gather at one node.
    float residuo = 1.0f;
};

float PresionMinima() {
    float m = 1e9f;
    for (int t : {T::NodoUnion, T::NodoConsumoConocido, T::Hidrante, T::NodoSinCondicion})
        for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i)
            m = std::min(m, Calculo::PresionNodo(t, i));
    return m;
}

TEST(DisenoInversoPrograma, DesignsWithAnAnswerCalculateWhenTheUserAsks) {
    const Diseno disenos[] = {
        // A no-condition node SC1 whose draw of 8,70 l/s gives the
        // double-condition node its head; the first solution asked 213 l/s
        // of it, and a hydrant with no loss coefficient beside it, under
        // negative pressure at that guess, held its node so that SC1 no
        // longer reached the double-condition node: the program said
        // "Error en la rutina de cálculo".
        {"inverso-sin-condicion-factible.red", 39.8f,
         [] {
             ASSERT_EQ(red().NumNodosSinCondicion, 1);
             EXPECT_NEAR(red().NodosSinCondicion[1].ConsumoCalc, 0.00870f, 0.00005f);
         }},
        // A diameter group with two answers, 31,0 and 87,6 mm; coming down
        // from its start the iteration meets the wider one first.
        {"inverso-grupo-diametro.red", 53.2f,
         [] {
             for (int i = 1; i <= red().NumConducciones; ++i)
                 if (red().Conducciones[i].GrupoDiseñoInverso == 1)
                     EXPECT_NEAR(red().Conducciones[i].DiametroInterior, 0.0876f, 0.0005f);
         }},
        // Two pipes in a group, one of which feeds the double-condition
        // node, whose head rises with their bore through one answer (45,13
        // and 61,6 mm): the program said "Error en la rutina de cálculo".
        {"inverso-grupo-45mm.red", 25.0f,
         [] {
             for (int i = 1; i <= red().NumConducciones; ++i)
                 if (red().Conducciones[i].GrupoDiseñoInverso == 1)
                     EXPECT_NEAR(red().Conducciones[i].DiametroInterior, 0.04513f, 0.0002f);
         },
         13.0f},
        {"inverso-grupo-62mm.red", 25.0f,
         [] {
             for (int i = 1; i <= red().NumConducciones; ++i)
                 if (red().Conducciones[i].GrupoDiseñoInverso == 1)
                     EXPECT_NEAR(red().Conducciones[i].DiametroInterior, 0.0616f, 0.0002f);
         },
         5.0f},
        // A diameter group of two pipes whose node head falls as their bore
        // widens beyond its answer, 33,89 mm: from the start value the bore
        // ran away until the system could not be solved, and the program
        // said "Error en la rutina de cálculo".
        {"grupo-diametro-con-respuesta.red", 38.0f,
         [] {
             for (int i = 1; i <= red().NumConducciones; ++i)
                 if (red().Conducciones[i].GrupoDiseñoInverso == 1)
                     EXPECT_NEAR(red().Conducciones[i].DiametroInterior, 0.03389f, 0.0001f);
         }},
        // A roughness group whose answer, 4,96 mm, took 62 iterations: the
        // program stopped at the factory limit of 50 with advice that did
        // not help.
        {"grupo-rugosidad-lento.red", 0.0f,
         [] {
             for (int i = 1; i <= red().NumConducciones; ++i)
                 if (red().Conducciones[i].GrupoDiseñoInverso == -1)
                     EXPECT_NEAR(red().Conducciones[i].Rugosidad, 0.00496f, 0.00002f);
         }},
        // A roughness group on a loop: the node's head first rises with the
        // roughness, then falls through the asked one at 0,340 mm. The
        // first step held the group at zero on the rising side, 7 mm above
        // the asked head, and the program said the roughness found was no
        // pipe's.
        {"grupo-rugosidad-tras-giro.red", 0.0f,
         [] {
             for (int i = 1; i <= red().NumConducciones; ++i)
                 if (red().Conducciones[i].GrupoDiseñoInverso == -1)
                     EXPECT_NEAR(red().Conducciones[i].Rugosidad, 0.000340f, 0.000005f);
         }},
        // Another whose head rises to a turn at 7 mm and falls: the steps
        // carried the roughness past 1,56 mm, its answer, towards the 17 mm
        // beyond the turn, and the program stopped at the iteration limit.
        {"grupo-rugosidad-paso-limitado.red", 0.0f,
         [] {
             for (int i = 1; i <= red().NumConducciones; ++i)
                 if (red().Conducciones[i].GrupoDiseñoInverso == -1)
                     EXPECT_NEAR(red().Conducciones[i].Rugosidad, 0.00156f, 0.00003f);
         }},
    };
    App();
    for (const Diseno& d : disenos) {
        SCOPED_TRACE(d.fichero);
        UiGuion ui;
        const CarpetaEfimera carpeta("w_diseno_inverso_");
        Entorno trabajo("OMBREX_WORK_DIR", (carpeta.ruta / "trabajo").string());
        Entorno datos("XDG_DATA_HOME", (carpeta.ruta / "datos").string());
        const auto ruta = carpeta.ruta / "red.red";
        std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / d.fichero,
                                   ruta);
        arranque::Programa p;
        p.mostrar = true;
        ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta.string())}), -1) << ui.Ultimo();
        ASSERT_TRUE(p.ventana);
        ASSERT_EQ(red().NumNodosDobleCondicion, 1);

        ui.dichos.clear();
        p.ventana->Accion("calcula")->trigger();
        EXPECT_EQ(ui.Ultimo(), "");
        EXPECT_EQ(estado().ModoResultados, 1);
        // The double-condition node's head is the asked one; its balance
        // is that its demand arrives there.
        if (d.residuo == 1.0f) {
            EXPECT_TRUE(NodosEquilibrados());
        } else {
            const prueba_balance::Balance b = BalanceCalculo();
            EXPECT_TRUE(b.Cuadra(d.residuo * Argumentos().PARAM_B[4]))
                << "graph node " << b.nodo << " off by " << b.peor;
        }
        EXPECT_GT(PresionMinima(), d.presionMinima);
        d.respuesta();

        estado().RedModificada = false;
        p.ventana->Accion("cierrared")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.ventana.reset();
    }
}

} // namespace

// Roughness groups that no roughness can satisfy, calculated with
// "Calcular": the program says so and shows no results, where it named a
// pipe off its law or showed a success with the node 9 cm short.
TEST(DisenoInversoPrograma, ARoughnessGroupNoRoughnessSatisfiesIsRefusedWhenTheUserAsks) {
    const char* casos[][2] = {
        {"grupo-rugosidad-inalcanzable.red", "T24"},
        {"grupo-rugosidad-recortada.red", "T18"},
    };
    App();
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        UiGuion ui;
        const CarpetaEfimera carpeta("w_diseno_inverso_");
        Entorno trabajo("OMBREX_WORK_DIR", (carpeta.ruta / "trabajo").string());
        Entorno datos("XDG_DATA_HOME", (carpeta.ruta / "datos").string());
        const auto ruta = carpeta.ruta / "red.red";
        std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / c[0], ruta);
        arranque::Programa p;
        p.mostrar = true;
        ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta.string())}), -1) << ui.Ultimo();
        ASSERT_TRUE(p.ventana);

        ui.dichos.clear();
        p.ventana->Accion("calcula")->trigger();
        EXPECT_EQ(ui.Ultimo(),
                  std::string("La rugosidad hallada para el elemento ") + c[1] +
                      " no es físicamente posible: ninguna rugosidad de su grupo da la altura pedida");
        EXPECT_EQ(estado().ModoResultados, 0);

        estado().RedModificada = false;
        p.ventana->Accion("cierrared")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.ventana.reset();
    }
}
