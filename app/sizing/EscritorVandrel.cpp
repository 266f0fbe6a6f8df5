/*
 * Builds the Vandrel input text from the shared sizing data, the network, the settings and the
 * materials database, then hands it over for writing. TextoFicheroEntrada drives the work:
 * Parametros, Red and Catalogo append their sections in that order to one Lineas object, using the
 * small helpers for values, rows and headings. The wizard's choices must already be in the shared
 * data, since the sections just read them. A database error or a text the format cannot hold
 * travels up as an exception, which drops the unfinished text, warns and cancels the run.
 */
#include "EscritorVandrel.h"

#include "Ajustes.h"
#include "Asistente.h"
#include "BaseDatos.h"
#include "Dimensionado.h"
#include "ErroresVandrel.h"
#include "InterfazUsuario.h"
#include "MaterialesVandrel.h"
#include "NUMEROS.h"
#include "Red.h"
#include "TextoVandrel.h"
#include "Texto.h"
#include "noveda.h"

#include <unordered_map>
#include <unordered_set>

namespace ombrex::Vandrel {
namespace {

namespace T = CodigoTipoNodo;

const std::string Separador = ";" + std::string(91, '-');

// A text field the reader can take back as one field; false when it cannot be carried.
struct TextoNoTransportable {};

// The refusal comes before the quoting, so a text with ";" is rejected even though it would end up
// in quotes. PVC stays as it is, PVC liso becomes "PVC liso" and an empty text becomes a pair of
// quotes, which keeps its column from vanishing.
std::string Campo(const std::string& s) {
    if (s.find_first_of("\";\r\n") != std::string::npos) throw TextoNoTransportable{};
    if (s.empty() || s.find_first_of(" \t") != std::string::npos) return "\"" + s + "\"";
    return s;
}

// A value of the materials database by its stored type.
std::string Item(const dao::Valor& v) {
    // The case numbers follow the order of the variant's alternatives: null, long long, float,
    // double, text. If that order changes, the cases must change too, because std::get throws on a
    // type the variant does not hold.
    const auto& c = v.Crudo();
    switch (c.index()) {
    case 0:
        return "Null";
    case 1:
        return ItemEntero(std::get<long long>(c));
    case 2:
        return ItemSingle(std::get<float>(c));
    case 3:
        return ItemDouble(std::get<double>(c));
    default:
        return Campo(std::get<std::string>(c));
    }
}

// Has no empty lines of its own, so that the title frame can open the file; Seccion adds them for
// the later sections.
void Cabecera(Lineas& l, const std::string& seccion) {
    l << Separador;
    l.Fin();
    l << seccion;
    l.Fin();
    l << Separador;
    l.Fin();
}

// Empty line, section frame, empty line.
void Seccion(Lineas& l, const std::string& seccion) {
    l.Fin();
    Cabecera(l, seccion);
    l.Fin();
}

void Clave(Lineas& l, const std::string& clave, int col, const std::string& valor) {
    l << clave;
    l.Col(col) << valor;
    l.Fin();
}

// The four values start at columns 35, 45, 55 and 65.
void Cuatro(Lineas& l, const std::string& clave, const std::array<float, 4>& v) {
    l << clave;
    for (int k = 0; k < 4; ++k)
        l.Col(35 + 10 * k) << ItemSingle(v[static_cast<std::size_t>(k)]);
    l.Fin();
}

// The Id of a node read as a number.
float NumeroId(int tipo, int indice) {
    // An Id that does not read as a number counts as node 0.
    return NUMEROS::LeeNumero(texto::Recorta(noveda::IdNodo(tipo, indice))).value_or(0.0f);
}

// Lookups for the minimum pressures. A start node is stored under one key: kind 3 with index 25
// gives 3000025, which stays unique while indices are below one million. Extremo holds for a node
// from which no pipe starts.
struct Nodos {
    std::unordered_set<long long> inicios; // kind * 1e6 + index of every start node
    std::unordered_set<float> propios;     // node numbers of TablaPminNudos
    bool Extremo(int tipo, int i) const { return !inicios.count(static_cast<long long>(tipo) * 1000000 + i); }
    bool Propia(int tipo, int i) const { return propios.count(NumeroId(tipo, i)) != 0; }
};

void FilaPmin(Lineas& l, float nudo, float p) {
    l.Col(2) << ItemSingle(nudo);
    l.Col(12) << ItemSingle(p);
    l.Fin();
}

// Writes the general pressures first and the node table last. Nodes with a row of their own in the
// table are left out of the general groups, so the general value does not compete with theirs. A
// node that belongs to two active groups gets two rows, in the order ends, consumption, all.
void PresionesMinimas(Lineas& l) {
    const auto& d = dimensionado();
    const Red& r = red();
    Nodos n;
    for (int i = 1; i <= r.NumConducciones; ++i)
        n.inicios.insert(static_cast<long long>(r.Conducciones[i].TipoNodoInicial) * 1000000 +
                         r.Conducciones[i].IndNodoInicial);
    // Column 1 of a table row is the node number and column 2 its pressure. Rows count from 1, and
    // the size test stops a count larger than the table from reading past its end.
    for (int k = 1; k <= d.NumNudosPmin && k < static_cast<int>(d.TablaPminNudos.size()); ++k)
        n.propios.insert(d.TablaPminNudos[static_cast<std::size_t>(k)][1]);
    // With `extremos` the group keeps just the end nodes; without `uniones` the junction count
    // becomes 0 and that loop does not run.
    auto grupo = [&](bool extremos, bool uniones, float p) {
        const std::pair<int, int> tipos[] = {{T::NodoConsumoConocido, r.NumNodosConsumoConocido},
                                             {T::Hidrante, r.NumHidrantes},
                                             {T::NodoUnion, uniones ? r.NumNodosUnion : 0}};
        for (const auto& [tipo, cuantos] : tipos)
            for (int i = 1; i <= cuantos; ++i)
                if ((!extremos || n.Extremo(tipo, i)) && !n.Propia(tipo, i)) FilaPmin(l, NumeroId(tipo, i), p);
    };
    if (d.PminExtremosActiva != 0) grupo(true, true, static_cast<float>(d.PminExtremos));
    if (d.PminConsumoActiva != 0) grupo(false, false, static_cast<float>(d.PminConsumo));
    if (d.PminTodosActiva != 0) grupo(false, true, d.PminTodos);
    for (int k = 1; k <= d.NumNudosPmin && k < static_cast<int>(d.TablaPminNudos.size()); ++k)
        FilaPmin(l, d.TablaPminNudos[static_cast<std::size_t>(k)][1],
                 d.TablaPminNudos[static_cast<std::size_t>(k)][2]);
}

// MATERIAL has to be walked first: it fills the positions by which the pressure classes and the
// tubes are matched to the wizard's choices.
void Catalogo(Lineas& l, dao::BaseDatos& b) {
    Seccion(l, "[MATERIALES]");
    l << ";IDMaterial ";
    l.Col(15) << "Denominacion";
    l.Col(30) << "Rugosidad";
    l.Col(45) << "Fabricante";
    l.Fin();
    l << ";" + std::string(54, '-');
    l.Fin();
    // Material number → its position in "MATERIAL" (what the wizard's choices name).
    std::unordered_map<long long, int> posicion;
    int p = 0;
    for (dao::Recordset rs = b.AbreTabla("MATERIAL"); !rs.Eof(); rs.MueveSiguiente()) {
        ++p;
        const dao::Valor id = rs.Lee("IDMaterial");
        // Rows without a number still advance the position, so later materials keep their place.
        // emplace leaves the first position standing when a number is repeated.
        if (!id.EsNulo()) posicion.emplace(id.Entero(), p);
        // A result of -1 marks a chosen item here and in the two tables below; rows with another
        // result are skipped.
        if (EsMaterialElegido(p) != -1) continue;
        l.Col(2) << Item(id);
        l.Col(15) << Item(rs.Lee("Descripcion"));
        l.Col(30) << Item(rs.Lee("coefrugosidad"));
        l.Col(41) << Item(rs.Lee("fabricante"));
        l.Fin();
    }
    // Positions start at 1, so 0 stands for a null, non-numeric or unknown material number.
    auto pos = [&](const dao::Valor& id) {
        if (id.EsNulo() || !id.EsNumero()) return 0;
        const auto it = posicion.find(id.Entero());
        return it == posicion.end() ? 0 : it->second;
    };
    auto presion = [](const dao::Valor& v) { return v.EsNumero() ? v.Numero() : 0.0; };

    Seccion(l, "[TIMBRAJES]");
    l << ";IDTimbraje ";
    l.Col(15) << "IDMaterial";
    l.Col(30) << "PresMax";
    l.Col(40) << "Holgura";
    l.Fin();
    l << ";" + std::string(46, '-');
    l.Fin();
    for (dao::Recordset rs = b.AbreTabla("TIMBRAJES"); !rs.Eof(); rs.MueveSiguiente()) {
        if (EsTimbrajeElegido(pos(rs.Lee("IDMaterial")), presion(rs.Lee("PresionMax"))) != -1) continue;
        l.Col(2) << Item(rs.Lee("IDTimbraje"));
        l.Col(15) << Item(rs.Lee("IDMaterial"));
        l.Col(30) << Item(rs.Lee("PresionMax"));
        // The column may be absent from the table, so it is asked for before it is read.
        l.Col(41) << (rs.TieneCampo("Holgura") ? Item(rs.Lee("Holgura")) : std::string("Null"));
        l.Fin();
    }

    Seccion(l, "[DIAMETROS-PRECIOS]");
    l << ";IDMaterial ";
    l.Col(15) << "IDTimbraje";
    l.Col(30) << "Diametro";
    l.Col(43) << "Referencia";
    l.Col(60) << "Precio";
    l.Fin();
    l << ";" + std::string(65, '-');
    l.Fin();
    for (dao::Recordset rs = b.AbreTabla("TUB_COMERC"); !rs.Eof(); rs.MueveSiguiente()) {
        const dao::Valor precio = rs.Lee("Precio/ml");
        // Written as a negated comparison, which also drops a price that is not a number.
        if (!precio.EsNumero() || !(precio.Numero() > 0)) continue;
        dao::Recordset cl = b.AbreTabla("TIMBRAJES", "IDTimbraje", rs.Lee("IDTimbraje"));
        // The tube row names its class but not its material, so the class row supplies both
        // material and pressure. A tube whose class is not found is left out.
        if (cl.Eof()) continue;
        const dao::Valor di = rs.Lee("DInterior");
        if (EsTuboElegido(pos(cl.Lee("IDMaterial")), presion(cl.Lee("PresionMax")),
                          di.EsNumero() ? di.Numero() : 0.0) != -1)
            continue;
        l.Col(2) << Item(cl.Lee("IDMaterial"));
        l.Col(15) << Item(cl.Lee("IDTimbraje"));
        l.Col(30) << Item(di);
        l.Col(43) << Item(rs.Lee("Referencia"));
        l.Col(60) << Item(precio);
        l.Fin();
    }
}

// Grouped hydrants at the pipe's downstream node. Other kinds of end node, such as a junction,
// count as 1, which keeps their row in the node section.
int HidrantesLinea(const RegConduccion& c) {
    const Red& r = red();
    if (c.TipoNodoFinal == T::NodoConsumoConocido) return r.NodosConsumoConocido[c.IndNodoFinal].NumHidrantesAgrupados;
    if (c.TipoNodoFinal == T::Hidrante) return r.Hidrantes[c.IndNodoFinal].NumHidrantesAgrupados;
    return 1;
}
float VarianzaLinea(const RegConduccion& c) {
    const Red& r = red();
    if (c.TipoNodoFinal == T::NodoConsumoConocido) return r.NodosConsumoConocido[c.IndNodoFinal].VarianzaCaudal;
    if (c.TipoNodoFinal == T::Hidrante) return r.Hidrantes[c.IndNodoFinal].VarianzaCaudal;
    return 0;
}
// The degrees of freedom are the inverse of the probability: 0.25 gives 4. A probability of 0, or
// an end node of another kind, gives 0 instead of a division by zero.
float GradosLibertadLinea(const RegConduccion& c) {
    const Red& r = red();
    float p = 0;
    if (c.TipoNodoFinal == T::NodoConsumoConocido) p = r.NodosConsumoConocido[c.IndNodoFinal].Probabilidad;
    if (c.TipoNodoFinal == T::Hidrante) p = r.Hidrantes[c.IndNodoFinal].Probabilidad;
    return p > 0 ? 1.0f / p : 0.0f;
}

// Pipe j of the network and row j of the line table describe the same line, so both must be in the
// same order. Row 0 of the table is not a line: 12 pipes with a table of 11 rows give n = 10.
void Red(Lineas& l) {
    const auto& d = dimensionado();
    // Declared with auto because inside this function the name Red means the function and hides
    // the network type.
    const auto& r = red();
    const TablaLineas& t = d.Lineas;
    const int n = std::min(r.NumConducciones, t.Filas() - 1);
    const int modo = d.OpcionCaudales;

    Seccion(l, "[NUDOS]");
    l << ";NUDO ";
    l.Col(10) << "COTA ";
    l.Col(16) << "Nº HIDRANTES ";
    if (modo != 2) {
        l.Col(31) << "DOTACION/MEDIA";
        l.Col(47) << "GL/VARIANZA";
        l.Col(60) << "DOTACION TOTAL";
    }
    l.Fin();
    l << ";" + std::string(73, '-');
    l.Fin();
    l.Fin();
    for (int j = 1; j <= n; ++j) {
        const auto ij = static_cast<std::size_t>(j);
        const RegConduccion& c = r.Conducciones[j];
        const int h = modo == 3 ? HidrantesLinea(c) : 1;
        // In mode 3 a node without hydrants gets no row, which also keeps the division by h below
        // valid. The other modes set h to 1 and write every node.
        if (h < 1) continue;
        l.Col(2) << ItemEntero(t.NudoAguasAbajo[ij]);
        l.Col(10) << ItemSingle(t.CotaAguasAbajo[ij]);
        const float q = t.DemandaAguasAbajo[ij];
        if (modo == 3) {
            l.Col(20) << ItemEntero(h);
            // With a demand of 30 and 4 hydrants the row carries 7.5 per hydrant here and the
            // total of 30 in the last column. A single hydrant is described by its degrees of
            // freedom, a group by its variance.
            l.Col(38) << ItemSingle(q / static_cast<float>(h));
            l.Col(55) << ItemSingle(h == 1 ? GradosLibertadLinea(c) : VarianzaLinea(c));
            l.Col(65) << ItemSingle(q);
        } else {
            l.Col(20) << "1";
            if (modo == 1) l.Col(38) << ItemSingle(q);
        }
        l.Fin();
    }

    Seccion(l, "[TUBERIAS]");
    l << ";LINEA ";
    l.Col(10) << "N. ARRIBA ";
    l.Col(20) << "N. ABAJO ";
    l.Col(30) << "LONGITUD";
    l.Col(40) << "LONG. EQUIV.";
    l.Col(55) << "RUGOSIDAD";
    l.Col(65) << "Q. LINEA";
    l.Fin();
    l << ";" + std::string(71, '-');
    l.Fin();
    l.Fin();
    for (int j = 1; j <= n; ++j) {
        const auto ij = static_cast<std::size_t>(j);
        const RegConduccion& c = r.Conducciones[j];
        // Installed pipes go to the next section, whose test is the opposite one, so a pipe
        // appears in exactly one of the two. A line takes the number of its downstream node as its
        // own.
        if (c.Instalada != 0) continue;
        l.Col(2) << ItemEntero(t.NudoAguasAbajo[ij]);
        l.Col(12) << ItemEntero(t.NudoAguasArriba[ij]);
        l.Col(22) << ItemEntero(t.NudoAguasAbajo[ij]);
        l.Col(35) << ItemSingle(t.LongitudLinea[ij]);
        l.Col(45) << ItemSingle(c.LongitudEquivalente);
        // Only a forced roughness is written, scaled by 1000 (0.0001 becomes 0.1); otherwise the
        // column holds 0.
        l.Col(57) << (c.RugosidadForzada != 0 ? ItemSingle(c.Rugosidad * 1000.0f) : std::string("0"));
        l.Col(67) << ItemDouble(t.CaudalLinea[ij]);
        l.Fin();
    }

    Seccion(l, "[TINSTALADAS]");
    l << ";LINEA ";
    l.Col(10) << "N.ARRIBA ";
    l.Col(22) << "N.ABAJO ";
    l.Col(31) << "LONGITUD";
    l.Col(40) << "DIAMETRO";
    l.Col(50) << "LONG.EQUIV.";
    l.Col(63) << "RUGOSIDAD";
    l.Col(74) << "Q.LINEA";
    l.Col(83) << "REFERENCIA";
    l.Fin();
    l << Separador;
    l.Fin();
    l.Fin();
    for (int j = 1; j <= n; ++j) {
        const auto ij = static_cast<std::size_t>(j);
        const RegConduccion& c = r.Conducciones[j];
        if (c.Instalada == 0) continue;
        l.Col(2) << ItemEntero(t.NudoAguasAbajo[ij]);
        l.Col(14) << ItemEntero(t.NudoAguasArriba[ij]);
        l.Col(25) << ItemEntero(t.NudoAguasAbajo[ij]);
        l.Col(35) << ItemSingle(t.LongitudLinea[ij]);
        l.Col(45) << ItemSingle(c.DiametroInterior * 1000.0f);
        l.Col(55) << ItemSingle(c.LongitudEquivalente);
        l.Col(67) << ItemSingle(c.Rugosidad * 1000.0f);
        l.Col(78) << ItemDouble(t.CaudalLinea[ij]);
        // A nominal diameter of -1 means there is none, and the reference becomes "---"; 0.25
        // would be written as 250.
        l.Col(89) << (c.DiametroNominal == -1 ? std::string("---") : ItemSingle(c.DiametroNominal * 1000.0f));
        l.Fin();
    }

    Seccion(l, "[PRESIONES MINIMAS]");
    l << ";NUDO ";
    l.Col(10) << "P. MINIMA";
    l.Fin();
    l << ";" + std::string(18, '-');
    l.Fin();
    PresionesMinimas(l);
}

void Parametros(Lineas& l) {
    const auto& d = dimensionado();
    const auto& a = ajustes();
    Cabecera(l, "[TITULO]");
    l.Col(10) << d.TituloGeneral1;
    l.Fin();

    Seccion(l, "[DISEÑO]");
    Clave(l, "UNIDADES DE CAUDAL:", 25, ItemEntero(1));
    Clave(l, "FORMULA PERDIDAS:", 25, " Darcy-Weisbach");
    Clave(l, "GRAVEDAD:", 25, ItemDouble(9.81));
    // Kinematic viscosity is the dynamic one divided by the density; a density of 0 writes 0
    // rather than dividing.
    Clave(l, "VISCOSIDAD CINEMATICA:", 25, ItemSingle(a.densidad != 0 ? a.viscosidad / a.densidad : 0.0f));
    Clave(l, "PESO ESPECIFICO:", 25, ItemDouble(static_cast<double>(a.densidad) * 9.81));
    Clave(l, "CAUDALES DISEÑO:", 25, ItemEntero(d.OpcionCaudales));
    if (d.JornadaRiego && *d.JornadaRiego >= 1) Clave(l, "NHJR:", 25, ItemSingle(*d.JornadaRiego));
    // The global guarantee is stored as a fraction, so 0.95 is written as 95. Selective guarantees
    // are written as stored, one row each with its minimum number of hydrants.
    if (d.OpcionCaudales == 3) {
        if (d.GarantiaGlobal != 0) {
            Clave(l, "GARANTIA SUMINISTRO:", 25, ItemSingle(100.0f * d.GarantiaSuministro.value_or(0.0f)));
        } else {
            for (int k = 1; k <= d.NumGarantiasSelectivas && k < static_cast<int>(d.GarantiasSelectivas.size());
                 ++k) {
                const auto& g = d.GarantiasSelectivas[static_cast<std::size_t>(k)];
                l << "GARANTIA SUMINISTRO:";
                l.Col(25) << ItemSingle(g.Garantia);
                l.Col(35) << ItemEntero(g.NumHidrantesMinimo);
                l.Fin();
            }
        }
    }
    Clave(l, "V_MAXIMA:", 25, ItemSingle(d.VelocidadMaximaDiseno));
    Clave(l, "V_MINIMA:", 25, ItemSingle(d.VelocidadMinimaDiseno));
    if (d.GradoSeguridadTimbrajes != 0) {
        l << "MARGEN SEG TIMBRAJES:";
        l.Col(25) << ItemDouble(d.GradoSeguridadTimbrajes);
        for (int c : {35, 45, 55})
            l.Col(c) << ItemEntero(0);
        l.Fin();
    }

    Seccion(l, "[DATOS ECONOMICOS]");
    Clave(l, "PERIODO AMORTIZACION:", 35, ItemSingle(d.PeriodoAmortizacion));
    Clave(l, "TASA INTERES:", 35, ItemDouble(100.0 * d.TasaInteres));
    Clave(l, "TARIFA:", 35, d.TarifaElectrica);
    Clave(l, "C_POTENCIA CONTRATADA:", 35, ItemSingle(d.CostePotencia));
    Clave(l, "C_ENERGIA:", 35, ItemSingle(d.PrecioEnergia));
    Clave(l, "INC_ANUAL DEL COSTE ENERGETICO:", 35, ItemSingle(d.IncrementoAnualEnergia));
    Clave(l, "DISCRIMINACION HORARIA:", 35, d.DiscriminacionHoraria);
    Cuatro(l, "RECARGOS/DESCUENTOS:", d.RecargosDescuentos);

    Seccion(l, "[ALIMENTACION]");
    // With "D" the tank level is the head level. With "I" it comes from PresionCabecera and is
    // left out when that is 0. Another type leaves just the section heading.
    if (d.TipoPresionCabecera == "D") {
        Clave(l, "IMPULSION:", 35, "NO");
        Clave(l, "INYECCION DIRECTA:", 35, "NO");
        Clave(l, "COTA DEPOSITO:", 35, ItemSingle(d.NivelCabecera));
    } else if (d.TipoPresionCabecera == "I") {
        Clave(l, "IMPULSION:", 35, "SI");
        Clave(l, "INYECCION DIRECTA:", 35, d.InyeccionDirecta != 0 ? "SI" : "NO");
        Clave(l, "COTA ASPIRACION:", 35, ItemSingle(d.CotaAspiracion));
        if (d.PresionCabecera != 0) Clave(l, "COTA DEPOSITO:", 35, ItemSingle(d.PresionCabecera));
        if (d.InyeccionDirecta != 0) {
            Clave(l, "COTA CABECERA:", 35, ItemSingle(d.CotaCabeceraInyeccion));
            if (d.PresionCabeceraInyeccion != 0)
                Clave(l, "PRESION CABECERA:", 35, ItemSingle(d.PresionCabeceraInyeccion));
        }
        Clave(l, "RENDIMIENTO E.B.:", 35, ItemDouble(d.RendimientoBombeo));
        Clave(l, "COSENO FI:", 35, ItemSingle(d.CosenoFi));
        Cuatro(l, "HORAS BOMBEO:", d.HorasBombeo);
        Cuatro(l, "BOMBEO MEDIO EN CADA PERIODO:", d.CaudalBombeo);
    }
}

// Serves both a failed database and a text that cannot be carried, since such a text comes from
// the same database.
void FalloBase() {
    MsgBox("No se pudo abrir la base de datos o no tiene la estructura correcta.\r\n" +
               dimensionado().RutaFicheroMateriales,
           Icono::Ninguno);
    varsdi1::CancelaAsistente();
}

} // namespace

// Uses the database already open, if there is one. When the materials list cannot be read the
// function returns without a message of its own.
std::optional<std::string> TextoFicheroEntrada() {
    try {
        dao::BaseDatos* b = BaseMateriales();
        if (!b) {
            // Opened afresh through the materials list.
            if (!LeeListaMateriales()) return std::nullopt;
            b = BaseMateriales();
        }
        if (!b) {
            FalloBase();
            return std::nullopt;
        }
        Lineas l(false);
        // Parametros must come first because its title frame opens the file without an empty line.
        Parametros(l);
        Red(l);
        Catalogo(l, *b);
        return l.Texto();
    } catch (const dao::ErrorBd&) {
        FalloBase();
    } catch (const TextoNoTransportable&) {
        FalloBase();
    }
    return std::nullopt;
}

// The text is complete before the disk is touched. A failed text has already warned and cancelled,
// and EscribeFichero reports its own failure, so just the cancel is left to do here.
bool EscribeFicheroEntrada(const std::string& ruta) {
    const std::optional<std::string> texto = TextoFicheroEntrada();
    if (!texto) return false;
    if (Errores::EscribeFichero(ruta, *texto)) return true;
    varsdi1::CancelaAsistente();
    return false;
}

} // namespace ombrex::Vandrel
