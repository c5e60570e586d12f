// frmActuModelosDeAsientos ("Modelos Prediseñados"): the maintenance window of the entry
// templates. The key is an entry type; its template is edited in two lists, "DEBE" and
// "HABER", under a tab strip. The shared maintenance pattern carries the modes and bars;
// EntryTemplates reads, checks and stores.
#pragma once

// moc cannot read the standard headers the SQL layer brings in (<concepts>).
#ifndef Q_MOC_RUN
#include "core/journal/entry_templates.h"
#endif
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"
#include "ui/widgets/maintenance_window.h"

class QTabWidget;

namespace zorv::ui {

class TemplateListView;

class EntryTemplatesWindow : public MaintenanceWindow {
    Q_OBJECT
public:
    // Creates the two work tables in `scratch` (each dropped first). `exercise`,
    // `scratch`, `ui` and `texts` (may be null) must outlive the window. Throws
    // RetryCancelled when the work tables cannot be made.
    // `services` needs the scratch database.
    EntryTemplatesWindow(const ExerciseServices& services, Interaction& ui, PickerTexts* texts,
                         QWidget* parent = nullptr);

    QTabWidget* sides() const { return m_sides; }
    TemplateListView* list(TemplateSide side) const;
    // The list of the tab shown.
    TemplateListView* shownList() const;
    // Brings the tab of `side` forward and puts the focus in its list (F6, F7).
    void showSide(TemplateSide side);

protected:
    bool loadRecord(const QString& key) override;
    void clearRecord() override;
    SaveOutcome saveRecord() override;
    bool deleteRecord() override;
    QWidget* firstInput() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTabWidget* buildSides(Interaction& ui);
    // The type must exist: its name goes beside it; an unknown one is refused (3198) and
    // the key and the name are emptied. False when refused or cancelled.
    bool acceptType();
    void keyLeft();
    QString code() const { return key().trimmed(); }

    ExerciseServices m_services;
    PickerTexts* m_texts;
    EntryTemplates m_templates;
    QTabWidget* m_sides = nullptr;
    TemplateListView* m_debit = nullptr;
    TemplateListView* m_credit = nullptr;
};

} // namespace zorv::ui
