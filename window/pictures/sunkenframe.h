// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPainter;
class QRect;

namespace setkovid {

// A sunken three-dimensional border, two pixels wide, along the inside of
// `outer`: dark above and to the left, light below and to the right, as if
// the area were pressed into the window.
void paintSunkenFrame(QPainter &painter, const QRect &outer);

} // namespace setkovid
