// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;
struct xcb_connection_t;

namespace setkovid {

// Keeps an X11 window manager from seeing size steps on a window whose size
// is fixed, while the window is being shown: make one around the showing.
//
// At a screen density other than 1 Qt gives every window a resize step of
// round(density) device pixels and a base size of round(-density), next to
// the fixed size. The window managers read the step differently: some round
// the fixed size up or down to a step, jwm shows any stepped window larger
// than half the screen full screen. A fixed window has no use for a step, so
// the hints Qt wrote are corrected before the window manager reads them: the
// X server serves this program alone from the making of this object, before
// Qt writes the hints and maps the window, until its end, after the
// correction. Elsewhere than on X11 it does nothing.
class SizeStepsCorrection
{
public:
    explicit SizeStepsCorrection(QWidget &window);
    ~SizeStepsCorrection();
    SizeStepsCorrection(const SizeStepsCorrection &) = delete;
    SizeStepsCorrection &operator=(const SizeStepsCorrection &) = delete;

private:
    QWidget &m_window;
    xcb_connection_t *m_connection;
};

} // namespace setkovid
