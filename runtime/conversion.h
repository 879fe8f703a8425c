// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace setkovid {

// What a box's text turned out to be. OutOfRange is a well-formed number too
// large for a double ("1e999"): it is a number, just far off the grid.
struct NumberText
{
    enum class Kind { Number, OutOfRange, NotANumber };
    Kind kind = Kind::NotANumber;
    double value = 0.0; // finite; meaningful for Number only

    bool isNumber() const { return kind != Kind::NotANumber; }
};

// What may stand around a number and is not read: every Unicode white space
// and line break, and every invisible format mark (U+200B, U+200E, U+FEFF...).
bool isBlank(char32_t code);

// Texts are UTF-8. Accepted: optional blanks (isBlank) around one decimal
// number with an optional sign (+, -, U+2212), either ',' or '.' as the
// decimal separator, and an optional exponent. Inside the number no blank
// is allowed.
NumberText TextToDouble(std::string_view text);

// Rounds to the nearest whole number, halves to even; nothing for a text
// that is not a number or lies beyond the 16-bit range.
std::optional<std::int16_t> TextToInt16(std::string_view text);

// A stored x answer as the pictures need it; an unset slot is 0. Nothing for
// a text that is not a number (a stored answer always is one).
std::optional<float> AnswerToSingle(const std::optional<std::string> &answer);

// Only the text without any character is empty.
inline int CompareText(std::string_view text, std::string_view other)
{
    return text.compare(other);
}

} // namespace setkovid
