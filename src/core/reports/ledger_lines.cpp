// The ledger's two readers of the book (see the header): seeking per account, and the
// single pass that keeps what the account index lacks in compact tables.
#include "core/reports/ledger_lines.h"

#include "core/reports/grouping_filter.h"
#include "jet/database.h"
#include "jet/text.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace zorv {
namespace {

// Null reads as zero, so empty quantity and price columns add nothing to the sums.
double number(const jet::Value& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}
jet::Currency money(const jet::Value& v) {
    return v.isNull() ? jet::Currency{} : v.toCurrency();
}
// Account codes and the other text parameters go to the database as text values.
jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}

// Dates are compared by day: a line stamped with a time on the last day is in.
jet::Value periodEnd(const LedgerRequest& r) {
    // The end bound is exclusive, the day after `to` at midnight. For example, with `to` on day
    // 45000 the end is day 45001 at 00:00, so `Fecha < end` still takes a line stamped 45000 at
    // 18:30.
    return jet::Value::date(jet::DateTime{r.to.days + 1, 0});
}

// Reads with two prepared statements, each bound once per account: an aggregate for the sums
// before `from`, and a cursor over the period's lines joined to their entry header.
class SeekingLines : public LedgerLines {
public:
    // Both queries append the grouping filter, so only entries it lets through count. `m_from` is
    // the upper bound of the previous sums and the lower bound of the lines.
    SeekingLines(jet::Database& db, const LedgerRequest& r)
        : m_previous(db.prepare("SELECT Sum(ai.Unidad), Sum(ai.PreUni), Sum(ai.Debe), "
                                "Sum(ai.Haber), Count(*) FROM Asientos_Items ai, Asientos a "
                                "WHERE ai.Asiento = a.Asiento AND ai.Cuenta = ? AND ai.Fecha < ? " +
                                groupingFilter(r.groupingEntries)))
        , m_lines(db.prepare("SELECT ai.Fecha, ai.Asiento, ai.Debe, ai.Haber, ai.PreUni, "
                             "ai.Unidad, ai.CuenDesc, a.TComp, a.NCOMP, a.Detalle "
                             "FROM Asientos_Items AS ai INNER JOIN Asientos AS a "
                             "ON ai.Asiento = a.Asiento WHERE ai.Cuenta = ? AND ai.Fecha >= ? "
                             "AND ai.Fecha < ? " +
                             groupingFilter(r.groupingEntries) +
                             "ORDER BY ai.Fecha, ai.Asiento, ai.ID"))
        , m_from(jet::Value::date(r.from))
        , m_end(periodEnd(r))
        , m_withDescription(r.description == LedgerDescription::Account) {}

    LedgerPrevious previous(const QString& account) override {
        auto c = m_previous.query({text(account), m_from});
        LedgerPrevious p;
        // The Count(*) in column 4 tells an account without earlier lines apart from one with
        // lines. With no earlier lines the result is found = false and zero sums.
        if (!c.next() || c.value(4).toInt() == 0) return p;
        p.found = true;
        p.unidad = number(c.value(0));
        p.preUni = number(c.value(1));
        p.debe = money(c.value(2));
        p.haber = money(c.value(3));
        return p;
    }

    void open(const QString& account) override {
        // Replaces the cursor of the previous account. Until the first open(), next() returns
        // false.
        m_cursor.emplace(m_lines.query({text(account), m_from, m_end}));
    }

    bool next(LedgerLine& line) override {
        // At the end it returns false and leaves `line` as it was.
        if (!m_cursor || !m_cursor->next()) return false;
        jet::Cursor& c = *m_cursor;
        line.fecha = c.value(0);
        line.asiento = c.value(1);
        line.debe = c.value(2);
        line.haber = c.value(3);
        line.preUni = number(c.value(4));
        line.unidad = number(c.value(5));
        // The description is cleared unless the request prints it, which keeps this reader's lines
        // equal to the single pass's.
        line.cuenDesc = m_withDescription ? c.value(6) : jet::Value{};
        line.tComp = c.value(7);
        line.nComp = c.value(8);
        line.detalle = c.value(9);
        return true;
    }

private:
    jet::Prepared m_previous;
    jet::Prepared m_lines;
    jet::Value m_from, m_end;
    bool m_withDescription;
    std::optional<jet::Cursor> m_cursor;
};

// Texts kept in one arena, each as offset and length; a Null has its own mark.
class TextArena {
public:
    // A default Ref is the Null mark, and its offset is then never read.
    struct Ref {
        std::uint32_t offset = 0;
        std::uint32_t length = kNull;
    };
    Ref add(const jet::Value& v) {
        if (v.isNull()) return {};
        const std::string t = v.toText();
        // The offset is taken before the text is appended, so each Ref points at its own slice of
        // the one shared string.
        Ref r{std::uint32_t(m_texts.size()), std::uint32_t(t.size())};
        m_texts += t;
        return r;
    }
    jet::Value value(Ref r) const {
        if (r.length == kNull) return {};
        // An empty text has length 0 and comes back as empty text, not as Null.
        return jet::Value::text(m_texts.substr(r.offset, r.length));
    }

private:
    static constexpr std::uint32_t kNull = std::numeric_limits<std::uint32_t>::max();
    std::string m_texts;
};

// What the ledger prints of an entry, for the entries the grouping filter lets through.
struct EntryFacts {
    std::int64_t number = 0;
    TextArena::Ref tComp, detalle;
    std::int64_t nComp = 0;
    // This flag is kept apart from nComp so that a Null voucher number stays Null instead of
    // printing as 0.
    bool nCompNull = true;
    std::int64_t key() const { return number; }
};

// A line's own values the account index lacks, kept for the lines that have one.
struct LineFacts {
    // This is the line's ID. m_lineFacts is filled in ascending ID order because readLines sorts
    // its query by ID.
    std::int64_t id = 0;
    double preUni = 0, unidad = 0;
    TextArena::Ref cuenDesc;
    std::int64_t key() const { return id; }
};

// Binary search, so `sorted` must be ascending by key(). With repeated keys it returns the first
// match, and nullptr when there is none.
template <typename T> const T* findByKey(const std::vector<T>& sorted, std::int64_t key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const T& item, std::int64_t k) { return item.key() < k; });
    return it != sorted.end() && it->key() == key ? &*it : nullptr;
}

// Account codes matched as the text collation matches them: case aside, nothing trimmed.
std::string codeKey(const std::string& code) {
    return jet::foldCase(code);
}

// The constructor reads every entry header and every line up to the period's end once. After that,
// each account's cursor takes only date, entry, amounts and ID from the account index, and the
// rest comes from the tables in memory.
class SinglePassLines : public LedgerLines {
public:
    SinglePassLines(jet::Database& db, const LedgerRequest& r)
        : m_withDescription(r.description == LedgerDescription::Account)
        , m_lines(db.prepare("SELECT ai.Fecha, ai.Asiento, ai.Debe, ai.Haber, ai.ID "
                             "FROM Asientos_Items AS ai WHERE ai.Cuenta = ? AND ai.Fecha >= ? "
                             "AND ai.Fecha < ? ORDER BY ai.Fecha, ai.Asiento, ai.ID"))
        , m_from(jet::Value::date(r.from))
        , m_end(periodEnd(r)) {
        // Entries are read first because readLines drops each line whose entry is not in the
        // sorted m_entries.
        readEntries(db, r.groupingEntries);
        readLines(db);
    }

    LedgerPrevious previous(const QString& account) override {
        auto it = m_previous.find(codeKey(account.toStdString()));
        // An account with no earlier lines gets found = false and zero sums.
        return it == m_previous.end() ? LedgerPrevious{} : it->second;
    }

    void open(const QString& account) override {
        m_cursor.emplace(m_lines.query({text(account), m_from, m_end}));
    }

    bool next(LedgerLine& line) override {
        // Lines are skipped inside the loop, so a line of a filtered-out entry never reaches the
        // caller.
        while (m_cursor && m_cursor->next()) {
            jet::Cursor& c = *m_cursor;
            const jet::Value asiento = c.value(1);
            const EntryFacts* entry =
                asiento.isNull() ? nullptr : findByKey(m_entries, asiento.toInt());
            if (!entry) continue; // a member the filter leaves out, or no header
            line.fecha = c.value(0);
            line.asiento = asiento;
            line.debe = c.value(2);
            line.haber = c.value(3);
            // A line without LineFacts had zero price and quantity and no description, so zeros
            // and Null rebuild it.
            const LineFacts* own = findByKey(m_lineFacts, c.value(4).toInt());
            line.preUni = own ? own->preUni : 0;
            line.unidad = own ? own->unidad : 0;
            line.cuenDesc = own ? m_texts.value(own->cuenDesc) : jet::Value{};
            line.tComp = m_texts.value(entry->tComp);
            line.nComp = entry->nCompNull ? jet::Value{} : jet::Value::integer(entry->nComp);
            line.detalle = m_texts.value(entry->detalle);
            return true;
        }
        return false;
    }

private:
    void readEntries(jet::Database& db, bool groupingEntries) {
        // Rows with a Null number are skipped, and the sort after the loop makes m_entries
        // searchable by findByKey.
        jet::Cursor c = db.query("SELECT a.Asiento, a.TComp, a.NCOMP, a.Detalle FROM Asientos "
                                 "AS a WHERE" +
                                 groupingFilter(groupingEntries, ""));
        while (c.next()) {
            if (c.value(0).isNull()) continue;
            EntryFacts e;
            e.number = c.value(0).toInt();
            e.tComp = m_texts.add(c.value(1));
            e.nCompNull = c.value(2).isNull();
            if (!e.nCompNull) e.nComp = c.value(2).toInt();
            e.detalle = m_texts.add(c.value(3));
            m_entries.push_back(e);
        }
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const EntryFacts& a, const EntryFacts& b) { return a.number < b.number; });
    }

    // Every line up to the period's end, in file order: the sums before the period by
    // account, and the own values of the period's lines.
    void readLines(jet::Database& db) {
        // CuenDesc is selected only when it is printed, so column 8 exists only when
        // m_withDescription is set.
        jet::Cursor c = db.query("SELECT ai.ID, ai.Asiento, ai.Fecha, ai.Cuenta, ai.Debe, "
                                 "ai.Haber, ai.PreUni, ai.Unidad" +
                                     std::string(m_withDescription ? ", ai.CuenDesc" : "") +
                                     " FROM Asientos_Items AS ai WHERE ai.Fecha < ? ORDER BY ai.ID",
                                 {m_end});
        const std::int32_t fromDay = m_from.toDate().days;
        std::unordered_map<std::string, LedgerPrevious> byCode; // as the lines spell it
        while (c.next()) {
            const jet::Value asiento = c.value(1);
            // This is the same entry test next() applies, so the sums before the period count the
            // same entries as the seeking reader's join.
            if (asiento.isNull() || !findByKey(m_entries, asiento.toInt())) continue;
            const double preUni = number(c.value(6)), unidad = number(c.value(7));
            // Lines before the first day go to the previous sums. The others fall within the
            // period, since the query already stops at its end.
            if (c.value(2).toDate().days < fromDay) {
                const jet::Value code = c.value(3);
                // Sums are gathered under the code as the line spells it, with a Null code under
                // the empty text. Case folding waits until after the loop, once per spelling
                // instead of once per line.
                LedgerPrevious& p = byCode[code.isNull() ? std::string() : code.toText()];
                p.found = true;
                p.unidad += unidad;
                p.preUni += preUni;
                p.debe = p.debe + money(c.value(4));
                p.haber = p.haber + money(c.value(5));
                continue;
            }
            const jet::Value desc = m_withDescription ? c.value(8) : jet::Value{};
            const bool described = !desc.isNull();
            // Lines with nothing the index lacks are not stored. A line with PreUni 0, Unidad 0
            // and no description takes no entry, and next() gives it zeros.
            if (preUni == 0 && unidad == 0 && !described) continue;
            LineFacts l;
            l.id = c.value(0).toInt();
            l.preUni = preUni;
            l.unidad = unidad;
            if (described) l.cuenDesc = m_texts.add(desc);
            m_lineFacts.push_back(l);
        }
        // Spellings that differ only in case, such as "caja" and "CAJA", add up into one
        // m_previous entry.
        for (auto& [code, sums] : byCode) {
            LedgerPrevious& p = m_previous[codeKey(code)];
            p.found = true;
            p.unidad += sums.unidad;
            p.preUni += sums.preUni;
            p.debe = p.debe + sums.debe;
            p.haber = p.haber + sums.haber;
        }
    }

    bool m_withDescription;
    jet::Prepared m_lines;
    jet::Value m_from, m_end;
    TextArena m_texts;
    std::vector<EntryFacts> m_entries;                          // by number
    std::vector<LineFacts> m_lineFacts;                         // by ID, as read
    std::unordered_map<std::string, LedgerPrevious> m_previous; // by account key
    std::optional<jet::Cursor> m_cursor;
};

// How many lines up to the period's end the accounts hold, against the whole book, read
// from the account index alone.
bool coversMuchOfTheBook(jet::Database& db, const LedgerRequest& r,
                         const std::vector<QString>& accounts) {
    // This counts the lines of the whole book. With an empty book or no accounts, the seeking
    // reader is kept.
    jet::Cursor all = db.query("SELECT Count(*) FROM Asientos_Items");
    const std::int64_t total = all.next() ? all.value(0).toInt() : 0;
    if (total == 0 || accounts.empty()) return false;
    jet::Prepared count = db.prepare(
        "SELECT Count(*) FROM Asientos_Items AS ai WHERE ai.Cuenta = ? AND ai.Fecha < ?");
    const jet::Value end = periodEnd(r);
    std::int64_t covered = 0;
    for (const QString& account : accounts) {
        jet::Cursor c = count.query({text(account), end});
        if (c.next()) covered += c.value(0).toInt();
        // It stops at the first account that brings the count to a sixth. For example, with total
        // 60000, once covered reaches 10000 the test gives 10000 * 6 = 60000 >= 60000.
        if (covered * 6 >= total) return true;
    }
    return false;
}

} // namespace

std::unique_ptr<LedgerLines> seekingLedgerLines(jet::Database& exercise, const LedgerRequest& r) {
    return std::make_unique<SeekingLines>(exercise, r);
}

std::unique_ptr<LedgerLines> singlePassLedgerLines(jet::Database& exercise,
                                                   const LedgerRequest& r) {
    return std::make_unique<SinglePassLines>(exercise, r);
}

std::unique_ptr<LedgerLines> openLedgerLines(jet::Database& exercise, const LedgerRequest& r,
                                             const std::vector<QString>& accounts) {
    if (coversMuchOfTheBook(exercise, r, accounts)) return singlePassLedgerLines(exercise, r);
    return seekingLedgerLines(exercise, r);
}

} // namespace zorv
