// SPDX-License-Identifier: GPL-3.0-or-later
// The backdrop rendered from its SVG: at build time for the baked densities,
// and at run time for any other.
#include "bakedimages.h"

#include "imagememory.h"

#include <QPainter>
#include <QSvgRenderer>

namespace setkovid {

QImage renderBackdrop(const QString &svgPath, QSize client, QColor field, qreal ratio)
{
    QImage image = madeImage(QImage((QSizeF(client) * ratio).toSize(), QImage::Format_RGB32));
    image.setDevicePixelRatio(ratio);
    image.fill(field);
    QPainter p(&image);
    QSvgRenderer(svgPath).render(&p, QRectF(QPointF(0, 0), BackdropSize));
    return image;
}

Backdrop unbakedBackdrop(QSize client, QColor field, qreal ratio)
{
    QImage image = renderBackdrop(QStringLiteral(":/images/backdrop.svg"), client, field, ratio);
    const int whole = qRound(ratio);
    if (whole >= 1 && qFuzzyCompare(ratio, qreal(whole)))
        return splitBackdrop(image, whole);
    Backdrop backdrop;
    backdrop.ratio = ratio;
    backdrop.size = image.size();
    image.setDevicePixelRatio(1);
    backdrop.pieces.push_back({QPoint(0, 0), image});
    return backdrop;
}

} // namespace setkovid
