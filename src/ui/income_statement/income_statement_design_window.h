// The income statement design window ("Definición de Estado de Resultados"): browses the
// concepts in position order or finds one with the lookup (F1), adds and edits one with its
// items (account codes for level 1, concept numbers of lower levels above; an item is added,
// changed in place or deleted), saves it whole through the design service, deletes it, and
// prints the stored design (F12). The level a concept was stored with is kept when it is
// saved again; Esc while adding or editing asks before the typed work is thrown away, and a
// code left in the item editor, never added, stops "Guardar".
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"
#include "core/income_statement/income_statement_design.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;

namespace zorv {
class ExerciseContext;
}

namespace zorv::ui {

class CodeField;

class IncomeStatementDesignWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browsing, Adding, Editing };

    // `showPage` shows a written page (the HTML window; tests record it).
    IncomeStatementDesignWindow(ExerciseContext& context, Interaction& ui,
                                std::function<void(const QString& path)> showPage = {},
                                QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    QLineEdit* descriptionField() const { return m_description; }
    QLineEdit* positionField() const { return m_position; }
    QComboBox* operationField() const { return m_operation; }
    QTableWidget* items() const { return m_items; }
    CodeField* itemField() const { return m_item; }
    QAction* action(const QString& name) const; // "Nuevo", "Guardar" ...
    // The item editor's buttons: "Agregar" (reads "Aceptar" while a row is changed),
    // "Buscar", "Borrar", "Modificar".
    QPushButton* itemButton(const QString& name) const;
    const Concept* current() const;

public slots:
    void addNew();
    void edit();
    void save();
    void removeCurrent();
    void cancel();
    void addItem();
    void removeItem();
    void modifyItem();
    void findConcept();
    void print();
    // Reads the design again and shows the same concept, while browsing (adding or editing,
    // nothing changes): after the design was replaced elsewhere.
    void refresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QToolBar* buildToolbar();
    void buildItemEditor();
    void buildLayout(QToolBar* toolbar);
    void reload(qint64 showCode);
    void showConcept(int index);
    void setMode(Mode mode);
    Concept typed() const;
    bool checkItem();
    QString nameOf(const QString& item);
    QString pickItem();
    std::optional<int> selectedRow(const QString& refusal);
    void appendRow(const QString& item);
    void clearItemEditor();
    void updateItemEditor();

    ExerciseServices m_services;
    Interaction& m_ui;
    std::function<void(const QString&)> m_showPage;
    QString m_exerciseName;
    QString m_dataFolder;
    PickerTexts* m_texts;
    IncomeStatementDesign m_design;
    std::vector<Concept> m_concepts;
    int m_index = -1;
    Mode m_mode = Mode::Browsing;
    int m_level = 1;        // the level of the concept shown, kept on saving
    int m_changingRow = -1; // the row "Modificar" loaded into the item editor
    QString m_caption;
    QLineEdit* m_description;
    QLineEdit* m_position;
    QComboBox* m_operation;
    QTableWidget* m_items;
    CodeField* m_item;
    QPushButton* m_add;
    QPushButton* m_find;
    QPushButton* m_remove;
    QPushButton* m_modify;
    std::vector<QAction*> m_actions;
};

} // namespace zorv::ui
