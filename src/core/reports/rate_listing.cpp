// The rate listing: the rows of Cotizaciones copied as they are stored (a missing rate as 0).
#include "core/reports/rate_listing.h"

#include "core/common/formats.h"
#include "core/currency/exchange_rates.h"
#include "core/reports/book_entries.h"
#include "jet/database.h"

namespace zorv {
namespace {

// Only the year of the split parts is returned; the year filter in fill compares whole calendar
// years.
int yearOf(const jet::DateTime& d) {
    int y, m, day, hh, mi, ss;
    d.toParts(y, m, day, hh, mi, ss);
    return y;
}

} // namespace

// Only references are kept, so both databases and the interaction must outlive the object.
RateListing::RateListing(jet::Database& exercise, jet::Database& scratch, Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

ReportOutcome RateListing::build(const RateListingRequest& request, Progress& progress) {
    // buildWorkTable may call fill once per retry attempt, each time with a fresh WorkTableBuild,
    // so fill must recreate its table every time.
    return buildWorkTable(m_scratch, m_ui, progress,
                          [&](WorkTableBuild& build) { return fill(request, build); });
}

ReportOutcome RateListing::fill(const RateListingRequest& request, WorkTableBuild& build) {
    // The table is dropped and created again before write() opens the transaction, so a retried
    // attempt starts from an empty Informe.
    build.recreate("Informe", "Create Table Informe (Fecha TEXT(10), Moneda1 CURRENCY, "
                              "Moneda2 CURRENCY, Moneda3 CURRENCY, Moneda4 CURRENCY, "
                              "Moneda5 CURRENCY)");
    // The titles are read again on every attempt, so titles() returns those of the last attempt. A
    // blank or all-space name becomes "SIN NOMBRE", so no column title is empty.
    m_titles = readCurrencyNames(m_exercise);
    for (QString& name : m_titles)
        if (name.trimmed().isEmpty()) name = QStringLiteral("SIN NOMBRE");
    std::vector<RateRow> rows = readRateRows(m_exercise);
    // The range is inclusive at both ends: with years (a, b), a row of year a or b stays, and one
    // of year a-1 or b+1 is erased.
    if (request.years)
        std::erase_if(rows, [&](const RateRow& r) {
            const int y = yearOf(r.date);
            return y < request.years->first || y > request.years->second;
        });
    // The check runs after the filter, so a range without rates also ends as Nothing. It returns
    // before write(), so no transaction was opened.
    if (rows.empty()) return build.nothing(QStringLiteral("No hay cotizaciones cargadas"));
    build.write();
    jet::Prepared insert = m_scratch.prepare("INSERT INTO Informe (Fecha, Moneda1, Moneda2, "
                                             "Moneda3, Moneda4, Moneda5) VALUES (?, ?, ?, ?, ?, ?)");
    build.start(qint64(rows.size()), QStringLiteral("Cotizaciones"));
    qint64 done = 0;
    for (const RateRow& r : rows) {
        // The pre-increment reports 1 for the first row and rows.size() for the last. A stop
        // returns Cancelled, and the rows already inserted are then committed.
        if (!build.step(++done)) return ReportOutcome::Cancelled;
        jet::Params p;
        p.add(work::text(formatDate(r.date)));
        // The rates go in the order of r.rates, and a missing rate is written as a zero Currency,
        // not as null.
        for (const auto& rate : r.rates)
            p.add(work::money(rate.value_or(jet::Currency{})));
        insert.execute(p);
    }
    return ReportOutcome::Built;
}

ReportHandOff rateListingHandOff(const QString& exerciseName, const CurrencyNames& titles) {
    QStringList formulas{reportCompanyFormula(exerciseName)};
    // Slot 0 is the company formula, then "Moneda1 = '<title>'" and the rest. Each title goes
    // between single quotes exactly as stored.
    for (int i = 0; i < kCurrencyCount; ++i)
        formulas << QStringLiteral("Moneda%1 = '%2'").arg(i + 1).arg(titles[std::size_t(i)]);
    // This template is taken from the program directory, not from the data root.
    return {QStringLiteral("Cotizaciones"), TemplateFolder::ProgramDirectory,
            QStringLiteral("Cotizaciones.Rpt"), formulas};
}

} // namespace zorv
