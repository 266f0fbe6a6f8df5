/*
 * Counts elements by comparing their two ends with one or two given nodes. Both counts go through
 * ParaCadaElemento, which visits five kinds of element and passes on just the end kinds and
 * indices.
 */
#include "NETS.h"

#include <sys/sysinfo.h>

namespace ombrex::NETS {
namespace {

// Calls f(tipoInicial, indInicial, tipoFinal, indFinal) for every element in use.
template <class F> void ParaCadaElemento(const Red& r, F&& f) {
    auto recorre = [&](const auto& a, int num) {
        // The second bound keeps a count larger than the array from reading past its last slot.
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i)
            f(a[i].TipoNodoInicial, a[i].IndNodoInicial, a[i].TipoNodoFinal, a[i].IndNodoFinal);
    };
    recorre(r.Conducciones, r.NumConducciones);
    recorre(r.ConsumosEnRuta, r.NumConsumosEnRuta);
    recorre(r.Bombas, r.NumBombas);
    recorre(r.ValvulasRegulacion, r.NumValvulasRegulacion);
    recorre(r.Elesks, r.NumElesks);
}

} // namespace

int CuentaElementosDeNodo(int tipo, int indice, const Red& r) {
    int n = 0;
    ParaCadaElemento(r, [&](int ti, int ii, int tf, int iff) {
        // Kind and index must match together, since every node array has its own number 3.
        if ((ti == tipo && ii == indice) || (tf == tipo && iff == indice)) ++n;
    });
    return n;
}

int CuentaElementosEntreNodos(int tipo1, int indice1, int tipo2, int indice2, const Red& r) {
    int n = 0;
    ParaCadaElemento(r, [&](int ti, int ii, int tf, int iff) {
        const bool ida = ti == tipo1 && ii == indice1 && tf == tipo2 && iff == indice2;
        const bool vuelta = ti == tipo2 && ii == indice2 && tf == tipo1 && iff == indice1;
        // If both given nodes are the same, ida and vuelta are both true, yet the element adds
        // one.
        if (ida || vuelta) ++n;
    });
    return n;
}

void ConsultaMemoria() {
    struct sysinfo memoria {};
    (void)sysinfo(&memoria);
}

} // namespace ombrex::NETS
