#pragma once
// Merging two network files into a third. The open network is not touched.
#include "Red.h"

#include <filesystem>
#include <string_view>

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

} // namespace ombrex::proceso
