// SPDX-License-Identifier: GPL-3.0-or-later
#include "retainedimage.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace setkovid {

void paintRetainedImage(
    QPainter &painter, const QRegion &region, const QImage &image, QPointF at, qreal ratio)
{
    const QRectF place(at, QSizeF(image.size()) / ratio);
    for (const QRect &rect : region) {
        const QRectF part = place & QRectF(rect);
        if (part.isEmpty())
            continue;
        // A part can end between whole units; the clip keeps its drawing inside this rectangle.
        painter.setClipRect(rect);
        // The source is in image pixels: at ratio 2, a part 5 units right of `at` starts at pixel
        // 10.
        painter.drawImage(part, image, QRectF((part.topLeft() - at) * ratio, part.size() * ratio));
    }
}

} // namespace setkovid
