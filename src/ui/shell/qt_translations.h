// Qt's own dialogs (file, print, colour, overwrite and the message boxes' buttons) in
// Spanish, from the catalogue of Qt's translations that the system installs (on Debian the
// package qt6-translations-l10n).
#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

namespace zorv::ui {

// Where Qt's Spanish catalogue is expected: qtbase_es.qm in Qt's translations folder.
QString qtSpanishCatalogue();

// Loads the catalogue into `app`; the translator belongs to `app`. Null when the file is
// missing or unreadable: the dialogs then speak English, nothing else changes.
QTranslator* installQtSpanish(QCoreApplication& app);

} // namespace zorv::ui
