// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QImage;
class QPainter;
class QPointF;
class QRegion;

namespace setkovid {

// Copies onto the painter's device the part of `image`, placed with its
// top-left corner at `at`, that `region` covers. The image is in device
// pixels; `at` and `region` are in the device's own units.
//
// One rectangle of the region at a time, each as the painter's clip: over a
// clip of many rectangles Qt hands long copies to helper threads and waits
// for them, and where no thread can be started (a process short of address
// space) it waits for ever. A rectangular clip keeps the copy on this thread.
void paintRetainedImage(
    QPainter &painter, const QRegion &region, const QImage &image, QPointF at, qreal ratio);

} // namespace setkovid
