// Definition statements of the Jet SQL parser: CREATE TABLE with column and table
// constraints, CREATE [UNIQUE] INDEX, ALTER TABLE ADD/DROP, DROP TABLE/INDEX.
#include "jet/parser_impl.h"

namespace jet::detail {

using ast::TableConstraint;

void Parser::parseCreate(ast::Statement& st) {
    expectKeyword("CREATE");
    if (acceptKeyword("TABLE")) {
        st.kind = ast::StatementKind::CreateTable;
        st.createTable = parseCreateTable();
        return;
    }
    bool unique = acceptKeyword("UNIQUE");
    expectKeyword("INDEX");
    st.kind = ast::StatementKind::CreateIndex;
    st.createIndex = parseCreateIndex(unique);
}

// CREATE TABLE t (column definitions and table constraints, in any order)
std::unique_ptr<ast::CreateTable> Parser::parseCreateTable() {
    auto table = std::make_unique<ast::CreateTable>();
    table->table = expectName();
    expectSymbol(TokenKind::LParen);
    do {
        if (atTableConstraint())
            table->constraints.push_back(parseTableConstraint());
        else
            table->columns.push_back(parseColumnDef());
    } while (acceptSymbol(TokenKind::Comma));
    expectSymbol(TokenKind::RParen);
    return table;
}

// name TYPE[(n)] followed by any of NOT NULL, NULL, [CONSTRAINT name] PRIMARY KEY,
// UNIQUE, REFERENCES t [(c)] [ON UPDATE|DELETE CASCADE], WITH COMPRESSION.
ast::ColumnDef Parser::parseColumnDef() {
    ast::ColumnDef col;
    col.name = expectName();
    col.type = parseTypeName(col.counter, col.size, true);
    while (parseColumnConstraint(col)) {
    }
    return col;
}

bool Parser::parseColumnConstraint(ast::ColumnDef& col) {
    if (acceptKeyword("NOT")) {
        expectKeyword("NULL");
        col.notNull = true;
        return true;
    }
    if (acceptKeyword("NULL")) return true;
    if (acceptKeyword("WITH")) { // Jet 4's Unicode compression of text columns
        if (!acceptKeyword("COMPRESSION")) expectKeyword("COMP");
        return true;
    }
    bool named = acceptKeyword("CONSTRAINT");
    if (named) col.constraintName = expectName();
    if (acceptKeyword("PRIMARY")) {
        expectKeyword("KEY");
        col.primaryKey = true;
    } else if (acceptKeyword("UNIQUE")) {
        col.unique = true;
    } else if (acceptKeyword("REFERENCES")) {
        col.referencesTable = expectName();
        if (acceptSymbol(TokenKind::LParen)) {
            col.referencesColumn = expectName();
            expectSymbol(TokenKind::RParen);
        }
        parseReferentialActions(col.cascadeUpdate, col.cascadeDelete);
    } else if (named && acceptKeyword("NOT")) {
        expectKeyword("NULL");
        col.notNull = true;
    } else {
        if (named) fail();
        return false;
    }
    return true;
}

bool Parser::atTableConstraint() const {
    return atKeyword("CONSTRAINT") || atKeyword("PRIMARY") || atKeyword("UNIQUE") ||
           atKeyword("FOREIGN");
}

// [CONSTRAINT name] PRIMARY KEY (cols) | UNIQUE (cols) | FOREIGN KEY (cols) REFERENCES ...
TableConstraint Parser::parseTableConstraint() {
    TableConstraint c;
    if (acceptKeyword("CONSTRAINT")) c.name = expectName();
    if (acceptKeyword("PRIMARY")) {
        expectKeyword("KEY");
        c.kind = TableConstraint::Kind::PrimaryKey;
        c.columns = parseNameList();
    } else if (acceptKeyword("UNIQUE")) {
        c.kind = TableConstraint::Kind::Unique;
        c.columns = parseNameList();
    } else {
        expectKeyword("FOREIGN");
        parseForeignKey(c);
    }
    return c;
}

// After FOREIGN: KEY [NO INDEX] (cols) REFERENCES t [(cols)] [ON UPDATE|DELETE CASCADE]
void Parser::parseForeignKey(TableConstraint& c) {
    expectKeyword("KEY");
    if (acceptKeyword("NO")) expectKeyword("INDEX");
    c.kind = TableConstraint::Kind::ForeignKey;
    c.columns = parseNameList();
    expectKeyword("REFERENCES");
    c.referencesTable = expectName();
    if (atSymbol(TokenKind::LParen)) c.referencesColumns = parseNameList();
    parseReferentialActions(c.cascadeUpdate, c.cascadeDelete);
}

// ON UPDATE {CASCADE | NO ACTION} and ON DELETE {CASCADE | NO ACTION}, in either order.
// SET NULL is refused: nothing downstream would carry it out.
void Parser::parseReferentialActions(bool& cascadeUpdate, bool& cascadeDelete) {
    while (acceptKeyword("ON")) {
        bool onUpdate = acceptKeyword("UPDATE");
        if (!onUpdate) expectKeyword("DELETE");
        bool& flag = onUpdate ? cascadeUpdate : cascadeDelete;
        if (acceptKeyword("CASCADE")) {
            flag = true;
        } else {
            expectKeyword("NO");
            expectKeyword("ACTION");
        }
    }
}

std::vector<std::string> Parser::parseNameList() {
    std::vector<std::string> names;
    expectSymbol(TokenKind::LParen);
    do
        names.push_back(expectName());
    while (acceptSymbol(TokenKind::Comma));
    expectSymbol(TokenKind::RParen);
    return names;
}

// CREATE [UNIQUE] INDEX name ON t (col [ASC|DESC], ...) [WITH options]
std::unique_ptr<ast::CreateIndex> Parser::parseCreateIndex(bool unique) {
    auto index = std::make_unique<ast::CreateIndex>();
    index->unique = unique;
    index->name = expectName();
    expectKeyword("ON");
    index->table = expectName();
    expectSymbol(TokenKind::LParen);
    do {
        ast::IndexColumn col;
        col.name = expectName();
        if (acceptKeyword("DESC"))
            col.descending = true;
        else
            acceptKeyword("ASC");
        index->columns.push_back(std::move(col));
    } while (acceptSymbol(TokenKind::Comma));
    expectSymbol(TokenKind::RParen);
    if (acceptKeyword("WITH")) parseIndexOptions(*index);
    return index;
}

// PRIMARY | DISALLOW NULL | IGNORE NULL; Jet takes one, several are read as well.
void Parser::parseIndexOptions(ast::CreateIndex& index) {
    do {
        if (acceptKeyword("PRIMARY")) {
            index.primary = true;
        } else if (acceptKeyword("DISALLOW")) {
            expectKeyword("NULL");
            index.disallowNull = true;
        } else {
            expectKeyword("IGNORE");
            expectKeyword("NULL");
            index.ignoreNull = true;
        }
    } while (atKeyword("PRIMARY") || atKeyword("DISALLOW") || atKeyword("IGNORE"));
}

// ALTER TABLE t {ADD [COLUMN] def | ADD constraint | DROP [COLUMN] c | DROP CONSTRAINT n}
std::unique_ptr<ast::AlterTable> Parser::parseAlterTable() {
    using Action = ast::AlterTable::Action;
    expectKeyword("ALTER");
    expectKeyword("TABLE");
    auto alter = std::make_unique<ast::AlterTable>();
    alter->table = expectName();
    if (acceptKeyword("ADD")) {
        if (atTableConstraint()) {
            alter->action = Action::AddConstraint;
            alter->constraint = parseTableConstraint();
        } else {
            acceptKeyword("COLUMN");
            alter->action = Action::AddColumn;
            alter->column = parseColumnDef();
        }
    } else {
        expectKeyword("DROP");
        if (acceptKeyword("CONSTRAINT")) {
            alter->action = Action::DropConstraint;
            alter->constraint.name = expectName();
        } else {
            acceptKeyword("COLUMN");
            alter->action = Action::DropColumn;
            alter->column.name = expectName();
        }
    }
    return alter;
}

// DROP TABLE t | DROP INDEX name ON t
std::unique_ptr<ast::Drop> Parser::parseDrop() {
    expectKeyword("DROP");
    auto drop = std::make_unique<ast::Drop>();
    if (acceptKeyword("TABLE")) {
        drop->what = ast::Drop::What::Table;
        drop->name = expectName();
        return drop;
    }
    expectKeyword("INDEX");
    drop->what = ast::Drop::What::Index;
    drop->name = expectName();
    expectKeyword("ON");
    drop->table = expectName();
    return drop;
}

} // namespace jet::detail
