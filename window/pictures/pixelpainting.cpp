// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixelpainting.h"

#include "imagememory.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace setkovid {

namespace {

// A slanting line or a round shape colours a device pixel when it covers at
// least half of it, measured on this many points along each side of the
// pixel. The points lie symmetrically about the pixel's centre, so a shape
// and its mirror image colour mirrored pixels.
constexpr int CoverageSamples = 16;

// Keeps shapes that a wild coordinate throws far off the picture within int.
constexpr double FarOff = 1e6;

int snapToDevice(double logical, double ratio)
{
    return static_cast<int>(std::floor(logical * ratio + 0.5));
}

void fillDeviceRect(QImage &image, int left, int top, int right, int bottom, QRgb colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(writableRow(image, y));
        std::fill(line + left, line + std::max(left, right), colour);
    }
}

// The device pixels of `image` that logical `bounds` touches, clipped to the
// image: columns [left, right) and rows [top, bottom). The shapes that are
// sampled and those that are solved row by row take the same pixels.
struct DevicePixels
{
    int left, top, right, bottom;
};

DevicePixels devicePixelsUnder(const QImage &image, const QRectF &bounds)
{
    const double ratio = image.devicePixelRatio();
    return {std::max(0, static_cast<int>(std::floor(bounds.left() * ratio))),
            std::max(0, static_cast<int>(std::floor(bounds.top() * ratio))),
            std::min(image.width(), static_cast<int>(std::ceil(bounds.right() * ratio))),
            std::min(image.height(), static_cast<int>(std::ceil(bounds.bottom() * ratio)))};
}

// How much of a device pixel's sample points a shape covers, as far as its
// centre tells: certainly none, certainly all, or some to be counted.
enum class Cover { None, All, Some };

// How far a pixel's sample points lie from its centre, along each axis, in
// device pixels; and the slack added to it, so that rounding never lets a
// pixel be taken for certain that its samples would decide otherwise.
constexpr double SampleReach = (CoverageSamples - 1) / (2.0 * CoverageSamples);
constexpr double CoverSlack = 1e-6;

// `inside` tells whether a point lies in the shape; `cover` classifies a
// pixel from its centre, given how far (in logical units) its samples reach
// along each axis. Only the pixels along the shape's edge are sampled: they
// are few, and sampling every pixel of the bounds costs more than anything
// else the window does on a click.
template<typename Inside, typename Classify>
void paintCovered(QImage &image, const QRectF &bounds, Inside inside, Classify cover, QRgb colour)
{
    const double ratio = image.devicePixelRatio();
    const auto [left, top, right, bottom] = devicePixelsUnder(image, bounds);
    const double reach = SampleReach / ratio;
    constexpr int needed = (CoverageSamples * CoverageSamples + 1) / 2;
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(writableRow(image, y));
        for (int x = left; x < right; ++x) {
            switch (cover((x + 0.5) / ratio, (y + 0.5) / ratio, reach)) {
            case Cover::None:
                continue;
            case Cover::All:
                line[x] = colour;
                continue;
            case Cover::Some:
                break;
            }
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

// Whether every value in [low, high] lies in [from, to], or none does.
Cover within(double low, double high, double from, double to)
{
    if (high < from || low > to)
        return Cover::None;
    return low >= from && high <= to ? Cover::All : Cover::Some;
}

// Narrows [lo, hi] to the sample columns where `holds` is true, for a
// condition that is true on a suffix of [first, last] (`onSuffix`) or on a
// prefix; `guess` lies near the column where it changes. The condition is
// evaluated only next to that column.
template<typename Holds>
void narrow(int &lo, int &hi, int first, int last, bool onSuffix, double guess, Holds holds)
{
    int k = static_cast<int>(std::floor(std::clamp(guess, first - 1.0, last + 1.0)));
    if (onSuffix) {
        k = std::max(k, first);
        while (k <= last && !holds(k))
            ++k;
        while (k > first && holds(k - 1))
            --k;
        lo = std::max(lo, k);
    } else {
        k = std::min(k, last);
        while (k >= first && !holds(k))
            --k;
        while (k < last && holds(k + 1))
            ++k;
        hi = std::min(hi, k);
    }
}

// A slanting pen from `start`, in direction (ux, uy) with ux > 0, colouring
// the device pixels in `bounds` as paintCovered would. Along one row of
// sample points each of the pen's four sides is crossed once, so the samples
// that it covers are one run, and each side's condition holds on a prefix or
// a suffix of the row. The run's ends are computed from the sides and then
// settled on the samples beside them: the count of every pixel is the one
// that testing all its samples gives, without testing them.
void paintSlanted(QImage &image,
                  QPointF start,
                  double ux,
                  double uy,
                  double length,
                  double half,
                  const QRectF &bounds,
                  QRgb colour)
{
    const double ratio = image.devicePixelRatio();
    const auto [left, top, right, bottom] = devicePixelsUnder(image, bounds);
    if (left >= right)
        return;
    constexpr int n = CoverageSamples;
    constexpr int needed = (n * n + 1) / 2;
    const int first = left * n;
    const int last = right * n - 1;
    // The same sample points as paintCovered's, computed the same way.
    const auto sampleX = [ratio](int j) { return (j / n + (j % n + 0.5) / n) / ratio; };
    // The sample column at which x lies.
    const auto columnAt = [ratio](double x) { return x * ratio * n - 0.5; };
    std::vector<int> covered(static_cast<std::size_t>(right - left));
    for (int y = top; y < bottom; ++y) {
        std::fill(covered.begin(), covered.end(), 0);
        for (int sy = 0; sy < n; ++sy) {
            const double dy = (y + (sy + 0.5) / n) / ratio - start.y();
            const auto along = [&](int j) { return (sampleX(j) - start.x()) * ux + dy * uy; };
            const auto across = [&](int j) { return dy * ux - (sampleX(j) - start.x()) * uy; };
            const auto alongAt = [&](double value) {
                return columnAt(start.x() + (value - dy * uy) / ux);
            };
            const auto acrossAt = [&](double value) {
                return columnAt(start.x() + (dy * ux - value) / uy);
            };
            int lo = first;
            int hi = last;
            // along grows with x; across shrinks with x where uy > 0.
            narrow(lo, hi, first, last, true, alongAt(-half), [&](int j) {
                return along(j) >= -half;
            });
            narrow(lo, hi, first, last, false, alongAt(length + half), [&](int j) {
                return along(j) <= length + half;
            });
            narrow(lo, hi, first, last, uy < 0, acrossAt(-half), [&](int j) {
                return across(j) >= -half;
            });
            narrow(lo, hi, first, last, uy > 0, acrossAt(half), [&](int j) {
                return across(j) <= half;
            });
            for (int x = lo / n; lo <= hi && x <= hi / n; ++x)
                covered[static_cast<std::size_t>(x - left)] += std::min(hi, x * n + n - 1)
                                                               - std::max(lo, x * n) + 1;
        }
        auto *line = reinterpret_cast<QRgb *>(writableRow(image, y));
        for (int x = left; x < right; ++x)
            if (covered[static_cast<std::size_t>(x - left)] >= needed)
                line[x] = colour;
    }
}

int toPixel(float value, float origin, float extent)
{
    const double exact = (static_cast<double>(value) - origin) * InnerSize / extent;
    return static_cast<int>(std::floor(std::clamp(exact, -FarOff, FarOff) + 0.5));
}

QPointF centreOf(PixelPoint p)
{
    return {p.column + 0.5, p.row + 0.5};
}

// The square of a pen's width around the centre of each of two pixels, and
// everything between them.
QRectF penSpan(PixelPoint a, PixelPoint b, double half)
{
    return QRectF(QPointF(std::min(a.column, b.column) + 0.5 - half,
                          std::min(a.row, b.row) + 0.5 - half),
                  QPointF(std::max(a.column, b.column) + 0.5 + half,
                          std::max(a.row, b.row) + 0.5 + half));
}

} // namespace

PixelPoint mapToPixel(const PictureScale &scale, float x, float y)
{
    return {toPixel(x, scale.left, scale.width), toPixel(y, scale.top, scale.height)};
}

double radiusToPixels(const PictureScale &scale, float radius)
{
    return std::min(std::abs(static_cast<double>(radius) * InnerSize / scale.width), FarOff);
}

void paintArea(QImage &image, const QRectF &area, QRgb colour)
{
    const double ratio = image.devicePixelRatio();
    fillDeviceRect(image,
                   snapToDevice(area.left(), ratio),
                   snapToDevice(area.top(), ratio),
                   snapToDevice(area.right(), ratio),
                   snapToDevice(area.bottom(), ratio),
                   colour);
}

void paintSegment(QImage &image, PixelPoint from, PixelPoint to, int width, QRgb colour)
{
    const double half = std::max(width, 1) / 2.0;
    if (from.column == to.column || from.row == to.row) {
        // Level, upright and zero-length lines are areas, exact at any density.
        paintArea(image, penSpan(from, to, half), colour);
        return;
    }
    // The same two ends in either order must give the same pixels.
    if (std::tie(to.column, to.row) < std::tie(from.column, from.row))
        std::swap(from, to);
    const QPointF start = centreOf(from);
    const double dx = to.column - from.column;
    const double dy = to.row - from.row;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    // A device pixel is coloured when at least half of its sample points
    // (x, y) lie in the pen: -half <= along <= length + half and
    // |across| <= half, where
    //   along = (x - start.x) * ux + (y - start.y) * uy,
    //   across = (y - start.y) * ux - (x - start.x) * uy.
    // Square ends reach at most half * sqrt(2) beyond the ends in each direction.
    paintSlanted(image, start, ux, uy, length, half, penSpan(from, to, 2 * half), colour);
}

void paintBox(QImage &image,
              PixelPoint corner1,
              PixelPoint corner2,
              int width,
              QRgb colour,
              std::optional<QRgb> fill)
{
    const int left = std::min(corner1.column, corner2.column);
    const int right = std::max(corner1.column, corner2.column);
    const int top = std::min(corner1.row, corner2.row);
    const int bottom = std::max(corner1.row, corner2.row);
    if (fill)
        paintArea(image, QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1)), *fill);

    const double half = std::max(width, 1) / 2.0;
    const QRectF outer = penSpan(corner1, corner2, half);
    const QRectF inner(QPointF(left + 0.5 + half, top + 0.5 + half),
                       QPointF(right + 0.5 - half, bottom + 0.5 - half));
    if (inner.left() >= inner.right() || inner.top() >= inner.bottom()) {
        // The pen covers the whole box: a bar, or a square for a single point.
        paintArea(image, outer, colour);
        return;
    }
    const auto side = [&](double l, double t, double r, double b) {
        paintArea(image, QRectF(QPointF(l, t), QPointF(r, b)), colour);
    };
    side(outer.left(), outer.top(), outer.right(), inner.top());
    side(outer.left(), inner.bottom(), outer.right(), outer.bottom());
    side(outer.left(), inner.top(), inner.left(), inner.bottom());
    side(inner.right(), inner.top(), outer.right(), inner.bottom());
}

void paintCircle(QImage &image,
                 PixelPoint centre,
                 double radius,
                 int width,
                 QRgb colour,
                 std::optional<QRgb> fill)
{
    const QPointF c = centreOf(centre);
    const auto around = [&](double reach) {
        return QRectF(QPointF(c.x() - reach, c.y() - reach), QPointF(c.x() + reach, c.y() + reach));
    };
    const auto distance2 = [c](double x, double y) {
        return (x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y());
    };
    // Within `reach` along each axis of a pixel's centre, the distance to the
    // circle's centre changes by at most reach * sqrt(2).
    const auto distanceCover = [=](double from, double to) {
        return [=](double x, double y, double reach) {
            const double d = std::sqrt(distance2(x, y));
            const double spread = reach * std::sqrt(2.0) + CoverSlack;
            return within(d - spread, d + spread, from, to);
        };
    };
    const double r = std::abs(radius);
    if (fill)
        paintCovered(
            image,
            around(r),
            [=](double x, double y) { return distance2(x, y) <= r * r; },
            distanceCover(-1, r),
            *fill);

    const double half = std::max(width, 1) / 2.0;
    const double inner = std::max(0.0, r - half);
    const double outer = r + half;
    paintCovered(
        image,
        around(outer),
        [=](double x, double y) {
            const double d2 = distance2(x, y);
            return d2 >= inner * inner && d2 <= outer * outer;
        },
        distanceCover(inner > 0 ? inner : -1, outer),
        colour);
}

} // namespace setkovid
