// Saving a shown HTML report to the history folder: the names the answer gives, the
// replaced copy, a declined answer, and a copy that fails being told as a failure.
#include "core/common/scripted_interaction.h"
#include "core/reports/html_history.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

TEST(HistoryFileName, ReplacesWhatAFileNameCannotHoldAndKeepsOneSuffix) {
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u"Enero/Marzo"_s, u"Enero#Marzo.html"_s},
        {u"Resultado.html"_s, u"Resultado.html"_s},
        {u"Resultado.HTML"_s, u"Resultado.html"_s},
        {u"a\\b:c*d?e\"f'g<h>i|j"_s, u"a#b#c#d#e#f#g#h#i#j.html"_s},
        {u"Año 2024"_s, u"Año 2024.html"_s},
        {u""_s, std::nullopt},
        {u".html"_s, std::nullopt},
    };
    for (const auto& [answer, expected] : cases)
        EXPECT_EQ(historyFileName(answer), expected) << answer.toStdString();
}

// Each test has a shown report in a temp folder and a history path that does not exist yet.
class HistorySaveTest : public testing::Test {
protected:
    void SetUp() override {
        m_shown = QString::fromStdString(m_dir.file("Estado de Resultados.html"));
        write(m_shown, "<html>nuevo</html>");
        m_history = QString::fromStdString(m_dir.file("Historico"));
    }
    // The file is closed when f goes out of scope.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    test::TempDir m_dir;
    QString m_shown, m_history;
    ScriptedInteraction m_ui;
};

TEST_F(HistorySaveTest, CreatesTheFolderAndReplacesAnOlderCopy) {
    // An older copy under the same name must be overwritten by the shown report.
    QDir().mkpath(m_history);
    write(m_history + u"/Enero#Marzo.html"_s, "viejo");
    m_ui.queueInput(u"Enero/Marzo"_s);
    EXPECT_EQ(saveToHistory(m_shown, m_history, m_ui), HistorySave::Saved);
    EXPECT_EQ(read(m_history + u"/Enero#Marzo.html"_s), "<html>nuevo</html>");
    EXPECT_EQ(m_ui.eventsOf(ScriptedInteraction::Kind::Input)[0].text,
              u"Ingrese un Nombre para el Informe"_s);
    EXPECT_EQ(m_ui.eventsOf(ScriptedInteraction::Kind::Message).back().text, u"Informe Guardado"_s);
}

TEST_F(HistorySaveTest, EmptyOrCancelledAnswerSavesNothing) {
    // Two answers are queued in order, an empty one and then a cancelled prompt. Neither makes the
    // folder or shows a message.
    m_ui.queueInput(u""_s);
    m_ui.queueInput(std::nullopt);
    EXPECT_EQ(saveToHistory(m_shown, m_history, m_ui), HistorySave::Declined);
    EXPECT_EQ(saveToHistory(m_shown, m_history, m_ui), HistorySave::Declined);
    EXPECT_FALSE(QDir(m_history).exists());
    EXPECT_TRUE(m_ui.eventsOf(ScriptedInteraction::Kind::Message).empty());
}

TEST_F(HistorySaveTest, AFolderThatCannotBeMadeIsToldNotSaved) {
    // A plain file at the folder path keeps the folder from being made. The failure is told as one
    // warning, never as the saved message.
    write(m_history, "a file where the folder should be");
    m_ui.queueInput(u"Resultado"_s);
    EXPECT_EQ(saveToHistory(m_shown, m_history, m_ui), HistorySave::Failed);
    const auto messages = m_ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Icon::Warning);
    EXPECT_NE(messages[0].text, u"Informe Guardado"_s);
}

} // namespace
} // namespace zorv
