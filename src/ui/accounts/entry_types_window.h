// frmActuTiposDeComprobante ("Tipos de Asiento"): the maintenance window of the entry
// types, with the grouping kinds, "Generar Diseño" for the type shown and "Actualizar
// Diseño de TODOS los Agrupados". The shared maintenance pattern carries the key, modes
// and bars; EntryTypes does the work.
#pragma once

// moc cannot read the standard headers the SQL layer brings in (<concepts>).
#ifndef Q_MOC_RUN
#include "core/accounts/entry_types.h"
#endif
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"
#include "ui/widgets/maintenance_window.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zorv::ui {

class EntryTypesWindow : public MaintenanceWindow {
    Q_OBJECT
public:
    // The exercise of `services`, `ui` and `texts` (may be null) must outlive the window.
    EntryTypesWindow(const ExerciseServices& services, Interaction& ui, PickerTexts* texts,
                     QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QCheckBox* groupingBox() const { return m_grouping; }
    QGroupBox* kindsFrame() const { return m_kinds; }
    // The option of `kind` (1 to 5).
    QRadioButton* kindOption(GroupingKind kind) const;
    CodeField* sourceField() const { return m_source; }
    QPushButton* designButton() const { return m_design; }
    QPushButton* updateAllButton() const { return m_updateAll; }

    // "Generar Diseño" for the type shown, then "Proceso Finalizado!!" or the error.
    void generateDesign();
    // "Actualizar Diseño de TODOS los Agrupados"; the form is left as it is.
    void updateAllDesigns();

protected:
    bool loadRecord(const QString& key) override;
    void clearRecord() override;
    SaveOutcome saveRecord() override;
    bool deleteRecord() override;
    QWidget* firstInput() const override;
    void escapePressed(QWidget* focus) override;
    void modeChanged(Mode mode) override;

private:
    void buildFields(PickerTexts* texts);
    QGroupBox* buildKinds();
    // The kind of the checked option; NotChosen while none has been chosen or loaded.
    GroupingKind chosenKind() const;
    void kindChosen();
    QString lookUp(LookupRows (EntryTypes::*rows)(), PickerTexts* texts);
    void showDesignResult(const DesignResult& result);

    EntryTypes m_types;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_grouping = nullptr;
    QGroupBox* m_kinds = nullptr;
    QButtonGroup* m_options = nullptr;
    CodeField* m_source = nullptr;
    QLabel* m_designLabel = nullptr;
    QPushButton* m_design = nullptr;
    QPushButton* m_updateAll = nullptr;
};

} // namespace zorv::ui
