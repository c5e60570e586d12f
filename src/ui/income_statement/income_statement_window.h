// The income statement report window ("Estado de Resultados"): the period (the exercise's
// by default), the "Asientos Agrupados" option and Print, which evaluates the design, writes
// the page to the data folder and shows it in the HTML window.
#pragma once

#include "core/common/interaction.h"
#include "core/exercise/exercise_services.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;

namespace zorv {
class ExerciseContext;
}

namespace zorv::ui {

class DateField;

class IncomeStatementWindow : public QDialog {
    Q_OBJECT
public:
    // `showPage` shows the written page (the HTML window; tests record it).
    IncomeStatementWindow(ExerciseContext& context, Interaction& ui,
                          std::function<void(const QString& path)> showPage,
                          QWidget* parent = nullptr);

    DateField* fromField() const { return m_from; }
    DateField* toField() const { return m_to; }
    QCheckBox* groupingOption() const { return m_grouping; }
    QPushButton* printButton() const { return m_print; }

public slots:
    void print();

private:
    ExerciseContext& m_context;
    ExerciseServices m_services;
    Interaction& m_ui;
    std::function<void(const QString&)> m_showPage;
    DateField* m_from;
    DateField* m_to;
    QCheckBox* m_grouping;
    QPushButton* m_print;
};

} // namespace zorv::ui
