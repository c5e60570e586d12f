// frmCalendario ("Calendario"): a month drawn as 6 rows of 7 days starting on Sunday,
// with the year (1900 to 9998), "<" and ">" for the previous and next year, and the month
// list. A double click on the selected day (or Enter on it) chooses it.
#pragma once

#include "core/common/picker_texts.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zorv::ui {

class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    // Opens on `today` (the current date by default), centred on the screen.
    explicit CalendarDialog(QWidget* parent = nullptr, QDate today = QDate::currentDate());

    // SelectedDate: the day shown as selected.
    QDate selectedDate() const { return m_selected; }
    // SeleccionoAlgo: whether the user picked a day (the window then closed accepted).
    bool pickedSomething() const { return m_picked; }
    // The calendar result: the chosen date "dd/mm/yyyy", or "" when none was chosen.
    QString result() const;

    // Shows another month with day 1 selected; the year is kept within 1900..9998.
    void showMonth(int year, int month);

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* yearField() const { return m_year; }
    QComboBox* monthList() const { return m_month; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawMonth();
    void selectDay(int day);
    void chooseSelected();
    void stepYear(int delta);

    QLineEdit* m_year;
    QComboBox* m_month;
    QPushButton* m_previous;
    QPushButton* m_next;
    QTableWidget* m_grid;
    QDate m_selected;
    bool m_picked = false;
};

// Shows the calendar modally: the chosen date, or nothing. When `texts` is given, its
// calendar result is cleared as the calendar opens and holds the chosen "dd/mm/yyyy" (or
// stays empty) after it closes.
std::optional<QDate> pickDate(QWidget* parent, PickerTexts* texts = nullptr);

} // namespace zorv::ui
