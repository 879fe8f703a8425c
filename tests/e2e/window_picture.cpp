// SPDX-License-Identifier: GPL-3.0-or-later
// The window's client area as Qt paints it off screen, at whatever density
// QT_SCALE_FACTOR asks: the picture a real desktop must show, pixel for pixel.
// Usage: window_picture OUT.png [start]   ("start" presses «Начало» first)

#include "application.h"
#include "form1.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QTranslator>

#include <cstring>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTranslator qtTranslation;
    setkovid::setUpApplication(qtTranslation);
    if (argc < 2)
        return 2;
    setkovid::Form1 window;
    window.show();
    setkovid::testing::WindowControls controls;
    if (!controls.findIn(window).isEmpty())
        return 2;
    if (argc > 2 && std::strcmp(argv[2], "start") == 0)
        controls.Command2->click();
    QCoreApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
