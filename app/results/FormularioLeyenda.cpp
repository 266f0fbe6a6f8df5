/*
 * Keeps the colour-code form and the legend state in step: the variables chosen in the form go
 * into the state, and the bounds, range flags and manual colours of those variables come back from
 * the state's tables. CodigoColores only answers whether the form should appear and shows nothing
 * itself. One form object, created on first use, serves the whole program.
 */
#include "FormularioLeyenda.h"

#include "Mascaras.h"

#include <algorithm>
#include <charconv>

namespace ombrex::leyenda {

std::string TextoLimite(float v) {
    std::string t = mascara::F0a4(v);
    // 1234567 gives "1234567,0", nine characters, and so becomes "1,23E+06".
    if (t.size() < 9) return t;
    // "0,00E+00": two decimals and a signed exponent of at least two digits.
    char buf[40];
    const auto fin =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 2);
    std::string s(buf, fin.ptr);
    // to_chars ignores the locale and writes "1.23e+06", hence the two replacements.
    for (char& c : s) {
        if (c == '.') c = ',';
        if (c == 'e') c = 'E';
    }
    return s;
}

FormularioLeyenda& FormularioColores() {
    static FormularioLeyenda f;
    return f;
}

namespace {

void Caja(CajaLimite& c, float v) {
    c.Valor = v;
    c.Texto = TextoLimite(v);
}

} // namespace

bool NodosAutoEnDialogo(const EstadoLeyenda& l, const FormularioLeyenda& f) {
    if (l.LeyendaCargada) return f.NodosAuto;
    const int v = l.VariableLeyendaNodos;
    return v >= 0 && v <= 3 && l.RangosNodos[FilaAutomatico][static_cast<std::size_t>(v)] == 1;
}

bool CodigoColores(FormularioLeyenda& f, EstadoLeyenda& l, const SituacionColores& s) {
    if (s.ModoResultados == 0) return false;
    if (s.ModoCalculo == 0) f.EstadisticasHabilitadas = false;
    if (s.ModoCalculo == 1) f.EstadisticasHabilitadas = true;
    l.VariableLeyendaElementos = f.VariableElementos;
    l.VariableLeyendaNodos = f.VariableNodos;
    // The clamp only keeps the table column in range; the state holds the form's number unchanged.
    const auto vn = static_cast<std::size_t>(std::clamp<int>(f.VariableNodos, 0, 3));
    const auto ve = static_cast<std::size_t>(std::clamp<int>(f.VariableElementos, 0, 3));
    // In mode 1 the boxes keep what they had.
    if (s.ModoCalculo != 1) {
        for (std::size_t i = 0; i < 6; ++i) {
            Caja(f.LimitesNodos[i], l.RangosNodos[i][vn]);
            Caja(f.LimitesElementos[i], l.RangosElementos[i][ve]);
        }
    }
    f.NodosAuto = l.RangosNodos[FilaAutomatico][vn] != 0;
    f.ElementosAuto = l.RangosElementos[FilaAutomatico][ve] != 0;
    if (!f.NodosAuto)
        for (std::size_t k = 0; k < 5; ++k)
            f.ColoresNodos[k] = static_cast<ColorRGB>(l.ColoresLeyendaNodos[k][vn]);
    if (!f.ElementosAuto)
        for (std::size_t k = 0; k < 5; ++k)
            f.ColoresElementos[k] = static_cast<ColorRGB>(l.ColoresLeyendaElementos[k][ve]);
    // The user's own command always brings a hidden dialog up; what the
    // dialog looked like before an edit only rules the program's calls.
    const bool delUsuario = !l.CodigoColoresPorPrograma;
    // During an evolution only LeyendaVisibleCaso counts; otherwise a form that is already visible
    // gives false.
    const bool mostrar = (s.EvolucionEnCurso && l.LeyendaVisibleCaso) ||
                         (!s.Visible && !s.EvolucionEnCurso &&
                          (delUsuario || (l.MostrarLeyendaTrasVista && !l.EstaLeyendaOculta)));
    if (!s.EvolucionEnCurso && !l.CodigoColoresPorPrograma) l.LeyendaVisible = true;
    // The flag serves a single call, so it is cleared only after delUsuario and LeyendaVisible
    // have been worked out from it.
    l.CodigoColoresPorPrograma = false;
    return mostrar;
}

} // namespace ombrex::leyenda
