/*
 * Turns an emitter's catalogue table into the Ks and N of a potential law and writes both, masked,
 * into two boxes: MuestraKsN reads the table, has it fitted, and falls back to "0" in both boxes
 * without a law.
 */
#include "AjusteEmisor.h"

#include "Elementos.h"
#include "MascarasAlmohadilla.h"
#include "Texto.h"

namespace ombrex::dialogos {

std::optional<std::array<float, 2>> AjusteTablaEmisor(const ZZtRAVEN::TablaEmisor& t) {
    // Written as a negation so that a NaN factor is refused as well as zero and negative ones.
    if (!(t.factor > 0)) return std::nullopt;
    std::vector<PuntoCurva> p;
    p.reserve(t.filas.size());
    // Flow becomes the abscissa and head the ordinate: 1.5 atm enters the fit as 15 m.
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

bool MuestraKsN(kit::Formulario& f, kit::Caja& Ks, kit::Caja& N, dao::BaseDatos& emisores,
                const std::string& tabla) {
    const std::string t = texto::Recorta(tabla);
    std::optional<std::array<float, 2>> ley;
    if (t != ZZtRAVEN::TablaNinguno) {
        if (const auto filas = ZZtRAVEN::LeeTablaEmisor(emisores, t)) ley = AjusteTablaEmisor(*filas);
        // An unread table and a failed fit both leave the law empty and give this one warning; the
        // "none" entry skips it.
        if (!ley) kit::Rechaza(f, nullptr, NoAjusteKsN + t, kit::Forma::SinMarca);
    }
    kit::Cambia(Ks, ley ? TextoKs((*ley)[0]) : "0");
    kit::Cambia(N, ley ? TextoN((*ley)[1]) : "0");
    return ley.has_value();
}

} // namespace ombrex::dialogos
