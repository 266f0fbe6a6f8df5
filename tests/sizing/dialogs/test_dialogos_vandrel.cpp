/*
 * Runs the logic behind the Vandrel dialogs without opening a window. Each test builds a small
 * network, loads a plain form struct from the global network and sizing data, types into its
 * fields and then checks both the form and the globals. Loading or activating a form also takes
 * the copy that its cancel function writes back, so that call has to come before any edit.
 * Applying writes to the globals at once, which is why cancel has real work to do. UiGuion stands
 * in for the user: it gives the scripted answers and keeps the messages shown.
 */
#include "DialogosVandrel.h"
#include "RedDim.h"
#include "RevisaClement.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::vandrel;
using namespace ombrex::prueba;

namespace {

// The three-line network with a hydrant "H1" beside consumption nodes "2" and "3".
void Red3() {
    RedTresLineas();
    Hidrante("H1", 10, 0.01f);
    red().Conducciones[2].Rugosidad = 0.00001f; // shown in exponent notation
    varsdi1::CargaAsistente();                  // the sizing fields at their start
}

// Two forms work on the same network at once: `f` on the installed flags, `g` on the forced
// roughness flags. -1 is a set flag and 0 a cleared one.
TEST(DosListas, MovesPipesByTheirIdAndCancelPutsTheFlagsBack) {
    Red3();
    FormDosListas f;
    CargaDosListas(f, false);
    ASSERT_EQ(f.izquierda.entradas.size(), 3u);
    EXPECT_EQ(f.izquierda.entradas[0], "T1        - (300,00 mm)");
    // List positions count from 0 and pipes from 1, so positions 0 and 2 are pipes 1 and 3.
    f.izquierda.elegidas = {0, 2};
    PasaDerecha(f);
    EXPECT_EQ(red().Conducciones[1].Instalada, -1);
    EXPECT_EQ(red().Conducciones[3].Instalada, -1);
    EXPECT_EQ(f.derecha.entradas.size(), 2u);

    // An installed pipe is not listed for roughness; an exponent moves like any value.
    FormDosListas g;
    // `true` switches the form to roughness. Pipes 1 and 3 were marked installed just above, so T2
    // is the one entry left.
    CargaDosListas(g, true);
    ASSERT_EQ(g.izquierda.entradas.size(), 1u);
    EXPECT_EQ(g.izquierda.entradas[0], "T2        - 1E-05");
    g.izquierda.elegidas = {0};
    PasaDerecha(g);
    EXPECT_EQ(red().Conducciones[2].RugosidadForzada, -1);
    g.derecha.elegidas = {0};
    PasaIzquierda(g);
    EXPECT_EQ(red().Conducciones[2].RugosidadForzada, 0);
    PasaDerecha(g); // nothing selected in the rebuilt list
    // `f` was loaded while both flags were 0. Its copy must still hold those zeros after another
    // form has been loaded and used in between.
    CancelaDosListas(f);
    EXPECT_EQ(red().Conducciones[1].Instalada, 0);
    EXPECT_EQ(red().Conducciones[3].Instalada, 0);
}

TEST(SeleccionaYEdita, LengthsFlowsAndTheirCopies) {
    Red3();
    UiGuion ui;
    FormLongitudes f;
    CargaLongitudes(f);
    // Text is waiting in the field but no pipe is chosen, so applying must leave all three pipes
    // at 0.
    kit::Cambia(f.equivalente, "12");
    AplicaLongitud(f); // no pipe chosen yet
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(red().Conducciones[i].LongitudEquivalente, 0.0f);
    // Position 1 is pipe 2. The label gives its length as "250,5 m", while the list row further
    // down pads the same length to two decimals.
    EligeLongitud(f, 1);
    EXPECT_EQ(f.conduccion, "T2");
    EXPECT_EQ(f.longitud, "250,5 m");
    EXPECT_EQ(f.equivalente.texto, "0");
    // A negative length is refused in two ways at once: the field turns red and a message is
    // shown.
    kit::Cambia(f.equivalente, "-3");
    AplicaLongitud(f);
    EXPECT_TRUE(f.equivalente.roja);
    EXPECT_EQ(ui.Ultimo(), "Número no válido.  Éste debe ser un nº decimal positivo");
    kit::Cambia(f.equivalente, "12,5");
    AplicaLongitud(f);
    EXPECT_EQ(red().Conducciones[2].LongitudEquivalente, 12.5f);
    // Applying also rewrites the pipe's list row, so the new equivalent length shows without
    // loading the form again.
    EXPECT_EQ(f.lista.entradas[1], "T2        - (250,50 m). Long. Eq.= 12,50 m");
    // The 12,5 has already reached the network. Cancel undoes it from the copy taken by
    // CargaLongitudes.
    CancelaLongitudes(f);
    EXPECT_EQ(red().Conducciones[2].LongitudEquivalente, 0.0f);

    // A reference to the global rows, so the checks below see directly what the form writes. In a
    // row such as {7, 0.0123, 0.01} the values are the line number, the accumulated flow and the
    // line flow; the last is the one edited.
    auto& lineas = dimensionado().LineasClement;
    lineas = {{7, 0.0123f, 0.01f}, {9, 0.5f, 0.25f}};
    FormClement c;
    CargaClement(c);
    EXPECT_EQ(c.lista.entradas[0], "7- (0,0123 m3/s). Q línea = 0,0100 m3/s");
    kit::Cambia(c.caudal, "1");
    AplicaClement(c); // no line chosen: nothing
    EXPECT_EQ(lineas[0].Caudal, 0.01f);
    EligeClement(c, 1);
    EXPECT_EQ(c.linea, "9");
    EXPECT_EQ(c.acumulado, "0,5 m3/s");
    EXPECT_EQ(c.caudal.texto, "0,2500");
    kit::Cambia(c.caudal, "0,3");
    AplicaClement(c);
    EXPECT_EQ(lineas[1].Caudal, 0.3f);
    // The applied 0,3 goes back to 0,25, the flow held when the form was loaded.
    CancelaClement(c);
    EXPECT_EQ(lineas[1].Caudal, 0.25f);
}

TEST(SeleccionaYEdita, GroupedHydrantCounts) {
    struct Caso {
        std::string numero;
        bool aceptado, mensaje;
    };
    // A fraction, zero and a number above 32767, the most the 16-bit count can hold, turn the
    // field red without a message. A negative number also brings up a message. Only "3" is stored.
    const std::vector<Caso> casos = {
        {"2,5", false, false}, {"0", false, false}, {"40000", false, false}, {"-1", false, true}, {"3", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        Red3();
        UiGuion ui;
        FormHidrantes f;
        CargaHidrantes(f);
        // The list holds the two consumption nodes first and then the hydrant. Position 2 is
        // therefore Hidrantes[1], and position 0 is NodosConsumoConocido[1].
        ASSERT_EQ(f.lista.entradas.size(), 3u);
        EXPECT_EQ(f.lista.entradas[2], "H1        ");
        EligeHidrante(f, 2);
        EXPECT_EQ(f.nodo, "H1");
        EXPECT_EQ(f.numero.texto, "1");
        kit::Cambia(f.numero, c.numero);
        // The variance is valid in every case, so a refusal can come only from the count.
        kit::Cambia(f.varianza, "0,5");
        AplicaHidrante(f);
        EXPECT_EQ(red().Hidrantes[1].NumHidrantesAgrupados, c.aceptado ? 3 : 1);
        EXPECT_EQ(f.numero.roja, !c.aceptado);
        EXPECT_EQ(ui.dichos.size(), c.mensaje ? 1u : 0u);
        if (c.aceptado) {
            EXPECT_EQ(f.lista.entradas[2], "H1        - (3 hidrantes, Varianza = 0,5)");
        }
    }
    // One hydrant and no variance give the plain Id back; cancel restores both kinds.
    FormHidrantes f;
    // The network is the one left by the loop's last case, where H1 has 3 hydrants and variance
    // 0,5. Those are the values cancel must bring back at the end, not 1 and 0.
    CargaHidrantes(f);
    EligeHidrante(f, 0);
    kit::Cambia(f.numero, "4");
    AplicaHidrante(f);
    EXPECT_EQ(red().NodosConsumoConocido[1].NumHidrantesAgrupados, 4);
    EligeHidrante(f, 2);
    kit::Cambia(f.numero, "1");
    kit::Cambia(f.varianza, "0");
    AplicaHidrante(f);
    EXPECT_EQ(f.lista.entradas[2], "H1        ");
    CancelaHidrantes(f);
    EXPECT_EQ(red().NodosConsumoConocido[1].NumHidrantesAgrupados, 1);
    EXPECT_EQ(red().Hidrantes[1].NumHidrantesAgrupados, 3);
    EXPECT_EQ(red().Hidrantes[1].VarianzaCaudal, 0.5f);
}

TEST(Garantias, AddClearAndCancel) {
    Red3();
    UiGuion ui;
    auto& d = dimensionado();
    FormGarantias f;
    ActivaGarantias(f);
    kit::Cambia(f.garantia, "95");
    // A fractional hydrant count turns the field red with no message and adds no row; the two rows
    // counted later are the two valid ones.
    kit::Cambia(f.hidrantes, "1,5");
    AgregaGarantia(f);
    EXPECT_TRUE(f.hidrantes.roja);
    EXPECT_TRUE(ui.dichos.empty());
    kit::Cambia(f.hidrantes, "10");
    AgregaGarantia(f);
    kit::Cambia(f.garantia, "99");
    kit::Cambia(f.hidrantes, "2");
    AgregaGarantia(f);
    EXPECT_EQ(d.NumGarantiasSelectivas, 2);
    // The guarantee rows count from 1, so the second one added is at index 2.
    EXPECT_EQ(d.GarantiasSelectivas[2].NumHidrantesMinimo, 2);
    // Rows stay in the order they were added: "Desde 10" comes before "Desde 2", with no sorting
    // by hydrants.
    EXPECT_EQ(f.lista.entradas, (std::vector<std::string>{"Desde 10 hidr. - 95 %", "Desde 2 hidr. - 99 %"}));
    EXPECT_EQ(f.foco, "Text1");
    // A new activation takes the copy; "&Borrar lista" then "&Cancelar" brings the rows back.
    ActivaGarantias(f);
    BorraGarantias(f);
    EXPECT_EQ(d.NumGarantiasSelectivas, 0);
    CancelaGarantias(f);
    EXPECT_EQ(d.NumGarantiasSelectivas, 2);
    EXPECT_EQ(d.GarantiasSelectivas[1].Garantia, 95.0f);
}

TEST(Seleccion, CancelWordingOptionsAndTheRunStart) {
    for (bool vandrel : {false, true}) {
        Red3();
        UiGuion ui;
        FormSelecciona f;
        PreparaSelecciona(f);
        f.vandrel = vandrel;
        CancelaSelecciona(f);
        // The form's `vandrel` flag picks the wording of the cancel message.
        EXPECT_EQ(ui.Ultimo(),
                  vandrel ? "No se ha completado el dimensionado VANDREL" : "No se ha creado el fichero KELVORA");
        EXPECT_EQ(dimensionado().ExportacionAbortada, -1);

        // The hooks append their names, so one string proves both which ran and in what order. The
        // presentation comes first and belongs to the Vandrel run alone.
        std::string orden;
        GanchosSeleccion().Presentacion = [&] { orden += "presentacion "; };
        GanchosSeleccion().Predimensionado = [&] { orden += "exporkel"; };
        AceptaSelecciona(f);
        EXPECT_EQ(orden, vandrel ? "presentacion exporkel" : "exporkel");
        EXPECT_EQ(dimensionado().ModoExportacion, vandrel ? -1 : 0);
        // The cancel above left -1 here; accepting has to clear it, or the run would still count
        // as aborted.
        EXPECT_EQ(dimensionado().ExportacionAbortada, 0);
        // The hooks are global and hold a reference to `orden`, which dies with this pass of the
        // loop, so they are emptied first.
        GanchosSeleccion() = {};
    }
    FormOpciones o;
    for (int opcion : {1, 2, 3}) {
        dimensionado().OpcionCaudales = static_cast<std::int16_t>(opcion);
        dimensionado().ModoExportacion = -1;
        ActivaOpciones(o);
        // Flow option 3 is the one that turns the grouped hydrants choice on.
        EXPECT_EQ(o.hidrantes, opcion == 3);
    }
    UiGuion ui;
    CancelaOpciones(o);
    EXPECT_EQ(ui.Ultimo(), "No se ha completado el dimensionado VANDREL");
    EXPECT_EQ(dimensionado().ExportacionAbortada, -1);
}

TEST(Seleccion, ClementReviewQuestion) {
    RedVaciaDim();
    int vistas = 0;
    // Starts as true so that the later check for false passes only if the hook really ran and
    // overwrote it.
    bool ocupadoDentro = true;
    UiGuion ui;
    GanchosClement().MuestraCaudalesClement = [&] {
        ++vistas;
        ocupadoDentro = ui.ocupado;
    };
    // The first call gets No and must not open the flows window; the second gets Yes and opens it
    // once.
    ui.respuestas = {Respuesta::No, Respuesta::Si};
    KORBA::PreguntaRevisarCaudalesClement();
    EXPECT_EQ(vistas, 0);
    EXPECT_EQ(ui.Ultimo(), "¿Desea revisar los caudales de línea asignados mediante Clèment?");
    KORBA::PreguntaRevisarCaudalesClement();
    EXPECT_EQ(vistas, 1);
    // The busy state is lifted while the window is up, so the user can work in it, and is set
    // again once it closes.
    EXPECT_FALSE(ocupadoDentro);
    EXPECT_TRUE(ui.ocupado);
    GanchosClement() = {};
}

} // namespace
