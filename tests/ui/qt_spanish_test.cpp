// Qt's own dialogs speak Spanish once the program has loaded Qt's Spanish catalogue: the
// buttons of a message box and the labels of the file dialog.
#include "core/printers.h"
#include "ui/shell/qt_translations.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

using namespace Qt::StringLiterals;

TEST(QtSpanish, StandardButtonsAndTheFileDialogReadInSpanish) {
    ASSERT_TRUE(QFile::exists(qtSpanishCatalogue()))
        << qtSpanishCatalogue().toStdString()
        << " is missing: install the Debian package qt6-translations-l10n "
           "(scripts/packages.txt lists it); without it Qt's dialogs speak English";
    QTranslator* spanish = installQtSpanish(*qApp);
    ASSERT_NE(spanish, nullptr) << "the catalogue could not be loaded";

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"&Sí"_s);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"Cancelar"_s);

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    auto* lookIn = files.findChild<QLabel*>(u"lookInLabel"_s);
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), u"Ver en:"_s);

    QCoreApplication::removeTranslator(spanish);
    delete spanish;
}

} // namespace
} // namespace zorv::ui
