/*
 * Checks the contents of the shipped pipe, valve, fitting and emitter databases, along with the
 * lookup that finds a network pipe in them. Each test opens its files through one read-only helper
 * and walks the records, so the tests share no state and can run in any order. Pipes are linked by
 * numeric ids from material to pressure class to size. Valves, fittings and emitters instead store
 * the name of another table in a text field, and the tests open that table by the name they read.
 * Numbers compared as text must match the stored form, decimal comma included.
 */
#include "BasesCatalogo.h"
#include "Carpetas.h"
#include "RedPrueba.h"
#include "Texto.h"
#include "TuberiaCatalogo.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace ombrex;
using namespace ombrex::catalogos;
namespace fs = std::filesystem;

namespace {

// The shipped files, read where the build put them.
dao::BaseDatos Enviada(const char* fichero) {
    // Read-only opening keeps a test run from altering the shipped data. The same password clause
    // goes with every file opened here, not just the pipe file.
    dao::OpcionesApertura op;
    op.soloLectura = true;
    op.conexion = ";pwd=" + ClaveTuberias();
    return dao::BaseDatos::Abre(RutaEnviada(fichero), op);
}

// Names keep the order in which the database reports its fields, so the comparisons below fail on
// a reordered column as well as on a missing or renamed one.
std::vector<std::string> NombresCampos(dao::BaseDatos& b, const std::string& tabla) {
    std::vector<std::string> r;
    for (const auto& c : b.Campos(tabla))
        r.push_back(c.nombre);
    return r;
}

// Searching backwards from position 0 can only match at the very start, so this is a prefix test.
// Both sides are upper-cased first: "TABLA0" and "tabla0" both start with "Tabla".
bool Empieza(const std::string& s, const char* p) {
    return texto::Mayusculas(s).rfind(texto::Mayusculas(p), 0) == 0;
}

TEST(Catalogos, EveryFileHasItsTablesAndColumns) {
    using V = std::vector<std::string>;
    struct Caso {
        const char* fichero;
        const char* tabla;
        V columnas;
    } casos[] = {
        {kTuberias, "MATERIAL", {"IDMaterial", "fabricante", "Descripcion", "coefrugosidad"}},
        {kTuberias,
         "TIMBRAJES",
         {"IDTimbraje", "IDMaterial", "Descripcion", "PresionMax", "Holgura", "IDTimbMat"}},
        {kTuberias,
         "TUB_COMERC",
         {"IDRefTub", "IDTimbraje", "Referencia", "Dexterior", "DInterior", "Espesor", "Precio/ml"}},
        {kValvulas, "Valvulas", {"Tipo", "Datos"}},
        {kAccesorios, "Accesorios", {"Tipo", "Datos", "Parametro"}},
    };
    for (const auto& c : casos) {
        dao::BaseDatos b = Enviada(c.fichero);
        EXPECT_EQ(NombresCampos(b, c.tabla), c.columnas) << c.fichero << " " << c.tabla;
    }
    // These files must have their columns in place but hold no rows.
    for (const char* f : {kLisAcce, kLisAcce2, kEmiAcce, kEmiAcce2}) {
        dao::BaseDatos b = Enviada(f);
        EXPECT_EQ(NombresCampos(b, "Accesorios"), (V{"Accesorio", "Parámetro", "Valor", "Número", "k"})) << f;
        EXPECT_EQ(b.AbreTabla("Accesorios").RecuentoRegistros(), 0);
    }
    for (const char* f : {kLisPerd, kLisPerd2, kEmiPerd, kEmiPerd2}) {
        dao::BaseDatos b = Enviada(f);
        EXPECT_EQ(NombresCampos(b, "Perdidas"), (V{"Número", "Ks", "N"})) << f;
        EXPECT_EQ(b.AbreTabla("Perdidas").RecuentoRegistros(), 0);
    }
    // Drip-lateral pipes: one table per maker, the columns new tables get.
    dao::BaseDatos g = Enviada(kGoteros);
    // Without at least one table the loop below would pass having checked nothing.
    ASSERT_GE(g.Tablas().size(), 1u);
    for (const auto& t : g.Tablas()) {
        EXPECT_EQ(NombresCampos(g, t), (V{"Material", "Timbraje", "DNominal", "DInterior", "Espesor",
                                          "DExterior", "Rugosidad", "LongMax", "Peso", "PVP"}));
        dao::Recordset r = g.AbreTabla(t);
        ASSERT_GE(r.RecuentoRegistros(), 2);
        for (; !r.Eof(); r.MueveSiguiente()) {
            // The bore is the outer diameter less two walls: 16 mm outside with a 1.2 mm wall
            // leaves 13.6 mm. The small tolerance absorbs binary rounding of the decimals.
            double de = r.Lee("DExterior").Numero(), di = r.Lee("DInterior").Numero(),
                   e = r.Lee("Espesor").Numero();
            EXPECT_TRUE(de >= 12 && de <= 32) << de;
            EXPECT_NEAR(di, de - 2 * e, 1e-6);
            // Compared as text, so the two columns must be written alike, not merely be equal in
            // value.
            EXPECT_EQ(r.Texto("DNominal"), r.Texto("DExterior"));
            EXPECT_GT(r.Lee("Rugosidad").Numero(), 0);
        }
    }
}

// What the pipe lists do: maker -> material -> pressure class -> diameter -> data.
struct Tubo {
    // Kept as the table's text, so tests can compare with forms such as "96,8".
    std::string dInterior, dExterior, espesor;
};
// Joins the three pipe tables by nested walks and returns the sizes keyed by reference. Stored
// names are trimmed before comparison but the arguments are not, so pass them without outer
// spaces. An unknown maker, material or class gives an empty map rather than an error, and a
// repeated reference keeps the last row read.
std::map<std::string, Tubo> Diametros(dao::BaseDatos& b, const std::string& fabricante,
                                      const std::string& material, const std::string& timbraje) {
    std::map<std::string, Tubo> r;
    dao::Recordset m = b.AbreTabla("MATERIAL");
    for (; !m.Eof(); m.MueveSiguiente()) {
        if (texto::Recorta(m.Texto("fabricante")) != fabricante ||
            texto::Recorta(m.Texto("Descripcion")) != material)
            continue;
        dao::Recordset t = b.AbreTabla("TIMBRAJES", "IDMaterial", m.Lee("IDMaterial"));
        for (; !t.Eof(); t.MueveSiguiente()) {
            if (texto::Recorta(t.Texto("Descripcion")) != timbraje) continue;
            dao::Recordset c = b.AbreTabla("TUB_COMERC", "IDTimbraje", t.Lee("IDTimbraje"));
            for (; !c.Eof(); c.MueveSiguiente())
                r[c.Texto("Referencia")] = {c.Texto("DInterior"), c.Texto("Dexterior"), c.Texto("Espesor")};
        }
    }
    return r;
}

TEST(Catalogos, PipeChainGivesStandardInnerDiameters) {
    dao::BaseDatos b = Enviada(kTuberias);
    // Sets drop the repeats, as a maker has one row per material. The check on the first maker is
    // exact, so adding a material to it means updating this test.
    std::set<std::string> fabricantes, materialesA;
    for (dao::Recordset m = b.AbreTabla("MATERIAL"); !m.Eof(); m.MueveSiguiente()) {
        fabricantes.insert(m.Texto("fabricante"));
        if (m.Texto("fabricante") == "Fabricante A") materialesA.insert(m.Texto("Descripcion"));
    }
    EXPECT_GE(fabricantes.size(), 2u);
    EXPECT_EQ(materialesA, (std::set<std::string>{"PE 100", "PE 80"}));

    // Each row ties wall and bore together: the first has 110 - 2 x 6,6 = 96,8. Its wall also
    // follows from the ratio, since 110 / 17 is about 6.5 and the listed wall is 6,6.
    struct Caso {
        const char *fab, *mat, *pn, *ref, *di, *e;
    } casos[] = {
        // PE 100 (EN 12201-2): SDR 17, SDR 11 and SDR 13.6.
        {"Fabricante A", "PE 100", "PN 10", "110", "96,8", "6,6"},
        {"Fabricante A", "PE 100", "PN 16", "110", "90", "10"},
        {"Fabricante A", "PE 100", "PN 16", "63", "51,4", "5,8"},
        {"Fabricante A", "PE 100", "PN 12,5", "160", "136,4", "11,8"},
        {"Fabricante A", "PE 100", "PN 16", "32", "26,2", "2,9"},
        // PE 80: 110 SDR 13.6, 16 SDR 9 at the 2 mm minimum wall.
        {"Fabricante A", "PE 80", "PN 10", "110", "93,8", "8,1"},
        {"Fabricante A", "PE 80", "PN 16", "16", "12", "2"},
        // PVC-U (EN 1452-2): design stress 10 MPa to 90 mm, 12.5 MPa above.
        {"Fabricante B", "PVC-U", "PN 10", "160", "147,6", "6,2"},
        {"Fabricante B", "PVC-U", "PN 10", "63", "57", "3"},
        {"Fabricante B", "PVC-U", "PN 16", "63", "53,6", "4,7"},
        {"Fabricante B", "PVC-U", "PN 6", "110", "104,6", "2,7"},
        {"Fabricante B", "PVC-U", "PN 16", "315", "277,6", "18,7"},
    };
    for (const auto& c : casos) {
        auto d = Diametros(b, c.fab, c.mat, c.pn);
        // Checked before indexing, because operator[] would insert a blank entry for a missing
        // size and hide the cause behind empty strings.
        ASSERT_TRUE(d.count(c.ref)) << c.mat << " " << c.pn << " " << c.ref;
        EXPECT_EQ(d[c.ref].dInterior, c.di) << c.mat << " " << c.pn << " " << c.ref;
        EXPECT_EQ(d[c.ref].espesor, c.e) << c.mat << " " << c.pn << " " << c.ref;
        EXPECT_EQ(d[c.ref].dExterior, c.ref); // plastics are named by their outer diameter
    }
    // Outer diameters 16 to 630 mm over the PE series.
    auto pn16 = Diametros(b, "Fabricante A", "PE 100", "PN 16");
    EXPECT_TRUE(pn16.count("630"));
    EXPECT_EQ(Diametros(b, "Fabricante A", "PE 80", "PN 16").count("16"), 1u);
    // Metal pipes are named by DN: the outer diameter differs from the reference.
    auto fd = Diametros(b, "Fabricante C", "Fund. dúctil", "C40");
    ASSERT_TRUE(fd.count("100"));
    EXPECT_EQ(fd["100"].dExterior, "118");
}

TEST(Catalogos, PipeCatalogueKeysAndSizingColumns) {
    dao::BaseDatos b = Enviada(kTuberias);
    dao::Recordset m = b.AbreTabla("MATERIAL");
    ASSERT_LE(m.RecuentoRegistros(), 10);
    std::map<long long, double> rugosidad;
    // Ids must run 1, 2, 3 in reading order. A gap such as 1, 2, 4 fails at the third row.
    for (long n = 1; !m.Eof(); m.MueveSiguiente(), ++n) {
        EXPECT_EQ(m.Lee("IDMaterial").Entero(), n); // materials are numbered by position
        // The catalogue holds millimetres, while a network pipe holds metres; the lookup test
        // below divides by 1000 for that reason.
        double k = m.Lee("coefrugosidad").Numero();
        EXPECT_TRUE(k > 0 && k < 1) << "roughness in millimetres";
        rugosidad[n] = k;
    }
    // Filled while reading the classes and then used to check the pipes, so the parent tables have
    // to be read before their children.
    std::map<long long, long long> materialDeClase;
    std::map<long long, int> clasesPorMaterial;
    for (dao::Recordset t = b.AbreTabla("TIMBRAJES"); !t.Eof(); t.MueveSiguiente()) {
        long long mat = t.Lee("IDMaterial").Entero();
        EXPECT_TRUE(rugosidad.count(mat));
        // emplace refuses a key already present, so one call records the class and catches a
        // duplicate id.
        EXPECT_TRUE(materialDeClase.emplace(t.Lee("IDTimbraje").Entero(), mat).second);
        EXPECT_GT(t.Lee("PresionMax").Entero(), 0);
        // Together with the check above this keeps the pressure within 1 to 32767, which fits a
        // signed 16-bit integer.
        EXPECT_LT(t.Lee("PresionMax").Entero(), 32768);
        EXPECT_GE(t.Lee("Holgura").Numero(), 0);
        // The counter starts at zero for each new material, so classes are numbered from 1 within
        // their material. Rows for materials 1, 1, 2 must carry 1, 2, 1.
        EXPECT_EQ(t.Lee("IDTimbMat").Entero(), ++clasesPorMaterial[mat]);
        EXPECT_LE(texto::Longitud(t.Texto("Descripcion")), 8);
    }
    std::set<long long> ids;
    for (dao::Recordset c = b.AbreTabla("TUB_COMERC"); !c.Eof(); c.MueveSiguiente()) {
        EXPECT_TRUE(ids.insert(c.Lee("IDRefTub").Entero()).second);
        EXPECT_TRUE(materialDeClase.count(c.Lee("IDTimbraje").Entero()));
        EXPECT_GT(c.Lee("Precio/ml").Numero(), 0);
        double de = c.Lee("Dexterior").Numero(), di = c.Lee("DInterior").Numero();
        EXPECT_TRUE(di > 0 && di < de);
        EXPECT_TRUE(dao::LeeNumeroTexto(c.Texto("Referencia")).has_value()); // the nominal diameter, mm
    }
    EXPECT_GT(ids.size(), 200u);
}

// A network pipe found again in the catalogue by maker, material, roughness,
// class and nominal diameter: its commercial reference and price, or 0 and 0.
TEST(Catalogos, ANetworkPipeFoundAgainInTheCatalogue) {
    dao::BaseDatos b = Enviada(kTuberias);
    struct Caso {
        const char* fabricante;
        const char* material;
        float rugosidad; // m
        const char* timbraje;
        float nominal; // m
        long long referencia;
        double precio;
    };
    // The first two cases are found. Each of the others changes one field of the first case
    // (maker, roughness, class, nominal diameter) and must find nothing, which shows that every
    // one of those fields takes part in the match.
    for (const Caso& c :
         {Caso{"Fabricante A", "PE 100", static_cast<float>(0.007 / 1000.0), "PN 5", 0.110f, 4, 2.77},
          Caso{"Fabricante A", "PE 100", static_cast<float>(0.007 / 1000.0), "PN 5", 0.063f, 1, 1.03},
          Caso{"Fabricante B", "PE 100", static_cast<float>(0.007 / 1000.0), "PN 5", 0.110f, 0, 0},
          Caso{"Fabricante A", "PE 100", static_cast<float>(0.0015 / 1000.0), "PN 5", 0.110f, 0, 0},
          Caso{"Fabricante A", "PE 100", static_cast<float>(0.007 / 1000.0), "PN 7", 0.110f, 0, 0},
          Caso{"Fabricante A", "PE 100", static_cast<float>(0.007 / 1000.0), "PN 5", 0.111f, 0, 0}}) {
        SCOPED_TRACE(std::string(c.fabricante) + " " + c.timbraje + " " + std::to_string(c.nominal));
        Red r;
        prueba::Capacidades(r, 2);
        // Index 1 is the pipe number passed to the lookup below, and the count of 1 makes it the
        // only pipe in the network.
        RegConduccion& t = r.Conducciones[1];
        t.Fabricante = c.fabricante;
        t.Material = c.material;
        t.Rugosidad = c.rugosidad;
        t.Timbraje = c.timbraje;
        t.DiametroNominal = c.nominal;
        r.NumConducciones = 1;
        // Starting from -1, a value no case expects, proves that a failed lookup writes zeros
        // instead of leaving its outputs untouched.
        long long referencia = -1;
        double precio = -1;
        KORBA::LeeTuberiaCatalogo(1, referencia, precio, b, r);
        EXPECT_EQ(referencia, c.referencia);
        // A price such as 2.77 held in single precision and widened does not equal the double
        // 2.77, so both sides are narrowed before the exact comparison.
        EXPECT_EQ(static_cast<float>(precio), static_cast<float>(c.precio)); // a single in the catalogue
        // The outputs still hold the previous result, for example 4 and 2.77, and must be cleared.
        KORBA::LeeTuberiaCatalogo(2, referencia, precio, b, r);              // no such pipe
        EXPECT_EQ(referencia, 0);
        EXPECT_EQ(precio, 0);
    }
}

TEST(Catalogos, ValveClosureTables) {
    dao::BaseDatos b = Enviada(kValvulas);
    std::set<std::string> tipos;
    for (dao::Recordset v = b.AbreTabla("Valvulas"); !v.Eof(); v.MueveSiguiente()) {
        tipos.insert(v.Texto("Tipo"));
        dao::Recordset c = b.AbreTabla(v.Texto("Datos"));
        // Eleven rows match the eleven closures 0, 10, ... 100. The loop moves the recordset along
        // with the counter and has no end-of-table test of its own, so this count must hold first.
        ASSERT_EQ(c.RecuentoRegistros(), 11) << v.Texto("Tipo");
        // Above the largest coefficient allowed, so the first row passes the strictly falling
        // check.
        double anterior = 2;
        for (int cierre = 0; cierre <= 100; cierre += 10, c.MueveSiguiente()) {
            EXPECT_EQ(c.Texto("Cierre"), std::to_string(cierre));
            double cd = c.Lee("Cd").Numero();
            if (cierre == 100) {
                // Only full closure may give zero. Every earlier row must be positive and lower
                // than the one before it.
                EXPECT_EQ(cd, 0);
            } else {
                EXPECT_TRUE(cd > 0 && cd <= 1) << cd;
                EXPECT_LT(cd, anterior);
            }
            anterior = cd;
            EXPECT_EQ(c.Texto("N"), "2");
        }
    }
    EXPECT_EQ(tipos, (std::set<std::string>{"Asiento", "Compuerta", "Esfera", "Mariposa"}));
    // Apart from the list itself, every table must carry the data prefix.
    for (const auto& t : b.Tablas())
        if (t != "Valvulas") {
            EXPECT_TRUE(Empieza(t, "Tabla")) << t;
        }
}

TEST(Catalogos, AccessoryCoefficients) {
    dao::BaseDatos b = Enviada(kAccesorios);
    int sinParametro = 0;
    for (dao::Recordset a = b.AbreTabla("Accesorios"); !a.Eof(); a.MueveSiguiente()) {
        dao::Recordset k = b.AbreTabla(a.Texto("Datos"));
        EXPECT_LE(texto::Longitud(a.Texto("Tipo")), 25);
        EXPECT_LE(texto::Longitud(a.Texto("Parametro")), 15);
        // A fitting without a parameter finds its single k by type in the table it names. Any
        // other fitting names a table of its own values, with one k per row.
        if (a.Texto("Parametro") == "<Ninguno>") {
            ++sinParametro;
            // The search also moves to the row found, which is where k is read next.
            ASSERT_TRUE(k.BuscaPrimero("Tipo", a.Lee("Tipo"))) << a.Texto("Tipo");
            EXPECT_GT(k.Lee("k").Numero(), 0);
        } else {
            ASSERT_GE(k.RecuentoRegistros(), 2);
            for (; !k.Eof(); k.MueveSiguiente()) {
                EXPECT_GT(k.Lee("Valor").Numero(), 0);
                double v = k.Lee("k").Numero();
                EXPECT_TRUE(v > 0 && v < 2) << v;
            }
        }
    }
    EXPECT_GE(sinParametro, 4); // tees, entrance, exit
    // Follows the chain for one known fitting: the elbow's row names its table, and the row for 90
    // there gives "0,3".
    dao::Recordset codo = b.AbreTabla("Accesorios", "Tipo", "Codo");
    dao::Recordset k = b.AbreTabla(codo.Texto("Datos"), "Valor", "90");
    EXPECT_EQ(k.Texto("k"), "0,3");
}

TEST(Catalogos, EmitterTables) {
    dao::BaseDatos b = Enviada(kEmisores);
    // The name prefix alone separates the two kinds of table: maker lists, and the pressure and
    // flow data they refer to.
    std::vector<std::string> fabricantes, datos;
    for (const auto& t : b.Tablas())
        (Empieza(t, "Tabla") ? datos : fabricantes).push_back(t);
    ASSERT_GE(fabricantes.size(), 2u);
    EXPECT_NE(std::find(datos.begin(), datos.end(), "Tabla0"), datos.end());
    // Seeded because this table must exist even if no maker refers to it.
    std::set<std::string> referidas{"Tabla0"};
    for (const auto& f : fabricantes) {
        dao::Recordset r = b.AbreTabla(f);
        for (; !r.Eof(); r.MueveSiguiente()) {
            EXPECT_TRUE(b.ExisteTabla(r.Texto("Tabla"))) << r.Texto("Tipo");
            EXPECT_LE(texto::Longitud(r.Texto("Tipo")), 20);
            referidas.insert(r.Texto("Tabla"));
        }
    }
    // Equality works both ways: no maker row may name a table outside the data set, and no data
    // table may be left unreferenced.
    EXPECT_EQ(referidas, std::set<std::string>(datos.begin(), datos.end()));
    for (const auto& t : datos) {
        dao::Recordset r = b.AbreTabla(t);
        // The flow column is found by its initial because its name includes the unit, which varies
        // between tables. The index is kept for reading the rows, and -1 means no such column.
        int q = -1;
        for (int i = 0; i < r.NumCampos() && q < 0; ++i)
            if (Empieza(r.Campo(i).nombre, "Q")) q = i;
        ASSERT_GE(q, 0) << t;
        // A unit the emitter fits know (the sprinkler gun's table gives l/s).
        EXPECT_TRUE(std::set<std::string>({"Q (l/seg)", "Q (l/min)", "Q (m3/h)"}).count(r.Campo(q).nombre))
            << t;
        // Sets count distinct values, so repeated rows or a constant flow cannot pass as two
        // points of a curve.
        std::set<double> ps, qs;
        for (; !r.Eof(); r.MueveSiguiente()) {
            double p = r.Lee("P (Atm)").Numero(), caudal = r.Lee(q).Numero();
            EXPECT_GT(p, 0);
            EXPECT_GT(caudal, 0);
            ps.insert(p);
            qs.insert(caudal);
        }
        EXPECT_GE(ps.size(), 2u) << t;
        EXPECT_GE(qs.size(), 2u) << t;
    }
    // The 4 l/h dripper gives 4 l/h at 1 atm.
    dao::Recordset g = b.AbreTabla("TablaGot4", "P (Atm)", "1");
    // 4 l/h is 4 / 1000 = 0.004 m3/h.
    EXPECT_NEAR(g.Lee("Q (m3/h)").Numero(), 0.004, 1e-9);
    // The pressure-compensating dripper rises below its regulation pressure and then holds.
    dao::Recordset ac = b.AbreTabla("TablaGotAC4");
    // Flows are taken in row order, so the checks below rely on rows stored by rising pressure.
    std::vector<double> q;
    for (; !ac.Eof(); ac.MueveSiguiente())
        q.push_back(ac.Lee("Q (m3/h)").Numero());
    ASSERT_GE(q.size(), 5u);
    EXPECT_LT(q[0], q[1]);
    EXPECT_LT(q[1], q[2]);
    // The margin is 5 % of the nominal flow, accepting 0.0038 to 0.0042 m3/h at the last row.
    EXPECT_NEAR(q.back(), 0.004, 0.0002);
}

} // namespace
