// Catalogue lists of the element dialogs.
#include "ListasCatalogo.h"

#include "FormatoNumero.h"
#include "NUMEROS.h"
#include "Texto.h"

#include <algorithm>

namespace ombrex::ZZtRAVEN {

namespace {

std::string Rec(const std::string& s) {
    return texto::Recorta(s);
}

// A cell as text; Null raises ErrorBd like any unreadable catalogue value.
std::string Celda(const dao::Recordset& r, std::string_view campo) {
    return r.Lee(campo).Texto();
}

// The same number written by a person and by the catalogue: "22,5" and 22.5.
bool MismoNumero(const std::string& a, const std::string& b) {
    const auto x = NUMEROS::LeeNumero(texto::Recorta(a));
    const auto y = NUMEROS::LeeNumero(texto::Recorta(b));
    // Numbers are compared only when both sides parse; otherwise the two texts must be equal after
    // Recorta.
    if (x && y) return *x == *y;
    return texto::Recorta(a) == texto::Recorta(b);
}

bool EsNinguno(const std::string& s) {
    return Rec(s) == Ninguno;
}

// Walks MATERIAL rows of the maker and material, their classes named `timbraje`
// (all classes when null), calling `hace` with the class id.
template <class F>
void RecorreTimbrajes(catalogos::CatalogoTuberias& c, const std::string& fabricante,
                      const std::string& material, const std::string* timbraje, F&& hace,
                      const std::function<void(dao::Recordset&)>& enMaterial = {}) {
    // These are the catalogue's own record sets, not copies, so the walk moves cursors shared with
    // the other fillers. A callback must not move either of them, or rows would be skipped or
    // repeated.
    dao::Recordset& mat = c.TablaMaterial;
    dao::Recordset& tim = c.TablaTimbrajes;
    for (mat.MuevePrimero(); !mat.Eof(); mat.MueveSiguiente()) {
        if (Rec(Celda(mat, "fabricante")) != Rec(fabricante) ||
            Rec(Celda(mat, "Descripcion")) != Rec(material))
            continue;
        // Runs once per matching material row, before its classes and even if none of them
        // matches. ActualizaDatosTuberia reads the roughness this way.
        if (enMaterial) enMaterial(mat);
        const dao::Valor id = mat.Lee("IDMaterial");
        for (tim.MuevePrimero(); !tim.Eof(); tim.MueveSiguiente()) {
            // Joins the two tables by hand. The walk does not stop at the first match, so several
            // material rows with the same maker and description all contribute their classes.
            if (!(tim.Lee("IDMaterial") == id)) continue;
            if (timbraje && Rec(Celda(tim, "Descripcion")) != Rec(*timbraje)) continue;
            hace(tim);
        }
    }
}

} // namespace

void Lista::AnadeDistinto(const std::string& s) {
    if (Busca(s) >= 0) return;
    if (ordenada) {
        // The binary search needs entradas to be in ascending order already, which is why the
        // fillers empty a list before marking it ordenada. The order is plain character order: "<"
        // precedes the letters, so "<Ninguno>" comes ahead of names that begin with a letter.
        auto it = std::lower_bound(entradas.begin(), entradas.end(), s);
        const int pos = static_cast<int>(it - entradas.begin());
        entradas.insert(it, s);
        // Keeps the same entry selected when the new one lands at or before it. With {A, C} and C
        // selected (1), inserting B at 1 moves the selection to 2, still C. With no selection (-1)
        // the test fails, since pos is at least 0.
        if (seleccion >= pos) ++seleccion;
    } else {
        entradas.push_back(s);
    }
}

// Compares the texts exactly, without Recorta, so entries differing only in case or outer spaces
// count as distinct.
int Lista::Busca(const std::string& s) const {
    for (std::size_t i = 0; i < entradas.size(); ++i)
        if (entradas[i] == s) return static_cast<int>(i);
    return -1;
}

void LlenaFabricantesTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c) {
    m.Fabri.Vacia();
    m.Fabri.AnadeDistinto(Ninguno);
    dao::Recordset& mat = c.TablaMaterial;
    for (mat.MuevePrimero(); !mat.Eof(); mat.MueveSiguiente())
        m.Fabri.AnadeDistinto(Celda(mat, "fabricante"));
    m.Fabri.SeleccionaPrimero();
}

void LlenaMaterialesTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c) {
    m.Material.Vacia();
    // Texto() is empty when nothing is selected; the frame then falls back to the "<Ninguno>"
    // entry if the list has it.
    if (m.Fabri.Texto().empty()) {
        const int i = m.Fabri.Busca(Ninguno);
        if (i >= 0) m.Fabri.seleccion = i;
    }
    const std::string fab = m.Fabri.seleccion >= 0 ? m.Fabri.Texto() : std::string(Ninguno);
    if (EsNinguno(fab)) {
        m.Material.visible = false;
        // Material2 takes the place of the hidden list: Material2Visible() is simply the opposite
        // of Material.visible.
        m.Material2 = Ninguno;
        return; // the controller refills the classes and diameters
    }
    m.Material.visible = true;
    dao::Recordset& mat = c.TablaMaterial;
    // The maker is compared after Rec, as in RecorreTimbrajes, so the materials offered here are
    // found again when the classes are read.
    for (mat.MuevePrimero(); !mat.Eof(); mat.MueveSiguiente())
        if (Rec(Celda(mat, "fabricante")) == Rec(fab)) m.Material.AnadeDistinto(Celda(mat, "Descripcion"));
    m.Material.SeleccionaPrimero();
}

void LlenaTimbrajesTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c) {
    m.Timbrado.Vacia();
    const std::string fab = m.Fabri.Texto();
    if (EsNinguno(fab) || fab.empty()) {
        m.Timbrado.visible = false;
        m.Timbrado2 = Ninguno;
        return;
    }
    m.Timbrado.visible = true;
    // The null pointer asks for every class of the chosen material. Timbrado is not a sorted list,
    // so the classes keep the order in which the table gives them.
    RecorreTimbrajes(c, fab, m.Material.Texto(), nullptr,
                     [&](dao::Recordset& tim) { m.Timbrado.AnadeDistinto(Celda(tim, "Descripcion")); });
    m.Timbrado.SeleccionaPrimero();
}

void LlenaDiametrosTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c, float diametroDefecto) {
    m.diam.Vacia();
    const std::string fab = m.Fabri.Texto();
    if (EsNinguno(fab) || fab.empty()) {
        // Outside the catalogue the list still gets one entry, so that SeleccionaPrimero has
        // something to select; the real diameter goes into Text4.
        m.diam.AnadeDistinto("0");
        // Metres to millimetres: a default of 0.05 is written as 50.
        m.Text4 = formato::Corto(diametroDefecto * 1000.0f);
    } else {
        const std::string timb = m.Timbrado.Texto();
        dao::Recordset& tub = c.TablaTubComerc;
        // Only the selected class is walked here, unlike in LlenaTimbrajesTuberia. Several classes
        // may share that name, and AnadeDistinto merges the references they have in common.
        RecorreTimbrajes(c, fab, m.Material.Texto(), &timb, [&](dao::Recordset& tim) {
            const dao::Valor id = tim.Lee("IDTimbraje");
            // Keyed: only the commercial pipes of this class.
            if (tub.BuscaPrimero("IDTimbraje", id)) do
                    m.diam.AnadeDistinto(Celda(tub, "Referencia"));
                while (tub.BuscaSiguiente("IDTimbraje", id));
        });
    }
    m.diam.SeleccionaPrimero();
}

void ActualizaDatosTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c, float rugosidadDefecto) {
    const std::string fab = m.Fabri.Texto();
    const bool fuera = EsNinguno(fab) || fab.empty();
    // datab and propio are always set as opposites: a catalogue pipe or one of the user's own.
    m.datab = !fuera;
    m.propio = fuera;
    if (fuera) {
        m.rugo = formato::Corto(rugosidadDefecto);
        // Text4 is not touched on this path, so it keeps the default diameter
        // LlenaDiametrosTuberia wrote; that filler has to run first.
        return;
    }
    const std::string timb = m.Timbrado.Texto();
    const std::string d = Rec(m.diam.Texto());
    dao::Recordset& tub = c.TablaTubComerc;
    RecorreTimbrajes(
        c, fab, m.Material.Texto(), &timb,
        [&](dao::Recordset& tim) {
            const dao::Valor id = tim.Lee("IDTimbraje");
            if (!tub.BuscaPrimero("IDTimbraje", id)) return;
            do {
                // In a do-while, continue jumps to the condition, so BuscaSiguiente still advances
                // to the next pipe. If several rows match, the last one read prevails.
                if (Rec(Celda(tub, "Referencia")) != d) continue;
                // An empty cell skips its own step only.
                try {
                    // Celda throws before the assignment takes place, so on an empty cell the
                    // label keeps its previous text.
                    m.Label4 = "Espesor = " + Celda(tub, "Espesor");
                } catch (const dao::ErrorBd&) {
                }
                try {
                    m.Text4 = Celda(tub, "DInterior");
                } catch (const dao::ErrorBd&) {
                }
                try {
                    const std::string ext = Celda(tub, "Dexterior");
                    // Shows whichever diameter the nominal one does not already give. With d "50"
                    // and Dexterior 50 the label carries the inner diameter; with d "40" and
                    // Dexterior 50 it reads "Diámetro exterior = 50".
                    m.Label3 = MismoNumero(ext, d) ? "Diámetro interior = " + Celda(tub, "DInterior")
                                                   : "Diámetro exterior = " + ext;
                } catch (const dao::ErrorBd&) {
                }
            } while (tub.BuscaSiguiente("IDTimbraje", id));
        },
        [&](dao::Recordset& mat) {
            const dao::Valor v = mat.Lee("coefrugosidad");
            // The cell is divided by 1000 while rugosidadDefecto above is written unscaled: a cell
            // of 2 becomes 0.002. A null cell leaves m.rugo alone.
            if (!v.EsNulo()) m.rugo = formato::Corto(v.Numero() / 1000.0);
        });
}

void LlenaTiposValvula(Lista& l, dao::BaseDatos& valvulas) {
    l.Vacia();
    l.ordenada = true;
    l.AnadeDistinto(Ninguna);
    dao::Recordset r = valvulas.AbreTabla("Valvulas");
    // Null types are tested for first, because reading them as text would raise ErrorBd and end
    // the filling.
    for (r.MuevePrimero(); !r.Eof(); r.MueveSiguiente())
        if (!r.Lee("Tipo").EsNulo()) l.AnadeDistinto(r.Texto("Tipo"));
    l.SeleccionaPrimero();
}

void LlenaTiposAccesorio(Lista& l, dao::BaseDatos& accesorios) {
    l.Vacia();
    l.ordenada = true;
    dao::Recordset r = accesorios.AbreTabla("Accesorios");
    for (r.MuevePrimero(); !r.Eof(); r.MueveSiguiente())
        if (!r.Lee("Tipo").EsNulo()) l.AnadeDistinto(r.Texto("Tipo"));
    l.SeleccionaPrimero();
}

std::optional<std::string> ParametroAccesorio(dao::BaseDatos& accesorios, const std::string& tipo) {
    dao::Recordset r = accesorios.AbreTabla("Accesorios", "Tipo", dao::Valor(tipo));
    // Only the first row of the type is looked at; a null Parametro gives nothing, just like a
    // missing row.
    if (r.Eof() || r.Lee("Parametro").EsNulo()) return std::nullopt;
    return r.Texto("Parametro");
}

void LlenaValoresParametro(Lista& l, dao::BaseDatos& accesorios, const std::string& tipo) {
    l.Vacia();
    // Sorted insertion would use character order and put "10" before "9", so entries are appended
    // and sorted by value below.
    l.ordenada = false;
    // "<Ninguno>" leaves the list empty and without a selection.
    if (EsNinguno(tipo)) return;
    dao::Recordset r = accesorios.AbreTabla("Accesorios", "Tipo", dao::Valor(tipo));
    if (r.Eof() || r.Lee("Datos").EsNulo()) return;
    // The type's row does not hold the values itself: its Datos cell names the table that does.
    dao::Recordset t = accesorios.AbreTabla(Rec(r.Texto("Datos")));
    for (t.MuevePrimero(); !t.Eof(); t.MueveSiguiente())
        if (!t.Lee("Valor").EsNulo()) l.AnadeDistinto(t.Texto("Valor"));
    auto numero = [](const std::string& s) {
        const auto v = NUMEROS::LeeNumero(texto::Recorta(s));
        // An entry that does not parse counts as 0 in the sort; the stable sort keeps entries of
        // equal value in table order.
        return v ? *v : 0.0f;
    };
    std::stable_sort(l.entradas.begin(), l.entradas.end(),
                     [&](const std::string& a, const std::string& b) { return numero(a) < numero(b); });
    l.SeleccionaPrimero();
}

std::optional<std::string> KAccesorio(dao::BaseDatos& accesorios, const std::string& tipo,
                                      const std::string& valor, bool sinParametro) {
    dao::Recordset r = accesorios.AbreTabla("Accesorios", "Tipo", dao::Valor(tipo));
    if (r.Eof() || r.Lee("Datos").EsNulo()) return std::nullopt;
    dao::Recordset t = accesorios.AbreTabla(Rec(r.Texto("Datos")));
    for (t.MuevePrimero(); !t.Eof(); t.MueveSiguiente()) {
        // The column is checked before it is read, since the data tables differ from type to type
        // and may lack Tipo.
        const bool igual = sinParametro ? (t.TieneCampo("Tipo") && !t.Lee("Tipo").EsNulo() &&
                                           Rec(t.Texto("Tipo")) == Rec(tipo))
                                        : (!t.Lee("Valor").EsNulo() && MismoNumero(t.Texto("Valor"), valor));
        // A matching row whose k is null does not end the search; a later match can still supply
        // the value.
        if (igual && !t.Lee("k").EsNulo()) return t.Texto("k");
    }
    return std::nullopt;
}

} // namespace ombrex::ZZtRAVEN
