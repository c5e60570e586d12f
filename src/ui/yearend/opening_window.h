// The opening entry window ("Asiento de apertura"): the list of the other exercises of the
// exercise folder, and Start, which generates the opening entry of the open exercise from
// the chosen one's closing entry; the accounts the new chart lacks are shown in the report
// "Cuentas inexistentes" (AsiAper.Rpt) instead.
#pragma once

#include "core/common/interaction.h"
#include "core/exercise/exercise_services.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace zorv {
class ExerciseContext;
}

namespace zorv::ui {

class ReportViewer;

class OpeningWindow : public QDialog {
    Q_OBJECT
public:
    // `password` opens the exercise files; `viewer` shows the report of missing accounts.
    OpeningWindow(ExerciseContext& context, Interaction& ui, QString password, ReportViewer& viewer,
                  QWidget* parent = nullptr);

    QListWidget* exercises() const { return m_list; }
    QPushButton* startButton() const { return m_start; }

public slots:
    void start();

private:
    void showMissingAccounts();

    ExerciseContext& m_context;
    ExerciseServices m_services;
    Interaction& m_ui;
    QString m_password;
    ReportViewer& m_viewer;
    QListWidget* m_list;
    QPushButton* m_start;
};

} // namespace zorv::ui
