#pragma once
// The value axis of a graph checked from outside: the numbers drawn left of
// the plot, and the next finer step of 1, 2, 2,5 or 5 times a power of ten
// than the one an axis shows, with how its numbers would stand.
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QString>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace ombrex::prueba {

// The numbers left of the plot, bottom first, each with the height of its
// centre; `ocultos` counts those laid out but hidden.
inline std::vector<std::pair<QString, double>> NumerosEje(const QChart* chart, int* ocultos = nullptr) {
    std::map<double, QString> r;
    if (ocultos) *ocultos = 0;
    const QRectF trazado = chart->plotArea();
    for (const QGraphicsItem* i : chart->scene()->items())
        if (const auto* t = dynamic_cast<const QGraphicsTextItem*>(i);
            t && t->rotation() == 0 && !t->toPlainText().isEmpty() &&
            t->sceneBoundingRect().right() <= trazado.left() + 1 &&
            t->sceneBoundingRect().center().y() >= trazado.top() - 2 &&
            t->sceneBoundingRect().center().y() <= trazado.bottom() + 2) {
            if (t->isVisible())
                r[-t->sceneBoundingRect().center().y()] = t->toPlainText();
            else if (ocultos)
                ++*ocultos;
        }
    std::vector<std::pair<QString, double>> v;
    for (const auto& [y, texto] : r)
        v.emplace_back(texto, -y);
    return v;
}

struct PasoFino {
    double paso = 0;       // the finer step
    int marcas = 0;        // its gridlines, from the step at or below the least value to the one at or above the greatest
    double separacion = 0; // how far apart they would stand on a plot `alto` high
};

inline PasoFino PasoMasFino(double paso, double minimo, double maximo, double alto) {
    PasoFino f;
    for (double decada = std::pow(10.0, std::floor(std::log10(paso)) - 1); f.paso == 0 || decada < paso; decada *= 10)
        for (double m : {1.0, 2.0, 2.5, 5.0})
            if (m * decada < paso * (1 - 1e-9)) f.paso = m * decada;
    f.marcas = static_cast<int>(std::lround(std::ceil(maximo / f.paso - 1e-9) - std::floor(minimo / f.paso + 1e-9))) + 1;
    f.separacion = alto / (f.marcas - 1);
    return f;
}

} // namespace ombrex::prueba
