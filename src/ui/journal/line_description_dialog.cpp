// The line-description lookup: its list and keys.
#include "ui/journal/line_description_dialog.h"

#include "core/journal/line_descriptions.h"
#include "ui/widgets/retry_outcome.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace zorv::ui {

// The dialog is created as a Qt::Tool window, which gives it a small title bar.
LineDescriptionDialog::LineDescriptionDialog(const QStringList& offered, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("frmBuscarDetallesDelAsiento"));
    setWindowTitle(QStringLiteral("Detalles"));
    m_list->setObjectName(QStringLiteral("lstDetalles"));
    m_list->addItems(offered);
    // On a non-empty list the first text starts current, so Enter right away chooses it.
    if (m_list->count() > 0) m_list->setCurrentRow(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    resize(380, 260);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    m_list->installEventFilter(this);
    m_list->setFocus();
}

void LineDescriptionDialog::choose() {
    const QListWidgetItem* item = m_list->currentItem();
    // When no item is current, the choice is "".
    m_chosen = item ? item->text() : QString();
    accept();
}

void LineDescriptionDialog::reject() {
    m_chosen.clear();
    QDialog::reject();
}

bool LineDescriptionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // An empty list has nothing to navigate, so the first key of any kind closes the window with
    // nothing chosen.
    if (m_list->count() == 0) {
        reject(); // nothing to choose: any key closes
        return true;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Keys other than Enter are not consumed, so the list keeps its own arrow and paging keys.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    choose();
    return true;
}

void LineDescriptionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* area = screen()) move(area->availableGeometry().center() - rect().center());
}

QString runLineDescriptionLookup(const ExerciseServices& scratch, const QStringList& texts,
                                 Interaction& ui, QWidget* parent, PickerTexts* pickerTexts) {
    if (pickerTexts) pickerTexts->dialogResult.clear();
    // The offered texts are built in the scratch database, not in the exercise's database.
    LineDescriptions descriptions = scratch.onScratch<LineDescriptions>(ui);
    QStringList offered;
    // If the user cancels at the retry question, "" is returned without opening the window.
    // pickerTexts has already been cleared by then.
    if (!completed([&] { offered = descriptions.offer(texts); })) return {};
    LineDescriptionDialog dialog(offered, parent);
    dialog.exec();
    if (pickerTexts) pickerTexts->dialogResult = dialog.chosenText();
    return dialog.chosenText();
}

} // namespace zorv::ui
