// Loading Qt's Spanish catalogue.
#include "ui/shell/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zorv::ui {

QString qtSpanishCatalogue() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_es.qm");
}

QTranslator* installQtSpanish(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(qtSpanishCatalogue()) && QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

} // namespace zorv::ui
