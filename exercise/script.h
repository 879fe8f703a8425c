// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "identity.h"
#include "ports.h"

#include <array>
#include <optional>
#include <string_view>

namespace setkovid {

struct GridPoint
{
    float x;
    float y;
};

// The house's vertices in the order the pupil is asked for them; vertex v is
// HousePoints[v - 1].
inline constexpr std::array<GridPoint, 11> HousePoints{{
    {-7, 1},  // upper left corner of the walls, left end of the roof's base
    {5, -6},  // lower right corner of the walls
    {-3, 0},  // upper left corner of the door
    {0, -6},  // lower right corner of the door
    {-4, -1}, // upper right corner of the left window
    {-6, -4}, // lower left corner of the left window
    {4, -4},  // lower right corner of the right window
    {2, -1},  // upper left corner of the right window
    {-5, 3},  // left end of the roof's ridge
    {5, 1},   // upper right corner of the walls, right end of the roof's base
    {3, 3},   // right end of the roof's ridge
}};

// An edge of the house, drawn from the pupil's answer a to answer b.
struct ScriptEdge
{
    LineShape shape;
    int a;
    int b;
    std::string_view name; // as a screen reader says it
};

// What Next does once PointNumber has reached pointNumber.
struct ScriptRow
{
    int pointNumber;
    std::array<std::optional<ScriptEdge>, 2> edges; // drawn in this order
    std::optional<int> mark;                        // vertex marked on the target grid
    bool completes;                                 // the figure is finished
};

// Kept as a table: one row of the script a line.
// clang-format off
inline constexpr std::array<ScriptRow, 11> PointScript{{
    {2, {}, 2, false},
    {3, {ScriptEdge{LineShape::Box, 1, 2, "стены"}}, 3, false},
    {4, {}, 4, false},
    {5, {ScriptEdge{LineShape::Box, 3, 4, "дверь"}}, 5, false},
    {6, {}, 6, false},
    {7, {ScriptEdge{LineShape::Box, 5, 6, "левое окно"}}, 7, false},
    {8, {}, 8, false},
    {9, {ScriptEdge{LineShape::Box, 7, 8, "правое окно"}}, 9, false},
    {10, {ScriptEdge{LineShape::Segment, 1, 9, "левый скат крыши"}}, 10, false},
    {11, {}, 11, false},
    {12, {ScriptEdge{LineShape::Segment, 10, 11, "правый скат крыши"}, ScriptEdge{LineShape::Segment, 9, 11, "конёк крыши"}},
     std::nullopt, true},
}};
// clang-format on

// Both grids run from -GridBound to GridBound on both axes, and an answer
// whose absolute value lies beyond it is refused.
inline constexpr int GridBound = 8;

// The fixed values of the exercise's drawings and messages.
namespace Drawing {
inline constexpr float GridLeft = -GridBound, GridTop = GridBound, GridRight = GridBound,
                       GridBottom = -GridBound;
inline constexpr float MarkRadius = 0.2f;
inline constexpr float DotRadius = 0.1f;
inline constexpr std::int16_t AnswerWidth = 3;
inline constexpr Colour MarkColour = rgb(255, 0, 0);
inline constexpr Colour DotColour = rgb(40, 140, 40);
inline constexpr Colour EdgeColour = rgb(0, 0, 255);
inline constexpr float CaptionX = 8000, CaptionY = 60; // twips
inline constexpr std::string_view Caption = "Рисунок получен";
} // namespace Drawing

namespace Messages {

inline constexpr std::string_view Title = ProgramName;
// The pupil reads the bound in this text: it changes with GridBound.
inline constexpr std::string_view OutOfRange = "Модули координат не должны быть больше 8.";
static_assert(GridBound == 8, "the range message names the grid bound");
inline constexpr std::string_view NotANumber = "Координаты должны быть числами.";
} // namespace Messages

} // namespace setkovid
