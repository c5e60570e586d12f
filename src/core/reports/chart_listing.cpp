// The chart listing's work table. The accounts are read first, then written in code order;
// the Col of every written row is kept by code, so a child finds its parent among the rows
// already written without reading the table back.
#include "core/reports/chart_listing.h"

#include "core/reports/ledger_report.h"
#include "jet/database.h"
#include "jet/text.h"

#include <unordered_map>
#include <vector>

namespace zorv {
namespace {

// The work table the listing fills: Linea holds a row's printed text and Col its indent column.
// The insert below names only the first six columns.
const char* const kCreateInforme =
    "Create Table Informe (Linea TEXT(100), NewPage INTEGER, Imputable TEXT(1), "
    "Cuenta TEXT(8), Sumariza TEXT(8), Col INTEGER, Unidad TEXT(10), Unidad2 TEXT(10), "
    "Reflejo TEXT(8))";

const char* const kInsertInforme =
    "INSERT INTO Informe (Linea, NewPage, Imputable, Cuenta, Sumariza, Col) "
    "VALUES (?, ?, ?, ?, ?, ?)";

// Linea is TEXT(100), so each row's text is cut to this many characters.
constexpr int kLineSize = 100;

// A Null column reads as a null QString, so a missing name or Sumariza becomes empty instead of
// failing.
QString textOf(const jet::Value& v) {
    return v.isNull() ? QString() : QString::fromStdString(v.toText());
}

// One PlanCuentas row as the listing needs it. All of them are read before any row is written.
struct ChartAccount {
    QString numero;
    QString nombre;
    QString sumariza;
    bool grouping = false; // IMPUTABLE neither Null nor 0
};

std::vector<ChartAccount> readAccounts(jet::Database& db, const ChartListingRange& range) {
    const QString from = range.fromAccount.trimmed();
    const QString to = range.toAccount.trimmed();
    const char* const columns = "SELECT Numero, Nombre, Sumariza, IMPUTABLE FROM PlanCuentas ";
    // With both bounds blank the whole chart is read. Otherwise both trimmed codes are bound and
    // compared with the trimmed Numero as text, so the range 1 to 2 also takes 15 and 1999. ORDER
    // BY Numero gives the code order the parent lookup relies on.
    jet::Cursor c =
        from.isEmpty() && to.isEmpty()
            ? db.query(std::string(columns) + "ORDER BY Numero")
            : db.query(std::string(columns) +
                           "WHERE Trim(Numero) >= ? AND Trim(Numero) <= ? ORDER BY Numero",
                       {jet::Value::text(from.toStdString()), jet::Value::text(to.toStdString())});
    std::vector<ChartAccount> out;
    while (c.next()) {
        const jet::Value imputable = c.value(3);
        out.push_back({textOf(c.value(0)), textOf(c.value(1)), textOf(c.value(2)),
                       !imputable.isNull() && imputable.toInt() != 0});
    }
    return out;
}

// Writes the rows and remembers the Col of each code written, as the parent lookup sees it.
class ChartRowWriter {
public:
    // The insert is prepared once and executed for each row, marker rows included.
    explicit ChartRowWriter(jet::Database& scratch)
        : m_insert(scratch.prepare(kInsertInforme)) {}

    // A marker row has NewPage 1 and every other column Null, Col included.
    void marker() {
        m_insert.execute({jet::Value::null(), integer(1), jet::Value::null(), jet::Value::null(),
                          jet::Value::null(), jet::Value::null()});
    }

    // The first account, one with a blank Sumariza, and one whose parent has not been written yet
    // are all roots at Col 1. Otherwise Col grows by 6 per level: a child of a root row gets Col 7
    // and seven leading spaces, and its own child gets Col 13 and thirteen.
    void account(const ChartAccount& a, bool first) {
        const auto parent = first || a.sumariza.isEmpty()
                                ? m_columns.end()
                                : m_columns.find(jet::foldCase(a.sumariza.toStdString()));
        if (parent == m_columns.end())
            write(a, ChartListing::kRootColumn, QString(), QString());
        else
            write(a, parent->second + ChartListing::kIndentStep, a.sumariza,
                  QString(parent->second + ChartListing::kIndentStep, u' '));
    }

private:
    static jet::Value integer(int v) { return jet::Value::integer(v, jet::Type::Integer); }
    static jet::Value text(const QString& s) { return jet::Value::text(s.toStdString()); }

    void write(const ChartAccount& a, int col, const QString& sumariza, const QString& indent) {
        // The text is the indent, the code, two spaces and the name, cut to kLineSize.
        const QString linea = (indent + a.numero + QStringLiteral("  ") + a.nombre).left(kLineSize);
        m_insert.execute({text(linea), jet::Value::null(),
                          text(a.grouping ? QStringLiteral("S") : QStringLiteral("N")),
                          text(a.numero), text(sumariza), integer(col)});
        // The first row of a code is the one a lookup finds.
        m_columns.emplace(jet::foldCase(a.numero.toStdString()), col);
    }

    jet::Prepared m_insert;
    // Keys are case-folded codes, so a Sumariza that differs from its parent's code only in letter
    // case still finds it.
    std::unordered_map<std::string, int> m_columns;
};

} // namespace

ChartListing::ChartListing(jet::Database& exercise, jet::Database& scratch, Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

ChartListingOutcome ChartListing::build(const ChartListingRange& range, Progress& progress) {
    // Failed breaks out of the switch, so it and any value not listed reach the one Failed return.
    switch (buildWorkTable(m_scratch, m_ui, progress,
                           [&](WorkTableBuild& build) { return fill(range, build); })) {
    case ReportOutcome::Built:
        return ChartListingOutcome::Built;
    case ReportOutcome::Nothing:
        return ChartListingOutcome::NoAccounts;
    case ReportOutcome::Cancelled:
        return ChartListingOutcome::Cancelled;
    case ReportOutcome::Failed:
        break;
    }
    return ChartListingOutcome::Failed;
}

ReportOutcome ChartListing::fill(const ChartListingRange& range, WorkTableBuild& build) {
    // The table is recreated before the accounts are read, so a range without accounts still
    // leaves an empty Informe.
    build.recreate("Informe", kCreateInforme);
    const std::vector<ChartAccount> accounts = readAccounts(m_exercise, range);
    if (accounts.empty()) return build.nothing(QStringLiteral("No hay cuentas"));

    build.write();
    ChartRowWriter writer(m_scratch);
    build.start(qint64(accounts.size()), chartListingTitle());
    // Each account is stepped with its 1-based count before it is written; a false step ends the
    // loop.
    for (std::size_t i = 0; i < accounts.size() && build.step(qint64(i + 1)); ++i) {
        const bool first = i == 0;
        // The first row gets no marker, even when it is a grouping account.
        if (!first && accounts[i].grouping) writer.marker();
        writer.account(accounts[i], first);
    }
    return ReportOutcome::Built;
}

// The title, the template from the program directory and the company formula, taken from the three
// functions below.
ReportHandOff chartListingHandOff(const QString& exerciseName) {
    return {chartListingTitle(), TemplateFolder::ProgramDirectory, chartListingTemplate(),
            chartListingFormulas(exerciseName)};
}

QString chartListingTitle() {
    return QStringLiteral("Plan de Cuentas Contables");
}

QString chartListingTemplate() {
    return QStringLiteral("PlanCuentas.Rpt");
}

QStringList chartListingFormulas(const QString& exerciseName) {
    return {ledgerCompanyFormula(exerciseName)};
}

} // namespace zorv
