// The history copy of an HTML report.
#include "core/reports/html_history.h"

#include "jet/atomic_file.h"
#include "jet/error.h"

#include <QDir>
#include <QFile>

namespace zorv {

namespace {

// Copies `from` over `to` whole or not at all; the reason it could not, or nothing.
QString copyWhole(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("No se pudo leer el informe ") + from;
    // A jet::Error from the atomic write becomes a message with its description. The empty return
    // below means success.
    try {
        const QByteArray bytes = source.readAll();
        jet::writeFileAtomically(QFile::encodeName(to).toStdString(),
                                 std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const jet::Error& e) {
        return QStringLiteral("No se pudo copiar el informe a ") + to + QStringLiteral(": ") +
               QString::fromStdString(e.description());
    }
    return {};
}

} // namespace

std::optional<QString> historyFileName(const QString& answer) {
    QString name = answer;
    // Each listed character becomes '#': "a/b:c" gives "a#b#c".
    for (QChar c : QStringLiteral("/\\:*?\"'<>|"))
        name.replace(c, u'#');
    // The check ignores case, so "Mes.HTML" and "Mes" both end as "Mes.html". An answer of just
    // ".html" chops to empty and yields nullopt.
    if (name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) name.chop(5);
    if (name.isEmpty()) return std::nullopt;
    return name + QStringLiteral(".html");
}

HistorySave saveToHistory(const QString& shownFile, const QString& historyFolder, Interaction& ui) {
    const auto answer = ui.input(QStringLiteral("Ingrese un Nombre para el Informe"),
                                 QStringLiteral("Guardar Informe"));
    // No answer and an empty name are both Declined, with nothing written.
    const auto name = answer ? historyFileName(*answer) : std::nullopt;
    if (!name) return HistorySave::Declined;

    const QString target = QDir(historyFolder).filePath(*name);
    QString problem;
    // mkpath also succeeds when the folder already exists. Only a failure to create it skips the
    // copy.
    if (!QDir().mkpath(historyFolder))
        problem = QStringLiteral("No se pudo crear la carpeta ") + historyFolder;
    else
        problem = copyWhole(shownFile, target);
    // Any problem is shown as a warning and the result is Failed, never Saved.
    if (!problem.isEmpty()) {
        ui.message(problem, Icon::Warning, QStringLiteral("Guardar Informe"));
        return HistorySave::Failed;
    }
    ui.message(QStringLiteral("Informe Guardado"), Icon::Information);
    return HistorySave::Saved;
}

} // namespace zorv
