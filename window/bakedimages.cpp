/*
 * Supplies the window's backdrop and icon, preferring raw pixels stored in the resources.
 * WindowBackdrop and WindowIcon ask bakedImage first and take a null image as the signal to fall
 * back to the SVG or the PNG. RenderBackdrop needs no stored pixels.
 */
#include "bakedimages.h"

#include "layout.h"
#include "qtcolour.h"

#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSvgRenderer>

namespace setkovid {

namespace {

QString resourcePath(const QString &name) { return QStringLiteral(":/images/") + name; }

// A baked image of the resources, or a null image when there is none of that
// size. Its pixels are the resource's bytes, copied only if it is drawn on.
QImage bakedImage(const QString &name, QSize size, QImage::Format format)
{
    const QResource resource(resourcePath(name));
    if (!resource.isValid())
        return {};
    auto *bytes = new QByteArray(resource.uncompressedData());
    // Rows are unpadded, four bytes a pixel: 706 x 487 needs 1375288 bytes. Any other length gives
    // a null image.
    if (bytes->size() != qsizetype(size.width()) * size.height() * 4) {
        delete bytes;
        return {};
    }
    // QImage only borrows the buffer, so the cleanup function frees the array once the last image
    // sharing it is gone.
    return QImage(reinterpret_cast<uchar *>(bytes->data()), size.width(), size.height(), size.width() * 4,
                  format, [](void *owned) { delete static_cast<QByteArray *>(owned); }, bytes);
}

} // namespace

QString BakedBackdropName(int ratio) { return QStringLiteral("backdrop@%1x.rgb32").arg(ratio); }

QString BakedIconName() { return QStringLiteral("setkovid-48.argb32"); }

QImage RenderBackdrop(const QString &svgPath, QSize client, qreal ratio)
{
    QImage image((QSizeF(client) * ratio).toSize(), QImage::Format_RGB32);
    // Set before the painter opens, so that drawing below is in client coordinates, not device
    // pixels.
    image.setDevicePixelRatio(ratio);
    image.fill(toQColor(Form1Window::Background));
    QPainter p(&image);
    QSvgRenderer(svgPath).render(&p, QRectF(QPointF(0, 0), BackdropSize));
    return image;
}

QImage WindowBackdrop(QSize client, qreal ratio)
{
    const int whole = qRound(ratio);
    // A ratio of 1.5 rounds to 2 and fails the comparison, so fractional densities go to the SVG.
    if (whole >= 1 && qFuzzyCompare(ratio, qreal(whole))) {
        QImage image = bakedImage(BakedBackdropName(whole),
                                  (QSizeF(client) * ratio).toSize(),
                                  QImage::Format_RGB32);
        if (!image.isNull()) {
            image.setDevicePixelRatio(ratio);
            return image;
        }
    }
    return RenderBackdrop(resourcePath(QStringLiteral("backdrop.svg")), client, ratio);
}

QIcon WindowIcon()
{
    const QImage image = bakedImage(BakedIconName(), IconSize, QImage::Format_ARGB32);
    if (image.isNull())
        return QIcon(resourcePath(QStringLiteral("setkovid-48.png")));
    return QIcon(QPixmap::fromImage(image));
}

} // namespace setkovid
