// Core code never reaches Qt: no file outside a ui/ folder of app/ (the
// program's entry point aside) includes a Qt header, nor a header that lives
// in a ui/ folder. A path then says whether a file may use Qt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool EnUi(const fs::path& relativa) {
    return std::any_of(relativa.begin(), relativa.end(), [](const fs::path& c) { return c == "ui"; });
}

bool EsFuente(const fs::path& p) {
    const auto e = p.extension();
    return e == ".h" || e == ".cpp" || e == ".hpp" || e == ".cc";
}

// "ruta:línea: #include ..." of every include of a core file that reaches Qt.
std::vector<std::string> Infracciones(const fs::path& app) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    static const std::regex qt(R"(^(Qt[A-Za-z]*/.*|Q[A-Z][A-Za-z0-9]*|q[a-z0-9_]+\.h|Q[A-Za-z0-9]*\.h)$)");
    std::set<std::string> cabecerasUi;
    std::vector<fs::path> nucleo;
    for (const auto& e : fs::recursive_directory_iterator(app)) {
        if (!e.is_regular_file() || !EsFuente(e.path())) continue;
        const fs::path rel = fs::relative(e.path(), app);
        if (EnUi(rel)) {
            cabecerasUi.insert(e.path().filename().string());
        } else if (rel != fs::path("mainwindow/programa/main.cpp")) {
            nucleo.push_back(e.path());
        }
    }
    std::sort(nucleo.begin(), nucleo.end());
    std::vector<std::string> fuera;
    for (const auto& f : nucleo) {
        std::ifstream in(f);
        std::string linea;
        for (int n = 1; std::getline(in, linea); ++n) {
            std::smatch m;
            if (!std::regex_search(linea, m, include)) continue;
            const std::string nombre = m[1].str();
            const std::string base = fs::path(nombre).filename().string();
            if (std::regex_match(nombre, qt) || cabecerasUi.count(base) || nombre.rfind("ui/", 0) == 0)
                fuera.push_back(fs::relative(f, app).string() + ":" + std::to_string(n) + ": " + linea);
        }
    }
    return fuera;
}

std::string Lista(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n  " + x;
    return s;
}

void Escribe(const fs::path& p, const std::string& texto) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << texto;
}

} // namespace

TEST(CapasApp, NingunFicheroFueraDeUiIncluyeQt) {
    const auto fuera = Infracciones(fs::path(OMBREX_SOURCE_DIR) / "app");
    EXPECT_TRUE(fuera.empty()) << "Qt fuera de ui/ (muévanse a la carpeta ui/ de su carpeta):" << Lista(fuera);
}

// The scan itself, on a small tree in the test's own folder: Qt headers in
// every spelling, and a ui/ header reached from the core, are caught; ui/
// folders and the entry point are left alone.
TEST(CapasApp, LaRevisionDistingueNucleoYUi) {
    const fs::path app = fs::path(OMBREX_TEST_WORK_DIR) / "capas" / "app";
    fs::remove_all(app);
    Escribe(app / "map/ui/VentanaX.h", "#pragma once\n#include <QWidget>\n");
    Escribe(app / "map/ui/VentanaX.cpp", "#include \"VentanaX.h\"\n#include <QtCore/QString>\n");
    Escribe(app / "mainwindow/programa/main.cpp", "#include <QApplication>\n");
    Escribe(app / "model/Limpio.cpp", "#include \"Red.h\"\n#include <vector>\n// #include <QWidget> only a comment\n");
    EXPECT_TRUE(Infracciones(app).empty()) << Lista(Infracciones(app));

    Escribe(app / "map/A.cpp", "#include <QPainter>\n");
    Escribe(app / "map/B.h", "  #  include \"QtWidgets/QLabel\"\n");
    Escribe(app / "map/C.cpp", "#include <qglobal.h>\n");
    Escribe(app / "results/D.cpp", "#include \"VentanaX.h\"\n");
    Escribe(app / "results/E.cpp", "#include <QString>\n");
    const auto fuera = Infracciones(app);
    ASSERT_EQ(fuera.size(), 5u) << Lista(fuera);
    EXPECT_EQ(fuera[0], "map/A.cpp:1: #include <QPainter>");
    EXPECT_EQ(fuera[3], "results/D.cpp:1: #include \"VentanaX.h\"");
    fs::remove_all(app.parent_path());
}
