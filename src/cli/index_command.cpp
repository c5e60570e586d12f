// `zorv-cli index`: the inflation indices of an exercise (Indices): show a year, set months,
// delete a year, and import a CSV of monthly values with a report of what changed.
#include "cli/master_data_cli.h"
#include "core/common/formats.h"
#include "core/currency/index_import.h"
#include "core/currency/inflation_indices.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>

namespace zorv::cli {

namespace {

// Usage text shared by the registered command's description and by the --help output that
// runMasterDataCommand prints through kSyntax.
const char* const kUsage =
    "Uso: zorv-cli index ACCIÓN (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Acciones:\n"
    "  show AÑO             los doce meses del año: nombre e índice (0 si no tiene)\n"
    "  set AÑO MES=VALOR... fija el índice de los meses dados (1 a 12), por ejemplo\n"
    "                       'set 2024 3=200,5 12=260'; los demás meses quedan como estaban\n"
    "  delete AÑO           elimina los índices del año\n"
    "  import ARCHIVO       importa un CSV (o '-' por la entrada estándar) con una línea\n"
    "                       por mes: año, mes y valor, separados por ';', ',' o tabulador\n"
    "                       (una primera línea de títulos se saltea); informa los meses\n"
    "                       agregados o cambiados. Un error en cualquier línea no graba nada.\n"
    "  --dry-run            con import: sólo informa, no graba\n"
    "\n"
    "Estado de salida 0 si la operación se hizo, 2 si no.\n";

// Only these four actions get past parseMasterDataArgs, so runAction treats whatever is not
// import, set or delete as show. The exercise is the target and --dry-run is the one flag;
// problemOf allows it only with import.
const MasterDataSyntax kSyntax{{"show", "set", "delete", "import"},
                               {CommandTarget::Exercise, true, {}, {"--dry-run"}, kUsage}};

// Writes the message as a warning through the console interaction and yields the failure status,
// so each refusal is a single return.
int refuse(ConsoleInteraction& ui, const QString& message) {
    ui.message(message, Icon::Warning);
    return kExitFailure;
}

// The whole file, or standard input for "-", read as raw bytes and taken as UTF-8. Gives nothing
// only when a named file cannot be opened; an empty file gives empty text, which importIndexCsv
// then judges.
std::optional<QString> readText(const QString& path) {
    std::string bytes;
    if (path == u"-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        // Binary mode keeps the bytes as stored, so carriage returns are not translated before the
        // CSV reader sees them.
        std::ifstream in(path.toStdString(), std::ios::binary);
        if (!in) return std::nullopt;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    return QString::fromUtf8(bytes);
}

int importFile(jet::Database& db, const MasterDataArgs& a, ConsoleInteraction& ui,
               std::ostream& out) {
    // words[0] is the file; problemOf has already required exactly one word for import.
    const auto text = readText(a.words[0]);
    if (!text) return refuse(ui, QStringLiteral("No se puede leer el archivo ") + a.words[0]);
    // With --dry-run the import still works out and reports the months added or changed, but is
    // told not to write them.
    const IndexImportResult r = importIndexCsv(db, ui, *text, a.has("--dry-run"));
    // An error from any line returns before any report line is printed; per the usage nothing is
    // saved in that case.
    if (r.error) return refuse(ui, *r.error);
    for (const QString& line : r.report())
        out << line.toStdString() << '\n';
    return kExitOk;
}

int setMonths(InflationIndices& indices, int year, const MasterDataArgs& a,
              ConsoleInteraction& ui) {
    // Starts from the stored year so that months not named keep their values; a year without a row
    // starts with all twelve months empty and is created by save.
    IndexYear row = indices.year(year).value_or(IndexYear{year, {}});
    for (std::size_t i = 1; i < a.words.size(); ++i) {
        // Each word after the year must be MES=VALOR: '3=200,5' splits into "3" and "200,5" and
        // month 3 goes to slot 2. A word such as '3=1=2' gives three parts and is refused.
        const QStringList parts = a.words[i].split(u'=');
        bool number = false;
        const int month = parts.value(0).toInt(&number);
        if (parts.size() != 2 || !number || month < 1 || month > 12)
            return refuse(ui, QStringLiteral("Mes no válido: ") + a.words[i]);
        const auto value = parseIndexValue(parts[1]);
        if (!value) return refuse(ui, QStringLiteral("Índice no válido: ") + a.words[i]);
        // A value whose units are not above zero clears the month instead of storing it, so 'set
        // 2024 5=0' removes May's index and show then prints 0 for it.
        row.months[std::size_t(month - 1)] =
            value->units > 0 ? value : std::optional<jet::Currency>();
    }
    // Saved only after every word has parsed, so one bad word leaves the stored year untouched.
    indices.save(row);
    return kExitOk;
}

int runAction(const MasterDataArgs& a, jet::Database& db, ConsoleInteraction& ui, std::ostream& out,
              std::ostream&) {
    // Import is dispatched before the year is read because its only word is a file, not a year.
    if (a.action == "import") return importFile(db, a, ui, out);
    const auto year = normalizeYear(a.words[0]);
    if (!year) return refuse(ui, QStringLiteral("El año no es válido"));
    InflationIndices indices(db, ui);
    if (a.action == "set") return setMonths(indices, *year, a, ui);
    // remove reports whether the year had indices; deleting a year without them is a refusal with
    // failure status.
    if (a.action == "delete")
        return indices.remove(*year)
                   ? kExitOk
                   : refuse(ui, QStringLiteral("No hay índices de %1").arg(*year));
    // Only show is left at this point. All twelve months are printed in order, each as its name, a
    // tab and its index, with 0 for a month that has none.
    const auto row = indices.year(*year);
    if (!row) return refuse(ui, QStringLiteral("No hay índices de %1").arg(*year));
    for (int m = 1; m <= 12; ++m) {
        const auto& v = row->months[std::size_t(m - 1)];
        out << monthName(m).toStdString() << '\t'
            << (v ? formatAmount(*v, 4).toStdString() : std::string("0")) << '\n';
    }
    return kExitOk;
}

// set needs the year and at least one MES=VALOR; every other action takes exactly one word;
// --dry-run is accepted only with import. Runs before the database is opened, so a bad call never
// touches the exercise.
std::optional<std::string> problemOf(const MasterDataArgs& a) {
    const bool ok = a.action == "set" ? a.words.size() >= 2 : a.words.size() == 1;
    if (!ok || (a.has("--dry-run") && a.action != "import"))
        return "Argumentos no válidos para '" + a.action + "'.";
    return std::nullopt;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runMasterDataCommand(args, kSyntax, &problemOf, &runAction, out, err);
}

} // namespace

const Command& indexCommand() {
    static const Command command{
        "index", "muestra, fija o importa (CSV) los índices de inflación mensuales", kUsage, &run};
    return command;
}

// Built during static initialization, this adds the command to the registry that main reads, so no
// central list of commands has to name it.
const CommandRegistration kIndexRegistration(indexCommand());

} // namespace zorv::cli
