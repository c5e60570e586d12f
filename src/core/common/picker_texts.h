// The three texts that carry the input and output of the modal pickers (lookup,
// exercise manager, account tree, entry search, calendar, input box). Each is written
// just before a picker opens and read just after it closes.
#pragma once

#include <QString>

namespace zorv {

struct PickerTexts {
    QString dialogResult;    // the picker's input (a query, a current name), then its choice
    QString lookupKeyColumn; // the column the generic lookup returns, then the input box's answer
    QString calendarResult;  // the chosen date "dd/mm/yyyy", or empty
};

} // namespace zorv
