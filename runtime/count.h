#pragma once

#include <cstdint>
#include <optional>

namespace setkovid {

// The exercise's counters start out unset: an unset count compares equal to 0,
// and unset plus 1 is 1. Once set, a count is a signed 16-bit integer.
using Count = std::optional<std::int16_t>;

constexpr int CountValue(Count c) { return c ? *c : 0; }

constexpr bool CountEquals(Count c, int value) { return CountValue(c) == value; }
constexpr bool CountDiffers(Count c, int value) { return CountValue(c) != value; }
constexpr bool CountExceeds(Count c, int value) { return CountValue(c) > value; }

// A pupil can press a button far more often than 32767 times; the count then
// stays at its largest value instead of wrapping to a negative number.
constexpr Count CountPlus(Count c, int amount)
{
    const int sum = CountValue(c) + amount;
    if (sum > INT16_MAX)
        return std::int16_t{INT16_MAX};
    if (sum < INT16_MIN)
        return std::int16_t{INT16_MIN};
    return static_cast<std::int16_t>(sum);
}

} // namespace setkovid
