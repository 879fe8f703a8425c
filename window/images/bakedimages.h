// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's backdrop and icon as the program ships them: decoded once, at
// build time (bake_images), into raw pixels that the window takes as they
// are, since decoding a PNG or rendering the SVG costs more than the rest of
// the window's first paint. A density without a baked backdrop renders the
// SVG when the window is first painted.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

class QIODevice;

namespace setkovid {

// The backdrop picture, 707 x 488 pixels at 96 dpi, drawn unscaled from the
// client area's top-left corner.
inline constexpr QSize BackdropSize(707, 488);

inline constexpr QSize IconSize(48, 48);

// The backdrop at one density as the window keeps it: the plain field, and
// the pieces of the picture that differ from it (the title and the two
// decorations) at their places. Nearly all of the picture is field, so the
// pieces hold a tenth of its pixels. At a density that is not a whole
// number the one piece is the whole picture.
struct Backdrop
{
    struct Piece
    {
        QPoint at; // device pixels; a multiple of the density at whole densities
        QImage pixels;
    };
    QRgb field = 0;
    qreal ratio = 1;
    QSize size; // device pixels
    std::vector<Piece> pieces;
    // Scaled from another density's for want of its own, which takes its
    // place once the program has it (the page fetches a density's backdrop
    // when the screen takes that density).
    bool standIn = false;

    // The whole picture, pixel for pixel what the SVG rendered.
    QImage whole() const;
};

// Names of the baked images, among the resources or in the build directory.
QString bakedBackdropName(qreal ratio); // "backdrop@<ratio>x.pieces", "backdrop@1.25x.pieces"
QString bakedIconName();                // "setkovid-48.argb32"

// The client area at device resolution: its colour `field`, and the picture
// from `svgPath` rendered over it.
QImage renderBackdrop(const QString &svgPath, QSize client, QColor field, qreal ratio);

// `whole` as field and pieces; each piece begins and ends on a multiple of
// `step` device pixels.
Backdrop splitBackdrop(const QImage &whole, int step);
bool writeBackdrop(const Backdrop &backdrop, QIODevice &out);

// The backdrop for the client area, baked where the density has one: the
// densities that images/CMakeLists.txt lists in baked_ratios are among the
// resources. Any other is rendered from the SVG or, where the program has no
// SVG renderer (Windows), scaled from the nearest baked density above.
Backdrop windowBackdrop(QSize client, QColor field, qreal ratio);

// The baked backdrop at that density, or one without pieces when none is.
Backdrop bakedWindowBackdrop(QSize client, qreal ratio);

// The backdrop at a density that was not baked (svgbackdrop.cpp,
// scaledbackdrop.cpp).
Backdrop unbakedBackdrop(QSize client, QColor field, qreal ratio);

// The picture as one piece, as the window keeps it at a density that is not
// a whole number.
Backdrop asOnePiece(const Backdrop &backdrop);

// The window's icon, 48 x 48.
QIcon programIcon();

} // namespace setkovid
