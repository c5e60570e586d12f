// A SQLite connection in a temporary folder with the layer's functions registered, and
// builders of DDL syntax trees, for the catalog and DDL tests (which run without the
// parser, so that a parser fault cannot hide or fake a DDL fault).
#pragma once

#include "jet/ast.h"
#include "jet/catalog.h"
#include "jet/ddl.h"
#include "jet/error.h"
#include "jet/functions.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace jet::test {

// Opens `path` with foreign keys on, as the Database does.
inline sqlite3* openConnection(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db);
    registerFunctions(db);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    return db;
}

inline void execOk(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
}

// Runs `sql` expecting a failure; returns the extended result code and the message.
inline std::pair<int, std::string> execFailing(sqlite3* db, const std::string& sql) {
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    return {rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

// The first column of every row, as text ("NULL" for Null), rows joined by '|'.
inline std::string rowsOf(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        return {};
    }
    std::string out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out += (out.empty() ? "" : "|") + std::string(text ? text : "NULL");
    }
    sqlite3_finalize(st);
    return out;
}

class SchemaTest : public ::testing::Test {
protected:
    SchemaTest()
        : m_path(m_dir.file("ejercicio.mdb"))
        , m_db(openConnection(m_path)) {}
    ~SchemaTest() override { sqlite3_close(m_db); }

    void reopen() {
        sqlite3_close(m_db);
        m_db = openConnection(m_path);
        m_catalog = Catalog(m_db);
    }
    void run(const ast::Statement& statement) { runDdl(m_db, m_catalog, statement); }
    // The Jet error number `statement` fails with; 0 when it succeeds.
    int failure(const ast::Statement& statement) {
        try {
            run(statement);
        } catch (const Error& e) {
            m_lastMessage = e.description();
            return e.number();
        }
        return 0;
    }
    std::string schemaText() { return rowsOf(m_db, "SELECT sql FROM sqlite_schema ORDER BY name"); }

    zorv::test::TempDir m_dir;
    std::string m_path;
    sqlite3* m_db;
    Catalog m_catalog{m_db};
    std::string m_lastMessage;
};

// --- Builders of DDL statements ---

inline ast::ColumnDef column(std::string name, Type type, int size = 0) {
    ast::ColumnDef c;
    c.name = std::move(name);
    c.type = type;
    c.size = type == Type::Text && size == 0 ? 255 : size;
    return c;
}
inline ast::ColumnDef textColumn(std::string name, int size) {
    return column(std::move(name), Type::Text, size);
}
inline ast::ColumnDef counterColumn(std::string name) {
    ast::ColumnDef c = column(std::move(name), Type::Long);
    c.counter = true;
    return c;
}
inline ast::ColumnDef primaryKeyColumn(ast::ColumnDef c, std::string constraint = {}) {
    c.primaryKey = true;
    c.constraintName = std::move(constraint);
    return c;
}

inline ast::TableConstraint primaryKey(std::string name, std::vector<std::string> columns) {
    ast::TableConstraint k;
    k.kind = ast::TableConstraint::Kind::PrimaryKey;
    k.name = std::move(name);
    k.columns = std::move(columns);
    return k;
}
inline ast::TableConstraint foreignKey(std::string name, std::vector<std::string> columns,
                                       std::string table, std::vector<std::string> referenced,
                                       bool cascade) {
    ast::TableConstraint k;
    k.kind = ast::TableConstraint::Kind::ForeignKey;
    k.name = std::move(name);
    k.columns = std::move(columns);
    k.referencesTable = std::move(table);
    k.referencesColumns = std::move(referenced);
    k.cascadeUpdate = k.cascadeDelete = cascade;
    return k;
}

inline ast::Statement createTable(std::string table, std::vector<ast::ColumnDef> columns,
                                  std::vector<ast::TableConstraint> constraints = {}) {
    ast::Statement s;
    s.kind = ast::StatementKind::CreateTable;
    s.createTable = std::make_unique<ast::CreateTable>();
    s.createTable->table = std::move(table);
    s.createTable->columns = std::move(columns);
    s.createTable->constraints = std::move(constraints);
    return s;
}

inline ast::Statement createIndex(std::string name, std::string table,
                                  std::vector<std::string> columns, bool unique = false,
                                  bool primary = false) {
    ast::Statement s;
    s.kind = ast::StatementKind::CreateIndex;
    s.createIndex = std::make_unique<ast::CreateIndex>();
    s.createIndex->name = std::move(name);
    s.createIndex->table = std::move(table);
    s.createIndex->unique = unique;
    s.createIndex->primary = primary;
    for (auto& c : columns)
        s.createIndex->columns.push_back({std::move(c), false});
    return s;
}

inline ast::Statement alter(std::string table, ast::AlterTable::Action action) {
    ast::Statement s;
    s.kind = ast::StatementKind::AlterTable;
    s.alterTable = std::make_unique<ast::AlterTable>();
    s.alterTable->table = std::move(table);
    s.alterTable->action = action;
    return s;
}
inline ast::Statement addColumn(std::string table, ast::ColumnDef c) {
    ast::Statement s = alter(std::move(table), ast::AlterTable::Action::AddColumn);
    s.alterTable->column = std::move(c);
    return s;
}
inline ast::Statement dropColumn(std::string table, std::string name) {
    ast::Statement s = alter(std::move(table), ast::AlterTable::Action::DropColumn);
    s.alterTable->column.name = std::move(name);
    return s;
}
inline ast::Statement addConstraint(std::string table, ast::TableConstraint k) {
    ast::Statement s = alter(std::move(table), ast::AlterTable::Action::AddConstraint);
    s.alterTable->constraint = std::move(k);
    return s;
}
inline ast::Statement dropConstraint(std::string table, std::string name) {
    ast::Statement s = alter(std::move(table), ast::AlterTable::Action::DropConstraint);
    s.alterTable->constraint.name = std::move(name);
    return s;
}

inline ast::Statement dropTable(std::string name) {
    ast::Statement s;
    s.kind = ast::StatementKind::Drop;
    s.drop = std::make_unique<ast::Drop>();
    s.drop->name = std::move(name);
    return s;
}
inline ast::Statement dropIndex(std::string name, std::string table) {
    ast::Statement s = dropTable(std::move(name));
    s.drop->what = ast::Drop::What::Index;
    s.drop->table = std::move(table);
    return s;
}

} // namespace jet::test
