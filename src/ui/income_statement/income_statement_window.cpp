// The income statement report window: validates the dates, runs the report and hands the
// written page to the HTML window.
#include "ui/income_statement/income_statement_window.h"

#include "core/common/formats.h"
#include "core/exercise/exercise_context.h"
#include "core/income_statement/income_statement_report.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/retry_outcome.h"
#include "ui/widgets/standard_buttons.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// Shown as a word-wrapped label under the grouping option. It asks that the account codes and the
// income statement design match across every exercise, and it points to the menu option that
// imports a design.
const QString kNote = QStringLiteral(
    "Para el correcto funcionamiento de este informe, tenga presente que los códigos de las "
    "cuentas de todos los ejercicios deben coincidir y como también la definición del diseño "
    "del Estado de Resultados. Para copiar los diseños fácilmente puede utilizar la opción "
    "\"Importar diseño de otro ejercicio...\" que se encuentra en el menú \"Archivo \\ Estado "
    "de Resultados\"");

// Turns the field's date into a jet::DateTime built from its year, month and day. A field without
// a valid date gives nothing, and print reports that as an invalid date.
std::optional<jet::DateTime> dateOf(const DateField* field) {
    const auto d = field->date();
    if (!d) return std::nullopt;
    return jet::DateTime::fromParts(d->year(), d->month(), d->day());
}

} // namespace

IncomeStatementWindow::IncomeStatementWindow(ExerciseContext& context, Interaction& ui,
                                             std::function<void(const QString&)> showPage,
                                             QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_services(ExerciseServices::openIn(context))
    , m_ui(ui)
    , m_showPage(std::move(showPage))
    , m_from(new DateField(ui, this))
    , m_to(new DateField(ui, this))
    , m_grouping(new QCheckBox(QStringLiteral("Asientos Agrupados"), this))
    , m_print(new QPushButton(QStringLiteral("Imprimir"), this)) {
    setObjectName(QStringLiteral("frmInfEstadoResultados"));
    setWindowTitle(QStringLiteral("Estado de Resultados"));
    // The exercise period, as every report starts with.
    m_from->setText(context.firstDate());
    m_to->setText(context.lastDate());
    auto* exit = new QPushButton(QStringLiteral("Salir"), this);
    setStandardButton(exit, StandardButton::Exit);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Desde:"), m_from);
    form->addRow(QStringLiteral("Hasta:"), m_to);
    auto* note = new QLabel(kNote, this);
    note->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grouping);
    layout->addWidget(note);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, &IncomeStatementWindow::print);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Desde is checked before Hasta, so only one date is reported at a time. If both are invalid, only
// the Desde message appears and focus goes to Desde.
void IncomeStatementWindow::print() {
    const auto from = dateOf(m_from), to = dateOf(m_to);
    if (!from || !to) {
        m_ui.message(from ? QStringLiteral("La Fecha Ingresada en el Campo Hasta es Inválida")
                          : QStringLiteral("La Fecha Ingresada en el Campo Desde es Inválida"),
                     Icon::Warning);
        (from ? m_to : m_from)->lineEdit()->setFocus();
        return;
    }
    // The wait notice covers only the build. hideWait runs before the early return, so a cancelled
    // build does not leave the notice on screen.
    m_ui.showWait(QStringLiteral("Generando Informe, aguarde por favor..."));
    // The exercise name plus ".mdb" is passed to build and is also printed on the page.
    const QString file = m_context.exerciseName() + QStringLiteral(".mdb");
    const auto rows = unlessCancelled(
        [&] {
            // The report gets the period and the "Asientos Agrupados" option. If the retry
            // question is given up, unlessCancelled returns the empty optional instead.
            return std::optional(m_services.onBoth<IncomeStatementReport>(m_ui).build(
                {*from, *to, m_grouping->isChecked()}, file));
        },
        std::optional<std::vector<StatementRow>>());
    m_ui.hideWait();
    // A given-up build writes nothing and adds no message of its own.
    if (!rows) return;
    QString error;
    // The page carries the date fields' texts as typed and is written under the exercise's data
    // directory. On failure `error` holds the reason that is shown.
    const auto path =
        writeIncomeStatementPage(incomeStatementPage(*rows, file, m_from->text(), m_to->text(),
                                                     QDateTime::currentDateTime()),
                                 m_context.dataDirectory(), error);
    if (!path) {
        m_ui.message(QStringLiteral("No se pudo escribir el informe: ") + error, Icon::Error);
        return;
    }
    // If showPage was left empty, the page is written but not shown.
    if (m_showPage) m_showPage(*path);
}

} // namespace zorv::ui
