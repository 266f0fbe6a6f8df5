/*
 * Checks the legend from its class limits up to the dialog that edits them and the floating
 * legends that show them. Most dialog tests build a Dialogo, open it, type or pick something as a
 * user would, and then look at three places: the form, the legend state and the network's tables.
 * Typed bounds stay in the form until they are accepted or the variable is changed, and a refused
 * entry leaves the tables as they were. Redraws and table refills are counted through callbacks,
 * and messages are read from a UiGuion object that exists while the action runs.
 */
#include "ControladorLeyenda.h"
#include "LeyendaEncadenado.h"
#include "RangosRed.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ombrex;
using namespace ombrex::leyenda;

namespace {

// Junctions with the given pressures (results and draw statistics alike),
// optionally a pond, and one pipe, pump and valve.
Red RedPresiones(std::vector<float> presiones, bool conBalsa) {
    Red r;
    r.NodosUnion.Redimensiona(static_cast<int>(presiones.size()));
    r.NumNodosUnion = static_cast<int>(presiones.size());
    for (int i = 1; i <= r.NumNodosUnion; ++i) {
        auto& n = r.NodosUnion[i];
        const float p = presiones[static_cast<std::size_t>(i - 1)];
        // Elevations go 10, 20, 30, so pressures 12, 30 and 47 give heads of 22, 50 and 77, and
        // the elevation itself has the range 10 to 30.
        n.Cota = 10.0f * static_cast<float>(i);
        n.AlturaPiezomCalc = n.Cota + p;
        // One unit between the statistics makes a range tell which was used: for 12 to 47 the
        // maximum gives 13 to 48 and the minimum 11 to 46.
        n.MaxPresion = p + 1;
        n.SumaPresion = p;
        n.MinPresion = p - 1;
    }
    // With a pond the automatic pressure range starts at 0 and not at the least junction pressure,
    // as the first case of the limits test expects.
    if (conBalsa) {
        r.Balsas.Redimensiona(1);
        r.NumBalsas = 1;
        r.Balsas[1].Cota = 100;
    }
    return r;
}

bool BitIgual(const TablaRangos& a, const TablaRangos& b) {
    // Compares the bytes, which is stricter than comparing the floats: 0 and -0 count as
    // different. It works as long as the table holds its values in itself and not behind a
    // pointer.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A dialog over a network with results, loaded and shown.
struct Dialogo {
    // The order of the members matters: c is built from f, l, r and p, and members are initialised
    // in the order they are declared, so c has to stay after them.
    Red r;
    EstadoPrograma p;
    EstadoLeyenda l;
    FormularioLeyenda f;
    int dibujos = 0, llenados = 0;
    bool resultadosVisibles = false;
    ControladorLeyenda c;
    explicit Dialogo(Red red, int modoCalculo = 0)
        : r(std::move(red)), c(f, l, r, p, Acciones()) {
        // The modes are set before the ranges are calculated, since CalculaRangosAutomaticos
        // receives them in p.
        p.ModoResultados = 1;
        p.ModoCalculo = modoCalculo;
        ActivaLeyendaRedNueva(r, l);
        CalculaRangosAutomaticos(r, l, p);
    }
    // The callbacks capture this, so a Dialogo must stay where it was built; a copy or a move
    // would leave them pointing at the old object.
    AccionesLeyenda Acciones() {
        AccionesLeyenda a;
        a.DibujaMapa = [this] { ++dibujos; };
        a.LlenaTablasSorteo = [this] { ++llenados; };
        // Reads the flag when it is called, so a test can change resultadosVisibles after the
        // dialog has been built.
        a.ResultadosVisible = [this] { return resultadosVisibles; };
        return a;
    }
    // Tests that need an unloaded dialog leave this call out.
    void Abre() {
        c.Carga();
        c.PonVisible(true);
    }
    // Types the six boxes one by one, in the elements side when elementos is true and in the nodes
    // side otherwise. The side is not switched to manual here; the tests do that first.
    void Escribe(bool elementos, std::array<const char*, 6> t) {
        for (int i = 0; i < 6; ++i)
            c.CambiaCaja(elementos, i, t[static_cast<std::size_t>(i)]);
    }
};

} // namespace

TEST(LeyendaEncadenado, LimitesDePresionesConsumosYMagnitudes) {
    struct Caso {
        const char* nombre;
        Red red;
        int media;
        std::array<float, 6> esperado;
    };
    // MaxConsumo is the field filled in, and the case that uses this network asks for statistic 0.
    Red consumos;
    consumos.Hidrantes.Redimensiona(3);
    consumos.NumHidrantes = 3;
    // The hydrant with zero does not pull the range down: it starts at 0.02, with steps of (0.05 -
    // 0.02) / 5 = 0.006.
    const float c[] = {0, 0.02f, 0.05f};
    for (int i = 1; i <= 3; ++i)
        consumos.Hidrantes[i].MaxConsumo = c[i - 1];
    Red tubos;
    tubos.Conducciones.Redimensiona(2);
    tubos.NumConducciones = 2;
    tubos.Conducciones[1].SumaCaudal = -0.03f; // counts by its size
    tubos.Conducciones[2].SumaCaudal = 0.01f;
    // These two give the range 0.004 to 0.009. The 45 of the pump and the 12 of the valve would
    // widen it if they were counted.
    tubos.Conducciones[1].SumaPerdidaUnitaria = 0.004f;
    tubos.Conducciones[2].SumaPerdidaUnitaria = 0.009f;
    tubos.Bombas.Redimensiona(1);
    tubos.NumBombas = 1;
    tubos.Bombas[1].SumaPerdidaCarga = 45; // a pump's head: not a loss per metre
    tubos.Bombas[1].SumaCaudal = 0.02f;
    tubos.ValvulasRegulacion.Redimensiona(1);
    tubos.NumValvulasRegulacion = 1;
    tubos.ValvulasRegulacion[1].SumaPerdidaCarga = 12;
    tubos.ValvulasRegulacion[1].SumaCaudal = 0.02f;
    // The steps are 7 from a least value of 12 and 9.4 from a start at 0.
    const float d = (47.0f - 12.0f) / 5.0f, d0 = 47.0f / 5.0f;
    // Statistic 1 is the mean and 2 the minimum, hence 11 to 46 in the third case. Heads of 15 and
    // 25 give steps of 2. An empty network and an unknown variable name both give six zeros.
    Caso casos[] = {
        {"Presion", RedPresiones({12, 30, 47}, true), 1, {0, d0, 2 * d0, 3 * d0, 4 * d0, 47}},
        {"Presion", RedPresiones({12, 30, 47}, false), 1, {12, 12 + d, 12 + 2 * d, 12 + 3 * d, 12 + 4 * d, 47}},
        {"Presion", RedPresiones({12, 30, 47}, false), 2, {11, 11 + 7, 11 + 14, 11 + 21, 11 + 28, 46}},
        {"AlturaPiezo", RedPresiones({5, 5}, false), 1, {15, 17, 19, 21, 23, 25}},
        {"Consumo", consumos, 0, {0.02f, 0.02f + 0.006f, 0.02f + 2 * 0.006f, 0.02f + 3 * 0.006f, 0.02f + 4 * 0.006f, 0.05f}},
        {"Caudal", Red{}, 1, {0, 0, 0, 0, 0, 0}},
        {"Caudal", tubos, 1, {0.01f, 0.014f, 0.018f, 0.022f, 0.026f, 0.03f}},
        {"PerdCargaLongitud", tubos, 1, {0.004f, 0.005f, 0.006f, 0.007f, 0.008f, 0.009f}},
        {"Otra", tubos, 1, {0, 0, 0, 0, 0, 0}},
    };
    for (Caso& k : casos) {
        // A new object for each case, so that no bound is carried over from the previous one.
        LeyendaEncadenado le;
        le.VariableRepresentable = k.nombre;
        le.Media = static_cast<std::int16_t>(k.media);
        le.ObtieneValores(k.red);
        const auto b = le.Valores();
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(b[i], k.esperado[i]) << k.nombre << " media " << k.media << " bound " << i;
    }
    // The first ones to single precision exactly.
    LeyendaEncadenado le;
    le.VariableRepresentable = "Presion";
    le.Media = 1;
    le.ObtieneValores(RedPresiones({12, 30, 47}, true));
    // EXPECT_FLOAT_EQ lets a few units in the last place pass; EXPECT_EQ does not, so the order of
    // the float operations counts here.
    EXPECT_EQ(le.valor_1, 9.4f);
    EXPECT_EQ(le.valor_2, 0.0f + 2.0f * 9.4f);
    EXPECT_EQ(le.valor_5, 47.0f);
}

TEST(ControladorLeyenda, ManualesAceptadosYRechazados) {
    struct Caso {
        std::array<const char*, 6> textos;
        bool acepta;
        std::string mensaje;
        std::array<float, 6> guardado;
    };
    // Equal neighbours are accepted and a falling pair is not. Comma, point and exponent are all
    // read, so "4E1" is 40. An empty box is refused like any text that is not a number.
    const Caso casos[] = {
        {{"0", "1", "1", "2", "3", "4"}, true, "", {0, 1, 1, 2, 3, 4}},
        {{"0", "1,5", "1.5", "2", "3", "4E1"}, true, "", {0, 1.5f, 1.5f, 2, 3, 40}},
        {{"0", "2", "1", "3", "4", "5"}, false, "La escala de valores en nodos no es correcta", {}},
        {{"0", "1", "abc", "3", "4", "5"}, false, "Número no válido", {}},
        {{"0", "1", "2", "3", "4", ""}, false, "Número no válido", {}},
    };
    for (const Caso& k : casos) {
        Dialogo d(RedPresiones({12, 30, 47}, false));
        d.Abre();
        d.c.ManualNodos();
        d.Escribe(false, k.textos);
        // Copied after the typing, so the comparison below covers what Aceptar does and not what
        // the boxes did.
        const TablaRangos antes = d.r.RangosNodos;
        const int dibujosAntes = d.dibujos;
        // Created after the dialog is open, so it records just the messages and beeps of Aceptar.
        // When nothing was said the last message is empty.
        UiGuion ui;
        EXPECT_EQ(d.c.Aceptar(), k.acepta) << k.textos[1] << k.textos[2];
        EXPECT_EQ(ui.Ultimo(), k.mensaje);
        if (k.acepta) {
            for (std::size_t i = 0; i < 6; ++i)
                EXPECT_EQ(d.r.RangosNodos[i][Presion], k.guardado[i]);
            // The row FilaAutomatico holds a flag for each variable and not a bound: 0 is manual
            // and 1 is automatic.
            EXPECT_EQ(d.r.RangosNodos[FilaAutomatico][Presion], 0);
            EXPECT_EQ(d.dibujos, dibujosAntes + 1);
        } else {
            // Nothing of a refusal reaches the tables, the painters or the file.
            EXPECT_TRUE(BitIgual(d.r.RangosNodos, antes));
            // The legend's own tables are held against the same copy, so network and legend also
            // have to agree with each other.
            EXPECT_TRUE(BitIgual(d.l.RangosNodos, antes));
            EXPECT_EQ(d.dibujos, dibujosAntes);
            EXPECT_EQ(ui.pitidos, 1);
        }
    }
}

TEST(ControladorLeyenda, CajaErroneaSeMarcaHastaQueSeEdita) {
    Dialogo d(RedPresiones({12, 30, 47}, false));
    d.Abre();
    d.c.ManualElementos();
    // Boxes are counted from 0, so this is the fourth one of the elements side.
    d.c.CambiaCaja(true, 3, "x");
    UiGuion ui;
    EXPECT_FALSE(d.c.Aceptar());
    // Fatal on failure, because the next line reads the value inside.
    ASSERT_TRUE(d.c.Erronea());
    EXPECT_EQ(*d.c.Erronea(), (CajaErronea{true, 3}));
    d.c.CambiaCaja(true, 2, "7");
    EXPECT_TRUE(d.c.Erronea()); // another box: still red
    d.c.CambiaCaja(true, 3, "8");
    EXPECT_FALSE(d.c.Erronea());
}

TEST(ControladorLeyenda, AceptarEnAutoGuardaLosLimitesRedondeados) {
    // Six decimals, more than a box shows, so the rounding can be seen.
    Dialogo d(RedPresiones({12.123456f, 30, 47.987654f}, false));
    d.Abre();
    ASSERT_TRUE(d.f.NodosAuto);
    EXPECT_EQ(d.f.LimitesNodos[0].Texto, "12,1235");
    EXPECT_TRUE(d.c.Aceptar());
    // What is stored is the number shown in the box, 12.1235, and not the calculated 12.123456.
    EXPECT_EQ(d.r.RangosNodos[0][Presion], 12.1235f);
    EXPECT_EQ(d.r.RangosNodos[5][Presion], 47.9877f);
    EXPECT_EQ(d.r.RangosNodos[FilaAutomatico][Presion], 1);
}

TEST(ControladorLeyenda, CambioDeVariableRechazadoDejaLaListaEnLaAnterior) {
    Dialogo d(RedPresiones({12, 30, 47}, false));
    d.Abre();
    d.c.ManualNodos();
    // The empty fourth box makes the set invalid, and changing the variable has to store these
    // bounds first.
    d.Escribe(false, {"0", "1", "2", "", "4", "5"});
    const TablaRangos antes = d.l.RangosNodos;
    UiGuion ui;
    d.f.VariableNodos = Cota; // the list shows the pick before its handler runs
    EXPECT_FALSE(d.c.CambiaVariableNodos(Cota));
    EXPECT_EQ(ui.Ultimo(), "Número no válido");
    // The list goes back to the variable whose bounds are still in the boxes; otherwise they would
    // later be stored under Cota.
    EXPECT_EQ(d.f.VariableNodos, Presion);
    EXPECT_EQ(d.l.VariableLeyendaNodos, Presion);
    EXPECT_TRUE(BitIgual(d.l.RangosNodos, antes));
    // Opening, switching to manual, typing and the refused change add up to no redraw at all.
    EXPECT_EQ(d.dibujos, 0);
    // The next "Aceptar" still concerns the pressure.
    d.c.CambiaCaja(false, 3, "3");
    EXPECT_TRUE(d.c.Aceptar());
    EXPECT_EQ(d.r.RangosNodos[3][Presion], 3);
    // The elevation keeps its automatic flag, so the bounds typed for the pressure did not reach
    // its column.
    EXPECT_EQ(d.r.RangosNodos[FilaAutomatico][Cota], 1);
}

TEST(ControladorLeyenda, CambioDeVariableGuardaLasManualesYTraeLaNueva) {
    Dialogo d(RedPresiones({12, 30, 47}, false));
    d.Abre();
    d.c.ManualNodos();
    d.Escribe(false, {"0", "10", "20", "30", "40", "50"});
    d.f.VariableNodos = Cota;
    EXPECT_TRUE(d.c.CambiaVariableNodos(Cota));
    // The typed bounds are stored under the old variable by the change itself, without Aceptar.
    EXPECT_EQ(d.l.RangosNodos[1][Presion], 10);
    EXPECT_EQ(d.l.RangosNodos[FilaAutomatico][Presion], 0); // the choice shown is kept
    EXPECT_EQ(d.l.VariableLeyendaNodos, Cota);
    // The auto or manual choice belongs to each variable: the elevation is still automatic, and
    // its bounds are the 10 and 30 of the junctions.
    EXPECT_TRUE(d.f.NodosAuto);
    EXPECT_EQ(d.f.LimitesNodos[0].Texto, "10,0");
    EXPECT_EQ(d.f.LimitesNodos[5].Texto, "30,0");
    EXPECT_TRUE(d.l.CambioVariableLeyenda);
    EXPECT_EQ(d.dibujos, 1);
    // Back to the pressure: its manual bounds and "Manual".
    d.f.VariableNodos = Presion;
    // The pressure was stored with flag 0, and this brings back the manual side together with its
    // bounds.
    EXPECT_TRUE(d.c.CambiaVariableNodos(Presion));
    EXPECT_FALSE(d.f.NodosAuto);
    EXPECT_EQ(d.f.LimitesNodos[1].Texto, "10,0");
}

TEST(ControladorLeyenda, AutoDevuelveColoresPorDefectoYDuranteLaEvolucionLaEscalaEntera) {
    Dialogo d(RedPresiones({12, 30, 47}, false));
    d.Abre();
    d.c.ManualNodos();
    // The colour is changed in the form and reaches the network's tables with Aceptar below.
    d.f.ColoresNodos[2] = leyenda::RGB(1, 2, 3);
    d.Escribe(false, {"20", "21", "22", "23", "24", "25"});
    ASSERT_TRUE(d.c.Aceptar());
    EXPECT_EQ(d.r.ColoresLeyendaNodos[2][Presion], leyenda::RGB(1, 2, 3));
    d.c.AutoNodos();
    EXPECT_EQ(d.f.ColoresNodos, ColoresPorDefecto);
    // Choosing automatic writes the default colours to the legend's tables at once, with no
    // Aceptar in between.
    EXPECT_EQ(d.l.ColoresLeyendaNodos[2][Presion], ColoresPorDefecto[2]);
    EXPECT_EQ(d.f.LimitesNodos[0].Texto, "12,0");

    // Browsing: all six whole-run bounds, row 0 included.
    d.p.EvolucionEnCurso = true;
    d.c.ManualNodos();
    for (std::size_t i = 0; i < 6; ++i)
        d.l.RangosEvolucionNodos[i][Presion] = 5.0f + static_cast<float>(i);
    d.l.RangosNodos[0][Presion] = 20; // a manual lower bound above the whole run's
    d.c.AutoNodos();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(d.l.RangosNodos[i][Presion], 5.0f + static_cast<float>(i));
        EXPECT_EQ(d.f.LimitesNodos[i].Valor, 5.0f + static_cast<float>(i));
    }
}

TEST(ControladorLeyenda, CancelarSinResultadosNoHaceNadaYDescargaLimpiaLasMarcas) {
    Dialogo d(RedPresiones({12, 30}, false));
    d.Abre();
    EXPECT_TRUE(d.l.LeyendaCargada);
    d.l.LeyendaVisible = true;
    d.p.ModoResultados = 0;
    // Without results the cancel returns false and leaves the legend marked as visible.
    EXPECT_FALSE(d.c.Cancelar());
    EXPECT_TRUE(d.l.LeyendaVisible);
    d.p.ModoResultados = 1;
    EXPECT_TRUE(d.c.Cancelar());
    EXPECT_FALSE(d.l.LeyendaVisible);
    // Closed by the program: stays meant to be visible.
    d.l.LeyendaVisible = true;
    d.l.CierreLeyendaPorPrograma = true;
    // The flag lasts for one closing: unloading clears it, so a later closing by the user is not
    // mistaken for one by the program.
    d.c.Descarga();
    EXPECT_TRUE(d.l.LeyendaVisible);
    EXPECT_FALSE(d.l.CierreLeyendaPorPrograma);
    EXPECT_FALSE(d.l.LeyendaCargada);
}

TEST(ControladorLeyenda, VistaDeSorteos) {
    // The second argument sets ModoCalculo to 1, the draws view, where the bounds come from the
    // statistics fields of the junctions.
    Dialogo d(RedPresiones({12, 30, 47}, false), 1);
    // Neither variable is offered in the draws view, so loading has to replace them with Consumo
    // and Caudal.
    d.l.VariableLeyendaNodos = Cota;
    d.l.VariableLeyendaElementos = Diametro;
    d.Abre();
    EXPECT_EQ(d.c.EntradasNodos(), (std::vector<std::string>{"Consumo", "Alt. Piezom.", "Presión"}));
    EXPECT_EQ(d.c.EntradasElementos().back(), "Pérd.C./Lon.");
    EXPECT_EQ(d.l.VariableLeyendaNodos, Consumo);
    EXPECT_EQ(d.l.VariableLeyendaElementos, Caudal);

    d.f.VariableNodos = Presion;
    ASSERT_TRUE(d.c.CambiaVariableNodos(Presion));
    EXPECT_EQ(d.f.LimitesNodos[0].Valor, 12); // the mean
    d.resultadosVisibles = false;
    const int dibujos = d.dibujos;
    // Changing the statistic recalculates the bounds and redraws once. The minimum gives 11 to 46,
    // one below the mean.
    d.c.CambiaEstadistica(2); // "Mi&n"
    EXPECT_EQ(d.f.LimitesNodos[0].Valor, 11);
    EXPECT_EQ(d.f.LimitesNodos[5].Valor, 46);
    EXPECT_EQ(d.dibujos, dibujos + 1);
    // The draw tables are refilled just when the results are visible; with the flag false the
    // count stays at 0.
    EXPECT_EQ(d.llenados, 0);
    EXPECT_EQ(d.l.EstadisticaElegida, 2);
    EXPECT_EQ(EstadisticaMostrada(d.p, d.l, d.f), 2);
    d.resultadosVisibles = true;
    d.c.CambiaEstadistica(0);
    EXPECT_EQ(d.llenados, 1);
    // Statistic 0 is the maximum: 47 + 1 = 48.
    EXPECT_EQ(d.f.LimitesNodos[5].Valor, 48);

    // A manual draw variable shows its own bounds as plain text, any statistic.
    d.l.RangosNodos[FilaAutomatico][Presion] = 0;
    for (std::size_t i = 0; i < 6; ++i)
        d.l.RangosNodos[i][Presion] = 0.5f * static_cast<float>(i);
    d.c.PonInterEncadenaSorteo();
    EXPECT_FALSE(d.f.NodosAuto);
    EXPECT_EQ(d.f.LimitesNodos[1].Texto, "0,5");
    // Plain text drops the decimals of a whole number, whereas the automatic bounds earlier read
    // "12,0".
    EXPECT_EQ(d.f.LimitesNodos[2].Texto, "1");
}

TEST(IntervaloLeyenda, EstadisticaMostrada) {
    struct Caso {
        int resultados, calculo;
        bool cargada;
        int opcion, esperado;
    };
    // The answer is -1 unless results are shown and the calculation mode is 1. With both in place,
    // an unloaded dialog gives 1, the mean, whatever its option says, and a loaded one gives its
    // option.
    const Caso casos[] = {
        {0, 1, true, 2, -1}, {1, 0, true, 2, -1}, {1, 2, true, 0, -1},
        {1, 1, false, 2, 1}, {1, 1, true, 0, 0},  {1, 1, true, 2, 2},
    };
    for (const Caso& k : casos) {
        EstadoPrograma p;
        p.ModoResultados = k.resultados;
        p.ModoCalculo = k.calculo;
        EstadoLeyenda l;
        l.LeyendaCargada = k.cargada;
        FormularioLeyenda f;
        f.Estadistica = k.opcion;
        EXPECT_EQ(EstadisticaMostrada(p, l, f), k.esperado) << k.resultados << k.calculo << k.cargada;
    }
}

TEST(IntervaloLeyenda, RangosDeTodaLaEvolucion) {
    EstadoLeyenda l;
    // Three states: pressure bounds [10, 20], [5, 15], [12, 40]; the node
    // variable "Cota" is manual and keeps its bounds.
    const std::array<std::pair<float, float>, 3> estados{{{10, 20}, {5, 15}, {12, 40}}};
    l.RangosNodos[FilaAutomatico][Cota] = 0;
    // Stands in for reading a saved state: it overwrites the legend's current bounds with those of
    // state k. States are numbered from 1, hence the k - 1.
    auto lee = [&](int k) {
        const auto [lo, hi] = estados[static_cast<std::size_t>(k - 1)];
        const auto b = LimitesClases(lo, hi);
        for (std::size_t i = 0; i < 6; ++i) {
            l.RangosNodos[i][Presion] = b[i];
            // The manual variable is overwritten too, to show below that merging the states does
            // not touch its bounds.
            l.RangosNodos[i][Cota] = b[i];
        }
        return true;
    };
    CalculaRangosEvolucion(l, 3, lee);
    // The least lower bound of 10, 5 and 12 is 5 and the greatest upper bound is 40, so the step
    // is (40 - 5) / 5 = 7 and bound 1 is 12.
    EXPECT_EQ(l.RangosEvolucionNodos[0][Presion], 5);
    EXPECT_EQ(l.RangosEvolucionNodos[5][Presion], 40);
    EXPECT_EQ(l.RangosEvolucionNodos[1][Presion], 5.0f + 7.0f);
    EXPECT_EQ(l.RangosEvolucionNodos[FilaAutomatico][Presion], 1);

    // Goes back to a single state, with bounds 5 to 15, so that the 33 expected for bound 4 can
    // come only from the whole run.
    lee(2);
    // Values from 100 up could not come from the states, so finding them afterwards proves that
    // the manual column was skipped.
    for (std::size_t i = 0; i < 6; ++i)
        l.RangosNodos[i][Cota] = 100.0f + static_cast<float>(i);
    AplicaRangosEvolucion(l);
    EXPECT_EQ(l.RangosNodos[0][Presion], 5);
    EXPECT_EQ(l.RangosNodos[4][Presion], 5.0f + 4.0f * 7.0f);
    EXPECT_EQ(l.RangosNodos[0][Cota], 100);

    // One state: its own outer bounds, the inner ones evenly re-spaced.
    EstadoLeyenda u;
    u.RangosNodos[0][Presion] = 1;
    // Deliberately off the even spacing: from 1 to 6 the step is 1, so this bound has to come out
    // as 2.
    u.RangosNodos[1][Presion] = 1.5f;
    u.RangosNodos[5][Presion] = 6;
    // The reader does nothing because the bounds of the single state are already in the table.
    CalculaRangosEvolucion(u, 1, [](int) { return true; });
    EXPECT_EQ(u.RangosEvolucionNodos[0][Presion], 1);
    EXPECT_EQ(u.RangosEvolucionNodos[1][Presion], 2);
    EXPECT_EQ(u.RangosEvolucionNodos[5][Presion], 6);
}

TEST(LeyendasFlotantes, TitulosYCajas) {
    struct Caso {
        bool elementos;
        int variable, modo;
        const char* titulo;
    };
    // The mode changes the title of the head loss, from total to loss per length. The unknown
    // variable 7 leaves the title as it was.
    const Caso casos[] = {
        {false, Cota, 0, "\nCota (m)"},          {false, Consumo, 0, "Consumo (m3/s)"},
        {true, PerdCarga, 1, "P. Carga/L. (m)"}, {true, PerdCarga, 0, "\nP. Carga (m)"},
        {true, Caudal, 0, " Caudal   (m3/s)"},   {false, 7, 0, "antes"},
    };
    for (const Caso& k : casos) {
        FormularioLeyenda f;
        // Gives each box its own index as text, so a label copied from the wrong box would show.
        for (std::size_t i = 0; i < 6; ++i)
            (k.elementos ? f.LimitesElementos : f.LimitesNodos)[i].Texto = std::to_string(i);
        ContenidoFlotante c;
        c.Titulo = "antes";
        ActualizaFlotante(c, f, k.elementos, k.variable, k.modo);
        EXPECT_EQ(c.Titulo, k.titulo);
        EXPECT_EQ(c.Textos[5], "5");
    }
    // Empty boxes keep the old labels and colours.
    FormularioLeyenda vacio;
    // This colour must not reach the floating legend while its box is empty, although the title
    // does change.
    vacio.ColoresElementos[0] = leyenda::RGB(9, 9, 9);
    ContenidoFlotante c;
    c.Textos[0] = "viejo";
    c.Colores[0] = leyenda::RGB(1, 1, 1);
    ActualizaFlotante(c, vacio, true, Velocidad, 0);
    EXPECT_EQ(c.Titulo, "\nVeloc (m/s)");
    EXPECT_EQ(c.Textos[0], "viejo");
    EXPECT_EQ(c.Colores[0], leyenda::RGB(1, 1, 1));
}

TEST(ControladorLeyenda, TablasRestauradasLlegaALosLadosManuales) {
    EstadoLeyenda l;
    l.VariableLeyendaNodos = Cota;
    for (std::size_t i = 0; i < 6; ++i) {
        l.RangosNodos[i][Cota] = 0.25f * static_cast<float>(i);
        // Would appear as "9" if the elements side were filled as well.
        l.RangosElementos[i][Velocidad] = 9;
    }
    l.ColoresLeyendaNodos[3][Cota] = leyenda::RGB(4, 5, 6);
    FormularioLeyenda f;
    // Marks the nodes side as manual, which is the side the restored table has to reach.
    f.NodosAuto = false;
    f.LimitesElementos[0].Texto = "sin tocar";
    RestauraCajasManuales(f, l);
    EXPECT_EQ(f.LimitesNodos[1].Texto, "0,25");
    EXPECT_EQ(f.LimitesNodos[4].Texto, "1");
    EXPECT_EQ(f.ColoresNodos[3], leyenda::RGB(4, 5, 6));
    EXPECT_EQ(f.LimitesElementos[0].Texto, "sin tocar"); // "Auto" side
}

TEST(ControladorLeyenda, ElAutoDeLosNodosEsElDelDialogoCargadoOElDeLaVariable) {
    Dialogo d(RedPresiones({12, 30, 47}, false));
    // Not loaded: what loading it would choose, the variable's automatic flag.
    EXPECT_TRUE(NodosAutoEnDialogo(d.l, d.f));
    d.l.RangosNodos[FilaAutomatico][Presion] = 0;
    EXPECT_FALSE(NodosAutoEnDialogo(d.l, d.f));
    d.l.RangosNodos[FilaAutomatico][Presion] = 1;
    DevuelveTablas(d.l, d.r);
    // Loaded: the choice shown, before any "Aceptar" stores it.
    d.Abre();
    d.c.ManualNodos();
    EXPECT_FALSE(NodosAutoEnDialogo(d.l, d.f));
    // The choice lives in the form at this point: the dialog already answers manual while the
    // table still says automatic.
    EXPECT_EQ(d.l.RangosNodos[FilaAutomatico][Presion], 1);
    d.c.AutoNodos();
    EXPECT_TRUE(NodosAutoEnDialogo(d.l, d.f));
}

TEST(ControladorLeyenda, LaVariableElegidaSobreviveAlRedibujo) {
    Dialogo d(RedPresiones({12, 30, 47}, false));
    d.Abre();
    d.f.VariableNodos = Cota;
    ASSERT_TRUE(d.c.CambiaVariableNodos(Cota));
    // Every redraw first takes the model's tables; the variable is the legend's alone.
    SincronizaConRed(d.l, d.r);
    EXPECT_EQ(d.l.VariableLeyendaNodos, Cota);
    EXPECT_EQ(d.f.VariableNodos, Cota);
}

TEST(LeyendasFlotantes, PosicionEnLaBarraDeEstado) {
    // Decimals use a comma, so the two coordinates are parted by a comma with a space on each
    // side.
    EXPECT_EQ(TextoPosicionLeyenda(1234.5f, -0.25f), "1234,5 , -0,25");
    // Large values switch to exponent form with two digits: ten million is "1E+07", and zero is a
    // bare "0".
    EXPECT_EQ(TextoPosicionLeyenda(0, 1e7f), "0 , 1E+07");
}
