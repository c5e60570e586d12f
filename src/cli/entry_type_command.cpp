// `zorv-cli entry-type`: the entry types of an exercise with the rules and messages of the
// "Tipos de Asiento" window: list, add, modify and delete types, and generate the template
// of one grouping type or of all of them.
#include "cli/master_data_cli.h"
#include "core/accounts/account_lines.h"
#include "core/accounts/entry_types.h"

#include <QStringList>

#include <ostream>

namespace zorv::cli {

namespace {

// Help text printed for `entry-type`; its action and field names must match the ones that kSyntax
// and applyFields accept.
const char* const kUsage =
    "Uso: zorv-cli entry-type ACCIÓN (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Acciones:\n"
    "  list                        los tipos de asiento en orden de código, uno por línea:\n"
    "                              código, nombre, agrupador (S/N), tipo de agrupación (1-5)\n"
    "                              y tipo de asiento agrupado, separados por tabuladores\n"
    "  add CÓDIGO [CAMPOS]         agrega un tipo de asiento\n"
    "  modify CÓDIGO [CAMPOS]      cambia los campos dados de un tipo\n"
    "  delete CÓDIGO               elimina un tipo que no tiene modelo de asiento\n"
    "  generate-design CÓDIGO      genera el diseño (modelo) del tipo agrupador CÓDIGO\n"
    "  generate-design --all       actualiza el diseño de todos los agrupadores\n"
    "\n"
    "Campos:\n"
    "  --name NOMBRE       descripción (hasta 20 caracteres)\n"
    "  --grouping si|no    si es un tipo agrupador\n"
    "  --kind 1-5          1 compras (XC), 2 ventas (XV), 3 cajas y bancos (XB),\n"
    "                      4 del tipo de --source, 5 carga manual\n"
    "  --source CÓDIGO     el tipo de asiento que agrupa la opción 4\n"
    "\n"
    "Estado de salida 0 si la operación se hizo, 2 si no.\n";

// The five action words and the options an entry-type call may carry. --name, --grouping, --kind
// and --source take a value, and --all stands alone; runMasterDataCommand checks arguments against
// this before problemOf and runAction see them.
const MasterDataSyntax kSyntax{{"list", "add", "modify", "delete", "generate-design"},
                               {CommandTarget::Exercise,
                                true,
                                {"--name", "--grouping", "--kind", "--source"},
                                {"--all"},
                                kUsage}};

// One tab-separated row for `list`: the grouping flag becomes S or N and the kind becomes its
// number. A grouping type "01" named "Compras" with kind 1 and no source gives
// "01\tCompras\tS\t1\t", ending in a tab because the empty source is still joined.
QString lineOf(const EntryType& t) {
    return QStringList{t.code, t.name, t.grouping ? QStringLiteral("S") : QStringLiteral("N"),
                       QString::number(int(t.kind)), t.sourceCode}
        .join(u'\t');
}

// Puts only the options that were given over `type` and returns the name of the first option with
// a bad value. Name and source are copied unchecked here, and a failure may leave earlier fields
// changed, but saveOne then stops without saving.
std::optional<std::string> applyFields(const MasterDataArgs& a, EntryType& type) {
    if (auto name = a.value("--name")) type.name = *name;
    if (auto source = a.value("--source")) type.sourceCode = *source;
    if (auto text = a.value("--grouping")) {
        // A --grouping text that yesNoNamed does not read as yes or no ends the overlay with that
        // option's name.
        const auto grouping = yesNoNamed(*text);
        if (!grouping) return "--grouping";
        type.grouping = *grouping;
    }
    if (auto text = a.value("--kind")) {
        bool number = false;
        // --kind is trimmed and must be a whole number from 1 to 5: " 3 " gives 3, while "0", "6"
        // or "x" are refused and type.kind is left as it was.
        const int kind = text->trimmed().toInt(&number);
        if (!number || kind < 1 || kind > 5) return "--kind";
        type.kind = GroupingKind(kind);
    }
    return std::nullopt;
}

// The refusal, on the Code field, shared by modify and generate-design when no stored type has the
// given code.
EntryTypeResult unknownType() {
    return EntryTypeResult::refused(EntryTypeField::Code,
                                    QStringLiteral("El tipo de asiento no existe"));
}

int saveOne(EntryTypes& types, const MasterDataArgs& a, ConsoleInteraction& ui, std::ostream& err) {
    // Add starts from this blank record: the code as typed, no name, not grouping, kind NotChosen
    // and no source.
    EntryType type{a.words[0], {}, false, GroupingKind::NotChosen, {}};
    const SaveMode mode = a.action == "add" ? SaveMode::Add : SaveMode::Modify;
    // Modify starts from the stored record, so options left out keep their stored values; an
    // unknown code is reported before anything is written.
    if (mode == SaveMode::Modify) {
        const auto stored = types.find(type.code);
        if (!stored) return report(unknownType(), ui);
        type = *stored;
        // The copied record's code is replaced by the word exactly as typed.
        type.code = a.words[0];
    }
    // A bad field value is a usage error with exit status 2, and nothing is saved.
    if (auto bad = applyFields(a, type)) {
        usageError(kSyntax.command, "Valor no válido para " + *bad + ".", err);
        return kExitFailure;
    }
    // The rules of the window are applied by save in the chosen mode; report turns its result into
    // the console message and the exit status.
    return report(types.save(type, mode), ui);
}

// On failure, prints the error and returns 2. On success, prints the finished message with the
// counts, for example "(3 tipo(s), 12 línea(s) de modelo)".
int showDesign(const DesignResult& result, std::ostream& out, std::ostream& err) {
    if (!result.ok) {
        err << "Error: " << result.error.toStdString() << "\n";
        return kExitFailure;
    }
    out << EntryTypes::finishedMessage().toStdString() << " (" << result.types << " tipo(s), "
        << result.lines << " línea(s) de modelo)\n";
    return kExitOk;
}

int generate(EntryTypes& types, const MasterDataArgs& a, ConsoleInteraction& ui, std::ostream& out,
             std::ostream& err) {
    // With --all no code word is present, because problemOf requires zero words in that case, so
    // every grouping design is updated.
    if (a.has("--all")) return showDesign(types.updateAllDesigns(), out, err);
    const auto type = types.find(a.words[0]);
    if (!type) return report(unknownType(), ui);
    // The design is built from the stored kind and source of the type, not from any option on the
    // command line.
    return showDesign(types.generateDesign(type->code, type->kind, type->sourceCode), out, err);
}

// Builds one EntryTypes service on the open database and dispatches by action. Whatever is not
// list, delete or generate-design is add or modify, since kSyntax admits only five actions.
int runAction(const MasterDataArgs& a, jet::Database& db, ConsoleInteraction& ui, std::ostream& out,
              std::ostream& err) {
    EntryTypes types(db, ui);
    if (a.action == "list") {
        for (const EntryType& type : types.list())
            out << lineOf(type).toStdString() << "\n";
        return kExitOk;
    }
    // Any refusal to delete comes from remove and is shown through report.
    if (a.action == "delete") return report(types.remove(a.words[0]), ui);
    if (a.action == "generate-design") return generate(types, a, ui, out, err);
    return saveOne(types, a, ui, err);
}

std::optional<std::string> problemOf(const MasterDataArgs& a) {
    // list and any call with --all take no code word; every other call takes exactly one.
    // "generate-design --all X" is refused for its extra word, and "list --all" is refused because
    // --all belongs only to generate-design.
    const std::size_t needed = a.action == "list" || a.has("--all") ? 0 : 1;
    if (a.words.size() != needed || (a.has("--all") && a.action != "generate-design"))
        return "Argumentos no válidos para '" + a.action + "'.";
    return std::nullopt;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runMasterDataCommand(args, kSyntax, &problemOf, &runAction, out, err);
}

} // namespace

// Built once on first call as a function-local static, so the registration and any later lookup
// share the same object.
const Command& entryTypeCommand() {
    static const Command command{
        "entry-type", "lista, agrega, elimina tipos de asiento o genera su diseño", kUsage, &run};
    return command;
}

// Registers the command while static objects are initialized, before main runs.
const CommandRegistration kRegistration(entryTypeCommand());

} // namespace zorv::cli
