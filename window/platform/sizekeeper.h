// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace setkovid {

// Keeps a window of one size at that size, whatever the desktop does to it:
// a maximise or a full screen forced on it is undone, and a size a
// compositor set from the frame's edges is taken back, each once the desktop's
// change has been taken in, at the place the window last had at its own size.
// Made once, with the window as its parent; it watches the window's events
// and needs nothing else. On X11 the window manager is never told of a resize
// step (x11sizehints.h).
class SizeKeeper final : public QObject
{
public:
    explicit SizeKeeper(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    // Where the window last stood at its own size, in no imposed state: a
    // desktop that moved it there (the pupil dragging its title bar) keeps
    // that place; one that put it elsewhere with a full screen does not.
    QPoint m_place;
};

} // namespace setkovid
