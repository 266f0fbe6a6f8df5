#pragma once
// The merge wizard "Unir Redes...": page 1 picks the first network, page 2 the
// second; "Siguiente >>" on page 2 hands both paths to the join (prefixes,
// result file, merge). "<< Volver" goes back to page 1 so the first choice can
// be changed. The window is only hidden between uses: each page keeps its
// folder and its choice.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ombrex {

class Unirred {
  public:
    struct Pagina {
        std::string carpeta; // the folder list's folder
        std::string fichero; // the file chosen in it, "" for none
    };

    int pagina = 1; // 1 or 2
    std::array<Pagina, 2> paginas;
    bool visible = false;
    // The window put away before the rest of the use goes on.
    std::function<void()> Oculta;
    // The rest of the use: prefixes, result file and merge, with both inputs.
    std::function<void(const std::string& primera, const std::string& segunda)> Une;

    // Shows the wizard; the first use starts page 1 in the remembered folder.
    void Muestra();
    Pagina& Actual() { return paginas[static_cast<std::size_t>(pagina - 1)]; }
    // A folder chosen in the current page's folder list: its file choice is dropped.
    void EligeCarpeta(const std::string& carpeta);
    void EligeFichero(const std::string& nombre);
    // "Siguiente >>" and "<< Volver"; each does nothing while it has nothing to do.
    void Siguiente();
    void Volver();

    // What the folder list offers below a folder (sub-folders by name) and the
    // network files the file list shows in it (".red" in any case, by name).
    static std::vector<std::string> SubCarpetas(const std::string& carpeta);
    static std::vector<std::string> FicherosRed(const std::string& carpeta);
    static std::string Ruta(const Pagina& p);

  private:
    bool cargado_ = false;
};

} // namespace ombrex
