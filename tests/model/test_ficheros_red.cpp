// The network file: the written layout, reading every accepted version, the
// coordinate shifts, the plausibility test, safe saving and damaged files.
#include "CarpetaEfimera.h"
#include "ComparaRed.h"
#include "FicherosPrueba.h"
#include "UiGuion.h"
#include "bomba_curva.h"
#include "ReferenciasRed.h"
#include "ficheros_red.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrex {
namespace {

namespace fs = std::filesystem;
using prueba::ComoLeida;
using prueba::RedLlena;
using prueba::RedVacia;

// Several tests bind a reference to the `ruta` of the returned object, so it has to stay in a
// local variable for as long as the path is used.
prueba::CarpetaEfimera Carpeta(const std::string& nombre) {
    return prueba::CarpetaEfimera("ombrex_red_" + nombre + "_");
}

// Settings with recognisable values, so that a field read from the wrong place is noticed. The
// value of maxiter has to be one the open command accepts: 40 passes, while PruebaDePlausibilidad
// shows 0, 12.5 and 100 refused.
Ajustes AjustesPrueba() {
    Ajustes a;
    a.maxiter = 40, a.tipoerror = 2, a.maxresiduo = 0.002f, a.errordinam = 0.02f, a.tipoini = 1,
    a.valorini = 2;
    a.relaja = 0.8f, a.condicion = 0.001f, a.viscosidad = 0.0011f, a.densidad = 999, a.presiondevapor = 0.3f;
    a.tipoperdidas = 7;
    return a;
}

TEST(FicheroRed, UnaRedCompletaVuelveIgualCampoACampo) {
    Red original = RedLlena();
    const Ajustes a = AjustesPrueba();
    // The bytes are taken before ComoLeida touches the original, so they come from the network as
    // it was built.
    const std::string datos = ficheros::BytesRed(original, a);

    Red leida = RedVacia();
    Ajustes b;
    float version = 0;
    ficheros::LeeRedBytes(datos, leida, b, &version);
    EXPECT_EQ(version, 35);
    // The expected network is put into the form a reading leaves before the comparison. Without
    // this step, differences that belong to the format would count as failures.
    ComoLeida(original);
    prueba::EsperaIguales(original, leida);
    EXPECT_EQ(leida.Emisores[1].KsEmisor, 2.5f);
    EXPECT_EQ(leida.Emisores[1].NEmisor, 0.5f);
    EXPECT_EQ(leida.Vista, original.Vista);
    EXPECT_EQ(leida.RangosNodos, original.RangosNodos);
    EXPECT_EQ(leida.RangosElementos, original.RangosElementos);
    EXPECT_EQ(leida.ColoresLeyendaNodos, original.ColoresLeyendaNodos);
    EXPECT_EQ(leida.ColoresLeyendaElementos, original.ColoresLeyendaElementos);
    ASSERT_EQ(leida.NumComentarios, 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(leida.TextoComentarios[i], original.TextoComentarios[i]);
        EXPECT_EQ(leida.ColorComentarios[i], original.ColorComentarios[i]);
        EXPECT_EQ(leida.FuenteComentarios[i], original.FuenteComentarios[i]);
        EXPECT_EQ(leida.XComentarios[i], original.XComentarios[i]);
        EXPECT_EQ(leida.TamanoComentarios[i], original.TamanoComentarios[i]);
        EXPECT_EQ(leida.SubrayadoComentarios[i], original.SubrayadoComentarios[i]);
        EXPECT_EQ(leida.VisibleComentarios[i], original.VisibleComentarios[i]);
    }
    EXPECT_EQ(leida.NumGruposDiametro, 3);
    EXPECT_EQ(leida.NumGruposRugosidad, 2);
    EXPECT_EQ(b.maxiter, a.maxiter);
    EXPECT_EQ(b.presiondevapor, a.presiondevapor);
    EXPECT_EQ(b.tipoperdidas, a.tipoperdidas);
    // Written again, the file is the same byte for byte.
    EXPECT_EQ(ficheros::BytesRed(leida, b), datos);
}

TEST(FicheroRed, TamanosDeLaDisposicion) {
    Red vacia = RedVacia();
    // The size of an empty network is the base for the differences below. Of its 676 bytes, 544
    // are legend tables and 8 are group counts, the figures the test of cut files uses too.
    const std::string d0 = ficheros::BytesRed(vacia, Ajustes{});
    EXPECT_EQ(d0.size(), 676u);

    // A pipe with 2 vertices and 1 accessory: 207 bytes.
    Red r = RedVacia();
    r.NumNodosUnion = 2;
    // Both ends are junctions: kind 0 with index 1, and kind 0 with index 2. That is why the
    // network declares two junctions, and why their records have to be counted in the difference.
    r.Conducciones[1] = prueba::Extremos<RegConduccion>(0, 1, 0, 2, "T");
    r.Conducciones[1].NumVertices = 2;
    r.Conducciones[1].Vertices.Redimensiona(2);
    r.Conducciones[1].NumAccesorios = 1;
    r.Conducciones[1].Accesorios.Redimensiona(1);
    r.NumConducciones = 1;
    // Two junctions at 46 bytes make 92, and the pipe adds 207, so the file grows by 299 bytes.
    // Taking d0 away removes the fixed parts, which leaves the size of the records alone.
    EXPECT_EQ(ficheros::BytesRed(r, Ajustes{}).size() - d0.size(), 2u * 46 + 207);

    // A drip lateral with 3 sub-nodes: 564 bytes.
    Red g = RedVacia();
    g.NumNodosUnion = 2;
    g.ConsumosEnRuta[1] = prueba::Extremos<RegConsumoEnRuta>(0, 1, 0, 2, "G");
    g.ConsumosEnRuta[1].NumSubnodos = 3;
    g.ConsumosEnRuta[1].Subnodos.Redimensiona(3);
    // Three sub-nodes divide the lateral into four stretches, so this array has one entry more
    // than Subnodos. With the two junctions the file grows by 92 + 564 = 656 bytes.
    g.ConsumosEnRuta[1].Subelementos.Redimensiona(4);
    g.NumConsumosEnRuta = 1;
    EXPECT_EQ(ficheros::BytesRed(g, Ajustes{}).size() - d0.size(), 2u * 46 + 564);
}

// Writing is not a read-only operation here: BytesRed fills in a missing Dotación in the network
// it is given. A caller that keeps the network after saving therefore sees the changed values.
TEST(FicheroRed, LaDotacionNulaTomaLaDeOmisionAlGuardar) {
    Red r = RedVacia();
    r.NumNodosConsumoConocido = 1;
    r.NodosConsumoConocido[1].Demanda = 0;
    r.NumHidrantes = 1;
    // The hydrant has a Dotación of its own and three different values, so a default or a copy put
    // in the wrong field would be seen. Its DemandaAnterior must stay at 0.01.
    r.Hidrantes[1].Dotación = 0.03f;
    r.Hidrantes[1].Demanda = 0.02f;
    r.Hidrantes[1].DemandaAnterior = 0.01f;
    Ajustes a;
    a.maxiter = 50;
    a.DefDota = 0.02f;
    const std::string d = ficheros::BytesRed(r, a);
    // In memory as well as in the file.
    EXPECT_EQ(r.NodosConsumoConocido[1].Dotación, 0.02f);
    // The previous demand follows the default as well: Demanda is 0, yet DemandaAnterior becomes
    // 0.02.
    EXPECT_EQ(r.NodosConsumoConocido[1].DemandaAnterior, 0.02f);
    EXPECT_EQ(r.Hidrantes[1].DemandaAnterior, 0.01f);
    Red l = RedVacia();
    ficheros::LeeRedBytes(d, l, a);
    EXPECT_EQ(l.NodosConsumoConocido[1].Dotación, 0.02f);
    EXPECT_EQ(l.NodosConsumoConocido[1].DemandaAnterior, 0.02f);
}

TEST(FicheroRed, EtiquetaDePresionReguladaYValoresAutodescritos) {
    Red r = RedVacia();
    r.NumNodosPresionRegulada = 2;
    r.NodosPresionRegulada[1].Id = "PRESION001";
    r.NodosPresionRegulada[2].Id = "PRESION002";
    r.NumComentarios = 1;
    r.ColorComentarios.Redimensiona(1);
    r.FuenteComentarios.Redimensiona(1);
    // A Variante holds a type code, a number and a text. Code 3 uses the number and code 8 the
    // text, so the two entries cover both ways of writing a value.
    r.ColorComentarios[1] = Variante{3, 65280, ""};
    r.FuenteComentarios[1] = Variante{8, 0, "Arial"};
    Ajustes a;
    a.maxiter = 50;
    const std::string d = ficheros::BytesRed(r, a);
    // The record's field keeps its six characters; the whole labels follow
    // the last section, where a reader of the layout alone does not look.
    const std::size_t registro = 64 + 5 * 4;
    EXPECT_EQ(d.substr(registro, 6), "PRESIO");
    EXPECT_EQ(d.substr(registro + 6, 15), std::string(15, ' '));
    EXPECT_EQ(d.substr(registro + 41, 6), "PRESIO");
    // The block is a tag of eight bytes, a 16-bit count with the low byte first, and ten bytes for
    // each label: 10 + 2·10 = 30 bytes here. The length 10 is passed explicitly because the count
    // contains a zero byte, at which a plain literal would end.
    const std::string cola = std::string("IDSPRES1\x02\x00", 10) + "PRESION001PRESION002";
    ASSERT_GE(d.size(), cola.size());
    EXPECT_EQ(d.substr(d.size() - cola.size()), cola);
    // code 3, the colour, code 8, length 5, the name.
    const std::string esperado = std::string("\x03\x00\x00\xff\x00\x00\x08\x00\x05\x00", 10) + "Arial";
    EXPECT_NE(d.find(esperado), std::string::npos);

    Red l = RedVacia();
    ficheros::LeeRedBytes(d, l, a);
    EXPECT_EQ(l.NodosPresionRegulada[1].Id.str(), "PRESION001");
    EXPECT_EQ(l.NodosPresionRegulada[2].Id.str(), "PRESION002");
    EXPECT_EQ(l.FuenteComentarios[1].Texto, "Arial");
    // Saving what was read gives the same bytes, label block included, so the long labels survive
    // repeated opening and saving.
    EXPECT_EQ(ficheros::BytesRed(l, a), d);

    // A file written before the block (or by another writer of the layout)
    // reads the six characters, blank-padded.
    const std::string sinCola = d.substr(0, d.size() - cola.size());
    Red antes = RedVacia();
    ficheros::LeeRedBytes(sinCola, antes, a);
    EXPECT_EQ(antes.NodosPresionRegulada[1].Id.str(), "PRESIO    ");
    // A block whose label does not begin as its stored six characters is not taken.
    std::string ajena = d;
    // The last twenty bytes are the two labels, so this changes the first letter of PRESION001 and
    // gives XRESION001, which no longer begins with the stored PRESIO. The second label is still
    // taken, which shows that the check is made label by label.
    ajena.replace(ajena.size() - 20, 1, "X");
    Red otra = RedVacia();
    ficheros::LeeRedBytes(ajena, otra, a);
    EXPECT_EQ(otra.NodosPresionRegulada[1].Id.str(), "PRESIO    ");
    EXPECT_EQ(otra.NodosPresionRegulada[2].Id.str(), "PRESION002");

    // Labels that fit six characters add nothing to the file.
    r.NodosPresionRegulada[1].Id = "PRES1";
    r.NodosPresionRegulada[2].Id = "PRESI2";
    // With short labels the whole block goes, tag and count included. The expected file is the one
    // without the block, with the two six-character fields replaced: 35 bytes of the first record
    // lie between them, since 41 - 6 = 35.
    EXPECT_EQ(ficheros::BytesRed(r, a), sinCola.substr(0, registro) + "PRES1 " +
                                            sinCola.substr(registro + 6, 41 - 6) + "PRESI2" +
                                            sinCola.substr(registro + 41 + 6));
}

TEST(FicheroRed, LaLeyDeEmisoresYLasEtiquetasDePresionVanJuntas) {
    Red r = RedLlena();
    // Ten characters but twelve bytes in UTF-8, because Ó and Ñ take two each. Cutting or
    // comparing the first six by bytes would split the Ó, so the label has to be measured in
    // characters as the file stores them.
    r.NodosPresionRegulada[1].Id = "PRESIÓN_Ñ1";
    const Ajustes a = AjustesPrueba();
    const std::string d = ficheros::BytesRed(r, a);
    Red l = RedVacia();
    Ajustes b;
    ficheros::LeeRedBytes(d, l, b);
    EXPECT_EQ(l.NodosPresionRegulada[1].Id.str(), "PRESIÓN_Ñ1");
    EXPECT_EQ(l.Emisores[1].KsEmisor, 2.5f);
    EXPECT_EQ(l.Emisores[1].NEmisor, 0.5f);
    // The emitter law and the label block are both present at the end of the file. Equal bytes
    // show that reading one does not consume or disturb the other, and that they are written in
    // the same order again.
    EXPECT_EQ(ficheros::BytesRed(l, b), d);
}

// The blocks after the last value, damaged one way or another: each is read
// on its own, and what could not be read is said.
TEST(FicheroRed, UnFinalDanadoSeLeeBloqueABloqueYSeDice) {
    Red r = RedLlena();
    r.NodosPresionRegulada[1].Id = "PRESION001";
    const Ajustes a = AjustesPrueba();
    const std::string d = ficheros::BytesRed(r, a);
    // The emitter block (10 + 8 bytes) and the label block (10 + 10) close the file.
    const std::size_t inicioI = d.size() - 20, inicioE = inicioI - 18;
    ASSERT_EQ(d.substr(inicioE, 8), "LEYEMIS1");
    ASSERT_EQ(d.substr(inicioI, 8), "IDSPRES1");
    // Works on a copy, so the cases do not add up: the sound bytes in `d` stay as they are for the
    // next one.
    auto cambia = [&](std::size_t i, char c) {
        std::string t = d;
        t[i] = c;
        return t;
    };
    // Removing bytes moves the rest forward. With (inicioE + 14, 4) the emitter block keeps its
    // head of 10 bytes and 4 of its 8 data bytes, and the label block starts 4 bytes early. It
    // must still be found, so its place cannot be worked out from the emitter count alone.
    auto quita = [&](std::size_t i, std::size_t n) {
        std::string t = d;
        t.erase(i, n);
        return t;
    };
    // Two flags say what is read and two what is reported, because they are not opposites. A file
    // that ends before the blocks gives neither value and reports nothing: a missing block is an
    // older file, not a damaged one.
    struct Caso {
        const char* que;
        std::string datos;
        bool ley, etiqueta;       // read back
        bool leyMal, etiquetaMal; // said to be unreadable
    } casos[] = {
        {"sound", d, true, true, false, false},
        {"written before the blocks", d.substr(0, inicioE), false, false, false, false},
        {"last byte cut", d.substr(0, d.size() - 1), true, false, false, true},
        {"cut after the emitter block", d.substr(0, inicioI + 3), true, false, false, true},
        // The label block behind it went with it.
        {"cut inside the emitter block", d.substr(0, inicioE + 13), false, false, true, true},
        {"emitter count that does not fit", cambia(inicioE + 8, 2), false, true, true, false},
        {"emitter label that does not fit", cambia(inicioE, 'X'), false, true, true, false},
        {"emitter record cut short", quita(inicioE + 14, 4), false, true, true, false},
        {"a law inserted inside the emitter block", d.substr(0, inicioE + 10) + std::string(8, '\x01') +
                                                        d.substr(inicioE + 10),
         false, true, true, false},
        {"a damaged byte in a whole label's first six", cambia(inicioI + 12, 'X'), true, false, false, true},
        {"label count that does not fit", cambia(inicioI + 8, 3), true, false, false, true},
        {"label tag that does not fit", cambia(inicioI + 1, 'x'), true, false, false, true},
        {"bytes added after both", d + "zz", true, true, false, false},
        {"both tags damaged", cambia(inicioE, 'X').substr(0, d.size() - 1), false, false, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Red l = RedVacia();
        Ajustes b;
        ficheros::FinIlegible fin;
        // The arguments after the settings are the version, not wanted here, the switch for
        // shifting coordinates, and the place where the reader notes what it could not read. The
        // reader does not throw for a damaged end, so `fin` is how the caller learns of it.
        ficheros::LeeRedBytes(c.datos, l, b, nullptr, true, &fin);
        // A law that cannot be read leaves both values at 0, not half a record. The case cut at
        // inicioE + 13 has three of the eight data bytes, and none of them may reach the emitter.
        EXPECT_EQ(l.Emisores[1].KsEmisor, c.ley ? 2.5f : 0.0f);
        EXPECT_EQ(l.Emisores[1].NEmisor, c.ley ? 0.5f : 0.0f);
        EXPECT_EQ(l.NodosPresionRegulada[1].Id.str(), c.etiqueta ? "PRESION001" : "PRESIO    ");
        EXPECT_EQ(fin.leyEmisores, c.leyMal);
        EXPECT_EQ(fin.idsPresion, c.etiquetaMal);
        // Each named, no more and no less.
        EXPECT_EQ(fin.emisores, c.leyMal ? std::vector<std::string>{"EMS1"} : std::vector<std::string>{});
        EXPECT_EQ(fin.etiquetas, c.etiquetaMal ? std::vector<std::string>{"PRESIO"} : std::vector<std::string>{});
        // Everything before the blocks is whole.
        EXPECT_EQ(l.NumConducciones, r.NumConducciones);
        EXPECT_EQ(l.NumComentarios, r.NumComentarios);
    }
}

// Labels that fit their six characters lose nothing with the end of the
// file: nothing is said of them, whatever happened there; padding after a
// sound end is no damage.
TEST(FicheroRed, EtiquetasCortasNoSePierdenConElFinal) {
    Red r = RedLlena();
    r.NodosPresionRegulada[1].Id = "PRES1";
    const std::string d = ficheros::BytesRed(r, AjustesPrueba());
    // PRES1 fits the record, so no label block is written and the emitter block is the last thing
    // in the file: tag 8, count 2 and law 8 make 18 bytes.
    const std::size_t inicioE = d.size() - 18;
    ASSERT_EQ(d.substr(inicioE, 8), "LEYEMIS1");
    const struct {
        const char* que;
        std::string datos;
        bool ley;
    } casos[] = {
        {"padding after the end", d + std::string(24, '\0'), true},
        {"text after the end", d + "zzzz", true},
        {"cut inside the emitter block", d.substr(0, inicioE + 13), false},
        {"last byte cut", d.substr(0, d.size() - 1), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Red l = RedVacia();
        Ajustes b;
        ficheros::FinIlegible fin;
        ficheros::LeeRedBytes(c.datos, l, b, nullptr, true, &fin);
        EXPECT_EQ(l.Emisores[1].KsEmisor, c.ley ? 2.5f : 0.0f);
        EXPECT_EQ(fin.leyEmisores, !c.ley);
        // With short labels a missing label block means nothing was lost, even when the emitter
        // block before it is cut. Reporting it would warn the user about a label that is whole.
        EXPECT_FALSE(fin.idsPresion);
        EXPECT_TRUE(fin.etiquetas.empty());
        EXPECT_EQ(l.NodosPresionRegulada[1].Id.Recortado(), "PRES1");
    }
}

// The open command opens such a file and says what it could not read.
TEST(FicheroRed, AbrirUnFinalDanadoLoDice) {
    const auto carpeta = Carpeta("final");
    Red r = RedLlena();
    r.NodosPresionRegulada[1].Id = "PRESION001";
    const std::string d = ficheros::BytesRed(r, AjustesPrueba());
    const fs::path f = carpeta.ruta / "f.red";
    // The message is put together from the same pieces the cases use: a fixed start with the path,
    // the lost items joined by " y sin ", and a fixed end. A change of wording has to be made here
    // as well.
    const std::string inicio = "No se pudo leer el final del fichero.\n Error 62 La entrada ha sobrepasado el "
                               "final del archivo o no es válida\n" +
                               f.string() + "\nLa red se ha abierto sin ";
    const std::string ley = "la ley de descarga del emisor EMS1 (sus Ks y N quedan a 0)";
    const std::string ids =
        "la etiqueta completa del nodo de presión regulada PRESIO (quedan sus seis primeros caracteres)";
    const std::string fin = ". Compruebe esos datos antes de guardar la red: al guardarla se guardará así.";
    std::string dosMal = d.substr(0, d.size() - 1);
    // The offset is counted from the whole file, not from the shortened copy: 38 bytes before the
    // end of `d` is the first letter of the emitter tag. Together with the missing last byte, both
    // blocks become unreadable.
    dosMal[d.size() - 38] = 'X';
    const struct {
        std::string datos, mensaje;
    } casos[] = {
        {d, ""},
        {d.substr(0, d.size() - 1), inicio + ids + fin},
        // Cut inside the emitter block: the label block after it went too.
        {d.substr(0, d.size() - 25), inicio + ley + " y sin " + ids + fin},
        {dosMal, inicio + ley + " y sin " + ids + fin},
    };
    for (const auto& c : casos) {
        prueba::EscribeFichero(f, c.datos);
        UiGuion ui;
        Red l = RedVacia();
        Ajustes b;
        // A damaged end does not make the opening fail: the network is complete up to the blocks,
        // so the result is correct and the user gets a warning instead.
        EXPECT_TRUE(ficheros::AbreRed(f, l, b).correcta) << ui.Ultimo();
        EXPECT_EQ(l.NumConducciones, r.NumConducciones);
        // An empty message marks the sound file, for which the open command must stay silent. The
        // rest of the loop expects exactly one message.
        if (c.mensaje.empty()) {
            EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
            continue;
        }
        ASSERT_EQ(ui.dichos.size(), 1u);
        EXPECT_EQ(ui.dichos[0].texto, c.mensaje);
        EXPECT_EQ(ui.dichos[0].icono, Icono::Aviso);
        EXPECT_EQ(ui.dichos[0].titulo, "Ombrex");
        EXPECT_EQ(ui.pitidos, 1);
    }
}

// Reading the versions the system accepts but does not write.
TEST(FicheroRed, VersionesAnteriores) {
    Red base = RedLlena();
    const Ajustes a = AjustesPrueba();
    // The flags say which parts a version's layout can hold. The expected network is then cut down
    // to match: what the version lacks must come back empty, at its default or as the caller left
    // it.
    struct Caso {
        float version;
        bool emisores, goteros, curva, vapor, grupos, leyendas;
    };
    for (const Caso& c :
         {Caso{29, false, false, false, false, false, true}, Caso{30, true, false, false, false, false, true},
          Caso{31, true, false, false, false, false, false},
          Caso{32, true, false, false, false, false, false}, Caso{33, true, false, false, false, false, true},
          Caso{34, true, true, false, false, false, true}, Caso{36, true, false, true, false, true, false},
          Caso{37, true, false, false, true, true, false}, Caso{38, true, false, false, true, true, false}}) {
        SCOPED_TRACE(c.version);
        Red r = RedLlena();
        r.NodosPresionRegulada[1].Id = "PRESION001";
        // Coordinates that no reader moves (the variant layout keeps a margin).
        if (!c.emisores) {
            // The third pipe of RedLlena is EMS1, the emitter's own. Taking out the emitter means
            // taking out that pipe too, or it would end at a node that is not there.
            r.NumEmisores = 0;
            r.NumConducciones = 2;
        }
        if (!c.goteros) r.NumConsumosEnRuta = 0;
        // The braces give the version, whether text lists are written, and the number of extra
        // points, here none.
        const std::string datos = prueba::EscribeVersion(r, a, {c.version, true, 0});
        Red l = RedVacia();
        Ajustes b;
        // A marker that differs from the 0.3 of AjustesPrueba. Versions without a vapour pressure
        // must leave the caller's value, so 0.11 has to be found again for them; 37 and 38 replace
        // it with 0.3.
        b.presiondevapor = 0.11f;
        ficheros::LeeRedBytes(datos, l, b);
        Red esperada = r;
        ComoLeida(esperada);
        for (int i = 1; i <= esperada.NumEmisores; ++i) {
            // None of these layouts carries the emitter law, so both values are expected at 0
            // whatever RedLlena holds. Version 30 also lacks the emitter's maker and type.
            esperada.Emisores[i].KsEmisor = esperada.Emisores[i].NEmisor = 0;
            if (c.version == 30) esperada.Emisores[i].FabEmisor = esperada.Emisores[i].TipoEmisor = "";
        }
        if (c.version < 31 || c.version == 33 || c.version == 34) {
            // Ten-character labels in the variant layout only: these files
            // hold the six characters of the record and no block of labels.
            for (int i = 1; i <= r.NumNodosPresionRegulada; ++i)
                esperada.NodosPresionRegulada[i].Id = texto::Izquierda(r.NodosPresionRegulada[i].Id.str(), 6);
        }
        if (!c.curva) {
            for (int i = 1; i <= esperada.NumBombas; ++i) {
                auto& b2 = esperada.Bombas[i];
                b2.DatosCurva = {};
                // True for 29, 30, 33 and 34. Those files give no curve points, and the reader
                // fills the entry at index 4 from the three coefficients; for the others without a
                // curve, the points stay at zero. The expected value uses the same
                // bomba::Solucion, which has its own test further down.
                const bool principal = c.version <= 35 && c.version != 31 && c.version != 32;
                if (principal) b2.DatosCurva[4] = bomba::Solucion(b2.A, b2.B, b2.C);
            }
        }
        if (c.goteros && c.version == 34)
            for (int k = 1; k <= 3; ++k)
                esperada.ConsumosEnRuta[1].Subelementos[k].FabEmisor =
                    esperada.ConsumosEnRuta[1].Subelementos[k].TipoEmisor = "";
        // The variant layout moves the nodes away from the edges: compare in place.
        if (c.version == 31 || c.version == 32 || c.version >= 36) {
            // The offset is measured on the first junction and then added to every node and pipe
            // vertex. The comparison therefore fails if a single kind of node is left behind or
            // moved by a different amount.
            const float dx = l.NodosUnion[1].X - r.NodosUnion[1].X,
                        dy = l.NodosUnion[1].Y - r.NodosUnion[1].Y;
            EXPECT_GT(dx, 0);
            auto mueve = [&](float& x, float& y) { x += dx, y += dy; };
            for (int i = 1; i <= esperada.NumNodosUnion; ++i)
                mueve(esperada.NodosUnion[i].X, esperada.NodosUnion[i].Y);
            for (int i = 1; i <= esperada.NumEmbalses; ++i)
                mueve(esperada.Embalses[i].X, esperada.Embalses[i].Y);
            for (int i = 1; i <= esperada.NumBalsas; ++i)
                mueve(esperada.Balsas[i].X, esperada.Balsas[i].Y);
            for (int i = 1; i <= esperada.NumNodosPresionRegulada; ++i)
                mueve(esperada.NodosPresionRegulada[i].X, esperada.NodosPresionRegulada[i].Y);
            for (int i = 1; i <= esperada.NumNodosConsumoConocido; ++i)
                mueve(esperada.NodosConsumoConocido[i].X, esperada.NodosConsumoConocido[i].Y);
            for (int i = 1; i <= esperada.NumHidrantes; ++i)
                mueve(esperada.Hidrantes[i].X, esperada.Hidrantes[i].Y);
            for (int i = 1; i <= esperada.NumEmisores; ++i)
                mueve(esperada.Emisores[i].X, esperada.Emisores[i].Y);
            for (int i = 1; i <= esperada.NumNodosSinCondicion; ++i)
                mueve(esperada.NodosSinCondicion[i].X, esperada.NodosSinCondicion[i].Y);
            for (int i = 1; i <= esperada.NumNodosDobleCondicion; ++i)
                mueve(esperada.NodosDobleCondicion[i].X, esperada.NodosDobleCondicion[i].Y);
            for (int i = 1; i <= esperada.NumConducciones; ++i)
                for (int v = 1; v <= esperada.Conducciones[i].NumVertices; ++v)
                    mueve(esperada.Conducciones[i].Vertices[v].X, esperada.Conducciones[i].Vertices[v].Y);
        }
        prueba::EsperaIguales(esperada, l);
        EXPECT_EQ(b.presiondevapor, c.vapor ? a.presiondevapor : 0.11f);
        EXPECT_EQ(b.maxiter, a.maxiter);
        // Versions without group counts are expected to give one group, not zero.
        EXPECT_EQ(l.NumGruposDiametro, c.grupos ? 3 : 1);
        // Where the layout has no legend tables, the ranges must differ from those written. Equal
        // ranges would mean that the test network uses the default ones and proves nothing.
        if (c.leyendas)
            EXPECT_EQ(l.RangosNodos, r.RangosNodos);
        else
            EXPECT_NE(l.RangosNodos, r.RangosNodos);
    }
}

TEST(FicheroRed, VarianteConPuntosAdicionalesYSinListas) {
    // RedLlena has a lateral and two map comments, yet both counts are 0 after reading: this
    // layout does not bring them. The third number in the braces, 2, asks for extra points.
    Red r = RedLlena();
    const Ajustes a = AjustesPrueba();
    for (bool listas : {true, false}) {
        SCOPED_TRACE(listas);
        // The extra point's own pipe stands second in the pipe section and is read past.
        const std::string datos = prueba::EscribeVersion(r, a, {37, listas, 2});
        Red l = RedVacia();
        Ajustes b;
        ficheros::LeeRedBytes(datos, l, b);
        ASSERT_EQ(l.NumConducciones, 3);
        EXPECT_EQ(l.Conducciones[1].Id.Recortado(), "TU1");
        EXPECT_EQ(l.Conducciones[2].Id.Recortado(), "TU2");
        EXPECT_EQ(l.Conducciones[3].Id.Recortado(), "EMS1");
        EXPECT_EQ(l.NumConsumosEnRuta, 0);
        EXPECT_EQ(l.NumComentarios, 0);
    }
}

// The counterpart of the version 29 case above, which reads well once the emitter and its pipe are
// taken out. Here they stay in, and the reader must refuse the file instead of guessing where the
// next section starts.
TEST(FicheroRed, VersionSinEmisoresLeibleSoloSinEllos) {
    Red r = RedLlena();
    const Ajustes a = AjustesPrueba();
    Red l = RedVacia();
    Ajustes b;
    // Version 29 declares one emitter whose section it cannot hold.
    EXPECT_THROW(ficheros::LeeRedBytes(prueba::EscribeVersion(r, a, {29}), l, b), binario::ErrorLectura);
}

TEST(FicheroRed, DesplazamientoDeCoordenadasNegativas) {
    Red r = RedVacia();
    r.NumNodosUnion = 2;
    // The lowest X is -100, so everything moves by +100: the junctions go to 0 and 1000, the
    // vertex from -50 to 50 and the map limits from 1000 to 1100. Y has no negative value and is
    // not moved.
    r.NodosUnion[1].X = -100, r.NodosUnion[1].Y = 10;
    r.NodosUnion[2].X = 900, r.NodosUnion[2].Y = 20;
    r.Vista.MapXMax = 1000, r.Vista.XVis = 1000, r.Vista.MapYMax = 100;
    r.Conducciones[1] = prueba::Extremos<RegConduccion>(0, 1, 0, 2, "T1");
    r.Conducciones[1].NumVertices = 1;
    r.Conducciones[1].Vertices.Redimensiona(1);
    r.Conducciones[1].Vertices[1] = {-50, 15, 0};
    r.NumConducciones = 1;
    Ajustes a;
    const std::string datos = ficheros::BytesRed(r, a);

    Red l = RedVacia();
    ficheros::LeeRedBytes(datos, l, a);
    EXPECT_EQ(l.NodosUnion[1].X, 0);
    EXPECT_EQ(l.NodosUnion[2].X, 1000);
    EXPECT_EQ(l.Conducciones[1].Vertices[1].X, 50);
    EXPECT_EQ(l.Vista.MapXMax, 1100);
    EXPECT_EQ(l.Vista.XVis, 1100);
    // The reader keeps the lowest coordinate it found, and the save uses it to take the shift out
    // again. If this field were lost between opening and saving, the network would drift away from
    // its stored coordinates.
    EXPECT_EQ(l.XMinimaLeida, -100);
    EXPECT_EQ(l.NodosUnion[1].Y, 10); // Y was not negative
    // Saved again, the file keeps the network's own frame.
    EXPECT_EQ(ficheros::BytesRed(l, a), datos);
}

// A junction at 0 beside a point a hair below it: the shift must leave a
// network that passes the plausibility test, open after open, and the map
// comments move with the nodes.
TEST(FicheroRed, DesplazamientoMinimoYComentarios) {
    Red r = RedVacia();
    r.NumNodosUnion = 1;
    r.NodosUnion[1].X = 10, r.NodosUnion[1].Y = 0;
    r.NumHidrantes = 1;
    // The smallest shift that clears the negative value would leave the junction at a tiny
    // non-zero Y, the kind of number the plausibility test turns down. The shift must therefore be
    // large enough for the result to be accepted.
    r.Hidrantes[1].X = 20, r.Hidrantes[1].Y = -1e-12f;
    r.NumComentarios = 1;
    // The comment arrays start without room for this entry, so they are sized before index 1 is
    // written.
    for (auto* c : {&r.XComentarios, &r.YComentarios})
        c->Redimensiona(1);
    r.XComentarios[1] = 10, r.YComentarios[1] = 0;
    Ajustes a;
    const std::string datos = ficheros::BytesRed(r, a);
    Red l = RedVacia();
    ASSERT_NO_THROW(ficheros::LeeRedBytes(datos, l, a));
    EXPECT_TRUE(ficheros::CompruebaRed(l, a));
    EXPECT_GT(l.NodosUnion[1].Y, 0);
    EXPECT_EQ(l.YComentarios[1], l.NodosUnion[1].Y);
    EXPECT_EQ(l.XComentarios[1], 10);
    // Saved again, the junction and the comment are back at 0.
    Red m = RedVacia();
    // The last argument switches the shift off, so the coordinates are seen exactly as stored.
    // With the shift on, the junction would move again and the check against 0 would say nothing
    // about the file.
    ficheros::LeeRedBytes(ficheros::BytesRed(l, a), m, a, nullptr, false);
    EXPECT_EQ(m.NodosUnion[1].Y, 0);
    EXPECT_EQ(m.YComentarios[1], 0);
}

// Legend colours are whole numbers wherever they are used: a file's NaN or
// huge value is bounded on reading.
TEST(FicheroRed, ColoresDeLeyendaAcotados) {
    Red r = RedVacia();
    // Four values cover the limits: not a number gives 0, a value above the range gives 0xFFFFFF,
    // a negative one gives 0, and 255 passes unchanged. Converting a NaN or 1e300 to an integer is
    // undefined in C++, so the bound has to come before any conversion.
    r.ColoresLeyendaNodos[0][0] = std::nan("");
    r.ColoresLeyendaNodos[1][0] = 1e300;
    r.ColoresLeyendaElementos[0][0] = -1;
    r.ColoresLeyendaElementos[1][0] = 255;
    Ajustes a;
    Red l = RedVacia();
    ficheros::LeeRedBytes(ficheros::BytesRed(r, a), l, a);
    EXPECT_EQ(l.ColoresLeyendaNodos[0][0], 0);
    EXPECT_EQ(l.ColoresLeyendaNodos[1][0], 0xFFFFFF);
    EXPECT_EQ(l.ColoresLeyendaElementos[0][0], 0);
    EXPECT_EQ(l.ColoresLeyendaElementos[1][0], 255);
}

TEST(FicheroRed, MargenDeLaVariante) {
    Red r = RedVacia();
    r.NumNodosUnion = 2;
    r.NodosUnion[1].X = 50, r.NodosUnion[1].Y = 500;
    r.NodosUnion[2].X = 1050, r.NodosUnion[2].Y = 600;
    r.Vista.MapXMax = 1100, r.Vista.XVis = 1000, r.Vista.MapYMax = 700, r.Vista.YVis = 700;
    Ajustes a;
    a.maxiter = 30;
    UiGuion ui;
    Red l = RedVacia();
    ficheros::LeeRedBytes(prueba::EscribeVersion(r, a, {36}), l, a);
    // Both junctions and MapXMax move by the same 55: 50 to 105, 1050 to 1105 and 1100 to 1155.
    // XVis does not follow them; it goes from 1000 to 950. No coordinate was negative, so nothing
    // is said.
    EXPECT_FLOAT_EQ(l.NodosUnion[1].X, 105);
    EXPECT_FLOAT_EQ(l.NodosUnion[2].X, 1105);
    EXPECT_FLOAT_EQ(l.Vista.MapXMax, 1155);
    EXPECT_FLOAT_EQ(l.Vista.XVis, 950);
    EXPECT_TRUE(ui.dichos.empty());

    // A negative coordinate: moved, and told.
    r.NodosUnion[1].X = -100;
    Red n = RedVacia();
    ficheros::LeeRedBytes(prueba::EscribeVersion(r, a, {36}), n, a);
    EXPECT_GE(n.NodosUnion[1].X, 0);
    // Unlike the current layout, which records -100 in such a case, this one leaves the field at
    // 0. The move is not undone on saving, which is why the user is told about it.
    EXPECT_EQ(n.XMinimaLeida, 0);
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_NE(ui.Ultimo().find("La red tiene alguna coordenada negativa."), std::string::npos);
}

TEST(FicheroRed, PruebaDePlausibilidad) {
    // Zero is accepted, but a non-zero value must be neither negative, nor as tiny as 1e-20, nor
    // as large as 2e15. Values of that kind are typical of bytes read at the wrong place.
    EXPECT_TRUE(ficheros::ValorPlausible(0));
    EXPECT_FALSE(ficheros::ValorPlausible(-1));
    EXPECT_FALSE(ficheros::ValorPlausible(1e-20));
    EXPECT_TRUE(ficheros::ValorPlausible(1e-5));
    EXPECT_FALSE(ficheros::ValorPlausible(2e15));

    const auto carpeta = Carpeta("plaus");
    const fs::path& dir = carpeta.ruta;
    // Three ways for the iteration count to be refused: zero, not whole, and too large. The file
    // itself is well formed, so this value alone decides that it is not taken for a network.
    for (float maxiter : {0.0f, 12.5f, 100.0f}) {
        Red r = RedVacia();
        Ajustes a;
        a.maxiter = maxiter;
        prueba::EscribeFichero(dir / "p.red", ficheros::BytesRed(r, a));
        UiGuion ui;
        Red l = RedVacia();
        Ajustes b;
        EXPECT_FALSE(ficheros::AbreRed(dir / "p.red", l, b).correcta);
        ASSERT_EQ(ui.dichos.size(), 1u);
        // The error number is 0 because no system call failed; the content was refused. The path
        // is part of the message, so the text depends on the temporary folder.
        EXPECT_EQ(ui.Ultimo(), "No se pudo abrir.\n Error 0 \n" + (dir / "p.red").string());
        EXPECT_EQ(ui.pitidos, 1);
    }
    Red r = RedVacia();
    r.NumNodosUnion = 1;
    r.NodosUnion[1].Y = 1e-20f;
    Ajustes a;
    Red l = RedVacia();
    // The reader applies the plausibility test to coordinates itself, before the open command is
    // involved. The same network with Y at 0 is read, which shows that this one value is the
    // reason.
    EXPECT_THROW(ficheros::LeeRedBytes(ficheros::BytesRed(r, a), l, a), binario::ErrorLectura);
    r.NodosUnion[1].Y = 0;
    EXPECT_NO_THROW(ficheros::LeeRedBytes(ficheros::BytesRed(r, a), l, a));
}

TEST(FicheroRed, PrimerValorNoEnteroEsLaRedAnterior) {
    const auto carpeta = Carpeta("anterior");
    const fs::path& dir = carpeta.ruta;
    // The content is text, and its first number, 100.5, is not whole. That sends the open command
    // to the reader of the earlier format, and the result names the format so that the caller can
    // tell the two apart.
    prueba::EscribeFichero(dir / "v.red",
                           "100.5 200 100 200 100\n0\n0\n50 1 0.001 0.01\n2 1 1 0.0001\n0.001 1000 8\n");
    Red l = RedVacia();
    Ajustes b;
    UiGuion ui;
    const auto res = ficheros::AbreRed(dir / "v.red", l, b);
    EXPECT_EQ(res.formato, ficheros::Formato::VersionAnterior);
    EXPECT_TRUE(res.correcta) << ui.Ultimo();
}

TEST(FicheroRed, CurvaDeLaBombaEnVersionesSinDatos) {
    // The arguments are the coefficients of a quadratic, highest power first. For -500·q² + 50 = 0
    // the root is √0.1; with no square term, -10·q + 50 = 0 gives 5.
    EXPECT_FLOAT_EQ(bomba::Solucion(-500, 0, 50), std::sqrt(0.1f));
    EXPECT_FLOAT_EQ(bomba::Solucion(0, -10, 50), 5);
    // A shared variable that reports failure beside the returned 0. It is cleared before the call,
    // since a value left by an earlier one could not be told from a new one. For 500·q² + 50 = 0
    // there is no real root, and it becomes -1.
    bomba::CurvaSinSolucion = 0;
    EXPECT_EQ(bomba::Solucion(500, 0, 50), 0);
    EXPECT_EQ(bomba::CurvaSinSolucion, -1);
    // Both roots negative: 0.
    EXPECT_EQ(bomba::Solucion(1, 3, 2), 0);
    bomba::CurvaSinSolucion = 0;
    EXPECT_EQ(bomba::Solucion(0, 0, 5), 0);
}

// A save that goes through a temporary file could replace a read-only file, because renaming
// depends on the folder's permissions and not on those of the file. The check has to be made on
// purpose, and the old content must still be there afterwards.
TEST(FicheroRed, GuardarSobreUnFicheroDeSoloLectura) {
    const auto carpeta = Carpeta("ro");
    const fs::path& dir = carpeta.ruta;
    const fs::path p = dir / "r.red";
    prueba::EscribeFichero(p, "contenido anterior");
    ::chmod(p.c_str(), 0444);
    Red r = RedLlena();
    UiGuion ui;
    EXPECT_FALSE(ficheros::GuardaRed(p, r, Ajustes{}));
    EXPECT_EQ(ui.Ultimo(), ficheros::MensajeSoloLectura);
    EXPECT_EQ(prueba::LeeFicheroEntero(p), "contenido anterior");
}

TEST(FicheroRed, GuardarYAbrirConservaPermisos) {
    const auto carpeta = Carpeta("guarda");
    const fs::path& dir = carpeta.ruta;
    const fs::path p = dir / "r.red";
    prueba::EscribeFichero(p, "viejo");
    ::chmod(p.c_str(), 0640);
    Red r = RedLlena();
    Ajustes a = AjustesPrueba();
    UiGuion ui;
    // The file already exists with mode 0640. A new file put in its place would have the default
    // mode unless the save carries the old one over.
    ASSERT_TRUE(ficheros::GuardaRed(p, r, a));
    struct stat st {};
    ::stat(p.c_str(), &st);
    // The mask drops the file type bits, which st_mode holds together with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    Red l = RedVacia();
    Ajustes b;
    ASSERT_TRUE(ficheros::AbreRed(p, l, b).correcta) << ui.Ultimo();
    EXPECT_EQ(l.NumConducciones, 3);
    // A folder that does not exist: reported, nothing written.
    EXPECT_FALSE(ficheros::GuardaRed(dir / "no" / "r.red", r, a));
    // The save fails at its first step, creating the temporary file, and the message ends with the
    // system's own text for ENOENT. That text is taken from strerror so that the check holds under
    // any wording of the library.
    EXPECT_EQ(ui.Ultimo(), std::string(ficheros::MensajeErrorGuardar) +
                               "\nno se pudo crear el fichero temporal: " + std::strerror(ENOENT));
}

// Every text the file stores, with a character Windows-1252 has no code for:
// the save names it (under the Id of what holds it) with what the file holds,
// and the network in memory takes that form, so what opens is what was shown.
TEST(FicheroRed, LosTextosQueElFicheroNoAdmiteSeNombranAlGuardar) {
    const auto carpeta = Carpeta("textos");
    const fs::path p = carpeta.ruta / "r.red";
    // A case pairs a function that puts the text in one field with one that reads it back, so a
    // single loop covers fields of different records. `quien` is the name under which the message
    // must list the change.
    struct Caso {
        const char* nombre;
        std::function<void(Red&, const std::string&)> pon;
        std::function<std::string(const Red&)> lee;
        const char* quien;
    };
    const Caso casos[] = {
        {"comentario de unión", [](Red& r, const std::string& t) { r.NodosUnion[1].Comentario = t; },
         [](const Red& r) { return r.NodosUnion[1].Comentario.Recortado(); }, "NU1"},
        {"id de embalse", [](Red& r, const std::string& t) { r.Embalses[1].Id = t; },
         [](const Red& r) { return r.Embalses[1].Id.Recortado(); }, "Ω"},
        {"comentario de presión regulada",
         [](Red& r, const std::string& t) { r.NodosPresionRegulada[1].Comentario = t; },
         [](const Red& r) { return r.NodosPresionRegulada[1].Comentario.Recortado(); }, "PRG1"},
        {"tipo de emisor", [](Red& r, const std::string& t) { r.Emisores[1].TipoEmisor = t; },
         [](const Red& r) { return r.Emisores[1].TipoEmisor.Recortado(); }, "EMS1"},
        {"material de tubo", [](Red& r, const std::string& t) { r.Conducciones[1].Material = t; },
         [](const Red& r) { return r.Conducciones[1].Material.Recortado(); }, "TU1"},
        {"accesorio", [](Red& r, const std::string& t) { r.Conducciones[1].Accesorios[1].Tipo = t; },
         [](const Red& r) { return r.Conducciones[1].Accesorios[1].Tipo.Recortado(); }, "TU1"},
        {"tramo de gotero",
         [](Red& r, const std::string& t) { r.ConsumosEnRuta[1].Subelementos[2].FabEmisor = t; },
         [](const Red& r) { return r.ConsumosEnRuta[1].Subelementos[2].FabEmisor.Recortado(); }, "GOT1"},
        {"comentario de bomba", [](Red& r, const std::string& t) { r.Bombas[1].Comentario = t; },
         [](const Red& r) { return r.Bombas[1].Comentario.Recortado(); }, "BOM1"},
        {"comentario de válvula",
         [](Red& r, const std::string& t) { r.ValvulasRegulacion[1].Comentario = t; },
         [](const Red& r) { return r.ValvulasRegulacion[1].Comentario.Recortado(); }, "VALV1"},
        {"comentario de elesk", [](Red& r, const std::string& t) { r.Elesks[1].Comentario = t; },
         [](const Red& r) { return r.Elesks[1].Comentario.Recortado(); }, "ESK1"},
        {"comentario del mapa", [](Red& r, const std::string& t) { r.TextoComentarios[2] = t; },
         [](const Red& r) { return r.TextoComentarios[2].Recortado(); }, "Comentario del mapa"},
        {"fuente de comentario",
         [](Red& r, const std::string& t) {
             r.FuenteComentarios[1] = Variante{8, 0, t};
         },
         [](const Red& r) { return r.FuenteComentarios[1].Texto; }, "Comentario del mapa"},
    };
    // The omega has no code in Windows-1252 and becomes a question mark. For the reservoir the
    // changed field is the label itself, so the message lists it under the old label, Ω, and not
    // under the new one.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Red r = RedLlena();
        Ajustes a = AjustesPrueba();
        c.pon(r, "Ω");
        UiGuion ui;
        ASSERT_TRUE(ficheros::GuardaRed(p, r, a));
        ASSERT_EQ(ui.dichos.size(), 1u);
        const std::string& dicho = ui.dichos.back().texto;
        // Searching backwards from position 0 can match at the start only, so this checks that the
        // message begins with the fixed text.
        EXPECT_EQ(dicho.rfind(std::string(ficheros::MensajeTextosCambiados) + "\n", 0), 0u) << dicho;
        EXPECT_NE(dicho.find(": «Ω» → «?»"), std::string::npos) << dicho;
        if (c.quien) {
            EXPECT_NE(dicho.find(std::string("\n") + c.quien + ": «Ω»"), std::string::npos) << dicho;
        }
        // The network in memory is changed by the save, not just the file. Otherwise the screen
        // would go on showing Ω, and the next save would report the same change again.
        EXPECT_EQ(c.lee(r), "?");
        Red l = RedVacia();
        Ajustes b;
        ASSERT_TRUE(ficheros::AbreRed(p, l, b).correcta) << ui.Ultimo();
        EXPECT_EQ(c.lee(l), "?");
        // What the file holds says nothing more.
        ui.dichos.clear();
        ASSERT_TRUE(ficheros::GuardaRed(p, r, a));
        EXPECT_TRUE(ui.dichos.empty());
    }
    // Within the code page nothing is said.
    Red r = RedLlena();
    // These characters lie outside ASCII but have a code in Windows-1252, so a test for plain
    // ASCII would be too strict.
    r.NodosUnion[1].Comentario = "Pozo ñ € ‰ 5";
    UiGuion ui;
    ASSERT_TRUE(ficheros::GuardaRed(p, r, AjustesPrueba()));
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_FALSE(ficheros::TextoGuardable("Pozo ő→Ω 5"));
    EXPECT_TRUE(ficheros::TextoGuardable("Pozo ñ € ‰ 5"));
}

// Every cut and every corrupted byte of a small valid file: never a crash, and
// a cut before the legend tables leaves the network empty.
TEST(FicheroRed, FicherosCortadosYCorruptos) {
    Red r = RedLlena();
    Ajustes a = AjustesPrueba();
    const std::string datos = ficheros::BytesRed(r, a);
    // Legend tables 544, the two comments 2 + 58 + 47, the group counts 8, the emitter law 18.
    const std::size_t inicioLeyendas = datos.size() - (544 + 107 + 8 + 18);
    // The same network is used for all the readings. It stays empty through the refused cuts, is
    // filled by the late ones, and enters the second loop full.
    Red l = RedVacia();
    for (std::size_t n = 0; n < datos.size(); ++n) {
        Ajustes b;
        bool ok = true;
        try {
            ficheros::LeeRedBytes(std::string_view(datos).substr(0, n), l, b);
        } catch (const binario::ErrorLectura&) {
            ok = false;
        }
        if (n < inicioLeyendas) {
            ASSERT_FALSE(ok) << n;
            ASSERT_EQ(l.NumNodosUnion + l.NumConducciones + l.NumBombas + l.NumEmisores, 0) << n;
        } else {
            ASSERT_TRUE(ok) << n;
            ASSERT_EQ(l.NumConducciones, 3) << n;
        }
    }
    std::string c = datos;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const char antes = c[i];
        // Two patterns take turns, all bits on odd positions and some of them on even ones.
        // Neither is zero, so the byte is different from the original in every pass.
        c[i] = static_cast<char>(antes ^ (i % 2 ? 0xFF : 0x5A));
        Ajustes b;
        try {
            ficheros::LeeRedBytes(c, l, b);
            // A damaged file may still be read, but its counts must fit the arrays. A count above
            // the capacity would let later code index past the end.
            ASSERT_LE(l.NumConducciones, l.MaxConducciones);
        } catch (const binario::ErrorLectura&) {
            // The network was full from the readings before, so this shows that a failed reading
            // empties what it finds and does not leave an old or half-read network behind.
            ASSERT_EQ(l.NumNodosUnion + l.NumConducciones, 0);
        }
        // Puts the byte back, so that one byte at a time is wrong.
        c[i] = antes;
    }
}

TEST(FicheroRed, AbrirFicheroDanadoDejaLaRedVacia) {
    const auto carpeta = Carpeta("danado");
    const fs::path& dir = carpeta.ruta;
    Red r = RedLlena();
    std::string datos = ficheros::BytesRed(r, AjustesPrueba());
    // Three hundred bytes end well before the legend tables, in the part a network cannot do
    // without. The opening must fail with one beep and leave no junctions or pumps.
    datos.resize(300);
    prueba::EscribeFichero(dir / "d.red", datos);
    UiGuion ui;
    Red l = RedVacia();
    Ajustes b;
    EXPECT_FALSE(ficheros::AbreRed(dir / "d.red", l, b).correcta);
    EXPECT_EQ(l.NumNodosUnion, 0);
    EXPECT_EQ(l.NumBombas, 0);
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo abrir.\n Error ", 0), 0u);
    EXPECT_FALSE(ficheros::AbreRed(dir / "no.red", l, b).correcta);
    // A folder given as the network says so.
    EXPECT_FALSE(ficheros::AbreRed(dir, l, b).correcta);
    // Opening a folder is reported with the system's number for it and a text in Spanish. The
    // number is taken from EISDIR, not written out.
    EXPECT_EQ(ui.Ultimo(), "No se pudo abrir.\n Error " + std::to_string(EISDIR) +
                               " Es una carpeta, no un fichero.\n" + dir.string());
}


// A record whose references do not hold: the save refuses the network,
// naming the record, and the old file stays; a file that holds such a record
// opens without it (and nothing else goes), naming it.
TEST(FicheroRed, ReferenciasQueNoSeCumplen) {
    const auto carpeta = Carpeta("referencias");
    const fs::path f = carpeta.ruta / "r.red";
    const Ajustes a = AjustesPrueba();
    const struct {
        const char* que;
        std::function<void(Red&)> rompe;
        std::vector<std::string> nombres;
        // What must be left after opening the broken file. The sound network has three pipes and
        // one each of emitters, valves, pumps and laterals, so a 3, 1, 1 with the two defaults
        // means nothing of that kind was dropped.
        int tubos, emisores, valvulas;
        int bombas = 1, goteros = 1;
    } casos[] = {
        {"a pipe from a junction the network lacks",
         [](Red& r) { r.Conducciones[1].IndNodoInicial = static_cast<std::int16_t>(r.NumNodosUnion + 1); },
         {"Conducción TU1: su nodo inicial no existe"}, 2, 1, 1},
        {"an emitter waiting for its pipe",
         [](Red& r) {
             // The second emitter has no pipe that ends at it, so it is dropped by itself. Having
             // no label to go by, it is named by its number and coordinates, written with a
             // decimal comma.
             r.NumEmisores = 2;
             r.Emisores[2] = RegEmisor{};
             r.Emisores[2].X = 70;
             r.Emisores[2].Y = 20.5f;
         },
         {"Nodo emisor número 2 (X = 70, Y = 20,5): no tiene su conducción"}, 3, 1, 1},
        {"an emitter naming a pipe that does not end at it",
         [](Red& r) { r.Emisores[1].IndConduccion = 1; },
         {"Nodo emisor número 1 (X = 65, Y = 15): no tiene su conducción",
          "Conducción EMS1: el nodo emisor en que acaba no la tiene como su conducción"},
         2, 0, 1},
        {"a valve ending at a kind there is not",
         [](Red& r) {
             // Both ends are wrong in different ways: the final node has a kind that does not
             // exist, and the initial one is a junction with an index beyond the last. One message
             // covers both, and the valve is named once.
             r.ValvulasRegulacion[1].TipoNodoFinal = 9;
             r.ValvulasRegulacion[1].TipoNodoInicial = 0;
             r.ValvulasRegulacion[1].IndNodoInicial = 40;
         },
         {"Válvula VALV1: sus nodos inicial y final no existen"}, 3, 1, 0},
        // An emitter node takes its own pipe and no other element.
        {"a pipe starting at an emitter",
         [](Red& r) { r.Conducciones[1].TipoNodoInicial = 8, r.Conducciones[1].IndNodoInicial = 1; },
         {"Conducción TU1: empieza en el nodo emisor de la conducción EMS1, que sólo admite su propia conducción"},
         2, 1, 1},
        {"a valve ending at an emitter",
         [](Red& r) { r.ValvulasRegulacion[1].TipoNodoFinal = 8, r.ValvulasRegulacion[1].IndNodoFinal = 1; },
         {"Válvula VALV1: acaba en el nodo emisor de la conducción EMS1, que sólo admite su propia conducción"},
         3, 1, 0},
        {"a pump starting at an emitter",
         [](Red& r) { r.Bombas[1].TipoNodoInicial = 8, r.Bombas[1].IndNodoInicial = 1; },
         {"Bomba BOM1: empieza en el nodo emisor de la conducción EMS1, que sólo admite su propia conducción"},
         3, 1, 1, 0},
        {"a lateral ending at an emitter",
         [](Red& r) { r.ConsumosEnRuta[1].TipoNodoFinal = 8, r.ConsumosEnRuta[1].IndNodoFinal = 1; },
         {"Gotero GOT1: acaba en el nodo emisor de la conducción EMS1, que sólo admite su propia conducción"},
         3, 1, 1, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Red sana = RedLlena();
        const std::string vieja = ficheros::BytesRed(sana, a);
        prueba::EscribeFichero(f, vieja);
        Red r = RedLlena();
        c.rompe(r);
        // The list is compared whole, order included. When an emitter and its pipe disagree, both
        // are named and both go, which leaves two pipes and no emitter.
        EXPECT_EQ(ficheros::ReferenciasRotas(r), c.nombres);
        UiGuion ui;
        // The refusal belongs to GuardaRed. BytesRed still writes the same network, which is how
        // the broken file for the second half of the test is made.
        EXPECT_FALSE(ficheros::GuardaRed(f, r, a));
        std::string nombrados;
        for (const std::string& n : c.nombres)
            nombrados += "\n" + n;
        EXPECT_EQ(ui.Ultimo(), std::string("Error al guardar.\n") + ficheros::MensajeReferenciasRotas + nombrados);
        // Compared as a plain condition so that a failure does not print two whole binary files.
        EXPECT_TRUE(prueba::LeeFicheroEntero(f) == vieja);

        // Such a file, as another writer could leave it, opens without the record.
        prueba::EscribeFichero(f, ficheros::BytesRed(r, a));
        ui.dichos.clear();
        Red l = RedVacia();
        Ajustes b;
        ASSERT_TRUE(ficheros::AbreRed(f, l, b).correcta) << ui.Ultimo();
        EXPECT_EQ(l.NumConducciones, c.tubos);
        EXPECT_EQ(l.NumEmisores, c.emisores);
        EXPECT_EQ(l.NumValvulasRegulacion, c.valvulas);
        // Junctions are not dropped, even when the record that used them is.
        EXPECT_EQ(l.NumNodosUnion, r.NumNodosUnion);
        EXPECT_EQ(l.NumBombas, c.bombas);
        EXPECT_EQ(l.NumConsumosEnRuta, c.goteros);
        // Dropping a record moves those after it to lower positions, so the indices that point at
        // them have to be corrected. An empty list shows that the remaining ones still match.
        EXPECT_TRUE(ficheros::ReferenciasRotas(l).empty());
        ASSERT_EQ(ui.dichos.size(), 1u);
        EXPECT_EQ(ui.dichos[0].texto, f.string() +
                                          "\nLa red se ha abierto sin estos componentes, que hacen referencia a "
                                          "nodos o conducciones que no existen en el fichero:" +
                                          nombrados);
        // What is left saves and opens again as it is.
        ui.dichos.clear();
        // The network that was refused can be saved once the broken records are out, and opening
        // it again brings no further message.
        ASSERT_TRUE(ficheros::GuardaRed(f, l, b)) << ui.Ultimo();
        Red otra = RedVacia();
        ASSERT_TRUE(ficheros::AbreRed(f, otra, b).correcta);
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    }
}

// The layouts with text lists: a record naming a node the file does not
// hold is left out and named, as in the current layout, and the rest opens
// (it once refused the whole file). Written without lists, the same.
TEST(FicheroRed, VarianteConUnaReferenciaRotaSeAbreSinElla) {
    const Ajustes a = AjustesPrueba();
    const auto carpeta = Carpeta("variante_rota");
    for (const float version : {31.0f, 32.0f, 36.0f, 37.0f, 38.0f}) {
        for (const bool listas : {true, false}) {
            SCOPED_TRACE(testing::Message() << version << (listas ? " with lists" : " without lists"));
            Red r = RedLlena();
            // These layouts do not hold laterals, so the network is written without them.
            r.NumConsumosEnRuta = 0;
            // One past the last junction: the nearest index that does not exist. The cast is
            // needed because the field has 16 bits.
            r.Conducciones[1].IndNodoInicial = static_cast<std::int16_t>(r.NumNodosUnion + 1);
            const std::string datos = prueba::EscribeVersion(r, a, {version, listas, 0});
            Red l = RedVacia();
            Ajustes b;
            ficheros::FinIlegible fin;
            ASSERT_NO_THROW(ficheros::LeeRedBytes(datos, l, b, nullptr, true, &fin));
            EXPECT_EQ(fin.quitados, std::vector<std::string>{"Conducción TU1: su nodo inicial no existe"});
            ASSERT_EQ(l.NumConducciones, 2);
            EXPECT_EQ(l.Conducciones[1].Id.Recortado(), "TU2");
            EXPECT_EQ(l.Conducciones[2].Id.Recortado(), "EMS1");
            EXPECT_EQ(l.NumNodosUnion, r.NumNodosUnion);
            EXPECT_EQ(l.NumValvulasRegulacion, 1);
            EXPECT_EQ(l.NumEmisores, 1);
            // The emitter's pipe was third in the file. With TU1 dropped it becomes second, and
            // the emitter's index must follow it from 3 to 2; left at 3 it would point past the
            // last pipe.
            EXPECT_EQ(l.Emisores[1].IndConduccion, 2);
            EXPECT_EQ(b.maxiter, a.maxiter);
            EXPECT_TRUE(ficheros::ReferenciasRotas(l).empty());

            // Opened as the open command does: named, and the network is
            // not the file's.
            const fs::path f = carpeta.ruta / "v.red";
            prueba::EscribeFichero(f, datos);
            UiGuion ui;
            Red m = RedVacia();
            const ficheros::ResultadoApertura res = ficheros::AbreRed(f, m, b);
            ASSERT_TRUE(res.correcta) << ui.Ultimo();
            // Tells the caller that the network in memory is no longer what the file holds, so
            // saving would lose the dropped records.
            EXPECT_TRUE(res.sinComponentes);
            ASSERT_FALSE(ui.dichos.empty());
            EXPECT_EQ(ui.Ultimo(), f.string() +
                                       "\nLa red se ha abierto sin estos componentes, que hacen referencia a "
                                       "nodos o conducciones que no existen en el fichero:\n"
                                       "Conducción TU1: su nodo inicial no existe");
        }
    }
}

// A file without dropped records opens as the file's network.
TEST(FicheroRed, UnaRedSinNadaQueQuitarNoQuedaCambiada) {
    const auto carpeta = Carpeta("sin_quitar");
    const fs::path f = carpeta.ruta / "r.red";
    Red r = RedLlena();
    const Ajustes a = AjustesPrueba();
    prueba::EscribeFichero(f, ficheros::BytesRed(r, a));
    UiGuion ui;
    Red l = RedVacia();
    Ajustes b;
    // The flag must stay clear when nothing was dropped; otherwise a file that was just opened
    // would count as changed.
    const ficheros::ResultadoApertura res = ficheros::AbreRed(f, l, b);
    ASSERT_TRUE(res.correcta) << ui.Ultimo();
    EXPECT_FALSE(res.sinComponentes);
}

// An emitter left out (it has no pipe) that held the lowest coordinates: the
// rest is shifted as the saved file will shift it, so that the network shows
// at one place open after open, and the save keeps the stored coordinates.
TEST(FicheroRed, UnEmisorQuitadoNoDesplazaLaRed) {
    Red r = RedVacia();
    r.NumNodosUnion = 2;
    r.NodosUnion[1].X = -10, r.NodosUnion[1].Y = 5, r.NodosUnion[1].Id = "N1";
    r.NodosUnion[2].X = 100, r.NodosUnion[2].Y = 50, r.NodosUnion[2].Id = "N2";
    r.Conducciones[1] = prueba::Extremos<RegConduccion>(0, 1, 0, 2, "T1");
    r.NumConducciones = 1;
    r.NumEmisores = 1;
    // No pipe ends at this emitter, so the reader will drop it. Its coordinates are the lowest in
    // both directions, far enough from the junctions to show whether they were used for the shift.
    r.Emisores[1].X = -192.5f, r.Emisores[1].Y = -30;
    r.Vista.MapXMax = 1000, r.Vista.XVis = 1000, r.Vista.MapYMax = 100;
    Ajustes a;
    const std::string datos = ficheros::BytesRed(r, a);

    Red l = RedVacia();
    ficheros::FinIlegible fin;
    ficheros::LeeRedBytes(datos, l, a, nullptr, true, &fin);
    ASSERT_EQ(fin.quitados.size(), 1u);
    ASSERT_EQ(l.NumEmisores, 0);
    // Moved as a file of the two junctions alone is moved.
    EXPECT_EQ(l.NodosUnion[1].X, 0);
    EXPECT_EQ(l.NodosUnion[2].X, 110);
    EXPECT_EQ(l.NodosUnion[1].Y, 5);

    // The saved file no longer has the emitter, so its own reading can only use the junctions.
    // Equal positions in both networks mean that the first opening already worked that way.
    const std::string guardada = ficheros::BytesRed(l, a);
    Red otra = RedVacia();
    ficheros::LeeRedBytes(guardada, otra, a);
    EXPECT_EQ(otra.NodosUnion[1].X, l.NodosUnion[1].X);
    EXPECT_EQ(otra.NodosUnion[2].X, l.NodosUnion[2].X);
    EXPECT_EQ(otra.NodosUnion[1].Y, l.NodosUnion[1].Y);
    EXPECT_EQ(otra.NodosUnion[2].Y, l.NodosUnion[2].Y);
    // The file keeps the coordinates it held.
    Red tal = RedVacia();
    // Read without the shift, the file shows -10 and 100 again, so the save took out the same 10
    // that the opening added.
    ficheros::LeeRedBytes(guardada, tal, a, nullptr, false);
    EXPECT_EQ(tal.NodosUnion[1].X, -10);
    EXPECT_EQ(tal.NodosUnion[2].X, 100);
}

} // namespace
} // namespace ombrex
