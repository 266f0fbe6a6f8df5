// The first pages: the introduction with its two note pages, the title steps
// and the review page.
#include "Asistente.h"
#include "Dimensionado.h"
#include "PaginasAsistente.h"

namespace ombrex::asistente {
namespace {

// The mode is read again at each call, so texts and checks follow the current value. Only 0 counts
// as Kelvora; any other value, -1 included, takes the Vandrel branch.
bool Kelvora() {
    return dimensionado().ModoExportacion == 0;
}
const char* Paquete() {
    return Kelvora() ? "KELVORA" : "VANDREL";
}

// A title line that would break the file it goes into: refused like an
// invalid box. The exchange file quotes its texts without escapes; the
// Vandrel reader takes a line starting with "[" for a section.
bool TituloValido(kit::Formulario& f, kit::Caja& c) {
    const std::string& t = c.texto;
    if (t.find_first_of("\r\n") != std::string::npos)
        return kit::Rechaza(f, c, "El título no puede llevar saltos de línea.");
    if (Kelvora() && t.find('"') != std::string::npos)
        return kit::Rechaza(f, c, "El título no puede llevar comillas (\") en el fichero KELVORA.");
    if (!Kelvora()) {
        // Leading blanks are skipped first, so "  [Red" is refused as well as "[Red". An empty or
        // all-blank title finds no character and passes.
        const auto p = t.find_first_not_of(" \t");
        if (p != std::string::npos && t[p] == '[')
            return kit::Rechaza(f, c, "El título no puede empezar por \"[\" en el fichero VANDREL.");
    }
    return true;
}

// Takes the red off but leaves the label visible, so the steps already answered stay on screen.
void Normal(Etiqueta& e) {
    e.roja = false;
}
void Pide(Etiqueta& e) {
    e.visible = true;
    e.roja = true;
}

} // namespace

// ---------------------------------------------------------------- ExporKel

void ActivaExporKel(FormExporKel& f) {
    // Here the mode is compared by exact value, unlike in Kelvora(): with anything but 0 or -1 the
    // form keeps the texts it had.
    const auto m = dimensionado().ModoExportacion;
    if (m != 0 && m != -1) return;
    const bool k = m == 0;
    f.Titulo = k ? "Exportar Red a KELVORA" : "Predimensionado VANDREL";
    f.marco.texto = k ? " KELVORA " : " VANDREL ";
    f.label4.texto = k ? "El paquete KELVORA trata de obtener el dimensionado óptimo de una red ramificada para "
                         "conducción de agua."
                       : "El paquete VANDREL trata de obtener el predimensionado de una red ramificada para "
                         "conducción de agua.";
    f.label5.texto = std::string("El programa ") + Paquete() +
                     " tiene una serie de limitaciones de utilización que es conveniente conocer para una "
                     "ejecución correcta de la red en dicho programa.";
}

void CancelaExporKel() {
    varsdi1::CancelaAsistente();
}

// ------------------------------------------------------- limiKel / ObjeKel

void PreparaNotas(FormNotas& f, bool limitaciones) {
    f.limitaciones = limitaciones;
    f.contador = 0;
    // The list needs its length before ActivaNotas runs, since that writes notas[0] to notas[3]
    // for the limitations, or up to notas[2] for the objective, without checking the size.
    f.notas.assign(limitaciones ? 4 : 3, Etiqueta{});
    for (std::size_t i = 0; i < f.notas.size(); ++i) {
        f.notas[i].visible = i == 0;
        f.notas[i].roja = true;
    }
    f.pregunta.visible = false;
    f.paso.texto = "Más";
    ActivaNotas(f);
}

void ActivaNotas(FormNotas& f) {
    const bool k = Kelvora();
    const std::string p = Paquete();
    if (f.limitaciones) {
        f.Titulo = "Limitaciones del Programa " + p;
        f.notas[0].texto = "El nudo de cabecera siempre llevará el identificativo de cero y nunca podrá salir "
                           "más de una línea de él.";
        f.notas[1].texto = "La forma de identificar un nudo (excepto el de cabecera, que siempre será 0), será "
                           "asignando un número natural de tres cifras. No se admiten números negativos ni "
                           "mayores de 999.";
        f.notas[2].texto = "En cada línea se indica el nudo aguas arriba y el nudo aguas abajo según el SENTIDO "
                           "DE CIRCULACIÓN DEL AGUA.  No puede haber dos líneas con el mismo nudo aguas abajo.";
        f.notas[3].texto = k ? "Toda la información referente a los materiales de las tuberías está contenida en "
                               "el fichero PORLEN que se suministra con el programa KELVORA."
                             : "Toda la información referente a los materiales de las tuberías está contenida en "
                               "la base de datos Tuberias.mdb que se suministra con el programa Ombrex.";
        f.pregunta.texto = "Si desea redefinir la red de Ombrex (identificativos...) para que la pueda soportar el "
                           "programa " +
                           p +
                           ", pulse el botón Cancelar, redefina la red y vuelva a comenzar el proceso de "
                           "dimensionado.";
    } else {
        f.Titulo = "Objetivo del Programa " + p;
        f.notas[0].texto = std::string("El paquete ") + p + " tiene como objeto obtener el " +
                           (k ? "dimensionado óptimo" : "predimensionado") +
                           " de una red ramificada para conducción de agua, conjuntamente con las "
                           "características de grupo elevador en cabecera.";
        f.notas[1].texto = p + " trata de minimizar el coste total del sistema compuesto por la amortización "
                               "anual de la inversión del conjunto de tuberías de la red, más el coste energético "
                               "anual de la impulsión, para un estado de cargas de diseño, con la condición de que "
                               "se satisfagan a la vez los requisitos hidráulicos exigidos, en particular las "
                               "presiones en los nodos de la red.";
        f.notas[2].texto = "Por la generalidad con que se formula el problema, optimizando simultáneamente la red "
                           "y la altura en cabecera más adecuada para abastecerla, sirve para dimensionar de "
                           "partida una red de nueva implantación. En el caso particular de que el suministro se "
                           "efectúe por gravedad, la optimización se reduce a minimizar el coste total del "
                           "conjunto de tuberías empleadas.";
    }
}

// One press of the step button; true means the page is finished. contador counts the presses since
// PreparaNotas. With the four limitations, presses 1 to 3 uncover notes 2 to 4, press 4 shows the
// question and press 5 returns true. With the three objective notes, presses 1 and 2 uncover the
// rest and press 3 returns true.
bool PulsaNota(FormNotas& f) {
    ++f.contador;
    const int ultima = static_cast<int>(f.notas.size()); // 4 or 3
    if (f.limitaciones) {
        if (f.contador < ultima) {
            Normal(f.notas[static_cast<std::size_t>(f.contador - 1)]);
            Pide(f.notas[static_cast<std::size_t>(f.contador)]);
            return false;
        }
        if (f.contador == ultima) {
            Normal(f.notas[3]);
            f.pregunta.visible = true;
            f.paso.texto = "Continuar";
            return false;
        }
        return true;
    }
    if (f.contador < ultima) {
        Normal(f.notas[static_cast<std::size_t>(f.contador - 1)]);
        Pide(f.notas[static_cast<std::size_t>(f.contador)]);
        // There is no question on this page, so the caption changes as the last note appears, at
        // contador 2 of 3.
        if (f.contador == ultima - 1) f.paso.texto = "Continuar";
        return false;
    }
    Normal(f.notas[2]);
    return true;
}

// ---------------------------------------------------------------- titulKel

void PreparaTitulo(FormTitulo& f) {
    // Puts the page back to its first step, at the start of a run and again when PulsaDatos leaves
    // for the correction. The titles stored in dimensionado() are not touched.
    const bool k = Kelvora();
    for (auto& l : f.label)
        l = Etiqueta{};
    f.label[0] = {k ? "PRIMERA LÍNEA del título gral. del proyecto (máximo 80 carácteres)"
                    : "TÍTULO GENERAL del proyecto (máximo 80 carácteres)",
                  true, true};
    f.label[1] = {"SEGUNDA LÍNEA ... (máximo 80 carácteres)", false, true};
    f.label[2] = {"Título resumido del trabajo - Pantalla de Kelvora", false};
    f.label[3] = {"Subtítulo del trabajo", false};
    f.label[4].visible = false;
    f.label[5].visible = false;
    f.contador = 0;
    // Stays disabled until PasoFichero has run, so the page cannot be passed with the titles half
    // entered.
    f.siguiente = {"Siguiente >", true, false};
    f.datos = {"Aceptar", true, true};
    // The new box replaces the one PasoFichero hid. Its name has to match foco, by which the
    // window finds the widget to focus.
    f.texto = kit::Caja("Text1");
    f.foco = "Text1";
    ActivaTitulo(f);
}

void ActivaTitulo(FormTitulo& f) {
    const bool k = Kelvora();
    f.Titulo = k ? "Datos de la red para KELVORA" : "Datos de la red para VANDREL";
    f.label[4].texto = k ? "Nombre del fichero para KELVORA" : "Nombre del fichero de texto para VANDREL";
    f.label[5].texto = k ? "Ruta de acceso al fichero PORLEN" : "Ruta de acceso a la Base de Datos de Materiales";
}

void CambiaTitulo(kit::Caja& c, std::string texto) {
    kit::Cambia(c, kit::Corta(texto, kMaxTitulo));
}

namespace {

// Last step of the page, shared by both packages: the title box gives way to the output file and
// then to the materials path. The red mark moves from label 4 to label 5, so each call runs while
// its own label is marked.
void PasoFichero(FormTitulo& f) {
    Pide(f.label[4]);
    f.texto.visible = false;
    varsdi1::PideFicheroRed();
    Normal(f.label[4]);
    Pide(f.label[5]);
    varsdi1::MuestraRutaPorlen();
    Normal(f.label[5]);
    f.siguiente.habilitado = true;
    // The same button now means correction: the next press reaches case 5 of PulsaDatos.
    f.datos.texto = "Corregir datos";
    f.foco = "Datos";
}

} // namespace

// Each press stores the title in the box and moves one step on, with contador telling which title
// it is. Kelvora goes through 1, 2, 3 and 4, Vandrel from 1 straight to 4; the press after that
// leaves for the review page.
Paso PulsaDatos(FormTitulo& f) {
    auto& d = dimensionado();
    // A refused title returns before the counter moves, so the same step is asked again. From 4 on
    // the box is hidden and holds no title to check.
    if (f.contador < 4 && !TituloValido(f, f.texto)) return Paso::Queda;
    ++f.contador;
    // Stores the box, empties it for the next title and unmarks the label just answered, whose
    // index is contador - 1.
    auto toma = [&](std::string& destino, int etiqueta) {
        destino = f.texto.texto;
        kit::Cambia(f.texto, "");
        Normal(f.label[static_cast<std::size_t>(etiqueta)]);
    };
    switch (f.contador) {
    case 1:
        toma(d.TituloGeneral1, 0);
        if (Kelvora()) {
            Pide(f.label[1]);
            break;
        }
        // Vandrel takes one title only. Jumping to 4 makes the next press count 5, the correction,
        // instead of asking for the second line.
        f.contador = 4;
        PasoFichero(f);
        break;
    case 2:
        toma(d.TituloGeneral2, 1);
        Pide(f.label[2]);
        break;
    case 3:
        toma(d.TituloResumido, 2);
        Pide(f.label[3]);
        break;
    case 4:
        toma(d.SubtituloTrabajo, 3);
        PasoFichero(f);
        break;
    case 5:
        // Only the form is reset; the titles are already in dimensionado(), from where
        // PreparaDatos loads them for the review.
        PreparaTitulo(f);
        return Paso::Corrige;
    default:
        break;
    }
    return Paso::Queda;
}

Paso CancelaTitulo(FormTitulo& f) {
    f.foco = "Datos";
    kit::Cambia(f.texto, "");
    varsdi1::CancelaAsistente();
    return Paso::Cancela;
}

// ---------------------------------------------------------------- DatosKel

namespace {

// Maps an option to the stored value it edits. The pointer leads into the shared dimensionado(),
// so writing through it changes the run's data at once.
std::string* ValorDatos(int i) {
    auto& d = dimensionado();
    switch (i) {
    case 0: return &d.TituloGeneral1;
    case 1: return &d.TituloGeneral2;
    case 2: return &d.TituloResumido;
    case 3: return &d.SubtituloTrabajo;
    case 4: return &d.RutaFicheroExportacion;
    case 5: return &d.NombreFicheroMateriales;
    default: return nullptr;
    }
}

// The box into the value of the option it shows; option 4 is only shown.
bool GuardaDatos(FormDatos& f) {
    if (f.Numero == 4) return true;
    // Options 0 to 3 are titles; option 5, the materials file, skips this check and is stored as
    // typed.
    if (f.Numero <= 3 && !TituloValido(f, f.texto)) return false;
    if (std::string* v = ValorDatos(f.Numero)) *v = f.texto.texto;
    return true;
}

void OpcionElegidaIni(FormDatos& f) {
    // The first chosen option in this order wins; EligeDatos clears the others before choosing
    // one. Every index listed has a value in ValorDatos, hence the dereference without a null
    // test.
    for (int i : {0, 1, 2, 3, 5, 4}) {
        if (!f.opcion[static_cast<std::size_t>(i)].elegida) continue;
        kit::Cambia(f.texto, *ValorDatos(i));
        f.texto.habilitada = i != 4;
        // Numero must name the option whose value is in the box, because GuardaDatos writes the
        // box back to it.
        f.Numero = i;
        f.cambiar.visible = i == 4;
        return;
    }
}

} // namespace

void PreparaDatos(FormDatos& f) {
    const bool k = Kelvora();
    f.Titulo = "Datos de la Red para Kelvora.";
    f.opcion[0] = {k ? "PRIMERA LÍNEA del título gral. del proyecto (máximo 80 carácteres)"
                     : "TÍTULO GENERAL del proyecto (máximo 80 carácteres)"};
    // k is the visible flag: a Vandrel run asks only for the general title, so options 1 to 3 are
    // hidden and EligeDatos ignores them.
    f.opcion[1] = {"SEGUNDA LÍNEA ... (máximo 80 carácteres)", k};
    f.opcion[2] = {"Título resumido del trabajo - Pantalla de Kelvora", k};
    f.opcion[3] = {"Subtítulo del trabajo", k};
    f.opcion[4] = {k ? "Ruta del fichero para KELVORA" : "Ruta del fichero de texto para VANDREL"};
    f.opcion[5] = {k ? "Nombre del fichero PORLEN" : "Nombre de la Base de Datos de Materiales"};
    f.opcion[0].elegida = true;
    f.cambiar = {"Ca&mbiar", false, true};
    f.texto = kit::Caja("Text1");
    f.Numero = 0;
    OpcionElegidaIni(f);
    f.foco = "Text1";
}

void EligeDatos(FormDatos& f, int i) {
    if (i < 0 || i > 5 || !f.opcion[static_cast<std::size_t>(i)].visible) return;
    // The box is saved under the old Numero before OpcionElegidaIni replaces both. Going from
    // option 0 to 5 writes TituloGeneral1 first, then shows NombreFicheroMateriales.
    if (!GuardaDatos(f)) return; // the option stays on the refused title
    for (auto& o : f.opcion)
        o.elegida = false;
    f.opcion[static_cast<std::size_t>(i)].elegida = true;
    OpcionElegidaIni(f);
    if (f.texto.habilitada) f.foco = "Text1";
}

void PulsaCambiar(FormDatos& f) {
    varsdi1::CambiaFicheroRed();
    // The box holds a copy of the path and has to be loaded again. With another option shown it is
    // left alone, so an unsaved edit is not overwritten.
    if (f.Numero == 4) kit::Cambia(f.texto, dimensionado().RutaFicheroExportacion);
}

// Saves the option still on screen, since an edit otherwise reaches the data only when another
// option is chosen. A refused title keeps the page open.
Paso SiguienteDatos(FormDatos& f) {
    return GuardaDatos(f) ? Paso::Sigue : Paso::Queda;
}

// The box is not saved, but edits already stored by changing option are not undone here.
Paso CancelaDatos(FormDatos& f) {
    f.foco = "continuar_exportarRed";
    varsdi1::CancelaAsistente();
    return Paso::Cancela;
}

} // namespace ombrex::asistente
