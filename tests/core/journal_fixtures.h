// Exercises with a small chart and entry types for the journal tests, work lines built the
// way a user types them, and rows read back as text.
#pragma once

#include "core/common/scripted_interaction.h"
#include "core/journal/entry_store.h"
#include "core/journal/posting.h"
#include "jet/database.h"
#include "support/temp_dir.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace zorv::test {

// Today, for every save of the fixture: 20/03/2024.
jet::DateTime fixtureToday();
jet::DateTime dateOf(const char* ddmmyyyy);

// Lines and header of one entry:
//   JournalEntry{}.on("01/03/2024").debit("1101", "100").credit("4101", "100")
class JournalEntry {
public:
    JournalEntry& number(qint64 n);
    JournalEntry& on(const QString& date);
    JournalEntry& type(const QString& code);
    JournalEntry& detail(const QString& text);
    JournalEntry& debit(const QString& account, const QString& amount, const QString& desc = {});
    JournalEntry& credit(const QString& account, const QString& amount, const QString& desc = {});
    JournalEntry& line(WorkLine line);

    const std::vector<WorkLine>& lines() const { return m_lines; }
    EntryHeader header() const;
    EntryDraft draft(SaveMode mode = SaveMode::Add) const;

private:
    qint64 m_number = 0;
    QString m_date = QStringLiteral("01/03/2024");
    QString m_type;
    QString m_detail = QStringLiteral("Asiento de prueba");
    std::vector<WorkLine> m_lines;
};

// The entry most tests need: `number`, `amount` to the debit of 1101 Caja and to the credit
// of 4101 Ventas.
JournalEntry cashSale(qint64 number, const QString& amount = QStringLiteral("100"));

// An exercise for the year 2024 (EjerFecha1 01/01/2024, EjerFecha2 31/12/2024) with the
// accounts 1 (grouping), 1101 Caja, 1102 Banco, 2101 Proveedores, 4101 Ventas, 5101
// Compras, the types FC (ordinary) and AG (grouping), and a scratch database.
class JournalFixture {
public:
    JournalFixture();

    jet::Database& db() { return *m_exercise; }
    jet::Database& scratch() { return *m_scratch; }
    EntryStore& store() { return m_store; }
    EntryPosting posting() { return EntryPosting(m_store, ui, ExercisePeriod::fromOptions(db())); }

    // Saves an entry through the store (mode Add) and returns its number; 9999998 and
    // 9999999 go through their generators' entry point.
    qint64 save(const JournalEntry& entry);
    // Another connection to the same exercise file, as a second user has.
    std::unique_ptr<jet::Database> openAgain();
    // Makes `grouping` a grouping entry of `members`.
    void group(qint64 grouping, const std::vector<qint64>& members);

    // Each row of `sql` as its columns' texts joined by "|" ("NULL" for Null).
    std::vector<std::string> rows(const std::string& sql);
    // The first column of the first row, as a number (-1 without rows).
    qint64 count(const std::string& sql);

    TempDir dir;
    ScriptedInteraction ui;

private:
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
    EntryStore m_store;
};

} // namespace zorv::test
