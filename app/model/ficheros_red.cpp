/*
 * Decodes a network file into Red and Ajustes and builds the file back from them. The version
 * number at the start picks a Disposicion, LectorRed reads by it, and LeeRedBytes decides which of
 * several readings holds; EscritorRed writes one fixed layout. The reader moves negative
 * coordinates to positive ones and notes each stored value, and the writer uses those notes, in
 * the same order, to give the stored values back. A field or coordinate added on one side
 * therefore needs its twin, at the same place, on the other. AbreRed and GuardaRed add file access
 * and messages.
 */
#include "ficheros_red.h"

#include "Capacidad.h"
#include "ColorNumero.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Module3.h"
#include "ReferenciasRed.h"
#include "bomba_curva.h"
#include "red_antigua.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ombrex::ficheros {

const char* const MensajeSoloLectura = "Error al guardar. El archivo de la red actual es de sólo lectura.\n"
                                       "Desactive ese atributo o guarde la red con otro nombre.";
const char* const MensajeErrorGuardar = "Error al guardar.";
const char* const MensajeReferenciasRotas =
    "Estos componentes hacen referencia a nodos o conducciones que no existen; el fichero no se ha modificado:";

namespace {

using binario::ErrorLectura;
using binario::Escritor;
using binario::Lector;

// Marks the block that carries the emitters' discharge law after the last
// value of the layout; it has no place of its own there.
constexpr char kEtiquetaLeyEmisores[] = "LEYEMIS1";
// Marks the block, after that one, that carries the whole labels of the
// regulated-pressure nodes: their field in the layout holds six characters
// of the ten a label may have, and two labels cut alike would come back as
// one. Written only when some label does not fit those six characters.
constexpr char kEtiquetaIdsPresion[] = "IDSPRES1";
// Length of both tags without their terminating null; a tag of another length would shift the
// count that follows it.
constexpr int kAnchoEtiqueta = 8;

// A variant file read with text lists in which some references do not hold:
// read in full, but it may be a file without lists read out of step.
struct RotasConListas : ErrorLectura {
    // The count travels with the exception so that LeeRedBytes can compare it with what the
    // reading without lists finds.
    explicit RotasConListas(std::size_t n) : ErrorLectura("referencia a un nodo inexistente"), numero(n) {}
    std::size_t numero;
};

// A count above the capacity in use: the message names the kind.
struct ExcedeCapacidad : ErrorLectura {
    // It derives from ErrorLectura, so a handler for it must stand before the one for
    // ErrorLectura, as in AbreRed; otherwise the message about the capacity would be lost in the
    // general one.
    ExcedeCapacidad(int maximo, std::string plural)
        : ErrorLectura("capacidad"), maximo(maximo), plural(std::move(plural)) {}
    ExcedeCapacidad(int maximo, int tipoElemento)
        : ExcedeCapacidad(maximo, NETS::PluralElemento(tipoElemento)) {}
    int maximo;
    std::string plural;
};

namespace E = CodigoTipoElemento;

// Narrowing a double outside the range of a single is undefined in C++, so such values are turned
// into infinities by hand: 1e39 gives +infinity. A NaN stays a NaN.
float ASingle(double d) {
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (d > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (d < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// The finite test comes first because an infinity equals its own truncation and would otherwise
// pass as whole.
bool EsEntero(double v) {
    return std::isfinite(v) && v == std::trunc(v);
}

// What a version holds, layout by layout.
struct Disposicion {
    float version = 35;
    // Set for versions 31, 32, 36, 37 and 38. It changes more than the record sizes: Desplaza
    // leaves a margin, the tail is read past instead of kept, and the shift is not taken off again
    // when saving.
    bool variante = false;
    // Matters to a variant only: 1 reads it with text lists and 2 without. The other layouts come
    // out the same for both values.
    int intento = 1;
    int emisores = 2;        // 0 none read, 1 short record (18 bytes), 2 full record
    bool goteros = true;     // drip-lateral section
    bool textosTramo = true; // emitter texts of every stretch
    bool datosCurva = true;  // pump curve data
    bool presionVapor = true;
    bool grupos = true;  // inverse-design group counts
    bool dobles = false; // coordinates as doubles
    bool listas = false; // text lists (variant, first attempt)
    // One more 16-bit integer closes each junction record. It is read only when the text lists are
    // read too, so the second attempt skips both.
    bool enteroUnion = false;
    bool extras = false;  // extra point records
    bool desplaza = true; // shift negative coordinates (the merge copies them as stored)
    // Read with text lists although some references do not hold: those
    // records are left out, as in any other layout.
    bool toleraRotas = false;
    // The emitters (by their place in the file) that are left out: the
    // shift is taken from the rest, as the saved network will give it.
    std::vector<int> emisoresFuera;

    // Builds the layout from the version alone, plus the attempt for variants. Version 34, for
    // example, has full emitter records and drip laterals, but no emitter texts in the stretches,
    // no curve data and no vapour pressure; version 36, first attempt, has lists, curve data and
    // group counts, but single coordinates. A number that fits no case, such as 29, gets no
    // emitter section, and LeeNodos refuses it if emitters are counted.
    static Disposicion De(float v, int intento) {
        Disposicion d;
        d.version = v;
        d.intento = intento;
        // The comparisons below are exact because LeeRedBytes lets only whole version numbers
        // through.
        const double w = v;
        if (w == 31 || w == 32 || w == 36 || w == 37 || w == 38) {
            d.variante = true;
            d.emisores = 2;
            d.goteros = false;
            d.textosTramo = false;
            d.datosCurva = w == 36;
            d.presionVapor = w >= 37;
            d.grupos = w >= 36;
            d.dobles = w >= 37;
            d.listas = intento != 2;
            d.enteroUnion = w != 31;
            d.extras = w == 32 || w >= 37;
            return d;
        }
        d.emisores = w == 30 ? 1 : (w >= 33 && w <= 35) ? 2 : 0;
        d.goteros = w >= 34;
        d.textosTramo = w > 34;
        d.datosCurva = w >= 35;
        d.presionVapor = w >= 35;
        d.grupos = w >= 35;
        return d;
    }
};

// Smallest stored record of each section (bounds the counts by the bytes left).
constexpr std::size_t kMinUnion = 46, kMinEmbalse = 46, kMinBalsa = 66, kMinPresion = 41, kMinConsumo = 88,
                      kMinHidrante = 104, kMinSinCond = 50, kMinDobleCond = 54, kMinEmisor = 18,
                      kMinTubo = 141, kMinGotero = 48 + 74, kMinBomba = 66, kMinValvula = 68, kMinElesk = 64,
                      kMinComentario = 32;

// Where the plausibility test refuses a value above 0.
constexpr double kPlausibleMinimo = 1e-10;

// The shift of negative X values: the opposite of the lowest (no test looks
// at X), never below a hair.
double DesplazamientoX(double d) {
    return std::max(d, 1e-9);
}

// The regulated-pressure node's label field of the main layout.
constexpr int kAnchoIdPresion = 6;

// A label as that field gives it back.
TextoFijo<AnchoId> IdCortado(const TextoFijo<AnchoId>& id) {
    // Both sides of a comparison must have the same width, so the label is cut to six characters
    // and widened again: "ABCDEFGH" comes back as "ABCDEF", while "AB12" is unchanged.
    return TextoFijo<AnchoId>(TextoFijo<kAnchoIdPresion>(id));
}

// Only grows the array. Slots above the count in use may still hold records of an earlier reading,
// so a section that does not fill every field has to blank its records first, as LeeBombas does.
template <class T> void Asegura(Arreglo1<T>& a, int n) {
    if (a.Ultimo() < n) a.RedimensionaConservando(n);
}

// One pass over the whole file by one layout. The object keeps references to the network and
// settings and a view of the bytes, which must outlive it, and its position and shift are those of
// a single pass: each attempt builds a new one.
class LectorRed {
  public:
    LectorRed(std::string_view datos, Red& r, Ajustes& a, const Disposicion& d)
        : L(datos), datos_(datos), r(r), aj(a), d(d) {}

    // What the blocks after the last value held and could not be read.
    FinIlegible fin;

    // The order is that of the file, and some steps depend on it beyond that. Desplaza needs all
    // the nodes and must come before the pipes, whose vertices are moved as they are read. The
    // references can be counted only once nodes and elements are both there, and the broken
    // records are taken out last, so that LeeCola still sees the emitters and pressure nodes under
    // the numbers they have in the file.
    void Lee() {
        L.Single(); // the version, already known
        LeeCabecera();
        LeeNodos();
        Desplaza();
        LeeConducciones();
        if (d.goteros) LeeGoteros();
        LeeBombas();
        LeeValvulas();
        LeeElesks();
        LeeParametros();
        // Counted before anything is taken out, because LeeRedBytes weighs two readings of the
        // same file by this number.
        rotas = ReferenciasRotas(r).size();
        if (!d.variante) {
            // In this layout the test runs before the tail, whose reads forgive errors: a file
            // read out of step is refused here instead of filling legends and comments with stray
            // values.
            if (!CompruebaRed(r, aj, dyPrueba)) throw NoPlausible();
            // The legends are read as one tolerated unit: if the file ends inside them, the
            // entries already read stay and the others keep the values they had.
            Tolerante([&] { LeeLeyendas(); });
            LeeComentarios();
            DesplazaComentarios();
            if (d.grupos) LeeGrupos();
            LeeCola();
            // The view is handed over only now, so a main-layout reading that throws leaves the
            // network's view as it was.
            r.Vista = vista;
        } else {
            ColaVariante();
            AvisosVariante();
            if (!CompruebaRed(r, aj, dyPrueba)) throw NoPlausible();
        }
        // A variant file read with text lists that it lacks is read out of
        // step: its references are the first to show it, and the second
        // attempt reads it without them. Which of the two readings holds is
        // decided by the caller.
        if (d.variante && d.intento == 1 && !d.toleraRotas && rotas > 0) throw RotasConListas(rotas);
        // A record whose references do not hold is left out and named; the
        // rest of the network opens.
        fin.quitados = QuitaReferenciasRotas(r, &emisoresQuitados);
    }

    // The records whose references did not hold, before any was left out.
    std::size_t rotas = 0;
    // The emitters left out, by their place in the file.
    std::vector<int> emisoresQuitados;
    // How many times the variant's warning of negative coordinates is due;
    // said once the reading that holds is known.
    int avisosNegativas = 0;

  private:
    Lector L;
    std::string_view datos_;
    Red& r;
    Ajustes& aj;
    Disposicion d;
    // Working copy of the view: Desplaza corrects it, and it reaches the network when the tail has
    // been read.
    VistaMapa vista;
    // Number of extra point records of the variant. Each of them goes with one stored pipe that
    // LeeConducciones must leave out.
    int extrasE = 0;
    // Places, within the file's list of pipes, of the pipes that go with the extra points.
    std::vector<int> posicionesExtra;
    double dx = 0, dy = 0;               // shift applied to the nodes, to apply to vertices too
    double dyPrueba = 0;                 // shift the plausibility test adds (nodes kept as stored)
    bool anotaX = false, anotaY = false; // the writer takes the shift off again

    // A coordinate moved by the shift; what the file stored is kept for the
    // writer when it will take the shift off again.
    float MueveX(float v) {
        // The sum is made in double and rounded once to single. That rounding can lose low digits,
        // so taking the shift off later need not give the stored bits back; the pair kept here
        // does.
        const auto m = static_cast<float>(v + dx);
        if (anotaX) r.XLeidas.push_back({m, v});
        return m;
    }
    float MueveY(float v) {
        const auto m = static_cast<float>(v + dy);
        if (anotaY) r.YLeidas.push_back({m, v});
        return m;
    }

    // Versions 37 and 38 store doubles, the others singles. Reading the wrong width would put
    // every later value out of step.
    float Coord() { return d.dobles ? ASingle(L.Doble()) : L.Single(); }

    // The count is stored as a single: the fraction is dropped and anything below 1, negatives
    // included, means no list, so 2.7 gives 2 entries, that is 80 bytes. NaN and values above
    // 32767 are refused before the cast, which would be undefined for them.
    int CuentaLista() {
        if (!d.listas) return 0;
        const float c = L.Single();
        if (std::isnan(c) || c > 32767.0f) throw ErrorLectura("lista de textos no válida");
        const int n = c >= 1.0f ? static_cast<int>(std::floor(c)) : 0;
        return L.Cuenta(n, 32767, 40);
    }
    void SaltaLista(int n) { L.Salta(static_cast<std::size_t>(n) * 40); }
    // For records whose list comes right after its count. In the node records with a label, the
    // label and the comment lie in between, so CierraNodo takes the count as a parameter.
    void ListaFinal() { SaltaLista(CuentaLista()); }

    // Swallows ErrorLectura and nothing else. What f had stored before the failure stays, and the
    // position is left after the last value read in full. It is meant for the tail of the file,
    // whose loss should not keep the network from opening.
    template <class F> void Tolerante(F f) {
        try {
            f();
        } catch (const ErrorLectura&) {
        }
    }

    void LeeCabecera() {
        // Starting from the current view keeps the value of any field that the header does not
        // carry.
        vista = r.Vista;
        vista.MapXMax = L.Single();
        vista.MapYMax = L.Single();
        vista.XVis = L.Single();
        vista.YVis = L.Single();
        // The zoom bar holds 1 … 100.
        vista.Scr = std::clamp<std::int16_t>(L.Entero16(), 1, 100);
        vista.ScaleTop = L.Single();
        vista.ScaleHeight = L.Single();
        vista.ScaleLeft = L.Single();
        vista.ScaleWidth = L.Single();
        // The scroll bars take whole values.
        vista.PosicionVertical = std::nearbyint(L.Single());
        vista.PosicionHorizontal = std::nearbyint(L.Single());
        // Bounded by capacity here; by the bytes left at each section.
        r.NumNodosUnion = CuentaNodos(CodigoTipoNodo::NodoUnion);
        r.NumEmbalses = CuentaNodos(CodigoTipoNodo::Embalse);
        r.NumBalsas = CuentaNodos(CodigoTipoNodo::Balsa);
        r.NumNodosPresionRegulada = CuentaNodos(CodigoTipoNodo::NodoPresionRegulada);
        r.NumNodosConsumoConocido = CuentaNodos(CodigoTipoNodo::NodoConsumoConocido);
        r.NumHidrantes = CuentaNodos(CodigoTipoNodo::Hidrante);
        r.NumNodosSinCondicion = CuentaNodos(CodigoTipoNodo::NodoSinCondicion);
        r.NumNodosDobleCondicion = CuentaNodos(CodigoTipoNodo::NodoDobleCondicion);
        r.NumEmisores = CuentaNodos(CodigoTipoNodo::Emisor);
        // Only versions 32, 37 and 38 have this tenth count; it is compared with no capacity
        // because the extra points are not kept.
        if (d.extras) extrasE = L.Cuenta(L.Entero16(), 32767, 0);
    }

    // A count above the capacity in use is told apart from a damaged file.
    int CuentaNodos(int tipo) {
        const int n = L.Entero16(), maximo = Module3::MaxNodosDeTipo(tipo, r);
        if (n > maximo) throw ExcedeCapacidad(maximo, NETS::PluralNodo(tipo));
        // A negative count passes the capacity test above and is refused here as damage.
        return L.Cuenta(n, maximo, 0);
    }
    // An element count stands directly before its records, so here the bytes left can be tested at
    // once, unlike the node counts, which are all in the header.
    int CuentaElementos(int tipo, int maximo, std::size_t minimo) {
        const int n = L.Entero16();
        if (n > maximo) throw ExcedeCapacidad(maximo, tipo);
        return L.Cuenta(n, maximo, minimo);
    }

    // The counts were held to the capacity in the header, so what can fail here is the room left.
    // It must run before Asegura, so that a count the file cannot back does not grow an array:
    // 1000 junctions need at least 46000 bytes.
    void ChequeaBytes(int n, std::size_t minimo) { L.Cuenta(n, 32767, minimo); }

    // In the file the list's count comes before the label and the list's texts after the comment.
    // Callers pass CuentaLista() as the argument, which is evaluated before this body runs, and so
    // keep that order.
    template <class T> void CierraNodo(T& n, int c) {
        n.Id = L.Texto(AnchoId);
        n.Comentario = L.Texto(AnchoComentario);
        SaltaLista(c);
    }

    // The sections follow the order of the counts in the header, and the fields follow the order
    // of EscribeNodos. Every assignment consumes bytes, so swapping two lines changes what is read
    // even when the types agree.
    void LeeNodos() {
        ChequeaBytes(r.NumNodosUnion, kMinUnion);
        Asegura(r.NodosUnion, r.NumNodosUnion);
        for (int i = 1; i <= r.NumNodosUnion; ++i) {
            auto& n = r.NodosUnion[i];
            n.X = Coord();
            n.Y = Coord();
            n.Cota = Coord();
            n.AlturaPiezomCalc = L.Single();
            CierraNodo(n, CuentaLista());
            if (d.listas && d.enteroUnion) L.Entero16();
        }
        ChequeaBytes(r.NumEmbalses, kMinEmbalse);
        Asegura(r.Embalses, r.NumEmbalses);
        for (int i = 1; i <= r.NumEmbalses; ++i) {
            auto& n = r.Embalses[i];
            n.X = Coord();
            n.Y = Coord();
            n.Lámina = Coord();
            n.ConsumoCalc = L.Single();
            CierraNodo(n, CuentaLista());
        }
        ChequeaBytes(r.NumBalsas, kMinBalsa);
        Asegura(r.Balsas, r.NumBalsas);
        for (int i = 1; i <= r.NumBalsas; ++i) {
            auto& n = r.Balsas[i];
            n.X = Coord();
            n.Y = Coord();
            n.Cota = Coord();
            n.Sección = L.Single();
            n.Pendiente = L.Single();
            n.NivMax = L.Single();
            n.NivMin = L.Single();
            n.NivInicial = L.Single();
            n.ConsumoCalc = L.Single();
            CierraNodo(n, CuentaLista());
            // The current level is not in the file; it starts at the initial one.
            n.NivActual = n.NivInicial;
        }
        ChequeaBytes(r.NumNodosPresionRegulada, kMinPresion);
        Asegura(r.NodosPresionRegulada, r.NumNodosPresionRegulada);
        for (int i = 1; i <= r.NumNodosPresionRegulada; ++i) {
            auto& n = r.NodosPresionRegulada[i];
            n.X = Coord();
            n.Y = Coord();
            n.Cota = Coord();
            n.AlturaPresión = L.Single();
            n.ConsumoCalc = L.Single();
            const int c = CuentaLista();
            // This node kind cannot use CierraNodo: its comment has its own width, and its label
            // has six characters in the main layout and the full width in a variant. LeeCola
            // completes the labels that were cut.
            n.Id = L.Texto(d.variante ? AnchoId : kAnchoIdPresion);
            n.Comentario = L.Texto(AnchoComentarioPresionRegulada);
            SaltaLista(c);
        }
        ChequeaBytes(r.NumNodosConsumoConocido, kMinConsumo);
        Asegura(r.NodosConsumoConocido, r.NumNodosConsumoConocido);
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
            auto& n = r.NodosConsumoConocido[i];
            n.X = Coord();
            n.Y = Coord();
            n.Cota = Coord();
            n.Dotación = L.Single();
            n.Demanda = L.Single();
            n.DemandaAnterior = L.Single();
            n.Probabilidad = L.Single();
            n.SuperfRegada = L.Single();
            n.CaudalFicticio = L.Single();
            n.Rendimiento = L.Single();
            n.GradosLibertad = L.Single();
            n.Regulación = L.Entero16();
            n.PresiónConsigna = L.Single();
            n.TipoSorteo = L.Entero16();
            n.TipoProb = L.Entero16();
            n.AltPiezCalc = L.Single();
            CierraNodo(n, CuentaLista());
        }
        ChequeaBytes(r.NumHidrantes, kMinHidrante);
        Asegura(r.Hidrantes, r.NumHidrantes);
        for (int i = 1; i <= r.NumHidrantes; ++i) {
            auto& n = r.Hidrantes[i];
            n.X = Coord();
            n.Y = Coord();
            n.Cota = Coord();
            n.Dotación = L.Single();
            n.Demanda = L.Single();
            n.DemandaAnterior = L.Single();
            n.PresiónConsigna = L.Single();
            n.Ks = L.Single();
            n.N = L.Single();
            n.KsParc = L.Single();
            n.Probabilidad = L.Single();
            n.SuperficieRegada = L.Single();
            n.CaudalFicticio = L.Single();
            n.Rendimiento = L.Single();
            n.GradosLibertad = L.Single();
            n.Regulación = L.Entero16();
            n.TipoSorteo = L.Entero16();
            n.TipoProb = L.Entero16();
            n.AltPiezCalc = L.Single();
            n.ConsumoCalc = L.Single();
            CierraNodo(n, CuentaLista());
        }
        ChequeaBytes(r.NumNodosSinCondicion, kMinSinCond);
        Asegura(r.NodosSinCondicion, r.NumNodosSinCondicion);
        for (int i = 1; i <= r.NumNodosSinCondicion; ++i) {
            auto& n = r.NodosSinCondicion[i];
            n.X = Coord();
            n.Y = Coord();
            n.Cota = Coord();
            n.AltPiezCalc = L.Single();
            n.ConsumoCalc = L.Single();
            CierraNodo(n, CuentaLista());
        }
        ChequeaBytes(r.NumNodosDobleCondicion, kMinDobleCond);
        Asegura(r.NodosDobleCondicion, r.NumNodosDobleCondicion);
        for (int i = 1; i <= r.NumNodosDobleCondicion; ++i) {
            auto& n = r.NodosDobleCondicion[i];
            n.X = Coord();
            n.Y = Coord();
            n.Cota = Coord();
            n.AlturaPresión = L.Single();
            n.Dotación = L.Single();
            n.Demanda = L.Single();
            CierraNodo(n, CuentaLista());
        }
        if (d.emisores == 0) {
            // A version this system never wrote: its emitter section cannot be
            // placed, so what follows would be read out of step.
            if (r.NumEmisores > 0) throw ErrorLectura("versión sin sección de emisores");
        } else {
            ChequeaBytes(r.NumEmisores, kMinEmisor);
            Asegura(r.Emisores, r.NumEmisores);
            for (int i = 1; i <= r.NumEmisores; ++i) {
                auto& n = r.Emisores[i];
                n.ConsumoCalc = L.Single();
                n.IndConduccion = L.Entero16();
                n.X = Coord();
                n.Y = Coord();
                n.Cota = Coord();
                // The short record of version 30 ends at the elevation: 4 + 2 + 12 = 18 bytes,
                // which is kMinEmisor. The full one adds two texts of 20.
                if (d.emisores == 2) {
                    n.FabEmisor = L.Texto(20);
                    n.TipoEmisor = L.Texto(20);
                }
                ListaFinal();
            }
        }
        if (d.extras) {
            // The smallest record has a single, an integer, three single coordinates and another
            // integer, 20 bytes in all. Versions with double coordinates need more, and the reads
            // themselves catch a shortage.
            ChequeaBytes(extrasE, 4 + 2 + 12 + 2);
            posicionesExtra.clear();
            for (int e = 1; e <= extrasE; ++e) {
                // Of each extra point only the place of its pipe is kept; the other values are
                // read to stay in step.
                L.Single();
                posicionesExtra.push_back(L.Entero16());
                Coord();
                Coord();
                Coord();
                L.Entero16();
                ListaFinal();
            }
        }
    }

    // The nodes are moved only when the layout asks for it; the shift is
    // worked out in any case, for the plausibility test.
    void Desplaza() {
        // The notes of an earlier reading are cleared first. LeeRedBytes may read the same file up
        // to four times, and leftover pairs would put the writer's places out of step.
        dx = dy = 0;
        anotaX = anotaY = false;
        r.XLeidas.clear();
        r.YLeidas.clear();
        // MinimoX and MinimoY also visit pipe vertices, so the pipe count must be 0 here. That
        // holds because the network is emptied before a reading and the pipes are read after this
        // step.
        float xmin = MinimoX(r), ymin = MinimoY(r);
        if (!d.emisoresFuera.empty()) MinimoSinEmisoresFuera(xmin, ymin);
        if (!d.variante) {
            // With a lowest X of -50 the shift is 50 and that node lands on 0. In Y it is slightly
            // more than 50, because the plausibility test refuses values just above 0 and
            // DesplazamientoLectura keeps clear of them. Without negative values nothing moves.
            if (xmin < 0) dx = static_cast<float>(DesplazamientoX(-static_cast<double>(xmin)));
            if (ymin < 0) dy = DesplazamientoLectura(ymin);
        } else {
            // A variant gets a margin of a tenth of its span. With MapXMax 900 and a lowest X of
            // -100 the margin is (900 + 100) / 10 = 100, so the shift is 200 and the lowest node
            // lands on 100. With MapXMax 1100 and a lowest X of 100 the margin is also 100 and
            // nothing moves.
            const float mx = (vista.MapXMax - xmin) / 10, my = (vista.MapYMax - ymin) / 10;
            if (xmin < 0 || xmin < mx) dx = static_cast<float>(DesplazamientoX(mx - xmin));
            if (ymin < my) dy = std::max<double>(my - ymin, DesplazamientoLectura(ymin));
        }
        // The nodes stay as stored, and with dx and dy at 0 so do the vertices, subnodes and
        // comments read later. The Y shift survives only in dyPrueba, so that the plausibility
        // test judges the same values as when opening. Minimums of 0 tell the writer that there is
        // nothing to take off.
        if (!d.desplaza) {
            dyPrueba = dy;
            dx = dy = 0;
            r.XMinimaLeida = r.YMinimaLeida = 0;
            return;
        }
        r.XMinimaLeida = xmin;
        r.YMinimaLeida = ymin;
        if (!d.variante) {
            // In the writer's order: the header, then the points.
            anotaX = xmin < 0;
            anotaY = ymin < 0;
            if (xmin < 0) {
                // These two are noted before any node because EscritorRed::Escribe passes MapXMax
                // and XVis through its qx first. Another order here would make the places
                // disagree.
                vista.MapXMax = MueveX(vista.MapXMax);
                vista.XVis = MueveX(vista.XVis);
                // The minimum is replaced by the exact opposite of the shift applied. The two can
                // differ: for a lowest value nearer to 0 than 1e-9, DesplazamientoX moves by 1e-9.
                r.XMinimaLeida = static_cast<float>(-dx); // what the writer takes off again
            }
            if (ymin < 0) {
                vista.MapYMax = MueveY(vista.MapYMax);
                vista.YVis = MueveY(vista.YVis);
                r.YMinimaLeida = static_cast<float>(-dy);
            }
        } else {
            if (dx != 0) {
                vista.MapXMax += static_cast<float>(dx);
                vista.XVis -= xmin;
            }
            if (dy != 0) {
                vista.MapYMax += static_cast<float>(dy);
                vista.YVis -= ymin;
            }
        }
        if (dx != 0 || dy != 0)
            CadaPosicionNodo(r, [&](float& x, float& y) {
                x = MueveX(x);
                y = MueveY(y);
            });
        // The nodes now carry the shift, so the test must not add it a second time.
        dyPrueba = 0;
    }

    // The lowest node coordinates without the emitters that will be left
    // out (the nodes are all read; no pipe is yet).
    void MinimoSinEmisoresFuera(float& xmin, float& ymin) const {
        xmin = ymin = 1e9f;
        // Relies on CadaPosicionNodo visiting the emitters last and in order. With 10 nodes, 3 of
        // them emitters, the eighth one visited is emitter 1.
        const int antes = Module3::NumNodos(r) - r.NumEmisores;
        int k = 0;
        CadaPosicionNodo(r, [&](float x, float y) {
            const int emisor = ++k - antes;
            // The binary search needs the list of emitters in ascending order.
            if (emisor >= 1 && std::binary_search(d.emisoresFuera.begin(), d.emisoresFuera.end(), emisor)) return;
            xmin = std::min(xmin, x);
            ymin = std::min(ymin, y);
        });
    }

    // Reads one pipe of variable length: vertices, fittings and losses each have their own count.
    // That is why even a pipe to be thrown away must be read through here, since its end cannot be
    // computed beforehand.
    void LeeTubo(RegConduccion& t) {
        t.CaudalCalc = L.Single();
        t.Cerrado = L.Entero16();
        t.Comentario = L.Texto(AnchoComentario);
        t.DiametroInterior = L.Single();
        t.DiametroNominal = L.Single();
        t.Id = L.Texto(AnchoId);
        t.Fabricante = L.Texto(15);
        t.Longitud = L.Single();
        t.Material = L.Texto(15);
        t.IndNodoFinal = L.Entero16();
        t.IndNodoInicial = L.Entero16();
        // A vertex takes 8 bytes, or 16 with double coordinates; the count is tested against the
        // bytes left before the array grows.
        t.NumVertices = static_cast<std::int16_t>(L.Cuenta(L.Entero16(), 32767, d.dobles ? 16 : 8));
        Asegura(t.Vertices, t.NumVertices);
        for (int v = 1; v <= t.NumVertices; ++v) {
            auto& p = t.Vertices[v];
            p.X = MueveX(Coord());
            p.Y = MueveY(Coord());
        }
        t.GrupoDiseñoInverso = L.Entero16();
        // This value is in the record twice and the second copy wins. Both must be read, and
        // EscribeElementos writes both with the same value.
        t.Cerrado = L.Entero16();
        t.ValvAntirretorno = L.Entero16();
        t.TipoVálvula = L.Texto(15);
        t.PorcentajeCierre = L.Single();
        t.KsVálvula = L.Single();
        t.NumAccesorios = L.Entero16();
        t.NumPérdidas = L.Entero16();
        // Both counts come before either list, so each is checked when its own list starts. A
        // fitting takes 4 + 2 + 15 + 25 + 4 = 50 bytes and a loss 4 + 2 + 4 = 10.
        L.Cuenta(t.NumAccesorios, 32767, 50);
        Asegura(t.Accesorios, t.NumAccesorios);
        for (int k = 1; k <= t.NumAccesorios; ++k) {
            auto& c = t.Accesorios[k];
            c.Ks = L.Single();
            c.Num = L.Entero16();
            c.Parámetro = L.Texto(15);
            c.Tipo = L.Texto(25);
            c.Valor = L.Single();
        }
        L.Cuenta(t.NumPérdidas, 32767, 10);
        Asegura(t.Pérdidas, t.NumPérdidas);
        for (int k = 1; k <= t.NumPérdidas; ++k) {
            auto& c = t.Pérdidas[k];
            c.Ks = L.Single();
            c.Num = L.Entero16();
            c.Nexp = L.Single();
        }
        t.PérdidaCarga = L.Single();
        t.Rugosidad = L.Single();
        t.TipoNodoFinal = L.Entero16();
        t.Timbraje = L.Texto(8);
        t.TipoNodoInicial = L.Entero16();
        t.Velocidad = L.Single();
        ListaFinal();
    }

    // Keeps the pipes that belong to the network and drops those tied to extra points, closing the
    // gaps. With 12 stored and extra points at places 3 and 7, ten remain and the fourth stored
    // pipe becomes number 3.
    void LeeConducciones() {
        const int guardados = L.Cuenta(L.Entero16(), 32767, kMinTubo);
        // Sorted for the binary search made for each pipe.
        std::sort(posicionesExtra.begin(), posicionesExtra.end());
        if (guardados - extrasE > r.MaxConducciones) throw ExcedeCapacidad(r.MaxConducciones, E::Conduccion);
        int n = 0;
        // Takes the records that are dropped; its arrays are reused from one to the next.
        RegConduccion descarte;
        for (int pos = 1; pos <= guardados; ++pos) {
            if (std::binary_search(posicionesExtra.begin(), posicionesExtra.end(), pos)) {
                LeeTubo(descarte);
                continue;
            }
            // Can be reached only when extra points repeat a place or name one outside the list,
            // since the count without them was held to the capacity above.
            if (++n > r.MaxConducciones) throw ErrorLectura("demasiadas conducciones");
            Asegura(r.Conducciones, n);
            auto& t = r.Conducciones[n];
            // The three arrays are set aside, the record goes back to its defaults and the arrays
            // return. No field of an earlier pipe survives, and the storage already reserved is
            // used again.
            auto vert = std::move(t.Vertices);
            auto acc = std::move(t.Accesorios);
            auto per = std::move(t.Pérdidas);
            t = RegConduccion{};
            t.Vertices = std::move(vert);
            t.Accesorios = std::move(acc);
            t.Pérdidas = std::move(per);
            LeeTubo(t);
        }
        // Fails when two extra points name the same pipe or one names a place that does not exist:
        // fewer pipes were then dropped than there are extra points.
        if (n != guardados - extrasE) throw ErrorLectura("conducciones de puntos adicionales");
        r.NumConducciones = n;
    }

    void LeeGoteros() {
        r.NumConsumosEnRuta = CuentaElementos(E::ConsumoEnRuta, r.MaxConsumosEnRuta, kMinGotero);
        Asegura(r.ConsumosEnRuta, r.NumConsumosEnRuta);
        // Bytes of one stretch: eleven singles and two texts of 15 make 74, and the two emitter
        // texts of 20 make 114.
        const std::size_t tramo = d.textosTramo ? 114 : 74;
        for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
            auto& g = r.ConsumosEnRuta[i];
            g.Comentario = L.Texto(AnchoComentario);
            g.Id = L.Texto(AnchoId);
            g.LongitudTotal = L.Single();
            g.IndNodoFinal = L.Entero16();
            g.IndNodoInicial = L.Entero16();
            const int n = L.Entero16();
            // A lateral with n subnodes has n + 1 stretches. The test asks for n + 1 of both, so n
            // = 2 with texts needs 3 × 134 = 402 bytes. The one subnode too many, 20 bytes, is
            // covered in a whole file by the 8 bytes that close the record and the sections that
            // follow.
            if (n < 0 || static_cast<std::size_t>(n) + 1 > L.Resta() / (20 + tramo))
                throw ErrorLectura("número de subnodos no válido");
            g.NumSubnodos = static_cast<std::int16_t>(n);
            Asegura(g.Subnodos, n);
            for (int k = 1; k <= n; ++k) {
                auto& s = g.Subnodos[k];
                // Read directly as singles because no layout with drip laterals stores double
                // coordinates. The same shift as the nodes applies, and the value is noted after
                // the pipe vertices, as the writer expects.
                s.X = MueveX(L.Single());
                s.Y = MueveY(L.Single());
                s.Cota = L.Single();
                s.CaudalCalc = L.Single();
                s.PresionCalc = L.Single();
            }
            g.Subelementos.Redimensiona(n + 1);
            for (int k = 1; k <= n + 1; ++k) {
                auto& s = g.Subelementos[k];
                s.CoefEmisor = L.Single();
                s.EspacioEmisores = L.Single();
                s.ExpEmisor = L.Single();
                s.DiametroInterior = L.Single();
                s.Reservado = L.Single();
                s.Longitud = L.Single();
                s.Fabricante = L.Texto(15);
                s.Material = L.Texto(15);
                s.Rugosidad = L.Single();
                s.DiametroNominal = L.Single();
                s.PerdidaCargaCalc = L.Single();
                s.CaudalSalida = L.Single();
                s.CaudalEntrada = L.Single();
                if (d.textosTramo) {
                    s.FabEmisor = L.Texto(20);
                    s.TipoEmisor = L.Texto(20);
                }
            }
            g.TipoNodoFinal = L.Entero16();
            g.TipoNodoInicial = L.Entero16();
            g.PérdidaCarga = L.Single();
        }
    }

    void LeeBombas() {
        r.NumBombas = CuentaElementos(E::Bomba, r.MaxBombas, kMinBomba);
        Asegura(r.Bombas, r.NumBombas);
        for (int i = 1; i <= r.NumBombas; ++i) {
            auto& b = r.Bombas[i];
            // Blanked first because not every layout fills all the fields: curve data left from an
            // earlier pump would otherwise pass for this one's.
            b = RegBomba{};
            b.A = L.Single();
            b.B = L.Single();
            b.C = L.Single();
            b.Caudal = L.Single();
            b.Comentario = L.Texto(AnchoComentario);
            b.Diámetro = L.Single();
            b.Id = L.Texto(AnchoId);
            b.IndNodoFinal = L.Entero16();
            b.IndNodoInicial = L.Entero16();
            b.PérdidaCarga = L.Single();
            b.TipoNodoFinal = L.Entero16();
            b.TipoNodoInicial = L.Entero16();
            b.Velocidad = L.Single();
            // Three cases: the ten values are stored; they are missing in the main layout, where
            // the fourth is worked out from the three coefficients; or they are missing in a
            // variant, where the defaults stay.
            if (d.datosCurva) {
                for (int k = 1; k <= 10; ++k)
                    b.DatosCurva[k] = L.Single();
            } else if (!d.variante) {
                b.DatosCurva[4] = bomba::Solucion(b.A, b.B, b.C);
            }
            ListaFinal();
        }
    }

    void LeeValvulas() {
        r.NumValvulasRegulacion = CuentaElementos(E::ValvulaRegulacion, r.MaxValvulasRegulacion, kMinValvula);
        Asegura(r.ValvulasRegulacion, r.NumValvulasRegulacion);
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
            auto& v = r.ValvulasRegulacion[i];
            v = RegValvulaRegulacion{};
            v.CaudalLímite = L.Single();
            v.Caudal = L.Single();
            v.Comentario = L.Texto(AnchoComentario);
            v.Diámetro = L.Single();
            v.Id = L.Texto(AnchoId);
            v.Ks = L.Single();
            // The end node comes before the start node, and the valve's own type lies between the
            // two node types. The order is that of the file, and EscribeElementos repeats it.
            v.IndNodoFinal = L.Entero16();
            v.IndNodoInicial = L.Entero16();
            v.PérdidaCarga = L.Single();
            v.PresiónConsigna = L.Single();
            v.TipoNodoFinal = L.Entero16();
            v.Tipo = L.Entero16();
            v.TipoNodoInicial = L.Entero16();
            v.Velocidad = L.Single();
            ListaFinal();
        }
    }

    void LeeElesks() {
        r.NumElesks = CuentaElementos(E::Elesk, r.MaxElesks, kMinElesk);
        Asegura(r.Elesks, r.NumElesks);
        for (int i = 1; i <= r.NumElesks; ++i) {
            auto& e = r.Elesks[i];
            e = RegElesk{};
            e.Caudal = L.Single();
            e.Comentario = L.Texto(AnchoComentario);
            e.Diámetro = L.Single();
            e.Id = L.Texto(AnchoId);
            e.Longitud = L.Single();
            e.IndNodoFinal = L.Entero16();
            e.IndNodoInicial = L.Entero16();
            e.PérdidaCarga = L.Single();
            e.Rugosidad = L.Single();
            e.TipoNodoFinal = L.Entero16();
            e.Tipo = L.Entero16();
            e.TipoNodoInicial = L.Entero16();
            e.Velocidad = L.Single();
            ListaFinal();
        }
    }

    // The settings go into the copy that belongs to this attempt; LeeRedBytes gives them to the
    // caller when a reading has held.
    void LeeParametros() {
        aj.maxiter = L.Single();
        aj.tipoerror = L.Single();
        aj.maxresiduo = L.Single();
        aj.errordinam = L.Single();
        aj.tipoini = L.Single();
        aj.valorini = L.Single();
        aj.relaja = L.Single();
        aj.condicion = L.Single();
        aj.viscosidad = L.Single();
        aj.densidad = L.Single();
        // A layout without this value leaves the setting the caller came with.
        if (d.presionVapor) aj.presiondevapor = L.Single();
        aj.tipoperdidas = L.Single();
        // In a variant, 0 is replaced by 1; the main layout keeps the 0.
        if (d.variante && aj.tipoerror == 0) aj.tipoerror = 1;
    }

    // The ranges come as two separate tables, nodes and then elements, while the colours of both
    // alternate value by value. In each table the second index is the outer loop. EscribeCola must
    // run through them in the same way.
    void LeeLeyendas() {
        for (int v = 0; v < 4; ++v)
            for (int f = 0; f < 7; ++f)
                r.RangosNodos[f][v] = L.Single();
        for (int v = 0; v < 4; ++v)
            for (int f = 0; f < 7; ++f)
                r.RangosElementos[f][v] = L.Single();
        for (int v = 0; v < 4; ++v)
            for (int c = 0; c < 5; ++c) {
                r.ColoresLeyendaNodos[c][v] = ColorDeNumero(L.Doble());
                r.ColoresLeyendaElementos[c][v] = ColorDeNumero(L.Doble());
            }
    }

    // The map comments stay where they were drawn beside the nodes.
    void DesplazaComentarios() {
        // The comments are read as stored and moved afterwards in one go. Their notes thus come
        // last, after nodes, vertices and subnodes, which is where the writer asks for them.
        if (dx == 0 && dy == 0) return;
        for (int i = 1; i <= r.NumComentarios; ++i) {
            if (r.XComentarios.Valido(i)) r.XComentarios[i] = MueveX(r.XComentarios[i]);
            if (r.YComentarios.Valido(i)) r.YComentarios[i] = MueveY(r.YComentarios[i]);
        }
    }

    void LeeComentarios() {
        int n = 0;
        // A file that ends before this count opens without map comments instead of failing.
        try {
            n = L.Entero16();
        } catch (const ErrorLectura&) {
            return;
        }
        // An impossible count is treated like a missing one: the number of comments stays as the
        // emptying before the reading left it.
        if (n < 0 || n > MaxComentarios) return;
        r.NumComentarios = n;
        Asegura(r.TamanoComentarios, n);
        Asegura(r.SubrayadoComentarios, n);
        Asegura(r.TachadoComentarios, n);
        Asegura(r.NegritaComentarios, n);
        Asegura(r.ColorComentarios, n);
        Asegura(r.FuenteComentarios, n);
        Asegura(r.XComentarios, n);
        Asegura(r.YComentarios, n);
        Asegura(r.VisibleComentarios, n);
        Asegura(r.TextoComentarios, n);
        for (int i = 1; i <= n; ++i) {
            // Each field is tolerated by itself, so a file cut in the middle of a comment keeps
            // the fields that were read and the rest stay as they were in the arrays.
            Tolerante([&] { r.TamanoComentarios[i] = L.Entero16(); });
            Tolerante([&] { r.SubrayadoComentarios[i] = L.Entero16(); });
            Tolerante([&] { r.TachadoComentarios[i] = L.Entero16(); });
            Tolerante([&] { r.NegritaComentarios[i] = L.Entero16(); });
            r.ColorComentarios[i] = LeeVariante();
            r.FuenteComentarios[i] = LeeVariante();
            Tolerante([&] { r.XComentarios[i] = L.Single(); });
            Tolerante([&] { r.YComentarios[i] = L.Single(); });
            Tolerante([&] { r.VisibleComentarios[i] = L.Entero16(); });
            Tolerante([&] { r.TextoComentarios[i] = L.Texto(25); });
        }
    }

    // A value of unknown type has no known length: nothing after it can be read.
    Variante LeeVariante() {
        Variante v;
        try {
            auto b = L.LeeVariante();
            v.Tipo = b.tipo;
            v.Numero = b.numero;
            v.Texto = b.texto;
        } catch (const ErrorLectura&) {
            // Going to the end makes the tolerated reads that follow fail and keep their old
            // values, instead of taking numbers from the middle of something else.
            L.Salta(L.Resta());
        }
        return v;
    }

    void LeeGrupos() {
        // The two counts are tolerated separately: if the second is missing, the first still
        // holds. A value outside 0 … 32767 is ignored and the old one stays.
        Tolerante([&] {
            const auto g = L.Entero32();
            if (g >= 0 && g <= 32767) r.NumGruposDiametro = g;
        });
        Tolerante([&] {
            const auto g = L.Entero32();
            if (g >= 0 && g <= 32767) r.NumGruposRugosidad = g;
        });
    }

    // The blocks after the last value of the layout, each read on its own.
    // The writer puts the emitter block first whenever there are emitters,
    // then the label block when some label does not fit its field. The label
    // block is looked for at the file's end, then where the writer puts it:
    // found there, a damaged emitter block before it does not hide it, and
    // one that does not end where the label block begins (bytes added or
    // lost inside it) is not taken. A file that ends at the last value of the
    // layout was written before these blocks: nothing is missing. What could
    // not be read is named in `fin`, each emitter and each label lost.
    void LeeCola() {
        // Only what lies after the last value is looked at. The main reader is then moved to the
        // end, because the blocks are read through small readers of their own.
        const std::string_view resto = datos_.substr(std::min(L.Posicion(), datos_.size()));
        L.Salta(L.Resta());
        if (resto.empty()) return;
        const int ne = std::max(r.NumEmisores, 0), np = std::max(r.NumNodosPresionRegulada, 0);
        // Tag and 16-bit count: 10 bytes before the data of each block.
        const std::size_t cabecera = kAnchoEtiqueta + 2;
        // The size of a block follows from counts read in the header, not from the block itself.
        // With labels of ten characters, 3 emitters and 2 regulated-pressure nodes, the emitter
        // block takes 10 + 24 = 34 bytes and the label block 10 + 20 = 30, so an undamaged tail
        // has 64.
        const std::size_t tamE = ne > 0 ? cabecera + 8u * static_cast<std::size_t>(ne) : 0;
        const std::size_t tamI = cabecera + static_cast<std::size_t>(AnchoId) * static_cast<std::size_t>(np);
        // A block counts only if its tag is right and its own count equals the one in the header;
        // a block for another number of records would give values to the wrong ones.
        auto empieza = [&](std::string_view b, const char* etiqueta, int cuenta) {
            if (b.size() < cabecera) return false;
            Lector B(b);
            return B.Texto(kAnchoEtiqueta) == etiqueta && B.Entero16() == cuenta;
        };
        std::optional<std::size_t> inicioI;
        if (np > 0) {
            // With the sizes above and two stray bytes inside the emitter block, the tail has 66
            // bytes and the label block is found at 36 rather than 34. The labels are then read
            // and the emitter block is refused.
            if (resto.size() >= tamI && empieza(resto.substr(resto.size() - tamI), kEtiquetaIdsPresion, np))
                inicioI = resto.size() - tamI;
            else if (resto.size() >= tamE + tamI && empieza(resto.substr(tamE), kEtiquetaIdsPresion, np))
                inicioI = tamE;
        }
        const bool conE = ne > 0 && resto.size() >= tamE && empieza(resto, kEtiquetaLeyEmisores, ne) &&
                          (!inicioI || *inicioI == tamE);
        if (conE) {
            // The view covers exactly the emitters' values, and its size was tested, so the reads
            // below cannot run into the label block.
            Lector B(resto.substr(cabecera, tamE - cabecera));
            for (int i = 1; i <= ne; ++i) {
                r.Emisores[i].KsEmisor = B.Single();
                r.Emisores[i].NEmisor = B.Single();
            }
        } else if (ne > 0) {
            // The block is taken whole or not at all, so if it is refused every emitter is
            // reported.
            fin.leyEmisores = true;
            for (int i = 1; i <= ne; ++i)
                fin.emisores.push_back(NombreEmisor(i));
        }
        if (np == 0) return;
        // A label whose six stored characters fill the field may have been
        // longer; a shorter one is whole.
        auto llena = [&](int i) { return r.NodosPresionRegulada[i].Id.str()[kAnchoIdPresion - 1] != ' '; };
        if (inicioI) {
            // Each whole label only where it begins as its six stored characters.
            Lector B(resto.substr(*inicioI + cabecera));
            for (int i = 1; i <= np; ++i) {
                const TextoFijo<AnchoId> id = B.Texto(AnchoId);
                auto& n = r.NodosPresionRegulada[i];
                // Example: for the stored "PR1234" a block entry "PR1234567" begins alike and
                // replaces it, while "PR9999" does not; then the short label stays and the node is
                // reported.
                if (IdCortado(id) == n.Id) {
                    n.Id = id;
                } else {
                    fin.etiquetas.push_back(n.Id.Recortado());
                    fin.nodosEtiqueta.push_back(i);
                }
            }
        } else {
            // Signs that a label block was there: its tag, a file cut inside
            // the emitter block, the start of the tag cut short, or a block's
            // count where the block would begin.
            const std::size_t donde = std::min(tamE, resto.size());
            // What remains after the emitter block, or nothing if the tail is shorter than that
            // block.
            const std::string_view tras = resto.substr(donde);
            const std::string_view etiqueta(kEtiquetaIdsPresion, kAnchoEtiqueta);
            // Without any of these signs the labels count as whole and nobody is warned: a tail
            // that is just an intact emitter block is such a case, because the writer leaves the
            // label block out when all labels fit. With no emitters, a tail of "IDSP" is a tag cut
            // short and does count as a sign.
            const bool hubo =
                resto.find(etiqueta) != std::string_view::npos || resto.size() < tamE ||
                (!tras.empty() && tras.size() < kAnchoEtiqueta && etiqueta.substr(0, tras.size()) == tras) ||
                (tras.size() >= cabecera && Lector(tras.substr(kAnchoEtiqueta)).Entero16() == np);
            if (hubo)
                for (int i = 1; i <= np; ++i)
                    if (llena(i)) {
                        fin.etiquetas.push_back(r.NodosPresionRegulada[i].Id.Recortado());
                        fin.nodosEtiqueta.push_back(i);
                    }
        }
        // The flag follows the list: if no label was lost there is nothing to say, even when the
        // block itself was missing.
        fin.idsPresion = !fin.etiquetas.empty();
    }

    // An emitter as the messages name it: by its own pipe's label.
    std::string NombreEmisor(int i) const {
        // The index is checked because broken references have not been taken out yet when LeeCola
        // runs; an emitter without a valid pipe is named by its place in the file.
        const int p = r.Emisores[i].IndConduccion;
        if (p >= 1 && p <= r.NumConducciones) return r.Conducciones[p].Id.Recortado();
        return "número " + std::to_string(i);
    }

    void ColaVariante() {
        const double w = d.version;
        // Versions 31 and 32 have tables of seven rows, the later variants of eight. Two tables of
        // four columns of singles make 224 or 256 bytes.
        const int filas = w <= 32 ? 7 : 8;
        Tolerante([&] {
            L.Salta(2u * 4u * static_cast<std::size_t>(filas) * 4u);
            // The 32 values are decoded although they are dropped, because a text among them has a
            // length that only reading it reveals.
            for (int k = 0; k < 32; ++k)
                L.LeeVariante();
        });
        if (d.grupos) LeeGrupos();
        // What follows is read past; nothing of it is kept.
        vista.ScaleLeft = r.XMinimaLeida;
        // The frame is rebuilt from the map limits and the minimums read before the shift. The
        // height comes out negative because the top is the largest Y: a top of 500 and a minimum
        // of 0 give -500.
        vista.ScaleWidth = vista.MapXMax - r.XMinimaLeida;
        vista.ScaleTop = vista.MapYMax;
        vista.ScaleHeight = r.YMinimaLeida - vista.MapYMax;
        r.Vista = vista;
    }

    // Puts the frame's lower edge on 0 when the stored minimum was negative and counts one warning
    // per axis. The warnings are only counted here, because this reading may still be discarded.
    void AvisosVariante() {
        if (r.XMinimaLeida < 0) {
            r.Vista.MapXMax -= r.XMinimaLeida;
            // With the minimum at 0 the writer takes nothing off: unlike the main layout, a
            // variant keeps its shifted coordinates when it is saved.
            r.XMinimaLeida = 0;
            r.Vista.ScaleLeft = 0;
            r.Vista.ScaleWidth = r.Vista.MapXMax;
            ++avisosNegativas;
        }
        if (r.YMinimaLeida < 0) {
            r.Vista.MapYMax -= r.YMinimaLeida;
            r.YMinimaLeida = 0;
            r.Vista.ScaleTop = r.Vista.MapYMax;
            r.Vista.ScaleHeight = -r.Vista.MapYMax;
            ++avisosNegativas;
        }
    }
};

// ---------------------------------------------------------------- writer

// Takes the read shift off one coordinate at a time, in the writer's order.
// A value still where the read put it is written as the file stored it: by
// its place in that order, or, when edits have moved the places, by the
// value alone while no other stored value took the same one in memory.
// Anything else has the shift taken off.
class QuitaDesplazamiento {
  public:
    // s is the shift to add, 0 or negative. The notes are held by reference and must outlive the
    // object. One object serves one axis and one pass.
    QuitaDesplazamiento(const std::vector<Red::CoordenadaLeida>& leidas, float s) : l_(leidas), s_(s) {}

    float operator()(float v) {
        if (s_ == 0) return v;
        // The place advances on every call, matching or not, so that one edited coordinate does
        // not spoil the comparison for those after it.
        const std::size_t k = k_++;
        // Bits are compared, not values: 0.0 and -0.0 count as different, and a NaN is recognised
        // as itself.
        if (k < l_.size() && Bits(l_[k].enMemoria) == Bits(v)) return l_[k].leida;
        // The table by value is built at the first mismatch only; a network saved as it was read
        // never needs it.
        if (!unicos_) {
            unicos_.emplace();
            for (const auto& c : l_) {
                auto [it, nuevo] = unicos_->try_emplace(Bits(c.enMemoria), c.leida);
                // Two different stored values can round to the same one in memory: with a shift of
                // about 50, 1e-9 and 2e-9 do. Which one was meant can no longer be told, so the
                // entry is marked and the shift is simply taken off.
                if (!nuevo && Bits(it->second) != Bits(c.leida)) it->second = std::nanf("");
            }
        }
        if (auto it = unicos_->find(Bits(v)); it != unicos_->end() && !std::isnan(it->second))
            return it->second;
        // A node newly placed at 120 in a network shifted by 50 is written as 70.
        return v + s_;
    }

  private:
    static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
    const std::vector<Red::CoordenadaLeida>& l_;
    float s_;
    std::size_t k_ = 0;
    std::optional<std::unordered_map<std::uint32_t, float>> unicos_; // NaN: more than one stored value
};

// Writes the whole network in one layout, whatever version it was read from. An object is good for
// a single Escribe: the two coordinate filters count their calls, and the finished bytes are moved
// out at the end.
class EscritorRed {
  public:
    EscritorRed(const Red& r, const Ajustes& a)
        : r(r), aj(a), qx(r.XLeidas, r.XMinimaLeida < 0 ? r.XMinimaLeida : 0.0f),
          qy(r.YLeidas, r.YMinimaLeida < 0 ? r.YMinimaLeida : 0.0f) {}

    std::string Escribe() {
        const auto& v = r.Vista;
        E.Single(VersionEscrita);
        // The four view values go through the filters before any point, as Desplaza noted them.
        const float mapX = qx(v.MapXMax), mapY = qy(v.MapYMax);
        E.Single(mapX);
        E.Single(mapY);
        E.Single(qx(v.XVis));
        E.Single(qy(v.YVis));
        E.Entero16(v.Scr);
        E.Single(v.ScaleTop);
        E.Single(v.ScaleHeight);
        E.Single(v.ScaleLeft);
        E.Single(v.ScaleWidth);
        E.Single(v.PosicionVertical);
        E.Single(v.PosicionHorizontal);
        // The same order of counts as in LeeCabecera, emitters last, although in memory the kinds
        // are unrelated arrays.
        for (int n : {r.NumNodosUnion, r.NumEmbalses, r.NumBalsas, r.NumNodosPresionRegulada,
                      r.NumNodosConsumoConocido, r.NumHidrantes, r.NumNodosSinCondicion,
                      r.NumNodosDobleCondicion, r.NumEmisores})
            E.Entero16(static_cast<std::int16_t>(n));
        EscribeNodos();
        EscribeElementos();
        EscribeParametros();
        EscribeCola();
        return std::move(E.Datos());
    }

  private:
    const Red& r;
    const Ajustes& aj;
    Escritor E;
    QuitaDesplazamiento qx, qy;

    // One call per axis and point keeps the places in step with the reader. Points must therefore
    // be written as they were noted: nodes in the order of CadaPosicionNodo, then pipe vertices,
    // drip subnodes and map comments.
    void XY(float x, float y) {
        E.Single(qx(x));
        E.Single(qy(y));
    }

    // Writes calculated results next to the data, so a reopened network shows its last
    // calculation. No list counts and no extra integer are written, because the reader expects
    // those only in variants.
    void EscribeNodos() {
        for (int i = 1; i <= r.NumNodosUnion; ++i) {
            const auto& n = r.NodosUnion[i];
            XY(n.X, n.Y);
            E.Single(n.Cota);
            E.Single(n.AlturaPiezomCalc);
            E.Texto(n.Id.str(), AnchoId);
            E.Texto(n.Comentario.str(), AnchoComentario);
        }
        for (int i = 1; i <= r.NumEmbalses; ++i) {
            const auto& n = r.Embalses[i];
            XY(n.X, n.Y);
            E.Single(n.Lámina);
            E.Single(n.ConsumoCalc);
            E.Texto(n.Id.str(), AnchoId);
            E.Texto(n.Comentario.str(), AnchoComentario);
        }
        for (int i = 1; i <= r.NumBalsas; ++i) {
            const auto& n = r.Balsas[i];
            XY(n.X, n.Y);
            for (float f : {n.Cota, n.Sección, n.Pendiente, n.NivMax, n.NivMin, n.NivInicial, n.ConsumoCalc})
                E.Single(f);
            E.Texto(n.Id.str(), AnchoId);
            E.Texto(n.Comentario.str(), AnchoComentario);
        }
        for (int i = 1; i <= r.NumNodosPresionRegulada; ++i) {
            const auto& n = r.NodosPresionRegulada[i];
            XY(n.X, n.Y);
            for (float f : {n.Cota, n.AlturaPresión, n.ConsumoCalc})
                E.Single(f);
            // The field keeps six characters; EscribeIdsPresion adds the whole labels at the end
            // of the file when one of them does not fit.
            E.Texto(n.Id.str(), kAnchoIdPresion);
            E.Texto(n.Comentario.str(), AnchoComentarioPresionRegulada);
        }
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
            const auto& n = r.NodosConsumoConocido[i];
            XY(n.X, n.Y);
            for (float f : {n.Cota, n.Dotación, n.Demanda, n.DemandaAnterior, n.Probabilidad, n.SuperfRegada,
                            n.CaudalFicticio, n.Rendimiento, n.GradosLibertad})
                E.Single(f);
            E.Entero16(n.Regulación);
            E.Single(n.PresiónConsigna);
            E.Entero16(n.TipoSorteo);
            E.Entero16(n.TipoProb);
            E.Single(n.AltPiezCalc);
            E.Texto(n.Id.str(), AnchoId);
            E.Texto(n.Comentario.str(), AnchoComentario);
        }
        for (int i = 1; i <= r.NumHidrantes; ++i) {
            const auto& n = r.Hidrantes[i];
            XY(n.X, n.Y);
            for (float f :
                 {n.Cota, n.Dotación, n.Demanda, n.DemandaAnterior, n.PresiónConsigna, n.Ks, n.N, n.KsParc,
                  n.Probabilidad, n.SuperficieRegada, n.CaudalFicticio, n.Rendimiento, n.GradosLibertad})
                E.Single(f);
            E.Entero16(n.Regulación);
            E.Entero16(n.TipoSorteo);
            E.Entero16(n.TipoProb);
            E.Single(n.AltPiezCalc);
            E.Single(n.ConsumoCalc);
            E.Texto(n.Id.str(), AnchoId);
            E.Texto(n.Comentario.str(), AnchoComentario);
        }
        for (int i = 1; i <= r.NumNodosSinCondicion; ++i) {
            const auto& n = r.NodosSinCondicion[i];
            XY(n.X, n.Y);
            for (float f : {n.Cota, n.AltPiezCalc, n.ConsumoCalc})
                E.Single(f);
            E.Texto(n.Id.str(), AnchoId);
            E.Texto(n.Comentario.str(), AnchoComentario);
        }
        for (int i = 1; i <= r.NumNodosDobleCondicion; ++i) {
            const auto& n = r.NodosDobleCondicion[i];
            XY(n.X, n.Y);
            for (float f : {n.Cota, n.AlturaPresión, n.Dotación, n.Demanda})
                E.Single(f);
            E.Texto(n.Id.str(), AnchoId);
            E.Texto(n.Comentario.str(), AnchoComentario);
        }
        for (int i = 1; i <= r.NumEmisores; ++i) {
            const auto& n = r.Emisores[i];
            E.Single(n.ConsumoCalc);
            E.Entero16(n.IndConduccion);
            XY(n.X, n.Y);
            E.Single(n.Cota);
            E.Texto(n.FabEmisor.str(), 20);
            E.Texto(n.TipoEmisor.str(), 20);
        }
    }

    // The mirror of LeeConducciones, LeeGoteros, LeeBombas, LeeValvulas and LeeElesks. Each
    // section starts with its own count, and an empty one still writes its 0, without which the
    // next section would be read as this one.
    void EscribeElementos() {
        E.Entero16(static_cast<std::int16_t>(r.NumConducciones));
        for (int i = 1; i <= r.NumConducciones; ++i) {
            const auto& t = r.Conducciones[i];
            E.Single(t.CaudalCalc);
            E.Entero16(t.Cerrado);
            E.Texto(t.Comentario.str(), AnchoComentario);
            E.Single(t.DiametroInterior);
            E.Single(t.DiametroNominal);
            E.Texto(t.Id.str(), AnchoId);
            E.Texto(t.Fabricante.str(), 15);
            E.Single(t.Longitud);
            E.Texto(t.Material.str(), 15);
            E.Entero16(t.IndNodoFinal);
            E.Entero16(t.IndNodoInicial);
            E.Entero16(t.NumVertices);
            for (int v = 1; v <= t.NumVertices; ++v)
                XY(t.Vertices[v].X, t.Vertices[v].Y);
            E.Entero16(t.GrupoDiseñoInverso);
            // Second copy of the value written at the start of the record; the reader keeps this
            // one.
            E.Entero16(t.Cerrado);
            E.Entero16(t.ValvAntirretorno);
            E.Texto(t.TipoVálvula.str(), 15);
            E.Single(t.PorcentajeCierre);
            E.Single(t.KsVálvula);
            E.Entero16(t.NumAccesorios);
            E.Entero16(t.NumPérdidas);
            for (int k = 1; k <= t.NumAccesorios; ++k) {
                const auto& c = t.Accesorios[k];
                E.Single(c.Ks);
                E.Entero16(c.Num);
                E.Texto(c.Parámetro.str(), 15);
                E.Texto(c.Tipo.str(), 25);
                E.Single(c.Valor);
            }
            for (int k = 1; k <= t.NumPérdidas; ++k) {
                const auto& c = t.Pérdidas[k];
                E.Single(c.Ks);
                E.Entero16(c.Num);
                E.Single(c.Nexp);
            }
            E.Single(t.PérdidaCarga);
            E.Single(t.Rugosidad);
            E.Entero16(t.TipoNodoFinal);
            E.Texto(t.Timbraje.str(), 8);
            E.Entero16(t.TipoNodoInicial);
            E.Single(t.Velocidad);
        }
        E.Entero16(static_cast<std::int16_t>(r.NumConsumosEnRuta));
        for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
            const auto& g = r.ConsumosEnRuta[i];
            E.Texto(g.Comentario.str(), AnchoComentario);
            E.Texto(g.Id.str(), AnchoId);
            E.Single(g.LongitudTotal);
            E.Entero16(g.IndNodoFinal);
            E.Entero16(g.IndNodoInicial);
            E.Entero16(g.NumSubnodos);
            for (int k = 1; k <= g.NumSubnodos; ++k) {
                const auto& s = g.Subnodos[k];
                XY(s.X, s.Y);
                E.Single(s.Cota);
                E.Single(s.CaudalCalc);
                E.Single(s.PresionCalc);
            }
            // One stretch more than subnodes, as the reader takes them. If the array is shorter, a
            // blank record fills the place so that the record keeps its length.
            for (int k = 1; k <= g.NumSubnodos + 1; ++k) {
                RegSubelementoRuta vacio;
                const auto& s = g.Subelementos.Valido(k) ? g.Subelementos[k] : vacio;
                for (float f : {s.CoefEmisor, s.EspacioEmisores, s.ExpEmisor, s.DiametroInterior, s.Reservado,
                                s.Longitud})
                    E.Single(f);
                E.Texto(s.Fabricante.str(), 15);
                E.Texto(s.Material.str(), 15);
                for (float f :
                     {s.Rugosidad, s.DiametroNominal, s.PerdidaCargaCalc, s.CaudalSalida, s.CaudalEntrada})
                    E.Single(f);
                E.Texto(s.FabEmisor.str(), 20);
                E.Texto(s.TipoEmisor.str(), 20);
            }
            E.Entero16(g.TipoNodoFinal);
            E.Entero16(g.TipoNodoInicial);
            E.Single(g.PérdidaCarga);
        }
        E.Entero16(static_cast<std::int16_t>(r.NumBombas));
        for (int i = 1; i <= r.NumBombas; ++i) {
            const auto& b = r.Bombas[i];
            for (float f : {b.A, b.B, b.C, b.Caudal})
                E.Single(f);
            E.Texto(b.Comentario.str(), AnchoComentario);
            E.Single(b.Diámetro);
            E.Texto(b.Id.str(), AnchoId);
            E.Entero16(b.IndNodoFinal);
            E.Entero16(b.IndNodoInicial);
            E.Single(b.PérdidaCarga);
            E.Entero16(b.TipoNodoFinal);
            E.Entero16(b.TipoNodoInicial);
            E.Single(b.Velocidad);
            for (int k = 1; k <= 10; ++k)
                E.Single(b.DatosCurva[k]);
        }
        E.Entero16(static_cast<std::int16_t>(r.NumValvulasRegulacion));
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
            const auto& v = r.ValvulasRegulacion[i];
            E.Single(v.CaudalLímite);
            E.Single(v.Caudal);
            E.Texto(v.Comentario.str(), AnchoComentario);
            E.Single(v.Diámetro);
            E.Texto(v.Id.str(), AnchoId);
            E.Single(v.Ks);
            E.Entero16(v.IndNodoFinal);
            E.Entero16(v.IndNodoInicial);
            E.Single(v.PérdidaCarga);
            E.Single(v.PresiónConsigna);
            E.Entero16(v.TipoNodoFinal);
            E.Entero16(v.Tipo);
            E.Entero16(v.TipoNodoInicial);
            E.Single(v.Velocidad);
        }
        E.Entero16(static_cast<std::int16_t>(r.NumElesks));
        for (int i = 1; i <= r.NumElesks; ++i) {
            const auto& e = r.Elesks[i];
            E.Single(e.Caudal);
            E.Texto(e.Comentario.str(), AnchoComentario);
            E.Single(e.Diámetro);
            E.Texto(e.Id.str(), AnchoId);
            E.Single(e.Longitud);
            E.Entero16(e.IndNodoFinal);
            E.Entero16(e.IndNodoInicial);
            E.Single(e.PérdidaCarga);
            E.Single(e.Rugosidad);
            E.Entero16(e.TipoNodoFinal);
            E.Entero16(e.Tipo);
            E.Entero16(e.TipoNodoInicial);
            E.Single(e.Velocidad);
        }
    }

    // Twelve singles in the order of LeeParametros. The vapour pressure, which older layouts lack,
    // is the eleventh.
    void EscribeParametros() {
        for (float f :
             {aj.maxiter, aj.tipoerror, aj.maxresiduo, aj.errordinam, aj.tipoini, aj.valorini, aj.relaja,
              aj.condicion, aj.viscosidad, aj.densidad, aj.presiondevapor, aj.tipoperdidas})
            E.Single(f);
    }

    void EscribeCola() {
        for (int v = 0; v < 4; ++v)
            for (int f = 0; f < 7; ++f)
                E.Single(r.RangosNodos[f][v]);
        for (int v = 0; v < 4; ++v)
            for (int f = 0; f < 7; ++f)
                E.Single(r.RangosElementos[f][v]);
        for (int v = 0; v < 4; ++v)
            for (int c = 0; c < 5; ++c) {
                E.Doble(r.ColoresLeyendaNodos[c][v]);
                E.Doble(r.ColoresLeyendaElementos[c][v]);
            }
        // Held to the maximum because LeeComentarios drops all the comments when the count is
        // above it.
        const int nc = std::min(r.NumComentarios, MaxComentarios);
        E.Entero16(static_cast<std::int16_t>(nc));
        for (int i = 1; i <= nc; ++i) {
            // The ten arrays of the comments can differ in length; a missing entry is written as
            // its default, since skipping it would shift everything after it.
            auto val = [&](const auto& arr, auto defecto) { return arr.Valido(i) ? arr[i] : defecto; };
            E.Entero16(val(r.TamanoComentarios, std::int16_t{0}));
            E.Entero16(val(r.SubrayadoComentarios, std::int16_t{0}));
            E.Entero16(val(r.TachadoComentarios, std::int16_t{0}));
            E.Entero16(val(r.NegritaComentarios, std::int16_t{0}));
            EscribeVariante(val(r.ColorComentarios, Variante{}));
            EscribeVariante(val(r.FuenteComentarios, Variante{}));
            E.Single(qx(val(r.XComentarios, 0.0f)));
            E.Single(qy(val(r.YComentarios, 0.0f)));
            E.Entero16(val(r.VisibleComentarios, std::int16_t{0}));
            E.Texto(r.TextoComentarios.Valido(i) ? r.TextoComentarios[i].str() : std::string(), 25);
        }
        E.Entero32(r.NumGruposDiametro);
        E.Entero32(r.NumGruposRugosidad);
        // The emitter block must come before the label block: LeeCola works out where the labels
        // begin from the size of the emitter block.
        EscribeLeyEmisores(E, r);
        EscribeIdsPresion();
    }

    // If one label does not fit, all are written, in node order. The reader derives the block's
    // size from the number of nodes and pairs entries by position, so a list of just the long ones
    // could not be read.
    void EscribeIdsPresion() {
        bool cortado = false;
        for (int i = 1; i <= r.NumNodosPresionRegulada; ++i)
            cortado = cortado || IdCortado(r.NodosPresionRegulada[i].Id) != r.NodosPresionRegulada[i].Id;
        if (!cortado) return;
        E.Texto(kEtiquetaIdsPresion, kAnchoEtiqueta);
        E.Entero16(static_cast<std::int16_t>(r.NumNodosPresionRegulada));
        for (int i = 1; i <= r.NumNodosPresionRegulada; ++i)
            E.Texto(r.NodosPresionRegulada[i].Id.str(), AnchoId);
    }

    void EscribeVariante(const Variante& v) {
        binario::Variante b;
        b.tipo = v.Tipo;
        b.numero = v.Numero;
        b.texto = v.Texto;
        E.EscribeVariante(b);
    }

  public:
    static void EscribeLeyEmisores(Escritor& E, const Red& r) {
        // Without emitters there is no block at all, not an empty one; LeeCola counts its size as
        // 0 in that case.
        if (r.NumEmisores <= 0) return;
        E.Texto(kEtiquetaLeyEmisores, kAnchoEtiqueta);
        E.Entero16(static_cast<std::int16_t>(r.NumEmisores));
        for (int i = 1; i <= r.NumEmisores; ++i) {
            E.Single(r.Emisores[i].KsEmisor);
            E.Single(r.Emisores[i].NEmisor);
        }
    }
};

// The read-only attribute: no write permission for anyone (the superuser
// included, who passes every access test).
bool SinPermisoDeEscritura(const std::filesystem::path& p) {
    std::error_code ec;
    const auto st = std::filesystem::status(p, ec);
    // A file that does not exist yet, or whose state cannot be read, is not reported as read-only,
    // so a first save under a new name goes on.
    if (ec || !std::filesystem::is_regular_file(st)) return false;
    using std::filesystem::perms;
    return (st.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) ==
           perms::none;
}

// The order matters, because the second line copies what the first may just have set. With dot 0,
// dem 5, ant 0 and a default of 2, both end at 2. The product is 0 when either factor is, so ant
// is also overwritten when only dem is 0.
void ReglaDotacion(float& dot, float dem, float& ant, float defecto) {
    if (dot == 0) dot = defecto;
    if (dem * ant == 0) ant = dot;
}

} // namespace

bool ValorPlausible(double v) {
    if (std::isnan(v)) return false;
    if (v < 0) return false;
    // Zero itself passes. The smallest nonzero single is about 1.4e-45, so for a value that came
    // from a single this refuses everything between 0 and 1e-10.
    if (v > 1e-300 && v < 1e-10) return false;
    if (v > 1e15) return false;
    return true;
}

// A sample rather than a full check: the iteration limit, the Y of every junction and the length
// of the last pipe. The iteration limit must be whole, not 0 and at most 99. The Y shift is added
// here for networks whose nodes were left as stored.
bool CompruebaRed(const Red& r, const Ajustes& a, double desplazamientoY) {
    if (!EsEntero(a.maxiter) || a.maxiter == 0 || a.maxiter > 99) return false;
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        if (!ValorPlausible(static_cast<float>(r.NodosUnion[i].Y + desplazamientoY))) return false;
    if (r.NumConducciones > 0 && !ValorPlausible(r.Conducciones[r.NumConducciones].Longitud)) return false;
    return true;
}

// Gives the smallest shift found that lifts the lowest Y to the plausible minimum after rounding
// to single. For -50 the target 50.0000000001 rounds down to 50, which would leave 0, so the next
// single, about 50.000004, is taken; the lowest node then lands near 0.000004.
float DesplazamientoLectura(float minimo) {
    const double objetivo = kPlausibleMinimo - static_cast<double>(minimo);
    float s = static_cast<float>(objetivo);
    // An infinite minimum would keep the stepping below from ever reaching a useful value.
    if (!std::isfinite(s)) return s;
    if (s < objetivo) s = std::nextafter(s, std::numeric_limits<float>::infinity());
    // The sum is rounded to a single as the reader stores it: a few steps up
    // at most bring it to the limit.
    for (int k = 0; k < 64 && static_cast<float>(minimo + static_cast<double>(s)) < kPlausibleMinimo; ++k)
        s = std::nextafter(s, std::numeric_limits<float>::infinity());
    return s;
}

// Tells whether the network, once saved and opened again, would pass the reader's test. It repeats
// in memory what both sides do to Y: the old shift is taken off as the writer does, and the new
// one is worked out as the reader does.
bool CompruebaRedGuardada(const Red& r, const Ajustes& a) {
    // The writer's frame, then the reader's shift of it: the node minimum,
    // as the reader takes it before any pipe is read.
    const float sy = r.YMinimaLeida < 0 ? r.YMinimaLeida : 0.0f;
    // The Y values as the writer puts them, in its order: the header's first.
    QuitaDesplazamiento qy(r.YLeidas, sy);
    // The results are not needed; the calls move the filter past the two header values, so that
    // the nodes meet their own notes.
    qy(r.Vista.MapYMax);
    qy(r.Vista.YVis);
    std::vector<float> ys;
    CadaPosicionNodo(r, [&](float, float y) { ys.push_back(qy(y)); });
    // Without nodes the minimum is large and positive, as in MinimoY, and no shift follows.
    const float ymin = ys.empty() ? 1e9f : *std::min_element(ys.begin(), ys.end());
    const double s = ymin < 0 ? DesplazamientoLectura(ymin) : 0.0;
    // With nothing to take off, the saved values equal those in memory and the network itself can
    // be tested.
    if (sy == 0) return CompruebaRed(r, a, s);
    // A small network holding just the junctions' Y stands in for the saved one. The values are
    // taken from the front of the list, which relies on CadaPosicionNodo visiting the junctions
    // first.
    Red escrita;
    escrita.NumNodosUnion = r.NumNodosUnion;
    escrita.NodosUnion.Redimensiona(r.NumNodosUnion);
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        escrita.NodosUnion[i].Y = ys[static_cast<std::size_t>(i - 1)];
    if (!CompruebaRed(escrita, a, s)) return false;
    // The small network has no pipes, so the length that CompruebaRed would have tested is tested
    // here.
    return r.NumConducciones == 0 || ValorPlausible(r.Conducciones[r.NumConducciones].Longitud);
}

namespace {
// The drawing's points: nodes and pipe vertices. The loop stops at the end of the vertex array if
// that is shorter than the count.
template <class F> void CadaPunto(const Red& r, F f) {
    CadaPosicionNodo(r, f);
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& t = r.Conducciones[i];
        for (int v = 1; v <= t.NumVertices && t.Vertices.Valido(v); ++v)
            f(t.Vertices[v].X, t.Vertices[v].Y);
    }
}
} // namespace

float MinimoX(const Red& r) {
    // Returned as it is when there are no points, so callers see a huge positive minimum and find
    // nothing to shift. A NaN coordinate is passed over, because its comparison fails and the
    // minimum so far stays.
    float m = 1e9f;
    CadaPunto(r, [&](float x, float) { m = std::min(m, x); });
    return m;
}
float MinimoY(const Red& r) {
    float m = 1e9f;
    CadaPunto(r, [&](float, float y) { m = std::min(m, y); });
    return m;
}
float MaximoX(const Red& r) {
    float m = -1e9f;
    CadaPunto(r, [&](float x, float) { m = std::max(m, x); });
    return m;
}
float MaximoY(const Red& r) {
    float m = -1e9f;
    CadaPunto(r, [&](float, float y) { m = std::max(m, y); });
    return m;
}

namespace {
// Sets the counts to 0 and leaves the records in their arrays, where the next reading writes over
// them. The noted coordinates go too, since they belong to the reading that is being dropped.
void VaciaCuentas(Red& r) {
    for (int* n : {&r.NumNodosUnion, &r.NumEmbalses, &r.NumBalsas, &r.NumNodosPresionRegulada,
                   &r.NumNodosConsumoConocido, &r.NumHidrantes, &r.NumEmisores, &r.NumNodosSinCondicion,
                   &r.NumNodosDobleCondicion, &r.NumConducciones, &r.NumConsumosEnRuta,
                   &r.NumValvulasRegulacion, &r.NumBombas, &r.NumElesks, &r.NumComentarios})
        *n = 0;
    r.XMinimaLeida = r.YMinimaLeida = 0;
    r.XLeidas.clear();
    r.YLeidas.clear();
}
} // namespace

void VaciaParaLectura(Red& r) {
    Module3::IniciaRed(r);
    // The reset leaves valves, pumps and elements without characteristic
    // alone: their records are blanked here, not only counted out, or the
    // network read next (a database import above all, which fills only the
    // columns it carries) would take the last network's results, states and
    // pump curves into its own records, and save them.
    auto vacia = [](auto& a, int& n) {
        using Registro = std::decay_t<decltype(a[1])>;
        // Every slot of the array is blanked, not just those in use, because a later reading may
        // use more than the last one did.
        for (int i = 1; i <= a.Ultimo(); ++i)
            a[i] = Registro{};
        n = 0;
    };
    vacia(r.ValvulasRegulacion, r.NumValvulasRegulacion);
    vacia(r.Bombas, r.NumBombas);
    vacia(r.Elesks, r.NumElesks);
    r.NumComentarios = 0;
}

// Precondition: the caller has emptied the network, as AbreRed does. The settings and the report
// reach the caller only when a reading holds; the version is given as soon as it is known, even if
// the reading then fails.
void LeeRedBytes(std::string_view datos, Red& r, Ajustes& a, float* version, bool desplaza, FinIlegible* fin) {
    if (datos.size() < 4) {
        VaciaCuentas(r);
        throw ErrorLectura("fichero vacío");
    }
    const float v = Lector(datos).Single();
    if (version) *version = v;
    if (!EsEntero(v)) {
        VaciaCuentas(r);
        throw ErrorLectura("no es un fichero de red");
    }
    // What one reading yields besides the network itself, kept apart so that a discarded reading
    // leaves no trace in the caller's settings or messages.
    struct Lectura {
        Ajustes aj;
        FinIlegible fin;
        std::size_t rotas = 0;
        std::vector<int> emisoresQuitados;
        int avisos = 0;
    };
    // Every attempt starts from the caller's settings: some layouts do not store all of them, and
    // a value from a failed attempt must not stay in the gap.
    const Ajustes inicial = a;
    // One reading of the whole file; what a reading read before it is
    // counted out first, so that every reading starts alike.
    auto lee = [&](int intento, bool toleraRotas, const std::vector<int>& fuera) {
        Lectura l;
        l.aj = inicial;
        try {
            auto disp = Disposicion::De(v, intento);
            disp.desplaza = desplaza;
            disp.toleraRotas = toleraRotas;
            disp.emisoresFuera = fuera;
            LectorRed lector(datos, r, l.aj, disp);
            lector.Lee();
            l.fin = std::move(lector.fin);
            l.rotas = lector.rotas;
            l.emisoresQuitados = std::move(lector.emisoresQuitados);
            l.avisos = lector.avisosNegativas;
        } catch (const ErrorLectura&) {
            // Never half a network: every record the attempt read is dropped.
            VaciaCuentas(r);
            throw;
        }
        return l;
    };
    // For reading again after an attempt that ended well, whose records are still counted; lee
    // empties the network by itself only when it fails.
    auto relee = [&](int intento, bool toleraRotas, const std::vector<int>& fuera) {
        VaciaCuentas(r);
        return lee(intento, toleraRotas, fuera);
    };

    Lectura hecha;
    int intento = 1;
    bool tolera = false;
    try {
        hecha = lee(1, false, {});
    } catch (const RotasConListas& e) {
        // Read in full with text lists, but with references that do not
        // hold: either a file without lists read out of step, or a file
        // with lists and a record that names what is not there. The reading
        // without lists decides; where it fails, or leaves more records
        // without their references, the file has its lists and opens
        // without those records, as any other layout does.
        try {
            hecha = relee(2, false, {});
            intento = 2;
            // Fewer broken references win, and a tie goes to the lists. If the reading with lists
            // left 2 and the one without leaves 5, the file is read again with lists and those 2
            // records are left out; if the one without leaves 1, it stays.
            if (hecha.rotas > 0 && e.numero <= hecha.rotas) {
                hecha = relee(1, true, {});
                intento = 1, tolera = true;
            }
        } catch (const ErrorLectura&) {
            hecha = relee(1, true, {});
            tolera = true;
        }
    } catch (const ErrorLectura&) {
        // No emptying is needed, as the failed attempt did it. For a layout that is not a variant
        // this second attempt reads the same way, and its error goes on to the caller.
        hecha = lee(2, false, {});
        intento = 2;
    }
    // An emitter left out may have held the lowest coordinate: the shift is
    // taken from what stays, so that the network shows where the saved file
    // will show it, and the save gives back the coordinates the file holds.
    if (desplaza && !hecha.emisoresQuitados.empty()) hecha = relee(intento, tolera, hecha.emisoresQuitados);
    a = hecha.aj;
    if (fin) *fin = std::move(hecha.fin);
    // Shown now, when the choice is made, so that discarded readings do not repeat the warning; at
    // most one per axis.
    for (int k = 0; k < hecha.avisos; ++k)
        MsgBox("La red tiene alguna coordenada negativa.\r\n"
               "Se van a desplazar todas las coordenadas para evitar valores negativos.",
               Icono::Ninguno);
}

namespace {

const char* const kDescripcionLectura = "La entrada ha sobrepasado el final del archivo o no es válida";

// Beeps and then shows one message with number, description and path; the callers release the busy
// state first.
void MensajeNoSePudoAbrir(const std::filesystem::path& ruta, int numero, const std::string& descripcion) {
    Ui().Pita();
    MsgBox("No se pudo abrir.\n Error " + std::to_string(numero) + " " + descripcion + "\n" + ruta.string());
}

} // namespace

// Builds the report of what could not be read: first the damaged tail, then the records left out.
// It is empty when nothing was lost. The flag for merging changes the wording, because there the
// result is the merged network and not the opened file.
std::string MensajeFinIlegible(const std::filesystem::path& ruta, const FinIlegible& fin, bool alUnir) {
    const std::string red = alUnir ? "La red " + ruta.filename().string() + " se unirá sin "
                                   : std::string("La red se ha abierto sin ");
    auto lista = [](const std::vector<std::string>& v) {
        std::string t;
        // Joins names the Spanish way: A, B and C give "A, B y C", and a single name stands alone.
        for (std::size_t i = 0; i < v.size(); ++i)
            t += (i == 0 ? "" : i + 1 == v.size() ? " y " : ", ") + v[i];
        return t;
    };
    std::string t;
    if (fin.leyEmisores || fin.idsPresion) {
        t = "No se pudo leer el final del fichero.\n Error 62 " + std::string(kDescripcionLectura) + "\n" +
            ruta.string() + "\n" + red;
        if (fin.leyEmisores)
            t += std::string(fin.emisores.size() == 1 ? "la ley de descarga del emisor " : "la ley de descarga de los emisores ") +
                 lista(fin.emisores) + " (sus Ks y N quedan a 0)";
        if (fin.leyEmisores && fin.idsPresion) t += " y sin ";
        if (fin.idsPresion)
            t += std::string(fin.etiquetas.size() == 1 ? "la etiqueta completa del nodo de presión regulada "
                                                      : "las etiquetas completas de los nodos de presión regulada ") +
                 lista(fin.etiquetas) + " (quedan sus seis primeros caracteres)";
        t += alUnir ? ": la red resultante los tendrá así."
                    : ". Compruebe esos datos antes de guardar la red: al guardarla se guardará así.";
    }
    // Independent of the first part. If there was none, the path is put in front here, so that the
    // message names the file in either case.
    if (!fin.quitados.empty()) {
        if (!t.empty()) t += "\n\n";
        else t = ruta.string() + "\n";
        t += red + "estos componentes, que hacen referencia a nodos o conducciones que no existen en el fichero:" +
             ListaNombrada(fin.quitados);
    }
    return t;
}

void AvisoNoPlausible(const std::filesystem::path& ruta) {
    MensajeNoSePudoAbrir(ruta, 0, "");
}

// Opens a file and reports every failure itself; the caller looks at the result. Each path turns
// the busy state off before it shows a message. After a failed reading of the main or variant
// layouts the network is left empty, not as it was before.
ResultadoApertura AbreRed(const std::filesystem::path& ruta, Red& r, Ajustes& a) {
    ResultadoApertura res;
    Ui().Ocupado(true);
    std::string datos, error;
    if (!LeeFicheroEntero(ruta, datos, &error, LimiteFicheroRed)) {
        // Copied at once, because the calls to the interface that follow may change errno.
        const int numero = errno;
        Ui().Ocupado(false);
        MensajeNoSePudoAbrir(ruta, numero, error);
        return res;
    }
    Lector cab(datos);
    float v = 0;
    try {
        v = cab.Single();
    } catch (const ErrorLectura&) {
        Ui().Ocupado(false);
        MensajeNoSePudoAbrir(ruta, 62, "La entrada ha sobrepasado el final del archivo");
        return res;
    }
    res.version = v;
    // A first value that is not a whole number marks the older kind of file, which has its own
    // reader and is given the path instead of the bytes.
    if (!EsEntero(v)) {
        Ui().Ocupado(false);
        res.formato = Formato::VersionAnterior;
        res.correcta = NETS::LeeRedVersionAnterior(ruta, r, a);
        return res;
    }
    // Only the variant flag is wanted here, and it does not depend on the attempt.
    res.formato = Disposicion::De(v, 1).variante ? Formato::Variante : Formato::Principal;
    // LeeRedBytes by itself only resets counts; this also blanks the old records.
    VaciaParaLectura(r);
    try {
        FinIlegible fin;
        LeeRedBytes(datos, r, a, nullptr, true, &fin);
        r.VersionRed = v;
        estado().RedModificada = false;
        res.correcta = true;
        // Tells the caller that the network in memory lacks records the file still holds.
        res.sinComponentes = !fin.quitados.empty();
        Ui().Ocupado(false);
        if (fin.Alguno()) {
            Ui().Pita();
            MsgBox(MensajeFinIlegible(ruta, fin));
        }
    } catch (const NoPlausible&) {
        VaciaParaLectura(r);
        Ui().Ocupado(false);
        AvisoNoPlausible(ruta);
    } catch (const ExcedeCapacidad& e) {
        // This handler has to stand before the one for ErrorLectura, its base; it names the kind
        // of record and the limit instead of calling the file invalid.
        VaciaParaLectura(r);
        Ui().Ocupado(false);
        Ui().Pita();
        MsgBox("No se pudo abrir.\n" + NETS::TextoCapacidad(e.maximo, e.plural) + "\n" + ruta.string());
    } catch (const ErrorLectura&) {
        VaciaParaLectura(r);
        Ui().Ocupado(false);
        MensajeNoSePudoAbrir(ruta, 62, kDescripcionLectura);
    } catch (const std::exception& e) {
        VaciaParaLectura(r);
        Ui().Ocupado(false);
        MensajeNoSePudoAbrir(ruta, 0, e.what());
    }
    return res;
}

// Takes the network by non-const reference because the demand rule is applied to the network
// itself: after a save, memory and file hold the same values.
std::string BytesRed(Red& r, const Ajustes& a) {
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        auto& n = r.NodosConsumoConocido[i];
        ReglaDotacion(n.Dotación, n.Demanda, n.DemandaAnterior, a.DefDota);
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        auto& n = r.Hidrantes[i];
        ReglaDotacion(n.Dotación, n.Demanda, n.DemandaAnterior, a.DefDota);
    }
    return EscritorRed(r, a).Escribe();
}

std::uintmax_t LimiteFicheroRed = kLimiteLectura;

std::string MotivoRedDemasiadoGrande(std::uintmax_t bytes) {
    // A size equal to the limit still passes; the empty answer means that it fits. AbreRed reads
    // with the same limit, so what is saved can be opened again.
    if (bytes <= LimiteFicheroRed) return {};
    return "la red ocuparía " + std::to_string(bytes) + " bytes y el máximo que se puede abrir es " +
           std::to_string(LimiteFicheroRed) + " bytes";
}

namespace {

// Every free text and label the file stores, with the Id of what holds it
// (none for a map comment); `f(quien, campo)`.
template <class F> void CadaTexto(Red& r, F f) {
    auto nodos = [&](auto& arr, int n) {
        for (int i = 1; i <= n; ++i) {
            // A copy, taken before f sees the label: f may rewrite it, and the messages should
            // still name the record as the user knew it.
            const std::string quien = arr[i].Id.Recortado();
            f(quien, arr[i].Id);
            f(quien, arr[i].Comentario);
        }
    };
    nodos(r.NodosUnion, r.NumNodosUnion);
    nodos(r.Embalses, r.NumEmbalses);
    nodos(r.Balsas, r.NumBalsas);
    nodos(r.NodosPresionRegulada, r.NumNodosPresionRegulada);
    nodos(r.NodosConsumoConocido, r.NumNodosConsumoConocido);
    nodos(r.Hidrantes, r.NumHidrantes);
    nodos(r.NodosSinCondicion, r.NumNodosSinCondicion);
    nodos(r.NodosDobleCondicion, r.NumNodosDobleCondicion);
    for (int i = 1; i <= r.NumEmisores; ++i) {
        auto& n = r.Emisores[i];
        const int c = n.IndConduccion;
        // Emitters have no label, so the one of their pipe is used. They are visited before the
        // pipes, whose labels are therefore still unchanged here.
        const std::string quien = c >= 1 && c <= r.NumConducciones ? r.Conducciones[c].Id.Recortado() : "";
        f(quien, n.FabEmisor);
        f(quien, n.TipoEmisor);
    }
    for (int i = 1; i <= r.NumConducciones; ++i) {
        auto& t = r.Conducciones[i];
        const std::string quien = t.Id.Recortado();
        f(quien, t.Id);
        f(quien, t.Comentario);
        f(quien, t.Fabricante);
        f(quien, t.Material);
        f(quien, t.TipoVálvula);
        f(quien, t.Timbraje);
        for (int k = 1; k <= t.NumAccesorios && t.Accesorios.Valido(k); ++k) {
            f(quien, t.Accesorios[k].Parámetro);
            f(quien, t.Accesorios[k].Tipo);
        }
    }
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
        auto& g = r.ConsumosEnRuta[i];
        const std::string quien = g.Id.Recortado();
        f(quien, g.Id);
        f(quien, g.Comentario);
        for (int k = 1; k <= g.NumSubnodos + 1 && g.Subelementos.Valido(k); ++k) {
            auto& s = g.Subelementos[k];
            f(quien, s.Fabricante);
            f(quien, s.Material);
            f(quien, s.FabEmisor);
            f(quien, s.TipoEmisor);
        }
    }
    // Pumps, valves and these elements have the same two texts as the nodes and share the same
    // helper.
    nodos(r.Bombas, r.NumBombas);
    nodos(r.ValvulasRegulacion, r.NumValvulasRegulacion);
    nodos(r.Elesks, r.NumElesks);
    // The same limit as in EscribeCola: comments above it are not written, so their texts are not
    // judged.
    for (int i = 1; i <= std::min(r.NumComentarios, MaxComentarios); ++i) {
        if (r.TextoComentarios.Valido(i)) f(std::string(), r.TextoComentarios[i]);
        if (r.FuenteComentarios.Valido(i)) f(std::string(), r.FuenteComentarios[i].Texto);
    }
}

// The text as a Windows-1252 field gives it back ('?' for what has no place there).
std::string ComoWin1252(std::string_view utf8) {
    return texto::DesdeWin1252(texto::AWin1252(utf8));
}

// The two overloads let one lambda in GuardaRed handle both plain strings and fixed-width fields;
// a comment's font is a plain string.
std::string Valor(const std::string& s) {
    return s;
}
template <int N> std::string Valor(const TextoFijo<N>& t) {
    return t.str();
}

// The most texts the save names one by one.
constexpr std::size_t kTextosNombrados = 20;

} // namespace

bool TextoGuardable(std::string_view utf8) {
    // A text can be stored if it survives the way to the file and back: "ñ" does, while "Ω" comes
    // back as "?".
    return ComoWin1252(utf8) == utf8;
}

const char* const MensajeComentarioNoGuardable =
    "El comentario contiene caracteres que no se pueden guardar en el fichero de red";
const char* const MensajeTextoNoGuardable =
    "El texto contiene caracteres que no se pueden guardar en el fichero de red";

const char* const MensajeTextosCambiados =
    "Estos textos tienen caracteres que el fichero de red no admite; se han guardado con «?» en su lugar:";

// Saves in the order refuse, build, measure, write, adjust. Each refusal returns false before the
// file is touched. The texts in memory are changed only after a successful write, so a failed save
// leaves them alone. The flag for unsaved changes is not cleared here; that is up to the caller.
bool GuardaRed(const std::filesystem::path& ruta, Red& r, const Ajustes& a) {
    if (EsSoloLectura(ruta) || SinPermisoDeEscritura(ruta)) {
        MsgBox(MensajeSoloLectura);
        return false;
    }
    // A record whose references do not hold would make a file that does not
    // open, or opens without it: nothing is written and the old file stays.
    if (const auto rotas = ReferenciasRotas(r); !rotas.empty()) {
        MsgBox(std::string(MensajeErrorGuardar) + "\n" + MensajeReferenciasRotas + ListaNombrada(rotas));
        return false;
    }
    Ui().Ocupado(true);
    // The size is known only once the bytes are built, so the demand rule in BytesRed has already
    // been applied even if the network proves too large.
    std::string datos = BytesRed(r, a);
    // A file the open command would refuse is not written: the old one stays.
    if (const std::string motivo = MotivoRedDemasiadoGrande(datos.size()); !motivo.empty()) {
        Ui().Ocupado(false);
        MsgBox(std::string(MensajeErrorGuardar) + "\n" + motivo);
        return false;
    }
    std::string error;
    const bool ok = EscribeFicheroSeguro(ruta, datos, &error);
    Ui().Ocupado(false);
    if (!ok) {
        MsgBox(std::string(MensajeErrorGuardar) + "\n" + error);
        return false;
    }
    r.VersionRed = VersionEscrita;
    // What the file could not hold is said, and the network takes what the
    // file holds, so that what is shown is what opens again.
    std::string cambiados;
    std::size_t n = 0;
    CadaTexto(r, [&](const std::string& quien, auto& campo) {
        const std::string antes = Valor(campo);
        const std::string guardado = ComoWin1252(antes);
        if (guardado == antes) return;
        // Counting goes on past the names shown, so that the last line can give the rest: 23
        // changed texts give 20 names and "y 3 más".
        if (++n <= kTextosNombrados)
            cambiados += "\n" + (quien.empty() ? std::string("Comentario del mapa") : quien) + ": «" +
                         texto::Recorta(antes) + "» → «" + texto::Recorta(guardado) + "»";
        campo = guardado;
    });
    if (n > kTextosNombrados) cambiados += "\n… y " + std::to_string(n - kTextosNombrados) + " más.";
    if (n > 0) MsgBox(std::string(MensajeTextosCambiados) + cambiados, Icono::Aviso);
    return true;
}

} // namespace ombrex::ficheros
