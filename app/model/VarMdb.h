#pragma once
// The settings database Var.mdb: current values (VarInicializacion), factory
// values (VarOriginal), start-up flags (OtrasVariables) and the fluids table.
// It fills the program-wide settings (ajustes(), Ajustes.h); start-up installs
// it as their source with EstableceFuenteAjustes(&BaseDatosInicializacion::Fuente()).
// The working copy lives in the work folder and is seeded from the program
// folder's shipped file the first time it is needed.
#include "Ajustes.h"
#include "BaseDatos.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ombrex::BaseDatosInicializacion {

inline constexpr const char* kFicheroVar = "Var.mdb";
inline constexpr const char* kMensajeError = "Se ha producido un error al acceder a la base de datos Var.mdb";

// The working Var.mdb (work folder).
std::filesystem::path RutaVar();
// Copies the shipped Var.mdb into the work folder when the working copy is
// missing, or (with one message) when it is damaged. False when neither exists
// or the copy fails. The start-up runs it once.
bool SiembraVar();
inline constexpr const char* MensajeVarRepuesta =
    "La base de datos Var.mdb de la carpeta de trabajo estaba dañada y se ha sustituido por la original.";

// The database password, a setting of this module (default "qzrwt"). The
// files carry no password; it is accepted in the connect string only.
const std::string& ClaveVar();
void EstableceClaveVar(std::string clave);

// A separate opening of Var.mdb (shared, read and write, with the password),
// for the fluids window.
dao::BaseDatos AbreBaseVar();

// The module's own opening, used by the single-key routines.
void AbreVar();
void CierraVar();
bool EstaAbiertaVar();

// Single keys: need AbreVar; they report nothing and throw dao::ErrorBd
// (a key without a row among others).
std::string LeeVariable(std::string_view variable);
void EscribeVariable(std::string_view variable, std::string_view valor);
std::string LeeVariableTabla(std::string_view tabla, std::string_view variable);
void EscribeVariableTabla(std::string_view tabla, std::string_view variable, std::string_view valor);

// Bulk routines: open the database themselves and close it. On the first
// error they show kMensajeError and return false; the values read before the
// error keep their new values, the later ones their old values.
bool CargaPreferencias(Ajustes& a = ajustes());
bool CargaParametrosCalculo(Ajustes& a = ajustes());
// Writes every key in one transaction: a failure leaves the database as it was.
bool GuardaPreferencias(const Ajustes& a = ajustes());
// VarInicializacion := the rows of VarOriginal, in one transaction.
bool RestauraValoresOriginales();

// Every key GuardaPreferencias writes, with the text it writes, in its order.
std::vector<std::pair<std::string, std::string>> TextosGuardados(const Ajustes& a);

// The settings source that reads this database.
FuenteAjustes& Fuente();

} // namespace ombrex::BaseDatosInicializacion
