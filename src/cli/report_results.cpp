// `zorv-cli report resultados`: the income statement of an exercise as its HTML page, or
// that page printed to PDF, without a window.
#include "cli/report_run.h"
#include "core/common/formats.h"
#include "core/income_statement/income_statement_report.h"
#include "core/journal/posting.h"
#include "report/headless_gui.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <ostream>

namespace zorv::cli {

namespace {

// Makes the income statement without the report engine. The verb has its own syntax that accepts
// only html or pdf. It builds the statement rows, turns them into an HTML page, and writes that
// page either as it is or printed to PDF. Both paths write through QSaveFile, so the target file
// is replaced only when everything was written. Password resolution and opening the exercise
// happen inside runReportBody, so database failures print as "Error N: ...".
struct ResultsArgs {
    QString from, to, format, out;
    bool grouping = false;
};

std::optional<ResultsArgs> parseResults(const CommandArgs& a, std::ostream& err) {
    ResultsArgs r;
    r.from = QString::fromStdString(a.value("--desde").value_or(""));
    r.to = QString::fromStdString(a.value("--hasta").value_or(""));
    // The format is lower-cased, so "PDF" is accepted.
    r.format = QString::fromStdString(a.value("--format").value_or("")).toLower();
    r.out = QString::fromStdString(a.value("--out").value_or(""));
    r.grouping = a.has("--agrupados");
    // The other names known to reportFormatNamed (xls, txt, doc...) are refused here.
    if (r.format != u"html" && r.format != u"pdf") {
        err << "El formato debe ser html o pdf\n";
        return std::nullopt;
    }
    if (r.out.isEmpty()) {
        err << "Falta el archivo de salida (--out)\n";
        return std::nullopt;
    }
    return r;
}

// The page printed by Qt's rich-text engine, written whole or not at all.
bool writePdf(const QString& page, const QString& path, std::ostream& err) {
    static char name[] = "zorv-cli";
    // The headless application stays alive until return, covering the layout and printing of the
    // document.
    const auto app = report::makeHeadlessGuiApplication(name);
    QSaveFile file(path);
    // If open fails, nothing is printed; the commit below then fails and reports the file's error
    // string.
    if (file.open(QIODevice::WriteOnly)) {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QTextDocument document;
        document.setHtml(page);
        document.print(&writer);
    }
    // commit replaces the target only now, so a failure leaves any earlier file as it was.
    if (file.commit()) return true;
    err << "No se pudo escribir " << path.toStdString() << ": " << file.errorString().toStdString()
        << "\n";
    return false;
}

int runResults(const CommandArgs& shared, const ResultsArgs& r, std::ostream& err) {
    const auto password = resolvePassword(shared, err);
    if (!password) return kExitFailure;
    // Only the shared options and the password matter to the session here. The format and output
    // file are handled in this function, not by render.
    ReportOptions options{shared, *password, r.format, r.out};
    ReportSession session(options, err);
    const ExercisePeriod period = ExercisePeriod::fromOptions(session.exercise());
    // Missing dates fall back to the exercise period's own texts, not to today as periodDate
    // would.
    const QString fromText = r.from.isEmpty() ? period.first : r.from;
    const QString toText = r.to.isEmpty() ? period.last : r.to;
    const auto from = parseDate(fromText), to = parseDate(toText);
    // Only the first bad date is reported, and Desde is checked before Hasta.
    if (!from)
        err << "La Fecha Ingresada en el Campo Desde es Inválida\n";
    else if (!to)
        err << "La Fecha Ingresada en el Campo Hasta es Inválida\n";
    if (!from || !to) return kExitFailure;
    // The exercise name plus ".mdb" is passed both to build and to the page.
    const QString file = session.context().exerciseName() + QStringLiteral(".mdb");
    const auto rows = IncomeStatementReport(session.exercise(), session.scratch(), session.ui())
                          .build({*from, *to, r.grouping}, file);
    // The page shows the dates as typed or defaulted, and the time of generation.
    const QString page =
        incomeStatementPage(rows, file, fromText, toText, QDateTime::currentDateTime());
    if (r.format == u"pdf") return writePdf(page, r.out, err) ? kExitOk : kExitFailure;
    const QFileInfo out(r.out);
    QSaveFile html(r.out);
    // The page is written as UTF-8 with a trailing CRLF. write returns -1 on error, and commit
    // runs only after a successful write.
    if (html.open(QIODevice::WriteOnly) &&
        html.write((page + QStringLiteral("\r\n")).toUtf8()) >= 0 && html.commit())
        return kExitOk;
    err << "No se pudo escribir " << out.filePath().toStdString() << ": "
        << html.errorString().toStdString() << "\n";
    return kExitFailure;
}

const CommandSyntax kSyntax{CommandTarget::Exercise,
                            true,
                            {"--desde", "--hasta", "--format", "--out"},
                            {"--agrupados"},
                            kReportUsage};

} // namespace

int runIncomeStatementReport(const std::vector<std::string>& args, std::ostream& err) {
    // The first argument, the verb name, is dropped before parsing.
    const auto a = parseCommandArgs({args.begin() + 1, args.end()}, kSyntax, err);
    if (!a) return kExitFailure;
    const auto r = parseResults(*a, err);
    if (!r) return kExitFailure;
    return runReportBody([&] { return runResults(*a, *r, err); }, err);
}

} // namespace zorv::cli
