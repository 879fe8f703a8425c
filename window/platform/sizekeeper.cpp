// SPDX-License-Identifier: GPL-3.0-or-later
#include "sizekeeper.h"

#include "x11windowstate.h"

#include <QEvent>
#include <QMetaObject>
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
{
    window.installEventFilter(this);
    new X11WindowState(window, [this] {
        if (m_window.size() != m_window.minimumSize())
            takeBackSize();
    });
}

bool SizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return false;
    QWidget &window = m_window;
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // A desktop that maximises the window or makes it full screen all the
        // same (a Wayland compositor may, whatever the window asks) gets it
        // back as it was, once the change has been taken in.
        if (window.windowState() & imposedSize) {
            // The state comes before the size and place that go with it.
            if (!m_placeBefore)
                m_placeBefore = window.geometry().topLeft();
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
        // would be disconnected.
        if (window.windowState() & imposedSize)
            break;
        if (static_cast<QResizeEvent *>(event)->size() == window.minimumSize())
            m_placeBefore.reset();
        else
            takeBackSize();
        break;
    default:
        break;
    }
    return false;
}

void SizeKeeper::takeBackSize()
{
    // A full screen undone before the window manager had put the window there
    // (KWin) arrives afterwards, at the screen's size and corner, in no state:
    // the window goes back to the place it had before too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if ((m_window.windowState() & imposedSize) || m_window.size() == m_window.minimumSize())
                return;
            if (m_placeBefore)
                m_window.setGeometry(QRect(*m_placeBefore, m_window.minimumSize()));
            else
                m_window.resize(m_window.minimumSize());
            m_placeBefore.reset();
        },
        Qt::QueuedConnection);
}

} // namespace setkovid
