// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb_icccm.h>

namespace setkovid {

// The size hints (WM_NORMAL_HINTS) as a window of one size needs them. At a
// screen density other than 1 Qt gives every window a resize step of
// round(density) device pixels and a base size of round(-density), next to
// the fixed size. Window managers read the step differently: some round the
// fixed size to a step (1058 × 730 for 1059 × 731 at 150 %), jwm shows a
// stepped window larger than half the screen full screen. A window whose
// least and greatest sizes are one has no use for a step: its hints lose the
// step and the base size. Other hints are given back as they are.
xcb_size_hints_t withoutSizeSteps(xcb_size_hints_t hints);

// Whether the size hints Qt writes for its windows go through
// withoutSizeSteps before they reach the X server. They do in every program
// linked with this room: Qt writes them with one call of the xcb ICCCM
// library, when it maps a window and every time it changes a window's size,
// and the program's own definition of that call, which its link exports,
// stands in for the library's. Nothing is asked of the X server or held there
// to do it, so a slow connection or a stopped program delays no other client.
bool sizeHintsPassThroughProgram();

} // namespace setkovid
