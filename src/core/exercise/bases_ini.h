// Bases.ini, the one-line file in the program directory that says where the data directory
// (Template.mdb and the exercise folder) lives: "RUTA_DB=<folder>".
#pragma once

#include <QByteArray>
#include <QString>

namespace zorv {

// The data directory named by the contents of a Bases.ini:
//  1. lines end with CR LF, LF or CR;
//  2. a line counts when its first 7 characters, upper-cased and trimmed, are "RUTA_DB";
//  3. its value is the line from the 9th character on, at most 255 characters, trimmed
//     (so "RUTA_DB =x" gives "=x": the 8th character is assumed to be the "=");
//  4. the last such line wins; with none the result is empty.
// Text is read as UTF-8, or as Latin-1 when it is not valid UTF-8.
QString parseDataDirectory(const QByteArray& contents);

// Writes a new Bases.ini at `iniPath` naming `programDirectory`: "RUTA_DB=" + folder + CR LF.
// Returns false when the file cannot be written. Never replaces an existing file.
bool createBasesIni(const QString& iniPath, const QString& programDirectory);

// The data directory of the program directory's Bases.ini, creating the file first when it
// is missing. A file without a RUTA_DB value names the program directory (the default), and
// so does a file that can be neither read nor made, with `*unreadable` set (when given).
QString readDataDirectory(const QString& iniPath, const QString& programDirectory,
                          bool* unreadable = nullptr);

} // namespace zorv
