/*
 * Checks how the sizing wizard ends: cancelled, asked for an output file, or finished with the
 * file written. The file dialog and the wizard pages are replaced by hooks that return prepared
 * choices or note that they were called, and UiGuion answers the questions. The tests read the
 * result from the global network and sizing data and from real files in the work folder. Choosing
 * a name and writing the file are separate steps, and an existing file must survive the first.
 */
#include "Asistente.h"
#include "KelvoraPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

TEST(Asistente, CancelResetsPagesAndSizingFields) {
    RedTresLineas();
    Hidrante("9", 10, 0.01f);
    // The fields the wizard edits get values other than their defaults, on a pipe, a hydrant and a
    // node, so a reset that skips one kind of element shows up.
    red().Conducciones[2].Instalada = -1;
    red().Conducciones[2].LongitudEquivalente = 5;
    red().Hidrantes[1].NumHidrantesAgrupados = 4;
    red().NodosConsumoConocido[1].VarianzaCaudal = 2;
    // Collects the hook calls in order: the pages are hidden before they are loaded afresh, and
    // the economic data comes last.
    std::string orden;
    GanchosAsistente().OcultaPaginas = [&] { orden += "oculta "; };
    GanchosAsistente().CargaPaginas = [&] { orden += "paginas "; };
    GanchosAsistente().CargaEconoKel = [&] { orden += "econo"; };
    auto& d = dimensionado();
    d.ModoExportacion = -1;
    d.TipoPresionCabecera = "I";
    UiGuion ui;
    varsdi1::CancelaAsistente();
    EXPECT_EQ(ui.Ultimo(), "No se ha completado el dimensionado VANDREL");
    EXPECT_EQ(ui.dichos.back().titulo, "Fichero Vandrel");
    EXPECT_EQ(orden, "oculta paginas econo");
    EXPECT_EQ(d.ModoExportacion, 0);
    EXPECT_EQ(d.ExportacionAbortada, -1);
    EXPECT_EQ(d.TipoPresionCabecera, "");
    EXPECT_EQ(red().Conducciones[2].Instalada, 0);
    EXPECT_EQ(red().Conducciones[2].LongitudEquivalente, 0.0f);
    EXPECT_EQ(red().Hidrantes[1].NumHidrantesAgrupados, 1);
    EXPECT_EQ(red().NodosConsumoConocido[1].VarianzaCaudal, 0.0f);
    // The first cancel put ModoExportacion back to 0, so the same call now uses the Kelvora
    // wording.
    varsdi1::CancelaAsistente();
    EXPECT_EQ(ui.Ultimo(), "No se ha creado el fichero KELVORA");
}

TEST(Asistente, TheOutputFileMustBeNamedAndAnOldOneStaysUntilReplaced) {
    RedVaciaDim();
    const fs::path viejo = fs::path(OMBREX_TEST_WORK_DIR) / "salida.red";
    // The known content lets the test tell later whether the file was touched.
    Escribe(viejo, "viejo");
    const std::string comillas = (viejo.parent_path() / "mal\"nombre.red").string();
    // One choice for each time the dialog opens: cancelled, a name with a quotation mark, an
    // existing file, and the same file again. The hook takes them from the front, so the list must
    // be as long as the number of openings.
    std::vector<std::optional<std::string>> elecciones = {std::nullopt, comillas, viejo.string(),
                                                          viejo.string()};
    std::vector<std::string> titulos;
    GanchosAsistente().DialogoGuardar = [&](const std::string& t, const std::string& filtro,
                                            const std::string&) {
        titulos.push_back(t);
        EXPECT_EQ(filtro,
                  "Ficheros de Kelvora (*.red)|*.red|Ficheros de texto (*.txt)|*.txt|Todos los ficheros "
                  "(*.*)|*.*|");
        auto e = elecciones.front();
        elecciones.erase(elecciones.begin());
        return e;
    };
    UiGuion ui;
    // These go to the replace question. No leads back to the dialog, which is why it opens a
    // fourth time; Yes ends the loop.
    ui.respuestas = {Respuesta::No, Respuesta::Si};
    ASSERT_TRUE(varsdi1::PideFicheroRed());
    EXPECT_EQ(titulos.size(), 4u);
    EXPECT_EQ(titulos[0], "Guardar fichero KELVORA");
    EXPECT_EQ(ui.dichos[0].texto,
              "Es necesario dar el nombre del fichero de la red \n\rcon el que se va a trabajar con "
              "KELVORA");
    EXPECT_EQ(ui.dichos[1].texto, "El nombre del fichero no puede llevar comillas ni saltos de línea.");
    EXPECT_EQ(ui.dichos[2].texto, "El fichero " + viejo.string() + " ya existe.¿Desea reemplazarlo?");
    EXPECT_EQ(dimensionado().RutaFicheroExportacion, viejo.string());
    EXPECT_EQ(dimensionado().NombreFicheroExportacion, "salida.red");
    EXPECT_EQ(estado().UltimoDirectorio, viejo.parent_path().string());
    // Agreeing to replace the file only settles its name. The old content stays until a new file
    // is written.
    EXPECT_EQ(LeeTodo(viejo), "viejo");

    // Replaced only by a complete file.
    ExportacionTresLineas(1);
    ASSERT_TRUE(varsdi1::EscribeFicheroKelvora(viejo.string()));
    // rfind with position 0 tests that the text starts with this line, so the old content is gone
    // from the front of the file.
    EXPECT_EQ(LeeTodo(viejo).rfind("\"VERSION 1.0\"\r\n", 0), 0u);
}

TEST(Asistente, CreaFicheroKelvoraEndsTheExport) {
    ExportacionTresLineas(1);
    const fs::path p = fs::path(OMBREX_TEST_WORK_DIR) / "final.red";
    dimensionado().RutaFicheroExportacion = p.string();
    UiGuion ui;
    // Fits the costs, writes the file and reports, taking the path from RutaFicheroExportacion,
    // which has to be set beforehand.
    ASSERT_TRUE(varsdi1::CreaFicheroKelvora());
    EXPECT_EQ(ui.Ultimo(), "Se ha creado la red en formato Kelvora en el fichero " + p.string() + " .");
    EXPECT_TRUE(fs::exists(p));

    // A class that cannot be fitted: the wizard is cancelled, no file.
    ExportacionTresLineas(1);
    dimensionado().DiametroComercial[1][1][2] = 0.1;
    // A name different from the one written above, as the last check is that no file appears under
    // it.
    dimensionado().RutaFicheroExportacion = (fs::path(OMBREX_TEST_WORK_DIR) / "sin-ley.red").string();
    EXPECT_FALSE(varsdi1::CreaFicheroKelvora());
    EXPECT_EQ(ui.Ultimo(), "No se ha creado el fichero KELVORA");
    EXPECT_FALSE(fs::exists(dimensionado().RutaFicheroExportacion));
}

} // namespace
