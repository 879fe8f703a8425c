// SPDX-License-Identifier: GPL-3.0-or-later
#include "sizekeeper.h"

#include <QEvent>
#include <QMetaObject>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWidget>

namespace setkovid {

namespace {

// The states in which a compositor sets the window's size itself.
constexpr Qt::WindowStates imposedSize = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

SizeKeeper::SizeKeeper(QWidget &window)
    : QObject(&window)
    , m_window(window)
    , m_place(window.geometry().topLeft())
{
    window.installEventFilter(this);
}

bool SizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return false;
    QWidget &window = m_window;
    switch (event->type()) {
    case QEvent::Move:
        if (window.size() == window.minimumSize() && !(window.windowState() & imposedSize))
            m_place = static_cast<QMoveEvent *>(event)->pos();
        break;
    case QEvent::WindowStateChange:
        // A desktop that maximises the window or makes it full screen all the
        // same (a Wayland compositor may, whatever the window asks) gets it
        // back as it was, once the change has been taken in.
        if (window.windowState() & imposedSize) {
            QMetaObject::invokeMethod(
                &window,
                [&window] { window.setWindowState(window.windowState() & ~imposedSize); },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::Resize:
        // A Wayland compositor may resize the window from its frame's edges
        // past the one size it asks for, and Qt takes the size it is given:
        // the window goes back to its size once the change has been taken in.
        // Maximised or full screen, the size is the compositor's until the
        // state is undone, and a window that drew itself at another size then
        // would be disconnected. A full screen undone before the window
        // manager has put it in place (KWin) comes as a plain state at the
        // screen's size and corner: the window goes back to its own place too.
        if (static_cast<QResizeEvent *>(event)->size() != window.minimumSize()
            && !(window.windowState() & imposedSize)) {
            QMetaObject::invokeMethod(
                &window,
                [this] {
                    if (!(m_window.windowState() & imposedSize))
                        m_window.setGeometry(QRect(m_place, m_window.minimumSize()));
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace setkovid
