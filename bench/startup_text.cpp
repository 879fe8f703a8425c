// SPDX-License-Identifier: GPL-3.0-or-later
// The least a window with text costs: the bare window with one line of text
// in it, for comparison. Text brings in the font configuration, the font
// database, a face and the shaping of its letters, which the bare window
// never needs.

#include "firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(706, 487);
    window.setWindowTitle(QStringLiteral("text"));
    auto *label = new QLabel(QStringLiteral("Сетковид"), &window);
    label->move(10, 10);
    new setkovid::bench::QuitAfterFirstPaint(&window);
    window.show();
    return app.exec();
}
