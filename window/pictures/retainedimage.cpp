// SPDX-License-Identifier: GPL-3.0-or-later
#include "retainedimage.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace setkovid {

void paintRetainedImage(
    QPainter &painter, const QRegion &region, const QImage &image, QPointF at, qreal ratio)
{
    const QPointF origin = at * ratio;
    for (const QRect &rect : region) {
        // The whole image pixels that the rectangle touches: at a density that
        // is not a whole number a rectangle's edge can fall inside a pixel,
        // and a source edge inside a pixel makes the painter scale the copy
        // (a shift of up to half a pixel, seen on gradients).
        const QRectF device(QPointF(rect.topLeft()) * ratio - origin, QSizeF(rect.size()) * ratio);
        const QRect source = device.toAlignedRect() & image.rect();
        if (source.isEmpty())
            continue;
        painter.setClipRect(rect);
        painter.drawImage(QRectF(at + QPointF(source.topLeft()) / ratio,
                                 QSizeF(source.size()) / ratio),
                          image,
                          QRectF(source));
    }
}

} // namespace setkovid
