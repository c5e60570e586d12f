// The bulk deletion window: two number fields, two date fields and two buttons.
#include "ui/journal/bulk_deletion_window.h"

#include "core/common/formats.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/retry_outcome.h"
#include "ui/widgets/standard_buttons.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

std::optional<qint64> numberIn(const QLineEdit* field) {
    bool ok = false;
    const qint64 n = field->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

jet::DateTime dateOf(const QDate& d) {
    return *jet::DateTime::fromParts(d.year(), d.month(), d.day());
}

} // namespace

BulkDeletionWindow::BulkDeletionWindow(const ExerciseServices& services, Interaction& ui,
                                       PickerTexts* texts, QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_deletion(services.onExercise<BulkDeletion>(ui))
    , m_period(unlessCancelled([&] { return services.fromExercise(&ExercisePeriod::fromOptions); },
                               ExercisePeriod{}))
    , m_fromNumber(numberField())
    , m_toNumber(numberField())
    , m_fromDate(new DateField(ui, this))
    , m_toDate(new DateField(ui, this))
    , m_start(new QPushButton(QStringLiteral("&Comenzar"), this)) {
    setObjectName(QStringLiteral("frmEliminarAsientos"));
    setWindowTitle(QStringLiteral("Eliminar Asientos"));
    m_fromDate->setPickerTexts(texts);
    m_toDate->setPickerTexts(texts);
    m_fromDate->setText(m_period.first);
    m_toDate->setText(m_period.last);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Desde Asiento:"), m_fromNumber);
    form->addRow(QStringLiteral("&Hasta Asiento:"), m_toNumber);
    form->addRow(QStringLiteral("Desde &Fecha:"), m_fromDate);
    form->addRow(QStringLiteral("Hasta F&echa:"), m_toDate);
    auto* exit = new QPushButton(QStringLiteral("&Salir"), this);
    setStandardButton(m_start, StandardButton::Accept);
    setStandardButton(exit, StandardButton::Exit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &BulkDeletionWindow::start);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    m_fromNumber->setFocus();
}

// Seven digits at most; Enter writes them as seven ("0000042") and moves on.
QLineEdit* BulkDeletionWindow::numberField() {
    auto* field = new QLineEdit(this);
    field->setMaxLength(7);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), field));
    field->installEventFilter(this);
    return field;
}

// A number field left without a number, while the other holds one, reads 0.
void BulkDeletionWindow::padNumbers() {
    for (QLineEdit* field : {m_fromNumber, m_toNumber})
        field->setText(entryNumberText(numberIn(field).value_or(0)));
}

bool BulkDeletionWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool numberField = watched == m_fromNumber || watched == m_toNumber;
    if (numberField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            padNumbers();
            focusNextChild();
            return true;
        }
    }
    if (numberField && event->type() == QEvent::FocusOut) padNumbers();
    return QWidget::eventFilter(watched, event);
}

void BulkDeletionWindow::start() {
    for (DateField* field : {m_fromDate, m_toDate})
        if (!field->date()) {
            m_ui.message(QStringLiteral("La fecha es incorrecta"), Icon::Information);
            field->lineEdit()->setFocus();
            return;
        }
    BulkDeletionRange range{dateOf(*m_fromDate->date()), dateOf(*m_toDate->date()), {}, {}};
    if (!m_fromNumber->text().isEmpty() || !m_toNumber->text().isEmpty()) {
        range.firstNumber = numberIn(m_fromNumber).value_or(0);
        range.lastNumber = numberIn(m_toNumber).value_or(0);
    }
    m_start->setEnabled(false);
    const BulkDeletionResult r = m_deletion.run(range);
    m_start->setEnabled(true);
    if (r.status == BulkDeletionResult::Status::Done) m_ui.message(r.message(), Icon::Information);
}

} // namespace zorv::ui
