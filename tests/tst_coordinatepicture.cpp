// SPDX-License-Identifier: GPL-3.0-or-later
#include "coordinatepicture.h"
#include "gridbackdrop.h"
#include "offscreen.h"
#include "pixelpainting.h"
#include "pixels.h"
#include "script.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace setkovid;
using namespace setkovid::testing;

namespace {

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Teal = qRgb(96, 166, 161);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Green = qRgb(40, 140, 40);

enum class Which { Target, Answer };

std::unique_ptr<CoordinatePicture> makePicture(Which which)
{
    return std::make_unique<CoordinatePicture>(which == Which::Target ? TargetPicture
                                                                      : AnswerPicture);
}

// A picture as Start leaves it.
std::unique_ptr<CoordinatePicture> startedPicture(Which which)
{
    auto picture = makePicture(which);
    picture->Scale(Drawing::GridLeft, Drawing::GridTop, Drawing::GridRight, Drawing::GridBottom);
    return picture;
}

QRgb at(const QImage &image, int column, int row)
{
    return image.pixel(column, row);
}

// Pixels written as rows of text, '#' for the colour, around a centre pixel.
PixelSet maskAround(QPoint centre, const QStringList &rows)
{
    PixelSet pixels;
    const int half = static_cast<int>(rows.size()) / 2;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == u'#')
                pixels.emplace(centre.x() - half + c, centre.y() - half + r);
    return pixels;
}

QString describe(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

} // namespace

Q_DECLARE_METATYPE(Which)
Q_DECLARE_METATYPE(LineShape)

class TestCoordinatePicture : public QObject
{
    Q_OBJECT

public:
    static void initMain() { setkovid::testing::offscreenWithoutADisplay(); }

private slots:
    void mappingRoundsToNearestPixelHalvesUp_data();
    void mappingRoundsToNearestPixelHalvesUp();
    void backdropPixelsLieWhereStartsScalePutsThem_data();
    void backdropPixelsLieWhereStartsScalePutsThem();
    void axisLabelsStandInTheBoxesTheirRulesGive_data();
    void axisLabelsStandInTheBoxesTheirRulesGive();
    void markAndDotHaveTheirFootprints_data();
    void markAndDotHaveTheirFootprints();
    void dotsAtTheEdgesAreClippedToTheInnerArea_data();
    void dotsAtTheEdgesAreClippedToTheInnerArea();
    void circleStaysRoundWhateverTheVerticalScale();
    void shapeDoesNotDependOnTheOrderOfItsPoints_data();
    void shapeDoesNotDependOnTheOrderOfItsPoints();
    void degenerateShapesAreDrawnAsPenSizedBars_data();
    void degenerateShapesAreDrawnAsPenSizedBars();
    void solidFillPaintsTheInsideUnderTheOutline();
    void nothingIsDrawnBeforeScale();
    void clsGivesBackTheFreshBackdropAndKeepsScaleAndWidth();
    void drawWidthChangesOnlyLaterDrawings();
    void laterDrawingCoversEarlierOne();
    void exactAnswersRedrawTheHouseOfTheTargetPicture();
    void widgetShowsRetainedImageInsideSunkenFrame();
    void pictureFollowsScreenDensity();
    void drawsAtTheScreensOwnDensity();
};

// Every drawing and the backdrop go through this one rule, so a wrong rounding
// would shift marks off the grid crossings.
void TestCoordinatePicture::mappingRoundsToNearestPixelHalvesUp_data()
{
    QTest::addColumn<QRectF>("scale"); // left, top, width, height in user units
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPoint>("pixel");

    const QRectF start(-8, 8, 16, -16);
    QTest::newRow("top-left corner (-8, 8) is pixel (0, 0)")
        << start << QPointF(-8, 8) << QPoint(0, 0);
    QTest::newRow("vertex (-7, 1) at (17.8125, 124.6875) is pixel (18, 125)")
        << start << QPointF(-7, 1) << QPoint(18, 125);
    QTest::newRow("origin at (142.5, 142.5): halves go up to 143")
        << start << QPointF(0, 0) << QPoint(143, 143);
    QTest::newRow("x 3.5 at 204.84375 is column 205")
        << start << QPointF(3.5, 0) << QPoint(205, 143);
    QTest::newRow("unit is 17.8125 px, not 18: x -4 is column 71")
        << start << QPointF(-4, 4) << QPoint(71, 71);
    QTest::newRow("(8, -8) is one past the last pixel")
        << start << QPointF(8, -8) << QPoint(285, 285);
    QTest::newRow("other scale: half a pixel goes up")
        << QRectF(0, 0, 285, 285) << QPointF(10.5, 10.49) << QPoint(11, 10);
    QTest::newRow("x growing leftwards")
        << QRectF(10, 0, -20, 285) << QPointF(0, 0) << QPoint(143, 0);
}

void TestCoordinatePicture::mappingRoundsToNearestPixelHalvesUp()
{
    QFETCH(QRectF, scale);
    QFETCH(QPointF, point);
    QFETCH(QPoint, pixel);
    const PictureScale s{float(scale.x()),
                         float(scale.y()),
                         float(scale.width()),
                         float(scale.height())};
    const PixelPoint mapped = mapToPixel(s, float(point.x()), float(point.y()));
    QCOMPARE(QPoint(mapped.column, mapped.row), pixel);
}

// The backdrop is all the pupil reads coordinates from; one pixel off and the
// grid no longer agrees with where the marks and dots land.
void TestCoordinatePicture::backdropPixelsLieWhereStartsScalePutsThem_data()
{
    QTest::addColumn<Which>("which");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QRgb>("colour");

    const auto row = [](const char *tag, Which which, int x, int y, QRgb colour) {
        QTest::newRow(tag) << which << QPoint(x, y) << colour;
    };
    const Which T = Which::Target;
    const Which A = Which::Answer;

    // Grid: a line at every whole number, 17.8125 px apart, none on the far edges.
    row("grid x -8 is the left edge", A, 0, 10, Teal);
    row("grid x -7 in column 18", A, 18, 10, Teal);
    row("grid line is 1 px wide: column 17 blank", A, 17, 10, White);
    row("grid x -4 in column 71, not 72", A, 71, 10, Teal);
    row("grid x -4: column 72 blank", A, 72, 10, White);
    row("grid x 7 is the last, column 267", A, 267, 10, Teal);
    row("no grid line on the right edge", A, 284, 10, White);
    row("grid y 7 in row 18", A, 10, 18, Teal);
    row("grid y -7 in row 267", A, 10, 267, Teal);
    row("no grid line on the top edge", A, 10, 0, White);
    row("no grid line on the bottom edge", A, 10, 284, White);

    // Axes: black, 1 px, edge to edge, over the grid.
    row("x-axis in row 143", A, 10, 143, Black);
    row("x-axis is 1 px: row 142 blank", A, 10, 142, White);
    row("x-axis is 1 px: row 144 blank", A, 10, 144, White);
    row("x-axis starts at the left edge", A, 0, 143, Black);
    row("y-axis in column 143", A, 143, 60, Black);
    row("y-axis is 1 px: column 144 blank", A, 144, 60, White);
    row("y-axis reaches the bottom edge", A, 143, 284, Black);
    row("axis covers the grid at a crossing", A, 18, 143, Black);

    // Arrowheads: open, back to 7, ending 6 px off the axis.
    row("x arrowhead upper end (267, 137)", A, 267, 137, Black);
    row("x arrowhead upper end is the end: grid above", A, 267, 136, Teal);
    row("x arrowhead lower end (267, 149)", A, 267, 149, Black);
    row("x arrowhead lower end is the end: grid below", A, 267, 150, Teal);
    row("x arrowhead strokes reach the tip from above", A, 283, 142, Black);
    row("x arrowhead strokes reach the tip from below", A, 283, 144, Black);
    row("x arrowhead is open: inside blank", A, 275, 142, White);
    row("y arrowhead tip on the top row", A, 143, 0, Black);
    row("y arrowhead left end (137, 18)", A, 137, 18, Black);
    row("y arrowhead left end is the end: grid beside", A, 136, 18, Teal);
    row("y arrowhead right end (149, 18)", A, 149, 18, Black);
    row("y arrowhead right end is the end: grid beside", A, 150, 18, Teal);

    // Ticks at -6, -4, -2, 2, 4, 6: 4 px above to 2 px below the x-axis, 3 px
    // either side of the y-axis.
    row("x tick -6 top end 4 px above", A, 36, 139, Black);
    row("x tick -6 ends there: grid above", A, 36, 138, Teal);
    row("x tick -6 bottom end 2 px below", A, 36, 145, Black);
    row("x tick -6 ends there: grid below", A, 36, 146, Teal);
    row("x tick 6 top end", A, 249, 139, Black);
    row("no tick at odd x -5", A, 53, 139, Teal);
    row("y tick 2 left end 3 px left", A, 140, 107, Black);
    row("y tick 2 ends there: grid beside", A, 139, 107, Teal);
    row("y tick 2 right end 3 px right", A, 146, 107, Black);
    row("y tick 2 ends there: grid beyond", A, 147, 107, Teal);
    row("y tick -6 left end", A, 140, 249, Black);

    // Labels: 5 x 9 digits from our own table, 1-px strokes.
    row("-6 minus begins 1 px right of the line", A, 37, 137, Black);
    row("-6 minus is 2 px", A, 38, 137, Black);
    row("-6 minus is on the sixth row only", A, 37, 136, White);
    row("-6 gap between minus and digit", A, 39, 137, White);
    row("-6 digit top stroke", A, 42, 132, Black);
    row("-6 digit top row starts blank", A, 40, 132, White);
    row("-6 digit stem begins 4 px right of the line", A, 40, 135, Black);
    row("-6 digit bottom row 3 px above the axis", A, 41, 140, Black);
    row("-6 digit: nothing below its bottom row", A, 41, 141, White);
    row("0 right of the y-axis", A, 147, 133, Black);
    row("0 top stroke", A, 148, 132, Black);
    row("0 is not repeated at the y-axis", A, 131, 146, White);
    row("y label 6 begins 12 px left of the axis", A, 131, 43, Black);
    row("y label 6 top row 2 px below its line", A, 133, 38, Black);
    row("y label 6 nothing above its top row", A, 133, 37, White);
    row("y label -2 minus at the label's start", A, 131, 185, Black);
    row("y label -2 minus 2 px", A, 132, 185, Black);
    row("y label -2 digit after a 1-px gap", A, 133, 185, White);
    row("y label -2 digit base stroke", A, 138, 188, Black);

    // House on the target picture: blue, 3 px centred, square corners, last.
    row("walls outer top-left corner is square", T, 17, 124, Blue);
    row("walls outer corner: nothing further left", T, 16, 124, White);
    row("walls outer corner: nothing further up", T, 17, 123, White);
    row("walls inner top-left corner", T, 19, 126, Blue);
    row("walls: inside the pen is blank", T, 20, 127, White);
    row("walls outer bottom-right corner is square", T, 233, 250, Blue);
    row("walls bottom-right: nothing beyond", T, 234, 250, White);
    row("door top covers the x-axis", T, 100, 143, Blue);
    row("door covers the tick at -2", T, 107, 142, Blue);
    row("door right side covers the y-axis", T, 143, 200, Blue);
    row("ridge row 89, 3 px: row 87 blank", T, 100, 87, White);
    row("ridge covers the grid line y 3", T, 100, 89, Blue);
    row("left window outer top-left corner", T, 35, 159, Blue);
    row("answer picture has no house", A, 17, 124, White);
    row("answer picture shows the tick the door hides", A, 107, 142, Black);
}

void TestCoordinatePicture::backdropPixelsLieWhereStartsScalePutsThem()
{
    QFETCH(Which, which);
    QFETCH(QPoint, pixel);
    QFETCH(QRgb, colour);
    const auto picture = makePicture(which);
    const QRgb found = at(picture->drawing(), pixel.x(), pixel.y());
    QVERIFY2(found == colour, qPrintable(describe(found) + " instead of " + describe(colour)));
}

// A label a pixel off reads as belonging to the next grid line. Each label's
// black, less the axes and ticks around it, must fill exactly the box its
// rule gives: digits 5 x 9, a minus 2 px wide and 1 px before the digit.
void TestCoordinatePicture::axisLabelsStandInTheBoxesTheirRulesGive_data()
{
    QTest::addColumn<QRect>("box");

    // x-axis in row 143: bottom row 3 px above it, so rows 132 to 140; the
    // digit 4 px right of its grid line, the minus 1 px right of it.
    const auto x = [](const char *tag, int left, int right) {
        QTest::newRow(tag) << QRect(QPoint(left, 132), QPoint(right, 140));
    };
    x("x 2: line 178, digit from 182", 182, 186);
    x("x 4: line 214, digit from 218", 218, 222);
    x("x -4: line 71, minus from 72, digit from 75", 72, 79);
    x("x -6: line 36, minus from 37, digit from 40", 37, 44);
    x("x -2: line 107, minus from 108, digit from 111", 108, 115);
    x("x 0: right of the y-axis in column 143, from 147", 147, 151);
    x("x 6: line 249, digit from 253", 253, 257);
    // y-axis in column 143: every label begins 12 px left of it, in column
    // 131; its top row 2 px below its grid line.
    const auto y = [](const char *tag, int top, bool negative) {
        QTest::newRow(tag) << QRect(QPoint(131, top), QPoint(negative ? 138 : 135, top + 8));
    };
    y("y 4: line 71, rows from 73", 73, false);
    y("y 2: line 107, rows from 109", 109, false);
    y("y -4: line 214, rows from 216, minus and digit", 216, true);
    y("y -6: line 249, rows from 251, minus and digit", 251, true);
    y("y 6: line 36, rows from 38", 38, false);
    y("y -2: line 178, rows from 180, minus and digit", 180, true);
}

void TestCoordinatePicture::axisLabelsStandInTheBoxesTheirRulesGive()
{
    QFETCH(QRect, box);
    const QImage image = makePicture(Which::Answer)->drawing();
    // The black that is not a label: both axes, and the ticks at the even
    // numbers, from 4 px above to 2 px below the x-axis and 3 px either
    // side of the y-axis.
    constexpr int axis = 143;
    const auto axisOrTick = [](int column, int row) {
        if (column == axis || row == axis)
            return true;
        for (const int value : {-6, -4, -2, 2, 4, 6}) {
            const PixelPoint tick = mapToPixel(BackdropScale, float(value), float(value));
            if (column == tick.column && row >= axis - 4 && row <= axis + 2)
                return true;
            if (row == tick.row && column >= axis - 3 && column <= axis + 3)
                return true;
        }
        return false;
    };
    const QRect searched = box.adjusted(-3, -3, 3, 3);
    PixelSet label;
    for (int row = searched.top(); row <= searched.bottom(); ++row)
        for (int column = searched.left(); column <= searched.right(); ++column)
            if (at(image, column, row) == Black && !axisOrTick(column, row))
                label.emplace(column, row);
    QCOMPARE(boundsOf(label), box);
}

// The mark and the dot are what the pupil reads and checks; they must sit on
// the mapped pixel and look like discs, the dot with no hole in it.
void TestCoordinatePicture::markAndDotHaveTheirFootprints_data()
{
    QTest::addColumn<Which>("which");
    QTest::addColumn<int>("width");
    QTest::addColumn<float>("radius");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QStringList>("footprint");

    // Radius 3.5625 px: the disc and its 1-px outline reach 4.0625 px from the
    // centre, which shows as one pixel more only on the middle row and column.
    QTest::newRow("mark: red disc, 1-px outline, solid fill")
        << Which::Target << 1 << Drawing::MarkRadius << Red
        << QStringList{"....#....",
                       "..#####..",
                       ".#######.",
                       ".#######.",
                       "#########",
                       ".#######.",
                       ".#######.",
                       "..#####..",
                       "....#...."};
    // Radius 1.78125 px with a 3-px pen: the ring's hole is too small to show.
    QTest::newRow("answer dot: 3-px green ring shows solid, 7 px across")
        << Which::Answer << 3 << Drawing::DotRadius << Green
        << QStringList{"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."};
    QTest::newRow("zero radius: the pen alone, a 3 x 3 dot")
        << Which::Answer << 3 << 0.0f << Green << QStringList{"###", "###", "###"};
}

void TestCoordinatePicture::markAndDotHaveTheirFootprints()
{
    QFETCH(Which, which);
    QFETCH(int, width);
    QFETCH(float, radius);
    QFETCH(QRgb, colour);
    QFETCH(QStringList, footprint);

    for (const QPoint grid : {QPoint(-7, 1), QPoint(5, -6), QPoint(0, 0)}) {
        const auto picture = startedPicture(which);
        picture->DrawWidth(std::int16_t(width));
        picture->Circle(float(grid.x()),
                        float(grid.y()),
                        radius,
                        rgb(qRed(colour), qGreen(colour), qBlue(colour)));
        const PixelPoint centre = mapToPixel(BackdropScale, float(grid.x()), float(grid.y()));
        QCOMPARE(pixelsOf(picture->drawing(), colour),
                 maskAround({centre.column, centre.row}, footprint));
    }
}

// Answers of 8 or -8 are allowed; their dots must be cut at the inner area,
// not moved inwards and not drawn on the frame.
void TestCoordinatePicture::dotsAtTheEdgesAreClippedToTheInnerArea_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QRect>("visible");

    QTest::newRow("x 8: only the left half")
        << QPointF(8, 0) << QRect(QPoint(282, 140), QPoint(284, 146));
    QTest::newRow("y -8: only the upper half")
        << QPointF(0, -8) << QRect(QPoint(140, 282), QPoint(146, 284));
    QTest::newRow("(8, -8): only the quarter up and left")
        << QPointF(8, -8) << QRect(QPoint(282, 282), QPoint(284, 284));
    QTest::newRow("x -8: centre column kept, left half cut")
        << QPointF(-8, 0) << QRect(QPoint(0, 140), QPoint(3, 146));
    QTest::newRow("(-8, 8): centre pixel kept, quarter shows")
        << QPointF(-8, 8) << QRect(QPoint(0, 0), QPoint(3, 3));
}

void TestCoordinatePicture::dotsAtTheEdgesAreClippedToTheInnerArea()
{
    QFETCH(QPointF, point);
    QFETCH(QRect, visible);
    const auto picture = startedPicture(Which::Answer);
    picture->DrawWidth(Drawing::AnswerWidth);
    picture->Circle(float(point.x()), float(point.y()), Drawing::DotRadius, Drawing::DotColour);
    QCOMPARE(boundsOf(pixelsOf(picture->drawing(), Green)), visible);
}

// The radius is in horizontal units and a circle has no aspect ratio, so a
// picture scaled unevenly still shows round circles.
void TestCoordinatePicture::circleStaysRoundWhateverTheVerticalScale()
{
    const auto picture = makePicture(Which::Answer);
    picture->Scale(0, 0, 32, -8); // 8.90625 px per unit across, 35.625 down
    picture->Circle(16, -4, 1, Drawing::DotColour);
    const QRect bounds = boundsOf(pixelsOf(picture->drawing(), Green));
    QCOMPARE(bounds.width(), bounds.height());
    QCOMPARE(bounds.width(), 19); // 2 x (8.90625 + 0.5), centred on a pixel
}

// Next passes the pupil's answers in whatever order the script names them;
// the figure must not depend on it, or the oracle house would not match.
void TestCoordinatePicture::shapeDoesNotDependOnTheOrderOfItsPoints_data()
{
    QTest::addColumn<LineShape>("shape");
    QTest::addColumn<QLineF>("reference");
    QTest::addColumn<QLineF>("reordered");

    const QLineF window(-6, -1, -4, -4); // upper left to lower right
    QTest::newRow("box: lower right to upper left")
        << LineShape::Box << window << QLineF(-4, -4, -6, -1);
    QTest::newRow("box: lower left to upper right")
        << LineShape::Box << window << QLineF(-6, -4, -4, -1);
    QTest::newRow("box: upper right to lower left")
        << LineShape::Box << window << QLineF(-4, -1, -6, -4);
    QTest::newRow("segment: steep, reversed")
        << LineShape::Segment << QLineF(-7, 1, -5, 3) << QLineF(-5, 3, -7, 1);
    QTest::newRow("segment: shallow, reversed")
        << LineShape::Segment << QLineF(-7, -7, 6.5, -2) << QLineF(6.5, -2, -7, -7);
}

void TestCoordinatePicture::shapeDoesNotDependOnTheOrderOfItsPoints()
{
    QFETCH(LineShape, shape);
    QFETCH(QLineF, reference);
    QFETCH(QLineF, reordered);
    const auto draw = [shape](const QLineF &line) {
        const auto picture = startedPicture(Which::Answer);
        picture->DrawWidth(Drawing::AnswerWidth);
        picture->Line(float(line.x1()),
                      float(line.y1()),
                      float(line.x2()),
                      float(line.y2()),
                      Drawing::EdgeColour,
                      shape);
        return picture->drawing();
    };
    const QImage expected = draw(reference);
    QCOMPARE(draw(reordered), expected);
    if (shape == LineShape::Box) {
        // Corners (36, 160) and (71, 214), sides 3 px centred, square corners.
        QCOMPARE(boundsOf(pixelsOf(expected, Blue)), QRect(QPoint(35, 159), QPoint(72, 215)));
        QCOMPARE(at(expected, 35, 159), Blue);
        QCOMPARE(at(expected, 37, 161), Blue);
        QCOMPARE(at(expected, 38, 162), White);
    }
}

// Coinciding or unanswered vertices make boxes and segments without width or
// length; they must still show, as a bar or a square the size of the pen.
void TestCoordinatePicture::degenerateShapesAreDrawnAsPenSizedBars_data()
{
    QTest::addColumn<LineShape>("shape");
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QRect>("painted");

    QTest::newRow("box without width: upright bar, square ends")
        << LineShape::Box << QLineF(2, 1, 2, -3) << QRect(QPoint(177, 124), QPoint(179, 197));
    QTest::newRow("box without height: level bar, square ends")
        << LineShape::Box << QLineF(-3, 2, 4, 2) << QRect(QPoint(88, 106), QPoint(215, 108));
    QTest::newRow("box of one point: 3 x 3 square")
        << LineShape::Box << QLineF(1, 1, 1, 1) << QRect(QPoint(159, 124), QPoint(161, 126));
    QTest::newRow("segment of no length: 3 x 3 square")
        << LineShape::Segment << QLineF(1, 1, 1, 1) << QRect(QPoint(159, 124), QPoint(161, 126));
    QTest::newRow("two unanswered ends: square on the origin")
        << LineShape::Segment << QLineF(0, 0, 0, 0) << QRect(QPoint(142, 142), QPoint(144, 144));
}

void TestCoordinatePicture::degenerateShapesAreDrawnAsPenSizedBars()
{
    QFETCH(LineShape, shape);
    QFETCH(QLineF, line);
    QFETCH(QRect, painted);
    const auto picture = startedPicture(Which::Answer);
    picture->DrawWidth(Drawing::AnswerWidth);
    picture->Line(float(line.x1()),
                  float(line.y1()),
                  float(line.x2()),
                  float(line.y2()),
                  Drawing::EdgeColour,
                  shape);
    const PixelSet blue = pixelsOf(picture->drawing(), Blue);
    QCOMPARE(boundsOf(blue), painted);
    QCOMPARE(qsizetype(blue.size()), qsizetype(painted.width()) * painted.height()); // solid
}

// On the target picture the inside of a shape takes the fill colour and the
// outline its own colour over it; with the same colour for both the mark
// would hide a wrong fill.
void TestCoordinatePicture::solidFillPaintsTheInsideUnderTheOutline()
{
    const auto picture = startedPicture(Which::Target);
    picture->DrawWidth(Drawing::AnswerWidth);
    picture->Line(4, 6, 6, 4, Drawing::EdgeColour, LineShape::Box); // columns 214..249, rows 36..71
    picture->DrawWidth(1);
    picture->Circle(-5, 6, Drawing::MarkRadius, Drawing::EdgeColour); // centre (53, 36)
    const QImage image = picture->drawing();
    QCOMPARE(at(image, 213, 50), Blue);
    QCOMPARE(at(image, 215, 50), Blue);
    QCOMPARE(at(image, 216, 50), Red);
    QCOMPARE(at(image, 232, 53), Red); // over a grid crossing
    QCOMPARE(at(image, 53, 36), Red);
    QCOMPARE(at(image, 56, 36), Red);
    QCOMPARE(at(image, 57, 36), Blue);
    QCOMPARE(at(image, 58, 36), Teal); // the grid line beyond
}

// Before Start the exercise draws nothing, but a stray call must not draw at
// an arbitrary scale either; Scale itself draws nothing.
void TestCoordinatePicture::nothingIsDrawnBeforeScale()
{
    for (const Which which : {Which::Target, Which::Answer}) {
        const QImage fresh = makePicture(which)->drawing();
        const auto picture = makePicture(which);
        picture->DrawWidth(Drawing::AnswerWidth);
        picture->Circle(0, 0, 5, Drawing::DotColour);
        picture->Line(-1, -1, 1, 1, Drawing::EdgeColour, LineShape::Box);
        picture->Line(-1, -1, 1, 1, Drawing::EdgeColour, LineShape::Segment);
        QCOMPARE(picture->drawing(), fresh);
        picture->Scale(Drawing::GridLeft, Drawing::GridTop, Drawing::GridRight, Drawing::GridBottom);
        QCOMPARE(picture->drawing(), fresh);
    }
}

// Next clears p1 before every mark; a Cls that left a trace, touched the
// backdrop or lost the scale would spoil every later point.
void TestCoordinatePicture::clsGivesBackTheFreshBackdropAndKeepsScaleAndWidth()
{
    for (const Which which : {Which::Target, Which::Answer}) {
        const QImage fresh = makePicture(which)->drawing();
        const auto picture = startedPicture(which);
        picture->DrawWidth(Drawing::AnswerWidth);
        const auto drawSome = [&picture] {
            picture->Circle(-7, 1, Drawing::MarkRadius, Drawing::MarkColour);
            picture->Line(-8, 8, 8, -8, Drawing::EdgeColour, LineShape::Box);
            picture->Line(-5, 3, 3, 3, Drawing::EdgeColour, LineShape::Segment);
        };
        drawSome();
        const QImage drawn = picture->drawing();
        QVERIFY(drawn != fresh);
        picture->Cls();
        QCOMPARE(picture->drawing(), fresh);
        drawSome();
        QCOMPARE(picture->drawing(), drawn);
    }
}

// The exercise sets the width again before each drawing; shapes already
// drawn keep the width they were drawn with.
void TestCoordinatePicture::drawWidthChangesOnlyLaterDrawings()
{
    const auto picture = startedPicture(Which::Answer);
    picture->Line(-6, 5.5, -2, 5.5, Drawing::EdgeColour, LineShape::Segment); // row 45, width 1
    picture->DrawWidth(Drawing::AnswerWidth);
    picture->Line(-6, 4.5, -2, 4.5, Drawing::EdgeColour, LineShape::Segment); // row 62, width 3
    picture->DrawWidth(Drawing::AnswerWidth);

    const QImage image = picture->drawing();
    const int column = 60;
    QCOMPARE(at(image, column, 44), White);
    QCOMPARE(at(image, column, 45), Blue);
    QCOMPARE(at(image, column, 46), White);
    QCOMPARE(at(image, column, 60), White);
    QCOMPARE(at(image, column, 61), Blue);
    QCOMPARE(at(image, column, 63), Blue);
    QCOMPARE(at(image, column, 64), White);
}

// Next draws an edge through the answer dots; the pupil must see the edge
// whole, over the dot.
void TestCoordinatePicture::laterDrawingCoversEarlierOne()
{
    const auto picture = startedPicture(Which::Answer);
    picture->DrawWidth(Drawing::AnswerWidth);
    picture->Circle(-7, 1, Drawing::DotRadius, Drawing::DotColour);
    picture->Line(-7, 1, 5, 1, Drawing::EdgeColour, LineShape::Segment);
    const QImage image = picture->drawing();
    QCOMPARE(at(image, 18, 125), Blue);
    QCOMPARE(at(image, 17, 125), Blue);
    QCOMPARE(at(image, 18, 122), Green);
    QCOMPARE(at(image, 16, 125), Green); // beyond the line's square end
}

// Eleven exact answers must redraw the house of the target picture pixel for
// pixel, so that the pupil can compare the two; any difference in the outline,
// the pen, the corner order or the end order of a segment shows up here.
void TestCoordinatePicture::exactAnswersRedrawTheHouseOfTheTargetPicture()
{
    const auto answer = startedPicture(Which::Answer);
    for (const ScriptRow &row : PointScript) {
        answer->DrawWidth(Drawing::AnswerWidth);
        for (const auto &edge : row.edges) {
            if (!edge)
                continue;
            const GridPoint a = HousePoints[edge->a - 1];
            const GridPoint b = HousePoints[edge->b - 1];
            answer->Line(a.x, a.y, b.x, b.y, Drawing::EdgeColour, edge->shape);
        }
    }
    const PixelSet house = pixelsOf(makePicture(Which::Target)->drawing(), Blue);
    QVERIFY(!house.empty());
    QCOMPARE(pixelsOf(answer->drawing(), Blue), house);
}

// A drawing must survive every repaint, and the window reuses the frame for
// its other sunken controls.
void TestCoordinatePicture::widgetShowsRetainedImageInsideSunkenFrame()
{
    const auto picture = startedPicture(Which::Target);
    picture->Circle(-7, 1, Drawing::MarkRadius, Drawing::MarkColour);
    QCOMPARE(picture->size(), QSize(289, 289));

    for (int repaint = 0; repaint < 2; ++repaint) {
        const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(289, 289));
        QCOMPARE(shown.copy(2, 2, 285, 285), picture->drawing());
        QCOMPARE(at(shown, 0, 0), qRgb(128, 128, 128));
        QCOMPARE(at(shown, 0, 200), qRgb(128, 128, 128));
        QCOMPARE(at(shown, 1, 1), qRgb(64, 64, 64));
        QCOMPARE(at(shown, 200, 1), qRgb(64, 64, 64));
        QCOMPARE(at(shown, 288, 288), qRgb(255, 255, 255));
        QCOMPARE(at(shown, 288, 0), qRgb(255, 255, 255));
        QCOMPARE(at(shown, 0, 288), qRgb(255, 255, 255));
        QCOMPARE(at(shown, 287, 287), qRgb(212, 208, 200));
        QCOMPARE(at(shown, 287, 1), qRgb(212, 208, 200));
    }
}

namespace {

// How many device pixels of one colour run through (x, y), across or down.
int runThrough(const QImage &image, int x, int y, Qt::Orientation along)
{
    const QRgb colour = at(image, x, y);
    const int dx = along == Qt::Horizontal ? 1 : 0;
    const int dy = 1 - dx;
    const auto same = [&](int cx, int cy) {
        return cx >= 0 && cy >= 0 && cx < image.width() && cy < image.height()
               && at(image, cx, cy) == colour;
    };
    int run = 1;
    for (int k = 1; same(x - k * dx, y - k * dy); ++k)
        ++run;
    for (int k = 1; same(x + k * dx, y + k * dy); ++k)
        ++run;
    return run;
}

// The pixels of `colour` within `reach` device pixels of (x, y), moved so that
// their bounds begin at (0, 0): the shape, wherever it lies.
PixelSet shapeAround(const QImage &image, QPoint centre, int reach, QRgb colour)
{
    PixelSet found;
    for (int y = centre.y() - reach; y <= centre.y() + reach; ++y)
        for (int x = centre.x() - reach; x <= centre.x() + reach; ++x)
            if (image.rect().contains(x, y) && at(image, x, y) == colour)
                found.emplace(x, y);
    const QRect bounds = boundsOf(found);
    PixelSet moved;
    for (const auto &[x, y] : found)
        moved.emplace(x - bounds.left(), y - bounds.top());
    return moved;
}

// Grid units for the dots and marks: whole numbers, halves and a fraction,
// apart from one another so that their shapes stay separate.
constexpr GridPoint SpreadPoints[] = {{-7, 7},
                                      {-4, 6.5f},
                                      {-1, 7},
                                      {2.5f, 6},
                                      {6, 6.5f},
                                      {-6, 3},
                                      {-2.5f, 2},
                                      {1, 3},
                                      {4, 2.5f},
                                      {7, 3},
                                      {-7, -1},
                                      {-3, -2},
                                      {0, 0},
                                      {3.5f, -1},
                                      {6, -2},
                                      {-5, -5.5f},
                                      {-1.5f, -6},
                                      {2, -5},
                                      {5, -6.5f}};

} // namespace

// Drawn at the density of the window's screen itself, which a widget's own
// rounds to 1/65536 in Qt 6.4: at 60/34, Firefox's for 175 %, a line's edge
// that falls exactly on a device pixel's edge would move a pixel. Run at
// QT_SCALE_FACTOR 60/34.
void TestCoordinatePicture::drawsAtTheScreensOwnDensity()
{
    const auto picture = startedPicture(Which::Target);
    picture->show();
    QVERIFY(QTest::qWaitForWindowExposed(picture.get()));
    const qreal ratio = picture->windowHandle()->devicePixelRatio();
    picture->DrawWidth(Drawing::AnswerWidth);
    picture->Line(2, -1, 2, -4, Drawing::EdgeColour, LineShape::Segment);
    QTest::qWait(0);
    const QImage drawing = picture->drawing();
    QCOMPARE(drawing.devicePixelRatio(), ratio);
    // The line's pen is centred on its logical column's centre.
    const int column = mapToPixel(BackdropScale, 2, -2).column;
    const int pen = int(std::floor(Drawing::AnswerWidth * ratio + 0.5));
    const int first = int(std::floor((column + 0.5) * ratio - pen / 2.0 + 0.5));
    const int row = int((mapToPixel(BackdropScale, 2, -2).row + 0.5) * ratio);
    QCOMPARE(at(drawing, first - 1, row) == Blue, false);
    QCOMPARE(at(drawing, first, row), Blue);
    QCOMPARE(at(drawing, first + pen - 1, row), Blue);
    QCOMPARE(at(drawing, first + pen, row) == Blue, false);
}

// On a denser screen every pixel rule grows by the device pixel ratio and
// stays crisp; at 125, 150 and 175 % every line of a kind keeps one width in
// device pixels wherever it lies, so that the grid looks even. Run at
// QT_SCALE_FACTOR 1, 1.25, 1.5, 1.75 and 2.
void TestCoordinatePicture::pictureFollowsScreenDensity()
{
    const auto target = startedPicture(Which::Target);
    const qreal ratio = target->devicePixelRatioF();
    // Where a logical pixel's centre falls among the device pixels.
    const auto device = [ratio](int logical) { return int(std::floor((logical + 0.5) * ratio)); };
    const auto devicePoint = [&](float x, float y) {
        const PixelPoint p = mapToPixel(BackdropScale, x, y);
        return QPoint(device(p.column), device(p.row));
    };
    // A pen of w pixels is w times the ratio, halves going up.
    const int thin = int(std::floor(ratio + 0.5));
    const int thick = int(std::floor(Drawing::AnswerWidth * ratio + 0.5));
    const PixelPoint origin = mapToPixel(BackdropScale, 0, 0);

    // The grid, the axes and the ticks without the house over them.
    const QImage backdrop = makePicture(Which::Answer)->drawing();
    QCOMPARE(backdrop.devicePixelRatio(), ratio);
    QCOMPARE(backdrop.width(), int(std::ceil(285 * ratio)));

    // Every grid line, both ways, one width; the cells as even as the
    // device pixels allow.
    for (const Qt::Orientation across : {Qt::Horizontal, Qt::Vertical}) {
        std::vector<int> starts;
        for (int k = -GridBound; k < GridBound; ++k) {
            if (k == 0 || (across == Qt::Vertical && k == -GridBound))
                continue; // the axis lies there; no line along the top edge
            const float value = across == Qt::Horizontal ? float(k) : float(-k);
            const QPoint line = across == Qt::Horizontal ? devicePoint(value, 7.5f)
                                                         : devicePoint(-7.5f, value);
            const QString where = QStringLiteral("grid line %1 %2")
                                      .arg(across == Qt::Horizontal ? "x =" : "y =")
                                      .arg(value);
            QVERIFY2(at(backdrop, line.x(), line.y()) == Teal, qPrintable(where));
            QVERIFY2(runThrough(backdrop, line.x(), line.y(), across) == thin,
                     qPrintable(where
                                + QStringLiteral(" is %1 device pixels wide, not %2")
                                      .arg(runThrough(backdrop, line.x(), line.y(), across))
                                      .arg(thin)));
            int first = across == Qt::Horizontal ? line.x() : line.y();
            while (first > 0
                   && at(backdrop,
                         across == Qt::Horizontal ? first - 1 : line.x(),
                         across == Qt::Horizontal ? line.y() : first - 1)
                          == Teal)
                --first;
            starts.push_back(first);
        }
        std::vector<int> cells;
        for (std::size_t i = 1; i < starts.size(); ++i)
            if (starts[i] - starts[i - 1] < 1.5 * 17.8125 * ratio) // not across the axis
                cells.push_back(std::abs(starts[i] - starts[i - 1]));
        const auto [narrowest, widest] = std::minmax_element(cells.begin(), cells.end());
        QVERIFY2(*widest - *narrowest <= 2,
                 qPrintable(QStringLiteral("cells from %1 to %2 device pixels")
                                .arg(*narrowest)
                                .arg(*widest)));
    }

    // The axes and every tick, one width.
    QCOMPARE(runThrough(backdrop, devicePoint(0, 5.5f).x(), devicePoint(0, 5.5f).y(), Qt::Horizontal),
             thin);
    QCOMPARE(runThrough(backdrop, devicePoint(-6.5f, 0).x(), devicePoint(-6.5f, 0).y(), Qt::Vertical),
             thin);
    for (const int value : {-6, -4, -2, 2, 4, 6}) {
        const QPoint xTick(devicePoint(float(value), 0).x(), device(origin.row - 2));
        const QPoint yTick(device(origin.column - 2), devicePoint(0, float(value)).y());
        QCOMPARE(at(backdrop, xTick.x(), xTick.y()), Black);
        QCOMPARE(at(backdrop, yTick.x(), yTick.y()), Black);
        QCOMPARE(runThrough(backdrop, xTick.x(), xTick.y(), Qt::Horizontal), thin);
        QCOMPARE(runThrough(backdrop, yTick.x(), yTick.y(), Qt::Vertical), thin);
    }

    // The house's level and upright sides, and the same edges where the
    // pupil draws them off the grid's lines too, one 3-px pen's width.
    const auto answer = startedPicture(Which::Answer);
    answer->DrawWidth(Drawing::AnswerWidth);
    struct Side
    {
        GridPoint a, b;
    };
    std::vector<Side> house;
    for (const ScriptRow &row : PointScript)
        for (const auto &edge : row.edges) {
            if (!edge)
                continue;
            const GridPoint a = HousePoints[edge->a - 1], b = HousePoints[edge->b - 1];
            if (edge->shape == LineShape::Box) {
                house.insert(house.end(),
                             {{{a.x, a.y}, {b.x, a.y}},
                              {{a.x, b.y}, {b.x, b.y}},
                              {{a.x, a.y}, {a.x, b.y}},
                              {{b.x, a.y}, {b.x, b.y}}});
            } else if (a.x == b.x || a.y == b.y) {
                house.push_back({a, b});
            }
        }
    std::vector<Side> pupils;
    for (int k = 0; k < 6; ++k) {
        // Answers between the lines: at other places among the device pixels.
        const float x = -6.7f + 2.3f * k, y = -7.4f + 0.35f * k, height = 0.9f + 0.2f * k;
        answer->Line(x, y, x + 1.3f, y + height, Drawing::EdgeColour, LineShape::Box);
        answer->Line(x, y + 4, x + 1.1f, y + 4, Drawing::EdgeColour, LineShape::Segment);
        pupils.insert(pupils.end(),
                      {{{x, y}, {x + 1.3f, y}},
                       {{x, y + height}, {x + 1.3f, y + height}},
                       {{x, y}, {x, y + height}},
                       {{x + 1.3f, y}, {x + 1.3f, y + height}},
                       {{x, y + 4}, {x + 1.1f, y + 4}}});
    }
    const auto checkSides = [&](const QImage &image, const std::vector<Side> &sides) {
        for (const Side &side : sides) {
            const QPoint middle = devicePoint((side.a.x + side.b.x) / 2, (side.a.y + side.b.y) / 2);
            const Qt::Orientation across = side.a.x == side.b.x ? Qt::Horizontal : Qt::Vertical;
            const QString where = QStringLiteral("the side from (%1, %2) to (%3, %4)")
                                      .arg(side.a.x)
                                      .arg(side.a.y)
                                      .arg(side.b.x)
                                      .arg(side.b.y);
            QVERIFY2(at(image, middle.x(), middle.y()) == Blue, qPrintable(where));
            const int run = runThrough(image, middle.x(), middle.y(), across);
            QVERIFY2(run == thick,
                     qPrintable(
                         where
                         + QStringLiteral(": %1 device pixels wide, not %2").arg(run).arg(thick)));
        }
    };
    checkSides(target->drawing(), house);
    if (QTest::currentTestFailed())
        return;
    checkSides(answer->drawing(), pupils);
    if (QTest::currentTestFailed())
        return;

    // Every answer dot and every mark is the same shape wherever it lies.
    const auto dots = startedPicture(Which::Answer);
    const auto marks = startedPicture(Which::Target);
    dots->DrawWidth(Drawing::AnswerWidth);
    for (const GridPoint &p : SpreadPoints) {
        dots->Circle(p.x, p.y, Drawing::DotRadius, Drawing::DotColour);
        marks->Circle(p.x, p.y, Drawing::MarkRadius, Drawing::MarkColour);
    }
    const int reach = int(std::ceil(8 * ratio));
    const PixelSet dot = shapeAround(dots->drawing(), devicePoint(-7, 7), reach, Green);
    const PixelSet mark = shapeAround(marks->drawing(), devicePoint(-7, 7), reach, Red);
    QVERIFY(!dot.empty() && !mark.empty());
    for (const GridPoint &p : SpreadPoints) {
        const QString where = QStringLiteral(" at (%1, %2)").arg(p.x).arg(p.y);
        QVERIFY2(shapeAround(dots->drawing(), devicePoint(p.x, p.y), reach, Green) == dot,
                 qPrintable(QStringLiteral("the dot") + where));
        QVERIFY2(shapeAround(marks->drawing(), devicePoint(p.x, p.y), reach, Red) == mark,
                 qPrintable(QStringLiteral("the mark") + where));
    }
    // ... centred on its pixel's centre, (18.5, 125.5) for (-7, 1), times the
    // ratio, within half a device pixel; as round as the pixels allow.
    answer->Circle(-7, 1, Drawing::DotRadius, Drawing::DotColour);
    const QRect bounds = boundsOf(pixelsOf(answer->drawing(), Green));
    QVERIFY(qAbs((bounds.left() + bounds.right() + 1) / 2.0 - 18.5 * ratio) <= 0.5);
    QVERIFY(qAbs((bounds.top() + bounds.bottom() + 1) / 2.0 - 125.5 * ratio) <= 0.5);
    QCOMPARE(bounds.width(), bounds.height());

    // Nothing blends: every device pixel has one of the picture's colours.
    const std::set<QRgb> palette{White, Teal, Black, Green, Blue};
    const QImage shown = answer->drawing();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            QVERIFY2(palette.count(at(shown, x, y)),
                     qPrintable(QStringLiteral("blend at %1, %2").arg(x).arg(y)));
}

QTEST_MAIN(TestCoordinatePicture)
#include "tst_coordinatepicture.moc"
