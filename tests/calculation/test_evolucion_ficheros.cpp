// The files and texts of the extended period: time texts, saved-state
// records, opening patterns ".evt" and set-point rules ".con".
#include "EvolucionPrueba.h"
#include "TiempoEvolucion.h"
#include "UiGuion.h"

#include <cstring>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// Below one day the clock text opens with a blank; from one day on, the day count takes its place,
// singular for 1 and plural from 2. For example, 90061 s is 86400 + 3661 s, hence 1 day and
// 01:01:01.
TEST(TiempoEvolucion, ClockTextsAndStateCaptions) {
    EXPECT_EQ(Alarmas::FormatoTiempo(3725), " 01:02:05");
    EXPECT_EQ(Alarmas::FormatoTiempo(90061), "1 día, 01:01:01");
    EXPECT_EQ(Alarmas::FormatoTiempo(180000), "2 días, 02:00:00");
    EXPECT_EQ(Alarmas::FormatoTiempo(0), " 00:00:00");
    struct Caso {
        float delta;
        int n, h, m;
        const char* titulo;
    };
    // The caption's time is h:m plus n intervals of delta seconds: 00:50 plus 3 x 900 s gives
    // 01:35. Its Spanish article changes with the result: "a las" below a day, "a" for one day, "a
    // los" for two. The last case totals 4.5 s and must show as 4.
    const Caso casos[] = {
        {3600, 1, 8, 30, "Estado de la red a las 09:30:00"},
        {3600, 1, 23, 30, "Estado de la red a 1 día, 00:30:00"},
        {900, 3, 0, 50, "Estado de la red a las 01:35:00"},
        {86400, 2, 0, 0, "Estado de la red a los 2 días, 00:00:00"},
        {1.5f, 3, 0, 0, "Estado de la red a las 00:00:04"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Alarmas::AcumulaTiempoEjecucion(c.delta, c.n, c.h, c.m), c.titulo) << c.titulo;
}

TEST(TiempoEvolucion, PatternCellText) {
    // Interval 2 starts one whole interval after the start hour, so with 8:00 and 3600 s it runs
    // from 09:00 to 10:00.
    EXPECT_EQ(Patron::TextoIntervalo(2, 8, 0, 3600),
              "Intervalo actual:  09:00:00 -  10:00:00.   Valor del intervalo = 01:00:00");
}

// 3 junctions, 1 pond, 2 hydrants, 4 pipes, 1 pump, no valves.
class RegistroEstado : public ::testing::Test {
  protected:
    // The network is shared by all tests, so it is emptied first. The offsets and lengths the
    // tests expect depend on these element counts: adding one here changes them.
    void SetUp() override {
        RedVacia();
        for (int i = 1; i <= 3; ++i)
            Union("N" + std::to_string(i), 10.0f * i);
        prueba::Balsa("P1", 100.0f, 3.0f);
        Hidrante("H1", 50.0f, 0.01f);
        Hidrante("H2", 50.0f, 0.0f);
        for (int i = 1; i <= 4; ++i)
            Tubo("T" + std::to_string(i), T::NodoUnion, 1, T::NodoUnion, 2);
        Bomba("B1", T::NodoUnion, 1, T::NodoUnion, 2, -1, 0, 50);
        Red& r = red();
        // Non-zero values spread over several kinds of element, some with more digits than a float
        // holds, so that a field skipped or rounded on its way through the record shows up.
        r.NodosUnion[2].AlturaPiezomCalc = 123.456789f;
        r.Balsas[1].NivActual = 3.1415926f;
        r.Hidrantes[1].AltPiezCalc = 77.7f;
        r.Conducciones[3].Cerrado = 1;
        r.Conducciones[3].CaudalCalc = -0.0123f;
        r.Bombas[1].Energia = 5.0f;
        r.Bombas[1].Potencia = 20.0f;
    }
};

// The record length follows from the element counts alone, so equal networks give records of equal
// size and the states can be found by position in the file.
TEST_F(RegistroEstado, RecordLengthAndOffsetsOfTheFile) {
    EXPECT_EQ(Alarmas::LongitudRegistro(red()), 282);
    const std::string reg = Alarmas::RegistroEstado(red(), "Estado", 0, 0.0f);
    EXPECT_EQ(reg.size(), 282u);

    auto ruta = std::filesystem::path(OMBREX_TEST_WORK_DIR) / "registro_offsets.tmp";
    Alarmas::FicheroEstados f;
    // The saved positions are shared state; starting from an empty one keeps what another test
    // stored out of the checks below.
    Alarmas::EstadosRed() = Alarmas::Estados{};
    ASSERT_TRUE(f.Abre(ruta));
    ASSERT_TRUE(f.Guarda(1, red(), "uno", 0, 0.0f));
    ASSERT_TRUE(f.Guarda(2, red(), "dos", 0, 0.0f));
    // The file is closed before its size is read, so that all its bytes have been written out.
    ASSERT_TRUE(f.Cierra());
    // Positions are byte offsets counted from 0, though states are numbered from 1: state 1 lies
    // at 0, state 2 at 282, and the file ends at 2 x 282 = 564.
    EXPECT_EQ(Alarmas::EstadosRed().PosicionesEstados[1], 0);
    EXPECT_EQ(Alarmas::EstadosRed().PosicionesEstados[2], 282);
    EXPECT_EQ(std::filesystem::file_size(ruta), 564u);
}

TEST_F(RegistroEstado, RoundTripIsBitIdenticalAndCaptionTrimmed) {
    const Red antes = red();
    const std::string reg = Alarmas::RegistroEstado(red(), "Estado de la red a las 09:30:00", 4, 0.0f);
    // The caption takes 31 characters at the start of the record and is padded with blanks at
    // least up to byte 99; reading trims them again.
    EXPECT_EQ(reg.substr(0, 31), "Estado de la red a las 09:30:00");
    EXPECT_EQ(reg[99], ' ');
    // Another state in the records, then the saved one read back.
    Red& r = red();
    r.NodosUnion[2].AlturaPiezomCalc = 0;
    r.Balsas[1].NivActual = 0;
    r.Conducciones[3].Cerrado = 0;
    r.Bombas[1].Energia = 0;
    std::string titulo;
    ASSERT_TRUE(Alarmas::LeeRegistroEstado(reg, r, titulo));
    EXPECT_EQ(titulo, "Estado de la red a las 09:30:00");
    // Comparing the four bytes is stricter than comparing values: the float must come back with
    // the very same bits.
    EXPECT_EQ(std::memcmp(&r.NodosUnion[2].AlturaPiezomCalc, &antes.NodosUnion[2].AlturaPiezomCalc, 4), 0);
    EXPECT_EQ(std::memcmp(&r.Balsas[1].NivActual, &antes.Balsas[1].NivActual, 4), 0);
    EXPECT_EQ(r.Conducciones[3].Cerrado, 1);
    EXPECT_EQ(r.Conducciones[3].CaudalCalc, -0.0123f);
    EXPECT_EQ(r.Bombas[1].Energia, 5.0f);
}

// Building a record is not read-only: a consumer whose Dotación is 0 takes the default passed as
// last argument, in the network as well as in the bytes. DemandaAnterior is replaced in the bytes
// only.
TEST_F(RegistroEstado, ConsumerDefaultsGoToTheRecordAndTheBytes) {
    Red& r = red();
    ConsumoConocido("C1", 40.0f, 0.0f); // Dotación 0
    r.NodosConsumoConocido[1].DemandaAnterior = 0.0f;
    const std::string reg = Alarmas::RegistroEstado(r, "x", 0, 0.0035f);
    // In memory the Dotación takes the default; DemandaAnterior stays.
    EXPECT_EQ(r.NodosConsumoConocido[1].Dotación, 0.0035f);
    EXPECT_EQ(r.NodosConsumoConocido[1].DemandaAnterior, 0.0f);
    // In the bytes DemandaAnterior is the Dotación.
    float dotacion, anterior;
    // 120 bytes come before the junctions, then 3 junctions of 4 bytes and the pond's 8, so the
    // consumer starts at byte 140. Its Dotación is there and its DemandaAnterior 8 bytes further
    // on, at 148.
    const std::size_t base = 126 - 6 + 12 + 8; // after the junctions and the pond
    std::memcpy(&dotacion, reg.data() + base, 4);
    std::memcpy(&anterior, reg.data() + base + 8, 4);
    EXPECT_EQ(dotacion, 0.0035f);
    EXPECT_EQ(anterior, 0.0035f);
    // Reading it back does not write DemandaAnterior.
    std::string titulo;
    ASSERT_TRUE(Alarmas::LeeRegistroEstado(reg, r, titulo));
    EXPECT_EQ(r.NodosConsumoConocido[1].DemandaAnterior, 0.0f);
}

TEST_F(RegistroEstado, ForeignShortOrDamagedRecordsLeaveTheModelUntouched) {
    const std::string reg = Alarmas::RegistroEstado(red(), "x", 0, 0.0f);
    Red& r = red();
    // The network now differs from the record in the first section after the header, so even a
    // partial load would change it and be noticed.
    r.NodosUnion[2].AlturaPiezomCalc = 1.0f;
    const Red antes = r;
    std::string titulo = "antes";
    // Cut at every byte.
    for (std::size_t n = 0; n < reg.size(); ++n) {
        ASSERT_FALSE(Alarmas::LeeRegistroEstado(std::string_view(reg).substr(0, n), r, titulo)) << n;
        ASSERT_TRUE(r.NodosUnion == antes.NodosUnion && r.Conducciones == antes.Conducciones) << n;
    }
    // Corrupted byte by byte: read or refused, never half-loaded.
    for (std::size_t i = 100; i < reg.size(); ++i) {
        std::string d = reg;
        d[i] = static_cast<char>(d[i] ^ 0x5A);
        // A fresh copy for each byte: a damaged record that is still accepted loads its values,
        // and these must not reach the next comparison.
        Red copia = antes;
        if (!Alarmas::LeeRegistroEstado(d, copia, titulo)) {
            ASSERT_TRUE(copia.NodosUnion == antes.NodosUnion) << i;
        }
    }
    // Another network: one more junction.
    titulo = "antes";
    Union("N4", 0);
    EXPECT_FALSE(Alarmas::LeeRegistroEstado(reg, r, titulo));
    EXPECT_EQ(titulo, "antes");
}

// Equal counts are not enough to accept a record: a valve with another identifier or another end
// node makes it belong to a different network, even though the length agrees.
TEST(RegistroEstadoValvulas, ValveIdsAndEndsMustMatch) {
    RedVacia();
    Union("A", 0);
    Union("B", 0);
    Valvula("V1", T::NodoUnion, 1, T::NodoUnion, 2, 0, 30.0f);
    red().ValvulasRegulacion[1].Caudal = 0.05f;
    const std::string reg = Alarmas::RegistroEstado(red(), "v", 0, 0.0f);
    // 126 fixed bytes, two junctions of 4 bytes and one valve of 72, 206 in all.
    EXPECT_EQ(reg.size(), 126u + 8u + 72u);
    std::string titulo;
    red().ValvulasRegulacion[1].Caudal = 0;
    ASSERT_TRUE(Alarmas::LeeRegistroEstado(reg, red(), titulo));
    EXPECT_EQ(red().ValvulasRegulacion[1].Caudal, 0.05f);
    red().ValvulasRegulacion[1].Id = "V2";
    red().ValvulasRegulacion[1].Caudal = 0;
    EXPECT_FALSE(Alarmas::LeeRegistroEstado(reg, red(), titulo));
    // The identifier is put back so that the changed end node is the only reason left for the
    // refusal.
    red().ValvulasRegulacion[1].Id = "V1";
    red().ValvulasRegulacion[1].IndNodoFinal = 1;
    EXPECT_FALSE(Alarmas::LeeRegistroEstado(reg, red(), titulo));
    EXPECT_EQ(red().ValvulasRegulacion[1].Caudal, 0.0f);
}

// 2 known consumptions, 3 hydrants, 1 pump.
void RedPatron() {
    RedVacia();
    const int n = Union("N", 0);
    ConsumoConocido("C1", 0, 0.001f);
    ConsumoConocido("C2", 0, 0.001f);
    for (int i = 1; i <= 3; ++i)
        Hidrante("H" + std::to_string(i), 0, 0.01f);
    // The pump may start and end at the same junction because nothing is solved here; only its row
    // in the pattern counts.
    Bomba("B1", T::NodoUnion, n, T::NodoUnion, n, -1, 0, 50);
}

TEST(FicheroPatron, WritesRowsAfterRowsAndReadsThemBack) {
    RedPatron();
    EXPECT_EQ(Patron::NumItems(), 6);
    // The row order of the pattern: known consumptions, then hydrants, then pumps. The junction
    // has no row, which leaves 2 + 3 + 1 = 6.
    EXPECT_EQ(Patron::PonMenuEmergente(),
              (std::vector<std::string>{"C. C1", "C. C2", "H. H1", "H. H2", "H. H3", "Bm. B1"}));
    MatrizPatron p;
    p.Dimensiona(6, 24);
    p(6, 3) = 1; // the pump at interval 3
    p(1, 24) = 1;
    const std::string d = Patron::EscribeEvt(p, 3.0f);
    // An 8-byte header and one byte per cell, 8 + 6 x 24 = 152. Cell (i, j) lies at 8 + (i - 1) x
    // 24 + (j - 1), so (6, 3) is byte 130 and (1, 24) is byte 31.
    ASSERT_EQ(d.size(), 152u);
    EXPECT_EQ(d[8 + 5 * 24 + 2], 1);
    EXPECT_EQ(d[8 + 23], 1);
    MatrizPatron leido;
    ASSERT_TRUE(Patron::LeeEvt(d, leido));
    EXPECT_EQ(leido, p);
}

TEST(FicheroPatron, BadLengthsAreRefusedAndCellsNormalised) {
    MatrizPatron p;
    p.Dimensiona(2, 3);
    std::string d = Patron::EscribeEvt(p, 1.0f);
    d[8] = 7; // a non-zero cell reads as open
    MatrizPatron leido;
    ASSERT_TRUE(Patron::LeeEvt(d, leido));
    EXPECT_EQ(leido(1, 1), 1);
    const MatrizPatron antes = leido;
    // The length must be exactly the one the header's rows and intervals give, here 8 + 2 x 3 =
    // 14: one byte less or more is refused.
    for (std::size_t n = 0; n < d.size(); ++n)
        EXPECT_FALSE(Patron::LeeEvt(std::string_view(d).substr(0, n), leido)) << n;
    EXPECT_FALSE(Patron::LeeEvt(d + '\0', leido));
    std::string cero = d;
    cero[4] = cero[5] = 0; // no rows
    EXPECT_FALSE(Patron::LeeEvt(cero, leido));
    // One bit changed in each header byte. Some of these files may still be read, so only a
    // refusal is checked: it must leave the matrix as it was.
    for (std::size_t i = 0; i < 8; ++i) {
        std::string c = d;
        c[i] = static_cast<char>(c[i] ^ 0x40);
        MatrizPatron m = antes;
        if (!Patron::LeeEvt(c, m)) {
            EXPECT_EQ(m, antes);
        }
    }
    EXPECT_EQ(leido, antes);
}

// With the same number of rows, cells keep their row and interval, new intervals start at 0 and
// those cut off are lost. Another number of rows clears the matrix, since a row may then stand for
// a different element.
TEST(FicheroPatron, ReshapeKeepsCellsOnlyWithTheSameRows) {
    MatrizPatron p;
    p.Dimensiona(2, 3);
    p(2, 3) = 1;
    p.Dimensiona(2, 5);
    EXPECT_EQ(p(2, 3), 1);
    EXPECT_EQ(p(2, 5), 0);
    p.Dimensiona(2, 2);
    EXPECT_EQ(p(2, 2), 0);
    p(1, 1) = 1;
    p.Dimensiona(3, 2);
    EXPECT_EQ(p(1, 1), 0);
}

RegConsigna Regla(int accion, int tipoE, std::string idE, int tipoC, std::string idC, int comp, float valor) {
    RegConsigna c;
    c.Accion = static_cast<std::int16_t>(accion);
    c.TipoElemento = static_cast<std::int16_t>(tipoE);
    c.IdElemento = std::move(idE);
    c.TipoCondicion = static_cast<std::int16_t>(tipoC);
    c.IdCondicion = std::move(idC);
    // The variable follows from the condition type: 0 for type 0, the ponds, and 1 for the other
    // types.
    c.Variable = tipoC == 0 ? 0 : 1;
    c.Comparacion = static_cast<std::int16_t>(comp);
    c.Valor = valor;
    return c;
}

TEST(FicheroConsignas, ZeroRulesIsOneLineAndRulesRoundTrip) {
    EXPECT_EQ(ConsignasFichero::Escribe({}, {}, 3.0f), "3\r\n");
    std::vector<RegConsigna> reglas;
    std::vector<std::string> textos;
    // The flag starts true and the list holds one rule, so the checks show that a successful read
    // resets both instead of adding to them.
    bool excede = true;
    reglas.push_back({});
    ASSERT_TRUE(ConsignasFichero::Lee("3\r\n", 25, reglas, textos, excede));
    EXPECT_TRUE(reglas.empty());
    EXPECT_FALSE(excede);

    const std::vector<RegConsigna> r0 = {Regla(0, 0, "B1", 0, "P 7", 1, 4.5f),
                                         Regla(1, 2, "H1", 4, "T1", 0, -0.25f)};
    const std::vector<std::string> t0 = {"Cerrar Bomba B1 si Nivel en Balsa P 7 es mayor que 4,5 metros",
                                         "b"};
    const std::string d = ConsignasFichero::Escribe(r0, t0, 3.0f);
    // Numbers are written with a decimal comma whatever the program's locale, and lines end in CR
    // LF.
    EXPECT_NE(d.find("\r\n4,5\r\n"), std::string::npos);
    ASSERT_TRUE(ConsignasFichero::Lee(d, 25, reglas, textos, excede));
    EXPECT_EQ(reglas, r0);
    EXPECT_EQ(textos, t0);
}

TEST(FicheroConsignas, IdLinesAreReadWholeWithoutTrailingBlanks) {
    // After the rule's text come action, element type and identifier, condition type and
    // identifier, variable, comparison and value, one per line. The comma in "B, 1" must not split
    // the line, and leading blanks belong to the identifier.
    const std::string d = "3\r\n1\r\ntexto\r\n1\r\n0\r\nB, 1  \r\n0\r\n  P 7 \r\n0\r\n1\r\n 4,5 \r\n";
    std::vector<RegConsigna> reglas;
    std::vector<std::string> textos;
    bool excede = false;
    ASSERT_TRUE(ConsignasFichero::Lee(d, 25, reglas, textos, excede));
    ASSERT_EQ(reglas.size(), 1u);
    EXPECT_EQ(reglas[0].IdElemento, "B, 1");
    EXPECT_EQ(reglas[0].IdCondicion, "  P 7");
    EXPECT_EQ(reglas[0].Valor, 4.5f);
}

TEST(FicheroConsignas, DamagedFilesAndTooManyRulesChangeNothing) {
    const std::vector<RegConsigna> r0 = {Regla(0, 0, "B1", 0, "P1", 1, 4.5f)};
    const std::string d = ConsignasFichero::Escribe(r0, {"t"}, 3.0f);
    std::vector<RegConsigna> reglas = r0;
    std::vector<std::string> textos = {"t"};
    bool excede = false;
    // Cut at every line end; a line cut short still holds a number of its list
    // or is refused, and a refused file leaves the rules.
    for (std::size_t n = 5; n < d.size(); ++n) {
        std::vector<RegConsigna> rs = r0;
        std::vector<std::string> ts = {"t"};
        if (!ConsignasFichero::Lee(std::string_view(d).substr(0, n), 25, rs, ts, excede)) {
            EXPECT_EQ(rs, r0) << n;
        }
    }
    // Out-of-list and non-numeric values.
    for (const char* malo :
         {"3\r\n1\r\nt\r\n2\r\n0\r\nB1\r\n0\r\nP1\r\n0\r\n1\r\n4\r\n",
          "3\r\n1\r\nt\r\n1\r\n9\r\nB1\r\n0\r\nP1\r\n0\r\n1\r\n4\r\n",
          "3\r\n1\r\nt\r\n1\r\n0\r\nB1\r\n0\r\nP1\r\n0\r\n1\r\nx\r\n", "3\r\nuno\r\n", "x\r\n"})
        EXPECT_FALSE(ConsignasFichero::Lee(malo, 25, reglas, textos, excede)) << malo;
    EXPECT_EQ(reglas, r0);
    // The count alone, 26 against a limit of 25, is enough for the refusal; the flag lets the
    // caller tell too many rules from a damaged file.
    EXPECT_FALSE(ConsignasFichero::Lee("3\r\n26\r\n", 25, reglas, textos, excede));
    EXPECT_TRUE(excede);
}

} // namespace

// Values must be written with the fewest digits that read back as the same float: 12,599999 and
// 12,599998 are neighbouring floats, while extra digits would spoil 0,1. The last two are the
// extremes of the float range. Bytes above 0x7F in texts and identifiers must pass through without
// any conversion.
TEST(FicheroConsignas, AnUnchangedFileSavesByteIdentical) {
    for (const char* valor : {"12,599999", "12,599998", "0,1", "46,24043", "-3,4028235e+38", "1e-45"}) {
        const std::string d =
            std::string("3\r\n1\r\nregla \x81\x8D\x8F\x90\x9D \xF1\x80\r\n0\r\n0\r\nB\x90\r\n0\r\n"
                        "P\x9D\r\n0\r\n1\r\n") +
            valor + "\r\n";
        std::vector<RegConsigna> reglas;
        std::vector<std::string> textos;
        bool excede = false;
        ASSERT_TRUE(ConsignasFichero::Lee(d, 25, reglas, textos, excede)) << valor;
        EXPECT_EQ(ConsignasFichero::Escribe(reglas, textos, 3.0f), d) << valor;
    }
}
