#pragma once
// The state of an export of the three-line network, ready for the Kelvora
// writer, and exchange files as Kelvora returns them.
#include "FicheroKelvora.h"
#include "RedDim.h"
#include "nudoline.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace ombrex::prueba {

// One material (PE, one class of two pipes), demonstration variant.
inline void ExportacionTresLineas(int opcionCaudales) {
    RedTresLineas();
    auto& d = dimensionado();
    d.OpcionCaudales = static_cast<std::int16_t>(opcionCaudales);
    nudoline::CompruebaRedRamificada();
    nudoline::CreaTablaLineas();
    varsdi1::IniciaDatosExportacion();
    d.TituloResumido = "Corto";
    d.SubtituloTrabajo = "Sub";
    d.NombreFicheroExportacion = "red.red";
    d.TituloGeneral1 = "Título 1";
    d.TituloGeneral2 = "Título 2";
    d.CaudalFicticioContinuo = 0.001f;
    d.JornadaRiego = 16.0f;
    d.GarantiaSuministro = 0.95f;
    d.VarianteKelvora = 2;
    d.NumMateriales = 1;
    d.NumFilasMateriales = 1;
    d.MaterialesElegidos[1] = 1;
    d.FabricanteMaterial[1] = "PE";
    d.RugosidadMaterial[1] = 0.007;
    d.NumTimbrajesMaterial[1] = 1;
    d.DimensionaClases(1, 1);
    d.PresionTimbraje[1][1] = 16;
    d.NumDiametrosTimbraje[1][1] = 2;
    d.DimensionaDiametros(1, 1, 2);
    d.DiametroComercial[1][1] = {0, 0.1, 0.2};
    d.PrecioComercial[1][1] = {0, 100, 400};
    d.ReferenciaComercial[1][1] = {"", "110", "200"};
    d.DiametroMinimoMaterial[1] = 0.1;
    d.DiametroMaximoMaterial[1] = 0.2;
    d.TimbrajeMaximoMaterial[1] = 16;
    d.MaterialReferencia = 1;
    d.ExponenteCoste = {0, 2};
    d.CoeficienteCoste = {0, 10000};
    d.PminExtremosActiva = 1;
    d.PminExtremos = 20;
}

inline std::string LeeTodo(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
inline void Escribe(const std::filesystem::path& p, const std::string& s) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << s;
}

// An "Inic" exchange file turned into what Kelvora returns in `estado`
// ("Pred" or "Opti") for n lines: line r predimensioned with `diametro`(r),
// class `clase` of material `material`; optimised segment 0 with pipe k.
inline std::string Retorno(std::string inic, const std::string& estado, int n, int material, int clase,
                           const std::string& diametro = "0.1", int k = 2) {
    inic.replace(inic.find("\"Inic\""), 6, "\"" + estado + "\"");
    std::string s = inic + "7\r\n";
    for (int r = 0; r <= n; ++r)
        s += "0,0,0,0,0\r\n";
    s += "0,0,0,0,,0\r\n3\r\n";
    for (int r = 0; r <= n; ++r)
        s += "0,0,0," + (r == 0 ? std::string("0") : diametro) + ",\"x\",0,0,0,0,0," +
             std::to_string(r == 0 ? 0 : clase) + ",0," + std::to_string(r == 0 ? 0 : material) + "\r\n";
    s += "0,0,0,0,0,0,0,0\r\n";
    if (estado == "Opti")
        for (int r = 0; r <= n; ++r)
            for (int t = 0; t < 5; ++t)
                s += t == 0 && r > 0 ? std::to_string(k) + ",10,0," + std::to_string(material) + "," +
                                           std::to_string(clase) + "\r\n"
                                     : "0,0,0,0,0\r\n";
    return s;
}

} // namespace ombrex::prueba
