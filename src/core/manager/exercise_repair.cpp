// The exercise's repair: the layer's repair with the exercise schema and the book check.
#include "core/manager/exercise_repair.h"

#include "core/db/exercise_schema.h"

#include <QFile>

namespace zorv {

jet::RepairOptions exerciseRepairOptions() {
    jet::RepairOptions options;
    for (std::string_view sql : exerciseSchemaStatements())
        options.schema.emplace_back(sql);
    return options;
}

jet::RepairReport repairExercise(const QString& path, const QString& password) {
    return jet::repairDatabase(QFile::encodeName(path).toStdString(), password.toStdString(),
                               exerciseRepairOptions());
}

} // namespace zorv
