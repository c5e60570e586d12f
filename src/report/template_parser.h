// Reads report templates (*.Rpt), the text files that describe how a work table prints.
//
// ---------------------------------------------------------------------------------------
// The template format (reference for support staff)
// ---------------------------------------------------------------------------------------
// One statement per line. "#" starts a comment to the end of the line; blank lines are
// ignored. Words are separated by spaces; a text with spaces goes in double quotes ("" for
// a quote inside). Sizes and positions are millimetres with a decimal point ("12.5").
//
// Settings, before the first section:
//   title "Libro Mayor"            name of the report (sheet name of exports)
//   table Informe                  work table read when the caller names none
//   paper A4                       A4, A3, A5, Letter, Legal or Folio
//   orientation portrait           portrait or landscape
//   margins 15 12 15 12            left top right bottom
//   font "DejaVu Sans" 9           family and size in points of every item
//   formula Empresa = ''           a formula the program fills, with its default value
//   sort +Fecha                    record order; + ascending, - descending (repeatable)
//   group 1 on Cuenta              group level 1 starts again when Cuenta changes; the
//                                  records are sorted by the group fields first, unless
//                                  the line ends with "data-order"
//
// Sections, each followed by its items (until the next section line):
//   section report-header          once, at the top of the first page
//   section page-header            at the top of every page
//   section group-header 1         before each group of level 1
//   section detail                 once per record
//   section group-footer 1         after each group of level 1
//   section page-footer            at the bottom of every page
//   section report-footer          once, after the last record
// Options on the section line:
//   height=8                       band height (default: down to its lowest item)
//   hidden                         not printed, unless the program switches it on
//   new-page-before, new-page-after
//   keep-together                  a group header is not left alone at the foot of a page:
//                                  it moves to the next one unless its first detail fits
//   repeat                         a group header printed again on each continued page
//   pages=not-first                page headers and footers: first, not-first, last or
//                                  not-last page only (a footer's space stays reserved)
//   show-if FIELD OP VALUE         printed only when the record's field compares so
//   hide-if FIELD OP VALUE         not printed when it does (OP: = <> < > <= >=;
//                                  VALUE: 'text' or a number)
//
// Items (at= is the top-left corner inside the section, size= width and height):
//   text "Debe" at=120,0 size=25,5
//   field Debe at=120,0 size=25,5 format=amount
//   formula Empresa at=0,0 size=100,6
//   page "Página {page} de {pages}" at=150,0 size=30,5
//   sum Debe scope=report ...      running total of a field: scope=report, page or
//                                  group1, group2 ... (the group of that level)
//   count scope=group1 ...         records counted the same way
//   carried Debe ...               the report total of the field at the end of the
//                                  previous page ("transporte")
//   line at=0,7 to=180,7 width=0.3
//   box at=0,0 size=180,10 width=0.3
// Item options: align=left|center|right, bold, italic, points=8 (font size),
//   format=text|amount|amount:4|integer|date (default by the field's type; amounts print
//   as "1.234,56"), blank-zero (a zero amount prints nothing),
//   pages=first|not-first|last|not-last (which pages print the item).
//
// A formula the program passes as "Empresa = 'Zorv SA'" prints Zorv SA. An item naming a
// field the table lacks, or a formula the template does not declare, is left out and
// reported; so is a line the reader does not understand.
// ---------------------------------------------------------------------------------------
#pragma once

#include "report/template_model.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorv::report {

struct ParsedTemplate {
    ReportTemplate report;
    QStringList warnings; // "línea 12: ..." for each line left out
};

// Parses template text. Never fails: what it cannot read is skipped and reported.
ParsedTemplate parseTemplate(const QString& text);

// Reads and parses a template file; empty when the file cannot be read (`error` says why).
std::optional<ParsedTemplate> readTemplateFile(const QString& path, QString* error);

} // namespace zorv::report
