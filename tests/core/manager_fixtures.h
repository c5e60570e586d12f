// Folders and exercises for the start-up and exercise-manager tests: a data directory with
// Template.mdb, exercises with accounts and entries, a child process that holds a database
// open, and a clock that makes the retry rule ask at once.
#pragma once

#include "core/common/retry.h"
#include "jet/database.h"
#include "support/temp_dir.h"

#include <QString>

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zorv::test {

inline constexpr const char* kPassword = "clave-de-prueba";

QString qPath(const std::string& path);
QString qPassword();

// Opens an exercise database with the test password.
std::unique_ptr<jet::Database> openExercise(const QString& path);

// The exercise database the tests fill: accounts, entries and the last entry number.
//   ExerciseSeed{}.account("1101", "Caja").entry(1, "1101", "4101", 100).lastEntry(1)
class ExerciseSeed {
public:
    ExerciseSeed& account(std::string number, std::string name); // a postable account
    ExerciseSeed& entry(int number, std::string debitAccount, std::string creditAccount,
                        std::int64_t amount);
    ExerciseSeed& lastEntry(int number);
    ExerciseSeed& period(std::string first, std::string last); // "dd/mm/yyyy" or ""
    // Creates the file (which must not exist) with the current schema and the rows.
    void writeTo(const QString& path) const;
    // Adds the rows to an existing exercise.
    void addTo(jet::Database& db) const;

private:
    std::vector<std::string> m_statements;
    std::string m_first = "01/01/2024", m_last = "31/12/2024";
};

// The first column of every row of `sql`, as text.
std::vector<std::string> column(const QString& path, const std::string& sql);

// A clock that moves on ten seconds every time it is read: the retry rule asks at once.
RetryRule::Clock hastyClock();

// A child process that opens a database with jet::Database and keeps it open until this
// object goes (another computer working on the exercise).
class HolderProcess {
public:
    explicit HolderProcess(const QString& path);
    ~HolderProcess();
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;
    bool holding() const { return m_holding; }

private:
    pid_t m_pid = -1;
    int m_release = -1; // closing it lets the child go
    bool m_holding = false;
};

} // namespace zorv::test
