// The work area of the main window: child windows over a white background with the
// program's picture drawn faintly in its centre.
#pragma once

#include <QMdiArea>

namespace zorv::ui {

class BackgroundArea : public QMdiArea {
    Q_OBJECT
public:
    BackgroundArea(const QString& caption, QWidget* parent = nullptr);

    // The caption drawn under the picture (the program's title).
    void setCaption(const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redrawBackdrop();
    QString m_caption;
};

} // namespace zorv::ui
