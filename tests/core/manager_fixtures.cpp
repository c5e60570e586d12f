// Fixtures of the start-up and exercise-manager tests.
#include "manager_fixtures.h"

#include "core/db/exercise_schema.h"
#include "core/db/options.h"
#include "jet/error.h"

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

namespace zorv::test {

QString qPath(const std::string& path) {
    return QString::fromStdString(path);
}
QString qPassword() {
    return QString::fromUtf8(kPassword);
}

// encodeName gives the path in the file system's encoding, so a path with accents reaches jet as
// the system names it.
std::unique_ptr<jet::Database> openExercise(const QString& path) {
    return jet::Database::open(QFile::encodeName(path).toStdString(), {.password = kPassword});
}

// The number and the name are pasted into the SQL text unescaped, so they must hold no single
// quote.
ExerciseSeed& ExerciseSeed::account(std::string number, std::string name) {
    m_statements.push_back("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('" +
                           number + "', '" + name + "', 0)");
    return *this;
}

// Each entry adds one header row and two items, a debit and a credit of the same amount, so it
// balances. entry(1, "1101", "4101", 100) adds three statements.
ExerciseSeed& ExerciseSeed::entry(int number, std::string debitAccount, std::string creditAccount,
                                  std::int64_t amount) {
    const std::string n = std::to_string(number), a = std::to_string(amount);
    m_statements.push_back("INSERT INTO Asientos (Asiento, Detalle) VALUES (" + n + ", 'Asiento " +
                           n + "')");
    m_statements.push_back("INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES (" +
                           n + ", '" + debitAccount + "', " + a + ", 0)");
    m_statements.push_back("INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES (" +
                           n + ", '" + creditAccount + "', 0, " + a + ")");
    return *this;
}

ExerciseSeed& ExerciseSeed::lastEntry(int number) {
    // No WHERE clause, so every Numeros row gets the number.
    m_statements.push_back("UPDATE Numeros SET Asiento = " + std::to_string(number));
    return *this;
}

// Only stored here. addTo writes the dates after the rows.
ExerciseSeed& ExerciseSeed::period(std::string first, std::string last) {
    m_first = std::move(first);
    m_last = std::move(last);
    return *this;
}

void ExerciseSeed::writeTo(const QString& path) const {
    auto db = createExerciseDatabase(path, qPassword());
    addTo(*db);
}

// Runs the statements in the order they were added, then the two dates. An empty date becomes
// Null, and a date that writeOption rejects throws.
void ExerciseSeed::addTo(jet::Database& db) const {
    for (const std::string& sql : m_statements)
        db.execute(sql);
    const std::pair<const char*, const std::string*> dates[] = {{"EjerFecha1", &m_first},
                                                                {"EjerFecha2", &m_last}};
    for (const auto& [option, value] : dates) {
        if (value->empty())
            db.execute(std::string("UPDATE Opciones SET ") + option + " = Null");
        else if (!writeOption(db, QString::fromUtf8(option), QString::fromStdString(*value)))
            throw std::runtime_error("the period could not be written");
    }
}

// Opens its own connection, which closes on return. A Null value reads as "NULL".
std::vector<std::string> column(const QString& path, const std::string& sql) {
    auto db = openExercise(path);
    std::vector<std::string> values;
    for (jet::Cursor rows = db->query(sql); rows.next();) {
        const jet::Value v = rows.value(0);
        values.push_back(v.isNull() ? "NULL" : v.toText());
    }
    return values;
}

// The time point is shared, so every copy of the clock moves the same one forward ten seconds per
// reading.
RetryRule::Clock hastyClock() {
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    return [now] { return *now += std::chrono::seconds(10); };
}

// The child opens the database and sends one status byte on the first pipe, '1' if the open
// succeeded. It then blocks reading the second pipe until the parent closes its write end, and
// exits.
HolderProcess::HolderProcess(const QString& path) {
    const std::string file = QFile::encodeName(path).toStdString();
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
    m_pid = fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        close(ready[0]);
        close(release[1]);
        char status = '0';
        std::unique_ptr<jet::Database> db;
        try {
            db = jet::Database::open(file, {.password = kPassword});
            status = '1';
        } catch (const jet::Error&) {
        }
        (void)!write(ready[1], &status, 1);
        char ignored;
        while (read(release[0], &ignored, 1) > 0) {
        }
        _exit(0); // no destructors or exit handlers of the parent's objects
    }
    close(ready[1]);
    close(release[0]);
    m_release = release[1];
    char status = '0';
    // If the child dies before writing, read returns 0 and holding() is false.
    m_holding = read(ready[0], &status, 1) == 1 && status == '1';
    close(ready[0]);
}

// Closing the release pipe ends the child's read loop, and waitpid then waits until it has exited,
// so the database is closed before the test goes on.
HolderProcess::~HolderProcess() {
    if (m_release >= 0) close(m_release);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

} // namespace zorv::test
