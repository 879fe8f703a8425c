// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own colours and texts as Qt takes them.

#include "colour.h"

#include <QColor>
#include <QRgb>
#include <QString>

#include <string_view>

namespace setkovid {

inline QColor toQColor(Colour c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

inline constexpr QRgb toQRgb(Colour c)
{
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace setkovid
