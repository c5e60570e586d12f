// The book check: one pass over the lines in entry order, then the headers and the counter.
#include "core/journal/book_check.h"

#include "core/common/formats.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/entry_rules.h"
#include "jet/error.h"
#include "jet/integrity_check.h"

#include <map>
#include <optional>

namespace zorv {

namespace {

// A NULL value reads as an empty text, a zero amount or a zero number, so a line with a NULL
// Asiento is handled as entry 0.
QString textOf(const jet::Value& v) {
    return v.isNull() ? QString() : QString::fromStdString(v.toText());
}

jet::Currency moneyOf(const jet::Value& v) {
    return v.isNull() ? jet::Currency{} : v.toCurrency();
}

qint64 numberOf(const jet::Value& v) {
    return v.isNull() ? 0 : v.toInt();
}

// The checker collects problems in one run, and run moves them out, so an instance is used once.
class BookChecker {
public:
    explicit BookChecker(jet::Database& db)
        : m_db(db)
        , m_chart(db) {}

    // The integrity problems come first, then the lines, the headers and the counter. A jet::Error
    // in any step stops the remaining steps but keeps the problems already found, adding one last
    // problem that says what stopped the check.
    std::vector<BookProblem> run() {
        try {
            for (const std::string& message : jet::integrityProblems(m_db))
                add(0, 0,
                    QStringLiteral("integridad del archivo: ") + QString::fromStdString(message));
            checkLines();
            checkHeaders();
            checkCounter();
        } catch (const jet::Error& e) {
            add(0, 0,
                QStringLiteral("no se pudo revisar el archivo: ") +
                    QString::fromStdString(e.description()));
        }
        return std::move(m_problems);
    }

private:
    void add(qint64 entry, qint64 line, const QString& what) {
        m_problems.push_back({entry, line, what});
    }

    // An account's fault, asked of the chart once per code.
    std::optional<QString> accountFault(const QString& code) {
        // The cache is keyed by the trimmed, case-folded code, so "a1" and "A1 " query the chart
        // once. A nullopt result, meaning no fault, is cached too.
        const QString key = code.trimmed().toCaseFolded();
        auto found = m_accounts.find(key);
        if (found == m_accounts.end())
            found = m_accounts.emplace(key, accountFaultOf(m_chart, code)).first;
        return found->second;
    }

    void checkLine(qint64 entry, const PostedLine& line) {
        // A line with neither an account nor an amount passes silently. An amount without an
        // account is reported, and otherwise any fault of the account is reported.
        const bool hasAmount = line.debit.units != 0 || line.credit.units != 0;
        if (line.account.trimmed().isEmpty()) {
            if (hasAmount)
                add(entry, line.source + 1, QStringLiteral("tiene importe y no tiene cuenta"));
        } else if (const auto fault = accountFault(line.account)) {
            add(entry, line.source + 1, *fault);
        }
        // The book-wide totals use checked addition. Once an overflow is seen the flag stays set
        // and is reported once, after all lines.
        if (__builtin_add_overflow(m_bookDebit.units, line.debit.units, &m_bookDebit.units) ||
            __builtin_add_overflow(m_bookCredit.units, line.credit.units, &m_bookCredit.units))
            m_bookOverflow = true;
    }

    void closeEntry(qint64 entry, const std::vector<PostedLine>& lines) {
        // balanceFault gives a 0-based line index, which is stored 1-based.
        if (const auto fault = balanceFault(lines)) add(entry, fault->line + 1, fault->what);
    }

    void checkLines() {
        jet::Cursor c = m_db.query(
            "SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY Asiento, ID");
        std::vector<PostedLine> lines;
        qint64 entry = 0;
        while (c.next()) {
            const qint64 number = numberOf(c.value(0));
            // The previous entry is balanced before its lines are cleared for the new one.
            if (number != entry && !lines.empty()) closeEntry(entry, lines);
            if (number != entry) lines.clear();
            entry = number;
            lines.push_back({textOf(c.value(1)),
                             {},
                             moneyOf(c.value(2)),
                             moneyOf(c.value(3)),
                             int(lines.size())});
            checkLine(entry, lines.back());
        }
        // The last entry has no following number to close it, so it is balanced here.
        if (!lines.empty()) closeEntry(entry, lines);
        if (m_bookOverflow)
            add(0, 0,
                QStringLiteral("la suma de los importes del ejercicio excede el rango de la "
                               "moneda"));
    }

    void checkHeaders() {
        jet::Cursor orphans = m_db.query("SELECT DISTINCT Asiento FROM Asientos_Items WHERE "
                                         "Asiento NOT IN (SELECT Asiento FROM Asientos)");
        while (orphans.next())
            add(numberOf(orphans.value(0)), 0,
                QStringLiteral("tiene renglones y no tiene encabezado"));
        jet::Cursor outside = m_db.query(
            "SELECT Asiento FROM Asientos WHERE Asiento < ? OR "
            "Asiento > ? ORDER BY Asiento",
            {jet::Value::integer(kFirstOrdinaryEntry), jet::Value::integer(kClosingEntry)});
        while (outside.next())
            add(numberOf(outside.value(0)), 0,
                QStringLiteral("el número está fuera del rango de los asientos (1 a 9999999)"));
        jet::Cursor dangling = m_db.query(
            "SELECT Asiento, IdAgrupado FROM Asientos WHERE IdAgrupado > 0 AND IdAgrupado NOT IN "
            "(SELECT Asiento FROM Asientos) ORDER BY Asiento");
        while (dangling.next())
            add(numberOf(dangling.value(0)), 0,
                QStringLiteral("está agrupado en el asiento ") +
                    entryNumberText(numberOf(dangling.value(1))) +
                    QStringLiteral(", que no existe"));
    }

    // Numeros.Asiento holds at least the highest number once anything was saved: a counter
    // behind it proposes a number that is taken. One ahead of it is sound (a deletion of
    // the last entry leaves it so, and a repair keeps it past the entries it set aside).
    void checkCounter() {
        jet::Cursor highest = m_db.query("SELECT Max(Asiento) FROM Asientos");
        // An exercise with no entries has no highest number, so the counter is not checked.
        if (!highest.next() || highest.value(0).isNull()) return;
        const qint64 last = highest.value(0).toInt();
        jet::Cursor counter = m_db.query("SELECT Asiento FROM Numeros");
        const std::optional<qint64> value =
            counter.next() ? std::optional<qint64>(numberOf(counter.value(0))) : std::nullopt;
        // Any counter at or above the highest entry passes. With a last entry of 120, a counter of
        // 119 or a missing Numeros row is reported, while 120 or 121 passes.
        if (value && *value >= last) return;
        add(0, 0,
            QStringLiteral("el contador de asientos (Numeros) ") +
                (value ? QStringLiteral("dice ") + QString::number(*value)
                       : QStringLiteral("no tiene fila")) +
                QStringLiteral(" y el último asiento es el ") + entryNumberText(last));
    }

    jet::Database& m_db;
    ChartLookup m_chart;
    // The cached result of accountFault per folded code.
    std::map<QString, std::optional<QString>> m_accounts;
    // The running debit and credit totals of the whole book, used only to detect overflow.
    jet::Currency m_bookDebit, m_bookCredit;
    bool m_bookOverflow = false;
    std::vector<BookProblem> m_problems;
};

} // namespace

std::vector<BookProblem> checkBook(jet::Database& exercise) {
    // A fresh checker per call, so no cache or totals carry over between checks.
    return BookChecker(exercise).run();
}

QString problemText(const BookProblem& problem) {
    // The stored line is 1-based and is turned back into a 0-based index, so a line of 0 becomes
    // -1.
    return faultMessage(problem.entry, LineFault{int(problem.line) - 1, problem.what});
}

} // namespace zorv
