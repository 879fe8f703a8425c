// SPDX-License-Identifier: GPL-3.0-or-later
#include "gridbackdrop.h"

#include "qtconvert.h"

#include <array>
#include <string_view>

namespace setkovid {

namespace {

constexpr QRgb GridColour = qRgb(96, 166, 161);
constexpr QRgb AxisColour = qRgb(0, 0, 0);
// The house in the pen of the pupil's edges.
constexpr QRgb HouseColour = toQRgb(Drawing::EdgeColour);
constexpr int HouseWidth = Drawing::AnswerWidth;

constexpr float Left = BackdropScale.left;
constexpr float Top = BackdropScale.top;
constexpr float Right = BackdropScale.left + BackdropScale.width;
constexpr float Bottom = BackdropScale.top + BackdropScale.height;

// A place on the backdrop: a point of the grid, moved by whole pixels.
struct Place
{
    float x;
    float y;
    int dx = 0;
    int dy = 0;
};

struct Stroke
{
    Place from;
    Place to;
};

struct WholeRange
{
    int first;
    int last;
};

// No grid line runs along the top, right or bottom edge.
constexpr WholeRange VerticalLines{-GridBound, GridBound - 1};
constexpr WholeRange HorizontalLines{-(GridBound - 1), GridBound - 1};

constexpr std::array<Stroke, 2> Axes{{
    {{Left, 0}, {Right, 0}},
    {{0, Top}, {0, Bottom}},
}};

// Open arrowheads: tips on the right and top edges, strokes back one unit.
constexpr std::array<Stroke, 4> Arrowheads{{
    {{Right, 0}, {Right - 1, 0, 0, -6}},
    {{Right, 0}, {Right - 1, 0, 0, 6}},
    {{0, Top}, {0, Top - 1, -6, 0}},
    {{0, Top}, {0, Top - 1, 6, 0}},
}};

constexpr std::array<int, 6> TickValues{-6, -4, -2, 2, 4, 6};
constexpr Stroke XAxisTick{{0, 0, 0, -4}, {0, 0, 0, 2}}; // moved along x to each value
constexpr Stroke YAxisTick{{0, 0, -3, 0}, {0, 0, 3, 0}}; // moved along y to each value

// Digits drawn pixel by pixel, so that the labels are the same on every
// machine whatever fonts it has.
constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 9;
struct Glyph
{
    int digit;
    std::array<std::string_view, GlyphHeight> rows;
};
constexpr std::array<Glyph, 4> Digits{{
    {0, {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {2, {".###.", "#...#", "....#", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {4, {"...#.", "..##.", ".#.#.", "#..#.", "#..#.", "#####", "...#.", "...#.", "...#."}},
    {6, {"..##.", ".#...", "#....", "#....", "####.", "#...#", "#...#", "#...#", ".###."}},
}};
constexpr int MinusRow = 5; // the sixth row of the digit
constexpr int MinusWidth = 2;
constexpr int MinusAdvance = MinusWidth + 1; // from the minus to its digit

enum class Axis { X, Y };
struct Label
{
    int value;
    Axis axis;
};
// 0 is written once, at the x-axis.
// Kept as a table: one axis a line.
// clang-format off
constexpr std::array<Label, 13> Labels{{
    {-6, Axis::X}, {-4, Axis::X}, {-2, Axis::X}, {0, Axis::X}, {2, Axis::X}, {4, Axis::X}, {6, Axis::X},
    {6, Axis::Y}, {4, Axis::Y}, {2, Axis::Y}, {-2, Axis::Y}, {-4, Axis::Y}, {-6, Axis::Y},
}};
// clang-format on
constexpr int XLabelDigitFromLine = 4; // the digit begins this far right of its grid line
constexpr int XLabelAboveAxis = 3;     // the bottom row lies this far above the axis
constexpr int YLabelLeftOfAxis = 12;   // the label begins this far left of the axis
constexpr int YLabelBelowLine = 2;     // the top row lies this far below its grid line

PixelPoint pixelOf(const Place &place)
{
    const PixelPoint p = mapToPixel(BackdropScale, place.x, place.y);
    return {p.column + place.dx, p.row + place.dy};
}

void paintStroke(QImage &inner, const Stroke &stroke, QRgb colour)
{
    paintSegment(inner, pixelOf(stroke.from), pixelOf(stroke.to), 1, colour);
}

Stroke moved(Stroke stroke, float x, float y)
{
    stroke.from.x += x;
    stroke.from.y += y;
    stroke.to.x += x;
    stroke.to.y += y;
    return stroke;
}

void paintDigit(QImage &inner, int digit, int left, int top)
{
    for (const Glyph &glyph : Digits) {
        if (glyph.digit != digit)
            continue;
        for (int row = 0; row < GlyphHeight; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if (glyph.rows[row][column] == '#')
                    paintArea(inner, QRectF(left + column, top + row, 1, 1), AxisColour);
    }
}

// `left` is where the label begins: at its minus sign, if it has one.
void paintLabel(QImage &inner, int value, int left, int top)
{
    if (value < 0) {
        paintArea(inner, QRectF(left, top + MinusRow, MinusWidth, 1), AxisColour);
        left += MinusAdvance;
    }
    paintDigit(inner, value < 0 ? -value : value, left, top);
}

void paintLabels(QImage &inner)
{
    const PixelPoint origin = mapToPixel(BackdropScale, 0, 0);
    for (const Label &label : Labels) {
        if (label.axis == Axis::X) {
            const int line = mapToPixel(BackdropScale, static_cast<float>(label.value), 0).column;
            const int digitLeft = line + XLabelDigitFromLine;
            const int top = origin.row - XLabelAboveAxis - (GlyphHeight - 1);
            paintLabel(inner,
                       label.value,
                       label.value < 0 ? digitLeft - MinusAdvance : digitLeft,
                       top);
        } else {
            const int line = mapToPixel(BackdropScale, 0, static_cast<float>(label.value)).row;
            paintLabel(inner, label.value, origin.column - YLabelLeftOfAxis, line + YLabelBelowLine);
        }
    }
}

} // namespace

void paintGridBackdrop(QImage &inner)
{
    for (int x = VerticalLines.first; x <= VerticalLines.last; ++x)
        paintStroke(inner,
                    {{static_cast<float>(x), Top}, {static_cast<float>(x), Bottom}},
                    GridColour);
    for (int y = HorizontalLines.first; y <= HorizontalLines.last; ++y)
        paintStroke(inner,
                    {{Left, static_cast<float>(y)}, {Right, static_cast<float>(y)}},
                    GridColour);

    for (const Stroke &axis : Axes)
        paintStroke(inner, axis, AxisColour);
    for (const Stroke &stroke : Arrowheads)
        paintStroke(inner, stroke, AxisColour);
    for (int value : TickValues) {
        paintStroke(inner, moved(XAxisTick, static_cast<float>(value), 0), AxisColour);
        paintStroke(inner, moved(YAxisTick, 0, static_cast<float>(value)), AxisColour);
    }
    paintLabels(inner);
}

// The outline is the script's edges between the exact vertices: what Next
// draws when every answer is right, so the pupil can compare the two.
void paintHouseOutline(QImage &inner)
{
    const auto pixelOf = [](int vertex) {
        const GridPoint &p = HousePoints[vertex - 1];
        return mapToPixel(BackdropScale, p.x, p.y);
    };
    for (const ScriptRow &row : PointScript)
        for (const std::optional<ScriptEdge> &edge : row.edges) {
            if (!edge)
                continue;
            const PixelPoint a = pixelOf(edge->a), b = pixelOf(edge->b);
            if (edge->shape == LineShape::Box)
                paintBox(inner, a, b, HouseWidth, HouseColour, std::nullopt);
            else
                paintSegment(inner, a, b, HouseWidth, HouseColour);
        }
}

} // namespace setkovid
