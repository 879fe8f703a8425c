#include "application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace setkovid {

void SetUpApplication(QTranslator &qtTranslation)
{
    QApplication::setApplicationName(QStringLiteral("setkovid"));
    QApplication::setApplicationDisplayName(QStringLiteral("Сетковид"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.setkovid.Setkovid"));
    if (qtTranslation.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);
}

} // namespace setkovid
