// What the journal needs to know of the chart of accounts and of the entry types: an
// account's name and whether it is postable, an entry type's name and grouping mark.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "jet/database.h"

#include <QString>

#include <optional>
#include <utility>

namespace zorv {

struct AccountInfo {
    QString code;
    QString name;
    bool postable = true; // IMPUTABLE 0 or Null; 1 marks a grouping account
};

struct EntryTypeInfo {
    QString code;
    QString name;
    QString groupMark; // Agrupa: "S" or "N" (Null reads "N")
};

// Reads PlanCuentas and TipoComp of the exercise database. Every value is bound, never
// spliced. Two kinds, by constructor:
//  1. with `ui` (a window's, zorv-cli's): each read follows the retry rule itself and throws
//     RetryCancelled when the user cancels;
//  2. without: a read throws jet::Error, for a service whose own step already runs under the
//     rule (the store, the templates, the posting, the book check).
class ChartLookup {
public:
    explicit ChartLookup(jet::Database& exercise)
        : m_db(exercise) {}
    ChartLookup(jet::Database& exercise, Interaction& ui,
                RetryRule::Clock clock = std::chrono::steady_clock::now)
        : m_db(exercise)
        , m_rule(std::in_place, ui, std::move(clock)) {}

    // The account whose code is `code` trimmed; nothing for a blank or unknown code.
    std::optional<AccountInfo> account(const QString& code) const;
    // The account's name, "" when it does not exist.
    QString accountName(const QString& code) const;
    // The entry type `code` (compared without case, as the engine compares text).
    std::optional<EntryTypeInfo> entryType(const QString& code) const;

private:
    template <typename Read> auto read(Read&& step) const -> decltype(step()) {
        return m_rule ? m_rule->run(std::forward<Read>(step)) : step();
    }

    jet::Database& m_db;
    mutable std::optional<RetryRule> m_rule; // running a step moves the rule's clock on
};

} // namespace zorv
