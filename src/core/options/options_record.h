// The options of an exercise as the Options window shows them: every value is the text of
// its field (dates "dd/mm/yyyy", the opening entry "00000001", accounts padded to 8
// blanks ...), so the window, the command line and the tests share one shape.
#pragma once

#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace zorv {

// Blank fields as shown.
inline const QString kBlankDateText = QStringLiteral("  /  /    ");
inline const QString kBlankCuitText = QStringLiteral("  -        - ");
inline const QString kBlankAccountText = QStringLiteral("        ");

// The accounts of the automatic entries, in the order saving walks them, with their labels.
struct AutomaticAccount {
    const char* column;
    const char16_t* label;
};
inline constexpr std::array<AutomaticAccount, 11> kAutomaticAccounts{{
    {"CtaCaja", u"Cuenta Caja:"},
    {"CtaBancos", u"Cuenta Bancos:"},
    {"CtaValoresDep", u"Cuenta Valores a Depositar:"},
    {"CtaDeudoresVen", u"Cuenta Deudores por Ventas:"},
    {"CtaVentas", u"Cuenta Ventas:"},
    {"CtaDebitoFis", u"Cuenta Débito Fiscal:"},
    {"CtaCupones", u"Cuenta Cupones a Presentar:"},
    {"CtaTickets", u"Cuenta Tickets a Presentar:"},
    {"CtaMercaderias", u"Cuenta Mercaderías:"},
    {"CtaCMV", u"Cuenta Costo MV:"},
    {"CtaMonedaExt", u"Cuenta Moneda Extranjera:"},
}};

struct OptionsRecord {
    QString firstDate = kBlankDateText; // EjerFecha1
    QString lastDate = kBlankDateText;  // EjerFecha2
    QString cuit = kBlankCuitText;      // CUIT, dashes included; blank: not set
    QString companyName;                // RazonSocial
    QString address;                    // Domicilio
    QString locality;                   // Localidad
    QString province;                   // Provincia, two letters
    QString postalCode;                 // CodPostal
    QString openingEntry;               // AsiAper, "00000001"
    QString retainedEarningsAccount;    // CuentaAper
    QString reiAccount;                 // REI
    QString adcAccount;                 // ADC
    QString companionPath;              // ZorvPath
    std::array<QString, kAutomaticAccounts.size()> automaticAccounts;
};

// The fields a refusal points at.
enum class OptionsField {
    FirstDate,
    LastDate,
    Cuit,
    CompanyName,
    Address,
    Locality,
    Province,
    PostalCode,
    OpeningEntry,
    RetainedEarningsAccount,
    ReiAccount,
    AdcAccount,
    CompanionPath,
};

// Why the options cannot be saved: the field to focus and the message (warning icon).
struct OptionsProblem {
    OptionsField field;
    QString message;
};

// The record's fields by the columns of Opciones they show, in the order of the window
// (the eleven automatic accounts last).
std::vector<std::pair<QString, QString>> optionColumns(const OptionsRecord& record);
// The field of `record` that shows `column` (compared without case), or null.
QString* optionField(OptionsRecord& record, const QString& column);

} // namespace zorv
