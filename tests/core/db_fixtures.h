// Exercise databases for the db tests: a fresh template, an older exercise built from the
// older-structure script with edits, and the structure of a database as comparable text.
#pragma once

#include "jet/database.h"
#include "support/temp_dir.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zorv::test {

// The password every fixture uses.
std::string fixturePassword();

// A fresh exercise database from the compiled-in schema, in `dir`.
std::unique_ptr<jet::Database> freshExercise(const TempDir& dir,
                                             const std::string& name = "Nueva.mdb");

// An exercise database of the structure before the upgrades (CuenDesc and Detalle
// TEXT(30), no Tipo, no ID, no Modificado, no grouping columns, no income statement
// design, no companion options), with a few rows, and the edits a test asks for:
//   OldExercise{}.edit("CuenDesc TEXT(30)", "CuenDesc TEXT(40)").build(dir)
class OldExercise {
public:
    // Replaces `from` by `to` in the statements of the older-structure script.
    OldExercise& edit(std::string from, std::string to);
    // Runs `sql` after the script and the rows.
    OldExercise& then(std::string sql);
    std::unique_ptr<jet::Database> build(const TempDir& dir,
                                         const std::string& name = "Empresa2019.mdb") const;

private:
    std::vector<std::pair<std::string, std::string>> m_edits;
    std::vector<std::string> m_after;
};

// The rows OldExercise puts in: one option row, one account, one entry of two lines.
inline constexpr const char* kOldEntryDetail = "FC 0001-00000123 Proveedor SA";
inline constexpr const char* kOldLine1 = "Compra de mercaderías";
inline constexpr const char* kOldLine2 = "Proveedor SA";

// Per table (folded name): its columns (name, type, size, counter, required) in name
// order, its indexes and its relations, one per line. Column order is left out: the
// widening steps move a column to the end.
std::map<std::string, std::string> structureOf(jet::Database& db);

// Stored queries as name -> text.
std::map<std::string, std::string> storedQueriesOf(jet::Database& db);

// The first column of every row of `sql`, as text ("NULL" for Null).
std::vector<std::string> column(jet::Database& db, const std::string& sql);

} // namespace zorv::test
