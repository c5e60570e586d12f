// Reading and creating Bases.ini.
#include "core/exercise/bases_ini.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace zorv {

namespace {

const QString kKey = QStringLiteral("RUTA_DB");
constexpr qsizetype kValueStart = 8; // the 9th character, after "RUTA_DB="
constexpr qsizetype kValueMax = 255;

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

QString parseDataDirectory(const QByteArray& contents) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QString dataDirectory;
    for (const QString& line : decode(contents).split(lineEnd)) {
        if (line.left(kKey.size()).toUpper().trimmed() == kKey)
            dataDirectory = line.mid(kValueStart, kValueMax).trimmed();
    }
    return dataDirectory;
}

bool createBasesIni(const QString& iniPath, const QString& programDirectory) {
    QFile file(iniPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    const QByteArray line = (kKey + u'=' + programDirectory).toUtf8() + "\r\n";
    return file.write(line) == line.size() && file.flush();
}

QString readDataDirectory(const QString& iniPath, const QString& programDirectory,
                          bool* unreadable) {
    if (!QFile::exists(iniPath)) createBasesIni(iniPath, programDirectory);
    QFile file(iniPath);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (unreadable) *unreadable = !opened;
    // An empty data folder would name the file system's root ("/Template.mdb").
    if (!opened) return programDirectory;
    // A file naming no data folder (no RUTA_DB line, or an empty one) means the default: an
    // empty data folder would put the exercises and Template.mdb at the file system's root.
    const QString named = parseDataDirectory(file.readAll());
    return named.isEmpty() ? programDirectory : named;
}

} // namespace zorv
