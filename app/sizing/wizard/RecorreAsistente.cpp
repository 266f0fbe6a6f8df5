// The wizard's course from titulKel to the written file or the Vandrel run.
#include "Asistente.h"
#include "Dimensionado.h"
#include "Enganches.h"
#include "FicheroKelvora.h"
#include "MaterialesVandrel.h"
#include "EjecucionVandrel.h"
#include "PaginasAsistente.h"
#include "Porlen.h"
#include "nudoline.h"

namespace ombrex::asistente {

Paginas& paginas() {
    static Paginas p;
    return p;
}

EnganchesPaginas& GanchosPaginas() {
    static EnganchesPaginas g;
    return g;
}

namespace {

bool disenCargada = false;

Salida Muestra(Pagina p) {
    const auto& modal = GanchosPaginas().Modal;
    // Without a form nobody can answer the page: it is left as cancelled.
    return modal ? modal(p) : Salida::Cancelar;
}

void CargaPaginas() {
    auto& p = paginas();
    ActivaExporKel(p.exporKel);
    PreparaNotas(p.limiKel, true);
    PreparaNotas(p.objeKel, false);
    PreparaTitulo(p.titulKel);
    PreparaDatos(p.datosKel);
    PreparaConfi(p.confiKel);
    // DisenKel is hidden, never unloaded: what its preparation does not set
    // keeps the run before's values.
    if (!disenCargada) {
        CargaDisen(p.disenKel);
        disenCargada = true;
    }
    PreparaDisen(p.disenKel);
}

// The materials page, shown with its tables cleared.
bool Materiales() {
    auto& f = paginas().matKel;
    f.enLista = dimensionado().NumMateriales;
    f.contador = 1000;
    PreparaMat(f);
    return Muestra(Pagina::MatKel) == Salida::Siguiente;
}

void FinMateriales() {
    auto& d = dimensionado();
    if (d.ModoExportacion == 0) {
        varsdi1::CreaFicheroKelvora();
        Vandrel::FinalizaDimensionado();
        return;
    }
    d.ExportacionAbortada = 0;
    if (const auto& corre = GanchosPaginas().DimensionaVandrel)
        corre();
    else
        Vandrel::EjecutaDimensionado();
    Vandrel::CierraBaseMateriales();
}

void FinEconomicos() {
    auto& d = dimensionado();
    varsdi1::IniciaDatosExportacion();
    if (d.ModoExportacion != 0) {
        // A database that fails warns and cancels the wizard itself.
        if (Vandrel::LeeListaMateriales() && Materiales()) FinMateriales();
        return;
    }
    if (!varsdi1::LeeIndicePorlen(d.RutaFicheroMateriales)) return;
    if (d.VarianteKelvora == 1) {
        if (Materiales()) FinMateriales();
        return;
    }
    if (d.VarianteKelvora == 2) {
        // A reader or writer that fails has cancelled the wizard with its message.
        if (!varsdi1::LeeFicheroPorlen(d.RutaFicheroMateriales) || !varsdi1::CreaFicheroKelvora()) return;
    }
    varsdi1::ReiniciaAsistente();
}

} // namespace

bool PaginasCargadas() {
    return disenCargada;
}

void InstalaPaginas() {
    auto& g = GanchosAsistente();
    g.CargaPaginas = CargaPaginas;
    g.CargaEconoKel = [] { PreparaEcono(paginas().econoKel); };
}

void Recorre() {
    auto& p = paginas();
    auto& d = dimensionado();
    // The pages follow the mode chosen for the run, also when it was chosen
    // after they were loaded.
    PreparaTitulo(p.titulKel);
    Salida s = Muestra(Pagina::TitulKel);
    if (s == Salida::Cancelar) return;
    if (s == Salida::Corregir) {
        PreparaDatos(p.datosKel);
        if (Muestra(Pagina::DatosKel) != Salida::Siguiente) return;
    }
    if (Muestra(Pagina::ConfiKel) != Salida::Siguiente) return;
    if (nudoline::CompruebaRedRamificada() != 1 || nudoline::CreaTablaLineas() != 1) {
        varsdi1::CancelaAsistente();
        return;
    }
    PreparaDisen(p.disenKel);
    PreparaDisenPorCaudales(p.disenKel);
    if (Muestra(Pagina::DisenKel) != Salida::Siguiente) return;
    PreparaEcono(p.econoKel);
    if (Muestra(Pagina::EconoKel) != Salida::Siguiente) return;
    if (d.ExportacionAbortada == -1) return;
    FinEconomicos();
}

} // namespace ombrex::asistente

