// The about window: "Acerca de " + the program's title, the title in large bold type, the
// version, how the open exercise's database is stored, and one "Aceptar" button that is
// both the default and the cancel button.
#pragma once

#include <QDialog>

namespace zorv::ui {

// "Versión <major>.<minor>.<revision>" of this build.
QString versionText();

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // `storage`: where and how the open exercise is stored, with its journal mode ("Disco
    // local: registro WAL, ..."); nothing shown when empty.
    AboutWindow(const QString& programTitle, const QString& storage = {},
                QWidget* parent = nullptr);
};

} // namespace zorv::ui
