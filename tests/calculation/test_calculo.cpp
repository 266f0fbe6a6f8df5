// The steady-state driver and its messages, with a stand-in solver library
// that answers the status each test asks for.
#include "ArranqueTibio.h"
#include "BibliotecaVorsol.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <sstream>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

class Driver : public ::testing::Test {
  protected:
    void SetUp() override {
        RedVacia();
        // The stand-in's recognisable values keep no law: they are judged
        // only where a test says so.
        Autocomprobacion::Activa() = false;
        vorsol16::Descarga();
        Ganchos().DibujaMapa = [this] { llamadas += "mapa;"; };
        Ganchos().VerificaAlarmas = [this] {
            llamadas += "alarmas;";
            return sinAlarma;
        };
        Ganchos().CalculaRangosNodos = [this] { llamadas += "rangosN;"; };
        Ganchos().CalculaRangosElementos = [this] { llamadas += "rangosE;"; };
        Ganchos().AcumulaEstadisticas = [this] { llamadas += "estadisticas;"; };
        Ganchos().MuestraNodosAislados = [this] { llamadas += "aislados;"; };
        Ganchos().AnadeListadoAlarmas = [this](const std::string& l) { listado += l; };
        Ganchos().ActivaMenusResultados = [this](bool) { llamadas += "menus;"; };
    }
    void TearDown() override { vorsol16::Descarga(); }

    // A reservoir feeding a junction, a hydrant and an emitter whose pipe
    // already carries one loss of the user's.
    void RedDePrueba() {
        const int e = Embalse("EMB1", 80);
        const int j = Union("NU1", 20);
        const int h = Hidrante("HID1", 18, 0.01f);
        Tubo("TU1", T::Embalse, e, T::NodoUnion, j);
        Tubo("TU2", T::NodoUnion, j, T::Hidrante, h);
        const int em = Emisor("EMS1", T::NodoUnion, j, 19, 0.002f, 0.5f);
        auto& c = red().Conducciones[red().Emisores[em].IndConduccion];
        c.NumPérdidas = 1;
        c.Pérdidas.Redimensiona(1);
        c.Pérdidas[1] = RegPerdida{2, 1.5f, 2.0f};
    }
    // Every emitter pipe has exactly its own losses.
    void PerdidasPropias() {
        const auto& c = red().Conducciones[red().Emisores[1].IndConduccion];
        ASSERT_EQ(c.NumPérdidas, 1);
        EXPECT_EQ(c.Pérdidas[1], (RegPerdida{2, 1.5f, 2.0f}));
    }

    // The solver writes its files into the work folder: this test's own folder.
    Entorno trabajo{"OMBREX_WORK_DIR", std::filesystem::current_path().string()};
    Entorno lib{"OMBREX_LIB_DIR", OMBREX_VORSOL_FALSO_DIR};
    UiGuion ui;
    std::string llamadas, listado;
    int sinAlarma = 1;
};

TEST_F(Driver, SuccessBringsResultsBackAndRunsTheFollowUps) {
    RedDePrueba();
    estado().ModoResultados = 0;
    Calculo::CalculaRegimenPermanente();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    const Red& r = red();
    // Stand-in: node k gets head 100 + k and consumption k/1000; hydrant h head 200 + h.
    EXPECT_EQ(r.NodosUnion[1].AlturaPiezomCalc, 101.0f);
    EXPECT_EQ(r.Embalses[1].ConsumoCalc, 0.002f);
    EXPECT_EQ(r.Emisores[1].ConsumoCalc, 0.003f);
    EXPECT_EQ(r.Hidrantes[1].AltPiezCalc, 201.0f);
    EXPECT_EQ(r.Hidrantes[1].ConsumoCalc, 0.01f);
    // Pipe row i: flow i/10, velocity i, loss 10 i.
    EXPECT_FLOAT_EQ(r.Conducciones[3].CaudalCalc, 0.3f);
    EXPECT_EQ(r.Conducciones[2].Velocidad, 2.0f);
    EXPECT_EQ(r.Conducciones[1].PérdidaCarga, 10.0f);
    EXPECT_EQ(estado().ModoResultados, 1);
    EXPECT_EQ(estado().TipoResultados, 1);
    EXPECT_TRUE(EstadoCalc().TablaResultadosDisponible);
    EXPECT_EQ(EstadoCalc().TIEMPO, 7);
    EXPECT_EQ(EstadoCalc().ITERACION, 3);
    EXPECT_EQ(llamadas, "menus;alarmas;rangosN;rangosE;mapa;");
    PerdidasPropias();
    // The solver saw the emitter's law as the pipe's last singular loss.
    std::ifstream f("psing_recibido_" + std::to_string(::getpid()) + ".txt");
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "5 3 2\n5 0.002 0.5\n"); // the user's loss, then the emitter's
}

TEST_F(Driver, StatusCodesGiveTheirTexts) {
    struct Caso {
        int ms;
        float maxiter;
        std::string texto;
    };
    const Caso casos[] = {
        {-15, 50, "Formulación de pérdidas no contemplada"},
        {-16, 50, "Tipo de error no contemplado"},
        {-17, 50, "Tipo de inicio no contemplado"},
        {-18, 50, "Número de nodos mal asignado para el análisis inverso"},
        {-19, 50, "Tipo de nodo no especificado"},
        {-20, 50, "Tipo de elemento no especificado"},
        {-21, 50, "Tipo de pérdida singular no especificada"},
        {-23, 29,
         "Se ha superado el máximo número de iteraciones. Aconsejamos que aumente éste número y/o disminuya "
         "el "
         "coeficiente de condicionado (Cálculos/Parámetros...)."},
        {-23, 30,
         "Se ha superado el máximo número de iteraciones. Aconsejamos que disminuya el coeficiente de "
         "condicionado (Cálculos/Parámetros...)."},
        {-25, 50, "Error de cálculo en los elementos de caudal en ruta"},
        {-26, 50, "Error de cálculo en los elementos de caudal en ruta"},
        {-27, 50,
         "Elemento de consumo en ruta no contemplado. Asegurese de que los nodos inicial y \n\rfinal de los "
         "goteros están permitidos. Para más informacion consulte el manual"},
        {-34, 50, "Error en la rutina de cálculo"},
        {-7, 50, "Error en la rutina de cálculo"},
        {-99, 50, "Error en la rutina de cálculo"},
    };
    for (const Caso& c : casos) {
        SetUp();
        llamadas.clear();
        RedDePrueba();
        ajustes().maxiter = c.maxiter;
        estado().ModoResultados = 1;
        ui.dichos.clear();
        Entorno ms("OMBREX_PRUEBA_MS", std::to_string(c.ms));
        Calculo::CalculaRegimenPermanente();
        ASSERT_EQ(ui.dichos.size(), 1u) << c.ms;
        EXPECT_EQ(ui.dichos[0].texto, c.texto) << c.ms;
        EXPECT_EQ(ui.dichos[0].titulo, "Ombrex");
        EXPECT_EQ(ui.dichos[0].icono, Icono::Error);
        EXPECT_EQ(estado().ModoResultados, 0) << c.ms;
        EXPECT_EQ(red().NodosUnion[1].AlturaPiezomCalc, 0.0f) << "nothing copied back for " << c.ms;
        PerdidasPropias();
        const bool sinMapa = c.ms == -25 || c.ms == -26 || c.ms == -27;
        EXPECT_EQ(llamadas, sinMapa ? "mapa;" : "mapa;mapa;") << c.ms;
    }
}

TEST_F(Driver, UnconnectedNodeIsNamed) {
    RedDePrueba();
    Entorno ms("OMBREX_PRUEBA_MS", "-22");
    Entorno inf("OMBREX_PRUEBA_INFMS", "1");
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto, "El nodo NU1 no está conectado");
    PerdidasPropias();
}

TEST_F(Driver, UnconnectedNodeWithoutLabelGetsTheOriginHint) {
    RedDePrueba();
    red().NodosUnion[1].Id = "";
    Entorno ms("OMBREX_PRUEBA_MS", "-22");
    Entorno inf("OMBREX_PRUEBA_INFMS", "1");
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 2u);
    EXPECT_EQ(ui.dichos[0].texto, "El nodo  no está conectado");
    EXPECT_EQ(ui.dichos[1].icono, Icono::Informacion);
    EXPECT_EQ(ui.dichos[1].texto.rfind("Este nodo ha sido creado erróneamente.", 0), 0u);
}

TEST_F(Driver, IsolatedNodesShowTheirWindowAndTheMapIsRedrawnOnce) {
    RedDePrueba();
    Entorno ms("OMBREX_PRUEBA_MS", "-24");
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto, "Conjunto de nodos sin altura piezométrica de referencia");
    EXPECT_EQ(llamadas, "aislados;mapa;");
}

TEST_F(Driver, NoticesAreShownAndResultsTaken) {
    RedDePrueba();
    Entorno ms("OMBREX_PRUEBA_MS", "2");
    estado().ModoCalculo = 1;
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto, "Se ha detectado recirculación");
    EXPECT_EQ(ui.dichos[0].icono, Icono::Informacion);
    EXPECT_EQ(estado().ModoResultados, 1);
    EXPECT_EQ(red().NodosUnion[1].AlturaPiezomCalc, 101.0f);
    EXPECT_EQ(EstadoCalc().NumSorteosValidos, 1);
    EXPECT_EQ(llamadas, "menus;alarmas;estadisticas;");
}

TEST_F(Driver, ChainedDrawPassesListErrorsInsteadOfShowingThem) {
    RedDePrueba();
    estado().ModoCalculo = 1;
    estado().ModoResultados = 1;
    EstadoCalc().PasTot = 5;
    Entorno ms("OMBREX_PRUEBA_MS", "-19");
    Calculo::CalculaRegimenPermanente();
    EXPECT_TRUE(ui.dichos.empty());
    EXPECT_EQ(EstadoCalc().InformeAlarmas, "Pase 5 : Tipo de nodo no especificado\r\n");
    EXPECT_EQ(listado, EstadoCalc().InformeAlarmas);
    EXPECT_EQ(EstadoCalc().NumErroresCalculo, 1);
    EXPECT_EQ(estado().ModoResultados, 1); // a failed pass leaves the results as they were
    PerdidasPropias();
}

TEST_F(Driver, AlarmedPassIsNeitherCountedNorAccumulated) {
    RedDePrueba();
    estado().ModoCalculo = 1;
    sinAlarma = 0;
    Calculo::CalculaRegimenPermanente();
    EXPECT_EQ(EstadoCalc().NumSorteosValidos, 0);
    EXPECT_EQ(llamadas, "menus;alarmas;");
}

// An answer the solver calls a success that leaves an element off its law
// (the stand-in's values keep none) is refused with the element's name:
// no results are taken, the map is redrawn without them.
TEST_F(Driver, AnAnswerOffItsLawIsRefusedNamingTheElement) {
    Autocomprobacion::Activa() = true;
    RedDePrueba();
    estado().ModoResultados = 1;
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto,
              "El cálculo no es válido: la conducción TU1 queda fuera de su ley de funcionamiento.");
    EXPECT_EQ(ui.dichos[0].icono, Icono::Error);
    EXPECT_EQ(EstadoCalc().MS, Autocomprobacion::Rechazo);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(red().NodosUnion[1].AlturaPiezomCalc, 0.0f); // nothing taken back
    EXPECT_EQ(llamadas.find("alarmas;"), std::string::npos);
    PerdidasPropias();
}

TEST_F(Driver, PumpOverrunNamesTheFirstPump) {
    RedDePrueba();
    // Stand-in heads: junction 101, reservoir 80 (its water surface).
    Bomba("BOM1", T::NodoUnion, 1, T::NodoUnion, 1, -1, 0, 10); // equal heads: no overrun
    Bomba("BOM2", T::NodoUnion, 1, T::Embalse, 1, -1, 0, 10);   // 101 > 80
    Bomba("BOM3", T::NodoUnion, 1, T::Embalse, 1, -1, 0, 10);
    estado().ModoCalculo = 0;
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto, "Desbordamiento de la bomba BOM2      ");
    EXPECT_EQ(ui.dichos[0].icono, Icono::Aviso);
    EXPECT_TRUE(EstadoCalc().BombaDesbordada);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(llamadas, "menus;"); // no alarm test, ranges or redraw
    PerdidasPropias();
}

TEST_F(Driver, EmptyNetworksAreRefused) {
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto, "No existen nodos en esta red");
    const int j = Union("NU1", 0);
    red().Emisores[++red().NumEmisores].IndConduccion = 1; // pipe-less emitter: its loss must not be added
    (void)j;
    ui.dichos.clear();
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto, "No hay elementos en esta red");
    EXPECT_EQ(ui.pitidos, 2);
}

TEST_F(Driver, MissingLibraryIsReportedAndChangesNothing) {
    RedDePrueba();
    estado().ModoResultados = 1;
    const Red antes = red();
    Entorno vacio("OMBREX_LIB_DIR", OMBREX_VORSOL_VACIO_DIR);
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_NE(ui.dichos[0].texto.find("vorsol16"), std::string::npos) << ui.dichos[0].texto;
    EXPECT_EQ(ui.dichos[0].texto.rfind("No se pudo cargar la biblioteca de cálculo", 0), 0u);
    EXPECT_EQ(ui.dichos[0].icono, Icono::Error);
    EXPECT_EQ(estado().ModoResultados, 1);
    EXPECT_EQ(red().Conducciones[3], antes.Conducciones[3]);
    EXPECT_EQ(red().NodosUnion[1], antes.NodosUnion[1]);
    EXPECT_TRUE(llamadas.empty());
}

TEST_F(Driver, AFailureWhilePackingStillRemovesTheEmitterLosses) {
    RedDePrueba();
    red().Conducciones[1].IndNodoFinal = 9; // no such junction
    EXPECT_THROW(Calculo::CalculaRegimenPermanente(), std::out_of_range);
    PerdidasPropias();
    // The command reports it instead of ending the program.
    estado().ModoResultados = 1;
    MDIMain::calcula_Click();
    EXPECT_EQ(ui.Ultimo(), "Error en la rutina de cálculo");
    EXPECT_EQ(estado().ModoResultados, 0);
    PerdidasPropias();
}

// A pipe whose 16-bit loss count cannot take the emitter losses: refused
// before anything is added, and the guard only removes what it added.
TEST_F(Driver, AFullLossListIsRefusedAndLeftAsItWas) {
    RedDePrueba();
    auto& c = red().Conducciones[red().Emisores[1].IndConduccion];
    c.NumPérdidas = 32767;
    c.Pérdidas.Redimensiona(32767);
    estado().ModoResultados = 1;
    EXPECT_NO_THROW(Calculo::CalculaRegimenPermanente());
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.Ultimo(),
              "No se pueden añadir más pérdidas singulares a la conducción EMS1 (como máximo 32767).");
    EXPECT_EQ(c.NumPérdidas, 32767);
    EXPECT_EQ(c.Pérdidas.Ultimo(), 32767);
    EXPECT_TRUE(llamadas.empty());

    EXPECT_THROW(ApoyoEmisores::Guarda g, std::length_error);
    EXPECT_EQ(c.NumPérdidas, 32767);
}

// Recalculating needs the branch numbers of an earlier calculation: without
// them (a pump never calculated) the cold start runs instead of a refusal.
TEST_F(Driver, RecalculateWithoutAWarmStartRunsCold) {
    RedDePrueba();
    Bomba("BOM1", T::Embalse, 1, T::NodoUnion, 1, -100, 0, 40);
    Opciones().Recalcular = true;
    Calculo::CalculaRegimenPermanente();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_EQ(Argumentos().PARAM_A[6], 1);
    EXPECT_EQ(estado().ModoResultados, 1);

    // Once every element has its own branch number the warm start is used,
    // from results a calculation of this network left in the records.
    for (int i = 1; i <= red().NumConducciones; ++i)
        red().Conducciones[i].Rama = static_cast<float>(i);
    red().Bombas[1].Rama = static_cast<float>(red().NumConducciones + 1);
    Calculo::CalculaRegimenPermanente();
    EXPECT_EQ(Argumentos().PARAM_A[6], 1) << "branch numbers set by hand are no calculation's";
    for (int i = 1; i <= red().NumConducciones; ++i)
        red().Conducciones[i].Rama = static_cast<float>(i);
    red().Bombas[1].Rama = static_cast<float>(red().NumConducciones + 1);
    Calculo::AnotaEstadoPrevio(false);
    Calculo::CalculaRegimenPermanente();
    EXPECT_EQ(Argumentos().PARAM_A[6], 0);
}

// What the solver cannot take, or would take wrongly, is named before anything
// is packed: an empty declared inverse-design group, an emitter whose own pipe
// ends elsewhere.
TEST_F(Driver, EmptyGroupsAndStrangerEmitterPipesAreRefused) {
    RedDePrueba();
    red().Conducciones[1].GrupoDiseñoInverso = 1;
    red().NumGruposDiametro = 2;
    Calculo::CalculaRegimenPermanente();
    EXPECT_EQ(ui.Ultimo(), "El grupo de diseño inverso por diámetro 2 no tiene ninguna conducción.");
    red().Conducciones[1].GrupoDiseñoInverso = 0;
    red().NumGruposDiametro = 1;

    red().Emisores[1].IndConduccion = 2; // TU2 ends at the hydrant
    ui.dichos.clear();
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.Ultimo(), "La conducción TU2 figura como propia de un emisor en el que no termina.");
    EXPECT_EQ(red().Conducciones[2].NumPérdidas, 0);
    red().Emisores[1].IndConduccion = 9;
    Calculo::CalculaRegimenPermanente();
    EXPECT_EQ(ui.Ultimo(), "El emisor 1 no tiene conducción propia.");
    EXPECT_TRUE(llamadas.empty());
}

TEST_F(Driver, CalculateCommandRefusesInDrawAndEvolutionViews) {
    MDIMain::calcula_Click();
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_TRUE(ui.dichos.empty());

    RedDePrueba();
    EstadoCalc().InformeAlarmas = "vieja\r\n";
    estado().VistaSorteoEncadenado = true;
    MDIMain::calcula_Click();
    EXPECT_EQ(ui.Ultimo(),
              "Para realizar un cálculo simple, debe desactivar el Sorteo Encadenado. Pulse el botón "
              "Quitar Colores.");
    EXPECT_TRUE(EstadoCalc().InformeAlarmas.empty());
    estado().VistaSorteoEncadenado = false;
    estado().EvolucionEnCurso = true;
    MDIMain::calcula_Click();
    EXPECT_EQ(ui.Ultimo(), "Para realizar un cálculo simple, debe desactivar la Evolución Temporal. Pulse el "
                           "botón Quitar Colores.");
    estado().EvolucionEnCurso = false;
    estado().ModoCalculo = 1;
    ui.dichos.clear();
    MDIMain::calcula_Click();
    EXPECT_EQ(estado().ModoCalculo, 0);
    EXPECT_EQ(estado().ModoResultados, 1);
    EXPECT_TRUE(ui.dichos.empty());
}

TEST_F(Driver, RecalculateAndAutomaticToggle) {
    bool avisado = false;
    Ganchos().RecalcularCambiado = [&](bool v) { avisado = v; };
    MDIMain::recalcula_Click();
    EXPECT_TRUE(Opciones().Recalcular);
    EXPECT_TRUE(avisado);
    estado().SincronizandoRecalcular = true;
    MDIMain::recalcula_Click();
    EXPECT_TRUE(Opciones().Recalcular);
    estado().SincronizandoRecalcular = false;
    MDIMain::recalcula_Click();
    EXPECT_FALSE(Opciones().Recalcular);
    MDIMain::aut_Click();
    EXPECT_TRUE(Opciones().Automatico);
}

} // namespace
