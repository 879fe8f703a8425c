// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a picture's shapes fall on its pixels, and how they are painted.
//
// Positions are pixels of the picture's inner area at 96 dpi: pixel (c, r) is
// the unit square whose top-left corner is (c, r), so its centre is
// (c + 0.5, r + 0.5). An image with a device pixel ratio r receives the same
// geometry multiplied by r, with one exception where r is not a whole number:
// a pen w pixels wide is round(w * r) device pixels wide wherever it lies, and
// the lines, boxes and circles drawn with it are centred on the device pixels
// nearest their pixels' centres, up to half a device pixel away. Nothing is
// smoothed: a device pixel takes a shape's colour or keeps its own, so a
// stroke never blends with what lies under it. Everything outside the image
// is clipped.

#include <QImage>
#include <QRectF>
#include <QRgb>

#include <optional>

namespace setkovid {

// Width and height of a picture's inner area at 96 dpi.
inline constexpr int InnerSize = 285;

// The user coordinates of the inner area's top-left corner and its extent.
struct PictureScale
{
    float left;
    float top;
    float width;
    float height;
};

struct PixelPoint
{
    int column;
    int row;
    friend bool operator==(PixelPoint a, PixelPoint b)
    {
        return a.column == b.column && a.row == b.row;
    }
};

// The one mapping from user units to pixels: (x - left) * W / width, rounded
// to the nearest pixel with halves going up (and the same for y).
PixelPoint mapToPixel(const PictureScale &scale, float x, float y);

// A radius in pixels: measured in units of the horizontal scale, so that a
// circle stays round whatever the vertical scale is.
double radiusToPixels(const PictureScale &scale, float radius);

// Fills an axis-parallel area. Each edge snaps to the nearest device pixel
// boundary, halves going right and down, so areas that touch never overlap or
// leave a gap between them.
void paintArea(QImage &image, const QRectF &area, QRgb colour);

// A straight line between the centres of two pixels, `width` pixels wide,
// centred on the line and ending square, half a width beyond each end. A line
// of zero length is therefore a width x width square on its pixel.
void paintSegment(QImage &image, PixelPoint from, PixelPoint to, int width, QRgb colour);

// The rectangle between two opposite corners given in any order. Its sides run
// through the corner pixels' centres with the pen centred on them and square
// corners; the fill, if any, covers the pixels from corner to corner and lies
// under the sides. With a zero width or height the box is one bar as wide as
// the pen, ending square; with both zero it is a width x width square.
void paintBox(QImage &image,
              PixelPoint corner1,
              PixelPoint corner2,
              int width,
              QRgb colour,
              std::optional<QRgb> fill);

// A circle around the centre of a pixel: the disc of the given radius in the
// fill colour, if any, then the outline ring of pen width `width` centred on
// the circle. A ring whose pen is wider than the circle has no hole.
void paintCircle(QImage &image,
                 PixelPoint centre,
                 double radius,
                 int width,
                 QRgb colour,
                 std::optional<QRgb> fill);

} // namespace setkovid
