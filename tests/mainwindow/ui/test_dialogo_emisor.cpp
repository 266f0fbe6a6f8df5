// The emitter dialog as a user meets it on the example network: "Buscar"
// with "&Mostrar datos" on the gun "CAN1" opens it; a new comment alone keeps
// maker, type and law; another catalogue type fits its law; the network is
// calculated, saved and opened again, equal field by field; raised above
// the head that reaches it, "Calcular" refuses the answer saying so.
#include "ProgramaPrueba.h"
#include "Calculo.h"
#include "DialogoEmisor.h"
#include "FormulariosMapa.h"
#include "UiGuion.h"
#include "VentanaEmisor.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

template <class W> W* Hijo(QWidget* d, const char* nombre) {
    W* w = d->findChild<W*>(nombre);
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

int TuboDe(const char* id) {
    for (int i = 1; i <= red().NumConducciones; ++i)
        if (red().Conducciones[i].Id.Recortado() == id) return i;
    return 0;
}

// The emitter's data (not its results) and its pipe's.
void MismosDatos(const RegEmisor& a, const RegEmisor& b) {
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Cota, b.Cota);
    EXPECT_EQ(a.IndConduccion, b.IndConduccion);
    EXPECT_EQ(a.KsEmisor, b.KsEmisor);
    EXPECT_EQ(a.NEmisor, b.NEmisor);
    EXPECT_EQ(a.FabEmisor, b.FabEmisor);
    EXPECT_EQ(a.TipoEmisor, b.TipoEmisor);
}

TEST(DialogoEmisorEnPrograma, MostrarDatosCambiarTipoCalcularGuardarYReabrir) {
    ProgramaPrueba prog("w_dialogo_emisor");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    UiGuion& ui = prog.ui;
    arranque::Programa& p = prog.p;
    const auto& carpeta = prog.carpeta;
    VentanaPrincipal& v = *p.ventana;
    const auto copia = carpeta / "copia.red";
    v.comandos.enlaces.DialogoGuardar = [&](const DialogoFichero&) { return copia.string(); };
    v.comandos.enlaces.DialogoAbrir = [&](const DialogoFichero&) { return copia.string(); };

    const int t = TuboDe("CAN1");
    ASSERT_GT(t, 0);
    const int e = red().Conducciones[t].IndNodoFinal;
    const RegEmisor antes = red().Emisores[e];
    ASSERT_EQ(antes.TipoEmisor.Recortado(), "Cañón 20 mm");

    v.Accion("Buscar")->trigger();
    auto* b = v.findChild<mapa::DialogoBusqueda*>();
    ASSERT_NE(b, nullptr);
    auto muestra = [&](const std::function<void(QWidget*)>& usuario) {
        bool visto = false;
        QTimer::singleShot(0, [&] {
            QWidget* d = dialogos::FormEmisor();
            ASSERT_NE(d, nullptr);
            visto = d->isVisible();
            usuario(d);
            if (d->isVisible()) Hijo<QPushButton>(d, "EmisorCancelar")->click(); // a refusal: do not hang
        });
        b->cualo->setText("can1");
        b->elemento->setChecked(true);
        b->mostrar->setChecked(true);
        b->Buscar();
        EXPECT_TRUE(visto);
    };

    // A new comment alone: maker, type, Ks and N as they were.
    muestra([&](QWidget* d) {
        EXPECT_TRUE(d->windowTitle().startsWith("Emisor CAN1"));
        EXPECT_EQ(Hijo<QComboBox>(d, "FabriEmisor")->currentText(), "Fabricante C");
        EXPECT_EQ(Hijo<QComboBox>(d, "TipoEmisor")->currentText(), QString::fromUtf8("Cañón 20 mm"));
        EXPECT_EQ(Hijo<QLineEdit>(d, "Text5")->text(), "4399999,50");
        EXPECT_EQ(Hijo<QLineEdit>(d, "Text6")->text(), "2,0000000");
        EXPECT_EQ(Hijo<QTableView>(d, "ListaEmisores")->model()->rowCount(), 4);
        EXPECT_TRUE(Hijo<QPushButton>(d, "EmisorCancelar")->isVisibleTo(d));
        EXPECT_FALSE(Hijo<QPushButton>(d, "EmisorDestruir")->isVisibleTo(d));
        Escribe(Hijo<QLineEdit>(d, "Text2"), QString::fromUtf8("Cañón norte"));
        Hijo<QPushButton>(d, "EmisorAceptar")->click();
        EXPECT_FALSE(d->isVisible()) << ui.Ultimo();
    });
    EXPECT_EQ(red().Conducciones[t].Comentario.Recortado(), "Cañón norte");
    MismosDatos(red().Emisores[e], antes);

    // Another maker and type: the law fitted to its table.
    QString ks, n;
    muestra([&](QWidget* d) {
        Elige(Hijo<QComboBox>(d, "FabriEmisor"), "Fabricante B");
        Elige(Hijo<QComboBox>(d, "TipoEmisor"), "Aspersor 4,8 mm");
        ks = Hijo<QLineEdit>(d, "Text5")->text();
        n = Hijo<QLineEdit>(d, "Text6")->text();
        EXPECT_EQ(Hijo<QTableView>(d, "ListaEmisores")->model()->rowCount(), 5);
        Hijo<QPushButton>(d, "EmisorAceptar")->click();
        EXPECT_FALSE(d->isVisible()) << ui.Ultimo();
    });
    b->hide();
    const RegEmisor& ahora = red().Emisores[e];
    EXPECT_EQ(ahora.TipoEmisor.Recortado(), "Aspersor 4,8 mm");
    EXPECT_EQ(ahora.KsEmisor, *kit::Numero(ks.toStdString()));
    EXPECT_EQ(ahora.NEmisor, *kit::Numero(n.toStdString()));
    EXPECT_NE(ahora.KsEmisor, antes.KsEmisor);
    EXPECT_NEAR(ahora.NEmisor, 2.0f, 0.05f);

    // Calculated: the gun discharges by its new law.
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    const float q = red().Emisores[e].ConsumoCalc;
    EXPECT_GT(q, 0.0f);

    // Saved, closed, opened again: the same emitter and pipe.
    const RegEmisor guardado = red().Emisores[e];
    const RegConduccion tubo = red().Conducciones[t];
    ASSERT_TRUE(v.comandos.GuardaComo());
    ui.respuestas = {Respuesta::No};
    ASSERT_TRUE(v.comandos.CierraRed());
    ASSERT_TRUE(v.comandos.AbreRed());
    const int t2 = TuboDe("CAN1");
    ASSERT_EQ(t2, t);
    MismosDatos(red().Emisores[e], guardado);
    const RegConduccion& leido = red().Conducciones[t2];
    EXPECT_EQ(leido.Id, tubo.Id);
    EXPECT_EQ(leido.Comentario, tubo.Comentario);
    EXPECT_EQ(leido.Longitud, tubo.Longitud);
    EXPECT_EQ(leido.DiametroInterior, tubo.DiametroInterior);
    EXPECT_EQ(leido.Fabricante, tubo.Fabricante);
    EXPECT_EQ(leido.TipoVálvula, tubo.TipoVálvula);
    p.ventana.reset();
}

// The gun raised 30 m above the head its pipe brings it: water would enter
// the network through it, and "Calcular" says so, naming it by its pipe.
TEST(DialogoEmisorEnPrograma, AGunAboveTheHeadItReceivesIsRefusedSayingSo) {
    ProgramaPrueba prog("w_emisor_alto");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const int t = TuboDe("CAN1");
    ASSERT_GT(t, 0);
    int e = 0;
    for (int i = 1; i <= red().NumEmisores; ++i)
        if (red().Emisores[i].IndConduccion == t) e = i;
    ASSERT_GT(e, 0);
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    const RegConduccion& tubo = red().Conducciones[t];
    const float llega = Calculo::AlturaNodo(tubo.TipoNodoInicial, tubo.IndNodoInicial);
    red().Emisores[e].Cota = llega + 30.0f;
    prog.ui.dichos.clear();
    v.Accion("calcula")->trigger();
    EXPECT_EQ(prog.ui.Ultimo(), "El cálculo no es válido: el emisor CAN1 está por encima de la altura "
                                "piezométrica que le llega: por él entraría agua en la red.");
    EXPECT_EQ(estado().ModoResultados, 0);
}

} // namespace
