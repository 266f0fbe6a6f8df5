// Random networks of every kind taken out of the program and back in: saved,
// opened and saved again (the same bytes, every field as it was), and
// exported to the network database and imported (only what the database does
// not carry is lost). A seeded table: OMBREX_REDES_AZAR=n (or first:n) runs
// n networks instead of the few of every run.
#include "../catalogues/BaseDatosEsperada.h"
#include "../model/RedAleatoria.h"
#include "CarpetaEfimera.h"
#include "ComandosRed.h"
#include "Menus.h"
#include "UiGuion.h"
#include "basedato.h"
#include "ficheros_red.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// Builds the network that the readers below fill. The capacities come first, the vertex limit of 4
// is set next, and IniciaRed runs last, so it works with both already in place.
Red Vacia() {
    Red r;
    Capacidades(r, 24);
    r.MaxVertices = 4;
    Module3::IniciaRed(r);
    return r;
}

// Binary mode keeps the bytes as they are on disk, with no newline translation. A file that cannot
// be opened gives an empty string, so the callers check that the save succeeded before they
// compare.
std::string Bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The first difference between what was expected and what came back, in
// words; empty when there is none.
template <class A>
std::string DifiereEn(const A& e, const A& r, int n, const char* que) {
    // Elements are counted from 1, and n is the expected network's count. Diferencia compares the
    // counts first, so index n exists on both sides.
    for (int i = 1; i <= n; ++i) {
        // Label and comment are tested before the whole element so that the message can show both
        // texts.
        if (e[i].Id != r[i].Id)
            return std::string(que) + " " + std::to_string(i) + ": etiqueta «" + r[i].Id.Recortado() +
                   "» en vez de «" + e[i].Id.Recortado() + "»";
        if (e[i].Comentario != r[i].Comentario)
            return std::string(que) + " " + std::to_string(i) + ": comentario «" + r[i].Comentario.Recortado() +
                   "» en vez de «" + e[i].Comentario.Recortado() + "»";
        // Whole-element equality comes last and catches the remaining fields. Here the message can
        // name the element but not the field that differs.
        if (!(e[i] == r[i])) return std::string(que) + " " + std::to_string(i) + " (" + e[i].Id.Recortado() + ")";
    }
    return "";
}

// Storage past a count is not part of the network: a pipe's vertex slots
// beyond NumVertices, and the like.
void SoloLoUsado(Red& r) {
    // Shrinks the arrays in place, so it must be given copies. With 2 vertices in use out of 4
    // slots, the last two would otherwise take part in the == of the pipe.
    for (int i = 1; i <= r.NumConducciones; ++i) {
        auto& t = r.Conducciones[i];
        t.Vertices.RedimensionaConservando(t.NumVertices);
        t.Accesorios.RedimensionaConservando(t.NumAccesorios);
        t.Pérdidas.RedimensionaConservando(t.NumPérdidas);
    }
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
        auto& g = r.ConsumosEnRuta[i];
        g.Subnodos.RedimensionaConservando(g.NumSubnodos);
        // A line with n subnodes is cut into n + 1 pieces: 3 subnodes keep 4 subelements.
        g.Subelementos.RedimensionaConservando(g.NumSubnodos + 1);
    }
}

// Takes both networks by value because SoloLoUsado trims them. The order matters: counts, then
// elements, emitters, view and map comments, and the first difference found is the one returned.
std::string Diferencia(Red e, Red r) {
    SoloLoUsado(e);
    SoloLoUsado(r);
    std::ostringstream o;
    // Writes while the stream is still empty, so the first count that differs is reported and
    // later ones are dropped.
    auto cuenta = [&](int a, int b, const char* que) {
        if (a != b && o.str().empty()) o << "número de " << que << ": " << b << " en vez de " << a;
    };
    cuenta(e.NumNodosUnion, r.NumNodosUnion, "nodos de unión");
    cuenta(e.NumEmbalses, r.NumEmbalses, "embalses");
    cuenta(e.NumBalsas, r.NumBalsas, "balsas");
    cuenta(e.NumNodosPresionRegulada, r.NumNodosPresionRegulada, "nodos de presión regulada");
    cuenta(e.NumNodosConsumoConocido, r.NumNodosConsumoConocido, "nodos de consumo conocido");
    cuenta(e.NumHidrantes, r.NumHidrantes, "hidrantes");
    cuenta(e.NumEmisores, r.NumEmisores, "emisores");
    cuenta(e.NumNodosSinCondicion, r.NumNodosSinCondicion, "nodos sin condición");
    cuenta(e.NumNodosDobleCondicion, r.NumNodosDobleCondicion, "nodos de doble condición");
    cuenta(e.NumConducciones, r.NumConducciones, "conducciones");
    cuenta(e.NumConsumosEnRuta, r.NumConsumosEnRuta, "ramales de goteo");
    cuenta(e.NumValvulasRegulacion, r.NumValvulasRegulacion, "válvulas");
    cuenta(e.NumBombas, r.NumBombas, "bombas");
    cuenta(e.NumElesks, r.NumElesks, "elementos sin característica");
    cuenta(e.NumComentarios, r.NumComentarios, "comentarios");
    cuenta(e.NumGruposDiametro, r.NumGruposDiametro, "grupos de diámetro");
    cuenta(e.NumGruposRugosidad, r.NumGruposRugosidad, "grupos de rugosidad");
    // Must leave here when a count differs: the loops below index both networks with the expected
    // network's counts.
    if (!o.str().empty()) return o.str();
    // The braced list is built in full before the loop starts, so the thirteen comparisons run
    // even if the first one fails. Their order decides which message wins.
    for (const std::string& d :
         {DifiereEn(e.NodosUnion, r.NodosUnion, e.NumNodosUnion, "unión"),
          DifiereEn(e.Embalses, r.Embalses, e.NumEmbalses, "embalse"),
          DifiereEn(e.Balsas, r.Balsas, e.NumBalsas, "balsa"),
          DifiereEn(e.NodosPresionRegulada, r.NodosPresionRegulada, e.NumNodosPresionRegulada, "presión regulada"),
          DifiereEn(e.NodosConsumoConocido, r.NodosConsumoConocido, e.NumNodosConsumoConocido, "consumo conocido"),
          DifiereEn(e.Hidrantes, r.Hidrantes, e.NumHidrantes, "hidrante"),
          DifiereEn(e.NodosSinCondicion, r.NodosSinCondicion, e.NumNodosSinCondicion, "sin condición"),
          DifiereEn(e.NodosDobleCondicion, r.NodosDobleCondicion, e.NumNodosDobleCondicion, "doble condición"),
          DifiereEn(e.Conducciones, r.Conducciones, e.NumConducciones, "conducción"),
          DifiereEn(e.ConsumosEnRuta, r.ConsumosEnRuta, e.NumConsumosEnRuta, "ramal de goteo"),
          DifiereEn(e.ValvulasRegulacion, r.ValvulasRegulacion, e.NumValvulasRegulacion, "válvula"),
          DifiereEn(e.Bombas, r.Bombas, e.NumBombas, "bomba"),
          DifiereEn(e.Elesks, r.Elesks, e.NumElesks, "elemento sin característica")})
        if (!d.empty()) return d;
    // Emitters are compared whole and named by position, without the label and comment texts that
    // DifiereEn prints.
    for (int i = 1; i <= e.NumEmisores; ++i)
        if (!(e.Emisores[i] == r.Emisores[i])) return "emisor " + std::to_string(i);
    if (!(e.Vista == r.Vista)) return "vista del mapa";
    // A map comment is spread over parallel arrays, so its attributes are compared one by one at
    // the same index k. A new attribute needs its own line here, or its loss would go unnoticed.
    for (int k = 1; k <= e.NumComentarios; ++k)
        if (e.TextoComentarios[k] != r.TextoComentarios[k] || e.XComentarios[k] != r.XComentarios[k] ||
            e.YComentarios[k] != r.YComentarios[k] || e.ColorComentarios[k] != r.ColorComentarios[k] ||
            e.FuenteComentarios[k] != r.FuenteComentarios[k] || e.TamanoComentarios[k] != r.TamanoComentarios[k] ||
            e.SubrayadoComentarios[k] != r.SubrayadoComentarios[k] ||
            e.TachadoComentarios[k] != r.TachadoComentarios[k] ||
            e.NegritaComentarios[k] != r.NegritaComentarios[k] || e.VisibleComentarios[k] != r.VisibleComentarios[k])
            return "comentario " + std::to_string(k) + " «" + r.TextoComentarios[k].Recortado() + "» en vez de «" +
                   e.TextoComentarios[k].Recortado() + "»";
    return "";
}

// The two lists are compared by position, so they must name the same settings in the same order,
// and the loop bound of 12 must grow with them. Values are compared exactly, with no tolerance.
// The number in the message counts from 1: a different maxiter gives 1, a different tipoperdidas
// gives 12.
std::string DiferenciaAjustes(const Ajustes& e, const Ajustes& r) {
    const float pe[] = {e.maxiter,  e.tipoerror, e.maxresiduo, e.errordinam, e.tipoini,        e.valorini,
                        e.relaja,   e.condicion, e.viscosidad, e.densidad,   e.presiondevapor, e.tipoperdidas};
    const float pr[] = {r.maxiter,  r.tipoerror, r.maxresiduo, r.errordinam, r.tipoini,        r.valorini,
                        r.relaja,   r.condicion, r.viscosidad, r.densidad,   r.presiondevapor, r.tipoperdidas};
    for (int k = 0; k < 12; ++k)
        if (pe[k] != pr[k]) return "parámetro de cálculo " + std::to_string(k + 1);
    return "";
}

// What reading a saved network gives: what the file does not hold as a reset
// leaves it, and texts through the file's code page when the save said so.
Red ComoReleida(const Red& o, bool avisada) {
    Red e = o;
    ficheros::MarcaAnotacionesNodos(e);
    // The current level is expected back as the initial one: initial 2 and current 3 before the
    // save become 2 and 2.
    for (int i = 1; i <= e.NumBalsas; ++i)
        e.Balsas[i].NivActual = e.Balsas[i].NivInicial;
    // Sending the expected texts to Windows-1252 and back changes a character that the code page
    // lacks just as the file did. Without a notice from the save, the texts are expected back
    // unchanged.
    if (avisada) CadaTexto(e, [](auto& t) { t = texto::DesdeWin1252(texto::AWin1252(t.str())); });
    return e;
}

// Save, open, save: the same bytes, and every field back.
std::string GuardarAbrirGuardar(const RedAleatoria& s, const fs::path& carpeta) {
    // Created before the first save, so that it collects what the save says to the user.
    UiGuion ui;
    Red o = s.red;
    Ajustes a = s.ajustes;
    const fs::path ida = carpeta / "ida.red", vuelta = carpeta / "vuelta.red";
    if (!ficheros::GuardaRed(ida, o, a)) return "no se guarda: " + ui.Ultimo();
    // Read right after the first save, before the open and the second save can add messages of
    // their own.
    const bool avisada = !ui.dichos.empty();
    Red l = Vacia();
    Ajustes b;
    if (!ficheros::AbreRed(ida, l, b).correcta) return "no se abre: " + ui.Ultimo();
    if (!ficheros::GuardaRed(vuelta, l, b)) return "no se guarda otra vez: " + ui.Ultimo();
    const std::string d1 = Bytes(ida), d2 = Bytes(vuelta);
    if (d1 != d2) {
        // Finds the first byte that differs. When one file is the beginning of the other, k ends
        // as the length of the shorter one.
        std::size_t k = 0;
        while (k < d1.size() && k < d2.size() && d1[k] == d2[k])
            ++k;
        return "los ficheros difieren desde el byte " + std::to_string(k) + " de " + std::to_string(d1.size());
    }
    // Every field, as stored (without the reader's shift of negative coordinates).
    Red m = Vacia();
    Ajustes c;
    // Reads the bytes of the first save into a fresh network, not l, which came through AbreRed.
    ficheros::LeeRedBytes(d1, m, c, nullptr, false);
    const Red e = ComoReleida(o, avisada);
    // Each later comparison runs while d is still empty, so d keeps the first difference: the
    // network, then the calculation settings, then the legend tables.
    std::string d = Diferencia(e, m);
    if (d.empty()) d = DiferenciaAjustes(a, c);
    if (d.empty() && (!(e.RangosNodos == m.RangosNodos) || !(e.RangosElementos == m.RangosElementos) ||
                      !(e.ColoresLeyendaNodos == m.ColoresLeyendaNodos) ||
                      !(e.ColoresLeyendaElementos == m.ColoresLeyendaElementos)))
        d = "tablas de la leyenda";
    return d;
}

// Export, import into the program's model where the network was (emptied as
// the import command empties it): only what the database does not carry is
// lost.
std::string ExportarImportar(const RedAleatoria& s, const fs::path& carpeta, bool conResultados) {
    // Keeps the exported network apart, because the import overwrites the program's own one and
    // the expectation is built from this copy at the end.
    Red o = s.red;
    const fs::path p = carpeta / "red.mdb";
    std::string error;
    if (!basedato::EscribeBaseDatosRed(p, o, conResultados, &error)) return "no se exporta: " + error;
    // Puts the network into the program's model, so that the import starts from a program that
    // already had one open.
    red() = o;
    // Unless the forms under test ask for an import over a network with comments, the old comments
    // are dropped before the import.
    if (!FormasEnPrueba().importacionTrasRedConComentarios) red().NumComentarios = 0;
    menus::EstadoMenus menus;
    NETS::ActivaMenusRed(menus);
    // A reference to the program's network, not a copy: the import writes there, and the calling
    // test has to empty it afterwards.
    Red& d = red();
    std::string motivo;
    const basedato::Importacion i = basedato::ImportaRedAccess(p, d, s.ajustes, &motivo);
    if (i != basedato::Importacion::Correcta)
        return "no se importa (" + std::to_string(static_cast<int>(i)) + "): " + motivo;
    // The flag must be the one given to the export, since the expected network depends on whether
    // results were written.
    Red e = Esperada(o, conResultados);
    ficheros::MarcaAnotacionesNodos(e);
    // Map comments are not carried: the imported network has none.
    e.NumComentarios = 0;
    return Diferencia(e, d);
}

// Prints the networks that passed out of those tried: 20 networks with 1 failure print "19 de 20".
void Informa(const char* ruta, int redes, int fallos) {
    std::cout << "[ ida y vuelta ] " << ruta << ": " << redes - fallos << " de " << redes << " redes sin pérdida\n";
}

// Runs n consecutive seeds from the first one, and a failure does not stop the loop. The message
// carries the seed, so a failure at seed 137 can be repeated alone with OMBREX_REDES_AZAR=137:1.
TEST(IdaYVuelta, SaveOpenSaveGivesTheSameBytesAndEveryField) {
    CarpetaEfimera carpeta("ombrex_ida_red_");
    const auto [primera, n] = SemillasAzar(20);
    int fallos = 0;
    for (int k = 0; k < n; ++k) {
        const std::uint64_t semilla = primera + static_cast<std::uint64_t>(k);
        const RedAleatoria s = GeneraRedAleatoria(semilla);
        const std::string d = GuardarAbrirGuardar(s, carpeta.ruta);
        if (!d.empty()) ++fallos;
        EXPECT_EQ(d, "") << "red " << semilla << " (" << s.forma << ")";
    }
    Informa("guardar, abrir, guardar", n, fallos);
}

TEST(IdaYVuelta, DatabaseExportAndImportLoseOnlyWhatTheDatabaseDoesNotCarry) {
    CarpetaEfimera carpeta("ombrex_ida_bd_");
    const auto [primera, n] = SemillasAzar(20);
    int fallos = 0;
    for (int k = 0; k < n; ++k) {
        const std::uint64_t semilla = primera + static_cast<std::uint64_t>(k);
        const RedAleatoria s = GeneraRedAleatoria(semilla);
        // Even seeds export with results and odd ones without, so the 20 consecutive seeds of a
        // normal run cover both ways ten times each.
        const std::string d = ExportarImportar(s, carpeta.ruta, semilla % 2 == 0);
        // Empties the program's network on every pass, also when ExportarImportar returned early,
        // so nothing reaches the next seed or a later test.
        red() = Red{};
        if (!d.empty()) ++fallos;
        EXPECT_EQ(d, "") << "red " << semilla << " (" << s.forma << ")";
    }
    Informa("base de datos", n, fallos);
}

} // namespace
