/*
 * Holds the opening pattern as a 0/1 matrix with a row per item and a column per interval,
 * converts it to and from ".evt" data, and carries out the pattern window's edits. Two matrices
 * are shared by the whole program: PatronApertura is the working copy that the edits and Carga
 * change, PatronAperturaAnterior the last accepted one. Abre fits both to the network and the run
 * dialog, then starts from the accepted one; Aceptar and Cancelar copy one over the other.
 */
#include "PatronApertura.h"

#include "Evolu.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Red.h"
#include "TiempoEvolucion.h"
#include "ficheros_binario.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace ombrex {

// Cells lie row after row, the order the file uses too: in a 3 x 4 matrix cell (2, 3) is at 1 * 4
// + 2 = 6. The check comes first because an index of 0 would wrap round in the unsigned
// arithmetic.
std::size_t MatrizPatron::Posicion(int fila, int columna) const {
    if (fila < 1 || fila > filas_ || columna < 1 || columna > columnas_)
        throw std::out_of_range("celda del patrón fuera de su forma");
    return static_cast<std::size_t>(fila - 1) * static_cast<std::size_t>(columnas_) +
           static_cast<std::size_t>(columna - 1);
}

std::uint8_t& MatrizPatron::operator()(int fila, int columna) {
    return celdas_[Posicion(fila, columna)];
}
std::uint8_t MatrizPatron::operator()(int fila, int columna) const {
    return celdas_[Posicion(fila, columna)];
}

void MatrizPatron::Dimensiona(int filas, int columnas) {
    filas = std::max(filas, 0);
    columnas = std::max(columnas, 0);
    std::vector<std::uint8_t> nuevas(static_cast<std::size_t>(filas) * static_cast<std::size_t>(columnas), 0);
    // The cells are copied one by one because a new width moves them: cell (2, 1) lies at 3 with 3
    // columns and at 5 with 5. Reading through (*this) needs the old shape, so filas_ and
    // columnas_ change only afterwards.
    if (filas == filas_)
        for (int i = 1; i <= filas; ++i)
            for (int j = 1; j <= std::min(columnas, columnas_); ++j)
                nuevas[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(columnas) +
                       static_cast<std::size_t>(j - 1)] = (*this)(i, j);
    filas_ = filas;
    columnas_ = columnas;
    celdas_ = std::move(nuevas);
}

void MatrizPatron::Vacia() {
    std::fill(celdas_.begin(), celdas_.end(), 0);
}

Patrones& patrones() {
    static Patrones p;
    return p;
}

namespace Patron {

int NumItems(const Red& r) {
    return r.NumNodosConsumoConocido + r.NumHidrantes + r.NumBombas;
}

bool Necesario(const Red& r) {
    return !(r.NumBalsas > 0 && NumItems(r) == 0);
}

std::vector<std::string> IdsFilas(const Red& r) {
    std::vector<std::string> v;
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        v.push_back(r.NodosConsumoConocido[i].Id.str());
    for (int i = 1; i <= r.NumHidrantes; ++i)
        v.push_back(r.Hidrantes[i].Id.str());
    for (int i = 1; i <= r.NumBombas; ++i)
        v.push_back(r.Bombas[i].Id.str());
    return v;
}

// Keeps the row order of IdsFilas, so entry k (from 0) is matrix row k + 1: with 2 consumption
// nodes, 1 hydrant and 1 pump, the pump is entry 3 and row 4.
std::vector<std::string> PonMenuEmergente(const Red& r) {
    std::vector<std::string> v;
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        v.push_back("C. " + r.NodosConsumoConocido[i].Id.Recortado());
    for (int i = 1; i <= r.NumHidrantes; ++i)
        v.push_back("H. " + r.Hidrantes[i].Id.Recortado());
    for (int i = 1; i <= r.NumBombas; ++i)
        v.push_back("Bm. " + r.Bombas[i].Id.Recortado());
    return v;
}

std::string EscribeEvt(const MatrizPatron& p, float version) {
    binario::Escritor e;
    e.Single(version);
    e.Entero16(static_cast<std::int16_t>(p.Filas()));
    e.Entero16(static_cast<std::int16_t>(p.Columnas()));
    for (int i = 1; i <= p.Filas(); ++i)
        for (int j = 1; j <= p.Columnas(); ++j)
            e.Bytes(std::string(1, static_cast<char>(p(i, j) != 0 ? 1 : 0)));
    return std::move(e.Datos());
}

// p is replaced only after a complete read, so a false return leaves it as it was. The version is
// read just to step over it.
bool LeeEvt(std::string_view datos, MatrizPatron& p) {
    try {
        binario::Lector l(datos);
        l.Single();
        const int filas = l.Entero16(), columnas = l.Entero16();
        // Sizes below 1 are refused before the product is formed. The rest must match exactly: 3 x
        // 4 wants 12 bytes after the 8 of the header, neither 11 nor 13, which keeps the index
        // into celdas within bounds.
        if (filas < 1 || columnas < 1 ||
            l.Resta() != static_cast<std::size_t>(filas) * static_cast<std::size_t>(columnas))
            return false;
        MatrizPatron leido;
        leido.Dimensiona(filas, columnas);
        const std::string_view celdas = datos.substr(8);
        for (int i = 1; i <= filas; ++i)
            for (int j = 1; j <= columnas; ++j)
                leido(i, j) = celdas[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(columnas) +
                                     static_cast<std::size_t>(j - 1)] != 0;
        p = std::move(leido);
        return true;
    } catch (const binario::ErrorLectura&) {
        return false;
    }
}

// The sum in brackets is in minutes, with tInt in seconds, and the factor 60 turns it into
// seconds. Start 8:30, tInt 3600 and column 2 give 60 * (30 + 480 + 60) = 34200 and 37800, that is
// 9:30 to 10:30. Nothing wraps at midnight here.
std::string TextoIntervalo(int columna, int hIni, int mIni, float tInt) {
    const double t1 = 60.0 * (mIni + 60.0 * hIni + static_cast<double>(tInt) * (columna - 1) / 60.0);
    const double t2 = 60.0 * (mIni + 60.0 * hIni + static_cast<double>(tInt) * columna / 60.0);
    return "Intervalo actual: " + Alarmas::FormatoTiempo(t1) + " - " + Alarmas::FormatoTiempo(t2) +
           ".   Valor del intervalo =" + Alarmas::FormatoTiempo(t2 - t1);
}

} // namespace Patron

namespace Patron {

bool GuardaFichero(const std::filesystem::path& ruta, const std::function<std::string()>& contenido) {
    std::error_code ec;
    if (std::filesystem::exists(ruta, ec) &&
        Ui().Pregunta("El fichero " + ruta.string() + " ya existe. ¿Desea reemplazarlo?", "Ombrex",
                      Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return false;
    std::string error;
    if (!EscribeFicheroSeguro(ruta, contenido(), &error)) {
        MsgBox("No se pudo escribir el fichero " + ruta.string() + "\n" + error, Icono::Error);
        return false;
    }
    return true;
}

void NoSePudoAbrir(const std::filesystem::path& ruta, int numero, const std::string& descripcion) {
    Ui().Pita();
    MsgBox("No se pudo abrir.\n Error " + std::to_string(numero) + " " + descripcion + "\n" + ruta.string());
}

} // namespace Patron

bool ControladorPatron::Abre() {
    const Red& r = red();
    Patrones& p = patrones();
    DialogoEvolucion& ev = evolu();
    const int items = Patron::NumItems(r);
    if (items == 0) {
        MsgBox("No hay nodos de consumo conocido, ni hidrantes ni bombas.", Icono::Informacion);
        return false;
    }
    auto forma = [&] {
        // Dimensiona keeps the cells when the row count is unchanged, so without this reset a new
        // network with as many items would inherit the previous one's pattern.
        if (!p.Existe || p.PatronApertura.Filas() != items) {
            p.PatronApertura = MatrizPatron{};
            p.PatronAperturaAnterior = MatrizPatron{};
        }
        p.PatronApertura.Dimensiona(items, ev.NumInt);
        p.PatronAperturaAnterior.Dimensiona(items, ev.NumInt);
        p.Existe = true;
    };
    forma();
    const int antes = ev.NumInt;
    if (!ev.ValeHoraInicial() || !ev.PonInterEvo()) return false;
    // PonInterEvo can change NumInt: going from 4 to 6 widens both matrices, with columns 5 and 6
    // closed.
    if (ev.NumInt != antes) forma();
    p.PatronApertura = p.PatronAperturaAnterior;
    HoraIni = "Hora inicial: " + std::to_string(ev.HIni) + " H. " + std::to_string(ev.Mini) + " M.";
    HoraActu.clear();
    // Row 0 makes CopiaFila do nothing until a row is picked.
    Sele = 0;
    return true;
}

void ControladorPatron::PulsaCelda(int columna) {
    const DialogoEvolucion& ev = evolu();
    HoraActu = Patron::TextoIntervalo(columna, ev.HIni, ev.Mini, ev.TInt);
}

void ControladorPatron::InvierteRectangulo(int fila1, int columna1, int fila2, int columna2) {
    MatrizPatron& m = patrones().PatronApertura;
    // The corners come in any order and are clipped: rows 5 and 3 of a 4-row matrix become 3 to 4.
    // A rectangle wholly outside leaves a start above its end, and nothing is toggled.
    const int f0 = std::max(std::min(fila1, fila2), 1), f1 = std::min(std::max(fila1, fila2), m.Filas());
    const int c0 = std::max(std::min(columna1, columna2), 1),
              c1 = std::min(std::max(columna1, columna2), m.Columnas());
    for (int i = f0; i <= f1; ++i)
        for (int j = c0; j <= c1; ++j)
            m(i, j) = m(i, j) != 0 ? 0 : 1;
}

void ControladorPatron::CopiaFila(int origen) {
    MatrizPatron& m = patrones().PatronApertura;
    if (Sele < 1 || Sele > m.Filas() || origen < 1 || origen > m.Filas()) return;
    for (int j = 1; j <= m.Columnas(); ++j)
        m(Sele, j) = m(origen, j);
}

// Clears only the working copy, so Cancelar still brings back the accepted pattern.
void ControladorPatron::Nuevo() {
    if (Ui().Pregunta("¿Realmente desea borrar toda la tabla?", "Ombrex", Botones::SiNo, Icono::Pregunta) ==
        Respuesta::Si)
        patrones().PatronApertura.Vacia();
}

bool ControladorPatron::Guarda(const std::filesystem::path& ruta) {
    return Patron::GuardaFichero(
        ruta, [] { return Patron::EscribeEvt(patrones().PatronApertura, red().VersionRed); });
}

bool ControladorPatron::Carga(const std::filesystem::path& ruta) {
    std::string datos, error;
    if (!LeeFicheroEntero(ruta, datos, &error)) {
        // If errno is 0 after the failed read, ENOENT supplies the number for the message.
        Patron::NoSePudoAbrir(ruta, errno ? errno : ENOENT, error);
        return false;
    }
    MatrizPatron leido;
    if (!Patron::LeeEvt(datos, leido)) {
        Patron::NoSePudoAbrir(ruta, 62, Patron::FicheroNoValido);
        return false;
    }
    MatrizPatron& m = patrones().PatronApertura;
    // Rows stand for the items of the open network, so their number must match; columns may differ
    // once the user agrees.
    if (leido.Filas() != m.Filas()) {
        Ui().Pita();
        MsgBox("Este fichero no es aplicable a esta red \n\rpues no coincide el número de hidrantes",
               Icono::Aviso);
        return false;
    }
    if (leido.Columnas() != m.Columnas()) {
        Ui().Pita();
        if (Ui().Pregunta("El número de intervalos definidos en este fichero es de " +
                              std::to_string(leido.Columnas()) +
                              "\n\r¿Desea cambiar el número de intervalos?",
                          "Ombrex", Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
            return false;
        DialogoEvolucion& ev = evolu();
        ev.Op1 = false;
        ev.Op2 = true;
        if (leido.Columnas() <= ev.NumIntMax) ev.CambiaDeslizador(leido.Columnas(), false);
    }
    m = std::move(leido);
    return true;
}

// Copies the shape along with the cells, so the accepted pattern also takes the width of a loaded
// file.
void ControladorPatron::Aceptar() {
    patrones().PatronAperturaAnterior = patrones().PatronApertura;
}

void ControladorPatron::Cancelar() {
    patrones().PatronApertura = patrones().PatronAperturaAnterior;
}

} // namespace ombrex
