// Bases.ini: which line names the data directory and how its value is cut, on a table of
// file contents; and the file written on first start, which is never overwritten later.
#include "core/exercise/bases_ini.h"
#include "core/exercise/installed_files.h"
#include "printers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

struct IniCase {
    const char* name;
    std::string contents;
    QString dataDirectory;
};

void PrintTo(const IniCase& c, std::ostream* os) {
    *os << c.name;
}

class BasesIniContents : public testing::TestWithParam<IniCase> {};

TEST_P(BasesIniContents, GiveTheDataDirectory) {
    EXPECT_EQ(parseDataDirectory(QByteArray::fromStdString(GetParam().contents)),
              GetParam().dataDirectory);
}

const IniCase kIniCases[] = {
    {"crlf", "RUTA_DB=/srv/zorv\r\n", u"/srv/zorv"_s},
    {"lf", "RUTA_DB=/srv/zorv\n", u"/srv/zorv"_s},
    {"cr", "RUTA_DB=/srv/a\rRUTA_DB=/srv/b\r", u"/srv/b"_s},
    {"no_line_end", "RUTA_DB=/srv/zorv", u"/srv/zorv"_s},
    {"lower_case_key", "ruta_db=/srv/zorv\r\n", u"/srv/zorv"_s},
    {"blank_before_equals_keeps_the_equals", "RUTA_DB =/srv/zorv\r\n", u"=/srv/zorv"_s},
    {"any_8th_character", "RUTA_DB:/srv/zorv\r\n", u"/srv/zorv"_s},
    {"value_trimmed", "RUTA_DB=   /srv/con espacio  \r\n", u"/srv/con espacio"_s},
    {"leading_blank_hides_the_key", " RUTA_DB=/srv/zorv\r\n", QString()},
    {"no_ruta_db_line", "[Bases]\r\nOTRA=/srv/zorv\r\n", QString()},
    {"empty_file", "", QString()},
    {"key_without_value", "RUTA_DB\r\n", QString()},
    {"last_line_wins", "RUTA_DB=/srv/a\r\nOTRA=1\r\nRUTA_DB=/srv/b\r\n", u"/srv/b"_s},
    {"last_empty_line_wins", "RUTA_DB=/srv/a\nRUTA_DB=\n", QString()},
    {"at_most_255_characters", "RUTA_DB=/" + std::string(300, 'x'), u"/"_s + QString(254, u'x')},
    {"utf8", "RUTA_DB=/srv/año\r\n", u"/srv/año"_s},
    {"latin1", "RUTA_DB=/srv/a\xf1o\r\n", u"/srv/año"_s},
};

INSTANTIATE_TEST_SUITE_P(Cases, BasesIniContents, testing::ValuesIn(kIniCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BasesIniFile, IsWrittenOnFirstStartAndKeptAfterwards) {
    test::TempDir dir;
    const QString ini = QString::fromStdString(dir.file("Bases.ini"));
    const QString programDirectory = QString::fromStdString(dir.path().string());

    EXPECT_EQ(readDataDirectory(ini, programDirectory), programDirectory);
    QFile written(ini);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), (u"RUTA_DB="_s + programDirectory).toUtf8() + "\r\n");
    written.close();

    EXPECT_FALSE(createBasesIni(ini, u"/otra"_s));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write("RUTA_DB=/srv/datos\n");
    written.close();
    EXPECT_EQ(readDataDirectory(ini, programDirectory), u"/srv/datos"_s);
}

TEST(BasesIniFile, AFileNamingNoDataFolderMeansTheProgramFolder) {
    test::TempDir dir;
    const QString ini = QString::fromStdString(dir.file("Bases.ini"));
    const QString programDirectory = QString::fromStdString(dir.path().string());
    for (const char* contents : {"RUTA_DB=\r\n", "[Bases]\r\nOTRA=1\r\n", ""}) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        EXPECT_EQ(readDataDirectory(ini, programDirectory), programDirectory) << contents;
    }
}

// A program folder that cannot hold Bases.ini: the default data folder, and it is said; an
// empty one made `exercise add` look for "/Template.mdb".
TEST(BasesIniFile, UnwritableFolderGivesTheProgramFolderAndSaysSo) {
    bool unreadable = false;
    EXPECT_EQ(readDataDirectory(u"/nonexistent-folder/Bases.ini"_s, u"/nonexistent-folder"_s,
                                &unreadable),
              u"/nonexistent-folder"_s);
    EXPECT_TRUE(unreadable);
    QStringList problems;
    prepareDataDirectory(u"/nonexistent-folder/Bases.ini"_s, u"/nonexistent-folder"_s, &problems);
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(
        problems.first().startsWith(u"No se pudo leer ni crear /nonexistent-folder/Bases.ini"_s))
        << problems.first().toStdString();
}

} // namespace
} // namespace zorv
