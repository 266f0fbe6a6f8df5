/*
 * Checks how PideCierreMapa decides whether the open network may be closed, through its return
 * value, the state it leaves and the hooks it calls. A UiGuion plays the user and keeps what was
 * asked, while a Cierre supplies the state and the hooks. No file is touched, as saving and the
 * file dialog are lambdas.
 */
#include "CierreMapa.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::mapa;

namespace {

// The hooks capture this, so a copied or moved Cierre would still record into the first object.
struct Cierre {
    EstadoCierre e;
    EnlacesCierre l;
    std::vector<std::string> escritos;
    bool escrituraOk = true;
    std::vector<std::string> pedidos;
    bool menus = false, matrices = false;
    Cierre() {
        e.RedModificada = true;
        // Hands out the queued paths in order; an empty queue gives an empty string, which counts
        // as a cancelled dialog.
        l.PideFichero = [this] {
            if (pedidos.empty()) return std::string();
            std::string p = pedidos.front();
            pedidos.erase(pedidos.begin());
            return p;
        };
        l.Existe = [](const std::string& p) { return p == "existe.red"; };
        // Records the attempt before giving the result, so a failed write is listed too.
        l.GuardaRed = [this](const std::string& p) {
            escritos.push_back(p);
            return escrituraOk;
        };
        l.MenusRedCerrada = [this] { menus = true; };
        l.iniciamatrices = [this] { matrices = true; };
    }
};

} // namespace

TEST(CierreMapa, SinCambiosCierraSinPreguntar) {
    UiGuion ui;
    Cierre c;
    c.e.RedModificada = false;
    c.e.ModoResultados = 1;
    EXPECT_TRUE(PideCierreMapa(c.e, c.l));
    EXPECT_TRUE(ui.dichos.empty());
    EXPECT_TRUE(c.menus && c.matrices);
    EXPECT_EQ(c.e.ModoResultados, 0);
}

TEST(CierreMapa, NoCierraSinEscribir) {
    UiGuion ui;
    ui.respuestas = {Respuesta::No};
    Cierre c;
    EXPECT_TRUE(PideCierreMapa(c.e, c.l));
    EXPECT_EQ(ui.dichos.at(0).texto, "¿Desea guardar los cambios antes de cerrar?");
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_TRUE(c.escritos.empty());
    EXPECT_FALSE(c.e.RedModificada);
}

TEST(CierreMapa, CancelarMantieneLaRedAbierta) {
    UiGuion ui;
    ui.respuestas = {Respuesta::Cancelar};
    Cierre c;
    EXPECT_FALSE(PideCierreMapa(c.e, c.l));
    EXPECT_TRUE(c.e.EstaRedAbierta);
    EXPECT_TRUE(c.e.CierreRedCancelado);
    EXPECT_TRUE(c.e.RedModificada);
    EXPECT_FALSE(c.menus);
}

// No answer is scripted, yet a write is expected, so the UiGuion's unscripted reply has to lead to
// saving.
TEST(CierreMapa, SiConFicheroEscribeYSoloEntoncesLimpiaLaMarca) {
    UiGuion ui;
    Cierre c;
    c.e.FicheroGuardado = "red.red";
    EXPECT_TRUE(PideCierreMapa(c.e, c.l));
    EXPECT_EQ(c.escritos, (std::vector<std::string>{"red.red"}));
    EXPECT_FALSE(c.e.RedModificada);
    EXPECT_EQ(ui.estado, "Guardando red");
}

TEST(CierreMapa, EscrituraFallidaDejaLaVentanaAbierta) {
    UiGuion ui;
    Cierre c;
    c.e.FicheroGuardado = "red.red";
    c.escrituraOk = false;
    EXPECT_FALSE(PideCierreMapa(c.e, c.l));
    EXPECT_TRUE(c.e.RedModificada);
    EXPECT_TRUE(c.e.CierreRedCancelado);
    EXPECT_FALSE(c.matrices);
}

// Si accepts saving and No refuses to replace existe.red, so a second path is taken from the
// queue; nueva.red, which Existe denies, is written and becomes FicheroGuardado.
TEST(CierreMapa, SinNombrePideFicheroYPreguntaAlReemplazar) {
    UiGuion ui;
    ui.respuestas = {Respuesta::Si, Respuesta::No};
    Cierre c;
    c.pedidos = {"existe.red", "nueva.red"};
    EXPECT_TRUE(PideCierreMapa(c.e, c.l));
    EXPECT_EQ(ui.dichos.at(1).texto, "La red existe.red ya existe. ¿Desea reemplazarla?");
    EXPECT_EQ(c.escritos, (std::vector<std::string>{"nueva.red"}));
    EXPECT_EQ(c.e.FicheroGuardado, "nueva.red");
    // A cancelled save dialog keeps the map open.
    UiGuion ui2;
    Cierre d;
    EXPECT_FALSE(PideCierreMapa(d.e, d.l));
    EXPECT_EQ(ui2.estado, "Especificar un fichero de salida...");
    EXPECT_TRUE(d.e.RedModificada);
}

// CancelarCierre refuses the close before any question, although the network is modified, and is
// cleared by that refusal so it does not block the next attempt.
TEST(CierreMapa, CancelarCierreDelMandatoSalir) {
    UiGuion ui;
    Cierre c;
    c.e.CancelarCierre = true;
    EXPECT_FALSE(PideCierreMapa(c.e, c.l));
    EXPECT_FALSE(c.e.CancelarCierre);
    EXPECT_TRUE(ui.dichos.empty());
}
