/*
 * Gives the running program its identity and Qt translation, and picks the platform plugin through
 * the environment, which Qt reads while the application object is constructed.
 */
#include "application.h"

#include "version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace setkovid {

void SetUpApplication(QTranslator &qtTranslation)
{
    QApplication::setApplicationName(QStringLiteral("setkovid"));
    QApplication::setApplicationDisplayName(QStringLiteral("Сетковид"));
    QApplication::setApplicationVersion(QString::fromLatin1(VersionText));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.setkovid.Setkovid"));
    if (qtTranslation.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);
}

void PreferX11()
{
    // An empty variable counts as unset. Qt tries the listed plugins in order, reaching wayland if
    // xcb fails.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

} // namespace setkovid
