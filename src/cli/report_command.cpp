// `zorv-cli report mayor`: the ledger without a window. Opens an exercise of the data
// directory, builds the ledger's work table in a scratch database of its own and renders
// the ledger template of the data root to a file, as the ledger window and the viewer do.
#include "cli/command.h"
#include "cli/console_interaction.h"
#include "core/common/formats.h"
#include "core/db/options.h"
#include "core/exercise/app_paths.h"
#include "core/exercise/bases_ini.h"
#include "core/exercise/exercise_context.h"
#include "core/reports/ledger_report.h"
#include "jet/database.h"
#include "jet/error.h"
#include "report/report_engine.h"

#include <QDate>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli report mayor --exercise NOMBRE --format FORMATO --out ARCHIVO\n"
    "                           [--home CARPETA] [--password CLAVE]\n"
    "                           [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
    "                           [--cuenta-desde CÓDIGO] [--cuenta-hasta CÓDIGO]\n"
    "                           [--agrupados] [--solo-con-movimientos]\n"
    "                           [--cuenta-nueva-pagina] [--excel] [--descripcion-cuenta]\n"
    "\n"
    "Emite el Libro Mayor del ejercicio NOMBRE con el diseño Mayor.Rpt (o Mayor2.Rpt,\n"
    "MayorEx.Rpt, Mayor2Ex.Rpt) de la carpeta de datos.\n"
    "\n"
    "  --desde, --hasta     período (por omisión el del ejercicio)\n"
    "  --cuenta-desde/-hasta rango de cuentas (por omisión la primera y la última)\n"
    "  --agrupados          sólo los asientos agrupadores (filtro \"Asientos Agrupados\")\n"
    "  --solo-con-movimientos  omite las cuentas sin movimientos en el período\n"
    "  --cuenta-nueva-pagina   cada cuenta en una página nueva\n"
    "  --excel              columnas para planillas (MayorEx.Rpt / Mayor2Ex.Rpt)\n"
    "  --descripcion-cuenta la descripción de la cuenta en lugar de la del asiento\n"
    "  --format FORMATO     pdf, xls (texto con tabulaciones), xls97, doc (RTF) o txt\n"
    "  --home CARPETA       la carpeta del programa (por omisión ZORV_HOME o la del programa)\n"
    "  --password CLAVE     contraseña de las bases (por omisión ZORV_DB_PASSWORD o la\n"
    "                       configurada)\n"
    "\n"
    "Estado de salida 0 si se escribió el archivo, 2 si no.\n";

struct LedgerArgs {
    QString exercise, home, format, out;
    QString from, to, fromAccount, toAccount;
    std::string password = defaultDatabasePassword();
    bool grouping = false, onlyWithMovements = false, pagePerAccount = false, excel = false;
    bool accountDescription = false;
};

std::optional<report::ExportFormat> formatNamed(const QString& name) {
    static const std::map<QString, report::ExportFormat> formats{
        {QStringLiteral("pdf"), report::ExportFormat::Pdf},
        {QStringLiteral("xls"), report::ExportFormat::TabText},
        {QStringLiteral("txt"), report::ExportFormat::TabText},
        {QStringLiteral("xls97"), report::ExportFormat::Excel97},
        {QStringLiteral("doc"), report::ExportFormat::Word}};
    const auto it = formats.find(name);
    return it == formats.end() ? std::nullopt : std::optional(it->second);
}

bool applyFlag(LedgerArgs& a, const std::string& name) {
    const std::map<std::string, bool*> flags{{"--agrupados", &a.grouping},
                                             {"--solo-con-movimientos", &a.onlyWithMovements},
                                             {"--cuenta-nueva-pagina", &a.pagePerAccount},
                                             {"--excel", &a.excel},
                                             {"--descripcion-cuenta", &a.accountDescription}};
    const auto it = flags.find(name);
    if (it == flags.end()) return false;
    *it->second = true;
    return true;
}

bool applyOption(LedgerArgs& a, const std::string& name, const QString& value) {
    const std::map<std::string, QString*> options{{"--exercise", &a.exercise},
                                                  {"--home", &a.home},
                                                  {"--format", &a.format},
                                                  {"--out", &a.out},
                                                  {"--desde", &a.from},
                                                  {"--hasta", &a.to},
                                                  {"--cuenta-desde", &a.fromAccount},
                                                  {"--cuenta-hasta", &a.toAccount}};
    if (name == "--password") {
        a.password = value.toStdString();
        return true;
    }
    const auto it = options.find(name);
    if (it == options.end()) return false;
    *it->second = value;
    return true;
}

std::optional<LedgerArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
    LedgerArgs a;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (applyFlag(a, args[i])) continue;
        if (i + 1 < args.size() && applyOption(a, args[i], QString::fromStdString(args[i + 1]))) {
            ++i;
            continue;
        }
        err << "Argumento no válido: " << args[i] << "\n\n" << kUsage;
        return std::nullopt;
    }
    a.format = a.format.toLower();
    if (a.exercise.isEmpty() || a.out.isEmpty() || !formatNamed(a.format)) {
        err << "Faltan --exercise, --out o un --format válido.\n\n" << kUsage;
        return std::nullopt;
    }
    return a;
}

// A date of the command line, else the exercise's option, else today.
std::optional<jet::DateTime> dateOf(const QString& given, jet::Database& db, const char* option) {
    if (!given.isEmpty()) return parseDate(given);
    const auto stored = parseDate(readOption(db, QString::fromLatin1(option)).section(u' ', 0, 0));
    if (stored) return stored;
    const QDate today = QDate::currentDate();
    return jet::DateTime::fromParts(today.year(), today.month(), today.day());
}

// Fonts and PDF writing need a Gui application; without a display it draws offscreen.
std::unique_ptr<QGuiApplication> guiApplication() {
    if (QCoreApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zorv-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

class LedgerRun {
public:
    LedgerRun(const LedgerArgs& a, std::ostream& err)
        : m_args(a)
        , m_err(err)
        , m_ui(err)
        , m_context(a.home.isEmpty() ? AppPaths::locate() : AppPaths(a.home)) {
        const AppPaths& paths = m_context.paths();
        m_context.setDataDirectory(readDataDirectory(paths.basesIni(), paths.programDirectory()));
    }

    int run() {
        const QString path = m_context.databasePathOf(m_args.exercise);
        m_exercise = jet::Database::open(path.toStdString(), {.password = m_args.password});
        if (!m_scratchDir.isValid()) throw jet::Error(3044, "no se pudo crear la base temporal");
        m_scratchPath = m_scratchDir.filePath(QStringLiteral("Temporal.mdb"));
        m_scratch = jet::Database::open(m_scratchPath.toStdString(), {.create = true});
        const std::optional<LedgerRequest> request = buildRequest();
        if (!request) return kExitFailure;
        if (LedgerReport(*m_exercise, *m_scratch, m_ui).build(*request, m_progress) !=
            LedgerOutcome::Built)
            return kExitFailure;
        return render(*request);
    }

private:
    std::optional<LedgerRequest> buildRequest() {
        LedgerRequest r;
        const auto from = dateOf(m_args.from, *m_exercise, "EjerFecha1");
        const auto to = dateOf(m_args.to, *m_exercise, "EjerFecha2");
        if (!from || !to) {
            m_err << "La fecha es incorrecta\n";
            return std::nullopt;
        }
        r.from = *from;
        r.to = *to;
        // The selection table the window fills: its first and last codes are the range.
        LedgerSelection selection(*m_exercise, *m_scratch);
        selection.recreate();
        const auto rows = selection.rows();
        r.fromAccount = m_args.fromAccount.isEmpty() && !rows.empty() ? rows.front().numero
                                                                      : m_args.fromAccount;
        r.toAccount =
            m_args.toAccount.isEmpty() && !rows.empty() ? rows.back().numero : m_args.toAccount;
        r.groupingEntries = m_args.grouping;
        r.onlyWithMovements = m_args.onlyWithMovements;
        r.description =
            m_args.accountDescription ? LedgerDescription::Account : LedgerDescription::Entry;
        return r;
    }

    int render(const LedgerRequest& r) {
        const std::unique_ptr<QGuiApplication> app = guiApplication();
        report::ReportRequest request;
        request.templatePath = m_context.dataDirectory() + u'/' +
                               ledgerTemplate(false, m_args.excel, m_args.pagePerAccount);
        request.databasePath = m_scratchPath;
        request.tableName = QStringLiteral("Informe");
        request.formulas = {ledgerCompanyFormula(m_args.exercise.trimmed()),
                            ledgerSubtitleFormula(formatDate(r.from), formatDate(r.to),
                                                  r.fromAccount, r.toAccount)};
        report::Report report(request);
        QString error;
        const bool written =
            report.open(&error) && report.exportTo(*formatNamed(m_args.format), m_args.out, &error);
        for (const QString& w : report.warnings())
            m_err << "Omitido: " << w.toStdString() << "\n";
        if (!written) m_err << error.toStdString() << "\n";
        return written ? kExitOk : kExitFailure;
    }

    const LedgerArgs& m_args;
    std::ostream& m_err;
    ConsoleInteraction m_ui;
    SilentProgress m_progress;
    ExerciseContext m_context;
    QTemporaryDir m_scratchDir;
    QString m_scratchPath;
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
};

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? kExitFailure : kExitOk;
    }
    if (args[0] != "mayor") {
        err << "Informe desconocido: " << args[0] << "\n\n" << kUsage;
        return kExitFailure;
    }
    const std::optional<LedgerArgs> parsed = parse(args, err);
    if (!parsed) return kExitFailure;
    try {
        return LedgerRun(*parsed, err).run();
    } catch (const jet::Error& e) {
        err << "Error " << e.number() << ": " << e.description() << "\n";
        return kExitFailure;
    }
}

} // namespace

const Command& reportCommand() {
    static const Command command{"report", "emite un informe (mayor) en un archivo", kUsage, &run};
    return command;
}

namespace {
const CommandRegistration kRegistration(reportCommand());
} // namespace

} // namespace zorv::cli
