// Random networks of every kind opened in the program and edited on the map
// with a random sequence of commands, "A&brir al crear" on or off: after each
// command that changes the network, "Deshacer" gives back the saved file of
// before it and "Rehacer" the one after it, byte for byte. A seeded table:
// OMBREX_REDES_AZAR=n (or first:n) runs n networks instead of the few of
// every run.
#include "../../model/FicherosPrueba.h"
#include "EdicionAzar.h"
#include "EdicionRed.h"
#include "NETS.h"
#include "ReferenciasRed.h"

#include <iostream>
#include <map>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

constexpr int OrdenesPorRed = 12;

// Where two saved files part, for the message.
std::string Desde(const std::string& a, const std::string& b) {
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    return "the files part at byte " + std::to_string(k) + " (" + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + " bytes)";
}

struct Veces {
    int hechas = 0, cambios = 0, fallos = 0;
};
// Over the whole table, for the closing line.
std::map<std::string, Veces>& Recuento() {
    static std::map<std::string, Veces> r;
    return r;
}

class DeshacerAzar : public EdicionAzar, public ::testing::WithParamInterface<std::uint64_t> {
  protected:
    DeshacerAzar() : EdicionAzar("w_deshacer_azar_", GetParam() * 7919 + 3) {}
};


TEST_P(DeshacerAzar, EveryEditIsUndoneAndRedoneExactly) {
    VentanaPrincipal* pv = AbreRedAzar(GetParam());
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    VentanaPrincipal& v = *pv;
    ajustes().ApertAutom = azar.P(0.3) || !FormasEnPrueba().deshacerTuberiaDibujada ? 1 : 0;

    for (int k = 0; k < OrdenesPorRed; ++k) {
        const std::string antes = Fichero();
        const std::string orden = Orden();
        Accion("tb:sele"); // a pipe or an emitter left half-drawn is dropped
        if (orden.empty()) continue;
        SCOPED_TRACE("red " + std::to_string(GetParam()) + ", orden " + std::to_string(k + 1) + ": " + orden);
        Veces& c = Recuento()[orden];
        ++c.hechas;
        const std::string despues = Fichero();
        if (despues == antes) continue;
        ++c.cambios;
        const std::string punto = v.Accion("Deshacer")->text().toStdString();
        bool bien = v.Accion("Deshacer")->isEnabled();
        EXPECT_TRUE(bien) << "the network changed and there is nothing to undo";
        if (bien) {
            Accion("Deshacer");
            const std::string deshecho = Fichero();
            bien = deshecho == antes;
            EXPECT_TRUE(bien) << "\"" << punto << "\" does not give back the network of before: "
                              << Desde(antes, deshecho);
        }
        if (bien) {
            Accion("Rehacer");
            const std::string rehecho = Fichero();
            bien = rehecho == despues;
            EXPECT_TRUE(bien) << "\"Rehacer\" does not give back the network of after: " << Desde(despues, rehecho);
        }
        if (!bien) {
            ++c.fallos;
            break; // what follows would start from a network no one made
        }
    }
    vigia.stop();
    p.ventana.reset();
}

// The same networks edited with elements and emitters left half made and
// then "Deshacer", "Rehacer", "G&uardar red" or a deletion of the node begun
// at, before the next click on a node: after every command no record refers to
// a node or pipe that is not there, and every file saved opens again whole,
// without a word.
TEST_P(DeshacerAzar, AnElementHalfMadeNeverOutlivesTheNodeItBeganAt) {
    ASSERT_NE(AbreRedAzar(GetParam()), nullptr) << ui.Ultimo();
    ajustes().ApertAutom = azar.P(0.5) ? 1 : 0;
    const auto guardadoAbre = [&](const std::string& donde) {
        Red l;
        prueba::Capacidades(l, 4000);
        Ajustes a;
        ficheros::FinIlegible fin;
        const std::string d = prueba::LeeFicheroEntero(carpeta / "ejemplo.red");
        bool abre = true;
        try {
            ficheros::LeeRedBytes(d, l, a, nullptr, true, &fin);
        } catch (const std::exception&) {
            abre = false;
        }
        ++Recuento()["guardado"].hechas;
        const bool bien = abre && !fin.Alguno() && ficheros::ReferenciasRotas(l).empty();
        if (!bien) ++Recuento()["guardado"].fallos;
        EXPECT_TRUE(bien) << donde << ": the saved file "
                          << (abre ? ficheros::MensajeFinIlegible(carpeta / "ejemplo.red", fin) : "does not open");
    };
    for (int k = 0; k < OrdenesPorRed; ++k) {
        ui.respuestas = {Respuesta::Si, Respuesta::Si, Respuesta::Si};
        std::string orden;
        if (azar.P(0.4)) {
            orden = Orden();
        } else {
            // Half made: a pipe, valve, pump or element without characteristic
            // begun at a node (a pipe perhaps through a point), or an emitter
            // waiting for its pipe (perhaps after a click beside every node).
            static const char* const herramientas[] = {"tb:etubo", "tb:evalv", "tb:ebomba", "tb:esk", "tb:nemis"};
            const char* h = herramientas[azar.E(0, 4)];
            const auto [t, i] = Nodo(T::NodoUnion, T::NodoDobleCondicion);
            if (!i) continue;
            Accion(h);
            if (std::string(h) == "tb:nemis") {
                const auto [x, y] = Punto();
                Clic(x, y);
                if (azar.P(0.5)) {
                    const auto [x2, y2] = Punto();
                    Clic(x2, y2);
                }
            } else {
                ClicNodo(t, i);
                if (std::string(h) == "tb:etubo" && azar.P(0.5)) {
                    const auto [x, y] = Punto();
                    Clic(x, y);
                }
            }
            static const char* const cortes[] = {"Deshacer", "Rehacer", "guardared", "borrar el nodo inicial"};
            const int c = azar.E(0, 3);
            orden = std::string(h + 3) + " y " + cortes[c];
            if (c == 3) {
                // The node begun at deleted through the menu-less way the
                // network allows: the model's own deletion, the drawing left on.
                if (Module3::NumNodosDeTipo(t) >= i && NETS::CuentaElementosDeNodo(t, i) == 0) {
                    Nodos::ActualizaIndiceNodosElementos(t, i);
                    Nodos::borranodoviejo(t, i);
                }
            } else {
                Accion(cortes[c]);
            }
            if (c == 2) guardadoAbre(orden);
            // The next click on a node, with the tool still on.
            const auto [t2, i2] = Nodo(T::NodoUnion, T::NodoDobleCondicion);
            if (i2) ClicNodo(t2, i2);
        }
        Accion("tb:sele"); // what is still half made is dropped
        if (orden.empty()) continue;
        SCOPED_TRACE("red " + std::to_string(GetParam()) + ", orden " + std::to_string(k + 1) + ": " + orden);
        Veces& v = Recuento()["a medias: " + orden];
        ++v.hechas;
        const auto rotas = ficheros::ReferenciasRotas(red());
        if (!rotas.empty()) ++v.fallos;
        EXPECT_TRUE(rotas.empty()) << "a record refers to a node or pipe that is not there:"
                                   << ficheros::ListaNombrada(rotas);
    }
    vigia.stop();
    ui.respuestas = {Respuesta::Si};
    Accion("guardared");
    guardadoAbre("at the end");
    p.ventana.reset();
}

std::vector<std::uint64_t> Redes() {
    const auto [primera, n] = SemillasAzar(2);
    std::vector<std::uint64_t> v;
    for (int k = 0; k < n; ++k)
        v.push_back(primera + static_cast<std::uint64_t>(k));
    return v;
}

INSTANTIATE_TEST_SUITE_P(Semillas, DeshacerAzar, ::testing::ValuesIn(Redes()));

// The counts of the table, by command, after the last network.
class InformeDeshacer : public ::testing::Environment {
  public:
    void TearDown() override {
        for (const auto& [orden, c] : Recuento())
            std::cout << "[ deshacer ] " << orden << ": " << c.hechas << " veces, " << c.cambios
                      << " con cambios, " << c.fallos << " fallos\n";
    }
};
const auto* const informe = ::testing::AddGlobalTestEnvironment(new InformeDeshacer);

} // namespace
