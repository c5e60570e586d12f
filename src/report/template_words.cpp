// The vocabulary of the template format: word splitting and the tables of names.
#include "report/template_words.h"

#include <QStringList>

#include <utility>

namespace zorv::report {

// Quoted words never have a key, so a quoted "a=b" stays plain text. The key is everything before
// the first '=': "format=amount:4" gives "format".
QString Word::key() const {
    if (quoted) return {};
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : text.left(eq);
}

// Everything after the first '=', e.g. "at=10,5" gives "10,5". Quoting is not checked here;
// callers test key() first.
QString Word::value() const {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : text.mid(eq + 1);
}

namespace {

bool isQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Reads a quoted word starting at the quote `line[i]`; leaves `i` after the closing quote.
QString readQuoted(const QString& line, qsizetype& i) {
    // The opening character decides which quote closes the word, so a '...' word may hold '"'
    // freely. A doubled quote gives one quote: "Say ""hi""" reads as Say "hi". With no closing
    // quote the word runs to the end of the line.
    const QChar quote = line[i++];
    QString text;
    while (i < line.size()) {
        if (line[i] != quote) {
            text += line[i++];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == quote) {
            text += quote;
            i += 2;
            continue;
        }
        ++i;
        break;
    }
    return text;
}

} // namespace

std::vector<Word> splitWords(const QString& line) {
    std::vector<Word> words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        // '#' ends the line only at the start of a word; inside a word, as in a#b, it is kept.
        if (line[i] == QLatin1Char('#')) break;
        if (isQuote(line[i])) {
            words.push_back({readQuoted(line, i), true});
            continue;
        }
        Word w;
        while (i < line.size() && !line[i].isSpace()) {
            // A quote right after '=' starts a quoted value joined to its key: x="a b" gives one
            // unquoted word x=a b whose key() still works. A quote elsewhere in a word is kept as
            // a literal character.
            if (isQuote(line[i]) && w.text.endsWith(QLatin1Char('=')))
                w.text += readQuoted(line, i);
            else
                w.text += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

bool toNumber(const QString& text, double& out) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok) out = v;
    return ok;
}

namespace {

template <typename T, std::size_t N>
std::optional<T> lookUp(const std::pair<const char*, T> (&table)[N], const QString& name) {
    // Matching ignores case because the name is lowered and every table entry is lower-case.
    const QString folded = name.toLower();
    for (const auto& [text, value] : table)
        if (folded == QLatin1String(text)) return value;
    return std::nullopt;
}

bool readPair(const QString& text, double& a, double& b) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Needs exactly two comma-separated numbers: "120,0" reads, while "120" and "1,2,3" fail.
    return parts.size() == 2 && toNumber(parts[0], a) && toNumber(parts[1], b);
}

bool applyFormat(FieldFormat& format, const QString& text) {
    // split always yields at least one part, so parts[0] exists even for empty text.
    const QStringList parts = text.toLower().split(QLatin1Char(':'));
    const std::pair<const char*, FieldFormat::Kind> kinds[] = {
        {"text", FieldFormat::Text},       {"amount", FieldFormat::Amount},
        {"integer", FieldFormat::Integer}, {"date", FieldFormat::Date},
        {"default", FieldFormat::Default},
    };
    const std::optional<FieldFormat::Kind> kind = lookUp(kinds, parts[0]);
    if (!kind || parts.size() > 2) return false;
    format.kind = *kind;
    // A decimals suffix is accepted only for amount, and only from 0 to 4: "amount:4" passes,
    // while "amount:5" and "integer:2" fail.
    if (parts.size() == 1) return true;
    bool ok = false;
    format.decimals = parts[1].toInt(&ok);
    return ok && *kind == FieldFormat::Amount && format.decimals >= 0 && format.decimals <= 4;
}

bool applyScope(ReportItem& item, const QString& text) {
    const QString scope = text.toLower();
    if (scope == QLatin1String("report"))
        item.scope = SumScope::Report;
    else if (scope == QLatin1String("page"))
        item.scope = SumScope::Page;
    else if (!scope.startsWith(QLatin1String("group")))
        return false;
    else {
        item.scope = SumScope::Group;
        // The level is the number after "group": "group2" gives 2. "group" or "groupx" gives 0 and
        // fails. The level is not checked against the declared groups here.
        item.groupLevel = scope.mid(5).toInt();
        return item.groupLevel > 0;
    }
    return true;
}

bool applyPlace(ReportItem& item, const QString& key, const QString& value) {
    double a = 0, b = 0;
    if (!readPair(value, a, b)) return false;
    // For a line, at= moves only the start point and leaves the end set by to=. For other items
    // at= moves the whole rectangle and keeps its size, so at= and size= may come in either order.
    if (key == QLatin1String("at") && item.kind == ItemKind::Line)
        item.rect.setTopLeft({a, b});
    else if (key == QLatin1String("at"))
        item.rect.moveTopLeft({a, b});
    else if (key == QLatin1String("size"))
        item.rect.setSize({a, b});
    else
        item.rect.setBottomRight({a, b});
    // A negative coordinate makes the option fail.
    return a >= 0 && b >= 0;
}

bool applyKeyed(ReportItem& item, const QString& key, const QString& value) {
    if (key == QLatin1String("at") || key == QLatin1String("size") || key == QLatin1String("to"))
        return applyPlace(item, key, value);
    if (key == QLatin1String("format")) return applyFormat(item.format, value);
    if (key == QLatin1String("scope")) return applyScope(item, value);
    if (key == QLatin1String("points")) return toNumber(value, item.points) && item.points > 0;
    // The line width has no range check.
    if (key == QLatin1String("width")) return toNumber(value, item.lineWidth);
    static const std::pair<const char*, Align> aligns[] = {
        {"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}};
    if (key == QLatin1String("align")) {
        const std::optional<Align> a = lookUp(aligns, value);
        if (a) item.align = *a;
        return a.has_value();
    }
    // Any key not handled above is unknown.
    if (key != QLatin1String("pages")) return false;
    const std::optional<PageFilter> p = pageFilterByName(value);
    if (p) item.pages = *p;
    return p.has_value();
}

} // namespace

std::optional<QPageSize::PageSizeId> paperByName(const QString& name) {
    static const std::pair<const char*, QPageSize::PageSizeId> papers[] = {
        {"a4", QPageSize::A4},         {"a3", QPageSize::A3},       {"a5", QPageSize::A5},
        {"letter", QPageSize::Letter}, {"legal", QPageSize::Legal}, {"folio", QPageSize::Folio},
    };
    return lookUp(papers, name);
}

std::optional<SectionKind> sectionKindByName(const QString& name) {
    static const std::pair<const char*, SectionKind> kinds[] = {
        {"report-header", SectionKind::ReportHeader}, {"page-header", SectionKind::PageHeader},
        {"group-header", SectionKind::GroupHeader},   {"detail", SectionKind::Detail},
        {"group-footer", SectionKind::GroupFooter},   {"page-footer", SectionKind::PageFooter},
        {"report-footer", SectionKind::ReportFooter},
    };
    return lookUp(kinds, name);
}

std::optional<ItemKind> itemKindByName(const QString& name) {
    static const std::pair<const char*, ItemKind> kinds[] = {
        {"text", ItemKind::Text},       {"field", ItemKind::Field}, {"formula", ItemKind::Formula},
        {"page", ItemKind::PageNumber}, {"sum", ItemKind::Sum},     {"count", ItemKind::Count},
        {"carried", ItemKind::Carried}, {"line", ItemKind::Line},   {"box", ItemKind::Box},
    };
    return lookUp(kinds, name);
}

bool needsName(ItemKind kind) {
    // Lines, boxes and counts take no name; every other kind reads its second word as the name.
    return kind != ItemKind::Line && kind != ItemKind::Box && kind != ItemKind::Count;
}

std::optional<PageFilter> pageFilterByName(const QString& name) {
    static const std::pair<const char*, PageFilter> filters[] = {
        {"all", PageFilter::All},
        {"first", PageFilter::FirstPage},
        {"not-first", PageFilter::NotFirstPage},
        {"last", PageFilter::LastPage},
        {"not-last", PageFilter::NotLastPage}};
    return lookUp(filters, name);
}

bool isComparison(const QString& op) {
    // Only exact matches pass, so an operator with extra characters fails.
    static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
    for (const char* o : ops)
        if (op == QLatin1String(o)) return true;
    return false;
}

bool applyItemOption(ReportItem& item, const Word& word) {
    const QString key = word.key().toLower();
    // The key is lowered, but the value keeps its case.
    if (!key.isEmpty()) return applyKeyed(item, key, word.value());
    const QString flag = word.text.toLower();
    // A quoted word without a key is never a flag, so a quoted "bold" fails.
    if (word.quoted) return false;
    // Each assignment yields true, which reports the flag as read.
    if (flag == QLatin1String("bold")) return item.bold = true;
    if (flag == QLatin1String("italic")) return item.italic = true;
    if (flag == QLatin1String("stretch")) return item.stretch = true;
    if (flag == QLatin1String("blank-zero")) return item.format.blankZero = true;
    return false;
}

} // namespace zorv::report
