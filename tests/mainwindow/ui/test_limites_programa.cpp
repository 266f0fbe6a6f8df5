// A network at the bounds of the initialisation file, calculated from the
// program: "ombrex.ini" raised to 32 767 on every capacity line, a saved tree
// of 32 767 pipes from one reservoir (32 768 nodes) opened with the open
// command, and "Calcular" pressed with its key (Ctrl+E).
#include "ArbolPrueba.h"
#include "Calculo.h"
#include "ModeloAcceso.h"
#include "ParametrosCalculo.h"
#include "ProgramaPrueba.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"
#include "ficheros_red.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

namespace T = CodigoTipoNodo;

// The program pointed at a copy of its own folder whose initialisation file
// has every capacity at 32 767, for the object's life.
class ProgramaAmpliado {
  public:
    explicit ProgramaAmpliado(const fs::path& carpeta) : ruta(carpeta / "programa") {
        if (const char* v = std::getenv("OMBREX_PROGRAM_DIR")) antes_ = v;
        fs::copy(carpetas::Programa(), ruta, fs::copy_options::recursive);
        fs::permissions(ruta / "ombrex.ini", fs::perms::owner_write, fs::perm_options::add);
        // The version line, then the 14 capacity lines: "<number>, <name>".
        std::ifstream e(ruta / "ombrex.ini", std::ios::binary);
        std::ostringstream s;
        std::string linea;
        for (int n = 0; std::getline(e, linea); ++n) {
            if (n >= 1 && n <= 14) linea = "32767" + linea.substr(linea.find(','));
            s << linea << '\n';
        }
        e.close();
        std::ofstream(ruta / "ombrex.ini", std::ios::binary) << s.str();
        setenv("OMBREX_PROGRAM_DIR", ruta.c_str(), 1);
    }
    ~ProgramaAmpliado() {
        if (antes_)
            setenv("OMBREX_PROGRAM_DIR", antes_->c_str(), 1);
        else
            unsetenv("OMBREX_PROGRAM_DIR");
    }
    ProgramaAmpliado(const ProgramaAmpliado&) = delete;
    ProgramaAmpliado& operator=(const ProgramaAmpliado&) = delete;
    fs::path ruta;

  private:
    std::optional<std::string> antes_;
};

// The tree of ArbolPrueba.h laid out on a grid, with the solver settings the
// file carries, written by the program's own writer.
bool GuardaArbol(const fs::path& fichero) {
    Arbol();
    AjustesSolver();
    Red& r = red();
    r.Embalses[1].X = -10, r.Embalses[1].Y = -10;
    for (int k = 1; k <= kNodosArbol; ++k) {
        const auto [t, i] = NodoArbol(k);
        const float x = static_cast<float>(k % 256) * 10.0f, y = static_cast<float>(k / 256) * 10.0f;
        if (t == T::NodoUnion)
            r.NodosUnion[i].X = x, r.NodosUnion[i].Y = y;
        else
            r.NodosConsumoConocido[i].X = x, r.NodosConsumoConocido[i].Y = y;
    }
    const bool ok = ficheros::GuardaRed(fichero, r, ajustes());
    RedVacia();
    return ok;
}

// The friction factor of the solver's "laminar + Colebrook" law, in double:
// laminar up to Reynolds 2 300, Colebrook-White above.
double Friccion(double re, double d, double k) {
    if (re <= 2300.0) return 64.0 / re;
    double f = 0.02;
    for (int i = 0; i < 50; ++i) {
        const double x = -2.0 * std::log10(k / (3.7 * d) + 2.51 / (re * std::sqrt(f)));
        f = 1.0 / (x * x);
    }
    return f;
}

// The head at the far leaf (tree node 32 767, the last solver node) from the
// reservoir's level down its path, each pipe carrying what its leaves take.
double AlturaHojaLejana(const Red& r) {
    double h = r.Embalses[1].Lámina;
    const double nu = 1.0e-6, g = 9.81;
    for (int k = 1; k <= kNodosArbol; k = 2 * k + 1) {
        const RegConduccion& c = r.Conducciones[k];
        const double d = c.DiametroInterior, q = kDemandaHoja * static_cast<double>(HojasBajo(k));
        const double v = q / (M_PI * d * d / 4.0);
        h -= Friccion(v * d / nu, d, c.Rugosidad) * c.Longitud / d * v * v / (2.0 * g);
    }
    return h;
}

// Ctrl+E typed in the main window, as the user types it.
void PulsaCalcular(VentanaPrincipal& v) {
    v.activateWindow();
    QDeadlineTimer limite(120000);
    while (QApplication::activeWindow() != &v && !limite.hasExpired())
        QTest::qWait(5);
    ASSERT_EQ(QApplication::activeWindow(), &v);
    QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : &v;
    QTest::keyClick(destino, Qt::Key_E, Qt::ControlModifier);
}

} // namespace

TEST(LimitesPrograma, ATreeOf32768NodesOpenedAndCalculatedWithCtrlE) {
    App();
    const fs::path carpeta = CarpetaNueva("w_limites_arbol");
    ProgramaAmpliado programa(carpeta);
    const fs::path arbol = carpeta / "arbol.red";
    ASSERT_TRUE(GuardaArbol(arbol));

    ProgramaPrueba prog("w_limites_arbol_prog");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    ASSERT_EQ(red().MaxConducciones, 32767);
    VentanaPrincipal& v = prog.Ventana();
    prog.ui.respuestas = {Respuesta::No};
    ASSERT_TRUE(v.comandos.CierraRed());
    v.comandos.enlaces.DialogoAbrir = [arbol](const DialogoFichero&) { return arbol.string(); };
    ASSERT_TRUE(v.comandos.AbreRed()) << prog.ui.Ultimo();
    ASSERT_EQ(red().NumConducciones, kNodosArbol);
    ASSERT_EQ(modelo::NumNodos(), kNodosArbol + 1);
    prog.ui.dichos.clear();
    prog.ui.respuestas.clear();

    bool aislados = false;
    Resuls::MostrarModal() = [&](QDialog&) { aislados = true; };
    PulsaCalcular(v);
    Resuls::MostrarModal() = [](QDialog& d) { d.exec(); };
    EXPECT_FALSE(aislados);
    EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();

    const Red& r = red();
    const RegNodoConsumoConocido& lejana = r.NodosConsumoConocido[kNodosArbol - kPrimeraHoja + 1];
    const double esperada = AlturaHojaLejana(r);
    std::printf("far leaf: head %.5f m, reference %.5f m (reservoir %.2f m)\n", lejana.AltPiezCalc, esperada,
                r.Embalses[1].Lámina);
    EXPECT_LT(esperada, r.Embalses[1].Lámina - 0.01);
    EXPECT_NEAR(lejana.AltPiezCalc, esperada, 0.002);
    EXPECT_NEAR(std::fabs(r.Embalses[1].ConsumoCalc), kDemandaHoja * (kNodosArbol - kPrimeraHoja + 1), 1e-4f);
    EXPECT_NEAR(r.Conducciones[kNodosArbol].CaudalCalc, kDemandaHoja, 1e-7f);
}
