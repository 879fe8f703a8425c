// The program's start-up, exactly as app/main.cpp makes it, left after the
// window's first complete paint. Only the benchmark has this way out.

#include "firstpaint.h"
#include "window/form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // Keep in step with app/main.cpp.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("setkovid"));
    QApplication::setApplicationDisplayName(QStringLiteral("Сетковид"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.setkovid.Setkovid"));

    QTranslator qtTranslation;
    if (qtTranslation.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);

    setkovid::Form1 window;
    new setkovid::bench::QuitAfterFirstPaint(&window);
    window.show();
    return app.exec();
}
