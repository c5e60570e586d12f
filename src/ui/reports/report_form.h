// Pieces the report windows lay out the same way: a titled "Desde:/Hasta:" frame around
// two fields, and the default of a date field.
#pragma once

#include <QString>

class QDate;
class QWidget;

namespace jet {
struct DateTime;
}

namespace zorv::ui {

// A frame titled `title` ("FECHAS", "CUENTAS") with `from` and `to` under "Desde:" and
// "Hasta:". The frame takes `from` and `to` as children.
QWidget* fromToBox(QWidget* parent, const QString& title, QWidget* from, QWidget* to);

// The exercise's date option as the field's default, or today's date when it is empty.
QString defaultDate(const QString& option);

// A field's valid date as the report services take it.
jet::DateTime serviceDate(const QDate& date);

} // namespace zorv::ui
