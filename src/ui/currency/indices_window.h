// The inflation indices window ("Índices de Inflacion"): a year as the key, its twelve
// months below, on the maintenance pattern (add a new year, view/modify/delete a stored
// one). A month without an index shows 0 and is stored as 0, which every lookup reads as
// missing.
#pragma once

#include "core/currency/inflation_indices.h"
#include "ui/widgets/maintenance_window.h"

#include <array>

#include <QLineEdit>

namespace zorv {
class ExerciseServices;
}

namespace zorv::ui {

class IndicesWindow : public MaintenanceWindow {
    Q_OBJECT
public:
    IndicesWindow(const ExerciseServices& services, Interaction& ui, QWidget* parent = nullptr);

    QLineEdit* monthBox(int month) const { return m_months[std::size_t(month - 1)]; }

protected:
    bool loadRecord(const QString& key) override;
    void clearRecord() override;
    // A year that is not one, or a month that is not a number, is refused with its message
    // and the focus; nothing is written.
    SaveOutcome saveRecord() override;
    bool deleteRecord() override;
    QWidget* firstInput() const override { return m_months[0]; }

private:
    InflationIndices m_indices;
    std::array<QLineEdit*, 12> m_months{};
};

} // namespace zorv::ui
