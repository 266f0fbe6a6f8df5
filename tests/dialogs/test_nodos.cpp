// The node dialog without a display: opening by kind and mode, the coupled
// consumption boxes, the checks and stores of one node, the demand
// computation, node creation and the stores over a selection. Every test
// drives the controller the way the form does: open → edit → "Aceptar".
#include "VentanaNodos.h"

#include "Ajustes.h"
#include "Enganches.h"
#include "KORBA.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ombrex;
using namespace ombrex::dialogos;
namespace T = CodigoTipoNodo;

namespace {

// Tests run the dialog through the controller's Muestra callback, which takes the place of the
// form. An opening call loads the shared controller and, if the node can be shown, calls Muestra;
// edits and Aceptar happen inside it. The outcome is then read from the global network, the form
// state that stays in the controller, and the messages, undo labels and redraws recorded here. Two
// derived fixtures add a selection of several nodes and a set of links whose ends must follow a
// node that changes kind. Records are counted from 1.
class DialogoNodos : public ::testing::Test {
  protected:
    void SetUp() override {
        red() = prueba::RedCompleta();
        estado() = EstadoPrograma{};
        ajustes() = Ajustes{};
        Ganchos() = Enganches{};
        KORBA::VentanasKorba() = {};
        // Assigning a new value resets the shared controller in place, so the reference c, bound
        // when the fixture was built, keeps pointing at it.
        VentanaNodos() = ControlNodos();
        Ganchos().GuardaEstado = [this](const std::string& a) { deshacer.push_back(a); };
        Ganchos().DibujaMapa = [this] { ++dibujos; };
    }
    void TearDown() override {
        Ganchos() = Enganches{};
        // The callbacks set by the tests capture their local variables, so the controller is
        // replaced here and no later test can call them.
        VentanaNodos() = ControlNodos();
    }

    // Opens (donde, tipo, indice); `edita` plays the user, then "Aceptar"
    // is pressed once; answers whether the dialog closed.
    bool AbreYAcepta(int donde, int tipo, int indice, const std::function<void(ControlNodos&)>& edita) {
        ControlNodos& c = VentanaNodos();
        // Starts false, so a node that is never shown counts as not closed by Aceptar.
        bool cerrado = false;
        c.Muestra = [&] {
            edita(c);
            c.Aceptar();
            // Visibility has to be read before Cancelar, which ends a refused dialog. Texts, red
            // marks and focus can still be inspected after that.
            cerrado = !c.f.Visible;
            c.Cancelar();
        };
        Nodos::sacaventananodo(donde, tipo, indice);
        return cerrado;
    }
    // Goes through the controller rather than writing the box, so that coupled boxes and red marks
    // react as they do to typing.
    static void Pon(ControlNodos& c, kit::Caja& caja, const std::string& t) { c.CambiaTexto(caja, t); }

    ControlNodos& c = VentanaNodos();
    UiGuion ui;
    std::vector<std::string> deshacer;
    int dibujos = 0;
};

// ------------------------------------------------------------------ opening

TEST_F(DialogoNodos, AbreConLaDemandaComoPorcentajeRedondeado) {
    auto& h = red().Hidrantes[1];
    h.Dotación = 0.03f;
    // 0.0155 / 0.03 is 51.67 %, which the bar rounds to 52. The demand box is worked out again
    // from the bar, 0.03 × 0.52 = 0.0156, and so differs from the stored value.
    h.Demanda = 0.0155f;
    h.Probabilidad = -1;
    AbreYAcepta(1, T::Hidrante, 1, [](ControlNodos& c) {
        EXPECT_EQ(c.f.ci, 52);
        EXPECT_EQ(c.f.cons[1].texto, "0,0156");
        EXPECT_EQ(c.f.Titulo, "Nodo Hidrante Regulador");
        EXPECT_EQ(c.f.Proba, "Probabilidad no activa");
        EXPECT_TRUE(c.f.DotaDato);
        // A demand typed by hand follows the allocation and the bar at once.
        c.CambiaCi(100);
        c.CambiaTexto(c.f.cons[1], "0,01");
        EXPECT_EQ(c.f.cons[1].texto, "0,03");
    });
}

TEST_F(DialogoNodos, DotacionCeroDejaLaBarraDondeEstaba) {
    // A percentage of a zero allocation cannot be worked out, so the bar must keep the position it
    // had. The 37 is planted to tell that apart from a reset to 0 or 100.
    c.f.ci = 37;
    red().NodosConsumoConocido[1].Dotación = 0;
    AbreYAcepta(1, T::NodoConsumoConocido, 1, [](ControlNodos& c) {
        EXPECT_EQ(c.f.ci, 37);
        EXPECT_EQ(c.f.cons[1].texto, "0");
        EXPECT_FALSE(c.f.calcHabilitado);
    });
}

TEST_F(DialogoNodos, ModoCuatroAbreVacioGrisYSinOpcion) {
    // Set beforehand to prove that opening in mode 4 clears the choice. With neither option
    // chosen, consumption stays out of the store.
    c.f.DotaDato = true;
    AbreYAcepta(4, T::NodoConsumoConocido, 1, [](ControlNodos& c) {
        // The Id and the two coordinates belong to one node and cannot be shared by a selection,
        // so they are locked. The elevation in Text3(2) can be given to several nodes and stays
        // enabled.
        for (const kit::Caja* k : {&c.f.id, &c.f.Text3[0], &c.f.Text3[1]}) {
            EXPECT_EQ(k->texto, "");
            EXPECT_TRUE(k->gris);
            EXPECT_FALSE(k->habilitada);
        }
        EXPECT_TRUE(c.f.Text3[2].habilitada);
        EXPECT_FALSE(c.f.tnHabilitada);
        EXPECT_FALSE(c.f.DotaDato);
        EXPECT_FALSE(c.f.GLDato);
        EXPECT_EQ(c.f.Proba, "Probabilidad no activa");
        EXPECT_FALSE(c.f.Regula);
        EXPECT_FALSE(c.f.RegulacionHabilitada);
    });
}

TEST_F(DialogoNodos, UnEmisorVaAlDialogoDeEmisores) {
    int donde = 0, tubo = 0;
    bool mostrado = false;
    c.Muestra = [&] { mostrado = true; };
    // The emitter dialog is handed the pipe that ends at the emitter, here pipe 3, instead of the
    // emitter's own index.
    c.AbreEmisor = [&](int d, int t) {
        donde = d;
        tubo = t;
    };
    Nodos::sacaventananodo(1, T::Emisor, 1);
    EXPECT_FALSE(mostrado);
    EXPECT_EQ(donde, 1);
    EXPECT_EQ(tubo, 3);
}

TEST_F(DialogoNodos, UnIndiceQueNoEstaEnUsoNoAbreNada) {
    bool mostrado = false;
    c.Muestra = [&] { mostrado = true; };
    // One hydrant is in use, so index 2 lies past the count although its record exists; index 0
    // comes before the first record.
    Nodos::sacaventananodo(1, T::Hidrante, 2);
    Nodos::sacaventananodo(1, T::NodoUnion, 0);
    EXPECT_FALSE(mostrado);
    // A stale pair of the selection is passed over.
    Red& r = red();
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, T::NodoUnion, 1);
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, T::NodoUnion, 9);
    // Record 9 exists in the array but is past the count. The copy shows that the store skipped it
    // while junction 1 took the new elevation.
    const RegNodoUnion noveno = r.NodosUnion[9];
    ASSERT_TRUE(AbreYAcepta(4, T::NodoUnion, 1, [](ControlNodos& c) { c.CambiaTexto(c.f.Text3[2], "12"); }));
    EXPECT_EQ(r.NodosUnion[1].Cota, 12.0f);
    EXPECT_EQ(r.NodosUnion[9], noveno);
}

TEST_F(DialogoNodos, CadaTipoTieneSuDisposicion) {
    struct Caso {
        int tipo;
        const char* titulo;
        int alto;
        bool balsa, consumo, regulacion, presion;
    };
    // Each row gives a kind, its title, the form height and which of the pond, consumption,
    // regulation and pressure frames it shows. Kind 7 is the one that combines consumption with
    // pressure.
    for (const Caso& k : {Caso{0, "Nodo de Unión", 3600, false, false, false, false},
                          Caso{1, "Nodo Embalse", 3600, false, false, false, false},
                          Caso{2, "Nodo Balsa", 3600, true, false, false, false},
                          Caso{3, "Nodo de Presión Regulada", 3600, false, false, false, true},
                          Caso{4, "Nodo de Consumo Conocido", 5625, false, true, true, false},
                          Caso{5, "Nodo Hidrante Regulador", 5625, false, true, true, false},
                          Caso{6, "Nodo sin Condición", 3600, false, false, false, false},
                          Caso{7, "Nodo de Doble Condición", 4200, false, true, false, true}}) {
        c.EligeTipo(k.tipo);
        EXPECT_EQ(c.f.Titulo, k.titulo);
        EXPECT_EQ(c.f.Alto, k.alto);
        EXPECT_EQ(c.f.Frame2.visible, k.balsa) << k.tipo;
        EXPECT_EQ(c.f.Frame3.visible, k.consumo) << k.tipo;
        EXPECT_EQ(c.f.Frame4.visible, k.regulacion) << k.tipo;
        EXPECT_EQ(c.f.Frame6.visible, k.presion) << k.tipo;
        // A reservoir is given by its water level, so its elevation box has a label of its own.
        EXPECT_EQ(c.f.EtiquetaCota, k.tipo == 1 ? "Lámina (m)=" : "Cota (m)=");
    }
    c.EligeTipo(4);
    EXPECT_FALSE(c.f.FilasKsVisibles);
    c.EligeTipo(7);
    EXPECT_FALSE(c.f.calcVisible);
    EXPECT_EQ(c.f.Frame6.ancho, 2670);
}

// ------------------------------------------------------------------ one node

TEST_F(DialogoNodos, ReglasDelIdentificador) {
    struct Caso {
        const char* id;
        const char* mensaje; // "" accepted
    };
    // Letters including Ñ, digits and the signs - _ . / are accepted. Duplicates are sought across
    // kinds and without regard to case: "hid1" clashes with a hydrant and "ems1" with an emitter.
    for (const Caso& k :
         {Caso{"nu12", ""}, Caso{"Ñ-1", ""}, Caso{"N_1", ""}, Caso{"N.1", ""}, Caso{"N/1", ""},
          Caso{"NU3", ""}, // its own Id
          Caso{"A B", "El identificador del nodo sólo puede contener caracteres alfanuméricos"},
          Caso{"N+1", "El identificador del nodo sólo puede contener caracteres alfanuméricos"},
          Caso{"N:1", "El identificador del nodo sólo puede contener caracteres alfanuméricos"},
          Caso{"", "Todo nodo debe tener un identificador"},
          Caso{"hid1", "Ya existe algún nodo con ese identificador"},
          Caso{"ems1", "Ya existe algún nodo con ese identificador"}}) {
        // An accepted row renames the node, so the network is rebuilt for each row; otherwise one
        // case would change the next.
        red() = prueba::RedCompleta();
        red().NodosUnion[3].Id = "NU3";
        red().NumNodosUnion = 3;
        ui.dichos.clear();
        deshacer.clear();
        const bool cerrado = AbreYAcepta(1, T::NodoUnion, 3, [&](ControlNodos& c) { Pon(c, c.f.id, k.id); });
        EXPECT_EQ(cerrado, std::string(k.mensaje).empty()) << k.id;
        EXPECT_EQ(ui.Ultimo(), k.mensaje) << k.id;
        if (cerrado) {
            // What is stored is the trimmed, upper-case form, so "nu12" becomes NU12.
            EXPECT_EQ(red().NodosUnion[3].Id.Recortado(), texto::Mayusculas(texto::Recorta(k.id)));
        } else {
            // Nothing written and no undo point: the previous level stays.
            EXPECT_TRUE(deshacer.empty()) << k.id;
            EXPECT_EQ(red().NodosUnion[3].Id.Recortado(), "NU3");
            // A refused Id is reported by message alone; unlike a wrong coordinate, its box is not
            // marked red.
            EXPECT_FALSE(c.f.id.roja);
        }
    }
}

TEST_F(DialogoNodos, CoordenadasCotaYComentario) {
    // Coordinates may not be negative, while an elevation may: -5 is accepted further down.
    EXPECT_FALSE(AbreYAcepta(1, T::NodoUnion, 1, [](ControlNodos& c) { Pon(c, c.f.Text3[0], "-1"); }));
    EXPECT_EQ(ui.Ultimo(), " Valor de la Coordenada no válida");
    EXPECT_TRUE(c.f.Text3[0].roja);
    EXPECT_EQ(c.f.foco, "Text3(0)");
    EXPECT_FALSE(AbreYAcepta(1, T::NodoUnion, 1, [](ControlNodos& c) { Pon(c, c.f.Text3[2], "x"); }));
    EXPECT_EQ(ui.Ultimo(), " Valor de la Cota no válida");

    // A refused Id does not hide a wrong coordinate: two messages.
    ui.dichos.clear();
    EXPECT_FALSE(AbreYAcepta(1, T::NodoUnion, 1, [](ControlNodos& c) {
        Pon(c, c.f.id, "NU2");
        Pon(c, c.f.Text3[1], "abc");
    }));
    // The duplicate Id and the unreadable coordinate are both reported, so checking goes on after
    // the first failure.
    ASSERT_EQ(ui.dichos.size(), 2u);

    ASSERT_TRUE(AbreYAcepta(1, T::NodoUnion, 1, [](ControlNodos& c) {
        Pon(c, c.f.Text3[2], "-5");
        Pon(c, c.f.etiq, "   ");
    }));
    EXPECT_EQ(red().NodosUnion[1].Cota, -5.0f);
    // A comment of blanks is stored as "!" for a junction, and the box shows that mark when the
    // node is opened again.
    EXPECT_EQ(red().NodosUnion[1].Comentario.Recortado(), "!");
    // One label after three refused attempts and one accepted: refusals leave no undo point.
    EXPECT_EQ(deshacer, std::vector<std::string>{"Cambios en Ventana Nodo"});
    EXPECT_TRUE(estado().RedModificada);
    AbreYAcepta(1, T::NodoUnion, 1, [](ControlNodos& c) { EXPECT_EQ(c.f.etiq.texto, "!"); });
}

TEST_F(DialogoNodos, BalsaNivelesYPendiente) {
    red().Balsas[1].X = 20;
    // The arguments are the slope and the maximum, minimum and initial levels; ba(1) is fixed at
    // 100 so that it never causes the refusal.
    auto balsa = [&](const char* pte, const char* max, const char* min, const char* ini) {
        ui.dichos.clear();
        ui.pitidos = 0;
        return AbreYAcepta(1, T::Balsa, 1, [&](ControlNodos& c) {
            Pon(c, c.f.ba[0], pte);
            Pon(c, c.f.ba[1], "100");
            Pon(c, c.f.ba[2], max);
            Pon(c, c.f.ba[3], min);
            Pon(c, c.f.ba[4], ini);
        });
    };
    // The initial level 1 lies below the minimum 2. The levels must satisfy minimum ≤ initial ≤
    // maximum.
    EXPECT_FALSE(balsa("1", "5", "2", "1"));
    EXPECT_EQ(ui.Ultimo(), "Los niveles máximo, mínimo e inicial no son lógicos");
    EXPECT_EQ(ui.pitidos, 0);
    // Both ends of the slope range are excluded; 89,9 passes below.
    for (const char* mala : {"0", "90"}) {
        EXPECT_FALSE(balsa(mala, "5", "1", "2"));
        EXPECT_EQ(ui.Ultimo(), "La pendiente debe ser mayor de 0º y menor de 90º");
    }
    // A negative maximum is refused as a number, before the order of the levels is considered.
    EXPECT_FALSE(balsa("1", "-5", "1", "2"));
    EXPECT_EQ(ui.Ultimo(), "Número no válido");
    EXPECT_TRUE(deshacer.empty());
    // Three equal levels are allowed, and the current level takes the initial one.
    EXPECT_TRUE(balsa("89,9", "3", "3", "3"));
    const auto& b = red().Balsas[1];
    EXPECT_FLOAT_EQ(b.Pendiente, 89.9f);
    EXPECT_EQ(b.NivActual, 3.0f);
}

TEST_F(DialogoNodos, AceptarSinAutomaticoSueltaLosResultadosYRedibuja) {
    estado().ModoResultados = 1;
    // Nothing is edited: accepting is enough to drop the results on show and redraw once.
    ASSERT_TRUE(AbreYAcepta(1, T::NodoSinCondicion, 1, [](ControlNodos&) {}));
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(dibujos, 1);
}

// ------------------------------------------------------------------ demand computation

struct Consumo {
    // Texts as typed, with decimal commas: allocation, irrigated area, fictitious flow and
    // efficiency. An empty text leaves that datum out. The number ci is the percentage of the
    // allocation that is demanded.
    const char *dot, *sup, *qf, *ren;
    int ci;
};

void PonConsumo(ControlNodos& c, const Consumo& k) {
    // Choosing the allocation as the given datum comes first, since the degrees of freedom are
    // then the value to be derived.
    c.ClickDotaDato();
    c.CambiaTexto(c.f.cons[0], k.dot);
    c.CambiaCi(k.ci);
    c.CambiaTexto(c.f.pr[0], k.sup);
    c.CambiaTexto(c.f.pr[1], k.qf);
    c.CambiaTexto(c.f.pr[2], k.ren);
}

TEST_F(DialogoNodos, GradosDeLibertadYProbabilidad) {
    c.EligeTipo(T::NodoConsumoConocido);
    // The degrees of freedom come to 0.02 × 1000 × 0.8 / (4 × 0.5) = 8, and the probability is
    // their inverse, 1 / 8 = 0.125.
    PonConsumo(c, {"0,02", "4", "0,5", "0,8", 100});
    ASSERT_TRUE(c.Calcula());
    EXPECT_FLOAT_EQ(c.w.GradosLibertad, 8);
    EXPECT_FLOAT_EQ(c.w.Probabilidad, 0.125f);
    EXPECT_EQ(c.f.Proba, "Probabilidad = 0,125");
    EXPECT_EQ(c.f.gLi.texto, "8");
    // Half the bar halves the demand, so the degrees of freedom drop to 4 and the probability
    // doubles to 0.25.
    c.CambiaCi(50);
    ASSERT_TRUE(c.Calcula());
    EXPECT_FLOAT_EQ(c.w.GradosLibertad, 4);
    EXPECT_FLOAT_EQ(c.w.Probabilidad, 0.25f);

    // The inverse: from the degrees of freedom to the allocation.
    c.ClickGLDato();
    c.CambiaCi(100);
    // The same relation solved for the allocation: 8 × 4 × 0.5 / (0.8 × 1000) = 0.02.
    c.CambiaTexto(c.f.gLi, "8");
    ASSERT_TRUE(c.Calcula());
    EXPECT_EQ(c.f.cons[0].texto, "0,02");
    EXPECT_FLOAT_EQ(c.w.Dotacion, 0.02f);

    // Half a degree of freedom would mean a probability of 1 / 0.5 = 2, so values below 1 are
    // refused.
    c.CambiaTexto(c.f.gLi, "0,5");
    EXPECT_FALSE(c.Calcula());
    // The search is limited to position 0, which makes it a test of how the message begins.
    EXPECT_EQ(ui.Ultimo().rfind("La probabilidad de apertura es mayor que 1.", 0), 0u);

    c.ClickDotaDato();
    // Without the area there is nothing to derive the probability from. The computation still
    // succeeds and stores -1, the mark for a value not in use.
    PonConsumo(c, {"0,02", "", "0,5", "0,8", 100});
    ASSERT_TRUE(c.Calcula());
    EXPECT_EQ(c.w.GradosLibertad, -1);
    EXPECT_EQ(c.f.Proba, "Probabilidad no activa");
    EXPECT_EQ(c.f.gLi.texto, "");

    // Zero is outside the efficiency range and 1 is inside it, as the accepted case after this
    // loop shows.
    for (const char* ren : {"1,2", "0"}) {
        PonConsumo(c, {"0,02", "4", "0,5", ren, 100});
        EXPECT_FALSE(c.Calcula());
        EXPECT_EQ(ui.Ultimo(), "El rendimiento debe estar entre 0 y 1");
    }
    PonConsumo(c, {"0,02", "4", "0,5", "1", 100});
    EXPECT_TRUE(c.Calcula());
    // A derived value beyond single precision refuses the box that fed it.
    PonConsumo(c, {"0,02", "1E-30", "1E-20", "1", 100});
    // Here 20 is divided by 1E-30 × 1E-20 = 1E-50, giving 2E51, far above the largest float of
    // about 3.4E38. The area box takes the blame.
    EXPECT_FALSE(c.Calcula());
    EXPECT_EQ(ui.Ultimo(), "Superficie regada no válida");
}

TEST_F(DialogoNodos, DemandaCeroNoSeGuarda) {
    auto& n = red().NodosConsumoConocido[1];
    n.Dotación = n.Demanda = 0.01f;
    const auto antes = n;
    // A zero demand means a closed outlet, which is the business of another tool, so the dialog
    // refuses it with an information message.
    EXPECT_FALSE(AbreYAcepta(1, T::NodoConsumoConocido, 1, [](ControlNodos& c) { c.CambiaCi(0); }));
    EXPECT_EQ(ui.dichos.back().icono, Icono::Informacion);
    EXPECT_EQ(ui.Ultimo(), "Los nodos de consumo se cierran con\n\rla herramienta Abrir/Cerrar Hidrantes");
    // After the refusal the boxes return to the stored demand, 0.01 of 0.01, which is 100 %.
    EXPECT_EQ(c.f.ci, 100);
    EXPECT_EQ(c.f.cons[1].texto, "0,01");
    EXPECT_EQ(red().NodosConsumoConocido[1], antes);
}

TEST_F(DialogoNodos, KsDeParcelaCalculadoYAcotado) {
    c.EligeTipo(T::Hidrante);
    PonConsumo(c, {"0,02", "", "", "", 100});
    c.ClickRegula(true);
    Pon(c, c.f.reg[0], "30");
    Pon(c, c.f.reg[1], "10000");
    // Left empty on purpose, so that the computation fills it in: pressure / demand^N = 30 / 0.02²
    // = 75000.
    Pon(c, c.f.reg[2], "");
    Pon(c, c.f.reg[3], "2");
    ASSERT_TRUE(c.Calcula());
    EXPECT_EQ(c.f.reg[2].texto, "75000");
    Pon(c, c.f.reg[2], "80000");
    // Signals that the user typed this box. From then on its value is checked against the 75000
    // limit instead of being worked out again, and 80000 is refused.
    c.TeclaKsParcela();
    EXPECT_FALSE(c.Calcula());
    EXPECT_EQ(ui.Ultimo(), "Para N Parcela = 2\n\rKs Parcela debe ser menor de 75000");
    EXPECT_TRUE(c.f.reg[2].roja);
}

TEST_F(DialogoNodos, PresionCeroPasaElCalculoPeroNoElHidrante) {
    EXPECT_FALSE(AbreYAcepta(1, T::Hidrante, 1, [](ControlNodos& c) {
        PonConsumo(c, {"0,02", "", "", "", 100});
        c.ClickRegula(true);
        // Zero pressure gives 0 / 0.02² = 0, which the computation accepts and shows in reg(2).
        // The refusal comes from the later check made when a hydrant is stored.
        Pon(c, c.f.reg[0], "0");
        Pon(c, c.f.reg[1], "10000");
        Pon(c, c.f.reg[2], "");
        Pon(c, c.f.reg[3], "2");
    }));
    EXPECT_EQ(c.f.reg[2].texto, "0");
    EXPECT_EQ(ui.Ultimo(), "Presión de consigna no válida");
    EXPECT_EQ(c.f.foco, "reg(0)");
    EXPECT_TRUE(deshacer.empty());
}

TEST_F(DialogoNodos, HidranteGuardaSuConsumoYSuRegulacion) {
    ASSERT_TRUE(AbreYAcepta(1, T::Hidrante, 1, [](ControlNodos& c) {
        PonConsumo(c, {"0,02", "4", "0,5", "0,8", 50});
        c.ClickRegula(false);
    }));
    const auto& h = red().Hidrantes[1];
    EXPECT_FLOAT_EQ(h.Dotación, 0.02f);
    EXPECT_FLOAT_EQ(h.Demanda, 0.01f);
    // The previous demand is written together with the demand, so the value put aside never lags
    // behind the one in force.
    EXPECT_FLOAT_EQ(h.DemandaAnterior, 0.01f);
    EXPECT_FLOAT_EQ(h.GradosLibertad, 4);
    EXPECT_FLOAT_EQ(h.Probabilidad, 0.25f);
    // With regulation off, the pressure and loss coefficient are stored as -1. On reopening, that
    // mark appears as an empty box.
    EXPECT_EQ(h.Ks, -1);
    EXPECT_EQ(h.PresiónConsigna, -1);
    EXPECT_EQ(h.TipoSorteo, 0);
    EXPECT_EQ(h.Id.Recortado(), "HID1");
    // Reopened: the same values come back.
    AbreYAcepta(1, T::Hidrante, 1, [](ControlNodos& c) {
        EXPECT_EQ(c.f.ci, 50);
        EXPECT_EQ(c.f.Proba, "Probabilidad = 0,250");
        EXPECT_EQ(c.f.reg[1].texto, "");
    });
}

TEST_F(DialogoNodos, DesdeElMapaElKsDeParcelaEscritoSeComprueba) {
    auto& h = red().Hidrantes[1];
    h.Dotación = h.Demanda = 0.02f;
    h.Regulación = 1;
    h.PresiónConsigna = 30;
    h.Ks = 100;
    h.KsParc = 80000;
    h.N = 2;
    // Marking these -1 leaves the probability out, so the parcel coefficient is the only datum
    // that can be refused.
    h.SuperficieRegada = h.CaudalFicticio = h.Rendimiento = h.GradosLibertad = h.Probabilidad = -1;
    c.PoneDatosRegula = 0; // a previous computation worked it out
    bool cerrado = true;
    c.Muestra = [&] {
        c.Aceptar();
        cerrado = !c.f.Visible;
        c.Cancelar();
    };
    // This entry must treat a stored coefficient as typed, despite the flag left above. The limit
    // is 30 / 0.02² = 75000 and the record holds 80000, so accepting fails.
    Nodos::AbreDesdeMapa(1, T::Hidrante, 1);
    EXPECT_FALSE(cerrado);
    EXPECT_EQ(ui.Ultimo(), "Para N Parcela = 2\n\rKs Parcela debe ser menor de 75000");
    EXPECT_EQ(red().TipoNodoActual, T::Hidrante);
}

// ------------------------------------------------------------------ creation

TEST_F(DialogoNodos, CreacionRespetaLaCapacidad) {
    Red& r = red();
    // With the count at its maximum, creation beeps and does not even open the dialog.
    r.MaxHidrantes = 3;
    r.NumHidrantes = 3;
    bool mostrado = false;
    c.Muestra = [&] { mostrado = true; };
    Nodos::Crea_Hidrante(10, 20);
    EXPECT_FALSE(mostrado);
    EXPECT_EQ(ui.pitidos, 1);

    r.NumHidrantes = 2;
    ajustes().DefDota = 0.01f; // the factory allocation 0 would be refused
    c.Muestra = [&] {
        // The new record will be number 3, yet the proposed name is HID2: it depends on which
        // names are taken, not on the slot.
        EXPECT_EQ(c.f.id.texto, "HID2");
        c.Aceptar();
    };
    Nodos::Crea_Hidrante(10, 20);
    EXPECT_EQ(ui.Ultimo(), "");
    EXPECT_EQ(r.NumHidrantes, 3);
    EXPECT_EQ(r.Hidrantes[3].X, 10.0f);
}

TEST_F(DialogoNodos, LasHerramientasDelMapaPorModo) {
    struct Caso {
        int modo, tipo;
    };
    int mostrado = -1;
    c.Muestra = [&] { mostrado = c.f.tn; };
    // Each map tool mode opens the dialog on its own kind. Modes 5 and 10 create no node, so -1
    // stands for a dialog that was not shown.
    for (const Caso& k : {Caso{2, T::NodoPresionRegulada}, Caso{4, T::NodoConsumoConocido},
                          Caso{6, T::NodoDobleCondicion}, Caso{7, T::NodoSinCondicion}, Caso{50, T::Hidrante},
                          Caso{51, T::Balsa}, Caso{52, T::Embalse}, Caso{5, -1}, Caso{10, -1}}) {
        // Reset on each pass, or the kind shown by the previous mode would pass for this one.
        mostrado = -1;
        Nodos::CreaNodoSegunModo(k.modo, 7, 8);
        EXPECT_EQ(mostrado, k.tipo) << k.modo;
        if (k.tipo >= 0) {
            // An origin of 3 marks a node being created, as opposed to the modes that edit
            // existing ones.
            EXPECT_EQ(c.dedonde, 3);
            EXPECT_EQ(c.f.Text3[0].texto, "7");
        }
    }
}

TEST_F(DialogoNodos, IdPropuestoSaltaLosUsados) {
    Red& r = red();
    r.Hidrantes[2].Id = "HID2";
    r.NumHidrantes = 2;
    // The name is taken by a junction, not a hydrant. The proposal has to skip it all the same,
    // because Ids are unique over the whole network.
    r.NodosUnion[3].Id = "HID3";
    r.NumNodosUnion = 3;
    c.Muestra = [&] { EXPECT_EQ(c.f.id.texto, "HID4"); };
    Nodos::Crea_Hidrante(1, 1);
}

TEST_F(DialogoNodos, NuevoHidranteEnRanuraUsadaEmpiezaVacio) {
    Red& r = red();
    // What an undone paste leaves behind the count.
    r.Hidrantes[2].Seleccionado = 1;
    // Slot 2 is past the count but still holds old data. Creation must clear the record, or fields
    // that the dialog does not show would reach the new hydrant.
    r.Hidrantes[2].TipoProb = 3;
    r.Hidrantes[2].MaxPresion = 55;
    c.Muestra = [&] {
        EXPECT_TRUE(c.f.DotaDato);
        EXPECT_EQ(c.f.ci, 100);
        c.Aceptar();
    };
    ajustes().DefDota = 0.005f;
    Nodos::Crea_Hidrante(5, 6);
    ASSERT_EQ(r.NumHidrantes, 2);
    EXPECT_EQ(r.Hidrantes[2].Seleccionado, 0);
    EXPECT_EQ(r.Hidrantes[2].TipoProb, 0);
    EXPECT_EQ(r.Hidrantes[2].MaxPresion, 0);
    // The bar starts at 100 %, so the demand equals the default allocation of 0.005.
    EXPECT_FLOAT_EQ(r.Hidrantes[2].Demanda, 0.005f);
    EXPECT_EQ(r.Hidrantes[2].Regulación, 1);
}

TEST_F(DialogoNodos, CancelarNoCreaNada) {
    c.Muestra = [&] { c.Cancelar(); };
    Nodos::Crea_balsa(1, 1);
    EXPECT_EQ(red().NumBalsas, 1);
    // A refused accept, then "Cancelar".
    c.Muestra = [&] {
        // This minimum level makes Aceptar fail. The dialog stays open, and cancelling then must
        // leave the pond count as it was.
        Pon(c, c.f.ba[3], "9");
        c.Aceptar();
        EXPECT_TRUE(c.f.Visible);
        c.Cancelar();
    };
    Nodos::Crea_balsa(1, 1);
    EXPECT_EQ(red().NumBalsas, 1);
    EXPECT_TRUE(deshacer.empty());
}

TEST_F(DialogoNodos, NuevoNodoEnTipoLlenoDaElAvisoDeCapacidad) {
    red().MaxEmbalses = 1;
    c.Muestra = [&] {
        // Ponds have room, so the dialog opens; the capacity that matters on accepting is that of
        // the kind chosen in it. Neither count may grow.
        c.EligeTipo(T::Embalse);
        c.Aceptar();
        EXPECT_TRUE(c.f.Visible);
        c.Cancelar();
    };
    Nodos::Crea_balsa(1, 1);
    EXPECT_EQ(red().NumEmbalses, 1);
    EXPECT_EQ(red().NumBalsas, 1);
    EXPECT_EQ(ui.Ultimo().rfind("Solamente se admiten 1 embalses como máximo.", 0), 0u);
}

// ------------------------------------------------------------------ selection

class Seleccion : public DialogoNodos {
  protected:
    void Selecciona(std::initializer_list<std::pair<int, int>> pares) {
        Red& r = red();
        // The count and the list of pairs must be emptied together, since AnadePar keeps them in
        // step as it adds each kind and index.
        r.NumNodosSeleccionados = 0;
        r.NodosSeleccionados.clear();
        for (auto [t, i] : pares)
            AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, t, i);
    }
    void SetUp() override {
        // The base fixture rebuilds the network, so it has to run before these records are filled
        // in.
        DialogoNodos::SetUp();
        Red& r = red();
        for (int i = 1; i <= 3; ++i) {
            r.NodosUnion[i].Id = "NU" + std::to_string(i);
            r.NodosUnion[i].Cota = 10;
            r.Hidrantes[i].Id = "HID" + std::to_string(i);
            r.Hidrantes[i].Dotación = 0.01f;
            r.Hidrantes[i].Demanda = 0.01f;
            // Coefficients of 1000, 2000 and 3000 make it visible if one hydrant's value is spread
            // over the others.
            r.Hidrantes[i].KsParc = 1000.0f * static_cast<float>(i);
            r.Hidrantes[i].PresiónConsigna = 30;
            r.Hidrantes[i].N = 2;
            r.Hidrantes[i].SuperficieRegada = 2;
            // The -1 marks keep the probability out of the computation, so a store over the
            // selection does not depend on these data.
            r.Hidrantes[i].CaudalFicticio = r.Hidrantes[i].Rendimiento = r.Hidrantes[i].Ks = -1;
            r.Hidrantes[i].GradosLibertad = r.Hidrantes[i].Probabilidad = -1;
            r.Balsas[i].Id = "BAL" + std::to_string(i);
            r.Balsas[i].NivMin = 2;
            r.Balsas[i].NivInicial = 3;
        }
        // Raising the counts is what puts records 2 and 3 in use; pairs past the count would be
        // skipped.
        r.NumNodosUnion = r.NumHidrantes = r.NumBalsas = 3;
    }
};

TEST_F(Seleccion, SoloElTipoDelBotonCambia) {
    // The kinds are interleaved so that the store has to filter each pair by kind rather than stop
    // at the first pond. All the junctions change under a single undo point.
    Selecciona({{T::NodoUnion, 1}, {T::Balsa, 1}, {T::NodoUnion, 2}, {T::Balsa, 2}, {T::NodoUnion, 3}});
    ASSERT_TRUE(AbreYAcepta(4, T::NodoUnion, 1, [](ControlNodos& c) { Pon(c, c.f.Text3[2], "77"); }));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(red().NodosUnion[i].Cota, 77.0f);
    EXPECT_EQ(red().Balsas[1].Cota, 90.0f);
    EXPECT_EQ(deshacer.size(), 1u);
}

TEST_F(Seleccion, ModoDosConComentarioEnBlanco) {
    Selecciona({{T::NodoUnion, 1}, {T::NodoUnion, 2}});
    ASSERT_TRUE(AbreYAcepta(2, T::NodoUnion, 1, [](ControlNodos& c) { Pon(c, c.f.etiq, ""); }));
    EXPECT_EQ(red().NodosUnion[2].Comentario.Recortado(), "!");
    Selecciona({{T::Balsa, 1}, {T::Balsa, 2}});
    // Mode 2 checks the complete node, and a slope of 0 would be refused before the comment is
    // reached.
    red().Balsas[1].Pendiente = 1;
    red().Balsas[1].Comentario = "viejo";
    ASSERT_TRUE(AbreYAcepta(2, T::Balsa, 1, [](ControlNodos& c) { Pon(c, c.f.etiq, ""); }));
    // A blank comment stays empty for ponds, whereas for junctions it is stored as "!".
    EXPECT_EQ(red().Balsas[2].Comentario.Recortado(), "");
    // Mode 2 with an empty elevation is refused.
    EXPECT_FALSE(AbreYAcepta(2, T::Balsa, 1, [](ControlNodos& c) { Pon(c, c.f.Text3[2], ""); }));
    EXPECT_EQ(ui.Ultimo(), "Valor de la Cota no válida");
}

TEST_F(Seleccion, ModoCuatroVacioSoloIgualaElNivelActual) {
    Selecciona({{T::Balsa, 1}, {T::Balsa, 2}});
    const Red antes = red();
    ASSERT_TRUE(AbreYAcepta(4, T::Balsa, 1, [](ControlNodos&) {}));
    // Empty boxes leave their fields alone in mode 4, yet accepting still sets the current level
    // of each pond to its own initial level, 3.
    EXPECT_EQ(red().Balsas[1].NivActual, 3.0f);
    EXPECT_EQ(red().Balsas[1].Cota, antes.Balsas[1].Cota);
    // Only the maximum level, even below a pond's minimum.
    ASSERT_TRUE(AbreYAcepta(4, T::Balsa, 1, [](ControlNodos& c) { Pon(c, c.f.ba[2], "1"); }));
    EXPECT_EQ(red().Balsas[2].NivMax, 1.0f);
    EXPECT_EQ(red().Balsas[2].NivMin, 2.0f);
    // An empty box means "leave as it is" in this mode, but text that is not a number is still an
    // error.
    EXPECT_FALSE(AbreYAcepta(4, T::Balsa, 1, [](ControlNodos& c) { Pon(c, c.f.Text3[2], "z"); }));
    EXPECT_EQ(ui.Ultimo(), "Valor de la Cota no válida");
}

TEST_F(Seleccion, DobleCondicionSinOpcionNoTocaElConsumo) {
    Red& r = red();
    r.NodosDobleCondicion[1].Dotación = 0.5f;
    Selecciona({{T::NodoDobleCondicion, 1}});
    ASSERT_TRUE(
        AbreYAcepta(4, T::NodoDobleCondicion, 1, [](ControlNodos& c) { Pon(c, c.f.cons[0], "0,9"); }));
    EXPECT_EQ(r.NodosDobleCondicion[1].Dotación, 0.5f);
}

TEST_F(Seleccion, HidrantesCompletosConservanSusIds) {
    Selecciona({{T::Hidrante, 1}, {T::Hidrante, 2}, {T::Hidrante, 3}});
    // Opened on hydrant 2, whose Id must not be copied to the rest. Each demand becomes 0.01 × 50
    // % = 0.005.
    ASSERT_TRUE(AbreYAcepta(2, T::Hidrante, 2, [](ControlNodos& c) { c.CambiaCi(50); }));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(red().Hidrantes[i].Id.Recortado(), "HID" + std::to_string(i));
        EXPECT_FLOAT_EQ(red().Hidrantes[i].Demanda, 0.005f);
    }
}

TEST_F(Seleccion, HidrantesParcialSoloLaSuperficie) {
    Selecciona({{T::Hidrante, 1}, {T::Hidrante, 2}});
    const Red antes = red();
    ASSERT_TRUE(AbreYAcepta(4, T::Hidrante, 1, [](ControlNodos& c) { Pon(c, c.f.pr[0], "5"); }));
    for (int i = 1; i <= 2; ++i) {
        // The expected record is the old one with a single field changed, so the comparison also
        // covers the fields that must stay.
        RegHidrante esperado = antes.Hidrantes[i];
        esperado.SuperficieRegada = 5;
        EXPECT_EQ(red().Hidrantes[i], esperado);
    }
}

TEST_F(Seleccion, ConsumosParcialRegulacionYPresion) {
    Red& r = red();
    // A second known-consumption node is put in use so that the selection has two of them.
    r.NumNodosConsumoConocido = 2;
    Selecciona({{T::NodoConsumoConocido, 1}, {T::NodoConsumoConocido, 2}});
    ASSERT_TRUE(AbreYAcepta(4, T::NodoConsumoConocido, 1, [](ControlNodos& c) {
        // Turning regulation on with just a pressure typed is enough in mode 4; the other
        // regulation boxes may stay empty.
        c.ClickRegula(true);
        Pon(c, c.f.reg[0], "25");
    }));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(r.NodosConsumoConocido[i].Regulación, 1);
        EXPECT_EQ(r.NodosConsumoConocido[i].PresiónConsigna, 25.0f);
    }
}

TEST_F(Seleccion, HidrantesParcialKsDeParcelaEnBlancoSeConserva) {
    Selecciona({{T::Hidrante, 1}, {T::Hidrante, 2}, {T::Hidrante, 3}});
    ASSERT_TRUE(AbreYAcepta(4, T::Hidrante, 1, [](ControlNodos& c) {
        c.ClickRegula(true);
        Pon(c, c.f.reg[0], "30");
        Pon(c, c.f.reg[1], "100");
        Pon(c, c.f.reg[3], "2");
    }));
    for (int i = 1; i <= 3; ++i) {
        // In a single node a blank coefficient is worked out. Over a selection it means "keep", so
        // each hydrant retains its own value.
        EXPECT_EQ(red().Hidrantes[i].KsParc, 1000.0f * static_cast<float>(i));
        EXPECT_EQ(red().Hidrantes[i].Ks, 100.0f);
    }
    // A typed one is bounded by each hydrant's own limit: 30 / 0.01² = 300000.
    red().Hidrantes[3].Demanda = 0.1f; // limit 3000
    deshacer.clear();
    EXPECT_FALSE(AbreYAcepta(4, T::Hidrante, 1, [](ControlNodos& c) {
        c.ClickRegula(true);
        Pon(c, c.f.reg[0], "30");
        Pon(c, c.f.reg[1], "100");
        Pon(c, c.f.reg[2], "5000");
        Pon(c, c.f.reg[3], "2");
    }));
    EXPECT_EQ(ui.Ultimo(), "Para N Parcela = 2\n\rKs Parcela debe ser menor de 3000");
    // Check all, then write: the first two hydrants were not written either.
    EXPECT_EQ(red().Hidrantes[1].KsParc, 1000.0f);
    EXPECT_TRUE(deshacer.empty());
}

TEST_F(Seleccion, UnRechazoNoEscribeNada) {
    Selecciona({{T::Balsa, 1}, {T::Balsa, 2}});
    const Red antes = red();
    // The complete store of mode 2 refuses a negative number in ba(1) and moves the focus there,
    // before any pond is written.
    EXPECT_FALSE(AbreYAcepta(2, T::Balsa, 1, [](ControlNodos& c) { Pon(c, c.f.ba[1], "-3"); }));
    EXPECT_EQ(red().Balsas[1], antes.Balsas[1]);
    EXPECT_TRUE(deshacer.empty());
    EXPECT_EQ(c.f.foco, "ba(1)");
}

} // namespace

namespace {

// ------------------------------------------------------------------ kind change

class CambioTipo : public DialogoNodos {
  protected:
    void SetUp() override {
        DialogoNodos::SetUp();
        Red& r = red();
        for (int i = 1; i <= 5; ++i) {
            r.NodosUnion[i] = RegNodoUnion{};
            r.NodosUnion[i].Id = "NU" + std::to_string(i);
            // X equals the original number, so a junction can still be recognised after the others
            // have shifted.
            r.NodosUnion[i].X = static_cast<float>(i);
        }
        r.NumNodosUnion = 5;
        // pipes: NU2→NU3, NU4→NU2; valve NU1→NU5; pump HID1→NU2
        r.Conducciones[1] = prueba::Extremos<RegConduccion>(0, 2, 0, 3, "TU1");
        // Arguments are the kind and index of the initial node, then of the final one. Kind 0 is a
        // junction, so this is NU2→NU3.
        r.Conducciones[2] = prueba::Extremos<RegConduccion>(0, 4, 0, 2, "TU2");
        r.NumConducciones = 3; // the emitter's own pipe stays third
        r.Conducciones[3] = prueba::Extremos<RegConduccion>(4, 1, 8, 1, "EMS1");
        r.ValvulasRegulacion[1] = prueba::Extremos<RegValvulaRegulacion>(0, 1, 0, 5, "V1");
        r.Bombas[1] = prueba::Extremos<RegBomba>(5, 1, 0, 2, "B1");
        // The selection holds kind and index pairs, which point at the wrong nodes once a record
        // moves. The counter shows whether it was dropped.
        Ganchos().QuitaSeleccion = [this] { ++quitas; };
    }
    int quitas = 0;
};

TEST_F(CambioTipo, UnionDosDeCincoPasaAHidrante) {
    ASSERT_TRUE(AbreYAcepta(1, T::NodoUnion, 2, [](ControlNodos& c) {
        c.EligeTipo(T::Hidrante);
        PonConsumo(c, {"0,02", "", "", "", 100});
        c.ClickRegula(false);
    }));
    const Red& r = red();
    // Taking out junction 2 moves 3, 4 and 5 down one place, and the node becomes hydrant 2. Each
    // link end must follow: ends at junction 2 change kind, and higher junction indices fall by
    // one.
    EXPECT_EQ(r.NumNodosUnion, 4);
    ASSERT_EQ(r.NumHidrantes, 2);
    EXPECT_EQ(r.Hidrantes[2].Id.Recortado(), "NU2");
    EXPECT_EQ(r.Hidrantes[2].X, 2.0f);
    EXPECT_EQ(r.NodosUnion[2].Id.Recortado(), "NU3");
    // TU1 started at the moved node and ended at NU3, now junction 2.
    EXPECT_EQ(r.Conducciones[1].TipoNodoInicial, T::Hidrante);
    EXPECT_EQ(r.Conducciones[1].IndNodoInicial, 2);
    EXPECT_EQ(r.Conducciones[1].IndNodoFinal, 2);
    // NU4 went from 4 to 3; the other end of this pipe was the moved node and now points at the
    // hydrant.
    EXPECT_EQ(r.Conducciones[2].IndNodoInicial, 3);
    EXPECT_EQ(r.Conducciones[2].TipoNodoFinal, T::Hidrante);
    // Junctions before the removed one keep their index, while NU5 at the other end goes from 5 to
    // 4.
    EXPECT_EQ(r.ValvulasRegulacion[1].IndNodoInicial, 1);
    EXPECT_EQ(r.ValvulasRegulacion[1].IndNodoFinal, 4);
    EXPECT_EQ(r.Bombas[1].TipoNodoFinal, T::Hidrante);
    EXPECT_EQ(r.Bombas[1].IndNodoFinal, 2);
    EXPECT_EQ(quitas, 1);
    EXPECT_EQ(deshacer.size(), 1u);
}

TEST_F(CambioTipo, BalsaCorregidaSeMueveUnaVez) {
    ControlNodos& c = VentanaNodos();
    int aceptados = 0;
    c.Muestra = [&] {
        c.EligeTipo(T::Balsa);
        // The minimum 3 is above the initial 2, so the first Aceptar must fail.
        for (auto [i, t] : {std::pair{0, "1"}, {1, "100"}, {2, "5"}, {3, "3"}, {4, "2"}})
            c.CambiaTexto(c.f.ba[static_cast<std::size_t>(i)], t);
        c.Aceptar();
        EXPECT_TRUE(c.f.Visible);
        EXPECT_EQ(ui.Ultimo(), "Los niveles máximo, mínimo e inicial no son lógicos");
        // The node may not leave its old kind until all checks pass; otherwise the second Aceptar
        // would move it again.
        EXPECT_EQ(red().NumNodosUnion, 5);
        c.CambiaTexto(c.f.ba[3], "1");
        c.Aceptar();
        aceptados += !c.f.Visible;
    };
    Nodos::sacaventananodo(1, T::NodoUnion, 3);
    EXPECT_EQ(aceptados, 1);
    EXPECT_EQ(red().NumNodosUnion, 4);
    EXPECT_EQ(red().NumBalsas, 2);
    EXPECT_EQ(red().Balsas[2].Id.Recortado(), "NU3");
    EXPECT_EQ(red().NodosUnion[3].Id.Recortado(), "NU4");
    // The refused attempt added nothing, so the move can be undone in one step.
    EXPECT_EQ(deshacer.size(), 1u);
}

TEST_F(CambioTipo, NuevaBalsaPasadaAEmbalse) {
    ControlNodos& c = VentanaNodos();
    c.Muestra = [&] {
        c.EligeTipo(T::Embalse);
        c.Aceptar();
    };
    Nodos::Crea_balsa(3, 4);
    // The new node goes straight into the chosen kind: no pond is left behind, and it keeps the
    // name proposed when it was still a pond.
    EXPECT_EQ(red().NumBalsas, 1);
    ASSERT_EQ(red().NumEmbalses, 2);
    EXPECT_EQ(red().Embalses[2].Id.Recortado(), "BAL2");
}

TEST_F(CambioTipo, TipoLlenoNoCambiaNada) {
    // The single hydrant in use already fills its kind, so the change is refused before the
    // junction or the pipe ends are touched.
    red().MaxHidrantes = 1;
    const Red antes = red();
    EXPECT_FALSE(AbreYAcepta(1, T::NodoUnion, 2, [](ControlNodos& c) {
        c.EligeTipo(T::Hidrante);
        PonConsumo(c, {"0,02", "", "", "", 100});
        c.ClickRegula(false);
    }));
    EXPECT_EQ(ui.Ultimo().rfind("Solamente se admiten 1 hidrantes reguladores como máximo.", 0), 0u);
    EXPECT_EQ(red().NumNodosUnion, 5);
    EXPECT_EQ(red().Conducciones[1], antes.Conducciones[1]);
    EXPECT_TRUE(deshacer.empty());
}

} // namespace

#include "RedEjemplo.h"

namespace {

// The example network's outlets carry opening data the dialog accepts as it
// stands, and it works out the same degrees of freedom and probability.
TEST_F(DialogoNodos, LasSalidasDelEjemploSeAceptanSinCambios) {
    red() = Red{};
    // The capacities are given to the empty network before the example is built into it.
    prueba::Capacidades(red(), 100);
    ejemplo::ConstruyeRedEjemplo(red());
    // Accepting rewrites the live network, so the comparison needs a copy taken before the first
    // dialog opens.
    const Red antes = red();
    int abiertos = 0;
    for (int i = 1; i <= antes.NumHidrantes; ++i) {
        // The dialog refuses to store a zero demand, so a closed outlet would fail here without
        // anything being wrong with its data.
        if (antes.Hidrantes[i].Demanda == 0) continue; // a closed outlet opens only with the tool
        ++abiertos;
        ASSERT_TRUE(AbreYAcepta(1, T::Hidrante, i, [](ControlNodos&) {})) << i << " " << ui.Ultimo();
        const auto& h = red().Hidrantes[i];
        EXPECT_FLOAT_EQ(h.GradosLibertad, antes.Hidrantes[i].GradosLibertad);
        EXPECT_FLOAT_EQ(h.Probabilidad, antes.Hidrantes[i].Probabilidad);
        // Compared exactly: turning the demand into a whole percentage and back must not shift it
        // at all.
        EXPECT_EQ(h.Demanda, antes.Hidrantes[i].Demanda);
        EXPECT_EQ(h.KsParc, -1);
    }
    // Guards against a loop that skipped all the outlets and therefore proved nothing.
    EXPECT_GT(abiertos, 0);
    for (int i = 1; i <= antes.NumNodosConsumoConocido; ++i) {
        ASSERT_TRUE(AbreYAcepta(1, T::NodoConsumoConocido, i, [](ControlNodos&) {}))
            << i << " " << ui.Ultimo();
        // These nodes carry no opening data, and accepting them must keep the -1 marks instead of
        // replacing them with 0.
        EXPECT_EQ(red().NodosConsumoConocido[i].Probabilidad, -1);
        EXPECT_EQ(red().NodosConsumoConocido[i].SuperfRegada, -1);
    }
}

} // namespace
