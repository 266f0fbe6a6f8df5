// The pipe dialog and its singular-element editor over the shipped
// catalogues (copied into a work folder of the test's own): the catalogue
// chain, the closure checks and the valve coefficient, the stores of one
// pipe, a selection and a new pipe, and the accessory and loss rows.
#include "VentanaConduccion.h"
#include "VentanaSingulares.h"

#include "Ajustes.h"
#include "BasesCatalogo.h"
#include "CarpetaTrabajoPropia.h"
#include "Elementos.h"
#include "Enganches.h"
#include "KORBA.h"
#include "Module3.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ZZtRAVEN.h"
#include "ficheros_red.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::dialogos;
namespace fs = std::filesystem;

namespace {

// Plays a user at the pipe dialog and its two singular-element editors, one for pipes and one for
// emitters, against a catalogue restored into a temporary work folder. A Muestra callback edits
// the fields and calls Aceptar, which either stores into the network's pipes and closes or leaves
// a message, the focus on the field at fault and no undo point. The use number given on opening
// decides whether one pipe, a selection or only the edited fields are written. Network, settings,
// hooks and dialog controls are global, so SetUp rebuilds them before each test.
class DialogoConduccion : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: the work folder must exist before the databases are restored into it,
        // and they must be there before the catalogue is opened.
        trabajo = carpeta_.emplace("ombrex_tub_").ruta;
        ZZtRAVEN::RestauraBasesDatos(true);
        catalogos::AbreCatalogoTuberias();
        red() = prueba::RedCompleta();
        estado() = EstadoPrograma{};
        ajustes() = Ajustes{};
        Ganchos() = Enganches{};
        KORBA::VentanasKorba() = {};
        VentanaConduccion() = ControlConduccion();
        ModifElementos() = ControlSingulares(false);
        ModifElEmi() = ControlSingulares(true);
        Ganchos().GuardaEstado = [this](const std::string& a) { deshacer.push_back(a); };
        // Pipe 1 gets a manufacturer, material, pressure class and diameter that the catalogue
        // holds, so the chain of lists can resolve. The record is in metres and the dialog in
        // millimetres: 0.11 shows as 110 and 0.0968 as 96,8.
        auto& c = red().Conducciones[1];
        c.Fabricante = "Fabricante A", c.Material = "PE 100", c.Timbraje = "PN 10";
        c.DiametroNominal = 0.11f, c.DiametroInterior = 0.0968f, c.Rugosidad = 0.00002f, c.Longitud = 100;
        c.TipoVálvula = "<Ninguna>";
    }
    void TearDown() override {
        catalogos::CierraCatalogoTuberias();
        Ganchos() = Enganches{};
        VentanaConduccion() = ControlConduccion();
        ModifElementos() = ControlSingulares(false);
        red() = Red{};
        estado() = EstadoPrograma{};
        // Goes last, once the catalogue has been closed, because the open database lives in this
        // folder.
        carpeta_.reset();
    }
    // Opens pipe `indice` in use `donde`; `edita` plays the user, then "Aceptar" once.
    bool Acepta(int donde, int indice, const std::function<void(ControlConduccion&)>& edita) {
        ControlConduccion& c = VentanaConduccion();
        bool cerrado = false;
        c.Muestra = [&] {
            edita(c);
            c.Aceptar();
            // Sampled between Aceptar and Cancelar, so true means that Aceptar itself closed the
            // dialog.
            cerrado = !c.f.Visible;
            c.Cancelar();
        };
        Conducciones::SacaVentanaConduccion(donde, indice);
        return cerrado;
    }
    static void Valvula(ControlConduccion& c, const char* tipo, const char* cierre) {
        // The type comes first, because the closure field is disabled while the valve is
        // "<Ninguna>".
        c.EligeTipoValvula(c.f.TipoValvula.Busca(tipo));
        c.CambiaTexto(c.f.Cierre, cierre);
    }
    std::optional<prueba::CarpetaTrabajoPropia> carpeta_;
    fs::path trabajo;
    std::vector<std::string> deshacer;
    UiGuion ui;
};

TEST_F(DialogoConduccion, AbreConLaCadenaDelCatalogoYOtroDN) {
    EXPECT_TRUE(Acepta(1, 1, [](ControlConduccion& c) {
        EXPECT_EQ(c.f.Titulo, "Elemento TU1       ");
        EXPECT_EQ(c.f.m.Fabri.Texto(), "Fabricante A");
        EXPECT_EQ(c.f.m.Fabri.entradas.front(), "<Ninguno>");
        EXPECT_EQ(c.f.m.Material.Texto(), "PE 100");
        EXPECT_EQ(c.f.m.Timbrado.Texto(), "PN 10");
        EXPECT_EQ(c.f.m.diam.Texto(), "110");
        EXPECT_TRUE(c.f.m.datab);
        EXPECT_EQ(c.f.Text4.texto, "96,8");
        EXPECT_EQ(c.f.rugo.texto, "2E-05");
        EXPECT_EQ(c.f.TipoValvula.Texto(), "<Ninguna>");
        EXPECT_FALSE(c.f.CierreHabilitado);
        // Another nominal diameter brings its inner diameter and labels.
        c.EligeDiametro(c.f.m.diam.Busca("160"));
        // The thickness is half the difference of the diameters: (160 - 141)/2 = 9,5.
        EXPECT_EQ(c.f.Text4.texto, "141");
        EXPECT_EQ(c.f.m.Label3, "Diámetro interior = 141");
        EXPECT_EQ(c.f.m.Label4, "Espesor = 9,5");
        c.CambiaTexto(c.f.Text2, "");
    }));
    const auto& t = red().Conducciones[1];
    EXPECT_FLOAT_EQ(t.DiametroNominal, 0.16f);
    EXPECT_FLOAT_EQ(t.DiametroInterior, 0.141f);
    // Nobody typed a roughness: choosing another diameter replaced the pipe's 0.00002 with the
    // catalogue's value.
    EXPECT_FLOAT_EQ(t.Rugosidad, 0.000007f);
    // An emptied comment is stored as "=".
    EXPECT_EQ(t.Comentario.Recortado(), "=");
    EXPECT_EQ(deshacer, std::vector<std::string>{"Cambios en Ventana Conducción"});
}

TEST_F(DialogoConduccion, FabricanteFueraDelCatalogoSeConserva) {
    auto& t = red().Conducciones[1];
    // This manufacturer is missing from the catalogue, so the list gains an entry for it, while
    // material and pressure class move to the free text fields instead of the catalogue lists.
    // Accepting without edits must write all three back unchanged.
    t.Fabricante = "Genérico", t.Material = "PE", t.Timbraje = "PN10";
    EXPECT_TRUE(Acepta(1, 1, [](ControlConduccion& c) {
        EXPECT_EQ(c.f.m.Fabri.Texto(), "Genérico");
        EXPECT_FALSE(c.f.m.Material.visible);
        EXPECT_EQ(c.f.Material2.texto, "PE");
        EXPECT_EQ(c.f.Timbrado2.texto, "PN10");
    }));
    EXPECT_EQ(t.Fabricante.Recortado(), "Genérico");
    EXPECT_EQ(t.Material.Recortado(), "PE");
    EXPECT_EQ(t.Timbraje.Recortado(), "PN10");
    // The extra entry lives for that opening only.
    Acepta(1, 2, [](ControlConduccion& c) { EXPECT_LT(c.f.m.Fabri.Busca("Genérico"), 0); });
}

TEST_F(DialogoConduccion, CierreInterpoladoYSusLimites) {
    EXPECT_TRUE(Acepta(1, 1, [](ControlConduccion& c) { Valvula(c, "Compuerta", "37"); }));
    const auto& t = red().Conducciones[1];
    // The closure of 37 % falls between two catalogue rows ten points apart, so the discharge
    // coefficient is interpolated: 0.6742 - 7·0.1397/10 = 0.5764. It is then converted to a loss
    // coefficient with the inner diameter in metres.
    const float cd = 0.6742f + 7 * (0.5345f - 0.6742f) / 10;
    EXPECT_EQ(t.TipoVálvula.Recortado(), "Compuerta");
    EXPECT_EQ(t.PorcentajeCierre, 37);
    EXPECT_FLOAT_EQ(t.KsVálvula, *KsDeCd(cd, 0.0968f));

    // The store above left an undo point; clearing the log lets the next check speak for the
    // refusal alone.
    deshacer.clear();
    EXPECT_FALSE(Acepta(1, 1, [](ControlConduccion& c) { Valvula(c, "Compuerta", "100"); }));
    EXPECT_EQ(ui.Ultimo(), "No se permite que el porcentaje de cierre sea 100");
    EXPECT_TRUE(deshacer.empty());
    EXPECT_FALSE(Acepta(1, 1, [](ControlConduccion& c) { Valvula(c, "Compuerta", "12,5"); }));
    // The typed 12,5 is cut to its whole part, and the dialog still stays open with the message.
    EXPECT_EQ(VentanaConduccion().f.Cierre.texto, "12");
    EXPECT_EQ(ui.Ultimo(), "Porcentajes de cierre sólo números enteros");
    EXPECT_TRUE(Acepta(1, 1, [](ControlConduccion& c) { Valvula(c, "Compuerta", "95"); }));
    // At 95 % the warning does not stop the store. The whole log is searched, since the warning
    // need not be the last message.
    EXPECT_NE(
        std::find_if(ui.dichos.begin(), ui.dichos.end(),
                     [](const auto& d) {
                         return d.texto ==
                                "Con un porcentaje de cierre tan alto es posible que no se llegue a una "
                                "convergencia";
                     }),
        ui.dichos.end());
    EXPECT_EQ(t.PorcentajeCierre, 95);
    // Entry 0 is "<Ninguna>": removing the valve also clears its closure and its coefficient.
    EXPECT_TRUE(Acepta(1, 1, [](ControlConduccion& c) { c.EligeTipoValvula(0); }));
    EXPECT_EQ(t.PorcentajeCierre, 0);
    EXPECT_EQ(t.KsVálvula, 0);
}

TEST_F(DialogoConduccion, ValvulaFueraDelCatalogoSinTocarSeConserva) {
    auto& t = red().Conducciones[1];
    // The catalogue lacks this valve, so its coefficient cannot be recomputed; 55 survives only
    // because an untouched valve keeps its stored value.
    t.TipoVálvula = "Antigua", t.PorcentajeCierre = 20, t.KsVálvula = 55;
    EXPECT_TRUE(Acepta(1, 1, [](ControlConduccion& c) { EXPECT_EQ(c.f.Cierre.texto, "20"); }));
    EXPECT_EQ(t.TipoVálvula.Recortado(), "Antigua");
    EXPECT_EQ(t.KsVálvula, 55);
    // Edited, its coefficient must come from the catalogue, which lacks it.
    EXPECT_FALSE(Acepta(1, 1, [](ControlConduccion& c) { c.CambiaTexto(c.f.Cierre, "30"); }));
    EXPECT_EQ(ui.Ultimo(), "El coeficiente de descarga de la válvula Antigua para un cierre del 30 % no se "
                           "encuentra en la base de datos o no es válido");
    EXPECT_EQ(t.KsVálvula, 55);
}

TEST_F(DialogoConduccion, SeleccionSaltaLaTuberiaDeUnEmisor) {
    Red& r = red();
    // Copied before the dialog runs, so that any change to the emitter's pipe shows in the
    // comparison at the end.
    const RegConduccion emisor = r.Conducciones[3];
    r.ElementosSeleccionados.clear();
    r.NumElementosSeleccionados = 0;
    for (int i : {1, 2, 3})
        AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, CodigoTipoElemento::Conduccion, i);
    // Use 2 writes to every selected pipe what the dialog shows of pipe 1, except the Id, whose
    // field is disabled. Pipe 2 therefore takes the new length and pipe 1's manufacturer but
    // remains TU2, and pipe 3, which belongs to an emitter, is skipped.
    EXPECT_TRUE(Acepta(2, 1, [](ControlConduccion& c) {
        EXPECT_FALSE(c.f.Text1.habilitada);
        EXPECT_EQ(c.f.Titulo, "Elemento Conducción");
        c.CambiaTexto(c.f.longitud, "321");
    }));
    EXPECT_EQ(r.Conducciones[2].Longitud, 321);
    EXPECT_EQ(r.Conducciones[2].Id.Recortado(), "TU2");
    EXPECT_EQ(r.Conducciones[2].Fabricante.Recortado(), "Fabricante A");
    EXPECT_EQ(r.Conducciones[3], emisor);
}

TEST_F(DialogoConduccion, InvertirTresVertices) {
    auto& t = red().Conducciones[1];
    t.NumVertices = 3;
    t.Vertices.Redimensiona(3);
    // Vertices count from 1. Inverting turns X = 1, 2, 3 into 3, 2, 1, and the middle vertex stays
    // in place.
    t.Vertices[1] = {1, 1, 0}, t.Vertices[2] = {2, 2, 0}, t.Vertices[3] = {3, 3, 0};
    const auto antes = t;
    EXPECT_TRUE(Acepta(1, 1, [](ControlConduccion& c) {
        const std::string a = c.f.empieza;
        c.Inver();
        EXPECT_EQ(c.f.acaba, a);
    }));
    EXPECT_EQ(t.Vertices[1].X, 3);
    EXPECT_EQ(t.Vertices[3].X, 1);
    // The end nodes must swap along with the vertices, otherwise the drawn line would run against
    // the pipe's connections.
    EXPECT_EQ(t.TipoNodoInicial, antes.TipoNodoFinal);
    EXPECT_EQ(t.IndNodoFinal, antes.IndNodoInicial);
    // Two inversions in one opening cancel out, so the pipe stays as the first Aceptar left it,
    // with X = 3 in front.
    EXPECT_TRUE(Acepta(1, 1, [](ControlConduccion& c) {
        c.Inver();
        c.Inver();
    }));
    EXPECT_EQ(t.Vertices[1].X, 3);
}

TEST_F(DialogoConduccion, IdDeUnRamalRechazado) {
    // The Id is checked against other kinds of element too, not just against pipes.
    EXPECT_FALSE(Acepta(1, 1, [](ControlConduccion& c) { c.CambiaTexto(c.f.Text1, "got1"); }));
    EXPECT_EQ(ui.Ultimo(), "Ya existe algún elemento con ese identificador");
    EXPECT_EQ(VentanaConduccion().f.foco, "Text1");
    EXPECT_TRUE(deshacer.empty());
}

TEST_F(DialogoConduccion, AccesoriosYPerdidasDelEditor) {
    auto& e = ModifElementos();
    e.Muestra = [&] {
        e.EligeTipo(e.f.TipoAccesorio.Busca("Codo"));
        EXPECT_EQ(e.f.EtiquetaParametro, "Ángulo (º)");
        EXPECT_EQ(e.f.ParametroAccesorio.Texto(), "22,5"); // ascending by value
        e.EligeValor(e.f.ParametroAccesorio.Busca("90"));
        // None of the three counts is valid: one is fractional, one is zero and one has nine
        // characters. Only the last message is checked here; the two rows expected after closing
        // show that no refused count added one.
        for (const char* n : {"2,5", "0", "123456789"}) {
            e.CambiaTexto(e.f.NumeroAccesorios, n);
            e.AnadirAccesorio();
        }
        EXPECT_EQ(ui.Ultimo(), "Número de Accesorios : Máximo 8 caracteres.");
        // Passes the length limit with five characters and is still refused as a number.
        e.CambiaTexto(e.f.NumeroAccesorios, "40000");
        e.AnadirAccesorio();
        EXPECT_EQ(ui.Ultimo(), "Número de Accesorios no válido");
        e.CambiaTexto(e.f.NumeroAccesorios, "2");
        e.AnadirAccesorio();
        // This fitting has no parameter, so the value list is hidden and the row carries "-" as
        // its value. The count of 2 is still in its field.
        e.EligeTipo(e.f.TipoAccesorio.Busca("Te paso directo"));
        EXPECT_FALSE(e.f.ParametroVisible);
        e.AnadirAccesorio();
        // The pipe editor takes 0 and negative coefficients; the emitter editor refuses 0.
        for (const char* ks : {"0", "-1"}) {
            e.CambiaTexto(e.f.Ks, ks);
            e.AnadirPerdida();
        }
        EXPECT_EQ(e.f.listas.Perdidas.size(), 2u);
        e.Aceptar();
    };
    EXPECT_TRUE(Acepta(1, 1, [](ControlConduccion& c) {
        // Connects the two dialogs: the editor opens on the pipe dialog's own lists, and its
        // Aceptar hands the edited rows back to them.
        c.AbreEditor = [&c] { ModifElementos().Abre(c.f.listas); };
        c.Anadir_Modificar();
        ASSERT_EQ(c.f.listas.Accesorios.size(), 2u);
        EXPECT_EQ(c.f.listas.Accesorios[0], (FilaAccesorio{"Codo", "Ángulo (º)", "90", "2", "0,3"}));
        EXPECT_EQ(c.f.listas.Accesorios[1].Valor, "-");
        EXPECT_EQ(c.f.listas.Accesorios[1].k, "0,4");
    }));
    const auto& t = red().Conducciones[1];
    // The dialog's rows count from 0 and the pipe's from 1, so row 0, the elbow, becomes
    // Accesorios[1].
    ASSERT_EQ(t.NumAccesorios, 2);
    EXPECT_EQ(t.Accesorios[1].Num, 2);
    EXPECT_EQ(t.Accesorios[1].Valor, 90);
    // The pipe stores a coefficient worked out from the catalogue's k of 0.3 and the inner
    // diameter, not k itself.
    EXPECT_FLOAT_EQ(t.Accesorios[1].Ks, *KsAccesorio(0.3f, 0.0968f));
    ASSERT_EQ(t.NumPérdidas, 2);
    // The second loss row, typed as -1, keeps its sign and its place.
    EXPECT_EQ(t.Pérdidas[2].Ks, -1);
    // Opened again, the rows come back from the pipe, k from the catalogue.
    Acepta(1, 1, [](ControlConduccion& c) {
        EXPECT_EQ(c.f.listas.Accesorios[0], (FilaAccesorio{"Codo", "Ángulo (º)", "90", "2", "0,3"}));
    });
}

TEST_F(DialogoConduccion, EditorCanceladoYEmisorRechazaKs) {
    ListasSingulares padre;
    padre.Perdidas.push_back({"1", "5", "2"});
    auto& e = ModifElEmi();
    e.Muestra = [&] {
        e.CambiaTexto(e.f.Ks, "0");
        e.AnadirPerdida();
        EXPECT_EQ(ui.Ultimo(), "Valor de Ks no válido");
        // Deletes from the editor's working lists only; after Cancelar the caller's list still has
        // its single row.
        e.EliminarPerdidaSingular();
        EXPECT_TRUE(e.f.listas.Perdidas.empty());
        e.Cancelar();
    };
    e.Abre(padre);
    EXPECT_EQ(padre.Perdidas.size(), 1u);
}

// The notes "Diámetro interior = …" and "Espesor = …" describe the chosen
// catalogue pipe: after a catalogue pipe, a pipe of its own diameter, a new
// network's first pipe and a pipe whose last neighbour is of its own diameter
// show none.
TEST_F(DialogoConduccion, SinTuberiaElegidaNoQuedanNotasDeOtra) {
    ControlConduccion& c = VentanaConduccion();
    // Joins both notes, so a bare "|" means that both are empty.
    auto notas = [&] { return c.f.m.Label3 + "|" + c.f.m.Label4; };
    // Opens the catalogue pipe first so that there are notes to leave behind; 6,6 is (110 -
    // 96,8)/2.
    auto catalogo = [&] {
        c.Muestra = [&] { c.Cancelar(); };
        Conducciones::SacaVentanaConduccion(1, 1);
        ASSERT_EQ(notas(), "Diámetro interior = 96,8|Espesor = 6,6");
    };
    NuevoElementoMapa n;
    n.TipoNodoInicial = 0, n.IndNodoInicial = 1, n.IdNodoInicial = "A";
    n.TipoNodoFinal = 0, n.IndNodoFinal = 2, n.IdNodoFinal = "B";
    n.Longitud = 10;
    struct Caso {
        const char* nombre;
        std::function<void()> abre;
    };
    const Caso casos[] = {
        {"own diameter", [&] {
             // A nominal diameter of -1 marks a pipe with its own diameter, outside the catalogue.
             red().Conducciones[2].DiametroNominal = -1;
             Conducciones::SacaVentanaConduccion(1, 2);
         }},
        {"new network", [&] {
             // An emptied network has no previous pipe from which the new one could take its
             // material.
             Module3::IniciaRed();
             Conducciones::creatubo(n);
         }},
        {"last pipe of its own diameter", [&] {
             // Marks every pipe, so it does not matter which one lends its data to the new pipe.
             for (int i = 1; i <= red().NumConducciones; ++i)
                 red().Conducciones[i].DiametroNominal = -1;
             Conducciones::creatubo(n);
         }},
    };
    // Kept as a copy, because each case rebuilds the network and would otherwise lose the
    // catalogue data that SetUp gave to pipe 1.
    const RegConduccion tuberia = red().Conducciones[1];
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        red() = prueba::RedCompleta();
        red().Conducciones[1] = tuberia;
        catalogo();
        // Starts with a value that no result can match, so a dialog that was never shown fails the
        // check.
        std::string vistas = "-";
        c.Muestra = [&] {
            vistas = notas();
            c.Cancelar();
        };
        k.abre();
        EXPECT_EQ(vistas, "|");
    }
}

TEST_F(DialogoConduccion, NuevaTuberiaConSusVertices) {
    NuevoElementoMapa n;
    n.TipoNodoInicial = 0, n.IndNodoInicial = 1, n.IdNodoInicial = "A";
    n.TipoNodoFinal = 0, n.IndNodoFinal = 2, n.IdNodoFinal = "B";
    // These vertices count from 0 and those of the stored pipe from 1, so (6, 6) must arrive as
    // Vertices[2].
    n.Vertices = {{5, 5, 0}, {6, 6, 0}};
    n.Longitud = 42;
    n.IdPropuesto = "TU9";
    // The last pipe (an emitter's own is passed over) lends its material.
    auto& ultima = red().Conducciones[2];
    ultima.Fabricante = "Fabricante A", ultima.Material = "PE 80", ultima.Timbraje = "PN 8";
    // With its own diameter the lending pipe fills the free text fields, and the inner 0.05 m
    // shows as 50.
    ultima.DiametroNominal = -1, ultima.DiametroInterior = 0.05f, ultima.Rugosidad = 0.0001f;
    ControlConduccion& c = VentanaConduccion();
    c.Muestra = [&] {
        EXPECT_TRUE(c.f.m.propio);
        EXPECT_EQ(c.f.Text4.texto, "50");
        EXPECT_EQ(c.f.Material2.texto, "PE 80");
        EXPECT_EQ(c.f.longitud.texto, "42");
        EXPECT_EQ(c.f.Text1.texto, "TU9");
        c.Aceptar();
        EXPECT_FALSE(c.f.Visible) << ui.Ultimo();
    };
    Conducciones::creatubo(n);
    Red& r = red();
    // The network had three pipes. The new one is appended as number 4, which is the index read
    // below.
    ASSERT_EQ(r.NumConducciones, 4);
    const auto& t = r.Conducciones[4];
    EXPECT_EQ(t.Id.Recortado(), "TU9");
    EXPECT_EQ(t.NumVertices, 2);
    EXPECT_EQ(t.Vertices[2].X, 6);
    EXPECT_EQ(t.Longitud, 42);
    EXPECT_EQ(t.Anotacion, "-9Z8Y7X");
    EXPECT_EQ(t.GrupoDiseñoInverso, 0);
    EXPECT_EQ(t.DiametroNominal, -1);
    EXPECT_EQ(t.Timbraje.Recortado(), "PN 8");
    // Beyond the capacity: beep and the warning, no dialog.
    r.MaxConducciones = r.NumConducciones;
    bool abierto = false;
    c.Muestra = [&] { abierto = true; };
    Conducciones::creatubo(n);
    EXPECT_FALSE(abierto);
    // Searches for a fragment, so the check does not depend on the rest of the wording.
    EXPECT_NE(ui.Ultimo().find("Solamente se admiten"), std::string::npos);
}

TEST_F(DialogoConduccion, ParcialConListaVaciaConservaLosAccesorios) {
    Red& r = red();
    // Gives the pipe an accessory that the dialog will not show in this use, with a coefficient
    // easy to recognise afterwards.
    r.Conducciones[1].NumAccesorios = 1;
    r.Conducciones[1].Accesorios.Redimensiona(1);
    r.Conducciones[1].Accesorios[1].Ks = 7;
    r.ElementosSeleccionados.clear();
    r.NumElementosSeleccionados = 0;
    AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, CodigoTipoElemento::Conduccion, 1);
    // In use 4 the lists open empty whatever the pipe holds. An empty list therefore means "leave
    // alone" and not "delete", and only the roughness typed here is written.
    EXPECT_TRUE(Acepta(4, 1, [](ControlConduccion& c) {
        EXPECT_TRUE(c.f.listas.Accesorios.empty());
        EXPECT_TRUE(c.f.Text1Gris);
        c.CambiaTexto(c.f.rugo, "0,001");
    }));
    EXPECT_EQ(r.Conducciones[1].NumAccesorios, 1);
    EXPECT_EQ(r.Conducciones[1].Accesorios[1].Ks, 7);
    EXPECT_EQ(r.Conducciones[1].Rugosidad, 0.001f);
    EXPECT_EQ(r.Conducciones[1].Comentario, red().Conducciones[1].Comentario);
}

TEST_F(DialogoConduccion, ListasDeEmisores) {
    dao::BaseDatos e = catalogos::AbreCatalogo(catalogos::kEmisores, true);
    ZZtRAVEN::Lista fab, tipos, tablas;
    ZZtRAVEN::LlenaFabricantesEmisor(fab, e, false);
    EXPECT_EQ(fab.entradas,
              (std::vector<std::string>{"<Todos>", "Fabricante A", "Fabricante B", "Fabricante C"}));
    EXPECT_EQ(fab.seleccion, 0);
    ZZtRAVEN::LlenaTiposEmisor(tipos, tablas, e, "<Todos>", false);
    // The two lists are parallel: position i of one names the emitter type and position i of the
    // other its data table, so both must be filled and filtered together.
    ASSERT_EQ(tipos.entradas.size(), tablas.entradas.size());
    EXPECT_EQ(tipos.entradas[0], "<Ninguno>");
    EXPECT_EQ(tablas.entradas[0], "Tabla0");
    EXPECT_EQ(tipos.entradas[1], "Gotero 2 l/h");
    EXPECT_EQ(tablas.entradas[1], "TablaGot2");
    // Filtering by manufacturer refills both lists rather than adding to them.
    ZZtRAVEN::LlenaTiposEmisor(tipos, tablas, e, "Fabricante B", false);
    EXPECT_EQ(tipos.entradas.size(), 4u);
    // The maintenance window: no "<Todos>", every data table but "Tabla0".
    ZZtRAVEN::LlenaFabricantesEmisor(fab, e, true);
    EXPECT_EQ(fab.Busca("<Todos>"), -1);
    ZZtRAVEN::LlenaTiposEmisor(tipos, tablas, e, "Fabricante A", true);
    EXPECT_EQ(tablas.Busca("Tabla0"), -1);
    EXPECT_GE(tablas.Busca("TablaAsp44"), 0);
}

// A comment the network file cannot hold is refused where it is typed.
TEST_F(DialogoConduccion, ComentarioQueElFicheroNoAdmite) {
    // Copied before the dialog opens; comparing the whole record afterwards shows that the refused
    // comment let no other field through.
    const RegConduccion antes = red().Conducciones[1];
    EXPECT_FALSE(Acepta(1, 1, [](ControlConduccion& c) { c.CambiaTexto(c.f.Text2, "Pozo ő→Ω 5"); }));
    EXPECT_EQ(ui.Ultimo(), ficheros::MensajeComentarioNoGuardable);
    EXPECT_EQ(VentanaConduccion().f.foco, "Text2");
    EXPECT_TRUE(deshacer.empty());
    EXPECT_EQ(red().Conducciones[1], antes);
}

} // namespace
