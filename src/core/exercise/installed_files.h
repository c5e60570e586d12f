// The files the program ships with (the empty exercise Template.mdb and the report templates
// *.Rpt) and their copies in the user's folders: a fresh data folder gets them on first use,
// so the program works at once and the user may change the copies afterwards.
#pragma once

#include <QString>
#include <QStringList>

namespace zorv {

// The folder of the shipped files:
//  1. ZORV_SHARE_DIR when it is set and not empty;
//  2. else <executable's folder>/../share/zorv-contable, where `cmake --install` and the
//     build tree put them.
// Nothing is checked beyond that: a folder without the files simply provides nothing.
QString installedFilesFolder();

// The shipped files of `installedFolder`: Template.mdb and every *.Rpt, by file name.
QStringList installedFileNames(const QString& installedFolder);

// Copies into `folder` every shipped file it lacks (file names compared exactly), making
// the folder when missing. Never replaces a file that is there: the user's copy wins.
// Returns one Spanish line for each file that could not be copied; the program goes on
// and the missing file is reported, naming it, where it is needed.
QStringList provideInstalledFiles(const QString& folder,
                                  const QString& installedFolder = installedFilesFolder());

// The data directory of the program directory's Bases.ini (readDataDirectory), after the
// shipped files have been provided there and in the program directory (some report
// templates are read from one, some from the other). Problems are appended to `problems`
// when it is given.
QString prepareDataDirectory(const QString& iniPath, const QString& programDirectory,
                             QStringList* problems = nullptr);

} // namespace zorv
