/*
 * Merges two network files of the written version into a third one. UneRedes drives it: it checks
 * the paths, reads both inputs through LeeEntrada into networks of their own, tests capacities and
 * settings, lets Combina append the second network behind the first, and writes the result after a
 * last plausibility test. IgualadasAlUnir, DiceLecturas and PreguntaIgualadas prepare what can be
 * told or asked about the same inputs; they read the files again for themselves, so UneRedes needs
 * nothing from them. Capacities are tested apart from the reading, against limits that the caller
 * passes in.
 */
#include "fusion.h"

#include "Ajustes.h"
#include "Capacidad.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Module3.h"
#include "Red.h"
#include "Texto.h"
#include "ficheros_binario.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <algorithm>
#include <map>
#include <string>

namespace ombrex::proceso {
namespace {

// Covers an empty path as well as an input that is not there, is no regular file or cannot be
// read.
const char* const kMensajeRutas =
    "Ha ocurrido un error. Es posible que no haya introducido todas las rutas requeridas.";
// Also the answer for a file that starts with the right version but fails to read further on,
// since LeeEntrada reports both cases as Version.
const char* const kMensajeVersion =
    "Ha ocurrido un error. Esta aplicación sólo permite la unión de redes de la última versión.\n"
    "Si ud. esta intentando unir redes anteriores a esta versión proceda como sigue:\n"
    "Abra la red antigua con una versión nueva del programa Ombrex y guárdela.\n"
    "Así, la red será guardada con el formato adecuado. Vuelva a esta aplicación\n"
    "y pruebe ahora a unir las nuevas redes";
const char* const kMensajeOtro = "Ha ocurrido un error no detectado.";
const char* const kMensajePerdidas = " Atención!, el tipo de pérdidas es distinto en las dos redes.";
const char* const kMensajeResultante =
    "La red resultante no se podría abrir: alguna coordenada Y de sus nodos de unión no es válida.";
const char* const kMensajeSalida =
    "El fichero de la red resultante no puede ser uno de los ficheros de las redes a unir.";

// A network read as stored, without capacities of its own.
Red RedSinLimites() {
    // The limits are raised so that the user's capacities play no part while reading;
    // CabeEnCapacidades applies those later to the sums. Combina replaces the two group counts of
    // the merged network with the larger of the inputs' counts.
    Red r;
    r.MaxNodosUnion = r.MaxEmbalses = r.MaxBalsas = r.MaxNodosPresionRegulada = r.MaxNodosConsumoConocido =
        r.MaxHidrantes = r.MaxEmisores = r.MaxNodosSinCondicion = r.MaxNodosDobleCondicion =
            r.MaxConducciones = r.MaxConsumosEnRuta = r.MaxValvulasRegulacion = r.MaxBombas = r.MaxElesks =
                CapacidadMaxima;
    r.NumGruposDiametro = r.NumGruposRugosidad = 1;
    return r;
}

// How reading one input ended. Everything but Bien stops UneRedes, which picks the message by this
// value.
enum class Lectura { Bien, NoEncontrada, Version, NoPlausible, Otro };

// Reads one input into `r`, which must come in empty, and turns every failure derived from
// std::exception into a Lectura value. It shows no message, so callers that only want to look at a
// file can ignore a failure.
Lectura LeeEntrada(const std::filesystem::path& ruta, Red& r, Ajustes& a, ficheros::FinIlegible* fin = nullptr) {
    std::error_code ec;
    // With `ec` a file system error makes the test false instead of throwing, which matters
    // because this line is outside the try block.
    if (ruta.empty() || !std::filesystem::is_regular_file(ruta, ec)) return Lectura::NoEncontrada;
    std::string datos;
    if (!LeeFicheroEntero(ruta, datos)) return Lectura::NoEncontrada;
    try {
        // The version is the first value of the file. It is looked at before the full read because
        // LeeRedBytes also accepts older versions, which the merge has to refuse. The exact
        // comparison is sound: 35 has an exact representation as a float.
        binario::Lector cab(datos);
        if (cab.Single() != ficheros::VersionEscrita) return Lectura::Version;
        // Coordinates are copied as stored; the test sees them as the open
        // command would.
        ficheros::LeeRedBytes(datos, r, a, nullptr, false, fin);
    } catch (const ficheros::NoPlausible&) {
        // NoPlausible derives from ErrorLectura, so its handler has to stay first. Behind the
        // other one, an implausible file would be answered with the version message.
        return Lectura::NoPlausible;
    } catch (const binario::ErrorLectura&) {
        return Lectura::Version;
    } catch (const std::exception&) {
        return Lectura::Otro;
    }
    return Lectura::Bien;
}

// The label as the merged network holds it.
TextoFijo<AnchoId> Prefijada(const TextoFijo<AnchoId>& id, const std::string& prefijo) {
    // The result holds at most AnchoId characters, so a prefix can push the end of a label out.
    // Labels that differ only in that end become equal, which is what IgualadasPorPrefijo looks
    // for by calling this same function.
    return prefijo.empty() ? id : TextoFijo<AnchoId>(prefijo + id.str());
}

template <class T> void Prefija(T& reg, const std::string& prefijo) {
    reg.Id = Prefijada(reg.Id, prefijo);
}

// Appends the records 1 … n of `b` to `a` (count na), applying `f` to each copy.
template <class T, class F> void Junta(Arreglo1<T>& a, int& na, const Arreglo1<T>& b, int nb, F f) {
    // With na = 3 and nb = 2 the new records land in 4 and 5 and na becomes 5. The count is raised
    // after the loop because the loop places records by its old value. `f` changes the copy, never
    // `b`.
    a.RedimensionaConservando(na + nb);
    for (int i = 1; i <= nb; ++i) {
        a[na + i] = b[i];
        f(a[na + i]);
    }
    na += nb;
}

// The allocation is settled first, so that `ant` receives 0.01 and not 0 when both were missing.
// The product is 0 when either factor is: with dot = 2, dem = 0 and ant = 7, `ant` becomes 2
// although it held a value.
void DotacionFija(float& dot, float dem, float& ant) {
    if (dot == 0) dot = 0.01f;
    if (dem * ant == 0) ant = dot;
}

// Builds the merged network; the second network's references move past the first's records.
// Answers how many map comments did not fit.
int Combina(Red& m, Red& uno, Red& dos, const std::string& p1, const std::string& p2) {
    // These node records only need their label changed. Emitters are left to the lines further
    // down because they point to a pipe by number.
    auto nodos = [&](const Red& r, const std::string& p) {
        Junta(m.NodosUnion, m.NumNodosUnion, r.NodosUnion, r.NumNodosUnion, [&](auto& n) { Prefija(n, p); });
        Junta(m.Embalses, m.NumEmbalses, r.Embalses, r.NumEmbalses, [&](auto& n) { Prefija(n, p); });
        Junta(m.Balsas, m.NumBalsas, r.Balsas, r.NumBalsas, [&](auto& n) { Prefija(n, p); });
        // The file keeps the whole label of a regulated-pressure node beside
        // its six-character field: the prefix goes before the whole label.
        Junta(m.NodosPresionRegulada, m.NumNodosPresionRegulada, r.NodosPresionRegulada,
              r.NumNodosPresionRegulada, [&](auto& n) { Prefija(n, p); });
        Junta(m.NodosConsumoConocido, m.NumNodosConsumoConocido, r.NodosConsumoConocido,
              r.NumNodosConsumoConocido, [&](auto& n) {
                  Prefija(n, p);
                  DotacionFija(n.Dotación, n.Demanda, n.DemandaAnterior);
              });
        Junta(m.Hidrantes, m.NumHidrantes, r.Hidrantes, r.NumHidrantes, [&](auto& n) {
            Prefija(n, p);
            DotacionFija(n.Dotación, n.Demanda, n.DemandaAnterior);
        });
        Junta(m.NodosSinCondicion, m.NumNodosSinCondicion, r.NodosSinCondicion, r.NumNodosSinCondicion,
              [&](auto& n) { Prefija(n, p); });
        Junta(m.NodosDobleCondicion, m.NumNodosDobleCondicion, r.NodosDobleCondicion,
              r.NumNodosDobleCondicion, [&](auto& n) { Prefija(n, p); });
    };
    nodos(uno, p1);
    nodos(dos, p2);
    // Pipe 1 of the second network becomes tubos1 + 1 in the merged one. With 40 pipes in the
    // first network, an emitter on pipe 3 of the second moves to pipe 43. Emitters get no prefix
    // of their own: they are named by their pipe, which gets it.
    const int tubos1 = uno.NumConducciones;
    Junta(m.Emisores, m.NumEmisores, uno.Emisores, uno.NumEmisores, [](auto&) {});
    Junta(m.Emisores, m.NumEmisores, dos.Emisores, dos.NumEmisores,
          [&](auto& e) { e.IndConduccion = static_cast<std::int16_t>(e.IndConduccion + tubos1); });

    // The inner lambda keeps the prefix by reference. That holds because p1 and p2 outlive the
    // Junta calls that use it; do not store the result beyond Combina.
    auto sinCambio = [&](const std::string& p) { return [&p](auto& el) { Prefija(el, p); }; };
    // A node index counts within its own kind, so each end moves by the first network's count of
    // that end's kind. With 10 junctions and 2 Embalses in the first network, junction 4 of the
    // second becomes 14 and Embalse 1 becomes 3. The counts come from `uno` because those of `m`
    // already include both networks here.
    auto desplazado = [&](const std::string& p) {
        return [&p, &uno](auto& el) {
            Prefija(el, p);
            // Kinds outside 0 … 8 count 0: their indices stay as they are.
            el.IndNodoInicial = static_cast<std::int16_t>(el.IndNodoInicial +
                                                          Module3::NumNodosDeTipo(el.TipoNodoInicial, uno));
            el.IndNodoFinal =
                static_cast<std::int16_t>(el.IndNodoFinal + Module3::NumNodosDeTipo(el.TipoNodoFinal, uno));
        };
    };
    // The first network goes in first for each kind, so its records keep their numbers and its
    // references stay right as stored. Swapping a pair of calls would break the references of both
    // networks.
    Junta(m.Conducciones, m.NumConducciones, uno.Conducciones, uno.NumConducciones, sinCambio(p1));
    Junta(m.Conducciones, m.NumConducciones, dos.Conducciones, dos.NumConducciones, desplazado(p2));
    Junta(m.ConsumosEnRuta, m.NumConsumosEnRuta, uno.ConsumosEnRuta, uno.NumConsumosEnRuta, sinCambio(p1));
    Junta(m.ConsumosEnRuta, m.NumConsumosEnRuta, dos.ConsumosEnRuta, dos.NumConsumosEnRuta, desplazado(p2));
    Junta(m.Bombas, m.NumBombas, uno.Bombas, uno.NumBombas, sinCambio(p1));
    Junta(m.Bombas, m.NumBombas, dos.Bombas, dos.NumBombas, desplazado(p2));
    Junta(m.ValvulasRegulacion, m.NumValvulasRegulacion, uno.ValvulasRegulacion, uno.NumValvulasRegulacion,
          sinCambio(p1));
    Junta(m.ValvulasRegulacion, m.NumValvulasRegulacion, dos.ValvulasRegulacion, dos.NumValvulasRegulacion,
          desplazado(p2));
    Junta(m.Elesks, m.NumElesks, uno.Elesks, uno.NumElesks, sinCambio(p1));
    Junta(m.Elesks, m.NumElesks, dos.Elesks, dos.NumElesks, desplazado(p2));

    // Header: the larger extents, the whole map in view.
    auto& v = m.Vista;
    v.MapXMax = std::max(uno.Vista.MapXMax, dos.Vista.MapXMax);
    v.MapYMax = std::max(uno.Vista.MapYMax, dos.Vista.MapYMax);
    v.XVis = v.MapXMax;
    v.YVis = v.MapYMax;
    v.Scr = 100;
    // The negative height makes Y grow upwards: with MapYMax = 500 the top is 500 and the bottom
    // 500 - 500 = 0.
    v.ScaleTop = v.MapYMax;
    v.ScaleHeight = -v.MapYMax;
    v.ScaleLeft = 0;
    v.ScaleWidth = uno.Vista.MapYMax > dos.Vista.MapYMax ? uno.Vista.MapXMax : dos.Vista.MapXMax;
    v.PosicionVertical = 0;
    v.PosicionHorizontal = 0;

    // Ranges and legend colours can have only one value in the result; the second network's are
    // taken, as UneRedes does with most calculation parameters.
    m.RangosNodos = dos.RangosNodos;
    m.RangosElementos = dos.RangosElementos;
    m.ColoresLeyendaNodos = dos.ColoresLeyendaNodos;
    m.ColoresLeyendaElementos = dos.ColoresLeyendaElementos;

    m.NumComentarios = 0;
    // Comments that do not fit are counted and not copied. With 30 in the first network and 25 in
    // the second, 50 are kept and 5 are counted.
    int fuera = 0;
    for (const Red* r : {&uno, &dos})
        for (int i = 1; i <= r->NumComentarios; ++i) {
            // The reader takes no more than that many.
            if (m.NumComentarios >= ficheros::MaxComentarios) {
                ++fuera;
                continue;
            }
            const int k = ++m.NumComentarios;
            // A comment is spread over parallel arrays that share one index. Each of them has to
            // grow to k and receive entry i, or the attributes of one comment would end up on
            // another. A new comment attribute needs its own call below.
            auto pon = [&](auto& a, const auto& b) {
                a.RedimensionaConservando(k);
                a[k] = b[i];
            };
            pon(m.TamanoComentarios, r->TamanoComentarios);
            pon(m.SubrayadoComentarios, r->SubrayadoComentarios);
            pon(m.TachadoComentarios, r->TachadoComentarios);
            pon(m.NegritaComentarios, r->NegritaComentarios);
            pon(m.ColorComentarios, r->ColorComentarios);
            pon(m.FuenteComentarios, r->FuenteComentarios);
            pon(m.XComentarios, r->XComentarios);
            pon(m.YComentarios, r->YComentarios);
            pon(m.VisibleComentarios, r->VisibleComentarios);
            pon(m.TextoComentarios, r->TextoComentarios);
        }
    // Equal group numbers of the two networks form one group.
    m.NumGruposDiametro = std::max(uno.NumGruposDiametro, dos.NumGruposDiametro);
    m.NumGruposRugosidad = std::max(uno.NumGruposRugosidad, dos.NumGruposRugosidad);
    return fuera;
}

// The merged network must open with the capacities in use: the first kind
// that would not fit is named, with the capacity warning of every other way
// that adds components.
bool CabeEnCapacidades(const Red& uno, const Red& dos, const Red& c) {
    // The warning is shown here, at the first excess. The early return in the loop and the &&
    // chain below stop there, so the user sees one warning and not one for each kind.
    auto cabe = [](int n, int maximo, const std::string& plural) {
        if (n <= maximo) return true;
        NETS::AvisoCapacidad(maximo, plural);
        return false;
    };
    for (int tipo = 0; tipo <= 8; ++tipo)
        if (!cabe(Module3::NumNodosDeTipo(tipo, uno) + Module3::NumNodosDeTipo(tipo, dos),
                  Module3::MaxNodosDeTipo(tipo, c), NETS::PluralNodo(tipo)))
            return false;
    namespace E = CodigoTipoElemento;
    return cabe(uno.NumConducciones + dos.NumConducciones, c.MaxConducciones,
                NETS::PluralElemento(E::Conduccion)) &&
           cabe(uno.NumValvulasRegulacion + dos.NumValvulasRegulacion, c.MaxValvulasRegulacion,
                NETS::PluralElemento(E::ValvulaRegulacion)) &&
           cabe(uno.NumBombas + dos.NumBombas, c.MaxBombas, NETS::PluralElemento(E::Bomba)) &&
           cabe(uno.NumElesks + dos.NumElesks, c.MaxElesks, NETS::PluralElemento(E::Elesk)) &&
           cabe(uno.NumConsumosEnRuta + dos.NumConsumosEnRuta, c.MaxConsumosEnRuta,
                NETS::PluralElemento(E::ConsumoEnRuta));
}

std::string MensajeNoSeEscribio(const std::filesystem::path& salida, const std::string& motivo) {
    return "No se pudo escribir el fichero " + salida.string() + "\n" + motivo;
}

// The text can blame the second network alone: Combina copies the first one's comments first, and
// the reader gives no network more than the maximum.
std::string MensajeComentariosFuera(int n) {
    return "La red resultante admite como máximo " + std::to_string(ficheros::MaxComentarios) +
           " comentarios de mapa: " +
           (n == 1 ? std::string("no se ha copiado 1 comentario")
                   : "no se han copiado " + std::to_string(n) + " comentarios") +
           " de la segunda red.";
}

// When both files exist, equivalent compares the files themselves, so two different paths to one
// file are recognised. The output often does not exist yet; then, or if that comparison fails, the
// normalised paths are compared.
bool MismoFichero(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
        const bool eq = std::filesystem::equivalent(a, b, ec);
        if (!ec) return eq;
    }
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

} // namespace

// Finds the labels of one network that differ now and would be equal once prefixed and cut. The
// prefix is cut to 4 characters as in UneRedes, so the forecast matches the merge. An empty prefix
// changes no label and gives an empty list.
std::vector<EtiquetasIgualadas> IgualadasPorPrefijo(const Red& r, std::string_view prefijo,
                                                    const std::vector<int>& sinEtiquetaCompleta) {
    const std::string p = texto::Izquierda(prefijo, 4);
    std::vector<EtiquetasIgualadas> v;
    if (p.empty()) return v;
    // Labels gathered under their merged form, in file order.
    struct Grupo {
        std::string etiqueta;
        // Both lists run in step: the key decides whether a label was already seen, the original
        // is what the user gets to read.
        std::vector<std::string> claves, originales;
    };
    // `cada` walks the records and hands each label to the callback. Nodes and elements are
    // gathered in separate passes, so a node and an element with the same merged label are not a
    // clash. A `propia` other than 0 marks a label known only in part.
    auto busca = [&](bool nodos, auto cada) {
        std::vector<Grupo> grupos;
        std::map<std::string, std::size_t> donde;
        cada([&](const TextoFijo<AnchoId>& id, int propia) {
            const TextoFijo<AnchoId> unida = Prefijada(id, p);
            // The map keeps a position in `grupos`, not a pointer, because the vector may move its
            // contents as it grows. The size read here is the place the new group takes on the
            // next line.
            const auto [it, nuevo] = donde.try_emplace(texto::Clave(unida.str()), grupos.size());
            if (nuevo) grupos.push_back({unida.Recortado(), {}, {}});
            Grupo& g = grupos[it->second];
            // A label the file keeps only in part was a label of its own,
            // whatever other label its part equals.
            const std::string clave =
                texto::Clave(id.str()) + (propia ? "\n" + std::to_string(propia) : std::string());
            // Labels that were equal before the prefix count once: two records both named N1 leave
            // a group with one original, which is not reported. Only clashes that the prefix
            // brings about are listed.
            if (std::find(g.claves.begin(), g.claves.end(), clave) != g.claves.end()) return;
            g.claves.push_back(clave);
            g.originales.push_back(id.Recortado());
        });
        for (Grupo& g : grupos)
            if (g.originales.size() > 1) {
                EtiquetasIgualadas e{g.etiqueta, std::move(g.originales), nodos};
                // Two emitters' pipes meet among the nodes and among the elements alike.
                const bool dicha = std::any_of(v.begin(), v.end(), [&](const EtiquetasIgualadas& o) {
                    return o.etiqueta == e.etiqueta && o.originales == e.originales;
                });
                if (!dicha) v.push_back(std::move(e));
            }
    };
    busca(true, [&](auto f) {
        for (int tipo = CodigoTipoNodo::NodoUnion; tipo <= CodigoTipoNodo::Emisor; ++tipo)
            for (int i = 1; i <= Module3::NumNodosDeTipo(tipo, r); ++i) {
                // `sinEtiquetaCompleta` holds positions among the regulated-pressure nodes only,
                // so the kind has to be tested along with the number.
                const bool parte = tipo == CodigoTipoNodo::NodoPresionRegulada &&
                                   std::find(sinEtiquetaCompleta.begin(), sinEtiquetaCompleta.end(), i) !=
                                       sinEtiquetaCompleta.end();
                f(TextoFijo<AnchoId>(noveda::IdNodo(tipo, i, r)), parte ? i : 0);
            }
    });
    busca(false, [&](auto f) {
        auto de = [&](const auto& a, int n) {
            // The second bound keeps the loop inside the array should the count be larger than
            // what it holds.
            for (int i = 1; i <= n && i <= a.Ultimo(); ++i)
                f(a[i].Id, 0);
        };
        de(r.Conducciones, r.NumConducciones);
        de(r.ConsumosEnRuta, r.NumConsumosEnRuta);
        de(r.Bombas, r.NumBombas);
        de(r.ValvulasRegulacion, r.NumValvulasRegulacion);
        de(r.Elesks, r.NumElesks);
    });
    return v;
}

// Result 0 belongs to the first file and 1 to the second. A file that cannot be read just leaves
// its list empty, without a message; UneRedes reads it again and reports the failure.
std::array<std::vector<EtiquetasIgualadas>, 2> IgualadasAlUnir(const std::filesystem::path& primera,
                                                               const std::filesystem::path& segunda,
                                                               std::string_view prefijoUno,
                                                               std::string_view prefijoDos) {
    std::array<std::vector<EtiquetasIgualadas>, 2> v;
    const std::filesystem::path* rutas[] = {&primera, &segunda};
    const std::string_view prefijos[] = {prefijoUno, prefijoDos};
    for (std::size_t k = 0; k < 2; ++k) {
        if (prefijos[k].empty()) continue;
        Red r = RedSinLimites();
        Ajustes a;
        ficheros::FinIlegible fin;
        if (LeeEntrada(*rutas[k], r, a, &fin) == Lectura::Bien)
            v[k] = IgualadasPorPrefijo(r, prefijos[k], fin.nodosEtiqueta);
    }
    return v;
}

// UneRedes reads without asking for `fin`, so it does not say itself which parts of an input were
// left out; this function does. Inputs that fail to read are passed over in silence here.
void DiceLecturas(const std::filesystem::path& primera, const std::filesystem::path& segunda) {
    for (const std::filesystem::path* ruta : {&primera, &segunda}) {
        Red r = RedSinLimites();
        Ajustes a;
        ficheros::FinIlegible fin;
        if (LeeEntrada(*ruta, r, a, &fin) != Lectura::Bien || !fin.Alguno()) continue;
        Ui().Pita();
        MsgBox(ficheros::MensajeFinIlegible(*ruta, fin, true));
    }
}

// Builds the question only; showing it and acting on the answer is up to the caller. The closing
// warning is added without looking for groups, so call it when at least one of the two lists has
// some.
std::string PreguntaIgualadas(const std::filesystem::path& primera, const std::filesystem::path& segunda,
                              const std::array<std::vector<EtiquetasIgualadas>, 2>& igualadas) {
    // The most groups named for each network.
    constexpr std::size_t kNombradas = 10;
    std::string t;
    bool nodos = false;
    const std::filesystem::path* rutas[] = {&primera, &segunda};
    for (std::size_t k = 0; k < 2; ++k) {
        const auto& v = igualadas[k];
        if (v.empty()) continue;
        if (!t.empty()) t += "\n\n";
        t += "Con el texto elegido, al cortar las etiquetas de la red " + rutas[k]->filename().string() + " a " +
             std::to_string(AnchoId) + " caracteres, estas quedan iguales:";
        for (std::size_t i = 0; i < v.size(); ++i) {
            // With 13 groups, ten are named and the line says that 3 more exist.
            if (i == kNombradas) {
                t += "\n… y " + std::to_string(v.size() - kNombradas) + " más.";
                break;
            }
            t += "\n" + std::string(v[i].nodos ? "nodos: " : "elementos: ");
            for (std::size_t j = 0; j < v[i].originales.size(); ++j)
                t += (j ? ", " : "") + v[i].originales[j];
            t += " → " + v[i].etiqueta;
        }
    }
    // Looks at all the groups, also those past the ten named, because a single clash among nodes
    // is enough for the sentence about the database import.
    for (std::size_t k = 0; k < 2; ++k)
        for (const auto& e : igualadas[k])
            nodos = nodos || e.nodos;
    t += "\n\nSi continúa, en la red resultante una misma etiqueta nombrará a varios componentes";
    t += nodos ? ", y la base de datos que se exporte de ella no se podrá importar mientras esas etiquetas no "
                 "sean distintas."
               : ".";
    return t + "\n¿Desea elegir otros textos?";
}

// True means that the resulting file was written. Every check comes before the write, so a refused
// merge does not touch the output path.
bool UneRedes(const std::filesystem::path& primera, const std::filesystem::path& segunda,
              const std::filesystem::path& salida, std::string_view prefijoUno, std::string_view prefijoDos,
              const Red& capacidades) {
    if (primera.empty() || segunda.empty() || salida.empty()) {
        MsgBox(kMensajeRutas);
        return false;
    }
    // Tested before anything is read: writing the result over an input would lose that network.
    if (MismoFichero(salida, primera) || MismoFichero(salida, segunda)) {
        MsgBox(kMensajeSalida);
        return false;
    }
    Red uno = RedSinLimites(), dos = RedSinLimites();
    Ajustes a1, a2;
    // The tuples hold pointers, so the copies bound in each turn still fill `uno`, `dos`, `a1` and
    // `a2`. The first input that fails ends the merge with its own message.
    for (auto [ruta, r, a] : {std::tuple{&primera, &uno, &a1}, std::tuple{&segunda, &dos, &a2}}) {
        switch (LeeEntrada(*ruta, *r, *a)) {
        case Lectura::Bien:
            break;
        case Lectura::NoEncontrada:
            MsgBox(kMensajeRutas);
            return false;
        case Lectura::Version:
            MsgBox(kMensajeVersion);
            return false;
        case Lectura::NoPlausible:
            // The open command's own refusal: the file is of this version.
            ficheros::AvisoNoPlausible(*ruta);
            return false;
        case Lectura::Otro:
            MsgBox(kMensajeOtro);
            return false;
        }
    }
    if (!CabeEnCapacidades(uno, dos, capacidades)) return false;
    // The result has a single set of calculation parameters, so two networks with different loss
    // types could not both keep theirs.
    if (a1.tipoperdidas != a2.tipoperdidas) {
        MsgBox(kMensajePerdidas);
        return false;
    }
    // The second network's parameters apply, except for the iteration limit: with 40 and 100 the
    // result gets 100, whichever network holds it.
    Ajustes am = a2;
    am.maxiter = std::max(a1.maxiter, a2.maxiter);
    // The same value that DotacionFija gives to missing allocations, so BytesRed, which fills a 0
    // allocation with DefDota, follows the same rule.
    am.DefDota = 0.01f;

    Red m = RedSinLimites();
    const int comentariosFuera =
        Combina(m, uno, dos, texto::Izquierda(prefijoUno, 4), texto::Izquierda(prefijoDos, 4));
    // One network's point far up and the other's far below can together give
    // a file the open command would refuse.
    if (!ficheros::CompruebaRedGuardada(m, am)) {
        MsgBox(kMensajeResultante);
        return false;
    }
    const std::string datos = ficheros::BytesRed(m, am);
    // An empty reason means that the size is allowed. Otherwise the || skips the write, and the
    // message shows the size reason; if the write itself fails, it shows the reason left there by
    // EscribeFicheroSeguro.
    std::string motivo = ficheros::MotivoRedDemasiadoGrande(datos.size());
    if (!motivo.empty() || !EscribeFicheroSeguro(salida, datos, &motivo)) {
        MsgBox(MensajeNoSeEscribio(salida, motivo));
        return false;
    }
    // Said after the file is written and only as information: left-out comments do not make the
    // merge fail.
    if (comentariosFuera > 0) MsgBox(MensajeComentariosFuera(comentariosFuera), Icono::Informacion);
    return true;
}

} // namespace ombrex::proceso
