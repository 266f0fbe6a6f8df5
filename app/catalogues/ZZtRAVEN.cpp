#include "ZZtRAVEN.h"

#include "BasesCatalogo.h"
#include "Carpetas.h"

#include <utility>

namespace fs = std::filesystem;

namespace ombrex::ZZtRAVEN {
namespace {

using namespace catalogos;

// The shipped set becomes the first good copies, once.
void SiembraCopias() {
    std::error_code ec;
    fs::path carpeta = carpetas::Trabajo() / kCarpetaCopias;
    if (fs::exists(carpeta, ec)) return;
    fs::create_directories(carpeta, ec);
    for (const char* f : kGuardadas)
        dao::CopiaBaseDatos(RutaEnviada(f), carpeta / f);
}

// Brings a working file back when it is not sound: from its good copy when
// that is, else from the shipped file. A sound working file is never
// replaced: it holds the user's edits, and a damaged copy must not undo them.
bool Restaura(const char* f) {
    if (EsCatalogoValido(f, RutaTrabajo(f))) return true;
    const fs::path copia = RutaCopia(f);
    return dao::CopiaBaseDatos(EsCatalogoValido(f, copia) ? copia : RutaEnviada(f), RutaTrabajo(f));
}

} // namespace

int RestauraBasesDatos(bool cerrojoInstanciaTenido) {
    if (!cerrojoInstanciaTenido) return 0;
    SiembraCopias();
    int fallos = 0;
    auto copia = [&](const fs::path& de, const fs::path& a) {
        if (!dao::CopiaBaseDatos(de, a)) ++fallos;
    };
    for (const char* f :
         {kTuberias, kValvulas, kAccesorios, kEmisores, kLisPerd, kLisPerd2, kLisAcce, kLisAcce2})
        if (!Restaura(f)) ++fallos;
    for (auto [de, a] : {std::pair{kLisAcce, kEmiAcce}, std::pair{kLisPerd, kEmiPerd},
                         std::pair{kLisAcce2, kEmiAcce2}, std::pair{kLisPerd2, kEmiPerd2}})
        copia(RutaTrabajo(de), RutaTrabajo(a));
    if (!Restaura(kGoteros)) ++fallos;
    return fallos;
}

bool GuardaCopiaBasesDatos(bool cerrojoInstanciaTenido, std::string* error) {
    if (!cerrojoInstanciaTenido) {
        if (error) *error = "Otra instancia de Ombrex está en uso";
        return false;
    }
    CierraCatalogoTuberias();
    std::error_code ec;
    fs::create_directories(carpetas::Trabajo() / kCarpetaCopias, ec);
    for (const char* f : kGuardadas) {
        // A working file damaged during the run must not replace its good copy.
        if (!EsCatalogoValido(f, RutaTrabajo(f))) {
            if (error) *error = std::string("La base de datos '") + f + "' está dañada";
            return false;
        }
        if (!dao::CopiaBaseDatos(RutaTrabajo(f), RutaCopia(f), error)) return false;
    }
    return true;
}

FicherosListas Listas(VentanaListas v) {
    switch (v) {
    case VentanaListas::Conduccion:
        return {kLisAcce, kLisPerd};
    case VentanaListas::ModifElementos:
        return {kLisAcce2, kLisPerd2};
    case VentanaListas::Emisor:
        return {kEmiAcce, kEmiPerd};
    case VentanaListas::ModifElEmi:
        return {kEmiAcce2, kEmiPerd2};
    }
    return {kLisAcce, kLisPerd};
}

void VaciaListasAccesoriosPerdidas(dao::Recordset& accesorios, dao::Recordset& perdidas) {
    for (dao::Recordset* r : {&accesorios, &perdidas}) {
        r->MuevePrimero();
        while (!r->Eof()) {
            r->Borra();
            r->MuevePrimero();
        }
    }
}

void VaciaListasAccesoriosPerdidas(VentanaListas v) {
    FicherosListas f = Listas(v);
    dao::BaseDatos a = AbreCatalogo(f.accesorios);
    dao::BaseDatos p = AbreCatalogo(f.perdidas);
    dao::Recordset ra = a.AbreTabla("Accesorios");
    dao::Recordset rp = p.AbreTabla("Perdidas");
    VaciaListasAccesoriosPerdidas(ra, rp);
}

bool CopiaListas(VentanaListas de, VentanaListas a) {
    FicherosListas o = Listas(de), d = Listas(a);
    return dao::CopiaBaseDatos(RutaTrabajo(o.accesorios), RutaTrabajo(d.accesorios)) &&
           dao::CopiaBaseDatos(RutaTrabajo(o.perdidas), RutaTrabajo(d.perdidas));
}

} // namespace ombrex::ZZtRAVEN
