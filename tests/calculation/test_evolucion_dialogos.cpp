// The pattern window and the set-point rules dialog over their controllers.
#include "Capacidad.h"
#include "EvolucionPrueba.h"
#include "FicheroSeguro.h"
#include "UiGuion.h"

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// The window needs at least one known-consumption node, hydrant or pump to show as a row. A pond
// alone makes Abre return false with an information message, and adding the basic network makes
// the same controller open.
TEST_F(PruebaEvolucion, PatternWindowOpensOnlyWithItems) {
    UiGuion ui;
    Balsa("P1", 100, 3);
    ControladorPatron c;
    EXPECT_FALSE(c.Abre());
    EXPECT_EQ(ui.Ultimo(), "No hay nodos de consumo conocido, ni hidrantes ni bombas.");
    EXPECT_EQ(ui.dichos.back().icono, Icono::Informacion);
    RedBasica();
    Deslizador(24);
    evolu().HI = {"8", "0"};
    ASSERT_TRUE(c.Abre());
    EXPECT_EQ(patrones().PatronApertura.Filas(), 3);
    EXPECT_EQ(patrones().PatronApertura.Columnas(), 24);
    EXPECT_EQ(c.HoraIni, "Hora inicial: 8 H. 0 M.");
    // Columns count from 1 and the day starts at 08:00. With 24 one-hour intervals, column 2
    // starts at 08:00 + (2 - 1) × 1 h = 09:00 and ends at 10:00.
    c.PulsaCelda(2);
    EXPECT_EQ(c.HoraActu, "Intervalo actual:  09:00:00 -  10:00:00.   Valor del intervalo = 01:00:00");
}

TEST_F(PruebaEvolucion, PatternEditingAcceptAndCancel) {
    UiGuion ui;
    RedBasica();
    Deslizador(6);
    ControladorPatron c;
    ASSERT_TRUE(c.Abre());
    MatrizPatron& p = patrones().PatronApertura;
    // p is a reference into the live pattern, so it sees each controller edit. Setting one cell
    // first lets the inversion be checked both ways: (1, 1) goes from 1 to 0, while (1, 2) and (2,
    // 1) go from 0 to 1.
    p(1, 1) = 1;
    // Each cell of the rectangle is inverted on its own; parts outside the
    // items and intervals are left alone.
    c.InvierteRectangulo(0, 0, 2, 2);
    EXPECT_EQ(p(1, 1), 0);
    EXPECT_EQ(p(1, 2), 1);
    EXPECT_EQ(p(2, 1), 1);
    // Row 3 lies outside the 0 to 2 range, so it keeps its 0. Index 0 falls outside the matrix,
    // which starts at 1, and is skipped.
    EXPECT_EQ(p(3, 1), 0);
    // Row picker: H1's row onto the pump's.
    c.Sele = 3;
    c.CopiaFila(2);
    for (int j = 1; j <= 6; ++j)
        EXPECT_EQ(p(3, j), p(2, j)) << j;
    // This is a copy by value, unlike p, so later edits cannot change the baseline that the checks
    // below compare against.
    const MatrizPatron copia = p;
    c.CopiaFila(3); // its own row: unchanged
    EXPECT_EQ(p, copia);
    // Aceptar sets the state that Cancelar returns to. It has to come before Nuevo, or the cancel
    // would have no accepted edits to bring back.
    c.Aceptar();
    c.Nuevo(); // answered Yes
    EXPECT_EQ(p(2, 1), 0);
    c.Cancelar();
    EXPECT_EQ(patrones().PatronApertura, copia);
    ui.respuestas.push_back(Respuesta::No);
    c.Nuevo();
    EXPECT_EQ(patrones().PatronApertura, copia);
    // Reopened: the last accepted pattern, kept when the rows stay the same.
    ASSERT_TRUE(c.Abre());
    EXPECT_EQ(patrones().PatronApertura, copia);
}

TEST_F(PruebaEvolucion, PatternFilesSaveAndLoad) {
    UiGuion ui;
    RedBasica();
    Deslizador(24);
    ControladorPatron c;
    ASSERT_TRUE(c.Abre());
    patrones().PatronApertura(3, 5) = 1;
    const auto ruta = carpeta_ / "a.evt";
    ASSERT_TRUE(c.Guarda(ruta));
    // The pattern has 3 rows by 24 intervals, so its cells take 72 bytes at one byte each, after 8
    // other bytes.
    EXPECT_EQ(std::filesystem::file_size(ruta), 8u + 72u);
    // Replacing asks first; No keeps the file.
    patrones().PatronApertura(3, 6) = 1;
    ui.respuestas.push_back(Respuesta::No);
    EXPECT_FALSE(c.Guarda(ruta));
    EXPECT_EQ(ui.Ultimo(), "El fichero " + ruta.string() + " ya existe. ¿Desea reemplazarlo?");
    // Loading shows which version is on disk: cell (3, 6), set after the first save, goes back to
    // 0, and (3, 5) comes back as 1.
    ASSERT_TRUE(c.Carga(ruta));
    EXPECT_EQ(patrones().PatronApertura(3, 6), 0);
    EXPECT_EQ(patrones().PatronApertura(3, 5), 1);

    // A file that cannot be written keeps the old one and says so.
    const auto sinCarpeta = carpeta_ / "no" / "existe.evt";
    EXPECT_FALSE(c.Guarda(sinCarpeta));
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo escribir el fichero " + sinCarpeta.string(), 0), 0u);

    // Another number of rows.
    MatrizPatron otro;
    otro.Dimensiona(4, 24);
    // The file is written without the controller, so it can have 4 rows while the open network has
    // 3.
    ASSERT_TRUE(EscribeFicheroSeguro(carpeta_ / "b.evt", Patron::EscribeEvt(otro, 3)));
    EXPECT_FALSE(c.Carga(carpeta_ / "b.evt"));
    EXPECT_EQ(ui.Ultimo(),
              "Este fichero no es aplicable a esta red \n\rpues no coincide el número de hidrantes");

    // 48 intervals: the question names them; Yes takes them.
    otro = MatrizPatron{};
    otro.Dimensiona(3, 48);
    // A mark in the last column proves that the cells beyond the old 24 intervals are loaded too.
    otro(1, 48) = 1;
    ASSERT_TRUE(EscribeFicheroSeguro(carpeta_ / "c.evt", Patron::EscribeEvt(otro, 3)));
    // The queued No serves the first load, which must leave NumInt at 24. The second load finds no
    // queued answer and gets Yes.
    ui.respuestas.push_back(Respuesta::No);
    EXPECT_FALSE(c.Carga(carpeta_ / "c.evt"));
    EXPECT_EQ(ui.Ultimo(),
              "El número de intervalos definidos en este fichero es de 48\n\r¿Desea cambiar el número de "
              "intervalos?");
    EXPECT_EQ(evolu().NumInt, 24);
    ASSERT_TRUE(c.Carga(carpeta_ / "c.evt"));
    EXPECT_EQ(evolu().NumInt, 48);
    EXPECT_TRUE(evolu().Op2);
    EXPECT_EQ(patrones().PatronApertura(1, 48), 1);

    // A damaged file: the read error, pattern unchanged.
    const MatrizPatron antes = patrones().PatronApertura;
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end at the first one and be empty. Six bytes are far fewer than a saved pattern takes.
    ASSERT_TRUE(EscribeFicheroSeguro(carpeta_ / "d.evt", std::string("\0\0\0\0\3\0", 6)));
    EXPECT_FALSE(c.Carga(carpeta_ / "d.evt"));
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo abrir.", 0), 0u);
    EXPECT_EQ(patrones().PatronApertura, antes);
}

TEST_F(PruebaEvolucion, RulesDialogListsAndComposition) {
    UiGuion ui;
    RedBasica();
    DialogoConsignas d;
    d.Abre();
    EXPECT_EQ(d.Combo1,
              (std::vector<std::string>{"Bomba", "Conducción", "Consumo Conocido", "Hidrante Regulador"}));
    EXPECT_EQ(d.Combo4, (std::vector<std::string>{"Balsa", "Nodo de Unión", "Consumo Conocido",
                                                  "Hidrante Regulador", "Conducción"}));
    EXPECT_EQ(d.Text2, "Abrir Bomba B1 si Nivel en Balsa P1 es mayor que 0 metros");
    // Elige takes the number of the combo and a position counted from 0, so this picks
    // "Conducción" in Combo4. That choice refills the unit, the magnitudes and the element names
    // that depend on it.
    d.Elige(4, 4);
    EXPECT_EQ(d.Label9, "m3/s");
    EXPECT_EQ(d.Combo6, std::vector<std::string>{"Caudal"});
    EXPECT_EQ(d.Combo5, (std::vector<std::string>{"T1", "T2", "T3"}));
    d.Elige(4, 0);
    d.Elige(3, 1);
    d.Text1 = "4.5";
    // Leaving the field parses the number, rewrites it with a decimal comma and rebuilds the
    // sentence in Text2, so it must run before the rule is added.
    ASSERT_TRUE(d.SaleText1());
    EXPECT_EQ(d.Text1, "4,5");
    EXPECT_EQ(d.Text2, "Cerrar Bomba B1 si Nivel en Balsa P1 es mayor que 4,5 metros");
    ASSERT_TRUE(d.IncorporaConsigna());
    EXPECT_EQ(red().NumConsignas, 1);
    // Rules are stored from index 1. The 1 before the value matches the Elige(3, 1) choice, which
    // turned "Abrir" into "Cerrar".
    EXPECT_EQ(red().Consignas[1], (RegConsigna{0, 0, "B1", 0, "P1", 0, 1, 4.5f}));
    d.Text1 = "cuatro";
    EXPECT_FALSE(d.SaleText1());
    EXPECT_TRUE(d.Text1Rojo);
    EXPECT_EQ(ui.Ultimo(), "Valor no válido");
}

TEST_F(PruebaEvolucion, RulesDialogLimitDeleteAndCancel) {
    UiGuion ui;
    RedBasica();
    DialogoConsignas d;
    d.Abre();
    // The choices stay the same between calls, so repeated rules are accepted and it is the limit
    // of 25 that stops the 26th.
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(d.IncorporaConsigna());
    EXPECT_FALSE(d.IncorporaConsigna());
    EXPECT_EQ(ui.Ultimo(), NETS::TextoCapacidad(25, "consignas"));
    EXPECT_EQ(red().NumConsignas, 25);
    d.Aceptar();

    // Saved, then cancelled: reopening shows the rules of before.
    d.Abre();
    // Deleting acts on the network at once, before any accept. Cancelar therefore has to restore
    // the 25 rules, while the saved file keeps its 24.
    d.BorraConsignaSeleccionada(0);
    EXPECT_EQ(red().NumConsignas, 24);
    const auto ruta = carpeta_ / "r.con";
    ASSERT_TRUE(d.Guarda(ruta));
    d.Cancelar();
    EXPECT_EQ(red().NumConsignas, 25);
    d.Abre();
    EXPECT_EQ(d.List1.size(), 25u);

    // Loading replaces them; "Bo&rrar Todo" asks.
    ASSERT_TRUE(d.Carga(ruta));
    // A count of 24 shows that loading replaces the 25 rules present instead of adding to them.
    EXPECT_EQ(red().NumConsignas, 24);
    ui.respuestas.push_back(Respuesta::No);
    d.BorraConsignas(true);
    EXPECT_EQ(red().NumConsignas, 24);
    d.BorraConsignas(true);
    EXPECT_EQ(ui.Ultimo(), "¿Realmente desea borrar las consignas?");
    EXPECT_EQ(red().NumConsignas, 0);
    EXPECT_TRUE(d.List1.empty());

    // A file of more rules than the network's limit is refused whole.
    red().MaxConsignas = 10;
    // The list is empty and the file holds 24 rules against a limit of 10, so a load cut off at
    // the limit would leave 10 rules here instead of 0.
    EXPECT_FALSE(d.Carga(ruta));
    EXPECT_EQ(ui.Ultimo(), NETS::TextoCapacidad(10, "consignas"));
    EXPECT_EQ(red().NumConsignas, 0);
}

} // namespace
