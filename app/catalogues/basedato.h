#pragma once
// The network database: a whole network (drip laterals, pipe vertices, pump
// curve data, map comments, calculation parameters and legends aside) in 16
// tables that any SQLite tool reads and edits, written from the model and read
// back into it.
//
// One column table (Tablas()) defines the format: the writer follows it
// column by column, the reader takes from it which columns it needs and how,
// and the tests check the files against it.
#include "Ajustes.h"
#include "Red.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex::basedato {

enum class Tipo {
    Texto,  // text of at most `tamano` characters
    Single, // 4-byte real
    Entero, // 16-bit whole number
};

// When the writer fills a column.
enum class Escritura {
    Siempre,    // every row
    Resultados, // only while results are valid; Null otherwise
};

// What the reader does with a column.
enum class Lectura {
    Lee,        // required: Null or a missing column refuses the file
    SiPresente, // read only when the cell is not Null
    Ignora,
};

struct Columna {
    const char* nombre;
    Tipo tipo;
    int tamano;       // texts only
    bool vacioValido; // texts only: a zero-length text is accepted
    Escritura escritura;
    Lectura lectura;
};

struct TablaRed {
    const char* nombre;
    std::span<const Columna> columnas;
};

// The 16 tables in the order they are created.
std::span<const TablaRed> Tablas();
// One of them by its exact name (std::out_of_range when there is none).
const TablaRed& Tabla(std::string_view nombre);

// Builds the database of `r` beside `ruta` and puts it in its place only when
// it is complete; with `conResultados` the result columns are filled. False,
// with the reason in `error`, when anything failed: no temporary file stays
// and an old file at `ruta` is untouched. A read-only target is refused.
bool EscribeBaseDatosRed(const std::filesystem::path& ruta, const Red& r, bool conResultados,
                         std::string* error = nullptr);

// The export command's writer: EscribeBaseDatosRed, and the failure told to
// the user ("Error al guardar.", the path and the reason; the read-only
// message of network files for a read-only target).
bool ExportaRedAccess(const std::filesystem::path& ruta, const Red& r, bool conResultados);

enum class Importacion {
    Correcta,
    NoEsRed,    // not a network database, or one that fails a check
    Access,     // a Jet or ACE file: Access databases are not read
    IdRepetido, // two nodes share a label (trimmed, upper-cased, any kind): `motivo` holds it
    Pendiente,  // in use, or a -wal or an interrupted write that cannot be taken in: `motivo` says why
};

// Reads the network database at `ruta` into `r`, which the caller has
// emptied, and its view into r.Vista. The file is opened read-only and
// trusted in nothing. Anything but Correcta leaves every count of `r` at 0;
// `motivo` then says what was wrong (shown only for IdRepetido and Pendiente).
Importacion ImportaRedAccess(const std::filesystem::path& ruta, Red& r, const Ajustes& a,
                             std::string* motivo = nullptr);

// The messages of a refused database.
std::string MensajeEstructura(const std::string& ruta);
std::string MensajeAccess(const std::string& ruta);
// Why a database in use, or with changes that cannot be taken in, is not read.
std::string MensajePendiente(const std::string& ruta, const std::string& motivo);
// The structure message, naming the label two nodes share.
std::string MensajeIdRepetido(const std::string& ruta, const std::string& id);

// The node labels (kinds 0 to 7) that come more than once, compared trimmed
// and upper-cased as the import's look-up compares them; each named once,
// as its first node spells it, in the order they repeat.
std::vector<std::string> IdsNodoRepetidos(const Red& r);
// The export's warning that names them.
std::string MensajeIdsRepetidos(const std::vector<std::string>& ids);
// The message after an export of a network with drip laterals, which the
// database does not carry: their Ids, trimmed, in order.
std::string MensajeRamalesNoExportados(const std::vector<std::string>& ids);

} // namespace ombrex::basedato
