// The per-user settings store: QSettings under the program's own organization and
// application names, every key inside the "Velmarin" group.
#include "core/common/user_settings.h"

#include <QSettings>

namespace zorv {

namespace {

const QString kOrganization = QStringLiteral("Estudio Brandel");
const QString kGroup = QStringLiteral("Velmarin");

// Keys within the group, worded as the grid-appearance keys beside them.
const QString kShortDate = QStringLiteral("Formato de fecha corta");
const QString kDecimalSign = QStringLiteral("Signo decimal");
const QString kThousands = QStringLiteral("Separador de miles");
const QString kPassword = QStringLiteral("Clave de las bases de datos");

QString groupKey(const QString& key) {
    return kGroup + u'/' + key;
}

} // namespace

std::unique_ptr<UserSettings> UserSettings::forUser() {
    return std::unique_ptr<UserSettings>(new UserSettings(std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, kOrganization, kOrganization)));
}

std::unique_ptr<UserSettings> UserSettings::fromFile(const QString& path) {
    return std::unique_ptr<UserSettings>(
        new UserSettings(std::make_unique<QSettings>(path, QSettings::IniFormat)));
}

UserSettings::UserSettings(std::unique_ptr<QSettings> store)
    : m_store(std::move(store)) {}

UserSettings::~UserSettings() = default;

QString UserSettings::shortDatePattern() const {
    return value(kShortDate, QStringLiteral("dd/MM/yyyy"));
}

QString UserSettings::decimalSign() const {
    return value(kDecimalSign, QStringLiteral(","));
}

QString UserSettings::thousandsSeparator() const {
    return value(kThousands, QStringLiteral("."));
}

void UserSettings::setRegionalFormats(const QString& shortDate, const QString& decimal,
                                      const QString& thousands) {
    m_store->setValue(groupKey(kShortDate), shortDate);
    m_store->setValue(groupKey(kDecimalSign), decimal);
    m_store->setValue(groupKey(kThousands), thousands);
    m_store->sync();
}

QString UserSettings::defaultDatabasePassword() {
    return QStringLiteral("MERIDIANA7351");
}

QString UserSettings::databasePassword() const {
    return value(kPassword, defaultDatabasePassword());
}

// Stored only when it differs from the one in force, so a user who never changes it
// keeps following the program's default.
void UserSettings::setDatabasePassword(const QString& password) {
    if (password != databasePassword()) setValue(kPassword, password);
}

QString UserSettings::value(const QString& key, const QString& fallback) const {
    return m_store->value(groupKey(key), fallback).toString();
}

void UserSettings::setValue(const QString& key, const QString& value) {
    m_store->setValue(groupKey(key), value);
    m_store->sync();
}

} // namespace zorv
