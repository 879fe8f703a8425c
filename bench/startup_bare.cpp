// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's start-up: a bare Qt Widgets window of the
// program's client size, shown and left after its first paint.

#include "firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(706, 487);
    window.setWindowTitle(QStringLiteral("bare"));
    new setkovid::bench::QuitAfterFirstPaint(&window);
    window.show();
    return app.exec();
}
