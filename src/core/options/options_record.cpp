// The options record by column name.
#include "core/options/options_record.h"

namespace zorv {

namespace {

// The only list of columns and fields. It is a template on the record's constness, so reading
// (optionColumns) and writing (optionField) walk the same columns in the same order. The automatic
// accounts come last, in the order of kAutomaticAccounts.
template <typename Record, typename Visit> void forEachColumn(Record& record, Visit visit) {
    visit(QStringLiteral("EjerFecha1"), record.firstDate);
    visit(QStringLiteral("EjerFecha2"), record.lastDate);
    visit(QStringLiteral("RazonSocial"), record.companyName);
    visit(QStringLiteral("CUIT"), record.cuit);
    visit(QStringLiteral("Domicilio"), record.address);
    visit(QStringLiteral("Localidad"), record.locality);
    visit(QStringLiteral("Provincia"), record.province);
    visit(QStringLiteral("CodPostal"), record.postalCode);
    visit(QStringLiteral("ZorvPath"), record.companionPath);
    visit(QStringLiteral("AsiAper"), record.openingEntry);
    visit(QStringLiteral("CuentaAper"), record.retainedEarningsAccount);
    visit(QStringLiteral("REI"), record.reiAccount);
    visit(QStringLiteral("ADC"), record.adcAccount);
    for (std::size_t i = 0; i < kAutomaticAccounts.size(); ++i)
        visit(QString::fromLatin1(kAutomaticAccounts[i].column), record.automaticAccounts[i]);
}

} // namespace

std::vector<std::pair<QString, QString>> optionColumns(const OptionsRecord& record) {
    std::vector<std::pair<QString, QString>> columns;
    // With a const record the lambda receives const references, and each value is copied into its
    // pair.
    forEachColumn(record, [&](const QString& name, const QString& value) {
        columns.emplace_back(name, value);
    });
    return columns;
}

// Walks every column without stopping early. A match leaves `found` pointing into `record`, valid
// as long as the record lives. An unknown column gives null.
QString* optionField(OptionsRecord& record, const QString& column) {
    QString* found = nullptr;
    forEachColumn(record, [&](const QString& name, QString& value) {
        if (name.compare(column, Qt::CaseInsensitive) == 0) found = &value;
    });
    return found;
}

} // namespace zorv
