#include "Arreglo1.h"
#include "CarpetaEfimera.h"
#include "FicheroSeguro.h"
#include "FiltroFichero.h"
#include "FormatoNumero.h"
#include "Texto.h"
#include "TextoVista.h"
#include "UiGuion.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ombrex;
namespace fs = std::filesystem;

TEST(Arreglo1, IsOneBasedAndBoundsChecked) {
    Arreglo1<int> a(3);
    a[1] = 10;
    a[3] = 30;
    EXPECT_EQ(a.Ultimo(), 3);
    EXPECT_EQ(a[1] + a[3], 40);
    EXPECT_THROW(a[0], std::out_of_range);
    EXPECT_THROW(a[4], std::out_of_range);
    a.RedimensionaConservando(5);
    EXPECT_EQ(a[3], 30);
    a.Redimensiona(2);
    EXPECT_EQ(a[1], 0);
}

TEST(Texto, Win1252RoundTripAndFixedFields) {
    const std::string s = "Tubería €ñ";
    std::string b = texto::AWin1252(s);
    EXPECT_EQ(b.size(), 10u);
    EXPECT_EQ(static_cast<unsigned char>(b[9]), 0xF1);
    EXPECT_EQ(static_cast<unsigned char>(b[8]), 0x80);
    EXPECT_EQ(texto::DesdeWin1252(b), s);
    EXPECT_EQ(texto::CampoFijo("ñandú", 3), std::string("\xF1"
                                                        "an"));
    EXPECT_EQ(texto::CampoFijo("ab", 4), "ab  ");
    EXPECT_EQ(texto::AWin1252("日"), "?");
}

TEST(Texto, LabelKeysAreTrimmedUpperCase) {
    EXPECT_EQ(texto::Clave("  nu3  "), "NU3");
    EXPECT_EQ(texto::Clave("válvula"), "VÁLVULA");
    EXPECT_EQ(texto::Rellena("ñ", 3), "ñ  ");
    EXPECT_EQ(texto::Longitud("ñandú"), 5);
}

TEST(FormatoNumero, UsesTheRequestedSeparator) {
    EXPECT_EQ(formato::Fijo(1.25, 2), "1,25");
    EXPECT_EQ(formato::Fijo(1.25, 1, '.'), "1.2");
    EXPECT_EQ(formato::Fijo(-0.001, 2), "0,00");
    EXPECT_EQ(formato::Corto(0.1f), "0,1");
    EXPECT_EQ(formato::Corto(2.5, '.'), "2.5");
}

TEST(UiGuion, RecordsAndAnswers) {
    UiGuion ui;
    ui.respuestas.push_back(Respuesta::No);
    MsgBox("hola");
    EXPECT_EQ(ui.Ultimo(), "hola");
    EXPECT_EQ(Ui().Pregunta("¿?", "Ombrex", Botones::SiNo, Icono::Pregunta), Respuesta::No);
    EXPECT_EQ(Ui().Pregunta("¿?", "Ombrex", Botones::SiNo, Icono::Pregunta), Respuesta::Si);
}

TEST(FicheroSeguro, ReplacesOnlyAfterACompleteWrite) {
    const prueba::CarpetaEfimera carpeta("ombrex_seguro_");
    const fs::path& dir = carpeta.ruta;
    fs::path f = dir / "a.red";
    ASSERT_TRUE(EscribeFicheroSeguro(f, "uno"));
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(EscribeFicheroSeguro(f, "dos"));
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "dos");
    EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string err;
    EXPECT_FALSE(EscribeFicheroSeguro(dir / "no" / "existe" / "b.red", "x", &err));
    EXPECT_FALSE(err.empty());
}

TEST(FicheroSeguro, ReadsAWholeFileOrSaysWhy) {
    const prueba::CarpetaEfimera carpeta("ombrex_lee_");
    const fs::path& dir = carpeta.ruta;
    const std::string bytes("uno\r\n\0dos\x80", 10);
    ASSERT_TRUE(EscribeFicheroSeguro(dir / "a.red", bytes));
    std::string leido;
    ASSERT_TRUE(LeeFicheroEntero(dir / "a.red", leido));
    EXPECT_EQ(leido, bytes);

    std::string err;
    leido = "previo";
    EXPECT_FALSE(LeeFicheroEntero(dir / "no_existe.red", leido, &err));
    EXPECT_EQ(err, std::strerror(ENOENT));
    EXPECT_EQ(leido, "previo");
}

namespace {
prueba::CarpetaEfimera CarpetaPrueba(const char* nombre) {
    return prueba::CarpetaEfimera(std::string(nombre) + "_");
}
std::string Contenido(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

// A pipe must not block the reader, a device must not feed it for ever, and
// the answer says what the path is.
TEST(FicheroSeguro, ReadsOnlyRegularFilesWithinTheBound) {
    const auto carpeta = CarpetaPrueba("ombrex_lee_tipos");
    const fs::path& dir = carpeta.ruta;
    ASSERT_EQ(::mkfifo((dir / "tubo").c_str(), 0600), 0);
    struct Caso {
        fs::path ruta;
        int numero;
        std::string texto;
    };
    for (const Caso& c :
         {Caso{dir / "tubo", ENODEV, MensajeNoEsFichero}, Caso{"/dev/zero", ENODEV, MensajeNoEsFichero},
          Caso{dir, EISDIR, MensajeEsCarpeta}}) {
        std::string leido = "previo", err;
        errno = 0;
        EXPECT_FALSE(LeeFicheroEntero(c.ruta, leido, &err)) << c.ruta;
        EXPECT_EQ(errno, c.numero) << c.ruta;
        EXPECT_EQ(err, c.texto) << c.ruta;
        EXPECT_EQ(leido, "previo");
    }
    ASSERT_TRUE(EscribeFicheroSeguro(dir / "grande", std::string(100, 'x')));
    std::string leido, err;
    EXPECT_FALSE(LeeFicheroEntero(dir / "grande", leido, &err, 10));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(err, "El fichero ocupa 100 bytes; el máximo que se lee es 10 bytes.");
    EXPECT_TRUE(LeeFicheroEntero(dir / "grande", leido, &err, 100));
}

// A save through a symbolic link replaces the target and keeps the link; the
// owner stays where the process may keep it; a write cut short by the file-size
// limit (its signal ignored, as the program does at start-up) leaves the old
// file and no temporary file, and says why.
TEST(FicheroSeguro, SaveKeepsLinkOwnerAndOldFileOnFailure) {
    const auto carpeta = CarpetaPrueba("ombrex_guarda_casos");
    const fs::path& dir = carpeta.ruta;
    const fs::path real = dir / "real.red", enlace = dir / "enlace.red";
    ASSERT_TRUE(EscribeFicheroSeguro(real, "viejo"));
    fs::create_symlink("real.red", enlace);
    const bool raiz = ::geteuid() == 0;
    if (raiz) {
        ASSERT_EQ(::chown(real.c_str(), 4321, 4321), 0);
    }
    ASSERT_TRUE(EscribeFicheroSeguro(enlace, "nuevo"));
    EXPECT_TRUE(fs::is_symlink(enlace));
    EXPECT_EQ(Contenido(real), "nuevo");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    if (raiz) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4321u);
    }

    auto anterior = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    const rlimit corto{1000, lim.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &corto);
    std::string err;
    const bool ok = EscribeFicheroSeguro(real, std::string(5000, 'y'), &err);
    const int numero = errno;
    ::setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, anterior);
    EXPECT_FALSE(ok);
    EXPECT_EQ(numero, EFBIG);
    EXPECT_NE(err.find(std::strerror(EFBIG)), std::string::npos) << err;
    EXPECT_EQ(Contenido(real), "nuevo");
    int ficheros = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++ficheros;
    }
    EXPECT_EQ(ficheros, 2); // the file and the link: no temporary left
}

namespace {
std::vector<std::string> Nombres(const fs::path& d) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(d))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}
} // namespace

// A file nobody may write is refused by the write itself, through a link as
// well, for the superuser too (the tests run as root in CI), and stays as it
// was; a file with a write bit is replaced with its mode.
TEST(FicheroSeguro, AFileNobodyMayWriteIsRefusedAndKept) {
    const auto carpeta = CarpetaPrueba("ombrex_solo_lectura");
    const fs::path& dir = carpeta.ruta;
    struct Caso {
        const char* que;
        mode_t modo;
        bool enlace;
        bool refusado;
    };
    for (const Caso& c : {Caso{"0444", 0444, false, true}, Caso{"0444 por enlace", 0444, true, true},
                          Caso{"0400", 0400, false, true}, Caso{"0644", 0644, false, false},
                          Caso{"0604", 0604, false, false}}) {
        SCOPED_TRACE(c.que);
        const fs::path real = dir / "real.x", nombre = c.enlace ? dir / "enlace.x" : real;
        fs::remove(real);
        fs::remove(dir / "enlace.x");
        ASSERT_TRUE(EscribeFicheroSeguro(real, "viejo"));
        if (c.enlace) fs::create_symlink("real.x", nombre);
        ASSERT_EQ(::chmod(real.c_str(), c.modo), 0);
        EXPECT_EQ(EsSoloLectura(nombre), c.refusado);
        const auto antes = Nombres(dir);
        std::string err;
        errno = 0;
        EXPECT_EQ(EscribeFicheroSeguro(nombre, "nuevo", &err), !c.refusado) << err;
        EXPECT_EQ(Contenido(real), c.refusado ? "viejo" : "nuevo");
        struct stat st {};
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.modo);
        if (c.refusado) {
            EXPECT_EQ(err, MotivoSoloLectura);
            EXPECT_EQ(errno, EACCES);
            EXPECT_TRUE(CreaTemporalSeguro(nombre).empty());
        }
        EXPECT_EQ(Nombres(dir), antes); // no temporary left
        ::chmod(real.c_str(), 0644);
    }
}

// Files that belong together replace their old ones all or none: when a later
// one cannot be put in place (here its name is a folder), the earlier ones
// get their old contents back, or go again where there was none.
TEST(FicheroSeguro, FilesThatBelongTogetherAreReplacedAllOrNone) {
    const auto carpeta = CarpetaPrueba("ombrex_juntos");
    const fs::path& dir = carpeta.ruta;
    fs::create_directories(dir / "carpeta");
    struct Caso {
        const char* que;
        bool habiaPrimero;
        bool enlace; // the first named through a link
    };
    for (const Caso& c : {Caso{"con fichero anterior", true, false},
                          Caso{"sin fichero anterior", false, false}, Caso{"por enlace", true, true}}) {
        SCOPED_TRACE(c.que);
        const fs::path real = dir / "a.inp", nombre = c.enlace ? dir / "enlace.inp" : real;
        fs::remove(real);
        fs::remove(dir / "enlace.inp");
        if (c.habiaPrimero) {
            ASSERT_TRUE(EscribeFicheroSeguro(real, "viejo a"));
            ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
        }
        if (c.enlace) fs::create_symlink("a.inp", nombre);
        const auto antes = Nombres(dir);
        auto temporal = [](const fs::path& destino, const std::string& texto) {
            const fs::path t = CreaTemporalSeguro(destino);
            std::ofstream(t, std::ios::binary) << texto;
            return t;
        };
        const fs::path ta = temporal(nombre, "nuevo a"), tb = temporal(dir / "carpeta", "nuevo b");
        std::string err;
        std::size_t cual = 9;
        EXPECT_FALSE(ConfirmaTemporalesSeguros({{ta, nombre}, {tb, dir / "carpeta"}}, &err, &cual));
        EXPECT_EQ(cual, 1u);
        EXPECT_NE(err.find("no se pudo sustituir el fichero"), std::string::npos) << err;
        EXPECT_EQ(Nombres(dir), antes);
        if (c.habiaPrimero) {
            EXPECT_EQ(Contenido(real), "viejo a");
            struct stat st {};
            ASSERT_EQ(::stat(real.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        if (c.enlace) {
            EXPECT_TRUE(fs::is_symlink(nombre));
        }
    }
    // Both can go in: both are replaced and nothing else stays.
    const fs::path ta = CreaTemporalSeguro(dir / "a.inp"), tb = CreaTemporalSeguro(dir / "b.map");
    std::ofstream(ta) << "nuevo a";
    std::ofstream(tb) << "nuevo b";
    ASSERT_TRUE(ConfirmaTemporalesSeguros({{ta, dir / "enlace.inp"}, {tb, dir / "b.map"}}));
    EXPECT_EQ(Contenido(dir / "a.inp"), "nuevo a");
    EXPECT_EQ(Contenido(dir / "b.map"), "nuevo b");
    EXPECT_EQ(Nombres(dir), (std::vector<std::string>{"a.inp", "b.map", "carpeta", "enlace.inp"}));
}

TEST(FicheroSeguro, TwoNamesOfOneFileAreTheSameFile) {
    const auto carpeta = CarpetaPrueba("ombrex_mismo");
    const fs::path& dir = carpeta.ruta;
    std::ofstream(dir / "a.inp") << "x";
    fs::create_symlink("a.inp", dir / "enlace");
    fs::create_directories(dir / "sub");
    ASSERT_EQ(::link((dir / "a.inp").c_str(), (dir / "duro").c_str()), 0);
    struct Caso {
        fs::path a, b;
        bool mismo;
    };
    for (const Caso& c :
         {Caso{dir / "a.inp", dir / "a.inp", true}, Caso{dir / "a.inp", dir / "enlace", true},
          Caso{dir / "a.inp", dir / "sub" / ".." / "a.inp", true}, Caso{dir / "a.inp", dir / "duro", true},
          Caso{dir / "nuevo", dir / "nuevo", true}, Caso{dir / "nuevo", dir / "sub" / ".." / "nuevo", true},
          Caso{dir / "a.inp", dir / "a.map", false}, Caso{dir / "nuevo", dir / "a.inp", false}}) {
        EXPECT_EQ(MismoFichero(c.a, c.b), c.mismo) << c.a << " " << c.b;
    }
}

// What a text view takes: a file beyond the bound is refused before it is
// read, with its size.
TEST(TextoVista, BoundAndLinesAsAViewShowsThem) {
    const auto carpeta = CarpetaPrueba("ombrex_vista");
    const fs::path& dir = carpeta.ruta;
    constexpr std::uintmax_t mega = std::uintmax_t{1} << 20;
    struct Tam {
        std::uintmax_t bytes;
        bool leido;
        const char* motivo;
    };
    for (const Tam& t :
         {Tam{kLimiteVista, true, ""},
          Tam{kLimiteVista + 1, false, "El fichero ocupa 64,1 MB y no se puede mostrar: el máximo es 64 MB."},
          Tam{100 * mega, false, "El fichero ocupa 100,0 MB y no se puede mostrar: el máximo es 64 MB."}}) {
        // Sparse: the size without the disk.
        const fs::path f = dir / "grande.sal";
        { std::ofstream(f) << ""; }
        fs::resize_file(f, t.bytes);
        std::string contenido = "previo", err;
        errno = 0;
        EXPECT_EQ(LeeFicheroVista(f, contenido, &err), t.leido) << t.bytes;
        EXPECT_EQ(err, t.motivo);
        if (!t.leido) {
            EXPECT_EQ(errno, EFBIG);
            EXPECT_EQ(contenido, "previo");
        }
    }
    EXPECT_EQ(MotivoVistaGrande(1, 10 * mega),
              "El fichero ocupa 0,1 MB y no se puede mostrar: el máximo es 10 MB.");
}

namespace {

// Every shown line of `l`, given in pieces of at most `lineas` lines and
// `bytes` bytes; each piece must be whole lines within those bounds.
std::string Muestra(LineasVista l, std::size_t lineas = 1000, std::size_t bytes = 1 << 16) {
    std::string todo, pieza;
    while (l.Siguiente(pieza, lineas, bytes)) {
        EXPECT_EQ(pieza.back(), '\n');
        EXPECT_LE(static_cast<std::size_t>(std::count(pieza.begin(), pieza.end(), '\n')), lineas);
        todo += pieza;
        pieza.clear();
    }
    EXPECT_TRUE(l.Terminado());
    return todo;
}

} // namespace

// Every line end a file may have ends a shown line, and counts as a line:
// CR LF, LF and a lone CR, mixed too; a line longer than the width is shown
// as several, never cutting a character in two; a piece is whole lines.
TEST(TextoVista, LineEndsWidthsAndPiecesAsAViewShowsThem) {
    struct Lineas {
        std::string texto;
        std::size_t ancho;
        std::string mostrado;
        std::size_t cuenta; // lines of the file
    };
    const std::string ene = "\xC3\xB1"; // ñ
    for (const Lineas& c :
         {Lineas{"", 4, "", 0}, Lineas{"ab\ncd", 4, "ab\ncd\n", 2}, Lineas{"ab\r\n\r\ncd\r\n", 4, "ab\n\ncd\n", 3},
          Lineas{"ab\rcd\r", 4, "ab\ncd\n", 2}, Lineas{"\r\r\r", 4, "\n\n\n", 3},
          Lineas{"a\r\nb\rc\nd", 4, "a\nb\nc\nd\n", 4}, Lineas{"\n\r\r\n\r", 4, "\n\n\n\n", 4},
          Lineas{"abcd\n", 4, "abcd\n", 1}, Lineas{"abcdefghij", 4, "abcd\nefgh\nij\n", 1},
          Lineas{"abc" + ene + "de", 4, "abc\n" + ene + "de\n", 1},
          Lineas{"ab" + ene + "cde\r", 4, "ab" + ene + "\ncde\n", 1}}) {
        SCOPED_TRACE(c.texto);
        LineasVista::Forma f;
        f.ancho = c.ancho;
        EXPECT_EQ(Muestra(LineasVista(c.texto, f)), c.mostrado);
        // A line at a time, and a byte's worth at a time, give the same lines.
        EXPECT_EQ(Muestra(LineasVista(c.texto, f), 1, 1), c.mostrado);
        EXPECT_EQ(CuentaLineas(c.texto), c.cuenta);
    }
    // Results files are Windows-1252; the preview shows a line's first three commas as blanks.
    LineasVista::Forma win;
    win.win1252 = true;
    EXPECT_EQ(Muestra(LineasVista("Presi\xF3n\r\n\x80 5\r", win)), "Presi\xC3\xB3n\n\xE2\x82\xAC 5\n");
    LineasVista::Forma dig;
    dig.comas = 3;
    EXPECT_EQ(Muestra(LineasVista("N1,1.5,2,3,4\r\n,,\rN2,7\n", dig)), "N1   1.5   2   3,4\n      \nN2   7\n");

    // One line of a megabyte: no shown line beyond the view's width.
    constexpr std::size_t mega = std::size_t{1} << 20;
    const std::string mostrado = Muestra(LineasVista(std::string(mega, 'x')));
    std::size_t largo = 0, lineas = 0, a = 0;
    for (std::size_t b; (b = mostrado.find('\n', a)) != std::string::npos; a = b + 1, ++lineas)
        largo = std::max(largo, b - a);
    EXPECT_EQ(largo, kAnchoLineaVista);
    EXPECT_EQ(lineas, mega / kAnchoLineaVista);

    // Many short lines: pieces bounded by lines, and by bytes.
    const std::string cortas(10000, '\r');
    std::string pieza;
    LineasVista l(cortas);
    ASSERT_TRUE(l.Siguiente(pieza, 300, 1 << 16));
    EXPECT_EQ(pieza, std::string(300, '\n'));
    pieza.clear();
    ASSERT_TRUE(l.Siguiente(pieza, 100000, 700));
    EXPECT_EQ(pieza, std::string(700, '\n'));
    EXPECT_EQ(l.Dados(), 1000u);
    EXPECT_EQ(Muestra(LineasVista(cortas), 7, 5), std::string(10000, '\n'));
}

// A file of more lines than a view takes is refused once read, before
// anything is shown: its size and its lines; as many as the bound is taken.
TEST(TextoVista, TooManyLinesAreRefusedWithSizeAndCount) {
    const auto carpeta = CarpetaPrueba("ombrex_vista_lineas");
    const fs::path& dir = carpeta.ruta;
    const fs::path f = dir / "lineas.sal";
    struct Caso {
        std::string texto;
        bool leido;
    };
    for (const Caso& c : {Caso{"a\r\nb\rc\n", true}, Caso{"a\r\nb\rc\nd", false}, Caso{"\r\r\r\r", false},
                          Caso{"\n\n\r\n", true}}) {
        SCOPED_TRACE(c.texto);
        { std::ofstream(f, std::ios::binary) << c.texto; }
        std::string contenido = "previo", err;
        errno = 0;
        EXPECT_EQ(LeeFicheroVista(f, contenido, &err, kLimiteVista, 3), c.leido);
        if (c.leido) {
            EXPECT_EQ(contenido, c.texto);
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(errno, EFBIG);
            EXPECT_EQ(contenido, "previo");
            EXPECT_EQ(err, "El fichero ocupa 0,1 MB en 4 líneas y no se puede mostrar: el máximo es 3 líneas.");
        }
    }
    EXPECT_EQ(MotivoVistaLineas(std::uintmax_t{64} << 20, 67108864),
              "El fichero ocupa 64,0 MB en 67.108.864 líneas y no se puede mostrar: el máximo es 1.000.000 "
              "líneas.");
    EXPECT_EQ(MotivoVistaLineas(1000, 999, 12),
              "El fichero ocupa 0,1 MB en 999 líneas y no se puede mostrar: "
              "el máximo es 12 líneas.");
}

TEST(Texto, TheFiveBytesWindows1252LeavesOpenRoundTrip) {
    const std::string bytes("a\x81\x8D\x8F\x90\x9Dz", 7);
    const std::string utf8 = texto::DesdeWin1252(bytes);
    EXPECT_EQ(utf8, "a\u0081\u008D\u008F\u0090\u009Dz");
    EXPECT_EQ(texto::AWin1252(utf8), bytes);
    EXPECT_EQ(texto::CampoFijo(utf8, 8), bytes + " ");
    // Other control characters of that range still have no byte.
    EXPECT_EQ(texto::AWin1252("\u0080\u0082"), "??");
}

TEST(FiltroFichero, ABareNameTakesTheChosenTypesFirstExtension) {
    struct Caso {
        const char* ruta;
        const char* filtro;
        const char* esperado;
    };
    for (const Caso& c :
         {Caso{"/d/editada", "Ficheros de red (*.red)", "/d/editada.red"},
          Caso{"/d/editada", "Ficheros de Excel (*.xlsx)", "/d/editada.xlsx"},
          Caso{"/d/editada", "Ficheros (*.sal *.txt)", "/d/editada.sal"},
          Caso{"/d/editada", "Todos los ficheros (*.*)", "/d/editada"}, Caso{"/d/editada", "", "/d/editada"},
          Caso{"/d/editada.txt", "Ficheros de red (*.red)", "/d/editada.txt"},
          Caso{"/d.x/editada", "Ficheros de red (*.red)", "/d.x/editada.red"},
          Caso{"", "Ficheros de red (*.red)", ""}})
        EXPECT_EQ(ConExtensionFiltro(c.ruta, c.filtro), c.esperado) << c.ruta << " " << c.filtro;
}

namespace {
// The age at which a dead writer's leftovers count as stale, for one scope.
struct EdadHuerfanos {
    std::chrono::seconds vieja = EdadTemporalHuerfano;
    explicit EdadHuerfanos(std::chrono::seconds e) { EdadTemporalHuerfano = e; }
    ~EdadHuerfanos() { EdadTemporalHuerfano = vieja; }
};
} // namespace

// A writer killed while writing leaves its hidden temporary (and, for a
// database, the engine's journal of it) behind: a later write to the same
// file removes those of processes that no longer run, once they are old
// enough, and nothing else.
TEST(FicheroSeguro, TheNextWriteRemovesTheTemporariesOfDeadWritersOnly) {
    const prueba::CarpetaEfimera carpeta("ombrex_huerfanos_");
    const fs::path& dir = carpeta.ruta;
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) ::_exit(0);
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_EQ(::kill(hijo, 0), -1); // no longer runs
    const std::string muerto = std::to_string(hijo), propio = std::to_string(::getpid()),
                      padre = std::to_string(::getppid());
    const std::vector<std::string> van = {
        ".red.mdb." + muerto + ".0",          ".red.mdb." + muerto + ".17-journal",
        ".red.mdb." + muerto + ".3-wal",      ".red.mdb." + muerto + ".3-shm",
        ".red.mdb.anterior." + muerto + ".2",
    };
    const std::vector<std::string> quedan = {
        ".red.mdb." + propio + ".5",          // this process runs
        ".red.mdb." + padre + ".0",           // and so does the one that started it
        ".red.mdb." + padre + ".0-journal",   //
        ".otra.mdb." + muerto + ".0",         // another file's
        ".red.mdb.x." + muerto + ".0",        // another file's: "red.mdb.x"
        ".red." + muerto + ".0",              // another file's: "red"
        "red.mdb." + muerto + ".0",           // not hidden
        ".red.mdb." + muerto,                 // no number of its own
        ".red.mdb." + muerto + ".0.bak",      // something else
        ".red.mdb." + muerto + ".0-otro",     //
        ".red.mdb.0" + muerto + ".0",         // not a process number as written
        ".red.mdb.-" + muerto + ".0",         //
        ".red.mdb.anterior." + muerto + ".2-journal",
        "red.mdb-journal",                    // the file's own journal
    };
    for (const auto& n : van)
        std::ofstream(dir / n) << "resto";
    for (const auto& n : quedan)
        std::ofstream(dir / n) << "ajeno";
    // A link under a temporary's name is not a temporary of this program.
    fs::create_symlink(dir / "red.mdb-journal", dir / (".red.mdb." + muerto + ".9"));
    // Just made, each may be a running writer's in another pid namespace,
    // whose number is free here: the write leaves them.
    ASSERT_TRUE(EscribeFicheroSeguro(dir / "red.mdb", "nuevo"));
    for (const auto& n : van)
        EXPECT_TRUE(fs::exists(dir / n)) << n;
    // Once old enough (here at once), the next write removes them.
    {
        EdadHuerfanos cero(std::chrono::seconds(0));
        ASSERT_TRUE(EscribeFicheroSeguro(dir / "red.mdb", "nuevo"));
    }
    for (const auto& n : van)
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / n))) << n;
    for (const auto& n : quedan)
        EXPECT_TRUE(fs::exists(dir / n)) << n;
    EXPECT_TRUE(fs::is_symlink(dir / (".red.mdb." + muerto + ".9")));
    std::string leido;
    ASSERT_TRUE(LeeFicheroEntero(dir / "red.mdb", leido));
    EXPECT_EQ(leido, "nuevo");
}

// A dead writer's temporary goes only when it is the saver's own and its
// status has not changed for the age given (ten minutes for every write): a
// modification time set back does not make it old, and a file of another
// user stays whatever its age.
TEST(FicheroSeguro, OnlyTheSaversOwnTemporariesUnchangedForTheAgeGo) {
    const auto carpeta = CarpetaPrueba("ombrex_huerfanos_edad");
    const fs::path& dir = carpeta.ruta;
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) ::_exit(0);
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    const fs::path destino = dir / "red.red", resto = dir / (".red.red." + std::to_string(hijo) + ".0");
    EXPECT_EQ(EdadTemporalHuerfano, std::chrono::minutes(10));
    struct Caso {
        const char* que;
        std::chrono::seconds edad;
        bool ajeno;    // owned by another user
        bool atrasado; // modification time an hour back
        bool queda;
    };
    const std::chrono::seconds diez = EdadTemporalHuerfano, cero(0);
    std::vector<Caso> casos = {
        {"propio, sin cambios durante la edad", cero, false, false, false},
        {"recién hecho", diez, false, false, true},
        {"modificado hace una hora, recién cambiado", diez, false, true, true},
    };
    // Only the superuser can give a file to someone else.
    if (::geteuid() == 0) casos.push_back({"de otro usuario", cero, true, false, true});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::ofstream(resto) << "resto";
        if (c.ajeno) {
            ASSERT_EQ(::chown(resto.c_str(), 65534, 65534), 0) << std::strerror(errno);
        }
        if (c.atrasado) {
            const struct timespec antes[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, resto.c_str(), antes, 0), 0);
        }
        EdadHuerfanos edad(c.edad);
        ASSERT_TRUE(EscribeFicheroSeguro(destino, "nuevo"));
        EXPECT_EQ(fs::exists(resto), c.queda);
        fs::remove(resto);
    }
}
