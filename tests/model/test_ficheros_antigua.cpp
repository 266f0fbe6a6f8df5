// The previous generation's text network and the digitisation import.
#include "CarpetaEfimera.h"
#include "FicherosPrueba.h"
#include "UiGuion.h"
#include "digitaliza.h"
#include "ficheros_red.h"
#include "red_antigua.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace ombrex {
namespace {

// Reads networks in the older text format and imports digitised points, checking the network,
// settings and messages that come out. Most tests give the reader an empty Red, an Ajustes and a
// UiGuion, which records the messages and beeps, then compare the filled tables, indexed from 1,
// with known values. Tests of the row tables call the NETS functions directly on a
// TablasVersionAnterior, with no file involved. Failed reads must leave no nodes behind. The
// UiGuion is created before the call under test, so that it is there to catch what the call says.
const std::filesystem::path kDatos = std::filesystem::path(OMBREX_TEST_DATA_DIR) / "model";

TEST(RedAnterior, SeTraduceAlModelo) {
    Red r = prueba::RedVacia();
    Ajustes a;
    UiGuion ui;
    TablasVersionAnterior t;
    const auto res = ficheros::AbreRed(kDatos / "red_anterior.txt", r, a);
    ASSERT_TRUE(res.correcta) << ui.Ultimo();
    // The call passes only a path, so AbreRed has to recognise the older format from the file
    // itself.
    EXPECT_EQ(res.formato, ficheros::Formato::VersionAnterior);

    // ASSERT rather than EXPECT on the counts: the lines that follow index the table, and a wrong
    // count must stop the test before they read an entry that was not filled.
    ASSERT_EQ(r.NumNodosUnion, 1);
    EXPECT_EQ(r.NodosUnion[1].Id.Recortado(), "11");
    EXPECT_EQ(r.NodosUnion[1].Cota, 95);
    EXPECT_EQ(r.NodosUnion[1].Comentario.Recortado(), "Nudo A");
    ASSERT_EQ(r.NumNodosConsumoConocido, 1);
    const auto& c = r.NodosConsumoConocido[1];
    // The f suffix matters: 0.01f and the double 0.01 are different values, and EXPECT_EQ is
    // exact.
    EXPECT_EQ(c.Demanda, 0.01f);
    EXPECT_EQ(c.Cota, 90);
    EXPECT_EQ(c.Dotación, 0.02f);
    EXPECT_EQ(c.DemandaAnterior, 0.005f);
    EXPECT_EQ(c.Probabilidad, 1);
    EXPECT_EQ(c.Rendimiento, 1);
    ASSERT_EQ(r.NumNodosPresionRegulada, 1);
    EXPECT_EQ(r.NodosPresionRegulada[1].AlturaPresión, 40);
    // str() compares the stored text uncut, so this also fixes where the comment ends: after 15
    // characters.
    EXPECT_EQ(r.NodosPresionRegulada[1].Comentario.str(), "Cabecera de pre");
    EXPECT_EQ(r.NumNodosSinCondicion, 1);
    EXPECT_EQ(r.NodosSinCondicion[1].Cota, 88);
    ASSERT_EQ(r.NumNodosDobleCondicion, 1);
    EXPECT_EQ(r.NodosDobleCondicion[1].Comentario.Recortado(), "DC, doble");
    EXPECT_EQ(r.NodosDobleCondicion[1].Cota, 85);
    // A node line with code 7 makes nothing.
    EXPECT_EQ(Module3::NumNodos(r), 6);

    // The emitter owns pipe 1, made from element row 3, which makes no second pipe.
    ASSERT_EQ(r.NumEmisores, 1);
    EXPECT_EQ(r.Emisores[1].IndConduccion, 1);
    ASSERT_EQ(r.NumConducciones, 3);
    const auto& e = r.Conducciones[1];
    EXPECT_EQ(e.Id.Recortado(), "23");
    EXPECT_EQ(e.TipoNodoInicial, 4);
    EXPECT_EQ(e.IndNodoInicial, 1);
    // End type 8 is an emitter. This end names emitter 1 and that emitter's IndConduccion names
    // pipe 1; code that renumbers either table has to keep both directions in step.
    EXPECT_EQ(e.TipoNodoFinal, 8);
    EXPECT_EQ(e.IndNodoFinal, 1);
    // The emitter's pipe takes position 1, so the ordinary pipes start at 2 and label 21 comes
    // after 23.
    const auto& t1 = r.Conducciones[2];
    EXPECT_EQ(t1.Id.Recortado(), "21");
    EXPECT_EQ(t1.TipoNodoInicial, 3);
    EXPECT_EQ(t1.TipoNodoFinal, 0);
    EXPECT_EQ(t1.Longitud, 120);
    EXPECT_EQ(t1.DiametroNominal, -1);
    EXPECT_EQ(t1.Timbraje.str(), "<Ninguno");
    EXPECT_EQ(t1.TipoVálvula.Recortado(), "<Ninguna>");
    EXPECT_EQ(t1.ValvAntirretorno, 1);
    ASSERT_EQ(t1.NumAccesorios, 1);
    EXPECT_EQ(t1.Accesorios[1].Ks, 0.7f);
    ASSERT_EQ(t1.NumPérdidas, 1);
    EXPECT_EQ(t1.Pérdidas[1].Num, 2);
    EXPECT_EQ(t1.Pérdidas[1].Ks, 5);
    EXPECT_EQ(r.Conducciones[3].Cerrado, 1);
    EXPECT_EQ(r.Conducciones[3].NumAccesorios, 0);

    ASSERT_EQ(r.NumBombas, 1);
    EXPECT_EQ(r.Bombas[1].A, -500);
    EXPECT_EQ(r.Bombas[1].C, 60);
    EXPECT_EQ(r.Bombas[1].Diámetro, 0.3f);
    EXPECT_EQ(r.Bombas[1].TipoNodoInicial, 6);
    EXPECT_EQ(r.Bombas[1].TipoNodoFinal, 7);
    ASSERT_EQ(r.NumValvulasRegulacion, 1);
    EXPECT_EQ(r.ValvulasRegulacion[1].Tipo, 2);
    EXPECT_EQ(r.ValvulasRegulacion[1].CaudalLímite, 0.05f);
    // For this valve of type 2 the value read goes to the flow limit, and the pressure setting
    // stays 0.
    EXPECT_EQ(r.ValvulasRegulacion[1].PresiónConsigna, 0);
    EXPECT_EQ(r.ValvulasRegulacion[1].Ks, 50);
    ASSERT_EQ(r.NumElesks, 1);
    EXPECT_EQ(r.Elesks[1].Tipo, 3);
    EXPECT_EQ(r.Elesks[1].Diámetro, 0.25f);
    EXPECT_EQ(r.Elesks[1].Rugosidad, 0.001f);

    EXPECT_EQ(a.maxiter, 50);
    EXPECT_EQ(a.tipoperdidas, 8);
    EXPECT_EQ(r.RangosNodos[6][2], 1);
    EXPECT_EQ(r.Vista.MapXMax, 1000);
    EXPECT_EQ(r.Vista.ScaleTop, 450);
    EXPECT_EQ(r.Vista.ScaleWidth, 800);
}

// Free numbers, number look-ups and calculation positions over the tables.
TEST(RedAnterior, NumerosYPosicionesDeLasTablas) {
    TablasVersionAnterior t;
    // Rows are pushed in order and the NETS functions count them from 1, so the first call makes
    // row 1. Only the code and the number are filled in.
    auto nodo = [&](float codigo, std::int32_t numero) {
        TablasVersionAnterior::Nodo n;
        n.Col[0] = codigo;
        n.Numero = numero;
        t.Nodos.push_back(n);
    };
    auto elemento = [&](float inicio, std::int32_t numero) {
        TablasVersionAnterior::Elemento e;
        e.Col[0] = inicio;
        e.Numero = numero;
        t.Elementos.push_back(e);
    };
    nodo(5, 3);
    nodo(2, 4);
    nodo(0, 9); // a row without a code bears no number
    elemento(1, 2);
    // Number 5 shows the two searches differ. The node search also skips numbers borne by
    // elements, so it passes 5 and gives 6. The element search gives 3 although node row 1 already
    // bears that number.
    elemento(2, 5);
    // Nodes from 3 upward: 3 and 4 are nodes, 5 an element.
    EXPECT_EQ(NETS::PrimerNumeroNodoLibre(t), 6);
    // Elements from 2 upward: 2 is taken.
    EXPECT_EQ(NETS::PrimerNumeroElementoLibre(t), 3);
    // fila is the row that asks and is left out of the search, so a row does not clash with its
    // own number. With number 4, row 1 finds node row 2, while row 2 finds nothing. Row 0 leaves
    // no row out.
    struct Caso {
        int fila;
        std::int32_t numero;
        bool nodo, elemento;
    };
    for (const Caso& c : {Caso{1, 4, true, false}, Caso{2, 4, false, false}, Caso{1, 9, false, false},
                          Caso{3, 3, true, false}, Caso{1, 5, false, true}, Caso{2, 5, false, false},
                          Caso{0, 2, false, true}}) {
        EXPECT_EQ(NETS::ExisteNumeroNodo(c.fila, c.numero, t), c.nodo) << c.fila << " " << c.numero;
        EXPECT_EQ(NETS::ExisteNumeroElemento(c.fila, c.numero, t), c.elemento) << c.fila << " " << c.numero;
    }
    // Each entry holds a row, and its place in the list, counted from 1, is the calculation
    // position.
    t.OrdenNodosCalculoAnterior = {2, 1, 2};
    t.OrdenElementosCalculoAnterior = {2};
    // Row 2 stands at positions 1 and 3, and the first one wins. A row that is not listed gives 0.
    EXPECT_EQ(NETS::BuscaNodoCalculo(2, t), 1);
    EXPECT_EQ(NETS::BuscaNodoCalculo(1, t), 2);
    EXPECT_EQ(NETS::BuscaNodoCalculo(3, t), 0);
    EXPECT_EQ(NETS::BuscaElementoCalculo(2, t), 1);
    EXPECT_EQ(NETS::PosicionElementoCalculo(2, t), 1);
    EXPECT_EQ(NETS::PosicionElementoCalculo(1, t), 0);
}

// A row's calculation exchange follows the row: the node's values by its
// condition code, the element's diameter, length and roughness.
TEST(RedAnterior, LasFilasDeCalculoSiguenALaFila) {
    // Column 1 is the code, and the values 10 to 40 tell which column was copied. Code 1 takes
    // column 4 (30) as its second value and column 3 (20) as height, keeping the old 7. Code 3
    // replaces all three values and takes its height from column 4. Codes 5 and 6 are written as 2
    // and 1, both with column 3 as value and height.
    struct Caso {
        std::array<float, 5> col;  // node columns 1 … 5
        std::array<float, 3> nodo; // calculation columns 1 … 3 after
        float cota;                // calculation height after
    };
    // Before: calculation row (9, 8, 7), height 6.
    const Caso casos[] = {
        {{1, 10, 20, 30, 40}, {1, 30, 7}, 20},  {{2, 10, 20, 30, 40}, {2, 8, 10}, 20},
        {{3, 10, 20, 30, 40}, {3, 40, 20}, 30}, {{4, 10, 20, 30, 40}, {4, 10, 7}, 10},
        {{5, 10, 20, 30, 40}, {2, 20, 7}, 20},  {{6, 10, 20, 30, 40}, {1, 20, 7}, 20},
        {{7, 10, 20, 30, 40}, {9, 8, 7}, 6},    {{0, 10, 20, 30, 40}, {9, 8, 7}, 6},
        {{2.5f, 10, 20, 30, 40}, {9, 8, 7}, 6}, {{1e30f, 10, 20, 30, 40}, {9, 8, 7}, 6},
    };
    // The last four cases must leave the row at (9, 8, 7) and height 6. Code 2.5 must not be cut
    // down to 2, and 1e30 is far beyond the range of an int, so a plain conversion before the
    // comparison would be undefined.
    for (const Caso& c : casos) {
        TablasVersionAnterior t;
        t.Nodos.resize(2);
        t.Nodos[1].Col = c.col;
        // Row 2 is at calculation position 2.
        t.OrdenNodosCalculoAnterior = {1, 2};
        t.NodosCalculoAnterior = {{1, 1, 1}, {9, 8, 7}};
        t.CotasCalculoAnterior = {1, 6};
        NETS::ActualizaNodoCalculo(2, t);
        EXPECT_EQ(t.NodosCalculoAnterior[1], c.nodo) << c.col[0];
        EXPECT_EQ(t.CotasCalculoAnterior[1], c.cota) << c.col[0];
        // The neighbouring calculation row must stay as it was, which catches a write at the wrong
        // position.
        EXPECT_EQ(t.NodosCalculoAnterior[0], (std::array<float, 3>{1, 1, 1}));
    }
    {
        // A row without a calculation position, or past the rows held, changes nothing.
        TablasVersionAnterior t;
        t.Nodos.resize(1);
        t.Nodos[0].Col = {1, 10, 20, 30, 40};
        t.NodosCalculoAnterior = {{9, 8, 7}};
        t.CotasCalculoAnterior = {6};
        NETS::ActualizaNodoCalculo(1, t);
        // Now row 1 does have a position, 2, but only one calculation row is held. The update has
        // to check the position against the table size, or it would write past the end.
        t.OrdenNodosCalculoAnterior = {5, 1};
        NETS::ActualizaNodoCalculo(1, t);
        EXPECT_EQ(t.NodosCalculoAnterior[0], (std::array<float, 3>{9, 8, 7}));
        EXPECT_EQ(t.CotasCalculoAnterior[0], 6);
    }

    TablasVersionAnterior t;
    t.Elementos.resize(3);
    t.Elementos[2].Col = {1, 2, 150.5f, 0.2f, 0.01f, 0};
    t.OrdenElementosCalculoAnterior = {3};
    t.ElementosCalculoAnterior.resize(1);
    // The value -1 marks columns that were not written, so comparing the whole row also catches a
    // write to a wrong column.
    t.ElementosCalculoAnterior[0].fill(-1);
    NETS::ActualizaElementoCalculo(3, t);
    std::array<float, 20> esperado;
    esperado.fill(-1);
    esperado[3] = 0.2f;   // column 4: the diameter
    esperado[4] = 150.5f; // column 5: the length
    esperado[10] = 0.01f; // column 11: the roughness
    EXPECT_EQ(t.ElementosCalculoAnterior[0], esperado);
    // Element row 2 has no calculation position.
    NETS::ActualizaElementoCalculo(2, t);
    EXPECT_EQ(t.ElementosCalculoAnterior[0], esperado);
}

TEST(RedAnterior, FicheroMalFormadoDejaLaRedVacia) {
    const prueba::CarpetaEfimera carpeta("ombrex_anterior_mal_");
    const auto p = carpeta.ruta / "mal.red";
    // The count announces two nodes but only one row follows, and the text ends there.
    prueba::EscribeFichero(p, "1000.5, 500, 1000, 500, 100\n2\n1 1 2 5 0 95 0 0 11 A\n");
    Red r = prueba::RedVacia();
    Ajustes a;
    UiGuion ui;
    EXPECT_FALSE(ficheros::AbreRed(p, r, a).correcta);
    EXPECT_EQ(Module3::NumNodos(r), 0);
    EXPECT_EQ(ui.pitidos, 1);
    // rfind with position 0 tests only for a prefix, which leaves the error number after it open.
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo abrir Error ", 0), 0u);
}

// Every cut of the fixture either reads or fails cleanly.
TEST(RedAnterior, FicheroCortadoEnCadaPosicion) {
    const std::string texto = prueba::LeeFicheroEntero(kDatos / "red_anterior.txt");
    ASSERT_GT(texto.size(), 100u);
    UiGuion ui;
    int leidos = 0;
    // n stops short of the full length, so each text tried lacks at least its last character.
    for (std::size_t n = 0; n < texto.size(); ++n) {
        Red r = prueba::RedVacia(8);
        Ajustes a;
        TablasVersionAnterior t;
        try {
            // The reader is called directly, not through AbreRed, so its exceptions reach this
            // loop. Anything not derived from std::exception would end the test as a failure.
            NETS::LeeTextoVersionAnterior(texto.substr(0, n), r, a, t);
        } catch (const std::exception&) {
            continue;
        }
        ++leidos;
        // A cut that is accepted must still give the three pipes; a partly read network has to
        // throw instead.
        EXPECT_EQ(r.NumConducciones, 3);
    }
    // Only cuts inside the optional view line still give the network.
    EXPECT_GT(leidos, 0);
    EXPECT_LT(leidos, 40);
}

// Two junctions and one pipe; the values the plausibility test looks at are
// filled in.
std::string RedAnteriorMinima(const char* maxiter, const char* yNodo, const char* longitud) {
    // The order is fixed: map line, node count and rows, element count and rows, then the
    // settings, whose first value is maxiter. The counts 2 and 1 must match the rows that follow
    // them, or the reader loses its place.
    return std::string("1000.5, 500, 1000, 500, 100\n2\n1 100 ") + yNodo +
           " 5 0 95 0 0 11 A\n2 300 200 5 0 90 0 0 12 B\n1\n1 1 2 " + longitud +
           " 0.2 0.0001 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 21 T\n" + maxiter +
           ", 1, 0.001, 0.01\n2, 1, 1, 0.0001\n0.001, 1000, 8\n";
}

// What the previous-generation reader lets in must open again once saved as a
// network file; what the network file refuses is refused here too.
TEST(RedAnterior, PlausibilidadDelFicheroDeRed) {
    const prueba::CarpetaEfimera carpeta("ombrex_anterior_plaus_");
    const auto p = carpeta.ruta / "anterior.red";
    struct Caso {
        const char *maxiter, *y, *longitud;
    };
    // Each case changes one value of the accepted set 50, 200, 120, so the refusal can only come
    // from that value. Both 1e-20 and 6.7e37 fit in a float, so they are refused for their size
    // and not because they cannot be stored.
    for (const Caso& c : {Caso{"150", "200", "120"}, Caso{"0", "200", "120"}, Caso{"50", "1e-20", "120"},
                          Caso{"50", "6.7e37", "120"}, Caso{"50", "200", "-5"}}) {
        prueba::EscribeFichero(p, RedAnteriorMinima(c.maxiter, c.y, c.longitud));
        Red r = prueba::RedVacia();
        Ajustes a;
        UiGuion ui;
        EXPECT_FALSE(ficheros::AbreRed(p, r, a).correcta) << c.maxiter << " " << c.y << " " << c.longitud;
        EXPECT_EQ(Module3::NumNodos(r), 0);
        // The settings must also be left at their defaults, not only the network.
        EXPECT_EQ(a.maxiter, Ajustes{}.maxiter);
        EXPECT_EQ(ui.Ultimo(), "No se pudo abrir Error 0 \n" + p.string() + "\n");
    }
    prueba::EscribeFichero(p, RedAnteriorMinima("50", "200", "120"));
    Red r = prueba::RedVacia();
    Ajustes a;
    UiGuion ui;
    ASSERT_TRUE(ficheros::AbreRed(p, r, a).correcta) << ui.Ultimo();
    // Saving replaces the older text at the same path, so the next open reads the network file
    // format.
    ASSERT_TRUE(ficheros::GuardaRed(p, r, a));
    Red l = prueba::RedVacia();
    Ajustes b;
    EXPECT_TRUE(ficheros::AbreRed(p, l, b).correcta) << ui.Ultimo();
    EXPECT_EQ(l.NumConducciones, 1);
}

TEST(Digitalizacion, NodosDeUnFicheroDePuntos) {
    Red r = prueba::RedVacia();
    UiGuion ui;
    const auto res = NETS::ImportaNodosTexto(kDatos / "digitalizacion.dig", {}, r);
    ASSERT_TRUE(res.correcta) << ui.Ultimo();
    ASSERT_EQ(r.NumNodosUnion, 3);
    // str() keeps the blanks that fill the label up to ten characters; Recortado() drops them.
    EXPECT_EQ(r.NodosUnion[2].Id.str(), "N2        ");
    EXPECT_EQ(r.NodosUnion[2].Cota, 12.5f);
    EXPECT_EQ(r.NodosUnion[3].Comentario.Recortado(), "(-)");
    EXPECT_FLOAT_EQ(r.Vista.MapXMax, 1150);
    EXPECT_FLOAT_EQ(r.Vista.MapYMax, 575);
    EXPECT_FLOAT_EQ(r.Vista.XVis, 1150);
    EXPECT_FLOAT_EQ(r.Vista.YVis, 575);
    EXPECT_TRUE(ui.dichos.empty());
}

TEST(Digitalizacion, OpcionesDeColumnasYOrigen) {
    Red r = prueba::RedVacia();
    UiGuion ui;
    NETS::OpcionesDigitalizacion sin;
    sin.IdNodo = false;
    sin.CotaZ = false;
    // The text is passed in directly, and the name serves only for messages; no such file is
    // needed.
    ASSERT_TRUE(NETS::ImportaNodosDeTexto("100 50\n1000 500\n200 100\n", "p.txt", sin, r).correcta);
    // Without a label column the label is made from the node's position, and without a height
    // column the height is 0.
    EXPECT_EQ(r.NodosUnion[3].Id.Recortado(), "NU3");
    EXPECT_EQ(r.NodosUnion[3].Cota, 0);

    NETS::OpcionesDigitalizacion arriba = sin;
    arriba.EsquinaSuperiorIzquierda = true;
    // The same network is used again. Node 3 is once more the third point, so an import replaces
    // the earlier junctions instead of adding to them.
    ASSERT_TRUE(NETS::ImportaNodosDeTexto("100 50\n1000 500\n200 100\n", "p.txt", arriba, r).correcta);
    // Y is measured from the top here and has to be turned over: the map height is 575, which is
    // 1.15 times the largest y of 500, and 575 - 100 = 475.
    EXPECT_FLOAT_EQ(r.NodosUnion[3].Y, 475);

    NETS::OpcionesDigitalizacion traslada = sin;
    traslada.TraslacionAlOrigen = true;
    ASSERT_TRUE(NETS::ImportaNodosDeTexto("200 50\n1000 500\n600 100\n", "p.txt", traslada, r).correcta);
    // Both points move left by 152.5 (200 to 47.5, 1000 to 847.5), so their distance of 800 is
    // kept.
    EXPECT_FLOAT_EQ(r.NodosUnion[1].X, 47.5f);
    EXPECT_FLOAT_EQ(r.NodosUnion[2].X, 847.5f);
    EXPECT_FLOAT_EQ(r.Vista.MapXMax, 960);
    EXPECT_TRUE(ui.dichos.empty());
}

TEST(Digitalizacion, EtiquetasRepetidasSeRechazan) {
    Red r = prueba::RedVacia();
    UiGuion ui;
    const auto res = NETS::ImportaNodosTexto(kDatos / "digitalizacion_repetidos.dig", {}, r);
    EXPECT_FALSE(res.correcta);
    // This flag tells repeated labels from an unreadable file, for which it stays false.
    EXPECT_TRUE(res.ErrorImportacionNodos);
    EXPECT_TRUE(res.ErrorLecturaDigitalizacion);
    EXPECT_EQ(r.NumNodosUnion, 0);
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto,
              "En el fichero hay al menos dos nodos con identificadores N1.\nEsto no es admitido por OMBREX");
    EXPECT_EQ(ui.dichos[0].titulo, "Atencion");
}

TEST(Digitalizacion, FicheroIlegible) {
    // Room for two junctions only, so the third text fails by its number of nodes although its
    // lines are well formed. The second text fails on the blank line between its nodes.
    Red r = prueba::RedVacia(2);
    UiGuion ui;
    // The last: a junction the network file's plausibility test refuses.
    for (const char* texto :
         {"N1,abc,1,1\n", "N1,1,1,1\n\nN2,2,2,2\n", "N1,1,1,1\nN2,2,2,2\nN3,3,3,3\n", "N1,100,1e-20,0\n"}) {
        // The recorder outlives the loop, so it is emptied to let the check for exactly one
        // message hold on each pass.
        ui.dichos.clear();
        const auto res = NETS::ImportaNodosDeTexto(texto, "p.dig", {}, r);
        EXPECT_FALSE(res.correcta) << texto;
        EXPECT_FALSE(res.ErrorImportacionNodos);
        EXPECT_EQ(r.NumNodosUnion, 0);
        ASSERT_EQ(ui.dichos.size(), 1u);
        EXPECT_EQ(ui.Ultimo().rfind("No se pudo abrir\np.dig\nVerifique que la estructura", 0), 0u);
    }
}

} // namespace
} // namespace ombrex
