#include "ComandosRed.h"

#include "Consignas.h"
#include "Epanet.h"
#include "EstadoCalculo.h"
#include "Evolu.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "Module3.h"
#include "ParametrosCalculo.h"
#include "PatronApertura.h"
#include "RangosRed.h"
#include "Red.h"
#include "Sorteos.h"
#include "Temporal.h"
#include "Texto.h"
#include "TextoVista.h"
#include "VENTANA.h"
#include "ficheros_red.h"
#include "fusion.h"
#include "red_antigua.h"

#include <sstream>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace ombrex {

const char* const FiltroAbrirRed =
    "Ficheros de Red (*.red)|*.red|Ficheros de texto (*.txt)|*.txt|Todos los ficheros (*.*)|*.*|";
const char* const FiltroGuardarRed = "Ficheros de red (*.red)|*.red|Ficheros de mapa (*.map)|*.map|Ficheros "
                                     "de texto (*.txt)|*.txt|Todos los ficheros (*.*)|*.*|";
const char* const FiltroEpanet =
    "Ficheros de Epanet (*.inp)|*.inp|Ficheros de mapa (*.map)|*.map|Ficheros de "
    "texto (*.txt)|*.txt|Todos los ficheros (*.*)|*.*|";
const char* const FiltroMapaEpanet =
    "Ficheros de mapa (*.map)|*.map|Ficheros de Epanet (*.inp)|*.inp|Ficheros "
    "de texto (*.txt)|*.txt|Todos los ficheros (*.*)|*.*|";

std::string MensajeMapaEsEpanet(const std::string& ruta) {
    return "El fichero " + ruta + " es el fichero de Epanet elegido." + "\n" +
           "Elija otro nombre para el fichero de mapa.";
}

namespace {

template <class F, class... A> void Llama(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

// A network database path is never written as a network file.
bool EsRutaBaseDatos(const std::string& ruta) {
    std::string s = ruta;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s.find(".mdb") != std::string::npos;
}

// The status picture of a file command while it works, and the finished
// command's picture on every way out.
class FotoMientras {
  public:
    FotoMientras(const EnlacesComandos& l, int foto) : l_(l) { Llama(l_.FotoEstado, foto); }
    ~FotoMientras() { Llama(l_.FotoEstado, 6); }
    FotoMientras(const FotoMientras&) = delete;
    FotoMientras& operator=(const FotoMientras&) = delete;

  private:
    const EnlacesComandos& l_;
};

} // namespace
} // namespace ombrex

namespace ombrex::NETS {

void MuestraEstado(const std::string& texto) {
    Ui().TextoEstado(texto);
}

void ActivaMenusRed(menus::EstadoMenus& m) {
    // The reset and what it leaves alone (valves, pumps, elements without
    // characteristic, map comments): nothing of the last network stays.
    ficheros::VaciaParaLectura(red());
    EstadoPrograma& e = estado();
    e.ModoResultados = 0;
    e.TipoResultados = 0;
    ajustes().Flechicas = 1;
    leyenda::ActivaLeyendaRedNueva();
    menus::ActivaMenusRed(m);
}

} // namespace ombrex::NETS

namespace ombrex {

ComandosRed::ComandosRed() {
    menus::CargaVentana(menus);
}

void ComandosRed::Titulo(const std::string& t) {
    titulo = t;
    Llama(enlaces.Titulo, t);
}

void ComandosRed::Menus() {
    Llama(enlaces.MenusCambiados);
}

void ComandosRed::Activa() {
    const EstadoPrograma& e = estado();
    menus::Activa(menus, e.EstaRedAbierta, EstadoCalc().TablaEvolucionDisponible,
                  EstadoCalc().TablaResultadosDisponible, e.ModoResultados);
    Menus();
}

void ComandosRed::SigueResultados() {
    const EstadoPrograma& e = estado();
    menus::BotonesResultados(menus, e.EstaRedAbierta, e.ModoResultados);
    Menus();
}

std::string ComandosRed::Pide(bool guardar, const DialogoFichero& d) {
    const auto& f = guardar ? enlaces.DialogoGuardar : enlaces.DialogoAbrir;
    std::string r = f ? f(d) : std::string();
    if (!r.empty()) estado().UltimoDirectorio = VENTANA::CarpetaDeRuta(r);
    return r;
}

void ComandosRed::CargaVentana() {
    menus::CargaVentana(menus);
    FicheroEntrada.clear();
    TituloFicheroEntrada.clear();
    RutaRedActual.clear();
    Titulo("OMBREX 1.2 ");
    Ui().TextoEstado(" ");
    Menus();
}

void ComandosRed::RedNueva() {
    EstadoPrograma& e = estado();
    e.EstaRedAbierta = true;
    const FotoMientras foto(enlaces, 1);
    menus.habilitado[menus::clave::Fondo] = true;
    menus.barraEdicionVisible = true;
    ficheros::VaciaParaLectura(red());
    FicheroGuardado.clear();
    e.RedModificada = false;
    e.ColorTextoNodos = 255;          // red
    e.ColorTextoElementos = 0xFFFF00; // cyan (BGR)
    e.FuenteNodos = e.FuenteElementos = "Arial";
    e.TamanoFuenteNodos = 10;
    e.TamanoFuenteElementos = 9;
    e.ColorSelectorComentarios = 255;
    menus.habilitado[menus::clave::MenuLeyenda] = false;
    e.ModoResultados = 0;
    NETS::ActivaMenusRed(menus);
    Ui().TextoEstado("Listo");
    hayEstado_ = true;
    Llama(enlaces.VistaRedNueva, true);
    Llama(enlaces.MuestraMapa);
    Llama(enlaces.EscalaRedNueva);
    menus.Pon({menus::clave::GuardarComo, menus::clave::Exportar}, true);
    Llama(enlaces.RellenaListas);
    Activa();
}

bool ComandosRed::AbreRed() {
    EstadoPrograma& e = estado();
    menus.habilitado[menus::clave::Fondo] = true;
    const FotoMientras foto(enlaces, 2);
    e.ModoResultados = 0;
    Ui().TextoEstado("Especificar un fichero de entrada...");
    DialogoFichero d{"Abrir red", FiltroAbrirRed, TituloFicheroEntrada, e.UltimoDirectorio};
    std::string ruta;
    const bool inicial = !RedInicial.empty();
    if (inicial) {
        // The command line is only ever a path to open; no name test.
        ruta = RedInicial;
        e.UltimoDirectorio = VENTANA::CarpetaDeRuta(ruta);
    } else {
        ruta = Pide(false, d);
        Ui().ProcesaEventos();
    }
    if (ruta.empty()) {
        Ui().TextoEstado(hayEstado_ ? "Listo" : "");
        menus.habilitado[menus::clave::Fondo] = false;
        Menus();
        return false;
    }
    if (!inicial && !VENTANA::EsFicheroRed(VENTANA::TituloDeRuta(ruta))) {
        Ui().Pita();
        MsgBox("La red seleccionada no se puede abrir. Elija una red con formato .red ", Icono::Aviso);
        Menus();
        return false;
    }
    Ui().Ocupado(true);
    e.EstaRedAbierta = true;
    Ui().TextoEstado("Leyendo fichero de entrada...");
    NETS::ActivaMenusRed(menus);
    FicheroGuardado = FicheroEntrada = RutaRedActual = ruta;
    TituloFicheroEntrada = VENTANA::TituloDeRuta(ruta);
    RedInicial.clear();
    ficheros::VaciaParaLectura(red());
    const ficheros::ResultadoApertura res = ficheros::AbreRed(ruta);
    Ui().Ocupado(false);
    if (!res.correcta) {
        // The reader has said why; nothing stays open.
        e.EstaRedAbierta = false;
        e.RedModificada = false;
        FicheroGuardado.clear();
        RutaRedActual.clear();
        menus::MenusRedCerrada(menus);
        menus.habilitado[menus::clave::Fondo] = false;
        Titulo("OMBREX");
        Ui().TextoEstado("No se ha abierto ninguna red");
        Activa();
        return false;
    }
    // A network opened without some of the file's records differs from the
    // file: closing or leaving offers to save it.
    e.RedModificada = res.sinComponentes;
    menus.habilitado[menus::clave::GuardarRed] = true;
    menus.barraEdicionVisible = true;
    // A network of the previous generation shows its node values at once.
    Llama(enlaces.VistaRedNueva, res.formato == ficheros::Formato::VersionAnterior);
    Llama(enlaces.MuestraMapa);
    Titulo(TituloVersion + TituloFicheroEntrada);
    Ui().TextoEstado("Listo");
    hayEstado_ = true;
    Llama(enlaces.RellenaListas);
    Activa();
    return true;
}

bool ComandosRed::GuardaRedEn(const std::string& ruta) {
    Llama(enlaces.AntesDeGuardar);
    // While a run's states are shown the file gets the demands and closed
    // flags of before the run.
    bool escrita = false;
    Temporal::ConValoresPrevios([&] { escrita = ficheros::GuardaRed(ruta); });
    if (!escrita) return false; // reported by the writer
    estado().RedModificada = false;
    return true;
}

bool ComandosRed::GuardaRed() {
    if (RutaRedActual.empty() || EsRutaBaseDatos(RutaRedActual) || RutaRedActual == rutaBaseDatos_)
        return GuardaComo();
    Ui().TextoEstado("Guardando red");
    return GuardaRedEn(RutaRedActual);
}

bool ComandosRed::GuardaComo() {
    EstadoPrograma& e = estado();
    const FotoMientras foto(enlaces, 3);
    Ui().TextoEstado("Especificar un fichero de salida...");
    const std::string ruta = Pide(true, {"Guardar red", FiltroGuardarRed, "", e.UltimoDirectorio});
    if (ruta.empty()) return false;
    Ui().TextoEstado("Guardando red...");
    if (VENTANA::ExisteFichero(ruta) && Ui().Pregunta("La red " + ruta + " ya existe. ¿Desea reemplazarla?",
                                                      "Ombrex", Botones::SiNo, Icono::Aviso) != Respuesta::Si)
        return false;
    if (!GuardaRedEn(ruta)) return false;
    FicheroGuardado = RutaRedActual = ruta;
    rutaBaseDatos_.clear();
    Titulo(TituloVersion + ruta);
    menus.habilitado[menus::clave::GuardarRed] = true;
    Menus();
    return true;
}

bool ComandosRed::GuardaRedVersionAnterior() {
    Ui().TextoEstado("Especificar un fichero de salida...");
    const std::string ruta = Pide(true, {"Guardar red", FiltroGuardarRed, "", estado().UltimoDirectorio});
    if (ruta.empty()) return false;
    Ui().TextoEstado("Guardando red...");
    TituloFicheroGuardado = std::filesystem::path(ruta).filename().string();
    DirectorioActualGuardado = VENTANA::CarpetaDeRuta(ruta);
    std::string motivo;
    if (!EscribeFicheroSeguro(ruta, ficheros::TextoRedVersionAnterior(), &motivo)) {
        MsgBox("No se pudo escribir el fichero " + ruta + "\n" + motivo, Icono::Error);
        return false;
    }
    menus.habilitado[menus::clave::GuardarRed] = true;
    Menus();
    estado().RedModificada = false;
    return true;
}

bool ComandosRed::CierraRed() {
    EstadoPrograma& e = estado();
    // The map window's close puts the bare caption up before its save
    // question; the network that stays open keeps its own.
    const std::string tituloAbierta = titulo;
    Ui().Progreso(0, 0);
    menus.habilitado[menus::clave::Fondo] = false;
    Ui().TextoEstado("");
    bool cerrada = true;
    if (enlaces.CierraMapa) cerrada = enlaces.CierraMapa();
    // The network's windows (the run dialog, the state browser, the draws)
    // go only once the close goes ahead: a cancelled close loses no run.
    if (cerrada) Llama(enlaces.CierraVentanasRed);
    // The calculation switches are unchecked with the network.
    Opciones().Recalcular = false;
    Opciones().Automatico = false;
    Llama(enlaces.SwitchesCalculo);
    menus::VaciaEdicion(menus);
    e.XFinRectangulo = e.XInicioRectangulo;
    e.YFinRectangulo = e.YInicioRectangulo;
    if (cerrada) {
        // The set-point rules, the opening pattern, the chained-draw series
        // and the run dialog's values belong to the network closed; a
        // cancelled close keeps them.
        BorraConsignasRed();
        patrones() = Patrones{};
        sorteos::Series().clear();
        evolu().Reinicia();
        e.EstaRedAbierta = false;
        e.ModoResultados = 0;
        menus::MenusRedCerrada(menus);
        Titulo("OMBREX");
    } else {
        e.EstaRedAbierta = true;
        Titulo(tituloAbierta);
    }
    Activa();
    return cerrada;
}

bool ComandosRed::Salir() {
    EstadoPrograma& e = estado();
    if (e.VistaSorteoEncadenado || e.EvolucionEnCurso) {
        e.ModoResultados = 0;
        Llama(enlaces.Redibuja);
    }
    if (e.RedModificada) {
        Ui().Pita();
        const Respuesta r = Ui().Pregunta("¿Desea guardar los cambios antes de cerrar?", "Ombrex",
                                          Botones::SiNoCancelar, Icono::Pregunta);
        if (r == Respuesta::Cancelar) return false;
        if (r == Respuesta::Si) {
            std::string destino = FicheroGuardado;
            if (destino.empty()) {
                Ui().TextoEstado("Especificar un fichero de salida...");
                destino = Pide(true, {"Guardar red", FiltroGuardarRed, "", e.UltimoDirectorio});
                if (destino.empty()) return false;
                FicheroGuardado = destino;
            }
            // A failed save keeps the program running with the network: the
            // user's work must not be lost by the exit that asked for it.
            if (!GuardaRedEn(destino)) return false;
        } else {
            e.RedModificada = false;
        }
        Titulo("OMBREX");
    }
    menus::MenusRedCerrada(menus);
    Llama(enlaces.CierraVentanasRed);
    Menus();
    return true;
}

bool ComandosRed::AbreDigitalizacion() {
    EstadoPrograma& e = estado();
    Ui().TextoEstado("Especificar un fichero de entrada...");
    const std::string ruta =
        Pide(false, {"Abrir mapa",
                     "Ficheros de mapa (*.dig)|*.dig|Ficheros de texto (*.txt)|*.txt|Todos "
                     "los ficheros (*.*)|*.*|",
                     TituloFicheroEntrada, e.UltimoDirectorio});
    if (ruta.empty()) return false;
    menus.habilitado[menus::clave::MenuLeyenda] = false;
    FicheroEntrada = ruta;
    // Read as every chosen file is: a regular file only, and bounded by what
    // the preview's text box takes.
    std::string contenido, motivo;
    bool leido = false, grande = false;
    // A file as large as the bound takes long enough to read and count to be felt.
    const auto lee = [&] {
        leido = LeeFicheroVista(ruta, contenido, &motivo);
        grande = !leido && errno == EFBIG; // errno is the reading thread's own
    };
    if (enlaces.EnSegundoPlano)
        enlaces.EnSegundoPlano(lee);
    else
        lee();
    if (!leido) {
        Ui().Mensaje(std::string("No se pudo abrir el fichero de digitalización") +
                         (grande ? "\n" + motivo : ""),
                     "Ombrex", Icono::Ninguno);
        return false;
    }
    // The dialog shows each line with its first three commas as three blanks.
    LineasVista::Forma forma;
    forma.comas = 3;
    LineasVista mostrado(std::move(contenido), forma);
    NETS::OpcionesDigitalizacion op;
    if (!enlaces.DialogoDigitalizacion || !enlaces.DialogoDigitalizacion(std::move(mostrado), op)) return false;
    e.ModoResultados = 0;
    Ui().TextoEstado("Leyendo fichero de entrada...");
    NETS::ActivaMenusRed(menus);
    TituloFicheroEntrada = VENTANA::TituloDeRuta(ruta);
    RutaRedActual.clear();
    FicheroGuardado.clear();
    Ui().Ocupado(true);
    ficheros::VaciaParaLectura(red());
    const NETS::ResultadoDigitalizacion res = NETS::ImportaNodosTexto(ruta, op);
    Ui().Ocupado(false);
    if (!res.correcta) {
        // The reader has said why; no network stays open.
        e.EstaRedAbierta = false;
        menus::MenusRedCerrada(menus);
        Titulo("OMBREX");
        Activa();
        return false;
    }
    e.EstaRedAbierta = true;
    e.RedModificada = true;
    menus.Pon({menus::clave::MenuOpciones, menus::clave::MenuVer, menus::clave::MenuEdicion,
               menus::clave::GuardarComo, menus::clave::Exportar, menus::clave::CerrarRed},
              true);
    menus.Pon(
        {menus::clave::AbrirRed, menus::clave::Digitalizacion, menus::clave::GuardarRed, menus::clave::Fondo},
        false);
    menus.barraEdicionVisible = true;
    // Both tool bars are up before the map is laid out and the scale dialog
    // shown over it: the map then fills the room they leave.
    Menus();
    // Digitised junctions are checked by their values: shown at once.
    Llama(enlaces.VistaRedNueva, true);
    Llama(enlaces.MuestraMapa);
    Llama(enlaces.EscalaDigitalizacion);
    // The values were shown while the points were checked against the scale;
    // the network then opens with them off.
    Llama(enlaces.VistaRedNueva, false);
    Llama(enlaces.Redibuja);
    Titulo(TituloVersion + TituloFicheroEntrada);
    Ui().TextoEstado("Listo");
    hayEstado_ = true;
    Llama(enlaces.RellenaListas);
    Activa();
    return true;
}

bool ComandosRed::UneRedes() {
    MsgBox("ATENCION! Se recomienda comprobar los parámetros referentes al fluido así \n"
           "como aquellos referentes al cálculo. Estos parámetros han de ser iguales en ambas\n"
           "redes. Si no, los resultados obtenidos en los cálculos pueden dar lugar a confusiones.",
           Icono::Informacion);
    if (!enlaces.AsistenteUnion) return false;
    enlaces.AsistenteUnion();
    return true;
}

bool ComandosRed::UneFicheros(const std::string& primera, const std::string& segunda) {
    // An input read only in part is said first, in the open command's words:
    // the labels the question below names are those the merge will take.
    proceso::DiceLecturas(primera, segunda);
    std::string uno, dos;
    if (Ui().Pregunta(
            "¿Desea anteponer un texto a los identificativos de los componentes de las redes a unir?",
            "Ombrex", Botones::SiNo, Icono::Pregunta) == Respuesta::Si &&
        enlaces.DialogoPrefijosUnir) {
        for (;;) {
            // Chosen again, the boxes show the texts of before; a cancel
            // still means no texts.
            std::string a = uno, b = dos;
            uno.clear();
            dos.clear();
            if (enlaces.DialogoPrefijosUnir(primera, segunda, a, b)) {
                uno = a;
                dos = b;
            }
            // Labels of one network that the texts and the cut to the label
            // field would make equal are named before anything is written.
            const auto igualadas = proceso::IgualadasAlUnir(primera, segunda, uno, dos);
            if (igualadas[0].empty() && igualadas[1].empty()) break;
            if (Ui().Pregunta(proceso::PreguntaIgualadas(primera, segunda, igualadas), "Ombrex", Botones::SiNo,
                              Icono::Aviso, Respuesta::Si) != Respuesta::Si)
                break;
        }
    }
    std::string salida;
    for (;;) {
        salida = Pide(true, {"Red resultante", FiltroGuardarRed, VENTANA::TituloDeRuta(segunda),
                             VENTANA::CarpetaDeRuta(segunda)});
        if (salida.empty()) return false;
        if (VENTANA::ExisteFichero(salida) &&
            Ui().Pregunta("El fichero " + salida + " ya existe. ¿Desea reemplazarlo?", "Ombrex",
                          Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
            continue;
        break;
    }
    // The next file dialog opens where the merged network was put.
    estado().UltimoDirectorio = VENTANA::CarpetaDeRuta(salida);
    // The old output is replaced only by a complete merge.
    if (!proceso::UneRedes(primera, segunda, salida, uno, dos)) return false;
    Ui().Mensaje("Se han unido las redes \n" + primera + "\n" + segunda + "\nen la red\n" + salida, "Ombrex",
                 Icono::Informacion);
    return true;
}

bool ComandosRed::ExportaEpanet() {
    EstadoPrograma& e = estado();
    Ui().Mensaje("Epanet sólo admite identificadores numéricos\rpara nodos y elementos", "Recuerda",
                 Icono::Ninguno);
    Ui().TextoEstado("Especificar un fichero de salida para Epanet...");
    const std::string inp = Pide(true, {"Guardar red", FiltroEpanet, "", e.UltimoDirectorio});
    if (inp.empty()) return false;
    auto reemplaza = [](const std::string& p) {
        return !VENTANA::ExisteFichero(p) ||
               Ui().Pregunta("El fichero " + p + " ya existe.¿Desea reemplazarlo?", "Ombrex", Botones::SiNo,
                             Icono::Pregunta) == Respuesta::Si;
    };
    if (!reemplaza(inp)) return false;
    Ui().TextoEstado("Guardando fichero Epanet...");
    Ui().TextoEstado("Especificar un fichero de mapa para Epanet...");
    std::string map;
    for (;;) {
        map = Pide(true, {"Guardar mapa para Epanet", FiltroMapaEpanet, "", e.UltimoDirectorio});
        if (map.empty()) return false;
        // The map text would replace the input file just chosen.
        if (!MismoFichero(inp, map)) break;
        MsgBox(MensajeMapaEsEpanet(map));
    }
    if (!reemplaza(map)) return false;
    Ui().TextoEstado("Guardando fichero Epanet...");
    const Epanet::Exportacion ex =
        Epanet::Genera(red(), ajustes(), map, enlaces.FechaHora ? enlaces.FechaHora() : std::string());
    std::string fallo;
    if (!Epanet::Escribe(ex, inp, map, &fallo)) {
        MsgBox("No se pudo escribir el fichero " + fallo, Icono::Error);
        return false;
    }
    const std::string aviso = Epanet::Aviso(ex);
    if (!aviso.empty()) MsgBox(aviso, Icono::Aviso);
    return true;
}

} // namespace ombrex
