#pragma once
// Merging two network files into a third. The open network is not touched.
#include "Red.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex::proceso {

// Writes the merge of the two version-35 files into `salida`, with
// `prefijoUno` / `prefijoDos` (at most 4 characters, empty for none) put
// before every label of the first / second network. Answers true when the
// file was written; otherwise it has told the user why (warning icon, title
// "Ombrex") and `salida` is as it was. An output that names an input is refused,
// and so is a merge that would not open with the capacities of `capacidades`.
bool UneRedes(const std::filesystem::path& primera, const std::filesystem::path& segunda,
              const std::filesystem::path& salida, std::string_view prefijoUno = "",
              std::string_view prefijoDos = "", const Red& capacidades = red());

// Labels of one network that its prefix and the cut to the label field make
// equal: `etiqueta` as the merged network holds it, `originales` the
// network's own labels that give it (trimmed, each once, in file order).
// Labels compare as the look-ups compare them (trimmed, upper-cased); node
// labels (an emitter's is its pipe's) and element labels apart.
struct EtiquetasIgualadas {
    std::string etiqueta;
    std::vector<std::string> originales;
    bool nodos = true;
    bool operator==(const EtiquetasIgualadas&) const = default;
};
// `sinEtiquetaCompleta`: regulated-pressure nodes whose file lost their
// whole labels (each was a label of its own, whatever its part equals).
std::vector<EtiquetasIgualadas> IgualadasPorPrefijo(const Red& r, std::string_view prefijo,
                                                    const std::vector<int>& sinEtiquetaCompleta = {});

// The same for both networks as the merge reads them, with their prefixes; an
// input that cannot be read gives none (the merge then says why).
std::array<std::vector<EtiquetasIgualadas>, 2> IgualadasAlUnir(const std::filesystem::path& primera,
                                                               const std::filesystem::path& segunda,
                                                               std::string_view prefijoUno,
                                                               std::string_view prefijoDos);

// What the open command says of an input it reads only in part (the end of
// the file, records whose references do not hold), said of each such input
// as the merge will take it; nothing of the others.
void DiceLecturas(const std::filesystem::path& primera, const std::filesystem::path& segunda);

// The question put before the merged file is written, naming them: "Sí"
// chooses other prefixes, "No" goes on.
std::string PreguntaIgualadas(const std::filesystem::path& primera, const std::filesystem::path& segunda,
                              const std::array<std::vector<EtiquetasIgualadas>, 2>& igualadas);

} // namespace ombrex::proceso
