// The exercise and folders of the backup and restore commands.
#include "cli/backup_target.h"

#include "cli/command.h"

#include <QFile>
#include <QFileInfo>

namespace zorv::cli {

std::optional<BackupTarget> backupTarget(const CommandArgs& args, std::ostream& err) {
    const auto password = resolvePassword(args, err);
    if (!password) return std::nullopt;
    const QString path = QFile::decodeName(QByteArray::fromStdString(databaseFile(args)));
    const QString name = args.exercise.empty() ? QFileInfo(path).completeBaseName()
                                               : QString::fromStdString(args.exercise).trimmed();
    return BackupTarget{name, path, QString::fromStdString(*password)};
}

std::optional<QString> folderOption(const CommandArgs& args, const CommandSyntax& syntax,
                                    const std::string& option, std::ostream& err) {
    const auto folder = args.value(option);
    if (!folder || folder->empty()) {
        usageError(syntax, "Falta " + option + " CARPETA.", err);
        return std::nullopt;
    }
    return QFile::decodeName(QByteArray::fromStdString(*folder));
}

int exitStatusOf(BackupOutcome outcome) {
    return outcome == BackupOutcome::Done ? kExitOk : kExitFailure;
}

} // namespace zorv::cli
