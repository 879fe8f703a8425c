// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the two pictures, computed from the exercise's
// state alone.

#include "description.h"
#include "fakes.h"

#include <gtest/gtest.h>

using namespace setkovid;
using namespace setkovid::testing;

namespace {

// A pupil who cannot see the pictures hears from them what a seeing pupil
// sees: which point is marked and which parts of the house are drawn.
TEST(Description, SaysWhatThePicturesShowAsTheExerciseGoes)
{
    FakeDesk desk;
    EXPECT_EQ(describeTarget(desk.state), "Дом на координатной сетке. Нажмите «Начало».");
    EXPECT_EQ(describeAnswer(desk.state), "Ответов нет.");
    desk.start();
    EXPECT_EQ(describeTarget(desk.state), "Отмечена точка 1 из 11.");
    desk.type("-7", "1");
    desk.accept();
    desk.next();
    desk.type("5", "-6");
    desk.next(); // vertex 2 left unanswered
    EXPECT_EQ(describeTarget(desk.state), "Отмечена точка 3 из 11.");
    EXPECT_EQ(describeAnswer(desk.state), "Отмечено ответов: 1. Нарисованы: стены.");

    FakeDesk done;
    done.start();
    for (const auto &[x, y] : ExactAnswers) {
        done.type(x, y);
        done.accept();
        done.next();
    }
    EXPECT_EQ(describeTarget(done.state), "Дом на координатной сетке. Все точки пройдены.");
    EXPECT_EQ(describeAnswer(done.state),
              "Отмечено ответов: 11. Нарисованы: стены, дверь, левое окно, правое окно, левый скат "
              "крыши, "
              "правый скат крыши, конёк крыши.");
}

} // namespace
