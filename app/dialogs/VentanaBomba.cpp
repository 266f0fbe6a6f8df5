// The pump dialog: opening, activation, checks and stores.
#include "VentanaBomba.h"

#include "Ajustes.h"
#include "Capacidad.h"
#include "Elementos.h"
#include "Enganches.h"
#include "KORBA.h"
#include "Red.h"
#include "Texto.h"
#include "VentanaAjuste.h"
#include "bomba_curva.h"
#include "ficheros.h"
#include "noveda.h"

#include <utility>

namespace ombrex::dialogos {

namespace {
const char* const AccionBomba = "Cambios en Ventana Bomba";
constexpr int K = CodigoTipoElemento::Bomba;
const char* const PreguntaB = "Si B es positivo puede que no\n\rconverja el método de cálculo.\n\r"
                              "¿Desea continuar con este valor?";

// Whether a stored head curve has a positive root.
bool TieneRaiz(const RegBomba& b) {
    if (b.B * b.B - 4 * b.A * b.C < 0 || (b.A == 0 && b.B == 0)) return false;
    bomba::CurvaSinSolucion = 0;
    const float x = bomba::Solucion(b.A, b.B, b.C);
    return bomba::CurvaSinSolucion == 0 && !(x < 0);
}
} // namespace

ControlBomba::ControlBomba() {
    f.t[Rendimiento].grafico.rojo = 0, f.t[Rendimiento].grafico.azul = 255;
    f.t[Potencia].grafico.rojo = 255, f.t[Potencia].grafico.azul = 0;
}

ControlBomba& VentanaBomba() {
    static ControlBomba c;
    return c;
}

void ControlBomba::EligePestana(int pestana) {
    f.pestana = pestana;
}

void ControlBomba::Invierte() {
    Cambio = 1 - Cambio;
    std::swap(f.Label1, f.Label2);
}

void ControlBomba::CambiaTexto(kit::Caja& c, std::string texto) {
    if (&c == &f.Text1) texto = kit::Corta(kit::Recorta(texto), AnchoId);
    if (&c == &f.Text2) texto = kit::Corta(kit::Recorta(texto), AnchoComentario);
    kit::Cambia(c, std::move(texto));
}

void ControlBomba::sacaventanabomba(int donde, int indice) {
    Red& r = red();
    if (indice < 1 || indice > r.NumBombas) return;
    dedonde = donde;
    Cambio = 0;
    r.TipoElementoActual = K;
    IndiceElementoActual = indice;
    const RegBomba& b = r.Bombas[indice];
    const bool seleccion = donde == 2 || donde == 4;
    f.Text1.habilitada = !seleccion;
    f.Titulo = seleccion ? std::string("Bomba") : "Bomba " + b.Id.str();
    if (donde == 4) {
        f.Label1.clear();
        f.Label2.clear();
        for (kit::Caja* c : {&f.dasp, &f.Text1, &f.Text2, &f.a, &f.b, &f.c})
            kit::Cambia(*c, "");
        f.Text1Gris = true;
    } else {
        f.Text1Gris = false;
        f.Label1 = noveda::IdNodo(b.TipoNodoInicial, b.IndNodoInicial, r);
        f.Label2 = noveda::IdNodo(b.TipoNodoFinal, b.IndNodoFinal, r);
        kit::Cambia(f.dasp, kit::Texto(b.Diámetro));
        kit::Cambia(f.Text1, b.Id.Recortado());
        kit::Cambia(f.Text2, b.Comentario.Recortado());
        kit::Cambia(f.a, kit::Texto(b.A));
        kit::Cambia(f.b, kit::Texto(b.B));
        kit::Cambia(f.c, kit::Texto(b.C));
    }
    f.Visible = true;
    Activa();
    if (Muestra) Muestra();
}

void ControlBomba::creabomba(const NuevoElementoMapa& nuevo) {
    Red& r = red();
    if (SinCapacidad(r.NumBombas, r.MaxBombas, K)) return;
    nuevo_ = nuevo;
    r.TipoElementoActual = -K;
    Cambio = 0;
    const Ajustes& a = ajustes();
    f.Titulo = "Bomba";
    f.Text1.habilitada = true;
    f.Text1Gris = false;
    f.Label1 = nuevo.IdNodoInicial;
    f.Label2 = nuevo.IdNodoFinal;
    kit::Cambia(f.dasp, kit::Texto(a.DefBo[0]));
    kit::Cambia(f.a, kit::Texto(a.DefBo[1]));
    kit::Cambia(f.b, kit::Texto(a.DefBo[2]));
    kit::Cambia(f.c, kit::Texto(a.DefBo[3]));
    int contador = 0;
    kit::Cambia(f.Text1, ficheros::IdElementoLibre(a.PrEti[11].Recortado(), contador, r));
    kit::Cambia(f.Text2, "");
    dedonde = 3;
    f.Visible = true;
    Activa();
    if (Muestra) Muestra();
}

void ControlBomba::Activa() {
    f.foco = "bombaok";
    if (VieneDeAjuste != -1) {
        maximoDibujo_ = 0;
        for (int k : {NPSHR, Rendimiento, Potencia}) {
            BorraelGrafico(k);
            f.t[static_cast<std::size_t>(k)].lista = {};
        }
        const Red& r = red();
        if ((dedonde == 1 || dedonde == 2) && IndiceElementoActual >= 1 &&
            IndiceElementoActual <= r.NumBombas) {
            const RegBomba& b = r.Bombas[IndiceElementoActual];
            const auto& d = b.DatosCurva;
            CaudalMaximoBomba = d[4];
            // A pump stored without its largest flow would draw no curve sample beyond 0:
            // the charts take it from the stored head curve. Only the charts: the store
            // works the maximum out from the curve it writes.
            if (CaudalMaximoBomba == 0) {
                bomba::CurvaSinSolucion = 0;
                maximoDibujo_ = bomba::Solucion(b.A, b.B, b.C);
            }
            for (auto [k, p] : {std::pair{NPSHR, 1}, {Rendimiento, 5}, {Potencia, 8}}) {
                std::array<float, 3> c{d[p], d[p + 1], d[p + 2]};
                if (c[0] == 0 && c[1] == 0 && c[2] == 0) continue;
                Curva[static_cast<std::size_t>(k)] = c;
                DibujaCurva(c, k); // a copy: drawing may not change what is stored
            }
        }
    }
    VieneDeAjuste = 0;
    f.pestana = 0;
}

// ---------------------------------------------------------------- curve tabs

void ControlBomba::BorraelGrafico(int k) {
    f.t[static_cast<std::size_t>(k)].grafico.Vacia();
    Curva[static_cast<std::size_t>(k)] = {0, 0, 0};
}

void ControlBomba::Anade(int k) {
    PestanaCurva& t = f.t[static_cast<std::size_t>(k)];
    auto positivo = [](float x) { return x >= 0; };
    switch (k) {
    case NPSHR:
        AnadePunto(f, t.q, t.v, t.lista, "H", positivo, "Q debe ser positivo", positivo,
                   "H debe ser positivo");
        break;
    case Rendimiento:
        AnadePunto(
            f, t.q, t.v, t.lista, "%", positivo, "Q debe ser positivo",
            [](float x) { return x >= 0 && x <= 100; },
            "El rendimiento ha de ser positivo, y dentro del rango 1 a 100");
        break;
    default:
        AnadePunto(f, t.q, t.v, t.lista, "P", positivo, "Q debe ser positivo", positivo,
                   "La Potencia ha de ser positiva");
        break;
    }
}

void ControlBomba::Selecciona(int k, int linea) {
    PestanaCurva& t = f.t[static_cast<std::size_t>(k)];
    SeleccionaPunto(t.lista, linea, t.q, t.v);
}

void ControlBomba::BorraDerivada(int k) {
    BorraelGrafico(k);
    if (k == NPSHR) {
        MayorVal = 0;
    } else if (k == Rendimiento) {
        mayorvalR = 0;
        BorraelGrafico(Potencia);
        mayorvalP = 0;
    } else {
        mayorvalP = 0;
        BorraelGrafico(Rendimiento);
        mayorvalR = 0;
    }
}

void ControlBomba::Elimina(int k) {
    PestanaCurva& t = f.t[static_cast<std::size_t>(k)];
    EliminaPunto(t.lista, f, t.q, t.v);
    BorraDerivada(k);
}

void ControlBomba::EliminaTodo(int k) {
    PestanaCurva& t = f.t[static_cast<std::size_t>(k)];
    EliminaTodos(t.lista, f, t.q, t.v);
    BorraDerivada(k);
}

void ControlBomba::Ajusta(int k) {
    PestanaCurva& t = f.t[static_cast<std::size_t>(k)];
    if (t.lista.p.size() < 3) return;
    const auto c = AjusteParabolico(t.lista.p);
    if (!c) {
        kit::Rechaza(f, nullptr, AjusteImposible, kit::Forma::SinMarca);
        return;
    }
    auto& curva = Curva[static_cast<std::size_t>(k)];
    curva = *c;
    DibujaCurva(curva, k);
    if (k == NPSHR) return;
    if (dedonde == 4 && kit::Vacia(f.a) && kit::Vacia(f.b) && kit::Vacia(f.c)) return;
    if (k == Rendimiento)
        DibujarPotenciaSometidaARendimiento();
    else
        DibujarRendimientoSometidoAPotencia();
}

void ControlBomba::DibujarPotenciaSometidaARendimiento() {
    Deriva(Rendimiento, Potencia);
}
void ControlBomba::DibujarRendimientoSometidoAPotencia() {
    Deriva(Potencia, Rendimiento);
}

void ControlBomba::Deriva(int de, int a) {
    const auto A = kit::Numero(f.a), B = kit::Numero(f.b), C = kit::Numero(f.c);
    if (!A || !B || !C) return;
    const float qr = std::min(CaudalDibujo(), de == Rendimiento ? mayorvalR : mayorvalP);
    const float rho = ajustes().densidad;
    const auto& origen = Curva[static_cast<std::size_t>(de)];
    std::vector<PuntoCurva> p;
    for (float q : {qr / 3, 2 * qr / 3, qr / 7}) {
        const float h = *A * q * q + *B * q + *C;
        const float y = Parabola(origen, q);
        if (y == 0) return; // the other tab keeps what it had
        const float v =
            de == Rendimiento ? rho * q * h * 100 * 9.8f / y / 1000 : rho * q * h * 100 * 9.8f / (y * 1000);
        if (!kit::Finito(v)) return;
        p.push_back({q, v});
    }
    PestanaCurva& t = f.t[static_cast<std::size_t>(a)];
    t.lista = {};
    const char* letra = a == Potencia ? "P" : "%";
    for (const auto& x : p) {
        t.lista.p.push_back(x);
        t.lista.lineas.push_back(LineaPunto(x, letra));
    }
    const auto c = AjusteParabolico(p);
    if (!c) {
        kit::Rechaza(f, nullptr,
                     a == Potencia
                         ? "No es posible hacer el ajuste de Potencia con estos puntos"
                         : "No es posible hacer el ajuste del rendimiento con estos puntos de Potencia",
                     kit::Forma::SinMarca);
        return;
    }
    auto& curva = Curva[static_cast<std::size_t>(a)];
    curva = *c;
    DibujaCurva(curva, a);
}

void ControlBomba::DibujaCurva(std::array<float, 3>& c, int k) {
    bomba::CurvaSinSolucion = 0;
    PestanaCurva& t = f.t[static_cast<std::size_t>(k)];
    float raiz = bomba::Solucion(c[2], c[1], c[0]);
    MayorVal = 0;
    for (const auto& p : t.lista.p)
        MayorVal = std::max(MayorVal, p.Q);
    const bool resuelta = bomba::CurvaSinSolucion == 0;
    if (k == NPSHR) {
        if (raiz > CaudalDibujo() && resuelta) MayorVal = raiz;
    } else if (k == Rendimiento) {
        if (raiz > 0 && resuelta) MayorVal = raiz;
    } else {
        if (raiz > 10000 * CaudalDibujo()) {
            c[2] = 0;
            raiz = bomba::Solucion(0, c[1], c[0]);
        }
        if (raiz > 0 && bomba::CurvaSinSolucion == 0) MayorVal = raiz;
    }
    const Red& r = red();
    if ((dedonde == 1 || dedonde == 2) && IndiceElementoActual >= 1 && IndiceElementoActual <= r.NumBombas) {
        const auto& d = r.Bombas[IndiceElementoActual].DatosCurva;
        const int p = k == NPSHR ? 1 : k == Rendimiento ? 5 : 8;
        const float s0 = d[p], s1 = d[p + 1], s2 = d[p + 2];
        if (k == Rendimiento) {
            if (s0 != 0 || s1 != 0 || (s2 != 0 && t.lista.p.empty())) MayorVal = CaudalDibujo();
        } else if (t.lista.p.empty() && s0 != 0 && s1 != 0 && s2 != 0) {
            MayorVal = d[4];
        }
    }
    Grafico& g = t.grafico;
    g.puntos = t.lista.p.size() > 1 ? t.lista.p : std::vector<PuntoCurva>{};
    if (dedonde == 4 && k != NPSHR) CaudalMaximoBomba = MayorVal;
    const std::array<float, 3> cc = c;
    g.curva.clear();
    for (const auto& m : Muestras([&](float q) { return Parabola(cc, q); }, MayorVal))
        if (!(m.Q > CaudalDibujo())) g.curva.push_back(m);
    g.finEje = MayorVal;
    if (f.pestana == Rendimiento || f.pestana == Potencia) mayorvalR = mayorvalP = MayorVal;
}

void ControlBomba::AjustarCurva() {
    ControlAjuste& a = VentanaAjuste();
    a.ModoAjuste = 0;
    const auto A = kit::Numero(f.a), B = kit::Numero(f.b), C = kit::Numero(f.c);
    const bool ceros = f.a.texto == "0" && f.b.texto == "0" && f.c.texto == "0";
    if (A && B && C && !ceros) {
        a.cf1 = *C, a.cf2 = *B, a.cf3 = *A;
        a.FormaResultado = 0;
        a.grafico(*C, *B, *A);
    }
    a.Abre(0);
}

// ---------------------------------------------------------------- checks and stores

bool ControlBomba::Comprueba(Valores& v, bool parcial) {
    auto rechaza = [&](kit::Caja& c, const char* m) {
        if (!parcial) f.pestana = 0;
        return kit::Rechaza(f, c, m);
    };
    if (!parcial || !kit::Vacia(f.dasp)) {
        const auto d = kit::Numero(f.dasp);
        if (!d || !(*d > 0)) return rechaza(f.dasp, "Diámetro no válido");
        v.d = *d, v.hayD = true;
    }
    if (!parcial || !kit::Vacia(f.a)) {
        const auto a = kit::Numero(f.a);
        if (!a || !(*a < 0)) return rechaza(f.a, "Parámetro A no válido. Debe ser negativo");
        v.A = *a, v.hayA = true;
    }
    if (!parcial || !kit::Vacia(f.b)) {
        const auto b = kit::Numero(f.b);
        if (!b) return rechaza(f.b, "Parámetro B no válido");
        v.B = *b, v.hayB = true;
    }
    if (!parcial || !kit::Vacia(f.c)) {
        const auto c = kit::Numero(f.c);
        if (!c || !(*c > 0)) return rechaza(f.c, "Parámetro C no válido. Debe ser positivo");
        v.C = *c, v.hayC = true;
    }
    if (parcial && (v.hayA || v.hayB || v.hayC)) {
        const Red& r = red();
        for (int i = 1; i <= r.NumBombas; ++i) {
            const RegBomba& b = r.Bombas[i];
            if (!TieneRaiz(b))
                return kit::Rechaza(f, nullptr, "Parametros A, B, C no válidos para la bomba" + b.Id.str(),
                                    kit::Forma::SinMarca);
        }
    }
    if (v.hayB && v.B > 0) {
        Ui().Pita();
        if (Ui().Pregunta(PreguntaB, "Ombrex", Botones::AceptarCancelar, Icono::Aviso) != Respuesta::Aceptar)
            return false;
    }
    return true;
}

void ControlBomba::Escribe(RegBomba& x, const Valores& v) {
    if (dedonde != 2) x.Id = texto::Clave(f.Text1.texto);
    x.Diámetro = v.d, x.A = v.A, x.B = v.B, x.C = v.C;
    auto& d = x.DatosCurva;
    for (int i = 0; i < 3; ++i) {
        d[1 + i] = Curva[NPSHR][static_cast<std::size_t>(i)];
        d[5 + i] = Curva[Rendimiento][static_cast<std::size_t>(i)];
        d[8 + i] = Curva[Potencia][static_cast<std::size_t>(i)];
    }
    if (CaudalMaximoBomba == 0) CaudalMaximoBomba = bomba::Solucion(v.A, v.B, v.C);
    d[4] = CaudalMaximoBomba;
    if (kit::EnBlanco(f.Text2)) kit::Cambia(f.Text2, "=");
    x.Comentario = kit::Recorta(f.Text2.texto);
    if (Cambio == 1) {
        InvierteExtremos(x);
    }
}

void ControlBomba::EscribeParcial(RegBomba& x, const Valores& v) {
    if (v.hayD) x.Diámetro = v.d;
    if (v.hayA) x.A = v.A;
    if (v.hayB) x.B = v.B;
    if (v.hayC) x.C = v.C;
    if (!kit::EnBlanco(f.Text2)) x.Comentario = kit::Recorta(f.Text2.texto);
    auto& d = x.DatosCurva;
    for (auto [k, p] : {std::pair{NPSHR, 1}, {Rendimiento, 5}, {Potencia, 8}})
        if (f.t[static_cast<std::size_t>(k)].lista.p.size() > 2)
            for (int i = 0; i < 3; ++i)
                d[p + i] = Curva[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
    if (Cambio == 1) {
        InvierteExtremos(x);
    }
}

bool ControlBomba::GuardaCompleto() {
    Red& r = red();
    const bool nuevo = r.TipoElementoActual == -K;
    if (dedonde != 2 && !VerificaIdElem(f, f.Text1, r.TipoElementoActual, IndiceElementoActual, r)) {
        f.pestana = 0;
        return false;
    }
    Valores v;
    if (!Comprueba(v, false)) return false;
    if (nuevo && SinCapacidad(r.NumBombas, r.MaxBombas, K)) return false;
    if (!nuevo && dedonde != 2 && (IndiceElementoActual < 1 || IndiceElementoActual > r.NumBombas))
        return false;
    LlamaGancho(Ganchos().GuardaEstado, std::string(AccionBomba));
    if (dedonde == 2) {
        PorSeleccion(r, K, r.NumBombas, [&](int i) { Escribe(r.Bombas[i], v); });
    } else {
        if (nuevo) {
            const int i = ++r.NumBombas;
            auto x = RegistroNuevo<RegBomba>(nuevo_);
            r.Bombas[i] = std::move(x);
            IndiceElementoActual = i;
            r.TipoElementoActual = K;
        }
        Escribe(r.Bombas[IndiceElementoActual], v);
    }
    estado().ModoResultados = 0;
    estado().RedModificada = true;
    LlamaGancho(Ganchos().DibujaMapa);
    return true;
}

bool ControlBomba::GuardaParcial() {
    Red& r = red();
    Valores v;
    if (!Comprueba(v, true)) return false;
    LlamaGancho(Ganchos().GuardaEstado, std::string(AccionBomba));
    PorSeleccion(r, K, r.NumBombas, [&](int i) { EscribeParcial(r.Bombas[i], v); });
    if (v.hayA || v.hayB || v.hayC)
        for (int i = 1; i <= r.NumBombas; ++i) {
            RegBomba& b = r.Bombas[i];
            b.DatosCurva[4] = bomba::Solucion(b.A, b.B, b.C);
        }
    estado().RedModificada = true;
    return true;
}

void ControlBomba::Aceptar() {
    KORBA::GuardaVisibilidadVentanas();
    const bool ok =
        kit::ComentarioAdmitido(f, f.Text2) && (dedonde == 4 ? GuardaParcial() : GuardaCompleto());
    HayErrorDatos = ok ? 0 : 1;
    if (ok) {
        f.Visible = false;
        Curva = {};
        CaudalMaximoBomba = maximoDibujo_ = 0;
    }
    kit::MuestraLeyendas();
}

void ControlBomba::Cancelar() {
    Curva = {};
    CaudalMaximoBomba = maximoDibujo_ = 0;
    f.Visible = false;
}

void ControlBomba::Ayuda_Click() {
    if (Ayuda) Ayuda(43);
}

} // namespace ombrex::dialogos

namespace ombrex::Bomba {
void sacaventanabomba(int donde, int indice) {
    dialogos::VentanaBomba().sacaventanabomba(donde, indice);
}
void creabomba(const NuevoElementoMapa& nuevo) {
    dialogos::VentanaBomba().creabomba(nuevo);
}
} // namespace ombrex::Bomba
