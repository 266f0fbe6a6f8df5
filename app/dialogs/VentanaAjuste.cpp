// The curve-fit dialog: points, the two fits, the chart and the receivers.
#include "VentanaAjuste.h"

#include "VentanaBomba.h"
#include "bomba_curva.h"

#include <algorithm>
#include <cmath>

namespace ombrex::dialogos {

ControlAjuste& VentanaAjuste() {
    static ControlAjuste c;
    return c;
}

void ControlAjuste::Abre(int modo) {
    ModoAjuste = modo;
    f.Label4.clear();
    f.Label9Visible = f.Label10Visible = f.Label11Visible = false;
    const bool potencial = modo == 1;
    f.Label1 = potencial ? "Ajuste potencial" : "Ajuste parabólico";
    f.FormulaParabola = !potencial;
    f.Visible = true;
    if (Muestra) Muestra();
}

void ControlAjuste::CambiaTexto(kit::Caja& c, std::string texto) {
    kit::Cambia(c, std::move(texto));
}

void ControlAjuste::BorraGraficosBomba() {
    ControlBomba& b = VentanaBomba();
    for (int k : {Rendimiento, Potencia, NPSHR})
        b.BorraelGrafico(k);
}

void ControlAjuste::Anade() {
    const bool potencial = ModoAjuste == 1;
    auto valido = [potencial](float x) { return potencial ? x > 0 : x >= 0; };
    if (!AnadePunto(f, f.q, f.h, f.lista, "H", valido, "Q debe ser positivo", valido, "H debe ser positivo"))
        return;
    f.Label4 = std::to_string(f.lista.p.size()) + " pares de puntos";
    BorraGraficosBomba();
}

void ControlAjuste::Selecciona(int linea) {
    SeleccionaPunto(f.lista, linea, f.q, f.h);
}

void ControlAjuste::Elimina() {
    EliminaPunto(f.lista, f, f.q, f.h);
    f.grafico.Vacia();
    BorraGraficosBomba();
}

void ControlAjuste::EliminaTodo() {
    EliminaTodos(f.lista, f, f.q, f.h);
    f.grafico.Vacia();
    BorraGraficosBomba();
}

void ControlAjuste::Ajusta() {
    const int n = static_cast<int>(f.lista.p.size());
    if (ModoAjuste == 1) {
        if (n < 2) return;
        const auto c = AjustePotencial(f.lista.p);
        if (!c) {
            kit::Rechaza(f, nullptr, AjusteImposible, kit::Forma::SinMarca);
            return;
        }
        cf1 = (*c)[0], cf2 = (*c)[1], cf3 = 0;
        FormaResultado = 1;
        f.Label9 = "Ks = " + kit::Texto(cf1);
        f.Label10 = "n = " + kit::Texto(cf2);
        f.Label9Visible = f.Label10Visible = true;
        f.Label11Visible = false;
        grafico(cf1, cf2, 0);
        return;
    }
    if (n < 3) return;
    const auto c = AjusteParabolico(f.lista.p);
    if (!c) {
        kit::Rechaza(f, nullptr, AjusteImposible, kit::Forma::SinMarca);
        return;
    }
    cf1 = (*c)[0], cf2 = (*c)[1], cf3 = (*c)[2];
    FormaResultado = 0;
    f.Label9 = "A = " + kit::Texto(cf3);
    f.Label10 = "B = " + kit::Texto(cf2);
    f.Label11 = "C = " + kit::Texto(cf1);
    f.Label9Visible = f.Label10Visible = f.Label11Visible = true;
    grafico(cf1, cf2, cf3);
}

void ControlAjuste::grafico(float aa, float bb, float cc) {
    bomba::CurvaSinSolucion = 0;
    const bool potencial = ModoAjuste == 1;
    f.grafico.puntos = f.lista.p;
    // The origin shows as a point of a power law.
    if (potencial) f.grafico.puntos.push_back({0, 0});
    const float raiz = bomba::Solucion(cc, bb, aa);
    float fin = 0;
    for (const auto& p : f.lista.p)
        fin = std::max(fin, p.Q);
    if (!potencial && raiz > 0 && bomba::CurvaSinSolucion == 0) fin = raiz;
    ControlBomba& b = VentanaBomba();
    b.CaudalMaximoBomba = fin;
    f.grafico.finEje = fin;
    f.grafico.curva = Muestras(
        [&](float q) {
            return potencial
                       ? static_cast<float>(aa * std::pow(static_cast<double>(q), static_cast<double>(bb)))
                       : aa + bb * q + cc * q * q;
        },
        fin);
    f.grafico.rojo = 185, f.grafico.verde = 0, f.grafico.azul = 185;
    b.MayorVal = fin;
}

void ControlAjuste::Aceptar() {
    f.grafico.Vacia();
    const int forma = ModoAjuste == 1 ? 1 : 0;
    if (FormaResultado == forma) {
        if (ModoAjuste == 0) {
            ControlBomba& b = VentanaBomba();
            b.CambiaTexto(b.f.a, kit::Texto(cf3));
            b.CambiaTexto(b.f.b, kit::Texto(cf2));
            b.CambiaTexto(b.f.c, kit::Texto(cf1));
        } else if (ModoAjuste == 1) {
            if (RecibePotencial) RecibePotencial(Texto8(cf1), Texto8(cf2));
        } else if (ModoAjuste == 3) {
            if (RecibePreferencias) RecibePreferencias(cf3, cf2, cf1);
        }
    }
    if (ModoAjuste == 0) VentanaBomba().VieneDeAjuste = -1;
    f.Visible = false;
}

void ControlAjuste::Cancelar() {
    f.grafico.Vacia();
    if (ModoAjuste == 0) VentanaBomba().VieneDeAjuste = -1;
    f.Visible = false;
}

} // namespace ombrex::dialogos
