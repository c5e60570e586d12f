// Loading the generated book into an exercise database in a child process.
#include "exercise_book.h"

#include "book_load.h"
#include "book_source.h"
#include "core/db/exercise_schema.h"
#include "jet/database.h"
#include "jet/defaults.h"
#include "jet/error.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace bench {

namespace {

// The book is read and loaded in a forked child, so its memory never counts in the parent's peak
// RSS. The parent only waits and checks the exit status.
void loadExercise(const Options& o, const std::string& path) {
    const std::string bookFile = ensureBookFile(o.generator, o.work, o.lines);
    const pid_t child = fork();
    if (child == 0) {
        try {
            const Book book = readBook(bookFile);
            std::filesystem::remove(path);
            auto db = zorv::createExerciseDatabase(
                QString::fromStdString(path), QString::fromLatin1(jet::kDefaultDatabasePassword));
            db->execute("UPDATE Opciones SET EjerFecha1 = #1/1/2024#, EjerFecha2 = #12/31/2024#");
            loadThroughLayer(*db, book);
            // _exit ends the child without running the parent's atexit handlers or flushing
            // inherited stdio buffers a second time.
            _exit(0);
        } catch (const jet::Error& e) {
            std::fprintf(stderr, "bench: Jet error %d: %s\n", e.number(), e.what());
            _exit(1);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Both a child killed by a signal and a non-zero exit abort the benchmark.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("loading the exercise failed");
}

} // namespace

std::string ensureExercise(const Options& o) {
    std::filesystem::create_directories(o.work);
    const std::string path = o.work + "/exercise_" + std::to_string(o.lines) + ".mdb";
    // The load runs again unless --skip-load is given and the file already exists.
    if (!o.skipLoad || !std::filesystem::exists(path)) loadExercise(o, path);
    return path;
}

jet::DateTime dayOf(int y, int m, int d) {
    return jet::DateTime{daysFromCivil(y, m, d), 0};
}

jet::DateTime lastDayOf(int month) {
    // The last day of a month is the day before the first of the next one. For example, month 2
    // gives 1 March 2024 minus one, which is 29 February. December is handled directly.
    return month == 12 ? dayOf(2024, 12, 31) : jet::DateTime{dayOf(2024, month + 1, 1).days - 1, 0};
}

double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kibibytes on Linux, so one division by 1024 gives MiB.
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace bench
