// The guided year end: gathers the choices, the walk service checks and does the rest.
#include "ui/yearend/year_end_window.h"

#include "core/exercise/exercise_context.h"
#include "core/manager/exercise_manager.h"
#include "core/yearend/year_end_walk.h"
#include "ui/journal/entry_grid_pickers.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/retry_outcome.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

// Lays out the list of exercises, the entry type field with its lookup, the two options and a
// read-only findings area. Unlike the closing window, the type field has no leave or Enter check
// and no Insert shortcut. Review and Start both go through onWalk.
YearEndWindow::YearEndWindow(ExerciseContext& context, Interaction& ui, QString password,
                             QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_services(ExerciseServices::openIn(context))
    , m_ui(ui)
    , m_password(std::move(password))
    , m_list(new QListWidget(this))
    , m_type(new CodeField(this, 2))
    , m_grouping(
          new QCheckBox(QStringLiteral("Generar el cierre a partir de Asientos Agrupados"), this))
    , m_withoutInflation(
          new QCheckBox(QStringLiteral("El ejercicio que cierra no lleva asiento R.E.I."), this))
    , m_findings(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("frmCierreApertura"));
    setWindowTitle(QStringLiteral("Cierre y apertura de ejercicio - [") + context.exerciseName() +
                   QStringLiteral("]"));
    // The list is filled once here, and its first row is preselected when there is one.
    m_list->addItems(ExerciseManager({context.dataDirectory(), m_password, {}, {}}, ui).list());
    if (m_list->count() > 0) m_list->setCurrentRow(0);
    m_type->setLookup(
        [this] { return pickEntryType(m_services, m_ui, this, &m_context.pickerTexts()); });
    m_findings->setReadOnly(true);
    auto* review = new QPushButton(QStringLiteral("Revisar"), this);
    auto* start = new QPushButton(QStringLiteral("Comenzar"), this);
    auto* exit = new QPushButton(QStringLiteral("Salir"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ejercicio que cierra:"), m_list);
    form->addRow(QStringLiteral("Tipo de Comprobante del cierre:"), m_type);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {review, start, exit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Se revisan ambos ejercicios; si todo está en "
                                                "orden se genera el asiento de cierre del "
                                                "ejercicio elegido y la apertura de éste."),
                                 this));
    layout->addLayout(form);
    layout->addWidget(m_grouping);
    layout->addWidget(m_withoutInflation);
    layout->addWidget(m_findings);
    layout->addLayout(buttons);
    connect(review, &QPushButton::clicked, this, &YearEndWindow::review);
    connect(start, &QPushButton::clicked, this, &YearEndWindow::start);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Collects the current choices into one request. With no row current, the name is empty and the
// path is whatever databasePath gives for an empty name. The type is trimmed and upper-cased, so '
// xc ' is sent as 'XC'.
YearEndWalkRequest YearEndWindow::request() const {
    YearEndWalkRequest r;
    const QString name = m_list->currentItem() ? m_list->currentItem()->text() : QString();
    r.type = m_type->text().trimmed().toUpper();
    r.groupingEntries = m_grouping->isChecked();
    r.withoutInflation = m_withoutInflation->isChecked();
    r.source = {
        name,
        ExerciseManager({m_context.dataDirectory(), m_password, {}, {}}, m_ui).databasePath(name)};
    r.password = m_password.toStdString();
    return r;
}

// Each call builds a fresh request from the current choices and opens the walk over the chosen
// year's file. A jet::Error thrown while opening, or by `step` itself since it runs inside the
// try, is shown as a warning naming the exercise, and false is returned.
template <typename Step> bool YearEndWindow::onWalk(Step&& step) {
    const YearEndWalkRequest r = request();
    try {
        // The walk is built over the source path and password, so a failure to open the source
        // throws here, before `step` runs.
        auto walk = m_services.onBoth<YearEndWalkFromFile>(m_ui, r.source.path, r.password);
        step(walk, r);
        return true;
    } catch (const jet::Error& e) {
        m_ui.message(QStringLiteral("No se pudo abrir el ejercicio ") + r.source.name +
                         QStringLiteral(": ") + QString::fromStdString(e.description()),
                     Icon::Warning);
        return false;
    }
}

// Only checks; the result replaces whatever the findings area showed. An empty list of problems is
// shown as the all-clear text, and otherwise there is one problem per line.
void YearEndWindow::review() {
    onWalk([this](YearEndWalkFromFile& walk, const YearEndWalkRequest& r) {
        const QStringList problems = unlessCancelled([&] { return walk.check(r); }, QStringList());
        m_findings->setPlainText(problems.isEmpty()
                                     ? QStringLiteral("Todo en orden: puede comenzar.")
                                     : problems.join(QLatin1Char('\n')));
    });
}

// Runs the whole walk. On success the area shows summaryText of the summary, on failure the
// problems, and a message box says which case it was. Unlike review, run is called without
// unlessCancelled around it.
void YearEndWindow::start() {
    onWalk([this](YearEndWalkFromFile& walk, const YearEndWalkRequest& r) {
        const YearEndWalkResult result = walk.run(r);
        m_findings->setPlainText(result.done ? summaryText(result.summary)
                                             : result.problems.join(QLatin1Char('\n')));
        m_ui.message(result.done ? QStringLiteral("El cierre y la apertura han sido generados")
                                 : QStringLiteral("No se realizó el cierre: revise los avisos"),
                     result.done ? Icon::Information : Icon::Warning);
    });
}

} // namespace zorv::ui
