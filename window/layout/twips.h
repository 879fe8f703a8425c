// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace setkovid {

// The window's unit, in which it is described and drawn on: the twip, 1/1440
// inch. At 96 dpi 15 twips make a pixel.
constexpr int twipsToPixels(double twips)
{
    const double pixels = twips / 15.0;
    return static_cast<int>(pixels >= 0 ? pixels + 0.5 : pixels - 0.5);
}

} // namespace setkovid
