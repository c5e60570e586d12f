// The shipped Template.mdb and report templates reaching a fresh data folder: copied when
// missing, never over the user's own copy, into both folders that templates are read from,
// and a copy that cannot be made said by file name.
#include "core/exercise/installed_files.h"
#include "manager_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

class InstalledFilesTest : public testing::Test {
protected:
    InstalledFilesTest() {
        QDir().mkpath(installed());
        for (const QString& name : {u"Template.mdb"_s, u"Mayor.Rpt"_s, u"PlanCuentas.Rpt"_s})
            write(installed() + u'/' + name, name.toUtf8());
        write(installed() + u"/LEAME.txt"_s, "no es un archivo del programa");
    }

    QString installed() const { return test::qPath(m_dir.file("share")); }
    QString folder(const char* name) const { return test::qPath(m_dir.file(name)); }
    static void write(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QStringList files(const QString& path) {
        return QDir(path).entryList(QDir::Files, QDir::Name);
    }

    test::TempDir m_dir;
};

TEST_F(InstalledFilesTest, AFreshFolderGetsEveryShippedFileAndNothingElse) {
    EXPECT_EQ(installedFileNames(installed()),
              (QStringList{u"Template.mdb"_s, u"Mayor.Rpt"_s, u"PlanCuentas.Rpt"_s}));
    const QString data = folder("datos");
    EXPECT_TRUE(provideInstalledFiles(data, installed()).isEmpty());
    EXPECT_EQ(files(data), (QStringList{u"Mayor.Rpt"_s, u"PlanCuentas.Rpt"_s, u"Template.mdb"_s}));
    EXPECT_EQ(read(data + u"/Mayor.Rpt"_s), "Mayor.Rpt");
}

TEST_F(InstalledFilesTest, TheUsersOwnCopyIsNeverReplaced) {
    const QString data = folder("datos");
    QDir().mkpath(data);
    write(data + u"/Mayor.Rpt"_s, "mi diseño");
    EXPECT_TRUE(provideInstalledFiles(data, installed()).isEmpty());
    EXPECT_EQ(read(data + u"/Mayor.Rpt"_s), "mi diseño");
    EXPECT_EQ(read(data + u"/Template.mdb"_s), "Template.mdb");
}

TEST_F(InstalledFilesTest, BothTheDataAndTheProgramFolderAreProvided) {
    const QString program = folder("programa");
    const QString data = folder("datos");
    QDir().mkpath(program);
    write(program + u"/Bases.ini"_s, (u"RUTA_DB="_s + data + u"\r\n"_s).toUtf8());
    qputenv("ZORV_SHARE_DIR", installed().toUtf8());
    QStringList problems;
    EXPECT_EQ(prepareDataDirectory(program + u"/Bases.ini"_s, program, &problems), data);
    qunsetenv("ZORV_SHARE_DIR");
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(data + u"/Template.mdb"_s));
    EXPECT_TRUE(QFile::exists(program + u"/PlanCuentas.Rpt"_s));
}

TEST_F(InstalledFilesTest, ACopyThatCannotBeMadeIsSaidByName) {
    const QString data = folder("datos");
    QDir().mkpath(data);
    // The copy's way in is blocked.
    QDir().mkpath(data + u"/Mayor.Rpt.parte"_s + QString::number(::getpid()) + u"/dentro"_s);
    const QStringList problems = provideInstalledFiles(data, installed());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0], u"No se pudo copiar Mayor.Rpt en "_s + data);
    EXPECT_FALSE(QFile::exists(data + u"/Mayor.Rpt"_s));
    EXPECT_TRUE(QFile::exists(data + u"/Template.mdb"_s));
}

TEST_F(InstalledFilesTest, NoShippedFilesProvideNothing) {
    const QString data = folder("datos");
    EXPECT_TRUE(provideInstalledFiles(data, folder("no-existe")).isEmpty());
    EXPECT_TRUE(provideInstalledFiles(data, QString()).isEmpty());
    EXPECT_FALSE(QDir(data).exists());
}

} // namespace
} // namespace zorv
