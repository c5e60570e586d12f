// The shared part of `zorv-cli report`: arguments, the opened exercise and the rendering.
#include "cli/report_run.h"

#include "core/common/formats.h"
#include "core/common/values.h"
#include "core/db/options.h"
#include "report/headless_gui.h"

#include <QDate>
#include <QFileInfo>

#include <map>
#include <ostream>

namespace zorv::cli {

// The shared machinery of the report verbs runs in this order: parse, open a session, build,
// present. parseReportArgs reads --format, --out and the password, and passes any other name to
// the verb's own parsers. ReportSession opens the exercise and an empty scratch database in a
// temporary folder. A verb builds its work table there, and present/render exports the Informe
// table through the report engine. The session keeps a reference to the ReportOptions, so the
// options must outlive it.
bool assignOption(const std::map<std::string, QString*>& options, const std::string& name,
                  const QString& value) {
    const auto it = options.find(name);
    if (it == options.end()) return false;
    *it->second = value;
    return true;
}

// "xls" and "txt" both give tab-separated text. The keys are lower-case, so callers lower-case the
// name first.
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
    CommandSyntax syntax{CommandTarget::Exercise, true, {"--format", "--out"}, {}, kReportUsage};
    syntax.ownFlag = own.flag;
    if (own.option)
        syntax.ownOption = [&own](const std::string& name, const std::string& value) {
            return own.option(name, QString::fromStdString(value));
        };
    // Skips the report's name; an empty list yields no arguments.
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    auto parsed = parseOptionsOnly(rest, syntax, err);
    if (!parsed) return false;
    common.format = QString::fromStdString(parsed->value("--format").value_or("")).toLower();
    common.out = QString::fromStdString(parsed->value("--out").value_or(""));
    // This check guarantees that render's lookup of the format later finds a value.
    if (common.out.isEmpty() || !reportFormatNamed(common.format)) {
        usageError(syntax, "Faltan --out o un --format válido.", err);
        return false;
    }
    const auto password = resolvePassword(*parsed, err);
    if (!password) return false;
    common.password = *password;
    // The parsed arguments are moved only after their last read.
    common.shared = std::move(*parsed);
    return true;
}

ReportSession::ReportSession(const ReportOptions& options, std::ostream& err)
    : m_options(options)
    , m_err(err)
    , m_ui(err)
    , m_context(programPaths(options.shared)) {
    m_context.setDataDirectory(dataDirectory(options.shared));
    const QString file = QString::fromStdString(options.shared.database);
    // --db takes precedence over --exercise. The exercise name is the file's complete base name,
    // so "/d/Empresa.2006.mdb" gives "Empresa.2006".
    if (file.isEmpty())
        m_context.selectExercise(QString::fromStdString(options.shared.exercise));
    else
        m_context.selectDatabase(file, QFileInfo(file).completeBaseName());
    // The exercise is opened before the temporary folder is checked. The jet::Error thrown next is
    // reported by runReportBody.
    m_exercise = openDatabaseFile(m_context.exercisePath().toStdString(), options.password);
    if (!m_scratchDir.isValid()) throw jet::Error(3044, "no se pudo crear la base temporal");
    m_scratchPath = m_scratchDir.filePath(QStringLiteral("Temporal.mdb"));
    // The scratch file lives inside m_scratchDir, so it goes away with the session's temporary
    // folder.
    m_scratch = openScratchDatabase(m_scratchPath.toStdString(), true);
}

int ReportSession::render(const QString& templatePath, const QStringList& formulas) {
    static char name[] = "zorv-cli";
    // The application exists only while the template is opened and exported.
    const std::unique_ptr<QGuiApplication> app = report::makeHeadlessGuiApplication(name);
    report::ReportRequest request;
    request.templatePath = templatePath;
    request.databasePath = m_scratchPath;
    // Informe is the table the report builders fill in the scratch database.
    request.tableName = QStringLiteral("Informe");
    request.formulas = formulas;
    report::Report report(request);
    QString error;
    // Export is attempted only after open succeeds, and both steps leave their cause in error.
    const bool written =
        report.open(&error) &&
        report.exportTo(*reportFormatNamed(m_options.format), m_options.out, &error);
    // Warnings are printed even when the export succeeded.
    for (const QString& w : report.warnings())
        m_err << "Omitido: " << w.toStdString() << "\n";
    if (!written) m_err << error.toStdString() << "\n";
    return written ? kExitOk : kExitFailure;
}

int ReportSession::present(ReportOutcome outcome, const ReportHandOff& handOff) {
    // A non-built outcome was already explained by the builder, so nothing is rendered.
    if (outcome != ReportOutcome::Built) return kExitFailure;
    return render(templatePathOf(handOff, m_context), handOff.formulas);
}

std::optional<jet::DateTime> periodDate(const QString& given, jet::Database& exercise,
                                        const char* option) {
    // Given text that fails to parse yields nothing; it does not fall back to the stored option.
    if (!given.isEmpty()) return parseDate(given);
    const auto stored =
        parseDate(readOption(exercise, QString::fromLatin1(option)).section(u' ', 0, 0));
    if (stored) return stored;
    const QDate today = QDate::currentDate();
    return jet::DateTime::fromParts(today.year(), today.month(), today.day());
}

std::optional<qint64> wholeNumberOf(const QString& text, qint64 fallback, qint64 max) {
    // Blank or all-space text returns the fallback without checking it against max.
    if (text.trimmed().isEmpty()) return fallback;
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Refuses negatives, non-numbers and values above max. For example, with max 9999, "20060"
    // gives nothing.
    return ok && n >= 0 && n <= max ? std::optional(n) : std::nullopt;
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
