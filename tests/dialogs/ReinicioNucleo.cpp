// Before every test of the dialog tests: the network, the flags and the hooks
// as a new process has them.
#include "EstadoInicial.h"
#include "ReinicioPorPrueba.h"

namespace {

[[maybe_unused]] const bool instalado =
    ombrex::prueba::InstalaReinicio(&ombrex::prueba::ReiniciaEstadoNucleo);

} // namespace
