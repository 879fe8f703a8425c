// SPDX-License-Identifier: GPL-3.0-or-later

// Slanted lines and round shapes colour a device pixel when they cover at
// least half of it, judged on 16 x 16 points spread evenly over the pixel.
// The painter decides most pixels from their centre and counts the others a
// row at a time; here every point of every pixel near the shape is tested on
// its own, in whole numbers, so that no rounding can hide a wrong pixel.

#include "gridbackdrop.h"
#include "offscreen.h"
#include "pixelpainting.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

using namespace setkovid;

namespace {

constexpr int Samples = 16;
constexpr QRgb Paper = qRgb(255, 255, 255);
constexpr QRgb Ink = qRgb(0, 0, 255);
constexpr QRgb FillInk = qRgb(255, 0, 0);

// A device pixel ratio of q / 4. Every sample point, every pixel centre and
// every device pixel's centre and edge is then a whole number of 1 / (8 q)
// logical pixels: sample s of device pixel X lies at
// (16 X + s + 0.5) / (16 ratio) = (32 X + 2 s + 1) / (8 q), and a device
// pixel is 32 of them.
struct Density
{
    int quarters; // q

    qreal ratio() const { return quarters / 4.0; }
    std::int64_t unit() const { return 8 * quarters; } // sample positions per logical pixel
    std::int64_t sample(int device, int s) const { return 32 * std::int64_t(device) + 2 * s + 1; }

    // A pen of `width` pixels is round(width * ratio) device pixels, halves up.
    std::int64_t penDevice(int width) const { return (std::int64_t(width) * quarters + 2) / 4; }
    // Half of it, in sample positions.
    std::int64_t penHalf(int width) const { return 16 * penDevice(width); }
    // The pen's middle on logical pixel c: the middle of the penDevice(width)
    // device pixels whose own middle lies nearest the pixel's centre,
    // (2 c + 1) q / 8 device pixels in, halves going up.
    std::int64_t centre(int logical, int width) const
    {
        const std::int64_t twice = 2 * std::int64_t(logical) + 1;
        const std::int64_t pen = penDevice(width);
        const std::int64_t numerator = twice * quarters - 4 * pen + 4;
        const std::int64_t first = numerator >= 0 ? numerator / 8 : -((-numerator + 7) / 8);
        return 16 * (2 * first + pen);
    }
};

// A shape as the sampler sees it. `covers(x, y)` tells whether the point
// (x, y), in sample positions from `origin` (also in sample positions), lies
// in the shape.
template<typename Covers>
struct Sampled
{
    std::int64_t originX;
    std::int64_t originY;
    QRectF reach; // logical pixels that hold every covered point
    Covers covers;
};
template<typename Covers>
Sampled(std::int64_t, std::int64_t, QRectF, Covers) -> Sampled<Covers>;

// Colours the device pixels of which at least half the sample points lie in
// the shape, counting every one of them.
template<typename Covers>
void paintBySampling(QImage &image, Density density, const Sampled<Covers> &shape, QRgb colour)
{
    const qreal ratio = density.ratio();
    const int left = std::max(0, int(std::floor(shape.reach.left() * ratio)) - 1);
    const int top = std::max(0, int(std::floor(shape.reach.top() * ratio)) - 1);
    const int right = std::min(image.width(), int(std::ceil(shape.reach.right() * ratio)) + 1);
    const int bottom = std::min(image.height(), int(std::ceil(shape.reach.bottom() * ratio)) + 1);
    const std::int64_t cx = shape.originX;
    const std::int64_t cy = shape.originY;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            int covered = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx)
                    covered += shape.covers(density.sample(x, sx) - cx, density.sample(y, sy) - cy);
            if (2 * covered >= Samples * Samples)
                image.setPixel(x, y, colour);
        }
}

// The pen of a segment between the pen's middles on two pixels: a rectangle
// of the pen's device width centred on the line, reaching half a width beyond
// each end. For an offset p from the start and the direction d, with |d| the
// length and h half the width:
//   |p x d| <= h |d|  and  -h |d| <= p . d <= |d|^2 + h |d|,
// squared where a side may be negative, so that everything stays whole.
auto segmentPen(PixelPoint from, PixelPoint to, int width, Density density)
{
    const std::int64_t x0 = density.centre(from.column, width);
    const std::int64_t y0 = density.centre(from.row, width);
    const std::int64_t dx = density.centre(to.column, width) - x0;
    const std::int64_t dy = density.centre(to.row, width) - y0;
    const std::int64_t half = density.penHalf(width);
    const std::int64_t length2 = dx * dx + dy * dy;
    const std::int64_t limit = half * half * length2; // (h |d|)^2
    const auto covers = [=](std::int64_t x, std::int64_t y) {
        const std::int64_t across = x * dy - y * dx;
        if (across * across > limit)
            return false;
        const std::int64_t along = x * dx + y * dy;
        if (along < 0 && along * along > limit)
            return false;
        const std::int64_t beyond = along - length2;
        return beyond <= 0 || beyond * beyond <= limit;
    };
    const QPointF topLeft(std::min(from.column, to.column), std::min(from.row, to.row));
    const QPointF bottomRight(std::max(from.column, to.column) + 1, std::max(from.row, to.row) + 1);
    const QRectF reach
        = QRectF(topLeft, bottomRight).adjusted(-width - 1, -width - 1, width + 1, width + 1);
    return Sampled{x0, y0, reach, covers};
}

// The points from `inner` to `outer` sample positions away from the middle of
// a pen `width` pixels wide on a pixel.
auto annulus(PixelPoint centre, int width, long double inner, long double outer, Density density)
{
    const auto covers = [=](std::int64_t x, std::int64_t y) {
        const auto distance2 = static_cast<long double>(x * x + y * y);
        return distance2 >= inner * inner && distance2 <= outer * outer;
    };
    const double reach = double(outer / density.unit()) + 1;
    const QRectF around(QPointF(centre.column - reach, centre.row - reach),
                        QPointF(centre.column + reach + 1, centre.row + reach + 1));
    return Sampled{density.centre(centre.column, width),
                   density.centre(centre.row, width),
                   around,
                   covers};
}

QImage paper(Density density)
{
    const int side = int(std::ceil(InnerSize * density.ratio()));
    QImage image(side, side, QImage::Format_RGB32);
    image.setDevicePixelRatio(density.ratio());
    image.fill(Paper);
    return image;
}

// The first few device pixels where two images differ, for the failure message.
QString differences(const QImage &painted, const QImage &sampled)
{
    QStringList found;
    int count = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (painted.pixel(x, y) != sampled.pixel(x, y) && count++ < 8)
                found << QStringLiteral("(%1, %2) painted #%3, sampled #%4")
                             .arg(x)
                             .arg(y)
                             .arg(painted.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                             .arg(sampled.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return QStringLiteral("%1 device pixels differ: %2")
        .arg(count)
        .arg(found.join(QStringLiteral("; ")));
}

// 100 %, the densities between whole ones, and 200 %.
constexpr Density Densities[] = {{4}, {5}, {6}, {7}, {8}};

QString atDensity(const char *tag, Density density)
{
    return QStringLiteral("%1 at %2x").arg(QLatin1String(tag)).arg(density.ratio());
}

// The program's own radii: the mark's and the dot's, and whole grid units.
double gridRadius(float units)
{
    return radiusToPixels(BackdropScale, units);
}

} // namespace

Q_DECLARE_METATYPE(PixelPoint)
Q_DECLARE_METATYPE(Density)
Q_DECLARE_METATYPE(std::optional<QRgb>)

class TestPixelPainting : public QObject
{
    Q_OBJECT

public:
    static void initMain() { setkovid::testing::offscreenWithoutADisplay(); }

private slots:
    void slantedSegmentColoursThePixelsItHalfCovers_data();
    void slantedSegmentColoursThePixelsItHalfCovers();
    void circleColoursThePixelsItHalfCovers_data();
    void circleColoursThePixelsItHalfCovers();
};

// Every edge of the roof and of a pupil's wrong answers is such a segment;
// one pixel wrong and the two houses no longer match.
void TestPixelPainting::slantedSegmentColoursThePixelsItHalfCovers_data()
{
    QTest::addColumn<PixelPoint>("from");
    QTest::addColumn<PixelPoint>("to");
    QTest::addColumn<int>("width");
    QTest::addColumn<Density>("density");

    const auto row = [](const char *tag, PixelPoint from, PixelPoint to, int width) {
        for (const Density density : Densities)
            QTest::newRow(qPrintable(atDensity(tag, density))) << from << to << width << density;
    };
    // The roof of the house: (-7, 1) to (-5, 3) and (3, 3) to (5, 1).
    row("left roof slope, 45 degrees rising, 3 px", {18, 125}, {53, 89}, 3);
    row("right roof slope, 45 degrees falling, 3 px", {196, 89}, {232, 125}, 3);
    row("left roof slope given from its upper end", {53, 89}, {18, 125}, 3);
    row("45 degrees, 1 px", {40, 40}, {140, 140}, 1);
    row("shallow 1 in 8, 1 px", {20, 100}, {180, 120}, 1);
    row("shallow 1 in 8, 3 px", {20, 100}, {180, 120}, 3);
    row("steep 8 in 1, 1 px", {150, 20}, {170, 180}, 1);
    row("steep 8 in 1 falling, 3 px", {170, 20}, {150, 180}, 3);
    // 3-4-5: the pen's sides run exactly through sample points.
    row("3 in 4, sides through sample points, 1 px", {50, 50}, {110, 130}, 1);
    row("4 in 3 falling, sides through sample points, 3 px", {50, 250}, {130, 190}, 3);
    row("nearly level, 1 in 260, 1 px", {10, 140}, {270, 141}, 1);
    row("nearly level, 1 in 260, 3 px", {10, 141}, {270, 140}, 3);
    row("nearly upright, 260 in 1, 3 px", {140, 10}, {141, 270}, 3);
    row("one diagonal step, 3 px", {100, 100}, {101, 101}, 3);
    row("knight's move, 1 px", {100, 100}, {102, 101}, 1);
    row("knight's move, 3 px", {100, 100}, {101, 102}, 3);
    row("an answer of (8, -8) to (-8, 8): ends cut at the edges", {285, 285}, {0, 0}, 3);
    row("partly outside, beyond the left and top edges", {-20, -10}, {60, 70}, 3);
    row("partly outside, beyond the right and bottom edges", {250, 200}, {320, 300}, 1);
    row("just beyond the right edge, pen reaching in", {285, 10}, {300, 200}, 3);
    row("from far outside across the whole area", {-200, 300}, {400, -50}, 3);
}

void TestPixelPainting::slantedSegmentColoursThePixelsItHalfCovers()
{
    QFETCH(PixelPoint, from);
    QFETCH(PixelPoint, to);
    QFETCH(int, width);
    QFETCH(Density, density);

    QImage painted = paper(density);
    paintSegment(painted, from, to, width, Ink);
    QImage sampled = paper(density);
    paintBySampling(sampled, density, segmentPen(from, to, width, density), Ink);
    QVERIFY2(painted == sampled, qPrintable(differences(painted, sampled)));
    QVERIFY2(sampled != paper(density), "the shape misses the area: the row proves nothing");
}

// The red mark and the green dot are the circles the pupil sees most; the
// other radii and the edges cover what the fast path takes for certain.
void TestPixelPainting::circleColoursThePixelsItHalfCovers_data()
{
    QTest::addColumn<PixelPoint>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("width");
    QTest::addColumn<std::optional<QRgb>>("fill");
    QTest::addColumn<Density>("density");

    const auto row =
        [](const char *tag, PixelPoint centre, double radius, int width, std::optional<QRgb> fill) {
            for (const Density density : Densities)
                QTest::newRow(qPrintable(atDensity(tag, density)))
                    << centre << radius << width << fill << density;
        };
    const std::optional<QRgb> none;
    const std::optional<QRgb> solid = FillInk;
    row("mark: radius 0.2, filled, 1-px ring", {18, 125}, gridRadius(0.2f), 1, solid);
    row("mark radius 0.2 as a ring alone, 1 px", {18, 125}, gridRadius(0.2f), 1, none);
    row("mark radius 0.2, 3-px ring", {143, 143}, gridRadius(0.2f), 3, none);
    row("answer dot: radius 0.1, 3-px ring", {18, 125}, gridRadius(0.1f), 3, none);
    row("answer dot radius 0.1, filled, 1-px ring", {232, 250}, gridRadius(0.1f), 1, solid);
    row("answer dot radius 0.1, filled, 3-px ring", {71, 71}, gridRadius(0.1f), 3, solid);
    row("half a unit, 1-px ring", {100, 60}, gridRadius(0.5f), 1, none);
    row("one unit, filled, 3-px ring", {160, 160}, gridRadius(1.0f), 3, solid);
    row("two and a half units, 1-px ring", {120, 150}, gridRadius(2.5f), 1, none);
    row("eight units: the largest ring that fits, 3 px", {143, 143}, gridRadius(8.0f), 3, none);
    row("pen wider than the circle: no hole", {60, 200}, 1.0, 3, none);
    row("zero radius: the 3-px pen alone", {60, 60}, 0.0, 3, none);
    row("zero radius, 1-px pen", {61, 60}, 0.0, 1, none);
    row("dot at x 8: centre one past the last column", {285, 143}, gridRadius(0.1f), 3, none);
    row("mark at (-8, 8): centre on the corner pixel", {0, 0}, gridRadius(0.2f), 1, solid);
    row("dot at (8, -8): only a quarter inside", {285, 285}, gridRadius(0.1f), 3, none);
    row("large ring around a corner, filled", {280, 5}, gridRadius(1.5f), 3, solid);
    row("centre outside the left edge, ring reaching in", {-10, 140}, gridRadius(1.0f), 3, none);
}

void TestPixelPainting::circleColoursThePixelsItHalfCovers()
{
    QFETCH(PixelPoint, centre);
    QFETCH(double, radius);
    QFETCH(int, width);
    QFETCH(std::optional<QRgb>, fill);
    QFETCH(Density, density);

    QImage painted = paper(density);
    paintCircle(painted, centre, radius, width, Ink, fill);
    // The disc in the fill colour, then the ring over it.
    QImage sampled = paper(density);
    const long double r = radius * density.unit();
    if (fill)
        paintBySampling(sampled, density, annulus(centre, width, 0, r, density), *fill);
    const long double half = density.penHalf(width);
    const long double inner = std::max<long double>(0, r - half);
    paintBySampling(sampled, density, annulus(centre, width, inner, r + half, density), Ink);
    QVERIFY2(painted == sampled, qPrintable(differences(painted, sampled)));
    QVERIFY2(sampled != paper(density), "the shape misses the area: the row proves nothing");
}

QTEST_MAIN(TestPixelPainting)
#include "tst_pixelpainting.moc"
