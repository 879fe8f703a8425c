// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ends a start-up benchmark once a window's first paint has been carried out
// to the end: the paint event of the top-level widget arms a zero timer, which
// runs only after the whole paint (children and the flush to the screen) is
// done. At that moment the time of day is printed, in nanoseconds since the
// epoch, so that the script that launched the program can subtract its own
// start time, and the event loop is left.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace setkovid::bench {

class QuitAfterFirstPaint final : public QObject
{
public:
    explicit QuitAfterFirstPaint(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_armed) {
            m_armed = true;
            QTimer::singleShot(0, this, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("first-paint-ns %lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_armed = false;
};

} // namespace setkovid::bench
