// The singular-element editors of pipes and emitter pipes.
#include "VentanaSingulares.h"

#include "BasesCatalogo.h"
#include "FormatoNumero.h"
#include "Texto.h"
#include "VentanaAjuste.h"

#include <cmath>
#include <memory>

namespace ombrex::dialogos {

namespace {
// Edits the accessory and loss rows of a pipe for two editors, ModifElementos and ModifElEmi,
// which share this code and differ in title and in the bound on Ks. Abre loads f.listas from the
// parent and keeps a pointer to it; the add and delete methods change only f.listas, until Aceptar
// or Cancelar copies in one direction or the other. The accessory catalogue is opened anew for
// each lookup by the helper here, which shows a message and returns null on failure, so its
// callers test the result before use.
std::unique_ptr<dao::BaseDatos> Accesorios() {
    try {
        return std::make_unique<dao::BaseDatos>(catalogos::AbreCatalogo(catalogos::kAccesorios, true));
    } catch (const std::exception& e) {
        MsgBox(e.what());
        return nullptr;
    }
}

// "Núm" is a 16-bit count: anything that would not fit is not a valid count.
bool CuentaValida(const kit::Caja& c) {
    // Accepts whole numbers above 0 and sets no upper limit: the callers compare with 32767
    // themselves. 2.5 fails because trunc gives 2; 40000 passes here and is refused later.
    const auto v = kit::Numero(c);
    return v && *v > 0 && *v == std::trunc(*v);
}
} // namespace

ControlSingulares::ControlSingulares(bool emisor) : emisor_(emisor) {
    f.Titulo = emisor ? "Emisor" : "Añadir/Modificar Elementos Singulares";
    kit::Cambia(f.NumeroAccesorios, "1");
    kit::Cambia(f.NumeroPerdidas, "1");
    kit::Cambia(f.N, "2");
}

ControlSingulares& ModifElementos() {
    static ControlSingulares c(false);
    return c;
}
ControlSingulares& ModifElEmi() {
    static ControlSingulares c(true);
    return c;
}

void ControlSingulares::LlenaTipos() {
    auto a = Accesorios();
    if (!a) return;
    try {
        ZZtRAVEN::LlenaTiposAccesorio(f.TipoAccesorio, *a);
    } catch (const std::exception& e) {
        MsgBox(e.what());
        return;
    }
    // The selected type is chosen again through EligeTipo so that the parameter label and the
    // value list belong to it.
    if (f.TipoAccesorio.seleccion >= 0) EligeTipo(f.TipoAccesorio.seleccion);
}

void ControlSingulares::Abre(ListasSingulares& padre) {
    if (f.TipoAccesorio.entradas.empty()) LlenaTipos();
    // The caller's lists must outlive the edit, since Aceptar and Cancelar reach them through this
    // pointer.
    padre_ = &padre;
    f.listas = padre;
    // An empty grid has current row -1, which the delete methods refuse; otherwise the first row
    // is current.
    f.filaAccesorio = f.listas.Accesorios.empty() ? -1 : 0;
    f.filaPerdida = f.listas.Perdidas.empty() ? -1 : 0;
    f.ParametroVisible = f.EtiquetaParametro != ZZtRAVEN::Ninguno;
    f.Visible = true;
    if (Muestra) Muestra();
}

void ControlSingulares::EligeTipo(int i) {
    if (i < 0 || i >= static_cast<int>(f.TipoAccesorio.entradas.size())) return;
    f.TipoAccesorio.seleccion = i;
    const std::string tipo = f.TipoAccesorio.Texto();
    auto a = Accesorios();
    if (!a) return;
    try {
        const auto p = ZZtRAVEN::ParametroAccesorio(*a, tipo);
        // A type with no parameter in the catalogue gets the Ninguno label, which hides the value
        // list and makes AnadirAccesorio store "-" as the value.
        f.EtiquetaParametro = p ? texto::Recorta(*p) : std::string(ZZtRAVEN::Ninguno);
        f.ParametroVisible = f.EtiquetaParametro != ZZtRAVEN::Ninguno;
        if (f.ParametroVisible)
            ZZtRAVEN::LlenaValoresParametro(f.ParametroAccesorio, *a, tipo);
        else
            f.ParametroAccesorio.Vacia();
    } catch (const std::exception& e) {
        MsgBox(e.what());
    }
}

void ControlSingulares::EligeValor(int i) {
    if (i >= 0 && i < static_cast<int>(f.ParametroAccesorio.entradas.size()))
        f.ParametroAccesorio.seleccion = i;
}

void ControlSingulares::CambiaTexto(kit::Caja& c, std::string texto) {
    kit::Cambia(c, std::move(texto));
}

void ControlSingulares::AnadirAccesorio() {
    const std::string num = kit::Recorta(f.NumeroAccesorios.texto);
    if (!CuentaValida(f.NumeroAccesorios))
        return kit::Rechaza(f, f.NumeroAccesorios, "Número de Accesorios no válido"), void();
    if (num.size() > 8)
        return kit::Rechaza(f, f.NumeroAccesorios, "Número de Accesorios : Máximo 8 caracteres."), void();
    // CuentaValida has already read this box, so the optional holds a value. 32767 itself is still
    // accepted.
    const float n = *kit::Numero(f.NumeroAccesorios);
    if (n > 32767) return kit::Rechaza(f, f.NumeroAccesorios, "Número de Accesorios no válido"), void();
    const std::string tipo = f.TipoAccesorio.Texto();
    if (tipo.empty()) return;
    FilaAccesorio x;
    x.Accesorio = tipo;
    x.Parametro = f.EtiquetaParametro;
    x.Numero = formato::Entero(static_cast<long long>(n));
    const bool sin = f.EtiquetaParametro == ZZtRAVEN::Ninguno;
    x.Valor = sin ? "-" : f.ParametroAccesorio.Texto();
    // A row missing from the catalogue leaves k empty; the store reads it as 0.
    if (auto a = Accesorios()) {
        try {
            if (const auto k = ZZtRAVEN::KAccesorio(*a, tipo, x.Valor, sin)) x.k = texto::Recorta(*k);
        } catch (const std::exception&) {
        }
    }
    f.listas.Accesorios.push_back(std::move(x));
    // The new row becomes current, so a delete right after adding removes it.
    f.filaAccesorio = static_cast<int>(f.listas.Accesorios.size()) - 1;
    kit::Cambia(f.NumeroAccesorios, "1");
}

void ControlSingulares::AnadirPerdida() {
    // Old red marks are cleared first, as a box corrected since the last try could otherwise keep
    // its mark.
    for (kit::Caja* c : {&f.NumeroPerdidas, &f.Ks, &f.N})
        c->roja = false;
    const auto ks = kit::Numero(f.Ks);
    if (!CuentaValida(f.NumeroPerdidas))
        return kit::Rechaza(f, f.NumeroPerdidas, "Número de Pérdidas Singulares no válido"), void();
    // An emitter needs Ks above 0; a pipe accepts any readable number, 0 included.
    if (!ks || (emisor_ && !(*ks > 0))) return kit::Rechaza(f, f.Ks, "Valor de Ks no válido"), void();
    if (!kit::Numero(f.N)) return kit::Rechaza(f, f.N, "Exponente N no válido"), void();
    if (kit::Recorta(f.NumeroPerdidas.texto).size() > 8)
        return kit::Rechaza(f, f.NumeroPerdidas, "Número de Pérdidas : Máximo 8 caracteres."), void();
    if (kit::Recorta(f.Ks.texto).size() > 8)
        return kit::Rechaza(f, f.Ks, "Ks : Máximo 8 caracteres."), void();
    if (kit::Recorta(f.N.texto).size() > 8)
        return kit::Rechaza(f, f.N, "Exponente N: Máximo 8 caracteres."), void();
    if (*kit::Numero(f.NumeroPerdidas) > 32767)
        return kit::Rechaza(f, f.NumeroPerdidas, "Número de Pérdidas Singulares no válido"), void();
    // Only the count is rewritten as an integer, so "3.0" gives 3; Ks and N keep the text as
    // typed, without outer spaces.
    const auto n = static_cast<long long>(*kit::Numero(f.NumeroPerdidas));
    f.listas.Perdidas.push_back({formato::Entero(n), kit::Recorta(f.Ks.texto), kit::Recorta(f.N.texto)});
    f.filaPerdida = static_cast<int>(f.listas.Perdidas.size()) - 1;
    kit::Cambia(f.NumeroPerdidas, "1");
    kit::Cambia(f.Ks, "");
    kit::Cambia(f.N, "2");
}

void ControlSingulares::EliminarAccesorio() {
    auto& l = f.listas.Accesorios;
    if (f.filaAccesorio < 0 || f.filaAccesorio >= static_cast<int>(l.size())) return;
    l.erase(l.begin() + f.filaAccesorio);
    // After a delete the first row becomes current, or -1 when none is left, so the index stays
    // inside the list.
    f.filaAccesorio = l.empty() ? -1 : 0;
}

void ControlSingulares::EliminarPerdidaSingular() {
    auto& l = f.listas.Perdidas;
    if (f.filaPerdida < 0 || f.filaPerdida >= static_cast<int>(l.size())) return;
    l.erase(l.begin() + f.filaPerdida);
    f.filaPerdida = l.empty() ? -1 : 0;
}

void ControlSingulares::AjustarKsN() {
    ControlAjuste& a = VentanaAjuste();
    // The fit writes into both editors, as both show the same boxes.
    a.RecibePotencial = [](const std::string& ks, const std::string& n) {
        for (ControlSingulares* e : {&ModifElementos(), &ModifElEmi()}) {
            e->CambiaTexto(e->f.Ks, ks);
            e->CambiaTexto(e->f.N, n);
        }
    };
    a.Abre(1);
}

void ControlSingulares::Aceptar() {
    if (padre_) *padre_ = f.listas;
    f.Visible = false;
}

void ControlSingulares::Cancelar() {
    // The working rows are reloaded too, so rows added and then cancelled do not linger in
    // f.listas.
    if (padre_) f.listas = *padre_;
    f.Visible = false;
}

void ControlSingulares::Ayuda_Click() {
    if (Ayuda) Ayuda(149);
}

} // namespace ombrex::dialogos
