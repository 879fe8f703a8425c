// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pixelpainting.h"
#include "script.h"

#include <QImage>

namespace setkovid {

// The fixed grid behind both pictures: teal grid lines at every whole
// number, black axes with open arrowheads, ticks and digit labels at the even
// numbers, and, on the target picture, the house in blue over everything. It
// always lies where Start's scale puts the numbers, whatever the picture's
// own scale is.
inline constexpr PictureScale BackdropScale{Drawing::GridLeft,
                                            Drawing::GridTop,
                                            Drawing::GridRight - Drawing::GridLeft,
                                            Drawing::GridBottom - Drawing::GridTop};

// Paints the backdrop without the house over what `inner`, an image of the
// inner area at any device pixel ratio, already shows (the picture's
// background).
void paintGridBackdrop(QImage &inner);

// The house alone, painted over the grid on the target picture.
void paintHouseOutline(QImage &inner);

} // namespace setkovid
