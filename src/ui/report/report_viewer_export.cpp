// The viewer's outputs: export to a file (with or without the save dialog), the export
// sent by mail from ExportRPT, and printing through the print dialog.
#include "report/report_engine.h"
#include "ui/report/report_viewer.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace zorv::ui {

namespace {

ExportKind kind(const char* extension, int code) {
    const QString ext = QString::fromLatin1(extension);
    return {ext, QStringLiteral("*.") + ext, code};
}

// The dialog does not ask about a file that exists: the viewer asks once, about the name
// with its extension, which the dialog may not have seen.
QString defaultChooser(QWidget* parent, const QString& title, const QString& proposal,
                       const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, proposal, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace

ExportKind exportKindOf(ExportEntry entry) {
    switch (entry) {
    case ExportEntry::Excel:
        return kind("xls", 9); // tab text under the spreadsheet's name
    case ExportEntry::Excel97:
        return kind("xls", 36);
    case ExportEntry::Word:
        return kind("doc", 14);
    case ExportEntry::Pdf:
        return kind("pdf", 31);
    case ExportEntry::Txt:
        break;
    }
    return kind("txt", 9);
}

ExportKind exportKindOf(MailEntry entry) {
    switch (entry) {
    case MailEntry::Excel:
        return kind("xls", 36); // a mailed spreadsheet is a real workbook
    case MailEntry::Word:
        return kind("doc", 14);
    case MailEntry::Pdf:
        return kind("pdf", 31);
    case MailEntry::Txt:
        break;
    }
    return kind("txt", 9);
}

QString ReportViewer::exportDirectory() const {
    return m_programDirectory + QStringLiteral("/ExportRPT");
}

bool ReportViewer::exportReport(int engineCode, const QString& exportFileName,
                                const QString& fullPath, const QString& delimiter) {
    if (!exportFileName.isEmpty()) QDir().mkpath(exportDirectory());
    const QString path =
        exportFileName.isEmpty() ? fullPath : exportDirectory() + u'/' + exportFileName;
    const auto format = report::exportFormatOfCode(engineCode);
    if (!m_report || (!format && delimiter.isEmpty())) {
        fail(kExportError, QStringLiteral("No hay un informe abierto para exportar"));
        return false;
    }
    QString error;
    const bool written = delimiter.isEmpty() ? m_report->exportTo(*format, path, &error)
                                             : m_report->writeTabText(path, &error, delimiter);
    if (!written) fail(kExportError, error);
    return written;
}

void ReportViewer::exportWithDialog(ExportEntry entry) {
    const ExportKind k = exportKindOf(entry);
    const QString suffix = u'.' + k.extension;
    const QString proposal = report::defaultExportFileName(m_reportFileName, k.extension);
    const FileChooser& choose = m_chooseFile ? m_chooseFile : FileChooser(defaultChooser);
    QString chosen =
        choose(this, QStringLiteral("Seleccione la carpeta donde guardarlo"), proposal, k.filter)
            .trimmed();
    // A cancelled dialog gives nothing back, or the proposal unchanged.
    if (chosen.isEmpty() || chosen.compare(proposal, Qt::CaseInsensitive) == 0) return;
    if (!chosen.endsWith(suffix, Qt::CaseInsensitive)) chosen += suffix;
    if (QFile::exists(chosen) &&
        m_ui.ask(QStringLiteral("El archivo ya existe. ¿Desea sobrescribirlo?"), Buttons::YesNo,
                 Icon::Question) != Answer::Yes)
        return;
    if (!exportReport(k.engineCode, {}, chosen))
        sayFailure(QStringLiteral("No se pudo exportar el informe"));
}

void ReportViewer::sendByMail(MailEntry entry) {
    if (!m_openMail) return;
    const ExportKind k = exportKindOf(entry);
    QString name = report::defaultExportFileName(m_reportFileName, k.extension);
    if (!name.endsWith(u'.' + k.extension, Qt::CaseInsensitive)) name += u'.' + k.extension;
    const QString path = exportDirectory() + u'/' + name;
    // The file of an earlier export goes first, so a failed export can never send it. A
    // workbook still open in a spreadsheet cannot be removed: say so before writing.
    if (QFile::exists(path) && !QFile::remove(path)) {
        m_ui.message(QStringLiteral("No se pudo crear el archivo ") + path + u'\n' +
                         QStringLiteral("Si hay un archivo abierto con ese nombre cierrelo e "
                                        "intente nuevamente"),
                     Icon::Error);
        return;
    }
    if (!exportReport(k.engineCode, name, {}))
        return sayFailure(QStringLiteral("No se pudo preparar el informe para enviarlo"));
    m_openMail(this, path, m_mailDefault);
}

void ReportViewer::printWithDialog() {
    if (!m_report) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QString error;
    if (m_report->print(printer, &error)) return;
    fail(kPrintError, error);
    sayFailure(QStringLiteral("No se pudo imprimir el informe"));
}

void ReportViewer::sayFailure(const QString& what) {
    m_ui.message(m_lastErrorString.isEmpty() ? what + u'.' : what + QStringLiteral(":\n") + m_lastErrorString,
                 Icon::Error);
}

} // namespace zorv::ui
