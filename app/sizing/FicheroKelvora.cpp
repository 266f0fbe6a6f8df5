/*
 * Writes the sizing data as a Kelvora file of comma-separated records and reads such a file back
 * for comparison. TextoFicheroKelvora and LeeIntento walk the same sequence of fields by hand, so
 * a field added, moved or retyped in one needs the same change in the other. For an export,
 * IniciaDatosExportacion sets the state texts and the border rows, and CreaFicheroKelvora fits the
 * cost law, writes the file and restarts the wizard. For a reading, LeeFicheroKelvoraComparacion
 * parses into a copy, trying two row layouts, and replaces the shared data after a complete
 * success.
 */
#include "FicheroKelvora.h"

#include "Asistente.h"
#include "CamposKelvora.h"
#include "Dimensionado.h"
#include "FicheroSeguro.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "Porlen.h"
#include "Texto.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace ombrex::varsdi1 {
namespace {

// One record at a time: fields joined by commas, the record ended by CR LF.
class Escritor {
  public:
    // A quote or line break would break the record, so the first offending text is remembered. The
    // chain of calls still goes on, and the caller must look at Motivo before using the text.
    Escritor& T(const std::string& s) {
        if (s.find_first_of("\"\r\n") != std::string::npos && motivo_.empty())
            motivo_ = "Un texto no puede llevar comillas ni saltos de línea: " + s;
        return Campo("\"" + s + "\"");
    }
    Escritor& E(long long v) { return Campo(formato::Entero(v)); }
    // The decimal point is fixed because the comma separates the fields.
    Escritor& S(float v) { return Campo(formato::Corto(v, '.')); }
    Escritor& D(double v) { return Campo(formato::Corto(v, '.')); }
    // A missing value becomes an empty field, which keeps the later fields in place and is read
    // back as missing.
    Escritor& S(const std::optional<float>& v) { return Campo(v ? formato::Corto(*v, '.') : std::string()); }
    void Fin() {
        texto_ += linea_;
        texto_ += "\r\n";
        linea_.clear();
        primero_ = true;
    }
    const std::string& Motivo() const { return motivo_; }
    std::string Texto() const { return texto::AWin1252(texto_); }

  private:
    // The comma goes before a field unless it is the first of its record: a text A and the integer
    // 3 give "A",3.
    Escritor& Campo(const std::string& s) {
        if (!primero_) linea_ += ',';
        linea_ += s;
        primero_ = false;
        return *this;
    }
    std::string texto_, linea_, motivo_;
    bool primero_ = true;
};

// A negative count is taken as 0. Loops that run from 0 to the count inclusive then still write
// their row 0.
int Cuenta(std::int16_t n) {
    return n < 0 ? 0 : n;
}

// The reference material: 3 when chosen at any position 0 … M, else the first chosen.
std::int16_t Referencia(const DatosDimensionado& d) {
    // Position 0 is searched too: choices 0, 5, 3 give 3, while 0, 5, 7 give 5. Writer and reader
    // share this rule, since it decides how many cost-law records the file holds.
    for (int i = 0; i <= Cuenta(d.NumMateriales); ++i)
        if (En(d.MaterialesElegidos, i) == 3) return 3;
    return En(d.MaterialesElegidos, 1);
}

// LeeIntento reads these six fields in the same order. The areas are not among them; they follow
// in a block of their own when OpcionCaudales is 3.
void FilaLinea(Escritor& w, const TablaLineas& t, int r) {
    w.E(En(t.NudoAguasArriba, r))
        .E(En(t.NudoAguasAbajo, r))
        .S(En(t.CotaAguasAbajo, r))
        .S(En(t.LongitudLinea, r))
        .S(En(t.DemandaAguasAbajo, r))
        .D(En(t.CaudalLinea, r))
        .Fin();
}

} // namespace

void IniciaDatosExportacion() {
    auto& d = dimensionado();
    d.CampoCabecera7 = 0;
    d.CampoCabecera8 = 1;
    d.UnidadCaudal = "m3/sg";
    d.CampoCabecera10 = "ON";
    // These texts steer the file's structure: "Inic" announces no calculation results at the end,
    // and "Definidos" makes the writer include the materials and economic blocks.
    d.EstadoCalculoKelvora = "Inic";
    d.EstadoMateriales = "Definidos";
    d.EstadoDatosEconomicos = "Definidos";
    d.CampoCabecera16 = 0;
    d.CeroEconomico = {};
    d.CeroEconomicoEntero = 0;
    d.CeroEconomicoSingle = 0;

    const int n = Cuenta(d.NumLineas);
    // The table holds the lines plus a border row at each end: 3 lines need 5 rows, with borders 0
    // and 4. It is grown when too short, not cut down when longer.
    if (d.Lineas.Filas() < n + 2) d.Lineas.Redimensiona(n + 2);
    for (int r : {0, n + 1}) {
        const auto f = static_cast<std::size_t>(r);
        d.Lineas.NudoAguasArriba[f] = 0;
        d.Lineas.NudoAguasAbajo[f] = 0;
        // The upper border carries the head level as its elevation.
        d.Lineas.CotaAguasAbajo[f] = r == 0 ? d.NivelCabecera : 0.0f;
        d.Lineas.LongitudLinea[f] = 0;
        d.Lineas.DemandaAguasAbajo[f] = 0;
        d.Lineas.CaudalLinea[f] = 0;
    }
    d.Lineas.SuperficieAguasAbajo[0] = 0;

    // Same layout as the lines: p nodes between an empty first and an empty last row.
    const int p = Cuenta(d.NumNudosPmin);
    if (static_cast<int>(d.TablaPminNudos.size()) < p + 2)
        d.TablaPminNudos.resize(static_cast<std::size_t>(p) + 2);
    d.TablaPminNudos[0] = {};
    d.TablaPminNudos[static_cast<std::size_t>(p) + 1] = {};

    for (std::size_t k = 0; k < static_cast<std::size_t>(kFilasMateriales); ++k) {
        d.MaterialesElegidos[k] = 0;
        d.DiametroMinimoMaterial[k] = 0;
        d.DiametroMaximoMaterial[k] = 0;
        d.TimbrajeMinimoMaterial[k] = 0;
        d.TimbrajeMaximoMaterial[k] = 0;
    }
    d.VarianteKelvora = 0;
}

// Builds the whole text in memory and leaves `d` unchanged. On failure it returns nothing and puts
// the reason in `motivo`.
std::optional<std::string> TextoFicheroKelvora(const DatosDimensionado& d, std::string& motivo) {
    Escritor w;
    const int n = Cuenta(d.NumLineas);
    w.T("VERSION 1.0").Fin();
    w.T(d.TituloResumido)
        .T(d.SubtituloTrabajo)
        .T(d.NombreFicheroExportacion)
        .S(d.NivelCabecera)
        .E(n)
        .E(d.OpcionCaudales)
        .E(d.CampoCabecera7)
        .D(d.CampoCabecera8)
        .T(d.UnidadCaudal)
        .T(d.CampoCabecera10)
        .T(d.EstadoCalculoKelvora)
        .T(d.EstadoMateriales)
        .T(d.EstadoDatosEconomicos)
        .T(d.TituloGeneral1)
        .T(d.TituloGeneral2)
        .E(d.CampoCabecera16)
        .Fin();
    // Both border rows are written, so n lines give n + 2 records.
    for (int r = 0; r <= n + 1; ++r)
        FilaLinea(w, d.Lineas, r);

    if (d.OpcionCaudales == 3) {
        w.S(d.CaudalFicticioContinuo).S(d.JornadaRiego).S(d.GarantiaSuministro).Fin();
        for (int r = 0; r <= n; ++r)
            w.S(r == 0 ? 0.0f : En(d.Lineas.SuperficieAguasAbajo, r)).Fin();
    }

    if (d.EstadoMateriales == "Definidos") {
        const int M = Cuenta(d.NumMateriales);
        w.T(d.TipoPresionCabecera).S(d.PresionCabecera).E(M).Fin();
        // Row 0 and the rows after the M chosen materials refer to material 0. With M = 2 and 8
        // rows, 9 records are written and just rows 1 and 2 carry a choice. The limits are looked
        // up by material number, not by row.
        for (int k = 0; k <= Cuenta(d.NumFilasMateriales); ++k) {
            const int m = k == 0 || k > M ? 0 : En(d.MaterialesElegidos, k);
            w.E(m)
                .D(En(d.DiametroMinimoMaterial, m))
                .D(En(d.DiametroMaximoMaterial, m))
                .D(En(d.TimbrajeMinimoMaterial, m))
                .S(En(d.TimbrajeMaximoMaterial, m))
                .Fin();
        }
        for (int i = 0; i <= M; ++i) {
            const int m = i == 0 ? 0 : En(d.MaterialesElegidos, i);
            const int T = Cuenta(En(d.NumTimbrajesMaterial, m));
            w.E(T).D(En(d.RugosidadMaterial, m)).T(En(d.FabricanteMaterial, m)).Fin();
            // The heads of the classes come before the tubes, so a reader knows the sizes
            // beforehand. Index 0 is written in both: T = 2 with diameter counts 4, 5 and 6 gives
            // 3 heads and then 5 + 6 + 7 = 18 tube records.
            for (int j = 0; j <= T; ++j)
                w.E(En(d.PresionTimbraje, m, j)).E(En(d.NumDiametrosTimbraje, m, j)).Fin();
            for (int j = 0; j <= T; ++j)
                for (int k = 0; k <= Cuenta(En(d.NumDiametrosTimbraje, m, j)); ++k)
                    w.D(En(d.DiametroComercial, m, j, k))
                        .D(En(d.PrecioComercial, m, j, k))
                        .T(En(d.ReferenciaComercial, m, j, k))
                        .Fin();
        }
        const int r = Referencia(d);
        for (int j = 0; j <= Cuenta(En(d.NumTimbrajesMaterial, r)); ++j)
            w.D(En(d.ExponenteCoste, j)).D(En(d.CoeficienteCoste, j)).Fin();
        const int p = Cuenta(d.NumNudosPmin);
        w.D(d.GradoSeguridadTimbrajes).T(d.PminNudosConcretos).E(p).Fin();
        // Each cell is a record of its own: p = 1 gives 3 rows of 3, so 9 records. Cells beyond
        // the table are written as 0, which keeps the number of records dependent on p alone.
        for (int fila = 0; fila <= p + 1; ++fila)
            for (int col = 0; col < 3; ++col) {
                const bool hay = fila < static_cast<int>(d.TablaPminNudos.size());
                w.S(hay ? d.TablaPminNudos[static_cast<std::size_t>(fila)][static_cast<std::size_t>(col)]
                        : 0.0f)
                    .Fin();
            }
        w.D(d.PminExtremosActiva)
            .D(d.PminExtremos)
            .D(d.PminConsumoActiva)
            .D(d.PminConsumo)
            .E(d.PminTodosActiva)
            .S(d.PminTodos)
            .S(d.VelocidadMinimaDiseno)
            .S(d.VelocidadMaximaDiseno)
            .Fin();
    }

    // PresionCabecera appears here a second time, after the materials block. On reading, this
    // later value is the one that stays.
    if (d.EstadoDatosEconomicos == "Definidos")
        w.S(d.PeriodoAmortizacion)
            .D(d.TasaInteres)
            .S(d.PrecioEnergia)
            .D(d.CeroEconomico[0])
            .D(d.CeroEconomico[1])
            .D(d.CeroEconomico[2])
            .E(d.CeroEconomicoEntero)
            .S(d.CeroEconomicoSingle)
            .S(d.PresionCabecera)
            .S(d.HorasFuncionamiento)
            .D(d.RendimientoBombeo)
            .Fin();

    // The texts are checked once, at the end, because Escritor goes on after a bad one.
    if (!w.Motivo().empty()) {
        motivo = w.Motivo();
        return std::nullopt;
    }
    return w.Texto();
}

// A refused text and a failed write both leave their reason in `motivo`, so one message covers the
// two cases. The wizard is then cancelled.
bool EscribeFicheroKelvora(const std::string& ruta) {
    auto& d = dimensionado();
    d.VersionFicheroKelvora = "VERSION 1.0";
    std::string motivo;
    const std::optional<std::string> texto = TextoFicheroKelvora(d, motivo);
    if (texto && EscribeFicheroSeguro(ruta, *texto, &motivo)) return true;
    MsgBox("Error al guardar." + std::string(Salto) + ruta + Salto + motivo, Icono::Aviso);
    CancelaAsistente();
    return false;
}

// The cost law has to be fitted first because its exponents and coefficients go into the file.
bool CreaFicheroKelvora() {
    if (!AjustaLeyCostes()) {
        CancelaAsistente();
        return false;
    }
    // Copied, not referenced, because the closing message needs the path after the wizard has been
    // restarted.
    const std::string ruta = dimensionado().RutaFicheroExportacion;
    if (!EscribeFicheroKelvora(ruta)) return false;
    ReiniciaAsistente();
    MsgBox("Se ha creado la red en formato Kelvora en el fichero " + ruta + " .", Icono::Informacion);
    return true;
}

namespace {

// Reintenta lets the caller try the other row layout; NoEsKelvora ends the reading at once.
enum class Lectura { Leida, Reintenta, NoEsKelvora };

bool Estado(const std::string& e, std::initializer_list<const char*> estados) {
    for (const char* s : estados)
        if (e == s) return true;
    return false;
}

// One reading of the whole file into `c` with the variant `variante`.
Lectura LeeIntento(const std::string& bytes, DatosDimensionado& c, int variante) {
    // Single fields are not checked one by one: errors gather in L.error, which is tested between
    // blocks. Counts are checked before they size a table. Unless the result is Leida, `c` may be
    // partly filled and has to be discarded.
    kelvora::Lector L(bytes);
    L.Texto(c.VersionFicheroKelvora);
    std::int16_t n = -1;
    L.Texto(c.TituloResumido);
    L.Texto(c.SubtituloTrabajo);
    L.Texto(c.NombreFicheroExportacion);
    // The head level and the line table go to fields for imported data, so the current network's
    // own values remain beside them for the comparison.
    L.Single(c.NivelCabeceraImportado);
    const bool hayN = L.Cuenta(n, 6, 2);
    L.Entero(c.OpcionCaudales);
    L.Entero(c.CampoCabecera7);
    L.Doble(c.CampoCabecera8);
    L.Texto(c.UnidadCaudal);
    L.Texto(c.CampoCabecera10);
    L.Texto(c.EstadoCalculoKelvora);
    L.Texto(c.EstadoMateriales);
    L.Texto(c.EstadoDatosEconomicos);
    L.Texto(c.TituloGeneral1);
    L.Texto(c.TituloGeneral2);
    L.Entero(c.CampoCabecera16);

    if (hayN) {
        c.NumLineasImportado = n;
        TablaLineas& t = c.LineasImportadas;
        t.Redimensiona(n + 2);
        for (std::size_t r = 0; r <= static_cast<std::size_t>(n) + 1; ++r) {
            L.Entero(t.NudoAguasArriba[r]);
            L.Entero(t.NudoAguasAbajo[r]);
            L.Single(t.CotaAguasAbajo[r]);
            L.Single(t.LongitudLinea[r]);
            L.Single(t.DemandaAguasAbajo[r]);
            L.Doble(t.CaudalLinea[r]);
        }
        if (c.OpcionCaudales == 3) {
            for (std::optional<float>* v :
                 {&c.CaudalFicticioContinuo, &c.JornadaRiego, &c.GarantiaSuministro}) {
                // Read as text first because an empty field means no value, which is not an error.
                // A number such as 1e39 is one, since a float cannot hold it.
                std::string s;
                double x = 0;
                if (!L.Texto(s)) continue;
                if (texto::Recorta(s).empty())
                    *v = std::nullopt;
                else if (kelvora::LeeNumeroPunto(s, x) && std::fabs(x) <= std::numeric_limits<float>::max())
                    *v = static_cast<float>(x);
                else
                    L.error = true; // not a number, or none a single holds
            }
            // The areas belong to the current line table (the imported copy keeps
            // them too); rows the current table lacks are read past.
            std::vector<float>& actual = c.Lineas.SuperficieAguasAbajo;
            for (std::size_t r = 0; r <= static_cast<std::size_t>(n); ++r) {
                L.Single(t.SuperficieAguasAbajo[r]);
                if (r < actual.size()) actual[r] = t.SuperficieAguasAbajo[r];
            }
        }
    }

    // Tested before L.error, so that a file of another kind is reported as such and not read a
    // second time. Past this point the materials block must be present.
    if (c.EstadoMateriales != "Definidos" || c.VersionFicheroKelvora != "VERSION 1.0")
        return Lectura::NoEsKelvora;
    if (L.error) return Lectura::Reintenta;

    // Block E.
    std::int16_t M = 0;
    L.Texto(c.TipoPresionCabecera);
    L.Single(c.PresionCabecera);
    // M and the material numbers index tables of fixed size, hence the range tests before use.
    if (!L.Entero(M) || M < 0 || M > kMaxMateriales) return Lectura::Reintenta;
    c.NumMateriales = M;
    // This is the sole difference between the variants. With M = 2, variant 1 reads 9 rows (0 to
    // 8) and the other reads 3 (0 to 2); the wrong choice shifts the fields that follow.
    c.NumFilasMateriales = static_cast<std::int16_t>(variante == 1 ? 8 : M);
    for (std::size_t k = 0; k <= static_cast<std::size_t>(c.NumFilasMateriales); ++k) {
        std::int16_t m = 0;
        if (!L.Entero(m) || m < 0 || m > kMaxMateriales || k >= c.MaterialesElegidos.size())
            return Lectura::Reintenta;
        c.MaterialesElegidos[k] = m;
        const auto im = static_cast<std::size_t>(m);
        L.Doble(c.DiametroMinimoMaterial[im]);
        L.Doble(c.DiametroMaximoMaterial[im]);
        L.Doble(c.TimbrajeMinimoMaterial[im]);
        L.Single(c.TimbrajeMaximoMaterial[im]);
    }
    for (int i = 0; i <= M; ++i) {
        const int m = i == 0 ? 0 : En(c.MaterialesElegidos, i);
        const auto im = static_cast<std::size_t>(m);
        std::int16_t T = 0;
        if (!L.Cuenta(T, 2)) return Lectura::Reintenta;
        // Nothing here forbids the same material number at two positions, so its classes are
        // emptied before being sized again.
        c.VaciaClasesMaterial(m);
        c.NumTimbrajesMaterial[im] = T;
        c.DimensionaClases(m, T);
        L.Doble(c.RugosidadMaterial[im]);
        L.Texto(c.FabricanteMaterial[im]);
        for (std::size_t j = 0; j <= static_cast<std::size_t>(T); ++j) {
            std::int16_t D = 0;
            L.Entero(c.PresionTimbraje[im][j]);
            if (!L.Cuenta(D, 3)) return Lectura::Reintenta;
            c.NumDiametrosTimbraje[im][j] = D;
        }
        for (std::size_t j = 0; j <= static_cast<std::size_t>(T); ++j) {
            const int D = c.NumDiametrosTimbraje[im][j];
            // A tube takes three fields and index 0 counts: D = 4 needs 15. Comparing with what is
            // left stops a false count from reserving memory for tubes the file does not hold.
            if (static_cast<std::size_t>(D + 1) * 3 > L.Restantes()) return Lectura::Reintenta;
            c.DimensionaDiametros(m, static_cast<int>(j), D);
            for (std::size_t k = 0; k <= static_cast<std::size_t>(D); ++k) {
                L.Doble(c.DiametroComercial[im][j][k]);
                L.Doble(c.PrecioComercial[im][j][k]);
                L.Texto(c.ReferenciaComercial[im][j][k]);
            }
        }
    }
    // Must follow the materials loop, since it needs the choices and the number of classes of the
    // reference material.
    c.MaterialReferencia = Referencia(c);
    const int Tr = Cuenta(En(c.NumTimbrajesMaterial, c.MaterialReferencia));
    c.ExponenteCoste.assign(static_cast<std::size_t>(Tr) + 1, 0.0);
    c.CoeficienteCoste.assign(static_cast<std::size_t>(Tr) + 1, 0.0);
    for (std::size_t j = 0; j <= static_cast<std::size_t>(Tr); ++j) {
        L.Doble(c.ExponenteCoste[j]);
        L.Doble(c.CoeficienteCoste[j]);
    }
    L.Doble(c.GradoSeguridadTimbrajes);
    L.Texto(c.PminNudosConcretos);
    std::int16_t p = 0;
    if (!L.Cuenta(p, 3, 2)) return Lectura::Reintenta;
    c.NumNudosPmin = p;
    c.TablaPminNudos.assign(static_cast<std::size_t>(p) + 2, {});
    for (auto& fila : c.TablaPminNudos)
        for (float& v : fila)
            L.Single(v);
    L.Doble(c.PminExtremosActiva);
    L.Doble(c.PminExtremos);
    L.Doble(c.PminConsumoActiva);
    L.Doble(c.PminConsumo);
    L.Entero(c.PminTodosActiva);
    L.Single(c.PminTodos);
    L.Single(c.VelocidadMinimaDiseno);
    L.Single(c.VelocidadMaximaDiseno);

    if (c.EstadoDatosEconomicos == "Definidos") {
        L.Single(c.PeriodoAmortizacion);
        L.Doble(c.TasaInteres);
        L.Single(c.PrecioEnergia);
        for (double& v : c.CeroEconomico)
            L.Doble(v);
        L.Entero(c.CeroEconomicoEntero);
        L.Single(c.CeroEconomicoSingle);
        L.Single(c.PresionCabecera);
        L.Single(c.HorasFuncionamiento);
        L.Doble(c.RendimientoBombeo);
    }
    // Checked here because the result blocks below are sized from counts read earlier.
    if (L.error) return Lectura::Reintenta;

    const std::string& e = c.EstadoCalculoKelvora;
    // Results cover rows 0 to n, without the lower border: 3 lines give 4 rows.
    const auto filas = static_cast<std::size_t>(n) + 1;
    // Keeps a block as unparsed texts, and reserves room just when the file still has that many
    // fields.
    auto conserva = [&](std::vector<std::string>& destino, std::size_t campos) {
        if (campos > L.Restantes()) {
            L.error = true;
            return;
        }
        destino.resize(campos);
        for (std::string& s : destino)
            L.Texto(s);
    };
    // The result blocks add up: "Elab" has the first, "Pred" the first two and "Opti" all three.
    // The leading count is read to get past it; the size comes from `filas`, so 4 rows give 26
    // texts.
    if (Estado(e, {"Elab", "Pred", "Opti"})) {
        std::int32_t cuenta = 0;
        L.Entero(cuenta);
        conserva(c.DatosElaboracion, filas * 5 + 6);
    }
    if (Estado(e, {"Pred", "Opti"}) && !L.error) {
        std::int32_t cuenta = 0;
        L.Entero(cuenta);
        if (filas * 13 + 8 > L.Restantes()) return Lectura::Reintenta;
        c.DiametroPredimensionado.assign(filas, 0.0);
        c.TimbrajePredimensionado.assign(filas, 0.0);
        c.MaterialPredimensionado.assign(filas, 0);
        c.DatosPredimensionado.clear();
        for (std::size_t r = 0; r < filas; ++r) {
            std::string s;
            double x = 0;
            float f = 0;
            // Just columns 4, 11 and 13 are kept. The others must still be read, each by its type,
            // so that the next row starts at the right field.
            for (int k = 1; k <= 13; ++k) {
                if (k == 4)
                    L.Doble(c.DiametroPredimensionado[r]);
                else if (k == 11)
                    L.Doble(c.TimbrajePredimensionado[r]);
                else if (k == 13)
                    L.Entero(c.MaterialPredimensionado[r]);
                else if (k == 5)
                    L.Texto(s);
                else if (k == 7 || k == 8)
                    L.Single(f);
                else
                    L.Doble(x);
            }
        }
        conserva(c.DatosPredimensionado, 8);
    }
    if (e == "Opti" && !L.error) {
        // Five values for each section of each row, checked against the rest of the file before
        // the tables are sized.
        if (filas * kTramosOptimos * 5 > L.Restantes()) return Lectura::Reintenta;
        c.DiametroTramoOptimo.assign(filas, {});
        c.LongitudTramoOptimo.assign(filas, {});
        c.DatoTramoOptimo.assign(filas, {});
        c.MaterialTramoOptimo.assign(filas, {});
        c.TimbrajeTramoOptimo.assign(filas, {});
        for (std::size_t r = 0; r < filas; ++r)
            for (std::size_t s = 0; s < static_cast<std::size_t>(kTramosOptimos); ++s) {
                L.Doble(c.DiametroTramoOptimo[r][s]);
                L.Single(c.LongitudTramoOptimo[r][s]);
                L.Doble(c.DatoTramoOptimo[r][s]);
                L.Doble(c.MaterialTramoOptimo[r][s]);
                L.Entero(c.TimbrajeTramoOptimo[r][s]);
            }
    }
    if (L.error) return Lectura::Reintenta;

    // The end: one more number is tolerated, and the file must end within two.
    double x = 0;
    // A failed read is good news only at the end of the file; a field that is not a number, or a
    // second extra number, asks for the other layout.
    if (!L.Doble(x)) return L.fin ? Lectura::Leida : Lectura::Reintenta;
    if (!L.Doble(x)) return L.fin ? Lectura::Leida : Lectura::Reintenta;
    return Lectura::Reintenta;
}

} // namespace

// Returns 0 when the file was read and 1 otherwise. Only a file that cannot be opened or read
// cancels the wizard; one in the wrong format just gives a message.
int LeeFicheroKelvoraComparacion(const std::string& ruta) {
    auto& d = dimensionado();
    std::string bytes;
    if (!LeeFicheroEntero(ruta, bytes)) {
        AvisoFichero("Ha habido un error en la lectura de la red en formato Kelvora");
        CancelaAsistente();
        return 1;
    }
    for (int intento = 1; intento <= 2; ++intento) {
        // Parsed into a copy: the tables change only when the whole file was read.
        DatosDimensionado c = d;
        // The copy starts from the current data, so materials and imported results of an earlier
        // file are emptied first. Fields the file does not set keep their present values.
        c.VaciaMateriales();
        c.VaciaImportados();
        const Lectura l = LeeIntento(bytes, c, d.VarianteKelvora);
        if (l == Lectura::NoEsKelvora) {
            MsgBox("El fichero '" + ruta + "' no está en formato Kelvora.", Icono::Aviso);
            return 1;
        }
        if (l == Lectura::Leida) {
            d = std::move(c);
            return 0;
        }
        // Switches the layout in the shared data, not in the copy, so the next attempt uses it and
        // a later file starts with the one that worked. From 0 the attempts use 0, which reads M
        // rows, and then 1.
        d.VarianteKelvora = static_cast<std::int16_t>(d.VarianteKelvora == 1 ? 2 : 1);
    }
    MsgBox("El fichero no está en formato Kelvora.", Icono::Aviso);
    return 1;
}

} // namespace ombrex::varsdi1
