/*
 * Tests the pages of the sizing wizard, singly through their event functions and as whole runs
 * through Recorre. The whole runs need no screen: hooks replace the modal pages and both file
 * dialogs with scripted answers, and the Salida returned by each script steers the run. Pages keep
 * their boxes in paginas() and store accepted values in dimensionado(), where ModoExportacion
 * selects Kelvora (0) or Vandrel (-1). Both are shared, so a test loads its network, creates the
 * user and calls varsdi1::CargaAsistente before it sets a mode.
 */
#include "EjecucionVandrel.h"
#include "KelvoraPrueba.h"
#include "PaginasAsistente.h"
#include "Porlen.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace ombrex;
using namespace ombrex::asistente;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// Paso::Queda also becomes Cancelar, so a script whose input is refused ends the run instead of
// being shown the same page forever.
Salida De(Paso p) {
    return p == Paso::Sigue ? Salida::Siguiente : p == Paso::Corrige ? Salida::Corregir : Salida::Cancelar;
}

// A user who answers each page with a script; a page without one is cancelled.
struct Usuario {
    // Scripts by page; assigning a page again replaces its script, which is how tests vary the
    // standard run of GuionKelvora.
    std::map<Pagina, std::function<Salida(Paginas&)>> en;
    std::vector<Pagina> vistas;
    std::vector<std::string> guardar; // answers of the save dialog, in order
    // Path returned by the materials dialog at each call; unlike the save dialog it has no list of
    // answers.
    std::string materiales;
    std::optional<std::string> ultimo;

    Usuario() {
        // Hooks left by an earlier test are cleared before the pages are installed. Modal is
        // assigned after InstalaPaginas, so the script has the last word.
        GanchosPaginas() = EnganchesPaginas{};
        InstalaPaginas();
        // The hooks capture this, so the object must stay at its address and outlive the run.
        // Copying or moving it would leave them pointing at the old one.
        GanchosPaginas().Modal = [this](Pagina p) {
            // Recorded before the script is looked up, so a page that gets cancelled for lack of a
            // script still appears in the list.
            vistas.push_back(p);
            auto it = en.find(p);
            return it == en.end() ? Salida::Cancelar : it->second(paginas());
        };
        GanchosAsistente().DialogoGuardar = [this](const std::string&, const std::string&, const std::string&) {
            // The save dialog insists until it has a name: a user out of
            // answers gives the last one again.
            std::optional<std::string> r = ultimo;
            // With guardar = {A, B}, the calls return A, B, B and so on.
            if (!guardar.empty()) {
                r = ultimo = guardar.front();
                guardar.erase(guardar.begin());
            }
            // Reached only when no answer was ever given; the made-up name then becomes the one
            // repeated later.
            if (!r) r = ultimo = (fs::path(OMBREX_TEST_WORK_DIR) / "sin_nombre.red").string();
            return r;
        };
        GanchosAsistente().DialogoMateriales = [this](const std::string&, const std::string&) {
            return std::optional<std::string>(materiales);
        };
    }
};

// A folder of the running test's own: ctest runs the tests of this file side by side.
fs::path Carpeta(const char* nombre) {
    const fs::path c = fs::path(OMBREX_TEST_WORK_DIR) /
                       (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + nombre);
    // Emptied on each call, because a test that loops over cases asks for the same folder several
    // times.
    fs::remove_all(c);
    fs::create_directories(c);
    return c;
}

// Porlen fixtures: the same two materials as an index with one file per
// material, and as one file.
fs::path PorlenIndice() {
    const fs::path c = Carpeta("porlen_indice");
    // The first line is the number of materials. Each row names the material's own data file in
    // its third field.
    Escribe(c / "INDICE", "2\r\n\"PVC\",\"Policloruro\",\"PVC16BAR\",0.0015,\"m\"\r\n"
                          "\"FUND\",\"Fundicion\",\"FUNDICION\",0.1,\"m\"\r\n");
    // After the first line come two class rows, "3,6" and "2,16": three pipes of class 6 and two
    // of class 16. The five pipe rows follow in that order, so 110, 125 and 160 belong to class 6,
    // and 90 and 200 to class 16.
    Escribe(c / "PVC16BAR", "0,2\r\n3,6\r\n2,16\r\n110,\"110\",10\r\n125,\"125\",12\r\n160,\"160\",20\r\n"
                            "90,\"90\",9\r\n200,\"200\",30\r\n");
    // The index says "FUNDICION" but the file on disk has eight letters, so reading this material
    // depends on the name being cut to eight characters.
    Escribe(c / "FUNDICIO", "0,1\r\n2,10\r\n150,\"150\",40\r\n250,\"250\",90\r\n");
    return c / "INDICE";
}
fs::path PorlenUnico() {
    const fs::path c = Carpeta("porlen_unico");
    // Here the material rows carry no file name, and the class blocks follow in the same order as
    // the materials. Each block opens with its number of classes: 2 for PVC, 1 for FUND.
    Escribe(c / "PORLEN.DAT", "2\r\n\"PVC\",\"Policloruro\",0.0015,\"m\"\r\n\"FUND\",\"Fundicion\",0.1,\"m\"\r\n"
                              "2\r\n3,6\r\n2,16\r\n110,\"110\",10\r\n125,\"125\",12\r\n160,\"160\",20\r\n"
                              "90,\"90\",9\r\n200,\"200\",30\r\n"
                              "1\r\n2,10\r\n150,\"150\",40\r\n250,\"250\",90\r\n");
    return c / "PORLEN.DAT";
}

// The title steps answered with `titulos` (one per step of the mode), then "Siguiente >".
std::function<Salida(Paginas&)> Titulos(std::vector<std::string> titulos) {
    // The titles are captured by value because the script runs long after the caller's list is
    // gone.
    return [titulos](Paginas& p) {
        for (const auto& t : titulos) {
            CambiaTitulo(p.titulKel.texto, t);
            // Even the last title keeps the page open; leaving it takes a separate press on the
            // next button.
            EXPECT_EQ(PulsaDatos(p.titulKel), Paso::Queda);
        }
        EXPECT_TRUE(p.titulKel.siguiente.habilitado);
        return Salida::Siguiente;
    };
}

// A whole Kelvora run on the three-line network: Clément flows, end nodes at
// 20 m, default economics, material 2 then 1 ticked on the materials page.
void GuionKelvora(Usuario& u, const fs::path& salida) {
    u.guardar = {salida.string()};
    u.en[Pagina::TitulKel] = Titulos({"Primera línea", "Segunda línea", "Resumen", "Subtítulo"});
    u.en[Pagina::ConfiKel] = [](Paginas& p) {
        // The options count from 0 and the stored value from 1, so option 2 ends up as
        // OpcionCaudales 3.
        EligeCaudales(p.confiKel, 2);
        // Boxes take a decimal comma; this text is stored as 0.0015.
        kit::Cambia(p.confiKel.ficticio, "0,0015");
        return De(SiguienteConfi(p.confiKel));
    };
    u.en[Pagina::DisenKel] = [](Paginas& p) {
        EligePmin(p.disenKel, 1);
        // The box index must match the option chosen above, since each minimum pressure option has
        // its own box.
        kit::Cambia(p.disenKel.cajaPmin[1], "20");
        return De(SiguienteDisen(p.disenKel));
    };
    u.en[Pagina::EconoKel] = [](Paginas& p) { return De(SiguienteEcono(p.econoKel)); };
    u.en[Pagina::MatKel] = [](Paginas& p) {
        // The order of the ticks is part of the result: material 2 becomes the first chosen and
        // material 1 the second.
        EXPECT_EQ(MarcaMaterial(p.matKel, 2), Paso::Queda);
        EXPECT_EQ(MarcaMaterial(p.matKel, 1), Paso::Queda);
        return De(AceptaMat(p.matKel));
    };
}

// The three-line network fed by a pump, its user, the pages loaded in Vandrel mode.
void VandrelConBomba(std::optional<Usuario>& u) {
    RedTresLineas();
    // The pump has to be in the network before PreparaDisen runs, as that is when the page finds
    // out whether there is pumping.
    Bomba(CodigoTipoNodo::Embalse, 1, CodigoTipoNodo::NodoUnion, 1);
    // Built in place inside the optional, which keeps the address captured by its hooks valid.
    u.emplace();
    varsdi1::CargaAsistente();
    // Set after CargaAsistente, so that loading the wizard cannot put the mode back.
    dimensionado().ModoExportacion = -1;
}

std::string Golden(const char* nombre) {
    return LeeTodo(fs::path(OMBREX_TEST_DATA_DIR) / "sizing" / nombre);
}

TEST(AsistenteKelvora, WritesTheGoldenFileForEachPorlenLayout) {
    struct Caso {
        const char* nombre;
        // A function pointer and not a path, so the fixture is written only when its case runs.
        fs::path (*porlen)();
        std::vector<Pagina> vistas;
        const char* golden;
    };
    // The index layout passes through the materials page. The single-file layout never shows it,
    // so the script for that page goes unused.
    const std::vector<Caso> casos = {
        {"índice", PorlenIndice,
         {Pagina::TitulKel, Pagina::ConfiKel, Pagina::DisenKel, Pagina::EconoKel, Pagina::MatKel},
         "asistente_indice.red"},
        {"único", PorlenUnico, {Pagina::TitulKel, Pagina::ConfiKel, Pagina::DisenKel, Pagina::EconoKel},
         "asistente_unico.red"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        RedTresLineas();
        UiGuion ui;
        Usuario u;
        u.materiales = c.porlen().string();
        const fs::path salida = fs::path(OMBREX_TEST_WORK_DIR) / (std::string("salida_") + c.golden);
        // Removed first, so that a file left by an earlier run cannot pass for this one's output.
        fs::remove(salida);
        GuionKelvora(u, salida);
        varsdi1::CargaAsistente();
        Recorre();
        EXPECT_EQ(u.vistas, c.vistas);
        // Fatal on failure, because the steps below read the file this message announces.
        ASSERT_EQ(ui.Ultimo(), "Se ha creado la red en formato Kelvora en el fichero " + salida.string() + " .");
        std::string texto = LeeTodo(salida);
        // The file names itself; the golden file was written as "salida.red".
        const std::string nombre = salida.filename().string();
        // Only the first occurrence is replaced, so "salida_asistente_indice.red" turns into
        // "salida.red" once. If the name were absent, find would give npos and replace would
        // throw, failing the test.
        texto.replace(texto.find(nombre), nombre.size(), "salida.red");
        // Setting the variable saves the normalised output in the source tree as the new golden
        // file. The comparison below still reads from OMBREX_TEST_DATA_DIR.
        if (getenv("OMBREX_ESCRIBE_GOLDEN")) Escribe(fs::path(OMBREX_SOURCE_DIR) / "tests/data/sizing" / c.golden, texto);
        EXPECT_EQ(texto, Golden(c.golden));
        // The pages and the five sizing fields are back at their start.
        EXPECT_EQ(paginas().titulKel.contador, 0);
        EXPECT_EQ(dimensionado().ModoExportacion, 0);
    }
}

TEST(AsistenteKelvora, CancelOnAnyPageWarnsOnceAndWritesNothing) {
    const std::vector<Pagina> paginasCanceladas = {Pagina::TitulKel, Pagina::DatosKel, Pagina::ConfiKel,
                                                   Pagina::DisenKel, Pagina::EconoKel, Pagina::MatKel};
    for (int modo : {0, -1}) {
        for (Pagina cancelada : paginasCanceladas) {
            // The last digit tells the mode: page value 3 is traced as 30 for Kelvora and as 31
            // for Vandrel.
            SCOPED_TRACE(static_cast<int>(cancelada) * 10 - modo);
            if (modo == -1 && cancelada == Pagina::MatKel) continue; // needs the database: below
            RedTresLineas();
            red().Conducciones[1].Instalada = -1;
            UiGuion ui;
            Usuario u;
            u.materiales = PorlenIndice().string();
            const fs::path salida = fs::path(OMBREX_TEST_WORK_DIR) / "cancelada.red";
            fs::remove(salida);
            GuionKelvora(u, salida);
            // Vandrel has a single title step, so the four Kelvora titles would press the button
            // too often.
            if (modo == -1) u.en[Pagina::TitulKel] = Titulos({"Red Norte"});
            if (cancelada == Pagina::DatosKel)
                u.en[Pagina::TitulKel] = [](Paginas& p) {
                    // The review page is reached only through Corregir on the title page. Six
                    // presses are more than the title steps of either mode, four for Kelvora and
                    // one for Vandrel.
                    for (int i = 0; i < 6; ++i)
                        PulsaDatos(p.titulKel);
                    return Salida::Corregir;
                };
            auto& d = dimensionado();
            varsdi1::CargaAsistente();
            d.ModoExportacion = static_cast<std::int16_t>(modo);
            // Set again after loading, so that the 0 expected at the end is the work of the
            // cancelled run and not of CargaAsistente.
            red().Conducciones[1].Instalada = -1;
            // Only this page's script is replaced; the earlier pages keep theirs and carry the run
            // up to it.
            u.en[cancelada] = [cancelada](Paginas& p) {
                switch (cancelada) {
                case Pagina::TitulKel: return De(CancelaTitulo(p.titulKel));
                case Pagina::DatosKel: return De(CancelaDatos(p.datosKel));
                case Pagina::ConfiKel: return De(CancelaConfi(p.confiKel));
                case Pagina::DisenKel: return De(CancelaDisen(p.disenKel));
                case Pagina::EconoKel: return De(CancelaEcono(p.econoKel));
                case Pagina::MatKel: return De(CancelaMat(p.matKel));
                }
                return Salida::Cancelar;
            };
            Recorre();
            // Counting the exact text of the mode catches a notice that is missing, repeated or
            // worded for the other mode.
            int avisos = 0;
            for (const auto& x : ui.dichos)
                if (x.texto == (modo == 0 ? "No se ha creado el fichero KELVORA"
                                          : "No se ha completado el dimensionado VANDREL"))
                    ++avisos;
            EXPECT_EQ(avisos, 1);
            EXPECT_FALSE(fs::exists(salida));
            EXPECT_EQ(d.ExportacionAbortada, -1);
            // The mode returns to 0 after a cancelled Vandrel run too, so the next opening starts
            // as Kelvora.
            EXPECT_EQ(d.ModoExportacion, 0);
            EXPECT_EQ(red().Conducciones[1].Instalada, 0);
            EXPECT_EQ(paginas().titulKel.contador, 0);
            EXPECT_TRUE(paginas().titulKel.texto.texto.empty());
            // Shown again, every page speaks of Kelvora.
            ActivaExporKel(paginas().exporKel);
            EXPECT_EQ(paginas().exporKel.Titulo, "Exportar Red a KELVORA");
        }
    }
}

TEST(PaginasIntroduccion, NoteCountersAndModeTexts) {
    RedTresLineas();
    Usuario u;
    varsdi1::CargaAsistente();
    auto& p = paginas();
    // limiKel: four presses, then one more hides it; a second opening continues.
    EXPECT_FALSE(PulsaNota(p.limiKel));
    // The red mark moves along with the presses: the note just read loses it and the next one
    // appears with it.
    EXPECT_FALSE(p.limiKel.notas[0].roja);
    EXPECT_TRUE(p.limiKel.notas[1].visible && p.limiKel.notas[1].roja);
    EXPECT_FALSE(PulsaNota(p.limiKel)); // the close box hides it here; the counter stays at 2
    EXPECT_FALSE(PulsaNota(p.limiKel));
    EXPECT_FALSE(PulsaNota(p.limiKel));
    EXPECT_TRUE(p.limiKel.pregunta.visible);
    EXPECT_EQ(p.limiKel.paso.texto, "Continuar");
    EXPECT_TRUE(PulsaNota(p.limiKel));
    // The counter does not wrap round, so pressing again after the end still asks to hide the
    // page.
    EXPECT_TRUE(PulsaNota(p.limiKel));
    // ObjeKel: "Continuar" after two presses, hidden at the third.
    EXPECT_FALSE(PulsaNota(p.objeKel));
    EXPECT_FALSE(PulsaNota(p.objeKel));
    EXPECT_EQ(p.objeKel.paso.texto, "Continuar");
    EXPECT_TRUE(PulsaNota(p.objeKel));
    // The last note loses its mark when the page is hidden, so no note is left red.
    EXPECT_FALSE(p.objeKel.notas[2].roja);

    dimensionado().ModoExportacion = -1;
    // A change of mode does not reach the texts by itself; they are rewritten when the page is
    // activated.
    ActivaExporKel(p.exporKel);
    ActivaNotas(p.limiKel);
    EXPECT_EQ(p.exporKel.Titulo, "Predimensionado VANDREL");
    EXPECT_EQ(p.limiKel.Titulo, "Limitaciones del Programa VANDREL");
    EXPECT_NE(p.limiKel.notas[3].texto.find("Tuberias.mdb"), std::string::npos);
    dimensionado().ModoExportacion = 7; // any other value leaves the texts
    ActivaExporKel(p.exporKel);
    EXPECT_EQ(p.exporKel.Titulo, "Predimensionado VANDREL");
}

TEST(PaginasTitulo, VandrelTitleReachesTheFileStepAtOnceAndReviewShowsThreeOptions) {
    RedTresLineas();
    UiGuion ui;
    Usuario u;
    varsdi1::CargaAsistente();
    auto& d = dimensionado();
    d.ModoExportacion = -1;
    // Both dialog answers must be ready before the press, because the single title leads straight
    // on to the choice of files.
    u.guardar = {(fs::path(OMBREX_TEST_WORK_DIR) / "v.txt").string()};
    u.materiales = "/datos/Tuberias.mdb";
    auto& t = paginas().titulKel;
    PreparaTitulo(t);
    CambiaTitulo(t.texto, "Red Norte");
    EXPECT_EQ(PulsaDatos(t), Paso::Queda);
    // The counter jumps from 0 to 4, the step that Kelvora reaches only after its four titles.
    EXPECT_EQ(t.contador, 4);
    EXPECT_EQ(d.TituloGeneral1, "Red Norte");
    EXPECT_FALSE(t.texto.visible);
    EXPECT_EQ(t.datos.texto, "Corregir datos");
    // Only the last part of "/datos/Tuberias.mdb" is kept as the name.
    EXPECT_EQ(d.NombreFicheroMateriales, "Tuberias.mdb");
    // The same button now has another task: with all titles given it sends the user to the review
    // page.
    EXPECT_EQ(PulsaDatos(t), Paso::Corrige);
    auto& f = paginas().datosKel;
    PreparaDatos(f);
    EXPECT_EQ(f.texto.texto, "Red Norte");
    int visibles = 0;
    for (const auto& o : f.opcion)
        visibles += o.visible;
    EXPECT_EQ(visibles, 3);
    EXPECT_TRUE(ui.dichos.empty());
}

TEST(PaginasTitulo, TitlesThatWouldBreakTheFileAreRefused) {
    struct Caso {
        int modo;
        std::string titulo;
        bool rechazado;
    };
    // Line breaks are refused in the mode each is tried in, and double quotes only in Kelvora.
    // Vandrel refuses a title whose first character after the blanks is "[", so "  [TITULO]" fails
    // while "x [y]" passes.
    const std::vector<Caso> casos = {
        {0, "a\rb", true},   {-1, "a\nb", true},  {0, "con \"comillas\"", true}, {-1, "con \"comillas\"", false},
        {-1, "  [TITULO]", true}, {0, "  [TITULO]", false}, {-1, "x [y]", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo + std::to_string(c.modo));
        RedTresLineas();
        UiGuion ui;
        Usuario u;
        varsdi1::CargaAsistente();
        dimensionado().ModoExportacion = static_cast<std::int16_t>(c.modo);
        auto& t = paginas().titulKel;
        PreparaTitulo(t);
        kit::Cambia(t.texto, c.titulo); // pasted, past the box's own checks
        PulsaDatos(t);
        EXPECT_EQ(t.texto.roja, c.rechazado);
        // A refused title leaves the counter at 0. An accepted one moves it to 1 in Kelvora, with
        // three titles to go, or to 4 in Vandrel.
        EXPECT_EQ(t.contador, c.rechazado ? 0 : (c.modo == 0 ? 1 : 4));
        EXPECT_EQ(ui.pitidos, c.rechazado ? 1 : 0);
        // The review page refuses the same titles.
        if (c.rechazado) {
            auto& f = paginas().datosKel;
            PreparaDatos(f);
            kit::Cambia(f.texto, c.titulo);
            EXPECT_EQ(SiguienteDatos(f), Paso::Queda);
            // Changing option would store the text of the current one, so a bad title blocks that
            // as well and option 0 stays chosen.
            EligeDatos(f, 5);
            EXPECT_TRUE(f.opcion[0].elegida);
        }
    }
    std::string largo(100, 'x');
    kit::Caja c;
    CambiaTitulo(c, largo);
    // A title typed through CambiaTitulo is cut to 80 characters, so 100 letters leave 80.
    EXPECT_EQ(c.texto.size(), 80u);
}

TEST(PaginasTitulo, ReviewStoresOnOptionChangeAndNeverThePath) {
    RedTresLineas();
    UiGuion ui;
    Usuario u;
    varsdi1::CargaAsistente();
    auto& d = dimensionado();
    d.TituloResumido = "R";
    d.SubtituloTrabajo = "S";
    d.RutaFicheroExportacion = "/a/red.red";
    auto& f = paginas().datosKel;
    PreparaDatos(f);
    EligeDatos(f, 2);
    kit::Cambia(f.texto, "R editado");
    // Leaving option 2 is what stores its text; coming back to it below shows the edited title.
    EligeDatos(f, 3);
    EXPECT_EQ(f.texto.texto, "S");
    EligeDatos(f, 2);
    EXPECT_EQ(f.texto.texto, "R editado");
    EligeDatos(f, 4);
    EXPECT_FALSE(f.texto.habilitada);
    EXPECT_TRUE(f.cambiar.visible);
    // The box is disabled, yet its text can still be changed from code. Leaving the option must
    // not store it, unlike the titles.
    kit::Cambia(f.texto, "/otro.red");
    EligeDatos(f, 0);
    EXPECT_EQ(SiguienteDatos(f), Paso::Sigue);
    EXPECT_EQ(d.RutaFicheroExportacion, "/a/red.red");
    // Only "Ca&mbiar" changes the path.
    u.guardar = {"/b/nueva.red"};
    EligeDatos(f, 4);
    // The new path comes from the save dialog, and the file name is renewed along with it.
    PulsaCambiar(f);
    EXPECT_EQ(f.texto.texto, "/b/nueva.red");
    EXPECT_EQ(d.NombreFicheroExportacion, "nueva.red");
}

TEST(PaginaConfi, FlowOptionsAndCledmentData) {
    struct Caso {
        int modo;
        bool selectiva;
        std::string ficticio, jornada, garantia;
        Paso paso;
        std::string roja; // the box left red, "" none
    };
    const std::vector<Caso> casos = {
        {0, false, "0", "16", "101", Paso::Sigue, ""},        // 0 and above 100 % accepted
        {0, true, "0,1", "16", "95", Paso::Sigue, ""},        // Kelvora: no selective option
        {-1, true, "0,1", "16", "mal", Paso::Sigue, ""},      // selective: the guarantee is not read
        {-1, false, "0,1", "-2", "95", Paso::Queda, "Text2"}, // refused, the flow stored
        {0, false, "x", "16", "95", Paso::Queda, "Text1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ficticio + c.jornada + c.garantia);
        RedTresLineas();
        UiGuion ui;
        Usuario u;
        varsdi1::CargaAsistente();
        auto& d = dimensionado();
        d.ModoExportacion = static_cast<std::int16_t>(c.modo);
        auto& f = paginas().confiKel;
        PreparaConfi(f);
        // The box opens only once option 2 is chosen, so the order of the next calls matters.
        EXPECT_FALSE(f.ficticio.habilitada);
        EligeCaudales(f, 2);
        EXPECT_EQ(f.selectiva.habilitada, c.modo == -1);
        kit::Cambia(f.ficticio, c.ficticio);
        kit::Cambia(f.jornada, c.jornada);
        CambiaGarantia(f, c.garantia);
        EXPECT_TRUE(f.global.elegida);
        // EligeSelectiva stands on the left of the && so that it runs in each case. In Kelvora it
        // must return false even when the case asks for it.
        EXPECT_EQ(EligeSelectiva(f) && c.selectiva, c.modo == -1 && c.selectiva);
        // Undoes the choice just tried, for the cases that want the global guarantee.
        if (!c.selectiva) EligeGlobal(f);
        EXPECT_EQ(SiguienteConfi(f), c.paso);
        EXPECT_EQ(f.foco, c.roja.empty() ? std::string() : c.roja);
        // Checked for refused cases too: the flow option is stored before the box that stops the
        // page is found.
        EXPECT_EQ(d.OpcionCaudales, 3);
        if (c.paso == Paso::Sigue) {
            const bool selectiva = c.modo == -1 && c.selectiva;
            // The flag is -1 for a global guarantee and 0 for a selective one.
            EXPECT_EQ(d.GarantiaGlobal, selectiva ? 0.0f : -1.0f);
            if (!selectiva) {
                // The percentage is stored as a fraction: "101" becomes 1.01.
                EXPECT_FLOAT_EQ(*d.GarantiaSuministro, kit::Numero(c.garantia).value() / 100);
            }
        } else {
            // After a refusal the flag is already back at 0, so it does not linger into the next
            // press.
            EXPECT_EQ(f.datos_mal, 0);
            EXPECT_EQ(ui.Ultimo(), "Número no válido.  Éste debe ser un nº decimal positivo");
        }
    }
    // Line flows warn, and take option 0 of the design page away.
    RedTresLineas();
    UiGuion ui;
    Usuario u;
    varsdi1::CargaAsistente();
    EligeCaudales(paginas().confiKel, 1);
    EXPECT_NE(ui.Ultimo().find("apartado ETIQUETA"), std::string::npos);
    EXPECT_EQ(SiguienteConfi(paginas().confiKel), Paso::Sigue);
    PreparaDisenPorCaudales(paginas().disenKel);
    EXPECT_FALSE(paginas().disenKel.pmin[0].habilitada);
    EXPECT_FALSE(paginas().disenKel.cajaPmin[0].visible);
    EXPECT_TRUE(paginas().disenKel.informacion.visible);
}

TEST(PaginaDisen, PumpingLimitsInjectionAndSpecificNodes) {
    struct Caso {
        std::string rendimiento, coseno;
        bool inyeccion;
        Paso paso;
    };
    // The upper limits are inclusive: efficiency 100 and power factor 1 pass, while 100.5 and 1.01
    // do not.
    const std::vector<Caso> casos = {
        {"100", "1", false, Paso::Sigue},
        {"100,5", "1", false, Paso::Queda},
        {"80", "1,01", false, Paso::Queda},
        {"80", "0,9", true, Paso::Sigue},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rendimiento + "/" + c.coseno);
        UiGuion ui;
        std::optional<Usuario> u;
        VandrelConBomba(u);
        auto& d = dimensionado();
        auto& f = paginas().disenKel;
        PreparaDisen(f);
        PreparaDisenPorCaudales(f);
        EXPECT_TRUE(f.bombeo);
        // With a pump the head pressure type is "I"; the run without one further down ends with
        // "D".
        EXPECT_EQ(d.TipoPresionCabecera, "I");
        kit::Cambia(f.cabecera, "30");
        kit::Cambia(f.rendimiento, c.rendimiento);
        kit::Cambia(f.coseno, c.coseno);
        MarcaInyeccion(f, c.inyeccion);
        // Both injection boxes are filled in each case, to show that they count only when
        // injection is ticked.
        kit::Cambia(f.cotaInyeccion, "12,5");
        kit::Cambia(f.presionInyeccion, "40");
        MarcaConcretos(f, true);
        kit::Cambia(f.pminNudo, "25");
        kit::Cambia(f.nudo, "7");
        // Stores node 7 with 25 as row 1 and leaves the boxes free for the next node.
        EXPECT_TRUE(PulsaMas(f));
        kit::Cambia(f.pminNudo, "30");
        kit::Cambia(f.nudo, "8"); // added by "Siguiente >" without "Má&s"
        EXPECT_EQ(SiguienteDisen(f), c.paso);
        // Two rows are expected even when the page is refused, so the pending node is added before
        // the limits can stop the page. Rows count from 1, with the node in column 1 and its
        // pressure in column 2.
        EXPECT_EQ(d.NumNudosPmin, 2);
        EXPECT_EQ(d.TablaPminNudos[2][1], 8.0f);
        EXPECT_EQ(d.TablaPminNudos[2][2], 30.0f);
        if (c.paso == Paso::Queda) {
            EXPECT_EQ(ui.pitidos, 1);
            EXPECT_TRUE(f.rendimiento.roja || f.coseno.roja);
            continue;
        }
        EXPECT_EQ(d.RendimientoBombeo, kit::Numero(c.rendimiento).value());
        // With injection the head is elevation plus pressure, 12.5 + 40 = 52.5; without it the 30
        // typed in the head box is used.
        EXPECT_EQ(d.PresionCabecera, c.inyeccion ? 52.5f : 30.0f);
        EXPECT_EQ(d.InyeccionDirecta, c.inyeccion ? -1 : 0);
    }
    // No pump: the head pressure shown is not read; empty margin 0, empty velocity refused.
    RedTresLineas();
    UiGuion ui;
    Usuario u;
    varsdi1::CargaAsistente();
    auto& f = paginas().disenKel;
    PreparaDisen(f);
    EXPECT_FALSE(f.cabecera.habilitada);
    kit::Cambia(f.cabecera, "basura");
    kit::Cambia(f.seguridad, "");
    kit::Cambia(f.vmax, "");
    EXPECT_EQ(SiguienteDisen(f), Paso::Queda);
    EXPECT_TRUE(f.vmax.roja);
    // Once the velocity is corrected the page passes, although the disabled head box still holds
    // "basura".
    kit::Cambia(f.vmax, "2");
    EXPECT_EQ(SiguienteDisen(f), Paso::Sigue);
    EXPECT_EQ(dimensionado().GradoSeguridadTimbrajes, 0.0);
    // The specific-node rows are dropped when the box is unticked.
    EXPECT_EQ(dimensionado().NumNudosPmin, 0);
}

TEST(PaginaEcono, TariffsTypesAndSurcharges) {
    UiGuion ui;
    std::optional<Usuario> u;
    VandrelConBomba(u);
    auto& d = dimensionado();
    // In Vandrel mode the economics page only shows this efficiency, so it is set here as the
    // design page would have left it.
    d.RendimientoBombeo = 75;
    auto& f = paginas().econoKel;
    PreparaEcono(f);
    EXPECT_EQ(f.tarifa, 0);
    EXPECT_EQ(f.potencia.texto, "52");
    EXPECT_EQ(f.columna[3].texto, "12,18");
    EXPECT_TRUE(f.potenciaBloqueada && f.precioBloqueado && f.recargosBloqueados);
    // The four surcharges are joined so that one comparison covers them all.
    EXPECT_EQ(f.recargo[0].texto + f.recargo[1].texto + f.recargo[2].texto + f.recargo[3].texto, "2020200");
    EXPECT_EQ(f.columna[2].texto, "75");
    // Type 4 is the custom one and the only step here that unlocks the surcharge boxes.
    EligeTipo(f, 4);
    EXPECT_FALSE(f.recargosBloqueados);
    kit::Cambia(f.recargo[0], "10");
    kit::Cambia(f.recargo[1], "0");
    // Blanks around the number and a minus sign are accepted: a discount is a negative surcharge.
    kit::Cambia(f.recargo[2], " -43 ");
    kit::Cambia(f.recargo[3], "x");
    EXPECT_EQ(SiguienteEcono(f), Paso::Queda);
    EXPECT_EQ(ui.Ultimo(), "Valor no válido en la Discriminación Horaria");
    EXPECT_EQ(f.foco, "Text11");
    // The boxes are stored one by one, so -43 is already in place when the fourth box stops the
    // page.
    EXPECT_EQ(d.RecargosDescuentos[2], -43.0f);
    kit::Cambia(f.recargo[3], "0");
    EXPECT_EQ(SiguienteEcono(f), Paso::Sigue);
    EXPECT_EQ(d.TarifaElectrica, "R0 (Baja Tensión)");
    EXPECT_EQ(d.DiscriminacionHoraria, "<Personalizada>");
    EXPECT_FLOAT_EQ(d.PrecioEnergia, 12.18f);
    EXPECT_EQ(d.RendimientoBombeo, 75.0); // Vandrel: from the design page

    // Kelvora, no head pressure: efficiency 100 shown, 1 stored whatever was typed; power cost 76.
    d.ModoExportacion = 0;
    // The head pressure is cleared before PreparaEcono, which decides from it whether the
    // efficiency can be edited.
    d.PresionCabecera = 0;
    PreparaEcono(f);
    EXPECT_EQ(f.columna[2].texto, "100");
    EXPECT_FALSE(f.columna[2].habilitada);
    kit::Cambia(f.columna[2], "55");
    ResaltaEcono(f, 2);
    EXPECT_TRUE(f.etiqueta[1].roja);
    EXPECT_EQ(SiguienteEcono(f), Paso::Sigue);
    EXPECT_EQ(d.RendimientoBombeo, 1.0);
    EXPECT_EQ(d.CostePotencia, 76.0f);
    // The tariff name left by the Vandrel pass above is cleared in Kelvora.
    EXPECT_EQ(d.TarifaElectrica, "");
    EXPECT_DOUBLE_EQ(d.TasaInteres, 0.12);
}

TEST(PaginaMat, TicksIntervalsLimitAndReset) {
    RedTresLineas();
    UiGuion ui;
    Usuario u;
    varsdi1::CargaAsistente();
    auto& d = dimensionado();
    ASSERT_TRUE(varsdi1::LeeIndicePorlen(PorlenIndice().string()));
    auto& f = paginas().matKel;
    // No wizard run precedes this page, so the test itself hands over the number of materials to
    // list.
    f.enLista = d.NumMateriales;
    f.contador = 1000;
    PreparaMat(f);
    EXPECT_TRUE(f.material[1].visible);
    // The index has two materials, so boxes 0 and 1 show and box 2 stays hidden.
    EXPECT_FALSE(f.material[2].visible);
    EXPECT_EQ(AceptaMat(f), Paso::Queda);
    EXPECT_EQ(ui.Ultimo(), "Es necesario elegir al menos un material.");
    EXPECT_EQ(MarcaMaterial(f, 2), Paso::Queda);
    EXPECT_TRUE(f.ancha);
    EXPECT_EQ(f.intervalos.texto, "Intervalos de definición del FUND");
    // Diameters are shown in metres: the 150 of the smallest FUND pipe appears as 0,15.
    EXPECT_EQ(f.dmin.texto, "0,15");
    EXPECT_EQ(f.pmax.texto, "10");
    kit::Cambia(f.dmax, "0,2");
    kit::Cambia(f.pmin, "2,5"); // a class must be whole
    // Ticking another material first checks the intervals of the current one. With 2,5 still in
    // the box, material 1 is not ticked.
    EXPECT_EQ(MarcaMaterial(f, 1), Paso::Queda);
    EXPECT_FALSE(f.material[0].elegida);
    EXPECT_TRUE(f.pmin.roja);
    kit::Cambia(f.pmin, "6");
    EXPECT_EQ(MarcaMaterial(f, 1), Paso::Queda);
    // A ticked material is also disabled, so it cannot be ticked twice.
    EXPECT_TRUE(f.material[0].elegida && !f.material[0].habilitada);
    EXPECT_EQ(d.DiametroMaximoMaterial[2], 0.2);
    EXPECT_EQ(d.TimbrajeMinimoMaterial[2], 6.0);
    // The interval boxes now belong to material 1, the last one ticked. AceptaMat has to store
    // them, since no further tick will.
    kit::Cambia(f.pmax, "16");
    EXPECT_EQ(AceptaMat(f), Paso::Sigue);
    EXPECT_EQ(d.NumMateriales, 2);
    // MaterialesElegidos counts from 1 and keeps the order of the ticks, 2 and then 1, not the
    // order of the list.
    EXPECT_EQ(d.MaterialesElegidos[1], 2);
    EXPECT_EQ(d.MaterialesElegidos[2], 1);
    EXPECT_EQ(d.TimbrajeMaximoMaterial[1], 16.0f);
    // The list keeps its count for the page, apart from the chosen count.
    EXPECT_TRUE(f.material[1].visible);
    RestableceMateriales(f);
    EXPECT_EQ(d.MaterialesElegidos[1], 0);
    EXPECT_FALSE(f.ancha);

    // At most eight offered and eight chosen.
    f.enLista = 10;
    for (int i = 3; i <= 10; ++i)
        d.DescripcionMaterial[static_cast<std::size_t>(i)] = "M" + std::to_string(i);
    PreparaMat(f);
    EXPECT_TRUE(f.material[7].visible);
    EXPECT_FALSE(f.material[8].visible);
    // Pretends that eight materials are already chosen, so the next tick would be the ninth.
    f.contador = 8;
    EXPECT_EQ(MarcaMaterial(f, 3), Paso::Queda);
    EXPECT_EQ(ui.Ultimo(), "El número máximo de materiales a elegir es 8.");
    EXPECT_FALSE(f.material[2].elegida);
    // The flag for too many materials is back at 0 after the warning and does not block later
    // ticks.
    EXPECT_EQ(f.mas_de_8materiales, 0);
}

TEST(AsistenteVandrel, PagesFillTheValuesAndAceptarCallsTheRunOnce) {
    RedTresLineas();
    UiGuion ui;
    Usuario u;
    const fs::path salida = fs::path(OMBREX_TEST_WORK_DIR) / "vandrel.txt";
    GuionKelvora(u, salida);
    // Replaces the four Kelvora titles with the only one Vandrel asks for; the flow, design and
    // economics scripts are kept.
    u.en[Pagina::TitulKel] = Titulos({"Red Norte"});
    u.en[Pagina::MatKel] = [](Paginas& p) {
        EXPECT_EQ(p.matKel.Titulo, "Materiales VANDREL (" + dimensionado().RutaFicheroMateriales + ")");
        EXPECT_EQ(MarcaMaterial(p.matKel, 1), Paso::Queda);
        return De(AceptaMat(p.matKel));
    };
    const fs::path base = fs::path(OMBREX_TEST_PROGRAM_DIR) / "Tuberias.mdb";
    // The run needs a real database for its materials page, so without the file the test is
    // skipped and not failed.
    if (!fs::exists(base)) GTEST_SKIP() << "no materials database";
    u.materiales = base.string();
    int corridas = 0;
    varsdi1::CargaAsistente();
    auto& d = dimensionado();
    d.ModoExportacion = -1;
    // A copy taken during the run, because the shared values are reset by the time Recorre
    // returns.
    DatosDimensionado visto;
    GanchosPaginas().DimensionaVandrel = [&] {
        ++corridas;
        // Must come before FinalizaDimensionado: the copy still has mode -1, while d ends with 0.
        visto = d;
        Vandrel::FinalizaDimensionado();
    };
    Recorre();
    EXPECT_EQ(corridas, 1);
    EXPECT_EQ(visto.ModoExportacion, -1);
    EXPECT_EQ(visto.TituloGeneral1, "Red Norte");
    // The second title stays empty, as Vandrel has only one title step.
    EXPECT_EQ(visto.TituloGeneral2, "");
    EXPECT_EQ(visto.RutaFicheroExportacion, salida.string());
    EXPECT_EQ(visto.OpcionCaudales, 3);
    EXPECT_FLOAT_EQ(*visto.CaudalFicticioContinuo, 0.0015f);
    EXPECT_EQ(visto.GarantiaGlobal, -1.0f);
    // The network has no pump here, hence "D" instead of the "I" of the pumping tests.
    EXPECT_EQ(visto.TipoPresionCabecera, "D");
    EXPECT_EQ(visto.PminExtremosActiva, 1.0);
    EXPECT_EQ(visto.PminExtremos, 20.0);
    EXPECT_FLOAT_EQ(visto.PeriodoAmortizacion, 20.0f);
    EXPECT_EQ(visto.NumMateriales, 1);
    EXPECT_EQ(visto.MaterialesElegidos[1], 1);
    EXPECT_FALSE(fs::exists(salida)); // the run writes it, not the pages
    EXPECT_EQ(d.ModoExportacion, 0);
}

} // namespace
