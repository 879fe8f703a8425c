// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace setkovid {

// The exercise's counters start out unset: an unset count compares equal to 0,
// and unset plus 1 is 1. Once set, a count is a signed 16-bit integer. Its
// value is 0 while unset, never indeterminate, so that reading it is always
// defined.
class Count
{
public:
    constexpr Count() = default;
    constexpr Count(std::int16_t value)
        : m_set(true)
        , m_value(value)
    {}

    constexpr bool has_value() const { return m_set; }
    constexpr explicit operator bool() const { return m_set; }
    constexpr std::int16_t operator*() const { return m_value; }

    friend constexpr bool operator==(Count a, Count b)
    {
        return a.m_set == b.m_set && a.m_value == b.m_value;
    }
    friend constexpr bool operator!=(Count a, Count b) { return !(a == b); }

private:
    bool m_set = false;
    std::int16_t m_value = 0;
};

constexpr int countValue(Count c)
{
    return c.has_value() ? *c : 0;
}

constexpr bool CountEquals(Count c, int value)
{
    return countValue(c) == value;
}
constexpr bool CountDiffers(Count c, int value)
{
    return countValue(c) != value;
}
constexpr bool CountExceeds(Count c, int value)
{
    return countValue(c) > value;
}

// A pupil can press a button far more often than 32767 times; the count then
// stays at its largest value instead of wrapping to a negative number.
constexpr Count CountPlus(Count c, int amount)
{
    const int sum = countValue(c) + amount;
    if (sum > INT16_MAX)
        return std::int16_t{INT16_MAX};
    if (sum < INT16_MIN)
        return std::int16_t{INT16_MIN};
    return static_cast<std::int16_t>(sum);
}

} // namespace setkovid
