// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lastwords.h"

#include <QImage>

namespace setkovid {

// The memory of the images the program cannot do without. Qt gives a null
// image for one it could not make (a new image, a copy, a conversion), and a
// null row for one whose pixels it could not copy before a write (an image
// that shares its pixels, or shows read-only bytes, is copied at its first
// write). Either way the program ends with its line on lack of memory,
// rather than show nothing or write through a null row.

// `image`, made just now; the program's end if it could not be.
inline QImage madeImage(QImage image)
{
    if (image.isNull())
        exitForLackOfMemory();
    return image;
}

// Row `y` of `image`, ready to be written.
inline uchar *writableRow(QImage &image, int y)
{
    uchar *row = image.scanLine(y);
    if (!row)
        exitForLackOfMemory();
    return row;
}

// `image`, with pixels of its own to be written, for a painter.
inline QImage &writableImage(QImage &image)
{
    if (!image.bits())
        exitForLackOfMemory();
    return image;
}

} // namespace setkovid
