// A date field: a masked line edit for "dd/mm/yyyy" (blank "  /  /    ") with a calendar
// button beside it. Enter checks the date: a valid one is rewritten "dd/mm/yyyy" and the
// focus moves on; anything else is refused with "La fecha es incorrecta" (warning), the
// field is blanked and keeps the focus.
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

namespace zorv::ui {

class DateField : public QWidget {
    Q_OBJECT
public:
    // The blank field as shown.
    static const QString kBlank; // "  /  /    "

    // `ui` tells the user about a wrong date; it must outlive the field.
    explicit DateField(Interaction& ui, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }

    // The text as shown, blanks included ("01/03/2024", "  /  /    ", "1 /03/20  ").
    QString text() const;
    // Shows `text` in the mask; "" shows the blank field.
    void setText(const QString& text);
    void clear() { setText({}); }
    bool isBlank() const;
    // The date in the field, or nothing when it does not hold a valid one. Blanks inside
    // a part are ignored ("1 /3 /2024" is 01/03/2024); two-digit years are refused.
    std::optional<QDate> date() const;
    void setDate(const QDate& date);

    // With blanks allowed, Enter on a blank field moves on without a message.
    void setBlankAllowed(bool allowed) { m_blankAllowed = allowed; }
    // When set, the calendar result is written there as the calendar closes.
    void setPickerTexts(PickerTexts* texts) { m_texts = texts; }

    // Checks the field as Enter does: true when it holds a valid date (now rewritten
    // "dd/mm/yyyy") or is blank and blanks are allowed; otherwise tells the user, blanks
    // the field, focuses it and returns false.
    bool check();
    // Opens the calendar, as the button does; a valid chosen date replaces the text and
    // the field takes the focus.
    void pickFromCalendar();

signals:
    // Enter accepted the date and the focus moved on.
    void accepted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Interaction& m_ui;
    QLineEdit* m_edit;
    QToolButton* m_button;
    PickerTexts* m_texts = nullptr;
    bool m_blankAllowed = false;
};

// The date `text` holds in the field's form, or nothing (see DateField::date).
std::optional<QDate> dateFromFieldText(const QString& text);
// "dd/mm/yyyy".
QString fieldTextOf(const QDate& date);

} // namespace zorv::ui
