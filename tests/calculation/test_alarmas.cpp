// Alarm bands, their file, the alarm test with its report and the painters' tests.
#include "ConfiguracionAlarmas.h"
#include "EstadoCalculo.h"
#include "FicheroSeguro.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ficheros_binario.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace A = ombrex::Alarmas;
namespace T = CodigoTipoNodo;

namespace {

// Starts each test from an empty network and empty alarm state, with the lines sent to the alarm
// list gathered in `listado`. The hook is set after RedVacia, which resets the hooks.
class Alarma : public ::testing::Test {
  protected:
    void SetUp() override {
        RedVacia();
        A::EstadoAlarm() = {};
        A::EstadosRed() = {};
        Ganchos().AnadeListadoAlarmas = [this](const std::string& l) { listado += l; };
    }
    // Turns on kind k (0 to 6) in the shared configuration, the one VerificaAlarmas and the
    // painters' tests work from. Bounds are stored as given, with none of the checks that
    // CompruebaAlarmas makes.
    void Banda(int k, float min, float max) {
        auto& c = A::EstadoAlarm().Configuracion;
        c.Activa[k] = 1;
        c.Minimo[k] = min;
        c.Maximo[k] = max;
    }
    UiGuion ui;
    std::string listado;
};

// ---- Settings ------------------------------------------------------------------

TEST_F(Alarma, TheRowsAreCheckedBeforeTheyAreStored) {
    // In these cases the field at fault is 2k for a minimum and 2k + 1 for a maximum, so row 5's
    // maximum is 11; a pair in the wrong order gives -(k + 1), so row 3 is -4. Equal bounds are
    // refused too. Row 4 accepts -10 where rows 0 and 1 refuse a negative.
    struct Caso {
        int k;
        const char *min, *max;
        int campo; // -100: accepted
        const char* mensaje;
    } casos[] = {
        {0, "", "", 0, "Número no válido"},
        {0, "-1", "2", 0, "No se admite un valor negativo. El chequeo se realiza con el valor absoluto."},
        {1, "0,5", "-2", 3, "No se admite un valor negativo. El chequeo se realiza con el valor absoluto."},
        {4, "-10", "40", -100, ""},
        {3, "2", "2", -4, "El valor máximo debe ser mayor que el mínimo"},
        {5, "0,1", "abc", 11, "Número no válido"},
        {6, "0,2", "1,5", -100, ""},
    };
    for (const auto& c : casos) {
        A::FormularioAlarmas f;
        f.Al[c.k] = true;
        f.Mini[c.k] = c.min;
        f.Maxi[c.k] = c.max;
        f.Cavitacion = true;
        A::ConfiguracionAlarmas conf, antes;
        // Row 2 is on beforehand and unticked in the form, so an accepted form has to turn it off
        // and a refused one has to leave it on.
        conf.Activa[2] = 1;
        antes = conf;
        // The accepted cases expect this same -100 back, so success must leave the field number
        // untouched.
        int campo = -100;
        // Emptied for each case, so that the count of one message below refers to this case alone.
        ui.dichos.clear();
        const bool ok = A::CompruebaAlarmas(f, conf, &campo);
        EXPECT_EQ(ok, c.campo == -100) << c.k << " " << c.min << " " << c.max;
        EXPECT_EQ(campo, c.campo);
        if (ok) {
            EXPECT_EQ(conf.Activa[c.k], 1);
            EXPECT_EQ(conf.Activa[2], 0); // unchecked rows are off with bounds 0
            EXPECT_EQ(conf.Cavitacion, 1);
            EXPECT_TRUE(ui.dichos.empty());
        } else {
            EXPECT_EQ(conf, antes);
            ASSERT_EQ(ui.dichos.size(), 1u);
            EXPECT_EQ(ui.dichos[0].texto, c.mensaje);
            EXPECT_EQ(ui.dichos[0].titulo, "Atención");
        }
    }
}

TEST_F(Alarma, TheConfigurationIsShownAndCopiedToTheBands) {
    Banda(4, -5, 40);
    A::EstadoAlarm().Configuracion.Desbordados = 1;
    A::FormularioAlarmas f;
    // Row 0 gets leftovers in the form while its band is off, to see that showing a configuration
    // also blanks the rows it does not use.
    f.Al[0] = true;
    f.Mini[0] = "1";
    A::PonValoresAlarmas(A::EstadoAlarm().Configuracion, f);
    EXPECT_FALSE(f.Al[0]);
    EXPECT_EQ(f.Mini[0], "");
    EXPECT_TRUE(f.Al[4]);
    EXPECT_EQ(f.Mini[4], "-5");
    EXPECT_EQ(f.Maxi[4], "40");
    EXPECT_TRUE(f.Desbordados);
    RegBandasAlarma b;
    A::CopiaBandasAlarma(A::EstadoAlarm().Configuracion, b);
    // A flag held as 1 in the configuration becomes -1 in the record of bands; off is 0 in both.
    EXPECT_EQ(b.Activa[4], -1);
    EXPECT_EQ(b.Activa[0], 0);
    EXPECT_EQ(b.Desbordados, -1);
}

// ---- The alarm file --------------------------------------------------------------

std::string Fichero(float sello, int tipos, int opciones) {
    // Builds a file by hand so that stamp and layout can disagree. It takes 4 bytes of stamp, 10
    // for each kind (flag, maximum, minimum) and 2 for each option: seven kinds and four options
    // make 82 bytes, six and three make 70. The maximum comes before the minimum, and kind k gets
    // 10 + k and k.
    binario::Escritor w;
    w.Single(sello);
    for (int k = 0; k < tipos; ++k) {
        w.Entero16(1);
        w.Single(10.0f + k);
        w.Single(static_cast<float>(k));
    }
    for (int i = 0; i < opciones; ++i)
        w.Entero16(1);
    return w.Datos();
}

TEST_F(Alarma, TheFileIsStampedThirtyFiveAndReadsBackWhole) {
    A::ConfiguracionAlarmas c;
    for (int k = 0; k < 7; ++k) {
        c.Activa[k] = 1;
        c.Minimo[k] = 0.5f * k;
        c.Maximo[k] = 3.0f + k;
    }
    c.Desbordados = 1;
    A::FormularioAlarmas f;
    // The pond, critical case and cavitation options are taken from the form, while the overflow
    // flag is set in the configuration.
    f.NivelesBalsas = false;
    f.GuardarCasosCriticos = true;
    f.Cavitacion = true;
    const std::string b = A::BytesAlarmas(c, f);
    ASSERT_EQ(b.size(), 82u);
    EXPECT_EQ(binario::Lector(b).Single(), 35.0f);
    A::ConfiguracionAlarmas leida;
    A::FormularioAlarmas g;
    ASSERT_TRUE(A::LeeBytesAlarmas(b, leida, g));
    // Cavitation was set only in the form, but reading puts it in the configuration as well, so
    // the expected value needs it before the comparison.
    c.Cavitacion = 1;
    EXPECT_EQ(leida, c);
    EXPECT_FALSE(g.NivelesBalsas);
    EXPECT_TRUE(g.GuardarCasosCriticos);
    EXPECT_TRUE(g.Cavitacion);
}

// The stamp decides whether cavitation is read: 34 with four options still gives it off, while 35
// and 36 give it on. Stamps 30 and 33 carry six kinds, and 34 is read with either three or four
// options.
TEST_F(Alarma, OlderLayoutsReadByStampAndLength) {
    struct Caso {
        float sello;
        int tipos, opciones;
        bool septimo, cavitacion;
    } casos[] = {{33, 6, 3, false, false}, {34, 7, 4, true, false}, {34, 7, 3, true, false},
                 {35, 7, 4, true, true},   {36, 7, 4, true, true},  {30, 6, 3, false, false}};
    for (const auto& c : casos) {
        A::ConfiguracionAlarmas leida;
        // Kind 6 starts with leftovers, so a six-kind file must clear it, not merely skip it.
        leida.Activa[6] = 1;
        leida.Maximo[6] = 9;
        A::FormularioAlarmas f;
        ASSERT_TRUE(A::LeeBytesAlarmas(Fichero(c.sello, c.tipos, c.opciones), leida, f)) << c.sello;
        EXPECT_EQ(leida.Activa[5], 1);
        // 15 is 10 + 5, the maximum Fichero writes for kind 5; kind 6 gets 16 in the same way.
        EXPECT_EQ(leida.Maximo[5], 15.0f);
        EXPECT_EQ(leida.Activa[6], c.septimo ? 1 : 0) << c.sello;
        EXPECT_EQ(leida.Maximo[6], c.septimo ? 16.0f : 0.0f);
        EXPECT_EQ(f.Cavitacion, c.cavitacion) << c.sello;
        EXPECT_EQ(leida.Cavitacion, c.cavitacion ? 1 : 0);
        EXPECT_TRUE(f.NivelesBalsas);
        EXPECT_TRUE(f.GuardarCasosCriticos);
    }
}

TEST_F(Alarma, ACutCorruptOrUnboundedFileChangesNothing) {
    A::ConfiguracionAlarmas c;
    c.Activa[1] = 1;
    c.Maximo[1] = 0.02f;
    A::FormularioAlarmas f;
    const std::string b = A::BytesAlarmas(c, f);
    const A::ConfiguracionAlarmas antes = c;
    // Every proper prefix of the 82 bytes is tried, the empty one included; each must be refused
    // with the configuration unchanged.
    for (std::size_t n = 0; n < 82; ++n) {
        // 70 bytes of a six-kind file are not an answer here: the stamp says seven.
        A::ConfiguracionAlarmas x = antes;
        A::FormularioAlarmas g;
        EXPECT_FALSE(A::LeeBytesAlarmas(b.substr(0, n), x, g)) << n;
        EXPECT_EQ(x, antes);
    }
    // Each byte is replaced in turn by three values. A changed file may still be readable, so
    // acceptance is no failure; what must hold is that no accepted bound is infinite or NaN.
    for (std::size_t i = 0; i < b.size(); ++i)
        for (unsigned char v : {0x00, 0x80, 0xFF}) {
            std::string d = b;
            d[i] = static_cast<char>(v);
            A::ConfiguracionAlarmas x;
            A::FormularioAlarmas g;
            if (A::LeeBytesAlarmas(d, x, g)) {
                for (int k = 0; k < 7; ++k)
                    ASSERT_TRUE(std::isfinite(x.Maximo[k]) && std::isfinite(x.Minimo[k]));
            }
        }
    std::string inf = b;
    binario::Escritor w;
    w.Single(std::numeric_limits<float>::infinity());
    // Offset 6 is past the 4-byte stamp and the 2-byte flag of kind 0, so this puts infinity in
    // that kind's maximum.
    inf.replace(6, 4, w.Datos());
    A::ConfiguracionAlarmas x = antes;
    A::FormularioAlarmas g;
    EXPECT_FALSE(A::LeeBytesAlarmas(inf, x, g));
    EXPECT_EQ(x, antes);
}

TEST_F(Alarma, TheFileCommandsSayWhatWentWrongAndKeepTheOldFile) {
    // The process number in the name keeps tests running side by side in one folder off each
    // other's file.
    const std::string ruta = "alarmas_" + std::to_string(::getpid()) + ".alm";
    Banda(0, 0.5f, 2);
    A::EstadoAlarm().Formulario.Cavitacion = true;
    ASSERT_TRUE(A::GuardaConfiguracionAlarmas(ruta));
    // The state is emptied so that the values checked next can only have come from the file.
    A::EstadoAlarm() = {};
    ASSERT_TRUE(A::LeeConfiguracionAlarmas(ruta));
    EXPECT_EQ(A::EstadoAlarm().Configuracion.Maximo[0], 2.0f);
    EXPECT_TRUE(A::EstadoAlarm().Formulario.Al[0]);
    EXPECT_EQ(A::EstadoAlarm().Formulario.Maxi[0], "2");
    EXPECT_TRUE(A::EstadoAlarm().Formulario.Cavitacion);

    // Writing over it asks first; "No" keeps the old file.
    ui.respuestas = {Respuesta::No};
    EXPECT_FALSE(A::GuardaConfiguracionAlarmas(ruta));
    EXPECT_EQ(ui.Ultimo(), "El fichero " + ruta + " ya existe. ¿Deseas reemplazarlo?");
    EXPECT_EQ(ui.dichos.back().titulo, "Atención");
    // Five bytes are too short for any layout, so the read must fail and leave the loaded
    // configuration as it was.
    std::ofstream(ruta, std::ios::binary) << "corto";
    const A::ConfiguracionAlarmas antes = A::EstadoAlarm().Configuracion;
    EXPECT_FALSE(A::LeeConfiguracionAlarmas(ruta));
    // A search backwards from position 0 matches only at the start, so the rest of the message is
    // left open.
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo abrir.\n Error 62", 0), 0u);
    EXPECT_EQ(A::EstadoAlarm().Configuracion, antes);
    std::filesystem::remove(ruta);

    EXPECT_FALSE(A::GuardaConfiguracionAlarmas("no_hay_carpeta/x.alm"));
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo escribir el fichero no_hay_carpeta/x.alm", 0), 0u);
}

// ---- The test ----------------------------------------------------------------------

class PruebaAlarmas : public Alarma {
  protected:
    // Lays out a chain of reservoir, CC1, HID1 and emitter, and writes the results in by hand, so
    // no solver runs. The pipes are numbered as they are made: TU1 is 1, TU2 is 2 and the
    // emitter's own TEM is 3. The base SetUp goes first because it empties the network.
    void SetUp() override {
        Alarma::SetUp();
        const int e = Embalse("EMB1", 80);
        const int c = ConsumoConocido("CC1", 10, 0.01f);
        const int h = Hidrante("HID1", 20, 0.02f);
        Tubo("TU1", T::Embalse, e, T::NodoConsumoConocido, c, 100);
        Tubo("TU2", T::NodoConsumoConocido, c, T::Hidrante, h, 0);
        Emisor("TEM", T::Hidrante, h, 5, 0.1f, 0.5f);
        auto& r = red();
        r.Conducciones[1].Velocidad = -2.5f;
        r.Conducciones[2].Velocidad = 1.0f;
        r.Conducciones[3].Velocidad = 1.0f;
        r.NodosConsumoConocido[1].AltPiezCalc = 7; // pressure -3
        r.Hidrantes[1].AltPiezCalc = 50;           // pressure 30
        r.Hidrantes[1].ConsumoCalc = 0;
        r.Emisores[1].ConsumoCalc = -0.0004f;
    }
};

TEST_F(PruebaAlarmas, NothingActiveFindsNothing) {
    // The test answers 1 when it finds no alarm and 0 when it finds one.
    EXPECT_EQ(A::VerificaAlarmas(), 1);
    EXPECT_EQ(EstadoCalc().InformeAlarmas, "");
    EXPECT_EQ(A::EstadosRed().NuAl, 0);
}

// TU1's 2.5 m/s exceeds 2, and its loss of -0.5 m over 100 m gives -0.005, beyond 0.001 in
// magnitude. The flows 0 and 0.0004 fall below 0.001. Pressures -3 and 30 lie within their band
// and give no line. The comparison uses the magnitude, but the line keeps the sign. Unit loss
// comes before flow in the report although its band was set last.
TEST_F(PruebaAlarmas, ViolationsGiveSignedLinesInTheirOrder) {
    Banda(A::VelocidadTubos, 0.5f, 2);
    Banda(A::PresionNodos, -5, 40);
    Banda(A::CaudalNodos, 0.001f, 1);
    red().Conducciones[2].PérdidaCarga = 50; // length 0: never tested by kind 1
    Banda(A::PerdidaUnitariaTubos, 0, 0.001f);
    red().Conducciones[1].PérdidaCarga = -0.5f;
    EXPECT_EQ(A::VerificaAlarmas(), 0);
    EXPECT_EQ(EstadoCalc().InformeAlarmas, "Conducción TU1:  Velocidad = -2,5 m/s\r\n"
                                           "Conducción TU1:  Pérd.Carga/Long. = -0,005\r\n"
                                           "Nodo HID1:  Caudal = 0 m3/s\r\n"
                                           "Emisor TEM:  Caudal = -0,0004 m3/s\r\n");
    EXPECT_EQ(listado, EstadoCalc().InformeAlarmas);
    // Mode 0: every violation is an alarm.
    EXPECT_EQ(A::EstadosRed().NuAl, 4);
}

TEST_F(PruebaAlarmas, InAChainedPassThreeViolationsCountOnceAndSaveOneCase) {
    estado().ModoCalculo = 1;
    EstadoCalc().PasTot = 7;
    Banda(A::VelocidadTubos, 0.5f, 0.9f); // all three pipes
    // Sizes the violation counters to this network, which has to be done before the pass that
    // counts into them.
    A::DimensionaInfracciones(red());
    A::EstadoAlarm().Formulario.GuardarCasosCriticos = true;
    const auto ruta = std::filesystem::path("casos_" + std::to_string(::getpid()) + ".tmp");
    ASSERT_TRUE(A::EstadoAlarm().Fichero.Abre(ruta));
    EXPECT_EQ(A::VerificaAlarmas(), 0);
    // Closed before the file is read back, so that its length is compared with everything already
    // written.
    A::EstadoAlarm().Fichero.Cierra();
    EXPECT_EQ(EstadoCalc().InformeAlarmas, "Pase 7 -  Conducción TU1:  Velocidad = -2,5 m/s\r\n"
                                           "Pase 7 -  Conducción TU2:  Velocidad = 1 m/s\r\n"
                                           "Pase 7 -  Conducción TEM:  Velocidad = 1 m/s\r\n");
    // Mode 0 counts each violation; here the whole pass counts as one alarm, however many elements
    // are at fault.
    EXPECT_EQ(A::EstadosRed().NuAl, 1);
    const auto b = A::Bloques(red());
    EXPECT_EQ(b.Tubo, 3);
    // The pipes start at position 3, so TU1, TU2 and TEM are entries 3, 4 and 5, each raised once
    // although the pass counted as a single alarm.
    EXPECT_EQ(A::EstadoAlarm().Infracciones, (std::vector<std::int32_t>{0, 0, 0, 1, 1, 1}));
    std::string datos;
    ASSERT_TRUE(LeeFicheroEntero(ruta, datos));
    // A length of exactly one record shows that three violations saved one case. Its title, read
    // below, is the first violation's line.
    EXPECT_EQ(static_cast<std::int64_t>(datos.size()), A::LongitudRegistro(red()));
    Red copia = red();
    std::string titulo;
    ASSERT_TRUE(A::LeeRegistroEstado(datos, copia, titulo));
    EXPECT_EQ(titulo, "Pase 7 -  Conducción TU1:  Velocidad = -2,5 m/s");
    std::filesystem::remove(ruta);
}

TEST_F(PruebaAlarmas, OverflowNeedsAPartialDelivery) {
    A::EstadoAlarm().Configuracion.Desbordados = 1;
    // CC1 is left unregulated until the second check, so the first one rests on the hydrant alone.
    auto& h = red().Hidrantes[1];
    h.Regulación = 1;
    EXPECT_EQ(A::VerificaAlarmas(), 1); // delivers nothing: never overflowed
    // Half of the 0.02 demanded is delivered, which counts as overflowed; delivering nothing does
    // not.
    h.ConsumoCalc = 0.01f;
    auto& c = red().NodosConsumoConocido[1];
    c.Regulación = 1;
    // CC1's pressure is 7 - 10 = -3, well below this setting of 20.
    c.PresiónConsigna = 20;
    EXPECT_EQ(A::VerificaAlarmas(), 0);
    EXPECT_EQ(EstadoCalc().InformeAlarmas, "Hidrante HID1 desbordado\r\nNodo CC1 desbordado\r\n");
}

TEST_F(PruebaAlarmas, TheReportBoxIsBoundedAndTheFileKeepsEveryLine) {
    std::string caja;
    const std::string linea(1000, 'x');
    // Seventy lines of 1002 characters come to 70140, past what the box holds. It must end with
    // the notice alone, so the lines already there are dropped and later ones do not follow the
    // notice.
    for (int i = 0; i < 70; ++i)
        A::AnadeAListado(caja, linea + "\r\n");
    EXPECT_EQ(caja, A::AvisoListadoLleno);

    EstadoCalc().InformeAlarmas = "Conducción TU1:  Velocidad = 3 m/s\r\n";
    const std::string ruta = "informe_" + std::to_string(::getpid()) + ".ifa";
    ASSERT_TRUE(A::GuardaInforme(ruta));
    std::string datos;
    ASSERT_TRUE(LeeFicheroEntero(ruta, datos));
    // The accented letter is written as the single byte F3, not as the two bytes of UTF-8, and one
    // more line break follows the report.
    EXPECT_EQ(datos, "Conducci\xF3n TU1:  Velocidad = 3 m/s\r\n\r\n");
    std::filesystem::remove(ruta);
}

TEST_F(PruebaAlarmas, ThePaintersMarkByMagnitudeExceptPressure) {
    Banda(A::VelocidadTubos, 0.5f, 2);
    Banda(A::PerdidaUnitariaTubos, 0, 0.01f);
    Banda(A::PresionNodos, -5, 40);
    Banda(A::CaudalNodos, 0.001f, 1);
    EXPECT_TRUE(A::AlarmaTubo(-2.5f, 100, 1));
    EXPECT_FALSE(A::AlarmaTubo(-1.5f, 100, 1));
    // The last argument picks what is painted: 1 is velocity and 2 is unit loss. A loss of 2 over
    // 100 m is 0.02, above 0.01; with length 0 there is no unit loss, so no mark.
    EXPECT_TRUE(A::AlarmaTubo(-2.0f, 100, 2));
    EXPECT_FALSE(A::AlarmaTubo(-2.0f, 0, 2));
    EXPECT_FALSE(A::AlarmaTubo(-2.5f, 100, 0));
    EXPECT_FALSE(A::AlarmaBomba(9, 1)); // kind off
    // For nodes 2 is pressure, compared with its sign: -6 is below -5 and marked, -3 is not.
    // Quantity 0 is flow, compared by magnitude, so -0.5 passes as 0.5 while 0 falls below 0.001.
    // A plain junction stays unmarked even at -6.
    EXPECT_TRUE(A::AlarmaNodo(-6, T::Hidrante, 2));
    EXPECT_FALSE(A::AlarmaNodo(-3, T::NodoConsumoConocido, 2));
    EXPECT_FALSE(A::AlarmaNodo(-0.5f, T::Emisor, 0));
    EXPECT_TRUE(A::AlarmaNodo(0, T::Hidrante, 0));
    EXPECT_FALSE(A::AlarmaNodo(-6, T::NodoUnion, 2));
}

TEST_F(PruebaAlarmas, ALateralIsTestedAtItsStartAndItsEnd) {
    Banda(A::VelocidadGoteros, 0.2f, 1.0f);
    auto& r = red();
    auto& g = r.ConsumosEnRuta[++r.NumConsumosEnRuta];
    g.NumSubnodos = 1;
    // One sub-node makes two stretches: the start is tested on the velocity of the first, the end
    // on the outflow and diameter of the last.
    g.Subelementos.Redimensiona(2);
    g.Subelementos[1].VelocidadCalc = 0.8f;
    g.Subelementos[2].DiametroInterior = 0.01f;
    g.Subelementos[2].CaudalSalida = 0.00005f; // 0.64 m/s at the end
    EXPECT_FALSE(A::AlarmaGotero(r, 1));
    g.Subelementos[2].CaudalSalida = 0.00001f; // 0.13 m/s
    EXPECT_TRUE(A::AlarmaGotero(r, 1));
    // With no diameter the end has no velocity to test, so only the start counts, and its 0.8 m/s
    // is within the band.
    g.Subelementos[2].DiametroInterior = 0;
    EXPECT_FALSE(A::AlarmaGotero(r, 1));
    // The start is compared by magnitude, so 1.2 exceeds 1.0 and is enough for an alarm without
    // the end.
    g.Subelementos[1].VelocidadCalc = -1.2f;
    EXPECT_TRUE(A::AlarmaGotero(r, 1));
    // The network has one lateral, so index 2 is past the count and must give no alarm.
    EXPECT_FALSE(A::AlarmaGotero(r, 2));
}

} // namespace
