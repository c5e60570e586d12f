// "Plan de cuentas modelo": the Argentine chart for an S.R.L. or S.A. that the program ships
// as data (plan_modelo.txt, compiled in as a resource), loaded into an exercise through the
// chart service so that every rule of the chart applies, with the special accounts of the
// options (accumulated results, R.E.I., exchange differences, the automatic entries).
#pragma once

#include "core/accounts/chart_of_accounts.h"
#include "core/common/interaction.h"
#include "jet/database.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zorv {

struct ModelChart {
    std::vector<Account> accounts; // parents before their children
    // Columns of Opciones and the account each one names.
    std::vector<std::pair<QString, QString>> options;
};

// Reads a chart in the form of plan_modelo.txt: account lines as accountOfLine reads them,
// "Opción<TAB>COLUMNA<TAB>CÓDIGO" lines, "#" comments and blank lines. Nothing, with
// "Línea N: ..." in `error`, at the first line that does not read.
std::optional<ModelChart> parseModelChart(const QString& text, QString* error = nullptr);

// The shipped model chart. Its text is part of the program: a fault in it is a fault of
// the build, which the tests catch, so this throws std::logic_error on one.
const ModelChart& modelChart();

// The window's and the command's question after an exercise was added without inheriting.
QString modelChartQuestion();

// Loads `chart` into the open exercise `db` in one transaction: every account through
// ChartOfAccounts::save (Add), then each option. All or nothing: on the first refusal the
// transaction is undone and its message returned ("Cuenta C: ..."); an engine error or a
// cancelled retry question likewise. Nothing when the chart was loaded.
std::optional<QString> loadModelChart(jet::Database& db, Interaction& ui,
                                      const ModelChart& chart = modelChart());

// The same on the exercise file at `path`, opened with `password`.
std::optional<QString> loadModelChartInto(const QString& path, const QString& password,
                                          Interaction& ui);

} // namespace zorv
