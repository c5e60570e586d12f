// The HTML report window: it shows the file it is given and "&Guardar" keeps a
// copy in the history folder under the name typed.
#include "core/common/scripted_interaction.h"
#include "ui/html/html_window.h"
#include "ui/ui_fixtures.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

// The report is written to a file first so that load has something to show. A path that does not
// exist makes load return false.
TEST(HtmlWindow, ShowsTheReportAndSavesACopy) {
    test::TempDir dir;
    const QString shown = QString::fromStdString(dir.file("Estado de Resultados.html"));
    {
        QFile f(shown);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<html><body><h1>Estado de Resultados</h1>"
                               "<p>Ventas 1.234,56</p></body></html>")
                    .toUtf8());
    }
    const QString history = QString::fromStdString(dir.file("Historico"));
    ScriptedInteraction ui;
    // The window takes the history folder and the interaction through which it asks questions and
    // reports.
    HtmlWindow window(history, ui);
    EXPECT_EQ(window.windowTitle(), u"Informe"_s);
    ASSERT_TRUE(window.load(shown));
    EXPECT_TRUE(window.browser()->toPlainText().contains(u"Ventas 1.234,56"_s));
    EXPECT_FALSE(window.load(QString::fromStdString(dir.file("falta.html"))));

    window.show();
    // The queued input answers the window's request for a name when Guardar is clicked. The colon
    // in Cierre: 2024 becomes # in the saved file's name, and the file goes into the history
    // folder.
    ui.queueInput(u"Cierre: 2024"_s);
    auto* save = window.findChild<QPushButton*>(u"cmdGuardar"_s);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), u"&Guardar"_s);
    save->click();
    EXPECT_TRUE(QFile::exists(history + u"/Cierre# 2024.html"_s));
    const auto messages = ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, u"Informe Guardado"_s);
}

} // namespace
} // namespace zorv::ui
