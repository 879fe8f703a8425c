// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up, as app/main.cpp makes it, left after the window's
// first complete paint. Only the benchmark has this way out.

#include "application.h"
#include "firstpaint.h"
#include "form1.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    setkovid::prepareStart();
    QApplication app(argc, argv);
    QTranslator qtTranslation;
    setkovid::setUpApplication(qtTranslation);

    setkovid::Form1 window;
    new setkovid::bench::QuitAfterFirstPaint(&window);
    window.show();
    return app.exec();
}
