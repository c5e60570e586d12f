// The indices window: a year's twelve boxes read from and written to the indices service.
#include "ui/currency/indices_window.h"

#include "core/common/formats.h"
#include "core/exercise/exercise_services.h"
#include "ui/widgets/retry_outcome.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace zorv::ui {

// The year key is capped at four characters. deleteQuestion is left empty because deleteRecord
// asks its own question, naming the year.
IndicesWindow::IndicesWindow(const ExerciseServices& services, Interaction& ui, QWidget* parent)
    : MaintenanceWindow({.objectName = QStringLiteral("frmIndices"),
                         .caption = QStringLiteral("Índices de Inflacion"),
                         .keyLabel = QStringLiteral("&Año:"),
                         .keyMaxLength = 4,
                         .deleteQuestion = {}},
                        ui, parent)
    , m_indices(services.onExercise<InflationIndices>(ui)) {
    // Digits and one decimal sign; a point is read as the comma (parseIndexValue).
    const QRegularExpression number(QStringLiteral("[0-9]*[,.]?[0-9]*"));
    // Months run from 1 to 12 but are stored at m - 1: month 1 is "txtMes1" at index 0.
    for (int m = 1; m <= 12; ++m) {
        auto* box = new QLineEdit(form());
        box->setValidator(new QRegularExpressionValidator(number, box));
        box->setObjectName(QStringLiteral("txtMes%1").arg(m));
        m_months[std::size_t(m - 1)] = box;
        addRow(monthName(m) + u':', box);
    }
    clearRecord();
}

bool IndicesWindow::loadRecord(const QString& key) {
    // An invalid year returns false without touching any box. A valid one is written back into the
    // key box as normalizeYear returns it.
    const auto year = normalizeYear(key);
    if (!year) return false;
    keyField()->setText(QString::number(*year));
    const auto row = m_indices.year(*year);
    // When no year is stored, false is returned and the month boxes keep their text.
    if (!row) return false;
    for (int m = 0; m < 12; ++m) {
        const auto& v = row->months[std::size_t(m)];
        // Stored values are shown with four decimals; a month without a value shows "0".
        m_months[std::size_t(m)]->setText(v ? formatAmount(*v, 4) : QStringLiteral("0"));
    }
    return true;
}

void IndicesWindow::clearRecord() {
    for (QLineEdit* box : m_months)
        box->setText(QStringLiteral("0"));
}

IndicesWindow::SaveOutcome IndicesWindow::saveRecord() {
    const auto year = normalizeYear(key());
    if (!year) {
        ui().message(QStringLiteral("El año no es válido"), Icon::Warning);
        keyField()->setFocus(Qt::OtherFocusReason);
        return SaveOutcome::Refused;
    }
    IndexYear row{*year, {}};
    for (int m = 0; m < 12; ++m) {
        QLineEdit* box = m_months[std::size_t(m)];
        const QString text = box->text().trimmed();
        // An empty box counts as jet::Currency{} and so passes the number check.
        const auto value = text.isEmpty() ? jet::Currency{} : parseIndexValue(text);
        if (!value) {
            ui().message(QStringLiteral("El índice de ") + monthName(m + 1) +
                             QStringLiteral(" no es un número"),
                         Icon::Warning);
            box->setFocus(Qt::OtherFocusReason);
            return SaveOutcome::Refused;
        }
        // Only values with positive units are set. Zero or empty boxes keep the month as row's {}
        // initialisation left it.
        if (value->units > 0) row.months[std::size_t(m)] = value;
    }
    // A write that did not complete counts as a refusal, and the window keeps its input.
    if (!completed([&] { m_indices.save(row); })) return SaveOutcome::Refused;
    return SaveOutcome::Saved;
}

bool IndicesWindow::deleteRecord() {
    const auto year = normalizeYear(key());
    if (!year) return false;
    // Only a Yes answer deletes; an invalid year returns false before any question is asked.
    if (ui().ask(QStringLiteral("¿ Elimina los indices correspondientes a %1?").arg(*year),
                 Buttons::YesNo) != Answer::Yes)
        return false;
    // If the removal is cancelled, the fallback false reports that nothing was deleted.
    return unlessCancelled([&] { return m_indices.remove(*year); }, false);
}

} // namespace zorv::ui
