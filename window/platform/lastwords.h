// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

namespace setkovid {

// Writes the program's name, a colon and `line` to standard error (Windows,
// which gives a GUI program none, shows `line` in a message box titled with
// the name) and ends the program with status 1, at once: nothing is
// allocated and nothing more of the program runs, so it serves also where
// memory has run out or Qt is about to abort. Called from two threads at
// once (on Linux), it writes one line.
// `andThen`, when given, says more after the line.
[[noreturn]] void exitWithLine(std::string_view line, const std::function<void()> &andThen = {});

// Ends the program, with a line in Russian and status 1, when memory for
// something it cannot do without is not to be had.
[[noreturn]] void exitForLackOfMemory();

} // namespace setkovid
