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

#ifdef SETKOVID_MESSAGE_BOX_OPEN
constexpr bool WaitInTheBox = false;
#else
constexpr bool WaitInTheBox = true;
#endif

} // namespace

void QtRuntime::messageBox(std::string_view prompt, int buttons, std::string_view title)
{
    if (WaitInTheBox) {
        QMessageBox box(iconFor(buttons),
                        toQString(title),
                        toQString(prompt),
                        QMessageBox::Ok,
                        m_window);
        box.exec();
        return;
    }
    // Every handler ends once its box is shown, so the box need not hold it:
    // modal all the same, and gone once closed.
    auto *box = new QMessageBox(iconFor(buttons),
                                toQString(title),
                                toQString(prompt),
                                QMessageBox::Ok,
                                m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void QtRuntime::EndProgram()
{
    if (m_window)
        m_window->hide();
    QCoreApplication::exit(0);
}

} // namespace setkovid
