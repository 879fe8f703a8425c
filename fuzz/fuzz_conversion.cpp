// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes a pupil could paste into a box, through every conversion the
// exercise makes of them. Beyond "no crash" it aborts as soon as the
// conversions contradict themselves or each other.

#include "checks.h"
#include "conversion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

using namespace setkovid;
using setkovid::fuzz::require;
using setkovid::fuzz::swapSeparators;

namespace {

// Equal readings share a kind and, for numbers, a value down to the sign of zero: == alone would
// let -0.0 pass for 0.0. For other kinds value has no meaning and is not compared.
bool same(const NumberText &a, const NumberText &b)
{
    if (a.kind != b.kind)
        return false;
    return a.kind != NumberText::Kind::Number
           || (a.value == b.value && std::signbit(a.value) == std::signbit(b.value));
}

} // namespace

// The first reading, n, is the reference: every rewriting of the text and both narrower
// conversions are held against it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const NumberText n = TextToDouble(text);
    const bool accepted = n.kind == NumberText::Kind::Number;
    const bool onGrid = accepted && std::fabs(n.value) <= 8;

    require(!accepted || std::isfinite(n.value), "an accepted value is finite");
    require(same(n, TextToDouble(text)), "the same text always gives the same value");
    require(same(n, TextToDouble(swapSeparators(text))), "',' and '.' are the same separator");
    // The blanks take from one to four bytes in UTF-8, so trimming has to step by whole sequences
    // from either end.
    require(same(n,
                 TextToDouble(" \u00A0\t\u202F\u200E\uFEFF" + text + "\u202F\r\n\u200B\U000E0020 ")),
            "blanks around a text change nothing");
    if (!text.empty() && text.front() == '-')
        require(same(n, TextToDouble("\u2212" + text.substr(1))),
                "'-' and U+2212 are the same sign");

    if (accepted) {
        // Whatever value is accepted reads back from its own shortest form.
        char shortest[64];
        // to_chars writes no terminating zero, so form is cut at written.ptr. Large values may
        // come out with an exponent, as in 1e+20.
        const auto written = std::to_chars(shortest, shortest + sizeof shortest, n.value);
        require(written.ec == std::errc{}, "a finite value has a shortest form");
        const std::string form(shortest, written.ptr);
        require(same(n, TextToDouble(form)), "a value's shortest form reads back to it");
        require(same(n, TextToDouble(swapSeparators(form))), "so does that form with a comma");
    }

    const std::optional<std::int16_t> y = TextToInt16(text);
    // This holds one way only: 1e5 is a number, yet lies beyond 16 bits and gives no y.
    require(accepted || !y, "no whole number from a text that is not a number");
    if (onGrid) {
        require(y && *y >= -8 && *y <= 8, "a y on the grid stays on the grid");
        // The bound is reached at halves: 2.5 rounds to 2.
        require(std::fabs(*y - n.value) <= 0.5, "a y moves by half a unit at most");
    }

    const std::optional<float> x = AnswerToSingle(text);
    require(accepted || !x, "no single from a text that is not a number");
    // Off the grid x may be empty, as for 1e300, which no float holds.
    if (onGrid)
        require(x && std::isfinite(*x) && *x == static_cast<float>(n.value),
                "a stored x converts again to the value that was accepted");
    return 0;
}
