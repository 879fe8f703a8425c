// SPDX-License-Identifier: GPL-3.0-or-later
#include "sunkenframe.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <array>

namespace setkovid {

namespace {

struct FrameRing
{
    QRgb topLeft;
    QRgb bottomRight;
};

// From the outside in, one pixel each.
constexpr std::array<FrameRing, 2> SunkenRings{{
    {qRgb(128, 128, 128), qRgb(255, 255, 255)},
    {qRgb(64, 64, 64), qRgb(212, 208, 200)},
}};

} // namespace

void paintSunkenFrame(QPainter &painter, const QRect &outer)
{
    QRect ring = outer;
    for (const FrameRing &colours : SunkenRings) {
        // The light sides are drawn last and so own the top-right and
        // bottom-left corner pixels.
        painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), QColor(colours.topLeft));
        painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), QColor(colours.topLeft));
        painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1),
                         QColor(colours.bottomRight));
        painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()),
                         QColor(colours.bottomRight));
        ring.adjust(1, 1, -1, -1);
    }
}

} // namespace setkovid
