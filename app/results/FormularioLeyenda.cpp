#include "FormularioLeyenda.h"

#include "Estadistic.h"
#include "Mascaras.h"

#include <algorithm>
#include <charconv>

namespace ombrex::leyenda {

std::string TextoLimite(float v) {
    std::string t = mascara::F0a4(v);
    if (t.size() < 9) return t;
    // "0,00E+00": two decimals and a signed exponent of at least two digits.
    char buf[40];
    const auto fin =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 2);
    std::string s(buf, fin.ptr);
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

void DesdeTabla(std::array<CajaLimite, 6>& cajas, const TablaClasesSorteo* t, int estadistica) {
    if (!t) return;
    const int s = estadistica < 0 || estadistica > 2 ? 1 : estadistica;
    for (int i = 0; i < 6; ++i)
        Caja(cajas[static_cast<std::size_t>(i)],
             (*t)[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)]);
}

} // namespace

void PonInterEncadenaSorteo(FormularioLeyenda& f, const EstadoLeyenda& l) {
    DesdeTabla(f.LimitesNodos, Estadistic::ClasesNodos(l, f.VariableNodos), f.Estadistica);
}

void PonInterEncadenaSorteoEles(FormularioLeyenda& f, const EstadoLeyenda& l) {
    DesdeTabla(f.LimitesElementos, Estadistic::ClasesElementos(l, f.VariableElementos), f.Estadistica);
}

bool CodigoColores(FormularioLeyenda& f, EstadoLeyenda& l, const SituacionColores& s) {
    if (s.ModoResultados == 0) return false;
    if (s.ModoCalculo == 0) f.EstadisticasHabilitadas = false;
    if (s.ModoCalculo == 1) f.EstadisticasHabilitadas = true;
    l.VariableLeyendaElementos = f.VariableElementos;
    l.VariableLeyendaNodos = f.VariableNodos;
    const auto vn = static_cast<std::size_t>(std::clamp<int>(f.VariableNodos, 0, 3));
    const auto ve = static_cast<std::size_t>(std::clamp<int>(f.VariableElementos, 0, 3));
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
    const bool mostrar =
        (s.EvolucionEnCurso && s.LeyendaVisibleCaso) ||
        (s.MostrarLeyendaTrasVista && !s.Visible && !s.EvolucionEnCurso && l.EstaLeyendaOculta != -1);
    if (!s.EvolucionEnCurso && !l.CodigoColoresPorPrograma) l.LeyendaVisible = true;
    l.CodigoColoresPorPrograma = false;
    return mostrar;
}

} // namespace ombrex::leyenda
