// SPDX-License-Identifier: GPL-3.0-or-later
#include "description.h"

#include "script.h"

namespace setkovid {

namespace {

// Puts the exercise state into Russian sentences, built afresh from the state on each call, with
// nothing kept in between.
constexpr int Vertices = static_cast<int>(HousePoints.size());

} // namespace

std::string describeTarget(const ExerciseState &state)
{
    const int point = countValue(state.PointNumber);
    if (point <= 0)
        return "Дом на координатной сетке. Нажмите «Начало».";
    // With eleven vertices, 1 to 11 name the marked point and 12 means the figure is complete.
    if (point > Vertices)
        return "Дом на координатной сетке. Все точки пройдены.";
    return "Отмечена точка " + std::to_string(point) + " из " + std::to_string(Vertices) + ".";
}

std::string describeAnswer(const ExerciseState &state)
{
    int dots = 0;
    // An answer counts as soon as its x is stored; empty slots add 0.
    for (const auto &answer : state.AnswerX)
        dots += answer.has_value();
    std::string drawn;
    for (const ScriptRow &row : PointScript) {
        // A row's edges are listed once PointNumber reaches it: row 3 needs a count above 2.
        if (CountExceeds(state.PointNumber, row.pointNumber - 1)) {
            for (const auto &edge : row.edges) {
                if (edge)
                    drawn += (drawn.empty() ? "" : ", ") + std::string(edge->name);
            }
        }
    }
    std::string text = dots == 0 ? "Ответов нет."
                                 : "Отмечено ответов: " + std::to_string(dots) + ".";
    if (!drawn.empty())
        text += " Нарисованы: " + drawn + ".";
    return text;
}

} // namespace setkovid
