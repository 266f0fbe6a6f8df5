/*
 * Sorts pipes into inverse-design groups on a working copy, GrupoTubo, that holds one signed
 * number per pipe: 0 for none, g for diameter group g, -g for roughness group g. Inicializar fills
 * the copy from the network and must come first; moves and changes of the shown group numbers then
 * work on it and refill the three lists. Aceptar closes the gaps in the group numbers and writes
 * the copy and both counts back.
 */
#include "DisInvers.h"

#include "Enganches.h"
#include "InterfazUsuario.h"
#include "NUMEROS.h"
#include "Red.h"

#include <cmath>

namespace ombrex {

bool DisInvers::PuedeAbrir() {
    if (red().NumConducciones == 0) {
        Ui().Pita();
        MsgBox("No hay conducciones en esta red", Icono::Aviso);
        return false;
    }
    // The mode is back at 0 before the map hook runs, so the redraw no longer finds results mode.
    if (estado().ModoResultados == 1) {
        LlamaGancho(Ganchos().CierraVentanasResultados);
        estado().ModoResultados = 0;
        LlamaGancho(Ganchos().DibujaMapa);
    }
    return true;
}

void DisInvers::Inicializar() {
    const Red& r = red();
    GruposDiametro = r.NumGruposDiametro;
    GruposRugosidad = r.NumGruposRugosidad;
    GrupoDiametro = GrupoRugosidad = 1;
    Text1 = std::to_string(GrupoDiametro);
    Text2 = std::to_string(GrupoRugosidad);
    GrupoTubo.Redimensiona(r.NumConducciones);
    for (int i = 1; i <= r.NumConducciones; ++i)
        GrupoTubo[i] = r.Conducciones[i].GrupoDiseñoInverso;
    ActualizaTresCuadrosLista();
    CDiam = CRug = Dev1 = Dev2 = false;
}

// Both shown numbers are at least 1, so a pipe lands in one list at most. With diameter group 2
// and roughness group 1 shown, the values 0, 2, -1 and 1 go to Conduc, CalcDiam, CalcRugo and no
// list.
void DisInvers::ActualizaTresCuadrosLista() {
    const Red& r = red();
    Conduc.clear();
    CalcDiam.clear();
    CalcRugo.clear();
    for (int i = 1; i <= GrupoTubo.Ultimo() && i <= r.NumConducciones; ++i) {
        const std::string& id = r.Conducciones[i].Id.str();
        if (GrupoTubo[i] == 0) Conduc.push_back(id);
        if (GrupoTubo[i] == GrupoDiametro) CalcDiam.push_back(id);
        if (GrupoTubo[i] == -GrupoRugosidad) CalcRugo.push_back(id);
    }
}

int DisInvers::IndiceTuboSabiendoCadena(const std::string& texto) const {
    const Red& r = red();
    int encontrado = 0;
    for (int i = 1; i <= r.NumConducciones; ++i)
        if (r.Conducciones[i].Id.str() == texto) encontrado = i;
    return encontrado;
}

void DisInvers::FocoConduc() {
    CDiam = CRug = true;
    Dev1 = Dev2 = false;
}
void DisInvers::FocoCalcDiam() {
    CDiam = CRug = Dev2 = false;
    Dev1 = true;
}
void DisInvers::FocoCalcRugo() {
    CDiam = CRug = Dev1 = false;
    Dev2 = true;
}

// Unreadable text, values below 1 or above 32767 and NaN (caught by the negated test) count as
// group 1; 2.6 rounds to 3. The upper limit keeps the number within the 16 bits Aceptar stores.
int DisInvers::LeeGrupo(const std::string& texto) {
    int estado = 0;
    float v = 0;
    NUMEROS::LeeNumero(texto, estado, v);
    if (estado != 1 || !(v >= 1.0f) || v > 32767.0f) return 1;
    return static_cast<int>(std::lround(v));
}

void DisInvers::SubeDiametro() {
    CambiaText1(std::to_string(LeeGrupo(Text1) + 1));
}
void DisInvers::BajaDiametro() {
    const int v = LeeGrupo(Text1);
    if (v > 1) CambiaText1(std::to_string(v - 1));
}
void DisInvers::SubeRugosidad() {
    CambiaText2(std::to_string(LeeGrupo(Text2) + 1));
}
void DisInvers::BajaRugosidad() {
    const int v = LeeGrupo(Text2);
    if (v > 1) CambiaText2(std::to_string(v - 1));
}

void DisInvers::CambiaText1(const std::string& texto) {
    Text1 = texto;
    GrupoDiametro = LeeGrupo(texto);
    // The count only grows here: going from 2 groups to number 5 declares 5, and 3 and 4 stay
    // empty until pipes are moved in or Aceptar removes them.
    if (GrupoDiametro > GruposDiametro) GruposDiametro = GrupoDiametro;
    ActualizaTresCuadrosLista();
}

void DisInvers::CambiaText2(const std::string& texto) {
    Text2 = texto;
    GrupoRugosidad = LeeGrupo(texto);
    if (GrupoRugosidad > GruposRugosidad) GruposRugosidad = GrupoRugosidad;
    ActualizaTresCuadrosLista();
}

void DisInvers::Mueve(const std::vector<std::string>& lista, const std::vector<int>& filas, int grupo) {
    // The labels first: the lists are refilled only at the end.
    std::vector<int> tubos;
    for (int f : filas)
        if (f >= 0 && f < static_cast<int>(lista.size()))
            tubos.push_back(IndiceTuboSabiendoCadena(lista[static_cast<std::size_t>(f)]));
    for (int t : tubos)
        if (GrupoTubo.Valido(t)) GrupoTubo[t] = grupo;
    // `lista` refers to one of the lists cleared by this call, so it must not be read afterwards.
    ActualizaTresCuadrosLista();
}

void DisInvers::HallarDiametro(const std::vector<int>& filas) {
    // Rereading the text may refill the lists, but Conduc depends on the zeros of GrupoTubo alone,
    // so the rows in `filas` still match.
    CambiaText1(Text1);
    Mueve(Conduc, filas, GrupoDiametro);
}
void DisInvers::HallarRugosidad(const std::vector<int>& filas) {
    CambiaText2(Text2);
    Mueve(Conduc, filas, -GrupoRugosidad);
}
void DisInvers::Devolver1(const std::vector<int>& filas) {
    Mueve(CalcDiam, filas, 0);
}
void DisInvers::Devolver2(const std::vector<int>& filas) {
    Mueve(CalcRugo, filas, 0);
}

// Not a pure query: a kind without any pipe has its count reset to 0 and its shown number to 1, so
// its declared groups are not reported as empty.
bool DisInvers::HayGruposVacios() {
    bool hayPositivo = false, hayNegativo = false;
    for (int g : GrupoTubo) {
        if (g > 0) hayPositivo = true;
        if (g < 0) hayNegativo = true;
    }
    if (!hayPositivo) {
        GruposDiametro = 0;
        GrupoDiametro = 1;
    }
    if (!hayNegativo) {
        GruposRugosidad = 0;
        GrupoRugosidad = 1;
    }
    if (!hayPositivo && !hayNegativo) return false;
    return BuscaGrupoVacio() != 0;
}

// The scan does not stop at the first gap, so the highest empty number wins: with gaps at -2, 2
// and 4 it returns 4. 0 means no gap.
int DisInvers::BuscaGrupoVacio() const {
    int vacio = 0;
    for (int g = -GruposRugosidad; g <= GruposDiametro; ++g) {
        if (g == 0) continue;
        bool usado = false;
        for (int t : GrupoTubo)
            if (t == g) {
                usado = true;
                break;
            }
        if (!usado) vacio = g;
    }
    return vacio;
}

// Numbers beyond g move one step towards 0: removing 2 turns 1, 3, 4 into 1, 2, 3. Group g must be
// empty, or its pipes would merge with the next group.
void DisInvers::EliminaGrupo(int g) {
    if (g > 0) {
        for (int& t : GrupoTubo)
            if (t > g) --t;
        --GruposDiametro;
        GrupoDiametro = 1;
    } else if (g < 0) {
        for (int& t : GrupoTubo)
            if (t < g) ++t;
        --GruposRugosidad;
        GrupoRugosidad = 1;
    }
}

void DisInvers::EliminaGruposVacios() {
    // Each pass lowers one of the two counts by one, so the loop ends.
    while (HayGruposVacios()) {
        const int g = BuscaGrupoVacio();
        if (g == 0) break;
        EliminaGrupo(g);
    }
}

bool DisInvers::Aceptar() {
    LlamaGancho(Ganchos().GuardaEstado, std::string("Cambios en Grupos de Diseño Inverso"));
    if (HayGruposVacios()) {
        const Respuesta r = Ui().Pregunta(
            "Ha creado grupos que no contienen elementos ¿Confirma que desea eliminar estos grupos?",
            "Ombrex", Botones::AceptarCancelar, Icono::Pregunta);
        if (r != Respuesta::Aceptar) return false;
        EliminaGruposVacios();
    }
    Red& red_ = red();
    estado().RedModificada = true;
    for (int i = 1; i <= red_.NumConducciones && i <= GrupoTubo.Ultimo(); ++i)
        red_.Conducciones[i].GrupoDiseñoInverso = static_cast<std::int16_t>(GrupoTubo[i]);
    red_.NumGruposDiametro = GruposDiametro;
    red_.NumGruposRugosidad = GruposRugosidad;
    LlamaGancho(Ganchos().DibujaMapa);
    return true;
}

} // namespace ombrex
