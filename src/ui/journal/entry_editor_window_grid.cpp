// The entry editor's grid: the check of typed cells and the grid keys (Enter per column,
// F1, F5, Insert).
#include "core/common/formats.h"
#include "ui/journal/entry_editor_window.h"
#include "ui/journal/entry_grid.h"
#include "ui/journal/entry_grid_pickers.h"
#include "ui/journal/line_description_dialog.h"
#include "ui/widgets/retry_outcome.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace zorv::ui {

namespace {

bool isNumeric(const QString& text) {
    return cellAmount(text).has_value();
}

// Whether the grid shows the cell as "0,00": an amount that rounds to zero. A line loaded
// blank holds "0" on both sides, which the grid shows that way too.
bool showsZero(const QString& text) {
    const auto amount = cellAmount(text);
    return amount && roundAmount(*amount).units == 0;
}

QString plainAmount(jet::Currency amount) {
    return formatNumber(roundAmount(amount), 2, QStringLiteral(","), QString());
}

} // namespace

int EntryEditorWindow::currentRow() const {
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

int EntryEditorWindow::currentColumn() const {
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : -1;
}

void EntryEditorWindow::goToCell(int row, int column) {
    m_grid->setFocus();
    m_grid->setCurrentIndex(m_model->index(row, column));
}

// ---- cells

std::optional<QString> EntryEditorWindow::checkCell(int row, int column, const QString& text) {
    switch (column) {
    case kAccountColumn:
        return checkAccountCell(row, text);
    case kDescriptionColumn:
        return text.left(50);
    case kDebitColumn:
    case kCreditColumn:
        return checkAmountCell(text);
    default:
        return text;
    }
}

// An amount the grid cannot read is never kept as text: it would count as nothing in the
// totals and in the save, and the entry would look balanced when it is not.
// A negative amount is refused too: a credit is typed in HABER, never as a negative debit.
std::optional<QString> EntryEditorWindow::checkAmountCell(const QString& text) {
    const std::optional<QString> amount = roundedCellText(text);
    if (amount && amount->startsWith(u'-')) {
        m_services.ui.message(QStringLiteral("El importe \"") + text.trimmed() +
                                  QStringLiteral("\" es negativo. Escriba el importe sin signo, "
                                                 "en la columna que corresponde: DEBE o HABER"),
                              Icon::Warning);
        return std::nullopt;
    }
    if (!amount)
        m_services.ui.message(QStringLiteral("El importe \"") + text.trimmed() +
                                  QStringLiteral("\" no es válido. Escríbalo con coma decimal y "
                                                 "hasta cuatro decimales, por ejemplo 1521,28 o "
                                                 "1.521,28"),
                              Icon::Warning);
    return amount;
}

// After a refused cell: an account is emptied, as when it is entered with Enter; an amount
// stays as it was and the cell opens again with the refused text, for the user to correct
// (once the view has closed the editor it refused).
void EntryEditorWindow::cellRefused(int row, int column, const QString& typed) {
    if (column == kAccountColumn) {
        WorkLine line = m_model->line(row);
        line.account.clear();
        return m_model->setLine(row, line);
    }
    if (!isAmountColumn(column)) return;
    QMetaObject::invokeMethod(
        this, [this, row, column, typed] { reopenCell(row, column, typed); }, Qt::QueuedConnection);
}

void EntryEditorWindow::reopenCell(int row, int column, const QString& typed) {
    if (row >= m_model->rowCount() ||
        !m_model->flags(m_model->index(row, column)).testFlag(Qt::ItemIsEditable))
        return;
    goToCell(row, column);
    if (!openEditor()) m_grid->edit(m_grid->currentIndex());
    if (auto* edit = qobject_cast<QLineEdit*>(openEditor())) {
        edit->setText(typed);
        edit->selectAll();
    }
}

std::optional<QString> EntryEditorWindow::checkAccountCell(int, const QString& text) {
    const QString code = text.trimmed();
    std::optional<Refusal> refusal;
    // Cancelled, refused: the account could not be read.
    if (!completed([&] { refusal = accountRefusal(m_chart, code); })) return std::nullopt;
    if (!refusal) return code;
    m_services.ui.message(refusal->message, refusal->icon);
    return std::nullopt;
}

// The editor of the current cell while the user types in it (the grid has no other index
// widgets).
QWidget* EntryEditorWindow::openEditor() const {
    return m_grid->currentIndex().isValid() ? m_grid->indexWidget(m_grid->currentIndex()) : nullptr;
}

// Accepts what an open cell holds, as leaving it would. False when the check refused it.
bool EntryEditorWindow::commitOpenEditor() {
    QWidget* editor = openEditor();
    if (!editor) return true;
    m_delegate->commitAndClose(editor);
    m_grid->setFocus();
    return !m_model->lastEditRefused();
}

// ---- keys

// A "." typed in an amount stays as typed: the amount's reading decides what it is. A single
// point before one or two digits is the decimal sign, as the keypad types it ("12.5");
// points in groups of three are thousands points ("1.500", "1.500,50").
bool EntryEditorWindow::handleGridKey(QKeyEvent* key) {
    const int code = key->key();
    const bool gridKey = code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_F1 ||
                         code == Qt::Key_F5 || code == Qt::Key_Insert;
    if (!gridKey || currentRow() < 0) return false;
    if (!m_model->flags(m_grid->currentIndex()).testFlag(Qt::ItemIsEditable) &&
        currentColumn() != kNameColumn)
        return true; // a grouping entry is shown read-only
    if (!commitOpenEditor()) return true;
    switch (code) {
    case Qt::Key_F1:
        gridF1();
        break;
    case Qt::Key_F5:
        deleteLine();
        break;
    case Qt::Key_Insert:
        gridInsert();
        break;
    default:
        gridEnter();
        break;
    }
    return true;
}

void EntryEditorWindow::gridEnter() {
    const int row = currentRow();
    switch (currentColumn()) {
    case kAccountColumn:
        enterAccount(row);
        break;
    case kDescriptionColumn:
        goToCell(row,
                 m_model->line(row).side == QStringLiteral("D") ? kDebitColumn : kCreditColumn);
        break;
    case kDebitColumn:
        enterDebit(row);
        break;
    case kCreditColumn:
        enterCredit(row);
        break;
    default:
        break;
    }
}

void EntryEditorWindow::enterAccount(int row) {
    WorkLine line = m_model->line(row);
    const std::optional<QString> code = checkAccountCell(row, line.account);
    if (!code) {
        line.account.clear();
        m_model->setLine(row, line);
        goToCell(row, kAccountColumn);
        return;
    }
    line.account = *code;
    if (!completed([&] { line.name = m_chart.accountName(*code); })) return;
    m_model->setLine(row, line);
    goToCell(row, kDescriptionColumn);
}

// The credit wins over the debit; a credit of "0,00" is emptied.
void EntryEditorWindow::enterDebit(int row) {
    WorkLine line = m_model->line(row);
    if (showsZero(line.credit))
        line.credit.clear();
    else if (isNumeric(line.credit))
        line.debit.clear();
    m_model->setLine(row, line);
    goToCell(row, kCreditColumn);
}

// The debit wins over the credit; then on to the next line (added when this was the last)
// when the line's account is in the chart.
void EntryEditorWindow::enterCredit(int row) {
    WorkLine line = m_model->line(row);
    if (showsZero(line.debit))
        line.debit.clear();
    else if (isNumeric(line.debit))
        line.credit.clear();
    m_model->setLine(row, line);
    recomputeTotals();
    bool known = false;
    if (!completed([&] { known = m_chart.account(line.account).has_value(); })) return;
    if (!known) return goToCell(row, kCreditColumn);
    if (row == m_model->rowCount() - 1) m_model->appendBlankLine();
    goToCell(row + 1, kAccountColumn);
}

void EntryEditorWindow::gridInsert() {
    if (currentColumn() == kAccountColumn) {
        if (m_hooks.openChart)
            m_hooks.openChart();
        else
            openChartOfAccounts(m_services.exercise, m_services.ui, this, m_services.texts);
        return goToCell(currentRow(), kAccountColumn);
    }
    const int last = m_model->rowCount() - 1;
    goToCell(last, kCreditColumn);
    enterCredit(last);
}

void EntryEditorWindow::gridF1() {
    const int row = currentRow();
    switch (currentColumn()) {
    case kAccountColumn: {
        const QString code =
            m_hooks.pickAccount
                ? m_hooks.pickAccount()
                : pickAccountCode(m_services.exercise, m_services.ui, this, m_services.texts);
        goToCell(row, kAccountColumn);
        if (code.isEmpty()) return;
        WorkLine line = m_model->line(row);
        line.account = code;
        m_model->setLine(row, line);
        return enterAccount(row);
    }
    case kDescriptionColumn: {
        QStringList texts{m_description->text()};
        for (const WorkLine& line : m_model->lines())
            texts << line.description;
        const QString chosen =
            m_hooks.pickDescription
                ? m_hooks.pickDescription(texts)
                : runLineDescriptionLookup(m_services.exercise, texts, m_services.ui, this,
                                           m_services.texts);
        goToCell(row, kDescriptionColumn);
        if (chosen.isEmpty()) return;
        WorkLine line = m_model->line(row);
        line.description = chosen.left(50);
        return m_model->setLine(row, line);
    }
    case kDebitColumn:
    case kCreditColumn:
        return balanceLine(row, currentColumn());
    default:
        return;
    }
}

// The line takes the difference on one side and nothing on the other, so that an entry
// whose line had no amount balances. The side asked for when that gives a positive amount,
// else the other one: amounts are never negative.
void EntryEditorWindow::balanceLine(int row, int column) {
    WorkLine line = m_model->line(row);
    const qint64 owed = column == kDebitColumn ? -m_difference.units : m_difference.units;
    const bool onDebit = (column == kDebitColumn) == (owed >= 0);
    const QString amount = plainAmount(jet::Currency{owed < 0 ? -owed : owed});
    line.debit = onDebit ? amount : QString();
    line.credit = onDebit ? QString() : amount;
    m_model->setLine(row, line);
}

void EntryEditorWindow::deleteLine() {
    const int row = currentRow(), column = currentColumn();
    if (m_services.ui.ask(QStringLiteral("¿ELIMINA LA IMPUTACION?"), Buttons::OkCancel,
                          Icon::Question, QStringLiteral("Borrar Imputación")) != Answer::Ok)
        return;
    if (m_model->rowCount() >= 2) m_model->removeLine(row);
    goToCell(qMin(row, m_model->rowCount() - 1), column);
}

} // namespace zorv::ui
