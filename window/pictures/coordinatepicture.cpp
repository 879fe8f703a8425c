// SPDX-License-Identifier: GPL-3.0-or-later
#include "coordinatepicture.h"

#include "gridbackdrop.h"
#include "imagememory.h"
#include "qtconvert.h"
#include "retainedimage.h"
#include "sunkenframe.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace setkovid {

namespace {

// The part of the widget that a shape drawn between a and b (a circle: a ==
// b) can change: `reach` pixels around them, and one to spare for rounding
// at any density. Only that part is painted again.
QRect changedArea(PixelPoint a, PixelPoint b, double reach)
{
    const int around = qCeil(reach) + 1;
    return QRect(QPoint(std::min(a.column, b.column) - around, std::min(a.row, b.row) - around),
                 QPoint(std::max(a.column, b.column) + around, std::max(a.row, b.row) + around))
        .translated(CoordinatePicture::FrameWidth, CoordinatePicture::FrameWidth);
}

} // namespace

CoordinatePicture::CoordinatePicture(const PictureSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setFixedSize(OuterSize, OuterSize);
    // A Tab stop, so that a screen reader can reach it; a click keeps the
    // focus where it was, in the box the pupil is typing in.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_OpaquePaintEvent);
    composeFor(screenRatio());
}

void CoordinatePicture::Scale(float x1, float y1, float x2, float y2)
{
    if (x2 == x1 || y2 == y1) {
        m_scale.reset();
        return;
    }
    m_scale = PictureScale{x1, y1, x2 - x1, y2 - y1};
}

void CoordinatePicture::Circle(float x, float y, float radius, Colour colour)
{
    if (!m_scale)
        return;
    const PixelPoint centre = mapToPixel(*m_scale, x, y);
    const Shape shape{Shape::Kind::Circle,
                      centre,
                      centre,
                      radiusToPixels(*m_scale, radius),
                      m_width,
                      toQRgb(colour)};
    m_drawings.push_back(shape);
    paintShape(shape);
    update(changedArea(centre, centre, shape.radius + shape.width));
}

void CoordinatePicture::Line(
    float x1, float y1, float x2, float y2, Colour colour, LineShape lineShape)
{
    if (!m_scale)
        return;
    const Shape shape{lineShape == LineShape::Box ? Shape::Kind::Box : Shape::Kind::Segment,
                      mapToPixel(*m_scale, x1, y1),
                      mapToPixel(*m_scale, x2, y2),
                      0,
                      m_width,
                      toQRgb(colour)};
    m_drawings.push_back(shape);
    paintShape(shape);
    update(changedArea(shape.a, shape.b, shape.width));
}

void CoordinatePicture::Cls()
{
    for (const Shape &shape : m_drawings) {
        const bool circle = shape.kind == Shape::Kind::Circle;
        update(changedArea(shape.a, shape.b, circle ? shape.radius + shape.width : shape.width));
    }
    m_drawings.clear();
    // Shared with the backdrop until the next drawing.
    m_image = m_backdrop;
}

void CoordinatePicture::DrawWidth(std::int16_t width)
{
    m_width = std::max<int>(width, 1);
}

void CoordinatePicture::paintShape(const Shape &shape)
{
    const std::optional<QRgb> fill = m_settings.solidFill
                                         ? std::optional<QRgb>(toQRgb(m_settings.fillColour))
                                         : std::nullopt;
    switch (shape.kind) {
    case Shape::Kind::Circle:
        paintCircle(m_image, shape.a, shape.radius, shape.width, shape.colour, fill);
        break;
    case Shape::Kind::Segment:
        paintSegment(m_image, shape.a, shape.b, shape.width, shape.colour);
        break;
    case Shape::Kind::Box:
        paintBox(m_image, shape.a, shape.b, shape.width, shape.colour, fill);
        break;
    }
}

void CoordinatePicture::composeFor(qreal ratio)
{
    // The grid is the same on every picture of the window: drawn by the first
    // and shared by the others; the house goes on the target picture's copy.
    m_grid = QImage();
    if (parentWidget()) {
        for (const CoordinatePicture *other : parentWidget()->findChildren<CoordinatePicture *>()) {
            if (other != this && !other->m_grid.isNull()
                && qFuzzyCompare(other->m_grid.devicePixelRatio(), ratio)
                && other->m_settings.background == m_settings.background) {
                m_grid = other->m_grid;
                break;
            }
        }
    }
    if (m_grid.isNull()) {
        const int side = qCeil(InnerSize * ratio);
        m_grid = madeImage(QImage(side, side, QImage::Format_RGB32));
        m_grid.setDevicePixelRatio(ratio);
        m_grid.fill(toQRgb(m_settings.background));
        paintGridBackdrop(m_grid);
    }
    m_backdrop = m_grid;
    if (m_settings.withHouse)
        paintHouseOutline(m_backdrop);
    m_image = m_backdrop;
    for (const Shape &shape : m_drawings)
        paintShape(shape);
}

// The density of the window's screen as it is: a widget's own rounds it to
// 1/65536 in Qt 6.4, and the pen's edges that fall exactly on a device
// pixel's edge (every 17th pixel at 60/34) then move a pixel.
qreal CoordinatePicture::screenRatio() const
{
    const QWindow *shown = window()->windowHandle();
    return shown ? shown->devicePixelRatio() : devicePixelRatioF();
}

void CoordinatePicture::paintEvent(QPaintEvent *event)
{
    // Only when the picture has moved to a screen of another density.
    if (!qFuzzyCompare(m_image.devicePixelRatio(), screenRatio()))
        composeFor(screenRatio());

    QPainter painter(this);
    paintRetainedImage(painter,
                       event->region(),
                       m_image,
                       QPointF(FrameWidth, FrameWidth),
                       m_image.devicePixelRatio());
    painter.setClipping(false);
    if (hasFocus()) {
        // The focus mark takes the frame's place, so the drawing inside is
        // the same with and without the focus.
        const QColor mark = palette().color(QPalette::Highlight);
        const QRect inner = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
        for (const QRect &band : QRegion(rect()).subtracted(inner))
            painter.fillRect(band, mark);
    } else {
        paintSunkenFrame(painter, rect());
    }
}

} // namespace setkovid
