// The history copy of an HTML report.
#include "core/reports/html_history.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorv {

std::optional<QString> historyFileName(const QString& answer) {
    QString name = answer;
    for (QChar c : QStringLiteral("/\\:*?\"'<>|"))
        name.replace(c, u'#');
    if (name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) name.chop(5);
    if (name.isEmpty()) return std::nullopt;
    return name + QStringLiteral(".html");
}

HistorySave saveToHistory(const QString& shownFile, const QString& historyFolder, Interaction& ui) {
    const auto answer = ui.input(QStringLiteral("Ingrese un Nombre para el Informe"),
                                 QStringLiteral("Guardar Informe"));
    const auto name = answer ? historyFileName(*answer) : std::nullopt;
    if (!name) return HistorySave::Declined;

    const QString target = QDir(historyFolder).filePath(*name);
    QString problem;
    if (!QDir().mkpath(historyFolder))
        problem = QStringLiteral("No se pudo crear la carpeta ") + historyFolder;
    else if (QFileInfo::exists(target) && !QFile::remove(target))
        problem = QStringLiteral("No se pudo reemplazar ") + target;
    else if (!QFile::copy(shownFile, target))
        problem = QStringLiteral("No se pudo copiar el informe a ") + target;
    if (!problem.isEmpty()) {
        ui.message(problem, Icon::Warning, QStringLiteral("Guardar Informe"));
        return HistorySave::Failed;
    }
    ui.message(QStringLiteral("Informe Guardado"), Icon::Information);
    return HistorySave::Saved;
}

} // namespace zorv
