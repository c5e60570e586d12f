// frmHTML: shows an HTML report (the income statement), prints it through the print dialog
// and keeps a copy in the history folder.
#pragma once

#include "core/common/interaction.h"

#include <QDialog>

class QTextBrowser;

namespace zorv::ui {

class HtmlWindow : public QDialog {
    Q_OBJECT
public:
    HtmlWindow(QString historyFolder, Interaction& ui, QWidget* parent = nullptr);

    // Loads `path`; false when the file cannot be read (the window then shows nothing).
    bool load(const QString& path);
    // ShowHTMLReport: loads the file, maximises the window and shows it modal.
    void showReport(const QString& path);

    QTextBrowser* browser() const { return m_browser; }

public slots:
    void print();
    void saveCopy();

private:
    QTextBrowser* m_browser;
    QString m_historyFolder;
    QString m_shownFile;
    Interaction& m_ui;
};

} // namespace zorv::ui
