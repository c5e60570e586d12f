// The value check of a repaired database: each column's rule from its declared Jet type.
#include "jet/repair_values.h"
#include "jet/raw_statement.h"

#include "jet/catalog.h"
#include "jet/repair_salvage.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"
#include "jet/value.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace jet {

namespace {

using raw::prepare;
using raw::Statement;

struct ColumnRule {
    std::string name;
    Type type = Type::Text;
    int size = 0;
    bool notNull = false;
};

// Strict UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing past
// U+10FFFF, and no NUL.
bool isCleanUtf8(std::string_view s, std::size_t& characters) {
    characters = 0;
    for (std::size_t i = 0; i < s.size(); ++characters) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == 0) return false;
        const int extra = b < 0x80         ? 0
                          : (b >> 5) == 6  ? 1
                          : (b >> 4) == 14 ? 2
                          : (b >> 3) == 30 ? 3
                                           : -1;
        if (extra < 0 || i + std::size_t(extra) >= s.size()) return false;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

bool integerWithin(sqlite3_value* v, std::int64_t low, std::int64_t high) {
    if (sqlite3_value_type(v) != SQLITE_INTEGER) return false;
    const std::int64_t n = sqlite3_value_int64(v);
    return n >= low && n <= high;
}

bool finiteNumber(sqlite3_value* v, double limit) {
    const int kind = sqlite3_value_type(v);
    if (kind == SQLITE_INTEGER) return true;
    if (kind != SQLITE_FLOAT) return false;
    const double d = sqlite3_value_double(v);
    return std::isfinite(d) && std::fabs(d) <= limit;
}

bool isKeepable(sqlite3_value* v, const ColumnRule& rule) {
    const int kind = sqlite3_value_type(v);
    if (kind == SQLITE_NULL) return true;
    switch (rule.type) {
    case Type::Text:
    case Type::Memo: {
        if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) return true;
        if (kind != SQLITE_TEXT) return false;
        const std::string_view text(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                    std::size_t(sqlite3_value_bytes(v)));
        std::size_t characters = 0;
        return isCleanUtf8(text, characters) &&
               (rule.type == Type::Memo || characters <= std::size_t(rule.size));
    }
    case Type::Date: {
        if (kind != SQLITE_TEXT) return false;
        const std::string_view text(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                    std::size_t(sqlite3_value_bytes(v)));
        return DateTime::fromStorage(text).has_value();
    }
    case Type::Boolean:
        return integerWithin(v, -1, 1);
    case Type::Byte:
        return integerWithin(v, 0, 255);
    case Type::Integer:
        return integerWithin(v, -32768, 32767);
    case Type::Long:
        return integerWithin(v, INT32_MIN, INT32_MAX);
    case Type::Currency:
        return kind == SQLITE_INTEGER;
    case Type::Single:
        return finiteNumber(v, FLT_MAX);
    case Type::Double:
        return finiteNumber(v, DBL_MAX);
    default:
        return true; // binary: any bytes
    }
}

// The columns to check; the rowid alias (a COUNTER) is always an integer and left out.
std::vector<ColumnRule> rulesOf(sqlite3* db, const std::string& table) {
    std::vector<ColumnRule> rules;
    Statement info = prepare(db, "PRAGMA main.table_info(" + quoteIdentifier(table) + ")");
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        const std::string declared = raw::columnText(info.get(), 2);
        const bool key = sqlite3_column_int(info.get(), 5) > 0;
        if (key && equalsIgnoreCase(declared, "INTEGER")) continue;
        ColumnRule rule{raw::columnText(info.get(), 1), Type::Text, 0,
                        sqlite3_column_int(info.get(), 3) != 0};
        typeFromDeclaration(declared, rule.type, rule.size);
        rules.push_back(rule);
    }
    return rules;
}

std::vector<std::string> userTables(sqlite3* db) {
    std::vector<std::string> tables;
    Statement list = prepare(db, "SELECT name FROM sqlite_schema WHERE type = 'table'");
    while (sqlite3_step(list.get()) == SQLITE_ROW) {
        const std::string name = raw::columnText(list.get(), 0);
        const std::string folded = foldCase(name);
        if (folded.rfind("sqlite_", 0) != 0 && folded.rfind("zorv_", 0) != 0)
            tables.push_back(name);
    }
    return tables;
}

struct RowFix {
    std::int64_t rowid = 0;
    std::vector<std::string> nulled; // columns
    bool drop = false;
};

std::vector<RowFix> findFixes(sqlite3* db, const std::string& table,
                              const std::vector<ColumnRule>& rules) {
    std::string columns;
    for (const ColumnRule& rule : rules)
        columns += ", " + quoteIdentifier(rule.name);
    Statement select = prepare(db, "SELECT rowid" + columns + " FROM " + quoteIdentifier(table));
    std::vector<RowFix> fixes;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        RowFix fix{sqlite3_column_int64(select.get(), 0), {}, false};
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (isKeepable(sqlite3_column_value(select.get(), int(i) + 1), rules[i])) continue;
            fix.nulled.push_back(rules[i].name);
            fix.drop = fix.drop || rules[i].notNull;
        }
        if (!fix.nulled.empty()) fixes.push_back(std::move(fix));
    }
    if (rc != SQLITE_DONE) raiseSqlite(db, rc);
    return fixes;
}

void applyFix(sqlite3* db, const std::string& table, const RowFix& fix) {
    std::string sql;
    if (fix.drop) {
        sql = "DELETE FROM " + quoteIdentifier(table) + " WHERE rowid = ?1";
    } else {
        for (const std::string& column : fix.nulled)
            sql += (sql.empty() ? "" : ", ") + quoteIdentifier(column) + " = NULL";
        sql = "UPDATE " + quoteIdentifier(table) + " SET " + sql + " WHERE rowid = ?1";
    }
    Statement write = prepare(db, sql);
    sqlite3_bind_int64(write.get(), 1, fix.rowid);
    const int rc = sqlite3_step(write.get());
    if (rc != SQLITE_DONE) raiseSqlite(db, rc);
}

} // namespace

ValueCleaning cleanValues(sqlite3* db) {
    ValueCleaning cleaning;
    execRaw(db, "BEGIN IMMEDIATE");
    try {
        for (const std::string& table : userTables(db)) {
            const auto rules = rulesOf(db, table);
            for (const RowFix& fix : findFixes(db, table, rules)) {
                applyFix(db, table, fix);
                if (fix.drop) {
                    ++cleaning.rowsDropped;
                    cleaning.droppedRows[table].insert(fix.rowid);
                } else {
                    cleaning.valuesCleared += std::int64_t(fix.nulled.size());
                    cleaning.clearedRows[table].insert(fix.rowid);
                }
            }
        }
        execRaw(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return cleaning;
}

} // namespace jet
