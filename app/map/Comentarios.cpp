/*
 * Moves map comments between the network's parallel 1-based arrays and a plain vector, and runs
 * the editing of that vector. ControlComentarios reads the table once when built; Nuevo or Edita
 * then sets the mode, Selecciona and Elimina work on the copy, and Aceptar validates the fields
 * and writes the whole table back. Until Aceptar succeeds, the network keeps its old comments,
 * even after Elimina.
 */
#include "Comentarios.h"

#include "DialogosMapa.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "Texto.h"
#include "ficheros_red.h"

#include <cmath>

namespace ombrex::mapa {

std::vector<Comentario> LeeComentarios(const Red& r) {
    std::vector<Comentario> v;
    // Bounded by the text array as well as by the count, so a count larger than the stored table
    // cannot read past its end.
    for (int i = 1; i <= r.NumComentarios && i <= r.TextoComentarios.Ultimo(); ++i) {
        Comentario c;
        c.Texto = texto::Recorta(r.TextoComentarios[i].str());
        // The other arrays may be shorter than the text one. A missing font, size, colour or
        // coordinate keeps the default of Comentario, and so does a font slot whose type code is
        // not 8.
        if (r.FuenteComentarios.Valido(i) && r.FuenteComentarios[i].Tipo == 8)
            c.Fuente = r.FuenteComentarios[i].Texto;
        if (r.TamanoComentarios.Valido(i)) c.Tamano = r.TamanoComentarios[i];
        c.Negrita = r.NegritaComentarios.Valido(i) && r.NegritaComentarios[i] != 0;
        c.Subrayado = r.SubrayadoComentarios.Valido(i) && r.SubrayadoComentarios[i] != 0;
        c.Tachado = r.TachadoComentarios.Valido(i) && r.TachadoComentarios[i] != 0;
        if (r.ColorComentarios.Valido(i)) c.Color = static_cast<long>(r.ColorComentarios[i].Numero);
        if (r.XComentarios.Valido(i)) c.X = r.XComentarios[i];
        if (r.YComentarios.Valido(i)) c.Y = r.YComentarios[i];
        // Stricter than the style flags above: those take any non-zero value as true, while
        // visibility needs exactly 1. A missing slot gives a hidden comment, although the default
        // of Comentario is visible.
        c.Visible = r.VisibleComentarios.Valido(i) && r.VisibleComentarios[i] == 1;
        v.push_back(std::move(c));
    }
    return v;
}

void EscribeComentarios(const std::vector<Comentario>& c, Red& r) {
    const int n = static_cast<int>(c.size());
    // Arrays are only ever grown, to at least 50 slots, so slots 1 to n exist before the loop
    // writes them. Slots above n are not cleared; NumComentarios tells readers where the table
    // ends.
    auto asegura = [&](auto& a) {
        if (a.Ultimo() < std::max(n, MaxComentarios)) a.RedimensionaConservando(std::max(n, MaxComentarios));
    };
    asegura(r.TextoComentarios);
    asegura(r.FuenteComentarios);
    asegura(r.TamanoComentarios);
    asegura(r.NegritaComentarios);
    asegura(r.SubrayadoComentarios);
    asegura(r.TachadoComentarios);
    asegura(r.ColorComentarios);
    asegura(r.XComentarios);
    asegura(r.YComentarios);
    asegura(r.VisibleComentarios);
    for (int i = 1; i <= n; ++i) {
        const Comentario& x = c[static_cast<std::size_t>(i - 1)];
        r.TextoComentarios[i] = texto::Izquierda(x.Texto, 25);
        r.FuenteComentarios[i] = Variante{8, 0, x.Fuente};
        r.TamanoComentarios[i] = static_cast<std::int16_t>(x.Tamano);
        // True is stored as -1 in the three style arrays but as 1 in the visibility array, which
        // matches the tests in LeeComentarios.
        r.NegritaComentarios[i] = x.Negrita ? -1 : 0;
        r.SubrayadoComentarios[i] = x.Subrayado ? -1 : 0;
        r.TachadoComentarios[i] = x.Tachado ? -1 : 0;
        r.ColorComentarios[i] = Variante{3, static_cast<double>(x.Color), {}};
        r.XComentarios[i] = x.X;
        r.YComentarios[i] = x.Y;
        r.VisibleComentarios[i] = x.Visible ? 1 : 0;
    }
    r.NumComentarios = n;
}

namespace {

CamposComentario CamposDe(const Comentario& c) {
    CamposComentario f;
    f.Texto = c.Texto;
    f.X = formato::Corto(c.X);
    f.Y = formato::Corto(c.Y);
    f.Visible = c.Visible;
    f.Fuente = c.Fuente;
    f.Tamano = c.Tamano;
    f.Negrita = c.Negrita;
    f.Subrayado = c.Subrayado;
    f.Tachado = c.Tachado;
    f.Color = c.Color;
    return f;
}

} // namespace

ControlComentarios::ControlComentarios(const Red& r, float mapXMax, float mapYMax,
                                       std::function<void(const std::string&)> guardaEstado)
    : tabla_(LeeComentarios(r)), mapXMax_(mapXMax), mapYMax_(mapYMax),
      guardaEstado_(std::move(guardaEstado)) {}

bool ControlComentarios::Nuevo(float x, float y) {
    // Counts the working copy, so a comment removed with Elimina frees its place at once.
    if (static_cast<int>(tabla_.size()) >= MaxComentarios) {
        Ui().Pita();
        return false;
    }
    nuevo_ = true;
    campos_ = {};
    campos_.X = formato::Corto(x);
    campos_.Y = formato::Corto(y);
    campos_.Visible = true;
    // The font dialog's colour until the user picks another.
    campos_.Color = estado().ColorSelectorComentarios;
    return true;
}

bool ControlComentarios::Edita() {
    if (tabla_.empty()) {
        Ui().Pita();
        return false;
    }
    nuevo_ = false;
    eliminado_ = false;
    Selecciona(0);
    return true;
}

std::vector<std::string> ControlComentarios::Lista() const {
    std::vector<std::string> l;
    for (const Comentario& c : tabla_)
        l.push_back(texto::Rellena(c.Texto, 25));
    return l;
}

void ControlComentarios::Selecciona(int i) {
    // An index out of range leaves the current comment and its fields as they were.
    if (i < 0 || i >= static_cast<int>(tabla_.size())) return;
    actual_ = i;
    campos_ = CamposDe(tabla_[static_cast<std::size_t>(i)]);
}

void ControlComentarios::Elimina() {
    // A new comment is not in the table yet, so there is nothing to erase; without this test the
    // entry at actual_ would go instead.
    if (nuevo_ || actual_ < 0 || actual_ >= static_cast<int>(tabla_.size())) return;
    tabla_.erase(tabla_.begin() + actual_);
    eliminado_ = true;
    campos_ = {};
    // The first remaining comment is shown next. With none left the fields stay blank, and Aceptar
    // then writes an empty table.
    actual_ = 0;
    if (!tabla_.empty()) Selecciona(0);
}

ControlComentarios::Resultado ControlComentarios::Aceptar(const CamposComentario& c, Red& r) {
    // False only when every existing comment has been removed: the blank fields are then not
    // validated, so the removals can still be accepted.
    const bool hayMostrado = nuevo_ || !tabla_.empty();
    float x = 0, y = 0;
    if (hayMostrado) {
        // Zero is refused and the limit itself is accepted: with mapXMax_ at 500, 500 passes while
        // 0 and 500.5 do not.
        if (!LeeNumeroMapa(c.X, x) || !(x > 0 && x <= mapXMax_)) {
            MsgBox("Valor de la Coordenada X no válido");
            return Resultado::XNoValida;
        }
        if (!LeeNumeroMapa(c.Y, y) || !(y > 0 && y <= mapYMax_)) {
            MsgBox("Valor de la Coordenada Y no válido");
            return Resultado::YNoValida;
        }
    }
    // The file stores the text in Windows-1252: refused as the Ids are.
    if (hayMostrado && !ficheros::TextoGuardable(c.Texto)) {
        MsgBox(ficheros::MensajeComentarioNoGuardable);
        return Resultado::TextoNoValido;
    }
    Comentario nuevo;
    nuevo.Texto = texto::Izquierda(c.Texto, 25);
    nuevo.X = x;
    nuevo.Y = y;
    nuevo.Visible = c.Visible;
    nuevo.Fuente = c.Fuente;
    nuevo.Tamano = c.Tamano;
    nuevo.Negrita = c.Negrita;
    nuevo.Subrayado = c.Subrayado;
    nuevo.Tachado = c.Tachado;
    nuevo.Color = c.Color;
    if (nuevo_) {
        // An empty new comment takes nothing and leaves no undo point.
        if (c.Texto.empty()) return Resultado::Aceptado;
        if (guardaEstado_) guardaEstado_("Cambios en Ventana Comentarios");
        tabla_.push_back(std::move(nuevo));
    } else {
        // The undo hook runs before EscribeComentarios changes the network. The index below is
        // used only when a comment is shown, as actual_ is 0 even for an empty table.
        if (guardaEstado_) guardaEstado_("Cambios en Ventana Comentarios");
        if (hayMostrado) tabla_[static_cast<std::size_t>(actual_)] = std::move(nuevo);
    }
    EscribeComentarios(tabla_, r);
    estado().RedModificada = true;
    return Resultado::Aceptado;
}

} // namespace ombrex::mapa
