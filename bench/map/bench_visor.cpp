// A 50 MB results file in the viewer: one endless line, and ordinary lines of
// a results table. "entero" puts the whole text in the text box at once, as
// the viewer once did; "por_piezas" is the viewer as it is (lines no longer
// than a box lays out, filled from the event loop). Counters: the longest
// time the event loop was held (what the user feels as a frozen window), and
// the process's peak memory. Run one case per process for the memory figure:
//   bench_visor --benchmark_filter='Visor/0/1'
#include "ComandosMapa.h"
#include "Texto.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

using namespace ombrex;

namespace {

constexpr std::size_t kTam = 50u << 20;

std::string Fichero(bool unaLinea) {
    const auto f =
        std::filesystem::temp_directory_path() / (unaLinea ? "visor_linea.sal" : "visor_lineas.sal");
    if (!std::filesystem::exists(f) || std::filesystem::file_size(f) != kTam) {
        std::ofstream o(f, std::ios::binary);
        if (unaLinea) {
            o << std::string(kTam, 'x');
        } else {
            const std::string linea =
                "H123          31,25         0,0125        120,5         100,0       \r\n";
            std::string s;
            while (s.size() + linea.size() <= kTam)
                s += linea;
            s.append(kTam - s.size(), ' ');
            o << s;
        }
    }
    return f.string();
}

// The viewer's read and fill as they were: every line at once into the box.
void Entero(const std::string& f, QPlainTextEdit& caja) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::istringstream l(ss.str());
    std::string texto, linea;
    while (l && std::getline(l, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        texto += linea + "\r\n";
    }
    QString q = QString::fromStdString(texto::DesdeWin1252(texto));
    q.replace("\r\n", "\n");
    caja.setPlainText(q);
}

double PicoMemoriaMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Visor(benchmark::State& st) {
    const bool unaLinea = st.range(0) == 0;
    const bool porPiezas = st.range(1) == 1;
    const std::string f = Fichero(unaLinea);
    double bloqueo = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        if (porPiezas) {
            bool ok = false;
            mapa::MuestraEnVisor("Resultados", QString::fromStdString(mapa::LeeTextoVisor(f, &ok)));
            QApplication::processEvents();
            bloqueo = std::max(bloqueo, static_cast<double>(t.elapsed()));
            auto* caja = mapa::Visor()->findChild<QPlainTextEdit*>("Text1");
            while (mapa::RellenandoVista(caja)) {
                t.restart();
                QApplication::processEvents();
                bloqueo = std::max(bloqueo, static_cast<double>(t.elapsed()));
            }
        } else {
            QPlainTextEdit caja;
            caja.setReadOnly(true);
            caja.setLineWrapMode(QPlainTextEdit::NoWrap);
            caja.resize(700, 500);
            Entero(f, caja);
            caja.show();
            QApplication::processEvents();
            bloqueo = std::max(bloqueo, static_cast<double>(t.elapsed()));
        }
    }
    st.counters["bloqueo_max_ms"] = bloqueo;
    st.counters["pico_memoria_MB"] = PicoMemoriaMB();
}

} // namespace

// {0 one line, 1 ordinary lines} × {0 whole at once (before), 1 in pieces (now)}
BENCHMARK(Visor)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
