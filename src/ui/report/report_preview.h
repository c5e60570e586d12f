// The engine-preview channel: the one way every report hands its work table to the viewer,
// setting the viewer's properties in the order the reports always have (formulas cleared,
// title, window, data file, template, formulas, destination) and then showing it.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace zorv {
class ExerciseContext;
struct ReportHandOff;
} // namespace zorv

namespace zorv::ui {

class ReportViewer;

struct ReportPreview {
    QString title;        // the viewer's caption
    QString templatePath; // full path of the .Rpt file
    QString scratchPath;  // the database that holds the work table
    QString tableName = QStringLiteral("Informe");
    // Formula assignments from slot 0 on; slot 0 is always "Empresa = '<exercise>'".
    QStringList formulas;
    // The slots cleared first (some reports keep slot 0 and clear only 1 to 30).
    int firstClearedSlot = 0;
    int lastClearedSlot = 50;
};

// "Empresa = '<exercise name>'": formula 0 of every report.
QString companyFormula(const QString& exerciseName);
// The template `fileName` in `directory`.
QString templatePathIn(const QString& directory, const QString& fileName);
// The screen's size in twips, as the window size the viewer is given.
QSize screenSizeInTwips();

// Sets the viewer up for `preview` and shows it modal; returns when the user closes it.
// The viewer's own init() runs first, so nothing of a previous report remains.
void showReportPreview(ReportViewer& viewer, const ReportPreview& preview);
// The same for a built report of the exercise of `context`: its title, its template in
// the folder it names, the scratch database of `context`, its formulas.
void showBuiltReport(ReportViewer& viewer, const ExerciseContext& context,
                     const ReportHandOff& handOff);

} // namespace zorv::ui
