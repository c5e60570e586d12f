// Message boxes and input boxes in Spanish, the wait window and the pointer.
#include "ui/shell/qt_interaction.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <vector>

namespace zorv::ui {

namespace {

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString buttonText(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("Aceptar");
    case Answer::Cancel:
        return QStringLiteral("Cancelar");
    case Answer::Yes:
        return QStringLiteral("Sí");
    case Answer::No:
        return QStringLiteral("No");
    case Answer::Retry:
        return QStringLiteral("Reintentar");
    }
    return {};
}

std::vector<Answer> answersOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

QMessageBox::ButtonRole roleOf(Answer answer) {
    switch (answer) {
    case Answer::Ok:
    case Answer::Yes:
    case Answer::Retry:
        return QMessageBox::AcceptRole;
    case Answer::No:
        return QMessageBox::NoRole;
    case Answer::Cancel:
        return QMessageBox::RejectRole;
    }
    return QMessageBox::AcceptRole;
}

// The button Enter presses. A yes/no question with the question icon confirms something
// that cannot be undone (deleting an exercise ...), so No is its default; elsewhere the
// first button is.
Answer defaultAnswer(Buttons buttons, Icon icon) {
    if (buttons == Buttons::YesNo && icon == Icon::Question) return Answer::No;
    return answersOf(buttons).front();
}

// The button Esc presses: the one that changes nothing.
Answer escapeAnswer(Buttons buttons) {
    const auto answers = answersOf(buttons);
    for (Answer answer : {Answer::Cancel, Answer::No})
        if (std::find(answers.begin(), answers.end(), answer) != answers.end()) return answer;
    return answers.back();
}

} // namespace

QtInteraction::QtInteraction(QString defaultTitle)
    : m_defaultTitle(std::move(defaultTitle)) {}

QtInteraction::~QtInteraction() {
    setBusy(false);
}

QString QtInteraction::titleOr(const QString& title) const {
    return title.isEmpty() ? m_defaultTitle : title;
}

void QtInteraction::message(const QString& text, Icon icon, const QString& title) {
    ask(text, Buttons::Ok, icon, title);
}

Answer QtInteraction::ask(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    QMessageBox box(boxIcon(icon), titleOr(title), text, QMessageBox::NoButton, m_parent);
    const Answer byDefault = defaultAnswer(buttons, icon);
    const Answer onEscape = escapeAnswer(buttons);
    std::vector<std::pair<QAbstractButton*, Answer>> offered;
    for (Answer answer : answersOf(buttons)) {
        QPushButton* button = box.addButton(buttonText(answer), roleOf(answer));
        offered.emplace_back(button, answer);
        if (answer == byDefault) box.setDefaultButton(button);
        if (answer == onEscape) box.setEscapeButton(button);
    }
    // The pointer must not stay an hourglass over a question.
    const bool wasBusy = m_busy;
    setBusy(false);
    box.exec();
    setBusy(wasBusy);
    for (const auto& [button, answer] : offered)
        if (box.clickedButton() == button) return answer;
    return onEscape;
}

std::optional<QString> QtInteraction::input(const QString& prompt, const QString& title,
                                            const QString& initial) {
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void QtInteraction::showWait(const QString& text) {
    m_wait.setMessage(text);
    if (!m_wait.isVisible()) m_wait.showNow(m_parent);
}

void QtInteraction::hideWait() {
    m_wait.closeNow();
}

void QtInteraction::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void BarProgress::start(qint64 total, const QString& label) {
    m_total = total;
    m_cancelled = false;
    if (!m_bar) return;
    // A range past int is scaled to per-mille.
    m_bar->setRange(0, total > INT_MAX ? 1000 : int(total));
    m_bar->setValue(0);
    m_bar->setFormat(label.isEmpty() ? QStringLiteral("%p%") : label + QStringLiteral(" %p%"));
    m_bar->setVisible(true);
    QApplication::processEvents();
}

bool BarProgress::step(qint64 done) {
    if (m_bar) {
        m_bar->setValue(m_total > INT_MAX ? int(done * 1000 / m_total) : int(done));
        // Lets a click on the cancel button reach us.
        QApplication::processEvents();
    }
    return !m_cancelled;
}

void BarProgress::finish() {
    if (m_bar) m_bar->setVisible(false);
}

} // namespace zorv::ui
