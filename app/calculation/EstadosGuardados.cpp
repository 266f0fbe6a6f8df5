/*
 * Turns the network's calculated results into binary records of a fixed layout and back, and keeps
 * the work file that holds them one after another. Writing goes Abre, then Guarda per state, then
 * Cierra; Guarda notes in the shared EstadosRed() where a numbered record starts, and LeeEstado
 * later seeks to that offset. EscribeRegistro, LongitudRegistro and LeeRegistroEstado describe the
 * same layout, so a change of field, width or order has to be made in all three. LeeCasoMalo sits
 * on top: it loads a state into the live network and refreshes ranges, legend and map through the
 * hooks.
 */
#include "EstadosGuardados.h"

#include "Ajustes.h"
#include "Carpetas.h"
#include "Enganches.h"
#include "EstadoLeyenda.h"
#include "InterfazUsuario.h"
#include "Texto.h"
#include "ficheros_binario.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace ombrex::Alarmas {

namespace {

using binario::Escritor;
using binario::Lector;

// A valve's stored data, in file order.
struct ValvulaLeida {
    float CaudalLimite, Caudal;
    std::string Comentario;
    float Diametro;
    // The Id and the four end fields serve only to check that the record fits the network; they
    // are not copied back into it.
    std::string Id;
    float Ks;
    std::int16_t IndFinal, IndInicial;
    float Perdida, Presion;
    std::int16_t TipoFinal, Tipo, TipoInicial;
    float Velocidad, Reynolds;
};

// A consumer's Dotación, Demanda, DemandaAnterior and head, with the writer's
// defaults: a Dotación of 0 becomes DefDota in the record too, while the
// DemandaAnterior of the Dotación goes to the file only.
template <class N> void EscribeConsumidor(Escritor& e, N& n, float defDota) {
    if (n.Dotación == 0.0f) n.Dotación = defDota;
    e.Single(n.Dotación);
    e.Single(n.Demanda);
    // The product is zero when either factor is, so a closed consumer with Demanda 0,
    // DemandaAnterior 1.5 and Dotación 2 is stored with 2 in this place. The test comes after the
    // default above, so a Dotación just filled in is the one used.
    e.Single(n.Demanda * n.DemandaAnterior == 0.0f ? n.Dotación : n.DemandaAnterior);
    e.Single(n.AltPiezCalc);
}

} // namespace

std::filesystem::path RutaEstados() {
    return carpetas::Trabajo() / "dfg251.tmp";
}

// The fixed part is the caption, nuAl, the node counts and the three counts ahead of pipes, pumps
// and valves; the rest is bytes per item. A pipe takes four floats and a 16-bit flag, 4 x 4 + 2 =
// 18, so a network of two junctions and one pipe gives 126 + 8 + 18 = 152. LeeEstado reads exactly
// this many bytes, so a wrong term here cuts the record short or runs into the next one.
std::int64_t LongitudRegistro(const Red& r) {
    return 126 + 4LL * r.NumNodosUnion + 4LL * r.NumEmbalses + 8LL * r.NumBalsas +
           4LL * r.NumNodosPresionRegulada + 16LL * r.NumNodosConsumoConocido + 20LL * r.NumHidrantes +
           4LL * r.NumEmisores + 18LL * r.NumConducciones + 24LL * r.NumBombas +
           72LL * r.NumValvulasRegulacion;
}

namespace {

// Writes the record into `destino` (its old content dropped, its room kept).
void EscribeRegistro(std::string& destino, Red& r, const std::string& titulo, int nuAl, float defDota) {
    Escritor e;
    // The caller's buffer becomes the writer's, so its capacity is used again; the swap at the end
    // hands it back filled. In between, destino does not hold the record.
    e.Datos().swap(destino);
    e.Datos().clear();
    e.Datos().reserve(static_cast<std::size_t>(LongitudRegistro(r)));
    e.Texto(titulo, AnchoTitulo);
    e.Entero16(static_cast<std::int16_t>(nuAl));
    // The counts let the reader refuse a record of another network before it interprets the floats
    // that follow. Pipes, pumps and valves carry their own count ahead of their block for the same
    // reason.
    for (int n : CuentasNodos(r))
        e.Entero16(static_cast<std::int16_t>(n));
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        e.Single(r.NodosUnion[i].AlturaPiezomCalc);
    for (int i = 1; i <= r.NumEmbalses; ++i)
        e.Single(r.Embalses[i].ConsumoCalc);
    for (int i = 1; i <= r.NumBalsas; ++i) {
        e.Single(r.Balsas[i].NivActual);
        e.Single(r.Balsas[i].ConsumoCalc);
    }
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i)
        e.Single(r.NodosPresionRegulada[i].ConsumoCalc);
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        EscribeConsumidor(e, r.NodosConsumoConocido[i], defDota);
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        EscribeConsumidor(e, r.Hidrantes[i], defDota);
        e.Single(r.Hidrantes[i].ConsumoCalc);
    }
    for (int i = 1; i <= r.NumEmisores; ++i)
        e.Single(r.Emisores[i].ConsumoCalc);
    e.Entero16(static_cast<std::int16_t>(r.NumConducciones));
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& c = r.Conducciones[i];
        e.Single(c.CaudalCalc);
        e.Entero16(c.Cerrado);
        e.Single(c.PérdidaCarga);
        e.Single(c.Velocidad);
        e.Single(c.Reynolds);
    }
    e.Entero16(static_cast<std::int16_t>(r.NumBombas));
    for (int i = 1; i <= r.NumBombas; ++i) {
        const auto& b = r.Bombas[i];
        // The reader takes these six back in this same order, with nothing in the record to tell
        // one from another.
        for (float v : {b.Caudal, b.PérdidaCarga, b.Velocidad, b.Potencia, b.Energia, b.Reynolds})
            e.Single(v);
    }
    e.Entero16(static_cast<std::int16_t>(r.NumValvulasRegulacion));
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        const auto& v = r.ValvulasRegulacion[i];
        e.Single(v.CaudalLímite);
        e.Single(v.Caudal);
        e.Texto(v.Comentario.str(), AnchoComentario);
        e.Single(v.Diámetro);
        e.Texto(v.Id.str(), AnchoId);
        e.Single(v.Ks);
        e.Entero16(v.IndNodoFinal);
        e.Entero16(v.IndNodoInicial);
        e.Single(v.PérdidaCarga);
        e.Single(v.PresiónConsigna);
        e.Entero16(v.TipoNodoFinal);
        e.Entero16(v.Tipo);
        e.Entero16(v.TipoNodoInicial);
        e.Single(v.Velocidad);
        e.Single(v.Reynolds);
    }
    destino.swap(e.Datos());
}

} // namespace

std::string RegistroEstado(Red& r, const std::string& titulo, int nuAl, float defDota) {
    std::string registro;
    EscribeRegistro(registro, r, titulo, nuAl, defDota);
    return registro;
}

// Works in two phases: the first reads the bytes into local vectors and returns false at the first
// mismatch, the second copies them into r and cannot fail on the data. Keep any new check in the
// first phase, or a refused record would leave r half overwritten.
bool LeeRegistroEstado(std::string_view datos, Red& r, std::string& titulo) {
    // The whole record is read and checked before anything reaches r.
    std::vector<float> reales;
    // The pipes' open or closed flags are 16-bit integers among floats, so they are collected
    // apart from reales, one per pipe.
    std::vector<std::int16_t> cerrados;
    std::vector<ValvulaLeida> valvulas;
    std::string caption;
    try {
        Lector l(datos);
        caption = texto::Recorta(l.Texto(AnchoTitulo));
        // The stored nuAl is read only to step over it.
        l.Entero16();
        for (int n : CuentasNodos(r))
            if (l.Entero16() != n) return false;
        // Number of floats in the node blocks, with the same weights as LongitudRegistro divided
        // by four: two junctions and one hydrant give 2 + 5 = 7 floats, so at least 28 bytes must
        // be left.
        const int nodos = r.NumNodosUnion + r.NumEmbalses + 2 * r.NumBalsas + r.NumNodosPresionRegulada +
                          4 * r.NumNodosConsumoConocido + 5 * r.NumHidrantes + r.NumEmisores;
        if (l.Resta() < static_cast<std::size_t>(nodos) * 4) return false;
        reales.reserve(static_cast<std::size_t>(nodos + 4 * r.NumConducciones + 6 * r.NumBombas));
        for (int i = 0; i < nodos; ++i)
            reales.push_back(l.Single());
        if (l.Entero16() != r.NumConducciones) return false;
        for (int i = 1; i <= r.NumConducciones; ++i) {
            reales.push_back(l.Single());
            cerrados.push_back(l.Entero16());
            // Head loss, velocity and Reynolds, which follow the flag in the record.
            for (int k = 0; k < 3; ++k)
                reales.push_back(l.Single());
        }
        if (l.Entero16() != r.NumBombas) return false;
        for (int i = 0; i < 6 * r.NumBombas; ++i)
            reales.push_back(l.Single());
        if (l.Entero16() != r.NumValvulasRegulacion) return false;
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
            ValvulaLeida v;
            v.CaudalLimite = l.Single();
            v.Caudal = l.Single();
            v.Comentario = l.Texto(AnchoComentario);
            v.Diametro = l.Single();
            v.Id = l.Texto(AnchoId);
            v.Ks = l.Single();
            v.IndFinal = l.Entero16();
            v.IndInicial = l.Entero16();
            v.Perdida = l.Single();
            v.Presion = l.Single();
            v.TipoFinal = l.Entero16();
            v.Tipo = l.Entero16();
            v.TipoInicial = l.Entero16();
            v.Velocidad = l.Single();
            v.Reynolds = l.Single();
            const auto& m = r.ValvulasRegulacion[i];
            // The stored Id has a fixed width, so both sides are trimmed before they are compared.
            // Tipo is left out of the test on purpose of the copy below, which sets it from the
            // record.
            if (texto::Recorta(v.Id) != m.Id.Recortado() || v.IndFinal != m.IndNodoFinal ||
                v.IndInicial != m.IndNodoInicial || v.TipoFinal != m.TipoNodoFinal ||
                v.TipoInicial != m.TipoNodoInicial)
                return false;
            valvulas.push_back(std::move(v));
        }
    } catch (const binario::ErrorLectura&) {
        return false;
    }

    std::size_t k = 0;
    // Hands out the floats in the order they were read. Nothing but the sequence of calls links a
    // value to its field, so the loops below must follow the writer's order exactly.
    auto sig = [&] { return reales[k++]; };
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        r.NodosUnion[i].AlturaPiezomCalc = sig();
    for (int i = 1; i <= r.NumEmbalses; ++i)
        r.Embalses[i].ConsumoCalc = sig();
    for (int i = 1; i <= r.NumBalsas; ++i) {
        r.Balsas[i].NivActual = sig();
        r.Balsas[i].ConsumoCalc = sig();
    }
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i)
        r.NodosPresionRegulada[i].ConsumoCalc = sig();
    // DemandaAnterior stays as the record holds it: the file's value is the
    // writer's default, not the consumer's own.
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        auto& n = r.NodosConsumoConocido[i];
        n.Dotación = sig();
        n.Demanda = sig();
        // Steps over the stored DemandaAnterior; without this call each later value would land one
        // field too early.
        sig();
        n.AltPiezCalc = sig();
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        auto& n = r.Hidrantes[i];
        n.Dotación = sig();
        n.Demanda = sig();
        sig();
        n.AltPiezCalc = sig();
        n.ConsumoCalc = sig();
    }
    for (int i = 1; i <= r.NumEmisores; ++i)
        r.Emisores[i].ConsumoCalc = sig();
    for (int i = 1; i <= r.NumConducciones; ++i) {
        auto& c = r.Conducciones[i];
        c.CaudalCalc = sig();
        // The network's arrays count from 1 and the local vectors from 0, hence i - 1 here and for
        // the valves.
        c.Cerrado = cerrados[static_cast<std::size_t>(i - 1)];
        c.PérdidaCarga = sig();
        c.Velocidad = sig();
        c.Reynolds = sig();
    }
    for (int i = 1; i <= r.NumBombas; ++i) {
        auto& b = r.Bombas[i];
        b.Caudal = sig();
        b.PérdidaCarga = sig();
        b.Velocidad = sig();
        b.Potencia = sig();
        b.Energia = sig();
        b.Reynolds = sig();
    }
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        const ValvulaLeida& v = valvulas[static_cast<std::size_t>(i - 1)];
        auto& m = r.ValvulasRegulacion[i];
        m.CaudalLímite = v.CaudalLimite;
        m.Caudal = v.Caudal;
        m.Comentario = v.Comentario;
        m.Diámetro = v.Diametro;
        m.Ks = v.Ks;
        m.PérdidaCarga = v.Perdida;
        m.PresiónConsigna = v.Presion;
        m.Tipo = v.Tipo;
        m.Velocidad = v.Velocidad;
        m.Reynolds = v.Reynolds;
    }
    // Set only now, so a refused record leaves the caller's caption as it was.
    titulo = caption;
    return true;
}

// Can be called again on the same object: an open file is closed first, and the error flags of
// earlier use are cleared because they would otherwise make the new file look failed. The offset
// restarts at 0 to match the emptied file.
bool FicheroEstados::Abre(const std::filesystem::path& ruta, std::string* error) {
    if (f_.is_open()) f_.close();
    f_.clear();
    f_.open(ruta, std::ios::binary | std::ios::out | std::ios::trunc);
    posicion_ = 0;
    if (!f_) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    return true;
}

// A numero below 1 appends the record without noting its offset, so LeeEstado cannot reach it by
// number.
bool FicheroEstados::Guarda(int numero, Red& r, const std::string& titulo, int nuAl, float defDota) {
    Estados& s = EstadosRed();
    if (numero >= 1) {
        // Entry 0 stays unused, so state 3 needs a vector of four entries; entries skipped on the
        // way are 0.
        if (s.PosicionesEstados.size() <= static_cast<std::size_t>(numero))
            s.PosicionesEstados.resize(static_cast<std::size_t>(numero) + 1, 0);
        s.PosicionesEstados[static_cast<std::size_t>(numero)] = posicion_;
    }
    EscribeRegistro(registro_, r, titulo, nuAl, defDota);
    f_.write(registro_.data(), static_cast<std::streamsize>(registro_.size()));
    if (!f_) return false;
    // The offset is counted from the bytes handed over rather than asked of the stream, and moves
    // on only after a write that succeeded.
    posicion_ += static_cast<std::int64_t>(registro_.size());
    return true;
}

// Closing flushes what the stream still buffers, so a full disk may show only here and not in
// Guarda; the result has to be read before clear() wipes it. Closing a file that is not open
// counts as success.
bool FicheroEstados::Cierra() {
    if (!f_.is_open()) return true;
    f_.close();
    const bool ok = !f_.fail();
    f_.clear();
    return ok;
}

// One instance for the whole program, created at the first call: the writer fills it, and the
// readers take their offsets from it.
Estados& EstadosRed() {
    static Estados e;
    return e;
}

bool LeeEstado(int ma, Red& r, std::string& titulo) {
    const Estados& s = EstadosRed();
    std::error_code ec;
    // The program's own work file, read by seeking; only ever a regular file.
    bool ok = ma >= 1 && static_cast<std::size_t>(ma) < s.PosicionesEstados.size() &&
              std::filesystem::is_regular_file(RutaEstados(), ec);
    if (ok) {
        std::ifstream f(RutaEstados(), std::ios::binary);
        const std::int64_t n = LongitudRegistro(r);
        std::string datos(static_cast<std::size_t>(n), '\0');
        f.seekg(static_cast<std::streamoff>(s.PosicionesEstados[static_cast<std::size_t>(ma)]));
        f.read(datos.data(), static_cast<std::streamsize>(n));
        // A file that ends early yields fewer bytes than asked; cutting the buffer to what arrived
        // lets the record reader see the shortfall instead of the zero filling.
        datos.resize(static_cast<std::size_t>(f.gcount()));
        ok = f.is_open() && LeeRegistroEstado(datos, r, titulo);
    }
    if (!ok) MsgBox(MensajeEstadoAjeno, Icono::Aviso);
    return ok;
}

// On failure LeeEstado has already shown its message and left the network untouched, so the mode,
// the caption and the view stay as they were.
bool LeeCasoMalo(int ma) {
    Estados& s = EstadosRed();
    Enganches& g = Ganchos();
    Ui().Ocupado(true);
    std::string titulo;
    const bool ok = LeeEstado(ma, red(), titulo);
    Ui().Ocupado(false);
    if (!ok) return false;
    s.TituloMostrado = titulo;
    EstadoPrograma& ep = estado();
    ep.ModoCalculo = 0;
    ep.ModoResultados = 1;
    // The evolution ranges replace the usual recalculation only when they are active and a hook is
    // there to apply them. Either way the ranges are settled before the map is drawn with them.
    if (leyenda::Leyenda().RangosEvolucionActivos && g.AplicaRangosEvolucion) {
        g.AplicaRangosEvolucion();
    } else {
        LlamaGancho(g.CalculaRangosNodos);
        LlamaGancho(g.CalculaRangosElementos);
    }
    // The position of a visible results window is stored before the redraw below.
    if (LlamaGancho(g.ResultadosVisible, false)) LlamaGancho(g.GuardaPosicionResultados);
    // A view switch later shows the colour-code dialog again only when it was shown now.
    leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    l.LeyendaVisibleCaso = LlamaGancho(g.LeyendaVisible, false);
    LlamaGancho(g.DibujaMapa);
    // Comes after the redraw and relies on the visibility noted before it, so whatever the drawing
    // does to the flag, a legend that was hidden ends up marked hidden.
    if (!l.LeyendaVisibleCaso) l.LeyendaVisible = false;
    if (ep.VistaSorteoEncadenado) LlamaGancho(g.RangosAutoCaso);
    return true;
}

} // namespace ombrex::Alarmas
