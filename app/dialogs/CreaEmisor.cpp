/*
 * Adds an emitter and its feeding pipe to the network in two steps, and removes the pair on
 * cancel. Crea_Emisor appends the emitter and raises EstaEmisorPendiente; CreaEmisor lowers it,
 * appends the pipe and stores each record's index in the other. No index is passed between the
 * steps: the emitter is taken to be the last in r.Emisores, so that array must not change in
 * between.
 */
#include "CreaEmisor.h"

#include "Ajustes.h"
#include "EdicionRed.h"
#include "Elementos.h"
#include "Capacidad.h"
#include "InterfazUsuario.h"
#include "Texto.h"
#include "TuberiaNueva.h"
#include "ficheros.h"
#include "noveda.h"

#include <string>

namespace ombrex::emisor {

namespace {
constexpr int ModoEmisor = 10;
} // namespace

bool Crea_Emisor(float x, float y, Red& r, EstadoPrograma& e) {
    if (e.EstaEmisorPendiente == 1) {
        Ui().Pita();
        return false;
    }
    // Both records of the pair must fit before either is appended.
    if (dialogos::SinCapacidad(r.NumConducciones, r.MaxConducciones, CodigoTipoElemento::Conduccion)) return false;
    if (r.NumEmisores >= r.MaxEmisores || !r.Emisores.Valido(r.NumEmisores + 1)) {
        Ui().Pita();
        NETS::AvisoCapacidad(r.MaxEmisores, NETS::PluralNodo(CodigoTipoNodo::Emisor));
        return false;
    }
    e.EstaEmisorPendiente = 1;
    const int n = ++r.NumEmisores;
    RegEmisor& m = r.Emisores[n];
    m = RegistroVacio<RegEmisor>();
    m.X = x;
    m.Y = y;
    m.Cota = ajustes().DefCota;
    return true;
}

int CreaEmisor(int tipo, int indice, Red& r, EstadoPrograma& e) {
    const int em = r.NumEmisores;
    if (em < 1 || !r.Emisores.Valido(em)) return 0;
    if (dialogos::SinCapacidad(r.NumConducciones, r.MaxConducciones, CodigoTipoElemento::Conduccion) ||
        !r.Conducciones.Valido(r.NumConducciones + 1))
        return 0;
    // Lowered only once the pipe is sure to fit, so a refused second click leaves the emitter
    // pending.
    e.EstaEmisorPendiente = 0;
    const int p = ++r.NumConducciones;
    // The minus sign marks an element still being created; VerificaIdElem then ignores the index
    // it is given.
    r.TipoElementoActual = -1;
    r.TipoNodoActual = -CodigoTipoNodo::Emisor;

    RegEmisor& m = r.Emisores[em];
    m.IndConduccion = static_cast<std::int16_t>(p);
    m.KsEmisor = m.NEmisor = 0;
    m.Anotacion = MarcaAnotacionNodo;
    // Emitter 1 has no predecessor to copy from. With 4 emitters and 9 pipes, emitter 5 gets pipe
    // 10 and copies emitter 4.
    if (em == 1 || p == 1) {
        m.FabEmisor = "x";
        m.TipoEmisor = "x";
    } else {
        m.FabEmisor = r.Emisores[em - 1].FabEmisor;
        m.TipoEmisor = r.Emisores[em - 1].TipoEmisor;
    }

    RegConduccion& c = r.Conducciones[p];
    c = RegistroVacio<RegConduccion>();
    c.TipoNodoInicial = static_cast<std::int16_t>(tipo);
    c.IndNodoInicial = static_cast<std::int16_t>(indice);
    c.TipoNodoFinal = CodigoTipoNodo::Emisor;
    c.IndNodoFinal = static_cast<std::int16_t>(em);
    c.NumVertices = 0;
    c.Longitud = noveda::LongitudElemento(p, tipo, indice, CodigoTipoNodo::Emisor, em, r, e);
    int contador = 0;
    c.Id = ficheros::IdElementoLibre(texto::Recorta(ajustes().PrEti[8].str()), contador, r);
    c.Comentario = "#";
    c.Anotacion = c.Anotacion2 = MarcaAnotacionNodo;
    c.TipoVálvula = "<Ninguna>";
    DatosTuberiaNueva(c, p, r);
    return p;
}

void CancelaCreacionEmisor(Red& r, EstadoPrograma& e) {
    const int em = r.NumEmisores;
    // The pipe is reached through the last emitter, so cancel before another emitter is appended.
    if (em >= 1 && r.Emisores.Valido(em)) Borrar_Emisor(r.Emisores[em].IndConduccion, r);
    e.EstaEmisorPendiente = 0;
    e.RedModificada = true;
    e.ModoResultados = 0;
    e.ModoMapa = ModoEmisor;
}

} // namespace ombrex::emisor
