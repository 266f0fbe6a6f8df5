/*
 * Gives each test that derives from the fixture an empty database on disk and a quick way to fill
 * it. SetUp makes the folder and creates the database in it, Tabla adds tables while the test
 * runs, and TearDown closes the database and deletes the folder.
 */
#pragma once
// A database of a test's own, in a folder of its own, with text tables built
// from rows of texts (the catalogues' cells are texts).
#include "BaseDatos.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace ombrex::prueba {

class BaseFicticia : public ::testing::Test {
  protected:
    using Filas = std::vector<std::vector<std::string>>;

    void SetUp() override {
        carpeta = std::filesystem::temp_directory_path() /
                  ("ombrex_bf_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that never reached TearDown may have left under the same name.
        std::filesystem::remove_all(carpeta);
        std::filesystem::create_directories(carpeta);
        b = dao::BaseDatos::Crea(carpeta / "f.mdb");
    }
    void TearDown() override {
        // Close first, so that the database is no longer open when its folder is deleted.
        b.Cierra();
        std::filesystem::remove_all(carpeta);
    }
    void Tabla(const std::string& nombre, const std::vector<std::string>& columnas, const Filas& filas) {
        std::vector<dao::DefCampo> c;
        for (const auto& n : columnas)
            c.push_back({n, dao::TipoCampo::Texto, 20});
        b.CreaTabla(nombre, c);
        dao::Recordset r = b.AbreTabla(nombre);
        for (const auto& f : filas) {
            r.Nuevo();
            // Cells go in by position, from field 0; a row shorter than the column list leaves its
            // last fields unassigned.
            for (std::size_t i = 0; i < f.size(); ++i)
                r.Asigna(static_cast<int>(i), dao::Valor(f[i]));
            r.Actualiza();
        }
    }

    std::filesystem::path carpeta;
    dao::BaseDatos b;
};

} // namespace ombrex::prueba
