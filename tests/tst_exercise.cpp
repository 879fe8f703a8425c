// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise logic against recording fakes of the pictures, boxes, window
// and run time: every call it makes, in order, is what the pupil will see.

#include "exercise.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

using namespace setkovid;
using namespace setkovid::testing;

namespace {

// The fakes log a colour as text, so these strings are joined into the expected calls and must
// match them letter for letter.
const std::string Red = "rgb(255,0,0)";
const std::string Green = "rgb(40,140,40)";
const std::string Blue = "rgb(0,0,255)";

enum class Press { Start, Accept, Next, Exit };

// One press together with the texts standing in the boxes at that moment. Start and Exit steps
// carry empty texts.
struct Step
{
    Press press;
    std::string x;
    std::string y;
};

// Plays one step on the desk. Both boxes are overwritten before every kind of press, so a step
// never inherits what an earlier one typed. Typing itself adds nothing to the log; only what the
// press causes is compared.
void run(FakeDesk &desk, const Step &step)
{
    desk.type(step.x, step.y);
    switch (step.press) {
    case Press::Start:
        desk.start();
        break;
    case Press::Accept:
        desk.accept();
        break;
    case Press::Next:
        desk.next();
        break;
    case Press::Exit:
        desk.exit();
        break;
    }
}

// Start, then an Accept and a Next for each vertex: 1 + 2 * 11 = 23 steps, which leave PointNumber
// at 12.
std::vector<Step> exactExercise()
{
    std::vector<Step> steps{{Press::Start, "", ""}};
    for (const auto &[x, y] : ExactAnswers) {
        steps.push_back({Press::Accept, x, y});
        // Next repeats the texts because run() retypes the boxes each time; with empty ones Next
        // would stay silent and the exercise would not move on.
        steps.push_back({Press::Next, x, y});
    }
    return steps;
}

// Joins two histories. The left one is taken by value, so shared lists such as Started stay as
// they are.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A pupil who answers every vertex exactly rebuilds the whole house, and the
// program says so once, in one click, at the end.
TEST(TypicalRun, ExactAnswersMakeTheWholeExpectedConversation)
{
    FakeDesk desk;
    for (const Step &step : exactExercise())
        run(desk, step);

    // What the first accepted answer at a vertex draws: the line width is set before the small
    // green circle appears on the second picture.
    const auto dot = [](const char *x, const char *y) {
        return std::vector<std::string>{"p2.DrawWidth(3)",
                                        std::string("p2.Circle(") + x + "," + y + ",0.1," + Green
                                            + ")"};
    };
    // Every Next that passes the check begins with these four calls, in this order, before any
    // edge or new mark is drawn.
    const std::vector<std::string> clear
        = {"t1.SetText(\"\")", "t2.SetText(\"\")", "p1.Cls()", "p2.DrawWidth(3)"};
    // The red mark belongs to the first picture, at the vertex now asked for, and is larger than
    // an answer's dot.
    const auto mark = [](const char *x, const char *y) {
        return std::string("p1.Circle(") + x + "," + y + ",0.2," + Red + ")";
    };
    // Start marks vertex 1 between the two Scale calls; the whole log is compared, so swapping
    // them would fail the test.
    std::vector<std::string> expected = {"p1.Scale(-8,8,8,-8)",
                                         mark("-7", "1"),
                                         "p2.Scale(-8,8,8,-8)"};
    const auto add = [&](std::vector<std::string> calls) {
        expected.insert(expected.end(), calls.begin(), calls.end());
    };
    // Kept as written: one vertex a line.
    // clang-format off
    add(dot("-7", "1")); add(clear); add({mark("5", "-6")});
    // The Next that brings PointNumber to 3 joins answers 1 and 2, (-7,1) and (5,-6), into the
    // walls before it marks vertex 3. Moves to 2, 4, 6, 8 and 11 complete no edge and only shift
    // the mark.
    add(dot("5", "-6")); add(clear); add({"p2.Box(-7,1,5,-6," + Blue + ")", mark("-3", "0")});
    add(dot("-3", "0")); add(clear); add({mark("0", "-6")});
    add(dot("0", "-6")); add(clear); add({"p2.Box(-3,0,0,-6," + Blue + ")", mark("-4", "-1")});
    add(dot("-4", "-1")); add(clear); add({mark("-6", "-4")});
    add(dot("-6", "-4")); add(clear); add({"p2.Box(-4,-1,-6,-4," + Blue + ")", mark("4", "-4")});
    add(dot("4", "-4")); add(clear); add({mark("2", "-1")});
    add(dot("2", "-1")); add(clear); add({"p2.Box(4,-4,2,-1," + Blue + ")", mark("-5", "3")});
    // This segment reaches back to vertex 1 at (-7,1) and joins it to vertex 9 at (-5,3), so early
    // answers must still be stored late in the exercise.
    add(dot("-5", "3")); add(clear); add({"p2.Segment(-7,1,-5,3," + Blue + ")", mark("5", "1")});
    add(dot("5", "1")); add(clear); add({mark("3", "3")});
    add(dot("3", "3")); add(clear);
    // The last Next completes two edges, 10 to 11 and then 9 to 11. With no vertex left to mark,
    // it clears the first picture a second time and prints the caption.
    add({"p2.Segment(5,1,3,3," + Blue + ")", "p2.Segment(-5,3,3,3," + Blue + ")", "p1.Cls()",
         "Form1.PSet(8000,60)", "Form1.Print(\"Рисунок получен\")"});
    // clang-format on

    EXPECT_EQ(desk.log, expected);
    // One past the last vertex: this is how the state says that the exercise is over. The last
    // Next has also reset AcceptCount.
    EXPECT_EQ(desk.state.PointNumber, Count{12});
    EXPECT_EQ(desk.state.AcceptCount, Count{0});
    // Answers are stored from slot 1, so slot 0 stays without a value, as does slot 12, where
    // nothing has been accepted yet.
    EXPECT_FALSE(desk.state.AnswerX[0].has_value());
    EXPECT_EQ(desk.state.AnswerX[1], std::string("-7"));
    EXPECT_EQ(desk.state.AnswerY[1], 1);
    EXPECT_EQ(desk.state.AnswerX[11], std::string("3"));
    EXPECT_EQ(desk.state.AnswerY[11], 3);
    EXPECT_FALSE(desk.state.AnswerX[12].has_value());
    EXPECT_TRUE(desk.t1.text.empty());
    EXPECT_TRUE(desk.t2.text.empty());
}

// One press after some history: the calls that press makes and the state
// it leaves behind.
struct Case
{
    const char *tag;
    std::vector<Step> before;
    Step press;
    std::vector<std::string> calls;
    int pointNumber;
    int acceptCount;
};

// Rows print as their tags, so CTest names them by what they prove.
void PrintTo(const Case &row, std::ostream *out)
{
    *out << row.tag;
}

// Each row of the table below becomes a test of its own with a fresh desk.
class OnePress : public ::testing::TestWithParam<Case>
{};

TEST_P(OnePress, MakesExactlyTheseCallsAndLeavesThisState)
{
    const Case &c = GetParam();
    FakeDesk desk;
    for (const Step &step : c.before)
        run(desk, step);
    // take() empties the log, so the comparison sees the calls of the tested press alone and not
    // those of the history.
    desk.take();
    run(desk, c.press);
    EXPECT_EQ(desk.log, c.calls);
    // countValue() gives 0 for a counter that has no value yet, so the rows before Start can
    // expect plain zeros.
    EXPECT_EQ(countValue(desk.state.PointNumber), c.pointNumber);
    EXPECT_EQ(countValue(desk.state.AcceptCount), c.acceptCount);
}

const std::vector<Step> Started = {{Press::Start, "", ""}};
// Built from Started, which therefore has to stand above it: constants in one file are initialised
// from top to bottom.
const std::vector<Step> Answered = Started + std::vector<Step>{{Press::Accept, "-7", "1"}};
const std::vector<std::string> Nothing;
// The opening of every Next that is carried out. The rows append the edge and the mark, if there
// are any.
const std::vector<std::string> ClearedForNext
    = {"t1.SetText(\"\")", "t2.SetText(\"\")", "p1.Cls()", "p2.DrawWidth(3)"};

// The same joining for lists of calls; it lets a row read as ClearedForNext plus what follows.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The texts "1" and "1" pass the check, so each of these presses really raises PointNumber. Four
// of them after a finished exercise lead from 12 to 16, the first number without an answer slot.
std::vector<Step> nexts(int count)
{
    return std::vector<Step>(count, Step{Press::Next, "1", "1"});
}

// A row gives the tag, the history, the press, its calls, then PointNumber and AcceptCount. The
// check rows fix its order: an empty box silences everything, a text that is no number comes
// before a range error, and one press shows one message at most. For example, "20" with "x" gives
// only the number message. Tags become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    OnePress,
    ::testing::Values(
        // Before Start
        Case{"accept_before_start_is_counted_only", {}, {Press::Accept, "1", "2"}, Nothing, 0, 1},
        Case{"accept_before_start_still_checks_range",
             {},
             {Press::Accept, "9", "0"},
             {RangeMessage},
             0,
             0},
        Case{"accept_before_start_with_empty_box_is_silent",
             {},
             {Press::Accept, "", "5"},
             Nothing,
             0,
             0},
        Case{"next_before_start_reads_nothing", {}, {Press::Next, "99", "abc"}, Nothing, 0, 0},
        Case{"exit_before_start_ends_the_program", {}, {Press::Exit, "", ""}, {"EndProgram()"}, 0, 0},
        // Start
        Case{"start_acts_once", Started, {Press::Start, "", ""}, Nothing, 1, 0},
        Case{"start_after_the_end_acts_not", exactExercise(), {Press::Start, "", ""}, Nothing, 12, 0},
        // Intake check
        Case{"empty_y_wins_over_bad_x", Started, {Press::Accept, "8.5", ""}, Nothing, 1, 0},
        Case{"bounds_pass_and_draw_in_the_corner",
             Started,
             {Press::Accept, "8", "-8"},
             {"p2.DrawWidth(3)", "p2.Circle(8,-8,0.1," + Green + ")"},
             1,
             1},
        Case{"just_past_the_bound_is_refused",
             Started,
             {Press::Accept, "8,01", "0"},
             {RangeMessage},
             1,
             0},
        Case{"both_out_of_range_one_message",
             Started,
             {Press::Accept, "9", "-9"},
             {RangeMessage},
             1,
             0},
        Case{"beyond_double_is_out_of_range",
             Started,
             {Press::Accept, "1e999", "0"},
             {RangeMessage},
             1,
             0},
        Case{"letters_get_the_number_message",
             Started,
             {Press::Accept, "abc", "1"},
             {NumberMessage},
             1,
             0},
        Case{"blanks_are_not_empty_but_not_a_number",
             Started,
             {Press::Accept, " ", "1"},
             {NumberMessage},
             1,
             0},
        Case{"nan_never_passes", Started, {Press::Accept, "nan", "0"}, {NumberMessage}, 1, 0},
        Case{"not_a_number_and_out_of_range_one_message",
             Started,
             {Press::Accept, "20", "x"},
             {NumberMessage},
             1,
             0},
        // Accept
        Case{"x_keeps_its_fraction_y_is_rounded",
             Started,
             {Press::Accept, "3,5", "2.5"},
             {"p2.DrawWidth(3)", "p2.Circle(3.5,2,0.1," + Green + ")"},
             1,
             1},
        Case{"second_answer_at_a_point_is_counted_only",
             Answered,
             {Press::Accept, "3", "3"},
             Nothing,
             1,
             2},
        Case{"second_answer_out_of_range_still_warned",
             Answered,
             {Press::Accept, "9", "1"},
             {RangeMessage},
             1,
             1},
        Case{"accept_after_the_end_stores_and_draws",
             exactExercise(),
             {Press::Accept, "1", "2"},
             {"p2.DrawWidth(3)", "p2.Circle(1,2,0.1," + Green + ")"},
             12,
             1},
        Case{"accept_past_the_last_slot_is_counted_only",
             exactExercise() + nexts(4),
             {Press::Accept, "1", "1"},
             Nothing,
             16,
             1},
        // Next
        Case{"next_with_an_empty_box_is_silent", Started, {Press::Next, "1", ""}, Nothing, 1, 0},
        Case{"next_out_of_range_changes_nothing",
             Answered,
             {Press::Next, "-8.01", "0"},
             {RangeMessage},
             1,
             1},
        Case{"next_without_accept_moves_on",
             Started,
             {Press::Next, "1", "1"},
             ClearedForNext + std::vector<std::string>{"p1.Circle(5,-6,0.2," + Red + ")"},
             2,
             0},
        Case{"unanswered_vertex_counts_as_origin",
             Answered + std::vector<Step>{{Press::Next, "-7", "1"}},
             {Press::Next, "5", "-6"},
             ClearedForNext
                 + std::vector<std::string>{"p2.Box(-7,1,0,0," + Blue + ")",
                                            "p1.Circle(-3,0,0.2," + Red + ")"},
             3,
             0},
        Case{"edges_use_stored_answers_not_the_boxes",
             Answered + std::vector<Step>{{Press::Next, "2", "2"}, {Press::Accept, "5,5", "-6"}},
             {Press::Next, "0", "0"},
             ClearedForNext
                 + std::vector<std::string>{"p2.Box(-7,1,5.5,-6," + Blue + ")",
                                            "p1.Circle(-3,0,0.2," + Red + ")"},
             3,
             0},
        Case{"next_after_the_end_clears_and_draws_nothing",
             exactExercise(),
             {Press::Next, "1", "1"},
             ClearedForNext,
             13,
             0},
        Case{"exit_in_the_middle_ends_the_program",
             Answered,
             {Press::Exit, "1", "1"},
             {"EndProgram()"},
             1,
             1}),
    [](const auto &info) { return std::string(info.param.tag); });

// A refused answer leaves everything as it was, the boxes' texts included,
// so the pupil can correct the typing instead of starting again.
TEST(Refusal, LeavesStateAndBoxesUntouched)
{
    FakeDesk desk;
    run(desk, {Press::Start, "", ""});
    // An accepted answer comes first, so that there is a stored answer and a count of 1 which a
    // refusal could spoil.
    run(desk, {Press::Accept, "-7", "1"});
    const ExerciseState before = desk.state;
    // One refusal for each reason: out of range, not a number, one box empty, both empty. Accept
    // and Next share the check, so both are tried.
    for (const Step &step : {Step{Press::Accept, "9", "1"},
                             Step{Press::Next, "x", "1"},
                             Step{Press::Next, "1", ""},
                             Step{Press::Accept, "", ""}}) {
        run(desk, step);
        // Next clears the boxes when it succeeds; finding the typed texts still there shows that
        // it stopped before that.
        EXPECT_EQ(desk.t1.text, step.x);
        EXPECT_EQ(desk.t2.text, step.y);
    }
    EXPECT_EQ(desk.state.PointNumber, before.PointNumber);
    EXPECT_EQ(desk.state.AcceptCount, before.AcceptCount);
    EXPECT_EQ(desk.state.AnswerX, before.AnswerX);
    EXPECT_EQ(desk.state.AnswerY, before.AnswerY);
}

// The x answer is kept exactly as typed, blanks and all; y is a whole number.
TEST(Accept, StoresXAsTypedAndYRounded)
{
    FakeDesk desk;
    run(desk, {Press::Start, "", ""});
    // The x text has blanks around it, a typographic minus and a decimal comma. The y value -2.5
    // lies halfway and goes to the even neighbour, -2, not to -3.
    run(desk, {Press::Accept, " \u22123,5 ", "-2,5"});
    EXPECT_EQ(desk.state.AnswerX[1], std::string(" \u22123,5 "));
    EXPECT_EQ(desk.state.AnswerY[1], -2);
    // The picture gets the number read from the text, -3.5, while the slot above keeps the text
    // itself.
    EXPECT_EQ(desk.log.back(), "p2.Circle(-3.5,-2,0.1," + Green + ")");
}

// A pupil who keeps pressing must not wrap the counters round: a negative
// PointNumber would reopen Start, a negative AcceptCount a second answer.
TEST(Counters, StayAtTheirLargestValue)
{
    FakeDesk desk;
    run(desk, {Press::Start, "", ""});
    // Set directly to one below the limit, instead of pressing Next tens of thousands of times.
    // The first Next reaches 32767 and the second must leave it there.
    desk.state.PointNumber = 32766;
    run(desk, {Press::Next, "1", "1"});
    run(desk, {Press::Next, "1", "1"});
    EXPECT_EQ(desk.state.PointNumber, Count{32767});
    desk.take();
    // Start acts only while PointNumber is zero or has no value, so an empty log shows that the
    // counter did not fall back.
    run(desk, {Press::Start, "", ""});
    EXPECT_TRUE(desk.log.empty());

    desk.state.AcceptCount = 32767;
    // The texts pass the check, so Accept does reach the counter, which must stay at 32767 and
    // still count as a repeated answer.
    run(desk, {Press::Accept, "1", "1"});
    EXPECT_EQ(desk.state.AcceptCount, Count{32767});
    EXPECT_TRUE(desk.log.empty());
}

} // namespace
