// The R.E.I. entry (asiento de R.E.I., number 9999998): each adjustable account carried
// from its recorded to its adjusted balance against the R.E.I. account of the options,
// dated the last day of the period. The adjustment is the adjusted balance's, over every
// adjustable account whatever range a report would print, and the whole entry is written
// in one transaction through the entry store, which checks again that it balances and
// that every account exists and is postable.
#pragma once

#include "core/common/interaction.h"
#include "core/journal/work_lines.h"
#include "core/reports/adjusted_balance.h"

#include <QString>

#include <vector>

namespace jet {
class Database;
}

namespace zorv {

struct ReiResult {
    enum class Status {
        Generated, // the entry is in the book: `lines` are its lines
        Refused,   // nothing written: `message` says why
        Cancelled, // the user cancelled at the retry question: nothing written
    };
    Status status = Status::Refused;
    QString message;
    Icon icon = Icon::Warning;
    std::vector<WorkLine> lines;
};

class ReiEntry {
public:
    // Everything must outlive the object.
    ReiEntry(jet::Database& exercise, Interaction& ui);

    // Refused, writing nothing, when: the options name no R.E.I. account, or it is missing
    // or a grouping account; entry 9999998 exists; no account is adjustable; an index is
    // missing; every difference is 0; the store refuses the entry. Shows nothing itself.
    ReiResult generate(const AdjustedRequest& request);

    // "Asiento R.E.I. 9999998 generado".
    static QString generatedMessage();

private:
    ReiResult build(const AdjustedRequest& request);

    jet::Database& m_db;
    Interaction& m_ui;
};

} // namespace zorv
