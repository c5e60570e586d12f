// `zorv-cli render`: the report engine without a window. Renders a template over a work
// table of a scratch database to a PDF, tab-separated text, Excel 97 or RTF file.
#include "cli/command.h"
#include "cli/command_args.h"
#include "report/headless_gui.h"
#include "report/report_engine.h"

#include <QString>

#include <memory>
#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

// Parses the render options into a report request plus an export format and output path, then
// opens the report over a scratch database and exports it. parse resolves the database path and
// password first, applies each option through applyOption, and rejects a run that lacks a
// template, an output file or a known format. run answers help before parsing, creates a headless
// GUI application for the rendering, and exports only if opening succeeded. It prints the report's
// warnings whether or not the file was written. The command object is built once and registered
// from an unnamed namespace.
const char* const kUsage =
    "Uso: zorv-cli render --template DISEÑO --db BASE --format FORMATO --out ARCHIVO\n"
    "                     [--table TABLA] [--formula 'Nombre = ''valor''']\n"
    "                     [--sort '+{Tabla.Campo}'] [--section 'GF1;T;F;T']\n"
    "                     [--selection FÓRMULA] [--orientation 1|2] [--paper CÓDIGO]\n"
    "\n"
    "Dibuja el diseño de informe DISEÑO (.Rpt) con los registros de la tabla de trabajo\n"
    "TABLA (por omisión la del diseño, o Informe) de la base temporal BASE.\n"
    "\n"
    "  --format FORMATO  pdf, xls (texto separado por tabulaciones), xls97 (Excel 97),\n"
    "                    doc (documento RTF) o txt (texto separado por tabulaciones)\n"
    "  --formula TEXTO   asigna una fórmula del diseño (repetible), p. ej.\n"
    "                    \"Empresa = 'Zorv SA'\"\n"
    "  --sort TEXTO      agrega un campo de orden (repetible): + ascendente, - descendente\n"
    "  --section TEXTO   muestra u oculta una sección y sus saltos de página (repetible)\n"
    "  --selection TEXTO fórmula de selección de registros, p. ej. \"{Informe.Cuenta} = '1101'\"\n"
    "  --orientation N   1 vertical, 2 apaisado (por omisión la del diseño)\n"
    "  --paper CÓDIGO    tamaño de papel: 9 A4, 1 Carta, 5 Oficio, 8 A3, 11 A5, 14 Folio\n"
    "\n"
    "Lo que el diseño no puede usar (un campo o una fórmula desconocidos) se omite y se\n"
    "informa en la salida de errores. Estado de salida 0 si se escribió el archivo, 2 si no.\n";

// Everything the report engine reads sits in request; format and out are kept apart because they
// choose the export, not the report.
struct RenderArgs {
    report::ReportRequest request;
    QString format;
    QString out;
};

// Comparisons are exact, so the name must already be lowercase; xls and txt both give
// tab-separated text. Any other name, empty included, gives nothing, and parse treats that as a
// usage error.
std::optional<report::ExportFormat> formatNamed(const QString& name) {
    if (name == QLatin1String("pdf")) return report::ExportFormat::Pdf;
    if (name == QLatin1String("xls") || name == QLatin1String("txt"))
        return report::ExportFormat::TabText;
    if (name == QLatin1String("xls97")) return report::ExportFormat::Excel97;
    if (name == QLatin1String("doc")) return report::ExportFormat::Word;
    return std::nullopt;
}

// Database target; every option of this command takes a value and none is a bare flag.
const CommandSyntax kSyntax{CommandTarget::Database,
                            true,
                            {"--template", "--table", "--formula", "--sort", "--section",
                             "--selection", "--orientation", "--paper", "--format", "--out"},
                            {},
                            kUsage};

// Applies option `name` with `value`; false when it is not an option of the command.
bool applyOption(RenderArgs& a, const std::string& name, const QString& value) {
    // Repeatable options append to the request's lists, so each occurrence adds an entry in the
    // order given. Single-valued options overwrite, so a later occurrence replaces an earlier one.
    report::ReportRequest& r = a.request;
    // --orientation and --paper go through QString::toInt, which gives 0 for text that is not a
    // number.
    if (name == "--template")
        r.templatePath = value;
    else if (name == "--table")
        r.tableName = value;
    else if (name == "--formula")
        r.formulas << value;
    else if (name == "--sort")
        r.sortFields << value;
    else if (name == "--section")
        r.sectionFormats << value;
    else if (name == "--selection")
        r.selectionFormula = value;
    else if (name == "--orientation")
        r.paperOrientation = value.toInt();
    else if (name == "--paper")
        r.paperSize = value.toInt();
    else if (name == "--format")
        a.format = value.toLower();
    else if (name == "--out")
        a.out = value;
    else
        return false;
    return true;
}

// The options; a repeated --formula or --sort keeps the order given.
std::optional<RenderArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
    // A failure in option parsing or in resolving the password ends the parse with no request.
    const auto parsed = parseOptionsOnly(args, kSyntax, err);
    if (!parsed) return std::nullopt;
    const auto password = resolvePassword(*parsed, err);
    if (!password) return std::nullopt;
    RenderArgs a;
    a.request.databasePath = QString::fromStdString(parsed->database);
    a.request.password = *password;
    for (const auto& [name, value] : parsed->values)
        applyOption(a, name, QString::fromStdString(value));
    a.format = a.format.toLower();
    // All three required values are checked together with one message. The format check uses
    // formatNamed, so the names accepted here are the same ones run later exports with.
    if (a.request.templatePath.isEmpty() || a.out.isEmpty() || !formatNamed(a.format)) {
        usageError(kSyntax, "Faltan --template, --out o un --format válido.", err);
        return std::nullopt;
    }
    return a;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help is answered before parsing, so it works without the required options.
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const std::optional<RenderArgs> a = parse(args, err);
    if (!a) return kExitFailure;
    // Static storage keeps the name alive for as long as the application object that receives it.
    static char name[] = "zorv-cli";
    // The application is created only after the arguments are valid and lives until run returns,
    // covering both open and export.
    const std::unique_ptr<QGuiApplication> app = report::makeHeadlessGuiApplication(name);
    report::Report report(a->request);
    QString error;
    // && stops at the first failure: exportTo runs only after open succeeded, and whichever step
    // failed leaves its message in error. formatNamed cannot be empty here, because parse rejected
    // unknown formats.
    const bool written =
        report.open(&error) && report.exportTo(*formatNamed(a->format), a->out, &error);
    // Warnings are printed even on success; they are the skipped fields and formulas the usage
    // text promises to report on the error stream.
    for (const QString& w : report.warnings())
        err << "Omitido: " << w.toStdString() << "\n";
    if (!written) err << error.toStdString() << "\n";
    return written ? kExitOk : kExitFailure;
}

} // namespace

const Command& renderCommand() {
    static const Command command{"render", "dibuja un diseño de informe en un archivo", kUsage,
                                 &run};
    return command;
}

namespace {
// In an unnamed namespace this object has internal linkage, so its name belongs to this file
// alone.
const CommandRegistration kRegistration(renderCommand());
} // namespace

} // namespace zorv::cli
