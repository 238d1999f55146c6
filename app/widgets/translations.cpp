#include "app/widgets/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tamsel {

bool install_qt_translations(QCoreApplication& app) {
    // One translator per application, kept for its lifetime (parented to it).
    auto* translator = app.findChild<QTranslator*>(QStringLiteral("tamsel_qt_translations"));
    if (translator)
        return true;
    translator = new QTranslator(&app);
    translator->setObjectName(QStringLiteral("tamsel_qt_translations"));
    // qt_ja is the catalogue that names Qt's modules (qtbase_ja, …).
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace tamsel
