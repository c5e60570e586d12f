// Fixtures of the report window tests: an exercise with a small chart and a few entries,
// the scratch database and the ledger templates in one program directory, the exercise
// context over them, and the text of a PDF as pdftotext lays it out.
#pragma once

#include "core/exercise/exercise_context.h"
#include "ui/ui_fixtures.h"

#include <QString>

namespace zorv::test {

// Program directory = data root: Archivos/Empresa.mdb, Temporal/Temporal.mdb and the
// *.Rpt files of the source tree's templates folder. Accounts 1 ACTIVO (grouping), 1101
// Caja, 1102 Banco Nacion, 2 PASIVO (grouping), 2101 Proveedores, 4101 Ventas; Caja has
// 1.000,00 before 2024 and moves +200, -50 and -100 in January and February 2024.
class LedgerExercise {
public:
    // `seed`: the folder under tests/data whose seed.sql fills the exercise ("books" for
    // the books' exercise; the accounts above are the ledger's).
    explicit LedgerExercise(const char* seed = "ledger");

    ExerciseContext& context() { return m_context; }
    QString directory() const { return m_data.path(); }
    jet::Database& exercise() { return *m_context.exercise(); }

private:
    DataDirectory m_data;
    ExerciseContext m_context;
};

// The text of a PDF file by `pdftotext -layout`; empty when it cannot be read.
QString pdfText(const QString& path);

} // namespace zorv::test
