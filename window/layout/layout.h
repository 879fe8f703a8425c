// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour.h"
#include "identity.h"
#include "twips.h"

#include <array>
#include <optional>
#include <string_view>

namespace setkovid {

// The window is described in twips (twips.h); every place and size below is
// a multiple of 15, a whole pixel at 96 dpi.

// A face as the window names it, with the faces that stand in for it where it
// is missing: the nearest faces with Cyrillic letters (the Liberation face,
// then the same face as the page carries it, cut to the window's letters and
// so renamed: window/platform/cutface.py), then a generic one.
struct FontSpec
{
    std::array<std::string_view, 4> families;
    int pixelSize; // at 96 dpi
    bool bold;
    bool italic;
};

// Kept as a table: one face a line.
// clang-format off
inline constexpr FontSpec SansSmall{{"MS Sans Serif", "Liberation Sans", "Setkovid Sans", "Sans Serif"}, 11, false, false}; // 8.25 pt
inline constexpr FontSpec SansButton{{"MS Sans Serif", "Liberation Sans", "Setkovid Sans", "Sans Serif"}, 13, true, false};  // 9.75 pt
inline constexpr FontSpec SansLarge{{"MS Sans Serif", "Liberation Sans", "Setkovid Sans", "Sans Serif"}, 16, true, false};   // 12 pt
inline constexpr FontSpec SerifLarge{{"Times New Roman", "Liberation Serif", "Setkovid Serif", "Serif"}, 16, true, false}; // 12 pt
inline constexpr FontSpec CaptionFont{{"MS Sans Serif", "Liberation Sans", "Setkovid Sans", "Sans Serif"}, 16, true, true}; // 12 pt
// clang-format on

enum class ControlKind { Button, Label, TextBox, Picture };
enum class Align { None, Left, Right, Centre };

// The controls under the window description's names, in tab order: a
// control's value is its row in Form1Layout.
enum class ControlId {
    Command2, // «Начало»: Start
    Command5, // «Дальше»: Next
    Command7, // «Выход»: Exit
    Command3, // «Принять ответ»: Accept
    Label1,   // «х =», before t1
    Label2,   // «у =», before t2
    t1,       // the x answer
    t2,       // the y answer
    p1,       // «Образец»: the house with the marked vertex
    p2,       // «Ответ»: the pupil's dots and edges
    Label3,   // the instruction under p1
};

struct ControlRow
{
    ControlId id;
    std::string_view name;
    ControlKind kind;
    int left, top, width, height; // twips
    int tabIndex;
    std::string_view caption;
    FontSpec font;
    std::optional<Colour> background; // face colour of a button
    std::optional<Colour> foreground;
    Align align;
    std::string_view accessibleName = {}; // where the caption does not say it
};

inline constexpr Colour ButtonFace = rgb(128, 255, 255);
inline constexpr Colour LabelBack = rgb(192, 255, 255);
inline constexpr Colour DarkBlue = rgb(0, 0, 192);
inline constexpr Colour White = rgb(255, 255, 255);

// The controls in tab order.
// Kept as a table: one control a line, as the window description lists them.
// clang-format off
inline constexpr std::array<ControlRow, 11> Form1Layout{{
    {ControlId::Command2, "Command2", ControlKind::Button, 1080, 120, 1695, 375, 0, "Начало", SansButton, ButtonFace, {}, Align::Centre},
    {ControlId::Command5, "Command5", ControlKind::Button, 6480, 6360, 1575, 375, 1, "Дальше", SansButton, ButtonFace, {}, Align::Centre},
    {ControlId::Command7, "Command7", ControlKind::Button, 2520, 6600, 1335, 375, 2, "Выход", SansButton, ButtonFace, {}, Align::Centre},
    {ControlId::Command3, "Command3", ControlKind::Button, 6360, 5760, 1815, 375, 3, "Принять ответ", SansButton, ButtonFace, {}, Align::Centre},
    {ControlId::Label1, "Label1", ControlKind::Label, 5880, 5280, 495, 375, 4, "х =", SansLarge, LabelBack, {}, Align::Right},
    {ControlId::Label2, "Label2", ControlKind::Label, 7320, 5280, 495, 375, 5, "у =", SansLarge, LabelBack, {}, Align::Right},
    {ControlId::t1, "t1", ControlKind::TextBox, 6480, 5280, 495, 420, 6, "", SansLarge, White, {}, Align::Left, "Координата x"},
    {ControlId::t2, "t2", ControlKind::TextBox, 7920, 5280, 495, 420, 7, "", SansLarge, {}, {}, Align::Left, "Координата y"},
    {ControlId::p1, "p1", ControlKind::Picture, 1080, 720, 4335, 4335, 8, "", SansSmall, {}, {}, Align::None, "Образец"},
    {ControlId::p2, "p2", ControlKind::Picture, 5760, 720, 4335, 4335, 9, "", SansSmall, {}, {}, Align::None, "Ответ"},
    {ControlId::Label3, "Label3", ControlKind::Label, 1440, 5280, 3615, 975, 10,
     "Чтобы получить рисунок, правильно укажите координаты выделенной точки", SerifLarge, LabelBack, DarkBlue, Align::Centre},
}};
// clang-format on

constexpr const ControlRow &rowOf(ControlId id)
{
    return Form1Layout[static_cast<std::size_t>(id)];
}

// Each control stands in the row its id names, and the rows are in tab order.
constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < Form1Layout.size(); ++i)
        if (Form1Layout[i].id != static_cast<ControlId>(i)
            || Form1Layout[i].tabIndex != static_cast<int>(i))
            return false;
    return true;
}
static_assert(rowsInOrder(), "a control's id and tab index are its row in Form1Layout");

// The labels that name the boxes, for a screen reader.
struct BoxLabel
{
    ControlId label;
    ControlId box;
};
inline constexpr std::array<BoxLabel, 2> BoxLabels{{
    {ControlId::Label1, ControlId::t1},
    {ControlId::Label2, ControlId::t2},
}};
constexpr bool labelsNameBoxes()
{
    for (const BoxLabel &pair : BoxLabels)
        if (rowOf(pair.label).kind != ControlKind::Label
            || rowOf(pair.box).kind != ControlKind::TextBox)
            return false;
    return true;
}
static_assert(labelsNameBoxes(), "a box's label is a label, and the box a text box");

// The window itself.
namespace Form1Window {
inline constexpr std::string_view Caption = ProgramName;
// What the window is for, in one line, for a screen reader.
inline constexpr std::string_view Description = "Упражнение: назовите координаты отмеченных вершин "
                                                "дома, и по вашим ответам получится рисунок.";
inline constexpr int Left = 285, Top = 915;        // twips on the screen, of the client area
inline constexpr int Width = 10590, Height = 7305; // twips, of the client area
inline constexpr Colour Background = ButtonFace;
inline constexpr Colour Foreground = DarkBlue;
} // namespace Form1Window

} // namespace setkovid
