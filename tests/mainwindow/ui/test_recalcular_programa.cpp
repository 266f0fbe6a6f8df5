// "Recalcular" from the program as the user ticks it: "Cálculos > Recalcular"
// then "Calcular" right after opening a network with regulating valves, and
// an extended-period run with "Recalcular" on over a network never
// calculated, with its opening pattern and rules.
#include "Calculo.h"
#include "Consignas.h"
#include "EstadosGuardados.h"
#include "Evolu.h"
#include "EvolucionForm.h"
#include "ParametrosCalculo.h"
#include "PatronApertura.h"
#include "ProgramaPrueba.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

fs::path Dato(const std::string& nombre) {
    return fs::path(OMBREX_TEST_DATA_DIR) / "calculation" / nombre;
}

// Opens a copy of a case network with the open command.
void Abre(ProgramaPrueba& prog, const std::string& nombre) {
    const fs::path ruta = prog.carpeta / nombre;
    fs::copy_file(Dato(nombre), ruta, fs::copy_options::overwrite_existing);
    fs::permissions(ruta, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    prog.AbreConElMenu(ruta);
}

bool Dijo(const UiGuion& ui, const std::string& trozo) {
    for (const auto& d : ui.dichos)
        if (d.texto.find(trozo) != std::string::npos) return true;
    return false;
}

} // namespace

// Right after opening, the network's file holds no valve state: the
// calculation with "Recalcular" ticked starts cold and each valve is on its
// law (the reducing valve holds its outlet at its set, the flow-limiting one
// calculates instead of reaching the iteration limit).
TEST(RecalcularPrograma, RecalcularTickedThenCalcularRightAfterOpening) {
    ProgramaPrueba prog("w_recalcular_abrir");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    for (const char* nombre : {"arranque-tibio-reductora.red", "arranque-tibio-sostenedora.red",
                               "arranque-tibio-limitadora.red"}) {
        SCOPED_TRACE(nombre);
        Abre(prog, nombre);
        ASSERT_FALSE(v.Accion("recalcula")->isChecked()) << "the switch goes with the network closed";
        v.Accion("recalcula")->trigger();
        ASSERT_TRUE(v.Accion("recalcula")->isChecked());
        ASSERT_TRUE(Opciones().Recalcular);
        bool aislados = false;
        Resuls::MostrarModal() = [&](QDialog&) { aislados = true; };
        v.Accion("calcula")->trigger();
        Resuls::MostrarModal() = [](QDialog& d) { d.exec(); };
        EXPECT_FALSE(aislados);
        EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
        ASSERT_EQ(estado().ModoResultados, 1);
        const Red& r = red();
        const RegValvulaRegulacion& v1 = r.ValvulasRegulacion[1];
        EXPECT_GE(v1.Estado, 1);
        EXPECT_LE(v1.Estado, 3);
        if (v1.Tipo == 0 && v1.Estado == 1) {
            const float salida = Calculo::PresionNodo(v1.TipoNodoFinal, v1.IndNodoFinal);
            EXPECT_NEAR(salida, v1.PresiónConsigna, 0.01f);
        }
        if (v1.Estado == 1) {
            EXPECT_GT(v1.Caudal, 0.0f);
        }
    }
}

// "Evolución temporal" with "&Recalcular" on a network never calculated:
// every instant is saved, as with it off; once "Error en la rutina de
// cálculo" at the first instant.
TEST(RecalcularPrograma, EvolutionWithRecalcularOnANetworkNeverCalculated) {
    ProgramaPrueba prog("w_recalcular_evolucion");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    Abre(prog, "evolucion-recalcular-sin-calcular.red");
    v.Accion("recalcula")->trigger();
    ASSERT_TRUE(Opciones().Recalcular);

    red().MaxIntervalos = std::max(red().MaxIntervalos, 35);
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    EXPECT_TRUE(f->Check1->isChecked()) << "the run dialog's box follows the menu";

    DialogoEvolucion& ev = evolu();
    ev.Op1 = false;
    ev.Op2 = true;
    ev.CambiaDeslizador(35, false);
    ev.Text1[1] = "4200";
    ev.Unids[1] = 0;
    ev.AaA = false;
    std::ifstream fe(Dato("evolucion-recalcular-sin-calcular.evt"), std::ios::binary);
    std::ostringstream s;
    s << fe.rdbuf();
    MatrizPatron leido;
    ASSERT_TRUE(Patron::LeeEvt(s.str(), leido));
    ASSERT_EQ(leido.Filas(), Patron::NumItems());
    patrones().PatronApertura = patrones().PatronAperturaAnterior = leido;
    patrones().Existe = true;
    DialogoConsignas d;
    d.Abre();
    ASSERT_TRUE(d.Carga(Dato("evolucion-recalcular-sin-calcular.con"))) << prog.ui.Ultimo();
    d.Aceptar();
    ASSERT_GT(red().NumConsignas, 0);
    f->Muestra();
    prog.ui.respuestas = {Respuesta::Si};
    f->Star->click();
    EXPECT_FALSE(Dijo(prog.ui, "Error en la rutina de cálculo")) << prog.ui.Ultimo();
    EXPECT_FALSE(Dijo(prog.ui, "No se ha completado")) << prog.ui.Ultimo();
    EXPECT_TRUE(estado().EvolucionEnCurso);
    EXPECT_EQ(Alarmas::EstadosRed().NuAl, 35);
    EXPECT_TRUE(Opciones().Recalcular);
}
