#pragma once
// The networks of tests/data/calculation, read as the open command reads them.
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "ficheros_red.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ombrex::prueba {

inline std::filesystem::path DatosCalculo(const std::string& nombre) {
    return std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / nombre;
}

// Room for `sitio` records of every kind (200 unless told), then the file
// with the settings it was saved with; a file that does not open fails the
// test with the program's message.
inline bool AbreCalculo(const std::string& nombre, UiGuion& ui, int sitio = 200) {
    RedVacia(sitio);
    Red& r = red();
    for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosPresionRegulada,
                   &r.MaxNodosConsumoConocido, &r.MaxHidrantes, &r.MaxEmisores, &r.MaxNodosSinCondicion,
                   &r.MaxNodosDobleCondicion, &r.MaxConducciones, &r.MaxConsumosEnRuta,
                   &r.MaxValvulasRegulacion, &r.MaxBombas, &r.MaxElesks})
        *m = sitio;
    ficheros::DimensionaRed(r);
    const bool bien = ficheros::AbreRed(DatosCalculo(nombre)).correcta;
    if (!bien) ADD_FAILURE() << ui.Ultimo();
    return bien;
}

} // namespace ombrex::prueba
