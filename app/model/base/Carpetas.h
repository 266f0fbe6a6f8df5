#pragma once
// Where things live. The program folder holds the shipped, read-only data; the
// work folder is the user's writable copy (databases, temporary files, the
// solver's current folder). OMBREX_PROGRAM_DIR and OMBREX_WORK_DIR override
// both, as tests do.
#include <filesystem>

namespace ombrex::carpetas {

std::filesystem::path Programa();
std::filesystem::path Trabajo();     // created on first use
std::filesystem::path Bibliotecas(); // the solver libraries, beside the program
std::filesystem::path Ejecutable();

} // namespace ombrex::carpetas
