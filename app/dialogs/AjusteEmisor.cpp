/*
 * Turns a catalogue emitter's pressure-flow table into curve points, has AjustePotencial fit them
 * and formats the resulting pair as text. MuestraKsN drives that path from reading the table to
 * writing the two boxes. The other functions give the texts of the inverse law and copy a whole
 * data table as strings.
 */
#include "AjusteEmisor.h"

#include "Elementos.h"
#include "Mascaras.h"
#include "MascarasAlmohadilla.h"

#include <cmath>
#include "Texto.h"

namespace ombrex::dialogos {

std::optional<std::array<float, 2>> AjusteTablaEmisor(const ZZtRAVEN::TablaEmisor& t) {
    // Written as a negation so that a NaN factor is turned away too.
    if (!(t.factor > 0)) return std::nullopt;
    std::vector<PuntoCurva> p;
    p.reserve(t.filas.size());
    // Rows hold pressure first, but the point takes flow as its abscissa because the law gives H
    // from Q: 2 atm becomes an ordinate of 20 m.
    for (const auto& [presion, caudal] : t.filas)
        p.push_back({caudal * t.factor, presion * 10.0f}); // 10 m of water per atmosphere
    return AjustePotencial(p);
}

std::string TextoKs(float ks) {
    return mascara::FA00(ks);
}
std::string TextoN(float n) {
    return mascara::FA0000000(n);
}

std::string TextoX(float n) {
    if (n == 0) return "0";
    const float x = 1.0f / n;
    return kit::Finito(x) ? mascara::Decimales(x, 0, 3) : "0";
}

std::string TextoKd(float ks, float n) {
    if (ks == 0 || n == 0) return "0";
    // Ks = 100 and N = 2 give 1 / 100^0.5 = 0.1.
    const float kd = static_cast<float>(1.0 / std::pow(static_cast<double>(ks), 1.0 / static_cast<double>(n)));
    return kit::Finito(kd) && kd != 0 ? mascara::Cientifico(kd) : "0";
}

bool MuestraKsN(kit::Formulario& f, kit::Caja& Ks, kit::Caja& N, dao::BaseDatos& emisores,
                const std::string& tabla) {
    const std::string t = texto::Recorta(tabla);
    std::optional<std::array<float, 2>> ley;
    if (t != ZZtRAVEN::TablaNinguno) {
        if (const auto filas = ZZtRAVEN::LeeTablaEmisor(emisores, t)) ley = AjusteTablaEmisor(*filas);
        if (!ley) kit::Rechaza(f, nullptr, NoAjusteKsN + t, kit::Forma::SinMarca);
    }
    kit::Cambia(Ks, ley ? TextoKs((*ley)[0]) : "0");
    kit::Cambia(N, ley ? TextoN((*ley)[1]) : "0");
    return ley.has_value();
}

TablaDatosEmisor LeeTablaDatosEmisor(dao::BaseDatos& b, const std::string& tabla) {
    TablaDatosEmisor t;
    const std::string nombre = b.NombreTabla(texto::Recorta(tabla)); // only a table the schema holds
    auto rs = b.AbreTabla(nombre);
    // Names are taken before any row is read, so an empty table still yields its columns.
    for (int i = 0; i < rs.NumCampos(); ++i)
        t.columnas.push_back(rs.Campo(i).nombre);
    for (; !rs.Eof(); rs.MueveSiguiente()) {
        std::vector<std::string> fila;
        for (int i = 0; i < rs.NumCampos(); ++i)
            fila.push_back(rs.Lee(i).TextoO(""));
        t.filas.push_back(std::move(fila));
    }
    return t;
}

} // namespace ombrex::dialogos
