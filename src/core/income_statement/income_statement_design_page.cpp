// The printed income statement design.
#include "core/income_statement/income_statement_design_page.h"

#include "core/income_statement/income_statement_report.h"

namespace zorv {

namespace {

// Every row of the page ends with CR LF, which is the same line ending the income statement page
// uses.
const QString kCrlf = QStringLiteral("\r\n");

// The attributes go in raw right after "<td", so a non-empty value must begin with a space. The
// text is not escaped here, so callers escape names before passing them.
QString cell(const QString& text, const char* attributes = "") {
    return QStringLiteral("<td") + QString::fromLatin1(attributes) + QLatin1Char('>') + text +
           QStringLiteral("</td>");
}

QString conceptRow(const Concept& c) {
    // A level below 1 is shown as 1, so a stored level of 0 or -2 prints as 1. The operation
    // prints RESTA only for '-' and SUMA for anything else.
    const int level = c.level < 1 ? 1 : c.level;
    return QStringLiteral("<tr>") + cell(QString::number(c.code), " align=right") +
           cell(QStringLiteral("<strong>") + c.name.toHtmlEscaped() + QStringLiteral("</strong>")) +
           cell(QString::number(c.position), " align=right") +
           cell(c.operation == QLatin1Char('-') ? QStringLiteral("RESTA")
                                                : QStringLiteral("SUMA")) +
           cell(QString::number(level), " align=right") + QStringLiteral("</tr>") + kCrlf;
}

QString itemRow(const Concept& c, const QString& item, const QString& name) {
    // The item is labelled as a concept above level 1 and as an account at level 1, because only
    // level-1 items are accounts. An empty name prints "(inexistente)".
    const QString kind = c.level > 1 ? QStringLiteral("Concepto ") : QStringLiteral("Cuenta ");
    const QString named = name.isEmpty() ? QStringLiteral("(inexistente)") : name.toHtmlEscaped();
    // The first cell is left empty so the item sits under the description column and spans the
    // remaining four columns.
    return QStringLiteral("<tr>") + cell({}) +
           cell(QStringLiteral("&nbsp;&nbsp;&nbsp;") + kind + item.toHtmlEscaped() +
                    QStringLiteral(" - ") + named,
                " colspan=4") +
           QStringLiteral("</tr>") + kCrlf;
}

} // namespace

std::vector<PrintedConcept> printedDesign(IncomeStatementDesign& design) {
    // The concepts are read once and the same list is handed to every itemName call. Each name is
    // appended in item order, so `names[i]` belongs to `items[i]`.
    const std::vector<Concept> concepts = design.concepts();
    std::vector<PrintedConcept> out;
    for (const Concept& c : concepts) {
        PrintedConcept printed{c, {}};
        for (const QString& item : c.items)
            printed.names << design.itemName(item, c.level, concepts);
        out.push_back(std::move(printed));
    }
    return out;
}

QString designPage(const std::vector<PrintedConcept>& design, const QString& exercise,
                   const QDateTime& made) {
    QString page = QStringLiteral(
        "<HTML><HEAD></HEAD><BODY><CENTER><FONT SIZE=6><STRONG><INS>Diseño del Estado de "
        "Resultados</INS></STRONG></FONT><BR><BR><FONT SIZE=5><STRONG>");
    page += exercise.toHtmlEscaped() + QStringLiteral("</STRONG></FONT></CENTER><BR>") + kCrlf;
    page += QStringLiteral("<TABLE BORDER=1 width=100%>") + kCrlf +
            QStringLiteral("<tr><th>Concepto</th><th>Descripción / Renglones</th><th>Posición</th>"
                           "<th>Operación</th><th>Nivel</th></tr>") +
            kCrlf;
    for (const PrintedConcept& p : design) {
        page += conceptRow(p.stored);
        // Items and names are paired by index. If `names` is shorter, QStringList::value gives an
        // empty string, which itemRow prints as "(inexistente)".
        for (int i = 0; i < p.stored.items.size(); ++i)
            page += itemRow(p.stored, p.stored.items[i], p.names.value(i));
    }
    // pageEnd closes the body and the html element, so nothing may be appended after it.
    return page + QStringLiteral("</TABLE>") + kCrlf + pageEnd(made);
}

} // namespace zorv
