// The exercise preparation. Each database call is retried on its own, as a step that
// failed half-way must not redo what already went through (the copy into Modificado
// runs only right after its column was added).
#include "core/db/exercise_preparation.h"

#include "core/db/exercise_schema.h"
#include "core/db/structural_tests.h"
#include "jet/definitions.h"
#include "jet/text.h"

#include <QDir>

#include <memory>

namespace zorv {

namespace {

// A text that marks a stored query written for the old renumbering work table.
constexpr std::string_view kOutdatedMark = "AsiReng";

const char* const kAddModified = "alter table Asientos add column Modificado DATETIME";
const char* const kFillModified = "update Asientos set MODIFICADO=CARGA";
const char* const kCreateEntryDesign = "CREATE TABLE DiseñoAsientos (TipoAsiento TEXT(20), "
                                       "TipoCuenta TEXT(20), NumeroCuenta TEXT(10), "
                                       "DebeHaber TEXT(1))";

const StoredQuery* ourQuery(std::string_view name) {
    for (const StoredQuery& q : exerciseStoredQueries())
        if (jet::equalsIgnoreCase(q.name, name)) return &q;
    return nullptr;
}

class Preparation {
public:
    Preparation(jet::Database& db, const PreparationOptions& options, Interaction& ui)
        : m_db(db)
        , m_options(options)
        , m_rule(ui, options.clock) {}

    // Steps 2 to 5; throws RetryCancelled with m_step naming where.
    void run() {
        m_step = PreparationStep::OpenSecondHandle;
        auto second = m_rule.run([&] { return openSecondHandle(); });
        m_step = PreparationStep::ModifiedColumn;
        addModifiedColumn(*second);
        m_step = PreparationStep::StoredQueries;
        renewStoredQueries();
        m_step = PreparationStep::EntryDesignTable;
        if (!m_rule.run([&] { return hasTable(m_db, "DiseñoAsientos"); }))
            m_rule.run([&] { m_db.execute(kCreateEntryDesign); });
    }

    PreparationStep step() const { return m_step; }

private:
    std::unique_ptr<jet::Database> openSecondHandle() {
        return jet::Database::open(m_db.path(), {.password = m_options.password.toStdString()});
    }

    void addModifiedColumn(jet::Database& second) {
        if (m_rule.run([&] { return hasColumn(m_db, "Asientos", "Modificado"); })) return;
        m_rule.run([&] { second.execute(kAddModified); });
        m_rule.run([&] { second.execute(kFillModified); });
    }

    // Outdated texts go first; then whichever of the two is missing is made.
    void renewStoredQueries() {
        for (const jet::QueryDef& q : m_rule.run([&] { return jet::queryDefs(m_db); })) {
            const StoredQuery* ours = ourQuery(q.name);
            if (!ours || q.sql.find(kOutdatedMark) == std::string::npos) continue;
            m_rule.run([&] { jet::deleteQueryDef(m_db, q.name); });
            save(*ours);
        }
        for (const StoredQuery& q : exerciseStoredQueries())
            if (!m_rule.run([&] { return jet::queryDef(m_db, q.name).has_value(); })) save(q);
    }

    void save(const StoredQuery& q) {
        m_rule.run([&] { jet::saveQueryDef(m_db, std::string(q.name), std::string(q.sql)); });
    }

    jet::Database& m_db;
    const PreparationOptions& m_options;
    RetryRule m_rule;
    PreparationStep m_step = PreparationStep::OpenSecondHandle;
};

} // namespace

PreparationResult prepareExercise(jet::Database& db, const PreparationOptions& options,
                                  Interaction& ui) {
    if (!options.dataDirectory.isEmpty())
        QDir(options.dataDirectory).mkdir(QStringLiteral("Archivos"));
    PreparationResult result;
    Preparation preparation(db, options, ui);
    ui.setBusy(true);
    try {
        preparation.run();
    } catch (const RetryCancelled& cancelled) {
        result.cancelledAt = preparation.step();
        result.error = cancelled.error;
    }
    ui.setBusy(false);
    return result;
}

} // namespace zorv
