// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtruntime.h"

#include "qtconvert.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace setkovid {

namespace {

// The icon part of a buttons value (its bits 4 to 6): the exercise's
// messages are all for information.
QMessageBox::Icon iconFor(int buttons)
{
    constexpr int IconBits = 0x70;
    return (buttons & IconBits) == (MessageInformationOk & IconBits) ? QMessageBox::Information
                                                                     : QMessageBox::NoIcon;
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
