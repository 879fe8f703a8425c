// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What both fuzz targets check with: a property that must hold on every
// input, and the one rewriting of a text that must change nothing.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace setkovid::fuzz {

inline void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

// ',' and '.' are the same decimal separator to a pupil.
inline std::string swapSeparators(std::string text)
{
    for (char &c : text)
        c = c == ',' ? '.' : c == '.' ? ',' : c;
    return text;
}

} // namespace setkovid::fuzz
