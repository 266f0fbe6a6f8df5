#pragma once
// The dialog "Diseño inverso": the user puts pipes into diameter groups and
// roughness groups whose common value the solver finds. This controller holds
// the dialog's working state; nothing reaches the network before "Aceptar".
#include "Arreglo1.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ombrex {

class DisInvers {
  public:
    // The command "Grupos diseño inverso...": false (after a beep and a
    // warning) when the network has no pipes; drops results being shown.
    static bool PuedeAbrir();

    // Working state from the network; both groups shown are 1.
    void Inicializar();
    // Refills the three lists from the working groups.
    void ActualizaTresCuadrosLista();
    // Index of the last pipe whose stored 10-character label is `texto`; 0 when none.
    int IndiceTuboSabiendoCadena(const std::string& texto) const;

    // Focus on a list decides which move buttons are enabled.
    void FocoConduc();
    void FocoCalcDiam();
    void FocoCalcRugo();

    // Spinners of the two group numbers.
    void SubeDiametro();
    void BajaDiametro();
    void SubeRugosidad();
    void BajaRugosidad();
    // A change of the group number texts.
    void CambiaText1(const std::string& texto);
    void CambiaText2(const std::string& texto);

    // The move buttons; `filas` are the selected rows (from 0) of the source list.
    void HallarDiametro(const std::vector<int>& filas);  // "&Hallar diámetro >>"
    void HallarRugosidad(const std::vector<int>& filas); // "H&allar rugosidad >>"
    void Devolver1(const std::vector<int>& filas);       // "<< Devolver" from CalcDiam
    void Devolver2(const std::vector<int>& filas);       // "<< Devolver" from CalcRugo

    // "Aceptar": true when the dialog closes (the network then holds the groups).
    bool Aceptar();

    // Empty groups.
    bool HayGruposVacios();
    int BuscaGrupoVacio() const;
    void EliminaGrupo(int g);
    void EliminaGruposVacios();

    // Working state.
    int GruposDiametro = 0, GruposRugosidad = 0;
    int GrupoDiametro = 1, GrupoRugosidad = 1;
    Arreglo1<int> GrupoTubo;
    // The three lists (pipe labels as stored) and the two group number texts.
    std::vector<std::string> Conduc, CalcDiam, CalcRugo;
    std::string Text1 = "1", Text2 = "1";
    // Enabled state of the move buttons.
    bool CDiam = false, CRug = false, Dev1 = false, Dev2 = false;

  private:
    void Mueve(const std::vector<std::string>& lista, const std::vector<int>& filas, int grupo);
    static int LeeGrupo(const std::string& texto);
};

} // namespace ombrex
