// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace setkovid {

// Has `end` run, in place of Xlib's own message and exit, when Xlib finds the
// X server gone while Qt opens the display through it. Once the display is
// open Qt puts a handler of its own there, which says so through Qt's
// messages. `end` must not return. Made before the display is opened.
void whenX11ConnectionLost(void (*end)());

} // namespace setkovid
