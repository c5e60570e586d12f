// The grouping entries window: options, period, type and the two buttons.
#include "ui/journal/grouping_window.h"

#include "core/journal/posting.h"
#include "ui/reports/report_form.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets/retry_outcome.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorv::ui {

GroupingWindow::GroupingWindow(const ExerciseServices& services, Interaction& ui,
                               PickerTexts* texts, QWidget* parent)
    : OperationWindow(ui, QStringLiteral("frmGenerarAgrupados"),
                      QStringLiteral("Generar / Eliminar Asientos Agrupadores"),
                      QStringLiteral("&Aceptar"), parent)
    , m_grouping(services.onExercise<GroupingEntries>(ui))
    , m_generate(new QRadioButton(QStringLiteral("Generar"), this))
    , m_delete(new QRadioButton(QStringLiteral("Eliminar"), this))
    , m_monthly(new QCheckBox(QStringLiteral("Generar mensuales automaticos"), this))
    , m_periodFrame(new QGroupBox(QStringLiteral("Generar por Periodo"), this))
    , m_date(new DateField(ui, m_periodFrame))
    , m_detail(new QLineEdit(m_periodFrame))
    , m_allTypes(new QCheckBox(QStringLiteral("Todos los Tipos de Asiento"), this))
    , m_type(new CodeField(this, 2))
    , m_from(new DateField(ui, this))
    , m_to(new DateField(ui, this)) {
    // If the exercise lookup is cancelled, a default ExercisePeriod is used, and the period fields
    // open with its first and last values.
    const ExercisePeriod period = unlessCancelled(
        [&] { return services.fromExercise(&ExercisePeriod::fromOptions); }, ExercisePeriod{});
    // Long grouping runs report their progress to this window's progress display.
    m_grouping.reportProgressTo(progress());
    for (DateField* field : {m_date, m_from, m_to})
        field->setPickerTexts(texts);
    m_from->setText(period.first);
    m_to->setText(period.last);
    m_date->setDate(QDate::currentDate());
    m_detail->setMaxLength(100);
    // F-key lookup of the grouping types. A cancelled database step returns "", which leaves the
    // field unchanged.
    m_type->setLookup([this, texts] {
        return unlessCancelled(
            [&] { return runLookup(m_grouping.groupingTypeRows(), m_ui, this, texts); }, QString());
    });
    // The type is checked each time the focus leaves the code field.
    m_type->setLeaveCheck([this] { checkType(); });
    m_generate->setChecked(true);
    m_allTypes->setChecked(true);

    auto* frame = new QFormLayout(m_periodFrame);
    frame->addRow(QStringLiteral("Fecha de Asiento a Generar"), m_date);
    frame->addRow(QStringLiteral("&Detalle del Asiento:"), m_detail);
    auto* options = new QHBoxLayout;
    options->addWidget(m_generate);
    options->addWidget(m_delete);
    options->addWidget(m_monthly);
    form()->addRow(m_allTypes);
    form()->addRow(QStringLiteral("&Código de Tipo de Asiento"), m_type);
    form()->addRow(QStringLiteral("Desde &Fecha:"), m_from);
    form()->addRow(QStringLiteral("Hasta F&echa:"), m_to);
    column()->insertLayout(0, options);
    column()->insertWidget(1, m_periodFrame);

    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(m_generate), static_cast<QAbstractButton*>(m_monthly),
          static_cast<QAbstractButton*>(m_allTypes)})
        connect(b, &QAbstractButton::toggled, this, &GroupingWindow::updateFields);
    // The fields are set to match the initial choices: "Generar", monthly unticked and all types
    // ticked.
    updateFields();
}

// The monthly box only with "Generar"; the period frame only when generating one period;
// the type code only while "Todos los Tipos de Asiento" is unticked.
void GroupingWindow::updateFields() {
    // For example, "Eliminar" disables the monthly box and hides the period frame. "Generar" with
    // the monthly box ticked also hides the frame.
    const bool generating = m_generate->isChecked();
    m_monthly->setEnabled(generating);
    m_periodFrame->setVisible(generating && !m_monthly->isChecked());
    m_type->setEnabled(!m_allTypes->isChecked());
}

// Leaving the type code: its name beside it, or string 3198, the field emptied and the focus
// kept for an unknown code.
void GroupingWindow::checkType() {
    const QString code = m_type->text().trimmed();
    // If the lookup is cancelled, the name already shown is kept. Because that fallback is a
    // non-empty optional, no warning follows.
    const auto name = unlessCancelled([&] { return m_grouping.groupingTypeName(code); },
                                      std::optional<QString>(m_type->name()));
    m_type->setName(name.value_or(QString()));
    // An empty code or a known code stops here. Only a non-empty unknown code is warned about and
    // cleared.
    if (code.isEmpty() || name) return;
    m_ui.message(QStringLiteral("Tipo de comprobante inexistente"), Icon::Warning);
    m_type->setText({});
    m_type->lineEdit()->setFocus();
}

std::optional<jet::DateTime> GroupingWindow::dateIn(DateField* field) {
    // checkedDate warns about a bad date itself. An invalid date gives nullopt, and the caller
    // must stop.
    const auto date = checkedDate(field, Icon::Warning);
    return date ? std::optional<jet::DateTime>(serviceDate(*date)) : std::nullopt;
}

void GroupingWindow::start() {
    // An empty type string stands for every grouping type.
    const QString type = m_allTypes->isChecked() ? QString() : m_type->text().trimmed();
    if (!m_allTypes->isChecked() && type.isEmpty()) {
        m_ui.message(QStringLiteral("Tipo de comprobante inexistente"), Icon::Warning);
        m_type->lineEdit()->setFocus();
        return;
    }
    const bool generating = m_generate->isChecked(), monthly = generating && m_monthly->isChecked();
    std::optional<jet::DateTime> from, to, date;
    // Deleting and period generation both need the from and to dates. Monthly generation needs
    // neither, and the first invalid date stops the whole action.
    if (!monthly && (!(from = dateIn(m_from)) || !(to = dateIn(m_to)))) return;
    // Only period generation also needs the generation date.
    if (generating && !monthly && !(date = dateIn(m_date))) return;
    // Every branch that dereferences the optionals is reached only after those dates were filled
    // in. remove uses from and to, and generate uses all three.
    const GroupingOutcome outcome =
        !generating ? m_grouping.remove(*from, *to, type)
        : monthly   ? m_grouping.generateMonthly(type)
                    : m_grouping.generate({*from, *to, *date, m_detail->text()}, type);
    // deleting is true exactly when "Eliminar" was chosen, which selects the wording of the
    // stopped message.
    show(outcome, !generating);
}

// Each refusal with a warning; then the final message, or what was done before the user
// stopped it.
void GroupingWindow::show(const GroupingOutcome& outcome, bool deleting) {
    for (const QString& refusal : outcome.refusals)
        m_ui.message(refusal, Icon::Warning);
    // After a refusal, the focus goes to the type code when the first refusal mentions "Tipo", and
    // to the generation date otherwise. No final message is shown.
    if (outcome.status == GroupingOutcome::Status::Refused) {
        (outcome.refusals.front().contains(QStringLiteral("Tipo")) ? m_type->lineEdit()
                                                                   : m_date->lineEdit())
            ->setFocus();
        return;
    }
    if (outcome.status == GroupingOutcome::Status::Done)
        m_ui.message(GroupingEntries::finishedMessage(), Icon::Information);
    // Done and Cancelled each show their own message. Any other status shows only the refusals.
    if (outcome.status == GroupingOutcome::Status::Cancelled)
        m_ui.message(GroupingEntries::stoppedMessage(outcome, deleting), Icon::Information);
}

} // namespace zorv::ui
