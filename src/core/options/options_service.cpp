// Loading, checking and saving the options row, and the look-ups of the Options window.
#include "core/options/options_service.h"

#include "core/options/cuit.h"

#include "core/common/field_rules.h"
#include "core/common/formats.h"
#include "core/common/safe_text.h"
#include "core/db/lookup_query.h"
#include "jet/recordset.h"

#include <QDir>

#include <cmath>

namespace zorv {

namespace {

// The busy pointer for the length of a scope.
class BusyPointer {
public:
    // Sets the busy pointer on construction and clears it in the destructor, so every return and
    // exception in load and save restores it. Copying is deleted, so it is cleared once.
    explicit BusyPointer(Interaction& ui)
        : m_ui(ui) {
        m_ui.setBusy(true);
    }
    ~BusyPointer() { m_ui.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Interaction& m_ui;
};

// Null columns show as `fallback`, for example the eight blanks of an unset account.
QString textOr(const jet::Value& value, const QString& fallback) {
    return value.isNull() ? fallback : QString::fromStdString(value.toText());
}

// A null date shows as the blank mask "  /  /    ".
QString dateText(const jet::Value& value) {
    return value.isNull() ? kBlankDateText : formatDate(value.toDate());
}

jet::Value textValue(const QString& text) {
    return jet::Value::text(text.toStdString());
}

// Text that does not parse as a date, such as the blank mask, is stored as null.
jet::Value dateValue(const QString& text) {
    const std::optional<QDate> date = parseFieldDate(text);
    if (!date) return jet::Value::null();
    return jet::Value::date(*jet::DateTime::fromParts(date->year(), date->month(), date->day()));
}

// The value is truncated toward zero, and zero becomes entry 1: "00000012" stores 12, and "0"
// stores 1.
jet::Value openingEntryValue(const QString& text) {
    const auto number = std::int64_t(std::trunc(numericValue(text)));
    return jet::Value::integer(number == 0 ? 1 : number);
}

} // namespace

OptionsService::OptionsService(jet::Database& db, Interaction& ui, RetryRule::Clock clock)
    : m_db(db)
    , m_ui(ui)
    , m_clock(std::move(clock)) {}

// Works on a copy so that `record` changes only on success. Each retry starts again from the
// caller's record, so fields filled by a failed attempt do not carry over. A cancelled retry
// returns false and leaves `record` untouched.
bool OptionsService::load(OptionsRecord& record) {
    BusyPointer busy(m_ui);
    OptionsRecord read = record;
    try {
        RetryRule(m_ui, m_clock).run([&] {
            read = record;
            readRow(read);
        });
    } catch (const RetryCancelled&) {
        return false;
    }
    record = read;
    return true;
}

// Only the first row of Opciones is read. With no row the record keeps the values it came with,
// for example the blank masks of a default OptionsRecord.
void OptionsService::readRow(OptionsRecord& record) {
    jet::Recordset rows =
        jet::Recordset::open(m_db, "SELECT * FROM Opciones", jet::RecordsetType::Snapshot);
    if (rows.eof()) return;
    for (std::size_t i = 0; i < kAutomaticAccounts.size(); ++i)
        record.automaticAccounts[i] = safeText(rows.field(kAutomaticAccounts[i].column));
    record.firstDate = dateText(rows.field("EjerFecha1"));
    record.lastDate = dateText(rows.field("EjerFecha2"));
    record.reiAccount = textOr(rows.field("REI"), kBlankAccountText);
    record.adcAccount = textOr(rows.field("ADC"), kBlankAccountText);
    record.retainedEarningsAccount = textOr(rows.field("CuentaAper"), kBlankAccountText);
    record.address = textOr(rows.field("Domicilio"), {});
    record.locality = textOr(rows.field("Localidad"), {});
    record.province = textOr(rows.field("Provincia"), {});
    record.postalCode = textOr(rows.field("CodPostal"), {});
    record.cuit = valueOrDefault(textOr(rows.field("CUIT"), {}), kBlankCuitText);
    record.companyName = textOr(rows.field("RazonSocial"), {});
    const jet::Value opening = rows.field("AsiAper");
    // AsiAper is shown padded with zeros to eight places (1 becomes "00000001"), and a null stays
    // empty.
    record.openingEntry = opening.isNull() ? QString() : zeroPadded(textOr(opening, {}), 8);
    record.companionPath = safeText(rows.field("ZorvPath"));
}

// Checks in the window's order and stops at the first problem: first date, second date, their
// order, then the C.U.I.T. The second date must be strictly later, so equal dates are refused too.
std::optional<OptionsProblem> OptionsService::validate(const OptionsRecord& record) {
    const QString wrongDate = QStringLiteral("La fecha es incorrecta");
    const std::optional<QDate> first = parseFieldDate(record.firstDate);
    if (!first) return OptionsProblem{OptionsField::FirstDate, wrongDate};
    const std::optional<QDate> last = parseFieldDate(record.lastDate);
    if (!last) return OptionsProblem{OptionsField::LastDate, wrongDate};
    if (*last <= *first)
        return OptionsProblem{OptionsField::LastDate,
                              QStringLiteral("La segunda fecha no puede ser inferior") +
                                  QStringLiteral(" a la primera fecha del ejercicio")};
    if (cuitIsSet(record.cuit)) // a CUIT nobody typed is not set, and not wrong
        if (auto problem = cuitProblem(record.cuit))
            return OptionsProblem{OptionsField::Cuit, *problem};
    return std::nullopt;
}

// Validation comes before the busy pointer and any database access. `problem` is written on every
// call, and set to nothing when the record is valid.
OptionsService::SaveResult OptionsService::save(const OptionsRecord& record,
                                                std::optional<OptionsProblem>* problem) {
    const std::optional<OptionsProblem> refusal = validate(record);
    if (problem) *problem = refusal;
    if (refusal) return SaveResult::Refused;
    BusyPointer busy(m_ui);
    try {
        // The whole write is retried as one step, and writeRow opens the recordset afresh each
        // time.
        RetryRule(m_ui, m_clock).run([&] { writeRow(record); });
    } catch (const RetryCancelled&) {
        return SaveResult::Cancelled;
    }
    return SaveResult::Saved;
}

// Edits the first row of Opciones, or adds a row when the table is empty.
void OptionsService::writeRow(const OptionsRecord& record) {
    jet::Recordset rows =
        jet::Recordset::open(m_db, "SELECT * FROM Opciones", jet::RecordsetType::Dynaset);
    if (rows.eof())
        rows.addNew();
    else
        rows.edit();
    for (std::size_t i = 0; i < kAutomaticAccounts.size(); ++i)
        rows.setField(kAutomaticAccounts[i].column, textValue(record.automaticAccounts[i]));
    rows.setField("EjerFecha1", dateValue(record.firstDate));
    rows.setField("EjerFecha2", dateValue(record.lastDate));
    rows.setField("REI", textValue(record.reiAccount));
    rows.setField("ADC", textValue(record.adcAccount));
    rows.setField("Domicilio", textValue(record.address));
    rows.setField("Localidad", textValue(record.locality));
    rows.setField("CodPostal", textValue(record.postalCode));
    rows.setField("Provincia", textValue(record.province));
    rows.setField("CuentaAper", textValue(record.retainedEarningsAccount));
    rows.setField("CUIT", textValue(record.cuit));
    rows.setField("RazonSocial", textValue(record.companyName));
    // AsiAper is stored as a number rather than the padded text.
    rows.setField("AsiAper", openingEntryValue(record.openingEntry));
    // ZorvPath is written only when that folder holds SS.mdb. Otherwise the column keeps its
    // stored value.
    if (fileExists(QDir(record.companionPath).filePath(QStringLiteral("SS.mdb"))))
        rows.setField("ZorvPath", textValue(record.companionPath));
    rows.update();
}

namespace {

// Ties a column of Opciones to the field a refusal focuses and to the longest text the column
// takes.
struct ColumnRule {
    const char16_t* column;
    OptionsField field;
    int maxLength;
};

// The typed columns; the eleven automatic accounts are 8-character texts.
const ColumnRule kColumnRules[] = {
    {u"EjerFecha1", OptionsField::FirstDate, 10},
    {u"EjerFecha2", OptionsField::LastDate, 10},
    {u"CUIT", OptionsField::Cuit, 13},
    {u"RazonSocial", OptionsField::CompanyName, 100},
    {u"Domicilio", OptionsField::Address, 100},
    {u"Localidad", OptionsField::Locality, 100},
    {u"Provincia", OptionsField::Province, 2},
    {u"CodPostal", OptionsField::PostalCode, 10},
    {u"ZorvPath", OptionsField::CompanionPath, 255},
    {u"AsiAper", OptionsField::OpeningEntry, 8},
    {u"CuentaAper", OptionsField::RetainedEarningsAccount, 8},
    {u"REI", OptionsField::ReiAccount, 8},
    {u"ADC", OptionsField::AdcAccount, 8},
};

// The lookup ignores case. A column not in the table is taken as an automatic account, with eight
// characters. OptionsField has no member for those accounts, so CompanionPath is the field
// reported.
ColumnRule ruleOf(const QString& column) {
    for (const ColumnRule& rule : kColumnRules)
        if (column.compare(QString::fromUtf16(rule.column), Qt::CaseInsensitive) == 0) return rule;
    return {u"", OptionsField::CompanionPath, 8}; // an automatic account
}

} // namespace

// Sets one field by column name. The value is first brought to the form the window shows and then
// checked for length. On any problem the record is left unchanged, and an unknown column is
// refused with CompanionPath as its field.
std::optional<OptionsProblem>
OptionsService::setOption(OptionsRecord& record, const QString& column, const QString& value) {
    QString* target = optionField(record, column);
    if (!target)
        return OptionsProblem{OptionsField::CompanionPath,
                              QStringLiteral("Opción desconocida: ") + column};
    const ColumnRule rule = ruleOf(column);
    QString text = value;
    switch (rule.field) {
    case OptionsField::FirstDate:
    case OptionsField::LastDate: {
        const std::optional<QDate> date = parseFieldDate(value);
        if (!date) return OptionsProblem{rule.field, QStringLiteral("La fecha es incorrecta")};
        // The stored text is the dd/MM/yyyy form of the window, whatever form parseFieldDate
        // accepted.
        text = date->toString(QStringLiteral("dd/MM/yyyy"));
        break;
    }
    case OptionsField::Cuit: {
        // A value without digits resets the C.U.I.T. to the blank mask instead of being refused.
        if (!cuitIsSet(value)) {
            text = kBlankCuitText; // cleared: not set
            break;
        }
        if (auto problem = cuitProblem(value)) return OptionsProblem{rule.field, *problem};
        // cuitProblem has already accepted the value, so cuitText has a result here, and the
        // stored form always carries its dashes.
        text = *cuitText(value);
        break;
    }
    case OptionsField::Province:
        // An empty province is allowed. Otherwise the upper-cased code must appear in Provincias.
        text = value.trimmed().toUpper();
        if (!text.isEmpty() && !provinceName(text))
            return OptionsProblem{rule.field, QStringLiteral("La Provincia no existe")};
        break;
    case OptionsField::OpeningEntry:
        text = zeroPadded(value, 8);
        break;
    case OptionsField::RetainedEarningsAccount:
    case OptionsField::ReiAccount:
    case OptionsField::AdcAccount:
        // A blank account is allowed and stored as eight blanks. A typed code must be a Numero of
        // PlanCuentas; it is looked up and stored exactly as given, untrimmed.
        if (!value.trimmed().isEmpty() && !accountExists(value))
            return OptionsProblem{rule.field,
                                  QStringLiteral("El código no existe en el plan de cuentas")};
        if (value.trimmed().isEmpty()) text = kBlankAccountText;
        break;
    default:
        break;
    }
    // The length is checked on the normalized text, so a dashed C.U.I.T. of 13 characters fits its
    // column.
    if (text.size() > rule.maxLength)
        return OptionsProblem{
            rule.field, QStringLiteral("El valor supera los %1 caracteres").arg(rule.maxLength)};
    *target = text;
    return std::nullopt;
}

// A cancelled retry question counts as found, so the code passes the check.
bool OptionsService::accountExists(const QString& code) {
    try {
        return RetryRule(m_ui, m_clock).run([&] {
            jet::Cursor rows =
                m_db.query("SELECT Numero FROM PlanCuentas WHERE Numero = ?", {textValue(code)});
            return rows.next();
        });
    } catch (const RetryCancelled&) {
        return true;
    }
}

// Null when the code is not in Provincias or the retry is cancelled, and setOption then refuses
// the province.
std::optional<QString> OptionsService::provinceName(const QString& code) {
    try {
        return RetryRule(m_ui, m_clock).run([&]() -> std::optional<QString> {
            jet::Cursor rows = m_db.query("SELECT Nombre FROM Provincias WHERE Codigo = ?",
                                          {textValue(code.toUpper())});
            if (!rows.next()) return std::nullopt;
            return safeText(rows.value(0));
        });
    } catch (const RetryCancelled&) {
        return std::nullopt;
    }
}

LookupRows OptionsService::provinceRows() {
    return lookupRows("SELECT Codigo, Nombre FROM Provincias ORDER BY Codigo",
                      QStringLiteral("Codigo"));
}

LookupRows OptionsService::accountRows() {
    return lookupRows("SELECT Numero, Nombre FROM PlanCuentas ORDER BY Numero",
                      QStringLiteral("Numero"));
}

// Both look-ups come sorted by their key column. A cancelled retry question gives an empty list.
LookupRows OptionsService::lookupRows(const char* sql, const QString& key) {
    try {
        return RetryRule(m_ui, m_clock).run([&] { return loadLookupRows(m_db, sql, key); });
    } catch (const RetryCancelled&) {
        return {};
    }
}

} // namespace zorv
