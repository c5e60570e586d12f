// The restore window: the restore service, with the main window's exercise let go of while
// its file is replaced.
#include "ui/backup/restore_window.h"

#include "ui/manager/book_review_dialog.h"

#include <QFileInfo>

namespace zorv::ui {

namespace {

// Both paths are made absolute before comparing, so a relative and an absolute spelling of the
// same file match. An empty open path never matches, so nothing is closed when the main window has
// no exercise.
bool sameFile(const QString& a, const QString& b) {
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

RestoreWindow::RestoreWindow(RestoreRequest request, const OpenExercise* open, Interaction& ui,
                             QWidget* parent)
    : BackupDialog({QStringLiteral("frmRestore"), QStringLiteral("Recuperar Backup"),
                    QStringLiteral("RESTORE"), QStringLiteral("&Origen del Backup:")},
                   request.exerciseName, ui, parent)
    , m_request(std::move(request))
    , m_open(open) {}

void RestoreWindow::run() {
    RestoreRequest request = m_request;
    request.source = folder();
    // Stays false unless the restore service calls the release callback and close() agrees.
    // Reopening therefore follows only an actual close, whatever the restore's outcome.
    bool released = false;
    if (m_open && m_open->close && sameFile(m_open->path, request.databasePath))
        request.releaseOwnHandle = [this, &released] { return released = m_open->close(); };
    m_result = ExerciseRestore(ui()).restore(request, progress());
    if (released && m_open->reopen) m_open->reopen();
    // The book check of the backup is shown only when the restore result carries one.
    if (m_result.review) showBookReview(*m_result.review, this);
}

} // namespace zorv::ui
