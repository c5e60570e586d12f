// Reading the model chart and loading it through the chart service.
#include "core/model_chart/model_chart.h"

#include "core/accounts/account_lines.h"
#include "core/common/retry.h"
#include "core/db/options.h"
#include "core/journal/transaction_scope.h"
#include "jet/error.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace zorv {

namespace {

// The first field of an option line; it is compared exactly, so its case and accent must match the
// chart's text.
const QString kOptionTag = QStringLiteral("Opción");

// A line of exactly three tab-separated fields that starts with the tag is an option:
// "Opción<TAB>REI<TAB>X" adds the pair (REI, X). Any other line must read as an account. False
// when neither applies, and parseModelChart turns that into the line's error.
bool readLine(const QString& line, ModelChart& chart) {
    const QStringList fields = line.split(u'\t');
    if (fields.size() == 3 && fields[0] == kOptionTag) {
        chart.options.emplace_back(fields[1], fields[2]);
        return true;
    }
    // An option tag with any other number of fields falls through to here and is read as an
    // account line.
    const std::optional<Account> account = accountOfLine(line);
    if (account) chart.accounts.push_back(*account);
    return account.has_value();
}

// Both a missing resource and a line that does not parse are faults of the build, so they throw
// logic_error rather than giving the user a message.
ModelChart readShippedChart() {
    QFile file(QStringLiteral(":/zorv/plan_modelo.txt"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error("the model chart is not among the program's resources");
    QString error;
    std::optional<ModelChart> chart = parseModelChart(QString::fromUtf8(file.readAll()), &error);
    if (!chart) throw std::logic_error("plan_modelo.txt: " + error.toStdString());
    return std::move(*chart);
}

// Every account, then every option; the first refusal's message.
std::optional<QString> writeChart(jet::Database& db, Interaction& ui, const ModelChart& chart) {
    // Accounts are saved in the chart's own order. That order must put parents before their
    // children, because each save is a regular Add through the chart service.
    ChartOfAccounts accounts(db, ui);
    for (const Account& account : chart.accounts) {
        const AccountResult result = accounts.save(account, SaveMode::Add);
        // A cancelled question is checked before the general refusal, so it gets its own message
        // instead of "Cuenta C: ...".
        if (result.status == MaintenanceStatus::Cancelled) return QStringLiteral("Cancelado.");
        if (!result.ok()) return QStringLiteral("Cuenta %1: %2").arg(account.code, result.message);
    }
    // Options are written only after every account was accepted. A write that fails is named by
    // its column.
    for (const auto& [column, code] : chart.options)
        if (!writeOption(db, column, code))
            return QStringLiteral("No se pudo guardar la opción %1.").arg(column);
    return std::nullopt;
}

// Engine errors read as "Error <number>: <description>", the text that both load functions return.
QString engineError(const jet::Error& e) {
    return QStringLiteral("Error %1: %2")
        .arg(e.number())
        .arg(QString::fromStdString(e.description()));
}

} // namespace

// Splits on "\n" and drops one trailing "\r", so files with either line ending read alike. The
// number in the error counts from 1 and includes the skipped blank and comment lines.
std::optional<ModelChart> parseModelChart(const QString& text, QString* error) {
    ModelChart chart;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        // A line of blanks only is skipped. A "#" marks a comment only in the first column.
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        if (!readLine(line, chart)) {
            if (error) *error = QStringLiteral("Línea %1: formato no válido").arg(i + 1);
            return std::nullopt;
        }
    }
    return chart;
}

// The chart is parsed on the first call only. If that throws, the static is left uninitialized and
// the next call tries again.
const ModelChart& modelChart() {
    static const ModelChart chart = readShippedChart();
    return chart;
}

QString modelChartQuestion() {
    return QStringLiteral("¿Desea comenzar con el Plan de cuentas modelo (S.R.L. / S.A.)? Si "
                          "contesta No, el plan de cuentas queda vacío.");
}

// Any return before commit(), whether a refusal or an exception, leaves the transaction undone, so
// the exercise gets either the whole chart or none of it.
std::optional<QString> loadModelChart(jet::Database& db, Interaction& ui, const ModelChart& chart) {
    try {
        TransactionScope transaction(db);
        if (auto refusal = writeChart(db, ui, chart)) return refusal;
        transaction.commit();
        return std::nullopt;
    } catch (const jet::Error& e) {
        return engineError(e);
    } catch (const RetryCancelled&) {
        return QStringLiteral("Cancelado.");
    }
}

// The database is opened only for this load. An error while opening and an engine error during the
// load both come back as engine text, and a cancelled retry is handled inside loadModelChart.
std::optional<QString> loadModelChartInto(const QString& path, const QString& password,
                                          Interaction& ui) {
    try {
        const auto db = jet::Database::open(QFile::encodeName(path).toStdString(),
                                            {.password = password.toStdString()});
        return loadModelChart(*db, ui);
    } catch (const jet::Error& e) {
        return engineError(e);
    }
}

} // namespace zorv
