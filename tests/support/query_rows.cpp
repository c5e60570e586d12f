// The rows of a query as texts.
#include "support/query_rows.h"

#include "jet/database.h"

namespace zorv::test {

std::vector<std::string> rows(jet::Database& db, const std::string& sql) {
    std::vector<std::string> out;
    jet::Cursor cursor = db.query(sql);
    while (cursor.next()) {
        std::string row;
        for (int i = 0; i < int(cursor.columns().size()); ++i) {
            const jet::Value v = cursor.value(i);
            row += (i ? "|" : "") + (v.isNull() ? std::string("NULL") : v.toText());
        }
        out.push_back(row);
    }
    return out;
}

} // namespace zorv::test
