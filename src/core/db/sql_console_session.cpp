// The console window's operations on handles of their own.
#include "core/db/sql_console_session.h"

#include "core/db/database_file.h"
#include "core/db/sql_console.h"
#include "jet/database.h"
#include "jet/error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zorv {

namespace {

std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString errorText(const jet::Error& e) {
    return QStringLiteral("Se produjo el error ") + QString::number(e.number()) +
           QStringLiteral(": ") + QString::fromStdString(e.description());
}

// Rows into the grid, up to its limit.
class GridOutput : public SqlConsoleOutput {
public:
    explicit GridOutput(ConsoleGrid& grid)
        : m_grid(grid) {}
    void columns(const std::vector<std::string>& names) override {
        m_grid = {};
        for (const std::string& name : names)
            m_grid.columns << QString::fromStdString(name);
    }
    void row(const std::vector<jet::Value>& values) override {
        if (qsizetype(m_grid.rows.size()) >= kConsoleGridRows) {
            m_grid.truncated = true;
            return;
        }
        QStringList texts;
        for (const jet::Value& value : values)
            texts << QString::fromStdString(value.isNull() ? std::string() : value.toText());
        m_grid.rows.push_back(texts);
    }
    void changed(std::int64_t rows) override { m_changed = rows; }
    void finished() override {}
    std::int64_t changedRows() const { return m_changed; }

private:
    ConsoleGrid& m_grid;
    std::int64_t m_changed = -1;
};

// The question shown when a statement would leave the book wrong.
QString brokenQuestion(const BrokenBook& broken) {
    QString text = QStringLiteral("La instrucción deja el libro con problemas:\n");
    const std::size_t shown = std::min<std::size_t>(broken.size(), 10);
    for (std::size_t i = 0; i < shown; ++i)
        text += problemText(broken[i]) + u'\n';
    if (broken.size() > shown)
        text += QStringLiteral("... y %1 problema(s) más\n").arg(broken.size() - shown);
    return text + QStringLiteral("¿Desea confirmar los cambios? (No los deshace)");
}

} // namespace

QString defaultConsoleAccessCode() {
    return QStringLiteral("4061426");
}

QString consoleAccessCode(const UserSettings& settings) {
    return settings.value(QStringLiteral("CodigoMiniAccess"), defaultConsoleAccessCode());
}

SqlConsoleSession::SqlConsoleSession(QString exercisePath, QString password, Interaction& ui)
    : m_exercisePath(std::move(exercisePath))
    , m_password(std::move(password))
    , m_ui(ui)
    , m_target(m_exercisePath) {}

ConsoleOutcome SqlConsoleSession::fail(const QString& text) {
    m_ui.setBusy(false);
    m_ui.message(text, Icon::Error);
    return ConsoleOutcome::Failed;
}

ConsoleOutcome SqlConsoleSession::chooseTarget(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        m_ui.message(QStringLiteral("No existe el archivo ") + path, Icon::Warning);
        return ConsoleOutcome::Refused;
    }
    m_target = path;
    return ConsoleOutcome::Done;
}

ConsoleOutcome SqlConsoleSession::execute(const QString& sql, ConsoleGrid& grid) {
    if (m_ui.ask(QStringLiteral("¿Confirma la consulta?"), Buttons::YesNo, Icon::Question) !=
        Answer::Yes)
        return ConsoleOutcome::Declined;
    m_ui.setBusy(true);
    GridOutput output(grid);
    CheckedAction action;
    try {
        auto db = openDatabaseFile(native(m_target), m_password.toStdString());
        SqlConsole console(*db);
        action = console.runChecked(sql.toStdString(), output, [this](const BrokenBook& broken) {
            m_ui.setBusy(false);
            return m_ui.ask(brokenQuestion(broken), Buttons::YesNo, Icon::Warning) == Answer::Yes;
        });
    } catch (const jet::Error& e) {
        return fail(errorText(e));
    }
    m_ui.setBusy(false);
    if (!action.kept) {
        m_ui.message(QStringLiteral("Los cambios fueron deshechos; el libro quedó como estaba."),
                     Icon::Information);
        return ConsoleOutcome::Undone;
    }
    if (output.changedRows() >= 0)
        m_ui.message(QStringLiteral("La instrucción ha sido ejecutada. Registros afectados: %1")
                         .arg(output.changedRows()),
                     Icon::Information);
    return ConsoleOutcome::Done;
}

std::optional<qint64> SqlConsoleSession::entryNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,10})\\s*$"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const qint64 number = match.captured(1).toLongLong();
    if (number > 2147483647) return std::nullopt; // Asiento is a LONG
    return number;
}

ConsoleOutcome SqlConsoleSession::deleteEntry(const std::function<bool()>& accessGranted) {
    const auto answer = m_ui.input(QStringLiteral("Nro. de Asiento a Eliminar:"),
                                   QStringLiteral("Eliminar Asiento"));
    if (!answer) return ConsoleOutcome::Declined;
    const auto number = entryNumber(*answer);
    if (!number) {
        m_ui.message(QStringLiteral("Debe ingresar un número de asiento"), Icon::Warning);
        return ConsoleOutcome::Refused;
    }
    if (!accessGranted()) {
        m_ui.message(QStringLiteral("La contraseña es incorrecta"), Icon::Warning);
        return ConsoleOutcome::Refused;
    }
    if (m_ui.ask(QStringLiteral("ELIMINA el Asiento %1?").arg(*number), Buttons::YesNo,
                 Icon::Question) != Answer::Yes)
        return ConsoleOutcome::Declined;
    std::int64_t deleted = 0;
    try {
        auto db = openDatabaseFile(native(m_exercisePath), m_password.toStdString());
        deleted =
            db->execute("DELETE * FROM Asientos WHERE Asiento = ?", {jet::Value::integer(*number)});
    } catch (const jet::Error& e) {
        return fail(errorText(e));
    }
    m_ui.message(deleted == 0 ? QStringLiteral("No existe el asiento %1: no se eliminó ningún "
                                               "asiento.")
                                    .arg(*number)
                              : QStringLiteral("Asiento %1 eliminado. Asientos eliminados: %2")
                                    .arg(*number)
                                    .arg(deleted),
                 Icon::Information);
    return ConsoleOutcome::Done;
}

} // namespace zorv
