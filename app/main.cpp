// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "form1.h"
#include "systemstart.h"

#include <QApplication>
#include <QTranslator>

// Prepares the process before QApplication exists, then keeps translator and window on the stack,
// so the window is destroyed first and the application last.
int main(int argc, char *argv[])
{
    setkovid::prepareStart();
    setkovid::preferX11();
    QApplication app(argc, argv);
    QTranslator qtTranslation;
    setkovid::setUpApplication(qtTranslation);

    setkovid::Form1 window;
    setkovid::showWindow(window);
    return app.exec();
}
