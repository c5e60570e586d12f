// frmBuscar ("Buscar"), the generic lookup: a grid of two columns over the rows a service
// gave (core/common/lookup_rows.h), a search text searched forward then backward in the
// column chosen by two option buttons, and Enter anywhere to choose the current row.
//
// Typical use by a window whose service offers the rows:
//     const QString code = runLookup(service.provinceRows(), ui, this, &context.pickerTexts());
//     if (!code.isEmpty()) ...
#pragma once

#include "core/common/interaction.h"
#include "core/common/lookup_rows.h"
#include "core/common/picker_texts.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zorv::ui {

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    // `ui` says "Búsqueda no encontrada"; it must outlive the window.
    LookupDialog(LookupRows rows, Interaction& ui, QWidget* parent = nullptr);

    // After the window closed: the key of the chosen row, or "" (Esc, or no rows).
    const QString& chosenKey() const { return m_chosen; }

    // Searches the search text in the column of the selected option: forward from the
    // current row, then backward. A row found becomes current and the grid takes the
    // focus; otherwise "Búsqueda no encontrada" (information).
    void search();
    // Chooses the current row (none: "") and closes.
    void choose();
    void reject() override;

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* searchField() const { return m_searchText; }
    QRadioButton* firstOption() const { return m_firstOption; }
    QRadioButton* secondOption() const { return m_secondOption; }
    QPushButton* searchButton() const { return m_searchButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillGrid();
    QWidget* buildSearchBox();

    LookupRows m_rows;
    Interaction& m_ui;
    QTableWidget* m_grid;
    QLineEdit* m_searchText;
    QRadioButton* m_firstOption;
    QRadioButton* m_secondOption;
    QPushButton* m_searchButton;
    QString m_chosen;
};

// Shows the lookup modally and returns the chosen key, or "". With `texts`, the two input
// texts are cleared as the window opens and the dialog result holds the choice after it.
QString runLookup(LookupRows rows, Interaction& ui, QWidget* parent, PickerTexts* texts = nullptr);

} // namespace zorv::ui
