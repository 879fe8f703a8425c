// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise.h"

#include "conversion.h"
#include "script.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace setkovid {

namespace {

void showMessage(const ExercisePorts &ports, std::string_view prompt)
{
    ports.runtime.messageBox(prompt, MessageInformationOk, Messages::Title);
}

bool slotExists(Count pointNumber)
{
    return !CountExceeds(pointNumber, AnswerSlots - 1) && CountExceeds(pointNumber, 0);
}

// Where answer k lies on the grid.
GridPoint answerPoint(const ExerciseState &state, int k)
{
    // Accept stores only texts that the check has read as numbers.
    const std::optional<float> x = AnswerToSingle(state.AnswerX[k]);
    assert(x);
    return GridPoint{*x, static_cast<float>(state.AnswerY[k])};
}

const ScriptRow *scriptRow(Count pointNumber)
{
    const auto row = std::find_if(PointScript.begin(), PointScript.end(), [&](const ScriptRow &r) {
        return CountEquals(pointNumber, r.pointNumber);
    });
    return row == PointScript.end() ? nullptr : &*row;
}

void markVertex(PicturePort &picture, int vertex)
{
    const GridPoint &p = HousePoints[vertex - 1];
    picture.Circle(p.x, p.y, Drawing::MarkRadius, Drawing::MarkColour);
}

} // namespace

bool CheckAnswerBoxes(const ExercisePorts &ports)
{
    const std::string x = ports.t1.Text();
    const std::string y = ports.t2.Text();
    if (CompareText(x, "") == 0 || CompareText(y, "") == 0)
        return false;

    // Both are always converted, x first.
    const NumberText nx = TextToDouble(x);
    const NumberText ny = TextToDouble(y);
    if (!nx.isNumber() || !ny.isNumber()) {
        showMessage(ports, Messages::NotANumber);
        return false;
    }
    const auto offGrid = [](const NumberText &n) {
        return n.kind == NumberText::Kind::OutOfRange || !(std::abs(n.value) <= GridBound);
    };
    if (offGrid(nx) || offGrid(ny)) {
        showMessage(ports, Messages::OutOfRange);
        return false;
    }
    return true;
}

void Command2_Click(ExerciseState &state, const ExercisePorts &ports)
{
    if (CountDiffers(state.PointNumber, 0))
        return;
    ports.p1.Scale(Drawing::GridLeft, Drawing::GridTop, Drawing::GridRight, Drawing::GridBottom);
    markVertex(ports.p1, 1);
    ports.p2.Scale(Drawing::GridLeft, Drawing::GridTop, Drawing::GridRight, Drawing::GridBottom);
    state.PointNumber = 1;
    state.AcceptCount = 0;
}

void Command3_Click(ExerciseState &state, const ExercisePorts &ports)
{
    if (!CheckAnswerBoxes(ports))
        return;
    // Every answer that passes the check counts, stored or not: before Start
    // and past the last slot too.
    state.AcceptCount = CountPlus(state.AcceptCount, 1);
    // Only the first answer that passes at a point is stored and drawn; a
    // pupil who answers again sees the first one stand.
    if (CountExceeds(state.AcceptCount, 1))
        return;
    if (CountEquals(state.PointNumber, 0))
        return;
    // Past the last slot the answer is counted and nothing else happens.
    if (!slotExists(state.PointNumber))
        return;
    const int n = countValue(state.PointNumber);

    state.AnswerX[n] = ports.t1.Text();
    // The check has read t2 as a number on the grid: it has a whole value.
    const std::optional<std::int16_t> y = TextToInt16(ports.t2.Text());
    assert(y);
    state.AnswerY[n] = *y;

    ports.p2.DrawWidth(Drawing::AnswerWidth);
    const GridPoint dot = answerPoint(state, n);
    ports.p2.Circle(dot.x, dot.y, Drawing::DotRadius, Drawing::DotColour);
}

void Command5_Click(ExerciseState &state, const ExercisePorts &ports)
{
    if (CountEquals(state.PointNumber, 0))
        return;
    if (!CheckAnswerBoxes(ports))
        return;
    state.AcceptCount = 0;
    state.PointNumber = CountPlus(state.PointNumber, 1);
    ports.t1.SetText("");
    ports.t2.SetText("");
    ports.p1.Cls();
    ports.p2.DrawWidth(Drawing::AnswerWidth);

    const ScriptRow *row = scriptRow(state.PointNumber);
    if (!row)
        return;
    for (const std::optional<ScriptEdge> &edge : row->edges) {
        if (!edge)
            continue;
        // A vertex that was never answered is the origin: AnswerToSingle reads
        // an unset AnswerX slot as 0, and AnswerY starts at 0.
        const GridPoint from = answerPoint(state, edge->a);
        const GridPoint to = answerPoint(state, edge->b);
        ports.p2.Line(from.x, from.y, to.x, to.y, Drawing::EdgeColour, edge->shape);
    }
    if (row->mark)
        markVertex(ports.p1, *row->mark);
    if (row->completes) {
        ports.p1.Cls();
        ports.form.PSet(Drawing::CaptionX, Drawing::CaptionY);
        ports.form.Print(Drawing::Caption);
    }
}

void Command7_Click(ExerciseState &, const ExercisePorts &ports)
{
    ports.runtime.EndProgram();
}

} // namespace setkovid
