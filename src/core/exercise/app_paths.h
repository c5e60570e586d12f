// The program directory and the files and folders the program keeps in it: Bases.ini, the
// scratch database, and the folders for exercises, exported reports and history.
#pragma once

#include <QString>

namespace zorv {

// Where the program directory comes from. Empty fields are looked up (the environment,
// the running executable, the user's home), so tests can pin each one down.
struct ProgramDirectorySources {
    QString zorvHome;            // the ZORV_HOME environment variable
    QString executableDirectory; // the folder of the running executable
    QString perUserDirectory;    // e.g. ~/.local/share/zorv-contable
};

// Paths under the program directory, joined with "/". Creates nothing on its own.
class AppPaths {
public:
    explicit AppPaths(QString programDirectory);

    // The program directory:
    //  1. ZORV_HOME when it is set and not empty, created when missing;
    //  2. else the executable's folder when this user may write in it;
    //  3. else the per-user folder, created when missing.
    static AppPaths locate();
    static AppPaths locate(const ProgramDirectorySources& sources);
    // The sources as this process sees them.
    static ProgramDirectorySources currentSources();

    const QString& programDirectory() const { return m_programDirectory; }
    QString basesIni() const;        // "Bases.ini"
    QString scratchFolder() const;   // "Temporal"
    QString scratchDatabase() const; // "Temporal/Temporal.mdb"
    QString archiveFolder() const;   // "Archivos"
    QString exportFolder() const;    // "ExportRPT"
    QString historyFolder() const;   // "Historico"

private:
    QString under(const QString& name) const;
    QString m_programDirectory; // without a trailing "/" (except the root itself)
};

} // namespace zorv
