// The sizing report of small hand-written networks, gravity and pumped.
#include "DatosVandrel.h"
#include "EntradaVandrel.h"
#include "InformeVandrel.h"
#include "LectorVandrel.h"
#include "Predimen.h"
#include "RedDim.h"
#include "TratamientoVandrel.h"
#include "UiGuion.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// Takes one input through preparation, reading and treatment, sizing and the report text, in that
// order, since each stage works on the shared tables the one before it filled. The checks are
// EXPECT_ because ASSERT_ returns without a value and so does not compile in a function that
// returns a string.
std::string Informe(const Entrada& e) {
    PreparaEntrada("informe");
    UiGuion ui;
    LeeYTrata(e);
    // A treatment code or a stopped sizing would otherwise show only as a long text difference in
    // the caller; these two checks name the stage where it went wrong.
    EXPECT_TRUE(vandrel().ErroresTratamiento.empty());
    Predimen::Predimensiona();
    EXPECT_EQ(dimensionado().ExportacionAbortada, 0);
    return Resul_Predimensionado::TextoInforme();
}

Entrada Red() {
    Entrada e;
    e.nudos = {{1, 50, 0, 0}, {2, 45, 0.01f, 20}, {3, 40, 0.02f, 20}};
    // Written in the order 3, 1, 2 while the report lists 1, 2, 3, so the expected texts also
    // check the ordering.
    e.lineas = {{3, 1, 3, 300}, {1, 0, 1, 500}, {2, 1, 2, 300}};
    // A diameter row gives material, class, inner diameter in mm, reference and price per metre.
    // The 150 mm pipe is called 160, which keeps the nominal column of the report apart from the
    // bore that sets the speed.
    e.catalogo = "[MATERIALES]\n1 PE ,007 Hecho\n[TIMBRAJES]\n1 1 100 10\n"
                 "[DIAMETROS-PRECIOS]\n1 1 100 0 3\n1 1 150 160 6\n1 1 200 200 10\n1 1 250 250 15\n";
    return e;
}

// A reference "0" is listed in the breakdown by its inner diameter.
TEST(InformeVandrel, Gravity) {
    const std::string esperado =
        "\r\n"
        "\r\n"
        "                       LISTADO DE RESULTADOS TRAS EL PREDIMENSIONADO\r\n"
        "                       ---------------------------------------------\r\n"
        "\r\n"
        "                                Alimentación por gravedad\r\n"
        "\r\n"
        "                              Cota lámina libre   =  100,00\r\n"
        "\r\n"
        "\r\n"
        " Línea   Nudo    Nudo     Diámetro    Longitud  Velocidad  Coste tramo  Presión aguas abajo\r\n"
        "        Inicial  Final  Nominal (mm)    (m)       (m/s)        (pts)      Est. (mca) Din.\r\n"
        " -----  -------  -----  ------------  --------  ---------  -----------  -------------------\r\n"
        "     1       0       1           160       500     1,70          3.000    50,00     42,34\r\n"
        "     2       1       2             0       300     1,27            900    55,00     42,90\r\n"
        "     3       1       3             0       300     2,55            900    60,00     36,63\r\n"
        "\r\n"
        "\r\n"
        "                   Pmin de la red (Dinámica) =  36,63 m   (Nudo:     3)\r\n"
        "\r\n"
        "                   Pmax de la red (Estática) =  60,00 m   (Nudo:     3)\r\n"
        "\r\n"
        "                   Caudal de inyección en cabecera =       0,03 m3/s\r\n"
        "\r\n"
        "\r\n"
        "\r\n"
        "\r\n"
        "                                    DESGLOSE ECONOMICO\r\n"
        "\r\n"
        "                                    ---- TUBERIAS ----\r\n"
        "\r\n"
        "\r\n"
        " Material     P. Trab.      Diámetro    Coste UNITARIO    Longitud TOTAL    Coste TOTAL\r\n"
        "                (mca)         (mm)        (pts/m.l.)            (m)            (pts)\r\n"
        " --------     --------      --------    --------------    --------------    -----------\r\n"
        " PE            100,0     100                     3               600              1.800\r\n"
        "                                 160             6               500              3.000\r\n"
        "                                                                          __________________\r\n"
        "                                      COSTE TOTAL de las TUBERIAS_______          4.800 pts.\r\n"
        "\r\n"
        "\r\n"
        "                                         AMORTIZACION anual TUBERIAS_____           643 pts.\r\n"
        "\r\n"
        "                                                                          __________________\r\n"
        "                                      COSTE TOTAL del sistema al año_____           643 pts.\r\n";
    // The whole text is compared, so column widths, blank lines and CRLF endings count as well.
    // The accents are UTF-8 here; the 8-bit code page belongs to the report file on disk.
    EXPECT_EQ(Informe(Red()), esperado);
}

// The same network with pumps, where the head is a result of the sizing and no longer an input.
// The supply text is replaced as a whole, while the economic text is only added to and keeps the
// lines it had.
TEST(InformeVandrel, Pumped) {
    Entrada e = Red();
    // Three periods of 1000 hours, each pumping the 0.03 m3/s the two nodes ask for together; the
    // fourth period is idle.
    e.alimentacion = "IMPULSION: SI\nINYECCION DIRECTA: NO\nCOTA ASPIRACION: 10\nRENDIMIENTO E.B.: 70\n"
                     "COSENO FI: ,7\nHORAS BOMBEO: 1000 1000 1000 0\nBOMBEO MEDIO EN CADA PERIODO: ,03 ,03 ,03 0\n";
    e.economicos += "C_POTENCIA CONTRATADA: 2\nC_ENERGIA: ,1\n";
    // The tank level is the head the pumps must give.
    const std::string esperado =
        "\r\n"
        "\r\n"
        "                       LISTADO DE RESULTADOS TRAS EL PREDIMENSIONADO\r\n"
        "                       ---------------------------------------------\r\n"
        "\r\n"
        "                     Alimentación por inyección a través de depósito\r\n"
        "\r\n"
        "                              Cota de aspiración  =   10,00\r\n"
        "                              Cota lámina libre   =   67,19\r\n"
        "\r\n"
        "\r\n"
        " Línea   Nudo    Nudo     Diámetro    Longitud  Velocidad  Coste tramo  Presión aguas abajo\r\n"
        "        Inicial  Final  Nominal (mm)    (m)       (m/s)        (pts)      Est. (mca) Din.\r\n"
        " -----  -------  -----  ------------  --------  ---------  -----------  -------------------\r\n"
        "     1       0       1           250       500     0,61          7.500    17,19     16,54\r\n"
        "     2       1       2           160       300     0,57          1.800    22,19     20,91\r\n"
        "     3       1       3           160       300     1,13          1.800    27,19     24,34\r\n"
        "\r\n"
        "\r\n"
        "                   Pmin de la red (Dinámica) =  16,54 m   (Nudo:     1)\r\n"
        "\r\n"
        "                   Pmax de la red (Estática) =  27,19 m   (Nudo:     3)\r\n"
        "\r\n"
        "                   Caudal de inyección en cabecera =       0,03 m3/s\r\n"
        "\r\n"
        "                   Potencia del grupo elevador =    24,04 Kw\r\n"
        "\r\n"
        "\r\n"
        "\r\n"
        "                                    DESGLOSE ECONOMICO\r\n"
        "\r\n"
        "                                    ---- TUBERIAS ----\r\n"
        "\r\n"
        "\r\n"
        " Material     P. Trab.      Diámetro    Coste UNITARIO    Longitud TOTAL    Coste TOTAL\r\n"
        "                (mca)         (mm)        (pts/m.l.)            (m)            (pts)\r\n"
        " --------     --------      --------    --------------    --------------    -----------\r\n"
        " PE            100,0             160             6               600              3.600\r\n"
        "                                 250            15               500              7.500\r\n"
        "                                                                          __________________\r\n"
        "                                      COSTE TOTAL de las TUBERIAS_______         11.100 pts.\r\n"
        "\r\n"
        "\r\n"
        "                                         AMORTIZACION anual TUBERIAS_____         1.486 pts.\r\n"
        "\r\n"
        "                                         Coste BOMBEO año (Promedio)_____         8.857 pts.\r\n"
        "                                                                          __________________\r\n"
        "                                      COSTE TOTAL del sistema al año_____        10.343 pts.\r\n";
    // The head is 67,19 - 10 = 57,19 m, and 9,81 x 0,03 x 57,19 / 0,70 gives the 24,04 Kw. The
    // lowest dynamic pressure, 16,54, may stay under 20 because node 1 has no minimum; nodes 2 and
    // 3 get 20,91 and 24,34. The yearly total is 1.486 + 8.857 = 10.343.
    EXPECT_EQ(Informe(e), esperado);
}

} // namespace
