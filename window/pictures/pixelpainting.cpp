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

// A pen on the device pixels of one image: `width` logical pixels become
// `device` device pixels, the same number wherever the pen is, and a pen
// centred on a logical pixel covers the `device` device pixels nearest that
// pixel's centre. At a whole ratio that is the logical pen scaled exactly; at
// 1.25, 1.5 or 1.75 snapping each edge on its own would make a 1-px line one
// device pixel wide here and two there.
struct DevicePen
{
    int device;
    double ratio;

    DevicePen(int width, double imageRatio)
        : device(std::max(1, static_cast<int>(std::floor(std::max(width, 1) * imageRatio + 0.5))))
        , ratio(imageRatio)
    {}

    // The first device pixel, along one axis, of the pen centred on logical
    // pixel `pixel`.
    int start(int pixel) const
    {
        const double centre = std::clamp((pixel + 0.5) * ratio, -FarOff, FarOff);
        return static_cast<int>(std::floor(centre - device / 2.0 + 0.5));
    }
    int end(int pixel) const { return start(pixel) + device; }

    // Where the pen's middle falls, in logical pixels: a device pixel's
    // centre or edge, as the pen's device width is odd or even.
    QPointF centre(PixelPoint p) const
    {
        return {(start(p.column) + device / 2.0) / ratio, (start(p.row) + device / 2.0) / ratio};
    }
    double half() const { return device / (2.0 * ratio); }
};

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
    const DevicePen pen(width, image.devicePixelRatio());
    if (from.column == to.column || from.row == to.row) {
        // Level, upright and zero-length lines are whole device pixels.
        fillDeviceRect(image,
                       pen.start(std::min(from.column, to.column)),
                       pen.start(std::min(from.row, to.row)),
                       pen.end(std::max(from.column, to.column)),
                       pen.end(std::max(from.row, to.row)),
                       colour);
        return;
    }
    // The same two ends in either order must give the same pixels.
    if (std::tie(to.column, to.row) < std::tie(from.column, from.row))
        std::swap(from, to);
    const QPointF start = pen.centre(from);
    const QPointF end = pen.centre(to);
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    const double half = pen.half();
    // A device pixel is coloured when at least half of its sample points
    // (x, y) lie in the pen: -half <= along <= length + half and
    // |across| <= half, where
    //   along = (x - start.x) * ux + (y - start.y) * uy,
    //   across = (y - start.y) * ux - (x - start.x) * uy.
    // Square ends reach at most half * sqrt(2) beyond the ends in each direction.
    const QRectF bounds
        = QRectF(start, end).normalized().adjusted(-2 * half, -2 * half, 2 * half, 2 * half);
    paintSlanted(image, start, ux, uy, length, half, bounds, colour);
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

    // The sides are the pen's device pixels around the corners' centres,
    // so that each side has the pen's one width and the corners meet.
    const DevicePen pen(width, image.devicePixelRatio());
    const int outerLeft = pen.start(left), outerTop = pen.start(top);
    const int outerRight = pen.end(right), outerBottom = pen.end(bottom);
    const int innerLeft = outerLeft + pen.device, innerTop = outerTop + pen.device;
    const int innerRight = pen.start(right), innerBottom = pen.start(bottom);
    if (innerLeft >= innerRight || innerTop >= innerBottom) {
        // The pen covers the whole box: a bar, or a square for a single point.
        fillDeviceRect(image, outerLeft, outerTop, outerRight, outerBottom, colour);
        return;
    }
    fillDeviceRect(image, outerLeft, outerTop, outerRight, innerTop, colour);
    fillDeviceRect(image, outerLeft, innerBottom, outerRight, outerBottom, colour);
    fillDeviceRect(image, outerLeft, innerTop, innerLeft, innerBottom, colour);
    fillDeviceRect(image, innerRight, innerTop, outerRight, innerBottom, colour);
}

void paintCircle(QImage &image,
                 PixelPoint centre,
                 double radius,
                 int width,
                 QRgb colour,
                 std::optional<QRgb> fill)
{
    // Centred as its pen would be, so that every circle of a kind falls on
    // the device pixels alike.
    const DevicePen pen(width, image.devicePixelRatio());
    const QPointF c = pen.centre(centre);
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

    const double half = pen.half();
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
