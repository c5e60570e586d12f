// frmBasesDeDatos ("Bases de Datos"): lists the exercises, lets the user choose one, and
// offers the file operations of the manager service on them. Shown modally at start and by
// "Cambiar Empresa..."; its result is the chosen exercise, or none when the user left.
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/manager/exercise_manager.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QToolButton;

namespace zorv::ui {

struct OpenExercise;

class ExerciseManagerWindow : public QDialog {
    Q_OBJECT
public:
    // `open` is the exercise open in the main window (null at start): a restore of it closes
    // and reopens it.
    ExerciseManagerWindow(ExerciseManager& manager, Interaction& ui, QWidget* parent = nullptr,
                          const OpenExercise* open = nullptr);

    // After the window closed: the chosen exercise's file and name, both empty when the
    // user left without choosing.
    const QString& selectedDatabase() const { return m_selectedDatabase; }
    const QString& exerciseName() const { return m_exerciseName; }

    // Heredar: a new exercise waits for the one it inherits from.
    bool inheriting() const { return !m_newExercise.isEmpty(); }
    QListWidget* list() const { return m_list; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& icon);
    QPushButton* addPictureButton(const QString& name, const QString& icon, const QString& tooltip);
    void buildLayout();
    // Lists the exercises again, selecting `keep` (or, without it, the exercise selected
    // before) when it is still there, the first one otherwise.
    void refresh(const QString& keep = {});
    // The selected entry, trimmed; nothing (after telling the user) when none is selected.
    std::optional<QString> selectedEntry();

    void choose();
    void addExercise();
    void offerModelChart(const QString& name);
    void inheritIntoNewExercise();
    void removeExercise();
    void renameExercise();
    void repairExercise();
    void backupExercise();
    void restoreExercise();
    void setInheritanceMode(bool on);

    ExerciseManager& m_manager;
    Interaction& m_ui;
    const OpenExercise* m_open;
    QListWidget* m_list;
    QToolButton* m_add;
    QToolButton* m_inheritAccept; // "Aceptar", in place of "&Agregar" while inheriting
    QToolButton* m_remove;
    QToolButton* m_rename;
    QToolButton* m_repair;
    QToolButton* m_backup;
    QToolButton* m_restore;
    QPushButton* m_choose;
    QPushButton* m_leave;
    QString m_newExercise; // strNuevaBase
    QString m_selectedDatabase;
    QString m_exerciseName;
};

// Shows the manager modally over `parent`: the chosen exercise's name, or nothing. The
// shared dialog result then holds the chosen exercise's file, or is empty.
std::optional<QString> pickExercise(ExerciseManager& manager, Interaction& ui, PickerTexts& texts,
                                    QWidget* parent, const OpenExercise* open = nullptr);

} // namespace zorv::ui
