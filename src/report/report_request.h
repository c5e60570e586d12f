// What a caller asks of a report run, as the viewer's slots carry it: the template and the
// work table, formula assignments, sort fields, section switches, a selection formula,
// orientation and paper size; and how each of those texts is read.
#pragma once

#include "report/template_model.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace zorv::report {

struct ReportRequest {
    QString templatePath;
    QString databasePath;       // the scratch database
    std::string password;       // of that database
    QString tableName;          // "" : the template's table, else "Informe"
    QStringList formulas;       // "Empresa = 'Zorv SA'"; empty slots and slots without "=" ignored
    QStringList sortFields;     // "+{Informe.Cuenta}"
    QStringList sectionFormats; // "GF1;T;F;T"
    QString selectionFormula;   // "{Informe.Cuenta} = '1101'", or ""
    int paperOrientation = 0;   // 1 portrait, 2 landscape, 0 the template's
    int paperSize = 0;          // printer paper code (9 A4, 1 Letter ...), 0 the template's
};

// "Titulo = 'Balance'" -> name "Titulo", value "'Balance'": the name is the text before the
// first "=", the value everything from the first apostrophe on, both trimmed. Empty when
// the text has no "=".
struct FormulaAssignment {
    QString name;
    QString value;
};
std::optional<FormulaAssignment> parseFormulaAssignment(const QString& text);

// "+{Informe.Cuenta}" -> Cuenta ascending; "-" descending; any other first character keeps
// the data order. Empty when the text has no "{".
std::optional<SortSpec> parseSortField(const QString& text);

// "GF1;T;F;T": the section named by the code shown or hidden, with new page before and
// after. Empty when the text has no ";" or names no section of the report.
struct SectionSwitch {
    SectionKind kind = SectionKind::Detail;
    int group = 0;
    bool visible = true;
    bool newPageBefore = false;
    bool newPageAfter = false;
};
std::optional<SectionSwitch> parseSectionSwitch(const QString& text);

// The text a formula's value prints as: a literal in apostrophes or double quotes loses
// them (a doubled quote inside stands for one); anything else prints as it is.
QString formulaText(const QString& value);

// The printer paper code of the callers (9 A4, 1 Letter, 5 Legal, 8 A3, 11 A5, 14 Folio).
std::optional<QPageSize::PageSizeId> paperByCode(int code);

// Applies the request to the template: formula values, sort fields after the template's,
// section switches, selection-independent page settings. What does not apply (a formula
// or sort field the template or table lacks) is added to `warnings`. `columns` are the
// table's fields.
void applyRequest(ReportTemplate& report, const ReportRequest& request, const QStringList& columns,
                  QStringList& warnings);

} // namespace zorv::report
