// Filling the demo exercise step by step through the services.
#include "core/demo/demo_company.h"

#include "core/accounts/entry_types.h"
#include "core/db/database_file.h"
#include "core/demo/demo_journal.h"
#include "core/journal/entry_store.h"
#include "core/journal/entry_templates.h"
#include "core/journal/posting.h"
#include "core/journal/transaction_scope.h"
#include "core/journal/work_lines.h"
#include "core/manager/database_files.h"
#include "core/model_chart/model_chart.h"
#include "core/options/options_service.h"
#include "jet/error.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace zorv {

namespace {

// A step that failed, with what the user is told.
struct DemoFailure : std::runtime_error {
    explicit DemoFailure(const QString& text)
        : std::runtime_error(text.toStdString()) {}
};

void writeOptions(jet::Database& db, Interaction& ui) {
    OptionsService service(db, ui);
    OptionsRecord record;
    if (!service.load(record)) throw DemoFailure(QStringLiteral("Cancelado."));
    const std::pair<const char*, QString> values[] = {
        {"RazonSocial", kDemoCompanyName},
        {"CUIT", QStringLiteral("30-71234567-1")},
        {"Domicilio", QStringLiteral("Av. Corrientes 1234, piso 3")},
        {"Localidad", QStringLiteral("Ciudad Autónoma de Buenos Aires")},
        {"Provincia", QStringLiteral("CF")},
        {"CodPostal", QStringLiteral("C1043AAZ")},
        {"EjerFecha1", QStringLiteral("01/01/%1").arg(demo::kDemoYear)},
        {"EjerFecha2", QStringLiteral("31/12/%1").arg(demo::kDemoYear)},
        {"AsiAper", QStringLiteral("1")},
    };
    for (const auto& [column, value] : values)
        if (auto problem = service.setOption(record, QString::fromLatin1(column), value))
            throw DemoFailure(problem->message);
    std::optional<OptionsProblem> problem;
    if (service.save(record, &problem) != OptionsService::SaveResult::Saved)
        throw DemoFailure(problem ? problem->message : QStringLiteral("Cancelado."));
}

std::vector<TemplateListLine> listOf(const std::vector<QString>& accounts) {
    std::vector<TemplateListLine> lines;
    for (const QString& account : accounts)
        lines.push_back({account, {}});
    return lines;
}

void writeTypes(jet::Database& db, Interaction& ui) {
    QTemporaryDir scratchFolder;
    if (!scratchFolder.isValid())
        throw DemoFailure(QStringLiteral("No se pudo crear una carpeta temporal."));
    const auto scratch = openScratchDatabase(
        QFile::encodeName(scratchFolder.filePath(QStringLiteral("Temporal.mdb"))).toStdString(),
        true);
    EntryTypes types(db, ui);
    EntryTemplates templates(db, *scratch, ui);
    templates.createLists();
    for (const demo::DemoType& type : demo::demoTypes()) {
        const EntryTypeResult saved =
            types.save({type.code, type.name, false, GroupingKind::NotChosen, {}}, SaveMode::Add);
        if (!saved.ok())
            throw DemoFailure(QStringLiteral("Tipo %1: %2").arg(type.code, saved.message));
        if (type.debitAccounts.empty() && type.creditAccounts.empty()) continue;
        templates.setList(TemplateSide::Debit, listOf(type.debitAccounts));
        templates.setList(TemplateSide::Credit, listOf(type.creditAccounts));
        if (!templates.save(type.code, false)) throw DemoFailure(QStringLiteral("Cancelado."));
    }
}

std::vector<WorkLine> workLinesOf(const demo::DemoEntry& entry) {
    std::vector<WorkLine> lines;
    for (const demo::DemoLine& line : entry.lines)
        lines.push_back({line.account,
                         {},
                         {},
                         {},
                         cellText(jet::Currency::fromUnits(line.debit * 100)),
                         cellText(jet::Currency::fromUnits(line.credit * 100))});
    return lines;
}

int writeEntries(jet::Database& db, Interaction& ui) {
    EntryStore store(db, ui);
    EntryPosting posting(store, ui, ExercisePeriod::fromOptions(db));
    int saved = 0;
    for (const demo::DemoEntry& entry : demo::demoJournal()) {
        EntryDraft draft;
        draft.number = entry.number;
        draft.date = entry.date.toString(QStringLiteral("dd/MM/yyyy"));
        draft.description = entry.description;
        draft.type = entry.type;
        const PostingResult result = posting.post(draft, workLinesOf(entry));
        if (result.status != PostingResult::Status::Done) {
            const QString why = result.refusal ? result.refusal->message : result.save.message;
            throw DemoFailure(QStringLiteral("Asiento del %1 (%2): %3")
                                  .arg(draft.date, entry.description,
                                       why.isEmpty() ? QStringLiteral("no se grabó") : why));
        }
        ++saved;
    }
    return saved;
}

void writeIndices(jet::Database& db) {
    jet::Prepared insert = db.prepare(
        "INSERT INTO Indices ([Year], Enero, febrero, marzo, abril, mayo, junio, julio, agosto, "
        "septiembre, octubre, noviembre, diciembre) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)");
    for (const demo::DemoIndexYear& year : demo::demoIndices()) {
        jet::Params values;
        values.add(jet::Value::integer(year.year, jet::Type::Integer));
        for (const double month : year.months)
            values.add(jet::Value::dbl(month));
        insert.execute(values);
    }
}

} // namespace

std::optional<QString> fillDemoCompany(jet::Database& exercise, Interaction& ui, int* entries) {
    try {
        TransactionScope transaction(exercise);
        if (auto problem = loadModelChart(exercise, ui)) return problem;
        writeOptions(exercise, ui);
        writeTypes(exercise, ui);
        const int saved = writeEntries(exercise, ui);
        writeIndices(exercise);
        transaction.commit();
        if (entries) *entries = saved;
        return std::nullopt;
    } catch (const DemoFailure& failure) {
        return QString::fromStdString(failure.what());
    } catch (const jet::Error& e) {
        return QStringLiteral("Error %1: %2")
            .arg(e.number())
            .arg(QString::fromStdString(e.description()));
    } catch (const RetryCancelled&) {
        return QStringLiteral("Cancelado.");
    }
}

DemoOutcome createDemoCompany(ExerciseManager& manager, Interaction& ui) {
    DemoOutcome outcome;
    if (manager.add(kDemoExerciseName) != ManagerOutcome::Done) return outcome;
    const QString path = manager.databasePath(kDemoExerciseName);
    ui.showWait(QStringLiteral("Creando la empresa de demostración..."));
    std::optional<QString> problem;
    try {
        const auto db = jet::Database::open(QFile::encodeName(path).toStdString(),
                                            {.password = manager.password().toStdString()});
        problem = fillDemoCompany(*db, ui, &outcome.entries);
    } catch (const jet::Error& e) {
        problem = QStringLiteral("Error %1: %2")
                      .arg(e.number())
                      .arg(QString::fromStdString(e.description()));
    }
    ui.hideWait();
    if (!problem) {
        outcome.created = true;
        return outcome;
    }
    try {
        removeDatabase(QFile::encodeName(path).toStdString());
    } catch (const jet::Error&) {
        // The empty exercise stays; the problem below is what the user must know.
    }
    outcome.problem = QStringLiteral("No se pudo crear la empresa de demostración: ") + *problem;
    return outcome;
}

} // namespace zorv
