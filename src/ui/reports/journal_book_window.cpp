// The journal book window: its fields, their rewriting on Enter and on leaving, the checks
// before a run, and the run.
#include "ui/reports/journal_book_window.h"

#include "core/common/formats.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "core/reports/book_entries.h"
#include "ui/reports/report_form.h"
#include "ui/widgets/date_field.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// Each entry field keeps its initial text under this dynamic property name, and normaliseEntry()
// reads it back when the field holds no usable number.
const char* const kDefaultEntry = "zorvDefaultEntry";

} // namespace

JournalBookWindow::JournalBookWindow(ExerciseContext& context, Interaction& ui,
                                     ReportViewer& viewer, QWidget* parent)
    : ExerciseReportWindow({QStringLiteral("frmInfDiarioCopiativo"), QStringLiteral("Diario")},
                           context, ui, viewer, parent) {
    // The defaults 0000000 and 9999999 span every seven-digit entry number, matching the fallbacks
    // in request().
    m_fromEntry = addEntryField(QStringLiteral("0000000"));
    m_toEntry = addEntryField(QStringLiteral("9999999"));
    m_fromDate = addDateField(defaultDate(context.firstDate()));
    m_toDate = addDateField(defaultDate(context.lastDate()));
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(fromToBox(this, QStringLiteral("ASIENTOS"), m_fromEntry, m_toEntry));
    ranges->addWidget(fromToBox(this, QStringLiteral("FECHAS"), m_fromDate, m_toDate));
    body()->addLayout(ranges);
    body()->addWidget(buildOptions());
    // The grouping filter starts unchecked.
    groupingCheck()->setChecked(false);
    m_fromEntry->setFocus(Qt::OtherFocusReason);
}

// There is no validator here, so any text can be typed; the field is rewritten when it loses
// focus, through the installed event filter.
QLineEdit* JournalBookWindow::addEntryField(const QString& initial) {
    auto* field = new QLineEdit(initial, this);
    field->setMaxLength(7);
    field->setProperty(kDefaultEntry, initial);
    field->installEventFilter(this);
    return field;
}

QWidget* JournalBookWindow::buildOptions() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* paper = new QGroupBox(QStringLiteral("Tamaño de Papel"), box);
    auto* paperLayout = new QHBoxLayout(paper);
    m_a4 = new QRadioButton(QStringLiteral("A4"), paper);
    m_carta = new QRadioButton(QStringLiteral("Carta"), paper);
    m_a4->setChecked(true);
    paperLayout->addWidget(m_a4);
    paperLayout->addWidget(m_carta);
    m_copiativo =
        new QCheckBox(QStringLiteral("Renumerar asientos en la impresión (COPIATIVO)"), box);
    m_firstNumberLabel = new QLabel(QStringLiteral("Comenzar del Nro. de Asiento"), box);
    m_firstNumber = new QLineEdit(QStringLiteral("1"), box);
    m_firstNumber->setMaxLength(7);
    m_firstNumber->installEventFilter(this);
    m_firstNumberLabel->setBuddy(m_firstNumber);
    m_firstNumberLabel->hide();
    m_firstNumber->hide();
    // The starting number and its label are visible only while copiativo is checked, and checking
    // it moves the focus to that number.
    connect(m_copiativo, &QCheckBox::toggled, this, [this](bool on) {
        m_firstNumberLabel->setVisible(on);
        m_firstNumber->setVisible(on);
        if (on) m_firstNumber->setFocus(Qt::OtherFocusReason);
    });
    // The book's pages go on from this folio: a book printed in parts keeps its numbering.
    m_firstFolio = new QSpinBox(box);
    m_firstFolio->setRange(1, 999999);
    auto* numbers = new QFormLayout;
    numbers->addRow(m_copiativo);
    numbers->addRow(m_firstNumberLabel, m_firstNumber);
    numbers->addRow(QStringLiteral("&Folio inicial:"), m_firstFolio);
    layout->addWidget(paper);
    layout->addLayout(numbers);
    return box;
}

// A non-negative number is rewritten through entryNumberText(). Anything else, such as a blank,
// "abc" or "-5", gets the field's own default back: "0000000" in the from field and "9999999" in
// the to field.
void JournalBookWindow::normaliseEntry(QLineEdit* field) {
    bool number = false;
    const qint64 n = field->text().trimmed().toLongLong(&number);
    field->setText(number && n >= 0 ? entryNumberText(n)
                                    : field->property(kDefaultEntry).toString());
}

bool JournalBookWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    const bool entry = field == m_fromEntry || field == m_toEntry;
    if (entry && event->type() == QEvent::FocusOut) normaliseEntry(field);
    if (field == m_firstNumber && event->type() == QEvent::FocusOut)
        m_firstNumber->setText(QString::number(m_firstNumber->text().toLongLong()));
    // Enter is consumed in the two entry fields and the starting number, so it moves the focus
    // instead of reaching the line edit.
    if ((entry || field == m_firstNumber) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild(); // leaving rewrites the field
            return true;
        }
    }
    return ReportParameterWindow::eventFilter(watched, event);
}

// Checks the from date, then the to date; the first invalid one is reported with an information
// icon and takes the focus.
bool JournalBookWindow::validate() {
    for (DateField* field : {m_fromDate, m_toDate})
        if (!field->date()) {
            ui().message(QStringLiteral("La fecha es incorrecta"), Icon::Information);
            field->lineEdit()->setFocus(Qt::OtherFocusReason);
            return false;
        }
    return true;
}

JournalBookRequest JournalBookWindow::request() const {
    JournalBookRequest r;
    r.from = serviceDate(*m_fromDate->date());
    r.to = serviceDate(*m_toDate->date());
    bool number = false;
    const qint64 from = m_fromEntry->text().trimmed().toLongLong(&number);
    // The fallbacks 0 and 9999999 equal the field defaults, so a field left unparsable still means
    // an open end.
    r.fromEntry = number ? from : 0;
    const qint64 to = m_toEntry->text().trimmed().toLongLong(&number);
    r.toEntry = number ? to : 9999999;
    r.groupingEntries = groupingEntries();
    r.copiativo = m_copiativo->isChecked();
    // This number is read even while copiativo is unchecked and the field is hidden; text
    // toLongLong rejects gives 0.
    r.firstNumber = m_firstNumber->text().trimmed().toLongLong();
    return r;
}

void JournalBookWindow::buildReport() {
    const JournalBookRequest r = request();
    QString cuit;
    // The CUIT is read before the build, and abandoning that read returns without building
    // anything.
    if (!withRetry([&] { cuit = ExerciseServices::openIn(context()).fromExercise(&companyCuit); }))
        return;
    JournalBook book = ExerciseServices::openIn(context()).onBoth<JournalBook>(ui());
    if (book.build(r, progress()) != ReportOutcome::Built) return;
    // The paper choice, the date texts as shown, the CUIT and the first folio go only to the
    // viewer's hand-off, not to the build request.
    showReport(journalBookHandOff(context().exerciseName(), r.copiativo,
                                  m_carta->isChecked() ? JournalPaper::Carta : JournalPaper::A4,
                                  m_fromDate->text(), m_toDate->text(), cuit,
                                  m_firstFolio->value()));
}

} // namespace zorv::ui
