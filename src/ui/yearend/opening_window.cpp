// The opening entry window: the list of exercises, the service's outcome shown, and the
// missing accounts previewed through the shared report viewer.
#include "ui/yearend/opening_window.h"

#include "core/exercise/exercise_context.h"
#include "core/manager/exercise_manager.h"
#include "core/yearend/opening_entry.h"
#include "ui/report/report_viewer.h"
#include "ui/widgets/standard_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// Word-wrapped label owned by `parent`, used for the two long explanations so they wrap to the
// dialog's width instead of widening it.
QLabel* wrapped(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

OpeningWindow::OpeningWindow(ExerciseContext& context, Interaction& ui, QString password,
                             ReportViewer& viewer, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_services(ExerciseServices::openIn(context))
    , m_ui(ui)
    , m_password(std::move(password))
    , m_viewer(viewer)
    , m_list(new QListWidget(this))
    , m_start(new QPushButton(QStringLiteral("Comenzar"), this)) {
    setObjectName(QStringLiteral("frmAsientoApertura"));
    setWindowTitle(QStringLiteral("Asiento de apertura"));
    auto* exit = new QPushButton(QStringLiteral("Salir"), this);
    setStandardButton(m_start, StandardButton::Accept);
    setStandardButton(exit, StandardButton::Exit);
    // A temporary manager over the data directory and the password lists the exercises, with its
    // two trailing fields left empty. The list is filled once, at construction, so an exercise
    // added later needs a new window.
    const ExerciseManager manager({context.dataDirectory(), m_password, {}, {}}, ui);
    m_list->addItems(manager.list());
    // Preselecting the first row lets Start work straight away; with an empty list nothing is
    // current and start() returns without doing anything.
    if (m_list->count() > 0) m_list->setCurrentRow(0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrapped(QStringLiteral("Seleccione el ejercicio del cual se tomara el "
                                             "asiento de cierre para generar el asiento de "
                                             "apertura en el ejercicio actual"),
                              this));
    layout->addWidget(m_list);
    layout->addWidget(wrapped(
        QStringLiteral("El asiento de apertura se toma del asiento de cierre indicado en esta "
                       "pantalla. Se pasan como apertura todas sus cuenta excepto las que están "
                       "definidas como Resultado, las cuales se refunden en la cuenta definida "
                       "en Opciones como Resultados Acumulados."),
        this));
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &OpeningWindow::start);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the source as the chosen exercise's name and database path, then asks the OpeningEntry
// service, reached through m_services.onBoth, to generate the opening entry with the same
// password.
void OpeningWindow::start() {
    const QListWidgetItem* chosen = m_list->currentItem();
    if (!chosen) return; // nothing selected: nothing to do
    const QString name = chosen->text();
    // A new manager is made here rather than kept from the constructor; it only turns the chosen
    // name into its database path.
    const ExerciseManager manager({m_context.dataDirectory(), m_password, {}, {}}, m_ui);
    const YearEndOutcome outcome = m_services.onBoth<OpeningEntry>(m_ui).generate(
        {name, manager.databasePath(name)}, m_password.toStdString());
    if (!outcome.message.isEmpty()) m_ui.message(outcome.message, outcome.icon);
    // A non-empty blocking list means the source has accounts this chart lacks, so their report is
    // shown instead; otherwise a refusal for choosing the same exercise, recognized by the start
    // of its message, sends the focus back to the list.
    if (!outcome.blocking.empty())
        showMissingAccounts();
    else if (outcome.message.startsWith(QStringLiteral("No se puede seleccionar el mismo")))
        m_list->setFocus();
}

// Sets the shared viewer up from scratch on each call, with init first so settings from an earlier
// report do not carry over. It then points the viewer at AsiAper.Rpt in the program directory,
// reads data from the exercise's scratch file and passes a formula that sets Empresa to the
// exercise name.
void OpeningWindow::showMissingAccounts() {
    m_viewer.init();
    m_viewer.setReportFileName(m_context.paths().programDirectory() +
                               QStringLiteral("/AsiAper.Rpt"));
    m_viewer.setTableName(QStringLiteral("Informe"));
    ViewerTextSlots& text = m_viewer.textSlots();
    text.windowTitle = QStringLiteral("Cuentas inexistentes");
    text.destination = QStringLiteral("0");
    text.dataFile = m_context.scratchPath();
    text.formulas[0] =
        QStringLiteral("Empresa = '") + m_context.exerciseName() + QStringLiteral("'");
    m_viewer.printReport();
}

} // namespace zorv::ui
