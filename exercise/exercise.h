// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "count.h"
#include "ports.h"
#include "runtimeport.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace setkovid {

inline constexpr int AnswerSlots = 16;

// The exercise's progress; one for the whole run, never reset.
struct ExerciseState
{
    Count PointNumber;
    Count AcceptCount;
    std::array<std::optional<std::string>, AnswerSlots> AnswerX; // as typed
    std::array<std::int16_t, AnswerSlots> AnswerY{};
};

// Everything the handlers reach outside the state.
struct ExercisePorts
{
    PicturePort &p1;
    PicturePort &p2;
    TextBoxPort &t1;
    TextBoxPort &t2;
    WindowPort &form;
    RuntimePort &runtime;
};

// Yes when both boxes hold numbers within the grid; otherwise it has done
// nothing (an empty box) or shown exactly one message.
bool CheckAnswerBoxes(const ExercisePorts &ports);

void Command2_Click(ExerciseState &state, const ExercisePorts &ports); // Start
void Command3_Click(ExerciseState &state, const ExercisePorts &ports); // Accept
void Command5_Click(ExerciseState &state, const ExercisePorts &ports); // Next
void Command7_Click(ExerciseState &state, const ExercisePorts &ports); // Exit

} // namespace setkovid
