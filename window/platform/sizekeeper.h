// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace setkovid {

// Keeps a window of one size at that size, whatever the desktop does to it:
// a maximise or a full screen forced on it is undone, and a size a
// compositor set from the frame's edges is taken back, each once the desktop's
// change has been taken in. Made once, with the window as its parent; it
// watches the window's events and needs nothing else.
class SizeKeeper final : public QObject
{
public:
    explicit SizeKeeper(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
};

} // namespace setkovid
