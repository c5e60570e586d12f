// Spanish descriptions of the Jet and runtime error numbers the system shows its users.
#include "jet/error.h"

#include <algorithm>
#include <iterator>

namespace jet {
namespace {

// `withDetail` holds "%1" where the detail goes; `plain` is used when there is none.
struct Description {
    int number;
    const char* withDetail;
    const char* plain;
};

// Sorted by number.
constexpr Description kDescriptions[] = {
    {kErrInvalidCall, "Argumento o llamada a procedimiento no válidos: %1.",
     "Argumento o llamada a procedimiento no válidos."},
    {kErrOverflow, "Desbordamiento", "Desbordamiento"},
    {kErrDivisionByZero, "División por cero", "División por cero"},
    {kErrTypeMismatch, "No coinciden los tipos", "No coinciden los tipos"},
    {kErrInvalidUseOfNull, "Uso no válido de Null", "Uso no válido de Null"},
    {kErrReserved, "%1", "Error reservado; no hay ningún mensaje para este error."},
    {kErrInvalidArgument, "Argumento no válido: %1.", "Argumento no válido."},
    {kErrTableExists, "La tabla '%1' ya existe.", "La tabla ya existe."},
    {3012, "El objeto '%1' ya existe.", "El objeto ya existe."},
    {kErrNoCurrentRecord, "No hay ningún registro activo.", "No hay ningún registro activo."},
    {kErrDuplicateKey,
     "Los cambios solicitados en la tabla no se realizaron correctamente porque crearían valores "
     "duplicados en el índice, clave principal o relación. Cambie los datos en el campo o los "
     "campos que contienen datos duplicados, quite el índice o vuelva a definirlo para permitir "
     "entradas duplicadas e inténtelo de nuevo.",
     "Los cambios solicitados en la tabla no se realizaron correctamente porque crearían valores "
     "duplicados en el índice, clave principal o relación. Cambie los datos en el campo o los "
     "campos que contienen datos duplicados, quite el índice o vuelva a definirlo para permitir "
     "entradas duplicadas e inténtelo de nuevo."},
    {kErrCannotOpen, "No se encuentra el archivo '%1'.", "No se encuentra el archivo."},
    {kErrDiskFull, "No hay espacio suficiente en el disco para guardar '%1'.",
     "No hay espacio suficiente en el disco."},
    {kErrNotUpdatable, "No se puede actualizar: el archivo '%1' es de sólo lectura.",
     "No se puede actualizar. La base de datos o el objeto es de sólo lectura."},
    {kErrWrongPassword, "Contraseña no válida para '%1'.", "Contraseña no válida."},
    {kErrNotInTransaction,
     "Ha intentado confirmar o deshacer una transacción sin haber comenzado antes una "
     "transacción.",
     "Ha intentado confirmar o deshacer una transacción sin haber comenzado antes una "
     "transacción."},
    {kErrDiskIo, "Error de disco o de red al usar '%1'.", "Error de disco o de red."},
    {kErrFileInUse, "No se pudo usar '%1'; el archivo ya está en uso.",
     "No se pudo usar el archivo; ya está en uso."},
    {3049, // damaged
     "La base de datos '%1' está dañada. Repárela desde la administración de ejercicios.",
     "La base de datos está dañada. Repárela desde la administración de ejercicios."},
    {3051, // read-only folder
     "No se puede escribir en la carpeta de '%1': es de sólo lectura o no tiene permiso de "
     "escritura.",
     "No se puede escribir en la carpeta de la base de datos: es de sólo lectura."},
    {3058, "El índice o la clave principal no puede contener un valor Null ('%1').",
     "El índice o la clave principal no puede contener un valor Null."},
    {kErrTooFewParameters, "Pocos parámetros. Se esperaba %1.", "Pocos parámetros."},
    {kErrCannotExecuteSelect, "No se puede ejecutar una consulta de selección.",
     "No se puede ejecutar una consulta de selección."},
    {kErrSyntaxSelect, "Error de sintaxis en la expresión de consulta '%1'.",
     "Error de sintaxis en la expresión de consulta."},
    {kErrMissingOperator, "Error de sintaxis (falta operador) en la expresión '%1'.",
     "Error de sintaxis (falta operador) en la expresión."},
    {kErrNoSuchTable,
     "No se encuentra la tabla o consulta de entrada '%1'. Asegúrese de que existe y de que su "
     "nombre está escrito correctamente.",
     "No se encuentra la tabla o consulta de entrada."},
    {3085, "Función '%1' no definida en la expresión.", "Función no definida en la expresión."},
    {kErrSyntaxStatement,
     "Instrucción SQL no válida: '%1'; se esperaba 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' o "
     "'UPDATE'.",
     "Instrucción SQL no válida; se esperaba 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' o "
     "'UPDATE'."},
    {kErrSyntaxFrom, "Error de sintaxis en la cláusula FROM: '%1'.",
     "Error de sintaxis en la cláusula FROM."},
    {kErrSyntaxInsert, "Error de sintaxis en la instrucción INSERT INTO: '%1'.",
     "Error de sintaxis en la instrucción INSERT INTO."},
    {kErrSyntaxUpdate, "Error de sintaxis en la instrucción UPDATE: '%1'.",
     "Error de sintaxis en la instrucción UPDATE."},
    {kErrFieldTooSmall,
     "El campo '%1' es demasiado pequeño para aceptar la cantidad de datos que intentó agregar. "
     "Intente insertar o pegar menos datos.",
     "El campo es demasiado pequeño para aceptar la cantidad de datos que intentó agregar. "
     "Intente insertar o pegar menos datos."},
    {kErrWriteConflict,
     "Se detuvo el proceso porque usted y otro usuario intentaron cambiar los mismos datos al "
     "mismo tiempo.",
     "Se detuvo el proceso porque usted y otro usuario intentaron cambiar los mismos datos al "
     "mismo tiempo."},
    {kErrRecordHasRelated,
     "No se puede eliminar o cambiar el registro porque la tabla '%1' contiene registros "
     "relacionados.",
     "No se puede eliminar o cambiar el registro porque otra tabla contiene registros "
     "relacionados."},
    {kErrRelatedRecordRequired,
     "No se puede agregar o cambiar el registro porque se necesita un registro relacionado en la "
     "tabla '%1'.",
     "No se puede agregar o cambiar el registro porque se necesita un registro relacionado en "
     "otra tabla."},
    {kErrDatabaseExists, "La base de datos '%1' ya existe.", "La base de datos ya existe."},
    {3211, "No se pudo bloquear la tabla '%1' porque otra persona o proceso la está usando.",
     "No se pudo bloquear la tabla porque otra persona o proceso la está usando."},
    {kErrCouldNotLock, "No se pudo bloquear la tabla '%1'; está en uso.",
     "No se pudo actualizar; bloqueado actualmente."},
    {kErrTableLocked, "No se pudo usar '%1': está en uso por otro usuario.",
     "No se pudo actualizar: la base de datos está en uso por otro usuario."},
    {kErrNoSuchField, "Elemento no encontrado en esta colección: '%1'.",
     "Elemento no encontrado en esta colección."},
    {kErrIndexInUse,
     "No se puede eliminar el campo '%1': forma parte de uno o más índices o el sistema lo "
     "necesita.",
     "No se puede eliminar un campo que forma parte de uno o más índices o que el sistema "
     "necesita."},
    {3283, "La clave principal ya existe.", "La clave principal ya existe."},
    {kErrSyntaxDdl, "Error de sintaxis en la instrucción CREATE, ALTER o DROP: '%1'.",
     "Error de sintaxis en la instrucción CREATE, ALTER o DROP."},
    {3303, "No se puede eliminar o modificar '%1' porque forma parte de una o más relaciones.",
     "No se puede eliminar o modificar este campo o tabla porque forma parte de una o más "
     "relaciones."},
    {kErrFieldRequired,
     "El campo '%1' no puede contener un valor Null porque es obligatorio. Introduzca un valor "
     "en este campo.",
     "El campo no puede contener un valor Null porque es obligatorio. Introduzca un valor en "
     "este campo."},
    {kErrNotDatabase, "Formato de base de datos no reconocido '%1'.",
     "Formato de base de datos no reconocido."},
    {kErrNoSuchIndex, "No se encuentra el índice o la restricción '%1'.",
     "No se encuentra la tabla o la restricción."},
    {kErrIndexExists, "La tabla ya tiene un índice llamado '%1'.",
     "La tabla ya tiene un índice con ese nombre."},
    {kErrFieldExists, "El campo '%1' ya existe en la tabla.", "El campo ya existe en la tabla."},
    {kErrDataTypeMismatch, "No coinciden los tipos de datos en la expresión de criterios.",
     "No coinciden los tipos de datos en la expresión de criterios."},
};

constexpr bool isSorted() {
    for (std::size_t i = 1; i < std::size(kDescriptions); ++i)
        if (kDescriptions[i - 1].number >= kDescriptions[i].number) return false;
    return true;
}
static_assert(isSorted(), "kDescriptions must be sorted by number for the binary search");

std::string fill(const char* pattern, const std::string& detail) {
    std::string text = pattern;
    std::size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, detail);
    return text;
}

} // namespace

std::string describeError(int number, const std::string& detail) {
    auto it = std::lower_bound(std::begin(kDescriptions), std::end(kDescriptions), number,
                               [](const Description& d, int n) { return d.number < n; });
    if (it != std::end(kDescriptions) && it->number == number)
        return detail.empty() ? it->plain : fill(it->withDetail, detail);
    std::string text = "Error " + std::to_string(number) + " del motor de base de datos.";
    return detail.empty() ? text : text + " " + detail;
}

void raise(int number, const std::string& detail) {
    throw Error(number, describeError(number, detail));
}

} // namespace jet
