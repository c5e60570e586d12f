// CR10, the program's report viewer: the text slots a report fills (title, template,
// formulas, sort fields, section switches, selection, orientation ...), the preview of the
// engine's pages with zoom and page navigation, the orientation switch, printing through
// the print dialog, export to five file formats and sending an export by mail.
#pragma once

#include "core/common/interaction.h"
#include "report/page_model.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;

namespace zorv::report {
class Report;
}

namespace zorv::ui {

// The slots a caller writes directly, as the engine control's properties.
struct ViewerTextSlots {
    QString windowTitle;
    QString destination;                   // callers write "0"; the viewer always previews
    QString dataFile;                      // DataFiles(0): the scratch database
    QString selectionFormula;              // "" : every record
    std::array<QString, 51> formulas;      // "Empresa = 'Zorv SA'"
    std::array<QString, 5> sortFields;     // "+{Informe.Cuenta}"
    std::array<QString, 31> sectionFormat; // "GF1;T;F;T"
    // Carried as the control carries them; nothing reads them.
    QString discardSavedData, copiesToPrinter, printerName, printFileName, printFileType;
};

// The entries of the "Exportar" and "Enviar x Mail" menus.
enum class ExportEntry { Excel, Excel97, Word, Pdf, Txt };
enum class MailEntry { Excel, Word, Pdf, Txt };

struct ExportKind {
    QString extension; // "xls"
    QString filter;    // "*.xls"
    int engineCode;    // 9 tab text, 14 word processor, 31 PDF, 36 Excel 97
};
ExportKind exportKindOf(ExportEntry entry);
ExportKind exportKindOf(MailEntry entry);

class ReportViewer : public QDialog {
    Q_OBJECT
public:
    // Error numbers of LastErrorNumber beside the database's own.
    static constexpr int kTemplateError = 20001; // the template or the table cannot be opened
    static constexpr int kRenderError = 20002;   // reading the records failed
    static constexpr int kExportError = 20003;
    static constexpr int kPrintError = 20004;

    // Opens the mail window with the attachment path(s) (joined with ";;") and the
    // initial recipient.
    using MailOpener =
        std::function<void(QWidget* parent, const QString& attachments, const QString& to)>;
    // The save-file dialog: returns the chosen path, or "" when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& title,
                                              const QString& proposal, const QString& filter)>;

    // `programDirectory` holds ExportRPT. `ui` must outlive the viewer.
    ReportViewer(Interaction& ui, QString programDirectory, QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Without an opener, the "Enviar x Mail" menu stays disabled.
    void setMailOpener(MailOpener opener);
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The scratch database's password (it has none unless a caller says so).
    void setDatabasePassword(std::string password) { m_password = std::move(password); }

    // Init: clears the table name, formulas, sort fields, section switches, the data file
    // and the selection formula; portrait.
    void init();
    void setReportFileName(const QString& path) { m_reportFileName = path; }
    const QString& reportFileName() const { return m_reportFileName; }
    void setTableName(const QString& name) { m_tableName = name; }
    void setPaperOrientation(int code) { m_paperOrientation = code; }
    int paperOrientation() const { return m_paperOrientation; }
    void setPaperSize(int code) { m_paperSize = code; }
    // Stored only: the viewer always opens maximised.
    void setWindowTop(int v) { m_windowRect[0] = v; }
    void setWindowLeft(int v) { m_windowRect[1] = v; }
    void setWindowHeight(int v) { m_windowRect[2] = v; }
    void setWindowWidth(int v) { m_windowRect[3] = v; }
    void setMailDefault(const QString& to) { m_mailDefault = to; }
    ViewerTextSlots& textSlots() { return m_slots; }
    const ViewerTextSlots& textSlots() const { return m_slots; }

    // PrintReport: opens the report the slots describe, shows it modal, and calls init()
    // once the window closes. Every step that fails is passed over (see lastErrorNumber),
    // except a template that cannot be opened: its error, naming the file, is shown (error
    // icon) instead of the window.
    void printReport();
    // Exportar: writes the open report in format `engineCode` to ExportRPT/`exportFileName`
    // under the program directory when that name is given, else to `fullPath`. A non-empty
    // `delimiter` writes the records as text separated by it. False (and lastError set)
    // when nothing could be written; never tells the user.
    bool exportReport(int engineCode, const QString& exportFileName, const QString& fullPath,
                      const QString& delimiter = {});
    int lastErrorNumber() const { return m_lastErrorNumber; }
    const QString& lastErrorString() const { return m_lastErrorString; }

    // The menu entries, as the user chooses them.
    void exportWithDialog(ExportEntry entry);
    void sendByMail(MailEntry entry);
    // Tells the user that what they asked for from a menu failed, with the last error.
    void sayFailure(const QString& what);
    // "Aplicar..": the orientation chosen in the frame, then the preview again.
    void applyOrientation();
    // "Imprimir": the print dialog, then the printer.
    void printWithDialog();

    // The preview.
    bool hasReport() const { return m_report != nullptr; }
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_page; } // from 1; 0 without pages
    void showPage(int number);
    double zoom() const { return m_zoom; }
    void setZoom(double factor);
    const std::vector<report::LaidOutPage>& pages() const { return m_pages; }
    // The page as shown, at the current zoom.
    QImage pageImage(int number) const;

    QLabel* recordCountLabel() const { return m_recordCount; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QRadioButton* portraitOption() const { return m_portrait; }
    QRadioButton* landscapeOption() const { return m_landscape; }
    QPushButton* applyButton() const { return m_apply; }
    QMenu* exportMenu() const { return m_exportMenu; }
    QMenu* mailMenu() const { return m_mailMenu; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    QWidget* buildNavigation();
    QWidget* buildBottomRow();
    void buildMenus();
    void openReport();
    void showRecordCount();
    void renderPages();
    void refreshPage();
    void fail(int number, const QString& text);
    QString exportDirectory() const;

    Interaction& m_ui;
    QString m_programDirectory;
    std::string m_password;
    MailOpener m_openMail;
    FileChooser m_chooseFile;

    QString m_reportFileName;
    QString m_tableName;
    int m_paperOrientation = 1;
    int m_paperSize = 0;
    std::array<int, 4> m_windowRect{};
    QString m_mailDefault;
    ViewerTextSlots m_slots;

    std::unique_ptr<report::Report> m_report;
    std::vector<report::LaidOutPage> m_pages;
    int m_page = 0;
    double m_zoom = 1.0;
    int m_lastErrorNumber = 0;
    QString m_lastErrorString;

    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageView = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLabel* m_recordCount = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QPushButton* m_apply = nullptr;
    QMenu* m_exportMenu = nullptr;
    QMenu* m_mailMenu = nullptr;
};

} // namespace zorv::ui
