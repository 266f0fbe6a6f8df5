/*
 * Turns the alarm bands typed in the window into a configuration, moves that configuration to and
 * from its binary file, and tests calculated results against it. The functions share the one
 * EstadoAlarm() object, which holds the configuration, the window's controls, the per-component
 * counters and the saved-states file. VerificaAlarmas runs a whole test through a short-lived
 * Prueba object, which writes the report, counts and keeps the verdict. The painters' functions
 * judge one value at a time with the same band rule and write nothing. DimensionaInfracciones has
 * to run for the current network before the counters can count, because slots outside the vector
 * are skipped.
 */
#include "ConfiguracionAlarmas.h"

#include "Ajustes.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "FicheroSeguro.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "Mascaras.h"
#include "NUMEROS.h"
#include "Texto.h"
#include "ficheros_binario.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ombrex::Alarmas {

// A local static, so the state is built at the first call and the same object is handed out for
// the rest of the program.
EstadoAlarmas& EstadoAlarm() {
    static EstadoAlarmas e;
    return e;
}

namespace {

void Fallo(const std::string& texto) {
    Ui().Pita();
    MsgBox(texto, Icono::Aviso, "Atención");
}

} // namespace

// Works in two passes: the rows are parsed into local arrays first, and `c` is written only once
// all of them hold. For example, a bad maximum in row 4 gives campoMal 9, and a maximum not above
// the minimum in that row gives -5.
bool CompruebaAlarmas(const FormularioAlarmas& f, ConfiguracionAlarmas& c, int* campoMal) {
    std::array<float, NumTipos> mini{}, maxi{};
    for (int k = 0; k < NumTipos; ++k) {
        // The texts of an unchecked row are not read at all, so leftovers in them cannot block the
        // window; the row is stored as 0 and 0.
        if (!f.Al[k]) continue;
        const std::string* textos[2] = {&f.Mini[k], &f.Maxi[k]};
        float valores[2] = {0, 0};
        for (int j = 0; j < 2; ++j) {
            const auto v = NUMEROS::LeeNumero(*textos[j]);
            std::string fallo;
            // Zero is accepted. Only the node pressure may be negative, because it is the one
            // magnitude tested with its sign; the others are compared by absolute value.
            if (!v || !std::isfinite(*v))
                fallo = "Número no válido";
            else if (*v < 0 && k != PresionNodos)
                fallo = "No se admite un valor negativo. El chequeo se realiza con el valor absoluto.";
            if (!fallo.empty()) {
                if (campoMal) *campoMal = 2 * k + j;
                Fallo(fallo);
                return false;
            }
            valores[j] = *v;
        }
        // Equal bounds are refused too: 2 and 2 fail, 2 and 2.1 pass.
        if (!(valores[1] > valores[0])) {
            if (campoMal) *campoMal = -(k + 1);
            Fallo("El valor máximo debe ser mayor que el mínimo");
            return false;
        }
        mini[k] = valores[0];
        maxi[k] = valores[1];
    }
    for (int k = 0; k < NumTipos; ++k) {
        c.Activa[k] = f.Al[k] ? 1 : 0;
        c.Minimo[k] = f.Al[k] ? mini[k] : 0.0f;
        c.Maximo[k] = f.Al[k] ? maxi[k] : 0.0f;
    }
    c.Desbordados = f.Desbordados ? 1 : 0;
    c.NivelesBalsas = f.NivelesBalsas ? 1 : 0;
    c.Cavitacion = f.Cavitacion ? 1 : 0;
    return true;
}

// Only a stored value of exactly 1 checks a row; an inactive one gets empty texts rather than
// zeros. The other option checks are not touched here: LeeBytesAlarmas sets them itself.
void PonValoresAlarmas(const ConfiguracionAlarmas& c, FormularioAlarmas& f) {
    for (int k = 0; k < NumTipos; ++k) {
        f.Al[k] = c.Activa[k] == 1;
        f.Mini[k] = f.Al[k] ? mascara::General(c.Minimo[k]) : std::string();
        f.Maxi[k] = f.Al[k] ? mascara::General(c.Maximo[k]) : std::string();
    }
    f.Desbordados = c.Desbordados != 0;
}

// In the graphs' bands true is -1, not 1, so the flags are translated instead of copied. Rows need
// exactly 1 to count as active, while the three options take any nonzero value.
void CopiaBandasAlarma(const ConfiguracionAlarmas& c, RegBandasAlarma& b) {
    for (int k = 0; k < NumTipos; ++k) {
        b.Activa[k] = c.Activa[k] == 1 ? -1 : 0;
        b.Maximo[k] = c.Maximo[k];
        b.Minimo[k] = c.Minimo[k];
    }
    b.Desbordados = c.Desbordados ? -1 : 0;
    b.NivelesBalsas = c.NivelesBalsas ? -1 : 0;
    b.Cavitacion = c.Cavitacion ? -1 : 0;
}

// The layout is a 4-byte stamp, seven rows of 2 + 4 + 4 bytes and four 2-byte options: 4 + 70 + 8
// = 82. The maximum goes before the minimum, and LeeBytesAlarmas must read in this same order. The
// last three options are taken from the window's checks, the overflow one from `c`.
std::string BytesAlarmas(const ConfiguracionAlarmas& c, const FormularioAlarmas& f) {
    binario::Escritor w;
    w.Single(VersionFicheroAlarmas);
    for (int k = 0; k < NumTipos; ++k) {
        w.Entero16(c.Activa[k]);
        w.Single(c.Maximo[k]);
        w.Single(c.Minimo[k]);
    }
    w.Entero16(c.Desbordados);
    w.Entero16(f.NivelesBalsas ? 1 : 0);
    w.Entero16(f.GuardarCasosCriticos ? 1 : 0);
    w.Entero16(f.Cavitacion ? 1 : 0);
    return w.Datos();
}

// Everything is read into locals first, so data that end too soon or hold a bad bound leave both
// `c` and `f` as they were.
bool LeeBytesAlarmas(std::string_view datos, ConfiguracionAlarmas& c, FormularioAlarmas& f) {
    try {
        binario::Lector l(datos);
        const float sello = l.Single();
        // Files stamped 34 or 35 hold seven kinds; older ones six, unless the
        // file has the length of the seven-kind layout with every option.
        const bool siete = sello == 34.0f || sello == 35.0f || datos.size() == 82;
        // The cavitation field is the last one and a file stamped 34 lacks it: 4 + 70 + 6 = 80
        // bytes. A file of 82 bytes with some other stamp is taken to have it.
        const bool cavitacion = sello == 35.0f || (siete && sello != 34.0f);
        ConfiguracionAlarmas n;
        const int tipos = siete ? 7 : 6;
        // With six kinds, row 6 keeps its initial zeros and so comes out inactive.
        for (int k = 0; k < tipos; ++k) {
            n.Activa[k] = l.Entero16();
            n.Maximo[k] = l.Single();
            n.Minimo[k] = l.Single();
            // A bound that is NaN would make every comparison false and silence its alarm, so it
            // is rejected in the same way as a short file.
            if (!std::isfinite(n.Maximo[k]) || !std::isfinite(n.Minimo[k]))
                throw binario::ErrorLectura("cota no válida");
        }
        n.Desbordados = l.Entero16();
        const std::int16_t niveles = l.Entero16();
        const std::int16_t guardar = l.Entero16();
        const std::int16_t cav = cavitacion ? l.Entero16() : std::int16_t{0};
        n.NivelesBalsas = niveles != 0;
        n.Cavitacion = cav != 0;
        // From here on nothing reads the data any more, so `c` and `f` change together or not at
        // all.
        c = n;
        f.NivelesBalsas = niveles != 0;
        f.GuardarCasosCriticos = guardar != 0;
        f.Cavitacion = cav != 0;
        return true;
    } catch (const binario::ErrorLectura&) {
        return false;
    }
}

namespace {

void NoSePudoAbrir(const std::filesystem::path& ruta, int numero, const std::string& descripcion) {
    Ui().Pita();
    MsgBox("No se pudo abrir.\n Error " + std::to_string(numero) + " " + descripcion + "\n" + ruta.string());
}

} // namespace

// Writes the shared state, not the arguments of a window. Any answer but yes leaves the existing
// file alone and returns false, just as a failed write does.
bool GuardaConfiguracionAlarmas(const std::filesystem::path& ruta) {
    EstadoAlarmas& e = EstadoAlarm();
    std::error_code ec;
    if (std::filesystem::exists(ruta, ec) &&
        Ui().Pregunta("El fichero " + ruta.string() + " ya existe. ¿Deseas reemplazarlo?", "Atención",
                      Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return false;
    std::string error;
    if (!EscribeFicheroSeguro(ruta, BytesAlarmas(e.Configuracion, e.Formulario), &error)) {
        MsgBox("No se pudo escribir el fichero " + ruta.string() + "\n" + error, Icono::Error);
        return false;
    }
    return true;
}

bool LeeConfiguracionAlarmas(const std::filesystem::path& ruta) {
    EstadoAlarmas& e = EstadoAlarm();
    std::string datos, error;
    // Cleared so that an error left by an earlier call is not reported as the cause of this one;
    // if the read fails without setting it, ENOENT is shown.
    errno = 0;
    if (!LeeFicheroEntero(ruta, datos, &error)) {
        NoSePudoAbrir(ruta, errno ? errno : ENOENT, error);
        return false;
    }
    if (!LeeBytesAlarmas(datos, e.Configuracion, e.Formulario)) {
        NoSePudoAbrir(ruta, 62, "La entrada ha sobrepasado el final del archivo o no es válida");
        return false;
    }
    // The bytes only set the configuration and three option checks; the rows' texts and the
    // overflow check still have to be brought into line with them.
    PonValoresAlarmas(e.Configuracion, e.Formulario);
    return true;
}

// ---- The test ----------------------------------------------------------------

BloquesInfraccion Bloques(const Red& r) {
    // Each block starts where the one before ends, and element i (from 1) of a block has the slot
    // start + i - 1. With 10 consumption nodes, 3 hydrants, 2 emitters and 20 pipes, the blocks
    // start at 0, 10, 13, 15 and 35, so pipe 1 is slot 15.
    BloquesInfraccion b{};
    b.Consumo = 0;
    b.Hidrante = b.Consumo + r.NumNodosConsumoConocido;
    b.Emisor = b.Hidrante + r.NumHidrantes;
    b.Tubo = b.Emisor + r.NumEmisores;
    b.Bomba = b.Tubo + r.NumConducciones;
    b.Valvula = b.Bomba + r.NumBombas;
    b.Total = b.Valvula + r.NumValvulasRegulacion;
    return b;
}

// The assignment also resets counts from an earlier series. It must be repeated when the number of
// components changes, since the slots are worked out anew from the network at each test.
void DimensionaInfracciones(const Red& r) {
    EstadoAlarm().Infracciones.assign(static_cast<std::size_t>(Bloques(r).Total), 0);
}

const char* const AvisoListadoLleno =
    "Imposible mostrar el informe completo en esta ventana.\r\nPara acceder al informe completo mediante un "
    "fichero\r\nde texto pulse el botón Guardar Informe Completo.\r\n\r\n";

// The first line that does not fit replaces all the text gathered so far by the notice, and later
// lines are dropped while the notice stands. With 64990 characters held, a line of 20 triggers it.
// The caller starts afresh by emptying `listado`.
void AnadeAListado(std::string& listado, const std::string& linea) {
    if (listado == AvisoListadoLleno) return;
    if (listado.size() + linea.size() > CapacidadListado)
        listado = AvisoListadoLleno;
    else
        listado += linea;
}

namespace {

// One run of the test: it holds references to the network and the bands, so both must outlive it,
// and its first-violation flag makes it usable for a single pass only.
class Prueba {
  public:
    Prueba(Red& r, const ConfiguracionAlarmas& c) : r_(r), c_(c) {
        modo_ = estado().ModoCalculo;
        prefijo_ = modo_ == 1 || modo_ == 2 ? "Pase " + formato::Entero(EstadoCalc().PasTot) + " -  " : "";
    }

    // The bounds belong to the band: with 0.5 to 2, both 0.5 and 2 pass and 2.01 is out.
    bool Fuera(int k, float x) const { return x < c_.Minimo[k] || x > c_.Maximo[k]; }
    bool Activa(int k) const { return c_.Activa[k] == 1; }

    // The line is put together in one buffer kept across lines: a series tests
    // every element after every pass, and most passes break many bands.
    template <class... Piezas> void Infraccion(int ranura, const Piezas&... piezas) {
        EstadoAlarmas& e = EstadoAlarm();
        linea_.assign(prefijo_);
        (linea_.append(piezas), ...);
        // Length of the line without its line end: the saved state takes the text up to here,
        // while the report and the hook take the line with CR LF.
        const std::size_t texto = linea_.size();
        linea_.append("\r\n");
        // A component out of two bands, such as a pipe by velocity and by unit head loss, adds 2
        // to its slot in one pass. A slot outside the vector is left uncounted, but its line is
        // still reported.
        if ((modo_ == 1 || modo_ == 2) && ranura >= 0 &&
            static_cast<std::size_t>(ranura) < e.Infracciones.size())
            ++e.Infracciones[static_cast<std::size_t>(ranura)];
        EstadoCalc().InformeAlarmas += linea_;
        LlamaGancho(Ganchos().AnadeListadoAlarmas, linea_);
        // In mode 1 the flag drops after the first violation, so NuAl rises by one per pass and at
        // most one state is saved for it. In the other modes the flag stays up and NuAl rises with
        // each line.
        if (!primera_) return;
        resultado_ = 0;
        ++EstadosRed().NuAl;
        if (modo_ == 1) {
            if (e.Formulario.GuardarCasosCriticos && e.Fichero.Abierto()) {
                // The count just raised is also the number of the saved state, so it must be read
                // after the increment.
                const int n = EstadosRed().NuAl;
                if (!e.Fichero.Guarda(n, r_, linea_.substr(0, texto), n, ajustes().DefDota))
                    MsgBox("No se pudo escribir el fichero " + RutaEstados().string(), Icono::Error);
            }
            primera_ = false;
        }
    }
    int Resultado() const { return resultado_; }

  private:
    Red& r_;
    const ConfiguracionAlarmas& c_;
    int modo_ = 0;
    std::string prefijo_, linea_;
    bool primera_ = true;
    int resultado_ = 1;
};

std::string Id(const TextoId& id) {
    return id.Recortado();
}
std::string X(float v) {
    return mascara::General(v);
}

} // namespace

// Goes through one kind of alarm after another, so a component out of two bands appears twice in
// the report, in separate places. Each active kind compares by absolute value except pressure, yet
// prints the signed value.
int VerificaAlarmas() {
    Red& r = red();
    const ConfiguracionAlarmas& c = EstadoAlarm().Configuracion;
    const BloquesInfraccion b = Bloques(r);
    Prueba p(r, c);
    if (p.Activa(VelocidadTubos))
        for (int i = 1; i <= r.NumConducciones; ++i) {
            const auto& t = r.Conducciones[i];
            if (p.Fuera(VelocidadTubos, std::fabs(t.Velocidad)))
                p.Infraccion(b.Tubo + i - 1, "Conducción ", Id(t.Id), ":  Velocidad = ", X(t.Velocidad),
                             " m/s");
        }
    if (p.Activa(PerdidaUnitariaTubos))
        for (int i = 1; i <= r.NumConducciones; ++i) {
            const auto& t = r.Conducciones[i];
            // A pipe of length 0 has no head loss per length to test.
            if (t.Longitud == 0) continue;
            // Loss per unit of length: a loss of 3 over a length of 600 gives 0.005, and that
            // quotient, not the total loss, is what the band holds and the line prints.
            const float x = t.PérdidaCarga / t.Longitud;
            if (p.Fuera(PerdidaUnitariaTubos, std::fabs(x)))
                p.Infraccion(b.Tubo + i - 1, "Conducción ", Id(t.Id), ":  Pérd.Carga/Long. = ", X(x));
        }
    if (p.Activa(VelocidadBombas))
        for (int i = 1; i <= r.NumBombas; ++i) {
            const auto& t = r.Bombas[i];
            if (p.Fuera(VelocidadBombas, std::fabs(t.Velocidad)))
                p.Infraccion(b.Bomba + i - 1, "Bomba ", Id(t.Id), ":  Velocidad = ", X(t.Velocidad), " m/s");
        }
    if (p.Activa(VelocidadValvulas))
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
            const auto& t = r.ValvulasRegulacion[i];
            if (p.Fuera(VelocidadValvulas, std::fabs(t.Velocidad)))
                p.Infraccion(b.Valvula + i - 1, "Válvula ", Id(t.Id), ":  Velocidad = ", X(t.Velocidad),
                             " m/s");
        }
    if (p.Activa(PresionNodos)) {
        // Generic because the two node arrays have different element types. The pressure is the
        // head less the ground level, kept with its sign: a head of 85 at level 60 gives 25 mca.
        auto presion = [&](const auto& nodos, int cuantos, int ranura) {
            for (int i = 1; i <= cuantos; ++i) {
                const auto& n = nodos[i];
                const float x = n.AltPiezCalc - n.Cota;
                if (p.Fuera(PresionNodos, x))
                    p.Infraccion(ranura + i - 1, "Nodo ", Id(n.Id), ":  Presión = ", X(x), " mca");
            }
        };
        presion(r.NodosConsumoConocido, r.NumNodosConsumoConocido, b.Consumo);
        presion(r.Hidrantes, r.NumHidrantes, b.Hidrante);
    }
    if (p.Activa(CaudalNodos)) {
        for (int i = 1; i <= r.NumHidrantes; ++i) {
            const auto& n = r.Hidrantes[i];
            if (p.Fuera(CaudalNodos, std::fabs(n.ConsumoCalc)))
                p.Infraccion(b.Hidrante + i - 1, "Nodo ", Id(n.Id), ":  Caudal = ", X(n.ConsumoCalc),
                             " m3/s");
        }
        for (int i = 1; i <= r.NumEmisores; ++i) {
            const auto& n = r.Emisores[i];
            // An emitter is reported by the name of its pipe; an index outside the pipes leaves
            // the name empty instead of reading past the array.
            const int t = n.IndConduccion;
            const std::string id =
                t >= 1 && t <= r.NumConducciones ? Id(r.Conducciones[t].Id) : std::string();
            if (p.Fuera(CaudalNodos, std::fabs(n.ConsumoCalc)))
                p.Infraccion(b.Emisor + i - 1, "Emisor ", id, ":  Caudal = ", X(n.ConsumoCalc), " m3/s");
        }
    }
    if (c.Desbordados) {
        for (int i = 1; i <= r.NumHidrantes; ++i) {
            const auto& n = r.Hidrantes[i];
            // Only a regulating hydrant that delivers something, but less than its demand, counts.
            // With a demand of 0.02, a flow of 0.012 is reported, while 0 and 0.02 are not.
            if (n.Regulación == 1 && n.ConsumoCalc > 0 && n.ConsumoCalc < n.Demanda)
                p.Infraccion(b.Hidrante + i - 1, "Hidrante ", Id(n.Id), " desbordado");
        }
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
            const auto& n = r.NodosConsumoConocido[i];
            // A known consumption always has its flow, so the shortfall shows in the pressure: a
            // set pressure of 30 with a head of 85 at level 60 is reported, as 30 > 25.
            if (n.Regulación == 1 && n.Demanda > 0 && n.PresiónConsigna > n.AltPiezCalc - n.Cota)
                p.Infraccion(b.Consumo + i - 1, "Nodo ", Id(n.Id), " desbordado");
        }
    }
    return p.Resultado();
}

bool GuardaInforme(const std::filesystem::path& ruta) {
    std::string error;
    // The variable may share its name with the namespace, since a name before :: is looked up
    // among namespaces and types only. The report's lines already end in CR LF; one more is added
    // at the end.
    const std::string texto = texto::AWin1252(EstadoCalc().InformeAlarmas + "\r\n");
    if (!EscribeFicheroSeguro(ruta, texto, &error)) {
        MsgBox("No se pudo escribir el fichero " + ruta.string() + "\n" + error, Icono::Error);
        return false;
    }
    return true;
}

// ---- Painters' tests -----------------------------------------------------------

namespace {

// The same band rule as Prueba's, bounds included, but read from the shared configuration at each
// call, so a new configuration shows at the next painting.
bool Marca(int k, float valor) {
    const ConfiguracionAlarmas& c = EstadoAlarm().Configuracion;
    return c.Activa[k] == 1 && (valor < c.Minimo[k] || valor > c.Maximo[k]);
}

} // namespace

// For variable 2 `valor` is the total head loss, divided here as in VerificaAlarmas so that the
// map and the report agree. A length of 0 is not marked, and neither is a pipe while some other
// variable is shown.
bool AlarmaTubo(float valor, float longitud, int variableElementos) {
    if (variableElementos == 1) return Marca(VelocidadTubos, std::fabs(valor));
    if (variableElementos == 2) {
        if (longitud == 0) return false;
        return Marca(PerdidaUnitariaTubos, std::fabs(valor / longitud));
    }
    return false;
}

bool AlarmaBomba(float valor, int variableElementos) {
    return variableElementos == 1 && Marca(VelocidadBombas, std::fabs(valor));
}

bool AlarmaValvula(float valor, int variableElementos) {
    return variableElementos == 1 && Marca(VelocidadValvulas, std::fabs(valor));
}

// The maximum is tested on the first section alone and the minimum on the last. Sections are one
// more than subnodes: 4 subnodes give 5.
bool AlarmaGotero(const Red& r, int indice) {
    const ConfiguracionAlarmas& c = EstadoAlarm().Configuracion;
    if (c.Activa[VelocidadGoteros] != 1 || indice < 1 || indice > r.NumConsumosEnRuta) return false;
    const auto& g = r.ConsumosEnRuta[indice];
    const int tramos = g.NumSubnodos + 1;
    // The sections may not be dimensioned for this lateral; without this test the accesses below
    // would go past the array.
    if (g.Subelementos.Ultimo() < tramos || tramos < 1) return false;
    if (std::fabs(g.Subelementos[1].VelocidadCalc) > c.Maximo[VelocidadGoteros]) return true;
    // The lower bound is the velocity at the lateral's end.
    const auto& u = g.Subelementos[tramos];
    const double d = u.DiametroInterior;
    if (d <= 0) return false;
    // Flow over the circular area: 0.0001 through a diameter of 0.016 gives about 0.50. The
    // diameter was checked above because a 0 would divide by zero.
    const double v = u.CaudalSalida / (3.14159 * d * d / 4.0);
    return std::fabs(v) < c.Minimo[VelocidadGoteros];
}

// Pairs each node kind with the same magnitudes VerificaAlarmas tests: pressure with its sign,
// flow by absolute value. A known consumption has no flow alarm and an emitter no pressure alarm,
// so those pairs return false.
bool AlarmaNodo(float valor, int tipo, int variableNodos) {
    namespace T = CodigoTipoNodo;
    if ((tipo == T::NodoConsumoConocido || tipo == T::Hidrante) && variableNodos == 2)
        return Marca(PresionNodos, valor);
    if ((tipo == T::Hidrante || tipo == T::Emisor) && variableNodos == 0)
        return Marca(CaudalNodos, std::fabs(valor));
    return false;
}

} // namespace ombrex::Alarmas
