// Files in the results viewer, as "Abrir R&esultados..." shows them: what
// the user feels is the longest time the event loop is held (a frozen
// window) and how much memory the program takes. Each case runs in a process
// of its own, so that its peak memory is its own:
//   bench_visor                  every case, one child process each
//   bench_visor <caso> <modo>    one case in this process
// Cases: 50 MB of one endless line, 50 MB of ordinary results lines, 64 MiB
// of empty lines, of one-character lines ("x\n") and of lone CRs, and the
// largest files the viewer takes by lines (as many empty lines, and as many
// lines of a results table as fit in the byte bound).
// Modes: "ahora" is the viewer as it is; "encima" the viewer as it is with
// a small file opened over the full one in place of closing it ("cierre" is
// then that opening, until the old text is taken apart and the new one is
// in); "antes" the viewer as it was (the whole text made and cleaned up in
// the menu action, then pieces of 256 K characters from the event loop),
// stopped after kTopeAntes seconds.
// The hold is measured by a zero timer running beside the viewer: the
// longest gap between two of its turns. "abrir" is the longest turn from the
// menu action (once the file is chosen) until it is done, the viewer shown
// or the refusal said, the reading included (the viewer reads on a thread of
// its own while the event loop turns); "llenado" the longest turn while the
// box fills; "cierre" the longest turn from closing the viewer until its
// text is taken apart (on a thread of its own, "SueltaVista"). Memory: the
// process's peak (ru_maxrss) and what the program took before the case.
#include "ComandosMapa.h"
#include "InterfazUsuario.h"
#include "Texto.h"
#include "TextoVista.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ombrex;

namespace {

constexpr int kTopeAntes = 30; // seconds

// 50 MB of one line, 50 MB of results lines of 70 bytes, 64 MiB of "\n", of
// "x\n" and of "\r", 1,000,000 empty lines, 1,000,000 lines of 67 bytes.
const char* const kCasos[] = {"linea", "tabla", "vacias", "x", "cr", "vacias_tope", "tabla_tope"};

std::string Contenido(const std::string& caso) {
    constexpr std::size_t k50 = 50u << 20, k64 = 64u << 20;
    if (caso == "linea") return std::string(k50, 'x');
    if (caso == "tabla") {
        const std::string linea = "H123          31,25         0,0125        120,5         100,0       \r\n";
        std::string s;
        s.reserve(k50);
        while (s.size() + linea.size() <= k50)
            s += linea;
        s.append(k50 - s.size(), ' ');
        return s;
    }
    if (caso == "vacias") return std::string(k64, '\n');
    if (caso == "cr") return std::string(k64, '\r');
    if (caso == "x") {
        std::string s;
        s.reserve(k64);
        while (s.size() < k64)
            s += "x\n";
        return s;
    }
    if (caso == "vacias_tope") return std::string(kLineasVista, '\n');
    if (caso == "tabla_tope") {
        const std::string linea = std::string(65, '7') + "\r\n";
        std::string s;
        s.reserve(linea.size() * kLineasVista);
        for (std::size_t i = 0; i < kLineasVista; ++i)
            s += linea;
        return s;
    }
    return {};
}

// Written by the parent before the cases run, so that no case counts the
// making of its file in its memory.
std::string Fichero(const std::string& caso, bool escribe = false) {
    if (caso == "pequeno") {
        const auto f = std::filesystem::temp_directory_path() / "bench_visor_pequeno.sal";
        if (escribe) std::ofstream(f, std::ios::binary) << "Nodo  Presion\r\nH4  31,2\r\n";
        return f.string();
    }
    const auto f = std::filesystem::temp_directory_path() / ("bench_visor_" + caso + ".sal");
    if (escribe) {
        const std::string c = Contenido(caso);
        std::error_code ec;
        if (std::filesystem::file_size(f, ec) != c.size()) std::ofstream(f, std::ios::binary) << c;
    }
    return f.string();
}

// What the viewer says: the refusal's reason.
class UiBanco : public InterfazUsuario {
  public:
    std::string dicho;
    void Mensaje(const std::string& texto, const std::string&, Icono) override { dicho = texto; }
    Respuesta Pregunta(const std::string&, const std::string&, Botones, Icono,
                       std::optional<Respuesta>) override {
        return Respuesta::Cancelar;
    }
    void Pita() override {}
    void TextoEstado(const std::string&) override {}
    void Progreso(int, int) override {}
    void Ocupado(bool) override {}
    bool ProcesaEventos() override { return false; }
};

double MemoriaMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// ---- The viewer as it was --------------------------------------------------

void RecorreLineasAntes(std::string_view texto, const std::function<void(std::string_view)>& linea) {
    std::size_t a = 0;
    while (a < texto.size()) {
        std::size_t b = texto.find('\n', a);
        if (b == std::string_view::npos) b = texto.size();
        std::string_view l = texto.substr(a, b - a);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        linea(l);
        a = b + 1;
    }
}

void AnadeLineaAntes(std::string& texto, std::string_view linea) {
    constexpr std::size_t ancho = kAnchoLineaVista;
    while (linea.size() > ancho) {
        std::size_t corte = ancho;
        while (corte > 0 && (static_cast<unsigned char>(linea[corte]) & 0xC0) == 0x80)
            --corte;
        if (corte == 0) corte = ancho;
        texto.append(linea.substr(0, corte)).append("\r\n");
        linea.remove_prefix(corte);
    }
    texto.append(linea).append("\r\n");
}

QString TextoAntes(const std::string& f) {
    std::string contenido;
    LeeFicheroVista(f, contenido, nullptr, kLimiteVista, static_cast<std::size_t>(-1));
    std::string texto;
    RecorreLineasAntes(contenido,
                       [&](std::string_view l) { AnadeLineaAntes(texto, texto::DesdeWin1252(l)); });
    return QString::fromStdString(texto);
}

// Pieces of 256 K characters cut at a line end, from the event loop.
struct RellenoAntes {
    static constexpr qsizetype kPieza = qsizetype{1} << 18;
    QPlainTextEdit* caja;
    QString texto;
    qsizetype pos = 0;
    bool Pieza() {
        const qsizetype resta = texto.size() - pos;
        qsizetype n = std::min(resta, kPieza);
        if (n < resta) {
            const qsizetype fin = texto.lastIndexOf(QLatin1Char('\n'), pos + n - 1);
            if (fin >= pos) n = fin + 1 - pos;
        }
        QTextCursor c(caja->document());
        c.movePosition(QTextCursor::End);
        c.insertText(texto.mid(pos, n));
        pos += n;
        return pos < texto.size();
    }
};

QPlainTextEdit* CajaNueva() {
    auto* caja = new QPlainTextEdit;
    caja->setReadOnly(true);
    caja->setLineWrapMode(QPlainTextEdit::NoWrap);
    caja->resize(700, 500);
    caja->document()->setUndoRedoEnabled(false);
    caja->show();
    return caja;
}

// ---- One case --------------------------------------------------------------

int UnCaso(const std::string& caso, const std::string& modo) {
    const std::string f = Fichero(caso);
    const double programa = MemoriaMB();
    double abrir = 0, llenado = 0, cierre = 0;
    const char* fin = "filled";
    std::string motivo;
    int bloques = 0;

    // The event loop's turns, as a zero timer sees them.
    QElapsedTimer reloj;
    double ultimo = 0, *hueco = &abrir;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const double ahora = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        *hueco = std::max(*hueco, ahora - ultimo);
        ultimo = ahora;
    });
    QEventLoop bucle;
    QTimer tope;
    tope.setSingleShot(true);

    QPlainTextEdit* caja = nullptr;
    RellenoAntes antes{};
    std::function<bool()> rellenando = [] { return false; };

    UiBanco ui;
    EstableceUi(&ui);
    // The menu action once the file is chosen; its turns are the zero
    // timer's while it runs, and the last one ends with it.
    const bool nuevo = modo != "antes";
    QTimer::singleShot(0, [&] {
        if (nuevo) {
            mapa::AbreEnVisor(f, "Resultados ");
            if (!mapa::Visor()) {
                fin = "refused";
                const std::size_t salto = ui.dicho.find('\n');
                motivo = salto == std::string::npos ? ui.dicho : ui.dicho.substr(salto + 1);
            } else {
                caja = mapa::Visor()->findChild<QPlainTextEdit*>("Text1");
                rellenando = [&] { return mapa::RellenandoVista(caja); };
            }
        } else {
            QString t = TextoAntes(f);
            t.replace("\r\n", "\n");
            caja = CajaNueva();
            antes.caja = caja;
            antes.texto = std::move(t);
            auto pieza = std::make_shared<std::function<void()>>();
            *pieza = [&, pieza] {
                if (antes.Pieza()) QTimer::singleShot(0, *pieza);
            };
            QTimer::singleShot(0, *pieza);
            rellenando = [&] { return antes.pos < antes.texto.size(); };
            tope.start(kTopeAntes * 1000);
        }
        const double ahora = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        abrir = std::max(abrir, ahora - ultimo);
        // The fill's turns are measured from here.
        ultimo = ahora;
        hueco = &llenado;
    });
    // Until the box is full (or the old viewer's time is up).
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        if (hueco == &llenado && !rellenando()) bucle.quit();
    });
    QObject::connect(&tope, &QTimer::timeout, [&] {
        fin = "stopped";
        bucle.quit();
    });
    reloj.start();
    tic.start(0);
    mira.start(1);
    bucle.exec();
    mira.stop();
    double fuera = 0; // the bench's own work between the two parts
    hueco = &fuera;
    if (caja) bloques = caja->document()->blockCount();
    const double pico = MemoriaMB();
    double puesto = 100;
    if (modo == "antes" && antes.texto.size() > 0)
        puesto = 100.0 * static_cast<double>(antes.pos) / static_cast<double>(antes.texto.size());

    // Closing the viewer (or opening the small file over it), from the turn
    // that does it.
    bool cerrado = false;
    auto cierra = [&] {
        if (modo == "encima")
            mapa::AbreEnVisor(Fichero("pequeno"), "Resultados ");
        else if (mapa::Visor())
            mapa::Visor()->close();
    };
    QTimer::singleShot(0, [&] {
        ultimo = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        hueco = &cierre;
        if (nuevo)
            cierra();
        else
            delete caja;
        cerrado = true;
    });
    // Until the viewer is gone (or holds the small file whole), and whatever
    // it let go is taken apart.
    auto suelto = [] {
        return !QCoreApplication::instance()->findChild<QObject*>("SueltaVista", Qt::FindDirectChildrenOnly);
    };
    QObject::connect(&mira, &QTimer::timeout, [&] {
        QWidget* v = mapa::Visor();
        const bool hecho =
            modo == "encima" ? v && !mapa::RellenandoVista(v->findChild<QPlainTextEdit*>("Text1")) : !v;
        if (cerrado && hecho && suelto()) bucle.quit();
    });
    mira.start(20);
    bucle.exec();
    mira.stop();
    tic.stop();
    hueco = &fuera;
    QTimer::singleShot(0, [] {
        if (mapa::Visor()) mapa::Visor()->close();
    });
    QObject::disconnect(&mira, nullptr, nullptr, nullptr);
    QObject::connect(&mira, &QTimer::timeout, [&] {
        if (!mapa::Visor() && suelto()) bucle.quit();
    });
    mira.start(20);
    bucle.exec();
    EstableceUi(nullptr);

    std::printf("%-12s %-7s %-8s abrir %9.1f ms  llenado %8.1f ms  cierre %8.1f ms  pico %7.0f MB  "
                "programa %4.0f MB  bloques %9d  puesto %5.1f%%",
                caso.c_str(), modo.c_str(), fin, abrir, llenado, cierre, pico, programa, bloques, puesto);
    if (!motivo.empty()) std::printf("  \"%s\"", motivo.c_str());
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc >= 3) {
        QApplication app(argc, argv);
        return UnCaso(argv[1], argv[2]);
    }
    // Every case in a process of its own; `bench_visor ahora` (or "encima",
    // or "antes") runs only that mode.
    for (const char* c : kCasos)
        Fichero(c, true);
    Fichero("pequeno", true);
    for (const char* c : kCasos) {
        for (const char* m : {"ahora", "encima", "antes"}) {
            if (argc == 2 && std::strcmp(argv[1], m) != 0) continue;
            const pid_t p = fork();
            if (p == 0) {
                execl("/proc/self/exe", argv[0], c, m, static_cast<char*>(nullptr));
                _exit(127);
            }
            int st = 0;
            waitpid(p, &st, 0);
            if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) std::printf("%-12s %-7s failed\n", c, m);
        }
    }
    return 0;
}
