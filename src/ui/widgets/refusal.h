// How a window answers a service's refusal: its message with its icon, then the focus in
// the field the user must correct.
#pragma once

#include "core/accounts/maintenance_result.h"

#include <QWidget>

namespace zorv::ui {

// Shows a refused result and focuses `field` (when given); other results need nothing.
template <typename Field>
void showRefusal(Interaction& ui, const MaintenanceResult<Field>& result, QWidget* field) {
    if (result.status != MaintenanceStatus::Refused) return;
    ui.message(result.message, result.icon);
    if (field) field->setFocus(Qt::OtherFocusReason);
}

} // namespace zorv::ui
