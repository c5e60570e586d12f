// The words of the template format: splitting a line into words (quotes kept together)
// and the names of paper sizes, sections, items and their options.
#pragma once

#include "report/template_model.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv::report {

// A word of a template line. `quoted` words came in '...' or "..." (without the quotes in
// `text`); key=value words answer key() and value().
struct Word {
    QString text;
    bool quoted = false;
    QString key() const;
    QString value() const;
};

// Splits at spaces outside quotes; a "#" outside quotes ends the line. A doubled quote
// inside a quoted word stands for one quote.
std::vector<Word> splitWords(const QString& line);

// A number with a decimal point; false when the text is not one.
bool toNumber(const QString& text, double& out);

std::optional<QPageSize::PageSizeId> paperByName(const QString& name);
std::optional<SectionKind> sectionKindByName(const QString& name);
std::optional<ItemKind> itemKindByName(const QString& name);
// Items whose second word is a name (text, field, formula, page pattern, summed field).
bool needsName(ItemKind kind);
bool isComparison(const QString& op);
// "first", "not-first", "last", "not-last", "all".
std::optional<PageFilter> pageFilterByName(const QString& name);

// Applies one option word ("at=10,5", "bold", "format=amount") to an item; false when
// the word is not an option of items or its value does not read.
bool applyItemOption(ReportItem& item, const Word& word);

} // namespace zorv::report
