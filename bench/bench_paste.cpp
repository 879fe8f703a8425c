// SPDX-License-Identifier: GPL-3.0-or-later
// How long Accept and Next take when a pupil pastes a megabyte into a box.
// Prints the median of several presses of each; fails only when a press does
// not end in the message the pupil must see.

#include "fakes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace setkovid;
using namespace setkovid::testing;

namespace {

constexpr std::size_t Megabyte = 1 << 20;
constexpr int Presses = 15;

struct Paste
{
    const char *what;
    std::string x, y;
    const std::string &message;
};

std::string repeated(const std::string &piece, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    return text;
}

// Median time of one press in milliseconds; false when a press showed
// anything but the expected message.
bool medianOf(FakeDesk &desk, void (FakeDesk::*press)(), const std::string &message, double &median)
{
    std::vector<double> times;
    for (int i = 0; i < Presses; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        (desk.*press)();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        if (desk.take() != CallLog{message})
            return false;
    }
    std::nth_element(times.begin(), times.begin() + Presses / 2, times.end());
    median = times[Presses / 2];
    return true;
}

} // namespace

int main()
{
    const std::vector<Paste> pastes = {
        {"digits in x", repeated("7", Megabyte), "1", RangeMessage},
        {"digits in y", "-7", repeated("7", Megabyte), RangeMessage},
        {"digits and a letter", repeated("7", Megabyte) + "x", "1", NumberMessage},
        {"blanks", repeated(" ", Megabyte), "1", NumberMessage},
        {"no-break spaces", repeated("\u00A0", Megabyte), "1", NumberMessage},
        {"a number in many pieces", repeated("1,", Megabyte), "1", NumberMessage},
        {"a huge exponent", "1e" + repeated("9", Megabyte), "1", RangeMessage},
    };
    std::printf("1 MB pasted into a box, median of %d presses:\n", Presses);
    bool allShown = true;
    for (const Paste &paste : pastes) {
        FakeDesk desk;
        desk.start();
        desk.type(paste.x, paste.y);
        desk.take();
        double accept = 0, next = 0;
        const bool shown = medianOf(desk, &FakeDesk::accept, paste.message, accept)
                           && medianOf(desk, &FakeDesk::next, paste.message, next);
        if (shown)
            std::printf("  %-26s Accept %7.2f ms   Next %7.2f ms\n", paste.what, accept, next);
        else
            std::printf("  %-26s did not show its message\n", paste.what);
        allShown = allShown && shown;
    }
    return allShown ? 0 : 1;
}
