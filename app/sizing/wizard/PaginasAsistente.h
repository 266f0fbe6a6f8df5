#pragma once
// The sizing wizard's pages without Qt: one plain struct per page mirroring
// its controls, and the handlers that fill, read and store them. The Qt forms
// (app/sizing/wizard) copy a struct into their widgets and pass each user
// event to its handler; tests drive the handlers alone with a scripted user.
//
// ExporKel, limiKel and ObjeKel are non-modal; from titulKel on Recorre()
// shows the pages one after the other through the Modal hook, each returning
// how it was left. No page opens the next one itself.
//
// Values go to dimensionado() as the pages are left; a refused box is
// painted red, focused, and keeps the user on the page, with the values read
// before it already stored.
#include "Kit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ombrex::asistente {

// A label, a frame caption or any text the page shows.
struct Etiqueta {
    std::string texto;
    bool visible = true;
    bool roja = false;
    bool habilitada = true;
};
struct Boton {
    std::string texto;
    bool visible = true;
    bool habilitado = true;
};
// An option button, a check box or a list entry.
struct Opcion {
    std::string texto;
    bool visible = true;
    bool habilitada = true;
    bool elegida = false;
};

// How a modal page was left.
enum class Salida { Siguiente, Corregir, Cancelar };
// What a handler asks of its form.
enum class Paso { Queda, Sigue, Corrige, Cancela };

// ---------------------------------------------------------------- ExporKel
struct FormExporKel : kit::Formulario {
    Etiqueta marco, label4, label5;
};
void ActivaExporKel(FormExporKel& f);
// "Cancelar" and the close box.
void CancelaExporKel();

// ------------------------------------------------------- limiKel / ObjeKel
struct FormNotas : kit::Formulario {
    bool limitaciones = true; // limiKel; false ObjeKel
    std::vector<Etiqueta> notas; // 3 or 4
    Etiqueta pregunta;           // limiKel's closing question
    Boton paso;
    int contador = 0;
};
void PreparaNotas(FormNotas& f, bool limitaciones);
// Texts by mode, at each activation.
void ActivaNotas(FormNotas& f);
// The step button: true when the page is to be hidden.
bool PulsaNota(FormNotas& f);

// ---------------------------------------------------------------- titulKel
struct FormTitulo : kit::Formulario {
    std::array<Etiqueta, 6> label; // Label1 … Label6
    kit::Caja texto{"Text1"};
    Boton datos, siguiente;
    int contador = 0;
};
inline constexpr int kMaxTitulo = 80;
void PreparaTitulo(FormTitulo& f);
void ActivaTitulo(FormTitulo& f);
// A change of the box (the title boxes keep at most 80 characters).
void CambiaTitulo(kit::Caja& c, std::string texto);
// "Aceptar" / "Corregir datos" (and Enter in the box): Corrige after
// "Corregir datos", Queda otherwise.
Paso PulsaDatos(FormTitulo& f);
Paso CancelaTitulo(FormTitulo& f);

// ---------------------------------------------------------------- DatosKel
struct FormDatos : kit::Formulario {
    std::array<Opcion, 6> opcion;
    kit::Caja texto{"Text1"};
    Boton cambiar;
    int Numero = 0;
};
void PreparaDatos(FormDatos& f);
// Choosing option i: the box is stored into the option it showed first.
void EligeDatos(FormDatos& f, int i);
void PulsaCambiar(FormDatos& f);
Paso SiguienteDatos(FormDatos& f);
Paso CancelaDatos(FormDatos& f);

// ---------------------------------------------------------------- ConfiKel
struct FormConfi : kit::Formulario {
    std::array<Opcion, 3> caudales; // consumo, línea, Clément
    Etiqueta marco;
    std::array<Etiqueta, 3> etiqueta, unidad;
    kit::Caja ficticio{"Text1"}, jornada{"Text2"}, garantia{"Text3"};
    Opcion global, selectiva;
    int datos_mal = 1;
};
void PreparaConfi(FormConfi& f);
void EligeCaudales(FormConfi& f, int i);
void CambiaGarantia(FormConfi& f, std::string texto);
// The mouse released over "&Selectiva..." (or the key): true when the
// selective-guarantee dialog is to be opened (Vandrel mode, option enabled).
bool EligeSelectiva(FormConfi& f);
void EligeGlobal(FormConfi& f);
// Reads the page; Sigue when the values are stored (the network checks come next).
Paso SiguienteConfi(FormConfi& f);
Paso CancelaConfi(FormConfi& f);

// ---------------------------------------------------------------- DisenKel
struct FormDisen : kit::Formulario {
    // head frame
    Etiqueta marcoCabecera, label2, label11;
    Opcion dato, incognita;
    kit::Caja cabecera{"Text1"};
    // minimum pressures
    std::array<Opcion, 3> pmin; // consumo, extremos, todos
    std::array<Etiqueta, 3> etiquetaPmin;
    std::array<kit::Caja, 3> cajaPmin{kit::Caja("TextPmin1(0)"), kit::Caja("TextPmin1(1)"),
                                      kit::Caja("TextPmin1(2)")};
    Boton informacion;
    Opcion concretos; // "PMIN en nudos concre&tos"
    kit::Caja pminNudo{"TextPmin4"}, nudo{"TextNudo4"};
    Boton mas;
    int filas = 0;     // specific-node rows added
    int mostrada = -1; // the Option1 whose box is shown
    // limits
    kit::Caja seguridad{"Text2"}, vmin{"Text3"}, vmax{"Text4"};
    // pumping (Vandrel, one pump)
    bool bombeo = false; // the pumping frame enabled
    kit::Caja rendimiento{"Text13"}, coseno{"Text14"};
    std::array<kit::Caja, 4> horas{kit::Caja("Text6"), kit::Caja("Text9"), kit::Caja("Text10"), kit::Caja("Text11")};
    std::array<kit::Caja, 4> caudal{kit::Caja("Text7"), kit::Caja("Text5"), kit::Caja("Text8"), kit::Caja("Text12")};
    kit::Caja aspiracion{"Text15"};
    Opcion inyeccion;
    kit::Caja cotaInyeccion{"Text16"}, presionInyeccion{"Text17"};
};
// Load: the boxes' first values (what a new page holds).
void CargaDisen(FormDisen& f);
// The head frame by pump count and mode, and the common preparation.
void PreparaDisen(FormDisen& f);
// The minimum-pressure options for OpcionCaudales (before it is shown).
void PreparaDisenPorCaudales(FormDisen& f);
void EligePmin(FormDisen& f, int i);
void EligeCabecera(FormDisen& f, bool incognita);
void MarcaConcretos(FormDisen& f, bool si);
void MarcaInyeccion(FormDisen& f, bool si);
// "Má&s": false when a box was refused.
bool PulsaMas(FormDisen& f);
void PulsaInformacion();
Paso SiguienteDisen(FormDisen& f);
Paso CancelaDisen(FormDisen& f);

// ---------------------------------------------------------------- EconoKel
struct FormEcono : kit::Formulario {
    std::array<Etiqueta, 5> etiqueta; // first column
    std::array<kit::Caja, 5> columna{kit::Caja("Text1"), kit::Caja("Text2"), kit::Caja("Text3"), kit::Caja("Text4"),
                                     kit::Caja("Text5")};
    kit::Caja potencia{"Text7"}, incremento{"Text8"};
    std::array<kit::Caja, 4> recargo{kit::Caja("Text6"), kit::Caja("Text9"), kit::Caja("Text10"), kit::Caja("Text11")};
    bool tarifasHabilitadas = false; // the tariff frame
    bool horariaHabilitada = false;  // the time-of-use frame
    int tarifa = -1, tipo = -1;      // list entries, -1 none
    bool potenciaBloqueada = false, precioBloqueado = false, recargosBloqueados = false;
    int resaltado = 5;
};
extern const std::array<const char*, 5> kTarifas;
extern const std::array<const char*, 5> kTiposHorarios;
void PreparaEcono(FormEcono& f);
void EligeTarifa(FormEcono& f, int i);
void EligeTipo(FormEcono& f, int i);
void ResaltaEcono(FormEcono& f, int campo); // 1 … 5
Paso SiguienteEcono(FormEcono& f);
Paso CancelaEcono(FormEcono& f);

// ---------------------------------------------------------------- MatKel
struct FormMat : kit::Formulario {
    Etiqueta marco, intervalos, unidadDiametro;
    std::array<Opcion, 10> material;
    kit::Caja dmin{"Text1"}, dmax{"Text2"}, pmin{"Text3"}, pmax{"Text4"};
    Boton restablecer;
    bool ancha = false; // the widened page with the interval frame
    int contador = 0, eleg_ult = 0, mas_de_8materiales = 0;
    int enLista = 0; // materials in the list (NumMateriales before "Aceptar")
};
void PreparaMat(FormMat& f);
// A tick of box k (1 … 8); a refused tick leaves the box unticked. Cancela
// when the material could not be read (the wizard was cancelled).
Paso MarcaMaterial(FormMat& f, int k);
void RestableceMateriales(FormMat& f);
Paso AceptaMat(FormMat& f);
Paso CancelaMat(FormMat& f);

// ---------------------------------------------------------------- the run
enum class Pagina { TitulKel, DatosKel, ConfiKel, DisenKel, EconoKel, MatKel };

struct Paginas {
    FormExporKel exporKel;
    FormNotas limiKel, objeKel;
    FormTitulo titulKel;
    FormDatos datosKel;
    FormConfi confiKel;
    FormDisen disenKel;
    FormEcono econoKel;
    FormMat matKel;
};
Paginas& paginas();

struct EnganchesPaginas {
    // Shows a page modally until a handler ends it.
    std::function<Salida(Pagina)> Modal;
    // The Vandrel run from MatKel's "Aceptar" (options page, input file,
    // sizing); unset, the engine's own run.
    std::function<void()> DimensionaVandrel;
};
EnganchesPaginas& GanchosPaginas();

// Sets the core's page hooks (CargaPaginas, CargaEconoKel) to these pages.
void InstalaPaginas();
// Whether the pages were loaded once (by varsdi1::CargaAsistente).
bool PaginasCargadas();
// From ExporKel's "Siguiente >": titulKel to the end of the wizard.
void Recorre();

} // namespace ombrex::asistente

