/*
 * Writes the node and element tables out as a text file or a workbook, and lays a grid out as
 * lines for printing. A save first settles the real file name, so that the read-only check and the
 * replace question concern the file that will be written; the extension then picks the format.
 * Both writers report success and an error text, which feed one common failure message. In both
 * formats grid rows 0 and 1 count as headings and data starts at row 2.
 */
#include "GuardaResultados.h"

#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Texto.h"

#include <algorithm>
#include <filesystem>

namespace ombrex::Resuls {

namespace {

constexpr int AnchoZona = 14;

std::string Minusculas(std::string s) {
    // Only A to Z change, so the bytes of accented letters stay as they are.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Extension(const std::string& ruta) {
    return Minusculas(std::filesystem::path(ruta).extension().string());
}

} // namespace

std::string LineaZonas(const std::vector<std::string>& campos) {
    std::string l;
    int col = 0; // characters written so far
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (i > 0) {
            // Moves to a later zone even from an exact multiple: after 4 characters the next field
            // starts at 14, after 14 at 28. An empty field therefore still takes up a zone.
            const int inicio = AnchoZona * (col / AnchoZona + 1);
            l.append(static_cast<std::size_t>(inicio - col), ' ');
            col = inicio;
        }
        l += campos[i];
        // Counted in characters, since an accented letter takes more than one byte in UTF-8 and
        // would shift the zones.
        col += texto::Longitud(campos[i]);
    }
    return l;
}

std::string TextoFicheroResultados(const TablasResultados& t) {
    std::string s;
    auto linea = [&](const std::vector<std::string>& campos) {
        s += LineaZonas(campos);
        s += "\r\n";
    };
    auto datos = [&](const Rejilla& g) {
        // Rows 0 and 1 are skipped because the headings are written as fixed texts below.
        for (int f = 2; f < g.NumFilas(); ++f)
            linea(g.Filas[static_cast<std::size_t>(f)]);
    };
    linea({});
    linea({"Nodo", "Alt. Piez.", "Presión", "Consumo", "Cota"});
    linea({"    ", "(m)", "(m)", "(m3/s)", "(m)"});
    datos(t.rN);
    linea({});
    linea({"Elemento", "N. Inic.", "N. Fin.", "Long.", "Diám", "Rugos.", "Perd. Carga", "Caudal", "Veloc"});
    linea({"        ", "        ", "       ", "(m)", "(m)", "     ", "(m)", "(m3/s)", "(m/s)"});
    datos(t.rE);
    // Converted last, as the zones are measured on UTF-8 text.
    return texto::AWin1252(s);
}

void LibroResultados(const TablasResultados& t, excel::Libro& libro) {
    // The sheets stand "Elementos" then "Nodos"; the node grid is written first.
    const int hojaE = libro.AnadeHoja("Elementos");
    const int hojaN = libro.AnadeHoja("Nodos");
    auto hoja = [&](const Rejilla& g, int h) {
        for (int f = 0; f < g.NumFilas(); ++f)
            for (int c = 0; c < g.Columnas; ++c) {
                const std::string& v = g.Celda(f, c);
                std::optional<std::uint32_t> relleno;
                if (f <= 1 || c == 0) relleno = (f <= 1 && c == 0) ? excel::Relleno33 : excel::Relleno36;
                // Headings and first-column labels are not parsed, so a label such as "12" stays
                // text.
                const auto n = (f <= 1 || c == 0) ? std::nullopt : excel::NumeroRegional(v);
                if (n)
                    libro.Numero(h, f, c, *n, relleno);
                else
                    libro.Texto(h, f, c, v, relleno);
            }
    };
    Ui().Progreso(10, 20);
    hoja(t.rN, hojaN);
    Ui().Progreso(15, 20);
    hoja(t.rE, hojaE);
    Ui().Progreso(17, 20);
}

std::vector<std::string> LineasImpresas(const Rejilla& g, int ancho) {
    // Widths are settled over the whole grid before a line is built, so the columns align; with
    // ancho 10 and a longest cell of 12, the column gets 13.
    std::vector<int> anchos(static_cast<std::size_t>(g.Columnas), ancho);
    for (const auto& fila : g.Filas)
        for (int c = 0; c < g.Columnas && c < static_cast<int>(fila.size()); ++c)
            anchos[static_cast<std::size_t>(c)] = std::max(
                anchos[static_cast<std::size_t>(c)], texto::Longitud(fila[static_cast<std::size_t>(c)]) + 1);
    std::vector<std::string> lineas;
    lineas.reserve(g.Filas.size());
    for (const auto& fila : g.Filas) {
        std::string l;
        for (int c = 0; c < g.Columnas && c < static_cast<int>(fila.size()); ++c)
            l += texto::Rellena(fila[static_cast<std::size_t>(c)], anchos[static_cast<std::size_t>(c)]);
        lineas.push_back(std::move(l));
    }
    return lineas;
}

std::string RutaDestino(const std::string& elegido) {
    if (Extension(elegido) != ".xls") return elegido;
    std::filesystem::path p(elegido);
    p.replace_extension(".xlsx");
    return p.string();
}

// A name ending in ".xls" answers false here, so it has to pass through RutaDestino first.
bool EsLibro(const std::string& ruta) {
    return Extension(ruta) == ".xlsx";
}

bool ReemplazaSiSeDesea(const std::string& ruta) {
    // Asking to replace a file that cannot be replaced would only lead to a refusal.
    if (EsSoloLectura(ruta)) {
        MsgBox("No se pudo escribir el fichero " + ruta + "\n" + MotivoSoloLectura, Icono::Error);
        return false;
    }
    std::error_code ec;
    // With an error code, exists does not throw; a failed check counts as no such file, so no
    // question is asked and the write itself has to report the trouble.
    return !std::filesystem::exists(ruta, ec) ||
           Ui().Pregunta("El fichero " + ruta + " ya existe." + "¿Desea reemplazarlo?", "Ombrex", Botones::SiNo,
                         Icono::Pregunta) == Respuesta::Si;
}

bool GuardaResultados(const TablasResultados& t, const std::string& elegido) {
    if (elegido.empty()) return false;
    const std::string ruta = RutaDestino(elegido);
    if (!ReemplazaSiSeDesea(ruta)) return false;
    Ui().ProcesaEventos();
    Ui().Ocupado(true);
    std::string error;
    bool ok = false;
    if (EsLibro(ruta)) {
        Ui().TextoEstado("Guardando resultados...");
        Ui().Progreso(2, 20);
        excel::Libro libro;
        Ui().Progreso(4, 20);
        LibroResultados(t, libro);
        ok = libro.Guarda(ruta, &error);
        Ui().Progreso(19, 20);
        Ui().Progreso(20, 20);
        Ui().Progreso(0, 0);
    } else {
        Ui().TextoEstado("Guardando resultados...");
        ok = EscribeFicheroSeguro(ruta, TextoFicheroResultados(t), &error);
    }
    // Cleared on success and failure alike, and before the message, so that the user does not meet
    // it in the busy state.
    Ui().Ocupado(false);
    if (!ok) MsgBox("No se pudo escribir el fichero " + ruta + "\n" + error, Icono::Error);
    return ok;
}

} // namespace ombrex::Resuls
