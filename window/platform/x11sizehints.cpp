// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11sizehints.h"

#include <cstdint>

#include <dlfcn.h>

namespace setkovid {

xcb_size_hints_t withoutSizeSteps(xcb_size_hints_t hints)
{
    constexpr std::uint32_t bounded = XCB_ICCCM_SIZE_HINT_P_MIN_SIZE
                                      | XCB_ICCCM_SIZE_HINT_P_MAX_SIZE;
    if ((hints.flags & bounded) != bounded || hints.min_width != hints.max_width
        || hints.min_height != hints.max_height)
        return hints;
    hints.flags &= ~std::uint32_t(XCB_ICCCM_SIZE_HINT_P_RESIZE_INC | XCB_ICCCM_SIZE_HINT_BASE_SIZE);
    hints.width_inc = hints.height_inc = 0;
    hints.base_width = hints.base_height = 0;
    return hints;
}

} // namespace setkovid

// Qt's one way of writing a window's size hints, here in place of the
// library's: the same request, with the hints a window of one size needs.
// Visible whatever the build's flags (-fvisibility=hidden): only an exported
// definition stands in for the library's.
extern "C" __attribute__((visibility("default"))) xcb_void_cookie_t xcb_icccm_set_wm_normal_hints(
    xcb_connection_t *connection, xcb_window_t window, xcb_size_hints_t *hints)
{
    xcb_size_hints_t written = setkovid::withoutSizeSteps(*hints);
    return xcb_icccm_set_wm_size_hints(connection, window, XCB_ATOM_WM_NORMAL_HINTS, &written);
}

namespace setkovid {

bool sizeHintsPassThroughProgram()
{
    // The definition Qt's platform plugin is bound to when it is loaded.
    return ::dlsym(RTLD_DEFAULT, "xcb_icccm_set_wm_normal_hints")
           == reinterpret_cast<void *>(&xcb_icccm_set_wm_normal_hints);
}

} // namespace setkovid
