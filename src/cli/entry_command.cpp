// `zorv-cli entry`: adds journal entries from a small text format through the entry store
// and the posting rules the editor applies, shows one entry in that same format, and
// deletes one as the editor's F8 does. For scripted loading and for tests.
#include "cli/command.h"
#include "cli/console_interaction.h"
#include "cli/input_text.h"
#include "cli/open_database.h"
#include "core/common/formats.h"
#include "core/common/scripted_interaction.h"
#include "core/common/values.h"
#include "core/journal/bulk_deletion.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/entry_store.h"
#include "core/journal/posting.h"

#include <QString>
#include <QStringList>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli entry ACCIÓN (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Acciones:\n"
    "  add [ARCHIVO|-]     graba los asientos del archivo (o de la entrada estándar)\n"
    "  show NÚMERO         muestra un asiento en el mismo formato\n"
    "  delete NÚMERO --yes elimina un asiento (y el asiento agrupador al que pertenece)\n"
    "  delete --desde FECHA --hasta FECHA [--from NÚMERO --to NÚMERO] --yes\n"
    "                      elimina todos los asientos de las fechas (y de los números)\n"
    "                      dados, en una sola transacción, y dice cuántos eliminó\n"
    "\n"
    "Formato de 'add': un asiento por bloque, los bloques separados por una línea vacía;\n"
    "'#' inicia un comentario.\n"
    "  asiento: 25               (opcional: sin él se toma el número propuesto)\n"
    "  fecha: 15/03/2024\n"
    "  tipo: FC                  (opcional)\n"
    "  detalle: Compra de mercaderías\n"
    "  1101 | 1.000,00 |          | Compra       (cuenta | debe | haber | descripción)\n"
    "  2101 |          | 1.000,00 | Proveedor SA\n"
    "\n"
    "Se aplican las reglas del editor de asientos: fechas del ejercicio, cuentas imputables,\n"
    "tipo existente, DEBE igual al HABER, número entre 1 y 9999997 (9999998 y 9999999 son\n"
    "del R.E.I. y del cierre). Si otro usuario grabó el número propuesto, se\n"
    "informa y se graba con el nuevo número. Cada asiento grabado se escribe con su número.\n"
    "El archivo se lee como UTF-8; una línea que no lo es se rechaza con su número.\n"
    "  --encoding latin1   lee el archivo como Latin-1 (ISO-8859-1)\n"
    "Estado de salida 0 si todo se grabó, 2 si algo no (lo ya grabado queda).\n";

// Range and encoding options take values and may repeat, but only the last of each is read. --yes
// is a flag.
const CommandSyntax kSyntax{CommandTarget::Exercise,
                            true,
                            {"--encoding", "--from", "--to", "--desde", "--hasta"},
                            {"--yes"},
                            kUsage};

// The arguments: the action, what follows it, and the shared options.
struct EntryArgs {
    std::string action;
    // The words after the action: the file for add, the number for show and delete.
    std::vector<std::string> operands;
    CommandArgs shared;
    bool yes = false;
    InputEncoding encoding = InputEncoding::Utf8;
    // Set only by parseBulk, for `delete` given without a number.
    std::optional<BulkDeletionRange> bulk; // delete by dates (and numbers)
};

// One entry of the input, with the input line it starts on for the messages.
struct EntryText {
    // The input line where the block's first field or account line appeared, so messages can point
    // at the entry.
    int firstLine = 0;
    // 0 means no "asiento:" was given, and the proposed number is used instead.
    qint64 number = 0;
    QString date;
    QString type;
    QString description;
    std::vector<WorkLine> lines;
    // Type and number are not checked here, so a block holding only "tipo:" or "asiento:" counts
    // as empty and flush drops it.
    bool empty() const { return date.isEmpty() && description.isEmpty() && lines.empty(); }
};

std::optional<qint64> entryNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Trims and accepts 0 and positive integers: " 25 " gives 25, while "-3" and "2a" give
    // nothing.
    return ok && n >= 0 ? std::optional<qint64>(n) : std::nullopt;
}

// --- reading the text format ------------------------------------------------------------

class EntryReader {
public:
    EntryReader(std::ostream& err, InputEncoding encoding)
        : m_err(err)
        , m_encoding(encoding) {}

    // Every entry of `in`; nothing (after saying why) when a line cannot be read.
    std::optional<std::vector<EntryText>> read(std::istream& in) {
        std::vector<EntryText> entries;
        EntryText current;
        int number = 0;
        for (std::string raw; std::getline(in, raw);) {
            // Counts every physical line from 1, comment and blank lines included, so messages
            // match the file.
            ++number;
            const std::optional<QString> decoded = decodeInputLine(raw, number, m_encoding);
            if (!decoded) {
                m_err << invalidInputLineMessage(number) << "\n";
                return std::nullopt;
            }
            // Keeps the part before the first '#', trimmed: "fecha: 15/03/2024 # x" becomes
            // "fecha: 15/03/2024".
            const QString line = decoded->section(QLatin1Char('#'), 0, 0).trimmed();
            if (line.isEmpty()) {
                // Only a line that was blank before comments were removed ends a block. A line
                // holding just "# nota" is skipped without splitting the entry.
                if (decoded->trimmed().isEmpty()) flush(entries, current);
                continue;
            }
            if (current.empty()) current.firstLine = number;
            if (!take(current, line)) {
                // The raw, undecoded line is echoed so the user sees exactly what was typed.
                m_err << "Línea " << number << ": no se entiende \"" << raw << "\".\n";
                return std::nullopt;
            }
        }
        // The last block is kept even when the input does not end with a blank line.
        flush(entries, current);
        return entries;
    }

private:
    static void flush(std::vector<EntryText>& entries, EntryText& current) {
        // After the move, `current` is reset so it can collect the next block.
        if (!current.empty()) entries.push_back(std::move(current));
        current = EntryText{};
    }

    static bool take(EntryText& entry, const QString& line) {
        // Any '|' makes it an account line, so a "detalle:" value containing '|' is read as one.
        if (line.contains(QLatin1Char('|'))) return takeLine(entry, line);
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) return false;
        // The key is lowercased, so "Fecha:" is accepted. The split is at the first colon, so
        // "detalle: a: b" keeps "a: b".
        const QString key = line.left(colon).trimmed().toLower();
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QStringLiteral("fecha"))
            entry.date = value;
        else if (key == QStringLiteral("tipo"))
            entry.type = value.toUpper();
        else if (key == QStringLiteral("detalle"))
            entry.description = value;
        else if (key == QStringLiteral("asiento")) {
            const auto n = entryNumber(value);
            if (!n) return false;
            entry.number = *n;
        } else
            return false;
        return true;
    }

    // cuenta | debe | haber | descripción; amounts are rounded to two decimals, as typed.
    static bool takeLine(EntryText& entry, const QString& line) {
        const QStringList cells = line.split(QLatin1Char('|'));
        // Two to four cells: "1101 | 1.000,00" is a debit with no credit and no description.
        if (cells.size() < 2 || cells.size() > 4) return false;
        WorkLine work;
        work.account = cells[0].trimmed();
        work.description = cells.size() > 3 ? cells[3].trimmed() : QString();
        // Cell 1 is the debit and cell 2 the credit; a missing or blank cell leaves that side
        // empty.
        for (int side = 1; side <= 2; ++side) {
            const QString text = side < cells.size() ? cells[side].trimmed() : QString();
            if (text.isEmpty()) continue;
            const auto amount = parseAmount(text);
            if (!amount) return false;
            (side == 1 ? work.debit : work.credit) = cellText(roundAmount(*amount));
        }
        entry.lines.push_back(work);
        return true;
    }

    std::ostream& m_err;
    InputEncoding m_encoding;
};

// --- the actions ---------------------------------------------------------------------------

class EntryCommand {
public:
    // Members initialise in declaration order, so m_ui exists before m_store and m_posting, which
    // are given it. The exercise period is read from the database's options.
    EntryCommand(jet::Database& db, const EntryArgs& args, std::ostream& out, std::ostream& err)
        : m_db(db)
        , m_out(out)
        , m_err(err)
        , m_ui(err, args.yes)
        , m_store(db, m_ui)
        , m_posting(m_store, m_ui, ExercisePeriod::fromOptions(db)) {}

    int add(const std::vector<EntryText>& entries) {
        // Stops at the first entry that fails; the entries already posted stay saved.
        for (const EntryText& entry : entries)
            if (!addOne(entry)) return kExitFailure;
        return kExitOk;
    }

    int show(qint64 number) {
        const auto entry = m_store.loadEntry(number);
        if (!entry) return missing();
        // A stored entry without a date prints an empty "fecha:".
        m_out << "asiento: " << entryNumberText(number).toStdString() << "\n"
              << "fecha: " << (entry->date ? formatDate(*entry->date).toStdString() : "") << "\n"
              << "tipo: " << entry->type.toStdString() << "\n"
              << "detalle: " << entry->description.toStdString() << "\n";
        if (entry->isGroupingEntry()) m_out << "# asiento agrupador\n";
        if (entry->groupedInto)
            m_out << "# agrupado en el asiento "
                  << entryNumberText(entry->groupedInto).toStdString() << "\n";
        // Totals are summed over every stored line, including the zero sides that print blank.
        WorkTotals totals;
        for (const StoredLine& line : entry->lines) {
            // Zero amounts print as empty cells, so the output reads like the input format of add.
            m_out << line.account.toStdString() << " | " << amountText(line.debit) << " | "
                  << amountText(line.credit) << " | " << line.description.toStdString() << "\n";
            totals.debit.units += line.debit.units;
            totals.credit.units += line.credit.units;
        }
        m_out << "# totales: " << formatAmount(totals.debit).toStdString() << " | "
              << formatAmount(totals.credit).toStdString() << "\n";
        return kExitOk;
    }

    int remove(qint64 number) {
        const auto entry = m_store.loadEntry(number);
        if (!entry) return missing();
        // The draft is rebuilt from the stored entry in Modify mode, with its grouping fields, for
        // EntryPosting::remove.
        EntryDraft draft;
        draft.mode = SaveMode::Modify;
        draft.number = number;
        draft.date = entry->date ? formatDate(*entry->date) : QString();
        draft.groupedInto = entry->groupedInto;
        draft.groupingEntry = entry->isGroupingEntry();
        const PostingResult r = m_posting.remove(draft);
        // A refusal is shown through the interaction; the exit status follows only the posting's
        // status.
        if (r.refusal) m_ui.message(r.refusal->message, r.refusal->icon);
        return r.status == PostingResult::Status::Done ? kExitOk : kExitFailure;
    }

    int removeRange(const BulkDeletionRange& range) {
        // The result's message, which reports what was deleted, goes to `out` only when the status
        // is Done.
        const BulkDeletionResult r = BulkDeletion(m_db, m_ui).run(range);
        if (r.status != BulkDeletionResult::Status::Done) return kExitFailure;
        m_out << r.message().toStdString() << "\n";
        return kExitOk;
    }

private:
    static std::string amountText(jet::Currency amount) {
        // A zero amount is printed as an empty cell, as the input format leaves an unused side
        // blank.
        return amount.units == 0 ? std::string() : formatAmount(amount).toStdString();
    }

    int missing() {
        // The same wording as the editor's message for a number that is not found.
        m_ui.message(QStringLiteral("Número de Asiento Inexistente"), Icon::Error);
        return kExitFailure;
    }

    void fail(const EntryText& entry, const QString& message) {
        m_err << "Asiento de la línea " << entry.firstLine << ": " << message.toStdString() << "\n";
    }

    // The type, which the editor checks as it is typed; the posting checks every line.
    std::optional<QString> checkType(const EntryText& entry, QString& groupMark) {
        const ChartLookup chart(m_db);
        // An empty type is allowed and leaves groupMark unset.
        if (entry.type.isEmpty()) return std::nullopt;
        if (auto refusal = typeRefusal(chart, entry.type)) return refusal->message;
        // Reached only when typeRefusal found nothing; the entry's group mark comes from the
        // chart's entry type.
        groupMark = chart.entryType(entry.type)->groupMark;
        return std::nullopt;
    }

    bool addOne(const EntryText& entry) {
        EntryDraft draft;
        draft.date = entry.date;
        draft.description = entry.description;
        draft.type = entry.type;
        // The type check runs under the store's retry rule; the lambda's result is the problem
        // text, if any.
        if (auto problem =
                m_store.retryRule().run([&] { return checkType(entry, draft.groupMark); })) {
            fail(entry, *problem);
            return false;
        }
        // The input's number, else the store's proposed next number; 0 from nextNumber means the
        // range is full.
        draft.number = entry.number ? entry.number : m_store.nextNumber();
        if (draft.number == 0) {
            fail(entry, fullRangeMessage());
            return false;
        }
        // A proposed number another user took meanwhile is reported and the next one tried,
        // as a user does on reading the message; a number given in the input is not changed.
        for (;;) {
            const PostingResult r = m_posting.post(draft, entry.lines);
            if (r.status == PostingResult::Status::Done) {
                // std::endl flushes, so each saved number is visible at once, even if a later
                // entry fails.
                m_out << entryNumberText(r.number).toStdString() << std::endl;
                return true;
            }
            if (!r.save.message.isEmpty()) m_ui.message(r.save.message, r.save.icon);
            // Only a proposed number is replaced by the one the save suggests (for example 25
            // taken, then 26 tried). A number given in the input fails instead.
            if (r.save.status == SaveResult::Status::DuplicateNumber && entry.number == 0) {
                draft.number = r.save.proposedNumber;
                continue;
            }
            fail(entry, r.refusal ? r.refusal->message : whyNotSaved(r));
            return false;
        }
    }

    static QString whyNotSaved(const PostingResult& r) {
        // Ignored is the case where the DEBE total is zero and nothing is posted.
        if (r.status == PostingResult::Status::Ignored)
            return QStringLiteral("el total del DEBE es 0; no se grabó");
        return QStringLiteral("no se grabó");
    }

    jet::Database& m_db;
    std::ostream& m_out;
    std::ostream& m_err;
    ConfirmingInteraction m_ui;
    EntryStore m_store;
    EntryPosting m_posting;
};

// --- arguments -------------------------------------------------------------------------------

// `delete` without a number: --desde and --hasta, and --from and --to together or neither.
std::optional<EntryArgs> parseBulk(EntryArgs a, std::ostream& err) {
    // An unreadable date counts the same as a missing one; both are refused with the usage.
    const CommandArgs& s = a.shared;
    const auto date = [&](const char* option) {
        const auto text = s.value(option);
        return text ? parseDate(QString::fromStdString(*text)) : std::nullopt;
    };
    const auto from = date("--desde"), to = date("--hasta");
    const auto first = s.value("--from"), last = s.value("--to");
    const auto firstNumber = first ? entryNumber(QString::fromStdString(*first)) : std::nullopt;
    const auto lastNumber = last ? entryNumber(QString::fromStdString(*last)) : std::nullopt;
    if (!from || !to) {
        usageError(kSyntax, "'entry delete' sin número pide --desde y --hasta (dd/mm/aaaa).", err);
        return std::nullopt;
    }
    // Refuses --from without --to, or the reverse, and either one not being a non-negative
    // integer.
    if (bool(first) != bool(last) || (first && (!firstNumber || !lastNumber))) {
        usageError(kSyntax, "--from y --to van juntos, con números de asiento enteros.", err);
        return std::nullopt;
    }
    // The number bounds stay empty when neither --from nor --to was given.
    a.bulk = BulkDeletionRange{*from, *to, firstNumber, lastNumber};
    return a;
}

std::optional<EntryArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
    auto parsed = parseCommandArgs(args, kSyntax, err);
    if (!parsed) return std::nullopt;
    EntryArgs a;
    if (!parsed->words.empty()) a.action = parsed->words.front();
    // Operands are every word after the first; with no words the action stays empty and is refused
    // below.
    a.operands.assign(parsed->words.begin() + (parsed->words.empty() ? 0 : 1), parsed->words.end());
    a.yes = parsed->has("--yes");
    if (const auto name = parsed->value("--encoding")) {
        const auto encoding = inputEncodingNamed(*name);
        if (!encoding) {
            usageError(kSyntax, "Codificación no válida: use utf8 o latin1.", err);
            return std::nullopt;
        }
        a.encoding = *encoding;
    }
    a.shared = std::move(*parsed);
    // `delete` without a number is the bulk form. Every other action refuses the range options.
    if (a.action == "delete" && a.operands.empty()) return parseBulk(std::move(a), err);
    for (const char* range : {"--from", "--to", "--desde", "--hasta"})
        if (a.shared.value(range)) {
            usageError(kSyntax, std::string(range) + " es sólo para 'delete' sin número.", err);
            return std::nullopt;
        }
    const bool add = a.action == "add", byNumber = a.action == "show" || a.action == "delete";
    // add takes no operand or one (a file, or "-"); show and delete take exactly one, which must
    // read as an entry number.
    const bool operandsRight = add ? a.operands.size() <= 1 : a.operands.size() == 1;
    if ((!add && !byNumber) || !operandsRight ||
        (byNumber && !entryNumber(QString::fromStdString(a.operands[0])))) {
        usageError(kSyntax, "Acción o argumentos no válidos.", err);
        return std::nullopt;
    }
    return a;
}

int addFrom(EntryCommand& command, const EntryArgs& a, std::ostream& err) {
    std::ifstream file;
    // Standard input is used when no operand is given or it is "-".
    const bool fromStdin = a.operands.empty() || a.operands[0] == "-";
    if (!fromStdin) {
        file.open(a.operands[0]);
        if (!file) {
            err << "No se puede leer " << a.operands[0] << "\n";
            return kExitFailure;
        }
    }
    // The whole input is read before any entry is posted, so an unreadable line saves nothing.
    const auto entries = EntryReader(err, a.encoding).read(fromStdin ? std::cin : file);
    return entries ? command.add(*entries) : kExitFailure;
}

int runAction(const EntryArgs& a, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<jet::Database> db = openDatabase(a.shared, err);
    if (!db) return kExitFailure;
    try {
        EntryCommand command(*db, a, out, err);
        if (a.action == "add") return addFrom(command, a, err);
        if (a.bulk) return command.removeRange(*a.bulk);
        // parse already checked that this operand reads as a number.
        const qint64 number = *entryNumber(QString::fromStdString(a.operands[0]));
        return a.action == "show" ? command.show(number) : command.remove(number);
    } catch (const RetryCancelled& cancelled) {
        err << "Error " << cancelled.error.number() << ": " << cancelled.error.description()
            << "\n";
        return kExitFailure;
    }
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto parsed = parse(args, err);
    if (!parsed) return kExitFailure;
    // Checked before the database is opened: delete without --yes does nothing. With --yes, m_ui
    // answers Yes to the questions that offer it.
    if (parsed->action == "delete" && !parsed->yes) {
        err << "'entry delete' pide confirmación: agregue --yes para hacerlo sin preguntar.\n";
        return kExitFailure;
    }
    return runAction(*parsed, out, err);
}

} // namespace

const Command& entryCommand() {
    static const Command command{"entry", "agrega, muestra o elimina asientos", kUsage, &run};
    return command;
}

// Registers the entry command at namespace scope, like the other command files.
const CommandRegistration kRegistration(entryCommand());

} // namespace zorv::cli
