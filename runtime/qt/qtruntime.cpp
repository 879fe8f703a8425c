// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtruntime.h"

#include "qtconvert.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace setkovid {

namespace {

// The icon part of a buttons value (its bits 4 to 6).
QMessageBox::Icon iconFor(int buttons)
{
    switch (buttons & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void QtRuntime::messageBox(std::string_view prompt, int buttons, std::string_view title)
{
    QMessageBox box(iconFor(buttons), toQString(title), toQString(prompt), QMessageBox::Ok, m_window);
    box.exec();
}

void QtRuntime::EndProgram()
{
    if (m_window)
        m_window->hide();
    QCoreApplication::exit(0);
}

} // namespace setkovid
