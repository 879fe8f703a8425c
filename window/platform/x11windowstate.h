// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

namespace setkovid {

// Undoes, on X11, a full screen or a maximise that the window manager gives
// a window of one size and that Qt never reports. Qt reads the window's
// _NET_WM_STATE again at each change and reports only a state that differs
// from the last it reported: a full screen that the window undid and the
// window manager then gave again before Qt read the state in between (sway
// through XWayland, full-screen requests in quick succession) goes unseen,
// and the window stays full screen in the window manager's eyes. This reads
// the state itself after each change and asks the window manager to drop
// it. Once the state holds neither, `plain` runs (the window manager may have
// left the window at the screen's size, with no resize to come), and the
// window asks for the size it has: sway may keep the frame it gave the full
// screen around a window back at its size. Made once for the window;
// elsewhere than on X11 it does nothing.
class X11WindowState final : public QObject, public QAbstractNativeEventFilter
{
public:
    X11WindowState(QWidget &window, std::function<void()> plain);
    ~X11WindowState() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Asks the window manager to drop what the window's state holds of a
    // full screen or a maximise, when the window itself is in neither.
    void dropImposedState();

    QWidget &m_window;
    std::function<void()> m_plain;
    std::uint32_t m_stateAtom = 0;
    std::uint32_t m_imposedAtoms[3] = {}; // full screen, maximised each way
};

} // namespace setkovid
