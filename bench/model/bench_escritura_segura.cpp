// The program's writers killed (SIGKILL) at random moments, and the window of
// the two-file EPANET export. Each writer is a forked child that saves the
// example network over and over through the program's own code; the parent
// kills it after a random delay and looks at the folder.
//
//   guardado N   N children saving the network (ficheros::GuardaRed): what is
//                left beside the file after all the kills, after one more save
//                now, and after the save ten minutes later (its clean-up run
//                with the age lowered to 0, which is what ten minutes make of
//                what was left).
//   epanet N     N children exporting both files (Epanet::Escribe): after each
//                kill, whether the input file and the map come from different
//                exports (a new input file beside an old map), and what is
//                left, now and ten minutes later as for the save.
//   ventana N    N exports in this process, a thread reading the folder's
//                change events without pause: the time from the input file's
//                rename to the map's (a gap below the reader's own turn shows
//                as 0).
//
// Runs in a fresh folder below the current one (or the second argument);
// removes it at the end. Seeded from the clock unless OMBREX_SEMILLA is set.
#include "../EjemploEnRed.h"
#include "Ajustes.h"
#include "Epanet.h"
#include "FicheroSeguro.h"
#include "Red.h"
#include "ficheros_red.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ombrex;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

namespace {

void CargaEjemplo() {
    Red& r = red();
    banco::CargaEjemplo(r);
}

std::vector<std::string> Resto(const fs::path& dir, std::initializer_list<const char*> propios) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (std::find_if(propios.begin(), propios.end(), [&](const char* p) { return n == p; }) ==
            propios.end())
            v.push_back(n);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// A child running `trabajo` for ever, killed after a random delay; its number.
template <class F> pid_t MataAlAzar(std::mt19937& azar, int minimoUs, int maximoUs, F trabajo) {
    const pid_t hijo = ::fork();
    if (hijo < 0) std::exit(2);
    if (hijo == 0) {
        for (unsigned long i = 1;; ++i)
            trabajo(i);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(minimoUs, maximoUs)(azar)));
    ::kill(hijo, SIGKILL);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    return hijo;
}

// The files a killed process left in `dir`: names holding its number.
int DejadosPor(const fs::path& dir, pid_t pid) {
    const std::string marca = "." + std::to_string(pid) + ".";
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().find(marca) != std::string::npos;
    return n;
}

void Guardado(const fs::path& dir, int n, std::mt19937& azar) {
    const fs::path red = dir / "red.red";
    if (!ficheros::GuardaRed(red)) std::exit(3);
    int conResto = 0;
    for (int k = 0; k < n; ++k) {
        const pid_t hijo = MataAlAzar(azar, 1000, 60000, [&](unsigned long) { ficheros::GuardaRed(red); });
        conResto += DejadosPor(dir, hijo) > 0;
    }
    const auto tras = Resto(dir, {"red.red"});
    std::printf("guardado: %d muertes, %d dejaron un temporal; tras todas quedan %zu\n", n, conResto,
                tras.size());
    ficheros::GuardaRed(red);
    std::printf("guardado: tras un guardado ahora quedan %zu\n", Resto(dir, {"red.red"}).size());
    EdadTemporalHuerfano = std::chrono::seconds(0);
    ficheros::GuardaRed(red);
    EdadTemporalHuerfano = std::chrono::minutes(10);
    std::printf("guardado: tras el guardado diez minutos después quedan %zu\n",
                Resto(dir, {"red.red"}).size());
}

std::string PrimeraLinea(const fs::path& p) {
    std::string s;
    LeeFicheroEntero(p, s);
    return s.substr(0, s.find('\n'));
}

void Exporta(const Epanet::Exportacion& base, const fs::path& dir, const std::string& marca) {
    Epanet::Exportacion x = base;
    x.inp = ";" + marca + "\r\n" + base.inp;
    x.map = ";" + marca + "\r\n" + base.map;
    Epanet::Escribe(x, dir / "red.inp", dir / "red.map");
}

void EpanetMuertes(const fs::path& dir, int n, std::mt19937& azar, const Epanet::Exportacion& base) {
    Exporta(base, dir, "0");
    int mezclas = 0, conResto = 0;
    for (int k = 0; k < n; ++k) {
        const pid_t hijo = MataAlAzar(azar, 1000, 60000, [&](unsigned long i) {
            Exporta(base, dir, std::to_string(::getpid()) + ":" + std::to_string(i));
        });
        conResto += DejadosPor(dir, hijo) > 0;
        if (PrimeraLinea(dir / "red.inp") != PrimeraLinea(dir / "red.map")) {
            ++mezclas;
            Exporta(base, dir, "0");
        }
    }
    std::printf("epanet: %d muertes, %d dejaron la entrada y el mapa de exportaciones distintas, %d dejaron "
                "ficheros suyos; tras todas quedan %zu ficheros más\n",
                n, mezclas, conResto, Resto(dir, {"red.inp", "red.map"}).size());
    Exporta(base, dir, "0");
    std::printf("epanet: tras una exportación ahora quedan %zu\n", Resto(dir, {"red.inp", "red.map"}).size());
    EdadTemporalHuerfano = std::chrono::seconds(0);
    Exporta(base, dir, "0");
    EdadTemporalHuerfano = std::chrono::minutes(10);
    std::printf("epanet: tras la exportación diez minutos después quedan %zu\n",
                Resto(dir, {"red.inp", "red.map"}).size());
    for (auto& x : Resto(dir, {"red.inp", "red.map"}))
        std::printf("  %s\n", x.c_str());
}

void Ventana(const fs::path& dir, int n, const Epanet::Exportacion& base) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 || ::inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO) < 0) std::exit(4);
    std::atomic<bool> fin{false};
    std::vector<double> ventanas;
    std::thread lector([&] {
        alignas(inotify_event) char buf[4096];
        Reloj::time_point inp{};
        bool hayInp = false;
        while (!fin.load(std::memory_order_relaxed)) {
            const ssize_t r = ::read(fd, buf, sizeof buf);
            if (r <= 0) continue;
            const auto ahora = Reloj::now();
            for (char* q = buf; q < buf + r;) {
                const auto* e = reinterpret_cast<const inotify_event*>(q);
                q += sizeof(inotify_event) + e->len;
                if (e->len == 0) continue;
                const std::string nombre = e->name;
                if (nombre == "red.inp") {
                    inp = ahora;
                    hayInp = true;
                } else if (nombre == "red.map" && hayInp) {
                    ventanas.push_back(std::chrono::duration<double, std::micro>(ahora - inp).count());
                    hayInp = false;
                }
            }
        }
    });
    for (int k = 0; k < n; ++k) {
        Exporta(base, dir, std::to_string(k));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fin = true;
    lector.join();
    ::close(fd);
    std::sort(ventanas.begin(), ventanas.end());
    if (ventanas.empty()) return;
    auto q = [&](double f) {
        return ventanas[static_cast<std::size_t>(f * static_cast<double>(ventanas.size() - 1))];
    };
    std::printf("ventana: %zu exportaciones; entre los dos renombrados (µs): mínimo %.1f, mediana %.1f, "
                "p90 %.1f, máximo %.1f\n",
                ventanas.size(), q(0), q(0.5), q(0.9), ventanas.back());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s guardado|epanet|ventana [N] [carpeta]\n", argv[0]);
        return 1;
    }
    const std::string que = argv[1];
    const int n = argc > 2 ? std::atoi(argv[2]) : 60;
    const fs::path dir = (argc > 3 ? fs::path(argv[3]) : fs::current_path()) /
                         ("ombrex_bench_escritura_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* s = std::getenv("OMBREX_SEMILLA");
    std::mt19937 azar(s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10))
                        : static_cast<unsigned>(Reloj::now().time_since_epoch().count()));
    CargaEjemplo();
    const fs::path red = dir / "red";
    fs::create_directories(red);
    const auto base = Epanet::Genera(ombrex::red(), ajustes(), (red / "red.map").string(), "");
    if (que == "guardado")
        Guardado(red, n, azar);
    else if (que == "epanet")
        EpanetMuertes(red, n, azar, base);
    else if (que == "ventana")
        Ventana(red, n, base);
    fs::remove_all(dir);
    return 0;
}
