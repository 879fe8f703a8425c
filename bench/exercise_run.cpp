// SPDX-License-Identifier: GPL-3.0-or-later
// A whole exercise of eleven points driven through the real window,
// offscreen: the pupil clicks Start, then for each vertex clicks a box, types
// x, clicks the other box, types y, clicks Accept and Next, and the event
// loop paints after every action. The window is made before the clock starts.
//
//   exercise_run [runs]   times that many exercises on fresh windows and
//                         prints median, min and max in milliseconds, with the
//                         paint events and painted pixels of one exercise
//   exercise_run once     one exercise, with callgrind's instrumentation on
//                         for the exercise only (run it under
//                         valgrind --tool=callgrind --instr-atstart=no)
//
// Exits with 1 when an exercise does not end in the completed figure, or
// when the screen afterwards differs from a full paint of the window.

#include "desk.h"

#include <QApplication>
#include <QScreen>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

using namespace setkovid;
using namespace setkovid::bench;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point begin, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

const char *nameOf(StepKind kind)
{
    switch (kind) {
    case StepKind::Start:
        return "Start";
    case StepKind::Accept:
        return "Accept";
    case StepKind::Next:
        return "Next";
    case StepKind::NextCompletes:
        return "Next, completing";
    }
    return "";
}

// What the screen shows must be what a full paint of the window gives: the
// repaints of the exercise changed only parts of it, and none may be missed.
bool screenShowsTheWholeWindow(Form1 &form)
{
    const QImage screen
        = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !screen.isNull() && screen == painted;
}

struct Run
{
    double whole = 0;           // ms, typing included
    std::vector<double> clicks; // ms, each step's click and the repaint after it
};

// One exercise on a fresh window; nothing when it did not end in the
// completed figure or the screen missed a repaint.
std::optional<Run> runOnce(PaintCounter &counter, bool instrument)
{
    Desk desk;
    const std::vector<Step> steps = exerciseSteps();
    Run run;
    counter.on = true;
    if (instrument)
        CALLGRIND_START_INSTRUMENTATION;
    const auto begin = Clock::now();
    for (const Step &step : steps) {
        desk.typeFor(step);
        const auto clicked = Clock::now();
        desk.click(step);
        settle();
        run.clicks.push_back(millisecondsBetween(clicked, Clock::now()));
    }
    run.whole = millisecondsBetween(begin, Clock::now());
    if (instrument) {
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("exercise");
    }
    counter.on = false;
    if (desk.form.state().PointNumber != Count{12}
        || QColor(desk.form.grab().toImage().pixel(533, 4)) != QColor(0, 0, 192)) {
        std::fprintf(stderr, "the exercise did not end in the completed figure\n");
        return std::nullopt;
    }
    if (!screenShowsTheWholeWindow(desk.form)) {
        std::fprintf(stderr,
                     "the screen differs from a full paint of the window: a repaint was missed\n");
        return std::nullopt;
    }
    return run;
}

void printPaints(const PaintCounter &counter)
{
    std::printf("paint events in one exercise: %lld, %lld px\n", counter.paints, counter.pixels);
    QStringList names = counter.paintsOf.keys();
    names.sort();
    for (const QString &name : names)
        std::printf("  %-16s %4lld paints %9lld px\n",
                    qPrintable(name),
                    counter.paintsOf.value(name),
                    counter.pixelsOf.value(name));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const bool once = argc > 1 && std::strcmp(argv[1], "once") == 0;
    const int runs = once ? 1 : std::max(1, argc > 1 ? std::atoi(argv[1]) : 20);

    const std::vector<Step> steps = exerciseSteps();
    std::vector<double> wholes;
    std::vector<double> clicks;
    for (int i = 0; i < runs; ++i) {
        PaintCounter counter;
        const std::optional<Run> run = runOnce(counter, once);
        if (!run)
            return 1;
        wholes.push_back(run->whole);
        clicks.insert(clicks.end(), run->clicks.begin(), run->clicks.end());
        if (i > 0)
            continue;
        printPaints(counter);
        // The first exercise of the process meets every font, glyph and image
        // for the first time, as the pupil's one run does.
        std::printf("slowest clicks of the first exercise (click and repaint):\n");
        std::vector<std::size_t> order(steps.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return run->clicks[a] > run->clicks[b];
        });
        for (std::size_t k = 0; k < std::min<std::size_t>(3, order.size()); ++k) {
            const Step &step = steps[order[k]];
            std::printf("  %-17s vertex %2d  %6.2f ms\n",
                        nameOf(step.kind),
                        step.vertex,
                        run->clicks[order[k]]);
        }
    }
    std::sort(wholes.begin(), wholes.end());
    std::sort(clicks.begin(), clicks.end());
    std::printf("whole exercise, %d runs: median %.2f ms, min %.2f ms, max %.2f ms\n",
                runs,
                wholes[wholes.size() / 2],
                wholes.front(),
                wholes.back());
    std::printf("one click and its repaint, %zu clicks: median %.3f ms, max %.3f ms\n",
                clicks.size(),
                clicks[clicks.size() / 2],
                clicks.back());
    return 0;
}
