/*
 * Fills the one network that red() hands out, in place. RedVacia goes first: it clears the shared
 * state and sizes the arrays. Each builder then takes the next record of its kind and returns its
 * index, which the link builders accept, paired with a node type code, as one of their ends.
 * AjustesSolver belongs after RedVacia, which would otherwise replace its values. The builders
 * neither grow the network's arrays nor check an index, so a test has to stay within the room it
 * asked for.
 */
#pragma once
// Small networks built in code for the calculation tests.
#include "Autocomprobacion.h"
#include "Calculo.h"
#include "CarpetaEfimera.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "Red.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ombrex::prueba {

// An empty network with room for `cap` records of every kind, the state
// flags, options, settings, hooks and solver arguments at their start values.
inline void RedVacia(int cap = 20) {
    // The network is overwritten where it stands, so a reference from red() still reaches it, but
    // indices from an earlier network mean nothing afterwards.
    Red& r = red();
    r = Red{};
    r.NodosUnion.Redimensiona(cap);
    r.Embalses.Redimensiona(cap);
    r.Balsas.Redimensiona(cap);
    r.NodosPresionRegulada.Redimensiona(cap);
    r.NodosConsumoConocido.Redimensiona(cap);
    r.Hidrantes.Redimensiona(cap);
    r.Emisores.Redimensiona(cap);
    r.NodosSinCondicion.Redimensiona(cap);
    r.NodosDobleCondicion.Redimensiona(cap);
    r.Conducciones.Redimensiona(cap);
    r.ConsumosEnRuta.Redimensiona(cap);
    r.ValvulasRegulacion.Redimensiona(cap);
    r.Bombas.Redimensiona(cap);
    r.Elesks.Redimensiona(cap);
    r.ReservaReal = 0.000001f;
    estado() = EstadoPrograma{};
    EstadoCalc() = EstadoCalculo{};
    Opciones() = OpcionesCalculo{};
    ajustes() = Ajustes{};
    // Hooks go back to their start values here, so a test installs its own after this call; set
    // before, they would be lost.
    Ganchos() = Enganches{};
    Argumentos() = ArgumentosSolver{};
    Autocomprobacion::Activa() = true;
}

// The solver settings of the tests that run the real library.
inline void AjustesSolver() {
    // Only these fields are written; the other settings keep what they had, which after RedVacia
    // is their start value.
    Ajustes& a = ajustes();
    a.tipoperdidas = 9; // laminar + Colebrook
    a.maxiter = 50;
    a.tipoerror = 1;
    a.maxresiduo = 0.0001f;
    a.errordinam = 0.0001f;
    a.tipoini = 2;
    a.valorini = 1;
    a.relaja = 1;
    a.condicion = 0.0001f;
    a.viscosidad = 0.001f;
    a.densidad = 1000;
}

// The count is raised before it is used as the index, so the first record is number 1, slot 0 is
// skipped, and the count is also the index of the last record.
inline int Union(const std::string& id, float cota) {
    Red& r = red();
    auto& n = r.NodosUnion[++r.NumNodosUnion];
    n.Id = id;
    n.Cota = cota;
    return r.NumNodosUnion;
}

inline int Embalse(const std::string& id, float lamina) {
    Red& r = red();
    auto& n = r.Embalses[++r.NumEmbalses];
    n.Id = id;
    n.Lámina = lamina;
    return r.NumEmbalses;
}

inline int ConsumoConocido(const std::string& id, float cota, float demanda) {
    Red& r = red();
    auto& n = r.NodosConsumoConocido[++r.NumNodosConsumoConocido];
    n.Id = id;
    n.Cota = cota;
    // Both fields start equal; a test that needs demand and allotment to differ changes one of
    // them afterwards.
    n.Demanda = n.Dotación = demanda;
    return r.NumNodosConsumoConocido;
}

inline int Hidrante(const std::string& id, float cota, float demanda, float consigna = 20.0f) {
    Red& r = red();
    auto& n = r.Hidrantes[++r.NumHidrantes];
    n.Id = id;
    n.Cota = cota;
    n.Demanda = n.Dotación = demanda;
    n.PresiónConsigna = consigna;
    return r.NumHidrantes;
}

// Each end is a type and an index within that type's array, so index 1 alone names no node. Both
// are narrowed to 16 bits, and nothing checks that the node exists.
inline int Tubo(const std::string& id, int ti, int ii, int tf, int fi, float longitud = 100.0f,
                float diametro = 0.2f, float rugosidad = 0.0001f) {
    Red& r = red();
    auto& c = r.Conducciones[++r.NumConducciones];
    c.Id = id;
    c.TipoNodoInicial = static_cast<std::int16_t>(ti);
    c.IndNodoInicial = static_cast<std::int16_t>(ii);
    c.TipoNodoFinal = static_cast<std::int16_t>(tf);
    c.IndNodoFinal = static_cast<std::int16_t>(fi);
    c.Longitud = longitud;
    c.DiametroInterior = diametro;
    c.Rugosidad = rugosidad;
    return r.NumConducciones;
}

// An emitter at the end of a new pipe from (ti, ii).
inline int Emisor(const std::string& idTubo, int ti, int ii, float cota, float ks, float n,
                  float longitud = 10.0f) {
    Red& r = red();
    // The emitter's number is taken before its pipe is made, because the pipe needs it as its
    // final end; the pipe's index then goes back into the emitter. One call therefore uses a slot
    // in Emisores and another in Conducciones.
    const int e = ++r.NumEmisores;
    auto& em = r.Emisores[e];
    em.Cota = cota;
    em.KsEmisor = ks;
    em.NEmisor = n;
    em.IndConduccion =
        static_cast<std::int16_t>(Tubo(idTubo, ti, ii, CodigoTipoNodo::Emisor, e, longitud, 0.05f));
    return e;
}

inline int Bomba(const std::string& id, int ti, int ii, int tf, int fi, float a, float b, float c) {
    Red& r = red();
    auto& p = r.Bombas[++r.NumBombas];
    p.Id = id;
    p.TipoNodoInicial = static_cast<std::int16_t>(ti);
    p.IndNodoInicial = static_cast<std::int16_t>(ii);
    p.TipoNodoFinal = static_cast<std::int16_t>(tf);
    p.IndNodoFinal = static_cast<std::int16_t>(fi);
    p.Diámetro = 0.2f;
    p.A = a;
    p.B = b;
    p.C = c;
    return r.NumBombas;
}

inline int Valvula(const std::string& id, int ti, int ii, int tf, int fi, int tipo, float consigna) {
    Red& r = red();
    auto& v = r.ValvulasRegulacion[++r.NumValvulasRegulacion];
    v.Id = id;
    v.TipoNodoInicial = static_cast<std::int16_t>(ti);
    v.IndNodoInicial = static_cast<std::int16_t>(ii);
    v.TipoNodoFinal = static_cast<std::int16_t>(tf);
    v.IndNodoFinal = static_cast<std::int16_t>(fi);
    v.Tipo = static_cast<std::int16_t>(tipo);
    v.PresiónConsigna = consigna;
    // The same number goes into the pressure setting and the flow limit, so the caller passes one
    // value whatever the type. RedDeValvulas, for one, passes 0.008 to 0.038 for type 2 and 10 to
    // 35 for the others.
    v.CaudalLímite = consigna;
    v.Diámetro = 0.2f;
    v.Ks = 10.0f;
    return r.NumValvulasRegulacion;
}

// A drip lateral with `n` sub-nodes, stretches of equal length.
inline int Gotero(const std::string& id, int ti, int ii, int tf, int fi, int n, float longitud = 50.0f) {
    Red& r = red();
    auto& g = r.ConsumosEnRuta[++r.NumConsumosEnRuta];
    g.Id = id;
    g.TipoNodoInicial = static_cast<std::int16_t>(ti);
    g.IndNodoInicial = static_cast<std::int16_t>(ii);
    g.TipoNodoFinal = static_cast<std::int16_t>(tf);
    g.IndNodoFinal = static_cast<std::int16_t>(fi);
    g.NumSubnodos = static_cast<std::int16_t>(n);
    g.LongitudTotal = longitud;
    g.Subnodos.Redimensiona(n);
    // Sub-nodes separate the stretches, so there is one stretch more than sub-nodes: n = 4 over 50
    // m gives five stretches of 10 m.
    g.Subelementos.Redimensiona(n + 1);
    for (int j = 1; j <= n; ++j)
        g.Subnodos[j].Cota = static_cast<float>(j);
    for (int k = 1; k <= n + 1; ++k) {
        auto& s = g.Subelementos[k];
        // The coefficient grows with k, so no two stretches are alike and a mix-up of their order
        // can show in a result.
        s.CoefEmisor = 1.0e-6f * k;
        s.EspacioEmisores = 0.5f;
        s.ExpEmisor = 0.5f;
        s.DiametroInterior = 0.0136f;
        s.Longitud = longitud / static_cast<float>(n + 1);
        s.Rugosidad = 0.0000015f;
    }
    return r.NumConsumosEnRuta;
}

// Sets an environment variable for the life of the object.
class Entorno {
  public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. The
    // name is kept as a bare pointer, so it must outlive the object; a string literal does.
    Entorno(const char* nombre, const std::string& valor) : nombre_(nombre) {
        if (const char* v = std::getenv(nombre)) {
            tenia_ = true;
            previo_ = v;
        }
        setenv(nombre, valor.c_str(), 1);
    }
    // A variable that was absent is removed again instead of being left empty, which a program can
    // tell apart. Objects that set the same name must end in reverse order of their creation.
    ~Entorno() {
        if (tenia_)
            setenv(nombre_, previo_.c_str(), 1);
        else
            unsetenv(nombre_);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    Entorno(const Entorno&) = delete;
    Entorno& operator=(const Entorno&) = delete;

  private:
    const char* nombre_;
    bool tenia_ = false;
    std::string previo_;
};

// The program's work folder for the life of the object: a fresh folder of
// this test process in the temporary folder, so that tests run side by side
// do not write each other's states file and solver files, gone with
// everything in it afterwards.
class TrabajoPropio {
  public:
    explicit TrabajoPropio(const std::string& prefijo)
        : carpeta_(prefijo), entorno_("OMBREX_WORK_DIR", carpeta_.ruta.string()) {}
    const std::filesystem::path& Ruta() const { return carpeta_.ruta; }

  private:
    // The order of these two members matters: the folder is made first because the variable takes
    // its path, and the variable is restored before the folder goes.
    CarpetaEfimera carpeta_;
    Entorno entorno_;
};

} // namespace ombrex::prueba
