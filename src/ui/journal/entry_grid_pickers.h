// The pickers the entry editor opens from its fields: the account tree, the chart-of-
// accounts window and the entry-type lookup. Kept apart from the editor so that the
// accounts services and the journal services are never included in one file.
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"

#include <QString>

class QWidget;

namespace zorv::ui {

// The account tree; the chosen code, or "".
QString pickAccountCode(const ExerciseServices& exercise, Interaction& ui, QWidget* parent,
                        PickerTexts* texts);
// The chart-of-accounts window, modal, so that a missing account can be added.
void openChartOfAccounts(const ExerciseServices& exercise, Interaction& ui, QWidget* parent,
                         PickerTexts* texts);
// The generic lookup over the entry types (code and name); the chosen code, or "".
QString pickEntryType(const ExerciseServices& exercise, Interaction& ui, QWidget* parent,
                      PickerTexts* texts);

} // namespace zorv::ui
