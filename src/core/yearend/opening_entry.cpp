// The opening entry: the source's closing entry read through a read-only handle, the checks
// of the accounts and the options against the new exercise, and the entry written in one
// transaction through the entry store.
#include "core/yearend/opening_entry.h"
#include "core/db/field_values.h"

#include "core/common/amount_sums.h"
#include "core/common/formats.h"
#include "core/db/database_file.h"
#include "core/db/work_table.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/entry_store.h"
#include "core/journal/transaction_scope.h"

#include <QFileInfo>

#include <map>
#include <optional>
#include <set>
#include <variant>

namespace zorv {

// One line of the source's closing entry: the account code trimmed, the description as stored, and
// Debe and Haber as exact currency.
struct SourceLine {
    QString account;
    QString description;
    jet::Currency debit;
    jet::Currency credit;
};

// `exists` is false only when the source has no header 9999999, and then `type` is empty and
// `lines` has none. A header without lines still reads as existing, with no lines.
struct SourceClosing {
    bool exists = false;
    QString type;
    std::vector<SourceLine> lines;
};

namespace {

// Returned by generateFrom when readClosing finds no header 9999999 in the source.
const QString kNoClosing = QStringLiteral(
    "La base que Ud. seleccionó no tiene el asiento '9999999', el cual se utiliza como asiento "
    "de cierre, necesario para realizar el asiento de apertura. Recuerde que el número que el "
    "sistema asume como asiento de cierre es el '9999999', y como asiento de apertura el "
    "definido en los parámetros del sistema");
// Given when the entry store reports DuplicateNumber for the opening number.
const QString kDuplicate = QStringLiteral(
    "Ya existe un asiento de apertura creado. Eliminelo para poder crearlo de nuevo");
const QString kWrongNumber = QStringLiteral(
    "El Número del Asiento de Apertura definido en los Parámetros del Sistema es incorrecto");

// Declined and Cancelled outcomes pass no message; every refusal in this file goes through here
// with the Warning icon.
YearEndOutcome outcome(YearEndOutcome::Status status, const QString& message = {},
                       Icon icon = Icon::Warning) {
    YearEndOutcome out;
    out.status = status;
    out.message = message;
    out.icon = icon;
    return out;
}

YearEndOutcome refused(const QString& message) {
    return outcome(YearEndOutcome::Status::Refused, message);
}

// A path that does not resolve has an empty canonical path, so it never matches. Two paths that
// reach one file through links or relative parts do match.
bool sameFile(const QString& a, const QString& b) {
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

SourceClosing readClosing(jet::Database& source) {
    SourceClosing closing;
    // Only the header row decides `exists`; its TComp becomes the opening's entry type.
    jet::Cursor header = source.query("SELECT TComp FROM Asientos WHERE Asiento = 9999999");
    if (!header.next()) return closing;
    closing.exists = true;
    closing.type = textOf(header.value(0)).trimmed();
    // Ordered by Id, so the opening lists the accounts in the order the closing entry was written.
    jet::Cursor c = source.query("SELECT Cuenta, CuenDesc, Debe, Haber FROM Asientos_Items "
                                 "WHERE Asiento = 9999999 ORDER BY Id");
    while (c.next())
        closing.lines.push_back({textOf(c.value(0)).trimmed(), textOf(c.value(1)),
                                 moneyOf(c.value(2)), moneyOf(c.value(3))});
    return closing;
}

// A zero amount becomes empty text, so the store sees nothing on that side; any other amount gets
// four decimals.
QString amountText(jet::Currency c) {
    return c.units == 0 ? QString() : formatNumber(c, 4, QStringLiteral(","), QString());
}

// `number` starts at 1, and `firstDay` stays empty when EjerFecha1 is Null.
struct OpeningOptions {
    QString account; // CuentaAper
    qint64 number = 1;
    std::optional<jet::DateTime> firstDay;
};

// The options the opening needs, or the refusal of the first one that is wrong.
std::variant<OpeningOptions, QString> openingOptions(jet::Database& db) {
    // Only the first row of Opciones is read.
    jet::Cursor c = db.query("SELECT CuentaAper, AsiAper, EjerFecha1 FROM Opciones");
    // With no options row at all, the opening account counts as not set.
    if (!c.next())
        return QStringLiteral("Falta definir la Cuenta de Apertura en los Parámetros del Sistema");
    if (c.value(0).isNull())
        return QStringLiteral(
            "La cuenta definida como Cuenta de Apertura en los Parámetros del Sistema es "
            "incorrecta");
    OpeningOptions options;
    options.account = textOf(c.value(0)).trimmed();
    // The chart is read without an interaction, so nothing is shown from here.
    const ChartLookup chart(db);
    const auto account = chart.account(options.account);
    if (!account)
        return QStringLiteral(
            "La cuenta definida como Cuenta de Apertura en Herramientas \\ Opciones no existe");
    if (!account->postable)
        return QStringLiteral("La cuenta definida como Cuenta de Apertura en Herramientas \\ "
                              "Opciones es una cuenta agrupadora: debe ser imputable");
    // The typed code is replaced by the code the chart returns, and that code is what the
    // balancing line is written on.
    options.account = account->code;
    // An opening entry takes an ordinary number: 0 or blank is the usual 1.
    options.number = c.value(1).isNull() ? 0 : c.value(1).toInt();
    if (options.number == 0) options.number = 1;
    // The number must pass numberFault as an ordinary number, so it cannot take a number that
    // function rejects for ordinary entries.
    if (numberFault(options.number, NumberOwner::Ordinary)) return kWrongNumber;
    if (!c.value(2).isNull()) options.firstDay = c.value(2).toDate();
    return options;
}

} // namespace

// Keys are trimmed and upper-cased, so two codes that differ only by case or spaces share one key,
// and the later row read wins.
std::map<QString, qint64> kindsOf(jet::Database& db) {
    std::map<QString, qint64> kinds;
    jet::Cursor c = db.query("SELECT Numero, Tipo FROM PlanCuentas");
    while (c.next())
        kinds[textOf(c.value(0)).trimmed().toUpper()] =
            c.value(1).isNull() ? 0 : c.value(1).toInt();
    return kinds;
}

// Reads the options under its own retry rule and outside any transaction; a Cancel there escapes
// as RetryCancelled.
std::optional<QString> OpeningEntry::optionsProblem() {
    const auto read = RetryRule(m_ui).run([&] { return openingOptions(m_db); });
    if (const QString* refusal = std::get_if<QString>(&read)) return *refusal;
    return std::nullopt;
}

OpeningEntry::OpeningEntry(jet::Database& exercise, jet::Database& scratch, Interaction& ui,
                           EntryWriter::Today today)
    : m_db(exercise)
    , m_scratch(scratch)
    , m_ui(ui)
    , m_today(std::move(today)) {}

// The checks run in order: a blank name declines before any question, and the same file is refused
// before the user is asked.
YearEndOutcome OpeningEntry::generate(const OpeningSource& source, const std::string& password) {
    if (source.name.trimmed().isEmpty()) return outcome(YearEndOutcome::Status::Declined);
    if (sameFile(source.path, QString::fromStdString(m_db.path())))
        return refused(QStringLiteral(
            "No se puede seleccionar el mismo ejercicio con el que se está trabajando"));
    if (m_ui.ask(QStringLiteral("¿Desea comenzar con el asiento de apertura?"), Buttons::YesNo) !=
        Answer::Yes)
        return outcome(YearEndOutcome::Status::Declined);
    // The source handle lives only until generate returns; everything it gives is copied into
    // SourceClosing.
    std::unique_ptr<jet::Database> opened;
    try {
        opened = openDatabaseFileToRead(source.path.toStdString(), password);
    } catch (const jet::Error& e) {
        return refused(QStringLiteral("No se pudo abrir el ejercicio ") + source.name.trimmed() +
                       QStringLiteral(": ") + QString::fromStdString(e.description()));
    }
    // The busy state wraps the whole generation, and a Cancel from any retry inside still clears
    // it.
    m_ui.setBusy(true);
    YearEndOutcome out;
    try {
        out = generateFrom(*opened);
    } catch (const RetryCancelled&) {
        out = outcome(YearEndOutcome::Status::Cancelled, {}, Icon::None);
    }
    m_ui.setBusy(false);
    return out;
}

// One retry rule serves the three steps; each run repeats only its own step.
YearEndOutcome OpeningEntry::generateFrom(jet::Database& source) {
    RetryRule rule(m_ui);
    const SourceClosing closing = rule.run([&] { return readClosing(source); });
    if (!closing.exists) return refused(kNoClosing);
    YearEndOutcome missing;
    // listMissingAccounts fills `missing` and returns true when any account fails, and that
    // outcome is returned as it is.
    if (rule.run([&] { return listMissingAccounts(closing, missing); })) return missing;
    // The wait message covers only the write, not the read or the account check.
    m_ui.showWait(QStringLiteral("Creando asiento de apertura..."));
    YearEndOutcome out = rule.run([&] { return writeChecked(closing); });
    m_ui.hideWait();
    return out;
}

// The account check: every account of the closing entry must exist in this chart and take
// lines. The codes that do not are written to Informe; true when there is any.
bool OpeningEntry::listMissingAccounts(const SourceClosing& closing, YearEndOutcome& out) {
    const ChartLookup chart(m_db);
    std::set<QString> codes;
    // The refusal is prepared before the loop, but it only counts when the function returns true.
    out = refused(QStringLiteral("A continuación se emitirá un informe con las cuentas "
                                 "contables que requieren ser revisadas antes de generar la "
                                 "apertura"));
    for (const SourceLine& line : closing.lines) {
        const auto account = chart.account(line.account);
        if (account && account->postable) continue;
        // `blocking` gets one entry per offending line, while `codes` keeps each code once for
        // Informe.
        out.blocking.push_back({kClosingEntry, line.account, line.debit - line.credit});
        codes.insert(line.account);
    }
    // The scratch database has its own transaction, separate from the exercise's. Informe is
    // dropped and created again on every call, and left empty when every account passes.
    TransactionScope transaction(m_scratch);
    dropWorkTable(m_scratch, "Informe");
    m_scratch.execute("CREATE TABLE Informe (Numero TEXT(8))");
    for (const QString& code : codes)
        m_scratch.execute("INSERT INTO Informe (Numero) VALUES (?)",
                          {jet::Value::text(code.left(8).toStdString())});
    transaction.commit();
    return !codes.empty();
}

// One transaction: the options, the lines, the save, so that nothing of it is left behind.
YearEndOutcome OpeningEntry::writeChecked(const SourceClosing& closing) {
    // A return before the commit leaves the transaction without committing it.
    TransactionScope transaction(m_db);
    // The options are read again inside the transaction rather than trusting an earlier
    // optionsProblem.
    const auto read = openingOptions(m_db);
    if (const QString* refusal = std::get_if<QString>(&read)) return refused(*refusal);
    const OpeningOptions& options = std::get<OpeningOptions>(read);
    const std::map<QString, qint64> kinds = kindsOf(m_db);
    std::vector<WorkLine> lines;
    jet::Currency debit, credit;
    for (const SourceLine& line : closing.lines) {
        // readClosing already trimmed the account, so only case has to match the keys from
        // kindsOf.
        const auto kind = kinds.find(line.account.toUpper());
        // listMissingAccounts checked the chart earlier in its own read; this check repeats it
        // inside the transaction.
        if (kind == kinds.end())
            return refused(QStringLiteral("La cuenta ") + line.account +
                           QStringLiteral(" no existe en este ejercicio"));
        // Skipped lines add nothing to `debit` or `credit`, so their net amount lands in the
        // balancing line.
        if (kind->second != 0) continue; // a result account: absorbed below
        // The sides swap: the source's Haber goes to the debit column and its Debe to the credit
        // column.
        lines.push_back({line.account,
                         {},
                         {},
                         line.description,
                         amountText(line.credit),
                         amountText(line.debit)});
        // A total that leaves the currency range refuses the opening instead of writing a wrong
        // sum.
        if (!addChecked(debit, line.credit) || !addChecked(credit, line.debit))
            return refused(
                QStringLiteral("El asiento no balancea. No se ha realizado la apertura"));
    }
    // The balancing line goes on the opening account. For example, carried debits of 1000 and
    // credits of 800 make creditSide true and put 200 on the credit side. When the totals are
    // equal, both amount texts are empty.
    if (!closing.lines.empty()) {
        const bool creditSide = credit < debit;
        const jet::Currency rest = creditSide ? debit - credit : credit - debit;
        lines.push_back({options.account,
                         {},
                         {},
                         {},
                         creditSide ? QString() : amountText(rest),
                         creditSide ? amountText(rest) : QString()});
    }
    // EjerFecha1 dates the entry; without it the date comes from `m_today`.
    const jet::DateTime date = options.firstDay ? *options.firstDay : todayBy(m_today);
    const EntryHeader header{options.number, date, QStringLiteral("ASIENTO DE APERTURA"),
                             closing.type, QStringLiteral("N")};
    EntryStore store(m_db, m_ui, m_today);
    // An Add save, so an existing entry with the same number comes back as DuplicateNumber rather
    // than being overwritten.
    const SaveResult saved = store.saveEntry(SaveMode::Add, header, lines);
    if (saved.status == SaveResult::Status::DuplicateNumber) return refused(kDuplicate);
    if (saved.status == SaveResult::Status::Cancelled)
        return outcome(YearEndOutcome::Status::Cancelled, {}, Icon::None);
    if (saved.status == SaveResult::Status::NothingToSave)
        return refused(QStringLiteral("El asiento de cierre no tiene importes que abrir"));
    if (!saved.saved()) return refused(saved.message);
    // The commit comes only after a successful save, so every refusal above leaves the exercise
    // uncommitted.
    transaction.commit();
    YearEndOutcome out =
        outcome(YearEndOutcome::Status::Generated,
                QStringLiteral("El asiento de apertura ha sido creado"), Icon::Information);
    // The number is the one the store saved under, and the line count includes the balancing line.
    out.number = saved.number;
    out.lines = qint64(lines.size());
    return out;
}

} // namespace zorv
