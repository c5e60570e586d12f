// frmBaseDeDatos_Edit ("Base de Datos"): asks for an exercise name when one is added or
// renamed. The manager service's rules judge the name; a refused name leaves the dialog
// open. When adding, an accepted name is followed by the inheritance question.
#pragma once

#include "core/common/interaction.h"

#include <QDialog>

class QLineEdit;

namespace zorv::ui {

class ExerciseNameDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Add, Rename };

    // Opens below and to the right of `manager`'s top-left corner.
    ExerciseNameDialog(Purpose purpose, const QString& initialName, Interaction& ui,
                       QWidget* manager);

    // The accepted name, as typed.
    QString name() const;
    // Adding only: whether the user wants the new exercise to inherit from another one.
    bool inheritRequested() const { return m_inherit; }
    // Adding only: whether the inheritance question is asked at all. Not when there is no
    // exercise to inherit from: its mode could then only be left by closing the manager.
    void offerInheritance(bool offered) { m_inheritOffered = offered; }

    void accept() override;

private:
    Purpose m_purpose;
    Interaction& m_ui;
    QLineEdit* m_name;
    bool m_inherit = false;
    bool m_inheritOffered = true;
};

} // namespace zorv::ui
