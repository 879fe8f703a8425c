// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the page (bench/web.py): a bare window of the program's
// size with a label, a button and a line edit, built and shown in the page as
// the program is.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setFixedSize(706, 487);
    auto *label = new QLabel(QStringLiteral("Сетковид"), &window);
    label->move(10, 10);
    auto *button = new QPushButton(QStringLiteral("Начало"), &window);
    button->move(10, 40);
    auto *box = new QLineEdit(&window);
    box->move(10, 80);
    window.move(0, 0);
    window.setVisible(true);
    return app.exec();
}
