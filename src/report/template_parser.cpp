// The reader of the template text format described in template_parser.h: one statement
// per line, split into words; settings fill the template, section lines open a band and
// item lines fill the last band opened.
#include "report/template_parser.h"

#include "report/template_words.h"

#include <QFile>

namespace zorv::report {

namespace {

class Parser {
public:
    // Splits only at '\n', so a '\r' left by Windows line ends is removed by the trimming in
    // parseLine. m_line holds the 1-based number of the line being read; warn uses it, and it is
    // stored as sourceLine on sections and items. The result is moved out, so a Parser serves one
    // run only.
    ParsedTemplate run(const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            parseLine(lines[i]);
        }
        return std::move(m_result);
    }

private:
    ReportTemplate& report() { return m_result.report; }

    void warn(const QString& what) {
        m_result.warnings << QStringLiteral("línea %1: %2").arg(m_line).arg(what);
    }

    void parseLine(const QString& raw) {
        const QString line = raw.trimmed();
        // A '#' at the start of the trimmed line makes the whole line a comment; a '#' later in
        // the line is handled by splitWords.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) return;
        const std::vector<Word> words = splitWords(line);
        if (words.empty()) return;
        // A "section" line is recognised at any point. Once a section is open, every other line is
        // read as an item of it, including "formula" (a formula item) and any setting word (an
        // unknown item). Settings and formula declarations therefore take effect only before the
        // first section.
        const QString head = words[0].text.toLower();
        if (head == QLatin1String("section"))
            parseSection(words);
        else if (m_section)
            parseItem(words);
        else if (head == QLatin1String("formula"))
            parseFormula(line);
        else
            parseSetting(head, words);
    }

    // Works on the raw line, not on the words, so the default keeps its quotes and inner spaces:
    // "formula Empresa = ''" gives name "Empresa" and value "''". The name runs from after the
    // 7-character keyword up to the first '='; with no '=' the value is empty.
    void parseFormula(const QString& line) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = line.mid(7, eq < 0 ? -1 : eq - 7).trimmed();
        if (name.isEmpty() || name.contains(QLatin1Char(' ')))
            return warn(QStringLiteral("fórmula sin nombre"));
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        report().formulas.push_back({name, value});
    }

    // Each setter returns false when its word count or values do not read, and then changes
    // nothing. That case, like an unknown keyword, gives one warning quoting the first word.
    void parseSetting(const QString& head, const std::vector<Word>& w) {
        const bool ok = head == QLatin1String("title")         ? setTitle(w)
                        : head == QLatin1String("table")       ? setTable(w)
                        : head == QLatin1String("paper")       ? setPaper(w)
                        : head == QLatin1String("orientation") ? setOrientation(w)
                        : head == QLatin1String("margins")     ? setMargins(w)
                        : head == QLatin1String("font")        ? setFont(w)
                        : head == QLatin1String("sort")        ? addSort(w)
                        : head == QLatin1String("group")       ? addGroup(w)
                                                               : false;
        if (!ok) warn(QStringLiteral("no se entiende \"%1\"").arg(w[0].text));
    }

    bool setTitle(const std::vector<Word>& w) {
        // Exactly one word must follow the keyword, so a title with spaces must be quoted: title
        // "Libro Mayor" is two words.
        if (w.size() != 2) return false;
        report().title = w[1].text;
        return true;
    }

    bool setTable(const std::vector<Word>& w) {
        if (w.size() != 2) return false;
        report().table = w[1].text;
        return true;
    }

    bool setPaper(const std::vector<Word>& w) {
        if (w.size() != 2) return false;
        const std::optional<QPageSize::PageSizeId> id = paperByName(w[1].text);
        // The current and the design paper size are both set to the same value.
        if (id) report().page.size = report().page.designSize = *id;
        return id.has_value();
    }

    bool setOrientation(const std::vector<Word>& w) {
        if (w.size() != 2) return false;
        const QString o = w[1].text.toLower();
        if (o != QLatin1String("portrait") && o != QLatin1String("landscape")) return false;
        // The current and the design orientation are both set, as with the paper size.
        report().page.orientation = report().page.designOrientation =
            o == QLatin1String("portrait") ? QPageLayout::Portrait : QPageLayout::Landscape;
        return true;
    }

    bool setMargins(const std::vector<Word>& w) {
        // The keyword is followed by four numbers in left, top, right, bottom order, each at least
        // 0, e.g. "margins 15 12 15 12".
        if (w.size() != 5) return false;
        double m[4];
        for (int i = 0; i < 4; ++i)
            if (!toNumber(w[i + 1].text, m[i]) || m[i] < 0) return false;
        report().page.marginsMm = QMarginsF(m[0], m[1], m[2], m[3]);
        return true;
    }

    bool setFont(const std::vector<Word>& w) {
        double points = 0;
        // "font "DejaVu Sans" 9" gives family DejaVu Sans at 9 points; a zero or negative size is
        // rejected.
        if (w.size() != 3 || !toNumber(w[2].text, points) || points <= 0) return false;
        report().fontFamily = w[1].text;
        report().fontPoints = points;
        return true;
    }

    bool addSort(const std::vector<Word>& w) {
        // The sign is the first character of the single argument: "+Fecha" sorts on Fecha
        // ascending, "-Fecha" descending. A lone sign fails the length check. Sorts keep file
        // order.
        if (w.size() != 2 || w[1].text.size() < 2) return false;
        const QChar sign = w[1].text[0];
        if (sign != QLatin1Char('+') && sign != QLatin1Char('-')) return false;
        report().sorts.push_back({w[1].text.mid(1), sign == QLatin1Char('+')
                                                        ? SortDirection::Ascending
                                                        : SortDirection::Descending});
        return true;
    }

    // group N on FIELD [data-order]; levels come in order 1, 2, 3 ...
    bool addGroup(const std::vector<Word>& w) {
        if (w.size() < 4 || w.size() > 5 || w[2].text.toLower() != QLatin1String("on"))
            return false;
        // toInt gives 0 for a non-number, which is always rejected. Each level must be one more
        // than the count so far: with one group stored, only "group 2" is accepted.
        const int level = w[1].text.toInt();
        if (level != int(report().groups.size()) + 1) return false;
        const bool dataOrder = w.size() == 5;
        if (dataOrder && w[4].text.toLower() != QLatin1String("data-order")) return false;
        report().groups.push_back({level, w[3].text, dataOrder});
        return true;
    }

    void parseSection(const std::vector<Word>& w) {
        // Cleared first, so when the heading is rejected the following lines are not added to the
        // previous section; they are read as settings until the next valid section line.
        m_section = nullptr;
        // Options normally begin at the third word; sectionHeading moves this to the fourth for
        // group bands, whose third word is the level.
        std::size_t next = 2;
        std::optional<Section> section = sectionHeading(w, next);
        if (!section) return warn(QStringLiteral("sección desconocida"));
        section->sourceLine = m_line;
        // An unknown option only warns; the section is still kept. sectionOption may advance i
        // past the three words of a condition.
        for (std::size_t i = next; i < w.size(); ++i)
            if (!sectionOption(*section, w, i))
                warn(QStringLiteral("opción de sección desconocida \"%1\"").arg(w[i].text));
        report().sections.push_back(std::move(*section));
        // The pointer into sections stays valid because sections only grow in this method, and it
        // is reset right after each push.
        m_section = &report().sections.back();
    }

    std::optional<Section> sectionHeading(const std::vector<Word>& w, std::size_t& next) {
        if (w.size() < 2) return std::nullopt;
        const std::optional<SectionKind> kind = sectionKindByName(w[1].text);
        if (!kind) return std::nullopt;
        Section s;
        s.kind = *kind;
        // Only group headers and footers take a level number.
        if (s.kind != SectionKind::GroupHeader && s.kind != SectionKind::GroupFooter) return s;
        if (w.size() < 3) return std::nullopt;
        s.group = w[2].text.toInt();
        next = 3;
        // The level must name a group declared earlier: with two "group" lines, "group-header 3"
        // is rejected, and so is a non-number, which toInt reads as 0.
        if (s.group < 1 || s.group > int(report().groups.size())) return std::nullopt;
        return s;
    }

    bool sectionOption(Section& s, const std::vector<Word>& w, std::size_t& i) {
        // key() is empty for plain and quoted words, so flag words fall through to the checks
        // below. Height has no range check.
        if (w[i].key().toLower() == QLatin1String("height"))
            return toNumber(w[i].value(), s.height);
        if (w[i].key().toLower() == QLatin1String("min-lines")) {
            double lines = 0;
            // "min-lines=2" sets 2; "min-lines=0" and "min-lines=1.5" fail.
            if (!toNumber(w[i].value(), lines) || lines < 1 || lines != int(lines)) return false;
            s.minLines = int(lines);
            return true;
        }
        if (w[i].key().toLower() == QLatin1String("pages")) {
            const std::optional<PageFilter> filter = pageFilterByName(w[i].value());
            if (filter) s.pages = *filter;
            return filter.has_value();
        }
        const QString word = w[i].text.toLower();
        const std::pair<const char*, bool*> flags[] = {
            {"new-page-before", &s.newPageBefore},
            {"new-page-after", &s.newPageAfter},
            {"keep-together", &s.keepTogether},
            {"repeat", &s.repeat},
        };
        for (const auto& [name, flag] : flags)
            if (word == QLatin1String(name)) return *flag = true;
        if (word == QLatin1String("hidden")) {
            s.visible = false;
            return true;
        }
        if (word != QLatin1String("show-if") && word != QLatin1String("hide-if")) return false;
        // show-if and hide-if use the next three words as field, operator and value. If fewer than
        // three words remain, the option is rejected.
        if (i + 3 >= w.size()) return false;
        // The fourth member records whether the value was written in quotes, which tells text from
        // number. The last member is true for show-if and false for hide-if.
        SectionCondition c{w[i + 1].text, w[i + 2].text, w[i + 3].text, w[i + 3].quoted,
                           word == QLatin1String("show-if")};
        // i advances before the operator is checked, so a bad condition still consumes its three
        // words and gives one warning rather than four.
        i += 3;
        if (!isComparison(c.op)) return false;
        s.conditions.push_back(c);
        return true;
    }

    void parseItem(const std::vector<Word>& w) {
        std::optional<ReportItem> item = itemHeading(w);
        if (!item) return warn(QStringLiteral("elemento desconocido \"%1\"").arg(w[0].text));
        item->sourceLine = m_line;
        // Options begin after the name for item kinds that take one.
        const std::size_t first = needsName(item->kind) ? 2 : 1;
        for (std::size_t i = first; i < w.size(); ++i)
            if (!applyItemOption(*item, w[i]))
                warn(QStringLiteral("opción desconocida \"%1\"").arg(w[i].text));
        // m_section is set here, because parseLine calls parseItem only while a section is open.
        m_section->items.push_back(std::move(*item));
    }

    std::optional<ReportItem> itemHeading(const std::vector<Word>& w) {
        const std::optional<ItemKind> kind = itemKindByName(w[0].text);
        if (!kind) return std::nullopt;
        ReportItem item;
        item.kind = *kind;
        if (!needsName(item.kind)) return item;
        // An unquoted second word containing '=' is an option, so "field at=0,0" is rejected for
        // naming nothing. A quoted second word such as text "a=b" is still a name.
        if (w.size() < 2 || (w[1].text.contains(QLatin1Char('=')) && !w[1].quoted))
            return std::nullopt;
        item.name = w[1].text;
        return item;
    }

    ParsedTemplate m_result;
    Section* m_section = nullptr;
    int m_line = 0;
};

} // namespace

ParsedTemplate parseTemplate(const QString& text) {
    // A new Parser for each call, so no state carries over from one template to the next.
    return Parser().run(text);
}

std::optional<ParsedTemplate> readTemplateFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("No se puede abrir el diseño %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // The whole file is decoded as UTF-8. Parsing cannot fail, so a file that opens always gives a
    // value, possibly with warnings.
    return parseTemplate(QString::fromUtf8(file.readAll()));
}

} // namespace zorv::report
