// frmActuAsientos ("Ingresar / Modificar Asientos"): the entry editor. Number, date, type and
// description on top, the lines in a grid over the work table AsieTmp, the totals below and
// the key legend in the status bar. The lines reach the exercise database only on F10,
// through the entry store; the window itself holds no SQL.
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/entry_print_layout.h"
#include "core/journal/entry_store.h"
#include "core/journal/entry_templates.h"
#include "core/journal/posting.h"
#include "core/journal/work_lines.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QStatusBar;
class QTableView;

namespace zorv::ui {

class CodeField;
class DateField;
class EntryGridDelegate;
class EntryGridModel;

// The date of the last entry saved since the program started. The editors the program
// opens share it, so that a new editor proposes it for its first entry.
struct LastEntryDate {
    QDate date;
};

// The services of the exercise (with its scratch database) and the screen the editor works
// with; the exercise and `ui` must outlive the window.
struct EntryEditorServices {
    ExerciseServices exercise;
    Interaction& ui;
    PickerTexts* texts = nullptr;
    QString exerciseName;                    // printed on top of the entry
    std::shared_ptr<LastEntryDate> lastDate; // null: the window keeps its own
};

// The windows the editor opens, and the clock. Each empty one takes its default: the
// current date, the entry search, the line-description lookup, the account tree, the
// chart window, the type lookup, the default printer.
struct EntryEditorHooks {
    std::function<QDate()> today;
    std::function<QString()> searchEntry;                       // a number as text, or ""
    std::function<QString(const QStringList&)> pickDescription; // one of the texts, or ""
    std::function<QString()> pickAccount;
    std::function<void()> openChart;
    std::function<QString()> pickType;
    std::function<bool(const EntryPrintData&)> print;
};

class EntryEditorWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kCaption; // "Ingresar / Modificar Asientos"

    EntryEditorWindow(EntryEditorServices services, EntryEditorHooks hooks = {},
                      QWidget* parent = nullptr);
    ~EntryEditorWindow() override;

    QLineEdit* numberField() const;
    DateField* dateField() const { return m_date; }
    CodeField* typeField() const { return m_type; }
    QLineEdit* descriptionField() const { return m_description; }
    QTableView* grid() const { return m_grid; }
    EntryGridModel* model() const { return m_model; }
    QLabel* debitTotal() const { return m_debitTotal; }
    QLabel* creditTotal() const { return m_creditTotal; }
    QLabel* groupingLabel() const { return m_groupingLabel; }
    QStatusBar* statusBar() const { return m_status; }

    SaveMode mode() const { return m_mode; }
    // round(debit total - credit total, 2), as last recomputed.
    jet::Currency difference() const { return m_difference; }
    // The entry as F4 prints it.
    EntryPrintData printData() const;

    // A blank entry with the next number; `setDate` puts the proposed date in the date
    // field: the last date saved, else today, else the exercise's first day (the first of
    // them that lies in the exercise period).
    void startNewEntry(bool setDate);
    // Loads entry `number` (an existing one, or none) into the fields and the grid.
    void loadEntry(qint64 number);
    // Whether lines were typed (or a cell is being typed) since the entry was started,
    // loaded, filled from its template or saved.
    bool hasUnsavedLines() const;

protected:
    // With unsaved lines it asks first: Yes saves (the window stays when the save is
    // refused), No drops them, Cancel keeps the window and the lines.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // entry_editor_window.cpp: layout, header fields, form keys.
    void buildLayout();
    QWidget* buildHeader();
    QWidget* buildTotals();
    void buildStatusBar();
    void connectFields();
    bool checkNumber();
    void leaveNumber();
    QString searchEntry();
    void acceptDate();
    void leaveType();
    void applyType(const QString& code, bool chosen);
    QString pickType();
    bool handleFormKey(int key);
    void askReset();
    void askPrint();
    EntryPosting posting();
    QString proposedDate();
    void markLinesSaved();
    // True when the entry was stored.
    bool save();
    void confirmSaved(qint64 number);
    void keepUnsaved(const SaveResult& save);
    void resolveConflict(const SaveResult& save);
    void saveAsNewEntry();
    void remove();
    EntryDraft draft() const;
    void showRefusal(const Refusal& refusal);
    void showHeader(const StoredEntry& entry);
    void showModeInTitle();
    void setGroupingState(bool grouping, qint64 groupedInto);
    void readWorkLines();
    void writeWorkLines();
    void recomputeTotals();
    QDate today() const;

    // entry_editor_window_grid.cpp: cells and grid keys.
    std::optional<QString> checkCell(int row, int column, const QString& text);
    std::optional<QString> checkAccountCell(int row, const QString& text);
    std::optional<QString> checkAmountCell(const QString& text);
    void cellRefused(int row, int column, const QString& typed);
    void reopenCell(int row, int column, const QString& typed);
    bool handleGridKey(QKeyEvent* key);
    QWidget* openEditor() const;
    bool commitOpenEditor();
    void gridEnter();
    void enterAccount(int row);
    void enterDebit(int row);
    void enterCredit(int row);
    void gridInsert();
    void gridF1();
    void balanceLine(int row, int column);
    void deleteLine();
    void goToCell(int row, int column);
    int currentRow() const;
    int currentColumn() const;

    EntryEditorServices m_services;
    EntryEditorHooks m_hooks;
    EntryStore m_store;
    WorkLines m_work;
    EntryTemplates m_templates;
    ChartLookup m_chart;

    CodeField* m_number = nullptr;
    DateField* m_date = nullptr;
    CodeField* m_type = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_groupingLabel = nullptr;
    QTableView* m_grid = nullptr;
    EntryGridModel* m_model = nullptr;
    EntryGridDelegate* m_delegate = nullptr;
    QLabel* m_debitTotal = nullptr;
    QLabel* m_creditTotal = nullptr;
    QStatusBar* m_status = nullptr;

    SaveMode m_mode = SaveMode::Add;
    QString m_groupMark = QStringLiteral("N");
    qint64 m_groupedInto = 0;
    bool m_groupingEntry = false;
    std::optional<QString> m_loadedVersion; // the store's version of the entry as loaded
    bool m_centred = false;
    bool m_numberChosen = false; // the entry search just put a number in the field
    bool m_typeChosen = false;   // the type's lookup just put a code in the field
    bool m_leavingType = false;  // the focus is moving on from a looked-up type
    jet::Currency m_difference;
    std::shared_ptr<LastEntryDate> m_lastDate;
    std::vector<WorkLine> m_savedLines; // the lines as started, loaded or saved
};

} // namespace zorv::ui
