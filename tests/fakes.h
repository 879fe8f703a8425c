// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recording fakes of the exercise's ports: every call becomes one line of a
// shared log, so a test compares the whole conversation at once. The tests,
// the fuzz targets and the paste benchmark all use them.

#include "exercise.h"

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace setkovid {

// Counts print as a pupil would read them in a failing test.
inline void PrintTo(Count c, std::ostream *out)
{
    if (c.has_value())
        *out << *c;
    else
        *out << "unset";
}

} // namespace setkovid

namespace setkovid::testing {

using CallLog = std::vector<std::string>;

inline std::string num(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

inline std::string rgb(Colour c)
{
    return "rgb(" + std::to_string(redOf(c)) + "," + std::to_string(greenOf(c)) + ","
           + std::to_string(blueOf(c)) + ")";
}

class FakePicture final : public PicturePort
{
public:
    FakePicture(std::string name, CallLog &log)
        : m_name(std::move(name))
        , m_log(log)
    {}
    void Scale(float x1, float y1, float x2, float y2) override
    {
        say("Scale(" + num(x1) + "," + num(y1) + "," + num(x2) + "," + num(y2) + ")");
    }
    void Circle(float x, float y, float r, Colour c) override
    {
        points.push_back({x, y});
        say("Circle(" + num(x) + "," + num(y) + "," + num(r) + "," + rgb(c) + ")");
    }
    void Line(float x1, float y1, float x2, float y2, Colour c, LineShape shape) override
    {
        points.push_back({x1, y1});
        points.push_back({x2, y2});
        say(std::string(shape == LineShape::Box ? "Box(" : "Segment(") + num(x1) + "," + num(y1)
            + "," + num(x2) + "," + num(y2) + "," + rgb(c) + ")");
    }
    void Cls() override { say("Cls()"); }
    void DrawWidth(std::int16_t w) override { say("DrawWidth(" + std::to_string(w) + ")"); }

    // Exact where the log rounds: every centre and end of a drawing, in order.
    struct Point
    {
        float x;
        float y;
    };
    std::vector<Point> points;

private:
    void say(const std::string &call) { m_log.push_back(m_name + "." + call); }
    std::string m_name;
    CallLog &m_log;
};

// Reads are not logged: they change nothing, and the tests check the state.
class FakeTextBox final : public TextBoxPort
{
public:
    FakeTextBox(std::string name, CallLog &log)
        : m_name(std::move(name))
        , m_log(log)
    {}
    std::string Text() const override { return text; }
    void SetText(std::string_view t) override
    {
        text = std::string(t);
        m_log.push_back(m_name + ".SetText(\"" + text + "\")");
    }
    std::string text;

private:
    std::string m_name;
    CallLog &m_log;
};

class FakeWindow final : public WindowPort
{
public:
    explicit FakeWindow(CallLog &log)
        : m_log(log)
    {}
    void PSet(float x, float y) override
    {
        m_log.push_back("Form1.PSet(" + num(x) + "," + num(y) + ")");
    }
    void Print(std::string_view t) override
    {
        m_log.push_back("Form1.Print(\"" + std::string(t) + "\")");
    }

private:
    CallLog &m_log;
};

// The log's line for a message box.
inline std::string msgBoxCall(std::string_view prompt, int buttons, std::string_view title)
{
    return "messageBox(\"" + std::string(prompt) + "\"," + std::to_string(buttons) + ",\""
           + std::string(title) + "\")";
}

// The two messages of the exercise, as the pupil reads them, and as the log
// writes their boxes (an information icon and OK, under the program's name).
inline constexpr std::string_view RangeText = "Модули координат не должны быть больше 8.";
inline constexpr std::string_view NumberText = "Координаты должны быть числами.";
inline const std::string RangeMessage = msgBoxCall(RangeText, 64, "Сетковид");
inline const std::string NumberMessage = msgBoxCall(NumberText, 64, "Сетковид");

class FakeRuntime final : public RuntimePort
{
public:
    explicit FakeRuntime(CallLog &log)
        : m_log(log)
    {}
    void messageBox(std::string_view prompt, int buttons, std::string_view title) override
    {
        m_log.push_back(msgBoxCall(prompt, buttons, title));
        if (onMessage)
            onMessage();
    }
    void EndProgram() override { m_log.push_back("EndProgram()"); }
    std::function<void()> onMessage; // runs while the "box" is open

private:
    CallLog &m_log;
};

// The house's vertices as a pupil who gets every one right types them.
inline const std::vector<std::pair<std::string, std::string>> ExactAnswers = {
    {"-7", "1"},
    {"5", "-6"},
    {"-3", "0"},
    {"0", "-6"},
    {"-4", "-1"},
    {"-6", "-4"},
    {"4", "-4"},
    {"2", "-1"},
    {"-5", "3"},
    {"5", "1"},
    {"3", "3"},
};

// The whole exercise wired to fakes, as the window wires it to widgets.
struct FakeDesk
{
    CallLog log;
    FakePicture p1{"p1", log};
    FakePicture p2{"p2", log};
    FakeTextBox t1{"t1", log};
    FakeTextBox t2{"t2", log};
    FakeWindow form{log};
    FakeRuntime runtime{log};
    ExerciseState state;
    ExercisePorts ports{p1, p2, t1, t2, form, runtime};

    void type(std::string x, std::string y)
    {
        t1.text = std::move(x);
        t2.text = std::move(y);
    }
    void start() { Command2_Click(state, ports); }
    void accept() { Command3_Click(state, ports); }
    void next() { Command5_Click(state, ports); }
    void exit() { Command7_Click(state, ports); }
    CallLog take()
    {
        CallLog taken;
        taken.swap(log);
        return taken;
    }
    // How many calls of the log begin with `call`, as in "p2.Circle(".
    int calls(std::string_view call) const
    {
        int count = 0;
        for (const std::string &line : log)
            count += line.compare(0, call.size(), call) == 0;
        return count;
    }
};

} // namespace setkovid::testing
