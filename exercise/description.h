// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exercise.h"

#include <string>

namespace setkovid {

// What the two pictures show now, in words, for a pupil who uses a screen
// reader.
std::string describeTarget(const ExerciseState &state);
std::string describeAnswer(const ExerciseState &state);

} // namespace setkovid
