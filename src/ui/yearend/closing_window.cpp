// The closing entry window: gathers the type and the option, the service does the rest.
#include "ui/yearend/closing_window.h"

#include "core/exercise/exercise_context.h"
#include "core/journal/chart_lookup.h"
#include "core/yearend/closing_entry.h"
#include "ui/journal/entry_grid_pickers.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/retry_outcome.h"
#include "ui/widgets/standard_buttons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

// Builds the form and wires the type field: its lookup goes through pickEntryType, checkType runs
// both on leaving the field (result ignored) and on Enter (result returned so a refused code can
// stop the move), and the Insert key is caught by an event filter. The window title carries the
// exercise name between brackets.
ClosingWindow::ClosingWindow(ExerciseContext& context, Interaction& ui,
                             std::function<void(QWidget*)> openEntryTypes, QWidget* parent)
    : QDialog(parent)
    , m_services(ExerciseServices::openIn(context))
    , m_ui(ui)
    , m_texts(&context.pickerTexts())
    , m_openEntryTypes(std::move(openEntryTypes))
    , m_type(new CodeField(this, 2))
    , m_grouping(new QCheckBox(QStringLiteral("Generarlo a partir de Asientos Agrupados"), this))
    , m_start(new QPushButton(QStringLiteral("Comenzar"), this)) {
    setObjectName(QStringLiteral("frmAsientoCierre"));
    setWindowTitle(QStringLiteral("Asiento de cierre -   [") + context.exerciseName() +
                   QStringLiteral("]"));
    auto* exit = new QPushButton(QStringLiteral("Salir"), this);
    setStandardButton(m_start, StandardButton::Accept);
    setStandardButton(exit, StandardButton::Exit);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tipo de Comprobante a utilizar:"), m_type);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grouping);
    layout->addLayout(buttons);
    m_type->setLookup([this] { return pickEntryType(m_services, m_ui, this, m_texts); });
    m_type->setLeaveCheck([this] { checkType(); });
    m_type->setEnterCheck([this] { return checkType(); });
    // The filter goes on the inner line edit because that widget receives the key presses, and
    // eventFilter compares against this same pointer.
    m_type->lineEdit()->installEventFilter(this);
    connect(m_start, &QPushButton::clicked, this, &ClosingWindow::start);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Insert opens the entry types window, as in every type field of the program.
bool ClosingWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only Insert in the type field is caught, and only when a callback was given; with the
    // default empty std::function the key goes on to QDialog's normal handling.
    if (watched == m_type->lineEdit() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert && m_openEntryTypes) {
        m_openEntryTypes(this);
        // Returning true consumes the key so the line edit does not also act on it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool ClosingWindow::checkType() {
    // The code is normalized and written back before the lookup, so ' fc ' becomes 'FC' in the
    // field, the same text start() later sends.
    const QString code = m_type->text().trimmed().toUpper();
    m_type->setText(code);
    if (code.isEmpty()) {
        m_type->setName({});
        return true;
    }
    // The empty optional passed to unlessCancelled is its fallback result; when that is what comes
    // back, the code takes the same refusal path as an unknown type.
    const auto type =
        unlessCancelled([&] { return m_services.onExercise<ChartLookup>(m_ui).entryType(code); },
                        std::optional<EntryTypeInfo>());
    if (!type) {
        m_ui.message(QStringLiteral("Tipo de comprobante inexistente"), Icon::Warning);
        m_type->setText({});
        m_type->setName({});
        m_type->lineEdit()->setFocus();
        return false;
    }
    m_type->setName(type->name);
    return true;
}

// The type is normalized again rather than taken from checkType, since Start can be clicked
// without the field ever being left; the ClosingEntry service decides what to do with a blank or
// unknown code, and show() reports its outcome.
void ClosingWindow::start() {
    const YearEndOutcome outcome = m_services.onExercise<ClosingEntry>(m_ui).generate(
        m_type->text().trimmed().toUpper(), m_grouping->isChecked());
    show(outcome);
}

// The service's message is shown first; the window closes with accept() only when the outcome says
// something was generated, and otherwise stays open for another try.
void ClosingWindow::show(const YearEndOutcome& outcome) {
    if (!outcome.message.isEmpty()) m_ui.message(outcome.message, outcome.icon);
    if (outcome.generated()) {
        accept();
        return;
    }
    // A refusal for an unknown type is recognized by its exact text, so the focus returns to the
    // type field only while the service keeps that wording.
    if (outcome.message == QStringLiteral("Tipo de comprobante inexistente"))
        m_type->lineEdit()->setFocus();
}

} // namespace zorv::ui
