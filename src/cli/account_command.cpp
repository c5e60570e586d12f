// `zorv-cli account`: the chart of accounts of an exercise with the rules and messages of the
// "Plan de Cuentas" window: list it (as lines or as the lookup tree), add, modify and delete
// accounts, and load a chart listed from another exercise.
#include "cli/input_text.h"
#include "cli/master_data_cli.h"
#include "core/accounts/account_lines.h"
#include "core/accounts/account_renumbering.h"
#include "core/accounts/account_tree.h"
#include "core/accounts/chart_of_accounts.h"
#include "core/common/values.h"

#include <QFile>
#include <QStringList>

#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli account ACCIÓN (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Acciones:\n"
    "  list                    el plan de cuentas en orden de código, una cuenta por línea:\n"
    "                          código, nombre, agrupadora (S/N), cuenta agrupadora, tipo y\n"
    "                          ajuste por inflación (0/1), separados por tabuladores\n"
    "  tree                    el plan como lo muestra la búsqueda de cuentas\n"
    "  add CÓDIGO [CAMPOS]     agrega una cuenta\n"
    "  modify CÓDIGO [CAMPOS]  cambia los campos dados de una cuenta\n"
    "  delete CÓDIGO --yes     elimina una cuenta sin movimientos\n"
    "  renumber --from CÓDIGO --to CÓDIGO --into CÓDIGO --yes\n"
    "                          mueve los renglones de asientos, modelos, conceptos del\n"
    "                          estado de resultados y diseños de las cuentas del rango\n"
    "                          (comparadas como texto: de 1 a 2 incluye 10 y 1999, no 20)\n"
    "                          a la cuenta destino, en una sola transacción\n"
    "  load ARCHIVO            agrega las cuentas de un archivo con el formato de 'list'\n"
    "                          (todas o ninguna); en UTF-8, o en Latin-1 con\n"
    "                          --encoding latin1\n"
    "\n"
    "Campos:\n"
    "  --name NOMBRE                       nombre (hasta 40 caracteres)\n"
    "  --kind otras|resultado|financieras  tipo de cuenta\n"
    "  --grouping si|no                    si es una cuenta agrupadora\n"
    "  --parent CÓDIGO                     la cuenta agrupadora a la que pertenece\n"
    "  --adjust 0|1                        0 no ajustable, 1 ajustable por índices\n"
    "\n"
    "Los rechazos se escriben en la salida de errores con los mensajes del programa.\n"
    "Estado de salida 0 si la operación se hizo, 2 si no.\n";

const MasterDataSyntax kSyntax{{"list", "tree", "add", "modify", "delete", "load", "renumber"},
                               {CommandTarget::Exercise,
                                true,
                                {"--name", "--kind", "--grouping", "--parent", "--adjust",
                                 "--encoding", "--from", "--to", "--into"},
                                {"--yes"},
                                kUsage}};

// The fields given on the command line laid over `account`; the first unreadable one's
// option, or nothing.
std::optional<std::string> applyFields(const MasterDataArgs& a, Account& account) {
    if (auto name = a.value("--name")) account.name = *name;
    if (auto parent = a.value("--parent")) account.parent = *parent;
    if (auto text = a.value("--kind")) {
        const auto kind = accountKindNamed(*text);
        if (!kind) return "--kind";
        account.kind = *kind;
    }
    if (auto text = a.value("--grouping")) {
        const auto grouping = yesNoNamed(*text);
        if (!grouping) return "--grouping";
        account.grouping = *grouping;
    }
    if (auto text = a.value("--adjust")) {
        const auto adjustment = adjustmentClassNamed(*text);
        if (!adjustment) return "--adjust";
        account.adjustment = *adjustment;
    }
    return std::nullopt;
}

void printTree(const std::vector<AccountNode>& nodes, std::ostream& out, int depth = 0) {
    for (const AccountNode& n : nodes) {
        out << std::string(std::size_t(depth) * 2, ' ') << (n.grouping ? "+ " : "  ")
            << n.text.toStdString() << "\n";
        printTree(n.children, out, depth + 1);
    }
}

int saveOne(ChartOfAccounts& chart, const MasterDataArgs& a, ConsoleInteraction& ui,
            std::ostream& err) {
    const QString& code = a.words[0];
    Account account{code, {}, false, AccountKind::Other, {}, AdjustmentClass::None};
    const SaveMode mode = a.action == "add" ? SaveMode::Add : SaveMode::Modify;
    if (mode == SaveMode::Modify) {
        const auto stored = chart.find(code);
        if (!stored)
            return report(
                AccountResult::refused(ChartField::Code, unknownAccountMessage(), Icon::None), ui);
        account = *stored;
        account.code = code;
    }
    if (auto bad = applyFields(a, account)) {
        usageError(kSyntax.command, "Valor no válido para " + *bad + ".", err);
        return kExitFailure;
    }
    return report(chart.save(account, mode), ui);
}

// The first refusal among `lines`, with its line number; nothing when all were added.
std::optional<std::pair<qsizetype, AccountResult>> addAll(ChartOfAccounts& chart,
                                                          const QStringList& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto account = accountOfLine(lines[i]);
        if (!account)
            return std::pair{i + 1, AccountResult::refused(ChartField::Code,
                                                           QStringLiteral("formato no válido"))};
        const AccountResult result = chart.save(*account, SaveMode::Add);
        if (!result.ok()) return std::pair{i + 1, result};
    }
    return std::nullopt;
}

// Every line or none: the first refusal undoes the lines before it.
int load(jet::Database& db, ChartOfAccounts& chart, const QString& path, InputEncoding encoding,
         ConsoleInteraction& ui, std::ostream& err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err << "No se puede leer " << path.toStdString() << "\n";
        return kExitFailure;
    }
    QStringList lines;
    const QList<QByteArray> raw = file.readAll().split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const auto line = decodeInputLine(raw[i].toStdString(), int(i + 1), encoding);
        if (!line) {
            err << invalidInputLineMessage(int(i + 1)) << "\n";
            return kExitFailure;
        }
        if (!line->isEmpty()) lines << *line;
    }
    try {
        db.beginTransaction();
        const auto refused = addAll(chart, lines);
        if (!refused) {
            db.commit();
            return kExitOk;
        }
        db.rollback();
        err << "Línea " << refused->first << ": ";
        report(refused->second, ui);
    } catch (const jet::Error& e) {
        if (db.inTransaction()) db.rollback();
        err << "Error " << e.number() << ": " << e.description() << "\n";
    }
    return kExitFailure;
}

// The question names what moves; --yes answers it.
int renumber(const MasterDataArgs& a, jet::Database& db, std::ostream& out, std::ostream& err) {
    ConfirmingInteraction ui(err, a.has("--yes"));
    const RenumberResult r = AccountRenumbering(db, ui).renumber(
        {*a.value("--from"), *a.value("--to"), *a.value("--into")});
    if (r.outcome.ok())
        out << RenumberResult::doneMessage().toStdString() << " (" << r.lines
            << " renglones movidos)\n";
    return report(r.outcome, ui);
}

int runAction(const MasterDataArgs& a, jet::Database& db, ConsoleInteraction& ui, std::ostream& out,
              std::ostream& err) {
    if (a.action == "renumber") return renumber(a, db, out, err);
    ChartOfAccounts chart(db, ui);
    if (a.action == "list") {
        for (const Account& account : chart.list())
            out << accountLine(account).toStdString() << "\n";
        return kExitOk;
    }
    if (a.action == "tree") {
        printTree(buildAccountTree(db), out);
        return kExitOk;
    }
    if (a.action == "load") {
        const auto encoding = inputEncodingNamed(
            a.value("--encoding").value_or(QStringLiteral("utf8")).toStdString());
        if (!encoding) {
            err << "Codificación no válida: use utf8 o latin1.\n";
            return kExitFailure;
        }
        return load(db, chart, a.words[0], *encoding, ui, err);
    }
    if (a.action == "delete") return report(chart.remove(a.words[0], Confirmation::Given), ui);
    return saveOne(chart, a, ui, err);
}

std::optional<std::string> problemOf(const MasterDataArgs& a) {
    if (a.action == "renumber") {
        if (!a.words.empty() || !a.value("--from") || !a.value("--to") || !a.value("--into"))
            return std::string("'account renumber' pide --from, --to e --into.");
        if (!a.has("--yes"))
            return std::string("'account renumber' pide confirmación: agregue --yes para hacerlo "
                               "sin preguntar.");
        return std::nullopt;
    }
    const std::size_t needed = a.action == "list" || a.action == "tree" ? 0 : 1;
    if (a.words.size() != needed) return "Argumentos no válidos para '" + a.action + "'.";
    if (a.action == "delete" && !a.has("--yes"))
        return std::string("'account delete' pide confirmación: agregue --yes para hacerlo sin "
                           "preguntar.");
    return std::nullopt;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runMasterDataCommand(args, kSyntax, &problemOf, &runAction, out, err);
}

} // namespace

const Command& accountCommand() {
    static const Command command{"account", "lista, agrega, modifica o elimina cuentas del plan",
                                 kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(accountCommand());

} // namespace zorv::cli
