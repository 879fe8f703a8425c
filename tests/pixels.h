// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pixels of a picture by colour, for tests that compare what was drawn
// pixel for pixel.

#include <QImage>
#include <QRect>

#include <set>
#include <utility>

namespace setkovid::testing {

// (x, y) of pixels, ordered, so that a failing comparison shows them in order.
using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the image in the colour, its alpha aside (grabs of a
// window come with an opaque alpha, painted images with none).
inline PixelSet pixelsOf(const QImage &image, QRgb colour)
{
    PixelSet found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) == (colour & RGB_MASK))
                found.emplace(x, y);
    return found;
}

// The smallest rectangle that holds every pixel of the set.
inline QRect boundsOf(const PixelSet &pixels)
{
    QRect bounds;
    for (const auto &[x, y] : pixels)
        bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace setkovid::testing
