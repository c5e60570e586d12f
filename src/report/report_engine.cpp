// Opening a report (template, request, work table) and running its layout into the sink
// of each destination.
#include "report/report_engine.h"

#include "core/common/values.h"
#include "report/band_table.h"
#include "report/export/atomic_output.h"
#include "report/export/biff8_writer.h"
#include "report/export/rtf_writer.h"
#include "report/page_painter.h"
#include "report/report_layout.h"
#include "report/table_source.h"
#include "report/template_parser.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

#include <functional>

namespace zorv::report {

// Any code other than the four listed gives no format, so the caller can refuse it instead of
// exporting in some other format.
std::optional<ExportFormat> exportFormatOfCode(int code) {
    switch (code) {
    case 9:
        return ExportFormat::TabText;
    case 14:
        return ExportFormat::Word;
    case 31:
        return ExportFormat::Pdf;
    case 36:
        return ExportFormat::Excel97;
    default:
        return std::nullopt;
    }
}

// Backslashes become slashes first so QFileInfo finds the file name on every platform. For
// example, "C:\x\Mayor.Rpt" becomes "C:/x/Mayor.Rpt", whose file name "Mayor.Rpt" keeps its first
// 6 characters, "Mayor.", before "xls" is added. A name of three characters or fewer keeps
// nothing, so only the extension is left.
QString defaultExportFileName(const QString& templatePath, const QString& extension) {
    const QString name =
        QFileInfo(QString(templatePath).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    return name.left(std::max<qsizetype>(0, name.size() - 3)) + extension;
}

Report::Report(ReportRequest request)
    : m_request(std::move(request)) {
    // The viewer's slot may still hold its design-time text.
    if (m_request.selectionFormula.trimmed() == QLatin1String("SelectionFormula"))
        m_request.selectionFormula.clear();
}

Report::~Report() = default;

namespace {

// Puts the error's number and its text into the one message that every table failure in this file
// reports.
QString jetMessage(const jet::Error& e) {
    return QStringLiteral("Error %1: %2").arg(e.number()).arg(QString::fromStdString(e.what()));
}

// The table is chosen in this order: the request's trimmed name, then the template's table, then a
// fixed fallback name.
QString tableNameOf(const ReportRequest& request, const ReportTemplate& report) {
    if (!request.tableName.trimmed().isEmpty()) return request.tableName.trimmed();
    if (!report.table.isEmpty()) return report.table;
    return QStringLiteral("Informe");
}

} // namespace

// The template is read before the table is opened, because the table's name can come from the
// template. m_layout is set only on the last line, so any earlier failure leaves isOpen() as it
// was. The warnings are replaced by the reader's warnings, not appended to them.
bool Report::open(QString* error) {
    std::optional<ParsedTemplate> parsed = readTemplateFile(m_request.templatePath, error);
    if (!parsed) return false;
    m_template = std::move(parsed->report);
    m_warnings = parsed->warnings;
    try {
        m_source = std::make_unique<TableSource>(m_request.databasePath, m_request.password,
                                                 tableNameOf(m_request, m_template));
    } catch (const jet::Error& e) {
        if (error) *error = jetMessage(e);
        return false;
    }
    for (const SortSpec& s : m_template.sorts)
        if (m_source->columnIndex(s.field) < 0)
            m_warnings << QStringLiteral("campo de orden desconocido: %1").arg(s.field);
    // The request adjusts the template before the layout resolves it. ReportLayout keeps a
    // reference to m_template, so m_template must stay in place while m_layout exists.
    applyRequest(m_template, m_request, m_source->columns(), m_warnings);
    m_layout = std::make_unique<ReportLayout>(m_template, m_source->columns(), m_warnings);
    return true;
}

std::optional<std::int64_t> Report::recordCount(QString* error) {
    if (!m_source) {
        if (error) *error = QStringLiteral("El informe no está abierto.");
        return std::nullopt;
    }
    try {
        // The count uses the same selection formula as the layout, and any warnings it raises are
        // appended to m_warnings.
        return m_source->count(m_request.selectionFormula, &m_warnings);
    } catch (const jet::Error& e) {
        if (error) *error = jetMessage(e);
        return std::nullopt;
    }
}

// Codes other than 1 and 2 are ignored. The change is read from m_template by pageLayoutOf at the
// next print or PDF.
void Report::setOrientation(int code) {
    if (code == 1) m_template.page.orientation = QPageLayout::Portrait;
    if (code == 2) m_template.page.orientation = QPageLayout::Landscape;
}

namespace {

// Counts pages only.
class PageCounter : public LayoutSink {
public:
    // Each callback does nothing. Only the page count that run() returns is wanted from this pass.
    void beginPage(int, QSizeF) override {}
    void addBand(PlacedBand&&) override {}
    void endPage() override {}
};

} // namespace

bool Report::runLayout(LayoutSink& sink, bool continuous, QString* error) {
    if (!m_layout) {
        if (error) *error = QStringLiteral("El informe no está abierto.");
        return false;
    }
    try {
        QStringList* warnings = &m_warnings;
        // A continuous layout starts with a total of 1, so "{pages}" prints 1 rather than "?". A
        // paged layout starts with 0 until it is counted.
        LayoutOptions options{continuous, continuous ? 1 : 0, false};
        // A continuous layout is one page unless its sections break it; count it then too.
        if (m_layout->needsPageCount() && (!continuous || m_layout->forcesPageBreaks())) {
            PageCounter counter;
            m_source->start(m_layout->recordOrder(), m_request.selectionFormula, warnings);
            // The counting pass runs with measureOnly set, and it consumes the source. That is why
            // start() is called again below before the real pass.
            options.totalPages = m_layout->run(*m_source, counter, {continuous, 0, true});
            warnings = nullptr; // already reported by the counting pass
        }
        m_source->start(m_layout->recordOrder(), m_request.selectionFormula, warnings);
        m_layout->run(*m_source, sink, options);
        return true;
    } catch (const jet::Error& e) {
        if (error) *error = jetMessage(e);
        return false;
    }
}

// Lays the report out in pages (not continuous). A failure gives an empty vector, with the error
// set by runLayout.
std::vector<LaidOutPage> Report::layoutPages(QString* error) {
    PageCollector collector;
    if (!runLayout(collector, false, error)) return {};
    return std::move(collector.pages());
}

namespace {

// The page has no margins. Together with setFullPage in print, this puts the device origin at the
// paper's corner, where PagePainter puts the page's top-left.
QPageLayout pageLayoutOf(const ReportTemplate& report) {
    return QPageLayout(QPageSize(report.page.size), report.page.orientation, QMarginsF());
}

} // namespace

bool Report::print(QPrinter& printer, QString* error) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(m_template));
    PaintingSink sink(printer, m_template.fontFamily);
    // A layout failure keeps runLayout's error. Only a painting failure gets the generic message
    // below.
    if (!runLayout(sink, false, error)) return false;
    if (sink.finish()) return true;
    if (error) *error = QStringLiteral("No se pudo imprimir el informe.");
    return false;
}

bool Report::writePdf(const QString& path, QString* error) {
    // The file is committed only on the last line. Every earlier return skips the commit. The
    // inner block destroys the sink and the writer before then, so they are done with the device
    // before it is committed.
    AtomicOutput file;
    if (!file.open(path, error)) return false;
    {
        QPdfWriter writer(&file.device());
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Zorv Contable"));
        writer.setTitle(m_template.title);
        writer.setPageLayout(pageLayoutOf(m_template));
        PaintingSink sink(writer, m_template.fontFamily);
        if (!runLayout(sink, false, error)) return false;
        if (!sink.finish()) {
            if (error) *error = QStringLiteral("No se pudo escribir el archivo %1.").arg(path);
            return false;
        }
    }
    return file.commit(error);
}

// The text export runs the layout as one continuous page.
bool Report::writeTabText(const QString& path, QString* error, const QString& delimiter) {
    AtomicOutput file;
    if (!file.open(path, error)) return false;
    {
        TabTextSink sink(m_template, file.device(), delimiter);
        if (!runLayout(sink, true, error)) return false;
    }
    return file.commit(error);
}

namespace {

// Without a title, the template's file name without its last suffix is used: "Mayor.Rpt" gives
// "Mayor".
QString workbookName(const ReportTemplate& report, const ReportRequest& request) {
    return report.title.isEmpty() ? QFileInfo(request.templatePath).completeBaseName()
                                  : report.title;
}

// Hands each row of cells to `consume` as the bands arrive: the rows go through a
// SheetSink that is emptied after every band, so they never pile up.
class RowSink : public LayoutSink {
public:
    // The SheetSink gets an empty name, since only its rows and column widths are read.
    RowSink(const ReportTemplate& report,
            std::function<void(const std::vector<SheetCell>&)> consume)
        : m_rows(report, QString())
        , m_consume(std::move(consume)) {}
    void beginPage(int, QSizeF) override {}
    void addBand(PlacedBand&& band) override {
        m_rows.addBand(std::move(band));
        for (const auto& row : m_rows.sheet().rows)
            m_consume(row);
        // Only the rows are cleared, so the column widths collected by the SheetSink stay
        // available to columnWidthsPoints.
        m_rows.sheet().rows.clear();
    }
    void endPage() override {}
    const std::vector<double>& columnWidthsPoints() { return m_rows.sheet().columnWidthsPoints; }

private:
    SheetSink m_rows;
    std::function<void(const std::vector<SheetCell>&)> m_consume;
};

using RunLayout = std::function<bool(LayoutSink&, QString*)>;

// The layout runs twice: the first pass plans the workbook (rows, widths, decimals), the
// second writes the cells as they come, so a large report never sits in memory whole.
bool writeExcel97(const ReportTemplate& report, const QString& name, const QString& path,
                  QStringList& warnings, const RunLayout& runLayout, QString* error) {
    Biff8Plan plan;
    RowSink planning(report, [&](const std::vector<SheetCell>& row) { plan.addRow(row); });
    if (!runLayout(planning, error)) return false;
    // The writer is built from the plan and the widths that the whole first pass collected, so it
    // exists before any row is written.
    Biff8WorkbookWriter writer(plan, name, planning.columnWidthsPoints());
    if (!writer.begin(path, error)) return false;
    RowSink writing(report, [&](const std::vector<SheetCell>& row) { writer.addRow(row); });
    // Both passes append to the same list through the runLayout lambda. Truncating to the earlier
    // size drops the second pass's copies.
    const qsizetype reported = warnings.size();
    const bool laidOut = runLayout(writing, error);
    warnings.resize(reported); // the planning pass reported them already
    // finish is called only when the second pass laid out every row.
    return laidOut && writer.finish(error);
}

} // namespace

Sheet Report::buildSheet(QString* error) {
    SheetSink sink(m_template, workbookName(m_template, m_request));
    // The result of runLayout is not returned. A caller detects failure only by `error` being set,
    // as exportTo does.
    runLayout(sink, true, error);
    return std::move(sink.sheet());
}

bool Report::exportTo(ExportFormat format, const QString& path, QString* error) {
    switch (format) {
    case ExportFormat::Pdf:
        return writePdf(path, error);
    case ExportFormat::TabText:
        return writeTabText(path, error);
    case ExportFormat::Excel97:
        return writeExcel97(
            m_template, workbookName(m_template, m_request), path, m_warnings,
            [this](LayoutSink& sink, QString* e) { return runLayout(sink, true, e); }, error);
    default:
        break;
    }
    // Word and any other format go through a whole Sheet written as RTF. Failure is detected by a
    // non-empty message, because buildSheet returns a sheet either way.
    QString failure;
    const Sheet sheet = buildSheet(&failure);
    if (!failure.isEmpty()) {
        if (error) *error = failure;
        return false;
    }
    return writeRtfDocument(sheet, path, error);
}

} // namespace zorv::report
