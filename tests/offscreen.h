// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Qt test program started by hand where no display is set runs off
// screen, as ctest runs it, rather than aborting for want of a display. Each
// test class calls this from its initMain(), which QTEST_MAIN runs before it
// makes the application.

#include <QtGlobal>

namespace setkovid::testing {

inline void offscreenWithoutADisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace setkovid::testing
