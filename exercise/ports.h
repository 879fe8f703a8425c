// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace setkovid {

enum class LineShape { Segment, Box };

// A coordinate picture as the exercise draws on it. After Scale, coordinates
// and radii are in grid units.
class PicturePort
{
public:
    virtual ~PicturePort() = default;
    virtual void Scale(float x1, float y1, float x2, float y2) = 0;
    virtual void Circle(float x, float y, float radius, Colour colour) = 0;
    virtual void Line(float x1, float y1, float x2, float y2, Colour colour, LineShape shape) = 0;
    virtual void Cls() = 0;
    virtual void DrawWidth(std::int16_t width) = 0;
};

// An answer box; texts are UTF-8.
class TextBoxPort
{
public:
    virtual ~TextBoxPort() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

// The window itself, for the completion caption. Positions are in twips.
class WindowPort
{
public:
    virtual ~WindowPort() = default;
    virtual void PSet(float x, float y) = 0;
    virtual void Print(std::string_view text) = 0;
};

} // namespace setkovid
