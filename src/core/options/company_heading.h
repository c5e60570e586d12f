// The company line at the head of every legal book: the razón social and C.U.I.T. from the
// options when they are set, the exercise's name otherwise.
#pragma once

#include "core/exercise/exercise_context.h"
#include "jet/database.h"

#include <QString>

namespace zorv {

// "Distribuidora Demo S.R.L. - C.U.I.T. 30-71234567-1"; the razón social alone when the
// C.U.I.T. is blank; `exerciseName` when the razón social is blank.
QString companyHeading(const QString& companyName, const QString& cuit,
                       const QString& exerciseName);

// The same from the options of the open exercise (RazonSocial, CUIT). An exercise whose
// options cannot be read is headed by its name.
QString companyHeading(jet::Database& exercise, const QString& exerciseName);

// The same for the exercise open in `context`; its name when none is open.
QString companyHeading(const ExerciseContext& context);

} // namespace zorv
