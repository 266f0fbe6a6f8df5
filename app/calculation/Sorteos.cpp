/*
 * Decides at random which consumption points of the network carry demand, and runs whole series of
 * such draws through the steady-state calculation. A draw counts the points by TipoProb, works out
 * how many must open, sets drawable demands to zero and restores DemandaAnterior on the chosen
 * points. Aplicar does this once for the window; EjecutaSeries repeats draw and calculation pass
 * after pass, then adds the report and the statistics. The random generator, the hooks, the series
 * table and the working lists are function-local statics, so they are shared by all callers and
 * keep their state between draws.
 */
#include "Sorteos.h"

#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "Enganches.h"
#include "Estadistic.h"
#include "EstadoCalculo.h"
#include "EstadoLeyenda.h"
#include "EstadosGuardados.h"
#include "FicheroSeguro.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "Mascaras.h"
#include "Module3.h"
#include "NUMEROS.h"
#include "ParametrosCalculo.h"
#include "ficheros_binario.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <random>

namespace ombrex::sorteos {

// ---- Random numbers --------------------------------------------------------------

namespace {

// A fixed seed makes the sequence repeatable: the same draws in the same order after a start or a
// ReiniciaAleatorio open the same points.
constexpr std::uint32_t kSemilla = 20240611u;

// The generator and its optional replacement live side by side, so removing the replacement
// resumes the generator where it had stopped.
struct Fuente {
    std::mt19937 generador{kSemilla};
    std::function<float()> sustituta;
};
Fuente& LaFuente() {
    static Fuente f;
    return f;
}

} // namespace

// Dropping 8 of the 32 bits leaves an integer that a float holds exactly, so nothing rounds up to
// 1. The largest result is 16777215 / 16777216. An installed replacement is returned unchecked and
// must keep to [0, 1) itself.
float Aleatorio() {
    Fuente& f = LaFuente();
    if (f.sustituta) return f.sustituta();
    return static_cast<float>(f.generador() >> 8) * (1.0f / 16777216.0f);
}

// Reseeds the generator only; an installed replacement stays in force and keeps its own position.
void ReiniciaAleatorio() {
    LaFuente().generador.seed(kSemilla);
}

void EstableceFuenteAleatoria(std::function<float()> fuente) {
    LaFuente().sustituta = std::move(fuente);
}

EnlacesSorteo& Enlaces() {
    static EnlacesSorteo e;
    return e;
}

EnlacesSerie& EnlacesEncadenados() {
    static EnlacesSerie e;
    return e;
}

// ---- Counting ----------------------------------------------------------------

namespace {

// Every known-consumption node, then every hydrant: (kind, index, record fields).
template <class F> void CadaPunto(const Red& r, F f) {
    // Network arrays are used from index 1. The visiting order fixes which point receives which
    // random number, so changing it changes the draws obtained from the same seed.
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        const auto& n = r.NodosConsumoConocido[i];
        f(CodigoTipoNodo::NodoConsumoConocido, i, n.TipoProb, n.Demanda, n.Probabilidad, n.Id);
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        const auto& n = r.Hidrantes[i];
        f(CodigoTipoNodo::Hidrante, i, n.TipoProb, n.Demanda, n.Probabilidad, n.Id);
    }
}

// Returns a reference so that Cierra and Abre write straight into the network. Any kind other than
// Hidrante is taken as a known-consumption node.
float& Demanda(Red& r, int tipo, int i) {
    return tipo == CodigoTipoNodo::Hidrante ? r.Hidrantes[i].Demanda : r.NodosConsumoConocido[i].Demanda;
}
float DemandaAnterior(const Red& r, int tipo, int i) {
    return tipo == CodigoTipoNodo::Hidrante ? r.Hidrantes[i].DemandaAnterior
                                            : r.NodosConsumoConocido[i].DemandaAnterior;
}

// The drawable points in position order.
struct Punto {
    // The kind and the 1-based index together identify a point, because nodes and hydrants are
    // numbered separately.
    int tipo, indice;
    float probabilidad;
};
// Refills the caller's vector; clearing it keeps its capacity, which spares an allocation at each
// pass of a series. Points fixed open or closed are left out, so a draw never touches their
// demand.
void Sorteables(const Red& r, std::vector<Punto>& v) {
    v.clear();
    CadaPunto(r, [&](int tipo, int i, std::int16_t tp, float, float prob, const TextoId&) {
        if (tp == 0) v.push_back({tipo, i, prob});
    });
}
std::vector<Punto> Sorteables(const Red& r) {
    std::vector<Punto> v;
    Sorteables(r, v);
    return v;
}

// The homogeneous draw's working lists, kept from one draw to the next: a
// series draws hundreds of times over the same points.
struct Trabajo {
    // The three lists run over the same positions: claves[k] belongs to puntos[k], and orden holds
    // such positions k.
    std::vector<Punto> puntos;
    std::vector<float> claves;
    std::vector<std::size_t> orden;
};
// One shared instance, so two homogeneous draws must not overlap in time.
Trabajo& TrabajoSorteo() {
    static Trabajo t;
    return t;
}

// Zeroes the demand only where DemandaAnterior holds a value that Abre can bring back; with a zero
// there the current demand is left alone.
void Cierra(Red& r, const Punto& p) {
    if (DemandaAnterior(r, p.tipo, p.indice) != 0) Demanda(r, p.tipo, p.indice) = 0;
}
// Draws read DemandaAnterior and never write it, so a point can be closed and reopened over many
// passes without losing its demand.
void Abre(Red& r, const Punto& p) {
    Demanda(r, p.tipo, p.indice) = DemandaAnterior(r, p.tipo, p.indice);
}

// How many drawable points this draw opens; -1 after the refusal of a single draw.
int PorAbrir(const Recuento& c, double p, bool encadenado) {
    // The percentage applies to drawable and always-open points together, and the always-open ones
    // are then subtracted. With 10 drawable, 5 always open and 40 percent, the total is 6 and one
    // drawable point opens; with 20 percent the total is 3, the difference is -2 and a single draw
    // is refused.
    const int total = TotalAbiertos(c.NumSorteables + c.NumAbiertosSeguro, p);
    const int n = total - c.NumAbiertosSeguro;
    if (n >= 0) return n;
    if (encadenado) return 0;
    Ui().Pita();
    MsgBox("No puede haber en total " + formato::Entero(total) + " nodos abiertos,\n\rporque ya hay " +
               formato::Entero(c.NumAbiertosSeguro) + " nodos siempre abiertos",
           Icono::Informacion);
    return -1;
}

} // namespace

// Always-open points count in Abiertos whatever their demand, while always-closed ones stay out of
// Cerrados. A TipoProb other than 0, 1 or -1 is counted nowhere.
Recuento CuentaSorteables(const Red& r) {
    Recuento c;
    CadaPunto(r, [&](int, int, std::int16_t tp, float demanda, float, const TextoId&) {
        if (tp == 0) {
            ++c.NumSorteables;
            if (demanda > 0)
                ++c.Abiertos;
            else
                ++c.Cerrados;
        } else if (tp == 1) {
            ++c.NumAbiertosSeguro;
            ++c.Abiertos;
        } else if (tp == -1) {
            ++c.NumCerradosSeguro;
        }
    });
    return c;
}

// Rounds down, so 7 points at 50 percent give 3.
int TotalAbiertos(int puntos, double p) {
    return static_cast<int>(std::floor(static_cast<double>(puntos) * p / 100.0));
}

// Gives each drawable point one random key and opens the n points with the smallest keys, so every
// point has the same chance. The count of random numbers used equals the count of drawable points,
// whatever the percentage.
Resultado SorteoHomogeneo(Red& r, double p, bool encadenado) {
    const Recuento c = CuentaSorteables(r);
    if (c.NumSorteables == 0) return Resultado::SinSorteables;
    // The refusal comes before any point is closed: a refused draw changes nothing.
    const int n = PorAbrir(c, p, encadenado);
    if (n < 0) return Resultado::Rechazado;
    Trabajo& t = TrabajoSorteo();
    const std::vector<Punto>& puntos = t.puntos;
    Sorteables(r, t.puntos);
    std::vector<float>& claves = t.claves;
    claves.resize(puntos.size());
    // Everything drawable is closed first, so nothing of the previous draw remains open beside the
    // new choice.
    for (std::size_t k = 0; k < puntos.size(); ++k) {
        claves[k] = Aleatorio();
        Cierra(r, puntos[k]);
    }
    // The n smallest keys open; among equal keys the first position goes first.
    // Which points open is all that counts (each opens on its own), so the n
    // are picked without putting them in order.
    std::vector<std::size_t>& orden = t.orden;
    // The previous draw left this list rearranged, so it is filled again with 0, 1, 2 and so on.
    orden.resize(puntos.size());
    for (std::size_t k = 0; k < orden.size(); ++k)
        orden[k] = k;
    // A percentage above 100 would ask for more points than exist; the limit keeps the loop below
    // inside the list.
    const std::size_t abre = std::min<std::size_t>(static_cast<std::size_t>(n), orden.size());
    // With none or all to open there is nothing to choose, and with none abre - 1 would wrap
    // around. Otherwise the chosen positions end up in the first abre places: keys 0.7, 0.2, 0.5,
    // 0.2 with two to open give positions 1 and 3.
    if (abre > 0 && abre < orden.size())
        std::nth_element(orden.begin(), orden.begin() + static_cast<std::ptrdiff_t>(abre - 1), orden.end(),
                         [&](std::size_t a, std::size_t b) {
                             // The position breaks ties, which makes the order total and the
                             // chosen set independent of how nth_element works inside.
                             return claves[a] < claves[b] || (claves[a] == claves[b] && a < b);
                         });
    for (std::size_t k = 0; k < abre; ++k)
        Abre(r, puntos[orden[k]]);
    // A chained pass leaves the map alone; redrawing is left to the hooks called after the series.
    if (!encadenado) LlamaGancho(Ganchos().DibujaMapa);
    return Resultado::Hecho;
}

// Looks at points of every TipoProb, so a fixed point with -1 also stops the draw. The answer
// stays false even when the user accepts and the dialog opens, so the draw has to be requested
// again.
bool ProbabilidadesActivadas(const Red& r) {
    bool activadas = true;
    CadaPunto(r, [&](int tipo, int i, std::int16_t, float, float prob, const TextoId& id) {
        // The visit cannot be cut short, so this return skips the remaining points and keeps the
        // question to a single one.
        if (!activadas || prob != -1.0f) return;
        activadas = false;
        const bool hidrante = tipo == CodigoTipoNodo::Hidrante;
        Ui().Pita();
        const std::string texto = hidrante ? "No está activada la probabilidad del hidrante " +
                                                 id.Recortado() + "\n\r¿Desea abrir este hidrante?"
                                           : "No está activada la probabilidad del nodo " + id.Recortado() +
                                                 "\n\r¿Desea abrir este nodo?";
        if (Ui().Pregunta(texto, "Ombrex", Botones::AceptarCancelar,
                          hidrante ? Icono::Ninguno : Icono::Pregunta) == Respuesta::Aceptar)
            LlamaGancho(Enlaces().AbreNodo, tipo, i);
    });
    return activadas;
}

// Draws without replacement, with a chance proportional to Probabilidad. Each opened point takes
// one random number, and its weight then leaves the cumulative table. With weights 1, 3, 2 the
// table is 1, 4, 6; a random 0.5 gives x = 3 and picks the second point. The table then reads 1,
// 1, 3 with total 3.
Resultado SorteoProbabilidadesDistintas(Red& r, double p, bool encadenado) {
    // Asked at every pass of a series too; the pass then runs with the
    // demands as they are.
    if (!ProbabilidadesActivadas(r)) return Resultado::Rechazado;
    const Recuento c = CuentaSorteables(r);
    if (c.NumSorteables == 0) return Resultado::SinSorteables;
    const int n = PorAbrir(c, p, encadenado);
    if (n < 0) return Resultado::Rechazado;
    const std::vector<Punto> puntos = Sorteables(r);
    const std::size_t m = puntos.size();
    // Cumulative weights; a negative probability weighs nothing.
    std::vector<float> peso(m), acumulado(m + 1, 0.0f);
    std::vector<bool> abierto(m, false);
    float total = 0.0f;
    for (std::size_t k = 0; k < m; ++k) {
        // Points of zero weight are closed with the rest and cannot be chosen, so fewer than n
        // points may open.
        peso[k] = puntos[k].probabilidad > 0 ? puntos[k].probabilidad : 0.0f;
        acumulado[k + 1] = acumulado[k] + peso[k];
        total += peso[k];
        Cierra(r, puntos[k]);
    }
    for (int veces = 0; veces < n; ++veces) {
        const float x = Aleatorio() * total;
        std::size_t elegido = m, ultimo = m;
        for (std::size_t k = 0; k < m; ++k) {
            // An opened point has a slot of zero width but could still match x at its edge, so it
            // is skipped explicitly.
            if (abierto[k] || !(peso[k] > 0)) continue;
            // Remembers the last eligible slot as the fallback for an x that no slot reaches.
            ultimo = k;
            if (acumulado[k + 1] >= x) {
                elegido = k;
                break;
            }
        }
        // Rounding can leave x above every slot still open: the last of them.
        if (elegido == m) elegido = ultimo;
        if (elegido == m) break; // nothing left to open
        Abre(r, puntos[elegido]);
        abierto[elegido] = true;
        total -= peso[elegido];
        // Shifts the slots from the chosen one onwards down by its weight, which closes the gap;
        // earlier slots are unaffected.
        for (std::size_t k = elegido + 1; k <= m; ++k)
            acumulado[k] -= peso[elegido];
    }
    if (!encadenado) LlamaGancho(Ganchos().DibujaMapa);
    return Resultado::Hecho;
}

// ---- The window ------------------------------------------------------------------

std::string MotivoSinSorteo(const Red& r) {
    // The inverse-design test comes first, so its reason is the one given when such a network also
    // lacks nodes and hydrants.
    if (r.NumNodosDobleCondicion > 0 || r.NumNodosSinCondicion > 0 || r.NumElesks > 0)
        return "No es posible efectuar sorteos en redes con diseño inverso";
    if (r.NumNodosConsumoConocido == 0 && r.NumHidrantes == 0) return "No hay hidrantes en esta red";
    return {};
}

void LlenaFormulario(const Red& r, FormularioSorteo& f) {
    const Recuento c = CuentaSorteables(r);
    f.Label2 = "Nodos incondicionalmente abiertos: " + formato::Entero(c.NumAbiertosSeguro);
    f.Label3 = "Nodos incondicionalmente cerrados: " + formato::Entero(c.NumCerradosSeguro);
    f.Label4 = "Nodos \"sorteables\": " + formato::Entero(c.NumSorteables);
    const int suma = c.Abiertos + c.Cerrados;
    // The bar runs from -100 to 0, hence the sign. With 3 open and 4 closed the share is 42.86,
    // rounded down to cant = -42 and shown as 42 %. Without points the division is skipped and the
    // bar stands at 0.
    f.cant = suma == 0 ? 0 : -static_cast<int>(std::floor(100.0 * c.Abiertos / suma));
    f.Label1 = formato::Entero(-f.cant) + " %";
    f.Label5 = "Nodos abiertos: " + formato::Entero(c.Abiertos) +
               "\n\r\n\rNodos cerrados: " + formato::Entero(c.Cerrados);
}

// Only previews the counts for the new position; no demand changes until Aplicar. The number to
// open includes the always-open points.
void CambiaBarra(FormularioSorteo& f, int valor) {
    f.cant = std::clamp(valor, -100, 0);
    const Recuento c = CuentaSorteables(red());
    const int puntos = c.NumSorteables + c.NumAbiertosSeguro;
    const int abrir = TotalAbiertos(puntos, Porcentaje(f));
    f.Label1 = formato::Entero(std::abs(f.cant)) + " %";
    f.Label5 = "Nodos a abrir: " + formato::Entero(abrir) +
               "\n\r\n\rNodos a cerrar: " + formato::Entero(puntos - abrir);
}

namespace {

// The draw window outlives the network: with none open (or one without
// nodes) its commands draw and calculate nothing, and say so once.
bool HayNodos() {
    if (Module3::NumNodos(red()) > 0) return true;
    Ui().Pita();
    MsgBox("No existen nodos en esta red", Icono::Aviso);
    return false;
}

} // namespace

void Aplicar(double p, bool homogeneas) {
    if (!HayNodos()) return;
    // Earlier results no longer match the demands about to change, so they are invalidated before
    // the draw.
    estado().ModoResultados = 0;
    LlamaGancho(Enlaces().CierraResultados);
    auto sortea = [&] {
        if (homogeneas)
            SorteoHomogeneo(red(), p, false);
        else
            SorteoProbabilidadesDistintas(red(), p, false);
    };
    if (Opciones().Automatico) {
        sortea();
        MDIMain::calcula_Click();
    } else {
        // This redraw happens even if the draw is then refused; a completed single draw redraws
        // the map again by itself.
        LlamaGancho(Ganchos().DibujaMapa);
        sortea();
    }
}

// ---- Series ------------------------------------------------------------------------

std::vector<Serie>& Series() {
    static std::vector<Serie> s;
    return s;
}

std::string LineaSerie(const Serie& s) {
    return "Num = " + formato::Entero(s.Num) + ";   % = " + mascara::General(s.Porcentaje);
}

// Writes to s only when both texts pass, so a failed check leaves the caller's series intact. The
// negated range test on the percentage also rejects a NaN, and the limit of 100 makes the
// narrowing to 16 bits harmless.
bool SerieValida(const std::string& numero, const std::string& porcentaje, Serie* s) {
    const auto n = NUMEROS::LeeNumero(numero);
    const auto p = NUMEROS::LeeNumero(porcentaje);
    if (!n || !p) return false;
    if (*n != std::floor(*n) || *n < 1 || *n > 100 || !(*p >= 0 && *p <= 100)) return false;
    if (s) *s = Serie{static_cast<std::int16_t>(*n), *p};
    return true;
}

bool AnadeSerie(const Serie& s) {
    // The comparison is not a plain equality because a file may load MaxSeries entries, one more
    // than can be added by hand.
    if (Series().size() >= MaxSeriesAnadidas) {
        Ui().Pita();
        return false;
    }
    Series().push_back(s);
    return true;
}

void EliminaSerie(int pos) {
    auto& v = Series();
    if (pos < 0 || static_cast<std::size_t>(pos) >= v.size()) return;
    v.erase(v.begin() + pos);
}

// Writes a 4-byte version and a 2-byte count, then 6 bytes per series, so three series take 24
// bytes. LeeBytesSeries relies on this layout.
std::string BytesSeries(const std::vector<Serie>& s, float version) {
    binario::Escritor w;
    w.Single(version);
    w.Entero16(static_cast<std::int16_t>(s.size()));
    for (const Serie& x : s) {
        w.Entero16(x.Num);
        w.Single(x.Porcentaje);
    }
    return w.Datos();
}

// Accepts the data only if the size agrees exactly with the stored count and each series is in
// range. The version is read just to step over it.
bool LeeBytesSeries(const std::string& datos, std::vector<Serie>& s) {
    if (datos.size() < 6 || (datos.size() - 6) % 6 != 0) return false;
    try {
        binario::Lector l(datos);
        l.Single();
        const int n = l.Entero16();
        if (n < 0 || n > MaxSeries || static_cast<std::size_t>(n) * 6 + 6 != datos.size()) return false;
        // Series are collected apart and moved into s at the end, so a bad entry halfway leaves
        // the existing table as it was.
        std::vector<Serie> v;
        for (int k = 0; k < n; ++k) {
            Serie x;
            x.Num = l.Entero16();
            x.Porcentaje = l.Single();
            if (x.Num < 1 || x.Num > 100 || !(x.Porcentaje >= 0 && x.Porcentaje <= 100)) return false;
            v.push_back(x);
        }
        s = std::move(v);
        return true;
    } catch (const binario::ErrorLectura&) {
        return false;
    }
}

bool GuardaSeries(const std::string& ruta) {
    // An empty table counts as success: nothing is written and no question is asked.
    if (Series().empty()) return true;
    std::error_code ec;
    // The error_code overload keeps a failed lookup from throwing; it then counts as not existing
    // and the write reports its own error.
    if (std::filesystem::exists(ruta, ec) &&
        Ui().Pregunta("El fichero " + ruta + " ya existe. ¿Desea reemplazarlo?", "Ombrex", Botones::SiNo,
                      Icono::Pregunta) != Respuesta::Si)
        return false;
    std::string error;
    if (!EscribeFicheroSeguro(ruta, BytesSeries(Series(), red().VersionRed), &error)) {
        MsgBox("No se pudo escribir el fichero " + ruta + "\n" + error, Icono::Error);
        return false;
    }
    return true;
}

bool AbreSeries(const std::string& ruta) {
    std::string datos, error;
    // Cleared so that a value left by an earlier call is not reported as the cause. If the read
    // fails without setting errno, ENOENT is shown.
    errno = 0;
    const bool leido = LeeFicheroEntero(ruta, datos, &error);
    // Parsing is attempted only after a complete read, and on either failure the current series
    // table is kept.
    if (!leido || !LeeBytesSeries(datos, Series())) {
        Ui().Pita();
        const int numero = leido ? 62 : (errno ? errno : ENOENT);
        if (leido) error = "La entrada ha sobrepasado el final del archivo o no es válida";
        MsgBox("No se pudo abrir.\n Error " + std::to_string(numero) + " " + error + "\n" + ruta);
        return false;
    }
    return true;
}

// ---- The run -----------------------------------------------------------------------

std::string AnadidosInforme(const Red& r, const std::vector<std::int32_t>& infracciones, bool hayValidos) {
    std::string s = "\r\nDesglose de infracciones por componentes:\r\n";
    const Alarmas::BloquesInfraccion b = Alarmas::Bloques(r);
    // Skips slots outside the vector and components without infractions. The blocks start at b's
    // offsets and indices at 1, so component i of a block sits at offset + i - 1.
    auto linea = [&](const char* rotulo, const TextoId& id, int ranura) {
        if (ranura < 0 || static_cast<std::size_t>(ranura) >= infracciones.size()) return;
        const std::int32_t n = infracciones[static_cast<std::size_t>(ranura)];
        if (n != 0)
            s += std::string(rotulo) + id.Recortado() + ": " + formato::Entero(n) + " infracciones\r\n";
    };
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        linea(" - Consumo Conocido ", r.NodosConsumoConocido[i].Id, b.Consumo + i - 1);
    for (int i = 1; i <= r.NumHidrantes; ++i)
        linea(" - Hidrante Regulador ", r.Hidrantes[i].Id, b.Hidrante + i - 1);
    for (int i = 1; i <= r.NumEmisores; ++i) {
        // An emitter is listed under the Id of its pipe; an index outside the pipes gives an empty
        // Id instead of reading past the array.
        const int t = r.Emisores[i].IndConduccion;
        linea(" - Emisor ", t >= 1 && t <= r.NumConducciones ? r.Conducciones[t].Id : TextoId{},
              b.Emisor + i - 1);
    }
    for (int i = 1; i <= r.NumConducciones; ++i)
        linea(" - Conducción ", r.Conducciones[i].Id, b.Tubo + i - 1);
    for (int i = 1; i <= r.NumBombas; ++i)
        linea(" - Bomba ", r.Bombas[i].Id, b.Bomba + i - 1);
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i)
        linea(" - Válvula ", r.ValvulasRegulacion[i].Id, b.Valvula + i - 1);

    s += "\r\nNodos con presiones mínimas menores\r\n(en escenarios válidos):\r\n";
    // Without a valid pass the minima would be an earlier run's: none listed.
    if (!hayValidos) return s;
    struct Entrada {
        bool hidrante;
        int indice;
        float valor;
    };
    std::array<Entrada, 5> tabla;
    // The value 999999 marks a free row, and a pressure has to be below it to enter the table.
    tabla.fill({false, 0, 999999.0f});
    // Keeps the five lowest pressures in ascending order by insertion, and the last row drops off.
    // Pressures 30, 12, 25 end as 12, 25, 30. The strict comparison leaves equal pressures in
    // visiting order, nodes before hydrants.
    auto mete = [&](bool hidrante, int i, float v) {
        for (std::size_t k = 0; k < tabla.size(); ++k)
            if (v < tabla[k].valor) {
                for (std::size_t j = tabla.size() - 1; j > k; --j)
                    tabla[j] = tabla[j - 1];
                tabla[k] = {hidrante, i, v};
                return;
            }
    };
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        mete(false, i, r.NodosConsumoConocido[i].MinPresion);
    for (int i = 1; i <= r.NumHidrantes; ++i)
        mete(true, i, r.Hidrantes[i].MinPresion);
    for (const Entrada& e : tabla) {
        // Free rows are all at the end, so the first one ends the list.
        if (e.valor == 999999.0f) break;
        const TextoId& id = e.hidrante ? r.Hidrantes[e.indice].Id : r.NodosConsumoConocido[e.indice].Id;
        s += std::string(e.hidrante ? " - Hidrante Regulador " : " - Consumo Conocido ") + id.Recortado() +
             ": " + mascara::General(e.valor) + " mca\r\n";
    }
    return s;
}

namespace {

// A series that ends early: its states file closed and its results dropped.
void TerminaAntes(bool quitaResultados) {
    Alarmas::EstadoAlarmas& a = Alarmas::EstadoAlarm();
    if (a.Fichero.Abierto()) a.Fichero.Cierra();
    EstadoPrograma& ep = estado();
    if (quitaResultados) {
        ep.ModoResultados = 0;
        ep.ModoCalculo = 0;
        ep.VistaSorteoEncadenado = false;
    }
    Ui().Progreso(0, 0);
    Ui().Ocupado(false);
}

// One pass's calculation; a network that cannot be packed counts as a failed pass.
void CalculaPase() {
    try {
        Calculo::CalculaRegimenPermanente();
    } catch (const std::exception&) {
        EstadoCalculo& e = EstadoCalc();
        const std::string linea =
            "Pase " + formato::Entero(e.PasTot) + " : Error en la rutina de cálculo\r\n";
        e.InformeAlarmas += linea;
        LlamaGancho(Ganchos().AnadeListadoAlarmas, linea);
        ++e.NumErroresCalculo;
    }
}

// The report grows by about as much every pass: its room for the whole
// series is taken at once rather than doubled (and copied) again and again.
void ReservaInforme(EstadoCalculo& e, int pases) {
    std::string& s = e.InformeAlarmas;
    // Does nothing until a pass has been counted, which also avoids a division by zero, nor while
    // the text fills at most half its capacity.
    if (e.PasTot < 1 || s.size() <= s.capacity() / 2) return;
    // Average length per pass times the number of passes, plus a quarter: 40000 characters after
    // 10 of 100 passes reserve 500000.
    const std::size_t prevision =
        s.size() / static_cast<std::size_t>(e.PasTot) * static_cast<std::size_t>(pases) * 5 / 4;
    if (prevision > s.capacity()) s.reserve(prevision);
}

} // namespace

// The statistics hook reads NumSorteosValidos when it is called, not when it is installed, so it
// sees the current pass's count.
void InstalaGanchos() {
    Ganchos().VerificaAlarmas = [] { return Alarmas::VerificaAlarmas(); };
    Ganchos().AcumulaEstadisticas = [] {
        Estadistic::AcumulaEstadisticas(red(), EstadoCalc().NumSorteosValidos);
    };
}

// Prepares the counters, draws and calculates each pass, then writes the report and the
// statistics. Terminada becomes true only once the summary is reached, so an early return leaves
// it false; Pases may already be set by then.
ResultadoSerie EjecutaSeries(const std::vector<Serie>& series, const OpcionesSerie& o) {
    ResultadoSerie res;
    EstadoPrograma& ep = estado();
    EstadoCalculo& e = EstadoCalc();
    Alarmas::EstadoAlarmas& al = Alarmas::EstadoAlarm();
    Alarmas::Estados& est = Alarmas::EstadosRed();
    Red& r = red();

    // Not a pass, not a question, not a states file without a network.
    if (!HayNodos()) return res;
    ep.VistaSorteoEncadenado = true;
    est.NuAl = 0;
    int n = 0;
    for (const Serie& s : series)
        n += std::max<int>(0, s.Num);
    res.Pases = n;
    if (n == 0) return res;

    est.PosicionesEstados.assign(static_cast<std::size_t>(n) + 1, 0);
    Ui().Progreso(1, n);
    Ui().Ocupado(true);
    if (o.GuardarCasosCriticos) {
        std::string error;
        if (!al.Fichero.Abre(Alarmas::RutaEstados(), &error)) {
            MsgBox("No se pudo escribir el fichero " + Alarmas::RutaEstados().string() + "\n" + error,
                   Icono::Error);
            TerminaAntes(true);
            return res;
        }
    }
    ep.ModoCalculo = 1;
    // Counters and report are shared with the calculation, so they are reset before the first pass
    // or the previous run would be added in.
    e.NumSorteosValidos = 0;
    e.InformeAlarmas.clear();
    LlamaGancho(Ganchos().VaciaListadoAlarmas);
    e.PasTot = 0;
    e.NumErroresCalculo = 0;
    e.BombaDesbordada = false;

    Alarmas::DimensionaInfracciones(r);
    int progreso = 1;
    bool parada = false;
    std::optional<Calculo::SerieEmpaquetada> paquete;
    // Its lifetime covers the pass loop and ends before the report and the statistics, also when
    // the series stops early.
    paquete.emplace();
    for (const Serie& s : series) {
        for (int k = 0; k < s.Num && !parada; ++k) {
            if (o.Homogeneas)
                SorteoHomogeneo(r, s.Porcentaje, true);
            else
                SorteoProbabilidadesDistintas(r, s.Porcentaje, true);
            // Counted before the calculation because CalculaPase puts this number in its error
            // line and ReservaInforme divides by it.
            ++e.PasTot;
            ep.ModoCalculo = 1;
            CalculaPase();
            ReservaInforme(e, n);
            if (e.MS == -24 || e.BombaDesbordada) parada = true;
            // Wraps to 0 instead of reaching n: four passes show 2, 3, 0 and 1.
            progreso = progreso + 1 >= n ? 0 : progreso + 1;
            Ui().Progreso(progreso, n);
        }
        if (parada) break;
    }
    paquete.reset();
    if (parada) {
        // Both causes stop the series, but only MS == -24 discards the results. The pump flag is
        // cleared so that it does not outlast this run.
        const bool aislados = e.MS == -24;
        e.BombaDesbordada = false;
        TerminaAntes(aislados);
        return res;
    }
    const std::string anadidos = AnadidosInforme(r, al.Infracciones, e.NumSorteosValidos > 0);
    e.InformeAlarmas += anadidos;
    LlamaGancho(Ganchos().AnadeListadoAlarmas, anadidos);
    Ui().Progreso(0, n);

    res.Terminada = true;
    res.Resumen = "Número de pases: " + formato::Entero(n) +
                  "         Número de éxitos: " + formato::Entero(e.NumSorteosValidos) +
                  "         Errores de cálculo: " + formato::Entero(e.NumErroresCalculo);
    LlamaGancho(EnlacesEncadenados().MuestraResumen, res.Resumen);
    LlamaGancho(EnlacesEncadenados().Espera, 2.592);
    // The states file is closed before the critical-case browser can be opened further down.
    if (o.GuardarCasosCriticos && al.Fichero.Abierto()) al.Fichero.Cierra();
    ep.TipoResultados = 0;

    // If every pass ended in error there is nothing to average or browse, so the run ends before
    // the statistics.
    if (e.NumSorteosValidos == 0 && e.NumErroresCalculo == e.PasTot) {
        MsgBox("Todos los casos han dado error", Icono::Aviso);
        ep.ModoResultados = 0;
        Ui().Progreso(0, 0);
        Ui().Ocupado(false);
        return res;
    }
    Estadistic::CalculaMedias(r, e.NumSorteosValidos);
    Estadistic::ClasesAutomaticas(leyenda::Leyenda());
    Estadistic::CalculaClasesEstadisticas(r, leyenda::Leyenda());

    // Passes that are neither valid nor failed are the critical ones: 100 passes with 80 valid and
    // 5 errors leave 15. They are reported only if their states were saved.
    res.CasosCriticos = n - e.NumSorteosValidos - e.NumErroresCalculo > 0 && o.GuardarCasosCriticos;
    Ui().Progreso(0, 0);
    Ui().Ocupado(false);
    Ui().ProcesaEventos();
    if (res.CasosCriticos && e.NumSorteosValidos > 0)
        LlamaGancho(EnlacesEncadenados().MuestraHerramientaSorteo);

    if (e.NumSorteosValidos == 0) {
        if (!o.GuardarCasosCriticos) {
            MsgBox("Solo hay casos críticos y no se han guardado. Si desea visualizarlos debe\n\raccionar la "
                   "opcion : "
                   "Guardar casos críticos de la pantalla de alarmas.",
                   Icono::Informacion);
            ep.ModoResultados = 0;
            ep.ModoCalculo = 0;
            LlamaGancho(EnlacesEncadenados().DibujaMapa);
            return res;
        }
        LlamaGancho(EnlacesEncadenados().AbreCasosCriticos);
    }
    // The flag is read again after events and hooks have run, so clearing it in one of them
    // suppresses the statistics view.
    if (ep.VistaSorteoEncadenado) LlamaGancho(EnlacesEncadenados().VistaEstadisticas);
    return res;
}

} // namespace ombrex::sorteos
