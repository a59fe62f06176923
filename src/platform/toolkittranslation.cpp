/*
 * Installs the toolkit's Dutch translator once a run, remembering it only after a successful load,
 * so that a later call can try again after a failure.
 */
#include "platform/toolkittranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool installToolkitTranslation()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    // installTranslator() takes no ownership, so the application is made the parent.
    auto *loaded = new QTranslator(QCoreApplication::instance());
    // "qt_nl" gathers the toolkit's modules (qtbase_nl and the others).
    if (!loaded->load(QStringLiteral("qt_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

} // namespace platform
