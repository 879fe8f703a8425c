// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real window on a desk, for the benchmarks: a fresh Form1, shown, with the
// exercise's steps in their order, a pupil who answers every vertex exactly,
// and a count of what each step makes the toolkit paint.

#include "form1.h"
#include "script.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QHash>
#include <QPaintEvent>
#include <QString>
#include <QtTest>

#include <memory>
#include <vector>

namespace setkovid::bench {

// Lets the event loop carry out what is pending: the repaints that a handler
// asked for are painted, and flushed to the screen, before this returns.
inline void settle()
{
    QCoreApplication::processEvents();
}

// Counts, while on, the paint events that reach any widget and the pixels of
// their regions.
class PaintCounter final : public QObject
{
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    bool on = false;
    long long paints = 0;
    long long pixels = 0;
    QHash<QString, long long> paintsOf; // by object name, or class name
    QHash<QString, long long> pixelsOf;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (on && event->type() == QEvent::Paint) {
            long long area = 0;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                area += static_cast<long long>(r.width()) * r.height();
            const QString who = watched->objectName().isEmpty()
                                    ? QString::fromLatin1(watched->metaObject()->className())
                                    : watched->objectName();
            ++paints;
            pixels += area;
            ++paintsOf[who];
            pixelsOf[who] += area;
        }
        return false;
    }
};

enum class StepKind { Start, Accept, Next, NextCompletes };

struct Step
{
    StepKind kind;
    int vertex; // the vertex answered; 0 for Start
};

// The steps of one exercise, in order: Start, then Accept and Next for each
// of the eleven vertices; the last Next completes the figure.
inline std::vector<Step> exerciseSteps()
{
    std::vector<Step> steps{{StepKind::Start, 0}};
    const int vertices = static_cast<int>(HousePoints.size());
    for (int v = 1; v <= vertices; ++v) {
        steps.push_back({StepKind::Accept, v});
        steps.push_back({v == vertices ? StepKind::NextCompletes : StepKind::Next, v});
    }
    return steps;
}

inline QString number(float value)
{
    return QString::number(static_cast<double>(value));
}

class Desk
{
public:
    Desk()
    {
        const QStringList missing = controls.findIn(form);
        if (!missing.isEmpty())
            qFatal("the window lacks %s", qPrintable(missing.join(u' ')));
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the window was not exposed");
        settle();
    }

    Form1 form;
    testing::WindowControls controls;

    // What the pupil does before the step: type the vertex's coordinates
    // (into the boxes directly; typing is not what is measured).
    void prepare(const Step &step)
    {
        if (step.kind == StepKind::Accept) {
            const GridPoint p = HousePoints[static_cast<std::size_t>(step.vertex - 1)];
            controls.t1->setText(number(p.x));
            controls.t2->setText(number(p.y));
            settle();
        }
    }

    // The step's handler alone, as the button's click runs it.
    void runHandler(const Step &step)
    {
        switch (step.kind) {
        case StepKind::Start:
            form.runStart();
            break;
        case StepKind::Accept:
            form.runAccept();
            break;
        case StepKind::Next:
        case StepKind::NextCompletes:
            form.runNext();
            break;
        }
    }

    // The step as a mouse click on its button: press, release, handler.
    void click(const Step &step) { QTest::mouseClick(buttonOf(step), Qt::LeftButton); }

    // What the pupil does before the step, key by key: before Accept, click
    // into each box and type the vertex's coordinate, letting the window
    // repaint after every action.
    void typeFor(const Step &step)
    {
        if (step.kind != StepKind::Accept)
            return;
        const GridPoint p = HousePoints[static_cast<std::size_t>(step.vertex - 1)];
        for (auto [box, text] :
             {std::pair{controls.t1, number(p.x)}, std::pair{controls.t2, number(p.y)}}) {
            QTest::mouseClick(box, Qt::LeftButton);
            settle();
            QTest::keyClicks(box, text);
            settle();
        }
    }

private:
    FaceButton *buttonOf(const Step &step) const
    {
        switch (step.kind) {
        case StepKind::Start:
            return controls.Command2;
        case StepKind::Accept:
            return controls.Command3;
        case StepKind::Next:
        case StepKind::NextCompletes:
            break;
        }
        return controls.Command5;
    }
};

} // namespace setkovid::bench
