// The shared part of `zorv-cli report`: arguments, the opened exercise and the rendering.
#include "cli/report_run.h"

#include "core/common/formats.h"
#include "core/db/options.h"
#include "core/exercise/app_paths.h"
#include "core/exercise/bases_ini.h"
#include "jet/error.h"
#include "report/headless_gui.h"

#include <QDate>

#include <map>
#include <ostream>

namespace zorv::cli {

namespace {

bool applyCommonOption(ReportOptions& o, const std::string& name, const QString& value) {
    if (name == "--password") {
        o.password = value.toStdString();
        return true;
    }
    return assignOption({{"--exercise", &o.exercise},
                         {"--home", &o.home},
                         {"--format", &o.format},
                         {"--out", &o.out}},
                        name, value);
}

} // namespace

bool assignOption(const std::map<std::string, QString*>& options, const std::string& name,
                  const QString& value) {
    const auto it = options.find(name);
    if (it == options.end()) return false;
    *it->second = value;
    return true;
}

std::optional<report::ExportFormat> reportFormatNamed(const QString& name) {
    static const std::map<QString, report::ExportFormat> formats{
        {QStringLiteral("pdf"), report::ExportFormat::Pdf},
        {QStringLiteral("xls"), report::ExportFormat::TabText},
        {QStringLiteral("txt"), report::ExportFormat::TabText},
        {QStringLiteral("xls97"), report::ExportFormat::Excel97},
        {QStringLiteral("doc"), report::ExportFormat::Word}};
    const auto it = formats.find(name);
    return it == formats.end() ? std::nullopt : std::optional(it->second);
}

bool parseReportArgs(const std::vector<std::string>& args, ReportOptions& common,
                     const ReportArgParsers& own, std::ostream& err) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (own.flag && own.flag(args[i])) continue;
        if (i + 1 < args.size()) {
            const QString value = QString::fromStdString(args[i + 1]);
            if ((own.option && own.option(args[i], value)) ||
                applyCommonOption(common, args[i], value)) {
                ++i;
                continue;
            }
        }
        err << "Argumento no válido: " << args[i] << "\n\n" << kReportUsage;
        return false;
    }
    common.format = common.format.toLower();
    if (common.exercise.isEmpty() || common.out.isEmpty() || !reportFormatNamed(common.format)) {
        err << "Faltan --exercise, --out o un --format válido.\n\n" << kReportUsage;
        return false;
    }
    return true;
}

ReportSession::ReportSession(const ReportOptions& options, std::ostream& err)
    : m_options(options)
    , m_err(err)
    , m_ui(err)
    , m_context(options.home.isEmpty() ? AppPaths::locate() : AppPaths(options.home)) {
    const AppPaths& paths = m_context.paths();
    m_context.setDataDirectory(readDataDirectory(paths.basesIni(), paths.programDirectory()));
    m_context.selectExercise(options.exercise);
    m_exercise =
        jet::Database::open(m_context.exercisePath().toStdString(), {.password = options.password});
    if (!m_scratchDir.isValid()) throw jet::Error(3044, "no se pudo crear la base temporal");
    m_scratchPath = m_scratchDir.filePath(QStringLiteral("Temporal.mdb"));
    m_scratch = jet::Database::open(m_scratchPath.toStdString(), {.create = true});
}

int ReportSession::render(const QString& templatePath, const QStringList& formulas) {
    static char name[] = "zorv-cli";
    const std::unique_ptr<QGuiApplication> app = report::makeHeadlessGuiApplication(name);
    report::ReportRequest request;
    request.templatePath = templatePath;
    request.databasePath = m_scratchPath;
    request.tableName = QStringLiteral("Informe");
    request.formulas = formulas;
    report::Report report(request);
    QString error;
    const bool written =
        report.open(&error) &&
        report.exportTo(*reportFormatNamed(m_options.format), m_options.out, &error);
    for (const QString& w : report.warnings())
        m_err << "Omitido: " << w.toStdString() << "\n";
    if (!written) m_err << error.toStdString() << "\n";
    return written ? kExitOk : kExitFailure;
}

int ReportSession::present(ReportOutcome outcome, const ReportHandOff& handOff) {
    if (outcome != ReportOutcome::Built) return kExitFailure;
    return render(templatePathOf(handOff, m_context), handOff.formulas);
}

std::optional<jet::DateTime> periodDate(const QString& given, jet::Database& exercise,
                                        const char* option) {
    if (!given.isEmpty()) return parseDate(given);
    const auto stored =
        parseDate(readOption(exercise, QString::fromLatin1(option)).section(u' ', 0, 0));
    if (stored) return stored;
    const QDate today = QDate::currentDate();
    return jet::DateTime::fromParts(today.year(), today.month(), today.day());
}

bool applyFlag(const std::map<std::string, bool*>& flags, const std::string& name) {
    const auto it = flags.find(name);
    if (it == flags.end()) return false;
    *it->second = true;
    return true;
}

int runReportBody(const std::function<int()>& body, std::ostream& err) {
    try {
        return body();
    } catch (const jet::Error& e) {
        err << "Error " << e.number() << ": " << e.description() << "\n";
        return kExitFailure;
    }
}

} // namespace zorv::cli
