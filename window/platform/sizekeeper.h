// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QWidget;

namespace setkovid {

// Keeps a window of one size at that size, whatever the desktop does to it:
// a maximise or a full screen forced on it is undone, and a size a
// compositor set from the frame's edges is taken back, each once the desktop's
// change has been taken in; after a maximise or a full screen, at the place
// the window had before. Made once, with the window as its parent; it watches
// the window's events and needs nothing else. On X11 the window manager is
// never told of a resize step (x11sizehints.h).
class SizeKeeper final : public QObject
{
public:
    explicit SizeKeeper(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Gives the window its own size back, once the desktop's change is in.
    void takeBackSize();

    QWidget &m_window;
    // Where the window stood before a maximise or a full screen was forced
    // on it, until it is back at its own size.
    std::optional<QPoint> m_placeBefore;
};

} // namespace setkovid
