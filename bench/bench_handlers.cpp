// SPDX-License-Identifier: GPL-3.0-or-later
// What one click costs in the real window, offscreen: each handler alone with
// the repaint it causes, as a direct call and as a mouse click on its button,
// and each repaint of a picture and of the whole window.
//
// Every handler step is timed by hand (UseManualTime) from the call to the end
// of the repaint; what leads up to it (a fresh window, the steps before it,
// typing the answer) is not timed. The counters give the median of the timed
// steps, and the paint events and painted pixels per step.

#include "desk.h"

#include "coordinatepicture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace setkovid;
using namespace setkovid::bench;

namespace {

enum class How { Handler, Click };

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void reportPaints(benchmark::State &state, const PaintCounter &counter)
{
    state.counters["paints"] = benchmark::Counter(static_cast<double>(counter.paints),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["painted_px"] = benchmark::Counter(static_cast<double>(counter.pixels),
                                                      benchmark::Counter::kAvgIterations);
}

// Times every step of the given kind, walking through as many exercises on
// fresh windows as the iterations need.
void timeSteps(benchmark::State &state, StepKind kind, How how)
{
    const std::vector<Step> steps = exerciseSteps();
    PaintCounter counter;
    std::unique_ptr<Desk> desk;
    std::size_t at = steps.size();
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        for (;;) {
            if (at == steps.size()) {
                desk.reset();
                desk = std::make_unique<Desk>();
                at = 0;
            }
            desk->prepare(steps[at]);
            if (steps[at].kind == kind)
                break;
            desk->runHandler(steps[at]);
            settle();
            ++at;
        }
        const Step &step = steps[at++];
        counter.on = true;
        const auto begin = std::chrono::steady_clock::now();
        if (how == How::Handler)
            desk->runHandler(step);
        else
            desk->click(step);
        settle();
        const auto end = std::chrono::steady_clock::now();
        counter.on = false;
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e6);
    }
    state.counters["median_us"] = medianOf(times);
    reportPaints(state, counter);
}

// A window after a whole exercise: the mark gone from p1, the house and the
// dots on p2, the caption on the window.
Desk &finishedDesk()
{
    static Desk *desk = [] {
        auto *d = new Desk;
        for (const Step &step : exerciseSteps()) {
            d->prepare(step);
            d->runHandler(step);
            settle();
        }
        if (d->form.state().PointNumber != Count{12})
            qFatal("the exercise did not come to its end");
        return d;
    }();
    return *desk;
}

enum class Target { p1, p2, Window };

QWidget *widgetOf(Target target)
{
    Desk &desk = finishedDesk();
    switch (target) {
    case Target::p1:
        return desk.controls.p1;
    case Target::p2:
        return desk.controls.p2;
    case Target::Window:
        break;
    }
    return &desk.form;
}

// The paint itself, into an image: the cost of a repaint without the screen.
void renderInto(benchmark::State &state, Target target)
{
    QWidget *w = widgetOf(target);
    QImage image(w->size(), QImage::Format_RGB32);
    PaintCounter counter;
    counter.on = true;
    for (auto _ : state) {
        w->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    reportPaints(state, counter);
}

// A synchronous repaint through the window's backing store, flush included.
void repaintNow(benchmark::State &state, Target target)
{
    QWidget *w = widgetOf(target);
    PaintCounter counter;
    counter.on = true;
    for (auto _ : state)
        w->repaint();
    reportPaints(state, counter);
}

// The whole window asked to repaint, as after being uncovered, and painted by
// the event loop.
void exposeWindow(benchmark::State &state)
{
    QWidget *w = widgetOf(Target::Window);
    PaintCounter counter;
    counter.on = true;
    for (auto _ : state) {
        w->update();
        settle();
    }
    reportPaints(state, counter);
}

void grabWindow(benchmark::State &state)
{
    QWidget *w = widgetOf(Target::Window);
    PaintCounter counter;
    counter.on = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(w->grab());
    reportPaints(state, counter);
}

struct HandlerCase
{
    const char *name;
    StepKind kind;
    int iterations; // Start and the completing Next need a fresh exercise each
};

constexpr HandlerCase HandlerCases[] = {
    {"Start", StepKind::Start, 60},
    {"Accept", StepKind::Accept, 330},
    {"Next", StepKind::Next, 300},
    {"NextCompletes", StepKind::NextCompletes, 60},
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    for (const HandlerCase &c : HandlerCases) {
        for (How how : {How::Handler, How::Click}) {
            const std::string name = std::string(c.name)
                                     + (how == How::Handler ? "/handler+repaint" : "/click+repaint");
            benchmark::RegisterBenchmark(name.c_str(), timeSteps, c.kind, how)
                ->UseManualTime()
                ->Iterations(c.iterations)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    const std::pair<const char *, Target> targets[] = {{"p1", Target::p1},
                                                       {"p2", Target::p2},
                                                       {"window", Target::Window}};
    for (const auto &[name, target] : targets) {
        benchmark::RegisterBenchmark((std::string("Repaint/") + name + "/render").c_str(),
                                     renderInto,
                                     target)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Repaint/") + name + "/repaint").c_str(),
                                     repaintNow,
                                     target)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Repaint/window/update+loop", exposeWindow)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Repaint/window/grab", grabWindow)->Unit(benchmark::kMicrosecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
