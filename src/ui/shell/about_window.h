// The about window: "Acerca de " + the program's title, the title in large bold type, the
// version, and one "Aceptar" button that is both the default and the cancel button.
#pragma once

#include <QDialog>

namespace zorv::ui {

// "Versión <major>.<minor>.<revision>" of this build.
QString versionText();

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const QString& programTitle, QWidget* parent = nullptr);
};

} // namespace zorv::ui
