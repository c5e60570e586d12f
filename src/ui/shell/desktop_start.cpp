// Start-up in the order the program has always followed; each step's work is a service's.
#include "ui/shell/desktop_start.h"

#include "core/exercise/regional_check.h"
#include "core/manager/exercise_manager.h"
#include "ui/manager/book_review_dialog.h"
#include "ui/manager/exercise_manager_window.h"
#include "ui/shell/main_window.h"
#include "ui/shell/status_strip.h"

#include <QApplication>
#include <QDate>

namespace zorv::ui {

int runDesktop(DesktopParts parts) {
    if (!checkRegionalFormatsAndWarn(parts.settings, QDate::currentDate(), parts.ui)) return 1;
    parts.startup.locateDataDirectory();
    ExerciseManager manager({parts.context.dataDirectory(),
                             parts.settings.databasePassword(),
                             {},
                             bookReviewPresenter()},
                            parts.ui);
    MainWindow* shell = nullptr; // once it exists, a restore may replace its exercise
    auto pick = [&](QWidget* parent) {
        const OpenExercise open = shell ? shell->currentExercise() : OpenExercise{};
        return pickExercise(manager, parts.ui, parts.context.pickerTexts(), parent,
                            open.path.isEmpty() ? nullptr : &open);
    };

    const std::optional<QString> chosen = pick(nullptr);
    if (!chosen) return 0;
    const StartupResult opened = parts.startup.openAtStart(*chosen);
    if (opened.endProgram) return 1;

    MainWindow window(
        {parts.context, parts.ui, parts.settings, parts.windows, pick,
         [&](const QString& name) { return !parts.startup.changeExercise(name).endProgram; }});
    shell = &window;
    parts.ui.setParentWindow(&window);
    parts.ui.progress().setBar(window.statusStrip()->progressBar());
    window.showMaximized();
    if (opened.bookReview) showBookReview(*opened.bookReview, &window);
    const int code = QApplication::exec();
    parts.ui.setParentWindow(nullptr);
    shell = nullptr;
    return code;
}

} // namespace zorv::ui
