#pragma once
// The Vandrel sizing's fixtures: the shipped catalogue, the sizable example
// prepared as the wizard would leave it, and a scripted report dialog.
#include "BaseDatos.h"
#include "Carpetas.h"
#include "DatosVandrel.h"
#include "FicheroKelvora.h"
#include "MaterialesVandrel.h"
#include "RedDim.h"
#include "RedDimensionable.h"
#include "nudoline.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ombrex::prueba {

inline std::filesystem::path CarpetaVandrel(const std::string& nombre) {
    // A folder of its own for each test too: ctest runs a program's tests side by side.
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path p =
        std::filesystem::path(OMBREX_TEST_WORK_DIR) / ("vandrel_" + nombre + "_" + (t ? t->name() : ""));
    std::filesystem::create_directories(p);
    return p;
}

// The wizard's values for the open network in Vandrel mode: flow option 1,
// minimum pressure `pmin` at every end node, the shipped catalogue with the
// materials at the given positions (1 PE 100, 3 PVC-U), the input file in `carpeta`.
inline void PreparaVandrel(const std::filesystem::path& carpeta, std::vector<int> materiales = {1, 3},
                           float pmin = 25) {
    varsdi1::CargaAsistente();
    auto& d = dimensionado();
    d.ModoExportacion = -1;
    d.OpcionCaudales = 1;
    ASSERT_EQ(nudoline::CompruebaRedRamificada(), 1);
    ASSERT_EQ(nudoline::CreaTablaLineas(), 1);
    varsdi1::IniciaDatosExportacion();
    d.ModoExportacion = -1;
    d.TituloGeneral1 = "Red de prueba";
    d.PminExtremosActiva = -1;
    d.PminExtremos = pmin;
    d.RutaFicheroExportacion = (carpeta / "entrada.txt").string();
    Vandrel::CierraBaseMateriales();
    d.RutaFicheroMateriales = dao::BuscaFichero(carpetas::Programa(), "Tuberias.mdb").string();
    ASSERT_TRUE(Vandrel::LeeListaMateriales());
    int i = 0;
    for (int m : materiales) {
        d.MaterialesElegidos[static_cast<std::size_t>(++i)] = static_cast<std::int16_t>(m);
        ASSERT_TRUE(Vandrel::CargaMaterial(m));
    }
}

} // namespace ombrex::prueba
