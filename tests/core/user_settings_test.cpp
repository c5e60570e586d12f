// The per-user settings store on INI files in a temporary folder: defaults, what is
// written and where.
#include "core/common/user_settings.h"
#include "printers.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

class UserSettingsTest : public testing::Test {
protected:
    // Each test gets its own INI file inside a fresh temporary folder, so no test sees what
    // another wrote.
    QString path() const { return QString::fromStdString(m_dir.file("usuario.ini")); }
    // Every call opens a new store on the same file, and the tests open, write and drop it in one
    // statement, so a later read sees what reached the file and not what one object holds in
    // memory.
    std::unique_ptr<UserSettings> open() const { return UserSettings::fromFile(path()); }
    // The file as another program would read it.
    QVariant stored(const QString& key) const {
        return QSettings(path(), QSettings::IniFormat).value(key);
    }
    // An empty key list shows that the store wrote nothing to the file, not even a default.
    QStringList storedKeys() const { return QSettings(path(), QSettings::IniFormat).allKeys(); }

private:
    test::TempDir m_dir;
};

TEST_F(UserSettingsTest, DefaultsWithoutWritingThem) {
    auto settings = open();
    EXPECT_EQ(settings->shortDatePattern(), u"dd/MM/yyyy"_s);
    EXPECT_EQ(settings->decimalSign(), u","_s);
    EXPECT_EQ(settings->thousandsSeparator(), u"."_s);
    EXPECT_EQ(settings->databasePassword(), UserSettings::defaultDatabasePassword());
    EXPECT_EQ(settings->value(u"Mostrar líneas en las rejillas"_s, u"Si"_s), u"Si"_s);
    // Five reads of defaults leave the file without a single key, so reading a default must never
    // write it.
    EXPECT_TRUE(storedKeys().isEmpty());
}

TEST_F(UserSettingsTest, ValuesLiveInTheVelmarinGroupAndPersist) {
    open()->setRegionalFormats(u"d/M/yyyy"_s, u"."_s, u","_s);
    open()->setValue(u"Mostrar líneas en las rejillas"_s, u"No"_s);

    auto again = open();
    EXPECT_EQ(again->shortDatePattern(), u"d/M/yyyy"_s);
    EXPECT_EQ(again->decimalSign(), u"."_s);
    EXPECT_EQ(again->thousandsSeparator(), u","_s);
    EXPECT_EQ(again->value(u"Mostrar líneas en las rejillas"_s), u"No"_s);
    // A plain QSettings reads the key under the Velmarin group prefix, which checks the layout any
    // other reader of the file sees.
    EXPECT_EQ(stored(u"Velmarin/Mostrar líneas en las rejillas"_s).toString(), u"No"_s);
    // Velmarin is the only group in the file, so no value was written at the top level or under
    // another group.
    EXPECT_EQ(QSettings(path(), QSettings::IniFormat).childGroups(), QStringList{u"Velmarin"_s});
}

TEST_F(UserSettingsTest, PasswordStoredOnlyWhenChanged) {
    const QString builtIn = UserSettings::defaultDatabasePassword();
    open()->setDatabasePassword(builtIn);
    // Setting the built-in password leaves the file with no key at all.
    EXPECT_TRUE(storedKeys().isEmpty());

    open()->setDatabasePassword(u"Contraseña9"_s);
    EXPECT_EQ(open()->databasePassword(), u"Contraseña9"_s);
    // Exactly one key was written, the changed password.
    EXPECT_EQ(storedKeys().size(), 1);

    // Going back to the built-in password after a custom one must read back the built-in value;
    // whether the key is removed from the file is not checked here.
    open()->setDatabasePassword(builtIn);
    EXPECT_EQ(open()->databasePassword(), builtIn);
}

// The user's own store is named after the organization and the application.
TEST(UserSettingsForUser, WritesUnderEstudioBrandel) {
    test::TempDir dir;
    const QString root = QString::fromStdString(dir.path().string());
    // The user-scope native path points at the temporary folder only for the write, and it is
    // restored right after, before any assertion can stop the test early.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
    UserSettings::forUser()->setValue(u"Clave"_s, u"Valor"_s);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));

    // The test expects the native store at root/organization/application.conf and reads it back as
    // an INI file.
    const QString file = root + u"/Estudio Brandel/Estudio Brandel.conf"_s;
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(u"Velmarin/Clave"_s).toString(),
              u"Valor"_s);
}

} // namespace
} // namespace zorv
