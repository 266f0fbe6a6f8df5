#pragma once
// The emitter law H = Ks·Q^N (H in m, Q in m3/s) fitted to the pressure–flow
// table of a catalogue emitter type, as the emitter dialog and the
// drip-lateral stretch editor show it.
//
//   dialogos::MuestraKsN(f, f.Text5, f.Text6, emisores, tablas.Texto());
#include "Kit.h"
#include "ListasGoteo.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ombrex::dialogos {

inline constexpr const char* NoAjusteKsN = "No es posible ajustar Ks y N con los datos de la tabla ";

// {Ks, N} by least squares on the logarithms (pressures × 10 m per
// atmosphere, flows × the column's factor); nothing when the law is not
// defined: fewer than two distinct flows, a flow or pressure ≤ 0, a flow
// column of unknown unit, or a result that is not finite.
std::optional<std::array<float, 2>> AjusteTablaEmisor(const ZZtRAVEN::TablaEmisor& t);

// The boxes' texts: Ks "#.00", N "#.0000000".
std::string TextoKs(float ks);
std::string TextoN(float n);

// The law of a drip lateral's emitters, Q = Kd·H^x, from Ks and N: x = 1/N
// ("0.###"), Kd = 1/Ks^(1/N) ("0.##E-"); "0" for Ks or N of 0 and for a
// value that is not finite.
std::string TextoX(float n);
std::string TextoKd(float ks, float n);

// The chosen type's data table as the grid "Tabla de Emisor" shows it.
struct TablaDatosEmisor {
    std::vector<std::string> columnas;
    std::vector<std::vector<std::string>> filas;
    bool operator==(const TablaDatosEmisor&) const = default;
};
// Every row of data table `tabla` of the emitter catalogue (a name the
// catalogue's schema does not hold raises dao::ErrorBd).
TablaDatosEmisor LeeTablaDatosEmisor(dao::BaseDatos& emisores, const std::string& tabla);

// Fills the Ks and N boxes for the data table of the chosen type: "0" and "0"
// for "Tabla0", the fit otherwise; a table with which the law is not defined
// is reported and also shows "0" and "0". Answers whether a law was fitted.
// A missing table or column raises dao::ErrorBd.
bool MuestraKsN(kit::Formulario& f, kit::Caja& Ks, kit::Caja& N, dao::BaseDatos& emisores,
                const std::string& tabla);

} // namespace ombrex::dialogos
