/*
 * Exercises the checks that accept or refuse a network as strictly branched, the line table built
 * from it, and the readers that turn text into numbers. The network tests first fill the shared
 * state behind red() and dimensionado(), then run CompruebaRedRamificada and, if that returns 1,
 * CreaTablaLineas, and finally inspect either the table or the dialogs recorded by UiGuion.
 * Because that state is global, a network has to be built immediately before the checks that use
 * it. The last test needs no network and calls the readers directly.
 */
#include "RedDim.h"
#include "UiGuion.h"
#include "nudoline.h"

#include <functional>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

const std::string S = varsdi1::Salto;

// A chain reservoir 0 → 1 → … → n of junctions.
void Cadena(int n) {
    // Clears the previous network first, so the new elements are numbered from 1 and cases can
    // address them as Conducciones[1] or NodosUnion[2].
    RedVaciaDim();
    // The start of the next pipe is held as a type and index pair, because an index alone does not
    // tell a reservoir from a junction. Cadena(2) gives pipes 0→1 and 1→2, so there are as many
    // pipes as junctions.
    int tipo = T::Embalse, indice = Embalse("0", 100);
    for (int k = 1; k <= n; ++k) {
        const int u = Union(std::to_string(k), 50);
        Tubo(tipo, indice, T::NodoUnion, u);
        tipo = T::NodoUnion;
        indice = u;
    }
}

struct Caso {
    const char* nombre;
    // Stored as a function and run inside the loop. Building the networks while the table is
    // initialised would make each one overwrite the last.
    std::function<void()> red;
    std::string mensaje; // "" when both checks pass
    // Copied to ModoExportacion; with -1 the expected message names Vandrel instead of Kelvora.
    int modo = 0;
};

TEST(Nudoline, ChecksRefuseWithTheirOwnMessage) {
    const Caso casos[] = {
        {"250 lines pass", [] { Cadena(250); }, ""},
        {"251 lines",
         [] {
             Cadena(251);
             // Leaves 254 counted junctions against 251 lines, so the expected text shows that the
             // line limit is what gets reported despite the mismatch.
             red().NumNodosUnion += 3;
         },
         "Kelvora sólo permite redes ramificadas de hasta 250 líneas."},
        {"loop",
         [] {
             Cadena(3);
             // Closes 1→2→3→1, giving four lines for three junctions, one more than a tree on a
             // single reservoir can have.
             Tubo(T::NodoUnion, 3, T::NodoUnion, 1);
         },
         "La red no es estrictamente ramificada."},
        {"detached loop",
         [] {
             RedVaciaDim();
             const int e = Embalse("0", 100);
             Tubo(T::Embalse, e, T::NodoUnion, Union("1", 50));
             const int u2 = Union("2", 50), u3 = Union("3", 50);
             // The totals still look like a tree, with three pipes for three junctions, but 2 and
             // 3 form a ring that the reservoir cannot reach. Comparing counts alone would accept
             // this network.
             Tubo(T::NodoUnion, u2, T::NodoUnion, u3);
             Tubo(T::NodoUnion, u3, T::NodoUnion, u2);
         },
         "La red no es estrictamente ramificada."},
        {"two reservoirs",
         [] {
             Cadena(2);
             Embalse("5", 10);
         },
         "Número de nudos de cabecera no válido. Kelvora sólo permite un nudo de cabecera"},
        {"reservoir and pond",
         [] {
             Cadena(2);
             // Only the counter is raised and no pond is created, so the refusal has to come from
             // the total of head nodes: one reservoir plus one pond.
             ++red().NumBalsas;
         },
         "Número de nudos de cabecera no válido. Kelvora sólo permite un nudo de cabecera"},
        {"no head",
         [] {
             Cadena(2);
             red().NumEmbalses = 0;
         },
         "Número de nudos de cabecera no válido. Kelvora sólo permite un nudo de cabecera"},
        {"no-condition node",
         [] {
             Cadena(2);
             ++red().NumNodosSinCondicion;
         },
         "Kelvora no permite nudos sin condición"},
        {"double-condition node",
         [] {
             Cadena(2);
             ++red().NumNodosDobleCondicion;
         },
         "Kelvora no permite nudos de doble condición"},
        {"emitter (Vandrel)",
         [] {
             Cadena(2);
             ++red().NumEmisores;
         },
         "Vandrel no permite nudos emisor", -1},
        {"valve",
         [] {
             Cadena(2);
             ++red().NumValvulasRegulacion;
         },
         "Kelvora no permite el uso de válvulas."},
        {"element without characteristic",
         [] {
             Cadena(2);
             ++red().NumElesks;
         },
         "Kelvora no permite el uso de tuberías sin condición."},
        {"head Id 0,0 passes",
         [] {
             Cadena(2);
             // The head Id is compared as a number, not as text: the leading space is ignored and
             // the comma is a decimal separator, so this reads as zero.
             red().Embalses[1].Id = " 0,0";
         },
         ""},
        {"head Id 5",
         [] {
             Cadena(2);
             red().Embalses[1].Id = "5";
         },
         "Etiqueta identificadora de nudo de cabecera no válido." + S + "Éste debe ser cero para Kelvora."},
        {"two pumps",
         [] {
             Cadena(2);
             Bomba(T::Embalse, 1, T::NodoUnion, 1);
             Bomba(T::Embalse, 1, T::NodoUnion, 1);
         },
         "Número de bombas no válido. Kelvora sólo permite tener " + S +
             "una bomba, que debe estar en la cabecera"},
        {"pump from a junction",
         [] {
             Cadena(2);
             Bomba(T::NodoUnion, 1, T::NodoUnion, 2);
         },
         "Kelvora sólo permite tener una bomba, que debe estar en la cabecera"},
        {"two lines leave the pump outlet",
         [] {
             RedVaciaDim();
             const int e = Embalse("0", 100);
             const int u1 = Union("1", 50);
             // With a pump at the head, its outlet junction takes over the role of node 0, so the
             // limit of one outgoing line applies to junction 1. Without a pump, a junction may
             // branch, as the three-line test shows.
             Bomba(T::Embalse, e, T::NodoUnion, u1);
             Tubo(T::NodoUnion, u1, T::NodoUnion, Union("2", 40));
             Tubo(T::NodoUnion, u1, T::NodoUnion, Union("3", 40));
         },
         "El nudo de cabecera siempre llevará el identificativo de cero y nunca podrá salir más de una línea "
         "de "
         "él."},
        {"a pipe ending at the reservoir",
         [] {
             Cadena(2);
             // Type and index are swapped together because both identify an end. The pipe now runs
             // 1→0; the connections are the same, so only the check on flow direction can refuse
             // it.
             std::swap(red().Conducciones[1].TipoNodoInicial, red().Conducciones[1].TipoNodoFinal);
             std::swap(red().Conducciones[1].IndNodoInicial, red().Conducciones[1].IndNodoFinal);
         },
         "En Kelvora en cada línea el nudo aguas arriba y el nudo aguas abajo " + S +
             "son según el SENTIDO DE CIRCULACIÓN DEL AGUA.  El embalse" + S +
             " no se puede localizar como nudo aguas abajo de ninguna línea."},
        {"two pipes ending at junction 12",
         [] {
             RedVaciaDim();
             const int e = Embalse("0", 100);
             // Junction 12 is the second one created, so the expected message proves that the Id
             // is shown and not the index.
             const int u1 = Union("1", 50), u12 = Union("12", 50), u2 = Union("2", 50);
             Tubo(T::Embalse, e, T::NodoUnion, u1);
             Tubo(T::NodoUnion, u1, T::NodoUnion, u2);
             Tubo(T::NodoUnion, u1, T::NodoUnion, u12);
             Tubo(T::NodoUnion, u2, T::NodoUnion, u12);
             // Four pipes for three junctions would fail as a loop first. Raising the count to
             // four makes the totals agree, and the duplicate downstream node is reached.
             ++red().NumNodosUnion; // counts as branched
         },
         "En Kelvora en cada línea el nudo aguas arriba y el nudo aguas abajo son " + S +
             "según el SENTIDO DE CIRCULACIÓN DEL AGUA.  El nudo 12 " + S +
             "es nudo aguas abajo de dos líneas, y Kelvora no permite tener dos líneas con el mismo " + S +
             "nudo aguas abajo."},
        {"letter Id",
         [] {
             Cadena(2);
             red().NodosUnion[2].Id = "A1";
         },
         "Etiqueta identificadora de nudo no válido.  Kelvora sólo permite como " + S +
             "como identificadores de los nudos números positivos menores de 1000."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.red();
        // Set for each case, so the -1 of the emitter case does not carry over into the next ones.
        dimensionado().ModoExportacion = static_cast<std::int16_t>(c.modo);
        dimensionado().OpcionCaudales = 1;
        UiGuion ui;
        // The && stops at the first refusal, so the table is not attempted on a rejected network
        // and a failing case yields exactly one message.
        const int ok = nudoline::CompruebaRedRamificada() == 1 && nudoline::CreaTablaLineas() == 1;
        if (c.mensaje.empty()) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        } else {
            EXPECT_FALSE(ok);
            // ASSERT rather than EXPECT, because dichos[0] is read below and would be out of range
            // on an empty list. A failure here ends the whole test, including the remaining cases.
            ASSERT_EQ(ui.dichos.size(), 1u);
            EXPECT_EQ(ui.Ultimo(), c.mensaje);
            EXPECT_EQ(ui.dichos[0].titulo, "Ombrex");
            EXPECT_EQ(ui.dichos[0].icono, Icono::Aviso);
            EXPECT_EQ(ui.pitidos, 1);
        }
    }
}

TEST(Nudoline, LineTableRows) {
    RedTresLineas();
    dimensionado().OpcionCaudales = 3;
    UiGuion ui;
    ASSERT_EQ(nudoline::CompruebaRedRamificada(), 1);
    ASSERT_EQ(nudoline::CreaTablaLineas(), 1);
    const auto& d = dimensionado();
    const auto& t = d.Lineas;
    EXPECT_EQ(d.NumLineas, 3);
    EXPECT_EQ(d.NivelCabecera, 100.0f);
    EXPECT_EQ(d.TipoPresionCabecera, "D");
    // Rows are one-based: three lines give five elements, with slot 0 and a trailing slot left at
    // zero. Read with the next array, the lines are 0→1, 1→2 and 1→3.
    EXPECT_EQ(t.NudoAguasArriba, (std::vector<std::int32_t>{0, 0, 1, 1, 0}));
    EXPECT_EQ(t.NudoAguasAbajo, (std::vector<std::int16_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(t.CotaAguasAbajo[2], 45.5f);
    EXPECT_EQ(t.LongitudLinea[2], 250.5f);
    EXPECT_EQ(t.DemandaAguasAbajo[3], 0.02f);
    EXPECT_EQ(t.SuperficieAguasAbajo[3], 7.5f);
    EXPECT_EQ(t.SuperficieAguasAbajo[1], 0.0f);
}

TEST(Nudoline, PumpOutletLinesStartAtZero) {
    RedVaciaDim();
    const int e = Embalse("0", 120);
    const int u1 = Union("1", 50), u2 = Union("2", 45), u3 = Union("3", 40);
    Bomba(T::Embalse, e, T::NodoUnion, u1);
    Tubo(T::NodoUnion, u1, T::NodoUnion, u2);
    Tubo(T::NodoUnion, u2, T::NodoUnion, u3);
    // Set before the checks so that the last assertion can show a pump network keeps the value
    // already there.
    dimensionado().TipoPresionCabecera = "I";
    UiGuion ui;
    ASSERT_EQ(nudoline::CompruebaRedRamificada(), 1);
    ASSERT_EQ(nudoline::CreaTablaLineas(), 1);
    // The pump gets no row of its own. Row 1 is the pipe 1→2, whose upstream Id 1 is replaced by 0
    // because it is the pump outlet; row 2 is 2→3 and keeps its real Id.
    EXPECT_EQ(dimensionado().Lineas.NudoAguasArriba[1], 0);
    EXPECT_EQ(dimensionado().Lineas.NudoAguasArriba[2], 2);
    EXPECT_EQ(dimensionado().NivelCabecera, 120.0f);
    EXPECT_EQ(dimensionado().TipoPresionCabecera, "I"); // left to the design page
}

TEST(Nudoline, LineFlowsFromComments) {
    RedVaciaDim();
    const int e = Embalse("0", 100);
    const int u1 = Union("1", 50);
    Tubo(T::Embalse, e, T::NodoUnion, u1, 100, "1 ,5");
    // With this option the flow of each line is taken from the comment of its pipe.
    dimensionado().OpcionCaudales = 2;
    UiGuion ui;
    ASSERT_EQ(nudoline::CompruebaRedRamificada(), 1);
    ASSERT_EQ(nudoline::CreaTablaLineas(), 1);
    // Inner spaces are dropped and the comma is read as the decimal point, so "1 ,5" becomes 1.5.
    // The next assertion checks that this clean-up does not alter the comment stored in the
    // network.
    EXPECT_DOUBLE_EQ(dimensionado().Lineas.CaudalLinea[1], 1.5);
    EXPECT_EQ(red().Conducciones[1].Comentario.Recortado(), "1 ,5");

    red().Conducciones[1].Comentario = "agua";
    // Only the table is rebuilt, since the connections have not changed since the first check.
    EXPECT_EQ(nudoline::CreaTablaLineas(), 0);
    EXPECT_EQ(ui.Ultimo(),
              "El caudal de línea no es válido.  Este debe ser un número decimal y no un string");
}

TEST(Nudoline, NodeIdsAndNumberReaders) {
    UiGuion ui;
    // The first element names std::pair so that the list type can be deduced; the bare braces
    // after it depend on that.
    for (auto [id, esperado] : {std::pair{"7", 7}, {" 7 ", 7}, {"0", 0}, {"999", 999}}) {
        // A value no valid Id can produce, so the refused Ids below can show that the output is
        // left untouched on failure. The accepted range is 0 to 999, whole numbers only.
        std::int16_t n = -1;
        int ok = 1;
        nudoline::CompruebaIdNudo(id, n, ok);
        EXPECT_EQ(ok, 1) << id;
        EXPECT_EQ(n, esperado) << id;
    }
    for (const char* id : {"1000", "-3", "2,5", "A1", ""}) {
        std::int16_t n = -1;
        int ok = 1;
        nudoline::CompruebaIdNudo(id, n, ok);
        EXPECT_EQ(ok, 0) << id;
        EXPECT_EQ(n, -1) << id;
    }
    std::int16_t entero = 4;
    int bandera = 1;
    // 40000 does not fit in 16 bits, whose maximum is 32767. The reader raises the flag to 2,
    // shows a message and keeps the earlier 4.
    nudoline::LeeEnteroPositivo("40000", entero, bandera);
    EXPECT_EQ(bandera, 2);
    EXPECT_EQ(entero, 4);
    EXPECT_EQ(ui.Ultimo(), "Número no válido.  Éste debe ser un nº entero positivo");
    // Reset by hand, because the refusal above left 2 and the next assertion needs to see a
    // successful read end at 1.
    bandera = 1;
    nudoline::LeeEnteroPositivo(" 32 767", entero, bandera);
    EXPECT_EQ(bandera, 1);
    EXPECT_EQ(entero, 32767);
    float v = 3;
    nudoline::LeeDecimalPositivo("-0,5", v, bandera);
    EXPECT_EQ(bandera, 2);
    EXPECT_EQ(v, 3.0f);
    std::string t = " 1 2,5 ";
    int estado = 0;
    // Unlike the other readers, this one also rewrites its text argument, so the caller gets back
    // "12,5" along with the value 12.5.
    nudoline::LeeNumeroSinEspacios(t, estado, v);
    EXPECT_EQ(t, "12,5");
    EXPECT_EQ(v, 12.5f);
}

} // namespace
