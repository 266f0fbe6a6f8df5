#include "Temporal.h"

#include "Ajustes.h"
#include "ArranqueTibio.h"
#include "Autocomprobacion.h"
#include "BibliotecaDraliv.h"
#include "Calculo.h"
#include "CarpetaActual.h"
#include "Carpetas.h"
#include "ConfiguracionAlarmas.h"
#include "Consignas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "EstadoLeyenda.h"
#include "Evolu.h"
#include "FicheroSeguro.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "ModeloAcceso.h"
#include "ParametrosCalculo.h"
#include "PatronApertura.h"
#include "TiempoEvolucion.h"
#include "ficheros_binario.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

namespace ombrex::Temporal {

namespace {

namespace T = CodigoTipoNodo;
constexpr double Pi = 3.14159265359;

// A failure of the run that is none of the solver's stops: its message.
struct FalloEjecucion : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T, class A, class F> std::vector<Copia<T>> Copias(const A& a, int n, F valor) {
    std::vector<Copia<T>> v;
    v.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        v.push_back({a[i].Id.Recortado(), valor(a[i])});
    return v;
}

// Puts each copy back onto the record of its Id (the first record of that Id
// not yet given one), whatever was created or deleted meanwhile.
template <class T, class A, class F>
void Devuelve(const std::vector<Copia<T>>& copias, A& a, int n, F campo) {
    std::multimap<std::string, int> porId;
    for (int i = 1; i <= n; ++i)
        porId.emplace(a[i].Id.Recortado(), i);
    for (const auto& c : copias) {
        auto it = porId.find(c.Id);
        if (it == porId.end()) continue;
        campo(a[it->second]) = c.Valor;
        porId.erase(it);
    }
}

// Takes the record's current value into its copy.
template <class T, class A, class F>
void Actualiza(std::vector<Copia<T>>& copias, const A& a, int n, F campo) {
    std::multimap<std::string, Copia<T>*> porId;
    for (auto& c : copias)
        porId.emplace(c.Id, &c);
    for (int i = 1; i <= n; ++i) {
        auto it = porId.find(a[i].Id.Recortado());
        if (it == porId.end()) continue;
        it->second->Valor = campo(a[i]);
        porId.erase(it);
    }
}

auto DemandaDe = [](auto& n) -> auto& {
    return n.Demanda;
};
auto CerradoDe = [](auto& c) -> auto& {
    return c.Cerrado;
};

void IniciaNivelesBalsas() {
    Red& r = red();
    for (int i = 1; i <= r.NumBalsas; ++i)
        r.Balsas[i].NivActual = r.Balsas[i].NivInicial;
}

void GuardaDemandasBase() {
    Red& r = red();
    EstadoTemporal& t = Evolucion();
    t.DemandasBaseConsumo.assign(static_cast<std::size_t>(r.NumNodosConsumoConocido) + 1, 0.0f);
    t.DemandasBaseHidrantes.assign(static_cast<std::size_t>(r.NumHidrantes) + 1, 0.0f);
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        t.DemandasBaseConsumo[static_cast<std::size_t>(i)] = r.NodosConsumoConocido[i].Demanda;
    for (int i = 1; i <= r.NumHidrantes; ++i)
        t.DemandasBaseHidrantes[static_cast<std::size_t>(i)] = r.Hidrantes[i].Demanda;
}

void RestauraDemandasBase() {
    Red& r = red();
    const EstadoTemporal& t = Evolucion();
    for (int i = 1;
         i <= r.NumNodosConsumoConocido && static_cast<std::size_t>(i) < t.DemandasBaseConsumo.size(); ++i)
        r.NodosConsumoConocido[i].Demanda = t.DemandasBaseConsumo[static_cast<std::size_t>(i)];
    for (int i = 1; i <= r.NumHidrantes && static_cast<std::size_t>(i) < t.DemandasBaseHidrantes.size(); ++i)
        r.Hidrantes[i].Demanda = t.DemandasBaseHidrantes[static_cast<std::size_t>(i)];
}

void GuardaGruposConducciones() {
    Red& r = red();
    EstadoTemporal& t = Evolucion();
    t.GruposGuardadosConducciones.assign(static_cast<std::size_t>(r.NumConducciones) + 1, 0);
    for (int i = 1; i <= r.NumConducciones; ++i) {
        t.GruposGuardadosConducciones[static_cast<std::size_t>(i)] = r.Conducciones[i].GrupoDiseñoInverso;
        r.Conducciones[i].GrupoDiseñoInverso = 0;
    }
}

void RestauraGruposConducciones() {
    Red& r = red();
    const EstadoTemporal& t = Evolucion();
    for (int i = 1;
         i <= r.NumConducciones && static_cast<std::size_t>(i) < t.GruposGuardadosConducciones.size(); ++i)
        r.Conducciones[i].GrupoDiseñoInverso = t.GruposGuardadosConducciones[static_cast<std::size_t>(i)];
}

// Whether the alarm test asks for the ponds' limits.
bool PruebaNivelesBalsas() {
    return evolu().AaA && evolu().NivBa;
}

void Avanza(int k, int n) {
    Ui().Progreso(k, n + 1);
    LlamaGancho(Ventanas().Progreso, k, n);
}

// The end of a run that failed outside the solver's stops: nothing run-time
// stays in the records.
void TerminaConFallo(const std::string& mensaje) {
    EstadoTemporal& t = Evolucion();
    t.Fichero.Cierra();
    Ui().Ocupado(false);
    Ui().Pita();
    MsgBox(mensaje, Icono::Error);
    RestauraDemandasBase();
    RestauraGruposConducciones();
    RestauraCopias();
    estado().EvolucionEnCurso = false;
    estado().ModoResultados = 0;
    estado().ModoCalculo = 0;
    Ui().Progreso(0, 0);
}

} // namespace

EstadoTemporal& Evolucion() {
    static EstadoTemporal e;
    return e;
}

VentanasEvolucion& Ventanas() {
    static VentanasEvolucion v;
    return v;
}

bool IniciaEvolucionTemporal() {
    const Red& r = red();
    if (r.NumNodosDobleCondicion > 0 || r.NumNodosSinCondicion > 0 || r.NumElesks > 0) {
        Ui().Pita();
        MsgBox("No es posible efectuar evolución temporal en redes con diseño inverso", Icono::Aviso);
        LlamaGancho(Ventanas().BotonesResultados, false);
        return false;
    }
    if (r.NumConsumosEnRuta > 0) {
        Ui().Pita();
        MsgBox("No es posible efectuar evolución temporal en redes con elementos de consumo en ruta",
               Icono::Aviso);
        LlamaGancho(Ventanas().BotonesResultados, false);
        return false;
    }
    return true;
}

std::string CompruebaBalsas() {
    const Red& r = red();
    for (int i = 1; i <= r.NumBalsas; ++i) {
        const RegBalsa& b = r.Balsas[i];
        std::string motivo;
        if (!(b.Pendiente > 0.0f && b.Pendiente < 90.0f))
            motivo = "La pendiente debe ser mayor de 0º y menor de 90º";
        else if (!(b.Sección >= 0.0f))
            motivo = "Sección no válida";
        else if (!(b.NivInicial >= 0.0f))
            // A level below the bottom, which the pond's window refuses too.
            motivo = "Niv.Inic: Número no válido";
        if (!motivo.empty()) return motivo + "\n" + "Balsa " + b.Id.Recortado();
    }
    return std::string();
}

void GuardaCopias() {
    const Red& r = red();
    EstadoTemporal& t = Evolucion();
    t.DemandasGuardadasConsumo = Copias<float>(r.NodosConsumoConocido, r.NumNodosConsumoConocido,
                                               [](const auto& n) { return n.Demanda; });
    t.DemandasGuardadasHidrantes =
        Copias<float>(r.Hidrantes, r.NumHidrantes, [](const auto& n) { return n.Demanda; });
    t.CerradoGuardadoConducciones =
        Copias<std::int16_t>(r.Conducciones, r.NumConducciones, [](const auto& c) { return c.Cerrado; });
    t.HayCopias = true;
}

void RestauraCopias() {
    Red& r = red();
    EstadoTemporal& t = Evolucion();
    if (!t.HayCopias) return;
    Devuelve(t.DemandasGuardadasConsumo, r.NodosConsumoConocido, r.NumNodosConsumoConocido, DemandaDe);
    Devuelve(t.DemandasGuardadasHidrantes, r.Hidrantes, r.NumHidrantes, DemandaDe);
    Devuelve(t.CerradoGuardadoConducciones, r.Conducciones, r.NumConducciones, CerradoDe);
}

void ActualizaCopias() {
    const Red& r = red();
    EstadoTemporal& t = Evolucion();
    if (!t.HayCopias || !estado().EvolucionEnCurso) return;
    Actualiza(t.DemandasGuardadasConsumo, r.NodosConsumoConocido, r.NumNodosConsumoConocido, DemandaDe);
    Actualiza(t.DemandasGuardadasHidrantes, r.Hidrantes, r.NumHidrantes, DemandaDe);
    Actualiza(t.CerradoGuardadoConducciones, r.Conducciones, r.NumConducciones, CerradoDe);
}

void ConValoresPrevios(const std::function<void()>& f) {
    EstadoTemporal& t = Evolucion();
    if (!t.HayCopias || !estado().EvolucionEnCurso) {
        f();
        return;
    }
    // The instant's values wait in a second set of copies meanwhile.
    const Red& r = red();
    const auto consumo = Copias<float>(r.NodosConsumoConocido, r.NumNodosConsumoConocido,
                                       [](const auto& n) { return n.Demanda; });
    const auto hidrantes =
        Copias<float>(r.Hidrantes, r.NumHidrantes, [](const auto& n) { return n.Demanda; });
    const auto cerrados =
        Copias<std::int16_t>(r.Conducciones, r.NumConducciones, [](const auto& c) { return c.Cerrado; });
    RestauraCopias();
    auto vuelve = [&] {
        Red& m = red();
        Devuelve(consumo, m.NodosConsumoConocido, m.NumNodosConsumoConocido, DemandaDe);
        Devuelve(hidrantes, m.Hidrantes, m.NumHidrantes, DemandaDe);
        Devuelve(cerrados, m.Conducciones, m.NumConducciones, CerradoDe);
    };
    try {
        f();
    } catch (...) {
        vuelve();
        throw;
    }
    vuelve();
}

void CierraEstados() {
    if (estado().EvolucionEnCurso) RestauraCopias();
    Evolucion().HayCopias = false;
    leyenda::Leyenda().RangosEvolucionActivos = false;
    leyenda::Leyenda().LeyendaVisibleCaso = false;
    estado().VistaSorteoEncadenado = false;
    estado().EvolucionEnCurso = false;
    estado().ModoResultados = 0;
}

void PulsaCancelar() {
    EstadoTemporal& t = Evolucion();
    if (t.IntervaloActual >= t.NumIntervalos) return;
    leyenda::Leyenda().CierreLeyendaPorPrograma = true;
    LlamaGancho(Ganchos().CierraVentanasResultados);
    estado().ModoResultados = 0;
    LlamaGancho(Ganchos().DibujaMapa);
    t.DetenerEvolucion = true;
}

void AplicaPatron(int k) {
    Red& r = red();
    EstadoTemporal& t = Evolucion();
    ArgumentosSolver& a = Argumentos();
    const MatrizPatron& p = patrones().PatronApertura;
    const bool hay = Patron::Necesario(r) && p.Filas() == Patron::NumItems(r) && k <= p.Columnas();
    auto abierto = [&](int fila) { return hay && p(fila, k) != 0; };
    const int nk = r.NumNodosConsumoConocido, nh = r.NumHidrantes;
    for (int i = 1; i <= nk; ++i)
        r.NodosConsumoConocido[i].Demanda =
            abierto(i) ? t.DemandasBaseConsumo[static_cast<std::size_t>(i)] : 0.0f;
    for (int i = 1; i <= nh; ++i)
        r.Hidrantes[i].Demanda =
            abierto(nk + i) ? t.DemandasBaseHidrantes[static_cast<std::size_t>(i)] : 0.0f;
    a.LAS_BOMBAS.Redimensiona(std::max(r.NumBombas, 1), 12);
    for (int i = 1; i <= r.NumBombas; ++i)
        a.LAS_BOMBAS(i, 12) = abierto(nk + nh + i) ? 1.0f : 0.0f;
}

void AplicaConsignas(int k) {
    if (k <= 1) return;
    Red& r = red();
    EstadoTemporal& t = Evolucion();
    ArgumentosSolver& a = Argumentos();
    for (int c = 1; c <= r.NumConsignas && c <= r.Consignas.Ultimo(); ++c) {
        const RegConsigna& regla = r.Consignas[c];
        const int elemento = BuscaConsigna(r, ClaseElemento(regla.TipoElemento), regla.IdElemento);
        if (elemento == 0) continue;
        const int i = BuscaConsigna(r, ClaseCondicion(regla.TipoCondicion), regla.IdCondicion);
        if (i == 0) continue;
        float valor = 0;
        switch (regla.TipoCondicion) {
        case 0:
            valor = r.Balsas[i].NivActual;
            break;
        case 1:
            valor = r.NodosConsumoConocido[i].AltPiezCalc - r.NodosConsumoConocido[i].Cota;
            break;
        case 2:
            valor = r.Hidrantes[i].AltPiezCalc - r.Hidrantes[i].Cota;
            break;
        case 3:
            valor = r.NodosUnion[i].AlturaPiezomCalc - r.NodosUnion[i].Cota;
            break;
        default:
            valor = r.Conducciones[i].CaudalCalc;
            break;
        }
        const bool cumple = (regla.Comparacion == 0 && valor < regla.Valor) ||
                            (regla.Comparacion == 1 && valor > regla.Valor);
        if (!cumple) continue;
        const bool abre = regla.Accion != 0;
        switch (regla.TipoElemento) {
        case 0:
            if (elemento <= a.LAS_BOMBAS.Filas()) a.LAS_BOMBAS(elemento, 12) = abre ? 1.0f : 0.0f;
            break;
        case 1:
            r.NodosConsumoConocido[elemento].Demanda =
                abre ? t.DemandasBaseConsumo[static_cast<std::size_t>(elemento)] : 0.0f;
            break;
        case 2:
            r.Hidrantes[elemento].Demanda =
                abre ? t.DemandasBaseHidrantes[static_cast<std::size_t>(elemento)] : 0.0f;
            break;
        case 3:
            r.Conducciones[elemento].Cerrado = abre ? 0 : 1;
            break;
        default:
            break;
        }
    }
}

void EmpaquetaNodosInstante(bool recalculo) {
    Red& m = red();
    EstadoTemporal& t = Evolucion();
    Calculo::EmpaquetaNodosEvolucion(recalculo);
    for (int i = 1; i <= m.NumBalsas; ++i) {
        const auto& b = m.Balsas[i];
        const double tangente = std::tan(static_cast<double>(b.Pendiente) * Pi / 180.0);
        t.BALSAS(i, 1) = b.Cota + b.NivActual;
        t.BALSAS(i, 4) = static_cast<float>(tangente);
        t.BALSAS(i, 5) =
            static_cast<float>(b.Cota - std::sqrt(static_cast<double>(b.Sección) / Pi) / tangente);
    }
}

void RecogeResultadosInstante() {
    Red& m = red();
    ArgumentosSolver& a = Argumentos();
    EstadoTemporal& t = Evolucion();
    int k = 0;
    for (int i = 1; i <= m.NumNodosUnion; ++i)
        m.NodosUnion[i].AlturaPiezomCalc = a.NODOS(++k, 2);
    for (int i = 1; i <= m.NumEmbalses; ++i)
        m.Embalses[i].ConsumoCalc = a.NODOS(++k, 3);
    for (int i = 1; i <= m.NumNodosPresionRegulada; ++i)
        m.NodosPresionRegulada[i].ConsumoCalc = a.NODOS(++k, 3);
    for (int i = 1; i <= m.NumNodosConsumoConocido; ++i)
        m.NodosConsumoConocido[i].AltPiezCalc = a.NODOS(++k, 2);
    for (int i = 1; i <= m.NumEmisores; ++i)
        m.Emisores[i].ConsumoCalc = a.NODOS(++k, 3);
    for (int i = 1; i <= m.NumHidrantes; ++i) {
        m.Hidrantes[i].AltPiezCalc = a.HIDR_REG(i, 1);
        m.Hidrantes[i].ConsumoCalc = a.HIDR_REG(i, 2);
    }
    for (int i = 1; i <= m.NumBalsas; ++i) {
        auto& b = m.Balsas[i];
        const float nivel = t.BALSAS(i, 1) - b.Cota;
        if (PruebaNivelesBalsas() && (nivel < b.NivMin || nivel > b.NivMax)) {
            Ui().Pita();
            MsgBox("El nivel de la balsa " + b.Id.Recortado() + "\n\r" + " está fuera de sus límites",
                   Icono::Error);
            t.DetenerEvolucion = true;
            t.BalsaFueraDeLimites = 1;
        }
        b.ConsumoCalc = t.BALSAS(i, 2);
        b.NivActual = nivel;
    }
    Calculo::RecogeResultadosElementos();
    for (int i = 1; i <= m.NumBombas; ++i)
        m.Bombas[i].Energia += m.Bombas[i].Potencia * t.INCT / 3600.0f;
}

namespace {

// A level found within this much above a pond's bottom is the moment it runs
// dry (m); the moment is sought to `TolMomento` (s) at most, which leaves a
// pond named empty within a centimetre of its bottom even where a cone's
// apex is its bottom.
constexpr float TolSeca = 0.001f;
constexpr float TolMomento = 1e-4f;
// A step that fails with a pond within this much above its bottom (m) failed
// for want of its water.
constexpr float TolFallo = 0.01f;
constexpr int MaxPasosSeca = 80;
// Steps in which each length of the instant is taken while the moment a
// pond runs dry is sought.
constexpr int PiezasSeca = 8;

// The water of pond i (1-based) above its bottom with its surface at h (m³;
// negative below the bottom), from the cone of the step's arguments.
double VolumenSobreFondo(int i, float h) {
    const MatrizF& b = Evolucion().BALSAS;
    const double t = b(i, 4), z0 = b(i, 5), cota = red().Balsas[i].Cota;
    const double z = h - z0, zf = cota - z0;
    return 3.1416 / 3.0 * t * t * (z * z * z - zf * zf * zf);
}

// Pond i (1-based) is a cone without a bottom area holding less than a litre
// with its surface at h: centimetres above its apex, but empty.
bool ConoSinAgua(int i, float h) {
    return red().Balsas[i].Sección == 0.0f && VolumenSobreFondo(i, h) < 1e-3;
}

// Whether pond i (1-based), from level h0 to h1, holds the `volumen` m³ that
// went in within the tolerance: half a per cent of the water moved, or a
// millimetre over its surface.
bool CuadraBalsa(int i, float h0, float h1, double volumen) {
    const MatrizF& b = Evolucion().BALSAS;
    const double cambio = VolumenSobreFondo(i, h1) - VolumenSobreFondo(i, h0);
    const double t = b(i, 4), z0 = b(i, 5);
    const double z = std::max(std::fabs(static_cast<double>(h0) - z0), std::fabs(static_cast<double>(h1) - z0));
    const double holgura = std::max({0.005 * std::max(std::fabs(cambio), std::fabs(volumen)),
                                     0.001 * 3.1416 * t * t * z * z, 1e-4});
    return std::fabs(cambio - volumen) <= holgura;
}

// The first pond (1-based) whose level after the step disagrees with the
// step's own volume for it (its trapezoid of flows less its share of the
// network's imbalance) by more than 0,5 % of the water moved or the volume of
// 1 mm over its water surface; 0 when every pond agrees. `inicio`: the water
// surfaces at the start of the step.
int BalsaDescuadrada(const std::vector<float>& inicio) {
    const MatrizF& b = Evolucion().BALSAS;
    for (int i = 1; i <= red().NumBalsas; ++i)
        if (!CuadraBalsa(i, inicio[static_cast<std::size_t>(i)], b(i, 1), b(i, 3))) return i;
    return 0;
}

// The surface of pond i (1-based) holding `v` m³ above its bottom, from the
// cone of the step's arguments.
float NivelConVolumen(int i, double v) {
    const MatrizF& b = Evolucion().BALSAS;
    const double t = b(i, 4), z0 = b(i, 5), zf = red().Balsas[i].Cota - z0;
    return static_cast<float>(z0 + std::cbrt(zf * zf * zf + 3.0 * v / (3.1416 * t * t)));
}

// The longest the network runs on at its last flows, as a part of the
// interval, to give a pond named empty the water the moment found left in
// it: longer, its last flows no longer stand for the flows of that time.
constexpr double FraccionFinal = 0.05;

// The instant of pond `seca` running dry ends when its water is given. The
// moment sought stops where the step's answers jump from a pond that keeps
// some water to one drawn below its bottom (a flow the step takes as
// stopping below the bottom, a cone's last litre that no longer lessens its
// flow): the network runs on at its last flows until that water is given,
// every pond gaining or losing its own flow over that time, so that what the
// dry pond gives reaches the others and no water is lost. False, and nothing
// changed, when its last flow would not give that water within that short
// time and the interval, or another pond would go below its bottom meanwhile.
bool LlevaAlFondo(int seca, float inct) {
    EstadoTemporal& t = Evolucion();
    const Red& m = red();
    const double q = t.BALSAS(seca, 2);
    if (!(q < 0.0)) return false;
    const double mas = VolumenSobreFondo(seca, t.BALSAS(seca, 1)) / -q;
    const double fin = t.INCT + mas;
    if (!(fin > 0.0 && fin <= inct && std::fabs(mas) <= FraccionFinal * inct)) return false;
    std::vector<float> nivel(static_cast<std::size_t>(m.NumBalsas) + 1);
    for (int i = 1; i <= m.NumBalsas; ++i) {
        const double v = VolumenSobreFondo(i, t.BALSAS(i, 1)) + t.BALSAS(i, 2) * mas;
        if (i != seca && v < 0.0) return false;
        nivel[static_cast<std::size_t>(i)] = i == seca ? m.Balsas[i].Cota : NivelConVolumen(i, v);
    }
    for (int i = 1; i <= m.NumBalsas; ++i) {
        t.BALSAS(i, 3) += static_cast<float>(t.BALSAS(i, 2) * mas);
        t.BALSAS(i, 1) = nivel[static_cast<std::size_t>(i)];
    }
    t.INCT = static_cast<float>(fin);
    return true;
}

// Pond i (1-based) is at its bottom: within 1 cm of it or, a cone without a
// bottom area, with less than a litre left.
bool EnSuFondo(int i) {
    const RegBalsa& b = red().Balsas[i];
    const float h = Evolucion().BALSAS(i, 1);
    return h - b.Cota < 0.01f || ConoSinAgua(i, h);
}

// The falling pond (1-based) that the step left lowest above or below its
// bottom, or 0 when none fell; `margen`: its height above its bottom.
// `inicio`: the water surfaces at the start of the instant.
int BalsaMasBaja(const std::vector<float>& inicio, float* margen) {
    const Red& m = red();
    const MatrizF& b = Evolucion().BALSAS;
    int baja = 0;
    float menor = 0;
    for (int i = 1; i <= m.NumBalsas; ++i) {
        const float h = b(i, 1);
        const float sobreFondo = h - m.Balsas[i].Cota;
        if (h < inicio[static_cast<std::size_t>(i)] && (baja == 0 || sobreFondo < menor)) {
            menor = sobreFondo;
            baja = i;
        }
    }
    *margen = menor;
    return baja;
}

} // namespace

void CalculaInstante() {
    Red& m = red();
    ArgumentosSolver& a = Argumentos();
    EstadoTemporal& t = Evolucion();
    EstadoCalculo& e = EstadoCalc();
    DialogoEvolucion& ev = evolu();
    const int k = t.IntervaloActual;

    ApoyoEmisores::Guarda emisores;
    // With "Recalcular" the instant starts from the results of the one before
    // only where they are an answer of this network with the same pipes
    // closed and the same pumps running (a rule or the pattern that switched
    // one, or no calculation yet, leaves nothing to start from): otherwise
    // it starts cold. So does an instant with a valve no water can pass,
    // whose region at rest the cold start decides.
    bool tibio = Opciones().Recalcular && Calculo::EstadoPrevioVigente(true) &&
                 Calculo::RamasReutilizables() && !Calculo::ValvulaSinPaso();
    // The solver writes its results over its arguments: every step of the
    // instant starts from arguments packed afresh from the records.
    // `ultimo`: a cold start that has no other answer to fall back on, which
    // the solver may make again with the reducing valves its first system
    // runs backwards closed, as the steady calculation's last start is.
    bool ultimo = false;
    auto empaqueta = [&](float inct) {
        Calculo::DimensionaPerdidasSingulares();
        Calculo::PreparaParametros();
        a.PARAM_A[6] = tibio ? 0 : ultimo ? 2 : 1;
        EmpaquetaNodosInstante(tibio);
        Calculo::EmpaquetaElementos();
        t.INCT = inct;
        t.NUMBALSAS = m.NumBalsas;
        a.PARAM_A[8] = m.NumNodosUnion + m.NumEmbalses + m.NumNodosPresionRegulada +
                       m.NumNodosConsumoConocido + m.NumNodosDobleCondicion + m.NumNodosSinCondicion +
                       m.NumEmisores;
        a.PARAM_A[11] = m.NumConducciones;
        a.PARAM_A[14] = a.PARAM_A[15] = a.PARAM_A[16] = 0;
        a.PARAM_A[17] = m.NumConducciones == 0 ? 0 : a.DIMPSING;
        a.PARAM_A[18] = a.PARAM_A[19] = 0;
    };
    empaqueta(ev.TInt);
    std::vector<float> inicio(static_cast<std::size_t>(m.NumBalsas) + 1, 0.0f);
    for (int i = 1; i <= m.NumBalsas; ++i)
        inicio[static_cast<std::size_t>(i)] = t.BALSAS(i, 1);

    {
        CarpetaActual carpeta(carpetas::Trabajo());
        a.ModoNumeracion = 2;
        const float inct = t.INCT;
        e.TIEMPO = e.ITERACION = e.MS = e.INFMS = 0;
        auto llama = [&](draliv::FuncionPaso f) {
            f(&t.INCT, &t.NUMBALSAS, a.PARAM_A.data(), a.PARAM_B.data(), a.NODOS.data(), a.HIDR_REG.data(),
              a.LOS_TUBOS.data(), a.LAS_BOMBAS.data(), a.LAS_VALVULAS.data(), t.BALSAS.data(), a.PSING.data(),
              &e.TIEMPO, &e.ITERACION, &e.MS, &e.INFMS);
        };
        std::string error;
        if (ev.Terpin && *ev.Terpin == k) {
            draliv::FuncionPaso volcado = draliv::Mirvatel(&error);
            if (!volcado) throw FalloEjecucion(error);
            llama(volcado);
        }
        draliv::FuncionPaso paso = draliv::Draliv(&error);
        if (!paso) throw FalloEjecucion(error);
        // A warm step that failed, or that left an element off its law, is
        // not the instant's answer: the cold start decides it, as with
        // "Recalcular" off.
        // Nor is a warm step with a valve at rest, whose region more than
        // one set of valve states holds: the cold start's answer is the one
        // the run gives without "Recalcular". Where the cold start fails, a
        // lawful answer from the instant before is the instant's answer, with
        // "Recalcular" or without (a pond run dry is no failure of the start).
        const bool previo = !tibio && Calculo::ReintentaDesdePrevio(true);
        auto enSuLey = [&] { return e.MS >= 0 && Calculo::EnSuLey(&t.BALSAS); };
        auto repite = [&](bool desdePrevio, float largo, bool sinOtra = false) {
            const bool antes = tibio;
            tibio = desdePrevio;
            ultimo = sinOtra;
            empaqueta(largo);
            e.TIEMPO = e.ITERACION = e.MS = e.INFMS = 0;
            llama(paso);
            tibio = antes;
            ultimo = false;
        };
        // Where no other start answers (the warm one, the one from the
        // instant before), the last cold start is the one that may close
        // the reducing valves run backwards; an instant another start
        // answers is made as it always was.
        auto respaldo = [&](float largo) {
            if (tibio) {
                const bool tibioEnSuLey = enSuLey();
                if (tibioEnSuLey && !Calculo::ValvulaEnReposo()) return;
                repite(false, largo);
                if (!enSuLey() && !tibioEnSuLey && Calculo::FalloDeArranque(e.MS)) repite(false, largo, true);
                if (!enSuLey() && tibioEnSuLey) repite(true, largo);
            } else if (previo && e.MS != draliv::BalsaAgotada && !enSuLey()) {
                repite(true, largo);
                // The last cold start's failure, the first one's, is what is
                // reported.
                if (!enSuLey()) repite(false, largo, true);
            } else if (!previo && Calculo::FalloDeArranque(e.MS)) {
                repite(false, largo, true);
            }
        };
        llama(paso);
        respaldo(ev.TInt);

        // A length of the instant taken in `PiezasSeca` steps, each from the
        // levels the one before left (one trapezoid over the whole length
        // misjudges which pond gives its last water first, and when): the
        // time reached, less than `largo` where a step came back shortened
        // or left a falling pond below its bottom (the steps stop there), or
        // the end of the step that failed (e.MS). The arguments end as the
        // last step left them, with the volumes of all.
        auto encadena = [&](float largo) -> float {
            const int nb = m.NumBalsas;
            std::vector<float> nivel = inicio;
            std::vector<float> volumen(nivel.size(), 0.0f);
            float hecho = 0;
            bool entero = true;
            for (int j = 1; j <= PiezasSeca; ++j) {
                const float trozo = j == PiezasSeca ? largo - hecho : largo / PiezasSeca;
                auto carga = [&] {
                    empaqueta(trozo);
                    for (int i = 1; i <= nb; ++i)
                        t.BALSAS(i, 1) = nivel[static_cast<std::size_t>(i)];
                    e.TIEMPO = e.ITERACION = e.MS = e.INFMS = 0;
                    llama(paso);
                };
                carga();
                if (tibio && !(e.MS >= 0 && Calculo::EnSuLey(&t.BALSAS))) {
                    tibio = false;
                    carga();
                    tibio = true;
                }
                if (e.MS != 0) return hecho + trozo;
                bool bajo = false;
                for (int i = 1; i <= nb; ++i) {
                    const auto u = static_cast<std::size_t>(i);
                    const float propio = t.BALSAS(i, 1);
                    // The next step starts from the water the pond holds: a
                    // level within the tolerance of its water, taken as it
                    // stands, would carry that departure into every step after
                    // it and add them up over the chain (a small cone is
                    // then refused as not holding its water). A level apart
                    // from its water is left as it is, for the check to see.
                    nivel[u] = CuadraBalsa(i, nivel[u], propio, t.BALSAS(i, 3))
                                   ? NivelConVolumen(i, VolumenSobreFondo(i, inicio[u]) + volumen[u] + t.BALSAS(i, 3))
                                   : propio;
                    volumen[u] += t.BALSAS(i, 3);
                    bajo = bajo || (propio < m.Balsas[i].Cota && propio < inicio[u]);
                }
                entero = entero && t.INCT == trozo;
                hecho += t.INCT;
                if (t.INCT != trozo || bajo) break;
            }
            for (int i = 1; i <= nb; ++i)
                t.BALSAS(i, 3) = volumen[static_cast<std::size_t>(i)];
            t.INCT = entero && hecho >= largo - 1e-3f * largo ? largo : hecho;
            return t.INCT;
        };

        // A pond that runs dry within the interval ends the instant, and the
        // run, at the moment its level reaches its bottom. A step that fails
        // may have failed for want of that water too: the moment is sought
        // between a length that leaves water in every pond (at first none)
        // and one that does not or fails, by halving or, where both ends
        // have a level, by the secant.
        int seca = 0;
        float margen = 0;
        if (e.MS == draliv::BalsaAgotada) {
            seca = e.INFMS;
        } else if (e.MS == 0) {
            const int baja = BalsaMasBaja(inicio, &margen);
            if (margen < 0.0f) seca = baja;
        }
        if (seca != 0 || (e.MS < 0 && m.NumBalsas > 0)) {
            // The failure to report if the search ends without a dry pond.
            std::int32_t msFallo = e.MS, infFallo = e.INFMS;
            float corto = 0, largo = e.MS == 0 ? t.INCT : inct;
            // The least height above its bottom at the short end (at the start:
            // of any pond).
            float margenCorto = 0;
            for (int i = 1; i <= m.NumBalsas; ++i) {
                const float f = inicio[static_cast<std::size_t>(i)] - m.Balsas[i].Cota;
                if (i == 1 || f < margenCorto) margenCorto = f;
            }
            if (seca >= 1 && seca <= m.NumBalsas)
                margenCorto = inicio[static_cast<std::size_t>(seca)] - m.Balsas[seca].Cota;
            bool conLargo = e.MS == 0, enCorto = false, falloLargo = e.MS < 0 && e.MS != draliv::BalsaAgotada;
            int bajaCorto = seca;
            bool parada = false;
            // The dry pond's water at both ends and its flow at the short one
            // (none known at the start of the instant).
            std::vector<float> nivelCorto = inicio;
            const auto aguaCorto = [&](int i) { return VolumenSobreFondo(i, nivelCorto[static_cast<std::size_t>(i)]); };
            double vCorto = seca != 0 ? aguaCorto(seca) : 0.0;
            double vLargo = seca != 0 && conLargo ? VolumenSobreFondo(seca, t.BALSAS(seca, 1)) : 0.0;
            float qCorto = 0;
            for (int n = 0; n < MaxPasosSeca && largo - corto > TolMomento; ++n) {
                // Its water falls nearly evenly with the length: the secant
                // of the two ends, or from the short end at its own flow
                // (which only falls further, so that the trial stays short);
                // every fourth trial halves, so that the bracket always shrinks.
                float prueba = 0.5f * (corto + largo);
                if (seca != 0 && n % 4 != 3) {
                    double f = -1;
                    if (conLargo && vCorto > vLargo)
                        f = corto + (largo - corto) * vCorto / (vCorto - vLargo);
                    else if (!conLargo && qCorto < 0.0f)
                        f = corto + vCorto / -static_cast<double>(qCorto);
                    const double borde = 0.01 * (largo - corto);
                    if (f >= 0) prueba = static_cast<float>(std::clamp(f, corto + borde, largo - borde));
                }
                if (!(prueba > corto && prueba < largo)) break; // no length between them
                const float alcanzado = encadena(prueba);
                enCorto = false;
                if (e.MS != 0) {
                    largo = alcanzado > corto && alcanzado < prueba ? alcanzado : prueba;
                    conLargo = false;
                    falloLargo = e.MS != draliv::BalsaAgotada;
                    if (!falloLargo) {
                        if (e.INFMS != seca && e.INFMS >= 1 && e.INFMS <= m.NumBalsas) {
                            seca = e.INFMS;
                            vCorto = aguaCorto(seca);
                            qCorto = 0;
                        }
                    } else if (msFallo == 0 || msFallo == draliv::BalsaAgotada) {
                        msFallo = e.MS;
                        infFallo = e.INFMS;
                    }
                    continue;
                }
                float f = 0;
                const int baja = BalsaMasBaja(inicio, &f);
                if (baja != 0 && f < 0.0f) {
                    largo = t.INCT;
                    conLargo = true;
                    falloLargo = false;
                    if (baja != seca) {
                        seca = baja;
                        vCorto = aguaCorto(seca);
                        qCorto = 0;
                    }
                    vLargo = VolumenSobreFondo(seca, t.BALSAS(seca, 1));
                    continue;
                }
                if (t.INCT != prueba) {
                    // A pond's flow stops before any pond runs dry: the
                    // instant ends there, as any such stop ends it.
                    parada = true;
                    break;
                }
                corto = prueba;
                margenCorto = f;
                bajaCorto = baja;
                enCorto = true;
                for (int i = 1; i <= m.NumBalsas; ++i)
                    nivelCorto[static_cast<std::size_t>(i)] = t.BALSAS(i, 1);
                if (seca != 0) {
                    vCorto = aguaCorto(seca);
                    qCorto = t.BALSAS(seca, 2);
                }
                // At the bottom; a cone whose last litre is still centimetres
                // above its apex gives it within a fraction of a second, where
                // the steady calculation may no longer converge.
                if (baja != 0 && (f < TolSeca || ConoSinAgua(baja, t.BALSAS(baja, 1)))) {
                    // The pond that reached its bottom is the one that runs
                    // dry, whichever the search followed.
                    seca = baja;
                    break;
                }
            }
            if (parada) {
                seca = 0;
            } else if (falloLargo &&
                       !(bajaCorto != 0 && (margenCorto < TolFallo ||
                                            ConoSinAgua(bajaCorto, nivelCorto[static_cast<std::size_t>(bajaCorto)])))) {
                // No pond was near its bottom (nor a cone at its last litre)
                // where the step failed: the failure is the network's own.
                seca = 0;
                e.MS = msFallo;
                e.INFMS = infFallo;
            } else {
                if (seca == 0) seca = bajaCorto;
                if (!enCorto) encadena(corto);
            }
        }

        // An instant is stored only with every element on its law.
        if (e.MS == 0 && !Autocomprobacion::Aceptable({&t.BALSAS, m.NumBalsas}))
            e.MS = Autocomprobacion::Rechazo;
        if (e.MS < 0) {
            MDIMain::mensajerror();
            t.DetenerEvolucion = true;
            return;
        }
        // The ponds' water is accounted for, or the instant is not a result;
        // a pond named empty is at its bottom, and is shown there.
        int descuadrada = BalsaDescuadrada(inicio);
        if (descuadrada == 0 && seca != 0 && !LlevaAlFondo(seca, inct)) {
            if (EnSuFondo(seca))
                t.BALSAS(seca, 1) = m.Balsas[seca].Cota;
            else
                descuadrada = seca;
        }
        if (descuadrada == 0 && seca != 0) {
            // The levels were set after the step's last solution (the dry
            // pond at its bottom, the others on at their last flows): the
            // state shown is the network solved at them, at that moment.
            const int nb = m.NumBalsas;
            std::vector<float> nivel(static_cast<std::size_t>(nb) + 1), volumen(nivel.size());
            for (int i = 1; i <= nb; ++i) {
                nivel[static_cast<std::size_t>(i)] = t.BALSAS(i, 1);
                volumen[static_cast<std::size_t>(i)] = t.BALSAS(i, 3);
            }
            const float momento = t.INCT;
            const ArgumentosSolver antes = a;
            const MatrizF balsasAntes = t.BALSAS;
            const bool eraTibio = tibio;
            tibio = false;
            empaqueta(0.0f);
            tibio = eraTibio;
            for (int i = 1; i <= nb; ++i)
                t.BALSAS(i, 1) = nivel[static_cast<std::size_t>(i)];
            e.TIEMPO = e.ITERACION = e.MS = e.INFMS = 0;
            llama(paso);
            if (e.MS == 0 && Autocomprobacion::Aceptable({&t.BALSAS, nb})) {
                for (int i = 1; i <= nb; ++i) {
                    t.BALSAS(i, 1) = nivel[static_cast<std::size_t>(i)];
                    t.BALSAS(i, 3) = volumen[static_cast<std::size_t>(i)];
                }
            } else {
                // Not solved there: the step's own last answer stands.
                a = antes;
                t.BALSAS = balsasAntes;
                e.MS = e.INFMS = 0;
            }
            t.INCT = momento;
        }
        if (descuadrada != 0) {
            MsgBox("El nivel de la balsa " + m.Balsas[descuadrada].Id.Recortado() +
                       " no cuadra con el agua que ha entrado o salido de ella en el instante " +
                       formato::Entero(k) + ". El instante no se guarda y la evolución se detiene.",
                   Icono::Error);
            t.DetenerEvolucion = true;
            return;
        }
        RecogeResultadosInstante();
        for (int i = 1; i <= m.NumBombas; ++i) {
            const auto& b = m.Bombas[i];
            if (Calculo::AlturaNodoActual(b.TipoNodoInicial, b.IndNodoInicial) >
                Calculo::AlturaNodoActual(b.TipoNodoFinal, b.IndNodoFinal)) {
                MsgBox("Desbordamiento de la bomba " + b.Id.str(), Icono::Aviso);
                t.DetenerEvolucion = true;
                Calculo::OlvidaEstadoPrevio();
                return;
            }
        }
        // The next instant may start from this one.
        Calculo::AnotaEstadoPrevio(true);
        emisores.Quita();
        if (t.BalsaFueraDeLimites == 1) {
            t.DetenerEvolucion = true;
            return;
        }
        if (seca != 0) {
            // The alarm of the ponds' levels has not named it: say which pond
            // ran dry. The instant ends then and is shown with the others.
            Ui().Pita();
            MsgBox("La balsa " + m.Balsas[seca].Id.Recortado() + " se ha quedado vacía en el instante " +
                       formato::Entero(k) + ".",
                   Icono::Aviso);
            t.DetenerEvolucion = true;
            t.BalsaSeca = seca;
        }
        // A step that came back shortened ends the run; its caption counts
        // the whole intervals before it and its own length.
        const bool acortado = t.INCT != inct;
        const std::string titulo =
            acortado ? Alarmas::AcumulaTiempoEjecucion(static_cast<float>(k - 1) * inct + t.INCT, 1, ev.HIni,
                                                       ev.Mini)
                     : Alarmas::AcumulaTiempoEjecucion(t.INCT, k, ev.HIni, ev.Mini);
        if (!t.Fichero.Guarda(k, m, titulo, Alarmas::EstadosRed().NuAl, ajustes().DefDota))
            throw FalloEjecucion("No se pudo escribir el fichero " + Alarmas::RutaEstados().string());
        if (acortado || seca != 0) {
            t.InstanteFinalGuardado = true;
            Alarmas::EstadosRed().UltimoIntervalo = acortado ? t.INCT : 0.0f;
        }
        if (ev.AaA) {
            // Each instant's breakdown counts that instant's breaches only.
            Alarmas::DimensionaInfracciones(m);
            const int sinAlarma = LlamaGancho(Ganchos().VerificaAlarmas, 1);
            // A run that stops here asks nothing.
            if (sinAlarma == 0 && !ev.Igno && seca == 0 &&
                Ui().Pregunta("Ha saltado una alarma. ¿Desea continuar?", "Instante " + formato::Entero(k),
                              Botones::SiNo, Icono::Pregunta) == Respuesta::No)
                t.DetenerEvolucion = true;
        }
        if (acortado && seca == 0) {
            MsgBox("Se ha alcanzado una situación estacionaria en el instante " + formato::Entero(k) + ".",
                   Icono::Ninguno, "OMBREX");
            t.DetenerEvolucion = true;
        }
    }
}

std::string ContenidoCasos(int n) {
    const auto& pos = Alarmas::EstadosRed().PosicionesEstados;
    binario::Escritor e;
    e.Entero16(static_cast<std::int16_t>(n));
    for (int i = 1; i <= n; ++i) {
        const std::int64_t p =
            static_cast<std::size_t>(i) < pos.size() ? pos[static_cast<std::size_t>(i)] : 0;
        e.Entero32(static_cast<std::int32_t>(std::clamp<std::int64_t>(p, 0, 2147483647)));
    }
    return std::move(e.Datos());
}

void EjecutaEvolucionTemporal() {
    Red& r = red();
    EstadoTemporal& t = Evolucion();
    EstadoPrograma& ep = estado();
    EstadoCalculo& e = EstadoCalc();
    Alarmas::Estados& s = Alarmas::EstadosRed();
    DialogoEvolucion& ev = evolu();
    Enganches& g = Ganchos();
    const int n = ev.NumInt;

    t.NumIntervalos = n;
    t.IntervaloActual = 1;
    Avanza(1, n);
    Ui().Ocupado(true);
    ep.ModoCalculo = 2;
    // A pump's power counts only while the pattern and the rules run it.
    g.BombaParadaEnInstante = [](int i) {
        const MatrizF& b = Argumentos().LAS_BOMBAS;
        return i >= 1 && i <= b.Filas() && b(i, 12) == 0.0f;
    };

    GuardaDemandasBase();
    GuardaGruposConducciones();
    IniciaNivelesBalsas();
    std::string error;
    s.PosicionesEstados.assign(static_cast<std::size_t>(n) + 1, 0);
    s.NuAl = 0;
    if (!t.Fichero.Abre(Alarmas::RutaEstados(), &error)) {
        TerminaConFallo("No se pudo escribir el fichero " + Alarmas::RutaEstados().string() + "\n" + error);
        return;
    }
    t.BALSAS.Redimensiona(std::max(r.NumBalsas, 1), 5);
    t.DetenerEvolucion = false;
    t.BalsaFueraDeLimites = 0;
    t.BalsaSeca = 0;
    t.InstanteFinalGuardado = false;
    s.UltimoIntervalo = 0;
    e.InformeAlarmas.clear();
    LlamaGancho(g.VaciaListadoAlarmas);

    try {
        while (t.IntervaloActual <= n && !t.DetenerEvolucion) {
            const int k = t.IntervaloActual;
            e.PasTot = k;
            Avanza(k, n);
            AplicaPatron(k);
            AplicaConsignas(k);
            CalculaInstante();
            ++t.IntervaloActual;
            if (Ui().ProcesaEventos()) PulsaCancelar();
        }
    } catch (const FalloEjecucion& f) {
        TerminaConFallo(f.what());
        return;
    } catch (const std::exception& x) {
        TerminaConFallo(std::string("Error en la rutina de cálculo\n") + x.what());
        return;
    }

    Ui().Ocupado(false);
    RestauraDemandasBase();
    RestauraGruposConducciones();
    const bool cerrado = t.Fichero.Cierra();
    const auto casos = carpetas::Trabajo() / "Casos.tmp";
    std::string fallo;
    if (!cerrado || !EscribeFicheroSeguro(casos, ContenidoCasos(n), &fallo)) {
        TerminaConFallo("No se pudo escribir el fichero " +
                        (cerrado ? casos.string() + "\n" + fallo : Alarmas::RutaEstados().string()));
        return;
    }
    t.PasesReales = n;

    // A stopped run whose states are not shown: results dropped, and the map
    // (last drawn with the stopping instant's open and closed items) redrawn.
    auto Abandona = [&] {
        ep.ModoResultados = 0;
        ep.ModoCalculo = 0;
        ep.EvolucionEnCurso = false;
        t.HayCopias = false;
        Ui().Progreso(0, 0);
        LlamaGancho(g.DibujaMapa);
    };
    int estados = n;
    if (t.DetenerEvolucion) {
        Ui().Pita();
        RestauraCopias();
        // The instant that stopped the run by coming back shortened was
        // saved: it is offered too.
        const int offered = t.IntervaloActual - (t.InstanteFinalGuardado ? 1 : 2);
        if (offered < 1) {
            MsgBox("No se ha completado con éxito la evolución", Icono::Aviso,
                   "Instante " + formato::Entero(t.IntervaloActual - 1));
            Abandona();
            return;
        }
        // Every instant was reached, the last one sooner than a whole interval.
        const std::string pregunta =
            offered >= n ? "Se han completado los " + formato::Entero(n) +
                               " pases, el último más corto que los demás.\n\r¿Desea ver la evolución de la red?"
                         : "No se ha completado con éxito la evolución.\n\rSólo se han completado " +
                               formato::Entero(offered) + " pases de los " + formato::Entero(n) +
                               " necesarios.\n\r¿Desea ver la evolución de la red hasta este momento?";
        const Respuesta resp = Ui().Pregunta(pregunta, "Ombrex", Botones::SiNo, Icono::Pregunta);
        if (resp != Respuesta::Si) {
            Abandona();
            return;
        }
        t.PasesReales = offered;
        estados = offered;
    }

    ep.ModoResultados = 1;
    ep.TipoResultados = 2;
    s.NuAl = estados;
    Ui().Progreso(0, 0);
    if (Ventanas().MuestraEstados) {
        Ventanas().MuestraEstados(estados);
    } else {
        Alarmas::LeeCasoMalo(1);
    }
    LlamaGancho(Ventanas().BotonesResultados, true);
}

} // namespace ombrex::Temporal
