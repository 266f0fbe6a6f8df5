// The merge and the network database as a user meets them from the menus:
// what the merge says when it leaves map comments out or cannot write its
// file, a database in WAL mode imported, and an export through a link.
#include "Arranque.h"
#include "BaseDatos.h"
#include "Comun.h"
#include "Module3.h"
#include "UiGuion.h"
#include "UnirredForm.h"
#include "basedato.h"
#include "ficheros_red.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

class MenusDatos : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        carpeta = CarpetaConEjemplo(std::string("ud_") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ejemplo = carpeta / "ejemplo.red";
        p.mostrar = true;
        ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ejemplo.string())}), -1)
            << ui.Ultimo();
        auto& l = p.ventana->comandos.enlaces;
        auto responde = [](std::vector<std::string>& cola) {
            return [&cola](const DialogoFichero&) {
                if (cola.empty()) return std::string();
                std::string s = cola.front();
                cola.erase(cola.begin());
                return s;
            };
        };
        l.DialogoGuardar = responde(guardar);
        l.DialogoAbrir = responde(abrir);
    }
    void TearDown() override { p.ventana.reset(); }

    // The example network with `n` map comments, written to `f`.
    void EjemploConComentarios(const fs::path& f, int n, char letra) {
        Red r = red();
        Ajustes a = ajustes();
        ASSERT_TRUE(ficheros::AbreRed(ejemplo, r, a).correcta);
        r.NumComentarios = n;
        for (auto* x : {&r.TamanoComentarios, &r.SubrayadoComentarios, &r.TachadoComentarios,
                        &r.NegritaComentarios, &r.VisibleComentarios})
            x->Redimensiona(n);
        for (auto* x : {&r.XComentarios, &r.YComentarios})
            x->Redimensiona(n);
        r.ColorComentarios.Redimensiona(n);
        r.FuenteComentarios.Redimensiona(n);
        r.TextoComentarios.Redimensiona(n);
        for (int i = 1; i <= n; ++i) {
            r.TextoComentarios[i] = letra + std::to_string(i);
            r.XComentarios[i] = r.YComentarios[i] = static_cast<float>(10 * i);
        }
        ASSERT_TRUE(ficheros::GuardaRed(f, r, a));
    }

    // "&Unir Redes...": the two networks chosen on the wizard's pages, the
    // answers given (no prefixes unless told), the result named in the save
    // dialog.
    void Une(const char* primera, const char* segunda, const fs::path& salida,
             std::deque<Respuesta> respuestas = {Respuesta::No}) {
        estado().UltimoDirectorio = carpeta.string();
        p.ventana->Accion("mnuUnirRedes")->trigger();
        auto* w = p.ventana->findChild<UnirredForm*>("Unirred");
        ASSERT_NE(w, nullptr);
        for (const char* f : {primera, segunda}) {
            const auto it = w->Ficheros()->findItems(f, Qt::MatchExactly);
            ASSERT_EQ(it.size(), 1) << f;
            w->Ficheros()->setCurrentItem(it.front());
            if (f == segunda) {
                guardar = {salida.string()};
                ui.respuestas = respuestas; // "prefixes?" first
            }
            w->BotonSiguiente()->click();
        }
    }

    // The example network with two junctions labelled JUNCTION01 and
    // JUNCTION02, written to `f`.
    void EjemploConEtiquetasLargas(const fs::path& f) {
        Red r = red();
        Ajustes a = ajustes();
        ASSERT_TRUE(ficheros::AbreRed(ejemplo, r, a).correcta);
        ASSERT_GE(r.NumNodosUnion, 2);
        r.NodosUnion[1].Id = "JUNCTION01";
        r.NodosUnion[2].Id = "JUNCTION02";
        ASSERT_TRUE(ficheros::GuardaRed(f, r, a));
    }

    // The texts typed into the merge's prefix dialog, then "&Aceptar".
    static void Acepta(QWidget* d, const char* uno, const char* dos) {
        d->findChild<QLineEdit*>("Text1")->setText(QString::fromUtf8(uno));
        d->findChild<QLineEdit*>("Text2")->setText(QString::fromUtf8(dos));
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text().remove('&') == "Aceptar") return b->click();
        ADD_FAILURE() << "no Aceptar";
    }

    // The merged network opened from the menu.
    void AbreUnida(const fs::path& salida) {
        abrir = {salida.string()};
        ASSERT_TRUE(p.ventana->comandos.AbreRed()) << ui.Ultimo();
    }

    std::vector<std::string> Ficheros(const fs::path& dir) {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(dir))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

    UiGuion ui;
    arranque::Programa p;
    fs::path carpeta, ejemplo;
    std::vector<std::string> guardar, abrir;
};

} // namespace

// 30 comments in each network: the merged file keeps 50 and the user is told
// how many were left out, before the merge's own message.
TEST_F(MenusDatos, MergeSaysHowManyMapCommentsItLeftOut) {
    EjemploConComentarios(carpeta / "uno.red", 30, 'a');
    EjemploConComentarios(carpeta / "dos.red", 30, 'b');
    const fs::path salida = carpeta / "unida.red";
    ui.dichos.clear();
    Une("uno.red", "dos.red", salida);
    ASSERT_GE(ui.dichos.size(), 3u);
    const auto& aviso = ui.dichos[ui.dichos.size() - 2];
    EXPECT_EQ(aviso.texto,
              "La red resultante admite como máximo 50 comentarios de mapa: no se han copiado 10 "
              "comentarios de la segunda red.");
    EXPECT_EQ(aviso.icono, Icono::Informacion);
    EXPECT_EQ(ui.Ultimo().rfind("Se han unido las redes ", 0), 0u) << ui.Ultimo();
    abrir = {salida.string()};
    ASSERT_TRUE(p.ventana->comandos.AbreRed()) << ui.Ultimo();
    EXPECT_EQ(red().NumComentarios, 50);
    EXPECT_EQ(red().TextoComentarios[50].Recortado(), "b20");
}

// A merged network that cannot be written: the file and the system's reason,
// and no word of success.
TEST_F(MenusDatos, AMergeThatCannotBeWrittenSaysWhy) {
    fs::copy_file(ejemplo, carpeta / "dos.red");
    const fs::path salida = carpeta / "no hay tal carpeta" / "unida.red";
    ui.dichos.clear();
    Une("ejemplo.red", "dos.red", salida);
    const std::string inicio = "No se pudo escribir el fichero " + salida.string() + "\n";
    ASSERT_EQ(ui.Ultimo().rfind(inicio, 0), 0u) << ui.Ultimo();
    EXPECT_NE(ui.Ultimo().find(std::strerror(ENOENT), inicio.size()), std::string::npos) << ui.Ultimo();
    for (const auto& d : ui.dichos)
        EXPECT_EQ(d.texto.find("Se han unido"), std::string::npos);
    EXPECT_FALSE(fs::exists(salida.parent_path()));
}

// A network database another tool left in WAL mode is imported from the
// menu, and nothing is left beside it.
TEST_F(MenusDatos, ADatabaseInWalModeIsImportedLeavingNothingBesideIt) {
    const fs::path dir = carpeta / "bd";
    fs::create_directories(dir);
    const fs::path bd = dir / "red.mdb";
    ASSERT_TRUE(basedato::EscribeBaseDatosRed(bd, red(), false));
    const int nodos = Module3::NumNodos();
    dao::BaseDatos::Abre(bd).Ejecuta("PRAGMA journal_mode = WAL");
    ASSERT_EQ(Ficheros(dir), std::vector<std::string>{"red.mdb"});
    abrir = {bd.string()};
    p.ventana->Accion("ImporDBAccess")->trigger();
    EXPECT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
    EXPECT_EQ(Module3::NumNodos(), nodos);
    EXPECT_EQ(Ficheros(dir), std::vector<std::string>{"red.mdb"});
}

// The export through a link replaces the link's target: a journal left beside
// that target goes with the old file, and the link stays.
TEST_F(MenusDatos, AnExportThroughALinkDropsTheJournalBesideItsTarget) {
    const fs::path real = carpeta / "real";
    fs::create_directories(real);
    const fs::path destino = real / "red.mdb", enlace = carpeta / "enlace.mdb";
    ASSERT_TRUE(basedato::EscribeBaseDatosRed(destino, Red(), false));
    std::ofstream(destino.string() + "-journal") << "viejo";
    fs::create_symlink(destino, enlace);
    guardar = {enlace.string()};
    ui.respuestas = {Respuesta::Si}; // "replace it?"
    p.ventana->Accion("dbAccess")->trigger();
    EXPECT_EQ(Ficheros(real), std::vector<std::string>{"red.mdb"});
    EXPECT_TRUE(fs::is_symlink(enlace));
    abrir = {enlace.string()};
    p.ventana->Accion("ImporDBAccess")->trigger();
    EXPECT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
    EXPECT_GT(Module3::NumNodos(), 0);
}

// A prefix that makes two labels of one network equal once cut to ten
// characters is named before the file is written; "Sí" shows the prefix
// dialog again with the texts of then, and other texts merge as asked.
TEST_F(MenusDatos, MergeNamesLabelsThePrefixMakesEqualAndLetsOtherTextsBeChosen) {
    EjemploConEtiquetasLargas(carpeta / "uno.red");
    const fs::path salida = carpeta / "unida.red";
    std::string segundaVez;
    Cuando("PrefijoDeEtiquetasAlUnir", [&](QWidget* d) {
        // The question comes after this dialog: the next one is the dialog again.
        Cuando("PrefijoDeEtiquetasAlUnir", [&](QWidget* d2) {
            segundaVez = d2->findChild<QLineEdit*>("Text1")->text().toStdString();
            Acepta(d2, "", "Z");
        });
        Acepta(d, "AB", "Z");
    });
    ui.dichos.clear();
    // "prefixes?", "other texts?"
    Une("uno.red", "ejemplo.red", salida, {Respuesta::Si, Respuesta::Si});
    EXPECT_EQ(segundaVez, "AB");
    const auto pregunta = std::find_if(ui.dichos.begin(), ui.dichos.end(), [](const UiGuion::Dicho& d) {
        return d.texto.find("¿Desea elegir otros textos?") != std::string::npos;
    });
    ASSERT_NE(pregunta, ui.dichos.end());
    EXPECT_TRUE(pregunta->pregunta);
    EXPECT_EQ(pregunta->titulo, "Ombrex");
    EXPECT_TRUE(pregunta->predeterminada == Respuesta::Si);
    EXPECT_NE(pregunta->texto.find("de la red uno.red a 10 caracteres, estas quedan iguales:\nnodos: JUNCTION01, "
                                   "JUNCTION02 → ABJUNCTION\n"),
              std::string::npos)
        << pregunta->texto;
    EXPECT_EQ(ui.Ultimo().rfind("Se han unido las redes ", 0), 0u) << ui.Ultimo();
    AbreUnida(salida);
    EXPECT_EQ(red().NodosUnion[1].Id.Recortado(), "JUNCTION01");
    EXPECT_EQ(red().NodosUnion[2].Id.Recortado(), "JUNCTION02");
    const int n = red().NumNodosUnion / 2;
    EXPECT_EQ(red().NodosUnion[n + 1].Id.Recortado().rfind("Z", 0), 0u);
    EXPECT_TRUE(basedato::IdsNodoRepetidos(red()).empty());
}

// "No" goes on: the merge is written as the texts say, two nodes of one label.
TEST_F(MenusDatos, MergeGoesOnWithLabelsMadeEqualWhenTheUserSaysSo) {
    EjemploConEtiquetasLargas(carpeta / "uno.red");
    const fs::path salida = carpeta / "unida.red";
    int dialogos = 0;
    Cuando("PrefijoDeEtiquetasAlUnir", [&](QWidget* d) {
        ++dialogos;
        Acepta(d, "AB", "");
    });
    ui.dichos.clear();
    Une("uno.red", "ejemplo.red", salida, {Respuesta::Si, Respuesta::No});
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(ui.Ultimo().rfind("Se han unido las redes ", 0), 0u) << ui.Ultimo();
    AbreUnida(salida);
    EXPECT_EQ(red().NodosUnion[1].Id.str(), "ABJUNCTION");
    EXPECT_EQ(red().NodosUnion[2].Id.str(), "ABJUNCTION");
    EXPECT_EQ(basedato::IdsNodoRepetidos(red()), std::vector<std::string>{"ABJUNCTION"});
}

// A text the network file cannot hold is refused in the prefix dialog with
// the comment boxes' message; the dialog stays for another text.
// "Unir Redes" with a second network whose file lost its last byte, and with
// it the whole labels PRESION001 and PRESION002 of its regulated-pressure
// nodes: the merge says so in the open command's words before anything
// else, and its label check names the two labels that the prefix AB makes
// one.
TEST_F(MenusDatos, MergingADamagedFileSaysWhatItLostAndSeesTheLabelsItJoins) {
    Red r = red();
    Ajustes a = ajustes();
    ASSERT_TRUE(ficheros::AbreRed(ejemplo, r, a).correcta);
    ASSERT_GE(r.MaxNodosPresionRegulada, 2);
    ASSERT_TRUE(r.NodosPresionRegulada.Valido(2));
    r.NumNodosPresionRegulada = 2;
    for (int i = 1; i <= 2; ++i) {
        r.NodosPresionRegulada[i] = RegNodoPresionRegulada{};
        r.NodosPresionRegulada[i].X = r.NodosUnion[1].X + static_cast<float>(i);
        r.NodosPresionRegulada[i].Y = r.NodosUnion[1].Y;
        r.NodosPresionRegulada[i].Id = "PRESION00" + std::to_string(i);
    }
    const fs::path dos = carpeta / "dos.red";
    ASSERT_TRUE(ficheros::GuardaRed(dos, r, a));
    std::string d;
    {
        std::ifstream in(dos, std::ios::binary);
        d.assign(std::istreambuf_iterator<char>(in), {});
    }
    d.pop_back();
    std::ofstream(dos, std::ios::binary | std::ios::trunc) << d;
    Cuando("PrefijoDeEtiquetasAlUnir", [](QWidget* w) { Acepta(w, "", "AB"); });
    ui.dichos.clear();
    ui.pitidos = 0;
    // "prefixes?" Yes, "other texts?" No.
    Une("ejemplo.red", "dos.red", carpeta / "unida.red", {Respuesta::Si, Respuesta::No});
    // After the merge's own notice on fluid and parameters.
    ASSERT_GE(ui.dichos.size(), 3u);
    EXPECT_EQ(ui.dichos[1].texto, "No se pudo leer el final del fichero.\n Error 62 La entrada ha sobrepasado el "
                                  "final del archivo o no es válida\n" +
                                      dos.string() +
                                      "\nLa red dos.red se unirá sin las etiquetas completas de los nodos de "
                                      "presión regulada PRESIO y PRESIO (quedan sus seis primeros caracteres): la "
                                      "red resultante los tendrá así.");
    EXPECT_GE(ui.pitidos, 1);
    const auto pregunta = std::find_if(ui.dichos.begin(), ui.dichos.end(), [](const UiGuion::Dicho& x) {
        return x.texto.find("¿Desea elegir otros textos?") != std::string::npos;
    });
    ASSERT_NE(pregunta, ui.dichos.end());
    EXPECT_NE(pregunta->texto.find("nodos: PRESIO, PRESIO → ABPRESIO"), std::string::npos) << pregunta->texto;
    EXPECT_EQ(ui.Ultimo().rfind("Se han unido las redes ", 0), 0u) << ui.Ultimo();
}

TEST_F(MenusDatos, MergePrefixDialogRefusesCharactersTheFileCannotHold) {
    const fs::path salida = carpeta / "unida.red";
    fs::copy_file(ejemplo, carpeta / "dos.red");
    std::vector<std::string> tras;
    bool abierto = false;
    Cuando("PrefijoDeEtiquetasAlUnir", [&](QWidget* d) {
        for (const char* t : {"Ω", "Ж"}) {
            ui.dichos.clear();
            Acepta(d, "A", t);
            tras.push_back(ui.Ultimo());
        }
        abierto = d->isVisible();
        Acepta(d, "A", "B");
    });
    Une("ejemplo.red", "dos.red", salida, {Respuesta::Si});
    EXPECT_EQ(tras, (std::vector<std::string>(
                        2, "El texto contiene caracteres que no se pueden guardar en el fichero de red")));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(ui.Ultimo().rfind("Se han unido las redes ", 0), 0u) << ui.Ultimo();
    AbreUnida(salida);
    const int n = red().NumHidrantes / 2;
    ASSERT_GT(n, 0);
    EXPECT_EQ(red().Hidrantes[1].Id.Recortado().rfind("A", 0), 0u);
    EXPECT_EQ(red().Hidrantes[n + 1].Id.Recortado().rfind("B", 0), 0u);
    EXPECT_EQ(red().Hidrantes[n + 1].Id.Recortado().find('?'), std::string::npos);
}

// A network file whose end was cut (its last byte) opens from "Abrir &Red...",
// and the user is told what of the end could not be read: the whole labels of
// the regulated-pressure nodes; the emitter block before them is read.
TEST_F(MenusDatos, ANetworkFileWithADamagedEndSaysSoWhenOpened) {
    Red r = red();
    Ajustes a = ajustes();
    ASSERT_TRUE(ficheros::AbreRed(ejemplo, r, a).correcta);
    ASSERT_GT(r.NumEmisores, 0);
    if (r.NumNodosPresionRegulada == 0) {
        r.NumNodosPresionRegulada = 1;
        auto& n = r.NodosPresionRegulada[1];
        n.X = r.NodosUnion[1].X + 5;
        n.Y = r.NodosUnion[1].Y + 5;
        n.Cota = 10;
        n.AlturaPresión = 30;
    }
    r.NodosPresionRegulada[1].Id = "PRESION001";
    r.Emisores[1].KsEmisor = 1.25f;
    const fs::path f = carpeta / "cortada.red";
    ASSERT_TRUE(ficheros::GuardaRed(f, r, a));
    std::string d;
    {
        std::ifstream in(f, std::ios::binary);
        d.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(d.size(), 1u);
    d.pop_back();
    std::ofstream(f, std::ios::binary | std::ios::trunc) << d;

    p.ventana->Accion("cierrared")->trigger();
    ASSERT_FALSE(estado().EstaRedAbierta) << ui.Ultimo();
    abrir = {f.string()};
    ui.dichos.clear();
    ui.pitidos = 0;
    p.ventana->Accion("openred")->trigger();
    ASSERT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto,
              "No se pudo leer el final del fichero.\n Error 62 La entrada ha sobrepasado el final del archivo o "
              "no es válida\n" +
                  f.string() +
                  "\nLa red se ha abierto sin la etiqueta completa del nodo de presión regulada PRESIO (quedan "
                  "sus seis primeros caracteres). Compruebe esos datos antes de guardar la red: al guardarla se "
                  "guardará así.");
    EXPECT_EQ(ui.dichos[0].icono, Icono::Aviso);
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(red().NodosPresionRegulada[1].Id.str(), "PRESIO    ");
    EXPECT_EQ(red().Emisores[1].KsEmisor, 1.25f);
    EXPECT_EQ(red().NumNodosUnion, r.NumNodosUnion);
}
