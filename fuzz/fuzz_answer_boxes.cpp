// Two boxes of arbitrary text through Accept and Next of a started exercise,
// and on through the whole house when the answer passes. The input is x, a
// newline and y; without a newline both boxes hold the same text. Beyond
// "no crash" it aborts as soon as the handlers disagree with the conversions,
// with each other, or with themselves when ',' and '.' are swapped.

#include "exercise/exercise.h"
#include "exercise/script.h"
#include "checks.h"
#include "runtime/conversion.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace setkovid;
using setkovid::fuzz::require;
using setkovid::fuzz::swapSeparators;

namespace {

// Every coordinate that reaches a picture must be a point of the grid.
class GridPicture final : public PicturePort {
public:
    void Scale(float, float, float, float) override { }
    void Circle(float x, float y, float, Colour) override
    {
        onGrid(x, y);
        dotX = x;
        dotY = y;
        ++drawn;
    }
    void Line(float x1, float y1, float x2, float y2, Colour, LineShape) override
    {
        onGrid(x1, y1);
        onGrid(x2, y2);
        ++drawn;
    }
    void Cls() override { }
    void DrawWidth(std::int16_t) override { }

    int drawn = 0;
    float dotX = 0, dotY = 0;

private:
    static void onGrid(float x, float y)
    {
        require(std::fabs(x) <= 8 && std::fabs(y) <= 8, "everything drawn lies on the grid");
    }
};

class Box final : public TextBoxPort {
public:
    std::string Text() const override { return text; }
    void SetText(std::string_view t) override { text = std::string(t); }
    std::string text;
};

class Window final : public WindowPort {
public:
    void PSet(float, float) override { }
    void Print(std::string_view) override { ++captions; }
    int captions = 0;
};

class Runtime final : public RuntimePort {
public:
    void MsgBox(std::string_view prompt, int, std::string_view) override { messages.emplace_back(prompt); }
    void EndProgram() override { }
    std::vector<std::string> messages;
};

struct Desk {
    GridPicture p1, p2;
    Box t1, t2;
    Window form;
    Runtime runtime;
    ExerciseState state;
    ExercisePorts ports{p1, p2, t1, t2, form, runtime};

    void type(const std::string &x, const std::string &y)
    {
        t1.text = x;
        t2.text = y;
    }
};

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

// What a refusing press showed: one message at most, and which.
Verdict refusal(const Runtime &runtime, std::size_t before)
{
    require(runtime.messages.size() <= before + 1, "one check shows one message at most");
    if (runtime.messages.size() == before)
        return Verdict::Silent;
    const std::string &shown = runtime.messages.back();
    if (shown == Messages::NotANumber)
        return Verdict::NotNumbers;
    require(shown == Messages::OutOfRange, "a refusal shows one of the two messages");
    return Verdict::OffGrid;
}

struct Stored {
    Verdict verdict;
    float x = 0, y = 0; // the dot, when the answer passed
};

// Start, type, Accept, Next: the first vertex as the pupil answers it, then,
// when the answer passed, every further vertex with the same answer.
Stored exercise(const std::string &x, const std::string &y)
{
    Desk d;
    Command2_Click(d.state, d.ports);
    d.type(x, y);
    Command3_Click(d.state, d.ports);
    Stored result{d.p2.drawn ? Verdict::Pass : refusal(d.runtime, 0), d.p2.dotX, d.p2.dotY};
    require(result.verdict == expected(x, y), "Accept concludes what the conversions say");

    const std::size_t shownByAccept = d.runtime.messages.size();
    Command5_Click(d.state, d.ports);
    if (result.verdict != Verdict::Pass) {
        require(refusal(d.runtime, shownByAccept) == result.verdict, "Next refuses as Accept did");
        require(CountEquals(d.state.PointNumber, 1) && CountEquals(d.state.AcceptCount, 0)
                    && !d.state.AnswerX[1] && d.state.AnswerY[1] == 0 && d.p1.drawn == 1 && d.p2.drawn == 0,
                "a refused answer changes nothing and draws nothing");
        require(d.t1.text == x && d.t2.text == y, "a refused answer stays in the boxes");
        return result;
    }
    require(d.runtime.messages.empty(), "a passing answer shows no message");
    require(CountEquals(d.state.PointNumber, 2) && d.t1.text.empty() && d.t2.text.empty(),
            "Next after a passing answer moves on and clears the boxes");

    const std::optional<std::int16_t> wholeY = TextToInt16(y);
    require(wholeY && *wholeY >= -8 && *wholeY <= 8, "a y on the grid is a whole number on the grid");
    require(result.x == static_cast<float>(TextToDouble(x).value) && result.y == *wholeY,
            "the dot is drawn where the answer lies");
    for (int point = 2; point <= 11; ++point) {
        d.type(x, y);
        Command3_Click(d.state, d.ports);
        d.type(x, y);
        Command5_Click(d.state, d.ports);
    }
    require(CountEquals(d.state.PointNumber, 12) && d.form.captions == 1, "the house is completed once");
    require(d.p2.drawn == 11 + 7, "eleven dots and seven edges");
    for (int k = 1; k <= 11; ++k) {
        require(d.state.AnswerX[k] == x, "x is stored as typed");
        require(AnswerToSingle(d.state.AnswerX[k]) == result.x, "a stored x converts again to the same value");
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
