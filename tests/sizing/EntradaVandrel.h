#pragma once
// Vandrel input files written by hand for the reader, treatment and engine
// tests: a gravity supply, one material and class of the test's own catalogue.
#include "DatosVandrel.h"
#include "LectorVandrel.h"
#include "RedDim.h"
#include "TratamientoVandrel.h"
#include "UiGuion.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ombrex::prueba {

struct LineaEntrada {
    int numero, arriba, abajo;
    float longitud;
    float caudal = 0; // flow option 2
};

struct Entrada {
    std::string diseno = "UNIDADES DE CAUDAL: 1\nV_MAXIMA: 3\nV_MINIMA: ,2\n";
    std::string economicos = "PERIODO AMORTIZACION: 20\nTASA INTERES: 12\n";
    std::string alimentacion = "IMPULSION: NO\nINYECCION DIRECTA: NO\nCOTA DEPOSITO: 100\n";
    // node, elevation, demand (m3/s), minimum pressure
    struct Nudo {
        int numero;
        float cota, dotacion, pmin;
    };
    std::vector<Nudo> nudos;
    std::vector<LineaEntrada> lineas;
    std::string instaladas;
    std::string catalogo = "[MATERIALES]\n1 PE ,007 Hecho\n"
                           "[TIMBRAJES]\n1 1 100 10\n"
                           "[DIAMETROS-PRECIOS]\n"
                           "1 1 100 110 3\n1 1 150 160 6\n1 1 200 200 10\n1 1 250 250 15\n1 1 300 315 21\n"
                           "1 1 400 400 34\n";

    std::string Texto() const {
        std::string t = "[TITULO]\n Prueba\n[DISEÑO]\n" + diseno + "[DATOS ECONOMICOS]\n" + economicos +
                        "[ALIMENTACION]\n" + alimentacion + "[NUDOS]\n";
        for (const Nudo& n : nudos)
            t += std::to_string(n.numero) + " " + Num(n.cota) + " 1 " + Num(n.dotacion) + "\n";
        t += "[TUBERIAS]\n";
        for (const LineaEntrada& l : lineas)
            t += std::to_string(l.numero) + " " + std::to_string(l.arriba) + " " + std::to_string(l.abajo) + " " +
                 Num(l.longitud) + " 0 0 " + Num(l.caudal) + "\n";
        t += "[TINSTALADAS]\n" + instaladas + "[PRESIONES MINIMAS]\n";
        for (const Nudo& n : nudos)
            if (n.pmin > 0) t += std::to_string(n.numero) + " " + Num(n.pmin) + "\n";
        return t + catalogo;
    }
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        for (char& c : s)
            if (c == '.') c = ',';
        return s;
    }
};

// A fresh sizing state whose work folder (for the error files) is the test's
// folder `nombre`.
inline void PreparaEntrada(const std::string& nombre) {
    RedVaciaDim(5);
    // A folder of its own for each test too: ctest runs a program's tests side by side.
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path p =
        std::filesystem::path(OMBREX_TEST_WORK_DIR) / (nombre + "_" + (t ? t->name() : ""));
    std::filesystem::create_directories(p);
    dimensionado().RutaFicheroExportacion = (p / "entrada.txt").string();
    dimensionado().ModoExportacion = -1;
}

// Reads a file that must give no code and treats it.
inline void LeeYTrata(const Entrada& e) {
    Ent_Datos::LeeFicheroDatos(e.Texto());
    ASSERT_TRUE(vandrel().ErroresLectura.empty()) << vandrel().ErroresLectura.front();
    ASSERT_FALSE(vandrel().HayErrorEstructural);
    Trat_Datos::TrataDatos();
}

} // namespace ombrex::prueba
