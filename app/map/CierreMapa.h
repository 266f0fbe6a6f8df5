#pragma once
// Closing the map window with the save question. The unsaved-changes flag is
// cleared only after a successful write; a failed write keeps the window and
// the network open.
#include <functional>
#include <string>

namespace ombrex::mapa {

struct EnlacesCierre {
    std::function<void(const std::string&)> Titulo;    // main window caption
    std::function<std::string()> PideFichero;          // save dialog "Guardar red"; "" when cancelled
    std::function<bool(const std::string&)> Existe;    // a file of that path exists
    std::function<bool(const std::string&)> GuardaRed; // writes the network; false on failure (reported)
    std::function<void()> MenusRedCerrada;             // the menus of a closed network
    std::function<void()> iniciamatrices;              // node and element counts to 0
    std::function<void()> CierraOtrasVentanas;         // legend, draw and browser windows
};

struct EstadoCierre {
    bool CancelarCierre = false; // the exit command's save question was cancelled
    bool RedModificada = false;
    bool EstaRedAbierta = true;
    bool CierreRedCancelado = false;
    int ModoResultados = 0;
    std::string FicheroGuardado;
};

// The close request: true when the window may close.
bool PideCierreMapa(EstadoCierre& e, const EnlacesCierre& l);

} // namespace ombrex::mapa
