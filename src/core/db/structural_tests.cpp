// Structural tests over the layer's table definitions. The catalog re-reads them whenever
// the file's schema version has moved, whichever handle moved it: that is the refresh the
// column test begins with, so a column another handle has just added counts.
#include "core/db/structural_tests.h"

#include "jet/definitions.h"
#include "jet/error.h"

namespace zorv {

bool hasColumn(jet::Database& db, std::string_view table, std::string_view column) {
    try {
        return jet::columnExists(db, table, column);
    } catch (const jet::Error&) {
        return false;
    }
}

bool hasTable(jet::Database& db, std::string_view table) {
    try {
        return jet::tableExists(db, table);
    } catch (const jet::Error&) {
        return false;
    }
}

int definedColumnSize(jet::Database& db, std::string_view table, std::string_view column) {
    return jet::columnSize(db, table, column);
}

} // namespace zorv
