// `zorv-cli sql`: runs one Jet SQL statement, or a script of them in one transaction, on a
// database, printing rows as tab-separated text and action results as row counts. A script
// is read and run one statement at a time, so its size does not matter.
#include "cli/command.h"
#include "cli/open_database.h"
#include "cli/sql_script.h"
#include "cli/value_format.h"
#include "core/db/sql_console.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli sql (--exercise NOMBRE | --db ARCHIVO) [--create] [OPCIONES] SENTENCIA\n"
    "     zorv-cli sql (--exercise NOMBRE | --db ARCHIVO) [--create] [OPCIONES]\n"
    "                  --script ARCHIVO\n"
    "\n"
    "Ejecuta una sentencia Jet SQL sobre la base de datos. Una consulta muestra una línea\n"
    "de encabezado y una línea por registro, separadas por tabulaciones; una instrucción\n"
    "de acción muestra la cantidad de registros afectados.\n"
    "\n"
    "  --create           crea la base de datos vacía antes (no debe existir)\n"
    "  --script ARCHIVO   ejecuta las sentencias del archivo, separadas por líneas que\n"
    "                     contienen sólo \";\", en una transacción: el primer error\n"
    "                     deshace todo. Las líneas que empiezan con \"--\" se ignoran.\n"
    "                     Cada sentencia se lee cuando se ejecuta: el tamaño del archivo\n"
    "                     no importa.\n";

const CommandSyntax kSyntax{CommandTarget::Exercise, true, {"--script"}, {"--create"}, kUsage};

// Rows as tab-separated text under a line of column names, an action as its count of rows.
// A statement's output reaches `out` only once the statement is complete.
class TabOutput : public SqlConsoleOutput {
public:
    explicit TabOutput(std::ostream& out)
        : m_out(out) {}

    void columns(const std::vector<std::string>& names) override {
        for (std::size_t c = 0; c < names.size(); ++c)
            m_buffer << (c ? "\t" : "") << escapeText(names[c]);
        m_buffer << "\n";
    }
    void row(const std::vector<jet::Value>& values) override {
        for (std::size_t c = 0; c < values.size(); ++c)
            m_buffer << (c ? "\t" : "") << formatValue(values[c]);
        m_buffer << "\n";
    }
    void changed(std::int64_t rows) override { m_buffer << rows << "\n"; }
    void finished() override {
        m_out << m_buffer.str();
        m_buffer.str({});
    }

private:
    std::ostream& m_out;
    std::ostringstream m_buffer;
};

// Runs the statements of `script` in one transaction, each as it is read.
void runScript(SqlConsole& console, std::istream& script, TabOutput& out) {
    ScriptReader reader(script);
    console.runScript(
        [&reader]() {
            auto sql = reader.next();
            if (!sql && !reader.readable())
                throw jet::Error(jet::kErrReserved, "no se pudo leer el archivo de sentencias");
            return sql;
        },
        out);
}

// Removes a database this run created, with what SQLite may have left beside it.
void removeCreated(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ignored);
}

// Runs the statement, or the script when there is one; a failure undoes everything.
int execute(jet::Database& db, const CommandArgs& a, std::istream* script, std::ostream& out,
            std::ostream& err) {
    SqlConsole console(db);
    TabOutput output(out);
    try {
        if (script)
            runScript(console, *script, output);
        else
            console.run(a.words.front(), output);
        return kExitOk;
    } catch (const std::exception& e) {
        reportError(e, err);
    }
    return kExitFailure;
}

// One statement or --script, not both.
std::optional<CommandArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
    auto a = parseCommandArgs(args, kSyntax, err);
    if (!a) return std::nullopt;
    if (a->words.size() > 1) {
        usageError(kSyntax, "Sobra un argumento: " + a->words[1], err);
        return std::nullopt;
    }
    if (a->words.empty() == !a->value("--script")) {
        usageError(kSyntax, "Indique una sentencia o --script ARCHIVO (sólo uno de los dos).", err);
        return std::nullopt;
    }
    return a;
}

// Opens the script (before the database, so that an unreadable one creates nothing), then
// the database, and runs; a database created for a run that failed is removed again.
int runSql(const CommandArgs& a, std::ostream& out, std::ostream& err) {
    std::ifstream script;
    if (const auto file = a.value("--script")) {
        script.open(*file, std::ios::binary);
        if (!script) {
            err << "No se puede leer el archivo de sentencias: " << *file << "\n";
            return kExitFailure;
        }
    }
    const bool create = a.has("--create");
    std::unique_ptr<jet::Database> db = openDatabase(a, err, create);
    if (!db) return kExitFailure;
    const int status = execute(*db, a, script.is_open() ? &script : nullptr, out, err);
    if (status != kExitOk && create) {
        db.reset();
        removeCreated(databaseFile(a));
    }
    return status;
}

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto a = parse(args, err);
    return a ? runSql(*a, out, err) : kExitFailure;
}

} // namespace

const Command& sqlCommand() {
    static const Command command{"sql", "ejecuta sentencias Jet SQL sobre una base de datos",
                                 kUsage, &runCommand};
    return command;
}

const CommandRegistration kRegistration(sqlCommand());

} // namespace zorv::cli
