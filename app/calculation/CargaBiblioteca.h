#pragma once
// Loading a solver library by absolute path and finding its entry point.
#include <filesystem>
#include <string>

namespace ombrex {

// Loads `ruta` unless `manejador` already holds it, and looks up `simbolo`.
// nullptr when either fails, with the reason in Spanish in `error`, naming the
// library as "la biblioteca " + nombre (the library is then let go).
void* CargaSimbolo(void*& manejador, const std::filesystem::path& ruta, const char* simbolo,
                   const std::string& nombre, std::string* error);

// Lets the library go.
void DescargaBiblioteca(void*& manejador);

} // namespace ombrex
