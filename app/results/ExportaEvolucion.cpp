/*
 * Writes the evolution tables to a text file or a workbook, and a single graph to a workbook with
 * its data and a native chart. ExportaEvolucion settles the path and picks the format; both
 * formats gather their tables through TomaTablas before anything is written. GuardaLibroGrafico
 * stands apart and takes its colours from the same functions as the layout code. A failed write is
 * reported to the user here and returned as false, whereas a failed table read only returns false.
 */
#include "ExportaEvolucion.h"

#include "DisenoGrafico.h"

#include "FicheroSeguro.h"
#include "GuardaResultados.h"
#include "InterfazUsuario.h"
#include "LibroExcel.h"
#include "Texto.h"

#include <algorithm>

namespace ombrex::evolucion {

namespace {

void Fallo(const std::string& ruta, const std::string& error) {
    MsgBox("No se pudo escribir el fichero " + ruta + "\n" + error, Icono::Error);
}

} // namespace

// Drives the table picker through each fixed variable in turn and collects the resulting grids. It
// leaves `t` on the last variable picked, and after a failure `hojas` may hold the tables read so
// far, so callers must drop it.
bool TomaTablas(TablasParaGraficos& t, std::vector<HojaActual>& hojas) {
    hojas.clear();
    t.EligeTipo(TipoTabla::VariableFija);
    // Held apart from `t`, so the names and the loop's length do not depend on what a pick does to
    // the picker's own list.
    const std::vector<std::string> variables = t.Combo1;
    for (std::size_t k = 0; k < variables.size(); ++k) {
        t.UltimaEleccionCombo1.clear();
        t.EligeCombo1(static_cast<int>(k));
        if (t.FicheroErroneo) return false;
        hojas.push_back({variables[k], t.Tabla});
    }
    return true;
}

std::string TextoTablas(const std::vector<HojaActual>& hojas) {
    std::string s;
    for (const HojaActual& h : hojas) {
        s += h.titulo + "\r\n";
        for (int r = 0; r < h.celdas.Rows; ++r) {
            for (int c = 0; c < h.celdas.Cols; ++c) {
                if (c > 0) s += '\t';
                // The corner cell's own text is replaced by "Instante", as in the workbook export.
                s += r == 0 && c == 0 ? std::string("Instante") : h.celdas(r, c);
            }
            s += "\r\n";
        }
        s += "\r\n";
    }
    return s;
}

bool ExportaEvolucionTexto(TablasParaGraficos& t, const std::string& ruta) {
    std::vector<HojaActual> hojas;
    if (!TomaTablas(t, hojas)) return false;
    std::string error;
    // The whole text is built and converted to Windows-1252 before the file is written, so a
    // failed table read leaves the destination untouched.
    if (!EscribeFicheroSeguro(ruta, texto::AWin1252(TextoTablas(hojas)), &error)) {
        Fallo(ruta, error);
        return false;
    }
    return true;
}

bool ExportaEvolucionExcel(TablasParaGraficos& t, const std::string& ruta) {
    // The busy state is lifted while the message waits for an answer and set again afterwards.
    // This function returns with it still on; ExportaEvolucion clears it.
    Ui().Ocupado(false);
    MsgBox("Esta operación puede llevar varios segundos.", Icono::Informacion);
    Ui().Ocupado(true);
    Ui().Progreso(1, 20);
    std::vector<HojaActual> hojas;
    const bool ok = TomaTablas(t, hojas);
    Ui().Progreso(5, 20);
    if (!ok) {
        Ui().Progreso(0, 0);
        return false;
    }
    excel::Libro libro;
    // A table wider than a sheet is not cut: it goes on over numbered sheets, and the user is told.
    std::vector<std::string> aviso;
    // Each sheet stands in front of the one added before it: the last table first.
    const int anchoDatos = MaxColumnasHoja - 1;
    int paso = 5;
    for (auto h = hojas.rbegin(); h != hojas.rend(); ++h) {
        const Rejilla& g = h->celdas;
        const int datos = std::max(0, g.Cols - 1);
        // Rounds up, and gives a table without data columns one sheet. Column 0 is repeated on
        // each part, which is why a part holds one data column less than a sheet. If a sheet took
        // 10 columns, 20 data columns would make (20 + 8) / 9 = 3 parts: 1 to 9, 10 to 18 and 19
        // to 20.
        const int partes = std::max(1, (datos + anchoDatos - 1) / anchoDatos);
        if (partes > 1) {
            const auto hojaN = [&](int k) { return "«" + h->titulo + " (" + std::to_string(k) + ")»"; };
            aviso.push_back(
                "La tabla " + h->titulo + " tiene " + std::to_string(g.Cols) +
                " columnas y una hoja admite " + std::to_string(MaxColumnasHoja) + ": sigue en " +
                (partes == 2 ? "la hoja " + hojaN(2) : "las hojas " + hojaN(2) + " a " + hojaN(partes)) +
                ".");
        }
        for (int p = 0; p < partes; ++p) {
            // The numbering must match hojaN above, or the notice would name sheets that do not
            // exist.
            const std::string nombre = p == 0 ? h->titulo : h->titulo + " (" + std::to_string(p + 1) + ")";
            const int hoja = libro.AnadeHoja(nombre);
            // Without data columns `hasta` is 0, below `desde`, and only the column of instants is
            // written.
            const int desde = 1 + p * anchoDatos, hasta = std::min(datos, (p + 1) * anchoDatos);
            for (int r = 0; r < g.Rows; ++r) {
                if (r == 0)
                    libro.Texto(hoja, 0, 0, "Instante", excel::Relleno33);
                else
                    libro.Texto(hoja, r, 0, g(r, 0), excel::Relleno36);
                for (int c = desde; c <= hasta; ++c) {
                    const int col = c - desde + 1;
                    // Headings stay text even when they look like numbers; only the body goes
                    // through NumeroRegional.
                    if (r == 0) {
                        libro.Texto(hoja, 0, col, g(0, c), excel::Relleno36);
                    } else if (auto v = excel::NumeroRegional(g(r, c))) {
                        libro.Numero(hoja, r, col, *v);
                    } else {
                        libro.Texto(hoja, r, col, g(r, c));
                    }
                }
            }
        }
        // Capped at 16 so that many tables cannot overtake the fixed stages 17 and 19 that follow.
        Ui().Progreso(std::min(16, ++paso), 20);
    }
    Ui().Progreso(17, 20);
    std::string error;
    const bool guardado = libro.Guarda(ruta, &error);
    Ui().Progreso(19, 20);
    Ui().Progreso(0, 0);
    if (!guardado) {
        Fallo(ruta, error);
        return false;
    }
    // Held back until the save has succeeded, since it describes sheets the user will find in the
    // file.
    if (!aviso.empty()) {
        std::string t;
        for (const std::string& l : aviso)
            t += (t.empty() ? "" : "\n") + l;
        MsgBox(t, Icono::Informacion);
    }
    return true;
}

bool ExportaEvolucion(TablasParaGraficos& t, const std::string& elegido) {
    const std::string ruta = Resuls::RutaDestino(elegido);
    Ui().Ocupado(true);
    // The format follows from the path RutaDestino returned, not from the one the user chose.
    const bool ok = Resuls::EsLibro(ruta) ? ExportaEvolucionExcel(t, ruta) : ExportaEvolucionTexto(t, ruta);
    Ui().Ocupado(false);
    return ok;
}

bool GuardaLibroGrafico(const OmbrexGraph& g, const AspectoGrafico& a, const std::string& ruta) {
    excel::Libro libro;
    const int hoja = libro.AnadeHoja("Datos");
    for (int i = 1; i <= g.NumeroDeIntervalos; ++i)
        for (int s = 1; s <= g.NumeroDeSeries; ++s) {
            // The graph counts intervals and series from 1, the sheet from 0. The float case comes
            // first because widening 0.1 from a single would store 0.10000000149. A datum that is
            // neither number nor text leaves its cell unwritten.
            const Dato& d = g.ObtieneDato(i, s);
            double v;
            // A single goes as the graph shows it, not with the noise of its binary form.
            if (const float* f = std::get_if<float>(&d))
                libro.Numero(hoja, i - 1, s - 1, excel::ComoSeMuestra(*f));
            else if (EsNumero(d, v))
                libro.Numero(hoja, i - 1, s - 1, v);
            else if (const std::string* t = std::get_if<std::string>(&d))
                libro.Texto(hoja, i - 1, s - 1, *t);
        }
    excel::Grafico c;
    c.Hoja = "Gráfico";
    c.HojaDatos = "Datos";
    c.FilaPrimera = 0;
    // Kept at row 0 when the graph has no intervals, so the range does not end before it begins.
    c.FilaUltima = std::max(0, g.NumeroDeIntervalos - 1);
    c.ColumnaCategorias = 0;
    c.ConMarcadores = a.Marcadores;
    c.Logaritmico = a.Logaritmica;
    c.Titulo = g.TituloGrafico;
    c.Leyenda = a.Leyenda;
    c.LeyendaAbajo = true;
    c.TituloCategorias = g.NotaAlPie;
    c.Rejilla = true;
    c.FondoTrazado = 0xFFFFFF;
    // The graph window's fixed format: blue Times New Roman, none of it bold;
    // 24 points for every text, 34 for the title, 20 for the axis' title.
    c.FuenteTextos = excel::FuenteGrafico{"Times New Roman", 24, false, 0x0000FF};
    c.FuenteTitulo = excel::FuenteGrafico{"Times New Roman", 34, false, 0x0000FF};
    c.FuenteTituloCategorias = excel::FuenteGrafico{"Times New Roman", 20, false, 0x0000FF};
    // The graph window's colours: a band's two limits share one.
    std::vector<std::string> titulos;
    // Series 1 supplies the categories in column 0, so titles and colours start at series 2 and
    // are indexed by s - 2 below.
    for (int s = 2; s <= g.NumeroDeSeries; ++s)
        titulos.push_back(g.ObtieneTitulo(s));
    const std::vector<int> colores = ColoresSeries(titulos);
    for (int s = 2; s <= g.NumeroDeSeries; ++s) {
        excel::SerieGrafico x;
        const Rgb color = ColorSerie(colores[static_cast<std::size_t>(s - 2)]);
        // Packs the colour as 0xRRGGBB, so each component has to lie within 0 to 255.
        x.Color = static_cast<std::uint32_t>(color.r) << 16 | static_cast<std::uint32_t>(color.g) << 8 |
                  static_cast<std::uint32_t>(color.b);
        x.Nombre = g.ObtieneTitulo(s);
        // Must be the column the data loop wrote this series to.
        x.Columna = s - 1;
        x.TamanoMarcador = a.Marcadores ? 10 : 0;
        x.Grosor = 2.25f;
        // Each title with "Alarma" is dashed, whether or not ColoresSeries paired it with a
        // neighbour.
        x.Discontinua = x.Nombre.find("Alarma") != std::string::npos;
        x.Etiquetas = a.VerDatos;
        c.Series.push_back(std::move(x));
    }
    libro.AnadeGrafico(c);
    std::string error;
    if (!libro.Guarda(ruta, &error)) {
        Fallo(ruta, error);
        return false;
    }
    return true;
}

} // namespace ombrex::evolucion
