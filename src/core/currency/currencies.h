// The five currencies of an exercise (table Monedas, one row): the first is the one every
// amount is recorded in, the others serve the converted balance and the rate listing.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "jet/database.h"

#include <QString>

#include <array>
#include <optional>

namespace zorv {

inline constexpr int kCurrencyCount = 5;
inline constexpr int kCurrencyNameWidth = 13;

// Moneda1 ... Moneda5; a Null column reads as an empty name (a free slot).
using CurrencyNames = std::array<QString, kCurrencyCount>;

// Reads the names inside the caller's step; all empty without a row. Throws jet::Error.
CurrencyNames readCurrencyNames(jet::Database& exercise);

// Every call runs under the retry rule and throws RetryCancelled on its Cancel.
class Currencies {
public:
    Currencies(jet::Database& exercise, Interaction& ui);

    CurrencyNames names();
    // Writes the five names (the row is added when the table is empty). A name longer
    // than 13 characters is refused: the message, and the 0-based slot it came from.
    struct Refusal {
        int slot;
        QString message;
    };
    std::optional<Refusal> save(const CurrencyNames& names);

private:
    jet::Database& m_db;
    RetryRule m_rule;
};

} // namespace zorv
