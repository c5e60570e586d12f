// Whether a maintenance save adds a new record ("Agregar", ALTA) or replaces an existing one
// ("Modificar", MODIFICACION): shared by every service that saves a record or an entry.
#pragma once

namespace zorv {

enum class SaveMode { Add, Modify };

} // namespace zorv
