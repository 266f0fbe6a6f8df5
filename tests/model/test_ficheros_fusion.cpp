// Merging two network files into a third.
#include "CarpetaEfimera.h"
#include "FicherosPrueba.h"
#include "UiGuion.h"
#include "ficheros_red.h"
#include "fusion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ombrex {
namespace {

namespace fs = std::filesystem;

// 10 junctions, 4 hydrants, 3 emitters owning pipes 18 to 20, 1000 by 500.
Red Primera() {
    Red r;
    prueba::Capacidades(r, 40);
    r.NumNodosUnion = 10;
    for (int i = 1; i <= 10; ++i) {
        r.NodosUnion[i].X = static_cast<float>(10 * i);
        r.NodosUnion[i].Y = 10;
        r.NodosUnion[i].Id = "NU" + std::to_string(i);
    }
    r.NodosUnion[10].Id = "ABCDEFGHIJ";
    r.NumHidrantes = 4;
    for (int i = 1; i <= 4; ++i)
        r.Hidrantes[i].Id = "HID" + std::to_string(i);
    r.NumEmisores = 3;
    r.NumConducciones = 20;
    for (int i = 1; i <= 17; ++i)
        r.Conducciones[i] = prueba::Extremos<RegConduccion>(0, 1, 0, 2, "T");
    for (int e = 1; e <= 3; ++e) {
        r.Emisores[e].IndConduccion = static_cast<std::int16_t>(17 + e);
        r.Emisores[e].KsEmisor = static_cast<float>(e);
        r.Emisores[e].NEmisor = 0.5f;
        r.Conducciones[17 + e] = prueba::Extremos<RegConduccion>(0, e, 8, e, "EM");
    }
    r.Vista.MapXMax = 1000;
    r.Vista.MapYMax = 500;
    r.NumComentarios = 1;
    r.TextoComentarios.Redimensiona(1);
    r.TextoComentarios[1] = "uno";
    return r;
}

// 3 junctions, 2 hydrants, a known-consumption node without allocation, a
// regulated-pressure node PR1, an emitter owning pipe 5; 800 by 900.
Red Segunda() {
    Red r;
    prueba::Capacidades(r, 40);
    r.NumNodosUnion = 3;
    for (int i = 1; i <= 3; ++i)
        r.NodosUnion[i].Id = "NU" + std::to_string(i);
    r.NumHidrantes = 2;
    r.NumNodosConsumoConocido = 1;
    r.NumNodosPresionRegulada = 1;
    r.NodosPresionRegulada[1].Id = "PR1";
    r.NumEmisores = 1;
    r.Emisores[1].IndConduccion = 5;
    r.Emisores[1].KsEmisor = 7.5f;
    r.Emisores[1].NEmisor = 0.55f;
    r.NumConducciones = 5;
    r.Conducciones[1] = prueba::Extremos<RegConduccion>(0, 3, 5, 2, "S1");
    for (int i = 2; i <= 4; ++i)
        r.Conducciones[i] = prueba::Extremos<RegConduccion>(0, 1, 0, 2, "S");
    r.Conducciones[5] = prueba::Extremos<RegConduccion>(0, 1, 8, 1, "EMS");
    r.NumBombas = 1;
    r.Bombas[1] = prueba::Extremos<RegBomba>(5, 1, 0, 2, "B1");
    r.Vista.MapXMax = 800;
    r.Vista.MapYMax = 900;
    r.NumComentarios = 1;
    r.TextoComentarios.Redimensiona(1);
    r.TextoComentarios[1] = "dos";
    r.NumGruposDiametro = 4;
    return r;
}

struct Entradas {
    // The folder they are in, gone with them.
    prueba::CarpetaEfimera carpeta{"ombrex_union_"};
    fs::path dir, uno, dos, salida;
};

// `n` map comments with the texts `letra`1 … `letra`n.
void Comentarios(Red& r, int n, char letra) {
    r.NumComentarios = n;
    for (auto* a : {&r.TamanoComentarios, &r.SubrayadoComentarios, &r.TachadoComentarios,
                    &r.NegritaComentarios, &r.VisibleComentarios})
        a->Redimensiona(n);
    for (auto* a : {&r.XComentarios, &r.YComentarios})
        a->Redimensiona(n);
    r.ColorComentarios.Redimensiona(n);
    r.FuenteComentarios.Redimensiona(n);
    r.TextoComentarios.Redimensiona(n);
    for (int i = 1; i <= n; ++i) {
        r.TextoComentarios[i] = letra + std::to_string(i);
        r.XComentarios[i] = static_cast<float>(i);
    }
}

// The two networks' files; with `comentarios` each carries that many map
// comments ("a1" … in the first, "b1" … in the second).
Entradas Escribe(float perdidasDos = 8, int comentarios = 0) {
    Entradas e;
    // The capacities in use: room for the merge of the two.
    prueba::Capacidades(red(), 40);
    e.dir = e.carpeta.ruta;
    e.uno = e.dir / "uno.red";
    e.dos = e.dir / "dos.red";
    e.salida = e.dir / "union.red";
    Red r1 = Primera(), r2 = Segunda();
    if (comentarios > 0) {
        Comentarios(r1, comentarios, 'a');
        Comentarios(r2, comentarios, 'b');
    }
    Ajustes a1, a2;
    a1.maxiter = 50, a1.tipoperdidas = 8, a1.maxresiduo = 0.5f;
    a2.maxiter = 80, a2.tipoperdidas = perdidasDos, a2.maxresiduo = 0.25f, a2.viscosidad = 0.002f;
    prueba::EscribeFichero(e.uno, ficheros::BytesRed(r1, a1));
    prueba::EscribeFichero(e.dos, ficheros::BytesRed(r2, a2));
    return e;
}

TEST(UnionRedes, DesplazamientosPrefijosYExtension) {
    const Entradas e = Escribe();
    UiGuion ui;
    ASSERT_TRUE(proceso::UneRedes(e.uno, e.dos, e.salida, "AB", "ABCD")) << ui.Ultimo();
    EXPECT_TRUE(ui.dichos.empty());

    Red m = prueba::RedVacia(40);
    Ajustes a;
    ASSERT_TRUE(ficheros::AbreRed(e.salida, m, a).correcta) << ui.Ultimo();
    EXPECT_EQ(m.NumNodosUnion, 13);
    EXPECT_EQ(m.NumHidrantes, 6);
    EXPECT_EQ(m.NumEmisores, 4);
    EXPECT_EQ(m.NumConducciones, 25);
    EXPECT_EQ(m.NodosUnion[1].Id.Recortado(), "ABNU1");
    EXPECT_EQ(m.NodosUnion[10].Id.str(), "ABABCDEFGH");
    EXPECT_EQ(m.NodosUnion[11].Id.Recortado(), "ABCDNU1");
    // The whole label, prefixed and cut to ten characters as any other: the
    // file keeps it beside the record's six characters.
    EXPECT_EQ(m.NodosPresionRegulada[1].Id.Recortado(), "ABCDPR1");
    // A pipe of the second network from junction 3 to hydrant 2.
    const auto& t = m.Conducciones[21];
    EXPECT_EQ(t.Id.Recortado(), "ABCDS1");
    EXPECT_EQ(t.IndNodoInicial, 13);
    EXPECT_EQ(t.TipoNodoFinal, 5);
    EXPECT_EQ(t.IndNodoFinal, 6);
    EXPECT_EQ(m.Conducciones[1].IndNodoInicial, 1);
    // The emitter of the second network and its own pipe.
    EXPECT_EQ(m.Emisores[4].IndConduccion, 25);
    EXPECT_EQ(m.Conducciones[25].TipoNodoFinal, 8);
    EXPECT_EQ(m.Conducciones[25].IndNodoFinal, 4);
    EXPECT_EQ(m.Bombas[1].IndNodoInicial, 5);
    EXPECT_EQ(m.Bombas[1].IndNodoFinal, 12);
    // Emitter laws survive.
    EXPECT_EQ(m.Emisores[2].KsEmisor, 2);
    EXPECT_EQ(m.Emisores[4].KsEmisor, 7.5f);
    EXPECT_EQ(m.Emisores[4].NEmisor, 0.55f);
    // Allocation 0 becomes 0.01, and so does the demand kept.
    EXPECT_EQ(m.NodosConsumoConocido[1].Dotación, 0.01f);
    EXPECT_EQ(m.NodosConsumoConocido[1].DemandaAnterior, 0.01f);
    // Extents and view.
    EXPECT_EQ(m.Vista.MapXMax, 1000);
    EXPECT_EQ(m.Vista.MapYMax, 900);
    EXPECT_EQ(m.Vista.XVis, 1000);
    EXPECT_EQ(m.Vista.YVis, 900);
    EXPECT_EQ(m.Vista.ScaleTop, 900);
    EXPECT_EQ(m.Vista.ScaleHeight, -900);
    EXPECT_EQ(m.Vista.ScaleLeft, 0);
    EXPECT_EQ(m.Vista.ScaleWidth, 800);
    EXPECT_EQ(m.Vista.Scr, 100);
    // Parameters: the larger iteration limit, the rest from the second network.
    EXPECT_EQ(a.maxiter, 80);
    EXPECT_EQ(a.maxresiduo, 0.25f);
    EXPECT_EQ(a.viscosidad, 0.002f);
    ASSERT_EQ(m.NumComentarios, 2);
    EXPECT_EQ(m.TextoComentarios[1].Recortado(), "uno");
    EXPECT_EQ(m.TextoComentarios[2].Recortado(), "dos");
    EXPECT_EQ(m.NumGruposDiametro, 4);
}

TEST(UnionRedes, SinPrefijosLasEtiquetasQuedanComoEstaban) {
    const Entradas e = Escribe();
    UiGuion ui;
    ASSERT_TRUE(proceso::UneRedes(e.uno, e.dos, e.salida));
    Red m = prueba::RedVacia(40);
    Ajustes a;
    ASSERT_TRUE(ficheros::AbreRed(e.salida, m, a).correcta);
    EXPECT_EQ(m.NodosUnion[1].Id.Recortado(), "NU1");
    EXPECT_EQ(m.NodosUnion[11].Id.Recortado(), "NU1");
    EXPECT_EQ(m.NodosPresionRegulada[1].Id.Recortado(), "PR1");
}

TEST(UnionRedes, Rechazos) {
    const Entradas e = Escribe(7);
    const std::string uno = prueba::LeeFicheroEntero(e.uno), dos = prueba::LeeFicheroEntero(e.dos);
    UiGuion ui;
    // Different head-loss formulas.
    EXPECT_FALSE(proceso::UneRedes(e.uno, e.dos, e.salida));
    EXPECT_EQ(ui.Ultimo(), " Atención!, el tipo de pérdidas es distinto en las dos redes.");
    EXPECT_FALSE(fs::exists(e.salida));
    // An output that names an input.
    EXPECT_FALSE(proceso::UneRedes(e.uno, e.dos, e.dos));
    EXPECT_FALSE(proceso::UneRedes(e.uno, e.dos, e.dir / "." / "uno.red"));
    EXPECT_EQ(prueba::LeeFicheroEntero(e.uno), uno);
    EXPECT_EQ(prueba::LeeFicheroEntero(e.dos), dos);
    // A missing input.
    EXPECT_FALSE(proceso::UneRedes(e.dir / "no.red", e.dos, e.salida));
    EXPECT_EQ(ui.Ultimo(),
              "Ha ocurrido un error. Es posible que no haya introducido todas las rutas requeridas.");
    // An input of another version.
    Red r = Primera();
    Ajustes a;
    a.maxiter = 50;
    prueba::EscribeFichero(e.dir / "v34.red", prueba::EscribeVersion(r, a, {34}));
    EXPECT_FALSE(proceso::UneRedes(e.dir / "v34.red", e.dos, e.salida));
    EXPECT_EQ(ui.Ultimo().rfind("Ha ocurrido un error. Esta aplicación sólo permite la unión de redes", 0),
              0u);
    EXPECT_FALSE(fs::exists(e.salida));
    for (const auto& d : ui.dichos)
        EXPECT_EQ(d.titulo, "Ombrex");
}

// 10 + 3 junctions against a capacity of 12: the kind is named and nothing is
// written; a file over the capacity says so when it is opened.
TEST(UnionRedes, MasAllaDeLasCapacidadesEnUso) {
    const Entradas e = Escribe();
    red().MaxNodosUnion = 12;
    UiGuion ui;
    EXPECT_FALSE(proceso::UneRedes(e.uno, e.dos, e.salida));
    EXPECT_EQ(ui.Ultimo(), "Solamente se admiten 12 nodos de unión como máximo.\n\r"
                           "Puede modificar este número en el fichero ombrex.ini");
    EXPECT_FALSE(fs::exists(e.salida));

    Red r = prueba::RedVacia(40);
    r.MaxNodosUnion = 9;
    Ajustes a;
    EXPECT_FALSE(ficheros::AbreRed(e.uno, r, a).correcta);
    EXPECT_EQ(ui.Ultimo(), "No se pudo abrir.\nSolamente se admiten 9 nodos de unión como máximo.\n\r"
                           "Puede modificar este número en el fichero ombrex.ini\n" +
                               e.uno.string());
    prueba::Capacidades(red(), 40);
}

// The merged file keeps the comments the reader takes (50); the merge says
// how many of the second network's it left out, and writes the file.
TEST(UnionRedes, LosComentariosQueNoCabenSeDicen) {
    struct Caso {
        int cada, fuera;
        const char* aviso;
    } casos[] = {
        {25, 0, ""},
        {30, 10,
         "La red resultante admite como máximo 50 comentarios de mapa: no se han copiado 10 comentarios de "
         "la segunda red."},
        {50, 50,
         "La red resultante admite como máximo 50 comentarios de mapa: no se han copiado 50 comentarios de "
         "la segunda red."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cada);
        const Entradas e = Escribe(8, c.cada);
        UiGuion ui;
        ASSERT_TRUE(proceso::UneRedes(e.uno, e.dos, e.salida)) << ui.Ultimo();
        if (c.fuera == 0) {
            EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        } else {
            ASSERT_EQ(ui.dichos.size(), 1u);
            EXPECT_EQ(ui.dichos[0].texto, c.aviso);
            EXPECT_EQ(ui.dichos[0].icono, Icono::Informacion);
            EXPECT_EQ(ui.dichos[0].titulo, "Ombrex");
        }
        Red m = prueba::RedVacia(40);
        Ajustes a;
        ASSERT_TRUE(ficheros::AbreRed(e.salida, m, a).correcta) << ui.Ultimo();
        const int n = 2 * c.cada - c.fuera;
        ASSERT_EQ(m.NumComentarios, n);
        EXPECT_EQ(m.TextoComentarios[1].Recortado(), "a1");
        EXPECT_EQ(m.TextoComentarios[n].Recortado(), n > c.cada ? "b" + std::to_string(n - c.cada) : "a50");
    }
    // One left out is said in the singular.
    const Entradas e = Escribe(8, 25);
    Red r = Segunda();
    Comentarios(r, 26, 'b');
    Ajustes a2;
    a2.maxiter = 80, a2.tipoperdidas = 8;
    prueba::EscribeFichero(e.dos, ficheros::BytesRed(r, a2));
    UiGuion ui;
    ASSERT_TRUE(proceso::UneRedes(e.uno, e.dos, e.salida));
    EXPECT_EQ(ui.Ultimo(), "La red resultante admite como máximo 50 comentarios de mapa: no se ha copiado 1 "
                           "comentario de la segunda red.");
}

// Labels of one network that its prefix and the cut to ten characters make
// equal, nodes of every kind together, elements apart; labels already equal
// in the network (as the look-ups compare them) are not the prefix's doing.
TEST(UnionRedes, EtiquetasQueElPrefijoYElCorteIgualan) {
    Red r = prueba::RedVacia(10);
    r.NumNodosPresionRegulada = 2;
    r.NodosPresionRegulada[1].Id = "PRESION001";
    r.NodosPresionRegulada[2].Id = "PRESION002";
    r.NumNodosUnion = 4;
    r.NodosUnion[1].Id = "HIDRANTE01";
    r.NodosUnion[2].Id = "N1";
    r.NodosUnion[3].Id = "n1";
    r.NodosUnion[4].Id = "N2";
    r.NumHidrantes = 2;
    r.Hidrantes[1].Id = "HIDRANTE02";
    r.Hidrantes[2].Id = "hidrante02";
    r.NumEmisores = 2;
    r.NumConducciones = 4;
    r.Conducciones[1].Id = "EMISOR0001";
    r.Conducciones[2].Id = "EMISOR0002";
    r.Emisores[1].IndConduccion = 1;
    r.Emisores[2].IndConduccion = 2;
    r.Conducciones[3].Id = "T";
    r.Conducciones[4].Id = "T";
    r.NumBombas = 1;
    r.Bombas[1].Id = "TUBERIA001";
    r.NumValvulasRegulacion = 1;
    r.ValvulasRegulacion[1].Id = "TUBERIA002";
    using G = proceso::EtiquetasIgualadas;
    const std::vector<G> ab = {
        {"ABHIDRANTE", {"HIDRANTE01", "HIDRANTE02"}, true},
        {"ABPRESION0", {"PRESION001", "PRESION002"}, true},
        {"ABEMISOR00", {"EMISOR0001", "EMISOR0002"}, true},
        {"ABTUBERIA0", {"TUBERIA001", "TUBERIA002"}, false},
    };
    EXPECT_EQ(proceso::IgualadasPorPrefijo(r, "AB"), ab);
    EXPECT_TRUE(proceso::IgualadasPorPrefijo(r, "").empty());
    // Up to four characters, as the merge takes them: blanks count.
    const auto cuatro = proceso::IgualadasPorPrefijo(r, "W   X");
    ASSERT_EQ(cuatro.size(), 4u);
    EXPECT_EQ(cuatro[1].etiqueta, "W   PRESIO");
    // Short labels stay apart.
    for (int i = 1; i <= 2; ++i)
        r.NodosPresionRegulada[i].Id = "PR" + std::to_string(i);
    r.NodosUnion[1].Id = "H1";
    r.Hidrantes[1].Id = "H2";
    r.Hidrantes[2].Id = "H3";
    r.Conducciones[1].Id = "E1";
    r.Conducciones[2].Id = "E2";
    r.Bombas[1].Id = "B1";
    r.ValvulasRegulacion[1].Id = "V1";
    EXPECT_TRUE(proceso::IgualadasPorPrefijo(r, "ABCD").empty());
}

// Read from the two files with their prefixes, and named in the question put
// before the merged file is written; the merge itself writes as it always did.
TEST(UnionRedes, LaPreguntaNombraLasEtiquetasIgualadasDeCadaRed) {
    const Entradas e = Escribe();
    Red r = Segunda();
    r.NumNodosPresionRegulada = 2;
    r.NodosPresionRegulada[1].Id = "PRESION001";
    r.NodosPresionRegulada[2].Id = "PRESION002";
    Ajustes a2;
    a2.maxiter = 80, a2.tipoperdidas = 8;
    prueba::EscribeFichero(e.dos, ficheros::BytesRed(r, a2));
    // The first network's ABCDEFGHIJ meets no other label.
    auto v = proceso::IgualadasAlUnir(e.uno, e.dos, "AB", "ABCD");
    EXPECT_TRUE(v[0].empty());
    ASSERT_EQ(v[1].size(), 1u);
    EXPECT_EQ(v[1][0].etiqueta, "ABCDPRESIO");
    EXPECT_EQ(proceso::PreguntaIgualadas(e.uno, e.dos, v),
              "Con el texto elegido, al cortar las etiquetas de la red dos.red a 10 caracteres, estas quedan "
              "iguales:\nnodos: PRESION001, PRESION002 → ABCDPRESIO\n\nSi continúa, en la red resultante una "
              "misma etiqueta nombrará a varios componentes, y la base de datos que se exporte de ella no se "
              "podrá importar mientras esas etiquetas no sean distintas.\n¿Desea elegir otros textos?");
    EXPECT_TRUE(proceso::IgualadasAlUnir(e.uno, e.dos, "AB", "")[1].empty());
    // Both networks, elements only in the first, more than ten groups.
    v[0].clear();
    for (int i = 1; i <= 12; ++i)
        v[0].push_back({"X" + std::to_string(i), {"A" + std::to_string(i), "B" + std::to_string(i)}, false});
    v[1][0].nodos = false;
    const std::string t = proceso::PreguntaIgualadas(e.uno, e.dos, v);
    EXPECT_NE(t.find("de la red uno.red a 10 caracteres, estas quedan iguales:\nelementos: A1, B1 → X1\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("elementos: A10, B10 → X10\n… y 2 más.\n\nCon el texto elegido, al cortar las etiquetas de "
                     "la red dos.red"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("nombrará a varios componentes.\n¿Desea elegir otros textos?"), std::string::npos) << t;
    // An input that cannot be read gives nothing here: the merge says why.
    EXPECT_TRUE(proceso::IgualadasAlUnir(e.dir / "no.red", e.dos, "AB", "AB")[0].empty());
    // Written as asked.
    UiGuion ui;
    ASSERT_TRUE(proceso::UneRedes(e.uno, e.dos, e.salida, "AB", "ABCD")) << ui.Ultimo();
    Red m = prueba::RedVacia(40);
    Ajustes a;
    ASSERT_TRUE(ficheros::AbreRed(e.salida, m, a).correcta) << ui.Ultimo();
    EXPECT_EQ(m.NodosPresionRegulada[1].Id.str(), "ABCDPRESIO");
    EXPECT_EQ(m.NodosPresionRegulada[2].Id.str(), "ABCDPRESIO");
}

// A merged file that cannot be written is named with the system's reason.
TEST(UnionRedes, UnaSalidaQueNoSePuedeEscribirDiceElMotivo) {
    const Entradas e = Escribe();
    UiGuion ui;
    const fs::path salida = e.dir / "no hay tal carpeta" / "union.red";
    EXPECT_FALSE(proceso::UneRedes(e.uno, e.dos, salida));
    ASSERT_EQ(ui.dichos.size(), 1u);
    const std::string inicio = "No se pudo escribir el fichero " + salida.string() + "\n";
    EXPECT_EQ(ui.Ultimo().rfind(inicio, 0), 0u) << ui.Ultimo();
    EXPECT_NE(ui.Ultimo().find(std::strerror(ENOENT), inicio.size()), std::string::npos) << ui.Ultimo();
    EXPECT_EQ(ui.dichos[0].icono, Icono::Aviso);
    EXPECT_FALSE(fs::exists(salida.parent_path()));
}


// An input whose end is damaged: the merge says what the open command says of
// it, and its label check counts each label the file keeps only in part as a
// label of its own. Cut by its last byte, the second network loses its whole
// regulated-pressure labels PRESION001 and PRESION002, which both come back
// as PRESIO: with the prefix AB the merged file would hold ABPRESIO twice.
// Cut inside the emitter block it also loses its emitter's law.
TEST(UnionRedes, UnaEntradaDanadaSeDiceComoAlAbrirla) {
    const Entradas e = Escribe();
    Red r = Segunda();
    r.NumNodosPresionRegulada = 2;
    r.NodosPresionRegulada[1].Id = "PRESION001";
    r.NodosPresionRegulada[2].Id = "PRESION002";
    Ajustes a;
    a.maxiter = 80, a.tipoperdidas = 8;
    const std::string d = ficheros::BytesRed(r, a);
    const std::string tramo = "No se pudo leer el final del fichero.\n Error 62 La entrada ha sobrepasado el "
                              "final del archivo o no es válida\n" +
                              e.dos.string() + "\nLa red dos.red se unirá sin ";
    const std::string ids = "las etiquetas completas de los nodos de presión regulada PRESIO y PRESIO (quedan "
                            "sus seis primeros caracteres)";
    const std::string fin = ": la red resultante los tendrá así.";
    const struct {
        const char* que;
        std::string datos, dicho;
    } casos[] = {
        {"last byte cut", d.substr(0, d.size() - 1), tramo + ids + fin},
        {"cut inside the emitter block", d.substr(0, d.size() - 30 - 5),
         tramo + "la ley de descarga del emisor EMS (sus Ks y N quedan a 0) y sin " + ids + fin},
        {"sound", d, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        prueba::EscribeFichero(e.dos, c.datos);
        UiGuion ui;
        proceso::DiceLecturas(e.uno, e.dos);
        if (c.dicho.empty()) {
            EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        } else {
            ASSERT_EQ(ui.dichos.size(), 1u);
            EXPECT_EQ(ui.dichos[0].texto, c.dicho);
            EXPECT_EQ(ui.pitidos, 1);
        }
        const auto igualadas = proceso::IgualadasAlUnir(e.uno, e.dos, "", "AB");
        const std::vector<proceso::EtiquetasIgualadas> esperadas =
            c.dicho.empty() ? std::vector<proceso::EtiquetasIgualadas>{{"ABPRESION0", {"PRESION001", "PRESION002"}, true}}
                            : std::vector<proceso::EtiquetasIgualadas>{{"ABPRESIO", {"PRESIO", "PRESIO"}, true}};
        EXPECT_EQ(igualadas[1], esperadas);
        EXPECT_TRUE(igualadas[0].empty());
    }
}

} // namespace
} // namespace ombrex
