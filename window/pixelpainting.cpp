#include "pixelpainting.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace setkovid {

namespace {

// A slanting line or a round shape colours a device pixel when it covers at
// least half of it, measured on this many points along each side of the
// pixel. The points lie symmetrically about the pixel's centre, so a shape
// and its mirror image colour mirrored pixels.
constexpr int CoverageSamples = 16;

// Keeps shapes that a wild coordinate throws far off the picture within int.
constexpr double FarOff = 1e6;

int SnapToDevice(double logical, double ratio) { return static_cast<int>(std::floor(logical * ratio + 0.5)); }

void FillDeviceRect(QImage &image, int left, int top, int right, int bottom, QRgb colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(line + left, line + std::max(left, right), colour);
    }
}

template <typename Inside>
void PaintCovered(QImage &image, const QRectF &bounds, Inside inside, QRgb colour)
{
    const double ratio = image.devicePixelRatio();
    const int left = std::max(0, static_cast<int>(std::floor(bounds.left() * ratio)));
    const int top = std::max(0, static_cast<int>(std::floor(bounds.top() * ratio)));
    const int right = std::min(image.width(), static_cast<int>(std::ceil(bounds.right() * ratio)));
    const int bottom = std::min(image.height(), static_cast<int>(std::ceil(bounds.bottom() * ratio)));
    constexpr int needed = (CoverageSamples * CoverageSamples + 1) / 2;
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = left; x < right; ++x) {
            int covered = 0;
            for (int sy = 0; sy < CoverageSamples; ++sy) {
                const double py = (y + (sy + 0.5) / CoverageSamples) / ratio;
                for (int sx = 0; sx < CoverageSamples; ++sx) {
                    const double px = (x + (sx + 0.5) / CoverageSamples) / ratio;
                    covered += inside(px, py) ? 1 : 0;
                }
            }
            if (covered >= needed)
                line[x] = colour;
        }
    }
}

int ToPixel(float value, float origin, float extent)
{
    const double exact = (static_cast<double>(value) - origin) * InnerSize / extent;
    return static_cast<int>(std::floor(std::clamp(exact, -FarOff, FarOff) + 0.5));
}

QPointF CentreOf(PixelPoint p) { return {p.column + 0.5, p.row + 0.5}; }

// The square of a pen's width around the centre of each of two pixels, and
// everything between them.
QRectF PenSpan(PixelPoint a, PixelPoint b, double half)
{
    return QRectF(QPointF(std::min(a.column, b.column) + 0.5 - half, std::min(a.row, b.row) + 0.5 - half),
                  QPointF(std::max(a.column, b.column) + 0.5 + half, std::max(a.row, b.row) + 0.5 + half));
}

} // namespace

PixelPoint MapToPixel(const PictureScale &scale, float x, float y)
{
    return {ToPixel(x, scale.left, scale.width), ToPixel(y, scale.top, scale.height)};
}

double RadiusToPixels(const PictureScale &scale, float radius)
{
    return std::min(std::abs(static_cast<double>(radius) * InnerSize / scale.width), FarOff);
}

void PaintArea(QImage &image, const QRectF &area, QRgb colour)
{
    const double ratio = image.devicePixelRatio();
    FillDeviceRect(image, SnapToDevice(area.left(), ratio), SnapToDevice(area.top(), ratio),
                   SnapToDevice(area.right(), ratio), SnapToDevice(area.bottom(), ratio), colour);
}

void PaintSegment(QImage &image, PixelPoint from, PixelPoint to, int width, QRgb colour)
{
    const double half = std::max(width, 1) / 2.0;
    if (from.column == to.column || from.row == to.row) {
        // Level, upright and zero-length lines are areas, exact at any density.
        PaintArea(image, PenSpan(from, to, half), colour);
        return;
    }
    // The same two ends in either order must give the same pixels.
    if (std::tie(to.column, to.row) < std::tie(from.column, from.row))
        std::swap(from, to);
    const QPointF start = CentreOf(from);
    const double dx = to.column - from.column;
    const double dy = to.row - from.row;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    const auto inside = [=](double x, double y) {
        const double along = (x - start.x()) * ux + (y - start.y()) * uy;
        const double across = (y - start.y()) * ux - (x - start.x()) * uy;
        return along >= -half && along <= length + half && std::abs(across) <= half;
    };
    // Square ends reach at most half * sqrt(2) beyond the ends in each direction.
    PaintCovered(image, PenSpan(from, to, 2 * half), inside, colour);
}

void PaintBox(QImage &image, PixelPoint corner1, PixelPoint corner2, int width, QRgb colour,
              std::optional<QRgb> fill)
{
    const int left = std::min(corner1.column, corner2.column);
    const int right = std::max(corner1.column, corner2.column);
    const int top = std::min(corner1.row, corner2.row);
    const int bottom = std::max(corner1.row, corner2.row);
    if (fill)
        PaintArea(image, QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1)), *fill);

    const double half = std::max(width, 1) / 2.0;
    const QRectF outer = PenSpan(corner1, corner2, half);
    const QRectF inner(QPointF(left + 0.5 + half, top + 0.5 + half),
                       QPointF(right + 0.5 - half, bottom + 0.5 - half));
    if (inner.left() >= inner.right() || inner.top() >= inner.bottom()) {
        // The pen covers the whole box: a bar, or a square for a single point.
        PaintArea(image, outer, colour);
        return;
    }
    const auto side = [&](double l, double t, double r, double b) {
        PaintArea(image, QRectF(QPointF(l, t), QPointF(r, b)), colour);
    };
    side(outer.left(), outer.top(), outer.right(), inner.top());
    side(outer.left(), inner.bottom(), outer.right(), outer.bottom());
    side(outer.left(), inner.top(), inner.left(), inner.bottom());
    side(inner.right(), inner.top(), outer.right(), inner.bottom());
}

void PaintCircle(QImage &image, PixelPoint centre, double radius, int width, QRgb colour,
                 std::optional<QRgb> fill)
{
    const QPointF c = CentreOf(centre);
    const auto around = [&](double reach) {
        return QRectF(QPointF(c.x() - reach, c.y() - reach), QPointF(c.x() + reach, c.y() + reach));
    };
    const auto distance2 = [c](double x, double y) {
        return (x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y());
    };
    const double r = std::abs(radius);
    if (fill)
        PaintCovered(image, around(r), [=](double x, double y) { return distance2(x, y) <= r * r; }, *fill);

    const double half = std::max(width, 1) / 2.0;
    const double inner = std::max(0.0, r - half);
    const double outer = r + half;
    PaintCovered(
        image, around(outer),
        [=](double x, double y) {
            const double d2 = distance2(x, y);
            return d2 >= inner * inner && d2 <= outer * outer;
        },
        colour);
}

} // namespace setkovid
