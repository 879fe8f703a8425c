// SPDX-License-Identifier: GPL-3.0-or-later
// A second, independent account of the exercise, written from what the pupil
// is meant to see, run side by side with the real handlers on long random
// sequences of typing and presses. A difference in the counters, the stored
// answers, the boxes or any single call to a picture, box, window or message
// box fails with the seed and the steps of the run that led there.
//
// SETKOVID_MODEL_SEED and SETKOVID_MODEL_STEPS replace the default seed and
// number of steps.

#include "fakes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace setkovid;
using namespace setkovid::testing;

namespace {

// ---- The exercise as the model knows it --------------------------------

// The house's vertices, 1-based, in the order they are asked for.
constexpr int VertexX[12] = {0, -7, 5, -3, 0, -4, -6, 4, 2, -5, 5, 3};
// Read together with VertexX: vertex 2 is (5,-6). Entry 0 only fills the place before the first
// vertex.
constexpr int VertexY[12] = {0, 1, -6, 0, -6, -1, -4, -4, -1, 3, 1, 3};

// Each edge is drawn by the Next that brings PointNumber to `at`, in this order.
struct Edge
{
    // The value PointNumber has after the press. The edge from 1 to 2 has 3 here, since leaving
    // vertex 2 completes it.
    int at;
    // True for a rectangle given by two opposite corners, false for a single line.
    bool box;
    // Answer slots, not house coordinates: the edge is drawn where the pupil put its ends.
    int from, to;
};
// Rows with the same `at` are drawn in table order, so at 12 the edge 10 to 11 must stay above 9
// to 11.
constexpr Edge Edges[] = {{3, true, 1, 2},
                          {5, true, 3, 4},
                          {7, true, 5, 6},
                          {9, true, 7, 8},
                          {10, false, 1, 9},
                          {12, false, 10, 11},
                          {12, false, 9, 11}};

// Used both as an expected call and, in the test's loop, to count finished exercises.
const std::string Caption = "Form1.Print(\"Рисунок получен\")";

// A box's text together with what it means; the typist knows by construction.
struct Typed
{
    enum Kind { Empty, NotNumber, Number };
    std::string text;
    // A default Typed is therefore an empty box, which next() relies on to clear both.
    Kind kind = Empty;
    double value = 0; // Number only; ±inf beyond the double range
};

using MaybeCount = std::optional<int>;
// A counter without a value acts as 0, though difference() still tells the two apart.
int valueOf(MaybeCount c)
{
    return c.value_or(0);
}
// Computed as int, so 32767 + 1 gives 32768 without wrapping and is then cut back to 32767. A
// counter without a value becomes 1.
MaybeCount plusOne(MaybeCount c)
{
    return std::min(valueOf(c) + 1, 32767);
}

// Nearest whole number, halves to the even one; exact for any grid value.
int wholeY(double v)
{
    // For -2.5, down is -3 and rest is 0.5; -3 is odd, so the result is -2. For 2.5, down is 2,
    // which is even, so it stays 2. The casts need a small value, which checkBoxes() ensures by
    // letting through only -8 to 8.
    const double down = std::floor(v), rest = v - down;
    if (rest < 0.5 || (rest == 0.5 && std::fmod(down, 2) == 0))
        return static_cast<int>(down);
    return static_cast<int>(down) + 1;
}

// The model keeps its own counters, answers and boxes, and each handler appends the calls it
// expects to `calls`. The test empties that list after every press, so it holds one press at a
// time.
struct Model
{
    MaybeCount pointNumber, acceptCount;
    // The text as typed, which is what the state keeps; slots 12 to 15 can be filled after the
    // house is finished.
    std::optional<std::string> answerX[16];
    // The x values as drawn. They start at zero, as answerY does, so an edge to an unanswered
    // vertex ends at the origin.
    float answerXValue[16] = {};
    int answerY[16] = {};
    // Box 0 is x and box 1 is y.
    Typed box[2];
    std::vector<std::string> calls;
    int slotless = 0; // answers that passed at PointNumber 16 or more

    // The order decides which message appears: emptiness is silent and comes first, then texts
    // that are no numbers, then the range. Each case returns at once, so two bad boxes still give
    // one message.
    bool checkBoxes()
    {
        if (box[0].kind == Typed::Empty || box[1].kind == Typed::Empty)
            return false;
        if (box[0].kind == Typed::NotNumber || box[1].kind == Typed::NotNumber) {
            calls.push_back(NumberMessage);
            return false;
        }
        // Written as a negated comparison so that anything not provably within 8 is refused,
        // infinities included. It works on the double: 8.0000001 is refused here, although as a
        // float it would become exactly 8.
        if (!(std::fabs(box[0].value) <= 8) || !(std::fabs(box[1].value) <= 8)) {
            calls.push_back(RangeMessage);
            return false;
        }
        return true;
    }
    void mark(int v)
    {
        calls.push_back("p1.Circle(" + num(VertexX[v]) + "," + num(VertexY[v])
                        + ",0.2,rgb(255,0,0))");
    }
    // Formats an answer for a call; accept() and the edges share it, so an edge meets the dot
    // drawn earlier for the same slot.
    std::string at(int k) const { return num(answerXValue[k]) + "," + num(answerY[k]); }

    void start()
    {
        if (valueOf(pointNumber) != 0)
            return;
        calls.push_back("p1.Scale(-8,8,8,-8)");
        mark(1);
        calls.push_back("p2.Scale(-8,8,8,-8)");
        pointNumber = 1;
        // Accepts pressed before Start were counted. Without this reset, the first answer at
        // vertex 1 would be taken for a second one.
        acceptCount = 0;
    }
    void accept()
    {
        if (!checkBoxes())
            return;
        // Counted as soon as the check passes, even before Start or beyond the last slot; the
        // tests below only decide whether the answer is stored and drawn.
        acceptCount = plusOne(acceptCount);
        const int n = valueOf(pointNumber);
        if (valueOf(acceptCount) > 1 || n == 0)
            return;
        // The arrays end at slot 15, so this must come before any of them is indexed with n.
        if (n > 15) {
            ++slotless;
            return;
        }
        answerX[n] = box[0].text;
        // Narrowed to float after the range check; calls are built from this value, while the text
        // above is kept unchanged.
        answerXValue[n] = static_cast<float>(box[0].value);
        answerY[n] = wholeY(box[1].value);
        calls.push_back("p2.DrawWidth(3)");
        calls.push_back("p2.Circle(" + at(n) + ",0.1,rgb(40,140,40))");
    }
    void next()
    {
        // PointNumber is tested first, so before Start even a bad text brings no message.
        if (valueOf(pointNumber) == 0 || !checkBoxes())
            return;
        acceptCount = 0;
        pointNumber = plusOne(pointNumber);
        // Emptied only after the check has read them. The edges below do not need the boxes,
        // because they use stored answers.
        box[0] = box[1] = Typed{};
        calls.insert(calls.end(),
                     {"t1.SetText(\"\")", "t2.SetText(\"\")", "p1.Cls()", "p2.DrawWidth(3)"});
        const int n = valueOf(pointNumber);
        // The whole table is scanned because several edges can share one number: at 12 two rows
        // match, at 4 none.
        for (const Edge &e : Edges) {
            if (e.at == n)
                calls.push_back(std::string(e.box ? "p2.Box(" : "p2.Segment(") + at(e.from) + ","
                                + at(e.to) + ",rgb(0,0,255))");
        }
        // From 13 on neither condition holds, so a further Next only clears.
        if (n <= 11)
            mark(n);
        if (n == 12)
            calls.insert(calls.end(), {"p1.Cls()", "Form1.PSet(8000,60)", Caption});
    }
};

// ---- A pupil who types anything ---------------------------------------

class Typist
{
public:
    // The same seed gives the same sequence of choices, which lets a failing run be repeated.
    explicit Typist(std::uint64_t seed)
        : m_rng(seed)
    {}
    // A plain remainder instead of a standard distribution, whose results may differ between
    // libraries. n must not be zero.
    std::size_t pick(std::size_t n) { return m_rng() % n; }
    bool chance(int percent) { return pick(100) < static_cast<std::size_t>(percent); }

    // Out of a hundred texts about 5 are empty, 65 are random numbers, 12 come from the fixed
    // list, 17 are no numbers and 1 is very long. Numbers dominate because only they move the
    // exercise forward.
    Typed any()
    {
        const std::size_t roll = pick(100);
        if (roll < 5)
            return {};
        if (roll < 70)
            return number();
        if (roll < 82)
            return fixed();
        if (roll < 99)
            return notNumber();
        return huge();
    }

private:
    // The value of an ASCII number as the C library reads it.
    static Typed numberFrom(std::string text, const std::string &plain)
    {
        // strtod sets errno on failure but does not clear it on success, so an old ERANGE would
        // otherwise be taken for a new one.
        errno = 0;
        double v = std::strtod(plain.c_str(), nullptr);
        // ERANGE is reported both for values too large and for values too small. The size tells
        // them apart: 1e999 becomes infinity, while 1e-400 keeps its value near zero and remains
        // in range.
        if (errno == ERANGE && std::fabs(v) > 1)
            v = std::copysign(INFINITY, v);
        return {std::move(text), Typed::Number, v};
    }
    std::string digits(std::size_t count)
    {
        std::string d;
        for (std::size_t i = 0; i < count; ++i)
            d.push_back(static_cast<char>('0' + pick(10)));
        return d;
    }
    std::string blanks()
    {
        // Spaces, line breaks and the invisible marks a paste brings along.
        static const char *const Blanks[]
            = {" ", "\t", "\u00A0", "\u202F", "\n", "\r\n", "\u200B", "\u200E", "\u2002", "\uFEFF"};
        std::string b;
        // None, one or two marks, drawn separately for each side of the number.
        for (std::size_t i = pick(3); i > 0; --i)
            b += Blanks[pick(std::size(Blanks))];
        return b;
    }

    // Sign, whole part, either separator, fraction, exponent, blanks around.
    Typed number()
    {
        // Repeated entries act as weights: half of the picks are a minus, in one of two forms.
        static const char *const Signs[] = {"", "", "+", "-", "-", "\u2212"};
        const std::string sign = Signs[pick(6)];
        // Mostly one digit, so that many values fall within 8; sometimes two digits such as 07 or
        // 13, and sometimes none.
        std::string whole = chance(10)   ? ""
                            : chance(85) ? digits(1)
                                         : (chance(50) ? "0" : "1") + digits(1);
        // A missing whole part forces a fraction, so that the text has at least one digit and
        // really is a number.
        std::string fraction = chance(50) || whole.empty() ? digits(1 + pick(4)) : "";
        // A fraction needs a separator; now and then one also stands at the end with nothing after
        // it, as in "5,".
        const bool separator = !fraction.empty() || chance(20);
        std::string exponent;
        if (chance(8))
            exponent = std::string(chance(50) ? "e" : "E")
                       + (chance(30)   ? "-"
                          : chance(30) ? "+"
                                       : "")
                       + (chance(5) ? "400" : digits(1));
        const std::string plain = (sign.empty() || sign == "+" ? "" : "-")
                                  + (whole.empty() ? "0" : whole) + "." + fraction + exponent;
        const std::string text = blanks() + sign + whole
                                 + (separator ? (chance(50) ? "," : ".") : "") + fraction + exponent
                                 + blanks();
        return numberFrom(text, plain);
    }

    // Boundary and hostile texts that are numbers.
    Typed fixed()
    {
        // On the left the text as typed, on the right the same value for strtod. Both columns must
        // be changed together.
        static const char *const Texts[][2] = {
            {"8", "8"},
            {"-8", "-8"},
            {"8,0", "8.0"},
            {"\u22128.000", "-8"},
            {"8,0000001", "8.0000001"},
            {"-8.0000001", "-8.0000001"},
            {"8,0000000000000000000001", "8.0000000000000000000001"},
            {"0,8e1", "0.8e1"},
            {"80E-1", "80e-1"},
            {"1e-400", "1e-400"},
            {" \u22120 ", "-0"},
            {"-,5", "-0.5"},
            {"1e999", "1e999"},
            {"-1e400", "-1e400"},
            {"9", "9"},
            {"-8,01", "-8.01"},
            {"2,5", "2.5"},
            {"-7.5", "-7.5"},
            {"0.5", "0.5"},
            {"-0,5", "-0.5"},
        };
        const auto &t = Texts[pick(std::size(Texts))];
        return numberFrom(t[0], t[1]);
    }

    Typed notNumber()
    {
        static const char *const Texts[] = {" ",
                                            "\t",
                                            "\u00A0",
                                            "abc",
                                            "nan",
                                            "inf",
                                            "-",
                                            ",",
                                            "e5",
                                            "1e",
                                            "0x10",
                                            "\uFF15",
                                            "пять",
                                            "+-5",
                                            "- 5",
                                            "1 2",
                                            "1,2,3",
                                            "1.2,3",
                                            "5.."};
        switch (pick(3)) {
        case 0:
            return {Texts[pick(std::size(Texts))], Typed::NotNumber};
        // A valid number is spoiled by one letter at its end, so a reader that stops at the first
        // odd character would be caught.
        case 1:
            return {number().text + (chance(50) ? "x" : "ф"), Typed::NotNumber};
        default:
            return {"#" + number().text, Typed::NotNumber};
        }
    }

    // Pasted walls of text, up to 20,000 bytes.
    Typed huge()
    {
        // From 2,000 to 19,999 characters. The sevens overflow to infinity, the long fraction
        // shrinks to about zero and is accepted, the blanks hide a plain 5, and the ones end in a
        // letter.
        const std::size_t n = 2000 + pick(18000);
        switch (pick(4)) {
        case 0:
            return numberFrom(std::string(n, '7'), std::string(n, '7'));
        case 1:
            return numberFrom("0," + std::string(n, '0') + "1", "0." + std::string(n, '0') + "1");
        case 2:
            return numberFrom(std::string(n, ' ') + "5", "5");
        default:
            return {std::string(n, '1') + "x", Typed::NotNumber};
        }
    }

    std::mt19937_64 m_rng;
};

// ---- Running both side by side ----------------------------------------

std::uint64_t fromEnvironment(const char *name, std::uint64_t fallback)
{
    const char *text = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// Shortens long texts for the report only; comparisons use the full texts. Up to 40 bytes are
// shown whole, beyond that the first 20 and the size.
std::string shown(const std::string &text)
{
    if (text.size() <= 40)
        return "\"" + text + "\"";
    return "\"" + text.substr(0, 20) + "…\" (" + std::to_string(text.size()) + " bytes)";
}

// Compares everything after one press. An empty result means agreement, and the caller relies on
// that.
std::string difference(const Model &model, const FakeDesk &desk, const CallLog &calls)
{
    std::ostringstream out;
    if (calls != model.calls) {
        out << "calls differ; expected:\n";
        for (const auto &c : model.calls)
            out << "  " << shown(c) << "\n";
        out << "got:\n";
        for (const auto &c : calls)
            out << "  " << shown(c) << "\n";
    }
    const auto same = [](Count real, MaybeCount modelled) {
        // Having a value is compared as well, since a counter without one and a counter at 0 would
        // otherwise look equal.
        return real.has_value() == modelled.has_value() && countValue(real) == valueOf(modelled);
    };
    if (!same(desk.state.PointNumber, model.pointNumber))
        out << "PointNumber " << countValue(desk.state.PointNumber) << ", expected "
            << valueOf(model.pointNumber) << "\n";
    if (!same(desk.state.AcceptCount, model.acceptCount))
        out << "AcceptCount " << countValue(desk.state.AcceptCount) << ", expected "
            << valueOf(model.acceptCount) << "\n";
    for (int k = 0; k < 16; ++k) {
        // The model's answerXValue has no counterpart here; a wrong x value shows in the drawn
        // calls instead.
        if (desk.state.AnswerX[k] != model.answerX[k] || desk.state.AnswerY[k] != model.answerY[k])
            out << "answer slot " << k << " differs\n";
    }
    if (desk.t1.text != model.box[0].text || desk.t2.text != model.box[1].text)
        out << "box texts differ\n";
    return out.str();
}

// Now and then a run begins where thousands of presses would have led.
std::string leap(Typist &typist, Model &model, FakeDesk &desk)
{
    // Chosen around the turning points: 11 is the last vertex, 15 the last slot, 16 the first
    // number without one, and the rest lie at the counter's limit.
    static const int Points[] = {11, 14, 15, 16, 32765, 32766, 32767};
    static const int Counts[] = {0, 1, 32766, 32767};
    // Both sides are started properly first, so that both counters have values before they are
    // replaced.
    desk.start();
    model.start();
    model.pointNumber = Points[typist.pick(std::size(Points))];
    model.acceptCount = Counts[typist.pick(std::size(Counts))];
    desk.state.PointNumber = static_cast<std::int16_t>(*model.pointNumber);
    desk.state.AcceptCount = static_cast<std::int16_t>(*model.acceptCount);
    // The calls of Start are dropped on both sides; left on one side only, they would show up as a
    // difference at the first press.
    desk.take();
    model.calls.clear();
    return "Start, then PointNumber " + std::to_string(*model.pointNumber) + ", AcceptCount "
           + std::to_string(*model.acceptCount);
}

enum class Press { Start, Accept, Next, Exit };

// The pupil may retype either box, then presses one button.
Press typeAndPress(Typist &typist, Model &model, FakeDesk &desk, std::string &did)
{
    for (int b = 0; b < 2; ++b) {
        // A box that is not retyped keeps its text, so refused texts are pressed again and emptied
        // boxes stay empty for a while.
        if (typist.chance(60)) {
            // Both sides get the same text, but only the model learns its kind and value; the real
            // handlers have to work them out.
            model.box[b] = typist.any();
            (b == 0 ? desk.t1 : desk.t2).text = model.box[b].text;
            did += (b == 0 ? "x := " : "y := ") + shown(model.box[b].text) + ", ";
        }
    }
    const std::size_t roll = typist.pick(100);
    // Of a hundred presses about 8 are Start, 44 Accept, 46 Next and 2 Exit. Exit is rare because
    // it ends the run.
    const Press press = roll < 8    ? Press::Start
                        : roll < 52 ? Press::Accept
                        : roll < 98 ? Press::Next
                                    : Press::Exit;
    switch (press) {
    case Press::Start:
        did += "Start";
        model.start();
        desk.start();
        break;
    case Press::Accept:
        did += "Accept";
        model.accept();
        desk.accept();
        break;
    case Press::Next:
        did += "Next";
        model.next();
        desk.next();
        break;
    case Press::Exit:
        did += "Exit";
        // Exit changes no state in the model; the call is all that is expected.
        model.calls.push_back("EndProgram()");
        desk.exit();
        break;
    }
    return press;
}

// What the runs went through: a typist who never got anywhere would compare
// nothing of interest.
struct Reached
{
    int completions = 0, numberMessages = 0, rangeMessages = 0, slotless = 0;
};

TEST(ExerciseModel, RandomPupilsSeeWhatTheModelPredicts)
{
    const std::uint64_t seed = fromEnvironment("SETKOVID_MODEL_SEED", 20261218);
    const std::uint64_t steps = fromEnvironment("SETKOVID_MODEL_STEPS", 100000);
    Typist typist(seed);
    Reached reached;
    // Counts presses over all runs together, while `run` only numbers the runs for the report.
    std::uint64_t step = 0;
    for (int run = 0; step < steps; ++run) {
        FakeDesk desk;
        Model model;
        std::vector<std::string> history;
        if (typist.chance(10))
            history.push_back(leap(typist, model, desk));
        const std::size_t length = 1 + typist.pick(300);
        for (std::size_t i = 0; i < length && step < steps; ++i, ++step) {
            // The entry is added empty and filled through a reference, so the list must not grow
            // while typeAndPress() is working.
            history.emplace_back();
            const Press press = typeAndPress(typist, model, desk, history.back());
            // take() hands over the calls and empties the log, so each comparison covers exactly
            // one press.
            const CallLog calls = desk.take();
            const std::string diff = difference(model, desk, calls);
            if (!diff.empty()) {
                std::ostringstream trail;
                for (std::size_t h = 0; h < history.size(); ++h)
                    trail << "  " << h + 1 << ". " << history[h] << "\n";
                // Repeating with step + 1 steps ends the test right after the press that failed.
                // FAIL also leaves the test, because once the two sides differ, later differences
                // would mean little.
                FAIL() << "seed " << seed << ", run " << run << ", step " << step + 1
                       << " (again: SETKOVID_MODEL_SEED=" << seed
                       << " SETKOVID_MODEL_STEPS=" << step + 1 << ")\n"
                       << trail.str() << diff;
            }
            for (const std::string &c : calls) {
                // Each comparison adds 1 when it is true.
                reached.completions += c == Caption;
                reached.numberMessages += c == NumberMessage;
                reached.rangeMessages += c == RangeMessage;
            }
            // Matches the take() above; otherwise the model's calls would pile up from press to
            // press.
            model.calls.clear();
            if (press == Press::Exit)
                break; // the program has ended
        }
        // Every run has its own model, so its count is added before that model is gone.
        reached.slotless += model.slotless;
    }
    std::printf("model: %llu steps, seed %llu: %d completions, %d number and %d range messages, "
                "%d answers past the last slot\n",
                static_cast<unsigned long long>(step),
                static_cast<unsigned long long>(seed),
                reached.completions,
                reached.numberMessages,
                reached.rangeMessages,
                reached.slotless);
    // Only long runs must reach these minimums; a short repeat of a failure could not.
    if (steps >= 100000) {
        EXPECT_GT(reached.completions, 10) << "seed " << seed;
        EXPECT_GT(reached.numberMessages, 100) << "seed " << seed;
        EXPECT_GT(reached.rangeMessages, 100) << "seed " << seed;
        EXPECT_GT(reached.slotless, 10) << "seed " << seed;
    }
}

} // namespace
