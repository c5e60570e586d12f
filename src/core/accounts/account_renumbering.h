// Account renumbering ("Reenumerar Cuentas"): moves everything that refers to a range of
// accounts (journal lines, entry templates, income-statement concepts, automatic-entry
// designs) onto one destination account, in one transaction, after the user confirms what
// will move. The accounts of the range stay in the chart, without movements.
#pragma once

#include "core/accounts/maintenance_result.h"
#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "jet/database.h"

#include <QString>

namespace zorv {

enum class RenumberField { From, To, Destination };

struct RenumberRequest {
    QString from; // the range, compared as text: "1" to "2" holds "10" and "1999", not "20"
    QString to;
    QString destination;
};

struct RenumberResult {
    MaintenanceResult<RenumberField> outcome;
    int accounts = 0; // accounts of the range
    qint64 lines = 0; // journal lines moved
    // "Cuentas reenumeradas", what the user is told when it is done.
    static QString doneMessage();
    // "Proceso interrumpido. ...": what the user is told after stopping it.
    static QString stoppedMessage();
};

class AccountRenumbering {
public:
    // Every step follows the retry rule through `ui`; a cancel comes back as Cancelled.
    AccountRenumbering(jet::Database& exercise, Interaction& ui);

    // Refused, naming the field, when a code does not exist (string 3180), the range holds
    // no account (3190 "No hay cuentas"), the destination is a grouping account (its lines
    // would post to it) or lies inside the range. Otherwise asks, naming the range, the
    // destination and the number of lines that will move; Yes moves them all:
    //  1. journal lines, automatic-entry designs, template lines and concept accounts of
    //     the range's accounts take the destination;
    //  2. a template that then holds the destination twice on one side, or a concept that
    //     holds it twice, keeps it once.
    // Stopped through the progress between its statements, the transaction is rolled back:
    // Cancelled, nothing moved.
    RenumberResult renumber(const RenumberRequest& request);

    // Progress, and the cancel flag that stops the work, go to `progress` (a window's bar)
    // instead of the Interaction's.
    void reportProgressTo(Progress& progress) { m_progress = &progress; }

private:
    RenumberResult check(const RenumberRequest& request, QString& destination);
    qint64 move(const RenumberRequest& request, const QString& destination);
    void mergeDuplicates(const QString& destination);

    jet::Database& m_db;
    Interaction& m_ui;
    RetryRule m_rule;
    Progress* m_progress;
};

} // namespace zorv
