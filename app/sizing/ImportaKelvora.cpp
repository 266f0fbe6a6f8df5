/*
 * Takes the pipe sizes found in an exchange file into the open network. ImportaRedKelvora rebuilds
 * the line table, obtains the path and the variant, and hands over to ImportaDiametrosOptimos,
 * which reads the file, compares it with the network if the user agrees, and branches on the
 * calculation state the file declares. Predimensionados or Optimizados then turns the file's
 * choices into a list of changes, and Aplica tests the whole list before passing it on. The steps
 * share their data through dimensionado(), so the line table and the variant must be set before
 * the file is read.
 */
#include "ImportaKelvora.h"

#include "Asistente.h"
#include "CambiosTuberias.h"
#include "Dimensionado.h"
#include "FicheroKelvora.h"
#include "InterfazUsuario.h"
#include "Red.h"
#include "nudoline.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace ombrex::varsdi1 {
namespace {

const char* const kNoEsLaRed = "La red en formato Kelvora importada no es la red Ombrex actual.";
const char* const kNoImportados =
    "No se han importado los diámetros óptimos de las tuberías obtenidos con el programa Kelvora.";
const char* const kTitulo = "Dimensionado Óptimo.";

void Aviso(const std::string& texto) {
    MsgBox(texto, Icono::Aviso);
}
void Informa(const std::string& texto) {
    MsgBox(texto, Icono::Informacion);
}

// Differs by more than 5 % of the file's value (a negative value included).
bool Difiere(double actual, double fichero) {
    // With 100 in the file, 104 still matches and 106 differs. With 0 in the file the margin is 0
    // as well, so 0 matches and 0.001 does not.
    return std::abs(actual - fichero) > 0.05 * std::abs(fichero);
}

// Puts Salto between the pieces and none after the last, so a caller can append its own ending.
std::string Une(std::initializer_list<const char*> lineas) {
    std::string s;
    for (const char* l : lineas) {
        if (!s.empty()) s += Salto;
        s += l;
    }
    return s;
}

// The optional check of the file against the open network.
bool CompruebaRed() {
    auto& d = dimensionado();
    const Red& r = red();
    TablaLineas& t = d.Lineas;
    // Under flow option 2 the flow of each line is read from its pipe's comment and written into
    // the line table, replacing what was there, so that the comparison below works on those flows.
    if (d.OpcionCaudales == 2)
        for (int i = 1; i <= r.NumConducciones && i < t.Filas(); ++i) {
            const auto f = static_cast<std::size_t>(i);
            t.DemandaAguasAbajo[f] = 0;
            // A copy of the comment: the pipe's own text stays as it is.
            std::string comentario = r.Conducciones[i].Comentario.str();
            int estado = 0;
            float q = 0;
            nudoline::LeeNumeroSinEspacios(comentario, estado, q);
            // A comment that yields no number settles the check at once: the network is refused,
            // and the rows already filled keep their new flows.
            if (estado != 1) {
                Ui().Pita();
                Aviso(kNoEsLaRed);
                return false;
            }
            t.CaudalLinea[f] = q;
        }
    const TablaLineas& f = d.LineasImportadas;
    for (int i = 1; i <= d.NumLineas; ++i) {
        // The end node must be identical, while head level, elevation and length may drift within
        // the 5 % margin. Demand and flow count as a mismatch only when both differ: a demand of 0
        // against 10 is accepted if the flows are 20 and 20.
        const bool distinta = En(t.NudoAguasAbajo, i) != En(f.NudoAguasAbajo, i) ||
                              Difiere(d.NivelCabecera, d.NivelCabeceraImportado) ||
                              Difiere(En(t.CotaAguasAbajo, i), En(f.CotaAguasAbajo, i)) ||
                              Difiere(En(t.LongitudLinea, i), En(f.LongitudLinea, i)) ||
                              (Difiere(En(t.DemandaAguasAbajo, i), En(f.DemandaAguasAbajo, i)) &&
                               Difiere(En(t.CaudalLinea, i), En(f.CaudalLinea, i)));
        if (distinta) {
            Aviso(kNoEsLaRed);
            return false;
        }
    }
    return true;
}

// Material m chosen in the file, and whole number x within 1 … hasta.
bool MaterialDelFichero(int m) {
    const auto& d = dimensionado();
    if (m < 1 || m > kMaxMateriales) return false;
    for (int i = 1; i <= d.NumMateriales; ++i)
        if (En(d.MaterialesElegidos, i) == m) return true;
    return false;
}
std::optional<int> Indice(double x, int hasta) {
    // Written as a negated range test so that NaN is refused too. With hasta = 5, 3 gives 3, while
    // 0, 6 and 2.5 give nullopt.
    if (!(x >= 1 && x <= hasta) || std::trunc(x) != x) return std::nullopt;
    return static_cast<int>(x);
}

// The pipe dialog's own test of a diameter or a roughness: a single, finite
// and above 0.
bool ValorDeTuberia(double v) {
    // Tested after narrowing to single, since a tiny double such as 1e-60 is above 0 but becomes 0
    // as a float.
    const auto f = static_cast<float>(v);
    return std::isfinite(f) && f > 0;
}

// The pipe dialog's message for the first field of a change it would refuse.
std::optional<std::string> Rechazo(const CambioTuberia& c) {
    // A field the change does not carry is not tested; when both are bad, the diameter's message
    // is the one returned.
    if (c.DiametroInterior && !ValorDeTuberia(*c.DiametroInterior)) return "Diámetro interior no válido";
    if (c.Rugosidad && !ValorDeTuberia(*c.Rugosidad)) return "Rugosidad no válida";
    return std::nullopt;
}

// Builds the change for one pipe. m and t must already have been checked against the file's
// tables, because they index them here without any test. The diameter comes from the caller, as
// the two stages keep it in different places.
CambioTuberia Cambio(int indice, int m, int t, double diametro) {
    const auto& d = dimensionado();
    CambioTuberia c;
    c.Indice = indice;
    // Out of single range stays out of range (infinite), for the test.
    c.DiametroInterior = static_cast<float>(diametro);
    c.Material = En(d.FabricanteMaterial, m);
    c.Rugosidad = static_cast<float>(En(d.RugosidadMaterial, m));
    c.Timbraje = std::to_string(En(d.PresionTimbraje, m, t));
    // Manufacturer and nominal diameter are the same fixed values in each change, whatever the
    // file holds.
    c.Fabricante = "<Ninguno>";
    c.DiametroNominal = -1.0f;
    return c;
}

// The predimensioned pipe of every line, or nullopt when the file names a
// material, class or line it does not hold.
std::optional<std::vector<CambioTuberia>> Predimensionados() {
    const auto& d = dimensionado();
    std::vector<CambioTuberia> cambios;
    for (int i = 1; i <= red().NumConducciones; ++i) {
        // The file may hold fewer lines than the network has pipes; stopping here keeps the
        // lookups below inside the arrays.
        if (i >= static_cast<int>(d.MaterialPredimensionado.size())) return std::nullopt;
        const int m = En(d.MaterialPredimensionado, i);
        if (!MaterialDelFichero(m)) return std::nullopt;
        // The class limit belongs to the material, so m has to be accepted before
        // NumTimbrajesMaterial is read with it.
        const auto t = Indice(En(d.TimbrajePredimensionado, i), En(d.NumTimbrajesMaterial, m));
        if (!t) return std::nullopt;
        cambios.push_back(Cambio(i, m, *t, En(d.DiametroPredimensionado, i)));
    }
    return cambios;
}

// Collects one change for each stretch in use, so a line with two stretches would give two changes
// for the same pipe. ImportaDiametrosOptimos therefore calls it only after finding no line with
// more than one. As in Predimensionados, one bad index discards the whole list.
std::optional<std::vector<CambioTuberia>> Optimizados() {
    const auto& d = dimensionado();
    std::vector<CambioTuberia> cambios;
    for (int i = 1; i <= red().NumConducciones; ++i) {
        if (i >= static_cast<int>(d.LongitudTramoOptimo.size())) return std::nullopt;
        const auto f = static_cast<std::size_t>(i);
        for (std::size_t s = 0; s < static_cast<std::size_t>(kTramosOptimos); ++s) {
            // A length of 0 marks an unused stretch; its material, class and diameter are not even
            // looked at.
            if (d.LongitudTramoOptimo[f][s] == 0) continue;
            const auto m = Indice(d.MaterialTramoOptimo[f][s], kMaxMateriales);
            if (!m || !MaterialDelFichero(*m)) return std::nullopt;
            const auto t = Indice(d.TimbrajeTramoOptimo[f][s], En(d.NumTimbrajesMaterial, *m));
            if (!t) return std::nullopt;
            // Each index bounds the next: the material gives the number of classes, and the class
            // gives the number of diameters. Checking them in another order would read the tables
            // with an unverified index.
            const auto k = Indice(d.DiametroTramoOptimo[f][s], En(d.NumDiametrosTimbraje, *m, *t));
            if (!k) return std::nullopt;
            cambios.push_back(Cambio(i, *m, *t, En(d.DiametroComercial, *m, *t, *k)));
        }
    }
    return cambios;
}

bool Aplica(const std::optional<std::vector<CambioTuberia>>& cambios) {
    // nullopt means the file's indices did not hold together. An empty list is different: it goes
    // through and counts as applied. Each failure shows its own message here, so the callers just
    // return.
    if (!cambios) {
        Aviso("El fichero no está en formato Kelvora.");
        return false;
    }
    // Nothing is written while one pipe would take a value its dialog refuses.
    for (const CambioTuberia& c : *cambios)
        if (const auto error = Rechazo(c)) {
            Ui().Pita();
            Aviso(*error);
            return false;
        }
    AplicaCambiosTuberias(*cambios, "Dimensionado Kelvora");
    return true;
}

} // namespace

// Also answers false when no open dialog is hooked in or the path comes back empty; the earlier
// export path is then left alone.
bool AbreFicheroKelvora() {
    const auto& dialogo = GanchosAsistente().DialogoAbrir;
    if (!dialogo) return false;
    const std::optional<std::string> ruta = dialogo(
        "Red Kelvora a importar",
        "Ficheros de Kelvora (*.red)|*.red|Ficheros de texto (*.txt)|*.txt|Todos los ficheros (*.*)|*.*|",
        estado().UltimoDirectorio);
    if (!ruta || ruta->empty()) return false;
    TomaFicheroExportacion(*ruta);
    return true;
}

// Settles everything about the open network before asking for a file, so the user is not sent
// through the dialogs for a network that would be refused. Each early return shows a message and
// leaves the pipes unchanged.
void ImportaRedKelvora() {
    const Red& r = red();
    auto& d = dimensionado();
    if (r.NumElesks > 0) {
        Ui().Pita();
        Aviso("Red con tuberías sin condición no válida.");
        return;
    }
    d.OpcionCaudales = 1;
    // The order matters: CreaTablaLineas runs only once the branched-network test has answered 1.
    // The table it builds is what the file is later compared with.
    if (nudoline::CompruebaRedRamificada() != 1 || nudoline::CreaTablaLineas() != 1) {
        Aviso("Esta red no ha sido optimizada con el programa Kelvora.");
        return;
    }
    Informa("La red en formato Kelvora a importar debe ser la red Ombrex actual.");
    if (!AbreFicheroKelvora()) {
        Informa("No se ha importado el fichero en formato Kelvora.");
        return;
    }
    // Without a hook the answer is 0, which is handled like a user who chose neither variant.
    const int variante =
        GanchosAsistente().EligeVarianteKelvora ? GanchosAsistente().EligeVarianteKelvora() : 0;
    if (variante != 1 && variante != 2) {
        Informa("No se ha importado el fichero " + d.RutaFicheroExportacion + " en formato KELVORA.");
        return;
    }
    d.VarianteKelvora = static_cast<std::int16_t>(variante);
    ImportaDiametrosOptimos();
}

void ImportaDiametrosOptimos() {
    auto& d = dimensionado();
    // Kept as a copy, so that the messages below name the file that was read even if
    // dimensionado() changes in the meantime.
    const std::string ruta = d.RutaFicheroExportacion;
    if (LeeFicheroKelvoraComparacion(ruta) != 0) return;
    // This has to precede CompruebaRed, which walks both line tables with the one count NumLineas.
    if (d.NumLineasImportado != d.NumLineas) {
        Aviso(kNoEsLaRed);
        return;
    }
    // Answering anything but yes skips the comparison and the import goes on; only a comparison
    // that was made and failed stops it.
    if (Ui().Pregunta("¿Desea chequear la red importada en formato Kelvora con la red Ombrex actual?.",
                      "Chequeo red.", Botones::SiNo, Icono::Pregunta) == Respuesta::Si &&
        !CompruebaRed())
        return;

    // Worded after the read, because the reader may have settled on the other variant.
    const std::string variante = d.VarianteKelvora == 2 ? " (Versión Demo)" : " (Versión Completa)";
    const std::string& e = d.EstadoCalculoKelvora;
    const std::string noOptimizada =
        std::string(Salto) + "Esta red no ha sido optimizada con el programa Kelvora.";
    const std::string importadosPred =
        "Se han importado los diámetros óptimos de las tuberías desde el fichero " + std::string(Salto) +
        "'" + ruta + "' obtenidos en la etapa de Predimensionado con " + Salto + "el programa KELVORA " +
        variante + ".";
    // The states "Inic" and "Elab" hold no diameters to bring in, so they end with a message and
    // no change.
    if (e == "Inic") {
        Informa("El estado de cálculo de la red en formato Kelvora importada es 'INIC'." + noOptimizada);
    } else if (e == "Elab") {
        Informa("El estado de cálculo de la red en formato Kelvora importada es 'ELAB'." + noOptimizada);
    } else if (e == "Pred") {
        const std::string q = Une(
            {"El estado de cálculo de la red en formato Kelvora importada es 'PRED' (Predimensionado de la "
             "red).",
             "El diseño obtenido en el predimensionado con el programa Kelvora verifica las restricciones ",
             "de presión mínima en los nudos y está basado en los conceptos de serie económica y trayecto "
             "crítico.",
             "A cada línea se le ha asignado un diámetro comercial y una presión de trabajo.Si desea "
             "importar ",
             "dichos diámetros en las tuberías de la red (eliminandose los ya existentes) pulse 'SI'; sino "
             "pulse "
             "'NO'."});
        if (Ui().Pregunta(q, kTitulo, Botones::SiNo, Icono::Informacion) != Respuesta::Si) {
            Informa("No se han importado los diámetros óptimos de las tuberías " + std::string(Salto) +
                    "obtenidos con el programa Kelvora.");
            return;
        }
        // Aplica has already explained a refusal, so the success message is simply left out.
        if (!Aplica(Predimensionados())) return;
        Informa("Se han importado los diámetros óptimos de las tuberías " + std::string(Salto) +
                "desde el fichero '" + ruta + "' obtenidos en la etapa de " + Salto +
                "Predimensionado con el programa KELVORA " + variante + ".");
    } else if (e == "Opti") {
        const std::string q = Une(
            {"El estado de cálculo de la red en formato KELVORA es 'OPTI' (Optimización de la red).",
             "El diseño obtenido en la optimización con Kelvora se ha realizado por Programación Lineal ",
             "(ó metodo Simplex) a partir de 4 diámetros escogidos en función del diámetro obtenido ",
             "en el predimensionado para cada línea.  Pueden presentarse determinadas líneas que ",
             "se compongan de dos tramos de diámetros diferentes (a diferencia del predimensionado, ",
             "donde resulta un único diámetro por línea).  Si desea importar los diámetros de las tuberías ",
             "obtenidos en la optimización de la red pulse 'SI' (Téngase en cuenta que al hacerlo puede ",
             "cambiar la tipología de la red). Si desea importar los diámetros obtenidos en el "
             "predimensionado ",
             "de la red pulse 'NO'. En ambos casos se eliminarán los diámetros existentes.  Sino desea "
             "importar ",
             "éstos diámetros pulse 'CANCELAR'."});
        const Respuesta resp =
            Ui().Pregunta(q, kTitulo, Botones::SiNoCancelar, Icono::Informacion, Respuesta::No);
        if (resp == Respuesta::Cancelar) {
            Aviso(kNoImportados);
            return;
        }
        // Three answers, two sources: yes asks for the optimised diameters, no for the
        // predimensioned ones, and cancel has already returned.
        bool predimensionado = resp == Respuesta::No;
        if (resp == Respuesta::Si) {
            bool variosTramos = false;
            // Looks for a line made of more than one stretch and stops at the first. Lengths of
            // 120 and 80 in the same line give usados = 2, which one network pipe cannot represent
            // with a single diameter.
            for (int i = 0;
                 i <= d.NumLineas && i < static_cast<int>(d.LongitudTramoOptimo.size()) && !variosTramos;
                 ++i) {
                int usados = 0;
                for (float l : d.LongitudTramoOptimo[static_cast<std::size_t>(i)])
                    if (l != 0) ++usados;
                variosTramos = usados >= 2;
            }
            if (variosTramos) {
                if (Ui().Pregunta(
                        "Hay líneas con más de un tramo.  Para no transgredir la tipología de la red, si "
                        "desea importar los diámetros óptimos de las tuberías de la red obtenidos en la "
                        "etapa de predimensionado con Kelvora eliminando los ya existentes pulse 'SI'; sino "
                        "pulse 'NO'.",
                        kTitulo, Botones::SiNo, Icono::Informacion) != Respuesta::Si) {
                    Aviso(kNoImportados);
                    return;
                }
                // Having agreed, the user gets the predimensioned diameters, which are one per
                // line, in place of the optimised ones.
                predimensionado = true;
            }
        }
        if (predimensionado) {
            if (!Aplica(Predimensionados())) return;
            Informa(importadosPred);
        } else {
            if (!Aplica(Optimizados())) return;
            Aviso("Se han importado los diámetros óptimos de las tuberías desde el fichero " +
                  std::string(Salto) + "'" + ruta + "' obtenidos en la etapa de Optimización con " + Salto +
                  "el programa KELVORA " + variante + ".");
        }
    }
}

} // namespace ombrex::varsdi1
