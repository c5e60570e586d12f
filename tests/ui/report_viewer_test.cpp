// The viewer window (CR10) over a small work table: the slots reaching the report, Init
// after closing, pages, zoom and the orientation switch, the export entries (proposal,
// cancel, overwrite question, suffix), mail from ExportRPT, and an unreadable template
// (said, naming the file, instead of an empty viewer).
#include "core/common/scripted_interaction.h"
#include "jet/database.h"
#include "support/temp_dir.h"
#include "ui/report/report_preview.h"
#include "ui/report/report_viewer.h"
#include "ui/report_fixtures.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

const char* const kTemplate = R"(title "Prueba"
table Informe
paper A4
orientation portrait
formula Empresa = ''
formula Titulo = ''
section page-header height=10
  formula Empresa at=0,0 size=100,5
  formula Titulo at=0,5 size=100,5
section detail height=5
  field Cuenta at=0,0 size=20,5
  field Nombre at=25,0 size=60,5
  field Debe at=90,0 size=30,5 format=amount
)";

class ViewerTest : public testing::Test {
protected:
    ViewerTest() {
        const QString dir = QString::fromStdString(m_dir.path().string());
        templatePath = dir + u"/Mayor.Rpt"_s;
        QFile file(templatePath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kTemplate);
        file.close();
        scratchPath = dir + u"/Temporal.mdb"_s;
        auto db = jet::Database::open(scratchPath.toStdString(), {.create = true});
        db->execute("CREATE TABLE Informe (Cuenta TEXT(8), Nombre TEXT(40), Debe DOUBLE)");
        auto insert = db->prepare("INSERT INTO Informe VALUES (?, ?, ?)");
        for (int i = 1; i <= 120; ++i)
            insert.execute({jet::Value::text(std::to_string(1000 + i)),
                            jet::Value::text("Cuenta " + std::to_string(i)),
                            jet::Value::dbl(i * 1000.5)});
        programDirectory = dir + u"/programa"_s;
        viewer = std::make_unique<ReportViewer>(ui, programDirectory);
    }

    // Fills the viewer as the reports do and acts on it while it is shown.
    void show(const std::function<void(ReportViewer*)>& act,
              QStringList formulas = {u"Empresa = 'Zorv SA'"_s, u"Titulo = 'Listado'"_s}) {
        test::WhenDialogOpens<ReportViewer> driver([&](ReportViewer* v) {
            act(v);
            v->accept();
        });
        showReportPreview(*viewer, {u"Listado de cuentas"_s, templatePath, scratchPath,
                                    u"Informe"_s, std::move(formulas)});
    }
    QString path(const QString& name) const {
        return QString::fromStdString(m_dir.path().string()) + u'/' + name;
    }
    static QString read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    test::TempDir m_dir;
    QString templatePath, scratchPath, programDirectory;
    ScriptedInteraction ui;
    std::unique_ptr<ReportViewer> viewer;
};

TEST_F(ViewerTest, ShowsTheReportAndStartsCleanAfterClosing) {
    show([&](ReportViewer* v) {
        EXPECT_EQ(v->windowTitle(), u"Listado de cuentas"_s);
        EXPECT_EQ(v->recordCountLabel()->text(), u"Total de Registros: 120"_s);
        EXPECT_GE(v->pageCount(), 2);
        EXPECT_EQ(v->currentPage(), 1);
        EXPECT_EQ(v->pageLabel()->text(), u"Página 1 de %1"_s.arg(v->pageCount()));
        EXPECT_TRUE(v->portraitOption()->isChecked());
        EXPECT_EQ(v->lastErrorNumber(), 0);
        EXPECT_EQ(ui.waitText(), std::nullopt); // the wait window is closed again
    });
    EXPECT_EQ(ui.eventsOf(ScriptedInteraction::Kind::ShowWait).at(0).text,
              u"Generando Informe. Aguarde unos instantes..."_s);
    EXPECT_TRUE(viewer->textSlots().formulas[0].isEmpty());
    EXPECT_TRUE(viewer->textSlots().dataFile.isEmpty());
    EXPECT_EQ(viewer->paperOrientation(), 1);
    EXPECT_FALSE(viewer->hasReport());
}

TEST_F(ViewerTest, FormulasReachTheTemplateAndTextsWithoutEqualsAreIgnored) {
    const QString out = path(u"salida.txt"_s);
    show([&](ReportViewer* v) { EXPECT_TRUE(v->exportReport(9, {}, out)); },
         {u"Empresa = 'Zorv SA'"_s, u"Titulo 'no llega'"_s, u"  Titulo = 'Listado Anual'  "_s});
    const QString text = read(out);
    EXPECT_TRUE(text.contains(u"Zorv SA"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Listado Anual"_s));
    EXPECT_FALSE(text.contains(u"no llega"_s));
    EXPECT_TRUE(text.contains(u"1001\tCuenta 1\t1.000,50"_s)) << text.toStdString();
}

TEST_F(ViewerTest, PagesZoomAndOrientation) {
    show([&](ReportViewer* v) {
        QTest::keyClick(v, Qt::Key_PageDown);
        EXPECT_EQ(v->currentPage(), 2);
        QTest::keyClick(v, Qt::Key_PageUp);
        QTest::keyClick(v, Qt::Key_PageUp);
        EXPECT_EQ(v->currentPage(), 1);
        QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(v->currentPage(), v->pageCount());

        const QSize normal = v->pageImage(1).size();
        v->setZoom(2.0);
        EXPECT_NEAR(v->pageImage(1).width(), normal.width() * 2, 2);
        EXPECT_GT(normal.height(), normal.width()); // portrait

        const int portraitPages = v->pageCount();
        v->landscapeOption()->setChecked(true);
        QTest::mouseClick(v->applyButton(), Qt::LeftButton);
        const QSize wide = v->pageImage(1).size();
        EXPECT_GT(wide.width(), wide.height());
        EXPECT_GT(v->pageCount(), portraitPages); // fewer lines fit on a landscape page
    });
}

struct ExportCase {
    const char* name;
    ExportEntry entry;
    const char* proposal;
    const char* filter;
    const char* magic; // how the written file starts
};

class ViewerExportTest : public ViewerTest, public testing::WithParamInterface<ExportCase> {};

TEST_P(ViewerExportTest, ProposesTheTemplatesNameAndAppendsTheSuffix) {
    const ExportCase& c = GetParam();
    QString proposal, filter, title;
    const QString chosen = path(u"informe"_s); // typed without the suffix
    viewer->setFileChooser([&](QWidget*, const QString& t, const QString& p, const QString& f) {
        title = t;
        proposal = p;
        filter = f;
        return chosen;
    });
    show([&](ReportViewer* v) { v->exportWithDialog(c.entry); });
    EXPECT_EQ(title, u"Seleccione la carpeta donde guardarlo"_s);
    EXPECT_EQ(proposal, QString::fromLatin1(c.proposal));
    EXPECT_EQ(filter, QString::fromLatin1(c.filter));
    QFile written(chosen + proposal.mid(proposal.indexOf(u'.')));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << written.fileName().toStdString();
    const QByteArray bytes = written.readAll();
    if (c.entry == ExportEntry::Excel || c.entry == ExportEntry::Txt) // tab text, any first line
        EXPECT_TRUE(bytes.contains("Zorv SA") && bytes.contains('\t')) << c.name;
    else
        EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex(c.magic))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ViewerExportTest,
    testing::Values(ExportCase{"excel_tab_text", ExportEntry::Excel, "Mayor.xls", "*.xls",
                               "5a6f7276"},
                    ExportCase{"excel97", ExportEntry::Excel97, "Mayor.xls", "*.xls", "d0cf11e0"},
                    ExportCase{"word_rtf", ExportEntry::Word, "Mayor.doc", "*.doc", "7b5c727466"},
                    ExportCase{"pdf", ExportEntry::Pdf, "Mayor.pdf", "*.pdf", "25504446"},
                    ExportCase{"text", ExportEntry::Txt, "Mayor.txt", "*.txt", "5a6f7276"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, CancelAndRefusedOverwriteWriteNothing) {
    const QString existing = path(u"viejo.pdf"_s);
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("viejo");
    f.close();
    QStringList answers{QString(), u"Mayor.pdf"_s, existing, existing};
    viewer->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
        return answers.takeFirst();
    });
    ui.queueAnswer(Answer::No);
    ui.queueAnswer(Answer::Yes);
    show([&](ReportViewer* v) {
        v->exportWithDialog(ExportEntry::Pdf); // cancelled: nothing
        v->exportWithDialog(ExportEntry::Pdf); // the proposal unchanged: cancelled too
        EXPECT_FALSE(QFile::exists(u"Mayor.pdf"_s));
        v->exportWithDialog(ExportEntry::Pdf); // No to the question
        EXPECT_EQ(read(existing), u"viejo"_s);
        v->exportWithDialog(ExportEntry::Pdf); // Yes
        EXPECT_TRUE(read(existing).startsWith(u"%PDF"_s));
    });
    const auto questions = ui.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].text, u"El archivo ya existe. ¿Desea sobrescribirlo?"_s);
}

TEST_F(ViewerTest, MailSendsTheExportFromExportRpt) {
    EXPECT_FALSE(viewer->mailMenu()->isEnabled());
    QString attachment, to;
    viewer->setMailOpener([&](QWidget*, const QString& a, const QString& t) {
        attachment = a;
        to = t;
    });
    EXPECT_TRUE(viewer->mailMenu()->isEnabled());
    viewer->setMailDefault(u"contador@example.com"_s);
    show([&](ReportViewer* v) { v->sendByMail(MailEntry::Excel); });
    EXPECT_EQ(attachment, programDirectory + u"/ExportRPT/Mayor.xls"_s);
    EXPECT_EQ(to, u"contador@example.com"_s);
    QFile sent(attachment);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.read(4), QByteArray::fromHex("d0cf11e0")); // a real workbook
}

TEST_F(ViewerTest, AFailedExportIsSaidAndMailNeverSendsAnEarlierFile) {
    // A destination under a plain file cannot be written.
    QFile blocker(path(u"archivo"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    viewer->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
        return path(u"archivo/x"_s);
    });
    show([&](ReportViewer* v) { v->exportWithDialog(ExportEntry::Pdf); });
    auto messages = ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Icon::Error);
    EXPECT_TRUE(messages[0].text.startsWith(u"No se pudo exportar el informe"_s))
        << messages[0].text.toStdString();

    // The export of an earlier report waits in ExportRPT; this one fails (no report open).
    ASSERT_TRUE(QDir().mkpath(programDirectory + u"/ExportRPT"_s));
    const QString stale = programDirectory + u"/ExportRPT/Mayor.pdf"_s;
    QFile old(stale);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("%PDF informe anterior");
    old.close();
    bool mailed = false;
    viewer->setMailOpener([&](QWidget*, const QString&, const QString&) { mailed = true; });
    viewer->sendByMail(MailEntry::Pdf);
    EXPECT_FALSE(mailed);
    EXPECT_FALSE(QFile::exists(stale));
    messages = ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].text.startsWith(u"No se pudo preparar el informe para enviarlo"_s));
}

TEST_F(ViewerTest, AnUnreadableTemplateIsSaidNamingTheFileAndNoEmptyViewerOpens) {
    templatePath = path(u"NoExiste.Rpt"_s);
    // Nothing modal opens (a viewer would wait here for a user who is not there).
    showReportPreview(*viewer, {u"Listado de cuentas"_s,
                                templatePath,
                                scratchPath,
                                u"Informe"_s,
                                {u"Empresa = 'Zorv SA'"_s}});
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(viewer->lastErrorNumber(), ReportViewer::kTemplateError);
    const auto messages = ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Icon::Error);
    EXPECT_TRUE(messages[0].text.contains(templatePath)) << messages[0].text.toStdString();
    EXPECT_FALSE(ui.waitText().has_value());
    EXPECT_FALSE(viewer->exportReport(31, {}, path(u"x.pdf"_s)));
    EXPECT_FALSE(QFile::exists(path(u"x.pdf"_s)));
}

} // namespace
} // namespace zorv::ui
