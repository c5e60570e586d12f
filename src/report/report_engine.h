// The report engine's front door: opens a template over a work table of the scratch
// database as a caller asks, and renders it to pages for the preview, to the printer, to
// PDF, and to the table-like exports. One object per open report, as the viewer holds it.
#pragma once

#include "report/export/sheet.h"
#include "report/page_model.h"
#include "report/report_request.h"
#include "report/template_model.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace zorv::report {

class ReportLayout;
class TableSource;
struct LayoutOptions;
class LayoutSink;

// The export formats and the engine codes the callers use for them.
enum class ExportFormat {
    TabText, // 9: tab-separated text (".xls" for "..a Excel", ".txt")
    Word,    // 14: RTF under the ".doc" name
    Pdf,     // 31
    Excel97, // 36: BIFF8 workbook
};
std::optional<ExportFormat> exportFormatOfCode(int code);
// "C:/x/Mayor.Rpt" and "xls" -> "Mayor.xls": the template's file name with its last three
// characters replaced.
QString defaultExportFileName(const QString& templatePath, const QString& extension);

class Report {
public:
    explicit Report(ReportRequest request);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Reads the template and opens the work table on a connection of its own. False, with
    // a Spanish `error`, when the template cannot be read or the table opened; what can be
    // left out (an unknown field, formula, sort field) is in warnings() instead.
    bool open(QString* error);
    bool isOpen() const { return m_layout != nullptr; }

    const ReportTemplate& reportTemplate() const { return m_template; }
    // Lines the template reader and the layout left out, one per line.
    const QStringList& warnings() const { return m_warnings; }
    // Records the report prints ("Total de Registros"). Nothing, with a Spanish `error`,
    // when the report is not open or the table cannot be counted: never a count of 0 that
    // the table does not have.
    std::optional<std::int64_t> recordCount(QString* error = nullptr);
    // 1 portrait, 2 landscape (the viewer's "Aplicar.."); takes effect at the next render.
    void setOrientation(int code);

    // Every page, for the preview. Empty with `error` set when reading the table fails.
    std::vector<LaidOutPage> layoutPages(QString* error = nullptr);
    // Prints on a printer already set up by the print dialog; the paper and orientation
    // are the report's.
    bool print(QPrinter& printer, QString* error);
    bool writePdf(const QString& path, QString* error);
    // The table-like text export: one line per printed line, cells separated by
    // `delimiter` (a tab unless the caller gives another), UTF-8.
    bool writeTabText(const QString& path, QString* error,
                      const QString& delimiter = QStringLiteral("\t"));
    Sheet buildSheet(QString* error = nullptr);
    // Writes the report in `format` at `path`, replacing any file there.
    bool exportTo(ExportFormat format, const QString& path, QString* error);

private:
    // Runs the layout into `sink`, counting the pages first when the template prints
    // their total. False with `error` when the table cannot be read.
    bool runLayout(LayoutSink& sink, bool continuous, QString* error);

    ReportRequest m_request;
    ReportTemplate m_template;
    QStringList m_warnings;
    std::unique_ptr<TableSource> m_source;
    std::unique_ptr<ReportLayout> m_layout;
};

} // namespace zorv::report
