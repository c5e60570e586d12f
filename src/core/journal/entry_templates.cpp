// Entry templates in Modelos and the window's Debe and Haber work tables.
#include "core/journal/entry_templates.h"

#include "core/db/field_values.h"
#include "core/db/work_table.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/posting.h"
#include "core/journal/transaction_scope.h"
#include "jet/error.h"

namespace zorv {

namespace {

// Every code and account that reaches a statement in this file is passed through here as a bound
// text parameter, not spliced into the SQL.
jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}

// The work tables' names are fixed: never built from outside text.
const char* tableOf(TemplateSide side) {
    // Any side other than Debit selects the Haber table.
    return side == TemplateSide::Debit ? "Debe" : "Haber";
}

} // namespace

// Modelos and the chart of accounts are read from `exercise`; the Debe and Haber lists live in
// `scratch`; `ui` drives the retry rule that wraps each operation.
EntryTemplates::EntryTemplates(jet::Database& exercise, jet::Database& scratch, Interaction& ui)
    : m_db(exercise)
    , m_scratch(scratch)
    , m_rule(ui) {}

std::vector<TemplateLine> EntryTemplates::templateOf(const QString& type) {
    // A user cancel at the retry question leaves run as RetryCancelled, which this method does not
    // catch.
    return m_rule.run([&] {
        std::vector<TemplateLine> lines;
        // Both sides are trimmed, the stored Codigo by Trim and the given type by trimmed(), so a
        // stored " A1 " matches a typed "A1 ".
        jet::Cursor c = m_db.query("Select Cuenta, DH From Modelos Where Trim(Codigo) = ?",
                                   {text(type.trimmed())});
        while (c.next()) {
            // DH Null or 0 reads as debit and any other value as credit, so a stored DH of 1 or of
            // 2 both give Credit.
            const bool credit = !c.value(1).isNull() && c.value(1).toInt() != 0;
            lines.push_back(
                {textOf(c.value(0)), credit ? TemplateSide::Credit : TemplateSide::Debit});
        }
        return lines;
    });
}

bool EntryTemplates::hasTemplate(const QString& type) {
    return m_rule.run([&] {
        // Codigo is compared with the type exactly as given, neither side trimmed; only whether a
        // first row exists matters.
        jet::Cursor c = m_db.query("Select Cuenta From Modelos Where Codigo = ?", {text(type)});
        return c.next();
    });
}

bool EntryTemplates::applyTo(const QString& type, WorkLines& lines) {
    // Read before the lambda under its own retry rule, so a cancel there throws before the work
    // lines are touched.
    const std::vector<TemplateLine> model = templateOf(type);
    const ChartLookup chart(m_db);
    return m_rule.run([&] {
        // Without a template the work lines that exist are kept; only an empty table receives one
        // default WorkLine, so the editor has a row to type into. False is returned either way.
        if (model.empty()) {
            if (lines.read().empty()) lines.append({});
            return false;
        }
        std::vector<WorkLine> work;
        // Each template line becomes a work line with the account, "D" or "H", the chart's name
        // for the account and the last three members left default-constructed.
        for (const TemplateLine& line : model)
            work.push_back(
                {line.account,
                 line.side == TemplateSide::Debit ? QStringLiteral("D") : QStringLiteral("H"),
                 chart.accountName(line.account),
                 {},
                 {},
                 {}});
        // Replacement, not appending: whatever the work table held before is discarded.
        lines.replace(work);
        return true;
    });
}

void EntryTemplates::createLists() {
    m_rule.run([&] {
        // Debe first, then Haber; dropping each one first lets this run again on a scratch
        // database that already holds the tables.
        for (TemplateSide side : {TemplateSide::Debit, TemplateSide::Credit}) {
            dropWorkTable(m_scratch, tableOf(side));
            // The widths 8 and 40 are the same cuts fillList applies before inserting.
            m_scratch.execute(std::string("Create Table ") + tableOf(side) +
                              " (Cuenta TEXT(8) ,Nombre TEXT(40))");
        }
    });
}

void EntryTemplates::resetLists() {
    m_rule.run([&] {
        // An empty vector makes fillList write one blank line into each list.
        fillList(TemplateSide::Debit, {});
        fillList(TemplateSide::Credit, {});
    });
}

void EntryTemplates::loadLists(const QString& type) {
    const ChartLookup chart(m_db);
    m_rule.run([&] {
        for (TemplateSide side : {TemplateSide::Debit, TemplateSide::Credit}) {
            std::vector<TemplateListLine> lines;
            jet::Cursor c = m_db.query("Select Cuenta From Modelos Where Codigo = ? And DH = ?",
                                       {text(type), jet::Value::integer(int(side))});
            while (c.next()) {
                const QString account = textOf(c.value(0));
                lines.push_back({account, chart.accountName(account)});
            }
            fillList(side, lines);
        }
    });
}

// Replaces a list's rows; an empty list gets one blank line, as the window shows it.
void EntryTemplates::fillList(TemplateSide side, const std::vector<TemplateListLine>& lines) {
    // The delete and every insert are committed together at commit() below.
    TransactionScope transaction(m_scratch);
    m_scratch.execute(std::string("Delete * From ") + tableOf(side));
    const std::string insert =
        std::string("Insert Into ") + tableOf(side) + " (Cuenta, Nombre) Values (?, ?)";
    for (const TemplateListLine& line : lines)
        m_scratch.execute(insert, {text(line.account.left(8)), text(line.name.left(40))});
    if (lines.empty()) m_scratch.execute(insert, {text({}), text({})});
    transaction.commit();
}

// Blank rows, including the one fillList adds to an empty list, come back like any other row.
std::vector<TemplateListLine> EntryTemplates::list(TemplateSide side) {
    return m_rule.run([&] {
        std::vector<TemplateListLine> lines;
        jet::Cursor c = m_scratch.query(std::string("Select Cuenta, Nombre From ") + tableOf(side));
        while (c.next())
            lines.push_back({textOf(c.value(0)), textOf(c.value(1))});
        return lines;
    });
}

void EntryTemplates::setList(TemplateSide side, const std::vector<TemplateListLine>& lines) {
    // fillList has no retry rule of its own; this wraps it in one.
    m_rule.run([&] { fillList(side, lines); });
}

TemplateCodeCheck EntryTemplates::checkType(const QString& type) {
    const ChartLookup chart(m_db);
    return m_rule.run([&] {
        // No matching entry type gives an empty name with the refusal text; a match gives its name
        // and an empty refusal, so accepted() is true.
        const auto found = chart.entryType(type);
        if (!found) return TemplateCodeCheck{{}, QStringLiteral("Tipo de comprobante inexistente")};
        return TemplateCodeCheck{found->name, {}};
    });
}

TemplateCodeCheck EntryTemplates::checkAccount(const QString& account) {
    const ChartLookup chart(m_db);
    return m_rule.run([&] {
        // Any refusal accountRefusal finds is passed on as the message; only otherwise is the
        // chart's name looked up.
        if (const auto refusal = accountRefusal(chart, account))
            return TemplateCodeCheck{{}, refusal->message};
        return TemplateCodeCheck{chart.accountName(account), {}};
    });
}

bool EntryTemplates::save(const QString& type, bool modify) {
    try {
        // Both lists are read first, each under its own retry rule; a cancel there reaches the
        // catch below before the exercise database is written.
        const auto debit = list(TemplateSide::Debit), credit = list(TemplateSide::Credit);
        m_rule.run([&] {
            TransactionScope transaction(m_db);
            // The old lines are deleted inside the same transaction as the new inserts, so both
            // are committed together.
            if (modify) m_db.execute("Delete * From Modelos Where Codigo = ?", {text(type)});
            jet::Prepared insert =
                m_db.prepare("Insert Into Modelos (Codigo, Cuenta, DH) Values (?, ?, ?)");
            // Debit lines are inserted before credit lines; accounts that trim to blank, such as
            // the line fillList adds to an empty list, are skipped. The type is stored as given
            // and only the account is trimmed.
            for (TemplateSide side : {TemplateSide::Debit, TemplateSide::Credit})
                for (const auto& line : side == TemplateSide::Debit ? debit : credit)
                    if (!line.account.trimmed().isEmpty())
                        insert.execute({text(type), text(line.account.trimmed()),
                                        jet::Value::integer(int(side), jet::Type::Integer)});
            transaction.commit();
        });
        return true;
    } catch (const RetryCancelled&) {
        return false;
    }
}

bool EntryTemplates::remove(const QString& type) {
    try {
        // Deletes every Modelos row whose Codigo equals the type exactly as given.
        m_rule.run([&] { m_db.execute("Delete * From Modelos Where Codigo = ?", {text(type)}); });
        return true;
    } catch (const RetryCancelled&) {
        return false;
    }
}

} // namespace zorv
