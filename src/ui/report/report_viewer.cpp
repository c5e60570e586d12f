// The viewer window: its slots, opening the report they describe, and the preview with
// zoom and page navigation. Export, mail and printing are in report_viewer_export.cpp.
#include "ui/report/report_viewer.h"

#include "report/page_painter.h"
#include "report/report_engine.h"
#include "ui/widgets/standard_buttons.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv::ui {

namespace {

// The zoom factors offered in the box; buildNavigation selects index 2, the 1.0 entry, at start.
const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

QToolButton* navigationButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    // Navigation buttons never take the keyboard focus, so paging keys keep reaching the dialog.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The slots as the engine reads them: trimmed, and only those that can mean something.
template <std::size_t N> QStringList usedSlots(const std::array<QString, N>& texts, QChar mark) {
    // Only slots holding the mark survive, trimmed and in slot order; e.g. with mark '=' the slot
    // "  X = 1 " becomes "X = 1" and an empty slot is skipped.
    QStringList out;
    for (const QString& s : texts)
        if (s.contains(mark)) out << s.trimmed();
    return out;
}

} // namespace

ReportViewer::ReportViewer(Interaction& ui, QString programDirectory, QWidget* parent)
    : QDialog(parent)
    , m_ui(ui)
    , m_programDirectory(std::move(programDirectory)) {
    setObjectName(QStringLiteral("CR10"));
    buildWindow();
    // init runs last so a new viewer starts with empty slots and portrait orientation.
    init();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    m_exportMenu = bar->addMenu(QStringLiteral("Exportar"));
    m_mailMenu = bar->addMenu(QStringLiteral("Enviar x Mail"));
    buildMenus();
    layout->addWidget(buildNavigation());
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageView = new QLabel(m_scroll);
    m_scroll->setWidget(m_pageView);
    // The label is not resized by the scroll area; refreshPage calls adjustSize so the scroll bars
    // follow the page size at each zoom.
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(buildBottomRow());
}

QWidget* ReportViewer::buildNavigation() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* first = navigationButton(QStringLiteral("|<"), QStringLiteral("Primera página"), row);
    auto* previous = navigationButton(QStringLiteral("<"), QStringLiteral("Página anterior"), row);
    auto* next = navigationButton(QStringLiteral(">"), QStringLiteral("Página siguiente"), row);
    auto* last = navigationButton(QStringLiteral(">|"), QStringLiteral("Última página"), row);
    m_pageLabel = new QLabel(row);
    m_zoomBox = new QComboBox(row);
    for (double z : kZooms)
        m_zoomBox->addItem(QString::number(int(z * 100)) + u'%', z);
    m_zoomBox->setCurrentIndex(2);
    m_zoomBox->setFocusPolicy(Qt::NoFocus);
    connect(first, &QToolButton::clicked, this, [this] { showPage(1); });
    // showPage clamps, so previous on page 1 and next on the last page stay where they are.
    connect(previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(last, &QToolButton::clicked, this, [this] { showPage(pageCount()); });
    // activated fires only on a user choice, so setZoom's own setCurrentIndex does not call back
    // into it.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toDouble()); });
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(previous),
                       static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(next),
                       static_cast<QWidget*>(last)})
        layout->addWidget(w);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Zoom:"), row));
    layout->addWidget(m_zoomBox);
    layout->addStretch();
    return row;
}

QWidget* ReportViewer::buildBottomRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QGroupBox(QStringLiteral("Orientacion"), row);
    auto* frameLayout = new QHBoxLayout(frame);
    m_portrait = new QRadioButton(QStringLiteral("Vertical"), frame);
    m_landscape = new QRadioButton(QStringLiteral("Apaisado"), frame);
    m_apply = new QPushButton(QStringLiteral("Aplicar.."), frame);
    frameLayout->addWidget(m_portrait);
    frameLayout->addWidget(m_landscape);
    frameLayout->addWidget(m_apply);
    auto* print = new QPushButton(QStringLiteral("Imprimir"), row);
    auto* exit = new QPushButton(QStringLiteral("&Salir"), row);
    setStandardButton(exit, StandardButton::Exit);
    m_recordCount = new QLabel(row);
    layout->addWidget(frame);
    layout->addWidget(m_recordCount, 1);
    layout->addWidget(print);
    layout->addWidget(exit);
    connect(m_apply, &QPushButton::clicked, this, &ReportViewer::applyOrientation);
    connect(print, &QPushButton::clicked, this, &ReportViewer::printWithDialog);
    // Accepting the dialog ends the exec() in printReport, which then discards the report.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    return row;
}

void ReportViewer::buildMenus() {
    const std::pair<const char*, ExportEntry> exports[] = {{"..a Excel", ExportEntry::Excel},
                                                           {"..a Excel 97", ExportEntry::Excel97},
                                                           {"..a Word", ExportEntry::Word},
                                                           {"..a PDF", ExportEntry::Pdf},
                                                           {"..a TXT", ExportEntry::Txt}};
    for (const auto& [caption, entry] : exports)
        connect(m_exportMenu->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
                [this, e = entry] { exportWithDialog(e); });
    const std::pair<const char*, MailEntry> mails[] = {{"..en Excel", MailEntry::Excel},
                                                       {"..en Word", MailEntry::Word},
                                                       {"..en PDF", MailEntry::Pdf},
                                                       {"..en TXT", MailEntry::Txt}};
    for (const auto& [caption, entry] : mails)
        connect(m_mailMenu->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
                [this, e = entry] { sendByMail(e); });
    // The mail menu stays disabled until setMailOpener receives a non-empty opener.
    m_mailMenu->setEnabled(false);
}

void ReportViewer::setMailOpener(MailOpener opener) {
    m_openMail = std::move(opener);
    // Passing an empty opener disables the menu again.
    m_mailMenu->setEnabled(bool(m_openMail));
}

// Only table name, formula, sort and section slots, data file, selection and orientation are
// reset; window title, report file name, password, paper size and zoom carry over to the next
// report.
void ReportViewer::init() {
    m_tableName.clear();
    m_slots.formulas.fill({});
    m_slots.sortFields.fill({});
    m_slots.sectionFormat.fill({});
    m_slots.dataFile.clear();
    m_slots.selectionFormula.clear();
    // Orientation 1 is portrait and 2 landscape, as printReport and applyOrientation map them onto
    // the radio buttons.
    m_paperOrientation = 1;
}

// Keeps the last error; printReport shows the text when the template could not be opened.
void ReportViewer::fail(int number, const QString& text) {
    m_lastErrorNumber = number;
    m_lastErrorString = text;
}

void ReportViewer::printReport() {
    setWindowTitle(m_slots.windowTitle);
    m_ui.setBusy(false);
    m_ui.showWait(QStringLiteral("Generando Informe. Aguarde unos instantes..."));
    openReport();
    // Without an opened report the dialog is never shown: the wait notice goes, the engine's error
    // text is shown, and the slots are reset for the next caller.
    if (!m_report) {
        // A template that cannot be read is said, naming the file; never an empty page.
        m_ui.hideWait();
        m_ui.message(m_lastErrorString, Icon::Error);
        init();
        return;
    }
    // Layout errors are only recorded through fail; the dialog still opens with whatever pages
    // came back, possibly none.
    renderPages();
    (m_paperOrientation == 1 ? m_portrait : m_landscape)->setChecked(true);
    m_ui.hideWait();
    m_recordCount->setText(QStringLiteral("Total de Registros: ") +
                           QString::number(m_report ? m_report->recordCount() : 0));
    setWindowState(windowState() | Qt::WindowMaximized);
    // exec blocks until the user closes the viewer; afterwards the report, pages and slots are
    // cleared so nothing reaches the next report.
    exec();
    m_report.reset();
    m_pages.clear();
    m_page = 0;
    init();
}

void ReportViewer::openReport() {
    // A previous report and error are dropped before each attempt, so a failure never leaves the
    // old report visible.
    m_report.reset();
    m_lastErrorNumber = 0;
    m_lastErrorString.clear();
    report::ReportRequest request;
    request.templatePath = m_reportFileName;
    request.databasePath = m_slots.dataFile;
    request.password = m_password;
    // An empty table name falls back to "Informe", the same default ReportPreview uses.
    request.tableName = m_tableName.isEmpty() ? QStringLiteral("Informe") : m_tableName;
    // Each slot kind is kept by its own mark: '=' for formulas, '{' for sort fields, ';' for
    // section formats.
    request.formulas = usedSlots(m_slots.formulas, u'=');
    request.sortFields = usedSlots(m_slots.sortFields, u'{');
    request.sectionFormats = usedSlots(m_slots.sectionFormat, u';');
    // The slot's design-time text means no selection.
    const QString selection = m_slots.selectionFormula.trimmed();
    request.selectionFormula =
        selection == QLatin1String("SelectionFormula") ? QString() : selection;
    request.paperOrientation = m_paperOrientation;
    request.paperSize = m_paperSize;
    // The report becomes m_report only after open succeeds; on failure the local pointer is
    // destroyed on return and m_report stays null.
    auto opened = std::make_unique<report::Report>(std::move(request));
    QString error;
    if (!opened->open(&error)) {
        fail(kTemplateError, error);
        return;
    }
    m_report = std::move(opened);
}

void ReportViewer::renderPages() {
    // Without a report the page list stays empty and showPage(1) ends on page 0, a blank view.
    m_pages.clear();
    if (m_report) {
        QString error;
        m_pages = m_report->layoutPages(&error);
        if (!error.isEmpty()) fail(kRenderError, error);
    }
    showPage(1);
}

void ReportViewer::applyOrientation() {
    if (!m_report) return;
    // The report is laid out again in the chosen orientation and the view returns to page 1.
    m_report->setOrientation(m_landscape->isChecked() ? 2 : 1);
    renderPages();
}

void ReportViewer::showPage(int number) {
    // Page 0 means no pages; otherwise the number is clamped, e.g. with 5 pages 7 gives 5 and 0
    // gives 1.
    m_page = m_pages.empty() ? 0 : std::clamp(number, 1, pageCount());
    refreshPage();
}

void ReportViewer::setZoom(double factor) {
    // The factor stays within 0.25 to 4.0. From 1.0, Ctrl+Plus gives 1.25, which matches a box
    // entry, but a second one gives 1.5625, which matches none, so the box keeps showing 125%.
    m_zoom = std::clamp(factor, 0.25, 4.0);
    const int index = m_zoomBox->findData(m_zoom);
    if (index >= 0) m_zoomBox->setCurrentIndex(index);
    refreshPage();
}

QImage ReportViewer::pageImage(int number) const {
    // An out-of-range number gives a null image.
    if (number < 1 || number > pageCount()) return {};
    const report::LaidOutPage& page = m_pages[std::size_t(number - 1)];
    // At zoom 1 and 96 dots per inch this is about 3.78 pixels per millimetre, so a page 210 mm
    // wide becomes about 794 pixels.
    const double dotsPerMm = m_zoom * logicalDpiX() / 25.4;
    QImage image((page.sizeMm * dotsPerMm).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The template's font family is used when a report is open, an empty family otherwise.
    report::PagePainter pages(m_report ? m_report->reportTemplate().fontFamily : QString());
    pages.drawPage(painter, page, dotsPerMm);
    return image;
}

void ReportViewer::refreshPage() {
    m_pageLabel->setText(
        m_page == 0 ? QString() : QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount()));
    m_pageView->setPixmap(m_page == 0 ? QPixmap() : QPixmap::fromImage(pageImage(m_page)));
    m_pageView->adjustSize();
}

// PageDown and PageUp always page; Home, End, Plus and Minus act only with Ctrl held, and
// everything else falls through to QDialog, where Escape closes the viewer.
void ReportViewer::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        if (control) return showPage(1);
        break;
    case Qt::Key_End:
        if (control) return showPage(pageCount());
        break;
    case Qt::Key_Plus:
        if (control) return setZoom(m_zoom * 1.25);
        break;
    case Qt::Key_Minus:
        if (control) return setZoom(m_zoom / 1.25);
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zorv::ui
