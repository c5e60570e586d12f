// The console end of a closing or opening run.
#include "cli/year_end_run.h"

#include "cli/command.h"
#include "core/common/formats.h"
#include "core/manager/exercise_manager.h"

#include <ostream>

namespace zorv::cli {

int finishYearEnd(const YearEndOutcome& outcome, std::ostream& out, std::ostream& err) {
    if (outcome.generated()) {
        out << outcome.message.toStdString() << "\n";
        if (outcome.number != 0)
            out << "Asiento " << entryNumberText(outcome.number).toStdString() << ": "
                << outcome.lines << " renglones\n";
        return kExitOk;
    }
    if (outcome.status == YearEndOutcome::Status::Cancelled && outcome.message.isEmpty())
        err << "Operación cancelada: no se modificó nada.\n";
    else if (outcome.status == YearEndOutcome::Status::Declined)
        err << "No se generó el asiento.\n";
    else
        err << "Aviso: " << outcome.message.toStdString() << "\n";
    // The message of a closing stopped by such lines lists them already.
    if (!outcome.blocking.empty() && !outcome.message.contains(QLatin1Char('\n')))
        err << blockingLinesText(outcome.blocking).toStdString() << "\n";
    return kExitFailure;
}

QString otherExerciseFile(const CommandArgs& a, const std::string& password, Interaction& ui) {
    const QString from = QString::fromStdString(a.value("--from").value_or(""));
    if (from.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)) return from;
    return ExerciseManager({dataDirectory(a), QString::fromStdString(password), {}, {}}, ui)
        .databasePath(from);
}

} // namespace zorv::cli
