// The emitter dialog over the shipped catalogues (copied into a work folder
// of the test's own): opening on the example's sprinkler guns, the catalogue
// choices and the fitted law, the checks in their order, the valve
// coefficient, the selection stores, the accessory box and the creation of a
// new pair with its cancel.
#include "VentanaEmisor.h"

#include "Ajustes.h"
#include "BasesCatalogo.h"
#include "CarpetaTrabajoPropia.h"
#include "CreaEmisor.h"
#include "Enganches.h"
#include "KORBA.h"
#include "RedEjemplo.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "VentanaSingulares.h"
#include "ZZtRAVEN.h"
#include "noveda.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

class DialogoEmisor : public ::testing::Test {
  protected:
    void SetUp() override {
        ZZtRAVEN::RestauraBasesDatos(true);
        catalogos::AbreCatalogoTuberias();
        red() = Red{};
        prueba::Capacidades(red(), 100);
        ejemplo::ConstruyeRedEjemplo(red());
        estado() = EstadoPrograma{};
        ajustes() = Ajustes{};
        Ganchos() = Enganches{};
        KORBA::VentanasKorba() = {};
        VentanaEmisor() = ControlEmisor();
        ModifElEmi() = ControlSingulares(true);
        Ganchos().GuardaEstado = [this](const std::string& a) { deshacer.push_back(a); };
    }
    void TearDown() override {
        catalogos::CierraCatalogoTuberias();
        Ganchos() = Enganches{};
        VentanaEmisor() = ControlEmisor();
        ModifElEmi() = ControlSingulares(true);
        red() = Red{};
        estado() = EstadoPrograma{};
    }
    // Opens the emitter of pipe `indice` in use `donde`; `edita` plays the
    // user, then "&Aceptar" once (and "Cancelar" when it was refused).
    bool Acepta(int donde, int indice, const std::function<void(ControlEmisor&)>& edita) {
        ControlEmisor& c = VentanaEmisor();
        bool cerrado = false;
        c.Muestra = [&] {
            edita(c);
            c.Aceptar();
            cerrado = !c.f.Visible;
            if (!cerrado) c.Cancelar();
        };
        emisor::Rellena_y_Saca_Ventana_Emisor(donde, indice);
        return cerrado;
    }
    static int Tubo(const char* id) {
        for (int i = 1; i <= red().NumConducciones; ++i)
            if (red().Conducciones[i].Id.Recortado() == id) return i;
        return 0;
    }
    static void SeleccionaEmisores() {
        Red& r = red();
        r.NodosSeleccionados.clear();
        r.NumNodosSeleccionados = 0;
        for (int e = 1; e <= r.NumEmisores; ++e)
            AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, CodigoTipoNodo::Emisor, e);
    }
    // A valve type of the test's own: Cd 0,8 at 30 %, 0,6 at 40 %, 0 shut.
    void ValvulaDePrueba() {
        auto b = catalogos::AbreCatalogo(catalogos::kValvulas, false);
        b.Ejecuta("INSERT INTO \"Valvulas\" VALUES ('Prueba', 'TablaPrueba')");
        b.Ejecuta("CREATE TABLE \"TablaPrueba\" (\"Cierre\" TEXT(8), \"Cd\" TEXT(8), \"N\" TEXT(8))");
        for (auto [c, cd] : {std::pair{"30", "0,8"}, {"40", "0,6"}, {"90", "0,1"}, {"100", "0"}})
            b.Ejecuta("INSERT INTO \"TablaPrueba\" VALUES (?, ?, '')", {dao::Valor(c), dao::Valor(cd)});
    }
    prueba::CarpetaTrabajoPropia trabajo{"ombrex_vemi_"};
    std::vector<std::string> deshacer;
    UiGuion ui;
};

// The example's guns show their catalogue type and the law its fit gives,
// which is the law they store: accepting one with only a new comment changes
// nothing else.
TEST_F(DialogoEmisor, TheExampleGunsAreAcceptedUnchanged) {
    ASSERT_EQ(red().NumEmisores, 3);
    for (const char* id : {"CAN1", "CAN2", "CAN3"}) {
        const int t = Tubo(id);
        ASSERT_GT(t, 0);
        const RegConduccion tubo = red().Conducciones[t];
        const RegEmisor em = red().Emisores[tubo.IndNodoFinal];
        EXPECT_TRUE(Acepta(1, t, [&](ControlEmisor& c) {
            EXPECT_EQ(c.f.Titulo, "Emisor " + tubo.Id.str());
            EXPECT_EQ(c.f.Text1.texto, id);
            EXPECT_TRUE(c.f.Text1.habilitada);
            EXPECT_TRUE(c.marco.m.nox.habilitada);
            EXPECT_EQ(c.f.empieza, noveda::IdNodo(tubo.TipoNodoInicial, tubo.IndNodoInicial));
            EXPECT_EQ(c.marco.m.FabriEmisor.Texto(), "Fabricante C");
            EXPECT_EQ(c.marco.m.TipoEmisor.Texto(), "Cañón 20 mm");
            EXPECT_EQ(c.marco.m.Text5.texto, "4399999,50");
            EXPECT_EQ(c.marco.m.Text6.texto, "2,0000000");
            ASSERT_FALSE(c.marco.m.ListaEmisores.columnas.empty());
            EXPECT_EQ(c.marco.m.ListaEmisores.columnas[0], "P (Atm)");
            EXPECT_EQ(c.marco.m.ListaEmisores.columnas[1], "Q (l/seg)");
            EXPECT_EQ(c.marco.m.ListaEmisores.filas.size(), 4u);
            EXPECT_EQ(c.f.m.Fabri.Texto(), "Fabricante A");
            EXPECT_FALSE(c.Accesorios);
            c.CambiaTexto(c.f.Text2, "Cañón del paraje");
        })) << ui.Ultimo();
        RegConduccion esperado = tubo;
        esperado.Comentario = "Cañón del paraje";
        EXPECT_EQ(red().Conducciones[t], esperado) << id;
        EXPECT_EQ(red().Emisores[tubo.IndNodoFinal], em) << id;
    }
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_EQ(deshacer, std::vector<std::string>(3, "Cambios en Ventana Nodo Emisor"));
    EXPECT_TRUE(estado().RedModificada);
}

TEST_F(DialogoEmisor, AnotherTypeStoresTheLawItsFitShows) {
    const int t = Tubo("CAN1");
    std::string ks, n;
    EXPECT_TRUE(Acepta(1, t, [&](ControlEmisor& c) {
        c.EligeFabricanteEmisor(c.marco.m.FabriEmisor.Busca("Fabricante B"));
        EXPECT_EQ(c.marco.m.TipoEmisor.Texto(), "<Ninguno>");
        EXPECT_EQ(c.marco.m.Text5.texto, "0");
        EXPECT_EQ(c.marco.m.ListaEmisores.filas.size(), 3u); // "Tabla0"
        c.EligeTipoEmisor(c.marco.m.TipoEmisor.Busca("Aspersor 4,8 mm"));
        ks = c.marco.m.Text5.texto, n = c.marco.m.Text6.texto;
        EXPECT_EQ(c.marco.m.ListaEmisores.filas.size(), 5u);
        c.CambiaTexto(c.f.Text2, "");
    }));
    const RegEmisor& e = red().Emisores[red().Conducciones[t].IndNodoFinal];
    EXPECT_EQ(e.FabEmisor.Recortado(), "Fabricante B");
    EXPECT_EQ(e.TipoEmisor.Recortado(), "Aspersor 4,8 mm");
    EXPECT_EQ(e.KsEmisor, *kit::Numero(ks));
    EXPECT_EQ(e.NEmisor, *kit::Numero(n));
    EXPECT_NEAR(e.NEmisor, 2.0f, 0.05f);
    EXPECT_EQ(red().Conducciones[t].Comentario.Recortado(), "#"); // an empty comment
}

// Each refusal in the order of the checks: beep, message, focus and red where
// the check marks; nothing written and no undo point.
TEST_F(DialogoEmisor, RefusalsInTheirOrder) {
    struct Caso {
        std::function<void(ControlEmisor&)> edita;
        const char* mensaje;
        const char* foco;
        bool roja;
    };
    const std::vector<Caso> casos = {
        {[](ControlEmisor& c) { c.CambiaTexto(c.f.Text1, " "); }, "Todo emisor debe tener un identificador",
         "Text1", false},
        {[](ControlEmisor& c) { c.CambiaTexto(c.f.Text1, "GOT 1"); },
         "El identificador del emisor sólo puede contener caracteres alfanuméricos", "Text1", false},
        {[](ControlEmisor& c) { c.CambiaTexto(c.f.Text1, "vrp1"); },
         "Ya existe algún elemento con ese identificador", "Text1", false},
        {[](ControlEmisor& c) { c.CambiaTexto(c.f.Text1, "H3"); }, "Ya existe algún nodo con ese identificador",
         "Text1", false},
        {[](ControlEmisor& c) {
             c.EligeTipoValvula(c.f.TipoValvula.Busca("Compuerta"));
             c.CambiaTexto(c.f.Cierre, "12,5");
         },
         "Porcentajes de cierre sólo números enteros", "", false},
        {[](ControlEmisor& c) {
             c.EligeTipoValvula(c.f.TipoValvula.Busca("Compuerta"));
             c.CambiaTexto(c.f.Cierre, "100");
         },
         "No se permite que el porcentaje de cierre sea 100", "Cierre", true},
        {[](ControlEmisor& c) {
             c.EligeTipoValvula(c.f.TipoValvula.Busca("Compuerta"));
             c.CambiaTexto(c.f.Cierre, "x");
         },
         "Porcentaje de cierre no válido", "Cierre", true},
        {[](ControlEmisor& c) { c.CambiaTexto(c.f.longitud, "0"); }, "Longitud no válida", "long", true},
        {[](ControlEmisor& c) { c.CambiaTexto(c.f.Text4, "0"); }, "Diámetro interior no válido", "Text4", true},
        {[](ControlEmisor& c) { c.CambiaTexto(c.f.rugo, "-1"); }, "Rugosidad no válida", "rugo", true},
        {[](ControlEmisor& c) { kit::Cambia(c.marco.m.nox, "0"); }, "Coordenada X no válida", "nox", true},
        {[](ControlEmisor& c) { kit::Cambia(c.marco.m.noy, "0"); }, "Coordenada Y no válida", "noy", true},
        {[](ControlEmisor& c) { kit::Cambia(c.marco.m.text41, "z"); }, "Cota no válida", "text41", true},
        // Two faults: the earlier check is the one reported.
        {[](ControlEmisor& c) {
             c.CambiaTexto(c.f.rugo, "0");
             kit::Cambia(c.marco.m.nox, "0");
         },
         "Rugosidad no válida", "rugo", true},
    };
    const Red antes = red();
    const int t = Tubo("CAN2");
    for (const Caso& k : casos) {
        ui.dichos.clear();
        ui.pitidos = 0;
        std::string foco;
        bool roja = false;
        ControlEmisor& c = VentanaEmisor();
        c.Muestra = [&] {
            k.edita(c);
            c.Aceptar();
            EXPECT_TRUE(c.f.Visible) << k.mensaje; // the dialog stays open
            foco = c.f.foco;
            for (const kit::Caja* b : {&c.f.Text1, &c.f.Cierre, &c.f.longitud, &c.f.Text4, &c.f.rugo,
                                       &c.marco.m.nox, &c.marco.m.noy, &c.marco.m.text41})
                roja = roja || b->roja;
            c.Cancelar();
        };
        emisor::Rellena_y_Saca_Ventana_Emisor(1, t);
        EXPECT_EQ(ui.Ultimo(), k.mensaje);
        EXPECT_EQ(ui.dichos.back().titulo, "Ombrex");
        EXPECT_GE(ui.pitidos, 1) << k.mensaje;
        EXPECT_EQ(foco, k.foco) << k.mensaje;
        EXPECT_EQ(roja, k.roja) << k.mensaje;
        EXPECT_TRUE(red().Conducciones == antes.Conducciones) << k.mensaje;
        EXPECT_TRUE(red().Emisores == antes.Emisores) << k.mensaje;
    }
    EXPECT_TRUE(deshacer.empty());
    // The closure refused for not being whole shows its whole part.
    EXPECT_FALSE(Acepta(1, t, [](ControlEmisor& c) {
        c.EligeTipoValvula(c.f.TipoValvula.Busca("Compuerta"));
        c.CambiaTexto(c.f.Cierre, "12,5");
        c.Aceptar();
        EXPECT_EQ(c.f.Cierre.texto, "12");
        EXPECT_FALSE(c.f.Cierre.roja);
        c.CambiaTexto(c.f.Cierre, "x");
    }));
    // An elevation below zero is an elevation; a closure of 95 is no warning here.
    EXPECT_TRUE(Acepta(1, t, [](ControlEmisor& c) {
        kit::Cambia(c.marco.m.text41, "-3");
        c.EligeTipoValvula(c.f.TipoValvula.Busca("Compuerta"));
        c.CambiaTexto(c.f.Cierre, "95");
    })) << ui.Ultimo();
    EXPECT_EQ(red().Emisores[red().Conducciones[t].IndNodoFinal].Cota, -3.0f);
    EXPECT_EQ(red().Conducciones[t].PorcentajeCierre, 95.0f);
}

TEST_F(DialogoEmisor, ValveCoefficientFromTheClosureTable) {
    ValvulaDePrueba();
    const int t = Tubo("CAN1");
    EXPECT_TRUE(Acepta(1, t, [](ControlEmisor& c) {
        c.ClickPropio();
        c.CambiaTexto(c.f.Text4, "100");
        c.EligeTipoValvula(c.f.TipoValvula.Busca("Prueba"));
        EXPECT_EQ(c.f.Cierre.texto, "0");
        c.CambiaTexto(c.f.Cierre, "37");
    })) << ui.Ultimo();
    const RegConduccion& p = red().Conducciones[t];
    EXPECT_EQ(p.PorcentajeCierre, 37.0f);
    EXPECT_NEAR(p.KsVálvula, 1070.58f, 0.01f);
    EXPECT_EQ(p.DiametroNominal, -1.0f);
    EXPECT_FLOAT_EQ(p.DiametroInterior, 0.1f);

    // Closure 100: refused for one emitter, accepted over a selection, where
    // a Cd of 0 shuts the valve.
    SeleccionaEmisores();
    EXPECT_TRUE(Acepta(4, 0, [](ControlEmisor& c) {
        EXPECT_EQ(c.f.Titulo, "Emisor");
        EXPECT_TRUE(c.f.Text1.texto.empty());
        EXPECT_FALSE(c.f.Text1.habilitada);
        EXPECT_TRUE(c.marco.m.nox.gris);
        c.EligeTipoValvula(c.f.TipoValvula.Busca("Prueba"));
        c.CambiaTexto(c.f.Cierre, "100");
    })) << ui.Ultimo();
    for (int e = 1; e <= red().NumEmisores; ++e) {
        const RegConduccion& q = red().Conducciones[red().Emisores[e].IndConduccion];
        EXPECT_EQ(q.PorcentajeCierre, 100.0f);
        EXPECT_EQ(q.KsVálvula, 1e38f);
    }
}

// Over a selection every field but Id, X and Y (mode 2); only what was filled
// in (mode 4), accessories kept when the lists are empty. An emitter that no
// pipe ends at is passed over.
TEST_F(DialogoEmisor, SelectionStores) {
    Red& r = red();
    SeleccionaEmisores();
    const Red antes = r;
    const int t1 = Tubo("CAN1");
    EXPECT_TRUE(Acepta(2, t1, [](ControlEmisor& c) {
        EXPECT_EQ(c.f.Titulo, "Emisor");
        EXPECT_FALSE(c.f.Text1.habilitada);
        EXPECT_FALSE(c.marco.m.nox.habilitada);
        c.CambiaTexto(c.f.longitud, "33");
        kit::Cambia(c.marco.m.nox, "1");
        kit::Cambia(c.marco.m.text41, "50");
        c.EligeFabricanteEmisor(c.marco.m.FabriEmisor.Busca("Fabricante B"));
        c.EligeTipoEmisor(c.marco.m.TipoEmisor.Busca("Aspersor 4,4 mm"));
    })) << ui.Ultimo();
    for (int e = 1; e <= 3; ++e) {
        const RegEmisor& m = r.Emisores[e];
        const RegConduccion& c = r.Conducciones[m.IndConduccion];
        EXPECT_EQ(c.Id, antes.Conducciones[m.IndConduccion].Id);
        EXPECT_EQ(m.X, antes.Emisores[e].X);
        EXPECT_EQ(m.Y, antes.Emisores[e].Y);
        EXPECT_EQ(m.Cota, 50.0f);
        EXPECT_EQ(c.Longitud, 33.0f);
        EXPECT_EQ(m.TipoEmisor.Recortado(), "Aspersor 4,4 mm");
        EXPECT_EQ(m.KsEmisor, r.Emisores[1].KsEmisor);
    }
    EXPECT_EQ(VentanaEmisor().IndiceElementoActual, r.Emisores[3].IndConduccion);

    // Mode 4 with only the length: the rest stays, the accessory too.
    const int t2 = r.Emisores[2].IndConduccion;
    r.Conducciones[t2].NumAccesorios = 1;
    r.Conducciones[t2].Accesorios.Redimensiona(1);
    r.Conducciones[t2].Accesorios[1].Tipo = "Codo";
    r.Conducciones[t2].Accesorios[1].Ks = 7;
    // A stale selection entry: emitter 3's pipe ends elsewhere.
    r.Conducciones[r.Emisores[3].IndConduccion].TipoNodoFinal = CodigoTipoNodo::NodoUnion;
    const Red medio = r;
    EXPECT_TRUE(Acepta(4, 0, [](ControlEmisor& c) {
        EXPECT_TRUE(c.marco.m.Text5.texto.empty());
        EXPECT_EQ(c.marco.m.TipoEmisor.seleccion, -1);
        EXPECT_FALSE(c.Accesorios);
        c.CambiaTexto(c.f.longitud, "44");
    })) << ui.Ultimo();
    for (int e = 1; e <= 3; ++e) {
        RegConduccion esperado = medio.Conducciones[medio.Emisores[e].IndConduccion];
        if (e != 3) esperado.Longitud = 44;
        EXPECT_EQ(r.Conducciones[r.Emisores[e].IndConduccion], esperado) << e;
        EXPECT_EQ(r.Emisores[e], medio.Emisores[e]) << e;
    }
}

// The accessory box shows whether the pipe has rows; the user's click opens
// the editor, and the rows it gives are stored.
TEST_F(DialogoEmisor, AccessoryBoxAndEditor) {
    const int t = Tubo("CAN3");
    auto& ed = ModifElEmi();
    ed.Muestra = [&] {
        ed.CambiaTexto(ed.f.Ks, "150");
        ed.CambiaTexto(ed.f.N, "2");
        ed.AnadirPerdida();
        ed.Aceptar();
    };
    EXPECT_TRUE(Acepta(1, t, [](ControlEmisor& c) {
        EXPECT_FALSE(c.Accesorios);
        c.ClickAccesorios();
        EXPECT_TRUE(c.Accesorios);
    })) << ui.Ultimo();
    ASSERT_EQ(red().Conducciones[t].NumPérdidas, 1);
    EXPECT_EQ(red().Conducciones[t].Pérdidas[1].Ks, 150.0f);
    EXPECT_FALSE(VentanaEmisor().Accesorios);
    EXPECT_TRUE(VentanaEmisor().f.listas.Perdidas.empty());
    // Opened again: checked; the editor cancelled leaves it as the rows say.
    ed.Muestra = [&] { ed.Cancelar(); };
    EXPECT_TRUE(Acepta(1, t, [](ControlEmisor& c) {
        EXPECT_TRUE(c.Accesorios);
        c.ClickAccesorios();
        EXPECT_TRUE(c.Accesorios);
    }));
    EXPECT_EQ(red().Conducciones[t].NumPérdidas, 1);
}

// A pipe that feeds no emitter, or an index out of range, opens nothing.
TEST_F(DialogoEmisor, OnlyAnEmitterPipeOpens) {
    int abiertas = 0;
    VentanaEmisor().Muestra = [&] { ++abiertas; };
    for (int i : {0, 1, red().NumConducciones + 1, 999})
        emisor::Rellena_y_Saca_Ventana_Emisor(1, i);
    EXPECT_EQ(abiertas, 0);
    emisor::Rellena_y_Saca_Ventana_Emisor(1, Tubo("CAN1"));
    EXPECT_EQ(abiertas, 1);
}

// Placing a pair: the dialog in creation mode with the pair's defaults; its
// cancel removes the pair with no undo point; a refused "&Aceptar" keeps the
// cancel that removes it; an accepted one keeps the pair.
TEST_F(DialogoEmisor, CreationAndItsCancel) {
    Red& r = red();
    const Red antes = r;
    ASSERT_TRUE(emisor::Crea_Emisor(500, 600));
    ControlEmisor& c = VentanaEmisor();
    bool visto = false;
    c.Muestra = [&] {
        visto = true;
        EXPECT_TRUE(c.creando);
        EXPECT_EQ(c.dedonde, 3);
        EXPECT_EQ(c.f.Text1.texto, "EMS1");
        // The previous pair's maker and type, and its pipe's catalogue data.
        EXPECT_EQ(c.marco.m.TipoEmisor.Texto(), "Cañón 20 mm");
        EXPECT_EQ(c.marco.m.Text5.texto, "4399999,50");
        EXPECT_EQ(c.f.m.Fabri.Texto(), "Fabricante A");
        c.Cancelar();
    };
    emisor::CreaEmisorYAbre(CodigoTipoNodo::Hidrante, 1);
    EXPECT_TRUE(visto);
    EXPECT_EQ(r.NumEmisores, antes.NumEmisores);
    EXPECT_EQ(r.NumConducciones, antes.NumConducciones);
    EXPECT_TRUE(r.Conducciones == antes.Conducciones);
    EXPECT_TRUE(deshacer.empty());
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_EQ(estado().ModoMapa, 10);

    // Refused, then cancelled: still removed.
    ASSERT_TRUE(emisor::Crea_Emisor(500, 600));
    c.Muestra = [&] {
        c.CambiaTexto(c.f.longitud, "0");
        c.Aceptar();
        EXPECT_TRUE(c.f.Visible);
        EXPECT_TRUE(c.creando);
        c.Cancelar();
    };
    emisor::CreaEmisorYAbre(CodigoTipoNodo::Hidrante, 1);
    EXPECT_EQ(r.NumEmisores, antes.NumEmisores);
    EXPECT_EQ(r.NumConducciones, antes.NumConducciones);

    // Accepted: kept, with the law shown.
    ASSERT_TRUE(emisor::Crea_Emisor(500, 600));
    c.Muestra = [&] { c.Aceptar(); };
    emisor::CreaEmisorYAbre(CodigoTipoNodo::Hidrante, 1);
    ASSERT_EQ(r.NumEmisores, antes.NumEmisores + 1);
    const RegEmisor& e = r.Emisores[r.NumEmisores];
    EXPECT_EQ(e.KsEmisor, 4399999.5f);
    EXPECT_EQ(r.Conducciones[e.IndConduccion].Id.Recortado(), "EMS1");
    EXPECT_FALSE(c.creando);
    EXPECT_EQ(deshacer, std::vector<std::string>{"Cambios en Ventana Nodo Emisor"});
    EXPECT_EQ(r.TipoNodoActual, CodigoTipoNodo::Emisor);
}

TEST_F(DialogoEmisor, TheFirstPairOfANetworkShowsTheFirstEntries) {
    red() = Red{};
    prueba::Capacidades(red(), 10);
    red().NumNodosUnion = 1;
    red().NodosUnion[1].X = red().NodosUnion[1].Y = 1;
    red().NodosUnion[1].Id = "NU1";
    ASSERT_TRUE(emisor::Crea_Emisor(30, 40));
    ControlEmisor& c = VentanaEmisor();
    c.Muestra = [&] {
        EXPECT_EQ(c.marco.m.FabriEmisor.Texto(), "<Todos>");
        EXPECT_EQ(c.marco.m.TipoEmisor.Texto(), "<Ninguno>");
        EXPECT_EQ(c.marco.m.Text5.texto, "0");
        EXPECT_TRUE(c.f.m.propio);
        EXPECT_FALSE(c.f.databHabilitada);
        EXPECT_FALSE(c.f.m.Material.visible);
        EXPECT_EQ(c.f.Text4.texto, kit::Texto(ajustes().DefDiam * 1000.0f));
        c.Aceptar();
    };
    emisor::CreaEmisorYAbre(CodigoTipoNodo::NodoUnion, 1);
    ASSERT_EQ(red().NumEmisores, 1);
    EXPECT_EQ(red().Emisores[1].TipoEmisor.Recortado(), "<Ninguno>");
    EXPECT_EQ(red().Emisores[1].KsEmisor, 0.0f);
    EXPECT_EQ(red().Conducciones[1].Fabricante.Recortado(), "<Ninguno>");
}

} // namespace
