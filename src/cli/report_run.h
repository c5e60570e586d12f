// What the reports of `zorv-cli report` share: the options every one takes (exercise,
// program folder, password, format, output file), the opened exercise with a scratch
// database of its own, and the rendering of the work table to the chosen file.
#pragma once

#include "cli/command.h"
#include "cli/console_interaction.h"
#include "core/exercise/exercise_context.h"
#include "core/reports/report_build.h"
#include "jet/database.h"
#include "report/report_engine.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::cli {

// The usage text of `zorv-cli report` (all its reports).
extern const char* const kReportUsage;

// pdf, xls (tab-separated text), txt, xls97 or doc; nothing for another name.
std::optional<report::ExportFormat> reportFormatNamed(const QString& name);

struct ReportOptions {
    QString exercise, home, format, out;
    std::string password = defaultDatabasePassword();
};

// A report's own switches and options: each returns false for a name it does not know.
struct ReportArgParsers {
    std::function<bool(const std::string& name)> flag;
    std::function<bool(const std::string& name, const QString& value)> option;
};

// Sets the text `options` names `name` to `value`; false when it names none.
bool assignOption(const std::map<std::string, QString*>& options, const std::string& name,
                  const QString& value);

// Reads the arguments after the report's name into `common` and the report's own
// parsers. False, with the refusal and the usage on `err`, for an unknown argument or
// when --exercise, --out or a valid --format is missing.
bool parseReportArgs(const std::vector<std::string>& args, ReportOptions& common,
                     const ReportArgParsers& own, std::ostream& err);

// The exercise `options.exercise` of the data directory, open, beside an empty scratch
// database in a temporary folder; `err` receives what the services tell the user.
class ReportSession {
public:
    // Opens both databases; throws jet::Error when the exercise cannot be opened.
    ReportSession(const ReportOptions& options, std::ostream& err);

    ExerciseContext& context() { return m_context; }
    jet::Database& exercise() { return *m_exercise; }
    jet::Database& scratch() { return *m_scratch; }
    Interaction& ui() { return m_ui; }
    Progress& progress() { return m_progress; }

    // Renders `templatePath` over the scratch database's Informe with `formulas` to the
    // chosen file and format. Returns the exit status; the causes go to `err`.
    int render(const QString& templatePath, const QStringList& formulas);
    // The end of every report verb: a built report is rendered with what it hands over;
    // any other outcome was already told on `err` and gives the failure status.
    int present(ReportOutcome outcome, const ReportHandOff& handOff);

private:
    const ReportOptions& m_options;
    std::ostream& m_err;
    ConsoleInteraction m_ui;
    SilentProgress m_progress;
    ExerciseContext m_context;
    QTemporaryDir m_scratchDir;
    QString m_scratchPath;
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
};

// A date of the command line, else the exercise's option `option` (EjerFecha1 ...), else
// today; nothing when the given text is not a valid "dd/mm/yyyy".
std::optional<jet::DateTime> periodDate(const QString& given, jet::Database& exercise,
                                        const char* option);

// Switches of a report: each name sets its flag; false for a name it does not know.
bool applyFlag(const std::map<std::string, bool*>& flags, const std::string& name);

// Runs a report's body, turning a database failure into "Error N: ..." and exit status 2.
int runReportBody(const std::function<int()>& body, std::ostream& err);

// The reports, each with the arguments after `zorv-cli report`.
int runLedgerReport(const std::vector<std::string>& args, std::ostream& err);
int runChartListingReport(const std::vector<std::string>& args, std::ostream& err);
int runTrialBalanceReport(const std::vector<std::string>& args, std::ostream& err);
int runBalanceReport(const std::vector<std::string>& args, std::ostream& err);
// `diario` and `copiativo` (args[0] says which).
int runJournalBookReport(const std::vector<std::string>& args, std::ostream& err);

} // namespace zorv::cli
