#include "window/form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("setkovid"));
    QApplication::setApplicationDisplayName(QStringLiteral("Сетковид"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.setkovid.Setkovid"));

    // The program speaks Russian whatever the desktop's language: the message
    // box's button too, where Qt's own translation is installed.
    QTranslator qtTranslation;
    if (qtTranslation.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);

    setkovid::Form1 window;
    window.show();
    return app.exec();
}
