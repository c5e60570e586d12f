// What windows are given to reach the open exercise: its services, built on request over the
// exercise's databases. A window names the service it needs and never holds a database
// handle, so SQL and transactions stay in src/core (the layering check in tests/layers
// fails a window that includes a header of the SQL layer).
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace jet {
class Database;
}

namespace zorv {

class ExerciseContext;

class ExerciseServices {
public:
    // Over an exercise database and, for the services that fill work tables, the scratch
    // database; both must outlive every service built here.
    explicit ExerciseServices(jet::Database& exercise, jet::Database* scratch = nullptr)
        : m_exercise(&exercise)
        , m_scratch(scratch) {}

    // The services of the exercise open in `context`; nothing while none is open. With
    // `needsScratch`, nothing also while the scratch database is not open.
    static std::optional<ExerciseServices> of(const ExerciseContext& context,
                                              bool needsScratch = false);

    // The same for a window whose factory checked of(context, true): throws
    // std::logic_error when the exercise or the scratch database is not open.
    static ExerciseServices openIn(const ExerciseContext& context);

    // A service over the exercise database: Service(exercise, args...).
    template <typename Service, typename... Args> Service onExercise(Args&&... args) const {
        return Service(*m_exercise, std::forward<Args>(args)...);
    }
    // A service over the scratch database: Service(scratch, args...). Needs the scratch one.
    template <typename Service, typename... Args> Service onScratch(Args&&... args) const {
        return Service(*m_scratch, std::forward<Args>(args)...);
    }
    // A service over both: Service(exercise, scratch, args...). Needs the scratch one.
    template <typename Service, typename... Args> Service onBoth(Args&&... args) const {
        return Service(*m_exercise, *m_scratch, std::forward<Args>(args)...);
    }

    // What `make` reads from the exercise database, for a value a service computes with a
    // free function (ExercisePeriod::fromOptions).
    template <typename Result> Result fromExercise(Result (*make)(jet::Database&)) const {
        return make(*m_exercise);
    }

    // The same on the heap, for a window that makes the service before its widgets.
    template <typename Service, typename... Args>
    std::unique_ptr<Service> makeOnExercise(Args&&... args) const {
        return std::make_unique<Service>(*m_exercise, std::forward<Args>(args)...);
    }

    bool hasScratch() const { return m_scratch != nullptr; }
    // How the exercise file is written (the journal mode in force), for the status bar.
    QString storageMode() const;

private:
    jet::Database* m_exercise;
    jet::Database* m_scratch;
};

} // namespace zorv
