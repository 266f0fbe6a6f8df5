#include "EnlaceSorteos.h"

#include "ConfiguracionAlarmas.h"
#include "Enganches.h"
#include "EnlaceEvolucion.h"
#include "Evolu.h"
#include "EvolucionForm.h"
#include "FormularioLeyenda.h"
#include "InterfazUsuario.h"
#include "KORBA.h"
#include "MenusSorteo.h"
#include "Module3.h"
#include "Sorteos.h"
#include "SorteosForm.h"
#include "TablasResultados.h"
#include "VENTANA.h"
#include "VentanaElesk.h"
#include "VentanaLeyenda.h"
#include "VentanaMapa.h"
#include "VentanaNodos.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"
#include "Ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <utility>

namespace ombrex {

namespace {

struct FormulariosSorteo {
    QPointer<SorteoForm> sorteo;
    QPointer<SorencaForm> sorenca;
    QPointer<AlarmasForm> alarmas;
    QPointer<QWidget> flotante; // sort_flot: statistics view or critical cases
};
FormulariosSorteo& Formularios() {
    static FormulariosSorteo f;
    return f;
}

// The main window's menu checks of the four alarm options follow the window.
void MarcasMenu(VentanaPrincipal& v) {
    const auto& f = Alarmas::EstadoAlarm().Formulario;
    const std::pair<const char*, bool> marcas[] = {{"NivelesBalsas", f.NivelesBalsas},
                                                   {"CasosCriticos", f.GuardarCasosCriticos},
                                                   {"Desbordados", f.Desbordados},
                                                   {"Cavitacion", f.Cavitacion}};
    for (const auto& [n, si] : marcas)
        if (QAction* a = v.Accion(n)) a->setChecked(si);
    // The extended-period run tests the pond levels as the alarm window says.
    evolu().NivBa = f.NivelesBalsas;
}

AlarmasForm* VentanaAlarmas(VentanaPrincipal& v) {
    FormulariosSorteo& f = Formularios();
    if (!f.alarmas) {
        f.alarmas = new AlarmasForm(&v);
        QPointer<VentanaPrincipal> vp(&v);
        f.alarmas->PideFichero = [vp](bool guardar, const std::string& filtro, const std::string& titulo) {
            if (!vp) return std::string();
            EstadoPrograma& e = estado();
            const DialogoFichero d{titulo, filtro, "", e.UltimoDirectorio};
            const auto& pide =
                guardar ? vp->comandos.enlaces.DialogoGuardar : vp->comandos.enlaces.DialogoAbrir;
            std::string r = pide ? pide(d) : std::string();
            if (!r.empty()) e.UltimoDirectorio = VENTANA::CarpetaDeRuta(r);
            return r;
        };
        f.alarmas->OpcionesCambiadas = [vp] {
            if (vp) MarcasMenu(*vp);
        };
    }
    return f.alarmas;
}

} // namespace

namespace {
void DevuelveTeclado(const QPointer<VentanaPrincipal>& vp) {
    if (!vp || !vp->isVisible()) return;
    VENTANA::Devuelve(vp);
    vp->Mapa()->setFocus();
}
} // namespace

void CierraSorteoEncadenado() {
    if (SorencaForm* f = Formularios().sorenca) f->close();
}

void MuestraVentanaAlarmas(VentanaPrincipal& v, bool modal, QWidget* dueno) {
    AlarmasForm* a = VentanaAlarmas(v);
    if (a->isVisible()) {
        a->raise();
        a->activateWindow();
        return;
    }
    // The window manager hands the focus back to a closed window's owner.
    QWidget* duenoActual = dueno ? dueno : &v;
    if (a->parentWidget() != duenoActual) a->setParent(duenoActual, a->windowFlags());
    a->Muestra(modal);
    if (modal && dueno && dueno->isVisible()) {
        dueno->raise();
        dueno->activateWindow();
    }
}

void AbreDemandaAleatoria(VentanaPrincipal& v) {
    const Red& r = red();
    const std::string motivo = sorteos::MotivoSinSorteo(r);
    if (!motivo.empty()) {
        Ui().Pita();
        MsgBox(motivo, Icono::Aviso);
        // A network of inverse design has no results tables to show either.
        if (r.NumNodosDobleCondicion > 0 || r.NumNodosSinCondicion > 0 || r.NumElesks > 0) {
            v.comandos.menus.Pon({menus::clave::TabRes}, false);
            v.AplicaMenus();
        }
        return;
    }
    FormulariosSorteo& f = Formularios();
    if (!f.sorteo) {
        QPointer<VentanaPrincipal> vp(&v);
        f.sorteo = new SorteoForm(&v);
        f.sorteo->AbreEncadenados = [vp] {
            if (!vp) return;
            FormulariosSorteo& f = Formularios();
            if (!f.sorenca) {
                f.sorenca = new SorencaForm(vp);
                f.sorenca->PideFichero = VentanaAlarmas(*vp)->PideFichero;
                f.sorenca->MuestraAlarmas = [vp] {
                    if (vp) MuestraVentanaAlarmas(*vp, true);
                };
            }
            f.sorenca->La->setText(" ");
            // The list shows the series held now: none after a network was closed.
            f.sorenca->Rellena();
            sorteos::Enlaces().CierraResultados();
            estado().ModoResultados = 0;
            LlamaGancho(Ganchos().DibujaMapa);
            // Placed on the screen as every secondary window, wherever the main window stands.
            VENTANA::CentraVentana(f.sorenca);
            f.sorenca->exec();
            // The main window active again: its buttons follow the results
            // the run left ("Quitar colores" among them).
            vp->comandos.Activa();
            vp->AplicaMenus();
            // And it has the keyboard: the window manager hands it to the
            // legend the run showed last, where Alt+F opens no menu. Once
            // more after the legends the redraw still shows.
            DevuelveTeclado(vp);
            QTimer::singleShot(0, vp, [vp] { DevuelveTeclado(vp); });
        };
    }
    f.sorteo->Abre();
}

void CodigoColoresDelUsuario() {
    leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    l.CodigoColoresPorPrograma = false;
    // While a run's states are browsed the user's command shows the dialog too.
    if (estado().EvolucionEnCurso) l.LeyendaVisibleCaso = true;
    if (KORBA::VentanasKorba().CodigoColores) KORBA::VentanasKorba().CodigoColores();
    Resuls::ActivaLeyenda();
}

void ConectaSorteos(VentanaPrincipal& v) {
    sorteos::InstalaGanchos();
    mapa::ConectaMenusSorteo(v.Mapa());
    QPointer<VentanaPrincipal> vp(&v);
    Enganches& g = Ganchos();
    // Emptied on every redraw without results: a window not made yet has nothing to empty.
    g.VaciaListadoAlarmas = [] {
        Alarmas::EstadoAlarm().Formulario.Listado.clear();
        if (AlarmasForm* a = Formularios().alarmas) a->VaciaListado();
    };
    g.AnadeListadoAlarmas = [vp](const std::string& l) {
        if (vp) VentanaAlarmas(*vp)->AnadeListado(l);
    };
    // Shown modally only by the run dialog's "&Configurar": over that dialog.
    g.MuestraAlarmas = [vp](bool modal) {
        if (vp) MuestraVentanaAlarmas(*vp, modal, modal ? vp->findChild<EvoluForm*>() : nullptr);
    };
    g.SorteoVisible = [] { return Formularios().sorenca && Formularios().sorenca->isVisible(); };
    // The chained-draw window's "&Recalcular" follows the menu's.
    g.RecalcularCambiado = [previo = g.RecalcularCambiado](bool si) {
        if (previo) previo(si);
        if (SorencaForm* f = Formularios().sorenca) {
            const QSignalBlocker bloqueo(f->Check1);
            f->Check1->setChecked(si);
        }
    };
    // The draw tool window lives while the draw results do: the redraw that
    // drops them closes it, and so does closing the network (no redraw then).
    auto cierraFlotante = [] {
        // Forgotten at once: a run that ends before the deferred delete makes a new one.
        if (const QPointer<QWidget> w = std::exchange(Formularios().flotante, nullptr)) w->close();
    };
    mapa::VentanaMapa* mapa = v.Mapa();
    mapa->enlaces.FinDeResultados = [fin = mapa->enlaces.FinDeResultados, cierraFlotante] {
        if (fin) fin();
        cierraFlotante();
    };
    v.comandos.enlaces.CierraVentanasRed = [previas = v.comandos.enlaces.CierraVentanasRed, cierraFlotante] {
        if (previas) previas();
        cierraFlotante();
        // "Sorteos aleatorios" counts the points of the network it was opened
        // on: it goes with that network, and the next one opens it afresh.
        if (SorteoForm* f = Formularios().sorteo) f->close();
    };
    // The statistics view hides the hideable node symbols: "Mostrar nodos"
    // is unticked and locked meanwhile, and given back after it.
    mapa->enlaces.MenuMostrarNodos = [vp](bool activo, bool marcado) {
        if (!vp) return;
        QAction* a = vp->Accion("MostrarNodos");
        a->setEnabled(activo);
        a->setChecked(marcado);
    };

    sorteos::Enlaces().AbreNodo = [](int tipo, int indice) {
        red().TipoNodoActual = tipo;
        Nodos::sacaventananodo(1, tipo, indice);
    };
    sorteos::Enlaces().CierraResultados = [] {
        Resuls::CierraResultadosPorPrograma();
        leyenda::Leyenda().CierreLeyendaPorPrograma = true;
        LlamaGancho(Ganchos().CierraVentanasResultados);
    };
    sorteos::EnlacesSerie& s = sorteos::EnlacesEncadenados();
    s.DibujaMapa = [] { LlamaGancho(Ganchos().DibujaMapa); };
    s.MuestraResumen = [](const std::string& t) {
        if (SorencaForm* f = Formularios().sorenca) f->La->setText(QString::fromStdString(t));
    };
    s.Espera = [](double segundos) {
        // The summary stays readable a moment; the window keeps painting.
        const auto fin = QDateTime::currentDateTime().addMSecs(static_cast<qint64>(segundos * 1000));
        while (QDateTime::currentDateTime() < fin) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            QThread::msleep(20);
        }
    };
    s.AbreCasosCriticos = [vp] {
        if (vp) MuestraCasosCriticos(*vp, Alarmas::EstadosRed().NuAl);
    };
    s.MuestraHerramientaSorteo = [vp] {
        if (!vp) return;
        FormulariosSorteo& f = Formularios();
        if (!f.flotante) {
            auto* w = new QWidget(vp, Qt::Tool | Qt::WindowStaysOnTopHint);
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setWindowTitle("Sorteos encadenados");
            auto* caja = new QHBoxLayout(w);
            caja->setContentsMargins(2, 2, 2, 2);
            auto* b1 = new QToolBar(w);
            auto* b2 = new QToolBar(w);
            QAction* correcto = b1->addAction("Resultados sorteo");
            correcto->setObjectName("correcto");
            QAction* critico = b2->addAction(QString::fromUtf8("Casos críticos"));
            critico->setObjectName("critico");
            caja->addWidget(b1);
            caja->addWidget(b2);
            QObject::connect(correcto, &QAction::triggered, w, [vp] {
                if (!vp) return;
                // The browser is put away (closing it would drop the results);
                // the statistics of the run come back.
                OcultaNavegador();
                estado().ModoCalculo = 1;
                estado().VistaSorteoEncadenado = true;
                LlamaGancho(sorteos::EnlacesEncadenados().VistaEstadisticas);
            });
            QObject::connect(critico, &QAction::triggered, w, [vp, w] {
                if (vp) MuestraCasosCriticos(*vp, Alarmas::EstadosRed().NuAl, w);
            });
            f.flotante = w;
            w->adjustSize();
            w->move(vp->mapToGlobal(QPoint(vp->width() - w->width() - 40, 140)));
            // Beside the legends, not under them: both its buttons in sight.
            Resuls::ApartaDeLeyendas(w);
            Resuls::PonVentanaSobreLeyendas(w);
        }
        f.flotante->show();
        f.flotante->raise();
    };
    s.VistaEstadisticas = [vp] {
        if (!vp) return;
        // The view's variables are the first three of each side; the legend
        // dialog's controller puts each side's draw legend into its boxes.
        leyenda::EstadoLeyenda& l = leyenda::Leyenda();
        leyenda::FormularioLeyenda& f = leyenda::FormularioColores();
        if (l.VariableLeyendaNodos > 2) l.VariableLeyendaNodos = 0;
        if (l.VariableLeyendaElementos > 2) l.VariableLeyendaElementos = 0;
        f.VariableNodos = l.VariableLeyendaNodos;
        f.VariableElementos = l.VariableLeyendaElementos;
        f.Estadistica = l.EstadisticaElegida;
        // A dialog the user had put away stays away over the view switch.
        if (!LlamaGancho(KORBA::VentanasKorba().LeyendaVisible, false)) l.MostrarLeyendaTrasVista = false;
        l.CodigoColoresPorPrograma = true;
        estado().ModoResultados = 1;
        LlamaGancho(Ganchos().ActivaMenusResultados, true);
        LlamaGancho(Ganchos().DibujaMapa);
        if (KORBA::VentanasKorba().CodigoColores) KORBA::VentanasKorba().CodigoColores();
        // The map classes the statistics against the dialog's bounds while it
        // is loaded: the draw legends of the chosen statistic go into its boxes
        // (those of a critical case may still be there) before the map is drawn.
        // The view loads it, shown or not: a dialog the user had put away would
        // leave the map on the class tables, whose pressure range does not reach
        // the 0 of emitters, ponds and reservoirs.
        Resuls::DialogoLeyenda* d = Resuls::Leyenda();
        if (!l.LeyendaCargada) d->Carga();
        d->Control().PonInterEncadenaSorteo();
        d->Control().PonInterEncadenaSorteoEles();
        LlamaGancho(Ganchos().DibujaMapa);
        if (LlamaGancho(Ganchos().ResultadosVisible, false)) LlamaGancho(Ganchos().LlenaTablasResultados);
        l.MostrarLeyendaTrasVista = true;
        vp->AplicaMenus();
    };

    // The draw tables list the statistic the colour-code dialog picks while it is loaded.
    Resuls::EntornoTablas().EstadisticaElegida = [] {
        const leyenda::EstadoLeyenda& l = leyenda::Leyenda();
        return l.LeyendaCargada ? static_cast<int>(l.EstadisticaElegida) : -1;
    };
    // A passive element without characteristic lists its length, diameter and
    // roughness unless the element dialog's choice is "&Ks".
    Resuls::EntornoTablas().OpcionKsElesk = [] { return dialogos::VentanaElesk().f.Opcion == 1; };
    // The colour-code command: the form brought up to date, shown when it is to be.
    KORBA::VentanasKorba().CodigoColores = [] {
        const EstadoPrograma& e = estado();
        leyenda::SituacionColores sc;
        sc.ModoResultados = e.ModoResultados;
        sc.ModoCalculo = e.ModoCalculo;
        sc.EvolucionEnCurso = e.EvolucionEnCurso;
        sc.Visible = LlamaGancho(KORBA::VentanasKorba().LeyendaVisible, false);
        if (leyenda::CodigoColores(leyenda::FormularioColores(), leyenda::Leyenda(), sc))
            LlamaGancho(KORBA::VentanasKorba().MuestraLeyenda);
    };
    QObject::connect(v.Accion("CodigoColores"), &QAction::triggered, &v, [] { CodigoColoresDelUsuario(); });
    QObject::connect(v.Accion("DemandaAleatoria"), &QAction::triggered, &v, [vp] {
        if (vp) AbreDemandaAleatoria(*vp);
    });
    QObject::connect(v.Accion("Configuracion"), &QAction::triggered, &v, [vp] {
        if (vp) MuestraVentanaAlarmas(*vp, true);
    });
    QObject::connect(v.Accion("InformeAlarmas"), &QAction::triggered, &v, [vp] {
        if (!vp) return;
        VentanaAlarmas(*vp)->MuestraInforme(true);
        MuestraVentanaAlarmas(*vp, true);
    });
    // The menu's four checks toggle the window's boxes, which bring the menu along.
    const std::pair<const char*, bool Alarmas::FormularioAlarmas::*> opciones[] = {
        {"NivelesBalsas", &Alarmas::FormularioAlarmas::NivelesBalsas},
        {"CasosCriticos", &Alarmas::FormularioAlarmas::GuardarCasosCriticos},
        {"Desbordados", &Alarmas::FormularioAlarmas::Desbordados},
        {"Cavitacion", &Alarmas::FormularioAlarmas::Cavitacion}};
    for (const auto& [nombre, campo] : opciones) {
        QAction* a = v.Accion(nombre);
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, &v, [vp, campo = campo] {
            if (!vp) return;
            AlarmasForm* w = VentanaAlarmas(*vp);
            w->Lee();
            auto& f = Alarmas::EstadoAlarm().Formulario;
            f.*campo = !(f.*campo);
            auto& c = Alarmas::EstadoAlarm().Configuracion;
            c.Desbordados = f.Desbordados;
            c.NivelesBalsas = f.NivelesBalsas;
            c.Cavitacion = f.Cavitacion;
            w->Escribe();
            MarcasMenu(*vp);
        });
    }
    MarcasMenu(v);
    QObject::connect(&v, &QObject::destroyed, [] {
        sorteos::Enlaces() = {};
        sorteos::EnlacesEncadenados() = {};
        mapa::EnlacesMenusInformacion() = {};
    });
}

} // namespace ombrex
