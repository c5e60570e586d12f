// The name dialog: one field, accept and cancel.
#include "ui/manager/exercise_name_dialog.h"

#include "core/manager/exercise_manager.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// 2000 twips down and 1000 to the right at 15 twips a pixel.
const QPoint kOffsetFromManager(67, 133);

} // namespace

// The field starts with initialName. Adding passes an empty name, and renaming passes the current
// one.
ExerciseNameDialog::ExerciseNameDialog(Purpose purpose, const QString& initialName, Interaction& ui,
                                       QWidget* manager)
    : QDialog(manager)
    , m_purpose(purpose)
    , m_ui(ui)
    , m_name(new QLineEdit(initialName, this)) {
    setObjectName(QStringLiteral("frmBaseDeDatos_Edit"));
    setWindowTitle(QStringLiteral("Base de Datos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    m_name->setObjectName(QStringLiteral("txtNombre"));
    // The 50-character limit stops typing, so a longer name never reaches the validation.
    m_name->setMaxLength(50);
    m_name->setMinimumWidth(260);
    auto* label = new QLabel(QStringLiteral("&Nombre:"), this);
    label->setBuddy(m_name);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("cmdAceptar"));
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    ok->setDefault(true); // Enter in the field presses it
    connect(buttons, &QDialogButtonBox::accepted, this, &ExerciseNameDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* field = new QFormLayout;
    field->addRow(label, m_name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(field);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    // The size is fixed from the hint only after the layout holds every widget, so the dialog
    // cannot be resized.
    setFixedSize(sizeHint());

    // With a manager, the dialog is placed at kOffsetFromManager from the manager's frame corner.
    // Without one, Qt places it.
    if (manager) move(manager->frameGeometry().topLeft() + kOffsetFromManager);
    // The initial name is selected so that typing replaces it.
    m_name->selectAll();
}

QString ExerciseNameDialog::name() const {
    return m_name->text();
}

// The raw text is validated, untrimmed. A refused name leaves the dialog open with focus back in
// the field. The inheritance question is asked only when adding with inheritance offered, so
// renaming always leaves m_inherit false.
void ExerciseNameDialog::accept() {
    if (const auto problem = ExerciseManager::validateName(m_name->text())) {
        m_ui.message(*problem, Icon::Warning);
        m_name->setFocus();
        return;
    }
    if (m_purpose == Purpose::Add && m_inheritOffered)
        m_inherit = m_ui.ask(ExerciseManager::inheritQuestionText(), Buttons::YesNo,
                             Icon::Information) == Answer::Yes;
    QDialog::accept();
}

} // namespace zorv::ui
