// `zorv-cli sql`: Jet SQL on a database file from the command line.
#include "cli/sql_command.h"

#include "cli/command.h"
#include "cli/sql_script.h"
#include "cli/value_format.h"
#include "jet/database.h"
#include "jet/error.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli sql --db ARCHIVO [--password CLAVE] [--create] SENTENCIA\n"
    "     zorv-cli sql --db ARCHIVO [--password CLAVE] [--create] --script ARCHIVO\n"
    "\n"
    "Ejecuta una sentencia Jet SQL sobre la base de datos ARCHIVO. Una consulta muestra\n"
    "una línea de encabezado y una línea por registro, separadas por tabulaciones; una\n"
    "instrucción de acción muestra la cantidad de registros afectados.\n"
    "\n"
    "  --db ARCHIVO       la base de datos\n"
    "  --password CLAVE   su contraseña (por omisión ZORV_DB_PASSWORD o la configurada)\n"
    "  --create           crea la base de datos vacía antes (no debe existir)\n"
    "  --script ARCHIVO   ejecuta las sentencias del archivo, separadas por líneas que\n"
    "                     contienen sólo \";\", en una transacción: el primer error\n"
    "                     deshace todo. Las líneas que empiezan con \"--\" se ignoran.\n";

bool usageError(std::ostream& err, const std::string& reason) {
    err << reason << "\n\n" << kUsage;
    return false;
}

// Takes the value of an option that needs one; false (with the message) when it is missing.
bool takeValue(const std::vector<std::string>& args, std::size_t& i, std::string& value,
               std::ostream& err) {
    if (i + 1 >= args.size()) return usageError(err, "Falta el valor de " + args[i] + ".");
    value = args[++i];
    return true;
}

bool readOption(const std::vector<std::string>& args, std::size_t& i, SqlOptions& o,
                std::ostream& err) {
    const std::string& a = args[i];
    if (a == "--db") return takeValue(args, i, o.database, err);
    if (a == "--password") return takeValue(args, i, o.password, err);
    if (a == "--create") {
        o.create = true;
        return true;
    }
    if (a == "--script") return takeValue(args, i, o.script.emplace(), err);
    return usageError(err, "Opción desconocida: " + a);
}

void reportError(std::ostream& err, int number, const std::string& description) {
    err << "Error " << number << ": " << description << "\n";
}

void printRows(jet::Cursor& cursor, std::ostream& out) {
    const auto& columns = cursor.columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        out << (c ? "\t" : "") << escapeText(columns[c].name);
    out << "\n";
    while (cursor.next()) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            out << (c ? "\t" : "") << formatValue(cursor.value(int(c)));
        out << "\n";
    }
}

// Runs one statement; its output reaches `out` only once it is complete.
void runStatement(jet::Database& db, const std::string& sql, std::ostream& out) {
    std::ostringstream buffer;
    if (jet::Database::returnsRows(sql)) {
        jet::Cursor cursor = db.query(sql);
        printRows(cursor, buffer);
    } else {
        buffer << db.execute(sql) << "\n";
    }
    out << buffer.str();
}

void runScript(jet::Database& db, const std::vector<std::string>& statements, std::ostream& out) {
    db.beginTransaction();
    for (const std::string& sql : statements)
        runStatement(db, sql, out);
    db.commit();
}

std::optional<std::vector<std::string>> loadStatements(const SqlOptions& o, std::ostream& err) {
    if (!o.script) return std::vector<std::string>{o.statement};
    std::ifstream file(*o.script, std::ios::binary);
    std::stringstream text;
    if (!file || !(text << file.rdbuf())) {
        err << "No se puede leer el archivo de sentencias: " << *o.script << "\n";
        return std::nullopt;
    }
    return splitScript(text.str());
}

// Undoes the open transaction after a failure; a rollback that fails itself leaves the
// transaction to SQLite, which drops it when the connection closes.
void rollbackAll(jet::Database& db) {
    try {
        while (db.inTransaction())
            db.rollback();
    } catch (const jet::Error&) {
    }
}

// Removes a database this run created, with what SQLite may have left beside it.
void removeCreated(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ignored);
}

int execute(jet::Database& db, const SqlOptions& o, const std::vector<std::string>& statements,
            std::ostream& out, std::ostream& err) {
    try {
        if (o.script)
            runScript(db, statements, out);
        else
            runStatement(db, statements.front(), out);
        return kExitOk;
    } catch (const jet::Error& e) {
        rollbackAll(db);
        reportError(err, e.number(), e.description());
    } catch (const std::exception& e) {
        rollbackAll(db);
        reportError(err, jet::kErrReserved, e.what());
    }
    return kExitFailure;
}

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kExitOk;
    }
    auto options = parseSqlArguments(args, err);
    return options ? runSql(*options, out, err) : kExitFailure;
}

} // namespace

std::optional<SqlOptions> parseSqlArguments(const std::vector<std::string>& args,
                                            std::ostream& err) {
    SqlOptions o;
    o.password = defaultDatabasePassword();
    bool haveStatement = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            if (!readOption(args, i, o, err)) return std::nullopt;
        } else if (haveStatement) {
            usageError(err, "Sobra un argumento: " + args[i]);
            return std::nullopt;
        } else {
            o.statement = args[i];
            haveStatement = true;
        }
    }
    if (o.database.empty()) {
        usageError(err, "Falta --db ARCHIVO.");
        return std::nullopt;
    }
    if (haveStatement == o.script.has_value()) {
        usageError(err, "Indique una sentencia o --script ARCHIVO (sólo uno de los dos).");
        return std::nullopt;
    }
    return o;
}

int runSql(const SqlOptions& o, std::ostream& out, std::ostream& err) {
    auto statements = loadStatements(o, err);
    if (!statements) return kExitFailure;
    std::unique_ptr<jet::Database> db;
    try {
        db = jet::Database::open(o.database, {.password = o.password, .create = o.create});
    } catch (const jet::Error& e) {
        reportError(err, e.number(), e.description());
        return kExitFailure;
    }
    int status = execute(*db, o, *statements, out, err);
    if (status != kExitOk && o.create) {
        db.reset();
        removeCreated(o.database);
    }
    return status;
}

const Command& sqlCommand() {
    static const Command command{"sql", "ejecuta sentencias Jet SQL sobre una base de datos",
                                 kUsage, &runCommand};
    return command;
}

const CommandRegistration kRegistration(sqlCommand());

} // namespace zorv::cli
