/*
 * Turns a number of seconds into Spanish clock text. Both public functions split the time by
 * repeated floor division into days, hours, minutes and seconds, then pass the remainders to the
 * same two-digit formatter. One takes a plain time; the other multiplies step by instant and adds
 * the start time.
 */
#include "TiempoEvolucion.h"

#include "FormatoNumero.h"

#include <cmath>

namespace ombrex::Alarmas {

namespace {

// Two characters: "00" for 0 or less, a leading zero below 10.
std::string DosCifras(long long v) {
    if (v <= 0) return "00";
    if (v < 10) return "0" + formato::Entero(v);
    return formato::Entero(v);
}

std::string Reloj(long long horas, long long minutos, long long segundos) {
    return DosCifras(horas) + ":" + DosCifras(minutos) + ":" + DosCifras(segundos);
}

long long Entera(double v) {
    return static_cast<long long>(std::floor(v));
}

// Rounded to the nearest whole number, halves to even.
long long Redondea(double v) {
    return static_cast<long long>(std::nearbyint(v));
}

} // namespace

// For t = 93784: m = 1563, s = 4, h = 26 and d = 1, which gives "1 día, 02:03:04".
std::string FormatoTiempo(double t) {
    const long long m = Entera(t / 60.0);
    const long long s = Redondea(t - 60.0 * static_cast<double>(m));
    const long long h = Entera(static_cast<double>(m) / 60.0);
    const long long d = Entera(static_cast<double>(h) / 24.0);
    std::string dias;
    if (d > 0) dias = formato::Entero(d) + (d < 2 ? " día," : " días,");
    return dias + " " + Reloj(h - 24 * d, m - 60 * h, s);
}

std::string AcumulaTiempoEjecucion(float delta, int n, int hIni, int mIni) {
    // The step times the instant in single precision, as the state captions
    // always were.
    const float producto = delta * static_cast<float>(n);
    // Dropping the fraction here keeps s a whole number from 0 to 59.
    const long long x = Entera(static_cast<double>(producto));
    const long long m = Entera(static_cast<double>(x) / 60.0);
    const long long s = Redondea(static_cast<double>(x - 60 * m));
    const long long h = Entera(static_cast<double>(m) / 60.0);
    long long minutos = m - 60 * h + mIni;
    // The carry must be taken before minutos is reduced below; one carry is enough while mIni is
    // under 60. With 1800 s, instant 3 and a 23:45 start, minutos = 75 and horas = 25, shown as 1
    // día, 01:15:00.
    long long horas = h + hIni + (minutos >= 60 ? 1 : 0);
    const long long d = Entera(static_cast<double>(horas) / 24.0);
    horas -= 24 * d;
    if (minutos >= 60) minutos -= 60;
    std::string titulo;
    if (d <= 0)
        titulo = "Estado de la red a las";
    else if (d == 1)
        titulo = "Estado de la red a 1 día,";
    else
        titulo = "Estado de la red a los " + formato::Entero(d) + " días,";
    return titulo + " " + Reloj(horas, minutos, s);
}

} // namespace ombrex::Alarmas
