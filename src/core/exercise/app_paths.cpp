// Locating the program directory on Linux and naming what lies under it.
#include "core/exercise/app_paths.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace zorv {

namespace {

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The folder of the running executable, read from /proc (no QCoreApplication needed).
QString executableDirectory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return QFile::decodeName(QByteArray::fromStdString(exe.parent_path().string()));
}

// $XDG_DATA_HOME/zorv-contable, or ~/.local/share/zorv-contable.
QString perUserDirectory() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/zorv-contable");
}

bool isWritableFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir() &&
           ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

AppPaths::AppPaths(QString programDirectory)
    : m_programDirectory(withoutTrailingSlash(QDir::fromNativeSeparators(programDirectory))) {}

ProgramDirectorySources AppPaths::currentSources() {
    return {qEnvironmentVariable("ZORV_HOME"), executableDirectory(), perUserDirectory()};
}

AppPaths AppPaths::locate() {
    return locate(currentSources());
}

AppPaths AppPaths::locate(const ProgramDirectorySources& sources) {
    if (!sources.zorvHome.isEmpty()) {
        // Absolute: Bases.ini names the data folder by this path, read from any folder later.
        const QString home = QDir(sources.zorvHome).absolutePath();
        QDir().mkpath(home); // a new home is made, as the per-user folder is
        return AppPaths(home);
    }
    if (isWritableFolder(sources.executableDirectory)) return AppPaths(sources.executableDirectory);
    QDir().mkpath(sources.perUserDirectory); // a failure shows later, when files are written
    return AppPaths(sources.perUserDirectory);
}

QString AppPaths::under(const QString& name) const {
    return m_programDirectory == u"/" ? u'/' + name : m_programDirectory + u'/' + name;
}

QString AppPaths::basesIni() const {
    return under(QStringLiteral("Bases.ini"));
}
QString AppPaths::scratchFolder() const {
    return under(QStringLiteral("Temporal"));
}
QString AppPaths::scratchDatabase() const {
    return scratchFolder() + QStringLiteral("/Temporal.mdb");
}
QString AppPaths::archiveFolder() const {
    return under(QStringLiteral("Archivos"));
}
QString AppPaths::exportFolder() const {
    return under(QStringLiteral("ExportRPT"));
}
QString AppPaths::historyFolder() const {
    return under(QStringLiteral("Historico"));
}

} // namespace zorv
