// SPDX-License-Identifier: GPL-3.0-or-later
// Systems without X11 (Windows): the window's state is the one Qt reports.
#include "x11windowstate.h"

#include <QWidget>

#include <utility>

namespace setkovid {

X11WindowState::X11WindowState(QWidget &window, std::function<void()> plain)
    : QObject(&window)
    , m_window(window)
    , m_plain(std::move(plain))
{}

X11WindowState::~X11WindowState() = default;

bool X11WindowState::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}

void X11WindowState::dropImposedState() {}

} // namespace setkovid
