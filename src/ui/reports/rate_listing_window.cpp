// The rate listing window: the year frame shown by its check box, and the run.
#include "ui/reports/rate_listing_window.h"

#include "core/exercise/exercise_services.h"
#include "core/options/company_heading.h"
#include "core/reports/rate_listing.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv::ui {

// The year frame stays hidden until "Elegir años a listar" is ticked. The grouping check is hidden
// because buildReport never reads it.
RateListingWindow::RateListingWindow(ExerciseContext& context, Interaction& ui,
                                     ReportViewer& viewer, QWidget* parent)
    : ExerciseReportWindow({QStringLiteral("frmInfCotizaciones"),
                            QStringLiteral("Listado de Cotizaciones de Monedas")},
                           context, ui, viewer, parent) {
    m_chooseYears = new QCheckBox(QStringLiteral("Elegir años a listar"), this);
    body()->addWidget(m_chooseYears);
    auto* frame = new QGroupBox(this);
    auto* form = new QFormLayout(frame);
    m_fromYear = new QLineEdit(frame);
    m_toYear = new QLineEdit(frame);
    // The input mask's '0' allows a digit but does not require one, so a field can still be left
    // with fewer than four digits or none.
    for (QLineEdit* year : {m_fromYear, m_toYear}) {
        year->setMaxLength(4);
        year->setInputMask(QStringLiteral("0000"));
    }
    form->addRow(QStringLiteral("Desde:"), m_fromYear);
    form->addRow(QStringLiteral("Hasta:"), m_toYear);
    form->addRow(
        new QLabel(QStringLiteral("Ingresar el año con los 4 digitos. Ejemplo: 2006"), frame));
    body()->addWidget(frame);
    m_years = frame;
    m_years->hide();
    groupingCheck()->hide();
    // Ticking shows the frame and puts the focus on "Desde:". Unticking only hides it and keeps
    // the typed years.
    connect(m_chooseYears, &QCheckBox::toggled, this, [this](bool on) {
        m_years->setVisible(on);
        if (on) m_fromYear->setFocus(Qt::OtherFocusReason);
    });
}

void RateListingWindow::buildReport() {
    RateListingRequest r;
    // Years are sent only while the box is ticked; otherwise r.years keeps its default. toInt
    // gives 0 for an empty or partly filled field, so "2006" becomes 2006 and a blank field
    // becomes 0.
    if (m_chooseYears->isChecked())
        r.years = std::pair{m_fromYear->text().toInt(), m_toYear->text().toInt()};
    RateListing listing = ExerciseServices::openIn(context()).onBoth<RateListing>(ui());
    // Any outcome other than Built ends the run with no preview.
    if (listing.build(r, progress()) != ReportOutcome::Built) return;
    showReport(rateListingHandOff(companyHeading(context()), listing.titles()));
}

} // namespace zorv::ui
