// The report windows' shared layout pieces.
#include "ui/reports/report_form.h"

#include "core/common/formats.h"
#include "ui/widgets/date_field.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace zorv::ui {

// The form layout has no parent when it is made. The rows become children of the box once the form
// is nested in the box's QVBoxLayout.
QWidget* fromToBox(QWidget* parent, const QString& title, QWidget* from, QWidget* to) {
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Desde:"), from);
    form->addRow(QStringLiteral("Hasta:"), to);
    (new QVBoxLayout(box))->addLayout(form);
    return box;
}

QString defaultDate(const QString& option) {
    // An empty option falls back to today's date, formatted the way fieldTextOf writes field text.
    return option.isEmpty() ? fieldTextOf(QDate::currentDate()) : option;
}

jet::DateTime serviceDate(const QDate& date) {
    // fromParts' result is dereferenced without a check, so the caller must pass a valid date.
    return *jet::DateTime::fromParts(date.year(), date.month(), date.day());
}

} // namespace zorv::ui
