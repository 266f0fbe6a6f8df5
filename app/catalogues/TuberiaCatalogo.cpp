/*
 * Finds a network pipe again in the pipe catalogue by going down three tables: material, class,
 * commercial pipe. The key found at one level filters the next, and the first match is kept
 * without going back to try another. The shorter overload supplies the program's open catalogue
 * and leaves the search to the other one.
 */
#include "TuberiaCatalogo.h"

#include "BaseDatos.h"
#include "BasesCatalogo.h"
#include "FormatoNumero.h"
#include "NUMEROS.h"
#include "Texto.h"

#include <algorithm>

namespace ombrex::KORBA {

void LeeTuberiaCatalogo(int indice, long long& referencia, double& precio, const Red& r) {
    referencia = 0;
    precio = 0;
    if (!catalogos::EstaAbiertoCatalogoTuberias()) return;
    LeeTuberiaCatalogo(indice, referencia, precio, catalogos::Tuberias().BaseTuberias, r);
}

void LeeTuberiaCatalogo(int indice, long long& referencia, double& precio, dao::BaseDatos& b, const Red& r) {
    referencia = 0;
    precio = 0;
    // Both the count and the array's own bound are tested, so a count beyond the array cannot lead
    // past its end.
    if (indice < 1 || indice > std::min(r.NumConducciones, r.Conducciones.Ultimo())) return;
    const RegConduccion& c = r.Conducciones[indice];
    const std::string fabricante = texto::Recorta(c.Fabricante.str());
    const std::string material = texto::Recorta(c.Material.str());
    const std::string timbraje = texto::Recorta(c.Timbraje.str());
    // Rounded to float because the test below compares it for equality with a Single read from the
    // catalogue.
    const float rugosidad = static_cast<float>(static_cast<double>(c.Rugosidad) * 1000.0);
    // Diameters are compared as text after the same formatting on both sides, which hides the
    // last-digit noise of the multiplication.
    const std::string nominal = formato::Corto(c.DiametroNominal * 1000.0f);
    try {
        dao::Valor idMaterial;
        for (dao::Recordset m = b.AbreTabla("MATERIAL"); !m.Eof(); m.MueveSiguiente()) {
            if (texto::Recorta(m.Lee("fabricante").TextoO("")) == fabricante &&
                texto::Recorta(m.Lee("Descripcion").TextoO("")) == material &&
                m.Lee("coefrugosidad").Single() == rugosidad) {
                idMaterial = m.Lee("IDMaterial");
                break;
            }
        }
        if (idMaterial.EsNulo()) return;
        dao::Valor idTimbraje;
        for (dao::Recordset t = b.AbreTabla("TIMBRAJES", "IDMaterial", idMaterial); !t.Eof();
             t.MueveSiguiente()) {
            if (texto::Recorta(t.Lee("Descripcion").TextoO("")) == timbraje) {
                idTimbraje = t.Lee("IDTimbraje");
                break;
            }
        }
        if (idTimbraje.EsNulo()) return;
        for (dao::Recordset p = b.AbreTabla("TUB_COMERC", "IDTimbraje", idTimbraje); !p.Eof();
             p.MueveSiguiente()) {
            const float ref = static_cast<float>(NUMEROS::NumeroInicial(p.Lee("Referencia").TextoO("")));
            if (formato::Corto(ref) == nominal) {
                referencia = p.Lee("IDRefTub").Entero();
                precio = p.Lee("Precio/ml").Numero();
                return;
            }
        }
    } catch (const dao::ErrorBd&) {
        // The error may come while the price is read, after the reference was already set, so both
        // are cleared again.
        referencia = 0;
        precio = 0;
    }
}

} // namespace ombrex::KORBA
