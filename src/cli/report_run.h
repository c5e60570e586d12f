// What the reports of `zorv-cli report` share: the options every one takes (the exercise
// and its password as every command takes them, format, output file), the opened exercise
// with a scratch database of its own, and the rendering of the work table to the chosen file.
#pragma once

#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/console_interaction.h"
#include "core/db/database_file.h"
#include "core/exercise/exercise_context.h"
#include "core/reports/report_build.h"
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
    CommandArgs shared; // --exercise/--home or --db, and the password options
    std::string password;
    QString format, out;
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
// parsers. False, with the refusal and the usage on `err`, for an unknown argument, when
// the exercise, --out or a valid --format is missing, or when the password cannot be read.
bool parseReportArgs(const std::vector<std::string>& args, ReportOptions& common,
                     const ReportArgParsers& own, std::ostream& err);

// The exercise the options name (by name in the data directory, or by file), open, beside
// an empty scratch database in a temporary folder; `err` receives what the services tell
// the user.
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

// A whole number of the command line, `fallback` when not given; nothing when it is not
// a number from 0 to `max`.
std::optional<qint64> wholeNumberOf(const QString& text, qint64 fallback, qint64 max);

// Switches of a report: each name sets its flag; false for a name it does not know.
bool applyFlag(const std::map<std::string, bool*>& flags, const std::string& name);

// Runs a report's body, turning a database failure into "Error N: ..." and exit status 2.
int runReportBody(const std::function<int()>& body, std::ostream& err);

// A report verb from its arguments to its exit status: `Args` reads the verb's own
// switches (applyFlag) and options (applyOption), then `run(args, common, err)` makes the
// report under runReportBody.
template <typename Args, typename Run>
int runReportVerb(const std::vector<std::string>& args, Args& own, Run run, std::ostream& err) {
    ReportOptions common;
    const ReportArgParsers parsers{[&own](const std::string& name) { return own.applyFlag(name); },
                                   [&own](const std::string& name, const QString& value) {
                                       return own.applyOption(name, value);
                                   }};
    if (!parseReportArgs(args, common, parsers, err)) return kExitFailure;
    return runReportBody([&] { return run(own, common, err); }, err);
}

// The reports, each with the arguments after `zorv-cli report`.
// `report resultados`: the income statement as its HTML page or as PDF.
int runIncomeStatementReport(const std::vector<std::string>& args, std::ostream& err);
int runLedgerReport(const std::vector<std::string>& args, std::ostream& err);
int runChartListingReport(const std::vector<std::string>& args, std::ostream& err);
int runTrialBalanceReport(const std::vector<std::string>& args, std::ostream& err);
int runBalanceReport(const std::vector<std::string>& args, std::ostream& err);
// `diario` and `copiativo` (args[0] says which).
int runJournalBookReport(const std::vector<std::string>& args, std::ostream& err);
int runBalancingControlReport(const std::vector<std::string>& args, std::ostream& err);
int runAdjustedReport(const std::vector<std::string>& args, std::ostream& err);
int runAdjustmentPaperReport(const std::vector<std::string>& args, std::ostream& err);
int runConvertedReport(const std::vector<std::string>& args, std::ostream& err);
int runRateListingReport(const std::vector<std::string>& args, std::ostream& err);

} // namespace zorv::cli
