#pragma once
// Set-point rules of extended-period runs: the dialog "Consignas", the rules
// file ".con" and the evaluation at every instant. The rules themselves live
// in the network model (red().Consignas, NumConsignas, TextosConsignas).
#include "Red.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex {

namespace ConsignasFichero {

// The ".con" text: version, count (only when > 0), nine lines per rule; CR LF.
std::string Escribe(const std::vector<RegConsigna>& reglas, const std::vector<std::string>& textos,
                    float version);
// Parses a whole ".con" text. False for a missing line or a value that is
// not a number of its list; `excede` is set (and false returned) when it
// holds more than `maximo` rules.
bool Lee(std::string_view datos, int maximo, std::vector<RegConsigna>& reglas,
         std::vector<std::string>& textos, bool& excede);

} // namespace ConsignasFichero

// The kinds a rule names: acted on (TipoElemento 0 … 3) and watched
// (TipoCondicion 0 … 4).
enum class ClaseConsigna { Bomba, ConsumoConocido, Hidrante, Conduccion, Balsa, NodoUnion, Ninguna };
ClaseConsigna ClaseElemento(int tipoElemento);
ClaseConsigna ClaseCondicion(int tipoCondicion);
// Trimmed Ids of the items of a kind, in array order.
std::vector<std::string> IdsConsigna(const Red& r, ClaseConsigna c);
// Index of the first item of the kind whose trimmed Id equals `id` exactly; 0 when none.
int BuscaConsigna(const Red& r, ClaseConsigna c, const std::string& id);

// Clears the rules of r (the network is being closed).
void BorraConsignasRed(Red& r = red());

class DialogoConsignas {
  public:
    // Lists: "Abrir"/"Cerrar"; kinds acted on; their Ids; kinds watched;
    // their Ids; the variable; "mayor"/"menor". Each selects its first entry
    // when refilled (index -1 for an empty list).
    std::vector<std::string> Combo1, Combo2, Combo3{"Abrir", "Cerrar"}, Combo4, Combo5, Combo6,
        Combo7{"mayor", "menor"};
    std::array<int, 7> Sel{};
    std::string Text1 = "0";
    bool Text1Rojo = false;
    std::string Label9, Text2;
    std::vector<std::string> List1;

    // Opening: fills every list, keeps a copy of the rules.
    void Abre();
    // A choice in list k (1 … 7).
    void Elige(int k, int indice);
    // Leaving Text1: false (after "Valor no válido") when it is no number.
    bool SaleText1();
    // "Aña&dir a la Li&sta".
    bool IncorporaConsigna();
    // "&Borrar" of list entry `fila` (from 0).
    void BorraConsignaSeleccionada(int fila);
    // "Bo&rrar Todo" and "nuevo".
    void BorraConsignas(bool preguntando);
    void Aceptar();
    void Cancelar();
    bool Guarda(const std::filesystem::path& ruta);
    bool Carga(const std::filesystem::path& ruta);

  private:
    void ActualizaCombo2();
    void ActualizaCombo5();
    void ActualizaConsigna();
    std::string Elegido(int k) const;
    int numAnterior_ = 0;
    std::vector<RegConsigna> copia_;
    std::vector<std::string> textosCopia_;
};

} // namespace ombrex
