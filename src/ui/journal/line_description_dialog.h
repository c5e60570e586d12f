// frmBuscarDetallesDelAsiento ("Detalles"): a small tool window whose list offers the texts
// already used in the entry being edited, so that a line description can be repeated
// without retyping it. Enter hands back the current text; Esc, or any key on an empty
// list, closes with nothing.
//
// Typical use by the entry editor, F1 in the description column:
//     const QString text = runLineDescriptionLookup(scratch, texts, ui, this);
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace zorv::ui {

class LineDescriptionDialog : public QDialog {
    Q_OBJECT
public:
    // `offered`: the texts to choose from, as LineDescriptions::offer gives them.
    explicit LineDescriptionDialog(const QStringList& offered, QWidget* parent = nullptr);

    // After the window closed: the chosen text, or "".
    const QString& chosenText() const { return m_chosen; }
    void choose();
    void reject() override;

    QListWidget* list() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* m_list;
    QString m_chosen;
};

// Rebuilds the offered texts from `texts` (the entry's description, then each line's) in
// the scratch database and shows the lookup modally; returns the chosen text, or "". A
// database step that fails follows the retry rule; Cancel returns "". With `pickerTexts`,
// the dialog result is cleared as the window opens and holds the choice after it.
QString runLineDescriptionLookup(const ExerciseServices& scratch, const QStringList& texts,
                                 Interaction& ui, QWidget* parent,
                                 PickerTexts* pickerTexts = nullptr);

} // namespace zorv::ui
