// The printed journal entry as data: pages of positioned texts and horizontal lines, in
// twips from the top-left corner of the printable area. The printer turns them into device
// units; nothing here draws or measures fonts.
#pragma once

#include "core/journal/work_lines.h"

#include <QString>

#include <vector>

namespace zorv {

struct PrintFont {
    QString family = QStringLiteral("Arial");
    int pointSize = 9;
    bool bold = false;
    bool underline = false;

    bool operator==(const PrintFont&) const = default;
};

// A text whose left edge is at x and whose top is at y. With `alignWidthOf` set, the text is
// right-aligned in a box starting at x as wide as that text in the same font (the amount
// columns use "##########0.00").
struct PrintText {
    int x = 0;
    int y = 0;
    QString text;
    PrintFont font;
    QString alignWidthOf;
};

struct PrintRule {
    int x1 = 0;
    int x2 = 0;
    int y = 0;
};

struct PrintPage {
    std::vector<PrintText> texts;
    std::vector<PrintRule> rules;
};

// What the printed entry shows.
struct EntryPrintData {
    QString exerciseName;
    QString number; // as shown in the number field ("0000012")
    QString date;   // "dd/mm/yyyy"
    QString description;
    QString typeCode;
    QString typeName;
    std::vector<WorkLine> lines; // the work lines, with the account names filled in
};

// The paper, in twips: the printable height (ScaleHeight) and the height of the sheet.
// Lines stop at the printable height less the margin the printer cannot print on.
struct PrintPageSize {
    int printableHeight = 16000;
    int paperHeight = 16838;

    int lastLineY() const { return printableHeight - (paperHeight - printableHeight); }
};

// The reference text of the amount columns and the width of the amounts.
inline const QString kAmountPicture = QStringLiteral("##########0.00");

// Lays the entry out page by page:
//  1. page header: exercise name, "ASIENTO CONTABLE", "Página n"; the number, date and
//     description; a rule; the type; the column heads and a rule;
//  2. each line with a non-blank account, 180 twips apart, starting 400 below the heads;
//  3. a new page (with its header) once a line reaches PrintPageSize::lastLineY();
//  4. a rule and the debit and credit totals of the printed lines, in bold.
// The current print line after a row of text is its top plus the line height of the tallest
// font in it (see printLineHeight), as a printer's cursor moves after printing.
std::vector<PrintPage> layoutEntry(const EntryPrintData& entry, const PrintPageSize& size);

// The height the print cursor moves after a line of text in `pointSize` points: 1.15 times
// the size, in twips.
int printLineHeight(int pointSize);

} // namespace zorv
