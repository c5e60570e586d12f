// The current structure of an exercise database, compiled into the program: the Jet DDL of
// every table, index and relation, the two stored queries and the reference rows, and the
// routine that builds a fresh exercise file (Template.mdb) from them.
#pragma once

#include "jet/database.h"

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

namespace zorv {

// A stored query of the exercise database, with the exact text the program keeps in it.
struct StoredQuery {
    std::string_view name;
    std::string_view sql;
};

// "qrySaldoCuenta" and "qryTotalDebeHaberByAsiento", in that order.
const std::vector<StoredQuery>& exerciseStoredQueries();

// The statements that build the tables, indexes and relation, in the order they must run
// (headers before the lines that refer to them).
const std::vector<std::string_view>& exerciseSchemaStatements();

// The statements that fill a fresh file: the provinces and the one row of Opciones,
// Monedas and Numeros.
const std::vector<std::string_view>& exerciseReferenceRows();

// Creates a new exercise database at `path` protected by `password`: every table, the
// stored queries and the reference rows, no entries. Returns the open database.
// Throws jet::Error (3204 when the file exists, or the failing statement's error); a
// failed build removes the half-made file, never one that was there before.
std::unique_ptr<jet::Database> createExerciseDatabase(const QString& path, const QString& password);

} // namespace zorv
