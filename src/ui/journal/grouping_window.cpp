// The grouping entries window: options, period, type and the two buttons.
#include "ui/journal/grouping_window.h"

#include "core/journal/posting.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/retry_outcome.h"
#include "ui/widgets/standard_buttons.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorv::ui {

GroupingWindow::GroupingWindow(const ExerciseServices& services, Interaction& ui,
                               PickerTexts* texts, QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_grouping(services.onExercise<GroupingEntries>(ui))
    , m_generate(new QRadioButton(QStringLiteral("Generar"), this))
    , m_delete(new QRadioButton(QStringLiteral("Eliminar"), this))
    , m_monthly(new QCheckBox(QStringLiteral("Generar mensuales automaticos"), this))
    , m_periodFrame(new QGroupBox(QStringLiteral("Generar por Periodo"), this))
    , m_date(new DateField(ui, m_periodFrame))
    , m_detail(new QLineEdit(m_periodFrame))
    , m_allTypes(new QCheckBox(QStringLiteral("Todos los Tipos de Asiento"), this))
    , m_type(new QLineEdit(this))
    , m_from(new DateField(ui, this))
    , m_to(new DateField(ui, this))
    , m_accept(new QPushButton(QStringLiteral("&Aceptar"), this)) {
    setObjectName(QStringLiteral("frmGenerarAgrupados"));
    setWindowTitle(QStringLiteral("Generar / Eliminar Asientos Agrupadores"));
    const ExercisePeriod period = unlessCancelled(
        [&] { return services.fromExercise(&ExercisePeriod::fromOptions); }, ExercisePeriod{});
    for (DateField* field : {m_date, m_from, m_to})
        field->setPickerTexts(texts);
    m_from->setText(period.first);
    m_to->setText(period.last);
    m_date->setDate(QDate::currentDate());
    m_detail->setMaxLength(100);
    m_type->setMaxLength(2);
    m_generate->setChecked(true);
    m_allTypes->setChecked(true);

    auto* frame = new QFormLayout(m_periodFrame);
    frame->addRow(QStringLiteral("Fecha de Asiento a Generar"), m_date);
    frame->addRow(QStringLiteral("&Detalle del Asiento:"), m_detail);
    auto* options = new QHBoxLayout;
    options->addWidget(m_generate);
    options->addWidget(m_delete);
    options->addWidget(m_monthly);
    auto* form = new QFormLayout;
    form->addRow(m_allTypes);
    form->addRow(QStringLiteral("&Código de Tipo de Asiento"), m_type);
    form->addRow(QStringLiteral("Desde &Fecha:"), m_from);
    form->addRow(QStringLiteral("Hasta F&echa:"), m_to);
    auto* exit = new QPushButton(QStringLiteral("&Salir"), this);
    setStandardButton(m_accept, StandardButton::Accept);
    setStandardButton(exit, StandardButton::Exit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_accept);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(m_periodFrame);
    layout->addLayout(form);
    layout->addLayout(buttons);

    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(m_generate), static_cast<QAbstractButton*>(m_monthly),
          static_cast<QAbstractButton*>(m_allTypes)})
        connect(b, &QAbstractButton::toggled, this, &GroupingWindow::updateFields);
    connect(m_accept, &QPushButton::clicked, this, &GroupingWindow::accept);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    updateFields();
}

// The monthly box only with "Generar"; the period frame only when generating one period;
// the type code only while "Todos los Tipos de Asiento" is unticked.
void GroupingWindow::updateFields() {
    const bool generating = m_generate->isChecked();
    m_monthly->setEnabled(generating);
    m_periodFrame->setVisible(generating && !m_monthly->isChecked());
    m_type->setEnabled(!m_allTypes->isChecked());
}

std::optional<jet::DateTime> GroupingWindow::dateIn(DateField* field) {
    const auto date = field->date();
    if (!date) {
        m_ui.message(QStringLiteral("La fecha es incorrecta"), Icon::Warning);
        field->lineEdit()->setFocus();
        return std::nullopt;
    }
    return jet::DateTime::fromParts(date->year(), date->month(), date->day());
}

void GroupingWindow::accept() {
    const QString type = m_allTypes->isChecked() ? QString() : m_type->text().trimmed();
    const bool generating = m_generate->isChecked(), monthly = generating && m_monthly->isChecked();
    std::optional<jet::DateTime> from, to, date;
    if (!monthly && (!(from = dateIn(m_from)) || !(to = dateIn(m_to)))) return;
    if (generating && !monthly && !(date = dateIn(m_date))) return;
    m_accept->setEnabled(false);
    m_ui.setBusy(true);
    const GroupingOutcome outcome =
        !generating ? m_grouping.remove(*from, *to, type)
        : monthly   ? m_grouping.generateMonthly(type)
                    : m_grouping.generate({*from, *to, *date, m_detail->text()}, type);
    m_ui.setBusy(false);
    m_accept->setEnabled(true);
    show(outcome);
}

// Each refusal with a warning; then, unless the user stopped it, the final message.
void GroupingWindow::show(const GroupingOutcome& outcome) {
    for (const QString& refusal : outcome.refusals)
        m_ui.message(refusal, Icon::Warning);
    if (outcome.status == GroupingOutcome::Status::Refused) {
        (outcome.refusals.front().contains(QStringLiteral("Tipo")) ? m_type : m_date->lineEdit())
            ->setFocus();
        return;
    }
    if (outcome.status == GroupingOutcome::Status::Done)
        m_ui.message(GroupingEntries::finishedMessage(), Icon::Information);
}

void GroupingWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorv::ui
