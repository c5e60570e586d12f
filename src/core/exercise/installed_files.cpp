// Finding the shipped files and copying the missing ones into the user's folders.
#include "core/exercise/installed_files.h"

#include "core/exercise/app_paths.h"
#include "core/exercise/bases_ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace zorv {

namespace {

const QString kTemplateDatabase = QStringLiteral("Template.mdb");

// Copies through a temporary name of this process, so that a copy cut short never looks
// like the file, and two programs starting at once on a fresh folder do not meet in it.
bool copyWhole(const QString& source, const QString& target) {
    const QString part = target + QStringLiteral(".parte") + QString::number(::getpid());
    QFile::remove(part);
    if (!QFile::copy(source, part)) return false;
    // The copy keeps the source's permissions: an installed file may be read-only.
    QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::WriteOwner);
    const bool placed = QFile::rename(part, target); // never over a file already there
    if (!placed) QFile::remove(part);
    return placed || QFileInfo::exists(target);
}

} // namespace

QString installedFilesFolder() {
    const QString configured = qEnvironmentVariable("ZORV_SHARE_DIR");
    if (!configured.isEmpty()) return configured;
    const QString exe = AppPaths::currentSources().executableDirectory;
    if (exe.isEmpty()) return {};
    return QDir::cleanPath(exe + QStringLiteral("/../share/zorv-contable"));
}

QStringList installedFileNames(const QString& installedFolder) {
    if (installedFolder.isEmpty()) return {};
    const QDir folder(installedFolder);
    QStringList names;
    if (QFileInfo(folder.filePath(kTemplateDatabase)).isFile()) names << kTemplateDatabase;
    names << folder.entryList({QStringLiteral("*.Rpt"), QStringLiteral("*.rpt")},
                              QDir::Files | QDir::Readable, QDir::Name);
    return names;
}

QStringList provideInstalledFiles(const QString& folder, const QString& installedFolder) {
    QStringList problems;
    if (folder.isEmpty() || installedFolder.isEmpty()) return problems;
    if (QFileInfo(folder).canonicalFilePath() == QFileInfo(installedFolder).canonicalFilePath())
        return problems;
    const QStringList names = installedFileNames(installedFolder);
    if (names.isEmpty()) return problems;
    QDir().mkpath(folder);
    for (const QString& name : names) {
        const QString target = folder + u'/' + name;
        if (QFileInfo::exists(target)) continue;
        if (!copyWhole(installedFolder + u'/' + name, target))
            problems << QStringLiteral("No se pudo copiar %1 en %2").arg(name, folder);
    }
    return problems;
}

QString prepareDataDirectory(const QString& iniPath, const QString& programDirectory,
                             QStringList* problems) {
    bool unreadable = false;
    const QString dataDirectory = readDataDirectory(iniPath, programDirectory, &unreadable);
    const QString installed = installedFilesFolder();
    QStringList found;
    if (unreadable)
        found << QStringLiteral("No se pudo leer ni crear %1: se usa la carpeta %2")
                     .arg(iniPath, programDirectory);
    found << provideInstalledFiles(dataDirectory, installed);
    if (QDir(dataDirectory) != QDir(programDirectory))
        found << provideInstalledFiles(programDirectory, installed);
    if (problems) *problems << found;
    return dataDirectory;
}

} // namespace zorv
