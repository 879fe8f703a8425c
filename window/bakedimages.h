#pragma once

// The window's backdrop and icon as the program ships them: decoded once, at
// build time (bake_images), into raw pixels that the window takes as they
// are, since decoding a PNG or rendering the SVG costs more than the rest of
// the window's first paint. A density without a baked backdrop renders the
// SVG when the window is first painted.

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace setkovid {

// The backdrop picture, 707 x 488 pixels at 96 dpi, drawn unscaled from the
// client area's top-left corner.
inline constexpr QSize BackdropSize(707, 488);

inline constexpr QSize IconSize(48, 48);

// Names of the baked images, among the resources or in the build directory.
QString BakedBackdropName(int ratio); // "backdrop@<ratio>x.rgb32"
QString BakedIconName();              // "setkovid-48.argb32"

// The client area at device resolution: its colour, and the picture from
// `svgPath` rendered over it.
QImage RenderBackdrop(const QString &svgPath, QSize client, qreal ratio);

// The same image, baked where the density has one: the whole-number densities
// that window/CMakeLists.txt lists in baked_ratios are among the resources.
QImage WindowBackdrop(QSize client, qreal ratio);

// The window's icon, 48 x 48.
QIcon WindowIcon();

} // namespace setkovid
