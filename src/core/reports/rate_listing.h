// The exchange-rate listing (Listado de Cotizaciones de Monedas): the rate table, every date
// or those of a range of years, in the work table Informe for Cotizaciones.Rpt, with the
// five currency names as column titles.
#pragma once

#include "core/common/interaction.h"
#include "core/currency/currencies.h"
#include "core/reports/report_build.h"

#include <optional>
#include <utility>

namespace jet {
class Database;
}

namespace zorv {

struct RateListingRequest {
    std::optional<std::pair<int, int>> years; // from, to (inclusive); nothing: every date
};

class RateListing {
public:
    RateListing(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Nothing with "No hay cotizaciones cargadas" when no row is listed.
    ReportOutcome build(const RateListingRequest& request, Progress& progress);
    // The column titles read by the last build: a nameless slot is "SIN NOMBRE".
    const CurrencyNames& titles() const { return m_titles; }

private:
    ReportOutcome fill(const RateListingRequest& request, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
    CurrencyNames m_titles;
};

// Cotizaciones.Rpt of the program directory with the company and the five titles.
ReportHandOff rateListingHandOff(const QString& exerciseName, const CurrencyNames& titles);

} // namespace zorv
