/*
 * Records drawing calls as a list of Trazo instead of painting them. The setters only change the
 * current state; each drawing call copies pen and fill through Base, adds its own geometry and
 * appends the result. A later change of pen therefore leaves earlier records untouched. The scale
 * is not recorded, so coordinates stay in map units.
 */
#include "Pintor.h"

namespace ombrex::mapa {

TamanoCelda Celda(Tira t) {
    switch (t) {
    case Tira::Gr40:
        return {40, 40};
    case Tira::Med20:
        return {20, 20};
    case Tira::R17x13:
        return {17, 13};
    case Tira::Pq10:
        return {10, 10};
    case Tira::Goteo:
        return {20, 20};
    }
    // Reached only by a value outside the enumeration.
    return {0, 0};
}

Trazo PintorGrabador::Base(Trazo::Tipo t) const {
    Trazo z;
    z.tipo = t;
    z.pluma = pluma_;
    z.grosor = grosor_;
    z.estilo = estilo_;
    z.relleno = solido_;
    // The fill is the default colour, which Caja and Circulo keep; lines, filled boxes, texts and
    // Limpia overwrite it afterwards.
    z.color = relleno_;
    return z;
}

void PintorGrabador::Limpia(Color fondo) {
    // Clearing drops all earlier records, so this one becomes the first. Pen, fill and font
    // settings survive.
    trazos.clear();
    Trazo z = Base(Trazo::Limpia);
    z.color = fondo;
    trazos.push_back(z);
}

void PintorGrabador::Linea(float x1, float y1, float x2, float y2, Color c) {
    Trazo z = Base(Trazo::Linea);
    z.x1 = x1, z.y1 = y1, z.x2 = x2, z.y2 = y2, z.color = c;
    trazos.push_back(z);
}

void PintorGrabador::Caja(float x1, float y1, float x2, float y2) {
    Trazo z = Base(Trazo::Caja);
    z.x1 = x1, z.y1 = y1, z.x2 = x2, z.y2 = y2;
    trazos.push_back(z);
}

void PintorGrabador::CajaLlena(float x1, float y1, float x2, float y2, Color c) {
    Trazo z = Base(Trazo::CajaLlena);
    z.x1 = x1, z.y1 = y1, z.x2 = x2, z.y2 = y2, z.color = c;
    trazos.push_back(z);
}

void PintorGrabador::Circulo(float x, float y, float radio) {
    Trazo z = Base(Trazo::Circulo);
    z.x1 = x, z.y1 = y, z.x2 = radio;
    trazos.push_back(z);
}

void PintorGrabador::Texto(float x, float y, const std::string& texto) {
    Trazo z = Base(Trazo::Texto);
    z.x1 = x, z.y1 = y, z.texto = texto, z.fuente = fuente_, z.color = colorTexto_;
    trazos.push_back(z);
}

void PintorGrabador::Icono(float x, float y, Tira tira, int celda, bool invertida) {
    Trazo z = Base(Trazo::Icono);
    z.x1 = x, z.y1 = y, z.tira = tira, z.celda = celda, z.invertida = invertida;
    trazos.push_back(z);
}

std::vector<std::string> PintorGrabador::Textos() const {
    std::vector<std::string> v;
    for (const auto& t : trazos)
        if (t.tipo == Trazo::Texto) v.push_back(t.texto);
    return v;
}

} // namespace ombrex::mapa
