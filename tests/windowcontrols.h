// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's controls, found by the names the window description gives
// them: what the tests and the benchmarks press, type into and read.

#include "answerbox.h"
#include "coordinatepicture.h"
#include "facebutton.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <type_traits>

namespace setkovid::testing {

struct WindowControls
{
    FaceButton *Command2 = nullptr; // Начало
    FaceButton *Command3 = nullptr; // Принять ответ
    FaceButton *Command5 = nullptr; // Дальше
    FaceButton *Command7 = nullptr; // Выход
    QLabel *Label1 = nullptr;       // х =
    QLabel *Label2 = nullptr;       // у =
    QLabel *Label3 = nullptr;       // the instruction
    AnswerBox *t1 = nullptr;
    AnswerBox *t2 = nullptr;
    CoordinatePicture *p1 = nullptr; // the house to copy
    CoordinatePicture *p2 = nullptr; // the pupil's answers

    // Finds each control in the window; returns the names of those it lacks.
    QStringList findIn(const QWidget &window)
    {
        QStringList missing;
        const auto find = [&](auto *&control, const char *name) {
            using Control = std::remove_reference_t<decltype(*control)>;
            control = window.findChild<Control *>(QLatin1String(name));
            if (!control)
                missing << QLatin1String(name);
        };
        find(Command2, "Command2");
        find(Command3, "Command3");
        find(Command5, "Command5");
        find(Command7, "Command7");
        find(Label1, "Label1");
        find(Label2, "Label2");
        find(Label3, "Label3");
        find(t1, "t1");
        find(t2, "t2");
        find(p1, "p1");
        find(p2, "p2");
        return missing;
    }
};

} // namespace setkovid::testing
