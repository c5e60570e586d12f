// The entry editor: layout, the header fields, loading and starting entries, the form keys
// (Esc, F4, F6, F8, F10) and the save and delete through the posting service.
#include "ui/journal/entry_editor_window.h"

#include "core/common/formats.h"
#include "ui/journal/entry_grid.h"
#include "ui/journal/entry_grid_pickers.h"
#include "ui/journal/entry_printer.h"
#include "ui/journal/entry_search_dialog.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/field_helpers.h"
#include "ui/widgets/retry_outcome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace zorv::ui {

const QString EntryEditorWindow::kCaption = QStringLiteral("Ingresar / Modificar Asientos");

namespace {

// Two amount columns keep 2500 twips, as wide at 96 dots per inch.
constexpr int kAmountWidth = 2500 * 96 / 1440;

EntryWriter::Today writerToday(const std::function<QDate()>& today) {
    if (!today) return {};
    return [today] { return *parseDate(fieldTextOf(today())); };
}

// Lines that hold what a user typed: the account's name is only shown, never typed.
bool sameLines(const std::vector<WorkLine>& a, const std::vector<WorkLine>& b) {
    const auto typed = [](const WorkLine& l) {
        return std::tie(l.account, l.side, l.description, l.debit, l.credit);
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](const WorkLine& x, const WorkLine& y) { return typed(x) == typed(y); });
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

QLabel* fieldLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

EntryEditorWindow::EntryEditorWindow(EntryEditorServices services, EntryEditorHooks hooks,
                                     QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_hooks(std::move(hooks))
    , m_store(services.exercise.onExercise<EntryStore>(services.ui, writerToday(m_hooks.today)))
    , m_work(services.exercise.onScratch<WorkLines>(services.ui))
    , m_templates(services.exercise.onBoth<EntryTemplates>(services.ui))
    , m_chart(services.exercise.onExercise<ChartLookup>(services.ui))
    , m_lastDate(services.lastDate ? services.lastDate : std::make_shared<LastEntryDate>()) {
    setObjectName(QStringLiteral("frmActuAsientos"));
    setWindowTitle(kCaption);
    buildLayout();
    connectFields();
    // Cancelled, the grid works without its table; saving reads the grid itself.
    completed([this] { m_work.create(); });
    qApp->installEventFilter(this);
    startNewEntry(true);
    m_number->lineEdit()->setFocus();
}

EntryEditorWindow::~EntryEditorWindow() {
    qApp->removeEventFilter(this);
}

QLineEdit* EntryEditorWindow::numberField() const {
    return m_number->lineEdit();
}

QDate EntryEditorWindow::today() const {
    return m_hooks.today ? m_hooks.today() : QDate::currentDate();
}

// ---- layout

void EntryEditorWindow::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    m_groupingLabel = new QLabel;
    m_groupingLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_groupingLabel->hide();
    layout->addWidget(m_groupingLabel);
    layout->addWidget(buildHeader());
    m_model = new EntryGridModel(this);
    m_delegate = new EntryGridDelegate(this);
    m_grid = new QTableView;
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    m_grid->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(kDescriptionColumn, QHeaderView::Stretch);
    m_grid->setColumnWidth(kDebitColumn, kAmountWidth);
    m_grid->setColumnWidth(kCreditColumn, kAmountWidth);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildTotals());
    buildStatusBar();
    layout->addWidget(m_status);
    resize(860, 520);
}

QWidget* EntryEditorWindow::buildHeader() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    m_number = new CodeField(box, 9);
    m_number->setNameVisible(false);
    m_date = new DateField(m_services.ui, box);
    m_date->setPickerTexts(m_services.texts);
    m_type = new CodeField(box, 30);
    m_description = new QLineEdit(box);
    m_description->setMaxLength(100);
    grid->addWidget(fieldLabel(QStringLiteral("Nro. Asiento:"), m_number->lineEdit()), 0, 0);
    grid->addWidget(m_number, 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("&Fecha:"), m_date->lineEdit()), 0, 2);
    grid->addWidget(m_date, 0, 3);
    grid->addWidget(fieldLabel(QStringLiteral("Tipo de Asiento:"), m_type->lineEdit()), 1, 0);
    grid->addWidget(m_type, 1, 1, 1, 3);
    grid->addWidget(fieldLabel(QStringLiteral("&Detalle:"), m_description), 2, 0);
    grid->addWidget(m_description, 2, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget* EntryEditorWindow::buildTotals() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("TOTALES:")));
    m_debitTotal = new QLabel;
    m_creditTotal = new QLabel;
    for (QLabel* total : {m_debitTotal, m_creditTotal}) {
        total->setMinimumWidth(kAmountWidth);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setFrameShape(QFrame::Panel);
        total->setFrameShadow(QFrame::Sunken);
        row->addWidget(total);
    }
    return box;
}

void EntryEditorWindow::buildStatusBar() {
    m_status = new QStatusBar;
    m_status->setSizeGripEnabled(false);
    for (const char* text :
         {"[F10] Grabar Asiento", "[F1] Buscar", "[ESC] Cancelar", "[F8] Eliminar Asiento",
          "[F5] Eliminar Renglón", "[F4] Imprimir Asiento"})
        m_status->addWidget(new QLabel(QString::fromUtf8(text)), 1);
}

void EntryEditorWindow::connectFields() {
    m_number->setLookup([this] { return searchEntry(); });
    connect(m_number, &CodeField::codeChosen, this, [this] { m_numberChosen = true; });
    m_number->setEnterCheck([this] { return checkNumber(); });
    m_number->setLeaveCheck([this] { leaveNumber(); });
    selectOnEntry(m_number->lineEdit());
    connect(m_date, &DateField::accepted, this, &EntryEditorWindow::acceptDate);
    m_type->setLookup([this] { return pickType(); });
    connect(m_type, &CodeField::codeChosen, this, [this] { m_typeChosen = true; });
    m_type->setLeaveCheck([this] { leaveType(); });
    selectOnEntry(m_type->lineEdit());
    selectOnEntry(m_description);
    connect(m_delegate, &EntryGridDelegate::buttonClicked, this, [this](const QModelIndex& index) {
        goToCell(index.row(), kAccountColumn);
        gridF1();
    });
    m_model->setCellCheck(
        [this](int row, int column, const QString& text) { return checkCell(row, column, text); });
    connect(m_model, &EntryGridModel::editRefused, this, &EntryEditorWindow::cellRefused);
    connect(m_model, &EntryGridModel::linesEdited, this, [this] {
        writeWorkLines();
        recomputeTotals();
    });
    setTabOrder(m_number->lineEdit(), m_date->lineEdit());
    setTabOrder(m_date->lineEdit(), m_type->lineEdit());
    setTabOrder(m_type->lineEdit(), m_description);
    setTabOrder(m_description, m_grid);
}

// ---- number, date and type

bool EntryEditorWindow::checkNumber() {
    bool ok = false;
    const qint64 number = m_number->text().trimmed().toLongLong(&ok);
    if (ok && number > 0) return true;
    m_services.ui.message(QStringLiteral("El número de asiento debe ser superior a cero"),
                          Icon::Warning);
    m_number->lineEdit()->setFocus();
    return false;
}

// Also after the entry search: a number chosen there is loaded and the focus goes to the
// date, whether or not the window is active again yet.
void EntryEditorWindow::leaveNumber() {
    const bool chosen = std::exchange(m_numberChosen, false);
    if (!m_number->isEnabled() || !checkNumber()) return;
    const bool moveOn = chosen || m_number->lineEdit()->hasFocus();
    const qint64 number = m_number->text().trimmed().toLongLong();
    m_number->setText(entryNumberText(number));
    loadEntry(number);
    if (moveOn) m_date->lineEdit()->setFocus();
}

QString EntryEditorWindow::searchEntry() {
    const QString number = (m_hooks.searchEntry ? m_hooks.searchEntry()
                                                : runEntrySearch(m_services.exercise, m_services.ui,
                                                                 this, m_services.texts))
                               .trimmed();
    if (number.size() > 7) {
        m_services.ui.message(
            QStringLiteral("El asiento ") + number +
                QStringLiteral(" no puede cargarse. El número supera los 7 digitos"),
            Icon::Warning);
        return {};
    }
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    return ok ? entryNumberText(value) : QString();
}

// The period is read at each use: one saved in Options meanwhile counts at once.
EntryPosting EntryEditorWindow::posting() {
    return EntryPosting(m_store, m_services.ui,
                        m_services.exercise.fromExercise(&ExercisePeriod::fromOptions));
}

void EntryEditorWindow::acceptDate() {
    const auto date = parseDate(m_date->text());
    const ExercisePeriod period = m_services.exercise.fromExercise(&ExercisePeriod::fromOptions);
    if (date && period.contains(*date)) return;
    m_services.ui.message(QStringLiteral("La fecha no corresponde al período ") + period.first +
                              QStringLiteral(" - ") + period.last,
                          Icon::Warning);
    m_date->clear();
    m_date->lineEdit()->setFocus();
}

QString EntryEditorWindow::pickType() {
    if (m_hooks.pickType) return m_hooks.pickType();
    return pickEntryType(m_services.exercise, m_services.ui, this, m_services.texts);
}

// Also after the type's lookup (F1, double click, button): a valid code chosen there moves
// the focus on to the description, as Enter does.
void EntryEditorWindow::leaveType() {
    if (m_leavingType) return; // already checked: the focus is moving on after a lookup
    const bool chosen = std::exchange(m_typeChosen, false);
    const QString code = m_type->text().trimmed().toUpper();
    if (code.isEmpty()) {
        m_type->setName({});
        return;
    }
    m_type->setText(code);
    // Cancelled, the type stays as typed; the user may leave the field again.
    completed([&] { applyType(code, chosen); });
}

// The type `code` read from the chart: its name and mark, and in a new entry its template's
// lines; an unknown one is refused.
void EntryEditorWindow::applyType(const QString& code, bool chosen) {
    const auto type = m_chart.entryType(code);
    if (!type) {
        m_services.ui.message(QStringLiteral("El Tipo de Asiento no existe"), Icon::Warning);
        m_type->setText({});
        m_type->setName({});
        m_type->lineEdit()->setFocus();
        return;
    }
    m_type->setName(type->name);
    m_groupMark = type->groupMark;
    if (m_mode == SaveMode::Add) {
        m_templates.applyTo(code, m_work);
        readWorkLines();
        recomputeTotals();
        markLinesSaved(); // the template's lines are nothing typed yet
    }
    if (!chosen) return;
    const QScopedValueRollback leaving(m_leavingType, true);
    m_description->setFocus(Qt::TabFocusReason);
}

// ---- loading and starting entries

void EntryEditorWindow::setGroupingState(bool grouping, qint64 groupedInto) {
    m_groupingEntry = grouping;
    m_groupedInto = groupedInto;
    if (grouping)
        m_groupingLabel->setText(QStringLiteral("ASIENTO AGRUPADOR"));
    else if (groupedInto != 0)
        m_groupingLabel->setText(QStringLiteral("ASIENTO AGRUPADO EN ASIENTO NRO ") +
                                 entryNumberText(groupedInto));
    m_groupingLabel->setVisible(grouping || groupedInto != 0);
    enableInputs(this, !grouping, {m_number});
    m_model->setEditable(!grouping);
}

void EntryEditorWindow::startNewEntry(bool setDate) {
    setWindowTitle(kCaption);
    setGroupingState(false, 0);
    m_mode = SaveMode::Add;
    m_loadedVersion.reset();
    m_groupMark = QStringLiteral("N");
    const qint64 next =
        unlessCancelled([this] { return m_store.nextNumber(); }, qint64(kFirstProposedNumber));
    m_number->setEnabled(true);
    m_number->setText(proposedNumberText(next));
    if (setDate) m_date->setText(proposedDate());
    m_description->clear();
    m_type->setText({});
    m_type->setName({});
    m_model->setLines({});
    writeWorkLines();
    recomputeTotals();
    markLinesSaved();
    for (QLabel* total : {m_debitTotal, m_creditTotal}) {
        QFont font = total->font();
        font.setBold(false);
        total->setFont(font);
    }
}

void EntryEditorWindow::loadEntry(qint64 number) {
    LoadedEntry loaded;
    if (!completed([&] { loaded = m_store.loadIntoWorkLines(number, m_work); })) return;
    m_loadedVersion = loaded.version;
    const bool grouping = loaded.entry && loaded.entry->isGroupingEntry();
    setGroupingState(grouping, loaded.entry && !grouping ? loaded.entry->groupedInto : 0);
    m_mode = SaveMode::Modify;
    if (loaded.entry) showHeader(*loaded.entry);
    m_mode = loaded.mode;
    readWorkLines();
    recomputeTotals();
    markLinesSaved();
    m_number->setEnabled(false);
    showModeInTitle();
}

void EntryEditorWindow::markLinesSaved() {
    m_savedLines = m_model->lines();
}

bool EntryEditorWindow::hasUnsavedLines() const {
    if (m_groupingEntry) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(openEditor())) {
        const QModelIndex at = m_grid->currentIndex();
        if (edit->text() != m_model->cell(at.row(), at.column())) return true;
    }
    return !sameLines(m_model->lines(), m_savedLines);
}

// The last date saved since the program started, else today; the exercise's first day when
// neither lies in the period (an exercise of another year), today when the period is wrong.
QString EntryEditorWindow::proposedDate() {
    const ExercisePeriod period = unlessCancelled(
        [this] {
            return m_store.retryRule().run(
                [this] { return m_services.exercise.fromExercise(&ExercisePeriod::fromOptions); });
        },
        ExercisePeriod{});
    for (const QDate& date : {m_lastDate->date, today()}) {
        const auto value = date.isValid()
                               ? jet::DateTime::fromParts(date.year(), date.month(), date.day())
                               : std::nullopt;
        if (value && period.contains(*value)) return formatDate(*value);
    }
    return parseDate(period.first) ? period.first : fieldTextOf(today());
}

void EntryEditorWindow::showModeInTitle() {
    setWindowTitle(kCaption + (m_mode == SaveMode::Modify ? QStringLiteral(" (MODIFICACION)")
                                                          : QStringLiteral(" (ALTA)")));
}

void EntryEditorWindow::showHeader(const StoredEntry& entry) {
    m_date->setText(entry.date ? formatDate(*entry.date) : QString());
    m_description->setText(entry.description);
    m_type->setText(entry.type);
    leaveType(); // in Modificar: the name and the group mark, never the template
}

void EntryEditorWindow::readWorkLines() {
    // Cancelled, the grid keeps what it showed.
    completed([this] { m_model->setLines(m_work.read()); });
}

void EntryEditorWindow::writeWorkLines() {
    // Cancelled, the grid holds the lines; the save reads them from there.
    completed([this] { m_work.replace(m_model->lines()); });
}

// The totals read as the cells above them: "1.521,28". Totals past the currency range are
// not shown as numbers: they say so, and the save refuses the entry.
void EntryEditorWindow::recomputeTotals() {
    const WorkTotals totals = totalsOf(m_model->lines());
    const auto text = [&](jet::Currency amount) {
        return totals.overflow ? QStringLiteral("Desbordamiento")
                               : formatAmount(roundAmount(amount));
    };
    m_debitTotal->setText(text(totals.debit));
    m_creditTotal->setText(text(totals.credit));
    m_difference = totals.difference();
    for (QLabel* total : {m_debitTotal, m_creditTotal}) {
        QFont font = total->font();
        font.setBold(totals.balanced());
        total->setFont(font);
    }
}

// ---- form keys, save, delete, print

void EntryEditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (std::exchange(m_centred, true)) return;
    centreInMainWindow(this);
    // Put into the main window's work area, the window lost the focus it was made with.
    if (!focusWidget() || focusWidget() == this) m_number->lineEdit()->setFocus();
}

bool EntryEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // While the number has the focus the form's keys are off, also for a key the field
    // passes on to its parents (an F8 there must not delete the number typed so far).
    if (m_number->isAncestorOf(focusWidget())) {
        if (key->key() != Qt::Key_Escape || !m_number->isAncestorOf(widget)) return false;
        closeWindowOf(this);
        return true;
    }
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    if (handleFormKey(key->key())) return true;
    if (widget == m_description && isEnter(key)) {
        goToCell(qMax(0, currentRow()), kAccountColumn);
        return true;
    }
    if (widget == m_grid || m_grid->isAncestorOf(widget)) return handleGridKey(key);
    return false;
}

bool EntryEditorWindow::handleFormKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
        askReset();
        return true;
    case Qt::Key_F4:
        askPrint();
        return true;
    case Qt::Key_F6:
        if (m_model->rowCount() > 0) goToCell(0, qMax(0, currentColumn()));
        return true;
    case Qt::Key_F8:
        remove();
        return true;
    case Qt::Key_F10:
        save();
        return true;
    default:
        return false;
    }
}

void EntryEditorWindow::askReset() {
    if (m_services.ui.ask(QStringLiteral("¿ Reiniciar al Asiento ?"), Buttons::YesNo) !=
        Answer::Yes)
        return;
    startNewEntry(true);
    m_number->lineEdit()->setFocus();
}

void EntryEditorWindow::askPrint() {
    if (m_services.ui.ask(QStringLiteral("¿ Imprime el Asiento ?"), Buttons::YesNo) != Answer::Yes)
        return;
    if (!commitOpenEditor()) return;
    if (m_hooks.print)
        m_hooks.print(printData());
    else
        printEntry(printData(), m_services.ui);
}

EntryPrintData EntryEditorWindow::printData() const {
    bool numeric = false;
    const qint64 number = m_number->text().trimmed().toLongLong(&numeric);
    return {
        m_services.exerciseName,  numeric ? proposedNumberText(number) : m_number->text().trimmed(),
        m_date->text().trimmed(), m_description->text(),
        m_type->text().trimmed(), m_type->name(),
        m_model->lines()};
}

EntryDraft EntryEditorWindow::draft() const {
    EntryDraft d;
    d.mode = m_mode;
    d.number = m_number->text().trimmed().toLongLong();
    d.date = m_date->text();
    d.description = m_description->text();
    d.type = m_type->text().trimmed();
    d.groupMark = m_groupMark;
    d.groupedInto = m_groupedInto;
    d.groupingEntry = m_groupingEntry;
    d.loadedVersion = m_loadedVersion;
    return d;
}

void EntryEditorWindow::showRefusal(const Refusal& refusal) {
    m_services.ui.message(refusal.message, refusal.icon);
    switch (refusal.field) {
    case EntryField::Date:
        m_date->lineEdit()->setFocus();
        break;
    case EntryField::Type:
        m_type->lineEdit()->setFocus();
        break;
    case EntryField::Description:
        m_description->setFocus();
        break;
    case EntryField::Lines:
        // The first wrong line is selected, e.g. an account from a template deleted since.
        if (refusal.line >= 0 && refusal.line < m_model->rowCount())
            goToCell(refusal.line, kAccountColumn);
        else
            m_grid->setFocus();
        break;
    default:
        break;
    }
}

bool EntryEditorWindow::save() {
    if (!commitOpenEditor()) return false;
    const PostingResult result = posting().post(draft(), m_model->lines());
    using Status = PostingResult::Status;
    if (result.status == Status::Refused) showRefusal(*result.refusal);
    if (result.status == Status::Failed) keepUnsaved(result.save);
    if (result.status != Status::Done) return false;
    confirmSaved(result.number);
    startNewEntry(false);
    m_number->lineEdit()->setFocus();
    return true;
}

// The number it was stored under (another may have been given) and its date, which the
// next new entry proposes.
void EntryEditorWindow::confirmSaved(qint64 number) {
    if (const auto date = parseDate(m_date->text().trimmed())) {
        int y, m, d, hh, mi, ss;
        date->toParts(y, m, d, hh, mi, ss);
        m_lastDate->date = QDate(y, m, d);
    }
    m_status->showMessage(QStringLiteral("Asiento ") + entryNumberText(number) +
                              QStringLiteral(" grabado."),
                          15 * 1000);
}

void EntryEditorWindow::closeEvent(QCloseEvent* event) {
    if (!hasUnsavedLines()) return event->accept();
    const Answer answer = m_services.ui.ask(
        QStringLiteral("El asiento ") + entryNumberText(m_number->text().trimmed().toLongLong()) +
            QStringLiteral(" tiene renglones sin grabar.\n\n¿Desea grabarlo antes de cerrar?\n"
                           "Sí: lo graba.\nNo: descarta lo escrito.\n"
                           "Cancelar: vuelve al asiento sin cerrar."),
        Buttons::YesNoCancel, Icon::Question, kCaption);
    if (answer == Answer::Yes) save();
    if (answer == Answer::No || (answer == Answer::Yes && !hasUnsavedLines()))
        return event->accept();
    event->ignore();
}

// Nothing was saved: the typed entry stays on screen. When another user took the number,
// the next free one goes into the field and the user saves again.
void EntryEditorWindow::keepUnsaved(const SaveResult& save) {
    using Status = SaveResult::Status;
    if (save.status == Status::ChangedMeanwhile || save.status == Status::DeletedMeanwhile)
        return resolveConflict(save);
    if (!save.message.isEmpty()) m_services.ui.message(save.message, save.icon);
    if (save.status == Status::DuplicateNumber)
        m_number->setText(proposedNumberText(save.proposedNumber));
}

// Another user saved or deleted the entry since it was loaded: it is neither overwritten
// nor brought back. The user reloads what is stored now, or keeps what was typed as a new
// entry under the next free number; Cancel leaves everything as it is.
void EntryEditorWindow::resolveConflict(const SaveResult& save) {
    const qint64 number = m_number->text().trimmed().toLongLong();
    const Answer answer = m_services.ui.ask(
        save.message +
            QStringLiteral("\n\n¿Desea recargar el asiento tal como está grabado ahora?\n"
                           "Sí: lo recarga y descarta lo que usted escribió.\n"
                           "No: graba lo que usted escribió como un asiento nuevo.\n"
                           "Cancelar: vuelve al asiento sin grabar."),
        Buttons::YesNoCancel, Icon::Warning);
    if (answer == Answer::Yes) {
        loadEntry(number);
        m_date->lineEdit()->setFocus();
    } else if (answer == Answer::No) {
        saveAsNewEntry();
    }
}

void EntryEditorWindow::saveAsNewEntry() {
    qint64 next = 0;
    try {
        next = m_store.nextNumber();
    } catch (const RetryCancelled&) {
        return;
    }
    m_mode = SaveMode::Add;
    m_loadedVersion.reset();
    setGroupingState(false, 0); // a new entry belongs to no grouping entry
    m_number->setText(proposedNumberText(next));
    showModeInTitle();
    save();
}

void EntryEditorWindow::remove() {
    if (!commitOpenEditor()) return;
    const PostingResult result = posting().remove(draft());
    using Status = PostingResult::Status;
    if (result.status == Status::Refused) return showRefusal(*result.refusal);
    if (result.status != Status::Done) return;
    startNewEntry(true);
    m_number->lineEdit()->setFocus();
}

} // namespace zorv::ui

// Compiled here rather than with the other windows' meta-objects: the journal and the
// accounts services both name a SaveMode, so their headers never meet in one file.
#include "moc_entry_editor_window.cpp"
