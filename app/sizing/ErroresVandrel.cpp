/*
 * Collects the numbered errors of a sizing run and turns them into messages and text files.
 * Structural errors are shown at once, while other data errors and the treatment errors wait in
 * two separate lists inside vandrel(). Once a stage has noted its codes, the matching write call
 * turns the list into text, saves it beside the exported input file, tells the user where it is
 * and cancels the wizard. The texts are built from vandrel() at that moment, so the node lists and
 * minimum values they quote must be filled in by then.
 */
#include "ErroresVandrel.h"

#include "Asistente.h"
#include "DatosVandrel.h"
#include "Dimensionado.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Texto.h"
#include "TextoVandrel.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace ombrex::Errores {
namespace {

namespace fs = std::filesystem;

// Built on the first call and shared afterwards. It holds the data errors only; the texts for
// codes from 1000 up are composed in TextoErroresTratamiento, because they include figures from
// the run.
const std::map<int, const char*>& Mensajes() {
    static const std::map<int, const char*> m = {
        {10, "Se han repetido secciones en el fichero de entrada de datos."},
        {15, "Debe definir los datos en secciones."},
        {20, "El orden de las secciones en el fichero de entrada de datos no es correcto."},
        {25, "No se ha definido ningún nudo."},
        {30, "Debe existir alguna línea a dimensionar."},
        {40, "Las secciones de Nudos y Tuberías deben definirse."},
        {45, "La sección de Tuberías debe definirse."},
        {50, "Debe introducir los datos completos de, al menos, un material."},
        {55, "No se ha definido ningún diámetro comercial correctamente."},
        {60, "Debe introducir al menos un diámetro para alguna pareja material - timbraje introducida."},
        {105, "Compruebe el nombre de las secciones."},
        {110, "Debe definir la sección Diseño antes de la sección Alimentación."},
        {115, "Las unidades de caudal no se han definido correctamente."},
        {120, "La opción para asignar los caudales no se corresponde con ninguna de las especificadas."},
        {125, "El número de horas de la jornada de riego no es coherente."},
        {130, "Revise la Garantía de Suministro que desea aplicar. "},
        {135, "Los intervalos definidos para la garantía de suministro no son coherentes."},
        {140, "Revisar los coeficientes de mayoración en función del diámetro."},
        {142, "Revisar los coeficientes de mayoración en función de la longitud."},
        {145, "Los límites de velocidad no son coherentes."},
        {150, "El identificativo de algún material no es válido."},
        {152, "Debe introducir la rugosidad de los materiales."},
        {154, "La rugosidad absoluta se considera que tiene un valor entre 0 y 10 mm."},
        {156, "Cada material debe tener un identificativo único."},
        {160, "El identificativo de algún timbraje no es correcto."},
        {162, "La presión máxima de trabajo de una tubería no puede ser nula."},
        {164, "Para cada material los timbrajes deben tener un identificativo único"},
        {166, "Ha repetido dos timbrajes para un mismo material."},
        {168, "Se ha definido algún timbraje que no está asociado a uno de los materiales introducidos."},
        {170, "Hay más de un diámetro comercial con la misma referencia."},
        {172, "Algún diámetro comercial no se ha definido correctamente."},
        {174, "Se ha definido algún diámetro para un timbraje no introducido."},
        {176, "Se ha definido algún diámetro para un material no especificado."},
        {200, "El identificativo de algún nudo no es válido."},
        {205, "Cada nudo debe tener un identificativo único."},
        {210, "La cota en algún nudo es excesiva."},
        {215, "El número de hidrantes asignado en algún nudo no es válido."},
        {220, "Todos los parámetros de caudal deben ser positivos."},
        {225, "El caudal de un hidrante no puede ser superior a 1m3/s."},
        {230, "Debe definir al menos un caudal de consumo."},
        {235, "Debe completar los datos en los nudos para poder aplicar el método de Clèment."},
        {240, "La dotación total asignada a algún nudo de consumo es inferior al caudal medio."},
        {245, "La varianza definida en algún punto es excesiva para el caudal nominal total asignado en el "
              "mismo."},
        {250, "El caudal medio o total asignado en algún nudo es superior a 20m3/s."},
        {255, "Revise los grados de libertad permitidos en las distintas tomas."},
        {275, "La presión mínima en algún nudo no es correcta."},
        {300, "El identificativo de alguna línea no es válido."},
        {305, "Cada línea debe tener un identificativo distinto."},
        {310, "Los nudos aguas arriba y aguas debajo de una tubería deben ser distintos."},
        {315, "Existe al menos una línea con algún nudo no definido."},
        {320, "La red definida es mallada."},
        {325, "La longitud de alguna linea es nula."},
        {330, "Los caudales de diseño son circulantes por linea, pero no se ha especificado en alguna linea."},
        {335, "En las tuberías instaladas se debe introducir el diámetro."},
        {345, "El caudal circunlante por alguna línea es superior a 20m3/s."},
        {350, "Un diámetro interno superior a 3 m se considera excesivo."},
        {400, "Debe especificar si la alimentación se efectúa por gravedad o mediante un bombeo."},
        {405, "Debe especificar si la alimentación se realiza a través de un depósito de regulación o en "
              "inyección directa."},
        {410, "Revise la introducción de las cotas en la alimentación."},
        {415, "Cuando hay un bombeo es necesario introducir la cota de aspiración."},
        {420, "La cota de cabecera es necesaria cuando la alimentación se efectúa mediante inyección directa."},
        {425, "La presión de cabecera no puede ser negativa."},
        {430, "La cota de la lámina libre del depósito no puede ser inferior a la de aspiración."},
        {435, "Para una alimentación por gravedad el nivel de la lámina en el depósito debe ser positiva."},
        {440, "Las cotas de alimentación son excesivas."},
        {445, "El rendimiento de la estación de bombeo no es coherente."},
        {450, "El coseno de fi esta fuera del intervalo 0.5 - 1."},
        {455, "La distribución de horas de bombeo no es coherente."},
        {460, "El número de horas de bombeo anuales no puede ser superior a las horas de un año."},
        {470, "Complete los datos de la estación de bombeo."},
        {475, "El volumen de bombeo anual no puede ser nulo."},
        {500, "El periodo de amortización no es correcto."},
        {505, "La tasa de interés de la inversión no es coherente."},
        {510, "El coste unitario de la potencia contratada no es correcto."},
        {515, "El coste unitario de la energía no es correcto."},
        {520, "El incremento anual del coste energético no es coherente."},
        {525, "Los recargos/descuentos en la tarifa eléctrica son excesivos."},
        {530, "Los valores de recargo/descuento por discriminación horaria no son coherentes."},
        {550, "La sección de Datos Económicos debe definirse."},
        {555, "El número de líneas no coincide con el número de nudos menos 1."},
    };
    return m;
}

// Both ends count: 60 is structural, 105 is not. A new code placed in this range is therefore
// shown at once and never reaches the error file.
bool Estructural(int codigo) {
    return codigo >= 5 && codigo <= 60;
}

// Keeps each code once, in the order of first appearance: 205, 210, 205 leaves 205, 210. A fault
// repeated in many nodes thus takes a single line in the file. The list holds 16-bit values, so
// codes must stay within that range.
void Anota(std::vector<std::int16_t>& lista, int codigo) {
    if (std::find(lista.begin(), lista.end(), codigo) == lista.end())
        lista.push_back(static_cast<std::int16_t>(codigo));
}

// Taken from the export path at the time of the call. If that path is empty or has no folder the
// result is empty, and the error file name is then relative to the current directory.
std::string CarpetaTrabajo() {
    return fs::path(dimensionado().RutaFicheroExportacion).parent_path().string();
}

// The spelling before the number differs by code: 205 gets "- Error", 150 gets "-Error" without
// the space, and 172 gets "Error" with no dash. A code not named here falls to the first of these.
std::string Prefijo(int codigo) {
    switch (codigo) {
    case 150: case 152: case 156: case 160: case 162: case 164:
    case 166: case 168: case 170: case 174: case 176:
        return "-Error";
    case 172:
        return "Error";
    default:
        return "- Error";
    }
}

// The numbers go one after another on a single line, which is closed once after the loop; an empty
// list still closes its line.
void ListaNumeros(Vandrel::Lineas& l, const std::vector<int>& numeros) {
    for (int n : numeros)
        l << Vandrel::ItemEntero(n);
    l.Fin();
}

// Codes 1020 and 1025: what falls short and the least value it needs.
void Minimo(Vandrel::Lineas& l, const std::string& que, float valor) {
    l << que + " es insuficiente para asegurar la presión mínima en ciertos nudos.";
    l.Fin();
    l << "Como MINIMO debe valer" << Vandrel::ItemSingle(valor);
    l.Fin();
}

// The notice that points to the file appears only if the file was written; otherwise
// EscribeFichero has already shown its own message. The wizard is cancelled in both cases, because
// the errors stop the run whether or not they could be saved.
void Informa(const std::string& ruta, const std::string& texto) {
    if (EscribeFichero(ruta, texto))
        MsgBox("Se ha detectado algún error. Para más información consulte el fichero " + ruta,
               Icono::Ninguno);
    varsdi1::CancelaAsistente();
}

} // namespace

// An unknown code gives an empty text. The lookup uses find because the table is const and must
// not gain entries.
std::string MensajeCodigo(int codigo) {
    const auto it = Mensajes().find(codigo);
    return it == Mensajes().end() ? std::string() : it->second;
}

// The entry point for errors in the input data. A structural code goes straight to a message and
// isn't listed; the rest are only noted, so the reading can go on and report several of them
// together through EscribeErroresLectura.
void MuestraErrorDatos(int codigo) {
    auto& v = vandrel();
    if (Estructural(codigo)) {
        // Code 30 is shown like the others but leaves the flag down, so it doesn't by itself end
        // the run after the reading. Code 25 or 55 raises the flag, and EjecutaDimensionado then
        // cancels.
        if (codigo != 30) v.HayErrorEstructural = true;
        MsgBox(MensajeCodigo(codigo), Icono::Ninguno);
        return;
    }
    Anota(v.ErroresLectura, codigo);
}

// No structural test here: a treatment code is held until EscribeErroresTratamiento, whatever its
// number.
void AnotaErrorTratamiento(int codigo) {
    Anota(vandrel().ErroresTratamiento, codigo);
}

std::string RutaErroresLectura() {
    return (fs::path(CarpetaTrabajo()) / "Errores.txt").string();
}
// A name of its own keeps this list from overwriting the reading errors, which go to the same
// folder.
std::string RutaErroresTratamiento() {
    return (fs::path(CarpetaTrabajo()) / "ErrTrat.txt").string();
}

// Each code gives one line, numbered from 1 in the order noted. With 205 and 210 in the list, the
// second line is made of 2, "- Error", 210, a colon and the message for 210. An empty list gives
// no lines.
std::string TextoErroresLectura() {
    Vandrel::Lineas l(false);
    int n = 0;
    for (int c : vandrel().ErroresLectura) {
        l << Vandrel::ItemEntero(++n) << Prefijo(c) << Vandrel::ItemEntero(c) << ": " << MensajeCodigo(c);
        l.Fin();
    }
    return l.Texto();
}

// Unlike the reading errors, these lines carry neither a running number nor the code. The case
// chosen decides which field of vandrel() is quoted, so a new treatment code needs a case here as
// well as a call to AnotaErrorTratamiento.
std::string TextoErroresTratamiento() {
    const auto& v = vandrel();
    Vandrel::Lineas l(false);
    for (int c : v.ErroresTratamiento) {
        switch (c) {
        case 1000:
            // The count is the size of the very list printed below it, so the two can't disagree.
            l << "Hay" << Vandrel::ItemEntero(static_cast<long long>(v.NudosDesconectados.size()))
              << "nudos desconectados. Concretamente:";
            l.Fin();
            ListaNumeros(l, v.NudosDesconectados);
            break;
        case 1010:
            l << "Los siguientes nudos extremos no tienen asignada una presión mínima:";
            l.Fin();
            ListaNumeros(l, v.NudosSinPresionMinima);
            break;
        case 1015:
            l << "Los siguientes nudos extremos no tienen asignado un consumo:";
            l.Fin();
            ListaNumeros(l, v.NudosSinConsumo);
            break;
        // This case and the next share one wording and differ in the subject and in the minimum
        // quoted, which must be stored in vandrel() before the text is built.
        case 1020:
            Minimo(l, "La cota del depósito", v.CotaDepositoMinima);
            break;
        case 1025:
            Minimo(l, "La presión de cabecera", v.PresionCabeceraMinima);
            break;
        case 1030:
            l << "Conviene revisar los diámetros existentes.";
            l.Fin();
            break;
        case 1035:
            l << "El volumen anual bombeado es excesivo.";
            l.Fin();
            break;
        // A code without a case adds no line, and the loop goes on with the next one.
        default:
            break;
        }
    }
    return l.Texto();
}

// Call it once the reading has noted its codes. With an empty list it does nothing at all: no
// file, no message and no cancel, so the run can continue.
void EscribeErroresLectura() {
    if (vandrel().ErroresLectura.empty()) return;
    Informa(RutaErroresLectura(), TextoErroresLectura());
}

// Works like EscribeErroresLectura on the other list. An error file from an earlier run isn't
// removed when the list is empty.
void EscribeErroresTratamiento() {
    if (vandrel().ErroresTratamiento.empty()) return;
    Informa(RutaErroresTratamiento(), TextoErroresTratamiento());
}

// Returns true only when the whole write succeeded. A failure has already been shown to the user
// with its reason when false comes back, so callers needn't report it again.
bool EscribeFichero(const std::string& ruta, const std::string& texto) {
    std::string motivo;
    // The sizing files go out in the 8-bit code page of the program's other text files.
    if (EscribeFicheroSeguro(ruta, ombrex::texto::AWin1252(texto), &motivo)) return true;
    MsgBox("No se pudo escribir el fichero " + ruta + varsdi1::Salto + motivo, Icono::Error);
    return false;
}

} // namespace ombrex::Errores
