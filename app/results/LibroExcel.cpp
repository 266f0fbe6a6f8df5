/*
 * Collects sheets, cells and charts in memory and turns them into an .xlsx file through
 * libxlsxwriter when Guarda is called. Adding a cell checks just the sheet index; positions, names
 * and text lengths are checked while saving. Any failed library call becomes a FalloLibro
 * exception, thrown under Escribe or PonGrafico and caught in Guarda, which closes the workbook
 * and discards the temporary file. Because the collected data is not altered by saving, Guarda can
 * be called again.
 */
#include "LibroExcel.h"

#include "DisenoGrafico.h"
#include "FicheroSeguro.h"

#include <xlsxwriter.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <map>

namespace ombrex::excel {

namespace {

// EsTexto decides which of Texto and Valor counts; the other keeps an empty or zero filler. Row
// and column are 0-based.
struct CeldaLibro {
    int Fila = 0, Columna = 0;
    bool EsTexto = true;
    std::string Texto;
    double Valor = 0;
    std::optional<std::uint32_t> Relleno;
};

struct Hoja {
    std::string Nombre;
    std::vector<CeldaLibro> Celdas;
};

} // namespace

// Defined here so that the header does not depend on how the contents are kept.
struct Libro::Datos {
    std::vector<Hoja> Hojas;
    std::vector<Grafico> Graficos;
};

Libro::Libro() : d_(std::make_unique<Datos>()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Datos type to delete
// it.
Libro::~Libro() = default;

int Libro::AnadeHoja(const std::string& nombre) {
    d_->Hojas.push_back({nombre, {}});
    return static_cast<int>(d_->Hojas.size()) - 1;
}

// The index must come from AnadeHoja: at() throws std::out_of_range for any other, and a negative
// one turns into a huge unsigned value that fails the same way.
void Libro::Texto(int hoja, int fila, int columna, const std::string& texto,
                  std::optional<std::uint32_t> relleno) {
    d_->Hojas.at(static_cast<std::size_t>(hoja)).Celdas.push_back({fila, columna, true, texto, 0, relleno});
}

void Libro::Numero(int hoja, int fila, int columna, double valor, std::optional<std::uint32_t> relleno) {
    d_->Hojas.at(static_cast<std::size_t>(hoja)).Celdas.push_back({fila, columna, false, {}, valor, relleno});
}

// Stores a copy, so later changes to the caller's object have no effect. The data sheet is
// referred to by name and its columns are checked when saving.
void Libro::AnadeGrafico(const Grafico& g) {
    d_->Graficos.push_back(g);
}

namespace {

// A failed call of the workbook library, with the reason in the user's words.
struct FalloLibro {
    std::string motivo;
};

std::string Motivo(lxw_error e) {
    switch (e) {
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return "un texto pasa de los 32767 caracteres que admite una celda";
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return "la celda queda fuera de las " + std::to_string(LXW_ROW_MAX) + " filas y " +
               std::to_string(LXW_COL_MAX) + " columnas de una hoja";
    default:
        return lxw_strerror(e);
    }
}

// Turns a library error code into an exception, so the writing code can go straight on without
// passing results up through every level.
void Comprueba(lxw_error e, const std::string& donde) {
    if (e != LXW_NO_ERROR) throw FalloLibro{donde + ": " + Motivo(e)};
}

// Counterpart for library calls that answer null on failure. The text is used as the whole reason,
// since a null pointer carries no error code.
template <class T> T* Comprueba(T* p, const std::string& donde) {
    if (!p) throw FalloLibro{donde};
    return p;
}

// Positions are 0-based in the code and 1-based for the reader: row 0, column 2 is reported as
// "fila 1, columna 3".
std::string Celda(const std::string& hoja, long long fila, long long columna) {
    return "hoja " + hoja + ", fila " + std::to_string(fila + 1) + ", columna " + std::to_string(columna + 1);
}

// Must be asked before casting to the library's types. Its column type has 16 bits, so column
// 65536 would wrap to 0 and land silently in the first column.
bool EnHoja(long long fila, long long columna) {
    return fila >= 0 && fila < static_cast<long long>(LXW_ROW_MAX) && columna >= 0 &&
           columna < static_cast<long long>(LXW_COL_MAX);
}

// The font as the workbook library takes it; it copies the name.
lxw_chart_font FuenteLibro(const FuenteGrafico& f) {
    // The name points into f, so f has to outlive the library call that receives the result.
    lxw_chart_font r{};
    r.name = const_cast<char*>(f.Nombre.c_str());
    r.size = f.Tamano;
    // An explicit false is needed where the library's default is bold, as in chart titles; a plain
    // false would mean "not set" and leave them bold.
    r.bold = f.Negrita ? LXW_TRUE : LXW_EXPLICIT_FALSE;
    r.color = f.Color;
    return r;
}

// Adds one chart sheet. A bad range or a refused name throws, and the half-built sheet is left to
// the workbook, which Guarda closes and discards.
void PonGrafico(lxw_workbook* wb, const Grafico& g) {
    const std::string donde = "gráfico " + g.Hoja;
    // Checks the chart's row span together with one column. It runs for the category column and
    // again for every series, ahead of the narrowing casts below.
    auto rango = [&](int columna) {
        if (!EnHoja(g.FilaPrimera, columna) || !EnHoja(g.FilaUltima, columna) || g.FilaUltima < g.FilaPrimera)
            throw FalloLibro{donde + ": " + Motivo(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)};
    };
    // A null name lets the library number the chart sheet itself; an empty string would be passed
    // on as a name.
    lxw_chartsheet* cs = Comprueba(workbook_add_chartsheet(wb, g.Hoja.empty() ? nullptr : g.Hoja.c_str()),
                                   "Nombre de hoja no válido: " + g.Hoja);
    // Markers go per series.
    lxw_chart* ch = Comprueba(workbook_add_chart(wb, LXW_CHART_LINE), donde + ": " + std::strerror(ENOMEM));
    rango(g.ColumnaCategorias);
    // A marker of its own shape for every series, in the order a spreadsheet
    // gives them and the graph window draws them: an automatic marker is
    // written as nothing at all, and its size would be lost with it.
    const auto forma = [](std::size_t orden) {
        switch (evolucion::MarcadorSerie(static_cast<int>(orden))) {
        case evolucion::FormaMarcador::Rombo: return LXW_CHART_MARKER_DIAMOND;
        case evolucion::FormaMarcador::Cuadrado: return LXW_CHART_MARKER_SQUARE;
        case evolucion::FormaMarcador::Triangulo: return LXW_CHART_MARKER_TRIANGLE;
        case evolucion::FormaMarcador::Aspa: return LXW_CHART_MARKER_X;
        case evolucion::FormaMarcador::Estrella: return LXW_CHART_MARKER_STAR;
        case evolucion::FormaMarcador::Circulo: return LXW_CHART_MARKER_CIRCLE;
        case evolucion::FormaMarcador::Mas: break;
        }
        return LXW_CHART_MARKER_PLUS;
    };
    // The library takes a colour of 0 for none given: black has its own value.
    const auto colorLibro = [](std::uint32_t c) { return c == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(c); };
    for (std::size_t orden = 0; orden < g.Series.size(); ++orden) {
        const SerieGrafico& s = g.Series[orden];
        rango(s.Columna);
        // The series is created without ranges and receives them as numbers below, which spares
        // building and quoting formula texts. Categories and values span the same rows, so they
        // pair up one to one.
        lxw_chart_series* se =
            Comprueba(chart_add_series(ch, nullptr, nullptr), donde + ": " + std::strerror(ENOMEM));
        chart_series_set_categories(se, g.HojaDatos.c_str(), static_cast<lxw_row_t>(g.FilaPrimera),
                                    static_cast<lxw_col_t>(g.ColumnaCategorias),
                                    static_cast<lxw_row_t>(g.FilaUltima),
                                    static_cast<lxw_col_t>(g.ColumnaCategorias));
        chart_series_set_values(se, g.HojaDatos.c_str(), static_cast<lxw_row_t>(g.FilaPrimera),
                                static_cast<lxw_col_t>(s.Columna), static_cast<lxw_row_t>(g.FilaUltima),
                                static_cast<lxw_col_t>(s.Columna));
        if (!s.Nombre.empty()) chart_series_set_name(se, s.Nombre.c_str());
        // Markers need both the chart's switch and a size above 0 in the series; otherwise they
        // are turned off explicitly.
        if (g.ConMarcadores && s.TamanoMarcador > 0) {
            chart_series_set_marker_type(se, forma(orden));
            chart_series_set_marker_size(se, static_cast<std::uint8_t>(s.TamanoMarcador));
            if (s.Color) {
                // Outline and fill take the same colour, so the marker looks solid and matches its
                // line.
                lxw_chart_line borde{};
                borde.color = colorLibro(*s.Color);
                lxw_chart_fill relleno{};
                relleno.color = colorLibro(*s.Color);
                chart_series_set_marker_line(se, &borde);
                chart_series_set_marker_fill(se, &relleno);
            }
        } else {
            chart_series_set_marker_type(se, LXW_CHART_MARKER_NONE);
        }
        lxw_chart_line linea{};
        linea.width = s.Grosor;
        linea.dash_type = s.Discontinua ? LXW_CHART_LINE_DASH_DASH : LXW_CHART_LINE_DASH_SOLID;
        if (s.Color) linea.color = colorLibro(*s.Color);
        // With no weight, dash or colour given, the line is not touched and the spreadsheet's
        // automatic format stays.
        if (s.Grosor > 0 || s.Discontinua || s.Color) chart_series_set_line(se, &linea);
        if (s.Etiquetas) {
            chart_series_set_labels(se);
            if (g.FuenteTextos) {
                lxw_chart_font f = FuenteLibro(*g.FuenteTextos);
                chart_series_set_labels_font(se, &f);
            }
        }
    }
    if (!g.Titulo.empty()) {
        chart_title_set_name(ch, g.Titulo.c_str());
        if (g.FuenteTitulo) {
            lxw_chart_font f = FuenteLibro(*g.FuenteTitulo);
            chart_title_set_name_font(ch, &f);
        }
    }
    // Leyenda wins over LeyendaAbajo: a hidden legend has no position.
    if (!g.Leyenda)
        chart_legend_set_position(ch, LXW_CHART_LEGEND_NONE);
    else
        chart_legend_set_position(ch, g.LeyendaAbajo ? LXW_CHART_LEGEND_BOTTOM : LXW_CHART_LEGEND_RIGHT);
    if (!g.TituloCategorias.empty()) {
        chart_axis_set_name(ch->x_axis, g.TituloCategorias.c_str());
        if (g.FuenteTituloCategorias) {
            lxw_chart_font f = FuenteLibro(*g.FuenteTituloCategorias);
            chart_axis_set_name_font(ch->x_axis, &f);
        }
    }
    if (g.FuenteTextos) {
        lxw_chart_font f = FuenteLibro(*g.FuenteTextos);
        chart_axis_set_num_font(ch->x_axis, &f);
        chart_axis_set_num_font(ch->y_axis, &f);
        if (g.Leyenda) chart_legend_set_font(ch, &f);
    }
    chart_axis_major_gridlines_set_visible(ch->y_axis, g.Rejilla ? LXW_TRUE : LXW_FALSE);
    if (g.Logaritmico) chart_axis_set_log_base(ch->y_axis, 10);
    if (g.FondoTrazado) {
        lxw_chart_fill f{};
        f.color = *g.FondoTrazado;
        chart_plotarea_set_fill(ch, &f);
    }
    // The chart is attached once it is fully set up; if the library refuses it, the reason names
    // the chart sheet.
    Comprueba(chartsheet_set_chart(cs, ch), donde);
}

// Worksheets are added first and charts after them, so chart sheets come last among the tabs
// whatever the order of the calls to AnadeHoja and AnadeGrafico.
void Escribe(lxw_workbook* wb, const std::vector<Hoja>& hojas, const std::vector<Grafico>& graficos) {
    std::map<std::uint32_t, lxw_format*> formatos;
    // One format per colour, shared by all the cells that use it, instead of one per cell. The
    // workbook owns the formats and frees them on closing, so the map just borrows the pointers.
    auto formato = [&](std::optional<std::uint32_t> c) -> lxw_format* {
        if (!c) return nullptr;
        auto [it, nuevo] = formatos.try_emplace(*c, nullptr);
        if (nuevo) {
            it->second = Comprueba(workbook_add_format(wb), std::strerror(ENOMEM));
            format_set_pattern(it->second, LXW_PATTERN_SOLID);
            // For a solid pattern the library takes the fill from the background colour.
            format_set_bg_color(it->second, *c);
        }
        return it->second;
    };
    for (const Hoja& h : hojas) {
        lxw_worksheet* ws =
            Comprueba(workbook_add_worksheet(wb, h.Nombre.c_str()), "Nombre de hoja no válido: " + h.Nombre);
        for (const CeldaLibro& c : h.Celdas) {
            // Goes through Comprueba so that the message has the same shape as one raised by the
            // library: place first, then the reason.
            if (!EnHoja(c.Fila, c.Columna))
                Comprueba(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, Celda(h.Nombre, c.Fila, c.Columna));
            const auto f = static_cast<lxw_row_t>(c.Fila);
            const auto k = static_cast<lxw_col_t>(c.Columna);
            // An empty cell is still written because it may carry a fill; the library ignores a
            // blank without a format.
            lxw_error e;
            // A value that is not a number has no cell form a reader accepts.
            if ((c.EsTexto && c.Texto.empty()) || (!c.EsTexto && !std::isfinite(c.Valor)))
                e = worksheet_write_blank(ws, f, k, formato(c.Relleno));
            else if (c.EsTexto)
                e = worksheet_write_string(ws, f, k, c.Texto.c_str(), formato(c.Relleno));
            else
                e = worksheet_write_number(ws, f, k, c.Valor, formato(c.Relleno));
            Comprueba(e, Celda(h.Nombre, c.Fila, c.Columna));
        }
    }
    for (const Grafico& g : graficos)
        PonGrafico(wb, g);
}

// The workbook library prints its numbers (cells, chart data, page margins)
// with the C library, which follows the numeric locale: a Spanish one writes
// "3,25", which no reader accepts. While it lives, this thread alone formats
// numbers in the C form; every other part of the locale, and the locale of
// the other threads and of the process, stay as they are.
class NumerosEnFormaC {
  public:
    NumerosEnFormaC() {
        // Starts from a copy of the locale in force in this thread, so that just the numeric part
        // differs.
        locale_t base = ::duplocale(::uselocale(static_cast<locale_t>(nullptr)));
        if (base == static_cast<locale_t>(nullptr)) return;
        locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", base);
        // On failure newlocale leaves base alone and it must be freed here; on success it takes
        // base over, and freeing it too would be a double free.
        if (c == static_cast<locale_t>(nullptr)) {
            ::freelocale(base);
            return;
        }
        propio_ = c;
        anterior_ = ::uselocale(c);
    }
    // The previous locale is put back before the own one is freed, since a locale still in use
    // must not be released.
    ~NumerosEnFormaC() {
        if (propio_ == static_cast<locale_t>(nullptr)) return;
        ::uselocale(anterior_);
        ::freelocale(propio_);
    }
    // False when the C form could not be put in place (no memory).
    bool Puesto() const { return propio_ != static_cast<locale_t>(nullptr); }
    // A copy would free the same locale twice.
    NumerosEnFormaC(const NumerosEnFormaC&) = delete;
    NumerosEnFormaC& operator=(const NumerosEnFormaC&) = delete;

  private:
    locale_t propio_ = static_cast<locale_t>(nullptr);
    locale_t anterior_ = static_cast<locale_t>(nullptr);
};

} // namespace

// Order matters: temporary file, numeric locale, workbook, contents, close, and only then the
// replacement of the target. Each failure on the way leaves through falla, except that of the last
// step, which reports for itself.
bool Libro::Guarda(const std::string& destino, std::string* error) const {
    const std::filesystem::path tmp = CreaTemporalSeguro(destino, error);
    if (tmp.empty()) return false;
    auto falla = [&](const std::string& motivo) {
        DescartaTemporalSeguro(tmp);
        if (error) *error = motivo;
        return false;
    };
    int sistema = 0;
    lxw_error e = LXW_NO_ERROR;
    {
        // From the workbook's start to its close: every number it prints.
        const NumerosEnFormaC forma;
        if (!forma.Puesto()) return falla(std::strerror(ENOMEM));
        lxw_workbook* wb = workbook_new(tmp.c_str());
        if (!wb) return falla(std::strerror(ENOMEM));
        try {
            Escribe(wb, d_->Hojas, d_->Graficos);
        } catch (const FalloLibro& f) {
            // Closing is also what frees the workbook. Whatever it writes goes to the temporary
            // file, which falla then removes.
            workbook_close(wb);
            return falla(f.motivo);
        }
        // Cleared beforehand and read straight after the close, so a nonzero value comes from that
        // call and not from earlier work or from restoring the locale.
        errno = 0;
        e = workbook_close(wb);
        sistema = errno;
    }
    if (e != LXW_NO_ERROR) return falla(sistema != 0 ? std::strerror(sistema) : lxw_strerror(e));
    return ConfirmaTemporalSeguro(tmp, destino, error);
}

// Widening a single exposes its binary tail: 0.1f becomes 0.10000000149. Writing it with seven
// digits and reading it back gives the double 0.1. Both conversions ignore the locale, and values
// that are not finite pass through unchanged.
double ComoSeMuestra(float v) {
    if (!std::isfinite(v)) return v;
    std::array<char, 32> t{};
    const auto r =
        std::to_chars(t.data(), t.data() + t.size(), static_cast<double>(v), std::chars_format::general, 7);
    double x = 0;
    std::from_chars(t.data(), r.ptr, x);
    return x;
}

// Copies the text into c in the form from_chars reads, checking the grammar on the way:
// "-1234,5E-3" becomes "-1234.5e-3" and gives -1.2345. A plus sign, spaces and thousands points
// are refused, so "1.234,5" is not a number here.
std::optional<double> NumeroRegional(const std::string& t) {
    std::size_t i = 0;
    const std::size_t n = t.size();
    std::string c;
    if (i < n && t[i] == '-') c.push_back(t[i++]);
    const std::size_t d0 = i;
    while (i < n && t[i] >= '0' && t[i] <= '9')
        c.push_back(t[i++]);
    // At least one digit is required before the comma; the same test after the comma and after the
    // E refuses "5," and "5E".
    if (i == d0) return std::nullopt;
    if (i < n && t[i] == ',') {
        c.push_back('.');
        ++i;
        const std::size_t f0 = i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            c.push_back(t[i++]);
        if (i == f0) return std::nullopt;
    }
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        c.push_back('e');
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) c.push_back(t[i++]);
        const std::size_t e0 = i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            c.push_back(t[i++]);
        if (i == e0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
    // Well-formed text can still fail: "1E999" does not fit a double and gives nothing.
    if (r.ec != std::errc() || r.ptr != c.data() + c.size()) return std::nullopt;
    return v;
}

} // namespace ombrex::excel
