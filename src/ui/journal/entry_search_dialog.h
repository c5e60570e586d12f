// frmBuscarAsientos ("Buscar asientos"): the entries of the exercise by number and
// description, searched by either, with a box that lists the grouping entries instead;
// Enter or a double click in the list hands back the chosen entry's number.
//
// Typical use by a window with an entry-number field:
//     const QString number = runEntrySearch(exercise, ui, this, texts);   // "" when cancelled
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"
#include "core/journal/entry_search.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zorv::ui {

class EntrySearchDialog : public QDialog {
    Q_OBJECT
public:
    // The exercise of `exercise` and `ui` must outlive the window. The ordinary entries are
    // listed at once.
    EntrySearchDialog(const ExerciseServices& exercise, Interaction& ui, QWidget* parent = nullptr);

    // After the window closed: the chosen entry's number, or "" (Esc, or an empty list).
    const QString& chosenNumber() const { return m_chosen; }

    // "Buscar >>": from the current row on, then backward, the next entry whose number or
    // description (as the option says) holds the search text. Found: it becomes current
    // and the list takes the focus; otherwise "Búsqueda No Encontrada".
    void search();
    // Chooses the current row's number ("" without rows) and closes.
    void choose();
    void reject() override;

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* searchField() const { return m_text; }
    QRadioButton* numberOption() const { return m_byNumber; }
    QRadioButton* descriptionOption() const { return m_byDescription; }
    QPushButton* searchButton() const { return m_button; }
    QCheckBox* groupingBox() const { return m_grouping; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSearchBox();
    void reload();
    bool handleKey(QObject* watched, int key);

    EntrySearch m_search;
    Interaction& m_ui;
    LookupRows m_rows;
    QTableWidget* m_grid;
    QLineEdit* m_text;
    QRadioButton* m_byNumber;
    QRadioButton* m_byDescription;
    QPushButton* m_button;
    QCheckBox* m_grouping;
    QString m_chosen;
};

// Shows the entry search modally and returns the chosen number, or "". With `texts`, the
// dialog result is cleared as the window opens and holds the choice after it.
QString runEntrySearch(const ExerciseServices& exercise, Interaction& ui, QWidget* parent,
                       PickerTexts* texts = nullptr);

} // namespace zorv::ui
