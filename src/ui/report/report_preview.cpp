// The preview channel's fixed order of properties.
#include "ui/report/report_preview.h"

#include "core/exercise/exercise_context.h"
#include "core/reports/report_build.h"
#include "ui/report/report_viewer.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace zorv::ui {

namespace {
constexpr int kTwipsPerPixel = 15; // 1440 twips an inch at 96 pixels an inch
}

QString companyFormula(const QString& exerciseName) {
    // The name is inserted as it stands, e.g. "Demo" gives "Empresa = 'Demo'".
    return QStringLiteral("Empresa = '") + exerciseName + u'\'';
}

QString templatePathIn(const QString& directory, const QString& fileName) {
    // "C:/rep" and "Mayor.rpt" give "C:/rep/Mayor.rpt"; a directory already ending in '/' gets no
    // second one, and an empty directory leaves the bare file name.
    if (directory.isEmpty() || directory.endsWith(u'/')) return directory + fileName;
    return directory + u'/' + fileName;
}

QSize screenSizeInTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A 1920 by 1080 screen gives 28800 by 16200 twips; with no primary screen the size is
    // invalid, -1 by -1.
    return screen ? screen->geometry().size() * kTwipsPerPixel : QSize();
}

void showReportPreview(ReportViewer& viewer, const ReportPreview& preview) {
    viewer.init();
    viewer.setTableName(preview.tableName);
    ViewerTextSlots& texts = viewer.textSlots();
    // The cleared range is clipped to the slot array: a negative first slot starts at 0 and a last
    // slot past the end stops at the final slot.
    const int last = std::min(preview.lastClearedSlot, int(texts.formulas.size()) - 1);
    for (int i = std::max(0, preview.firstClearedSlot); i <= last; ++i)
        texts.formulas[std::size_t(i)].clear();
    texts.windowTitle = preview.title;
    const QSize screen = screenSizeInTwips();
    viewer.setWindowTop(0);
    viewer.setWindowLeft(0);
    viewer.setWindowHeight(screen.height());
    viewer.setWindowWidth(screen.width());
    texts.dataFile = preview.scratchPath;
    viewer.setReportFileName(preview.templatePath);
    // Formulas beyond the number of slots are dropped without notice.
    for (int i = 0; i < preview.formulas.size() && i < int(texts.formulas.size()); ++i)
        texts.formulas[std::size_t(i)] = preview.formulas[i];
    texts.destination = QStringLiteral("0");
    viewer.printReport();
}

void showBuiltReport(ReportViewer& viewer, const ExerciseContext& context,
                     const ReportHandOff& handOff) {
    ReportPreview preview;
    preview.title = handOff.title;
    preview.templatePath = templatePathOf(handOff, context);
    preview.scratchPath = context.scratchPath();
    preview.formulas = handOff.formulas;
    // The viewer is set up and shown through the same ordered path as any other preview.
    showReportPreview(viewer, preview);
}

} // namespace zorv::ui
