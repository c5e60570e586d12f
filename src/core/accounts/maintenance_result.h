// What a maintenance operation on the chart of accounts or the entry types came to: done,
// or why not, naming the field the window puts the focus back in.
#pragma once

#include "core/common/interaction.h"

#include <QString>

namespace zorv {

enum class MaintenanceStatus {
    Done,      // the change was written
    Blank,     // the key was blank: nothing written, the caller clears its form
    Declined,  // the user answered No to the confirmation
    Refused,   // a rule refused it; `message` says why
    Cancelled, // the user gave up at the retry question; nothing more to say
};

// `Field` is the enumeration of the fields of one window; `field` is meaningful only
// when the operation was refused.
template <typename Field> struct MaintenanceResult {
    MaintenanceStatus status = MaintenanceStatus::Done;
    Field field{};
    QString message;
    Icon icon = Icon::None;

    static MaintenanceResult done() { return {}; }
    static MaintenanceResult with(MaintenanceStatus status) { return {status, Field{}, {}, {}}; }
    static MaintenanceResult refused(Field field, QString message, Icon icon = Icon::Warning) {
        return {MaintenanceStatus::Refused, field, std::move(message), icon};
    }
    bool ok() const { return status == MaintenanceStatus::Done; }
};

} // namespace zorv
