// SPDX-License-Identifier: GPL-3.0-or-later
// Two boxes of arbitrary text through Accept and Next of a started exercise,
// and on through the whole house when the answer passes. The input is x, a
// newline and y; without a newline both boxes hold the same text. Beyond
// "no crash" it aborts as soon as the handlers disagree with the conversions,
// with each other, or with themselves when ',' and '.' are swapped.

#include "checks.h"
#include "conversion.h"
#include "exercise.h"
#include "fakes.h"
#include "script.h"

#include <cmath>
#include <cstdint>
#include <string>

using namespace setkovid;
using setkovid::fuzz::require;
using setkovid::fuzz::swapSeparators;
using setkovid::testing::FakeDesk;
using setkovid::testing::FakePicture;

namespace {

enum class Verdict { Silent, NotNumbers, OffGrid, Pass };

// What the conversions say the check of two boxes must conclude.
Verdict expected(const std::string &x, const std::string &y)
{
    if (x.empty() || y.empty())
        return Verdict::Silent;
    const NumberText nx = TextToDouble(x), ny = TextToDouble(y);
    if (!nx.isNumber() || !ny.isNumber())
        return Verdict::NotNumbers;
    const auto onGrid = [](const NumberText &n) {
        return n.kind == NumberText::Kind::Number && std::fabs(n.value) <= 8;
    };
    return onGrid(nx) && onGrid(ny) ? Verdict::Pass : Verdict::OffGrid;
}

const std::string NotNumbersShown = testing::msgBoxCall(Messages::NotANumber,
                                                        MessageInformationOk,
                                                        Messages::Title);
const std::string OffGridShown = testing::msgBoxCall(Messages::OutOfRange,
                                                     MessageInformationOk,
                                                     Messages::Title);

// What a refusing press showed: one message at most, and which. A refusal
// ends the press, so its message is the last call.
Verdict refusal(const FakeDesk &desk, int before)
{
    const int shown = desk.calls("messageBox(");
    require(shown <= before + 1, "one check shows one message at most");
    if (shown == before)
        return Verdict::Silent;
    if (desk.log.back() == NotNumbersShown)
        return Verdict::NotNumbers;
    require(desk.log.back() == OffGridShown, "a refusal shows one of the two messages");
    return Verdict::OffGrid;
}

int drawings(const FakeDesk &desk, const std::string &picture)
{
    return desk.calls(picture + ".Circle(") + desk.calls(picture + ".Box(")
           + desk.calls(picture + ".Segment(");
}

void requireOnGrid(const FakePicture &picture)
{
    for (const FakePicture::Point &p : picture.points)
        require(std::fabs(p.x) <= 8 && std::fabs(p.y) <= 8, "everything drawn lies on the grid");
}

struct Stored
{
    Verdict verdict;
    float x = 0, y = 0; // the dot, when the answer passed
};

// Start, type, Accept, Next: the first vertex as the pupil answers it, then,
// when the answer passed, every further vertex with the same answer.
Stored exercise(const std::string &x, const std::string &y)
{
    FakeDesk d;
    d.start();
    d.type(x, y);
    d.accept();
    Stored result{refusal(d, 0)};
    if (drawings(d, "p2") == 1) {
        result = {Verdict::Pass, d.p2.points.back().x, d.p2.points.back().y};
        requireOnGrid(d.p2);
    }
    require(result.verdict == expected(x, y), "Accept concludes what the conversions say");

    const int shownByAccept = d.calls("messageBox(");
    d.next();
    if (result.verdict != Verdict::Pass) {
        require(refusal(d, shownByAccept) == result.verdict, "Next refuses as Accept did");
        require(CountEquals(d.state.PointNumber, 1) && CountEquals(d.state.AcceptCount, 0)
                    && !d.state.AnswerX[1] && d.state.AnswerY[1] == 0 && drawings(d, "p1") == 1
                    && drawings(d, "p2") == 0,
                "a refused answer changes nothing and draws nothing");
        require(d.t1.text == x && d.t2.text == y, "a refused answer stays in the boxes");
        return result;
    }
    require(d.calls("messageBox(") == 0, "a passing answer shows no message");
    require(CountEquals(d.state.PointNumber, 2) && d.t1.text.empty() && d.t2.text.empty(),
            "Next after a passing answer moves on and clears the boxes");

    const std::optional<std::int16_t> wholeY = TextToInt16(y);
    require(wholeY && *wholeY >= -8 && *wholeY <= 8,
            "a y on the grid is a whole number on the grid");
    require(result.x == static_cast<float>(TextToDouble(x).value) && result.y == *wholeY,
            "the dot is drawn where the answer lies");
    for (int point = 2; point <= 11; ++point) {
        d.type(x, y);
        d.accept();
        d.type(x, y);
        d.next();
    }
    require(CountEquals(d.state.PointNumber, 12) && d.calls("Form1.Print(") == 1,
            "the house is completed once");
    require(drawings(d, "p2") == 11 + 7, "eleven dots and seven edges");
    requireOnGrid(d.p1);
    requireOnGrid(d.p2);
    for (int k = 1; k <= 11; ++k) {
        require(d.state.AnswerX[k] == x, "x is stored as typed");
        require(AnswerToSingle(d.state.AnswerX[k]) == result.x,
                "a stored x converts again to the same value");
        require(d.state.AnswerY[k] == *wholeY, "y is stored as its whole number");
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string x = input.substr(0, newline);
    const std::string y = newline == std::string::npos ? x : input.substr(newline + 1);

    const Stored typed = exercise(x, y);
    const Stored swapped = exercise(swapSeparators(x), swapSeparators(y));
    require(typed.verdict == swapped.verdict, "',' and '.' are refused and accepted alike");
    require(typed.x == swapped.x && typed.y == swapped.y, "',' and '.' give the same dot");
    return 0;
}
