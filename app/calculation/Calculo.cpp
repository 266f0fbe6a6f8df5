// The steady-state driver and the message routine of its solver status.
#include "Calculo.h"

#include "ArranqueTibio.h"
#include "Autocomprobacion.h"
#include "BibliotecaVorsol.h"
#include "CarpetaActual.h"
#include "Carpetas.h"
#include "Circulacion.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "EstadoLeyenda.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "ModeloAcceso.h"
#include "ParametrosCalculo.h"
#include "Texto.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace ombrex {

EstadoCalculo& EstadoCalc() {
    static EstadoCalculo e;
    return e;
}

OpcionesCalculo& Opciones() {
    static OpcionesCalculo o;
    return o;
}

Enganches& Ganchos() {
    static Enganches g;
    return g;
}

} // namespace ombrex

namespace ombrex::Calculo {

bool FalloDeArranque(int ms) {
    return ms == -23 || ms == -24;
}

namespace {

// Runs one step of the tail of the driver; a failure abandons that step only.
template <class F> void Paso(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// A warm start needs an answer of this same network to start from (none
// right after opening it, or after an edit that changes what the records'
// results mean: the cold start runs then) and branch numbers the solver
// takes again.
bool HayArranqueTibio() {
    return EstadoPrevioVigente(false) && RamasReutilizables();
}

void LlamaVorsol(vorsol16::FuncionVorsol vorsol) {
    ArgumentosSolver& a = Argumentos();
    EstadoCalculo& e = EstadoCalc();
    CarpetaActual carpeta(carpetas::Trabajo());
    a.ModoNumeracion = 0;
    e.TIEMPO = e.ITERACION = e.MS = e.INFMS = 0;
    vorsol(a.PARAM_A.data(), a.PARAM_B.data(), a.NODOS.data(), a.HIDR_REG.data(), a.LOS_TUBOS.data(),
           a.LAS_BOMBAS.data(), a.LAS_VALVULAS.data(), a.LOS_ELESK.data(), a.LOS_MELESD.data(),
           a.LOS_MELESR.data(), a.LOS_CRUTA.data(), a.NODOS_CR.data(), a.ELEM_CR.data(), a.SGELESD.data(),
           a.SGELESR.data(), a.PSING.data(), &e.TIEMPO, &e.ITERACION, &e.MS, &e.INFMS);
    // A loop of elements that lose next to nothing at the flow it carries
    // leaves that flow to the solver's first guesses: its heads cannot tell.
    if (e.MS == 0) QuitaCirculacion(a);
}

// A set of nodes whose only known heads are emitters is refused as the
// solver refuses one without any: its nodes in "aislados.txt", status -24.
void RechazaSinReferencia(const std::vector<int>& isla) {
    EstadoCalculo& e = EstadoCalc();
    e.TIEMPO = e.ITERACION = e.INFMS = 0;
    e.MS = -24;
    CarpetaActual carpeta(carpetas::Trabajo());
    if (std::FILE* f = std::fopen("aislados.txt", "wb")) {
        for (const int n : isla)
            std::fprintf(f, "%12d\n", n);
        std::fclose(f);
    }
}

} // namespace

std::string TuboDeGrupoNoFisico(bool* diametro) {
    // Group bores below this (m) are no pipe's; the solver puts a group
    // that goes below zero here.
    constexpr float kCalibreMinimo = 0.001f;
    const ArgumentosSolver& a = Argumentos();
    const Red& r = modelo::R();
    int fd = 0, fr = 0;
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const int g = r.Conducciones[i].GrupoDiseñoInverso;
        if (g > 0 && ++fd <= a.NUMMELESD && fd <= a.LOS_MELESD.Filas()) {
            if (!(a.LOS_MELESD(fd, 3) > kCalibreMinimo)) {
                if (diametro) *diametro = true;
                return r.Conducciones[i].Id.Recortado();
            }
        } else if (g < 0 && ++fr <= a.NUMMELESR && fr <= a.LOS_MELESR.Filas()) {
            const float k = a.LOS_MELESR(fr, 10), d = a.LOS_MELESR(fr, 3);
            if (!(k > 0.0f) || k > d / 10.0f) {
                if (diametro) *diametro = false;
                return r.Conducciones[i].Id.Recortado();
            }
        }
    }
    return {};
}

void CalculaRegimenPermanente() {
    EstadoCalculo& e = EstadoCalc();
    EstadoPrograma& ep = estado();
    ArgumentosSolver& a = Argumentos();
    Enganches& g = Ganchos();

    if (modelo::NumNodos() == 0) {
        Ui().Pita();
        MsgBox("No existen nodos en esta red", Icono::Aviso);
        return;
    }
    if (modelo::NumElementos() == 0) {
        Ui().Pita();
        MsgBox("No hay elementos en esta red", Icono::Aviso);
        return;
    }

    // The library is found before anything is touched: without it nothing changes.
    std::string error;
    vorsol16::FuncionVorsol vorsol = vorsol16::Vorsol(&error);
    if (!vorsol) {
        Ui().Pita();
        MsgBox(error, Icono::Error);
        return;
    }

    if (!ApoyoEmisores::TuberiasPropiasEmisores() || !ApoyoEmisores::CabenPerdidasEmisores() ||
        !GruposDisenoInversoCompletos())
        return;
    ApoyoEmisores::Guarda emisores;

    // `ultimo`: a cold start that has no other answer to fall back on, which
    // the solver may make again with the reducing valves its first system
    // runs backwards closed (PARAM_A(6) = 2). Where another answer exists
    // (the warm one, the one from the calculation before) that one is taken
    // first, as it always was.
    auto resuelve = [&](bool tibio, bool reutiliza, bool ultimo = false) {
        PreparaParametros();
        a.PARAM_A[6] = tibio ? 0 : ultimo ? 2 : 1;
        if (tibio) a.PARAM_A[2] = IteracionesTibias(a.PARAM_A[2]);
        if (reutiliza && a.SerieEnCurso && a.PaqueteDeSerie) {
            ActualizaEmpaquetado(tibio);
        } else {
            if (tibio)
                EmpaquetaNodosRecalculo();
            else
                EmpaquetaNodos();
            DimensionaPerdidasSingulares();
            EmpaquetaElementos();
            a.PaqueteDeSerie = a.SerieEnCurso && EmpaquetadoReutilizable();
        }

        PreparaGruposDiametro();
        PreparaGruposRugosidad();
        a.PARAM_A[15] = a.NUMMELESD;
        a.PARAM_A[16] = a.NUMMELESR;
        a.PARAM_A[17] = modelo::NumConducciones() == 0 ? 0 : a.DIMPSING;
        a.PARAM_A[11] = a.NUMTUB;

        OrdenaGruposDiametro();
        OrdenaGruposRugosidad();
        if (const std::vector<int> isla = NodosSoloConEmisores(); !isla.empty())
            RechazaSinReferencia(isla);
        else
            LlamaVorsol(vorsol);
        RestituyeFilasDiametro();
        RestituyeFilasRugosidad();
    };
    // A network with a valve no water can pass starts cold: the state of
    // the region at rest behind it is the cold start's to decide (below), so
    // that its answer is the one "Calcular" gives without "Recalcular".
    const bool tibio = Opciones().Recalcular && HayArranqueTibio() && !ValvulaSinPaso();
    resuelve(tibio, true);
    // A warm answer that failed, or that left an element off its law, is not
    // the network's answer: the cold start decides it, as with "Recalcular"
    // off. Nor is one with a valve at rest, whose region more than one set of
    // valve states holds: the cold start's answer is the one "Calcular" gives
    // without "Recalcular". Where the cold start fails, a lawful answer from
    // the previous one is the network's answer, with "Recalcular" or without.
    // Every call writes over the arrays, so they are packed afresh each time;
    // a lawful warm answer set aside is kept, and put back where the cold
    // start fails, rather than solved again (unless the iterations' file is
    // asked for, which must be the answer's). A success EnSuLey passed has
    // had the check below already.
    bool enSuLey = false;
    if (tibio) {
        const bool tibioEnSuLey = e.MS >= 0 && EnSuLey();
        enSuLey = tibioEnSuLey && !ValvulaEnReposo();
        if (!enSuLey) {
            const bool guarda = tibioEnSuLey && a.PARAM_A[5] == 0;
            std::optional<ArgumentosSolver> respuestaTibia;
            const std::array<std::int32_t, 4> estadoTibio{e.TIEMPO, e.ITERACION, e.MS, e.INFMS};
            if (guarda) respuestaTibia = a;
            resuelve(false, false);
            enSuLey = e.MS >= 0 && EnSuLey();
            if (!enSuLey && !tibioEnSuLey && FalloDeArranque(e.MS)) {
                resuelve(false, false, true);
                enSuLey = e.MS >= 0 && EnSuLey();
            }
            if (!enSuLey && tibioEnSuLey) {
                if (respuestaTibia) {
                    a = std::move(*respuestaTibia);
                    e.TIEMPO = estadoTibio[0];
                    e.ITERACION = estadoTibio[1];
                    e.MS = estadoTibio[2];
                    e.INFMS = estadoTibio[3];
                } else {
                    resuelve(true, false);
                }
                enSuLey = true;
            }
        }
    } else if (ReintentaDesdePrevio(false)) {
        enSuLey = e.MS >= 0 && EnSuLey();
        if (!enSuLey) {
            resuelve(true, false);
            enSuLey = e.MS >= 0 && EnSuLey();
            // The last cold start's failure, the first one's, is what is
            // reported.
            if (!enSuLey) {
                resuelve(false, false, true);
                enSuLey = e.MS >= 0 && EnSuLey();
            }
        }
    } else if (FalloDeArranque(e.MS)) {
        resuelve(false, false, true);
    }
    // An answer that holds a group at the edge of what a pipe can be (a
    // roughness the solver keeps at 0 because the head asked for needs less,
    // one beyond any pipe's, a bore closed to nothing) gives the asked head
    // with no pipe: within the check's slack it might even pass for one. It
    // is refused as an unphysical roughness of an element without
    // characteristic is.
    if (e.MS == 0 && (a.NUMMELESD > 0 || a.NUMMELESR > 0) && !TuboDeGrupoNoFisico().empty()) {
        e.MS = -34;
        e.INFMS = 0;
    }
    // An inverse design's heads are its answer. Where one lies below the
    // vacuum (the atmosphere's head less the vapour pressure) no water can be
    // there, whatever the no-condition nodes draw: the design asks for what
    // no head can give, and is refused as an unphysical roughness is.
    if (e.MS == 0 && modelo::R().NumNodosDobleCondicion > 0) {
        if (const int n = NodoPorDebajoDe(ajustes().presiondevapor - 10.339f); n > 0) {
            e.MS = -34;
            e.INFMS = n;
        }
    }
    // A success is shown, counted or kept only with every element on its law.
    if (e.MS == 0 && !enSuLey && !Autocomprobacion::Aceptable()) e.MS = Autocomprobacion::Rechazo;

    if (e.MS == 1 || e.MS == 2) MDIMain::mensajerror();

    if (e.MS < 0) {
        MDIMain::mensajerror();
        if (ep.ModoCalculo == 1) {
            ++e.NumErroresCalculo;
        } else {
            ep.ModoResultados = 0;
            if (e.MS != -24) Paso([&] { LlamaGancho(g.DibujaMapa); });
        }
        emisores.Quita();
        if (e.MS != -25 && e.MS != -26 && e.MS != -27) Paso([&] { LlamaGancho(g.DibujaMapa); });
        return;
    }

    ep.ModoResultados = 1;
    ep.TipoResultados = 1;
    Paso([&] { LlamaGancho(g.ActivaMenusResultados, true); });
    Paso([&] {
        if (!LlamaGancho(g.SorteoVisible, false) && LlamaGancho(g.ResultadosVisible, false))
            LlamaGancho(g.GuardaPosicionResultados);
    });
    leyenda::Leyenda().CierreLeyendaPorPrograma = false;

    Paso([] { RecogeResultadosNodos(); });
    Paso([] { RecogeResultadosElementos(); });

    bool desbordada = false;
    Paso([&] {
        for (int i = 1; i <= modelo::NumBombas(); ++i) {
            const auto& b = modelo::Bomba(i);
            if (AlturaNodoActual(b.TipoNodoInicial, b.IndNodoInicial) >
                AlturaNodoActual(b.TipoNodoFinal, b.IndNodoFinal)) {
                desbordada = true;
                e.BombaDesbordada = true;
                MsgBox("Desbordamiento de la bomba " + b.Id.str(), Icono::Aviso);
                ep.ModoResultados = 0;
                ep.ModoCalculo = 0;
                return;
            }
        }
    });
    emisores.Quita();
    if (desbordada) {
        OlvidaEstadoPrevio();
        return;
    }
    // What the records now hold is the start of the next warm calculation.
    AnotaEstadoPrevio(false);

    if (ep.ModoCalculo == 1) {
        int sinAlarma = 1;
        Paso([&] { sinAlarma = LlamaGancho(g.VerificaAlarmas, 1); });
        if (sinAlarma != 0) {
            ++e.NumSorteosValidos;
            Paso([&] { LlamaGancho(g.AcumulaEstadisticas); });
        }
    } else {
        Paso([&] { LlamaGancho(g.VerificaAlarmas, 1); });
        Paso([&] { LlamaGancho(g.CalculaRangosNodos); });
        Paso([&] { LlamaGancho(g.CalculaRangosElementos); });
        Paso([&] { LlamaGancho(g.DibujaMapa); });
        e.TablaResultadosDisponible = true;
    }
}

} // namespace ombrex::Calculo

namespace ombrex::MDIMain {

namespace {

std::string TextoEstado(int ms, float maxiter) {
    switch (ms) {
    case 1:
        return "Detectado un kg=0 o próximo en los elementos desensamblados";
    case 2:
        return "Se ha detectado recirculación";
    case -15:
        return "Formulación de pérdidas no contemplada";
    case -16:
        return "Tipo de error no contemplado";
    case -17:
        return "Tipo de inicio no contemplado";
    case -18:
        return "Número de nodos mal asignado para el análisis inverso";
    case -19:
        return "Tipo de nodo no especificado";
    case -20:
        return "Tipo de elemento no especificado";
    case -21:
        return "Tipo de pérdida singular no especificada";
    case -23:
        if (maxiter < 30.0f)
            return "Se ha superado el máximo número de iteraciones. Aconsejamos que aumente éste número y/o "
                   "disminuya el coeficiente de condicionado (Cálculos/Parámetros...).";
        return "Se ha superado el máximo número de iteraciones. Aconsejamos que disminuya el coeficiente de "
               "condicionado (Cálculos/Parámetros...).";
    case -24:
        return "Conjunto de nodos sin altura piezométrica de referencia";
    case -25:
    case -26:
        return "Error de cálculo en los elementos de caudal en ruta";
    case -27:
        return "Elemento de consumo en ruta no contemplado. Asegurese de que los nodos inicial y \n\r"
               "final de los goteros están permitidos. Para más informacion consulte el manual";
    default:
        return "Error en la rutina de cálculo";
    }
}

// Whether an element other than a drip lateral ends at the node: a pipe
// (closed, or to nodes no better fed) or a check valve that lets water only
// leave it.
bool TieneOtroElemento(int tipo, int indice) {
    const Red& r = modelo::R();
    bool hay = false;
    const auto mira = [&](const auto& arreglo, int n) {
        for (int i = 1; i <= n && !hay; ++i) {
            const auto& el = arreglo[i];
            hay = (el.TipoNodoInicial == tipo && el.IndNodoInicial == indice) ||
                  (el.TipoNodoFinal == tipo && el.IndNodoFinal == indice);
        }
    };
    mira(r.Conducciones, r.NumConducciones);
    mira(r.ValvulasRegulacion, r.NumValvulasRegulacion);
    mira(r.Bombas, r.NumBombas);
    mira(r.Elesks, r.NumElesks);
    return hay;
}

// The longest drip lateral the solver takes (m), all its stretches together
// (LONGITUD_MAX_CR), and the longest stretch (LONGITUD_MAX_TRAMO_CR): it
// refuses longer ones as input it cannot take (-35).
constexpr double LongitudMaximaRamal = 10000.0;
constexpr float LongitudMaximaTramo = 10000.0f;
// The least inner diameter of a stretch the solver divides by (m); below it
// the stretch is refused as input it cannot take.
constexpr float DiametroMinimoTramo = 1e-6f;

// The first drip lateral the solver refuses as input it cannot take, judged
// as the solver judges them (lateral by lateral, stretch by stretch, each
// lateral's total after its stretches), and why.
struct RamalRechazado {
    enum class Por { Nada, SinDiametro, Largo, Otro } por = Por::Nada;
    std::string ramal;
    int tramo = 0;
};

RamalRechazado PrimerRamalRechazado() {
    const Red& r = modelo::R();
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
        const RegConsumoEnRuta& g = r.ConsumosEnRuta[i];
        double total = 0.0;
        for (int j = 1; j <= g.NumSubnodos + 1 && j <= g.Subelementos.Ultimo(); ++j) {
            const RegSubelementoRuta& s = g.Subelementos[j];
            if (!(s.DiametroInterior >= DiametroMinimoTramo))
                return {RamalRechazado::Por::SinDiametro, g.Id.Recortado(), j};
            if (!(s.Longitud > 0.0f) || !(s.Longitud <= LongitudMaximaTramo))
                return {s.Longitud > LongitudMaximaTramo ? RamalRechazado::Por::Largo : RamalRechazado::Por::Otro,
                        g.Id.Recortado(), j};
            if (!(s.EspacioEmisores > 0.0f) || !(s.CoefEmisor >= 0.0f) || !(s.ExpEmisor >= 0.0f))
                return {RamalRechazado::Por::Otro, g.Id.Recortado(), j};
            total += s.Longitud;
        }
        if (total > LongitudMaximaRamal) return {RamalRechazado::Por::Largo, g.Id.Recortado(), 0};
    }
    return {};
}

// The first element of unknown roughness whose roughness the run found
// unphysical (not above 0, or above a tenth of its diameter); empty when none.
std::string RugosidadNoFisica() {
    const ArgumentosSolver& a = Argumentos();
    const Red& r = modelo::R();
    for (int i = 1; i <= r.NumElesks && i <= a.LOS_ELESK.Filas(); ++i) {
        if (static_cast<int>(a.LOS_ELESK(i, 13)) != 4) continue;
        const float k = a.LOS_ELESK(i, 10), d = a.LOS_ELESK(i, 3);
        if (!(k > 0.0f) || k > d / 10.0f) return r.Elesks[i].Id.Recortado();
    }
    return {};
}

} // namespace

namespace {

// The regulating valves that cut the set of nodes the solver left without a
// reference head (listed in "aislados.txt" of the work folder) off from the
// rest of the network: one end in the set, the other outside it. Empty when
// the list cannot be read or only other elements bound the set.
std::vector<std::string> ValvulasQueAislan() {
    std::string contenido;
    {
        std::FILE* f = std::fopen((carpetas::Trabajo() / "aislados.txt").string().c_str(), "rb");
        if (!f) return {};
        char trozo[4096];
        std::size_t n = 0;
        // A list longer than the network's nodes is no list of its nodes.
        const std::size_t tope = 16 * static_cast<std::size_t>(modelo::NumNodos() + 1);
        while ((n = std::fread(trozo, 1, sizeof trozo, f)) > 0 && contenido.size() <= tope)
            contenido.append(trozo, n);
        std::fclose(f);
    }
    std::vector<std::pair<int, int>> conjunto;
    const char* p = contenido.data();
    const char* const fin = p + contenido.size();
    while (p < fin) {
        if (*p == ' ' || *p == ',' || *p == '\r' || *p == '\n' || *p == '\t') {
            ++p;
            continue;
        }
        int numero = 0;
        const auto [q, ec] = std::from_chars(p, fin, numero);
        if (ec != std::errc()) return {};
        p = q;
        int tipo = -1, indice = 0;
        TipoDeNodo(numero, tipo, indice);
        if (tipo < 0) return {};
        conjunto.emplace_back(tipo, indice);
    }
    const auto dentro = [&](int tipo, int indice) {
        return std::find(conjunto.begin(), conjunto.end(), std::make_pair(tipo, indice)) != conjunto.end();
    };
    std::vector<std::string> valvulas;
    const Red& r = modelo::R();
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        const RegValvulaRegulacion& v = r.ValvulasRegulacion[i];
        if (dentro(v.TipoNodoInicial, v.IndNodoInicial) != dentro(v.TipoNodoFinal, v.IndNodoFinal))
            valvulas.push_back(v.Id.Recortado());
    }
    return valvulas;
}

// The refusal of a set without reference head that regulating valves cut
// off names them: the user acts on the valve, not on the nodes behind it.
std::string TextoSinReferencia(const std::vector<std::string>& valvulas) {
    std::string texto = TextoEstado(-24, 0.0f);
    if (valvulas.size() == 1) return texto + ": la válvula " + valvulas[0] + " lo separa del resto de la red";
    std::string lista;
    for (std::size_t i = 0; i < valvulas.size(); ++i)
        lista += (i == 0 ? "" : i + 1 == valvulas.size() ? " y " : ", ") + valvulas[i];
    return texto + ": las válvulas " + lista + " lo separan del resto de la red";
}

} // namespace

void mensajerror() {
    EstadoCalculo& e = EstadoCalc();
    Enganches& g = Ganchos();
    const int ms = e.MS;
    if (ms == 1 || ms == 2) {
        MsgBox(TextoEstado(ms, ajustes().maxiter), Icono::Informacion);
        return;
    }
    if (ms >= 0) return;

    std::string texto;
    std::string etiqueta;
    bool valvulaAisla = false;
    if (ms == -22) {
        etiqueta = texto::Recorta(OrdenDeNodo(e.INFMS));
        texto = "El nodo " + etiqueta + " no está conectado";
    } else if (ms == -28) {
        // Nothing sets the head of a node that only laterals reach.
        etiqueta = texto::Recorta(OrdenDeNodo(e.INFMS));
        int tipo = -1, indice = 0;
        TipoDeNodo(e.INFMS, tipo, indice);
        if (tipo >= 0 && TieneOtroElemento(tipo, indice))
            texto = "Al nodo " + etiqueta +
                    " sólo le puede llegar agua por ramales de goteo: ningún otro camino abierto se la trae "
                    "desde un nodo de altura conocida";
        else
            texto = "El nodo " + etiqueta +
                    " sólo está unido a ramales de goteo. Únalo al resto de la red con una conducción";
    } else if (const RamalRechazado ramal = ms == -35 ? PrimerRamalRechazado() : RamalRechazado();
               ramal.por == RamalRechazado::Por::Largo) {
        texto = "La longitud total del ramal de goteo " + ramal.ramal + " no puede superar los 10000 m";
    } else if (ramal.por == RamalRechazado::Por::SinDiametro) {
        // Only the status such a stretch causes names it: another failure
        // keeps its own text, whatever the laterals hold.
        texto = "El tramo " + std::to_string(ramal.tramo) + " del ramal de goteo " + ramal.ramal +
                " tiene un diámetro interior nulo";
    } else if (const std::vector<std::string> valvulas =
                   ms == -24 ? ValvulasQueAislan() : std::vector<std::string>();
               !valvulas.empty()) {
        texto = TextoSinReferencia(valvulas);
        valvulaAisla = true;
    } else if (ms == Autocomprobacion::Rechazo) {
        texto = Autocomprobacion::UltimoMensaje();
    } else if (ms == -34 && e.INFMS > 0) {
        etiqueta = texto::Recorta(OrdenDeNodo(e.INFMS));
        texto = "El diseño inverso deja el nodo " + etiqueta +
                " por debajo de la presión de vapor del agua: ninguna altura puede darle lo que pide";
    } else if (const std::string elemento = ms == -34 ? RugosidadNoFisica() : std::string(); !elemento.empty()) {
        texto = "La rugosidad hallada para el elemento " + elemento + " no es físicamente posible";
    } else if (bool diametro = false;
               ms == -34 && !(etiqueta = Calculo::TuboDeGrupoNoFisico(&diametro)).empty()) {
        texto = diametro
                    ? "El diámetro hallado para el elemento " + etiqueta +
                          " no es físicamente posible: ningún diámetro de su grupo da la altura pedida"
                    : "La rugosidad hallada para el elemento " + etiqueta +
                          " no es físicamente posible: ninguna rugosidad de su grupo da la altura pedida";
    } else {
        texto = TextoEstado(ms, ajustes().maxiter);
    }

    if (estado().ModoCalculo == 1) {
        const std::string linea = "Pase " + formato::Entero(e.PasTot) + " : " + texto + "\r\n";
        e.InformeAlarmas += linea;
        LlamaGancho(g.AnadeListadoAlarmas, linea);
    } else {
        MsgBox(texto, Icono::Error);
    }

    if (ms == -22 && etiqueta.empty())
        MsgBox("Este nodo ha sido creado erróneamente. Seguramente se encuentre en el origen \n\r"
               "de coordenadas. Si desea eliminarlo, desplace el origen de coordenadas una cantidad\n\r"
               "negativa en ambos ejes. Una vez visualizado proceda a eliminarlo normalmente.",
               Icono::Informacion);
    if (ms == -24 && !valvulaAisla) LlamaGancho(g.MuestraNodosAislados);
}

void calcula_Click(bool desdeBarra) {
    EstadoCalculo& e = EstadoCalc();
    EstadoPrograma& ep = estado();
    Enganches& g = Ganchos();
    LlamaGancho(g.QuitaSeleccion);
    LlamaGancho(g.SueltaZoomMas);
    if (modelo::NumNodos() == 0) {
        Ui().Pita();
        return;
    }
    e.InformeAlarmas.clear();
    LlamaGancho(g.VaciaListadoAlarmas);
    const std::string pulse =
        desdeBarra ? "\n\rPulse el botón Quitar Colores." : " Pulse el botón Quitar Colores.";
    if (ep.VistaSorteoEncadenado) {
        MsgBox("Para realizar un cálculo simple, debe desactivar el Sorteo Encadenado." + pulse,
               Icono::Aviso);
        return;
    }
    if (ep.EvolucionEnCurso) {
        MsgBox("Para realizar un cálculo simple, debe desactivar la Evolución Temporal." +
                   std::string(desdeBarra ? " " : "") + pulse,
               Icono::Aviso);
        return;
    }
    ep.ModoCalculo = 0;
    try {
        Calculo::CalculaRegimenPermanente();
    } catch (const std::exception&) {
        // A network whose references do not hold (an element end beyond its
        // node array) cannot be packed: say so rather than end the program.
        ep.ModoResultados = 0;
        MsgBox("Error en la rutina de cálculo", Icono::Error);
    }
    LlamaGancho(g.MuestraIconoCalculo);
}

void recalcula_Click() {
    EstadoPrograma& ep = estado();
    if (ep.SincronizandoRecalcular) return;
    ep.SincronizandoRecalcular = true;
    Opciones().Recalcular = !Opciones().Recalcular;
    LlamaGancho(Ganchos().RecalcularCambiado, Opciones().Recalcular);
    ep.SincronizandoRecalcular = false;
}

void aut_Click() {
    Opciones().Automatico = !Opciones().Automatico;
    LlamaGancho(Ganchos().AutomaticoCambiado, Opciones().Automatico);
}

} // namespace ombrex::MDIMain
