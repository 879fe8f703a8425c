#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("setkovid"));
    QApplication::setApplicationDisplayName(QStringLiteral("Сетковид"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Сетковид"));
    window.setFixedSize(706, 487);
    window.show();
    return app.exec();
}
