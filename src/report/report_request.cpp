// Reading the caller's texts (formula assignments, sort fields, section switches) and
// applying them to a parsed template.
#include "report/report_request.h"

namespace zorv::report {

std::optional<FormulaAssignment> parseFormulaAssignment(const QString& slot) {
    const QString text = slot.trimmed();
    // The name ends at the first "=", and the value starts at the first apostrophe anywhere. For
    // example "Total = 5" gives name "Total" and an empty value.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    const qsizetype apostrophe = text.indexOf(QLatin1Char('\''));
    const QString value = apostrophe < 0 ? QString() : text.mid(apostrophe).trimmed();
    return FormulaAssignment{text.left(eq).trimmed(), value};
}

std::optional<SortSpec> parseSortField(const QString& text) {
    const qsizetype brace = text.indexOf(QLatin1Char('{'));
    if (brace < 0) return std::nullopt;
    // The field starts after the dot if there is one, otherwise right after "{", and it runs to
    // "}" or the end. Example: "-{Informe.Fecha}" gives "Fecha" descending, and "{Cuenta" gives
    // "Cuenta" in data order.
    const qsizetype dot = text.indexOf(QLatin1Char('.'), brace);
    const qsizetype close = text.indexOf(QLatin1Char('}'), brace);
    const qsizetype from = dot < 0 ? brace + 1 : dot + 1;
    const qsizetype to = close < 0 ? text.size() : close;
    SortSpec spec{text.mid(from, to - from).trimmed(), SortDirection::DataOrder};
    if (text.startsWith(QLatin1Char('+'))) spec.direction = SortDirection::Ascending;
    if (text.startsWith(QLatin1Char('-'))) spec.direction = SortDirection::Descending;
    return spec;
}

namespace {

std::optional<std::pair<SectionKind, int>> sectionByCode(const QString& code) {
    // Codes are trimmed and case-insensitive. "gh2" gives GroupHeader level 2, while "GF0" and
    // "GFX" name nothing.
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("TITLE")) return std::pair{SectionKind::ReportHeader, 0};
    if (c == QLatin1String("HEADER")) return std::pair{SectionKind::PageHeader, 0};
    if (c == QLatin1String("DETAIL")) return std::pair{SectionKind::Detail, 0};
    if (c == QLatin1String("FOOTER")) return std::pair{SectionKind::PageFooter, 0};
    const bool header = c.startsWith(QLatin1String("GH"));
    if (!header && !c.startsWith(QLatin1String("GF"))) return std::nullopt;
    bool ok = false;
    const int group = c.mid(2).toInt(&ok);
    if (!ok || group < 1) return std::nullopt;
    return std::pair{header ? SectionKind::GroupHeader : SectionKind::GroupFooter, group};
}

// A missing field reads as false, so "GF1;T" shows the footer with no page breaks.
bool isTrue(const QStringList& fields, int i) {
    return i < fields.size() && fields[i].trimmed().toUpper() == QLatin1String("T");
}

} // namespace

std::optional<SectionSwitch> parseSectionSwitch(const QString& text) {
    if (!text.contains(QLatin1Char(';'))) return std::nullopt;
    const QStringList fields = text.split(QLatin1Char(';'));
    const auto section = sectionByCode(fields[0]);
    if (!section) return std::nullopt;
    return SectionSwitch{section->first, section->second, isTrue(fields, 1), isTrue(fields, 2),
                         isTrue(fields, 3)};
}

QString formulaText(const QString& value) {
    const QString v = value.trimmed();
    // Texts shorter than two characters, or not both opened and closed by the same quote, come
    // back trimmed but otherwise unchanged. Example: "'O''Brien'" gives "O'Brien".
    if (v.size() < 2) return v;
    const QChar quote = v.front();
    if ((quote != QLatin1Char('\'') && quote != QLatin1Char('"')) || v.back() != quote) return v;
    return v.mid(1, v.size() - 2).replace(QString(2, quote), QString(quote));
}

// Any other code, 0 included, gives nothing, and the template's paper stays.
std::optional<QPageSize::PageSizeId> paperByCode(int code) {
    switch (code) {
    case 1:
        return QPageSize::Letter;
    case 5:
        return QPageSize::Legal;
    case 8:
        return QPageSize::A3;
    case 9:
        return QPageSize::A4;
    case 11:
        return QPageSize::A5;
    case 14:
        return QPageSize::Folio;
    default:
        return std::nullopt;
    }
}

namespace {

// The column named `name` without regard to case, as the table spells it; "" if none.
QString columnNamed(const QStringList& columns, const QString& name) {
    for (const QString& c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0) return c;
    return {};
}

void applyFormulas(ReportTemplate& report, const QStringList& texts, QStringList& warnings) {
    for (const QString& slot : texts) {
        const std::optional<FormulaAssignment> a = parseFormulaAssignment(slot);
        if (!a) continue;
        FormulaDef* target = nullptr;
        for (FormulaDef& f : report.formulas)
            if (f.name.compare(a->name, Qt::CaseInsensitive) == 0) target = &f;
        if (target)
            target->value = a->value;
        else
            warnings << QStringLiteral("fórmula desconocida: %1").arg(a->name);
    }
}

void applySorts(ReportTemplate& report, const QStringList& texts, const QStringList& columns,
                QStringList& warnings) {
    for (const QString& slot : texts) {
        std::optional<SortSpec> spec = parseSortField(slot);
        if (!spec) continue;
        const QString column = columnNamed(columns, spec->field);
        if (column.isEmpty()) {
            warnings << QStringLiteral("campo de orden desconocido: %1").arg(spec->field);
            continue;
        }
        // The table's own spelling replaces the caller's, and the sort is appended after the
        // template's sorts, so it only breaks their ties.
        spec->field = column;
        report.sorts.push_back(*spec);
    }
}

// Only as many switches as the report has sections are read.
void applySwitches(ReportTemplate& report, const QStringList& texts) {
    // Switches past the section count are dropped even if they name a valid section. A switch is
    // matched by its code, not by its position, and find() takes the first matching section.
    const qsizetype count = std::min<qsizetype>(texts.size(), qsizetype(report.sections.size()));
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<SectionSwitch> s = parseSectionSwitch(texts[i]);
        Section* section = s ? report.find(s->kind, s->group) : nullptr;
        if (!section) continue;
        section->visible = s->visible;
        section->newPageBefore = s->newPageBefore;
        section->newPageAfter = s->newPageAfter;
    }
}

} // namespace

void applyRequest(ReportTemplate& report, const ReportRequest& request, const QStringList& columns,
                  QStringList& warnings) {
    applyFormulas(report, request.formulas, warnings);
    applySorts(report, request.sortFields, columns, warnings);
    applySwitches(report, request.sectionFormats);
    // Any orientation other than 1 or 2 keeps the template's.
    if (request.paperOrientation == 1) report.page.orientation = QPageLayout::Portrait;
    if (request.paperOrientation == 2) report.page.orientation = QPageLayout::Landscape;
    if (const auto size = paperByCode(request.paperSize)) report.page.size = *size;
}

} // namespace zorv::report
