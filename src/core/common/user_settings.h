// Per-user settings (application "Estudio Brandel", group "Velmarin"): the regional
// formats the program checks at start, the database password, the grid appearance and
// the mail account. Backed by QSettings; tests point it at a file of their own.
#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace zorv {

class UserSettings {
public:
    // The settings store of the user running the program.
    static std::unique_ptr<UserSettings> forUser();
    // A store in an INI file (tests, portable installs).
    static std::unique_ptr<UserSettings> fromFile(const QString& path);
    ~UserSettings();

    // Regional formats the start-up check verifies (defaults "dd/MM/yyyy", ",", ".").
    QString shortDatePattern() const;
    QString decimalSign() const;
    QString thousandsSeparator() const;
    void setRegionalFormats(const QString& shortDate, const QString& decimal,
                            const QString& thousands);

    // The exercise-database password; defaultDatabasePassword() until the user stores one.
    QString databasePassword() const;
    // That setting's default: the password of the files a fresh installation makes (the
    // empty template among them). The one place the program holds it.
    static QString defaultDatabasePassword();
    void setDatabasePassword(const QString& password);

    // Any other value, by key, within the group.
    QString value(const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& key, const QString& value);

private:
    explicit UserSettings(std::unique_ptr<QSettings> store);
    std::unique_ptr<QSettings> m_store;
};

} // namespace zorv
